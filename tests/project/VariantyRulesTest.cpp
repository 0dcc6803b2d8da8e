/*
 * Checks free functions that decide what a calculation page shows: which route inputs and gallery
 * controls are visible, when a ventilation warning appears, which capabilities match and which
 * list item a value selects. Two more tests cover an area computed from a percentage and the text
 * of an opening's entry. The functions are called with plain numbers and strings and their results
 * are compared directly, so the tests need no window and do not depend on each other's order.
 */
#include "VariantyRules.h"

#include <gtest/gtest.h>

namespace {

// Route type t of a variant, compartment code n, and what the page shows.
struct CaseCesty
{
    int t, n;
    // The rows below fill these flags by position, in the order of the table's column heading. Two
    // swapped flags would still compile, so a change of order here has to be made in each row as
    // well.
    bool zpusob, provedeni, castecne, typ34, spb, pavlac, obr1, obr2, prodlouzeni;
};

class ViditelnostCestyTest : public ::testing::TestWithParam<CaseCesty>
{
};

TEST_P(ViditelnostCestyTest, InputsFollowTheRouteTypeAndTheStandardCode)
{
    const CaseCesty c = GetParam();
    const tViditelnostCesty v = ViditelnostCesty(c.t, c.n);
    // EXPECT lets the test go on after a mismatch, so a wrong row reports each flag that differs
    // and not just the first.
    EXPECT_EQ(v.ZpusobUniku, c.zpusob);
    EXPECT_EQ(v.ProvedeniUseku, c.provedeni);
    EXPECT_EQ(v.TypCastecne, c.castecne);
    EXPECT_EQ(v.Typ34, c.typ34);
    EXPECT_EQ(v.SPB, c.spb);
    EXPECT_EQ(v.TypPavlace, c.pavlac);
    EXPECT_EQ(v.Obrazek1, c.obr1);
    EXPECT_EQ(v.Obrazek2, c.obr2);
    EXPECT_EQ(v.Prodlouzeni, c.prodlouzeni);
}

// Neither argument decides alone: code 342 turns on Typ34 with route type 2, but SPB with type 5.
// Code 45 with type 2 turns on neither TypCastecne nor Typ34, so a leading 4 is not enough to
// count as code 4.
INSTANTIATE_TEST_SUITE_P(
    Tabulka, ViditelnostCestyTest,
    ::testing::Values(
        //        t  n    způs  prov   9.3    34     SPB    pavl   obr1   obr2   prodl
        CaseCesty{0, 2, false, false, false, false, false, true, true, false, true},
        // "nechráněná 1--2,3...": the execution, the second picture, extensions and galleries
        CaseCesty{1, 2, false, true, false, false, false, true, false, true, true},
        // "částečně chráněna": the type after 9.3 only for code 4, the limit time for 34x
        CaseCesty{2, 4, true, false, true, false, false, false, true, false, false},
        CaseCesty{2, 2, true, false, false, false, false, false, true, false, false},
        CaseCesty{2, 342, true, false, false, true, false, false, true, false, false},
        CaseCesty{2, 344, true, false, false, true, false, false, true, false, false},
        CaseCesty{2, 45, true, false, false, false, false, false, true, false, false},
        // protected routes: SPB only in 0802 compartments (codes 2 and 342)
        CaseCesty{3, 2, true, false, false, false, true, false, true, false, false},
        CaseCesty{4, 2, true, false, false, false, true, false, true, false, false},
        CaseCesty{5, 342, true, false, false, false, true, false, true, false, false},
        CaseCesty{4, 4, true, false, false, false, false, false, true, false, false},
        CaseCesty{4, 33, true, false, false, false, false, false, true, false, false}));

TEST(Pavlace, GalleryPageAndDirectionsFollowTheChoice)
{
    // The first argument is the route type and the second the gallery choice, where 0 stands for
    // no galleries.
    EXPECT_FALSE(PavlaceViditelne(0, 0));
    EXPECT_TRUE(PavlaceViditelne(0, 1));
    EXPECT_TRUE(PavlaceViditelne(1, 2));
    // A protected route has no galleries whatever the combo still holds.
    EXPECT_FALSE(PavlaceViditelne(3, 1));
    // The directions depend on the gallery choice alone: choice 2 shows the gallery page above,
    // yet no directions.
    EXPECT_TRUE(SmeryPavlaceViditelne(1));
    EXPECT_FALSE(SmeryPavlaceViditelne(2));
    EXPECT_EQ(HintPavlace(0), QStringLiteral("Pavlače nejsou použity"));
    EXPECT_EQ(HintPavlace(2), QStringLiteral("Pavlač tvoží druhou či další UC z kteréhokoliv přilehlého PU"));
}

TEST(Procenta, FullyOpenAreaIsTheWallShare)
{
    // 10 m × 3 m wall, 20 % of it open: 6 m².
    EXPECT_DOUBLE_EQ(PlochaZProcenta(10, 20, 3), 6.0);
    EXPECT_DOUBLE_EQ(PlochaZProcenta(10, 0, 3), 0.0);
    // The percentage is the middle argument, between the two wall dimensions: 12.5 × 2 × 100 / 100
    // = 25.
    EXPECT_DOUBLE_EQ(PlochaZProcenta(12.5, 100, 2), 25.0);
}

TEST(Schopnosti, ACapabilityMatchesOnlyAsAWholeItem)
{
    const struct
    {
        // Items are compared whole, ignoring case and the blanks after commas, so "21a, 55b" holds
        // "55B". A plain substring search would find "183B" in "1183B" and "3A" in "13A".
        const char *list, *wanted;
        bool match;
    } cases[] = {
        {"21A,113B", "21A", true},   {"21A,113B", "113B", true}, {"21A,1183B", "183B", false},
        {"34A,183B", "183B", true},  {"21a, 55b", "55B", true},  {"", "21A", false},
        {"13A", "3A", false},        {"8A", "8A", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MaSchopnost(QString::fromUtf8(c.list), QString::fromUtf8(c.wanted)), c.match) << c.list << " " << c.wanted;
    // A building type may ask for no capability at all, which is an empty list. For type 6 only
    // the number of entries is checked, not their text or order.
    EXPECT_TRUE(SchopnostiTypuStavby(2).isEmpty());
    EXPECT_EQ(SchopnostiTypuStavby(7), QStringList{QStringLiteral("183B")});
    EXPECT_EQ(SchopnostiTypuStavby(6).size(), 4);
}

TEST(Vetrani, FireGrowthWarningOnlyForLongOrFastFires)
{
    const struct
    {
        int doba, rychlost;
        // Both values count together: 3 warns only with speed 2, while 4 warns from speed 1. A
        // duration of 2 stays silent even at speed 2, and so does -1.
        bool warns;
    } cases[] = {{3, 1, false}, {3, 2, true}, {4, 0, false}, {4, 1, true}, {4, 2, true}, {2, 2, false}, {-1, 2, false}};
    for (const auto &c : cases)
        EXPECT_EQ(!VarovaniRozvoje(c.doba, c.rychlost).isEmpty(), c.warns) << c.doba << " " << c.rychlost;
}

TEST(Vetrani, AirSupplyAndHeightWarningsOnlyForTheDinMethod)
{
    EXPECT_FALSE(VarovaniPrivodu(0, 1.4).isEmpty());
    // The limit itself is accepted: 1.4 warns, 1.5 does not. Method 1 gives no warning even at
    // 1.0.
    EXPECT_TRUE(VarovaniPrivodu(0, 1.5).isEmpty());
    EXPECT_TRUE(VarovaniPrivodu(1, 1.0).isEmpty());
    // Height 15 m with a smoke layer of 2,5 m leaves 12,5 m free of smoke.
    EXPECT_EQ(VarovaniVysky(0, 15, 2.5),
              QStringLiteral("Pro výšky vyšší než 12 m se provádí výběr podle výšky vrstvy bez kouře která je nyní "
                             "12,50 m!"));
    // A height of exactly 12 m does not warn yet, and method 1 ignores the height altogether.
    EXPECT_TRUE(VarovaniVysky(0, 12, 2.5).isEmpty());
    EXPECT_TRUE(VarovaniVysky(1, 15, 2.5).isEmpty());
}

TEST(Otvory, PickerEntryNamesBothAndTheCount)
{
    EXPECT_EQ(PolozkaOtvoru(QStringLiteral("Sál"), QStringLiteral("Okno 1"), 2), QStringLiteral("Sál, Okno 1, 2ks"));
}

TEST(Tabulky, AChosenTableValueSelectsTheItemContainingIt)
{
    const QStringList uzivani{"1 třída", "2 třída", "3 třída"};
    const QStringList rizika{"BR 1", "BR 2", "BR 3 a BR 3S", "VNR A1 , VNR A2 a VNR A3", "VNR B1", "VNR B2"};
    // The result is the index of the item that contains the value, so a bare "2" selects "2
    // třída".
    EXPECT_EQ(PolozkaObsahujici(uzivani, QStringLiteral("2")), 1);
    EXPECT_EQ(PolozkaObsahujici(rizika, QStringLiteral("VNR B1")), 4);
    // One item can stand for several values: the entry at index 3 lists A1, A2 and A3 together.
    EXPECT_EQ(PolozkaObsahujici(rizika, QStringLiteral("VNR A2")), 3);
    EXPECT_EQ(PolozkaObsahujici(rizika, QStringLiteral("BR 4")), -1);
    // Qt treats an empty string as contained in any string, so an empty value needs its own check;
    // without it, the first item would be selected instead of none.
    EXPECT_EQ(PolozkaObsahujici(rizika, QString()), -1);
}

} // namespace
