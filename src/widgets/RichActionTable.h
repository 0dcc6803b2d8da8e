#pragma once

#include <QKeySequence>

class QAction;
class QObject;

// Shared by the tables that make the format tools' actions: one look for
// every action, whichever table it comes from.
//
// With the desktop's icon the tool bars stay narrow; without one the short
// caption (IconText) shows on the tool bar and the full caption in menus and
// tool tips.
QAction *MakeRichAction(QObject *parent, const char *name, const char *icon, const char *caption,
                        const char *iconText, QKeySequence::StandardKey key);
