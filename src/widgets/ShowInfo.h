#pragma once

#include <QColor>
#include <QLabel>
#include <QPointer>
#include <QRect>

#include <functional>

class QTimer;

// A borderless busy or progress text in the middle of the active window,
// shown while work goes on; the hourglass cursor shows while one exists.
class tShowInfo : public QLabel
{
    Q_OBJECT

public:
    tShowInfo();
    ~tShowInfo() override;

    // Shows Text now (Wait 0) or after Wait milliseconds.
    void ShowInfo(const QString &text, int wait);
    // The display step: the text padded, centred and painted at once.
    void Display(const QString &text);
    void SetWindowColor(const QColor &c);
    void SetFontColor(const QColor &c);

    QString fInfo;          // the last text shown, after the prefix
    QString fPending;       // the text waiting for the delay timer
    QTimer *fTimer;
};

// Colour of info windows (initially a light peach) and the prefix put in
// front of every text.
extern QColor gInfoWindowColor;
extern QString gInfoPrefix;
// The rectangle to centre on, when set; else the active window, else the screen.
void SetInfoRectProvider(std::function<QRect()> provider);

// The global info window, nullptr when none is shown.
tShowInfo *InfoWindow();

// An invalid colour keeps the default. A negative delay shows a separate
// temporary window for about -delay ms and leaves the global one alone.
void ShowInfoWindow(const QString &text, int delay = 0, const QColor &windowColor = QColor(),
                    const QColor &fontColor = QColor());
void UpdateInfoWindow(const QString &text);
void HideInfoWindow();

// The same for a window held in the caller's variable.
void CreateInfoWindow(QPointer<tShowInfo> &window, const QString &text, int delay,
                      const QColor &fontColor = QColor(), const QColor &windowColor = QColor());
void SetInfoWindowText(QPointer<tShowInfo> &window, const QString &text);
void FreeInfoWindow(QPointer<tShowInfo> &window);

// The progress hook of the routine library: an empty text hides the global
// window, any other shows it. InstallInfoWindowHook puts it in place.
void InfoWindowHook(const QString &text);
void InstallInfoWindowHook();
