/*
 * Keeps a table of named fields in memory and, on top of it, the tabs of a pick run. A tab and its
 * construction are joined only by the tab's key, held in the TabID column of the row, so a tab can
 * exist without a row. Load and Assign fill tabs through Store, which creates or overwrites the
 * tab's row and renews the caption. WriteResult then multiplies the rows by the chosen table items
 * into the caller's table, where TabID takes the item's ID instead.
 */
#include "PickRows.h"

#include "Tdm.h"
#include "odolnosti/TabulkyOdolnosti.h"

#include <QSqlField>

int tMemTable::FieldIndex(const QString &field) const
{
    for (int i = 0; i < fFields.size(); ++i)
        if (fFields[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant tMemTable::Value(int row, const QString &field) const
{
    const int i = FieldIndex(field);
    if (i < 0 || row < 0 || row >= fRows.size())
        return {};
    return fRows[row].value(i);
}

void tMemTable::SetValue(int row, const QString &field, const QVariant &value)
{
    const int i = FieldIndex(field);
    if (i >= 0 && row >= 0 && row < fRows.size())
        fRows[row][i] = value;
}

// The row gets its full width at once, because SetValue writes by index and must not run past the
// end of a shorter list.
int tMemTable::Append()
{
    QVariantList row;
    row.resize(fFields.size());
    fRows << row;
    return int(fRows.size()) - 1;
}

void tMemTable::Delete(int row)
{
    if (row >= 0 && row < fRows.size())
        fRows.removeAt(row);
}

// Field names ignore letter case, but the values are compared with QVariant equality, so text must
// match exactly. An unknown field gives the same -1 as a value that is not there.
int tMemTable::Find(const QString &field, const QVariant &value) const
{
    const int i = FieldIndex(field);
    if (i < 0)
        return -1;
    for (int r = 0; r < fRows.size(); ++r)
        if (fRows[r].value(i) == value)
            return r;
    return -1;
}

// Target fields that the source lacks keep what they held. A source row out of range reads as
// invalid values, which then clear the shared fields.
void tMemTable::CopyRowFrom(int row, const tMemTable &source, int sourceRow)
{
    for (const QString &f : source.Fields())
        SetValue(row, f, source.Value(sourceRow, f));
}

void tMemTable::CopyRowFrom(int row, const QSqlRecord &source)
{
    for (int i = 0; i < source.count(); ++i)
        SetValue(row, source.fieldName(i), source.value(i));
}

// A row out of range still gives a record with all field names, each with an invalid value.
QSqlRecord tMemTable::Record(int row) const
{
    QSqlRecord r;
    for (int i = 0; i < fFields.size(); ++i) {
        QSqlField f(fFields[i]);
        f.setValue(row >= 0 && row < fRows.size() ? fRows[row].value(i) : QVariant());
        r.append(f);
    }
    return r;
}

QStringList PickDataFields()
{
    return {"Nazev", "Velikost", "ShortPopis", "LongPopis", "JeUzaver", "Odolnost", "MezniStavy",
            "DruhKonstrukce", "ReakceNaPozar", "VyvinKoure", "HoriciKapky", "IndexSireniPlamene",
            "LzePouzitPro", "Vytvoril", "DatumVytvoreni", "Upravil", "DatumUpravy", "CisloCertifikatu",
            "PlatnostCertifikatu", "ZneplatneniCertifikatu", "Aktivni", "ZdrojNazev", "LastEdit",
            "VyrobceNazev", "VyrobceURL", "Zdroj", "R", "E", "I", "W", "M", "S", "C", "JeMinOdolnost", "ID",
            "VyrobcePodklad", "Podklad", "Typ", "FullNazev", "FullVlastnosti", "FullOdolnost", "UrlCertifikatu",
            "Poznamka", "GUID", "TabID", "PodkladText"};
}

QStringList TableItemFields()
{
    return {"TabID", "TabNorma", "TabPol", "TabPopis", "TabUmisteni", "TabSPB", "TabOdolnost"};
}

tPickRun::tPickRun() : fData(PickDataFields()) {}

// The key counter only grows: after T1 and T2, closing T2 and adding a tab gives T3, so a closed
// tab's key is not used again. No data row is made until Store.
int tPickRun::AddTab()
{
    fTabs << Tab{QStringLiteral("T%1").arg(fNextKey++), EmptyCaption()};
    fCurrent = int(fTabs.size()) - 1;
    return fCurrent;
}

int tPickRun::RowOfTab(int tab) const
{
    if (tab < 0 || tab >= fTabs.size())
        return -1;
    return fData.Find(QStringLiteral("TabID"), fTabs[tab].key);
}

// The row goes first, since finding it needs the tab's key; Delete ignores the -1 of an empty tab.
// With three tabs and the last one current, closing one moves the current index from 2 to 1;
// closing the only tab leaves -1.
void tPickRun::CloseTab(int tab)
{
    if (tab < 0 || tab >= fTabs.size())
        return;
    fData.Delete(RowOfTab(tab));
    fTabs.removeAt(tab);
    if (fCurrent >= fTabs.size())
        fCurrent = int(fTabs.size()) - 1;
}

void tPickRun::setCaption(int tab)
{
    const QSqlRecord r = fData.Record(RowOfTab(tab));
    fTabs[tab].caption = Tdm::Concat({Tdm::FullName(r), Tdm::Odolnost(r)});
}

void tPickRun::Store(int tab, const QSqlRecord &construction)
{
    if (tab < 0 || tab >= fTabs.size())
        return;
    int row = RowOfTab(tab);
    if (row < 0)
        row = fData.Append();
    fData.CopyRowFrom(row, construction);
    // Written after the copy, because the construction may bring a TabID of its own, which would
    // cut the row off from its tab.
    fData.SetValue(row, QStringLiteral("TabID"), fTabs[tab].key);
    setCaption(tab);
}

void tPickRun::Store(int tab, const tMemTable &source, int sourceRow)
{
    Store(tab, source.Record(sourceRow));
}

bool tPickRun::Assign(const QSqlRecord &construction)
{
    if (fTabs.isEmpty())
        AddTab();
    if (fCurrent < 0)
        fCurrent = 0;
    // An ID of zero, or none at all, is not checked, so such constructions may be assigned
    // repeatedly.
    const QVariant id = construction.value(QStringLiteral("ID"));
    if (id.toLongLong() != 0)
        for (int r = 0; r < fData.RowCount(); ++r)
            if (fData.Value(r, QStringLiteral("ID")).toLongLong() == id.toLongLong())
                return false;
    Store(fCurrent, construction);
    return true;
}

bool tPickRun::OkEnabled() const
{
    return !fTabs.isEmpty() && fTabs[0].caption != EmptyCaption();
}

void tPickRun::Load(const tMemTable &caller)
{
    // Goes through Store and not Assign, so rows with the same ID each get a tab. The last tab
    // added ends up current.
    for (int r = 0; r < caller.RowCount(); ++r)
        Store(AddTab(), caller, r);
}

void tPickRun::WriteResult(tMemTable &caller, const QStringList &itemIds, const tItemData &itemData) const
{
    // Two constructions and the items A and B give four rows: first with A, first with B, second
    // with A, second with B. Blank IDs add no row.
    caller.Clear();
    // Rows in the order the tabs first received their constructions: the
    // order of Data().
    for (int r = 0; r < fData.RowCount(); ++r)
        for (const QString &raw : itemIds) {
            const QString id = raw.trimmed();
            if (id.isEmpty())
                continue;
            const int row = caller.Append();
            caller.CopyRowFrom(row, fData, r);
            // Has to follow the copy, which has just brought the tab's key into this column.
            caller.SetValue(row, QStringLiteral("TabID"), id);
            caller.SetValue(row, QStringLiteral("TabNorma"), NormaZID(id));
            caller.SetValue(row, QStringLiteral("TabPol"), PolozkaZID(id));
            QString popis, umisteni;
            if (itemData && itemData(id, popis, umisteni)) {
                caller.SetValue(row, QStringLiteral("TabPopis"), popis);
                caller.SetValue(row, QStringLiteral("TabUmisteni"), umisteni);
            }
            caller.SetValue(row, QStringLiteral("TabSPB"), QStringLiteral("?"));
            caller.SetValue(row, QStringLiteral("TabOdolnost"), QStringLiteral("?"));
        }
}
