#include "DocumentExport.h"
#include "ExportHelpers.h"
#include "ItemList.h"
#include "NativeFormat.h"
#include "OfficeFormats.h"
#include "RtfFormat.h"
#include "PagedDocument.h"
#include "ReportSample.h"
#include "RichLabel.h"
#include "RichPaint.h"
#include "TestMain.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPdfWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QSyntaxHighlighter>
#include <QTemporaryDir>
#include <QtMath>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <gtest/gtest.h>

namespace {

const QString kFixture = QStringLiteral("richtext/report-3-pages.vrt");

// Captions of the labels of one part named Page or PageCount, in order.
QStringList pageLabelCaptions(QTextDocument *d)
{
    QStringList out;
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (IsLabelFormat(f) && (IsPageLabelName(LabelOf(f).name) || IsPageCountLabelName(LabelOf(f).name)))
                out << LabelOf(f).caption;
        }
    return out;
}

// What live spelling does to a document on the screen: every word gets a red
// wavy underline in the lines of the document's own layout.
class MarkEveryWord : public QSyntaxHighlighter
{
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    void highlightBlock(const QString &text) override
    {
        QTextCharFormat f;
        f.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
        f.setUnderlineColor(Qt::red);
        setFormat(0, int(text.size()), f);
    }
};

int redPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.red() > 180 && c.green() < 120 && c.blue() < 120;
        }
    return n;
}

// One page as the paginator paints it, on white paper of the page's size.
QImage PaintedPage(PagedDocument &paged, int page)
{
    QImage image(paged.pageSize().toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paged.paintPage(painter, page);
    return image;
}

// A table of Rows by Columns with a thin border at C, its page breaks after
// Policy.
QTextTable *BorderedTable(QTextCursor &c, int rows, int columns, QTextFormat::PageBreakFlags policy = {})
{
    QTextTableFormat look;
    look.setBorder(1);
    look.setPageBreakPolicy(policy);
    return c.insertTable(rows, columns, look);
}

} // namespace

TEST(PagedDocument, FixtureIsWhatTheSampleBuilds)
{
    RichDocument doc;
    BuildReportDocument(doc);
    const QByteArray bytes = NativeFormat::Save(doc);
    if (qEnvironmentVariableIsSet("VELODAN_UPDATE_FIXTURES")) {
        QFile out(testDataPath(kFixture));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    EXPECT_EQ(bytes.toStdString(), readFileBytes(testDataPath(kFixture)).toStdString())
        << "the sample builder and the fixture disagree";
}

TEST(PagedDocument, ReportPageIsA4WithTheReportMargins)
{
    RichDocument doc;
    doc.page = ReportPageSetup();
    PagedDocument paged(doc);
    // 210 × 297 mm at 96 dpi; 15 mm left and right, 25 mm top and bottom.
    EXPECT_NEAR(paged.pageSize().width(), 793.7, 0.1);
    EXPECT_NEAR(paged.pageSize().height(), 1122.5, 0.1);
    EXPECT_NEAR(paged.textRect().left(), 56.69, 0.01);
    EXPECT_NEAR(paged.textRect().top(), 94.49, 0.01);
    EXPECT_NEAR(paged.textRect().width(), 793.7 - 2 * 56.69, 0.1);
    EXPECT_NEAR(paged.textRect().height(), 1122.5 - 2 * 94.49, 0.1);
}

TEST(PagedDocument, PagesAndThePageOfItems)
{
    RichDocument doc;
    ASSERT_EQ(NativeFormat::Load(doc, readFileBytes(testDataPath(kFixture))), LoadStatus::Ok);
    PagedDocument paged(doc);
    ASSERT_EQ(paged.pageCount(), 3);

    ItemList body(doc, RichPart::Body);
    int table = -1, conclusion = -1;
    for (int i = 0; i < body.count(); ++i) {
        if (body.kind(i) == ItemKind::Table)
            table = i;
        if (body.text(i) == u"Závěr")
            conclusion = i;
    }
    ASSERT_GE(table, 0);
    ASSERT_GE(conclusion, 0);
    EXPECT_EQ(paged.pageOfItem(body, 0), 1);             // the heading
    EXPECT_EQ(paged.pageOfItem(body, table), 1);         // a table is where its first row is
    EXPECT_EQ(paged.pageOfItem(body, conclusion), 3);    // after the page break
    EXPECT_EQ(paged.pageOfItem(body, body.count() - 1), 3);
    // Cells: the first data row on page 1, the last row on page 2.
    EXPECT_EQ(paged.pageOfItem(body.cell(table, 1, 1), 0), 1);
    EXPECT_EQ(paged.pageOfItem(body.cell(table, kReportTableRows - 1, 2), 0), 2);
    // Header and footer items stand on every page: no single page.
    EXPECT_EQ(paged.pageOfItem(ItemList(doc, RichPart::Footer), 0), 0);
    // The page breaks where a row would cross the bottom, never inside text.
    EXPECT_EQ(paged.pageOfPosition(0), 1);
    EXPECT_EQ(paged.pageOfPosition(doc.body()->characterCount() - 1), 3);
}

// Long documents are written without a layout; given back, the layout has
// the pages of a document written with it and draws labels again.
TEST(PagedDocument, ADocumentWrittenWithItsLayoutPausedHasItsPagesOnceResumed)
{
    RichDocument doc;
    {
        LayoutPause pause(doc);
        ASSERT_TRUE(IsLayoutPaused(doc.body()));
        BuildReportDocument(doc);
        PauseLayout(doc.body()); // pausing twice keeps the one pause
    }
    for (RichPart part : {RichPart::Body, RichPart::Header, RichPart::Footer}) {
        EXPECT_FALSE(IsLayoutPaused(doc.part(part)));
        EXPECT_NE(doc.part(part)->documentLayout()->handlerForObject(RichObject::Label), nullptr);
    }
    EXPECT_EQ(NativeFormat::Save(doc), readFileBytes(testDataPath(kFixture)));
    PagedDocument paged(doc);
    EXPECT_EQ(paged.pageCount(), 3);
}

// The leaders are found once for all pages: each page must still draw
// the dots of its own lines, the last page's as well as the first's.
TEST(PagedDocument, EveryPageDrawsTheDotLeadersOfItsLines)
{
    RichDocument doc;
    ParaStyle dotted = doc.styles().paraStyle(0);
    dotted.tabs = {{400, TabAlign::Right, TabLeader::Dotted}};
    const int para = doc.styles().findOrAddParaStyle(dotted);
    QTextCursor c(doc.body());
    for (int i = 0; i < 150; ++i) {
        if (i > 0)
            c.insertBlock();
        doc.setParaStyle(c, para);
        doc.insertText(c, QStringLiteral("Položka %1\t%2").arg(i).arg(i * 7), 0);
    }
    PagedDocument paged(doc);
    ASSERT_GE(paged.pageCount(), 3);
    const QList<LeaderSegment> leaders = TabLeaderSegments(doc.body());
    ASSERT_EQ(leaders.size(), 150);
    for (int n = 1; n <= paged.pageCount(); ++n) {
        const QImage image = PaintedPage(paged, n);
        int onPage = 0;
        int i = 0;
        for (QTextBlock b = doc.body()->begin(); b.isValid(); b = b.next(), ++i) {
            // Each paragraph's leader, where its line stands on its page.
            QRectF line;
            if (paged.pageRectOf(b.position(), &line) != n)
                continue;
            const LeaderSegment &s = leaders.at(i);
            ++onPage;
            const int y = qRound(line.top() + s.line.y1() - doc.body()->documentLayout()->blockBoundingRect(b).top());
            int dark = 0;
            for (int x = qCeil(s.line.x1()); x <= qFloor(s.line.x2()); ++x)
                for (int dy = -1; dy <= 1; ++dy)
                    dark += qGray(image.pixel(x, qBound(0, y + dy, image.height() - 1))) < 160;
            EXPECT_GT(dark, 10) << "page " << n << ", leader at " << s.line.y1();
        }
        EXPECT_GT(onPage, 0) << "page " << n;
    }
}

TEST(PagedDocument, PageLabelsShowPageAndCountPlusTheOffset)
{
    struct Case
    {
        int offset;
        int page;
        QStringList footer;     // "Page" then "PageCount"
        QStringList body;       // the label on page 3
    };
    const Case cases[] = {
        {0, 1, {"1", "3"}, {"3"}},
        {0, 2, {"2", "3"}, {"3"}},
        {0, 3, {"3", "3"}, {"3"}},
        // "Číslovat od strany" 3: the first page shows 3, the count is 3 + 2.
        {2, 1, {"3", "5"}, {"5"}},
        {2, 3, {"5", "5"}, {"5"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " page " << c.page);
        RichDocument doc;
        BuildReportDocument(doc);
        PagedDocument paged(doc);
        paged.setPageOffset(c.offset);
        paged.layout();
        QImage image(800, 1130, QImage::Format_RGB32);
        QPainter painter(&image);
        paged.paintPage(painter, c.page);
        painter.end();
        EXPECT_EQ(pageLabelCaptions(doc.footer()), c.footer);
        EXPECT_EQ(pageLabelCaptions(doc.body()), c.body);
    }
}

TEST(PagedDocument, PageLabelsKeepTheirOwnFormatOnPagesAndInEveryExport)
{
    // "Str" and "PocStr" of a template carry the format the user gave them;
    // a label without one shows the bare number.
    RichDocument doc;
    doc.page = ReportPageSetup();
    QTextCursor c(doc.body());
    doc.insertText(c, QStringLiteral("Zpráva má "), 0);
    doc.insertLabel(c, LabelInfo{QStringLiteral("‹PocStr›"), QStringLiteral("PocStr\tTypeV=3\r\nFormV=%d stran\r\n"), {},
                                 QStringLiteral("PocStr"), 0, false, 0});
    c.insertBlock();
    doc.insertLabel(c, LabelInfo{QStringLiteral("‹Str›"), QStringLiteral("Str\tFormV=- %d -\r\n"), {},
                                 QStringLiteral("Str"), 0, false, 0});
    c.insertBlock();
    doc.insertLabel(c, LabelInfo{QStringLiteral("‹Page›"), {}, {}, QStringLiteral("Page"), 0, false, 0});
    c.insertBlock();
    // A format that takes no number must not lose the number.
    doc.insertLabel(c, LabelInfo{QStringLiteral("‹Str›"), QStringLiteral("Str\tFormV=%s\r\n"), {},
                                 QStringLiteral("Str"), 0, false, 0});
    PagedDocument paged(doc);
    paged.setPageOffset(1);
    paged.layout();
    EXPECT_EQ(pageLabelCaptions(doc.body()), QStringList({"2 stran", "- 2 -", "2", "2"}));

    const QByteArray rtf = RtfFormat::Write(doc);
    EXPECT_TRUE(rtf.contains("{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}} stran}")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("- {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} -}")) << rtf.toStdString();
    const QString odt = QString::fromUtf8(ZipEntry(OfficeFormats::WriteOdt(doc), QStringLiteral("content.xml")));
    EXPECT_TRUE(odt.contains(QStringLiteral("<text:page-count>1</text:page-count><text:s/>stran"))) << odt.toStdString();
    const QString docx = QString::fromUtf8(ZipEntry(OfficeFormats::WriteDocx(doc), QStringLiteral("word/document.xml")));
    EXPECT_TRUE(docx.contains(QStringLiteral("> stran</w:t>"))) << docx.toStdString();
}

TEST(PagedDocument, PageLabelsInCellsOfNestedTablesAndAnyLetterCase)
{
    RichDocument doc;
    doc.page = ReportPageSetup();
    QTextCursor c(doc.body());
    QTextTable *outer = doc.insertTable(c, 1, 1, TableLook());
    QTextCursor oc = outer->cellAt(0, 0).firstCursorPosition();
    QTextTable *inner = doc.insertTable(oc, 1, 2, TableLook());
    QTextCursor ic = inner->cellAt(0, 1).firstCursorPosition();
    doc.insertLabel(ic, LabelInfo{QStringLiteral("‹PAGECOUNT›"), {}, {}, QStringLiteral("PAGECOUNT"), 0, false, 0});
    ic = inner->cellAt(0, 0).firstCursorPosition();
    doc.insertLabel(ic, LabelInfo{QStringLiteral("‹page›"), {}, {}, QStringLiteral("page"), 0, false, 0});
    // Another label is left alone.
    doc.insertLabel(ic, LabelInfo{QStringLiteral("‹Plocha›"), {}, {}, QStringLiteral("Plocha"), 0, false, 0});
    PagedDocument paged(doc);
    paged.setPageOffset(6);
    paged.layout();
    EXPECT_EQ(pageLabelCaptions(doc.body()), (QStringList{"7", "7"}));
    ItemList cell = ItemList(doc, RichPart::Body).cell(0, 0, 0).cell(0, 0, 0);
    ASSERT_EQ(cell.count(), 2);
    EXPECT_EQ(cell.label(1).caption, u"‹Plocha›");
}

TEST(PagedDocument, PdfHasThreeA4PagesWithFooterNumbersAndRepeatedHeadingRow)
{
    ASSERT_FALSE(FindProgram(QStringLiteral("pdfinfo")).isEmpty()) << "poppler-utils missing: run scripts/setup";
    RichDocument doc;
    ASSERT_EQ(NativeFormat::Load(doc, readFileBytes(testDataPath(kFixture))), LoadStatus::Ok);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zpráva.pdf"));
    QString error;
    ASSERT_TRUE(ExportDocument(doc, path, ExportFormat::Pdf, ExportOptions(), &error)) << error.toStdString();

    const PdfInfo info = ReadPdfInfo(path);
    EXPECT_EQ(info.pages, 3);
    EXPECT_TRUE(info.pageSize.endsWith(u"(A4)")) << info.pageSize.toStdString();
    for (int page = 1; page <= 3; ++page) {
        const QString text = PdfText(path, page);
        EXPECT_TRUE(text.contains(QStringLiteral("str. %1 z 3").arg(page))) << page << text.toStdString();
        EXPECT_TRUE(text.contains(u"Požárně bezpečnostní řešení – Velodan Office")) << page;
    }
    const QString first = PdfText(path, 1), second = PdfText(path, 2), third = PdfText(path, 3);
    EXPECT_TRUE(first.contains(u"m², objem 76,2 m³, doba τ = 12 min")) << first.toStdString();
    // The heading row opens the table again on page 2.
    EXPECT_TRUE(second.contains(u"Požární zatížení [kg/m²]")) << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("Místnost %1").arg(kReportTableRows - 1)));
    EXPECT_FALSE(first.contains(QStringLiteral("Místnost %1").arg(kReportTableRows - 1)));
    EXPECT_TRUE(third.contains(u"Tento závěr je na straně 3")) << third.toStdString();
}

TEST(PagedDocument, PaintingReportsEveryPage)
{
    RichDocument doc;
    BuildReportDocument(doc);
    PagedDocument paged(doc);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QList<QPair<int, int>> heard;
    ASSERT_TRUE(paged.paintPages(writer, 2, 3, [&](int page, int pages) { heard.append({page, pages}); }));
    EXPECT_EQ(heard, (QList<QPair<int, int>>{{2, 2}, {3, 2}}));
}

TEST(PagedDocument, PdfPageNumbersFollowTheOffset)
{
    RichDocument doc;
    BuildReportDocument(doc);
    QTemporaryDir dir;
    ExportOptions options;
    options.pageOffset = 2;
    const QString path = dir.filePath(QStringLiteral("posun.pdf"));
    ASSERT_TRUE(ExportDocument(doc, path, ExportFormat::Pdf, options));
    EXPECT_TRUE(PdfText(path, 1).contains(u"str. 3 z 5"));
    EXPECT_TRUE(PdfText(path, 3).contains(u"str. 5 z 5"));
}

TEST(PagedDocument, AFailedSaveIsReportedForEveryFormat)
{
    QTemporaryDir dir;
    const QString missingFolder = dir.filePath(QStringLiteral("není/zpráva"));
    for (const ExportFormatInfo &f : ExportFormats()) {
        SCOPED_TRACE(f.text.toStdString());
        RichDocument doc;
        BuildReportDocument(doc);
        for (const QString &path : {missingFolder + f.extension, dir.path()}) {
            QString error;
            EXPECT_FALSE(ExportDocument(doc, path, f.format, ExportOptions(), &error));
            EXPECT_TRUE(error.startsWith(QStringLiteral("Chyba při uložení souboru \"%1\"").arg(path)))
                << error.toStdString();
        }
        EXPECT_FALSE(QFile::exists(missingFolder + f.extension));
    }
}

TEST(PagedDocument, ExportFormatsInTheirOrderAndByExtension)
{
    QStringList texts, extensions;
    for (const ExportFormatInfo &f : ExportFormats()) {
        texts << f.text;
        extensions << f.extension;
    }
    EXPECT_EQ(texts.mid(0, 3), (QStringList{"Velodan protokol", "RichText soubor", "Adobe PDF soubor"}));
    EXPECT_EQ(extensions, (QStringList{".vdp", ".rtf", ".pdf", ".odt", ".docx"}));
    EXPECT_EQ(ExportFormatForPath(QStringLiteral("/a/B.PDF")), ExportFormat::Pdf);
    EXPECT_EQ(ExportFormatForPath(QStringLiteral("x.Docx")), ExportFormat::Docx);
    EXPECT_FALSE(ExportFormatForPath(QStringLiteral("x.doc")).has_value());
    EXPECT_EQ(PathWithExtension(QStringLiteral("/výsledky/Byt.vdn"), ExportFormat::Protocol), u"/výsledky/Byt.vdp");
    EXPECT_EQ(PathWithExtension(QStringLiteral("/výsledky/Byt"), ExportFormat::Rtf), u"/výsledky/Byt.rtf");
}

TEST(PagedDocument, RunTagsAndHyperlinksSurviveTheNativeFormat)
{
    RichDocument doc;
    QTextCursor c(doc.body());
    doc.insertText(c, QStringLiteral("odkaz"), 0, RunMarks{QStringLiteral("značka"), QStringLiteral("https://example.invalid/a?b=1")});
    doc.insertText(c, QStringLiteral(" prostý"), 0);
    RichDocument again;
    ASSERT_EQ(NativeFormat::Load(again, NativeFormat::Save(doc)), LoadStatus::Ok);
    QTextBlock b = again.body()->begin();
    auto it = b.begin();
    ASSERT_FALSE(it.atEnd());
    const QTextCharFormat f = it.fragment().charFormat();
    EXPECT_EQ(it.fragment().text(), u"odkaz");
    EXPECT_EQ(f.property(RichProperty::RunTag).toString(), u"značka");
    EXPECT_TRUE(f.isAnchor());
    EXPECT_EQ(f.anchorHref(), u"https://example.invalid/a?b=1");
    ItemList items(again, RichPart::Body);
    ASSERT_EQ(items.count(), 2);
    EXPECT_EQ(items.marks(0).tag, u"značka");
    EXPECT_EQ(items.marks(0).href, u"https://example.invalid/a?b=1");
    EXPECT_TRUE(items.marks(1).isEmpty());
    ++it;
    ASSERT_FALSE(it.atEnd());
    EXPECT_FALSE(it.fragment().charFormat().isAnchor());
    EXPECT_FALSE(it.fragment().charFormat().hasProperty(RichProperty::RunTag));
}

TEST(PagedDocument, HeadingStylesAreNamedAndFoundAgain)
{
    RichDocument doc;
    const int h1 = doc.headingParaStyle(1);
    const int h2 = doc.headingParaStyle(2);
    EXPECT_NE(h1, h2);
    EXPECT_EQ(doc.headingParaStyle(1), h1);
    EXPECT_EQ(doc.styles().paraStyle(h2).name, u"Nadpis 2");
    EXPECT_EQ(doc.styles().paraStyle(h2).outlineLevel, 2);
}


TEST(PagedDocument, FollowsChangesOfTheBody)
{
    RichDocument doc;
    BuildReportDocument(doc);
    PagedDocument paged(doc);
    ASSERT_EQ(paged.pageCount(), 3);
    QTextCursor c(doc.body());
    c.movePosition(QTextCursor::End);
    c.insertBlock();
    RichDocument::setPageBreakBefore(c, true);
    doc.insertText(c, QStringLiteral("Příloha"), 0);
    EXPECT_EQ(paged.pageCount(), 4);
    EXPECT_EQ(paged.pageOfPosition(c.position()), 4);
    // The label of the body shows the new count's page as before.
    EXPECT_EQ(pageLabelCaptions(doc.body()), QStringList{"3"});
}

// Paragraphs keep what they were shaped into from their layout to their
// painting; an edit after a painting must still be painted as it is now, in
// a cell as in the text, through the same paged view and a new one alike.
TEST(PagedDocument, TextEditedAfterPaintingIsPaintedAsItIsNow)
{
    ASSERT_FALSE(FindProgram(QStringLiteral("pdftotext")).isEmpty()) << "poppler-utils missing: run scripts/setup";
    RichDocument doc;
    BuildReportDocument(doc);
    PagedDocument paged(doc);
    QTemporaryDir dir;
    const auto paint = [&](PagedDocument &p, const QString &name) {
        const QString path = dir.filePath(name);
        QPdfWriter writer(path);
        EXPECT_TRUE(p.paintPages(writer, 1, p.pageCount()));
        return path;
    };
    const QString before = paint(paged, QStringLiteral("před.pdf"));
    const QRegularExpression room4(QStringLiteral("Místnost 4\\b"));
    ASSERT_TRUE(PdfText(before, 1).contains(room4)) << PdfText(before, 1).toStdString();

    // Same lengths, other letters and widths: a kept shape would show the old.
    QTextCursor cell = doc.body()->find(QStringLiteral("Místnost 4"), 0, QTextDocument::FindWholeWords);
    ASSERT_FALSE(cell.isNull());
    cell.insertText(QStringLiteral("WWWWWWWW 4"));
    QTextCursor text = doc.body()->find(QStringLiteral("Tento závěr"));
    ASSERT_FALSE(text.isNull());
    text.insertText(QStringLiteral("Iiiii iiiii"));

    PagedDocument fresh(doc);
    for (const QString &path : {paint(paged, QStringLiteral("po.pdf")), paint(fresh, QStringLiteral("znovu.pdf"))}) {
        const QString first = PdfText(path, 1), last = PdfText(path, 3);
        EXPECT_TRUE(first.contains(u"WWWWWWWW 4")) << first.toStdString();
        EXPECT_FALSE(first.contains(room4)) << first.toStdString();
        EXPECT_TRUE(last.contains(u"Iiiii iiiii je na straně 3")) << last.toStdString();
    }
}

TEST(PagedDocument, PageSetupHeaderAndFooterKeptApart)
{
    RichDocument doc;
    BuildReportDocument(doc);
    PageSetup page;
    ASSERT_TRUE(NativeFormat::LoadPageSetup(NativeFormat::SavePageSetup(doc.page), page));
    EXPECT_EQ(page, ReportPageSetup());
    EXPECT_FALSE(NativeFormat::LoadPageSetup(QByteArrayLiteral("PageConfig"), page));

    RichDocument other;
    ASSERT_TRUE(NativeFormat::LoadPart(other, RichPart::Footer, NativeFormat::SavePart(doc, RichPart::Footer)));
    const QString footer = DescribeDocument(other).section(QStringLiteral("FOOTER\n"), 1);
    EXPECT_EQ(footer, DescribeDocument(doc).section(QStringLiteral("FOOTER\n"), 1));
    EXPECT_TRUE(footer.contains(u"PAGE ") && footer.contains(u"PAGES ")) << footer.toStdString();
    EXPECT_FALSE(NativeFormat::LoadPart(other, RichPart::Header, QByteArrayLiteral("{\\rtf1}")));
}

TEST(PagedDocument, TheTemplatesCzechPageVariablesAreFieldsToo)
{
    // The variable list of a report offers "Strana" and "PocStran", the
    // editor knows "Str" and "PocStr": all of them number the pages.
    const struct
    {
        const char *name;
        const char *shown;  // on page 1 of 1 with the offset 4
    } cases[] = {{"Str", "5"}, {"strana", "5"}, {"PocStr", "5"}, {"POCSTRAN", "5"}, {"Stranka", "‹Stranka›"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RichDocument doc;
        QTextCursor f(doc.footer());
        const QString name = QString::fromUtf8(c.name);
        doc.insertLabel(f, LabelInfo{u'‹' + name + u'›', {}, {}, name, 0, false, 0});
        PagedDocument paged(doc);
        paged.setPageOffset(4);
        QImage image(800, 1130, QImage::Format_RGB32);
        QPainter painter(&image);
        paged.paintPage(painter, 1);
        painter.end();
        ItemList footer(doc, RichPart::Footer);
        ASSERT_EQ(footer.count(), 1);
        EXPECT_EQ(footer.label(0).caption, QString::fromUtf8(c.shown));
    }
}

TEST(PagedDocument, PaperAndPdfNeverCarryTheScreensSpellingMarks)
{
    ASSERT_FALSE(FindProgram(QStringLiteral("pdftoppm")).isEmpty()) << "poppler-utils missing: run scripts/setup";
    RichDocument doc;
    doc.page = ReportPageSetup();
    QTextCursor c(doc.body());
    for (int i = 0; i < 40; ++i) {
        if (i > 0)
            c.insertBlock();
        doc.insertText(c, QStringLiteral("Podle podl. nadzem. a Velodan řádek %1").arg(i + 1), 0);
    }
    QTextCursor f(doc.footer());
    doc.insertText(f, QStringLiteral("str. "), 0);
    doc.insertLabel(f, LabelInfo{QStringLiteral("‹Page›"), {}, {}, QStringLiteral("Page"), 0, false, 0});
    MarkEveryWord marks(doc.body());
    marks.rehighlight();

    // The screen's page view shows the marks: what is looked for is there.
    PagedDocument paged(doc);
    paged.layout();
    QImage screen(800, 1130, QImage::Format_RGB32);
    screen.fill(Qt::white);
    QPainter painter(&screen);
    paged.paintPage(painter, 1);
    painter.end();
    EXPECT_GT(redPixels(screen), 100);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("zpráva.pdf"));
    ExportOptions options;
    options.pageOffset = 2;
    QString error;
    ASSERT_TRUE(ExportDocument(doc, pdf, ExportFormat::Pdf, options, &error)) << error.toStdString();
    const ProgramRun run = RunProgram(QStringLiteral("pdftoppm"),
                                      {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                                       QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                       QStringLiteral("1"), pdf, dir.filePath(QStringLiteral("strana"))});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList pngs = QDir(dir.path()).entryList({QStringLiteral("strana*.png")});
    ASSERT_EQ(pngs.size(), 1);
    const QImage page(dir.filePath(pngs.first()));
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(redPixels(page), 0);
    // The same document, with its page numbers.
    const QString text = PdfText(pdf, 1);
    EXPECT_TRUE(text.contains(u"Podle podl. nadzem. a Velodan řádek 1")) << text.toStdString();
    EXPECT_TRUE(text.contains(u"str. 3")) << text.toStdString();
    // The editor keeps its marks.
    EXPECT_FALSE(doc.body()->begin().layout()->formats().isEmpty());
}

namespace {

// The paragraphs with text that the layout left without lines: they would
// print as blank space.
QStringList ParagraphsWithoutLines(RichDocument &doc)
{
    QStringList blank;
    for (QTextBlock b = doc.body()->begin(); b.isValid(); b = b.next())
        if (!b.text().isEmpty() && b.layout()->lineCount() == 0)
            blank << b.text();
    return blank;
}

// The text of the document written to PDF, its white space simplified.
void PrintedText(RichDocument &doc, QString &text)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dokument.pdf"));
    QString error;
    ASSERT_TRUE(ExportDocument(doc, path, ExportFormat::Pdf, ExportOptions(), &error)) << error.toStdString();
    text = PdfText(path).simplified();
}

// A report page of lines of the previous chapter, then a chapter's heading.
// The cursor is left at the heading's end, where the caller writes what
// follows; the heading's position is returned.
int LinesThenChapterHeading(RichDocument &doc, QTextCursor &c, int before)
{
    doc.page = ReportPageSetup();
    for (int i = 0; i < before; ++i) {
        doc.insertText(c, QStringLiteral("Řádek %1 předchozí kapitoly").arg(i + 1), 0);
        c.insertBlock();
    }
    const int heading = c.position();
    doc.setParaStyle(c, doc.headingParaStyle(1));
    doc.insertText(c, QStringLiteral("9. Přenosné hasicí přístroje"), 0);
    return heading;
}

// A heading left alone at a page's foot (a chapter's, a compartment's) was
// corrected by hand in every report: it goes to the next page with its
// first line of text. Lines before it move it down the page line by line,
// so one of the counts puts it at the foot.
TEST(PagedDocumentKeep, AChaptersHeadingGoesToThePageOfItsText)
{
    int moved = 0;
    for (int before = 40; before <= 75; ++before) {
        RichDocument doc;
        QTextCursor c(doc.body());
        const int heading = LinesThenChapterHeading(doc, c, before);
        c.insertBlock();
        doc.setParaStyle(c, 0);
        const int text = c.position();
        doc.insertText(c, QStringLiteral("Přenosné hasicí přístroje požárních úseků:"), 0);
        const bool modified = doc.body()->isModified();
        const double margin = doc.body()->findBlock(heading).blockFormat().topMargin();
        {
            PagedDocument paged(doc);
            paged.layout();
            const int page = paged.pageOfPosition(heading);
            EXPECT_EQ(page, paged.pageOfPosition(text)) << before << " lines before the heading";
            if (page > 1 && paged.pageOfPosition(heading - 1) < page)
                ++moved;
            // Moving it is the page's business: the document is as it was.
            EXPECT_EQ(doc.body()->isModified(), modified);
            EXPECT_EQ(NativeFormat::Save(doc).contains("pageBreak"), false);
        }
        // An editor showing the document without pages shows no gap once
        // the pages are gone (a protocol printed from its window).
        EXPECT_EQ(doc.body()->findBlock(heading).blockFormat().topMargin(), margin) << before;
    }
    EXPECT_GE(moved, 1);
}

// The text engine lays a long body out a few pages at a time as it is asked.
// Moving a heading behind that front laid out what the move touched and only
// shifted the paragraphs after it: those the engine had not reached yet were
// painted as blank space, headings and all, in the PDF as on paper.
TEST(PagedDocumentKeep, TheTextAfterAMovedHeadingIsLaidOutAndPrinted)
{
    int moved = 0;
    for (int before = 40; before <= 75; ++before) {
        RichDocument doc;
        QTextCursor c(doc.body());
        const int heading = LinesThenChapterHeading(doc, c, before);
        for (int i = 0; i < 120; ++i) {
            c.insertBlock();
            doc.setParaStyle(c, i % 40 == 39 ? doc.headingParaStyle(2) : 0);
            doc.insertText(c, i % 40 == 39 ? QStringLiteral("Požární úsek Úsek %1").arg(i / 40 + 1)
                                           : QStringLiteral("Věta %1 další kapitoly.").arg(i + 1), 0);
        }
        PagedDocument paged(doc);
        paged.layout();
        if (paged.pageOfPosition(heading) == paged.pageOfPosition(heading - 1))
            continue;
        ++moved;
        const QStringList blank = ParagraphsWithoutLines(doc);
        EXPECT_EQ(blank, QStringList()) << before << " lines before the heading";
        QString text;
        ASSERT_NO_FATAL_FAILURE(PrintedText(doc, text));
        for (const char *line : {"Věta 60 další kapitoly.", "Požární úsek Úsek 2", "Věta 119 další kapitoly."})
            EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << ", " << before << " lines before";
    }
    EXPECT_GE(moved, 1);
}

// A caption row inside a table moves to the next page as a heading does, by
// room the layout gives the row before it; the rows, the text and the
// headings after the table are laid out and printed all the same.
TEST(PagedDocumentKeep, TheTextAfterAMovedCaptionRowIsLaidOutAndPrinted)
{
    int moved = 0;
    for (int before = 0; before <= 40; before += 4) {
        RichDocument doc;
        doc.page = ReportPageSetup();
        QTextCursor c(doc.body());
        for (int i = 0; i < before; ++i) {
            doc.insertText(c, QStringLiteral("Řádek %1 předchozí kapitoly").arg(i + 1), 0);
            c.insertBlock();
        }
        QTextTableFormat look;
        look.setHeaderRowCount(1);
        look.setCellPadding(2);
        constexpr int kRows = 90;
        // The rows are filled in one edit: one by one, the text engine laid
        // the whole table out again after each cell's text, which made this
        // test take half a minute.
        c.beginEditBlock();
        QTextTable *t = c.insertTable(kRows, 2, look);
        QList<int> captions;
        for (int r = 0; r < kRows; ++r) {
            QTextCursor cell = t->cellAt(r, 0).firstCursorPosition();
            if (r > 0 && r % 9 == 0) {
                QTextBlockFormat keep = cell.blockFormat();
                keep.setProperty(RichProperty::KeepWithNext, true);
                cell.setBlockFormat(keep);
                cell.insertText(QStringLiteral("Položka %1").arg(r / 9));
                captions << r;
            } else {
                cell.insertText(QStringLiteral("Řádek %1 tabulky").arg(r));
                t->cellAt(r, 1).firstCursorPosition().insertText(QStringLiteral("%1").arg(r * 3));
            }
        }
        c.endEditBlock();
        c.movePosition(QTextCursor::End);
        for (int i = 0; i < 150; ++i) {
            c.insertBlock();
            doc.setParaStyle(c, i % 50 == 49 ? doc.headingParaStyle(2) : 0);
            doc.insertText(c, i % 50 == 49 ? QStringLiteral("Požární úsek Úsek %1").arg(i / 50 + 1)
                                           : QStringLiteral("Věta %1 další kapitoly.").arg(i + 1), 0);
        }
        PagedDocument paged(doc);
        paged.layout();
        const auto page = [&](int r) { return paged.pageOfPosition(t->cellAt(r, 0).firstCursorPosition().position()); };
        for (int r : captions) {
            EXPECT_EQ(page(r), page(r + 1)) << before << " lines before, caption row " << r;
            if (page(r) > page(r - 1))
                ++moved;
        }
        const QStringList blank = ParagraphsWithoutLines(doc);
        EXPECT_EQ(blank, QStringList()) << before << " lines before the table";
        QString text;
        ASSERT_NO_FATAL_FAILURE(PrintedText(doc, text));
        for (const char *line : {"Řádek 89 tabulky", "Věta 80 další kapitoly.", "Požární úsek Úsek 3",
                                 "Věta 149 další kapitoly."})
            EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << ", " << before << " lines before";
    }
    EXPECT_GE(moved, 1);
}

// One who changes the text of a paged document (the contents filling in
// their page numbers) has the moves given back within the same edit, so the
// body is laid out once for both; the next question pages the body anew and
// moves the heading again. A body written without undo keeps its revision
// through a change of formats, which must not leave stale pages behind.
TEST(PagedDocumentKeep, MovesGivenBackWithinAnEditAreMadeAgainWhenAsked)
{
    for (const bool undo : {true, false}) {
        int moved = 0;
        for (int before = 40; before <= 75; ++before) {
            RichDocument doc;
            doc.body()->setUndoRedoEnabled(undo);
            QTextCursor c(doc.body());
            const int heading = LinesThenChapterHeading(doc, c, before);
            c.insertBlock();
            doc.setParaStyle(c, 0);
            const int text = c.position();
            doc.insertText(c, QStringLiteral("Přenosné hasicí přístroje požárních úseků:"), 0);
            const double margin = doc.body()->findBlock(heading).blockFormat().topMargin();

            PagedDocument paged(doc);
            paged.layout();
            const int page = paged.pageOfPosition(heading);
            if (page == 1 || paged.pageOfPosition(heading - 1) == page)
                continue;
            ++moved;
            QTextCursor edit(doc.body());
            edit.beginEditBlock();
            paged.takeBackMoves();
            EXPECT_EQ(doc.body()->findBlock(heading).blockFormat().topMargin(), margin) << before;
            edit.movePosition(QTextCursor::End);
            doc.insertText(edit, QStringLiteral(" (viz příloha)"), 0);
            edit.endEditBlock();
            EXPECT_EQ(doc.body()->findBlock(heading).blockFormat().topMargin(), margin) << before;
            EXPECT_EQ(paged.pageOfPosition(heading), page) << before << (undo ? " with undo" : " without undo");
            EXPECT_EQ(paged.pageOfPosition(text), page) << before;
        }
        EXPECT_GE(moved, 1) << undo;
    }
}

// A heading the user ended with a page break (the next chapter starts on a
// page of its own) stays where it is: moving it would leave it alone on a
// page between the two.
TEST(PagedDocumentKeep, AHeadingBeforeAPageBreakStaysOnItsPage)
{
    RichDocument doc;
    doc.page = ReportPageSetup();
    QTextCursor c(doc.body());
    doc.setParaStyle(c, doc.headingParaStyle(1));
    doc.insertText(c, QStringLiteral("1. Úvod"), 0);
    c.insertBlock();
    doc.setParaStyle(c, doc.headingParaStyle(1));
    const int heading = c.position();
    doc.insertText(c, QStringLiteral("2. Podklady"), 0);
    c.insertBlock();
    doc.setParaStyle(c, doc.headingParaStyle(1));
    RichDocument::setPageBreakBefore(c, true);
    const int next = c.position();
    doc.insertText(c, QStringLiteral("3. Závěr"), 0);
    PagedDocument paged(doc);
    paged.layout();
    EXPECT_EQ(paged.pageOfPosition(heading), 1);
    EXPECT_EQ(paged.pageOfPosition(next), 2);
    EXPECT_EQ(paged.pageCount(), 2);
}

// Before lines of text on a report page, then a protocol's room table of
// Rows rows (Name numbered from 1) under one head row (Head), its cells'
// text centred in the row as the protocol centres it.
QTextTable *LinesThenRoomTable(RichDocument &doc, int before, int rows, TableLook look, const QString &head,
                               const QString &name)
{
    doc.page = ReportPageSetup();
    QTextCursor c(doc.body());
    for (int i = 0; i < before; ++i) {
        doc.insertText(c, QStringLiteral("Řádek %1 protokolu").arg(i + 1), 0);
        c.insertBlock();
    }
    look.headerRows = 1;
    c.beginEditBlock();
    QTextTable *t = doc.insertTable(c, rows, 3, look);
    for (int r = 0; r < rows; ++r) {
        for (int col = 0; col < 3; ++col) {
            QTextTableCell cell = t->cellAt(r, col);
            QTextTableCellFormat f = cell.format().toTableCellFormat();
            f.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            cell.setFormat(f);
        }
        t->cellAt(r, 0).firstCursorPosition().insertText(r == 0 ? head : name.arg(r));
        t->cellAt(r, 1).firstCursorPosition().insertText(r == 0 ? QStringLiteral("Plocha") : QStringLiteral("20,00"));
        t->cellAt(r, 2).firstCursorPosition().insertText(r == 0 ? QStringLiteral("pn") : QStringLiteral("40,00"));
    }
    c.endEditBlock();
    return t;
}

// Where the first line of a paragraph's text starts, in layout units from
// the top of its page's text.
double TextTopOnItsPage(PagedDocument &paged, const QTextBlock &b)
{
    QRectF line;
    paged.pageRectOf(b.position(), &line);
    return line.top() - paged.textRect().top();
}

// The template gives the title page's title room above it, and a chapter
// that a page break starts after a table asks for room the same way; the
// text engine gives a paragraph the room above it only after another
// paragraph, so both started at the top of the text in the PDF while the
// office formats kept the room.
TEST(PagedDocumentRoom, AParagraphOpeningAPageKeepsTheRoomAboveIt)
{
    RichDocument doc;
    doc.page = ReportPageSetup();
    constexpr double kRoom = 120; // 31,75 mm
    QTextCursor c(doc.body());
    doc.insertText(c, QStringLiteral("Požárně bezpečnostní řešení stavby"), 0);
    QTextBlockFormat title = c.blockFormat();
    title.setTopMargin(kRoom);
    c.setBlockFormat(title);
    c.insertBlock();
    doc.insertText(c, QStringLiteral("Zpracováno programem"), 0);
    c.insertBlock();
    QTextTable *t = BorderedTable(c, 3, 2);
    t->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("Veličina"));
    c.setPosition(t->lastPosition() + 1);
    QTextBlockFormat chapter = title;
    chapter.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    chapter.setTopMargin(40);
    c.setBlockFormat(chapter);
    doc.insertText(c, QStringLiteral("Příloha: Protokoly výpočtu"), 0);
    const QTextBlock first = doc.body()->begin();
    const QTextBlock annex = doc.body()->lastBlock();
    const QTextBlockFormat own = first.blockFormat();
    const QByteArray saved = NativeFormat::Save(doc);
    {
        PagedDocument paged(doc);
        paged.layout();
        EXPECT_NEAR(TextTopOnItsPage(paged, first), kRoom, 2);
        EXPECT_EQ(paged.pageOfPosition(annex.position()), 2);
        EXPECT_NEAR(TextTopOnItsPage(paged, annex), 40, 2);
        EXPECT_EQ(paged.pageCount(), 2);
        // The PDF is painted from this layout.
        QString text;
        ASSERT_NO_FATAL_FAILURE(PrintedText(doc, text));
        EXPECT_TRUE(text.contains(QStringLiteral("Příloha: Protokoly výpočtu")));
    }
    // The paragraph's own spacing is its own again once the pages are gone.
    EXPECT_EQ(first.blockFormat(), own);
    EXPECT_EQ(NativeFormat::Save(doc), saved);
}

// Empty paragraphs left before a page break (a chapter's text the engineer
// left empty) made a page of nothing but the running head and foot when the
// text before them filled its page: the page break then started yet another
// page. So did the paragraph after chapter 11 that holds only the closing
// field, a label the report leaves without a caption: it prints nothing.
TEST(PagedDocumentRoom, EmptyParagraphsBeforeAPageBreakMakeNoEmptyPage)
{
    enum class Blank { Empty, EmptyLabel };
    for (const Blank kind : {Blank::Empty, Blank::EmptyLabel})
    for (int lines = 40; lines <= 75; ++lines) {
        RichDocument doc;
        doc.page = ReportPageSetup();
        QTextCursor c(doc.body());
        for (int i = 0; i < lines; ++i) {
            doc.insertText(c, QStringLiteral("Řádek %1 závěru").arg(i + 1), 0);
            c.insertBlock();
        }
        const int last = c.position() - 1;
        if (kind == Blank::EmptyLabel) {
            LabelInfo closing;
            closing.name = QStringLiteral("Zaver");
            closing.tag = QStringLiteral("Zaver\tTypeV=5");
            doc.insertLabel(c, closing);
        } else {
            c.insertBlock();
        }
        c.insertBlock();
        RichDocument::setPageBreakBefore(c, true);
        const int annex = c.position();
        doc.insertText(c, QStringLiteral("Příloha: Protokoly výpočtu"), 0);
        PagedDocument paged(doc);
        paged.layout();
        const int page = paged.pageOfPosition(last);
        const char *what = kind == Blank::Empty ? " lines, empty paragraphs" : " lines, an empty label";
        EXPECT_EQ(paged.pageOfPosition(annex), page + 1) << lines << what;
        EXPECT_EQ(paged.pageCount(), page + 1) << lines << what;
    }
}

// The closing field after chapter 11's text still made an empty page when
// that text ended a few pixels above the page's foot: the room below its
// last paragraph, which the engine puts above the next one, took the field
// past the foot, and the annex's page break started yet another page.
TEST(PagedDocumentRoom, AnEmptyFieldAfterTextEndingAtThePagesFootMakesNoEmptyPage)
{
    constexpr double kBelow = 4; // the room below a report's paragraph
    int atTheFoot = 0;
    for (int lines = 42; lines <= 50; ++lines)
    for (int above = 0; above < 20; above += 2) {
        RichDocument doc;
        doc.page = ReportPageSetup();
        QTextCursor c(doc.body());
        doc.insertText(c, QStringLiteral("11. Závěr"), 0);
        QTextBlockFormat spaced;
        spaced.setBottomMargin(kBelow);
        for (int i = 0; i < lines; ++i) {
            c.insertBlock();
            spaced.setTopMargin(i == 0 ? above : 0);
            c.setBlockFormat(spaced);
            doc.insertText(c, QStringLiteral("Řádek %1 závěru").arg(i + 1), 0);
        }
        const QTextBlock last = c.block();
        c.insertBlock();
        c.setBlockFormat(QTextBlockFormat());
        LabelInfo closing;
        closing.name = QStringLiteral("Zaver");
        closing.tag = QStringLiteral("Zaver\tTypeV=5");
        doc.insertLabel(c, closing);
        c.insertBlock();
        RichDocument::setPageBreakBefore(c, true);
        const int annex = c.position();
        doc.insertText(c, QStringLiteral("Příloha: Protokoly výpočtu"), 0);
        const QTextBlockFormat own = last.blockFormat();
        {
            PagedDocument paged(doc);
            paged.layout();
            QRectF line;
            const int page = paged.pageRectOf(last.position(), &line);
            const double foot = paged.textRect().bottom();
            const double bottom = line.bottom();
            atTheFoot += bottom <= foot && bottom + kBelow > foot ? 1 : 0;
            EXPECT_EQ(paged.pageOfPosition(annex), page + 1) << lines << " lines, " << above << " px above";
            EXPECT_EQ(paged.pageCount(), page + 1) << lines << " lines, " << above << " px above";
        }
        // The paragraph's room below is its own again once the pages are gone.
        EXPECT_EQ(last.blockFormat(), own) << lines << " lines, " << above << " px above";
    }
    EXPECT_GE(atTheFoot, 1);
}

// Empty paragraphs ending the body after a table (a protocol's last table)
// made a last page of nothing but the running head and foot.
TEST(PagedDocumentRoom, EmptyParagraphsEndingTheBodyMakeNoEmptyPage)
{
    int full = 0;
    for (int rows = 30; rows <= 50; ++rows) {
        RichDocument doc;
        doc.page = ReportPageSetup();
        QTextCursor c(doc.body());
        doc.insertText(c, QStringLiteral("Tabulka 12 z ČSN 73 0802"), 0);
        c.insertBlock();
        QTextTable *t = doc.insertTable(c, rows, 2, TableLook());
        for (int r = 0; r < rows; ++r)
            t->cellAt(r, 0).firstCursorPosition().insertText(QStringLiteral("Řádek %1").arg(r + 1));
        c.movePosition(QTextCursor::End);
        c.insertBlock();
        c.insertBlock();
        PagedDocument paged(doc);
        paged.layout();
        const int page = paged.pageOfPosition(t->cellAt(rows - 1, 0).firstPosition());
        EXPECT_EQ(paged.pageCount(), page) << rows << " rows";
        full += page > 1 ? 1 : 0;
    }
    EXPECT_GE(full, 1);
}

// A row of a protocol's room table whose name runs to two lines was broken
// by the page's foot between its lines: its borders ran from the foot of one
// page over the top of the next, its other cells, centred between the two
// parts, printed in the margins above the running head, and the repeated
// head stood over an empty part of it. The row goes to the next page whole,
// and the row before it keeps its own lines on its page: grown too far, its
// last line went over. Tables with the engine's border and with the cells'
// own edges (a protocol's) alike.
TEST(PagedDocumentRoom, ATableRowGoesToTheNextPageWhole)
{
    int moved = 0;
    for (const bool cellEdges : {false, true})
    for (int before = 0; before <= 24; before += 2) {
        RichDocument doc;
        doc.page = ReportPageSetup();
        QTextCursor c(doc.body());
        for (int i = 0; i < before; ++i) {
            doc.insertText(c, QStringLiteral("Řádek %1 protokolu").arg(i + 1), 0);
            c.insertBlock();
        }
        constexpr int kRows = 70;
        c.beginEditBlock();
        QTextTable *t = nullptr;
        if (cellEdges) {
            TableLook look;
            look.headerRows = 1;
            t = doc.insertTable(c, kRows, 3, look);
        } else {
            QTextTableFormat look;
            look.setHeaderRowCount(1);
            look.setCellPadding(2);
            look.setBorder(1);
            t = c.insertTable(kRows, 3, look);
        }
        for (int r = 0; r < kRows; ++r) {
            for (int col = 0; col < 3; ++col) {
                QTextTableCell cell = t->cellAt(r, col);
                QTextTableCellFormat f = cell.format().toTableCellFormat();
                f.setVerticalAlignment(QTextCharFormat::AlignMiddle);
                cell.setFormat(f);
            }
            QTextCursor name = t->cellAt(r, 0).firstCursorPosition();
            name.insertText(r == 0 ? QStringLiteral("Místnost") : QStringLiteral("Kancelář %1").arg(r));
            if (r > 0) {
                name.insertBlock();
                name.insertText(QStringLiteral("podlaží %1").arg(r % 3 + 1));
            }
            t->cellAt(r, 1).firstCursorPosition().insertText(r == 0 ? QStringLiteral("Plocha") : QStringLiteral("20,00"));
            t->cellAt(r, 2).firstCursorPosition().insertText(r == 0 ? QStringLiteral("pn") : QStringLiteral("40,00"));
        }
        c.endEditBlock();
        PagedDocument paged(doc);
        paged.layout();
        for (int r = 1; r < kRows; ++r) {
            const int top = paged.pageOfPosition(t->cellAt(r, 0).firstPosition());
            EXPECT_EQ(paged.pageOfPosition(t->cellAt(r, 0).lastPosition()), top) << before << " lines, row " << r << cellEdges;
            EXPECT_EQ(paged.pageOfPosition(t->cellAt(r, 2).firstPosition()), top)
                << before << " lines, row " << r << cellEdges;
            if (r > 1 && top > paged.pageOfPosition(t->cellAt(r - 1, 0).firstPosition())) {
                ++moved;
                // The table is closed at its foot: the lowest marks of it on
                // the page are a line across it, not the edges of a row
                // running on down to the page's foot.
                const int page = top - 1;
                const QImage image = PaintedPage(paged, page);
                const QRectF table = doc.body()->documentLayout()->frameBoundingRect(t);
                const int left = int(table.left()) + 1, right = int(table.right()) - 1;
                auto marksAt = [&](int y) {
                    int marks = 0;
                    for (int x = left; x < right; ++x)
                        marks += image.pixel(x, y) != qRgb(255, 255, 255);
                    return marks;
                };
                int lowest = int(paged.textRect().bottom()) + 3;
                while (lowest > 0 && marksAt(lowest) == 0)
                    --lowest;
                EXPECT_GT(qMax(marksAt(lowest), marksAt(lowest - 1)), (right - left) * 8 / 10)
                    << before << " lines, row " << r << (cellEdges ? " with the cells' edges" : "");
            }
        }
        // Every line of the table is inside the text of its page.
        for (int r = 0; r < kRows; ++r)
            for (int col = 0; col < 3; ++col)
                for (QTextBlock b = t->cellAt(r, col).firstCursorPosition().block();
                     b.isValid() && b.position() <= t->cellAt(r, col).lastPosition(); b = b.next()) {
                    const double top = TextTopOnItsPage(paged, b);
                    EXPECT_GE(top, -1) << before << " lines, row " << r << " column " << col;
                    EXPECT_LE(top, paged.textRect().height()) << before << " lines, row " << r << " column " << col;
                }
    }
    EXPECT_GE(moved, 1);
}

// A protocol's room table has rows of one line and cells without padding.
// Where the page's foot crossed a row's only line, the text engine broke the
// row before that line: the row's text printed at the top of the next page,
// above its running head, and the row's frame stood empty under the repeated
// head. The row goes to the next page whole, under the head.
TEST(PagedDocumentRoom, ARowOfOneLineAtThePagesFootGoesUnderTheRepeatedHead)
{
    int moved = 0;
    for (const int padding : {0, 2})
    for (int before = 0; before <= 40; ++before) {
        RichDocument doc;
        constexpr int kRows = 50;
        TableLook look;
        look.cellPadding = padding;
        QTextTable *t = LinesThenRoomTable(doc, before, kRows, look, QStringLiteral("Název místnosti"),
                                           QStringLiteral("Kancelář 2.%1"));
        PagedDocument paged(doc);
        paged.layout();
        const double head = TextTopOnItsPage(paged, t->cellAt(1, 0).firstCursorPosition().block())
                            - TextTopOnItsPage(paged, t->cellAt(0, 0).firstCursorPosition().block());
        for (int r = 1; r < kRows; ++r) {
            const QTextBlock b = t->cellAt(r, 0).firstCursorPosition().block();
            const int page = paged.pageOfPosition(b.position());
            if (page == paged.pageOfPosition(t->cellAt(r - 1, 0).firstPosition()))
                continue;
            ++moved;
            // Under the head repeated at the top of the page's text.
            EXPECT_GE(TextTopOnItsPage(paged, b), head - 1)
                << before << " lines, padding " << padding << ", row " << r << " on page " << page;
        }
    }
    EXPECT_GE(moved, 10);
}

namespace {

// The rules drawn across a table on a painted page: the rows of pixels
// marked over most of its width, each run of them as one, with how far each
// reaches left and right.
struct Rule
{
    int y;
    int left;
    int right;
};

QList<Rule> RulesAcross(const QImage &image, int left, int right)
{
    QList<Rule> rules;
    auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 200; };
    for (int y = 0; y < image.height(); ++y) {
        int marks = 0;
        for (int x = left; x < right; ++x)
            marks += dark(x, y);
        if (marks < (right - left) * 9 / 10)
            continue;
        if (!rules.isEmpty() && rules.last().y >= y - 1) {
            rules.last().y = y;
            continue;
        }
        int l = left, r = right - 1;
        while (l > 0 && dark(l - 1, y))
            --l;
        while (r + 1 < image.width() && dark(r + 1, y))
            ++r;
        rules.append({y, l, r});
    }
    return rules;
}

// The first and the last row of pixels with text between two rules, the
// table's vertical edges (marked on every row between them) left out.
std::pair<int, int> TextBetween(const QImage &image, int left, int right, int top, int bottom)
{
    auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 200; };
    QList<int> columns;
    for (int x = left; x < right; ++x) {
        int marks = 0;
        for (int y = top + 2; y < bottom - 1; ++y)
            marks += dark(x, y);
        if (marks < (bottom - top - 3) * 8 / 10)
            columns << x;
    }
    int first = -1, last = -1;
    for (int y = top + 2; y < bottom - 1; ++y)
        for (int x : std::as_const(columns))
            if (dark(x, y)) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return {first, last};
}

} // namespace

// The row above a page break was drawn half as tall again as its text, the
// text sitting low in it, and the rule closing the table there stood out
// past its side edge: the text engine stretches the row to the page's foot
// when it moves the next one, and centres the cells' text in the stretched
// row. The last row of a page is as tall as the rows above it, its text
// where theirs stands, and the closing rule ends where the table does.
TEST(PagedDocumentRoom, TheLastRowBeforeABreakKeepsItsHeightAndTheTableClosesAtItsEdges)
{
    int breaks = 0;
    for (int before = 0; before <= 30; before += 3) {
        RichDocument doc;
        constexpr int kRows = 60;
        TableLook look;
        look.cellBorderColor = Qt::black;
        QTextTable *t = LinesThenRoomTable(doc, before, kRows, look, QStringLiteral("Místnost"),
                                           QStringLiteral("Kancelář %1"));
        PagedDocument paged(doc);
        paged.layout();
        const int page = paged.pageOfPosition(t->cellAt(1, 0).firstPosition());
        if (paged.pageOfPosition(t->cellAt(kRows - 1, 0).firstPosition()) == page)
            continue;
        ++breaks;
        const QImage image = PaintedPage(paged, page);
        const QRectF table = doc.body()->documentLayout()->frameBoundingRect(t);
        const int left = int(table.left()) + 3, right = int(table.right()) - 3;
        const QList<Rule> rules = RulesAcross(image, left, right);
        ASSERT_GE(rules.size(), 4) << before << " lines";
        const Rule &foot = rules.last(), &above = rules[rules.size() - 2], &higher = rules[rules.size() - 3];
        const int height = foot.y - above.y, usual = above.y - higher.y;
        EXPECT_NEAR(height, usual, 2) << before << " lines: the last row is " << height << " px, the one above "
                                      << usual;
        const auto [top, bottom] = TextBetween(image, left, right, above.y, foot.y);
        const auto [usualTop, usualBottom] = TextBetween(image, left, right, higher.y, above.y);
        EXPECT_NEAR(top - above.y, usualTop - higher.y, 2) << before << " lines: the text of the last row";
        EXPECT_NEAR(foot.y - bottom, above.y - usualBottom, 2) << before << " lines: the text of the last row";
        EXPECT_LE(foot.right, above.right + 1) << before << " lines: the closing rule";
        EXPECT_GE(foot.left, above.left - 1) << before << " lines: the closing rule";
    }
    EXPECT_GE(breaks, 5);
}

// A caption of a protocol (a group of table 12, "Hasicí přístroje …:")
// stays with what follows it in a protocol read back from the native format
// and in one moved into a report as a fragment.
TEST(PagedDocumentKeep, ACaptionStaysOneThroughTheNativeFormat)
{
    RichDocument doc;
    QTextCursor c(doc.body());
    doc.insertText(c, QStringLiteral("Hasicí přístroje dle vyhlášky č.23/2008 Sb.:"), 0);
    QTextBlockFormat keep;
    keep.setProperty(RichProperty::KeepWithNext, true);
    c.mergeBlockFormat(keep);
    c.insertBlock();
    doc.insertText(c, QStringLiteral("2 PG6"), 0);
    QTextCursor(doc.body()->lastBlock()).setBlockFormat(QTextBlockFormat());
    // A fragment's first paragraph joins the one it is put into.
    QTextCursor(doc.body()).insertBlock();
    const QByteArray saved = NativeFormat::Save(doc);

    RichDocument read;
    ASSERT_EQ(NativeFormat::Load(read, saved), LoadStatus::Ok);
    for (QTextBlock b = read.body()->begin(); b.isValid(); b = b.next()) {
        if (b.text().isEmpty())
            continue;
        EXPECT_EQ(b.blockFormat().boolProperty(RichProperty::KeepWithNext), b.text().startsWith(u"Hasicí"))
            << b.text().toStdString();
    }

    RichDocument report;
    QTextCursor at(report.body());
    report.insertText(at, QStringLiteral("Příloha"), 0);
    at.insertBlock();
    ASSERT_TRUE(NativeFormat::InsertFragment(report, at, saved));
    bool kept = false;
    for (QTextBlock b = report.body()->begin(); b.isValid(); b = b.next())
        if (b.text().startsWith(QStringLiteral("Hasicí přístroje")))
            kept = b.blockFormat().boolProperty(RichProperty::KeepWithNext);
    EXPECT_TRUE(kept);
}

// A paragraph that introduces what follows with a colon ("Výsledky
// výpočtu:") ended a page alone with its list on the next one, and a
// compartment's heading right above such a caption stayed behind when the
// caption moved. Both go to the page of the list's first line, wherever the
// page's foot falls.
TEST(PagedDocumentKeep, ACaptionStaysWithItsListAndAHeadingWithTheCaption)
{
    int moved = 0;
    for (int before = 40; before <= 75; ++before) {
        RichDocument doc;
        doc.page = ReportPageSetup();
        QTextCursor c(doc.body());
        for (int i = 0; i < before; ++i) {
            doc.insertText(c, QStringLiteral("Řádek %1 protokolu").arg(i + 1), 0);
            c.insertBlock();
        }
        const int heading = c.position();
        doc.setParaStyle(c, doc.headingParaStyle(2));
        doc.insertText(c, QStringLiteral("Požární úsek N01.01 Kanceláře"), 0);
        c.insertBlock();
        doc.setParaStyle(c, 0);
        const int caption = c.position();
        doc.insertText(c, QStringLiteral("Výsledky výpočtu:"), 0);
        c.insertBlock();
        const int first = c.position();
        for (int i = 0; i < 6; ++i) {
            doc.insertText(c, QStringLiteral("Veličina %1\t= %2,0").arg(i + 1).arg(i * 3), 0);
            c.insertBlock();
        }
        PagedDocument paged(doc);
        paged.layout();
        const int page = paged.pageOfPosition(first);
        EXPECT_EQ(paged.pageOfPosition(caption), page) << before << " lines before";
        EXPECT_EQ(paged.pageOfPosition(heading), page) << before << " lines before";
        if (page > paged.pageOfPosition(heading - 1))
            ++moved;
    }
    EXPECT_GE(moved, 2);
}

// A protocol's room table under its caption, the first room's name long
// enough for five lines: where the page's foot fell amid that first row, its
// last line went under the repeated head on the next page and its figures,
// centred in the broken row, printed in the bottom margin under the page's
// foot. The caption, the head and the first row go to the next page together.
TEST(PagedDocumentKeep, TheFirstRowUnderACaptionAndItsHeadIsNeverBroken)
{
    int moved = 0;
    for (int before = 30; before <= 75; ++before) {
        RichDocument doc;
        doc.page = ReportPageSetup();
        QTextCursor c(doc.body());
        for (int i = 0; i < before; ++i) {
            doc.insertText(c, QStringLiteral("Řádek %1 protokolu").arg(i + 1), 0);
            c.insertBlock();
        }
        const int caption = c.position();
        doc.insertText(c, QStringLiteral("Místnosti požárního úseku:"), 0);
        c.insertBlock();
        constexpr int kRows = 4;
        c.beginEditBlock();
        QTextTableFormat look;
        look.setHeaderRowCount(1);
        look.setCellPadding(2);
        look.setBorder(1);
        look.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 90),
                                        QTextLength(QTextLength::FixedLength, 60),
                                        QTextLength(QTextLength::FixedLength, 60)});
        QTextTable *t = c.insertTable(kRows, 3, look);
        for (int r = 0; r < kRows; ++r) {
            for (int col = 0; col < 3; ++col) {
                QTextTableCell cell = t->cellAt(r, col);
                QTextTableCellFormat f = cell.format().toTableCellFormat();
                f.setVerticalAlignment(QTextCharFormat::AlignMiddle);
                cell.setFormat(f);
            }
            t->cellAt(r, 0).firstCursorPosition().insertText(
                r == 0 ? QStringLiteral("Název místnosti")
                       : QStringLiteral("Kancelář %1 se zasedací místností a kuchyňkou ve 2. nadzemním podlaží").arg(r));
            t->cellAt(r, 1).firstCursorPosition().insertText(r == 0 ? QStringLiteral("Plocha") : QStringLiteral("20,00"));
            t->cellAt(r, 2).firstCursorPosition().insertText(r == 0 ? QStringLiteral("pn") : QStringLiteral("40,00"));
        }
        c.endEditBlock();
        PagedDocument paged(doc);
        paged.layout();
        const int page = paged.pageOfPosition(t->cellAt(1, 0).firstPosition());
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(paged.pageOfPosition(t->cellAt(1, col).lastPosition()), page) << before << " lines, column " << col;
        EXPECT_EQ(paged.pageOfPosition(caption), page) << before << " lines";
        if (page > paged.pageOfPosition(caption - 1))
            ++moved;
    }
    EXPECT_GE(moved, 2);
}

// Paging a report moved its headings and rows by changing the document
// (room above a heading, a row grown at the page's foot), and every change
// had the text engine lay out again all that followed it: a large report
// paged a quarter slower for its captions. The pages are cut from the body
// as it is: paging, painting and asking for pages leave it unchanged.
// The formats of every paragraph of a body and of the cells of a table.
QList<QTextFormat> formatsOf(QTextDocument *body, QTextTable *t)
{
    QList<QTextFormat> out;
    for (QTextBlock b = body->begin(); b.isValid(); b = b.next())
        out << b.blockFormat();
    for (int r = 0; r < t->rows(); ++r)
        for (int c = 0; c < t->columns(); ++c)
            out << t->cellAt(r, c).format();
    return out;
}

TEST(PagedDocumentFlow, PagingLeavesTheDocumentAsItIs)
{
    int moved = 0;
    for (int before = 50; before <= 66; ++before) {
        RichDocument doc;
        doc.page = ReportPageSetup();
        QTextCursor c(doc.body());
        for (int i = 0; i < before; ++i) {
            doc.insertText(c, QStringLiteral("Řádek %1 protokolu").arg(i + 1), 0);
            c.insertBlock();
        }
        const int heading = c.position();
        doc.setParaStyle(c, doc.headingParaStyle(1));
        doc.insertText(c, QStringLiteral("4. Požární riziko"), 0);
        c.insertBlock();
        doc.setParaStyle(c, 0);
        doc.insertText(c, QStringLiteral("Místnosti požárního úseku:"), 0);
        c.insertBlock();
        QTextTableFormat look;
        look.setHeaderRowCount(1);
        look.setBorder(1);
        QTextTable *t = c.insertTable(12, 2, look);
        for (int r = 0; r < 12; ++r)
            t->cellAt(r, 0).firstCursorPosition().insertText(QStringLiteral("Kancelář 2.%1").arg(r));
        // Paged once before, the body has the page's width to be laid out in.
        PagedDocument(doc).pageCount();
        const QString native = NativeFormat::Save(doc);
        const int revision = doc.body()->revision();
        const QList<QTextFormat> formats = formatsOf(doc.body(), t);
        PagedDocument paged(doc);
        ASSERT_GE(paged.pageCount(), 2);
        for (int n = 1; n <= paged.pageCount(); ++n)
            PaintedPage(paged, n);
        EXPECT_EQ(paged.pageOfPosition(heading), paged.pageOfPosition(heading + 20)) << before << " lines";
        if (paged.pageOfPosition(heading) > paged.pageOfPosition(heading - 1))
            ++moved;
        EXPECT_EQ(doc.body()->revision(), revision) << before << " lines";
        EXPECT_EQ(NativeFormat::Save(doc), native) << before << " lines";
        EXPECT_TRUE(formatsOf(doc.body(), t) == formats) << before << " lines";
    }
    EXPECT_GE(moved, 1);
}

// A row taller than a whole page cannot go to a page of its own: it breaks
// between its lines, every line printed once within the text of a page and
// the table's head repeated above the rest of it.
TEST(PagedDocumentFlow, ARowTallerThanAPageBreaksBetweenItsLines)
{
    RichDocument doc;
    TableLook look;
    QTextTable *t = LinesThenRoomTable(doc, 10, 3, look, QStringLiteral("Název místnosti"),
                                       QStringLiteral("Kancelář 2.%1"));
    QTextCursor c = t->cellAt(1, 0).lastCursorPosition();
    constexpr int kLines = 150;
    for (int i = 0; i < kLines; ++i) {
        c.insertBlock();
        doc.insertText(c, QStringLiteral("Poznámka %1").arg(i + 1), 0);
    }
    PagedDocument paged(doc);
    ASSERT_GE(paged.pageCount(), 3);
    int lastPage = 0;
    for (QTextBlock b = t->cellAt(1, 0).firstCursorPosition().block();
         b.isValid() && b.position() <= t->cellAt(1, 0).lastPosition(); b = b.next()) {
        QRectF line;
        const int page = paged.pageRectOf(b.position(), &line);
        EXPECT_GE(page, lastPage) << b.text().toStdString();
        EXPECT_GE(line.top(), paged.textRect().top() - 1) << b.text().toStdString();
        EXPECT_LE(line.bottom(), paged.textRect().bottom() + 1) << b.text().toStdString();
        lastPage = page;
    }
    EXPECT_GT(lastPage, paged.pageOfPosition(t->cellAt(1, 0).firstPosition()));
    // On the page the row goes on to, its lines stand under the head.
    QRectF head;
    paged.pageRectOf(t->cellAt(0, 0).firstPosition(), &head);
    QRectF rest;
    paged.pageRectOf(t->cellAt(1, 0).lastPosition(), &rest);
    EXPECT_GT(rest.top(), paged.textRect().top() + head.height());
}

// Headings one after another taller than a page stay with what follows as
// far as a page holds them and break where they must: the pages end.
TEST(PagedDocumentFlow, AChainOfHeadingsTallerThanAPageBreaksWhereItMust)
{
    RichDocument doc;
    doc.page = ReportPageSetup();
    QTextCursor c(doc.body());
    constexpr int kHeadings = 80;
    for (int i = 0; i < kHeadings; ++i) {
        doc.setParaStyle(c, doc.headingParaStyle(2));
        doc.insertText(c, QStringLiteral("Požární úsek N01.%1").arg(i + 1), 0);
        c.insertBlock();
    }
    doc.setParaStyle(c, 0);
    const int text = c.position();
    doc.insertText(c, QStringLiteral("Text pod nadpisy"), 0);
    PagedDocument paged(doc);
    ASSERT_GE(paged.pageCount(), 2);
    EXPECT_EQ(paged.pageOfPosition(text), paged.pageCount());
    // Every page holds headings: none is left empty.
    QList<int> pages;
    for (QTextBlock b = doc.body()->begin(); b.isValid(); b = b.next())
        pages << paged.pageOfPosition(b.position());
    for (int n = 1; n <= paged.pageCount(); ++n)
        EXPECT_TRUE(pages.contains(n)) << "page " << n;
}

// Page breaks asked for before and after paragraphs and tables start a new
// page once: a break at the top of a page, or empty paragraphs before a
// break, make no page of their own.
TEST(PagedDocumentFlow, PageBreaksStartOnePageEach)
{
    struct Case
    {
        const char *what;
        bool afterFirst;     // the first paragraph asks for a break after it
        int blanks;          // empty paragraphs between
        bool beforeSecond;   // the second asks for a break before it
        bool tableBetween;   // a table breaking before and after it between
        int pages;
    };
    const Case cases[] = {
        {"before", false, 0, true, false, 2},
        {"after", true, 0, false, false, 2},
        {"after and before", true, 0, true, false, 2},
        {"empty paragraphs before a break", false, 3, true, false, 2},
        {"after, empty paragraphs, before", true, 2, true, false, 2},
        {"a table breaking before and after", false, 0, false, true, 3},
        {"a table breaking before and after, the second breaking before", false, 0, true, true, 3},
    };
    for (const Case &k : cases) {
        RichDocument doc;
        doc.page = ReportPageSetup();
        QTextCursor c(doc.body());
        doc.insertText(c, QStringLiteral("První kapitola"), 0);
        if (k.afterFirst) {
            QTextBlockFormat f = c.blockFormat();
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
            c.setBlockFormat(f);
        }
        for (int i = 0; i < k.blanks; ++i) {
            c.insertBlock();
            c.setBlockFormat(QTextBlockFormat());
        }
        if (k.tableBetween) {
            c.insertBlock();
            c.setBlockFormat(QTextBlockFormat());
            QTextTable *t = BorderedTable(c, 2, 2, QTextFormat::PageBreak_AlwaysBefore | QTextFormat::PageBreak_AlwaysAfter);
            t->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("Veličina"));
            c.setPosition(t->lastPosition() + 1);
        } else {
            c.insertBlock();
        }
        QTextBlockFormat second;
        if (k.beforeSecond)
            second.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        c.setBlockFormat(second);
        const int at = c.position();
        doc.insertText(c, QStringLiteral("Druhá kapitola"), 0);
        PagedDocument paged(doc);
        EXPECT_EQ(paged.pageCount(), k.pages) << k.what;
        EXPECT_EQ(paged.pageOfPosition(at), k.pages) << k.what;
    }
}

} // namespace

// A table in a cell taller than a page used to be cut at the page's foot:
// of 1 000 rows in one cell a PDF printed the first 44, with no word. The
// row holding it breaks between the inner table's lines as a tall row of
// text does: every inner cell printed once, within the text of a page.
TEST(PagedDocumentFlow, ATableInACellTallerThanAPageGoesOnOverPages)
{
    ASSERT_FALSE(FindProgram(QStringLiteral("pdftotext")).isEmpty()) << "poppler-utils missing: run scripts/setup";
    struct Case
    {
        const char *what;
        int rows, columns;
        bool deeper;    // the inner table lies in a cell of another inner one
    };
    const Case cases[] = {
        {"a thousand rows of one cell", 1000, 1, false},
        {"rows of many cells", 120, 8, false},
        {"a table in a table in a cell", 300, 2, true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        RichDocument doc;
        doc.page = ReportPageSetup();
        // Written as the readers write: without a layout after every cell.
        LayoutPause pause(doc);
        QTextCursor c(doc.body());
        doc.insertText(c, QStringLiteral("Přehled místností"), 0);
        c.insertBlock();
        QTextTable *outer = BorderedTable(c, 2, 2);
        outer->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("Úsek N01"));
        outer->cellAt(1, 0).firstCursorPosition().insertText(QStringLiteral("Úsek N02"));
        QTextCursor at = outer->cellAt(0, 1).firstCursorPosition();
        if (k.deeper)
            at = BorderedTable(at, 1, 1)->cellAt(0, 0).firstCursorPosition();
        QTextTable *inner = BorderedTable(at, k.rows, k.columns);
        QList<int> positions;
        for (int r = 0; r < k.rows; ++r)
            for (int col = 0; col < k.columns; ++col) {
                QTextCursor cell = inner->cellAt(r, col).firstCursorPosition();
                positions << cell.position();
                cell.insertText(QStringLiteral("b%1x%2e").arg(r).arg(col));
            }
        c.movePosition(QTextCursor::End);
        doc.insertText(c, QStringLiteral("Konec zprávy"), 0);
        pause.resume(RichPart::Body);

        PagedDocument paged(doc);
        ASSERT_GE(paged.pageCount(), 3);
        // Some of the inner cells, top to bottom: each stands within the
        // text of its page, on the page of the one above or after it.
        int lastPage = 0;
        for (qsizetype i = 0; i < positions.size(); i += qMax<qsizetype>(1, positions.size() / 25)) {
            const int position = positions[i];
            QRectF line;
            const int page = paged.pageRectOf(position, &line);
            EXPECT_GE(page, lastPage);
            EXPECT_GE(line.top(), paged.textRect().top() - 1) << "position " << position;
            ASSERT_LE(line.bottom(), paged.textRect().bottom() + 1) << "position " << position;
            lastPage = page;
        }
        // The outer table's next row follows the tall one, pages later.
        EXPECT_GT(paged.pageOfPosition(outer->cellAt(1, 0).firstPosition()), paged.pageOfPosition(positions.first()) + 1);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("vnořená.pdf"));
        QPdfWriter writer(path);
        ASSERT_TRUE(paged.paintPages(writer, 1, paged.pageCount()));
        const QString text = PdfText(path);
        const QRegularExpression cell(QStringLiteral("b(\\d+)x(\\d+)e"));
        QSet<QString> printed;
        int times = 0;
        for (auto it = cell.globalMatch(text); it.hasNext(); ++times)
            printed << it.next().captured(0);
        EXPECT_EQ(printed.size(), k.rows * k.columns);
        EXPECT_EQ(times, k.rows * k.columns);
        EXPECT_TRUE(text.contains(u"Úsek N02"));
        EXPECT_TRUE(text.contains(u"Konec zprávy"));
    }
}
