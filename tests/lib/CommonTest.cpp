/*
 * Checks the shared helper functions for rounding, captions, text lists, coded table rows, line
 * wrapping and the window update lock, mostly with tables of inputs and expected results. Rounding
 * and comparison depend on the global result format, which the ResultFormat fixture restores, and
 * default wrapping depends on gLineWidth. The update lock keeps a global count and hook, so its
 * tests bring the count back to zero and remove the hook. Loops print the failing input, since one
 * assertion serves many cases.
 */
#include "CalcRun.h"
#include "Common.h"
#include "Cp1250.h"
#include "Errors.h"

#include <gtest/gtest.h>

#include <QObject>

#include <cmath>
#include <limits>

namespace {

// Each test that changes the display format gets the program's default back.
class ResultFormat : public ::testing::Test
{
protected:
    // RoundByFormat() and CompareRounded() read this global format, so a leftover "%.0n" would
    // change results in later tests.
    void TearDown() override { SetResultFormat(QStringLiteral("%n")); }
};

// The no-break space can group thousands in a number; RemoveBlanks() has to drop it like an
// ordinary blank.
const QChar kNbsp(0x00A0);

} // namespace

TEST(Common, GlobalsStartWithTheirDefaults)
{
    // Index 0 holds a placeholder, so the index itself equals the Roman numeral: 4 gives "IV".
    EXPECT_EQ(gNazvySPB[0], "?????");
    EXPECT_EQ(gNazvySPB[1], "I");
    EXPECT_EQ(gNazvySPB[4], "IV");
    EXPECT_EQ(gNazvySPB[10], "X");
    EXPECT_EQ(GlobalCalcSettings().resultFormat, "%n");
    EXPECT_EQ(GlobalCalcSettings().distanceFormat, "%n");
    EXPECT_EQ(gLineWidth, 80);
}

TEST_F(ResultFormat, RoundByFormatRoundsAsDisplayed)
{
    EXPECT_DOUBLE_EQ(RoundByFormat(1234.567), 1234.57);
    EXPECT_DOUBLE_EQ(RoundByFormat(-1234567.891), -1234567.89);
    // 0.125 is exact in binary and so a true tie at two decimals. It goes away from zero to 0.13,
    // where rounding half to even would give 0.12; 2.5 below becomes 3 for the same reason.
    EXPECT_DOUBLE_EQ(RoundByFormat(0.125), 0.13);
    EXPECT_DOUBLE_EQ(RoundByFormat(7.5), 7.5);
    SetResultFormat(QStringLiteral("%.1f"));
    EXPECT_DOUBLE_EQ(RoundByFormat(1234.567), 1234.6);
    SetResultFormat(QStringLiteral("%.0n"));
    EXPECT_DOUBLE_EQ(RoundByFormat(2.5), 3);
}

TEST_F(ResultFormat, RoundByFormatPassesInfinityThrough)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(RoundByFormat(inf), inf);
    EXPECT_EQ(RoundByFormat(-inf), -inf);
    // Infinity must get through the rounding unharmed, or this comparison with a finite value
    // would fail.
    EXPECT_EQ(CompareRounded(inf, 1e300), 1);
}

TEST_F(ResultFormat, RoundByFormatRaisesOnAFormatThatGivesNoNumber)
{
    // The unit after the number makes the formatted text unreadable as a number, and "%d" does not
    // accept a floating-point value. Both must raise rather than return a wrong figure.
    SetResultFormat(QStringLiteral("%n m"));
    EXPECT_THROW(RoundByFormat(1.0), EConvertError);
    SetResultFormat(QStringLiteral("%d"));
    EXPECT_THROW(RoundByFormat(1.0), EConvertError);
}

TEST_F(ResultFormat, CompareRoundedComparesDisplayedValues)
{
    // The result is a code, not a sign: 0 means equal as displayed, 1 that a is greater, 2 that b
    // is greater. With two decimals 7.499 shows as 7.50 and so equals 7.5.
    const struct {
        double a, b;
        int expected;
    } cases[] = {
        {1.004, 1.001, 0},
        {2, 1, 1},
        {1, 2, 2},
        {1.005, 1.0, 0},   // 1,005 is below the tie in binary and shows 1,00
        {1.006, 1.0, 1},
        {-0.001, 0.0, 0},
        {7.499, 7.5, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CompareRounded(c.a, c.b), c.expected) << c.a << " vs " << c.b;

    // The same pair counted as equal above; with three decimals 1.004 and 1.001 show different
    // digits.
    SetResultFormat(QStringLiteral("%.3f"));
    EXPECT_EQ(CompareRounded(1.004, 1.001), 1);
}

TEST(Common, CeilingsAndHalves)
{
    EXPECT_EQ(CeilInt(2.5), 3);
    EXPECT_EQ(CeilInt(-2.5), -2);
    EXPECT_EQ(CeilInt(3.0), 3);
    EXPECT_EQ(CeilInt(0.0001), 1);

    // 1.2 holds two whole halves, so the floor is 1.0 and the ceiling 1.5, while 1.5 is exactly
    // three halves and stays. Below zero FloorHalf() drops the remainder toward zero, so -1.2
    // gives -1.0, which is above the input.
    const struct {
        double x, ceilHalf, floorHalf;
    } cases[] = {
        {1.2, 1.5, 1.0},
        {1.5, 1.5, 1.5},
        {1.7, 2.0, 1.5},
        {2.0, 2.0, 2.0},
        {0.1, 0.5, 0.0},
        {-1.2, -0.5, -1.0},  // toward zero, then one half step up
        {-1.7, -1.0, -1.5},
    };
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(CeilHalf(c.x), c.ceilHalf) << c.x;
        EXPECT_DOUBLE_EQ(FloorHalf(c.x), c.floorHalf) << c.x;
    }
}

TEST(Common, RoundingUpIgnoresTheLastDigitOfAFloatButNotATypedDecimal)
{
    // 4,8 read from a single-precision table and divided by flaps of 1,2 m²
    // is 4,0000002: four flaps, not five. 36 places · 1,3 · 2,5 is
    // 117,00000000000001 in binary: 117 places.
    const double zTabulky = double(4.8f) / 1.2;
    // The tolerance has to lie between two sizes of excess. 4.8f / 1.2 is about 4.00000016 and
    // must count as 4, while 10000.01 / 100 is 100.0001 and must still reach 101. A wider
    // tolerance would swallow real hundredths on large areas.
    const struct
    {
        const char *what;
        double x;
        int ceilInt;
    } cases[] = {
        {"a float's last digit above a whole number", zTabulky, 4},
        {"a product of decimals above a whole number", 36 * 1.3 * 2.5, 117},
        {"a float's last digit carried on by a sum", double(2.2f) / 1.1 + 1, 3},
        {"a typed hundredth above a whole number", 4.01, 5},
        {"a hundredth of a square metre per 200 m²", 200.01 / 200, 2},
        {"a large area a hundredth over its limit", 10000.01 / 100, 101},
        {"half", 2.5, 3},
        {"negative half", -2.5, -2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CeilInt(c.x), c.ceilInt) << c.what;

    // Half steps of escape units: 1,5 units computed as 1,5000001 stay 1,5.
    EXPECT_DOUBLE_EQ(CeilHalf(double(1.5f * 1.1f) / 1.1), 1.5);
    // A real hundredth above 1.5 still moves up a full half step.
    EXPECT_DOUBLE_EQ(CeilHalf(1.51), 2.0);
    // What no rounding sees stays as it is.
    EXPECT_DOUBLE_EQ(snapToWhole(2.4), 2.4);
    // Infinity has no nearest whole number and must come back as it is.
    EXPECT_TRUE(std::isinf(snapToWhole(std::numeric_limits<double>::infinity())));
}

TEST(Common, PercentAndEscapeUnitWidth)
{
    // The first argument is the rate and the second the base: 40 percent of 250 is 100.
    EXPECT_DOUBLE_EQ(Percent(40, 250), 100);
    EXPECT_DOUBLE_EQ(Percent(-10, 3), -0.3);

    // Width is 0.55 per unit, except just around one and a half: 1.46 and 1.5 both give a flat
    // 0.8, where 1.5 · 0.55 would be 0.825. The neighbours 1.45 and 1.51 follow the plain product
    // again.
    const struct {
        double n, width;
    } cases[] = {
        {1.5, 0.8},
        {1, 0.55},
        {2, 1.1},
        {1.46, 0.8},
        {1.45, 1.45 * 0.55},
        {1.51, 1.51 * 0.55},
        {0, 0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(SirkaPruhu(c.n), c.width) << c.n;
}

TEST(Common, ResultKeysAreNamesInAngleBrackets)
{
    EXPECT_EQ(ResultKey("pv"), "<pv>");
    // The second argument leaves no trace in the key.
    EXPECT_EQ(ResultKey2("SPB", "ignored"), "<SPB>");
    EXPECT_EQ(ResultKey(""), "<>");
}

TEST(Common, FormatValueTypeTakesTheLastPlaceholder)
{
    // Kind 1 stands for f and n, 2 for d and x, 3 for s, and 0 for no recognised placeholder,
    // which includes "%e". Letter case does not matter, and "%%" is a literal percent sign, so
    // "%n%%" still gives 1.
    const struct {
        const char *fmt;
        int kind;
    } cases[] = {
        {"%8.3f", 1},
        {"%-10.2N [m]", 1},
        {"%s a %d", 2},
        {"%d a %s", 3},
        {"%0:x", 2},
        {"100%%", 0},
        {"%%", 0},
        {"", 0},
        {"bez čísla", 0},
        {"%n%%", 1},
        {"%s%8.8X", 2},
        {"%e", 0},
        {"%", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatValueType(QString::fromUtf8(c.fmt)), c.kind) << c.fmt;
}

TEST(Common, JoinListEnumeratesLines)
{
    // useA puts " a " before the last item instead of a comma. Empty lines at the end are dropped,
    // but one in the middle stays as an empty item, and empty text gives no pair of quotes.
    const struct {
        const char *text;
        const char *quote;
        bool useA;
        const char *joined;
    } cases[] = {
        {"první\r\ndruhá\r\ntřetí", "", true, "první, druhá a třetí"},
        {"první\r\ndruhá\r\ntřetí", "", false, "první, druhá, třetí"},
        {"A\nB", "\"", true, "\"A\" a \"B\""},
        {"jediná\r\n\r\n\r\n", "'", true, "'jediná'"},
        {"a\r\n\r\nc\r\n", "", false, "a, , c"},
        {"", "\"", true, ""},
        {"\r\n\r\n", "\"", true, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(JoinList(QString::fromUtf8(c.text), QString::fromUtf8(c.quote), c.useA).toStdString(), c.joined)
            << c.text;
}

TEST(Common, CaptionHelpers)
{
    // ParenContent() keeps nested parentheses, returns the trimmed caption when there are none and
    // nothing when one is left open. CaptionToText() drops the "&" and the final colon, while
    // CaptionToHint() keeps the colon. BracketedPart() includes the brackets and answers "[-]"
    // when it finds no pair in the right order.
    const struct {
        const char *in;
        const char *paren;
        const char *text;
        const char *hint;
        const char *bracketed;
    } cases[] = {
        {"Plocha (m2)", "m2", "Plocha (m2)", "Plocha (m2)", "[-]"},
        {"Výška (od (podlahy))", "od (podlahy)", "Výška (od (podlahy))", "Výška (od (podlahy))", "[-]"},
        {"Šířka (bez konce", "", "Šířka (bez konce", "Šířka (bez konce", "[-]"},
        {" &délka únik. cesty [m]: ", "&délka únik. cesty [m]:", "Délka únik. cesty [m]", "délka únik. cesty [m]:", "[m]"},
        {"-&počet osob", "-&počet osob", "počet osob", "-počet osob", "[-]"},
        {"]a[b]", "]a[b]", "]a[b]", "]a[b]", "[-]"},  // the first "]" counts
        {"x [m] [s]", "x [m] [s]", "X [m] [s]", "X [m] [s]", "[m]"},
        {"a]b[", "a]b[", "A]b[", "A]b[", "[-]"},
        {"", "", "", "", "[-]"},
    };
    for (const auto &c : cases) {
        const QString in = QString::fromUtf8(c.in);
        EXPECT_EQ(ParenContent(in).toStdString(), c.paren) << c.in;
        EXPECT_EQ(CaptionToText(in).toStdString(), c.text) << c.in;
        EXPECT_EQ(CaptionToHint(in).toStdString(), c.hint) << c.in;
        EXPECT_EQ(BracketedPart(in).toStdString(), c.bracketed) << c.in;
    }
}

TEST(Common, SmallTextHelpers)
{
    EXPECT_EQ(TrimTrailingTabs("a\tb\t\t"), "a\tb");
    EXPECT_EQ(TrimTrailingTabs("\t\t"), "");
    // The last character is a blank, so the tab before it is not trailing and stays.
    EXPECT_EQ(TrimTrailingTabs("a \t "), "a \t ");
    EXPECT_EQ(UpperFirst(QString::fromUtf8("řeka")), QString::fromUtf8("Řeka"));
    EXPECT_EQ(UpperFirst(""), "");
    // The result is cut to 1025 characters, the first one included.
    EXPECT_EQ(UpperFirst(QString(2000, u'x')), u'X' + QString(1024, u'x'));
    EXPECT_EQ(QuoteText("abc"), "\"abc\"");
    EXPECT_EQ(QuoteText("a,b"), "a,b");
    EXPECT_EQ(RemoveBlanks(QStringLiteral("1") + kNbsp + QStringLiteral("000 m")), "1000 m");
    // A path that merely looks like a short name, with "~1" in it, must come back unchanged.
    EXPECT_EQ(ExpandShortPath("/home/u/.~vdn/projekt~1.vdn"), "/home/u/.~vdn/projekt~1.vdn");
}

TEST(Common, NameValueAndSectionLines)
{
    // The first matching line wins, here the lower-case one. A missing key and an empty value both
    // give empty text, so a caller cannot tell them apart.
    EXPECT_EQ(GetNameValue({"Typ tabulky=1", "name=Požární zatížení", "Name=druhé"}), QString::fromUtf8("Požární zatížení"));
    EXPECT_EQ(GetNameValue({"Nadpis=x"}), "");
    EXPECT_EQ(GetNameValue({"Name="}), "");

    // Blanks around the line are ignored, but the first "]" must also be its last character, which
    // rules out "[a]b]".
    const struct {
        const char *line;
        bool section;
    } cases[] = {
        {"[Definice]", true},
        {"  [Tabulka]\t", true},
        {"[a]b]", false},
        {"[bez konce", false},
        {"x[a]", false},
        {"[]", true},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsSectionLine(QString::fromUtf8(c.line)), c.section) << c.line;
}

TEST(Common, CutSectionLinesRemovesTheSectionFromTheList)
{
    // The call returns the lines between the heading and the next heading and removes them from
    // the list together with the heading itself. The name matches regardless of case. The later
    // calls work on what the earlier ones left.
    QStringList lines = {"[Definice]", "Name=T", "[Tabulka]", "řádek 1", "řádek 2", "[Poznámky]", "p"};
    const QStringList cut = CutSectionLines("[tabulka]", lines);
    EXPECT_EQ(cut, QStringList({"řádek 1", "řádek 2"}));
    EXPECT_EQ(lines, QStringList({"[Definice]", "Name=T", "[Poznámky]", "p"}));

    // With no further heading the section runs to the end of the list.
    const QStringList last = CutSectionLines(QString::fromUtf8("[Poznámky]"), lines);
    EXPECT_EQ(last, QStringList({"p"}));
    EXPECT_EQ(lines, QStringList({"[Definice]", "Name=T"}));

    const QStringList none = CutSectionLines("[Chybí]", lines);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(lines, QStringList({"[Definice]", "Name=T"}));
}

TEST(Common, ListClipboardMarkerEndsWithEightHexDigits)
{
    EXPECT_EQ(ListClipboardMarker(255), "Velodan: SeznamID=000000FF");
    EXPECT_EQ(ListClipboardMarker(0x1A2B3C4D), "Velodan: SeznamID=1A2B3C4D");
    // A negative number is written as its unsigned 32-bit pattern, which keeps the field at eight
    // digits.
    EXPECT_EQ(ListClipboardMarker(-1), "Velodan: SeznamID=FFFFFFFF");
}

TEST(Common, MaskedControlCharsAreWindows1250Characters)
{
    // Codes 1 to 13 become the Windows-1250 bytes 161 to 173, that is, the code plus 160.
    // Unmasking covers one more: byte 174 turns into 14, although 14 is never masked. Bytes 160
    // and 175 mark the limits and stay as they are.
    QString controls;
    for (ushort c = 1; c <= 14; ++c)
        controls += QChar(c);
    const QString masked = MaskControlChars(controls);
    for (int i = 0; i < 13; ++i) {
        char byte = 0;
        ASSERT_TRUE(Cp1250CharToByte(masked[i], byte));
        EXPECT_EQ(static_cast<unsigned char>(byte), 161 + i);
    }
    EXPECT_EQ(masked[13], QChar(14)); // 14 is not masked
    EXPECT_EQ(UnmaskControlChars(Cp1250ByteToChar(174)), QString(QChar(14)));
    EXPECT_EQ(UnmaskControlChars(Cp1250ByteToChar(160)), QString(Cp1250ByteToChar(160)));
    EXPECT_EQ(UnmaskControlChars(Cp1250ByteToChar(175)), QString(Cp1250ByteToChar(175)));
}

TEST(Common, UnmaskUndoesMaskForTextsWithoutTheMaskCharacters)
{
    QString row = QString::fromUtf8("Hořlavé kapaliny");
    row += QChar(1);
    row += QString::fromUtf8("60 až 120");
    row += QChar(2);
    row += QStringLiteral("\t\r\n");
    row += QChar(13);
    // The round trip holds only for texts free of the mask characters: a "§", byte 167, would come
    // back as control code 7. The last text holds codes just outside the masked range.
    const QString texts[] = {
        row,
        QString::fromUtf8("Příliš žluťoučký kůň úpěl ďábelské ódy"),
        QString(),
        QString(QChar(0)) + QChar(15) + QChar(160) + QChar(0x00A0),
    };
    for (const QString &t : texts) {
        EXPECT_EQ(UnmaskControlChars(MaskControlChars(t)), t);
        // Read as an implication: a text that fits Windows-1250 must still fit after masking.
        EXPECT_TRUE(FitsCp1250(MaskControlChars(t)) || !FitsCp1250(t));
    }
    EXPECT_FALSE(MaskControlChars(row).contains(QChar(1)));
}

TEST(Common, RowColumnTextReadsMarkedColumns)
{
    // Columns end with the characters of codes 1, 2, 3.
    QString row = QStringLiteral("KAPALINY");
    row += QChar(1);
    row += QStringLiteral(" 40 ");
    row += QChar(2);
    row += QStringLiteral("x");
    row += QChar(3);
    // Column 0 runs from the start to mark 1, and column n from mark n to mark n + 1. Blanks
    // inside a column are kept, and a column past the last text reads as empty.
    EXPECT_EQ(RowColumnText(0, row), "KAPALINY");
    EXPECT_EQ(RowColumnText(1, row), " 40 ");
    EXPECT_EQ(RowColumnText(2, row), "x");
    EXPECT_EQ(RowColumnText(3, row), "");
    EXPECT_EQ(RowColumnText(5, row), "");

    QString open = QStringLiteral("a");
    open += QChar(1);
    open += QString(300, u'b');
    // Without an end mark the column takes the rest of the row, but at most 255 characters.
    EXPECT_EQ(RowColumnText(1, open), QString(255, u'b'));
    EXPECT_EQ(RowColumnText(0, QStringLiteral("bez značek")), QString::fromUtf8("bez značek"));
}

TEST(Common, WrapAtBlanksBreaksAtTheLastBlankBeforeEachLimit)
{
    // A break replaces a blank, and that blank must itself lie within the width: 8 reaches the one
    // after "bbb", 7 does not. The returned number is where the text after the last break begins,
    // the text's length when everything fits, or 0 when no break was possible. A word longer than
    // the width ends the wrapping, so the blank after it stays.
    const struct {
        const char *text;
        int width;
        const char *wrapped;
        int lastBreak;
    } cases[] = {
        {"aaa bbb ccc", 5, "aaa\rbbb\rccc", 8},
        {"aaa bbb ccc", 11, "aaa bbb ccc", 11},
        {"aaa bbb ccc", 20, "aaa bbb ccc", 11},
        {"aaa bbb ccc", 7, "aaa\rbbb ccc", 4},  // the limit falls inside "bbb"
        {"aaa bbb ccc", 8, "aaa bbb\rccc", 8},
        {"aaaaaaa bb", 5, "aaaaaaa bb", 0},
        {"aa bbbbbbbbb cc", 5, "aa\rbbbbbbbbb cc", 3},
        {"abc", 0, "abc", 0},
    };
    for (const auto &c : cases) {
        QString r;
        EXPECT_EQ(WrapAtBlanks(c.text, c.width, r), c.lastBreak) << c.text << " / " << c.width;
        EXPECT_EQ(r.toStdString(), c.wrapped) << c.text << " / " << c.width;
    }

    const QString solid(200, u'x');
    QString r;
    EXPECT_EQ(WrapAtBlanks(solid, 80, r), 0);
    EXPECT_EQ(r, solid);
}

TEST(Common, WrapAtBlanksDefaultUsesTheGlobalLineWidth)
{
    // Thirty words of six characters make 180, so a width of 80 forces at least two breaks.
    QString words;
    for (int i = 0; i < 30; ++i)
        words += QStringLiteral("slovo ");
    QString r;
    const int lastBreak = WrapAtBlanksDefault(words, r);
    EXPECT_GT(lastBreak, 0);
    for (const QString &line : r.split(u'\r'))
        EXPECT_LE(line.size(), 80);
    // Turning the breaks back into blanks must restore the input, which shows that no character
    // was added or lost.
    EXPECT_EQ(QString(r).replace(u'\r', u' '), words);
}

TEST(Common, EachLineIsWrappedOnItsOwnAndKeepsItsIndent)
{
    // Breaks added by wrapping are a bare "\r", while the source lines are joined with "\r\n",
    // even if they came with "\n" alone. In the first case the blank after "požadavkům" is the
    // 30th character and so just within the limit.
    const struct
    {
        const char *text;
        const char *wrapped;
    } cases[] = {
        // An indented result line after a long one: no empty line before it,
        // its indent kept.
        {"Výpočet nevyhovuje požadavkům ČSN!\r\n  Q=0,150\r\n  S=1 200,00",
         "Výpočet nevyhovuje požadavkům\rČSN!\r\n  Q=0,150\r\n  S=1 200,00"},
        {"krátký\nřádek", "krátký\r\nřádek"},
        {"  odsazený řádek, který je delší než třicet znaků",
         "  odsazený řádek, který je\rdelší než třicet znaků"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(wrapEachLineAtBlanks(QString::fromUtf8(c.text), 30).toStdString(), c.wrapped) << c.text;
}

TEST(Common, LockUpdateNestsAndCallsTheHookOnlyAtTheOuterLevel)
{
    QObject window;
    QList<std::pair<QObject *, bool>> calls;
    bool succeed = true;
    // The hook captures local variables by reference, so it has to be removed before the test
    // ends.
    SetLockUpdateHook([&](QObject *w, bool lock) {
        calls.append({w, lock});
        return succeed;
    });

    EXPECT_TRUE(LockUpdate(&window));
    EXPECT_FALSE(LockUpdate(&window)); // nested: no second lock
    EXPECT_EQ(gUpdateLockCount, 2);
    // False here only says that the window stays locked, because an outer lock is still open.
    EXPECT_FALSE(LockUpdate(nullptr));
    EXPECT_EQ(gUpdateLockCount, 1);
    EXPECT_TRUE(LockUpdate(nullptr));
    EXPECT_EQ(gUpdateLockCount, 0);
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0], std::make_pair(static_cast<QObject *>(&window), true));
    // The unlock was called with null, yet the hook receives the window remembered from the outer
    // lock.
    EXPECT_EQ(calls[1], std::make_pair(static_cast<QObject *>(&window), false));

    // A failing platform call is reported, the count still follows the calls.
    succeed = false;
    EXPECT_FALSE(LockUpdate(&window));
    // Even a failed lock raises the count and therefore needs its matching unlock.
    EXPECT_EQ(gUpdateLockCount, 1);
    EXPECT_FALSE(LockUpdate(nullptr));
    EXPECT_EQ(gUpdateLockCount, 0);

    // An unbalanced unlock leaves the count at zero so that the next lock works.
    calls.clear();
    succeed = true;
    EXPECT_FALSE(LockUpdate(nullptr));
    EXPECT_EQ(gUpdateLockCount, 0);
    EXPECT_TRUE(LockUpdate(&window));
    EXPECT_TRUE(LockUpdate(nullptr));
    // Just the balanced pair reached the hook; the stray unlock before it did not.
    EXPECT_EQ(calls.size(), 2);

    SetLockUpdateHook(nullptr);
}

TEST(Common, LockUpdateWithoutHookLocksNothingButCounts)
{
    SetLockUpdateHook(nullptr);
    QObject window;
    // False means that no window was locked, but the call still has to be paired with an unlock.
    EXPECT_FALSE(LockUpdate(&window));
    EXPECT_EQ(gUpdateLockCount, 1);
    EXPECT_FALSE(LockUpdate(nullptr));
    EXPECT_EQ(gUpdateLockCount, 0);
}
