#include "Usek04Fixture.h"

#include "tables/Tabulky04.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Usek04 : Projekt04
{
    // One plain room, the compartment computed.
    void computeOne(const std::function<void()> &edits = {})
    {
        build({{QStringLiteral("A")}});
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
    EXPECT_DOUBLE_EQ(u->CelyUsek.Sk, 316);
    EXPECT_NEAR(u->F0, 4.0 / 316, 1e-12);
    EXPECT_NEAR(u->Gama, 2.92 * std::log10(316.0), 1e-9);
    EXPECT_DOUBLE_EQ(u->K3, 3.16);
    EXPECT_DOUBLE_EQ(u->K8, 0.416);
    // kp1 = kp2 = 1: p = ps + pn.
    EXPECT_DOUBLE_EQ(u->P_, 60);
    EXPECT_DOUBLE_EQ(u->CelyUsek.pn, 50);
    EXPECT_DOUBLE_EQ(u->CelyUsek.pvoda, 60);
    EXPECT_NEAR(u->Tau, 60 / u->Vv, 1e-9);
    EXPECT_NEAR(u->Taue, gTabulkaTauE->TauE(u->Tau, u->F2), 1e-12);
    EXPECT_DOUBLE_EQ(u->P1, 0.6);
    EXPECT_NEAR(u->P2, 1, 1e-12);
    EXPECT_NEAR(u->P2x, std::pow(100000.0, 2.0 / 3.0), 1e-6);
    EXPECT_NEAR(u->Smax, u->P2x / 0.01, 1e-3);
    EXPECT_NEAR(u->Te, 1.25 * std::sqrt(3 / 0.6), 1e-12);
    EXPECT_EQ(u->StupenPozBezpecnosti, u->iSPB + 1);
    EXPECT_EQ(u->SPB, gTabulkaSPB->SPBi(u->iSPB));
    EXPECT_EQ(result(QStringLiteral("Norma04")), QStringLiteral("1"));
    EXPECT_FALSE(u->NutnoEPS());
    EXPECT_TRUE(u->OkVypocet());
    EXPECT_TRUE(allFinite());
}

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
        {3.16, true, 0.02, 2.92 * std::log10(4 / 0.02)}, // venting without sprinklers
    };
    for (const auto &c : cases) {
        build({{QStringLiteral("A"), 100, 50, 10, 3, 40 + c.So / 3, c.So}});
        open([&] {
            if (c.venting)
                setU("dC3x", true);
        });
        u->Vypocet();
        EXPECT_NEAR(u->F0, c.F0, 1e-12) << c.So;
        EXPECT_NEAR(u->Gama, c.gama, 1e-9) << c.So;
    }
}

TEST_F(Usek04, GasTemperatureTakesTheLowerBranchAtFourHundredths)
{
    EXPECT_NEAR(tUsek04::TeplotaPlynu(0.04, 60), 345 * std::log10(8 * 60 + 1.0) + 20, 1e-9);
    const double y = 0.06;
    const double B = 1950 * std::pow(y, 1.25) + 8 + 6430000 * std::pow(y, 4.05) + 2.124e14 * std::pow(y, 11.659);
    EXPECT_NEAR(tUsek04::TeplotaPlynu(0.1, 30), (387 - 105) * std::log10(B * 30 + 1) + 20, 1e-9);
}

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

TEST_F(Usek04, CoefficientK8)
{
    const struct
    {
        int nadPodl;
        int material;
        double k8;
    } cases[] = {{1, 0, 0.416}, {2, 0, std::sqrt(2.0) / 2.4}, {1, 1, 1.4 / 2.4}, {4, 2, 2 * 1.7 / 2.4}};
    for (const auto &c : cases) {
        computeOne([&] {
            setU("NadPodlU", c.nadPodl);
            setU("UzPodlU", c.nadPodl);
            setU("MaterialU", c.material);
        });
        EXPECT_NEAR(u->K8, c.k8, 1e-12) << c.nadPodl;
    }
    computeOne([&] {
        setU("NadPodlU", 9);
        setU("MaterialU", 1);
    });
    EXPECT_EQ(u->ErrorStr(), QStringLiteral("Koeficient k8 přesahuje dovolenou mez (1,75>1,65). Viz. čl. 8.4.3"));
}

TEST_F(Usek04, ProbableDurationIsCappedBeforeTheTable)
{
    computeOne([&] { setU("C", 100.0); });
    ASSERT_EQ(u->ErrorStr(), QString());
    EXPECT_DOUBLE_EQ(u->Tau, 600);
    EXPECT_NEAR(u->Taue, gTabulkaTauE->TauE(600, u->F2), 1e-12);
}

TEST_F(Usek04, LimitsOfP1)
{
    // P1 = c · P1v with P1v the room's P1M.
    build({{QStringLiteral("A"), 100, 50, 10, 3, 40, 4, 1, 0.1}});
    open();
    u->Vypocet();
    EXPECT_EQ(u->ErrorStr(), QStringLiteral("Hodnota P1 je mimo povolený rozsah (0,10<=0,10)."));

    build({{QStringLiteral("A"), 100, 50, 10, 3, 40, 4, 1, 0.105}});
    open();
    u->Vypocet();
    EXPECT_EQ(u->ErrorStr(), QString());
    EXPECT_TRUE(u->ErrorStrEx.startsWith(QStringLiteral("Hodnota P1 přesahuje povolený rozsah (")));
    EXPECT_TRUE(u->ErrorStrEx.contains(u'<'));
    EXPECT_NEAR(u->P2x, std::pow(50000 / 0.005, 2.0 / 3.0), 1e-3);
    EXPECT_FALSE(u->OkVypocet());
}

TEST_F(Usek04, CoefficientCFromTheDialog)
{
    const struct
    {
        const char *what;
        bool dC1x, dC2x;
        int druh;
        bool dC3x;
        int c2t;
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
            setU("CzTab", true);
            setU("dC1x", c.dC1x);
            setU("dC2x", c.dC2x);
            setU("DC2xx", c.druh);
            setU("dC3x", c.dC3x);
            setU("C2t", c.c2t);
            setU("SkupinaPV", c.skupinaPV);
            setU("NadPodlU", c.nadPodl);
        });
        EXPECT_NEAR(u->VypoctiC(), c.c, 1e-12) << c.what;
        EXPECT_NEAR(u->c, c.c, 1e-12) << c.what;
        EXPECT_EQ(u->ErrorC, QString::fromUtf8(c.notes)) << c.what;
    }
}

TEST_F(Usek04, CoefficientCWithoutTheDialog)
{
    computeOne([&] { setU("C", 0.0); setU("Cu", 0.7); });
    EXPECT_DOUBLE_EQ(u->c, 0.7);
}

TEST_F(Usek04, MissingPerimetersAreNamed)
{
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
    u->Vypocet();
    EXPECT_EQ(u->ErrorStr(), QString());
    EXPECT_NEAR(u->CelyUsek.Sk, VypoctiSk(200, 3), 1e-9);
}

// --- errors instead of invalid numbers ----------------------------------------------------------

TEST_F(Usek04, InvalidInputsGiveCzechErrorsAndNoInvalidNumber)
{
    const struct
    {
        const char *what;
        std::function<void(Usek04 *)> edit;
        const char *error;
        // An input stored as a text that is no finite number, and that text.
        const char *input = "";
        const char *inputText = "";
    } cases[] = {
        {"no floors", [](Usek04 *t) { t->setU("UzPodlU", 0); }, "\"Počet podlaží\" je rovno 0,00"},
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
    for (const auto &c : cases) {
        build({{QStringLiteral("A")}});
        open([&] { c.edit(this); });
        u->Vypocet();
        EXPECT_EQ(u->ErrorStr().toStdString(), c.error) << c.what;
        EXPECT_TRUE(allFinite(QString::fromLatin1(c.input), QString::fromLatin1(c.inputText))) << c.what;
        EXPECT_TRUE(std::isfinite(u->Tau) && std::isfinite(u->Smax) && std::isfinite(u->P1x)) << c.what;
    }
}

// --- a new calculation starts from nothing ----------------------------------------------------

TEST_F(Usek04, SecondCalculationShowsNothingOfTheFirstBranch)
{
    // First a hall with a local concentrated load, then the same hall
    // without it: the values of the local load must not survive.
    build({{QStringLiteral("A"), 400, 20, 0}, {QStringLiteral("B"), 60, 300, 0}});
    open([&] { setR(QStringLiteral("B"), "MSZ", true); });
    u->Vypocet();
    ASSERT_EQ(u->ErrorStr(), QString());
    ASSERT_TRUE(u->MistniZatizeni);
    EXPECT_GT(u->Taum, 0);
    EXPECT_GT(u->TGM(), 0);
    EXPECT_FALSE(u->SPBm.isEmpty());
    EXPECT_GT(u->PocetHPSZ, 0);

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
    EXPECT_DOUBLE_EQ(u->PlatneTaue(), u->Taue);
}

TEST_F(Usek04, ErrorAfterAGoodCalculationLeavesNoOldResults)
{
    computeOne();
    ASSERT_GT(u->Smax, 0);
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
    open([&] { setR(QStringLiteral("B"), "MSZ", true); });
    u->Vypocet();
    ASSERT_EQ(u->ErrorStr(), QString());
    tMistnost04 *b = room(1);
    ASSERT_TRUE(u->MistniZatizeni);
    EXPECT_DOUBLE_EQ(u->Pm, b->Riziko.p);
    // Sk of B = 32 · 3 + 120 − 2 = 214; F0m = 2 · √4 / 214.
    EXPECT_NEAR(u->F0m, 4.0 / 214, 1e-12);
    EXPECT_NEAR(u->Gamam, 2.92 * std::log10(4 / u->F0m), 1e-9);
    EXPECT_NEAR(b->Vv, 214.0 / 60 * u->Gamam * u->F0m, 1e-12);
    EXPECT_DOUBLE_EQ(u->Vm, b->Vv);
    EXPECT_NEAR(u->Taum, std::min(u->c * u->Pm / u->Vm, 600.0), 1e-9);
    EXPECT_DOUBLE_EQ(u->PlatneTaue(), std::max(u->Taue, u->Tauem));
    EXPECT_EQ(room(1)->StylZastupce(), tFontStyles(fsBold | fsItalic));
}

// --- checks after ČSN 73 0804 -----------------------------------------------------------------

TEST_F(Usek04, FireAlarmRequiredByTheStandard)
{
    // S is more than half of Smax, group 5, pn above 50: rule a).
    const auto edits = [this](bool alarm) {
        return [this, alarm] {
            setU("SkupinaPV", 4);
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
    EXPECT_TRUE(u->NutnoEPS());
    EXPECT_EQ(u->EPSinfo, QStringLiteral("a"));
    EXPECT_EQ(result(QStringLiteral("NutnoEPSstr")), QStringLiteral("vyžadováno"));
    // The brigade arrives after 15 min to a compartment higher than 45 m.
    EXPECT_TRUE(u->NutnoZDP());
    EXPECT_EQ(result(QStringLiteral("NutnoZDP")), QStringLiteral("1"));
}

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
        EXPECT_LT(u->Taue, 7.5);
        EXPECT_EQ(u->NemusiSmax, c.nemusi) << c.material << " " << c.skupinaPV << " " << c.c;
    }
}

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

TEST_F(Usek04, ChangeOfBuildingOfGroupIILowersTheDegree)
{
    const struct
    {
        double c;
        double P1M;
        int before;
        int after;
    } cases[] = {
        {4, 0.6, 5, 4},    // P1 = 2,4 above 1,4: one degree
        {4, 0.3, 5, 3},    // P1 = 1,2: two degrees
        {1, 0.6, 3, 2},    // IV becomes III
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
        EXPECT_EQ(u->SPBold, gTabulkaSPB->SPBi(c.before));
        EXPECT_EQ(u->SPB, gNazvySPB[c.after + 1]);
        EXPECT_EQ(u->StupenPozBezpecnosti, c.after + 1);
        EXPECT_EQ(u->SPBExt(), QStringLiteral(" (") + u->SPBold + u')');
    }
}
