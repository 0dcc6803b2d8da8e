/*
 * Checks how a `tOtvor` is read from backslash-separated text, written back, filled from imported
 * values and queried for a report. The text holds name, area, height, count, width and type in
 * that order, with a decimal comma. Constructor and `AsString` are tested as a pair, so what one
 * writes the other must read; `Import` is a separate way in that works out area and name itself.
 * Each test walks a table of cases.
 */
#include "items/Otvory.h"

#include "Errors.h"

#include <gtest/gtest.h>

#include <numbers>

TEST(Otvory, TextFormReadsBackFieldByField)
{
    const struct
    {
        QString text;
        QString nazev;
        // Members follow the order of the parts in the text, where the count stands between height
        // and width.
        double plocha, vyska;
        int pocet;
        double sirka;
        int typ;
    } cases[] = {
        {QStringLiteral("okno\\1,50\\1,20\\2\\1,25\\0"), QStringLiteral("okno"), 1.5, 1.2, 2, 1.25, 0},
        {QStringLiteral("dveře"), QStringLiteral("dveře"), 0, 0, 0, 0, 0},
        {QStringLiteral("okno\\1,5\\x\\2"), QStringLiteral("okno"), 1.5, 0, 0, 0, 0},
        {QStringLiteral("vrata\\1000,00\\4,00\\1\\250,00\\0"), QStringLiteral("vrata"), 1000, 4, 1, 250, 0},
        // Measures of 1000 and more as older files grouped them.
        {QStringLiteral("vrata\\1\u00A0000,00\\4,00\\1\\1 250,50\\0"), QStringLiteral("vrata"), 1000, 4, 1, 1250.5, 0},
        {QStringLiteral("kruh\\3,14\\2,00\\1\\0,00\\2"), QStringLiteral("kruh"), 3.14, 2, 1, 0, 2},
        {QString(), QString(), 0, 0, 0, 0, 0},
    };
    for (const auto &c : cases) {
        // Reading stops at the first part that is no number: in `okno\1,5\x\2` the area 1.5 is
        // kept, but the height and the readable 2 after it stay 0. A lone name is valid and leaves
        // every number 0.
        const tOtvor o(c.text);
        EXPECT_EQ(o.nValue, c.text);
        EXPECT_EQ(o.nNazev, c.nazev) << c.text.toStdString();
        EXPECT_DOUBLE_EQ(o.nPlocha, c.plocha) << c.text.toStdString();
        EXPECT_DOUBLE_EQ(o.nVyska, c.vyska) << c.text.toStdString();
        EXPECT_EQ(o.nPocet, c.pocet) << c.text.toStdString();
        EXPECT_DOUBLE_EQ(o.nSirka, c.sirka) << c.text.toStdString();
        EXPECT_EQ(o.nTyp, c.typ) << c.text.toStdString();
        EXPECT_EQ(NazevOtvoru(c.text), c.nazev);
    }
}

TEST(Otvory, WrittenWithoutGroupingAndReadBack)
{
    const struct
    {
        QString text;
        QString written;
    } cases[] = {
        {QStringLiteral("okno\\1,50\\1,20\\2\\1,25\\0"), QStringLiteral("okno\\1,50\\1,20\\2\\1,25\\0")},
        {QStringLiteral("okno\\1,5\\1,2\\2\\1,25\\0"), QStringLiteral("okno\\1,50\\1,20\\2\\1,25\\0")},
        {QStringLiteral("vrata\\1\u00A0234,567\\4\\1\\308,6\\3"), QStringLiteral("vrata\\1234,57\\4,00\\1\\308,60\\3")},
        {QStringLiteral("hala\\12345678,9\\1\\1\\1\\3"), QStringLiteral("hala\\12345678,90\\1,00\\1\\1,00\\3")},
    };
    for (const auto &c : cases) {
        const tOtvor o(c.text);
        EXPECT_EQ(o.AsString(), c.written);
        // Writing must be stable: 1234,567 becomes 1234,57 on the first pass and stays so on the
        // second.
        const tOtvor again(o.AsString());
        EXPECT_EQ(again.AsString(), c.written);
        // Only two decimals survive the text, so the area read back is compared with the rounded
        // original.
        EXPECT_DOUBLE_EQ(again.nPlocha, std::round(o.nPlocha * 100) / 100);
    }
}

TEST(Otvory, ImportComputesAreaAndName)
{
    const struct
    {
        // Type decides the area. A circle takes `Vyska` as diameter, so 2 gives pi; a square uses
        // 1,5 twice for 2.25, not multiplied by the count 2; a rectangle gives 3 x 2 = 6 and
        // ignores the supplied 9. Type 3 keeps that 9.
        QHash<QString, QString> values;
        int typ;
        double plocha;
        QString nazev;
    } cases[] = {
        {{{"Typ", "Kruh"}, {"Vyska", "2"}, {"Sirka", "0"}, {"Plocha", "0"}, {"Pocet", "1"}}, 2, std::numbers::pi,
         QStringLiteral("kruh 2,00")},
        {{{"Typ", "Čtverec"}, {"Vyska", "1,5"}, {"Sirka", "0"}, {"Plocha", "0"}, {"Pocet", "2"}}, 1, 2.25,
         QStringLiteral("otvor 1,50 x 1,50")},
        {{{"Typ", "obdélník"}, {"Vyska", "2"}, {"Sirka", "3"}, {"Plocha", "9"}, {"Pocet", "1"}}, 0, 6,
         QStringLiteral("otvor 3,00 x 2,00")},
        {{{"Typ", "OTVOC"}, {"Vyska", "2"}, {"Sirka", "3"}, {"Plocha", "9"}, {"Pocet", "1"}}, 3, 9,
         QStringLiteral("obecný průřez")},
        {{{"Typ", ""}, {"Vyska", "1"}, {"Sirka", "1"}, {"Plocha", "0"}, {"Pocet", "1"}}, 0, 1,
         QStringLiteral("otvor 1,00 x 1,00")},
    };
    for (const auto &c : cases) {
        tOtvor o;
        o.Import(c.values);
        EXPECT_EQ(o.nTyp, c.typ);
        EXPECT_NEAR(o.nPlocha, c.plocha, 1e-12);
        EXPECT_EQ(o.nNazev, c.nazev);
        EXPECT_TRUE(o.nValue.isEmpty());
    }
    tOtvor bad;
    // Empty text counts as a conversion error here, unlike the constructor, which turns unreadable
    // parts into 0.
    EXPECT_THROW(bad.Import({{"Typ", "Kruh"}, {"Vyska", ""}, {"Sirka", "0"}, {"Plocha", "0"}, {"Pocet", "1"}}),
                 EConvertError);
    EXPECT_THROW(bad.Import({{"Typ", "Kruh"}, {"Vyska", "1"}, {"Sirka", "0"}, {"Plocha", "0"}, {"Pocet", "x"}}),
                 EConvertError);
}

TEST(Otvory, ReportValues)
{
    const tOtvor o(QStringLiteral("okno\\1,50\\1,20\\2\\1,25\\0"));
    const struct
    {
        // Names match in any letter case, and an unknown one gives empty text. Width 1.25 under
        // `%0.1f` must give 1,3: halves round up.
        const char *name, *format, *expected;
    } cases[] = {
        {"plocha", "", "1,50"}, {"VYSKA", "", "1,20"}, {"Sirka", "%0.1f", "1,3"}, {"Pocet", "", "2"},
        {"pocet", "%3d", "  2"}, {"Nazev", "", "okno"}, {"nazev", "[%s]", "[okno]"}, {"Jine", "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(o.ReadValue(QString::fromLatin1(c.name), QString::fromLatin1(c.format)), QString::fromUtf8(c.expected))
            << c.name;
    // Type 3 marks text, 1 a floating-point number and 2 an integer; each line, the last included,
    // ends with CR LF.
    EXPECT_EQ(o.NamesList(),
              QStringLiteral("Nazev.type=3\r\nVyska.type=1\r\nSirka.type=1\r\nPlocha.type=1\r\nPocet.type=2\r\n"));
}
