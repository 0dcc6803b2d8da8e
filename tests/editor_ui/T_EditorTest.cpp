/*
 * Drives the template editor through its actions and its IEditor interface and checks the
 * document, the files on disk and the messages that result. Most tests build a small template from
 * source text, write it in the native format into the fixture's temporary folder, open it, place
 * the caret and trigger an action. Questions, errors, file dialogs, printing and program starts go
 * through replaceable callbacks, so a test sets its callback before the trigger. A section command
 * comes back to the test through the data source, which arms a poll for the dialog and then runs
 * it modally. Errors collect in one list that several tests expect to stay empty.
 */
#include "TemplateEditorFixture.h"

#include "ChapterTemplate.h"
#include "DefineDialogs.h"
#include "DefinitionPanel.h"
#include "ReportEdit.h"
#include "NativeFormat.h"
#include "PagedDocument.h"
#include "RichPrintPreview.h"
#include "FormatTools.h"
#include "RichStyles.h"
#include "StyleTemplates.h"
#include "TemplateSource.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QTabWidget>
#include <QPushButton>
#include <QComboBox>
#include <QLabel>
#include <QDropEvent>
#include <QFontComboBox>
#include <QTextEdit>
#include <QToolTip>
#include <QPrinter>
#include <QSlider>
#include <QHeaderView>
#include <QTest>
#include <QTextTable>
#include <QToolButton>
#include <QMimeData>
#include <QTextDocument>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The project window's part as the template editor sees it: the section
// dialog of the program, answered by the test while it is open.
class DialogSource : public StubDataSource
{
public:
    // Must be set before a test lets the section dialog open: calling an empty std::function
    // throws std::bad_function_call.
    std::function<void(T_SectionEditor *)> answer;
    // Answer of FillDataProperty. Setting it to false makes the data source refuse, which the save
    // test uses to stop a save.
    bool fill = true;
    bool EditSection(QString &aDefine, QString &, const QString &owner) override
    {
        // Armed before the dialog runs, because RunSectionEditor returns after the dialog has
        // closed. The poll's timer fires inside the dialog's own event loop. If no section command
        // reaches this point, no poll is started and the answer stays unused.
        whenShown(answer);
        return RunSectionEditor(aDefine, owner);
    }
    bool AddSection(QString &aDefine, QString &aHint, const QString &owner) override
    {
        // A new section passes through the same dialog as an edited one, so one answer serves both
        // commands.
        return EditSection(aDefine, aHint, owner);
    }
    bool FillDataProperty(RichDocument *, const QString &) override { return fill; }
};

// Adds helpers for templates written as source text. The item numbers used by the tests count
// labels, text pieces and tables of the body from 0.
struct EditorFixture : TemplateEditorFixture<DialogSource>
{
    // Returns the path of a native-format file made from the source text. The checks are EXPECT
    // and not ASSERT, since a fatal gtest assertion needs a function returning void. The QFile
    // closes when it goes out of scope, so the bytes are on disk before the caller opens the path.
    QString write(const QString &name, const QString &templateSource)
    {
        RichDocument doc;
        EXPECT_TRUE(BuildTemplateSource(doc, templateSource));
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(NativeFormat::Save(doc));
        return path;
    }
    // Builds a new list from the active document on each call, so an index or label read after an
    // edit reflects that edit. Don't keep item numbers across a change that adds or removes items.
    ItemList body() { return ItemList(*editor->ActiveDocument(), RichPart::Body); }
    // Looks at direct children of the root frame, so a table nested in another table's cell is not
    // found. Returns null when there is none, which callers check before use.
    static QTextTable *firstTable(TRichEditor *e)
    {
        for (QTextFrame *f : e->document()->rootFrame()->childFrames())
            if (auto *t = qobject_cast<QTextTable *>(f))
                return t;
        return nullptr;
    }
    // Puts the caret at the item's first position without a selection. The item must exist; there
    // is no range check here.
    void caretOn(int item)
    {
        QTextCursor c = editor->ActiveEditor()->textCursor();
        c.setPosition(body().item(item).start);
        editor->ActiveEditor()->setTextCursor(c);
    }
};

} // namespace

TEST_F(EditorFixture, EditTemplateOfAMissingFileSaysSoAndDoesNotShow)
{
    // A failed open has to do three things at once: return false, leave the window hidden and
    // report one error that names the file.
    EXPECT_FALSE(editor->EditTemplate(dir.filePath("chybi.vdt")));
    EXPECT_FALSE(editor->isVisible());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("chybi.vdt"));
}

TEST_F(EditorFixture, RenamingInTheDialogRenamesBothLabels)
{
    ASSERT_TRUE(editor->OpenTemplate(write("a.vdt", ".section Uvod TypeS=4\n{>Uvod}Text úvodu{<Uvod}\nKonec")));
    caretOn(0);
    // Guards the premise of the test: the caret stands on the opening label, item 0, which is what
    // makes the edit command available.
    ASSERT_TRUE(IsSectionLabel(body(), 0));
    EXPECT_TRUE(editor->actions["acEditSection"]->isEnabled());
    // Runs while the modal dialog is open. Clicking OK closes it, so whenShown has nothing left to
    // reject.
    source.answer = [](T_SectionEditor *d) {
        d->edName->setText("Popis stavby");
        d->btOK->click();
    };
    editor->actions["acEditSection"]->trigger();
    // Looked up again after the rename, because the labels may have been rewritten. The check on
    // the second index comes before it is used to read a label.
    const QPair<int, int> pair = FindSectionPair(body(), 0);
    ASSERT_GE(pair.second, 0);
    EXPECT_EQ(body().label(pair.first).name, "Popis stavby");
    EXPECT_EQ(body().label(pair.second).name, "Popis stavby");
    // The caption of an opening label is derived from its name with a closing angle mark added, so
    // it has to change together with the name.
    EXPECT_EQ(body().label(pair.first).caption, "Popis stavby›");
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(EditorFixture, DeleteWithNoKeepsTheBodyAndUndoRestores)
{
    ASSERT_TRUE(editor->OpenTemplate(write("b.vdt", ".section Uvod TypeS=0\n{>Uvod}Text úvodu{<Uvod}\nKonec")));
    // The whole document as a fragment, in hex so that a mismatch prints readably. Comparing it
    // covers labels and formatting, which plain text would miss.
    const QString before = NativeFormat::SaveFragment(*editor->ActiveDocument()).toHex();
    caretOn(0);
    // With this answer the command removes the two labels and keeps the text between them. It
    // equals the fixture's default, but the outcome here depends on it.
    editor->Ask = [](const QString &, const QString &) { return int(mrNo); };
    editor->actions["acDelSection"]->trigger();
    for (int i = 0; i < body().count(); ++i)
        EXPECT_FALSE(body().isLabel(i));
    EXPECT_TRUE(editor->ActiveEditor()->toPlainText().contains("Text úvodu"));
    // A single undo has to bring back both labels, so the deletion must form one undo step.
    editor->ActiveEditor()->undo();
    EXPECT_EQ(NativeFormat::SaveFragment(*editor->ActiveDocument()).toHex(), before);
}

TEST_F(EditorFixture, InsertingOverAnUnbalancedSelectionShowsTheMessage)
{
    // Items 0 to 2 are "A", the opening label and "B". A selection from the start of item 0 to the
    // end of item 2 holds the opening label, while its closing partner lies behind "C" in the next
    // paragraph.
    ASSERT_TRUE(editor->OpenTemplate(write("c.vdt", ".section Uvod TypeS=0\nA{>Uvod}B\nC{<Uvod}")));
    QTextCursor c = editor->ActiveEditor()->textCursor();
    c.setPosition(body().item(0).start);
    c.setPosition(body().item(2).end, QTextCursor::KeepAnchor);
    editor->ActiveEditor()->setTextCursor(c);
    const QString before = editor->ActiveEditor()->toPlainText();
    // Closes the dialog in case it does open, so the test ends with a plain failure and does not
    // hang.
    source.answer = [](T_SectionEditor *d) { d->reject(); };
    editor->actions["acInsertSection"]->trigger();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], "Výběr obsahuje neuzavřené sekce! Nová sekce nelze vytvořit!");
    // The refusal must come before any label is written: half of a new pair in the text would show
    // up here.
    EXPECT_EQ(editor->ActiveEditor()->toPlainText(), before);
}

TEST_F(EditorFixture, CommandsNeedADataSourceAndHideSectionsHidesThem)
{
    ASSERT_TRUE(editor->OpenTemplate(write("d.vdt", "Text")));
    EXPECT_TRUE(editor->actions["acInsertSection"]->isEnabled());
    // Without a data source the commands that need one are disabled, while inserting the contents
    // list, checked below, stays available.
    editor->SetDataSource(nullptr);
    for (const char *name : {"acInsertSection", "acInsertVar", "acInsertFile", "acDefinice", "acPages", "ac1"})
        EXPECT_FALSE(editor->actions[name]->isEnabled()) << name;
    EXPECT_TRUE(editor->actions["acInsertObsah"]->isEnabled());
    // Hiding is separate from enabling: the data source is still null here, so the checks from now
    // on look at visibility and not at the enabled state.
    editor->SetOption({"HideSections=1"});
    EXPECT_FALSE(editor->actions["acInsertSection"]->isVisible());
    EXPECT_FALSE(editor->actions["acPasteSection"]->isVisible());
    EXPECT_TRUE(editor->actions["acInsertVar"]->isVisible());
    // An option list that lacks HideSections brings the commands back, so a call replaces the
    // earlier setting and does not add to it.
    editor->SetOption({"MainExt=vdt"});
    EXPECT_TRUE(editor->actions["acInsertSection"]->isVisible());
}

TEST_F(EditorFixture, RefusedSaveWritesNothing)
{
    const QString file = write("e.vdt", "Text");
    ASSERT_TRUE(editor->OpenTemplate(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    // The same QFile object is opened again after the save. Opening a device that is still open
    // fails, and the new open starts reading from the first byte again.
    f.close();
    editor->ActiveEditor()->insertPlainText("změna ");
    // The document has a real change at this point, so unchanged bytes on disk come from the
    // refusal and not from there being nothing to write.
    source.fill = false;
    EXPECT_FALSE(editor->SaveActive());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_TRUE(errors.isEmpty()) << "a refusal is silent";
}

TEST_F(EditorFixture, TheTabsPictureShowsUnsavedChangesUntilSaved)
{
    ASSERT_TRUE(editor->OpenTemplate(write("t.vdt", "Text")));
    // Renders the icon into an image because QIcon has no comparison of its own. Called anew each
    // time, it gives the picture as it is at that moment.
    auto picture = [this] { return editor->tsEditors->tabIcon(0).pixmap(16, 16).toImage(); };
    const QImage saved = picture();
    ASSERT_FALSE(saved.isNull()) << "the tab shows no picture";
    editor->ActiveEditor()->insertPlainText("změna ");
    EXPECT_NE(picture(), saved);
    ASSERT_TRUE(editor->SaveActive());
    // Saving must bring back the very same pixels, not merely another picture.
    EXPECT_EQ(picture(), saved);
}

TEST_F(EditorFixture, AnUndecodableTemplateOpensReadOnlyAndKeepsItsBytes)
{
    const QString file = dir.filePath("stara.vdt");
    const QByteArray old("-8 1 3\r\nstary format");
    {
        // The inner scope closes the file, which flushes its bytes before the editor reads them.
        // They are written raw, past the native format, so that decoding fails.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    ASSERT_TRUE(editor->OpenTemplate(file));
    // Such a file still opens, with one message. It is read-only so that a save cannot replace
    // content that was not understood.
    EXPECT_TRUE(editor->ActiveEditor()->isReadOnly());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("jen pro čtení"));
    EXPECT_FALSE(editor->actions["acInsertSection"]->isEnabled());
    // Saving a read-only template reports success although nothing is written, unlike a refused
    // save, which returns false. A caller that saves before going on is therefore not stopped by
    // it.
    EXPECT_TRUE(editor->SaveActive());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old);
}

TEST_F(EditorFixture, MailSavesAndHandsTheFileToTheMailProgram)
{
    const QString file = write("f.vdt", "Text");
    ASSERT_TRUE(editor->OpenTemplate(file));
    QString program;
    QStringList arguments;
    // Stands in for the process start, so no mail program runs. Returning true tells the editor
    // that the start succeeded.
    editor->StartProgram = [&](const QString &p, const QStringList &a) {
        program = p;
        arguments = a;
        return true;
    };
    editor->actions["acSendMail"]->trigger();
    EXPECT_EQ(program, "xdg-email");
    EXPECT_TRUE(arguments.contains("--attach"));
    // The attachment's path comes last and is absolute, so it does not depend on the working
    // directory of the started program.
    EXPECT_EQ(arguments.last(), QFileInfo(file).absoluteFilePath());
    // A failed start must be reported with the program's name. The earlier successful start added
    // no error, which is why exactly one is expected.
    editor->StartProgram = [](const QString &, const QStringList &) { return false; };
    editor->actions["acSendMail"]->trigger();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("xdg-email"));
}

TEST_F(EditorFixture, TheEditorHandsOutASectionsBodyItsPropertiesAndOpensFiles)
{
    // Two sections, one with nothing between its labels, allow an empty body to be compared with a
    // filled one and with a missing one.
    ASSERT_TRUE(editor->OpenTemplate(write("a.vdt", ".section Uvod TypeS=4\n.section Prazdna TypeS=4\n"
                                                    "{>Prazdna}{<Prazdna}\n{>Uvod}Text úvodu{<Uvod}\nKonec")));
    editor->ActiveDocument()->setProperty(QStringLiteral("ReportInfo"), QStringLiteral("verze 3"));
    IEditor &ie = *editor;
    EXPECT_TRUE(ie.UpdateEditor());
    // Asks for a section by name and turns the returned fragment back into text through a scratch
    // document. Empty bytes become a fixed marker, so an empty section, an unknown name and a name
    // in another case all read the same.
    const auto bodyOf = [&](const QString &name) {
        tDefine d;
        d.Name = name;
        const QByteArray bytes = ie.GetSection(d);
        if (bytes.isEmpty())
            return QStringLiteral("<prázdné>");
        RichDocument back;
        QTextCursor c(back.body());
        EXPECT_TRUE(NativeFormat::InsertFragment(back, c, bytes));
        return back.body()->toPlainText();
    };
    EXPECT_EQ(bodyOf("Uvod"), "Text úvodu");
    EXPECT_EQ(bodyOf("uvod"), "<prázdné>") << "names compare exactly";
    EXPECT_EQ(bodyOf("Prazdna"), "<prázdné>");
    EXPECT_EQ(bodyOf("Chybi"), "<prázdné>");
    QStringList props;
    EXPECT_TRUE(ie.GetTemplateProperty(props));
    // A dynamic property of the document comes out as a "name=value" line: "ReportInfo" set to
    // "verze 3" gives "ReportInfo=verze 3".
    EXPECT_TRUE(props.contains("ReportInfo=verze 3")) << props.join('|').toStdString();

    const QString other = write("b.vdt", "Jiná šablona");
    QString asked;
    // Replaces the file dialog and records the folder it was asked to start in, which has to be
    // the one holding the open template.
    editor->OpenFileName = [&](const QString &folder, const QString &) {
        asked = folder;
        return other;
    };
    EXPECT_TRUE(ie.OpenFile());
    EXPECT_EQ(QFileInfo(editor->ActiveFile()).fileName(), "b.vdt");
    // Canonical paths are compared because a temporary folder can be reached through a symbolic
    // link, and then the two spellings differ.
    EXPECT_EQ(QFileInfo(asked).canonicalFilePath(), QFileInfo(dir.path()).canonicalFilePath());
    // An empty name stands for a cancelled dialog. OpenFile then returns false.
    editor->OpenFileName = [](const QString &, const QString &) { return QString(); };
    EXPECT_FALSE(ie.OpenFile()) << "cancelled";
}

// "Definice" opened the first time shows the names and the types of the
// sections and variables, not the names alone in a strip at the edge.
TEST_F(EditorFixture, TheDefinitionPanelOpensWideEnoughForItsColumns)
{
    ASSERT_TRUE(editor->OpenTemplate(write("a.vdt", ".section PopisStavbyAKonstrukci TypeS=4\n"
                                                    "{>PopisStavbyAKonstrukci}Text úvodu{<PopisStavbyAKonstrukci}\nKonec")));
    editor->resize(1366, 740);
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    auto *panel = new TDefinitionPanel(editor.get());
    editor->actions[QStringLiteral("acDefinice")]->setChecked(true);
    static_cast<IEditor *>(editor.get())->DockDefineEditor(panel);
    panel->Refresh();
    QTreeWidget *tree = panel->Tree();
    // The type column is section 1 of the header. Its right edge is its position plus its size:
    // starting at 180 and 60 wide it ends at 240, which fits a viewport of 240 pixels but not one
    // of 239.
    const auto typesShown = [tree] {
        const QHeaderView *h = tree->header();
        return h->sectionViewportPosition(1) + h->sectionSize(1) <= tree->viewport()->width();
    };
    // Docked widgets get their final widths while events are processed, so the condition is polled
    // for up to two seconds instead of being read once.
    EXPECT_TRUE(QTest::qWaitFor(typesShown, 2000))
        << "type column ends at " << tree->header()->sectionViewportPosition(1) + tree->header()->sectionSize(1)
        << ", panel " << tree->viewport()->width() << " px";
    // The other bound: making room for the columns may not take more than half the window, 683
    // pixels of 1366.
    EXPECT_LE(panel->width(), editor->width() / 2);
}

TEST_F(EditorFixture, ASectionDraggedFromTheDefinitionPanelDropsItsBodyIntoAChapter)
{
    ASSERT_TRUE(editor->OpenTemplate(write("a.vdt", ".section Uvod TypeS=4\n{>Uvod}Text úvodu{<Uvod}\nKonec")));
    TDefinitionPanel panel(editor.get());
    panel.Refresh();
    QTreeWidgetItem *sections = panel.Tree()->topLevelItem(0);
    ASSERT_EQ(sections->childCount(), 1);
    QTreeWidgetItem *uvod = sections->child(0);
    // The section itself can be dragged, but the second top-level group cannot.
    EXPECT_TRUE(uvod->flags() & Qt::ItemIsDragEnabled);
    EXPECT_FALSE(panel.Tree()->topLevelItem(1)->flags() & Qt::ItemIsDragEnabled);
    // The model hands over a new object that the caller owns. The drag and drop events below hold
    // a bare pointer to it, so it has to outlive them.
    std::unique_ptr<QMimeData> mime(panel.Tree()->model()->mimeData({panel.Tree()->indexFromItem(uvod)}));
    ASSERT_TRUE(mime && mime->hasFormat(TReportEdit::kSectionMime));

    tStructTable table;
    table.columns = ReportStructColumns();
    table.rows << ChapterRow(1, 0, "Popis stavby", 1);
    table.setValue(0, "OldEditor", QStringLiteral("PopisStavby"));
    // Declared before the chapter editor, whose save callback writes into it by reference, so it
    // is destroyed after that editor.
    QString stored;
    TReportEdit chapter(WriteChapterTemplate(dir.filePath("Kapitoly.vdt"), table),
                        [](const QString &, bool) { return QString(); },
                        [&](const QString &, bool, const QString &text) { stored = text; });
    // Joins the two editors: the chapter asks for a section by name and gets the fragment bytes
    // that the template editor's GetSection returns.
    chapter.SectionContent = [this](const QString &name) {
        tDefine d;
        d.Name = name;
        return static_cast<IEditor *>(editor.get())->GetSection(d);
    };
    chapter.resize(600, 400);
    chapter.show();
    ASSERT_TRUE(chapter.EditorShown());
    chapter.Editor()->setPlainText(QStringLiteral("Úvodem:"));
    QWidget *target = chapter.Editor()->viewport();
    // Five pixels inside the lower right corner, well below the single line of text, so the drop
    // lands at the end of the text.
    const QPoint at(target->width() - 5, target->height() - 5);
    // The events are sent straight to the viewport, with no real mouse drag. The enter event goes
    // first, as in a real drag, and must be accepted before the drop follows.
    QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(target, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The body starts a paragraph of its own and is not joined to "Úvodem:".
    EXPECT_EQ(chapter.Editor()->toPlainText(), QStringLiteral("Úvodem:\nText úvodu"));
    chapter.SaveEditor();
    EXPECT_FALSE(stored.isEmpty()) << "the dropped text is the chapter's, saved into the project";
}

TEST_F(EditorFixture, TabMovesBetweenTheCellsOfATableAndTypesATabElsewhere)
{
    ASSERT_TRUE(editor->OpenTemplate(write("t.vdt", "Před tabulkou\n.table Hlav=1\n| A | B |\n| C | D |\n.end\nKonec")));
    TRichEditor *e = active();
    e->show();
    QTextTable *table = firstTable(e);
    ASSERT_NE(table, nullptr);
    QTextCursor c = table->cellAt(0, 0).firstCursorPosition();
    e->setTextCursor(c);
    // Gives the caret's cell as a point with x as the column and y as the row, so (1, 0) is the
    // second cell of the first row. It reads the caret on each call and can be reused after every
    // key.
    const auto cellOfCaret = [&] {
        const QTextTableCell cell = table->cellAt(e->textCursor().position());
        return QPoint(cell.column(), cell.row());
    };
    QTest::keyClick(e, Qt::Key_Tab);
    EXPECT_EQ(cellOfCaret(), QPoint(1, 0));
    EXPECT_EQ(e->textCursor().selectedText(), "B") << "the next cell's text is selected, as typing replaces it";
    QTest::keyClick(e, Qt::Key_Tab);
    EXPECT_EQ(cellOfCaret(), QPoint(0, 1)) << "from the row's last cell to the next row";
    // Shift+Tab arrives in Qt as Key_Backtab with the Shift modifier, so that is the key to send.
    QTest::keyClick(e, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(cellOfCaret(), QPoint(1, 0));
    EXPECT_FALSE(e->document()->toPlainText().contains(u'\t')) << "no tab typed into a cell";
    // Outside a table the key types a tab.
    c.movePosition(QTextCursor::End);
    e->setTextCursor(c);
    QTest::keyClick(e, Qt::Key_Tab);
    EXPECT_TRUE(e->document()->toPlainText().endsWith(u'\t'));
}

TEST_F(EditorFixture, TabInTheLastCellAddsARowAndShiftTabInTheFirstStays)
{
    ASSERT_TRUE(editor->OpenTemplate(write("t.vdt", ".table Hlav=1\n| A | B |\n| C | D |\n.end\nKonec")));
    TRichEditor *e = active();
    e->show();
    QTextTable *table = firstTable(e);
    ASSERT_NE(table, nullptr);
    // Cell (1, 1) is the last one of this two by two table, so there is no next cell to move to.
    e->setTextCursor(table->cellAt(1, 1).lastCursorPosition());
    QTest::keyClick(e, Qt::Key_Tab);
    ASSERT_EQ(table->rows(), 3) << "Tab in the last cell adds a row";
    QTest::keyClicks(e, "E");
    EXPECT_EQ(table->cellAt(2, 0).firstCursorPosition().block().text(), "E") << "typing goes into its first cell";
    EXPECT_FALSE(e->document()->toPlainText().contains(u'\t'));
    // Back in the first cell there is no previous one: the caret must stay, and the row count must
    // remain at three.
    e->setTextCursor(table->cellAt(0, 0).firstCursorPosition());
    QTest::keyClick(e, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(table->cellAt(e->textCursor().position()).row(), 0);
    EXPECT_EQ(table->cellAt(e->textCursor().position()).column(), 0);
    EXPECT_EQ(table->rows(), 3);
}

TEST_F(EditorFixture, TabMovesBetweenTheCellsOfATableInTheHeaderToo)
{
    editor->show();
    // The header is a text edit beside the tabs and not the active editor, so the key handling has
    // to cover it separately.
    auto *header = editor->findChild<QTextEdit *>(QStringLiteral("edHeader"));
    ASSERT_NE(header, nullptr);
    QTextCursor c(header->document());
    // One row of two cells reaches both cases with two keys: the first Tab moves to column 1, the
    // second finds no next cell and adds row 2.
    QTextTable *table = c.insertTable(1, 2);
    header->setTextCursor(table->cellAt(0, 0).firstCursorPosition());
    QTest::keyClick(header, Qt::Key_Tab);
    EXPECT_EQ(table->cellAt(header->textCursor().position()).column(), 1);
    QTest::keyClick(header, Qt::Key_Tab);
    EXPECT_EQ(table->rows(), 2) << "Tab in the last cell adds a row";
    EXPECT_FALSE(header->document()->toPlainText().contains(u'\t'));
}

TEST_F(EditorFixture, ReturnAfterAHeadingStartsBodyText)
{
    ASSERT_TRUE(editor->OpenTemplate(write("h.vdt", ".h1 Úvod\nText")));
    TRichEditor *e = active();
    e->show();
    QTextCursor c = e->textCursor();
    c.movePosition(QTextCursor::Start);
    c.movePosition(QTextCursor::EndOfBlock);
    e->setTextCursor(c);
    const RichStyleSheet &sheet = e->Document().styles();
    // The style number is stored as a property of the paragraph. The outline level of that style
    // tells a heading, above 0, from body text, 0.
    const auto paraOf = [&](const QTextCursor &at) { return at.blockFormat().intProperty(RichProperty::ParaStyleNo); };
    const int heading = paraOf(c);
    ASSERT_GT(sheet.paraStyle(heading).outlineLevel, 0);
    QTest::keyClick(e, Qt::Key_Return);
    QTest::keyClicks(e, "Dalsi");
    const QTextCursor now = e->textCursor();
    EXPECT_EQ(now.block().text(), "Dalsi");
    EXPECT_EQ(sheet.paraStyle(paraOf(now)).outlineLevel, 0) << "the next paragraph is body text";
    // Both numbers have to be those of "Normal": with the paragraph style alone corrected, the
    // typed text would keep the heading's characters.
    EXPECT_EQ(paraOf(now), FindStyleTemplate(sheet, QStringLiteral("Normal")).para);
    EXPECT_EQ(now.charFormat().intProperty(RichProperty::TextStyleNo), FindStyleTemplate(sheet, QStringLiteral("Normal")).text);
    // Return inside a heading splits it: both halves stay headings.
    c = e->textCursor();
    c.movePosition(QTextCursor::Start);
    // One step from the start splits "Úvod" into "Ú" and "vod". The caret ends up in the second
    // half, which is the half checked below.
    c.movePosition(QTextCursor::Right);
    e->setTextCursor(c);
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(paraOf(e->textCursor()), heading);
}

TEST_F(EditorFixture, ATypedFontNamePicksAFontAndNeverAddsOne)
{
    editor->show();
    QFontComboBox *font = editor->Tools().Font;
    const int fonts = font->count();
    // Selecting the current name first makes the typed one replace it instead of being appended to
    // it.
    font->lineEdit()->selectAll();
    QTest::keyClicks(font->lineEdit(), "Zcela Vymysleny Font");
    QTest::keyClick(font->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(font->count(), fonts);
    EXPECT_EQ(font->findText("Zcela Vymysleny Font"), -1);
    EXPECT_NE(font->currentText(), "Zcela Vymysleny Font") << "the box shows the font in use again";
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Písmo „Zcela Vymysleny Font“ není v systému nainstalováno."))
        << "the user is told why the name was not taken";
}

TEST_F(EditorFixture, PrintPreviewQuickPrintAndTheBrowseButtons)
{
    ASSERT_TRUE(editor->OpenTemplate(write("p.vdt", ".h1 První\nText\n.h1 Druhá\nText s hledaným slovem\n.h1 Třetí")));
    // Quick print: every page at once, no dialog.
    int printed = 0;
    // Takes the place of the printer. The page range includes both ends, so 1 to 1 counts as one
    // page.
    editor->PrintPages = [&](QPrinter &, PagedDocument &paged, int from, int to) {
        printed = to - from + 1;
        EXPECT_EQ(to, paged.pageCount());
        return true;
    };
    editor->actions["acQuickPrint"]->trigger();
    EXPECT_EQ(printed, 1);
    QString previewed;
    // Armed before the trigger, because the preview runs modally. It is closed by whenShown once
    // its text has been read.
    whenShown<TRichPreviewForm>([&](TRichPreviewForm *f) { previewed = f->MyPrinter->document().body()->toPlainText(); });
    editor->actions["acPrintPreview"]->trigger();
    EXPECT_TRUE(previewed.contains("Druhá")) << previewed.toStdString();

    // Browsing by headings, then by a found text.
    TRichEditor *e = active();
    // The start lies in the first heading, so the next one is "Druhá". The paragraphs between
    // headings are passed over.
    e->moveCursor(QTextCursor::Start);
    editor->actions["acBrowse3"]->setChecked(true);
    editor->SetBrowseObject(3);
    editor->actions["acBrowseNext"]->trigger();
    EXPECT_EQ(e->textCursor().block().text(), "Druhá");
    editor->actions["acBrowseNext"]->trigger();
    EXPECT_EQ(e->textCursor().block().text(), "Třetí");
    editor->actions["acBrowsePrevious"]->trigger();
    EXPECT_EQ(e->textCursor().block().text(), "Druhá");
    editor->AskText = [](const QString &, bool *ok) {
        *ok = true;
        return QStringLiteral("hledaným");
    };
    // Asks for the text and searches at once from the caret in "Druhá". The word stands in the
    // paragraph below it.
    editor->actions["acBrowse5"]->trigger();
    EXPECT_EQ(e->textCursor().selectedText(), "hledaným");
    QStringList infos;
    editor->ShowInfo = [&](const QString &t) { infos << t; };
    // The caret is already on the single occurrence, so the search finds no further one. That is
    // told as information and not as an error.
    editor->actions["acBrowseNext"]->trigger();
    EXPECT_EQ(infos, QStringList{"Text \"hledaným\" nebyl nalezen."});
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
}

TEST_F(EditorFixture, PageWidthFullPageSpecialCharactersAndTheControlPanel)
{
    editor->resize(1000, 700);
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    TRichEditor *e = active();
    // Non-printing characters are shown from the start and can be hidden.
    const auto special = [&] {
        return bool(e->document()->defaultTextOption().flags() & QTextOption::ShowTabsAndSpaces);
    };
    EXPECT_TRUE(editor->actions["acShowSpecial"]->isChecked());
    EXPECT_TRUE(special());
    editor->actions["acShowSpecial"]->setChecked(false);
    EXPECT_FALSE(special());

    const PageSetup &p = e->Document().page;
    // Paper width in screen pixels at 100 %: millimetres times dots per inch over 25.4. A4 at 96
    // dpi gives 210 * 96 / 25.4, about 794.
    const double pagePx = PaperSizeMm(p).width() * editor->logicalDpiX() / 25.4;
    editor->actions["acPageWidth"]->trigger();
    EXPECT_EQ(editor->Fit(), T_Editor::FitMode::PageWidth);
    // The upper bound keeps the page inside the view, the lower one rejects a zoom that is
    // needlessly small. A 794 pixel page at 120 % takes about 953 pixels, which suits a viewport
    // of 960, where the lower bound is 768.
    EXPECT_LE(pagePx * editor->Zoom() / 100.0, e->viewport()->width());
    EXPECT_GT(pagePx * editor->Zoom() / 100.0, e->viewport()->width() * 0.8) << "the page fills the width";
    EXPECT_EQ(e->lineWrapMode(), QTextEdit::FixedPixelWidth);
    const int width = editor->Zoom();
    editor->actions["acFullPage"]->trigger();
    EXPECT_LT(editor->Zoom(), width) << "a whole A4 page is smaller than its width in a wide window";
    EXPECT_EQ(editor->slZoom->value(), editor->Zoom()) << "the control panel shows the zoom";
    EXPECT_EQ(editor->lbZoom->text(), QStringLiteral("%1 %").arg(editor->Zoom()));
    // A zoom chosen by hand ends the fit mode, and the lines wrap at the window's width again
    // instead of at a fixed page width. This step comes last because it leaves the state checked
    // above.
    editor->slZoom->setValue(150);
    EXPECT_EQ(editor->Zoom(), 150) << "and sets it";
    EXPECT_EQ(editor->Fit(), T_Editor::FitMode::None);
    EXPECT_EQ(e->lineWrapMode(), QTextEdit::WidgetWidth);
}
