#include "csn0804/Objekty04.h"

#include "Common.h"
#include "tables/TabulkaSPB.h"
#include "tables/Tabulky02.h"

#include <algorithm>
#include <cmath>

// Warehouses after ČSN 73 0845: the operation group of the stored
// substances, p1 and p2 by that group, k7 by the storage height, the floor of
// degree IV, the limit storage height and the required fire equipment.

namespace {

const QString kNelze5_1a = QStringLiteral("\rNelze počítat podle 5.1a!\rMusíte počítat podle 5.1b");

// The sums over the rooms that give the warehouse group: the compartment's
// mean variable fire load and the mean heat output of the rooms that burn
// from the surface.
struct SoucetSkladu
{
    double pn = 0;
    double Q = 0;
    bool nekdeQ = false;
    QStringList nazvy;
};

SoucetSkladu soucetSkladu(tUsek04 *u)
{
    SoucetSkladu r;
    double pnS = 0, qS = 0, plochaQ = 0;
    for (int i = 0; i < u->PocMistnosti(); ++i) {
        tMistnost *m = u->rMistnostI(i);
        pnS += m->Riziko.pn * m->Riziko.S;
        r.nazvy << m->Name + QStringLiteral("\r\n");
        const double q = m->ReadFloat(QStringLiteral("Q45vyp"));
        if (q > 0) {
            qS += q * m->Riziko.S;
            plochaQ += m->Riziko.S;
            r.nekdeQ = true;
        }
    }
    r.pn = u->Podil(pnS, u->CelyUsek.S, QStringLiteral("nahodilého požárního zatížení (plocha úseku je nulová)"));
    r.Q = plochaQ != 0 ? qS / plochaQ : 0;
    return r;
}

} // namespace

int tUsek04::ZakladniPlocha45()
{
    switch (ReadInteger(QStringLiteral("Skupina45"))) {
    case 0:
        return 150;
    case 1:
        return 300;
    case 2:
        return 600;
    case 3:
        return 1000;
    default:
        return 0;
    }
}

int tUsek04::SkupinaProvozuSkladu(double aQ, double aPn)
{
    int skupina = 0;
    if (ReadBool(QStringLiteral("Tuhe"))) {
        int podleQ = 0, podlePn = 0;
        if (aQ > 0)
            podleQ = aQ <= 0.05 ? 1 : aQ <= 0.1 ? 2 : aQ <= 0.2 ? 3 : aQ <= 0.4 ? 4 : aQ <= 0.7 ? 5 : 6;
        if (aPn >= 0)
            podlePn = aPn <= 90 ? 1 : aPn <= 180 ? 2 : aPn <= 270 ? 3 : 4;
        skupina = std::max({skupina, podleQ, podlePn});
    }
    if (ReadBool(QStringLiteral("K1"))) {
        int podleQ = 0, podlePn = 0;
        if (aQ > 0)
            podleQ = aQ <= 0.45 ? 5 : 6;
        if (aPn >= 0)
            podlePn = aPn <= 30 ? 5 : 6;
        skupina = std::max({skupina, podleQ, podlePn});
    }
    if (ReadBool(QStringLiteral("K2")))
        skupina = std::max(skupina, 6);
    if (ReadBool(QStringLiteral("K3")))
        skupina = std::max(skupina, 7);
    if (ReadBool(QStringLiteral("P1"))) {
        if (aQ > 0)
            skupina = std::max(skupina, 6);
        if (aPn >= 0)
            skupina = std::max(skupina, aPn <= 30 ? 6 : 7);
    }
    if (ReadBool(QStringLiteral("P2")))
        skupina = std::max(skupina, 7);
    return skupina;
}

void tUsek04::Sklad45Zjednodusene()
{
    tUsek::Vypocet();
    SetErrorStr(QString());
    Q = ReadFloat(QStringLiteral("Q45"));
    CelyUsek.S = ReadFloat(QStringLiteral("PlochaPU45"));
    iSPS = SkupinaProvozuSkladu(Q, -1);
    SPS = gNazvySPB[std::clamp(iSPS, 0, 10)];
    WriteResult(QStringLiteral("SPS"), SPS);
    if (Hsc > 9)
        Error(QStringLiteral(" celk.skl.výška je větší než 9m!") + kNelze5_1a);
    if (iSPS > 5)
        Error(Format(QStringLiteral("%s. sk.provozů skladů!"), {SPS}) + kNelze5_1a);
    if (ReadInteger(QStringLiteral("MaterialU")) != 0)
        Error(QStringLiteral("nejsou nehořlavé konstukce!") + kNelze5_1a);
    if (iSPS >= 1 && iSPS <= 5) {
        static const double tabulka[3][5] = {
            {25, 50, 75, 100, 125}, {40, 80, 120, 160, 200}, {60, 120, 180, 240, 300}};
        const int radek = Hsc <= 3 ? 0 : (Hsc <= 6 ? 1 : 2);
        Taue = tabulka[radek][iSPS - 1];
    }
    if (CelyUsek.S > 5 * ZakladniPlocha45())
        Error(QStringLiteral("plocha PU je vyšší než povoluje 5.3b") + kNelze5_1a);
    // The simplified method leaves the rooms out, but the escape routes
    // still need the smoke-filling time te and the extinguishers their
    // count: both read p1 of the warehouse group (the table of the full
    // method) and the clear height, which without rooms is the
    // compartment's own when typed, else the storage height, the lowest the
    // space can be (a lower height gives a shorter te, never a route passed
    // that the real height would fail).
    if (iSPS >= 1 && iSPS <= 7)
        P1v = KoeficientySkladu(iSPS)[0];
    CelyUsek.Hs = ReadBool(QStringLiteral("zHsu")) ? ReadFloat(QStringLiteral("HSu")) : Hsc;
    K5 = std::sqrt(2.0);
    K6 = 1;
    K8 = K5 * K6 / 2.4;
    iSPB = IndexSPB(Taue * K8, 2);
    StupenSklad();
    StupenPozBezpecnosti = iSPB + 1;
    // The name of the degree is kept: the results print it.
    SPB = gTabulkaSPB ? gTabulkaSPB->SPBi(iSPB) : gNazvySPB[std::clamp(iSPB + 1, 0, 10)];
}

const std::array<double, 3> &tUsek04::KoeficientySkladu(int sps)
{
    // P1v, and a and b of P2v = a · √hsc + b, by the warehouse group 1 to 7.
    static const std::array<double, 3> tabulka[7] = {{0.15, 0.01, 0.04}, {0.4, 0.01, 0.05},   {0.7, 0.01, 0.07},
                                                     {1.0, 0.012, 0.09}, {1.4, 0.012, 0.11},  {2.2, 0.015, 0.13},
                                                     {3.2, 0.02, 0.15}};
    return tabulka[std::clamp(sps, 1, 7) - 1];
}

double tUsek04::K7Sklad()
{
    // The group is known from the rooms already; taking it now keeps k7 from
    // depending on an earlier calculation of the compartment.
    const SoucetSkladu soucet = soucetSkladu(this);
    iSPS = SkupinaProvozuSkladu(soucet.Q, soucet.pn);
    const double h = ReadFloat(QStringLiteral("Hsc"));
    double k7;
    if (h < 3)
        k7 = 1.4;
    else if (h <= 12)
        k7 = 1.4 + (h - 3) * (2.6 - 1.4) / (12 - 3);
    else
        k7 = 3.0;
    const bool nebezpecne = ReadBool(QStringLiteral("P1")) || ReadBool(QStringLiteral("P2"))
                            || ReadBool(QStringLiteral("K1")) || ReadBool(QStringLiteral("K2"))
                            || ReadBool(QStringLiteral("K3"));
    if (iSPS == 6 && nebezpecne)
        k7 = 2.7;
    else if (iSPS == 7 && nebezpecne)
        k7 = 3.2;
    if (ReadBool(QStringLiteral("K7_snizit_dle_6_3")))
        k7 *= 0.75;
    return k7;
}

void tUsek04::P1P2Sklad()
{
    const SoucetSkladu soucet = soucetSkladu(this);
    CelyUsek.pn = soucet.pn;
    if (!soucet.nekdeQ)
        Error(Format(QStringLiteral("Nelze stanovit skupinu provozu skladů!\rV místnostech:\r%s nelze vypočíst Q!\r"
                                    "Musíte zadat odhořívání po povrchu alespoň v jedné místnosti!"),
                     {soucet.nazvy.join(QString())}));
    Q = soucet.Q;
    iSPS = SkupinaProvozuSkladu(Q, CelyUsek.pn);
    SPS = gNazvySPB[std::clamp(iSPS, 0, 10)];
    WriteResult(QStringLiteral("SPS"), SPS);
    if (iSPS < 1 || iSPS > 7)
        Error(QStringLiteral("Nejsou zadány žádné skladované látky!"));
    const auto &r = KoeficientySkladu(iSPS);
    P1v = r[0];
    P2v = r[1] * std::sqrt(std::max(Hsc, 0.0)) + r[2];
}

void tUsek04::StupenSklad()
{
    if (iSPB < 3) {
        SPBold = gTabulkaSPB ? gTabulkaSPB->SPBi(iSPB) : gNazvySPB[std::clamp(iSPB + 1, 0, 10)];
        iSPB = 3;
    } else {
        SPBold.clear();
    }
}

void tUsek04::VybaveniSklad()
{
    const double S = CelyUsek.S;
    const int B = ZakladniPlocha45();
    SetNutnoEPS(Skupina45 == 0 || Skupina45 == 1 || ((Skupina45 == 2 || Skupina45 == 3) && iSPS >= 2 && iSPS <= 7));
    if (Skupina45 <= 1)
        NutnoSHZ = S > 4 * B && Taue > 150;
    else
        NutnoSHZ = ((iSPS == 3 || iSPS == 4) && S > 4 * B) || ((iSPS == 5 || iSPS == 6) && S > 2 * B)
                   || (iSPS == 7 && S > B);
    bool velky = false;
    if (iSPS >= 4 && iSPS <= 7)
        velky = S > 2000;
    else if (iSPS >= 1 && iSPS <= 3)
        velky = S > 3000;
    if (velky && F0 < 0.015)
        NutnoSHZSOZ = true;
    NutnoSOZ = velky && F0 < 0.035 && Hsc >= 8;

    // By type and group, the limit height for c up to 0,5, up to 0,8 and above.
    struct Radek
    {
        int skupina45, odSPS, doSPS;
        double h[3];
    };
    static const Radek tabulka[] = {
        {0, 1, 4, {6, 4.5, 3}},  {0, 5, 5, {4.5, 4.5, 3}}, {1, 1, 4, {9, 6, 3}},   {1, 5, 5, {6, 4.5, 3}},
        {2, 1, 5, {12, 9, 6}},   {2, 6, 6, {6, 4.5, -1}},  {3, 1, 5, {0, 12, 9}},  {3, 6, 6, {12, 9, 6}},
        {3, 7, 7, {9, 6, 4.5}},
    };
    const int sloupec = CompareRounded(c, 0.5) != 1 ? 0 : (CompareRounded(c, 0.8) != 1 ? 1 : 2);
    SetHscMax(-1);
    for (const Radek &r : tabulka)
        if (r.skupina45 == Skupina45 && iSPS >= r.odSPS && iSPS <= r.doSPS) {
            SetHscMax(r.h[sloupec]);
            break;
        }
}

void tUsek04::ZpravySklad()
{
    const bool dC2x = ReadBool(QStringLiteral("dC2x"));
    const int druh = ReadInteger(QStringLiteral("DC2xx"));
    if (NutnoEPS() && !ReadBool(QStringLiteral("dC1x")))
        PridejVarovani(QStringLiteral("Dle normy ČSN 730845 bodu 6.6 musí být použita EPS!"));
    if (NutnoSHZ) {
        const bool sk1az4 = iSPS >= 1 && iSPS <= 4;
        if (dC2x) {
            if (druh == 1 && !sk1az4)
                ErrorEx(QStringLiteral("Dle normy ČSN 730845 bodu 6.7 nesmí být mimo sklady skupiny 1 až 4 použito \"DHZ\"!"));
            else if (druh == 2)
                ErrorEx(QStringLiteral("Dle normy ČSN 730845 bodu 6.7 nesmí být použita PHZ!"));
            else if (druh == 4 && !sk1az4)
                ErrorEx(QStringLiteral("Dle normy ČSN 730845 bodu 6.7 nesmí být mimo sklady skupiny 1 až 4 použito \"ostatní\"!"));
        } else {
            ErrorEx(QStringLiteral("Dle normy ČSN 730845 bodu 6.7 musí být použita SHZ!"));
        }
    }
    if (NutnoSHZSOZ && (!dC2x || (druh != 0 && druh != 3)))
        ErrorEx(QStringLiteral("Dle normy ČSN 730845 bodu 6.8 musí být použita SHZ!"));
    if (NutnoSOZ && !ReadBool(QStringLiteral("dC3x")))
        ErrorEx(QStringLiteral("Dle normy ČSN 730845 bodu 6.8 musí být použito ZOKT!"));
    // The verdict fails on the storage height: say so (a combination that
    // must not be used at all says that itself).
    if (HscMax() > 0 && HscMax() < Hsc)
        PridejVarovani(Format(QStringLiteral("Celková skladovací výška hsc = %n m je větší než mezní skladovací výška %n m!"),
                              {Hsc, HscMax()}));
}
