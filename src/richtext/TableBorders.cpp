#include "TableBorders.h"

#include "RichStyles.h"

#include <QBrush>
#include <QTextTable>

#include <algorithm>
#include <vector>

namespace {

enum Side { Top, Left, Bottom, Right };

constexpr QTextFormat::Property kWidth[] = {QTextFormat::TableCellTopBorder, QTextFormat::TableCellLeftBorder,
                                            QTextFormat::TableCellBottomBorder, QTextFormat::TableCellRightBorder};
constexpr QTextFormat::Property kStyle[] = {
    QTextFormat::TableCellTopBorderStyle, QTextFormat::TableCellLeftBorderStyle,
    QTextFormat::TableCellBottomBorderStyle, QTextFormat::TableCellRightBorderStyle};
constexpr QTextFormat::Property kBrush[] = {
    QTextFormat::TableCellTopBorderBrush, QTextFormat::TableCellLeftBorderBrush,
    QTextFormat::TableCellBottomBorderBrush, QTextFormat::TableCellRightBorderBrush};

// Without a style the engine draws no edge; a width alone would not do, as a
// style without a width is drawn 3 px wide.
//
// An edge without a brush the engine draws black, whatever the table's own
// border brush, and reads back as black (an empty brush's colour): a black
// edge keeps no brush. The engine copies every property of a cell's format
// each time it asks for it, many times per cell in each layout and painting,
// so each property left out is work saved there.
void setEdge(QTextTableCellFormat &f, Side side, const CellBorder &border)
{
    if (border.width <= 0) {
        f.clearProperty(kWidth[side]);
        f.clearProperty(kStyle[side]);
        f.clearProperty(kBrush[side]);
        return;
    }
    f.setProperty(kWidth[side], border.width);
    f.setProperty(kStyle[side], int(QTextFrameFormat::BorderStyle_Solid));
    if (border.color == QColor(Qt::black))
        f.clearProperty(kBrush[side]);
    else
        f.setProperty(kBrush[side], QBrush(border.color));
}

// Cells of a table with a border or spacing of its own draw their whole
// border and leave the meeting edges to the engine.
bool collapsedByEngine(const QTextTableFormat &f)
{
    return f.border() > 0 || f.cellSpacing() > 0;
}

// The top edge a cell draws (without one: 0, black).
CellBorder drawnTop(const QTextTableCellFormat &f)
{
    return {f.topBorder(), f.topBorderBrush().color()};
}

// The layout asks a cell for its format many times per pass, and every time
// the text engine copies all its properties: the cell's own border is kept
// only where the top edge it draws does not tell it.
void keepOwn(QTextTableCellFormat &f, const CellBorder &own)
{
    const CellBorder top = drawnTop(f);
    if (own.width == top.width)
        f.clearProperty(RichProperty::CellBorder);
    else
        f.setProperty(RichProperty::CellBorder, own.width);
    if (own.color == top.color)
        f.clearProperty(RichProperty::CellBorderColor);
    else
        f.setProperty(RichProperty::CellBorderColor, own.color);
}

// The property holds that value, of that type, as setProperty would leave it.
bool holds(const QTextFormat &f, int property, const QVariant &value)
{
    const QVariant v = f.property(property);
    return v.metaType() == value.metaType() && v == value;
}

// Whether the format carries the edge as setEdge sets it: a table laid
// before is read through without a copy of each cell's format.
bool hasEdge(const QTextTableCellFormat &f, Side side, const CellBorder &border)
{
    if (border.width <= 0)
        return !f.hasProperty(kWidth[side]) && !f.hasProperty(kStyle[side]) && !f.hasProperty(kBrush[side]);
    if (!holds(f, kWidth[side], border.width) || !holds(f, kStyle[side], int(QTextFrameFormat::BorderStyle_Solid)))
        return false;
    if (border.color == QColor(Qt::black))
        return !f.hasProperty(kBrush[side]);
    return holds(f, kBrush[side], QBrush(border.color));
}

// Whether the format keeps its own border as keepOwn leaves it.
bool keepsOwn(const QTextTableCellFormat &f, const CellBorder &own)
{
    const CellBorder top = drawnTop(f);
    const bool width = own.width == top.width ? !f.hasProperty(RichProperty::CellBorder)
                                              : holds(f, RichProperty::CellBorder, own.width);
    const bool color = own.color == top.color ? !f.hasProperty(RichProperty::CellBorderColor)
                                              : holds(f, RichProperty::CellBorderColor, own.color);
    return width && color;
}

// The edges a cell draws and the border it keeps as its own.
struct Edges
{
    CellBorder top, left, bottom, right, own;
    bool operator==(const Edges &) const = default;
};

// A cell draws its top and left edges (given: its own border, or a wider
// one of the cells above and to the left); its bottom and right edges only
// at the table's end, where no neighbour draws them, or in a table whose
// edges the engine collapses, where every cell draws its whole border.
Edges edgesDrawn(const CellBorder &own, const CellBorder &top, const CellBorder &left, bool byEngine,
                 bool lastRow, bool lastColumn)
{
    const CellBorder none{0, own.color};
    return {top, left, byEngine || lastRow ? own : none,
            byEngine || lastColumn ? own : none, own};
}

void setEdges(QTextTableCellFormat &f, const Edges &e)
{
    setEdge(f, Top, e.top);
    setEdge(f, Left, e.left);
    setEdge(f, Bottom, e.bottom);
    setEdge(f, Right, e.right);
    keepOwn(f, e.own);
}

bool hasEdges(const QTextTableCellFormat &f, const Edges &e)
{
    return hasEdge(f, Top, e.top) && hasEdge(f, Left, e.left) && hasEdge(f, Bottom, e.bottom)
        && hasEdge(f, Right, e.right) && keepsOwn(f, e.own);
}

struct Anchor
{
    QTextTableCell cell;
    int row = 0, column = 0, rows = 1, columns = 1;
    CellBorder own;
    QTextTableCellFormat format;
};

} // namespace

CellBorder CellBorderOf(const QTextTableCellFormat &format)
{
    CellBorder own = drawnTop(format);
    if (format.hasProperty(RichProperty::CellBorder))
        own.width = format.doubleProperty(RichProperty::CellBorder);
    if (format.hasProperty(RichProperty::CellBorderColor))
        own.color = format.colorProperty(RichProperty::CellBorderColor);
    return own;
}

void SetCellBorder(QTextTableCellFormat &format, const CellBorder &border)
{
    format.setProperty(RichProperty::CellBorder, border.width);
    format.setProperty(RichProperty::CellBorderColor, border.color);
}

bool BordersCollapsedByEngine(const QTextTableFormat &table)
{
    return collapsedByEngine(table);
}

void LayNewTableCell(QTextTableCellFormat &format, bool byEngine, int row, int column, int rows, int columns)
{
    // Its neighbours' borders are its own, so the wider of two is its own.
    const CellBorder own = CellBorderOf(format);
    setEdges(format, edgesDrawn(own, own, own, byEngine, row + 1 >= rows, column + 1 >= columns));
}

QTextTableCellFormat CellFormatBelow(const QTextTableCellFormat &above)
{
    QTextTableCellFormat f = above;
    // The cell's own border stays what it was, whatever edges it draws.
    const CellBorder own = CellBorderOf(above);
    setEdge(f, Bottom, CellBorder{0, own.color});
    keepOwn(f, own);
    return f;
}

void LayTableBorders(QTextTable *table, int fromRow)
{
    if (!table)
        return;
    QTextTableFormat tf = table->format();
    const bool byEngine = collapsedByEngine(tf);
    if (tf.borderCollapse() != byEngine) {
        tf.setBorderCollapse(byEngine);
        table->setFormat(tf);
    }

    const int rows = table->rows(), columns = table->columns();
    fromRow = qBound(0, fromRow, rows);
    // The row above the first laid out gives the top edges of that row.
    const int firstRead = qMax(0, fromRow - 1);
    std::vector<int> grid(size_t(rows) * size_t(columns), -1);
    std::vector<Anchor> anchors;
    for (int r = firstRead; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (!cell.isValid())
                continue;
            // Where a cell begins is read from the grid: asking the cell for
            // its row and column searches the table's cells every time.
            const bool startsLeft = c == 0 || table->cellAt(r, c - 1) != cell;
            const bool startsAbove = r == 0 || table->cellAt(r - 1, c) != cell;
            // A cell spanning down from above the rows read is read once.
            const bool origin = startsAbove && startsLeft;
            const bool fromAbove = r == firstRead && !startsAbove && startsLeft;
            if (!origin && !fromAbove)
                continue;
            int top = r;
            while (top > 0 && table->cellAt(top - 1, c) == cell)
                --top;
            const QTextTableCellFormat format = cell.format().toTableCellFormat();
            anchors.push_back({cell, top, c, format.tableCellRowSpan(), format.tableCellColumnSpan(),
                               CellBorderOf(format), format});
            const int index = int(anchors.size()) - 1;
            for (int rr = r; rr < qMin(rows, anchors.back().row + anchors.back().rows); ++rr)
                for (int cc = c; cc < qMin(columns, c + anchors.back().columns); ++cc)
                    grid[size_t(rr) * size_t(columns) + size_t(cc)] = index;
        }

    auto at = [&](int r, int c) -> const Anchor * {
        const int i = grid[size_t(r) * size_t(columns) + size_t(c)];
        return i < 0 ? nullptr : &anchors[size_t(i)];
    };
    // The wider border wins; on equal widths the cell's own.
    auto wider = [](CellBorder best, const Anchor *other) {
        if (other && other->own.width > best.width)
            best = other->own;
        return best;
    };

    // Most cells of a table share their format with others and draw the
    // same edges: reading a format for its edges costs more than finding
    // that it was read already, as formats shared by cells compare at once.
    struct Checked
    {
        QTextTableCellFormat format;
        Edges edges;
        bool laid = false;
    };
    constexpr size_t kCheckedKept = 16;
    std::vector<Checked> checked;
    checked.reserve(kCheckedKept);
    for (const Anchor &a : anchors) {
        if (a.row + a.rows <= fromRow)
            continue;
        CellBorder top = a.own, left = a.own;
        if (!byEngine) {
            if (a.row > 0)
                for (int c = a.column; c < qMin(columns, a.column + a.columns); ++c)
                    top = wider(top, at(a.row - 1, c));
            if (a.column > 0)
                for (int r = qMax(firstRead, a.row); r < qMin(rows, a.row + a.rows); ++r)
                    left = wider(left, at(r, a.column - 1));
        }
        const QTextTableCellFormat &before = a.format;
        const Edges edges = edgesDrawn(a.own, top, left, byEngine, a.row + a.rows >= rows,
                                       a.column + a.columns >= columns);
        const auto known = std::find_if(checked.cbegin(), checked.cend(), [&](const Checked &k) {
            return k.edges == edges && k.format == before;
        });
        bool laid;
        if (known != checked.cend()) {
            laid = known->laid;
        } else {
            laid = hasEdges(before, edges);
            if (checked.size() < kCheckedKept)
                checked.push_back({before, edges, laid});
        }
        if (laid)
            continue;
        QTextTableCellFormat f = before;
        setEdges(f, edges);
        if (f != before) {
            QTextTableCell cell = a.cell;
            cell.setFormat(f);
        }
    }
}
