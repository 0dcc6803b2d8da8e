#pragma once
// The whole program as a user starts it: a fresh home folder, the program's
// own parts and start-up modules, the main window shown and its first-start
// work done. Only the file dialogs are answered by the test; every other
// question is a real modal window, driven as a user would drive it.

#include "QtPrinters.h"
#include "Program.h"
#include "ProgramModules.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

class QAction;
class QTabWidget;
class T_MainVelodan;
class T_MainVyp;
class T_PreviewForm;
class ModalWindowsGiven;
class TStrankaKonstrukce;
class QTableView;

// Makes Target's window the active one and gives Target the focus, once
// the events on their way have run; false when it does not keep it.
bool focusOn(QWidget *target);
// Runs the layout passes a shown or resized window posts, and the passes
// those post in turn, so that sizes read afterwards are the final ones.
void settleLayouts();

class ProgramTest : public ::testing::Test
{
protected:
    // Each test starts the program under a home folder of its own.
    void SetUp() override;
    void TearDown() override;

    // --- The program ---------------------------------------------------
    // Starts the program as `velodan` starts it, with Args as its command
    // line, and waits until the main window has handled its first showing.
    // False when the start-up refused to go on.
    bool startProgram(const QStringList &args = {});
    // Ends the program as its "Konec" command does (open projects are
    // offered for saving: answer with onModal first) and frees its modules.
    void endProgram();
    T_MainVelodan *mainWindow() const;
    TProgramModules &modules() { return *m_modules; }

    // The fresh home folder and the documents folder the program's data
    // folders live in.
    QString home() const { return m_home->path(); }
    QString documents() const;
    // A file under the program's data folder of that name ("Výpočty", …).
    QString dataFile(const QString &sub, const QString &name) const;

    // --- Dialogs ---------------------------------------------------------
    // The answers of the next open and save dialogs; an empty queue cancels.
    void answerOpenDialog(const QString &file) { m_openAnswers.append(file); }
    // Set before startProgram: the program's own open dialog comes up, to be
    // driven through onModal, instead of the queued answers.
    bool programOpenDialog = false;
    void answerSaveDialog(const QString &file) { m_saveAnswers.append(file); }
    // What the program proposed in its save dialogs.
    QStringList saveProposals() const { return m_saveProposals; }

    // Step runs on the next modal window (or menu the program pops up) once
    // it is up; steps run in their order, one per window. A modal window that no step expects is
    // a failure: its texts are reported and it is closed.
    void onModal(std::function<void(QWidget *modal)> step);
    // Presses the button captioned Caption (without "&") in the next modal
    // message box, after checking that the box says Contains.
    void answerMessage(const QString &contains, const QString &caption);
    // Types Name into the next naming dialog (a new compartment, room, …)
    // and presses OK.
    void answerName(const QString &name);
    // Answers a new room's two windows: its name, then the room dialog with
    // each (field, text) of Values typed in, Check run on it, and "Ok".
    // Answers the database window with its "Nová konstrukce": the record
    // dialog it opens is the next window to answer, and the database window
    // closes once that one is gone.
    void answerDatabaseWithNewConstruction();
    void answerRoom(const QString &name, const QList<QPair<QString, QString>> &values,
                    std::function<void(QWidget *dialog)> check = {});
    // True when every expected modal window came.
    bool modalsDone() const { return m_modalSteps.isEmpty(); }
    // Picks the item of a popup menu by its object name or caption (without
    // "&"), as the keyboard does.
    static void chooseMenuItem(QWidget *popup, const QString &item);
    // The texts of every label of a window, in order.
    static QString textsOf(QWidget *window);
    // Clicks the button of Window captioned Caption (without "&"); a
    // failure when there is none or it is disabled.
    static void pressButton(QWidget *window, const QString &caption);

    // --- Waiting ---------------------------------------------------------
    // Runs the event loop until Condition holds or Ms pass; the result is
    // Condition's last value.
    static bool waitFor(const std::function<bool()> &condition, int ms = 10000);
    // Lets the program's calculation after an input change or a selection
    // run: returns once no open project waits for a calculation any more.
    void waitRecalculation();
    // True when no open project waits for a calculation.
    bool calculationsDone() const;
    // The program's rests before a calculation, as the tests set them.
    static constexpr int kCalculationDelayMs = 20;

    // --- Project windows --------------------------------------------------
    // Triggers a main-window action by its object name ("acFileSaveItem").
    void trigger(const QString &actionName);
    // Opens File through "Otevřít..." and returns its window.
    T_MainVyp *openProject(const QString &file);
    // Copies the test project Relative (a path below the test data, as
    // "vdcalc/02/kancelar.vdn") into the program's "Výpočty" folder under
    // its own file name and opens it as openProject does; File, when
    // given, gets the copy's path. Null (and a failure) when it could not
    // be copied.
    T_MainVyp *openCopyOf(const QString &relative, QString *file = nullptr);
    // Copies the office example project into the calculations folder and
    // opens it; File, when given, gets the copy's path.
    T_MainVyp *openOfficeExample(QString *file = nullptr);
    // The project window the main window's commands work on.
    T_MainVyp *activeProject() const;
    // "Uložit" of the active project.
    void saveProject();
    // "Zavřít" of the active project; questions are answered by onModal.
    void closeProject();
    // Closes the active project and opens File again.
    T_MainVyp *reopenProject(const QString &file);

    // --- Controls ----------------------------------------------------------
    // The control of that object name inside Root; a failure when there is
    // none. With several, the visible one is preferred.
    template<class T = QWidget> static T *control(QWidget *root, const QString &name)
    {
        return qobject_cast<T *>(findControl(root, name, &T::staticMetaObject));
    }
    static QWidget *findControl(QWidget *root, const QString &name, const QMetaObject *type);
    // Shows the page captioned Caption (or a caption starting so, blanks
    // trimmed) of the page control Pages.
    static void showPage(QTabWidget *pages, const QString &caption);
    // Shows the compartment's "Konstrukce" page of W as a user opens it and
    // gives the page shown there (none if the compartment has none).
    static TStrankaKonstrukce *showCompartmentConstructions(T_MainVyp *w);
    // Answers the use tables of "Přidat konstrukci z databáze": the use
    // whose key is Use is clicked, ticked with Space and taken with OK.
    static void chooseUse(QWidget *tabulky, const QString &use);
    // Every row of a grid as its cells' texts joined by "|".
    static QStringList gridRows(QTableView *view);
    // Clicks the row of View showing Text (twice quickly with Twice, which
    // in the picker assigns it), as the user picks it; false when none does.
    static bool clickRow(QTableView *view, const QString &text, bool twice = false);
    // Types Text into Edit as a user does: focus, select all, type, leave
    // with Tab; then lets the calculation run.
    void typeInto(QWidget *edit, const QString &text);
    // Chooses the item Text of a combo box, as picking it from its list does.
    void choose(QWidget *combo, const QString &text);
    // Clicks a check box or button.
    void click(QWidget *button);

    // --- Report -------------------------------------------------------------
    // Shows "Kompletní PBŘ" of Window and returns the generated report's text.
    QString generateReport(T_MainVyp *window);
    // Generates Window's report as generateReport does and gives the report
    // window showing it. A file the window saves is handed to the desktop's
    // program for it; with Handed given, the test takes its path there
    // instead. Null (and a failure) when there is no report.
    T_PreviewForm *reportWindowOf(T_MainVyp *window, QStringList *handed = nullptr);

private:
    void pollModals();

    std::unique_ptr<QTemporaryDir> m_home;
    QString m_previousHive;
    QByteArray m_previousEnv[8];
    std::unique_ptr<TProgramModules> m_modules;
    // SIGTERM and SIGHUP while the program runs, as RunProgram takes them.
    std::unique_ptr<TEndSignals> m_endSignals;
    // The windows there were before the program started.
    QList<QPointer<QWidget>> m_windowsBefore;
    QList<QString> m_openAnswers, m_saveAnswers;
    QStringList m_saveProposals;
    QList<std::function<void(QWidget *)>> m_modalSteps;
    ModalWindowsGiven *m_handled = nullptr;
    int m_unexpectedTicks = 0;
    QObject *m_poller = nullptr;
};
