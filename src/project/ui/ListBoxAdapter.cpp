/*
 * Carries out the list box operations on a QListWidget, keeping each item's object pointer as a
 * number in a data role of its line. Add, Delete, Assign and SetItemIndex block the widget's
 * signals, so changes made by the model do not come back as user selections. Rows out of range
 * read as empty or null.
 */
#include "ListBoxAdapter.h"

#include <QListWidget>
#include <QSignalBlocker>

namespace {
constexpr int kObjRole = Qt::UserRole + 1;
}

TListBoxAdapter::TListBoxAdapter(QListWidget *box, int tag, const QString &newItemName)
    : m_box(box), m_tag(tag), m_newItemName(newItemName)
{
}

int TListBoxAdapter::Count() const { return m_box ? m_box->count() : 0; }

QString TListBoxAdapter::Text(int i) const
{
    return m_box && m_box->item(i) ? m_box->item(i)->text() : QString();
}

void TListBoxAdapter::SetText(int i, const QString &text)
{
    if (m_box && m_box->item(i))
        m_box->item(i)->setText(text);
}

tPol *TListBoxAdapter::Object(int i) const
{
    if (!m_box || !m_box->item(i))
        return nullptr;
    // A line without stored data yields 0 and so a null pointer. The adapter never deletes the
    // objects.
    return reinterpret_cast<tPol *>(m_box->item(i)->data(kObjRole).value<quintptr>());
}

void TListBoxAdapter::SetObject(int i, tPol *obj)
{
    if (m_box && m_box->item(i))
        m_box->item(i)->setData(kObjRole, QVariant::fromValue(reinterpret_cast<quintptr>(obj)));
}

int TListBoxAdapter::Add(const QString &text, tPol *obj)
{
    if (!m_box)
        return -1;
    const QSignalBlocker block(m_box);
    // Giving the widget as parent appends the item at the end, hence the index returned below.
    auto *item = new QListWidgetItem(text, m_box);
    item->setData(kObjRole, QVariant::fromValue(reinterpret_cast<quintptr>(obj)));
    return m_box->count() - 1;
}

void TListBoxAdapter::Delete(int i)
{
    if (!m_box)
        return;
    const QSignalBlocker block(m_box);
    // takeItem hands over ownership, so the item must be deleted here; for a bad index it gives
    // null, which delete accepts.
    delete m_box->takeItem(i);
}

void TListBoxAdapter::Assign(const tLines &lines)
{
    if (!m_box)
        return;
    // Add blocks the signals again, but each blocker restores the state it found, so they stay
    // blocked until the end.
    const QSignalBlocker block(m_box);
    m_box->clear();
    for (const tLine &l : lines)
        Add(l.text, l.obj);
}

tLines TListBoxAdapter::Lines() const
{
    tLines r;
    for (int i = 0; i < Count(); ++i)
        r.append(tLine{Text(i), Object(i)});
    return r;
}

int TListBoxAdapter::ItemIndex() const { return m_box ? m_box->currentRow() : -1; }

void TListBoxAdapter::SetItemIndex(int i)
{
    if (!m_box)
        return;
    const QSignalBlocker block(m_box);
    m_box->setCurrentRow(i);
    // The selection is kept apart from the current row, so it is cleared explicitly.
    if (i < 0)
        m_box->clearSelection();
}

// Ignores case and returns the first match, or -1.
int TListBoxAdapter::IndexOfText(const QString &text) const
{
    for (int i = 0; i < Count(); ++i)
        if (Text(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
