#include "Podminka.h"

#include <QHash>

#include <gtest/gtest.h>

namespace {

// The values a section would declare: a compartment's area, its degree of
// fire safety as a text, a Boolean result and a count.
bool lookup(const QString &name, tHodnota &value)
{
    static const QHash<QString, tHodnota> values{
        {"S", tHodnota::Extended(250.5)},
        {"SPB", tHodnota::String("III")},
        {"NUTNOEPS", tHodnota::Boolean(true)},
        {"POCET", tHodnota::Integer(3)},
        {"KOD", tHodnota::Integer(342)},
    };
    const auto it = values.constFind(name.toUpper());
    if (it == values.cend())
        return false;
    value = *it;
    return true;
}

struct Case
{
    const char *expression;
    bool expected;
};

class PodminkaTrue : public ::testing::TestWithParam<Case> {};

TEST_P(PodminkaTrue, EvaluatesAsPascal)
{
    const Case c = GetParam();
    EXPECT_EQ(tPodminka::EvaluateBool(QString::fromUtf8(c.expression), lookup), c.expected) << c.expression;
}

INSTANTIATE_TEST_SUITE_P(Cases, PodminkaTrue, ::testing::Values(
    // "and" binds tighter than "or", relations bind loosest
    Case{"true or false and false", true},
    Case{"(true or false) and false", false},
    Case{"1 + 2 * 3 = 7", true},
    Case{"(1 + 2) * 3 = 9", true},
    Case{"not false and false", false},
    Case{"Pocet > 0", true},
    Case{"pocet div 2 = 1", true},
    Case{"Pocet mod 2 = 1", true},
    Case{"7 / 2 = 3.5", true},
    Case{"S >= 250.5", true},
    Case{"S > 250", true},
    Case{"-S < 0", true},
    Case{"Kod in [2, 33, 35, 342]", true},
    Case{"Kod in [4..45]", false},
    Case{"Pocet in [1..5]", true},
    Case{"SPB = 'III'", true},
    Case{"SPB <> 'II'", true},
    Case{"'II' < 'III'", true},
    Case{"Pos('I', SPB) = 1", true},
    Case{"Pos('X', SPB) = 0", true},
    Case{"Length(SPB) = 3", true},
    Case{"Copy('abcdef', 2, 3) = 'bcd'", true},
    Case{"Copy('abc', 5, 1) = ''", true},
    Case{"UpperCase('žluť') = 'ŽLUŤ'", true},
    Case{"LowerCase(SPB) = 'iii'", true},
    Case{"Trim('  a ') = 'a'", true},
    Case{"'it''s' = 'it' + '''s'", true},
    Case{"NutnoEPS xor true", false},
    Case{"NutnoEPS and (S > 100)", true},
    Case{"Pocet", true},
    Case{"6 and 3 = 2", true}));

TEST(Podminka, RelationsBindLooserThanAnd)
{
    // "a and b > 0" is "(a and b) > 0" in Pascal: a Boolean against a number.
    EXPECT_THROW(tPodminka::EvaluateBool(QStringLiteral("NutnoEPS and Pocet > 0"), lookup), EPodminka);
}

TEST(Podminka, ErrorsAreMessagesNotCrashes)
{
    const char *const bad[] = {
        "Neznamy > 0",          // unknown identifier
        "S >",                  // syntax
        "(S > 1",               // missing parenthesis
        "SPB + 1",              // types
        "Pocet div 0 = 1",      // division by zero
        "1 / 0 > 0",
        "'abc",                 // unterminated string
        "SPB",                  // not a Boolean
        "Shell('rm')",          // no functions but the string ones
        "",
    };
    for (const char *e : bad)
        EXPECT_THROW(tPodminka::EvaluateBool(QString::fromUtf8(e), lookup), EPodminka) << e;
}

TEST(Podminka, UnknownIdentifierFailsEvenWhereEvaluationWouldNotReachIt)
{
    // Compiled Pascal rejects the whole expression.
    try {
        tPodminka::EvaluateBool(QStringLiteral("false and Chybi"), lookup);
        FAIL();
    } catch (const EPodminka &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Neznámý identifikátor \"Chybi\""));
    }
}

TEST(Podminka, IdentifiersAreLookedUpOnceEachAndOnlyWhenNamed)
{
    QStringList asked;
    const auto counting = [&](const QString &name, tHodnota &v) {
        asked << name;
        return lookup(name, v);
    };
    EXPECT_TRUE(tPodminka::EvaluateBool(QStringLiteral("(S > 1) and (s < 1000) and (Pos('I', SPB) > 0)"), counting));
    EXPECT_EQ(asked, (QStringList{"S", "SPB"}));
    EXPECT_EQ(tPodminka::Identifiers(QStringLiteral("Pocet > 0 and not NutnoEPS or Kod in [1, 2]")),
              (QStringList{"Pocet", "NutnoEPS", "Kod"}));
}

} // namespace
