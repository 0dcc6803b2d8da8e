/*
 * Pins down how numbers turn into text and back when the decimal separator is a comma. One table
 * of doubles feeds two parameterized tests, so a value added there is checked both for its exact
 * text and for reading back. Loops over case tables cover float parsing, separator clean-up and
 * integer parsing, where the Try functions report success and fill an output argument, the Def
 * functions fall back to a given value and StrToInt throws. The last test switches the
 * process-wide numeric locale and puts it back, since later tests in the same process share it.
 */
#include "Errors.h"
#include "Format.h"
#include "Numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

const QChar kNbsp(0x00A0);

struct FloatTextCase {
    double value;
    const char *text;
};

// GoogleTest finds this by argument-dependent lookup and prints the expected text for a parameter;
// without it a failing case would show the raw bytes of the struct.
void PrintTo(const FloatTextCase &c, std::ostream *os) { *os << c.text; }

class FloatText : public ::testing::TestWithParam<FloatTextCase> {};

TEST_P(FloatText, WritesGeneralFormatWithDecimalComma)
{
    EXPECT_EQ(FloatToStr(GetParam().value).toStdString(), GetParam().text);
}

TEST_P(FloatText, ReadsBackWhatItWrites)
{
    const double v = GetParam().value;
    double back = 0;
    // A failed parse must end the test here, or the comparison would run on the initial 0. The
    // tolerance scales with the value: 123456789012345678 is written as 1,23456789012346E17, about
    // 320 off, and roughly 1234 is allowed. For zero the tolerance is zero too.
    ASSERT_TRUE(TryStrToFloat(FloatToStr(v), back));
    // 15 significant digits: equal to the last digit the text keeps.
    EXPECT_NEAR(back, v, std::abs(v) * 1e-14);
}

INSTANTIATE_TEST_SUITE_P(Numbers, FloatText, ::testing::Values(
    FloatTextCase{0, "0"},
    FloatTextCase{-0.0, "0"},
    FloatTextCase{1, "1"},
    FloatTextCase{-2.5, "-2,5"},
    FloatTextCase{1234.567, "1234,567"},
    FloatTextCase{0.0001, "0,0001"},
    FloatTextCase{0.00001, "1E-5"},
    FloatTextCase{-0.000015, "-1,5E-5"},
    FloatTextCase{0.1 + 0.2, "0,3"},
    FloatTextCase{1.0 / 3.0, "0,333333333333333"},
    FloatTextCase{2.0 / 3.0, "0,666666666666667"},
    FloatTextCase{999999999999999.0, "999999999999999"},
    FloatTextCase{1e15, "1E15"},
    FloatTextCase{123456789012345678.0, "1,23456789012346E17"},
    FloatTextCase{1e100, "1E100"},
    FloatTextCase{-9.917737485e-37, "-9,917737485E-37"}));

TEST(Numbers, InfinitiesAreWrittenButNotReadAsNumbers)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(FloatToStr(inf), "INF");
    EXPECT_EQ(FloatToStr(-inf), "-INF");
    // The text "INF" is refused by the parser, so the default 7 comes back.
    EXPECT_EQ(StrToFloatDef(FloatToStr(inf), 7), 7);
}

TEST(Numbers, FloatParsingAcceptsOnlyTheDecimalComma)
{
    struct Case { const char *text; bool ok; double value; };
    // Range is judged on the whole number, not on the exponent alone: 0,1e309 is 1e308 and fits a
    // double, while 0,2e310 is 2e309 and does not.
    const Case cases[] = {
        {"12,5", true, 12.5},
        {" -3 ", true, -3},
        {",5", true, 0.5},
        {"5,", true, 5},
        {"1E-5", true, 1e-5},
        {"2,5e3", true, 2500},
        {"+7", true, 7},
        {"12.5", false, 0},
        {"1 500", false, 0},
        {"INF", false, 0},
        {"-INF", false, 0},
        {"", false, 0},
        {"e5", false, 0},
        {"5e", false, 0},
        {"1,2,3", false, 0},
        {"1e999", false, 0},
        {"0,1e309", true, 1e308},
        {"0,2e310", false, 0},
        {"20,7", true, 20.7},
        {"1,7976931348623157e308", true, 1.7976931348623157e308},
        {"1e-400", true, 0},     // below the smallest float: zero, not an error
        {"0,000001e-320", true, 0},
        {"1e+2", true, 100},
        {"-", false, 0},
        {"1e2,5", false, 0},
    };
    for (const Case &c : cases) {
        double v = -1;
        EXPECT_EQ(TryStrToFloat(QString::fromUtf8(c.text), v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
    EXPECT_EQ(StrToFloatDef(QStringLiteral("abc"), 4.25), 4.25);
}

TEST(Numbers, NormalizeNumberTextKeepsOnlyTheLastSeparatorAsComma)
{
    // The last comma or point counts as the decimal separator and earlier ones are dropped, so
    // "1.234.567" becomes "1234,567", not a whole number.
    const struct {
        QString in;
        const char *out;
    } cases[] = {
        {QStringLiteral("1") + kNbsp + QStringLiteral("234,57"), "1234,57"},
        {"1.234,57", "1234,57"},
        {"1,234.57", "1234,57"},
        {"1.234.567", "1234,567"},
        {"-1" + QString(kNbsp) + "000" + QString(kNbsp) + "000,5", "-1000000,5"},
        {".5", ",5"},            // a leading separator too, as typed into an edit
        {",5.25", "5,25"},
        {"-.5", "-,5"},
        {"12", "12"},
        {"1 234", "1 234"},      // an ordinary blank is no thousand separator
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NormalizeNumberText(c.in).toStdString(), c.out) << c.in.toStdString();
}

TEST(Numbers, IntegerParsing)
{
    struct Case { const char *text; bool ok; int value; };
    // The smallest int is spelled -2147483647 - 1 because 2147483648 does not fit an int before
    // the minus is applied.
    const Case cases[] = {
        {"42", true, 42},
        {"  -17  ", true, -17},
        {"+3", true, 3},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"1,5", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"12a", false, 0},
    };
    for (const Case &c : cases) {
        int v = -1;
        EXPECT_EQ(TryStrToInt(QString::fromUtf8(c.text), v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    EXPECT_THROW(StrToInt(QStringLiteral("slovo")), EConvertError);
}

TEST(Numbers, IntegerTrimmingKeepsNoBreakSpaces)
{
    // Only blanks and control characters are trimmed; a no-break space is
    // part of the text, so the value is not an integer.
    EXPECT_EQ(StrToIntDef(QStringLiteral("\t12\r\n"), -1), 12);
    EXPECT_EQ(StrToIntDef(QChar(0xA0) + QStringLiteral("12"), -1), -1);
}

// A Czech desktop runs the program with LC_NUMERIC=cs_CZ, where the C library
// reads and writes "20,7"; the program's own texts must not change with it.
TEST(Numbers, TheProcessLocaleChangesNoNumber)
{
    const char *czech = nullptr;
    // Systems spell the locale name differently; setlocale returns null and changes nothing for a
    // name it does not know, so the next one can be tried.
    for (const char *name : {"cs_CZ.UTF-8", "cs_CZ.utf8", "cs_CZ"})
        if (std::setlocale(LC_NUMERIC, name)) {
            czech = name;
            break;
        }
    if (!czech)
        GTEST_SKIP() << "no Czech locale on this machine (scripts/test generates one)";
    // The destructor resets the locale on every way out of the test. It is declared after the
    // skip, where the locale is still unchanged.
    struct Restore {
        ~Restore() { std::setlocale(LC_NUMERIC, "C"); }
    } restore;
    double v = 0;
    EXPECT_TRUE(TryStrToFloat(QStringLiteral("20,7"), v));
    EXPECT_EQ(v, 20.7);
    EXPECT_TRUE(TryStrToFloat(QStringLiteral("-1,5E-3"), v));
    EXPECT_EQ(v, -0.0015);
    EXPECT_EQ(FloatToStr(20.7), "20,7");
    EXPECT_EQ(FloatToStr(1234.5678), "1234,5678");
    EXPECT_EQ(FloatToStr(1.5e-5), "1,5E-5");
    // %.3f pads to three decimals, while a bare %e gives 15 significant digits and a signed
    // exponent of three digits.
    EXPECT_EQ(Format(QStringLiteral("%.3f|%e"), {20.7, 20.7}), "20,700|2,07000000000000E+001");
}
