#pragma once

class QPixmap;
class QTreeView;
class QWidget;

// The window helpers of the shared library that need widgets; the GUI-free
// ones live in src/lib (Utils32.h, CommonStartup.h, Functions.h).

// The program ships no bitmaps for it: the pixmap stays as it is.
void LoadResBitmap(QPixmap &bitmap, const char *name);

// The width a tree list offers its columns: the widget less its frame on
// both sides, less the vertical scroll bar while that is shown.
int TreeListInnerWidth(const QTreeView *treeList);

// Enables or disables everything inside control, children before their
// parent, then control itself; windows (forms) always stay enabled.
void EnableControlTree(bool enable, QWidget *control);

// Gives the tool buttons of form the flat look of the setting "Flat" of
// section "Program" — unless the form's Tag is negative; buttons with a
// negative Tag and anything inside an edit control are left alone.
void AssignFlat(QWidget *form);

// Brings form to the front and gives it the focus. Window managers refuse to
// let a background program steal the focus; asking for activation after a
// raise is what Qt offers, and the window manager may only mark the window.
void ForceForegroundWindow(QWidget *form);
