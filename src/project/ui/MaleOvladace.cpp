/*
 * Implements a combo box that explains the highlighted entry in a tooltip while its list is open,
 * and a tab widget without visible tabs.
 */
#include "MaleOvladace.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QTabBar>
#include <QToolTip>

TMyComboBox::TMyComboBox(QWidget *parent) : QComboBox(parent)
{
    connect(this, &QComboBox::highlighted, this, [this](int i) { zvyrazneno(i); });
}

void TMyComboBox::showPopup()
{
    // Set before the list opens, so that a highlight during opening already shows its hint.
    m_inDrop = true;
    QComboBox::showPopup();
}

void TMyComboBox::hidePopup()
{
    QComboBox::hidePopup();
    m_inDrop = false;
    QToolTip::hideText();
    if (fOnCloseUp)
        fOnCloseUp();
}

void TMyComboBox::zvyrazneno(int index)
{
    if (!OnSelChage)
        return;
    // The list sets the control's hint for the entry.
    OnSelChage(this, index);
    if (!m_inDrop)
        return;
    QAbstractItemView *v = view();
    const QRect r = v->visualRect(model()->index(index, modelColumn()));
    const int vyska = r.height();
    // With a row bottom at 39 and height 20 the hint lies at 79, two rows lower; x then follows
    // the cursor.
    TopHint = v->viewport()->mapToGlobal(QPoint(r.right() + 2, r.bottom() + 2 * vyska));
    TopHint.setX(QCursor::pos().x());
    if (!toolTip().isEmpty())
        QToolTip::showText(TopHint, toolTip(), v);
}

TPageControlEx::TPageControlEx(QWidget *parent) : QTabWidget(parent)
{
    tabBar()->hide();
    setDocumentMode(true);
}
