/*
 * Checks that the calculator accepts the degree sign in a typed angle, in the angle units 0 to 3.
 * An angle written with signs is converted to the unit in force, so 90° gives 1,5708 in radians
 * but 100,0 in grads. The table cases run through one test that sets the unit and format before
 * Evaluate; a degree sign with no number is tested apart.
 */
#include "Errors.h"
#include "KalkulackaCore.h"

#include <gtest/gtest.h>

namespace {

struct DegreeCase {
    const char *input;
    int stupen;
    int format;
    int decimals;
    const char *display;
};

// GoogleTest finds this function through the namespace of DegreeCase, so it has to stay beside the
// type. A failing case is then named by its input instead of its raw bytes.
void PrintTo(const DegreeCase &c, std::ostream *os)
{
    *os << c.input;
}

class KalkulackaDegreeSign : public ::testing::TestWithParam<DegreeCase> {};

// The "°" key's sign ends the degrees of an angle as a blank does.
TEST_P(KalkulackaDegreeSign, ReadsTheDegreesOfAnAngle)
{
    const DegreeCase &c = GetParam();
    tKalkulackaCore k;
    k.SetStupen(c.stupen);
    k.Format = c.format;
    k.Decimals = c.decimals;
    ASSERT_EQ(k.Evaluate(QString::fromUtf8(c.input)), tKalkulackaCore::Result::Ok) << c.input;
    EXPECT_EQ(k.Display.toStdString(), c.display);
    // The history keeps the line as it was typed.
    EXPECT_EQ(k.History.value(0), QString::fromUtf8(c.input));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KalkulackaDegreeSign,
    ::testing::Values(
        // 12 + 30/60 + 15/3600 = 12,504166…
        DegreeCase{"12°30'15\"", 2, tKalkulackaCore::ffFixed, 4, "12,5042"},
        DegreeCase{"12°30'", 3, tKalkulackaCore::ffFixed, 2, "12 30'0\""},
        DegreeCase{"12° 30'", 3, tKalkulackaCore::ffFixed, 2, "12 30'0\""},
        DegreeCase{"sin(30°)", 2, tKalkulackaCore::ffFixed, 2, "0,50"},
        DegreeCase{"2*45°", 2, tKalkulackaCore::ffFixed, 0, "90"},
        // 90° is π/2 in radians, 100 in grads.
        DegreeCase{"90°", 0, tKalkulackaCore::ffFixed, 4, "1,5708"},
        DegreeCase{"90°", 1, tKalkulackaCore::ffFixed, 1, "100,0"},
        DegreeCase{"12 30'", 3, tKalkulackaCore::ffFixed, 2, "12 30'0\""}));

TEST(KalkulackaDegreeSignAlone, IsNoAngle)
{
    tKalkulackaCore k;
    k.SetStupen(2);
    k.Display = QStringLiteral("7,00");
    // The conversion error leaves Evaluate as an exception, and the display keeps its old number,
    // unlike a syntax error, which is returned as a result and shows "#Error".
    EXPECT_THROW(k.Evaluate(QStringLiteral("°")), EConvertError);
    EXPECT_EQ(k.Display, QStringLiteral("7,00"));
}

} // namespace
