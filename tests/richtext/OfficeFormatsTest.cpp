#include "ExportHelpers.h"
#include "OfficeFormats.h"
#include "ReportSample.h"
#include "RichSamples.h"

#include "ContentsTags.h"
#include "PagedDocument.h"

#include <QRegularExpression>
#include <QTextCursor>
#include <QTextTable>

#include <gtest/gtest.h>

namespace {

struct Expectation
{
    const char *entry;
    QList<QByteArray> holds;
};

void expectWellFormedParts(const QByteArray &archive)
{
    ASSERT_FALSE(FindProgram(QStringLiteral("xmllint")).isEmpty()) << "libxml2-utils missing: run scripts/setup";
    int xmlParts = 0;
    for (const auto &e : ZipEntries(archive)) {
        if (!e.first.endsWith(u".xml") && !e.first.endsWith(u".rels"))
            continue;
        ++xmlParts;
        EXPECT_EQ(XmlLintErrors(e.second).toStdString(), "") << e.first.toStdString();
    }
    EXPECT_GT(xmlParts, 0);
}

void expectEntries(const QByteArray &archive, const QList<Expectation> &expectations)
{
    for (const Expectation &x : expectations) {
        const QByteArray part = ZipEntry(archive, QString::fromLatin1(x.entry));
        ASSERT_FALSE(part.isEmpty()) << x.entry;
        for (const QByteArray &h : x.holds)
            EXPECT_TRUE(part.contains(h)) << x.entry << " lacks " << h.toStdString();
    }
}

} // namespace

TEST(OfficeFormats, OdtIsAnOpenDocumentWithPageLayoutFieldsAndMergedCells)
{
    RichDocument doc;
    BuildReportDocument(doc);
    QString error;
    const QByteArray odt = OfficeFormats::WriteOdt(doc, &error);
    ASSERT_FALSE(odt.isEmpty()) << error.toStdString();
    // The media type comes first and uncompressed, as readers sniff it.
    EXPECT_EQ(odt.mid(30, 8), QByteArray("mimetype"));
    EXPECT_EQ(odt.mid(38, 39), QByteArray("application/vnd.oasis.opendocument.text"));
    expectWellFormedParts(odt);
    expectEntries(odt, {
        {"styles.xml",
         {"fo:page-width=\"210.00mm\"", "fo:page-height=\"297.00mm\"", "fo:margin-left=\"15.00mm\"",
          "fo:margin-right=\"15.00mm\"", "<style:master-page style:name=\"Standard\"",
          "<text:page-number text:select-page=\"current\">1</text:page-number>",
          "<text:page-count>1</text:page-count>", "style:display-name=\"Nadpis 1\"",
          "style:leader-style=\"dotted\" style:leader-text=\".\"", "str. "}},
        {"content.xml",
         {"table:number-rows-spanned=\"2\"", "table:number-columns-spanned=\"2\"", "<table:covered-table-cell/>",
          "<table:table-header-rows>", "fo:background-color=\"#c0c0c0\"", "m², objem 76,2 m³, doba τ = 12 min",
          "<text:tab/>", "<text:h text:outline-level=\"1\"", "fo:break-before=\"page\"",
          "xlink:href=\"https://example.invalid/csn-73-0802\"", "<draw:image xlink:href=\"Pictures/"}},
        {"META-INF/manifest.xml", {"application/vnd.oasis.opendocument.text", "image/png"}},
    });
    int pictures = 0;
    for (const auto &e : ZipEntries(odt))
        if (e.first.startsWith(u"Pictures/")) {
            ++pictures;
            EXPECT_EQ(e.second, ReportPng());
        }
    EXPECT_EQ(pictures, 1);
}

TEST(OfficeFormats, DocxHasSectionPropertiesFieldsMergesAndMedia)
{
    RichDocument doc;
    BuildReportDocument(doc);
    QString error;
    const QByteArray docx = OfficeFormats::WriteDocx(doc, &error);
    ASSERT_FALSE(docx.isEmpty()) << error.toStdString();
    expectWellFormedParts(docx);
    expectEntries(docx, {
        {"word/document.xml",
         {"<w:pgSz w:w=\"11906\" w:h=\"16838\"/>",
          "<w:pgMar w:top=\"1417\" w:right=\"850\" w:bottom=\"1417\" w:left=\"850\"",
          "<w:headerReference w:type=\"default\"", "<w:footerReference w:type=\"default\"",
          "<w:vMerge w:val=\"restart\"/>", "<w:vMerge/>", "<w:gridSpan w:val=\"2\"/>", "<w:tblHeader/>",
          "w:fill=\"C0C0C0\"", "<w:tab w:val=\"right\" w:leader=\"dot\" w:pos=\"9600\"/>",
          "<w:pageBreakBefore/>", "<w:hyperlink r:id=", "<a:blip r:embed=", "m², objem 76,2 m³, doba τ = 12 min"}},
        {"word/footer1.xml", {"<w:fldSimple w:instr=\" PAGE \">", "<w:fldSimple w:instr=\" NUMPAGES \">", "str. "}},
        {"word/header1.xml", {"Požárně bezpečnostní řešení – Velodan Office"}},
        {"word/_rels/document.xml.rels",
         {"relationships/header", "relationships/footer", "relationships/image", "Target=\"media/image1.png\"",
          "TargetMode=\"External\""}},
        {"word/styles.xml", {"<w:name w:val=\"Nadpis 1\"/>", "<w:outlineLvl w:val=\"0\"/>"}},
        {"[Content_Types].xml", {"wordprocessingml.document.main+xml", "wordprocessingml.footer+xml"}},
    });
    EXPECT_EQ(ZipEntry(docx, QStringLiteral("word/media/image1.png")), ReportPng());
}

TEST(OfficeFormats, NestedTablesAndCharactersXmlCannotCarry)
{
    RichDocument doc;
    BuildEveryItemDocument(doc);
    QTextCursor c(doc.body());
    c.movePosition(QTextCursor::End);
    // A control character and an unpaired surrogate must not break the XML.
    doc.insertText(c, QStringLiteral("a") + QChar(0x01) + QChar(0xD800) + QStringLiteral("b <&> \"c\""), 0);
    for (const auto &writer : {OfficeFormats::WriteOdt, OfficeFormats::WriteDocx}) {
        const QByteArray archive = writer(doc, nullptr);
        ASSERT_FALSE(archive.isEmpty());
        expectWellFormedParts(archive);
        const QByteArray main = ZipEntry(archive, QStringLiteral("content.xml")) + ZipEntry(archive, QStringLiteral("word/document.xml"));
        EXPECT_TRUE(main.contains("ab &lt;&amp;&gt; \"c\""));
        EXPECT_TRUE(main.contains("vnořená"));
    }
}

// The contents of a report (entries tagged with their headings, as the
// contents editor writes them) go into an ODT as the format's own index:
// each number is a reference to the page of a bookmark in its heading, with
// the number of our layout as its text, so that a word processor that lays
// the document out again shows the pages it lays the headings on.
TEST(OfficeFormats, OdtContentsAreAnIndexWhoseNumbersReferToBookmarksInTheHeadings)
{
    RichDocument doc;
    const int level[] = {1, 2, 1};
    const int heading[] = {doc.headingParaStyle(1), doc.headingParaStyle(2)};
    ParaStyle look;
    look.name = QStringLiteral("Obsah 1");
    look.tabs = {TabStop{600, TabAlign::Right, TabLeader::Dotted}};
    const int entryStyle = doc.styles().findOrAddParaStyle(look);
    QTextCursor c(doc.body());
    doc.insertText(c, QStringLiteral("Obsah"), 0);
    for (int n = 0; n < 3; ++n) {
        c.insertBlock();
        doc.setParaStyle(c, entryStyle);
        doc.insertText(c, QStringLiteral("Kapitola %1").arg(n + 1), 0, {ObsahTag::Text + QString::number(n), {}});
        doc.insertText(c, QStringLiteral("\t"), 0, {ObsahTag::Mark, {}});
        doc.insertText(c, QString::number(n + 2), 0, {ObsahTag::Cislo + QString::number(n), {}});
    }
    for (int n = 0; n < 3; ++n) {
        c.insertBlock();
        doc.setParaStyle(c, heading[level[n] - 1]);
        // A heading of two runs of its tag has one bookmark.
        doc.insertText(c, QStringLiteral("Kapitola "), 0, {ObsahTag::Anchor + QString::number(n), {}});
        doc.insertText(c, QString::number(n + 1), 0, {ObsahTag::Anchor + QString::number(n), {}});
        c.insertBlock();
        doc.setParaStyle(c, 0);
        doc.insertText(c, QStringLiteral("Text kapitoly."), 0);
    }
    QString error;
    const QByteArray odt = OfficeFormats::WriteOdt(doc, &error);
    ASSERT_FALSE(odt.isEmpty()) << error.toStdString();
    expectWellFormedParts(odt);
    const QString content = QString::fromUtf8(ZipEntry(odt, QStringLiteral("content.xml")));
    const QRegularExpression indexRe(QStringLiteral(
        "<text:table-of-content [^>]*><text:table-of-content-source text:outline-level=\"2\"[^>]*>(.*?)"
        "</text:table-of-content-source><text:index-body>(.*?)</text:index-body></text:table-of-content>"));
    const auto index = indexRe.match(content);
    ASSERT_TRUE(index.hasMatch()) << content.toStdString();
    // One template for each level, in the entries' own look.
    for (int l = 1; l <= 2; ++l)
        EXPECT_TRUE(index.captured(1).contains(
            QStringLiteral("<text:table-of-content-entry-template text:outline-level=\"%1\" text:style-name=\"VP%2\">")
                .arg(l)
                .arg(entryStyle)));
    // The title before the index is none of its entries.
    EXPECT_TRUE(content.indexOf(QStringLiteral(">Obsah<")) < content.indexOf(QStringLiteral("<text:table-of-content ")));
    const QRegularExpression entryRe(QStringLiteral(
        "<text:p text:style-name=\"VP%1\"><text:a xlink:type=\"simple\" xlink:href=\"#([^\"]+)\">.*?>Kapitola (\\d)<.*?"
        "<text:bookmark-ref text:reference-format=\"page\" text:ref-name=\"([^\"]+)\">(\\d+)</text:bookmark-ref>.*?</text:p>")
                                         .arg(entryStyle));
    int entries = 0;
    for (auto m = entryRe.globalMatch(index.captured(2)); m.hasNext(); ++entries) {
        const auto e = m.next();
        const int n = e.captured(2).toInt();
        SCOPED_TRACE(n);
        EXPECT_EQ(e.captured(1), e.captured(3)) << "the link and the number lead to one heading";
        EXPECT_EQ(e.captured(4).toInt(), n + 1) << "our page is the reference's text";
        // The bookmark stands in the heading of the entry's title, once.
        const QRegularExpression headingRe(
            QStringLiteral("<text:h text:outline-level=\"%1\"[^>]*><text:bookmark-start text:name=\"%2\"/>(.*?)</text:h>")
                .arg(level[n - 1])
                .arg(e.captured(3)));
        const auto h = headingRe.match(content);
        ASSERT_TRUE(h.hasMatch()) << e.captured(3).toStdString();
        EXPECT_EQ(QString(h.captured(1)).remove(QRegularExpression(QStringLiteral("<[^>]*>"))), QStringLiteral("Kapitola %1").arg(n));
        EXPECT_EQ(content.count(QStringLiteral("text:bookmark-start text:name=\"%1\"").arg(e.captured(3))), 1);
        EXPECT_EQ(content.count(QStringLiteral("text:bookmark-end text:name=\"%1\"").arg(e.captured(3))), 1);
    }
    EXPECT_EQ(entries, 3);
}

namespace {

// A heading, a caption that introduces a table with a repeated head, a
// caption that introduces a list, and a paragraph of plain text.
void BuildKeptDocument(RichDocument &doc)
{
    doc.page = ReportPageSetup();
    QTextCursor c(doc.body());
    doc.setParaStyle(c, doc.headingParaStyle(2));
    doc.insertText(c, QStringLiteral("Požární úsek N01.01 Kanceláře"), 0);
    c.insertBlock();
    doc.setParaStyle(c, 0);
    doc.insertText(c, QStringLiteral("Místnosti požárního úseku:"), 0);
    c.insertBlock();
    TableLook look;
    look.headerRows = 1;
    QTextTable *t = doc.insertTable(c, 3, 2, look);
    t->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("Místnost"));
    t->cellAt(1, 0).firstCursorPosition().insertText(QStringLiteral("Sklad materiálu"));
    t->cellAt(2, 0).firstCursorPosition().insertText(QStringLiteral("Kancelář:"));
    c.movePosition(QTextCursor::End);
    c.insertBlock();
    doc.insertText(c, QStringLiteral("Výsledky výpočtu:"), 0);
    c.insertBlock();
    doc.insertText(c, QStringLiteral("Požární riziko pv = 40,0 kg/m²"), 0);
}

// The opening of the paragraph element of the document's XML whose text
// begins with Text, up to that text: elements is what opens a paragraph.
QString ParagraphHolding(const QString &xml, const QString &text, const QStringList &elements)
{
    const qsizetype at = xml.indexOf(u'>' + text);
    if (at < 0)
        return {};
    qsizetype start = -1;
    for (const QString &e : elements)
        start = qMax(start, xml.lastIndexOf(e, at));
    return start < 0 ? QString() : xml.mid(start, at - start);
}

} // namespace

// An office suite pages our files anew: what keeps a report's pages sound in
// the program goes into the file as the format's own rules. Headings and
// captions stay with what follows them, a row never breaks across pages, a
// table's head repeats and stays with its first row; plain text and a cell's
// text ending in a colon are left to the page.
TEST(OfficeFormats, PagingRulesGoIntoOdtAndDocx)
{
    RichDocument doc;
    BuildKeptDocument(doc);
    QString error;
    const QByteArray odt = OfficeFormats::WriteOdt(doc, &error);
    ASSERT_FALSE(odt.isEmpty()) << error.toStdString();
    expectWellFormedParts(odt);
    const QString content = QString::fromUtf8(ZipEntry(odt, QStringLiteral("content.xml")));
    // The style each paragraph names, and what that style says.
    auto odtStyle = [&](const QString &text) {
        static const QRegularExpression name(QStringLiteral("text:style-name=\"([^\"]+)\""));
        const QRegularExpressionMatch m = name.match(
            ParagraphHolding(content, text, {QStringLiteral("<text:p "), QStringLiteral("<text:h ")}));
        if (!m.hasMatch())
            return QString();
        const qsizetype at = content.indexOf(QStringLiteral("<style:style style:name=\"%1\"").arg(m.captured(1)));
        return at < 0 ? QString() : content.mid(at, content.indexOf(QStringLiteral("</style:style>"), at) - at);
    };
    for (const char *kept : {"Požární úsek N01.01 Kanceláře", "Místnosti požárního úseku:", "Výsledky výpočtu:"})
        EXPECT_TRUE(odtStyle(QString::fromUtf8(kept)).contains(QStringLiteral("fo:keep-with-next=\"always\"")))
            << kept;
    for (const char *left : {"Požární riziko pv", "Kancelář:", "Sklad materiálu"})
        EXPECT_FALSE(odtStyle(QString::fromUtf8(left)).contains(QStringLiteral("keep-with-next"))) << left;
    EXPECT_TRUE(content.contains(QStringLiteral("style:may-break-between-rows=\"true\"")));
    EXPECT_TRUE(content.contains(QStringLiteral("<style:table-row-properties fo:keep-together=\"always\"/>")));
    EXPECT_EQ(content.count(QStringLiteral("<table:table-row table:style-name=")), 3);
    EXPECT_TRUE(content.contains(QStringLiteral("<table:table-header-rows>")));

    const QByteArray docx = OfficeFormats::WriteDocx(doc, &error);
    ASSERT_FALSE(docx.isEmpty()) << error.toStdString();
    expectWellFormedParts(docx);
    const QString document = QString::fromUtf8(ZipEntry(docx, QStringLiteral("word/document.xml")));
    auto docxKeeps = [&](const QString &text) {
        return ParagraphHolding(document, text, {QStringLiteral("<w:p>")}).contains(QStringLiteral("<w:keepNext/>"));
    };
    for (const char *kept :
         {"Požární úsek N01.01 Kanceláře", "Místnosti požárního úseku:", "Výsledky výpočtu:", "Místnost"})
        EXPECT_TRUE(docxKeeps(QString::fromUtf8(kept))) << kept;
    for (const char *left : {"Požární riziko pv", "Kancelář:", "Sklad materiálu"})
        EXPECT_FALSE(docxKeeps(QString::fromUtf8(left))) << left;
    EXPECT_EQ(document.count(QStringLiteral("<w:cantSplit/>")), 3);
    EXPECT_EQ(document.count(QStringLiteral("<w:tblHeader/>")), 1);
}

// Chapter 11 ends with a paragraph holding only the closing field, which the
// report leaves without a caption, and the annex follows on a page of its
// own. Where chapter 11 filled its page, an office suite put that paragraph
// on a page of its own before the annex's: it prints nothing, so the files
// leave it out, as they do empty paragraphs before a page break; one before
// text that follows on the same page stays.
TEST(OfficeFormats, ParagraphsThatPrintNothingBeforeAPageBreakAreLeftOut)
{
    RichDocument doc;
    doc.page = ReportPageSetup();
    QTextCursor c(doc.body());
    doc.insertText(c, QStringLiteral("Požárně bezpečnostní řešení stavby bylo zpracováno."), 0);
    c.insertBlock();
    c.insertBlock();
    doc.insertText(c, QStringLiteral("Za požární bezpečnost odpovídá provozovatel."), 0);
    c.insertBlock();
    LabelInfo closing;
    closing.name = QStringLiteral("Zaver");
    doc.insertLabel(c, closing);
    c.insertBlock();
    c.insertBlock();
    RichDocument::setPageBreakBefore(c, true);
    doc.insertText(c, QStringLiteral("Příloha: Protokoly výpočtu požárních úseků"), 0);
    QString error;
    const QByteArray odt = OfficeFormats::WriteOdt(doc, &error);
    ASSERT_FALSE(odt.isEmpty()) << error.toStdString();
    const QString content = QString::fromUtf8(ZipEntry(odt, QStringLiteral("content.xml")));
    const qsizetype body = content.indexOf(QStringLiteral("<office:text"));
    ASSERT_GE(body, 0);
    static const QRegularExpression odtParagraph(QStringLiteral("<text:[ph][ >/]"));
    EXPECT_EQ(content.mid(body).count(odtParagraph), 4) << content.mid(body).toStdString();

    const QByteArray docx = OfficeFormats::WriteDocx(doc, &error);
    ASSERT_FALSE(docx.isEmpty()) << error.toStdString();
    const QString document = QString::fromUtf8(ZipEntry(docx, QStringLiteral("word/document.xml")));
    EXPECT_EQ(document.count(QStringLiteral("<w:p>")), 4) << document.toStdString();
    const qsizetype annex = document.indexOf(QStringLiteral("Příloha: Protokoly"));
    const qsizetype before = document.lastIndexOf(QStringLiteral("<w:p>"), annex);
    EXPECT_TRUE(document.mid(before, annex - before).contains(QStringLiteral("<w:pageBreakBefore/>")));
}
