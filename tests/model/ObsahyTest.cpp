#include "items/Obsahy.h"

#include <gtest/gtest.h>

using Obsahy::tObsah;

TEST(Obsahy, EmptyTextGivesTheDefaults)
{
    const tObsah o;
    EXPECT_EQ(o.zNazev, QString());
    EXPECT_DOUBLE_EQ(o.zKp1, 0.9);
    EXPECT_DOUBLE_EQ(o.zKp2, 1);
    EXPECT_EQ(o.zDefKp1, 1);
    EXPECT_EQ(o.zDefKp2, 1);
    EXPECT_DOUBLE_EQ(o.Hmotnost(), 0);
}

TEST(Obsahy, ReadsEveryFieldOfTheTextForm)
{
    // Table rows are stored with their column marks masked.
    const tObsah o(QStringLiteral("Regály\\1\\0\\1,1\\12,5\\0,8\\0,9\\6.1#1Sklad\\\\\\0,85\\0,7\\\\40\\0,7\\0,9\\1\\0\\1"));
    EXPECT_EQ(o.zNazev, QStringLiteral("Regály"));
    EXPECT_EQ(o.zTyp, 1);
    EXPECT_DOUBLE_EQ(o.zK, 1.1);
    EXPECT_DOUBLE_EQ(o.zPlocha, 12.5);
    EXPECT_DOUBLE_EQ(o.zM, 0.8);
    EXPECT_DOUBLE_EQ(o.zAm, 0.9);
    EXPECT_DOUBLE_EQ(o.zKp1, 0.85);
    EXPECT_DOUBLE_EQ(o.zKp2, 0.7);
    EXPECT_DOUBLE_EQ(o.zProcVody, 40);
    EXPECT_DOUBLE_EQ(o.zKp2T, 0.7);
    EXPECT_DOUBLE_EQ(o.zKp2K, 0.9);
    EXPECT_EQ(o.zHorLatky, 1);
    EXPECT_EQ(o.zDefKp1, 0);
    EXPECT_EQ(o.zDefKp2, 1);
    // Burnt from the surface: 150 minutes at m over the area.
    EXPECT_DOUBLE_EQ(o.Hmotnost(), 150 * 12.5 * 0.8);
}

TEST(Obsahy, EmptyCoefficientFieldsReadAsOneAndEmptyStateAsZero)
{
    const tObsah o(QStringLiteral("Papír\\0\\100\\1\\0\\0\\1\\\\\\\\\\\\\\\\\\\\\\\\"));
    EXPECT_DOUBLE_EQ(o.zHmotnost, 100);
    EXPECT_DOUBLE_EQ(o.zKp1, 1);
    EXPECT_DOUBLE_EQ(o.zKp2, 1);
    EXPECT_DOUBLE_EQ(o.zProcVody, 0);
    EXPECT_DOUBLE_EQ(o.zKp2T, 1);
    EXPECT_EQ(o.zHorLatky, 0);
    EXPECT_EQ(o.zDefKp1, 1);
    EXPECT_DOUBLE_EQ(o.Hmotnost(), 100);
}

TEST(Obsahy, AnUnreadableNumberStopsTheReadingThere)
{
    const tObsah o(QStringLiteral("Dřevo\\0\\50\\x\\3\\0,5\\1,2"));
    EXPECT_DOUBLE_EQ(o.zHmotnost, 50);
    EXPECT_DOUBLE_EQ(o.zK, 0);
    EXPECT_DOUBLE_EQ(o.zPlocha, 0);
    EXPECT_DOUBLE_EQ(o.zAm, 0);
    // The rest keeps zero, not the defaults of an empty text.
    EXPECT_DOUBLE_EQ(o.zKp1, 0);
    EXPECT_DOUBLE_EQ(o.zKp2, 0);
}

TEST(Obsahy, ValuesByName)
{
    const tObsah o(QStringLiteral("Dřevo\\0\\1500\\1\\0\\0\\0,9\\"));
    EXPECT_EQ(o.ReadValue(QStringLiteral("NAZEV")), QStringLiteral("Dřevo"));
    EXPECT_EQ(o.ReadValue(QStringLiteral("hmotnost")), QStringLiteral("1\u00A0500,00"));
    EXPECT_EQ(o.ReadValue(QStringLiteral("Am"), QStringLiteral("%4.3n")), QStringLiteral("0,900"));
    EXPECT_EQ(o.ReadValue(QStringLiteral("Nazev"), QStringLiteral("<%s>")), QStringLiteral("<Dřevo>"));
    EXPECT_EQ(o.ReadValue(QStringLiteral("neznamy")), QString());
    EXPECT_TRUE(tObsah::NamesList().startsWith(QStringLiteral("Nazev.type=3\r\nTabulkaKp2.type=3\r\n")));
    EXPECT_TRUE(tObsah::NamesList().endsWith(QStringLiteral("Hmotnost.type=1\r\nPopis.type=3\r\n")));
}
