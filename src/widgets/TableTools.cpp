/*
 * Provides the table commands of the editor and the dialog that asks for a new table's size. The
 * constructor of TTableTools makes the actions from one list; those with a step function edit the
 * table at the caret directly, the other two open a dialog first. Each command looks up the active
 * editor when it is triggered, so the actions serve whichever editor is active then. updateEnabled
 * sets which of them are offered, after a binding, a caret move or an edit.
 */
#include "TableTools.h"

#include "Errors.h"
#include "FormatTools.h"
#include "RichActionTable.h"
#include "RichEditing.h"
#include "RichEditor.h"
#include "SlotGuard.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTextTable>

using RichEditing::TableShape;

TTableDialog::TTableDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TableDialog"));
    setWindowTitle(QStringLiteral("Vložit tabulku"));
    auto *form = new QFormLayout(this);
    auto spin = [this, form](const char *name, const QString &caption, int min, int max) {
        auto *s = new QSpinBox(this);
        s->setObjectName(QLatin1String(name));
        s->setRange(min, max);
        form->addRow(caption, s);
        return s;
    };
    seRows = spin("seRows", QStringLiteral("Počet řádků:"), 1, RichEditing::kMaxTableRows);
    seColumns = spin("seColumns", QStringLiteral("Počet sloupců:"), 1, RichEditing::kMaxTableColumns);
    // Starts at 0, since a table may have no heading rows, while rows and columns start at 1.
    seHeaderRows = spin("seHeaderRows", QStringLiteral("Řádky záhlaví:"), 0, RichEditing::kMaxTableRows);
    seHeaderRows->setToolTip(QStringLiteral("Řádky opakované nahoře na každé stránce"));
    // Heading rows are rows of the table.
    connect(seRows, &QSpinBox::valueChanged, seHeaderRows, [this](int rows) { seHeaderRows->setMaximum(rows); });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Storno"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    SetShape(TableShape{3, 3, 1});
}

void TTableDialog::SetShape(const TableShape &shape)
{
    seRows->setValue(shape.rows);
    seColumns->setValue(shape.columns);
    // The maximum must come before the value, which the box would otherwise cut to the old limit.
    // It is set here as well because seRows sends no signal when its value stays the same.
    seHeaderRows->setMaximum(shape.rows);
    seHeaderRows->setValue(shape.headerRows);
}

TableShape TTableDialog::Shape() const
{
    // The limits already hold here: with 4 heading rows set, lowering the rows from 5 to 2 has cut
    // the heading rows to 2.
    return TableShape{seRows->value(), seColumns->value(), seHeaderRows->value()};
}

// Being a child of the tools object, this one is destroyed with it, so the m_tools reference stays
// valid for its slots.
TTableTools::TTableTools(TFormatTools &tools, QWidget *parent) : QObject(&tools), m_tools(tools), m_parent(parent)
{
    using TStep = bool (*)(QTextCursor &);
    struct TDef {
        const char *name, *icon, *caption, *iconText;
        TStep step;      // null: a dialog of this object
    };
    // A step gets a cursor to work with and returns whether that cursor should go back to the
    // editor. The lambdas capture nothing, which is what lets them stand as plain function
    // pointers.
    static const TDef defs[] = {
        {"acInsertTable", "insert-table", "Vložit tabulku...", "Tabulka", nullptr},
        {"acTableRowAbove", "", "Vložit řádek nad", "Ř↑", [](QTextCursor &c) { return RichEditing::InsertTableRows(c, false); }},
        {"acTableRowBelow", "", "Vložit řádek pod", "Ř↓", [](QTextCursor &c) { return RichEditing::InsertTableRows(c, true); }},
        {"acTableColumnLeft", "", "Vložit sloupec vlevo", "S←", [](QTextCursor &c) { return RichEditing::InsertTableColumns(c, false); }},
        {"acTableColumnRight", "", "Vložit sloupec vpravo", "S→", [](QTextCursor &c) { return RichEditing::InsertTableColumns(c, true); }},
        {"acTableDeleteRows", "", "Odstranit řádky", "−Ř", RichEditing::RemoveTableRows},
        {"acTableDeleteColumns", "", "Odstranit sloupce", "−S", RichEditing::RemoveTableColumns},
        {"acTableMerge", "", "Sloučit buňky", "Sloučit", RichEditing::MergeTableCells},
        {"acTableSplit", "", "Rozdělit buňku", "Rozdělit", RichEditing::SplitTableCell},
        {"acTableHeaderRows", "", "Řádky záhlaví...", "Záhlaví", nullptr},
    };
    for (const TDef &d : defs) {
        QAction *a = MakeRichAction(parent, d.name, d.icon, d.caption, d.iconText, QKeySequence::UnknownKey);
        tools.TableActions.append(a);
        if (const TStep step = d.step) {
            connect(a, &QAction::triggered, this, [this, step] {
                TRichEditor *e = m_tools.ActiveEditor();
                if (!e || e->isReadOnly())
                    return;
                // textCursor gives a copy. The edit reaches the document through it, but the
                // editor's caret follows only once the copy is set back.
                QTextCursor c = e->textCursor();
                if (step(c))
                    e->setTextCursor(c);
                // Needed even if the caret's position stays the same, as deleting rows or columns
                // can take away the table around it.
                updateEnabled();
            });
        }
    }
    // The two entries without a step are connected here by name, after the loop has made their
    // actions.
    connect(tools.RichAction(QStringLiteral("acInsertTable")), &QAction::triggered, this,
            [this] { RunGuarded([this] { insertTable(); }); });
    connect(tools.RichAction(QStringLiteral("acTableHeaderRows")), &QAction::triggered, this,
            [this] { RunGuarded([this] { headerRows(); }); });
    // The commands on a table are offered where the caret stands in one.
    connect(&tools, &TFormatTools::EditorBound, this, [this](TRichEditor *e) {
        if (e)
            connect(e, &QTextEdit::cursorPositionChanged, this, &TTableTools::updateEnabled, Qt::UniqueConnection);
        // Also runs when no editor is bound, which disables all the actions. An editor bound
        // earlier may still send caret signals; they do no harm, because updateEnabled asks for
        // the active editor itself.
        updateEnabled();
    });
}

void TTableTools::updateEnabled()
{
    TRichEditor *e = m_tools.ActiveEditor();
    const bool writable = e && !e->isReadOnly();
    // currentTable is null outside a table. Inserting a table needs only a writable editor, the
    // other commands need the caret in a table too.
    const bool inTable = writable && e->textCursor().currentTable();
    for (QAction *a : m_tools.TableActions)
        a->setEnabled(a->objectName() == u"acInsertTable" ? writable : inTable);
}

void TTableTools::insertTable()
{
    // The dialog runs its own event loop, in which the editor may be destroyed; the pointer then
    // turns null and the test after exec gives up.
    QPointer<TRichEditor> e = m_tools.ActiveEditor();
    if (!e || e->isReadOnly())
        return;
    TTableDialog dialog(m_parent);
    if (dialog.exec() != QDialog::Accepted || !e)
        return;
    // Taken after the dialog, so the table goes where the caret stands now.
    QTextCursor c = e->textCursor();
    RichEditing::InsertTable(e->Document(), c, dialog.Shape());
    e->setTextCursor(c);
    updateEnabled();
}

void TTableTools::headerRows()
{
    QPointer<TRichEditor> e = m_tools.ActiveEditor();
    if (!e || e->isReadOnly() || !e->textCursor().currentTable())
        return;
    // A plain pointer that isn't guarded like e, so it is used only until the dialog runs;
    // afterwards a new cursor finds the place.
    QTextTable *table = e->textCursor().currentTable();
    QInputDialog dialog(m_parent);
    dialog.setObjectName(QStringLiteral("HeaderRowsDialog"));
    dialog.setWindowTitle(QStringLiteral("Řádky záhlaví"));
    dialog.setLabelText(QStringLiteral("Řádky opakované nahoře na každé stránce:"));
    dialog.setInputMode(QInputDialog::IntInput);
    // From no heading row up to the whole table.
    dialog.setIntRange(0, table->rows());
    dialog.setIntValue(RichEditing::TableHeaderRows(e->textCursor()));
    // The buttons every other dialog of the program shows.
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Storno"));
    if (dialog.exec() != QDialog::Accepted || !e)
        return;
    const int rows = dialog.intValue();
    QTextCursor c = e->textCursor();
    // Unlike the other commands, the cursor isn't set back and the actions aren't updated: the
    // number of heading rows affects neither.
    RichEditing::SetTableHeaderRows(c, rows);
}
