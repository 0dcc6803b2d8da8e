/*
 * Drives the editing of one construction: fDS holds the record, fDocument the text of its long
 * description, and fPrompt puts the questions to the user. Edit reloads the text and the write
 * protection, so it has to follow a move to another record. A user's change to a field passes
 * through ensureEdit, which refuses protected records and opens the dataset on demand. Save stores
 * a changed description before the record, because a new description's ID belongs in that record.
 * The catalogue commands post to their own datasets at once, whether or not the construction is
 * saved later.
 */
#include "RecordEditorCore.h"

#include "Errors.h"
#include "LiteDataSet.h"
#include "NativeFormat.h"
#include "RecordEditorRules.h"
#include "Tdm.h"
#include "odolnosti/TabulkyOdolnosti.h"

#include <QDateTime>
#include <QSqlQuery>

namespace {

const QString kPozor = QStringLiteral("Pozor");
const QString kPotvrzeni = QStringLiteral("Potvrzení");
const QString kChybaZapisu = QStringLiteral("Chyba při zápisu");

// Null becomes 0, so the callers can treat 0 as "no reference" without a separate null test.
qint64 asId(const QVariant &v)
{
    return tLiteDataSet::IsNullValue(v) ? 0 : v.toLongLong();
}

} // namespace

// --- tDataSetNavigator ------------------------------------------------------------

bool tDataSetNavigator::IsFirst() const
{
    // RecNo counts from 0. Without a dataset or a current row both IsFirst and IsLast are true,
    // which closes movement in both directions.
    return !fDS || fDS->RecNo() <= 0;
}

bool tDataSetNavigator::IsLast() const
{
    // With three records the last one has RecNo 2, and 2 >= 3 - 1 holds.
    return !fDS || fDS->RecNo() < 0 || fDS->RecNo() >= fDS->RecordCount() - 1;
}

void tDataSetNavigator::Prior()
{
    if (fDS)
        fDS->Prior();
}

void tDataSetNavigator::Next()
{
    if (fDS)
        fDS->Next();
}

// --- tEditDBCore ---------------------------------------------------------------------

tEditDBCore::tEditDBCore(Tdm &dm, tLiteDataSet *ds, tEditDBPrompt &prompt)
    : fDm(dm), fDS(ds), fPrompt(prompt)
{
}

// A field the dataset does not have reads as null, so the rules below work with datasets of
// different columns.
QVariant tEditDBCore::Value(const QString &field) const
{
    return fDS->HasField(field) ? fDS->Value(field) : QVariant();
}

QString tEditDBCore::Text(const QString &field) const
{
    const QVariant v = Value(field);
    return tLiteDataSet::IsNullValue(v) ? QString() : v.toString();
}

qint64 tEditDBCore::RefOf(const QString &field) const
{
    return asId(Value(field));
}

// SetUseText is the way back: it turns such a text into the bit mask again. A null mask is read as
// 0.
QString tEditDBCore::UseText() const
{
    return MaskaNaID(quint64(Value(QStringLiteral("LzePouzitPro")).toLongLong()));
}

// Editing is asked first, so that a record being added counts whatever IsEmpty says.
bool tEditDBCore::HasRecord() const
{
    return Editing() || !fDS->IsEmpty();
}

bool tEditDBCore::Uzaver() const
{
    return Value(QStringLiteral("JeUzaver")).toBool();
}

bool tEditDBCore::Editing() const
{
    return fDS->State() == tLiteDataSet::dsEdit || fDS->State() == tLiteDataSet::dsInsert;
}

bool tEditDBCore::CanSave() const
{
    return RecordRules::CanSave(Editing(), fDS->Record());
}

// Despite the name this does not open the dataset for editing; ensureEdit does so at the first
// real change. It must run whenever another record becomes current, or the text and fReadOnly
// would still belong to the previous one.
void tEditDBCore::Edit()
{
    LoadLongDescription();
    fReadOnly = HasRecord() && fDm.isReadOnly(int(RefOf(QStringLiteral("Zdroj"))));
}

// Fills fDocument from the row that DlouhyPopis refers to. Text typed but not yet saved is
// dropped, so a caller that must keep it has to save first.
void tEditDBCore::LoadLongDescription()
{
    const QVariant id = Value(QStringLiteral("DlouhyPopis"));
    if (!HasRecord()) {
        // No record left (the last one deleted): no text of another to show.
        fDocument.clear();
        fLPReadOnly = true;
        fLPChanged = false;
        return;
    }
    if (tLiteDataSet::IsNullValue(id))
        return;
    fDocument.clear();
    fLPReadOnly = false;
    // The description's own Zdroj is read with the text, because it can be protected while the
    // construction that uses it is not.
    QSqlQuery q = fDm.OpenQuery(QStringLiteral("SELECT Popis, Zdroj FROM Popisy WHERE ID = ?"), {id});
    if (q.next()) {
        const QByteArray packed = q.value(0).toByteArray();
        if (!packed.isEmpty()) {
            QByteArray bytes;
            try {
                bytes = Tdm::LoadStreamFromBlob(packed);
            } catch (const Exception &) {
                // Not even zlib: kept as it is, like any other text we cannot read.
                fDocument.setUnreadable(LoadStatus::Corrupt, packed);
            }
            // Skipped after a failed unpacking, when bytes is still empty and the document already
            // holds the packed original.
            if (!fDocument.isUnreadable())
                NativeFormat::Load(fDocument, bytes);
        }
        // The empty row 1 is never written: a text typed there becomes a new
        // description when it is saved.
        fLPReadOnly = id.toLongLong() != 1 && fDm.isReadOnly(q.value(1).toInt());
    }
    // Comes after the author's protection was worked out, since that assignment would overwrite
    // it. Text that could not be read must not be edited and then saved over the stored bytes.
    if (fDocument.isUnreadable())
        fLPReadOnly = true;
    fLPChanged = false;
}

void tEditDBCore::ensureEdit()
{
    // The window disables what would change such a record; this is the
    // last line for anything that slips through.
    if (fReadOnly)
        throw Exception(QStringLiteral("Záznam je chráněn proti zápisu!"));
    // A dataset already in edit or insert state is left as it is, so this can be called before
    // each write.
    if (!Editing())
        fDS->Edit();
}

// Values are compared as text, so a stored number 60 and a typed "60" count as equal. Leaving an
// untouched field therefore neither opens the dataset nor raises the protection error on a
// read-only record.
void tEditDBCore::SetField(const QString &field, const QVariant &value)
{
    const QVariant old = Value(field);
    const bool oldNull = tLiteDataSet::IsNullValue(old);
    const bool newNull = tLiteDataSet::IsNullValue(value);
    if (oldNull && newNull)
        return;
    if (!oldNull && !newNull && old.toString() == value.toString())
        return;
    ensureEdit();
    fDS->SetValue(field, value);
}

// The typed text is first turned into the form the field is stored in; only then can SetField tell
// whether anything has changed.
void tEditDBCore::LeaveField(const QString &field, const QString &text)
{
    SetField(field, RecordRules::StoredValue(field, text));
}

// --- Saving ---------------------------------------------------------------------

bool tEditDBCore::Save()
{
    // Needs a matching InRefreshOff on each way out: the normal path calls it after the refresh,
    // the catch block after its message.
    fDm.InRefreshOn();
    try {
        fLPError.clear();
        bool lpSaved = true;
        // Runs before Post, because SaveLP may put the ID of a new description into the record. A
        // failure here does not stop the record from being posted.
        if (fLPChanged)
            lpSaved = SaveLP();
        fDS->Post();
        // Read after Post, as an added record may have no ID before it, and kept for finding the
        // record again once the list has been refreshed.
        const QVariant id = fDS->Value(QStringLiteral("ID"));
        fDm.RefreshKonstrukce();
        if (fDm.LiteKonstrukce->Active())
            fDm.LiteKonstrukce->Locate(QStringLiteral("ID"), id);
        fDm.InRefreshOff();
        fRunRefresh = false;
        // The record is stored; a description text that is not must not be
        // lost by closing or moving on, so the caller stays where it is.
        if (fLPChanged) {
            // A flag still raised has two causes. If lpSaved is true, no new description came out
            // of the name prompt; if it is false, the write failed and fLPError says why.
            fPrompt.ShowMessage(lpSaved ? QStringLiteral("Text dlouhého popisu nebyl uložen, protože nebyl zadán "
                                                         "jeho název.\r\n\r\nUložte text znovu a zadejte název, "
                                                         "nebo úpravy textu zrušte.")
                                        : QStringLiteral("Text dlouhého popisu nelze uložit:\r\n\r\n%1").arg(fLPError),
                                QStringLiteral("Chyba při zápisu dat"), tEditDBPrompt::Error);
            return false;
        }
        return true;
    } catch (const std::exception &e) {
        // The record is not cancelled here, so the typed values are not thrown away by this method
        // and the user can correct them and save again.
        fPrompt.ShowMessage(writeError(e), QStringLiteral("Chyba při zápisu dat"), tEditDBPrompt::Error);
        fDm.InRefreshOff();
        return false;
    }
}

// The program's own Exception carries its message as a QString; for other exceptions what() is
// read as UTF-8.
QString tEditDBCore::writeError(const std::exception &e) const
{
    if (const auto *ex = dynamic_cast<const Exception *>(&e))
        return ex->message();
    return QString::fromUtf8(e.what());
}

// Overwrites the chosen description, or creates one when none is chosen. True does not always mean
// stored: when NewLP gives no ID, the result is true but fLPChanged stays raised, and Save checks
// both. Failures end up in fLPError instead of being thrown on.
bool tEditDBCore::SaveLP()
{
    try {
        const QByteArray packed = Tdm::SaveStreamToBlob(NativeFormat::Save(fDocument));
        if (!RecordRules::IsChosen(Value(QStringLiteral("DlouhyPopis")))) {
            const QVariant id = NewLP(&packed);
            if (id.isValid()) {
                ensureEdit();
                fDS->SetValue(QStringLiteral("DlouhyPopis"), id);
                fLPChanged = false;
            }
        } else {
            tLiteDataSet *popisy = fDm.LitePopisy;
            // The row may be gone by now. Without this check Edit would change whichever
            // description happened to be current.
            if (!popisy->Locate(QStringLiteral("ID"), Value(QStringLiteral("DlouhyPopis"))))
                throw Exception(QStringLiteral("Dlouhý popis již v databázi není."));
            popisy->Edit();
            popisy->SetValue(QStringLiteral("Popis"), packed);
            popisy->Post();
            // Stays raised if posting the record then fails, because the description has changed
            // all the same. A successful Save lowers it after its refresh.
            fRunRefresh = true;
            fLPChanged = false;
        }
        return true;
    } catch (const std::exception &e) {
        // Takes the description dataset out of a half-done edit, so that the next attempt starts
        // afresh.
        fDm.LitePopisy->Cancel();
        fLPError = writeError(e);
        return false;
    }
}

// Only the flag is reset for the description; fDocument keeps the typed text until a description
// is loaded again.
void tEditDBCore::Cancel()
{
    fDS->Cancel();
    fLPChanged = false;
}

// True means that the caller may go on. The answer Yes passes on the result of Save, so a failed
// save stops the action too. After No with runCancel false the changes are still pending and the
// caller has to deal with them.
bool tEditDBCore::CheckEdit(bool runCancel)
{
    if (!InEdit())
        return true;
    switch (fPrompt.AskYesNoCancel(
        QStringLiteral("Aktuální data ještě nejsou uložena a můžete o ně přijít!\r\nChcete je uložit před další "
                       "akcí?\r\n\r\nStorno zruší akci."),
        kPozor, tEditDBPrompt::Warning)) {
    case tEditDBPrompt::Cancel:
        return false;
    case tEditDBPrompt::Yes:
        return Save();
    case tEditDBPrompt::No:
        if (runCancel)
            Cancel();
        return true;
    }
    return false;
}

// With withOk the changes are neither asked about nor cancelled. Otherwise consent discards them,
// and a refusal keeps both the window and the changes.
bool tEditDBCore::CanClose(bool withOk)
{
    if (withOk || !InEdit())
        return true;
    if (!fPrompt.AskYesNo(QStringLiteral("POZOR! Úpravy, které jste dělali nejdou uloženy!\r\n\r\nOpravdu chcete tyto "
                                         "úpravy zahodit?"),
                          kPozor, tEditDBPrompt::Warning))
        return false;
    Cancel();
    return true;
}

// --- Record commands -------------------------------------------------------------

bool tEditDBCore::SaveAndNew()
{
    // Save also returns false when the record was stored but its description text was not;
    // stopping here keeps that text from being replaced.
    if (!Save())
        return false;
    fDS->Append();
    Edit();
    return true;
}

bool tEditDBCore::NewRecord()
{
    if (!CheckEdit(true))
        return false;
    fDS->Append();
    Edit();
    return true;
}

bool tEditDBCore::NewCopy()
{
    // The question comes before the copying, so the copy is made from settled values: the changed
    // ones after Yes, the stored ones after No.
    if (fDS->IsEmpty() || !CheckEdit(true))
        return false;
    CopyCurrent();
    Edit();
    return true;
}

void tEditDBCore::CopyCurrent()
{
    // Taken before Append, which makes the new, empty record the current one.
    const QSqlRecord copy = fDS->Record();
    fDS->Append();
    for (int i = 0; i < copy.count(); ++i) {
        const QString name = copy.fieldName(i);
        // The ID must stay out, as the copy is a new row. DlouhyPopis is copied like other
        // references, so both constructions then share one description.
        if (name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 || !fDS->HasField(name))
            continue;
        fDS->SetValue(name, copy.value(i));
    }
    // These four fields are set after the loop, which has just filled them from the original. The
    // new Zdroj makes this installation the author, so a copy of a protected record is judged by
    // its own source when Edit runs.
    fDS->SetValue(QStringLiteral("Zdroj"), fDm.Zdroj());
    fDS->SetValue(QStringLiteral("DatumUpravy"),
                  QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    fDS->SetValue(QStringLiteral("Upravil"), fDm.Podpis());
    fDS->SetValue(QStringLiteral("GUID"), Tdm::NewGUID());
}

bool tEditDBCore::CanDelete() const
{
    return !fDS->IsEmpty() && !fReadOnly;
}

bool tEditDBCore::DeleteRecord()
{
    if (!CanDelete())
        return false;
    if (!fPrompt.AskYesNo(QStringLiteral("Opravdu chcete zobrazený záznam vymazat?"), kPozor, tEditDBPrompt::Question))
        return false;
    fDS->Delete();
    // The unsaved text belonged to the deleted record. Edit below then loads what is now current,
    // or clears the document when nothing is left.
    fLPChanged = false;
    fDm.RefreshKonstrukce();
    Edit();
    return true;
}

bool tEditDBCore::CanPrior() const
{
    // Without a navigator neither direction is offered, and Prior and Next rely on this test
    // before they use the pointer.
    return fNavigator && !fNavigator->IsFirst();
}

bool tEditDBCore::CanNext() const
{
    return fNavigator && !fNavigator->IsLast();
}

bool tEditDBCore::Prior()
{
    // Pending changes are settled before the move, while the record they belong to is still
    // current.
    if (!CanPrior() || !CheckEdit(true))
        return false;
    fNavigator->Prior();
    Edit();
    return true;
}

bool tEditDBCore::Next()
{
    if (!CanNext() || !CheckEdit(true))
        return false;
    fNavigator->Next();
    Edit();
    return true;
}

// --- Field rules -------------------------------------------------------------------

void tEditDBCore::LeaveName()
{
    const QString name = Text(QStringLiteral("Nazev"));
    // Only a reference to the empty row 1 is replaced, so a description already chosen is kept. An
    // empty name has to stop here, because every identifier starts with an empty text.
    if (name.isEmpty() || RefOf(QStringLiteral("DlouhyPopis")) != 1)
        return;
    tLiteDataSet *popisy = fDm.LitePopisy;
    const int idf = popisy->FieldIndex(QStringLiteral("ID"));
    const int namef = popisy->FieldIndex(QStringLiteral("Identifikator"));
    for (int r = 0; r < popisy->RecordCount(); ++r)
        if (popisy->Value(r, namef).toString().startsWith(name, Qt::CaseInsensitive)) {
            ensureEdit();
            fDS->SetValue(QStringLiteral("DlouhyPopis"), popisy->Value(r, idf));
            LoadLongDescription();
            return;
        }
}

void tEditDBCore::ChooseType(qint64 id)
{
    QSqlQuery q = fDm.OpenQuery(QStringLiteral("SELECT JeUzaver, LzePouzitPro FROM KratkePopisy WHERE ID = ?"), {id});
    const bool uzaver = q.next() && q.value(0).toBool();
    // A type without a mask, or an ID without a row, gives 0.
    const qint64 mask = tLiteDataSet::IsNullValue(q.value(1)) ? 0 : q.value(1).toLongLong();
    ensureEdit();
    fDS->SetValue(QStringLiteral("KratkyPopis"), id);
    SetUzaver(uzaver);
    // Must come after SetUzaver, which clears this same field.
    fDS->SetValue(QStringLiteral("LzePouzitPro"), mask);
}

// The choice of uses depends on whether the construction is a closure, so the uses and limit
// states are cleared with each call, even when the value stays the same.
void tEditDBCore::SetUzaver(bool on)
{
    ensureEdit();
    fDS->SetValue(QStringLiteral("JeUzaver"), on ? 1 : 0);
    fDS->SetValue(QStringLiteral("LzePouzitPro"), QVariant());
    fDS->SetValue(QStringLiteral("MezniStavy"), QVariant());
}

void tEditDBCore::ChooseUses()
{
    // The prompt gets the current uses and changes the text in place; when it is cancelled, the
    // changed copy is simply dropped.
    QString ids = UseText();
    if (!fPrompt.ChooseUses(ids, Uzaver()))
        return;
    SetUseText(ids);
}

void tEditDBCore::SetUseText(const QString &text)
{
    const qint64 mask = qint64(IDNaMasku(text));
    const QVariant old = Value(QStringLiteral("LzePouzitPro"));
    // Null and 0 both mean no use at all. The two tests together keep a confirmed but unchanged
    // choice from opening the dataset for editing.
    if (!tLiteDataSet::IsNullValue(old) && old.toLongLong() == mask)
        return;
    if (tLiteDataSet::IsNullValue(old) && mask == 0)
        return;
    ensureEdit();
    fDS->SetValue(QStringLiteral("LzePouzitPro"), mask);
}

void tEditDBCore::ChooseLongDescription(qint64 id)
{
    // Choosing the same description again must not reach the reload below, which would drop text
    // not yet saved.
    if (RefOf(QStringLiteral("DlouhyPopis")) == id)
        return;
    ensureEdit();
    fDS->SetValue(QStringLiteral("DlouhyPopis"), id);
    LoadLongDescription();
}

// --- Catalogues -------------------------------------------------------------------------

bool tEditDBCore::isProtected(const QString &table, qint64 id)
{
    // A table name cannot be bound as a value, so it is put into the text; callers must pass fixed
    // names only. An ID without a row counts as unprotected, and the Locate that follows in the
    // callers catches it.
    QSqlQuery q = fDm.OpenQuery(QStringLiteral("SELECT Zdroj FROM %1 WHERE ID = ?").arg(table), {id});
    if (q.next() && fDm.isReadOnly(q.value(0).toInt())) {
        fPrompt.ShowMessage(QStringLiteral("Záznam je chráněn proti zápisu!"), QStringLiteral("Chyba"),
                            tEditDBPrompt::Error);
        return true;
    }
    return false;
}

// Finds the ID of a row just added, by its exact text. The result is invalid when no row matches,
// so callers test it before they store the reference.
QVariant tEditDBCore::findId(tLiteDataSet *ds, const QString &field, const QString &value) const
{
    const int f = ds->FieldIndex(field);
    const int idf = ds->FieldIndex(QStringLiteral("ID"));
    for (int r = 0; r < ds->RecordCount(); ++r)
        if (ds->Value(r, f).toString() == value)
            return ds->Value(r, idf);
    return {};
}

// Letter case is ignored here, unlike in findId, so "Alfa" blocks "ALFA". A nonzero exceptId
// leaves that one row out of the comparison.
bool tEditDBCore::nameExists(tLiteDataSet *ds, const QString &field, const QString &value, qint64 exceptId) const
{
    const int f = ds->FieldIndex(field);
    const int idf = ds->FieldIndex(QStringLiteral("ID"));
    for (int r = 0; r < ds->RecordCount(); ++r)
        if (ds->Value(r, f).toString().compare(value, Qt::CaseInsensitive) == 0
            && (exceptId == 0 || ds->Value(r, idf).toLongLong() != exceptId))
            return true;
    return false;
}

// When the record is not being edited nothing is set, so deleting a catalogue row does not by
// itself turn an untouched record into a changed one.
void tEditDBCore::afterCatalogueDelete(const QString &field, qint64 id)
{
    // The database points the constructions at the empty row; the record in
    // the editor follows, so that posting it does not restore the old number.
    if (Editing() && RefOf(field) == id)
        fDS->SetValue(field, 1);
    fRunRefresh = true;
}

// Returns true after telling the user why the row has to stay. The message must hold %1 for the
// name and %2 for the number of constructions.
bool tEditDBCore::usedElsewhere(const QString &field, qint64 id, const QString &message, const QString &name)
{
    // Deleting a catalogue row points every construction that uses it at the
    // empty row, which stamps those rows as changed here and publishes them,
    // other authors' ones too. So a row still in use elsewhere stays.
    const QVariant self = fDS->State() == tLiteDataSet::dsInsert ? QVariant(0) : Value(QStringLiteral("ID"));
    // The record in the editor does not count: with three users including this one, 2 is reported.
    // A record being added has no stored row, so 0 stands in for its ID.
    const qint64 users = fDm.SelectAsInteger(
        QStringLiteral("SELECT count(*) FROM Konstrukce WHERE %1 = ? AND ID <> ?").arg(field), {id, self});
    if (users == 0)
        return false;
    // One pass, so that a name holding "%2" stays as typed.
    fPrompt.ShowMessage(message.arg(name, QString::number(users)), kPozor, tEditDBPrompt::Warning);
    return true;
}

void tEditDBCore::NewVyrobce()
{
    tLiteDataSet *vyrobci = fDm.LiteVyrobci;
    QStringList values{QString(), QString(), QString()};
    const QStringList prompts{QStringLiteral("Název výrobce / zdroje"), QStringLiteral("Kontakt na výrobce"),
                              QStringLiteral("Adresa stránek výrobce")};
    // A name already taken and a failed write both return to the dialog with the values as typed.
    // Only cancelling or a successful write ends the loop.
    for (;;) {
        if (!fPrompt.InputQuery(QStringLiteral("Nový výrobce / zdroj"), prompts, values))
            return;
        if (nameExists(vyrobci, QStringLiteral("Nazev"), values[0])) {
            fPrompt.ShowMessage(QStringLiteral("Výrobce / zdroj s názvem \"%1\" již existuje!").arg(values[0]), kPozor,
                                tEditDBPrompt::Warning);
            continue;
        }
        try {
            vyrobci->Append();
            vyrobci->SetValue(QStringLiteral("Nazev"), values[0]);
            vyrobci->SetValue(QStringLiteral("Podklad"), values[1]);
            vyrobci->SetValue(QStringLiteral("URL"), values[2]);
            vyrobci->SetValue(QStringLiteral("Zdroj"), fDm.Zdroj());
            vyrobci->Post();
            // Reloads the rows so that findId below can see the new one together with its ID.
            vyrobci->Refresh();
        } catch (const std::exception &e) {
            vyrobci->Cancel();
            fPrompt.ShowMessage(writeError(e), kChybaZapisu, tEditDBPrompt::Error);
            continue;
        }
        break;
    }
    // From here on the new row is independent of the construction: cancelling the record takes
    // back the reference, not the catalogue entry.
    const QVariant id = findId(vyrobci, QStringLiteral("Nazev"), values[0]);
    if (id.isValid()) {
        ensureEdit();
        fDS->SetValue(QStringLiteral("Vyrobce"), id);
    }
}

void tEditDBCore::EditVyrobce()
{
    const qint64 id = RefOf(QStringLiteral("Vyrobce"));
    tLiteDataSet *vyrobci = fDm.LiteVyrobci;
    // The order matters: an unchosen reference ends silently, a protected row with a message, and
    // Locate comes last because the values read below are those of the current row.
    if (!RecordRules::IsChosen(id) || isProtected(QStringLiteral("Vyrobci"), id) || !vyrobci->Locate(QStringLiteral("ID"), id))
        return;
    const QStringList old{vyrobci->Value(QStringLiteral("Nazev")).toString(),
                          vyrobci->Value(QStringLiteral("Podklad")).toString(),
                          vyrobci->Value(QStringLiteral("URL")).toString()};
    QStringList values = old;
    const QStringList prompts{QStringLiteral("Název výrobce / zdroje"), QStringLiteral("Kontakt na výrobce"),
                              QStringLiteral("Adresa stránek výrobce")};
    for (;;) {
        // Confirming without a change is treated like cancelling, so the row is not rewritten for
        // nothing.
        if (!fPrompt.InputQuery(QStringLiteral("Úprava výrobce / zdroje"), prompts, values) || Tdm::EQ(values, old))
            return;
        try {
            // Located again on each attempt, since the dataset may have moved while the dialog was
            // open or after a cancelled write.
            vyrobci->Locate(QStringLiteral("ID"), id);
            vyrobci->Edit();
            vyrobci->SetValue(QStringLiteral("Nazev"), values[0]);
            vyrobci->SetValue(QStringLiteral("Podklad"), values[1]);
            vyrobci->SetValue(QStringLiteral("URL"), values[2]);
            vyrobci->Post();
            // The list of constructions is not refreshed here; the flag records that this is still
            // to be done.
            fRunRefresh = true;
            return;
        } catch (const std::exception &e) {
            vyrobci->Cancel();
            fPrompt.ShowMessage(writeError(e), kChybaZapisu, tEditDBPrompt::Error);
        }
    }
}

void tEditDBCore::DelVyrobce()
{
    const qint64 id = RefOf(QStringLiteral("Vyrobce"));
    tLiteDataSet *vyrobci = fDm.LiteVyrobci;
    if (!RecordRules::IsChosen(id) || isProtected(QStringLiteral("Vyrobci"), id) || !vyrobci->Locate(QStringLiteral("ID"), id))
        return;
    const QString nazev = vyrobci->Value(QStringLiteral("Nazev")).toString();
    // Checked before the question, so that the user is not asked to confirm a deletion that would
    // be refused anyway.
    if (usedElsewhere(QStringLiteral("Vyrobce"), id,
                      QStringLiteral("Výrobce / zdroj \"%1\" nelze odstranit, protože ho používají jiné konstrukce "
                                     "(počet: %2)."),
                      nazev))
        return;
    if (!fPrompt.AskYesNo(QStringLiteral("Opravdu chcete vymazat výrobce / zdroj s názvem \"%1\"?").arg(nazev),
                          kPotvrzeni, tEditDBPrompt::Warning))
        return;
    // Deletes the current row, so nothing between the Locate above and this line may move the
    // dataset.
    vyrobci->Delete();
    afterCatalogueDelete(QStringLiteral("Vyrobce"), id);
}

void tEditDBCore::WebVyrobce()
{
    // Asks the database directly and so leaves the position of LiteVyrobci alone.
    QSqlQuery q = fDm.OpenQuery(QStringLiteral("SELECT URL FROM Vyrobci WHERE ID = ?"), {RefOf(QStringLiteral("Vyrobce"))});
    if (q.next() && !tLiteDataSet::IsNullValue(q.value(0)) && !q.value(0).toString().isEmpty())
        fPrompt.OpenUrl(q.value(0).toString());
}

void tEditDBCore::OpenCertificate()
{
    const QString url = Text(QStringLiteral("UrlCertifikatu")).trimmed();
    if (!url.isEmpty())
        fPrompt.OpenUrl(url);
}

void tEditDBCore::NewTyp()
{
    tLiteDataSet *typy = fDm.LiteKratkePopisy;
    QString text;
    bool uzaver = false;
    quint64 mask = 0;
    // The three variables live outside the loop, so after a refused name or a failed write the
    // dialog opens with what was entered.
    for (;;) {
        if (!fPrompt.EditType(text, uzaver, mask))
            return;
        if (nameExists(typy, QStringLiteral("Popis"), text)) {
            fPrompt.ShowMessage(QStringLiteral("Obecný popis \"%1\" již existuje!").arg(text), kPozor,
                                tEditDBPrompt::Warning);
            continue;
        }
        try {
            typy->Append();
            typy->SetValue(QStringLiteral("Popis"), text);
            // The mask is stored as a signed number; EditTyp casts it back, which gives the same
            // bits even if the highest one is set.
            typy->SetValue(QStringLiteral("LzePouzitPro"), qint64(mask));
            typy->SetValue(QStringLiteral("JeUzaver"), uzaver ? 1 : 0);
            typy->SetValue(QStringLiteral("Zdroj"), fDm.Zdroj());
            typy->Post();
            typy->Refresh();
        } catch (const std::exception &e) {
            typy->Cancel();
            fPrompt.ShowMessage(writeError(e), kChybaZapisu, tEditDBPrompt::Error);
            continue;
        }
        break;
    }
    // Only the reference is set here. The closure flag and uses of the construction stay as they
    // are, whereas ChooseType takes them over from the type.
    const QVariant id = findId(typy, QStringLiteral("Popis"), text);
    if (id.isValid()) {
        ensureEdit();
        fDS->SetValue(QStringLiteral("KratkyPopis"), id);
    }
}

void tEditDBCore::EditTyp()
{
    const qint64 id = RefOf(QStringLiteral("KratkyPopis"));
    tLiteDataSet *typy = fDm.LiteKratkePopisy;
    if (!RecordRules::IsChosen(id) || isProtected(QStringLiteral("KratkePopisy"), id) || !typy->Locate(QStringLiteral("ID"), id))
        return;
    QString text = typy->Value(QStringLiteral("Popis")).toString();
    bool uzaver = typy->Value(QStringLiteral("JeUzaver")).toBool();
    quint64 mask = quint64(typy->Value(QStringLiteral("LzePouzitPro")).toLongLong());
    // Unlike EditVyrobce, a confirmed dialog is written even when nothing was changed. Only the
    // type's own row is written here, not the constructions that refer to it.
    for (;;) {
        if (!fPrompt.EditType(text, uzaver, mask))
            return;
        try {
            typy->Locate(QStringLiteral("ID"), id);
            typy->Edit();
            typy->SetValue(QStringLiteral("Popis"), text);
            typy->SetValue(QStringLiteral("JeUzaver"), uzaver ? 1 : 0);
            typy->SetValue(QStringLiteral("LzePouzitPro"), qint64(mask));
            typy->Post();
            fRunRefresh = true;
            return;
        } catch (const std::exception &e) {
            typy->Cancel();
            fPrompt.ShowMessage(writeError(e), kChybaZapisu, tEditDBPrompt::Error);
        }
    }
}

void tEditDBCore::DelTyp()
{
    const qint64 id = RefOf(QStringLiteral("KratkyPopis"));
    tLiteDataSet *typy = fDm.LiteKratkePopisy;
    // The same guard as in the other catalogue commands; its Locate also selects the row that
    // Delete removes further down.
    if (!RecordRules::IsChosen(id) || isProtected(QStringLiteral("KratkePopisy"), id) || !typy->Locate(QStringLiteral("ID"), id))
        return;
    const QString text = typy->Value(QStringLiteral("Popis")).toString();
    if (usedElsewhere(QStringLiteral("KratkyPopis"), id,
                      QStringLiteral("Typ konstrukce \"%1\" nelze odstranit, protože ho používají jiné konstrukce "
                                     "(počet: %2)."),
                      text))
        return;
    if (!fPrompt.AskYesNo(QStringLiteral("Opravdu chcete vymazat obecný popis \"%1\"?").arg(text), kPotvrzeni,
                          tEditDBPrompt::Warning))
        return;
    typy->Delete();
    afterCatalogueDelete(QStringLiteral("KratkyPopis"), id);
}

// Creates a description, with the given packed text or, for a null pointer, without one. A
// cancelled prompt gives an invalid ID, while a failed write is thrown, so that SaveLP and AddLP
// can each report it in their own way.
QVariant tEditDBCore::NewLP(const QByteArray *packed)
{
    tLiteDataSet *popisy = fDm.LitePopisy;
    QStringList values{Text(QStringLiteral("Nazev"))};
    // The prompt uses this to judge a name: blank ones and those in use, in any letter case, are
    // refused. Unique names also let findId pick out the right row at the end.
    const auto accept = [this, popisy](const QStringList &v) {
        return !v.value(0).trimmed().isEmpty() && !nameExists(popisy, QStringLiteral("Identifikator"), v.value(0));
    };
    if (!fPrompt.InputQuery(QStringLiteral("Nový dlouhý popis"), {QStringLiteral("Zadejte název dlouhého popisu")},
                            values, accept))
        return {};
    try {
        popisy->Append();
        popisy->SetValue(QStringLiteral("Identifikator"), values[0]);
        if (packed)
            popisy->SetValue(QStringLiteral("Popis"), *packed);
        popisy->SetValue(QStringLiteral("Zdroj"), fDm.Zdroj());
        popisy->Post();
        popisy->Refresh();
    } catch (...) {
        // The insert is undone before the exception goes on, so that the shared dataset is not
        // left in the middle of it.
        popisy->Cancel();
        throw;
    }
    return findId(popisy, QStringLiteral("Identifikator"), values[0]);
}

void tEditDBCore::AddLP()
{
    QVariant id;
    try {
        id = NewLP(nullptr);
    } catch (const std::exception &e) {
        fPrompt.ShowMessage(writeError(e), kChybaZapisu, tEditDBPrompt::Error);
        return;
    }
    if (!id.isValid())
        return;
    ensureEdit();
    fDS->SetValue(QStringLiteral("DlouhyPopis"), id);
    // Replaces the text shown so far by that of the new description, which was created without
    // any.
    LoadLongDescription();
}

void tEditDBCore::RenameLP()
{
    const qint64 id = RefOf(QStringLiteral("DlouhyPopis"));
    tLiteDataSet *popisy = fDm.LitePopisy;
    // Renaming makes this installation the author, so another author's
    // protected description must not be renamed.
    if (!RecordRules::IsChosen(id) || isProtected(QStringLiteral("Popisy"), id) || !popisy->Locate(QStringLiteral("ID"), id))
        return;
    QStringList values{popisy->Value(QStringLiteral("Identifikator")).toString()};
    const auto accept = [this, popisy](const QStringList &v) {
        return !v.value(0).trimmed().isEmpty() && !nameExists(popisy, QStringLiteral("Identifikator"), v.value(0));
    };
    if (!fPrompt.InputQuery(QStringLiteral("Přejmenování dlouhého popisu"),
                            {QStringLiteral("Zadejte nový název dlouhého popisu")}, values, accept))
        return;
    try {
        // The position is not relied on after the dialog: the row is looked up again by its ID
        // before it is changed.
        popisy->Locate(QStringLiteral("ID"), id);
        popisy->Edit();
        popisy->SetValue(QStringLiteral("Identifikator"), values[0]);
        popisy->SetValue(QStringLiteral("Zdroj"), fDm.Zdroj());
        popisy->Post();
        popisy->Refresh();
    } catch (const std::exception &e) {
        popisy->Cancel();
        fPrompt.ShowMessage(writeError(e), kChybaZapisu, tEditDBPrompt::Error);
    }
}

void tEditDBCore::DelLP()
{
    const qint64 id = RefOf(QStringLiteral("DlouhyPopis"));
    tLiteDataSet *popisy = fDm.LitePopisy;
    if (!RecordRules::IsChosen(id) || isProtected(QStringLiteral("Popisy"), id) || !popisy->Locate(QStringLiteral("ID"), id))
        return;
    const QString jmeno = popisy->Value(QStringLiteral("Identifikator")).toString();
    if (usedElsewhere(QStringLiteral("DlouhyPopis"), id,
                      QStringLiteral("Dlouhý popis \"%1\" nelze odstranit, protože ho používají jiné konstrukce "
                                     "(počet: %2)."),
                      jmeno))
        return;
    if (!fPrompt.AskYesNo(QStringLiteral("Opravdu chcete vymazat dlouhý popis \"%1\"?").arg(jmeno),
                          kPotvrzeni, tEditDBPrompt::Warning))
        return;
    popisy->Delete();
    // Has to come before the reload: in a record being edited the reference then already points to
    // the empty row 1. Otherwise the old number may remain, but its row is gone and the text is
    // cleared all the same.
    afterCatalogueDelete(QStringLiteral("DlouhyPopis"), id);
    LoadLongDescription();
}
