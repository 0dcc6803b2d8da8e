#pragma once

#include "RichDocument.h"

#include <QColor>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class QTextDocument;

// The one walk over a document that every file writer of the layer stands
// on: each part becomes a tree of paragraphs and tables whose runs name their
// text style, so a writer only translates.
namespace Walk {

enum class RunKind { Text, Tab, LineBreak, Label, PageNumber, PageCount, Picture };

struct Run
{
    RunKind kind = RunKind::Text;
    QString text;               // Text: the characters; Label: the caption
    int textStyle = 0;
    RunMarks marks;
    LabelInfo label;            // Label, PageNumber, PageCount
    QString picture;            // Picture: name in the document's pictures
    double width = 0;           // Picture: layout units (pixels of 96 dpi)
    double height = 0;
};

struct Table;

struct Paragraph
{
    int paraStyle = 0;
    bool pageBreakBefore = false;
    // Stays on the page of what follows it (KeepsWithNext, PagedDocument.h).
    bool keepWithNext = false;
    QList<Run> runs;
};

struct Element
{
    std::shared_ptr<Paragraph> paragraph;   // exactly one of the two is set
    std::shared_ptr<Table> table;
};

struct Cell
{
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    QColor background;          // invalid: none
    double border = 0;          // pixels
    QColor borderColor;
    Qt::Alignment vAlign = Qt::AlignTop;
    QList<Element> content;
};

struct Table
{
    int rows = 0;
    int columns = 0;
    int headerRows = 0;
    bool pageBreakBefore = false;
    double border = 0;
    QList<double> columnWidths; // pixels, one per column, summing to the table's width
    QList<Cell> cells;          // anchors of cells only, row by row
    // The anchor cell covering (row, column); nullptr outside the table.
    const Cell *cellAt(int row, int column) const;

    // Index into cells for each grid place, built at the first cellAt once
    // the cells are there: searching the cells for every place made writing
    // a table of some thousand rows take seconds.
    mutable std::vector<int> gridIndex;
    mutable qsizetype indexedCells = -1;
};

struct Part
{
    QList<Element> elements;
    bool isEmpty() const;
};

// A paragraph that prints nothing: no runs, empty ones, or labels the
// document left without a caption.
bool PrintsNothing(const Paragraph &paragraph);
// Whether the paragraph at K and all up to the next page break print
// nothing: at the top of a page they would make a page of their own before
// the break, in the paginator and in an office suite alike, and at the foot
// of one they are space nobody sees, so the office formats leave them out.
bool LeftOutBeforePageBreak(const QList<Element> &list, qsizetype k);

// Walks one part of the document. textWidth is the width tables share out in
// pixels (for widths given in per cent or not at all).
Part WalkPart(const RichDocument &document, RichPart part, double textWidth);

// The size a picture is shown at: its own size when the run gives none.
QSizeF PictureSize(const RichDocument &document, const Run &run);

// Picture format from its bytes: "png", "jpeg" or empty for others.
QString PictureFormat(const QByteArray &bytes);
// The picture in a format office documents take: PNG and JPEG stay as they
// are, any other image Qt reads becomes PNG. Returns "png" or "jpeg", or empty
// (bytes untouched) when the bytes are no image.
QString ExportablePicture(QByteArray &bytes);

// What a document read from a file may hold. Tables in tables take layout
// time that grows steeply with their depth, and every cell of a table's grid
// is allocated, so a few bytes of a hostile file could otherwise hold the
// program for minutes or take gigabytes. Real documents stay far below both.
constexpr int kMaxTableDepth = 6;           // a table in a table is depth 2
// One grid of 250 000 cells kept an export busy for minutes. One grid is
// bounded on its own, above the largest table the editor makes (500 rows of
// 63 columns). Every cell of a grid, empty or not, in one table or in many,
// costs the text engine about the same to lay out, page and paint: some
// 0,15 ms of processor time, so four grids of the editor's largest took
// 20 s of it and minutes on a loaded machine, as did 5 000 tables of 30
// cells. The file's bound keeps above the program's own report of 200
// compartments (56 000 cells in about 1 000 tables) with room to spare, or
// the user could not open it again; a file at it takes about 11 s.
constexpr qint64 kMaxTableGridCells = 32000; // grid cells of one table
constexpr qint64 kMaxTableCells = 90000;     // grid cells of all tables of a file
// The text engine lays a table out, pages it and paints it in time that
// grows faster than its cells: one table of 250 000 rows kept an export
// busy for minutes, and a few thousand tables in one cell for longer still,
// as each new table is placed among all the others. Within these a file is
// read and written out in a few seconds; past them it is refused. Real
// reports keep far below them.
constexpr int kMaxTableRows = 5000;         // rows of one table
// A wide grid costs most: 250 rows of 200 columns took over 20 s to a PDF.
constexpr int kMaxTableColumns = 63;        // columns of one table's grid, as a row of Word or our editor
constexpr int kMaxTables = 5000;            // tables of a file, nested ones included
// A row of a table in a cell of another is laid out again with every row
// of the table around it that it lies in: a table of 5 000 rows in a cell
// took 5 s, one in a table five deep 23 s. Rows of tables in tables count
// once for each table they lie in beyond the first; real documents nest a
// few rows.
constexpr int kMaxNestedTableRows = 1000;
// The text engine lays a paragraph out in time that grows with the square of
// its length when a line has no place to break, or holds many tabs: one
// paragraph of a megabyte takes minutes. A file with a longer paragraph is
// refused; real paragraphs are a few thousand characters at most.
constexpr int kMaxParagraphLength = 30000;  // characters, tabs and items
// Each paragraph costs its layout, empty or not; a report of a thousand
// pages has some tens of thousands, table cells included.
constexpr int kMaxParagraphs = 200000;
// Each line of a paragraph looks through its style's tab stops for every
// tab: 200 paragraphs of a style of 30 000 stops took over a minute and half
// a gigabyte. Word keeps 64 a paragraph, and so does a file here.
constexpr int kMaxTabStops = 64;
// A tab with a tab stop of its paragraph ahead of it is measured against
// all the rest of its paragraph (LayoutBudget.h): the work of a document's
// tabs, in tabs times pieces of their paragraphs, is bounded. Within it the
// tabs are laid out and painted in a few seconds; a report's lines have a
// few tabs each and its table of contents one.
constexpr double kMaxTabWork = 2e7;
// Each page and each line costs its layout and painting: a page of 2 cm
// with 20 paragraphs of the longest length made 60 000 pages in three
// minutes. The body's pages and lines are estimated before it is paged
// (LayoutBudget.h); the program's largest report of 200 compartments
// estimates at a small part of these.
constexpr double kMaxPages = 10000;
constexpr double kMaxLines = 400000;

// A value a report or protocol takes from a project (a room's name, a line
// of a description) is laid out and painted in time that grows faster than
// its length: a name of a megabyte kept a report busy for minutes, one of
// 50 MB took gigabytes, while the project itself opens in a second. Real
// names are a few dozen characters and lines of a description a few
// thousand; a longer value is shown cut, its end marked with an ellipsis.
constexpr int kMaxValueLength = 5000;
inline QString CutValue(const QString &text)
{
    if (text.size() <= kMaxValueLength)
        return text;
    qsizetype keep = kMaxValueLength;
    if (text.at(keep - 1).isHighSurrogate())
        --keep;
    return text.left(keep) + QChar(0x2026);
}

} // namespace Walk
