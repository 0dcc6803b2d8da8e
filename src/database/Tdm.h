#pragma once

#include "LiteDataSet.h"
#include "SqlScript.h"

#include <QMutex>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class IDatabaseUi;
class RichDocument;
enum class LoadStatus;
class tTriggersOff;
namespace Korvalis { class tDataFile; }

// A dataset's filter, filtered flag and current row, kept while a service
// looks through the dataset.
struct tDataBackup
{
    tLiteDataSet *DS = nullptr;
    bool F = false;
    tDataFilter Filter;
    tBookmark BM;
};

// The construction database: the file "Velodan.db" with "User.db" attached
// as UserDB, one connection per thread, the datasets the windows bind to and
// the services the rest of the program calls. One instance, dm.
class Tdm : public QObject
{
    Q_OBJECT
public:
    using tInfoProc = std::function<void(const QString &iTxt)>;
    // Starts the program anew with these arguments (the marker first).
    using tRestartRunner = std::function<void(const QStringList &arguments)>;

    explicit Tdm(QObject *parent = nullptr);
    ~Tdm() override;

    // --- Files ----------------------------------------------------------
    static QString DatabaseFileName() { return QStringLiteral("Velodan.db"); }
    static QString UserFileName() { return QStringLiteral("User.db"); }
    // The schema version this program writes and reads.
    int SupportedVersion();

    // Creates the folder and a new database from the shipped schema and
    // rows. An existing file is replaced only when overwrite is set; false
    // (with LastError) when the folder or the file cannot be made or the file
    // exists.
    bool CreateNewDatabase(const QString &iFileName, bool overwrite = false);
    // A new, empty user database.
    bool CreateUserDatabase(const QString &iFileName);
    QString LastError() const { return fLastError; }

    // Opens the database (asking while the file is missing), upgrades it,
    // attaches the user database and sets up the database settings. A
    // refused or finished upgrade ends with EAbort (the program is ending
    // or restarting); other failures raise with the Czech message.
    void OpenDatabase(const QString &iFileName);
    // The same, then the author steps with the installation's number. SN up
    // to 100 asks for the installation's own: the one its database folder
    // keeps, or a new one drawn above 100 at the first open.
    void OpenDatabase(const QString &iFileName, int SN);
    void CloseDatabase();
    QString FileName() const { return fFileName; }

    // The database is open and usable (from any thread).
    bool Enabled() const { return fOpen; }
    // Editing is possible while no synchronisation run holds the database.
    bool Editable() const { return Enabled() && !fSyncRunning; }
    // Set by the synchronisation schedule for the length of a run.
    void SetSyncRunning(bool running) { fSyncRunning = running; }
    bool ResetProgram() const { return fResetProgram; }
    // The file whose upgrade asked for the restart (absolute); the restarted
    // program opens it.
    QString UpgradedFile() const { return fUpgradedFile; }

    // The connection of the calling thread (made on first use there).
    QSqlDatabase Connection() const;
    // Closes the calling thread's own connection (end of a worker thread).
    void ReleaseThreadConnection();

    void SetUi(IDatabaseUi *ui) { fUi = ui; }
    void SetRestartRunner(tRestartRunner runner) { fRestartRunner = std::move(runner); }
    void SetTerminateRequest(std::function<void()> request) { fTerminate = std::move(request); }
    // The upgrade script in place of the shipped one (tests, maintenance).
    void SetUpgradeScript(const QString &text) { fUpgradeScript = text; }
    // The arguments of a restart: the marker "$$$" and then each argument.
    static QStringList RestartCommandLine(const QStringList &arguments);
    void RunRestartProgram();

    // --- Upgrade --------------------------------------------------------
    enum tInitResult { irCurrent, irUpgraded, irTooNew };
    // Checks the version and upgrades an older file (a backup first, one
    // transaction per step; a failure puts the backup back and raises).
    tInitResult InitDatabase();
    std::unique_ptr<Korvalis::tDataFile> LoadUpgradeScript();
    // The version of the open file as the upgrade reads it (0: unknown).
    int ReadFileVersion();

    // --- SQL --------------------------------------------------------------
    // Runs the statements, goes on past a failing one and returns the
    // failures (each also logged). With triggerOff the statements run with
    // the triggers off, in one transaction, so that the switched-off state is
    // never committed.
    QList<tScriptError> RunScript(const QString &SQL, const QString &Delimiter = QStringLiteral(";"),
                                  bool TriggerOff = false);
    // A user's script file, after confirmation; empty list when not run.
    QList<tScriptError> ExecScript(const QString &iFileName, bool *ran = nullptr);
    // A prepared and executed query with the values bound in order.
    QSqlQuery OpenQuery(const QString &SQL, const QVariantList &values = {}) const;
    // The same on the connection Db; a failure throws "Chyba databáze: …".
    static QSqlQuery OpenQueryOn(const QSqlDatabase &Db, const QString &SQL, const QVariantList &values = {});
    // The integer of the only row: 0 without a row, "Počet záznamů není 1"
    // for more rows.
    qint64 SelectAsInteger(const QString &iSQL, const QVariantList &values = {}) const;
    bool TableExists(const QString &iTableName) const;
    bool FieldExists(const QString &FieldName, const QString &TableName) const;
    void SetView(const QString &ViewName, const QString &Select);
    void AddColumns(const QString &TableName, const QStringList &Columns);
    void CreateTrigger(const QString &SQL);
    void TriggerOff();
    void TriggerOn();
    bool TriggerDisabled() const { return fTriggersOff != nullptr || fUnstamped; }
    // The triggers are held off in a transaction of this connection
    // (TriggerOff), not only for the writes of an open settings dialog.
    bool TriggersHeldOff() const { return fTriggersOff != nullptr; }
    // The repair's first step: the author's own constructions, long and
    // short descriptions and manufacturers get local numbers again, below
    // every local number taken, with the triggers on (also while the
    // settings dialog keeps other writes unstamped), so that they are
    // stamped as changed. The references follow them; the constructions of
    // other authors keep their stamps, as nothing of theirs changed. One
    // transaction; the rows renumbered in each table, in that order.
    QList<qint64> RenumberOwnRecords(int zdroj);
    // While the settings dialog is open, what the user changes there (an
    // author, a hidden construction, the repair) is no change to publish:
    // each write of the program meanwhile runs with the triggers off in a
    // transaction of its own that ends with it. Nothing is held between two
    // writes, so a dialog left open keeps no other connection from writing;
    // no synchronisation run starts meanwhile (TriggerDisabled).
    void SetWritesUnstamped(bool on) { fUnstamped = on; }
    // Points a dataset at the same table of the user database.
    void UpravQuery(tLiteDataSet *aQuery, const QString &aWord);
    // The author's contact from the settings dialog, every value bound.
    void UpdateZdrojContact(int iZdroj, const QString &Name, const QString &Phone, const QString &Email,
                            int Status);

    // --- Datasets ---------------------------------------------------------
    tLiteDataSet *LiteKonstrukce, *qrEditKonstrukce, *LiteKratkePopisy, *LitePopisy, *LiteVyrobci,
        *LitePodklady, *LiteZdroje, *LiteZakKon, *LiteConfig, *LiteTexty, *LitePohledy, *LiteFiltry,
        *qrSystem;
    QList<tLiteDataSet *> DataSets() const;
    void RefreshAll();
    void RefreshKonstrukce();
    void RefreshNastaveni();
    qint64 ChybiPolozek() const;
    QVariant IDkonstrukce() const;

    // --- Texts and blobs --------------------------------------------------
    // The bytes of a packed blob; empty for a null or empty blob.
    static QByteArray LoadStreamFromBlob(const QVariant &blob);
    // The packed form of the whole stream.
    static QByteArray SaveStreamToBlob(const QByteArray &stream);
    // The unpacked description. The last one is kept with its packed bytes:
    // the database window asks again whenever the focused row changes, and
    // many constructions share one description. Raises EDecompressionError
    // for one that cannot be unpacked (or is past the bound), every time.
    QByteArray LoadPopis(const QVariant &ID);
    // The stored text of that control name (any case); raises "Mezi texty
    // není " and the name when there is none.
    QByteArray LoadDbTextStream(const QString &iName);
    // Stores the stream as the text of that control name (the row is made
    // when missing).
    void SaveDbTextStream(const QString &iName, const QByteArray &stream);
    QString LoadDbText(const QString &iName);
    bool JeUvod();
    QString LoadUvod(const QString &iTemplateName);
    QByteArray LoadUvod();
    void SaveUvod(const QString &iFileName);
    void InitUvod(const QString &iTemplateName);
    static QString UvodName() { return QStringLiteral("{UVOD}"); }
    // A long description as a document; a stream the rich-text layer cannot
    // read stays in the document byte for byte.
    LoadStatus LoadPopisDocument(const QVariant &ID, RichDocument &document);

    // --- Datasets' state and layouts ---------------------------------------
    static tDataBackup SaveDataSet(tLiteDataSet *DS, const tDataFilter *iNewFilter = nullptr);
    static void RestoreDataSet(const tDataBackup &DB);
    static void SaveViewToConfig(const QByteArray &layout, const QString &ID);
    static QByteArray LoadViewFromConfig(const QString &ID);

    // --- Display texts of a construction row -------------------------------
    static QString FullName(const QSqlRecord &r);
    static QString Vlastnosti(const QSqlRecord &r);
    static QString Odolnost(const QSqlRecord &r);
    static QString LittlePopis(const QSqlRecord &r);
    static QString Concat(const QStringList &A);

    // --- Authors and rights -------------------------------------------------
    int Zdroj() const { return fZdroj; }
    void SetZdroj(int value);
    // The number the server gives for the installation's token becomes its
    // own: its records, its author row and "UserConfig"/"Serial" move there.
    // False when nothing moved (no such number, the same, a run going on).
    bool AdoptZdroj(int number);
    void BuildAccessList();
    bool isReadOnly(int iZdroj) const;
    void UpdateZdroj(int iZdroj);
    QString Podpis() const;
    bool JsemCert() const { return fJsemCert; }
    QStringList AccessList() const { return fAccess; }

    // --- Small utilities -----------------------------------------------------
    static QString NewGUID();
    static bool EQ(const QStringList &A, const QStringList &B);
    void InEditOn() { ++fInEdit; }
    void InEditOff() { if (fInEdit > 0) --fInEdit; }
    bool InEdit() const { return fInEdit > 0; }
    void InRefreshOn() { ++fInRefresh; }
    void InRefreshOff(tLiteDataSet *DataSet = nullptr);
    bool InRefresh() const { return fInRefresh > 0; }
    void AddLog(const QString &text);
    QStringList PrubehAktualizace;
    tInfoProc InfoProc;

private:
    tInitResult upgrade(int from, int to);
    void runStep(Korvalis::tDataFile &script, int v, int from);
    void rebuildToFinalForm(int from);
    void oldDataSteps(int from);
    void judgeOldFile(int judged);
    void stampVersion(int version);
    void compressBlobs(const QString &table, const QString &column);
    void negateOwnRecords(int serial);
    void fixNullTexts();
    // A file of the current version made before deletions were journaled
    // gets the journal and the triggers that fill it.
    void addDeletionJournal();
    void attachUserDatabase();
    // Refuses a file that holds another program's data; an empty one is
    // made a database only when the user wants it (EAbort when not).
    void acceptFile(const QString &file);
    void setupDataSets();
    void openDataSets();
    void konstrukceNewRecord(tLiteDataSet &ds);
    void konstrukceBeforePost(tLiteDataSet &ds);
    void konstrukceCalc(tLiteDataSet &ds);
    void zakKonCalc(tLiteDataSet &ds);
    void maintainOwnAuthor(int number);
    void takeOverAuthorZero(int number);
    void fillShippedLayouts();
    // The first view of the file whose query is recursive (and may not end);
    // empty when there is none.
    QString endlessView() const;
    QString connectionName() const;
    void exec(const QString &sql, const QVariantList &values = {}) const;
    void showError(const QString &text, const QString &caption = QStringLiteral("Chyba")) const;

    QString fFileName;
    QString fConnectionBase;
    mutable QMutex fConnMutex;
    mutable QStringList fConnections;
    bool fUserAttached = false;
    std::atomic_bool fOpen = false;
    std::atomic_bool fSyncRunning = false;
    QString fLastError;
    IDatabaseUi *fUi = nullptr;
    tRestartRunner fRestartRunner;
    std::function<void()> fTerminate;
    QString fUpgradeScript;
    int fOpenSN = 0;
    bool fResetProgram = false;
    QString fUpgradedFile;
    bool fNewRecord = false;
    int fZdroj = 0;
    bool fJsemCert = false;
    QStringList fAccess;
    int fInEdit = 0;
    int fInRefresh = 0;
    std::unique_ptr<tTriggersOff> fTriggersOff;
    bool fUnstamped = false;
    // Runs Write, with the triggers off while the writes go unstamped.
    void write(const std::function<void()> &work) const;
    struct
    {
        QByteArray packed;
        QByteArray bytes;
        QString error;
    } fLastPopis;
};

// Switches the triggers off on one connection inside a transaction of its
// own (a savepoint); Commit switches them on again and commits, anything
// else rolls back. So the database never keeps TriggerStatus 0.
class tTriggersOff
{
public:
    explicit tTriggersOff(const QSqlDatabase &db);
    ~tTriggersOff();
    tTriggersOff(const tTriggersOff &) = delete;
    tTriggersOff &operator=(const tTriggersOff &) = delete;
    void Commit();

private:
    QSqlDatabase fDb;
    QString fName;
    bool fDone = false;
};

extern Tdm *dm;
