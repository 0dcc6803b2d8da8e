#pragma once

#include "HelpDialog.h"

#include <QHash>
#include <QSqlDatabase>
#include <QVariant>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QThread;
class QToolButton;
class TCustomIniFile;
class QPlainTextEdit;
class QSlider;
class QSpinBox;
class QTabWidget;
class T_IniMain;
class TDbGrid;
class tLiteDataSet;
class QPushButton;
class PageView;
class PagedDocument;
class RichDocument;

// True while the settings dialog is open: rich-text editors are not bound and
// previews not refreshed meanwhile.
extern bool gSettingsOpen;

// What the settings dialog needs of the construction database.
class ISettingsDatabase
{
public:
    virtual ~ISettingsDatabase() = default;
    virtual bool IsOpen() const = 0;
    virtual int Author() const = 0;
    // The author's row of "Zdroje"; false when there is none.
    virtual bool ReadAuthor(int id, QString &name, QString &phone, QString &email, int &status) = 0;
    virtual void WriteAuthor(int id, const QString &name, const QString &phone, const QString &email, int status) = 0;
    // Section "UserConfig" of the database's settings.
    virtual QString ReadConfig(const QString &key, const QString &fallback) = 0;
    virtual void WriteConfig(const QString &key, const QString &value) = 0;
    // From TriggerOff to TriggerOn the dialog is open: what it writes to the
    // database meanwhile is no change to publish. No write lock is held in
    // between.
    virtual void TriggerOff() = 0;
    virtual void TriggerOn() = 0;
    virtual QStringList Log() const = 0;
    virtual int MissingRecords() = 0;
    virtual void RestartUpdateTimer() = 0;
    // The author list and the hidden constructions of the "Databáze" page;
    // null where there are none to show.
    virtual tLiteDataSet *Authors() { return nullptr; }
    virtual tLiteDataSet *HiddenConstructions() { return nullptr; }
    // Reads the author list and the hidden constructions again.
    virtual void RefreshLists() {}
    // Reads the constructions view again (a construction shown again).
    virtual void RefreshConstructions() {}
    // The repair of the installation's own records; false when refused.
    virtual bool RunRepair() { return false; }
    // The report's introduction page kept in the database: its stream (empty
    // when there is none), a work file to edit it in (the template folder's
    // page when the database has none; empty when it cannot be made), and
    // storing the edited work file back (the file is removed then).
    virtual QByteArray LoadUvod() { return {}; }
    virtual QString UvodFile(const QString &templateFile) { Q_UNUSED(templateFile); return {}; }
    virtual void StoreUvod(const QString &file) { Q_UNUSED(file); }
};

// The author's row of "Zdroje" updated with bound values: a name such as
// "O'Brien" is stored as typed and never read as SQL. False on a database
// error.
bool UpdateZdrojeAuthor(QSqlDatabase db, int id, const QString &name, const QString &phone, const QString &email,
                        int status);

// The main window's values that the dialog edits, and what it does on OK.
struct TNastaveniMain
{
    QString WorkDir, ReportDir, TemplateDir, DatabaseDir;
    int AutoSave = 15;
    bool Mezivysledky = false, FullSPB = false, TiskPnAn = false, TiskCSN = false, TiskProg = false, TiskEx = false;
    // The built-in text for ČSN 73 0834 group I.
    QStringList DefaultText0834;
    int HintDelay = 5000;
    std::function<void(int ms)> setHintDelay;
    // Called on OK with the edited values; templatesChosen when the template
    // folder was picked with its folder button (unpack templates there).
    std::function<void(const TNastaveniMain &, bool templatesChosen, bool styleChanged, bool mezivysledkyChanged)> apply;
    std::function<QString(const QString &caption, const QString &start)> pickFolder;
    // The template editor, modal, over a file ("Změnit úvodní stránku").
    std::function<void(const QString &file)> editTemplate;
    // Gives the template editor its file options; empty: the main window's.
    std::function<void(const QStringList &options)> editorOptions;
    // The file "Načíst úvodní stránku PBŘ" loads (the open dialog unless
    // replaced); empty when cancelled.
    std::function<QString()> openUvodFile;
    // Where the server address and the token are kept: the user's settings
    // (null: the program's settings file).
    TCustomIniFile *ServerSettings = nullptr;
};

class T_Nastaveni : public T_HelpDialog
{
    Q_OBJECT
public:
    T_Nastaveni(T_IniMain &settings, TNastaveniMain &main, ISettingsDatabase *db, QWidget *parent = nullptr);
    ~T_Nastaveni() override;

    // Loads, shows modally and on OK writes; true on OK.
    bool Execute();
    void Load();
    void Apply();
    void Cancel();
    void UpdateEnabling();

    QTabWidget *pcNastaveni = nullptr;
    QLineEdit *edWorkDir, *edReportDir, *edDirTemplate, *edDatabaseDir;
    QSpinBox *edTimer, *Zdrzeni, *edHistorie;
    QComboBox *rgSpusteni, *cbVolbaStylu;
    QCheckBox *cbSpojovatSloupce;
    QCheckBox *cbMezivysledky, *AutoVystup, *HiQ, *cbFullSPB, *cbTiskPnAn, *cbTiskCSN, *cbTiskProg, *cbTiskEx;
    QSpinBox *edTop, *edBottom, *edLeft, *edRight;
    QLineEdit *edHlavL, *edHlavP, *edPaticL, *edPaticP;
    QSlider *edHlav, *edPatic;
    QLineEdit *edIDautora, *edName, *edPhone, *edEmail;
    QComboBox *cbUpravy, *cbRunUpdate, *cbTypUpdate, *cbComunity, *cbNewAuthor;
    QSpinBox *edInterval;
    QPlainTextEdit *mmLog, *mmText0834;
    QPushButton *btOprava = nullptr;
    QPushButton *btEditUvod = nullptr;
    QToolButton *tbOpenUvod = nullptr;
    // Says that synchronisation is off while no server and token are given.
    QLabel *lbServerOff = nullptr;
    // The introduction page as it prints, a whole page at a time.
    PageView *pvUvod = nullptr;
    // The server part of the "Databáze" page.
    QLineEdit *edServer = nullptr, *edToken = nullptr;
    QPushButton *btTestServer = nullptr;
    QLabel *lbTestServer = nullptr;
    bool serverChange = false;
    TDbGrid *grAutori = nullptr, *grSkryte = nullptr;
    bool chSections = false;
    bool dbChange = false;

    // Inserts a macro at the caret of the focused edit, replacing a selection.
    static void InsertMacro(QLineEdit *edit, const QString &macro);
    // A folder with "\" appended unless empty or already ending with one.
    static QString FolderText(const QString &text);
    // The template editor's file options while it edits the introduction page.
    static QStringList UvodEditorOptions();
    // True while synchronisation cannot run: no address or no token.
    static bool ServerIncomplete(const QString &address, const QString &token);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *pageProgram();
    QWidget *pageSablona();
    QWidget *pageTisk();
    QWidget *pageDatabaze();
    QWidget *pageTexty();
    QLineEdit *folderEdit(QWidget *page, const QString &caption, bool templates);
    void triggersOn();
    void refreshLists();
    void runRepair();
    void loadUvodPreview();
    // "Změnit úvodní stránku": the page in the template editor; a saved
    // change goes into the database, and its header, footer and page setup
    // become the report's when "použít styl úvodní stránky" is chosen.
    void editUvod(bool force);
    // "Načíst úvodní stránku PBŘ": a page from a file goes into the database
    // and is then edited.
    void openUvod();
    void updateServerNote();
    QWidget *serverBox(QWidget *page);
    void testServer();
    void acceptChecked();
    // What the dialog shows of each setting it writes, by key; the keys of
    // the database's "UserConfig" start with "UserConfig/".
    QHash<QString, QVariant> shownSettings() const;

    T_IniMain &m_settings;
    TNastaveniMain &m_main;
    ISettingsDatabase *m_db;
    // The settings as shown when the dialog opened: OK writes only those
    // the user changed, so that what another window changed meanwhile, or
    // shows and writes too, stays as that window left it.
    QHash<QString, QVariant> m_shownAtLoad;
    int m_volbaRead = -1;
    int m_hintDelayRead = 0;
    bool m_triggersOff = false;
    QWidget *m_sablona = nullptr, *m_databaze = nullptr;
    QTabWidget *m_databazeTabs = nullptr;
    std::unique_ptr<RichDocument> m_uvod;
    std::unique_ptr<PagedDocument> m_uvodPages;
    QThread *m_serverCheck = nullptr;
};

// Runs the dialog on the page last used and stores the page again; the
// database triggers are on again and gSettingsOpen cleared however it ends.
bool NastaveniProgramu(T_IniMain &settings, TNastaveniMain &main, ISettingsDatabase *db, QWidget *parent = nullptr);
