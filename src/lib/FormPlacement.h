#pragma once

#include <QList>
#include <QRect>
#include <QString>

// What the settings stores need to know of a window to save and restore its
// placement. The widgets layer fills one from a real window (normal geometry,
// state, the screens of the application) and applies the result back, so the
// stores themselves never touch a widget.

enum TWindowState { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };

enum TFormStyle { fsNormal = 0, fsMDIChild = 1, fsMDIForm = 2, fsStayOnTop = 3 };

// How a window chooses its first position and size.
enum TPosition {
    poDesigned,        // position and size as designed
    poDefault,         // both chosen by the window system
    poDefaultPosOnly,  // position by the window system, designed size
    poDefaultSizeOnly, // designed position, size by the window system
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter,
};

struct TFormDesc
{
    QString name;         // the window's object name; numbered copies end in digits
    QRect bounds;         // left, top, width, height of the normal (restored) window
    int windowState = wsNormal;
    int formStyle = fsNormal;
    int position = poDesigned;
    bool sizeable = true; // the user can resize the window
    bool enabled = true;
    bool visible = false;
    int pixelsPerInch = 96;
    bool isMainForm = false;
    bool applicationHasMainForm = false;
    // Available geometry of every screen; empty means the screens of the
    // running application.
    QList<QRect> screens;
};

// Available geometries of the application's screens (none without a GUI
// application).
QList<QRect> CurrentScreenRects();

// The screens of the description, or those of the application.
QList<QRect> ScreensOf(const TFormDesc &form);

// Bounding rectangle of all screens; an 800×600 area at the origin when there
// are none, so that a placement still has somewhere to go.
QRect DesktopRect(const QList<QRect> &screens);

// A window that overlaps no screen at all (for example in the gap that two
// screens of different sizes leave in their bounding rectangle, or on a screen
// that is no longer attached) is moved and if need be shrunk onto the screen
// nearest to it; any other rectangle comes back unchanged.
QRect KeepOnScreens(const QRect &bounds, const QList<QRect> &screens);

// A window cannot be smaller than its minimum size: the bounds grow to it
// and move back onto the bounding rectangle of the screens as far as the
// window fits there, its top left corner last, so that its title bar stays
// within reach on a screen too small for the whole window.
QRect FitWithMinimumSize(const QRect &bounds, const QSize &minimum, const QList<QRect> &screens);
