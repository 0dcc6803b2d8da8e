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

QString ChapterDepthMessage()
{
    return QStringLiteral("Kapitoly šablony jsou vnořeny hlouběji než do %1 úrovní; hlubší kapitoly nejsou zobrazeny.")
        .arg(kMaxChapterDepth);
}

QString ChapterFlattenedMessage()
{
    return QStringLiteral("Kapitoly šablony jsou vnořeny hlouběji než do %1 úrovní; hlubší kapitoly jsou zařazeny do %1. úrovně.")
        .arg(kMaxChapterDepth);
}

QHash<int, QList<int>> ShownChapterRows(const tStructTable &table, bool *tooDeep)
{
    if (tooDeep)
        *tooDeep = false;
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
    QList<std::pair<int, int>> pending{{0, 0}};   // (parent, its depth)
    while (!pending.isEmpty()) {
        const auto [parent, depth] = pending.takeLast();
        if (visited.contains(parent))
            continue;   // a cycle of parents in a damaged structure
        visited.insert(parent);
        const QList<int> rows = children.value(parent);
        if (depth >= kMaxChapterDepth) {
            if (tooDeep && !rows.isEmpty())
                *tooDeep = true;
            continue;
        }
        for (int r : rows) {
            const bool printed = table.value(r, QStringLiteral("Tisk")).toBool()
                || table.value(r, QStringLiteral("OldEditor")).toString().compare(QLatin1String("Prilohy"), Qt::CaseInsensitive) == 0;
            if (!printed)
                continue;
            shown[parent].append(r);
            const int id = table.value(r, QStringLiteral("ID")).toInt();
            if (id != 0)
                pending.append({id, depth + 1});
        }
    }
    return shown;
}
