/*
 * Exercises the main window's command object by triggering its QActions and checking what reaches
 * fakes that stand in for the project pages, the database, the documents and the question boxes. A
 * fixture builds a fresh main window for each test and installs a page factory, so a command
 * travels from the action through the window's rules to a shared recorder whose log the test
 * compares. Enabled states are recomputed by UpdateActions(), so tests that change a fake's field
 * call it, directly or through the trigger helper, before looking at an action. Tests that open a
 * modal dialog arm a callback first, because the trigger does not return until the dialog closes.
 * Globals such as the URL opener and the settings pointer are put back at the end of the tests
 * that replace them.
 */
#include "MainCommands.h"

#include "ControlBinding.h"
#include "JustListBox.h"
#include "MainWindow.h"
#include "ProjectCommands.h"
#include "ProjectWindow.h"
#include "FormatTools.h"
#include "NativeFormat.h"
#include "RichDocument.h"
#include "StyleTemplateCombo.h"
#include "RichEditor.h"
#include "SpellChecker.h"
#include "Functions.h"
#include "HelpDialog.h"
#include "Ini.h"
#include "PrintOptions.h"
#include "ShellFakes.h"
#include "TestMain.h"
#include "WidgetTestUtil.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTest>
#include <QTextCursor>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// What the commands asked of the pages of a project window.
struct FakeProjectCommands : IProjectCommands
{
    // The log is compared as a whole list in the tests, so the order of calls and any duplicate
    // count, not just their presence.
    QStringList calls;
    // The starting state: no compartment selected, no rooms to show, the text panel shown. Tests
    // flip these fields and then recompute the actions.
    bool selected = false, rooms = false, sekce = true;

    bool CompartmentSelected() const override { return selected; }
    bool JdouZobrazitMistnosti() const override { return rooms; }
    void ShowAllMistnosti() override { calls << QStringLiteral("rooms"); }
    void RepairData() override { calls << QStringLiteral("repair"); }
    // The enum is logged as its integer, so an expected entry has to be built with the same cast.
    void PrintPart(TPrintPart part) override { calls << QStringLiteral("print %1").arg(int(part)); }
    // The two flags are formatted as 0 or 1: a plain new construction logs "new 0 0", an empty
    // closure "new 1 1".
    void NewMaterial(bool dvere, bool empty) override { calls << QStringLiteral("new %1 %2").arg(dvere).arg(empty); }
    void NewUseMaterial(bool dvere) override { calls << QStringLiteral("use %1").arg(dvere); }
    bool CheckBoxSekce() const override { return sekce; }
    // Stores the value instead of logging it, so the toggle can be read back through
    // CheckBoxSekce() and leaves no entry in the log.
    void SetCheckBoxSekce(bool shown) override { sekce = shown; }
    void UpdateConfig() override { calls << QStringLiteral("config"); }
    void Prepocitej() override { calls << QStringLiteral("recompute"); }
};

// Every project window's pages answer with one shared fake.
struct FakePages : IProjectPages
{
    // The recorder is borrowed, not owned. It belongs to the fixture and must outlive the windows
    // whose pages point to it.
    explicit FakePages(FakeProjectCommands *c) : commands(c) {}
    void WriteData() override {}
    IProjectCommands *Commands() override { return commands; }
    FakeProjectCommands *commands;
};

// Holds the fakes and the main window built on them. Tests set a fake's fields to choose a
// situation and read its records afterwards.
class MainCommands2Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearDocuments();
        // The factory is global and its lambda captures this fixture, so TearDown() has to take it
        // out again before the fixture is destroyed.
        SetProjectPagesFactory([this](T_MainVyp &) { return std::make_unique<FakePages>(&pages); });
        TShellModules m;
        m.database = &db;
        m.documents = &docs;
        m.settings = &settings.ini;
        m.ask = ask.proc();
        // Both file dialogs are replaced by functions that return at once with an empty name, so
        // no modal file dialog can block a test.
        m.openDialog = [](const QString &) { return QString(); };
        m.saveDialog = [](const QString &) { return QString(); };
        main = std::make_unique<T_MainVelodan>(m);
    }
    void TearDown() override
    {
        // The window goes first, while the factory and the fakes it was given pointers to still
        // exist.
        main.reset();
        SetProjectPagesFactory({});
    }
    QAction *action(const char *name) const { return main->Commands->Action(QString::fromLatin1(name)); }
    // Opens an empty a.vdn as a project and leaves the actions recomputed for it. The main window
    // is shown first and pending events are run before UpdateActions(), so the rules are evaluated
    // after the new window has settled.
    T_MainVyp *open()
    {
        main->show();
        QFile f(tmp.filePath(QStringLiteral("a.vdn")));
        f.open(QIODevice::WriteOnly);
        T_MainVyp *w = main->OpenCalculation(f.fileName());
        QApplication::processEvents();
        main->Commands->UpdateActions();
        return w;
    }
    // Recomputes the actions, then triggers one as a user would. Triggering a disabled QAction
    // does nothing, so the enabled state is asserted to make that a visible failure. A failed
    // ASSERT leaves only this helper; the calling test goes on.
    void trigger(const char *name)
    {
        main->Commands->UpdateActions();
        QAction *a = action(name);
        ASSERT_TRUE(a) << name;
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
    }

    QTemporaryDir tmp;
    ShellSettings settings;
    FakeDatabase db;
    FakeDocuments docs;
    FakeAsk ask;
    FakeProjectCommands pages;
    // Declared last so that it is destroyed first, before the fakes whose addresses it received in
    // SetUp().
    std::unique_ptr<T_MainVelodan> main;
};

TEST_F(MainCommands2Test, CommandsCarryTheirCaptionsAndShortcuts)
{
    const struct {
        const char *name, *caption, *key;
    } cases[] = {
        {"acRecalc", "Přepočíst", "Ctrl+F5"},
        {"acmnAllMistnosti", "Všechny místnosti...", "Ctrl+M"},
        {"acZobrazitVysledkyVypoctu", "Výsledky výpočtu", "Alt+1"},
        {"acZobrazitVsechnyVypocty", "Výsledky všech výpočtů", "Alt+2"},
        {"acZobrazitVystupZSablony", "Kompletní výstup z šablony", "Alt+3"},
        {"acAddKonstrukce", "Přidat konstrukci z databáze", "Ctrl+Alt+K"},
        {"acAddDvere", "Přidat uzávěr z databáze", "Ctrl+Alt+U"},
        {"acAddUseKonstrukce", "Přidat použitou konstrukci", "Ctrl+Alt+P"},
        {"acAddUseDvere", "Přidat použitý uzávěr", "Ctrl+Alt+Z"},
        {"acsbRPT", "Generovat výstup z šablony", "F9"},
        {"Action2", "Kontrola pravopisu", "F8"},
        {"acPopisjednotlivchpoloek1", "&Nápověda k programu", "F1"},
        {"Action1", "Opravit data", ""},
        {"acPnBlock", "Sklad textů", ""},
        {"acVymazat1", "Obnovit...", ""},
        {"acHistorieverz1", "&Historie verzí...", ""},
    };
    for (const auto &c : cases) {
        QAction *a = action(c.name);
        ASSERT_TRUE(a) << c.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(c.caption)) << c.name;
        // QKeySequence::toString() uses the portable form by default, so the expected names stay
        // "Ctrl" and "Alt" whatever the language of the session.
        EXPECT_EQ(a->shortcut().toString(), QString::fromLatin1(c.key)) << c.name;
    }
    // The menus of the bar, in their order.
    QStringList menus;
    for (QAction *a : main->menuBar()->actions())
        menus << a->text();
    // Compared as a list, so a menu that is moved, added or missing fails the test just as a
    // changed caption or mnemonic does.
    EXPECT_EQ(menus, (QStringList{"&Soubor", "Úpr&avy", "Zobrazit", "&Nástroje", "&Konstrukce", "&Výstup", "&Okna",
                                  "&Pomoc"}));
}

TEST_F(MainCommands2Test, ProjectCommandsActOnTheActiveWindowsPages)
{
    main->Commands->UpdateActions();
    // No project is open yet, so there are no pages for these commands to act on.
    for (const char *a : {"acPnBlock", "acmnAllMistnosti", "Action1", "acAddKonstrukce", "acAddUseDvere"})
        EXPECT_FALSE(action(a)->isEnabled()) << a;
    T_MainVyp *w = open();
    ASSERT_TRUE(w);
    EXPECT_FALSE(action("acmnAllMistnosti")->isEnabled()); // the rooms have no page of their own
    // Only the fake's answer changes here; trigger() recomputes the rule from it and then finds
    // the command enabled.
    pages.rooms = true;
    trigger("acmnAllMistnosti");
    trigger("Action1");
    // The check mark mirrors CheckBoxSekce(), which starts as true. The trigger below writes false
    // into the fake, and after the next UpdateActions() the mark is gone too.
    EXPECT_TRUE(action("acPnBlock")->isChecked());
    trigger("acPnBlock");
    EXPECT_FALSE(pages.sekce);
    main->Commands->UpdateActions();
    EXPECT_FALSE(action("acPnBlock")->isChecked());

    // On this page both kinds of new item can be added without a selected compartment, while the
    // "use" commands are off.
    w->pcMain->setCurrentIndex(T_MainVyp::kStavba);
    trigger("acAddKonstrukce");
    trigger("acAddEmptyDvere");
    main->Commands->UpdateActions();
    EXPECT_FALSE(action("acAddUseKonstrukce")->isEnabled()); // only on the compartments page
    w->pcMain->setCurrentIndex(T_MainVyp::kUseky);
    main->Commands->UpdateActions();
    EXPECT_FALSE(action("acAddDvere")->isEnabled()); // no compartment selected
    // A selected compartment is what the add commands on this page wait for.
    pages.selected = true;
    trigger("acAddUseDvere");
    // The log follows the triggers above in order. The panel toggle and the checks on disabled
    // commands leave no trace in it.
    EXPECT_EQ(pages.calls, (QStringList{"rooms", "repair", "new 0 0", "new 1 1", "use 1"}));
}

TEST_F(MainCommands2Test, CommandsLivingAboveTheShellAreOffUntilGiven)
{
    main->Commands->UpdateActions();
    EXPECT_FALSE(action("acDatabzeotvor1")->isEnabled());
    int runs = 0;
    // Giving the handler is what turns the command on; trigger() would otherwise stop at its check
    // of the enabled state.
    main->Commands->SetHandler(QStringLiteral("acDatabzeotvor1"), [&runs] { ++runs; });
    trigger("acDatabzeotvor1");
    EXPECT_EQ(runs, 1);
    // The report disables itself while it runs and comes back afterwards.
    open();
    db.enabled = true;
    // Starts as true so that a handler that was never run would fail the check below.
    bool enabledMeanwhile = true;
    // Samples the action's state from inside its own run, the only moment at which the temporary
    // disabling can be seen.
    main->Commands->SetHandler(QStringLiteral("acsbRPT"), [&] { enabledMeanwhile = action("acsbRPT")->isEnabled(); });
    trigger("acsbRPT");
    EXPECT_FALSE(enabledMeanwhile);
    main->Commands->UpdateActions();
    EXPECT_TRUE(action("acsbRPT")->isEnabled());
}

// Covers both halves of dragging: AcceptsDrop() decides from the target, the list's Tag and its
// selection, and DropOn() carries the action out. In the cases, target 0 prints, 1 copies and 2 is
// the bin.
TEST_F(MainCommands2Test, DragTargetsTakeItemsOfEditableLists)
{
    TJustListBox list;
    list.addItems({QStringLiteral("a"), QStringLiteral("b")});
    const struct {
        int target, tag;
        bool selected, accepted;
    } cases[] = {
        {0, 6, true, true},   // distances print
        {0, 11, true, false}, // a list without a printed part
        {0, 2, false, false}, // nothing selected
        {1, 11, true, true},  // any list copies
        {2, 0, true, true},   // and goes to the bin
        {2, 0, false, false},
    };
    for (const auto &c : cases) {
        // The list is told apart by this dynamic property, so one widget can play several lists in
        // turn.
        list.setProperty("Tag", c.tag);
        // Row -1 clears the current row, which is the "nothing selected" case.
        list.setCurrentRow(c.selected ? 0 : -1);
        EXPECT_EQ(TMainCommands::AcceptsDrop(c.target, &list), c.accepted) << c.target << " " << c.tag;
    }
    QLineEdit plain;
    // A widget that is not such a list is refused even by the bin, which takes any selected list
    // in the cases above.
    EXPECT_FALSE(TMainCommands::AcceptsDrop(2, &plain));

    // Printing goes through the active project's pages, so a project has to be open before
    // anything is dropped on target 0.
    open();
    list.setProperty("Tag", 3);
    list.setCurrentRow(1);
    int deleted = 0;
    // Counts deletions through the list's own hook. The bin drop raises it to 1, and the print
    // drop that follows must leave it there.
    list.OnBeforeDelete = [&deleted](QObject *) { ++deleted; };
    main->Commands->DropOn(2, &list);
    main->Commands->DropOn(0, &list);
    EXPECT_EQ(deleted, 1);
    // Tag 3 selects the Cesty part. The single entry also shows that the bin drop asked nothing of
    // the project's pages.
    EXPECT_EQ(pages.calls, (QStringList{QStringLiteral("print %1").arg(int(TPrintPart::Cesty))}));
    auto *bar = main->findChild<QToolBar *>(QStringLiteral("tbPresun"));
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->isVisibleTo(main.get())); // hidden until "Nástroje" shows it
    trigger("acmnKos");
    EXPECT_TRUE(bar->isVisibleTo(main.get()));
}

TEST_F(MainCommands2Test, DefaultSettingsAreEmptiedOnlyAfterYes)
{
    main->DefaultFileName = tmp.filePath(QStringLiteral("VELODAN.DEF"));
    QFile f(main->DefaultFileName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Ten bytes: eight for the section name with its brackets and two for the line end. The size
    // tells below whether the file was left alone (10) or emptied (0).
    f.write("[Objekt]\r\n");
    // Closing flushes the buffered bytes to disk; the command and the size check both look at the
    // file itself.
    f.close();
    // The answers are used in turn: the first trigger gets "no" and must change nothing, the
    // second gets "yes" and empties the file.
    ask.answers = {mrNo, mrYes};
    trigger("acVymazat1");
    EXPECT_EQ(QFileInfo(main->DefaultFileName).size(), 10);
    trigger("acVymazat1");
    EXPECT_EQ(QFileInfo(main->DefaultFileName).size(), 0);
    ASSERT_EQ(ask.asked.size(), 2);
    EXPECT_EQ(ask.asked[0].text, QStringLiteral("Opravdu chcete obnovit původní výchozí nastavení?"));
    // The settings just dropped can still be restored.
    EXPECT_TRUE(QFileInfo::exists(tmp.filePath(QStringLiteral("__historie/VELODAN.DEF.~1~"))));
}

TEST_F(MainCommands2Test, TheVersionHistoryShipsBesideTheProgramAndItsCommandOpensIt)
{
    // The build puts the Czech history beside the program.
    const QString shipped = QFileInfo(QStringLiteral(VELODAN_EXE)).dir().filePath(QStringLiteral("Historie.txt"));
    const QString text = QString::fromUtf8(readFileBytes(shipped));
    EXPECT_TRUE(text.contains(QStringLiteral("Verze ") + QStringLiteral(VELODAN_VERSION))) << shipped.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("historie verzí")));

    QList<QUrl> opened;
    SetUrlOpener([&](const QUrl &u) { opened << u; });
    const QString beside = QDir(ProgramDir()).filePath(QStringLiteral("Historie.txt"));
    // The first half needs the file to be missing, and QFile::copy() further down does not
    // overwrite an existing one.
    ASSERT_FALSE(QFileInfo::exists(beside));
    QString shown;
    // Armed before the trigger, which blocks while the message is open. The callback reads the
    // text while the dialog still exists and then rejects it so that the command can return.
    whenModal([&](QDialog *d) {
        shown = d->findChild<QLabel *>(QStringLiteral("lbText"))->text();
        d->reject();
    });
    trigger("acHistorieverz1");
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(shown.contains(QStringLiteral("nebyl nalezen"))) << shown.toStdString();

    ASSERT_TRUE(QFile::copy(shipped, beside));
    trigger("acHistorieverz1");
    // Removed before the check, so that a failed expectation does not leave the copy behind for a
    // later run.
    QFile::remove(beside);
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(beside)});
    // The opener is global and its lambda refers to a local list, so it must not stay installed
    // after this test.
    SetUrlOpener({});
}

TEST_F(MainCommands2Test, HelpOpensThePageOfTheFocusedControlNotOfTheWindowCaption)
{
    QList<QUrl> opened;
    SetUrlOpener([&](const QUrl &u) { opened << u; });
    // The caption carries a project name in brackets, as it does with a maximised window, so that
    // a lookup by caption would give a different page from the one expected.
    main->setWindowTitle(QStringLiteral("Velodan Office - [Byt]"));
    // Owned by the main window and deliberately given a name that has no help page.
    auto *edit = new QLineEdit(main.get());
    edit->setObjectName(QStringLiteral("edNeznamaPolozka"));
    main->statusBar()->addWidget(edit);
    main->show();
    main->activateWindow();
    edit->setFocus();
    // Focus arrives through the event loop, so this waits for it. The help command reads the
    // focused widget, and without focus on the field the test would check something else.
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    trigger("acPopisjednotlivchpoloek1");
    ASSERT_EQ(opened.size(), 1);
    // A control outside the tab sheets is known by its form; a keyword
    // without a page of its own opens the page of that name, never the
    // caption's.
    EXPECT_TRUE(opened[0].toString().endsWith(QStringLiteral("=T_MainVelodan"))) << opened[0].toString().toStdString();
    SetUrlOpener({});
}

TEST_F(MainCommands2Test, AChangedIntermediateValuesOptionComputesTheShownCompartmentAgain)
{
    // The print options live in the program's settings.
    _Ini = &settings.ini;
    open();
    struct Case { bool toggle; bool recomputed; };
    // The first round accepts the dialog unchanged and must not recompute. The next two flip the
    // box there and back, and each flip must recompute.
    for (const Case c : {Case{false, false}, Case{true, true}, Case{true, true}}) {
        // Each round is judged only by its own calls.
        pages.calls.clear();
        whenModal([&](QDialog *d) {
            auto *box = d->findChild<QCheckBox *>(QStringLiteral("cbMezivysledky"));
            ASSERT_TRUE(box);
            if (c.toggle)
                box->setChecked(!box->isChecked());
            d->accept();
        });
        trigger("acSetup");
        EXPECT_EQ(pages.calls.contains(QStringLiteral("recompute")), c.recomputed) << c.toggle;
    }
    // Two flips bring the option back to where it began, which is off.
    EXPECT_FALSE(PrintOptions().Mezivysledky());
    _Ini = nullptr;
}

TEST_F(MainCommands2Test, TheFormatToolsStayWithTheTemplateWhileItIsEdited)
{
    TRichEditor projectText;
    TRichEditor *boundMeanwhile = nullptr;
    // The handler stands in for the template editor. While it runs, binding another editor must
    // have no effect, so it tries that and notes which editor is bound.
    main->Commands->SetHandler(QStringLiteral("acTemplate"), [&] {
        // A project's editor taking the focus meanwhile does not take the tools.
        main->Commands->Tools->UpdateEditor(&projectText);
        boundMeanwhile = main->Commands->Tools->ActiveEditor();
    });
    trigger("acTemplate");
    EXPECT_EQ(boundMeanwhile, nullptr);
    EXPECT_FALSE(main->Commands->InEditTemplate);
    // The same call that was refused during the template editing must work again once the command
    // has returned.
    main->Commands->Tools->UpdateEditor(&projectText);
    EXPECT_EQ(main->Commands->Tools->ActiveEditor(), &projectText);
    // projectText is destroyed at the end of this test, before the main window, so the tools must
    // let go of it first.
    main->Commands->Tools->UpdateEditor(nullptr);
}

TEST_F(MainCommands2Test, WindowListShowsTheProjectsAndActivatesTheChosenOne)
{
    T_MainVyp *first = open();
    QFile f(tmp.filePath(QStringLiteral("b.vdn")));
    f.open(QIODevice::WriteOnly);
    T_MainVyp *second = main->OpenCalculation(f.fileName());
    QApplication::processEvents();
    auto *list = main->menuBar()->findChild<QMenu *>(QStringLiteral("dxBarListWindows"));
    ASSERT_TRUE(list);
    // Sends the signal the menu gives before it opens, which fills the list without popping
    // anything up.
    emit list->aboutToShow();
    ASSERT_EQ(list->actions().size(), 2);
    QAction *checked = nullptr;
    for (QAction *a : list->actions())
        if (a->isChecked())
            checked = a;
    ASSERT_TRUE(checked);
    // The entry of the active window is marked; choosing the other one
    // makes that window active.
    T_MainVyp *active = main->ActiveProject();
    T_MainVyp *other = active == first ? second : first;
    EXPECT_TRUE(checked->text().endsWith(QFileInfo(active->FileName()).fileName()));
    for (QAction *a : list->actions())
        if (!a->isChecked())
            a->trigger();
    EXPECT_EQ(main->ActiveProject(), other);
}

TEST_F(MainCommands2Test, SpellingCheckWalksTheMisspeltWordsOfTheBoundEditor)
{
    EXPECT_FALSE(main->Commands->CheckSpelling()); // no editor bound
    ASSERT_TRUE(main->Commands->SpellChecker() && main->Commands->SpellChecker()->IsOpen())
        << "cs_CZ is installed by scripts/setup";
    TRichEditor editor(main.get());
    // Two wrong words, each appearing twice, so that changing, ignoring all and skipping can be
    // told apart by what happens to the second appearance.
    editor.setPlainText(QStringLiteral("Požární budowa a pozarni úsek budowa, pozarni."));
    main->Commands->Tools->UpdateEditor(&editor);
    using A = TMainCommands::TSpellAnswer;
    QStringList words;
    // The first "budowa" is changed, "pozarni" is ignored everywhere, and the second "budowa" is
    // skipped. That makes three questions for four misspelt words.
    QList<A> answers = {A::Zmenit, A::IgnorovatVse, A::Preskocit};
    main->Commands->SpellAsk = [&](const QString &word, const QStringList &suggestions, QString &replacement) {
        words << word;
        if (word == QStringLiteral("budowa")) {
            EXPECT_TRUE(suggestions.contains(QStringLiteral("budova")));
        }
        // Offered for each word but used only with the answer Zmenit; "pozarni" therefore stays as
        // it was in the final text.
        replacement = QStringLiteral("budova");
        // Konec is the fallback when the prepared answers run out, and a surplus question would
        // still show up in the recorded words.
        return answers.isEmpty() ? A::Konec : answers.takeFirst();
    };
    EXPECT_TRUE(main->Commands->CheckSpelling());
    // The second "pozarni" was ignored with the first; the second "budowa"
    // was skipped.
    EXPECT_EQ(words, (QStringList{"budowa", "pozarni", "budowa"}));
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("Požární budova a pozarni úsek budowa, pozarni."));
    ASSERT_FALSE(ask.asked.isEmpty());
    EXPECT_EQ(ask.asked.last().text, QStringLiteral("Kontrola pravopisu je dokončena."));
    // The editor is a local object and goes before the main window does, so it is unbound here.
    main->Commands->Tools->UpdateEditor(nullptr);
}

TEST_F(MainCommands2Test, DatabaseBarIsHiddenAndItsCommandsFollowTheirRules)
{
    main->show();
    auto *bar = main->findChild<QToolBar *>(QStringLiteral("tbDatabaze"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->windowTitle(), QStringLiteral("Databáze"));
    EXPECT_TRUE(bar->isHidden()) << "hidden until the user shows it";
    QStringList names;
    for (QAction *a : bar->actions())
        names << a->objectName();
    // The order of the buttons is part of the check.
    EXPECT_EQ(names, (QStringList{"acEditDB", "acUpdateDB", "acUpdateDBFull", "acPublicDB", "acDatabzeotvor1"}));
    db.enabled = false;
    main->Commands->UpdateActions();
    EXPECT_FALSE(action("acEditDB")->isEnabled()) << "the database is not usable";
    db.enabled = true;
    main->Commands->UpdateActions();
    EXPECT_TRUE(action("acEditDB")->isEnabled());
    // No synchronisation runs in the fake: nothing to update or publish.
    EXPECT_FALSE(action("acUpdateDB")->isEnabled());
    EXPECT_FALSE(action("acPublicDB")->isEnabled());
    main->Commands->SetHandler(QStringLiteral("acDatabzeotvor1"), [] {});
    // No UpdateActions() comes between, so SetHandler() itself has to leave the action enabled.
    EXPECT_TRUE(action("acDatabzeotvor1")->isEnabled());
}

TEST_F(MainCommands2Test, TheStyleBoxHidesWithItsBar)
{
    main->show();
    auto *bar = main->findChild<QToolBar *>(QStringLiteral("tbStyl"));
    ASSERT_TRUE(bar);
    TStyleTemplateCombo *combo = main->Commands->Tools->StyleTemplate;
    // Visible while its bar is shown, even though it stays disabled as long as no editor is bound.
    EXPECT_TRUE(combo->isVisible());
    EXPECT_FALSE(combo->isEnabled()) << "no editor bound";
    bar->hide();
    EXPECT_FALSE(combo->isVisible());
}

// A document whose heading template has its own space before.
QByteArray headingDocument(int spaceBefore)
{
    // The spacing is set on the style of heading level 1, not on a paragraph, so the saved bytes
    // differ only in their style table and can serve as a source of styles.
    RichDocument doc;
    doc.styles().paraStyles[doc.headingParaStyle(1)].spaceBefore = spaceBefore;
    return NativeFormat::Save(doc);
}

TEST_F(MainCommands2Test, DescriptionEditorsTakeTheStylesOfTheIntroductionOrOfTheTemplate)
{
    T_MainVyp *w = open();
    ASSERT_TRUE(w);
    // Opening a file for writing does not create its folder, so the template's folder is made
    // first.
    QDir().mkpath(QFileInfo(main->GetTemplateName()).absolutePath());
    QFile f(main->GetTemplateName());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The template gets 7 and the introduction 30, so the margin found later tells which of the
    // two sources was applied.
    f.write(headingDocument(7));
    f.close();
    db.uvod = headingDocument(30);

    // Placed on a sheet of the project window, which owns it from then on and has to reach it when
    // the styles change.
    auto *editor = new TRichEditor(w->tsInfoStavba);
    RichDocument &doc = editor->Document();
    QTextCursor c(doc.body());
    doc.setParaStyle(c, doc.headingParaStyle(1));
    doc.insertText(c, QStringLiteral("Úvod"), 0);
    // Clears the changed mark after the text is built, so that a mark found later can only come
    // from applying the styles.
    w->Document().SetZmena(false);

    struct Case { int volba; bool database; int space; };
    // The expected margins run 30, 7, 30, 7. Each case differs from the one before, so a call that
    // did nothing would be noticed.
    const Case cases[] = {
        {0, true, 30},    // the introduction page
        {0, false, 7},    // the page wanted but no database: the template
        {0, true, 30},
        {1, true, 7},     // the template chosen
    };
    for (const Case &k : cases) {
        settings.ini.WriteInteger(QStringLiteral("Program"), QStringLiteral("VolbaStylu"), k.volba);
        db.enabled = k.database;
        w->ApplyChangeStyle();
        EXPECT_EQ(doc.body()->firstBlock().blockFormat().topMargin(), k.space) << k.volba << " " << k.database;
        // Applying styles may change the look of the heading but not its text.
        EXPECT_EQ(editor->toPlainText(), QStringLiteral("Úvod"));
        EXPECT_FALSE(w->rZmena()) << "the project is not marked changed";
    }
    // The main window's change of the style choice reaches every window.
    settings.ini.WriteInteger(QStringLiteral("Program"), QStringLiteral("VolbaStylu"), 1);
    main->ApplyStyleChange();
    EXPECT_EQ(doc.body()->firstBlock().blockFormat().topMargin(), 7);
    EXPECT_FALSE(w->rZmena());
}

} // namespace

TEST_F(MainCommands2Test, RichActionsSitOnTheirBarsAndTheInsertBarStartsHidden)
{
    const struct {
        const char *bar, *title;
        std::vector<const char *> actions;
    } cases[] = {
        {"tbText", "Text", {"acBold", "acStrikeOut", "acOverline", "acFontGrow", "acFontShrink", "acFontColor", "acBackColor"}},
        {"tbEditor", "Editor", {"acUndo", "acEditPaste", "acFind", "acReplace"}},
        {"tbOdstavec", "Odstavec", {"acAlignCenter", "acNumbering"}},
        {"tbVlozit", "Vložit",
         {"acInsertLine", "acInsertSymbol", "acInsertHyperlink", "acInsertPageBreak", "acInsertFile", "acInsertPicture"}},
        {"tbStyl", "Styl", {"acClearFormat", "acStyleInspector"}},
        {"tbEdit", "Úpravy", {"acCutButton", "acCopyButton", "acPasteButton"}},
    };
    main->resize(1024, 700);
    main->show();
    settle();
    for (const auto &c : cases) {
        QToolBar *b = main->findChild<QToolBar *>(QString::fromLatin1(c.bar));
        ASSERT_TRUE(b) << c.bar;
        EXPECT_EQ(b->windowTitle(), QString::fromUtf8(c.title));
        QStringList names;
        for (QAction *a : b->actions())
            names << a->objectName();
        // Only the presence of the listed actions is checked; a bar may hold others, and their
        // order is free.
        for (const char *a : c.actions)
            EXPECT_TRUE(names.contains(QLatin1String(a))) << c.bar << " lacks " << a;
        // qstrcmp() returns 0 for "tbVlozit", so that bar is expected hidden, and the other five
        // are expected visible.
        EXPECT_EQ(b->isVisible(), qstrcmp(c.bar, "tbVlozit") != 0) << c.bar;
    }
}

TEST_F(MainCommands2Test, EveryVisibleBarShowsWholeInAWindow1024PixelsWide)
{
    main->show();
    // After showing, not maximised: the test screen may be narrower than the window.
    main->setWindowState(Qt::WindowNoState);
    main->setMinimumSize(1024, 700);
    main->resize(1024, 700);
    settle();
    // The window system may refuse a size, and the checks below mean nothing at any other width.
    ASSERT_EQ(main->width(), 1024);
    // The rows are laid out for the desktop's icons; a session without an
    // icon theme shows captions and cannot be judged.
    if (QIcon::fromTheme(QStringLiteral("edit-undo")).isNull())
        GTEST_SKIP() << "no icon theme in this session";
    for (QToolBar *b : main->findChildren<QToolBar *>()) {
        // Bars that are hidden, or that are not direct children of the main window, take no room
        // in its rows.
        if (!b->isVisible() || b->parentWidget() != main.get())
            continue;
        // An action that does not fit goes behind the bar's "»" button and
        // its own button is hidden.
        for (QAction *a : b->actions()) {
            if (!a->isVisible() || a->isSeparator())
                continue;
            QWidget *w = b->widgetForAction(a);
            ASSERT_TRUE(w) << b->objectName().toStdString();
            EXPECT_TRUE(w->isVisible()) << b->objectName().toStdString() << ": " << a->objectName().toStdString()
                                        << " is behind »";
        }
        // QRect::right() is left plus width minus one, so a bar that ends exactly at the edge of
        // the window gives 1023.
        EXPECT_LE(b->geometry().right(), main->width()) << b->objectName().toStdString();
    }
}

TEST_F(MainCommands2Test, EveryCaptionOfTheMainWindowIsCzech)
{
    main->show();
    settle();
    // Words of the platform's default captions that once slipped through.
    const QStringList anglicky = {"Edit", "Clear", "Format", "Cancel", "File", "View", "Help", "Window", "Insert"};
    QStringList texty;
    // The search is recursive, so it also takes in actions owned by objects nested deeper in the
    // window.
    for (QAction *a : main->findChildren<QAction *>())
        texty << a->text();
    for (QToolBar *b : main->findChildren<QToolBar *>())
        texty << b->windowTitle();
    for (const QString &t : std::as_const(texty)) {
        // The mnemonic sign is dropped before splitting, so a caption such as "&File" would be
        // caught. Whole words are compared: the bar titled "Editor" does not count as "Edit".
        const QStringList slova = QString(t).remove(u'&').split(u' ', Qt::SkipEmptyParts);
        for (const QString &slovo : slova)
            EXPECT_FALSE(anglicky.contains(slovo, Qt::CaseInsensitive)) << t.toStdString();
    }
}
