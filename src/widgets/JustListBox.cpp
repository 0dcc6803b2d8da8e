#include "JustListBox.h"

#include "SlotGuard.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QStyledItemDelegate>
#include <QTimer>

#include <utility>

namespace {

// Draws the lines right-aligned (with a small margin) or centred.
class AlignDelegate : public QStyledItemDelegate
{
public:
    AlignDelegate(TJustListBox *list) : QStyledItemDelegate(list), m_list(list) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const Qt::Alignment a = m_list->Alignment();
        option->displayAlignment = (a & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
        if (a & Qt::AlignRight && m_list->frameShape() != QFrame::NoFrame) {
            const QFontMetrics fm(m_list->font());
            const QFontMetrics sys(QApplication::font());
            option->rect.adjust(0, 0, -(qMin(fm.height(), sys.height()) - 1) / 4, 0);
        }
    }

private:
    TJustListBox *m_list;
};

QString trimmed(const QString &s, tTrimEdit trim)
{
    switch (trim) {
    case teNone:
        return s;
    case teAll:
        return s.trimmed();
    case teLeft: {
        qsizetype i = 0;
        while (i < s.size() && s[i].isSpace())
            ++i;
        return s.mid(i);
    }
    case teRight: {
        qsizetype n = s.size();
        while (n > 0 && s[n - 1].isSpace())
            --n;
        return s.left(n);
    }
    }
    return s;
}

bool leavesForGood(const QFocusEvent *event)
{
    return event->reason() != Qt::PopupFocusReason
        && event->reason() != Qt::ActiveWindowFocusReason;
}

} // namespace

// --- Editor ---------------------------------------------------------------

TEditListBox::TEditListBox(TJustListBox *list)
    : QLineEdit(list->viewport()), m_list(list)
{
    setObjectName(QStringLiteral("EditListBox1"));
    setFrame(false);
    hide();
}

void TEditListBox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        if (Tag >= 0 && Tag < m_list->count())
            setText(m_list->item(Tag)->text());
        m_list->setFocus(Qt::OtherFocusReason);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
    case Qt::Key_Up:
    case Qt::Key_Down:
        m_list->setFocus(Qt::OtherFocusReason);
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void TEditListBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (leavesForGood(event))
        RunGuarded([this] { TJustListBox::fire(m_list->OnBeforeChange, this); });
}

void TEditListBox::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (leavesForGood(event) && isVisible())
        m_list->endEdit();
}

// --- List box -------------------------------------------------------------

TJustListBox::TJustListBox(QWidget *parent)
    : QListWidget(parent)
{
    setItemDelegate(new AlignDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_editor = new TEditListBox(this);
    m_editor->setFont(font());
    // The owner hears of every move of the current line, whatever made it:
    // a press (also the one a drag starts with), a key, a line moved by a
    // drop or a program's own choice. Its panel shows the line's item
    // before anything can act on the new line.
    connect(this, &QListWidget::currentRowChanged, this, [this] {
        m_rowMovedByPress = m_pressing;
        RunGuarded([this] { click(); });
    });
    // A click on the current line tells the owner again (it shows the item
    // anew); a click whose press moved the line has told it already.
    connect(this, &QAbstractItemView::clicked, this, [this] {
        if (!std::exchange(m_rowMovedByPress, false))
            click();
    });
}

void TJustListBox::mousePressEvent(QMouseEvent *event)
{
    m_rowMovedByPress = false;
    m_pressing = true;
    QListWidget::mousePressEvent(event);
    m_pressing = false;
}

void TJustListBox::fire(const TNotifyEvent &event, QObject *sender)
{
    if (event)
        event(sender);
}

void TJustListBox::SetEditable(bool on)
{
    m_editable = on;
    if (on)
        setSelectionMode(QAbstractItemView::SingleSelection);
}

void TJustListBox::SetCanInsert(bool on)
{
    m_canInsert = on;
    if (on)
        SetEditable(true);
}

void TJustListBox::SetCanDelete(bool on)
{
    m_canDelete = on;
    if (on)
        SetEditable(true);
}

int TJustListBox::MaxLength() const
{
    return m_editor->maxLength();
}

void TJustListBox::SetMaxLength(int length)
{
    m_editor->setMaxLength(length > 0 ? length : 32767);
}

void TJustListBox::SetAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    viewport()->update();
}

QVariant TJustListBox::ItemObject(int row) const
{
    const QListWidgetItem *it = item(row);
    return it ? it->data(Qt::UserRole) : QVariant();
}

void TJustListBox::SetItemObject(int row, const QVariant &object)
{
    if (QListWidgetItem *it = item(row))
        it->setData(Qt::UserRole, object);
}

bool TJustListBox::IsEditing() const
{
    return m_editor->isVisible();
}

void TJustListBox::click()
{
    fire(OnClick, this);
    viewport()->update();
}

void TJustListBox::InsertItem()
{
    fire(OnBeforeInsert, this);
    if (count() == 0) {
        addItem(m_newItemName);
        setCurrentRow(0);
    } else {
        // With no line selected the new line goes to the end.
        const int row = currentRow() >= 0 ? currentRow() : count();
        insertItem(row, m_newItemName);
        setCurrentRow(row);
    }
    fire(OnAfterInsert, this);
    if (count() > 0)
        openEditor(QString());
}

void TJustListBox::appendNew()
{
    fire(OnBeforeInsert, this);
    addItem(m_newItemName);
    setCurrentRow(count() - 1);
    fire(OnAfterInsert, this);
    openEditor(QString());
}

void TJustListBox::EditItem()
{
    openEditor(QString());
}

void TJustListBox::DeleteItem()
{
    const int row = currentRow();
    if (row < 0)
        return;
    fire(OnBeforeDelete, this);
    delete takeItem(row);
    fire(OnAfterDelete, this);
    if (count() > 0)
        setCurrentRow(0);
}

void TJustListBox::SortList()
{
    const QVariant selected = ItemObject(currentRow());
    sortItems();
    for (int i = 0; i < count(); ++i) {
        if (ItemObject(i) == selected) {
            setCurrentRow(i);
            break;
        }
    }
    click();
}

void TJustListBox::openEditor(const QString &typed)
{
    const int row = currentRow();
    if (row < 0)
        return;
    QListWidgetItem *it = item(row);
    scrollToItem(it);
    const QRect r = visualItemRect(it);
    m_editor->Tag = row;
    m_editor->setText(it->text());
    m_editor->setFont(font());
    m_editor->setGeometry(r.x(), r.y(), viewport()->width() - 4, r.height());
    m_editor->raise();
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
    m_editor->selectAll();
    // The character that opened the editor starts the new text.
    if (!typed.isEmpty())
        m_editor->insert(typed);
}

void TJustListBox::endEdit()
{
    if (m_ending)
        return;
    m_ending = true;
    const int row = m_editor->Tag;
    const QString text = trimmed(m_editor->text(), m_trimEdit);
    QListWidgetItem *it = item(row);
    const QString before = it ? it->text() : QString();
    const bool ok = RunGuarded([&] {
        if (!it)
            return;
        if (!text.isEmpty() && text != m_newItemName) {
            if (text != it->text()) {
                it->setText(text);
                setCurrentRow(row);
                fire(OnAfterChange, m_editor);
            }
        } else {
            fire(OnBeforeDelete, m_editor);
            delete takeItem(row);
            fire(OnAfterDelete, m_editor);
            if (count() > 0)
                setCurrentRow(count() - 1);
        }
    });
    if (ok) {
        m_editor->hide();
        m_editor->Tag = -1;
    } else {
        // The line keeps its old text until a change is accepted, so that
        // leaving the editor again with the same text retries the change.
        if (QListWidgetItem *again = item(row); again && again == it)
            again->setText(before);
        QTimer::singleShot(0, m_editor, [this] { m_editor->setFocus(Qt::OtherFocusReason); });
    }
    m_ending = false;
}

void TJustListBox::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    switch (key) {
    case Qt::Key_F2:
        if (currentRow() >= 0)
            RunGuarded([this] { EditItem(); });
        return;
    case Qt::Key_Delete:
        if (m_canDelete)
            RunGuarded([this] { DeleteItem(); });
        return;
    case Qt::Key_Insert:
        if (m_canInsert)
            RunGuarded([this] { InsertItem(); });
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (m_editable && count() > 0 && currentRow() == count() - 1) {
            RunGuarded([this] { appendNew(); });
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_editable && count() == 0) {
            RunGuarded([this] { appendNew(); });
            return;
        }
        break;
    default:
        break;
    }

    const QString typed = event->text();
    const bool plainChar = typed.size() == 1 && typed[0].isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plainChar && m_editable && currentRow() >= 0
        && !QStringLiteral("%&'(-.").contains(typed[0])) {
        openEditor(typed);
        return;
    }
    QListWidget::keyPressEvent(event);
}

void TJustListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Only the item signal tells whether the owner handles double clicks:
    // the list widget itself always listens to the view's doubleClicked to
    // emit it, so that one is connected in every list.
    const bool handled = isSignalConnected(QMetaMethod::fromSignal(&QListWidget::itemDoubleClicked));
    if (m_editable && !handled) {
        QListWidget::mousePressEvent(event);
        openEditor(QString());
        return;
    }
    QListWidget::mouseDoubleClickEvent(event);
    viewport()->update();
}

void TJustListBox::focusOutEvent(QFocusEvent *event)
{
    QListWidget::focusOutEvent(event);
    viewport()->update();
}
