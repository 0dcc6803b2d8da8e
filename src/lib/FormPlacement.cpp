/*
 * Works out which screen areas count for a window and corrects its bounds against them. One
 * correction pulls a window lying off every screen onto the nearest one; the other grows it to a
 * minimum size and shifts it back towards the rectangle around all screens.
 */
#include "FormPlacement.h"

#include <QGuiApplication>
#include <QScreen>

#include <limits>

QList<QRect> CurrentScreenRects()
{
    QList<QRect> rects;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        for (const QScreen *screen : QGuiApplication::screens())
            rects << screen->availableGeometry();
    return rects;
}

QList<QRect> ScreensOf(const TFormDesc &form)
{
    return form.screens.isEmpty() ? CurrentScreenRects() : form.screens;
}

QRect DesktopRect(const QList<QRect> &screens)
{
    QRect desktop;
    for (const QRect &r : screens)
        desktop = desktop.united(r);
    return desktop.isValid() ? desktop : QRect(0, 0, 800, 600);
}

namespace {

// Squared distance between the centre of a rectangle and the nearest point of
// a screen.
qint64 distanceTo(const QRect &bounds, const QRect &screen)
{
    const QPoint c = bounds.center();
    const qint64 dx = c.x() < screen.left() ? screen.left() - c.x() : c.x() > screen.right() ? c.x() - screen.right() : 0;
    const qint64 dy = c.y() < screen.top() ? screen.top() - c.y() : c.y() > screen.bottom() ? c.y() - screen.bottom() : 0;
    return dx * dx + dy * dy;
}

} // namespace

QRect KeepOnScreens(const QRect &bounds, const QList<QRect> &screens)
{
    if (screens.isEmpty())
        return bounds;
    for (const QRect &screen : screens)
        if (screen.intersects(bounds))
            return bounds;
    const QRect *nearest = &screens.first();
    qint64 best = std::numeric_limits<qint64>::max();
    for (const QRect &screen : screens) {
        const qint64 d = distanceTo(bounds, screen);
        // Strictly less, so of two equally near screens the first in the list wins.
        if (d < best) {
            best = d;
            nearest = &screen;
        }
    }
    QRect r = bounds;
    r.setWidth(qMin(r.width(), nearest->width()));
    r.setHeight(qMin(r.height(), nearest->height()));
    // The size is cut before this so that the upper bound cannot fall below the lower one, as
    // qBound requires. On a screen starting at 0 and 1920 wide, a window 800 wide starts at 1120
    // at most.
    r.moveLeft(qBound(nearest->left(), r.left(), nearest->left() + nearest->width() - r.width()));
    r.moveTop(qBound(nearest->top(), r.top(), nearest->top() + nearest->height() - r.height()));
    return r;
}

QRect FitWithMinimumSize(const QRect &bounds, const QSize &minimum, const QList<QRect> &screens)
{
    QRect r = bounds;
    r.setSize(r.size().expandedTo(minimum));
    const QRect d = DesktopRect(screens);
    // Right and bottom come before left and top: on a desktop from 0 to 799 a window 1000 wide
    // first moves to -200, then back to 0.
    if (r.right() > d.right())
        r.moveRight(d.right());
    if (r.bottom() > d.bottom())
        r.moveBottom(d.bottom());
    if (r.left() < d.left())
        r.moveLeft(d.left());
    if (r.top() < d.top())
        r.moveTop(d.top());
    return r;
}
