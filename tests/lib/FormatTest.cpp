/*
 * Pins down the exact text that Format makes from a format string and a list of FormatArg values.
 * Tables of good input hold FormatCase rows, and expectFormats runs them one at a time, turning a
 * raised Exception into a recorded failure so that the rows after it still run. The table of bad
 * input works the other way round: a row passes only if EConvertError is raised with the expected
 * message. Rows share no state, so their order does not matter.
 */
#include "Errors.h"
#include "Format.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct FormatCase {
    const char *fmt;
    QList<FormatArg> args;
    const char *expected; // UTF-8; "\u00A0" is the thousand separator
};

void expectFormats(const FormatCase &c)
{
    QString result;
    try {
        // The rows hold UTF-8 bytes, so the format is decoded explicitly; toStdString below
        // encodes the result as UTF-8 again for the comparison.
        result = Format(QString::fromUtf8(c.fmt), c.args);
    } catch (const Exception &e) {
        ADD_FAILURE() << c.fmt << " raised: " << e.what();
        return;
    }
    EXPECT_EQ(result.toStdString(), c.expected) << "format " << c.fmt;
}

} // namespace

TEST(Format, IntegersWithPrecisionAsMinimumDigits)
{
    // Precision is a minimum number of digits and the sign is not counted: -5 with "%2.2d" gives
    // "-05", while 1234 with "%.3d" keeps its four digits. "%u" wraps at the size of the
    // argument's type, so -1 becomes 2^32-1 as an int and 2^64-1 as a qint64.
    const FormatCase cases[] = {
        {"%d", {42}, "42"},
        {"%d", {-42}, "-42"},
        {"%D", {7}, "7"},
        {"%2.2d", {5}, "05"},
        {"%2.2d", {-5}, "-05"},
        {"%.3d", {1234}, "1234"},
        {"%d", {INT_MIN}, "-2147483648"},
        {"%d", {qint64(-9000000000LL)}, "-9000000000"},
        {"%d", {std::numeric_limits<quint64>::max()}, "18446744073709551615"},
        {"%u", {-1}, "4294967295"},
        {"%u", {qint64(-1)}, "18446744073709551615"},
        {"ČSN 73 08%2.2d + 73 08%2.2d", {34, 2}, "ČSN 73 0834 + 73 0802"},
    };
    for (const FormatCase &c : cases)
        expectFormats(c);
}

TEST(Format, HexadecimalInUpperCaseWithTwosComplement)
{
    // The argument's type sets the length of a negative number: -1 gives eight F as an int and
    // sixteen as a qint64. Precision pads with zeros but does not shorten, so "%.2x" of -2 still
    // has eight digits.
    const FormatCase cases[] = {
        {"%8.8x", {255}, "000000FF"},
        {"%8.8X", {255}, "000000FF"},
        {"%x", {0xABCDEF}, "ABCDEF"},
        {"%x", {-1}, "FFFFFFFF"},
        {"%.2x", {-2}, "FFFFFFFE"},
        {"%x", {qint64(-1)}, "FFFFFFFFFFFFFFFF"},
        {"%x", {quint64(0x123456789ULL)}, "123456789"},
        {"%s%8.8x", {"Velodan: SeznamID=", 255}, "Velodan: SeznamID=000000FF"},
    };
    for (const FormatCase &c : cases)
        expectFormats(c);
}

TEST(Format, FixedAndNumberFormsWithDecimalComma)
{
    // Without a precision there are two decimals. Rounding has to come before grouping: 999.999
    // becomes 1000,00 and only then needs a separator. The minus does not count as a digit, so
    // -123 gets no separator behind it.
    const FormatCase cases[] = {
        {"%f", {1.5}, "1,50"},
        {"%F", {-1.5}, "-1,50"},
        {"%.0f", {1234.0}, "1234"},
        {"%.4f", {0.5}, "0,5000"},
        {"%.3f", {0.0005}, "0,001"},
        {"%f", {0.0}, "0,00"},
        {"%n", {1234.567}, "1\u00A0234,57"},
        {"%N", {1234.567}, "1\u00A0234,57"},
        {"%.2n", {1000000.0}, "1\u00A0000\u00A0000,00"},
        {"%n", {-1234567.891}, "-1\u00A0234\u00A0567,89"},
        {"%n", {-123.0}, "-123,00"},
        {"%n", {999.999}, "1\u00A0000,00"},
        {"%.0n", {999999.5}, "1\u00A0000\u00A0000"},
        {"%n", {12.0}, "12,00"},
        {"%.1f", {9.96}, "10,0"},
    };
    for (const FormatCase &c : cases)
        expectFormats(c);
}

TEST(Format, RoundsTheEighteenDigitDecimalHalfAwayFromZero)
{
    // Digits of the stored value decide, not those in the source: 1.005 is held as about
    // 1.00499999999999989 and goes down. Cutting to fifteen digits first would make it a tie and
    // give 1,01.
    const FormatCase cases[] = {
        {"%.2f", {0.125}, "0,13"},      // exact binary tie goes up
        {"%.2f", {-0.125}, "-0,13"},
        {"%.0f", {2.5}, "3"},
        {"%.0f", {-2.5}, "-3"},
        {"%.0f", {0.5}, "1"},
        {"%.2f", {1.005}, "1,00"},      // the binary value lies below the tie
        {"%.1f", {0.25}, "0,3"},
        {"%.2n", {0.125}, "0,13"},
        {"%.2f", {-0.001}, "0,00"},     // no minus on a zero result
        {"%.0f", {-0.4}, "0"},
        {"%.2e", {0.375}, "3,8E-001"},
        {"%.1g", {2.5}, "3"},
    };
    for (const FormatCase &c : cases)
        expectFormats(c);
}

TEST(Format, ExponentAndGeneralForms)
{
    // For "%e" the precision counts all significant digits, so 12345 with 3 gives 1,23E+004; the
    // default is fifteen. "%g" changes to an exponent when the integer part has more digits than
    // the precision (1234.5 with 3) or the value is as small as 0.00001. "%f" also gives an
    // exponent for 1e20.
    const FormatCase cases[] = {
        {"%e", {1234.5}, "1,23450000000000E+003"},
        {"%E", {-0.00125}, "-1,25000000000000E-003"},
        {"%.3e", {-12345.0}, "-1,23E+004"},
        {"%.1e", {9.96}, "1E+001"},
        {"%e", {0.0}, "0,00000000000000E+000"},
        {"%e", {1e100}, "1,00000000000000E+100"},
        {"%g", {1234.5}, "1234,5"},
        {"%G", {0.0001}, "0,0001"},
        {"%g", {0.00001}, "1E-5"},
        {"%g", {-0.000015}, "-1,5E-5"},
        {"%g", {1e15}, "1E15"},
        {"%g", {999999999999999.0}, "999999999999999"},
        {"%g", {1.0 / 3.0}, "0,333333333333333"},
        {"%g", {0.1 + 0.2}, "0,3"},
        {"%.3g", {1234.5}, "1,23E3"},
        {"%g", {0.0}, "0"},
        {"%g", {-0.0}, "0"},
        {"%.0f", {1e20}, "1E20"},
    };
    for (const FormatCase &c : cases)
        expectFormats(c);
}

TEST(Format, InfinityAndNaN)
{
    // Precision and grouping have no effect here, but width still pads: "%6g" puts three spaces
    // before INF.
    const FormatCase cases[] = {
        {"%f", {kInf}, "INF"},
        {"%n", {-kInf}, "-INF"},
        {"%e", {kInf}, "INF"},
        {"%g", {-kInf}, "-INF"},
        {"%.2f", {kNaN}, "NAN"},
        {"%6g", {kInf}, "   INF"},
    };
    for (const FormatCase &c : cases)
        expectFormats(c);
}

TEST(Format, TextsAndCharacters)
{
    // For texts the precision is a maximum: longer ones are cut, shorter ones are not padded.
    const FormatCase cases[] = {
        {"<%s>", {"SPB"}, "<SPB>"},
        {"%s", {QStringLiteral("Příliš žluťoučký")}, "Příliš žluťoučký"},
        {"%.3s", {"abcdef"}, "abc"},
        {"%.10s", {"abc"}, "abc"},
        {"%.0s", {"abc"}, ""},
        {"%s", {QChar(u'ř')}, "ř"},
        {"%s%s", {"a", 'b'}, "ab"},
        {"%s", {""}, ""},
        {"bez argumentů", {}, "bez argumentů"},
    };
    for (const FormatCase &c : cases)
        expectFormats(c);
}

TEST(Format, WidthJustificationAndStar)
{
    // A star takes its number from the arguments ahead of the value, width first, then precision.
    // Width applies to the finished text, separator included: "1 234,0" has seven characters, so
    // width 8 adds one space. It never cuts, as 12345 with width 1 shows.
    const FormatCase cases[] = {
        {"%5d", {42}, "   42"},
        {"%-5d|", {42}, "42   |"},
        {"%1d", {12345}, "12345"},
        {"%5s", {"ab"}, "   ab"},
        {"%-5s|", {"ab"}, "ab   |"},
        {"%8.3f", {3.14159}, "   3,142"},
        {"%-8.1n|", {1234.0}, "1\u00A0234,0 |"},
        {"%*d", {5, 42}, "   42"},
        {"%-*d|", {4, 7}, "7   |"},
        {"%.*f", {1, 2.25}, "2,3"},
        {"%*.*f", {8, 3, 3.14159}, "   3,142"},
        {"%6.2s|", {"abcdef"}, "    ab|"},
    };
    for (const FormatCase &c : cases)
        expectFormats(c);
}

TEST(Format, IndexReusesArgumentsAndLaterSpecifiersContinue)
{
    // Indexes start at zero, and an index also moves the position for what follows: after "%1:s" a
    // plain "%s" takes argument 2, and after "%0:s" it takes argument 1.
    const FormatCase cases[] = {
        {"%0:d %1:d %0:d", {1, 2}, "1 2 1"},
        {"%1:s %s", {"a", "b", "c"}, "b c"},
        {"%s %0:s %s", {"a", "b"}, "a a b"},
        {"%1:s-%0:s", {"x", "y"}, "y-x"},
        {"%0:5d|", {42}, "   42|"},
        {"%0:-5d|", {42}, "42   |"},
        {"%0:.3d", {7}, "007"},
    };
    for (const FormatCase &c : cases)
        expectFormats(c);
}

TEST(Format, PercentSigns)
{
    const FormatCase cases[] = {
        {"%%", {}, "%"},
        {"100%%", {}, "100%"},
        {"%d%%", {50}, "50%"},
        {"%%d", {}, "%d"},
        {"%%%s%%", {"x"}, "%x%"},
    };
    for (const FormatCase &c : cases)
        expectFormats(c);
}

TEST(Format, MismatchedOrMissingArgumentRaisesConvertError)
{
    struct Case {
        const char *fmt;
        QList<FormatArg> args;
    };
    // Nothing is converted between kinds: "%f" refuses the integer 1 and "%d" refuses the text
    // "5". A star needs an integer and uses it up, so "%*d" with one argument has no value left.
    // The last rows have an unknown specifier or end before one.
    const Case cases[] = {
        {"%d", {1.5}},
        {"%u", {1.5}},
        {"%x", {2.0}},
        {"%d", {"5"}},
        {"%d", {QChar(u'5')}},
        {"%f", {1}},
        {"%n", {qint64(1)}},
        {"%e", {quint64(1)}},
        {"%g", {"1,5"}},
        {"%f", {QChar(u'1')}},
        {"%s", {5}},
        {"%s", {1.5}},
        {"%d", {}},
        {"%d %d", {1}},
        {"%2:d", {1, 2}},
        {"%*d", {"5", 1}},
        {"%.*f", {1.0, 2.0}},
        {"%*d", {5}},
        {"%q", {1}},
        {"%5", {1}},
        {"abc%", {}},
        {"%-", {1}},
    };
    for (const Case &c : cases) {
        const QString fmt = QString::fromUtf8(c.fmt);
        try {
            Format(fmt, c.args);
            ADD_FAILURE() << c.fmt << " did not raise";
        } catch (const EConvertError &e) {
            // The message quotes the whole format string, not just the specifier that failed.
            EXPECT_EQ(e.message(), "Formát '" + fmt + "' je neplatný nebo nekompatibilní s argumentem");
        }
    }
}

TEST(Format, InitializerListOverloadMatchesListOverload)
{
    // Fixing the text here keeps the next check from passing when both overloads are wrong in the
    // same way.
    EXPECT_EQ(Format("%s=%n", {"pv", 12.5}), QString::fromUtf8("pv=12,50"));
    EXPECT_EQ(Format("%s=%n", QList<FormatArg>{"pv", 12.5}), Format("%s=%n", {"pv", 12.5}));
}
