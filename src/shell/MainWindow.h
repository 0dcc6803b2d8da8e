#pragma once

#include "RecentFiles.h"
#include "ShellServices.h"

#include <QClipboard>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>

#include <functional>

class QAction;
class QComboBox;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QTimer;
class T_IniMain;
class T_MainVyp;
class TMainCommands;
struct TNewFileChoice;

// Which icon an owner-drawn status panel shows for its text.
enum class TStatusIcon { None, Clear, Calc, Print, Word, Save, DbUpdate, DbError };
// Panel 2 (calculation state) and panel 3 (database state).
TStatusIcon StatusIconFor(int panel, const QString &text);

// An owner-drawn status panel: an icon chosen by the first letter of its text.
class TStatusIconPanel : public QLabel
{
    Q_OBJECT
public:
    TStatusIconPanel(int panel, QWidget *parent = nullptr);
    TStatusIcon Icon() const { return StatusIconFor(m_panel, text()); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_panel;
};

// What the main window is given of the program.
struct TShellModules
{
    IDatabaseModule *database = nullptr;
    IProjectDocumentFactory *documents = nullptr;
    ITemplateEditor *editor = nullptr; // none until the template editor exists
    T_IniMain *settings = nullptr;
    TAskProc ask;
    // The open dialog (starting folder) and the save dialog (proposed name);
    // empty results mean cancel.
    std::function<QString(const QString &folder)> openDialog;
    std::function<QString(const QString &proposed)> saveDialog;
    // The new-file wizard (true on OK, the choice filled in); the program's
    // own when empty.
    std::function<bool(TNewFileChoice &choice)> newFileWizard;
    // The database to open in place of the one in the database folder (the
    // upgraded file a restart hands over).
    QString databaseFile;
};

// The program's main window: the project windows in its work area, the
// status bar, the recent files, the autosave timer and the template choice.
class T_MainVelodan : public QMainWindow
{
    Q_OBJECT

public:
    explicit T_MainVelodan(const TShellModules &modules, QWidget *parent = nullptr);
    ~T_MainVelodan() override;

    T_IniMain &Settings() const { return *m_m.settings; }
    int Ask(const QString &caption, const QString &text, unsigned style) const;
    // The project windows' questions, in the program's message dialog of the
    // standard buttons (the same answers as Ask).
    int AskQuestion(const QString &caption, const QString &text, unsigned style) const;
    void ShowError(const QString &message) const;

    // Folders.
    QString TemplateDir() const;
    QString DatabaseDir() const;
    QString WorkDir, ReportDir, DefaultFileName;
    int ChildState = 2;

    // Status bar.
    void Info(const QString &text);
    void InfoDB(const QString &text);
    // Panel 1, which otherwise names the focused input, shows how long a
    // report run took until the focus moves on.
    void InfoDuration(const QString &text);
    void ShowHint(const QString &text);
    void ProcStart(int maximum);
    void ProcShow(int position);
    void ProcStop();
    QString ControlVariableName(QWidget *control) const;
    void ACChange();
    void UpdateMenuItems();

    // Recent files.
    TRecentFiles &RecentFiles() { return m_recent; }
    void AddRecentFiles(const QString &fileName);
    void RecentFilesClick(const QString &fileName);

    // Autosave.
    int AutoSave() const { return m_autoSave; }
    void SetAutoSave(int minutes);
    QTimer *Timer() const { return m_timer; }
    void TimerTick();

    // Templates.
    void FillTemplateList();
    QString GetTemplateName() const;
    // Shows the template of a project window in the list: name when the list
    // has it, else the list's current choice, which is answered. "Generovat
    // výstup z šablony" says which template it runs, or that it is missing.
    QString SetTemplatename(const QString &name);
    void RozbalSablony(const QString &folder);
    // The template editor's file options for templates.
    static QStringList TemplateEditorOptions();

    // Command line and opening.
    void SetCommandLine(const QStringList &args) { m_args = args; }
    void FormShow();
    void OpenStartupFiles(const QStringList &files);
    // Files handed over by a second start: opened after the command line.
    void OpenHandedFiles(const QStringList &files);
    T_MainVyp *OpenCalculation(const QString &fileName);
    // A request to end from outside (logout, kill): closes as the close
    // command does. The request is kept until the program can act on it:
    // not before the command line's projects are open, not in the middle of
    // opening a project (its window would be half made and missing from the
    // projects remembered), not while a question or the busy window of a
    // running work waits in its own loop. A dialog that only chooses or sets
    // something is cancelled, as its Storno would. Done, when given, hears
    // whether the window closed once the request was acted on.
    void RequestClose(std::function<void(bool closed)> done = {});
    bool EndRequested() const { return m_endRequested; }
    T_MainVyp *FindOpenChild(const QString &fileName) const;
    // The project windows from the back-most to the active one.
    QList<T_MainVyp *> ProjectWindows() const;
    // Every project window, first to last, re-applies its text styles.
    void ApplyStyleChange();
    T_MainVyp *ActiveProject() const;
    IDatabaseModule *Database() const { return m_m.database; }
    void SaveAs(T_MainVyp *window);
    void NewFile();
    void OpenFile();
    void SetToForeground();

    QMdiArea *ClientArea;
    QComboBox *edTemplate;
    QLabel *StatusPanel0, *StatusPanel1;
    TStatusIconPanel *StatusPanel2, *StatusPanel3;
    QLabel *StatusPanel4;
    QProgressBar *Proc;
    QMenu *RecentFilesMenu;
    QAction *acFileOpenItem, *acFileNewItem, *acFileSaveItem, *acFileSaveAsItem, *acFileCloseItem, *acExit;
    QAction *acCutButton, *acCopyButton, *acPasteButton, *acmnInsertProm, *acmnStatusbar;
    QAction *acWindowCascadeItem, *acHelpAboutItem1, *acOnormch1;
    QPointer<QWidget> AktControl;
    // Panel 1 shows a report's duration while the focus stays on this control.
    bool m_trvani = false;
    QPointer<QWidget> m_trvaniPri;
    // The further commands and the enable rules of them all.
    TMainCommands *Commands = nullptr;

signals:
    // The window closed with every project: the program ends now.
    void Closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void formCreate();
    void createActions();
    void createStatusBar();
    void rebuildRecentMenu();
    // The hint of "Generovat výstup z šablony": the chosen template, or the
    // one Asked for that the list does not hold.
    void updateReportHint(const QString &asked);
    void updateCommands();
    void runClipboardCommand(int tag);
    void readPlacement();
    void writePlacement();
    // Ends the program when an end was requested and nothing stands in the way.
    void endIfRequested();
    // Opens Files as the start list does; a template is edited alone and
    // ends the program only when it was StartedForThem (the command line).
    void openFiles(const QStringList &files, bool startedForThem);

    TShellModules m_m;
    TRecentFiles m_recent;
    QTimer *m_timer;
    int m_autoSave = 0;
    QStringList m_args;
    bool m_shown = false;
    bool m_commandLineDone = false;
    bool m_destroying = false;
    // The project opened last while the main window was not active yet;
    // the work area would otherwise activate its first window then.
    QPointer<QMdiSubWindow> m_wantActive;
    int m_lockUpdate = 0;
    // The first showing's command line has been worked through.
    bool m_startDone = false;
    // A request to end waits to be acted on; its watch on the idle loop.
    bool m_endRequested = false;
    bool m_closing = false;
    QMetaObject::Connection m_endWatch;
    std::function<void(bool closed)> m_endDone;
    // The clipboard text, read when the clipboard changes.
    QString m_clipboardText;
    // The file last chosen in "Otevřít...", whose folder the dialog starts in.
    QString m_lastOpened;
};

// The program's one main window; null outside its life.
extern T_MainVelodan *_MainVelodan;
