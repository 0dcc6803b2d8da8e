#include "MainWindow.h"

#include "CommandLine.h"
#include "DataFolders.h"
#include "HintPause.h"
#include "MainCommands.h"
#include "ProjectDocuments.h"
#include "ProjectWindow.h"
#include "ShellFakes.h"
#include "TestMain.h"
#include "WidgetTestUtil.h"
#include "Wizard.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMap>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

namespace {

// Owns everything the window under test points to. The tests keep the window in a local variable,
// so it is destroyed before these members; a window stored in the fixture would have to be
// declared after them.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { ClearDocuments(); }

    // Builds a window over the fixture's fakes; without an argument it gets the fake documents,
    // and the project window tests pass their real ones. The module set holds plain pointers and
    // lambdas that capture the fixture, so the window must not outlive it. Calling this again in
    // the same test reuses the same settings and database, which is how a second start is played.
    std::unique_ptr<T_MainVelodan> makeMain(IProjectDocumentFactory *docs = nullptr)
    {
        TShellModules m;
        m.database = &db;
        m.documents = docs ? docs : &documents;
        m.settings = &settings.ini;
        m.ask = ask.proc();
        // Each call notes the folder the dialog would start in and returns the prepared answer at
        // once. An empty answer stands for a cancelled dialog, and an empty openDialogFolders
        // proves that no dialog was shown.
        m.openDialog = [this](const QString &folder) {
            openDialogFolders << folder;
            return openDialogAnswer;
        };
        m.saveDialog = [this](const QString &proposed) {
            saveDialogProposals << proposed;
            return saveDialogAnswer;
        };
        // The choice arrives filled in by the caller and is changed only when a pattern is set, so
        // an empty wizardPattern tests the caller's defaults. With "Byt" the pattern becomes
        // Byt.vdpat in the WorkDir of the choice and the new name becomes "Byt". The return value
        // plays OK or Cancel.
        m.newFileWizard = [this](TNewFileChoice &choice) {
            ++wizardRuns;
            if (!wizardPattern.isEmpty()) {
                choice.PatternFileName = QDir(choice.WorkDir).filePath(wizardPattern + QStringLiteral(".vdpat"));
                choice.NewFileName = wizardPattern;
            }
            return wizardAnswer;
        };
        return std::make_unique<T_MainVelodan>(m);
    }

    // Makes an empty file and returns its full path, for code that checks whether a file exists.
    // Calling it again with the same name returns the same path and empties the file, so a test
    // may repeat the call instead of keeping the path.
    QString file(const QString &name)
    {
        const QString path = tmp.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        return path;
    }

    // The list of projects as it stands in the settings now, from the back-most window to the
    // active one. It is read afresh on each call, so it can be compared before and after a close.
    QStringList desktop()
    {
        QStringList l;
        settings.ini.ReadStrings(QStringLiteral("Desktop"), l);
        return l;
    }

    ShellSettings settings;
    FakeDatabase db;
    FakeDocuments documents;
    FakeAsk ask;
    QTemporaryDir tmp;
    QStringList openDialogFolders, saveDialogProposals;
    // The calls, the shipped structure script named by its file.
    QStringList shortCalls() const
    {
        QStringList out;
        // A script is logged as "script " followed by its whole text, so the shipped one is
        // recognised by its opening words and replaced by a short name. Every other call passes
        // through unchanged, including a script with a different beginning.
        for (const QString &c : db.calls)
            out << (c.startsWith(QLatin1String("script -- The predefined chapter texts")) ? QStringLiteral("script ReportDefine.sql") : c);
        return out;
    }

    // What the dialogs and the wizard answer next. They keep their value until a test changes
    // them, so one answer serves several calls; by default both dialogs are cancelled and the
    // wizard is accepted without a pattern.
    QString openDialogAnswer, saveDialogAnswer;
    int wizardRuns = 0;
    bool wizardAnswer = true;
    QString wizardPattern;
};

// The exact list of calls fixes their order too: the database is created, opened, given its
// structure script and only then asked for the introduction. The inner scope ends the first window
// before the second start is played.
TEST_F(MainWindowTest, AFirstStartMakesTheFoldersAndTheDatabaseAndTheNextStartDoesNot)
{
    db.reportDefineCount = 3;   // what the shipped structure script leaves in the table
    {
        auto main = makeMain();
        for (const QString &sub : {kSubVypocty, kSubVysledky, kSubSablony, kSubDatabaze})
            EXPECT_TRUE(QDir(DataDir(sub)).exists()) << sub.toStdString();
        // The unpacked templates bring the structure script, which runs once
        // they are unpacked.
        EXPECT_EQ(shortCalls(), QStringList({QStringLiteral("create Velodan.db"), QStringLiteral("open Velodan.db"),
                                             QStringLiteral("script ReportDefine.sql"),
                                             QStringLiteral("uvod Velodan Office.vdi")}));
        EXPECT_EQ(main->WorkDir, DataDir(kSubVypocty));
        EXPECT_TRUE(ask.asked.isEmpty());
        // This number stays in the settings and is found by the second start, which then neither
        // creates the database nor runs the script again.
        EXPECT_EQ(settings.ini.ReadInteger(QStringLiteral("Program"), QStringLiteral("VerzeTemplate"), 0), 90);
    }
    // Without clearing, the list below would still begin with the calls of the first start.
    db.calls.clear();
    auto again = makeMain();
    EXPECT_EQ(shortCalls(), QStringList({QStringLiteral("open Velodan.db"), QStringLiteral("uvod Velodan Office.vdi")}));
}

// The script must come from the file in the template folder and run word for word. Its text
// differs from the shipped script, so the check also shows that the start did not put the shipped
// file over it.
TEST_F(MainWindowTest, AnEmptyReportDefinitionRunsTheTemplateFoldersScript)
{
    QDir().mkpath(DataDir(kSubSablony));
    QFile f(DataDir(kSubSablony) + QStringLiteral("ReportDefine.sql"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("insert into ReportDefine values (1);");
    // Closing flushes the text to disk; the window reads the file by its path and could otherwise
    // find it still empty.
    f.close();
    settings.ini.WriteInteger(QStringLiteral("Program"), QStringLiteral("VerzeTemplate"), 90);
    QFile(DataDir(kSubSablony) + QStringLiteral("_Main.vdt")).open(QIODevice::WriteOnly);
    db.reportDefineCount = 0;
    auto main = makeMain();
    EXPECT_TRUE(db.calls.contains(QStringLiteral("script insert into ReportDefine values (1);")));

    db.calls.clear();
    db.reportDefineCount = 3;
    auto filled = makeMain();
    // Searching the joined list for the bare word catches a script with any text, not just the one
    // written above.
    EXPECT_FALSE(db.calls.join(u'|').contains(QStringLiteral("script")));
}

TEST_F(MainWindowTest, ADatabaseThatFailsToOpenIsReportedAndTheWindowIsStillMade)
{
    db.throwOnOpen = true;
    auto main = makeMain();
    ASSERT_EQ(ask.asked.size(), 1);
    EXPECT_EQ(ask.asked[0].text, QStringLiteral("Databázi nelze otevřít"));
    // In a successful start the "uvod" call follows "open". Its absence shows that nothing more is
    // asked of the database once opening has failed.
    EXPECT_FALSE(db.calls.join(u'|').contains(QStringLiteral("uvod")));
}

// Three windows are made one after another over the same settings. The first is never closed
// explicitly: its place is already stored by the time its scope ends.
TEST_F(MainWindowTest, TheWindowKeepsItsPlaceAlsoWhenTheDatabaseFailsToOpen)
{
    // Stored as the user left it: not maximized, moved from the corner.
    {
        auto main = makeMain();
        main->setWindowState(Qt::WindowNoState);
        main->setGeometry(QRect(60, 70, main->width() - 10, main->height() - 10));
    }
    // Where the stored place lands on this screen (fitted into it, no
    // smaller than the window can be) with the database opened ...
    QRect opened;
    {
        // The resulting place is measured instead of written down as numbers, because the size
        // depends on the screen the test runs on. Only the corner, which the fitting leaves alone
        // here, is compared with fixed values.
        auto main = makeMain();
        opened = main->geometry();
        EXPECT_EQ(opened.topLeft(), QPoint(60, 70));
        EXPECT_FALSE(main->windowState() & Qt::WindowMaximized);
    }
    // ... is where it lands when the database does not open.
    db.throwOnOpen = true;
    ask.answers = {mrOk};
    auto main = makeMain();
    EXPECT_FALSE(main->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(main->geometry(), opened);
}

TEST_F(MainWindowTest, TheStoredHintPauseHoldsForTheProgramsHints)
{
    settings.ini.WriteInteger(QStringLiteral("Program"), QStringLiteral("HideHintPause"), 1234);
    auto main = makeMain();
    EXPECT_EQ(HintHidePause(), 1234);
    // The pause is kept outside the window and would survive it, so it is set back for the tests
    // that run later in the same process.
    SetHintHidePause(0);
}

// The setting is in minutes and the timer in milliseconds: 15 * 60 * 1000 = 900000 and 2 * 60 *
// 1000 = 120000. Zero has to stop the timer, since a running QTimer with an interval of 0 fires on
// every pass of the event loop. A later nonzero value starts it again.
TEST_F(MainWindowTest, TheAutosaveIntervalFollowsTheMinutesAndZeroStopsIt)
{
    auto main = makeMain();
    EXPECT_EQ(main->AutoSave(), 15);
    EXPECT_EQ(main->Timer()->interval(), 900000);
    EXPECT_TRUE(main->Timer()->isActive());
    main->SetAutoSave(0);
    EXPECT_FALSE(main->Timer()->isActive());
    main->SetAutoSave(2);
    EXPECT_EQ(main->Timer()->interval(), 120000);
    EXPECT_TRUE(main->Timer()->isActive());
}

TEST_F(MainWindowTest, AnAutosaveTickSavesEveryProjectAsAutosaveFromTheBackMostToTheActive)
{
    auto main = makeMain();
    main->OpenCalculation(file(QStringLiteral("a.vdn")));
    main->OpenCalculation(file(QStringLiteral("b.vdn")));
    // Drops the "open" entries, so that the comparison below sees just what the tick did.
    documents.log.clear();
    main->TimerTick();
    EXPECT_EQ(documents.log, QStringList({QStringLiteral("auto a.vdn"), QStringLiteral("auto b.vdn")}));
    EXPECT_EQ(main->StatusPanel0->text(), QStringLiteral("Uložení hotovo"));
    // An autosave does not count as saving.
    documents.opened[0]->zmena = true;
    main->TimerTick();
    EXPECT_TRUE(documents.opened[0]->zmena);
}

// Opening a, b, c stacks them in that order, and opening b again lifts it to the front, which
// gives a, c, b from back to front. The projects close in this order too, and each goes to the top
// of the recent files, so that list comes out reversed as b, c, a.
TEST_F(MainWindowTest, ClosingWritesTheProjectsFromTheBackMostToTheActive)
{
    auto main = makeMain();
    const QString a = file(QStringLiteral("a.vdn")), b = file(QStringLiteral("b.vdn")), c = file(QStringLiteral("c.vdn"));
    main->OpenCalculation(a);
    main->OpenCalculation(b);
    main->OpenCalculation(c);
    // b becomes the active window.
    main->OpenCalculation(b);
    EXPECT_EQ(main->ProjectWindows().size(), 3);
    EXPECT_TRUE(main->close());
    EXPECT_EQ(desktop(), QStringList({a, c, b}));
    // Each closed project went to the recent files.
    EXPECT_EQ(main->RecentFiles().Items(), QStringList({b, c, a}));
}

// With a already open, the hook asks for the end in the middle of opening b. The window must still
// be there when OpenCalculation returns, with both projects in it; closing earlier would destroy
// it under the running call and lose b from the stored list.
TEST_F(MainWindowTest, AnEndRequestedWhileAProjectOpensWaitsForItsWindow)
{
    auto main = makeMain();
    main->show();
    const QString a = file(QStringLiteral("a.vdn")), b = file(QStringLiteral("b.vdn"));
    main->OpenCalculation(a);
    // The request arrives from the event loop the opening lets run, as a
    // kill or a logout does.
    BusyWindowService() = {[&](const QString &) { main->RequestClose(); }, {}};
    // The hook refers to the local window and is reachable from the whole process. The guard is
    // declared after the window, so it removes the hook before the window is destroyed, also when
    // an assertion leaves the test early.
    const auto reset = qScopeGuard([] { BusyWindowService() = {}; });
    main->OpenCalculation(b);
    EXPECT_TRUE(main->isVisible()) << "closed in the middle of opening";
    EXPECT_EQ(main->ProjectWindows().size(), 2);
    // QTRY_VERIFY runs the event loop while it waits, and that is where the kept request is
    // carried out.
    QTRY_VERIFY(!main->isVisible());
    EXPECT_EQ(desktop(), QStringList({a, b}));

    // Between openings it closes as soon as the event loop runs.
    main->show();
    main->RequestClose();
    QTRY_VERIFY(!main->isVisible());
}

// A kill right after the start: the request comes before the first showing
// has opened the projects of the command line. It is kept until they are
// open, so that they are remembered for the next start, and then acted on.
TEST_F(MainWindowTest, AnEndRequestedBeforeTheCommandLineIsOpenedWaitsForItsProjects)
{
    auto main = makeMain();
    const QString a = file(QStringLiteral("a.vdn")), b = file(QStringLiteral("b.vdn"));
    main->SetCommandLine({a, b});
    main->show();
    main->RequestClose();
    QTRY_VERIFY(!main->isVisible());
    EXPECT_EQ(main->ProjectWindows().size(), 0);
    EXPECT_EQ(desktop(), QStringList({a, b}));
    // The request is used up by the close. If it stayed set, the window would close again the next
    // time it was shown.
    EXPECT_FALSE(main->EndRequested());
}

// The second window has no parent, so closing the main window does not take it along by itself. Qt
// ends an application when its last visible top-level window closes, so one left open would keep
// the process running.
TEST_F(MainWindowTest, ClosingClosesTheWindowsBesideItSoTheProgramEnds)
{
    auto main = makeMain();
    main->show();
    // A window of its own, as the report structure is.
    QWidget beside;
    beside.setWindowTitle(QStringLiteral("Struktura PBŘ"));
    beside.show();
    EXPECT_TRUE(main->close());
    EXPECT_FALSE(beside.isVisible());
}

// All projects have to agree before anything is stored. A list written while the windows were
// still being asked would replace "/old.vdn" although the program stays open.
TEST_F(MainWindowTest, AProjectWindowThatRefusesKeepsTheProgramOpenAndWritesNothing)
{
    settings.ini.WriteStrings(QStringLiteral("Desktop"), {QStringLiteral("/old.vdn")});
    auto main = makeMain();
    main->OpenCalculation(file(QStringLiteral("a.vdn")));
    T_MainVyp *w = main->OpenCalculation(file(QStringLiteral("b.vdn")));
    // Lifts a to the front, leaving the changed b at the back. Projects close from the back, so b
    // refuses before a is reached.
    main->OpenCalculation(file(QStringLiteral("a.vdn")));
    w->Document().SetZmena(true);
    ask.answers = {mrCancel};
    EXPECT_FALSE(main->close());
    ASSERT_EQ(ask.asked.size(), 1);
    EXPECT_EQ(ask.asked[0].caption, QStringLiteral("Pozor"));
    EXPECT_EQ(ask.asked[0].text, QStringLiteral("Soubor \"") + tmp.filePath(QStringLiteral("b.vdn"))
                                     + QStringLiteral("\" není uložen, chcete jej uložit ?"));
    EXPECT_EQ(desktop(), QStringList({QStringLiteral("/old.vdn")}));
    EXPECT_EQ(main->FindOpenChild(tmp.filePath(QStringLiteral("b.vdn"))), w);

    // Yes saves it, and then the program closes.
    ask.answers = {mrYes};
    // Cancel left the change flag of b set, so the second close asks again and now takes the "yes"
    // branch.
    EXPECT_TRUE(main->close());
    EXPECT_TRUE(documents.log.contains(QStringLiteral("save b.vdn")));
}

// A path that is already open returns the existing window and lifts it, leaving the count at 2.
// "A.vdn" differs from "a.vdn" only in letter case and still counts as another project, so the
// count goes to 3.
TEST_F(MainWindowTest, OpeningAnOpenProjectBringsItsWindowForwardAndLetterCaseCounts)
{
    auto main = makeMain();
    const QString a = file(QStringLiteral("a.vdn"));
    T_MainVyp *first = main->OpenCalculation(a);
    main->OpenCalculation(file(QStringLiteral("b.vdn")));
    EXPECT_EQ(main->OpenCalculation(a), first);
    EXPECT_EQ(main->ActiveProject(), first);
    EXPECT_EQ(main->ProjectWindows().size(), 2);
    main->OpenCalculation(tmp.filePath(QStringLiteral("A.vdn")));
    EXPECT_EQ(main->ProjectWindows().size(), 3);
    // Drawing is held only while a project opens.
    EXPECT_TRUE(main->updatesEnabled());
    EXPECT_TRUE(main->ClientArea->updatesEnabled());
}

// Five arguments end in one opened project and one script. The two that begin with "$" and the
// missing file are passed over without a question, and the script is recognised although its
// extension is in capitals. Because there were arguments, no open dialog follows.
TEST_F(MainWindowTest, TheCommandLineOpensItsFilesSkipsMissingOnesAndRunsScripts)
{
    auto main = makeMain();
    const QString a = file(QStringLiteral("a.vdn"));
    const QString sql = file(QStringLiteral("x.SQL"));
    main->SetCommandLine({QStringLiteral("$$$"), QStringLiteral("$x"), a, tmp.filePath(QStringLiteral("chybi.vdn")), sql});
    main->FormShow();
    EXPECT_EQ(documents.log, QStringList({QStringLiteral("open a.vdn")}));
    EXPECT_TRUE(db.calls.contains(QStringLiteral("exec x.SQL")));
    EXPECT_TRUE(openDialogFolders.isEmpty());
}

// One stored value of the start-up setting, whether it should bring the open dialog, and how many
// project windows should exist afterwards.
struct SpusteniCase
{
    int spusteni;
    bool dialog;
    int opened;
};

class StartWithoutFiles : public MainWindowTest, public ::testing::WithParamInterface<SpusteniCase> {};

// Two projects are stored from the last time and no command line is given, so the setting alone
// decides what the first showing does. FormShow is called directly, which spares the test from
// showing the window.
TEST_P(StartWithoutFiles, TheSettingSpousteniDecides)
{
    const QString a = file(QStringLiteral("a.vdn")), b = file(QStringLiteral("b.vdn"));
    settings.ini.WriteStrings(QStringLiteral("Desktop"), {a, b});
    settings.ini.WriteInteger(QStringLiteral("Program"), QStringLiteral("Spuštění"), GetParam().spusteni);
    auto main = makeMain();
    main->FormShow();
    EXPECT_EQ(!openDialogFolders.isEmpty(), GetParam().dialog);
    EXPECT_EQ(main->ProjectWindows().size(), GetParam().opened);
}

// With 0 the dialog appears and, being cancelled by its empty answer, opens nothing. With 1 both
// stored projects come back, with 2 just one. 7 stands for a value outside these and gives neither
// a dialog nor a project.
INSTANTIATE_TEST_SUITE_P(Settings, StartWithoutFiles,
                         ::testing::Values(SpusteniCase{0, true, 0}, SpusteniCase{1, false, 2},
                                           SpusteniCase{2, false, 1}, SpusteniCase{7, false, 0}));

// The folder is recorded when a dialog opens, so a choice shows its effect one call later: the
// cancelled first call and the second both start in WorkDir, and the third starts where the second
// one's file was.
TEST_F(MainWindowTest, OpenStartsInTheFolderOfTheFileLastOpened)
{
    auto main = makeMain();
    QTemporaryDir other;
    openDialogAnswer = QString();
    main->OpenFile();   // cancelled: nothing to remember
    openDialogAnswer = other.filePath(QStringLiteral("stavba.vdn"));
    main->OpenFile();
    openDialogAnswer = QString();
    main->OpenFile();
    EXPECT_EQ(openDialogFolders, QStringList({main->WorkDir, main->WorkDir, other.path()}));
}

// The number in a new name is the count of open windows plus one. One project is open at the
// start, so the first new file is "Nový soubor 2"; after it there are two, and the one made from
// the pattern becomes "Byt 3". The cancelled run in between uses up no number.
TEST_F(MainWindowTest, NewRunsTheWizardAndStartsFromTheChosenPattern)
{
    auto main = makeMain();
    main->OpenCalculation(file(QStringLiteral("a.vdn")));
    documents.log.clear();

    // Closed without OK: nothing is created.
    wizardAnswer = false;
    main->acFileNewItem->trigger();
    EXPECT_EQ(wizardRuns, 1);
    EXPECT_TRUE(documents.log.isEmpty());
    EXPECT_EQ(main->ProjectWindows().size(), 1);

    // The default settings: "Nový soubor" numbered after the open windows.
    wizardAnswer = true;
    main->acFileNewItem->trigger();
    EXPECT_EQ(documents.log, QStringList{QStringLiteral("open Nový soubor 2.vdn")});
    ASSERT_TRUE(main->ActiveProject());
    EXPECT_EQ(main->ActiveProject()->FileName(), QDir(main->WorkDir).filePath(QStringLiteral("Nový soubor 2.vdn")));

    // A pattern names the file and is what the project starts from.
    documents.log.clear();
    wizardPattern = QStringLiteral("Byt");
    main->acFileNewItem->trigger();
    EXPECT_EQ(documents.log, (QStringList{QStringLiteral("open Byt 3.vdn"), QStringLiteral("from Byt.vdpat")}));
    // The pattern is handed over through a field of the shared documents object. It has to be
    // empty again after use, or the next new project would start from the same pattern.
    EXPECT_TRUE(documents.NewFileFrom.isEmpty());
    EXPECT_EQ(wizardRuns, 3);
}

TEST_F(MainWindowTest, TheDesktopListReopensTheFormerlyActiveProjectLast)
{
    const QString a = file(QStringLiteral("a.vdn")), b = file(QStringLiteral("b.vdn"));
    settings.ini.WriteStrings(QStringLiteral("Desktop"), {a, b});
    settings.ini.WriteInteger(QStringLiteral("Program"), QStringLiteral("Spuštění"), 1);
    auto main = makeMain();
    main->FormShow();
    ASSERT_TRUE(main->ActiveProject());
    // The list is stored from back to front and opened in the same order, so its last entry ends
    // up on top, just as the user left it.
    EXPECT_EQ(main->ActiveProject()->FileName(), b);
}

// The path is only named and no such file is made. "No" has to keep the entry, since the file may
// lie on a drive that is not connected; "Yes" removes it. Neither answer may try to open the
// project, which the empty log at the end confirms.
TEST_F(MainWindowTest, ARecentFileThatIsGoneIsOfferedForRemoval)
{
    auto main = makeMain();
    const QString gone = tmp.filePath(QStringLiteral("pryč.vdn"));
    main->AddRecentFiles(gone);
    ask.answers = {mrNo};
    main->RecentFilesClick(gone);
    EXPECT_EQ(main->RecentFiles().Items(), QStringList({gone}));
    ASSERT_EQ(ask.asked.size(), 1);
    EXPECT_EQ(ask.asked[0].text, QStringLiteral("Soubor \"") + gone
                                     + QStringLiteral("\" neexistuje!\r\rChcete jej vymazat z použitých souborů?"));
    ask.answers = {mrYes};
    main->RecentFilesClick(gone);
    EXPECT_TRUE(main->RecentFiles().Items().isEmpty());
    EXPECT_TRUE(documents.log.isEmpty());
}

// Twenty entries with a limit of 4 leave /f0 to /f3. Adding /new.vdn puts it first and pushes /f3
// out, so /new, /f0, /f1 and /f2 are stored. The limit therefore holds both on reading and on
// adding.
TEST_F(MainWindowTest, TheRecentFilesAreReadTrimmedAndWrittenBack)
{
    QStringList many;
    for (int i = 0; i < 20; ++i)
        many << QStringLiteral("/f%1.vdn").arg(i);
    settings.ini.WriteStrings(QStringLiteral("Recent Files"), many);
    settings.ini.WriteInteger(QStringLiteral("Program"), QStringLiteral("MaxHistorie"), 4);
    {
        auto main = makeMain();
        EXPECT_EQ(main->RecentFiles().Items(), many.mid(0, 4));
        main->AddRecentFiles(QStringLiteral("/new.vdn"));
    }
    QStringList stored;
    settings.ini.ReadStrings(QStringLiteral("Recent Files"), stored);
    EXPECT_EQ(stored, QStringList({QStringLiteral("/new.vdn")}) + many.mid(0, 3));
    // The status bar was on, although the window was never shown.
    EXPECT_TRUE(settings.ini.ReadBool(QStringLiteral("Program"), QStringLiteral("Stavový řádek"), false));
}

// The text of one status panel and the icon expected for it. The text is kept as UTF-8 because the
// Czech first letters lie outside ASCII.
struct IconCase
{
    int panel;
    const char *text;
    TStatusIcon icon;
};

class StatusIcons : public ::testing::TestWithParam<IconCase> {};

TEST_P(StatusIcons, AreChosenByTheFirstLetterOfThePanelsText)
{
    EXPECT_EQ(StatusIconFor(GetParam().panel, QString::fromUtf8(GetParam().text)), GetParam().icon)
        << GetParam().panel << " " << GetParam().text;
}

// The same letter means different things in different panels: "Přepočítávám" gives Calc in panel
// 2, while "Přepočet" gives no icon in panel 3. A lower-case "pocitam" counts like a capital. In
// panel 2 an unknown text gives Clear and only an empty one gives None; in panel 3 both give None.
INSTANTIATE_TEST_SUITE_P(
    Panels, StatusIcons,
    ::testing::Values(IconCase{2, "Přepočítávám", TStatusIcon::Calc}, IconCase{2, "pocitam", TStatusIcon::Calc},
                      IconCase{2, "Tisk", TStatusIcon::Print}, IconCase{2, "Word", TStatusIcon::Word},
                      IconCase{2, "Ukládám...", TStatusIcon::Save}, IconCase{2, "x", TStatusIcon::Clear},
                      IconCase{2, "", TStatusIcon::None}, IconCase{3, "Aktualizace...", TStatusIcon::DbUpdate},
                      IconCase{3, "Chyba aktualizace", TStatusIcon::DbError}, IconCase{3, "Přepočet", TStatusIcon::None},
                      IconCase{3, "", TStatusIcon::None}));

TEST_F(MainWindowTest, TheDatabaseStateGoesToPanelThree)
{
    auto main = makeMain();
    // The window hangs its callback on the database while it is being built. The assertion stops
    // the test here, because calling an empty callback on the next line would end it far less
    // clearly.
    ASSERT_TRUE(db.info);
    db.info(QStringLiteral("Aktualizace..."));
    EXPECT_EQ(main->StatusPanel3->Icon(), TStatusIcon::DbUpdate);
    // The window's own messages go to panel 2 and must not disturb the database state in panel 3.
    main->Info(QStringLiteral("Ukládám..."));
    EXPECT_EQ(main->StatusPanel2->Icon(), TStatusIcon::Save);
    EXPECT_EQ(main->StatusPanel1->width(), 160);
}

// The focus decides three things together: which name the status bar shows, whether that name can
// be copied, and whether Copy and Paste are available. The window is made active first, because a
// widget receives the keyboard focus only inside an active window.
TEST_F(MainWindowTest, TheFocusedInputControlsNameShowsAndTheClipboardMarkerDisablesPaste)
{
    auto main = makeMain();
    showActive(main.get());
    T_MainVyp *w = main->OpenCalculation(file(QStringLiteral("a.vdn")));
    auto *nazev = w->findChild<QLineEdit *>(QStringLiteral("Nazev"));
    ASSERT_TRUE(nazev);
    QApplication::clipboard()->setText(QStringLiteral("obyčejný text"));
    nazev->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(main->StatusPanel1->text(), QStringLiteral("Nazev"));
    EXPECT_TRUE(main->acmnInsertProm->isEnabled());
    EXPECT_TRUE(main->acPasteButton->isEnabled());
    // The field has the focus but no selected text, so there is nothing to copy yet.
    EXPECT_FALSE(main->acCopyButton->isEnabled());
    nazev->setText(QStringLiteral("Dům"));
    nazev->selectAll();
    main->ACChange();
    EXPECT_TRUE(main->acCopyButton->isEnabled());

    // A change of the clipboard alone updates the commands.
    QApplication::clipboard()->setText(QStringLiteral("x\r\nVelodan: SeznamID=0000000C\r\n[\\Usek\\]"));
    // The marker line stands second in the clipboard text, after "x", so the whole text has to be
    // searched and not just its beginning. ACChange is not called here: the change of the
    // clipboard must reach the commands by itself.
    QApplication::processEvents();
    EXPECT_FALSE(main->acPasteButton->isEnabled());

    main->acmnInsertProm->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Nazev"));
    // Takes back the change made by typing, so that no unsaved project is left to ask about when
    // the window goes away.
    w->Document().SetZmena(false);
}

TEST_F(MainWindowTest, AFileDialogsOwnControlsAreNoVariables)
{
    auto main = makeMain();
    showActive(main.get());
    QFileDialog dialog(main.get());
    // Qt's own dialog is built from ordinary widgets, so its name field can be found and focused.
    // A native dialog would offer no such child. The field has an object name like any input of a
    // project, and still the status bar has to stay empty.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    showActive(&dialog);
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name);
    name->setFocus();
    main->ACChange();
    EXPECT_EQ(main->StatusPanel1->text(), QString());
    EXPECT_FALSE(main->acmnInsertProm->isEnabled());
}

// There is text to paste and the focus is in an input control, yet both commands stay off, because
// they depend on an open project window.
TEST_F(MainWindowTest, WithoutAProjectTheClipboardCommandsAreOff)
{
    auto main = makeMain();
    showActive(main.get());
    main->edTemplate->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("text"));
    main->ACChange();
    EXPECT_FALSE(main->acPasteButton->isEnabled());
    EXPECT_FALSE(main->acCopyButton->isEnabled());
}

// Three files make two entries, because names beginning with an underscore are helpers and stay
// hidden. "Velodan Office" comes first although "Bytový dům" precedes it in the alphabet. Filling
// the list again keeps the user's choice by its name.
TEST_F(MainWindowTest, TheTemplateListHidesHelperTemplatesAndPutsVelodanOfficeFirst)
{
    QDir().mkpath(DataDir(kSubSablony));
    for (const char *n : {"_Main.vdt", "Bytový dům.vdt", "Velodan Office.vdt"})
        QFile(DataDir(kSubSablony) + QString::fromUtf8(n)).open(QIODevice::WriteOnly);
    auto main = makeMain();
    ASSERT_EQ(main->edTemplate->count(), 2);
    EXPECT_EQ(main->edTemplate->itemText(0), QStringLiteral("Velodan Office"));
    EXPECT_EQ(main->edTemplate->currentText(), QStringLiteral("Velodan Office"));
    EXPECT_FALSE(main->edTemplate->isEditable());
    EXPECT_EQ(main->GetTemplateName(), DataDir(kSubSablony) + QStringLiteral("Velodan Office.vdt"));
    main->edTemplate->setCurrentIndex(1);
    main->FillTemplateList();
    EXPECT_EQ(main->edTemplate->currentText(), QStringLiteral("Bytový dům"));
}

TEST_F(MainWindowTest, TheReportCommandNamesTheTemplateItGeneratesFromOrTheOneMissing)
{
    const QString kHint = QStringLiteral("Generování požární zprávy z šablony \"%1\"");
    auto main = makeMain();
    QAction *rpt = main->Commands->Action(QStringLiteral("acsbRPT"));
    ASSERT_NE(rpt, nullptr);
    // No template in the folder: nothing to generate from.
    for (const QString &f : QDir(DataDir(kSubSablony)).entryList({QStringLiteral("*.vdt")}, QDir::Files))
        QFile::remove(DataDir(kSubSablony) + f);
    // The list does not follow the folder by itself in this test; it is read again after files are
    // removed or added. The files are removed first because a first start unpacks templates into
    // this folder.
    main->FillTemplateList();
    ASSERT_EQ(main->edTemplate->count(), 0);
    main->SetTemplatename(QStringLiteral("Bytový dům"));
    EXPECT_EQ(rpt->toolTip(), QStringLiteral("Šablona \"Bytový dům\" nenalezena!"));
    EXPECT_FALSE(rpt->isEnabled());
    // … and the commands' next update keeps it so.
    main->Commands->UpdateActions();
    EXPECT_FALSE(rpt->isEnabled());
    // A project without a template names no empty one.
    main->SetTemplatename(QString());
    EXPECT_FALSE(rpt->toolTip().contains(QStringLiteral("\"\""))) << rpt->toolTip().toStdString();

    QDir().mkpath(DataDir(kSubSablony));
    for (const char *n : {"Bytový dům.vdt", "Velodan Office.vdt"})
        QFile(DataDir(kSubSablony) + QString::fromUtf8(n)).open(QIODevice::WriteOnly);
    main->FillTemplateList();
    // The rows depend on their order. "Smazaná" is not in the folder, so the choice made by the
    // row before it stays in force, which is "Bytový dům". Placed after the last row it would have
    // to expect "Velodan Office".
    const struct {
        const char *asked, *shown;
    } cases[] = {
        {"Bytový dům", "Bytový dům"},
        // A project's template gone from the folder: the one chosen now.
        {"Smazaná", "Bytový dům"},
        {"Velodan Office", "Velodan Office"},
    };
    // SetTemplatename returns the name that is really selected, which need not be the one asked
    // for. The tool tip must name that template too, as it tells the user what the report will be
    // generated from.
    for (const auto &c : cases) {
        EXPECT_EQ(main->SetTemplatename(QString::fromUtf8(c.asked)), QString::fromUtf8(c.shown)) << c.asked;
        EXPECT_EQ(rpt->toolTip(), kHint.arg(QString::fromUtf8(c.shown))) << c.asked;
    }
    // The user's choice in the list is the template the command names.
    main->edTemplate->setCurrentIndex(main->edTemplate->findText(QStringLiteral("Bytový dům")));
    EXPECT_EQ(rpt->toolTip(), kHint.arg(QStringLiteral("Bytový dům")));
}

// The project window over the real project document.
class ProjectWindowTest : public MainWindowTest
{
protected:
    // Several names may be copied from the one fixture. QFile::copy takes over the permissions of
    // the source, which may be read-only in the test data, so the copy is made writable; otherwise
    // every save would fail.
    QString copyFixture(const QString &name)
    {
        const QString path = tmp.filePath(name);
        QFile::copy(testDataPath(QStringLiteral("vdcalc/projekt.vdn")), path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return path;
    }
    // The real documents ask their own questions, apart from those of the main window. Joining
    // them to the same fakes puts all questions and save proposals into one list each, whoever
    // raised them.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        real.ask = ask.proc();
        real.saveDialog = [this](const QString &proposed) {
            saveDialogProposals << proposed;
            return saveDialogAnswer;
        };
    }
    // The calculation started by the opening has handed its result in.
    static bool waitForCalculation(T_MainVyp *w)
    {
        // The cast is made on a reference and throws for the fake documents, so this helper works
        // only with windows opened through the real ones.
        ProjectDocument &doc = dynamic_cast<TProjectDocumentAdapter &>(w->Document()).Document();
        // The wait keeps the event loop running, so the window can take over the result meanwhile.
        // After 20 seconds it gives up and returns false, which callers check with an assertion.
        return QTest::qWaitFor([&] { return !doc.Pocita(); }, 20000);
    }
    QString copyData(const QString &fixture, const QString &name)
    {
        const QString path = tmp.filePath(name);
        QFile::copy(testDataPath(fixture), path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return path;
    }
    TProjectDocuments real;
};

TEST_F(ProjectWindowTest, HasItsFivePagesInOrderWithTheRoomsTabHiddenByDefault)
{
    auto main = makeMain(&real);
    T_MainVyp *w = main->OpenCalculation(copyFixture(QStringLiteral("p.vdn")));
    ASSERT_EQ(w->pcMain->count(), 5);
    const QStringList captions = {QStringLiteral("  Stavba a objekty"), QStringLiteral("  Požární úseky  "),
                                  QStringLiteral("  Místnosti  "), QStringLiteral("  Výsledky  "),
                                  QStringLiteral("Kompletní PBŘ")};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w->pcMain->tabText(i), captions[i]);
    // The rooms page is hidden and not removed, so there are still five pages and the page indexes
    // stay valid whatever the setting says.
    EXPECT_FALSE(w->pcMain->isTabVisible(T_MainVyp::kMistnosti));
    EXPECT_EQ(w->pcMain->tabPosition(), QTabWidget::West);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("p"));

    // The setting is read when a project window is made: the same main window shows the rooms page
    // in a project opened after the change.
    settings.ini.WriteBool(QStringLiteral("Program"), QStringLiteral("Místnosti"), true);
    T_MainVyp *w2 = main->OpenCalculation(copyFixture(QStringLiteral("q.vdn")));
    EXPECT_TRUE(w2->pcMain->isTabVisible(T_MainVyp::kMistnosti));
}

// The data makes a full round: entered in one window, read straight from the saved file, then
// shown by a second window. The middle step tells a fault in writing from one in reading. Opening
// must not mark the project as changed in either window, while a typed text must.
TEST_F(ProjectWindowTest, TheProjectInformationIsBoundToObjektAndTheLayoutToDesktop)
{
    const QString path = copyFixture(QStringLiteral("p.vdn"));
    {
        auto main = makeMain(&real);
        T_MainVyp *w = main->OpenCalculation(path);
        EXPECT_FALSE(w->rZmena());
        auto *nazev = w->findChild<QLineEdit *>(QStringLiteral("Nazev"));
        ASSERT_TRUE(nazev);
        nazev->setText(QStringLiteral("Bytový dům Žižkov"));
        EXPECT_TRUE(w->rZmena());
        w->findChild<QComboBox *>(QStringLiteral("StupenDokumentace"))->setCurrentIndex(2);
        w->pcMain->setCurrentIndex(T_MainVyp::kUseky);
        w->Save(false);
        EXPECT_FALSE(w->rZmena());
        EXPECT_TRUE(main->close());
    }
    tDataFile saved = tDataFile::CreateFromFile(path);
    EXPECT_EQ(saved.ReadString(QStringLiteral("\\Objekt\\"), QStringLiteral("Nazev")), QStringLiteral("Bytový dům Žižkov"));
    // The default of -1 equals none of the expected values, so a missing entry fails the check
    // instead of passing by chance.
    EXPECT_EQ(saved.ReadInteger(QStringLiteral("\\Objekt\\"), QStringLiteral("StupenDokumentace"), -1), 2);
    EXPECT_EQ(saved.ReadInteger(QStringLiteral("\\Desktop\\"), QStringLiteral("pcMain"), -1), T_MainVyp::kUseky);
    EXPECT_EQ(saved.ReadInteger(QStringLiteral("\\Desktop\\"), QStringLiteral("verze"), -1), 5);
    EXPECT_TRUE(saved.ReadString(QStringLiteral("\\Desktop\\"), QStringLiteral("Program")).startsWith(QStringLiteral("verze ")));
    // The previous version went to the history.
    EXPECT_FALSE(QDir(tmp.filePath(QStringLiteral("__historie"))).entryList(QDir::Files).isEmpty());

    auto main = makeMain(&real);
    T_MainVyp *w = main->OpenCalculation(path);
    EXPECT_EQ(w->findChild<QLineEdit *>(QStringLiteral("Nazev"))->text(), QStringLiteral("Bytový dům Žižkov"));
    EXPECT_EQ(w->findChild<QComboBox *>(QStringLiteral("StupenDokumentace"))->currentIndex(), 2);
    EXPECT_EQ(w->ActivePage(), T_MainVyp::kUseky);
    EXPECT_FALSE(w->rZmena());
}

// The pages the project's pages bring ("Texty pro PBŘ" on "Stavba a
// objekty", the rooms page) are chosen again on reopening like the others.
TEST_F(ProjectWindowTest, ThePagesChosenAtTheSaveComeBackAlsoThoseThePagesAdd)
{
    struct NoPages : IProjectPages {
        void WriteData() override {}
    };
    // The factory is called for each project window as it is made. An index beyond the present
    // tabs cannot be selected in a QTabWidget, so the stored page can be restored only after these
    // tabs have been added.
    SetProjectPagesFactory([](T_MainVyp &w) {
        w.pcStavba->addTab(new QWidget, QStringLiteral("Texty pro PBŘ"));
        w.pcStavba->addTab(new QWidget, QStringLiteral("Konstrukce"));
        return std::make_unique<NoPages>();
    });
    const auto reset = qScopeGuard([] { SetProjectPagesFactory({}); });
    const QString path = copyFixture(QStringLiteral("p.vdn"));
    {
        auto main = makeMain(&real);
        T_MainVyp *w = main->OpenCalculation(path);
        w->pcStavba->setCurrentIndex(2);
        w->pcMain->setCurrentIndex(T_MainVyp::kStavba);
        w->findChild<QLineEdit *>(QStringLiteral("Nazev"))->setText(QStringLiteral("Změna"));
        w->Save(false);
        EXPECT_TRUE(main->close());
    }
    auto main = makeMain(&real);
    T_MainVyp *w = main->OpenCalculation(path);
    EXPECT_EQ(w->pcStavba->currentIndex(), 2);
    EXPECT_EQ(w->ActivePage(), int(T_MainVyp::kStavba));
    EXPECT_FALSE(w->rZmena());
}

// The path names no existing file, which makes this a new project, so an ordinary save has to ask
// for a name. The proposal is built from the project's title, "Garáž", and not from "nový.vdn".
// Afterwards the window carries the name that was chosen in the dialog.
TEST_F(ProjectWindowTest, ANewProjectIsSavedThroughSaveAs)
{
    auto main = makeMain(&real);
    T_MainVyp *w = main->OpenCalculation(tmp.filePath(QStringLiteral("nový.vdn")));
    w->findChild<QLineEdit *>(QStringLiteral("Nazev"))->setText(QStringLiteral("Garáž"));
    saveDialogAnswer = tmp.filePath(QStringLiteral("garáž.vdn"));
    w->Save(false);
    ASSERT_EQ(saveDialogProposals.size(), 1);
    EXPECT_EQ(saveDialogProposals[0], main->WorkDir + QStringLiteral("Garáž.vdn"));
    EXPECT_TRUE(QFileInfo::exists(saveDialogAnswer));
    EXPECT_EQ(w->FileName(), saveDialogAnswer);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("garáž"));
    EXPECT_FALSE(w->rZmena());
}

// "Uložit jako" with a name typed without ".vdn" saves a file the open
// dialog shows; a pattern keeps its extension; a file the dialog did not ask
// about is replaced only when the user says so.
TEST_F(ProjectWindowTest, SaveAsAddsTheMissingExtension)
{
    auto main = makeMain(&real);
    T_MainVyp *w = main->OpenCalculation(tmp.filePath(QStringLiteral("nový.vdn")));
    // The dot in "Budova 1.2" does not count as the start of an extension, so ".vdn" is added
    // there as well. "Sklad.VDN" is accepted in capitals and left as typed. One window is saved
    // four times, so it ends up named "Byt.vdpat", which the last check relies on.
    const struct {
        const char *typed, *saved;
    } cases[] = {
        {"Garáž", "Garáž.vdn"},
        {"Budova 1.2", "Budova 1.2.vdn"},
        {"Sklad.VDN", "Sklad.VDN"},
        {"Byt.vdpat", "Byt.vdpat"},
    };
    for (const auto &c : cases) {
        saveDialogAnswer = tmp.filePath(QString::fromUtf8(c.typed));
        main->SaveAs(w);
        EXPECT_EQ(w->FileName(), tmp.filePath(QString::fromUtf8(c.saved))) << c.typed;
        EXPECT_TRUE(QFileInfo::exists(tmp.filePath(QString::fromUtf8(c.saved)))) << c.typed;
    }
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath(QStringLiteral("Garáž"))));
    EXPECT_TRUE(ask.asked.isEmpty());

    // Another window's name: the user is asked, "Ne" keeps the file.
    const QString other = tmp.filePath(QStringLiteral("Jiný.vdn"));
    QFile::copy(tmp.filePath(QStringLiteral("Garáž.vdn")), other);
    const QByteArray before = readFileBytes(other);
    w->findChild<QLineEdit *>(QStringLiteral("Nazev"))->setText(QStringLiteral("Změněno"));
    ask.answers = {mrNo};
    // The dialog sees "Jiný", which does not exist, and raises no objection. Only the added
    // extension turns it into the existing "Jiný.vdn", so the question has to come after the name
    // is completed.
    saveDialogAnswer = tmp.filePath(QStringLiteral("Jiný"));
    main->SaveAs(w);
    ASSERT_EQ(ask.asked.size(), 1);
    EXPECT_TRUE(ask.asked[0].text.contains(QStringLiteral("již existuje"))) << ask.asked[0].text.toStdString();
    EXPECT_EQ(readFileBytes(other), before);
    EXPECT_EQ(w->FileName(), tmp.filePath(QStringLiteral("Byt.vdpat")));
}

// The copy is named by putting a tilde before the extension, p.vdn becoming p.~vdn. The project
// file has to stay the same byte for byte and the window has to remain changed, because the user
// has not saved anything yet.
TEST_F(ProjectWindowTest, AnAutosaveWritesTheCopyBesideAndLeavesTheProjectAlone)
{
    const QString path = copyFixture(QStringLiteral("p.vdn"));
    const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    auto main = makeMain(&real);
    T_MainVyp *w = main->OpenCalculation(path);
    w->findChild<QLineEdit *>(QStringLiteral("Nazev"))->setText(QStringLiteral("Změna"));
    // While the calculation runs the copy would lack its results: no copy.
    main->TimerTick();
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath(QStringLiteral("p.~vdn"))));
    ASSERT_TRUE(waitForCalculation(w));
    main->TimerTick();
    EXPECT_TRUE(QFileInfo::exists(tmp.filePath(QStringLiteral("p.~vdn"))));
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), before);
    EXPECT_TRUE(w->rZmena());
    // Closing without saving drops the copy.
    ask.answers = {mrNo};
    // "No" gives up the changes on purpose. A copy left behind would be offered as a recovery at
    // the next opening.
    EXPECT_TRUE(main->close());
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath(QStringLiteral("p.~vdn"))));
}

TEST_F(ProjectWindowTest, AnAutosaveCopyLeftBehindIsOfferedWhenTheProjectOpens)
{
    const QString path = copyFixture(QStringLiteral("p.vdn"));
    // Plays a program that ended without closing: the copy differs from the project in its title
    // only, so the title shows which of the two files was opened.
    tDataFile copy = tDataFile::CreateFromFile(path);
    copy.WriteString(QStringLiteral("\\Objekt\\"), QStringLiteral("Nazev"), QStringLiteral("Z autosave"));
    copy.SaveToFile(tmp.filePath(QStringLiteral("p.~vdn")));

    ask.answers = {mrNo};
    auto main = makeMain(&real);
    T_MainVyp *kept = main->OpenCalculation(path);
    ASSERT_EQ(ask.asked.size(), 1);
    EXPECT_EQ(ask.asked[0].caption, QStringLiteral("Obnovení souboru"));
    EXPECT_NE(kept->findChild<QLineEdit *>(QStringLiteral("Nazev"))->text(), QStringLiteral("Z autosave"));
    EXPECT_TRUE(QFileInfo::exists(tmp.filePath(QStringLiteral("p.~vdn"))));
    kept->Document().SetZmena(false);
    // The project has to be really closed; otherwise the second OpenCalculation would just lift
    // the open window and never look for the copy.
    ASSERT_TRUE(qobject_cast<QMdiSubWindow *>(kept->parentWidget())->close());
    QApplication::processEvents();

    // Written once more, so that the second round finds a copy no matter what closing the first
    // window did with it.
    copy.SaveToFile(tmp.filePath(QStringLiteral("p.~vdn")));
    ask.answers = {mrYes};
    T_MainVyp *restored = main->OpenCalculation(path);
    EXPECT_EQ(restored->findChild<QLineEdit *>(QStringLiteral("Nazev"))->text(), QStringLiteral("Z autosave"));
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath(QStringLiteral("p.~vdn"))));
    // Taking the copy replaces the project's contents, so the state before it must be kept in the
    // history.
    EXPECT_FALSE(QDir(tmp.filePath(QStringLiteral("__historie"))).entryList(QDir::Files).isEmpty());
}

TEST_F(ProjectWindowTest, ShortResultsAreTealAndErrorsRedWrappedAtThirtyCharacters)
{
    auto main = makeMain(&real);
    T_MainVyp *w = main->OpenCalculation(copyFixture(QStringLiteral("p.vdn")));
    // A carriage return separates the lines of a result, so this text makes two entries.
    w->ShowVysledek(true, QStringLiteral("SPB = II\rpv = 35,2 kg/m2"));
    ASSERT_EQ(w->VysledkyPR->count(), 2);
    EXPECT_EQ(w->VysledkyPR->item(1)->text(), QStringLiteral("pv = 35,2 kg/m2"));
    EXPECT_EQ(w->VysledkyPR->item(0)->foreground().color(), QColor(0, 128, 128));

    w->ShowVysledek(false, QStringLiteral("Pozor výška požárního úseku překračuje mezní hodnotu !"));
    ASSERT_GE(w->VysledkyPR->count(), 2);
    for (int i = 0; i < w->VysledkyPR->count(); ++i) {
        EXPECT_LE(w->VysledkyPR->item(i)->text().size(), 30) << w->VysledkyPR->item(i)->text().toStdString();
        EXPECT_EQ(w->VysledkyPR->item(i)->foreground().color(), QColor(Qt::red));
    }
    // The first line has 27 characters. The next word would bring it to 38, over the limit of 30,
    // so the break falls before it. That this is entry 0 also shows that the new text replaces the
    // earlier result instead of following it.
    EXPECT_EQ(w->VysledkyPR->item(0)->text(), QStringLiteral("Pozor výška požárního úseku"));
}

TEST_F(ProjectWindowTest, TheOpenedCompartmentsCalculationFillsTheResultList)
{
    struct Case
    {
        const char *fixture;
        bool ok;
        QStringList lines;
    };
    // The short result of the first compartment as the calculation writes
    // it, and an error wrapped at the last blank within 30 characters.
    const Case cases[] = {
        {"vdcalc/02/bez_omezeni.vdn", true,
         {"p=5,00", "a=0,90", "pa=4,50", "b=1,27", "pn=5,00", "an=0,90", "c=1,00", "Pvyp=5,72", "",
          "te=2,41 [min]", "", "SPB=I", "z=31,49", "Max bez omezení", "", "hasicí přístroje=1 (0,78)",
          "pož. hasicí jednotky=6", "Dodávka pož.vody min. 30 min,", "viz. čl. 4.2 ČSN 730873!", "p*S=150,00"}},
        {"vdcalc/02/chyby.vdn", false, {"Není možné použít", "vícepodlažní požární úsek"}},
    };
    // The tables of the standards, as the start-up makes them.
    const auto tabulky02 = std::make_unique<T_Tabulky02>();
    // The calculations need both tables as long as they run. Being declared before the main
    // window, the tables are destroyed after it.
    const auto tabulky04 = std::make_unique<T_Tabulky04>();
    QStringList states;
    real.info = [&states](const QString &text) { states << text; };
    auto main = makeMain(&real);
    for (const Case &c : cases) {
        // The main window and its earlier project stay open for the second case, so the states of
        // the first have to be dropped.
        states.clear();
        SCOPED_TRACE(c.fixture);
        T_MainVyp *w = main->OpenCalculation(copyData(QString::fromUtf8(c.fixture), QFileInfo(QString::fromUtf8(c.fixture)).fileName()));
        ASSERT_TRUE(waitForCalculation(w));
        QApplication::processEvents();
        QStringList shown;
        for (int i = 0; i < w->VysledkyPR->count(); ++i) {
            shown << w->VysledkyPR->item(i)->text();
            EXPECT_EQ(w->VysledkyPR->item(i)->foreground().color(), c.ok ? QColor(0, 128, 128) : QColor(Qt::red));
        }
        // The first error line stops at 17 characters: with "vícepodlažní" it would have exactly
        // 30, and the blank after that word would be the 31st.
        EXPECT_EQ(shown, c.lines);
        EXPECT_FALSE(w->rZmena());
        // The calculation state shows while it runs and is cleared after.
        EXPECT_TRUE(states.contains(QStringLiteral("Počítám..."))) << states.join(u'|').toStdString();
        // The index is -1 when no state was reported. value() then returns "?", so an empty list
        // fails here instead of passing for a cleared state.
        EXPECT_EQ(states.value(states.size() - 1, QStringLiteral("?")), QString());
    }
}

// Walks through one file held by another program: the second one is asked, may refuse and get no
// window, or may open it read-only. Saving then leads to a new name, and the original keeps its
// bytes.
TEST_F(ProjectWindowTest, AProjectOpenInAnotherProgramIsOfferedReadOnlyAndSavedUnderAnotherName)
{
    const QString path = copyFixture(QStringLiteral("p.vdn"));
    auto first = makeMain(&real);
    T_MainVyp *held = first->OpenCalculation(path);
    ASSERT_TRUE(held);
    // The same file by another path in the same program is the same window.
    ASSERT_TRUE(QFile::link(path, tmp.filePath(QStringLiteral("odkaz.vdn"))));
    EXPECT_EQ(first->OpenCalculation(tmp.filePath(QStringLiteral("odkaz.vdn"))), held);
    EXPECT_TRUE(ask.asked.isEmpty());

    // A second program (its own main window and documents) finds it held.
    TProjectDocuments otherDocs;
    otherDocs.ask = ask.proc();
    otherDocs.saveDialog = real.saveDialog;
    auto second = makeMain(&otherDocs);
    ask.answers = {mrNo};
    // Refusing does not return a null window but throws EAbort, and no half-made project window
    // may remain afterwards.
    EXPECT_THROW(second->OpenCalculation(path), EAbort);
    ASSERT_EQ(ask.asked.size(), 1);
    EXPECT_EQ(ask.asked[0].caption, QStringLiteral("Pozor"));
    EXPECT_TRUE(ask.asked[0].text.contains(QStringLiteral("jen pro čtení"))) << ask.asked[0].text.toStdString();
    EXPECT_TRUE(second->ProjectWindows().isEmpty());

    ask.answers = {mrYes};
    T_MainVyp *readOnly = second->OpenCalculation(path);
    ASSERT_TRUE(readOnly);
    EXPECT_TRUE(readOnly->Document().ReadOnly());
    const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    readOnly->findChild<QLineEdit *>(QStringLiteral("Nazev"))->setText(QStringLiteral("Kopie"));
    saveDialogAnswer = tmp.filePath(QStringLiteral("kopie.vdn"));
    // A read-only document cannot go back to its own path, so an ordinary save takes the way
    // through the save dialog. After that the window belongs to the new file.
    readOnly->Save(false);
    ASSERT_EQ(saveDialogProposals.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(saveDialogAnswer));
    EXPECT_EQ(QFileInfo(readOnly->FileName()).fileName(), QStringLiteral("kopie.vdn"));
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), before);
    EXPECT_FALSE(readOnly->rZmena());
}

} // namespace

namespace {

// What the project pages are told of their window's template.
struct TemplatePages : IProjectPages
{
    // The log is not owned and is written to whenever the pages are notified, so it has to outlive
    // the project window.
    explicit TemplatePages(QStringList *log) : log(log) {}
    void WriteData() override {}
    void Activated() override { *log << QStringLiteral("aktivní"); }
    // Notes only the name without folder and extension, so it can be compared directly with the
    // entries of the template list.
    void TemplateChanged(const QString &file) override { *log << QFileInfo(file).completeBaseName(); }
    QStringList *log;
};

} // namespace

// The template list belongs to the main window but shows the choice of the project in front. The
// test switches between two projects with different choices, saves both, and reopens them to see
// that neither takes over the template of the other.
TEST_F(ProjectWindowTest, EachProjectKeepsItsTemplateAcrossSwitchingAndReopening)
{
    QDir().mkpath(DataDir(kSubSablony));
    for (const char *n : {"Velodan Office.vdt", "Bytový dům.vdt"})
        QFile(DataDir(kSubSablony) + QString::fromUtf8(n)).open(QIODevice::WriteOnly);
    QMap<QString, QStringList> told;   // window title -> what its pages heard
    // The pages keep the address of their entry in the map, which is why the map is declared
    // before the windows. The title is used as the key, so it must already be set when the factory
    // runs.
    SetProjectPagesFactory([&told](T_MainVyp &w) { return std::make_unique<TemplatePages>(&told[w.windowTitle()]); });
    const auto reset = qScopeGuard([] { SetProjectPagesFactory({}); });
    const QString a = copyFixture(QStringLiteral("a.vdn")), b = copyFixture(QStringLiteral("b.vdn"));
    const auto bringForward = [](QMdiArea *area, T_MainVyp *w) {
        area->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(w->parentWidget()));
    };
    const auto choose = [](QComboBox *list, const QString &name) { list->setCurrentIndex(list->findText(name)); };
    {
        auto main = makeMain(&real);
        main->show();
        main->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
        T_MainVyp *wa = main->OpenCalculation(a);
        choose(main->edTemplate, QStringLiteral("Bytový dům"));
        EXPECT_TRUE(wa->rZmena()) << "another template is a change of the project";
        T_MainVyp *wb = main->OpenCalculation(b);
        choose(main->edTemplate, QStringLiteral("Velodan Office"));
        EXPECT_EQ(told["b"].last(), QStringLiteral("Velodan Office")) << "the chapters follow the choice";

        bringForward(main->ClientArea, wa);
        EXPECT_EQ(main->edTemplate->currentText(), QStringLiteral("Bytový dům"));
        // After a switch the notice of activation has to be the last thing the pages hear, behind
        // any change of template.
        EXPECT_EQ(told["a"].last(), QStringLiteral("aktivní")) << "the pages bind the template editor to their project";
        bringForward(main->ClientArea, wb);
        EXPECT_EQ(main->edTemplate->currentText(), QStringLiteral("Velodan Office"));
        // A saved while B is in front still writes its own choice.
        wa->Save(false);
        wb->Save(false);
        EXPECT_TRUE(main->close());
    }
    EXPECT_EQ(tDataFile::CreateFromFile(a).ReadString(kObjekt, QStringLiteral("Template")), QStringLiteral("Bytový dům"));
    EXPECT_EQ(tDataFile::CreateFromFile(b).ReadString(kObjekt, QStringLiteral("Template")), QStringLiteral("Velodan Office"));

    auto main = makeMain(&real);
    main->show();
    T_MainVyp *wa = main->OpenCalculation(a);
    EXPECT_EQ(main->edTemplate->currentText(), QStringLiteral("Bytový dům"));
    // Opening puts the stored name into the same list the user chooses from. That must not count
    // as a choice, or each opened project would ask to be saved.
    EXPECT_FALSE(wa->rZmena()) << "showing the stored template is no change";
    main->OpenCalculation(b);
    EXPECT_EQ(main->edTemplate->currentText(), QStringLiteral("Velodan Office"));
    bringForward(main->ClientArea, wa);
    EXPECT_EQ(main->edTemplate->currentText(), QStringLiteral("Bytový dům"));
    EXPECT_EQ(main->GetTemplateName(), DataDir(kSubSablony) + QStringLiteral("Bytový dům.vdt"));
}

// Each entry records the document log at its moment. "po []" proves that the window came up before
// reading began, and "po [open p.vdn]" that it went away only after the document was opened.
// Lifting an open project must add no further entry, so the count stays at 2.
TEST_F(MainWindowTest, OpeningAProjectShowsTheBusyWindowWhileItsWindowIsMade)
{
    QStringList busy;
    BusyWindowService() = {[&](const QString &f) {
                               // Up before the reading starts: a large project
                               // takes a while to read and compute.
                               busy << QStringLiteral("ukázáno %1 po [%2]").arg(QFileInfo(f).fileName(), documents.log.join(u','));
                           },
                           [&] { busy << QStringLiteral("skryto po [%1]").arg(documents.log.join(u',')); }};
    const auto reset = qScopeGuard([] { BusyWindowService() = {}; });
    auto main = makeMain();
    const QString p = file(QStringLiteral("p.vdn"));
    main->OpenCalculation(p);
    EXPECT_EQ(busy, (QStringList{"ukázáno p.vdn po []", "skryto po [open p.vdn]"}));
    // A project already open only comes forward.
    main->OpenCalculation(p);
    EXPECT_EQ(busy.size(), 2);
}
