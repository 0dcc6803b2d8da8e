#include "DocWalker.h"
#include "DocumentExport.h"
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
        {"more cells than a file may hold",
         nativeTables(int(kMaxTableCells / (kMaxTableRows * 10)) + 1, kMaxTableRows, 10),
         QStringLiteral("víc než %1 buněk").arg(kMaxTableCells)},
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
    const int gridColumns = int(kMaxTableCells / kMaxTableRows) + 1;
    QByteArray sparseGrid;
    for (int i = 1; i <= kMaxTableRows; ++i)
        sparseGrid += "\\trowd\\cellx" + QByteArray::number(qMin(i, gridColumns) * 10) + "\\intbl r\\cell\\row ";
    const Case cases[] = {
        {"a row past the bound", rtfRows(kMaxTableRows + 1, 1), QStringLiteral("víc než %1 řádků").arg(kMaxTableRows)},
        {"rows of cells whose edges all differ", distinctEdges,
         QStringLiteral("víc než %1 sloupců").arg(kMaxTableColumns)},
        {"a table too many", (rtfRows(1, 1) + "\\pard\\par ").repeated(kMaxTables + 1),
         QStringLiteral("víc než %1 tabulek").arg(kMaxTables)},
        {"nested tables too many",
         "\\intbl" + QByteArray("\\itap2 n\\nestcell{\\*\\nesttableprops\\trowd\\cellx100\\nestrow}\\itap1 o\\par ")
                         .repeated(kMaxTables + 1) + "\\itap1\\cell\\row",
         QStringLiteral("víc než %1 tabulek").arg(kMaxTables)},
        // Each row of one cell, the grid's columns from the edges of all.
        {"more cells than a file may hold", sparseGrid,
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
