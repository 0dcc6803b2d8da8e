#pragma once

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>

#include <functional>

class TJustListBox;

enum tTrimEdit { teNone, teAll, teLeft, teRight };

// The in-place editor of a TJustListBox line; Tag is the edited line.
class TEditListBox : public QLineEdit
{
    Q_OBJECT

public:
    explicit TEditListBox(TJustListBox *list);
    int Tag = -1;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    TJustListBox *m_list;
};

// A list box whose lines the user edits in place: F2, a typed character or a
// double click opens an editor over the line, Insert adds a line before the
// selection, Delete removes it, and moving past the last line appends one.
// The item lists of the model follow it through the before/after events; a
// line's object (Qt::UserRole) identifies its item.
class TJustListBox : public QListWidget
{
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject *sender)>;

    explicit TJustListBox(QWidget *parent = nullptr);

    QString NewItemName() const { return m_newItemName; }
    void SetNewItemName(const QString &name) { m_newItemName = name; }
    tTrimEdit TrimEdit() const { return m_trimEdit; }
    void SetTrimEdit(tTrimEdit trim) { m_trimEdit = trim; }
    bool Editable() const { return m_editable; }
    void SetEditable(bool on);
    bool CanInsert() const { return m_canInsert; }
    void SetCanInsert(bool on);
    bool CanDelete() const { return m_canDelete; }
    void SetCanDelete(bool on);
    int MaxLength() const;
    void SetMaxLength(int length);
    Qt::Alignment Alignment() const { return m_alignment; }
    void SetAlignment(Qt::Alignment alignment);
    QObject *MySeznam() const { return m_mySeznam; }
    void SetMySeznam(QObject *list) { m_mySeznam = list; }

    // The object of a line (Delphi's Objects[]): kept in Qt::UserRole.
    QVariant ItemObject(int row) const;
    void SetItemObject(int row, const QVariant &object);

    void InsertItem();
    void EditItem();
    void DeleteItem();
    void SortList();

    TEditListBox *Editor() const { return m_editor; }
    bool IsEditing() const;

    TNotifyEvent OnBeforeChange, OnAfterChange;
    TNotifyEvent OnBeforeDelete, OnAfterDelete;
    TNotifyEvent OnBeforeInsert, OnAfterInsert;
    // The current line moved (by the mouse, a key, a drop or the program),
    // or the current line was clicked again.
    TNotifyEvent OnClick;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    friend class TEditListBox;
    void openEditor(const QString &typed);
    void endEdit();
    void appendNew();
    void click();
    static void fire(const TNotifyEvent &event, QObject *sender);

    QString m_newItemName = QStringLiteral("New item");
    tTrimEdit m_trimEdit = teAll;
    bool m_editable = false;
    bool m_canInsert = false;
    bool m_canDelete = false;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    QPointer<QObject> m_mySeznam;
    TEditListBox *m_editor = nullptr;
    bool m_ending = false;
    // A mouse press is being handled; the current line moved in it.
    bool m_pressing = false;
    bool m_rowMovedByPress = false;
};
