/*
 * Turns the finished calculation of a compartment into text, a short one from GetResult and a long
 * one from GetLongResult. Neither computes the fire figures: both read the fields left by the
 * calculation, so it must have run first. GetLongResult also writes values under result keys as it
 * goes, while GetResult just builds its lines. In both, a text in ErrorStr replaces the whole
 * result, whereas ErrorStrEx is shown and the output goes on. The simplified warehouse method
 * (TauE45) leaves early with a reduced set of lines, and garages, warehouses and local fire load
 * add their own blocks.
 */
#include "csn0804/Objekty04.h"

#include "CommaText.h"
#include "CalcRun.h"
#include "Common.h"
#include "Format.h"
#include "PrintOptions.h"

#include <algorithm>

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// The clamp keeps the index inside the name table: -1 gives entry 0 and 12 gives entry 10. The
// same names serve the change-of-use group of Norma 344.
QString nazevSPB(int i)
{
    return gNazvySPB[std::clamp(i, 0, 10)];
}

QString vyzadovano(bool v)
{
    return v ? QStringLiteral("vyžadováno") : QStringLiteral("nevyžadováno");
}

} // namespace

// --- the short result ------------------------------------------------------------------

QString tUsek04::GetResult()
{
    // After such an error the figures may be left over or half done, so nothing but the message is
    // returned.
    if (!ErrorStr().isEmpty())
        return ErrorStr();

    const bool mezi = CurrentPrintOptions().Mezivysledky();
    QStringList S;
    if (!ErrorStrEx.isEmpty())
        S << ErrorStrEx;

    // The sign of HscMax carries the meaning: 0 is no limit, a positive value is the limit in
    // metres, a negative one forbids the use. In the table of VybaveniSklad, Skupina45 3 with
    // group 1 to 5 and c up to 0.5 gives 0, while Skupina45 2 with group 6 and c above 0.8 gives
    // -1.
    const auto skladRadky = [&] {
        S << Format(QStringLiteral("Skupina provozu skladů=%s"), {SPS});
        if (HscMax() == 0)
            S << QStringLiteral("Hsc max=bez omezení");
        else if (HscMax() > 0)
            S << Format(QStringLiteral("Hsc max=%n"), {HscMax()});
        else
            S << QStringLiteral("Nesmí být použito!");
    };
    const auto zdp = [&] {
        if (ReadBool(ResultKey(QStringLiteral("NutnoZDP"))))
            S << QStringLiteral("Nutno použít zařízení dálkového přenosu EPS!");
    };
    const auto hasiciPristroje = [&] {
        if (ReadBool(QStringLiteral("PisPHJ"))) {
            // Both forms of the count are shown, the one from Nahoru and, in brackets, the
            // unrounded PocetHP it comes from.
            S << Format(QStringLiteral("hasicí přístroje=%d (%n)"), {Nahoru(PocetHP), PocetHP});
            S << Format(QStringLiteral("pož. hasicí jednotky=%d"), {PocetHJ});
            if (ReadBool(QStringLiteral("PocitatPHP")))
                S << Format(QStringLiteral("zad. hasicí jednotky=%d"), {ZadanHJ});
        }
    };

    // The simplified method takes Q and the area from the input and reads Tau e from a table,
    // without the rooms. It therefore returns before the lines for p, Tau and Smax, which it does
    // not set.
    if (TauE45) {
        skladRadky();
        if (mezi) {
            S << Format(QStringLiteral("  Q=%4.3n"), {Q});
            S << Format(QStringLiteral("  S=%4.2n"), {CelyUsek.S});
        }
        zdp();
        S << Format(QStringLiteral("Taue=%n"), {Taue});
        // The degree, the smoke-filling time the routes are judged by and
        // the extinguishers, as the full method shows them.
        S << QString() << Format(QStringLiteral("SPB=%s%s"), {SPB, SPBExt()});
        S << Format(QStringLiteral("te=%n [min]"), {Te});
        // The lambda tests PisPHJ itself; the test is repeated here so that no blank line is left
        // when the extinguishers are not shown.
        if (ReadBool(QStringLiteral("PisPHJ"))) {
            S << QString();
            hasiciPristroje();
        }
        return S.join(kCRLF);
    }

    if (Norma45) {
        skladRadky();
        if (mezi) {
            S << Format(QStringLiteral("  Q=%4.3n"), {Q});
            S << Format(QStringLiteral("  Pn=%4.3n"), {CelyUsek.pn});
        }
    }
    zdp();
    if (Garaze) {
        S << Format(QStringLiteral("Maximální počet stání=%d"), {MaxPocetStani});
        if (OddeleniGarazi)
            S << Format(QStringLiteral("Max. počet stání v oddělení=%d"), {MaxPocetStaniOdd});
        if (mezi) {
            // xStani was saved by GarazeZaver before any correction, so for a collective garage
            // the reader can follow the sum: 190 with X 0.9, Y 2 and Z 1 leads to 342.
            S << Format(QStringLiteral("  Max=%n (před korekcí)"), {xStani});
            // For the other garage types GarazeZaver leaves X, Y and Z at 0, which would look like
            // factors that wipe out the limit.
            if (TypGarazi == 2) {
                S << Format(QStringLiteral("  X=%n"), {X});
                S << Format(QStringLiteral("  Y=%n"), {Y});
                S << Format(QStringLiteral("  Z=%n"), {Z});
            }
        }
        if (NePHM)
            S << QStringLiteral("Podle I.3.13 v PU nesmí být uloženy pohonné hmoty!");
        if (NutnoOsvetleni())
            S << QStringLiteral("Hromadná garáž musí mít nouzové osvětlení (viz. I.6.4)");
        if (ReadBool(QStringLiteral("Plyn")))
            S << QStringLiteral("Nutno použít detektor(y) úniku plynu se zvukovou a světelnou signalizací a účinným "
                                "větráním dle ČSN 736058 čl. 5.3, 5.4.")
              << QString();
    }

    // The labels do not follow the field names: CelyUsek.p is printed as p_, and pvoda as p. The
    // long result uses the same pairing.
    S << Format(QStringLiteral("p_=%n"), {CelyUsek.p});
    S << Format(QStringLiteral("p=%n"), {CelyUsek.pvoda});
    S << Format(QStringLiteral("pn=%n"), {CelyUsek.pn});
    if (MistniZatizeni)
        S << Format(QStringLiteral("pm=%n"), {Pm});

    // OkPodlazi changes only the label; the value is Tau either way.
    S << Format(OkPodlazi ? QStringLiteral("Tau=%n") : QStringLiteral("Tau (na 1.podlaží)=%n"), {Tau});
    if (MistniZatizeni)
        S << Format(QStringLiteral("Taum=%n"), {Taum});
    S << Format(QStringLiteral("Tau e=%n"), {Taue});
    if (MistniZatizeni) {
        S << Format(QStringLiteral("Tau em=%n"), {Tauem});
        if (mezi) {
            S << Format(QStringLiteral("  vvm=%n"), {vvm});
            S << Format(QStringLiteral("  vpm=%n"), {vpm});
        }
    }

    // Smax is printed even when NemusiSmax lifts the limit, with the note below it.
    S << Format(QStringLiteral("Smax=%n"), {Smax});
    if (NemusiSmax)
        S << QStringLiteral("Lze použít bez omezení (viz. článek 7.1.7/8)");
    S << QString();

    const int skupina34 = ReadInteger(QStringLiteral("Skupina34"));
    // The typed index decides whether this block appears, while the name printed comes from the
    // Skupina34() method. Index 0 gives no group line, just the mean p when intermediate results
    // are on.
    if (Norma == 344 && skupina34 < 2) {
        S << QString();
        if (skupina34 == 1)
            S << Format(QStringLiteral("Změna staveb skupiny %s"), {nazevSPB(Skupina34())});
        if (mezi)
            S << Format(QStringLiteral("  průměrné p=%n"), {CelyUsek.p});
    }

    S << QString() << Format(QStringLiteral("te=%n [min]"), {Te});

    if (mezi) {
        S << QString();
        S << Format(QStringLiteral("  C=%4.3n"), {c});
        S << Format(QStringLiteral("    dC1=%4.3n"), {dC1});
        S << Format(QStringLiteral("    dC2=%4.3n"), {dC2});
        S << Format(QStringLiteral("    dC3=%4.3n"), {dC3});
        if (!ErrorC.isEmpty())
            S << Format(QStringLiteral("    %s"), {ErrorC});
        S << Format(QStringLiteral("  F0=%4.3n"), {F0});
        S << Format(QStringLiteral("  F1=%4.3n"), {F1});
        S << Format(QStringLiteral("  F2=%4.3n"), {F2});
        S << Format(QStringLiteral("  Sk=%n"), {CelyUsek.Sk});
        S << Format(QStringLiteral("  K3=%4.3n"), {K3});
        S << Format(QStringLiteral("  K4=%4.3n"), {K4});
        S << Format(QStringLiteral("  K5=%4.3n"), {K5});
        S << Format(QStringLiteral("  K6=%4.3n"), {K6});
        S << Format(QStringLiteral("  K7=%4.3n"), {K7});
        S << Format(QStringLiteral("  K8=%4.3n"), {K8});
        S << Format(QStringLiteral("  P1=%n"), {P1});
        S << Format(QStringLiteral("  P2=%n"), {P2});
        S << Format(QStringLiteral("  P1v=%n"), {P1v});
        S << Format(QStringLiteral("  P2v=%n"), {P2v});
        S << Format(QStringLiteral("  P1x=%n"), {P1x});
        S << Format(QStringLiteral("  P2x=%n"), {P2x});
        S << Format(QStringLiteral("  K_=%n"), {K_});
        S << Format(QStringLiteral("  Vm=%n"), {Vm});
        S << Format(QStringLiteral("  Vv=%n"), {Vv});
        S << Format(QStringLiteral("  Gama=%n"), {Gama});
        S << Format(QStringLiteral("  ho=%n"), {CelyUsek.Ho});
        S << Format(QStringLiteral("  So=%6.5n"), {CelyUsek.So});
        S << Format(QStringLiteral("  hs=%6.5n"), {CelyUsek.Hs});
        S << Format(QStringLiteral("  S=%n"), {CelyUsek.S});
    }

    S << QString() << Format(QStringLiteral("SPB=%s%s"), {SPB, SPBExt()});
    if (MistniZatizeni)
        S << Format(QStringLiteral("SPBm=%s"), {SPBm});

    if (PocetKandidatu > 0) {
        S << QString() << Format(QStringLiteral("Kandidáti (%d):"), {PocetKandidatu});
        S << MistnostiMimo();
    }

    S << QString();
    hasiciPristroje();
    S << QStringLiteral("Dodávka pož.vody min. 30 min,") << QStringLiteral("viz. čl. 4.2 ČSN 730873!");
    if (VnitrniVoda)
        S << QStringLiteral("vnitřní odběrné místo ANO");
    // The limit is strict: 100 kg/m2 over 1000 m2 gives exactly 100000 and no note, 200 kg/m2 over
    // 600 m2 gives 120000 and prints it.
    if (CelyUsek.pvoda * CelyUsek.S > 100000)
        S << QStringLiteral("Nutná analýza zdolávání požáru");
    if (VnitrniVodaKov)
        S << QStringLiteral("nehořlavé potrubí ANO");

    // The local load has its own extinguisher count and water flag (the SZ fields), so they are
    // listed apart from those of the whole compartment.
    if (MistniZatizeni) {
        S << QString() << QStringLiteral("Pro místní soustředěné zatížení:");
        S << Format(QStringLiteral("hasicí přístroje=%d (%n)"), {Nahoru(PocetHPSZ), PocetHPSZ});
        if (VnitrniVodaSZ)
            S << QStringLiteral("rozvody vnitřní vody ANO");
    }
    S << Format(QStringLiteral("p*S=%n"), {PxS});
    return S.join(kCRLF);
}

// --- the long result -------------------------------------------------------------------

QString tUsek04::GetLongResult()
{
    // OkVypocet is set to false and the error text and warnings are stored before the early
    // return, so a failed calculation does not keep the positive verdict of an earlier one.
    WriteResult(QStringLiteral("OkVypocet"), false);
    WriteResult(QStringLiteral("Error"), ErrorStr());
    ZapisVarovani();
    if (!ErrorStr().isEmpty())
        return ErrorStrToPrint(ErrorStr());

    // The verdict is asked for only once there is no error, and it replaces the false written
    // above.
    const bool ok = OkVypocet();
    const TPrintOptions &volby = CurrentPrintOptions();
    WriteBool(QStringLiteral("TiskEx"), volby.TiskEx());
    WriteResult(QStringLiteral("OkVypocet"), ok);
    WriteResult(QStringLiteral("TauE45"), TauE45);
    WriteResult(QStringLiteral("NutnoEPS"), NutnoEPS());
    WriteResult(QStringLiteral("NutnoEPSstr"), vyzadovano(NutnoEPS()));
    WriteResult(QStringLiteral("NutnoSOZ"), NutnoSOZ);
    WriteResult(QStringLiteral("NutnoSOZstr"), vyzadovano(NutnoSOZ));
    WriteResult(QStringLiteral("NutnoSHZ"), NutnoSHZ);
    QString shz;
    // A requirement wins over the explanation: the note on čl. 7.2.7 appears only when SHZ is not
    // required, SkupinaPV is 6 and VznikVybuchu is set.
    if (NutnoSHZ)
        shz = QStringLiteral("vyžadováno");
    else if (ReadInteger(QStringLiteral("SkupinaPV")) == 6 && ReadBool(QStringLiteral("VznikVybuchu")))
        shz = QStringLiteral("nevyžadováno (viz. čl. 7.2.7, adekvátní požární zařízení)");
    else
        shz = QStringLiteral("nevyžadováno");
    WriteResult(QStringLiteral("NutnoSHZstr"), shz);
    WriteResult(QStringLiteral("Garaze"), Garaze);
    WriteResult(QStringLiteral("OkPodlazi"), OkPodlazi);
    WriteResult(QStringLiteral("NePHM"), NePHM);
    WriteResult(QStringLiteral("MistniZatizeni"), MistniZatizeni);

    QStringList S;
    if (!ok)
        S << QStringLiteral("^E! ! ! ! !  Výpočet nevyhovuje požadavkům ČSN!");
    if (!ErrorStrEx.isEmpty())
        S << ErrorStrToPrint(ErrorStrEx);

    // The restrictions are collected here by the lambdas below and printed by zaver, so the
    // collecting ones must run before it; anything added later would be lost.
    QStringList omezeni;
    const auto omezeniZakladni = [&] {
        // NutnoSHZ2 is read back from the stored results, not from a field, so it must have been
        // written before this text is made. It goes first because its sentence names the clause;
        // the general one is used only without it. NutnoODV and NutnoSOZ below work the same way.
        if (ReadBool(ResultKey(QStringLiteral("NutnoSHZ2"))))
            omezeni << QStringLiteral("Nutno použít samočinné hasicí zařízení (SHZ)! Viz. ČSN 730804 čl. 7.2.7!");
        else if (NutnoSHZ)
            omezeni << QStringLiteral("Nutno použít samořinné hasicí zařízení (SHZ)!");
        if (NutnoEPS())
            omezeni << QStringLiteral("Nutno použít elektrickou požární signalizaci (EPS)!");
        if (ReadBool(ResultKey(QStringLiteral("NutnoODV"))))
            omezeni << QStringLiteral("Nutno použít samočinné odvětrací zařízení! Viz. ČSN 730804 čl. 7.2.8!");
        else if (NutnoSOZ)
            omezeni << QStringLiteral("Nutno použít samočinné odvětrací zařízení!");
    };
    const auto omezeniGarazi = [&] {
        if (!Garaze)
            return;
        if (ReadBool(QStringLiteral("Plyn")))
            omezeni << QStringLiteral("Nutno použít detektor(y) úniku plynu se zvukovou a světelnou signalizací a "
                                      "účinným větráním dle ČSN 736058 čl. 5.3, 5.4.");
        if (NePHM)
            omezeni << QStringLiteral("Podle I.3.13 v PU nesmí být uloženy pohonné hmoty!");
    };
    const auto blokSkladu = [&] {
        S << FormatVys(QStringLiteral("SPS|Skupina provozu skladů=%s"), {SPS});
        S << FormatVys(QStringLiteral("Q|Průměrný tepelný výkon Q=%n [MW/m2]"), {Q});
        // The raw number is stored, with 0 still meaning no limit and a negative value a forbidden
        // use; a reader of this key has to apply the same rule as the text below.
        WriteResult(QStringLiteral("HscMax"), HscMax());
        if (HscMax() == 0)
            S << QStringLiteral("Mezní skladovací výška [m]=bez omezení");
        else if (HscMax() < 0)
            S << QStringLiteral("^ENesmí být použito! Pro danou skupinu a typ skladů (viz 4.1 a-d a tabulku 1) nelze "
                                "použít!");
        else
            S << Format(QStringLiteral("Mezní skladovací výška [m]=%n"), {HscMax()});
    };
    const auto zaver = [&] {
        S << QString();
        // Written even when the list is empty, so restrictions from an earlier run do not stay in
        // the results.
        WriteResult(QStringLiteral("OMEZENI"), CommaTextOf(omezeni));
        if (!omezeni.isEmpty())
            S << QStringLiteral("^1^KOmezení:") << omezeni << QString();
    };

    // The restrictions are gathered before zaver here too, but those for garages are left out of
    // the simplified warehouse output.
    if (TauE45) {
        blokSkladu();
        omezeniZakladni();
        S << FormatVys(QStringLiteral("TauE|Ekvivalentní doba požáru Tau e=%n [min]"), {Taue});
        S << FormatVys(QStringLiteral("SPB|Stupeň požární bezpečnosti pož.úseku (SPB)=%s"), {SPB});
        S << FormatVys(QStringLiteral("Te|Čas zakouření te=%n [min]"), {Te});
        zaver();
        return S.join(kCRLF);
    }

    // Unlike the short result, this line appears for each compartment of Norma 344, whatever index
    // was typed.
    if (Norma == 344)
        S << FormatVys(QStringLiteral("Skupina34|Změna staveb skupiny=%s"), {nazevSPB(Skupina34())});
    if (Norma45)
        blokSkladu();
    omezeniZakladni();
    omezeniGarazi();
    if (Garaze) {
        S << FormatVys(QStringLiteral("MaxPocetStani|Maximální počet stání=%d"), {MaxPocetStani});
        if (OddeleniGarazi)
            S << FormatVys(QStringLiteral("MaxPocetStaniOdd|Maximální počet stání v oddělení=%d"), {MaxPocetStaniOdd});
        if (NutnoOsvetleni())
            S << QStringLiteral("Hromadná garáž musí mít nouzové osvětlení (viz. I.6.4)");
    }
    S << FormatVys(OkPodlazi ? QStringLiteral("Tau|Pravděpodobná doba požáru Tau=%n [min]")
                             : QStringLiteral("Tau|Pravděpodobná doba požáru Tau(na 1.podlaží)=%n [min]"),
                   {Tau});
    S << FormatVys(QStringLiteral("TauE|Ekvivalentní doba požáru Tau e=%n [min]"), {Taue});
    for (const tLine &l : std::as_const(fMistnosti)) {
        // qobject_cast gives null for an entry that is not a tMistnost, so the test of m has to
        // come before JeZastupce is called.
        auto *m = qobject_cast<tMistnost *>(l.obj);
        if (m && m->JeZastupce())
            S << FormatVys(QStringLiteral("Zastupce|Soustředěné požární zatížení pro místnost \"%s\""), {m->Name});
    }
    // Two names before the bar go with the two values, the degree and its extension; keep their
    // order in step when changing the text.
    S << FormatVys(QStringLiteral("SPB,SPBExt|Stupeň požární bezpečnosti pož.úseku (SPB)=%s%s"), {SPB, SPBExt()});
    if (TG() > 0)
        S << FormatVys(QStringLiteral("TG|Teplota v hořícím prostoru=%n [°C]"), {TG()});
    if (MistniZatizeni) {
        S << QStringLiteral("^U^KMístní soustředěné zatížení:^U");
        S << FormatVys(QStringLiteral("TauM|Pravděpodobná doba požáru Tau m=%n [min]"), {Taum});
        S << FormatVys(QStringLiteral("TauEM|Ekvivalentní doba požáru Tau em=%n [min]"), {Tauem});
        S << FormatVys(QStringLiteral("SPBM|Stupeň požární bezpečnosti=%s"), {SPBm});
        S << FormatVys(QStringLiteral("TGM|Teplota v hořícím prostoru=%n [°C]"), {TGM()});
    }
    S << FormatVys(QStringLiteral("S|Plocha požárního úseku S=%n [m2]"), {CelyUsek.S});
    S << FormatVys(QStringLiteral("So|Plocha otvorů pož.úseku So=%n [m2]"), {CelyUsek.So});
    S << FormatVys(QStringLiteral("Ho|Průměrná výška otvorů pož.úseku ho=%n [m]"), {CelyUsek.Ho});
    S << FormatVys(QStringLiteral("Hs|Průměrná světlá výška pož.úseku hs=%n [m]"), {CelyUsek.Hs});
    S << FormatVys(QStringLiteral("p_|Průměrné požární zatížení p^-s pruhem^#=%n [kg/m2]"), {CelyUsek.p});
    S << FormatVys(QStringLiteral("p|Požární zatížení p=%n [kg/m2]"), {CelyUsek.pvoda});
    // Stored with its unit whether or not pn is printed; the print option governs just the line
    // below.
    WriteResult(QStringLiteral("pn"), Format(QStringLiteral("%n [kg/m2]"), {CelyUsek.pn}));
    SetTiskPnAn(volby.TiskPnAn());
    if (TiskPnAn())
        S << FormatVys(QStringLiteral("pn|Nahodilé požární zatížení pn=%n [kg/m2]"), {CelyUsek.pn});
    S << FormatVys(QStringLiteral("Smax|Maximální plocha pož.úseku =%n [m2]"), {Smax});
    if (NemusiSmax)
        S << FormatVys(QStringLiteral("NemusiSmaxTxt|Lze použít %s"), {"bez omezení (viz. článek 7.1.7/8)"});
    S << FormatVys(QStringLiteral("Te|Čas zakouření te=%n [min]"), {Te});
    // These factors are details for the extended print. P1 and P2 after the block are printed
    // regardless of that option.
    if (volby.TiskEx()) {
        S << FormatVys(QStringLiteral("F0|Parametr odvětrání Fo=%n"), {F0});
        S << FormatVys(QStringLiteral("F1|Parametr odvětrání F1=%n"), {F1});
        S << FormatVys(QStringLiteral("F2|Parametr odvětrání F2=%n"), {F2});
        S << FormatVys(QStringLiteral("K3x|Koeficient k3=%n"), {K3});
        S << FormatVys(QStringLiteral("K4x|Koeficient k4=%n"), {K4});
        S << FormatVys(QStringLiteral("K5x|Koeficient k5=%n"), {K5});
        S << FormatVys(QStringLiteral("K6x|Koeficient k6=%n"), {K6});
        S << FormatVys(QStringLiteral("K7x|Koeficient k7=%n"), {K7});
        S << FormatVys(QStringLiteral("K8x|Koeficient k8=%n"), {K8});
        S << FormatVys(QStringLiteral("K_|Koeficient K_=%n"), {K_});
        S << FormatVys(QStringLiteral("Vm|Rychlost odhořívání vm=%n"), {Vm});
        S << FormatVys(QStringLiteral("Vv|Rychlost odhořívání vv=%n"), {Vv});
        S << FormatVys(QStringLiteral("Gama|Součinitel Gama=%n"), {Gama});
    }
    S << FormatVys(QStringLiteral("P1|Pravděpodobnost vzniku a rozšíření požáru P_1 =%n [e.r.]"), {P1});
    S << FormatVys(QStringLiteral("P2|Pravděpodobnost rozsahu škod zp. požárem P_2 =%n [e.r.]"), {P2});
    // Called when no more restrictions can be added, which places them ahead of the fire water
    // lines.
    zaver();
    WriteResult(QStringLiteral("EPS"), ReadBool(QStringLiteral("EPSano")));
    DodejVodu(CelyUsek.pvoda, CelyUsek.S, PocetHP, VnitrniVoda, VnitrniVodaKov, VnejsiVoda, S, QString());
    // The flag alone is not enough, since the block reads the room through fMistniMistnost; a null
    // pointer skips it.
    if (MistniZatizeni && fMistniMistnost) {
        tMistnost04 *R = fMistniMistnost;
        S << QString();
        // FormatVys is called on the room here, not on the compartment as in the lines above.
        S << R->FormatVys(
            QStringLiteral("MistnostZaCelyUsek|Mistnost^IMístní soustředěné zatížení v místnosti \"%s\""), {R->Name});
        // The same routine runs a second time with the load and area of the room and the SZ
        // counts; VnitrniVodaKov is the one value shared with the first call.
        DodejVodu(R->Riziko.pvoda, R->Riziko.S, PocetHPSZ, VnitrniVodaSZ, VnitrniVodaKov, VnejsiVodaSZ, S,
                  QStringLiteral("sz"));
    }
    return S.join(kCRLF);
}

bool tUsek04::Printed(int I)
{
    const bool r = tUsek::Printed(I);
    // The mask looks at the two lowest bits of I: with 1, 2, 3 or 5 open storage is left out, with
    // 4 the answer of the base class stands. A refusal from the base class is never turned into a
    // yes.
    if (r && (I & 3) != 0)
        return !ReadBool(QStringLiteral("VolnySklad"));
    return r;
}
