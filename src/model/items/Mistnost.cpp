/*
 * Ties a room's section of the project file to the window's shared panel and openings list, and
 * gathers the room's inputs for the calculation. The constructor parses the openings, Read hands
 * them to the window's list, and Write takes them back from it if the room is active. Vypocet
 * fills Riziko from the section and needs the compartment to have been set by SetUsek. Deleting or
 * renaming a room is passed on to its compartment.
 */
#include "items/Mistnost.h"

#include "CommaText.h"
#include "Common.h"
#include "Functions.h"
#include "usek/Usek.h"

#include <QRegularExpression>

// --- tMain -----------------------------------------------------------------------

tMain::tMain(const QString &iName, const QString &iID, const tPrintObjects *iPrintObjects,
             QObject *iShow, QObject *iParent, tDataFile *iData, const QList<QObject *> &iCtrl)
    : tPol(iName, iID, iData, iPrintObjects, iCtrl), fShow(iShow), fParent(iParent)
{
}

// The derived part is already gone here, so no override of Hide in a room type runs.
tMain::~tMain()
{
    // Only the item shown hides its panel: another item may share it.
    if (Active)
        tMain::Hide();
}

void tMain::Show()
{
    tPol::Show();
    IControlBinder *b = ControlBinder();
    if (!b || !fShow)
        return;
    // A panel already in place is left alone, as ShowIn would hide it and show it again.
    if (b->IsShownIn(fShow, fParent))
        return;
    b->ShowIn(fShow, fParent);
}

void tMain::Hide()
{
    tPol::Hide();
    if (IControlBinder *b = ControlBinder(); b && fShow)
        b->HidePanel(fShow);
}

void tMain::WorkEx(bool Save)
{
    tPol::WorkEx(Save);
    if (Save)
        WriteInteger(QStringLiteral("Norma"), Norma);
    else
        Norma = ReadInteger(QStringLiteral("Norma"));
}

// --- tMistnost -----------------------------------------------------------------------

namespace {

// The key SetZastupce writes and WorkEx reads back; both must use the same one.
const QString kZastupce = QStringLiteral("Zástupce");

// The table row of a persons entry: name, persons, area, area per person,
// projected persons, coefficient and mode come first, separated by "\", and
// the row (with its column marks masked) is the rest.
QString tabulkaOsoby(const QString &entry)
{
    // After the loop, at stands just past the seventh "\": "a\b\c\d\e\f\g\row" gives "row". Any
    // further "\" stays in the row, and an entry with fewer than seven gives an empty string.
    qsizetype at = 0;
    for (int field = 0; field < 7; ++field) {
        at = entry.indexOf(u'\\', at);
        if (at < 0)
            return QString();
        ++at;
    }
    return UnmaskControlChars(entry.mid(at));
}

} // namespace

tMistnost::tMistnost(const QString &iName, IVypocet *AOwner)
    : tMain(iName, QStringLiteral("\\Místnost"), AOwner->PrintMistnost(), ViewOf(AOwner).sxMistnost(),
            ViewOf(AOwner).ParentM(), AOwner->Data(), {ViewOf(AOwner).sxMistnost()})
{
    // Null when the window has no view; Read and Write then leave the window's list out and work
    // with Otvory alone.
    WOtvory = ViewOf(AOwner).lbOtvory();
    Owner = AOwner;
    // Parsed at once, because Write stores Otvory even for a room that was never shown; an empty
    // list would wipe the openings in the file.
    for (const QString &s : ParseCommaText(Data->ReadCommaString(Section(), QStringLiteral("Otvory"))))
        Otvory.append(tOtvor(s));
}

QString tMistnost::polozkyTabulkyOsob()
{
    QStringList names;
    for (const QString &entry : ParseCommaText(Data->ReadCommaString(Section(), QStringLiteral("Osoby")))) {
        const QString row = tabulkaOsoby(entry);
        // Character 1 ends the row's first column, the name. An entry without a table row is
        // listed as "konst.", so a mixed room may give "Sál, konst."; a room with no entries gives
        // "-".
        const qsizetype end = row.indexOf(QChar(1));
        const QString name = end < 0 ? row : row.left(end);
        names << (name.isEmpty() ? QStringLiteral("konst.") : name);
    }
    return names.isEmpty() ? QStringLiteral("-") : names.join(QLatin1String(", "));
}

QString tMistnost::ReadValue(const QString &iName, const QString &iFormat)
{
    if (iName.compare(QLatin1String("PocetOsobP"), Qt::CaseInsensitive) == 0) {
        // The persons left after taking off the other two groups, computed as in PrintTabOsob: 50
        // in all with 5 and 10 taken off gives 35.
        const int n = ReadInteger(QStringLiteral("PocetOsob")) - ReadInteger(QStringLiteral("PocetOsobN"))
                      - ReadInteger(QStringLiteral("PocetOsobO"));
        return Format(iFormat.isEmpty() ? QStringLiteral("%d") : iFormat, {n});
    }
    if (iName.compare(QLatin1String("PolTabOsob"), Qt::CaseInsensitive) == 0) {
        const QString text = polozkyTabulkyOsob();
        return iFormat.isEmpty() ? text : Format(iFormat, {text});
    }
    return QString();
}

void tMistnost::Read()
{
    tPol::Read();
    // The window gets a copy, so edits made there reach the room only through Write.
    if (WOtvory)
        *WOtvory = Otvory;
}

void tMistnost::Write()
{
    tPol::Write();
    // The window's openings list belongs to the room shown; a room written
    // while another is shown keeps its own openings.
    if (WOtvory && Active)
        Otvory = *WOtvory;
    QStringList texts;
    // An opening that still carries its text is written with that text; AsString serves only those
    // without one.
    for (const tOtvor &o : std::as_const(Otvory))
        texts << (o.nValue.isEmpty() ? o.AsString() : o.nValue);
    WriteStr(QStringLiteral("Otvory"), CommaTextOf(texts), true);
}

void tMistnost::Delete()
{
    // Released before the base class deletes the item, so that the compartment deals with a room
    // that is still whole.
    if (fUsek)
        fUsek->ReleaseMistnost(this);
    tPol::Delete();
}

void tMistnost::Rename(const QString &iName)
{
    tPol::Rename(iName);
    // Comes after the base class has renamed the item, so that the compartment refreshes its rooms
    // with the new name.
    if (fUsek)
        fUsek->UpdateMistnosti();
}

void tMistnost::CopyTo(QStringList &S)
{
    AddToStrings(S);
    const QString oldGuid = GUID();
    const QString newGuid = NovyGUID();
    // The copy needs an identity of its own, or it would share the original's. The replacement
    // runs over all of S, including lines that were there before the call.
    for (QString &line : S)
        line.replace(oldGuid, newGuid, Qt::CaseInsensitive);
}

void tMistnost::WorkEx(bool Save)
{
    tMain::WorkEx(Save);
    // Only reading is needed: SetZastupce writes the flag to the section the moment it changes.
    if (!Save)
        fZastupce = ReadBool(kZastupce);
}

void tMistnost::Vypocet()
{
    tPol::Vypocet();
    Podlazi = ReadInteger(QStringLiteral("PodlUsekM"));
    // The room height below may come from the compartment, so the calculation cannot go on without
    // one.
    if (!fUsek)
        Error(Format(QStringLiteral("Místnost \"%s\" není v žádném úseku!"), {Name}));
    Riziko.pn = ReadFloat(QStringLiteral("PNM"));
    Riziko.an = ReadFloat(QStringLiteral("ANM"));
    Riziko.ps = ReadFloat(QStringLiteral("StalePsM")) + ReadFloat(QStringLiteral("DodatkovePsM"));
    Riziko.S = ReadFloat(QStringLiteral("PlochaM"));
    Riziko.Sop = ReadFloat(QStringLiteral("OtvorM"));
    // With zHsu set the compartment's height wins: HSu 3.2 is used even if the room's own VyskaM
    // is 2.8.
    Riziko.Hs = fUsek->ReadBool(QStringLiteral("zHsu")) ? fUsek->ReadFloat(QStringLiteral("HSu"))
                                                         : ReadFloat(QStringLiteral("VyskaM"));
    Riziko.ov = ReadFloat(QStringLiteral("SoucinitelOvM"));
    Riziko.JeOtvor = ReadBool(QStringLiteral("SOtvory"));
    if (Riziko.JeOtvor) {
        Riziko.So = ReadFloat(QStringLiteral("So"));
        Riziko.Ho = ReadFloat(QStringLiteral("Ho"));
    } else {
        // Sizes left in the section from earlier input must not count once the openings are
        // switched off.
        Riziko.So = 0;
        Riziko.Ho = 0;
    }
    // The staircase flag alone is not enough: with OtvorM at 0 the room does not count as a
    // staircase.
    Riziko.JeSchodiste = ReadBool(QStringLiteral("Schodiste")) && Riziko.Sop > 0;
    OverRozsah(Riziko.S, 0, 0, QStringLiteral("Plocha místnosti"));
    OverRozsah(Riziko.Hs, 0, 0, QStringLiteral("Výška místnosti"));
    OverRozsah(Riziko.pn, 0, 0, QStringLiteral("pn"));
}

void tMistnost::BeginShortPrint(tTisk *Prn)
{
    tPol::BeginShortPrint(Prn);
}

void tMistnost::PrintOutput(tTisk *) {}

void tMistnost::NulujZastupce()
{
    // Goes through SetZastupce so that the flag is cleared in the section too, not just in memory.
    SetZastupce(false);
}

tFontStyles tMistnost::StylZastupce()
{
    // The styles are bits joined by "or": a room that is not representative gets 1 | 8 = 9, bold
    // and struck out.
    return fZastupce ? fsBold : (fsBold | fsStrikeOut);
}

bool tMistnost::JeZastupce()
{
    return fZastupce;
}

// Takes the place of pure virtual methods: tMistnost can still be created, and a room type lacking
// an override throws on the call, with the method's name in the message.
static void roomAbstract(const char *op)
{
    throw Exception(QStringLiteral("Abstraktní metoda %1 třídy tMistnost").arg(QLatin1String(op)));
}

bool tMistnost::JeKandidat()
{
    roomAbstract("JeKandidat");
    // Never reached, as roomAbstract throws; it only satisfies the return type.
    return false;
}

bool tMistnost::JeVyssi()
{
    roomAbstract("JeVyssi");
    return false;
}

void tMistnost::PrintHeadTabObsahu(tTisk *)
{
    roomAbstract("PrintHeadTabObsahu");
}

void tMistnost::PrintTabObsahu(tTisk *)
{
    roomAbstract("PrintTabObsahu");
}

void tMistnost::PrintHeadTabOsob(tTisk *Prn)
{
    Prn->AddLine(QStringLiteral("^1Tabulka osob v místnostech:"));
    // Six columns; both heading lines and the rows of PrintTabOsob must keep the same number and
    // order.
    Prn->OpenHead({MakeTab(16, tbaLeft), MakeTab(10, tbaCenter), MakeTab(10, tbaCenter),
                   MakeTab(10, tbaCenter), MakeTab(10, tbaCenter), MakeTab(20, tbaCenter)},
                  -1);
    Prn->AddHeadLine(QStringLiteral("Název\tPohyblivé\tOmez. poh.\tNepohyblivé\tCelkem\tPoložka\t"));
    Prn->AddHeadLine(QStringLiteral("místnosti\tosoby\tosoby\tosoby\tosob\tz tabulky\t"));
    Prn->CloseHead();
}

void tMistnost::PrintTabOsob(tTisk *Prn)
{
    const int celkem = ReadInteger(QStringLiteral("PocetOsob"));
    const int o = ReadInteger(QStringLiteral("PocetOsobO"));
    const int n = ReadInteger(QStringLiteral("PocetOsobN"));
    // The first number is the remainder, so the three groups add up to the total: 35, 5 and 10
    // print before 50.
    Prn->AddLine(Format(QStringLiteral("^3%s\t%d\t%d\t%d\t%d\t%s"),
                        {Name, celkem - o - n, o, n, celkem, polozkyTabulkyOsob()}));
}

void tMistnost::SetZastupce(bool value)
{
    // Memory and section change together, so a later WorkEx reads back the same value.
    fZastupce = value;
    WriteBool(kZastupce, value);
}

void tMistnost::SetUsek(tUsek *value)
{
    // Sets only the room's side of the link; the compartment is not told. Its name is stored in
    // the section, and a null value removes the key, so no old name stays behind.
    fUsek = value;
    if (fUsek)
        WriteStr(QStringLiteral("NazevUseku"), fUsek->Name);
    else
        DeleteValue(QStringLiteral("NazevUseku"));
}

bool tMistnost::ZadanoObsahem()
{
    // Tests the stored text, not its value: even "0" counts as given.
    return !Data->ReadString(Section(), QStringLiteral("PnAn")).isEmpty();
}
