/*
 * Checks the numeric tables: the line cursor tTabulka, the two-way table tTabulka3 built on such
 * text, and the free functions FindBracket and Interpolate. A lookup finds the neighbouring keys
 * on both axes, interpolates between the cells and holds the edge value outside the table. Two
 * rules run through the tests: keys and cells are kept in single precision, which shifts
 * comparisons at a key, and an empty cell is a marker value that must pass through the arithmetic
 * unchanged.
 */
#include "Errors.h"
#include "Tabulka.h"
#include "TestMain.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Data-line keys 2..5, header keys 1, 2, 4; every line is linear along the
// header, so interpolated values are easy to state.
const QStringList kTable = {
    QStringLiteral("Radku= 4 "),
    QStringLiteral("Sloupcu=3"),
    QStringLiteral("Klice=1\t2\t4"),
    QStringLiteral("2\t10\t20\t30"),
    QStringLiteral("3\t20\t40\t60"),
    QStringLiteral("4\t30\t60\t90"),
    QStringLiteral("5\t40\t80\t120"),
};

// Builds the text in the order the table expects: line count, column count, header keys, data
// lines. The line count follows from the rows, but the column count is the caller's, so that rows
// may be too short or too long for it.
QStringList tableWith(const QString &header, const QStringList &rows, int columns)
{
    QStringList text = {QStringLiteral("R=%1").arg(rows.size()),
                        QStringLiteral("C=%1").arg(columns),
                        QStringLiteral("H=") + header};
    return text + rows;
}

TEST(NoValueMarker, HasItsBitPatternAndIsKnownInSinglePrecision)
{
    const double v = NoValue;
    quint64 bits = 0;
    // Copying the bytes compares the exact pattern; a comparison of doubles would not show which
    // bits are stored.
    std::memcpy(&bits, &v, sizeof bits);
    EXPECT_EQ(bits, 0xB87517BADA8EE8EAull);
    EXPECT_TRUE(IsNoValue(NoValue));
    // Cells are floats, so the marker comes back from a table slightly changed. IsNoValue has to
    // accept both forms, since a plain comparison with NoValue fails for the narrowed one.
    EXPECT_TRUE(IsNoValue(double(float(NoValue))));
    EXPECT_NE(double(float(NoValue)), NoValue);
    EXPECT_FALSE(IsNoValue(0));
}

// The first number is matched against the keys that open the data lines, the second against the
// header keys, in the order Hodnota takes them.
struct LookupCase {
    double sloupec;
    double radek;
    double expected;
};

// The test framework finds this by argument type and uses it to name the failing case.
void PrintTo(const LookupCase &c, std::ostream *os) { *os << c.sloupec << " / " << c.radek; }

class TwoWayLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(TwoWayLookup, InterpolatesAndClamps)
{
    const tTabulka3 t(kTable);
    EXPECT_DOUBLE_EQ(t.Hodnota(GetParam().sloupec, GetParam().radek), GetParam().expected);
}

// For 2.5 / 3 the header key 3 lies halfway between 2 and 4, so the line of key 2 gives 25 and the
// line of key 3 gives 50; halfway between those lines the result is 37.5.
INSTANTIATE_TEST_SUITE_P(Tables, TwoWayLookup, ::testing::Values(
    LookupCase{1, 1, 10},      // below both axes: the first cell
    LookupCase{9, 1, 40},      // above the last data-line key: its line
    LookupCase{9, 9, 120},
    LookupCase{0, 9, 30},
    LookupCase{2.5, 1, 15},    // the mean of the key 2 and key 3 lines
    LookupCase{2.5, 2, 30},
    LookupCase{2.5, 3, 37.5},
    LookupCase{3, 2, 40},      // exactly at inner keys
    LookupCase{4, 4, 90},
    LookupCase{3.25, 2, 45},
    LookupCase{4, 1.5, 45},
    LookupCase{5, 4, 120}));

TEST(TwoWayTable, KeepsKeysAndCellsInSinglePrecision)
{
    const tTabulka3 t(tableWith(QStringLiteral("2,65\t3"), {QStringLiteral("1,1\t0,3\t7")}, 2));
    EXPECT_EQ(t.fRadek[0], 2.65f);
    // The nearest float to 2.65 is a little larger, and widening it to double does not bring 2.65
    // back.
    EXPECT_EQ(t.MinRadku(), 2.6500000953674316);
    EXPECT_EQ(t.MinSloupce(), double(1.1f));
    EXPECT_EQ(t.Hodnota(1, 1), double(0.3f));
    // Both are highest indexes, not counts: two columns give 1 and one data line gives 0.
    EXPECT_EQ(t.fSirka, 1);
    EXPECT_EQ(t.fVyska, 0);
}

TEST(TwoWayTable, ShortRowRepeatsItsLastFieldAndSurplusIsIgnored)
{
    const tTabulka3 t(tableWith(QStringLiteral("1\t2\t3"),
                                {QStringLiteral("20\t1,5"), QStringLiteral("30\t1\t2\t3\t4\t5"),
                                 QStringLiteral("40")},
                                3));
    // Cells are indexed by header column first and data line second, the reverse of how the text
    // is laid out.
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(t.fHodnota[j][0], 1.5f) << j;
        EXPECT_EQ(t.fHodnota[j][1], float(j + 1)) << j;
        EXPECT_EQ(t.fHodnota[j][2], 40.0f) << j; // a line of its key alone
    }
    EXPECT_EQ(t.MaxSloupce(), 40.0);
}

TEST(TwoWayTable, EmptyCellIsNoValueAndPassesThroughInterpolation)
{
    const tTabulka3 t(tableWith(QStringLiteral("1\t2\t3"),
                                {QStringLiteral("2\t3\t\t5"), QStringLiteral("3\t4\t6\t")}, 3));
    // A field that is present but empty becomes the marker, also at the end of a line after its
    // last tab. That differs from a line that stops early, whose last field is repeated.
    EXPECT_EQ(t.fHodnota[1][0], float(NoValue));
    EXPECT_EQ(t.fHodnota[2][1], float(NoValue));

    // The expected marker is the full double, although the cell holds its narrowed form, so the
    // lookup has to restore it.
    struct Case {
        double sloupec, radek;
        bool empty;
        double value;
    } cases[] = {
        {2, 1, false, 3},   // the neighbour of the empty cell
        {2, 1.5, true, 0},  // between it and the empty cell
        {2, 2, true, 0},    // at the empty cell
        {2.5, 1, false, 3.5},
        {2.5, 2, true, 0},  // one line is empty there
        {3, 1, false, 4},
        {3, 2, true, 0},    // an exact key still brackets with the line below
        {3, 3, true, 0},    // last field of the line left empty
    };
    for (const Case &c : cases) {
        const double v = t.Hodnota(c.sloupec, c.radek);
        if (c.empty)
            EXPECT_EQ(v, NoValue) << c.sloupec << " / " << c.radek;
        else
            EXPECT_DOUBLE_EQ(v, c.value) << c.sloupec << " / " << c.radek;
    }
}

TEST(TwoWayTable, CountLinesAreLookedUpByName)
{
    // Both count lines share a name: the second one reads the first one's
    // value, which is why the names have to differ.
    const tTabulka3 t({QStringLiteral("N=2"), QStringLiteral("n=3"), QStringLiteral("H=1\t2\t3"),
                       QStringLiteral("1\t1\t2\t3"), QStringLiteral("2\t4\t5\t6")});
    // The names match in any letter case, so both counts read as 2 and both highest indexes are 1;
    // the 3 of the second line is not used.
    EXPECT_EQ(t.fVyska, 1);
    EXPECT_EQ(t.fSirka, 1);
}

TEST(TwoWayTable, BadTextRaises)
{
    // The flag selects the exception expected. Counts, keys and cells that cannot be used raise a
    // conversion error, among them 1.5, as the decimal sign is a comma; text that runs out of
    // lines is checked for the general exception.
    struct Case {
        const char *why;
        QStringList text;
        bool conversion;
    } cases[] = {
        {"count is no integer", {"R=abc", "C=1", "H=1", "1\t1"}, true},
        {"count missing", {"R=", "C=1", "H=1", "1\t1"}, true},
        {"cell is no number", {"R=1", "C=1", "H=1", "1\tx"}, true},
        {"key is no number", {"R=1", "C=1", "H=1", "1.5\t2"}, true},
        {"header is no number", {"R=1", "C=1", "H=a", "1\t1"}, true},
        {"no data lines", {"R=0", "C=1", "H=1"}, true},
        {"no columns", {"R=1", "C=0", "H=1", "1\t1"}, true},
        {"fewer lines than counted", {"R=3", "C=1", "H=1", "1\t1"}, false},
        {"empty text", {}, false},
    };
    for (const Case &c : cases) {
        if (c.conversion)
            EXPECT_THROW(tTabulka3 t(c.text), EConvertError) << c.why;
        else
            EXPECT_THROW(tTabulka3 t(c.text), Exception) << c.why;
    }
}

struct RangeCase {
    const char *header;
    double radek;
    bool valid;
};

void PrintTo(const RangeCase &c, std::ostream *os) { *os << c.header << " @ " << c.radek; }

class TwoWayRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(TwoWayRange, ChecksRoundedValueAgainstStoredKeys)
{
    const RangeCase &c = GetParam();
    const tTabulka3 t(tableWith(QString::fromLatin1(c.header), {QStringLiteral("1\t1\t1"),
                                                                QStringLiteral("3\t1\t1")}, 2));
    EXPECT_EQ(t.PlatiRadek(c.radek), c.valid);
    // The data-line axis works the same way and Plati needs both.
    EXPECT_TRUE(t.PlatiSloupec(2));
    EXPECT_EQ(t.Plati(2, c.radek), c.valid);
    // 0.9 lies below the first data-line key 1, so the pair is refused even where the header value
    // is in range.
    EXPECT_FALSE(t.Plati(0.9, c.radek));
}

INSTANTIATE_TEST_SUITE_P(Tables, TwoWayRange, ::testing::Values(
    RangeCase{"2,7\t4", 2.7, false},  // the key is kept as 2.7000000476837158
    RangeCase{"2,7\t4", 2.71, true},
    RangeCase{"1,5\t4", 1.5, true},   // single precision holds 1,5 exactly
    RangeCase{"1,5\t4", 1.496, true}, // rounds to 1,5 as displayed
    RangeCase{"1,5\t4", 1.494, false},
    RangeCase{"1,5\t4", 4.004, true},
    RangeCase{"1,5\t4", 4.006, false}));

TEST(TwoWayTable, DataLineRangeUsesRoundedValues)
{
    // The same rounding at the ends of the keys 2 to 5: 1.996 counts as 2.00 and 5.004 as 5.00.
    const tTabulka3 t(kTable);
    struct Case {
        double sloupec;
        bool valid;
    } cases[] = {{2, true}, {1.996, true}, {1.99, false}, {5.004, true}, {5.01, false}};
    for (const Case &c : cases)
        EXPECT_EQ(t.PlatiSloupec(c.sloupec), c.valid) << c.sloupec;
}

TEST(TwoWayTable, ReadsFilesInEitherEncoding)
{
    for (const char *name : {"tables/two-way-cp1250.txt", "tables/two-way-utf8-bom.txt"}) {
        const QString path = testDataPath(QString::fromLatin1(name));
        // The accented letters show that the encoding was recognised, and in the second file that
        // the byte order mark did not stay in front of the text.
        EXPECT_EQ(tTabulka::LinesOfFile(path).first(), QStringLiteral("Počet řádků=2")) << name;
        const tTabulka3 t = tTabulka3::CreateFromFile(path);
        EXPECT_EQ(t.fVyska, 1) << name;
        EXPECT_EQ(t.fSirka, 2) << name;
        EXPECT_DOUBLE_EQ(t.Hodnota(2.5, 1), 15) << name;
        EXPECT_EQ(t.Hodnota(3, 2), NoValue) << name;
    }
    EXPECT_THROW(tTabulka3::CreateFromFile(testDataPath(QStringLiteral("tables/missing.txt"))),
                 Exception);
}

struct BracketCase {
    QList<float> keys;
    double x;
    int lo, hi;
};

void PrintTo(const BracketCase &c, std::ostream *os) { *os << c.x << " among " << c.keys.size(); }

class Bracket : public ::testing::TestWithParam<BracketCase> {};

TEST_P(Bracket, EnclosesWithoutExtrapolation)
{
    const BracketCase &c = GetParam();
    // No case expects -7, so an output left unset shows up.
    int lo = -7, hi = -7;
    FindBracket(c.keys, c.x, lo, hi);
    EXPECT_EQ(lo, c.lo);
    EXPECT_EQ(hi, c.hi);

    // The function takes lists of float and of double. Widening a float is exact, so both must
    // give the same bracket.
    QList<double> widened;
    for (float k : c.keys)
        widened << k;
    FindBracket(widened, c.x, lo, hi);
    EXPECT_EQ(lo, c.lo);
    EXPECT_EQ(hi, c.hi);
}

// An inner key closes the bracket below it: 3 among 2, 3, 4, 5 gives 0 and 1, not 1 and 2. At or
// below the first key, and above the last, both indexes are the same, which is what keeps a lookup
// from extrapolating.
INSTANTIATE_TEST_SUITE_P(Tables, Bracket, ::testing::Values(
    BracketCase{{2, 3, 4, 5}, 1, 0, 0},
    BracketCase{{2, 3, 4, 5}, 2, 0, 0},
    BracketCase{{2, 3, 4, 5}, 2.5, 0, 1},
    BracketCase{{2, 3, 4, 5}, 3, 0, 1},
    BracketCase{{2, 3, 4, 5}, 3.5, 1, 2},
    BracketCase{{2, 3, 4, 5}, 4.5, 2, 3},
    BracketCase{{2, 3, 4, 5}, 5, 2, 3},
    BracketCase{{2, 3, 4, 5}, 5.5, 3, 3},
    BracketCase{{2, 3}, 2.5, 0, 1},
    BracketCase{{2, 3}, 4, 1, 1},
    BracketCase{{2}, 1, 0, 0},
    BracketCase{{2}, 3, 0, 0},
    // Compared with the key as stored: 2,7 in single precision is above 2.7.
    BracketCase{{1, 2.7f, 4}, 2.7, 0, 1},
    BracketCase{{1, 2.7f, 4}, 2.7000001, 1, 2}));

TEST(Interpolation, LinearWithNoValueAndEqualKeys)
{
    const double fNo = double(float(NoValue));
    // The first case is 1 + (3 - 1) * (1 - 0) / (2 - 0) = 2. Equal keys would divide by zero, so
    // they return the first value, and a narrowed marker among the inputs comes out as the full
    // one.
    struct Case {
        double y1, y2, x1, x2, x;
        double expected;
    } cases[] = {
        {1, 3, 0, 2, 1, 2},
        {1, 3, 0, 2, 2, 3},
        {1, 3, 0, 2, 0, 1},
        {10, 20, 2, 2, 5, 10},     // equal keys give the first value
        {NoValue, 3, 0, 2, 1, NoValue},
        {1, NoValue, 0, 2, 1, NoValue},
        {1, 3, NoValue, 2, 1, NoValue},
        {1, 3, 0, NoValue, 1, NoValue},
        {fNo, 3, 0, 2, 1, NoValue},
        {1, fNo, 0, 2, 1, NoValue},
        {1, 3, 0, 2, NoValue, 1},  // only the four table values are checked
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(Interpolate(c.y1, c.y2, c.x1, c.x2, c.x), c.expected)
            << c.y1 << ' ' << c.y2 << ' ' << c.x1 << ' ' << c.x2 << ' ' << c.x;
}

TEST(TableCursor, ReadsValuesLineByLine)
{
    // Reading calls take one line apiece and move on, so the expectations below depend on their
    // order. The value starts after the first "=", which is why the last line yields "b=c"; a line
    // without one is its own value.
    tTabulka t({QStringLiteral("Jméno=Tabulka A"), QStringLiteral("Pocet= 12 "),
                QStringLiteral("Prazdne="), QStringLiteral("Text=abc"),
                QStringLiteral("Cislo=\t2,5\t"), QStringLiteral("bez rovnitka"),
                QStringLiteral("a=b=c")});
    EXPECT_EQ(t.AddValue(), QStringLiteral("Tabulka A"));
    EXPECT_EQ(t.AddInteger(), 12);
    EXPECT_EQ(t.AddInteger(), 0); // nothing after "=" trims to "0"
    // The text "abc" is no integer; it gives -1 and its line is still used up.
    EXPECT_EQ(t.AddInteger(), -1);
    EXPECT_EQ(t.AddFloat(), 2.5);
    EXPECT_EQ(t.AddValue(), QStringLiteral("bez rovnitka"));
    EXPECT_EQ(t.AddValue(), QStringLiteral("b=c"));
    EXPECT_EQ(t.aLine, 7);
    // Past the last line the number readers also answer -1, so that result does not tell bad text
    // from the end. AddLine raises instead.
    EXPECT_EQ(t.AddInteger(), -1);
    EXPECT_EQ(t.AddFloat(), -1);
    EXPECT_THROW(t.AddLine(), Exception);
}

TEST(TableCursor, MyTrimDropsBlanksAndTabs)
{
    // Tabs go from inside the text as well, which joins "1" and "2" into "12". If nothing is left
    // the result is "0", so that it can still be read as a number.
    struct Case {
        const char *in, *out;
    } cases[] = {{" \t ", "0"}, {"", "0"}, {"\t1\t2 ", "12"}, {" 3,5 ", "3,5"}};
    for (const Case &c : cases)
        EXPECT_EQ(tTabulka::MyTrim(QString::fromLatin1(c.in)).toStdString(), c.out) << c.in;
}

TEST(TableCursor, FieldsOfARowKeepTheLastOne)
{
    tTabulka t({});
    t.Radek = QStringLiteral(" 2,5 \t\tx\tlast");
    EXPECT_EQ(t.Get(), 2.5);
    EXPECT_EQ(t.Get(), NoValue);
    // The bad field is consumed although the call raises, so the next one reads "last".
    EXPECT_THROW(t.Get(), EConvertError);
    EXPECT_EQ(t.GetString(), QStringLiteral("last"));
    // The final field is not used up by reading it. This is what lets a short table line repeat
    // its last value across the remaining columns.
    EXPECT_EQ(t.GetString(), QStringLiteral("last"));

    // The result for an empty field is taken from this member, so a caller can replace the marker
    // with a value of its own, here -1.
    t.NeniHodnota = -1;
    t.Radek = QString();
    EXPECT_EQ(t.Get(), -1);
}

} // namespace
