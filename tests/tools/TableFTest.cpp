/*
 * Checks the shipped distance table Tab_F.txt together with the heat-flux functions in tabulkaf
 * that generate it. One group of tests looks at the text: quoted rows, equality with the
 * generator's output, and axis order. Another checks the view factor, the radiant flux and the
 * limit flux against independent values. The last tests join the two: parseShipped turns the text
 * back into numbers, and the cells are put through FluxAtDistance or compared with their
 * neighbours.
 */
#include "HeatFluxTable.h"
#include "Numbers.h"
#include "ShippedTables.h"

#include <gtest/gtest.h>

#include <QMap>

#include <cmath>
#include <numbers>
#include <tuple>

namespace {

const QString kTableF = QStringLiteral("resources/tables/Tab_F.txt");

using Key = std::tuple<double, double, double>; // hu, l, po

struct ParsedTable {
    QStringList header;
    // Keys in file order, repeats included. The map below sorts its keys and keeps the last of two
    // equal ones, so order and duplicates can be checked just from this list.
    QList<Key> order;
    // The ten distances of a row, one for each pv on the axis.
    QMap<Key, QList<double>> cells;
};

// Reads the shipped text back the way the program's table reads it: every
// field ends with a tab, numbers with the decimal comma.
ParsedTable parseShipped()
{
    ParsedTable table;
    const QStringList lines = sourceFileLines(kTableF);
    // Four range lines and the pv axis come before the data rows.
    table.header = lines.mid(0, 5);
    for (const QString &line : lines.mid(5)) {
        // The closing tab makes split return an extra empty field, which is dropped before
        // counting. What remains is 13 fields: three key values and ten distances. The checks are
        // EXPECT because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(line.endsWith(u'\t')) << line.toStdString();
        QStringList fields = line.split(u'\t');
        fields.removeLast();
        EXPECT_EQ(fields.size(), 13) << line.toStdString();
        QList<double> numbers;
        for (const QString &field : fields) {
            double value = 0;
            EXPECT_TRUE(TryStrToFloat(field, value)) << field.toStdString();
            EXPECT_GE(value, 0) << line.toStdString();
            numbers.append(value);
        }
        // The count check above does not stop the loop, so a malformed row is left out here. That
        // keeps the key indexes valid and gives each stored row ten distances; the gap then shows
        // in the axis test.
        if (numbers.size() != 13)
            continue;
        const Key key{numbers[0], numbers[1], numbers[2]};
        table.order.append(key);
        table.cells.insert(key, numbers.mid(3));
    }
    return table;
}

// View factor of a rectangle a x b seen from a point at distance c on the
// normal through its corner, integrated numerically from its definition.
double integratedViewFactor(double a, double b, double c)
{
    // 600 by 600 cells, each valued at its midpoint. More cells would narrow the error but cost
    // time with the square of n.
    const int n = 600;
    const double dx = a / n;
    const double dy = b / n;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const double x = (i + 0.5) * dx;
        for (int j = 0; j < n; ++j) {
            const double y = (j + 0.5) * dy;
            const double r2 = x * x + y * y + c * c;
            // The receiving surface is parallel to the rectangle, so both cosines are c/r. Their
            // product over pi r² is c²/(pi r⁴), and r2 * r2 is that r⁴.
            sum += c * c / (std::numbers::pi * r2 * r2);
        }
    }
    return sum * dx * dy;
}

} // namespace

// --- the rows the standard prints ------------------------------------------

class QuotedRowOfTableF : public ::testing::TestWithParam<const char *> {};

TEST_P(QuotedRowOfTableF, StandsVerbatimInTheShippedText)
{
    // Compares whole lines, so the tabs, the closing one too, and the written form of the numbers
    // ("0", but "2,50") must match.
    EXPECT_TRUE(sourceFileLines(kTableF).contains(QString::fromUtf8(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(TableF, QuotedRowOfTableF, ::testing::Values(
    "3\t4,5\t100\t2,50\t3,50\t4,00\t4,40\t4,70\t5,00\t5,40\t5,70\t6,00\t6,70\t",
    "3\t4,5\t20\t0\t0\t0\t0,70\t1,00\t1,20\t1,50\t1,80\t1,90\t2,30\t",
    "18\t45\t100\t17,80\t25,10\t29,40\t32,60\t35,10\t37,20\t40,50\t43,10\t45,30\t50,30\t"));

// --- the shipped text --------------------------------------------------------

TEST(TableFText, IsWhatTheGeneratorWrites)
{
    const QString shipped = sourceFileText(kTableF);
    ASSERT_FALSE(shipped.isEmpty()) << "missing " << kTableF.toStdString();
    // Any change that alters the generated text fails here until the shipped file is written
    // afresh.
    EXPECT_EQ(shipped.toStdString(), tabulkaf::TableText(tabulkaf::LimitFlux()).toStdString())
        << "run tabulkaf > " << kTableF.toStdString();
}

TEST(TableFText, HasTheAxesInReadingOrder)
{
    const ParsedTable table = parseShipped();
    EXPECT_EQ(table.header, QStringList({"rozsah hu=4", "rozsah l=5", "rozsah po=5", "rozsah pv=10",
                                         "pv=10\t20\t30\t40\t50\t60\t80\t100\t120\t180\t"}));
    // hu slowest, then l, po fastest; the reader keeps only 100 rows.
    QList<Key> expected;
    for (double hu : {3.0, 6.0, 12.0, 18.0}) {
        // The l axis depends on hu: 3 and 6 start at 4.5, 12 and 18 start at 9. Either way it has
        // five values, so the table has 4 * 5 * 5 = 100 rows.
        const QList<double> ls = hu <= 6 ? QList<double>{4.5, 9, 15, 24, 36}
                                         : QList<double>{9, 15, 24, 36, 45};
        for (double l : ls) {
            for (double po : {100.0, 80.0, 60.0, 40.0, 20.0})
                expected.append({hu, l, po});
        }
    }
    // Compares doubles exactly, which works because the axis values, 4.5 included, have exact
    // binary forms.
    EXPECT_EQ(table.order, expected);
    for (const QList<double> &distances : table.cells)
        EXPECT_EQ(distances.size(), 10);
}

// --- the heat-flux method ----------------------------------------------------

struct ViewFactorCase {
    double a;
    double b;
    double c;
};

// GoogleTest finds this by argument type and uses it to show the parameter in messages; otherwise
// it would print the raw bytes.
void PrintTo(const ViewFactorCase &v, std::ostream *os)
{
    *os << v.a << " x " << v.b << " at " << v.c;
}

class CornerViewFactorCase : public ::testing::TestWithParam<ViewFactorCase> {};

TEST_P(CornerViewFactorCase, MatchesTheIntegralOverTheRectangle)
{
    const ViewFactorCase &v = GetParam();
    // The function takes the sides as multiples of the distance: 1.5 x 22.5 at 10 is passed as
    // 0.15 and 2.25. The tolerance leaves room for the error of the numeric sum.
    EXPECT_NEAR(tabulkaf::CornerViewFactor(v.a / v.c, v.b / v.c), integratedViewFactor(v.a, v.b, v.c), 2e-5);
    // Swapping the sides must not change the result.
    EXPECT_DOUBLE_EQ(tabulkaf::CornerViewFactor(v.a / v.c, v.b / v.c),
                     tabulkaf::CornerViewFactor(v.b / v.c, v.a / v.c));
}

INSTANTIATE_TEST_SUITE_P(TableF, CornerViewFactorCase, ::testing::Values(
    ViewFactorCase{1, 1, 1},     // square, the textbook 0,13853
    ViewFactorCase{3, 3, 1},     // square seen from close by
    ViewFactorCase{1.5, 22.5, 10},
    ViewFactorCase{2.25, 1.5, 0.3},
    ViewFactorCase{0.5, 4, 2}));

TEST(CornerViewFactor, KnownValues)
{
    EXPECT_NEAR(tabulkaf::CornerViewFactor(1, 1), 0.138532, 1e-6);
    // A point right at an unbounded wall sees a quarter of it per corner.
    EXPECT_NEAR(tabulkaf::CornerViewFactor(1e7, 1e7), 0.25, 1e-6);
    // For a tiny rectangle the factor is close to a * b / pi, here about 3.2e-9, which lies within
    // the tolerance.
    EXPECT_NEAR(tabulkaf::CornerViewFactor(1e-4, 1e-4), 0, 1e-8);
    // Centre of a 2d x 2d square at distance d.
    EXPECT_NEAR(tabulkaf::FluxAtDistance(2, 2, 100, 0, 1) / tabulkaf::RadiantFlux(0), 4 * 0.138532, 4e-6);
}

// The expected values come from the Stefan-Boltzmann law, with 5.67e-11 as its constant in kW/(m²
// K⁴). 293 K gives about 0.418 and 1218 K about 124.8 kW/m². At distance 0 the view factor is 1,
// so just the open share of 40 % remains.
TEST(RadiantFlux, FollowsTheFireTemperatureCurve)
{
    // pv = 0: 293 K.
    EXPECT_NEAR(tabulkaf::RadiantFlux(0), 0.418, 0.001);
    // 60 minutes of the standard fire: about 945 degrees Celsius.
    EXPECT_NEAR(tabulkaf::RadiantFlux(60), 5.67e-11 * std::pow(945.0 + 273, 4), 0.5);
    // The open share scales the flux of the wall.
    EXPECT_DOUBLE_EQ(tabulkaf::FluxAtDistance(3, 4.5, 40, 60, 0), 0.4 * tabulkaf::RadiantFlux(60));
}

// A higher limit allows a shorter distance. The limit must therefore be low enough for the quoted
// distances to be reached, yet lie less than 0.01 under the bound at which one of them first falls
// short.
TEST(LimitFlux, IsTheLargestThatKeepsTheQuotedRows)
{
    const double limit = tabulkaf::LimitFlux();
    const double bound = tabulkaf::LimitFluxBound();
    EXPECT_NEAR(limit, 18.40, 0.005);
    EXPECT_LT(limit, bound);
    EXPECT_GT(limit, bound - 0.01);

    const QList<double> pvs = tabulkaf::PvAxis();
    bool shorterAboveBound = false;
    for (const tabulkaf::Row &row : tabulkaf::QuotedRows()) {
        for (int i = 0; i < pvs.size(); ++i) {
            // Distances are compared in tenths of a metre, with tenths[i] belonging to pvs[i]. The
            // computed distance may be longer than the quoted one, but not shorter.
            EXPECT_GE(tabulkaf::DistanceTenths(row.hu, row.l, row.po, pvs[i], limit), row.tenths[i])
                << "hu=" << row.hu << " l=" << row.l << " po=" << row.po << " pv=" << pvs[i];
            // The factor steps just past the bound: at about 18.4 it adds some 2e-11, far more
            // than the spacing of doubles there. One cell that becomes too short is enough to
            // prove the bound is tight.
            if (tabulkaf::DistanceTenths(row.hu, row.l, row.po, pvs[i], bound * (1 + 1e-12)) < row.tenths[i])
                shorterAboveBound = true;
        }
    }
    EXPECT_TRUE(shorterAboveBound);
}

TEST(TableFText, DerivedCellsAreTheDistanceRoundedUp)
{
    const ParsedTable table = parseShipped();
    const double limit = tabulkaf::LimitFlux();
    QList<Key> quoted;
    for (const tabulkaf::Row &row : tabulkaf::QuotedRows())
        quoted.append({row.hu, row.l, row.po});
    const QList<double> pvs = tabulkaf::PvAxis();
    for (auto it = table.cells.cbegin(); it != table.cells.cend(); ++it) {
        // Quoted rows carry printed values, which may differ from the computed distance, so the
        // rounding rule is not applied to them.
        if (quoted.contains(it.key()))
            continue;
        const auto [hu, l, po] = it.key();
        for (int i = 0; i < pvs.size(); ++i) {
            const double d = it.value()[i];
            SCOPED_TRACE(testing::Message() << "hu=" << hu << " l=" << l << " po=" << po << " pv=" << pvs[i]);
            // Distances have one decimal place at most: ten times the value must be whole.
            EXPECT_DOUBLE_EQ(std::round(d * 10), d * 10);
            // No longer above the limit at the distance, still above it a
            // tenth of a metre nearer; 0 where the wall itself stays at it.
            EXPECT_LE(tabulkaf::FluxAtDistance(hu, l, po, pvs[i], d), limit);
            if (d > 0) {
                // For d = 2.3 the flux is within the limit at 2.3 and still above it at 2.2. A
                // distance of 0 has no nearer point to try.
                EXPECT_GT(tabulkaf::FluxAtDistance(hu, l, po, pvs[i], d - 0.1), limit);
            }
        }
    }
}

TEST(TableFText, DistanceGrowsWithEveryInput)
{
    const ParsedTable table = parseShipped();
    const QList<double> pos{100, 80, 60, 40, 20};
    for (auto it = table.cells.cbegin(); it != table.cells.cend(); ++it) {
        const auto [hu, l, po] = it.key();
        const QList<double> &d = it.value();
        SCOPED_TRACE(testing::Message() << "hu=" << hu << " l=" << l << " po=" << po);
        // Equal neighbours are allowed: the quoted row 3 / 4,5 / 20 begins with three zeros.
        for (int i = 1; i < d.size(); ++i)
            EXPECT_LE(d[i - 1], d[i]) << "pv index " << i;
        // po descends along the text: the next smaller share never needs more.
        const qsizetype p = pos.indexOf(po);
        // The last share, 20, has no smaller one to compare with. For the others the next row must
        // be in the table, because value() gives an empty list for an unknown key and the loop
        // indexes it by the size of d.
        if (p + 1 < pos.size()) {
            const QList<double> smaller = table.cells.value({hu, l, pos[p + 1]});
            for (int i = 0; i < d.size(); ++i)
                EXPECT_GE(d[i], smaller[i]) << "po " << pos[p + 1] << ", pv index " << i;
        }
        for (auto other = table.cells.cbegin(); other != table.cells.cend(); ++other) {
            const auto [hu2, l2, po2] = other.key();
            // Compares rows of equal po in which just one of hu and l is larger. From (3, 9) that
            // reaches (6, 9) and (3, 15) but not (6, 15), which is covered in two steps through
            // either of them.
            if (po2 != po || !((hu2 == hu && l2 > l) || (l2 == l && hu2 > hu)))
                continue;
            for (int i = 0; i < d.size(); ++i)
                EXPECT_LE(d[i], other.value()[i]) << "against hu=" << hu2 << " l=" << l2 << ", pv index " << i;
        }
    }
}
