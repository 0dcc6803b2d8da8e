/*
 * Finds the distance at which the heat radiated by a burning wall or roof falls to a given limit,
 * and keeps and prints such distances for each variant of a fire compartment. The variant holds
 * the choice of what the distance is for, and its items read that choice to pick dimensions,
 * checks and the wording of the result. The flux comes from a temperature curve or from an entered
 * value, is averaged over the areas, and is compared with a view factor that shrinks with
 * distance. The load itself comes from GetPvyp, which a derived class must supply. Results stay in
 * members until ZapisVysledky writes them to the data.
 */
#include "usek/Odstup.h"

#include "CalcRun.h"
#include "Common.h"
#include "Errors.h"
#include "Format.h"
#include "items/Seznam.h"
#include "usek/Usek.h"
#include "usek/VariantyTisk.h"

#include <cmath>
#include <numbers>

namespace {

// The heat-flux distance is searched on this grid: 0,0001 + 0,05 × n metres.
constexpr int kKrokuHledani = 1200;
// With 1200 steps the search covers 0,0501 m to 60,0001 m, and its answers are 5 cm apart.
constexpr double kKrokHledani = 0.05;
constexpr double kPosunHledani = 0.0001;
// Limits each pass of VypocetExtra separately. The error text there spells out the number 1000 and
// has to change along with it.
constexpr int kMaxKroku = 1000;

} // namespace

// --- tVarOdstupu -----------------------------------------------------------------------

tVarOdstupu::tVarOdstupu(const QString &iName, const QString &iID, tDataFile *iData,
                         const tPrintObjects *iPrintObjects, tUsek *iUsek, const QList<QObject *> &iCtrl)
    : tVarianta(iName, iID, iData, iPrintObjects, iUsek, iCtrl)
{
}

IVypocet *tVarOdstupu::Okno()
{
    return Usek ? Usek->Owner : nullptr;
}

void tVarOdstupu::Read()
{
    // The pages are shown only when the variant has a distance, which is known once the base class
    // has read the list.
    tVarianta::Read();
    if (IVypocet *w = Okno())
        if (QObject *p = ViewOf(w).pcOdstupy())
            ViewOf(w).SetVisible(p, Polozky && Polozky->Count() > 0);
}

tSeznam2 *tVarOdstupu::CreateSeznam()
{
    IVypocet *w = Okno();
    return new tSeznam2(Section(), QStringLiteral("Odstupy"), QStringLiteral("Odstup"), Data,
                        [this](const QString &n) { return CreatePol(n); }, w ? ViewOf(w).lbOdstupy() : nullptr);
}

tPol *tVarOdstupu::CreatePol(const QString &iName)
{
    IVypocet *w = Okno();
    return NewPol<tOdstup>(iName, QStringLiteral("\\Odstup"), Data, w ? w->PrintOdstup() : nullptr, this,
                           w ? QList<QObject *>{ViewOf(w).pcOdstupy()} : QList<QObject *>{});
}

tOdstup *tVarOdstupu::rOdstup(int I)
{
    return Polozky ? qobject_cast<tOdstup *>(Polozky->rPol(I)) : nullptr;
}

bool tVarOdstupu::Tisknout()
{
    return true;
}

// The variant carries its window's descriptors; the distances take the
// window's, or those the first distance carries.
static const tPrintObjects *printOdstupu(tVarOdstupu *v)
{
    IVypocet *w = v->Okno();
    if (const tPrintObjects *po = w ? w->PrintOdstup() : nullptr)
        return po;
    tOdstup *first = v->rOdstup(0);
    return first ? first->PrintObjects : nullptr;
}

void tVarOdstupu::BeginShortPrint(tTisk *Prn)
{
    // Both sets of descriptors must be the ones ShortPrint uses, in the same order, so that
    // headings and cells agree.
    CreatePrintTableOf(this, {PrintObjects, printOdstupu(this)}, Prn);
}

// Prints one line per distance, with the variant's cells on the first line only. A variant without
// distances prints no line.
void tVarOdstupu::ShortPrint(tTisk *Prn)
{
    const QList<const tPrintObj *> varCols = TableColumns(PrintObjects);
    const QList<const tPrintObj *> cols = TableColumns(printOdstupu(this));

    QString V = QStringLiteral("^3");
    for (int i = 0; i < varCols.size(); ++i) {
        QString value = varCols[i]->Value(this, QString());
        if (i == 0 && Prn->TextWidth(V + value) > Prn->TabWidth(0))
            value += u'\r';
        V += value + u'\t';
    }
    const QString blankV = QStringLiteral("^3") + QString(varCols.size(), u'\t');

    const int count = Polozky ? Polozky->Count() : 0;
    for (int r = 0; r < count; ++r) {
        tOdstup *o = rOdstup(r);
        if (!o)
            continue;
        // Calculated first, since the columns read below show values written by the calculation.
        VypocetProTisk(o);
        QString D;
        for (int i = 0; i < cols.size(); ++i) {
            QString value = cols[i]->Value(o, QString());
            if (i == 0 && Prn->TextWidth(value) > Prn->TabWidth(1))
                value += QStringLiteral("\r\t");
            D += value + u'\t';
        }
        Prn->AddLine(TrimTrailingTabs(V + D));
        V = blankV;
    }
}

// --- tOdstup ---------------------------------------------------------------------------

tOdstup::tOdstup(const QString &iName, const QString &iID, tDataFile *iData,
                 const tPrintObjects *iPrintObjects, tVarianta *iVarianta, const QList<QObject *> &iCtrl)
    : tPolozka(iName, iID, iData, iPrintObjects, iVarianta, iCtrl)
{
}

void tOdstup::Show()
{
    tPolozka::Show();
    tUsek *u = Usek();
    if (IVypocet *w = u ? u->Owner : nullptr)
        if (QObject *p = ViewOf(w).pcOdstupy())
            ViewOf(w).SetVisible(p, true);
}

// Called by Iprum when the flux is not entered directly, so a class without an override fails
// there and not at construction.
double tOdstup::GetPvyp()
{
    throw Exception(QStringLiteral("Abstraktní metoda GetPvyp třídy %1")
                        .arg(QLatin1String(metaObject()->className())));
}

// The choice belongs to the variant and so applies to all its distances. Without a variant it is
// 0, the wall case.
int tOdstup::OdstupPro()
{
    return Varianta ? Varianta->ReadInteger(QStringLiteral("OdstupPro")) : 0;
}

tUsek *tOdstup::Usek() const
{
    return Varianta ? Varianta->Usek : nullptr;
}

double tOdstup::DelkaOSteny()
{
    return ReadFloat(QStringLiteral("DelkaOSteny"));
}

double tOdstup::VyskaOSteny()
{
    return ReadFloat(QStringLiteral("VyskaOSteny"));
}

double tOdstup::DelkaPrStrechy()
{
    return ReadFloat(QStringLiteral("DelkaPrStrechy"));
}

double tOdstup::VyskaPrStrechy()
{
    return ReadFloat(QStringLiteral("VyskaPrStrechy"));
}

// Height that goes with the choice: the wall for 0, the roof projection for 1. The other choices
// have no height here and give 0; fceL works the same way for the length.
double tOdstup::fceH()
{
    switch (OdstupPro()) {
    case 0:
        return VyskaOSteny();
    case 1:
        return VyskaPrStrechy();
    default:
        return 0;
    }
}

double tOdstup::fceL()
{
    switch (OdstupPro()) {
    case 0:
        return DelkaOSteny();
    case 1:
        return DelkaPrStrechy();
    default:
        return 0;
    }
}

// Temperature follows the standard fire curve with the load in place of minutes, is turned into
// kelvins by adding 273, and goes into the Stefan-Boltzmann law in kW/m2. For Eps 1 and a load of
// 45: log10(361) = 2,5575, T is about 1175 K and the flux about 108 kW/m2.
double tOdstup::TepelnyTok(double Eps, double pvyp)
{
    // The fire temperature curve has no value for a load below -1/8.
    if (!(8 * pvyp + 1 > 0))
        Error(Format(QStringLiteral("Neplatné požární zatížení pro výpočet tepelného toku (%n)"), {pvyp}));
    const double T = 345 * std::log10(8 * pvyp + 1) + 20 + 273;
    const double I = Eps * 5.67e-11 * std::pow(T, 4);
    if (!std::isfinite(I))
        Error(QStringLiteral("Hustotu tepelného toku nelze vypočítat"));
    return I;
}

// Raises the load by 5, 10 or 15 for material 1, 2 or 3 of the compartment; 40 with material 2
// becomes 50. Another material, or no compartment, leaves it as it is. The corrected load is also
// written to the data, so the call has a side effect.
double tOdstup::KorekcePvyp(double pvyp)
{
    double r = pvyp;
    tUsek *u = Usek();
    switch (u ? u->ReadInteger(QStringLiteral("materialU")) : 0) {
    case 1:
        r = pvyp + 5;
        break;
    case 2:
        r = pvyp + 10;
        break;
    case 3:
        r = pvyp + 15;
        break;
    default:
        break;
    }
    WriteFloat(QStringLiteral("*Pvyp*"), r);
    return r;
}

double tOdstup::Ssum()
{
    return ReadFloat(QStringLiteral("_ZcelaOPlocha")) + ReadFloat(QStringLiteral("_CastOPlocha"))
           + ReadFloat(QStringLiteral("_POPStrPlaste"));
}

double tOdstup::Iprum()
{
    // An entered flux replaces the calculation altogether, so neither the load nor its correction
    // is asked for and *Pvyp* is not written.
    const double I = ReadBool(QStringLiteral("ZadanoIZcela"))
                         ? ReadFloat(QStringLiteral("Izcela"))
                         : TepelnyTok(ReadFloat(QStringLiteral("emisivita")), KorekcePvyp(GetPvyp()));
    const double A1 = ReadFloat(QStringLiteral("_ZcelaOPlocha"));
    const double A2 = ReadFloat(QStringLiteral("_CastOPlocha"));
    const double A3 = ReadFloat(QStringLiteral("_POPStrPlaste"));
    if (A1 + A2 + A3 == 0)
        Error(QStringLiteral("Není zadána žádná plocha"));
    // Mean of the three fluxes weighted by area. With 10 m2 at 100, 5 m2 at 40 and no third area
    // it is (1000 + 200) / 15 = 80 kW/m2. The check above keeps the divisor from being zero.
    const double r = (A1 * I + A2 * ReadFloat(QStringLiteral("Icastecny")) + A3 * ReadFloat(QStringLiteral("Istrecha")))
                     / (A1 + A2 + A3);
    if (!std::isfinite(r))
        Error(QStringLiteral("Průměrnou hustotu tepelného toku nelze vypočítat"));
    WriteFloat(QStringLiteral("*Iprum*"), r);
    return r;
}

// View factor of a rectangle seen from a point opposite one of its corners, with x and y the sides
// divided by the distance. It nears 1/4 as both grow, so four of them around a centre point
// approach 1. For x = y = 1 it gives 0,1385, or 0,554 for four.
double tOdstup::Phi(double x, double y)
{
    const double sx = std::sqrt(x * x + 1);
    const double sy = std::sqrt(y * y + 1);
    return (x / sx * std::atan(y / sx) + y / sy * std::atan(x / sy)) / (2 * std::numbers::pi);
}

// Tries every point of the grid and returns the one whose K × Phi lies nearest to Target; on a tie
// the smaller distance stays. With K = 4, A = B = 1 and Target 0,554 it returns 1,0001 m. A target
// above every value on the grid gives the first point, 0,0501 m.
double tOdstup::HledejOdstup(double Target, double K, double A, double B)
{
    double best = 0;
    double bestDiff = 0;
    double last = 0;
    for (int n = 1; n <= kKrokuHledani; ++n) {
        const double d = kPosunHledani + kKrokHledani * n;
        last = K * Phi(A / d, B / d);
        const double diff = std::abs(last - Target);
        if (n == 1 || diff < bestDiff) {
            best = d;
            bestDiff = diff;
        }
    }
    // The flux still exceeds the limit at the end of the range: the distance
    // lies farther than the search reaches, and its end is no answer.
    if (last > Target)
        Error(Format(QStringLiteral("Odstupová vzdálenost přesahuje rozsah výpočtu %n m"),
                     {kPosunHledani + kKrokHledani * kKrokuHledani}));
    return best;
}

double tOdstup::VypocetExtra(double S, double I)
{
    const double L = ReadFloat(QStringLiteral("_DelkaOtvoru"));
    const double H = ReadFloat(QStringLiteral("_VyskaOtvoru"));
    const double Q = ReadFloat(QStringLiteral("PoklesTepHustoty"));
    double d = 0;
    double step = 1;
    // Narrows the distance digit by digit: each pass steps outward until the flux drops below Q,
    // takes the last step back and continues with a tenth of it. If the limit lies at 3,476 m, d
    // becomes 3, then 3,4, then 3,47. Adding the step before dividing keeps d above zero.
    for (int pass = 0; pass < 3; ++pass) {
        int n = 0;
        double Id;
        do {
            d += step;
            Id = I * 4 * Phi(L / 2 / d, H / 2 / d);
            if (++n > kMaxKroku)
                Error(QStringLiteral("Výpočet přesáhl 1000 kroků!"));
        } while (Q <= Id);
        d -= step;
        step /= 10;
    }
    Spo = S;
    Sp = S;
    // The two searches below use the averaged flux, while d above rests on the flux passed in as
    // I, so the returned value and Vysledek can differ.
    const double I0 = Iprum();
    if (I0 == 0)
        Error(QStringLiteral("Průměrná hustota tepelného toku je nulová"));
    const double target = Q / I0;
    // Four quarters of L/2 by H/2 describe a point opposite the centre of the opening. Two
    // rectangles of L by H/2 describe a point opposite the middle of its side edge, and half of
    // that distance becomes VysledekDs.
    Vysledek = HledejOdstup(target, 4, L / 2, H / 2);
    VysledekDs = HledejOdstup(target, 2, L, H / 2) / 2;
    return d;
}

void tOdstup::Vypocet()
{
    WriteStr(QStringLiteral("*Iprum*"), QString());
    tPol::Vypocet();
    if (OdstupPro() != 1) {
        // A value of -1 means that no side distance was calculated here. An override that uses
        // VypocetExtra must call it after this method, or its VysledekDs would be overwritten.
        VysledekDs = -1;
        return;
    }
    if (DelkaPrStrechy() <= 0)
        Error(QStringLiteral("Nulová délka průmětu střechy!"));
    // Tested before the 2 m minimum so that a missing height gets its own message; 1,5 m passes
    // here and is refused by the next check.
    if (VyskaPrStrechy() <= 0)
        Error(QStringLiteral("Nulová výška průmětu střechy!"));
    if (VyskaPrStrechy() < 2)
        Error(QStringLiteral("Výška průmětu střechy nesmí být menší než 2m!"));
    VysledekDs = std::cbrt(ReadFloat(QStringLiteral("SAs")));
}

QString tOdstup::GetResult()
{
    if (!ErrorStr().isEmpty())
        return ErrorStr();
    QString s = Format(QStringLiteral("Vypočtený odstup d = %s [m]"), {Format(CurrentDistanceFormat(), {Vysledek})});
    const int pro = OdstupPro();
    if (pro == 6) {
        double I = 0;
        // Iprum is worked out again here and can throw; its message then replaces the whole text.
        // It also writes *Iprum* to the data, so asking for the result is not a pure read.
        try {
            I = Iprum();
        } catch (const Exception &e) {
            return e.message();
        }
        s += Format(QStringLiteral(". Iprum = %n [kW/m2]. Spo=%n[m2]"), {I, Spo});
    }
    if (pro == 0) {
        if (Sp != 0) {
            if (Spo != 0)
                s = Format(QStringLiteral("%s,  %s%% požárně otevřených ploch"),
                           {s, Format(CurrentDistanceFormat(), {Spo / Sp * 100})});
            else
                s = Format(QStringLiteral("%s. Není zadána otevřená požární plocha!"), {s});
        } else {
            s = Format(QStringLiteral("%s. Není zadána plocha!"), {s});
        }
    }
    if (pro == 1 || pro == 6)
        s = Format(QStringLiteral("%s, ds=%n [m]"), {s, VysledekDs});
    return s;
}

bool tOdstup::PodilOtevrenychVMezich()
{
    if (OdstupPro() != 0)
        return true;
    // The negated comparison also turns away a value that is not a number, and a zero Sp never
    // reaches the division. Rounding by the display format makes the limits apply to the share as
    // shown: 12 of 40 m2 gives 30 and passes.
    if (!(RoundByFormat(Sp) > 0))
        return false;
    const double po = RoundByFormat(Spo / Sp * 100);
    return po > 0 && po <= 100;
}

// Writes the members as they stand, so it belongs after the calculation; VysledekDs goes out as -1
// when no side distance was calculated.
void tOdstup::ZapisVysledky()
{
    WriteFloat(QStringLiteral("pv"), Pv);
    WriteFloat(QStringLiteral("spo"), Spo);
    WriteFloat(QStringLiteral("sp"), Sp);
    WriteFloat(QStringLiteral("Vysledek"), Vysledek);
    WriteFloat(QStringLiteral("VysledekDs"), VysledekDs);
}
