// The supplements both standard families share: fire water, portable
// extinguishers and the group of a change of building.

#include "usek/Usek.h"

#include "CommaText.h"
#include "Common.h"
#include "Numbers.h"
#include "items/Seznam.h"
#include "tables/TabulkaPHP.h"
#include "tables/Tabulky02.h"
#include "items/Varianta.h"

#include <QRegularExpression>

#include <limits>

namespace {

// The key is read in two places: DodejVodu prints the extinguisher lines by it, and kontrolaPHP
// skips its checks without it.
const QString kPocitatPHP = QStringLiteral("PocitatPHP");

// A count of a row of the extinguisher table. A field that is no integer
// counts 0, as a row the user left unfinished; an integer beyond 32 bits ends
// the calculation instead of counting 0.
int celeCislo(tPol *pol, const QString &text)
{
    // The pattern only separates two reasons for a failed conversion: text that is no integer, and
    // an integer too large for int.
    static const QRegularExpression kCele(QStringLiteral("^[+-]?[0-9]+$"));
    const QString t = text.trimmed();
    int v = 0;
    // Must come before the pattern test: whatever matches the pattern afterwards has already
    // failed to convert. So "12" gives 12, "12a" falls through to 0, and "3000000000" raises the
    // error.
    if (TryStrToInt(t, v))
        return v;
    if (kCele.match(t).hasMatch())
        pol->Error(Format(QStringLiteral("Hodnota \"%s\" v tabulce hasicích přístrojů není celé číslo v rozsahu %d až %d"),
                          {t, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}));
    return 0;
}

} // namespace

// --- Fire water -------------------------------------------------------------------

int tUsek::GetVV(bool Nevyrobni, bool Vyrobni, bool Technologie, bool RodDum, bool CerpStanice,
                 double S, double p)
{
    // The intervals are open below and closed above, so neighbouring bands share no value: an S of
    // 120 belongs to (0, 120] and 120.5 to (120, 1000]. An S of 0 lies in none of them.
    const auto in = [S](double a, double b) { return a < S && S <= b; };
    // A family house outside the band up to 200 is judged as Nevyrobni from here on. With S = 250
    // it gets row 2 through the band 120 to 1000.
    if (RodDum && !in(0, 200)) {
        Nevyrobni = true;
        RodDum = false;
    }
    WriteResult(QStringLiteral("RodDumVoda"), true);
    // The tests run from here in order of precedence and the first match wins. A pumping station
    // gets row 2 whatever its area and load.
    if (CerpStanice)
        return 2;
    // Must stand before the area bands. With p = 130 and S = 3000 the result is 5, although the
    // area alone would give 4.
    if (p > 120 && S > 2500)
        return 5;
    // The bands are tried from the lowest row up, so when two kinds are set the lower row wins:
    // with Nevyrobni and Vyrobni both true, an S of 600 gives 2 and not 3.
    if ((Nevyrobni && in(0, 120)) || (RodDum && in(0, 200)))
        return 1;
    if ((Nevyrobni && in(120, 1000)) || (Vyrobni && in(0, 500)))
        return 2;
    if ((Nevyrobni && in(1000, 2000)) || (Vyrobni && in(500, 1500)) || (Technologie && in(0, 1500)))
        return 3;
    if (((Vyrobni || Technologie) && S > 1500) || (Nevyrobni && S > 2000))
        return 4;
    // Reached when no kind is set or when S lies in no band. Error does not return, so the value
    // after it is never used.
    Error(QStringLiteral("Překročena maximální plocha PU dle ČSN 73 0873!"));
    return 0;
}

// Appends the report lines to Str and stores their values as results whose keys start with Prefix,
// so calls with different prefixes keep separate results. Besides its parameters it reads fields:
// PisPHJ and ZadanHJ are set by the extinguisher check, which must therefore have run before,
// while PocetHJ and VysvetliProcNeniVoda must have been filled by the calculation.
void tUsek::DodejVodu(double p, double S, double PocetHP_, bool VnitrniVoda_, bool VnitrniVodaKov_,
                      int VnejsiVoda_, QStringList &Str, const QString &Prefix)
{
    const QString X = Prefix;
    // The load enters the product with at most 150: p = 180 and S = 100 give 15000, not 18000. The
    // limits 9000 and 100000 below are compared with this capped product.
    const double p1 = p > 150 ? 150 : p;
    PxS = p1 * S;
    WriteResult(X + QStringLiteral("vodaPxS"), PxS);
    Str << Format(QStringLiteral("\\/\\/%s,%s,%s"), {"VODA", "-vodaz", "-vodak"});
    // The captions of what follows them ("^K"): none of them ends a page.
    Str << QStringLiteral("^1^KPožadavky na zásobování požární vodou a na počet PHP^N");

    // For a family house whose RodDumVoda result is false, only the outdoor sources are printed;
    // the extinguishers and the indoor outlets are both left out.
    const bool jenVnejsi = ReadBool(QStringLiteral("RodDum")) && !ReadBool(ResultKey(QStringLiteral("RodDumVoda")));
    const bool pocitatPHP = ReadBool(kPocitatPHP);
    if (!jenVnejsi) {
        // PisPHJ is false for kinds of building, which are not judged by units, and the counts
        // would say nothing there. The entered units are added only when the extinguishers are
        // counted at all.
        if (PisPHJ()) {
            Str << FormatVys(X + QStringLiteral("PocetHP,") + X + QStringLiteral("PocetHPx|Počet PHP=%d (přesně %n)"),
                             {Nahoru(PocetHP_), PocetHP_});
            Str << FormatVys(X + QStringLiteral("PocetHJ|Počet hasicích jednotek=%d"), {PocetHJ});
            if (pocitatPHP)
                Str << FormatVys(X + QStringLiteral("ZadanHJ|Zadáno hasicích jednotek=%d"), {ZadanHJ});
        }
        // A class not chosen yet is said by the warning, not named here.
        if (pocitatPHP && TypPozaruPHP() >= 0) {
            // The window stores the name of the chosen type beside its index;
            // a file written elsewhere may hold the index alone.
            const int index = TypPozaruPHP();
            QString typ = ReadStr(QStringLiteral("TypPozaruPHP.Text"), QString());
            if (typ.isEmpty())
                typ = NazevTypuPozaruPHP(index);
            // Indexes 0 to 2 are fire classes and those from 3 up kinds of building, the same
            // split by which kontrolaPHP sets PisPHJ. Both places must change together.
            if (index >= 3)
                Str << FormatVys(X + QStringLiteral("TypPozaruPHPtxt|Typ stavby=%s"), {typ});
            else
                Str << FormatVys(X + QStringLiteral("TypPozaruPHPtxt|Třída požáru=%s"), {typ});
            Str << QStringLiteral("<<TabPHP>>");
        }
    }

    // Checked before the table is used. The lines added above stay in Str when this throws.
    if (!gTabulkaVody)
        throw Exception(QStringLiteral("Tabulka požární vody není načtena"));
    const QStringList row = gTabulkaVody->Voda(VnejsiVoda_);
    // Columns are numbered from 1 here, so text(5) reads row.at(4). A row shorter than expected
    // prints empty values instead of reading past its end.
    const auto text = [&row](int i) { return i - 1 < row.size() ? row.at(i - 1) : QString(); };
    Str << QStringLiteral("^U^Ka) Vnější odběrná místa^U");
    // The head of the distances below it, which without it are two bare numbers.
    Str << QStringLiteral("  ^KVzdálenosti=od objektu/mezi sebou");
    // The report does not follow the order of the table: the distances come from columns 5 to 8
    // and are printed first, the pipe, the flows and the tank volume from columns 1 to 4 after
    // them.
    Str << FormatVys(X + QStringLiteral("vodaHydrant|   • hydrant =%s [m]"), {text(5)});
    Str << FormatVys(X + QStringLiteral("vodaStojan|   • výtokový stojan =%s [m]"), {text(6)});
    Str << FormatVys(X + QStringLiteral("vodaMisto|   • plnicí místo =%s [m]"), {text(7)});
    Str << FormatVys(X + QStringLiteral("vodaTok|   • vodní tok nebo nádrž =%s [m]"), {text(8)});
    Str << FormatVys(X + QStringLiteral("vodaPotrubi|  Potrubí DN =%s [mm]"), {text(1)});
    Str << FormatVys(X + QStringLiteral("vodaQ08|  Odběr Q pro 0,8 m/s =%s [l/s]"), {text(2)});
    Str << FormatVys(X + QStringLiteral("vodaQ15|  Odběr Q pro 1,5 m/s =%s [l/s]"), {text(3)});
    Str << FormatVys(X + QStringLiteral("vodaObsah|  Obsah nádrže požární vody =%s [m3]"), {text(4)});
    Str << QStringLiteral("Pozn.: hodnota v závorce musí být prokázána analýzou zdolávání požáru (viz. ČSN 73 0873 příloha B)");

    if (!jenVnejsi) {
        Str << QString() << QStringLiteral("^U^Kb) Vnitřní odběrná místa^U");
        WriteResult(X + QStringLiteral("VnitrniVoda"), VnitrniVoda_);
        WriteResult(X + QStringLiteral("VnitrniVodaKov"), VnitrniVodaKov_);
        WriteResult(X + QStringLiteral("vodaP"), p1);
        WriteResult(X + QStringLiteral("vodaS"), S);
        WriteResult(X + QStringLiteral("vodaPxS"), PxS);
        // The requirement passed in decides first, even for a small product. Without it the reason
        // is chosen by PxS: p = 60 and S = 100 give 6000, below 9000, so the clause of the
        // standard is quoted; from 9000 up the text in VysvetliProcNeniVoda has to explain it.
        if (VnitrniVoda_) {
            Str << FormatVys(X + QStringLiteral("vodaPxS|^B  Nutné vnitřní odběrné místo (p*S==%n)!^B"), {PxS});
            if (PxS > 100000)
                Str << QStringLiteral("Nutná analýza zdolávání požáru!");
            if (VnitrniVodaKov_)
                Str << QStringLiteral("Nutno použít nehořlavé potrubí!");
        } else if (PxS < 9000) {
            Str << FormatVys(X + QStringLiteral("vodaPxS|  Od zařízení pro zásobování požární vodou lze upustit, "
                                                "viz.čl.4.4 b1 ČSN 73 0873 (p*S==%n)."),
                             {PxS});
        } else {
            Str << FormatVys(X + QStringLiteral("ProcNeniVoda|  Od zařízení pro zásobování požární vodou lze upustit%s"),
                             {VysvetliProcNeniVoda});
        }
    }

    // The same findings as one text for the results. It is written in every case, also when the
    // indoor part above was left out, and is empty when nothing applies.
    QString zdolavani;
    if (PxS > 100000)
        zdolavani += QStringLiteral("Nutná analýza zdolávání požáru!");
    if (VnitrniVoda_ && VnitrniVodaKov_)
        zdolavani += QStringLiteral(" Potrubí vnitřního hydrantu musí být z nehořlavého materiálu!");
    // The second sentence starts with a space to part it from the first; trimming removes that
    // space when it stands alone.
    WriteResult(X + QStringLiteral("ZdolavaniPozaru"), zdolavani.trimmed());
    WriteResult(X + QStringLiteral("VnitrniVodaStr"),
                VnitrniVoda_ ? QStringLiteral("vyžadováno") : QStringLiteral("není vyžadováno"));
}

// --- Extinguishers ---------------------------------------------------------------------

namespace {

// Far more extinguisher rows than any compartment needs; a count beyond it
// is a damaged file, and reading that many rows would exhaust memory.
constexpr int kMaxRadkuPHP = 1000;

} // namespace

// The callers treat -1 differently: SrovnejRadkyPHP leaves the rows alone, kontrolaPHP raises
// ChybaRadkuPHP. A count of 1000 is still accepted, 1001 is not.
int tUsek::PocetRadkuPHP()
{
    const int n = ReadInteger(QStringLiteral("PHP.Rows"));
    return n >= 0 && n <= kMaxRadkuPHP ? n : -1;
}

// Takes the limit from the constant, so the message stays right when the limit changes.
QString tUsek::ChybaRadkuPHP()
{
    return Format(QStringLiteral("Počet řádků hasicích přístrojů je poškozený (povoleno 0 až %d)"), {kMaxRadkuPHP});
}

bool tUsek::SrovnejRadkyPHP(const tTabulkaPHP &Tabulka, const QString &Stary, const QString &Novy)
{
    // A damaged count arrives as -1 and ends here together with an empty table, so no row is
    // touched on the strength of a bad count.
    const int n = PocetRadkuPHP();
    const tPHP *typ = Tabulka.TypRadku(Novy);
    if (n <= 0 || !typ)
        return false;
    // The units and the capability of a type depend on the compartment's class, so they are looked
    // up once for it and apply to every matching row.
    const tTypPozaru trida = TridaTypuPozaruPHP(TypPozaruPHP());
    const rLinePHP novy = typ->Get(trida);
    // A row holds at most kMaxNazevRadku characters of a name, so the full name is shortened
    // before it is compared. An empty name matches nothing, which makes the default Stary
    // harmless.
    const auto jeTyp = [](const QString &radek, const QString &nazev) {
        return !nazev.isEmpty() && radek.compare(nazev.left(kMaxNazevRadku), Qt::CaseInsensitive) == 0;
    };
    bool zmena = false;
    for (int i = 0; i < n; ++i) {
        const QString klic = Format(QStringLiteral("PHP.%d"), {i});
        const QString radek = Data->ReadString(Section(), klic);
        // The fields of a row are the count, the name, the units and the capability, in this
        // order. The code below relies on PoleRadkuPHP giving at least these four.
        QStringList f = PoleRadkuPHP(radek);
        if (f.at(1).isEmpty() || !(jeTyp(f.at(1), Stary) || jeTyp(f.at(1), Novy)))
            continue;
        if (f.at(1) != novy.Nazev) {
            // The count under the type's name goes with it.
            const QString staryKlic = QStringLiteral("PHP.") + f.at(1);
            // Rows of the same type share one stored count, so it is moved with the first of them.
            // It must be copied before the old key is deleted.
            if (Data->DataType(Section(), staryKlic) != dtNone) {
                WriteStr(QStringLiteral("PHP.") + novy.Nazev, Data->ReadString(Section(), staryKlic));
                Data->DeleteValue(Section(), staryKlic, false);
            }
            f[1] = novy.Nazev;
        }
        f[2] = QString::number(novy.PocetHJ);
        f[3] = novy.HaSchop;
        // Compares the fields and not the stored text, so a row that is merely written differently
        // is not rewritten and does not report a change.
        if (f != PoleRadkuPHP(radek)) {
            WriteStr(klic, CommaTextOf(f));
            zmena = true;
        }
    }
    return zmena;
}

int tUsek::TypPozaruPHP()
{
    // A new compartment stores its missing choice as -1. A file that lacks
    // the key was written when the page started on class A, and its
    // compartments were computed and shown as class A: they stay so. A
    // stored text that is no number is no choice.
    const QString chybi = QStringLiteral("\x01");
    // The default is a control character, which tells a missing key from a stored empty text: the
    // first means class A, the second no choice.
    const QString ulozeno = Data->ReadString(Section(), QStringLiteral("TypPozaruPHP"), chybi);
    if (ulozeno == chybi)
        return 0;
    int typ = kBezTypuPozaruPHP;
    // The number is returned without an upper limit; kontrolaPHP has no check for an index above 7
    // and lets it pass.
    return TryStrToInt(ulozeno.trimmed(), typ) ? typ : kBezTypuPozaruPHP;
}

void tUsek::VypocetPHP()
{
    // What the extinguishers lack, a choice not made yet included, is a
    // finding beside the results: nothing else of the compartment (its te,
    // its routes, its degree) depends on them, and a calculation stopped
    // here left the steps after it undone.
    try {
        // The first failed check leaves kontrolaPHP, so one run adds at most one finding and the
        // order of the checks decides which. Exceptions other than EAbort still reach the caller.
        kontrolaPHP();
    } catch (const EAbort &e) {
        PridejVarovani(e.message());
    }
}

// Reads the rows, sums pieces and units, then judges them by the rule of the chosen class or kind.
// It expects PocetHJ to be computed already, as it only compares with it.
void tUsek::kontrolaPHP()
{
    // Set before the early return, so that the required units are printed even when the entered
    // extinguishers are not counted.
    SetPisPHJ(true);
    if (!ReadBool(kPocitatPHP))
        return;
    const int T = TypPozaruPHP();
    // Without a class nothing is counted: no count for class A is printed
    // beside the finding that the class is missing.
    SetPisPHJ(T >= 0 && T < 3);
    if (T < 0)
        Error(QStringLiteral("Není vybrána třída požáru nebo stavby pro hasicí přístroje"));

    QStringList rows;
    const int pocetRadku = PocetRadkuPHP();
    if (pocetRadku < 0)
        Error(ChybaRadkuPHP());
    for (int i = 0; i < pocetRadku; ++i)
        rows << Data->ReadString(Section(), Format(QStringLiteral("PHP.%d"), {i}));
    // Summed wide, so that large counts end with an error instead of
    // overflowing.
    qint64 kusu64 = 0;
    qint64 jednotek64 = 0;
    for (const QString &row : std::as_const(rows)) {
        const QStringList f = PoleRadkuPHP(row);
        const int pocet = celeCislo(this, f.at(0));
        kusu64 += pocet;
        // A row without pieces is skipped before its units are read, so a bad unit value there
        // raises nothing. The count is widened before multiplying: 100000 pieces of 100000 units
        // would not fit an int. Rows of 2 pieces with 6 units and 1 piece with 10 give 3 pieces
        // and 22 units.
        if (pocet > 0)
            jednotek64 += qint64(pocet) * celeCislo(this, f.at(2));
    }
    const auto vRozsahu = [](qint64 v) {
        return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
    };
    // Must precede the casts to int below, which would otherwise change the sums silently.
    if (!vRozsahu(kusu64) || !vRozsahu(jednotek64))
        Error(QStringLiteral("Počet hasicích přístrojů nebo jejich hasicích jednotek je mimo rozsah"));
    const int kusu = int(kusu64);
    const int jednotek = int(jednotek64);
    tPHPtab tab(rows);
    // Divides a stored input by what one extinguisher covers and passes the quotient to Nahoru: an
    // area of 250 with the divisor 100 passes 2.5.
    const auto nahoru = [this](const char *key, double delitel) {
        return Nahoru(ReadFloat(QString::fromLatin1(key)) / delitel);
    };

    switch (T) {
    case 0:
    case 1:
    case 2:
        // Stored before the comparison, so the entered units stay among the results when the check
        // fails. With 12 entered and 18 required the message reports 6 missing.
        ZadanHJ = jednotek;
        WriteInteger(QStringLiteral("ZadanHJ"), ZadanHJ);
        if (ZadanHJ < PocetHJ)
            Error(Format(QStringLiteral("Nedostatečný počet hasicích jednotek (%d < %d)\r\nChybí %d jednotek!"),
                         {ZadanHJ, PocetHJ, PocetHJ - ZadanHJ}));
        break;
    case 3:
    case 4:
        if (kusu == 0)
            Error(QStringLiteral("Musí být zadán alespoň jeden hasicí přístroj!"));
        break;
    case 5: {
        // A store of up to 20 requires nothing; above that its whole area counts, not just the
        // part over 20.
        const int A = ReadFloat(QStringLiteral("PlochaSkladuPHP")) > 20 ? nahoru("PlochaSkladuPHP", 100) : 0;
        const int B = nahoru("PlochaBezBytuPHP", 200);
        // VemPHP is called only when the room is ticked, because the test stops at the first false
        // operand. Both rooms are served before the count for the areas reads tab; keep this
        // order.
        if (ReadBool(QStringLiteral("RozvodnaPHP")) && !tab.VemPHP(QStringLiteral("21A"), 1))
            Error(QStringLiteral("Pro rozvodnu musí být zadán minimálně jeden PHP s hasicí schopností 21A!"));
        if (ReadBool(QStringLiteral("StrojovnaVytahuPHP")) && !tab.VemPHP(QStringLiteral("55B"), 1))
            Error(QStringLiteral("Musí být zadán minimálně jeden PHP s hasicí schopností 55B!"));
        const int maji = tab.PocetPHP(QStringLiteral("13A,21A"));
        if (maji < A + B)
            Error(Format(QStringLiteral("Nejsou zadány všechny potřebné PHP!\r\nChybí zadat %d PHP s hasicí schopností 13A nebo 21A!"),
                         {A + B - maji}));
        break;
    }
    case 6: {
        // One 21A for the switch room and the share for persons add up: with the room ticked and
        // 30 persons it is 1 plus Nahoru(2.5).
        int N21 = ReadBool(QStringLiteral("RozvodnaPHP")) ? 1 : 0;
        if (ReadFloat(QStringLiteral("OsobyPHP")) > 0)
            N21 += nahoru("OsobyPHP", 12);
        const int N13 = ReadFloat(QStringLiteral("PlochaSkladuPHP")) > 20 ? nahoru("PlochaSkladuPHP", 100) : 0;
        const int K = tab.PocetPHP(QStringLiteral("21A"));
        if (K < N21)
            Error(Format(QStringLiteral("Chybí ještě zadat %d PHP 21A!"), {N21 - K}));
        // The returned value is ignored, so the call is there for its effect on tab, before the
        // 55B and then the 13A or 34A are looked for in it.
        tab.VemPHP(QStringLiteral("21A"), K);
        if (ReadBool(QStringLiteral("StrojovnaVytahuPHP")) && !tab.VemPHP(QStringLiteral("55B"), 1))
            Error(QStringLiteral("Musí být zadán minimálně jeden PHP s hasicí schopností 55B!"));
        const int maji = tab.PocetPHP(QStringLiteral("13A,34A"));
        if (maji < N13)
            Error(Format(QStringLiteral("Chybí ještě zadat %d PHP 13A nebo 34A!"), {N13 - maji}));
        break;
    }
    case 7: {
        // A garage counts by its own kind and places, typed once on its risk
        // page; the extinguisher page shows them and the inputs it keeps for
        // other compartments are left as the user typed them.
        int typGaraze = ReadInteger(QStringLiteral("TypGarazePHP"));
        int stani = ReadInteger(QStringLiteral("PocetStaniPHP"));
        // The returned flag is not needed: both variables already hold the stored inputs, which
        // apply when the compartment is no such garage.
        GarazProPHP(&typGaraze, &stani);
        int R = 0;
        switch (typGaraze) {
        case 0:
            if (stani > 3)
                Error(QStringLiteral("Jednotlivé garáže mohou mít maximálně 3 stání"));
            R = 1;
            break;
        case 1:
            R = stani;
            break;
        case 2:
            // Below 10 places one extinguisher is enough for the whole garage, whatever the number
            // of storeys. From 10 up the need is per storey: 35 places give 25 / 20.0 = 1.25, so
            // Nahoru(1.25) + 1 is multiplied by the storeys. An integer divisor would lose the
            // fraction.
            R = stani < 10 ? 1 : (Nahoru((stani - 10) / 20.0) + 1) * ReadInteger(QStringLiteral("PocPodlPHP"));
            break;
        // An unknown kind of garage leaves R at 0 and requires nothing.
        default:
            break;
        }
        if (kusu < R)
            Error(Format(QStringLiteral("Chybí ještě zadat %d PHP 183B!"), {R - kusu}));
        break;
    }
    default:
        break;
    }
}

// --- Change of building ------------------------------------------------------------------

QString tUsek::PuvodniStav34()
{
    const QString guid = ReadStr(QStringLiteral("PredchoziStav.GUID"), QString());
    return guid.isEmpty() ? ReadStr(QStringLiteral("PredchoziStav"), QString()) : guid;
}

namespace {

// A missing variant or one without a list counts as empty, so the comparisons below need no null
// tests of their own.
int pocetPolozek(tVarianta *v)
{
    return v && v->Polozky ? v->Polozky->Count() : 0;
}

tPol *polozka(tVarianta *v, int i)
{
    return v && v->Polozky ? v->Polozky->rPol(i) : nullptr;
}

} // namespace

// Only the choice 1 is judged here; other choices are taken over unchanged. The new state is
// compared with the original one, first by load and then route by route, and ends in group 1 or 2.
// The verdict goes to the field alone, so the stored choice survives and the next run starts from
// it again.
void tUsek::UrciSkupinu34()
{
    SetSkupina34(ReadInteger(QStringLiteral("Skupina34")));
    if (Skupina34() != 1)
        return;
    const QString N = ReadStr(QStringLiteral("PredchoziStav"), QString());
    tUsek *P = UsekByName(PuvodniStav34());
    if (!P) {
        // An empty text or one that starts with a bracket counts as no selection; any other name
        // was chosen but cannot be found, and the message gives it.
        if (N.isEmpty() || N.startsWith(u'('))
            Error(QStringLiteral("Původní stav nezadán!"));
        Error(Format(QStringLiteral("Původní stav nenalezen (%s)!"), {N}));
    }
    if (P->Norma != Norma)
        Error(Format(QStringLiteral("Jiná norma původního stavu (%s)!"), {N}));
    // The stored choice, not the field: the field of a compartment not yet
    // computed says nothing, and a new state computing another new state
    // (or itself) would never end.
    if (P == this || P->ReadInteger(QStringLiteral("Skupina34")) != 0)
        Error(Format(QStringLiteral("Není nastaven původní stav (%s)!"), {N}));
    // The original state has to be computed first, as its load and its routes are compared below.
    // Its error is read from ErrorStr afterwards, so that a failed calculation does not enter the
    // comparison.
    P->Vypocet();
    TestStop();
    if (!P->ErrorStr().isEmpty())
        Error(Format(QStringLiteral("Chyba výpočtu původního stavu (%s): %s"), {N, P->ErrorStr()}));
    // An increase over 15 decides for group 2 without looking at the routes. Loads of 45 against
    // 25 differ by 20 and end here; 40 against 25 differ by exactly 15 and go on to the routes.
    const double D = Zatizeni34() - P->Zatizeni34();
    if (D > 15) {
        SetSkupina34(2);
        return;
    }

    // Walks variants, routes and sections of both states in step, pairing them by position. A
    // different structure is an error, since the pairs would then compare unrelated sections; a
    // section that does not comply makes the result false.
    const auto cestyVyhovuji = [this, P]() -> bool {
        const int pocet = VCesty ? VCesty->Count() : 0;
        if ((P->VCesty ? P->VCesty->Count() : 0) != pocet)
            Error(QStringLiteral("Pro výpočet ČSN 73 0834 musí být počet varinat únikových cest shodný."));
        for (int i = 0; i < pocet; ++i) {
            tVarianta *vNew = rVarCesty(i);
            tVarianta *vOld = P->rVarCesty(i);
            if (!vNew || !vOld)
                continue;
            if (pocetPolozek(vNew) != pocetPolozek(vOld))
                vNew->Error(QStringLiteral("Pro výpočet ČSN 73 0834 musí být shodný počet únikových cest"));
            for (int j = 0; j < pocetPolozek(vNew); ++j) {
                auto *cNew = qobject_cast<tVarianta *>(polozka(vNew, j));
                auto *cOld = qobject_cast<tVarianta *>(polozka(vOld, j));
                if (!cNew || !cOld)
                    continue;
                // Equal counts are not enough: two routes in swapped order would be paired
                // wrongly, so their names must match too.
                if (cOld->Name != cNew->Name)
                    cNew->Error(Format(QStringLiteral("Pro výpočet ČSN 73 0834 musí být shodná struktura únikových cest (%s<>%s)"),
                                       {cOld->Name, cNew->Name}));
                if (pocetPolozek(cNew) != pocetPolozek(cOld))
                    cNew->Error(QStringLiteral("Pro výpočet ČSN 73 0834 musí být shodný počet úseků únikových cest"));
                // Sums the persons of a route, with jenOmezene leaving out those of PocOsobSamPoh.
                // With 20 of these, 3 in PocOsobOmPoh and 2 in PocOsobNepoh it gives 25, or 5 with
                // the flag.
                const auto osoby = [](tPol *c, bool jenOmezene) {
                    int r = c->ReadInteger(QStringLiteral("PocOsobOmPoh")) + c->ReadInteger(QStringLiteral("PocOsobNepoh"));
                    if (!jenOmezene)
                        r += c->ReadInteger(QStringLiteral("PocOsobSamPoh"));
                    return r;
                };
                const int nove = osoby(cNew, false), noveOmezene = osoby(cNew, true);
                const int puvodni = osoby(cOld, false), puvodniOmezene = osoby(cOld, true);
                for (int k = 0; k < pocetPolozek(cNew); ++k) {
                    TestStop();
                    tPol *sNew = polozka(cNew, k);
                    tPol *sOld = polozka(cOld, k);
                    if (!sNew || !sOld)
                        continue;
                    sOld->Vypocet();
                    sNew->Vypocet();
                    // The limits start at the values for UnikPo 0 and are lowered for 1 and again
                    // for any other value.
                    int K1 = 12, K2 = 200;
                    switch (sNew->ReadInteger(QStringLiteral("UnikPo"))) {
                    case 0:
                        break;
                    case 1:
                        K1 = 10;
                        K2 = 150;
                        break;
                    default:
                        K1 = 8;
                        K2 = 120;
                        break;
                    }
                    // All the limits are even, so halving them loses nothing: 12 and 200 become 6
                    // and 100, 10 and 150 become 5 and 75.
                    if (Norma == 342 && ReadInteger(QStringLiteral("Podzemi")) >= 2) {
                        K1 /= 2;
                        K2 /= 2;
                    }
                    // The comparison is stored in the new section after its calculation and before
                    // OkVypocet is asked for the verdict; keep it between the two.
                    sNew->WriteInteger(QStringLiteral("*34 Osob"), nove);
                    sNew->WriteInteger(QStringLiteral("*34 puOsob"), puvodni);
                    // Negative when the new state has fewer such persons than the original.
                    sNew->WriteInteger(QStringLiteral("*34 ZmOmOsob"), noveOmezene - puvodniOmezene);
                    sNew->WriteInteger(QStringLiteral("*34 K1"), K1);
                    sNew->WriteInteger(QStringLiteral("*34 K2"), K2);
                    // Persons present in both states.
                    sNew->WriteInteger(QStringLiteral("*34 NezmOsob"), qMin(nove, puvodni));
                    // The first failing section settles group 2, so the sections after it are
                    // neither computed nor given their values in this pass.
                    if (!sNew->OkVypocet())
                        return false;
                }
            }
        }
        // Also reached when neither state has a route variant; the load alone then leads to group
        // 1.
        return true;
    };
    SetSkupina34(cestyVyhovuji() ? 1 : 2);
}
