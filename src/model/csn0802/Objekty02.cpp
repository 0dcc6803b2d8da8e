// The room and the fire compartment of the ČSN 73 0802 family.

#include "csn0802/Objekty02.h"
#include "csn0802/Cesty02.h"

#include "items/Budova.h"
#include "CommaText.h"
#include "Common.h"
#include "Numbers.h"
#include "items/Obsahy.h"
#include "items/Seznam.h"
#include "items/Varianta.h"
#include "tables/TableTexts.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"

#include <QtMath>

#include <cmath>
#include <utility>

namespace {

const QString kVyzadovano = QStringLiteral("vyžadováno");
const QString kNevyzadovano = QStringLiteral("nevyžadováno");

// The share of floor openings (percent of the floor area) up to which a
// compartment over several floors joined by a staircase room counts all its
// floors.
constexpr double kMezOtvoruSchodiste = 50;
// The range of the coefficients a and b.
constexpr double kAMin = 0.2;
constexpr double kAMax = 1.5;
constexpr double kBMin = 0.5;
constexpr double kBMax = 1.7;
// Smoke and heat exhaust ("Cx" 7) lowers b by a quarter.
constexpr double kBOdvodKoure = 0.75;
// The opening factor n of table E: never below 0.003; up to 0.005 b is
// computed as if n were 0.005.
constexpr float kNMin = 0.003f;
constexpr double kNOtvory = 0.005;
// A compartment with pvyp up to 7.5 kg/m² and a up to 1.1 is not limited in
// its dimensions.
constexpr double kPvypBezOmezeni = 7.5;

// Z rounded for the storey check, half-way values to the even neighbour
// (2.5 → 2, 3.5 → 4): a compartment of exactly 2.5 floors' worth of load
// may not span three floors.
double naSude(double x)
{
    // Z comes from table coefficients: 2,5000001 floors are the 2,5 of the
    // standard, not a value above the half.
    x = snapToWhole(2 * x) / 2;
    const double r = std::round(x);
    if (std::fabs(x - std::trunc(x)) == 0.5)
        return 2 * std::round(x / 2);
    return r;
}

// The double nearest to 1,1 lies above 1,1 itself; the limits of the
// standard compare with the exact 1,1, so an a entered as 1,1 is above it.
bool nad1_1(double a)
{
    return a >= 1.1;
}

QString nazevStupne(int i)
{
    return i >= 0 && i + 1 < 11 ? gNazvySPB[i + 1] : gNazvySPB[0];
}

} // namespace

// --- tMistnost02 ---------------------------------------------------------------------

tMistnost02::tMistnost02(const QString &iName, IVypocet *AOwner)
    : tMistnost(iName, AOwner)
{
}

tUsek02 *tMistnost02::Usek02() const
{
    return qobject_cast<tUsek02 *>(Usek());
}

void tMistnost02::Vypocet()
{
    tMistnost::Vypocet();
    rRiziko &R = Riziko;
    R.a_s = ReadFloat(QStringLiteral("DodatkoveAsM"));
    R.p = R.pn + R.ps;
    R.a = R.p != 0 ? (R.pn * R.an + R.a_s * R.ps) / R.p : 0;
    R.pa = R.a * R.p;
    OverRozsah(R.an, 0.2, 1.5, QStringLiteral("an"));
    OverRozsah(R.a_s, 0, 0, QStringLiteral("as"));
    if (!std::isfinite(R.a) || !std::isfinite(R.pa))
        Error(QStringLiteral("Neplatná operace s čísly při výpočtu součinitele a místnosti"));
}

QString tMistnost02::GetResult()
{
    if (!ErrorStr().isEmpty())
        return ErrorStr();
    return Format(QStringLiteral("%s: p=%n a=%n pa=%n"), {Name, Riziko.p, Riziko.a, Riziko.pa});
}

bool tMistnost02::JeVyssi()
{
    return Riziko.S > 25 && Riziko.p > 50;
}

bool tMistnost02::JeKandidat()
{
    tUsek *u = Usek();
    if (!u || !JeVyssi())
        return false;
    const double paUseku = u->Riziko.pa;
    return paUseku > 0 && (Riziko.pa > 150 || Riziko.pa > 2 * paUseku);
}

void tMistnost02::PrintHeadTabObsahu(tTisk *Prn)
{
    Prn->AddLine(QStringLiteral("^1Tabulka obsahu místností:"));
    Prn->OpenHead({MakeTab(12, tbaLeft), MakeTab(21, tbaLeft), MakeTab(8, tbaCenter), MakeTab(6, tbaCenter),
                   MakeTab(6, tbaCenter), MakeTab(8, tbaCenter), MakeTab(6, tbaCenter), MakeTab(6, tbaCenter)},
                  -1);
    Prn->AddHeadLine(QStringLiteral("Název\tPopis\tHmotn.\tKoefic.\tPlocha\tSoučin.m\tSoučin.\tPol.\t"));
    Prn->AddHeadLine(QStringLiteral("místnosti\tobsahu\tM[kg]\tK [-]\tS [m2]\t[^4kg/min/m2^2]\tam [-]\ttab.\t"));
    Prn->CloseHead();
}

void tMistnost02::PrintTabObsahu(tTisk *Prn)
{
    const QString text = Data->ReadCommaString(Section(), QStringLiteral("PnAn"));
    if (text.isEmpty())
        return;
    bool prvni = true;
    for (const QString &entry : ParseCommaText(text)) {
        const Obsahy::tObsah o(entry);
        QString mistnost = prvni ? Name : QString();
        if (Prn->TextWidth(mistnost) > Prn->TabWidth(0))
            mistnost += QStringLiteral("\r");
        mistnost += u'\t';
        QString nazev = o.zNazev;
        if (Prn->TextWidth(nazev) > Prn->TabWidth(1))
            nazev += QStringLiteral("\r\t");
        const bool plochou = o.zTyp == 1;
        Prn->AddLine(Format(QStringLiteral("^3%s%s\t%n\t%n\t%s\t%s\t%n\t%s"),
                            {mistnost, nazev, o.Hmotnost(), o.zK,
                             plochou ? Format(QStringLiteral("%n"), {o.zPlocha}) : QString(),
                             plochou ? Format(QStringLiteral("%n"), {o.zM}) : QString(), o.zAm,
                             RowColumnText(0, o.zTabulkaAm)}));
        prvni = false;
    }
}

// --- tUsek02: values and properties ------------------------------------------------------

tUsek02::tUsek02(const QString &iName, IVypocet *AOwner)
    : tUsek(iName, AOwner)
{
}

void tUsek02::SetNutnoSHZ(bool value)
{
    FNutnoSHZ = value;
    WriteResult(QStringLiteral("NutnoSHZ"), value);
    WriteResult(QStringLiteral("NutnoSHZstr"), value ? kVyzadovano : kNevyzadovano);
}

void tUsek02::SetNutnoSOZ(bool value)
{
    FNutnoSOZ = value;
    WriteResult(QStringLiteral("NutnoSOZ"), value);
    WriteResult(QStringLiteral("NutnoSOZstr"), value ? kVyzadovano : kNevyzadovano);
}

bool tUsek02::ZjednodusenyVypocet()
{
    // Only a family house may be computed in the simplified way; a box left
    // checked in another kind of building is the window's hidden leftover.
    return ReadBool(QStringLiteral("ZjednodusenyVypocet")) && TypObjektuStavby() == 2;
}

namespace {
// The compartment being computed for one of its routes, on this thread.
thread_local const tUsek *tProCestu = nullptr;
} // namespace

void VypocetUsekuProCestu(tUsek &u)
{
    const tUsek *pred = std::exchange(tProCestu, &u);
    struct Obnov
    {
        const tUsek *pred;
        ~Obnov() { tProCestu = pred; }
    } obnov{pred};
    u.Vypocet();
}

bool tUsek02::kourDriveNezUnik()
{
    // Decided from the routes themselves, so that the verdict is the same
    // whichever route a window showed last, or none at all.
    if (!ReadBool(QStringLiteral("PocitatTu")) || Te == 0 || !VCesty)
        return false;
    bool nutno = false;
    for (const tLine &v : VCesty->Lines()) {
        auto *varianta = qobject_cast<tVarianta *>(v.obj);
        if (!varianta || !varianta->Polozky)
            continue;
        for (const tLine &l : varianta->Polozky->Lines()) {
            auto *cesta = qobject_cast<tCesta02 *>(l.obj);
            if (!cesta)
                continue;
            cesta->Vypocet();
            SpocteneCesty.insert(cesta);
            if (cesta->ErrorStr().isEmpty() && Te < cesta->Tu)
                nutno = true;
        }
    }
    return nutno;
}

int tUsek02::AktNorma()
{
    return ReadInteger(QStringLiteral("Norma"));
}

int tUsek02::getMaterial()
{
    return ReadInteger(QStringLiteral("MaterialU"));
}

bool tUsek02::JeOmezeni_34_5_4()
{
    return Norma34() && getMaterial() == 1 && ReadInteger(QStringLiteral("Podzemi")) > 0;
}

bool tUsek02::JeEPS()
{
    return ReadBool(QStringLiteral("CzTab"))
           && (ReadBool(QStringLiteral("cEps")) || ReadInteger(QStringLiteral("Cx")) == 0);
}

void tUsek02::ErrorEPS()
{
    const QString bod = NutnoEPSa() ? QStringLiteral("a") : NutnoEPSb() ? QStringLiteral("b") : QString();
    if (bod.isEmpty())
        tUsek::ErrorEPS();
    Error(Format(QStringLiteral("Dle normy ČSN 730802 bodu 6.6.9 %s) musí být použita EPS!"), {bod}));
}

bool tUsek02::OkVypocet()
{
    const bool ok = tUsek::OkVypocet() && iSPB >= 0;
    if (ZjednodusenyVypocet())
        return ok;
    return ok && MaxSirka != 0;
}

double tUsek02::Zatizeni34()
{
    return CelyUsek.pn * CelyUsek.an * c;
}

bool tUsek02::JeBezRizika(double Zatizeni)
{
    const double z = RoundByFormat(Zatizeni);
    const double a = RoundByFormat(CelyUsek.a);
    const double limit = RoundByFormat(1.1);
    return (z <= 7.5 && a <= limit) || (z <= 3.5 && a > limit);
}

double tUsek02::konecne(double V, const QString &Co)
{
    if (!std::isfinite(V))
        Error(Format(QStringLiteral("Neplatná operace s čísly při výpočtu %s"), {Co}));
    return V;
}

// --- Sums over the rooms ------------------------------------------------------------------

void tUsek02::AplusB(rRiziko &R, const rRiziko &B)
{
    tUsek::AplusB(R, B);
    R.SumaPnAn_PsAs_S += (B.pn * B.an + B.a_s * B.ps) * B.S;
    R.SumaPnS_PsS += B.pn * B.S + B.S * B.ps;
    R.SumaPn_Ps_S += (B.pn + B.ps) * B.S;
    R.JeSchodiste = R.JeSchodiste || B.JeSchodiste;
}

void tUsek02::VypoctiR(rRiziko &R)
{
    tUsek::VypoctiR(R);
    if (R.S != 0) {
        R.p = R.SumaPn_Ps_S / R.S;
        R.pn = R.SumaPnS / R.S;
    } else {
        R.p = 0;
        R.pn = 0;
    }
    // Both sums are the same load summed in another order; only loads that
    // cancel each other can leave the divisor at zero.
    R.a = R.p != 0 ? Podil(R.SumaPnAn_PsAs_S, R.SumaPnS_PsS, QStringLiteral("součinitele a požárního úseku")) : 0;
    R.pa = R.a * R.p;
}

// --- Coefficient c ---------------------------------------------------------------------------

double tUsek02::VypocetC(bool jeVypocetPHP)
{
    if (!ReadBool(QStringLiteral("CzTab")))
        return ReadFloat(QStringLiteral("Cu"));
    PotrebujeTabulky(gTabulkaC, 802);

    double hp = ReadFloat(QStringLiteral("HPu"));
    switch (ReadInteger(QStringLiteral("Podzemi"))) {
    case 1: hp = 22.5; break;
    case 2: hp = 45; break;
    case 3: hp = 46; break;
    default: break;
    }
    const double Zp = ReadInteger(QStringLiteral("PocPodl"));
    const double S = CelyUsek.S;
    const int Cx = ReadInteger(QStringLiteral("Cx"));
    const int CSHZ = ReadInteger(QStringLiteral("CSHZ"));
    const int c2t = ReadInteger(QStringLiteral("c2t"));
    const bool cEps = ReadBool(QStringLiteral("cEps"));

    double v = 1;
    if (Cx == 0)
        v = gTabulkaC->C1(S, hp, Zp);
    else if (Cx == 1)
        v = gTabulkaC->C2(S, hp, Zp);
    else if (Cx >= 2 && Cx <= 6)
        v = gTabulkaC->C3(S, hp, Zp);
    else if (Cx == 7)
        v = jeVypocetPHP && (CSHZ == 1 || CSHZ == 2) ? gTabulkaC->C3(S, hp, Zp) : gTabulkaC->C4(S, hp, Zp);

    // Sprinklers with detection: 0,75 with a brigade within 7 minutes.
    const auto sprinkler = [&]() { return cEps ? (c2t == 1 ? 0.75 * v : 0.85 * v) : v; };
    const auto podleZasahu = [&](double k1, double k2, double k3) {
        switch (c2t) {
        case 1: return k1 * v;
        case 2: return k2 * v;
        case 3: return k3 * v;
        default: return v;
        }
    };

    double r = v;
    switch (Cx) {
    case 0:
    case 1:
    case 6:
        break;
    case 2:
        r = sprinkler();
        break;
    case 3:
        r = 0.5 * v;
        break;
    case 4:
        if (!cEps || c2t == 0)
            r = 1;
        else if (c2t == 1)
            r = v < 0.5 ? 0.7 : v + 0.2;
        else if (c2t == 2)
            r = v < 0.5 ? 0.75 : v + 0.25;
        break;
    case 5:
        if (!cEps) {
            r = 1;
        } else {
            const double w = c2t == 1 ? 0.75 * v : v;
            r = w < 0.5 ? 0.65 : w > 0.8 ? 0.95 : w + 0.15;
        }
        break;
    case 7:
        switch (CSHZ) {
        case 0:
            r = c2t == 1 ? 0.7 * v : c2t == 2 ? 0.8 * v : v;
            break;
        case 1:
            r = jeVypocetPHP ? sprinkler() : podleZasahu(0.5, 0.6, 0.7);
            break;
        case 2:
            r = jeVypocetPHP ? 0.5 * v : podleZasahu(0.25, 0.3, 0.4);
            break;
        case 3:
            r = podleZasahu(0.575, 0.66, 0.745);
            break;
        default:
            break;
        }
        break;
    default:
        r = 1;
        break;
    }
    if (!jeVypocetPHP && OnSetC)
        OnSetC(r);
    return r;
}

// --- Calculation -------------------------------------------------------------------------------

void tUsek02::Vypocet()
{
    SpocteneCesty.clear();
    CalculateStoringError(this, [this] {
        PrevezmiZBudovy();
        if (ZjednodusenyVypocet())
            zjednodusenyVypocet();
        else
            plnyVypocet();
    });
}

void tUsek02::zjednodusenyVypocet()
{
    VymazVysledky();
    KontrolaMistnosti = false;
    tUsek::Vypocet();
    // Written after the generic start, which clears "ZjednodusenyVypocet".
    WriteResult(QStringLiteral("Norma02"), true);
    WriteResult(QStringLiteral("Norma04"), false);
    WriteResult(QStringLiteral("Norma45"), false);
    WriteResult(QStringLiteral("ZjednodusenyVypocet"), true);

    if (ReadFloat(QStringLiteral("UzPodlU")) > 3)
        Error(QStringLiteral("Zjednodušený výpočet lze použít pouze do 3 podlaží!"));
    if (ReadFloat(QStringLiteral("Srd")) > 600)
        Error(QStringLiteral("Zjednodušený výpočet lze použít pouze do 600 m2 zastavěné plochy!"));

    pvyp = ReadFloat(QStringLiteral("Prd"));
    // The input field refuses a negative load; a file may still hold one.
    if (pvyp < 0)
        Error(Format(QStringLiteral("\"Požární zatížení p\" = %n: hodnota musí být větší nebo rovna 0"), {double(pvyp)}));
    CelyUsek.S = ReadFloat(QStringLiteral("Srd"));
    CelyUsek.p = pvyp;
    const double S = CelyUsek.S;

    switch (ReadInteger(QStringLiteral("NadPodlU"))) {
    case 1: iSPB = 0; break;
    case 2: iSPB = 1; break;
    case 3: iSPB = getMaterial() >= 2 ? 2 : 1; break;
    default: break;
    }
    SPB = nazevStupne(iSPB);

    VnejsiVoda = GetVV(true, false, false, true, false, S, CelyUsek.p);

    WriteResult(QStringLiteral("S"), S);
    WriteResult(QStringLiteral("SPB"), SPB);
    const double mimo = std::numeric_limits<double>::infinity();
    WriteFloat(QStringLiteral("PVyp"), pvyp);
    WriteFloat(QStringLiteral("a"), mimo);
    WriteFloat(QStringLiteral("b"), mimo);
    WriteFloat(QStringLiteral("c"), mimo);
    WriteFloat(QStringLiteral("*TeUsek*"), Te);
    WriteFloat(QStringLiteral("*Tn*"), Tn);
    WriteResult(QStringLiteral("RodDumVoda"), S > 200);
    StupenPozBezpecnosti = iSPB + 1;
    WriteResult(QStringLiteral("OMEZENI"), QString());
    WriteVypocet();
}

void tUsek02::plnyVypocet()
{
    sectiMistnosti();
    zatizeniUseku();
    const double Sm = plochaNejvetsiMistnosti();
    if (Norma34())
        UrciSkupinu34();
    parametrOdvetrani();
    koeficientB(Sm);
    vypoctovePozarniZatizeni();
    mezniRozmery();
    dobaZakoureni();
    kontrolaPlochy();
    stupenBezpecnosti();
    hasiciPristroje();
    vodaUseku();
    kontrolaHasicichZarizeni();
    nutnaZarizeni();
    Tn = konecne(345 * std::log10(8 * pvyp + 1) + 20, QStringLiteral("normové teploty"));
    zapisVysledky();
}

int tUsek02::materialTabulek()
{
    return qBound(0, getMaterial(), 2);
}

// The rooms computed and summed, c, the compartment's area and the
// representatives among the rooms.
void tUsek02::sectiMistnosti()
{
    VymazVysledky();
    // A compartment whose p, a, b and hs are all entered needs no rooms.
    KontrolaMistnosti = !(ReadBool(QStringLiteral("zPu")) && ReadBool(QStringLiteral("zAu"))
                          && ReadBool(QStringLiteral("zBu")) && ReadBool(QStringLiteral("zHsu")));
    tUsek::Vypocet();
    WriteResult(QStringLiteral("Norma02"), true);
    WriteResult(QStringLiteral("Norma04"), false);
    WriteResult(QStringLiteral("Norma45"), false);
    WriteResult(QStringLiteral("ZjednodusenyVypocet"), false);
    NajdiKandidaty();

    c = qBound(0.0, VypocetC(false), 1.0);

    VypoctiPlochuUseku(kMezOtvoruSchodiste);
    VypoctiKandidaty();
    // Openings in the floor larger than the rooms leave a negative area,
    // whose square root the extinguisher count would take.
    if (CelyUsek.S < 0)
        Error(Format(QStringLiteral("Plocha požárního úseku nesmí být záporná (%n m2)"), {CelyUsek.S}));
}

// p and a of the compartment: summed over the rooms, or those of its single
// representative room, or as entered; a within the standard's range.
void tUsek02::zatizeniUseku()
{
    rRiziko &U = CelyUsek;
    if (PocetZastupcu == 1) {
        const rRiziko &zastupce = rMistnostI(ZaCelyUsek)->Riziko;
        U.p = zastupce.p;
        U.a = zastupce.a;
        U.pa = zastupce.pa;
    }
    if (ReadBool(QStringLiteral("zPu")))
        U.p = ReadFloat(QStringLiteral("Pu"));
    if (ReadBool(QStringLiteral("zAu")))
        U.a = ReadFloat(QStringLiteral("Au"));
    U.a = qBound(kAMin, U.a, kAMax);
}

// Sm of table E: the largest room's area, or as entered.
double tUsek02::plochaNejvetsiMistnosti()
{
    if (!ReadBool(QStringLiteral("zSMU")))
        return ReadFloat(QStringLiteral("SMu"));
    double Sm = 0;
    for (int i = 0; i < PocMistnosti(); ++i)
        Sm = i == 0 ? rMistnostI(i)->Riziko.S : qMax(Sm, rMistnostI(i)->Riziko.S);
    return Sm;
}

// Sk and the ventilation parameters F0 and Kom.
void tUsek02::parametrOdvetrani()
{
    rRiziko &U = CelyUsek;
    // Roots of the heights follow.
    if (U.Ho < 0 || U.Hs < 0)
        Error(QStringLiteral("Výšky otvorů a světlá výška požárního úseku nesmí být záporné"));
    U.Sk = VypoctiSk(float(U.S), float(U.Hs));
    OverRozsah(U.Sk, 0, 0, QStringLiteral("Sk - plocha konstrukcí"));

    F0 = konecne(U.sumaSoHo2 / U.Sk, QStringLiteral("parametru odvětrání Fo"));
    Kom = konecne(U.So * std::sqrt(U.Ho) / U.Sk, QStringLiteral("parametru odvětrání"));
}

// b: as entered, or from k of table E by the opening factor n, within the
// standard's range, lowered where smoke and heat are exhausted.
void tUsek02::koeficientB(double Sm)
{
    const rRiziko &U = CelyUsek;
    const double S = U.S;
    const double hs = U.Hs;
    N = 0;
    k = 0;
    if (ReadBool(QStringLiteral("zBu"))) {
        b = ReadFloat(QStringLiteral("Bu"));
    } else {
        PotrebujeTabulky(gTabulkaE, 802);
        if (hs != 0 && S != 0)
            N = float(std::sqrt(U.Ho / hs) * U.So / S);
        konecne(N, QStringLiteral("koeficientu n"));
        if (N <= kNMin)
            N = kNMin;
        k = konecne(gTabulkaE->K(Sm, hs, N), QStringLiteral("koeficientu k"));
        // Above n = 0.005 b follows the openings themselves; below it the
        // formula takes n as 0.005.
        if (double(N) > kNOtvory)
            b = U.So != 0 && U.Ho != 0 ? k * S / (U.So * std::sqrt(U.Ho)) : 0;
        else
            b = hs != 0 ? k / (kNOtvory * std::sqrt(hs)) : 0;
        b = qBound(kBMin, double(b), kBMax);
        if (ReadInteger(QStringLiteral("Cx")) == 7)
            b *= kBOdvodKoure;
    }
    b = qBound(kBMin, konecne(b, QStringLiteral("koeficientu b")), kBMax);
}

// pvyp = p · a · b (· c where the risk is reduced by c), and the largest
// number of floors Z one compartment may span with that load.
void tUsek02::vypoctovePozarniZatizeni()
{
    pvyp = CelyUsek.p * CelyUsek.a * b;
    if (ReadBool(QStringLiteral("CRiziko")))
        pvyp *= c;
    pvyp = konecne(pvyp, QStringLiteral("výpočtového požárního zatížení"));

    // Z = 180, 140 or 100 / pvyp by the construction system.
    static const double kZ[3] = {180, 140, 100};
    Z = pvyp != 0 ? konecne(kZ[materialTabulek()] / pvyp, QStringLiteral("počtu podlaží")) : 0;

    const int pocPodl = ReadInteger(QStringLiteral("PocPodl"));
    if (Z != 0 && pocPodl > 1 && naSude(Z) < pocPodl) {
        // A historic building changed after ČSN 73 0834 may keep its floors.
        tBudova *budova = Budova();
        const bool historicky = budova && budova->ReadBool(QStringLiteral("Historicky"));
        if (!(Norma34() && historicky))
            Error(QStringLiteral("Není možné použít vícepodlažní požární úsek"));
    }
}

// The largest length and width of the compartment from the table, enlarged
// or reduced as the inputs ask.
void tUsek02::mezniRozmery()
{
    const double a = CelyUsek.a;
    PotrebujeTabulky(gTabulkaMaxRozm, 802);
    const rMaxRozm rozmer = gTabulkaMaxRozm->MaxRozmer(a, ReadFloat(QStringLiteral("hpu")), NadPodl(),
                                                       materialTabulek(), JeOmezeni_34_5_4());
    MaxDelka = rozmer.Sirka;
    MaxSirka = rozmer.Vyska;
    if (pvyp <= kPvypBezOmezeni && !nad1_1(a)) {
        // A negative length marks a compartment whose dimensions are not limited.
        MaxDelka = -MaxDelka;
        return;
    }
    if (ReadBool(QStringLiteral("CZmensit"))) {
        MaxDelka *= 0.85;
        MaxSirka *= 0.85;
    }
    if (ReadBool(QStringLiteral("CRozmery"))) {
        // A single-floor compartment with a low load may be larger.
        if (!nad1_1(a) && ReadFloat(QStringLiteral("UzPodlU")) == 1) {
            const double f = pvyp > 7.5 && pvyp <= 15 ? 1.5 : pvyp > 15 && pvyp <= 30 ? 1.25 : 1;
            MaxDelka *= f;
            MaxSirka *= f;
        }
        if (ReadFloat(QStringLiteral("Cu")) < 1) {
            // c of 0 would make the dimensions infinite.
            OverRozsah(c, 0, 0, QStringLiteral("c"));
            MaxDelka = konecne(MaxDelka * std::pow(double(c), -0.5), QStringLiteral("maximální délky"));
            MaxSirka = konecne(MaxSirka * std::pow(double(c), -0.5), QStringLiteral("maximální šířky"));
        }
    }
}

// The smoke-filling time te: one minute more with sprinklers ("Cx" 2 or 3),
// 40 % less where the input asks for it.
void tUsek02::dobaZakoureni()
{
    const int Cx = ReadInteger(QStringLiteral("Cx"));
    Te = 1.25 * std::sqrt(CelyUsek.Hs) / CelyUsek.a;
    if (Cx == 2 || Cx == 3)
        Te += 1;
    if (ReadBool(QStringLiteral("SnizitTeO40")))
        Te = Te / 100 * 60;
    Te = konecne(Te, QStringLiteral("času zakouření te"));
}

void tUsek02::kontrolaPlochy()
{
    const double S = CelyUsek.S;
    if (MaxDelka >= 0 && S > MaxDelka * MaxSirka)
        Error(Format(QStringLiteral("Plocha úseku je větší než vypočtená maximální plocha úseku %n>%n()!"),
                     {S, MaxSirka * MaxDelka}));
}

// The fire-safety degree from the table by construction system, pvyp, a and
// the fire height (underground floors count as fixed heights).
void tUsek02::stupenBezpecnosti()
{
    const int m = materialTabulek();
    const double hu = GetHu();
    double h = hu;
    if (Norma34() && Skupina34() == 2 && m == 1 && hu > 22.5)
        h = 22.5;
    switch (ReadInteger(QStringLiteral("Podzemi"))) {
    case 0: break;
    case 1: h = h <= 6 ? 6 : 22.5; break;
    default: h = h <= 6 ? 12 : 30; break;
    }
    PotrebujeTabulky(gTabulkaSPB, 802);
    const rSPB stupen = gTabulkaSPB->SPB(m, pvyp, CelyUsek.a, h);
    SPB = stupen.Stupen;
    iSPB = std::abs(stupen.index);

    if (Norma34() && Skupina34() == 2) {
        // ČSN 73 0834: a change of group II may go one or two degrees lower.
        iSPBold = iSPB;
        SPBold = SPB;
        if (iSPB == 3)
            iSPB = 2;
        else if (iSPB > 3)
            iSPB -= RoundByFormat(CelyUsek.an) > RoundByFormat(1.1) ? 1 : 2;
        SPB = nazevStupne(iSPB);
    }

    StupenPozBezpecnosti = iSPB + 1;
    if (JeBezRizika(pvyp)) {
        iSPB = 0;
        StupenPozBezpecnosti = 1;
        SPB = QStringLiteral("I");
    }
}

// Portable extinguishers, with c of the extinguishing systems that reduce
// their number, and hose reels (six per started unit).
void tUsek02::hasiciPristroje()
{
    const int Cx = ReadInteger(QStringLiteral("Cx"));
    const int CSHZ = ReadInteger(QStringLiteral("CSHZ"));
    const double c3 = (Cx == 2 || Cx == 3 || (Cx == 7 && (CSHZ == 1 || CSHZ == 2))) ? VypocetC(true) : 1;
    PocetHP = konecne(0.15 * std::sqrt(c3 * CelyUsek.a * CelyUsek.S), QStringLiteral("počtu hasicích přístrojů"));
    PocetHJx = 6 * Nahoru(PocetHP);
    WriteResult(QStringLiteral("PocetHJx"), PocetHJx);
    PocetHJ = Nahoru(PocetHJx);
}

// Internal and external fire water; p counts up to 150 kg/m².
void tUsek02::vodaUseku()
{
    const double S = CelyUsek.S;
    const double p = CelyUsek.p;
    const double pVoda = qMin(p, 150.0);
    PxS = pVoda * S;
    VnitrniVoda = PxS > 9000;
    VnitrniVodaKov = (ReadBool(QStringLiteral("CzTab")) && ReadInteger(QStringLiteral("c2t")) == 3)
                     || ReadFloat(QStringLiteral("Hu")) > 45 || CelyUsek.a * std::sqrt(p) > 7.5;
    VnejsiVoda = GetVV(ReadBool(QStringLiteral("Nevyrobni")), ReadBool(QStringLiteral("Vyrobni")),
                       ReadBool(QStringLiteral("Technologie")), ReadBool(QStringLiteral("RodDum")),
                       ReadBool(QStringLiteral("CerpStanice")), S, pVoda);
}

// Semi-fixed (PHZ) and drencher (DHZ) systems entered in the coefficient
// dialog reduce c only where ČSN 73 0810 clause 11.6 admits them.
void tUsek02::kontrolaHasicichZarizeni()
{
    if (!ReadBool(QStringLiteral("CzTab")))
        return;
    const int Cx = ReadInteger(QStringLiteral("Cx"));
    const bool cEps = ReadBool(QStringLiteral("cEps"));
    const int c2t = ReadInteger(QStringLiteral("c2t"));
    const double Hpu = ReadFloat(QStringLiteral("Hpu"));
    if (Cx == 4) {
        const int material = getMaterial();
        const bool nelze =
            !cEps || (c2t == 1 && Hpu > 45)
            || (c2t == 2
                && (Hpu > 22.5 || ReadInteger(QStringLiteral("Podzemi")) > 2
                    || (material == 0 && StupenPozBezpecnosti > 4) || (material > 0 && StupenPozBezpecnosti > 3)));
        if (nelze)
            Error(QStringLiteral("Zadané hodnoty pro PHZ nelze použít! (viz. bod 11.6 b)"));
    } else if (Cx == 5 && (!cEps || Hpu > 45)) {
        Error(QStringLiteral("Zadané hodnoty pro DHZ nelze použít! (viz. ČSN 730810 čl. 11.6 a)"));
    }
}

// The values reports and templates read, the range checks of the inputs the
// results stand on, the extinguishers and the smoke venting te < tu needs.
void tUsek02::zapisVysledky()
{
    WriteFloat(QStringLiteral("PVyp"), pvyp);
    WriteFloat(QStringLiteral("a"), CelyUsek.a);
    WriteFloat(QStringLiteral("b"), b);
    WriteFloat(QStringLiteral("c"), c);
    WriteFloat(QStringLiteral("*TeUsek*"), Te);
    WriteFloat(QStringLiteral("*Tn*"), Tn);

    OverPocet(ReadFloat(QStringLiteral("UzPodlU")), QStringLiteral("Počet užitných podlaží"));
    OverRozsah(CelyUsek.Hs, 0, 0, QStringLiteral("hs"));
    OverRozsah(CelyUsek.p, 0, 0, QStringLiteral("p"));
    OverRozsah(CelyUsek.a, 0, 0, QStringLiteral("a"));
    OverRozsah(b, 0, 0, QStringLiteral("b"));
    OverRozsah(c, 0, 0, QStringLiteral("c"));

    VypocetPHP();

    // For a route, the verdict of the compartment's last full calculation.
    const bool proCestu = tProCestu == this;
    const bool nutnoSOZb = proCestu ? ReadBool(ResultKey(QStringLiteral("NutnoSOZb"))) : kourDriveNezUnik();
    if (!proCestu)
        WriteResult(QStringLiteral("NutnoSOZb"), nutnoSOZb);
    if (nutnoSOZb && ReadInteger(QStringLiteral("Cx")) != 7)
        Error(QStringLiteral("Nutno vyhodnotit samočinné odvětrávací zařízeni! Viz. článek 6.6.11 bod a) a čl. 9.1.2. "
                             "(Čas te<tu nechráněné UC!)"));

    WriteVypocet();
}

void tUsek02::nutnaZarizeni()
{
    const rRiziko &U = CelyUsek;
    const double hu = GetHu();
    const double hp = ReadFloat(QStringLiteral("Hpu"));
    const int osoby = OsobyPP + OsobyOP + OsobyNP;
    const double S = U.S;
    const double plocha = MaxSirka * MaxDelka;
    const int Cx = ReadInteger(QStringLiteral("Cx"));
    const int CSHZ = ReadInteger(QStringLiteral("CSHZ"));
    const int podzemi = ReadInteger(QStringLiteral("Podzemi"));
    const bool hasiciZarizeni = (Cx >= 2 && Cx <= 6) || (Cx == 7 && CSHZ > 0);

    SetNutnoEPSa((hu > 22.5 || hp > 22.5) && osoby > 300);
    SetNutnoEPSb(hu > 45);

    bool shz = RoundByFormat(U.pn * U.an) > 60;
    if (shz) {
        bool vyssi = false;
        for (int f = 3; f < int(PodlaziUseku.size()) && !vyssi; ++f)
            vyssi = PodlaziUseku.test(size_t(f));
        const bool nizsi = PodlaziUseku.test(1) || PodlaziUseku.test(2);
        switch (podzemi) {
        case 0: shz = (nizsi && S > 4000) || (vyssi && S > 1000 && hp <= 45); break;
        case 1: shz = S > 1000; break;
        default: shz = S > 500; break;
        }
    }
    SetNutnoSHZ(shz);
    SetNutnoSHZb((hp > 45 && S > 150 && RoundByFormat(U.an * U.p) > 40)
                 || (hp > 100 && S > 75 && RoundByFormat(U.an * U.p) > 25));

    // Persons of the largest room and the page of the rooms' tables, in one
    // pass over the rooms.
    int nejviceOsob = 0;
    bool obchodniDum = false;
    for (int i = 0; i < PocMistnosti(); ++i) {
        tMistnost *r = rMistnostI(i);
        const int o = r->ReadInteger(QStringLiteral("PocetOsob")) + r->ReadInteger(QStringLiteral("PocetOsobO"))
                      + r->ReadInteger(QStringLiteral("PocetOsobN"));
        nejviceOsob = qMax(nejviceOsob, o);
        if (!obchodniDum)
            obchodniDum = r->ReadStr(QStringLiteral("TabulkaPnAn"), QString()).startsWith(QStringLiteral("\"6.2.5"));
    }
    bool soz = false;
    if (F0 < (hasiciZarizeni ? 0.015 : 0.035)) {
        if (nejviceOsob > 150 && (podzemi == 1 || (podzemi == 0 && hp <= 45)))
            soz = true;
        else if (nejviceOsob > 100 && (podzemi > 1 || (podzemi == 0 && hp > 45)))
            soz = true;
    }
    SetNutnoSOZ(soz);
    SetNutnoSOZp(false);

    if (NutnoSHZ() && !hasiciZarizeni)
        ErrorEx(QStringLiteral("Nutno vyhodnotit samočinné hasicí zařízení! Viz. článek 6.6.10 bod a)."));
    if (NutnoSHZb() && !hasiciZarizeni)
        ErrorEx(QStringLiteral("Nutno vyhodnotit samočinné hasicí zařízení! Viz. článek 6.6.10 bod b)."));
    if (NutnoSOZ() && Cx != 7)
        ErrorEx(QStringLiteral("Nutno vyhodnotit samočinné odvětrávací zařízeni! Viz. článek 6.6.11 bod a)."));

    const double osobUseku = PocetOsobUseku();
    if (NutnoSHZ())
        EPSinfo = QStringLiteral("b");
    else if (osobUseku > 50 && hp > 30 && S > 0.3 * plocha && U.pn > 15)
        EPSinfo = QStringLiteral("c");
    else if (osobUseku > 50 && S > 0.3 * plocha && podzemi == 3 && F0 < 0.035)
        EPSinfo = QStringLiteral("d");
    else if (S > 0.3 * plocha && obchodniDum)
        EPSinfo = QStringLiteral("e");
    else
        EPSinfo.clear();

    bool eps = NutnoEPSa() || NutnoEPSb() || !EPSinfo.isEmpty();
    if (Norma34() && Skupina34() == 1) {
        eps = false;
        EPSinfo.clear();
    }
    SetNutnoEPS(eps);
    WriteResult(QStringLiteral("NutnoEPSstr"), eps ? kVyzadovano : kNevyzadovano);
    WriteResult(QStringLiteral("EPSinfo"), EPSinfo);

    const int limitPodlazi = Norma34() && Skupina34() > 2 ? 8 : 4;
    SetNutnoZDP(eps && ReadInteger(QStringLiteral("c2t")) == 3
                && (hp > 45
                    || (ReadBool(QStringLiteral("ZdravotnickaZarizeni")) && NadPodl() > limitPodlazi)
                    || ReadBool(QStringLiteral("ShromazdovaciProstor")) || plocha > 10000));

    if (eps && !JeEPS())
        ErrorEPS();
}
