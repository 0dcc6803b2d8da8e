/*
 * Keeps a project's two row tables, constructions and closures, and moves their content between
 * the project file, the picking windows and the evaluation. The object is the host of both tables:
 * a Post there asks back here for the building, the degree and the names, and ends in PoZapisu,
 * which passes the change on through callbacks. The commands add and copy rows through the tables'
 * own Append and Post, so new rows take that same path. The picking windows are reached through
 * two functions that must be set beforehand; without them the commands return false.
 */
#include "KonstrukceProjektu.h"

#include "DataFile.h"
#include "Errors.h"
#include "KonstrukceVyhodnoceni.h"
#include "Packing.h"
#include "items/Budova.h"
#include "items/ModelContext.h"
#include "items/Seznam.h"
#include "usek/Usek.h"

namespace {

// One picker for the whole process, shared by every project object. As a function-local static it
// is constructed on first use, independent of static initialisation order.
tKonstrukceProjektu::tPickProc &pickProc()
{
    static tKonstrukceProjektu::tPickProc proc;
    return proc;
}

tKonstrukceProjektu::tVyberProc &vyberProc()
{
    static tKonstrukceProjektu::tVyberProc proc;
    return proc;
}

// The picker's fields come first, then the table item fields not among them yet, so a name found
// in both lists makes one column.
QStringList vtDataFields()
{
    QStringList fields = PickDataFields();
    for (const QString &f : TableItemFields())
        if (!fields.contains(f))
            fields << f;
    return fields;
}

} // namespace

void tKonstrukceProjektu::SetPickProc(tPickProc proc)
{
    pickProc() = std::move(proc);
}

void tKonstrukceProjektu::SetVyberProc(tVyberProc proc)
{
    vyberProc() = std::move(proc);
}

// Both tables call back through this pointer, so the object must outlive any use of them.
tKonstrukceProjektu::tKonstrukceProjektu(IProjectContext *projekt) : fProjekt(projekt)
{
    tbKonstrukce.SetHost(this);
    tbUzavery.SetHost(this);
}

// --- storage --------------------------------------------------------------------

void tKonstrukceProjektu::Read(tDataFile &data, QStringList *errors)
{
    for (bool dvere : {false, true}) {
        tKonstrukceTable &t = Tabulka(dvere);
        // State left by an earlier Read is dropped first; otherwise Write would put the previous
        // file's kept stream into this one.
        fCizi[dvere ? 1 : 0].clear();
        t.SetReadOnly(false);
        const QString raw = data.ReadString(kObjekt, Klic(dvere)).trimmed();
        try {
            // No stored text becomes an empty byte array, which loads as an empty table and is no
            // error.
            t.LoadFromBytes(raw.isEmpty() ? QByteArray() : UnpackHexToStream(raw));
        } catch (const Exception &e) {
            // Most likely the XML of the old Windows program: kept as stored,
            // so that saving never replaces it by an empty table.
            t.Clear();
            // Read again without trimming, so that Write gives back exactly the stored text.
            fCizi[dvere ? 1 : 0] = data.ReadString(kObjekt, Klic(dvere));
            t.SetReadOnly(true);
            if (errors)
                *errors << e.message() + QStringLiteral(" Zůstane v souboru beze změny a nelze ji upravovat.");
        }
    }
}

void tKonstrukceProjektu::Write(tDataFile &data) const
{
    for (bool dvere : {false, true}) {
        const QString &cizi = fCizi[dvere ? 1 : 0];
        // A kept stream means that the load failed and the table in memory is empty, so the stored
        // text is written in place of the table.
        if (!cizi.isEmpty()) {
            data.WriteString(kObjekt, Klic(dvere), cizi, wsStream);
            continue;
        }
        const tKonstrukceTable &t = dvere ? tbUzavery : tbKonstrukce;
        // The rows are taken as they stand, including values of an edit that has not been posted
        // yet.
        data.WriteStream(kObjekt, Klic(dvere), t.SaveToBytes());
    }
}

// --- lookups --------------------------------------------------------------------

bool tKonstrukceProjektu::BudovaUseku(const QString &pu, QString &budova) const
{
    // The result says whether the compartment is known, not whether it has a building. A known one
    // without a building returns true with an empty GUID, and beforePost then empties Objekt.
    if (!fProjekt || !fProjekt->Useky())
        return false;
    tUsek *u = fProjekt->Useky()->UsekByGUID(pu);
    if (!u)
        return false;
    tBudova *b = u->Budova();
    budova = b ? b->GUID() : QString();
    return true;
}

int tKonstrukceProjektu::MaxSPB(const QString &pu, const QString &pu2) const
{
    if (!fProjekt || !fProjekt->Useky())
        return 0;
    return fProjekt->Useky()->MaxSPB(pu, pu2);
}

// Text that is empty, is kVzor or matches no compartment comes back unchanged, so a grid shows the
// raw value rather than a blank.
QString tKonstrukceProjektu::NazevUseku(const QString &guid) const
{
    if (guid.isEmpty() || guid == kVzor || !fProjekt || !fProjekt->Useky())
        return guid;
    tUsek *u = fProjekt->Useky()->UsekByGUID(guid);
    return u ? u->Name : guid;
}

QString tKonstrukceProjektu::NazevBudovy(const QString &guid) const
{
    if (guid.isEmpty() || guid == kVzor || !fProjekt)
        return guid;
    for (tBudova *b : fProjekt->Budovy())
        if (b && b->GUID() == guid)
            return b->Name;
    return guid;
}

// Runs at the end of a table's Post, when no edit is open any more. The change flag is raised
// before the window re-evaluates.
void tKonstrukceProjektu::PoZapisu(tKonstrukceTable &t)
{
    if (zmena)
        zmena();
    if (poZapisu)
        poZapisu(t);
}

// --- evaluation -----------------------------------------------------------------

void tKonstrukceProjektu::VyhodnotUsek(const QString &pu)
{
    tUsek *u = pu.isEmpty() || !fProjekt || !fProjekt->Useky() ? nullptr : fProjekt->Useky()->UsekByGUID(pu);
    if (!u)
        return;
    // A read-only table holds a stream that could not be read, so its rows are left out; the other
    // table is still evaluated.
    if (!tbKonstrukce.ReadOnly())
        UpdateSPB(tbKonstrukce, u->StupenPozBezpecnostiProKonstrukce(), tbKonstrukce.RowsOfPU(pu));
    if (tbUzavery.ReadOnly())
        return;
    // A closure with pu on both sides is collected once, because the two tests are joined in one
    // condition.
    QList<int> uzavery;
    for (int r = 0; r < tbUzavery.Count(); ++r)
        if (tbUzavery.Value(r, QStringLiteral("PU")).toString() == pu
            || tbUzavery.Value(r, QStringLiteral("PU2")).toString() == pu)
            uzavery << r;
    UpdateSPBu(tbUzavery, uzavery);
}

// A closure between two compartments is evaluated once from each side.
void tKonstrukceProjektu::VyhodnotProjekt()
{
    for (const QString &pu : GUIDyUseku())
        VyhodnotUsek(pu);
}

QList<tUsekInfo> tKonstrukceProjektu::TbUseky() const
{
    QList<tUsekInfo> list{{kVzor, kVzor}};
    if (fProjekt && fProjekt->Useky())
        for (int i = 0; i < fProjekt->Useky()->Count(); ++i)
            if (tUsek *u = fProjekt->Useky()->GetUsek(i))
                list << tUsekInfo{u->GUID(), u->Name};
    return list;
}

QStringList tKonstrukceProjektu::GUIDyUseku() const
{
    QStringList list;
    const QList<tUsekInfo> useky = TbUseky();
    // Starts at 1 because TbUseky puts the kVzor entry at index 0, and that is no compartment.
    for (int i = 1; i < useky.size(); ++i)
        list << useky[i].GUID;
    return list;
}

// --- commands -------------------------------------------------------------------

bool tKonstrukceProjektu::NewMaterial(bool edit, tZadani typZadani, bool empty, int spb, const QString &pu, bool dvere,
                                      bool multiEdit, int editRow)
{
    tKonstrukceTable &t = Tabulka(dvere);
    // A row still being edited is finished first, so that the copy taken below holds its final
    // values.
    t.Post();
    tMemTable vtData(vtDataFields());
    QString puRow = pu;
    QString odolnost = QStringLiteral("?");
    if (edit) {
        if (editRow < 0 || editRow >= t.Count())
            return false;
        // The edited row seeds the picker. A field the table does not know is handed over as an
        // empty value.
        const int r = vtData.Append();
        for (const QString &f : vtData.Fields())
            vtData.SetValue(r, f, t.Value(editRow, f));
        // When editing, the row's own compartment, degree and required resistance replace the pu
        // and spb arguments, so picking another material keeps them.
        puRow = t.Value(editRow, QStringLiteral("PU")).toString();
        spb = SPBzNazvu(t.Value(editRow, QStringLiteral("TabSPB")).toString());
        odolnost = t.Value(editRow, QStringLiteral("TabOdolnost")).toString();
    }
    if (!pickProc() || !pickProc()(vtData, typZadani, multiEdit, dvere, !empty))
        return false;
    // Template rows carry kVzor as their building as well; other rows get the building given by
    // aktBudova, or none without that callback.
    const QString objekt = puRow == kVzor ? kVzor : (aktBudova ? aktBudova() : QString());
    for (int r = 0; r < vtData.RowCount(); ++r) {
        int row = -1;
        if (edit) {
            row = editRow;
            t.Edit(row);
        } else {
            row = t.Append();
        }
        // Fields that the table does not store are skipped. The assignments below come after this
        // loop so that they win over values from the picker.
        for (const QString &f : vtData.Fields())
            if (tKonstrukceTable::FieldIndex(f) >= 0)
                t.SetValue(row, f, vtData.Value(r, f));
        t.SetValue(row, QStringLiteral("PU"), puRow);
        t.SetValue(row, QStringLiteral("TabSPB"), NazevSPB(spb));
        t.SetValue(row, QStringLiteral("Objekt"), objekt);
        t.SetValue(row, QStringLiteral("TabOdolnost"), odolnost);
        // The position of the compartment is not known here; UpdateIndexPU fills it in.
        t.SetValue(row, QStringLiteral("IndexPU"), QVariant());
        // With change tracking on, an appended row with a compartment gets Objekt and TabSPB from
        // the host here, replacing the values just set.
        t.Post();
        // One database row rewrites the edited row; more are appended.
        edit = false;
    }
    return true;
}

bool tKonstrukceProjektu::NewUseMaterial(int typ, const QString &pu)
{
    if (!fProjekt || !fProjekt->Useky() || !vyberProc())
        return false;
    tUsek *u = fProjekt->Useky()->UsekByGUID(pu);
    if (!u)
        return false;
    const int norma = u->NormaKontrukce();
    // Offers rows of other compartments with the same TabNorma as this one. The table and pu are
    // captured by reference, which holds because Rows runs the test at once.
    auto accept = [&](const tKonstrukceTable &t) {
        return [&t, &pu, norma](int r) {
            return t.Value(r, QStringLiteral("PU")).toString() != pu
                && t.Value(r, QStringLiteral("TabNorma")).toInt() == norma;
        };
    };
    tProjectConstructionsList source;
    source.useky = TbUseky();
    if (typ == 0 || typ == 1)
        source.material = tbKonstrukce.Rows(accept(tbKonstrukce));
    if (typ == 0 || typ == 2)
        source.uzavery = tbUzavery.Rows(accept(tbUzavery));
    const QString caption = (typ == 2 ? QStringLiteral("Výběr uzávěrů pro použití v PU \"%1\"")
                                      : QStringLiteral("Výběr konstrukce pro použití v PU \"%1\""))
                                .arg(u->Name);
    QStringList idsUzavery, idsMaterial;
    if (!vyberProc()(caption, source, idsUzavery, idsMaterial))
        return false;
    const QString dash = QStringLiteral("-"), q = QStringLiteral("?");
    // typ 0 resets the degree to "-" and the resistance to "?", while typ 1 and 2 copy them. With
    // tracking on, Post works the degree out again for the new compartment in either case.
    if (typ == 0) {
        // The check for an empty selection matters: CopyData reads an empty list as "copy by
        // compartment" and would take the rows whose PU is empty.
        if (!idsMaterial.isEmpty())
            tbKonstrukce.CopyData(QString(), {pu, dash, q}, {"PU", "TabSPB", "TabOdolnost"}, idsMaterial.join(u','));
        if (!idsUzavery.isEmpty())
            tbUzavery.CopyData(QString(), {pu, QString(), dash, q}, {"PU", "PU2", "TabSPB", "TabOdolnost"},
                               idsUzavery.join(u','));
    } else if (typ == 1) {
        if (!idsMaterial.isEmpty())
            tbKonstrukce.CopyData(QString(), {pu}, {"PU"}, idsMaterial.join(u','));
    } else if (!idsUzavery.isEmpty()) {
        tbUzavery.CopyData(QString(), {pu, QString()}, {"PU", "PU2"}, idsUzavery.join(u','));
    }
    return true;
}

// A non-empty omezeni is a comma-separated list of uqIDs and takes the place of fromID as the
// choice of rows.
void tKonstrukceProjektu::CopyMaterial(const QString &fromID, const QString &toGUID, const QString &omezeni)
{
    tbKonstrukce.CopyData(fromID, {toGUID}, {"PU"}, omezeni);
}

void tKonstrukceProjektu::CopyUzavery(const QString &fromID, const QString &toGUID, const QString &omezeni)
{
    // PU2 is emptied because the second side belongs to the source's surroundings, not to the
    // target.
    tbUzavery.CopyData(fromID, {toGUID, QString()}, {"PU", "PU2"}, omezeni);
}

// Goes by PU alone, so a closure that has this compartment as its second side stays.
void tKonstrukceProjektu::DeleteData(const QString &uid)
{
    tbKonstrukce.DeleteData(uid);
    tbUzavery.DeleteData(uid);
}

void tKonstrukceProjektu::PrepisObjekt(const QString &pu, const QString &budova)
{
    for (tKonstrukceTable *t : {&tbKonstrukce, &tbUzavery}) {
        // Posted before the loop, since a later Post could set Objekt again from the compartment's
        // building.
        if (t->Editing())
            t->Post();
        // Written without Edit and Post, so the degree is not worked out again and PoZapisu does
        // not run for these rows.
        for (int r : t->RowsOfPU(pu))
            t->SetValue(r, QStringLiteral("Objekt"), budova);
    }
}

void tKonstrukceProjektu::FiltrujUsek(const QString &pu)
{
    tbKonstrukce.SetFilterPU(pu);
    tbUzavery.SetFilterPU(pu);
}

void tKonstrukceProjektu::ZrusFiltr()
{
    tbKonstrukce.ClearFilter();
    tbUzavery.ClearFilter();
}
