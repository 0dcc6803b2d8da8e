#pragma once

#include "HelpDialog.h"
#include "PickRows.h"
#include "odolnosti/TabulkyOdolnosti.h"

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPushButton;
class QSplitter;
class QTabBar;
class QTimer;
class QToolBar;
class QToolButton;
class TDbGrid;
class TfrViewDB;
class tNamedLayouts;

// What the database window asks of the user and of the desktop; tests
// install their own.
class IMainDBPrompt
{
public:
    enum tIcon { Warning, Error, Question, Information };
    virtual ~IMainDBPrompt() = default;
    // Yes/No with No preselected.
    virtual bool AskYesNo(const QString &text, const QString &caption, tIcon icon) = 0;
    virtual void Message(const QString &text, const QString &caption, tIcon icon) = 0;
    // False when cancelled.
    virtual bool InputText(const QString &caption, const QString &prompt, QString &value) = 0;
    // Empty when cancelled; the dialog starts in Folder.
    virtual QString OpenFileName(const QString &caption, const QString &filter, const QString &folder) = 0;
    virtual QString SaveFileName(const QString &caption, const QString &filter) = 0;
    // The requirement-table dialog over a use mask.
    virtual bool EditMask(quint64 &mask, tZadani mode, bool multi, bool uzavery) = 0;
    virtual void Beep() = 0;
    // Starts the mail client with the argument vector; false when it cannot start.
    virtual bool StartMail(const QStringList &arguments) = 0;
    // Starts the program once more without arguments, once this one has
    // ended (SetProgramRestart).
    virtual void RestartProgram() = 0;
    // The settings dialog over the program and database settings; true for OK.
    virtual bool RunSettings() = 0;
};

// The real dialogs, the system beep, xdg-email and the program file.
class tMainDBDialogPrompt : public IMainDBPrompt
{
public:
    explicit tMainDBDialogPrompt(QWidget *owner) : fOwner(owner) {}
    bool AskYesNo(const QString &text, const QString &caption, tIcon icon) override;
    void Message(const QString &text, const QString &caption, tIcon icon) override;
    bool InputText(const QString &caption, const QString &prompt, QString &value) override;
    QString OpenFileName(const QString &caption, const QString &filter, const QString &folder) override;
    QString SaveFileName(const QString &caption, const QString &filter) override;
    bool EditMask(quint64 &mask, tZadani mode, bool multi, bool uzavery) override;
    void Beep() override;
    bool StartMail(const QStringList &arguments) override;
    void RestartProgram() override;
    bool RunSettings() override;

private:
    QWidget *fOwner;
};

// The construction database window: browsing and maintenance (edit mode) or
// picking constructions for table items of a project (pick mode).
class T_MainDB : public T_HelpDialog
{
    Q_OBJECT
public:
    // The record editor's commands, supplied by the record editor when it
    // exists; the window keeps them disabled without it. mini: the small
    // editor of a pick run. True when the record was saved.
    enum tRecCommand { rcNew, rcEdit, rcCopy };
    using tRecordEditor = std::function<bool(QWidget *parent, tRecCommand command, bool mini)>;
    static tRecordEditor &RecordEditor();

    // prompt: not owned; null uses the real dialogs.
    explicit T_MainDB(QWidget *parent = nullptr, IMainDBPrompt *prompt = nullptr);
    ~T_MainDB() override;

    // Pick mode on or off; loads the mode's stored layout.
    void SetZadaniKonstrukce(bool on);
    bool ZadaniKonstrukce() const { return fZadaniKonstrukce; }
    // Edit mode (hides the bar of table items).
    void SetEditDatabase(bool on);

    // Prepares a pick run over the caller's table for these items (the
    // window is not run). OK (done with Accepted) then writes the table.
    void StartPick(tMemTable &table, const QString &ids, tZadani typZadani, bool multiEdit, bool uzavery);
    const tPickRun &PickRun() const { return fRun; }

    void SetOmezeni(qint64 M);
    qint64 Omezeni() const { return fOmezeni; }
    // Assigns the focused construction to the current tab.
    bool AssignRec(bool iAssignRec = true);
    // True while the tab being filled has no construction and the user has
    // clicked one: OK then takes it.
    bool clickedPickWaiting() const;

    void done(int r) override;
    void ShowHelp() override;

    QMainWindow *fMain;
    TDbGrid *cxGrid1;
    TfrViewDB *frViewDB;
    QSplitter *spView;
    QWidget *pnTabs;
    QTabBar *tcData;
    QToolButton *btNovyTab, *btAktualizovat, *btPridat, *btVymazat;
    QWidget *pnOK;
    QPushButton *btOK, *btStorno;
    QToolBar *tbHlavniMenu, *tbKonstrukce, *tbSloupce, *tbRadky, *tbPolozky, *tbDatabaze;
    QComboBox *cbPohled, *cbFilter;
    QLineEdit *edPouziti;
    QToolButton *btPouziti;
    QAction *acNewKonstrukce, *acEditKonstrukce, *acCopyKonstrukce, *acDelKonstrukce, *acHideKonstrukce,
        *acAutorInfo, *acAutorHide, *Action21, *Action22, *Action23, *acOK, *acHelp;
    QAction *dxBarButton4, *Action4, *Action5, *Action6, *Action7, *Action8, *Action9, *Action10, *Action11,
        *Action12, *Action13, *Action14, *Action15;
    QAction *Action1, *Action2, *Action3, *Action16, *Action17, *Action18, *Action19, *Action20, *dxBarButton2,
        *dxBarButton14, *dxBarButton1;

    bool SkipSaveDesktop = false;

public slots:
    void UpdateActions();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildActions();
    void buildBars();
    QString section() const;
    void loadDesktop();
    void saveDesktop();
    void updateCaption();
    void updatePanel();
    void updateTab(int tab);
    void tabChanged();
    void closeTab();
    void addTabAndAssign();
    void fillViewBox();
    void fillFilterBox();
    void applyView();
    void applyFilter();
    bool saveView(const QString &name);
    void addView();
    void saveCurrentView();
    void renameView();
    void deleteView();
    bool saveFilter(const QString &name);
    void addFilter();
    void saveCurrentFilter();
    void renameFilter();
    void deleteFilter();
    void clearFiltering();
    void toggleOmezeni();
    void editPouziti();
    void recCommand(tRecCommand command);
    void deleteKonstrukce();
    void hideKonstrukce();
    void autorInfo();
    void autorHide();
    void vacuum();
    void runUpdate();
    void runPublish();
    void deleteUnusedPopisy();
    void openDatabase();
    // The caption, the boxes and the state timer after another file was opened or failed.
    void databaseChanged();
    void copyDatabase();
    void sendDatabase();
    void newGuids();
    void settings();
    void resetLayout();
    void initConfig();
    void openConfig();
    void guarded(const std::function<void()> &work);

    std::unique_ptr<IMainDBPrompt> fOwnPrompt;
    IMainDBPrompt *fPrompt;
    std::unique_ptr<tNamedLayouts> fViews, fFilters;
    QString fID;
    QString fCaption;
    QByteArray fDefaultLayout;
    qint64 fOmezeni = 0;
    tZadani fTypZadani = tzPouziti;
    bool fMultiEdit = false;
    bool fUzavery = false;
    bool fZadaniKonstrukce = false;
    bool fEditDatabase = false;
    bool fAssignRec = false;
    bool inEdit = false;
    bool fDesktopLoaded = false;
    tPickRun fRun;
    tMemTable *fTable = nullptr;
    QTimer *fStateTimer = nullptr;
    QString emRecipient, emName, emSubject, emBody, dbPath;
};

// Lets the user pick constructions (or fire closures) for table items into
// the caller's table; false when the database is closed or the user cancels.
bool PickConstructions(tMemTable &Table, tZadani TypZadani, bool MultiEdit, bool Uzavery, bool ShowWindow,
                       QWidget *parent = nullptr);
// The window in edit mode, modal.
void EditDatabase(QWidget *parent = nullptr);
// How the program starts anew with the given arguments once it has ended:
// set by the program's shell, which alone can end it.
void SetProgramRestart(std::function<void(const QStringList &arguments)> restart);
// Whether the program's synchronisation can start a run now (publish: one
// that publishes).
bool SyncCommandEnabled(bool publish);
