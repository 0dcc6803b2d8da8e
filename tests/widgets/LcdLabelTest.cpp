/*
 * Checks how TLCDLabel turns its dot, spacing and character settings into a widget size, and a
 * resize back into character and line counts. It also covers refused values, the dot patterns of
 * each matrix kind and what a grabbed picture of the label shows. Most tests start from the
 * default settings, so the expected numbers depend on those defaults.
 */
#include "LcdLabel.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(LcdLabel, CalculatorDisplayGeometry)
{
    // A cell is 5*2+4*1 = 14 wide and 7*2+6*1 = 20 high. The width is 18*14 + 17*2 + 2*8 + 2 =
    // 304, the height 20 + 2*8 + 2 = 38.
    TLCDLabel l;
    l.SetDotMatrix(TLCDLabel::Hitachi);
    l.SetPixelSize(TLCDLabel::pix2x2);
    l.SetPixelSpacing(1);
    l.SetCharSpacing(2);
    l.SetLineSpacing(2);
    l.SetBorderSpace(8);
    l.SetTextLines(1);
    l.SetNoOfChars(18);
    EXPECT_EQ(l.size(), QSize(304, 38));
}

TEST(LcdLabel, DefaultsAndSizeFromCounts)
{
    TLCDLabel l;
    EXPECT_EQ(l.NoOfChars(), 8);
    EXPECT_EQ(l.TextLines(), 1);
    EXPECT_EQ(l.BorderStyle(), TLCDLabel::Lowered);
    EXPECT_EQ(l.PixelOff(), QColor(170, 170, 170));
    // 8 cells of 14 pixels, 7 gaps of 2, borders of 5 and the frame
    EXPECT_EQ(l.size(), QSize(2 * 7 + 10 + 8 * 14 + 2, 10 + 20 + 2));
    // The counts stay at 8 characters and one line, so larger dots make the widget grow.
    l.SetDotMatrix(TLCDLabel::mat9x12);
    l.SetPixelSize(TLCDLabel::pix3x3);
    // cell 9*3+8 = 35 wide, 12*3+11 = 47 high
    EXPECT_EQ(l.size(), QSize(2 * 7 + 10 + 8 * 35 + 2, 10 + 47 + 2));
}

TEST(LcdLabel, ResizeSnapsToWholeCells)
{
    TLCDLabel l;
    l.SetNoOfChars(10);
    // Qt holds back the resize event of a hidden widget until it is shown, so the label must be
    // visible for resize() to take effect at once.
    l.show();
    const QSize exact = l.size();
    l.resize(exact.width() + 10, exact.height()); // less than one cell (16)
    EXPECT_EQ(l.NoOfChars(), 10);
    EXPECT_EQ(l.size(), exact);
    l.resize(exact.width() + 16, exact.height() + 22); // one cell and one line more
    EXPECT_EQ(l.NoOfChars(), 11);
    EXPECT_EQ(l.TextLines(), 2);
}

TEST(LcdLabel, NegativeOrZeroValuesAreRefusedWithAMessage)
{
    QStringList messages;
    // The reporter is shared by all labels and the test's own one refers to a local list, so the
    // old one is put back before the checks.
    auto saved = TLCDLabel::ErrorReporter();
    TLCDLabel::ErrorReporter() = [&](const QString &m) { messages << m; };
    TLCDLabel l;
    l.SetCharSpacing(-1);
    l.SetPixelSpacing(-1);
    l.SetLineSpacing(-3);
    l.SetBorderSpace(-1);
    l.SetTextLines(0);
    l.SetNoOfChars(0);
    TLCDLabel::ErrorReporter() = saved;
    EXPECT_EQ(l.CharSpacing(), 2);
    EXPECT_EQ(l.PixelSpacing(), 1);
    EXPECT_EQ(l.LineSpacing(), 2);
    EXPECT_EQ(l.BorderSpace(), 5);
    EXPECT_EQ(l.TextLines(), 1);
    EXPECT_EQ(l.NoOfChars(), 8);
    // One message for each refused call, in call order.
    EXPECT_EQ(messages, (QStringList{QStringLiteral("Character spacing can't be less than zero!"),
                                     QStringLiteral("Pixel spacing can't be less than zero!"),
                                     QStringLiteral("Line spacing can't be less than zero!"),
                                     QStringLiteral("Border spacing can't be less than zero!"),
                                     QStringLiteral("Display needs at least on line!"),
                                     QStringLiteral("Display needs at least one character!")}));
}

TEST(LcdLabel, PatternsOfTheMatrixKinds)
{
    // Seven rows of five dots, top row first, 1 for a lit dot.
    const QList<int> zero = {0, 1, 1, 1, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 0, 1, 0, 1, 1, 1, 0, 0, 1, 1, 0, 0, 0, 1, 0, 1, 1, 1, 0};
    EXPECT_EQ(TLCDLabel::Pattern(TLCDLabel::mat5x7, '0'), zero);
    EXPECT_EQ(TLCDLabel::Pattern(TLCDLabel::Hitachi, '0'), zero);
    EXPECT_EQ(TLCDLabel::Pattern(TLCDLabel::Hitachi2, '0').mid(0, 35), zero);
    // Hitachi2 adds three blank rows of five below the same digit, 50 dots in all.
    EXPECT_EQ(TLCDLabel::Pattern(TLCDLabel::Hitachi2, '0').mid(35), QList<int>(15, 0));
    EXPECT_EQ(TLCDLabel::Pattern(TLCDLabel::mat9x12, '0').size(), 108);
    // An empty pattern means that the matrix kind has no character for the code; 200 exists in
    // Hitachi but not in mat5x7.
    EXPECT_TRUE(TLCDLabel::Pattern(TLCDLabel::mat5x7, 31).isEmpty());
    EXPECT_TRUE(TLCDLabel::Pattern(TLCDLabel::mat5x7, 200).isEmpty());
    EXPECT_FALSE(TLCDLabel::Pattern(TLCDLabel::Hitachi, 200).isEmpty());
    EXPECT_TRUE(TLCDLabel::Pattern(TLCDLabel::Hitachi, 224).isEmpty());
    EXPECT_EQ(TLCDLabel::Pattern(TLCDLabel::Hitachi, 232), TLCDLabel::Pattern(TLCDLabel::Hitachi, 222));
}

// Lit dots in the cell at Index of a painted display.
int litDots(const QImage &img, const TLCDLabel &l, int index)
{
    // Valid for the default 2x2 dots with spacing 1 only: cells are 14 wide and dots repeat every
    // 3 pixels. Cell 17 starts at 5 + 1 + 17*16 = 278.
    const int x0 = l.BorderSpace() + 1 + index * (14 + l.CharSpacing());
    const int y0 = l.BorderSpace() + 1;
    int lit = 0;
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c)
            if (img.pixelColor(x0 + c * 3, y0 + r * 3) == l.PixelOn())
                ++lit;
    return lit;
}

TEST(LcdLabel, LongCaptionShowsItsFirstCells)
{
    TLCDLabel l;
    l.SetNoOfChars(18);
    l.SetCaption(QStringLiteral("88888888888888888811")); // 20 characters
    const QImage img = l.grab().toImage();
    EXPECT_EQ(litDots(img, l, 0), 17); // an "8" has 17 lit dots
    // Cell 17 is the last one. It still shows an "8", so the two surplus "1" characters at the end
    // are cut off.
    EXPECT_EQ(litDots(img, l, 17), 17);
    l.SetCaption(QStringLiteral("1"));
    const QImage one = l.grab().toImage();
    EXPECT_EQ(litDots(one, l, 0), 10);
    // The shorter caption leaves no dots of the earlier "8" behind.
    EXPECT_EQ(litDots(one, l, 1), 0);
}

} // namespace
