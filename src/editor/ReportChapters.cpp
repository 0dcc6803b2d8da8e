#include "ReportChapters.h"

#include <QSet>

tChapterFilters tChapterFilters::FromItems(int stupen, int vystup, int stavba, int objekt)
{
    // A setting the project does not have (negative) lets every chapter through.
    const auto bit = [](int item) { return item < 0 ? ~0 : item < 31 ? 1 << item : 0; };
    return {bit(stupen), bit(vystup), bit(stavba), bit(objekt)};
}

bool ChapterApplies(const tStructTable &table, int row, const tChapterFilters &filters)
{
    const std::pair<const char *, int> checks[] = {{"StupenDokumentace", filters.stupenDokumentace},
                                                   {"TypVystupu", filters.typVystupu},
                                                   {"TypStavby", filters.typStavby},
                                                   {"TypObjektu", filters.typObjektu}};
    for (const auto &[column, filter] : checks) {
        const QVariant v = table.value(row, QLatin1String(column));
        const int mask = v.isNull() ? 0 : v.toInt();
        if (mask > 0 && (mask & filter) == 0)
            return false;
    }
    return true;
}

QHash<int, QList<int>> ShownChapterRows(const tStructTable &table)
{
    QHash<int, QList<int>> children;
    for (int r = 0; r < table.rowCount(); ++r) {
        const QVariant parent = table.value(r, QStringLiteral("Parent"));
        children[parent.isNull() ? 0 : parent.toInt()].append(r);
    }
    QHash<int, QList<int>> shown;
    // A work list, not recursion: a structure from outside may nest its
    // chapters as deep as it has rows. Each parent's list is filled when it
    // is taken, in the order of its children, so the order of the walk does
    // not show in the result.
    QSet<int> visited;
    QList<int> pending{0};
    while (!pending.isEmpty()) {
        const int parent = pending.takeLast();
        if (visited.contains(parent))
            continue;   // a cycle of parents in a damaged structure
        visited.insert(parent);
        for (int r : children.value(parent)) {
            const bool printed = table.value(r, QStringLiteral("Tisk")).toBool()
                || table.value(r, QStringLiteral("OldEditor")).toString().compare(QLatin1String("Prilohy"), Qt::CaseInsensitive) == 0;
            if (!printed)
                continue;
            shown[parent].append(r);
            const int id = table.value(r, QStringLiteral("ID")).toInt();
            if (id != 0)
                pending.append(id);
        }
    }
    return shown;
}
