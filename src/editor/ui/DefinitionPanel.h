#pragma once

#include <QPointer>
#include <QWidget>

class QTimer;
class QTreeWidget;
class T_Editor;

// "Definice": the sections and variables of the template in the editor's
// active tab, with a section's type and condition and a variable's type and
// description, kept up to date while the template is edited. A double click
// puts the caret on the first label of that name.
class TDefinitionPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TDefinitionPanel(T_Editor *editor);

    // Lists the active template's definitions again.
    void Refresh();
    QTreeWidget *Tree() const { return m_tree; }
    // Wide enough for the names and types and a part of the conditions.
    QSize sizeHint() const override;

private:
    void goTo(const QString &name);

    QPointer<T_Editor> m_editor;
    QTreeWidget *m_tree;
    QTimer *m_refresh;
};
