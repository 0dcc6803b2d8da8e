#include "ExportHelpers.h"
#include "OfficeFormats.h"
#include "ReportSample.h"
#include "RichSamples.h"

#include <QTextCursor>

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
