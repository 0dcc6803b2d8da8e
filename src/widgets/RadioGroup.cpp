/*
 * Keeps one radio button per item in an exclusive button group, with the item's index as the
 * button's id, so the checked id is the chosen index. Changes of items or columns both go through
 * rozmisti.
 */
#include "RadioGroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QGridLayout>

TRadioGroup::TRadioGroup(QWidget *parent)
    : QGroupBox(parent), m_group(new QButtonGroup(this))
{
    new QGridLayout(this);
    connect(m_group, &QButtonGroup::idClicked, this, [this] { emit itemClicked(); });
}

void TRadioGroup::SetItems(const QStringList &items)
{
    const int index = ItemIndex();
    for (QAbstractButton *b : m_group->buttons()) {
        m_group->removeButton(b);
        delete b;
    }
    m_items = items;
    for (int i = 0; i < items.size(); ++i)
        m_group->addButton(new QRadioButton(items[i], this), i);
    rozmisti();
    // The choice is kept by position, not by text: index 4 is dropped when only three items
    // remain.
    SetItemIndex(index < items.size() ? index : -1);
}

void TRadioGroup::SetColumns(int columns)
{
    m_columns = qMax(1, columns);
    rozmisti();
}

void TRadioGroup::rozmisti()
{
    auto *grid = static_cast<QGridLayout *>(layout());
    const QList<QAbstractButton *> buttons = m_group->buttons();
    // Rounded up: 5 buttons in 2 columns make 3 rows, so button 3 opens the second column. With no
    // buttons rows is 0, but the loop dividing by it does not run.
    const int rows = (int(buttons.size()) + m_columns - 1) / m_columns;
    for (QAbstractButton *b : buttons)
        grid->removeWidget(b);
    for (int i = 0; i < buttons.size(); ++i) {
        QAbstractButton *b = m_group->button(i);
        grid->addWidget(b, i % rows, i / rows);
    }
}

int TRadioGroup::ItemIndex() const
{
    return m_group->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    if (QAbstractButton *b = m_group->button(index)) {
        b->setChecked(true);
        return;
    }
    // An exclusive group keeps its checked button; no choice needs a pause.
    m_group->setExclusive(false);
    for (QAbstractButton *b : m_group->buttons())
        b->setChecked(false);
    m_group->setExclusive(true);
}
