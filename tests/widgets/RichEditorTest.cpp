#include "ControlBinding.h"
#include "RichDocument.h"
#include "RichStyles.h"
#include "RichEditor.h"
#include "RichLabel.h"
#include "ParagraphMarks.h"
#include "SpellChecker.h"
#include "WidgetTestUtil.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextList>
#include <QTextFrame>
#include <QTextTable>
#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kSection = QStringLiteral("\\Objekt\\");

// The spans of a block that carry the misspelt underline.
QStringList underlined(const QTextDocument *doc)
{
    QStringList words;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (const QTextLayout::FormatRange &r : b.layout()->formats())
            if (r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                words << b.text().mid(r.start, r.length);
    return words;
}

class RichEditorSpelling : public ::testing::Test
{
protected:
    void SetUp() override
    {
        checker = std::make_unique<tSpellChecker>(QStringLiteral("/nonexistent"),
                                                  dir.filePath(QStringLiteral("UserSpell.dic")));
        ASSERT_TRUE(checker->IsOpen()) << "cs_CZ is installed by scripts/setup";
        TRichEditor::SetSpellChecker(checker.get());
    }
    void TearDown() override { TRichEditor::SetSpellChecker(nullptr); }

    QTemporaryDir dir;
    std::unique_ptr<tSpellChecker> checker;
};

TEST_F(RichEditorSpelling, MisspeltCzechWordIsUnderlinedACorrectOneNot)
{
    TRichEditor e;
    e.setPlainText(QStringLiteral("Požární úsekk má únikovou cestu.\nDruhá řádka bez chib."));
    EXPECT_TRUE(underlined(e.document()).isEmpty()); // not before live spelling starts
    e.StartLiveSpelling();
    EXPECT_EQ(underlined(e.document()), (QStringList{QStringLiteral("úsekk"), QStringLiteral("chib")}));
    // Typing the fix removes the underline.
    QTextCursor c(e.document());
    c.setPosition(12); // the second "k"
    c.deleteChar();
    EXPECT_EQ(underlined(e.document()), QStringList{QStringLiteral("chib")});
}

// Checking a whole report lays it out once afterwards (its time is in
// bench/LiveSpellingBench.cpp), with the layout it had: the device it
// measures with (the editor's zoom) and the labels' own measuring stay, so
// the text keeps its lines and the editor keeps working.
TEST_F(RichEditorSpelling, CheckingTheWholeTextKeepsTheLayoutsMeasuringDevice)
{
    TRichEditor e;
    e.resize(600, 400);
    QString text;
    for (int i = 0; i < 40; ++i)
        text += QStringLiteral("Odstavec %1 s chibou.\n").arg(i);
    e.setPlainText(text);
    // A paragraph of an empty label alone is as high as the label's line.
    QTextCursor end(e.document());
    end.movePosition(QTextCursor::End);
    LabelInfo stavba;
    stavba.name = QStringLiteral("Stavba");
    e.Document().insertLabel(end, stavba);
    const QTextBlock labelOnly = e.document()->lastBlock();
    e.show();
    QImage zoom(10, 10, QImage::Format_RGB32);
    zoom.setDotsPerMeterX(2 * zoom.dotsPerMeterX());
    zoom.setDotsPerMeterY(2 * zoom.dotsPerMeterY());
    e.document()->documentLayout()->setPaintDevice(&zoom);
    e.document()->markContentsDirty(0, e.document()->characterCount());
    const QSizeF before = e.document()->documentLayout()->documentSize();
    ASSERT_GT(before.height(), 0);
    const double labelLine = e.document()->documentLayout()->blockBoundingRect(labelOnly).height();
    ASSERT_GT(labelLine, 0);

    e.StartLiveSpelling();
    EXPECT_EQ(underlined(e.document()).size(), 40);
    EXPECT_EQ(e.document()->documentLayout()->paintDevice(), &zoom);
    EXPECT_EQ(e.document()->documentLayout()->documentSize(), before);
    EXPECT_EQ(e.document()->documentLayout()->blockBoundingRect(labelOnly).height(), labelLine);
    // The editor goes on with the new layout: a click finds the text.
    const QRectF second = e.document()->documentLayout()->blockBoundingRect(e.document()->findBlockByNumber(1));
    EXPECT_EQ(e.document()->documentLayout()->hitTest(second.center(), Qt::FuzzyHit) >= e.document()->findBlockByNumber(1).position(), true);
    e.document()->documentLayout()->setPaintDevice(nullptr);
}

TEST_F(RichEditorSpelling, AnEditorOutlivingTheCheckerStopsAskingItAndTakesTheNextOne)
{
    // The template editor lives as long as the program's process; the
    // program's commands, which own the checker, may go and come again.
    TRichEditor e;
    e.setPlainText(QStringLiteral("Požární úsekk"));
    e.StartLiveSpelling();
    ASSERT_EQ(underlined(e.document()), QStringList{QStringLiteral("úsekk")});
    TRichEditor::SetSpellChecker(nullptr);
    checker.reset();
    QTextCursor c(e.document());
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral(" cestaa"));   // checked by no one, and nothing freed is asked
    auto next = std::make_unique<tSpellChecker>(QStringLiteral("/nonexistent"), dir.filePath(QStringLiteral("UserSpell.dic")));
    TRichEditor::SetSpellChecker(next.get());
    EXPECT_EQ(underlined(e.document()), (QStringList{QStringLiteral("úsekk"), QStringLiteral("cestaa")}));
    TRichEditor::SetSpellChecker(nullptr);
}

TEST_F(RichEditorSpelling, ContextMenuOffersSuggestionsAndAddsWordsForGood)
{
    TRichEditor e;
    e.resize(400, 200);
    e.setPlainText(QStringLiteral("budowa"));
    e.StartLiveSpelling();
    const QPoint at = e.cursorRect(QTextCursor(e.document())).center() + QPoint(8, 0);
    std::unique_ptr<QMenu> menu(e.CreateSpellingMenu(at));
    QStringList captions;
    for (QAction *a : menu->actions())
        captions << a->text();
    EXPECT_TRUE(captions.contains(QStringLiteral("budova")));
    QAction *add = menu->findChild<QAction *>(QStringLiteral("SpellAdd"));
    ASSERT_TRUE(add);
    add->trigger();
    EXPECT_TRUE(underlined(e.document()).isEmpty());
    QFile user(dir.filePath(QStringLiteral("UserSpell.dic")));
    ASSERT_TRUE(user.open(QIODevice::ReadOnly));
    EXPECT_EQ(user.readAll(), QByteArray("budowa\n"));
}

TEST(RichEditor, DescriptionTextIsStoredInTheProject)
{
    QWidget form;
    auto *e = new TRichEditor(&form);
    e->setObjectName(QStringLiteral("rePopis"));
    QTextCursor c(e->document());
    c.insertText(QStringLiteral("Objekt "));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("tučně"), bold);
    tDataFile data;
    WorkControls(data, true, &form, kSection);
    EXPECT_EQ(data.DataType(kSection, QStringLiteral("rePopis")), dtStream);

    QWidget other;
    auto *back = new TRichEditor(&other);
    back->setObjectName(QStringLiteral("rePopis"));
    WorkControls(data, false, &other, kSection);
    EXPECT_EQ(back->toPlainText(), QStringLiteral("Objekt tučně"));
    QTextCursor at(back->document());
    at.setPosition(9);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
    EXPECT_FALSE(back->IsDocumentEmpty());
    EXPECT_FALSE(back->isReadOnly());
}

// What the paragraph tools set (alignment, indent, line spacing, bullets and
// numbering) comes back from the project file as it was.
TEST(RichEditor, ParagraphFormattingSurvivesTheStoredForm)
{
    TRichEditor e;
    QTextCursor c(e.document());
    const QStringList lines{QStringLiteral("Na střed"), QStringLiteral("Odsazený"), QStringLiteral("Řádkování 1,5"),
                            QStringLiteral("Odrážka 1"), QStringLiteral("Odrážka 2"), QStringLiteral("Číslo 1"),
                            QStringLiteral("Obyčejný")};
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            c.insertBlock();
        c.insertText(lines[i]);
    }
    const auto block = [](QTextEdit &ed, int n) { return ed.document()->findBlockByNumber(n); };
    QTextCursor at(block(e, 0));
    e.setTextCursor(at);
    e.setAlignment(Qt::AlignHCenter);
    QTextBlockFormat f = block(e, 1).blockFormat();
    f.setIndent(1);
    QTextCursor(block(e, 1)).setBlockFormat(f);
    f = block(e, 2).blockFormat();
    f.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    QTextCursor(block(e, 2)).setBlockFormat(f);
    QTextCursor bullets(block(e, 3));
    bullets.setPosition(block(e, 4).position(), QTextCursor::KeepAnchor);
    bullets.createList(QTextListFormat::ListDisc);
    QTextCursor(block(e, 5)).createList(QTextListFormat::ListDecimal);

    TRichEditor back;
    back.LoadNative(e.SaveNative());
    ASSERT_EQ(back.document()->blockCount(), 7);
    EXPECT_EQ(back.toPlainText(), lines.join(u'\n'));
    EXPECT_EQ(block(back, 0).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextBlockFormat indented = block(back, 1).blockFormat();
    EXPECT_EQ(indented.leftMargin() + indented.indent() * back.document()->indentWidth(), back.document()->indentWidth());
    EXPECT_EQ(block(back, 2).blockFormat().lineHeight(), 150);
    EXPECT_EQ(block(back, 2).blockFormat().lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    // The two bullets are one list, the number another.
    ASSERT_TRUE(block(back, 3).textList());
    EXPECT_EQ(block(back, 3).textList(), block(back, 4).textList());
    EXPECT_EQ(block(back, 3).textList()->format().style(), QTextListFormat::ListDisc);
    ASSERT_TRUE(block(back, 5).textList());
    EXPECT_NE(block(back, 5).textList(), block(back, 4).textList());
    EXPECT_EQ(block(back, 5).textList()->format().style(), QTextListFormat::ListDecimal);
    EXPECT_FALSE(block(back, 6).textList());
    EXPECT_EQ(block(back, 6).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(block(back, 6).blockFormat().leftMargin(), 0);

    // Stored again unchanged, the form is the same.
    TRichEditor third;
    third.LoadNative(back.SaveNative());
    EXPECT_EQ(third.SaveNative(), back.SaveNative());
}

TEST(RichEditor, EmptyStreamEmptiesAndAForeignOneIsKept)
{
    TRichEditor e;
    EXPECT_TRUE(e.IsDocumentEmpty());
    e.setPlainText(QStringLiteral("text"));
    e.LoadNative({});
    EXPECT_TRUE(e.IsDocumentEmpty());
    const QByteArray foreign("{\\rtf1\\ansi text of the old program}");
    e.LoadNative(foreign);
    EXPECT_FALSE(e.IsDocumentEmpty());
    EXPECT_TRUE(e.isReadOnly());
    EXPECT_EQ(e.SaveNative(), foreign);
}

TEST(RichEditor, ClearFormatKeepsTheTextAndTheClipboard)
{
    QApplication::clipboard()->setText(QStringLiteral("uživatelova schránka"));
    TRichEditor e;
    QTextCursor c(e.document());
    QTextCharFormat f;
    f.setFontItalic(true);
    f.setForeground(Qt::red);
    c.insertText(QStringLiteral("první"), f);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.insertBlock(centred, f);
    c.insertText(QStringLiteral("druhá"), f);

    QTextCursor sel(e.document());
    sel.setPosition(0);
    sel.setPosition(2, QTextCursor::KeepAnchor);
    e.setTextCursor(sel);
    e.ClearFormat(false);
    QTextCursor probe(e.document());
    probe.setPosition(1);
    EXPECT_FALSE(probe.charFormat().fontItalic());
    probe.setPosition(4);
    EXPECT_TRUE(probe.charFormat().fontItalic());

    e.ClearFormat(true);
    EXPECT_EQ(e.toPlainText(), QStringLiteral("první\ndruhá"));
    probe.setPosition(9);
    EXPECT_FALSE(probe.charFormat().fontItalic());
    EXPECT_NE(e.document()->lastBlock().blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("uživatelova schránka"));
}

class T_Vypocet02 : public QWidget
{
    Q_OBJECT
};
class T_Vypocet04 : public QWidget
{
    Q_OBJECT
};

class T_MainVelodan : public QWidget
{
    Q_OBJECT
};
class T_MainVyp : public QWidget
{
    Q_OBJECT
};

TEST(RichEditor, UniqueNameIsTheFormsNotTheWindowsAndSharedByTheTwoCalculationWindows)
{
    // As in the program: the calculation forms sit in a project window,
    // which sits in the main window.
    T_MainVelodan main;
    auto *projekt = new T_MainVyp;
    auto *area = new QWidget(&main);
    projekt->setParent(area);
    auto *w02 = new T_Vypocet02;
    auto *w04 = new T_Vypocet04;
    w02->setParent(new QWidget(projekt));
    w04->setParent(projekt);
    auto *a = new TRichEditor(new QWidget(w02));
    auto *b = new TRichEditor(w04);
    auto *c = new TRichEditor(projekt);
    for (TRichEditor *e : {a, b, c})
        e->setObjectName(QStringLiteral("Memo1"));
    EXPECT_EQ(UniqueEditorName(a), QStringLiteral("T_Vypocet.Memo1"));
    EXPECT_EQ(UniqueEditorName(b), QStringLiteral("T_Vypocet.Memo1"));
    EXPECT_EQ(UniqueEditorName(c), QStringLiteral("T_MainVyp.Memo1"));
    EXPECT_EQ(UniqueEditorName(nullptr), QString());

    // A window of no form of the program names its editors after itself.
    QWidget plain;
    auto *d = new TRichEditor(new QWidget(&plain));
    d->setObjectName(QStringLiteral("Memo2"));
    EXPECT_EQ(UniqueEditorName(d), QStringLiteral("QWidget.Memo2"));

    QWidget report;
    report.setProperty("EditorName", QStringLiteral("Kapitola 3"));
    auto *r = new TRichEditor(&report);
    EXPECT_EQ(UniqueEditorName(r), QStringLiteral("Kapitola 3"));
}

} // namespace

#include "RichEditorTest.moc"

namespace {

// A line "viz " + a link + " a dál", as a generated report holds it; returns
// the link's first position.
int writeLink(TRichEditor &e)
{
    RichDocument &doc = e.Document();
    TextStyle link = doc.styles().textStyle(0);
    link.color = QColor(0, 0, 255);
    link.underline = true;
    const int style = doc.styles().findOrAddTextStyle(link);
    QTextCursor c(doc.body());
    doc.insertText(c, QStringLiteral("viz "), 0);
    const int start = c.position();
    QTextCharFormat f = doc.styles().charFormat(style);
    f.setAnchor(true);
    f.setAnchorHref(QStringLiteral("www.velodan.cz"));
    c.insertText(QStringLiteral("www.velodan.cz"), f);
    doc.insertText(c, QStringLiteral(" a dál"), 0);
    return start;
}

void moveMouseTo(TRichEditor &e, int position)
{
    QTextCursor c(e.document());
    c.setPosition(position);
    const QPoint at = e.cursorRect(c).center() + QPoint(3, 0);
    QMouseEvent move(QEvent::MouseMove, at, e.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(e.viewport(), &move);
}

} // namespace

TEST(RichEditor, ALinkUnderTheMouseIsShownWhiteOnBlue)
{
    TRichEditor e;
    e.resize(400, 200);
    e.show();
    const int start = writeLink(e);

    moveMouseTo(e, start + 4);
    ASSERT_EQ(e.extraSelections().size(), 1);
    const QTextEdit::ExtraSelection hover = e.extraSelections().first();
    EXPECT_EQ(hover.cursor.selectedText(), QStringLiteral("www.velodan.cz"));
    EXPECT_EQ(hover.format.foreground().color(), QColor(Qt::white));
    EXPECT_EQ(hover.format.background().color(), QColor(0, 0, 255));
    EXPECT_EQ(e.Document().body()->toPlainText(), QStringLiteral("viz www.velodan.cz a dál")) << "the text stays as it was";

    // Off the link, and out of the window, the link is painted as before.
    moveMouseTo(e, 1);
    EXPECT_TRUE(e.extraSelections().isEmpty());
    moveMouseTo(e, start + 4);
    ASSERT_EQ(e.extraSelections().size(), 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(e.viewport(), &leave);
    EXPECT_TRUE(e.extraSelections().isEmpty());
}

TEST(RichEditorLeaders, ATabsDottedLeaderIsDrawnInTheParagraphsInSightWhereverTheViewIsScrolled)
{
    TRichEditor editor;
    editor.resize(500, 200);
    RichDocument &doc = editor.Document();
    ParaStyle entry;
    entry.name = QStringLiteral("Obsah 1");
    entry.standard = false;
    entry.tabs << TabStop{400, TabAlign::Right, TabLeader::Dotted};
    doc.styles().paraStyles << entry;
    const int style = doc.styles().paraStyleCount() - 1;
    QTextCursor c(editor.document());
    for (int n = 1; n <= 60; ++n) {
        if (n > 1)
            c.insertBlock();
        c.setBlockFormat(doc.styles().blockFormat(style));
        c.insertText(QStringLiteral("Kapitola %1\t%1").arg(n), doc.styles().charFormat(0));
    }
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    editor.verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    const QTextBlock first = editor.document()->begin();
    EXPECT_GT(DotsInTabGap(editor, first), 20) << "no dots in the first paragraph's gap";

    // Scrolled to the end: the last paragraph is in sight, with its dots in
    // its own place and not where the first one was.
    editor.verticalScrollBar()->setValue(editor.verticalScrollBar()->maximum());
    QApplication::processEvents();
    const QTextBlock last = editor.document()->lastBlock();
    EXPECT_GT(DotsInTabGap(editor, last), 20) << "no dots in the last paragraph's gap";
}

// Part of a report table copied and pasted: the new table is closed at its
// last row and column, which were inner cells where they were copied from.
TEST(RichEditor, APastedPartOfATableIsClosedAllRound)
{
    TRichEditor editor;
    RichDocument &doc = editor.Document();
    QTextCursor c(doc.body());
    TableLook look;
    look.cellBorder = 1;
    QTextTable *table = doc.insertTable(c, 3, 3, look);
    for (int k = 0; k < 9; ++k)
        table->cellAt(k / 3, k % 3).firstCursorPosition().insertText(QString::number(k));
    QTextCursor part = table->cellAt(0, 0).firstCursorPosition();
    part.setPosition(table->cellAt(1, 1).lastCursorPosition().position(), QTextCursor::KeepAnchor);
    editor.setTextCursor(part);
    editor.copy();
    QTextCursor end(doc.body());
    end.movePosition(QTextCursor::End);
    editor.setTextCursor(end);
    editor.paste();

    const QList<QTextFrame *> frames = doc.body()->rootFrame()->childFrames();
    ASSERT_EQ(frames.size(), 2);
    auto *pasted = qobject_cast<QTextTable *>(frames.last());
    ASSERT_TRUE(pasted);
    ASSERT_EQ(pasted->rows(), 2);
    ASSERT_EQ(pasted->columns(), 2);
    for (int k = 0; k < 2; ++k) {
        EXPECT_GT(pasted->cellAt(1, k).format().toTableCellFormat().bottomBorder(), 0) << "bottom of column " << k;
        EXPECT_GT(pasted->cellAt(k, 1).format().toTableCellFormat().rightBorder(), 0) << "right of row " << k;
    }
}

namespace {

// What each mark ends, as "text¶" or "text↵": the text of its line up to it.
QStringList markedEnds(QTextDocument *doc, const QList<ParagraphMark> &marks)
{
    QStringList out;
    for (const ParagraphMark &m : marks) {
        const QTextBlock b = doc->findBlock(m.position);
        out << b.text().left(m.position - b.position()).section(QChar::LineSeparator, -1) + m.glyph;
    }
    return out;
}

struct MarksCase
{
    const char *name;
    std::function<void(QTextCursor &)> write;
    QStringList ends;
};

} // namespace

// With non-printing characters shown, every paragraph the user ended has its
// mark, the cells' last ones too, and a line broken by hand its own; the
// empty place the text engine keeps in front of a table has none (it was
// drawn over the table's first cell).
TEST(RichEditorMarks, EveryParagraphEndIsMarkedAndNothingInFrontOfATable)
{
    const QChar br = QChar::LineSeparator;
    const QList<MarksCase> cases{
        {"text, then a table",
         [](QTextCursor &c) {
             c.insertText(QStringLiteral("Před"));
             QTextTable *t = c.insertTable(2, 2);
             for (int k = 0; k < 3; ++k)
                 t->cellAt(k / 2, k % 2).firstCursorPosition().insertText(QStringLiteral("b%1").arg(k));
         },
         {QStringLiteral("Před¶"), QStringLiteral("b0¶"), QStringLiteral("b1¶"), QStringLiteral("b2¶"), QStringLiteral("¶"), QStringLiteral("¶")}},
        {"an empty paragraph made into a table",
         [](QTextCursor &c) {
             c.insertText(QStringLiteral("Úvod"));
             c.insertBlock();
             c.insertTable(1, 1)->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("z"));
         },
         {QStringLiteral("Úvod¶"), QStringLiteral("z¶"), QStringLiteral("¶")}},
        {"a table first in the document",
         [](QTextCursor &c) {
             QTextTable *t = c.insertTable(1, 2);
             t->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("x"));
             QTextCursor y = t->cellAt(0, 1).firstCursorPosition();
             y.insertText(QStringLiteral("y1"));
             y.insertBlock();
             y.insertText(QStringLiteral("y2"));
         },
         {QStringLiteral("x¶"), QStringLiteral("y1¶"), QStringLiteral("y2¶"), QStringLiteral("¶")}},
        {"a table first in a cell",
         [](QTextCursor &c) {
             QTextCursor cell = c.insertTable(1, 1)->cellAt(0, 0).firstCursorPosition();
             cell.insertTable(1, 1)->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("vnitřní"));
         },
         {QStringLiteral("vnitřní¶"), QStringLiteral("¶"), QStringLiteral("¶")}},
        {"a line broken by hand",
         [br](QTextCursor &c) { c.insertText(QStringLiteral("první") + br + QStringLiteral("druhý")); },
         {QStringLiteral("první↵"), QStringLiteral("druhý¶")}},
    };
    for (const MarksCase &k : cases) {
        SCOPED_TRACE(k.name);
        TRichEditor editor;
        editor.resize(500, 300);
        QTextCursor c(editor.document());
        k.write(c);
        ShowNonPrinting(editor.document(), true);
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        const QList<ParagraphMark> marks = ParagraphMarks(editor.document(), QRectF(0, 0, 500, 300));
        EXPECT_EQ(markedEnds(editor.document(), marks), k.ends);
        // Each mark stands where the caret stands at the end it marks.
        for (const ParagraphMark &m : marks) {
            QTextCursor at(editor.document());
            at.setPosition(m.position);
            const QRect caret = editor.cursorRect(at);
            EXPECT_NEAR(m.baseline.x(), caret.left(), 1.5) << m.position;
            EXPECT_GT(m.baseline.y(), caret.top()) << m.position;
            EXPECT_LE(m.baseline.y(), caret.bottom() + 1) << m.position;
        }
    }
}

// The marks come and go with the switch, and the text engine's own paragraph
// marks (the one in front of a table among them) never show.
TEST(RichEditorMarks, TheSwitchShowsTheMarksOverTheTextAndTakesThemAway)
{
    TRichEditor editor;
    editor.resize(400, 200);
    editor.setCursorWidth(0);
    QTextCursor c(editor.document());
    QTextTable *t = c.insertTable(1, 2);
    t->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("REI"));
    t->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("60"));
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    const QImage plain = editor.viewport()->grab().toImage();
    ShowNonPrinting(editor.document(), true);
    EXPECT_TRUE(ShowsNonPrinting(editor.document()));
    EXPECT_FALSE(editor.document()->defaultTextOption().flags() & QTextOption::ShowLineAndParagraphSeparators);
    QApplication::processEvents();
    const QImage marked = editor.viewport()->grab().toImage();
    // The only pixels that change are those right after each cell's text
    // and where the caret stands in the paragraph after the table.
    QTextCursor after(editor.document());
    after.movePosition(QTextCursor::End);
    QList<QRect> places;
    for (const QTextCursor &end : {t->cellAt(0, 0).lastCursorPosition(), t->cellAt(0, 1).lastCursorPosition(), after}) {
        const QRect caret = editor.cursorRect(end);
        places << QRect(caret.left() - 1, caret.top(), caret.height(), caret.height() + 1);
    }
    QList<int> inPlace(places.size(), 0);
    QStringList astray;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            if (plain.pixel(x, y) == marked.pixel(x, y))
                continue;
            bool found = false;
            for (int k = 0; k < places.size(); ++k)
                if (places[k].contains(x, y)) {
                    ++inPlace[k];
                    found = true;
                }
            if (!found && astray.size() < 5)
                astray << QStringLiteral("%1,%2").arg(x).arg(y);
        }
    EXPECT_EQ(astray, QStringList()) << "a mark away from the cells' ends";
    EXPECT_GT(inPlace[0], 5) << "no mark after the first cell's text";
    EXPECT_GT(inPlace[1], 5) << "no mark after the second cell's text";
    ShowNonPrinting(editor.document(), false);
    QApplication::processEvents();
    EXPECT_EQ(editor.viewport()->grab().toImage(), plain);
}

// Stored, a run keeps the style it is numbered with while it looks as that
// style does: a character format holds no character set and no protection,
// and a Greek run numbered anew without its set went out in whatever font
// the system calls "Symbol" (an office suite's), its letters lost in a PDF.
TEST(RichEditor, StoringKeepsGreekAndProtectedRunsInTheirStyles)
{
    TRichEditor e;
    RichDocument &doc = e.Document();
    TextStyle greek;
    greek.name = QStringLiteral("Řecké písmo");
    greek.fontName = QStringLiteral("Symbol");
    greek.size = 12;
    greek.charset = TextCharset::Symbol;
    TextStyle kept;
    kept.name = QStringLiteral("Chráněný");
    kept.protectStyle = true;
    kept.protectDelete = true;
    doc.styles().textStyles << greek << kept;
    const int greekNo = doc.styles().textStyleCount() - 2, keptNo = greekNo + 1;
    QTextCursor c(doc.body());
    doc.insertText(c, QStringLiteral("Ekvivalentní doba požáru "), 0);
    doc.insertText(c, QStringLiteral("t"), greekNo);
    doc.insertText(c, QStringLiteral("e 30,50 "), 0);
    doc.insertText(c, QStringLiteral("chráněný text"), keptNo);
    const int styles = doc.styles().textStyleCount();

    TRichEditor back;
    back.LoadNative(e.SaveNative());
    EXPECT_EQ(doc.styles().textStyleCount(), styles) << "a style was added for runs that look as theirs";
    ASSERT_EQ(back.toPlainText(), QStringLiteral("Ekvivalentní doba požáru τe 30,50 chráněný text"));
    const auto styleAt = [&back](int position) {
        QTextCursor at(back.document());
        at.setPosition(position + 1);
        return back.Document().styles().textStyle(at.charFormat().intProperty(RichProperty::TextStyleNo));
    };
    const TextStyle tau = styleAt(int(back.toPlainText().indexOf(u'τ')));
    EXPECT_EQ(tau.charset, TextCharset::Symbol);
    EXPECT_EQ(tau.name, greek.name);
    const TextStyle protectedRun = styleAt(int(back.toPlainText().indexOf(QStringLiteral("chráněný"))));
    EXPECT_TRUE(protectedRun.protectStyle);
    EXPECT_TRUE(protectedRun.protectDelete);
    // The letter is laid out in a font that has it, never a symbol font
    // named alone.
    QTextCursor at(back.document());
    at.setPosition(int(back.toPlainText().indexOf(u'τ')) + 1);
    EXPECT_GE(at.charFormat().fontFamilies().toStringList().size(), 2);
}
