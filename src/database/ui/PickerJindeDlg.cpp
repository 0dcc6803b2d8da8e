/*
 * Shows the constructions of a project in two grids, materials and closures, and returns the ids
 * of the marked rows. In each grid a table held by the picker is read by a flat model, sorted and
 * filtered by a proxy and, in tree view, grouped by compartment on top of that proxy. The marks
 * live in the picker's tables; the models only report them, so a change of marks is followed by
 * MarksChanged and refresh. Prepare has to run before RunVyber, which runs the dialog and collects
 * the result. A row number must be mapped back through group model and proxy before it reaches a
 * table.
 */
#include "PickerJindeDlg.h"

#include "IniFiles.h"
#include "RecordEditorFrame.h"
#include "Tdm.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Both the dialog's object name and the settings section that keeps the splitter height; another
// value would lose the stored height.
const QString kSection = QStringLiteral("_VyberKonstrukce");

// Key under which a grid's header state is stored. The two grids need separate keys because each
// has its own widths and visible columns.
QString layoutId(bool uzavery)
{
    return uzavery ? QStringLiteral("VyberUzaveru") : QStringLiteral("VyberKonstrukce");
}

} // namespace

// --- tPickerModel ---------------------------------------------------------------------

tPickerModel::tPickerModel(tPickerTable &table, bool uzavery, QObject *parent)
    : QAbstractTableModel(parent), fTable(table), fColumns(Columns(uzavery))
{
}

// The column positions are a contract. Column 0 is the check mark, 1 the compartment by which the
// tree groups, and 1, 2 and 3 are the sort keys, all addressed by number elsewhere. The header
// menu and Prepare call this again and rely on the same order as the model. The last value is the
// visibility before a stored layout is applied.
QList<tPickerModel::Column> tPickerModel::Columns(bool uzavery)
{
    return {{"Vybrano", QString(), true},
            {"PU", QStringLiteral("Požární úsek"), true},
            {"FullNazev", uzavery ? QStringLiteral("Název uzávěru") : QStringLiteral("Název materiálu"), true},
            {"TabID", QStringLiteral("Použití"), true},
            {"FullOdolnost", QStringLiteral("Odolnost materiálu"), true},
            {"PU2", QStringLiteral("Druhý požární úsek"), false},
            {"Vyhodnoceni", QStringLiteral("Vyhodnocení"), false},
            {"TabOdolnost", QStringLiteral("Požadovaná odolnost"), false},
            {"TabSPB", QStringLiteral("SPB"), false},
            {"TabPol", QStringLiteral("Položka"), false},
            {"TabPopis", QStringLiteral("Popis"), false},
            {"TabUmisteni", QStringLiteral("Umístění"), false},
            {"uqID", QStringLiteral("Lokální ID"), false},
            {"GUID", QStringLiteral("Globální ID"), false},
            {"ZdrojNazev", QStringLiteral("Zdroj dat"), false},
            {"PlatnostCertifikatu", QStringLiteral("Platnost certifikátu do"), false}};
}

// A flat table: a valid parent has no rows, otherwise a tree view would look for children under
// every cell.
int tPickerModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : fTable.Count();
}

int tPickerModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(fColumns.size());
}

QVariant tPickerModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const QString &field = fColumns[index.column()].Field;
    // The mark column answers with a check state and nothing else, so it has no text to show, sort
    // or search.
    if (index.column() == 0) {
        if (role == Qt::CheckStateRole)
            return fTable.Marked(index.row()) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    // These two fields are shown by the compartment's name instead of the field value. Sorting,
    // filtering and grouping read the same display text, so they work with the name too.
    if (field == QLatin1String("PU") || field == QLatin1String("PU2"))
        return fTable.UsekName(index.row(), field);
    // Everything leaves as text, so the proxy compares by text: "10" sorts before "9".
    return fTable.Value(index.row(), field).toString();
}

QVariant tPickerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < fColumns.size())
        return fColumns[section].Caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Column 0 is declared checkable, but a mouse click on it is handled by the dialog's event filter
// and ends in ClickRow, not in the view's own check handling.
Qt::ItemFlags tPickerModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

// Repaints the whole mark column, since one Alt click can change many rows. An empty table is
// skipped because index(-1, 0) would be invalid.
void tPickerModel::MarksChanged()
{
    if (fTable.Count() > 0)
        emit dataChanged(index(0, 0), index(fTable.Count() - 1, 0), {Qt::CheckStateRole});
}

// --- tPickerProxy -------------------------------------------------------------------------

void tPickerProxy::SetFilterText(const QString &text)
{
    // Text of blanks only becomes empty, which filterAcceptsRow takes as no filter.
    fText = text.trimmed();
    // Makes the proxy add and drop rows; its row signals then cause the group model to rebuild.
    invalidateFilter();
}

// Ignores the column asked for and compares compartment, name and use in turn, by the rules of the
// user's locale. Rows equal in all three keep the table's order through the row number, so the
// result is the same on every sort. With the compartment first, rows of one tree node also lie
// next to each other.
bool tPickerProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QAbstractItemModel *m = sourceModel();
    for (int column : {1, 2, 3}) {
        const int c = m->index(left.row(), column).data().toString().localeAwareCompare(
            m->index(right.row(), column).data().toString());
        if (c != 0)
            return c < 0;
    }
    return left.row() < right.row();
}

// A row stays when any text column contains the filter, regardless of case. Columns hidden in the
// header are searched as well, so a row can match by a value the user does not see. Column 0 has
// no text and is left out.
bool tPickerProxy::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (fText.isEmpty())
        return true;
    const QAbstractItemModel *m = sourceModel();
    for (int c = 1; c < m->columnCount(); ++c)
        if (m->index(sourceRow, c).data().toString().contains(fText, Qt::CaseInsensitive))
            return true;
    return false;
}

// --- tPickerGroupModel ---------------------------------------------------------------------

namespace {
// Internal id of a compartment node. A row below a node carries its group number plus one, so the
// first group's rows have id 1 and never clash with this value.
constexpr quintptr kNode = 0;

// A compartment node's caption spans the row; the rows below it open.
void showTree(QTreeView *view)
{
    QAbstractItemModel *m = view->model();
    // A model reset drops both the spanning and the open state of the view, so this has to be
    // repeated after each one.
    for (int r = 0; r < m->rowCount(); ++r)
        view->setFirstColumnSpanned(r, QModelIndex(), true);
    view->expandAll();
}
} // namespace

tPickerGroupModel::tPickerGroupModel(QSortFilterProxyModel *rows, QObject *parent)
    : QAbstractItemModel(parent), fRows(rows)
{
    // The groups hold proxy row numbers, which go stale with any change in the proxy's rows or
    // order. A full reset is announced around the rebuild so that views give up indexes into the
    // old groups.
    const auto reset = [this] {
        beginResetModel();
        rebuild();
        endResetModel();
    };
    connect(fRows, &QAbstractItemModel::layoutChanged, this, reset);
    connect(fRows, &QAbstractItemModel::modelReset, this, reset);
    connect(fRows, &QAbstractItemModel::rowsInserted, this, reset);
    connect(fRows, &QAbstractItemModel::rowsRemoved, this, reset);
    // Passes a change of marks on without a reset, which would close the nodes and lose the
    // current row. The proxy's range does not fit a tree, where a signal covers rows of one
    // parent, so each group reports its own rows in column 0.
    connect(fRows, &QAbstractItemModel::dataChanged, this, [this] {
        for (int g = 0; g < fGroups.size(); ++g)
            if (!fGroups[g].Rows.isEmpty())
                emit dataChanged(index(0, 0, index(g, 0)), index(int(fGroups[g].Rows.size()) - 1, 0, index(g, 0)),
                                 {Qt::CheckStateRole});
    });
    rebuild();
}

// Collects proxy rows by the displayed compartment name, in order of first appearance. The names
// A, A, B give group A with rows 0 and 1 and group B with row 2. Rows with the same name share a
// node even if their field values differ. Filtered rows are not in the proxy, so a compartment
// with no matching row gets no node.
void tPickerGroupModel::rebuild()
{
    fGroups.clear();
    QHash<QString, int> at;
    for (int r = 0; r < fRows->rowCount(); ++r) {
        const QString name = fRows->index(r, 1).data().toString();
        auto it = at.find(name);
        if (it == at.end()) {
            it = at.insert(name, int(fGroups.size()));
            fGroups.append({name, {}});
        }
        fGroups[*it].Rows << r;
    }
}

// Builds the two levels: without a parent a compartment node, below a node one of its rows, and
// nothing deeper. A row in group 2 gets id 3, from which parent() finds node 2 again. Out-of-range
// rows give an invalid index.
QModelIndex tPickerGroupModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!parent.isValid())
        return row >= 0 && row < fGroups.size() ? createIndex(row, column, kNode) : QModelIndex();
    if (parent.internalId() != kNode)
        return {};
    const int g = parent.row();
    return row >= 0 && row < fGroups[g].Rows.size() ? createIndex(row, column, quintptr(g + 1)) : QModelIndex();
}

QModelIndex tPickerGroupModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == kNode)
        return {};
    // Undoes the plus one from index(). The parent is always given in column 0, the only column
    // under which rowCount reports children.
    return createIndex(int(child.internalId() - 1), 0, kNode);
}

int tPickerGroupModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(fGroups.size());
    if (parent.internalId() == kNode && parent.column() == 0)
        return int(fGroups[parent.row()].Rows.size());
    return 0;
}

// Same count on both levels and the same as the proxy's, which lets SetStrom carry a header state
// from one model to the other.
int tPickerGroupModel::columnCount(const QModelIndex &) const
{
    return fRows->columnCount();
}

// Translates a tree index to a proxy row, not a table row. A compartment node or an invalid index
// gives -1, which callers read as "no construction here".
int tPickerGroupModel::RowOf(const QModelIndex &index) const
{
    if (!index.isValid() || index.internalId() == kNode)
        return -1;
    return fGroups[int(index.internalId() - 1)].Rows.value(index.row(), -1);
}

QVariant tPickerGroupModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.internalId() == kNode) {
        // The number in brackets counts the rows that pass the filter, so it shrinks while the
        // user types: "A (5)" can become "A (2)".
        if (role == Qt::DisplayRole && index.column() == 0)
            return QStringLiteral("%1 (%2)").arg(fGroups[index.row()].Name).arg(fGroups[index.row()].Rows.size());
        return {};
    }
    // Every role is forwarded, so the check state and the tooltip show in the tree just as in the
    // list.
    return fRows->index(RowOf(index), index.column()).data(role);
}

QVariant tPickerGroupModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return fRows->headerData(section, orientation, role);
}

Qt::ItemFlags tPickerGroupModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // No check flag: a node can be focused but carries no mark of its own.
    if (index.internalId() == kNode)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return fRows->index(RowOf(index), index.column()).flags();
}

// --- T_VyberKonstrukce -------------------------------------------------------------------

T_VyberKonstrukce::T_VyberKonstrukce(QWidget *parent) : T_HelpDialog(parent)
{
    setObjectName(kSection);
    setWindowTitle(QStringLiteral("Výběr konstrukce pro použití v PU"));
    auto *v = new QVBoxLayout(this);

    auto make = [this](const char *name, const QString &text, const QString &hint = QString()) {
        auto *a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        if (!hint.isEmpty())
            a->setToolTip(hint);
        return a;
    };
    acVyberK = make("acVyberK", QStringLiteral("Vybere konstrukci celého PU"));
    acOdeberK = make("acOdeberK", QStringLiteral("Odeber konstrukci celého PU"), QStringLiteral("Odebere konstrukci celého PU"));
    acVyberDverePU = make("acVyberDverePU", QStringLiteral("Vybere dveře celého PU"));
    acOdeberDverePU = make("acOdeberDverePU", QStringLiteral("Odebere dveře celého PU"));
    acStrom = make("acStrom", QStringLiteral("Strom"), QStringLiteral("Zobrazit stromovou strukturu"));
    acStrom->setCheckable(true);
    acOK = make("acOK", QStringLiteral("&OK"));
    acStorno = make("acStorno", QStringLiteral("&Storno"));
    barVyber = new QToolBar(this);
    barVyber->setObjectName(QStringLiteral("barVyber"));
    barVyber->setToolButtonStyle(Qt::ToolButtonTextOnly);
    barVyber->addActions({acVyberK, acOdeberK});
    barVyber->addSeparator();
    barVyber->addActions({acVyberDverePU, acOdeberDverePU});
    barVyber->addSeparator();
    barVyber->addAction(acStrom);
    v->addWidget(barVyber);

    spSplitter = new QSplitter(Qt::Vertical, this);
    spSplitter->setObjectName(QStringLiteral("spSplitter"));
    // Each call fills the view, filter and label members passed by reference, so later code can
    // use them.
    pnMaterial = makeGrid(false, grMaterial, edFiltrMaterial, lbNavMaterial);
    pnUzavery = makeGrid(true, grUzavery, edFiltrUzavery, lbNavUzavery);
    spSplitter->addWidget(pnMaterial);
    spSplitter->addWidget(pnUzavery);
    spSplitter->setChildrenCollapsible(false);
    v->addWidget(spSplitter, 1);

    auto *bottom = new QHBoxLayout;
    btOK = new QPushButton(QStringLiteral("&OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btStorno = new QPushButton(QStringLiteral("&Storno"), this);
    btStorno->setObjectName(QStringLiteral("btStorno"));
    lbHint = new QLabel(QStringLiteral("<Ctrl><Click> - označí/odznačí konstrukci             <Alt><Click> - označí/odznačí "
                                       "všechny konstrukce daného PU"),
                        this);
    lbHint->setObjectName(QStringLiteral("lbHint"));
    lbHint->setTextFormat(Qt::PlainText);
    bottom->addWidget(btOK);
    bottom->addWidget(lbHint, 1, Qt::AlignCenter);
    bottom->addWidget(btStorno);
    v->addLayout(bottom);

    // The toolbar commands mark or unmark the whole compartment of the focused row; the first
    // argument picks the closures grid, the second sets or clears the marks.
    connect(acVyberK, &QAction::triggered, this, [this] { markFocused(false, true); });
    connect(acOdeberK, &QAction::triggered, this, [this] { markFocused(false, false); });
    connect(acVyberDverePU, &QAction::triggered, this, [this] { markFocused(true, true); });
    connect(acOdeberDverePU, &QAction::triggered, this, [this] { markFocused(true, false); });
    connect(acStrom, &QAction::toggled, this, [this](bool on) { SetStrom(on); });
    connect(acOK, &QAction::triggered, this, &QDialog::accept);
    connect(acStorno, &QAction::triggered, this, &QDialog::reject);
    // The buttons go through the actions, which end in accept or reject. Both lead to done(),
    // where the last clicked row may still be taken and the layouts are stored.
    connect(btOK, &QPushButton::clicked, acOK, &QAction::trigger);
    connect(btStorno, &QPushButton::clicked, acStorno, &QAction::trigger);
    resize(980, 640);
}

T_VyberKonstrukce::~T_VyberKonstrukce()
{
    // A view being taken down still sends events, and the filter would then
    // ask a half-destroyed view for its viewport.
    for (QTreeView *view : {grMaterial, grUzavery}) {
        view->viewport()->removeEventFilter(this);
        view->removeEventFilter(this);
    }
    // The views go before the models they show.
    delete spSplitter;
}

// Builds one panel with filter, view and position label, plus the proxy that serves it. The view
// gets no model here; Prepare supplies it.
QWidget *T_VyberKonstrukce::makeGrid(bool uzavery, QTreeView *&view, QLineEdit *&filter, QLabel *&nav)
{
    auto *panel = new QWidget(this);
    panel->setObjectName(uzavery ? QStringLiteral("pnUzavery") : QStringLiteral("pnMaterial"));
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    filter = new QLineEdit(panel);
    filter->setObjectName(uzavery ? QStringLiteral("edFiltrUzavery") : QStringLiteral("edFiltrMaterial"));
    filter->setPlaceholderText(QStringLiteral("Zde můžete položky filtrovat"));
    filter->setClearButtonEnabled(true);
    view = new QTreeView(panel);
    view->setObjectName(uzavery ? QStringLiteral("grUzavery") : QStringLiteral("grMaterial"));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->setItemsExpandable(true);
    view->header()->setStretchLastSection(true);
    view->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse events arrive at the viewport and key events at the view itself, so both need the
    // filter.
    view->viewport()->installEventFilter(this);
    view->installEventFilter(this);
    nav = new QLabel(panel);
    nav->setObjectName(uzavery ? QStringLiteral("lbNavUzavery") : QStringLiteral("lbNavMaterial"));
    v->addWidget(filter);
    v->addWidget(view, 1);
    v->addWidget(nav);
    QHeaderView *header = view->header();
    connect(header, &QHeaderView::customContextMenuRequested, this, [this, header, uzavery](const QPoint &p) {
        QMenu menu(this);
        const auto columns = tPickerModel::Columns(uzavery);
        // Starts at 1, so the mark column is not offered for hiding.
        for (int c = 1; c < columns.size(); ++c) {
            QAction *a = menu.addAction(columns[c].Caption);
            a->setCheckable(true);
            // Set before the signal is connected, so filling the menu does not touch the header.
            a->setChecked(!header->isSectionHidden(c));
            connect(a, &QAction::toggled, header, [header, c](bool on) { header->setSectionHidden(c, !on); });
        }
        menu.exec(header->mapToGlobal(p));
    });
    (uzavery ? fProxyUzavery : fProxyMaterial) = new tPickerProxy(this);
    tPickerProxy *proxy = uzavery ? fProxyUzavery : fProxyMaterial;
    // refresh() follows the new filter because the row count, the position and the focus-dependent
    // commands can all have changed.
    connect(filter, &QLineEdit::textChanged, this, [this, proxy](const QString &t) {
        proxy->SetFilterText(t);
        refresh();
    });
    return panel;
}

// Loads the project's constructions and connects picker, models and views for both grids. It also
// restores the stored layouts and shows only the panels that have content.
void T_VyberKonstrukce::Prepare(const tProjectConstructions &source)
{
    fPicker = std::make_unique<tPickerJinde>(source);
    for (bool uzavery : {false, true}) {
        QTreeView *view = uzavery ? grUzavery : grMaterial;
        tPickerProxy *proxy = uzavery ? fProxyUzavery : fProxyMaterial;
        auto &model = uzavery ? fModelUzavery : fModelMaterial;
        view->setModel(nullptr);
        proxy->setSourceModel(nullptr);
        model = std::make_unique<tPickerModel>(uzavery ? fPicker->Uzavery() : fPicker->Material(), uzavery);
        proxy->setSourceModel(model.get());
        // Turns sorting on; the column number does not matter because lessThan uses its own keys.
        proxy->sort(0);
        auto *&group = uzavery ? fGroupUzavery : fGroupMaterial;
        delete group;
        group = new tPickerGroupModel(proxy, this);
        // A filtered or re-sorted tree opens fully again.
        connect(group, &QAbstractItemModel::modelReset, view, [this, view] {
            if (fStrom)
                showTree(view);
        });
        view->setModel(fStrom ? static_cast<QAbstractItemModel *>(group) : proxy);
        if (fStrom)
            showTree(view);
        // Comes after setModel, as the header has no sections before it. Default visibility and
        // widths are set first, then a stored state overrides them, so the user's own layout wins.
        const auto columns = tPickerModel::Columns(uzavery);
        for (int c = 0; c < columns.size(); ++c)
            view->header()->setSectionHidden(c, !columns[c].Visible);
        view->setColumnWidth(0, 28);
        view->setColumnWidth(1, 170);
        view->setColumnWidth(2, 380);
        view->setColumnWidth(3, 110);
        const QByteArray stored = Tdm::LoadViewFromConfig(layoutId(uzavery));
        if (!stored.isEmpty())
            view->header()->restoreState(stored);
        connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { refresh(); });
    }
    pnMaterial->setVisible(fPicker->HasMaterial());
    pnUzavery->setVisible(fPicker->HasUzavery());
    if (fPicker->HasMaterial() && fPicker->HasUzavery()) {
        const int design = 220;
        // The stored closures height matters only when both panels share the splitter. A dialog
        // 640 high with the default 220 asks for 420 and 220; with a stored 600 the materials
        // would be left 40 and get 100 instead.
        const int h = gSettingsIni ? gSettingsIni->ReadInteger(kSection, QStringLiteral("grUzaveryHeight"), design) : design;
        spSplitter->setSizes({qMax(100, height() - h), h});
    }
    refresh();
}

// Returns false and leaves both lists as they were when nothing was prepared or the user
// cancelled. Result() takes the closures first, the reverse of this method's own order.
bool T_VyberKonstrukce::RunVyber(QStringList &idsMaterial, QStringList &idsUzavery)
{
    if (!fPicker)
        return false;
    if (exec() != QDialog::Accepted)
        return false;
    fPicker->Result(idsUzavery, idsMaterial);
    return true;
}

void T_VyberKonstrukce::done(int result)
{
    // When EditOK() is false, the row last clicked without a modifier is toggled now. This happens
    // before exec() returns, so Result() in RunVyber already sees the mark. The first part of
    // fClicked says whether the row is in the closures grid.
    if (result == QDialog::Accepted && fPicker && !fPicker->EditOK() && fClicked.second >= 0) {
        (fClicked.first ? fPicker->Uzavery() : fPicker->Material()).Toggle(fClicked.second);
        (fClicked.first ? fModelUzavery : fModelMaterial)->MarksChanged();
    }
    // Runs for Storno as well: column layout and splitter height are kept even if the choice is
    // dropped.
    saveLayouts();
    T_HelpDialog::done(result);
}

void T_VyberKonstrukce::saveLayouts()
{
    if (!fPicker)
        return;
    Tdm::SaveViewToConfig(grMaterial->header()->saveState(), layoutId(false));
    Tdm::SaveViewToConfig(grUzavery->header()->saveState(), layoutId(true));
    // A panel shown alone fills the splitter, so its height says nothing about how the two share
    // it and is not stored.
    if (fPicker->HasMaterial() && fPicker->HasUzavery() && gSettingsIni)
        gSettingsIni->WriteInteger(kSection, QStringLiteral("grUzaveryHeight"), pnUzavery->height());
}

// Leads from an index of either view mode to the row in the picker's table: tree row to proxy row
// if needed, then proxy row to source row. Gives -1 for no index or a compartment node. Marks must
// be set by this number, as sorting and filtering shift the visible rows.
int T_VyberKonstrukce::TableRowOf(bool uzavery, const QModelIndex &index) const
{
    if (!index.isValid())
        return -1;
    tPickerProxy *proxy = uzavery ? fProxyUzavery : fProxyMaterial;
    int proxyRow = index.row();
    if (index.model() == (uzavery ? fGroupUzavery : fGroupMaterial))
        proxyRow = (uzavery ? fGroupUzavery : fGroupMaterial)->RowOf(index);
    if (proxyRow < 0)
        return -1;
    const QModelIndex i = proxy->index(proxyRow, 0);
    return i.isValid() ? proxy->mapToSource(i).row() : -1;
}

void T_VyberKonstrukce::SetStrom(bool on)
{
    fStrom = on;
    if (acStrom->isChecked() != on)
        acStrom->setChecked(on);
    // Before Prepare there are no models to switch; fStrom stays set and Prepare chooses the model
    // by it.
    if (!fPicker)
        return;
    for (bool uzavery : {false, true}) {
        QTreeView *view = uzavery ? grUzavery : grMaterial;
        // A new model makes the header start over, so widths and hidden columns are saved here and
        // restored after the switch.
        const QByteArray state = view->header()->saveState();
        QAbstractItemModel *model = on ? static_cast<QAbstractItemModel *>(uzavery ? fGroupUzavery : fGroupMaterial)
                                       : static_cast<QAbstractItemModel *>(uzavery ? fProxyUzavery : fProxyMaterial);
        view->setModel(model);
        view->setRootIsDecorated(on);
        view->header()->restoreState(state);
        // The rows below a node are indented; their check boxes stay in sight.
        view->setColumnWidth(0, on ? 28 + 2 * view->indentation() : 28);
        if (on)
            showTree(view);
        // setModel gave the view a new selection model, so the connection made for the previous
        // one no longer reports row changes.
        connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { refresh(); });
    }
    refresh();
}

// Counts rows of the proxy, that is of the flat list; with the tree shown, nodes are not counted.
int T_VyberKonstrukce::TableRow(bool uzavery, int viewRow) const
{
    tPickerProxy *proxy = uzavery ? fProxyUzavery : fProxyMaterial;
    const QModelIndex i = proxy->index(viewRow, 0);
    return i.isValid() ? proxy->mapToSource(i).row() : -1;
}

// Alt is tested first and so wins over Ctrl. On a plain double click the first press only records
// the row in fClicked, and the double click then toggles it once. A negative row, as from a
// compartment node, does nothing.
void T_VyberKonstrukce::ClickRow(bool uzavery, int tableRow, Qt::KeyboardModifiers modifiers, bool doubleClick)
{
    if (!fPicker || tableRow < 0)
        return;
    tPickerTable &table = uzavery ? fPicker->Uzavery() : fPicker->Material();
    if (modifiers & Qt::AltModifier)
        table.ToggleUsekOf(tableRow);
    else if ((modifiers & Qt::ControlModifier) || doubleClick)
        table.Toggle(tableRow);
    else {
        // A plain click marks nothing, but until something is marked it is
        // the row OK takes, as in any list.
        fClicked = {uzavery, tableRow};
        refresh();
        return;
    }
    (uzavery ? fModelUzavery : fModelMaterial)->MarksChanged();
    refresh();
}

void T_VyberKonstrukce::markFocused(bool uzavery, bool mark)
{
    QTreeView *view = uzavery ? grUzavery : grMaterial;
    const int row = TableRowOf(uzavery, view->currentIndex());
    if (!fPicker || row < 0)
        return;
    tPickerTable &table = uzavery ? fPicker->Uzavery() : fPicker->Material();
    // Passes the field value and not the displayed name, so compartments that share a name are
    // told apart by their values. Rows hidden by the filter are not looked at here; the call names
    // only the compartment.
    table.MarkUsek(table.Value(row, QStringLiteral("PU")).toString(), mark);
    (uzavery ? fModelUzavery : fModelMaterial)->MarksChanged();
    refresh();
}

bool T_VyberKonstrukce::eventFilter(QObject *watched, QEvent *event)
{
    const bool inMaterial = watched == grMaterial->viewport() || watched == grMaterial;
    const bool inUzavery = watched == grUzavery->viewport() || watched == grUzavery;
    if (!inMaterial && !inUzavery)
        return T_HelpDialog::eventFilter(watched, event);
    QTreeView *view = inUzavery ? grUzavery : grMaterial;
    const bool isViewport = watched == view->viewport();
    if (isViewport
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick
            || event->type() == QEvent::MouseButtonRelease)) {
        // Every click is ours: the marks change only as the hint says, and
        // the grid's own check handling never sees the click.
        auto *m = static_cast<QMouseEvent *>(event);
        // Releases and other buttons are swallowed too, or the view would act on half of a click.
        if (event->type() == QEvent::MouseButtonRelease || m->button() != Qt::LeftButton)
            return true;
        const QModelIndex index = view->indexAt(m->position().toPoint());
        if (!index.isValid())
            return true;
        view->setFocus();
        view->setCurrentIndex(index);
        // Only a top-level index with children in tree mode is a node. With an indentation of 20,
        // a press at x = 12 opens or closes it, while one at x = 45 just focuses it.
        if (view->model()->hasChildren(index.siblingAtColumn(0)) && !index.parent().isValid() && fStrom) {
            // A compartment node opens and closes; it carries no mark.
            if (event->type() == QEvent::MouseButtonDblClick || m->position().x() < view->indentation())
                view->setExpanded(index.siblingAtColumn(0), !view->isExpanded(index.siblingAtColumn(0)));
            return true;
        }
        ClickRow(inUzavery, TableRowOf(inUzavery, index), m->modifiers(),
                 event->type() == QEvent::MouseButtonDblClick);
        return true;
    }
    if (!isViewport && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space
        && view->currentIndex().isValid()) {
        // Space acts as a Ctrl click on the current row. On a compartment node the table row is
        // -1, and ClickRow leaves the marks alone.
        ClickRow(inUzavery, TableRowOf(inUzavery, view->currentIndex()), Qt::ControlModifier, false);
        return true;
    }
    return T_HelpDialog::eventFilter(watched, event);
}

// Brings buttons, commands and position labels into line with the marks and the focus. Whatever
// changes either of them has to end here.
void T_VyberKonstrukce::refresh()
{
    // OK is open as soon as a row was clicked, even without a mark, because done() then takes that
    // row.
    const bool okEnabled = fPicker && (fPicker->EditOK() || fClicked.second >= 0);
    acOK->setEnabled(okEnabled);
    btOK->setEnabled(okEnabled);
    for (bool uzavery : {false, true}) {
        QTreeView *view = uzavery ? grUzavery : grMaterial;
        tPickerProxy *proxy = uzavery ? fProxyUzavery : fProxyMaterial;
        const int count = proxy->rowCount();
        int current = 0;
        // The position is counted in the proxy, so it is the same in list and tree: the third of
        // 12 filtered rows reads "3 z 12". Without a focused row, or on a compartment node, it
        // reads "0 z 12".
        if (const int tableRow = TableRowOf(uzavery, view->currentIndex()); tableRow >= 0) {
            auto *model = (uzavery ? fModelUzavery : fModelMaterial).get();
            current = proxy->mapFromSource(model->index(tableRow, 0)).row() + 1;
        }
        (uzavery ? lbNavUzavery : lbNavMaterial)->setText(QStringLiteral("%1 z %2").arg(current).arg(count));
        // Each grid's commands depend on its own focused row, since markFocused takes the
        // compartment from there.
        const bool focused = TableRowOf(uzavery, view->currentIndex()) >= 0;
        (uzavery ? acVyberDverePU : acVyberK)->setEnabled(focused);
        (uzavery ? acOdeberDverePU : acOdeberK)->setEnabled(focused);
    }
}

bool RunVyberKonstrukce(const QString &caption, const tProjectConstructions &source, QStringList &idsUzavery,
                        QStringList &idsMaterial, QWidget *parent)
{
    T_VyberKonstrukce dlg(parent);
    dlg.setWindowTitle(caption);
    dlg.Prepare(source);
    // The lists change places here: this function takes closures first, RunVyber takes materials
    // first. Both have the same type, so the compiler would not notice a mix-up.
    return dlg.RunVyber(idsMaterial, idsUzavery);
}
