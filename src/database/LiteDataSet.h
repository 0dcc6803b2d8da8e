#pragma once

#include "SchemaNames.h"

#include <QMap>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <functional>

// A filter of a dataset: field values compared for equality (texts in any
// letter case). A filter that matches nothing is what the windows use while
// no editor is bound. Values are never pasted into SQL.
struct tDataFilter
{
    QList<QPair<QString, QVariant>> equals;
    bool matchNone = false;

    static tDataFilter None() { tDataFilter f; f.matchNone = true; return f; }
    static tDataFilter Equal(const QString &field, const QVariant &value)
    {
        tDataFilter f;
        f.equals.append({field, value});
        return f;
    }
    bool isEmpty() const { return equals.isEmpty() && !matchNone; }
    bool operator==(const tDataFilter &o) const { return equals == o.equals && matchNone == o.matchNone; }
};

// A bookmark: the key values of a row.
using tBookmark = QVariantList;

// The rows of one select held in memory, with a current row, a key, filters,
// bookmarks and editing of one table through bound parameters. Table and
// column names are checked against the database's catalogue.
class tLiteDataSet : public QObject
{
    Q_OBJECT
public:
    using tConnection = std::function<QSqlDatabase()>;
    using tHook = std::function<void(tLiteDataSet &)>;

    enum tState { dsInactive, dsBrowse, dsEdit, dsInsert };

    // select: the statement the program gives (never user text). keyFields
    // identify a row; updateTable receives the changes (empty: read-only).
    tLiteDataSet(tConnection connection, const QString &select, const QStringList &keyFields,
                 const QString &updateTable = QString(), QObject *parent = nullptr);

    QString SelectText() const { return fSelect; }
    // Points the dataset at another select and table (the user database).
    void SetSource(const QString &select, const QString &updateTable);
    QString UpdateTable() const { return fUpdateTable; }
    // The columns written; empty means every column of the table.
    void SetWritableFields(const QStringList &fields) { fWritable = fields; }
    // Columns never written (the server's stamp).
    void SetExcludedFields(const QStringList &fields) { fExcluded = fields; }
    // Fields the dataset computes itself (OnCalcFields), appended after the
    // select's columns.
    void AddCalcField(const QString &name) { fCalcFields << name; }
    // Default values set on a new row (from the table's own defaults).
    void SetDefaultsOnInsert(bool on) { fDefaultsOnInsert = on; }

    void Open();
    void Close();
    bool Active() const { return fState != dsInactive; }
    tState State() const { return fState; }
    // Reads the rows again and returns to the same row where it still exists.
    void Refresh();

    QStringList FieldNames() const { return fFields; }
    int FieldIndex(const QString &name) const;
    bool HasField(const QString &name) const { return FieldIndex(name) >= 0; }

    // Visible rows (the filter applied).
    int RecordCount() const { return int(fVisible.size()); }
    bool IsEmpty() const { return fVisible.isEmpty(); }
    int RecNo() const { return fCurrent; } // -1 when empty
    void First();
    void Last();
    void Next();
    void Prior();
    void MoveTo(int visibleRow);
    bool Eof() const { return fEof; }

    QVariant Value(const QString &field) const;
    QVariant Value(int visibleRow, int fieldIndex) const;
    QSqlRecord Record() const;
    // Sets a field of the row being edited or inserted (a calculated field
    // may be set any time, from OnCalcFields).
    void SetValue(const QString &field, const QVariant &value);
    // Null as the database sees it: no value, or a null text or byte array.
    bool IsNull(const QString &field) const { return IsNullValue(Value(field)); }
    static bool IsNullValue(const QVariant &v);

    void Append();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    bool IsNewRecord() const { return fState == dsInsert; }

    tDataFilter Filter() const { return fFilter; }
    void SetFilter(const tDataFilter &filter);
    bool Filtered() const { return fFiltered; }
    void SetFiltered(bool on);

    // A test of each row, kept under a name beside the filter above and
    // applied whether or not that is on (the grids' filter row, the
    // restriction by use). An empty test removes the name.
    using tRowTest = std::function<bool(const tLiteDataSet &ds, const QVariantList &row)>;
    void SetRowTest(const QString &name, tRowTest test);
    bool HasRowTest(const QString &name) const { return fRowTests.contains(name); }

    tBookmark GetBookmark() const;
    // False, and the position kept, when no visible row has these keys.
    bool GotoBookmark(const tBookmark &bookmark);
    bool Locate(const QString &field, const QVariant &value);

    void DisableControls() { ++fDisabled; }
    void EnableControls();
    bool ControlsDisabled() const { return fDisabled > 0; }

    tHook OnNewRecord, BeforePost, AfterPost, BeforeDelete, AfterDelete, AfterScroll, OnCalcFields,
        BeforeRefresh, AfterRefresh;
    // Runs the statements of a post or a deletion when set (the database
    // puts its own transaction around them); unset, they run as they are.
    std::function<void(const std::function<void()> &write)> WriteScope;

signals:
    // The rows or the filter changed (views reset).
    void rowsChanged();
    // The current row moved or its values changed.
    void currentChanged();

private:
    QSqlDatabase db() const;
    void load();
    void applyFilter();
    bool matches(const QVariantList &row) const;
    void calc(QVariantList &row);
    const QVariantList *currentRowPtr() const;
    tTableName checkedTable() const;
    QStringList writableColumns(const tTableName &table) const;
    tBookmark keysOf(const QVariantList &row) const;
    tBookmark findInserted(const tTableName &table, const QVariant &rowid);
    void scrolled();

    tConnection fConnection;
    QString fSelect;
    QStringList fKeyFields;
    QString fUpdateTable;
    QStringList fWritable;
    QStringList fExcluded;
    QStringList fCalcFields;
    bool fDefaultsOnInsert = false;

    tState fState = dsInactive;
    QStringList fFields;
    int fDbFieldCount = 0;
    QList<QVariantList> fRows;
    QList<int> fVisible;
    int fCurrent = -1;
    bool fEof = true;
    QVariantList fBuffer;      // the row being edited or inserted
    QList<bool> fModified;
    tDataFilter fFilter;
    bool fFiltered = false;
    QMap<QString, tRowTest> fRowTests;
    int fDisabled = 0;
};
