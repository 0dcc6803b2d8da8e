/*
 * Keeps a list whose rows are check boxes, built from plain list items that are given a check
 * state. Rows are addressed by number; a row without an item reads as unchecked, and setting it
 * does nothing.
 */
#include "CheckListBox.h"

TCheckListBox::TCheckListBox(QWidget *parent)
    : QListWidget(parent)
{
}

void TCheckListBox::AddItem(const QString &caption, bool checked)
{
    auto *it = new QListWidgetItem(caption, this);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TCheckListBox::AddItems(const QStringList &captions)
{
    for (const QString &c : captions)
        AddItem(c);
}

bool TCheckListBox::Checked(int row) const
{
    const QListWidgetItem *it = item(row);
    return it && it->checkState() == Qt::Checked;
}

void TCheckListBox::SetChecked(int row, bool checked)
{
    if (QListWidgetItem *it = item(row))
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}
