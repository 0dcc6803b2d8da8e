#include "ExportHelpers.h"
#include "NativeFormat.h"
#include "PagedDocument.h"
#include "RichEditing.h"
#include "TableBorders.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QColor kGrey(0x80, 0x80, 0x80);
const QColor kRed(0xc0, 0, 0);

enum Side { Top, Left, Bottom, Right };

// The edge a cell draws on one side: its width, 0 for none.
double drawn(QTextTable *table, int row, int column, Side side)
{
    const QTextTableCellFormat f = table->cellAt(row, column).format().toTableCellFormat();
    static const QTextFormat::Property style[] = {
        QTextFormat::TableCellTopBorderStyle, QTextFormat::TableCellLeftBorderStyle,
        QTextFormat::TableCellBottomBorderStyle, QTextFormat::TableCellRightBorderStyle};
    static const QTextFormat::Property width[] = {QTextFormat::TableCellTopBorder, QTextFormat::TableCellLeftBorder,
                                                  QTextFormat::TableCellBottomBorder,
                                                  QTextFormat::TableCellRightBorder};
    if (!f.hasProperty(style[side]) || f.intProperty(style[side]) == QTextFrameFormat::BorderStyle_None)
        return 0;
    return f.doubleProperty(width[side]);
}

QColor drawnColor(QTextTable *table, int row, int column, Side side)
{
    const QTextTableCellFormat f = table->cellAt(row, column).format().toTableCellFormat();
    switch (side) {
    case Top: return f.topBorderBrush().color();
    case Left: return f.leftBorderBrush().color();
    case Bottom: return f.bottomBorderBrush().color();
    case Right: return f.rightBorderBrush().color();
    }
    return {};
}

// A table as the report's protocols have them: no border of its own, every
// cell a 1 px grey one.
struct ReportTable
{
    RichDocument doc;
    QTextTable *table = nullptr;
    explicit ReportTable(int rows = 3, int columns = 3)
    {
        QTextCursor c(doc.body());
        doc.insertText(c, QStringLiteral("Před tabulkou"), 0);
        c.insertBlock();
        TableLook look;
        look.cellBorder = 1;
        look.cellBorderColor = kGrey;
        table = doc.insertTable(c, rows, columns, look);
        for (int r = 0; r < rows; ++r)
            for (int col = 0; col < columns; ++col)
                table->cellAt(r, col).firstCursorPosition().insertText(QStringLiteral("%1%2").arg(r).arg(col));
    }
    void setOwn(int row, int column, double width, const QColor &color)
    {
        QTextTableCell cell = table->cellAt(row, column);
        QTextTableCellFormat f = cell.format().toTableCellFormat();
        SetCellBorder(f, {width, color});
        cell.setFormat(f);
        LayTableBorders(table);
    }
    QTextCursor at(int row, int column) const { return table->cellAt(row, column).firstCursorPosition(); }
};

// Whether the table is closed all round and no meeting edge is drawn twice:
// the cells of the last row and column draw their bottom and right edge,
// no other cell does, and every cell draws its top and left edge.
void expectClosedWithSingleEdges(QTextTable *t)
{
    for (int r = 0; r < t->rows(); ++r)
        for (int c = 0; c < t->columns(); ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue;
            SCOPED_TRACE(testing::Message() << "cell " << r << "," << c);
            const bool lastRow = r + cell.rowSpan() == t->rows();
            const bool lastColumn = c + cell.columnSpan() == t->columns();
            EXPECT_GT(drawn(t, r, c, Top), 0);
            EXPECT_GT(drawn(t, r, c, Left), 0);
            EXPECT_EQ(drawn(t, r, c, Bottom) > 0, lastRow);
            EXPECT_EQ(drawn(t, r, c, Right) > 0, lastColumn);
        }
}

} // namespace

TEST(TableBorders, MeetingEdgesAreDrawnOnceAndTheWiderBorderWins)
{
    ReportTable t;
    t.setOwn(1, 1, 3, kRed);
    QTextTable *table = t.table;
    EXPECT_FALSE(table->format().borderCollapse());
    expectClosedWithSingleEdges(table);

    // The red cell's edges, drawn by it or by the cells below and right of it.
    EXPECT_EQ(drawn(table, 1, 1, Top), 3);
    EXPECT_EQ(drawn(table, 1, 1, Left), 3);
    EXPECT_EQ(drawn(table, 2, 1, Top), 3);
    EXPECT_EQ(drawnColor(table, 2, 1, Top), kRed);
    EXPECT_EQ(drawn(table, 1, 2, Left), 3);
    EXPECT_EQ(drawnColor(table, 1, 2, Left), kRed);
    // Elsewhere the grey 1 px edges.
    EXPECT_EQ(drawn(table, 0, 0, Top), 1);
    EXPECT_EQ(drawn(table, 2, 2, Bottom), 1);
    EXPECT_EQ(drawnColor(table, 2, 2, Right), kGrey);

    // Each cell keeps its own border for files and exports.
    EXPECT_EQ(CellBorderOf(table->cellAt(2, 1).format().toTableCellFormat()).width, 1);
    EXPECT_EQ(CellBorderOf(table->cellAt(2, 1).format().toTableCellFormat()).color, kGrey);
    EXPECT_EQ(CellBorderOf(table->cellAt(1, 1).format().toTableCellFormat()).width, 3);

    // Back to 1 px, the neighbours draw grey again.
    t.setOwn(1, 1, 1, kGrey);
    EXPECT_EQ(drawn(table, 2, 1, Top), 1);
    EXPECT_EQ(drawnColor(table, 2, 1, Top), kGrey);
}

TEST(TableBorders, EditingRowsColumnsAndSpansKeepsTheTableClosed)
{
    struct Case
    {
        const char *what;
        std::function<void(ReportTable &)> edit;
    };
    const Case cases[] = {
        {"last row removed",
         [](ReportTable &t) {
             QTextCursor c = t.at(2, 0);
             ASSERT_TRUE(RichEditing::RemoveTableRows(c));
         }},
        {"last column removed",
         [](ReportTable &t) {
             QTextCursor c = t.at(0, 2);
             ASSERT_TRUE(RichEditing::RemoveTableColumns(c));
         }},
        {"row inserted below the last",
         [](ReportTable &t) {
             QTextCursor c = t.at(2, 0);
             ASSERT_TRUE(RichEditing::InsertTableRows(c, true));
         }},
        {"column inserted right of the last",
         [](ReportTable &t) {
             QTextCursor c = t.at(1, 2);
             ASSERT_TRUE(RichEditing::InsertTableColumns(c, true));
         }},
        {"row inserted above the first",
         [](ReportTable &t) {
             QTextCursor c = t.at(0, 1);
             ASSERT_TRUE(RichEditing::InsertTableRows(c, false));
         }},
        {"rows appended as a list grows", [](ReportTable &t) { AppendTableRows(t.table, 2); }},
        {"cells merged across the last row and column",
         [](ReportTable &t) {
             QTextCursor c = t.at(1, 1);
             c.setPosition(t.table->cellAt(2, 2).lastCursorPosition().position(), QTextCursor::KeepAnchor);
             ASSERT_TRUE(RichEditing::MergeTableCells(c));
         }},
        {"merged cells split again",
         [](ReportTable &t) {
             QTextCursor c = t.at(0, 0);
             c.setPosition(t.table->cellAt(1, 1).lastCursorPosition().position(), QTextCursor::KeepAnchor);
             ASSERT_TRUE(RichEditing::MergeTableCells(c));
             c = t.at(0, 0);
             ASSERT_TRUE(RichEditing::SplitTableCell(c));
         }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        ReportTable t;
        k.edit(t);
        expectClosedWithSingleEdges(t.table);
    }
}

TEST(TableBorders, AppendedRowsTakeTheOwnBorderOfTheRowAbove)
{
    ReportTable t(2, 2);
    t.setOwn(1, 0, 2, kRed);
    AppendTableRows(t.table, 1);
    EXPECT_EQ(CellBorderOf(t.table->cellAt(2, 0).format().toTableCellFormat()).width, 2);
    EXPECT_EQ(CellBorderOf(t.table->cellAt(2, 0).format().toTableCellFormat()).color, kRed);
    EXPECT_EQ(drawn(t.table, 2, 0, Bottom), 2);
    EXPECT_EQ(drawn(t.table, 1, 0, Bottom), 0) << "the former last row is closed by the new one";
}

TEST(TableBorders, TablesWithABorderOfTheirOwnLeaveTheMeetingEdgesToTheEngine)
{
    RichDocument doc;
    QTextCursor c(doc.body());
    QTextTable *table = RichEditing::InsertTable(doc, c, {2, 2, 0});
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->format().borderCollapse());
    for (int r = 0; r < 2; ++r)
        for (int col = 0; col < 2; ++col)
            for (Side side : {Top, Left, Bottom, Right})
                EXPECT_EQ(drawn(table, r, col, side), 1) << r << "," << col << " side " << side;
}

TEST(TableBorders, SavedAndOpenedAgainEachCellKeepsItsOwnBorder)
{
    ReportTable t;
    t.setOwn(1, 1, 3, kRed);
    const QByteArray saved = NativeFormat::Save(t.doc);

    RichDocument opened;
    ASSERT_EQ(NativeFormat::Load(opened, saved), LoadStatus::Ok);
    const QList<QTextFrame *> frames = opened.body()->rootFrame()->childFrames();
    ASSERT_EQ(frames.size(), 1);
    QTextTable *table = qobject_cast<QTextTable *>(frames.first());
    ASSERT_TRUE(table);
    EXPECT_EQ(CellBorderOf(table->cellAt(2, 1).format().toTableCellFormat()).width, 1)
        << "the neighbour's wider edge is not saved as the cell's own border";
    EXPECT_EQ(CellBorderOf(table->cellAt(1, 1).format().toTableCellFormat()).color, kRed);
    EXPECT_EQ(drawn(table, 2, 1, Top), 3);
    expectClosedWithSingleEdges(table);
    EXPECT_EQ(NativeFormat::Save(opened).toStdString(), saved.toStdString());
}

// The layout copies every property of a cell each time it asks for its
// format: a cell whose top edge tells its own border keeps no second copy of
// it, and one whose top edge is a neighbour's (or none) keeps its own.
TEST(TableBorders, ACellKeepsItsOwnBorderOnlyWhereItsTopEdgeDoesNotTellIt)
{
    ReportTable t;
    t.setOwn(1, 1, 3, kRed);  // its neighbours below and right draw its edges
    t.setOwn(2, 2, 0, kRed);  // draws the edges of its neighbours only
    struct Case
    {
        int row, column;
        CellBorder own;
        bool kept;
    };
    const Case cases[] = {
        {0, 0, {1, kGrey}, false}, {1, 1, {3, kRed}, false}, {2, 1, {1, kGrey}, true},
        {1, 2, {1, kGrey}, false}, {2, 2, {0, kRed}, true},
    };
    auto check = [&](QTextTable *table, const char *when) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << when << ": cell " << c.row << "," << c.column);
            const QTextTableCellFormat f = table->cellAt(c.row, c.column).format().toTableCellFormat();
            EXPECT_EQ(CellBorderOf(f).width, c.own.width);
            EXPECT_EQ(CellBorderOf(f).color, c.own.color);
            EXPECT_EQ(f.hasProperty(RichProperty::CellBorder) || f.hasProperty(RichProperty::CellBorderColor),
                      c.kept);
        }
    };
    check(t.table, "laid");

    RichDocument opened;
    ASSERT_EQ(NativeFormat::Load(opened, NativeFormat::Save(t.doc)), LoadStatus::Ok);
    check(qobject_cast<QTextTable *>(opened.body()->rootFrame()->childFrames().value(0)), "saved and opened");

    // Rows added and removed by the editor keep every cell's own border.
    QTextCursor c = t.at(0, 0);
    ASSERT_TRUE(RichEditing::InsertTableRows(c, true));
    QTextCursor added = t.at(1, 0);
    ASSERT_TRUE(RichEditing::RemoveTableRows(added));
    check(t.table, "a row added and removed");
}

TEST(TableBorders, ACellAlignedAtTheTopCarriesNoAlignment)
{
    ReportTable t(1, 3);
    SetCellLook(t.table, 0, 0, QColor(), Qt::AlignTop);
    SetCellLook(t.table, 0, 1, QColor(), Qt::AlignVCenter);
    SetCellLook(t.table, 0, 2, QColor(), Qt::AlignBottom);
    auto format = [&](int column) { return t.table->cellAt(0, column).format().toTableCellFormat(); };
    EXPECT_FALSE(format(0).hasProperty(QTextFormat::TextVerticalAlignment));
    EXPECT_EQ(format(1).verticalAlignment(), QTextCharFormat::AlignMiddle);
    EXPECT_EQ(format(2).verticalAlignment(), QTextCharFormat::AlignBottom);

    RichDocument opened;
    ASSERT_EQ(NativeFormat::Load(opened, NativeFormat::Save(t.doc)), LoadStatus::Ok);
    QTextTable *table = qobject_cast<QTextTable *>(opened.body()->rootFrame()->childFrames().value(0));
    ASSERT_TRUE(table);
    EXPECT_FALSE(table->cellAt(0, 0).format().hasProperty(QTextFormat::TextVerticalAlignment));
    EXPECT_EQ(table->cellAt(0, 1).format().verticalAlignment(), QTextCharFormat::AlignMiddle);
    EXPECT_EQ(table->cellAt(0, 2).format().verticalAlignment(), QTextCharFormat::AlignBottom);
}

// On the page: one line of one pixel between rows, and one below the table,
// also after its last row was removed.
TEST(TableBorders, APaintedTableHasSingleLinesAndIsClosedBelow)
{
    for (bool lastRowRemoved : {false, true}) {
        SCOPED_TRACE(lastRowRemoved ? "last row removed" : "as made");
        ReportTable t(4, 2);
        t.doc.page = ReportPageSetup();
        if (lastRowRemoved) {
            QTextCursor c = t.at(3, 0);
            ASSERT_TRUE(RichEditing::RemoveTableRows(c));
        }
        PagedDocument paged(t.doc);
        QImage image(paged.pageSize().toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            paged.paintPage(painter, 1);
        }
        // Down the first column, right of its text.
        const int x = int(paged.textRect().left() + paged.textRect().width() * 0.4);
        int lines = 0, run = 0, thickest = 0;
        for (int y = 0; y < image.height(); ++y) {
            const bool dark = qGray(image.pixel(x, y)) < 200;
            if (dark) {
                ++run;
            } else if (run > 0) {
                ++lines;
                thickest = qMax(thickest, run);
                run = 0;
            }
        }
        EXPECT_EQ(lines, t.table->rows() + 1);
        EXPECT_LE(thickest, 1) << "edges where cells meet are drawn once";
    }
}

namespace {

// The drawing operators of a PDF's pages: its compressed streams inflated,
// those of fonts left out.
QByteArray PageOperators(const QByteArray &pdf)
{
    QByteArray out;
    constexpr qsizetype kStream = 7, kEnd = 9; // "stream\n", "endstream"
    for (qsizetype at = pdf.indexOf(">>\nstream\n"); at >= 0; at = pdf.indexOf(">>\nstream\n", at)) {
        const qsizetype dictionary = pdf.lastIndexOf("<<", at);
        at += 3 + kStream;
        const qsizetype end = pdf.indexOf("endstream", at);
        if (end < 0)
            break;
        if (pdf.mid(dictionary, at - dictionary).contains("/FlateDecode")) {
            // qUncompress wants the length first; it grows a short guess.
            const QByteArray inflated = qUncompress(QByteArray::fromHex("00100000") + pdf.mid(at, end - at));
            if (inflated.contains("\nQ\n"))
                out += inflated;
        }
        at = end + kEnd;
    }
    return out;
}

} // namespace

// In PDF every edge of a report's table is filled where it was on the page,
// and the edges follow one another without the writer setting a line (a
// pen) for each: a report's pages were a fifth larger, and as much slower
// to write, for line settings that drew nothing.
TEST(TableBorders, APdfTableHasItsLinesWithoutALineSettingForEachEdge)
{
    ASSERT_FALSE(FindProgram(QStringLiteral("pdftoppm")).isEmpty()) << "poppler-utils missing: run scripts/setup";
    ReportTable t(12, 3);
    t.doc.page = ReportPageSetup();
    // Cells without text, and none above the table: only edges are drawn.
    QTextCursor above(t.doc.body());
    above.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    above.removeSelectedText();
    for (int r = 1; r < 12; ++r)
        for (int c = 0; c < 3; ++c) {
            QTextCursor cell = t.at(r, c);
            cell.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            cell.removeSelectedText();
        }
    PagedDocument paged(t.doc);
    const QByteArray pdf = paged.toPdf();
    ASSERT_FALSE(pdf.isEmpty());

    const QByteArray operators = PageOperators(pdf);
    ASSERT_TRUE(operators.contains(" re\n")) << "the edges are filled rectangles";
    // A line setting ends in its dash pattern ("[]0 d").
    const qsizetype settings = operators.count(" d\n");
    EXPECT_LT(settings, 20) << "36 cells, more than 72 edges";

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tabulka.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    file.close();
    const ProgramRun run = RunProgram(QStringLiteral("pdftoppm"),
                                      {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                       QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                       QStringLiteral("1"), path, dir.filePath(QStringLiteral("strana"))});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList pngs = QDir(dir.path()).entryList({QStringLiteral("strana*.png")});
    ASSERT_EQ(pngs.size(), 1);
    const QImage image(dir.filePath(pngs.first()));
    ASSERT_FALSE(image.isNull());
    // Where dark lines start down a column of pixels, or along a row of them.
    auto lines = [&](bool down, int at) {
        QList<int> starts;
        bool inLine = false;
        for (int i = 0; i < (down ? image.height() : image.width()); ++i) {
            const bool dark = qGray(down ? image.pixel(at, i) : image.pixel(i, at)) < 200;
            if (dark && !inLine)
                starts << i;
            inLine = dark;
        }
        return starts;
    };
    // Rendered at the layout's 96 dpi, down the middle of each column.
    const QRectF text = paged.textRect();
    QList<int> rows;
    for (double share : {1.0 / 6, 0.5, 5.0 / 6}) {
        rows = lines(true, int(text.left() + text.width() * share));
        EXPECT_EQ(rows.size(), 12 + 1) << "at " << share << " of the width";
    }
    // Across a row without text.
    ASSERT_GE(rows.size(), 4);
    EXPECT_EQ(lines(false, (rows[2] + rows[3]) / 2).size(), 3 + 1);
}

namespace {

// Each edge the cells draw with the brush of its colour set, as cells were
// laid before a black edge carried none.
void giveEveryEdgeItsBrush(QTextTable *table)
{
    static const QTextFormat::Property style[] = {
        QTextFormat::TableCellTopBorderStyle, QTextFormat::TableCellLeftBorderStyle,
        QTextFormat::TableCellBottomBorderStyle, QTextFormat::TableCellRightBorderStyle};
    static const QTextFormat::Property brush[] = {
        QTextFormat::TableCellTopBorderBrush, QTextFormat::TableCellLeftBorderBrush,
        QTextFormat::TableCellBottomBorderBrush, QTextFormat::TableCellRightBorderBrush};
    for (int r = 0; r < table->rows(); ++r)
        for (int c = 0; c < table->columns(); ++c) {
            QTextTableCell cell = table->cellAt(r, c);
            QTextTableCellFormat f = cell.format().toTableCellFormat();
            for (int side = 0; side < 4; ++side)
                if (f.hasProperty(style[side]) && !f.hasProperty(brush[side]))
                    f.setProperty(brush[side], QBrush(Qt::black));
            cell.setFormat(f);
        }
}

QImage paintedFirstPage(RichDocument &doc)
{
    PagedDocument paged(doc);
    QImage image(paged.pageSize().toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paged.paintPage(painter, 1);
    return image;
}

} // namespace

// The layout and painting copy every property of a cell each time they ask
// for its format: a black edge, which the engine draws black without a brush
// too, carries none, and the table looks and exports as before.
TEST(TableBorders, ABlackEdgeCarriesNoBrushAndLooksTheSame)
{
    auto make = [](ReportTable &t) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                QTextTableCell cell = t.table->cellAt(r, c);
                QTextTableCellFormat f = cell.format().toTableCellFormat();
                SetCellBorder(f, {r == 1 && c == 1 ? 3.0 : 1.0, r == 1 && c == 1 ? kRed : QColor(Qt::black)});
                cell.setFormat(f);
            }
        LayTableBorders(t.table);
        t.doc.page = ReportPageSetup();
    };
    ReportTable t;
    make(t);
    QTextTable *table = t.table;
    expectClosedWithSingleEdges(table);

    struct Case
    {
        int row, column;
        Side side;
        QColor color;
    };
    const Case cases[] = {
        {0, 0, Top, Qt::black}, {0, 0, Left, Qt::black},   {2, 2, Bottom, Qt::black}, {2, 2, Right, Qt::black},
        {1, 1, Top, kRed},      {2, 1, Top, kRed},         {1, 2, Left, kRed},        {2, 1, Left, Qt::black},
    };
    static const QTextFormat::Property brush[] = {
        QTextFormat::TableCellTopBorderBrush, QTextFormat::TableCellLeftBorderBrush,
        QTextFormat::TableCellBottomBorderBrush, QTextFormat::TableCellRightBorderBrush};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.row << "," << c.column << " side " << c.side);
        EXPECT_GT(drawn(table, c.row, c.column, c.side), 0);
        EXPECT_EQ(drawnColor(table, c.row, c.column, c.side), c.color);
        const QTextFormat f = table->cellAt(c.row, c.column).format();
        EXPECT_EQ(f.hasProperty(brush[c.side]), c.color != QColor(Qt::black));
    }
    // Each cell's own border reads as it was set, for files and exports.
    EXPECT_EQ(CellBorderOf(table->cellAt(0, 0).format().toTableCellFormat()), (CellBorder{1, Qt::black}));
    EXPECT_EQ(CellBorderOf(table->cellAt(2, 1).format().toTableCellFormat()), (CellBorder{1, Qt::black}));
    EXPECT_EQ(CellBorderOf(table->cellAt(1, 1).format().toTableCellFormat()), (CellBorder{3, kRed}));

    // The same table with a brush on every edge: the same page and PDF.
    ReportTable withBrushes;
    make(withBrushes);
    giveEveryEdgeItsBrush(withBrushes.table);
    EXPECT_EQ(NativeFormat::Save(t.doc), NativeFormat::Save(withBrushes.doc));
    EXPECT_EQ(paintedFirstPage(t.doc), paintedFirstPage(withBrushes.doc));
    const QByteArray pdf = PagedDocument(t.doc).toPdf();
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(PageOperators(pdf), PageOperators(PagedDocument(withBrushes.doc).toPdf()));

    // Saved and opened again the black edges still carry no brush.
    RichDocument opened;
    ASSERT_EQ(NativeFormat::Load(opened, NativeFormat::Save(t.doc)), LoadStatus::Ok);
    QTextTable *again = qobject_cast<QTextTable *>(opened.body()->rootFrame()->childFrames().value(0));
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->cellAt(0, 0).format().hasProperty(QTextFormat::TableCellTopBorderBrush));
    EXPECT_EQ(drawnColor(again, 2, 1, Top), kRed);
}
