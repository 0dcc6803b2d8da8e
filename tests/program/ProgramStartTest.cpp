/*
 * Starts the program's modules inside the test process and checks what a user would meet: dialogs,
 * windows, settings kept from one start to the next, and files opened or saved. The parts are
 * installed once for the suite; then each test calls start(), works through the modules or the
 * global objects behind them, and is cleaned up by stop(). Tests of stored settings call stop()
 * and start() again in the middle to play a second run. The DISABLED_ prefix makes googletest skip
 * the tests unless it is told to run them.
 */
#include "DataFile.h"
#include "EditNew.h"
#include "MainCommands.h"
#include "EditUserPHP.h"
#include "Ini.h"
#include "Otvor.h"
#include "PrintOptions.h"
#include "ProjectWindow.h"
#include "ProtocolFile.h"
#include "RichEditor.h"
#include "ProgramModules.h"
#include "ProgramParts.h"
#include "ProgressInfo.h"
#include "ShowDialog.h"
#include "ShowInfo.h"
#include "StartUp.h"
#include "TestMain.h"
#include "WidgetTestUtil.h"
#include "Wizard.h"
#include "markup/Tisk.h"
#include "tables/TabulkaPHP.h"
#include "tables/TableTexts.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One message the start-up wanted to show, kept with the arguments it was called with.
struct Message
{
    QString caption, text;
    unsigned style;
};

// Off until moved onto the whole-program fixture of tests/app: since the
// installation draws its own author number at first start, a window comes
// up during start() that this fixture does not drive, and every test here
// waits for it.
// The program as velodan starts it, under the tests' private home: the parts
// installed once, the modules made by the program's own start-up. Messages of
// the start-up itself are recorded instead of shown.
class Program : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        QStringList errors;
        ASSERT_TRUE(InstallProgramParts(errors)) << errors.join(u'\n').toStdString();
    }

    // Returns false when the modules do not start; the window is then not shown. A second call in
    // the same test needs stop() before it, and messages keeps adding up over both starts.
    bool start()
    {
        modules = std::make_unique<TProgramModules>();
        // The callback stands in for the message box and answers OK at once, so no start-up
        // message can block the test. It holds a pointer to the fixture, whose list it fills.
        const bool started = StartModules({QStringLiteral("/NE")}, *modules, QSize(1600, 1000),
                                          [this](const QString &c, const QString &t, unsigned s) {
                                              messages.append({c, t, s});
                                              return int(mrOk);
                                          });
        if (started)
            modules->main->show();
        return started;
    }

    // May be called at any time, also after a failed start or twice in a row, since TearDown calls
    // it again after tests that stopped the program themselves. The window is closed before its
    // owner is destroyed, so it goes through its normal closing.
    void stop()
    {
        if (modules && modules->main)
            modules->main->close();
        modules.reset();
        settle();
    }

    void TearDown() override { stop(); }

    std::unique_ptr<TProgramModules> modules;
    QList<Message> messages;
};

TEST_F(Program, DISABLED_TheUsersOwnExtinguisherTypeIsAddedInItsDialogAndKeptForTheNextStart)
{
    ASSERT_TRUE(start());
    ASSERT_TRUE(gTabulkaPHP);
    bool shown = false;
    // Set up before AddUserPHP, which does not return until the dialog is closed. The dialog is
    // filled in and confirmed from inside this handler.
    whenModal([&](QDialog *d) {
        auto *dialog = qobject_cast<T_EditUserPHP *>(d);
        shown = dialog != nullptr;
        if (!dialog) {
            // An unexpected dialog is dismissed so that the test fails on the shown flag and does
            // not hang.
            d->reject();
            return;
        }
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Parametry hasícího přístroje"));
        dialog->nazev->setText(QStringLiteral("Vlastní PG 6"));
        dialog->HJA->setText(QStringLiteral("4"));
        dialog->HJB->setText(QStringLiteral("0"));
        dialog->HaSchop->setText(QStringLiteral("21A"));
        EXPECT_TRUE(dialog->btOK->isEnabled());
        dialog->btOK->click();
    });
    EXPECT_TRUE(gTabulkaPHP->AddUserPHP());
    EXPECT_TRUE(shown);
    EXPECT_TRUE(gTabulkaPHP->IsUserPHP(QStringLiteral("Vlastní PG 6")));

    stop();
    ASSERT_TRUE(start());
    EXPECT_TRUE(gTabulkaPHP->IsUserPHP(QStringLiteral("Vlastní PG 6")));
    // Removing asks first; the answer Yes removes it.
    whenModal([](QDialog *d) {
        // The button is found by its Czech label, Ano for Yes. If there is none, the dialog is
        // rejected and the deletion check below fails.
        for (QPushButton *b : d->findChildren<QPushButton *>())
            if (b->isVisible() && b->text().contains(QStringLiteral("Ano")))
                return b->click();
        d->reject();
    });
    EXPECT_TRUE(gTabulkaPHP->DelUserPHP(QStringLiteral("Vlastní PG 6")));
    EXPECT_FALSE(gTabulkaPHP->IsUserPHP(QStringLiteral("Vlastní PG 6")));
}

TEST_F(Program, DISABLED_LongWorkShowsItsTextInTheInfoWindow)
{
    ASSERT_TRUE(start());
    ShowProgressText(QStringLiteral("Oprava databáze..."));
    ASSERT_NE(InfoWindow(), nullptr);
    EXPECT_TRUE(InfoWindow()->fInfo.contains(QStringLiteral("Oprava databáze...")));
    HideProgressText();
    // The info window exists just while a text is shown; hiding the text must remove the window
    // itself.
    EXPECT_EQ(InfoWindow(), nullptr);
}

TEST_F(Program, DISABLED_ThePrintOptionsTickedLastTimeHoldAtTheNextStart)
{
    ASSERT_TRUE(start());
    PrintOptions().SetTiskPnAn(true);
    PrintOptions().SetMezivysledky(true);
    PrintOptions().SetTiskProg(false);
    stop();
    // Forget them in memory, as a new process has them.
    PrintOptions() = TPrintOptions();

    ASSERT_TRUE(start());
    EXPECT_TRUE(PrintOptions().TiskPnAn());
    EXPECT_TRUE(PrintOptions().Mezivysledky());
    EXPECT_FALSE(PrintOptions().TiskProg());
    // Switched off again because the options object is global and would carry these settings into
    // other tests.
    PrintOptions().SetTiskPnAn(false);
    PrintOptions().SetMezivysledky(false);
}

TEST_F(Program, DISABLED_ABrokenTableOfTheUserIsShownAndTheProgramRunsOn)
{
    QTemporaryDir data;
    QFile bad(data.filePath(QStringLiteral("Tab_K.txt")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("rozsah nechranene=x\n");
    bad.close();
    SetTablesDataFolder(data.path());
    const bool started = start();
    // Reset before the assertions, since a failed ASSERT leaves the test at once and the broken
    // folder would stay set for later ones.
    SetTablesDataFolder(QString());

    ASSERT_TRUE(started);
    ASSERT_TRUE(modules->main);
    EXPECT_TRUE(modules->main->isVisible());
    // Exactly one message: the broken table is reported once and nothing else goes wrong.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].caption, QStringLiteral("Výpočet požární bezpečnosti"));
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Tabulku Tab_K.txt nelze načíst: "))) << messages[0].text.toStdString();
    // The other family's tables are there.
    EXPECT_TRUE(modules->tabulky04);
}

TEST_F(Program, DISABLED_APrintSubstitutionFileBesideTheProgramIsRead)
{
    const QString file = PrintSubstFileName();
    // Makes sure of the place before the test writes a file there and deletes it again.
    ASSERT_TRUE(file.startsWith(QCoreApplication::applicationDirPath())) << file.toStdString();
    {
        // The inner block closes the file, so its contents are on disk before the installation
        // reads them.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Tau=T\r\n");
    }
    QStringList errors;
    const bool installed = InstallProgramParts(errors);
    // Removed before the result is checked, so that a failure leaves no file beside the program.
    QFile::remove(file);
    ASSERT_TRUE(installed);
    // The file replaces the shipped list.
    EXPECT_EQ(ApplyPrintSubst(QStringLiteral("Tau=12")), QStringLiteral("T=12"));
    // With the file gone, loading again brings back the shipped list, which also restores it for
    // later tests.
    LoadPrintSubst();
    EXPECT_EQ(ApplyPrintSubst(QStringLiteral("Tau=12")), QStringLiteral("^5t^0=12"));
}

TEST_F(Program, DISABLED_TheOpeningsCatalogueLivesInTheDatabaseFolder)
{
    ASSERT_TRUE(start());
    const QString folder = modules->main->DatabaseDir();
    EXPECT_TRUE(folder.endsWith(QStringLiteral("/Databáze/"))) << folder.toStdString();
    // DatabaseDir() ends with a slash; filePath() joins the name without doubling it.
    EXPECT_EQ(SouborDatabazeOtvoru(), QDir(folder).filePath(QStringLiteral("program_tests.DBO")));
}

TEST_F(Program, DISABLED_TheStructureWindowIsOneAtATimeAndKonecClosesItWithTheProgram)
{
    ASSERT_TRUE(start());
    QAction *define = modules->main->Commands->Action(QStringLiteral("acTemplateDefine"));
    ASSERT_TRUE(define);
    // Brings the enabled states up to date before the first one is read.
    modules->main->Commands->UpdateActions();
    ASSERT_TRUE(define->isEnabled());
    define->trigger();
    // A QPointer turns null when the window is destroyed, so it can be tested after closing
    // whether the window was deleted or just hidden.
    QPointer<QWidget> structure = modules->main->Commands->StructForm;
    ASSERT_TRUE(structure);
    EXPECT_TRUE(structure->isVisible());
    EXPECT_EQ(structure->windowTitle(), QStringLiteral("Struktura PBŘ"));
    EXPECT_FALSE(define->isEnabled());

    // Closed by the user, it may be opened again.
    structure->close();
    settle();
    EXPECT_TRUE(define->isEnabled());

    define->trigger();
    // Read anew, because the second opening may have made another window.
    structure = modules->main->Commands->StructForm;
    ASSERT_TRUE(structure);
    modules->main->acExit->trigger();
    settle();
    EXPECT_FALSE(modules->main->isVisible());
    EXPECT_TRUE(!structure || !structure->isVisible());
}

TEST_F(Program, DISABLED_AProtocolOpensItsProjectWithTheProtocolAsTheReport)
{
    ASSERT_TRUE(start());
    QTemporaryDir dir;
    RichDocument protocol;
    protocol.body()->setPlainText(QStringLiteral("Protokol požárního úseku N1.01/N1"));
    const QString path = dir.filePath(QStringLiteral("kancelar.vdp"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The protocol file carries three things: the report text, the project it was made from,
        // and information holding the project's file name.
        f.write(ProtocolFile::Write(
            protocol, ProtocolFile::ProjectStream(tDataFile::CreateFromFile(testDataPath(QStringLiteral("vdcalc/02/kancelar.vdn")))),
            ProtocolFile::CurrentInfo(QStringLiteral("kancelar.vdn"))));
    }
    T_MainVyp *w = modules->main->OpenCalculation(path);
    ASSERT_TRUE(w);
    settle();
    // The project is unpacked into a folder of its own under its old name, so the window works on
    // kancelar.vdn and not on the .vdp file.
    EXPECT_TRUE(w->FileName().endsWith(QStringLiteral("/Data z protokolu/kancelar.vdn"))) << w->FileName().toStdString();
    EXPECT_EQ(w->pcMain->currentIndex(), int(T_MainVyp::kZprava));
    auto *report = w->tsZprava->findChild<TRichEditor *>();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->toPlainText(), QStringLiteral("Protokol požárního úseku N1.01/N1"));
}

TEST_F(Program, DISABLED_SaveAsOffersThePatternsTheWizardTellsTheUserToSave)
{
    ASSERT_TRUE(start());
    QTemporaryDir dir;
    QStringList filters;
    whenModal([&](QDialog *d) {
        auto *dialog = qobject_cast<QFileDialog *>(d);
        if (!dialog) {
            d->reject();
            return;
        }
        filters = dialog->nameFilters();
        dialog->selectNameFilter(kPatternFilter);
        // The name is given without an ending; .vdpat in the result must come from the chosen
        // filter, although the suggested name ended in .vdn.
        dialog->selectFile(dir.filePath(QStringLiteral("Byt")));
        d->accept();   // the file dialog's own accept, through its base
    });
    EXPECT_EQ(modules->saveDialog(dir.filePath(QStringLiteral("Nový soubor 1.vdn"))), dir.filePath(QStringLiteral("Byt.vdpat")));
    EXPECT_EQ(filters, QStringList({QStringLiteral("Výpočty Velodan (*.vdn)"), QStringLiteral("Vzory výpočtů Velodan (*.vdpat)")}));
    // The wizard's wording must equal the second filter to the letter, so that users find what
    // they were told to pick. value(1) gives an empty text for a shorter list, where an index
    // would be out of range.
    EXPECT_TRUE(TNewFileChoice().PatternDescription == filters.value(1));
}

} // namespace
