/*
 * Checks the helpers behind the entry of openings and of variant names. The opening helpers work
 * on the texts as typed, with decimal commas and grouped digits: they derive the area and a name
 * from the shape, test validity and join the fields into the string that tOtvor reads. The variant
 * helpers find a free name, suggest the next type and reject names already taken.
 */
#include "items/OtvorVstup.h"
#include "items/Otvory.h"
#include "items/Varianty.h"

#include <gtest/gtest.h>

#include <numbers>

TEST(OtvorVstup, AreaOfEachShape)
{
    // A square uses the height alone, 2 × 2 = 4 in spite of the width 9,00, yet an empty width
    // still leaves it without a result. A circle takes the height as its diameter: π × 1² / 4. The
    // general shape has no formula, so no value is returned rather than 0.
    struct Case { int tvar; const char *vyska, *sirka; bool computed; double plocha; };
    const Case cases[] = {
        {toObdelnik, "2,00", "1,50", true, 3.0},
        {toObdelnik, "1\u00A0000,00", "2,00", true, 2000.0},
        {toCtverec, "2,00", "9,00", true, 4.0},
        {toKruh, "1,00", "0,00", true, std::numbers::pi / 4},
        {toObecny, "2,00", "1,00", false, 0},
        {toObdelnik, "", "1,00", false, 0},
        {toCtverec, "2,00", "", false, 0},
        {toObdelnik, "abc", "1,00", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.tvar) + " " + c.vyska + " " + c.sirka);
        const auto p = PlochaOtvoru(c.tvar, QString::fromUtf8(c.vyska), QString::fromUtf8(c.sirka));
        ASSERT_EQ(p.has_value(), c.computed);
        if (c.computed) {
            EXPECT_NEAR(*p, c.plocha, 1e-12);
        }
    }
}

TEST(OtvorVstup, AutomaticNameKeepsANameTypedByTheUser)
{
    // Each of the first five rows starts from the name the row before produced, as when a user
    // switches shapes: an automatic name is recognised and replaced. The width comes first in the
    // name, and a square repeats its height.
    struct Case { int tvar; const char *nazev, *vyska, *sirka, *expected; };
    const Case cases[] = {
        {toObdelnik, "", "2,00", "1,50", "otvor 1,50 x 2,00"},
        {toCtverec, "otvor 1,50 x 2,00", "2,00", "1,50", "otvor 2,00 x 2,00"},
        {toKruh, "otvor 2,00 x 2,00", "1,00", "", "kruh 1,00"},
        {toObecny, "kruh 1,00", "1,00", "", "obecný průřez"},
        {toObdelnik, "obecný průřez", "1,00", "3,00", "otvor 3,00 x 1,00"},
        {toObdelnik, "Okno kuchyně", "2,00", "1,50", "Okno kuchyně"},
        // The letter case of the automatic prefixes counts.
        {toObdelnik, "Otvor vlastní", "2,00", "1,50", "Otvor vlastní"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nazev);
        EXPECT_EQ(AutomatickyNazevOtvoru(c.tvar, QString::fromUtf8(c.nazev), QString::fromUtf8(c.vyska),
                                         QString::fromUtf8(c.sirka)),
                  QString::fromUtf8(c.expected));
    }
}

TEST(OtvorVstup, ValidityAndValueString)
{
    // One argument at a time is emptied or set to zero; each of them alone makes the opening
    // invalid.
    EXPECT_TRUE(PlatnyOtvor(QStringLiteral("a"), 1, 0.5, 1));
    EXPECT_FALSE(PlatnyOtvor(QString(), 1, 0.5, 1));
    EXPECT_FALSE(PlatnyOtvor(QStringLiteral("a"), 0, 0.5, 1));
    EXPECT_FALSE(PlatnyOtvor(QStringLiteral("a"), 1, 0, 1));
    EXPECT_FALSE(PlatnyOtvor(QStringLiteral("a"), 1, 0.5, 0));
    // The grouping space must disappear from the area, or the stored string would not have the
    // plain form 1200,0000 expected here. The other texts are joined unchanged, and tOtvor reads
    // the result back.
    const QString v = HodnotaOtvoru(QStringLiteral("Vrata"), QStringLiteral("1\u00A0200,0000"), QStringLiteral("40,00"),
                                    QStringLiteral("2"), QStringLiteral("30,00"), 0);
    EXPECT_EQ(v, QStringLiteral("Vrata\\1200,0000\\40,00\\2\\30,00\\0"));
    const tOtvor o(v);
    EXPECT_DOUBLE_EQ(o.nPlocha, 1200);
    EXPECT_EQ(o.nPocet, 2);
    EXPECT_EQ(o.nTyp, 0);
}

TEST(Varianty, NameAndPreselectionOfANewVariant)
{
    const QStringList cesty = {QStringLiteral("nechráněná"), QStringLiteral("nechráněná 1--2,3..."),
                               QStringLiteral("částečně chráněna")};
    EXPECT_EQ(NazevNoveVarianty(QStringLiteral("nechráněná"), {}), QStringLiteral("nechráněná"));
    // The number is the first free one, counted from 2. Case is ignored, so the name in capitals
    // below also counts as taken.
    EXPECT_EQ(NazevNoveVarianty(QStringLiteral("nechráněná"),
                                {QStringLiteral("nechráněná"), QStringLiteral("nechráněná (varianta 2)")}),
              QStringLiteral("nechráněná (varianta 3)"));
    EXPECT_EQ(NazevNoveVarianty(QStringLiteral("nechráněná"), {QStringLiteral("NECHRÁNĚNÁ")}),
              QStringLiteral("nechráněná (varianta 2)"));
    // The suggestion is the type after the one already used: index 0 leads to 1, while the last
    // type has no successor and gives -1. With no variants, or only a name outside the list, it
    // starts at 0.
    EXPECT_EQ(PredvybranyTypVarianty(cesty, {}), 0);
    EXPECT_EQ(PredvybranyTypVarianty(cesty, {QStringLiteral("nechráněná")}), 1);
    EXPECT_EQ(PredvybranyTypVarianty(cesty, {QStringLiteral("částečně chráněna")}), -1);
    EXPECT_EQ(PredvybranyTypVarianty(cesty, {QStringLiteral("vlastní")}), 0);
    EXPECT_TRUE(NazevVariantyVolny(QStringLiteral("nová"), cesty));
    // Differs from a taken name only in its capital letter, which is not enough; an empty name is
    // refused as well.
    EXPECT_FALSE(NazevVariantyVolny(QStringLiteral("Nechráněná"), cesty));
    EXPECT_FALSE(NazevVariantyVolny(QString(), cesty));
}
