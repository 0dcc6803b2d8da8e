#pragma once

#include "GridLayout.h"
#include "LiteDataSet.h"

#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <optional>

class QDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableView;
class QTimer;
class QToolButton;
class tDataSetModel;
class tDbGridProxy;
class tDbGridGroups;

// The grid of the database windows over one dataset: sortable columns, a
// filter row whose wildcard patterns filter the dataset itself (so whatever
// walks the dataset sees the rows the grid shows), a column chooser, a record
// navigator, and its layout as bytes (tGridLayout). The dataset's current row
// follows the focused row and the other way round.
//
// Object names for tests and looking: "tvGrid" (the table), "pnFilterRow",
// "edFilter_<field>" (a filter box per column), "lbFilterPrompt",
// "pnNavigator", "btFirst", "btPrior", "btNext", "btLast", "btDelete",
// "btRefresh", "lbNavigatorInfo", "dlgColumnChooser" with "lbColumns",
// "pnGroupBox" (the group box) with "lbGroupPrompt" and "btGroup_<field>".
//
// Grouping by columns puts a row before each group with the column's caption,
// the group's value, its number of records and the summaries; a click on it
// closes or opens the group.
class TDbGrid : public QWidget
{
    Q_OBJECT
public:
    enum tColumnKind {
        ckShown,  // shown and offered in the column chooser
        ckHidden, // hidden, offered in the column chooser
        ckNever   // hidden and not offered
    };
    // Milliseconds after the last keystroke in the filter row before it applies.
    static constexpr int FilterDelay = 700;

    explicit TDbGrid(QWidget *parent = nullptr);
    ~TDbGrid() override;

    // The dataset shown; keyField identifies a row (the selection's keys).
    void SetDataSet(tLiteDataSet *dataSet, const QString &keyField = QStringLiteral("ID"));
    tLiteDataSet *DataSet() const { return fDataSet; }
    // Caption and kind of a field's column; fields never declared are shown
    // under their own names.
    void SetColumn(const QString &field, const QString &caption, tColumnKind kind = ckShown);
    // The order used until the user sorts by a column (or a layout says otherwise).
    void SetDefaultSort(const QString &field, bool descending = false);
    // The width of a column until a layout says otherwise; other columns
    // start as wide as their caption and contents.
    void SetDefaultWidth(const QString &field, int width) { fDefaultWidths.insert(field.toLower(), width); }
    // A field stored as a number that means yes or no, shown as a check mark
    // like the Boolean values (before SetDataSet).
    void SetCheckColumn(const QString &field) { fCheckFields << field; }
    // Only these fields can be changed in the grid (before SetDataSet); a
    // yes/no field among them is switched by clicking its check mark, and
    // the row is posted at once.
    void SetEditableFields(const QStringList &fields) { fEditableFields = fields; }
    // A field holding an index shown as the text of that index (before
    // SetDataSet); other values are shown as they are.
    void SetValueTexts(const QString &field, const QStringList &texts) { fValueTexts.insert(field.toLower(), texts); }

    QTableView *View() const { return fView; }
    // The column of a field in the table, -1 when there is none.
    int ColumnOf(const QString &field) const;
    bool IsColumnVisible(const QString &field) const;
    void SetColumnVisible(const QString &field, bool visible);

    // --- Focus and selection -----------------------------------------------
    // The key of the focused row (invalid when the grid is empty).
    QVariant FocusedKey() const;
    // The keys of the selected rows in the order shown.
    QVariantList SelectedKeys() const;
    void ClearSelection();
    // Focuses the first row shown.
    void FocusFirst();
    // Focuses and selects the row with this key; false when it is not shown.
    bool SelectKey(const QVariant &key);
    void SetMultiSelect(bool on);

    // --- Filter row ----------------------------------------------------------
    tGridFilter Filter() const { return fFilter; }
    // Sets the boxes and filters the dataset at once.
    void SetFilter(const tGridFilter &filter);
    void ClearFilter();
    // Switches the criteria off or on without changing them.
    void SetFilterActive(bool active);
    bool FilterEmpty() const { return fFilter.isEmpty(); }
    bool FilterActive() const { return !fFilter.isEmpty() && fFilter.active; }
    // Applies what the filter boxes hold now, without waiting for the delay.
    void ApplyFilterNow();

    // --- Layout ---------------------------------------------------------------
    tGridLayout Layout(bool withFilter) const;
    void ApplyLayout(const tGridLayout &layout);
    QByteArray SaveLayout(bool withFilter) const { return Layout(withFilter).Save(); }
    // False (and nothing changed) for bytes that are no layout.
    bool RestoreLayout(const QByteArray &bytes);

    // --- Grouping --------------------------------------------------------------
    // Groups by these fields, outermost first (unknown fields are skipped).
    void SetGrouping(const QStringList &fields);
    QStringList Grouping() const { return fGroupFields; }
    void SetSummaries(const QList<tGridSummary> &summaries);
    // Sets (or, without a kind, removes) the summary of one field.
    void SetSummary(const QString &field, std::optional<tGridSummary::tKind> kind);
    QList<tGridSummary> Summaries() const { return fSummaries; }
    // The box above the grid that names the group columns.
    void SetGroupBoxVisible(bool visible);
    bool GroupBoxVisible() const;
    // The texts of the group rows shown, in order.
    QStringList GroupTexts() const;
    bool IsGroupRow(int viewRow) const;
    // Closes an open group or opens a closed one (a group's row).
    void ToggleGroup(int viewRow);

    void ShowColumnChooser();
    QDialog *ColumnChooser() const { return fChooser; }
    // The navigator's delete button (it only asks, through deleteRequested).
    void SetDeleteVisible(bool visible);
    void SetDeleteEnabled(bool enabled);

signals:
    // The focused row changed (also when the rows were read again).
    void focusedChanged();
    void selectionChanged();
    // A double click or Enter on a row.
    void activated();
    // The navigator's delete button was pressed.
    void deleteRequested();
    // The filter row's criteria changed or were switched.
    void filterChanged();
    // The grouping or the group box changed.
    void groupingChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildColumns();
    void placeFilterEdits();
    void updatePrompt();
    void pushFilter();
    void syncFromDataSet();
    void focusedRowChanged();
    void updateNavigator();
    int sourceRowOf(int viewRow) const;
    int viewRowOfSource(int sourceRow) const;
    void fillChooser();
    void applyGrouping();
    void updateSpans();
    int firstShownColumn() const;
    void headerMenu(const QPoint &pos);
    QString captionOf(const QString &field) const;

    QPointer<tLiteDataSet> fDataSet;
    QString fKeyField = QStringLiteral("ID");
    tDataSetModel *fModel = nullptr;
    tDbGridProxy *fProxy = nullptr;
    tDbGridGroups *fGroups = nullptr;
    QWidget *fGroupBox = nullptr;
    QLabel *fGroupPrompt = nullptr;
    QStringList fGroupFields;
    QList<tGridSummary> fSummaries;
    QTableView *fView = nullptr;
    QWidget *fFilterRow = nullptr, *fFilterInner = nullptr;
    QLabel *fPrompt = nullptr;
    QHash<QString, QLineEdit *> fEdits; // by field, lower case
    QTimer *fFilterTimer = nullptr;
    tGridFilter fFilter;
    QWidget *fNavigator = nullptr;
    QToolButton *fFirst = nullptr, *fPrior = nullptr, *fNext = nullptr, *fLast = nullptr,
                *fDelete = nullptr, *fRefresh = nullptr;
    QLabel *fInfo = nullptr;
    QDialog *fChooser = nullptr;
    QListWidget *fChooserList = nullptr;
    QHash<QString, QPair<QString, tColumnKind>> fColumns; // lower-case field -> caption, kind
    QHash<QString, int> fDefaultWidths;
    QStringList fCheckFields;
    QStringList fEditableFields;
    QHash<QString, QStringList> fValueTexts; // by field, lower case
    QString fDefaultSort;
    bool fDefaultDescending = false;
    bool fSyncing = false;
};
