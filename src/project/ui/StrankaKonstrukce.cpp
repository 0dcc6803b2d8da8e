/*
 * Shows the records of two tables in two stacked grids, each with a text filter, a navigator and a
 * row of extra buttons. A row number passes through three numberings: the view's row is mapped by
 * the proxy to a row of the model, and TableRow turns that into the table's own row, which is what
 * callers get and what Delete takes. The proxy decides which rows are seen, by PU value and by the
 * typed text. Committed edits and confirmed deletions are reported through onEdited. Column widths
 * follow the contents until a saved layout has been restored, after which they are left alone.
 */
#include "StrankaKonstrukce.h"

#include "KonstrukceTable.h"
#include "ShowDialog.h"
#include "Tdm.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

// --- TKonstrukceProxy ---------------------------------------------------------------

void TKonstrukceProxy::SetPU(const QString &pu)
{
    // Choosing a PU also ends the show-all state, since the row test compares fPU only while fAll
    // is false.
    fPU = pu;
    fAll = false;
    invalidateFilter();
}

void TKonstrukceProxy::SetText(const QString &text)
{
    fText = text.trimmed();
    invalidateFilter();
}

// A row must pass the PU test and then the text test. The row being edited is excused from the
// first, so it does not vanish while its PU is still blank or differs, but it still has to match
// the typed text.
bool TKonstrukceProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    auto *t = qobject_cast<tKonstrukceTable *>(sourceModel());
    if (!t)
        return true;
    const int row = t->TableRow(sourceRow);
    if (!fAll && t->Value(row, QStringLiteral("PU")).toString() != fPU && row != t->EditRow())
        return false;
    if (fText.isEmpty())
        return true;
    // Plain text is wrapped in asterisks, so "abc" becomes "*abc*". Text with its own * or ? is
    // taken as the user wrote it, and because the pattern is unanchored "a?c" also finds "xabcx".
    const QString pattern = QRegularExpression::wildcardToRegularExpression(
        fText.contains(u'*') || fText.contains(u'?') ? fText : QStringLiteral("*%1*").arg(fText),
        QRegularExpression::UnanchoredWildcardConversion);
    const QRegularExpression re(pattern, QRegularExpression::CaseInsensitiveOption);
    // All columns of the model are searched by their displayed text, hidden ones included, so a
    // row can stay for a match the user does not see.
    for (int c = 0; c < t->columnCount(); ++c)
        if (re.match(t->index(sourceRow, c, sourceParent).data().toString()).hasMatch())
            return true;
    return false;
}

QVariant TKonstrukceProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    const QVariant v = QSortFilterProxyModel::headerData(section, orientation, role);
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return v;
    // Broken at the blank nearest its middle, a caption needs half the
    // width: the columns as far as the verdict fit the page beside the rooms.
    QString t = v.toString();
    // For "ab cd efgh" the middle is 5 and the blanks are at 2 and 5, so the break falls at 5. On
    // a tie the earlier blank stays. A caption without blanks leaves zlom at -1 and comes back
    // unbroken.
    const qsizetype stred = t.size() / 2;
    qsizetype zlom = -1;
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t[i] == u' ' && (zlom < 0 || qAbs(i - stred) < qAbs(zlom - stred)))
            zlom = i;
    if (zlom > 0)
        t[zlom] = u'\n';
    return t;
}

// --- TUsekDelegate -------------------------------------------------------------------

QWidget *TUsekDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The combo shows names but carries the GUIDs as data, with a blank first entry for no choice.
    // fUseky is called for each new editor, so the list is as fresh as its source; it must hold a
    // callable function.
    auto *combo = new QComboBox(parent);
    combo->addItem(QString(), QString());
    for (const tUsekInfo &u : fUseky())
        combo->addItem(u.Name, u.GUID);
    return combo;
}

void TUsekDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    // findData gives -1 for a value that is not in the list; max turns that into 0, the blank
    // entry.
    combo->setCurrentIndex(std::max(0, combo->findData(index.data(Qt::EditRole).toString())));
}

void TUsekDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // The GUID is written, not the name the user sees.
    model->setData(index, static_cast<QComboBox *>(editor)->currentData(), Qt::EditRole);
}

// --- TKonstrukceGrid ----------------------------------------------------------------

TKonstrukceGrid::TKonstrukceGrid(tKonstrukceTable &table, const QString &name, const QStringList &shownFields,
                                 QWidget *parent)
    : QWidget(parent), fTable(table)
{
    // The table is only referenced, not owned, and the lambdas below use it too, so it must
    // outlive the grid. The widgets made here belong to the grid through their Qt parents.
    setObjectName(name);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);

    // The filter row with the page's own buttons beside it; the navigator
    // below keeps the standard buttons and the record count.
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    Filtr = new QLineEdit(this);
    Filtr->setObjectName(name + QStringLiteral("Filtr"));
    Filtr->setPlaceholderText(QStringLiteral("Zde můžete položky filtrovat"));
    Filtr->setClearButtonEnabled(true);
    Filtr->setMinimumWidth(120);
    top->addWidget(Filtr, 1);
    fCustom = new QToolBar(this);
    fCustom->setObjectName(name + QStringLiteral("Tlacitka"));
    fCustom->setToolButtonStyle(Qt::ToolButtonTextOnly);
    top->addWidget(fCustom);
    l->addLayout(top);

    fProxy = new TKonstrukceProxy(this);
    fProxy->setSourceModel(&table);
    // A changed value is filtered again by itself, so a record can leave or enter the view after
    // an edit without a call to invalidateFilter.
    fProxy->setDynamicSortFilter(true);
    View = new QTableView(this);
    View->setObjectName(name + QStringLiteral("View"));
    View->setModel(fProxy);
    View->setSelectionBehavior(QAbstractItemView::SelectRows);
    View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Double click is left out of the edit triggers because it is passed on to onDoubleClick
    // below.
    View->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                          | QAbstractItemView::SelectedClicked);
    View->verticalHeader()->setDefaultSectionSize(View->fontMetrics().height() + 6);
    View->verticalHeader()->hide();
    View->setAlternatingRowColors(true);
    QHeaderView *h = View->horizontalHeader();
    h->setSectionsMovable(true);
    h->setHighlightSections(false);
    // The default columns in their order; every other field stays hidden
    // until the user shows it from the header's menu.
    for (int c = 0; c < table.columnCount(); ++c)
        h->setSectionHidden(c, !shownFields.contains(tKonstrukceTable::ColumnField(c)));
    // Places are filled from the left, so a later move never disturbs those already set. With
    // logical columns 0 1 2 3 and wanted 3 then 1, the order becomes 3 0 1 2 and then 3 1 0 2. A
    // name without a column is skipped.
    for (int i = 0; i < shownFields.size(); ++i) {
        const int c = tKonstrukceTable::ColumnOf(shownFields[i]);
        if (c >= 0)
            h->moveSection(h->visualIndex(c), i);
    }
    h->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(h, &QWidget::customContextMenuRequested, this, [this, h](const QPoint &pos) {
        QMenu menu;
        for (int v = 0; v < h->count(); ++v) {
            // The menu follows the order on screen, but each action keeps the logical index, which
            // stays right when columns are moved. Captions come from the table itself, so they
            // lack the line break the proxy puts in.
            const int c = h->logicalIndex(v);
            QAction *a = menu.addAction(fTable.headerData(c, Qt::Horizontal).toString());
            a->setCheckable(true);
            a->setChecked(!h->isSectionHidden(c));
            connect(a, &QAction::toggled, h, [h, c](bool on) { h->setSectionHidden(c, !on); });
        }
        menu.exec(h->mapToGlobal(pos));
    });
    l->addWidget(View, 1);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    Nav = new QToolBar(this);
    Nav->setObjectName(name + QStringLiteral("Nav"));
    Nav->setIconSize(QSize(16, 16));
    Nav->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto add = [&](const char *objName, const QString &text, const QString &hint, auto slot) {
        QAction *a = Nav->addAction(text);
        a->setObjectName(QLatin1String(objName));
        a->setToolTip(hint);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    // The values -2 and 2 mean first and last; anything else is a step from the current row, held
    // within the rows. With 5 rows and row 4 current, a step of 1 gives 5 and is cut back to 4.
    // Without a current row the step counts from 0. The buttons hold copies of this lambda, so it
    // may go out of scope with the constructor.
    auto go = [this](int to) {
        const int n = fProxy->rowCount();
        if (n == 0)
            return;
        const int cur = View->currentIndex().isValid() ? View->currentIndex().row() : 0;
        const int row = to == -2 ? 0 : to == 2 ? n - 1 : std::clamp(cur + to, 0, n - 1);
        const int col = View->currentIndex().isValid() ? View->currentIndex().column()
                                                       : View->horizontalHeader()->logicalIndex(0);
        View->setCurrentIndex(fProxy->index(row, col));
    };
    add("nbFirst", QStringLiteral("|◀"), QStringLiteral("Na první záznam"), [go] { go(-2); });
    add("nbPrior", QStringLiteral("◀"), QStringLiteral("Předchozí záznam"), [go] { go(-1); });
    add("nbNext", QStringLiteral("▶"), QStringLiteral("Další záznam"), [go] { go(1); });
    add("nbLast", QStringLiteral("▶|"), QStringLiteral("Poslední záznam"), [go] { go(2); });
    add("nbDelete", QStringLiteral("−"), QStringLiteral("Vymazat záznam"), [this] { deleteSelected(); });
    add("nbPost", QStringLiteral("✓"), QStringLiteral("Zapsat úpravy"), [this] { fTable.Post(); });
    add("nbCancel", QStringLiteral("✗"), QStringLiteral("Zrušit úpravy"), [this] { fTable.Cancel(); });
    // The triggered slot is empty because the work hangs on toggled, which carries the new state.
    QAction *filtr = add("nbFilter", QStringLiteral("Filtr"), QStringLiteral("Nastavit filtr"), [] {});
    filtr->setCheckable(true);
    filtr->setChecked(true);
    connect(filtr, &QAction::toggled, Filtr, [this](bool on) {
        Filtr->setVisible(on);
        // Clearing the text reaches SetText through textChanged and lifts the filter; otherwise a
        // hidden field would go on hiding rows.
        if (!on)
            Filtr->clear();
    });
    Nav->addSeparator();
    bottom->addWidget(Nav);
    bottom->addStretch(1);
    Info = new QLabel(this);
    Info->setObjectName(name + QStringLiteral("Info"));
    bottom->addWidget(Info);
    l->addLayout(bottom);

    connect(Filtr, &QLineEdit::textChanged, fProxy, &TKonstrukceProxy::SetText);
    connect(View, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (onDoubleClick && index.isValid())
            onDoubleClick(fTable.TableRow(fProxy->mapToSource(index).row()));
    });
    // Columns are fitted once the event loop is back, not for each value
    // a walk over the rows writes.
    fFit = new QTimer(this);
    fFit->setSingleShot(true);
    fFit->setInterval(0);
    connect(fFit, &QTimer::timeout, this, [this] { fitColumns(true); });
    connect(&table, &QAbstractItemModel::dataChanged, this, [this] {
        updateInfo();
        fFit->start();
    });
    connect(fProxy, &QAbstractItemModel::modelReset, this, [this] {
        updateInfo();
        fFit->start();
    });
    connect(fProxy, &QAbstractItemModel::rowsInserted, this, [this] {
        updateInfo();
        fFit->start();
    });
    // Fewer rows never need wider columns, so only the count is renewed here.
    connect(fProxy, &QAbstractItemModel::rowsRemoved, this, [this] { updateInfo(); });
    // The selection model is created by setModel, so this link has to come after it.
    connect(View->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { updateInfo(); });
    // This delegate serves the columns without one of their own; SetUseky makes the same link for
    // its columns. The view linked itself to the delegate earlier, and Qt runs slots in the order
    // of connection, so the value is in the model before onEdited runs.
    connect(View->itemDelegate(), &QAbstractItemDelegate::commitData, this, [this] {
        if (onEdited)
            onEdited();
    });
    updateInfo();
    fitColumns(false);
    // A view made narrower or wider fits its columns anew.
    View->viewport()->installEventFilter(this);
}

// The event is only observed and always passed on. The fitting waits for the timer, so sections
// are not resized in the middle of the viewport's own resize.
bool TKonstrukceGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == View->viewport() && event->type() == QEvent::Resize && fFitting)
        fFit->start();
    return QWidget::eventFilter(watched, event);
}

QByteArray TKonstrukceGrid::SaveLayout() const
{
    return View->horizontalHeader()->saveState();
}

// An empty or rejected layout returns false and leaves the automatic fitting as it was. A restored
// one turns fitting off, or the next data change would overwrite the saved widths.
bool TKonstrukceGrid::LoadLayout(const QByteArray &layout)
{
    if (layout.isEmpty() || !View->horizontalHeader()->restoreState(layout))
        return false;
    fFitting = false;
    return true;
}

void TKonstrukceGrid::fitColumns(bool grow)
{
    if (!fFitting)
        return;
    // Wide enough for the caption and the values (growing only, so a width
    // the user chose stays), but a long name does not push the other
    // columns out of sight.
    QHeaderView *h = View->horizontalHeader();
    for (int c = 0; c < h->count(); ++c) {
        if (h->isSectionHidden(c))
            continue;
        // The old width is read first because resizeColumnToContents overwrites it.
        const int was = h->sectionSize(c);
        View->resizeColumnToContents(c);
        // With grow, a column of 100 whose contents need 180 becomes 180, and one of 300 whose
        // contents need 400 stays at 300. Without grow the old width does not count, and contents
        // of 400 give 260.
        h->resizeSection(c, std::max(grow ? was : 0, std::min(h->sectionSize(c), 260)));
    }
    fitVerdict();
}

void TKonstrukceGrid::fitVerdict()
{
    // The verdict is what the page is read for: the columns before it give
    // up width, the widest first, down to their captions' own, until it is
    // in sight (their long values are cut).
    QHeaderView *h = View->horizontalHeader();
    const int verdikt = tKonstrukceTable::ColumnOf(QStringLiteral("Vyhodnoceni"));
    const int mista = View->viewport()->width();
    if (verdikt < 0 || h->isSectionHidden(verdikt) || mista <= 0)
        return;
    QList<int> pred;
    int sirka = 0;
    // Hidden columns take no room. The verdict's own width counts in the sum, but it stays out of
    // pred and so is never narrowed.
    for (int v = 0; v <= h->visualIndex(verdikt); ++v) {
        const int c = h->logicalIndex(v);
        if (h->isSectionHidden(c))
            continue;
        sirka += h->sectionSize(c);
        if (c != verdikt)
            pred << c;
    }
    // No column goes below its header's size hint, nor below 40 pixels.
    const auto nejmene = [h](int c) { return std::max(h->sectionSizeHint(c), 40); };
    for (int navic = sirka - mista; navic > 0;) {
        int nejsirsi = -1;
        for (int c : std::as_const(pred))
            if (h->sectionSize(c) > nejmene(c) && (nejsirsi < 0 || h->sectionSize(c) > h->sectionSize(nejsirsi)))
                nejsirsi = c;
        // Every column is down to its least width, so the verdict stays partly out of sight and
        // the user has to scroll.
        if (nejsirsi < 0)
            return;
        // At most 8 pixels are taken at a time, so that the wide columns level out. With widths
        // 200 and 190 and 20 to save, the first gives 8 twice and is at 184, then the second gives
        // 4 and is at 186. The step is at least 1, so the loop ends.
        const int dej = std::min({navic, 8, h->sectionSize(nejsirsi) - nejmene(nejsirsi)});
        h->resizeSection(nejsirsi, h->sectionSize(nejsirsi) - dej);
        navic -= dej;
    }
}

void TKonstrukceGrid::SetUseky(std::function<QList<tUsekInfo>()> useky)
{
    // One delegate serves both columns. The view does not take ownership of a delegate set for a
    // column, so it is made the parent here.
    auto *d = new TUsekDelegate(std::move(useky), View);
    for (const char *f : {"PU", "PU2"})
        View->setItemDelegateForColumn(tKonstrukceTable::ColumnOf(QLatin1String(f)), d);
    connect(d, &QAbstractItemDelegate::commitData, this, [this] {
        if (onEdited)
            onEdited();
    });
}

// The toolbar owns the action. It does nothing until the caller connects to the one returned; the
// number becomes part of its object name.
QAction *TKonstrukceGrid::AddCustom(int number, const QString &hint, const QString &text)
{
    QAction *a = fCustom->addAction(text);
    a->setObjectName(QStringLiteral("nbCustom%1").arg(number));
    a->setToolTip(hint);
    return a;
}

// Gives the table's row, not the position in the view, or -1 when nothing is current.
int TKonstrukceGrid::CurrentRow() const
{
    const QModelIndex i = View->currentIndex();
    return i.isValid() ? fTable.TableRow(fProxy->mapToSource(i).row()) : -1;
}

// Only rows that pass the filter are listed. They are sorted by table row, so the result does not
// depend on the order in the view.
QList<int> TKonstrukceGrid::ShownRows() const
{
    QList<int> rows;
    for (int r = 0; r < fProxy->rowCount(); ++r)
        rows << fTable.TableRow(fProxy->mapToSource(fProxy->index(r, 0)).row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Positions are shown from 1, so the third of 12 rows reads "3 z 12"; without a current row the
// first number is 0.
void TKonstrukceGrid::updateInfo()
{
    const QModelIndex i = View->currentIndex();
    Info->setText(QStringLiteral("%1 z %2").arg(i.isValid() ? i.row() + 1 : 0).arg(fProxy->rowCount()));
}

void TKonstrukceGrid::deleteSelected()
{
    QList<int> rows;
    for (const QModelIndex &i : View->selectionModel()->selectedRows())
        rows << fTable.TableRow(fProxy->mapToSource(i).row());
    // With no whole row selected, the current record is meant instead.
    if (rows.isEmpty() && CurrentRow() >= 0)
        rows << CurrentRow();
    if (rows.isEmpty())
        return;
    // The second button is the default, so a hasty Enter does not delete.
    if (ShowDialogMessage(QStringLiteral("Potvrzení"), QStringLiteral("Vymazat vybrané záznamy?"), QString(),
                          MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)
        != mrYes)
        return;
    // Deleting from the highest row down keeps the remaining numbers valid: with rows 2 and 5,
    // removing 2 first would move the other to 4.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int r : rows)
        fTable.Delete(r);
    // Reported once after the whole batch, not for each record.
    if (onEdited)
        onEdited();
}

// --- TStrankaKonstrukce ---------------------------------------------------------------

TStrankaKonstrukce::TStrankaKonstrukce(tKonstrukceTable &material, tKonstrukceTable &uzavery, bool projekt,
                                       QWidget *parent)
    : QWidget(parent)
{
    setObjectName(projekt ? QStringLiteral("pnKonstrukceAll") : QStringLiteral("pnKonstrukce"));
    const QStringList spolecne{"TabID", "TabSPB", "TabOdolnost", "FullOdolnost", "Vyhodnoceni", "ShortPopis",
                               "FullVlastnosti"};
    QStringList sloupceM = QStringList{"FullNazev"} + spolecne + QStringList{"PodkladText"};
    QStringList sloupceU = QStringList{"PU2", "FullNazev"} + spolecne;
    if (projekt) {
        // Each insert goes to the front, so the later one ends up first: Objekt, PU, then the
        // rest.
        sloupceM.insert(0, QStringLiteral("PU"));
        sloupceM.insert(0, QStringLiteral("Objekt"));
        sloupceU.insert(0, QStringLiteral("PU"));
        sloupceU.insert(0, QStringLiteral("Objekt"));
    }
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    spKonstrukce = new QSplitter(Qt::Vertical, this);
    spKonstrukce->setObjectName(QStringLiteral("spKonstrukce"));
    l->addWidget(spKonstrukce);
    const QString prefix = projekt ? QStringLiteral("All") : QString();
    grMaterial = new TKonstrukceGrid(material, QStringLiteral("grMaterial") + prefix, sloupceM, spKonstrukce);
    grUzavery = new TKonstrukceGrid(uzavery, QStringLiteral("grUzavery") + prefix, sloupceU, spKonstrukce);
    spKonstrukce->addWidget(grMaterial);
    spKonstrukce->addWidget(grUzavery);

    struct Button { const char *material, *uzavery, *text; };
    const Button buttons[] = {
        {"Přidat vlastní konstrukci", "Přidat vlastní uzávěr", "Vlastní"},
        {"Přidat konstrukci z databáze", "Přidat uzávěr z databáze", "Z databáze"},
        {"Přidat použitou konstrukci", "Přidat použité uzávěry", "Použité"},
        {"Zaktualizovat vyhodnocení", "Aktualizovat vyhodnocení", "Vyhodnotit"},
    };
    // The project page takes only the first two buttons, numbers 16 and 17; the other page has 16
    // to 19.
    const int count = projekt ? 2 : 4;
    for (int i = 0; i < count; ++i) {
        fTlacitka[0][i] = grMaterial->AddCustom(16 + i, QString::fromUtf8(buttons[i].material),
                                                QString::fromUtf8(buttons[i].text));
        fTlacitka[1][i] = grUzavery->AddCustom(16 + i, QString::fromUtf8(buttons[i].uzavery),
                                               QString::fromUtf8(buttons[i].text));
    }
}

// Grid 0 is grMaterial and 1 is grUzavery. Numbers start at 16, as given to AddCustom, so 17 is
// index 1; anything outside the array gives nullptr.
QAction *TStrankaKonstrukce::Tlacitko(int grid, int number) const
{
    const int i = number - 16;
    return grid >= 0 && grid < 2 && i >= 0 && i < 4 ? fTlacitka[grid][i] : nullptr;
}

// The result of LoadLayout is not needed: where no layout is stored, the grid keeps its default
// columns and goes on fitting them. The suffix must be the one used in SaveLayouts, as it is part
// of the key.
void TStrankaKonstrukce::LoadLayouts(const QString &suffix)
{
    grMaterial->LoadLayout(Tdm::LoadViewFromConfig(QStringLiteral("Material") + suffix));
    grUzavery->LoadLayout(Tdm::LoadViewFromConfig(QStringLiteral("Uzavery") + suffix));
}

void TStrankaKonstrukce::SaveLayouts(const QString &suffix) const
{
    Tdm::SaveViewToConfig(grMaterial->SaveLayout(), QStringLiteral("Material") + suffix);
    Tdm::SaveViewToConfig(grUzavery->SaveLayout(), QStringLiteral("Uzavery") + suffix);
}
