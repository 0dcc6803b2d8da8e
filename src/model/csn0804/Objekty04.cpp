#include "csn0804/Objekty04.h"

#include "CommaText.h"
#include "Common.h"
#include "Numbers.h"
#include "items/Obsahy.h"
#include "tables/TableTexts.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"
#include "tables/TabulkaSPB.h"

#include <algorithm>
#include <cmath>

namespace {

// F0 is kept within the columns of the τe table (F from 0.005 to 0.14), so
// that the look-up never leaves the table.
constexpr double kF0Min = 0.005;
constexpr double kF0Max = 0.14;
// Smoke venting counts as openings of at least this F0.
constexpr double kF0SOdvetranim = 0.02;
// γ = 2.92 · log10(4 / F0) inside F0's range; at its ends the standard gives
// these values, not the formula's 8.477 and 4.251.
constexpr double kGamaPriF0Min = 8.47;
constexpr double kGamaPriF0Max = 4.25;
// The τe table ends at τ = 600 min; a longer fire reads that row.
constexpr double kTauMax = 600;
// k6 by the construction system (input "MaterialU", 0 to 3).
constexpr double kK6[] = {1, 1.4, 1.7, 2.0};
// The largest k8 of each construction system (clause 8.4.3); 0 is no limit.
constexpr double kMezK8[] = {0, 1.65, 1.584, 1.667};
// k8 where k5 · k6 is 1: the standard's rounded value, not 1 / 2.4.
constexpr double kK8Zakladni = 0.416;
// The limit curve of p1 and p2: p1 = 50000 / p2^1.5 + 0.1. A p1 below 0.11
// is outside the curve's useful part and only warned of.
constexpr double kMezniKrivka = 50000;
constexpr double kP1Asymptota = 0.1;
constexpr double kP1Varovani = 0.11;
// A change of building of group II goes two degrees lower when p1 is at
// most this, one degree otherwise.
constexpr double kP1ZmenaStavby = 1.4;
// Floor openings of a compartment over several floors with a staircase room
// may take this percentage of the floor area before only the first floor
// counts.
constexpr double kMezOtvoruSchodiste = 20;

double gamaZF0(double f0)
{
    if (f0 <= kF0Min)
        return kGamaPriF0Min;
    if (f0 >= kF0Max)
        return kGamaPriF0Max;
    return 2.92 * std::log10(4 / f0);
}

double k8Z(double k5, double k6)
{
    return k5 * k6 == 1 ? kK8Zakladni : k5 * k6 / 2.4;
}

QString nulovaPlochaUseku()
{
    return QStringLiteral("koeficientů požárního úseku (plocha úseku je nulová)");
}

// The square root of a value a step needs, or the compartment's error when
// the value is negative.
double odmocnina(tUsek *u, double v, const QString &co)
{
    if (v < 0 || !std::isfinite(v))
        u->Error(Format(QStringLiteral("Neplatná operace s čísly při výpočtu %s (odmocnina z %n)"), {co, v}));
    return std::sqrt(v);
}

// τe of the table for a duration and a ventilation parameter.
double tauEZTabulky(tUsek *u, double tau, double f)
{
    PotrebujeTabulky(gTabulkaTauE, 804);
    const double v = gTabulkaTauE->TauE(tau, f);
    if (IsNoValue(v) || !std::isfinite(v))
        u->Error(Format(QStringLiteral("Ekvivalentní dobu požáru nelze z tabulky určit (Tau=%n, F=%n)"), {tau, f}));
    return v;
}

// The name of a fire-safety degree by its index.
QString nazevSPB(tUsek *u, int i)
{
    PotrebujeTabulky(gTabulkaSPB, 802);
    return gTabulkaSPB->SPBi(i);
}

} // namespace

// --- tMistnost04 -------------------------------------------------------------------

tMistnost04::tMistnost04(const QString &iName, IVypocet *AOwner) : tMistnost(iName, AOwner) {}

void tMistnost04::WorkEx(bool Save)
{
    tMistnost::WorkEx(Save);
    if (!Save)
        fMSZ = ReadBool(QStringLiteral("MSZ"));
}

void tMistnost04::Vypocet()
{
    tMistnost::Vypocet();
    Riziko.K1S = Kp1S() * Kp2();
    if (ZadanoObsahem()) {
        Riziko.K1N = 1;
        K_ = ReadFloat(QStringLiteral("K_"));
    } else {
        Riziko.K1N = Kp1N() * Kp2();
        K_ = 1;
    }
    Vp = ReadFloat(QStringLiteral("Vp"));
    Riziko.sumaK_S = K_ * Riziko.S;
    if (Norma == 45) {
        Riziko.sumaP1S = 0;
        Riziko.sumaP2S = 0;
    } else {
        const double p1 = ReadFloat(QStringLiteral("P1M"));
        const double p2 = ReadFloat(QStringLiteral("P2M"));
        OverRozsah(p1, 0, 0, QStringLiteral("Koeficient P1"));
        OverRozsah(p2, 0, 0, QStringLiteral("Koeficient P2"));
        Riziko.sumaP1S = p1 * Riziko.S;
        Riziko.sumaP2S = p2 * Riziko.S;
    }
    Riziko.p = Riziko.ps * Riziko.K1S + Riziko.pn * Riziko.K1N;
    Riziko.pvoda = Riziko.ps + Riziko.pn;
    if (fUsek->ReadBool(QStringLiteral("AproxSK")))
        Riziko.Sk = VypoctiSk(float(Riziko.S), float(Riziko.Hs));
    else
        Riziko.Sk = Obvod() * Riziko.Hs + 2 * Riziko.S - Riziko.So;
    // A room without perimeter or with negative opening heights gets no
    // opening factor; the compartment reports those inputs by name.
    if (Riziko.Sk != 0 && Riziko.Ho >= 0)
        Fo = Riziko.So * std::sqrt(Riziko.Ho) / Riziko.Sk;
    else
        Fo = 0;
}

QString tMistnost04::GetResult()
{
    if (!ErrorStr().isEmpty())
        return ErrorStr();
    QString s = Format(QStringLiteral("%s: p=%n, vp=%n, Fo=%n"), {Name, Riziko.p, Vp, Fo});
    if (fMSZ)
        s += QStringLiteral(" - místně soustředěné požární zatížení");
    return s;
}

void tMistnost04::NulujZastupce()
{
    tMistnost::NulujZastupce();
    SetMSZ(false);
}

tFontStyles tMistnost04::StylZastupce()
{
    return fMSZ ? tFontStyles(fsBold | fsItalic) : tMistnost::StylZastupce();
}

bool tMistnost04::JeZastupce()
{
    return tMistnost::JeZastupce() || fMSZ;
}

bool tMistnost04::JeKandidat()
{
    return fUsek && JeVyssi() && fUsek->Riziko.p > 0 && Riziko.p > 2 * fUsek->Riziko.p;
}

bool tMistnost04::JeVyssi()
{
    return Riziko.S > 50 && Riziko.p > 50;
}

void tMistnost04::PrintHeadTabObsahu(tTisk *Prn)
{
    Prn->AddLine(QStringLiteral("^1Tabulka obsahu místností:"));
    Prn->OpenHead({MakeTab(16, tbaLeft), MakeTab(18, tbaLeft), MakeTab(8, tbaCenter), MakeTab(6, tbaCenter),
                   MakeTab(6, tbaCenter), MakeTab(8, tbaCenter), MakeTab(6, tbaCenter), MakeTab(6, tbaCenter),
                   MakeTab(6, tbaCenter)},
                  -1);
    Prn->AddHeadLine(QStringLiteral("Název\tPopis\tHmotn.\tKoefic.\tPlocha\tSoučin.m\tkp1\tkp2\tTyp\t"));
    Prn->AddHeadLine(QStringLiteral("místnosti\tobsahu\tM[kg]\tK [-]\tS [m2]\t[^4kg/min/m2^2]\t[-]\t[-]\tlátky\t"));
    Prn->CloseHead();
}

void tMistnost04::PrintTabObsahu(tTisk *Prn)
{
    const QString pnAn = Data->ReadCommaString(Section(), QStringLiteral("PnAn"));
    if (pnAn.isEmpty())
        return;
    static const QString latky[] = {QStringLiteral("pevná"), QStringLiteral("kapalná"), QStringLiteral("plynná")};
    // A cell wider than its column continues on the next line.
    const auto zalom = [Prn](const QString &text, int tab) {
        return Prn->TextWidth(text) > Prn->TabWidth(tab) ? text + QStringLiteral("\r\n\t") : text;
    };
    bool prvni = true;
    for (const QString &polozka : ParseCommaText(pnAn)) {
        const Obsahy::tObsah o(polozka);
        const QString bunka1 = prvni ? zalom(Name, 0) + u'\t' : QStringLiteral("\t");
        prvni = false;
        const double hmotnost = o.Hmotnost();
        const QString plocha = o.zTyp == 1 ? Format(QStringLiteral("%n"), {o.zPlocha}) : QString();
        const QString m = o.zTyp == 1 ? Format(QStringLiteral("%n"), {o.zM}) : QString();
        const QString latka = o.zHorLatky >= 0 && o.zHorLatky <= 2 ? latky[o.zHorLatky] : QString();
        Prn->AddLine(Format(QStringLiteral("^3%s%s\t%n\t%n\t%s\t%s\t%n\t%n\t%s"),
                            {bunka1, zalom(o.zNazev, 1), hmotnost, o.zK, plocha, m, o.zKp1, o.zKp2, latka}));
    }
    Prn->NewLine();
}

double tMistnost04::Obvod()
{
    return ReadFloat(QStringLiteral("Obvod"));
}

double tMistnost04::Kp2()
{
    return ReadFloat(QStringLiteral("KP2M"));
}

double tMistnost04::_Kp_1()
{
    return ReadFloat(QStringLiteral("KP1M"));
}

double tMistnost04::Kp1S()
{
    if (ReadBool(QStringLiteral("Kp1Default")))
        return TypLatky() != 0 ? 1 : 0.85;
    return _Kp_1();
}

double tMistnost04::Kp1N()
{
    if (ReadBool(QStringLiteral("Kp1Default")))
        return TypLatky() != 0 ? 1 : 0.9;
    return _Kp_1();
}

quint8 tMistnost04::TypLatky()
{
    if (ReadBool(QStringLiteral("Pevne")))
        return 0;
    return ReadBool(QStringLiteral("Kapalne")) ? 1 : 2;
}

void tMistnost04::SetMSZ(bool value)
{
    fMSZ = value;
    WriteBool(QStringLiteral("MSZ"), value);
}

// --- tUsek04 ------------------------------------------------------------------------

tUsek04::tUsek04(const QString &iName, IVypocet *AOwner) : tUsek(iName, AOwner) {}

void tUsek04::VymazVysledky()
{
    tUsek::VymazVysledky();
    P1 = 0;
    P2 = 0;
}

bool tUsek04::OkVypocet()
{
    if (!tUsek::OkVypocet())
        return false;
    if (Garaze && MaxPocetStani < PocetStani)
        return false;
    if (Norma45 && HscMax() != 0 && HscMax() < Hsc)
        return false;
    return true;
}

double tUsek04::Zatizeni34()
{
    return P_;
}

QString tUsek04::SPBExt()
{
    if (Norma == 45 && !SPBold.isEmpty())
        return Format(QStringLiteral(" (%s)"), {SPBold});
    return tUsek::SPBExt();
}

void tUsek04::AplusB(rRiziko &R, const rRiziko &b)
{
    tUsek::AplusB(R, b);
    R.Sk += b.Sk;
    R.sumaPnSk1 += b.pn * b.S * b.K1N;
    R.sumaPsSk1 += b.ps * b.S * b.K1S;
    R.SumaPsS += b.ps * b.S;
    R.sumaK_S += b.sumaK_S;
    R.sumaP1S += b.sumaP1S;
    R.sumaP2S += b.sumaP2S;
}

void tUsek04::VypoctiR(rRiziko &R)
{
    tUsek::VypoctiR(R);
    if (R.S != 0) {
        R.p = (R.sumaPsSk1 + R.sumaPnSk1) / R.S;
        R.pvoda = (R.SumaPsS + R.SumaPnS) / R.S;
    } else {
        R.p = 0;
        R.pvoda = 0;
    }
}

bool tUsek04::JeEPS()
{
    return ReadBool(QStringLiteral("CzTab"))
           && (ReadBool(QStringLiteral("dC1x")) || ReadBool(QStringLiteral("dC3x")));
}

bool tUsek04::zadanoSHZ()
{
    return ReadBool(QStringLiteral("czTab")) && ReadBool(QStringLiteral("cbSamHasZar"));
}

double tUsek04::PlatneTaue() const
{
    return std::max(Taue, Tauem);
}

double tUsek04::PlatneTau() const
{
    return std::max(Tau, Taum);
}

bool tUsek04::Podle41(int Index)
{
    return Norma == 45 && ReadInteger(QStringLiteral("Skupina45")) == Index;
}

double tUsek04::VypoctiC()
{
    ErrorC.clear();
    dC1 = dC2 = dC3 = 0;
    bool snizeni = true;
    const auto nelze = [this, &snizeni](QChar bod) {
        if (!ErrorC.isEmpty())
            ErrorC += u' ';
        ErrorC += Format(QStringLiteral("Snížení nelze použít! Viz. ČSN 730810 čl. 11.6 %s)"), {QString(bod)});
        snizeni = false;
    };
    const bool dC1x = ReadBool(QStringLiteral("dC1x"));
    const bool dC2x = ReadBool(QStringLiteral("dC2x"));
    const bool dC3x = ReadBool(QStringLiteral("dC3x"));
    const int druh = ReadInteger(QStringLiteral("DC2xx"));
    const int c2t = ReadInteger(QStringLiteral("C2t"));
    const int skupinaPV = ReadInteger(QStringLiteral("SkupinaPV"));
    if (dC2x) {
        if (Norma == 45) {
            if (druh == 1) {
                if (iSPS > 4 || c2t > 0)
                    nelze(u'a');
            } else if (druh == 2) {
                if (c2t == 0) {
                    if (iSPS > 4)
                        nelze(u'a');
                } else if (c2t == 1) {
                    if (iSPS < 4) {
                        const double mez = ReadInteger(QStringLiteral("Skupina45")) > 1 ? 6 : 3;
                        if (!(ReadFloat(QStringLiteral("Hsc")) <= mez))
                            nelze(u'b');
                    } else {
                        nelze(u'b');
                    }
                }
            }
        } else {
            if (druh == 1) {
                if (skupinaPV > 4)
                    nelze(u'a');
            } else if (druh == 2) {
                if (c2t == 0) {
                    if (skupinaPV > 4)
                        nelze(u'a');
                } else if (c2t == 1) {
                    if (skupinaPV > 2 || ReadInteger(QStringLiteral("NadPodlU")) > 1)
                        nelze(u'b');
                }
            }
        }
    }
    if (dC1x && c2t == 0)
        dC1 = 0.2;
    if (dC2x) {
        switch (druh) {
        case 0:
            dC2 = 0.3;
            break;
        case 1:
            if (snizeni)
                dC2 = 0.2;
            break;
        case 2:
            if (snizeni)
                dC2 = c2t == 0 ? 0.18 : (c2t == 1 ? 0.15 : 0);
            break;
        case 3:
            dC2 = 0.45;
            break;
        case 4:
            dC2 = skupinaPV > 3 ? 0.2 : 0.3;
            break;
        default:
            break;
        }
        if (dC1x && c2t == 1)
            dC2 += 0.05;
    }
    if (dC3x) {
        dC3 = 0.15;
        if (dC1x && !dC2x && c2t == 1)
            dC3 += 0.05;
    }
    return 1 - (dC1 + dC2 + dC3);
}

double tUsek04::TeplotaPlynu(double aF0, double T)
{
    double A, B;
    if (aF0 > 0.04) {
        const double y = aF0 - 0.04;
        A = 387 - 1050 * aF0;
        B = 1950 * std::pow(y, 1.25) + 8 + 6430000 * std::pow(y, 4.05) + 2.124e14 * std::pow(y, 11.659);
    } else {
        const double x = 0.04 - aF0;
        A = 345 - 7070 * std::pow(x, 1.34) - 1.705e10 * std::pow(x, 5.68) + 2.333e12 * std::pow(x, 7.76);
        B = 150 * aF0 + 2;
    }
    return A * std::log10(B * T + 1) + 20;
}

int tUsek04::IndexSPB(double X, int N)
{
    static const double doDvou[] = {25, 50, 80, 120};
    static const double vice[] = {15, 30, 45, 60, 90, 120};
    int i = 0;
    if (N <= 2) {
        for (double mez : doDvou)
            i += mez <= X ? 1 : 0;
    } else {
        for (double mez : vice)
            i += mez <= X ? 1 : 0;
    }
    return i;
}

// Every value a branch of the calculation may skip starts from zero, so that
// no result of an earlier calculation of the same compartment shows through.
void tUsek04::VynulujKroky()
{
    Te = 0;
    F0m = F1m = F2m = 0;
    Gamam = 0;
    Taum = Tauem = 0;
    Pm = 0;
    vvm = vpm = 0;
    Gama = Tau = Taue = Smax = Hsc = P_ = K_ = 0;
    K3 = K4 = K5 = K6 = K7 = K8 = 0;
    P1 = P2 = 0;
    Vv = Vm = Vp = 0;
    F1 = F2 = 0;
    P1v = P2v = P1x = P2x = 0;
    Q = 0;
    VnejsiVodaSZ = 0;
    PocetHPSZ = 0;
    VnitrniVodaSZ = false;
    NemusiSmax = false;
    MistniZatizeni = false;
    iSPS = 0;
    iSPBm = 0;
    SPS.clear();
    SPBm.clear();
    NePHM = NutnoSHZ = NutnoSHZSOZ = NutnoSOZ = false;
    Norma45 = TauE45 = Garaze = OddeleniGarazi = VolneStojici = false;
    SkupinaGarazi = Skupina45 = TypGarazi = PocetStani = 0;
    MaxPocetStani = MaxPocetStani0 = MaxPocetStaniOdd = 0;
    ErrorC.clear();
    dC1 = dC2 = dC3 = 0;
    X = Y = Z = 0;
    xStani = 0;
    FNutnoOsvetleni = false;
    FHscMax = 0;
    FTG = 0;
    FTGM = 0;
    fPHZ = fSHZneboDHZ = fEPSneboOdv = fGarazNutnoEPS = false;
    fP1Mzastupce = kBezZastupce;
    fMistniMistnost = nullptr;

    c = 0;
    F0 = 0;
    PxS = 0;
    iSPB = 0;
    StupenPozBezpecnosti = 0;
    SPB.clear();
    SPBold.clear();
    iSPBold = -1;
    EPSinfo.clear();
    PocetHP = 0;
    PocetHJx = 0;
    PocetHJ = 0;
    VnitrniVoda = false;
    VnitrniVodaKov = false;
    VnejsiVoda = 0;
    VysvetliProcNeniVoda.clear();
    Nuluj(CelyUsek);
    SetNutnoEPS(false);
    SetNutnoZDP(false);
}

void tUsek04::Vypocet()
{
    // A run stopped already leaves the results of the last one.
    TestStop();
    VymazVysledky();
    MistniZatizeni = false;
    VynulujKroky();
    SetErrorStr(QString());
    ErrorStrEx.clear();
    CalculateStoringError(this, [this] {
        PrevezmiZBudovy();
        UrciDruhUseku();
        if (TauE45) {
            Sklad45Zjednodusene();
            // The limit storage height of the simplified method is chosen by
            // c too; it must not be left from an earlier calculation.
            UrciC();
            // The extinguishers by the area and p1 of the warehouse group, as
            // the full method counts them; its water step needs the rooms'
            // fire load, which this method does not have.
            P1 = c * P1v;
            if (P1 > 0)
                PocetHP = 0.2 * odmocnina(this, CelyUsek.S * P1, QStringLiteral("počtu hasicích přístrojů"));
        } else {
            const int n = PocetPodlazi();
            OverPocet(n, QStringLiteral("Počet podlaží"));
            SectiMistnosti();
            ParametrOdvetrani();
            KoeficientyK();
            if (Garaze)
                GarazePriprava();
            PozarniZatizeni();
            UrciC();
            DobaPozaru();
            NemusiSmax = UrciNemusiSmax();
            MezniRozmery();
            SetTG(TeplotaPlynu(F0, Tau));
            StupenBezpecnosti(n);
            if (MistniZatizeni)
                StupenMistnihoZatizeni(n);
            VodaUseku();
            if (Garaze)
                GarazeZaver();
        }
        NutnaZarizeni();
        HasiciPristroje();
        DobaZakoureni();
        if (Norma45)
            ZpravySklad();
        else
            Kontroly04();
        // The verdict fails on the number of places alone: the result says
        // so rather than leaving the reader to compare.
        if (Garaze && MaxPocetStani < PocetStani)
            PridejVarovani(Format(QStringLiteral("Požadovaný počet stání %d je větší než maximální počet stání %d!"),
                                  {PocetStani, MaxPocetStani}));
        ZapisVysledky();
    });
}

// Which calculation the compartment's code and inputs ask for, and the fire
// equipment the garage steps look at.
void tUsek04::UrciDruhUseku()
{
    Garaze = ReadBool(QStringLiteral("Garaze")) && Norma == 4;
    Norma45 = Norma == 45;
    WriteResult(QStringLiteral("Norma45"), Norma45);
    WriteResult(QStringLiteral("Norma04"), !Norma45);
    WriteResult(QStringLiteral("Norma02"), false);
    TauE45 = ReadBool(QStringLiteral("TauE45")) && Norma45;
    Skupina45 = ReadInteger(QStringLiteral("Skupina45"));
    Hsc = ReadFloat(QStringLiteral("Hsc"));

    const bool dC2x = ReadBool(QStringLiteral("dC2x"));
    const int druhHZ = ReadInteger(QStringLiteral("DC2xx"));
    fPHZ = dC2x && druhHZ == 2;
    fSHZneboDHZ = dC2x && (druhHZ == 0 || druhHZ == 1);
    fEPSneboOdv = ReadBool(QStringLiteral("dC1x")) || ReadBool(QStringLiteral("dC3x"));

    // The simplified warehouse method takes no rooms.
    KontrolaMistnosti = !TauE45;
    Pm = Taum = Tauem = 0;
    fP1Mzastupce = kBezZastupce;
}

// c: from the fire equipment of the coefficient dialog, or as entered.
void tUsek04::UrciC()
{
    if (ReadBool(QStringLiteral("CzTab"))) {
        c = VypoctiC();
    } else {
        c = ReadFloat(QStringLiteral("C"));
        if (c == 0)
            c = ReadFloat(QStringLiteral("Cu"));
    }
}

// The rooms computed and summed, the compartment's area, and the
// representatives among the rooms; vp is the smallest of the rooms'.
void tUsek04::SectiMistnosti()
{
    tUsek::Vypocet();
    NajdiKandidaty();
    Vp = 0;
    for (int i = 0; i < PocMistnosti(); ++i) {
        const auto *m = qobject_cast<tMistnost04 *>(rMistnostI(i));
        if (m && m->Vp > 0 && (Vp == 0 || m->Vp < Vp))
            Vp = m->Vp;
    }
    VypoctiPlochuUseku(kMezOtvoruSchodiste);
    VypoctiKandidaty();
}

// Sk, the ventilation parameter F0 and the burning rate factor γ.
void tUsek04::ParametrOdvetrani()
{
    if (ReadBool(QStringLiteral("AproxSK")))
        CelyUsek.Sk = VypoctiSk(float(CelyUsek.S), float(CelyUsek.Hs));
    else
        KontrolaObvodu();
    OverRozsah(CelyUsek.Sk, 0, 0, QStringLiteral("Sk - plocha konstrukcí"));

    F0 = std::clamp(CelyUsek.sumaSoHo2 / CelyUsek.Sk, kF0Min, kF0Max);
    // Smoke venting counts as openings of at least F0 = 0.02, unless a fixed
    // or drencher system ("DC2xx" 0 or 1) is entered as well.
    const bool odvetrani = ReadBool(QStringLiteral("dC3x"));
    const bool hasiciZarizeni = ReadBool(QStringLiteral("dC2x")) && ReadInteger(QStringLiteral("DC2xx")) <= 1;
    if (odvetrani && !hasiciZarizeni && F0 < kF0SOdvetranim)
        F0 = kF0SOdvetranim;
    Gama = gamaZF0(F0);
}

// k3 to k8: the construction area per floor area, k4 as entered, the floors
// (k5), the construction system (k6), k7 as entered or from the warehouse
// and k8 with its limit.
void tUsek04::KoeficientyK()
{
    const double S = CelyUsek.S;
    K3 = Podil(CelyUsek.Sk, S, nulovaPlochaUseku());
    K4 = ReadFloat(QStringLiteral("K4"));
    if (ReadInteger(QStringLiteral("PolohaUseku")) > 0)
        K5 = odmocnina(this, ReadInteger(QStringLiteral("UzPodlU")), QStringLiteral("k5"));
    else
        K5 = odmocnina(this, ReadInteger(QStringLiteral("NadPodlU")), QStringLiteral("k5"));
    // An unknown construction system leaves k6 at zero and k8 unlimited.
    const int material = ReadInteger(QStringLiteral("MaterialU"));
    const bool znamyMaterial = material >= 0 && material < int(std::size(kK6));
    if (znamyMaterial)
        K6 = kK6[material];
    K7 = Norma45 ? K7Sklad() : ReadFloat(QStringLiteral("K7"));
    K8 = k8Z(K5, K6);
    const double mezK8 = znamyMaterial ? kMezK8[material] : 0;
    if (mezK8 > 0 && K8 > mezK8)
        Error(Format(QStringLiteral("Koeficient k8 přesahuje dovolenou mez (%n>%n). Viz. čl. 8.4.3"),
                     {K8, mezK8}));
}

// The fire load: K_, P_ and pn over the compartment's area, or the load of
// its single representative room; vv, and p1 and p2 as the sums give them
// (the warehouse has its own).
void tUsek04::PozarniZatizeni()
{
    const double S = CelyUsek.S;
    K_ = Podil(CelyUsek.sumaK_S, S, nulovaPlochaUseku());
    P_ = Podil(CelyUsek.sumaPsSk1 + CelyUsek.sumaPnSk1, S, nulovaPlochaUseku());
    CelyUsek.pn = Podil(CelyUsek.sumaPnSk1, S, nulovaPlochaUseku());

    if (PocetZastupcu == 1) {
        auto *R = qobject_cast<tMistnost04 *>(rMistnostI(ZaCelyUsek));
        if (R && R->MSZ()) {
            MistniZatizeniKrok(R);
        } else if (R && R->JeZastupce()) {
            CelyUsek.p = R->Riziko.p;
            P_ = R->Riziko.p;
            fP1Mzastupce = R->ReadFloat(QStringLiteral("P1M"));
        }
    }

    if (Norma == 344)
        UrciSkupinu34();

    Vv = Gama * F0 * K3;

    if (Norma45) {
        P1P2Sklad();
    } else {
        P1v = CelyUsek.sumaP1S / S;
        P2v = CelyUsek.sumaP2S / S;
    }
}

// The ventilation parameters F1 and F2, the fire duration τ and the
// equivalent duration τe.
void tUsek04::DobaPozaru()
{
    F1 = K4 * F0 * K_;
    const double v = Vp == 0 ? Vv : std::min(Vp, Vv);
    const QString rychlost = QStringLiteral("doby požáru (rychlost odhořívání vv je nulová)");
    F2 = Podil(v * F1, Vv, rychlost);
    Tau = std::min(Podil(c * P_, Vv, rychlost), kTauMax);
    Taue = tauEZTabulky(this, Tau, F2);
}

// The probabilities p1 and p2 against the limit curve
// p1 = 50000 / p2^1.5 + 0.1, and the largest area Smax the curve allows.
// Outside the curve is a warning when Smax need not be kept, and an error
// for a p1 the curve does not reach.
void tUsek04::MezniRozmery()
{
    const double S = CelyUsek.S;
    P1 = c * P1v;
    if (P1 < kP1Varovani)
        ErrorEx(Format(QStringLiteral("Hodnota P1 přesahuje povolený rozsah (%n<%n)."), {P1, kP1Varovani}));
    P2 = P2v * S * K5 * K6 * K7;
    // P1x needs a positive P2: a zero would divide by zero.
    if (!(P2 > 0))
        Error(Format(QStringLiteral("Hodnota P2 je mimo povolený rozsah (%n<=%n)."), {P2, 0.0}));
    P1x = kMezniKrivka / std::pow(P2, 1.5) + kP1Asymptota;
    if (P1 > P1x && !NemusiSmax)
        ErrorEx(Format(QStringLiteral("Hodnota P1 přesahuje povolený rozsah (%n>%n)."), {P1, P1x}));
    if (P1 <= kP1Asymptota)
        Error(Format(QStringLiteral("Hodnota P1 je mimo povolený rozsah (%n<=%n)."), {P1, kP1Asymptota}));
    P2x = std::pow(kMezniKrivka / (P1 - kP1Asymptota), 2.0 / 3.0);
    if (P2 > P2x && !NemusiSmax)
        ErrorEx(Format(QStringLiteral("Hodnota P2 přesahuje povolený rozsah (%n>%n)."), {P2, P2x}));
    Smax = P2x / (P2v * K5 * K6 * K7);
}

// The fire-safety degree from τe · k8 and the usable floors n. A change of
// building of group II (ČSN 73 0834) may go one degree lower, or two when
// p1 is at most 1.4.
void tUsek04::StupenBezpecnosti(int n)
{
    iSPB = IndexSPB(Taue * K8, n);
    if (Norma45)
        StupenSklad();
    StupenPozBezpecnosti = iSPB + 1;
    SPB = nazevSPB(this, iSPB);

    if (Norma == 344 && Skupina34() == 2) {
        iSPBold = iSPB;
        SPBold = SPB;
        if (iSPB == 3) {
            iSPB = 2;
        } else if (iSPB > 3) {
            const double m = std::min(fP1Mzastupce, P1);
            iSPB -= RoundByFormat(m) > RoundByFormat(kP1ZmenaStavby) ? 1 : 2;
        }
        SPB = gNazvySPB[std::clamp(iSPB + 1, 0, 10)];
        StupenPozBezpecnosti = iSPB + 1;
    }
}

// Duration, temperature and fire-safety degree of the local concentrated
// load, beside those of the whole compartment.
void tUsek04::StupenMistnihoZatizeni(int n)
{
    Taum = std::min(Podil(c * Pm, Vm, QStringLiteral("doby požáru místního zatížení (rychlost vm je nulová)")),
                    kTauMax);
    Tauem = tauEZTabulky(this, Taum, F2m);
    SetTGM(TeplotaPlynu(F0, Taum));
    iSPBm = IndexSPB(Tauem * K8, n);
    SPBm = nazevSPB(this, iSPBm);
}

// Fire water and extinguishers for the compartment, and for the room of a
// local load on its own.
void tUsek04::VodaUseku()
{
    VodaKrok(P1, CelyUsek.S, CelyUsek.pvoda, VnitrniVoda, VnejsiVoda, PocetHP);
    VnitrniVodaKov = (ReadBool(QStringLiteral("CzTab")) && ReadInteger(QStringLiteral("C2t")) == 2)
                     || GetHu() > 45 || (P_ > 0 && std::sqrt(P_) > 7.5);
    if (MistniZatizeni && fMistniMistnost)
        VodaKrok(fMistniMistnost->ReadFloat(QStringLiteral("P1M")), fMistniMistnost->Riziko.S,
                 fMistniMistnost->Riziko.pvoda, VnitrniVodaSZ, VnejsiVodaSZ, PocetHPSZ);
}

// The fire equipment a warehouse requires; other compartments require none
// here (the checks after ČSN 73 0804 warn of what they lack).
void tUsek04::NutnaZarizeni()
{
    NutnoSHZSOZ = false;
    if (Norma45) {
        VybaveniSklad();
    } else {
        NutnoSOZ = false;
        SetNutnoEPS(false);
        NutnoSHZ = false;
    }
}

// Hose reels (six per started extinguisher unit) and portable extinguishers.
void tUsek04::HasiciPristroje()
{
    PocetHJx = 6 * Nahoru(PocetHP);
    WriteResult(QStringLiteral("PocetHJx"), PocetHJx);
    PocetHJ = Nahoru(PocetHJx);
    VypocetPHP();
}

// The smoke-filling time te: one minute more with an extinguishing system,
// 40 % less where the input asks for it.
void tUsek04::DobaZakoureni()
{
    Te = P1v != 0 ? 1.25 * odmocnina(this, CelyUsek.Hs / P1v, QStringLiteral("te")) : 0;
    if (ReadBool(QStringLiteral("dC2x")))
        Te += 1;
    if (ReadBool(QStringLiteral("SnizitTeO40")))
        Te *= 0.6;
    WriteFloat(QStringLiteral("*Te*"), Te);
}

// The values reports and templates read besides the results.
void tUsek04::ZapisVysledky()
{
    // The c the calculation used: the field keeps what was typed or last
    // chosen in the dialog, which need not be it.
    WriteFloat(QStringLiteral("*C*"), c);
    WriteFloat(QStringLiteral("*DC1*"), dC1);
    WriteFloat(QStringLiteral("*DC2*"), dC2);
    WriteFloat(QStringLiteral("*DC3*"), dC3);
    WriteFloat(QStringLiteral("*P1*"), P1);
    WriteFloat(QStringLiteral("*P2*"), P2);
    WriteFloat(QStringLiteral("*Tau*"), Tau);
    WriteFloat(QStringLiteral("*Taue*"), Taue);
    WriteFloat(QStringLiteral("*Taum*"), Taum);
    WriteFloat(QStringLiteral("*Tauem*"), Tauem);
    WriteBool(QStringLiteral("*MistniZatizeni*"), MistniZatizeni);
    WriteResult(QStringLiteral("pn"), CelyUsek.pn);
    WriteResult(QStringLiteral("NemusiSmax"), NemusiSmax);
    WriteVypocet();
}

void tUsek04::KontrolaObvodu()
{
    QStringList bezObvodu;
    for (int i = 0; i < PocMistnosti(); ++i) {
        tMistnost *m = rMistnostI(i);
        if (m->ReadFloat(QStringLiteral("Obvod")) == 0)
            bezObvodu << Format(QStringLiteral("\"%s\""), {m->Name});
    }
    if (bezObvodu.isEmpty())
        return;
    if (bezObvodu.size() == 1)
        Error(Format(QStringLiteral("Chybí zadání obvodu v místnosti %s!"), {bezObvodu.first()}));
    const QString posledni = bezObvodu.takeLast();
    Error(Format(QStringLiteral("Chybí zadání obvodu v místnostech %s!"),
                 {bezObvodu.join(QStringLiteral(", ")) + QStringLiteral(" a ") + posledni}));
}

void tUsek04::MistniZatizeniKrok(tMistnost04 *R)
{
    MistniZatizeni = true;
    fMistniMistnost = R;
    Pm = R->Riziko.p;
    if (!ReadBool(QStringLiteral("AproxSK")))
        KontrolaObvodu();
    R->OverRozsah(R->Riziko.Sk, 0, 0, QStringLiteral("Sk - plocha konstrukcí"));
    R->Riziko.sumaSoHo2 = R->Riziko.So * odmocnina(this, R->Riziko.Ho, QStringLiteral("F0m"));
    F0m = R->Riziko.sumaSoHo2 / R->Riziko.Sk;
    if (F0m == 0)
        F0m = 0.001;
    // Unlike the compartment's F0, F0m is not clamped, and exactly at the
    // ends of the range γ comes from the formula.
    if (F0m < kF0Min)
        Gamam = kGamaPriF0Min;
    else if (F0m > kF0Max)
        Gamam = kGamaPriF0Max;
    else
        Gamam = 2.92 * std::log10(4 / F0m);
    const double k3 = Podil(R->Riziko.Sk, R->Riziko.S, QStringLiteral("rychlosti odhořívání vv místnosti"));
    R->Vv = k3 * Gamam * F0m;
    Vm = R->Vp == 0 ? R->Vv : std::min(R->Vp, R->Vv);
    F1m = K4 * F0m * R->K_;
    F2m = Podil(F1m * Vm, R->Vv, QStringLiteral("parametru odvětrání F2m (rychlost odhořívání vv místnosti je nulová)"));
    vvm = R->Vv;
    vpm = R->Vp;
}

bool tUsek04::UrciNemusiSmax()
{
    const int G = ReadInteger(QStringLiteral("SkupinaPV")) + 1;
    const bool eps = ReadBool(QStringLiteral("dC1x")) || ReadBool(QStringLiteral("dC3x"));
    switch (ReadInteger(QStringLiteral("MaterialU"))) {
    case 0: {
        if (!(K7 <= 3 && !Garaze && (Taue < 7.5 || (G >= 3 && eps))))
            return false;
        const int poc = PocPodl();
        const int nad = NadPodl();
        if (poc == 1 && nad == 1
            && ((G == 5 && c <= 0.55) || ((G == 3 || G == 4) && c <= 0.7) || ((G == 1 || G == 2) && c <= 1)))
            return true;
        return nad > 1 && (((G == 2 || G == 3) && c <= 0.7) || (G == 1 && c <= 1));
    }
    case 1:
        return K7 <= 3 && !Garaze && (Taue < 7.5 || ((G == 3 || G == 4) && eps)) && PocPodl() == 1
               && NadPodl() == 1
               && ((G == 2 && c <= 0.85) || (G == 3 && c <= 0.7) || (G == 4 && c <= 0.55) || (G == 1 && c <= 1));
    default:
        return false;
    }
}

void tUsek04::VodaKrok(double aP1, double aS, double aP, bool &aVnitrni, int &aVnejsi, double &aPocetHP)
{
    aPocetHP = 0.2 * odmocnina(this, aS * aP1, QStringLiteral("počtu hasicích přístrojů"));
    const double p = std::min(aP, 150.0);
    PxS = p * aS;
    aVnitrni = PxS > 9000;
    aVnejsi = GetVV(ReadBool(QStringLiteral("Nevyrobni")), ReadBool(QStringLiteral("Vyrobni")),
                    ReadBool(QStringLiteral("Technologie")), ReadBool(QStringLiteral("RodDum")),
                    ReadBool(QStringLiteral("CerpStanice")), aS, p);
}

void tUsek04::Kontroly04()
{
    const int G = ReadInteger(QStringLiteral("SkupinaPV")) + 1;
    const double S = CelyUsek.S;
    const double pn = CelyUsek.pn;
    const int poloha = ReadInteger(QStringLiteral("PolohaUseku"));
    const int nadPodlU = ReadInteger(QStringLiteral("NadPodlU"));
    const bool czTab = ReadBool(QStringLiteral("CzTab"));
    double d = 0;
    for (int i = 0; i < PocMistnosti(); ++i) {
        tMistnost *m = rMistnostI(i);
        const double osob = m->ReadFloat(QStringLiteral("PocetOsob"));
        if (osob != 0)
            d = std::max(d, m->ReadFloat(QStringLiteral("PlochaM")) / osob);
    }

    const bool nutnoSHZ2 =
        ((S > 0.5 * Smax && P_ >= 75 && (G == 3 || G == 4))
         || (S > 0.3 * Smax && P_ >= 50 && G >= 5 && G <= 7 && !ReadBool(QStringLiteral("VznikVybuchu"))))
        && ((poloha > 0 && G >= 3) || (nadPodlU == 1 && G >= 5) || (nadPodlU > 1 && G >= 4));
    if (nutnoSHZ2 && !ReadBool(QStringLiteral("dC2x")) && czTab)
        PridejVarovani(QStringLiteral("PU musí být vybaven SHZ dle čl. 7.2.7 ČSN 730804! Zadejte SHZ v koeficinetu c!"));
    const bool nutnoODV = S > 0.5 * Smax && F0 < 0.03
                          && ((d < 5 && (G == 3 || G == 4)) || (d < 10 && (G == 5 || G == 6)) || (d < 20 && G == 7));
    if (nutnoODV && !ReadBool(QStringLiteral("dC3x")) && czTab)
        PridejVarovani(QStringLiteral("PU musí být vybaven odvětráváním dle čl. 7.2.8 ČSN 730804! Zadejte odvětrávání v koeficinetu c!"));
    WriteResult(QStringLiteral("NutnoSHZ2"), nutnoSHZ2);
    WriteResult(QStringLiteral("NutnoODV"), nutnoODV);

    const double osoby = PocetOsobUseku();
    const double hpu = ReadFloat(QStringLiteral("Hpu"));
    EPSinfo.clear();
    if (S > 0.5 * Smax && G >= 5 && pn > 50)
        EPSinfo = QStringLiteral("a");
    else if (nutnoSHZ2)
        EPSinfo = QStringLiteral("b");
    else if (osoby > 50 && hpu > 30 && S > 0.3 * Smax && pn > 15)
        EPSinfo = QStringLiteral("c");
    else if (osoby > 50 && S > 0.3 * Smax && poloha == 3 && F0 < 0.035)
        EPSinfo = QStringLiteral("d");
    else if (S > 0.3 * Smax && pn > 100 && G >= 5)
        EPSinfo = QStringLiteral("e");
    SetNutnoEPS(!EPSinfo.isEmpty() || fGarazNutnoEPS);
    if (Norma == 344 && Skupina34() == 1) {
        SetNutnoEPS(false);
        EPSinfo.clear();
    }
    WriteResult(QStringLiteral("NutnoEPSstr"),
                NutnoEPS() ? QStringLiteral("vyžadováno") : QStringLiteral("nevyžadováno"));
    WriteResult(QStringLiteral("EPSinfo"), EPSinfo);

    const int mezPodlazi = Norma == 344 && Skupina34() > 2 ? 9 : 5;
    SetNutnoZDP(NutnoEPS() && ReadInteger(QStringLiteral("C2t")) == 2
                && (hpu > 45 || (ReadBool(QStringLiteral("ZdravotnickaZarizeni")) && nadPodlU >= mezPodlazi)
                    || ReadBool(QStringLiteral("ShromazdovaciProstor")) || Smax > 10000));
    // A garage's own requirement has its warning from the garage steps; the
    // error names a rule of ČSN 73 0875 by its letter.
    if (NutnoEPS() && !EPSinfo.isEmpty() && !JeEPS())
        ErrorEPS();
}
