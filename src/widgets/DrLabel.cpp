/*
 * Draws a label with an optional border, background and text shadow, and can make its text blink.
 * The setters store a value and ask for a repaint, and paintEvent draws everything from those
 * values and the palette. Blinking has no state of its own: a timer calls BlinkStep, which looks
 * at the current font colour in the palette and switches to the other one.
 */
#include "DrLabel.h"

#include <QPainter>
#include <QStyle>
#include <QTimer>

TDRLabel::TDRLabel(QWidget *parent)
    : QLabel(parent)
    , FShadowColor(palette().color(QPalette::Light))
    , FFontColor(palette().color(QPalette::WindowText))
    , FTimer(new QTimer(this))
{
    FTimer->setInterval(FInterval);
    connect(FTimer, &QTimer::timeout, this, &TDRLabel::BlinkStep);
    // Leaves room for the shadow, as the size hints do.
    resize(width() + FDeep, height() + FDeep);
}

void TDRLabel::SetBorder(TDRBorder border)
{
    if (border != FBorder) {
        FBorder = border;
        update();
    }
}

void TDRLabel::SetCtl3D(bool on)
{
    if (on != FCtl3D) {
        FCtl3D = on;
        update();
    }
}

void TDRLabel::SetDeep(int deep)
{
    // Depths other than 1 and 2 are ignored and the old one stays. The size hints include the
    // depth, so the layout has to be told as well.
    if (deep != FDeep && (deep == 1 || deep == 2)) {
        FDeep = deep;
        updateGeometry();
        update();
    }
}

void TDRLabel::SetShadowColor(const QColor &c)
{
    if (c != FShadowColor) {
        FShadowColor = c;
        update();
    }
}

void TDRLabel::SetHiColor(const QColor &c)
{
    if (c != FHiColor) {
        FHiColor = c;
        update();
    }
}

void TDRLabel::SetLoColor(const QColor &c)
{
    if (c != FLoColor) {
        FLoColor = c;
        update();
    }
}

void TDRLabel::SetBlink(TDRBlink blink)
{
    if (blink == FBlink)
        return;
    // blBlink alternates the font colour with the background, so the current colour is remembered
    // here before the first step. Leaving that mode puts it back; otherwise the label could stop
    // in the background colour and stay invisible.
    if (blink == blBlink)
        FFontColor = FontColor();
    else
        SetFontColor(FFontColor);
    FBlink = blink;
    if (FBlink == blNone)
        FTimer->stop();
    else
        FTimer->start();
    update();
}

void TDRLabel::SetBlinkInterval(int ms)
{
    if (ms != FInterval) {
        FInterval = ms;
        FTimer->setInterval(ms);
    }
}

QColor TDRLabel::FontColor() const
{
    return palette().color(QPalette::WindowText);
}

void TDRLabel::SetFontColor(const QColor &c)
{
    // The colour lives in the palette, so a changed copy has to be set back. BlinkStep relies on
    // FontColor returning what was set here.
    QPalette p = palette();
    p.setColor(QPalette::WindowText, c);
    setPalette(p);
    update();
}

QColor TDRLabel::BackgroundColor() const
{
    return palette().color(QPalette::Window);
}

void TDRLabel::SetBackgroundColor(const QColor &c)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
    update();
}

void TDRLabel::SetTransparent(bool on)
{
    if (on != FTransparent) {
        FTransparent = on;
        update();
    }
}

void TDRLabel::BlinkStep()
{
    // A colour other than FHiColor switches to FHiColor, so the first step from an ordinary font
    // colour shows the high one.
    if (FBlink == blHiLo)
        SetFontColor(FontColor() == FHiColor ? FLoColor : FHiColor);
    else if (FBlink == blBlink)
        SetFontColor(FontColor() == BackgroundColor() ? FFontColor : BackgroundColor());
}

QSize TDRLabel::sizeHint() const
{
    // The shadow's room is added even while the shadow is switched off, so SetCtl3D needs no new
    // layout.
    return QLabel::sizeHint() + QSize(FDeep, FDeep);
}

QSize TDRLabel::minimumSizeHint() const
{
    return QLabel::minimumSizeHint() + QSize(FDeep, FDeep);
}

void TDRLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect client = rect();
    if (!FTransparent)
        painter.fillRect(client, BackgroundColor());

    // In a label 100 pixels wide the client ends at column 99 and the frame at column 98. The
    // bevel lines and the single border both end there.
    const QRect frame = client.adjusted(0, 0, -1, -1);
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    // Light above and dark below looks raised, and swapped it looks lowered. The second colour is
    // drawn last and so takes the two corners where the colours meet.
    auto bevel = [&](const QColor &topLeft, const QColor &bottomRight) {
        painter.setPen(topLeft);
        painter.drawLine(frame.topLeft(), frame.topRight());
        painter.drawLine(frame.topLeft(), frame.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(frame.bottomLeft(), frame.bottomRight());
        painter.drawLine(frame.topRight(), frame.bottomRight());
    };
    switch (FBorder) {
    case boNone:
        break;
    case boSingle:
        painter.setPen(palette().color(QPalette::Shadow));
        // A stroked rectangle covers one pixel more than its size.
        painter.drawRect(QRect(frame.topLeft(), frame.size() - QSize(1, 1)));
        break;
    case boRaised:
        bevel(light, dark);
        break;
    case boLowered:
        bevel(dark, light);
        break;
    }

    // The label breaks its words at its edge whatever QLabel's own word-wrap
    // setting says.
    int flags = int(alignment()) | Qt::TextExpandTabs | Qt::TextWordWrap;
    // An ampersand is drawn as it stands unless the label names a buddy.
    if (buddy())
        flags |= Qt::TextShowMnemonic;
    QString caption = text();
    // The caption was drawn from a fixed buffer; long texts are cut alike.
    caption.truncate(255);

    const QColor fontColor = FontColor();
    // Text in the background colour is the hidden phase of blBlink. Returning here leaves out the
    // shadow too, which would otherwise stay visible while the text is gone.
    if (fontColor == BackgroundColor())
        return;
    painter.setFont(font());
    if (FCtl3D) {
        painter.setPen(FShadowColor);
        // The rectangle is moved, not resized, so the shadow breaks its lines at the same words as
        // the text. It is drawn first so that the text covers it.
        painter.drawText(client.translated(FDeep, FDeep), flags, caption);
    }
    painter.setPen(isEnabled() ? fontColor : palette().color(QPalette::Disabled, QPalette::WindowText));
    painter.drawText(client, flags, caption);
}
