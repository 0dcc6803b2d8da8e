#pragma once

#include <QColor>
#include <QLabel>

class QTimer;

enum TDRBorder { boNone, boSingle, boRaised, boLowered };
enum TDRBlink { blNone, blBlink, blHiLo };

// A label that can draw a frame, a drop shadow under its text and a blinking
// text driven by its own timer.
class TDRLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TDRLabel(QWidget *parent = nullptr);

    TDRBorder Border() const { return FBorder; }
    void SetBorder(TDRBorder border);
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool on);
    // Shadow offset in pixels; only 1 and 2 are taken.
    int Deep() const { return FDeep; }
    void SetDeep(int deep);
    QColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(const QColor &c);
    QColor HiColor() const { return FHiColor; }
    void SetHiColor(const QColor &c);
    QColor LoColor() const { return FLoColor; }
    void SetLoColor(const QColor &c);
    TDRBlink Blink() const { return FBlink; }
    void SetBlink(TDRBlink blink);
    int BlinkInterval() const { return FInterval; }
    void SetBlinkInterval(int ms);

    // The colour the text is drawn in now.
    QColor FontColor() const;
    void SetFontColor(const QColor &c);
    QColor BackgroundColor() const;
    void SetBackgroundColor(const QColor &c);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool on);

    QTimer *Timer() const { return FTimer; }
    // One tick of the blink timer.
    void BlinkStep();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TDRBorder FBorder = boNone;
    bool FCtl3D = true;
    int FDeep = 1;
    QColor FShadowColor;
    QColor FHiColor = Qt::blue;
    QColor FLoColor = QColor(0, 0, 128);
    TDRBlink FBlink = blNone;
    int FInterval = 300;
    QColor FFontColor;
    bool FTransparent = false;
    QTimer *FTimer;
};
