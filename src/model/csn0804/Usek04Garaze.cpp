/*
 * Works out how many cars a garage may hold and which equipment it must have. GarazePriprava reads
 * the input, takes the table value through TabulkaStani and adjusts K7 and K8; GarazeZaver then
 * corrects that value, raises the messages and settles water and alarms. Both work on shared
 * fields of the compartment, and for collective garages F0 must be known before either runs.
 * GarazeZaver scales MaxPocetStani in place, so running it again needs a fresh GarazePriprava
 * first.
 */
#include "csn0804/Objekty04.h"

#include "Common.h"

#include <algorithm>

// Garages after annex I of ČSN 73 0804: the largest number of parking places
// and its corrections, the limits of k7 and k8 and the warnings on gas fuel,
// car stackers, alarms and sprinklers.

int tUsek04::TabulkaStani(int Tabulka)
{
    // [table][row][construction system]: row garages, collective garages,
    // one section of a collective garage.
    static const int tabulky[3][4][3] = {
        {{36, 24, 12}, {28, 18, 8}, {24, 16, 8}, {18, 12, 6}},
        {{190, 95, 45}, {50, 25, 15}, {135, 65, 30}, {40, 20, 10}},
        {{75, 40, 20}, {25, 15, 6}, {60, 25, 10}, {15, 10, 5}},
    };
    if (Tabulka < 0 || Tabulka > 2)
        return 0;
    // Rows 0 and 1 serve free-standing garages, 2 and 3 the others; within each pair the second is
    // for a nonzero SkupinaGarazi. Table 1, not free-standing, group 1, MaterialU 0 gives row 3,
    // column 0: 40.
    const int radek = (VolneStojici ? 0 : 2) + (SkupinaGarazi == 0 ? 0 : 1);
    const int sloupec = std::clamp(ReadInteger(QStringLiteral("MaterialU")), 0, 2);
    return tabulky[Tabulka][radek][sloupec];
}

bool tUsek04::GarazOtevrena()
{
    return F0 >= 0.08;
}

// Below 0.025 a collective garage with dC3x still counts as semi-open. GarazUzavrena excludes
// exactly that case, so the two must change together.
bool tUsek04::GarazPolootevrena()
{
    if (F0 >= 0.025 && F0 < 0.08)
        return true;
    return TypGarazi == 2 && F0 < 0.025 && ReadBool(QStringLiteral("dC3x"));
}

bool tUsek04::GarazUzavrena()
{
    return F0 < 0.025 && !(TypGarazi == 2 && ReadBool(QStringLiteral("dC3x")));
}

void tUsek04::GarazePriprava()
{
    SetNutnoOsvetleni(false);
    PocetStani = ReadInteger(QStringLiteral("PocetStani"));
    SkupinaGarazi = ReadInteger(QStringLiteral("SkupinaGarazi"));
    TypGarazi = ReadInteger(QStringLiteral("TypGarazi"));
    VolneStojici = ReadBool(QStringLiteral("VolneStojici"));
    OddeleniGarazi = ReadBool(QStringLiteral("Oddeleni"));
    const bool zakladac = ReadBool(QStringLiteral("Zakladac"));
    const int typZakladace = ReadInteger(QStringLiteral("TypZakladace"));

    // These rules override the VolneStojici just read, so they must precede TabulkaStani, which
    // picks the row by it. For a row garage with SkupinaGarazi 0 and MaterialU 0, gas fuel lowers
    // 36 places to 24.
    if (TypGarazi == 1) {
        if (ReadBool(QStringLiteral("Plyn")) || zakladac)
            VolneStojici = false;
    } else if (TypGarazi == 2 && zakladac) {
        if (typZakladace == 0) {
            if (SkupinaGarazi == 0 && (GarazOtevrena() || GarazPolootevrena()) && OddeleniGarazi)
                VolneStojici = false;
        } else if (typZakladace == 1) {
            VolneStojici = ReadBool(QStringLiteral("ZaklSamocinny"));
            if (fPHZ && ReadInteger(QStringLiteral("C2t")) < 2)
                VolneStojici = false;
        }
    }

    switch (TypGarazi) {
    case 0:
        MaxPocetStani = 3;
        break;
    case 1:
        MaxPocetStani = TabulkaStani(0);
        break;
    case 2:
        MaxPocetStaniOdd = OddeleniGarazi ? TabulkaStani(2) : 0;
        MaxPocetStani = TabulkaStani(1);
        SetNutnoOsvetleni(GarazUzavrena() || GarazPolootevrena());
        break;
    default:
        break;
    }
    NePHM = TypGarazi == 2;

    if (ReadInteger(QStringLiteral("MaterialU")) > 0 && K8 > 1.25)
        K8 = 1.25;
    // Sets a floor and leaves a higher K7 alone: 1.7 stays for a free-standing garage and becomes
    // 2.0 otherwise.
    if (TypGarazi == 2) {
        K7 = std::max(K7, VolneStojici ? 1.5 : 2.0);
        if (zakladac && typZakladace == 1)
            K7 = std::max(K7, 2.5);
    }
}

void tUsek04::GarazeZaver()
{
    X = Y = Z = 0;
    xStani = MaxPocetStani;
    const bool plyn = ReadBool(QStringLiteral("Plyn"));
    const int poloha = ReadInteger(QStringLiteral("PolohaUseku"));
    const int pocetStani = ReadInteger(QStringLiteral("PocetStani"));
    const bool dC1x = ReadBool(QStringLiteral("dC1x"));
    const bool dC2x = ReadBool(QStringLiteral("dC2x"));
    const int druh = ReadInteger(QStringLiteral("DC2xx"));
    const int c2t = ReadInteger(QStringLiteral("C2t"));

    // SkupinaGarazi 1 is group 2 in the message. The comparison uses the table value, before the
    // corrections below.
    if (xStani < PocetStani && ReadInteger(QStringLiteral("SkupinaGarazi")) == 1 && !fSHZneboDHZ)
        ErrorEx(QStringLiteral("V garážích skupiny 2 musí být SHZ nebo DHZ!"));

    if (TypGarazi == 0) {
        if (plyn)
            MaxPocetStani = MaxPocetStani / 2;
        return;
    }

    if (TypGarazi == 1) {
        // From a table value of 24 for a garage that is not free-standing, SHZ or DHZ gives 36 and
        // PHZ gives 30; with both flags set the factors multiply.
        if (fSHZneboDHZ)
            MaxPocetStani = VolneStojici ? 2 * MaxPocetStani : CeilInt(MaxPocetStani * 1.5);
        if (fPHZ)
            MaxPocetStani = VolneStojici ? CeilInt(MaxPocetStani * 1.5) : CeilInt(MaxPocetStani * 1.25);
        // Here gas does not lower the stored limit; the wanted places are compared with half of
        // it, and a nonzero poloha rules gas out altogether.
        if (plyn) {
            if (poloha == 0) {
                if (CeilInt(MaxPocetStani * 0.5) < pocetStani)
                    ErrorEx(QStringLiteral("S požadovaným počtem stání nelze použít plynové palivo! Viz. I.2.3.1b"));
            } else {
                ErrorEx(QStringLiteral("V podzemním podlaží nelze použít řadová garáž s plynovým palivem!"));
            }
        }
        return;
    }

    if (TypGarazi != 2)
        return;

    const bool otevrena = GarazOtevrena();
    const bool polootevrena = GarazPolootevrena();
    const bool uzavrena = GarazUzavrena();
    if (plyn && uzavrena)
        ErrorEx(QStringLiteral("V uzavřeném PU nesmí být umistěny vozidla na plynové palivo. Viz. I.2.3.1"));
    X = otevrena ? 1.3 : (polootevrena ? 0.9 : (uzavrena ? 0.25 : 0));
    Y = 1;
    // Y stays 1 without dC2x, for druh 3, and for druh 2 when c2t is neither 0 nor 1.
    if (dC2x) {
        switch (druh) {
        case 0:
            Y = 2.5;
            break;
        case 1:
            Y = 2.0;
            break;
        case 2:
            if (c2t == 0)
                Y = 1.5;
            else if (c2t == 1)
                Y = 1.3;
            break;
        case 4:
            Y = 2.0;
            break;
        default:
            break;
        }
    }
    Z = ReadBool(QStringLiteral("Oddeleni")) ? 1.5 : 1;
    // The uncorrected value is kept because the water and alarm thresholds below are fractions of
    // it. A table value of 190, semi-open (0.9), druh 1 (2.0) and undivided (1) gives 342.
    MaxPocetStani0 = MaxPocetStani;
    MaxPocetStani = CeilInt(MaxPocetStani * X * Y * Z);

    if (ReadBool(QStringLiteral("Zakladac"))) {
        const int typZakladace = ReadInteger(QStringLiteral("TypZakladace"));
        if (typZakladace == 0) {
            if (PocetStani > 20 && SkupinaGarazi == 0 && (otevrena || polootevrena) && OddeleniGarazi
                && !(dC1x && dC2x && druh <= 1)
                && (X < 0.9 || PocetStani >= 40 || poloha >= 2))
                ErrorEx(QStringLiteral("Nelze použít bez EPS a SHZ nebo DHZ!"));
        } else if (typZakladace == 1) {
            if (ReadInteger(QStringLiteral("MaterialU")) > 0)
                ErrorEx(QStringLiteral("Musí být nehořlavý konstrukční systém!"));
            if (!otevrena && !(polootevrena && fSHZneboDHZ))
                ErrorEx(QStringLiteral("Nelze použít hromadný zakladač (viz. I.3.7)!"));
            // Y reaches 2.5 only with druh 0, so below ground this stacker needs that equipment
            // and a garage that is not enclosed.
            if (poloha > 0 && (uzavrena || Y < 2.5))
                ErrorEx(QStringLiteral("Nelze použít v podzemí (viz. I.3.7)!"));
            if (!otevrena && (!polootevrena || Y < 2.0))
                ErrorEx(QStringLiteral("Nelze použít uzavřený požární úsek garáží (viz. I.3.7)!"));
            if (dC2x && druh == 0)
                PocetHP = 0;
        }
    }

    // Water is only taken away here, never added. With a table value of 40, an enclosed garage
    // without SHZ or DHZ drops it at 9 places and keeps it at 10.
    if (fSHZneboDHZ || CeilInt(0.25 * MaxPocetStani0) > pocetStani
        || ((otevrena || polootevrena) && CeilInt(MaxPocetStani0) >= pocetStani)) {
        VnitrniVoda = false;
        VysvetliProcNeniVoda = QStringLiteral(" (viz. I.7.4 ČSN 730804)");
    }
    // Required whether or not the garage has it; the warning only when it
    // has not.
    fGarazNutnoEPS = plyn || CeilInt(0.2 * MaxPocetStani0) < pocetStani;
    if (plyn && !fEPSneboOdv)
        ErrorEx(QStringLiteral("V hromadných garážích s plynovými palivy musí být EPS!"));
    // The threshold must match the one in fGarazNutnoEPS: from a table value of 40, 8 places pass
    // and 9 need the alarm.
    if (CeilInt(0.2 * MaxPocetStani0) < pocetStani && !fEPSneboOdv)
        ErrorEx(QStringLiteral("V hromadných garážích musí být použito EPS"));
    if (Y == 1 && poloha >= 2 && uzavrena)
        ErrorEx(QStringLiteral("Ve druhém a dalším podzemním podlaží nelze použít bez SHZ!"));
}
