#include "Podminka.h"

#include <gtest/gtest.h>

// Section conditions come with templates from outside; whatever their shape,
// evaluating one answers a value or a Czech error, never a crash of the run.

namespace {

bool noVariables(const QString &, tHodnota &)
{
    return false;
}

QString repeated(const char *piece, int count)
{
    return QString::fromLatin1(piece).repeated(count);
}

QString errorOf(const QString &expression)
{
    try {
        tPodminka::EvaluateBool(expression, noVariables);
    } catch (const EPodminka &e) {
        return e.Message();
    }
    return QStringLiteral("<no error>");
}

struct Hostile
{
    const char *what;
    QString expression;
};

TEST(PodminkaLimits, HostileConditionsAreTooComplexNotACrash)
{
    const Hostile cases[] = {
        {"200 000 nested parentheses", repeated("(", 200000) + "1" + repeated(")", 200000) + " = 1"},
        {"300 000 nots", repeated("not ", 300000) + "true"},
        {"a sum of 300 000 terms", repeated("1+", 300000) + "1 > 0"},
        // Short enough to pass the length bound: the nesting bound answers.
        {"5 000 nested parentheses", repeated("(", 5000) + "1" + repeated(")", 5000) + " = 1"},
        {"5 000 nots", repeated("not ", 5000) + "true"},
        {"5 000 signs", repeated("-", 5000) + "1 = 1"},
        {"5 000 nested sets", "1 in " + repeated("[", 5000) + "1" + repeated("]", 5000)},
        {"5 000 nested calls", repeated("Length(", 5000) + "'x'" + repeated(")", 5000) + " > 0"},
    };
    for (const Hostile &c : cases) {
        EXPECT_EQ(errorOf(c.expression), QStringLiteral("Podmínka je příliš složitá")) << c.what;
        EXPECT_THROW(tPodminka::Identifiers(c.expression), EPodminka) << c.what;
    }
}

TEST(PodminkaLimits, LongChainsWithinTheLengthBoundAreComputed)
{
    // 30 000 terms: a left-deep tree this tall used to exhaust the stack.
    EXPECT_TRUE(tPodminka::EvaluateBool(repeated("1+", 29999) + "1 = 30000", noVariables));
    EXPECT_TRUE(tPodminka::EvaluateBool(repeated("2-", 20000) + "2 = -39998", noVariables));
    EXPECT_TRUE(tPodminka::EvaluateBool(repeated("true and ", 7000) + "true", noVariables));
    EXPECT_TRUE(tPodminka::EvaluateBool(repeated("'ab'+", 5000) + "'' = '" + repeated("ab", 5000) + "'",
                                        noVariables));
}

TEST(PodminkaLimits, ModerateNestingStillWorks)
{
    EXPECT_TRUE(tPodminka::EvaluateBool(repeated("(", 100) + "2" + repeated(")", 100) + " = 2", noVariables));
    EXPECT_TRUE(tPodminka::EvaluateBool(repeated("not ", 100) + "true", noVariables));
}

struct Chain
{
    const char *expression;
    bool expected;
};

TEST(PodminkaLimits, ChainsKeepPascalsOrderAndShortCircuit)
{
    const Chain cases[] = {
        {"10 - 2 - 3 = 5", true},                       // left to right, not 10 - (2 - 3)
        {"2 * 3 div 4 = 1", true},                      // (2 * 3) div 4, not 2 * (3 div 4) = 0
        {"64 div 4 div 2 = 8", true},
        {"1 shl 4 shr 2 = 4", true},
        {"false and (1 div 0 = 0) or true", true},      // the division is never reached
        {"true or (1 div 0 = 0) and false", true},
        {"false or false xor true", true},
        {"(1 < 2) = true", true},
        {"6 and 3 or 8 = 10", true},                    // integers: bitwise, no short cut
        {"0 and 5 + 1 = 1", true},
        {"'a' + 'b' + 'c' = 'abc'", true},
        {"1 + 2.5 - 0.5 = 3", true},
    };
    for (const Chain &c : cases)
        EXPECT_EQ(tPodminka::EvaluateBool(QString::fromLatin1(c.expression), noVariables), c.expected)
            << c.expression;
    // A short cut skips a wrong operand; a chain that reaches it still fails.
    EXPECT_THROW(tPodminka::EvaluateBool(QStringLiteral("true and (1 div 0 = 0) or false"), noVariables),
                 EPodminka);
    EXPECT_THROW(tPodminka::EvaluateBool(QStringLiteral("true and 1"), noVariables), EPodminka);
}

} // namespace
