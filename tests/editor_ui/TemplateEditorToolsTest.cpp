// The template editor as a word processor: its format, paragraph, insert and
// table tools on the tab in front, zoom, header and footer, the page shown in
// the status bar, the window kept where the user left it, and its tool bars
// whole at the sizes it is used at.

#include "TemplateEditorFixture.h"

#include "FormatTools.h"
#include "IniFiles.h"
#include "TimerWait.h"
#include "NativeFormat.h"
#include "ParagraphMarks.h"
#include "RichEditor.h"
#include "ShowDialog.h"
#include "SettingsHive.h"
#include "StubDataSource.h"
#include "TableTools.h"
#include "TemplateFormat.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QDebug>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>
#include <QTextTable>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using ToolsFixture = TemplateEditorFixture<>;

// The tool bars' commands that do not fit sit behind the bar's "»" button.
QStringList barsWithHiddenCommands(QMainWindow &w)
{
    // Collects the names of the bars that have something hidden; an empty list means that every
    // visible bar fits.
    QStringList out;
    for (QToolBar *bar : w.findChildren<QToolBar *>()) {
        // A hidden bar has no commands on show in the first place, so it does not count as too
        // narrow.
        if (!bar->isVisible())
            continue;
        // Qt gives the extension button this object name and makes it a direct child of the bar.
        // Looking at direct children leaves out buttons nested in other widgets on the bar.
        for (QToolButton *b : bar->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
            if (b->objectName() == u"qt_toolbar_ext_button" && b->isVisible()) {
                out << bar->objectName();
                // With this variable set, a failure can be measured: the bar's actual and wanted
                // widths, then each button as "text:width".
                if (qEnvironmentVariableIsSet("TOOLBAR_DEBUG")) {
                    QStringList texts;
                    for (QToolButton *t : bar->findChildren<QToolButton *>())
                        texts << QStringLiteral("%1:%2").arg(t->text()).arg(t->sizeHint().width());
                    qWarning() << bar->objectName() << bar->width() << bar->sizeHint().width() << texts;
                }
            }
    }
    return out;
}

} // namespace

TEST_F(ToolsFixture, EveryToolBarCommandShowsAtTheFirstSizeAndAtAWidthOf1024)
{
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    // 1100 pixels: the size the window first opens at on a large screen.
    for (int width : {1100, 1024}) {
        editor->resize(width, 760);
        // Lets the resize and the layout of the bars be processed. The extension buttons change
        // their visibility then, so reading them at once could show the previous size.
        QTest::qWait(20);
        EXPECT_EQ(barsWithHiddenCommands(*editor), QStringList()) << "at " << width << " pixels";
    }
    // The template commands among them.
    for (const char *name : {"acInsertSection", "acInsertVar", "acInsertObsah", "acDefinice", "ac1"}) {
        // Reading through value() gives null for an unknown name, which the next check reports by
        // name before the pointer is used.
        QAction *a = editor->actions.value(QLatin1String(name));
        ASSERT_NE(a, nullptr) << name;
        bool onBar = false;
        // An action can belong to menus and several bars at once. One visible bar among them is
        // enough.
        for (QObject *o : a->associatedObjects())
            if (qobject_cast<QToolBar *>(o) && static_cast<QToolBar *>(o)->isVisible())
                onBar = true;
        EXPECT_TRUE(onBar) << name;
    }
}

TEST_F(ToolsFixture, FormatToolsActOnTheTabInFront)
{
    // Each command on a selected word of a fresh document, and what it leaves.
    struct Case
    {
        // The key of the action in the editor's table, also used as the trace text, so that a
        // failure inside the loop names its case.
        const char *action;
        // Gets a cursor at the end of the formatted selection and tells whether the command's
        // effect can be seen there.
        std::function<bool(const QTextCursor &)> done;
    };
    const Case cases[] = {
        {"acBold", [](const QTextCursor &c) { return c.charFormat().fontWeight() >= QFont::Bold; }},
        {"acStrikeOut", [](const QTextCursor &c) { return c.charFormat().fontStrikeOut(); }},
        {"acAlignCenter", [](const QTextCursor &c) { return bool(c.blockFormat().alignment() & Qt::AlignHCenter); }},
        {"acIndentInc", [](const QTextCursor &c) { return c.blockFormat().indent() == 1; }},
        {"acLineSpacing150", [](const QTextCursor &c) { return qRound(c.blockFormat().lineHeight()) == 150; }},
        {"acBullets", [](const QTextCursor &c) { return c.currentList() != nullptr; }},
        {"acNumbering",
         [](const QTextCursor &c) { return c.currentList() && c.currentList()->format().style() == QTextListFormat::ListDecimal; }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.action);
        // Each case starts from a new document, so a format left by the previous command cannot
        // make this one pass.
        editor->NewDocument();
        // The tools have to follow the new document. Were they still bound to the previous tab,
        // the action would format text that is not in front.
        ASSERT_EQ(editor->Tools().ActiveEditor(), active());
        type(QStringLiteral("Požární úsek"));
        QTextCursor c = active()->textCursor();
        // The caret stands behind the typed text, so moving to the block's start while keeping the
        // anchor selects all of it, backwards.
        c.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        active()->setTextCursor(c);
        QAction *a = editor->actions.value(QLatin1String(k.action));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
        QTextCursor at = active()->textCursor();
        // A cursor reports the format of the character before it, so the end of the selection,
        // position 12 here, gives that of the last selected letter. Moving without keeping the
        // anchor also drops the selection from this copy.
        at.setPosition(at.selectionEnd());
        EXPECT_TRUE(k.done(at));
        // Leaves no unsaved change behind for the next round's new document.
        active()->document()->setModified(false);
    }
}

TEST_F(ToolsFixture, ATableInsertedFromTheDialogIsSavedWithItsHeadingRows)
{
    type(QStringLiteral("Konstrukce"));
    // Has to be armed before the trigger, which returns after the dialog has closed. Accepting
    // closes it, so the poll has nothing to reject.
    whenShown<TTableDialog>([](TTableDialog *d) {
        d->seRows->setValue(3);
        d->seColumns->setValue(2);
        d->seHeaderRows->setValue(1);
        d->accept();
    });
    editor->actions.value(QStringLiteral("acInsertTable"))->trigger();
    QTextTable *table = active()->textCursor().currentTable();
    ASSERT_NE(table, nullptr) << "the caret stands in the new table";
    // Typed at the caret, this lands in the first cell, which the reopened file confirms at the
    // end.
    type(QStringLiteral("Druh"));
    EXPECT_TRUE(editor->actions.value(QStringLiteral("acTableRowBelow"))->isEnabled());
    editor->actions.value(QStringLiteral("acTableRowBelow"))->trigger();
    // Three rows from the dialog and one added below the caret's row.
    EXPECT_EQ(table->rows(), 4);
    ASSERT_TRUE(editor->SaveActive(file(QStringLiteral("tabulka.vdt"))));

    // A second editor reads the file back, so the checks see what was saved and not what the first
    // editor holds in memory.
    T_Editor other;
    ASSERT_TRUE(other.OpenTemplate(file(QStringLiteral("tabulka.vdt"))));
    const ItemList body(*other.ActiveDocument(), RichPart::Body);
    QTextTable *saved = nullptr;
    for (int i = 0; i < body.count(); ++i)
        if (body.kind(i) == ItemKind::Table)
            saved = body.table(i);
    ASSERT_NE(saved, nullptr);
    // Four rows, two columns and one heading row: the added row has to be saved as well, and it
    // must not raise the number of heading rows.
    EXPECT_EQ(std::tuple(saved->rows(), saved->columns(), saved->format().headerRowCount()), std::tuple(4, 2, 1));
    QTextCursor first = saved->cellAt(0, 0).firstCursorPosition();
    // Selecting up to the end of the block gives the cell's first paragraph without its
    // neighbours.
    first.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    EXPECT_EQ(first.selectedText(), QStringLiteral("Druh"));
}

TEST_F(ToolsFixture, ZoomLaysTheTextOutLargerAndIsKeptForTheNextWindow)
{
    // Thirty paragraphs make the height depend on the text rather than on the margins.
    for (int i = 0; i < 30; ++i)
        type(QStringLiteral("Požárně nebezpečný prostor se posuzuje podle normy.\n"));
    QAbstractTextDocumentLayout *layout = active()->document()->documentLayout();
    const double normal = layout->documentSize().height();
    editor->SetZoom(200);
    // The layout is fetched again instead of using the earlier pointer, so the check also holds if
    // zooming gives the document another layout object.
    const double large = active()->document()->documentLayout()->documentSize().height();
    // Wrapping and spacing need not scale exactly, so the bound stays below the doubling: a height
    // of 1000 has to grow beyond 1600.
    EXPECT_GT(large, normal * 1.6);
    // Zooming out goes to the next lower step of the list, from 200 to 150, and not by a fixed
    // amount.
    editor->actions.value(QStringLiteral("acZoomOut"))->trigger();
    EXPECT_EQ(editor->Zoom(), 150);
    editor->SetZoom(9999);
    EXPECT_EQ(editor->Zoom(), 500) << "within the zoom box's steps";
    // The zoom is at 500 after the clamping above, so it is set back to a known value before it is
    // stored.
    editor->SetZoom(150);
    editor->SaveLayout();
    // Built after SaveLayout, because a new editor takes its zoom from the settings when it is
    // constructed. Both share the fixture's settings.
    T_Editor next;
    EXPECT_EQ(next.Zoom(), 150);
}

TEST_F(ToolsFixture, HeaderAndFooterAreEditedBesideTheBodyAndSaved)
{
    editor->actions.value(QStringLiteral("acHeaderFooter"))->setChecked(true);
    editor->show();
    EXPECT_TRUE(editor->tsHeaderFooter->isVisible());
    type(QStringLiteral("Tělo"));
    ASSERT_TRUE(editor->SaveActive(file(QStringLiteral("hlavicka.vdt"))));
    // The save has to clear the flag first; otherwise the check after the header edit would prove
    // nothing.
    EXPECT_FALSE(active()->document()->isModified());
    QTextCursor h(editor->edHeader->document());
    h.insertText(QStringLiteral("Požárně bezpečnostní řešení"));
    // Header and footer are text documents of their own, yet an edit in them has to set the
    // modified flag of the body's document, which is the one asked about here.
    EXPECT_TRUE(active()->document()->isModified()) << "a changed header is a change of the document";
    QTextCursor f(editor->edFooter->document());
    f.insertText(QStringLiteral("Zápatí"));
    // Without a name the file given in the first save is written again.
    ASSERT_TRUE(editor->SaveActive());

    T_Editor other;
    ASSERT_TRUE(other.OpenTemplate(file(QStringLiteral("hlavicka.vdt"))));
    EXPECT_EQ(other.ActiveDocument()->header()->toPlainText(), QStringLiteral("Požárně bezpečnostní řešení"));
    EXPECT_EQ(other.ActiveDocument()->footer()->toPlainText(), QStringLiteral("Zápatí"));
    // The pointers are compared, not the texts: the header box must edit the document's own
    // header, since edits in a copy would be missing from the next save.
    EXPECT_EQ(other.edHeader->document(), other.ActiveDocument()->header()) << "the header shown is the open one's";
}

// Seen at 1366 x 768: switched on, the header took twice the body's room,
// and an opened template showed its body's paragraph marks but not its
// header's.
TEST_F(ToolsFixture, HeaderAndFooterLeaveTheBodyMostRoomAndShowTheirMarksLikeIt)
{
    RichDocument saved;
    // Inserting through a temporary cursor changes the header itself. The cursor is no more than a
    // position in it.
    QTextCursor(saved.header()).insertText(QStringLiteral("Záhlaví"));
    {
        // The scope ends before the template is opened, so the file is closed and fully written by
        // then.
        QFile f(file(QStringLiteral("s.vdt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(NativeFormat::Save(saved));
    }
    ASSERT_TRUE(editor->OpenTemplate(file(QStringLiteral("s.vdt"))));
    editor->resize(1100, 740);
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    editor->actions.value(QStringLiteral("acHeaderFooter"))->setChecked(true);
    // The split between body and header is applied by pending layout events, so the heights are
    // valid after these have run.
    QApplication::processEvents();
    const int body = active()->height(), header = editor->tsHeaderFooter->height();
    // A header area 150 pixels high, for example, needs a body of more than 300.
    EXPECT_GT(body, 2 * header) << body << " " << header;
    EXPECT_GT(header, 60) << "the header shows a few lines";
    const auto marks = [](const QTextEdit *e) { return ShowsNonPrinting(e->document()); };
    ASSERT_TRUE(editor->actions.value(QStringLiteral("acShowSpecial"))->isChecked());
    EXPECT_TRUE(marks(active()));
    EXPECT_TRUE(marks(editor->edHeader));
    EXPECT_TRUE(marks(editor->edFooter));
    // The switch must reach the header as well, not just the body's editor.
    editor->actions.value(QStringLiteral("acShowSpecial"))->setChecked(false);
    EXPECT_FALSE(marks(editor->edHeader));
}

TEST_F(ToolsFixture, TheStatusBarShowsTheCaretsPageAndThePageCount)
{
    type(QStringLiteral("První strana"));
    for (int i = 0; i < 2; ++i) {
        // Two breaks after the first page make three pages, and the caret stays on the last one
        // with the text typed there.
        editor->actions.value(QStringLiteral("acInsertPageBreak"))->trigger();
        type(QStringLiteral("Další strana"));
    }
    // Called directly because the label otherwise follows after a delay, and the text would still
    // be the old one.
    editor->UpdatePageLabel();
    EXPECT_EQ(editor->stPage->text(), QStringLiteral("Strana 3 z 3"));
    active()->moveCursor(QTextCursor::Start);
    editor->UpdatePageLabel();
    EXPECT_EQ(editor->stPage->text(), QStringLiteral("Strana 1 z 3"));
    // Typing updates it a moment later by itself.
    active()->moveCursor(QTextCursor::End);
    // No direct call this time: the caret's move alone has to lead to the update, which is given
    // up to five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->stPage->text() == QStringLiteral("Strana 3 z 3"); }, 5000));
}

TEST_F(ToolsFixture, TheEditorsOwnVariablesTakeTheCaretsPageAndTheOffset)
{
    type(QStringLiteral("První strana"));
    editor->actions.value(QStringLiteral("acInsertPageBreak"))->trigger();
    type(QStringLiteral("Druhá strana"));
    // Added to both the page number and the page count. With the caret on page 2 of 2, each of
    // them reads 2 + 3 = 5.
    editor->Posun = 3;
    IEditor &asked = *editor;
    const struct
    {
        // An empty define means that no format is passed. Otherwise it goes into the definition as
        // FormV, so "%d" in "strana %d" takes the number and "yyyy" is used as a date format.
        const char *name, *define;
        QString expected;
    } cases[] = {
        {"Str", "", QStringLiteral("5")},
        {"PocStr", "", QStringLiteral("5")},
        {"Page", "strana %d", QStringLiteral("strana 5")},
        {"Datum", "yyyy", QString::number(QDate::currentDate().year())},
        {"Nic", "", QString()},
    };
    for (const auto &c : cases) {
        tDefine d;
        d.Name = QLatin1String(c.name);
        if (*c.define)
            d.SetString(QStringLiteral("FormV"), QString::fromLatin1(c.define));
        // Asked through the interface, with the definition as text. A name the editor does not
        // know, "Nic", gives an empty string and no error.
        EXPECT_EQ(asked.GetVariable(QLatin1String(c.name), d.AsText()).asString, c.expected) << c.name;
    }
    active()->moveCursor(QTextCursor::Start);
    // The page is taken at the time of the question: with the caret on page 1 the same variable
    // gives 1 + 3 = 4.
    EXPECT_EQ(asked.GetVariable(QStringLiteral("Str"), QString()).asString, QStringLiteral("4"));
}

TEST_F(ToolsFixture, TheWindowOpensWhereItWasLeft)
{
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    // An uneven size that a default would hardly match by chance, so finding it again shows that
    // it was stored.
    editor->resize(761, 543);
    QTest::qWait(20);
    // Closing stores the size, and it has to happen before the next editor is built, which reads
    // it. After the reset below the fixture's editor is null, so nothing here may use it or
    // active() any more.
    editor->close();
    editor.reset();
    T_Editor next;
    EXPECT_EQ(next.size(), QSize(761, 543));
}

TEST_F(ToolsFixture, ALabelShowsItsHint)
{
    RichDocument doc;
    QTextCursor c(doc.body());
    // Five characters at positions 0 to 4, which puts the label at position 5, the one asked about
    // below.
    doc.insertText(c, QStringLiteral("Úsek "), 0);
    LabelInfo label = VariableLabel(QStringLiteral("Name\tTypeV=3"), QStringLiteral("Jméno: Name\r\nTyp: text"), 0);
    doc.insertLabel(c, label);
    QFile f(file(QStringLiteral("hint.vdt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(NativeFormat::Save(doc));
    // Closed by hand, since the object stays in scope while the editor opens the same file and the
    // buffered bytes have to be on disk.
    f.close();
    ASSERT_TRUE(editor->OpenTemplate(f.fileName()));
    // The hint is stored with a carriage return and line feed and comes back with a plain line
    // feed.
    EXPECT_EQ(editor->LabelHintAt(5), QStringLiteral("Jméno: Name\nTyp: text"));
    EXPECT_EQ(editor->LabelHintAt(1), QString()) << "plain text has no hint";
}

TEST(TemplateEditorRestore, ARestoredTemplateReplacesItsTabInMultiDocumentMode)
{
    // No fixture here, because the setting for several documents has to be written before the
    // editor is constructed. The settings file is set up first and released last.
    SettingsHive hive;
    QTemporaryDir dir;
    InitConfig(dir.filePath(QStringLiteral("settings.ini")));
    // Without this the editor would not be in multi-document mode, which the test asserts below
    // before going on.
    gSettingsIni->WriteBool(QStringLiteral("Program"), QStringLiteral("Multiedit"), true);
    {
        // Writes plain text as a native file and returns its path; the file closes on leaving the
        // lambda. Its checks are EXPECT because it returns a value.
        auto write = [&](const QString &name, const QString &text) {
            RichDocument doc;
            QTextCursor c(doc.body());
            doc.insertText(c, text, 0);
            QFile f(dir.filePath(name));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(NativeFormat::Save(doc));
            return f.fileName();
        };
        const QString current = write(QStringLiteral("sablona.vdt"), QStringLiteral("Nová verze"));
        const QString old = write(QStringLiteral("stara.vdt"), QStringLiteral("Stará verze"));
        T_Editor editor;
        ASSERT_TRUE(editor.MultiEdit());
        ASSERT_TRUE(editor.OpenTemplate(current));
        // Counted after the template is open, so the restore is measured against the state it
        // starts from.
        const int tabs = editor.EditorCount();
        // Stands in for the history dialog: it names the older file and returns true for a choice
        // made. The path is captured by value, so the function does not depend on the local
        // variable.
        RestoreFromHistoryProc() = [old](const QString &, QString &chosen) {
            chosen = old;
            return true;
        };
        editor.actions.value(QStringLiteral("acObnovit"))->trigger();
        // This hook is shared by the whole program, so it is cleared at once and cannot answer for
        // a later test.
        RestoreFromHistoryProc() = nullptr;
        EXPECT_EQ(editor.EditorCount(), tabs) << "no tab of the replaced version is left to save over it";
        EXPECT_EQ(editor.ActiveDocument()->body()->toPlainText(), QStringLiteral("Stará verze"));
        // The tab count alone could hide a swap of the wrong tab, so each tab is checked for the
        // replaced text.
        for (int i = 0; i < editor.tsEditors->count(); ++i) {
            auto *e = qobject_cast<TRichEditor *>(editor.tsEditors->widget(i));
            EXPECT_NE(e->Document().body()->toPlainText(), QStringLiteral("Nová verze")) << "tab " << i;
        }
    }
    // Comes after the inner scope, so the editor is destroyed while the settings still exist.
    DoneConfig();
}

// Only the user's own edits ask to be saved: a template opened with its
// header and footer shown, zoomed and switched between tabs is unchanged,
// as is an untouched new document beside it.
TEST_F(ToolsFixture, AnOpenedTemplateIsUnchangedUntilTheUserEditsIt)
{
    // Shown before anything is typed, and again in the second editor below, because loading a
    // header into a visible box must not count as an edit.
    editor->actions.value(QStringLiteral("acHeaderFooter"))->setChecked(true);
    editor->show();
    type(QStringLiteral("Tělo šablony"));
    QTextCursor(editor->edHeader->document()).insertText(QStringLiteral("Požárně bezpečnostní řešení"));
    QTextCursor(editor->edFooter->document()).insertText(QStringLiteral("Strana"));
    ASSERT_TRUE(editor->SaveActive(file(QStringLiteral("sablona.vdt"))));

    T_Editor other;
    other.actions.value(QStringLiteral("acHeaderFooter"))->setChecked(true);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    ASSERT_TRUE(other.OpenTemplate(file(QStringLiteral("sablona.vdt"))));
    TRichEditor *opened = other.ActiveEditor();
    // Zooming lays the text out again, which must not be taken for a change by the user.
    other.SetZoom(150);
    // Gives delayed work time to run, so a flag set late would still be caught by the next check.
    QTest::qWait(100);
    EXPECT_FALSE(opened->document()->isModified()) << "the opened template";
    EXPECT_EQ(other.edHeader->toPlainText(), QStringLiteral("Požárně bezpečnostní řešení"));
    // A header typed in is a change; saved, the document is unchanged again.
    QTextCursor h(other.edHeader->document());
    h.movePosition(QTextCursor::End);
    h.insertText(QStringLiteral(" stavby"));
    EXPECT_TRUE(opened->document()->isModified());
    ASSERT_TRUE(other.SaveActive());
    EXPECT_FALSE(opened->document()->isModified());
    // Goes to the start of the footer, making it "– Strana". The save before it cleared the flag,
    // so this shows that header and footer edits are still noticed after a save.
    QTextCursor(other.edFooter->document()).insertText(QStringLiteral("– "));
    EXPECT_TRUE(opened->document()->isModified()) << "the next footer edit after a save";
}

// With several documents open at once, the title names the document in
// front and marks only its unsaved changes: a template opened untouched and
// an untouched new document beside it carry no mark and close without a
// question, after the editor has laid them out for the page count.
TEST(TemplateEditorTabs, TheTitleFollowsTheTabInFrontAndMarksOnlyRealChanges)
{
    // Settings, folder and configuration come before the editor, which lives in the inner scope
    // and is gone before the configuration is released.
    SettingsHive hive;
    QTemporaryDir dir;
    InitConfig(dir.filePath(QStringLiteral("settings.ini")));
    gSettingsIni->WriteBool(QStringLiteral("Program"), QStringLiteral("Multiedit"), true);
    {
        RichDocument doc;
        QTextCursor c(doc.body());
        doc.insertText(c, QStringLiteral("Požárně bezpečnostní řešení"), 0);
        QFile f(dir.filePath(QStringLiteral("sablona.vdt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(NativeFormat::Save(doc));
        f.close();
        T_Editor editor;
        QStringList asked;
        // Records each question. The list has to stay empty to the end, and the answer "no" keeps
        // an unexpected question from blocking the test.
        editor.Ask = [&asked](const QString &, const QString &text) {
            asked << text;
            return int(mrNo);
        };
        ASSERT_TRUE(editor.MultiEdit());
        const QString before = editor.windowTitle();
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        ASSERT_TRUE(editor.OpenTemplate(f.fileName()));
        EXPECT_NE(editor.windowTitle(), before);
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Editor - sablona.vdt"));
        editor.actions.value(QStringLiteral("acNew"))->trigger();
        // "(*)" names a document that has no file yet; " *" would be a change.
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Editor - Nový dokument (*)"));
        // Past the page count's delay, which lays the document out.
        EXPECT_TRUE(WaitPendingTimers(&editor));
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Editor - Nový dokument (*)"));
        // Index 0 is the opened template, index 1 the new document created after it.
        editor.tsEditors->setCurrentIndex(0);
        EXPECT_TRUE(WaitPendingTimers(&editor));
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Editor - sablona.vdt"));
        // Checked on the documents themselves as well, since the title speaks for the front tab
        // alone and a flag set on the other would go unseen.
        for (int i = 0; i < editor.tsEditors->count(); ++i)
            EXPECT_FALSE(qobject_cast<TRichEditor *>(editor.tsEditors->widget(i))->document()->isModified()) << i;
        // A real change is marked, in the title of the tab in front only.
        editor.ActiveEditor()->insertPlainText(QStringLiteral("Změna "));
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Editor - sablona.vdt *"));
        // The template still has its change, but the title now speaks for the new document and
        // must not carry the mark over.
        editor.tsEditors->setCurrentIndex(1);
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Editor - Nový dokument (*)"));
        editor.ActiveEditor()->document()->setModified(false);
        editor.tsEditors->setCurrentIndex(0);
        // Clears the real change made above, which closing would otherwise ask about. What remains
        // to be tested is that the untouched documents raise no question.
        editor.ActiveEditor()->document()->setModified(false);
        editor.close();
        EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
    }
    DoneConfig();
}
