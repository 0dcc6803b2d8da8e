/*
 * Checks a label widget in two ways: by its state, calling BlinkStep by hand and reading FontColor
 * back, and by its pixels, painting it with render and counting one colour with pixelsOf. Stepping
 * by hand keeps the blink tests independent of the clock. Several drawing tests give background,
 * shadow and text different colours, so a count tells which part was painted.
 */
#include "DrLabel.h"

#include "WidgetTestUtil.h"

#include <QFontMetrics>
#include <QImage>
#include <QTimer>

namespace {

QImage render(QWidget &w)
{
    QImage img(w.size(), QImage::Format_ARGB32);
    // A new QImage has undefined pixels; without the fill, leftover memory could be counted.
    img.fill(Qt::transparent);
    w.render(&img);
    return img;
}

// Only exact matches count. Blended pixels at the edges of letters are missed, so the tests ask
// for more than zero, not for a fixed number.
int pixelsOf(const QImage &img, const QColor &c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == c)
                ++n;
    return n;
}

TEST(DRLabel, DeepTakesOnlyOneAndTwo)
{
    TDRLabel label;
    EXPECT_EQ(label.Deep(), 1);
    label.SetDeep(2);
    EXPECT_EQ(label.Deep(), 2);
    // Values out of range are ignored, not clamped: after 2, both 3 and 0 leave 2.
    label.SetDeep(3);
    EXPECT_EQ(label.Deep(), 2);
    label.SetDeep(0);
    EXPECT_EQ(label.Deep(), 2);
}

TEST(DRLabel, BlinkLetsTheTextVanishEveryOtherTickAndReturnInItsColour)
{
    TDRLabel label;
    label.SetBackgroundColor(Qt::yellow);
    label.SetFontColor(Qt::red);
    label.SetBlink(blBlink);
    EXPECT_TRUE(label.Timer()->isActive());
    EXPECT_EQ(label.Timer()->interval(), 300);
    label.BlinkStep();
    EXPECT_EQ(label.FontColor(), QColor(Qt::yellow));
    label.BlinkStep();
    EXPECT_EQ(label.FontColor(), QColor(Qt::red));
    // The third step hides the text again, so that switching blinking off has a colour to restore.
    label.BlinkStep();
    // Back to no blinking: the remembered colour returns and the timer stops.
    label.SetBlink(blNone);
    EXPECT_EQ(label.FontColor(), QColor(Qt::red));
    EXPECT_FALSE(label.Timer()->isActive());
}

TEST(DRLabel, HiLoAlternatesBetweenItsTwoColours)
{
    TDRLabel label;
    label.SetHiColor(Qt::green);
    label.SetLoColor(Qt::darkGreen);
    label.SetBlinkInterval(120);
    label.SetBlink(blHiLo);
    EXPECT_EQ(label.Timer()->interval(), 120);
    label.BlinkStep();
    EXPECT_EQ(label.FontColor(), QColor(Qt::green));
    label.BlinkStep();
    EXPECT_EQ(label.FontColor(), QColor(Qt::darkGreen));
    label.BlinkStep();
    EXPECT_EQ(label.FontColor(), QColor(Qt::green));
}

TEST(DRLabel, DrawsShadowAndTextUnlessTheFontColourEqualsTheBackground)
{
    TDRLabel label;
    QFont f = label.font();
    f.setPixelSize(30);
    f.setBold(true);
    label.setFont(f);
    label.setText(QStringLiteral("Velodan"));
    label.resize(200, 50);
    label.SetBackgroundColor(Qt::white);
    label.SetShadowColor(Qt::blue);
    label.SetFontColor(Qt::red);
    label.SetDeep(2);
    const QImage drawn = render(label);
    EXPECT_GT(pixelsOf(drawn, Qt::red), 0);
    EXPECT_GT(pixelsOf(drawn, Qt::blue), 0);

    // The shadow must vanish together with the text, so all 200 × 50 pixels are white.
    label.SetFontColor(Qt::white);
    const QImage hidden = render(label);
    EXPECT_EQ(pixelsOf(hidden, Qt::white), hidden.width() * hidden.height());
}

TEST(DRLabel, BreaksItsWordsAtItsEdgeWithoutQLabelsWordWrap)
{
    TDRLabel label;
    QFont f = label.font();
    f.setPixelSize(20);
    label.setFont(f);
    label.setText(QStringLiteral("Požární bezpečnost"));
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ASSERT_FALSE(label.wordWrap());
    label.SetBackgroundColor(Qt::white);
    label.SetFontColor(Qt::red);
    label.SetCtl3D(false);
    const int lineHeight = QFontMetrics(f).height();
    // The width holds "bezpečnost" plus 10 pixels, too little for both words on one line.
    label.resize(QFontMetrics(f).horizontalAdvance(QStringLiteral("bezpečnost")) + 10, 3 * lineHeight);
    const QImage drawn = render(label);
    // Counts the pixels that are not background, blended edges included.
    const auto inked = [](const QImage &img) { return img.width() * img.height() - pixelsOf(img, Qt::white); };
    // The second word goes to the second line, whole: nothing runs into the
    // label's right edge.
    EXPECT_GT(inked(drawn.copy(0, lineHeight, drawn.width(), lineHeight)), 0);
    EXPECT_EQ(inked(drawn.copy(drawn.width() - 4, 0, 4, drawn.height())), 0);
}

TEST(DRLabel, WithoutCtl3DNoShadowIsDrawn)
{
    TDRLabel label;
    label.setText(QStringLiteral("Text"));
    label.resize(100, 30);
    label.SetBackgroundColor(Qt::white);
    label.SetShadowColor(Qt::blue);
    label.SetFontColor(Qt::black);
    label.SetCtl3D(false);
    EXPECT_EQ(pixelsOf(render(label), Qt::blue), 0);
}

TEST(DRLabel, ASingleBorderFramesTheClientAreaLessOnePixel)
{
    TDRLabel label;
    label.resize(40, 20);
    label.SetBackgroundColor(Qt::white);
    QPalette p = label.palette();
    p.setColor(QPalette::Shadow, Qt::black);
    label.setPalette(p);
    label.SetBorder(boSingle);
    const QImage img = render(label);
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::black));
    // On a 40 × 20 label the frame covers 39 × 19 pixels, so its last corner is (38, 18) and (39,
    // 19) keeps the background.
    EXPECT_EQ(img.pixelColor(38, 18), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(39, 19), QColor(Qt::white));
}

} // namespace
