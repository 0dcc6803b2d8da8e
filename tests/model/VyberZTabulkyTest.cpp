#include "items/VyberZTabulky.h"

#include "TabFile.h"

#include "TablesFixture.h"

#include <gtest/gtest.h>

namespace {

// A small pick list: two groups, values in columns 2 and 3, notes (1) and (a).
std::unique_ptr<TTabFile> tabulka(bool povinne = false, int typ = 1)
{
    QStringList w = {
        QStringLiteral("[Definice]"),
        QStringLiteral("Name=Zkouška"),
        QStringLiteral("Typ tabulky=%1").arg(typ),
        QStringLiteral("Počet sloupců=4"),
        QStringLiteral("Nadpis=Zkušební tabulka"),
        QStringLiteral("Multiselect=1"),
        QStringLiteral("Povinný=%1").arg(povinne ? 1 : 0),
        QStringLiteral("Hodnoty=3,4"),
        QStringLiteral("[Tabulka]"),
        QStringLiteral("\\\tSklady"),
        QStringLiteral("1.1\tSklad papíru (1)\t1,5\t0,5 až 1,0"),
        QStringLiteral("1.2\tSklad dřeva (a)\t2\t2,5 (3)"),
        QStringLiteral("1.3\tSklad kovů (1)(a)\t0\t-"),
        QStringLiteral("\\\tDílny"),
        QStringLiteral("2.1\tTruhlárna\tN\t--"),
        QStringLiteral("2.2\tZámečnická dílna\t\t12"),
        QStringLiteral("[Poznámky]"),
        QStringLiteral("1)\tPlatí pro volné skladování."),
        QStringLiteral("a)\tJen v přízemí."),
    };
    return std::make_unique<TTabFile>(w);
}

QString radek(const TTabFile &t, int i)
{
    return t.Tabulka->at(i);
}

} // namespace

TEST(VyberZTabulky, NumberOfACell)
{
    struct Case { const char *cell; bool ok; double v; };
    const Case cases[] = {
        {"0,5 až 1,0", true, 1.0}, {"2,5 (3)", true, 2.5}, {"1 500", true, 1500}, {"1,5\r", true, 1.5},
        {" 40 ", true, 40}, {"0", true, 0}, {"-", false, 0}, {"N", false, 0}, {"--", false, 0},
        {"1--2", false, 0}, {"", false, 0}, {"viz text", false, 0}, {"(3)", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cell);
        double v = -1;
        EXPECT_EQ(CisloZBunky(QString::fromUtf8(c.cell), v), c.ok);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.v);
        }
    }
}

TEST(VyberZTabulky, ResultSumsThePickedRowsPerValueColumn)
{
    auto t = tabulka();
    RResult R;
    // 1,5 + 2 in the first value column, 1,0 + 2,5 in the second.
    EXPECT_TRUE(VypoctiVyber(*t, {radek(*t, 1), radek(*t, 2)}, R));
    EXPECT_FLOAT_EQ(R.Cisla[0], 3.5f);
    EXPECT_FLOAT_EQ(R.Cisla[1], 3.5f);
    EXPECT_FLOAT_EQ(R.An(), 3.5f);
    // Zero and missing values are skipped; a row with one value is enough.
    EXPECT_TRUE(VypoctiVyber(*t, {radek(*t, 6)}, R));
    EXPECT_FLOAT_EQ(R.Cisla[0], 0);
    EXPECT_FLOAT_EQ(R.Pn(), 12);
    // Nothing picked, or nothing to take.
    EXPECT_FALSE(VypoctiVyber(*t, {}, R));
    EXPECT_FALSE(VypoctiVyber(*t, {radek(*t, 3), radek(*t, 4), radek(*t, 5)}, R));
}

TEST(VyberZTabulky, MandatoryTableFailsOnAMissingValue)
{
    auto t = tabulka(true);
    RResult R;
    EXPECT_TRUE(VypoctiVyber(*t, {radek(*t, 1)}, R));
    // The 0 of row 1.3 is missing.
    EXPECT_FALSE(VypoctiVyber(*t, {radek(*t, 1), radek(*t, 3)}, R));
    // What was summed before the failure stays.
    EXPECT_FLOAT_EQ(R.Cisla[0], 1.5f);
}

TEST(VyberZTabulky, TextTablesGiveTheCellsCutToSevenCharacters)
{
    auto t = tabulka(false, 3);
    RResult R;
    EXPECT_TRUE(VypoctiVyber(*t, {radek(*t, 1)}, R));
    EXPECT_EQ(R.Texty[0], QStringLiteral("1,5"));
    EXPECT_EQ(R.Texty[1], QStringLiteral("0,5 až "));
}

TEST(VyberZTabulky, PreselectionGroupsNotesAndSearch)
{
    auto t = tabulka();
    const QStringList &rows = *t->Tabulka;
    // A remembered row the table no longer has is dropped; the others stay.
    const QString gone = QStringLiteral("9.9") + QChar(1) + QStringLiteral("pryč") + QChar(2);
    EXPECT_EQ(PredvyberRadku(rows, {gone, radek(*t, 5), radek(*t, 1)}), (QList<int>{5, 1}));
    // A group row has no column 0 to find it by.
    EXPECT_EQ(PredvyberRadku(rows, {radek(*t, 4)}), QList<int>());
    EXPECT_EQ(PredvyberRadku(rows, {QString()}), QList<int>());

    ASSERT_EQ(t->Odkazy.size(), 2);
    EXPECT_EQ(SkupinaRadku(*t, 0), 0);
    EXPECT_EQ(SkupinaRadku(*t, 3), 0);
    EXPECT_EQ(SkupinaRadku(*t, 5), 1);

    EXPECT_EQ(PoznamkyRadku(*t, radek(*t, 1)), QStringLiteral("1) Platí pro volné skladování."));
    EXPECT_EQ(PoznamkyRadku(*t, radek(*t, 3)), QStringLiteral("1) Platí pro volné skladování.\ra) Jen v přízemí."));
    EXPECT_EQ(PoznamkyRadku(*t, radek(*t, 4)), QString());

    struct Case { const char *text; int from; bool down, matchCase; int found; bool wrapped; };
    const Case cases[] = {
        {"sklad", 0, true, false, 1, false},
        {"sklad", 1, true, false, 2, false},
        // From the last row down, the match above it is found in the second pass.
        {"sklad", 6, true, false, 0, true},
        {"Sklad", 2, true, true, 3, false},
        {"sklad", 3, true, true, -1, true},
        {"dílna", 4, false, false, 6, true},
        {"sklad", 3, false, false, 2, false},
        {"xyz", 2, true, false, -1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.from));
        const tHledani h = HledejVTabulce(rows, QString::fromUtf8(c.text), c.from, c.down, c.matchCase);
        EXPECT_EQ(h.radek, c.found);
        EXPECT_EQ(h.odZacatku, c.wrapped);
    }
}

class VyberZTabulkyShipped : public ShippedTables
{
};

TEST_F(VyberZTabulkyShipped, FireLoadTableGivesAnAndPn)
{
    TTabFile &t = *s_02->TabPnAn;
    int kancelare = -1;
    for (int i = 0; i < t.Tabulka->size(); ++i)
        if (t.Tabulka->at(i).startsWith(QStringLiteral("1.1") + QChar(1)))
            kancelare = i;
    ASSERT_GE(kancelare, 0);
    RResult R;
    EXPECT_TRUE(VypoctiVyber(t, {t.Tabulka->at(kancelare)}, R));
    EXPECT_FLOAT_EQ(R.An(), 1.0f);
    EXPECT_FLOAT_EQ(R.Pn(), 40.0f);
}

// A field that already holds a value opens the table on that value's row:
// the remembered row while it still gives the value, else the first row that
// does; when none does, the remembered row stays.
TEST(VyberZTabulky, APickOpensOnTheRowOfTheFieldsValue)
{
    auto t = tabulka();
    struct Case
    {
        int ulozeny; // the remembered row, -1 none
        int hodnota; // the value column the field takes
        double x;
        int radek; // the row handed to the dialog, -1 none
    };
    const Case cases[] = {
        {1, 0, 1.5, 1},    // still the remembered row's value
        {1, 0, 2, 2},      // typed over: the row of the new value
        {-1, 0, 2, 2},     // nothing remembered
        {-1, 0, 1.504, 1}, // as far as the field's two decimals show it
        {2, 1, 12, 6},     // the second value column
        {1, 1, 1, 1},      // a range gives its upper bound
        {1, 0, 7, 1},      // no row gives it: the remembered row
        {-1, 0, 7, -1},
        {-1, 0, 0, -1},    // an empty field finds no row of value 0
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.ulozeny << " " << c.hodnota << " " << c.x);
        const QString ulozeny = c.ulozeny < 0 ? QString() : radek(*t, c.ulozeny);
        const QStringList ocekavano = c.radek < 0 ? QStringList() : QStringList{radek(*t, c.radek)};
        EXPECT_EQ(PredvyberProHodnotu(*t, ulozeny, c.hodnota, c.x), ocekavano);
    }
}
