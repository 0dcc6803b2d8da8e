/*
 * Builds the settings dialog from lists of declared items and writes back the values the user
 * changed. RunConfigDialog creates the dialog and RunConfig drives it: build makes a grid for each
 * list, createEditor picks a widget for each item, and a Row keeps that widget with its kind and
 * its initial state. After OK, storeGrid compares each row's state with the initial one and hands
 * the differing values to the list. The kind decides which cast of the editor is valid, so
 * createEditor, Row::state and storeGrid must agree on it.
 */
#include "EditConfig.h"

#include "CheckComboBox.h"
#include "ConfigEx.h"
#include "EditNew.h"
#include "Errors.h"
#include "Functions.h"
#include "IniFiles.h"
#include "SlotGuard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <deque>

namespace {

// Values of an item's Editor that createEditor looks for; with another value the item's type
// decides.
const QString kComboEditor = QStringLiteral("TcxComboBoxProperties");
const QString kCheckComboEditor = QStringLiteral("TcxCheckComboBoxProperties");
const QString kMemoEditor = QStringLiteral("TcxBlobEditProperties");
const QString kRowHeaderWidth = QStringLiteral("RowHeaderWidth");
constexpr int kDefaultRowHeaderWidth = 183;
// The page control and the two buttons are there before any grid; every list
// adds a tab and a grid. The grid names (the stores' sections of the row
// header widths) follow from this count, so it must stay stable.
constexpr int kDesignComponents = 3;

// One picker for the whole process, created on first use and replaced by SetFolderPicker.
TFolderPicker &folderPicker()
{
    static TFolderPicker picker = [](const QString &caption, const QString &start) {
        return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, start);
    };
    return picker;
}

// An item's text has the form "caption|hint": "Folder|Where exports go" gives "Folder". Without a
// bar the whole text serves as both caption and hint.
QString captionOf(const QString &text)
{
    return text.section(u'|', 0, 0);
}

QString hintOf(const QString &text)
{
    // Cuts at the first bar, so later bars stay part of the hint.
    const int bar = text.indexOf(u'|');
    return bar < 0 ? text : text.mid(bar + 1);
}

// The values a spin editor offers for an integer kind; the store keeps 32 bits.
void integerRange(quint16 t, int &low, int &high)
{
    // QSpinBox works with int, so the range of varLongWord ends at INT_MAX.
    switch (t) {
    case varSmallint: low = SHRT_MIN; high = SHRT_MAX; break;
    case varShortInt: low = SCHAR_MIN; high = SCHAR_MAX; break;
    case varByte: low = 0; high = UCHAR_MAX; break;
    case varWord: low = 0; high = USHRT_MAX; break;
    case varLongWord: low = 0; high = INT_MAX; break;
    default: low = INT_MIN; high = INT_MAX; break;
    }
}

} // namespace

void SetFolderPicker(TFolderPicker picker)
{
    folderPicker() = std::move(picker);
}

// ---------------------------------------------------------------------------

struct T_Config::Row
{
    // Tells which widget class editor points to. BigInteger, Float and Text are all read as line
    // edits; None goes with a null editor.
    enum Kind { None, Button, Combo, CheckCombo, Spin, BigInteger, Float, Text, Memo, Check };

    int index = -1;
    QString section;
    QString ident;
    // Obtained from the list and not deleted here, so the list must outlive the row.
    TKorItem *item = nullptr;
    QTreeWidgetItem *treeItem = nullptr;
    QWidget *editor = nullptr;
    Kind kind = None;
    QVariant value;    // the value of a button editor
    QVariant initial;  // the editor's state as built, to tell what the user changed

    QVariant state() const;
};

struct T_Config::GridOfList
{
    TKorConfig *config = nullptr;
    // The tree is a page of the tab widget, and build deletes it there before dropping this
    // record.
    QTreeWidget *tree = nullptr;
    QString name;
    // Appending to a deque leaves references to earlier rows valid, which a vector would not.
    std::deque<Row> rows;  // editors keep pointers to their rows
};

QVariant T_Config::Row::state() const
{
    // The result is compared with initial, so it has to be the same for an untouched editor. A
    // Float row compares its typed text, not the number: changing "1.5" to "1.50" counts as a
    // change.
    switch (kind) {
    case None: return {};
    case Button: return value;
    case Combo: return static_cast<QComboBox *>(editor)->currentText();
    case CheckCombo: return static_cast<TCheckComboBox *>(editor)->Mask();
    case Spin: return static_cast<QSpinBox *>(editor)->value();
    case BigInteger:
    case Float:
    case Text: return static_cast<QLineEdit *>(editor)->text();
    case Memo: return static_cast<QPlainTextEdit *>(editor)->toPlainText();
    case Check: return static_cast<QCheckBox *>(editor)->isChecked();
    }
    return {};
}

T_Config::T_Config(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("_Config"));
    setWindowTitle(QStringLiteral("Konfigurace"));
    // Values are typed row by row; only the buttons end the dialog.
    SetEnterWalksInputs(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(420, 362);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("cxPageControl1"));
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("btOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Storno"), this);
    m_cancel->setObjectName(QStringLiteral("btStorno"));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
}

// A list whose ConfigEditor already points at another grid keeps that pointer.
T_Config::~T_Config()
{
    // The lists outlive the dialog; they must not keep pointing at its grids.
    for (const auto &grid : m_grids)
        if (grid->config->ConfigEditor == grid->tree)
            grid->config->ConfigEditor = nullptr;
}

// Values are stored after exec returns, while the editors still exist. An exception from build
// leaves before the dialog is shown, so nothing is stored.
bool T_Config::RunConfig(const QList<TKorConfig *> &aCfg)
{
    build(aCfg);
    const bool ok = exec() == QDialog::Accepted;
    if (ok)
        storeValues();
    return ok;
}

// Null for an index outside the built grids.
QTreeWidget *T_Config::Grid(int index) const
{
    return index >= 0 && index < int(m_grids.size()) ? m_grids[index]->tree : nullptr;
}

// Names match without regard to case and the first match wins. For a row with an editing function
// the result is the box around the line and the button, not the line itself.
QWidget *T_Config::Editor(const TKorConfig *config, const QString &section, const QString &ident) const
{
    for (const auto &grid : m_grids) {
        if (grid->config != config)
            continue;
        for (const Row &row : grid->rows)
            if (row.section.compare(section, Qt::CaseInsensitive) == 0
                && row.ident.compare(ident, Qt::CaseInsensitive) == 0)
                return row.editor;
    }
    return nullptr;
}

void T_Config::build(const QList<TKorConfig *> &configs)
{
    // removeTab does not delete the page, so that is done here. The pages go before m_grids
    // because handlers of their editors hold pointers to its rows.
    while (m_pages->count() > 0) {
        QWidget *page = m_pages->widget(0);
        m_pages->removeTab(0);
        delete page;
    }
    m_grids.clear();

    for (TKorConfig *config : configs) {
        auto grid = std::make_unique<GridOfList>();
        grid->config = config;
        // The first list gets "cvx4" (3 + 2 * 0 + 1) and the second "cvx6". The stored column
        // widths are found by these names, so they depend on the order of the lists.
        grid->name = QStringLiteral("cvx%1").arg(kDesignComponents + 2 * int(m_grids.size()) + 1);
        grid->tree = new QTreeWidget;
        grid->tree->setObjectName(grid->name);
        m_pages->addTab(grid->tree, config->Caption);
        config->ConfigEditor = grid->tree;
        // The grid is recorded before it is filled, so that if buildGrid throws, the destructor
        // still finds it and resets ConfigEditor.
        m_grids.push_back(std::move(grid));
        buildGrid(*m_grids.back());
    }
}

void T_Config::buildGrid(GridOfList &grid)
{
    TKorConfig &config = *grid.config;
    QTreeWidget *tree = grid.tree;
    tree->setColumnCount(2);
    tree->setHeaderLabels({QStringLiteral("Položka"), QStringLiteral("Hodnota")});
    tree->setAlternatingRowColors(true);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->header()->setStretchLastSection(true);
    // A list without a store starts with the default width.
    const int width = config.Ini() ? config.Ini()->ReadInteger(grid.name, kRowHeaderWidth, kDefaultRowHeaderWidth)
                                   : kDefaultRowHeaderWidth;
    tree->setColumnWidth(0, width);

    QTreeWidgetItem *category = nullptr;
    QList<QPair<QTreeWidgetItem *, bool>> categories;
    for (int i = 0; i < config.Count(); ++i) {
        TKorItem *item = config.GetItem(i);
        const QString caption = captionOf(item->Text);
        const QString hint = hintOf(item->Text);

        // An item without an ident is a group heading. The items after it, up to the next heading,
        // become its children; those before the first heading stand at the top level. A heading
        // gets no Row and therefore has no editor and stores nothing.
        if (config.Ident(i).isEmpty()) {
            category = new QTreeWidgetItem(tree, {caption});
            category->setData(0, Qt::UserRole, i);
            category->setToolTip(0, hint);
            category->setFirstColumnSpanned(true);
            QFont font = category->font(0);
            font.setBold(true);
            category->setFont(0, font);
            // Whether the group starts open is remembered here and applied after the loop, when
            // its rows are in place.
            categories.append({category, !item->Collapsed});
            continue;
        }

        Row row;
        row.index = i;
        row.section = config.Section(i);
        row.ident = config.Ident(i);
        row.item = item;
        row.treeItem = category ? new QTreeWidgetItem(category, {caption}) : new QTreeWidgetItem(tree, {caption});
        row.treeItem->setData(0, Qt::UserRole, i);
        row.treeItem->setToolTip(0, hint);
        grid.rows.push_back(row);

        // From here on the copy inside the deque is used, not the local row: the handler made in
        // createEditor captures its address, which must live as long as the grid.
        Row &placed = grid.rows.back();
        placed.editor = createEditor(grid, placed);
        if (placed.editor) {
            placed.editor->setObjectName(config.Strings(i));
            placed.editor->setToolTip(hint);
            tree->setItemWidget(placed.treeItem, 1, placed.editor);
            // The memo's height was fixed, so its maximum height is the height the row needs. The
            // width is left at 0 because the column sets it.
            if (placed.kind == Row::Memo)
                placed.treeItem->setSizeHint(1, QSize(0, placed.editor->maximumHeight()));
        }
        // Taken from the filled editor, not from the stored value. A stored index 7 in a list of
        // three choices shows as choice 0, and that is then the initial state, so an untouched row
        // is not written.
        placed.initial = placed.state();
    }
    for (const auto &[item, expanded] : categories)
        item->setExpanded(expanded);

    // Every caption shows whole beside its value, at its depth in the tree,
    // whatever width was stored with another font (or the default).
    const int okraj = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1) + 4;
    // Group headings are not measured, since they span both columns.
    int potreba = 0;
    for (const Row &row : grid.rows) {
        // A top-level row has depth 1, a row under a heading depth 2.
        int hloubka = 1;
        for (QTreeWidgetItem *p = row.treeItem->parent(); p; p = p->parent())
            ++hloubka;
        const QFontMetrics fm(row.treeItem->font(0));
        // With a decorated root, an indentation of 20, a caption 100 pixels wide and okraj 10, a
        // row under a heading needs 2 * 20 + 100 + 10 = 150.
        potreba = std::max(potreba, (tree->rootIsDecorated() ? hloubka : hloubka - 1) * tree->indentation()
                                        + fm.horizontalAdvance(row.treeItem->text(0)) + okraj);
    }
    // The column is only widened here, never narrowed. After OK, storeGrid saves the width in
    // effect, this widening included.
    if (tree->columnWidth(0) < potreba)
        tree->setColumnWidth(0, potreba);
}

// The order of the tests matters: an editing function wins over the declared editor, and that over
// the value's type. Sets row.kind to match the widget it returns; a null return leaves the kind at
// None. The widget has no parent yet; buildGrid hands it to the tree.
QWidget *T_Config::createEditor(GridOfList &grid, Row &row)
{
    TKorItem &item = *row.item;
    const QVariant value = grid.config->ReadItemValue(row.section, row.ident);
    const quint16 t = item.Typ;

    if (item.EditorFunct) {
        row.kind = Row::Button;
        // The value is kept beside the line's text because the editing function works on a
        // QVariant, which need not be a string.
        row.value = value;
        auto *box = new QWidget;
        auto *line = new QLineEdit(value.toString(), box);
        if (item.isPassword)
            line->setEchoMode(QLineEdit::Password);
        auto *button = new QToolButton(box);
        button->setText(QStringLiteral("…"));
        auto *layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(line, 1);
        layout->addWidget(button);
        // focusNextRow gives the focus to the box, and the proxy passes it on to the line.
        box->setFocusProxy(line);
        Row *self = &row;
        // textEdited reports typing but not setText. So when EditPropertiesButtonClick shows a new
        // value in the line, the value just set is not replaced by its text.
        connect(line, &QLineEdit::textEdited, box, [self](const QString &text) { self->value = text; });
        // The box is passed as sender because it is the row's editor, which rowOfEditor looks for.
        connect(button, &QToolButton::clicked, this, [this, box] {
            RunGuarded([&] { EditPropertiesButtonClick(box); });
        });
        return box;
    }

    if (item.Editor == kComboEditor) {
        row.kind = Row::Combo;
        auto *combo = new QComboBox;
        combo->addItems(item.Choices());
        // Here the stored value comes from the chosen entry, by conversion or by position, so free
        // text is not accepted. Without a conversion, value 2 selects the third choice.
        if (item.IsInteger() || item.JeKonverze()) {
            combo->setEditable(false);
            int index = item.JeKonverze() ? item.ValueToIndex(value) : value.toInt();
            // A value that matches no choice shows as the first one.
            if (index < 0 || index >= combo->count())
                index = 0;
            combo->setCurrentIndex(index);
        } else {
            combo->setEditable(true);
            combo->setCurrentText(value.toString());
        }
        return combo;
    }

    if (item.Editor == kCheckComboEditor) {
        row.kind = Row::CheckCombo;
        auto *combo = new TCheckComboBox;
        combo->Delimiter = QStringLiteral(",");
        combo->EmptySelectionText = QStringLiteral("nevybráno");
        combo->SetChoices(item.Choices());
        // The mask is stored as a signed 64-bit number: 5 checks choices 0 and 2, and choice 63
        // makes the number negative. storeGrid casts the other way, so the bits are kept.
        combo->SetMask(quint64(value.toLongLong()));
        return combo;
    }

    // A memo declared for a type that is not text falls through to the choice by type.
    if (item.Editor == kMemoEditor && IsTextVarType(t)) {
        row.kind = Row::Memo;
        auto *memo = new QPlainTextEdit(value.toString());
        // Tab leaves the memo instead of typing a tab character.
        memo->setTabChangesFocus(true);
        memo->setFixedHeight(memo->fontMetrics().lineSpacing() * 4 + 2 * memo->frameWidth() + 8);
        return memo;
    }

    // Any other editor class falls back to the editor of the value's kind.
    if (t == varNull)
        return nullptr;
    // These values do not fit the int of a QSpinBox, so they get a line edit that takes an
    // optional minus and up to 19 digits.
    if (Is64BitVarType(t)) {
        row.kind = Row::BigInteger;
        auto *line = new QLineEdit(QString::number(value.toLongLong()));
        line->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{1,19}")), line));
        return line;
    }
    if (item.IsInteger()) {
        row.kind = Row::Spin;
        auto *spin = new QSpinBox;
        int low = 0, high = 0;
        integerRange(t, low, high);
        // The range has to come first: a new QSpinBox allows 0 to 99 and would cut 5000 down to
        // 99.
        spin->setRange(low, high);
        spin->setValue(value.toInt());
        return spin;
    }
    if (IsFloatVarType(t)) {
        row.kind = Row::Float;
        auto *edit = new TEditN;
        edit->SetEditType(etFloat);
        // The grid's other editors keep the base colour when not focused.
        edit->SetColorOnNotFocus(grid.tree->palette().color(QPalette::Base));
        edit->SetFloat(value.toDouble());
        return edit;
    }
    if (IsTextVarType(t)) {
        row.kind = Row::Text;
        auto *line = new QLineEdit(value.toString());
        if (item.isPassword)
            line->setEchoMode(QLineEdit::Password);
        return line;
    }
    if (t == varBoolean) {
        row.kind = Row::Check;
        auto *check = new QCheckBox;
        check->setChecked(value.toBool());
        return check;
    }
    // Ends the whole building, not just this row, so the dialog does not open.
    throw Exception(QStringLiteral("Chyba v typu proměnné (%1.%2=%3)!").arg(row.section, row.ident).arg(t));
}

void T_Config::storeValues()
{
    for (const auto &grid : m_grids)
        storeGrid(*grid);
}

void T_Config::storeGrid(GridOfList &grid)
{
    TKorConfig &config = *grid.config;
    // The column width is saved on each OK, even when no value was changed.
    if (config.Ini())
        config.Ini()->WriteInteger(grid.name, kRowHeaderWidth, grid.tree->columnWidth(0));

    for (const Row &row : grid.rows) {
        // Only what the user changed is written: a value the editor cannot
        // show exactly (a choice index out of range, say) stays as stored.
        if (row.kind == Row::None || row.state() == row.initial)
            continue;
        const TKorItem &item = *row.item;
        QVariant value;
        switch (row.kind) {
        case Row::Combo: {
            // A conversion turns the text into the value. Without one, an integer item stores the
            // position of the text among the choices, so the third choice gives 2, and any other
            // item stores the text itself.
            const QString text = static_cast<QComboBox *>(row.editor)->currentText();
            if (item.IsInteger())
                value = item.JeKonverze() ? item.TextToValue(text) : QVariant(int(item.Choices().indexOf(text)));
            else if (item.JeKonverze())
                value = item.TextToValue(text);
            else
                value = text;
            break;
        }
        case Row::CheckCombo:
            value = qint64(static_cast<TCheckComboBox *>(row.editor)->Mask());
            break;
        case Row::BigInteger:
            value = static_cast<QLineEdit *>(row.editor)->text().toLongLong();
            break;
        case Row::Float: {
            const double number = static_cast<TEditN *>(row.editor)->GetFloat();
            // An emptied number has no value to store; the stored one stays.
            if (qIsInf(number))
                continue;
            value = number;
            break;
        }
        default:
            // For the remaining kinds the state is already the value to store.
            value = row.state();
            break;
        }
        config.WriteItemValue(row.section, row.ident, value);
    }
}

// Climbs from the sender through its parents, so the line or the button inside a box leads to the
// box's row. Null when no ancestor is a row's editor.
T_Config::Row *T_Config::rowOfEditor(QObject *sender)
{
    for (QObject *o = sender; o; o = o->parent())
        for (const auto &grid : m_grids)
            for (Row &row : grid->rows)
                if (row.editor && row.editor == o)
                    return &row;
    return nullptr;
}

void T_Config::EditPropertiesButtonClick(QObject *Sender)
{
    Row *row = rowOfEditor(Sender);
    if (!row || !row->item->EditorFunct)
        return;
    // The function works on a copy, so when it returns false the row keeps its value, whatever was
    // done to the copy.
    QVariant value = row->value;
    if (!row->item->EditorFunct(value))
        return;
    row->value = value;
    if (auto *line = row->editor->findChild<QLineEdit *>())
        line->setText(value.toString());
    row->treeItem->treeWidget()->setFocus();
}

void T_Config::SetToForeground()
{
    raise();
    activateWindow();
}

// On cancel Value stays as it was.
bool T_Config::ReadPath(QVariant &Value)
{
    const QString chosen = folderPicker()(QStringLiteral("Vyberte složku"), Value.toString());
    if (chosen.isEmpty())
        return false;
    Value = chosen;
    return true;
}

bool T_Config::ReadRelativePath(QVariant &Value)
{
    const QDir programDir(ProgramDir());
    // With the program in /opt/app, "out" opens the picker at /opt/app/out; choosing /opt/data
    // then gives "../data". A separate variable holds the absolute path, so cancelling leaves
    // Value relative.
    QVariant folder = QDir::cleanPath(programDir.absoluteFilePath(Value.toString()));
    if (!ReadPath(folder))
        return false;
    Value = programDir.relativeFilePath(folder.toString());
    return true;
}

void T_Config::keyPressEvent(QKeyEvent *event)
{
    // Return in a grid ends the editing of a value, as in any grid, and
    // goes on to the next row; only the buttons end the dialog, so that a
    // user typing values row by row does not store the half-filled page.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the numeric keypad carries the keypad modifier; without masking it out, that key
    // would not count as plain.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    QWidget *focus = focusWidget();
    if (enter && mods == Qt::NoModifier && focus && m_pages->isAncestorOf(focus)) {
        focusNextRow(focus);
        event->accept();
        return;
    }
    // Return with a modifier or with the focus on a button goes to QDialog, as do other keys such
    // as Escape, which rejects the dialog.
    QDialog::keyPressEvent(event);
}

// Rows without an editor and rows hidden in a closed group or disabled are skipped. On the last
// usable row the focus stays put; it does not move to another tab.
void T_Config::focusNextRow(QWidget *focus)
{
    for (const auto &grid : m_grids) {
        bool after = false;
        for (Row &row : grid->rows) {
            if (after && row.editor && row.editor->isVisible() && row.editor->isEnabled()) {
                grid->tree->setCurrentItem(row.treeItem);
                grid->tree->scrollToItem(row.treeItem);
                // With the tab reason a line edit selects its whole text, so typing replaces the
                // old value.
                row.editor->setFocus(Qt::TabFocusReason);
                return;
            }
            // Tested after the check above, so the focused row itself is not taken as the next
            // one. isAncestorOf covers a focus on the line inside a box.
            if (row.editor && (row.editor == focus || row.editor->isAncestorOf(focus)))
                after = true;
        }
        if (after)
            return;
    }
}

int T_Config::neededTreeWidth() const
{
    // A line's text needs its own width, the frame and the line's inner
    // margin on both sides; its size hint is a fixed width whatever it holds.
    auto lineNeeds = [](const QLineEdit *line) {
        const int frame = line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, line);
        const QMargins m = line->textMargins();
        return line->fontMetrics().horizontalAdvance(line->text()) + 2 * frame + 4 + m.left() + m.right() + 1;
    };
    int needed = 0;
    for (const auto &grid : m_grids) {
        int value = 0;
        for (const Row &row : grid->rows) {
            if (!row.editor)
                continue;
            // The size hint is the least width; the branches below can only raise it.
            int w = row.editor->sizeHint().width();
            if (auto *line = qobject_cast<QLineEdit *>(row.editor)) {
                w = std::max(w, lineNeeds(line));
            } else if (auto *line = row.editor->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly)) {
                // A folder's row: its path and the picker's button beside it.
                int others = 0;
                // Spin boxes and editable combo boxes also come here, since their inner line edit
                // is a direct child. Deeper widgets are left out because their parents' hints
                // already stand for them.
                for (QWidget *c : row.editor->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                    if (c != line)
                        others += c->sizeHint().width();
                w = std::max(w, lineNeeds(line) + others);
            }
            value = std::max(value, w);
        }
        const QTreeWidget *tree = grid->tree;
        // Room for the vertical scroll bar is always included, whether or not it shows.
        const int frame = 2 * tree->frameWidth() + tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree);
        // A caption column of 183, a widest value of 300 and a frame of 18 give 501. The largest
        // result over all grids counts, so changing tabs needs no resizing.
        needed = std::max(needed, tree->columnWidth(0) + value + frame);
    }
    return needed;
}

void T_Config::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Wide enough for every value beside its caption (a folder's path is
    // the longest), as far as the screen allows; the value column, the
    // tree's last, takes what the dialog gains.
    if (QWidget *page = m_pages->currentWidget()) {
        // The difference between dialog and page width is what surrounds the page: a dialog of 420
        // with a page of 400 and a need of 700 becomes 720. On a screen 1920 wide the limit is
        // 1728.
        int wanted = width() + neededTreeWidth() - page->width();
        if (QScreen *s = screen())
            wanted = std::min(wanted, s->availableGeometry().width() * 9 / 10);
        if (wanted > width())
            resize(wanted, height());
    }
    // Comes after the resize, because the centre is computed from the final size.
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}

// ---------------------------------------------------------------------------

bool RunConfigDialog(TKorConfig *Config1, TKorConfig *Config2, const TConfigNotify &Notify)
{
    // With both lists null the dialog still runs, without tabs.
    QList<TKorConfig *> lists;
    for (TKorConfig *config : {Config1, Config2})
        if (config)
            lists << config;

    // The pointer lives until the function returns, so the dialog still exists during the closing
    // notification.
    auto dialog = std::make_unique<T_Config>(QApplication::activeWindow());
    // Called before RunConfig, so no grid exists yet and Grid(0) is null. At the closing call the
    // grids are there and, after OK, the values are already stored.
    if (Notify)
        Notify(false, dialog.get());
    bool result = false;
    try {
        result = dialog->RunConfig(lists);
    } catch (...) {
        // The closing notification is given on failure too, so that each opening call is paired,
        // and the exception then goes on to the caller.
        if (Notify)
            Notify(true, dialog.get());
        throw;
    }
    if (Notify)
        Notify(true, dialog.get());
    return result;
}
