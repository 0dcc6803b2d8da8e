#pragma once

#include "ReportStructData.h"

#include <QHash>
#include <QList>

// What the chapter editor of a project shows of a template's structure.

// The project's report settings as single bits (2 to the power of the item).
struct tChapterFilters
{
    int stupenDokumentace = 1;
    int typVystupu = 1;
    int typStavby = 1;
    int typObjektu = 1;
    // From the chosen items; a negative item (no such setting) filters nothing.
    static tChapterFilters FromItems(int stupen, int vystup, int stavba, int objekt);
};

// A chapter applies when each of its masks is 0, null or negative, or shares
// a bit with the project's setting.
bool ChapterApplies(const tStructTable &table, int row, const tChapterFilters &filters);

// The rows shown in the tree: parent ID (0 for the top) to child rows in
// table order. A chapter is shown when printed or when its legacy editor is
// "Prilohy"; a chapter that is not shown hides its sub-chapters.
QHash<int, QList<int>> ShownChapterRows(const tStructTable &table);
