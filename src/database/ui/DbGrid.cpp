#include "DbGrid.h"

#include "DataSetModel.h"
#include "LiteDataSet.h"

#include <QCollator>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kRowTest = QStringLiteral("TDbGrid.Filter");
}

// Sorting only; the row marker of the focused row in the vertical header.
class tDbGridProxy : public QSortFilterProxyModel
{
public:
    explicit tDbGridProxy(QObject *parent) : QSortFilterProxyModel(parent)
    {
        // Czech order (ě with e, ch after h) whatever the system's locale.
        fCollator.setCaseSensitivity(Qt::CaseInsensitive);
        fCollator.setNumericMode(true);
    }
    int markedRow = -1;
    QSet<int> checkColumns;
    QSet<int> editableColumns;
    QHash<int, QStringList> valueTexts;

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = QSortFilterProxyModel::flags(index);
        if (checkColumns.contains(index.column()) && (f & Qt::ItemIsEditable)
            && editableColumns.contains(index.column()))
            f |= Qt::ItemIsUserCheckable;
        return f;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role == Qt::CheckStateRole && (flags(index) & Qt::ItemIsUserCheckable))
            return QSortFilterProxyModel::setData(
                index, value.toInt() == Qt::Checked ? 1 : 0, Qt::EditRole);
        return QSortFilterProxyModel::setData(index, value, role);
    }

    // Yes/no values as check marks, never as "true" and "false".
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::CheckStateRole)
            return QSortFilterProxyModel::data(index, role);
        const QVariant v = QSortFilterProxyModel::data(index, Qt::DisplayRole);
        const bool check = v.typeId() == QMetaType::Bool || checkColumns.contains(index.column());
        if (!check) {
            if (role != Qt::DisplayRole)
                return {};
            const auto texts = valueTexts.constFind(index.column());
            if (texts != valueTexts.cend() && !v.isNull()) {
                bool ok = false;
                const int i = v.toInt(&ok);
                if (ok && i >= 0 && i < texts->size())
                    return texts->at(i);
            }
            return v;
        }
        if (role == Qt::DisplayRole)
            return {};
        return v.isNull() ? QVariant() : QVariant(v.toBool() ? Qt::Checked : Qt::Unchecked);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Vertical) {
            if (role == Qt::DisplayRole)
                return section == markedRow ? QStringLiteral("▶") : QString();
            if (role == Qt::TextAlignmentRole)
                return int(Qt::AlignCenter);
            return {};
        }
        return QSortFilterProxyModel::headerData(section, orientation, role);
    }
    void setMarked(int row)
    {
        if (row == markedRow)
            return;
        const int old = markedRow;
        markedRow = row;
        if (old >= 0 && old < rowCount())
            emit headerDataChanged(Qt::Vertical, old, old);
        if (row >= 0 && row < rowCount())
            emit headerDataChanged(Qt::Vertical, row, row);
    }

protected:
    bool lessThan(const QModelIndex &l, const QModelIndex &r) const override
    {
        // By the stored values: dates as SQLite keeps them sort in time order.
        const QVariant a = l.data(Qt::EditRole), b = r.data(Qt::EditRole);
        const bool an = !a.isValid() || a.isNull(), bn = !b.isValid() || b.isNull();
        if (an || bn)
            return an && !bn;
        const auto ta = a.typeId(), tb = b.typeId();
        const bool numeric = (ta == QMetaType::Int || ta == QMetaType::LongLong || ta == QMetaType::Double)
                             && (tb == QMetaType::Int || tb == QMetaType::LongLong || tb == QMetaType::Double);
        if (numeric)
            return a.toDouble() < b.toDouble();
        return fCollator.compare(a.toString(), b.toString()) < 0;
    }

private:
    QCollator fCollator{QLocale(QLocale::Czech, QLocale::Czechia)};
};

TDbGrid::TDbGrid(QWidget *parent) : QWidget(parent)
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    fFilterRow = new QWidget(this);
    fFilterRow->setObjectName(QStringLiteral("pnFilterRow"));
    fFilterInner = new QWidget(fFilterRow);
    fPrompt = new QLabel(QStringLiteral("klikněte zde pro zadání filtru"), fFilterInner);
    fPrompt->setObjectName(QStringLiteral("lbFilterPrompt"));
    fPrompt->setAttribute(Qt::WA_TransparentForMouseEvents);
    fPrompt->setStyleSheet(QStringLiteral("color: gray; padding-left: 4px;"));
    lay->addWidget(fFilterRow);

    fView = new QTableView(this);
    fView->setObjectName(QStringLiteral("tvGrid"));
    fView->setSelectionBehavior(QAbstractItemView::SelectRows);
    fView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fView->setSortingEnabled(false);
    fView->setWordWrap(false);
    fView->horizontalHeader()->setSectionsMovable(true);
    fView->horizontalHeader()->setHighlightSections(false);
    fView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fView->verticalHeader()->setDefaultSectionSize(fView->fontMetrics().height() + 6);
    fView->verticalHeader()->setFixedWidth(18);
    fView->installEventFilter(this);
    lay->addWidget(fView, 1);

    fNavigator = new QWidget(this);
    fNavigator->setObjectName(QStringLiteral("pnNavigator"));
    auto *nav = new QHBoxLayout(fNavigator);
    nav->setContentsMargins(2, 2, 2, 2);
    nav->setSpacing(1);
    auto button = [this, nav](const char *name, QStyle::StandardPixmap icon, const QString &hint) {
        auto *b = new QToolButton(fNavigator);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(hint);
        b->setAutoRaise(true);
        nav->addWidget(b);
        return b;
    };
    fFirst = button("btFirst", QStyle::SP_MediaSkipBackward, QStringLiteral("První záznam"));
    fPrior = button("btPrior", QStyle::SP_MediaSeekBackward, QStringLiteral("Předchozí záznam"));
    fNext = button("btNext", QStyle::SP_MediaSeekForward, QStringLiteral("Další záznam"));
    fLast = button("btLast", QStyle::SP_MediaSkipForward, QStringLiteral("Poslední záznam"));
    fDelete = button("btDelete", QStyle::SP_TrashIcon, QStringLiteral("Odstranit vybrané záznamy"));
    fRefresh = button("btRefresh", QStyle::SP_BrowserReload, QStringLiteral("Obnovit"));
    fInfo = new QLabel(fNavigator);
    fInfo->setObjectName(QStringLiteral("lbNavigatorInfo"));
    nav->addSpacing(8);
    nav->addWidget(fInfo);
    nav->addStretch(1);
    lay->addWidget(fNavigator);

    auto move = [this](int row) {
        if (!fProxy || fProxy->rowCount() == 0)
            return;
        row = qBound(0, row, fProxy->rowCount() - 1);
        const QModelIndex current = fView->currentIndex();
        const int col = current.isValid() ? current.column() : fView->horizontalHeader()->logicalIndexAt(0);
        fView->setCurrentIndex(fProxy->index(row, qMax(0, col)));
    };
    connect(fFirst, &QToolButton::clicked, this, [move] { move(0); });
    connect(fPrior, &QToolButton::clicked, this, [this, move] { move(fView->currentIndex().row() - 1); });
    connect(fNext, &QToolButton::clicked, this, [this, move] { move(fView->currentIndex().row() + 1); });
    connect(fLast, &QToolButton::clicked, this, [this, move] { move(fProxy ? fProxy->rowCount() - 1 : 0); });
    connect(fDelete, &QToolButton::clicked, this, &TDbGrid::deleteRequested);
    connect(fRefresh, &QToolButton::clicked, this, [this] {
        if (fDataSet)
            fDataSet->Refresh();
    });

    fFilterTimer = new QTimer(this);
    fFilterTimer->setSingleShot(true);
    fFilterTimer->setInterval(FilterDelay);
    connect(fFilterTimer, &QTimer::timeout, this, &TDbGrid::ApplyFilterNow);

    connect(fView->horizontalHeader(), &QHeaderView::sectionResized, this, &TDbGrid::placeFilterEdits);
    connect(fView->horizontalHeader(), &QHeaderView::sectionMoved, this, &TDbGrid::placeFilterEdits);
    connect(fView->horizontalHeader(), &QHeaderView::geometriesChanged, this, &TDbGrid::placeFilterEdits);
    connect(fView->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TDbGrid::placeFilterEdits);
    connect(fView, &QTableView::doubleClicked, this, &TDbGrid::activated);
    updateNavigator();
}

TDbGrid::~TDbGrid()
{
    // The view and models go first, while their signals still reach a grid.
    if (fDataSet)
        disconnect(fDataSet, nullptr, this, nullptr);
    delete fView;
    delete fProxy;
    delete fModel;
    fView = nullptr;
    if (fDataSet)
        fDataSet->SetRowTest(kRowTest, {});
}

void TDbGrid::SetDataSet(tLiteDataSet *dataSet, const QString &keyField)
{
    if (fDataSet) {
        disconnect(fDataSet, nullptr, this, nullptr);
        fDataSet->SetRowTest(kRowTest, {});
    }
    fDataSet = dataSet;
    fKeyField = keyField;
    delete fProxy;
    delete fModel;
    fModel = nullptr;
    fProxy = nullptr;
    if (!dataSet)
        return;
    fModel = new tDataSetModel(dataSet, this);
    fProxy = new tDbGridProxy(this);
    fProxy->setSourceModel(fModel);
    fProxy->setSortCaseSensitivity(Qt::CaseInsensitive);
    for (const QString &f : std::as_const(fCheckFields))
        if (ColumnOf(f) >= 0)
            fProxy->checkColumns.insert(ColumnOf(f));
    if (!fEditableFields.isEmpty()) {
        for (const QString &f : dataSet->FieldNames())
            if (!fEditableFields.contains(f, Qt::CaseInsensitive))
                fModel->SetReadOnly(f);
        for (const QString &f : std::as_const(fEditableFields))
            if (ColumnOf(f) >= 0)
                fProxy->editableColumns.insert(ColumnOf(f));
    }
    for (auto it = fValueTexts.cbegin(); it != fValueTexts.cend(); ++it)
        if (ColumnOf(it.key()) >= 0)
            fProxy->valueTexts.insert(ColumnOf(it.key()), it.value());
    fView->setModel(fProxy);
    connect(fView->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TDbGrid::focusedRowChanged);
    connect(fView->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TDbGrid::selectionChanged);
    connect(fProxy, &QAbstractItemModel::modelReset, this, [this] {
        rebuildColumns();
        syncFromDataSet();
    });
    connect(dataSet, &tLiteDataSet::currentChanged, this, &TDbGrid::syncFromDataSet);
    connect(fProxy, &QAbstractItemModel::layoutChanged, this, &TDbGrid::syncFromDataSet);
    rebuildColumns();
    fView->horizontalHeader()->setResizeContentsPrecision(100);
    fView->resizeColumnsToContents();
    for (auto it = fDefaultWidths.cbegin(); it != fDefaultWidths.cend(); ++it)
        if (ColumnOf(it.key()) >= 0)
            fView->setColumnWidth(ColumnOf(it.key()), it.value());
    if (!fDefaultSort.isEmpty() && ColumnOf(fDefaultSort) >= 0)
        fProxy->sort(ColumnOf(fDefaultSort), fDefaultDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
    fView->setSortingEnabled(true);
    if (!fDefaultSort.isEmpty() && ColumnOf(fDefaultSort) >= 0)
        fView->horizontalHeader()->setSortIndicator(ColumnOf(fDefaultSort), fDefaultDescending
                                                                               ? Qt::DescendingOrder
                                                                               : Qt::AscendingOrder);
    pushFilter();
    syncFromDataSet();
}

void TDbGrid::SetColumn(const QString &field, const QString &caption, tColumnKind kind)
{
    fColumns.insert(field.toLower(), {caption, kind});
    if (fModel)
        rebuildColumns();
}

void TDbGrid::SetDefaultSort(const QString &field, bool descending)
{
    fDefaultSort = field;
    fDefaultDescending = descending;
    if (fProxy && ColumnOf(field) >= 0)
        fView->sortByColumn(ColumnOf(field), descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

int TDbGrid::ColumnOf(const QString &field) const
{
    return fDataSet ? fDataSet->FieldIndex(field) : -1;
}

bool TDbGrid::IsColumnVisible(const QString &field) const
{
    const int c = ColumnOf(field);
    return c >= 0 && !fView->isColumnHidden(c);
}

void TDbGrid::SetColumnVisible(const QString &field, bool visible)
{
    const int c = ColumnOf(field);
    if (c < 0)
        return;
    const auto it = fColumns.constFind(field.toLower());
    if (it != fColumns.constEnd() && it->second == ckNever)
        visible = false;
    fView->setColumnHidden(c, !visible);
    placeFilterEdits();
}

void TDbGrid::rebuildColumns()
{
    if (!fDataSet || !fModel)
        return;
    const QStringList fields = fDataSet->FieldNames();
    // Hidden state of columns already known survives a reset; new ones take their kind.
    for (int c = 0; c < fields.size(); ++c) {
        const QString key = fields[c].toLower();
        const auto it = fColumns.constFind(key);
        if (it != fColumns.constEnd())
            fModel->SetCaption(fields[c], it->first);
        QLineEdit *&edit = fEdits[key];
        if (!edit) {
            edit = new QLineEdit(fFilterInner);
            edit->setObjectName(QStringLiteral("edFilter_") + fields[c]);
            edit->setFrame(false);
            edit->installEventFilter(this);
            edit->setProperty("field", fields[c]);
            connect(edit, &QLineEdit::textEdited, this, [this] { fFilterTimer->start(); updatePrompt(); });
            connect(edit, &QLineEdit::returnPressed, this, &TDbGrid::ApplyFilterNow);
            fView->setColumnHidden(c, it != fColumns.constEnd() && it->second != ckShown);
            edit->setText(fFilter.Pattern(fields[c]));
        }
    }
    fPrompt->raise();
    placeFilterEdits();
}

void TDbGrid::placeFilterEdits()
{
    if (!fView)
        return;
    QHeaderView *h = fView->horizontalHeader();
    const int height = fView->fontMetrics().height() + 8;
    fFilterRow->setFixedHeight(height);
    const int left = fView->frameWidth() + (fView->verticalHeader()->isVisible() ? fView->verticalHeader()->width() : 0);
    fFilterInner->setGeometry(left, 0, fView->viewport()->width(), height);
    for (auto it = fEdits.cbegin(); it != fEdits.cend(); ++it) {
        const int c = ColumnOf(it.value()->property("field").toString());
        if (c < 0 || fView->isColumnHidden(c)) {
            it.value()->hide();
            continue;
        }
        it.value()->setGeometry(h->sectionViewportPosition(c), 0, h->sectionSize(c) - 1, height - 1);
        it.value()->show();
    }
    fPrompt->setGeometry(0, 0, fFilterInner->width(), height);
    updatePrompt();
}

void TDbGrid::updatePrompt()
{
    bool empty = true, focused = false;
    for (QLineEdit *e : std::as_const(fEdits)) {
        empty = empty && e->text().isEmpty();
        focused = focused || e->hasFocus();
    }
    fPrompt->setVisible(empty && !focused);
    fPrompt->raise();
}

bool TDbGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        if (qobject_cast<QLineEdit *>(watched))
            updatePrompt();
    if (watched == fView && event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && fView->currentIndex().isValid()) {
            emit activated();
            return true;
        }
    }
    if (watched == fView && event->type() == QEvent::Resize)
        QTimer::singleShot(0, this, &TDbGrid::placeFilterEdits);
    return QWidget::eventFilter(watched, event);
}

void TDbGrid::ApplyFilterNow()
{
    fFilterTimer->stop();
    tGridFilter f;
    f.active = true;
    if (fDataSet)
        for (const QString &field : fDataSet->FieldNames()) {
            QLineEdit *e = fEdits.value(field.toLower());
            if (e && !e->text().isEmpty())
                f.SetPattern(field, e->text());
        }
    if (f == fFilter)
        return;
    fFilter = f;
    pushFilter();
    emit filterChanged();
}

void TDbGrid::SetFilter(const tGridFilter &filter)
{
    fFilterTimer->stop();
    fFilter = filter;
    for (QLineEdit *e : std::as_const(fEdits))
        e->setText(fFilter.Pattern(e->property("field").toString()));
    updatePrompt();
    pushFilter();
    emit filterChanged();
}

void TDbGrid::ClearFilter()
{
    SetFilter(tGridFilter());
}

void TDbGrid::SetFilterActive(bool active)
{
    if (fFilter.active == active)
        return;
    fFilter.active = active;
    pushFilter();
    emit filterChanged();
}

void TDbGrid::pushFilter()
{
    if (!fDataSet)
        return;
    if (fFilter.isEmpty() || !fFilter.active)
        fDataSet->SetRowTest(kRowTest, {});
    else
        fDataSet->SetRowTest(kRowTest, [f = fFilter](const tLiteDataSet &ds, const QVariantList &row) {
            return f.Accepts(ds, row);
        });
}

int TDbGrid::sourceRowOf(int viewRow) const
{
    return fProxy ? fProxy->mapToSource(fProxy->index(viewRow, 0)).row() : -1;
}

int TDbGrid::viewRowOfSource(int sourceRow) const
{
    if (!fModel || sourceRow < 0)
        return -1;
    return fProxy->mapFromSource(fModel->index(sourceRow, 0)).row();
}

void TDbGrid::syncFromDataSet()
{
    if (fSyncing || !fDataSet || !fProxy)
        return;
    fSyncing = true;
    const int row = viewRowOfSource(fDataSet->RecNo());
    if (row >= 0 && fView->currentIndex().row() != row) {
        const QModelIndex current = fView->currentIndex();
        int col = current.isValid() ? current.column() : -1;
        if (col < 0 || fView->isColumnHidden(col))
            col = fView->horizontalHeader()->logicalIndexAt(0);
        fView->selectionModel()->setCurrentIndex(fProxy->index(row, qMax(0, col)),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    fProxy->setMarked(row);
    fSyncing = false;
    updateNavigator();
    emit focusedChanged();
}

void TDbGrid::focusedRowChanged()
{
    if (fSyncing || !fDataSet)
        return;
    const int src = sourceRowOf(fView->currentIndex().row());
    fSyncing = true;
    if (src >= 0 && src != fDataSet->RecNo())
        fDataSet->MoveTo(src);
    fProxy->setMarked(fView->currentIndex().row());
    fSyncing = false;
    updateNavigator();
    emit focusedChanged();
}

void TDbGrid::updateNavigator()
{
    const int count = fProxy ? fProxy->rowCount() : 0;
    const int index = fView->currentIndex().isValid() ? fView->currentIndex().row() + 1 : 0;
    fInfo->setText(QStringLiteral("%1 z %2").arg(index).arg(count));
    fFirst->setEnabled(index > 1);
    fPrior->setEnabled(index > 1);
    fNext->setEnabled(index < count);
    fLast->setEnabled(index < count);
}

QVariant TDbGrid::FocusedKey() const
{
    if (!fDataSet || fDataSet->IsEmpty())
        return {};
    const int src = sourceRowOf(fView->currentIndex().row());
    const int kc = fDataSet->FieldIndex(fKeyField);
    if (src < 0 || kc < 0)
        return {};
    return fDataSet->Value(src, kc);
}

QVariantList TDbGrid::SelectedKeys() const
{
    QVariantList keys;
    if (!fDataSet || !fView->selectionModel())
        return keys;
    const int kc = fDataSet->FieldIndex(fKeyField);
    QList<int> rows;
    for (const QModelIndex &i : fView->selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    for (int r : rows)
        keys << fDataSet->Value(sourceRowOf(r), kc);
    return keys;
}

void TDbGrid::FocusFirst()
{
    fFirst->click();
    if (fProxy && fProxy->rowCount() > 0 && fView->currentIndex().row() != 0)
        fView->setCurrentIndex(fProxy->index(0, qMax(0, fView->horizontalHeader()->logicalIndexAt(0))));
}

void TDbGrid::ClearSelection()
{
    if (fView->selectionModel())
        fView->selectionModel()->clearSelection();
}

bool TDbGrid::SelectKey(const QVariant &key)
{
    if (!fDataSet || !fProxy)
        return false;
    const int kc = fDataSet->FieldIndex(fKeyField);
    for (int r = 0; r < fDataSet->RecordCount(); ++r)
        if (fDataSet->Value(r, kc) == key) {
            const int vr = viewRowOfSource(r);
            if (vr < 0)
                return false;
            QModelIndex current = fView->currentIndex();
            int col = current.isValid() ? current.column() : fView->horizontalHeader()->logicalIndexAt(0);
            fView->selectionModel()->setCurrentIndex(fProxy->index(vr, qMax(0, col)),
                                                     QItemSelectionModel::ClearAndSelect
                                                         | QItemSelectionModel::Rows);
            fView->scrollTo(fProxy->index(vr, qMax(0, col)));
            return true;
        }
    return false;
}

void TDbGrid::SetMultiSelect(bool on)
{
    fView->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

tGridLayout TDbGrid::Layout(bool withFilter) const
{
    tGridLayout l;
    if (!fDataSet)
        return l;
    const QStringList fields = fDataSet->FieldNames();
    QHeaderView *h = fView->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        l.columns << tGridLayout::Column{fields.value(c), h->sectionSize(c), !h->isSectionHidden(c)};
    }
    if (h->isSortIndicatorShown() && h->sortIndicatorSection() >= 0 && h->sortIndicatorSection() < fields.size()) {
        l.sortField = fields.value(h->sortIndicatorSection());
        l.sortDescending = h->sortIndicatorOrder() == Qt::DescendingOrder;
    }
    if (withFilter)
        l.filter = fFilter;
    return l;
}

void TDbGrid::ApplyLayout(const tGridLayout &layout)
{
    if (!fDataSet)
        return;
    QHeaderView *h = fView->horizontalHeader();
    int visual = 0;
    for (const tGridLayout::Column &c : layout.columns) {
        const int logical = ColumnOf(c.field);
        if (logical < 0)
            continue;
        h->moveSection(h->visualIndex(logical), visual++);
        if (c.width > 0)
            h->resizeSection(logical, c.width);
        SetColumnVisible(c.field, c.visible);
    }
    if (!layout.sortField.isEmpty() && ColumnOf(layout.sortField) >= 0)
        fView->sortByColumn(ColumnOf(layout.sortField),
                            layout.sortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
    if (layout.filter)
        SetFilter(*layout.filter);
    placeFilterEdits();
    if (fChooser)
        fillChooser();
}

bool TDbGrid::RestoreLayout(const QByteArray &bytes)
{
    const auto l = tGridLayout::Load(bytes);
    if (!l)
        return false;
    ApplyLayout(*l);
    return true;
}

void TDbGrid::ShowColumnChooser()
{
    if (!fChooser) {
        fChooser = new QDialog(this, Qt::Tool);
        fChooser->setObjectName(QStringLiteral("dlgColumnChooser"));
        fChooser->setWindowTitle(QStringLiteral("Seznam sloupců"));
        auto *lay = new QVBoxLayout(fChooser);
        fChooserList = new QListWidget(fChooser);
        fChooserList->setObjectName(QStringLiteral("lbColumns"));
        lay->addWidget(fChooserList);
        connect(fChooserList, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
            SetColumnVisible(item->data(Qt::UserRole).toString(), item->checkState() == Qt::Checked);
        });
        fChooser->resize(260, 420);
    }
    fillChooser();
    fChooser->show();
    fChooser->raise();
}

void TDbGrid::fillChooser()
{
    if (!fChooserList || !fDataSet)
        return;
    const QSignalBlocker block(fChooserList);
    fChooserList->clear();
    for (const QString &field : fDataSet->FieldNames()) {
        const auto it = fColumns.constFind(field.toLower());
        if (it != fColumns.constEnd() && it->second == ckNever)
            continue;
        auto *item = new QListWidgetItem(it != fColumns.constEnd() ? it->first : field, fChooserList);
        item->setData(Qt::UserRole, field);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(IsColumnVisible(field) ? Qt::Checked : Qt::Unchecked);
    }
}

void TDbGrid::SetDeleteVisible(bool visible)
{
    fDelete->setVisible(visible);
}

void TDbGrid::SetDeleteEnabled(bool enabled)
{
    fDelete->setEnabled(enabled);
}
