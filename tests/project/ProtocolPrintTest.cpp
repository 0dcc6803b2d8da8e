/*
 * Checks the protocol's way from RichDocument to paper, PDF and RTF. The printing tests fill a
 * document through tTisk, let tTiskProtokolu split it into pages under given margins, and take
 * PocetStran as the expected count. They then turn the finished PDF back into text with pdftotext
 * and look for headers, page numbers and page breaks there, so the external PDF tools have to be
 * installed.
 */
#include "DocumentFixtures.h"

#include "IniFiles.h"
#include "ProtocolPrint.h"
#include "RichDocument.h"
#include "RunTool.h"
#include "SettingsHive.h"
#include "markup/ProtocolStyles.h"
#include "markup/Tisk.h"

#include <QPdfWriter>
#include <QPrinter>
#include <QStandardPaths>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextDocument>

namespace {

// A fixed moment keeps the header predictable. Its small numbers show the format: day, month and
// hour appear without a leading zero, minutes and seconds with one, giving 5.3.2026 v 9:07:04.
const QDateTime kKdy(QDate(2026, 3, 5), QTime(9, 7, 4));

// A protocol of n numbered paragraphs in result markup; the builder keeps
// the document filled for as long as it lives.
void protokol(tTisk &prn, int n)
{
    prn.BeginDoc();
    // Numbering runs from 1 to n inclusive, so finding number n in the output shows that the end
    // of the document was printed.
    for (int i = 1; i <= n; ++i)
        prn.AddLine(QStringLiteral("^NŘádek protokolu číslo %1").arg(i));
    prn.EndDoc();
}

QString pdfText(const QString &pdf)
{
    // The final dash sends the text to standard output. pdftotext ends each page with a form feed,
    // which the tests count as pages. A failed run is recorded, but the text is still returned.
    const ToolResult r = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.out;
}

} // namespace

TEST(ProtocolPrint, HeaderAndTitleTexts)
{
    EXPECT_EQ(HlavickaTisku(kKdy), QStringLiteral("Vypočteno programem Velodan Office 5.3.2026 v 9:07:04"));
    EXPECT_EQ(TitulTiskuProtokolu(QStringLiteral("Byty.vdn")), QStringLiteral("Požární zpráva ze souboru \"Byty.vdn\""));
}

TEST(ProtocolPrint, MarginsComeFromTheSettings)
{
    SettingsHive hive;
    TRegistryIniFile ini(QStringLiteral("Software\\Tarmek Software\\Velodan 2020"));
    const tOkrajeTisku vychozi = tOkrajeTisku::FromSettings(&ini);
    EXPECT_EQ(vychozi.horni, 15);
    EXPECT_EQ(vychozi.dolni, 20);
    EXPECT_EQ(vychozi.levy, 15);
    EXPECT_EQ(vychozi.pravy, 10);
    ini.WriteInteger(QStringLiteral("Program"), QStringLiteral("HorniOkraj"), 40);
    ini.WriteInteger(QStringLiteral("Program"), QStringLiteral("PravyOkraj"), 25);
    // Only two values were written, so the other two still come back as 20 and 15: each margin
    // falls back to its default separately.
    const tOkrajeTisku o = tOkrajeTisku::FromSettings(&ini);
    EXPECT_EQ(o.horni, 40);
    EXPECT_EQ(o.dolni, 20);
    EXPECT_EQ(o.levy, 15);
    EXPECT_EQ(o.pravy, 25);
}

TEST(ProtocolPrint, PagesFollowTheMarginsAndTheDocumentKeepsItsOwn)
{
    RichDocument doc;
    doc.styles() = ProtocolStyleSheet();
    tTisk prn(&doc);
    protokol(prn, 120);
    // Copied before any pages are laid out, to show that print margins are not written back into
    // the document.
    const PageSetup own = doc.page;
    tTiskProtokolu normal(doc, tOkrajeTisku{});
    // Margins of 80 leave less room on a page, so the same 120 paragraphs must need more pages.
    tTiskProtokolu siroke(doc, tOkrajeTisku{80, 80, 15, 10});
    const int pages = normal.PocetStran();
    EXPECT_GT(pages, 1);
    EXPECT_GT(siroke.PocetStran(), pages);
    EXPECT_EQ(doc.page, own);
    // An empty document has no pages, and printing it reports false instead of producing a blank
    // sheet.
    RichDocument empty;
    tTiskProtokolu nic(empty, tOkrajeTisku{});
    EXPECT_EQ(nic.PocetStran(), 0);
    QTemporaryDir dir;
    EXPECT_FALSE(nic.TiskniDoPdf(dir.filePath(QStringLiteral("nic.pdf")), QString()));
}

TEST(ProtocolPrint, PrintedPagesCarryTheHeaderAndThePageNumbers)
{
    RichDocument doc;
    doc.styles() = ProtocolStyleSheet();
    tTisk prn(&doc);
    protokol(prn, 120);
    tTiskProtokolu tisk(doc, tOkrajeTisku{}, kKdy);
    QStringList hints;
    // Set before the first call on tisk, so that first() and last() below cover the whole run.
    tisk.Hint = [&](const QString &h) { hints << h; };
    const int pages = tisk.PocetStran();
    ASSERT_GE(pages, 2);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("protokol.pdf"));
    ASSERT_TRUE(tisk.TiskniDoPdf(pdf, TitulTiskuProtokolu(QStringLiteral("Byty.vdn"))));
    const QString text = pdfText(pdf);
    // One header per page: the count would differ if a page lacked it or carried it twice.
    EXPECT_EQ(text.count(QStringLiteral("Vypočteno programem Velodan Office 5.3.2026 v 9:07:04")), pages);
    for (int p = 1; p <= pages; ++p)
        EXPECT_TRUE(text.contains(QStringLiteral("str. %1 z %2").arg(p).arg(pages))) << p;
    EXPECT_TRUE(text.contains(QStringLiteral("Řádek protokolu číslo 120")));
    EXPECT_EQ(text.count(u'\f'), pages);
    EXPECT_EQ(hints.first(), QStringLiteral("Připravuji tisk..."));
    EXPECT_TRUE(hints.contains(QStringLiteral("Připraveno pro tisk.")));
    EXPECT_TRUE(hints.contains(QStringLiteral("Tisknu str. %1").arg(pages)));
    EXPECT_EQ(hints.last(), QStringLiteral("Vytištěno."));
}

TEST(ProtocolPrint, ARangeOfPagesPrintsOnlyThosePages)
{
    RichDocument doc;
    doc.styles() = ProtocolStyleSheet();
    tTisk prn(&doc);
    protokol(prn, 200);
    tTiskProtokolu tisk(doc, tOkrajeTisku{}, kKdy);
    const int pages = tisk.PocetStran();
    ASSERT_GE(pages, 3);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("rozsah.pdf"));
    {
        // The inner block destroys the writer, which completes the PDF before pdftotext opens it.
        QPdfWriter writer(pdf);
        ASSERT_TRUE(tisk.Tiskni(writer, 2, 3));
    }
    const QString text = pdfText(pdf);
    // The range includes both ends, so 2 to 3 gives two pages.
    EXPECT_EQ(text.count(u'\f'), 2);
    // Page numbers and the total stay those of the whole document, not of the printed range.
    EXPECT_TRUE(text.contains(QStringLiteral("str. 2 z %1").arg(pages)));
    EXPECT_TRUE(text.contains(QStringLiteral("str. 3 z %1").arg(pages)));
    EXPECT_FALSE(text.contains(QStringLiteral("str. 1 z")));
}

TEST(ProtocolPrint, APrinterPrintingToAFileGetsTheJobTitleAndThePages)
{
    RichDocument doc;
    doc.styles() = ProtocolStyleSheet();
    tTisk prn(&doc);
    protokol(prn, 120);
    tTiskProtokolu tisk(doc, tOkrajeTisku{}, kKdy);
    const int pages = tisk.PocetStran();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("tiskarna.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // Tiskni takes no title, unlike TiskniDoPdf, so the caller sets it on the printer. It ends
        // up in the PDF's properties, where pdfinfo finds it.
        printer.setDocName(TitulTiskuProtokolu(QStringLiteral("Byty.vdn")));
        ASSERT_TRUE(tisk.Tiskni(printer, 1, pages));
    }
    const ToolResult info = runTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.out.contains(QStringLiteral("Požární zpráva ze souboru \"Byty.vdn\""))) << info.out.toStdString();
    const QString text = pdfText(pdf);
    EXPECT_EQ(text.count(u'\f'), pages);
    // One arg call fills both %1 markers, so with 4 pages this looks for "str. 4 z 4".
    EXPECT_TRUE(text.contains(QStringLiteral("str. %1 z %1").arg(pages)));
    EXPECT_TRUE(text.contains(QStringLiteral("Vypočteno programem Velodan Office 5.3.2026 v 9:07:04")));
}

TEST(ProtocolPrint, TheRtfForTheEditorGoesToTheResultsFolderOrTheUsersOwnFolder)
{
    RichDocument doc;
    doc.styles() = ProtocolStyleSheet();
    tTisk prn(&doc);
    protokol(prn, 3);
    QTemporaryDir dir;
    // The results folder passed in, and the folder where the file is expected.
    struct Case
    {
        QString reportDir;
        QString folder;
    };
    const Case cases[] = {
        {dir.path(), dir.path()},
        // Without a results folder: the user's runtime folder, not the
        // shared temporary one.
        {QString(), QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)},
    };
    for (const Case &c : cases) {
        // Only the base name of the project path is used: /data/Byty.vdn becomes Byty.RTF in the
        // chosen folder.
        const QString name = UlozVysledkyProEditor(doc, c.reportDir, QStringLiteral("/data/Byty.vdn"));
        EXPECT_EQ(name, QDir(c.folder).filePath(QStringLiteral("Byty.RTF")));
        EXPECT_NE(QFileInfo(name).absolutePath(), QDir::tempPath());
        const QByteArray rtf = readFileBytes(name);
        // RTF measures in twips, 1440 to the inch: 11906 by 16838 is A4, 1134 is about 20 mm and
        // 1417 about 25 mm.
        EXPECT_TRUE(rtf.contains("\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1417"));
        // The RTF carries a page number field instead of a fixed number, so the editor fills it in
        // for its own page breaks.
        EXPECT_TRUE(rtf.contains("str. \\chpgn"));
        // A word without accents is searched for, since RTF may store accented letters as escapes.
        EXPECT_TRUE(rtf.contains("protokolu"));
        // The runtime folder is not cleaned up by QTemporaryDir, so the file is removed by hand.
        QFile::remove(name);
    }
}
