/*
 * Checks the counting of persons and the average heat output of stored goods, together with the
 * text forms in which both kinds of record are saved. The calculations are free functions over
 * values or lists of records. Each record writes itself with Text and is read back by its
 * constructor, with fields parted by backslashes and numbers in decimal commas. Reading stops at
 * the first unreadable number, and the later fields keep their defaults.
 */
#include "items/Obsah45.h"
#include "items/Osoby.h"

#include <gtest/gtest.h>

#include <optional>

TEST(Osoby, PersonsOfOneArea)
{
    using O = std::optional<double>;
    using I = std::optional<int>;
    // For type 0 the result is the larger of area / area per person and coefficient × persons: 100
    // / 10 = 10 beats 1.3 × 5 = 6.5, while 20 / 10 = 2 loses to 1.3 × 10 = 13. Type 1 uses only
    // the second term. A zero drops its own term, so no division by 0 takes place, but an empty
    // value that the type needs makes the whole result 0. Halves go to the even neighbour.
    struct Case { const char *what; int typ; O plocha, naOsobu, koef; I pocet; int expected; };
    const Case cases[] = {
        {"larger of area and persons", 0, 100, 10, 1.3, 5, 10},
        {"persons win", 0, 20, 10, 1.3, 10, 13},
        {"coefficient 0: area only", 0, 100, 10, 0, 50, 10},
        {"area per person 0: persons only", 0, 100, 0, 1.3, 5, 6},
        {"6,5 goes to the even 6", 0, 65, 10, 0, 0, 6},
        {"7,5 goes to the even 8", 0, 75, 10, 0, 0, 8},
        {"empty area", 0, std::nullopt, 10, 1.3, 5, 0},
        {"empty persons", 0, 100, 10, 1.3, std::nullopt, 0},
        {"constant 1,5 × 3 = 4,5 → 4", 1, std::nullopt, std::nullopt, 1.5, 3, 4},
        {"constant 1,5 × 5 = 7,5 → 8", 1, std::nullopt, std::nullopt, 1.5, 5, 8},
        {"constant, empty persons", 1, 10, 10, 1.5, std::nullopt, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(VypocetOsob(c.typ, c.plocha, c.naOsobu, c.koef, c.pocet), c.expected);
    }
}

TEST(Osoby, TotalWithTheThirtyPerCentIncrease)
{
    tOsoba a, b;
    a.vPocetOsob = 10;
    b.vPocetOsob = 5;
    EXPECT_EQ(CelkemOsob({a, b}, false), 15);
    // 19,5 rounds to the even 20.
    EXPECT_EQ(CelkemOsob({a, b}, true), 20);
    tOsoba c;
    c.vPocetOsob = 5;
    // 6,5 rounds to the even 6.
    EXPECT_EQ(CelkemOsob({c}, true), 6);
    EXPECT_EQ(CelkemOsob({}, true), 0);
}

TEST(Osoby, TextFormRoundTripsAndSurvivesBrokenInput)
{
    tOsoba o;
    o.zNazev = QStringLiteral("Kanceláře 2. NP");
    o.vPocetOsob = 250;
    o.zPlocha = 2500;
    o.zPlochaNO = 10;
    o.zPocetOsob = 0;
    o.zKoefNA = 1.3;
    o.zTyp = 0;
    // The table row is the last field and takes the rest of the text, which is why it may contain
    // a backslash itself.
    o.zTabulka = QStringLiteral("1.1") + QChar(1) + QStringLiteral("Kanceláře\\pisárny") + QChar(2) + QStringLiteral("10") + QChar(3);
    const QString text = o.Text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Kanceláře 2. NP\\250\\2500,00\\10,00\\0\\1,30\\0\\"))) << text.toStdString();
    const tOsoba r(text);
    EXPECT_EQ(r.zNazev, o.zNazev);
    EXPECT_EQ(r.vPocetOsob, 250);
    EXPECT_DOUBLE_EQ(r.zPlocha, 2500);
    EXPECT_DOUBLE_EQ(r.zKoefNA, 1.3);
    // The row keeps its backslash and its column marks.
    EXPECT_EQ(r.zTabulka, o.zTabulka);

    // A grouped area of an older form reads back.
    EXPECT_DOUBLE_EQ(tOsoba(QStringLiteral("a\\250\\2\u00A0500,00\\10\\0\\1,3\\0\\")).zPlocha, 2500);
    // An unreadable number keeps what was read before it.
    const tOsoba b(QStringLiteral("Sál\\40\\zle\\2\\0\\1,5\\1\\x"));
    EXPECT_EQ(b.zNazev, QStringLiteral("Sál"));
    EXPECT_EQ(b.vPocetOsob, 40);
    EXPECT_DOUBLE_EQ(b.zPlocha, 0);
    EXPECT_DOUBLE_EQ(b.zKoefNA, 0);
    EXPECT_EQ(b.zTyp, 0);
    // An empty record still writes all its separators, and areas and the coefficient always get
    // two decimals.
    EXPECT_EQ(tOsoba().Text(), QStringLiteral("\\0\\0,00\\0,00\\0\\0,00\\0\\"));
}

TEST(Obsah45, AverageHeatOutputOfTheStoredGoods)
{
    // Arguments go by the symbols of the formula below: H, area S, m.
    const auto obsah = [](double H, double S, double m) {
        tObsah45 o;
        o.zH = H;
        o.zPlocha = S;
        o.zM = m;
        return o;
    };
    // Both averages are weighted by area: (20 × 10 + 40 × 10) / 20 = 30 and (0.6 × 10 + 1.2 × 10)
    // / 20 = 0.9. With a total area of 0 there is nothing to divide by and the result is 0.
    struct Case { const char *what; QList<tObsah45> obsahy; double S, q; };
    const Case cases[] = {
        // (Σ H×S / S) × (Σ m×S / S) / 60 = 30 × 0,9 / 60.
        {"two contents", {obsah(20, 10, 0.6), obsah(40, 10, 1.2)}, 20, 0.45},
        {"empty", {}, 0, 0},
        {"area 0", {obsah(20, 0, 0.6)}, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const tVysledek45 r = VypoctiQ45(c.obsahy);
        EXPECT_NEAR(r.S, c.S, 1e-12);
        EXPECT_NEAR(r.q, c.q, 1e-12);
    }
}

TEST(Obsah45, TextFormRoundTripsAndSurvivesBrokenInput)
{
    tObsah45 o;
    o.zNazev = QStringLiteral("Papír v rolích");
    o.zH = 16.5;
    o.zPlocha = 1200;
    o.zM = 0.75;
    // Two table rows close this record, so the first one ends at a backslash; neither sample
    // contains one.
    o.zTabulkaK = QStringLiteral("4") + QChar(1) + QStringLiteral("Papír") + QChar(2);
    o.zTabulkaM = QStringLiteral("Papír") + QChar(1) + QStringLiteral("900") + QChar(2);
    const QString text = o.Text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Papír v rolích\\16,50\\1200,00\\0,75\\"))) << text.toStdString();
    const tObsah45 r(text);
    EXPECT_EQ(r.zNazev, o.zNazev);
    EXPECT_DOUBLE_EQ(r.zPlocha, 1200);
    EXPECT_EQ(r.zTabulkaK, o.zTabulkaK);
    EXPECT_EQ(r.zTabulkaM, o.zTabulkaM);
    // Grouped digits are accepted, and both table rows may be missing.
    EXPECT_DOUBLE_EQ(tObsah45(QStringLiteral("a\\16,5\\1 200,00\\0,75")).zPlocha, 1200);
    const tObsah45 b(QStringLiteral("a\\16,5\\?\\0,75\\x\\y"));
    EXPECT_DOUBLE_EQ(b.zH, 16.5);
    EXPECT_DOUBLE_EQ(b.zPlocha, 0);
    EXPECT_DOUBLE_EQ(b.zM, 0);
    // The unreadable area also stops the table rows from being read, although they are plain text.
    EXPECT_EQ(b.zTabulkaK, QString());
}
