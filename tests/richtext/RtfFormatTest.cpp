#include "ExportHelpers.h"
#include "NativeFormat.h"
#include "ReportSample.h"
#include "RichSamples.h"
#include "RtfFormat.h"
#include "TestMain.h"

#include <QBuffer>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <gtest/gtest.h>

namespace {

QByteArray reportRtf()
{
    RichDocument doc;
    BuildReportDocument(doc);
    return RtfFormat::Write(doc);
}

} // namespace

TEST(RtfFormat, PageSetupCodePageFieldsAndTablesAreWritten)
{
    const QByteArray rtf = reportRtf();
    // A4 in twips, margins 15 mm (850) and 25 mm (1417).
    const QList<QByteArray> expected = {
        "{\\rtf1\\ansi\\ansicpg1250",
        "\\paperw11906\\paperh16838\\margl850\\margr850\\margt1417\\margb1417",
        "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}",
        "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}",
        "{\\footer ",
        "{\\header ",
        // Windows-1250 bytes for Czech letters, \uN for ², ³ and τ.
        "Po\\'9e\\'e1rn\\'ec bezpe\\'e8nostn\\'ed \\'f8e\\'9aen\\'ed",
        "m\\u178?, objem 76,2 m\\u179?, doba \\u964? = 12 min",
        // The dot leader of a right tab stop at 640 px.
        "\\tldot\\tqr\\tx9600",
        // Heading row repeated, shaded; merged cells.
        "\\trhdr",
        "\\clcbpat",
        "\\clvmgf",
        "\\clvmrg",
        "\\pngblip",
        "\\pagebb",
        "HYPERLINK \"https://example.invalid/csn-73-0802\"",
        "\\outlinelevel0",
    };
    for (const QByteArray &e : expected)
        EXPECT_TRUE(rtf.contains(e)) << e.toStdString();
    // Only ASCII travels in the file.
    for (const char c : rtf)
        ASSERT_LT(static_cast<unsigned char>(c), 0x80);
}

TEST(RtfFormat, ReadsBackTheSameDocument)
{
    struct Case
    {
        const char *name;
        void (*build)(RichDocument &);
        bool onlyPageLabels;    // other labels come back as plain text
    };
    const Case cases[] = {
        {"report", BuildReportDocument, true},
        {"every item", BuildEveryItemDocument, false},
        {"indented tabs",
         [](RichDocument &doc) {
             ParaStyle p = doc.styles().paraStyle(0);
             p.leftIndent = 40;
             p.firstIndent = -20;
             p.lineSpacing = 150;
             p.tabs = {{200, TabAlign::Decimal, TabLeader::Dashed}, {400, TabAlign::Center, TabLeader::Double}};
             const int no = doc.styles().findOrAddParaStyle(p);
             QTextCursor c(doc.body());
             doc.setParaStyle(c, no);
             doc.insertText(c, QStringLiteral("a\tb\tc"), 0);
         },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RichDocument doc;
        c.build(doc);
        const QByteArray rtf = RtfFormat::Write(doc);
        RichDocument again;
        QString error;
        ASSERT_TRUE(RtfFormat::Read(again, rtf, &error)) << error.toStdString();
        // Labels other than page numbers are written as their captions.
        EXPECT_EQ(DescribeDocument(again).toStdString(), DescribeDocument(doc, true).toStdString());
        // Styles keep their numbers and names through the style sheet.
        if (c.onlyPageLabels) {
            EXPECT_EQ(RtfFormat::Write(again).toStdString(), rtf.toStdString());
        }
    }
}

TEST(RtfFormat, PageLabelsComeBackAsPageLabels)
{
    RichDocument doc;
    QString error;
    ASSERT_TRUE(RtfFormat::Read(doc, reportRtf(), &error));
    const QString footer = DescribeDocument(doc).section(QStringLiteral("FOOTER\n"), 1);
    EXPECT_TRUE(footer.contains(u"PAGE ")) << footer.toStdString();
    EXPECT_TRUE(footer.contains(u"PAGES ")) << footer.toStdString();
}

TEST(RtfFormat, ReadsWhatOtherWritersCommonlyWrite)
{
    // Hand-written RTF in the style of word processors: \u with a two-byte
    // fallback, \par at line ends, an ignorable destination, a table whose
    // row properties come after its cells and a colour table.
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}"
        "{\\colortbl;\\red255\\green0\\blue0;}"
        "{\\*\\generator Some Writer;}\\paperw16838\\paperh11906\\landscape"
        "\\uc2 \\pard\\plain\\f0\\fs24 P\\'f8\\'edli\\'9a {\\b\\cf1 \\u268\\'c8\\'c8erven\\'fd}\\par"
        "\\pard\\intbl A\\cell B\\cell\\trowd\\cellx2000\\cellx4000\\row"
        "\\pard Konec\\par}";
    RichDocument doc;
    QString error;
    ASSERT_TRUE(RtfFormat::Read(doc, rtf, &error)) << error.toStdString();
    const QString d = DescribeDocument(doc);
    EXPECT_TRUE(d.contains(u"T Arial/12/#000000/-/ \"Příliš \"")) << d.toStdString();
    EXPECT_TRUE(d.contains(u"T Arial/12B/#ff0000/-/ \"Červený\"")) << d.toStdString();
    EXPECT_TRUE(d.contains(u"TABLE 1x2 head 0 widths 133,133")) << d.toStdString();
    EXPECT_TRUE(d.contains(u"\"A\"") && d.contains(u"\"B\"") && d.contains(u"\"Konec\""));
    EXPECT_TRUE(doc.page.landscape);
    EXPECT_NEAR(doc.page.widthMm, 297, 0.1);
}

TEST(RtfFormat, NotRtfIsRefused)
{
    RichDocument doc;
    QString error;
    EXPECT_FALSE(RtfFormat::Read(doc, QByteArrayLiteral("VelodanRichText 1\n{}"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(RtfFormat, ResultsPagesGetTheirOwnPageSetupHeaderAndFooter)
{
    RichDocument doc;
    BuildReportDocument(doc);
    const QByteArray rtf = RtfFormat::WriteResults(doc);
    EXPECT_TRUE(rtf.contains("\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1417"
                             "{\\footer \\pard\\plain \\ltrpar\\qr \\fs16 str. \\chpgn \\par} "
                             "{\\header \\pard\\plain \\ltrpar\\qr \\fs16 Vypo\\'e8teno programem Velodan Office "
                             "\\chdate  v \\chtime \\par }"));
    // The report's own header and page setup are not written.
    EXPECT_FALSE(rtf.contains("\\margl850"));
    EXPECT_FALSE(rtf.contains("Velodan Office}"));
    RichDocument again;
    ASSERT_TRUE(RtfFormat::Read(again, rtf));
    EXPECT_NEAR(again.page.leftMm, 20, 0.05);
    EXPECT_NEAR(again.page.bottomMm, 25, 0.05);
    const QString d = DescribeDocument(again);
    EXPECT_TRUE(d.section(QStringLiteral("FOOTER\n"), 1).contains(u"PAGE ")) << d.toStdString();
    EXPECT_TRUE(d.contains(u"\"Vypočteno programem Velodan Office  v \""));
    EXPECT_TRUE(d.contains(u"Požárně bezpečnostní řešení"));
}

TEST(RtfFormat, JpegPicturesStayJpeg)
{
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(QColor(20, 120, 200));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "JPEG"));
    RichDocument doc;
    QTextCursor c(doc.body());
    doc.insertPicture(c, doc.addPicture(jpeg), 60, 40);
    const QByteArray rtf = RtfFormat::Write(doc);
    EXPECT_TRUE(rtf.contains("{\\pict\\jpegblip\\picw30\\pich20\\picwgoal900\\pichgoal600"));
    RichDocument again;
    ASSERT_TRUE(RtfFormat::Read(again, rtf));
    ASSERT_EQ(again.pictureNames().size(), 1);
    EXPECT_EQ(again.picture(again.pictureNames().first()), jpeg);
    EXPECT_EQ(DescribeDocument(again), DescribeDocument(doc));
}

TEST(RtfFormat, HostileNestingAndWidthsStayBounded)
{
    // Nesting far beyond any document, a row as wide as a row may be with
    // thousands of cell borders, and a font of kilometres. (A row of more
    // cells is refused; see the reader's bounds.)
    QByteArray rtf = "{\\rtf1\\ansi ";
    rtf += "\\pard\\intbl\\itap2000000000 x\\nestcell{\\*\\nesttableprops\\trowd\\cellx100\\nestrow}";
    rtf += "\\pard\\intbl ";
    for (int i = 0; i < 63; ++i)
        rtf += "y\\cell ";
    rtf += "\\trowd";
    for (int i = 0; i < 5000; ++i)
        rtf += "\\cellx" + QByteArray::number(100 * (i + 1));
    rtf += "\\row\\pard\\fs99999999 z\\par}";
    RichDocument doc;
    ASSERT_TRUE(RtfFormat::Read(doc, rtf));
    const QString d = DescribeDocument(doc);
    EXPECT_TRUE(d.contains(u"TABLE 1x63 ")) << d.left(300).toStdString();
    EXPECT_TRUE(d.contains(u"/1638/")) << "the font size is capped";
}
