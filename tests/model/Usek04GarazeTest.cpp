/*
 * Checks the compartment calculation for garages: the permitted number of parking places, the
 * openness factor, the limits of k7 and k8, required detection and the warnings. garage() builds a
 * project with one room, writes the garage inputs and runs the calculation once; the tests then
 * compare the fields of u and its texts. Most tests are tables of cases, and since garage() starts
 * from a new file each time, the cases don't affect each other. The last test instead calculates
 * twice on the same object to see that old garage values are cleared.
 */
#include "Usek04Fixture.h"

#include <gtest/gtest.h>

namespace {

// Openings of the one room that make the garage open, semi-open or closed:
// Sk = 40 · 3 + 200 − So.
constexpr double kOtevrena = 30;    // F0 = 30 / 290
// The three ratios are about 0.103, 0.026 and 0.013, so each constant lands in a different class
// of openness. They hold only for the room garage() builds; changing its area, height or perimeter
// moves Sk and with it the class.
constexpr double kPolootevrena = 8; // F0 = 8 / 312
constexpr double kUzavrena = 4;     // F0 = 4 / 316

struct Garaze : Projekt04
{
    // The defaults describe a built-in, open collective garage of group 1. In typ, 0 is a single
    // garage, 1 a row garage and 2 a collective one; skupina counts from zero, so 1 means group 2.
    struct Garaz
    {
        int typ = 2;
        int skupina = 0;
        int material = 0;
        bool volne = false;
        double So = kOtevrena;
        int stani = 10;
    };

    // The edits run after the garage inputs are written, so they can override any of them, and
    // before the objects are read.
    void garage(const Garaz &g, const std::function<void()> &edits = {}, int norma = 4)
    {
        // So is the only room value that varies between cases, which is how a case chooses its
        // openness.
        build({{QStringLiteral("A"), 100, 50, 10, 3, 40, g.So}}, norma);
        open([&] {
            setU("Garaze", true);
            setU("TypGarazi", g.typ);
            setU("SkupinaGarazi", g.skupina);
            setU("MaterialU", g.material);
            setU("VolneStojici", g.volne);
            setU("PocetStani", g.stani);
            if (edits)
                edits();
        });
        u->Vypocet();
    }

    // Kind 0 stands for SHZ, 1 for DHZ and 2 for PHZ, as the cases below use them. It writes to
    // the file, so call it from the edits, after build() has emptied the file.
    void sprinklers(int kind)
    {
        setU("dC2x", true);
        setU("DC2xx", kind);
    }
};

} // namespace

// Fractional limits are rounded up: the closed collective garage with PHZ gets 135 · 0.25 · 1.3 =
// 43.875, hence 44 places, and the semi-open one of group 2 gets 15 · 0.9 = 13.5, hence 14.
TEST_F(Garaze, LargestNumberOfParkingPlaces)
{
    const struct
    {
        const char *what;
        Garaz g;
        // The fixture is passed as an argument because the table's lambdas capture nothing.
        std::function<void(Garaze *)> edits;
        int max;
        // Nonzero only in the case that sets Oddeleni.
        int maxOdd;
    } cases[] = {
        {"built-in collective, group 1, open, SHZ, sections", {2, 0, 0, false, kOtevrena, 100},
         [](Garaze *t) { t->sprinklers(0); t->setU("Oddeleni", true); }, 659, 60},
        {"single with gas", {0, 0, 0, false, kOtevrena, 1}, [](Garaze *t) { t->setU("Plyn", true); }, 1, 0},
        {"single", {0, 1, 2, true, kOtevrena, 1}, {}, 3, 0},
        {"built-in row garage, mixed construction, PHZ", {1, 0, 1, false, kOtevrena, 10},
         [](Garaze *t) { t->sprinklers(2); }, 20, 0},
        {"free-standing row garage with DHZ", {1, 1, 0, true, kOtevrena, 10},
         [](Garaze *t) { t->sprinklers(1); }, 56, 0},
        {"row garage with gas counts as built-in", {1, 0, 0, true, kOtevrena, 10},
         [](Garaze *t) { t->setU("Plyn", true); }, 24, 0},
        {"free-standing collective, group 2, combustible, semi-open", {2, 1, 3, true, kPolootevrena, 5}, {},
         CeilInt(15 * 0.9), 0},
        {"closed collective with PHZ within 15 min", {2, 0, 0, false, kUzavrena, 5},
         [](Garaze *t) { t->sprinklers(2); t->setU("C2t", 1); }, CeilInt(135 * 0.25 * 1.3), 0},
    };
    for (const auto &c : cases) {
        garage(c.g, [&] {
            // Cases without edits hold an empty std::function, and calling that would throw.
            if (c.edits)
                c.edits(this);
        });
        // ErrorStr tells that the calculation failed, and then the values below mean nothing, so
        // the test stops. Warnings that leave the results standing go to ErrorStrEx.
        ASSERT_EQ(u->ErrorStr(), QString()) << c.what;
        EXPECT_TRUE(u->Garaze) << c.what;
        EXPECT_EQ(u->MaxPocetStani, c.max) << c.what;
        EXPECT_EQ(u->MaxPocetStaniOdd, c.maxOdd) << c.what;
        // Among these cases the flag is set for collective garages and for no others, whatever
        // their group or fuel.
        EXPECT_EQ(u->NePHM, c.g.typ == 2) << c.what;
    }
}

// Venting lifts a closed garage from the factor 0.25 to 0.9, the same as a semi-open one, but
// doesn't remove the need for lighting; only the open garage goes without it.
TEST_F(Garaze, OpennessOfACollectiveGarage)
{
    const struct
    {
        const char *what;
        double So;
        bool venting;
        double X;
        bool lighting;
    } cases[] = {
        {"open", kOtevrena, false, 1.3, false},
        {"semi-open", kPolootevrena, false, 0.9, true},
        {"closed", kUzavrena, false, 0.25, true},
        {"closed with venting", kUzavrena, true, 0.9, true},
    };
    for (const auto &c : cases) {
        Garaz g;
        g.So = c.So;
        garage(g, [&] { setU("dC3x", c.venting); });
        ASSERT_EQ(u->ErrorStr(), QString()) << c.what;
        EXPECT_DOUBLE_EQ(u->X, c.X) << c.what;
        EXPECT_EQ(u->NutnoOsvetleni(), c.lighting) << c.what;
        // The value from the table stays at 135 in all cases, because openness enters through X
        // and not through the table.
        EXPECT_EQ(u->MaxPocetStani0, 135) << c.what;
        EXPECT_DOUBLE_EQ(u->xStani, 135) << c.what;
    }
}

TEST_F(Garaze, LimitsOfK7AndK8)
{
    Garaz g;
    g.material = 1;
    // The entered k7 of 1.0 lies below the lower limit for this garage and is raised to 2.0.
    garage(g, [&] {
        setU("NadPodlU", 5);
        setU("K7", 1.0);
    });
    ASSERT_EQ(u->ErrorStr(), QString());
    EXPECT_DOUBLE_EQ(u->K8, 1.25);
    EXPECT_DOUBLE_EQ(u->K7, 2.0);

    g.material = 0;
    g.volne = true;
    // Nothing is typed here, so the 1 from build() is what gets raised, to 1.5.
    garage(g);
    EXPECT_DOUBLE_EQ(u->K7, 1.5);
    garage(g, [&] {
        setU("Zakladac", true);
        setU("TypZakladace", 1);
        // With a stacker the lower limit is 2.5. An entered 3.0 lies above it and must be kept;
        // the next call leaves the 1 from build() and gets 2.5.
        setU("K7", 3.0);
    });
    EXPECT_DOUBLE_EQ(u->K7, 3.0);
    garage(g, [&] {
        setU("Zakladac", true);
        setU("TypZakladace", 1);
    });
    EXPECT_DOUBLE_EQ(u->K7, 2.5);
}

TEST_F(Garaze, TooManyPlacesFailTheCompartment)
{
    Garaz g;
    g.typ = 1;
    g.skupina = 1;
    g.stani = 30; // 18 allowed
    garage(g);
    ASSERT_EQ(u->ErrorStr(), QString());
    EXPECT_EQ(u->MaxPocetStani, 18);
    // The failed check says itself why the compartment fails.
    EXPECT_TRUE(u->ErrorStrEx.contains(QStringLiteral("V garážích skupiny 2 musí být SHZ nebo DHZ!"))) << u->ErrorStrEx.toStdString();
    EXPECT_TRUE(u->ErrorStrEx.contains(QStringLiteral("Požadovaný počet stání 30 je větší než maximální počet stání 18!")))
        << u->ErrorStrEx.toStdString();
    EXPECT_TRUE(u->GetLongResult().contains(QStringLiteral("Požadovaný počet stání 30 je větší než maximální počet stání 18!")));
    // With the warnings cleared, a failing result can come only from the number of places, 30
    // against 18, and not from the texts.
    u->ErrorStrEx.clear();
    EXPECT_FALSE(u->OkVypocet());

    // Exactly the permitted number still passes, so the comparison must stay strict: 18 is
    // allowed, 19 would not be.
    g.stani = 18;
    garage(g);
    EXPECT_TRUE(u->OkVypocet());
    EXPECT_FALSE(u->ErrorStrEx.contains(QStringLiteral("počet stání"))) << u->ErrorStrEx.toStdString();
}

// Where the garage's rule asks for electrical fire detection, the
// compartment requires it: chapter 10 and the restrictions read the same
// value as the warning, whether the garage has detection or not.
TEST_F(Garaze, DetectionTheGarageRuleAsksForIsRequired)
{
    // The cases at 27 and 28 places pin both sides of the limit. With gas fuel detection is
    // required even at 5 places, far below it.
    const struct
    {
        const char *what;
        int stani;
        bool plyn, eps;
        bool required;
        bool warning;
    } cases[] = {
        // An open collective garage of group 1, built in: 135 places in the
        // table, detection above a fifth of them (27).
        {"27 places", 27, false, false, false, false},
        {"28 places without detection", 28, false, false, true, true},
        {"28 places with detection", 28, false, true, true, false},
        {"gas fuel, 5 places", 5, true, false, true, true},
    };
    for (const auto &c : cases) {
        Garaz g;
        g.stani = c.stani;
        garage(g, [&] {
            setU("Plyn", c.plyn);
            setU("dC1x", c.eps);
        });
        ASSERT_EQ(u->ErrorStr(), QString()) << c.what;
        EXPECT_EQ(u->NutnoEPS(), c.required) << c.what;
        const QString longResult = u->GetLongResult();
        EXPECT_EQ(u->ReadStr(ResultKey(QStringLiteral("NutnoEPSstr")), QString()),
                  c.required ? QStringLiteral("vyžadováno") : QStringLiteral("nevyžadováno"))
            << c.what;
        // The sentence follows the requirement, so it appears in the long result even when the
        // garage already has detection.
        EXPECT_EQ(longResult.contains(QStringLiteral("Nutno použít elektrickou požární signalizaci (EPS)!")), c.required)
            << c.what;
        // The warning, unlike the requirement, disappears once detection is present; the third
        // case is the one that tells the two apart.
        EXPECT_EQ(u->ErrorStrEx.contains(QStringLiteral("musí být")), c.warning) << c.what << ": " << u->ErrorStrEx.toStdString();
    }
}

// Each case is set up to trigger a single warning. The gas garage with 13 places stays under the
// 24 that the first test allows a row garage with gas, so only the fuel rule speaks, and the last
// two cases switch detection on to keep its warning out.
TEST_F(Garaze, Warnings)
{
    const struct
    {
        const char *what;
        Garaz g;
        std::function<void(Garaze *)> edits;
        const char *warning;
    } cases[] = {
        {"row garage with gas underground", {1, 0, 0, false, kOtevrena, 5},
         [](Garaze *t) { t->setU("Plyn", true); t->setU("PolohaUseku", 1); },
         "V podzemním podlaží nelze použít řadová garáž s plynovým palivem!"},
        {"row garage with gas and too many places", {1, 0, 0, false, kOtevrena, 13},
         [](Garaze *t) { t->setU("Plyn", true); },
         "S požadovaným počtem stání nelze použít plynové palivo! Viz. I.2.3.1b"},
        {"collective garage without alarm", {2, 0, 0, false, kOtevrena, 28}, {},
         "V hromadných garážích musí být použito EPS"},
        {"collective stacker in combustible construction", {2, 0, 1, false, kOtevrena, 5},
         [](Garaze *t) { t->setU("Zakladac", true); t->setU("TypZakladace", 1); t->setU("dC1x", true); },
         "Musí být nehořlavý konstrukční systém!"},
        {"closed garage two floors underground", {2, 0, 0, false, kUzavrena, 5},
         [](Garaze *t) { t->setU("PolohaUseku", 2); t->setU("UzPodlU", 1); t->setU("dC1x", true); },
         "Ve druhém a dalším podzemním podlaží nelze použít bez SHZ!"},
    };
    for (const auto &c : cases) {
        garage(c.g, [&] {
            if (c.edits)
                c.edits(this);
        });
        ASSERT_EQ(u->ErrorStr(), QString()) << c.what;
        // Comparing the whole text, not a part of it, also catches an additional warning.
        EXPECT_EQ(u->ErrorStrEx, QString::fromUtf8(c.warning)) << c.what;
    }
}

TEST_F(Garaze, StackerWithSprinklersNeedsNoExtinguishersAndNoInternalWater)
{
    Garaz g;
    g.stani = 10;
    garage(g, [&] {
        sprinklers(0);
        setU("Zakladac", true);
        setU("TypZakladace", 1);
    });
    ASSERT_EQ(u->ErrorStr(), QString());
    EXPECT_EQ(u->PocetHP, 0);
    EXPECT_FALSE(u->VnitrniVoda);
    // The leading space belongs to the expected text.
    EXPECT_EQ(u->VysvetliProcNeniVoda, QStringLiteral(" (viz. I.7.4 ČSN 730804)"));
}

TEST_F(Garaze, CodesOtherThanFourAndLaterCalculationsHaveNoGarage)
{
    Garaz g;
    // The file still says that the compartment is a garage; under code 42 that input must have no
    // effect.
    garage(g, {}, 42);
    EXPECT_FALSE(u->Garaze);
    EXPECT_EQ(u->MaxPocetStani, 0);

    garage(g);
    // These two checks make sure there is something to clear; otherwise the false values expected
    // below would prove nothing.
    ASSERT_TRUE(u->Garaze);
    ASSERT_TRUE(u->NePHM);
    // The change goes to the file without open(), so u remains the same object and the next
    // Vypocet() has to pick up the new input itself. Reopening would create a new object and hide
    // values left over from the first calculation.
    f.WriteBool(kUsek, QStringLiteral("Garaze"), false);
    u->Vypocet();
    ASSERT_EQ(u->ErrorStr(), QString());
    EXPECT_FALSE(u->Garaze);
    EXPECT_FALSE(u->NePHM);
    EXPECT_EQ(u->MaxPocetStani, 0);
    EXPECT_EQ(u->MaxPocetStaniOdd, 0);
    EXPECT_EQ(u->X, 0);
    EXPECT_EQ(u->xStani, 0);
    EXPECT_FALSE(u->NutnoOsvetleni());
    EXPECT_EQ(u->VysvetliProcNeniVoda, QString());
}
