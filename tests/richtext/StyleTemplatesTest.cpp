/*
 * Checks that named paragraph styles serve as templates: they are listed, found from a heading's
 * words, applied to the paragraphs a selection touches, and taken over from another style sheet.
 * Each test builds its own Sample, a document whose fields hold the style numbers of its
 * templates. A test looks a template up by such a number, hands it to ApplyStyleTemplate with a
 * cursor, and reads the numbers back from the block and character formats through paraOf and
 * textOf. Number 0 is the plain default in both the paragraph and the text styles.
 */
#include "RichDocument.h"
#include "RichLabel.h"
#include "StyleTemplateSample.h"
#include "StyleTemplates.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// Four plain paragraphs over the sample templates.
struct Sample
{
    RichDocument doc;
    // The first three are paragraph style numbers, nadpisText is a text style number. The two
    // lists are numbered separately, so equal values do not mean the same style.
    int nadpis = -1, seznam = -1, derived = -1, nadpisText = -1;

    Sample()
    {
        // As in an editor: the layer's documents keep no undo of their own.
        doc.body()->setUndoRedoEnabled(true);
        const SampleTemplates n = AddSampleTemplates(doc, {"první", "druhý", "třetí", "čtvrtý"});
        nadpis = n.nadpis;
        seznam = n.seznam;
        derived = n.derived;
        nadpisText = n.nadpisText;
    }

    QTextBlock block(int i) const { return doc.body()->findBlockByNumber(i); }
    int paraOf(int i) const { return block(i).blockFormat().intProperty(RichProperty::ParaStyleNo); }
    // The text style of a paragraph's second character.
    int textOf(int i) const
    {
        QTextCursor c(block(i));
        // charFormat() describes the character before the cursor, so two places past the block's
        // start reads the second character. The paragraph must hold at least two.
        c.setPosition(block(i).position() + 2);
        return c.charFormat().intProperty(RichProperty::TextStyleNo);
    }
    // The anchor goes to from and the caret to to: equal values give a bare caret, and from
    // greater than to gives a selection made backwards.
    QTextCursor select(int from, int to) const
    {
        QTextCursor c(doc.body());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        return c;
    }
};

TEST(StyleTemplates, NamedParagraphStylesAreTheTemplates)
{
    Sample s;
    QStringList names;
    for (const StyleTemplate &t : StyleTemplates(s.doc.styles()))
        names << t.name;
    EXPECT_EQ(names, (QStringList{"Left", "Nadpis 1", "Seznam"}));
    const StyleTemplate nadpis = StyleTemplateOfPara(s.doc.styles(), s.nadpis);
    EXPECT_TRUE(nadpis.found);
    EXPECT_EQ(nadpis.text, s.nadpisText) << "the text style of the same name belongs to it";
    EXPECT_EQ(StyleTemplateOfPara(s.doc.styles(), s.seznam).text, 0) << "none of its own: text style 0";
    EXPECT_FALSE(StyleTemplateOfPara(s.doc.styles(), s.derived).found) << "derived styles are no templates";
    // A number beyond the list is answered with found unset, so callers can test any number
    // without checking the range first.
    EXPECT_FALSE(StyleTemplateOfPara(s.doc.styles(), 99).found);
}

TEST(StyleTemplates, AHeadingNamesItsTemplateByTheWordsAfterItsNumber)
{
    Sample s;
    struct Case { const char *style; int para; };
    // The first word is dropped and the rest compared as a whole: "1 Nadpis 1" leaves "Nadpis 1",
    // whose own trailing number stays part of the name. Without a match the result is paragraph
    // style 0.
    const Case cases[] = {
        {"1 Nadpis 1", s.nadpis},
        {"x NADPIS 1", s.nadpis},     // any case
        {"1 Seznam", s.seznam},
        {"2 Neznámý", 0},             // no such template, no "Normal" either
        {"", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FindStyleTemplate(s.doc.styles(), QString::fromUtf8(c.style)).para, c.para) << c.style;
}

TEST(StyleTemplates, ApplyingStylesEveryParagraphTheSelectionTouchesAsOneStep)
{
    struct Case {
        const char *what;
        int from, to;             // positions in "první\ndruhý\ntřetí\nčtvrtý"
        bool heading;             // "Nadpis 1", else "Seznam"
        QList<bool> styled;       // which of the four paragraphs take it
    };
    // Five letters and a separator put the paragraph starts at 0, 6, 12 and 18, with the text
    // ending at 24. So 2 to 14 runs from the first paragraph into the third and leaves the fourth
    // alone, while 8 lies inside the second.
    const Case cases[] = {
        {"caret only", 8, 8, true, {false, true, false, false}},
        {"across three paragraphs", 2, 14, true, {true, true, true, false}},
        {"the whole text", 0, 24, false, {true, true, true, true}},
        {"backwards", 14, 8, false, {false, true, true, false}},
    };
    for (const Case &c : cases) {
        // A fresh document for each case, so that neither styles nor undo steps carry over from
        // the one before.
        Sample s;
        const StyleTemplate t = StyleTemplateOfPara(s.doc.styles(), c.heading ? s.nadpis : s.seznam);
        ApplyStyleTemplate(s.doc, s.select(c.from, c.to), t);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(s.paraOf(i), c.styled[i] ? t.para : 0) << c.what << " paragraph " << i;
            // "Seznam" has text style 0, the same as an untouched paragraph, so in its cases only
            // the paragraph number above tells styled from unstyled.
            EXPECT_EQ(s.textOf(i), c.styled[i] ? t.text : 0) << c.what << " paragraph " << i;
        }
        EXPECT_EQ(s.doc.body()->toPlainText(), QStringLiteral("první\ndruhý\ntřetí\nčtvrtý"))
            << c.what;
        // One undo brings every paragraph back.
        s.doc.body()->undo();
        // Holds only if setting up the sample left no undo step behind and the template went in as
        // a single step, however many paragraphs it covered.
        EXPECT_FALSE(s.doc.body()->isUndoAvailable()) << c.what;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(s.paraOf(i), 0) << c.what << " undone " << i;
            EXPECT_EQ(s.textOf(i), 0) << c.what << " undone " << i;
        }
    }
}

TEST(StyleTemplates, TheHeadingLooksAsItsTextStyleAndThePlainDefaultUndoesIt)
{
    Sample s;
    ApplyStyleTemplate(s.doc, s.select(0, 0), StyleTemplateOfPara(s.doc.styles(), s.nadpis));
    QTextCursor c(s.block(0));
    c.setPosition(2);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(c.charFormat().fontPointSize(), 15);
    // The level is a block property of its own, set along with the style number.
    EXPECT_EQ(s.block(0).blockFormat().headingLevel(), 1);
    // A default-made StyleTemplate carries paragraph and text style 0, so applying it is how a
    // template is taken off again.
    ApplyStyleTemplate(s.doc, s.select(0, 0), StyleTemplate());
    EXPECT_EQ(s.paraOf(0), 0);
    EXPECT_EQ(s.textOf(0), 0);
    c.setPosition(2);
    EXPECT_NE(c.charFormat().fontWeight(), QFont::Bold);
}

TEST(StyleTemplates, LabelsAndLinksKeepWhatTheyCarry)
{
    Sample s;
    QTextCursor c(s.block(1));
    c.movePosition(QTextCursor::EndOfBlock);
    LabelInfo label;
    label.caption = QStringLiteral("‹NAZEV›");
    label.kind = 3;
    s.doc.insertLabel(c, label);
    RunMarks link;
    link.href = QStringLiteral("https://example.org");
    // The link starts with text style 0, so the change to the heading's text style further down
    // can only come from applying the template.
    s.doc.insertText(c, QStringLiteral(" odkaz"), 0, link);
    // Position 7 is a caret inside the second paragraph, which starts at 6. The whole paragraph is
    // restyled, including the label and link at its end.
    ApplyStyleTemplate(s.doc, s.select(7, 7), StyleTemplateOfPara(s.doc.styles(), s.nadpis));
    // The loop's checks run only for fragments it meets; these flags make the test fail if the
    // label or the link was lost altogether.
    bool sawLabel = false, sawLink = false;
    // A fragment is a run of characters with one format, so the label and the link text come up
    // separately from the plain words.
    for (auto it = s.block(1).begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        if (IsLabelFormat(f)) {
            sawLabel = true;
            EXPECT_EQ(LabelOf(f).kind, 3);
            EXPECT_EQ(f.intProperty(RichProperty::TextStyleNo), 0) << "a label keeps its own style";
        } else if (f.isAnchor()) {
            sawLink = true;
            EXPECT_EQ(f.anchorHref(), QStringLiteral("https://example.org"));
            EXPECT_EQ(f.intProperty(RichProperty::TextStyleNo), s.nadpisText);
        }
    }
    EXPECT_TRUE(sawLabel);
    EXPECT_TRUE(sawLink);
}

TEST(StyleTemplates, ADocumentTakesOverTemplatesByNameAndKeepsItsText)
{
    Sample s;
    ApplyStyleTemplate(s.doc, s.select(0, 0), StyleTemplateOfPara(s.doc.styles(), s.nadpis));
    s.doc.body()->clearUndoRedoStacks();
    const QString text = s.doc.body()->toPlainText();
    const int paraCount = s.doc.styles().paraStyleCount();

    RichStyleSheet other;
    RichDocument carrier;
    const int h = carrier.headingParaStyle(1);
    carrier.styles().paraStyles[h].spaceBefore = 30;
    TextStyle red = carrier.styles().textStyle(0);
    red.name = QStringLiteral("nadpis 1");   // names match in any case
    red.size = 20;
    red.color = Qt::red;
    // Appended directly because findOrAddTextStyle ignores names when it looks for an equal style
    // and marks what it adds as not standard.
    carrier.styles().textStyles.append(red);
    ParaStyle citace = carrier.styles().paraStyle(0);
    citace.name = QStringLiteral("Citace");
    citace.leftIndent = 40;
    carrier.styles().paraStyles.append(citace);
    other = carrier.styles();

    ASSERT_TRUE(AdoptStyleTemplates(s.doc, other));
    EXPECT_EQ(s.doc.body()->toPlainText(), text);
    EXPECT_EQ(s.paraOf(0), s.nadpis) << "the numbers stay";
    EXPECT_EQ(s.textOf(0), s.nadpisText);
    // The first paragraph kept its style number, yet its block format must be renewed: the
    // incoming spaceBefore of 30 shows up as the top margin.
    EXPECT_EQ(s.block(0).blockFormat().topMargin(), 30);
    QTextCursor c(s.block(0));
    c.setPosition(2);
    EXPECT_EQ(c.charFormat().fontPointSize(), 20);
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(Qt::red));
    c.setPosition(s.block(1).position() + 2);
    EXPECT_EQ(c.charFormat().fontPointSize(), 10) << "other paragraphs look as before";
    // Only "Citace" is new. The incoming heading matched a name already present and replaced that
    // style in place, so the count grows by one.
    ASSERT_EQ(s.doc.styles().paraStyleCount(), paraCount + 1);
    EXPECT_EQ(s.doc.styles().paraStyles.last().name, QStringLiteral("Citace"));

    // The same templates again change nothing and leave nothing to undo.
    const int steps = s.doc.body()->availableUndoSteps();
    EXPECT_FALSE(AdoptStyleTemplates(s.doc, other));
    EXPECT_EQ(s.doc.body()->availableUndoSteps(), steps);
    EXPECT_EQ(s.doc.styles().paraStyleCount(), paraCount + 1);
}

} // namespace
