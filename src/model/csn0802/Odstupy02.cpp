/*
 * Computes one separation distance from its stored inputs and keeps the outcome for the result
 * line. The variant makes the distance objects; each distance picks its method by OdstupPro() and
 * leaves the distance in Vysledek, with the areas behind it in Sp and Spo. The fire load comes
 * either from the compartment or from the distance's own input. GetResult reads Sp and Spo again,
 * so a calculation has to run before it.
 */
#include "csn0802/Odstupy02.h"

#include "Common.h"
#include "Errors.h"
#include "tables/TableTexts.h"
#include "tables/Tabulky02.h"
#include "usek/Usek.h"

namespace {

template <class T>
const T &tabulka(const T *t)
{
    return NactenaTabulka(t, 802);
}

tUsek &usekOf(tUsek *u)
{
    if (!u)
        throw Exception(QStringLiteral("Odstup nepatří žádnému požárnímu úseku"));
    return *u;
}

// The kinds this standard computes.
bool pocitaSe(int odstupPro)
{
    // Kinds 4 and 5 are left out. A case added to the switch of vypocetOdstupu must be admitted
    // here too, or its variant stays unprinted and GetResult answers that the standard has no such
    // calculation.
    return (odstupPro >= 0 && odstupPro <= 3) || odstupPro == 6;
}

} // namespace

// --- tVarOdstupu02 ---------------------------------------------------------------------

bool tVarOdstupu02::Tisknout()
{
    return tVarOdstupu::Tisknout() && pocitaSe(ReadInteger(QStringLiteral("OdstupPro")));
}

tPol *tVarOdstupu02::CreatePol(const QString &iName)
{
    IVypocet *w = Okno();
    return NewPol<tOdstup02>(iName, QStringLiteral("\\Odstup"), Data, w ? w->PrintOdstup() : nullptr, this,
                             w ? QList<QObject *>{ViewOf(w).pcOdstupy()} : QList<QObject *>{});
}

// --- tOdstup02 -------------------------------------------------------------------------

bool tOdstup02::PvypZUseku(bool teplo) const
{
    return Data->ReadBool(Section(), teplo ? QStringLiteral("_PvypC") : QStringLiteral("PVypC"), true);
}

double tOdstup02::GetPvyp()
{
    if (PvypZUseku(true))
        return usekOf(Usek()).ReadFloat(QStringLiteral("pvyp"));
    return ReadFloat(QStringLiteral("_pvyp"));
}

double tOdstup02::ZatizeniPv()
{
    const double pv = PvypZUseku(false) ? usekOf(Usek()).ReadFloat(QStringLiteral("PVyp"))
                                                        : ReadFloat(QStringLiteral("Pvyp"));
    Pv = KorekcePvyp(pv);
    return Pv;
}

double tOdstup02::PodilPo(double pv)
{
    Sp = VyskaOSteny() * DelkaOSteny();
    if (ReadBool(QStringLiteral("zProcentaPo"))) {
        // A wall of 3 by 10 with 50 per cent entered gives Sp = 30 and Spo = 15.
        Spo = ReadFloat(QStringLiteral("ProcentaPo")) / 100 * Sp;
    } else {
        const double tt = TepelnyTok(1.0, pv);
        if (tt == 0)
            Error(QStringLiteral("Hustota tepelného toku je nulová"));
        // Fully open areas count whole, the other two are weighted by 60 / tt and 87 / tt: with tt
        // = 120 a CastOPlocha of 10 adds 5.
        Spo = ReadFloat(QStringLiteral("ZcelaOPlocha")) + ReadFloat(QStringLiteral("CastOPlocha")) * 60 / tt
              + ReadFloat(QStringLiteral("POPStrPlaste")) * 87 / tt;
    }
    return Sp == 0 ? 0 : Spo / Sp * 100;
}

void tOdstup02::vypocetOdstupu()
{
    tOdstup::Vypocet();
    switch (OdstupPro()) {
    case 0: {
        const double pv = ZatizeniPv();
        // The open share is taken before the risk test, so that the result
        // line and the verdict never speak of a former wall.
        const double po = PodilPo(pv);
        tUsek &u = usekOf(Usek());
        if (u.JeBezRizika(pv)) {
            Vysledek = 0;
            break;
        }
        const double A = VyskaOSteny() * DelkaOSteny();
        double S = u.CelyUsek.S;
        if (S == 0) {
            // A zero area is taken as a compartment not calculated yet, so it is calculated here
            // and its area read again before the comparison.
            u.Vypocet();
            S = u.CelyUsek.S;
        }
        if (A >= S)
            Error(Format(QStringLiteral("Plocha Sp (%n) > plocha PU (%n)! Viz. ČSN 730802 čl. 10.4.8"), {A, S}));
        Vysledek = tabulka(gTabulkaF).Odstup(VyskaOSteny(), DelkaOSteny(), po, pv);
        break;
    }
    case 1: {
        const double hu = VyskaPrStrechy();
        const double l = DelkaPrStrechy();
        const tTabulka15 &t15 = tabulka(gTabulka15);
        // A roof whose dimensions table 15 does not accept is looked up in table F as 100 per cent
        // open with a load of 30.
        Vysledek = t15.Vyhovuje(hu, l) ? t15.Odstup(hu, l) : tabulka(gTabulkaF).Odstup(hu, l, 100, 30);
        Sp = Spo = hu * l;
        break;
    }
    case 2:
        Vysledek = ReadFloat(QStringLiteral("Pad")) * 0.36;
        break;
    case 3:
        Vysledek = tabulka(gTabulkaDPlus).Dplus(ReadFloat(QStringLiteral("VyskaHu")), ReadFloat(QStringLiteral("DelkaHu")));
        break;
    case 6:
        Vysledek = VypocetExtra(Ssum(), Iprum());
        break;
    default:
        Vysledek = 0;
        break;
    }
    ZapisVysledky();
}

void tOdstup02::Vypocet()
{
    CalculateStoringError(this, [this] { vypocetOdstupu(); });
}

bool tOdstup02::OkVypocet()
{
    return tOdstup::OkVypocet() && PodilOtevrenychVMezich();
}

QString tOdstup02::GetResult()
{
    const int pro = OdstupPro();
    if (!pocitaSe(pro))
        return QStringLiteral("Norma ČSN 73 0802 tento výpočet neobsahuje!");
    QString s = tOdstup::GetResult();
    // Spo = 9 of Sp = 30 is 30 per cent and gets the note; 12 of 30 is 40 and does not.
    if (ErrorStr().isEmpty() && Pouzito40(pro, Sp, Spo))
        s += QStringLiteral(" (použito 40%) - použijte výpočet hustotou tep. toku.");
    return s;
}

bool tOdstup02::Pouzito40(int odstupPro, double sp, double spo)
{
    // Table F reads a share below 40 % as 40 %.
    return odstupPro == 0 && sp != 0 && RoundByFormat(spo / sp * 100) < 40;
}
