#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class tKonstrukceTable;

// The compartment (and building) of a project's sample rows.
inline const QString kVzor = QStringLiteral("- vzor -");

// One stored field of the constructions and closures tables.
struct tKonstrukceField
{
    QString Name;
    QMetaType::Type Type;
    // Maximum length of a text field, 0 for other types.
    int Size;
    QString Caption;
};

// The stored fields, in table order; then the derived ones (not stored).
const QList<tKonstrukceField> &KonstrukceFields();
const QList<tKonstrukceField> &KonstrukceDerivedFields();

// "-" for 0 (and any degree outside 1..7), "I" to "VII".
QString NazevSPB(int spb);
// The degree of a name in any letter case; 0 for "-" or an unknown name.
int SPBzNazvu(const QString &name);
// The requirement row ID with the standard's table number put in after its
// first dot: "02.1.a" of ČSN 73 0802 gives "02/12/1.a".
QString TabCSN(const QString &tabID, int tabNorma);

// A new local row ID: the clock's 64-bit stamp (day in the high half,
// milliseconds in the low), but always above every ID handed out before in
// this program and above atLeast, so rows appended within one millisecond
// never share an ID.
qint64 NoveUqID(qint64 atLeast = 0);

// What the table's posting event asks of the project.
class IKonstrukceHost
{
public:
    virtual ~IKonstrukceHost() = default;
    // Change tracking is active (not while data are read or rearranged).
    virtual bool SledovaniZmen() const = 0;
    // The building of the compartment; false when there is no such compartment.
    virtual bool BudovaUseku(const QString &pu, QString &budova) const = 0;
    // The higher construction degree of the two compartments, 0 when neither exists.
    virtual int MaxSPB(const QString &pu, const QString &pu2) const = 0;
    // The required resistance of a requirement row at a degree; false when unknown.
    virtual bool PozadovanaOdolnost(const QString &tabID, int spb, QString &odolnost) const;
    // Names for the derived columns.
    virtual QString NazevUseku(const QString &guid) const { return guid; }
    virtual QString NazevBudovy(const QString &guid) const { return guid; }
    // After a row was posted.
    virtual void PoZapisu(tKonstrukceTable &) {}
};

// The constructions (or closures) of a project: an in-memory table of the
// stored fields with the posting events, a filter by compartment or building
// and a Qt item model over the filtered rows. The grids, the pickers and the
// report all use it.
class tKonstrukceTable : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit tKonstrukceTable(bool uzavery, QObject *parent = nullptr);

    bool Uzavery() const { return fUzavery; }
    void SetHost(IKonstrukceHost *host) { fHost = host; }
    IKonstrukceHost *Host() const { return fHost; }

    static int FieldIndex(const QString &field);
    // A table kept as stored because it could not be read: every change is
    // refused with a Czech message.
    void SetReadOnly(bool on) { fReadOnly = on; }
    bool ReadOnly() const { return fReadOnly; }

    // --- all rows, whatever the filter
    int Count() const { return int(fRows.size()); }
    // Stored and derived fields; an unknown field gives an invalid value.
    QVariant Value(int row, const QString &field) const;
    // A stored field without any event (the caller posts when it wants them).
    void SetValue(int row, const QString &field, const QVariant &value);
    // The row of a local ID, -1 when none.
    int RowOfUqID(qint64 uqID) const;
    // The rows of a compartment, in table order.
    QList<int> RowsOfPU(const QString &pu) const;
    qint64 UqID(int row) const { return Value(row, QStringLiteral("uqID")).toLongLong(); }

    // --- editing with the table's events
    // A new row at the end with a new local ID, in insert state; its index.
    int Append();
    // Starts editing a row (remembers its compartments for the posting event).
    void Edit(int row);
    // Posts the row in edit or insert state: the before-post event, then the
    // after-post event.
    void Post();
    // Drops the edit; an inserted row goes away.
    void Cancel();
    int EditRow() const { return fEditRow; }
    // The row posted last, and whether a grid's edit posted it (the after-
    // post event re-evaluates such rows).
    int LastPosted() const { return fLastPosted; }
    bool PostedFromView() const { return fFromView; }
    bool Editing() const { return fEditRow >= 0; }
    // Edit, set, post in one go.
    void SetAndPost(int row, const QString &field, const QVariant &value);
    void Delete(int row);
    void Clear();

    // --- filter
    enum class FilterKind { None, PU, Objekt, PUNotVzor };
    struct FilterState
    {
        FilterKind kind = FilterKind::None;
        QString value;
    };
    FilterState Filter() const { return fFilter; }
    void SetFilter(const FilterState &filter);
    void SetFilterPU(const QString &pu) { SetFilter({FilterKind::PU, pu}); }
    void ClearFilter() { SetFilter({}); }
    bool Accepts(int row) const;
    // Table rows that pass the filter, in table order.
    const QList<int> &Visible() const { return fVisible; }
    int TableRow(int modelRow) const { return fVisible.value(modelRow, -1); }
    int ModelRow(int tableRow) const { return int(fVisible.indexOf(tableRow)); }

    // --- operations of the project
    // Copies rows within the table: the rows of the local IDs in omezeni (a
    // comma list), or when it is empty every row whose PU is fromID (any
    // case); each copy gets a new local ID and fields[i] := values[i]. IDs
    // no longer found are skipped. The new IDs.
    QList<qint64> CopyData(const QString &fromID, const QStringList &values, const QStringList &fields,
                           const QString &omezeni);
    // Deletes the rows whose PU is pu.
    void DeleteData(const QString &pu);
    bool HasVzor() const;
    // IndexPU := position of the row's PU in the compartment list, -1 when none.
    void UpdateIndexPU(const QStringList &usekGUIDs);
    // The rows as maps of their stored fields (the pickers' input).
    QList<QVariantMap> Rows(const std::function<bool(int row)> &accept = {}) const;

    // --- storage
    // The table in our packed-stream format (see docs/konstrukce-stream.md).
    QByteArray SaveToBytes() const;
    // Replaces the rows; raises Exception with a Czech message when the bytes
    // are not a table of ours (the rows are then empty).
    void LoadFromBytes(const QByteArray &bytes);
    static constexpr quint8 kStreamVersion = 1;
    static QByteArray StreamMagic() { return QByteArrayLiteral("VDKT"); }

    // --- item model over the filtered rows: stored fields, then derived ones
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    static QString ColumnField(int column);
    static int ColumnOf(const QString &field);

signals:
    // A row was posted (after the host's event).
    void Posted(int row);

private:
    void beforePost(int row);
    void refilter();
    static QVariant convert(const QVariant &value, QMetaType::Type type);

    void checkWritable() const;

    bool fUzavery;
    bool fReadOnly = false;
    IKonstrukceHost *fHost = nullptr;
    QList<QVariantList> fRows;
    FilterState fFilter;
    QList<int> fVisible;
    int fEditRow = -1;
    bool fInserting = false;
    int fLastPosted = -1;
    bool fFromView = false;
    QString fPU, fPU2;
};

// Saves a table's filter and restores it when it goes out of scope.
class tKonstrukceFilterScope
{
public:
    explicit tKonstrukceFilterScope(tKonstrukceTable &t) : fTable(t), fState(t.Filter()) {}
    ~tKonstrukceFilterScope() { fTable.SetFilter(fState); }

private:
    tKonstrukceTable &fTable;
    tKonstrukceTable::FilterState fState;
};
