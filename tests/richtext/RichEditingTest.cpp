/*
 * Checks the RichEditing commands on small documents built in memory: font steps, search and
 * replace, links, rulers, inserted files and pictures, format descriptions and tables. Many tests
 * run a list of cases through one loop and name the case in the failure message. The commands take
 * a cursor and may move it, so the checks cover the caret as well as the text. Several results are
 * also saved through NativeFormat and loaded into a fresh document. Table tests that need filled
 * cells start from TableDoc, and tableCells turns a table into a list that can be compared.
 */
#include "Cp1250.h"
#include "NativeFormat.h"
#include "RichEditing.h"
#include "RtfFormat.h"
#include "TableBorders.h"

#include <QBuffer>
#include <algorithm>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QPoint>
#include <QTextTable>

#include <gtest/gtest.h>

using namespace RichEditing;

// Readable failures for texts.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Encodes in memory. The result is empty when Qt cannot write the format, and the picture test
// relies on that to skip such a case.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage sampleImage(int width, int height)
{
    // A new QImage has undefined pixels, so it is filled before use to give the same picture on
    // each run.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return image;
}

// Joins the paragraphs with bars, so an empty paragraph shows as two bars in a row: "abc||def" is
// three blocks with an empty one in the middle.
QString blockTexts(const QTextDocument *d)
{
    QStringList out;
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
        out << b.text();
    return out.join(u'|');
}

} // namespace

// From a size between two usual ones a step goes to the next usual size on that side, so 13 gives
// 14 or 12. Outside the usual range it is a tenth, rounded to one decimal: 79.2 grows to 87.12,
// expected as 87.1. A usual size that lies nearer wins over the tenth, so 7.5 grows to 8 and not
// to 8.25, and 79.2 shrinks to 72. Size 1 does not shrink further.
TEST(RichEditing, FontStepsGoThroughTheUsualSizesThenByATenth)
{
    struct Case {
        double from, grown, shrunk;
    };
    const Case cases[] = {
        {10, 11, 9},    {12, 14, 11},   {13, 14, 12}, {22, 24, 20},  {28, 36, 26},
        {36, 48, 28},   {72, 79.2, 48}, {100, 110, 90}, {79.2, 87.1, 72},
        {8, 9, 7.2},    {7, 7.7, 6.3},  {7.5, 8, 6.8}, {1, 1.1, 1},
    };
    for (const Case &c : cases) {
        EXPECT_DOUBLE_EQ(GrowFontSize(c.from), c.grown) << c.from;
        EXPECT_DOUBLE_EQ(ShrinkFontSize(c.from), c.shrunk) << c.from;
    }
}

TEST(RichEditing, FindNextHonoursCaseWholeWordsDirectionAndWrapsOnce)
{
    // Positions: "Požár" 0, "požárně" 12, "požár" 27.
    const QString text = QStringLiteral("Požár úseku požárně dělené požár");
    struct Case {
        const char *what;
        // The three flags stand for matching case, whole words and searching backwards, in that
        // order, as the cases below show.
        FindOptions options;
        int from;
        FindResult result;
        int at; // selection start of the match, -1 when none
    };
    // From 1, the plain search finds the start of "požárně" at 12, while whole words skip it and
    // reach 27. Backwards from 3 with case there is nothing before the caret, so the search goes
    // on from the end and finds 27 after wrapping. An empty search text counts as not found.
    const Case cases[] = {
        {"požár", {}, 0, FindResult::Found, 0},
        {"požár", {}, 1, FindResult::Found, 12},
        {"požár", {true, false, false}, 0, FindResult::Found, 12},
        {"Požár", {true, false, false}, 1, FindResult::FoundAfterWrap, 0},
        {"požár", {false, true, false}, 1, FindResult::Found, 27},
        {"požár", {false, true, false}, 28, FindResult::FoundAfterWrap, 0},
        {"požár", {false, false, true}, 26, FindResult::Found, 12},
        {"požár", {true, false, true}, 3, FindResult::FoundAfterWrap, 27},
        {"kouř", {}, 0, FindResult::NotFound, -1},
        {"", {}, 0, FindResult::NotFound, -1},
    };
    for (const Case &c : cases) {
        QTextDocument d;
        d.setPlainText(text);
        QTextCursor cursor(&d);
        cursor.setPosition(c.from);
        // The cursor serves both ways: its position is where the search starts, and on success it
        // comes back with the match selected.
        const FindResult r = FindNext(&d, cursor, QString::fromUtf8(c.what), c.options);
        EXPECT_EQ(r, c.result) << c.what << " from " << c.from;
        if (c.at >= 0) {
            EXPECT_EQ(cursor.selectionStart(), c.at) << c.what << " from " << c.from;
            EXPECT_EQ(cursor.selectedText().size(), QString::fromUtf8(c.what).size());
        } else {
            EXPECT_FALSE(cursor.hasSelection());
            EXPECT_EQ(cursor.position(), c.from); // nothing found leaves the caret
        }
    }
}

TEST(RichEditing, ReplaceAllCountsKeepsTheLookAndIsOneUndoStep)
{
    struct Case {
        const char *what, *with;
        FindOptions options;
        int count;
        const char *result;
    };
    // The text holds the word three times, once with a capital and once inside "úsekem". Matching
    // case leaves out the second and whole words the third, so each of these gives 2 where the
    // plain search gives 3.
    const Case cases[] = {
        {"úsek", "prostor", {}, 3, "prostor, prostor a prostorem"},
        {"úsek", "prostor", {true, false, false}, 2, "prostor, Úsek a prostorem"},
        {"úsek", "prostor", {false, true, false}, 2, "prostor, prostor a úsekem"},
        // A replacement that holds the searched text is not searched again.
        {"úsek", "úsek úsek", {false, true, false}, 2, "úsek úsek, úsek úsek a úsekem"},
        {"úsek", "", {}, 3, ",  a em"},
        {"kouř", "x", {}, 0, "úsek, Úsek a úsekem"},
    };
    for (const Case &c : cases) {
        QTextDocument d;
        d.setPlainText(QStringLiteral("úsek, Úsek a úsekem"));
        // Only the first word is made bold, so the check below can tell whether a replacement
        // takes over the look of the text it replaces.
        QTextCursor bold(&d);
        bold.setPosition(0);
        bold.setPosition(4, QTextCursor::KeepAnchor);
        QTextCharFormat f;
        f.setFontWeight(QFont::Bold);
        bold.mergeCharFormat(f);
        // The formatting above is itself a step that can be undone. Clearing it leaves the
        // replacement as the only thing that the undo below can take back.
        d.clearUndoRedoStacks();
        EXPECT_EQ(ReplaceAll(&d, QString::fromUtf8(c.what), QString::fromUtf8(c.with), c.options), c.count) << c.what;
        EXPECT_EQ(d.toPlainText(), QString::fromUtf8(c.result)) << c.what;
        // Without a replacement there is no step to undo and no changed text to look at.
        if (c.count == 0)
            continue;
        // An empty replacement leaves no character whose format could be read.
        if (*c.with) {
            QTextCursor first(&d);
            // A cursor reports the format of the character before it, so position 1 reads the
            // first letter.
            first.setPosition(1);
            EXPECT_EQ(first.charFormat().fontWeight(), QFont::Bold) << c.what;
        }
        d.undo();
        EXPECT_EQ(d.toPlainText(), QStringLiteral("úsek, Úsek a úsekem")) << "one undo step: " << c.what;
    }
}

TEST(RichEditing, SelectionMatchesOnlyAWholeMatch)
{
    QTextDocument d;
    d.setPlainText(QStringLiteral("Úsek úseku"));
    QTextCursor c(&d);
    c.setPosition(0);
    c.setPosition(4, QTextCursor::KeepAnchor);
    EXPECT_TRUE(SelectionMatches(c, QStringLiteral("úsek"), {}));
    EXPECT_FALSE(SelectionMatches(c, QStringLiteral("úsek"), {true, false, false}));
    // Positions 5 to 9 cover "úsek" inside "úseku": the letters match, but with whole words asked
    // for the following "u" rules it out.
    c.setPosition(5);
    c.setPosition(9, QTextCursor::KeepAnchor);
    EXPECT_TRUE(SelectionMatches(c, QStringLiteral("úsek"), {}));
    EXPECT_FALSE(SelectionMatches(c, QStringLiteral("úsek"), {false, true, false}));
    // This selection, "sek úsek", contains the searched word but is longer, so it must not count
    // as a match.
    c.setPosition(1);
    c.setPosition(9, QTextCursor::KeepAnchor);
    EXPECT_FALSE(SelectionMatches(c, QStringLiteral("úsek"), {}));
}

TEST(RichEditing, LinkUnderTheCaretIsFoundWholeAndRewritten)
{
    RichDocument doc;
    QTextCursor c(doc.body());
    doc.insertText(c, QStringLiteral("Viz "), 0);
    doc.insertText(c, QStringLiteral("norma ČSN"), 0, RunMarks{{}, QStringLiteral("https://example.cz/csn")});
    doc.insertText(c, QStringLiteral(" dále."), 0);

    // The link covers positions 4 to 13, and both edges count as being in it. At 4 the character
    // before the caret is the plain space, so looking only at the caret's own format would miss
    // the link.
    for (int at : {4, 8, 13}) {
        QTextCursor caret(doc.body());
        caret.setPosition(at);
        const LinkInfo link = LinkAt(caret);
        EXPECT_EQ(link.text, QStringLiteral("norma ČSN")) << at;
        EXPECT_EQ(link.href, QStringLiteral("https://example.cz/csn")) << at;
        EXPECT_EQ(link.start, 4);
        EXPECT_EQ(link.end, 13);
    }
    QTextCursor plain(doc.body());
    plain.setPosition(2);
    EXPECT_TRUE(LinkAt(plain).href.isEmpty());

    QTextCursor caret(doc.body());
    // The caret stands inside the link with nothing selected; SetLink must still replace the whole
    // run from 4 to 13 and not insert at 6.
    caret.setPosition(6);
    LinkInfo link = LinkAt(caret);
    link.text = QStringLiteral("ČSN 73 0802");
    link.href = QStringLiteral("https://example.cz/0802");
    SetLink(caret, link);
    EXPECT_EQ(doc.body()->toPlainText(), QStringLiteral("Viz ČSN 73 0802 dále."));
    // The new text is 11 characters long and covers 4 to 15, so position 10 lies well inside it.
    caret.setPosition(10);
    EXPECT_EQ(LinkAt(caret).href, QStringLiteral("https://example.cz/0802"));
    EXPECT_EQ(LinkAt(caret).text, QStringLiteral("ČSN 73 0802"));

    // An empty target makes the text plain again.
    link = LinkAt(caret);
    // Only the target is cleared; the text stays in the link data, so the document must read the
    // same afterwards.
    link.href.clear();
    SetLink(caret, link);
    caret.setPosition(10);
    EXPECT_TRUE(LinkAt(caret).href.isEmpty());
    EXPECT_EQ(doc.body()->toPlainText(), QStringLiteral("Viz ČSN 73 0802 dále."));

    // A selection becomes a link; the text shown defaults to the target.
    QTextCursor sel(doc.body());
    sel.setPosition(0);
    sel.setPosition(3, QTextCursor::KeepAnchor);
    // For a selection without a link LinkAt returns the selected text, ready to be edited and
    // passed back.
    link = LinkAt(sel);
    EXPECT_EQ(link.text, QStringLiteral("Viz"));
    link.text.clear();
    // The blanks around the target must be trimmed, as the check below expects the text to start
    // with the target itself.
    link.href = QStringLiteral("  mailto:info@example.cz ");
    SetLink(sel, link);
    EXPECT_TRUE(doc.body()->toPlainText().startsWith(QStringLiteral("mailto:info@example.cz ČSN")));
}

TEST(RichEditing, RulerAndPageBreakMakeParagraphsOfTheirOwn)
{
    struct Case {
        int at;
        const char *blocks;
        int ruler; // index of the ruler paragraph
    };
    // In the middle the text is split around the ruler. At the start no empty paragraph is left
    // above it, so the ruler has index 0. At the end an empty paragraph is added below, giving the
    // caret somewhere to go.
    const Case cases[] = {{3, "abc||def", 1}, {0, "|abcdef", 0}, {6, "abcdef||", 1}};
    for (const Case &c : cases) {
        QTextDocument d;
        d.setPlainText(QStringLiteral("abcdef"));
        QTextCursor cursor(&d);
        cursor.setPosition(c.at);
        InsertHorizontalLine(cursor);
        EXPECT_EQ(blockTexts(&d), QString::fromUtf8(c.blocks)) << c.at;
        // Each block is checked, not just the expected one, so a ruler format that leaks into a
        // neighbouring paragraph is caught too.
        int index = 0;
        for (QTextBlock b = d.begin(); b.isValid(); b = b.next(), ++index)
            EXPECT_EQ(IsHorizontalLine(b.blockFormat()), index == c.ruler) << c.at << " block " << index;
        // Typing goes on below the ruler.
        EXPECT_EQ(cursor.block().blockNumber(), c.ruler + 1) << c.at;
        EXPECT_FALSE(IsHorizontalLine(cursor.blockFormat()));
    }

    QTextDocument d;
    d.setPlainText(QStringLiteral("abcdef"));
    QTextCursor cursor(&d);
    cursor.setPosition(3);
    InsertPageBreak(cursor);
    // Unlike the ruler, a page break has no paragraph of its own; it is a flag on the paragraph
    // that starts the new page.
    EXPECT_EQ(blockTexts(&d), QStringLiteral("abc|def"));
    EXPECT_TRUE(d.lastBlock().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_FALSE(d.firstBlock().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    // A ruler after the break does not start another page.
    InsertHorizontalLine(cursor);
    // The caret is now in the paragraph below the ruler. If the break flag were copied there, the
    // ruler and the text after it would land on different pages.
    EXPECT_FALSE(cursor.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
}

TEST(RichEditing, InsertFileReadsNativeRtfAndPlainTextAndRefusesTheRest)
{
    // Two sources are prepared: one with a red text style for the native format, whose look is
    // checked at the end, and one with plain text for RTF.
    RichDocument source;
    QTextCursor sc(source.body());
    TextStyle red;
    red.color = Qt::red;
    source.insertText(sc, QStringLiteral("červený text"), source.styles().findOrAddTextStyle(red));
    RichDocument rtfSource;
    QTextCursor rc(rtfSource.body());
    rtfSource.insertText(rc, QStringLiteral("Žlutý kůň z RTF"), 0);

    struct Case {
        const char *name;
        QByteArray bytes;
        bool ok;
        const char *text; // the document's text afterwards
    };
    // The fragment and the full native document must insert alike, and a CRLF becomes a single
    // paragraph break. In cp1250 the accented letters are not valid UTF-8, which is how such text
    // can be told apart. The binary case gives its length of 11 explicitly, because the array
    // would otherwise end at the first zero byte.
    const Case cases[] = {
        {"native", NativeFormat::SaveFragment(source), true, "A červený textZ"},
        {"native full", NativeFormat::Save(source), true, "A červený textZ"},
        {"rtf", RtfFormat::Write(rtfSource), true, "A Žlutý kůň z RTFZ"},
        {"utf-8", QStringLiteral("první\r\ndruhý").toUtf8(), true, "A první\ndruhýZ"},
        {"utf-8 bom", QByteArray("\xEF\xBB\xBF") + QStringLiteral("řádek").toUtf8(), true, "A řádekZ"},
        {"cp1250", UnicodeToCp1250(QStringLiteral("požární úsek")), true, "A požární úsekZ"},
        {"binary", QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11), false, "A Z"},
        {"newer native", QByteArray("VelodanRichText 99\n{}"), false, "A Z"},
        {"broken native", QByteArray("VelodanRichText 1\n{\"kind\":"), false, "A Z"},
    };
    for (const Case &c : cases) {
        RichDocument doc;
        QTextCursor cursor(doc.body());
        cursor.insertText(QStringLiteral("A Z"));
        // Position 2 is just before the "Z", so text on both sides shows that the content goes in
        // at the caret and that nothing around it is lost.
        cursor.setPosition(2);
        QString error;
        EXPECT_EQ(InsertFile(doc, cursor, c.bytes, &error), c.ok) << c.name;
        // An error text must be present exactly when the file is refused; a refused file also
        // leaves the document as it was.
        EXPECT_EQ(error.isEmpty(), c.ok) << c.name << ": " << error.toStdString();
        EXPECT_EQ(doc.body()->toPlainText(), QString::fromUtf8(c.text)) << c.name;
    }

    // The native fragment keeps its look.
    RichDocument doc;
    QTextCursor cursor(doc.body());
    // The error pointer may be null when the caller does not want the message.
    ASSERT_TRUE(InsertFile(doc, cursor, NativeFormat::SaveFragment(source), nullptr));
    QTextCursor probe(doc.body());
    probe.setPosition(2);
    EXPECT_EQ(probe.charFormat().foreground().color(), QColor(Qt::red));
}

TEST(RichEditing, PicturesAreStoredWithTheDocumentAndFitTheText)
{
    struct Case {
        const char *format;
        bool keptAsIs;
    };
    // PNG and JPEG bytes are stored unchanged, while other formats are converted and stored as
    // PNG.
    const Case cases[] = {{"PNG", true}, {"JPEG", true}, {"BMP", false}, {"GIF", false}};
    for (const Case &c : cases) {
        const QByteArray bytes = encoded(sampleImage(40, 20), c.format);
        if (bytes.isEmpty())
            continue; // this Qt has no writer for the format
        RichDocument doc;
        QTextCursor cursor(doc.body());
        QString error;
        ASSERT_TRUE(InsertPicture(doc, cursor, bytes, 600, &error)) << c.format << error.toStdString();
        ASSERT_EQ(doc.pictureNames().size(), 1) << c.format;
        const QByteArray stored = doc.picture(doc.pictureNames().first());
        // Compares whole byte arrays, so a PNG or JPEG that was decoded and encoded again would
        // fail even if it looked the same.
        EXPECT_EQ(stored == bytes, c.keptAsIs) << c.format;
        if (!c.keptAsIs) {
            EXPECT_TRUE(stored.startsWith("\x89PNG")) << c.format;
        }
    }

    RichDocument doc;
    QTextCursor cursor(doc.body());
    // At 1200 × 300 the picture is twice as wide as the limit of 600, so both sides are halved,
    // giving 600 × 150.
    ASSERT_TRUE(InsertPicture(doc, cursor, encoded(sampleImage(1200, 300), "PNG"), 600, nullptr));
    QTextCursor probe(doc.body());
    // The picture takes one character in the text, at position 0; its format is read from the
    // position after it.
    probe.setPosition(1);
    const QTextImageFormat image = probe.charFormat().toImageFormat();
    EXPECT_EQ(qRound(image.width()), 600);
    EXPECT_EQ(qRound(image.height()), 150);

    QString error;
    // Bytes that are no image are refused with a message, and the document still holds just the
    // earlier picture.
    EXPECT_FALSE(InsertPicture(doc, cursor, QByteArray("není obrázek"), 600, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(doc.pictureNames().size(), 1);

    PageSetup a4;
    EXPECT_EQ(TextWidthPixels(a4), 605); // 160 mm at 96 dpi
    a4.landscape = true;
    // Landscape takes the text width from the long side of the sheet: 297 mm less the same 50 mm
    // of margins is 247 mm, or 933.5 pixels, rounded to 934.
    EXPECT_EQ(TextWidthPixels(a4), 934);
}

TEST(RichEditing, EveryNewElementSurvivesTheNativeFormat)
{
    // The body becomes four paragraphs: the coloured text, the ruler, the link, and a paragraph
    // with the page break that holds the picture. The loop below walks them in this order.
    RichDocument doc;
    QTextCursor c(doc.body());
    TextStyle look;
    look.color = QColor(0x12, 0x34, 0x56);
    look.backColor = Qt::yellow;
    look.overline = true;
    doc.insertText(c, QStringLiteral("barevné nadtržené"), doc.styles().findOrAddTextStyle(look));
    InsertHorizontalLine(c);
    doc.insertText(c, QStringLiteral("odkaz"), 0, RunMarks{{}, QStringLiteral("https://example.cz")});
    InsertPageBreak(c);
    ASSERT_TRUE(InsertPicture(doc, c, encoded(sampleImage(30, 10), "PNG"), 600, nullptr));

    // Both forms of saving go through the same checks, and the flag in the messages tells which
    // one failed.
    for (const bool fragment : {false, true}) {
        const QByteArray bytes = fragment ? NativeFormat::SaveFragment(doc) : NativeFormat::Save(doc);
        RichDocument again;
        ASSERT_EQ(NativeFormat::Load(again, bytes), LoadStatus::Ok);
        QTextBlock b = again.body()->begin();
        QTextCursor probe(again.body());
        probe.setPosition(2);
        const QTextCharFormat f = probe.charFormat();
        EXPECT_EQ(f.foreground().color(), QColor(0x12, 0x34, 0x56)) << fragment;
        EXPECT_EQ(f.background().color(), QColor(Qt::yellow)) << fragment;
        EXPECT_TRUE(f.fontOverline()) << fragment;
        b = b.next();
        EXPECT_TRUE(IsHorizontalLine(b.blockFormat())) << fragment;
        b = b.next();
        EXPECT_FALSE(IsHorizontalLine(b.blockFormat())) << fragment;
        QTextCursor link(again.body());
        // One past the start of the paragraph, so that the caret is inside the link.
        link.setPosition(b.position() + 1);
        EXPECT_EQ(LinkAt(link).href, QStringLiteral("https://example.cz")) << fragment;
        b = b.next();
        EXPECT_TRUE(b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) << fragment;
        QTextCursor picture(again.body());
        picture.setPosition(b.position() + 1);
        ASSERT_TRUE(picture.charFormat().isImageFormat()) << fragment;
        // Each picture is looked up by the name its own document uses, and the bytes are compared,
        // so the names need not be equal.
        EXPECT_EQ(again.picture(picture.charFormat().toImageFormat().name()),
                  doc.picture(doc.pictureNames().first()));
        // Saved again, the same bytes.
        EXPECT_EQ((fragment ? NativeFormat::SaveFragment(again) : NativeFormat::Save(again)).toStdString(),
                  bytes.toStdString());
    }

    // Inserted elsewhere, the ruler and the overline come along.
    RichDocument target;
    QTextCursor tc(target.body());
    ASSERT_TRUE(NativeFormat::InsertFragment(target, tc, NativeFormat::SaveFragment(doc)));
    // The ruler is the second block, which means that the first inserted paragraph went into the
    // empty one of the target and not below it.
    EXPECT_TRUE(IsHorizontalLine(target.body()->begin().next().blockFormat()));
    QTextCursor probe(target.body());
    probe.setPosition(2);
    EXPECT_TRUE(probe.charFormat().fontOverline());
}

TEST(RichEditing, StreamsWithoutTheNewKeysReadAsBefore)
{
    // A text style and a paragraph written before overline and rulers existed.
    const QByteArray old = QByteArrayLiteral(
        "VelodanRichText 1\n{\"kind\":\"fragment\",\"body\":[{\"para\":0,\"runs\":[{\"style\":0,\"text\":\"starý\"}]}],"
        "\"textStyles\":[{\"name\":\"Normal text\",\"font\":\"Arial\",\"size\":10,\"color\":\"#000000\"}],"
        "\"paraStyles\":[],\"pictures\":[]}\n");
    // Loading must accept the stream although its list of paragraph styles is empty and the newer
    // keys are absent; a missing key reads as the attribute being off.
    RichDocument doc;
    ASSERT_EQ(NativeFormat::Load(doc, old), LoadStatus::Ok);
    EXPECT_EQ(doc.body()->toPlainText(), QStringLiteral("starý"));
    EXPECT_FALSE(doc.styles().textStyle(0).overline);
    EXPECT_FALSE(IsHorizontalLine(doc.body()->begin().blockFormat()));
    // Styles that do not use the new attributes are written without their keys.
    const QByteArray saved = NativeFormat::SaveFragment(doc);
    EXPECT_FALSE(saved.contains("overline"));
    // The quotes are part of the search, so only a key of that name is found and not the same two
    // letters inside some other word.
    EXPECT_FALSE(saved.contains("\"hr\""));
}

TEST(RichEditing, DescriptionOfTheFormatAtTheCaret)
{
    RichStyleSheet styles;
    // Starts from the format of style 0 and then departs from it, so the description shows the
    // changed values along with the inherited font name.
    QTextCharFormat f = styles.charFormat(0);
    f.setFontPointSize(12.5);
    f.setFontWeight(QFont::Bold);
    f.setFontOverline(true);
    f.setForeground(QColor(255, 0, 0));
    f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    const QList<StyleLine> text = DescribeText(f, styles);
    // Finds a line by its caption. A missing line gives a text of its own, so the checks can tell
    // an absent line from one with an empty value.
    auto value = [](const QList<StyleLine> &lines, const char *caption) {
        for (const StyleLine &l : lines)
            if (l.caption == QString::fromUtf8(caption))
                return l.value;
        return QStringLiteral("(chybí)");
    };
    EXPECT_EQ(value(text, "Písmo"), QStringLiteral("Arial"));
    // Numbers are written with a decimal comma, so 12.5 reads "12,5".
    EXPECT_EQ(value(text, "Velikost"), QStringLiteral("12,5 b."));
    EXPECT_EQ(value(text, "Tučné"), QStringLiteral("ano"));
    EXPECT_EQ(value(text, "Kurzíva"), QStringLiteral("ne"));
    EXPECT_EQ(value(text, "Nadtržené"), QStringLiteral("ano"));
    EXPECT_EQ(value(text, "Barva textu"), QStringLiteral("#FF0000"));
    EXPECT_EQ(value(text, "Barva pozadí"), QStringLiteral("žádná"));
    EXPECT_EQ(value(text, "Svislý posun"), QStringLiteral("horní index"));
    // The style's name only while the text still looks like the style.
    EXPECT_EQ(value(text, "Styl textu"), QStringLiteral("(chybí)"));
    // The untouched format of style 0 does get the style line, which shows that the missing line
    // above comes from the changes.
    EXPECT_EQ(value(DescribeText(styles.charFormat(0), styles), "Styl textu"), QStringLiteral("Normal text"));

    QTextDocument d;
    QTextCursor c(&d);
    ParaStyle heading;
    heading.name = QStringLiteral("Nadpis 1");
    heading.alignment = Qt::AlignHCenter;
    // Lengths are in pixels at 96 to the inch, so 96 is described as 25.4 mm and 48 as 12.7 mm.
    // Line spacing is in percent, and 150 reads "1,5".
    heading.leftIndent = 96;
    heading.spaceAfter = 48;
    heading.lineSpacing = 150;
    styles.paraStyles.append(heading);
    // The sheet starts with one paragraph style, so the appended one has number 1.
    c.setBlockFormat(styles.blockFormat(1));
    const QList<StyleLine> para = DescribeParagraph(c.block(), styles);
    EXPECT_EQ(value(para, "Styl odstavce"), QStringLiteral("Nadpis 1"));
    EXPECT_EQ(value(para, "Zarovnání"), QStringLiteral("na střed"));
    EXPECT_EQ(value(para, "Odsazení vlevo"), QStringLiteral("25,4 mm"));
    EXPECT_EQ(value(para, "Mezera za"), QStringLiteral("12,7 mm"));
    EXPECT_EQ(value(para, "Řádkování"), QStringLiteral("1,5"));
    QTextBlockFormat plain;
    // One indent level is 40 pixels by default in Qt, or 10.6 mm. This format carries no style
    // number, so no style name may be shown for it.
    plain.setIndent(1);
    c.setBlockFormat(plain);
    EXPECT_EQ(value(DescribeParagraph(c.block(), styles), "Styl odstavce"), QStringLiteral("(chybí)"));
    EXPECT_EQ(value(DescribeParagraph(c.block(), styles), "Odsazení vlevo"), QStringLiteral("10,6 mm"));
}

namespace {

// The cells of a table row by row: "text" per cell, "r×c" after a merged one.
QStringList tableCells(QTextTable *t)
{
    QStringList out;
    for (int r = 0; r < t->rows(); ++r)
        for (int c = 0; c < t->columns(); ++c) {
            // For a position inside a merged cell Qt returns that cell with the row and column of
            // its top left corner. Comparing these with the loop position lists a merged cell
            // once.
            const QTextTableCell cell = t->cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue;   // covered by a merged cell
            QTextCursor s = cell.firstCursorPosition();
            s.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            // Several paragraphs in one cell come back with paragraph separators between them,
            // which a caller has to remove before comparing.
            QString text = s.selectedText();
            if (cell.rowSpan() > 1 || cell.columnSpan() > 1)
                text += QStringLiteral(" %1×%2").arg(cell.rowSpan()).arg(cell.columnSpan());
            out << text;
        }
    return out;
}

// A 3×3 table "a".."i" after a paragraph, the caret in cell (row, column).
struct TableDoc
{
    RichDocument doc;
    // The table belongs to the body document of doc and is not owned here. Once a command removes
    // the whole table, this pointer must not be used.
    QTextTable *table = nullptr;
    TableDoc()
    {
        QTextCursor c(doc.body());
        doc.insertText(c, QStringLiteral("Úvod"), 0);
        c.insertBlock();
        table = RichEditing::InsertTable(doc, c, {3, 3, 1});
        const QString letters = QStringLiteral("abcdefghi");
        // Fills row by row: k = 5 goes to row 1, column 2, and gets "f".
        for (int k = 0; k < 9; ++k)
            table->cellAt(k / 3, k % 3).firstCursorPosition().insertText(letters.mid(k, 1));
    }
    QTextCursor at(int row, int column) const { return table->cellAt(row, column).firstCursorPosition(); }
    // A selection of cells from one to the other, as a drag selects them.
    QTextCursor cells(int r1, int c1, int r2, int c2) const
    {
        // Runs from the start of the first cell to the end of the last. With the same cell given
        // twice it merely selects the text of that cell.
        QTextCursor c = at(r1, c1);
        c.setPosition(table->cellAt(r2, c2).lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return c;
    }
};

} // namespace

TEST(RichEditing, InsertedTablesHaveTheShapeAskedForWithinTheLimits)
{
    struct Case { RichEditing::TableShape shape; int rows, columns, headerRows; };
    // The shape is given as rows, columns and heading rows. Values that are too large are cut to
    // the limits, while zero rows give no table at all.
    const Case cases[] = {
        {{3, 2, 1}, 3, 2, 1},
        {{2, 4, 5}, 2, 4, 2},        // no more heading rows than rows
        {{100000, 1000, 0}, RichEditing::kMaxTableRows, RichEditing::kMaxTableColumns, 0},
        {{0, 3, 0}, 0, 0, 0},        // no table without cells
    };
    for (const Case &k : cases) {
        RichDocument doc;
        QTextCursor c(doc.body());
        QTextTable *t = RichEditing::InsertTable(doc, c, k.shape);
        if (k.rows == 0) {
            EXPECT_EQ(t, nullptr);
            // A table is a child frame of the root frame, so a count of zero shows that nothing
            // was left behind in the document.
            EXPECT_EQ(doc.body()->rootFrame()->childFrames().size(), 0);
            continue;
        }
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(std::tuple(t->rows(), t->columns(), t->format().headerRowCount()),
                  std::tuple(k.rows, k.columns, k.headerRows));
        EXPECT_EQ(c.currentTable(), t) << "typing goes on in the first cell";
        EXPECT_EQ(t->cellAt(c).row(), 0);
    }
}

TEST(RichEditing, TableCommandsChangeRowsColumnsAndCellsOfTheCaretsTable)
{
    using Step = bool (*)(QTextCursor &);
    struct Case
    {
        const char *what;
        int r1, c1, r2, c2;   // the selected cells
        Step step;
        QStringList cells;
        int headerRows;
    };
    // The number of selected rows decides how many are inserted: rows 1 and 2 selected put two
    // empty rows above "d". Removing the heading row lowers the heading count to 0 and does not
    // turn the next row into a heading.
    const Case cases[] = {
        {"row below", 1, 0, 1, 0, [](QTextCursor &c) { return RichEditing::InsertTableRows(c, true); },
         {"a", "b", "c", "d", "e", "f", "", "", "", "g", "h", "i"}, 1},
        {"two rows above", 1, 0, 2, 0, [](QTextCursor &c) { return RichEditing::InsertTableRows(c, false); },
         {"a", "b", "c", "", "", "", "", "", "", "d", "e", "f", "g", "h", "i"}, 1},
        {"column right", 0, 2, 0, 2, [](QTextCursor &c) { return RichEditing::InsertTableColumns(c, true); },
         {"a", "b", "c", "", "d", "e", "f", "", "g", "h", "i", ""}, 1},
        {"heading row removed", 0, 1, 0, 1, RichEditing::RemoveTableRows, {"d", "e", "f", "g", "h", "i"}, 0},
        {"middle column removed", 1, 1, 2, 1, RichEditing::RemoveTableColumns, {"a", "c", "d", "f", "g", "i"}, 1},
        // The merged cell keeps the four texts; which paragraph each takes is Qt's.
        {"merged block", 1, 0, 2, 1, RichEditing::MergeTableCells, {"a", "b", "c", "degh 2×2", "f", "i"}, 1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        TableDoc t;
        QTextCursor c = t.cells(k.r1, k.c1, k.r2, k.c2);
        ASSERT_TRUE(k.step(c));
        // Falls back to the table of the fixture if the step left the caret outside a table.
        QTextTable *table = c.currentTable() ? c.currentTable() : t.table;
        QStringList cells = tableCells(table);
        for (QString &cell : cells) {
            if (!cell.endsWith(QStringLiteral("×2")))
                continue;
            // Splits off the span after the last blank, drops blanks and paragraph separators and
            // sorts the letters, so "d", "e", "g" and "h" in any order become "degh 2×2".
            const qsizetype span = cell.lastIndexOf(u' ');
            QString letters = cell.left(span).remove(u' ').remove(QChar::ParagraphSeparator);
            std::sort(letters.begin(), letters.end());
            cell = letters + cell.mid(span);
        }
        EXPECT_EQ(cells, k.cells);
        EXPECT_EQ(table->format().headerRowCount(), k.headerRows);
    }
}

TEST(RichEditing, MergedCellsSplitAgainAndUndoIsOneStepEach)
{
    TableDoc t;
    t.doc.body()->setUndoRedoEnabled(true);
    // Forgets the steps that built the table, so that undo can reach only what this test does.
    t.doc.body()->clearUndoRedoStacks();
    QTextCursor c = t.cells(0, 0, 0, 1);
    ASSERT_TRUE(RichEditing::MergeTableCells(c));
    EXPECT_EQ(t.table->cellAt(0, 0).columnSpan(), 2);
    QTextCursor single = t.at(2, 2);
    // A refused command returns false.
    EXPECT_FALSE(RichEditing::MergeTableCells(single)) << "one cell merges with nothing";
    EXPECT_FALSE(RichEditing::SplitTableCell(single)) << "a single cell splits into nothing";
    QTextCursor merged = t.at(0, 0);
    ASSERT_TRUE(RichEditing::SplitTableCell(merged));
    EXPECT_EQ(t.table->cellAt(0, 0).columnSpan(), 1);
    // A single undo must bring back the merged cell. If the split were recorded in several steps,
    // or the undo reached the merge too, the span would differ.
    t.doc.body()->undo();
    EXPECT_EQ(t.table->cellAt(0, 0).columnSpan(), 2) << "undo takes the split back";
}

TEST(RichEditing, TabStepsThroughCellsAndGrowsTheTableAtItsLastCell)
{
    TableDoc t;
    t.doc.body()->setUndoRedoEnabled(true);
    t.doc.body()->clearUndoRedoStacks();
    // Merging two cells of row 1 leaves that row with just two: one over columns 0 and 1, and the
    // one in column 2.
    QTextCursor merged = t.cells(1, 0, 1, 1);
    ASSERT_TRUE(RichEditing::MergeTableCells(merged));
    // Gives the caret's cell as (column, row), so x is the column. For a merged cell this is its
    // top left corner.
    const auto cellOf = [&](const QTextCursor &c) {
        const QTextTableCell cell = t.table->cellAt(c.position());
        return QPoint(cell.column(), cell.row());
    };
    QTextCursor c = t.at(0, 2);
    // From the last cell of row 0 the step goes on to the first cell of row 1.
    ASSERT_TRUE(RichEditing::StepToNeighbourCell(c, true));
    EXPECT_EQ(cellOf(c), QPoint(0, 1));
    ASSERT_TRUE(RichEditing::StepToNeighbourCell(c, true));
    EXPECT_EQ(cellOf(c), QPoint(2, 1)) << "a merged cell is stepped over once";
    ASSERT_TRUE(RichEditing::StepToNeighbourCell(c, false));
    EXPECT_EQ(cellOf(c), QPoint(0, 1));
    // The undo below is to measure the new row alone, so earlier steps are dropped here.
    t.doc.body()->clearUndoRedoStacks();
    // Tab in the last cell: one new row below, typed into at its first cell.
    c = t.at(2, 2);
    ASSERT_TRUE(RichEditing::StepToNeighbourCell(c, true));
    EXPECT_EQ(t.table->rows(), 4);
    EXPECT_EQ(cellOf(c), QPoint(0, 3));
    EXPECT_FALSE(c.hasSelection()) << "the new cell is empty";
    // Borders are stored in the format of each cell, so a new row has to take them over from the
    // row above; column 1 is checked as a sample.
    EXPECT_EQ(CellBorderOf(t.table->cellAt(3, 1).format().toTableCellFormat()),
              CellBorderOf(t.table->cellAt(2, 1).format().toTableCellFormat()))
        << "the new row is drawn as the one above it";
    t.doc.body()->undo();
    EXPECT_EQ(t.table->rows(), 3) << "one undo takes the new row away";
    // Shift+Tab in the first cell stays there and changes nothing.
    c = t.at(0, 0);
    // The step returns true here although the caret does not move; false is the answer for a caret
    // outside a table, as checked below.
    ASSERT_TRUE(RichEditing::StepToNeighbourCell(c, false));
    EXPECT_EQ(cellOf(c), QPoint(0, 0));
    EXPECT_EQ(t.table->rows(), 3);
    QTextCursor outside(t.doc.body());
    EXPECT_FALSE(RichEditing::StepToNeighbourCell(outside, true));
}

TEST(RichEditing, TableCommandsOutsideATableChangeNothing)
{
    TableDoc t;
    QTextCursor outside(t.doc.body());
    const QString before = t.doc.body()->toPlainText();
    // The plus sign turns each lambda into a function pointer. Without it every lambda has a type
    // of its own, and the list could not hold them together.
    for (auto step : {+[](QTextCursor &c) { return RichEditing::InsertTableRows(c, true); },
                      +[](QTextCursor &c) { return RichEditing::InsertTableColumns(c, false); },
                      +[](QTextCursor &c) { return RichEditing::RemoveTableRows(c); },
                      +[](QTextCursor &c) { return RichEditing::RemoveTableColumns(c); },
                      +[](QTextCursor &c) { return RichEditing::MergeTableCells(c); },
                      +[](QTextCursor &c) { return RichEditing::SplitTableCell(c); },
                      +[](QTextCursor &c) { return RichEditing::SetTableHeaderRows(c, 2); }}) {
        // Each command gets a fresh copy of the cursor, so one that moves it cannot affect the
        // next.
        QTextCursor c = outside;
        EXPECT_FALSE(step(c));
    }
    EXPECT_EQ(t.doc.body()->toPlainText(), before);
}

TEST(RichEditing, RemovingEveryRowRemovesTheTableAndKeepsTheTextAround)
{
    TableDoc t;
    // With all nine cells selected no row would remain, so the table itself has to go. The pointer
    // in the fixture is not used after this.
    QTextCursor c = t.cells(0, 0, 2, 2);
    ASSERT_TRUE(RichEditing::RemoveTableRows(c));
    EXPECT_EQ(t.doc.body()->rootFrame()->childFrames().size(), 0);
    EXPECT_TRUE(t.doc.body()->toPlainText().startsWith(QStringLiteral("Úvod")));
}

TEST(RichEditing, HeadingRowsOfATableAreSetWithinItsRowsAndSaved)
{
    TableDoc t;
    QTextCursor c = t.at(1, 1);
    // Nine heading rows are cut to the three rows that the table has, and the command still
    // succeeds.
    ASSERT_TRUE(RichEditing::SetTableHeaderRows(c, 9));
    EXPECT_EQ(RichEditing::TableHeaderRows(c), 3);
    ASSERT_TRUE(RichEditing::SetTableHeaderRows(c, 2));
    RichDocument back;
    ASSERT_EQ(NativeFormat::Load(back, NativeFormat::Save(t.doc)), LoadStatus::Ok);
    QTextTable *table = nullptr;
    // The loaded document has its own table object, which is looked for among the frames of the
    // body; the cast gives null for a frame that is not a table.
    for (QTextFrame *f : back.body()->rootFrame()->childFrames())
        table = qobject_cast<QTextTable *>(f) ? qobject_cast<QTextTable *>(f) : table;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->format().headerRowCount(), 2);
    EXPECT_EQ(tableCells(table), (QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i"}));
}
