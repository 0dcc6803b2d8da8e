/*
 * Shows a small frameless message window while the program is busy, with the wait cursor set for
 * as long as the window exists. Text goes through ShowInfo, at once or after a timer, to Display,
 * which pads, sizes, centres and paints it. Callers either hold a window of their own through a
 * QPointer or share the global one, which ShowInfoWindow creates, updates or replaces and
 * HideInfoWindow deletes. InfoWindowHook drives the shared one by text alone.
 */
#include "ShowInfo.h"

#include "ProgressInfo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QThread>
#include <QTimer>

QColor gInfoWindowColor(255, 245, 238);
QString gInfoPrefix;

namespace {

// A QPointer turns null when its window is destroyed, so a deleted window is never reused.
QPointer<tShowInfo> &globalWindow()
{
    static QPointer<tShowInfo> window;
    return window;
}

std::function<QRect()> &rectProvider()
{
    static std::function<QRect()> provider;
    return provider;
}

// The first source available wins: the installed provider, the active window, the primary screen,
// then a fixed rectangle.
QRect centreArea()
{
    if (rectProvider())
        return rectProvider()();
    if (QWidget *w = QApplication::activeWindow())
        return w->frameGeometry();
    if (QScreen *s = QGuiApplication::primaryScreen())
        return s->geometry();
    return QRect(0, 0, 1024, 768);
}

} // namespace

tShowInfo::tShowInfo()
    : QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // Override cursors stack, so this must be matched by exactly one restore, the one in the
    // destructor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("InfoWindow"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setAutoFillBackground(true);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    fTimer = new QTimer(this);
    fTimer->setSingleShot(true);
    connect(fTimer, &QTimer::timeout, this, [this] { Display(fPending); });
    SetWindowColor(gInfoWindowColor);
}

tShowInfo::~tShowInfo()
{
    fTimer->stop();
    QApplication::restoreOverrideCursor();
}

void tShowInfo::SetWindowColor(const QColor &c)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, c);
    setPalette(pal);
}

void tShowInfo::SetFontColor(const QColor &c)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, c);
    setPalette(pal);
}

// With a wait, the text appears only once the timer fires, which needs events to be processed. A
// window freed before that is never seen, though its wait cursor is.
void tShowInfo::ShowInfo(const QString &text, int wait)
{
    if (wait > 0) {
        fPending = text;
        fTimer->start(wait);
    } else {
        Display(text);
    }
}

void tShowInfo::Display(const QString &text)
{
    // Kept with the prefix but without padding, so that SetInfoWindowText can show it again.
    fInfo = gInfoPrefix + text;
    // No-break blanks: a label drops ordinary ones at a line's end from its
    // size, which would leave the text against the right border.
    const QString pad(5, QChar(0x00A0));
    QString shown;
    if (fInfo.contains(u'\r') || fInfo.contains(u'\n')) {
        QString t = fInfo;
        // Pairs go first, or "\r\n" would count as two breaks and leave a blank line between.
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
        t.replace(u'\n', u'\r');
        for (const QString &line : t.split(u'\r'))
            shown += u'\n' + pad + line + pad;
        shown += u'\n';
    } else {
        shown = u'\n' + pad + fInfo + pad + u'\n';
    }
    setText(shown);
    const QRect area = centreArea();
    adjustSize();
    // Cut to the area's width before centring: a window 300 wide in an area 800 wide starting at
    // 100 goes to 100 + 250 = 350.
    if (width() > area.width())
        resize(area.width(), height());
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    show();
    raise();
    // Painted now, while the caller keeps working.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void SetInfoRectProvider(std::function<QRect()> provider)
{
    rectProvider() = std::move(provider);
}

tShowInfo *InfoWindow()
{
    return globalWindow();
}

// The window has no parent, so it lives until FreeInfoWindow. An invalid colour keeps the one the
// constructor set.
void CreateInfoWindow(QPointer<tShowInfo> &window, const QString &text, int delay,
                      const QColor &fontColor, const QColor &windowColor)
{
    window = new tShowInfo;
    if (windowColor.isValid())
        window->SetWindowColor(windowColor);
    if (fontColor.isValid())
        window->SetFontColor(fontColor);
    window->ShowInfo(text, delay);
}

void SetInfoWindowText(QPointer<tShowInfo> &window, const QString &text)
{
    if (!window)
        return;
    if (text.isEmpty()) {
        // An empty text repeats the current one; the prefix is cut off first because Display adds
        // it again.
        window->Display(window->fInfo.mid(gInfoPrefix.size()));
    } else if (window->fTimer->isActive()) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The running timer is not restarted, so frequent updates do not put the window off.
        window->fPending = text;
    } else {
        window->Display(text);
    }
}

void FreeInfoWindow(QPointer<tShowInfo> &window)
{
    delete window.data();
    window = nullptr;
}

void ShowInfoWindow(const QString &text, int delay, const QColor &windowColor,
                    const QColor &fontColor)
{
    if (delay < 0) {
        // The tShowInfo constructor reads this global, so it is swapped around the temporary
        // window's life and then put back.
        const QColor saved = gInfoWindowColor;
        gInfoWindowColor = QApplication::palette().color(QPalette::ToolTipBase);
        QPointer<tShowInfo> temporary;
        CreateInfoWindow(temporary, text, 0);
        // Blocks the caller: a delay of -500 makes 50 rounds, each handling events and sleeping a
        // millisecond. User input stays excluded.
        for (int i = 0; i < -delay / 10; ++i) {
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            QThread::msleep(1);
        }
        FreeInfoWindow(temporary);
        gInfoWindowColor = saved;
        return;
    }
    QPointer<tShowInfo> &global = globalWindow();
    // Delay and colours are applied only at creation, so asking for either replaces the window;
    // otherwise the existing one just takes the text.
    if (global && (delay != 0 || windowColor.isValid() || fontColor.isValid()))
        FreeInfoWindow(global);
    if (global)
        SetInfoWindowText(global, text);
    else
        CreateInfoWindow(global, text, delay, fontColor, windowColor);
}

void UpdateInfoWindow(const QString &text)
{
    ShowInfoWindow(text);
}

void HideInfoWindow()
{
    FreeInfoWindow(globalWindow());
}

// An empty text means the work is over and removes the window.
void InfoWindowHook(const QString &text)
{
    if (text.isEmpty())
        HideInfoWindow();
    else
        ShowInfoWindow(text);
}

void InstallInfoWindowHook()
{
    ProgressHook = InfoWindowHook;
}
