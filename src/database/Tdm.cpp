/*
 * Opens, creates and serves the SQLite database of constructions, with a second file of the user's
 * texts and settings attached as UserDB. Opening judges the file, connects, checks its views under
 * a step budget, then attaches the user's file, starts gDBIni on it and opens the datasets; the
 * overload with a number afterwards settles which author the installation writes as. Every thread
 * works on a connection of its own, made on first use and dropped by CloseDatabase. exec and the
 * datasets share one write scope, which can hold System.TriggerStatus at 0 while they write.
 */
#include "Tdm.h"

#include "DBIniFiles.h"
#include "DatabaseUi.h"
#include "Errors.h"
#include "Functions.h"
#include "IniFiles.h"
#include "KorvalisDataFile.h"
#include "NamedLayouts.h"
#include "Packing.h"
#include "RecordEditorStore.h"
#include "Registry.h"
#include "SchemaNames.h"
#include "SqlErrors.h"
#include "TextCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <optional>
#include <limits>

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

// Set by the first Tdm constructed while it is null and cleared by that one's destructor; a
// further instance leaves it alone and has to be reached through its own pointer.
Tdm *dm = nullptr;

namespace {

// Looked up under LocalMachine for the values Name and Company, which fill the author's identity
// when the installation has none yet.
const char *const kMachineKey = "SOFTWARE\\Tarmek Software\\Velodan Office\\4.0";

QString sqlErrorText(const QSqlError &e)
{
    return SqlErrorText(e);
}

// A database file may come from anywhere, and its views and triggers are
// SQL that runs whenever the program reads or writes the tables: a recursive
// query without an end in the view of the constructions grew the program by
// tens of megabytes a second at start-up and never finished. This program
// writes no recursive query, so none is compiled on its connections; a
// statement that would run one fails at once with SQLITE_AUTH.
int refuseRecursion(void *, int action, const char *, const char *, const char *, const char *)
{
    // SQLite asks the authorizer while it compiles a statement, not while it runs one, so a
    // refusal makes prepare fail before any row is computed. Every other action passes.
    return action == SQLITE_RECURSIVE ? SQLITE_DENY : SQLITE_OK;
}

// An authorizer belongs to one sqlite3 connection and is not stored in the file, so a newly opened
// connection needs this call before its first query. A driver with another kind of handle is
// passed over silently.
void guardAgainstEndlessQueries(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The variant carries a raw pointer; reading it through the cast below is defined only when
    // its type really is sqlite3*, hence the comparison of the type name.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    if (sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData()))
        sqlite3_set_authorizer(connection, refuseRecursion, nullptr);
}

// Null when there is no driver or its handle is of another type. The pointer stays the driver's
// property: nobody closes it here.
sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// What a file's views and tables compute runs while it opens, and a view
// can be finite yet enormous: a ten-way cross join in place of the view of
// the constructions kept the opening busy for minutes and took gigabytes
// before the program showed anything. The opening gets a budget of the
// database engine's steps; past it the statement running is interrupted
// and the file refused. The program's own database of many thousand
// constructions opens in a small part of it.
class OpeningBudget
{
public:
    // Distance between two calls of step, counted in instructions of SQLite's virtual machine.
    // Together with kCalls it allows 10 000 × 5000 = 50 million steps for one opening; a smaller
    // distance stops sooner but calls back more often.
    static constexpr int kStepsPerCall = 10000;
    // A catalogue of 100 000 constructions opens in a fifth of it.
    static constexpr qint64 kCalls = 5000;

    // SQLite is handed the address of this object, and a connection has room for one progress
    // handler only, so a second budget on the same connection would displace the first. Without a
    // handle nothing is counted and Spent stays false.
    explicit OpeningBudget(const QSqlDatabase &db) : m_connection(sqliteHandle(db))
    {
        if (m_connection)
            sqlite3_progress_handler(m_connection, kStepsPerCall, &OpeningBudget::step, this);
    }
    ~OpeningBudget()
    {
        // Zero steps and a null handler take the registration off; left on, SQLite would go on
        // calling step with the address of a destroyed object.
        if (m_connection)
            sqlite3_progress_handler(m_connection, 0, nullptr, nullptr);
    }
    // A copy would take the handler off in its destructor while the original still relies on it,
    // and the registered address would still be that of the original.
    OpeningBudget(const OpeningBudget &) = delete;
    OpeningBudget &operator=(const OpeningBudget &) = delete;

    // Tells an interruption by the budget from any other failure. The count is not reset between
    // statements, so once this is true it stays true for the whole opening.
    bool Spent() const { return m_calls > kCalls; }

private:
    static int step(void *self)
    {
        auto *budget = static_cast<OpeningBudget *>(self);
        // A result other than 0 makes SQLite interrupt the running statement. Calls 1 to 5000 let
        // it go on, call 5001 stops it, and so does each call after that.
        return ++budget->m_calls > kCalls ? 1 : 0;
    }

    sqlite3 *m_connection;
    qint64 m_calls = 0;
};

QString readResource(const QString &path)
{
    QFile f(path);
    // A resource that cannot be read throws, because an empty text would look to createFrom like a
    // script with nothing to do.
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Chybí vestavěný soubor „%1“.").arg(path));
    return QString::fromUtf8(f.readAll());
}

// A missing value comes back as an empty string, which the callers test for when they fall back to
// the login name or to the person's name.
QString machineValue(const QString &name)
{
    const auto v = Registry(RegRoot::LocalMachine).value(QLatin1String(kMachineKey), name);
    return v ? v->data.toString() : QString();
}

QString windowsUserName()
{
    // Looks up the account of the process's real user id. getpwuid answers from static storage
    // that the next call may overwrite, so the name is copied into a QString at once; USER from
    // the environment serves when the account has no entry or an empty name.
    if (const passwd *pw = getpwuid(getuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

// The installation's number as its database folder keeps it ("UserConfig"/
// "Serial" of the user database, else of the main file), read before the file
// is opened, so that an upgrade stamps the right number too.
int storedSerial(const QString &file)
{
    // The user database is expected in the same folder as the main file, under its fixed name. It
    // is asked first, as the settings live there once it has been attached.
    const QString userDb = QFileInfo(file).absolutePath() + u'/' + Tdm::UserFileName();
    // addDatabase replaces a connection that already has the given name; the thread's id keeps two
    // threads that look at the same time from taking each other's.
    const QString name = QStringLiteral("velodan-serial-%1").arg(quintptr(QThread::currentThreadId()));
    int serial = 0;
    for (const QString &path : {userDb, file}) {
        // A number up to 100 does not count as the installation's own, so the search goes on after
        // it. With 0 in the user database and 54321 in the main file the result is 54321; with
        // 54321 in the user database the main file is not opened at all.
        if (serial > 100 || !QFileInfo::exists(path))
            continue;
        {
            // The handle and the query live in this inner block so that both are gone when
            // removeDatabase runs; Qt warns about a connection still in use and leaves its queries
            // unusable.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            // Read-only, so that looking for the number neither creates a file nor changes one
            // that the opening may yet refuse.
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                guardAgainstEndlessQueries(db);
                QSqlQuery q(db);
                if (q.exec(QStringLiteral("SELECT Hodnota FROM Config WHERE Uzivatel = '*' AND Sekce = 'UserConfig' "
                                          "AND Identifikator = 'Serial'"))
                    && q.next())
                    serial = q.value(0).toInt();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    // Still 0 when neither file exists, opens or holds the row. The caller takes anything up to
    // 100 as no number and draws one.
    return serial;
}

// Numbers up to 100 belong to the maker's and the shipped authors, 9998 and
// 9999 are everybody's; the rest of the positive range is wide enough that two
// installations meet on one number only by chance, and the server hands its
// own number to a known token anyway.
int newAuthorNumber()
{
    for (;;) {
        // The upper end of bounded is exclusive, so the draw runs from 101 to 2147483646. Whether
        // a file already knows the number is not checked here; OpenDatabase does that once the
        // file is open.
        const int n = QRandomGenerator::system()->bounded(101, std::numeric_limits<int>::max());
        if (n != 9998 && n != 9999)
            return n;
    }
}

// Local time, written from year to second with fixed widths, so that comparing two such texts
// compares the times.
QString nowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A field the record does not have gives an invalid variant, which counts as null, so the display
// texts can be built from records of different queries.
QString textValue(const QSqlRecord &r, const char *field)
{
    const QVariant v = r.value(QLatin1String(field));
    if (v.isNull())
        return {};
    // Dates are shown without the time and without leading zeros: 5 March 2024 at 14:30 becomes
    // "5.3.2024".
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return v.toDate().toString(QStringLiteral("d.M.yyyy"));
    return v.toString();
}

// Every double blank made one, in one pass from the left.
QString oneBlank(QString s)
{
    // Meant for the single gap an empty field leaves between two others. One pass does not squeeze
    // longer runs fully: four blanks become two.
    return s.replace(QLatin1String("  "), QLatin1String(" "));
}

} // namespace

// --- tTriggersOff ------------------------------------------------------------

tTriggersOff::tTriggersOff(const QSqlDatabase &db) : fDb(db)
{
    // A counter for the whole process gives every scope its own savepoint name. ROLLBACK TO and
    // RELEASE pick the latest savepoint of the given name, so with distinct names a nested scope
    // ends itself and not the one around it.
    static QAtomicInt counter;
    fName = QStringLiteral("triggers_off_%1").arg(counter.fetchAndAddRelaxed(1));
    QSqlQuery q(fDb);
    // A savepoint and not BEGIN, because SQLite does not nest BEGIN: AdoptZdroj, for one, calls
    // exec inside a transaction already open. Outside a transaction the savepoint starts one.
    if (!q.exec(QStringLiteral("SAVEPOINT ") + fName))
        throw Exception(QStringLiteral("Nelze zahájit transakci: %1").arg(sqlErrorText(q.lastError())));
    // The switch is a row of the database, changed inside the savepoint, so undoing the savepoint
    // also brings back the former TriggerStatus.
    if (!q.exec(QStringLiteral("UPDATE System SET TriggerStatus = 0"))) {
        const QString error = sqlErrorText(q.lastError());
        // ROLLBACK TO undoes the changes but leaves the savepoint open, and RELEASE then ends it.
        // Both are needed here because C++ runs no destructor for an object whose constructor
        // throws.
        q.exec(QStringLiteral("ROLLBACK TO ") + fName);
        q.exec(QStringLiteral("RELEASE ") + fName);
        fDone = true;
        throw Exception(QStringLiteral("Nelze vypnout spouště databáze: %1").arg(error));
    }
}

// Leaving the scope without Commit, by an exception above all, takes back everything written since
// the constructor, the switched-off state included. Nothing is thrown from here, as an exception
// may already be on its way.
tTriggersOff::~tTriggersOff()
{
    if (fDone)
        return;
    QSqlQuery q(fDb);
    q.exec(QStringLiteral("ROLLBACK TO ") + fName);
    q.exec(QStringLiteral("RELEASE ") + fName);
}

// Keeps the work done in the scope. Calling it again does nothing, since fDone is set on each way
// out.
void tTriggersOff::Commit()
{
    if (fDone)
        return;
    QSqlQuery q(fDb);
    // The triggers go on again before the savepoint is released, so the work and the switch reach
    // the file together and other connections do not see the 0 in between.
    const bool on = q.exec(QStringLiteral("UPDATE System SET TriggerStatus = 1"));
    // Taken before the rollback below, because the next exec on the same query replaces its
    // lastError.
    const QString error = on ? QString() : sqlErrorText(q.lastError());
    if (!on) {
        q.exec(QStringLiteral("ROLLBACK TO ") + fName);
        q.exec(QStringLiteral("RELEASE ") + fName);
        fDone = true;
        throw Exception(QStringLiteral("Nelze zapnout spouště databáze: %1").arg(error));
    }
    // On the outermost savepoint RELEASE commits to the file. Inside a surrounding transaction the
    // changes still depend on that one being committed.
    q.exec(QStringLiteral("RELEASE ") + fName);
    fDone = true;
}

// --- Module ------------------------------------------------------------------

Tdm::Tdm(QObject *parent) : QObject(parent)
{
    // The object's address in hexadecimal keeps the connections of two modules in one process
    // apart.
    fConnectionBase = QStringLiteral("VelodanDB-%1").arg(quintptr(this), 0, 16);
    // Does nothing, but lets InfoProc be called without a test for an empty function.
    InfoProc = [](const QString &) {};
    // The datasets are made once, before any file is open, and stay for the life of the module;
    // opening and closing a database only opens and closes them.
    setupDataSets();
    if (!dm)
        dm = this;
}

Tdm::~Tdm()
{
    // Has to happen in this destructor: the datasets are children of this object and are deleted
    // afterwards by QObject's, while closing still needs them.
    CloseDatabase();
    if (dm == this)
        dm = nullptr;
}

QString Tdm::connectionName() const
{
    // Qt allows a connection to be used only in the thread that made it, so the current thread is
    // part of the name.
    return fConnectionBase + u'-' + QString::number(quintptr(QThread::currentThreadId()), 16);
}

// Gives the calling thread its connection and makes it on first use. Without a file name the
// result is an invalid database; when the opening fails, a closed one, so a caller who cares asks
// isOpen and lastError.
QSqlDatabase Tdm::Connection() const
{
    const QString name = connectionName();
    // The false keeps Qt from trying to open it again, so after a failed opening lastError can
    // still be read from the same connection.
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name, false);
    if (fFileName.isEmpty())
        return QSqlDatabase();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(fFileName);
    {
        // Several threads may connect at the same time, and the list is shared by them. The name
        // is noted before open is tried, so that CloseDatabase also removes a connection that
        // failed.
        QMutexLocker lock(&fConnMutex);
        fConnections << name;
    }
    if (!db.open())
        return db;
    guardAgainstEndlessQueries(db);
    // ATTACH holds for one connection only. The thread that opened the database attached UserDB in
    // attachUserDatabase; a thread that connects later does it here, or its queries on UserDB
    // tables would fail.
    if (fUserAttached) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("ATTACH DATABASE ? AS UserDB"));
        q.addBindValue(QFileInfo(fFileName).absolutePath() + u'/' + UserFileName());
        q.exec();
    }
    return db;
}

// For a worker thread to call itself before it ends: the name comes from the current thread, so no
// other thread can release the connection for it. What is not released stays until CloseDatabase.
void Tdm::ReleaseThreadConnection()
{
    const QString name = connectionName();
    if (!QSqlDatabase::contains(name))
        return;
    {
        // This handle must be gone before removeDatabase, hence the block of its own.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    QMutexLocker lock(&fConnMutex);
    fConnections.removeAll(name);
}

// May be called in any state, also halfway through an opening or with nothing open. The order
// matters: whatever still uses a connection is ended first, then the connections are closed.
void Tdm::CloseDatabase()
{
    fOpen = false;
    // Destroying a scope that TriggerOn has not committed rolls its changes back, and for that it
    // needs the connection still open.
    fTriggersOff.reset();
    for (tLiteDataSet *ds : DataSets())
        ds->Close();
    // gDBIni is started by the opening right after the user database is attached; the flag keeps a
    // module that got no further than that from ending settings it did not start.
    if (gDBIni && fUserAttached)
        DoneDBConfig();
    QStringList names;
    {
        QMutexLocker lock(&fConnMutex);
        // The names are taken over and the list emptied under the lock, so the closing below works
        // on a copy and does not hold up a thread waiting for the mutex.
        names = fConnections;
        fConnections.clear();
    }
    for (const QString &name : names) {
        {
            // These include the connections of other threads that did not release theirs; such a
            // thread must have finished its database work by now.
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    fUserAttached = false;
    // With the name empty Connection makes no new connection, so a late call gets an invalid
    // database instead of reopening the file.
    fFileName.clear();
}

// For statements whose result does not matter. A failure leaves as an Exception from OpenQueryOn,
// not as a return value.
void Tdm::exec(const QString &sql, const QVariantList &values) const
{
    write([&] { OpenQueryOn(Connection(), sql, values); });
}

// The one gate for writes of exec and of the datasets (their WriteScope). With fUnstamped set the
// work runs with the triggers off; otherwise it runs as it is.
void Tdm::write(const std::function<void()> &work) const
{
    // Off already (a run of statements that switched them off itself): no
    // second transaction around this one.
    if (!fUnstamped || fTriggersOff) {
        work();
        return;
    }
    // When the work throws, the destructor of this scope undoes all of it, so in this mode a write
    // of several statements happens whole or not at all. Without the scope each statement stands
    // by itself unless the caller has a transaction.
    tTriggersOff off(Connection());
    work();
    off.Commit();
}

void Tdm::showError(const QString &text, const QString &caption) const
{
    // Without a user interface the text is dropped here; RunScript therefore writes its failures
    // to the log as well.
    if (fUi)
        fUi->ShowError(text, caption);
}

// --- Creating ----------------------------------------------------------------

namespace {

// Runs a whole script on a fresh file; the first failure ends it.
bool buildFile(const QString &path, const QStringList &scripts, QString &error)
{
    // A connection name of its own, so that building a file does not disturb the thread's
    // connection to a database already open.
    const QString name = QStringLiteral("VelodanDB-create-%1").arg(quintptr(QThread::currentThreadId()), 0, 16);
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            error = sqlErrorText(db.lastError());
            ok = false;
        } else {
            QSqlQuery q(db);
            // Page size and encoding can be chosen only while the file is still empty, so both
            // come before the transaction that makes the first table.
            q.exec(QStringLiteral("PRAGMA page_size = 1024"));
            q.exec(QStringLiteral("PRAGMA encoding = 'UTF-8'"));
            // All the scripts share one transaction: a failure in the second also undoes the
            // first, and SQLite need not sync the file after each statement.
            db.transaction();
            for (const QString &script : scripts) {
                const QList<tScriptError> errors = RunStatements(db, script, QStringLiteral(";"));
                if (!errors.isEmpty()) {
                    // Only the first failure is passed on, with the statement that caused it;
                    // those after it are often mere consequences.
                    error = errors.first().message + QStringLiteral("\r\n") + errors.first().statement;
                    ok = false;
                    break;
                }
            }
            if (ok)
                ok = db.commit();
            else
                db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Turns the resources into a finished database at the given path, making the folder if need be.
// The reason of a refusal comes back in error; a missing resource throws instead.
bool createFrom(const QString &iFileName, bool overwrite, const QStringList &resources, QString &error)
{
    const QFileInfo info(iFileName);
    if (!QDir().mkpath(info.absolutePath())) {
        error = QStringLiteral("Složku „%1“ nelze vytvořit.").arg(QDir::toNativeSeparators(info.absolutePath()));
        return false;
    }
    // Checked before anything is built, so a refusal leaves both the existing file and the
    // folder's content alone.
    if (info.exists() && !overwrite) {
        error = QStringLiteral("Soubor „%1“ již existuje a nebude přepsán.").arg(QDir::toNativeSeparators(iFileName));
        return false;
    }
    QStringList scripts;
    for (const QString &r : resources)
        scripts << readResource(r);
    // Built beside the target and moved over it only when complete.
    const QString temp = info.absoluteFilePath() + QStringLiteral(".new");
    // A run cut short may have left its half-built file here; the scripts would then meet tables
    // that already exist.
    QFile::remove(temp);
    if (!buildFile(temp, scripts, error)) {
        QFile::remove(temp);
        error = QStringLiteral("Databázi „%1“ nelze vytvořit: %2").arg(QDir::toNativeSeparators(iFileName), error);
        return false;
    }
    // QFile::rename does not replace an existing file, so the old one has to go first. By now the
    // new one is complete beside it.
    if (info.exists() && !QFile::remove(info.absoluteFilePath())) {
        QFile::remove(temp);
        error = QStringLiteral("Soubor „%1“ nelze přepsat.").arg(QDir::toNativeSeparators(iFileName));
        return false;
    }
    if (!QFile::rename(temp, info.absoluteFilePath())) {
        QFile::remove(temp);
        error = QStringLiteral("Soubor „%1“ nelze zapsat.").arg(QDir::toNativeSeparators(iFileName));
        return false;
    }
    return true;
}

} // namespace

// False leaves the reason in fLastError. The schema runs before the seed, and both are committed
// together.
bool Tdm::CreateNewDatabase(const QString &iFileName, bool overwrite)
{
    fLastError.clear();
    return createFrom(iFileName, overwrite,
                      {QStringLiteral(":/database/schema.sql"), QStringLiteral(":/database/seed.sql")}, fLastError);
}

// Does not overwrite: a user database already present holds the user's texts and settings, and the
// call is refused with the reason in fLastError.
bool Tdm::CreateUserDatabase(const QString &iFileName)
{
    fLastError.clear();
    return createFrom(iFileName, false, {QStringLiteral(":/database/userdb.sql")}, fLastError);
}

// --- Opening -----------------------------------------------------------------

void Tdm::OpenDatabase(const QString &iFileName, int SN)
{
    // Without a number of its own the installation would work as author 0,
    // whom no author row names: its constructions would be stored and never
    // shown, and the server would take them for nobody's.
    bool fresh = false;
    // A number above 100 given by the caller is taken as it is. With 0 given and 4711 stored, 4711
    // is used and fresh stays false; with nothing stored a number is drawn and fresh allows it to
    // be drawn again below.
    if (SN <= 100) {
        SN = storedSerial(iFileName);
        if (SN <= 100) {
            SN = newAuthorNumber();
            fresh = true;
        }
    }
    fOpenSN = SN;
    {
        // Also when the file is refused: a later open must not take this number.
        const auto forget = qScopeGuard([this] { fOpenSN = 0; });
        OpenDatabase(iFileName);
    }
    const QString U = QStringLiteral("UserConfig");
    // The identity is written only while the settings hold no number of the installation's own; an
    // installation already numbered keeps its name and company.
    if (gDBIni && gDBIni->ReadInteger(U, QStringLiteral("Serial"), 0) <= 100) {
        // A drawn number that the file already knows as another author's is drawn again.
        while (fresh && SelectAsInteger(QStringLiteral("SELECT count(*) FROM Zdroje WHERE ID = ?"), {SN}) > 0)
            SN = newAuthorNumber();
        // The machine's value wins over the login name, and an empty company below takes the
        // person's name, so that Admin is filled even without any machine values.
        const QString name = machineValue(QStringLiteral("Name")).isEmpty() ? windowsUserName()
                                                                            : machineValue(QStringLiteral("Name"));
        QString company = machineValue(QStringLiteral("Company"));
        if (company.isEmpty())
            company = name;
        gDBIni->WriteInteger(U, QStringLiteral("Serial"), SN);
        gDBIni->WriteString(U, QStringLiteral("Admin"), company);
        gDBIni->WriteString(U, QStringLiteral("Name"), name);
    }
    // Comes before the takeover: SetZdroj finds or makes the author's row, and the constructions
    // moved to the number show only when that row exists.
    SetZdroj(SN);
    takeOverAuthorZero(SN);
    try {
        // Layouts are a convenience. A failure is logged and the database stays open.
        fillShippedLayouts();
    } catch (const Exception &e) {
        AddLog(e.message());
    }
}

void Tdm::takeOverAuthorZero(int number)
{
    // Earlier runs stored the installation's new records as author 0. Those
    // never published (numbered below 1) are this installation's own and move
    // to its number; published ones are the server's business and stay.
    bool moved = false;
    try {
        for (const char *table : {"Vyrobci", "KratkePopisy", "Popisy", "Konstrukce"}) {
            const QString where = QStringLiteral(" %1 WHERE Zdroj = 0 AND ID < 1").arg(QLatin1String(table));
            // Counting first means that a file with nothing to move is not written to and the
            // datasets are not read again for nothing.
            if (SelectAsInteger(QStringLiteral("SELECT count(*) FROM") + where) == 0)
                continue;
            // OR IGNORE leaves a row under author 0 when the change would break a uniqueness rule,
            // instead of stopping the statement for all the others.
            exec(QStringLiteral("UPDATE OR IGNORE %1 SET Zdroj = ? WHERE Zdroj = 0 AND ID < 1").arg(QLatin1String(table)),
                 {number});
            moved = true;
        }
    } catch (const Exception &e) {
        // Logged and not passed on: records still under author 0 do not prevent work, and the next
        // opening tries again.
        AddLog(e.message());
    }
    // The author row exists by now (SetZdroj): the moved rows show.
    if (moved)
        RefreshAll();
}

// Moves everything of the present author to another number, published records included, unlike
// takeOverAuthorZero. True only when the change is committed; on false the old number stays in
// use.
bool Tdm::AdoptZdroj(int number)
{
    // Refused without a trace: numbers up to 100 and the two shared ones, the number already in
    // use, a database that cannot be edited, and a time when no settings are there to keep the
    // number.
    if (number <= 100 || number == 9998 || number == 9999 || number == fZdroj || !Editable() || !gDBIni)
        return false;
    const int old = fZdroj;
    QSqlDatabase db = Connection();
    // One transaction over all the tables, since a failure in the middle would leave the
    // installation's records divided between two authors.
    db.transaction();
    try {
        for (const char *table : {"Vyrobci", "KratkePopisy", "Popisy", "Konstrukce"})
            exec(QStringLiteral("UPDATE %1 SET Zdroj = ? WHERE Zdroj = ?").arg(QLatin1String(table)), {number, old});
        // If the new number already has an author row, that row is kept and the old one stays
        // beside it; otherwise the old row is renumbered and keeps its name and contacts. Going
        // from 5000 to 7000 with no row 7000, row 5000 becomes 7000.
        if (SelectAsInteger(QStringLiteral("SELECT count(*) FROM Zdroje WHERE ID = ?"), {number}) == 0)
            exec(QStringLiteral("UPDATE Zdroje SET ID = ? WHERE ID = ?"), {number, old});
        db.commit();
    } catch (const Exception &e) {
        db.rollback();
        AddLog(QStringLiteral("Číslo autora %1 od serveru nelze převzít: %2").arg(number).arg(e.message()));
        return false;
    }
    // Only after the commit: settings naming a number that the records did not take would make the
    // next start work as the wrong author.
    gDBIni->WriteInteger(QStringLiteral("UserConfig"), QStringLiteral("Serial"), number);
    AddLog(QStringLiteral("Číslo autora této instalace je nyní %1 (dříve %2).").arg(number).arg(old));
    // Reading again has to precede SetZdroj, which looks for the new number in LiteZdroje. In the
    // rows read before the change it would be missing, and maintainOwnAuthor would go on to append
    // the author a second time.
    RefreshAll();
    SetZdroj(number);
    return true;
}

namespace {

// Usable also stands for "could not be judged": a file that does not open or answer keeps this
// value and meets its error message in OpenDatabase.
enum class tFileContent { Usable, Empty, Foreign };

// What the file holds, judged before anything is written to it: an empty
// file (no bytes, or SQLite without a table) or a SQLite file of another
// program would otherwise be "upgraded" into a database, and the program
// restarted on it. Anything else goes on to be opened, and a file that is no
// SQLite at all is refused there.
tFileContent fileContent(const QString &file)
{
    // QFileInfo gives size 0 for a missing file too, so the callers make sure beforehand that the
    // file exists.
    if (QFileInfo(file).size() == 0)
        return tFileContent::Empty;
    const QString name = QStringLiteral("velodan-content-%1").arg(quintptr(QThread::currentThreadId()));
    tFileContent content = tFileContent::Usable;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            guardAgainstEndlessQueries(db);
            QSqlQuery q(db);
            // Lower case on both sides, as older files may spell the table names differently. When
            // the query fails, content stays Usable.
            if (q.exec(QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type = 'table'"))) {
                QStringList tables;
                while (q.next())
                    tables << q.value(0).toString();
                // The tables every version of the database had.
                static const QStringList ours{QStringLiteral("konstrukce"), QStringLiteral("zdroje"),
                                              QStringLiteral("config"), QStringLiteral("system")};
                // One known table is enough to pass. A file with "config" and fifty strange tables
                // is usable; one with the fifty alone is foreign.
                if (tables.isEmpty())
                    content = tFileContent::Empty;
                else if (std::none_of(tables.cbegin(), tables.cend(), [](const QString &t) { return ours.contains(t); }))
                    content = tFileContent::Foreign;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return content;
}

} // namespace

// Coming back means that the opening may go on with the file; every other outcome leaves by an
// exception. EAbort with an empty text stands for the user's own No, an Exception for something to
// be shown to him.
void Tdm::acceptFile(const QString &file)
{
    const QString native = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    switch (fileContent(file)) {
    case tFileContent::Usable:
        return;
    case tFileContent::Foreign:
        throw Exception(QStringLiteral("Soubor „%1“ není databáze konstrukcí programu Velodan Office (obsahuje data "
                                       "jiného programu) a nebude otevřen.")
                            .arg(native));
    case tFileContent::Empty:
        break;
    }
    const QString text = QStringLiteral("Soubor „%1“ je prázdný, databáze v něm není.\r\n\r\n"
                                        "Přejete si v něm vytvořit novou databázi konstrukcí?")
                             .arg(native);
    // With nobody to ask, the file is not filled without consent; it is refused instead.
    if (!fUi)
        throw Exception(QStringLiteral("Soubor „%1“ je prázdný, databáze v něm není.").arg(native));
    // No: the user keeps what is open; nothing to tell him.
    if (!fUi->AskYesNo(text, QStringLiteral("Prázdný soubor")))
        throw EAbort(QString());
    // A new database is made at the current version: nothing to upgrade,
    // no restart.
    if (!CreateNewDatabase(file, true))
        throw Exception(fLastError);
}

void Tdm::OpenDatabase(const QString &iFileName)
{
    // Judged while the open database is still open: a file refused or not
    // wanted leaves it as it was.
    if (QFileInfo::exists(iFileName))
        acceptFile(iFileName);
    // From here on the former database is closed, and a failure below leaves the program without
    // one.
    CloseDatabase();
    fResetProgram = false;
    QString file = iFileName;
    // Asks until an existing file is settled on. Yes creates the one asked for, No lets the user
    // pick another, and Cancel, which is also the answer when there is no user interface, ends
    // with an exception.
    while (!QFileInfo::exists(file)) {
        const QString native = QDir::toNativeSeparators(file);
        const IDatabaseUi::tAnswer answer = fUi
            ? fUi->AskYesNoCancel(QStringLiteral("Soubor \"%1\" nenalezen!\r\n\r\nPřejete si vytvořit novou databázi?")
                                      .arg(native),
                                  QStringLiteral("Databáze neexistuje"))
            : IDatabaseUi::Cancel;
        if (answer == IDatabaseUi::Yes) {
            if (!CreateNewDatabase(file))
                throw Exception(fLastError);
        } else if (answer == IDatabaseUi::No) {
            const QString picked = fUi->ChooseDatabaseFile(QFileInfo(file).absolutePath());
            // Closing the file dialog without a choice returns to the question about the original
            // file.
            if (picked.isEmpty())
                continue;
            // The user may type a name that does not exist yet; it is created without a further
            // question.
            if (!QFileInfo::exists(picked) && !CreateNewDatabase(picked))
                throw Exception(fLastError);
            if (QFileInfo::exists(picked)) {
                // The check at the top saw only the name passed in, so a file picked here has to
                // be judged on its own.
                acceptFile(picked);
                file = picked;
                // Only the folder is remembered, and only after the file was accepted.
                if (gSettingsIni)
                    gSettingsIni->WriteString(QStringLiteral("Program"), QStringLiteral("DatabaseDir"),
                                              QFileInfo(picked).absolutePath());
            }
        } else {
            throw Exception(QStringLiteral("Soubor \"%1\" s databázi nenalezen!\r\n\r\nPOZOR! Funkce programu budou omezeny!")
                                .arg(native));
        }
    }
    // Absolute, because threads connecting later use this name again and the working directory may
    // have changed by then.
    fFileName = QFileInfo(file).absoluteFilePath();
    if (!Connection().isOpen()) {
        // Read before CloseDatabase, which removes the connection and the error with it.
        const QString error = sqlErrorText(Connection().lastError());
        CloseDatabase();
        throw Exception(QStringLiteral("Databázi „%1“ nelze otevřít: %2").arg(QDir::toNativeSeparators(file), error));
    }
    fOpen = true;
    // Kept in an optional so that the budget can be ended at a chosen moment, before this function
    // returns; built in place, as it can be neither copied nor moved.
    std::optional<OpeningBudget> budget(std::in_place, Connection());
    const auto overBudget = [&](const QString &file) {
        return Exception(QStringLiteral("Databázi „%1“ nelze otevřít: její pohledy počítají víc, než kterákoli databáze "
                                        "programu potřebuje, a otevírání bylo přerušeno. Pohled „KonstrukceView“ nebo "
                                        "jiný pohled databáze byl změněn; použijte databázi vytvořenou programem nebo "
                                        "její zálohu.")
                             .arg(QDir::toNativeSeparators(file)));
    };
    // Called while a failure is handled: the database is closed again and the
    // failure goes on, said as the budget's when the budget ran out.
    const auto closeAfterFailure = [&] {
        // The order counts: the question is asked while the budget still exists, and the budget
        // goes before the connection, because its destructor takes the handler off the open
        // sqlite3 handle.
        const bool spent = budget->Spent();
        budget.reset();
        CloseDatabase();
        if (spent)
            throw overBudget(file);
        throw;
    };
    {
        QSqlQuery probe(Connection());
        // SQLite does not look into a file when opening it. The first query does, so a file of
        // another kind shows itself only here.
        if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            const QString error = sqlErrorText(probe.lastError());
            probe = QSqlQuery();
            CloseDatabase();
            throw Exception(QStringLiteral("Soubor „%1“ není databáze nebo je poškozený.\r\n%2")
                                .arg(QDir::toNativeSeparators(file), error));
        }
    }
    // Judged before anything reads the views: one that a statement of the
    // program could not compile would otherwise fail somewhere in the middle
    // of the opening with a message that does not name it.
    if (const QString view = endlessView(); !view.isEmpty()) {
        CloseDatabase();
        throw Exception(QStringLiteral("Databázi „%1“ nelze otevřít: pohled „%2“ obsahuje rekurzivní dotaz, který "
                                       "může běžet bez konce. Tento program takové pohledy nevytváří; použijte "
                                       "databázi vytvořenou programem nebo její zálohu.")
                            .arg(QDir::toNativeSeparators(file), view));
    }
    tInitResult result = irCurrent;
    try {
        // Runs under the budget as well: what it reads may pass through the file's own views.
        result = InitDatabase();
    } catch (...) {
        closeAfterFailure();
    }
    // Anything but irCurrent ends this opening. After an upgrade the file is remembered and the
    // program restarted; in each case EAbort then leaves without a message of its own.
    if (result != irCurrent) {
        CloseDatabase();
        if (result == irUpgraded) {
            fUpgradedFile = QFileInfo(file).absoluteFilePath();
            RunRestartProgram();
        }
        throw EAbort(QString());
    }
    try {
        // The view of the constructions gives one row of each construction
        // at most; every row more is read into memory with the rest, which
        // took gigabytes. Counted within the budget, before any is read.
        QSqlQuery count(Connection());
        // For 120 constructions a view of 121 rows is refused. Fewer rows pass, since a
        // construction whose related records are missing drops out of the view; ChybiPolozek
        // counts those. A query that fails here does not stop the opening by itself.
        if (count.exec(QStringLiteral("SELECT (SELECT count(*) FROM KonstrukceView), (SELECT count(*) FROM Konstrukce)"))
            && count.next() && count.value(0).toLongLong() > count.value(1).toLongLong())
            throw Exception(QStringLiteral("Databázi „%1“ nelze otevřít: pohled „KonstrukceView“ dává %2 řádků, víc, než "
                                           "je konstrukcí (%3). Tento program takový pohled nevytváří; použijte databázi "
                                           "vytvořenou programem nebo její zálohu.")
                                .arg(QDir::toNativeSeparators(file))
                                .arg(count.value(0).toLongLong())
                                .arg(count.value(1).toLongLong()));
        // Ends the statement, so that no open read stands in the way of the writes that follow.
        count = QSqlQuery();
        // An interrupted count makes exec or next return false and throws nothing, so without this
        // question the opening would go on as if the view had been checked.
        if (budget->Spent())
            throw overBudget(file);
        // A run that ended without switching the triggers on again must not
        // leave new local records numbered like the server's.
        exec(QStringLiteral("UPDATE System SET TriggerStatus = 1 WHERE TriggerStatus <> 1"));
        try {
            addDeletionJournal();
        } catch (const Exception &e) {
            // Without it a deletion the server refuses keeps what it did to
            // the constructions here; the file still opens.
            AddLog(e.message());
        }
        // Has to come before InitDBConfig, whose table is UserDB.Config, and before the datasets
        // are opened, since two of them read from UserDB from then on.
        attachUserDatabase();
        InitDBConfig(Connection(), QStringLiteral("*"), QStringLiteral("UserDB.Config"));
        // Written only when it differs, so an ordinary start does not change the settings.
        if (gDBIni->ReadInteger(QStringLiteral("Database"), QStringLiteral("VerzeDB"), 0) != SupportedVersion())
            gDBIni->WriteInteger(QStringLiteral("Database"), QStringLiteral("VerzeDB"), SupportedVersion());
        openDataSets();
        // An interrupted read need not arrive as an exception, so the budget is asked once more
        // before the file counts as open.
        if (budget->Spent())
            throw overBudget(file);
    } catch (...) {
        closeAfterFailure();
    }
    // The limit holds for the opening alone; later queries on this connection may take as long as
    // they need.
    budget.reset();
    AddLog(QStringLiteral("Databáze otevřena"));
}

// Gives the name of the first view that contains a recursive query, or an empty string when there
// is none.
QString Tdm::endlessView() const
{
    QStringList views;
    {
        // The names are collected and the query ended before any view is compiled.
        QSqlQuery q(Connection());
        if (q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view'")))
            while (q.next())
                views << q.value(0).toString();
    }
    for (const QString &view : views) {
        // Compiling the view is enough: the connection refuses a recursive
        // query there (SQLITE_AUTH), before any row is read. Other faults
        // of an old file's views are left to the upgrade that rebuilds them.
        QSqlQuery q(Connection());
        // SQLite may report an extended code whose lowest byte is the primary one; the remainder
        // brings 279 back to 23, which is SQLITE_AUTH. LIMIT 0 makes it plain that no row is
        // wanted.
        if (!q.prepare(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(QuoteName(view)))
            && q.lastError().nativeErrorCode().toInt() % 256 == SQLITE_AUTH)
            return view;
    }
    return {};
}

void Tdm::fillShippedLayouts()
{
    // The shipped views and the compact editor's default came without a
    // layout in older files; choosing them changed nothing.
    // The grid's fields, the calculated ones included.
    const QStringList fields = LiteKonstrukce->FieldNames();
    // Without field names there is nothing to lay out, and an older file may lack the table of
    // views; in both cases the stored views stay as they are.
    if (!fields.isEmpty() && TableExists(QStringLiteral("Pohledy"))) {
        FillShippedViews(*this, QStringLiteral("cxGrid1DBTableView1"), fields);
        LitePohledy->Refresh();
    }
    const QString mini = tFieldLayout::DefaultSection(QStringLiteral("mini"));
    // Only an empty default is filled, so a layout the user has stored is not replaced at the next
    // start.
    if (gDBIni && gDBIni->ReadString(mini, QStringLiteral("DefaultLayout"), QString()).isEmpty())
        tFieldLayout::CompactDefault().SaveDefault(gDBIni, QStringLiteral("mini"));
}

// Makes the user's file if it is missing, attaches it and turns LiteTexty and LiteConfig to it.
// Must run with those two closed and before openDataSets, or they would have read the main file's
// tables.
void Tdm::attachUserDatabase()
{
    const QString userPath = QFileInfo(fFileName).absolutePath() + u'/' + UserFileName();
    if (!QFileInfo::exists(userPath) && !CreateUserDatabase(userPath))
        throw Exception(fLastError);
    QSqlQuery q(Connection());
    // The path goes in as a bound value, so an apostrophe in a folder name needs no escaping.
    q.prepare(QStringLiteral("ATTACH DATABASE ? AS UserDB"));
    q.addBindValue(userPath);
    if (!q.exec())
        throw Exception(QStringLiteral("Uživatelskou databázi „%1“ nelze připojit: %2")
                            .arg(QDir::toNativeSeparators(userPath), sqlErrorText(q.lastError())));
    // Set only after the attachment succeeded: from now on Connection attaches UserDB for other
    // threads and CloseDatabase ends gDBIni.
    fUserAttached = true;
    // The texts are copied once, while the user's table is empty. A user who has even one text of
    // his own gets nothing more from the main file.
    if (SelectAsInteger(QStringLiteral("SELECT count(*) FROM UserDB.Texty")) == 0
        && SelectAsInteger(QStringLiteral("SELECT count(*) FROM main.Texty")) > 0)
        exec(QStringLiteral("INSERT OR IGNORE INTO UserDB.Texty ([ControlName], [Name], [Text], [Nahled]) "
                            "SELECT [ControlName], [Name], [Text], [Nahled] FROM main.Texty"));
    // The shipped settings reach the user whenever his store is still empty,
    // whether or not the main file holds texts.
    if (SelectAsInteger(QStringLiteral("SELECT count(*) FROM UserDB.Config")) == 0)
        exec(QStringLiteral("INSERT OR IGNORE INTO UserDB.Config ([Uzivatel], [Sekce], [Identifikator], [Hodnota]) "
                            "SELECT [Uzivatel], [Sekce], [Identifikator], [Hodnota] FROM main.Config"));
    // The plain text is set again at each opening, so that UpravQuery below starts from a known
    // form whatever the previous opening left.
    LiteTexty->SetSource(QStringLiteral("select * from Texty"), QStringLiteral("Texty"));
    LiteConfig->SetSource(QStringLiteral("select * from Config"), QStringLiteral("Config"));
    UpravQuery(LiteTexty, QStringLiteral("Texty"));
    UpravQuery(LiteConfig, QStringLiteral("Config"));
}

QStringList Tdm::RestartCommandLine(const QStringList &arguments)
{
    // The arguments of this run follow the mark unchanged and in their order, so that the new
    // process starts with the same ones.
    return QStringList{QStringLiteral("$$$")} + arguments;
}

void Tdm::RunRestartProgram()
{
    fResetProgram = true;
    const QStringList args =
        RestartCommandLine(QCoreApplication::instance() ? QCoreApplication::arguments().mid(1) : QStringList());
    // Asking the program to end does not stop this function: quit only tells the event loop to
    // leave, and the new process is started below. fTerminate and fRestartRunner, when set, take
    // the place of the real ending and starting.
    if (fTerminate)
        fTerminate();
    else if (QCoreApplication::instance())
        QCoreApplication::quit();
    if (fRestartRunner)
        fRestartRunner(args);
    else if (QCoreApplication::instance())
        QProcess::startDetached(QCoreApplication::applicationFilePath(), args);
}

// --- SQL -----------------------------------------------------------------------

QList<tScriptError> Tdm::RunScript(const QString &SQL, const QString &Delimiter, bool TriggerOff)
{
    // A disabled module runs nothing, and its empty list looks the same as that of a script
    // without errors.
    if (!Enabled())
        return {};
    QSqlDatabase db = Connection();
    std::unique_ptr<tTriggersOff> off;
    // The second condition follows write: unstamped work needs the triggers off, unless TriggerOff
    // has done it already. With the scope the whole script is one savepoint; without it each
    // statement commits on its own, unless a transaction is open.
    if (TriggerOff || (fUnstamped && !fTriggersOff))
        off = std::make_unique<tTriggersOff>(db);
    const QStringList statements = SplitStatements(SQL, Delimiter);
    QList<tScriptError> errors;
    for (qsizetype i = 0; i < statements.size(); ++i) {
        QSqlQuery q(db);
        // A failed statement does not end the script; the following ones still run, and the caller
        // gets all the failures in the list.
        if (q.exec(statements[i]))
            continue;
        const tScriptError e{statements[i], sqlErrorText(q.lastError()), SqlErrorDetail(q.lastError())};
        errors << e;
        // The user reads Czech; SQLite's own words stay in the log for whoever helps him.
        AddLog(e.detail.isEmpty() || e.detail == e.message ? e.message
                                                           : QStringLiteral("%1 [SQLite: %2]").arg(e.message, e.detail));
        // Only a failure of the last statement is shown to the user. When the second of three
        // fails it is just logged and returned; when the third fails a message appears too.
        if (i == statements.size() - 1)
            showError(QStringLiteral("Příkaz databáze se nepodařilo provést.\r\n%1").arg(e.message));
    }
    // Committed even when some statements failed, so the successful ones stay.
    if (off)
        off->Commit();
    return errors;
}

// Gives the author's records with positive numbers new negative ones, in one transaction. Returns
// how many were changed in each table, in the order Konstrukce, Popisy, KratkePopisy, Vyrobci.
QList<qint64> Tdm::RenumberOwnRecords(int zdroj)
{
    QSqlDatabase db = Connection();
    // Straight on the connection: the statements say themselves when the
    // triggers are on, whatever the program's other writes do meanwhile.
    const auto run = [&db](const QString &sql, const QVariantList &values = {}) {
        return OpenQueryOn(db, sql, values).numRowsAffected();
    };
    if (!db.transaction())
        throw Exception(QStringLiteral("Chyba databáze: %1").arg(sqlErrorText(db.lastError())));
    QList<qint64> renumbered;
    try {
        // A temporary table lives as long as its connection, so an earlier call may have left one;
        // it is therefore made only if missing and emptied in the next step.
        run(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS RepairStamps (ID INTEGER PRIMARY KEY, LastEdit)"));
        run(QStringLiteral("DELETE FROM temp.RepairStamps"));
        // Keeps the LastEdit of the other authors' constructions, since the renumbering runs with
        // the triggers on and may restamp them. Their own ID does not change, so it serves to find
        // them again.
        run(QStringLiteral("INSERT INTO temp.RepairStamps SELECT ID, LastEdit FROM Konstrukce WHERE Zdroj <> ?"), {zdroj});
        // Needed on for the renumbering. A new number is -ID less the size of the lowest one
        // present: with -7 the lowest, 12 becomes -12 - 7 = -19 and 1 becomes -8. Without negative
        // numbers max gives 0, and 12 becomes -12.
        run(QStringLiteral("UPDATE System SET TriggerStatus = 1"));
        // Below every local number already taken, so that no new number clashes.
        for (const char *table : {"Konstrukce", "Popisy", "KratkePopisy", "Vyrobci"})
            renumbered << run(QStringLiteral("UPDATE %1 SET ID = -ID - (SELECT max(0, -min(ID)) FROM %1) "
                                             "WHERE (Zdroj = ?) AND (ID > 0)")
                                  .arg(QLatin1String(table)),
                              {zdroj});
        // Off for the restoring, or the triggers could stamp the very column being put back.
        run(QStringLiteral("UPDATE System SET TriggerStatus = 0"));
        // The condition at the end matters: a construction without a saved stamp would get NULL
        // from the inner query.
        run(QStringLiteral("UPDATE Konstrukce SET LastEdit = (SELECT R.LastEdit FROM temp.RepairStamps R WHERE R.ID = "
                           "Konstrukce.ID) WHERE ID IN (SELECT ID FROM temp.RepairStamps)"));
        run(QStringLiteral("UPDATE System SET TriggerStatus = 1"));
        run(QStringLiteral("DROP TABLE temp.RepairStamps"));
    } catch (...) {
        // Brings back the numbers, the stamps and TriggerStatus alike, as all of it happened in
        // this transaction.
        db.rollback();
        throw;
    }
    if (!db.commit())
        throw Exception(QStringLiteral("Chyba databáze: %1").arg(sqlErrorText(db.lastError())));
    return renumbered;
}

// Runs a script file after the user's consent. ran tells a script that was declined from one that
// ran without errors, as the list is empty in both cases.
QList<tScriptError> Tdm::ExecScript(const QString &iFileName, bool *ran)
{
    if (ran)
        *ran = false;
    const QString native = QDir::toNativeSeparators(iFileName);
    // Without a user interface nobody can consent, so nothing is run.
    if (!fUi
        || !fUi->AskYesNo(QStringLiteral("Jste si jisti? Opravdu chcete spustit skript ze souboru \r\n\r\n\"%1\"?"
                                         "\r\n\r\nPOZOR Skript provede změny v databázi!")
                              .arg(native),
                          QStringLiteral("Potvrzení")))
        return {};
    QFile f(iFileName);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Soubor „%1“ nelze přečíst.").arg(native));
    // Older scripts are Windows-1250 text.
    const QString text = DecodeUtf8OrCp1250(f.readAll());
    QString statements = text;
    QString delimiter = QStringLiteral(";");
    // A text beginning with "[" is read as sections: Delimiter from Config, the statements from
    // SQL. Any other text is SQL as a whole, split at semicolons.
    if (text.startsWith(u'[')) {
        auto store = Korvalis::tDataFile::CreateFromText(text, Korvalis::dmBlankLines);
        delimiter = store->ReadString(QStringLiteral("Config"), QStringLiteral("Delimiter"), QStringLiteral(";"));
        if (delimiter.isEmpty())
            delimiter = QStringLiteral(";");
        const Korvalis::tLines *sql = store->FindSection(QStringLiteral("SQL"));
        // A file without the SQL section yields an empty text, so no statement of it is run.
        statements = sql ? sql->lines().join(QStringLiteral("\r\n")) : QString();
    }
    const QList<tScriptError> errors = RunScript(statements, delimiter, false);
    if (ran)
        *ran = true;
    // Also after failures, because the statements that succeeded stay in the database.
    RefreshAll();
    // A script with failed statements is no success to report.
    if (fUi && errors.isEmpty())
        fUi->ShowInfo(QStringLiteral("Hotovo. Skript ze souboru \r\n\r\n\"%1\"\r\n\r\nbyl proveden.").arg(native),
                      QStringLiteral("Informace"));
    else if (fUi)
        fUi->ShowError(QStringLiteral("Skript ze souboru \r\n\r\n\"%1\"\r\n\r\nbyl proveden s chybami: nepodařilo se "
                                      "provést %2 z %3 příkazů.\r\n\r\nPrvní chyba: %4")
                           .arg(native)
                           .arg(errors.size())
                           .arg(SplitStatements(statements, delimiter).size())
                           .arg(errors.first().message),
                       QStringLiteral("Chyba"));
    return errors;
}

// Runs on the calling thread's connection. The query returned stands before its first row, so the
// caller has to call next.
QSqlQuery Tdm::OpenQuery(const QString &SQL, const QVariantList &values) const
{
    return OpenQueryOn(Connection(), SQL, values);
}

QSqlQuery Tdm::OpenQueryOn(const QSqlDatabase &Db, const QString &SQL, const QVariantList &values)
{
    QSqlQuery q(Db);
    // Rows can then be passed only once and in order, which spares Qt from keeping them all in
    // memory. It must be set before the query runs.
    q.setForwardOnly(true);
    if (!q.prepare(SQL))
        throw Exception(QStringLiteral("Chyba databáze: %1").arg(sqlErrorText(q.lastError())));
    // The values fill the question marks in their order; nothing is pasted into the SQL text.
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw Exception(QStringLiteral("Chyba databáze: %1").arg(sqlErrorText(q.lastError())));
    return q;
}

// Zero stands both for no row and for NULL, so max() over an empty table gives 0 and the "+ 1" in
// maintainOwnAuthor starts at 1.
qint64 Tdm::SelectAsInteger(const QString &iSQL, const QVariantList &values) const
{
    QSqlQuery q = OpenQuery(iSQL, values);
    if (!q.next())
        return 0;
    const qint64 value = q.value(0).toLongLong();
    // A second row means that the query does not ask for one number; better an error than a value
    // taken by chance.
    if (q.next())
        throw Exception(QStringLiteral("Počet záznamů není 1"));
    return value;
}

bool Tdm::TableExists(const QString &iTableName) const
{
    // SQLite compares text with = by exact letter case, and sqlite_master without a prefix covers
    // the main file only, not UserDB.
    return SelectAsInteger(QStringLiteral("select count(*) from sqlite_master WHERE type='table' and tbl_name=?;"),
                           {iTableName})
        == 1;
}

bool Tdm::FieldExists(const QString &FieldName, const QString &TableName) const
{
    const tTableName t = FindTable(Connection(), TableName, true);
    return t.isValid() && !FindColumn(Connection(), t, FieldName).isEmpty();
}

// Replaces the view. Failures are logged by RunScript and not thrown. Both marks are filled in one
// pass, so a piece such as '%1' inside the SELECT itself stays untouched.
void Tdm::SetView(const QString &ViewName, const QString &Select)
{
    RunScript(QStringLiteral("DROP VIEW IF EXISTS %1;\rCREATE VIEW %1 AS \r%2").arg(QuoteName(ViewName), Select));
}

// Each entry is a whole column definition, the name with its type, put into the statement as it
// stands. An unknown table throws before anything is run.
void Tdm::AddColumns(const QString &TableName, const QStringList &Columns)
{
    const tTableName t = FindTable(Connection(), TableName);
    if (!t.isValid())
        throw Exception(QStringLiteral("Tabulka „%1“ v databázi neexistuje.").arg(TableName));
    QStringList lines;
    for (const QString &c : Columns)
        lines << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2;").arg(QuoteName(t.table), c);
    RunScript(lines.join(u'\r'));
}

void Tdm::CreateTrigger(const QString &SQL)
{
    // The first name in square brackets is taken for the trigger's: "CREATE TRIGGER [abc] ..."
    // drops abc first. The trigger's own name therefore has to be the first bracketed one in the
    // text.
    const qsizetype open = SQL.indexOf(u'[');
    const qsizetype close = open < 0 ? -1 : SQL.indexOf(u']', open + 1);
    const QString name = close < 0 ? QString() : SQL.mid(open + 1, close - open - 1);
    // Double semicolons separate the statements, as a trigger's body contains single ones.
    RunScript(QStringLiteral("DROP TRIGGER IF EXISTS %1;;\r%2").arg(QuoteName(name), SQL), QStringLiteral(";;"));
}

// Opens a scope that lasts until TriggerOn, for a run of many writes. A second call changes
// nothing, and closing the database before TriggerOn undoes the writes made meanwhile.
void Tdm::TriggerOff()
{
    if (fTriggersOff || !Enabled())
        return;
    fTriggersOff = std::make_unique<tTriggersOff>(Connection());
}

void Tdm::TriggerOn()
{
    if (!fTriggersOff)
        return;
    // Moved out first, so that the module counts as switched on again even when Commit throws.
    auto off = std::move(fTriggersOff);
    off->Commit();
}

void Tdm::UpravQuery(tLiteDataSet *aQuery, const QString &aWord)
{
    // Matches the whole word in any letter case, unless a dot or a letter stands before it:
    // "select * from Texty" becomes "select * from UserDB.Texty", while a name already prefixed is
    // left alone and is not prefixed twice.
    const QRegularExpression word(QStringLiteral("(?<![\\w.])%1(?!\\w)").arg(QRegularExpression::escape(aWord)),
                                  QRegularExpression::CaseInsensitiveOption);
    const QString to = QStringLiteral("UserDB.") + aWord;
    QString select = aQuery->SelectText();
    QString table = aQuery->UpdateTable();
    select.replace(word, to);
    table.replace(word, to);
    aQuery->SetSource(select, table);
}

void Tdm::UpdateZdrojContact(int iZdroj, const QString &Name, const QString &Phone, const QString &Email, int Status)
{
    exec(QStringLiteral("UPDATE Zdroje SET Name = ?, Phone = ?, Email = ?, Status = ? WHERE ID = ?"),
         {Name, Phone, Email, Status, iZdroj});
    RefreshNastaveni();
}

// --- Datasets ------------------------------------------------------------------

void Tdm::setupDataSets()
{
    // A function and not a connection, since the datasets outlive a single opening and must ask
    // for the connection valid at the moment.
    const auto conn = [this] { return Connection(); };
    auto make = [&](const char *select, const QStringList &keys, const char *table) {
        return new tLiteDataSet(conn, QLatin1String(select), keys, QLatin1String(table), this);
    };
    const QStringList id{QStringLiteral("ID")};
    const auto scope = [this](const std::function<void()> &work) { write(work); };
    // Reads the joined view but writes to the table beneath it, as the fourth argument says;
    // qrEditKonstrukce reads the table itself.
    LiteKonstrukce = make("select * from KonstrukceView", id, "Konstrukce");
    qrEditKonstrukce = make("select * from Konstrukce", id, "Konstrukce");
    LiteKratkePopisy = make("select * from KratkePopisy order by Popis", id, "KratkePopisy");
    LitePopisy = make("select * from Popisy", id, "Popisy");
    LiteVyrobci = make("select * from Vyrobci", id, "Vyrobci");
    LitePodklady = make("select * from podklady", id, "Podklady");
    LiteZdroje = make("select * from Zdroje", id, "Zdroje");
    // The constructions taken out of use; of their fields only Aktivni is listed as writable
    // below, so this set serves to bring one back.
    LiteZakKon = make("select * from Konstrukce where Aktivni=0", id, "Konstrukce");
    LiteConfig = make("select * from Config", {"Uzivatel", "Sekce", "Identifikator"}, "Config");
    LiteTexty = make("select * from Texty", {"ControlName", "Name"}, "Texty");
    LitePohledy = make("select * from pohledy order by Name", {"Name", "GridView"}, "Pohledy");
    LiteFiltry = make("select * from filtry", {"Name"}, "Filtry");
    qrSystem = make("SELECT * FROM System limit 1", id, "System");

    for (tLiteDataSet *ds : {LiteKonstrukce, qrEditKonstrukce})
        ds->SetExcludedFields({QStringLiteral("LastPub")});
    LiteKratkePopisy->SetWritableFields({"ID", "Popis", "Zdroj", "ZID", "LastEdit", "JeUzaver", "LzePouzitPro"});
    LitePopisy->SetWritableFields({"ID", "Identifikator", "Popis", "Zdroj", "ZID", "LastEdit"});
    LiteVyrobci->SetWritableFields({"ID", "Nazev", "Podklad", "URL", "Zdroj", "ZID", "LastEdit"});
    LitePodklady->SetWritableFields({"ID", "Podklad"});
    LiteZdroje->SetWritableFields({"ID", "Name", "Email", "Phone", "Poradi", "Aktivni", "Certifikovany", "Status"});
    LiteZakKon->SetWritableFields({"Aktivni"});
    qrSystem->SetWritableFields({"ID", "VerzeDB", "VerzeProgramu"});
    for (tLiteDataSet *ds : {LiteKonstrukce, LiteZdroje, LitePohledy, LiteFiltry})
        ds->SetDefaultsOnInsert(true);

    // These names have to agree with those that konstrukceCalc sets, as the shorter list below
    // does with zakKonCalc.
    for (const char *f : {"R", "E", "I", "W", "M", "S", "C", "FullNazev", "FullVlastnosti", "FullOdolnost"})
        LiteKonstrukce->AddCalcField(QLatin1String(f));
    for (const char *f : {"FullNazev", "FullOdolnost", "FullVlastnosti"})
        LiteZakKon->AddCalcField(QLatin1String(f));
    LiteKonstrukce->OnCalcFields = [this](tLiteDataSet &ds) { konstrukceCalc(ds); };
    LiteZakKon->OnCalcFields = [this](tLiteDataSet &ds) { zakKonCalc(ds); };

    for (tLiteDataSet *ds : {LiteKonstrukce, qrEditKonstrukce}) {
        ds->OnNewRecord = [this](tLiteDataSet &d) { konstrukceNewRecord(d); };
        ds->BeforePost = [this](tLiteDataSet &d) { konstrukceBeforePost(d); };
        // In the end this holds for qrEditKonstrukce alone; LiteKonstrukce gets an AfterPost of
        // its own just below.
        ds->AfterPost = [this](tLiteDataSet &) { fNewRecord = false; };
    }
    // The browsing set reads its rows again after a post; the editing set
    // must know the new row before it can follow.
    LiteKonstrukce->AfterPost = [this](tLiteDataSet &) {
        fNewRecord = false;
        if (qrEditKonstrukce->Active())
            qrEditKonstrukce->Refresh();
    };
    // Deleting and refreshing move the current row many times. The counter raised here keeps
    // AfterScroll from dragging the editing set along at each step.
    LiteKonstrukce->BeforeDelete = [this](tLiteDataSet &) { InRefreshOn(); };
    LiteKonstrukce->BeforeRefresh = [this](tLiteDataSet &) { InRefreshOn(); };
    LiteKonstrukce->AfterDelete = [this](tLiteDataSet &) { InRefreshOff(); };
    LiteKonstrukce->AfterRefresh = [this](tLiteDataSet &) {
        InRefreshOff();
        // The editing set reads its rows again after the browsing one, so refreshing
        // LiteKonstrukce alone keeps both in step.
        qrEditKonstrukce->Refresh();
    };
    LiteKonstrukce->AfterScroll = [this](tLiteDataSet &ds) {
        // Makes the editing set stand on the construction chosen in the grid, found by ID because
        // the two sets may order their rows differently.
        if (!InRefresh() && qrEditKonstrukce->Active() && !ds.IsEmpty())
            qrEditKonstrukce->Locate(QStringLiteral("ID"), ds.Value(QStringLiteral("ID")));
    };
    // An exception from BeforeDelete stops the deletion before anything is written.
    LiteZdroje->BeforeDelete = [](tLiteDataSet &) {
        throw Exception(QStringLiteral("Autora nelze v programu odstranit!"));
    };
    // The filter stays on in ordinary use; LoadDbTextStream and SaveDbTextStream switch it off to
    // find a text and put it back afterwards.
    LiteTexty->SetFilter(tDataFilter::None());
    LiteTexty->SetFiltered(true);
    // Sends the datasets' writes through write, so that they follow fUnstamped just as exec does.
    for (tLiteDataSet *ds : DataSets())
        ds->WriteScope = scope;
}

QList<tLiteDataSet *> Tdm::DataSets() const
{
    // Opening, closing, refreshing and the write scope all go by this list. A new dataset left out
    // of it would stay closed and would write past the scope.
    return {LiteKonstrukce, qrEditKonstrukce, LiteKratkePopisy, LitePopisy, LiteVyrobci, LitePodklady,
            LiteZdroje, LiteZakKon, LiteConfig, LiteTexty, LitePohledy, LiteFiltry, qrSystem};
}

void Tdm::openDataSets()
{
    for (tLiteDataSet *ds : DataSets())
        if (!ds->Active())
            ds->Open();
}

void Tdm::RefreshAll()
{
    for (tLiteDataSet *ds : DataSets())
        ds->Refresh();
}

void Tdm::RefreshKonstrukce()
{
    LiteKonstrukce->Refresh();
}

void Tdm::RefreshNastaveni()
{
    LiteZdroje->Refresh();
    LiteZakKon->Refresh();
}

qint64 Tdm::ChybiPolozek() const
{
    // Active constructions that the view does not show, for instance because a record they refer
    // to is missing. With 10 active ones and 9 of them in the view the answer is 1.
    return SelectAsInteger(QStringLiteral(
        "select count(ID) Chybi from Konstrukce where (Aktivni=1) and not (ID in (select ID FROM KonstrukceView));"));
}

QVariant Tdm::IDkonstrukce() const
{
    // An invalid variant when the set is closed, which the caller can tell from any real number.
    return LiteKonstrukce->Active() ? LiteKonstrukce->Value(QStringLiteral("ID")) : QVariant();
}

void Tdm::konstrukceNewRecord(tLiteDataSet &ds)
{
    fNewRecord = true;
    // The new construction belongs to the current author; the four references start at record 1
    // until the user picks others.
    ds.SetValue(QStringLiteral("Zdroj"), fZdroj);
    for (const char *f : {"DlouhyPopis", "KratkyPopis", "Vyrobce", "Podklad"})
        ds.SetValue(QLatin1String(f), 1);
    ds.SetValue(QStringLiteral("Vytvoril"), Podpis());
    ds.SetValue(QStringLiteral("Aktivni"), 1);
    // Empty but not null strings: Qt stores a null QString as NULL, while these arrive as ''.
    for (const char *f : {"Typ", "Velikost", "MezniStavy"})
        ds.SetValue(QLatin1String(f), QStringLiteral(""));
    ds.SetValue(QStringLiteral("GUID"), NewGUID());
}

void Tdm::konstrukceBeforePost(tLiteDataSet &ds)
{
    if (ds.IsNull(QStringLiteral("MezniStavy")))
        ds.SetValue(QStringLiteral("MezniStavy"), QStringLiteral(""));
    // A new record already has its author and GUID from konstrukceNewRecord; date and signature of
    // a change are for existing ones. One that has no GUID yet gets it at its first change.
    if (!ds.IsNewRecord()) {
        ds.SetValue(QStringLiteral("DatumUpravy"), nowText());
        ds.SetValue(QStringLiteral("Upravil"), Podpis());
        if (ds.Value(QStringLiteral("GUID")).toString().isEmpty())
            ds.SetValue(QStringLiteral("GUID"), NewGUID());
    }
}

void Tdm::konstrukceCalc(tLiteDataSet &ds)
{
    const QString stavy = ds.Value(QStringLiteral("MezniStavy")).toString();
    for (const char *letter : {"R", "E", "I", "W", "M", "S", "C"})
        ds.SetValue(QLatin1String(letter), stavy.contains(QLatin1String(letter), Qt::CaseSensitive));
    const QSqlRecord r = ds.Record();
    ds.SetValue(QStringLiteral("FullNazev"), FullName(r));
    ds.SetValue(QStringLiteral("FullVlastnosti"), Vlastnosti(r));
    ds.SetValue(QStringLiteral("FullOdolnost"), Odolnost(r));
}

// The same texts as in konstrukceCalc without the letter flags, for which LiteZakKon has no
// fields.
void Tdm::zakKonCalc(tLiteDataSet &ds)
{
    const QSqlRecord r = ds.Record();
    ds.SetValue(QStringLiteral("FullNazev"), FullName(r));
    ds.SetValue(QStringLiteral("FullVlastnosti"), Vlastnosti(r));
    ds.SetValue(QStringLiteral("FullOdolnost"), Odolnost(r));
}

// --- Texts and blobs -------------------------------------------------------------

QByteArray Tdm::LoadStreamFromBlob(const QVariant &blob)
{
    // NULL means no text and gives empty bytes without trying to unpack anything.
    if (blob.isNull())
        return {};
    return UnpackBytes(blob.toByteArray());
}

QByteArray Tdm::SaveStreamToBlob(const QByteArray &stream)
{
    return PackBytes(stream);
}

QByteArray Tdm::LoadPopis(const QVariant &ID)
{
    if (!LitePopisy->Active())
        return {};
    // Read from the table and not from LitePopisy, so the user's place in that set does not move.
    QSqlQuery q = OpenQuery(QStringLiteral("SELECT Popis FROM Popisy WHERE ID = ?"), {ID});
    if (!q.next() || q.value(0).isNull())
        return {};
    const QByteArray packed = q.value(0).toByteArray();
    // The last result is remembered by its packed content and not by the ID, so a text changed
    // meanwhile is unpacked anew, while asking again for the same one costs only the query.
    if (packed.isEmpty() || packed != fLastPopis.packed) {
        fLastPopis = {};
        try {
            fLastPopis.bytes = LoadStreamFromBlob(packed);
        } catch (const EDecompressionError &e) {
            // The failure is remembered too: a damaged text throws the same message again without
            // another attempt at unpacking it.
            fLastPopis.error = e.message();
        }
        fLastPopis.packed = packed;
    }
    if (!fLastPopis.error.isEmpty())
        throw EDecompressionError(fLastPopis.error);
    return fLastPopis.bytes;
}

// Searches by moving LiteTexty, so its filter and place are saved first and put back on both ways
// out. A missing text throws; it does not come back as empty bytes.
QByteArray Tdm::LoadDbTextStream(const QString &iName)
{
    const tDataBackup backup = SaveDataSet(LiteTexty);
    QByteArray result;
    try {
        LiteTexty->SetFiltered(false);
        if (!LiteTexty->Locate(QStringLiteral("ControlName"), iName))
            throw Exception(QStringLiteral("Mezi texty není ") + iName);
        result = LoadStreamFromBlob(LiteTexty->Value(QStringLiteral("Text")));
    } catch (...) {
        RestoreDataSet(backup);
        throw;
    }
    RestoreDataSet(backup);
    return result;
}

void Tdm::SaveDbTextStream(const QString &iName, const QByteArray &stream)
{
    const tDataBackup backup = SaveDataSet(LiteTexty);
    try {
        LiteTexty->SetFiltered(false);
        // An existing text is overwritten; a new one gets the same string as ControlName and Name,
        // the two key fields of the set.
        if (LiteTexty->Locate(QStringLiteral("ControlName"), iName)) {
            LiteTexty->Edit();
        } else {
            LiteTexty->Append();
            LiteTexty->SetValue(QStringLiteral("ControlName"), iName);
            LiteTexty->SetValue(QStringLiteral("Name"), iName);
        }
        LiteTexty->SetValue(QStringLiteral("Text"), SaveStreamToBlob(stream));
        LiteTexty->Post();
    } catch (...) {
        // Drops the unfinished edit before the filter and the place are restored, as the row would
        // otherwise still be open for editing.
        LiteTexty->Cancel();
        RestoreDataSet(backup);
        throw;
    }
    RestoreDataSet(backup);
}

QString Tdm::LoadDbText(const QString &iName)
{
    return PackStreamToHex(LoadDbTextStream(iName));
}

bool Tdm::JeUvod()
{
    // The table the text store reads, so that a page the user keeps in his
    // own database counts.
    const QString table = fUserAttached ? QStringLiteral("UserDB.Texty") : QStringLiteral("main.Texty");
    return SelectAsInteger(QStringLiteral("select count(*) from %1 where ControlName=?").arg(table), {UvodName()}) > 0;
}

QString Tdm::LoadUvod(const QString &iTemplateName)
{
    // The page goes to the editor under its own name, in a folder of this
    // run's own: every start of the program passes through here, and in the
    // shared temporary folder two runs, or another user's file of that name,
    // would take each other's page or stop the start.
    const QString folder = ProgramTempDir();
    if (folder.isEmpty())
        throw Exception(QStringLiteral("Soubor „%1“ nelze zapsat.")
                            .arg(QDir::toNativeSeparators(QDir::tempPath() + QStringLiteral("/Úvodní stránka PBŘ.vdi"))));
    const QString path = folder + QStringLiteral("/Úvodní stránka PBŘ.vdi");
    QByteArray stored;
    bool found = true;
    try {
        // Any failure to read the stored page counts as having none, one that cannot be unpacked
        // included, and the template takes its place.
        stored = LoadDbTextStream(UvodName());
    } catch (const Exception &) {
        found = false;
    }
    // QFile::copy refuses to overwrite, so a page from an earlier call has to go. With nothing
    // stored and no template name the returned path then names no file.
    QFile::remove(path);
    if (found) {
        // QSaveFile puts the file in place only at commit, so the editor cannot find half a page.
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(stored) != stored.size() || !f.commit())
            throw Exception(QStringLiteral("Soubor „%1“ nelze zapsat.").arg(QDir::toNativeSeparators(path)));
    } else if (!iTemplateName.isEmpty() && !QFile::copy(iTemplateName, path)) {
        throw Exception(QStringLiteral("Soubor „%1“ nelze zkopírovat.").arg(QDir::toNativeSeparators(iTemplateName)));
    }
    return path;
}

QByteArray Tdm::LoadUvod()
{
    return LoadDbTextStream(UvodName());
}

// Takes the file over: its content goes to the database and the file is then deleted. Do not pass
// a file that must stay, such as the template itself.
void Tdm::SaveUvod(const QString &iFileName)
{
    QFile f(iFileName);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Soubor „%1“ nelze přečíst.").arg(QDir::toNativeSeparators(iFileName)));
    const QByteArray content = f.readAll();
    f.close();
    SaveDbTextStream(UvodName(), content);
    // Last on purpose: when storing throws, the user's page is still on the disk.
    QFile::remove(iFileName);
}

void Tdm::InitUvod(const QString &iTemplateName)
{
    // Takes the template by way of a working copy, which SaveUvod stores and deletes, so the
    // template stays. An empty template name leaves no file to store, and SaveUvod throws.
    if (!JeUvod())
        SaveUvod(LoadUvod(iTemplateName));
}

// --- Datasets' state and layouts ---------------------------------------------------

tDataBackup Tdm::SaveDataSet(tLiteDataSet *DS, const tDataFilter *iNewFilter)
{
    tDataBackup b;
    b.DS = DS;
    b.F = DS->Filtered();
    b.Filter = DS->Filter();
    // Noted before the filter changes, since a new filter may hide the current row.
    b.BM = DS->GetBookmark();
    // Each call needs one RestoreDataSet, on the way of an exception too, or the controls stay
    // disabled.
    DS->DisableControls();
    if (iNewFilter) {
        DS->SetFilter(*iNewFilter);
        DS->SetFiltered(true);
    }
    DS->First();
    return b;
}

void Tdm::RestoreDataSet(const tDataBackup &DB)
{
    if (!DB.DS)
        return;
    // The filter is switched off while it is replaced and then gets its former state. The bookmark
    // follows, once its row can be visible again, and the controls wake last, so they show only
    // the final place.
    DB.DS->SetFiltered(false);
    DB.DS->SetFilter(DB.Filter);
    DB.DS->SetFiltered(DB.F);
    DB.DS->GotoBookmark(DB.BM);
    DB.DS->EnableControls();
}

void Tdm::SaveViewToConfig(const QByteArray &layout, const QString &ID)
{
    // Written as hexadecimal text, as the layout is binary and the settings hold strings. Without
    // settings nothing is stored.
    if (gSettingsIni)
        gSettingsIni->WriteString(QStringLiteral("Grids"), ID, QString::fromLatin1(layout.toHex().toUpper()));
}

QByteArray Tdm::LoadViewFromConfig(const QString &ID)
{
    if (!gSettingsIni || !gSettingsIni->ValueExists(QStringLiteral("Grids"), ID))
        return {};
    // A layout that cannot be read is ignored.
    const QString hex = gSettingsIni->ReadString(QStringLiteral("Grids"), ID, QString());
    return QByteArray::fromHex(hex.toLatin1());
}

// --- Display texts ------------------------------------------------------------------

QString Tdm::Concat(const QStringList &A)
{
    QStringList parts;
    for (const QString &a : A)
        if (!a.isEmpty() && a != QLatin1String("\"\""))
            parts << a;
    return parts.join(QStringLiteral(", "));
}

QString Tdm::FullName(const QSqlRecord &r)
{
    // An empty middle part leaves two blanks, which oneBlank joins: Nazev "Stěna" and Velikost
    // "150" give "Stěna 150".
    return oneBlank(QStringLiteral("%1 %2 %3")
                        .arg(textValue(r, "Nazev"), textValue(r, "Typ"), textValue(r, "Velikost"))
                        .trimmed());
}

QString Tdm::Vlastnosti(const QSqlRecord &r)
{
    return Concat({textValue(r, "ReakceNaPozar"), textValue(r, "VyvinKoure"), textValue(r, "HoriciKapky"),
                   textValue(r, "Podlaha"), textValue(r, "StresniPlast"), textValue(r, "Kabely"),
                   textValue(r, "IndexSireniPlamene")});
}

QString Tdm::Odolnost(const QSqlRecord &r)
{
    // The sign goes directly before the number: "REI", 60 and "DP1" give "REI 60 DP1", and with
    // JeMinOdolnost set "REI > 60 DP1".
    const bool min = r.value(QStringLiteral("JeMinOdolnost")).toBool();
    return oneBlank(QStringLiteral("%1 %2%3 %4")
                        .arg(textValue(r, "MezniStavy"), min ? QStringLiteral("> ") : QString(),
                             textValue(r, "Odolnost"), textValue(r, "DruhKonstrukce"))
                        .trimmed());
}

QString Tdm::LittlePopis(const QSqlRecord &r)
{
    return Concat({textValue(r, "ShortPopis"), textValue(r, "CisloCertifikatu"), textValue(r, "PlatnostCertifikatu")});
}

// --- Authors and rights -----------------------------------------------------------------

QString Tdm::Podpis() const
{
    return gDBIni ? gDBIni->ReadString(QStringLiteral("UserConfig"), QStringLiteral("Name"), QString()) : QString();
}

void Tdm::BuildAccessList()
{
    fAccess.clear();
    fJsemCert = false;
    if (!LiteZdroje->Active())
        return;
    const int idField = LiteZdroje->FieldIndex(QStringLiteral("ID"));
    const int certField = LiteZdroje->FieldIndex(QStringLiteral("Certifikovany"));
    const int statusField = LiteZdroje->FieldIndex(QStringLiteral("Status"));
    // The author's own certificate is looked up in a pass of its own, because the second pass
    // needs it from the first row on and the own row may stand anywhere.
    for (int i = 0; i < LiteZdroje->RecordCount(); ++i)
        if (LiteZdroje->Value(i, idField).toInt() == fZdroj)
            fJsemCert = LiteZdroje->Value(i, certField).toBool();
    for (int i = 0; i < LiteZdroje->RecordCount(); ++i) {
        const int status = LiteZdroje->Value(i, statusField).toInt();
        // An author of status 1 may be edited by everybody, one of status 2 only by a certified
        // author; others stay off the list and are read-only, as isReadOnly decides.
        if (status == 1 || (status == 2 && fJsemCert))
            fAccess << QString::number(LiteZdroje->Value(i, idField).toInt());
    }
    fAccess.sort();
    LiteZdroje->First();
}

// Authors 0, 9998 and 9999 are open to everybody. Otherwise the records are writable when they are
// the installation's own or their author is on the list from BuildAccessList.
bool Tdm::isReadOnly(int iZdroj) const
{
    if (iZdroj == 0 || iZdroj == 9998 || iZdroj == 9999)
        return false;
    return !(iZdroj == fZdroj || fAccess.contains(QString::number(iZdroj)));
}

void Tdm::SetZdroj(int value)
{
    fZdroj = value;
    // Built already here because the function may return just below, and again at the end because
    // the own author's row may have been added or changed.
    BuildAccessList();
    if (value <= 100 || !gDBIni || !LiteZdroje->Active())
        return;
    try {
        maintainOwnAuthor(value);
    } catch (const Exception &e) {
        // The failure may come between Edit or Append and Post; the half-filled row is dropped
        // before the message is shown.
        LiteZdroje->Cancel();
        showError(e.message());
    }
    BuildAccessList();
}

// Brings the author's row and the settings into agreement. An existing row overwrites the
// settings; a missing one is made from the machine's values. LiteZdroje must be open and gDBIni
// present, which SetZdroj checks.
void Tdm::maintainOwnAuthor(int number)
{
    const QString U = QStringLiteral("UserConfig");
    const QString defaultAdmin = QStringLiteral("SN%1").arg(number);
    if (LiteZdroje->Locate(QStringLiteral("ID"), number)) {
        const QString name = LiteZdroje->Value(QStringLiteral("Name")).toString();
        const QString email = LiteZdroje->Value(QStringLiteral("Email")).toString();
        const QString phone = LiteZdroje->Value(QStringLiteral("Phone")).toString();
        // Nothing differs, so nothing is written; otherwise every start would change the row.
        if (name == gDBIni->ReadString(U, QStringLiteral("Admin"), defaultAdmin)
            && email == gDBIni->ReadString(U, QStringLiteral("Email"), QString())
            && phone == gDBIni->ReadString(U, QStringLiteral("Phone"), QString()))
            return;
        // The row wins over the settings.
        LiteZdroje->Edit();
        gDBIni->WriteInteger(U, QStringLiteral("Serial"), number);
        gDBIni->WriteString(U, QStringLiteral("Admin"), name);
        gDBIni->WriteString(U, QStringLiteral("Email"), email);
        gDBIni->WriteString(U, QStringLiteral("Phone"), phone);
    } else {
        const QString name = machineValue(QStringLiteral("Name")).isEmpty() ? windowsUserName()
                                                                            : machineValue(QStringLiteral("Name"));
        QString company = machineValue(QStringLiteral("Company"));
        if (company.isEmpty())
            company = name;
        // Two authors must not look alike in the lists: a name already taken, in whatever letter
        // case, becomes for example "Firma - SN5000".
        if (SelectAsInteger(QStringLiteral("SELECT count(*) FROM Zdroje WHERE Name = ? COLLATE NOCASE"), {company}) > 0)
            company = QStringLiteral("%1 - SN%2").arg(company).arg(number);
        gDBIni->WriteInteger(U, QStringLiteral("Serial"), number);
        gDBIni->WriteString(U, QStringLiteral("Admin"), company);
        gDBIni->WriteString(U, QStringLiteral("Name"), name);
        gDBIni->WriteString(U, QStringLiteral("Email"), QString());
        gDBIni->WriteString(U, QStringLiteral("Phone"), QString());
        // Puts the new author behind all the present ones; the first one ever gets 1.
        const qint64 poradi = SelectAsInteger(QStringLiteral("select max(poradi) from zdroje")) + 1;
        LiteZdroje->Append();
        LiteZdroje->SetValue(QStringLiteral("Poradi"), poradi);
    }
    LiteZdroje->SetValue(QStringLiteral("ID"), number);
    // The number is read back from the settings just written. If they hold another one, the row is
    // not stored.
    if (gDBIni->ReadInteger(U, QStringLiteral("Serial"), number) == number) {
        LiteZdroje->SetValue(QStringLiteral("Name"), gDBIni->ReadString(U, QStringLiteral("Admin"), defaultAdmin));
        LiteZdroje->SetValue(QStringLiteral("Email"), gDBIni->ReadString(U, QStringLiteral("Email"), QString()));
        LiteZdroje->SetValue(QStringLiteral("Phone"), gDBIni->ReadString(U, QStringLiteral("Phone"), QString()));
        LiteZdroje->SetValue(QStringLiteral("Aktivni"), 1);
        LiteZdroje->SetValue(QStringLiteral("Certifikovany"), 0);
        LiteZdroje->Post();
    } else {
        LiteZdroje->Cancel();
    }
}

void Tdm::UpdateZdroj(int iZdroj)
{
    if (gDBIni && LiteZdroje->Active()) {
        const QString U = QStringLiteral("UserConfig");
        try {
            // Here the settings win, unlike in maintainOwnAuthor. Writing them to the row first
            // and reading the set again makes SetZdroj find both equal; otherwise it would
            // overwrite the user's new contacts with the old row.
            exec(QStringLiteral("UPDATE Zdroje SET Name = ?, Email = ?, Phone = ? WHERE ID = ?"),
                 {gDBIni->ReadString(U, QStringLiteral("Admin"), QStringLiteral("SN%1").arg(fZdroj)),
                  gDBIni->ReadString(U, QStringLiteral("Email"), QString()),
                  gDBIni->ReadString(U, QStringLiteral("Phone"), QString()), iZdroj});
            LiteZdroje->Refresh();
        } catch (const Exception &e) {
            showError(e.message());
        }
    }
    SetZdroj(iZdroj);
}

// --- Small utilities -----------------------------------------------------------------------

QString Tdm::NewGUID()
{
    // Braces and capitals, in the form {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

bool Tdm::EQ(const QStringList &A, const QStringList &B)
{
    // Order and letter case count: "a", "b" does not equal "b", "a".
    return A == B;
}

void Tdm::InRefreshOff(tLiteDataSet *DataSet)
{
    // Refreshes may nest, so this is a counter and not a flag; a surplus call leaves it at 0.
    if (fInRefresh > 0)
        --fInRefresh;
    // Scrolling was ignored in the meantime, so a caller who passes the dataset has AfterScroll
    // run once at the end to let the followers catch up.
    if (fInRefresh == 0 && DataSet && DataSet->AfterScroll)
        DataSet->AfterScroll(*DataSet);
}

void Tdm::AddLog(const QString &text)
{
    PrubehAktualizace << QStringLiteral("%1: %2").arg(
        QDateTime::currentDateTime().toString(QStringLiteral("d.M.yyyy H:mm:ss")), text);
}
