#pragma once

#include <QColor>
#include <QTextFormat>

class QTextTable;

// A table cell has one border, the same on its four sides, as documents store
// it; where two cells meet, the wider border is drawn.
//
// The text engine can draw that itself (collapsed borders), but then it asks
// each cell's neighbours again for every edge, both when laying out and when
// painting; a report of hundreds of tables spent a third of its time there.
// So a table without a border and spacing of its own has its edges worked
// out here, once per change of the table: each cell draws its top and left
// edge, the wider of its own border and its neighbours', and the cells of the
// last row and column their bottom and right edge too. The cell's own border
// is kept beside what it draws, for saving and export.
//
// Other tables (the editor's new tables have a border of their own) keep the
// collapsed borders: their cells draw their own border on every side.

struct CellBorder
{
    double width = 0;
    QColor color = Qt::black;
    bool operator==(const CellBorder &) const = default;
};

// The cell's own border. Once the edges are laid, a cell keeps it only where
// it differs from the top edge the cell draws, so this reads that edge where
// the cell keeps no border of its own (as for a format set up without
// SetCellBorder).
CellBorder CellBorderOf(const QTextTableCellFormat &format);
void SetCellBorder(QTextTableCellFormat &format, const CellBorder &border);

// Works the drawn edges out anew from the cells' own borders. Call after the
// rows, columns, spans or cell borders of a table changed; cells whose edges
// stay are not touched, so an unchanged table costs no edit. Rows above
// fromRow are taken as laid already, as after rows were appended below them.
void LayTableBorders(QTextTable *table, int fromRow = 0);

// Whether the text engine draws the edges of a table of that format itself
// (it has a border or spacing of its own), which LayTableBorders then leaves
// to it; the table's format says so by its collapsed borders.
bool BordersCollapsedByEngine(const QTextTableFormat &table);

// Sets the edges of a cell of a new table, one without spans whose cells all
// have the format's own border, as LayTableBorders lays them: a table made
// with its cells set up so needs no laying, and each cell is set once.
void LayNewTableCell(QTextTableCellFormat &format, bool byEngine, int row, int column, int rows, int columns);

// How a cell appended below the cell of the given format comes out laid when
// its neighbours are as that cell's: the same, but for the bottom edge, which
// only the last row draws. A writer appending row after row sets each new cell
// up so at once, and laying the table once it is complete changes only the
// cells for which that guess is wrong (the row that was last, a row below a
// merged cell) rather than every cell appended.
QTextTableCellFormat CellFormatBelow(const QTextTableCellFormat &above);
