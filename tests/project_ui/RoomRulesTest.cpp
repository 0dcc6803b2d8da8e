/*
 * Checks the room rules by calling them directly with plain values, without a project or a window.
 * The rules covered are the fixed fire load, the sums over openings, the input checks, and the
 * standard codes with their menu. The tests share no state. The checks that return a text signal
 * success by an empty one, while OsobyChybne returns true for an error.
 */
#include "RoomRules.h"

#include <gtest/gtest.h>

TEST(RoomRules, FixedFireLoadByAreaAndCombustibleParts)
{
    struct Case
    {
        double S;
        bool podlaha, dvere, okna;
        double ps;
    };
    // Doors alone give 2 at an area of 500 and 1 at 501, so the limit itself still belongs to the
    // lower band.
    const Case cases[] = {
        {400, true, true, true, 10},    {800, true, true, true, 7.5}, {1000, true, true, true, 7.5},
        {1200, true, true, true, 6.2},  {500, false, true, false, 2}, {501, false, true, false, 1},
        {1001, false, false, true, 0.7}, {300, false, false, false, 0}, {300, true, false, false, 5},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(StalePs(c.S, c.podlaha, c.dvere, c.okna), c.ps, 1e-9) << c.S;
}

TEST(RoomRules, OpeningSums)
{
    // The figures work as area, height and count: 1.5·2 + 3·1 = 6, and the height weighted by area
    // is (3·2 + 3·1) / 6 = 1.5.
    const OtvorSum s = SoucetOtvoru({{1.5, 2, 2}, {3, 1, 1}});
    EXPECT_DOUBLE_EQ(s.So, 6);
    EXPECT_DOUBLE_EQ(s.ho, 1.5);
    const OtvorSum none = SoucetOtvoru({});
    EXPECT_EQ(none.So, 0);
    EXPECT_EQ(none.ho, 0);
    // Openings counted zero times weigh nothing, and divide by nothing.
    const OtvorSum zero = SoucetOtvoru({{2, 3, 0}});
    EXPECT_EQ(zero.ho, 0);
}

TEST(RoomRules, ChecksOfPersonsStoreysAndFloorOpening)
{
    EXPECT_TRUE(OsobyChybne(10, 6, 5));
    EXPECT_FALSE(OsobyChybne(10, 5, 5));
    EXPECT_FALSE(ChybaUzitnychPodlazi(2, 3).isEmpty());
    EXPECT_FALSE(ChybaNadzemnichPodlazi(2, 3).isEmpty());
    EXPECT_TRUE(ChybaUzitnychPodlazi(3, 3).isEmpty());
    EXPECT_TRUE(ChybaNadzemnichPodlazi(3, 2).isEmpty());
    EXPECT_EQ(ChybaOtvoruVPodlaze(1, 0.5, 20), QStringLiteral("V podlaze prvního podlaží nemůže být otvor"));
    EXPECT_TRUE(ChybaOtvoruVPodlaze(1, 0, 20).isEmpty());
    EXPECT_EQ(ChybaOtvoruVPodlaze(2, 21, 20), QStringLiteral("Plocha otvoru nemůže být větší než plocha místnosti!"));
    EXPECT_TRUE(ChybaOtvoruVPodlaze(2, 20, 20).isEmpty());
}

TEST(RoomRules, StandardCodesAndTheirMenu)
{
    const QList<QPair<int, int>> family{{2, 2}, {33, 2}, {35, 2}, {342, 2}, {4, 4},
                                        {42, 4}, {45, 4}, {344, 4}, {7, -1}, {0, -1}};
    for (const auto &[code, f] : family)
        EXPECT_EQ(OknoNormy(code), f) << code;
    const QList<int> menu = NormyMenu();
    QStringList shown;
    // NormaVMenu is asked by position in the menu, not by code.
    for (int k = 0; k < menu.size(); ++k)
        if (NormaVMenu(k, kSkryteNormy))
            shown << NazevNormy(menu[k]);
    EXPECT_EQ(shown, (QStringList{"ČSN 73 0802", "ČSN 73 0804", "ČSN 73 0833", "ČSN 73 0834 + 02",
                                  "ČSN 73 0834 + 04", "ČSN 73 0845"}));
}
