/*
 * Holds rows of constructions or closures in memory, edits them one at a time, shows them as a Qt
 * item model and turns them into a byte stream and back. fRows has the stored values in the order
 * of KonstrukceFields, while fVisible lists the rows that pass the filter; methods taking a row
 * mean an index into fRows, the model functions one into fVisible. An edit runs from Append or
 * Edit through SetValue to Post, which lets the host fill dependent fields, filters again and
 * reports the row. One row at most is open, and opening another posts it.
 */
#include "KonstrukceTable.h"

#include "Errors.h"
#include "Functions.h"
#include "odolnosti/TabulkyOdolnosti.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QDateTime>

#include <algorithm>

namespace {

using T = QMetaType::Type;

// The name goes through QLatin1String and so must stay plain ASCII; captions with Czech letters
// come as QString.
tKonstrukceField f(const char *name, T type, int size, const QString &caption = QString())
{
    return {QLatin1String(name), type, size, caption};
}

} // namespace

const QList<tKonstrukceField> &KonstrukceFields()
{
    // The position in this list is both the index into a stored row and the model column. Streams
    // carry field names, so inserting or moving an entry keeps saved tables readable, while
    // renaming one drops its saved values on load. The size is not enforced by SetValue, which
    // converts by type alone.
    static const QList<tKonstrukceField> fields = {
        f("Nazev", T::QString, 100, QStringLiteral("Název")),
        f("Velikost", T::QString, 50, QStringLiteral("Velikost")),
        f("ShortPopis", T::QString, 100, QStringLiteral("Typ konstrukce")),
        f("JeUzaver", T::Bool, 0, QStringLiteral("Požární uzávěr")),
        f("Odolnost", T::Int, 0, QStringLiteral("Odolnost")),
        f("MezniStavy", T::QString, 5, QStringLiteral("Mezní stavy")),
        f("DruhKonstrukce", T::QString, 3, QStringLiteral("Druh konstrukce")),
        f("ReakceNaPozar", T::QString, 3, QStringLiteral("Třída reakce")),
        f("VyvinKoure", T::QString, 2, QStringLiteral("Vývin kouře")),
        f("HoriciKapky", T::QString, 2, QStringLiteral("Hořící kapky")),
        f("IndexSireniPlamene", T::Int, 0, QStringLiteral("Index šíření plamene")),
        f("LzePouzitPro", T::LongLong, 0, QStringLiteral("LzePouzitPro")),
        f("Vytvoril", T::QString, 20, QStringLiteral("Vytvořil")),
        f("Upravil", T::QString, 20, QStringLiteral("Upravil")),
        f("DatumVytvoreni", T::QDateTime, 0, QStringLiteral("Datum vytvoření")),
        f("DatumUpravy", T::QDateTime, 0, QStringLiteral("Datum úpravy")),
        f("LastEdit", T::QDateTime, 0, QStringLiteral("LastEdit")),
        f("CisloCertifikatu", T::QString, 40, QStringLiteral("Číslo certifikátu")),
        f("PlatnostCertifikatu", T::QDate, 0, QStringLiteral("Platnost certifikátu do")),
        f("ZneplatneniCertifikatu", T::QDate, 0, QStringLiteral("Datum zneplatnění certifikátu")),
        f("ZdrojNazev", T::QString, 50, QStringLiteral("Zdroj dat")),
        f("VyrobceNazev", T::QString, 100, QStringLiteral("Výrobce")),
        f("VyrobceURL", T::QString, 255, QStringLiteral("Webové stránky výrobce")),
        f("Zdroj", T::Int, 0, QStringLiteral("Zdroj")),
        f("R", T::Bool, 0, QStringLiteral("R")),
        f("E", T::Bool, 0, QStringLiteral("E")),
        f("I", T::Bool, 0, QStringLiteral("I")),
        f("W", T::Bool, 0, QStringLiteral("W")),
        f("M", T::Bool, 0, QStringLiteral("M")),
        f("S", T::Bool, 0, QStringLiteral("S")),
        f("C", T::Bool, 0, QStringLiteral("C")),
        f("ID", T::Int, 0, QStringLiteral("ID")),
        f("VyrobcePodklad", T::QString, 100, QStringLiteral("Kontakt na výrobce")),
        f("Podklad", T::Int, 0, QStringLiteral("Podklad")),
        f("Typ", T::QString, 50, QStringLiteral("Typ")),
        f("FullNazev", T::QString, 100, QStringLiteral("Název materiálu")),
        f("FullVlastnosti", T::QString, 20, QStringLiteral("Vlastnosti konstrukce")),
        // The grids of the constructions page and its pickers head this
        // column "Odolnost materiálu", and they take their headers from here.
        f("FullOdolnost", T::QString, 20, QStringLiteral("Odolnost materiálu")),
        f("UrlCertifikatu", T::QString, 255, QStringLiteral("Odkaz na certifikát")),
        f("Poznamka", T::QString, 50, QStringLiteral("Poznámka")),
        f("GUID", T::QString, 0, QStringLiteral("Globální ID")),
        f("TabNorma", T::Short, 0, QStringLiteral("TabNorma")),
        f("TabPol", T::Short, 0, QStringLiteral("Položka")),
        f("TabID", T::QString, 100, QStringLiteral("Použití")),
        f("TabPopis", T::QString, 255, QStringLiteral("Popis")),
        f("TabUmisteni", T::QString, 255, QStringLiteral("Umístění")),
        f("TabSPB", T::QString, 5, QStringLiteral("SPB")),
        f("TabOdolnost", T::QString, 40, QStringLiteral("Požadovaná odolnost")),
        f("PU", T::QString, 50, QStringLiteral("Požární úsek")),
        f("PU2", T::QString, 50, QStringLiteral("Druhý požární úsek")),
        f("Vyhodnoceni", T::QString, 255, QStringLiteral("Vyhodnocení")),
        f("PodkladText", T::QString, 80, QStringLiteral("Podklad")),
        f("uqID", T::LongLong, 0, QStringLiteral("Lokální ID")),
        f("Objekt", T::QString, 50, QStringLiteral("Objekt")),
        f("IndexPU", T::Int, 0, QStringLiteral("IndexPU")),
    };
    return fields;
}

// These columns follow the stored ones and are never saved. Value works them out by name, so a new
// entry also needs its own branch there.
const QList<tKonstrukceField> &KonstrukceDerivedFields()
{
    static const QList<tKonstrukceField> fields = {
        f("NazevPU", T::QString, 0, QStringLiteral("Název PU")),
        f("NazevPU2", T::QString, 0, QStringLiteral("Název PU2")),
        f("NazevObjektu", T::QString, 0, QStringLiteral("Název objektu")),
        f("TabCSN", T::QString, 0, QStringLiteral("TabCSN")),
        f("TabNazev", T::QString, 0, QStringLiteral("TabNazev")),
    };
    return fields;
}

// 4 gives "IV"; 0 and anything outside 0 to 7 give "-".
QString NazevSPB(int spb)
{
    static const char *const names[] = {"-", "I", "II", "III", "IV", "V", "VI", "VII"};
    return QLatin1String(spb >= 0 && spb <= 7 ? names[spb] : names[0]);
}

// The reverse of NazevSPB, ignoring case: "iv" gives 4. Text that is no degree, such as "-" or an
// empty string, gives 0.
int SPBzNazvu(const QString &name)
{
    for (int i = 1; i <= 7; ++i)
        if (NazevSPB(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

// Replaces the first dot by the norm part: "5.3" with tabNorma 2 becomes "5/12/3", with any other
// value "5/10/3". Later dots stay, and an ID without a dot is returned as it is.
QString TabCSN(const QString &tabID, int tabNorma)
{
    const qsizetype dot = tabID.indexOf(u'.');
    if (dot < 0)
        return tabID;
    return tabID.left(dot) + QStringLiteral("/%1/").arg(tabNorma == 2 ? 12 : 10) + tabID.mid(dot + 1);
}

// Takes the largest of the clock's stamp, the last ID plus one and the caller's minimum. With a
// stamp of 1000 and a last ID of 1000 the result is 1001; with a minimum of 1500 it is 1500. IDs
// therefore keep rising within a run even when two are made in one tick or the clock is set back.
qint64 NoveUqID(qint64 atLeast)
{
    static qint64 last = 0;
    const qint64 stamp = DateTimeToStamp64(QDateTime::currentDateTime());
    last = std::max({stamp, last + 1, atLeast});
    return last;
}

// The result tells whether the item has a requirement for this degree; beforePost leaves
// TabOdolnost alone when it is false.
bool IKonstrukceHost::PozadovanaOdolnost(const QString &tabID, int spb, QString &odolnost) const
{
    // The requirement tables are built into the program: a row is judged by
    // them whether or not the construction database is open, so that the
    // window, the program's report and vdreport read one requirement.
    VytvorTabulkyOdolnosti();
    return gTabulkyOdolnosti->DejOdolnost(tabID, spb, odolnost);
}

// --- tKonstrukceTable -----------------------------------------------------------

tKonstrukceTable::tKonstrukceTable(bool uzavery, QObject *parent) : QAbstractTableModel(parent), fUzavery(uzavery) {}

// Finds stored fields only. Callers use -1 to tell derived or unknown names apart, and those
// cannot be written.
int tKonstrukceTable::FieldIndex(const QString &field)
{
    const auto &fields = KonstrukceFields();
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].Name.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Brings a value to the type of its field, so that a row never mixes types in one column. What
// cannot be converted becomes null: "12" for an Int field gives 12, "abc" gives null.
QVariant tKonstrukceTable::convert(const QVariant &value, QMetaType::Type type)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (type == T::QString)
        return value.toString();
    // Empty text means no value. Without this check a Bool field would turn it into false.
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return {};
    QVariant v = value;
    if (!v.convert(QMetaType(type)))
        return {};
    return v;
}

// Reads by table row, whatever the filter hides. Stored fields are looked up first, then the
// derived ones are computed; an unknown field or a row out of range gives an invalid value.
QVariant tKonstrukceTable::Value(int row, const QString &field) const
{
    if (row < 0 || row >= fRows.size())
        return {};
    const int i = FieldIndex(field);
    if (i >= 0)
        return fRows[row].value(i);
    auto text = [&](const char *name) { return fRows[row].value(FieldIndex(QLatin1String(name))).toString(); };
    if (field.compare(QLatin1String("TabCSN"), Qt::CaseInsensitive) == 0)
        return TabCSN(text("TabID"), fRows[row].value(FieldIndex(QStringLiteral("TabNorma"))).toInt());
    if (field.compare(QLatin1String("TabNazev"), Qt::CaseInsensitive) == 0) {
        // The row of the standard's table as the standard words it: the
        // item and where the construction is, so that rows of one item
        // differ. A row stored without its texts takes them from the table.
        QString popis = text("TabPopis").trimmed(), umisteni = text("TabUmisteni").trimmed();
        // The built-in table is asked when both texts are missing; a row with just one of them
        // keeps it alone.
        if (popis.isEmpty() && umisteni.isEmpty()) {
            VytvorTabulkyOdolnosti();
            QString hodnota;
            if (gTabulkyOdolnosti)
                gTabulkyOdolnosti->DejData(text("TabID"), QString(), popis, umisteni, hodnota);
            popis = popis.trimmed();
            umisteni = umisteni.trimmed();
        }
        // With one part empty the plain sum is the other part, without a stray space.
        return popis.isEmpty() || umisteni.isEmpty() ? popis + umisteni : popis + u' ' + umisteni;
    }
    // Without a host the names cannot be looked up, so the stored GUID is shown instead.
    if (field.compare(QLatin1String("NazevPU"), Qt::CaseInsensitive) == 0)
        return fHost ? fHost->NazevUseku(text("PU")) : text("PU");
    if (field.compare(QLatin1String("NazevPU2"), Qt::CaseInsensitive) == 0)
        return fHost ? fHost->NazevUseku(text("PU2")) : text("PU2");
    if (field.compare(QLatin1String("NazevObjektu"), Qt::CaseInsensitive) == 0)
        return fHost ? fHost->NazevBudovy(text("Objekt")) : text("Objekt");
    return {};
}

// Writes straight into the row: it needs no open edit, does not look at fReadOnly and does not
// inform the host. Derived and unknown fields are ignored.
void tKonstrukceTable::SetValue(int row, const QString &field, const QVariant &value)
{
    const int i = FieldIndex(field);
    if (i < 0 || row < 0 || row >= fRows.size())
        return;
    fRows[row][i] = convert(value, KonstrukceFields()[i].Type);
    // A row hidden by the filter has no place in the model and so sends no signal. The whole row
    // is announced because derived columns, such as NazevPU from PU, change along with a stored
    // one.
    const int m = ModelRow(row);
    if (m >= 0)
        emit dataChanged(index(m, 0), index(m, columnCount() - 1));
}

// Row indices shift when rows are deleted, while the uqID stays with its row, so references kept
// for longer go through this lookup. The first match wins; -1 means there is none.
int tKonstrukceTable::RowOfUqID(qint64 uqID) const
{
    const int i = FieldIndex(QStringLiteral("uqID"));
    for (int r = 0; r < fRows.size(); ++r)
        if (fRows[r].value(i).toLongLong() == uqID)
            return r;
    return -1;
}

// Guards Append, Edit and Delete. Clear and LoadFromBytes do without it, so a read-only table can
// still be emptied and loaded anew.
void tKonstrukceTable::checkWritable() const
{
    if (fReadOnly)
        throw Exception(QStringLiteral("Tabulku %1 uloženou v neznámém formátu nelze upravovat.")
                            .arg(fUzavery ? QStringLiteral("uzávěrů") : QStringLiteral("konstrukcí")));
}

// Goes over all rows, including those the filter hides, and compares the GUID exactly.
QList<int> tKonstrukceTable::RowsOfPU(const QString &pu) const
{
    QList<int> rows;
    for (int r = 0; r < fRows.size(); ++r)
        if (Value(r, QStringLiteral("PU")).toString() == pu)
            rows << r;
    return rows;
}

int tKonstrukceTable::Append()
{
    checkWritable();
    // Has to come before the new index is taken, as there is one fEditRow for the whole table.
    if (Editing())
        Post();
    // Rows loaded from a file may carry IDs ahead of this computer's clock; passing the highest
    // one plus one keeps the new ID unique in the table.
    qint64 maxID = 0;
    const int u = FieldIndex(QStringLiteral("uqID"));
    for (const QVariantList &r : std::as_const(fRows))
        maxID = std::max(maxID, r.value(u).toLongLong());
    QVariantList row;
    row.resize(KonstrukceFields().size());
    row[u] = NoveUqID(maxID + 1);
    // The row goes to the end, so the indices of existing rows stay valid.
    const int index = int(fRows.size());
    // An appended row stays visible until it is posted, whatever the filter.
    beginInsertRows(QModelIndex(), int(fVisible.size()), int(fVisible.size()));
    fRows << row;
    fVisible << index;
    endInsertRows();
    // Emptying the remembered compartments makes beforePost see any compartment given to the new
    // row as a change, so its building and degree get filled in.
    if (!fHost || fHost->SledovaniZmen()) {
        fPU.clear();
        fPU2.clear();
    }
    fEditRow = index;
    // Keeps the row visible through Accepts while its fields are still empty, and tells Cancel to
    // remove it.
    fInserting = true;
    return index;
}

void tKonstrukceTable::Edit(int row)
{
    if (row < 0 || row >= fRows.size())
        return;
    checkWritable();
    if (Editing() && fEditRow != row)
        Post();
    // Opening the same row again must change nothing: the compartments remembered at the start
    // stay the basis for comparison, and a row from Append remains an inserted one.
    if (fEditRow == row)
        return;
    // The state before the edit, which beforePost compares with the values at Post.
    fPU = Value(row, QStringLiteral("PU")).toString();
    fPU2 = Value(row, QStringLiteral("PU2")).toString();
    fEditRow = row;
    fInserting = false;
}

void tKonstrukceTable::beforePost(int row)
{
    if (!fHost || !fHost->SledovaniZmen())
        return;
    const QString pu = Value(row, QStringLiteral("PU")).toString();
    const QString pu2 = Value(row, QStringLiteral("PU2")).toString();
    // With both compartments unchanged, the degree and resistance stay as they are, so values
    // entered by hand survive an edit of another field.
    if (pu == fPU && pu2 == fPU2)
        return;
    QString budova;
    // An unknown compartment leaves the building as it was; a known one without a building empties
    // it.
    if (fHost->BudovaUseku(pu, budova))
        SetValue(row, QStringLiteral("Objekt"), budova);
    // The degree is that of both sides together, and the requirement is then looked up for this
    // degree, hence the order. A degree of 0 is stored as "-".
    const int spb = fHost->MaxSPB(pu, pu2);
    SetValue(row, QStringLiteral("TabSPB"), NazevSPB(spb));
    QString odolnost;
    if (fHost->PozadovanaOdolnost(Value(row, QStringLiteral("TabID")).toString(), spb, odolnost))
        SetValue(row, QStringLiteral("TabOdolnost"), odolnost);
}

void tKonstrukceTable::Post()
{
    if (!Editing())
        return;
    const int row = fEditRow;
    // Must run while the edit is still open, because it compares with fPU and fPU2.
    beforePost(row);
    // The edit is closed before the filter and the host run. Accepts then judges a new row like
    // any other, so one that does not match the filter disappears here, and the host finds no open
    // edit when it is called.
    fEditRow = -1;
    fInserting = false;
    fLastPosted = row;
    refilter();
    if (fHost)
        fHost->PoZapisu(*this);
    emit Posted(row);
}

void tKonstrukceTable::Cancel()
{
    if (!Editing())
        return;
    const int row = fEditRow;
    const bool inserting = fInserting;
    fEditRow = -1;
    fInserting = false;
    // An appended row is taken out again. The edit state has been reset already, so Delete sees an
    // ordinary row.
    if (inserting)
        Delete(row);
}

// One complete edit of one field. A row already open stays the same edit and is posted together
// with its earlier changes.
void tKonstrukceTable::SetAndPost(int row, const QString &field, const QVariant &value)
{
    Edit(row);
    SetValue(row, field, value);
    Post();
}

void tKonstrukceTable::Delete(int row)
{
    if (row < 0 || row >= fRows.size())
        return;
    checkWritable();
    if (fEditRow == row) {
        // The open edit ends without a Post, so the host is not asked about a row that is going
        // away.
        fEditRow = -1;
        fInserting = false;
    } else if (fEditRow > row) {
        // Rows behind the deleted one move up: with row 5 open, deleting row 2 makes it row 4.
        --fEditRow;
    }
    // A reset rather than a row removal, since the entries of fVisible behind the row all change
    // and the list is built anew.
    beginResetModel();
    fRows.removeAt(row);
    fVisible.clear();
    for (int r = 0; r < fRows.size(); ++r)
        if (Accepts(r))
            fVisible << r;
    endResetModel();
}

// The filter and the read-only flag stay as they are.
void tKonstrukceTable::Clear()
{
    beginResetModel();
    fRows.clear();
    fVisible.clear();
    fEditRow = -1;
    fInserting = false;
    endResetModel();
}

bool tKonstrukceTable::Accepts(int row) const
{
    // A row being inserted has no compartment yet and would vanish from the grid under any filter
    // on PU.
    if (row == fEditRow && fInserting)
        return true;
    switch (fFilter.kind) {
    case FilterKind::None:
        return true;
    case FilterKind::PU:
        return Value(row, QStringLiteral("PU")).toString() == fFilter.value;
    // Template rows are left out of a building's view by their PU, whatever their Objekt says.
    case FilterKind::Objekt:
        return Value(row, QStringLiteral("Objekt")).toString() == fFilter.value
            && Value(row, QStringLiteral("PU")).toString() != kVzor;
    case FilterKind::PUNotVzor:
        return Value(row, QStringLiteral("PU")).toString() != kVzor;
    }
    return true;
}

void tKonstrukceTable::refilter()
{
    QList<int> visible;
    for (int r = 0; r < fRows.size(); ++r)
        if (Accepts(r))
            visible << r;
    // With the same rows visible, announcing changed data is enough. A model reset would cost the
    // views their selection and current cell, so it is kept for a real change of the list.
    if (visible == fVisible) {
        if (!fVisible.isEmpty())
            emit dataChanged(index(0, 0), index(int(fVisible.size()) - 1, columnCount() - 1));
        return;
    }
    beginResetModel();
    fVisible = visible;
    endResetModel();
}

// An open edit is not posted; a row being inserted stays visible under the new filter.
void tKonstrukceTable::SetFilter(const FilterState &filter)
{
    fFilter = filter;
    refilter();
}

// Copies rows within the table and returns the uqIDs of the copies. Without omezeni it takes the
// rows whose PU is fromID, otherwise the listed uqIDs, and fromID is then ignored. values[i] is
// written into fields[i] of each copy.
QList<qint64> tKonstrukceTable::CopyData(const QString &fromID, const QStringList &values, const QStringList &fields,
                                         const QString &omezeni)
{
    if (Editing())
        Post();
    tKonstrukceFilterScope scope(*this);
    ClearFilter();
    QList<qint64> ids;
    // Empty parts are dropped, so "5,,7" gives 5 and 7. Parts that are no number are skipped
    // below.
    const QStringList listed = omezeni.split(u',', Qt::SkipEmptyParts);
    if (listed.isEmpty()) {
        // The IDs are collected before the first Append; copying a compartment onto itself would
        // otherwise pick up its own copies.
        for (int r = 0; r < fRows.size(); ++r)
            if (Value(r, QStringLiteral("PU")).toString().compare(fromID, Qt::CaseInsensitive) == 0)
                ids << UqID(r);
    } else {
        for (const QString &s : listed) {
            bool ok = false;
            const qint64 id = s.trimmed().toLongLong(&ok);
            if (ok)
                ids << id;
        }
    }
    QList<qint64> created;
    for (qint64 id : std::as_const(ids)) {
        const int from = RowOfUqID(id);
        // An ID without a row is passed over and the rest are still copied.
        if (from < 0)
            continue;
        // A copy by value, because Append adds to fRows and a reference into it could become
        // invalid.
        const QVariantList copy = fRows[from];
        const int row = Append();
        // Saved first, as the next line overwrites the whole new row, its uqID included; two rows
        // would otherwise share one ID.
        const qint64 newID = UqID(row);
        fRows[row] = copy;
        SetValue(row, QStringLiteral("uqID"), newID);
        for (int i = 0; i < fields.size(); ++i)
            SetValue(row, fields[i], values.value(i));
        // Runs after the given fields are set, so that beforePost sees the target compartment and,
        // with tracking on, gives the copy that compartment's building and degree.
        Post();
        created << newID;
    }
    return created;
}

void tKonstrukceTable::DeleteData(const QString &pu)
{
    if (Editing())
        Post();
    // Runs backwards because Delete moves the following rows up; going forwards would skip the row
    // after each deleted one.
    for (int r = int(fRows.size()) - 1; r >= 0; --r)
        if (Value(r, QStringLiteral("PU")).toString() == pu)
            Delete(r);
}

bool tKonstrukceTable::HasVzor() const
{
    for (int r = 0; r < fRows.size(); ++r)
        if (Value(r, QStringLiteral("PU")).toString() == kVzor)
            return true;
    return false;
}

// Stores the position of each row's compartment in the given list: with the GUIDs A and B, a row
// of B gets 1. A compartment not in the list gets -1. The filter is cleared for good, and the
// values are written without a Post.
void tKonstrukceTable::UpdateIndexPU(const QStringList &usekGUIDs)
{
    ClearFilter();
    for (int r = 0; r < fRows.size(); ++r)
        SetValue(r, QStringLiteral("IndexPU"), int(usekGUIDs.indexOf(Value(r, QStringLiteral("PU")).toString())));
}

// Gives the stored fields of the accepted rows, keyed by field name, whatever the filter. The test
// receives the table row; an empty function accepts everything.
QList<QVariantMap> tKonstrukceTable::Rows(const std::function<bool(int)> &accept) const
{
    QList<QVariantMap> rows;
    const auto &fields = KonstrukceFields();
    for (int r = 0; r < fRows.size(); ++r) {
        if (accept && !accept(r))
            continue;
        QVariantMap m;
        for (int i = 0; i < fields.size(); ++i)
            m.insert(fields[i].Name, fRows[r].value(i));
        rows << m;
    }
    return rows;
}

// --- storage --------------------------------------------------------------------

QByteArray tKonstrukceTable::SaveToBytes() const
{
    // The stream is the magic, one version byte and a CBOR map with two arrays: "fields" with the
    // names and "rows" with one array of cells per row, in the order of the names. LoadFromBytes
    // must be changed together with this.
    const auto &fields = KonstrukceFields();
    QCborArray names;
    for (const tKonstrukceField &fd : fields)
        names.append(fd.Name);
    QCborArray rows;
    for (const QVariantList &r : fRows) {
        QCborArray row;
        for (int i = 0; i < fields.size(); ++i) {
            const QVariant v = r.value(i);
            // Null is stored as such, so that "no value" does not come back as 0, false or empty
            // text.
            if (!v.isValid() || v.isNull())
                row.append(QCborValue(QCborValue::Null));
            else if (fields[i].Type == T::QDate)
                row.append(v.toDate().toString(Qt::ISODate));
            else if (fields[i].Type == T::QDateTime)
                row.append(v.toDateTime().toString(Qt::ISODateWithMs));
            else if (fields[i].Type == T::Bool)
                row.append(v.toBool());
            else if (fields[i].Type == T::QString)
                row.append(v.toString());
            else
                row.append(v.toLongLong());
        }
        rows.append(row);
    }
    QCborMap map;
    map.insert(QStringLiteral("fields"), names);
    map.insert(QStringLiteral("rows"), rows);
    // The version byte follows the magic directly; the loader reads it at offset 4, so the magic
    // has to stay four bytes long.
    QByteArray bytes = StreamMagic();
    bytes.append(char(kStreamVersion));
    bytes.append(map.toCborValue().toCbor());
    return bytes;
}

void tKonstrukceTable::LoadFromBytes(const QByteArray &bytes)
{
    // Emptied before any check, so a load that throws leaves an empty table rather than the
    // previous rows.
    Clear();
    const QString what = fUzavery ? QStringLiteral("uzávěrů") : QStringLiteral("konstrukcí");
    if (bytes.isEmpty())
        return;
    // At least five bytes are needed for the magic and the version byte read next.
    if (!bytes.startsWith(StreamMagic()) || bytes.size() < 5)
        throw Exception(QStringLiteral("Tabulka %1 je uložena ve formátu, který tento program nezná.").arg(what));
    const quint8 version = quint8(bytes[4]);
    if (version != kStreamVersion)
        throw Exception(QStringLiteral("Tabulka %1 je uložena novější verzí programu (verze formátu %2).")
                            .arg(what)
                            .arg(version));
    QCborParserError error;
    const QCborValue root = QCborValue::fromCbor(bytes.mid(5), &error);
    if (error.error != QCborError::NoError || !root.isMap())
        throw Exception(QStringLiteral("Tabulka %1 je poškozená.").arg(what));
    // A map without "fields" or "rows" yields empty arrays here, and without "rows" the table
    // stays empty.
    const QCborArray names = root[QLatin1String("fields")].toArray();
    // Position in the stream to index in KonstrukceFields, with -1 for a name this program does
    // not have. This lets streams with fewer, more or reordered fields load.
    QList<int> map;
    for (const QCborValue &n : names)
        map << FieldIndex(n.toString());
    const auto &fields = KonstrukceFields();
    QList<QVariantList> rows;
    for (const QCborValue &rv : root[QLatin1String("rows")].toArray()) {
        QVariantList row;
        // Sized to the current field list at once, so fields missing from the stream remain null
        // and every index is valid.
        row.resize(fields.size());
        const QCborArray cells = rv.toArray();
        // A row with more cells than there are names has its surplus ignored; a shorter one leaves
        // the remaining fields null.
        for (int c = 0; c < cells.size() && c < map.size(); ++c) {
            const int i = map[c];
            if (i < 0 || cells[c].isNull() || cells[c].isUndefined())
                continue;
            const QCborValue cell = cells[c];
            switch (fields[i].Type) {
            case T::QDate:
                row[i] = QDate::fromString(cell.toString(), Qt::ISODate);
                break;
            case T::QDateTime:
                row[i] = QDateTime::fromString(cell.toString(), Qt::ISODateWithMs);
                break;
            case T::Bool:
                row[i] = cell.toBool();
                break;
            case T::QString:
                row[i] = cell.toString();
                break;
            default:
                // Int, Short and LongLong were all saved as 64-bit integers and get their field's
                // type back here.
                row[i] = convert(cell.toInteger(), fields[i].Type);
            }
        }
        rows << row;
    }
    // The rows go in as one step after everything has been read. They bypass Post, so the stored
    // degrees and resistances are kept as saved and the host is not told. The filter in force
    // applies to them.
    beginResetModel();
    fRows = rows;
    fVisible.clear();
    for (int r = 0; r < fRows.size(); ++r)
        if (Accepts(r))
            fVisible << r;
    endResetModel();
}

// --- item model -----------------------------------------------------------------

QString tKonstrukceTable::ColumnField(int column)
{
    // Stored fields come first and derived ones follow: with 55 stored fields, column 55 is
    // NazevPU. A column past the end gives an empty name.
    const auto &s = KonstrukceFields();
    if (column < s.size())
        return s[column].Name;
    return KonstrukceDerivedFields().value(column - int(s.size())).Name;
}

int tKonstrukceTable::ColumnOf(const QString &field)
{
    // Covers derived columns too, unlike FieldIndex; the two agree for stored fields.
    for (int c = 0; c < KonstrukceFields().size() + KonstrukceDerivedFields().size(); ++c)
        if (ColumnField(c).compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int tKonstrukceTable::rowCount(const QModelIndex &parent) const
{
    // Zero below a valid parent, as Qt expects of a flat table.
    return parent.isValid() ? 0 : int(fVisible.size());
}

int tKonstrukceTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(KonstrukceFields().size() + KonstrukceDerivedFields().size());
}

QVariant tKonstrukceTable::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // The view's row counts visible rows and is translated to the table row before Value is asked.
    const int row = TableRow(index.row());
    const QString field = ColumnField(index.column());
    const QVariant v = Value(row, field);
    // Editors receive the raw value, so an edit of PU works with the GUID although the cell
    // displays a name.
    if (role == Qt::EditRole)
        return v;
    if (role == Qt::DisplayRole) {
        // The compartment and building columns show names, not GUIDs.
        if (fHost && (field == QLatin1String("PU") || field == QLatin1String("PU2")))
            return fHost->NazevUseku(v.toString());
        if (fHost && field == QLatin1String("Objekt"))
            return fHost->NazevBudovy(v.toString());
        // An unset Bool is an invalid value and passes this test by, so its cell stays blank
        // instead of showing "ne".
        if (v.typeId() == QMetaType::Bool)
            return v.toBool() ? QStringLiteral("ano") : QStringLiteral("ne");
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(QStringLiteral("d.M.yyyy"));
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().toString(QStringLiteral("d.M.yyyy H:mm"));
        return v;
    }
    if (role == Qt::ToolTipRole && field == QLatin1String("TabID"))
        return Value(row, QStringLiteral("TabNazev"));
    return {};
}

QVariant tKonstrukceTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const auto &s = KonstrukceFields();
    // Tested before the general case, because the closures share the field list and its caption
    // but need another heading for this column.
    if (fUzavery && section == FieldIndex(QStringLiteral("FullNazev")))
        return QStringLiteral("Název uzávěru");
    if (section < s.size())
        return s[section].Caption;
    return KonstrukceDerivedFields().value(section - int(s.size())).Caption;
}

Qt::ItemFlags tKonstrukceTable::flags(const QModelIndex &index) const
{
    Qt::ItemFlags fl = QAbstractTableModel::flags(index);
    const int i = FieldIndex(ColumnField(index.column()));
    // Derived columns have nothing to write to, and uqID identifies the row for CopyData, so
    // neither can be edited. setData applies the same rule.
    if (i >= 0 && ColumnField(index.column()) != QLatin1String("uqID"))
        fl |= Qt::ItemIsEditable;
    return fl;
}

bool tKonstrukceTable::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return false;
    const QString field = ColumnField(index.column());
    if (FieldIndex(field) < 0 || field == QLatin1String("uqID"))
        return false;
    // Marks the time in which an edit from a view is being posted. It is lowered on the exception
    // path as well, since Edit throws for a read-only table and the mark would otherwise stay set.
    fFromView = true;
    try {
        // The post may drop the row from the filtered list and reset the model, so the index must
        // not be used after this call.
        SetAndPost(TableRow(index.row()), field, value);
    } catch (...) {
        fFromView = false;
        throw;
    }
    fFromView = false;
    return true;
}
