#include "Errors.h"
#include "Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

struct FloatTextCase {
    double value;
    const char *text;
};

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
    EXPECT_EQ(StrToFloatDef(FloatToStr(inf), 7), 7);
}

TEST(Numbers, FloatParsingAcceptsOnlyTheDecimalComma)
{
    struct Case { const char *text; bool ok; double value; };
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
    };
    for (const Case &c : cases) {
        double v = -1;
        EXPECT_EQ(TryStrToFloat(QString::fromUtf8(c.text), v), c.ok) << c.text;
        if (c.ok)
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
    EXPECT_EQ(StrToFloatDef(QStringLiteral("abc"), 4.25), 4.25);
}

TEST(Numbers, IntegerParsing)
{
    struct Case { const char *text; bool ok; int value; };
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
        if (c.ok)
            EXPECT_EQ(v, c.value) << c.text;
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
