/*
 * Checks the fire compartment calculation by comparing its fields, messages and stored results
 * with hand-worked numbers. Most tests follow the same path: build writes rooms into the project's
 * data file, open creates the compartment after applying edits to the stored inputs, and Vypocet
 * then fills the public fields of u. A failure ends up in ErrorStr, a mere warning in ErrorStrEx,
 * so tests that expect numbers assert an empty ErrorStr first. Edits therefore have to be in place
 * before Vypocet runs. Two tests call the static table and curve functions directly and need no
 * project.
 */
#include "Usek04Fixture.h"

#include "tables/Tabulky04.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Adds the shortest complete run to the project fixture. The tests reach the compartment through u
// and the stored data through f, setU and setR, which write an input of the compartment or of a
// named room.
struct Usek04 : Projekt04
{
    // One plain room, the compartment computed.
    void computeOne(const std::function<void()> &edits = {})
    {
        // Only the name is given, so the room keeps the fixture's defaults. Tests that expect
        // numbers depend on them: 100 m2 of floor, pn 50, ps 10, height 3, perimeter 40 and
        // openings of 4 m2.
        build({{QStringLiteral("A")}});
        // Without edits an empty std::function is handed on, so open has to accept one.
        open(edits);
        u->Vypocet();
    }
};

} // namespace

// --- the main path --------------------------------------------------------------------------

TEST_F(Usek04, OrdinaryHallFromItsRooms)
{
    computeOne();
    ASSERT_EQ(u->ErrorStr(), QString());
    EXPECT_DOUBLE_EQ(u->CelyUsek.S, 100);
    // Walls, floor and ceiling less the openings: 40 · 3 + 2 · 100 − 4 = 316.
    EXPECT_DOUBLE_EQ(u->CelyUsek.Sk, 316);
    EXPECT_NEAR(u->F0, 4.0 / 316, 1e-12);
    // γ = 2.92 · log10(4 / F0) = 2.92 · log10(316).
    EXPECT_NEAR(u->Gama, 7.29909, 1e-5);
    // k3 = Sk / S = 316 / 100.
    EXPECT_DOUBLE_EQ(u->K3, 3.16);
    EXPECT_DOUBLE_EQ(u->K8, 0.416);
    // kp1 = kp2 = 1: p = ps + pn.
    EXPECT_DOUBLE_EQ(u->P_, 60);
    EXPECT_DOUBLE_EQ(u->CelyUsek.pn, 50);
    EXPECT_DOUBLE_EQ(u->CelyUsek.pvoda, 60);
    // vv = γ · F0 · k3 = 0.04 γ = 0.291963; τ = c · P_ / vv.
    EXPECT_NEAR(u->Tau, 205.5052, 1e-4);
    // τe between the rows τ = 200 (51, 76) and 210 (53, 79) and the columns
    // F = 0.01 and 0.015, at F2 = F0 = 0.012658: 64.2911 and 66.8228, so
    // 64.2911 + 0.5505 · 2.5317.
    EXPECT_NEAR(u->Taue, 65.6849, 1e-4);
    // P1 = c · P1v with c = 1, so the room's 0.6 passes through unchanged.
    EXPECT_DOUBLE_EQ(u->P1, 0.6);
    EXPECT_NEAR(u->P2, 1, 1e-12);
    // P2x = (50000 / (0.6 − 0.1))^(2/3) = 100000^(2/3); Smax = P2x / p2v.
    EXPECT_NEAR(u->P2x, 2154.4347, 1e-4);
    // p2v is 0.01 here, so 2154.43 / 0.01 = 215443; the tolerance is wider because the division by
    // 0.01 also enlarges the rounding error a hundred times.
    EXPECT_NEAR(u->Smax, 215443.47, 1e-2);
    // te = 1.25 · √(3 / 0.6).
    EXPECT_NEAR(u->Te, 2.795085, 1e-6);
    // τe · k8 = 65.68 · 0.416 = 27.3, at least 25 on one floor: degree II.
    EXPECT_EQ(u->iSPB, 1);
    // iSPB counts from 0 and StupenPozBezpecnosti from 1, so index 1 is degree 2, written as II.
    EXPECT_EQ(u->StupenPozBezpecnosti, 2);
    EXPECT_EQ(u->SPB, QStringLiteral("II"));
    EXPECT_EQ(result(QStringLiteral("Norma04")), QStringLiteral("1"));
    EXPECT_FALSE(u->NutnoEPS());
    EXPECT_TRUE(u->OkVypocet());
    EXPECT_TRUE(allFinite());
}

// F0 is limited first and γ is taken from the limited value. At both ends γ is a fixed number
// slightly off the formula: 2.92 · log10(4 / 0.005) would give 8.477, not 8.47, and the tolerance
// of 1e-6 tells them apart.
TEST_F(Usek04, OpeningFactorIsClampedAndGammaFollows)
{
    const struct
    {
        double So;
        bool venting;
        double F0;
        double gama;
    } cases[] = {
        {0.316, false, 0.005, 8.47},  // 0.001 raised
        {63.2, false, 0.14, 4.25},    // 0.2 cut
        {3.16, true, 0.02, 6.719008}, // venting without sprinklers: 2.92 · log10(200)
    };
    for (const auto &c : cases) {
        // The perimeter grows with the openings so that Sk stays at 3 · (40 + So / 3) + 200 − So =
        // 320 in all three cases. F0 is then So / 320 before limiting, for instance 63.2 / 320 =
        // 0.1975, well above 0.14.
        build({{QStringLiteral("A"), 100, 50, 10, 3, 40 + c.So / 3, c.So}});
        open([&] {
            // Venting raises the lower limit from 0.005 to 0.02: this case starts at 3.16 / 320 =
            // 0.0099, which would pass unchanged without it.
            if (c.venting)
                setU("dC3x", true);
        });
        u->Vypocet();
        EXPECT_NEAR(u->F0, c.F0, 1e-12) << c.So;
        EXPECT_NEAR(u->Gama, c.gama, 1e-6) << c.So;
    }
}

// The two values lie on different branches, with F0 = 0.04 itself belonging to the lower one. A
// change of the comparison at the border would show in the first expectation.
TEST_F(Usek04, GasTemperatureTakesTheLowerBranchAtFourHundredths)
{
    // At F0 = 0.04 the lower branch is the standard curve 345 · log10(8t + 1) + 20.
    EXPECT_NEAR(tUsek04::TeplotaPlynu(0.04, 60), 945.3401, 1e-4);
    // F0 = 0.1, y = 0.06: A = 387 − 105 = 282, B = 57.906 + 8 + 72.397 + 1.207
    // = 139.510, so 282 · log10(139.510 · 30 + 1) + 20.
    EXPECT_NEAR(tUsek04::TeplotaPlynu(0.1, 30), 1041.3564, 1e-4);
}

// A limit belongs to the higher degree: 24.99 gives index 0 and 25 gives 1. More floors bring
// stricter limits, so 130 is index 4 on two floors but 6 on three.
TEST_F(Usek04, DegreeIndexByDurationAndFloors)
{
    const struct
    {
        double x;
        int floors;
        int index;
    } cases[] = {{24.99, 2, 0}, {25, 2, 1}, {25, 3, 1}, {14.9, 3, 0}, {119.9, 2, 3}, {130, 2, 4}, {130, 3, 6}, {90, 3, 5}};
    for (const auto &c : cases)
        EXPECT_EQ(tUsek04::IndexSPB(c.x, c.floors), c.index) << c.x << " " << c.floors;
}

// Beyond one floor k8 grows with the square root of the floors above ground, and the material sets
// the factor: √2 · 5 / 12 = 0.589256 for material 0, √4 · 8.5 / 12 = 1.416667 for material 2. One
// floor of material 0 gives the rounded 0.416, not 0.416667.
TEST_F(Usek04, CoefficientK8)
{
    const struct
    {
        int nadPodl;
        int material;
        double k8;
    } cases[] = {{1, 0, 0.416}, {2, 0, 0.589256}, {1, 1, 0.583333}, {4, 2, 1.416667}};
    for (const auto &c : cases) {
        computeOne([&] {
            setU("NadPodlU", c.nadPodl);
            setU("UzPodlU", c.nadPodl);
            setU("MaterialU", c.material);
        });
        EXPECT_NEAR(u->K8, c.k8, 1e-6) << c.nadPodl;
    }
    // √9 · 7 / 12 = 1.75 exceeds the limit of 1.65, so the calculation ends with an error naming
    // both numbers instead of going on with a k8 out of range.
    computeOne([&] {
        setU("NadPodlU", 9);
        setU("MaterialU", 1);
    });
    EXPECT_EQ(u->ErrorStr(), QStringLiteral("Koeficient k8 přesahuje dovolenou mez (1,75>1,65). Viz. čl. 8.4.3"));
}

TEST_F(Usek04, ProbableDurationIsCappedBeforeTheTable)
{
    // τ is proportional to c, so a hundredfold c asks for 100 · 205.5 = 20550 min. The cap has to
    // come before the τe lookup, whose row for 600 is the one used here.
    computeOne([&] { setU("C", 100.0); });
    ASSERT_EQ(u->ErrorStr(), QString());
    EXPECT_DOUBLE_EQ(u->Tau, 600);
    // The row τ = 600 between F = 0.01 (90) and 0.015 (149) at F2 = 0.012658.
    EXPECT_NEAR(u->Taue, 121.3671, 1e-4);
}

// P2x divides by P1 − 0.1, so P1 = 0.1 must be refused, while a value just above it is still
// computed.
TEST_F(Usek04, LimitsOfP1)
{
    // P1 = c · P1v with P1v the room's P1M.
    build({{QStringLiteral("A"), 100, 50, 10, 3, 40, 4, 1, 0.1}});
    // The limit itself is excluded, which is why the message reads 0,10<=0,10: the error compares
    // with "less or equal".
    open();
    u->Vypocet();
    EXPECT_EQ(u->ErrorStr(), QStringLiteral("Hodnota P1 je mimo povolený rozsah (0,10<=0,10)."));

    build({{QStringLiteral("A"), 100, 50, 10, 3, 40, 4, 1, 0.105}});
    open();
    u->Vypocet();
    EXPECT_EQ(u->ErrorStr(), QString());
    // At 0.105 the numbers are still produced and ErrorStr stays empty. The remark goes to
    // ErrorStrEx, yet OkVypocet turns false, so a caller cannot judge compliance by ErrorStr
    // alone.
    EXPECT_TRUE(u->ErrorStrEx.startsWith(QStringLiteral("Hodnota P1 přesahuje povolený rozsah (")));
    EXPECT_TRUE(u->ErrorStrEx.contains(u'<'));
    // (50000 / 0.005)^(2/3) = 10^(14/3).
    EXPECT_NEAR(u->P2x, 46415.888, 1e-3);
    EXPECT_FALSE(u->OkVypocet());
}

// With CzTab set, c comes from the chosen measures instead of the stored number. A measure that is
// refused leaves c at 1 and puts its reason into ErrorC, while ErrorC stays empty for accepted
// ones.
TEST_F(Usek04, CoefficientCFromTheDialog)
{
    const struct
    {
        const char *what;
        bool dC1x, dC2x;
        int druh;
        bool dC3x;
        int c2t;
        // Counted from 0: a stored 4 is group 5, so the DHZ case with 5 lies above group 5.
        int skupinaPV;
        int nadPodl;
        double c;
        const char *notes;
    } cases[] = {
        {"alarm within 7 min and sprinklers", true, true, 0, false, 0, 2, 1, 0.5, ""},
        {"alarm within 15 min and sprinklers", true, true, 0, false, 1, 2, 1, 0.65, ""},
        {"venting alone", false, false, 0, true, 0, 2, 1, 0.85, ""},
        {"venting with alarm within 15 min", true, false, 0, true, 1, 2, 1, 0.8, ""},
        {"DHZ above group 5", false, true, 1, false, 0, 5, 1, 1,
         "Snížení nelze použít! Viz. ČSN 730810 čl. 11.6 a)"},
        {"PHZ within 15 min on two floors", false, true, 2, false, 1, 1, 2, 1,
         "Snížení nelze použít! Viz. ČSN 730810 čl. 11.6 b)"},
        {"PHZ within 7 min", false, true, 2, false, 0, 2, 1, 0.82, ""},
        {"VSSHZ", false, true, 3, false, 2, 2, 1, 0.55, ""},
        {"other kind in group 5", false, true, 4, false, 2, 4, 1, 0.8, ""},
    };
    for (const auto &c : cases) {
        computeOne([&] {
            // Each case starts from a newly built project, so a measure switched on in one row
            // cannot reach the next.
            setU("CzTab", true);
            setU("dC1x", c.dC1x);
            setU("dC2x", c.dC2x);
            setU("DC2xx", c.druh);
            setU("dC3x", c.dC3x);
            setU("C2t", c.c2t);
            setU("SkupinaPV", c.skupinaPV);
            setU("NadPodlU", c.nadPodl);
        });
        // Vypocet has already worked out c once; calling VypoctiC again must give the same number
        // and must not add its note to ErrorC a second time.
        EXPECT_NEAR(u->VypoctiC(), c.c, 1e-12) << c.what;
        EXPECT_NEAR(u->c, c.c, 1e-12) << c.what;
        EXPECT_EQ(u->ErrorC, QString::fromUtf8(c.notes)) << c.what;
    }
}

TEST_F(Usek04, CoefficientCWithoutTheDialog)
{
    // A stored C of 0 means that none was entered there, and c is then taken from Cu.
    computeOne([&] { setU("C", 0.0); setU("Cu", 0.7); });
    EXPECT_DOUBLE_EQ(u->c, 0.7);
}

TEST_F(Usek04, MissingPerimetersAreNamed)
{
    // Room D keeps its perimeter and must not be named. The message lists the others with commas,
    // puts "a" before the last and switches to the singular for one room.
    build({{QStringLiteral("A")}, {QStringLiteral("B")}, {QStringLiteral("C")}, {QStringLiteral("D")}});
    open([&] {
        for (const char *r : {"A", "B", "C"})
            setR(QString::fromUtf8(r), "Obvod", 0.0);
    });
    u->Vypocet();
    EXPECT_EQ(u->ErrorStr(), QStringLiteral("Chybí zadání obvodu v místnostech \"A\", \"B\" a \"C\"!"));

    build({{QStringLiteral("A")}, {QStringLiteral("B")}});
    open([&] { setR(QStringLiteral("B"), "Obvod", 0.0); });
    u->Vypocet();
    EXPECT_EQ(u->ErrorStr(), QStringLiteral("Chybí zadání obvodu v místnosti \"B\"!"));

    // The approximation needs no perimeter.
    open([&] { setU("AproxSK", true); });
    // The project is not built again, so room B still has no perimeter. The same data now passes,
    // with Sk approximated from the total floor area of 200 and the height of 3.
    u->Vypocet();
    EXPECT_EQ(u->ErrorStr(), QString());
    EXPECT_NEAR(u->CelyUsek.Sk, VypoctiSk(200, 3), 1e-9);
}

// --- errors instead of invalid numbers ----------------------------------------------------------

TEST_F(Usek04, InvalidInputsGiveCzechErrorsAndNoInvalidNumber)
{
    // Each row breaks one input of an otherwise valid project and gives the whole message
    // expected. The edit takes the fixture as a parameter because the lambdas capture nothing.
    const struct
    {
        const char *what;
        std::function<void(Usek04 *)> edit;
        const char *error;
        // An input stored as a text that is no finite number, and that text.
        const char *input = "";
        // Both stay empty in rows whose stored input is a readable number. The rows with NaN and
        // -INF need them, because the bad text itself remains in the data file that allFinite
        // searches.
        const char *inputText = "";
    } cases[] = {
        {"no floors", [](Usek04 *t) { t->setU("UzPodlU", 0); }, "\"Počet podlaží\" je rovno 0"},
        {"zero k7", [](Usek04 *t) { t->setU("K7", 0.0); }, "Hodnota P2 je mimo povolený rozsah (0,00<=0,00)."},
        {"zero P2 of the room", [](Usek04 *t) { t->setR(QStringLiteral("A"), "P2M", 0.0); },
         "\"Koeficient P2\" je rovno 0,00 !"},
        {"openings as large as the floor", [](Usek04 *t) { t->setR(QStringLiteral("A"), "OtvorM", 100.0); },
         "Dělení nulou při výpočtu koeficientů požárního úseku (plocha úseku je nulová)"},
        {"negative floors", [](Usek04 *t) { t->setU("NadPodlU", -2); },
         "Neplatná operace s čísly při výpočtu k5 (odmocnina z -2,00)"},
        {"zero c", [](Usek04 *t) { t->setU("C", 0.0); }, "Hodnota P1 je mimo povolený rozsah (0,00<=0,10)."},
        {"zero construction area", [](Usek04 *t) {
             // 4 · (−49) + 2 · 100 − 4 = 0
             t->setR(QStringLiteral("A"), "VyskaM", 4.0);
             t->setR(QStringLiteral("A"), "Obvod", -49.0);
         }, "\"Sk - plocha konstrukcí\" je rovno 0,00"},
        // Numbers that are no numbers, or far beyond any input, would be read as 0
        // or give infinite results.
        {"k7 of 1e308", [](Usek04 *t) { t->f.WriteString(kUsek, QStringLiteral("K7"), QStringLiteral("1e308")); },
         "Hodnota \"1e308\" v poli \"K7\" je mimo rozsah (nejvýše 1\u00A0000\u00A0000\u00A0000\u00A0000\u00A0000,00)"},
        {"k7 not a number", [](Usek04 *t) { t->f.WriteString(kUsek, QStringLiteral("K7"), QStringLiteral("NaN")); },
         "Hodnota \"NaN\" v poli \"K7\" není konečné číslo", "K7", "NaN"},
        {"P2 of the room of 1e308",
         [](Usek04 *t) { t->f.WriteString(roomSection(QStringLiteral("A")), QStringLiteral("P2M"), QStringLiteral("1e308")); },
         "Hodnota \"1e308\" v poli \"P2M\" je mimo rozsah (nejvýše 1\u00A0000\u00A0000\u00A0000\u00A0000\u00A0000,00) !"},
        {"P2 of the room infinite",
         [](Usek04 *t) { t->f.WriteString(roomSection(QStringLiteral("A")), QStringLiteral("P2M"), QStringLiteral("-INF")); },
         "Hodnota \"-INF\" v poli \"P2M\" není konečné číslo !", "P2M", "-INF"},
        {"floors beyond an integer",
         [](Usek04 *t) { t->f.WriteString(kUsek, QStringLiteral("NadPodlU"), QStringLiteral("4294967297")); },
         "Hodnota \"4294967297\" v poli \"NadPodlU\" není celé číslo v rozsahu -2147483648 až 2147483647"},
    };
    // The largest number accepted is 10^15, so 1e308 is refused on reading. The floor count
    // 4294967297 is 2^32 + 1, which would become a harmless-looking 1 if it were cut to 32 bits.
    for (const auto &c : cases) {
        build({{QStringLiteral("A")}});
        open([&] { c.edit(this); });
        u->Vypocet();
        EXPECT_EQ(u->ErrorStr().toStdString(), c.error) << c.what;
        EXPECT_TRUE(allFinite(QString::fromLatin1(c.input), QString::fromLatin1(c.inputText))) << c.what;
        // Even after an error the fields must hold finite numbers, since other code may still read
        // them.
        EXPECT_TRUE(std::isfinite(u->Tau) && std::isfinite(u->Smax) && std::isfinite(u->P1x)) << c.what;
    }
}

// --- a new calculation starts from nothing ----------------------------------------------------

TEST_F(Usek04, SecondCalculationShowsNothingOfTheFirstBranch)
{
    // First a hall with a local concentrated load, then the same hall
    // without it: the values of the local load must not survive.
    build({{QStringLiteral("A"), 400, 20, 0}, {QStringLiteral("B"), 60, 300, 0}});
    // B is marked as a place of local load; with 300 against 20 in A it also really stands out.
    open([&] { setR(QStringLiteral("B"), "MSZ", true); });
    u->Vypocet();
    ASSERT_EQ(u->ErrorStr(), QString());
    ASSERT_TRUE(u->MistniZatizeni);
    EXPECT_GT(u->Taum, 0);
    EXPECT_GT(u->TGM(), 0);
    EXPECT_FALSE(u->SPBm.isEmpty());
    EXPECT_GT(u->PocetHPSZ, 0);

    // Written straight to the file, without opening the compartment again, so Vypocet has to read
    // its inputs anew. MSZ stays set: with equal loads in both rooms the mark alone must not make
    // a local load.
    f.WriteFloat(roomSection(QStringLiteral("B")), QStringLiteral("PNM"), 20);
    u->Vypocet();
    ASSERT_EQ(u->ErrorStr(), QString());
    EXPECT_FALSE(u->MistniZatizeni);
    EXPECT_EQ(u->Pm, 0);
    EXPECT_EQ(u->Taum, 0);
    EXPECT_EQ(u->Tauem, 0);
    EXPECT_EQ(u->TGM(), 0);
    EXPECT_EQ(u->SPBm, QString());
    EXPECT_EQ(u->PocetHPSZ, 0);
    EXPECT_EQ(u->vvm, 0);
    // Without a local load the decisive duration falls back to that of the compartment.
    EXPECT_DOUBLE_EQ(u->PlatneTaue(), u->Taue);
}

// Vypocet has to clear its results before it can fail. Otherwise the Smax and degree of the
// previous run would stand beside the new error and look valid.
TEST_F(Usek04, ErrorAfterAGoodCalculationLeavesNoOldResults)
{
    computeOne();
    ASSERT_GT(u->Smax, 0);
    // Zero floors stops the second run with an error, although the first one succeeded on the same
    // object.
    f.WriteInteger(kUsek, QStringLiteral("UzPodlU"), 0);
    u->Vypocet();
    EXPECT_FALSE(u->ErrorStr().isEmpty());
    EXPECT_EQ(u->Smax, 0);
    EXPECT_EQ(u->Taue, 0);
    EXPECT_EQ(u->SPB, QString());
    EXPECT_EQ(u->PocetHP, 0);
    EXPECT_EQ(u->ErrorStrEx, QString());
}

// --- the local concentrated load --------------------------------------------------------------

TEST_F(Usek04, LocalConcentratedLoadIsAssessedApart)
{
    build({{QStringLiteral("A"), 400, 20, 0}, {QStringLiteral("B"), 60, 300, 0, 3, 32, 2, 4}});
    // B has 60 m2, a perimeter of 32, and openings of 2 m2 that are 4 m high; the values marked m
    // come from this room alone and not from the compartment.
    open([&] { setR(QStringLiteral("B"), "MSZ", true); });
    u->Vypocet();
    ASSERT_EQ(u->ErrorStr(), QString());
    // Rooms are counted from 0, so this is B.
    tMistnost04 *b = room(1);
    ASSERT_TRUE(u->MistniZatizeni);
    EXPECT_DOUBLE_EQ(u->Pm, b->Riziko.p);
    // Sk of B = 32 · 3 + 120 − 2 = 214; F0m = 2 · √4 / 214.
    EXPECT_NEAR(u->F0m, 4.0 / 214, 1e-12);
    // γm = 2.92 · log10(214); vv of B = Sk / S · γm · F0m = 214 / 60 · 6.80481 · 0.018692.
    EXPECT_NEAR(u->Gamam, 6.80481, 1e-5);
    EXPECT_NEAR(b->Vv, 0.453654, 1e-6);
    EXPECT_DOUBLE_EQ(u->Vm, b->Vv);
    // c · pm / vm = 300 / 0.4537 = 661, capped.
    EXPECT_DOUBLE_EQ(u->Taum, 600);
    // The row τ = 600 between F = 0.015 (149) and 0.02 (180) at F2m = 0.018692;
    // it is longer than the compartment's τe, so it is the one that counts.
    EXPECT_NEAR(u->Tauem, 171.8879, 1e-4);
    EXPECT_LT(u->Taue, u->Tauem);
    EXPECT_DOUBLE_EQ(u->PlatneTaue(), u->Tauem);
    // The room that carries the local load is set apart in the list by bold italics.
    EXPECT_EQ(room(1)->StylZastupce(), tFontStyles(fsBold | fsItalic));
}

// --- checks after ČSN 73 0804 -----------------------------------------------------------------

TEST_F(Usek04, FireAlarmRequiredByTheStandard)
{
    // S is more than half of Smax, group 5, pn above 50: rule a).
    const auto edits = [this](bool alarm) {
        // The returned lambda runs only after the outer one has ended, so alarm has to be captured
        // by value; a reference would dangle.
        return [this, alarm] {
            setU("SkupinaPV", 4);
            // Together with the raised P1M and P2M this shrinks Smax: P2x falls to (50000 /
            // 0.9)^(2/3) = 1456, and a tenfold k7 divides the permitted area by ten.
            setU("K7", 10.0);
            setR(QStringLiteral("A"), "P1M", 1.0);
            setR(QStringLiteral("A"), "P2M", 1.0);
            setR(QStringLiteral("A"), "PNM", 60.0);
            if (alarm) {
                setU("CzTab", true);
                setU("dC1x", true);
                setU("C2t", 2);
                setU("Hpu", 46.0);
            }
        };
    };
    build({{QStringLiteral("A")}});
    open(edits(false));
    u->Vypocet();
    EXPECT_EQ(u->ErrorStr(), QStringLiteral("Dle normy ČSN 730875 bodu 4.2.2 a) musí být použita EPS!"));

    build({{QStringLiteral("A")}});
    open(edits(true));
    u->Vypocet();
    EXPECT_EQ(u->ErrorStr(), QString());
    // The requirement remains true once an alarm is provided; what disappears is the error.
    // NutnoEPS thus says that an alarm is needed, not that it is missing.
    EXPECT_TRUE(u->NutnoEPS());
    EXPECT_EQ(u->EPSinfo, QStringLiteral("a"));
    EXPECT_EQ(result(QStringLiteral("NutnoEPSstr")), QStringLiteral("vyžadováno"));
    // The brigade arrives after 15 min to a compartment higher than 45 m.
    EXPECT_TRUE(u->NutnoZDP());
    EXPECT_EQ(result(QStringLiteral("NutnoZDP")), QStringLiteral("1"));
}

// The rows lie on both sides of the limit of c, which depends on material and group: 0.55 passes
// and 0.6 fails for material 0 in group 5, 0.85 passes and 0.9 fails for material 1. Material 2 is
// not exempt even in the lowest group.
TEST_F(Usek04, NoSmaxLimitForSmallSinglestoreyHalls)
{
    const struct
    {
        int material;
        int skupinaPV;
        double c;
        bool nemusi;
    } cases[] = {{0, 0, 1, true}, {0, 4, 0.55, true}, {0, 4, 0.6, false}, {1, 1, 0.85, true}, {1, 1, 0.9, false}, {2, 0, 1, false}};
    for (const auto &c : cases) {
        computeOne([&] {
            setU("MaterialU", c.material);
            setU("SkupinaPV", c.skupinaPV);
            setU("C", c.c);
            // τe below 7.5 min.
            setR(QStringLiteral("A"), "PNM", 0.5);
            setR(QStringLiteral("A"), "StalePsM", 0.0);
        });
        // With ps = 0 and pn = 0.5, τ is at most 0.5 / 0.291963 = 1.7 min. This is checked first
        // because the exemption would otherwise fail for another reason than the one tested.
        EXPECT_LT(u->Taue, 7.5);
        EXPECT_EQ(u->NemusiSmax, c.nemusi) << c.material << " " << c.skupinaPV << " " << c.c;
    }
}

// Garage inputs may be left in the data of a compartment calculated under code 42. They must
// neither switch Garaze on nor produce a limit of parking places.
TEST_F(Usek04, Code42IgnoresGarages)
{
    build({{QStringLiteral("A")}}, 42);
    open([&] {
        setU("Garaze", true);
        setU("TypGarazi", 2);
        setU("PocetStani", 10000);
    });
    u->Vypocet();
    EXPECT_EQ(u->ErrorStr(), QString());
    EXPECT_FALSE(u->Garaze);
    EXPECT_EQ(u->MaxPocetStani, 0);
    EXPECT_TRUE(u->OkVypocet());
}

TEST_F(Usek04, HundredRoomsAreComputed)
{
    QList<Room04> rooms;
    // Floor areas run from 10 to 16 and loads from 30 to 40, so neighbouring rooms differ and a
    // room skipped or counted twice changes the sum.
    for (int i = 0; i < 100; ++i)
        rooms.append({QStringLiteral("M%1").arg(i), 10.0 + i % 7, 30.0 + i % 11});
    build(rooms);
    open();
    u->Vypocet();
    EXPECT_EQ(u->ErrorStr(), QString());
    double S = 0;
    for (const Room04 &r : rooms)
        S += r.S;
    EXPECT_NEAR(u->CelyUsek.S, S, 1e-9);
    EXPECT_TRUE(allFinite());
}

// The degree is first found as for a new building and kept in iSPBold and SPBold, then lowered in
// iSPB and SPB. How far it drops depends on P1 = c · P1M, for example 4 · 0.3 = 1.2.
TEST_F(Usek04, ChangeOfBuildingOfGroupIILowersTheDegree)
{
    const struct
    {
        double c;
        double P1M;
        int before;
        int after;
        const char *nameBefore;
        const char *nameAfter;
    } cases[] = {
        {4, 0.6, 5, 4, "VI", "V"},   // P1 = 2,4 above 1,4: one degree
        {4, 0.3, 5, 3, "VI", "IV"},  // P1 = 1,2: two degrees
        {1, 0.6, 3, 2, "IV", "III"}, // IV becomes III
    };
    for (const auto &c : cases) {
        build({{QStringLiteral("A"), 100, 50, 10, 3, 40, 4, 1, c.P1M}}, 344);
        open([&] {
            setU("C", c.c);
            setU("NadPodlU", 4);
            setU("UzPodlU", 4);
            setU("Skupina34", 2);
        });
        u->Vypocet();
        ASSERT_EQ(u->ErrorStr(), QString()) << c.c << " " << c.P1M;
        EXPECT_EQ(u->iSPBold, c.before) << c.c << " " << c.P1M;
        EXPECT_EQ(u->iSPB, c.after) << c.c << " " << c.P1M;
        EXPECT_EQ(u->SPBold, QString::fromUtf8(c.nameBefore));
        EXPECT_EQ(u->SPB, QString::fromUtf8(c.nameAfter));
        EXPECT_EQ(u->StupenPozBezpecnosti, c.after + 1);
        // The extension shows the degree before lowering, in brackets after a space, so that both
        // can be printed together.
        EXPECT_EQ(u->SPBExt(), QStringLiteral(" (%1)").arg(QString::fromUtf8(c.nameBefore)));
    }
}
