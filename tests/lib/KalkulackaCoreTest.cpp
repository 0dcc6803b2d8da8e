/*
 * Drives the calculator core without a window. A test sets the angle unit and the number format,
 * passes a typed line to Evaluate and checks what that leaves in Display, Caret and History.
 * Display is input as well as output, because v in a later line stands for the number shown, so
 * the order of the calls matters.
 */
#include "Errors.h"
#include "KalkulackaCore.h"

#include <gtest/gtest.h>

namespace {

// In stupen 0 means radians, 1 grads, 2 degrees, and 3 degrees with minutes and seconds. The
// meaning of decimals depends on the format: places after the comma for ffFixed, but digits of the
// exponent for ffExponent, where 2 gives E+03 and 3 gives E-004. ffGeneral shows 1/3 to twelve
// places although decimals is 2.
struct DisplayCase {
    const char *input;
    int stupen;
    int format;
    int decimals;
    const char *display;
};

class KalkulackaDisplay : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(KalkulackaDisplay, ShowsTheValueInItsFormat)
{
    const DisplayCase &c = GetParam();
    tKalkulackaCore k;
    k.SetStupen(c.stupen);
    k.Format = c.format;
    k.Decimals = c.decimals;
    ASSERT_EQ(k.Evaluate(QString::fromUtf8(c.input)), tKalkulackaCore::Result::Ok) << c.input;
    EXPECT_EQ(k.Display.toStdString(), c.display) << c.input;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KalkulackaDisplay,
    ::testing::Values(
        DisplayCase{"2+3", 0, tKalkulackaCore::ffFixed, 2, "5,00"},
        DisplayCase{"2+3", 0, tKalkulackaCore::ffGeneral, 2, "5"},
        DisplayCase{"1/3", 0, tKalkulackaCore::ffGeneral, 2, "0,333333333333"},
        DisplayCase{"1234567/2", 0, tKalkulackaCore::ffNumber, 1, "617\u00a0283,5"},
        DisplayCase{"1234,5", 0, tKalkulackaCore::ffExponent, 2, "1,23450000000E+03"},
        DisplayCase{"0,00012", 0, tKalkulackaCore::ffExponent, 3, "1,20000000000E-004"},
        DisplayCase{"10/4", 0, tKalkulackaCore::ffCurrency, 2, "2,50 Kč"},
        DisplayCase{"1,5", 0, tKalkulackaCore::ffFixed, 0, "2"},
        // angle units: sin of a right angle in each unit
        DisplayCase{"sin(pi/2)", 0, tKalkulackaCore::ffFixed, 3, "1,000"},
        DisplayCase{"sin(100)", 1, tKalkulackaCore::ffFixed, 3, "1,000"},
        DisplayCase{"sin(90)", 2, tKalkulackaCore::ffFixed, 3, "1,000"},
        DisplayCase{"12,5", 3, tKalkulackaCore::ffFixed, 2, "12 30'0\""},
        DisplayCase{"2*e", 0, tKalkulackaCore::ffFixed, 4, "5,4366"}));

// The caret counts from 0 and marks the sign that cannot stand there: in "2+*3" the star is at 2.
// A calculation error has no such place and gives -1.
struct ErrorCase {
    const char *input;
    tKalkulackaCore::Result result;
    int caret;
};

class KalkulackaError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(KalkulackaError, ShowsErrorWithTheCaretAtASyntaxError)
{
    const ErrorCase &c = GetParam();
    tKalkulackaCore k;
    // An earlier result is put in first, to show that the error replaces it.
    k.Display = QStringLiteral("7,00");
    EXPECT_EQ(k.Evaluate(QString::fromUtf8(c.input)), c.result) << c.input;
    EXPECT_EQ(k.Display, QStringLiteral("#Error"));
    EXPECT_EQ(k.Caret, c.caret) << c.input;
    EXPECT_TRUE(k.History.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, KalkulackaError,
                         ::testing::Values(ErrorCase{"2+*3", tKalkulackaCore::Result::SyntaxError, 2},
                                           ErrorCase{"2*(3+)", tKalkulackaCore::Result::SyntaxError, 5},
                                           ErrorCase{"sqrt(0-4)", tKalkulackaCore::Result::MathError, -1},
                                           ErrorCase{"1/0", tKalkulackaCore::Result::MathError, -1}));

TEST(Kalkulacka, PreviousResultIsTheDisplayedNumber)
{
    tKalkulackaCore k;
    k.Format = tKalkulackaCore::ffFixed;
    k.Decimals = 2;
    ASSERT_EQ(k.Evaluate(QStringLiteral("1,25*2")), tKalkulackaCore::Result::Ok);
    ASSERT_EQ(k.Evaluate(QStringLiteral("v*2")), tKalkulackaCore::Result::Ok);
    EXPECT_EQ(k.Display, QStringLiteral("5,00"));
    // The failing line is there only to put "#Error" in the display before v is used again.
    ASSERT_EQ(k.Evaluate(QStringLiteral("2+*")), tKalkulackaCore::Result::SyntaxError);
    ASSERT_EQ(k.Evaluate(QStringLiteral("v+1")), tKalkulackaCore::Result::Ok);
    EXPECT_EQ(k.Display, QStringLiteral("1,00")); // "#Error" reads as 0
}

TEST(Kalkulacka, HistoryKeepsTheNewestOnTopAndAtMost32)
{
    tKalkulackaCore k;
    ASSERT_EQ(k.Evaluate(QStringLiteral("2+3")), tKalkulackaCore::Result::Ok);
    EXPECT_EQ(k.History, QStringList{QStringLiteral("2+3")});
    // With the line above this makes 33 different entries, one more than the history holds.
    for (int i = 1; i <= 32; ++i)
        k.Evaluate(QStringLiteral("%1+1").arg(i));
    ASSERT_EQ(k.History.size(), 32);
    EXPECT_EQ(k.History.first(), QStringLiteral("32+1"));
    EXPECT_FALSE(k.History.contains(QStringLiteral("2+3"))); // the 33rd pushed the oldest out
    k.Evaluate(QStringLiteral("5+1"));
    EXPECT_EQ(k.History.first(), QStringLiteral("5+1")); // moved up, not doubled
    EXPECT_EQ(k.History.count(QStringLiteral("5+1")), 1);
    EXPECT_EQ(k.History.size(), 32);
}

TEST(Kalkulacka, DegreesGroupThatIsNoNumberKeepsTheDisplay)
{
    tKalkulackaCore k;
    k.SetStupen(3);
    k.Display = QStringLiteral("1,00");
    // Both a normal return and EConvertError are accepted; another exception would fail the test.
    // What counts is that "#Error" is not shown.
    try {
        k.Evaluate(QStringLiteral("1 2 3 4"));
    } catch (const EConvertError &) {
    }
    EXPECT_NE(k.Display, QStringLiteral("#Error"));
}

TEST(Kalkulacka, FormatKeyLettersAndEditedNumberInput)
{
    EXPECT_EQ(tKalkulackaCore::FormatLetter(0), QStringLiteral("G"));
    EXPECT_EQ(tKalkulackaCore::FormatLetter(4), QStringLiteral("C"));
    EXPECT_EQ(tKalkulackaCore::InputOf(12.5), QStringLiteral("12,5"));
    // A number handed back for editing keeps fifteen digits, three more than the general display,
    // so less is lost when it is evaluated again.
    EXPECT_EQ(tKalkulackaCore::InputOf(1.0 / 3.0), QStringLiteral("0,333333333333333"));
}

} // namespace
