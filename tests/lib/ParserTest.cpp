/*
 * Runs TMathParser over tables of expressions and FormatDegMinSec over a few angles. Each table
 * row is a ParseCase built by value, fails or syntax; one parameterised test body gives its text
 * and angle unit to a fresh parser and checks the outcome the row names. Separate tests cover what
 * a row can't express: the nesting limit, the rewritten text, name lookup through a callback and
 * reuse of one parser. Text, unit and handlers are set before Parse, and results are read from the
 * parser afterwards.
 */
#include "Errors.h"
#include "Parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

// The L suffix matters: without it the literal would be rounded to double before it is stored.
const long double kPi = 3.14159265358979323846264338327950288L;

// What one evaluation must give: a value (within tol), a failure without a
// code (domain error or out of range), or a syntax error code at a position.
struct ParseCase {
    // A bare pointer is enough because the rows pass string literals, which live as long as the
    // program.
    const char *text;
    tStupen unit;
    enum { Value, Fails, Syntax } outcome;
    long double value;
    ErrorRange code;
    // Counted from 1. In "2+*3" it is 3, the asterisk itself; in "2+" it is also 3, one past the
    // end.
    int position;
};

ParseCase value(const char *text, long double v, tStupen unit = stRadian)
{
    return {text, unit, ParseCase::Value, v, 0, 0};
}
ParseCase fails(const char *text, tStupen unit = stRadian)
{
    return {text, unit, ParseCase::Fails, 0, 0, 0};
}
ParseCase syntax(const char *text, ErrorRange code, int position)
{
    return {text, stRadian, ParseCase::Syntax, 0, code, position};
}

// Must stay in the namespace of ParseCase, where GoogleTest finds it by argument-dependent lookup
// to name the expression in failure messages.
void PrintTo(const ParseCase &c, std::ostream *os) { *os << '"' << c.text << '"'; }

class ParserEvaluation : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParserEvaluation, GivesValueOrError)
{
    const ParseCase &c = GetParam();
    TMathParser parser;
    parser.setStupen(c.unit);
    // Optional, so that a handler that was not called differs from one called with code 0.
    std::optional<ErrorRange> reported;
    parser.setOnParseError([&](TMathParser &, ErrorRange code) { reported = code; });
    parser.setParseString(QString::fromUtf8(c.text));
    parser.Parse();

    switch (c.outcome) {
    case ParseCase::Value:
        ASSERT_FALSE(parser.ParseError) << "code " << parser.TokenError << " at " << parser.Position;
        // The tolerance is relative above 1 and absolute below it: 1E18 may be off by 1e6, 0.5 by
        // 1e-12. The row 1E-19 would therefore pass with either 0 or 1e-19.
        EXPECT_NEAR(double(parser.ParseValue), double(c.value), 1e-12 * std::max(1.0L, std::fabs(c.value)));
        EXPECT_FALSE(reported.has_value());
        break;
    case ParseCase::Fails:
        EXPECT_TRUE(parser.ParseError);
        EXPECT_TRUE(parser.MathError);
        EXPECT_EQ(parser.TokenError, 0);
        EXPECT_EQ(double(parser.ParseValue), 0.0);
        EXPECT_FALSE(reported.has_value()) << "domain errors are not syntax errors";
        break;
    case ParseCase::Syntax:
        EXPECT_TRUE(parser.ParseError);
        EXPECT_EQ(parser.TokenError, c.code);
        EXPECT_EQ(parser.Position, c.position);
        EXPECT_EQ(double(parser.ParseValue), 0.0);
        // Has to stop the test here, since reading an empty optional on the next line is
        // undefined.
        ASSERT_TRUE(reported.has_value());
        EXPECT_EQ(*reported, c.code);
        break;
    }
}

// Powers group from the right: 2^3^2 is 2^9 = 512, not 8^2 = 64. MOD keeps the sign of the left
// operand, and 7,5MOD(2) = 0 fits rounding 7.5 to 8 first, as truncating to 7 would leave 1. A
// missing closing parenthesis is accepted.
INSTANTIATE_TEST_SUITE_P(Precedence, ParserEvaluation, ::testing::Values(
    value("2+3*4", 14),
    value("10-4-3", 3),
    value("12/2/3", 2),
    value("(1+2", 3),
    value("1,5*2", 3),
    value("2^3^2", 512),
    value("2^-1", 0.5),
    value("-3*2", -6),
    value("2*(3+4)", 14),
    value("7MOD(3)", 1),
    value("-7MOD(3)", -1),
    value("7,5MOD(2)", 0),
    value("7MOD(3)*2", 2),
    value("7 mod(3)", 1, stNumeric),
    value("27~3", 3),
    value("1\u00a0000+1", 1001)));

// Too large a number is a failure, yet one too small to represent reads as 0.
INSTANTIATE_TEST_SUITE_P(Numbers, ParserEvaluation, ::testing::Values(
    value(".5", 0.5),
    value("(.5)", 0.5),
    value(".5+1", 1.5),
    value("1.", 1),
    value("1,5E2", 150),
    value("2e-1", 0.2),
    value("1E-19", 0),
    value("1E18", 1e18L),
    fails("1E19"),
    fails("1E9999"),
    value("1E-9999", 0)));

// ROUND takes halves to the even neighbour: 2.5 gives 2 and 3.5 gives 4. ST, GR and RD take
// degrees, gradians and radians and answer in the current unit, so GR(200) is 180 under stNumeric.
// A degree group counts as one operand: 2*12 30' is 2*12.5 = 25.
INSTANTIATE_TEST_SUITE_P(Functions, ParserEvaluation, ::testing::Values(
    value("ROUND(2,5)", 2),
    value("ROUND(3,5)", 4),
    value("ROUND(-2,5)", -2),
    value("TRUNC(-2,7)", -2),
    value("abs(-3)", 3),
    value("SQR(3)", 9),
    value("SQRT(16)", 4),
    value("LOG(1000)", 3),
    value("LN(EXP(2))", 2),
    value("SIN(30)", 0.5, stNumeric),
    value("COS(60)", 0.5, stNumeric),
    value("TAN(45)", 1, stNumeric),
    value("SIN(100)", 1, stGrad),
    value("ASIN(1)", 90, stNumeric),
    value("ACOS(0)", 100, stGrad),
    value("ATAN(1)", kPi / 4),
    value("ST(180)", 180, stNumeric),
    value("ST(180)", kPi),
    value("GR(200)", 180, stNumeric),
    value("RD(3,14159)", 3.14159L),
    value("RD(3,14159)", 3.14159L * 180 / kPi, stNumeric),
    value("12 30'15\"", 12 + 30 / 60.0L + 15 / 3600.0L, stNumeric),
    value("12 30'15\"", (12 + 30 / 60.0L + 15 / 3600.0L) * kPi / 180),
    value("2*12 30'", 25, stNumeric)));

// A power needs a base above zero; -2^2 fails because the minus belongs to the base, otherwise it
// would give -4. In 1E10*1E10 both factors are in range and only the product is not.
INSTANTIATE_TEST_SUITE_P(DomainErrors, ParserEvaluation, ::testing::Values(
    fails("-2^2"),
    fails("0^2"),
    fails("2^20000"),
    fails("1/0"),
    fails("5MOD(0,4)"),
    fails("SQRT(-1)"),
    fails("LN(0)"),
    fails("LOG(-1)"),
    fails("EXP(20000)"),
    fails("ASIN(2)"),
    fails("ACOS(-1,5)"),
    fails("ROUND(2E9)"),
    fails("TRUNC(-2E9)"),
    fails("1E10*1E10"),
    fails("!"),
    fails("2+!")));

// Code 3 marks a missing or unknown operand, 4 something that may not follow a finished one, 5 a
// function without its parenthesis, and 7 a malformed number. The last row shows that a division
// by zero does not end the syntax check: the later error at position 10 is still reported.
INSTANTIATE_TEST_SUITE_P(SyntaxErrors, ParserEvaluation, ::testing::Values(
    syntax("+5", 3, 1),
    syntax("2+*3", 3, 3),
    syntax("2+", 3, 3),
    syntax("--5", 3, 2),
    syntax(".", 3, 1),
    syntax("2+#", 3, 3),
    syntax("ABC+1", 3, 4),
    syntax("SIN30", 3, 6),
    syntax("2*7MOD(3)", 4, 4),
    syntax("2(3)", 4, 2),
    syntax("(1))", 4, 4),
    syntax("3!", 4, 2),
    syntax("SIN", 5, 4),
    syntax("SIN*2", 5, 4),
    syntax("(2(3))", 6, 3),
    syntax("2E", 7, 3),
    syntax("2E+", 7, 4),
    syntax("1.2.3", 7, 4),
    syntax("((((((((((((((1))))))))))))))", 1, 16),
    syntax("(1/0)+(1+*2)", 3, 10)));

TEST(ParserNesting, TwelveParenthesesFitTheStackThirteenDoNot)
{
    TMathParser parser;
    parser.setParseString(QString(12, u'(') + u'7' + QString(12, u')'));
    parser.Parse();
    EXPECT_FALSE(parser.ParseError);
    EXPECT_EQ(double(parser.ParseValue), 7.0);

    parser.setParseString(QString(13, u'(') + u'7' + QString(13, u')'));
    parser.Parse();
    EXPECT_TRUE(parser.ParseError);
    EXPECT_EQ(parser.TokenError, 1);
}

// After Parse, ParseString returns the rewritten text instead of the input. The root degree takes
// the whole number after the tilde, so 2~10+1 leaves the +1 outside, and 30 minutes become 30/60 =
// 0.5 degrees.
TEST(ParserPreparation, RewritesRootsDegreesAndCommasInParseString)
{
    struct Case {
        const char *input;
        const char *prepared;
    } cases[] = {
        {"27~3", "27^(1/3)"},
        {"2~10+1", "2^(1/10)+1"},
        {"1,5*(2", "1.5*(2)"},
        {"12 30'", "st(12.5)"},
        {"1\u00a0000", "1000"},
    };
    for (const Case &c : cases) {
        TMathParser parser;
        parser.setParseString(QString::fromUtf8(c.input));
        parser.Parse();
        EXPECT_EQ(parser.ParseString().toStdString(), c.prepared) << c.input;
    }
}

TEST(ParserPreparation, BadDegreesGroupRaisesConversionErrorAndKeepsState)
{
    for (const char *text : {"SIN 30", "2 + 3", "1  2"}) {
        TMathParser parser;
        parser.setParseString(QStringLiteral("5"));
        parser.Parse();
        ASSERT_EQ(double(parser.ParseValue), 5.0);

        // The exception leaves the previous result in place: ParseError stays false and ParseValue
        // still holds 5. A caller has to catch it, as the fields alone look like a success.
        parser.setParseString(QString::fromLatin1(text));
        EXPECT_THROW(parser.Parse(), EConvertError) << text;
        EXPECT_FALSE(parser.ParseError) << text;
        EXPECT_EQ(double(parser.ParseValue), 5.0) << text;
    }
}

TEST(ParserNamedValues, AsksTheOwnerWithTheNameAsWritten)
{
    TMathParser parser;
    QStringList asked;
    // The handler touches found only on a match, so an untouched flag has to mean an unknown name.
    parser.setOnGetVar([&](TMathParser &, const QString &name, long double &v, bool &found) {
        asked << name;
        if (name == QLatin1String("Plocha_1")) {
            v = 12.5;
            found = true;
        }
    });
    parser.setParseString(QStringLiteral("Plocha_1*2"));
    parser.Parse();
    EXPECT_FALSE(parser.ParseError);
    EXPECT_EQ(double(parser.ParseValue), 25.0);

    parser.setParseString(QStringLiteral("1+plocha"));
    parser.Parse();
    EXPECT_EQ(parser.TokenError, 3);
    EXPECT_EQ(parser.Position, 9); // just after the unknown name
    // Also proves that each name is asked for once and that its letter case is kept.
    EXPECT_EQ(asked, QStringList({QStringLiteral("Plocha_1"), QStringLiteral("plocha")}));
}

TEST(ParserNamedValues, WithoutHandlerANameIsAnError)
{
    TMathParser parser;
    parser.setParseString(QStringLiteral("x"));
    parser.Parse();
    EXPECT_TRUE(parser.ParseError);
    EXPECT_EQ(parser.TokenError, 3);
}

TEST(ParserState, EachEvaluationStartsAfresh)
{
    TMathParser parser;
    // The failure comes first, so that flags left over from it would show in the second
    // evaluation.
    parser.setParseString(QStringLiteral("1/0"));
    parser.Parse();
    ASSERT_TRUE(parser.ParseError);
    parser.setParseString(QStringLiteral("1+1"));
    parser.Parse();
    EXPECT_FALSE(parser.ParseError);
    EXPECT_FALSE(parser.MathError);
    EXPECT_EQ(double(parser.ParseValue), 2.0);
}

TEST(FormatDegMinSecText, TruncatesEachPartTowardZero)
{
    struct Case {
        long double x;
        const char *text;
    } cases[] = {
        {12.5L, "12 30'0\""},
        {-12.5L, "-12 -30'0\""},
        {12.504166666666667L, "12 30'15\""},
        {0.25L, "0 15'0\""},
        {0, "0 0'0\""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatDegMinSec(c.x).toStdString(), c.text) << double(c.x);
}

} // namespace
