/*
 * Tests how a style template box follows the editor it is bound to, and how choosing a template,
 * adopting a style sheet or clearing formats changes the text. Each test builds its own Editors
 * fixture: one window with the tools and a sample text. UpdateEditor binds the editor to the
 * tools; until then the box is disabled. Results are read back from the document as paragraph
 * style numbers, margins and character formats, where style 0 is the plain one. Change signals,
 * the modified flag and undo are checked too, because a user's choice counts as an edit while
 * binding or adopting styles must not.
 */
#include "FormatTools.h"
#include "RichDocument.h"
#include "RichEditor.h"
#include "StyleTemplateCombo.h"
#include "StyleTemplateSample.h"
#include "StyleTemplates.h"
#include "WidgetTestUtil.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace {

// An editor whose paragraphs use the sample templates' plain style.
struct Editors
{
    // Members are built in this order and destroyed in reverse: the window must exist before its
    // address goes to the tools and the editor, and it deletes the editor, its child, only after
    // the tools are gone.
    QWidget window;
    TFormatTools tools{&window};
    TRichEditor *e = new TRichEditor(&window);
    int nadpis = -1, nadpisText = -1, derived = -1;

    explicit Editors(const QStringList &lines = {"první", "druhý", "třetí", "čtvrtý"})
    {
        const SampleTemplates n = AddSampleTemplates(e->Document(), lines);
        nadpis = n.nadpis;
        nadpisText = n.nadpisText;
        derived = n.derived;
    }
    QTextBlock block(int i) const { return e->document()->findBlockByNumber(i); }
    // intProperty returns 0 for a missing property, so a paragraph without a style number reads
    // the same as one with the plain style 0.
    int paraOf(int i) const { return block(i).blockFormat().intProperty(RichProperty::ParaStyleNo); }
    // Positions count characters through the whole text, plus one for each paragraph break: the
    // default lines start at 0, 6, 12 and 18. The anchor goes to from and the caret to to, so a
    // larger from makes an upward selection and equal values a bare caret.
    void select(int from, int to)
    {
        QTextCursor c(e->document());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        e->setTextCursor(c);
    }
    QStringList items() const
    {
        QStringList names;
        for (int i = 0; i < tools.StyleTemplate->count(); ++i)
            names << tools.StyleTemplate->itemText(i);
        return names;
    }
};

TEST(StyleTemplateCombo, ListsTheBoundDocumentsTemplatesAndShowsTheOneAtTheCaret)
{
    Editors t;
    TStyleTemplateCombo *combo = t.tools.StyleTemplate;
    EXPECT_EQ(combo->objectName(), QStringLiteral("cbStyleTemplate"));
    EXPECT_FALSE(combo->isEnabled()) << "no editor bound";
    t.tools.UpdateEditor(t.e);
    EXPECT_TRUE(combo->isEnabled());
    EXPECT_EQ(t.items(), (QStringList{"Normální", "Nadpis 1", "Seznam"}));

    QTextCursor c(t.block(2));
    t.e->Document().setParaStyle(c, t.nadpis);
    QTextCursor d(t.block(3));
    t.e->Document().setParaStyle(d, t.derived);
    // Position 14 lies in the third paragraph, the heading; 1 further down lies in the first and
    // 20 in the fourth, which has the derived style.
    t.select(14, 14);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Nadpis 1"));
    t.select(1, 1);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Normální"));
    t.select(20, 20);
    EXPECT_EQ(combo->currentIndex(), -1) << "a derived style shows no template";

    t.tools.UpdateEditor(nullptr);
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_EQ(combo->count(), 0);
}

TEST(StyleTemplateCombo, ChoosingATemplateStylesTheSelectedParagraphsAsOneUndoStep)
{
    // from is the anchor and to the caret; styled has one flag per paragraph. A paragraph touched
    // only in part is restyled as a whole: 3 to 15 starts inside the first and ends inside the
    // third, so the first three change.
    struct Case {
        const char *what;
        int from, to;          // in "první\ndruhý\ntřetí\nčtvrtý"
        const char *choice;
        QList<bool> styled;
    };
    const Case cases[] = {
        {"caret in the second paragraph", 8, 8, "Nadpis 1", {false, true, false, false}},
        {"selection across three paragraphs", 3, 15, "Nadpis 1", {true, true, true, false}},
        {"selection upwards", 20, 9, "Seznam", {false, true, true, true}},
    };
    for (const Case &c : cases) {
        Editors t;
        t.tools.UpdateEditor(t.e);
        // Attached after the binding, so that only signals from the choice itself are counted.
        QSignalSpy changed(t.e, &QTextEdit::textChanged);
        t.select(c.from, c.to);
        TStyleTemplateCombo *combo = t.tools.StyleTemplate;
        const int row = combo->findText(QString::fromUtf8(c.choice));
        ASSERT_GE(row, 0) << c.what;
        // Qt sends activated for a choice made by the user and not for setCurrentIndex, so the
        // test has to emit it itself.
        emit combo->activated(row);
        // The row's item data is the paragraph style number, the same number that the styled
        // blocks must carry.
        const int para = combo->itemData(row).toInt();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(t.paraOf(i), c.styled[i] ? para : 0) << c.what << " paragraph " << i;
        EXPECT_EQ(combo->currentText(), QString::fromUtf8(c.choice)) << c.what;
        EXPECT_TRUE(t.e->document()->isModified()) << c.what;
        EXPECT_GT(changed.count(), 0) << c.what << ": the owner hears of the change";
        EXPECT_EQ(t.e->toPlainText(), QStringLiteral("první\ndruhý\ntřetí\nčtvrtý")) << c.what;
        // A single undo must take back all the paragraphs; with one step per paragraph the two
        // selection cases would stay partly styled.
        t.e->undo();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(t.paraOf(i), 0) << c.what << " undone, paragraph " << i;
    }
}

TEST(StyleTemplateCombo, AReadOnlyTextIsNotRestyled)
{
    Editors t;
    t.e->setReadOnly(true);
    t.tools.UpdateEditor(t.e);
    t.select(0, 0);
    // ApplyRow is called directly because its false result could not be seen through the signal.
    EXPECT_FALSE(t.tools.StyleTemplate->ApplyRow(1));
    EXPECT_EQ(t.paraOf(0), 0);
}

TEST(StyleTemplateCombo, AnEmptyTextTakesThePlainDefaultWhenBoundATextKeepsItsStyles)
{
    {
        Editors t(QStringList{QString()});
        // The empty paragraph carries a heading from earlier editing.
        QTextCursor c(t.block(0));
        t.e->Document().setParaStyle(c, t.nadpis);
        // A paragraph without characters has its character format only in the block, so the
        // heading's text style is put there and looked up there below.
        c.setBlockCharFormat(t.e->Document().styles().charFormat(t.nadpisText));
        // Live spelling (started by the binding) paints without changing.
        t.e->StartLiveSpelling();
        // Pending events run before the flag is cleared and the spy attached; otherwise late work
        // of the live spelling could be counted against the binding.
        QApplication::processEvents();
        t.e->document()->setModified(false);
        QSignalSpy changed(t.e, &QTextEdit::textChanged);
        t.tools.UpdateEditor(t.e);
        EXPECT_EQ(t.paraOf(0), 0);
        EXPECT_EQ(t.block(0).charFormat().intProperty(RichProperty::TextStyleNo), 0);
        EXPECT_EQ(t.e->currentCharFormat().fontWeight(), QFont::Normal);
        EXPECT_EQ(changed.count(), 0) << "the project is not marked changed";
        EXPECT_FALSE(t.e->document()->isModified());
        // Counted after the first binding, which had formats to reset; the second one finds the
        // paragraph plain already.
        const int steps = t.e->document()->availableUndoSteps();
        t.tools.UpdateEditor(nullptr);
        t.tools.UpdateEditor(t.e);
        EXPECT_EQ(t.e->document()->availableUndoSteps(), steps) << "binding again adds nothing to undo";
    }
    {
        Editors t(QStringList{QStringLiteral("úsek")});
        QTextCursor c(t.block(0));
        t.e->Document().setParaStyle(c, t.nadpis);
        t.tools.UpdateEditor(t.e);
        EXPECT_EQ(t.paraOf(0), t.nadpis) << "a text keeps its styles";
    }
}

TEST(StyleTemplateCombo, TakingOverTemplatesIsNoChangeOfTheText)
{
    Editors t;
    QTextCursor c(t.block(0));
    t.e->Document().setParaStyle(c, t.nadpis);
    t.e->document()->setModified(false);
    RichDocument carrier;
    // Paragraph 0 is a heading, so the new space must turn up as its block's top margin. That
    // shows the styles were applied to the text and not just stored.
    carrier.styles().paraStyles[carrier.headingParaStyle(1)].spaceBefore = 25;
    QSignalSpy changed(t.e, &QTextEdit::textChanged);
    EXPECT_TRUE(AdoptEditorStyles(*t.e, carrier.styles()));
    EXPECT_EQ(t.block(0).blockFormat().topMargin(), 25);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(t.e->document()->isModified());
    // The space changes once more, from 25 to 5, so that there is something to adopt. With the
    // flag set beforehand, this tells keeping the flag from merely clearing it.
    t.e->document()->setModified(true);
    carrier.styles().paraStyles[carrier.headingParaStyle(1)].spaceBefore = 5;
    EXPECT_TRUE(AdoptEditorStyles(*t.e, carrier.styles()));
    EXPECT_TRUE(t.e->document()->isModified()) << "an edited text stays edited";
}

TEST(StyleTemplateCombo, ClearFormatWithCtrlMakesTheTextPlainInTheIntroductionsStylesAndKeepsTheClipboard)
{
    Editors t;
    t.tools.UpdateEditor(t.e);
    QTextCursor c(t.block(1));
    t.e->Document().setParaStyle(c, t.nadpis);
    QApplication::clipboard()->setText(QStringLiteral("uživatelova schránka"));
    // The callback fills the sheet it is given and returns true when it has styles to offer; its
    // size 13 is then looked for in the document's sheet and in each paragraph.
    t.tools.UvodStyles = [](RichStyleSheet &styles) {
        styles.textStyles[0].fontName = QStringLiteral("DejaVu Serif");
        styles.textStyles[0].size = 13;
        return true;
    };
    t.tools.ClearFormat(true);
    EXPECT_EQ(t.e->toPlainText(), QStringLiteral("první\ndruhý\ntřetí\nčtvrtý"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("uživatelova schránka"));
    EXPECT_EQ(t.e->Document().styles().textStyle(0).size, 13);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(t.paraOf(i), 0) << i;
        QTextCursor at(t.block(i));
        // A cursor reports the format of the character before it, so it is moved two characters
        // into the paragraph to read the text's own format.
        at.setPosition(t.block(i).position() + 2);
        EXPECT_EQ(at.charFormat().fontPointSize(), 13) << i;
    }
    EXPECT_EQ(t.items(), (QStringList{"Normální"})) << "the old templates went with the old styles";

    // Without stored styles the text becomes plain in the default ones.
    t.tools.UvodStyles = [](RichStyleSheet &) { return false; };
    t.tools.ClearFormat(true);
    QTextCursor at(t.block(0));
    at.setPosition(2);
    EXPECT_EQ(at.charFormat().fontPointSize(), RichStyleSheet().textStyle(0).size);
}

} // namespace
