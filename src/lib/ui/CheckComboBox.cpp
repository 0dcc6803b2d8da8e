/*
 * Keeps the check states in a model of its own and derives both the mask and the painted text from
 * them. Clicks and keys in the open list are caught by the event filter and go through toggle to
 * SetChecked, which repaints the closed face and signals the change. SetMask sets the whole model
 * at once, and paintEvent asks CheckedText for what to draw.
 */
#include "CheckComboBox.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStylePainter>

namespace {
constexpr int kMaxChoices = 64;
}

TCheckComboBox::TCheckComboBox(QWidget *parent)
    : QComboBox(parent), m_model(new QStandardItemModel(this))
{
    setModel(m_model);
    // Clicks and keys in the open list check items instead of closing it.
    view()->viewport()->installEventFilter(this);
    // Mouse releases arrive at the viewport but key presses at the view, so both are watched.
    view()->installEventFilter(this);
}

void TCheckComboBox::SetChoices(const QStringList &choices)
{
    // Refilling unchecks everything and emits no maskChanged.
    m_model->clear();
    for (int i = 0; i < choices.size() && i < kMaxChoices; ++i) {
        auto *item = new QStandardItem(choices[i]);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        m_model->appendRow(item);
    }
    update();
}

quint64 TCheckComboBox::Mask() const
{
    // Choices 0 and 2 checked give 1 + 4 = 5. The one is 64 bits wide because shifting an int
    // would fail for high choices.
    quint64 mask = 0;
    for (int i = 0; i < m_model->rowCount(); ++i)
        if (IsChecked(i))
            mask |= quint64(1) << i;
    return mask;
}

void TCheckComboBox::SetMask(quint64 mask)
{
    // Bits beyond the last choice are dropped: with three choices, SetMask(9) leaves Mask() at 1.
    for (int i = 0; i < m_model->rowCount(); ++i)
        m_model->item(i)->setCheckState(mask & (quint64(1) << i) ? Qt::Checked : Qt::Unchecked);
    update();
    emit maskChanged();
}

bool TCheckComboBox::IsChecked(int index) const
{
    const QStandardItem *item = m_model->item(index);
    return item && item->checkState() == Qt::Checked;
}

void TCheckComboBox::SetChecked(int index, bool on)
{
    QStandardItem *item = m_model->item(index);
    // An unknown index or an unchanged state emits nothing, unlike SetMask, which signals each
    // time.
    if (!item || IsChecked(index) == on)
        return;
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    update();
    emit maskChanged();
}

QString TCheckComboBox::CheckedText() const
{
    QStringList chosen;
    for (int i = 0; i < m_model->rowCount(); ++i)
        if (IsChecked(i))
            chosen << m_model->item(i)->text();
    return chosen.isEmpty() ? EmptySelectionText : chosen.join(Delimiter);
}

void TCheckComboBox::toggle(int index)
{
    SetChecked(index, !IsChecked(index));
}

void TCheckComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style would otherwise draw the current item's text.
    option.currentText = CheckedText();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

bool TCheckComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const QModelIndex index = view()->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        if (index.isValid())
            toggle(index.row());
        return true;
    }
    if (watched == view() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (view()->currentIndex().isValid())
                toggle(view()->currentIndex().row());
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}
