/*
 * Helpers that act on a widget and, for enabling and the flat look, on the tree below it.
 * EnableControlTree and applyFlat both recurse through children(), which also holds non-widgets,
 * so a failed cast is passed over. AssignFlat looks the setting up once and hands the result down
 * the tree.
 */
#include "Utils32Widgets.h"

#include "CommonStartup.h"
#include "ControlBinding.h"
#include "ShowDialog.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

void LoadResBitmap(QPixmap &, const char *)
{
}

int TreeListInnerWidth(const QTreeView *treeList)
{
    // For a tree 200 wide with a frame of 1 and a visible bar of 16, the result is 200 - 2 - 16 =
    // 182.
    int width = treeList->width() - 2 * treeList->frameWidth();
    const QScrollBar *bar = treeList->verticalScrollBar();
    if (bar && bar->isVisible())
        width -= bar->width();
    return width;
}

void EnableControlTree(bool enable, QWidget *control)
{
    const QObjectList children = control->children();
    for (QObject *o : children) {
        auto *child = qobject_cast<QWidget *>(o);
        if (child && !child->isWindow())
            EnableControlTree(enable, child);
    }
    // Disabling the parent alone would leave the children's own flags untouched, so each is set by
    // the recursion first.
    control->setEnabled(control->isWindow() ? true : enable);
}

namespace {

bool isEditControl(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
           || qobject_cast<const QComboBox *>(w) || qobject_cast<const QTextEdit *>(w)
           || qobject_cast<const QPlainTextEdit *>(w);
}

void applyFlat(QWidget *parent, bool flat)
{
    const QObjectList children = parent->children();
    for (QObject *o : children) {
        auto *child = qobject_cast<QWidget *>(o);
        // Skipping before the recursion also spares the inner buttons of an edit control.
        if (!child || isEditControl(child))
            continue;
        if (auto *button = qobject_cast<QToolButton *>(child); button && ControlTag(button) >= 0)
            button->setAutoRaise(flat);
        applyFlat(child, flat);
    }
}

} // namespace

void AssignFlat(QWidget *form)
{
    const std::optional<bool> flat = FlatLookFor(ControlTag(form));
    if (flat)
        applyFlat(form, *flat);
}

void ForceForegroundWindow(QWidget *form)
{
    // show() would leave a minimised window minimised.
    if (form->isMinimized())
        form->showNormal();
    else
        form->show();
    form->raise();
    form->activateWindow();
}
