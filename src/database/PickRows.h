#pragma once

#include <QList>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <functional>

// A small in-memory table with named fields: the picked constructions of a
// pick run and the caller's table of used constructions. Rows are copied
// between tables field by field by equal names (any letter case); fields
// missing on either side are skipped. Values are kept whole.
class tMemTable
{
public:
    explicit tMemTable(const QStringList &fields = {}) : fFields(fields) {}

    const QStringList &Fields() const { return fFields; }
    int FieldIndex(const QString &field) const;
    int RowCount() const { return int(fRows.size()); }
    QVariant Value(int row, const QString &field) const;
    // Ignored for a field the table lacks.
    void SetValue(int row, const QString &field, const QVariant &value);
    int Append();
    void Delete(int row);
    void Clear() { fRows.clear(); }
    // The first row whose field equals the value, -1 when none.
    int Find(const QString &field, const QVariant &value) const;

    void CopyRowFrom(int row, const tMemTable &source, int sourceRow);
    void CopyRowFrom(int row, const QSqlRecord &source);
    QSqlRecord Record(int row) const;

private:
    QStringList fFields;
    QList<QVariantList> fRows;
};

// The fields of the picked constructions (one row a tab) and of the
// table-item columns a caller's table carries besides them.
QStringList PickDataFields();
QStringList TableItemFields();

// The tabs of a pick run and the constructions assigned to them: tab keys,
// captions, the refusal of a construction picked twice, and the rows the run
// writes back into the caller's table.
class tPickRun
{
public:
    // The caption of a tab without a construction.
    static QString EmptyCaption() { return QStringLiteral("???"); }

    tPickRun();

    const tMemTable &Data() const { return fData; }
    int TabCount() const { return int(fTabs.size()); }
    QString TabKey(int tab) const { return fTabs.value(tab).key; }
    QString TabCaption(int tab) const { return fTabs.value(tab).caption; }
    int Current() const { return fCurrent; }
    void SetCurrent(int tab) { fCurrent = tab; }

    // A new tab "???" made current; its index.
    int AddTab();
    // Removes the tab and its construction.
    void CloseTab(int tab);
    // The row of the tab's construction in Data(), -1 when it has none.
    int RowOfTab(int tab) const;

    // Stores the construction into the tab (replacing what it held).
    void Store(int tab, const QSqlRecord &construction);
    void Store(int tab, const tMemTable &source, int sourceRow);
    // Assigns the construction to the current tab (a tab is made when there
    // is none). False when a construction of that nonzero ID is already on a
    // tab, the current one included.
    bool Assign(const QSqlRecord &construction);

    // OK needs a first tab that holds a construction.
    bool OkEnabled() const;

    // Puts the caller's rows onto tabs, one tab a row.
    void Load(const tMemTable &caller);
    // What the item's description and placement are; false when unknown.
    using tItemData = std::function<bool(const QString &id, QString &popis, QString &umisteni)>;
    // Replaces the caller's rows by one row per picked construction (in the
    // order the tabs received them) and table item (in the list's order).
    void WriteResult(tMemTable &caller, const QStringList &itemIds, const tItemData &itemData) const;

private:
    struct Tab { QString key, caption; };
    void setCaption(int tab);
    QList<Tab> fTabs;
    int fCurrent = -1;
    int fNextKey = 1;
    tMemTable fData;
};
