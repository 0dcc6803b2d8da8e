// What a user meets in the shell's own windows and messages: the caption of
// error boxes, hints that go when their step is over, help without a browser,
// the computer's information, quitting with an unsaved report structure, the
// open dialog and the notes.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "AppHint.h"
#include "HelpDialog.h"
#include "HintPause.h"
#include "IniMain.h"
#include "MainCommands.h"
#include "MainWindow.h"
#include "ProgramModules.h"
#include "ProjectWindow.h"
#include "T_Editor.h"
#include "RichEditor.h"
#include "Nastaveni.h"
#include "ReportStructWindow.h"
#include "SlotGuard.h"
#include "Errors.h"
#include "Functions.h"
#include "TestMain.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

namespace {

class ShellWindows : public ProgramTest
{
};

TEST_F(ShellWindows, ErrorBoxesAreCaptionedWithTheProgramsTitle)
{
    ASSERT_TRUE(startProgram());
    QString caption;
    onModal([&caption](QWidget *box) {
        caption = box->windowTitle();
        pressButton(box, QStringLiteral("OK"));
    });
    RunGuarded([] { throw Exception(QStringLiteral("Soubor nelze uložit.")); });
    EXPECT_EQ(caption, QStringLiteral("Výpočet požární bezpečnosti"));
}

// Closing a project with unsaved changes asks in the program's message
// dialog: the question icon, Ano/Ne/Storno, nothing to tick that would let
// the question answer itself next time; Storno keeps the project open.
TEST_F(ShellWindows, ClosingAnUnsavedProjectAsksInTheProgramsMessageDialog)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openOfficeExample();
    ASSERT_TRUE(w);
    w->Document().SetZmena(true);
    const QImage question = QApplication::style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32).toImage();
    for (const char *answer : {"Storno", "Ne"}) {
        QString caption, said;
        QStringList buttons;
        bool questionIcon = false;
        int boxes = -1;
        onModal([&](QWidget *box) {
            caption = box->windowTitle();
            said = textsOf(box);
            auto *image = box->findChild<QLabel *>(QStringLiteral("Image"));
            questionIcon = image && image->pixmap().toImage() == question;
            boxes = int(box->findChildren<QCheckBox *>().size());
            for (QAbstractButton *b : box->findChildren<QAbstractButton *>())
                if (b->isVisible())
                    buttons << b->text().remove(u'&');
            pressButton(box, QString::fromUtf8(answer));
        });
        trigger(QStringLiteral("acFileCloseItem"));
        ASSERT_TRUE(modalsDone()) << answer;
        EXPECT_EQ(caption, QStringLiteral("Pozor"));
        EXPECT_TRUE(said.contains(QStringLiteral("není uložen, chcete jej uložit\u00A0?"))) << said.toStdString();
        EXPECT_TRUE(questionIcon) << answer;
        EXPECT_EQ(boxes, 0) << answer;
        buttons.sort();
        EXPECT_EQ(buttons, (QStringList{QStringLiteral("Ano"), QStringLiteral("Ne"), QStringLiteral("Storno")}));
        if (QByteArray(answer) == "Storno") {
            EXPECT_EQ(mainWindow()->ProjectWindows().size(), 1);
        }
    }
    // Ne: closed without saving.
    EXPECT_TRUE(waitFor([this] { return mainWindow()->ProjectWindows().isEmpty(); }, 3000));
}

// "Změnit úvodní stránku" on the page "Šablona": the template editor edits
// the page without the section commands of templates; once the page is
// saved, its style can be chosen for the report and OK keeps the choice.
TEST_F(ShellWindows, AnIntroductionPageEditedInTheSettingsOffersItsStyle)
{
    ASSERT_TRUE(startProgram());
    bool styleOfferedBefore = true, sectionsShown = true, saved = false;
    QString styleAfter;
    bool styleEnabledAfter = false;
    onModal([&](QWidget *dialog) {
        auto *d = qobject_cast<T_Nastaveni *>(dialog);
        ASSERT_NE(d, nullptr) << "not the settings: " << dialog->metaObject()->className();
        for (QWidget *w = d->btEditUvod; w && !w->isWindow(); w = w->parentWidget())
            if (auto *pages = qobject_cast<QStackedWidget *>(w->parentWidget()))
                pages->setCurrentWidget(w);
        styleOfferedBefore = d->cbVolbaStylu->isEnabled() || d->cbVolbaStylu->currentIndex() >= 0;
        onModal([&](QWidget *modal) {
            auto *editor = qobject_cast<T_Editor *>(modal);
            if (!editor) {
                ADD_FAILURE() << "not the template editor: " << modal->metaObject()->className();
                modal->close();
                return;
            }
            sectionsShown = editor->actions.value(QStringLiteral("acInsertSection"))->isVisible();
            TRichEditor *e = editor->ActiveEditor();
            e->moveCursor(QTextCursor::End);
            typeKeys(e, QStringLiteral("Projektant: Ing. Novák"));
            editor->actions.value(QStringLiteral("acSave"))->trigger();
            saved = !e->document()->isModified();
            editor->close();
        });
        QTest::mouseClick(d->btEditUvod, Qt::LeftButton);
        styleAfter = d->cbVolbaStylu->currentText();
        styleEnabledAfter = d->cbVolbaStylu->isEnabled();
        pressButton(d, QStringLiteral("OK"));
    });
    trigger(QStringLiteral("acSetup"));
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }));
    EXPECT_FALSE(styleOfferedBefore) << "no page edited yet: no style to choose";
    EXPECT_FALSE(sectionsShown);
    EXPECT_TRUE(saved);
    EXPECT_EQ(styleAfter, QStringLiteral("použít styl úvodní stránky"));
    EXPECT_TRUE(styleEnabledAfter);
    EXPECT_EQ(mainWindow()->Settings().ReadInteger(QStringLiteral("Program"), QStringLiteral("VolbaStylu"), -1), 0);
}

TEST_F(ShellWindows, AHintGoesOnceItsStepIsOver)
{
    ASSERT_TRUE(startProgram());
    const int pause = HintHidePause();
    SetHintHidePause(300);
    QLabel *panel = mainWindow()->StatusPanel0;
    T_MainVyp *w = openOfficeExample();
    ASSERT_TRUE(w);
    // Saving says what it does while it does it, and no longer.
    w->Document().SetZmena(true);
    saveProject();
    EXPECT_FALSE(panel->text().startsWith(QStringLiteral("Ukládám data do souboru"))) << panel->text().toStdString();
    // A hint of what was just done stays a moment, then goes.
    ShowAppHint(QStringLiteral("Export výstupu do PDF hotov. Zpráva je uložena do souboru \"x.pdf\"."));
    EXPECT_TRUE(panel->text().startsWith(QStringLiteral("Export výstupu do PDF hotov.")));
    EXPECT_TRUE(waitFor([panel] { return panel->text().isEmpty(); }, 3000)) << panel->text().toStdString();
    // So do the hints of the commands the mouse went over.
    mainWindow()->statusBar()->showMessage(QStringLiteral("Šablona \"Velodan Office\""));
    EXPECT_TRUE(waitFor([panel] { return panel->text().isEmpty(); }, 3000)) << panel->text().toStdString();
    SetHintHidePause(pause);
}

// A status tip (the mouse over a command, the report window's "Export
// výstupu do PDF hotov") shows in the hint panel like every other hint: the
// status bar's own message would cover the panels and the progress bar and
// stay there until another tip came.
TEST_F(ShellWindows, AStatusTipShowsInTheHintPanelAndCoversNothing)
{
    ASSERT_TRUE(startProgram());
    const int pause = HintHidePause();
    const auto restorePause = qScopeGuard([pause] { SetHintHidePause(pause); });
    SetHintHidePause(300);
    QStatusBar *bar = mainWindow()->statusBar();
    QLabel *panel = mainWindow()->StatusPanel0;
    const QString said = QStringLiteral("Export výstupu do PDF hotov. Zpráva je uložena do souboru \"x.pdf\".");
    QStatusTipEvent tip(said);
    QCoreApplication::sendEvent(mainWindow(), &tip);
    EXPECT_EQ(panel->text(), said);
    EXPECT_TRUE(panel->isVisibleTo(bar));
    EXPECT_TRUE(bar->currentMessage().isEmpty()) << bar->currentMessage().toStdString();
    EXPECT_TRUE(waitFor([panel] { return panel->text().isEmpty(); }, 3000)) << panel->text().toStdString();
    EXPECT_TRUE(bar->currentMessage().isEmpty()) << bar->currentMessage().toStdString();
    EXPECT_TRUE(panel->isVisibleTo(bar));
    // An empty tip (the mouse has left the command, the step is over)
    // clears the panel at once.
    SetHintHidePause(60000);
    QStatusTipEvent busy(QStringLiteral("Exportuji výstup do PDF..."));
    QCoreApplication::sendEvent(mainWindow()->StatusPanel1, &busy);
    EXPECT_EQ(panel->text(), QStringLiteral("Exportuji výstup do PDF..."));
    QStatusTipEvent over{QString()};
    QCoreApplication::sendEvent(mainWindow()->StatusPanel1, &over);
    EXPECT_TRUE(panel->text().isEmpty()) << panel->text().toStdString();
}

TEST_F(ShellWindows, HelpWithoutABrowserSaysWhereThePageIs)
{
    ASSERT_TRUE(startProgram());
    QList<QUrl> asked;
    SetSystemUrlOpener([&asked](const QUrl &url) {
        asked << url;
        return false;
    });
    answerMessage(QStringLiteral("https://napoveda.velodan.cz/"), QStringLiteral("OK"));
    trigger(QStringLiteral("acPopisjednotlivchpoloek1"));
    SetSystemUrlOpener({});
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(modalsDone());
}

// The system's opener started but no program took the file: xdg-open ends
// with its own code, and the user is told where the file is.
TEST_F(ShellWindows, TheVersionHistorySaysWhereItIsWhenNoProgramOpensIt)
{
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString record = bin.filePath(QStringLiteral("opened.txt"));
    const QString opener = bin.filePath(QStringLiteral("xdg-open"));
    const QByteArray path = qgetenv("PATH");
    const auto restorePath = qScopeGuard([path] { qputenv("PATH", path); });
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    ASSERT_TRUE(startProgram());
    const QString history = QDir(ProgramDir()).filePath(QStringLiteral("Historie.txt"));
    const bool shipped = QFileInfo::exists(history);
    if (!shipped) {
        QFile text(history);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("Verze 1\n");
    }
    const auto removeCopy = qScopeGuard([&] {
        if (!shipped)
            QFile::remove(history);
    });

    const struct
    {
        int exitCode;
        bool told;
    } cases[] = {{3, true}, {4, true}, {0, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.exitCode);
        QFile::remove(record);
        QFile script(opener);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Written aside and moved into place: the record is read as soon as
        // it is there, and the shell creates a file before writing it.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$*\" > '%1.part' && mv '%1.part' '%1'\nexit %2\n")
                         .arg(record)
                         .arg(c.exitCode)
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (c.told)
            answerMessage(QStringLiteral("\"") + history + QStringLiteral("\""), QStringLiteral("OK"));
        trigger(QStringLiteral("acHistorieverz1"));
        ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(record) && modalsDone(); }, 10000));
        QFile opened(record);
        ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(opened.readAll()), history);
        // An opener that took the file is not answered by a message.
        QTest::qWait(300);
    }
}

TEST(ShellMessages, AFileNoProgramOpensIsNamedWithItsPlace)
{
    const QString text = NoOpenerText(QUrl::fromLocalFile(QStringLiteral("/opt/velodan/Historie.txt")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"/opt/velodan/Historie.txt\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("textovém editoru"))) << text.toStdString();
}

TEST_F(ShellWindows, TheComputersInformationIsLinuxsInCzech)
{
    ASSERT_TRUE(startProgram());
    QString texts;
    onModal([&texts](QWidget *box) {
        texts = textsOf(box);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Informace o počítači"));
        pressButton(box, QStringLiteral("OK"));
    });
    trigger(QStringLiteral("acOpotai1"));
    ASSERT_TRUE(modalsDone());
    EXPECT_TRUE(texts.contains(QStringLiteral("Jádro Linuxu: "))) << texts.toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Systém: "))) << texts.toStdString();
    // The memory in a unit, with the decimal comma, not a bare count of kilobytes.
    static const QRegularExpression memory(QStringLiteral("Paměť: \\d{1,3}(\\x{00A0}\\d{3})*(,\\d)? [GMk]B\\s"));
    EXPECT_TRUE(memory.match(texts).hasMatch()) << texts.toStdString();
    for (const char *windowsOnly : {"Widows", "Windows", "unknown", "Organizace", "Registrováno"})
        EXPECT_FALSE(texts.contains(QString::fromUtf8(windowsOnly))) << windowsOnly << ": " << texts.toStdString();
}

TEST_F(ShellWindows, QuittingAsksAboutTheUnsavedReportStructureAndStornoKeepsEverything)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *project = openOfficeExample();
    ASSERT_TRUE(project);
    trigger(QStringLiteral("acTemplateDefine"));
    QPointer<QWidget> structure = mainWindow()->Commands->StructForm;
    ASSERT_TRUE(structure);
    auto *window = qobject_cast<TReportStruct *>(structure.data());
    ASSERT_TRUE(window);
    window->SetStructChanged(true);

    // Storno: the structure, the project and the program stay.
    answerMessage(QStringLiteral("Pozor změny struktury nejsou uloženy"), QStringLiteral("Storno"));
    mainWindow()->close();
    EXPECT_TRUE(modalsDone());
    EXPECT_TRUE(mainWindow()->isVisible());
    EXPECT_TRUE(structure && structure->isVisible());
    EXPECT_EQ(mainWindow()->ProjectWindows().size(), 1);

    // Ne: the structure goes unsaved and the program ends.
    answerMessage(QStringLiteral("Pozor změny struktury nejsou uloženy"), QStringLiteral("Ne"));
    mainWindow()->close();
    EXPECT_TRUE(modalsDone());
    EXPECT_FALSE(mainWindow()->isVisible());
}

// "Konec" asks every open project and the report structure before it closes
// any window: Storno at any of its questions leaves every window as it was,
// also a window that had nothing to ask (the structure) or whose question
// was answered Ne (the project).
TEST_F(ShellWindows, StornoAtAnyQuestionOfKonecLeavesEveryWindowAsItWas)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *project = openOfficeExample();
    ASSERT_TRUE(project);
    trigger(QStringLiteral("acTemplateDefine"));
    QPointer<QWidget> structure = mainWindow()->Commands->StructForm;
    ASSERT_TRUE(structure);
    auto *window = qobject_cast<TReportStruct *>(structure.data());
    ASSERT_TRUE(window);

    const QString projectAsks = QStringLiteral("chcete jej uložit");
    const QString structureAsks = QStringLiteral("Pozor změny struktury nejsou uloženy");
    const struct
    {
        const char *what;
        bool structureChanged;
        const char *projectAnswer;
        const char *structureAnswer; // nullptr: the structure has nothing to ask
    } cases[] = {
        {"Storno at the project, the structure unchanged", false, "Storno", nullptr},
        {"Storno at the project, the structure changed", true, "Storno", nullptr},
        {"Ne at the project, Storno at the structure", true, "Ne", "Storno"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        project->Document().SetZmena(true);
        window->SetStructChanged(c.structureChanged);
        answerMessage(projectAsks, QString::fromUtf8(c.projectAnswer));
        if (c.structureAnswer)
            answerMessage(structureAsks, QString::fromUtf8(c.structureAnswer));
        trigger(QStringLiteral("acExit"));
        EXPECT_TRUE(waitFor([this] { return modalsDone(); }, 5000));
        EXPECT_TRUE(mainWindow()->isVisible());
        ASSERT_TRUE(structure);
        EXPECT_TRUE(structure->isVisible());
        ASSERT_EQ(mainWindow()->ProjectWindows().size(), 1);
        EXPECT_EQ(mainWindow()->ProjectWindows().first(), project);
        EXPECT_TRUE(project->rZmena());
    }

    // The answers of a cancelled end are not kept: the next "Konec" asks again.
    window->SetStructChanged(true);
    answerMessage(projectAsks, QStringLiteral("Ne"));
    answerMessage(structureAsks, QStringLiteral("Ne"));
    trigger(QStringLiteral("acExit"));
    EXPECT_TRUE(waitFor([this] { return modalsDone(); }, 5000));
    EXPECT_FALSE(mainWindow()->isVisible());
    EXPECT_FALSE(structure && structure->isVisible());
}

TEST_F(ShellWindows, TheOpenDialogAddsVdnAndHidesTheHistoryFolder)
{
    // The program's own open dialog, as the user sees it.
    programOpenDialog = true;
    // The program starts with it; the user cancels that one.
    onModal([](QWidget *modal) {
        ASSERT_TRUE(qobject_cast<QFileDialog *>(modal));
        static_cast<QDialog *>(modal)->reject();
    });
    ASSERT_TRUE(startProgram());
    ASSERT_TRUE(modalsDone());
    const QString folder = dataFile(QStringLiteral("Výpočty"), QString());
    ASSERT_TRUE(QDir().mkpath(QDir(folder).filePath(QStringLiteral("__historie"))));
    QFile::copy(testDataPath(QStringLiteral("vdcalc/02/kancelar.vdn")), QDir(folder).filePath(QStringLiteral("kancelar.vdn")));
    QStringList listed;
    onModal([&listed, folder](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_TRUE(dialog);
        dialog->setDirectory(folder);
        auto *list = dialog->findChild<QListView *>(QStringLiteral("listView"));
        ASSERT_TRUE(list);
        waitFor([list] { return list->model()->rowCount(list->rootIndex()) > 0; }, 5000);
        for (int r = 0; r < list->model()->rowCount(list->rootIndex()); ++r)
            listed << list->model()->index(r, 0, list->rootIndex()).data().toString();
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        name->setText(QStringLiteral("Nová stavba"));
        static_cast<QDialog *>(dialog)->accept();
    });
    trigger(QStringLiteral("acFileOpenItem"));
    ASSERT_TRUE(modalsDone());
    EXPECT_TRUE(listed.contains(QStringLiteral("kancelar.vdn"))) << listed.join(u',').toStdString();
    EXPECT_FALSE(listed.contains(QStringLiteral("__historie"))) << listed.join(u',').toStdString();
    ASSERT_TRUE(waitFor([this] { return activeProject() != nullptr; }, 5000));
    EXPECT_EQ(QFileInfo(activeProject()->FileName()).fileName(), QStringLiteral("Nová stavba.vdn"));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("Nová stavba.vdn"))));
}

} // namespace
