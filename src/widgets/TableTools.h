#pragma once

#include <QDialog>
#include <QObject>

class QSpinBox;
class TFormatTools;

namespace RichEditing {
struct TableShape;
}

// "Vložit tabulku": rows, columns and heading rows of a new table.
class TTableDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TTableDialog(QWidget *parent = nullptr);
    void SetShape(const RichEditing::TableShape &shape);
    RichEditing::TableShape Shape() const;

    QSpinBox *seRows, *seColumns, *seHeaderRows;
};

// The format tools' table actions: insert a table, rows and columns, remove
// them, merge and split cells, heading rows. Each acts on the editor the
// tools are bound to and changes nothing in a read-only one.
class TTableTools : public QObject
{
    Q_OBJECT
public:
    // Adds its actions to the tools' TableActions; dialogs open over Parent.
    TTableTools(TFormatTools &tools, QWidget *parent);

private:
    void insertTable();
    void headerRows();
    void updateEnabled();

    TFormatTools &m_tools;
    QWidget *m_parent;
};
