/*
 * Holds a project's construction and closure tables with a mark beside each row, and turns the
 * marks into lists of local IDs. The rows are read from the source once, on construction. Row and
 * compartment marking both end in SetMarked, which also decides whether OK opens.
 */
#include "PickerJindeCore.h"

tPickerTable::tPickerTable(const QList<QVariantMap> &rows, const QHash<QString, QString> &usekNames)
    : fRows(rows), fNames(usekNames)
{
    fMarks = QList<bool>(fRows.size(), false);
    for (const QVariantMap &r : fRows)
        for (auto it = r.constBegin(); it != r.constEnd(); ++it)
            if (!fFields.contains(it.key()))
                fFields << it.key();
}

QString tPickerTable::UsekName(int row, const QString &field) const
{
    return fNames.value(Value(row, field).toString());
}

// Unmarking a row that has no mark leaves fEditOK alone, while removing an existing mark raises
// it. The flag then stays up until ResetEditOK, even with no mark left.
void tPickerTable::SetMarked(int row, bool mark)
{
    if (row < 0 || row >= fMarks.size())
        return;
    if (fMarks[row] || mark)
        fEditOK = true;
    fMarks[row] = mark;
}

void tPickerTable::MarkUsek(const QString &guid, bool mark)
{
    for (int i = 0; i < fRows.size(); ++i)
        if (fRows[i].value(QStringLiteral("PU")).toString() == guid)
            SetMarked(i, mark);
}

// The new mark is worked out once, from the clicked row, so a mixed compartment ends up uniform:
// with marks on and off, a click on the marked row clears both.
void tPickerTable::ToggleUsekOf(int row)
{
    if (row < 0 || row >= fRows.size())
        return;
    MarkUsek(fRows[row].value(QStringLiteral("PU")).toString(), !fMarks[row]);
}

QStringList tPickerTable::MarkedIds() const
{
    QStringList ids;
    for (int i = 0; i < fRows.size(); ++i)
        if (fMarks[i])
            ids << fRows[i].value(QStringLiteral("uqID")).toString();
    return ids;
}

tPickerJinde::tPickerJinde(const tProjectConstructions &source)
{
    QHash<QString, QString> names;
    for (const tUsekInfo &u : source.Useky())
        names.insert(u.GUID, u.Name);
    // An absent table leaves its flag false, which tells it apart from a given table without rows.
    if (const auto m = source.Material()) {
        fHasMaterial = true;
        fMaterial = tPickerTable(*m, names);
    }
    if (const auto u = source.Uzavery()) {
        fHasUzavery = true;
        fUzavery = tPickerTable(*u, names);
    }
}

void tPickerJinde::Result(QStringList &idsUzavery, QStringList &idsMaterial) const
{
    idsMaterial.clear();
    idsUzavery.clear();
    if (fHasMaterial)
        idsMaterial = fMaterial.MarkedIds();
    if (fHasUzavery)
        idsUzavery = fUzavery.MarkedIds();
}
