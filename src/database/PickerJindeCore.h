#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// A fire compartment of the project, as the picker names it.
struct tUsekInfo
{
    QString GUID;
    QString Name;
};

// Where the picker of constructions used elsewhere gets the project's data:
// the compartments and the rows of the construction and closure tables (any
// fields of the project's construction table; PU names the compartment and
// uqID is the row's local ID). A table the caller does not give is absent.
class tProjectConstructions
{
public:
    virtual ~tProjectConstructions() = default;
    virtual QList<tUsekInfo> Useky() const = 0;
    virtual std::optional<QList<QVariantMap>> Material() const = 0;
    virtual std::optional<QList<QVariantMap>> Uzavery() const = 0;
};

// The same data held in memory.
class tProjectConstructionsList : public tProjectConstructions
{
public:
    QList<tUsekInfo> useky;
    std::optional<QList<QVariantMap>> material, uzavery;

    QList<tUsekInfo> Useky() const override { return useky; }
    std::optional<QList<QVariantMap>> Material() const override { return material; }
    std::optional<QList<QVariantMap>> Uzavery() const override { return uzavery; }
};

// One table of the picker: a copy of the input rows with a mark each.
class tPickerTable
{
public:
    tPickerTable() = default;
    tPickerTable(const QList<QVariantMap> &rows, const QHash<QString, QString> &usekNames);

    int Count() const { return int(fRows.size()); }
    QVariant Value(int row, const QString &field) const { return fRows.value(row).value(field); }
    // The compartment's name for the row's PU (or PU2), empty when unknown.
    QString UsekName(int row, const QString &field = QStringLiteral("PU")) const;
    // Field names met in the rows, in the order first seen.
    QStringList Fields() const { return fFields; }

    bool Marked(int row) const { return fMarks.value(row); }
    // Marks or unmarks one row; the picker's OK opens once a row has been
    // changed while marked.
    void SetMarked(int row, bool mark);
    void Toggle(int row) { SetMarked(row, !Marked(row)); }
    // Every row of the compartment gets the mark.
    void MarkUsek(const QString &guid, bool mark);
    // Alt+click: the whole compartment of the row gets the opposite of its mark.
    void ToggleUsekOf(int row);
    // The local IDs of the marked rows, as text, in table order.
    QStringList MarkedIds() const;
    bool EditOK() const { return fEditOK; }
    void ResetEditOK() { fEditOK = false; }

private:
    QList<QVariantMap> fRows;
    QList<bool> fMarks;
    QStringList fFields;
    QHash<QString, QString> fNames;
    bool fEditOK = false;
};

// Both tables of the picker and its result.
class tPickerJinde
{
public:
    explicit tPickerJinde(const tProjectConstructions &source);

    bool HasMaterial() const { return fHasMaterial; }
    bool HasUzavery() const { return fHasUzavery; }
    tPickerTable &Material() { return fMaterial; }
    tPickerTable &Uzavery() { return fUzavery; }
    bool EditOK() const { return fMaterial.EditOK() || fUzavery.EditOK(); }
    // The result of OK: both lists cleared and filled for each given table.
    void Result(QStringList &idsUzavery, QStringList &idsMaterial) const;

private:
    bool fHasMaterial = false;
    bool fHasUzavery = false;
    tPickerTable fMaterial, fUzavery;
};
