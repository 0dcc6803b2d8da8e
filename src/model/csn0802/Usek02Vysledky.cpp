// The results of a fire compartment after ČSN 73 0802: the short result of
// the project window's list, the result lines of the protocol and the choice
// of the printed inputs.

#include "csn0802/Objekty02.h"

#include "CommaText.h"
#include "CalcRun.h"
#include "Common.h"
#include "PrintOptions.h"

namespace {

const QString kCRLF = QStringLiteral("\r\n");

QString rimskaSkupina(int skupina)
{
    // A group outside 0 to 10 falls back to entry 0, so an odd stored value cannot index past the
    // names used here.
    return skupina >= 0 && skupina < 11 ? gNazvySPB[skupina] : gNazvySPB[0];
}

} // namespace

// --- Short result ---------------------------------------------------------------------------

void tUsek02::hasiceAVoda(QStringList &L)
{
    // A compartment marked RodDum gets neither the extinguisher nor the water lines unless its
    // stored result RodDumVoda is set.
    if (ReadBool(QStringLiteral("RodDum")) && !ReadBool(ResultKey(QStringLiteral("RodDumVoda"))))
        return;
    if (PisPHJ()) {
        // The count from Nahoru stands first and the unrounded PocetHP follows in brackets, so the
        // reader sees how close the need was to the next whole device.
        L << Format(QStringLiteral("hasicí přístroje=%d (%n)"), {Nahoru(PocetHP), PocetHP});
        L << Format(QStringLiteral("pož. hasicí jednotky=%d"), {PocetHJ});
        if (ReadBool(QStringLiteral("PocitatPHP")))
            L << Format(QStringLiteral("zad. hasicí jednotky=%d"), {ZadanHJ});
    }
    L << QStringLiteral("Dodávka pož.vody min. 30 min,");
    L << QStringLiteral("viz. čl. 4.2 ČSN 730873!");
}

QString tUsek02::kratkyVysledek()
{
    if (!ErrorStr().isEmpty())
        return ErrorStr();
    // A zero load ends the short result with this warning alone, whereas dlouhyVysledek warns and
    // still goes on to list the figures.
    if (pvyp == 0)
        return QStringLiteral("POZOR nulové Pvyp!");
    const bool mezivysledky = CurrentPrintOptions().Mezivysledky();
    const rRiziko &U = CelyUsek;
    QStringList L;
    // The simplified calculation shows only the load, the degree and the extinguisher and water
    // lines. It returns before the coefficients and maximum dimensions below.
    if (ZjednodusenyVypocet()) {
        L << Format(QStringLiteral("Pvyp=%n"), {pvyp});
        if (mezivysledky)
            L << Format(QStringLiteral("  S=%n"), {U.S});
        L << Format(QStringLiteral("SPB=%s%s"), {SPB, SPBExt()});
        L << QString();
        hasiceAVoda(L);
        return L.join(kCRLF);
    }

    if (NutnoZDP())
        L << QStringLiteral("Nutno použít zařízení dálkového přenosu EPS!");
    // Unlike ErrorStr above, this text does not replace the result but heads it. The extra line
    // break leaves an empty line under it once the list is joined.
    if (!ErrorStrEx.isEmpty())
        L << ErrorStrEx + kCRLF;
    L << Format(QStringLiteral("p=%n"), {U.p}) << Format(QStringLiteral("a=%n"), {U.a})
      << Format(QStringLiteral("pa=%n"), {U.pa}) << Format(QStringLiteral("b=%n"), {double(b)})
      << Format(QStringLiteral("pn=%n"), {U.pn}) << Format(QStringLiteral("an=%n"), {U.an});
    if (mezivysledky) {
        L << Format(QStringLiteral("  ho=%n"), {U.Ho}) << Format(QStringLiteral("  So=%6.5n"), {U.So})
          << Format(QStringLiteral("  hs=%6.5n"), {U.Hs}) << Format(QStringLiteral("  S=%n"), {U.S})
          << Format(QStringLiteral("  n=%6.5n"), {double(N)}) << Format(QStringLiteral("  k=%6.5n"), {double(k)})
          << Format(QStringLiteral("  F0=%4.3n"), {F0});
    }
    L << Format(QStringLiteral("c=%n"), {double(c)});
    L << Format(OkPodlazi ? QStringLiteral("Pvyp=%n") : QStringLiteral("Pvyp(na 1.podlaží)=%n"), {double(pvyp)});
    const int ulozenaSkupina = ReadInteger(QStringLiteral("Skupina34"));
    // The stored input decides whether this block appears, the method Skupina34() supplies the
    // group that is named. A stored 0 shows no group line, yet its pn*an*c still appears with the
    // intermediate results switched on; any other value than 0 or 1 skips the block.
    if (Norma34() && (ulozenaSkupina == 0 || ulozenaSkupina == 1)) {
        L << QString();
        if (ulozenaSkupina == 1)
            L << Format(QStringLiteral("Změna staveb skupiny %s"), {rimskaSkupina(Skupina34())});
        if (mezivysledky)
            L << Format(QStringLiteral("  pn*an*c=%n"), {Zatizeni34()});
    }
    L << QString() << Format(QStringLiteral("te=%n [min]"), {Te}) << QString()
      << Format(QStringLiteral("SPB=%s%s"), {SPB, SPBExt()}) << Format(QStringLiteral("z=%n"), {Z});
    // A negative MaxDelka is the mark for dimensions without a limit; dlouhyVysledek reads it the
    // same way, so the sign must survive until both texts are made.
    if (MaxDelka < 0)
        L << QStringLiteral("Max bez omezení");
    else
        L << Format(QStringLiteral("max=%nx%n"), {MaxSirka, MaxDelka});
    // The reduced area comes first and the unreduced one in brackets: 50 by 40 gives 1400 (2000).
    if (JeOmezeni_34_5_4() && ReadInteger(QStringLiteral("Podzemi")) > 1)
        L << Format(QStringLiteral("MaxS =%n (%n) m2"), {0.7 * MaxDelka * MaxSirka, MaxDelka * MaxSirka});
    if (PocetKandidatu > 0) {
        L << QString() << Format(QStringLiteral("Kandidáti (%d):"), {PocetKandidatu});
        L << MistnostiMimo();
    }
    L << QString();
    hasiceAVoda(L);
    if (VnitrniVoda) {
        L << QStringLiteral("vnitřní odběrné místo ANO");
        // The limit itself does not count: p = 40 on S = 2500 makes exactly 100000 and adds
        // nothing, p = 50 makes 125000 and adds the line. The test is made only where an inner
        // water outlet is required.
        if (U.p * U.S > 100000)
            L << QStringLiteral("Nutná analýza zdolávání požáru");
        if (VnitrniVodaKov)
            L << QStringLiteral("nehořlavé potrubí ANO");
    }
    L << Format(QStringLiteral("p*S=%n"), {U.p * U.S});
    return L.join(kCRLF);
}

QString tUsek02::GetResult()
{
    try {
        return kratkyVysledek();
    } catch (const Exception &e) {
        // A result text never stops the window that asks for it.
        return e.message();
    }
}

// --- Long result ----------------------------------------------------------------------------

QString tUsek02::dlouhyVysledek()
{
    // The error text is written on each call, empty or not, and OkVypocet starts as false. If the
    // calculation failed, or something below throws before the verdict is known, the stored
    // verdict is therefore a negative one and not that of an earlier run.
    WriteResult(QStringLiteral("Error"), ErrorStr());
    ZapisVarovani();
    WriteResult(QStringLiteral("OkVypocet"), false);
    if (!ErrorStr().isEmpty())
        return ErrorStrToPrint(ErrorStr());

    const bool ok = OkVypocet();
    const TPrintOptions &volby = CurrentPrintOptions();
    WriteBool(QStringLiteral("TiskEx"), volby.TiskEx());
    WriteResult(QStringLiteral("OkVypocet"), ok);
    WriteResult(QStringLiteral("OkPodlazi"), OkPodlazi);
    const rRiziko &U = CelyUsek;

    QStringList L;
    // A compartment without fire load is warned of, and its figures are
    // printed and kept for the report all the same: its p and pv are 0,00,
    // not missing.
    if (pvyp == 0)
        L << QStringLiteral("^EPOZOR nulové Pvyp!");
    if (!ok)
        L << QStringLiteral("^E! ! ! ! !  Výpočet nevyhovuje požadavkům ČSN!");
    if (!ErrorStrEx.isEmpty())
        L << ErrorStrToPrint(ErrorStrEx);

    if (ZjednodusenyVypocet()) {
        L << FormatVys(QStringLiteral("pvyp|Požární zatížení výpočtové pvyp=%n [kg/m2]"), {double(pvyp)});
        // The pattern names its results ahead of the bar, as many as there are values and in the
        // same order: SPB and SPBext here go with SPB and SPBExt(). Keep the two lists in step
        // when changing a line.
        L << FormatVys(QStringLiteral("SPB,SPBext|Stupeň požární bezpečnosti pož.úseku (SPB)=%s%s"), {SPB, SPBExt()});
        L << FormatVys(QStringLiteral("S|Plocha požárního úseku S=%n[m2]"), {U.S});
        DodejVodu(U.p, U.S, PocetHP, VnitrniVoda, VnitrniVodaKov, VnejsiVoda, L, QString());
        return L.join(kCRLF);
    }

    if (Norma34())
        L << FormatVys(QStringLiteral("Skupina34|Změna staveb skupiny =%s"), {rimskaSkupina(Skupina34())});
    L << FormatVys(OkPodlazi ? QStringLiteral("pvyp|Požární zatížení výpočtové pvyp=%n [kg/m2]")
                             : QStringLiteral("pvyp|Požární zatížení výpočtové pvyp(na 1.podlaží)=%n [kg/m2]"),
                   {double(pvyp)});
    for (int i = 0; i < PocMistnosti(); ++i) {
        tMistnost *m = rMistnostI(i);
        if (m->JeZastupce())
            L << FormatVys(QStringLiteral("Zastupce|Soustředěné požární zatížení pro místnost \"%s\""), {m->Name});
    }
    L << FormatVys(QStringLiteral("SPB,SPBext|Stupeň požární bezpečnosti pož.úseku (SPB)=%s%s"), {SPB, SPBExt()});
    L << FormatVys(QStringLiteral("S|Plocha požárního úseku S=%n[m2]"), {U.S});
    L << FormatVys(QStringLiteral("n|Koeficient n=%4.3n"), {double(N)});
    L << FormatVys(QStringLiteral("k|Koeficient k=%4.3n"), {double(k)});
    L << FormatVys(QStringLiteral("So|Plocha otvorů pož.úseku So=%n [m2]"), {U.So});
    L << FormatVys(QStringLiteral("Ho|Průměrná výška otvorů pož.úseku ho=%n [m]"), {U.Ho});
    L << FormatVys(QStringLiteral("F0|Parametr odvětrání Fo=%n"), {F0});
    L << FormatVys(QStringLiteral("Hs|Průměrná světlá výška pož.úseku hs=%n [m]"), {U.Hs});
    L << FormatVys(QStringLiteral("p|Požární zatížení p=%n [kg/m2]"), {U.p});

    // Both values are stored whatever the print option says; the option only decides whether their
    // lines join the text. It is copied into the property on each call, so a value set there
    // earlier does not last.
    WriteResult(QStringLiteral("pn"), Format(QStringLiteral("%n [kg/m2]"), {U.pn}));
    WriteResult(QStringLiteral("an"), Format(QStringLiteral("%n"), {U.an}));
    SetTiskPnAn(volby.TiskPnAn());
    if (TiskPnAn()) {
        L << FormatVys(QStringLiteral("pn|Nahodilé požární zatížení pn=%n [kg/m2]"), {U.pn});
        L << FormatVys(QStringLiteral("an|Součinitel a pro nahodilé požární zatížení an=%n"), {U.an});
    }
    L << FormatVys(QStringLiteral("a|Koeficient a=%n"), {U.a});
    L << FormatVys(QStringLiteral("b|Koeficient b=%n"), {double(b)});
    L << FormatVys(QStringLiteral("c|Koeficient c=%n"), {double(c)});
    L << FormatVys(QStringLiteral("Tn|Normová teplota TN=%n [°C]"), {Tn});
    L << FormatVys(QStringLiteral("Te|Čas zakouření te =%n [min]"), {Te});

    // These two properties are refreshed from the current results before the branches below read
    // them. The second also needs Podzemi above 1, the same condition as in the short result.
    SetOmezeniVelPU(MaxDelka >= 0);
    SetOmezeni_34_5_4(JeOmezeni_34_5_4() && ReadInteger(QStringLiteral("Podzemi")) > 1);
    if (OmezeniVelPU()) {
        L << FormatVys(QStringLiteral("MaxDelka|Maximální délka pož.úseku =%n [m]"), {MaxDelka});
        L << FormatVys(QStringLiteral("MaxSirka|Maximální šířka pož.úseku =%n [m]"), {MaxSirka});
        if (Omezeni_34_5_4())
            L << FormatVys(QStringLiteral("MaxPlocha,MaxPlochaBezOmezeni|Maximální plocha pož.úseku =%n [m2]   "
                                          "^N(%n m2 před omezením dle čl.5.4)"),
                           {0.7 * MaxSirka * MaxDelka, MaxSirka * MaxDelka});
        else
            L << FormatVys(QStringLiteral("MaxPlocha|Maximální plocha pož.úseku =%n [m2]"), {MaxSirka * MaxDelka});
    } else {
        L << QStringLiteral("Maximální rozměry pož.úseku=bez omezení");
        // The size of a negative MaxDelka still carries the computed length, hence the absolute
        // value: -60 with a width of 40 gives 2400 m2. The area is kept twice, inside the text of
        // MaxPlocha and as a plain number in MaxPlochaInfo.
        const double vypocteno = std::abs(MaxDelka) * MaxSirka;
        WriteResult(QStringLiteral("MaxSirka"), QStringLiteral("bez omezení"));
        WriteResult(QStringLiteral("MaxVyska"), QStringLiteral("bez omezení"));
        WriteResult(QStringLiteral("MaxPlocha"), Format(QStringLiteral("bez omezení (vyp. %n m2)"), {vypocteno}));
        WriteResult(QStringLiteral("MaxPlochaInfo"), vypocteno);
    }
    L << FormatVys(QStringLiteral("Zmax|Maximální počet užitných podlaží z=%n"), {Z});
    L << QStringLiteral("/\\/");

    QStringList omezeni;
    if (NutnoZDP())
        omezeni << QStringLiteral("Nutno použít zařízení dálkového přenosu EPS!");
    // The list is stored even when empty, while the printed heading appears only if there is
    // something under it.
    WriteResult(QStringLiteral("OMEZENI"), CommaTextOf(omezeni));
    if (!omezeni.isEmpty())
        L << QStringLiteral("/\\/^1^KOmezení:") << omezeni << QStringLiteral("/\\/");

    // Fire water is sized by the fire load; without one there is nothing to
    // size, as before the figures were printed for such a compartment.
    if (pvyp != 0)
        DodejVodu(U.p, U.S, PocetHP, VnitrniVoda, VnitrniVodaKov, VnejsiVoda, L, QString());
    return L.join(kCRLF);
}

QString tUsek02::GetLongResult()
{
    try {
        return dlouhyVysledek();
    } catch (const Exception &e) {
        // Only the text is replaced by the message; results written before the exception stay as
        // they were written.
        return ErrorStrToPrint(e.message());
    }
}

// --- Printed inputs -----------------------------------------------------------------------

void tUsek02::PrintInput(tTisk *Prn)
{
    // The rows taken out for this compartment's own standard only while it
    // prints, with the bit each had: the descriptors serve every compartment
    // of the family.
    struct Vratit
    {
        QList<QPair<tPrintObj *, tNormy>> radky;
        // The destructor gives the bits back on leaving PrintInput, also when the printing throws.
        // Only bits recorded in radky are set, so a row that never had the bit does not gain it.
        ~Vratit()
        {
            for (const auto &[po, bit] : std::as_const(radky))
                po->ProNormy |= bit;
        }
    } vratit;
    // Without descriptors there is nothing to filter and the base class prints directly.
    if (PrintObjects) {
        const bool zjednoduseny = ZjednodusenyVypocet();
        const tNormy n33 = Normy({33});
        // A family house computed in the simplified way under another code of
        // the family (a file's box left checked) does without the same inputs.
        const tNormy vlastni = MainNorma() == 33 ? tNormy(0) : Normy({MainNorma()});
        for (int i = 0; i < PrintObjects->Count(); ++i) {
            tPrintObj *po = PrintObjects->Items(i);
            if (!zjednoduseny) {
                // The bit of 33 is not handed back by vratit. A simplified compartment leaves it
                // cleared in the shared descriptors, so each full calculation has to set it again
                // before it prints, in all rows.
                po->ProNormy |= n33;
                continue;
            }
            const QString name = po->Name;
            // An input the simplified calculation does without has no value
            // that applies to it.
            if (name.compare(QLatin1String("KoeficientC"), Qt::CaseInsensitive) == 0
                || name.compare(QLatin1String("SM"), Qt::CaseInsensitive) == 0
                || name.compare(QLatin1String("PolohaUseku"), Qt::CaseInsensitive) == 0 || po->JenPlnyVypocet) {
                po->ProNormy &= ~n33;
                // For a compartment whose main standard is 33 the mask vlastni is empty, so
                // nothing is recorded here and the line above has done the whole work.
                if (po->ProNormy & vlastni) {
                    vratit.radky.append({po, po->ProNormy & vlastni});
                    po->ProNormy &= ~vlastni;
                }
            }
        }
    }
    // The base class prints while the bits are still out; vratit is destroyed only after this
    // call, so the call must stay in its scope.
    tUsek::PrintInput(Prn);
}
