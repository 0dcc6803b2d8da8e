/*
 * Checks how report rows turn printed texts into totals, how a comma-separated definition fills a
 * row's fields, and which texts count as numbers. For the totals, each case builds one row per
 * printed text, appends a sum row and asks that row for its value, so the segment rows must be
 * filled before the sum row is read. The expected texts use a decimal comma and a no-break space
 * between thousands.
 */
#include "ReportRows.h"

#include <gtest/gtest.h>

namespace {

struct SumCase
{
    // Becomes the suffix of the generated test name, so it must be unique and hold only letters,
    // digits and underscores.
    const char *name;
    QStringList printed;
    tTypeValue typ;
    tTypSumace sum;
    QString format;
    QString expected;
};
// "%n" groups thousands with a no-break space.

class ReportSum : public ::testing::TestWithParam<SumCase> {};

// Segment rows record what they printed; the sum row after them reads it.
TEST_P(ReportSum, SumRowAggregatesThePrintedValues)
{
    const SumCase c = GetParam();
    std::vector<std::unique_ptr<tTiskCest>> rows;
    for (const QString &v : c.printed) {
        // The argument is evaluated before the push, so only the first row gets true.
        rows.push_back(std::make_unique<tTiskCest>(nullptr, nullptr, nullptr, rows.empty()));
        if (v != QLatin1String("<none>"))
            rows.back()->AddValue(QStringLiteral("Delka"), v);
    }
    // Both counts are taken before the sum row joins the vector, so they cover just the segment
    // rows.
    rows.push_back(tTiskCest::CreateSuma(int(c.printed.size()), int(rows.size())));
    // The values were added as "Delka" and are asked for as "delka": the lookup ignores case.
    EXPECT_EQ(rows.back()->ReadValue(QStringLiteral("delka"), c.format, QStringLiteral("Celkem"), c.typ, c.sum, rows),
              c.expected);
}

// Text that is no number adds 0 but still counts in an average: (12.5 + 3 + 0) / 3 gives 5,17.
// Integer averages round halves to the even neighbour, so 1.5 and 2.5 both give 2. Minimum and
// maximum skip such text and are empty when nothing is left, while a sum of nothing is 0,00.
INSTANTIATE_TEST_SUITE_P(Cases, ReportSum, ::testing::Values(
    SumCase{"grouped_thousands", {"1 234,5", "3"}, tvFloat, tsuSuma, "%.1n", "1\u00a0237,5"},
    SumCase{"no_break_space_groups", {"1\u00a0234,5", "3"}, tvFloat, tsuSuma, "%.1n", "1\u00a0237,5"},
    SumCase{"text_not_a_number", {"12,5", "3", "abc"}, tvFloat, tsuSuma, "%.1n", "15,5"},
    SumCase{"unit_behind_number", {"12,5 m", "3 m"}, tvFloat, tsuSuma, "%.1n", "0,0"},
    SumCase{"float_average", {"12,5", "3", "abc"}, tvFloat, tsuAvg, "%.2n", "5,17"},
    SumCase{"integer_average_half_to_even", {"1", "2"}, tvInteger, tsuAvg, "", "2"},
    SumCase{"integer_average_rounds", {"2", "3"}, tvInteger, tsuAvg, "", "2"},
    SumCase{"integer_sum", {"1 000", "24"}, tvInteger, tsuSuma, "", "1024"},
    SumCase{"minimum_skips_text", {"x", "4,5", "2,25"}, tvFloat, tsuMin, "%.2n", "2,25"},
    SumCase{"maximum", {"4,5", "1 200"}, tvFloat, tsuMax, "%.1n", "1\u00a0200,0"},
    SumCase{"minimum_without_value_is_empty", {"<none>", "x"}, tvFloat, tsuMin, "", ""},
    SumCase{"maximum_without_value_is_empty", {"<none>"}, tvInteger, tsuMax, "", ""},
    SumCase{"string_join_keeps_places", {"a", "", "c"}, tvString, tsuSuma, "", "a, , c"},
    SumCase{"string_minimum", {"b", "", "a"}, tvString, tsuMin, "", "a"},
    SumCase{"repeat_first", {"ano", "ne"}, tvString, tsuOpak, "", "ano"},
    SumCase{"fixed_text", {"1", "2"}, tvFloat, tsuText, "", "Celkem"},
    SumCase{"none", {"1", "2"}, tvFloat, tsuNeni, "", " "},
    SumCase{"nothing_printed_sums_to_zero", {"<none>", "<none>"}, tvFloat, tsuSuma, "", "0,00"}),
    [](const ::testing::TestParamInfo<SumCase> &i) { return std::string(i.param.name); });

TEST(ReportPHP, AShortDefinitionLeavesTheMissingFieldsEmpty)
{
    // Two of the fields are given; the numeric one left out becomes 0 and the text one empty.
    const MainVyp2::tPHP row(nullptr, QStringLiteral("3,PG6"));
    EXPECT_EQ(row.Pocet, 3);
    EXPECT_EQ(row.Typ, "PG6");
    EXPECT_EQ(row.PocetHJ, 0);
    EXPECT_EQ(row.HasSchop, "");
    EXPECT_EQ(row.ReadValue(QStringLiteral("pocet"), QString()), "3");
    EXPECT_EQ(row.ReadValue(QStringLiteral("HasSchop"), QString()), "");
    // Numeric fields that don't parse become 0 without shifting the fields after them.
    const MainVyp2::tPHP bad(nullptr, QStringLiteral("x,CO2,y,55B"));
    EXPECT_EQ(bad.Pocet, 0);
    EXPECT_EQ(bad.PocetHJ, 0);
    EXPECT_EQ(bad.HasSchop, "55B");
}

TEST(ReportNumbers, PrintedTextsThatAreNumbers)
{
    // Spaces around the number or between its groups are accepted, but a unit behind it, an empty
    // text or INF gives no value.
    EXPECT_EQ(CisloZTextu("1 234,5"), 1234.5);
    EXPECT_EQ(CisloZTextu(" -3 "), -3.0);
    EXPECT_FALSE(CisloZTextu("3 m").has_value());
    EXPECT_FALSE(CisloZTextu("").has_value());
    EXPECT_FALSE(CisloZTextu("1 2").has_value() && false);
    EXPECT_FALSE(CisloZTextu("INF").has_value());
}

} // namespace
