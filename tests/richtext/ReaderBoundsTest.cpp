#include "DocWalker.h"
#include "DocumentExport.h"
#include "LayoutBudget.h"
#include "NativeFormat.h"
#include "PagedDocument.h"
#include "RtfFormat.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <gtest/gtest.h>

// Files from outside (a report opened again, a template inserted, a
// protocol from mail) may be built to cost the program minutes or gigabytes
// in a few bytes: tables nested thousands deep, or a grid of millions of
// cells. The readers keep what a real document has and leave the rest out.

namespace {

// The deepest nesting of tables in a frame: 1 for a table, 2 for a table in
// one of its cells.
int tableDepth(QTextFrame *frame)
{
    int deepest = 0;
    for (QTextFrame *child : frame->childFrames())
        deepest = qMax(deepest, tableDepth(child) + (qobject_cast<QTextTable *>(child) ? 1 : 0));
    return deepest;
}

qint64 gridCells(QTextFrame *frame)
{
    qint64 cells = 0;
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *t = qobject_cast<QTextTable *>(child))
            cells += qint64(t->rows()) * t->columns();
        cells += gridCells(child);
    }
    return cells;
}

QByteArray nestedRows(int rows)
{
    QByteArray rtf = "{\\rtf1 ";
    for (int i = 0; i < rows; ++i)
        rtf += "\\intbl\\itap99999 x\\nestcell{\\*\\nesttableprops\\trowd\\cellx100\\nestrow}";
    return rtf + "}";
}

TEST(ReaderBounds, RtfTablesNestNoDeeperThanTheBound)
{
    struct Case
    {
        const char *what;
        QByteArray rtf;
        int depth;
    };
    const Case cases[] = {
        {"one row at \\itap99999", nestedRows(1), Walk::kMaxTableDepth},
        {"five such rows", nestedRows(5), Walk::kMaxTableDepth},
        {"a table in a table",
         "{\\rtf1 \\trowd\\cellx3000\\intbl a\\par\\itap2 b\\nestcell{\\*\\nesttableprops\\trowd\\cellx2000"
         "\\nestrow}\\itap1\\cell\\row}",
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RichDocument doc;
        ASSERT_TRUE(RtfFormat::Read(doc, c.rtf));
        EXPECT_EQ(tableDepth(doc.body()->rootFrame()), c.depth);
        // Laid out and written as the program would: this used to take
        // 38 s and half a gigabyte for the single row.
        QString error;
        EXPECT_FALSE(ExportBytes(doc, ExportFormat::Pdf, ExportOptions(), &error).isEmpty()) << error.toStdString();
    }
}

TEST(ReaderBounds, RtfGridOfManyDistinctBoundariesIsRefused)
{
    // Every row gives its cell another right edge, so the table's grid grows
    // with the square of the rows: 3 000 rows would be 9 million cells.
    QByteArray rtf = "{\\rtf1 ";
    for (int i = 1; i <= 3000; ++i)
        rtf += "\\trowd\\cellx" + QByteArray::number(i * 10) + "\\intbl r\\cell\\row ";
    rtf += "}";
    RichDocument doc;
    QString error;
    EXPECT_FALSE(RtfFormat::Read(doc, rtf, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("víc než %1 sloupců").arg(Walk::kMaxTableColumns))) << error.toStdString();
    EXPECT_EQ(gridCells(doc.body()->rootFrame()), 0);
}

TEST(ReaderBounds, RtfOrdinaryTableKeepsEveryRow)
{
    QByteArray rtf = "{\\rtf1 ";
    for (int i = 0; i < 2000; ++i)
        rtf += "\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl a\\cell b\\cell c\\cell\\row ";
    rtf += "}";
    RichDocument doc;
    ASSERT_TRUE(RtfFormat::Read(doc, rtf));
    const auto frames = doc.body()->rootFrame()->childFrames();
    ASSERT_EQ(frames.size(), 1);
    auto *t = qobject_cast<QTextTable *>(frames.first());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->rows(), 2000);
    EXPECT_EQ(t->columns(), 3);
}

// A document of the program's own format with the given body elements.
QByteArray nativeWith(const QByteArray &body)
{
    RichDocument empty;
    const QByteArray saved = NativeFormat::Save(empty);
    const QByteArray header = saved.left(saved.indexOf('\n') + 1);
    return header + "{\"kind\":\"document\",\"body\":" + body + "}\n";
}

TEST(ReaderBounds, NativeTablesAreBoundedInSizeAndDepth)
{
    // A table that claims two billion rows and columns is refused.
    {
        RichDocument doc;
        QString why;
        ASSERT_EQ(NativeFormat::Load(doc, nativeWith("[{\"runs\":[{\"text\":\"před\"}]},"
                                                     "{\"table\":{\"rows\":2000000000,\"columns\":2000000000}},"
                                                     "{\"runs\":[{\"text\":\"po\"}]}]"),
                                     &why),
                  LoadStatus::Corrupt);
        EXPECT_EQ(gridCells(doc.body()->rootFrame()), 0);
        EXPECT_TRUE(why.contains(QStringLiteral("řádků"))) << why.toStdString();
    }
    // Tables nested 40 deep keep the bound's depth.
    {
        QByteArray body = "[{\"runs\":[{\"text\":\"dno\"}]}]";
        for (int i = 0; i < 40; ++i)
            body = "[{\"table\":{\"rows\":1,\"columns\":1,\"cells\":[{\"row\":0,\"column\":0,\"content\":" + body
                + "}]}}]";
        RichDocument doc;
        ASSERT_EQ(NativeFormat::Load(doc, nativeWith(body)), LoadStatus::Ok);
        EXPECT_EQ(tableDepth(doc.body()->rootFrame()), Walk::kMaxTableDepth);
    }
    // A merge reaching past the table's edge is cut at the edge.
    {
        RichDocument doc;
        ASSERT_EQ(NativeFormat::Load(doc, nativeWith("[{\"table\":{\"rows\":2,\"columns\":2,\"cells\":["
                                                     "{\"row\":0,\"column\":0,\"rowSpan\":99999,\"columnSpan\":99999}]}}]")),
                  LoadStatus::Ok);
        auto *t = qobject_cast<QTextTable *>(doc.body()->rootFrame()->childFrames().value(0));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->cellAt(0, 0).rowSpan(), 2);
        EXPECT_EQ(t->cellAt(0, 0).columnSpan(), 2);
    }
}

QByteArray nativeTable(qint64 rows, qint64 columns, const QByteArray &cells = "[]")
{
    return "{\"table\":{\"rows\":" + QByteArray::number(rows) + ",\"columns\":" + QByteArray::number(columns)
        + ",\"cells\":" + cells + "}}";
}

QByteArray nativeTables(int count, qint64 rows, qint64 columns)
{
    QByteArrayList tables;
    for (int i = 0; i < count; ++i)
        tables << nativeTable(rows, columns);
    return "[" + tables.join(',') + "]";
}

// An RTF table of Rows rows of Cells cells.
QByteArray rtfRows(int rows, int cells)
{
    QByteArray row = "\\trowd";
    for (int c = 1; c <= cells; ++c)
        row += "\\cellx" + QByteArray::number(c * 100);
    row += "\\intbl" + QByteArray(" x\\cell").repeated(cells) + "\\row ";
    return row.repeated(rows);
}

QTextTable *firstTable(const RichDocument &doc)
{
    return qobject_cast<QTextTable *>(doc.body()->rootFrame()->childFrames().value(0));
}

} // namespace

// A table of a file of a few kilobytes kept an export busy for minutes: the
// text engine lays out, pages and paints a long or wide table, and places a
// table among many others, in time that grows faster than the table. Past a
// bound of rows, columns, tables or cells the file is refused before
// anything of it is built, and says which bound; at the bound it is read.
TEST(ReaderBounds, NativeTablesPastTheirBoundsAreRefusedAtOnce)
{
    using namespace Walk;
    struct Case
    {
        const char *what;
        QByteArray body;
        QString message;
    };
    const QString rows = QStringLiteral("víc než %1 řádků").arg(kMaxTableRows);
    const QString columns = QStringLiteral("víc než %1 sloupců").arg(kMaxTableColumns);
    const Case cases[] = {
        {"250 000 rows of one cell", "[" + nativeTable(250000, 1) + "]", rows},
        {"a row of 8 000 cells", "[" + nativeTable(1, 8000) + "]", columns},
        {"a row past the bound", "[" + nativeTable(kMaxTableRows + 1, 1) + "]", rows},
        {"a column past the bound", "[" + nativeTable(1, kMaxTableColumns + 1) + "]", columns},
        {"rows past the range of a number", "[" + nativeTable(1, 1).replace("\"rows\":1", "\"rows\":1e300") + "]", rows},
        {"a long table in a cell",
         "[" + nativeTable(1, 1, "[{\"row\":0,\"column\":0,\"content\":[" + nativeTable(kMaxTableRows + 1, 1) + "]}]") + "]",
         rows},
        {"a table too many", nativeTables(kMaxTables + 1, 1, 1), QStringLiteral("víc než %1 tabulek").arg(kMaxTables)},
        {"a grid of more cells than a table may hold", "[" + nativeTable(kMaxTableGridCells / 50 + 1, 50) + "]",
         QStringLiteral("Tabulka má víc než %1 buněk").arg(kMaxTableGridCells)},
        {"more cells than a file may hold",
         nativeTables(int(kMaxTableCells / (1000 * 30)) + 1, 1000, 30),
         QStringLiteral("víc než %1 buněk").arg(kMaxTableCells)},
        // Each cell costs its layout whatever table it is in: these took
        // minutes.
        {"four grids of the editor's largest", nativeTables(4, 500, 63),
         QStringLiteral("víc než %1 buněk").arg(kMaxTableCells)},
        {"5 000 tables of 30 cells", nativeTables(5000, 5, 6), QStringLiteral("víc než %1 buněk").arg(kMaxTableCells)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = nativeWith(c.body);
        RichDocument doc;
        QString why;
        EXPECT_EQ(NativeFormat::Load(doc, bytes, &why), LoadStatus::Corrupt);
        EXPECT_TRUE(why.contains(c.message)) << why.toStdString();
        // Kept byte for byte; nothing of it was built.
        EXPECT_EQ(NativeFormat::Save(doc), bytes);
        EXPECT_EQ(gridCells(doc.body()->rootFrame()), 0);
    }
}

TEST(ReaderBounds, NativeTablesAtTheirBoundsAreRead)
{
    using namespace Walk;
    struct Case
    {
        const char *what;
        int rows, columns;
    };
    const Case cases[] = {
        {"as many rows as a table may have", kMaxTableRows, 1},
        {"as many columns", 1, kMaxTableColumns},
        {"the largest table the editor makes", 500, 63},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RichDocument doc;
        QString why;
        ASSERT_EQ(NativeFormat::Load(doc, nativeWith("[" + nativeTable(c.rows, c.columns) + "]"), &why), LoadStatus::Ok)
            << why.toStdString();
        QTextTable *t = firstTable(doc);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->rows(), c.rows);
        EXPECT_EQ(t->columns(), c.columns);
    }
}

// The program's own report of 200 compartments of ten rooms holds about a
// thousand tables of 56 000 cells; saved, it was refused when opened again.
TEST(ReaderBounds, AReportOfManyCompartmentsIsReadAgain)
{
    RichDocument doc;
    QString why;
    ASSERT_EQ(NativeFormat::Load(doc, nativeWith(nativeTables(1200, 12, 6)), &why), LoadStatus::Ok)
        << why.toStdString();
    EXPECT_EQ(gridCells(doc.body()->rootFrame()), 1200 * 12 * 6);
    RichDocument rtf;
    QString error;
    ASSERT_TRUE(RtfFormat::Read(rtf, "{\\rtf1 " + (rtfRows(12, 6) + "\\pard\\par ").repeated(1200) + "}", &error))
        << error.toStdString();
    EXPECT_EQ(gridCells(rtf.body()->rootFrame()), 1200 * 12 * 6);
}

TEST(ReaderBounds, RtfTablesPastTheirBoundsAreRefusedAtOnce)
{
    using namespace Walk;
    struct Case
    {
        const char *what;
        QByteArray body;
        QString message;
    };
    QByteArray distinctEdges;
    for (int i = 1; i <= kMaxTableColumns + 1; ++i)
        distinctEdges += "\\trowd\\cellx" + QByteArray::number(i * 10) + "\\intbl r\\cell\\row ";
    // Each row of one cell, the grid's columns from the edges of all.
    auto sparseGrid = [](int columns) {
        QByteArray rtf;
        for (int i = 1; i <= kMaxTableRows; ++i)
            rtf += "\\trowd\\cellx" + QByteArray::number(qMin(i, columns) * 10) + "\\intbl r\\cell\\row ";
        return rtf;
    };
    const int pastGrid = int(kMaxTableGridCells / kMaxTableRows) + 1;
    const int withinGrid = int(kMaxTableGridCells / kMaxTableRows);
    const int gridsPastFile = int(kMaxTableCells / (qint64(kMaxTableRows) * withinGrid)) + 1;
    const Case cases[] = {
        {"a row past the bound", rtfRows(kMaxTableRows + 1, 1), QStringLiteral("víc než %1 řádků").arg(kMaxTableRows)},
        {"rows of cells whose edges all differ", distinctEdges,
         QStringLiteral("víc než %1 sloupců").arg(kMaxTableColumns)},
        {"a table too many", (rtfRows(1, 1) + "\\pard\\par ").repeated(kMaxTables + 1),
         QStringLiteral("víc než %1 tabulek").arg(kMaxTables)},
        // Their rows reach the bound of rows in tables before their count
        // reaches that of tables.
        {"nested tables too many",
         "\\intbl" + QByteArray("\\itap2 n\\nestcell{\\*\\nesttableprops\\trowd\\cellx100\\nestrow}\\itap1 o\\par ")
                         .repeated(kMaxTables + 1) + "\\itap1\\cell\\row",
         QStringLiteral("Tabulky v tabulkách mají víc než %1 řádků").arg(kMaxNestedTableRows)},
        {"a grid of more cells than a table may hold", sparseGrid(pastGrid),
         QStringLiteral("Tabulka má víc než %1 buněk").arg(kMaxTableGridCells)},
        {"more cells than a file may hold", (sparseGrid(withinGrid) + "\\pard\\par ").repeated(gridsPastFile),
         QStringLiteral("víc než %1 buněk").arg(kMaxTableCells)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RichDocument doc;
        QString error;
        EXPECT_FALSE(RtfFormat::Read(doc, "{\\rtf1 " + c.body + "}", &error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("Soubor RTF nelze načíst: "))) << error.toStdString();
        EXPECT_TRUE(error.contains(c.message)) << error.toStdString();
        EXPECT_EQ(gridCells(doc.body()->rootFrame()), 0);
    }
    // At the bounds it is read.
    RichDocument doc;
    QString error;
    ASSERT_TRUE(RtfFormat::Read(doc, "{\\rtf1 " + rtfRows(kMaxTableRows, 2) + "}", &error)) << error.toStdString();
    QTextTable *t = firstTable(doc);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->rows(), kMaxTableRows);
    EXPECT_EQ(t->columns(), 2);
}

// Past a bound that no real document reaches, a file is refused with a
// message instead of being read for minutes into gigabytes.
TEST(ReaderBounds, RtfPastTheBoundsIsRefusedWithAMessage)
{
    struct Case
    {
        const char *what;
        QByteArray rtf;
        const char *message;
    };
    const Case cases[] = {
        {"groups nested 100 000 deep", "{\\rtf1 " + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "}",
         "vnořeny hlouběji než 1000"},
        {"a row of 100 000 cells", "{\\rtf1 \\trowd\\cellx1000\\intbl " + QByteArray("a\\cell ").repeated(100000) + "\\row}",
         "víc než 63 buněk"},
        {"a word of 40 000 characters", "{\\rtf1 " + QByteArray(40000, 'x') + "}", "Odstavec je delší než 30000 znaků"},
        {"40 000 tabs in a paragraph", "{\\rtf1 " + QByteArray("\\tab ").repeated(40000) + "}", "Odstavec je delší"},
        {"250 000 paragraphs", "{\\rtf1 " + QByteArray("\\par ").repeated(250000) + "}", "víc než 200000 odstavců"},
        {"a page of a twip", "{\\rtf1 \\paperw1\\paperh1\\margl0\\margr0 text\\par}", "nevytiskne žádná tiskárna"},
        {"margins wider than the page", "{\\rtf1 \\paperw11906\\paperh16838\\margl9000\\margr9000 text\\par}",
         "nenechávají místo pro text"},
        {"paragraphs kilometres apart", "{\\rtf1 \\sb2000000000 text\\par}", "dál než výška stránky"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RichDocument doc;
        QString error;
        EXPECT_FALSE(RtfFormat::Read(doc, c.rtf, &error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("Soubor RTF nelze načíst: "))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << error.toStdString();
        EXPECT_TRUE(doc.body()->toPlainText().isEmpty());
        EXPECT_TRUE(GeometryProblem(doc).isEmpty());
    }
    // What a real document has is read.
    QByteArray fine = "{\\rtf1 \\paperw11906\\paperh16838\\margl1134\\margr1134 ";
    for (int i = 0; i < 50; ++i)
        fine += "{\\b{\\i{\\ul vnořeno}}}\\tab";
    fine += "\\par\\trowd" + QByteArray("\\cellx100").repeated(63) + "\\intbl" + QByteArray(" b\\cell").repeated(63) + "\\row}";
    RichDocument doc;
    QString error;
    EXPECT_TRUE(RtfFormat::Read(doc, fine, &error)) << error.toStdString();
}

TEST(ReaderBounds, NativeDocumentWithGeometryNoPrinterHasIsRefused)
{
    struct Case
    {
        const char *what;
        QByteArray json;
        const char *message;
    };
    const Case cases[] = {
        {"margins wider than the page", R"("page":{"width":210,"height":297,"left":300,"right":300})",
         "nenechávají místo pro text"},
        {"a tiny page", R"("page":{"width":0.01,"height":0.01,"left":0,"right":0,"top":0,"bottom":0})",
         "nevytiskne žádná tiskárna"},
        {"a page of a kilometre", R"("page":{"width":1000000,"height":297})", "nevytiskne žádná tiskárna"},
        {"negative margins", R"("page":{"left":-50})", "nelze vytisknout"},
        {"huge spacing", R"("paraStyles":[{"name":"Normální","spaceBefore":2000000000}])", "dál než výška stránky"},
        {"huge indent", R"("paraStyles":[{"name":"Normální","leftIndent":2000000000}])", "větší než šířka stránky"},
        {"huge line spacing", R"("paraStyles":[{"name":"Normální","lineSpacing":2000000000}])", "Řádkování"},
        {"huge type", R"("textStyles":[{"name":"Obří","size":1e300}])", "Písmo stylu"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RichDocument empty;
        const QByteArray saved = NativeFormat::Save(empty);
        const QByteArray bytes = saved.left(saved.indexOf('\n') + 1)
            + R"({"kind":"document","body":[{"runs":[{"text":"Zpráva"}]}],)" + c.json + "}\n";
        RichDocument doc;
        QString why;
        EXPECT_EQ(NativeFormat::Load(doc, bytes, &why), LoadStatus::Corrupt);
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.message))) << why.toStdString();
        // Kept byte for byte, and nothing of it reaches a layout.
        EXPECT_EQ(NativeFormat::Save(doc), bytes);
        EXPECT_TRUE(GeometryProblem(doc).isEmpty());
    }
}

// Lines spaced millions of per cent apart in paragraphs pulled back by
// more than their height keep the text engine busy for hours: such styles
// are refused before any part of the document is laid out, not after.
TEST(ReaderBounds, StylesNoPrinterHasAreRefusedBeforeTheTextIsLaidOut)
{
    RichDocument empty;
    const QByteArray saved = NativeFormat::Save(empty);
    const QByteArray native = saved.left(saved.indexOf('\n') + 1)
        + R"({"kind":"document","body":[{"runs":[{"text":""}]},{"runs":[{"text":""}]},{"runs":[{"text":""}]},)"
          R"({"runs":[{"text":""}]}],"paraStyles":[{"name":"Normální","lineSpacing":2000000000,)"
          R"("spaceBefore":-363989,"spaceAfter":-363903,"firstIndent":36000}],"textStyles":[{"name":"Normální","size":0}]})"
        + "\n";
    RichDocument doc;
    QString why;
    EXPECT_EQ(NativeFormat::Load(doc, native, &why), LoadStatus::Corrupt);
    EXPECT_TRUE(why.contains(QStringLiteral("nelze vytisknout")) || why.contains(QStringLiteral("dál než výška stránky")))
        << why.toStdString();
    EXPECT_TRUE(GeometryProblem(doc).isEmpty());

    const QByteArray rtf = "{\\rtf1 \\sl480000000\\slmult1\\sb-5459835\\sa-5458549\\fi540000\\fs0 "
                           + QByteArray("\\par ").repeated(4) + "}";
    RichDocument fromRtf;
    QString error;
    EXPECT_FALSE(RtfFormat::Read(fromRtf, rtf, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Soubor RTF nelze načíst: "))) << error.toStdString();
    EXPECT_TRUE(fromRtf.body()->toPlainText().isEmpty());
}

TEST(ReaderBounds, NativeDocumentWithAParagraphTooLongIsRefused)
{
    RichDocument empty;
    const QByteArray saved = NativeFormat::Save(empty);
    const QByteArray header = saved.left(saved.indexOf('\n') + 1);
    const QByteArray word = QByteArray(Walk::kMaxParagraphLength + 1, 'x');
    RichDocument doc;
    QString why;
    EXPECT_EQ(NativeFormat::Load(doc, header + R"({"kind":"document","body":[{"runs":[{"text":")" + word + R"("}]}]})" + "\n",
                                 &why),
              LoadStatus::Corrupt);
    EXPECT_TRUE(why.contains(QStringLiteral("Odstavec je delší než 30000 znaků"))) << why.toStdString();
    // One shorter is read.
    EXPECT_EQ(NativeFormat::Load(doc, header + R"({"kind":"document","body":[{"runs":[{"text":")" + word.left(2000)
                                          + R"("}]}]})" + "\n"),
              LoadStatus::Ok);
}

TEST(ReaderBounds, ExportRefusesAPageNoPrinterHas)
{
    // A page setup can come from elsewhere than a file (settings kept in
    // the database): the export checks it again before any layout.
    RichDocument doc;
    QTextCursor c(doc.body());
    c.insertText(QStringLiteral("Zpráva ").repeated(200));
    doc.page.leftMm = 400;
    for (const ExportFormat format : {ExportFormat::Pdf, ExportFormat::Rtf, ExportFormat::Odt, ExportFormat::Docx}) {
        QString error;
        EXPECT_TRUE(ExportBytes(doc, format, ExportOptions(), &error).isEmpty());
        EXPECT_TRUE(error.contains(QStringLiteral("nenechávají místo pro text"))) << error.toStdString();
    }
}

// A table in a cell of another is laid out again with every row around it:
// 5 000 rows in a table in a cell kept an export busy for 13 s, 18 s five
// tables deep, and six such tables in one file for over two minutes. Rows of
// tables in tables are counted once for each table beyond the first that
// they lie in, across the file; past the bound the file is refused before
// anything is built.
TEST(ReaderBounds, RowsOfTablesInTablesAreBoundedByTheTablesTheyLieIn)
{
    using namespace Walk;
    // Rows rows of one cell in a table Depth deep, in one cell of the table
    // around it.
    auto rtfNested = [](int rows, int depth) {
        return "\\trowd\\cellx9000\\intbl "
            + QByteArray("\\itap" + QByteArray::number(depth) + " x\\nestcell{\\*\\nesttableprops\\trowd\\cellx4000\\nestrow}")
                  .repeated(rows)
            + "\\itap1 o\\cell\\row\\pard\\par ";
    };
    // The same in the program's own format: tables of one column nested
    // Depth deep, the innermost of Rows rows.
    auto nativeNested = [](int rows, int depth) {
        QByteArray table = nativeTable(rows, 1);
        for (int d = 1; d < depth; ++d)
            table = nativeTable(1, 1, "[{\"row\":0,\"column\":0,\"content\":[" + table + "]}]");
        return table;
    };
    struct Case
    {
        const char *what;
        int rows, depth, tables;
        bool read;
    };
    const int bound = kMaxNestedTableRows;
    const Case cases[] = {
        {"a table in a cell at the bound", bound, 2, 1, true},
        {"a row more", bound + 1, 2, 1, false},
        {"five deep, each row counted four times", bound / 4 + 1, 5, 1, false},
        {"five deep within the bound (the tables around count too)", bound / 4 - 2, 5, 1, true},
        {"six tables in cells, none past the bound alone", bound / 6 + 1, 2, 6, false},
    };
    const QString message = QStringLiteral("Tabulky v tabulkách mají víc než %1 řádků").arg(bound);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        {
            RichDocument doc;
            QString error;
            EXPECT_EQ(RtfFormat::Read(doc, "{\\rtf1 " + rtfNested(c.rows, c.depth).repeated(c.tables) + "}", &error), c.read)
                << error.toStdString();
            if (!c.read) {
                EXPECT_TRUE(error.contains(message)) << error.toStdString();
                EXPECT_EQ(gridCells(doc.body()->rootFrame()), 0);
            } else {
                EXPECT_EQ(tableDepth(doc.body()->rootFrame()), c.depth);
            }
        }
        {
            QByteArrayList tables;
            for (int i = 0; i < c.tables; ++i)
                tables << nativeNested(c.rows, c.depth);
            RichDocument doc;
            QString why;
            EXPECT_EQ(NativeFormat::Load(doc, nativeWith("[" + tables.join(',') + "]"), &why),
                      c.read ? LoadStatus::Ok : LoadStatus::Corrupt)
                << why.toStdString();
            if (!c.read) {
                EXPECT_TRUE(why.contains(message)) << why.toStdString();
            } else {
                EXPECT_EQ(tableDepth(doc.body()->rootFrame()), c.depth);
            }
        }
    }
}

// A frame is laid out and placed among the others as a table is: 100 000
// frames kept an export busy for minutes, as they were not counted.
TEST(ReaderBounds, FramesCountWithTables)
{
    QByteArrayList frames;
    for (int i = 0; i <= Walk::kMaxTables; ++i)
        frames << "{\"frame\":[{\"runs\":[{\"text\":\"f\"}]}]}";
    RichDocument doc;
    QString why;
    const QByteArray bytes = nativeWith("[" + frames.join(',') + "]");
    EXPECT_EQ(NativeFormat::Load(doc, bytes, &why), LoadStatus::Corrupt);
    EXPECT_TRUE(why.contains(QStringLiteral("víc než %1 tabulek a rámců").arg(Walk::kMaxTables))) << why.toStdString();
    EXPECT_EQ(NativeFormat::Save(doc), bytes);
    // As many as tables may be are read.
    frames.removeLast();
    EXPECT_EQ(NativeFormat::Load(doc, nativeWith("[" + frames.join(',') + "]"), &why), LoadStatus::Ok) << why.toStdString();
}

// Each line looks through its paragraph's tab stops for every tab: 200
// paragraphs of a style of 30 000 stops took over a minute and half a
// gigabyte. A style may have as many as Word keeps.
TEST(ReaderBounds, TabStopsByTheThousandAreRefused)
{
    using namespace Walk;
    auto nativeTabs = [](int count) {
        QByteArrayList tabs;
        for (int i = 0; i < count; ++i)
            tabs << "[" + QByteArray::number(10 + i) + ",0,0]";
        RichDocument empty;
        const QByteArray saved = NativeFormat::Save(empty);
        return saved.left(saved.indexOf('\n') + 1)
            + R"({"kind":"document","body":[{"para":1,"runs":[{"text":"a\tb"}]}],"paraStyles":[{"name":"Normální"},)"
              R"({"name":"Sloupce","tabs":[)"
            + tabs.join(',') + "]}]}\n";
    };
    auto rtfTabs = [](int count) {
        QByteArray stops;
        for (int i = 0; i < count; ++i)
            stops += "\\tx" + QByteArray::number(100 + 10 * i);
        return "{\\rtf1 \\pard" + stops + " a\\tab b\\par}";
    };
    for (const int count : {kMaxTabStops, kMaxTabStops + 1, 30000}) {
        SCOPED_TRACE(count);
        const bool read = count <= kMaxTabStops;
        RichDocument doc;
        QString why;
        EXPECT_EQ(NativeFormat::Load(doc, nativeTabs(count), &why), read ? LoadStatus::Ok : LoadStatus::Corrupt);
        if (!read) {
            EXPECT_TRUE(why.contains(QStringLiteral("Styl odstavce \"Sloupce\" má víc než 64 zarážek tabulátoru")))
                << why.toStdString();
        }
        RichDocument fromRtf;
        QString error;
        EXPECT_EQ(RtfFormat::Read(fromRtf, rtfTabs(count), &error), read) << error.toStdString();
        if (!read) {
            EXPECT_TRUE(error.contains(QStringLiteral("víc než 64 zarážek tabulátoru"))) << error.toStdString();
        }
    }
}

// A page of 2 cm with 20 paragraphs of the longest length a paragraph may
// have made 60 000 pages in three minutes. The pages the body takes are
// estimated from its text before it is paged, and past the bound the file
// is refused; the same text on an A4 page is read.
TEST(ReaderBounds, ADocumentOfMorePagesThanABoundIsRefusedBeforeItIsPaged)
{
    const QByteArray words = QByteArray("slovo ").repeated(Walk::kMaxParagraphLength / 6);
    QByteArrayList paragraphs;
    for (int i = 0; i < 20; ++i)
        paragraphs << R"({"runs":[{"text":")" + words + R"("}]})";
    RichDocument empty;
    const QByteArray saved = NativeFormat::Save(empty);
    auto native = [&](const QByteArray &page) {
        return saved.left(saved.indexOf('\n') + 1) + R"({"kind":"document","body":[)" + paragraphs.join(',') + "]," + page
            + "}\n";
    };
    const QByteArray tiny = R"("page":{"width":20,"height":20,"left":5,"right":5,"top":5,"bottom":5,"header":0,"footer":0})";
    const QByteArray a4 = R"("page":{"width":210,"height":297,"left":15,"right":15,"top":25,"bottom":25})";
    RichDocument doc;
    QString why;
    EXPECT_EQ(NativeFormat::Load(doc, native(tiny), &why), LoadStatus::Corrupt);
    EXPECT_TRUE(why.contains(QStringLiteral("víc než %1 stran").arg(Walk::kMaxPages))) << why.toStdString();
    EXPECT_EQ(NativeFormat::Save(doc), native(tiny));
    EXPECT_EQ(NativeFormat::Load(doc, native(a4), &why), LoadStatus::Ok) << why.toStdString();
    const Walk::LayoutEstimate e = Walk::EstimateLayout(doc);
    EXPECT_GT(e.pages, 20);
    EXPECT_LT(e.pages, Walk::kMaxPages / 10);

    // The same from RTF: a page of 2 cm, margins of half a centimetre.
    const QByteArray rtf = "{\\rtf1 \\paperw1134\\paperh1134\\margl284\\margr284\\margt284\\margb284 "
        + (words + "\\par ").repeated(20) + "}";
    RichDocument fromRtf;
    QString error;
    EXPECT_FALSE(RtfFormat::Read(fromRtf, rtf, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("víc než %1 stran").arg(Walk::kMaxPages))) << error.toStdString();
    EXPECT_TRUE(fromRtf.body()->toPlainText().isEmpty());
}

// A tab with a tab stop of its paragraph ahead of it is measured against
// all the rest of the paragraph, and a leader drawn to it measures the tabs
// before it again: one RTF paragraph of 29 990 tabs under 64 stops kept the
// text engine busy for 84 s, and a tab was counted as half a glyph. A file's
// tabs are counted by what they cost and refused past the bound before
// anything is laid out; the tabs real documents have are read.
TEST(ReaderBounds, TabsAreCountedByWhatTheirLayoutCosts)
{
    struct Case
    {
        const char *what;
        int paragraphs, tabs, stops;
        bool leaders;
        bool read;
    };
    const Case cases[] = {
        {"a paragraph of 29 990 tabs under 64 stops", 1, 29990, 64, false, false},
        {"the same with dotted leaders", 1, 29990, 64, true, false},
        {"200 paragraphs of 2 000 tabs, none past the bound alone", 200, 2000, 8, false, false},
        {"a table of contents of 500 lines", 500, 1, 1, true, true},
        {"100 paragraphs of as many tabs as stops", 100, 64, 64, false, true},
        {"a paragraph of 300 tabs with leaders", 1, 300, 4, true, true},
    };
    const QString message = QStringLiteral("tolik tabulátorů před zarážkami");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray stops;
        QByteArrayList nativeStops;
        for (int i = 0; i < c.stops; ++i) {
            stops += QByteArray(c.leaders ? "\\tqr\\tldot" : "") + "\\tx" + QByteArray::number(100 + 100 * i);
            nativeStops << "[" + QByteArray::number(7 + 7 * i) + (c.leaders ? ",2,1]" : ",0,0]");
        }
        const QByteArray line = "a" + QByteArray("\\tab ").repeated(c.tabs) + "b";
        RichDocument fromRtf;
        QString error;
        EXPECT_EQ(RtfFormat::Read(fromRtf, "{\\rtf1 \\pard" + stops + " " + (line + "\\par ").repeated(c.paragraphs) + "}", &error),
                  c.read)
            << error.toStdString();
        if (!c.read) {
            EXPECT_TRUE(error.contains(message)) << error.toStdString();
            EXPECT_TRUE(fromRtf.body()->toPlainText().isEmpty());
        }

        QByteArrayList paragraphs;
        for (int i = 0; i < c.paragraphs; ++i)
            paragraphs << R"({"para":1,"runs":[{"text":"a)" + QByteArray("\\t").repeated(c.tabs) + R"(b"}]})";
        RichDocument empty;
        const QByteArray saved = NativeFormat::Save(empty);
        const QByteArray native = saved.left(saved.indexOf('\n') + 1) + R"({"kind":"document","body":[)"
            + paragraphs.join(',') + R"(],"paraStyles":[{"name":"Normální"},{"name":"Sloupce","tabs":[)"
            + nativeStops.join(',') + "]}]}\n";
        RichDocument doc;
        QString why;
        EXPECT_EQ(NativeFormat::Load(doc, native, &why), c.read ? LoadStatus::Ok : LoadStatus::Corrupt) << why.toStdString();
        if (!c.read) {
            EXPECT_TRUE(why.contains(message)) << why.toStdString();
            EXPECT_EQ(NativeFormat::Save(doc), native);
        }
    }
}
