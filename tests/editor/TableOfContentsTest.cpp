#include "ContentsPages.h"
#include "DocumentExport.h"
#include "EditorObsahu.h"
#include "ItemTags.h"
#include "NativeFormat.h"
#include "OfficeFormats.h"
#include "PagedDocument.h"
#include "PagedLookup.h"
#include "Packing.h"
#include "QtPrinters.h"
#include "ReportFixture.h"
#include "ReportGenerator.h"
#include "ZipArchive.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// A body of paragraphs "text:level" (level 0 for body text); "#Obsah" is the place.
struct Report
{
    RichDocument doc;
    int heading[5] = {};

    explicit Report(const QStringList &paragraphs, const QString &contentsDefine = "Obsah\tTypeV=7\r\n")
    {
        for (int level = 1; level <= 4; ++level) {
            ParaStyle p;
            p.name = QString("Nadpis %1").arg(level);
            p.outlineLevel = level;
            p.spaceBefore = level; // keeps the styles apart
            heading[level] = doc.styles().findOrAddParaStyle(p);
        }
        const LabelStyles styles = SetupLabelStyles(doc.styles());
        QTextCursor c(doc.body());
        bool first = true;
        for (const QString &p : paragraphs) {
            if (!first)
                c.insertBlock();
            first = false;
            if (p == "#Obsah") {
                doc.setParaStyle(c, 0);
                doc.insertLabel(c, ContentsLabel(contentsDefine, styles));
                continue;
            }
            const int colon = p.lastIndexOf(':');
            const int level = p.mid(colon + 1).toInt();
            doc.setParaStyle(c, level > 0 ? heading[level] : 0);
            doc.insertText(c, p.left(colon), 0);
        }
    }
    QStringList dump() { return DumpPart(doc); }
};

QString contentsDefine(int level)
{
    RichStyleSheet sheet;
    tObsah look(sheet);
    look.Level = level;
    return "Obsah\tTypeV=7\r\nObsah=" + look.ToString() + "\r\n";
}

const QStringList kBody{"#Obsah", "Úvod:1", "Text úvodu:0", "Požární úseky:2", "Místnosti:3",
                        "Detail:4", "Závěr:1"};

} // namespace

TEST(TableOfContents, EntriesWithPagesBeforeThePlace)
{
    Report r(kBody);
    FakePages pages;
    pages.pages = {{"Úvod", 2}, {"Požární", 3}, {"Závěr", 5}};
    GenerujObsah(r.doc, 0, &pages, 0);
    EXPECT_EQ(r.dump(), (QStringList{"¶Úvod", "\t", "2", "¶Požární úseky", "\t", "3", "¶Závěr", "\t", "5",
                                     "¶‹Obsah:‹Obsah››", "¶Úvod", "¶Text úvodu", "¶Požární úseky",
                                     "¶Místnosti", "¶Detail", "¶Závěr"}));
    ItemList list(r.doc, RichPart::Body);
    const ParaStyle &level1 = r.doc.styles().paraStyle(list.paraStyle(0));
    const ParaStyle &level2 = r.doc.styles().paraStyle(list.paraStyle(3));
    EXPECT_EQ(level1.name, "Obsah 1");
    EXPECT_EQ(level2.name, "Obsah 2");
    EXPECT_EQ(level2.leftIndent, 20);
    ASSERT_EQ(level1.tabs.size(), 1);
    EXPECT_EQ(level1.tabs[0], (TabStop{520, TabAlign::Right, TabLeader::Dotted}));
    EXPECT_EQ(ItemTag(list, 0), "-/\\/-ObsahText=0");
    EXPECT_EQ(ItemTag(list, 1), "-/\\/-Obsah");
    EXPECT_EQ(ItemTag(list, 5), "-/\\/-ObsahCislo=1");
    EXPECT_EQ(ItemTag(list, 12), "-/\\/-Odkaz z obsahu 1") << "the heading keeps its anchor";
}

// The contents read all their items' tags in one walk: each is the one the
// item gives alone, for runs tagged or not, several in a paragraph, across a
// line break, labels, a table and empty paragraphs.
TEST(TableOfContents, TagsReadInOneWalkAreEachItemsOwn)
{
    Report r(kBody);
    FakePages pages;
    pages.pages = {{"Úvod", 2}, {"Požární", 3}, {"Závěr", 5}};
    GenerujObsah(r.doc, 0, &pages, 0);
    QTextCursor c(r.doc.body());
    c.movePosition(QTextCursor::End);
    c.insertBlock();
    r.doc.insertText(c, "bez", 0);
    QTextCharFormat tagged = r.doc.styles().charFormat(0);
    tagged.setProperty(ItemTagProperty::Tag, QStringLiteral("značka"));
    c.insertText(QStringLiteral("s"), tagged);
    c.insertText(QString(QChar::LineSeparator) + "dál", tagged);
    c.insertBlock();
    r.doc.insertTable(c, 1, 2, TableLook());
    c.movePosition(QTextCursor::End);
    c.insertBlock();
    c.insertText(QStringLiteral("konec"), tagged);

    ItemList list(r.doc, RichPart::Body);
    QStringList one;
    for (int i = 0; i < list.count(); ++i)
        one << ItemTag(list, i);
    EXPECT_EQ(ItemTags(list), one);
    EXPECT_TRUE(one.contains("značka"));
    EXPECT_TRUE(one.contains("-/\\/-ObsahCislo=1"));
}

TEST(TableOfContents, ASecondRunRenumbersThePages)
{
    Report r(kBody);
    FakePages pages;
    pages.pages = {{"Úvod", 2}, {"Požární", 3}, {"Závěr", 5}};
    GenerujObsah(r.doc, 0, &pages, 0);
    const int count = ItemList(r.doc, RichPart::Body).count();

    pages.pages = {{"Úvod", 3}, {"Požární", 4}, {"Závěr", 7}};
    GenerujObsah(r.doc, 9, &pages, 10);
    const QStringList dump = r.dump();
    EXPECT_EQ(dump.size(), count) << "the entries are kept, not made again";
    EXPECT_EQ(dump.mid(0, 9), (QStringList{"¶Úvod", "\t", "13", "¶Požární úseky", "\t", "14",
                                           "¶Závěr", "\t", "17"}));

    // A heading whose anchor went: its entry shows "?".
    ItemList list(r.doc, RichPart::Body);
    QTextCursor c(r.doc.body()->findBlock(list.item(list.count() - 1).start));
    c.select(QTextCursor::BlockUnderCursor);
    c.removeSelectedText();
    GenerujObsah(r.doc, 9, &pages, 0);
    EXPECT_EQ(r.dump().mid(0, 9), (QStringList{"¶Úvod", "\t", "3", "¶Požární úseky", "\t", "4",
                                               "¶Závěr", "\t", "?"}));
}

TEST(TableOfContents, WhichHeadingsMakeEntries)
{
    struct Case { QStringList body; int level; QStringList entries; };
    const Case cases[] = {
        {kBody, 3, {"Úvod", "Požární úseky", "Místnosti", "Závěr"}},
        {kBody, 1, {"Úvod", "Závěr"}},
        // Consecutive paragraphs of one level are one heading.
        {{"#Obsah", "Požární:2", "úseky:2", "Text:0", "Konec:2"}, 2, {"Požární úseky", "Konec"}},
        // Blanks, tabs and line ends of a heading fold into single blanks.
        {{"#Obsah", "  Dvě\tslova  :1"}, 2, {"Dvě slova"}},
        // Empty headings and bodies without headings give nothing.
        {{"#Obsah", ":1", "Text:0"}, 2, {}},
    };
    for (const Case &c : cases) {
        Report r(c.body, contentsDefine(c.level));
        GenerujObsah(r.doc, 0, nullptr, 0);
        ItemList list(r.doc, RichPart::Body);
        QStringList entries;
        for (int i = 0; i < list.count(); ++i)
            if (ItemTag(list, i).startsWith("-/\\/-ObsahText="))
                entries << list.text(i);
        EXPECT_EQ(entries, c.entries) << c.body.join(" | ").toStdString();
    }
}

TEST(TableOfContents, ABlankHeadingLendsNoEntryItsPage)
{
    Report r({"#Obsah", "   :1", "Text:0", "Závěr:1"});
    FakePages pages;
    pages.pages = {{"   ", 2}, {"Závěr", 9}};
    GenerujObsah(r.doc, 0, &pages, 0);
    EXPECT_EQ(r.dump().mid(0, 3), (QStringList{"¶Závěr", "\t", "9"}));
}

TEST(TableOfContents, ADocumentsOwnContentsStyleIsUsedUnchanged)
{
    Report r(kBody);
    ParaStyle own;
    own.name = "Obsah 1";
    own.leftIndent = 77;
    r.doc.styles().paraStyles << own;
    const int ownIndex = r.doc.styles().paraStyleCount() - 1;
    GenerujObsah(r.doc, 0, nullptr, 0);
    ItemList list(r.doc, RichPart::Body);
    EXPECT_EQ(list.paraStyle(0), ownIndex);
    EXPECT_EQ(r.doc.styles().paraStyle(ownIndex).leftIndent, 77);
    EXPECT_EQ(list.text(2), "?") << "without a paged document no page is known";
}

TEST(TableOfContents, StyleObjectTextForm)
{
    RichStyleSheet sheet;
    sheet.textStyles[0].fontName = "Verdana";
    const tObsah defaults(sheet);
    EXPECT_EQ(defaults.Level, 2);
    ASSERT_EQ(defaults.TextStyles.size(), 10);
    ASSERT_EQ(defaults.ParaStyles.size(), 10);
    EXPECT_EQ(defaults.TextStyles[9].name, "Obsah 10");
    EXPECT_EQ(defaults.TextStyles[3].fontName, "Verdana");
    EXPECT_EQ(defaults.ParaStyles[3].leftIndent, 60);

    tObsah look(sheet);
    look.Level = 4;
    look.TextStyles[1].bold = true;
    look.TextStyles[1].size = 13;
    look.TextStyles[1].fontName = "Courier";
    look.ParaStyles[2].leftIndent = 40;
    look.ParaStyles[2].lineSpacing = 150;
    look.ParaStyles[2].tabs = {TabStop{400, TabAlign::Right, TabLeader::Dashed}};
    const QString text = look.ToString();
    EXPECT_EQ(text, text.toUpper()) << "packed as upper-case hexadecimal";
    const QString ini = UnpackHexText(text);
    EXPECT_TRUE(ini.contains("[obsah]\r\nLevel=4\r\nverze=1\r\n")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("LeftIndent=600")) << "lengths travel in twips";

    const tObsah back(sheet, text);
    EXPECT_EQ(back.Level, 4);
    EXPECT_TRUE(back.TextStyles[1].bold);
    EXPECT_EQ(back.TextStyles[1].size, 13);
    EXPECT_EQ(back.TextStyles[1].fontName, "Verdana") << "the document's font family always wins";
    EXPECT_EQ(back.ParaStyles[2].leftIndent, 40);
    EXPECT_EQ(back.ParaStyles[2].lineSpacing, 150);
    EXPECT_EQ(back.ParaStyles[2].tabs, (QList<TabStop>{TabStop{400, TabAlign::Right, TabLeader::Dashed}}));

    // An older definition keeps its level with the default look; a damaged one is the default.
    const tObsah older(sheet, PackTextToHex("[obsah]\r\nLevel=5\r\n[Fonts]\r\nx=1\r\n"));
    EXPECT_EQ(older.Level, 5);
    EXPECT_EQ(older.ParaStyles[1].leftIndent, 20);
    EXPECT_EQ(tObsah(sheet, "NENIHEX").Level, 2);
}

// A damaged definition asks for any number: the look read from it stays
// within a page, so that one line of contents cannot take pages or overflow.
TEST(TableOfContents, ADamagedLooksNumbersAreKeptWithinAPage)
{
    RichStyleSheet sheet;
    const tObsah look(sheet, PackTextToHex("[obsah]\r\nLevel=3\r\nverze=1\r\n[Styles]\r\nTextCount=0\r\nParaCount=2\r\n"
                                           "[StylesPara0]\r\nSpaceBefore=2147483647\r\nSpaceAfter=-40\r\n"
                                           "LeftIndent=99999999\r\nFirstIndent=-2147483648\r\nRightIndent=150\r\n"
                                           "LineSpacing=100000\r\nOutlineLevel=-3\r\nTabs=2147483647,1,0\r\n"
                                           "[StylesPara1]\r\nSpaceBefore=120\r\nSpaceAfter=60\r\nLineSpacing=0\r\n"));
    const ParaStyle &damaged = look.ParaStyles[0];
    const struct
    {
        const char *what;
        int value, lowest, highest;
    } cases[] = {
        {"space before", damaged.spaceBefore, 1, 190},
        {"space after", damaged.spaceAfter, 0, 0},
        {"left indent", damaged.leftIndent, 1, 1134},
        {"first indent", damaged.firstIndent, -1134, -1},
        {"right indent", damaged.rightIndent, 10, 10},
        {"line spacing", damaged.lineSpacing, 100, 300},
        {"outline level", damaged.outlineLevel, 0, 0},
        {"tab", damaged.tabs.value(0).position, 1, 1134},
        // Sound values are read as they are.
        {"sound space before", look.ParaStyles[1].spaceBefore, 8, 8},
        {"sound space after", look.ParaStyles[1].spaceAfter, 4, 4},
        {"line spacing of 0", look.ParaStyles[1].lineSpacing, 50, 50},
    };
    for (const auto &c : cases) {
        EXPECT_GE(c.value, c.lowest) << c.what;
        EXPECT_LE(c.value, c.highest) << c.what;
    }
}

TEST(TableOfContents, GenerationBuildsItAtThePlace)
{
    TemplateDefs defs;
    FakeDataSource source(FakeDataSource::LoadFixture(), defs);
    FakePages pages;
    pages.pages = {{"Kapitola", 4}};
    tReportGenerator generator(&source);
    generator.SetPageLookup(&pages);
    RichDocument templ, out;
    ParaStyle h1;
    h1.outlineLevel = 1;
    const int h = templ.styles().findOrAddParaStyle(h1);
    BuildTemplate(templ, "#Obsah | Kapitola~ $Objekt", defs);
    QTextCursor c(templ.body()->lastBlock());
    templ.setParaStyle(c, h);
    generator.DoGenerate(templ, out, source.Root(), 2, false);
    // The place keeps its label, showing the value the data source gave (none here).
    EXPECT_EQ(DumpPart(out), (QStringList{"¶Kapitola Bytový dům Lipová", "\t", "6", "¶‹Obsah:›",
                                          "¶Kapitola ", "Bytový dům Lipová"}));
}

TEST(TableOfContents, PageVariablesComeFromThePagedDocumentPlusTheOffset)
{
    Report r({"Úvod:1", "Kapitola:1"});
    FakePages pages;
    pages.pages = {{"Kapitola", 4}};
    pages.count = 3;
    tReportGenerator generator;
    generator.SetPageLookup(&pages);
    generator.SetPosun(2);
    const int inKapitola = r.doc.body()->lastBlock().position();
    const tVarRecord count = generator.GetVariable("pagecount", "", r.doc, inKapitola);
    EXPECT_EQ(count.asString, "5");
    EXPECT_FALSE(count.ToText);
    const tVarRecord page = generator.GetVariable("Str", "Str\tFormV=strana %d\r\n", r.doc, inKapitola);
    EXPECT_EQ(page.asString, "strana 6");
    EXPECT_TRUE(page.ToText);
    EXPECT_EQ(generator.GetVariable("Jiná", "", r.doc, 0).TypVal, tvNone);
}

TEST(TableOfContents, PagesComeFromTheLaidOutReport)
{
    // "Závěr" starts a new page, so with the renderer's own layout the entries
    // read 1, 1, 2 — and after a further break before "Požární úseky", 1, 2, 3.
    Report r(kBody);
    // The heading itself, not its entry in the contents: the last match.
    auto breakBefore = [&r](const QString &heading) {
        QTextCursor end(r.doc.body());
        end.movePosition(QTextCursor::End);
        QTextCursor c(r.doc.body()->find(heading, end, QTextDocument::FindBackward));
        RichDocument::setPageBreakBefore(c, true);
    };
    breakBefore("Závěr");
    PagedLookup pages;
    GenerujObsah(r.doc, 0, &pages, 0);
    EXPECT_EQ(r.dump().mid(0, 9), (QStringList{"¶Úvod", "\t", "1", "¶Požární úseky", "\t", "1",
                                               "¶Závěr", "\t", "2"}));
    EXPECT_EQ(pages.PageCount(r.doc), 2);

    breakBefore("Požární úseky");
    GenerujObsah(r.doc, 9, &pages, 0);
    EXPECT_EQ(r.dump().mid(0, 9), (QStringList{"¶Úvod", "\t", "1", "¶Požární úseky", "\t", "2",
                                               "¶Závěr", "\t", "3"}));
}

// A chapter's heading that would end a page is printed on the next one with
// its text, and its entry shows that page. The room the look-up made for the
// move is the page's business: once the numbers are in, the report is as the
// generator made it, while the look-up is still at hand, and is paged anew
// to the same pages. Lines before the heading move it down the page line by
// line, so some of the counts put it at a page's foot.
TEST(TableOfContents, AMovedChapterKeepsItsPageAndLeavesTheReportAsGenerated)
{
    int moved = 0;
    for (int before = 50; before <= 64; ++before) {
        QStringList paragraphs{"#Obsah", "Úvod:1"};
        for (int i = 0; i < before; ++i)
            paragraphs << QString("Řádek %1 úvodu:0").arg(i + 1);
        paragraphs << "Závěr:1" << "Text závěru:0";
        Report r(paragraphs);
        const double margin = r.doc.body()->lastBlock().previous().blockFormat().topMargin();
        PagedLookup pages;
        GenerujObsah(r.doc, 0, &pages, 0);
        const QStringList dump = r.dump();
        ASSERT_EQ(dump.mid(3, 2), (QStringList{"¶Závěr", "\t"})) << before;
        const int listed = dump.at(5).toInt();

        QTextCursor end(r.doc.body());
        end.movePosition(QTextCursor::End);
        const auto flags = QTextDocument::FindBackward | QTextDocument::FindCaseSensitively;
        const QTextBlock heading = r.doc.body()->find("Závěr", end, flags).block();
        EXPECT_EQ(heading.blockFormat().topMargin(), margin) << before;
        EXPECT_FALSE(heading.blockFormat().hasProperty(RichProperty::KeepPushed)) << before;

        PagedDocument paged(r.doc);
        const int page = paged.pageOfPosition(heading.position());
        EXPECT_EQ(listed, page) << before << " lines before the heading";
        EXPECT_EQ(paged.pageOfPosition(heading.next().position()), page) << before;
        if (paged.pageOfPosition(heading.previous().position()) < page)
            ++moved;
    }
    EXPECT_GE(moved, 1);
}

// The numbers of a long report's contents change a few lines at its top.
// Laid out whole for its pages, the report was laid out again from there to
// its end for the numbers, tables and all, and once more by whoever printed
// it. It now waits for the one who pages it, and gets the pages the
// contents list: every line printed, the moved chapter where its entry says.
TEST(TableOfContents, WritingTheNumbersLeavesTheRestOfTheReportToWhoeverPagesIt)
{
    int moved = 0;
    for (int before = 50; before <= 64; before += 2) {
        QStringList paragraphs{"#Obsah", "Úvod:1"};
        for (int i = 0; i < before; ++i)
            paragraphs << QString("Řádek %1 úvodu:0").arg(i + 1);
        paragraphs << "Závěr:1";
        for (int i = 0; i < 400; ++i)
            paragraphs << QString("Řádek %1 závěru:0").arg(i + 1);
        Report r(paragraphs);
        PagedLookup pages;
        GenerujObsah(r.doc, 0, &pages, 0);
        QTextDocument *body = r.doc.body();
        EXPECT_EQ(body->lastBlock().layout()->lineCount(), 0) << before << ": laid out to the end for the numbers";
        const QStringList dump = r.dump();
        ASSERT_EQ(dump.mid(3, 2), (QStringList{"¶Závěr", "\t"})) << before;
        const int listed = dump.at(5).toInt();

        QTextCursor end(body);
        end.movePosition(QTextCursor::End);
        const auto flags = QTextDocument::FindBackward | QTextDocument::FindCaseSensitively;
        const QTextBlock heading = body->find("Závěr", end, flags).block();
        // Printed to PDF, the report still writes the same RTF: the room
        // made for the pages goes with them.
        const QByteArray rtf = ExportBytes(r.doc, ExportFormat::Rtf, ExportOptions());
        EXPECT_FALSE(ExportBytes(r.doc, ExportFormat::Pdf, ExportOptions()).isEmpty()) << before;
        EXPECT_EQ(ExportBytes(r.doc, ExportFormat::Rtf, ExportOptions()), rtf) << before;
        PagedDocument paged(r.doc);
        paged.layout();
        const int page = paged.pageOfPosition(heading.position());
        EXPECT_EQ(page, listed) << before << " lines before the heading";
        EXPECT_EQ(paged.pageOfPosition(heading.next().position()), page) << before;
        if (paged.pageOfPosition(heading.previous().position()) < page)
            ++moved;
        QStringList blank;
        for (QTextBlock b = body->begin(); b.isValid(); b = b.next())
            if (!b.text().isEmpty() && b.layout()->lineCount() == 0)
                blank << b.text();
        EXPECT_EQ(blank, QStringList()) << before;
        EXPECT_EQ(paged.pageOfPosition(body->lastBlock().position()), paged.pageCount()) << before;
    }
    EXPECT_GE(moved, 1);
}

TEST(TableOfContents, AReportSavedAndOpenedAgainRenumbersItsContents)
{
    // The contents and the headings' anchors are found by their tags, so the
    // tags must survive the document's own file format.
    Report r(kBody);
    FakePages pages;
    pages.pages = {{"Úvod", 2}, {"Požární", 3}, {"Závěr", 5}};
    GenerujObsah(r.doc, 0, &pages, 0);
    const QStringList generated = r.dump();

    RichDocument reopened;
    ASSERT_EQ(NativeFormat::Load(reopened, NativeFormat::Save(r.doc)), LoadStatus::Ok);
    pages.pages = {{"Úvod", 4}, {"Požární", 6}, {"Závěr", 8}};
    GenerujObsah(reopened, 9, &pages, 0);
    const QStringList dump = DumpPart(reopened);
    EXPECT_EQ(dump.size(), generated.size()) << "renumbered, not a second contents";
    EXPECT_EQ(dump.mid(0, 9), (QStringList{"¶Úvod", "\t", "4", "¶Požární úseky", "\t", "6",
                                           "¶Závěr", "\t", "8"}));
}

TEST(TableOfContents, PageNumbersOfEveryLevelEndInOneColumn)
{
    Report r({"#Obsah", "Úvod:1", "Požární úseky:2", "Místnosti:3", "Závěr:1"}, contentsDefine(3));
    FakePages pages;
    pages.pages = {{"Úvod", 2}, {"Požární", 3}, {"Místnosti", 4}, {"Závěr", 5}};
    GenerujObsah(r.doc, 0, &pages, 0);
    QTextDocument *d = r.doc.body();
    d->setTextWidth(900);
    QList<qreal> ends;
    for (int n = 0; n < 4; ++n) {
        const QTextBlock b = d->findBlockByNumber(n);
        d->documentLayout()->blockBoundingRect(b);
        ASSERT_EQ(b.layout()->lineCount(), 1) << n;
        ends << b.layout()->position().x() + b.layout()->lineAt(0).cursorToX(b.length() - 1);
    }
    for (int n = 1; n < 4; ++n)
        EXPECT_NEAR(ends[n], ends[0], 1.0) << "entry " << n << " of level " << (n == 1 ? 2 : n == 2 ? 3 : 1);
}

TEST(TableOfContents, ADocxContentsRefersToItsHeadingsPages)
{
    // A word processor paginates the file its own way: each page number of
    // the contents is a reference to a bookmark on its heading, showing the
    // program's number until the word processor updates it.
    Report r(kBody);
    FakePages pages;
    pages.pages = {{"Úvod", 2}, {"Požární", 3}, {"Závěr", 5}};
    GenerujObsah(r.doc, 0, &pages, 0);
    QString error;
    const QByteArray docx = OfficeFormats::WriteDocx(r.doc, &error);
    ASSERT_FALSE(docx.isEmpty()) << error.toStdString();
    QList<QPair<QString, QByteArray>> entries;
    ASSERT_TRUE(ReadZip(docx, entries, &error)) << error.toStdString();
    QString xml;
    for (const auto &[name, bytes] : entries)
        if (name == "word/document.xml")
            xml = QString::fromUtf8(bytes);
    ASSERT_FALSE(xml.isEmpty());

    static const QRegularExpression ref(R"re(<w:fldSimple w:instr=" PAGEREF (\w+) \\h ">.*?<w:t[^>]*>(\d+)</w:t>)re");
    QStringList refs;
    for (auto m = ref.globalMatch(xml); m.hasNext();) {
        const auto match = m.next();
        refs << match.captured(1) + "=" + match.captured(2);
    }
    ASSERT_EQ(refs.size(), 3) << xml.toStdString();
    const QStringList headings{"Úvod", "Požární úseky", "Závěr"};
    const QStringList shown{"2", "3", "5"};
    for (int n = 0; n < 3; ++n) {
        const QString bookmark = refs[n].section('=', 0, 0);
        EXPECT_EQ(refs[n].section('=', 1), shown[n]) << n;
        // The bookmark opens right before the heading's own text, after the contents.
        const QRegularExpression around("<w:bookmarkStart w:id=\"(\\d+)\" w:name=\"" + bookmark
                                        + "\"/><w:r>(?:(?!</w:r>).)*<w:t[^>]*>" + headings[n]
                                        + "</w:t></w:r><w:bookmarkEnd w:id=\"\\1\"/>");
        const auto m = around.match(xml);
        ASSERT_TRUE(m.hasMatch()) << bookmark.toStdString();
        EXPECT_GT(m.capturedStart(), xml.lastIndexOf("PAGEREF")) << bookmark.toStdString();
        EXPECT_EQ(xml.count("w:name=\"" + bookmark + "\""), 1) << bookmark.toStdString();
    }
}

TEST(TableOfContents, RefreshingNumbersFromAnyCaretPlaceTakesTheNewFirstPage)
{
    // "Aktualizovat obsah" and a new "Číslovat od strany" refresh the table
    // wherever the caret stands, also after the last item of the report.
    for (const int caret : {0, 5, 1000}) {
        Report r(kBody);
        PagedLookup pages;
        GenerujObsah(r.doc, 0, &pages, 0);
        ASSERT_EQ(r.dump().mid(0, 9), (QStringList{"¶Úvod", "\t", "1", "¶Požární úseky", "\t", "1",
                                                   "¶Závěr", "\t", "1"}));
        const int count = ItemList(r.doc, RichPart::Body).count();
        GenerujObsah(r.doc, qMin(caret, count), &pages, 2);
        EXPECT_EQ(r.dump().mid(0, 9), (QStringList{"¶Úvod", "\t", "3", "¶Požární úseky", "\t", "3",
                                                   "¶Závěr", "\t", "3"}))
            << "caret at item " << caret;
        EXPECT_EQ(ItemList(r.doc, RichPart::Body).count(), count) << "a second table of contents";
    }
}

TEST(TableOfContents, PageNumbersStayInOneColumnInASavedReport)
{
    // A report saved and opened again (a protocol file, and what the office
    // writers read: the entries' paragraph styles) keeps the page numbers of
    // every level where the page showed them.
    Report r({"#Obsah", "Úvod:1", "Požární úseky:2", "Místnosti:3", "Závěr:1"}, contentsDefine(3));
    FakePages pages;
    pages.pages = {{"Úvod", 2}, {"Požární", 3}, {"Místnosti", 4}, {"Závěr", 5}};
    GenerujObsah(r.doc, 0, &pages, 0);
    RichDocument reopened;
    ASSERT_EQ(NativeFormat::Load(reopened, NativeFormat::Save(r.doc)), LoadStatus::Ok);
    QList<int> fromMargin;
    for (int n = 0; n < 4; ++n) {
        const QTextBlock b = reopened.body()->findBlockByNumber(n);
        const ParaStyle &s = reopened.styles().paraStyle(b.blockFormat().intProperty(RichProperty::ParaStyleNo));
        ASSERT_EQ(s.tabs.size(), 1) << n;
        // As the writers place a stop: after the paragraph's indent.
        fromMargin << s.tabs.first().position + s.leftIndent;
        EXPECT_EQ(qRound(b.blockFormat().tabPositions().value(0).position), s.tabs.first().position) << n;
    }
    for (int n = 1; n < 4; ++n)
        EXPECT_EQ(fromMargin[n], fromMargin[0]) << "entry " << n;
}

// A report printed straight after it is made leaves the numbers of its new
// contents to the paging that prints it, so that it is not paged twice. Its
// pages look as those of the report whose numbers were written first, and
// once printed, or before it is written to any other format, it holds the
// same numbers as text, in the same formats. Lines before the second
// chapter move it about the page and, at some counts, over to the next.
TEST(TableOfContents, NumbersLeftToThePrintingPrintAndStayAsNumbersWrittenFirst)
{
    const auto pagesOf = [](RichDocument &doc) {
        PagedDocument paged(doc);
        QList<QImage> out;
        for (int page = 1; page <= paged.pageCount(); ++page) {
            QImage image(paged.pageSize().toSize(), QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            paged.paintPage(painter, page);
            out << image;
        }
        return out;
    };
    for (int before = 52; before <= 64; before += 4) {
        SCOPED_TRACE(before);
        QStringList paragraphs{"#Obsah", "Úvod:1", "Požární úseky:2"};
        for (int i = 0; i < before; ++i)
            paragraphs << QString("Řádek %1 úvodu:0").arg(i + 1);
        paragraphs << "Závěr:1" << "Text závěru:0";
        const int shift = 2;
        Report written(paragraphs);
        PagedLookup now;
        GenerujObsah(written.doc, 0, &now, shift);
        const QByteArray rtf = ExportBytes(written.doc, ExportFormat::Rtf, ExportOptions());

        Report printed(paragraphs);
        PagedLookup later(true);
        GenerujObsah(printed.doc, 0, &later, shift);
        EXPECT_TRUE(ContentsPages::Waiting(printed.doc.body()));
        EXPECT_EQ(pagesOf(printed.doc), pagesOf(written.doc));
        EXPECT_FALSE(ExportBytes(printed.doc, ExportFormat::Pdf, ExportOptions()).isEmpty());
        EXPECT_FALSE(ContentsPages::Waiting(printed.doc.body()));
        EXPECT_EQ(printed.dump(), written.dump());
        EXPECT_EQ(ExportBytes(printed.doc, ExportFormat::Rtf, ExportOptions()), rtf);

        // Written to another format first, it is paged for the numbers.
        Report saved(paragraphs);
        PagedLookup savedLater(true);
        GenerujObsah(saved.doc, 0, &savedLater, shift);
        EXPECT_EQ(ExportBytes(saved.doc, ExportFormat::Rtf, ExportOptions()), rtf);
        EXPECT_EQ(saved.dump(), written.dump());
    }
}
