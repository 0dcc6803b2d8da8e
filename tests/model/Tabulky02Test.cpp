/*
 * Looks values up in the tables that T_Tabulky02 loads from the shipped texts and compares them
 * with known cells, mostly through global pointers such as gTabulkaSPB or gTabulkaF. The Tables02
 * tests share one set of tables, built before the first of them and released after the last, so
 * they must not change it. Two plain tests build small tables from lines of their own to show what
 * bad text does. Many expected values go through cell(), because those tables hold
 * single-precision numbers.
 */
#include "TablesFixture.h"

#include "Errors.h"

#include <gtest/gtest.h>

namespace {

// The subclass gives these tests a suite of their own, and with it one build and one release of
// the tables.
class Tables02 : public ShippedTables {};

// index counts the degrees from 0, so 6 stands for "VII". It turns negative, as -5 for "VI", when
// the degree found carries a warning in its text.
struct SpbCase {
    int typ;
    double pvyp, a, h;
    int index;
    const char *stupen;
};

TEST_F(Tables02, DegreeWalksTheRowOfTheFireLoad)
{
    // The fire load pvyp picks the row, and its cells are then tried from the lowest degree up
    // until one admits both a and h. With load 15, h = 12 still fits degree I, while 12.5 moves on
    // to II.
    const SpbCase cases[] = {
        {0, 15, 1.0, 12, 0, "I"},
        {0, 15, 1.0, 12.5, 1, "II"},
        {0, 16, 1.0, 0, 0, "I"},     // the "0" cell admits h = 0
        {0, 95, 1.0, 0, 1, "II"},    // "N1" passed over, "0a" admits a ≤ 1,1
        {0, 95, 1.2, 0, 2, "III"},
        {0, 95, 1.1, 0, 2, "III"},   // an a entered as 1,1 lies above the limit
        {0, 15, 1.0, 100, 3, "IV bez omezení"},
        {1, 10, 1.0, 30, -5, "VI - POZOR nelze použít pro daný typ konstrukce (N2)"},
        {0, 500, 1.0, 0, 2, "III"},  // above every limit: the last row
        {2, 100, 1.0, 0, 2, "III"},
        {2, 100, 1.0, 3, 4, "V"},    // "0a" with h ≠ 0 is passed over
        {0, 95, 1.0, 100, 6, "VII"}, // no cell admits h: the last degree
        {1, 50, 1.0, 0, 0, "I"},     // "0a" of degree I
        {3, 15, 1.0, 12, 0, ""},     // no such construction type
    };
    for (const SpbCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.typ << " " << c.pvyp << " " << c.a << " " << c.h);
        const rSPB r = gTabulkaSPB->SPB(c.typ, c.pvyp, c.a, c.h);
        EXPECT_EQ(r.index, c.index);
        EXPECT_EQ(r.Stupen, QString::fromUtf8(c.stupen));
    }
    EXPECT_EQ(gTabulkaSPB->SPBi(0), u"I");
    EXPECT_EQ(gTabulkaSPB->SPBi(6), u"VII");
}

TEST_F(Tables02, DegreeTableKeepsItsNotesAndCellKinds)
{
    // The size is asserted first because the checks below index up to the fifth note.
    ASSERT_EQ(gTabulkaSPB->fTXT.size(), 5);
    EXPECT_EQ(gTabulkaSPB->fTXT[0].first, u"N1");
    EXPECT_EQ(gTabulkaSPB->fTXT[0].second, u"tohoto stupně požární bezpečnosti se nesmí použít;");
    // Every marker a cell can carry is explained.
    const char16_t *codes[] = {u"N1", u"N2", u"0", u"0a", u"1)"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(gTabulkaSPB->fTXT[i].first, codes[i]);
        EXPECT_GT(gTabulkaSPB->fTXT[i].second.size(), 20) << i;
    }
    // isNumber separates plain height limits from cells with a marker, which hold text. 22.5 has
    // an exact single-precision form, so comparing with == is sound here.
    const auto &row = gTabulkaSPB->fNehorlave[2];
    EXPECT_TRUE(row[3].isNumber);
    EXPECT_EQ(row[3].number, 22.5f);
    EXPECT_FALSE(gTabulkaSPB->fNehorlave[4][1].isNumber); // "0a"
    EXPECT_FALSE(gTabulkaSPB->fNehorlave[6][0].isNumber); // "> 120 1)"
}

TEST_F(Tables02, CoefficientCByAreaHeightAndZ)
{
    struct Case { int table; double S, hp, Z, c; };
    // Area and height pick the row, and Z = 1 or anything else picks the column. An area counts as
    // displayed with two decimals: 250.001 is still 250.00, but 250.01 falls into the next row.
    const Case cases[] = {
        {1, 250, 22.5, 1, 0.7},
        {1, 250.01, 22.5, 2, 0.8},   // row S ≤ 500, column Z ≠ 1
        {1, 250.001, 22.5, 1, 0.7},  // compared as displayed
        {1, 5000, 46, 2, 1},
        {2, 1500, 50, 1, 0.75},
        {3, 600, 30, 0, 0.65},
        {4, 100, 22.5, 1, 0.6},
        {4, 1001, 45, 2, 0.85},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "c" << c.table << " " << c.S << " " << c.hp << " " << c.Z);
        // The number in the case chooses the method, and anything but 1 to 3 goes to C4.
        const double v = c.table == 1 ? gTabulkaC->C1(c.S, c.hp, c.Z)
                       : c.table == 2 ? gTabulkaC->C2(c.S, c.hp, c.Z)
                       : c.table == 3 ? gTabulkaC->C3(c.S, c.hp, c.Z)
                                      : gTabulkaC->C4(c.S, c.hp, c.Z);
        EXPECT_EQ(v, cell(c.c));
    }
}

TEST_F(Tables02, MaximumDimensionsByConstructionAndStoreys)
{
    struct Case { double a, hp; int storeys, typ; bool limited; double length, width; };
    // At a = 0.35 the length 111.25 lies halfway between the 115 of the 0.3 row and the 107.5 that
    // follows for 0.4. Where no size is given, or the construction type is unknown, the result is
    // 0 by 0 and not an exception.
    const Case cases[] = {
        {0.35, 10, 3, 0, false, 111.25, 60},  // between a = 0,3 and 0,4
        {0.2, 10, 3, 0, false, 115, 60},      // below the axis: the 0,3 row
        {1.3, 50, 3, 0, false, 0, 0},
        {1.0, 10, 1, 0, false, 90, 65},
        {1.0, 30, 2, 0, false, 40, 32.5},
        {0.6, 0, 1, 1, false, 105, 64},
        {0.6, 0, 1, 1, true, 74, 47},
        {0.6, 0, 1, 2, false, 84, 56.4},
        {0.6, 0, 2, 2, false, 65, 37.5},
        {0.6, 0, 1, 3, false, 0, 0},          // no such construction type
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.hp << " " << c.storeys << " " << c.typ);
        const rMaxRozm r = gTabulkaMaxRozm->MaxRozmer(c.a, c.hp, c.storeys, c.typ, c.limited);
        // Sirka carries the length and Vyska the width. The tolerance covers interpolation between
        // single-precision keys.
        EXPECT_NEAR(r.Sirka, c.length, 1e-4);
        EXPECT_NEAR(r.Vyska, c.width, 1e-4);
    }
}

TEST_F(Tables02, LimitLengthOfEscapeRoutes)
{
    // An interpolated length needs a tolerance; the others are compared exactly.
    EXPECT_NEAR(gTabulkaMezCesta->MezDelka(1.15, true, false), 32.5, 1e-4);
    EXPECT_EQ(gTabulkaMezCesta->MezDelka(0.3, false, true), 30);
    EXPECT_EQ(gTabulkaMezCesta->MezDelka(1.3, true, true), 15);
    EXPECT_EQ(gTabulkaMezCesta->MezDelka(2, false, false), 10);
    EXPECT_EQ(gTabulkaMezCesta->MezDelka(0.1, true, false), 90);
}

TEST_F(Tables02, EscapeStripsOfUnprotectedAndProtectedRoutes)
{
    EXPECT_EQ(gTabulkaK->Nechranena(1.5, false, 0), 45); // beyond the axis
    EXPECT_EQ(gTabulkaK->Nechranena(1.3, true, 2), 50);
    EXPECT_NEAR(gTabulkaK->Nechranena(0.65, true, 1), 115, 1e-4);
    EXPECT_EQ(gTabulkaK->Nechranena(0.6, false, -1), 100); // negative counts as horizontal
    EXPECT_EQ(gTabulkaK->Chranena(2, 1, 0), 400);
    EXPECT_EQ(gTabulkaK->Chranena(0, 0, 0), 90);
    EXPECT_EQ(gTabulkaK->Chranena(6, 2, 2), 750);
    EXPECT_EQ(gTabulkaK->fA.size(), 8);
    EXPECT_EQ(gTabulkaK->fA[7], 1.3f); // the short axis line repeats its last key
    // The last argument runs up to 2. A negative one is accepted as horizontal, but 3 throws, and
    // so does 3 as the second argument of Chranena.
    EXPECT_THROW(gTabulkaK->Nechranena(1, true, 3), Exception);
    EXPECT_THROW(gTabulkaK->Chranena(1, 3, 0), Exception);
}

TEST_F(Tables02, FireWaterByClass)
{
    // The cells are returned as text, since entries such as "200/400(300/500)" are no single
    // number.
    EXPECT_EQ(gTabulkaVody->Voda(1), (QStringList{"80", "4", "7,5", "14", "200/400(300/500)", "600/1200",
                                                   "3000/6000", "600"}));
    EXPECT_EQ(gTabulkaVody->Voda(5).first(), u"200");
    EXPECT_EQ(gTabulkaVody->Voda(5).last(), u"300");
    // Classes count from 1 to 5, so 0 is an error and not the first row.
    EXPECT_THROW(gTabulkaVody->Voda(0), Exception);
    EXPECT_THROW(gTabulkaVody->Voda(6), Exception);
}

TEST_F(Tables02, TableFGivesThePrintedRows)
{
    const double pv[] = {10, 20, 30, 40, 50, 60, 80, 100, 120, 180};
    const double row3[] = {2.50, 3.50, 4.00, 4.40, 4.70, 5.00, 5.40, 5.70, 6.00, 6.70};
    const double row3po20[] = {0, 0, 0, 0.70, 1.00, 1.20, 1.50, 1.80, 1.90, 2.30};
    const double row18[] = {17.80, 25.10, 29.40, 32.60, 35.10, 37.20, 40.50, 43.10, 45.30, 50.30};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(testing::Message() << "pv " << pv[i]);
        // At the keys the printed numbers must come out unchanged. They are compared as plain
        // doubles and not through cell(), because table F keeps double precision. Values is
        // indexed by hu, l, po and pv in that order.
        EXPECT_DOUBLE_EQ(gTabulkaF->Odstup(3, 4.5, 100, pv[i]), row3[i]);
        EXPECT_DOUBLE_EQ(gTabulkaF->Odstup(18, 45, 100, pv[i]), row18[i]);
        // The po = 20 rows stand in the table but no look-up reaches them.
        EXPECT_DOUBLE_EQ(gTabulkaF->Values[0][0][4][i], row3po20[i]);
    }
}

TEST_F(Tables02, TableFInterpolatesAndRaisesSmallOpenParts)
{
    struct Case { double hu, l, pv; };
    // The pairs mix exact keys with values between them, so raising po to 40 has to happen before
    // any interpolation.
    const Case cases[] = {{3, 4.5, 40}, {6, 20, 75}, {10, 30, 150}, {18, 45, 180}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.hu << " " << c.l << " " << c.pv);
        EXPECT_EQ(gTabulkaF->Odstup(c.hu, c.l, 20, c.pv), gTabulkaF->Odstup(c.hu, c.l, 40, c.pv));
        EXPECT_EQ(gTabulkaF->Odstup(c.hu, c.l, 0, c.pv), gTabulkaF->Odstup(c.hu, c.l, 40, c.pv));
    }
    // Halfway between the po 100 and 80 rows, and clamped above 100.
    EXPECT_DOUBLE_EQ(gTabulkaF->Odstup(3, 4.5, 90, 10), (2.50 + 2.10) / 2);
    EXPECT_DOUBLE_EQ(gTabulkaF->Odstup(3, 4.5, 120, 10), 2.50);
    // pv is clamped at both ends: 5 reads the column of 10, and 200 the column of 180. Inside the
    // range it is interpolated, so 15 gives (2.50 + 3.50) / 2 = 3.00.
    EXPECT_DOUBLE_EQ(gTabulkaF->Odstup(3, 4.5, 100, 5), 2.50);
    EXPECT_DOUBLE_EQ(gTabulkaF->Odstup(3, 4.5, 100, 200), 6.70);
    EXPECT_DOUBLE_EQ(gTabulkaF->Odstup(3, 4.5, 100, 15), (2.50 + 3.50) / 2);
}

TEST(TableF, StopsQuietlyAtABadOrNegativeField)
{
    const QStringList head = {"rozsah hu=1", "rozsah l=1", "rozsah po=2", "rozsah pv=2", "pv=10\t20\t"};
    const tTabulkaF good(head + QStringList{"3\t4,5\t100\t1\t2\t", "3\t4,5\t80\t0,5\t1\t"});
    // Interpolated in both directions: pv 15 gives 1.5 in the row of po 100 and 0.75 in that of
    // 80, and po 90 lies halfway, at 1.125.
    EXPECT_DOUBLE_EQ(good.Odstup(3, 4.5, 90, 15), (1.5 + 0.75) / 2);

    // Neither a negative number nor text throws. Loading ends at that field, and the cells not yet
    // read stay 0.
    for (const QString &bad : {QStringLiteral("3\t4,5\t80\t-1\t1\t"), QStringLiteral("3\t4,5\t80\tx\t1\t")}) {
        SCOPED_TRACE(bad.toStdString());
        const tTabulkaF t(head + QStringList{"3\t4,5\t100\t1\t2\t", bad});
        EXPECT_DOUBLE_EQ(t.Values[0][0][0][1], 2);  // the rows before it stay
        EXPECT_DOUBLE_EQ(t.Values[0][0][1][0], 0);
    }
    // Without a readable size there are no cells, and each look-up has to return 0 instead of
    // reaching into an empty table.
    const tTabulkaF empty(QStringList{"rozsah hu=x"});
    EXPECT_EQ(empty.Odstup(3, 4.5, 100, 10), 0);
}

TEST_F(Tables02, Table15AndDPlus)
{
    EXPECT_EQ(gTabulka15->Odstup(2, 3), cell(2.65));
    EXPECT_DOUBLE_EQ(gTabulka15->Odstup(2.5, 3), (cell(2.65) + cell(3.25)) / 2);
    // Odstup clamps sizes beyond the table to its last cell and gives no sign of it. Vyhovuje is
    // what tells whether the first size lies in the range: 5 passes even with a length of 100,
    // while 5.5 and 1.9 do not.
    EXPECT_EQ(gTabulka15->Odstup(9, 99), cell(10.75));
    EXPECT_TRUE(gTabulka15->Vyhovuje(5, 100));
    EXPECT_FALSE(gTabulka15->Vyhovuje(5.5, 3));
    EXPECT_FALSE(gTabulka15->Vyhovuje(1.9, 3));

    EXPECT_EQ(gTabulkaDPlus->Dplus(2, 2), cell(2.1));
    // 1.25 lies midway between two keys, whose cells are 1.0 and 1.25.
    EXPECT_DOUBLE_EQ(gTabulkaDPlus->Dplus(1.25, 1), (1.0 + 1.25) / 2);
    EXPECT_EQ(gTabulkaDPlus->Dplus(3, 3), cell(3.2));
}

TEST_F(Tables02, DPlusRejectsSizesOutsideItsKeys)
{
    // Unlike table 15, this one throws instead of clamping. The message names the size at fault
    // and the lowest and highest key, written with a decimal comma.
    struct Case { double hu, li; const char *message; };
    const Case cases[] = {
        {0.5, 2, "Hodnota výšky je mimo rozsah tabulky (min=1,00, max=3,00)!"},
        {3.5, 2, "Hodnota výšky je mimo rozsah tabulky (min=1,00, max=3,00)!"},
        {2, 3.5, "Hodnota délky je mimo rozsah tabulky (min=1,00, max=3,00)!"},
        {2, 0.9, "Hodnota délky je mimo rozsah tabulky (min=1,00, max=3,00)!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.hu << " " << c.li);
        try {
            gTabulkaDPlus->Dplus(c.hu, c.li);
            ADD_FAILURE() << "no exception";
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }
}

TEST_F(Tables02, CoefficientKFromTablesE1AndE2)
{
    struct Case { double Sm, hs, n, k; };
    // Sm up to 500 is read from E1, where even hs = 99 is accepted; a larger Sm goes to E2, which
    // also looks at hs. That is why 500 and 600 give different results for the same hs and n.
    const Case cases[] = {
        {600, 3.6, 0.01, 0.036},   // E2, column 750, hs 3,60
        {500, 3.6, 0.01, 0.038},   // E1
        {5, 99, 0.005, 0.005},
        {4000, 10.8, 0.35, 0.273},
        // The four cells the printed table got wrong, as the standard has them.
        {10, 3, 0.04, 0.056},
        {1000, 10.8, 0.04, 0.145},
        {250, 3, 0.05, 0.133},
        {1000, 10.8, 0.05, 0.167},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Sm << " " << c.hs << " " << c.n);
        // A double n meets single-precision keys: 0,01 lies a hair above the
        // key 0,01, so the result is the cell up to that hair.
        EXPECT_NEAR(gTabulkaE->K(c.Sm, c.hs, c.n), cell(c.k), 1e-7);
    }
    // Between the cells: n halfway between 0,040 and 0,050 at Sm 1000, hs 10,8.
    EXPECT_NEAR(gTabulkaE->K(1000, 10.8, 0.045), (cell(0.145) + cell(0.167)) / 2, 1e-7);
    // Sm between 500 and 750 takes the 750 column.
    EXPECT_NEAR(gTabulkaE->K(520, 10.8, 0.1), cell(0.222), 1e-7);
}

TEST(TableE, RejectsANegativeField)
{
    // Only E1 holds a bad value. E2 is well formed, so the exception can come from nothing but the
    // -0,005. Table F stops quietly at such a field, while this table refuses to be built.
    const QStringList e1 = {"rozsah n=1", "rozsah Sm=1", "Sm=5", "0,005\t-0,005"};
    const QStringList e2 = {"rozsah n=1", "rozsah Sm=1", "rozsah hs=1", "Sm=750", "hs=3,60", "0,005\t0,018"};
    try {
        tTabulkaE t(e1, e2);
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), u"Chyba při načítání tabulky Cx");
    }
}

TEST_F(Tables02, PickListsCarryTheirDefinitions)
{
    struct Case { TTabFile *t; const char *name, *nadpis; int typ, columns; bool multi; QSet<int> values; const char *caption2; };
    // The list is local to the test because s_02 is empty until the suite has been set up. values
    // holds the column indexes, counted from 0, that Hodnoty must report.
    const Case cases[] = {
        {s_02->TabPnAn.get(), "Tabulka PnAn", "Hodnoty nahodilého požárního zatížení pn a součinitele an", 1, 4, true, {2, 3}, "Popis prostoru"},
        {s_02->Tab1.get(), "ČSN 730818 tab.1", "ČSN 730818 tabulka 1 - obsazení prostoru osobami", 1, 4, false, {2, 3}, "Popis prostoru"},
        {s_02->TabPv.get(), "Tabulka pv", "Hodnoty výpočtového požárního zatížení pv", 2, 3, false, {2}, "Popis"},
        {s_02->TabAm.get(), "Tabulka am", "Hodnoty součinitele am pro jednotlivé druhy hořlavých látek", 2, 3, false, {2}, "Popis"},
        {s_02->TabG.get(), "Tabulka G1", "Hmotnosti hořlavých látek odhořelý z 1 m2 za 1 minutu", 2, 3, false, {1, 2}, "Hustota [kg.m-3]"},
        {s_02->TabK2.get(), "ČSN 730824", "ČSN 730824 - hodnoty součinitele k", 1, 4, false, {2, 3}, "Látka"},
        {s_02->TabEPS4.get(), "Tabulka 4 z ČSN 73 0845", "Hodnoty součinitele ov", 1, 3, false, {2}, "Popis prostoru"},
        {s_02->TabSU.get(), "Tabulka skupin užívání", "Určení skupiny užívání posuzovaného objektu", 2, 2, false, {1}, "Třída"},
        {s_02->TabSR.get(), "Tabulka skupin rizika", "Určení skupiny rizika posuzovaného objektu", 3, 3, false, {1, 2}, "Výroba"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each pointer is checked before use, so a list that was not loaded fails here and does
        // not crash the test.
        ASSERT_NE(c.t, nullptr);
        EXPECT_EQ(c.t->ReadString(QStringLiteral("Definice"), QStringLiteral("Name")), QString::fromUtf8(c.name));
        EXPECT_EQ(c.t->Nadpis(), QString::fromUtf8(c.nadpis));
        EXPECT_EQ(c.t->TypTab(), c.typ);
        EXPECT_EQ(c.t->PocSloup(), c.columns);
        EXPECT_EQ(c.t->Multiselect(), c.multi);
        EXPECT_EQ(c.t->Hodnoty, c.values);
        // Columns count from 0, so index 1 is the second caption.
        EXPECT_EQ(c.t->rPopisSloupce(1), QString::fromUtf8(c.caption2));
    }
    EXPECT_TRUE(s_02->TabEPS4->PovinneZadani());
    EXPECT_FALSE(s_02->TabPnAn->Tabulka->isEmpty());
    EXPECT_EQ(s_02->Tab12.value(0), u"^BPol.\tStavební konstrukce\tI.\tII.\tIII.\tIV.\tV.\tVI.\tVII.");
}

TEST_F(Tables02, GlobalsPointToTheHolderTables)
{
    EXPECT_EQ(gTabulky02, s_02.get());
    // The tables are of different classes, so their pointers are cast to const void* to fit one
    // list. For these only being set is checked; gTabulky02 must be the very object in the holder.
    for (const void *global : {(const void *)gTabulkaVody, (const void *)gTabulkaDPlus, (const void *)gTabulkaE,
                               (const void *)gTabulkaF, (const void *)gTabulka15, (const void *)gTabulkaK,
                               (const void *)gTabulkaMaxRozm, (const void *)gTabulkaMezCesta,
                               (const void *)gTabulkaC, (const void *)gTabulkaSPB, (const void *)gTabAlfa1,
                               (const void *)gTabAlfa2, (const void *)gTabAlfaDin})
        EXPECT_NE(global, nullptr);
}

} // namespace
