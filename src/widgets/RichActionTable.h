#pragma once

#include <QKeySequence>

class QAction;
class QIcon;
class QObject;
class QString;

// Shared by the tables that make the format tools' actions: one look for
// every action, whichever table it comes from.
//
// With the desktop's icon the tool bars stay narrow; without one the short
// caption (IconText) shows on the tool bar and the full caption in menus and
// tool tips.
QAction *MakeRichAction(QObject *parent, const char *name, const char *icon, const char *caption,
                        const char *iconText, QKeySequence::StandardKey key);

// The desktop's icon Name, or its symbolic form where the theme has only
// that; drawn by FadedWhenOff.
QIcon ToolIcon(const QString &name);
// Icon as it is while its tool is on; while the tool is off, grey and faded.
// The style's own grey leaves a dark monochrome icon (bold, the alignments)
// as dark as before, so that a tool bar with no editor to serve looked
// ready for use.
QIcon FadedWhenOff(const QIcon &icon);
