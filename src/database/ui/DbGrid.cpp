/*
 * Shows the rows of a tLiteDataSet in a table with filter edits, sorting, grouping with summaries
 * and a navigator. Rows pass through a chain of models: the dataset's model, a sorting proxy, a
 * proxy that puts in group headers, and then the view. A row number therefore means something else
 * at each stage, and sourceRowOf and viewRowOfSource translate, while a column keeps one number
 * throughout. Filtering is done by a row test on the dataset, not by the proxies. The current
 * record is held by both the dataset and the view, and two handlers guarded by fSyncing keep them
 * together.
 */
#include "DbGrid.h"

#include "DataSetModel.h"
#include "Format.h"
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
#include <QAbstractProxyModel>
#include <QColor>
#include <QFont>
#include <QMenu>
#include <cmath>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The name under which the grid both sets and lifts its row test, so the two have to agree on it.
const QString kRowTest = QStringLiteral("TDbGrid.Filter");
}

// Sorting only; the grouping view above it marks the focused row.
class tDbGridProxy : public QSortFilterProxyModel
{
public:
    explicit tDbGridProxy(QObject *parent) : QSortFilterProxyModel(parent)
    {
        // Czech order (ě with e, ch after h) whatever the system's locale.
        fCollator.setCaseSensitivity(Qt::CaseInsensitive);
        // Digits inside a text compare as numbers: "A2" sorts before "A10".
        fCollator.setNumericMode(true);
    }
    // Columns shown as check marks whatever type their values have, for instance integers 0 and 1.
    QSet<int> checkColumns;
    // Columns whose mark the user may toggle. A check column missing here shows its state but does
    // not react to a click.
    QSet<int> editableColumns;
    // By column, the texts shown in place of the integers 0, 1, 2 and so on; the value is the
    // position in the list.
    QHash<int, QStringList> valueTexts;

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // The mark can be toggled only if three things agree: the model lets the cell be edited,
        // and the column is in both sets.
        Qt::ItemFlags f = QSortFilterProxyModel::flags(index);
        if (checkColumns.contains(index.column()) && (f & Qt::ItemIsEditable)
            && editableColumns.contains(index.column()))
            f |= Qt::ItemIsUserCheckable;
        return f;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // A toggled mark is stored as 1 or 0 through the edit role, the role that sorting,
        // grouping and summaries read.
        if (role == Qt::CheckStateRole && (flags(index) & Qt::ItemIsUserCheckable))
            return QSortFilterProxyModel::setData(
                index, value.toInt() == Qt::Checked ? 1 : 0, Qt::EditRole);
        return QSortFilterProxyModel::setData(index, value, role);
    }

    // Yes/no values as check marks, never as "true" and "false".
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Other roles pass through untouched, the edit role among them, so a replaced text or a
        // check mark never reaches the comparisons.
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
                // A value outside the list, or one that is no integer, is shown as it stands: with
                // two texts 1 gives the second one and 5 stays 5.
                if (ok && i >= 0 && i < texts->size())
                    return texts->at(i);
            }
            return v;
        }
        if (role == Qt::DisplayRole)
            return {};
        // A null gets no mark at all, which sets it apart from an unchecked "no".
        return v.isNull() ? QVariant() : QVariant(v.toBool() ? Qt::Checked : Qt::Unchecked);
    }

    // Grouping orders by the group columns first, always ascending, then by
    // the user's sort within each group.
    QList<int> groupColumns;

    // -1, 0 or 1 by the stored values: dates as SQLite keeps them sort in time order.
    int compareValues(const QVariant &a, const QVariant &b) const
    {
        // Nulls come before all values and equal each other. Without the equal case two nulls
        // would each be less than the other, and the sort would have no valid order.
        const bool an = !a.isValid() || a.isNull(), bn = !b.isValid() || b.isNull();
        if (an || bn)
            return an == bn ? 0 : (an ? -1 : 1);
        // Booleans, integers and doubles compare with one another as doubles. Any other pair, a
        // number against a text included, goes to the collator as text.
        const auto ta = a.typeId(), tb = b.typeId();
        const bool numeric = (ta == QMetaType::Int || ta == QMetaType::LongLong || ta == QMetaType::Double
                              || ta == QMetaType::Bool)
                             && (tb == QMetaType::Int || tb == QMetaType::LongLong || tb == QMetaType::Double
                                 || tb == QMetaType::Bool);
        if (numeric) {
            const double x = a.toDouble(), y = b.toDouble();
            return x < y ? -1 : (y < x ? 1 : 0);
        }
        const int c = fCollator.compare(a.toString(), b.toString());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }

protected:
    bool lessThan(const QModelIndex &l, const QModelIndex &r) const override
    {
        if (!groupColumns.isEmpty()) {
            // A descending sort asks with the rows swapped; the groups stay ascending.
            const bool swapped = sortOrder() == Qt::DescendingOrder;
            // To learn whether row 3 goes before row 7, a descending sort calls with l = 7 and r =
            // 3. Swapping back gives left = 3 and right = 7, so row 3 comes first when its group
            // value is the smaller one.
            const int left = swapped ? r.row() : l.row(), right = swapped ? l.row() : r.row();
            for (int gc : groupColumns) {
                // The group values are fetched by row from the source model, because l and r point
                // only at the column being sorted.
                const int c = compareValues(sourceModel()->index(left, gc).data(Qt::EditRole),
                                            sourceModel()->index(right, gc).data(Qt::EditRole));
                // The outermost group column that differs decides. Only rows equal in all of them
                // get to the user's sort below.
                if (c != 0)
                    return c < 0;
            }
        }
        return compareValues(l.data(Qt::EditRole), r.data(Qt::EditRole)) < 0;
    }

private:
    QCollator fCollator{QLocale(QLocale::Czech, QLocale::Czechia)};
};


// The rows of a grouped grid: a header row opens each group (its column's
// caption, value and number of rows, with the summaries), the rows of the
// group follow unless it is collapsed. Over the sorted proxy, whose order
// already keeps each group together.
class tDbGridGroups : public QAbstractProxyModel
{
public:
    // One shown row, either a header with level, key and text or a data row with its place in the
    // sorted proxy. Exactly one of level and source is -1.
    struct Entry
    {
        int level = -1;  // -1: a data row
        int source = -1; // row of the sorted proxy (data rows)
        QString key;     // group identity (header rows)
        QString text;
    };

    explicit tDbGridGroups(tDbGridProxy *source, QObject *parent) : QAbstractProxyModel(parent), fSource(source)
    {
        QAbstractProxyModel::setSourceModel(source);
        // Any of these changes can move the places where groups begin, so the whole list is made
        // anew instead of being patched.
        connect(source, &QAbstractItemModel::modelReset, this, &tDbGridGroups::rebuild);
        connect(source, &QAbstractItemModel::layoutChanged, this, &tDbGridGroups::rebuild);
        connect(source, &QAbstractItemModel::rowsInserted, this, &tDbGridGroups::rebuild);
        connect(source, &QAbstractItemModel::rowsRemoved, this, &tDbGridGroups::rebuild);
        // Ungrouped rows are the source's one to one: an edited cell stays an
        // edited cell, without a reset that would lose the selection.
        connect(source, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &first, const QModelIndex &last, const QList<int> &roles) {
                    // A new value can put a row into another group or change a sum, so grouping or
                    // summaries call for a rebuild. Otherwise rows match by number and the signal
                    // goes on with the same cells. The comparison of sizes covers a list that is
                    // out of step with the source.
                    if (!columns.isEmpty() || !sums.isEmpty() || fRows.size() != fSource->rowCount()) {
                        rebuild();
                        return;
                    }
                    emit dataChanged(index(first.row(), first.column()), index(last.row(), last.column()), roles);
                });
        connect(source, &QAbstractItemModel::headerDataChanged, this,
                [this](Qt::Orientation o, int first, int last) {
                    // Only column captions come from the source. The row header belongs to this
                    // model, which draws the focus mark in it.
                    if (o == Qt::Horizontal)
                        emit headerDataChanged(o, first, last);
                });
    }

    // Together with sums and collapsed this is plain input for rebuild: a change shows only after
    // the next rebuild.
    QList<int> columns;                          // group columns of the source, outermost first
    QList<QPair<int, tGridSummary::tKind>> sums; // summary columns
    // Keys of the closed groups. Keys and not row numbers, so a group stays closed when a rebuild
    // moves its header.
    QSet<QString> collapsed;
    // The shown row with the focus mark, -1 for none. A rebuild clears it, and the grid sets it
    // again after the reset.
    int markedRow = -1;

    // The row has to be in range here; isHeader and rowOfSource do their own checks.
    const Entry &entry(int row) const { return fRows.at(row); }
    bool isHeader(int row) const { return row >= 0 && row < fRows.size() && fRows[row].level >= 0; }
    int rowOfSource(int sourceRow) const
    {
        // -1 stands both for a row out of range and for one hidden in a collapsed group.
        return sourceRow >= 0 && sourceRow < fFromSource.size() ? fFromSource[sourceRow] : -1;
    }
    void toggle(int row)
    {
        if (!isHeader(row))
            return;
        const QString key = fRows[row].key;
        // remove tells whether the key was there, so one call tests and opens. A key that was
        // missing is added, which closes the group.
        if (!collapsed.remove(key))
            collapsed.insert(key);
        rebuild();
    }

    // Builds the list in one pass. At each row it finds the outermost level whose group changes,
    // finishes the old headers from there inwards, opens new ones and then adds the row. Equal
    // group values must already lie side by side, or one group would get several headers. With one
    // group column holding A, A, B the result is header A, two rows, header B and one row, five
    // entries in all.
    void rebuild()
    {
        beginResetModel();
        fRows.clear();
        const int n = fSource->rowCount();
        const int levels = int(columns.size());
        // Rows skipped below keep the -1, which is how the grid learns that a record is not on
        // screen.
        fFromSource.fill(-1, n);
        // The key of the group open at each level; it contains the values of the outer levels as
        // well.
        QStringList open(levels);
        // Where the group opened at each level, for counting its rows.
        QList<int> headerAt(levels, -1);
        QList<int> firstRow(levels, 0);
        // Writes the texts of the open headers from the innermost level out to the given one. This
        // has to wait until the group ends, since the number of rows and the sums are not known
        // sooner. A level whose header was hidden has -1 and is passed over.
        auto close = [&](int level, int end) {
            for (int l = levels - 1; l >= level; --l)
                if (headerAt[l] >= 0)
                    fRows[headerAt[l]].text = headerText(l, firstRow[l], end);
        };
        int hiddenBelow = -1; // the level of a collapsed group whose rows are skipped
        for (int r = 0; r < n; ++r) {
            int changed = levels;
            QString key;
            for (int l = 0; l < levels; ++l) {
                // The separator keeps neighbouring values apart; without it "ab" with "c" and "a"
                // with "bc" would make the same key.
                key += valueKey(r, columns[l]) + QChar(0x1f);
                // Only the first difference counts. As the key grows from the outside in, a change
                // further out alters the inner keys too: with groups by year and month, the same
                // month in a new year opens a new group.
                if (changed == levels && (r == 0 || key != open[l]))
                    changed = l;
                open[l] = key;
            }
            if (changed < levels) {
                // The old groups must be finished before firstRow and headerAt are overwritten for
                // the new ones.
                close(changed, r);
                // Skipping ends when a group changes at the collapsed level or further out. With
                // level 0 collapsed, a change at level 1 leaves the rows hidden, since 0 >= 1 is
                // false.
                if (hiddenBelow >= changed)
                    hiddenBelow = -1;
                for (int l = changed; l < levels; ++l) {
                    firstRow[l] = r;
                    headerAt[l] = -1;
                    // Headers nested in a collapsed group are hidden too, and the -1 just stored
                    // makes close ignore them.
                    if (hiddenBelow >= 0)
                        continue;
                    headerAt[l] = int(fRows.size());
                    // The text stays empty until close fills it in. headerText puts together the
                    // same key, level, colon and values, to choose its triangle, so both places
                    // must change together.
                    fRows.append({l, -1, QString::number(l) + u':' + open[l], QString()});
                    if (collapsed.contains(fRows.last().key))
                        hiddenBelow = l;
                }
            }
            if (hiddenBelow >= 0)
                continue;
            fFromSource[r] = int(fRows.size());
            fRows.append({-1, r, QString(), QString()});
        }
        // No later row closes the last groups, so it is done here. With an empty source there is
        // no header and nothing happens.
        close(0, n);
        markedRow = -1;
        endResetModel();
    }

    // The table is flat, and an index carries only its row and column, so what it points at can
    // change with the next rebuild.
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override
    {
        if (parent.isValid() || row < 0 || row >= fRows.size() || column < 0 || column >= columnCount())
            return {};
        return createIndex(row, column);
    }
    QModelIndex parent(const QModelIndex &) const override { return {}; }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(fRows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : fSource->columnCount();
    }
    QModelIndex mapToSource(const QModelIndex &index) const override
    {
        // A header stands for no source row and maps to an invalid index, which is why flags and
        // data answer for headers themselves.
        if (!index.isValid() || isHeader(index.row()))
            return {};
        return fSource->index(fRows[index.row()].source, index.column());
    }
    QModelIndex mapFromSource(const QModelIndex &source) const override
    {
        // A row inside a collapsed group gives an invalid index, just as an invalid source does.
        const int row = source.isValid() ? rowOfSource(source.row()) : -1;
        return row < 0 ? QModelIndex() : index(row, source.column());
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Enabled so that a click can toggle the group, but without the flag that would make it
        // selectable.
        if (index.isValid() && isHeader(index.row()))
            return Qt::ItemIsEnabled;
        return QAbstractProxyModel::flags(index);
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (!isHeader(index.row()))
            return QAbstractProxyModel::data(index, role);
        const Entry &e = fRows[index.row()];
        switch (role) {
        case Qt::DisplayRole:
            // The text is given for one column only; updateSpans stretches that cell over the
            // columns after it.
            return index.column() == textColumn ? QVariant(e.text) : QVariant();
        case Qt::ToolTipRole:
            return e.text;
        case Qt::FontRole: {
            QFont f;
            f.setBold(true);
            return f;
        }
        case Qt::BackgroundRole:
            return QColor(0xe8, 0xec, 0xf2);
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Vertical) {
            // The row header shows the mark alone, without row numbers.
            if (role == Qt::DisplayRole)
                return section == markedRow ? QStringLiteral("▶") : QString();
            if (role == Qt::TextAlignmentRole)
                return int(Qt::AlignCenter);
            return {};
        }
        return fSource->headerData(section, orientation, role);
    }
    void setMarked(int row)
    {
        if (row == markedRow)
            return;
        // Both rows have to be announced, or the old mark would stay painted. The old number is
        // checked against the present row count first.
        const int old = markedRow;
        markedRow = row;
        if (old >= 0 && old < rowCount())
            emit headerDataChanged(Qt::Vertical, old, old);
        if (row >= 0 && row < rowCount())
            emit headerDataChanged(Qt::Vertical, row, row);
    }

    // The column that shows a header's text (the first one shown).
    int textColumn = 0;

private:
    // Reads the edit role, so groups and sums rest on stored values and not on the texts shown for
    // them.
    QVariant value(int row, int column) const { return fSource->index(row, column).data(Qt::EditRole); }
    QString valueKey(int row, int column) const
    {
        const QVariant v = value(row, column);
        // Null has a symbol of its own as its key. Null and an empty text thus form two groups,
        // though shownValue writes the same words for both.
        return v.isNull() ? QStringLiteral("\u2400") : v.toString();
    }
    QString shownValue(int row, int column) const
    {
        const QVariant v = value(row, column);
        if (v.isNull() || (v.typeId() != QMetaType::Bool && v.toString().isEmpty()))
            return QStringLiteral("(prázdné)");
        const QVariant shown = fSource->index(row, column).data(Qt::DisplayRole);
        // A check column has no display text, so yes and no are written out from the stored value.
        if (v.typeId() == QMetaType::Bool || fSource->checkColumns.contains(column))
            return v.toBool() ? QStringLiteral("ano") : QStringLiteral("ne");
        return shown.toString();
    }
    QString caption(int column) const
    {
        return fSource->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    // Czech needs three forms: one for 1, one for 2 to 4, and one for 0 and for 5 and more.
    static QString rows(int n)
    {
        if (n == 1)
            return QStringLiteral("1 záznam");
        if (n >= 2 && n <= 4)
            return QStringLiteral("%1 záznamy").arg(n);
        return QStringLiteral("%1 záznamů").arg(n);
    }
    // Describes the proxy rows from first up to but not including end: 4 and 7 mean three rows.
    // They share one group, so the row first can supply the group's value and key.
    QString headerText(int level, int first, int end) const
    {
        QStringList parts{rows(end - first)};
        for (const auto &[column, kind] : sums) {
            double total = 0, low = 0, high = 0;
            int count = 0;
            for (int r = first; r < end; ++r) {
                bool ok = false;
                const double x = value(r, column).toDouble(&ok);
                // Nulls and texts that are no numbers are left out of the count as well, so the
                // average of 10, null and 20 is 15 and not 10.
                if (!ok || value(r, column).isNull())
                    continue;
                total += x;
                // The first number sets both bounds. Starting from 0 would give 5 and 8 a minimum
                // of 0.
                low = count == 0 ? x : qMin(low, x);
                high = count == 0 ? x : qMax(high, x);
                ++count;
            }
            // A group without any number says nothing about this column, which also keeps the
            // average from dividing by zero.
            if (count == 0)
                continue;
            const double result = kind == tGridSummary::skSum   ? total
                                   : kind == tGridSummary::skMin ? low
                                   : kind == tGridSummary::skMax ? high
                                                                 : total / count;
            // One call with three texts replaces all markers at once, so a percent sign with a
            // digit in a caption is not taken for a marker.
            parts << QStringLiteral("%1 %2: %3").arg(SummaryName(kind), caption(column), number(result));
        }
        const QString indent(level * 4, u' ');
        const QString mark = collapsed.contains(QString::number(level) + u':' + keyAt(level, first))
                                 ? QStringLiteral("▶ ")
                                 : QStringLiteral("▼ ");
        return QStringLiteral("%1%2%3: %4 (%5)")
            .arg(indent, mark, caption(columns[level]), shownValue(first, columns[level]), parts.join(QStringLiteral("; ")));
    }
    // Has to join values and separators just as rebuild does, or the triangle would not match the
    // collapsed set.
    QString keyAt(int level, int row) const
    {
        QString key;
        for (int l = 0; l <= level; ++l)
            key += valueKey(row, columns[l]) + QChar(0x1f);
        return key;
    }
    // Whole values are written without decimals and others with two: 12 stays 12, and 12.5 becomes
    // 12,50.
    static QString number(double x)
    {
        // Decimal comma, as every number the user reads.
        return Format(x == std::floor(x) ? QStringLiteral("%.0f") : QStringLiteral("%.2f"), {x});
    }

public:
    static QString SummaryName(tGridSummary::tKind kind)
    {
        switch (kind) {
        case tGridSummary::skSum: return QStringLiteral("součet");
        case tGridSummary::skAverage: return QStringLiteral("průměr");
        case tGridSummary::skMin: return QStringLiteral("min.");
        case tGridSummary::skMax: return QStringLiteral("max.");
        }
        return {};
    }

private:
    // The same object as the source model, kept under its own type to reach checkColumns. The grid
    // deletes it, not this class.
    tDbGridProxy *fSource;
    // From a shown row to its entry.
    QList<Entry> fRows;
    // The way back, from a row of the sorted proxy to the shown row. Only rebuild fills the two
    // lists, so they always match each other.
    QList<int> fFromSource;
};

// Builds the widgets from top to bottom: group box, filter row, table, navigator. There is no
// dataset and no model yet, so the handlers connected here have to cope without them.
TDbGrid::TDbGrid(QWidget *parent) : QWidget(parent)
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    fGroupBox = new QWidget(this);
    fGroupBox->setObjectName(QStringLiteral("pnGroupBox"));
    fGroupBox->setAutoFillBackground(true);
    fGroupBox->setStyleSheet(QStringLiteral("#pnGroupBox { background: #dde3ea; }"));
    auto *gl = new QHBoxLayout(fGroupBox);
    gl->setContentsMargins(6, 4, 6, 4);
    gl->setSpacing(4);
    fGroupPrompt = new QLabel(QStringLiteral("Seskupení podle sloupce zvolíte pravým tlačítkem na jeho záhlaví "
                                             "(„Seskupit podle tohoto sloupce“)."),
                              fGroupBox);
    fGroupPrompt->setObjectName(QStringLiteral("lbGroupPrompt"));
    fGroupPrompt->setStyleSheet(QStringLiteral("color: #555;"));
    gl->addWidget(fGroupPrompt);
    gl->addStretch(1);
    fGroupBox->hide();
    lay->addWidget(fGroupBox);

    fFilterRow = new QWidget(this);
    fFilterRow->setObjectName(QStringLiteral("pnFilterRow"));
    // The edits lie in an inner widget as wide as the cells' viewport. An edit scrolled out at the
    // side is cut off there instead of covering the space above the row header.
    fFilterInner = new QWidget(fFilterRow);
    fPrompt = new QLabel(QStringLiteral("klikněte zde pro zadání filtru"), fFilterInner);
    fPrompt->setObjectName(QStringLiteral("lbFilterPrompt"));
    // The prompt lies over the edits, so clicks must pass through it to reach them.
    fPrompt->setAttribute(Qt::WA_TransparentForMouseEvents);
    fPrompt->setStyleSheet(QStringLiteral("color: gray; padding-left: 4px;"));
    lay->addWidget(fFilterRow);

    fView = new QTableView(this);
    fView->setObjectName(QStringLiteral("tvGrid"));
    fView->setSelectionBehavior(QAbstractItemView::SelectRows);
    fView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // No click or key opens an editor in a cell. Check marks need no editor and can still be
    // toggled.
    fView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Sorting by a click on a caption is turned on in SetDataSet, when there is a model to sort.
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

    // Moves among the shown rows, headers included, and keeps the target in range. With no current
    // row its number is -1, so the next-row button asks for 0 and lands on the first row.
    auto move = [this](int row) {
        if (!fGroups || fGroups->rowCount() == 0)
            return;
        row = qBound(0, row, fGroups->rowCount() - 1);
        const QModelIndex current = fView->currentIndex();
        // The column at the left edge of the view; -1 when there is none, which is raised to 0
        // below.
        const int col = current.isValid() ? current.column() : fView->horizontalHeader()->logicalIndexAt(0);
        fView->setCurrentIndex(fGroups->index(row, qMax(0, col)));
    };
    connect(fFirst, &QToolButton::clicked, this, [move] { move(0); });
    connect(fPrior, &QToolButton::clicked, this, [this, move] { move(fView->currentIndex().row() - 1); });
    connect(fNext, &QToolButton::clicked, this, [this, move] { move(fView->currentIndex().row() + 1); });
    connect(fLast, &QToolButton::clicked, this, [this, move] { move(fGroups ? fGroups->rowCount() - 1 : 0); });
    // The grid deletes nothing itself and only passes the wish on.
    connect(fDelete, &QToolButton::clicked, this, &TDbGrid::deleteRequested);
    connect(fRefresh, &QToolButton::clicked, this, [this] {
        if (fDataSet)
            fDataSet->Refresh();
    });

    fFilterTimer = new QTimer(this);
    // Each keystroke starts the time again, so the filter is applied once, after typing has
    // paused.
    fFilterTimer->setSingleShot(true);
    fFilterTimer->setInterval(FilterDelay);
    connect(fFilterTimer, &QTimer::timeout, this, &TDbGrid::ApplyFilterNow);

    // The filter edits are separate widgets, so each change of the columns' widths, order or
    // scrolling has to move them along.
    connect(fView->horizontalHeader(), &QHeaderView::sectionResized, this, &TDbGrid::placeFilterEdits);
    connect(fView->horizontalHeader(), &QHeaderView::sectionMoved, this, &TDbGrid::placeFilterEdits);
    // Moving a column can change which one is shown first, and the group texts sit in that one.
    connect(fView->horizontalHeader(), &QHeaderView::sectionMoved, this, &TDbGrid::updateSpans);
    connect(fView->horizontalHeader(), &QHeaderView::geometriesChanged, this, &TDbGrid::placeFilterEdits);
    connect(fView->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TDbGrid::placeFilterEdits);
    // A group's row holds no record that could be opened, so a double click on it activates
    // nothing.
    connect(fView, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (fGroups && fGroups->isHeader(index.row()))
            return;
        emit activated();
    });
    // A click on a group's row opens or closes the group.
    connect(fView, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (fGroups && fGroups->isHeader(index.row()))
            ToggleGroup(index.row());
    });
    fView->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(fView->horizontalHeader(), &QWidget::customContextMenuRequested, this, &TDbGrid::headerMenu);
    updateNavigator();
}

TDbGrid::~TDbGrid()
{
    // The view and models go first, while their signals still reach a grid.
    if (fDataSet)
        disconnect(fDataSet, nullptr, this, nullptr);
    // Each object goes before the one it reads from.
    delete fView;
    delete fGroups;
    delete fProxy;
    delete fModel;
    fView = nullptr;
    // Lifted last, when no model of the grid is left to react to the rows that come back.
    if (fDataSet)
        fDataSet->SetRowTest(kRowTest, {});
}

// Exchanges the dataset and the whole chain of models; null only detaches the old one. The models
// start out blank, so check fields, editable fields and value texts are handed over again from the
// grid's own lists. FocusedKey, SelectedKeys and SelectKey work with the values of keyField.
void TDbGrid::SetDataSet(tLiteDataSet *dataSet, const QString &keyField)
{
    if (fDataSet) {
        // Disconnected first, so that the grid does not answer signals from the old dataset while
        // its test is lifted.
        disconnect(fDataSet, nullptr, this, nullptr);
        fDataSet->SetRowTest(kRowTest, {});
    }
    fDataSet = dataSet;
    fKeyField = keyField;
    delete fGroups;
    delete fProxy;
    delete fModel;
    // Cleared before the return below, because the other methods take a null pointer to mean that
    // there is no dataset.
    fModel = nullptr;
    fProxy = nullptr;
    fGroups = nullptr;
    if (!dataSet)
        return;
    fModel = new tDataSetModel(dataSet, this);
    fProxy = new tDbGridProxy(this);
    fProxy->setSourceModel(fModel);
    fProxy->setSortCaseSensitivity(Qt::CaseInsensitive);
    // Before the grid's own handlers, so that they see the groups rebuilt.
    fGroups = new tDbGridGroups(fProxy, this);
    for (const QString &f : std::as_const(fCheckFields))
        if (ColumnOf(f) >= 0)
            fProxy->checkColumns.insert(ColumnOf(f));
    // An empty list restricts nothing. Otherwise every field that is not listed becomes read-only.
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
    fView->setModel(fGroups);
    // A rebuild moves the headers and its reset loses the current row, so the spans are laid again
    // and the row is looked up from the dataset.
    connect(fGroups, &QAbstractItemModel::modelReset, this, [this] {
        updateSpans();
        syncFromDataSet();
    });
    // setModel gives the view a new selection model, so these connections have to be made after
    // it, for each dataset.
    connect(fView->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TDbGrid::focusedRowChanged);
    connect(fView->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TDbGrid::selectionChanged);
    // After a reset the fields may be different ones, so captions and edits are gone through
    // again.
    connect(fProxy, &QAbstractItemModel::modelReset, this, [this] {
        rebuildColumns();
        syncFromDataSet();
    });
    connect(dataSet, &tLiteDataSet::currentChanged, this, &TDbGrid::syncFromDataSet);
    connect(fProxy, &QAbstractItemModel::layoutChanged, this, &TDbGrid::syncFromDataSet);
    rebuildColumns();
    if (!fDefaultSort.isEmpty() && ColumnOf(fDefaultSort) >= 0)
        fProxy->sort(ColumnOf(fDefaultSort), fDefaultDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
    fView->setSortingEnabled(true);
    // The direct sort above does not touch the header's indicator, and turning sorting on sorts by
    // that indicator. It is therefore set to the default sort as well.
    if (!fDefaultSort.isEmpty() && ColumnOf(fDefaultSort) >= 0)
        fView->horizontalHeader()->setSortIndicator(ColumnOf(fDefaultSort), fDefaultDescending
                                                                               ? Qt::DescendingOrder
                                                                               : Qt::AscendingOrder);
    // The filter belongs to the grid and outlives a change of dataset; here it is put on the new
    // one.
    pushFilter();
    // Comes after the default sort, because it sorts by the first group column only if no sort
    // column is set.
    applyGrouping();
    // Only now do the rows reach the view: measured before, a column is as
    // wide as its caption and cuts the values under it.
    fView->horizontalHeader()->setResizeContentsPrecision(100);
    fView->resizeColumnsToContents();
    // Fixed widths come after the measuring, which would overwrite them.
    for (auto it = fDefaultWidths.cbegin(); it != fDefaultWidths.cend(); ++it)
        if (ColumnOf(it.key()) >= 0)
            fView->setColumnWidth(ColumnOf(it.key()), it.value());
    syncFromDataSet();
}

void TDbGrid::SetColumn(const QString &field, const QString &caption, tColumnKind kind)
{
    // Stored under the name in lower case, so each lookup has to lower its name too. The caption
    // takes effect at once, but the kind hides a column only when its filter edit is first made,
    // so this belongs before SetDataSet.
    fColumns.insert(field.toLower(), {caption, kind});
    if (fModel)
        rebuildColumns();
}

void TDbGrid::SetDefaultSort(const QString &field, bool descending)
{
    // Remembered for the next SetDataSet, and applied at once if the present dataset has the
    // field.
    fDefaultSort = field;
    fDefaultDescending = descending;
    if (fProxy && ColumnOf(field) >= 0)
        fView->sortByColumn(ColumnOf(field), descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

int TDbGrid::ColumnOf(const QString &field) const
{
    // A negative number means an unknown field or no dataset, and callers have to test for it.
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
    // Such a column stays hidden even when a stored layout asks for it.
    if (it != fColumns.constEnd() && it->second == ckNever)
        visible = false;
    fView->setColumnHidden(c, !visible);
    placeFilterEdits();
    // The column just hidden or shown may change where the group texts belong.
    updateSpans();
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
        // A reference into the map: a new field gets a null entry here, which is filled below. An
        // edit that exists marks its column as known. Edits are kept when the dataset changes.
        QLineEdit *&edit = fEdits[key];
        if (!edit) {
            edit = new QLineEdit(fFilterInner);
            edit->setObjectName(QStringLiteral("edFilter_") + fields[c]);
            edit->setFrame(false);
            edit->installEventFilter(this);
            // The edit remembers its field by name, since column numbers can differ in the next
            // dataset.
            edit->setProperty("field", fields[c]);
            // textEdited reports typing only, so filling an edit with setText does not start the
            // timer.
            connect(edit, &QLineEdit::textEdited, this, [this] { fFilterTimer->start(); updatePrompt(); });
            connect(edit, &QLineEdit::returnPressed, this, &TDbGrid::ApplyFilterNow);
            // A column given to SetColumn starts hidden unless its kind is ckShown; a field never
            // given there starts visible.
            fView->setColumnHidden(c, it != fColumns.constEnd() && it->second != ckShown);
            // A filter set before there was a dataset appears in the new edit.
            edit->setText(fFilter.Pattern(fields[c]));
        }
    }
    // New edits are stacked above the prompt, so it is lifted over them again.
    fPrompt->raise();
    placeFilterEdits();
}

void TDbGrid::placeFilterEdits()
{
    // The destructor sets fView to null.
    if (!fView)
        return;
    QHeaderView *h = fView->horizontalHeader();
    const int height = fView->fontMetrics().height() + 8;
    fFilterRow->setFixedHeight(height);
    // The edits begin where the cells do: a frame of 1 and a row header of 18 put the inner widget
    // at 19.
    const int left = fView->frameWidth() + (fView->verticalHeader()->isVisible() ? fView->verticalHeader()->width() : 0);
    fFilterInner->setGeometry(left, 0, fView->viewport()->width(), height);
    for (auto it = fEdits.cbegin(); it != fEdits.cend(); ++it) {
        const int c = ColumnOf(it.value()->property("field").toString());
        // An edit whose field this dataset lacks is hidden like that of a hidden column. In both
        // cases its text is kept.
        if (c < 0 || fView->isColumnHidden(c)) {
            it.value()->hide();
            continue;
        }
        // The position already allows for scrolling: a column that starts at 200 lies at 50 when
        // the view is scrolled by 150. It can be negative.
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
    // A single filled edit is enough to hide the prompt, even one that is itself hidden.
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
        // Return counts as a double click, and returning true keeps the table from handling the
        // key as well.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && fView->currentIndex().isValid()) {
            emit activated();
            return true;
        }
    }
    // The filter sees the event before the view does, when the viewport still has its old width,
    // so placing waits for the next turn of the event loop.
    if (watched == fView && event->type() == QEvent::Resize)
        QTimer::singleShot(0, this, &TDbGrid::placeFilterEdits);
    return QWidget::eventFilter(watched, event);
}

void TDbGrid::ApplyFilterNow()
{
    // Return can arrive while the timer is running, which would apply the edits a second time.
    fFilterTimer->stop();
    tGridFilter f;
    // Built as active, so typing turns on a filter that had been switched off.
    f.active = true;
    if (fDataSet)
        for (const QString &field : fDataSet->FieldNames()) {
            // Hidden columns are read as well, so their patterns go on filtering.
            QLineEdit *e = fEdits.value(field.toLower());
            if (e && !e->text().isEmpty())
                f.SetPattern(field, e->text());
        }
    // A letter typed and erased within the delay changes nothing: no new row test and no signal.
    if (f == fFilter)
        return;
    fFilter = f;
    pushFilter();
    emit filterChanged();
}

void TDbGrid::SetFilter(const tGridFilter &filter)
{
    // A pending timer would soon rebuild the filter from the edits, and an inactive one would come
    // out active.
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
    // The patterns and the texts in the edits stay, so the same filter can be switched on again.
    fFilter.active = active;
    pushFilter();
    emit filterChanged();
}

void TDbGrid::pushFilter()
{
    if (!fDataSet)
        return;
    // An empty filter and one switched off both remove the test. The test holds its own copy of
    // the filter, so a change to fFilter works only after another call of this method.
    if (fFilter.isEmpty() || !fFilter.active)
        fDataSet->SetRowTest(kRowTest, {});
    else
        fDataSet->SetRowTest(kRowTest, [f = fFilter](const tLiteDataSet &ds, const QVariantList &row) {
            return f.Accepts(ds, row);
        });
}

// From a row of the view to a record number: the entry gives the row in sorted order, and the
// proxy then undoes the sort. With one header on top, view row 2 is sorted row 1, which may be
// record 7. Headers and rows out of range give -1.
int TDbGrid::sourceRowOf(int viewRow) const
{
    if (!fGroups || viewRow < 0 || viewRow >= fGroups->rowCount() || fGroups->isHeader(viewRow))
        return -1;
    return fProxy->mapToSource(fProxy->index(fGroups->entry(viewRow).source, 0)).row();
}

// The opposite way, giving -1 also for a record inside a collapsed group.
int TDbGrid::viewRowOfSource(int sourceRow) const
{
    if (!fModel || !fGroups || sourceRow < 0)
        return -1;
    return fGroups->rowOfSource(fProxy->mapFromSource(fModel->index(sourceRow, 0)).row());
}

// Carries the current record from the dataset to the view. The flag keeps the view's own signal
// from running focusedRowChanged, which would send the move back.
void TDbGrid::syncFromDataSet()
{
    if (fSyncing || !fDataSet || !fGroups)
        return;
    fSyncing = true;
    const int row = viewRowOfSource(fDataSet->RecNo());
    // If the row is already current it is left alone, since selecting it again would reduce a
    // selection of several rows to one. A record that is not shown gives -1: the view stays where
    // it is and the mark disappears.
    if (row >= 0 && fView->currentIndex().row() != row) {
        const QModelIndex current = fView->currentIndex();
        int col = current.isValid() ? current.column() : -1;
        if (col < 0 || fView->isColumnHidden(col))
            col = fView->horizontalHeader()->logicalIndexAt(0);
        fView->selectionModel()->setCurrentIndex(fGroups->index(row, qMax(0, col)),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    fGroups->setMarked(row);
    fSyncing = false;
    updateNavigator();
    emit focusedChanged();
}

// Carries the current row from the view to the dataset, under the same flag, so that
// currentChanged does not run syncFromDataSet halfway through.
void TDbGrid::focusedRowChanged()
{
    if (fSyncing || !fDataSet)
        return;
    const int src = sourceRowOf(fView->currentIndex().row());
    fSyncing = true;
    // A header gives -1: the dataset stays on its record while the mark moves to the header.
    if (src >= 0 && src != fDataSet->RecNo())
        fDataSet->MoveTo(src);
    fGroups->setMarked(fView->currentIndex().row());
    fSyncing = false;
    updateNavigator();
    emit focusedChanged();
}

void TDbGrid::updateNavigator()
{
    const int count = fGroups ? fGroups->rowCount() : 0;
    // Counted from 1, with 0 for no current row. The next button is then enabled, while the
    // previous one is not.
    const int index = fView->currentIndex().isValid() ? fView->currentIndex().row() + 1 : 0;
    // The counter counts records: the rows of group captions hold none.
    int record = 0;
    // With two open groups of two records, view row 4 is the first record of the second group.
    // Rows 1, 2 and 4 are counted, and the text reads 3 of 4. On a header the number is 0.
    if (index > 0 && !fGroups->isHeader(index - 1))
        for (int r = 0; r < index; ++r)
            if (!fGroups->isHeader(r))
                ++record;
    // Taken from the sorted proxy, so records in collapsed groups are part of the total.
    const int records = fProxy ? fProxy->rowCount() : 0;
    fInfo->setText(QStringLiteral("%1 z %2").arg(record).arg(records));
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
    // No current row, a header row or an unknown key field all give an invalid value.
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
    // The selection is in no fixed order; sorted, the keys follow the rows from top to bottom.
    std::sort(rows.begin(), rows.end());
    for (int r : rows)
        if (sourceRowOf(r) >= 0) // a group's own row holds no record
            keys << fDataSet->Value(sourceRowOf(r), kc);
    return keys;
}

void TDbGrid::FocusFirst()
{
    // A disabled button ignores click, and this one is enabled only from the second row on. With
    // no current row the lines below do the work.
    fFirst->click();
    if (fGroups && fGroups->rowCount() > 0 && fView->currentIndex().row() != 0)
        fView->setCurrentIndex(fGroups->index(0, qMax(0, fView->horizontalHeader()->logicalIndexAt(0))));
}

void TDbGrid::ClearSelection()
{
    // The current row stays, so FocusedKey still answers while SelectedKeys becomes empty.
    if (fView->selectionModel())
        fView->selectionModel()->clearSelection();
}

// Looks through the records from the first one for the key. The answer is also false when the
// record lies in a collapsed group, which is not opened for it.
bool TDbGrid::SelectKey(const QVariant &key)
{
    if (!fDataSet || !fGroups)
        return false;
    const int kc = fDataSet->FieldIndex(fKeyField);
    for (int r = 0; r < fDataSet->RecordCount(); ++r)
        if (fDataSet->Value(r, kc) == key) {
            const int vr = viewRowOfSource(r);
            if (vr < 0)
                return false;
            QModelIndex current = fView->currentIndex();
            int col = current.isValid() ? current.column() : fView->horizontalHeader()->logicalIndexAt(0);
            // fSyncing is not set here, so focusedRowChanged runs and moves the dataset to the
            // record as well.
            fView->selectionModel()->setCurrentIndex(fGroups->index(vr, qMax(0, col)),
                                                     QItemSelectionModel::ClearAndSelect
                                                         | QItemSelectionModel::Rows);
            fView->scrollTo(fGroups->index(vr, qMax(0, col)));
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
    // Goes by position on screen, because ApplyLayout takes the order of the list as the order of
    // the columns.
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        // A hidden column has size 0, which ApplyLayout treats as no width.
        l.columns << tGridLayout::Column{fields.value(c), h->sectionSize(c), !h->isSectionHidden(c)};
    }
    if (h->isSortIndicatorShown() && h->sortIndicatorSection() >= 0 && h->sortIndicatorSection() < fields.size()) {
        l.sortField = fields.value(h->sortIndicatorSection());
        l.sortDescending = h->sortIndicatorOrder() == Qt::DescendingOrder;
    }
    // Left unset otherwise, and ApplyLayout then keeps the filter the grid has.
    if (withFilter)
        l.filter = fFilter;
    l.groupFields = fGroupFields;
    l.summaries = fSummaries;
    l.groupBox = GroupBoxVisible();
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
        // Each known column is moved right behind the one before it, and those the layout lacks
        // drift to the end. Columns A, B, C with a layout of C, A become C, A, B. Unknown fields
        // are skipped without using up a position.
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
    // Both lists are filled before the one call of applyGrouping below, so the groups are not
    // built from half of the layout.
    fGroupFields.clear();
    for (const QString &f : layout.groupFields)
        if (ColumnOf(f) >= 0 && !fGroupFields.contains(f, Qt::CaseInsensitive))
            fGroupFields << f;
    fSummaries.clear();
    for (const tGridSummary &m : layout.summaries)
        if (ColumnOf(m.field) >= 0)
            fSummaries << m;
    fGroupBox->setVisible(layout.groupBox);
    applyGrouping();
    placeFilterEdits();
    if (fChooser)
        fillChooser();
}

// --- Grouping ---------------------------------------------------------------------

void TDbGrid::SetGrouping(const QStringList &fields)
{
    // applyGrouping uses the group columns without testing them, so unknown fields are dropped
    // here, as are repeats that differ only in letter case. Without a dataset every field is
    // unknown, so this has to follow SetDataSet.
    fGroupFields.clear();
    for (const QString &f : fields)
        if (ColumnOf(f) >= 0 && !fGroupFields.contains(f, Qt::CaseInsensitive))
            fGroupFields << f;
    applyGrouping();
}

void TDbGrid::SetSummaries(const QList<tGridSummary> &summaries)
{
    fSummaries = summaries;
    applyGrouping();
}

void TDbGrid::SetSummary(const QString &field, std::optional<tGridSummary::tKind> kind)
{
    // The field's old summary is taken out first, so it ends up with one at most. Without a kind
    // none is added, which removes it.
    QList<tGridSummary> list;
    for (const tGridSummary &m : std::as_const(fSummaries))
        if (m.field.compare(field, Qt::CaseInsensitive) != 0)
            list << m;
    if (kind)
        list << tGridSummary{field, *kind};
    SetSummaries(list);
}

void TDbGrid::SetGroupBoxVisible(bool visible)
{
    if (GroupBoxVisible() == visible)
        return;
    fGroupBox->setVisible(visible);
    emit groupingChanged();
}

bool TDbGrid::GroupBoxVisible() const
{
    // Asks whether the box would show if the grid were shown. The answer therefore holds before
    // the window opens, when isVisible would say no.
    return fGroupBox->isVisibleTo(const_cast<TDbGrid *>(this));
}

QStringList TDbGrid::GroupTexts() const
{
    // From top to bottom, without the headers hidden inside collapsed groups.
    QStringList texts;
    if (fGroups)
        for (int r = 0; r < fGroups->rowCount(); ++r)
            if (fGroups->isHeader(r))
                texts << fGroups->entry(r).text;
    return texts;
}

bool TDbGrid::IsGroupRow(int viewRow) const
{
    return fGroups && fGroups->isHeader(viewRow);
}

void TDbGrid::ToggleGroup(int viewRow)
{
    if (fGroups)
        fGroups->toggle(viewRow);
}

// Turns the field names into column numbers for the two proxies and then renews the buttons in the
// group box. Without models only the buttons are made.
void TDbGrid::applyGrouping()
{
    if (fProxy && fGroups) {
        QList<int> columns;
        for (const QString &f : std::as_const(fGroupFields))
            columns << ColumnOf(f);
        QList<QPair<int, tGridSummary::tKind>> sums;
        for (const tGridSummary &m : std::as_const(fSummaries))
            if (ColumnOf(m.field) >= 0)
                sums.append({ColumnOf(m.field), m.kind});
        fGroups->columns = columns;
        fGroups->sums = sums;
        // All groups open again, since a key holds only a level and values and could fit a
        // different group under other columns.
        fGroups->collapsed.clear();
        fGroups->textColumn = firstShownColumn();
        // The proxy orders by the same columns at which fGroups cuts; if the two lists differed,
        // groups would fall into pieces.
        fProxy->groupColumns = columns;
        // Groups need the rows in order; without a sort of the user's the
        // first group column orders them.
        if (!columns.isEmpty() && fProxy->sortColumn() < 0)
            fView->sortByColumn(columns.first(), Qt::AscendingOrder);
        else
            fProxy->invalidate();
        // Called outright, so that new columns and sums are taken up whatever signals the sort has
        // sent.
        fGroups->rebuild();
    }
    // The box names each group column with a button that ungroups it.
    for (QToolButton *b : fGroupBox->findChildren<QToolButton *>())
        delete b;
    auto *gl = static_cast<QHBoxLayout *>(fGroupBox->layout());
    // Counts positions from the left, so the buttons stand before the prompt in the order of the
    // groups, outermost first.
    int at = 0;
    for (const QString &f : std::as_const(fGroupFields)) {
        auto *b = new QToolButton(fGroupBox);
        b->setObjectName(QStringLiteral("btGroup_") + f);
        b->setText(QStringLiteral("%1  ✕").arg(captionOf(f)));
        b->setToolTip(QStringLiteral("Zrušit seskupení podle sloupce „%1“").arg(captionOf(f)));
        connect(b, &QToolButton::clicked, this, [this, f] {
            // Works on a copy, because SetGrouping clears fGroupFields before it reads its
            // argument.
            QStringList rest = fGroupFields;
            rest.removeAll(f);
            SetGrouping(rest);
        });
        gl->insertWidget(at++, b);
    }
    fGroupPrompt->setVisible(fGroupFields.isEmpty());
    emit groupingChanged();
}

int TDbGrid::firstShownColumn() const
{
    QHeaderView *h = fView->horizontalHeader();
    // Goes by position on screen, so a column that was moved counts where it now stands. If all
    // are hidden the answer is 0.
    for (int v = 0; v < h->count(); ++v)
        if (!h->isSectionHidden(h->logicalIndex(v)))
            return h->logicalIndex(v);
    return 0;
}

void TDbGrid::updateSpans()
{
    if (!fGroups)
        return;
    // A group's text sits in the first column shown, never in a hidden one.
    const int first = firstShownColumn();
    if (first != fGroups->textColumn) {
        // Stored before the rebuild: the call that comes back finds both numbers equal and goes on
        // to the spans, instead of rebuilding again.
        fGroups->textColumn = first;
        if (!fGroupFields.isEmpty()) {
            fGroups->rebuild(); // comes back here through the reset
            return;
        }
    }
    // Spans are tied to row numbers, and the headers may have moved since they were set.
    fView->clearSpans();
    const int columns = fGroups->columnCount();
    // The span runs from the text column to the last one: with 8 columns and the text in column 2
    // it covers 6. A span of a single cell is not set.
    for (int r = 0; r < fGroups->rowCount(); ++r)
        if (fGroups->isHeader(r) && columns - fGroups->textColumn > 1)
            fView->setSpan(r, fGroups->textColumn, 1, columns - fGroups->textColumn);
}

QString TDbGrid::captionOf(const QString &field) const
{
    const auto it = fColumns.constFind(field.toLower());
    // A field that was given no caption goes by its own name.
    return it != fColumns.constEnd() ? it->first : field;
}

void TDbGrid::headerMenu(const QPoint &pos)
{
    if (!fDataSet)
        return;
    const int column = fView->horizontalHeader()->logicalIndexAt(pos);
    // A click beyond the last column opens no menu.
    if (column < 0)
        return;
    const QString field = fDataSet->FieldNames().value(column);
    // The menu can live on the stack because exec returns only after it has closed.
    QMenu menu(this);
    if (fGroupFields.contains(field, Qt::CaseInsensitive))
        menu.addAction(QStringLiteral("Zrušit seskupení podle tohoto sloupce"), this, [this, field] {
            QStringList rest = fGroupFields;
            rest.removeAll(field);
            SetGrouping(rest);
        });
    else
        menu.addAction(QStringLiteral("Seskupit podle tohoto sloupce"), this, [this, field] {
            // The new group becomes the innermost one.
            SetGrouping(fGroupFields + QStringList{field});
            SetGroupBoxVisible(true);
        });
    QMenu *sums = menu.addMenu(QStringLiteral("Souhrn ve skupinách"));
    std::optional<tGridSummary::tKind> current;
    for (const tGridSummary &m : std::as_const(fSummaries))
        if (m.field.compare(field, Qt::CaseInsensitive) == 0)
            current = m.kind;
    auto item = [&](const QString &text, std::optional<tGridSummary::tKind> kind) {
        QAction *a = sums->addAction(text, this, [this, field, kind] { SetSummary(field, kind); });
        a->setCheckable(true);
        // Without a summary current is empty and equals the empty kind of the first item, so that
        // item gets the tick.
        a->setChecked(current == kind);
    };
    item(QStringLiteral("Bez souhrnu"), std::nullopt);
    item(QStringLiteral("Součet"), tGridSummary::skSum);
    item(QStringLiteral("Průměr"), tGridSummary::skAverage);
    item(QStringLiteral("Minimum"), tGridSummary::skMin);
    item(QStringLiteral("Maximum"), tGridSummary::skMax);
    menu.exec(fView->horizontalHeader()->mapToGlobal(pos));
}

bool TDbGrid::RestoreLayout(const QByteArray &bytes)
{
    const auto l = tGridLayout::Load(bytes);
    // Bytes that cannot be loaded leave the grid as it was.
    if (!l)
        return false;
    ApplyLayout(*l);
    return true;
}

void TDbGrid::ShowColumnChooser()
{
    // The dialog is made on first use and then kept; only its list is filled anew each time.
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
    // Without the block, setFlags would report an item that has no tick yet, and the handler in
    // ShowColumnChooser would hide its column.
    const QSignalBlocker block(fChooserList);
    fChooserList->clear();
    for (const QString &field : fDataSet->FieldNames()) {
        const auto it = fColumns.constFind(field.toLower());
        // Such a column is not offered, as SetColumnVisible would refuse to show it.
        if (it != fColumns.constEnd() && it->second == ckNever)
            continue;
        auto *item = new QListWidgetItem(it != fColumns.constEnd() ? it->first : field, fChooserList);
        // The item shows a caption, so the field name is stored beside it for the handler.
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
