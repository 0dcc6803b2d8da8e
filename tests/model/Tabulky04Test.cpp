/*
 * Compares numeric table lookups, the area function built on them and three pick lists with values
 * written out here. The numeric cases cover exact cells, midpoints between neighbouring cells and
 * keys beyond the ends of a table. The tests reach the tables through s_04 and the global table
 * pointers, which they only read, so they can run in any order. Expected cells go through cell(),
 * because the tables hold single-precision numbers.
 */
#include "TablesFixture.h"

#include "Common.h"
#include "Errors.h"

#include <gtest/gtest.h>

namespace {

class Tables04 : public ShippedTables {};

// A key outside the table takes the value of the nearest end: 7 gives the same 0,8 as 8, and 80
// the same 0,1 as 75.
TEST_F(Tables04, Kp1ByWaterContent)
{
    struct Case { double proc, kp1; };
    const Case cases[] = {
        {7, cell(0.8)},    // clamped at both ends
        {80, cell(0.1)},
        {9, cell(0.775)},  // the single-precision value nearest 0,775
        {11, (cell(0.75) + cell(0.73)) / 2},
        {8, cell(0.8)},
        {75, cell(0.1)},
    };
    // EXPECT_DOUBLE_EQ tolerates only four units in the last place. The single-precision 0,8 is
    // about 1.2e-8 away from the double 0.8, so a plain literal in place of cell() would fail.
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(gTabulkaKP1->KP1(c.proc), c.kp1) << c.proc;
    // The midpoint of the cells 0,75 and 0,73 is 0,74 only up to single-precision error, hence the
    // tolerance.
    EXPECT_NEAR(gTabulkaKP1->KP1(11), 0.74, 1e-7);
}

// The area picks one key and the height the other. For 40 and 2,7 the expected value is the mean
// of two cells, (3,91 + 3,46) / 2, about 3,685.
TEST_F(Tables04, K3ByAreaAndHeight)
{
    struct Case { double S, hs, k3; };
    const Case cases[] = {
        {10000, 2.7, cell(2.54)},
        {5, 9, cell(5.58)},                      // both keys clamped
        {40, 2.7, (cell(3.91) + cell(3.46)) / 2},
        {900, 8.4, cell(3.40)},                  // a cell followed by a blank
        {5000, 8.4, cell(2.54)},
        {100, 3, cell(3.14)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.S << " " << c.hs);
        EXPECT_DOUBLE_EQ(gTabulkaK3->K3(c.S, c.hs), c.k3);
    }
}

TEST_F(Tables04, EnclosingAreaRoundsItsArgumentsToSinglePrecision)
{
    // The result is the area times K3 for the same pair of keys, here 100 * 3,14.
    EXPECT_DOUBLE_EQ(VypoctiSk(100, 3), 100 * cell(3.14));
    EXPECT_NEAR(VypoctiSk(100, 3), 314, 1e-4);
    // 3,0000001 is 3 in single precision: the column hs 3,0 exactly, where a
    // double would interpolate towards hs 3,3.
    EXPECT_DOUBLE_EQ(VypoctiSk(10000, 3.0000001), 10000 * cell(2.52));
    // The table itself takes the height as a double, so the tiny excess over 3 already moves its
    // result off the cell. The rounding therefore belongs to VypoctiSk, not to K3.
    EXPECT_NE(gTabulkaK3->K3(10000, 3.0000001), cell(2.52));
}

TEST_F(Tables04, EquivalentFireDuration)
{
    struct Case { double tau, F, tauE; };
    const Case cases[] = {
        {700, 0.2, 180},
        {2, 0.001, 1},
        {70, 0.075, 107},
        {600, 0.005, 60},
        {5, 0.005, 1},
        {72.5, 0.005, 17.5},
    };
    // The expected values are plain decimals rather than cell() values, so the comparison allows
    // 1e-4.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.tau << " " << c.F);
        EXPECT_NEAR(gTabulkaTauE->TauE(c.tau, c.F), c.tauE, 1e-4);
    }
}

// One lookup returns three values for the same key. At 22,5 each is the mean of two neighbouring
// rows; the heat flux is (59 + 87) / 2 = 73.
TEST_F(Tables04, K10K11AndHeatFluxByTauE)
{
    struct Case { double tauE, k10, k11, ikw; };
    const Case cases[] = {
        {5, cell(1.57), cell(2.27), 38},
        {200, cell(0.29), cell(0.42), 205},
        {30, cell(0.69), 1, 87},
        {22.5, (1 + cell(0.69)) / 2, (cell(1.45) + 1) / 2, (59 + 87) / 2.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tauE);
        const rK10K11 r = gTabulkaK10K11->K10K11(c.tauE);
        EXPECT_DOUBLE_EQ(r.K10, c.k10);
        EXPECT_DOUBLE_EQ(r.K11, c.k11);
        EXPECT_DOUBLE_EQ(r.IkW, c.ikw);
    }
}

TEST_F(Tables04, PickListsCarryTheirDefinitionsAndRows)
{
    // The shipped definitions spell "Povinný" without its accent; a
    // compulsory table is compulsory all the same.
    struct Case { TTabFile *t; const char *name, *nadpis; int columns; QSet<int> values; const char *caption2; bool povinna; };
    const Case cases[] = {
        {s_04->TabP1P2.get(), "Tabulka P1P2", "Skupiny výrob a provozů", 5, {2, 3, 4}, "Výroba a provoz", true},
        {s_04->TabKP2.get(), "Tabulka Kp2", "Kp2 - požární zařízení a opatření u tuhých a kapalných látek", 5, {2, 3, 4}, "Popis", true},
        {s_04->TabA1.get(), "Tabulka A1", "Druhy shromažďovacích prostorů", 6, {2, 3, 4}, "Druh", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Stops the whole test at a null table, since the checks below dereference the pointer.
        ASSERT_NE(c.t, nullptr);
        EXPECT_EQ(c.t->ReadString(QStringLiteral("Definice"), QStringLiteral("Name")), QString::fromUtf8(c.name));
        EXPECT_EQ(c.t->Nadpis(), QString::fromUtf8(c.nadpis));
        EXPECT_EQ(c.t->TypTab(), 1);
        EXPECT_EQ(c.t->PocSloup(), c.columns);
        EXPECT_FALSE(c.t->Multiselect());
        EXPECT_EQ(c.t->PovinneZadani(), c.povinna);
        // Hodnoty is compared as a set, so the order of the column numbers does not matter.
        EXPECT_EQ(c.t->Hodnoty, c.values);
        // Column indexes start at 0, so 1 is the second column.
        EXPECT_EQ(c.t->rPopisSloupce(1), QString::fromUtf8(c.caption2));
    }
    EXPECT_EQ(s_04->TabKP2->rSirkaSloupce(1), -90);

    const QStringList &kp2 = *s_04->TabKP2->Tabulka;
    // Must hold before the rows 1, 3 and 4 are indexed below.
    ASSERT_EQ(kp2.size(), 7);
    EXPECT_EQ(RowColumnText(1, kp2[1]), u"látky uložené ve zmrazeném stavu při teplotách -20 °C nebo nižších (např. potraviny)");
    EXPECT_EQ(RowColumnText(2, kp2[3]), u"0,8");  // a) bez odvzdušnění, solids
    EXPECT_EQ(RowColumnText(3, kp2[4]), u"0,75");

    const QStringList &p1p2 = *s_04->TabP1P2->Tabulka;
    // Finds the row by the text of its first column, so the check does not depend on the row's
    // position in the list.
    const auto garages = std::find_if(p1p2.begin(), p1p2.end(), [](const QString &r) { return RowColumnText(0, r) == u"8.3.2"; });
    ASSERT_NE(garages, p1p2.end());
    EXPECT_EQ(RowColumnText(2, *garages), u"1,0");
    EXPECT_EQ(RowColumnText(3, *garages), u"0,2");
    QStringList groups;
    for (const auto &link : s_04->TabP1P2->Odkazy)
        groups.append(link.first);
    EXPECT_EQ(groups, (QStringList{"1. skupina", "2. skupina", "3. skupina", "4. skupina", "5. skupina",
                                   "6. skupina", "7. skupina", "nevýrobní provozy"}));
    EXPECT_EQ(s_04->TabP1P2->rPoznamka(2), u"Pomocná hodnota");

    // Compared character by character, including the markup, the tabs and the blank after "VII.".
    EXPECT_EQ(s_04->Tab9.value(0), u"^BPol.\tStavební konstrukce\tI.\tII.\tIII.\tIV.\tV.\tVI.\tVII. \tSouč.k^-9^#");
}

TEST_F(Tables04, SharesTableFOfTheFirstHolder)
{
    EXPECT_EQ(gTabulky04, s_04.get());
    ASSERT_NE(gTabulkaF, nullptr);
    // Compares addresses: both names must refer to one object, not to two equal tables.
    EXPECT_EQ(gTabulkaF04, gTabulkaF);
    EXPECT_DOUBLE_EQ(gTabulkaF04->Odstup(3, 4.5, 100, 10), 2.5);
}

} // namespace
