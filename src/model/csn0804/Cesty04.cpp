#include "csn0804/Cesty04.h"

#include "Common.h"
#include "Errors.h"
#include "Format.h"
#include "usek/Usek.h"

#include <cmath>

namespace {

// The standard's tables are single-precision numbers; kept so, a factor such
// as 1,45 weighs persons exactly as the tables always did.

// Coefficients s of persons able to move, with limited mobility and unable
// to move, by the column b; simultaneous escape, then gradual escape.
constexpr float kS[6][2][3] = {
    {{1.0f, 1.5f, 2.0f}, {0.0f, 0.0f, 0.0f}},
    {{1.0f, 1.45f, 1.9f}, {0.9f, 1.3f, 1.6f}},
    {{1.0f, 1.5f, 2.0f}, {0.0f, 0.0f, 0.0f}},
    {{1.0f, 1.4f, 1.8f}, {0.8f, 1.2f, 1.4f}},
    {{1.0f, 1.4f, 1.8f}, {0.7f, 1.1f, 1.3f}},
    {{1.0f, 1.4f, 1.8f}, {0.6f, 1.0f, 1.2f}},
};

// Walking speed [m/min] and flow capacity [persons/min] on the level, down
// and up a staircase: free, then crowded.
constexpr float kVu[3][2] = {{30, 25}, {25, 20}, {20, 15}};
constexpr float kK[3][2] = {{40, 35}, {30, 25}, {25, 20}};

// Limit escape time [min] after ČSN 73 0804 by row: one route, more routes.
constexpr float kTumax04[9][2] = {
    {3, 5}, {2.5f, 4}, {1.5f, 2.5f}, {0.75f, 1.5f}, {4, 6}, {3, 4}, {6, 10}, {15, 20}, {30, 30},
};

// ČSN 73 0834 čl. 5.6.1 and 5.6.11 by "Typ34": limit time with one route and
// with more routes, persons above ground and underground.
constexpr float kTumax34[5][4] = {
    {3, 5, 120, 30}, {4.5f, 6, 200, 60}, {4, 5.5f, 150, 40}, {5, 7, 200, 60}, {0, 4.5f, 100000, 100000},
};

constexpr double kNekonecno = 1e100;

bool jeNorma34(const tUsek *usek)
{
    // The property is set by the compartment's calculation; the code tells
    // the same before the compartment was ever computed.
    return usek && (usek->Norma34() || usek->Norma == 342 || usek->Norma == 344);
}

// A / B for a value of a result; a quotient that is no finite number becomes
// the item's error Msg.
double podil(tPol *pol, double a, double b, const QString &msg)
{
    const double r = a / b;
    if (b == 0 || !std::isfinite(r))
        pol->Error(msg);
    return r;
}

// The number through its shortest decimal text (15 significant digits) and
// back, as the standard's rounding rule sees it.
double pres15Cislic(double x)
{
    return QString::number(x, 'g', 15).toDouble();
}

} // namespace

// --- tVarCesty04 -----------------------------------------------------------------------

tPol *tVarCesty04::CreatePol(const QString &iName)
{
    IVypocet *w = Okno();
    const tPrintObjects *print = nullptr;
    if (w) {
        // A partly protected route of a change of building is computed after
        // ČSN 73 0804, so it carries the columns of that family's window.
        IVypocet *okno = Usek && Usek->Norma == 342 && w->Soused() ? w->Soused() : w;
        print = okno->PrintCesta();
    }
    return NewPol<tCesta04>(iName, QStringLiteral("\\Cesta"), Data, print, this,
                            w ? QList<QObject *>{ViewOf(w).pnUnikCesta(), ViewOf(w).pcCestyExt()} : QList<QObject *>{});
}

bool tVarCesty04::Tisknout()
{
    return tVarCesty::Tisknout();
}

// --- tCesta04 --------------------------------------------------------------------------

tPol *tCesta04::CreatePol(const QString &iName)
{
    IVypocet *w = Okno();
    const tPrintObjects *print = nullptr;
    if (w) {
        IVypocet *okno = Usek && Usek->Norma == 342 && w->Soused() ? w->Soused() : w;
        print = okno->PrintUsekCesty();
    }
    return NewPol<tUsekCesty04>(iName, QStringLiteral("\\Úsek cesty"), Data, print, this,
                                w ? QList<QObject *>{ViewOf(w).pnCesta()} : QList<QObject *>{});
}

void tCesta04::InitS1S2S3()
{
    int b;
    switch (TypCesty()) {
    case 0:
    case 1:
        b = 0;
        break;
    case 2:
        b = ReadInteger(QStringLiteral("TypCastecne")) == 0 ? 1 : 2;
        break;
    case 3:
    case 4:
    case 5:
        b = TypCesty();
        break;
    default:
        return;
    }
    const int zpusob = Soucasny() ? 0 : 1;
    S1 = kS[b][zpusob][0];
    S2 = kS[b][zpusob][1];
    S3 = kS[b][zpusob][2];
}

double tCesta04::Es()
{
    return qMax(10.0, S1 * E1 + S2 * E2 + S3 * E3);
}

bool tCesta04::Garaze()
{
    return Usek && Usek->ReadBool(QStringLiteral("Garaze"));
}

int tCesta04::TypProvozu()
{
    if (Garaze())
        return 4;
    return (Usek ? Usek->ReadInteger(QStringLiteral("SkupinaPV")) : 0) + 1;
}

double tCesta04::tumax04()
{
    int r = -1;
    switch (TypCesty()) {
    case 0:
    case 1:
        switch (TypProvozu()) {
        case 1:
        case 2:
            r = 0;
            break;
        case 3:
        case 4:
            r = 1;
            break;
        case 5:
        case 6:
            r = 2;
            break;
        case 7:
            r = 3;
            break;
        default:
            break;
        }
        break;
    case 2:
        switch (ReadInteger(QStringLiteral("TypCastecne"))) {
        case 0:
        case 1:
            r = 4;
            break;
        case 2:
            r = 5;
            break;
        default:
            break;
        }
        break;
    case 3:
        r = 6;
        break;
    case 4:
        r = 7;
        break;
    case 5:
        r = 8;
        break;
    default:
        break;
    }
    if (r < 0)
        return 0;
    return kTumax04[r][PocetCest() == 1 ? 0 : 1];
}

double tCesta04::tumax34()
{
    const int typ = ReadInteger(QStringLiteral("Typ34"));
    if (typ < 0 || typ > 4)
        Error(Format(QStringLiteral("Neplatná položka čl. 5.6.1 ČSN 73 0834 (%d)"), {typ}));
    const double t = kTumax34[typ][PocetCest() == 1 ? 0 : 1];
    if (t == 0)
        Error(QStringLiteral("Podle 5.6.1 5b musí být zadáno více únikových cest."));
    int poloha;
    if (Usek->Norma == 342)
        poloha = qMin(Usek->ReadInteger(QStringLiteral("Podzemi")), 1);
    else
        poloha = Usek->ReadInteger(QStringLiteral("PolohaUseku"));
    maxosob = int(std::lround(kTumax34[typ][poloha == 0 ? 2 : 3]));
    if (PocetOsob() > maxosob)
        Error(Format(QStringLiteral("Počet osob přesahuje podmínku z ČSN 73 0834 čl. 5.6.11 tab.2! Maximum je %d"),
                     {maxosob}));
    return t;
}

void tCesta04::Vypocet()
{
    if (!CalculateStoringError(this, [this] { vypocet(); })) {
        WriteStr(QStringLiteral("*Vyhovuje*"), QStringLiteral("ne!"));
        WriteStr(QStringLiteral("*Error*"), ErrorStr());
    }
}

void tCesta04::vypocet()
{
    Zrychleni = ReadBool(QStringLiteral("Zrychleni"));
    // The sections are computed before this route knows its limit time: they
    // must not take one from an earlier calculation, or a section's limit
    // would depend on how often the compartment was computed.
    tumax = 0;
    tCesta::Vypocet();

    maxosob = 65535;
    const double E = Es();
    vu = Ku = u = kNekonecno;
    Te = Usek ? Usek->ReadFloat(QStringLiteral("*Te*")) : 0;
    lu = SkDelkaCesty;

    for (int i = 0; i < PocetUseku(); ++i) {
        auto *s = qobject_cast<tUsekCesty04 *>(rUsek(i));
        if (!s)
            continue;
        Ku = qMin(Ku, s->Ku);
        if (s->vu != 0)
            vu = qMin(vu, s->vu);
        u = qMin(u, s->Usk);
    }
    // A section that carries nobody (no escape units, or a staircase too
    // steep to have a flow capacity) has its error with the route already.
    if (u <= 0 || Ku <= 0) {
        umin = 0;
        return;
    }

    const bool norma34 = jeNorma34(Usek);
    if (norma34 && u > 4)
        u = 4;

    Rozsirena34 = false;
    if (norma34) {
        tumax = Usek->Norma == 344 ? tumax04() : tumax34();
        if (Usek->MainNorma() == 2) {
            const int cx = Usek->ReadInteger(QStringLiteral("Cx"));
            Rozsirena34 = cx == 2 || cx == 3;
        } else {
            Rozsirena34 = Usek->ReadBool(QStringLiteral("cbSamHasZar")) || Usek->ReadBool(QStringLiteral("cbSamOdv"));
        }
        if (Rozsirena34)
            tumax *= 1.5;
    } else {
        tumax = tumax04();
    }

    if (norma34 && Tu > tumax)
        Error(Format(QStringLiteral("Tu (%n) je větší než povoluje ČSN 73 0834 čl. 5.6.1 tab.1! Maximum je %n"),
                     {Tu, tumax}));

    const double zbyva = tumax - 0.75 * lu / vu;
    if (zbyva <= 0)
        Error(QStringLiteral("Jste mimo rozsah platnosti vzorce 9.13.1 ČSN 73 0804"));

    const double a =
        pres15Cislic(podil(this, E, zbyva * Ku, QStringLiteral("Potřebný počet únikových pruhů nelze vypočítat")));
    const double r = std::trunc(2 * a) / 2;
    // A fraction above a multiple of one half of up to 0,1 is dropped. The
    // limit is compared in extended precision, so a binary value just above
    // 0,1 (1,6 − 1,5) rounds up.
    umin = (long double)(a - r) <= 0.1L ? r : r + 0.5;

    const bool nechranena = Nechranena();
    if (nechranena && umin < 1)
        umin = 1;
    if (umin < 1.5 && (Garaze() || (Usek && Usek->Norma == 45)))
        umin = 1.5;
    if (norma34 && CastChranena() && umin < 1.5)
        umin = 1.5;

    WriteFloat(QStringLiteral("SirkaCesty"), skSirkaCesty);
    WriteFloat(QStringLiteral("DelkaCesty"), SkDelkaCesty);
    WriteFloat(QStringLiteral("*Tu*"), Tu);
    WriteFloat(QStringLiteral("*Tumax*"), tumax);
    WriteStr(QStringLiteral("*MaxDelka*"), QString());
    WriteFloat(QStringLiteral("*MinSirka*"), SirkaPruhu(umin));
    WriteStr(QStringLiteral("*Vyhovuje*"), OkVypocet() ? QStringLiteral("ano") : QStringLiteral("ne!"));

    // The sections once more with the limit time now known, also when the
    // route then fails for want of venting: their limits are this
    // calculation's.
    for (int i = 0; i < PocetUseku(); ++i) {
        auto *s = qobject_cast<tUsekCesty04 *>(rUsek(i));
        if (!s)
            continue;
        s->Vypocet();
        s->WriteFloat(QStringLiteral("*MinSirka*"), SirkaPruhu(umin));
        s->WriteStr(QStringLiteral("*Vyhovuje*"),
                    umin > s->Usk || tumax < s->Tu ? QStringLiteral("ne!") : QStringLiteral("ano"));
    }

    if (nechranena && Te < Tu && !(Usek && Usek->ReadBool(QStringLiteral("dC3x"))))
        Error(Format(QStringLiteral("Nutno řešit odvětrání únikových cest (%n>%n)! Viz. čl. 10.1.2"), {Tu, Te}));
}

bool tCesta04::OkVypocet()
{
    if (!tPol::OkVypocet())
        return false;
    if (!(tumax >= Tu && umin >= 0 && umin <= u && maxosob >= PocetOsob()))
        return false;
    if (Nechranena())
        return Te >= Tu || (Usek && Usek->ReadBool(QStringLiteral("dC3x")));
    return true;
}

// --- tUsekCesty04 ----------------------------------------------------------------------

tCesta04 *tUsekCesty04::Cesta04() const
{
    return qobject_cast<tCesta04 *>(Varianta);
}

void tUsekCesty04::Vypocet()
{
    // The route shows the error of its sections.
    tCesta *c = Cesta();
    CalculateStoringError(c ? static_cast<tPol *>(c) : this, [this] { vypocet(); });
}

void tUsekCesty04::vypocet()
{
    // A section that fails contributes nothing stale to its route.
    Usk = Tu = Ku = vu = tu1 = tu2 = 0;
    tUsekCesty::Vypocet();
    tCesta04 *c = Cesta04();
    if (!c)
        return;
    WriteFloat(QStringLiteral("*te*"), c->Te);
    // A negative width (a typing error) has no escape units either.
    if (Usk <= 0)
        Error(QStringLiteral("Nulový počet únikových pruhů!"));

    const double E = c->Es();
    const double L = c->SkDelkaCesty;
    lu = ReadFloat(QStringLiteral("DelkaCesty"));

    if (UnikPo < 0 || UnikPo > 2)
        Error(Format(QStringLiteral("Neplatný způsob úniku (%d)"), {UnikPo}));
    const bool nechranena = c->Nechranena();
    const int plocha = c->ReadInteger(QStringLiteral("PlochaNaOs"));
    const int tlacenice = nechranena && plocha == 0 ? 1 : 0;
    double k = kK[UnikPo][tlacenice];
    double v = kVu[UnikPo][tlacenice];
    if (nechranena && plocha == 2)
        v *= 1.25;
    if (c->TypCesty() == 0 && c->Zrychleni)
        v *= 1.25;
    if (UnikPo > 0 && SklonSchodu > 35) {
        const double pul = std::trunc(2 * std::abs(35 - SklonSchodu)) / 2;
        k -= 1.5 * pul;
        v -= pul;
    }
    // A staircase this steep leaves no speed or flow for the formulas.
    if (k <= 0 || v <= 0)
        Error(Format(QStringLiteral("Sklon schodiště %n° je příliš velký pro výpočet únikové cesty (%s)"),
                     {SklonSchodu, Name}));
    Ku = k;
    vu = v;

    tu1 = 0.75 * lu / vu;
    tu2 = E / (Ku * Usk);
    Tu = tu2 * podil(this, lu, L, QStringLiteral("Celková délka únikové cesty je nulová")) + tu1;

    WriteFloat(QStringLiteral("*Tu*"), Tu);
    // Without the route's limit time (a route still being computed, or one
    // that stopped before it) the section has no limit length.
    if (c->tumax > 0)
        WriteFloat(QStringLiteral("*MaxDelka*"), std::abs((c->tumax - tu2) * vu / 0.75));
    else
        WriteStr(QStringLiteral("*MaxDelka*"), QString());
}

QString tUsekCesty04::GetResult()
{
    tCesta04 *c = Cesta04();
    if (!c)
        return QString();
    const QString f = c->Rozsirena34
                          ? QStringLiteral("Vyp.čas úniku tu = %n.  Max.čas úniku tumax= %n (koef. 1.5x). Min.šířka UC "
                                           "= %nm. te=%n. Maximální délka = %nm.")
                          : QStringLiteral("Vyp.čas úniku tu = %n.  Max.čas úniku tumax= %n. Min.šířka UC = %nm. te=%n. "
                                           "Maximální délka = %nm.");
    return Format(f, {c->Tu, c->tumax, SirkaPruhu(c->umin), c->Te, ReadFloat(QStringLiteral("*MaxDelka*"))});
}
