#pragma once

#include <QPointer>
#include <QWidget>

class QTreeWidget;
class TRichEditor;

// A small tool window ("Inspektor stylů") that shows the text style and the
// paragraph style at the caret of one editor and follows the caret; empty
// without an editor.
class TStyleInspector : public QWidget
{
    Q_OBJECT
public:
    explicit TStyleInspector(QWidget *parent = nullptr);

    void SetEditor(TRichEditor *editor);
    TRichEditor *Editor() const { return m_editor; }
    void Refresh();

    // The value shown for a caption, or an empty text.
    QString Value(const QString &caption) const;

signals:
    void closed();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    QPointer<TRichEditor> m_editor;
    QTreeWidget *m_tree;
    QList<QMetaObject::Connection> m_connections;
};
