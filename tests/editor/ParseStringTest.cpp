/*
 * Checks how tReportGenerator::ParseString turns text with backslash commands and addresses into
 * styled items of a RichDocument. The helper parse runs one text into a fresh document, and
 * describe lists the items with a mark for each difference from text style 0. The style number
 * goes in and out of ParseString by reference, so a text can go on in the style the one before it
 * ended with. The last test runs a whole generation, where the text comes from a data source.
 */
#include "ItemList.h"
#include "QtPrinters.h"
#include "ReportFixture.h"
#include "ReportGenerator.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

namespace {

// Each item with what sets it apart from the document's first text style.
QStringList describe(RichDocument &doc)
{
    // Style 0 is what parse starts from, so plain text gets no marks and only the effect of a
    // command shows.
    const TextStyle base = doc.styles().textStyle(0);
    ItemList list(doc, RichPart::Body);
    QStringList out;
    for (int i = 0; i < list.count(); ++i) {
        const RichItem &it = list.item(i);
        QString s = (it.startsParagraph ? "¶" : "") + QString(it.lineBreak ? "↵" : "") + list.text(i);
        const TextStyle &t = doc.styles().textStyle(list.textStyle(i));
        if (t.bold != base.bold) s += "[B]";
        if (t.italic != base.italic) s += "[I]";
        if (t.underline != base.underline) s += "[U]";
        if (t.size != base.size) s += QString("[%1pt]").arg(t.size);
        if (t.color != base.color) s += "[" + t.color.name() + "]";
        if (t.backColor.isValid()) s += "[bg" + t.backColor.name() + "]";
        if (t.vShift < 0) s += "[sub]";
        if (t.vShift > 0) s += "[sup]";
        if (t.fontName != base.fontName) s += "[" + t.fontName + "]";
        if (it.end > it.start) {
            // A cursor reports the format of the character before it, hence start + 1 for the
            // item's first character. An empty item has none, and the same step would read a
            // neighbour's format.
            QTextCursor c(list.textDocument());
            c.setPosition(it.start + 1);
            if (c.charFormat().isAnchor())
                s += "[link " + c.charFormat().anchorHref() + "]";
        }
        out << s;
    }
    return out;
}

QStringList parse(const QString &text, bool appendLine = false)
{
    RichDocument doc;
    int style = 0;
    tReportGenerator::ParseString(doc, text, style, 0, appendLine);
    return describe(doc);
}

} // namespace

TEST(ParseString, CommandsChangeTheTextStyle)
{
    struct Case { const char *text; QStringList expected; };
    const Case cases[] = {
        {"a\\Bb\\Bc", {"¶a", "b[B]", "c"}},
        {"\\ix\\I\\uy", {"¶x[I]", "y[U]"}},
        {"\\S9 x", {"¶x[9pt]"}},
        {"\\S12 x", {"¶ x[12pt]"}},          // two digits swallow no blank
        {"\\S14x", {"¶x[14pt]"}},
        {"\\Cff0000x", {"¶x[#ff0000]"}},
        {"\\K00ff00x", {"¶x[bg#00ff00]"}},
        {"H\\D2\\DO", {"¶H", "2[sub]", "O"}},
        {"m\\N2", {"¶m", "2[sup]"}},
        {"\\F\"Times New Roman\"x", {"¶x[Times New Roman]"}},
        {"a\\\\b", {"¶a\\b"}},
        // A backslash before anything else, or a command without its argument, stays text.
        {"50\\%", {"¶50\\%"}},
        {"\\Cxyz", {"¶\\Cxyz"}},
        {"\\Sx", {"¶\\Sx"}},
        {"konec\\", {"¶konec\\"}},
        {"", {"¶"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parse(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(ParseString, LinksAndAddressesBecomeHyperlinks)
{
    struct Case { const char *text; QStringList expected; };
    // A full stop at the end stays in the link, while a closing bracket ends it. The prefix counts
    // in capitals too.
    const Case cases[] = {
        {"viz www.velodan.cz.", {"¶viz ", "www.velodan.cz.[U][#0000ff][link www.velodan.cz.]"}},
        {"(https://example.org/a)", {"¶(", "https://example.org/a[U][#0000ff][link https://example.org/a]", ")"}},
        {"piš na info@velodan.cz", {"¶piš na ", "info@velodan.cz[U][#0000ff][link info@velodan.cz]"}},
        {"FTP.server.cz", {"¶FTP.server.cz[U][#0000ff][link FTP.server.cz]"}},
        // Not links: no dot after the at sign, a bare prefix.
        {"a@b www.", {"¶a@b www."}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parse(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(ParseString, ParagraphsLinesAndTheSharedStyle)
{
    RichDocument doc;
    ParaStyle indented;
    indented.leftIndent = 30;
    const int para = doc.styles().findOrAddParaStyle(indented);
    // Shared by the four calls below: the first leaves it bold, the second and third start bold,
    // and the \B closing the third brings it back to 0 for the fourth.
    int style = 0;
    tReportGenerator::ParseString(doc, "první \\Bčást", style, para, false);
    EXPECT_NE(style, 0) << "the style the text ended with comes back";
    tReportGenerator::ParseString(doc, "dále", style, para, true);     // a line of the same paragraph
    tReportGenerator::ParseString(doc, "nový\\B", style, para, false); // a paragraph of its own
    tReportGenerator::ParseString(doc, "a dál", style, -1, false);     // continues it
    EXPECT_EQ(style, 0);
    EXPECT_EQ(describe(doc), (QStringList{"¶první ", "část[B]", "↵dále[B]", "¶nový[B]", "a dál"}));
    ItemList list(doc, RichPart::Body);
    EXPECT_EQ(list.paraStyle(0), para);
    EXPECT_EQ(list.paraStyle(3), para);

    // Styles made by commands are found again, not added twice, and are not standard.
    const int count = doc.styles().textStyleCount();
    // Starting from 0 again, \B asks for the bold form of style 0, which the first call above has
    // already added.
    int again = 0;
    tReportGenerator::ParseString(doc, "\\Bx", again, -1, false);
    EXPECT_EQ(doc.styles().textStyleCount(), count);
    EXPECT_FALSE(doc.styles().textStyle(again).standard);
}

TEST(ParseString, LinksOfAFormattedValueSurviveGeneration)
{
    // The pieces of a report travel through work documents; a link must arrive as a link.
    TemplateDefs defs;
    // Without keys this would be a file section, whose labels stay in the report and would show up
    // in the expected list.
    defs.sections["Hodnoty"] = "TypeS=1";
    FakeDataSource source(FakeDataSource::LoadFixture(), defs);
    tReportGenerator generator(&source);
    RichDocument templ, out;
    BuildTemplate(templ, "Hodnoty> | $Odkaz | <Hodnoty", defs);
    generator.DoGenerate(templ, out, source.Root(), 0, false);
    EXPECT_EQ(describe(out), (QStringList{"¶viz ", "www.velodan.cz[U][#0000ff][link www.velodan.cz]"}));
}
