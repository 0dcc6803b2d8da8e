// What the program's own start-up wires: the user's extinguisher types, the
// info window, the print options, the user's tables, the print substitutions,
// the openings catalogue, the structure window, protocols and the save dialog.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "DataFile.h"
#include "EditNew.h"
#include "EditUserPHP.h"
#include "MainCommands.h"
#include "MainWindow.h"
#include "Otvor.h"
#include "PrintOptions.h"
#include "ProgramParts.h"
#include "ProgressInfo.h"
#include "ProjectWindow.h"
#include "ProtocolFile.h"
#include "RichEditor.h"
#include "ShowInfo.h"
#include "SingleInstance.h"
#include "Wizard.h"
#include "markup/Tisk.h"
#include "tables/TabulkaPHP.h"
#include "tables/TableTexts.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <thread>

namespace {

using ProgramStart = ProgramTest;

// A session that logs out sends SIGTERM whatever the program shows. The
// start-up's "Otevřít" kept the program up until somebody dismissed it; it
// is cancelled as its Storno would, and the program ends as "Konec" ends it,
// which in the running program ends its loop and closes its settings and
// database.
TEST_F(ProgramStart, ASignalToEndWhileTheStartUpOpenDialogIsUpEndsTheProgram)
{
    programOpenDialog = true;
    bool dismissed = false;
    onModal([&dismissed](QWidget *modal) {
        ASSERT_TRUE(qobject_cast<QFileDialog *>(modal));
        ::raise(SIGTERM);
        dismissed = waitFor([modal] { return !modal->isVisible(); });
        // Else the test would wait in the dialog for ever.
        if (!dismissed)
            static_cast<QDialog *>(modal)->reject();
    });
    ASSERT_TRUE(startProgram());
    EXPECT_TRUE(dismissed) << "the open dialog stayed up";
    ASSERT_TRUE(modalsDone());
    EXPECT_TRUE(waitFor([this] { return !mainWindow()->isVisible(); })) << "the program kept running";
    EXPECT_FALSE(mainWindow()->EndRequested());
}

TEST_F(ProgramStart, TheUsersOwnExtinguisherTypeIsAddedInItsDialogAndKeptForTheNextStart)
{
    ASSERT_TRUE(startProgram());
    ASSERT_TRUE(gTabulkaPHP);
    bool shown = false;
    onModal([&](QWidget *d) {
        auto *dialog = qobject_cast<T_EditUserPHP *>(d);
        shown = dialog != nullptr;
        ASSERT_NE(dialog, nullptr) << d->metaObject()->className();
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Parametry hasicího přístroje"));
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

    endProgram();
    ASSERT_TRUE(startProgram());
    EXPECT_TRUE(gTabulkaPHP->IsUserPHP(QStringLiteral("Vlastní PG 6")));
    // Removing asks first; the answer Yes removes it.
    answerMessage(QStringLiteral("Vlastní PG 6"), QStringLiteral("Ano"));
    EXPECT_TRUE(gTabulkaPHP->DelUserPHP(QStringLiteral("Vlastní PG 6")));
    EXPECT_FALSE(gTabulkaPHP->IsUserPHP(QStringLiteral("Vlastní PG 6")));
}

TEST_F(ProgramStart, LongWorkShowsItsTextInTheInfoWindow)
{
    ASSERT_TRUE(startProgram());
    ShowProgressText(QStringLiteral("Oprava databáze..."));
    ASSERT_NE(InfoWindow(), nullptr);
    EXPECT_TRUE(InfoWindow()->fInfo.contains(QStringLiteral("Oprava databáze...")));
    HideProgressText();
    EXPECT_EQ(InfoWindow(), nullptr);
}

TEST_F(ProgramStart, ThePrintOptionsTickedLastTimeHoldAtTheNextStart)
{
    ASSERT_TRUE(startProgram());
    PrintOptions().SetTiskPnAn(true);
    PrintOptions().SetMezivysledky(true);
    PrintOptions().SetTiskProg(false);
    endProgram();
    // Forget them in memory, as a new process has them.
    PrintOptions() = TPrintOptions();

    ASSERT_TRUE(startProgram());
    EXPECT_TRUE(PrintOptions().TiskPnAn());
    EXPECT_TRUE(PrintOptions().Mezivysledky());
    EXPECT_FALSE(PrintOptions().TiskProg());
    PrintOptions().SetTiskPnAn(false);
    PrintOptions().SetMezivysledky(false);
}

// One bad value in a table of the user's own: the user is told the file, the
// line and the folder, and every calculation of the standard goes on with
// the shipped table.
TEST_F(ProgramStart, ABrokenTableOfTheUserIsToldAndTheShippedOneIsUsed)
{
    QTemporaryDir data;
    QByteArray text;
    {
        QFile shipped(QStringLiteral(":/tables/tab_MaxRozm.txt"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        text = shipped.readAll();
    }
    const qsizetype at = text.indexOf("0,4\t150");
    ASSERT_GT(at, 0);
    text.replace(at + 4, 3, "sto40");
    QFile bad(data.filePath(QStringLiteral("tab_MaxRozm.txt")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(text);
    bad.close();
    SetTablesDataFolder(data.path());
    QString caption, said;
    onModal([&](QWidget *box) {
        caption = box->windowTitle();
        said = textsOf(box);
        pressButton(box, QStringLiteral("OK"));
    });
    const bool started = startProgram();
    SetTablesDataFolder(QString());

    ASSERT_TRUE(started);
    ASSERT_TRUE(mainWindow());
    EXPECT_TRUE(mainWindow()->isVisible());
    EXPECT_TRUE(modalsDone());
    EXPECT_EQ(caption, QStringLiteral("Výpočet požární bezpečnosti"));
    for (const QString &part : {QStringLiteral("tab_MaxRozm.txt"), QStringLiteral("řádek 5"), QStringLiteral("'sto40'"),
                                QDir::toNativeSeparators(data.path()), QStringLiteral("Použije se tabulka dodaná s programem.")})
        EXPECT_TRUE(said.contains(part)) << part.toStdString() << " not in: " << said.toStdString();
    ASSERT_TRUE(modules().tabulky02);
    ASSERT_TRUE(modules().tabulky04);

    // The compartments of the standard are computed.
    T_MainVyp *w = openOfficeExample();
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    waitRecalculation();
    QStringList vysledky;
    for (int i = 0; i < w->VysledkyPR->count(); ++i)
        vysledky << w->VysledkyPR->item(i)->text();
    EXPECT_FALSE(vysledky.isEmpty());
    EXPECT_FALSE(vysledky.join(u'\n').contains(QStringLiteral("nejsou načteny"))) << vysledky.join(u'\n').toStdString();
    EXPECT_TRUE(vysledky.join(u'\n').contains(QStringLiteral("SPB"))) << vysledky.join(u'\n').toStdString();
}

TEST_F(ProgramStart, APrintSubstitutionFileBesideTheProgramIsRead)
{
    const QString file = PrintSubstFileName();
    ASSERT_TRUE(file.startsWith(QCoreApplication::applicationDirPath())) << file.toStdString();
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Tau=T\r\n");
    }
    QStringList errors;
    const bool installed = InstallProgramParts(errors);
    QFile::remove(file);
    ASSERT_TRUE(installed);
    // The file replaces the shipped list.
    EXPECT_EQ(ApplyPrintSubst(QStringLiteral("Tau=12")), QStringLiteral("T=12"));
    LoadPrintSubst();
    EXPECT_EQ(ApplyPrintSubst(QStringLiteral("Tau=12")), QStringLiteral("^5t^0=12"));
}

TEST_F(ProgramStart, TheOpeningsCatalogueLivesInTheDatabaseFolder)
{
    ASSERT_TRUE(startProgram());
    const QString folder = mainWindow()->DatabaseDir();
    EXPECT_EQ(QDir(folder), QDir(dataFile(QStringLiteral("Databáze"), QString())));
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    EXPECT_EQ(SouborDatabazeOtvoru(), QDir(folder).filePath(program + QStringLiteral(".DBO")));
}

TEST_F(ProgramStart, TheStructureWindowIsOneAtATimeAndKonecClosesItWithTheProgram)
{
    ASSERT_TRUE(startProgram());
    QAction *define = mainWindow()->Commands->Action(QStringLiteral("acTemplateDefine"));
    ASSERT_TRUE(define);
    mainWindow()->Commands->UpdateActions();
    ASSERT_TRUE(define->isEnabled());
    define->trigger();
    QPointer<QWidget> structure = mainWindow()->Commands->StructForm;
    ASSERT_TRUE(structure);
    EXPECT_TRUE(structure->isVisible());
    EXPECT_EQ(structure->windowTitle(), QStringLiteral("Struktura PBŘ"));
    EXPECT_FALSE(define->isEnabled());

    // Closed by the user, it may be opened again.
    structure->close();
    EXPECT_TRUE(waitFor([&] { return define->isEnabled(); }, 5000));

    define->trigger();
    structure = mainWindow()->Commands->StructForm;
    ASSERT_TRUE(structure);
    trigger(QStringLiteral("acExit"));
    EXPECT_TRUE(waitFor([&] { return !mainWindow()->isVisible(); }, 5000));
    EXPECT_TRUE(!structure || !structure->isVisible());
}

TEST_F(ProgramStart, AProtocolOpensItsProjectWithTheProtocolAsTheReport)
{
    ASSERT_TRUE(startProgram());
    RichDocument protocol;
    protocol.body()->setPlainText(QStringLiteral("Protokol požárního úseku N1.01/N1"));
    const QString path = dataFile(QStringLiteral("Výsledky"), QStringLiteral("kancelar.vdp"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ProtocolFile::Write(
            protocol, ProtocolFile::ProjectStream(tDataFile::CreateFromFile(testDataPath(QStringLiteral("vdcalc/02/kancelar.vdn")))),
            ProtocolFile::CurrentInfo(QStringLiteral("kancelar.vdn"))));
    }
    answerOpenDialog(path);
    trigger(QStringLiteral("acFileOpenItem"));
    ASSERT_TRUE(waitFor([&] { return activeProject() != nullptr; }, 5000));
    T_MainVyp *w = activeProject();
    EXPECT_TRUE(w->FileName().endsWith(QStringLiteral("/Data z protokolu/kancelar.vdn"))) << w->FileName().toStdString();
    EXPECT_EQ(w->pcMain->currentIndex(), int(T_MainVyp::kZprava));
    auto *report = w->tsZprava->findChild<TRichEditor *>();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->toPlainText(), QStringLiteral("Protokol požárního úseku N1.01/N1"));
}

TEST_F(ProgramStart, SaveAsOffersThePatternsTheWizardTellsTheUserToSave)
{
    ASSERT_TRUE(startProgram());
    QTemporaryDir dir;
    QStringList filters;
    onModal([&](QWidget *d) {
        auto *dialog = qobject_cast<QFileDialog *>(d);
        ASSERT_NE(dialog, nullptr) << d->metaObject()->className();
        filters = dialog->nameFilters();
        dialog->selectNameFilter(kPatternFilter);
        // The name typed as a user types it, after the filter was chosen.
        dialog->setDirectory(dir.path());
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("Byt"));
        static_cast<QDialog *>(dialog)->accept();   // the dialog's own accept, through its base
    });
    // The program's own save dialog, not the answers the other tests give.
    EXPECT_EQ(ProgramSaveDialog(dir.filePath(QStringLiteral("Nový soubor 1.vdn"))), dir.filePath(QStringLiteral("Byt.vdpat")));
    EXPECT_EQ(filters, QStringList({QStringLiteral("Výpočty Velodan (*.vdn)"), QStringLiteral("Vzory výpočtů Velodan (*.vdpat)")}));
    EXPECT_TRUE(TNewFileChoice().PatternDescription == filters.value(1));
}

// A template opened while the program runs (a second start with the
// template, as a double click on the file does) is edited in the running
// program, and closing its editor leaves the program and the user's project
// open: only a program started for the template ends with its editor.
TEST_F(ProgramStart, ATemplateHandedToTheRunningProgramLeavesItRunning)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openOfficeExample();
    ASSERT_NE(w, nullptr);
    const QString tpl = dataFile(QStringLiteral("Šablony"), QStringLiteral("Velodan Office.vdt"));
    ASSERT_TRUE(QFileInfo::exists(tpl));

    // The running program's channel, under a name of this test alone.
    const QString windowClass = QStringLiteral("T_MainVelodan-test-%1").arg(QCoreApplication::applicationPid());
    InstanceChannel channel;
    QStringList pending;
    ConnectInstanceChannel(channel, pending);
    ASSERT_TRUE(channel.listen(windowClass));

    QString edited;
    onModal([&](QWidget *editor) {
        edited = editor->windowTitle();
        editor->close();
    });
    // The second start hands the template over and waits for the answer.
    std::atomic<bool> answered{false};
    bool confirmed = false;
    std::thread second([&] {
        confirmed = ActivateRunningInstance(windowClass, {tpl});
        answered = true;
    });
    const bool done = waitFor([&] { return modalsDone() && answered; }, 30000);
    second.join();
    ASSERT_TRUE(done);
    EXPECT_TRUE(confirmed);
    EXPECT_TRUE(edited.contains(QStringLiteral("Velodan Office.vdt"))) << edited.toStdString();
    QTest::qWait(100);
    EXPECT_TRUE(mainWindow()->isVisible()) << "the program ended with the editor";
    EXPECT_TRUE(mainWindow()->ProjectWindows().contains(w));
    EXPECT_TRUE(pending.isEmpty());
}

} // namespace
