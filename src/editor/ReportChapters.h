#pragma once

#include "ReportStructData.h"

#include <QHash>
#include <QList>
#include <QString>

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
// Chapters deeper than kMaxChapterDepth levels are left out and tooDeep is
// set: a structure from outside (a template from a colleague) may nest
// deeper than any report does, and the trees that show it must not drown in
// it.
constexpr int kMaxChapterDepth = 32;
QHash<int, QList<int>> ShownChapterRows(const tStructTable &table, bool *tooDeep = nullptr);
// The message shown when chapters were left out for their depth, and when
// they were shown on the deepest level instead.
QString ChapterDepthMessage();
QString ChapterFlattenedMessage();
