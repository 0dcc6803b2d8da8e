/*
 * Calculates the separation distance of one item for the code family 04. Vypocet runs vypocet
 * through CalculateStoringError; after the base calculation, vypocet picks a method by OdstupPro,
 * and the wall and open-store cases have their own functions. The fire duration comes from the
 * compartment or from the item's own input. The distance found is kept in Vysledek2 before a
 * code-45 warehouse may raise Vysledek to a minimum, and GetResult later compares the two.
 */
#include "csn0804/Odstupy04.h"

#include "Common.h"
#include "Errors.h"
#include "Format.h"
#include "csn0804/Objekty04.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"

#include <cmath>

namespace {

// A table the calculation needs was not built.
template <class T>
const T &tabulka(const T *t, const char *nazev)
{
    // The tables are global pointers, so each lookup goes through this check and a missing table
    // raises a named error instead of a null dereference.
    if (!t)
        throw Exception(Format(QStringLiteral("Tabulka %s není načtena!"), {nazev}));
    return *t;
}

} // namespace

// --- tVarOdstupu04 ---------------------------------------------------------------------

tPol *tVarOdstupu04::CreatePol(const QString &iName)
{
    // Without a window the new item gets no print object and an empty view list.
    IVypocet *w = Okno();
    return NewPol<tOdstup04>(iName, QStringLiteral("\\Odstup"), Data, w ? w->PrintOdstup() : nullptr, this,
                             w ? QList<QObject *>{ViewOf(w).pcOdstupy()} : QList<QObject *>{});
}

// --- tOdstup04 -------------------------------------------------------------------------

double tOdstup04::GetPvyp()
{
    tUsek *u = Usek();
    // With the flag set the duration is the compartment's, or 0 when there is no compartment; the
    // item's own value counts only with the flag off.
    if (ReadBool(QStringLiteral("_TauC")))
        return u ? u->ReadFloat(QStringLiteral("_TauEproOdstup")) : 0;
    return ReadFloat(QStringLiteral("_TauE"));
}

void tOdstup04::stena()
{
    tUsek *u = Usek();
    double pv = ReadBool(QStringLiteral("TauC")) && u ? u->ReadFloat(QStringLiteral("TauEproOdstup"))
                                                      : ReadFloat(QStringLiteral("TauE"));
    pv = KorekcePvyp(pv);
    Pv = pv;
    Sp = fceH() * fceL();
    if (ReadBool(QStringLiteral("zProcentaPo"))) {
        Spo = ReadFloat(QStringLiteral("ProcentaPo")) / 100 * Sp;
    } else {
        Spo1 = ReadFloat(QStringLiteral("ZcelaOPlocha"));
        Spo2 = ReadFloat(QStringLiteral("CastOPlocha"));
        Spo3 = ReadFloat(QStringLiteral("POPStrPlaste"));
        const rK10K11 k = tabulka(gTabulkaK10K11, "součinitelů K10 a K11").K10K11(pv);
        k10 = k.K10;
        k11 = k.K11;
        // With K11 = 2, Spo1 = 4, Spo2 = 0 and Spo3 = 10 this gives 24 m². On a wall of 20 m² that
        // is too much, so the branch below divides by K11: 4 / 2 + 10 = 12 m², a 60 % share at 30
        // minutes.
        Spo = k10 * Spo2 + Spo1 + k11 * Spo3;
        if (Sp < Spo) {
            // Above the wall's own area the open parts count at the reference
            // duration of 30 minutes, at which K11 is 1.
            if (k11 == 0 || !std::isfinite(k11))
                Error(Format(QStringLiteral("Součinitel K11 pro Tau e=%n není platný"), {pv}));
            Spo = k10 * Spo2 / k11 + Spo1 / k11 + Spo3;
            pv = 30;
        }
    }
    // A wall of zero area gets a share of 0 instead of a division by zero.
    const double po = Sp != 0 ? Spo / Sp * 100 : 0;
    if (u && u->JeBezRizika(pv))
        Vysledek = 0;
    else
        Vysledek = tabulka(gTabulkaF04, "F").Odstup(fceH(), fceL(), po, pv);
    // Brings the open area into line with the share used; it becomes 0 when Sp is 0.
    Spo = po * Sp / 100;
    Pv = pv;
}

void tOdstup04::volnySklad()
{
    tUsek *u = Usek();
    const double pv = ReadBool(QStringLiteral("TauCS")) && u ? u->ReadFloat(QStringLiteral("TauESproOdstup"))
                                                             : ReadFloat(QStringLiteral("TauES"));
    Pv = pv;
    const double L = ReadFloat(QStringLiteral("L1"));
    const double hu1 = ReadFloat(QStringLiteral("HU1"));
    double hu2 = 0;
    switch (ReadInteger(QStringLiteral("ZvyseniHU"))) {
    case 0:
        hu2 = 3;
        break;
    case 1:
        hu2 = 4.5;
        break;
    case 2:
        hu2 = 6;
        break;
    default:
        break;
    }
    // A base height of 4 with choice 1 gives 4 + 4.5 = 8.5; an unlisted choice adds nothing.
    const double hu = hu1 + hu2;
    WriteStr(QStringLiteral("*HU*"), Format(QStringLiteral("%3.2n+%0.1n"), {hu1, hu2}));
    double po = 0;
    switch (ReadInteger(QStringLiteral("PodilPo"))) {
    case 0:
        po = 100;
        break;
    case 1:
        po = 80;
        break;
    case 2:
        po = 60;
        break;
    default:
        break;
    }
    // With Sp fixed at 1, Spo holds the open share as a fraction, 0.8 for 80 %.
    Spo = po / 100;
    Sp = 1;
    OverRozsah(L, 0, 0, QStringLiteral("L"));
    OverRozsah(hu, 0, 0, QStringLiteral("Hu"));
    OverRozsah(pv, 0, 0, QStringLiteral("Tau"));
    OverRozsah(po, 0, 0, QStringLiteral("Po"));
    Vysledek = tabulka(gTabulkaF04, "F").Odstup(hu, L, po, pv);
    WriteFloat(QStringLiteral("*Vysledek*"), Vysledek);
    WriteFloat(QStringLiteral("*Vysledek2*"), Vysledek);
    WriteFloat(QStringLiteral("pv"), Pv);
}

void tOdstup04::vypocet()
{
    tOdstup::Vypocet();
    switch (OdstupPro()) {
    case 0:
        stena();
        break;
    case 1: {
        const double hu = VyskaPrStrechy();
        const double l = DelkaPrStrechy();
        const tTabulka15 &t15 = tabulka(gTabulka15, "15");
        // Dimensions outside table 15 fall back to table F as a fully open area at 30 minutes.
        if (t15.Vyhovuje(hu, l))
            Vysledek = t15.Odstup(hu, l);
        else
            Vysledek = tabulka(gTabulkaF04, "F").Odstup(hu, l, 100, 30);
        break;
    }
    case 2:
        Vysledek = ReadFloat(QStringLiteral("Pad")) * 0.36;
        break;
    case 3:
        Vysledek = tabulka(gTabulkaDPlus, "D+").Dplus(ReadFloat(QStringLiteral("VyskaHu")),
                                                      ReadFloat(QStringLiteral("DelkaHu")));
        break;
    case 4:
    case 5:
        volnySklad();
        break;
    case 6:
        Vysledek = VypocetExtra(Ssum(), Iprum());
        break;
    default:
        Vysledek = 0;
        break;
    }
    // Must precede the warehouse minimum, so that Vysledek2 keeps the calculated distance.
    Vysledek2 = Vysledek;

    auto *u04 = qobject_cast<tUsek04 *>(Usek());
    // The minimum applies whatever OdstupPro is: a distance of 4.2 with iSPS 3 becomes 6.5, with
    // iSPS 6 it becomes 10. Larger distances stay as they are.
    if (u04 && u04->Norma45) {
        if (u04->iSPS >= 1 && u04->iSPS <= 4)
            Vysledek = qMax(Vysledek, 6.5);
        else if (u04->iSPS >= 5 && u04->iSPS <= 7)
            Vysledek = qMax(Vysledek, 10.0);
        // Replaces the value volnySklad wrote before the minimum was applied; *Vysledek2* stays
        // untouched.
        WriteFloat(QStringLiteral("*Vysledek*"), Vysledek);
    }

    ZapisVysledky();
}

void tOdstup04::Vypocet()
{
    CalculateStoringError(this, [this] { vypocet(); });
}

bool tOdstup04::OkVypocet()
{
    return tOdstup::OkVypocet() && PodilOtevrenychVMezich();
}

QString tOdstup04::GetResult()
{
    QString s = tOdstup::GetResult();
    const int pro = OdstupPro();
    // Only the open-store kinds show the calculated distance in brackets, and only when the
    // minimum changed it.
    if ((pro == 4 || pro == 5) && ErrorStr().isEmpty() && Vysledek2 != Vysledek)
        s = Format(QStringLiteral("%s  (%n m)"), {s, Vysledek2});
    return s;
}
