/*
 * Runs the export program as a separate process and judges it by its exit code, its error text and
 * the files it writes. The ordinary conversions start from a three-page fixture, and each test
 * works in a temporary directory of its own that disappears with it. In the round-trip test the
 * steps build on each other: the first protocol is the source of both its copy and the PDF with
 * shifted page numbers. The other tests cover wrong calls and unusable files, extreme documents
 * that must be refused, and a nested table that runs over many pages.
 */
#include "DataFile.h"
#include "ExportHelpers.h"
#include "NativeFormat.h"
#include "ProtocolFile.h"
#include "RtfFormat.h"
#include "TestMain.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// VDEXPORT_TOOL_PATH must expand to a string literal, because QStringLiteral accepts nothing else.
const QString kTool = QStringLiteral(VDEXPORT_TOOL_PATH);

QString fixture()
{
    return testDataPath(QStringLiteral("richtext/report-3-pages.vrt"));
}

} // namespace

TEST(VdexportTool, ConvertsToTheFormatOfTheExtension)
{
    QTemporaryDir dir;
    struct Case
    {
        const char *file;
        QByteArray starts;
    };
    // ODT and DOCX are both zip containers, so "PK" shows that a package was written but cannot
    // tell the two apart. The upper-case DOCX checks that the case of the extension does not
    // matter, and the accented names check that non-ASCII paths reach the program intact.
    const Case cases[] = {
        {"zpráva.pdf", "%PDF-"},
        {"zpráva.rtf", "{\\rtf1"},
        {"zpráva.odt", "PK"},
        {"zpráva.DOCX", "PK"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString out = dir.filePath(QString::fromUtf8(c.file));
        const ProgramRun run = RunProgram(kTool, {fixture(), out});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(readFileBytes(out).startsWith(c.starts));
    }
    // Looks again at the PDF left by the first case, since a correct signature says nothing about
    // the content: all three pages and the footer of page 2 must be there.
    EXPECT_EQ(ReadPdfInfo(dir.filePath(QStringLiteral("zpráva.pdf"))).pages, 3);
    EXPECT_TRUE(PdfText(dir.filePath(QStringLiteral("zpráva.pdf")), 2).contains(u"str. 2 z 3"));
}

TEST(VdexportTool, OffsetAndProtocolRoundTrip)
{
    QTemporaryDir dir;
    tDataFile project;
    project.WriteString(QStringLiteral("\\Objekt\\"), QStringLiteral("Nazev"), QStringLiteral("Škola"));
    const QString projectPath = dir.filePath(QStringLiteral("Škola.vdn"));
    project.SaveToFile(projectPath);

    const QString vdp = dir.filePath(QStringLiteral("Škola.vdp"));
    // The project path follows its option, and the input and output come last. Writing a .vdp from
    // this fixture needs the option; the same call without it ends with exit code 2 in
    // ErrorsAndExitCodes.
    ProgramRun run = RunProgram(kTool, {QStringLiteral("--projekt"), projectPath, fixture(), vdp});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // A protocol converts on, its project travelling with it.
    const QString again = dir.filePath(QStringLiteral("kopie.vdp"));
    run = RunProgram(kTool, {vdp, again});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    RichDocument doc;
    QByteArray stream;
    QString error;
    ASSERT_TRUE(ProtocolFile::Read(readFileBytes(again), doc, stream, &error)) << error.toStdString();
    // Compares bytes, not parsed values: the project carried inside the protocol must come through
    // both runs exactly as SaveToFile wrote it.
    EXPECT_EQ(stream, readFileBytes(projectPath));
    // The info text has to follow the file it is stored in, so the copy names kopie.vdp and not
    // the Škola.vdp it was made from.
    EXPECT_TRUE(ProtocolFile::ReadInfoText(doc).contains(u"File=kopie.vdp\r\n"));

    const QString pdf = dir.filePath(QStringLiteral("posun.pdf"));
    run = RunProgram(kTool, {QStringLiteral("--posun"), QStringLiteral("4"), vdp, pdf});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The offset is added to the page number and to the total alike: page 1 of 3 with an offset of
    // 4 prints as 1 + 4 = 5 of 3 + 4 = 7.
    EXPECT_TRUE(PdfText(pdf, 1).contains(u"str. 5 z 7"));

    // RTF in, document out.
    const QString rtf = dir.filePath(QStringLiteral("a.rtf")), odt = dir.filePath(QStringLiteral("a.odt"));
    ASSERT_EQ(RunProgram(kTool, {fixture(), rtf}).exitCode, 0);
    run = RunProgram(kTool, {rtf, odt});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The phrase comes from the fixture, so finding it here shows that the text survived both
    // steps, document to RTF and RTF to ODT.
    EXPECT_TRUE(ZipEntry(readFileBytes(odt), QStringLiteral("content.xml")).contains("přes dva sloupce"));
}

TEST(VdexportTool, ErrorsAndExitCodes)
{
    QTemporaryDir dir;
    // Nothing is ever created at this path. It serves as an input that does not exist and, with
    // "/x.pdf" appended, as an output in a directory that does not exist.
    const QString missing = dir.filePath(QStringLiteral("není"));
    QFile notDocument(dir.filePath(QStringLiteral("text.txt")));
    notDocument.open(QIODevice::WriteOnly);
    notDocument.write("obyčejný text");
    notDocument.close();
    // A protocol whose project data were cut off.
    RichDocument damaged;
    ASSERT_EQ(NativeFormat::Load(damaged, readFileBytes(fixture())), LoadStatus::Ok);
    // Only the project data are bad. The rest is a valid document saved by NativeFormat, so the
    // expected message has to come from the check of the data and not from a failed load.
    damaged.setProperty(ProtocolFile::kDataProperty, QStringLiteral("789C"));
    const QString damagedPath = dir.filePath(QStringLiteral("poškozený.vdp"));
    QFile d(damagedPath);
    d.open(QIODevice::WriteOnly);
    d.write(NativeFormat::Save(damaged));
    d.close();

    struct Case
    {
        const char *name;
        QStringList args;
        int exitCode;
        QString message;
    };
    // Exit code 2 stands for a call that cannot work as given, such as wrong arguments or a
    // protocol without its project. Exit code 1 stands for a proper call whose file cannot be
    // read, understood or written.
    const Case cases[] = {
        {"no arguments", {}, 2, QStringLiteral("Použití: vdexport")},
        {"unknown extension", {fixture(), dir.filePath(QStringLiteral("x.doc"))}, 2, QStringLiteral("Použití: vdexport")},
        {"unknown option", {QStringLiteral("--barva"), fixture(), dir.filePath(QStringLiteral("x.pdf"))}, 2,
         QStringLiteral("Použití: vdexport")},
        {"missing input", {missing, dir.filePath(QStringLiteral("x.pdf"))}, 1,
         QStringLiteral("Soubor \"%1\" nelze otevřít").arg(missing)},
        {"not a document", {notDocument.fileName(), dir.filePath(QStringLiteral("x.pdf"))}, 1,
         QStringLiteral("není dokument programu Velodan Office ani RTF")},
        {"unwritable output", {fixture(), missing + QStringLiteral("/x.pdf")}, 1,
         QStringLiteral("Chyba při uložení souboru \"%1/x.pdf\"").arg(missing)},
        {"protocol without project", {fixture(), dir.filePath(QStringLiteral("x.vdp"))}, 2,
         QStringLiteral("Protokol potřebuje projekt")},
        {"damaged protocol", {damagedPath, dir.filePath(QStringLiteral("y.pdf"))}, 1,
         QStringLiteral("Data projektu v protokolu jsou neúplná.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = RunProgram(kTool, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
    // Each of these two names is used by a single case, so a file found here would come from that
    // refused conversion.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.vdp"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("y.pdf"))));
}

// Documents from outside that would keep the tool busy for minutes or hours
// end at once with a message and no output file.
TEST(VdexportTool, HostileDocumentsAreRefusedWithAMessage)
{
    QTemporaryDir dir;
    RichDocument empty;
    const QByteArray saved = NativeFormat::Save(empty);
    // Takes the first line of a saved empty document, newline included, so that the handwritten
    // JSON below it always carries the header that NativeFormat currently writes.
    const QByteArray header = saved.left(saved.indexOf('\n') + 1);
    const QByteArray text = R"({"runs":[{"text":"Zpráva o požární bezpečnosti"}]})";
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QString message;
    };
    // The margins take 300 + 300 = 600 from a page 210 wide, which leaves less than nothing for
    // text. The tiny page is 10 by 10 twips, half a point each way. The last file nests 20000
    // groups inside the outer one, so it is 20001 levels deep.
    const Case cases[] = {
        {"margins.vdt",
         header + R"({"kind":"document","body":[)" + text + R"(],"page":{"width":210,"height":297,"left":300,"right":300}})" + "\n",
         QStringLiteral("nenechávají místo pro text")},
        {"spacing.vdt",
         header + R"({"kind":"document","body":[)" + text + R"(],"paraStyles":[{"spaceBefore":2000000000}]})" + "\n",
         QStringLiteral("dál než výška stránky")},
        {"tiny.rtf", "{\\rtf1 \\paperw10\\paperh10 Zpráva\\par}", QStringLiteral("nevytiskne žádná tiskárna")},
        {"groups.rtf", "{\\rtf1 " + QByteArray(20000, '{') + QByteArray(20000, '}') + "}",
         QStringLiteral("vnořeny hlouběji")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString in = dir.filePath(QString::fromLatin1(c.name));
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        const QString out = dir.filePath(QStringLiteral("x.pdf"));
        const ProgramRun run = RunProgram(kTool, {in, out});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
}

// An RTF table holding a thousand rows in one cell went to PDF as the 44
// that fit its first page, exit code 0. Every row is printed, over pages.
TEST(VdexportTool, ATableInACellTallerThanAPageIsPrintedWhole)
{
    QTemporaryDir dir;
    // One outer row with one cell is opened here and closed only after the loop, so all the rows
    // added in between belong to a table nested in that cell. The letters around each number mark
    // its ends: b12e cannot be found inside b123e.
    QByteArray rtf = "{\\rtf1 \\trowd\\cellx9000\\intbl ";
    for (int i = 0; i < 1000; ++i)
        rtf += "\\itap2 b" + QByteArray::number(i) + "e\\nestcell{\\*\\nesttableprops\\trowd\\cellx4000\\nestrow}";
    // This word follows the nested table in the same outer cell, so finding it in the PDF shows
    // that the content after the long table is printed too.
    rtf += "\\itap1 konec\\cell\\row\\pard\\par}";
    const QString in = dir.filePath(QStringLiteral("vnořená.rtf"));
    {
        // The inner block closes the file before the program starts; without it, buffered bytes
        // might not be on disk yet.
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rtf);
    }
    const QString out = dir.filePath(QStringLiteral("vnořená.pdf"));
    const ProgramRun run = RunProgram(kTool, {in, out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString text = PdfText(out);
    // A set counts different row numbers, so a row printed twice cannot make up for one that is
    // missing.
    QSet<QString> rows;
    const QRegularExpression row(QStringLiteral("b(\\d+)e"));
    for (auto it = row.globalMatch(text); it.hasNext();)
        rows << it.next().captured(1);
    EXPECT_EQ(rows.size(), 1000);
    EXPECT_TRUE(text.contains(u"konec"));
    // At about 44 rows a page, 1000 rows need 1000 / 44, or 23 pages. The lower bound of 15 leaves
    // room for differences in row height.
    EXPECT_GT(ReadPdfInfo(out).pages, 15);
}
