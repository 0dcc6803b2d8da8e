#include "TablesFixture.h"

#include "Errors.h"

#include <gtest/gtest.h>

namespace {

class AlfaTables : public ShippedTables {};

// Two sub-tables of two value columns, keys descending.
const QStringList kTwoHeights = {
    "tabulek=2", "sloupcu=3",
    "radku=2", "h=3\t\t",
    "2,50\t1\t10", "2,00\t2\t20",
    "radky=3", "h=4\t\t",
    "3,50\t3\t30", "3,00\t4\t40", "2,00\t6\t60",
};

// DIN form: column 0 holds d = h − z, ascending.
const QStringList kDin = {
    "tabulek=2", "sloupcu=3",
    "radku=2", "h=11,5\t",
    "1,5\t10\t100", "1,0\t10,5\t110",
    "radku=2", "h=12,0\t",
    "1,5\t10,5\t200", "1,0\t11\t210",
};

struct AlfaCase {
    double H, X;
    int skupina;
    double alfa;
};

TEST(AlfaLookUp, InterpolatesWithinAndBetweenHeights)
{
    const tTabAlfa1 t(kTwoHeights);
    const AlfaCase cases[] = {
        {3, 2.5, 0, 1},        // at a sub-table's h and a row key: the entry
        {4, 3.0, 1, 40},
        {3, 2.25, 0, 1.5},     // between rows
        {3.5, 2.5, 0, 3},      // between heights: 1 in h 3, 5 between rows 3,00 and 2,00 of h 4
        {9, 3.0, 1, 40},       // above the last h: the last table alone
        {4, 5, 0, 3},          // above the largest key: row 0
        {4, 1, 1, 60},         // below the smallest key: the last row
        {2.7, 2.5, 0, 1},      // between 2,5 and the first h: the first table
    };
    for (const AlfaCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.H << " " << c.X << " " << c.skupina);
        EXPECT_DOUBLE_EQ(t.Alfa(c.H, c.X, c.skupina), c.alfa);
    }
}

TEST(AlfaLookUp, DinUsesZUpToTwelveMetresAndDAbove)
{
    const tTabAlfaDin t(kDin);
    EXPECT_DOUBLE_EQ(t.Alfa(12, 1.0, 99, 1), 210);     // z
    EXPECT_DOUBLE_EQ(t.Alfa(12.5, 99, 10.5, 1), 200);  // d, in the sub-table h = 12,0
    EXPECT_DOUBLE_EQ(t.Alfa(12.5, 99, 10.75, 1), 205);
    EXPECT_DOUBLE_EQ(t.Alfa(12.5, 99, 20, 1), 210);    // above the last d: the last row
    EXPECT_DOUBLE_EQ(t.Alfa(12.5, 99, 5, 1), 200);     // below the first d: the first row
}

TEST(AlfaLookUp, RejectsLowHeightsAndUnknownGroups)
{
    const tTabAlfa2 t(kTwoHeights);
    for (double h : {2.4, -1.0, std::nan("")}) {
        SCOPED_TRACE(h);
        EXPECT_THROW(t.Alfa(h, 2, 0), Exception);
    }
    try {
        t.Alfa(2, 2, 0);
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), u"Rozměr h (2,00 m) mimo rozsah tabulky!");
    }
    EXPECT_THROW(t.Alfa(3, 2, 2), Exception);
    EXPECT_THROW(t.Alfa(3, 2, -1), Exception);
}

TEST(AlfaLookUp, RejectsAMalformedText)
{
    EXPECT_THROW(tTabAlfa1(QStringList{"tabulek=x", "sloupcu=3"}), EConvertError);
    EXPECT_THROW(tTabAlfa1(QStringList{"tabulek=1", "sloupcu=3", "radku=1", "h=3", "2,5\tx\t1"}), EConvertError);
}

TEST_F(AlfaTables, ShippedFirstSubTables)
{
    const AlfaCase one[] = {
        {3, 2.5, 0, 0.33}, {3, 2.5, 2, 0.65}, {3, 2.0, 1, 0.23}, {3, 2.0, 2, 0.33},
    };
    for (const AlfaCase &c : one) {
        SCOPED_TRACE(testing::Message() << "I " << c.X << " " << c.skupina);
        EXPECT_EQ(gTabAlfa1->Alfa(c.H, c.X, c.skupina), cell(c.alfa));
    }
    EXPECT_DOUBLE_EQ(gTabAlfa1->Alfa(3, 2.25, 1), (cell(0.46) + cell(0.23)) / 2);

    const double groups2[] = {0.30, 0.43, 0.61, 0.86, 1.05, 1.20, 1.46};
    for (int g = 0; g < 7; ++g)
        EXPECT_EQ(gTabAlfa2->Alfa(4, 1.0, g), cell(groups2[g])) << g;

    const double din[] = {2.5, 4.8, 6.2, 8.2, 11.0, 15.4};
    for (int g = 0; g < 6; ++g)
        EXPECT_EQ(gTabAlfaDin->Alfa(3, 0.5, 2.5, g), cell(din[g])) << g;
}

} // namespace
