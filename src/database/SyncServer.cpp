#include "SyncServer.h"

#include "SqlErrors.h"
#include "SqlScript.h"

#include <QCborStreamReader>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimeZone>
#include <QTimer>
#include <QUuid>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

using namespace Sync;

namespace {

QString resourceText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString tokenHash(const QString &token)
{
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QCborMap okAnswer()
{
    QCborMap m;
    m[Key::ok] = true;
    return m;
}

constexpr int kChunk = 400;

// One row of a batch in a savepoint of its own: a refused row leaves
// nothing behind, the rows around it stay. The error, empty when done.
template<typename Change> QString inSavepoint(QSqlQuery &sp, Change &&change)
{
    sp.exec(QStringLiteral("SAVEPOINT batchrow"));
    const QString error = change();
    if (!error.isEmpty())
        sp.exec(QStringLiteral("ROLLBACK TO batchrow"));
    sp.exec(QStringLiteral("RELEASE batchrow"));
    return error;
}

// How long a write request holds the write lock while another author waits
// for it: a request of many rows commits what it has done after this long
// and lets the other in before it goes on.
constexpr qint64 kWriteSliceNs = 5 * 1000 * 1000;

} // namespace

// Who writes the server database next. SQLite's own waiting is a poll with
// growing sleeps: a writer that ends its transaction and begins the next at
// once (one author's requests back to back on several connections) keeps
// the lock, while another author's writer sleeps through every gap, for
// seconds. Here writers wait in the server, and the lock goes to the author
// who has had it least recently, so that one author's flood of writes costs
// another one turn at most.
class tSyncWriteGate
{
public:
    void Enter(qint64 author)
    {
        std::unique_lock<std::mutex> lock(fMutex);
        const quint64 ticket = ++fTickets;
        fWaiting.push_back({ticket, author});
        if (!fHeld)
            grant();
        fTurn.wait(lock, [&] { return fGranted == ticket; });
        fGranted = 0;
    }
    void Leave(qint64 author)
    {
        {
            std::lock_guard<std::mutex> lock(fMutex);
            fLastTurn[author] = ++fTurns;
            fHeld = false;
            grant();
        }
        fTurn.notify_all();
    }
    // Whether a writer of another author waits now.
    bool OthersWait(qint64 author) const
    {
        std::lock_guard<std::mutex> lock(fMutex);
        return std::any_of(fWaiting.begin(), fWaiting.end(), [&](const tWaiter &w) { return w.author != author; });
    }

private:
    struct tWaiter
    {
        quint64 ticket;
        qint64 author;
    };
    // Hands the lock to the waiter whose author had it least recently, the
    // earliest among equals.
    void grant()
    {
        if (fWaiting.empty())
            return;
        auto best = fWaiting.begin();
        for (auto it = fWaiting.begin(); it != fWaiting.end(); ++it)
            if (fLastTurn.value(it->author) < fLastTurn.value(best->author))
                best = it;
        fGranted = best->ticket;
        fHeld = true;
        fWaiting.erase(best);
    }
    mutable std::mutex fMutex;
    std::condition_variable fTurn;
    std::deque<tWaiter> fWaiting;
    QHash<qint64, quint64> fLastTurn; // author → the turn it last ended
    quint64 fTickets = 0, fTurns = 0, fGranted = 0;
    bool fHeld = false;
};

// One write request's hold of the database: its turn at the gate and a
// transaction begun with the write lock. A request of many rows ends its
// transaction between rows once it has held it for a slice while another
// author waits, and takes its next turn; each row stands alone (a savepoint
// of its own), so what the request does is the same, only in several
// transactions.
class tWriteTurn
{
public:
    tWriteTurn(tSyncWriteGate &gate, QSqlDatabase db, qint64 author) : fGate(gate), fDb(std::move(db)), fAuthor(author) {}
    ~tWriteTurn() { Rollback(); }
    tWriteTurn(const tWriteTurn &) = delete;
    tWriteTurn &operator=(const tWriteTurn &) = delete;
    bool Begin(QString &error)
    {
        fGate.Enter(fAuthor);
        QSqlQuery q(fDb);
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
            error = SqlErrorText(q);
            fGate.Leave(fAuthor);
            return false;
        }
        fOpen = true;
        fSince.start();
        return true;
    }
    bool Open() const { return fOpen; }
    bool Commit(QString &error)
    {
        if (!fOpen)
            return false;
        QSqlQuery q(fDb);
        const bool done = q.exec(QStringLiteral("COMMIT"));
        if (!done) {
            error = SqlErrorText(q);
            q.exec(QStringLiteral("ROLLBACK"));
        }
        fOpen = false;
        fGate.Leave(fAuthor);
        return done;
    }
    void Rollback()
    {
        if (!fOpen)
            return;
        QSqlQuery(fDb).exec(QStringLiteral("ROLLBACK"));
        fOpen = false;
        fGate.Leave(fAuthor);
    }
    // Whether the transaction has held the lock for its slice while another
    // author waits.
    bool Due() const { return fOpen && fSince.nsecsElapsed() > kWriteSliceNs && fGate.OthersWait(fAuthor); }

private:
    tSyncWriteGate &fGate;
    QSqlDatabase fDb;
    qint64 fAuthor;
    bool fOpen = false;
    QElapsedTimer fSince;
};

namespace {

// Each row of a write request in a savepoint of its own, in the turns of the
// write lock (tWriteTurn): `change(i)` for row i, its error or empty. A row
// whose slice could not be committed counts as not done; `refused(i)` runs
// after a refused row has left nothing behind. Ends with the request's
// transaction committed.
template<typename Change, typename Refused>
QStringList writeInTurns(QSqlDatabase db, tWriteTurn &turn, qsizetype rows, Change &&change, Refused &&refused)
{
    QStringList errors;
    QSqlQuery sp(db);
    qsizetype slice = 0; // the first row of the open transaction
    QString beginError;
    for (qsizetype i = 0; i < rows; ++i) {
        if (!turn.Open()) {
            errors << QStringLiteral("Databáze serveru je zaneprázdněná: %1").arg(beginError);
            slice = i + 1;
            continue;
        }
        errors << inSavepoint(sp, [&] { return change(i); });
        if (!errors.last().isEmpty())
            refused(i);
        const bool last = i + 1 == rows;
        if (!last && !turn.Due())
            continue;
        QString error;
        if (!turn.Commit(error))
            for (qsizetype j = slice; j <= i; ++j)
                if (errors[j].isEmpty())
                    errors[j] = QStringLiteral("Změny nelze na serveru uložit: %1").arg(error);
        slice = i + 1;
        if (!last)
            turn.Begin(beginError);
    }
    turn.Commit(beginError); // a request of no rows
    return errors;
}

// The answer to a batch: each row's key, whether it was done and why not
// (with a code for the refusals a client acts on).
QCborMap batchAnswer(const QList<std::pair<qint64, QString>> &rows, const QHash<qint64, QString> &codes = {},
                     const QHash<qint64, QString> &stamps = {})
{
    QCborArray results;
    for (const auto &[id, error] : rows) {
        QCborMap r;
        r[Key::id] = id;
        r[Key::ok] = error.isEmpty();
        if (!error.isEmpty()) {
            r[Key::error] = error;
            if (codes.contains(id))
                r[Key::code] = codes.value(id);
        } else if (stamps.contains(id)) {
            // The stamp the server gave the row: its writer takes it too.
            r[Key::lastEdit] = stamps.value(id);
        }
        results.append(r);
    }
    QCborMap m = okAnswer();
    m[Key::results] = results;
    return m;
}

// Room left in a message for everything around the list.
constexpr qsizetype kAnswerMargin = 64 * 1024;

// How much of a list goes into one answer. A client that asks in pages gets
// about kPageBytes and `more` when the list goes on; an older one, which
// takes the list whole, gets it while it fits in a message it can read and a
// refusal when it would not, never a message it would have to give up on.
struct tPage
{
    explicit tPage(const QCborMap &request) : paged(request.value(Key::page).toBool()) {}
    // Whether an item of that many bytes still goes into this answer; the
    // first item of a page always does (a row larger than a message never
    // comes here).
    bool take(qsizetype bytes)
    {
        const qsizetype limit = paged ? kPageBytes : qsizetype(kMaxFrame) - kAnswerMargin;
        if (used + bytes > limit && (items > 0 || !paged)) {
            (paged ? more : tooLarge) = true;
            return false;
        }
        used += bytes;
        ++items;
        return true;
    }
    // The answer with the list under `key`, or the refusal of an older client.
    QCborMap answer(const QString &key, const QCborValue &list) const
    {
        if (tooLarge)
            return ErrorAnswer(QStringLiteral("Odpověď serveru by byla delší, než tato verze programu přijme. "
                                              "Aktualizujte program Velodan: novější verze si ji vyžádá po částech."),
                               QStringLiteral("page"));
        QCborMap m = okAnswer();
        m[key] = list;
        if (more)
            m[Key::more] = true;
        return m;
    }
    bool paged;
    qsizetype used = 0;
    int items = 0;
    bool more = false;
    bool tooLarge = false;
};

// What a value takes in a message, without writing it out.
qsizetype cborBytes(qint64 v)
{
    const quint64 u = v < 0 ? quint64(-(v + 1)) : quint64(v);
    return u < 24 ? 1 : u < 0x100 ? 2 : u < 0x10000 ? 3 : u < 0x100000000ull ? 5 : 9;
}

qsizetype cborBytes(const QCborValue &v)
{
    if (v.isInteger())
        return cborBytes(v.toInteger());
    if (v.isString()) {
        const qsizetype n = v.toString().toUtf8().size();
        return cborBytes(qint64(n)) + n;
    }
    return QCborValue(v).toCbor().size();
}

// The key a page starts after, when the request names one.
bool pageAfter(const QCborMap &request, qint64 &after)
{
    const QCborValue v = request.value(Key::after);
    if (!v.isInteger())
        return false;
    after = v.toInteger();
    return true;
}

} // namespace

tSyncServerCore::tSyncServerCore(const QString &databaseFile)
    : fFile(QFileInfo(databaseFile).absoluteFilePath()),
      fConnection(QStringLiteral("vdsyncd-%1").arg(QUuid::createUuid().toString(QUuid::Id128))),
      fGate(std::make_unique<tSyncWriteGate>())
{
}

tSyncServerCore::~tSyncServerCore()
{
    ReleaseThread();
    if (fDb.isValid()) {
        fDb.close();
        fDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(fConnection);
    }
}

bool tSyncServerCore::Open(QString &error)
{
    const bool fresh = !QFileInfo::exists(fFile);
    fOwnerThread = QThread::currentThread();
    fDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), fConnection);
    fDb.setDatabaseName(fFile);
    if (!fDb.open()) {
        error = ::SqlErrorText(fDb.lastError());
        return false;
    }
    QSqlQuery q(fDb);
    // Readers go on while one writer writes; writers wait for each other.
    q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    q.exec(QStringLiteral("PRAGMA busy_timeout = 30000"));
    if (fresh) {
        fDb.transaction();
        for (const QString &r : {QStringLiteral(":/database/schema.sql"), QStringLiteral(":/database/seed.sql")}) {
            const QList<tScriptError> errors = RunStatements(fDb, resourceText(r), QStringLiteral(";"));
            if (!errors.isEmpty()) {
                fDb.rollback();
                error = errors.first().message;
                return false;
            }
        }
        fDb.commit();
    }
    // The server stamps and writes tombstones itself, with its own clock in
    // the protocol's format; the local triggers must neither renumber nor stamp.
    const QStringList setup{
        QStringLiteral("UPDATE System SET TriggerStatus = 0"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS UniqueSequences (TableName TEXT PRIMARY KEY, LastID INTEGER NOT NULL)"),
        // Who added each row of the shared catalogues: only that author may change it.
        QStringLiteral("CREATE TABLE IF NOT EXISTS RowAuthors (TableName TEXT NOT NULL, ID INTEGER NOT NULL, "
                       "Zdroj INTEGER NOT NULL, PRIMARY KEY (TableName, ID))"),
    };
    for (const QString &s : setup)
        if (!q.exec(s)) {
            error = SqlErrorText(q);
            return false;
        }
    // To whom each key was handed out. A server older than this noted
    // nobody: the keys it handed out stay good for anyone, as they were.
    const bool notedBefore = q.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'IssuedKeys'"))
        && q.next();
    if (!notedBefore) {
        const QStringList keys{
            QStringLiteral("CREATE TABLE IssuedKeys (TableName TEXT NOT NULL, ID INTEGER NOT NULL, Zdroj INTEGER NOT NULL, "
                           "PRIMARY KEY (TableName, ID))"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS IssuedBefore (TableName TEXT PRIMARY KEY, LastID INTEGER NOT NULL)"),
        };
        for (const QString &s : keys)
            if (!q.exec(s)) {
                error = SqlErrorText(q);
                return false;
            }
        if (!fresh)
            for (const tTableInfo &t : Tables()) {
                qint64 last = 0;
                if (!lastIssued(t.name, last, error))
                    return false;
                q.prepare(QStringLiteral("INSERT OR REPLACE INTO IssuedBefore (TableName, LastID) VALUES (?, ?)"));
                q.addBindValue(t.name);
                q.addBindValue(last);
                if (!q.exec()) {
                    error = SqlErrorText(q);
                    return false;
                }
            }
    }
    // What each author holds, for its quota: the bytes of each row as it was
    // stored, to whom they count, and the sums. Rows stored before the
    // server counted count to nobody; the keys handed out are known.
    const bool countedBefore = q.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'AuthorUsage'"))
        && q.next();
    const QStringList usage{
        QStringLiteral("CREATE TABLE IF NOT EXISTS RowSizes (TableName TEXT NOT NULL, ID INTEGER NOT NULL, Zdroj INTEGER NOT NULL, "
                       "Bytes INTEGER NOT NULL, PRIMARY KEY (TableName, ID))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS AuthorUsage (Zdroj INTEGER PRIMARY KEY, Bytes INTEGER NOT NULL DEFAULT 0, "
                       "Keys INTEGER NOT NULL DEFAULT 0)"),
    };
    for (const QString &sql : usage)
        if (!q.exec(sql)) {
            error = SqlErrorText(q);
            return false;
        }
    if (!countedBefore
        && !q.exec(QStringLiteral("INSERT INTO AuthorUsage (Zdroj, Keys) SELECT Zdroj, count(*) FROM IssuedKeys GROUP BY Zdroj"))) {
        error = SqlErrorText(q);
        return false;
    }
    for (const tTableInfo &t : Tables()) {
        q.prepare(QStringLiteral("INSERT OR IGNORE INTO ChangeLog (TabName, LastEdit, TypeEdit) VALUES (?, ?, 0)"));
        q.addBindValue(t.name);
        q.addBindValue(Now());
        if (!q.exec()) {
            error = SqlErrorText(q);
            return false;
        }
        if (fresh && !q.exec(QStringLiteral("UPDATE %1 SET LastPub = '%2' WHERE LastPub IS NULL")
                                 .arg(Quoted(t.name), Now()))) {
            error = SqlErrorText(q);
            return false;
        }
        QStringList names;
        if (q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(Quoted(t.name))))
            while (q.next())
                names << q.value(1).toString();
        fColumns.insert(t.name, names);
    }
    return true;
}

QSqlDatabase tSyncServerCore::db()
{
    QThread *const thread = QThread::currentThread();
    if (thread == fOwnerThread)
        return fDb;
    QMutexLocker lock(&fThreadsMutex);
    const auto it = fThreadConnections.constFind(thread);
    if (it != fThreadConnections.constEnd())
        return QSqlDatabase::database(*it, false);
    const QString name = QStringLiteral("%1-%2").arg(fConnection).arg(++fThreadCounter);
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    d.setDatabaseName(fFile);
    if (d.open()) {
        QSqlQuery q(d);
        q.exec(QStringLiteral("PRAGMA busy_timeout = 30000"));
    }
    fThreadConnections.insert(thread, name);
    return d;
}

void tSyncServerCore::ReleaseThread()
{
    QString name;
    {
        QMutexLocker lock(&fThreadsMutex);
        name = fThreadConnections.take(QThread::currentThread());
    }
    if (name.isEmpty())
        return;
    {
        QSqlDatabase d = QSqlDatabase::database(name, false);
        d.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QString tSyncServerCore::AddClient(int zdroj, const QString &description)
{
    QByteArray raw(24, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(raw.data()), raw.size() / 4);
    const QString token = QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    QSqlQuery q(fDb);
    q.prepare(QStringLiteral("INSERT INTO SysUQID (ZID, PCID, Popis, CreateDate, LastUse) VALUES (?, ?, ?, ?, ?)"));
    q.addBindValue(zdroj);
    q.addBindValue(tokenHash(token));
    q.addBindValue(description);
    q.addBindValue(Now());
    q.addBindValue(Now());
    return q.exec() ? token : QString();
}

void tSyncServerCore::SetFaults(const tSyncFaults &faults)
{
    QMutexLocker lock(&fFaultsMutex);
    fFaults = faults;
    fRequests = 0;
}

void tSyncServerCore::SetQuota(const tSyncQuota &quota)
{
    QMutexLocker lock(&fFaultsMutex);
    fQuota = quota;
}

tSyncQuota tSyncServerCore::Quota() const
{
    QMutexLocker lock(&fFaultsMutex);
    return fQuota;
}

bool tSyncServerCore::Usage(int zdroj, qint64 &bytes, qint64 &keys)
{
    QSqlQuery q(db());
    q.prepare(QStringLiteral("SELECT Bytes, Keys FROM AuthorUsage WHERE Zdroj = ?"));
    q.addBindValue(zdroj);
    if (!q.exec())
        return false;
    const bool found = q.next();
    bytes = found ? q.value(0).toLongLong() : 0;
    keys = found ? q.value(1).toLongLong() : 0;
    return true;
}

void tSyncServerCore::releaseKey(const QString &table, qint64 id, const tClient &client)
{
    QSqlQuery q(db());
    q.prepare(QStringLiteral("UPDATE AuthorUsage SET Keys = Keys - 1 WHERE Zdroj = ? AND EXISTS "
                             "(SELECT 1 FROM IssuedKeys WHERE TableName = ? AND ID = ? AND Zdroj = ?)"));
    q.addBindValue(client.zdroj);
    q.addBindValue(table);
    q.addBindValue(id);
    q.addBindValue(client.zdroj);
    if (!q.exec())
        return;
    q.prepare(QStringLiteral("DELETE FROM IssuedKeys WHERE TableName = ? AND ID = ? AND Zdroj = ?"));
    q.addBindValue(table);
    q.addBindValue(id);
    q.addBindValue(client.zdroj);
    q.exec();
}

QString tSyncServerCore::noteSize(const QString &table, qint64 id, qint64 bytes, const tClient &client)
{
    QSqlQuery q(db());
    q.prepare(QStringLiteral("SELECT Zdroj, Bytes FROM RowSizes WHERE TableName = ? AND ID = ?"));
    q.addBindValue(table);
    q.addBindValue(id);
    if (!q.exec())
        return SqlErrorText(q);
    if (q.next()) {
        const qint64 author = q.value(0).toLongLong(), before = q.value(1).toLongLong();
        q.prepare(QStringLiteral("UPDATE AuthorUsage SET Bytes = Bytes - ? WHERE Zdroj = ?"));
        q.addBindValue(before);
        q.addBindValue(author);
        if (!q.exec())
            return SqlErrorText(q);
    }
    if (bytes < 0) {
        q.prepare(QStringLiteral("DELETE FROM RowSizes WHERE TableName = ? AND ID = ?"));
        q.addBindValue(table);
        q.addBindValue(id);
        return q.exec() ? QString() : SqlErrorText(q);
    }
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO RowSizes (TableName, ID, Zdroj, Bytes) VALUES (?, ?, ?, ?)"));
    q.addBindValue(table);
    q.addBindValue(id);
    q.addBindValue(client.zdroj);
    q.addBindValue(bytes);
    if (!q.exec())
        return SqlErrorText(q);
    q.prepare(QStringLiteral("INSERT INTO AuthorUsage (Zdroj, Bytes) VALUES (?, ?) "
                             "ON CONFLICT (Zdroj) DO UPDATE SET Bytes = Bytes + excluded.Bytes"));
    q.addBindValue(client.zdroj);
    q.addBindValue(bytes);
    return q.exec() ? QString() : SqlErrorText(q);
}

tSyncFaults tSyncServerCore::Faults() const
{
    QMutexLocker lock(&fFaultsMutex);
    return fFaults;
}

bool tSyncServerCore::DropDue()
{
    QMutexLocker lock(&fFaultsMutex);
    if (fFaults.dropAfter < 0)
        return false;
    if (fRequests < fFaults.dropAfter) {
        ++fRequests;
        return false;
    }
    fFaults.dropAfter = -1;
    return true;
}

QString tSyncServerCore::Now() const
{
    return NowStamp(Faults().clockSkewMs);
}

QStringList tSyncServerCore::columns(const QString &table) const
{
    return fColumns.value(table);
}

bool tSyncServerCore::synchronised(const QString &table)
{
    if (!FindTable(table))
        return false;
    QSqlQuery q(db());
    q.prepare(QStringLiteral("SELECT count(*) FROM ChangeLog WHERE TypeEdit = 0 AND TabName = ?"));
    q.addBindValue(table);
    return q.exec() && q.next() && q.value(0).toInt() > 0;
}

bool tSyncServerCore::TokenKnown(const QString &token)
{
    if (token.isEmpty())
        return false;
    QSqlQuery q(db());
    q.prepare(QStringLiteral("SELECT 1 FROM SysUQID WHERE PCID = ?"));
    q.addBindValue(tokenHash(token));
    return q.exec() && q.next();
}

bool tSyncServerCore::authenticate(const QCborMap &request, bool touch, tClient &client, QString &error)
{
    const QCborValue token = request.value(Key::token);
    if (!token.isString() || token.toString().isEmpty()) {
        error = QStringLiteral("Chybí přístupový klíč.");
        return false;
    }
    QSqlQuery q(db());
    q.prepare(QStringLiteral("SELECT UQID, ZID FROM SysUQID WHERE PCID = ?"));
    q.addBindValue(tokenHash(token.toString()));
    if (!q.exec() || !q.next()) {
        error = QStringLiteral("Neplatný přístupový klíč.");
        return false;
    }
    client.zdroj = q.value(1).toInt();
    if (!touch)
        return true;
    // Only the greeting of a run is noted, and written after its answer has
    // gone (WriteNotedUse): a greeting that waited for the writers of fifty
    // publishing installations took seconds.
    const qint64 uqid = q.value(0).toLongLong();
    QMutexLocker lock(&fUseMutex);
    fNotedUse.insert(uqid, Now());
    return true;
}

void tSyncServerCore::WriteNotedUse()
{
    QHash<qint64, QString> noted;
    {
        QMutexLocker lock(&fUseMutex);
        noted.swap(fNotedUse);
    }
    if (noted.isEmpty())
        return;
    QSqlDatabase d = db();
    QSqlQuery q(d);
    q.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
    bool written = d.transaction();
    if (written) {
        q.prepare(QStringLiteral("UPDATE SysUQID SET LastUse = ? WHERE UQID = ?"));
        for (auto it = noted.constBegin(); written && it != noted.constEnd(); ++it) {
            q.addBindValue(it.value());
            q.addBindValue(it.key());
            written = q.exec();
        }
        written = written && d.commit();
        if (!written)
            d.rollback();
    }
    QSqlQuery(d).exec(QStringLiteral("PRAGMA busy_timeout = 30000"));
    if (written)
        return;
    // Busy: kept, unless a newer greeting of the same installation came meanwhile.
    QMutexLocker lock(&fUseMutex);
    for (auto it = noted.constBegin(); it != noted.constEnd(); ++it)
        if (!fNotedUse.contains(it.key()))
            fNotedUse.insert(it.key(), it.value());
}

QCborMap tSyncServerCore::Handle(const QCborMap &request, bool *authenticated)
{
    if (authenticated)
        *authenticated = false;
    const QCborValue version = request.value(Key::v);
    if (!version.isInteger() || version.toInteger() != kProtocolVersion)
        return ErrorAnswer(QStringLiteral("Nepodporovaná verze protokolu."), QStringLiteral("version"));
    const QCborValue opValue = request.value(Key::op);
    if (!opValue.isString())
        return ErrorAnswer(QStringLiteral("Chybí příkaz."));
    const QString op = opValue.toString();
    tClient client;
    QString error;
    if (!authenticate(request, op == QLatin1String("hello"), client, error))
        return ErrorAnswer(error, QStringLiteral("token"));
    if (authenticated)
        *authenticated = true;
    const tSyncFaults faults = Faults();
    if (faults.failOps.contains(op))
        return ErrorAnswer(QStringLiteral("Příkaz „%1“ na serveru selhal.").arg(op));
    if (faults.slowOps.contains(op))
        QThread::msleep(ulong(qMax(0, faults.slowMs)));
    if (op == QLatin1String("hello")) {
        QCborMap m = okAnswer();
        m[Key::zdroj] = client.zdroj;
        m[Key::now] = Now();
        return m;
    }
    if (op == QLatin1String("now")) {
        QCborMap m = okAnswer();
        m[Key::now] = Now();
        return m;
    }
    if (op == QLatin1String("tables"))
        return opTables();
    const QCborValue tableValue = request.value(Key::table);
    const QString table = tableValue.isString() ? tableValue.toString() : QString();
    static const QStringList readOps{QStringLiteral("keys"), QStringLiteral("tombstones"), QStringLiteral("twin"),
                                     QStringLiteral("rows")};
    static const QStringList writeOps{QStringLiteral("delete"), QStringLiteral("put"), QStringLiteral("uniqueId")};
    const bool writes = writeOps.contains(op);
    if (!writes && !readOps.contains(op))
        return ErrorAnswer(QStringLiteral("Neznámý příkaz „%1“.").arg(op.left(40)));
    if (!synchronised(table))
        return ErrorAnswer(QStringLiteral("Tabulka „%1“ se nesynchronizuje.").arg(table.left(40)));
    if (writes) {
        // A writer takes the write lock at once, in its turn among the
        // authors, so that writers wait for each other instead of failing
        // when both hold a read lock. A half-done row leaves nothing.
        tWriteTurn turn(*fGate, db(), client.zdroj);
        if (!turn.Begin(error))
            return ErrorAnswer(QStringLiteral("Databáze serveru je zaneprázdněná: %1").arg(error));
        QCborMap answer;
        if (op == QLatin1String("delete"))
            answer = opDelete(table, request, client, turn);
        else if (op == QLatin1String("put"))
            answer = opPut(table, request, client, turn);
        else
            answer = opUniqueId(table, client);
        if (turn.Open() && answer.value(Key::ok).toBool() && !turn.Commit(error))
            return ErrorAnswer(QStringLiteral("Změny nelze na serveru uložit: %1").arg(error));
        return answer;
    }
    // A reader sees one state of the database.
    QSqlQuery tx(db());
    if (!tx.exec(QStringLiteral("BEGIN")))
        return ErrorAnswer(QStringLiteral("Databáze serveru je zaneprázdněná: %1").arg(SqlErrorText(tx)));
    QCborMap answer;
    if (op == QLatin1String("keys"))
        answer = opKeys(table, request);
    else if (op == QLatin1String("tombstones"))
        answer = opTombstones(table, request);
    else if (op == QLatin1String("twin"))
        answer = opTwin(table, request);
    else
        answer = opRows(table, request);
    tx.exec(QStringLiteral("ROLLBACK"));
    return answer;
}

QCborMap tSyncServerCore::opTables()
{
    QSqlQuery q(db());
    if (!q.exec(QStringLiteral("SELECT TabName FROM ChangeLog WHERE TypeEdit = 0 ORDER BY TabName DESC")))
        return ErrorAnswer(SqlErrorText(q));
    QCborArray tables;
    while (q.next())
        if (FindTable(q.value(0).toString()))
            tables.append(q.value(0).toString());
    QCborMap m = okAnswer();
    m[Key::tables] = tables;
    return m;
}

QCborMap tSyncServerCore::opKeys(const QString &table, const QCborMap &request)
{
    const QCborValue since = request.value(Key::since);
    qint64 after = 0;
    const bool hasAfter = pageAfter(request, after);
    QStringList where;
    if (since.isString())
        where << QStringLiteral("((%1 > ?) OR (ID < 1))").arg(NormStampSql(QStringLiteral("LastPub")));
    if (hasAfter)
        where << QStringLiteral("(ID > ?)");
    QString sql = QStringLiteral("SELECT ID, LastEdit, LastPub FROM %1").arg(Quoted(table));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ID");
    QSqlQuery q(db());
    q.setForwardOnly(true);
    q.prepare(sql);
    if (since.isString())
        q.addBindValue(NormStamp(since.toString()));
    if (hasAfter)
        q.addBindValue(after);
    if (!q.exec())
        return ErrorAnswer(SqlErrorText(q));
    tPage page(request);
    QCborArray keys;
    while (q.next()) {
        QCborArray k;
        k.append(q.value(0).toLongLong());
        k.append(q.value(1).isNull() ? QCborValue(QCborValue::Null) : QCborValue(NormStamp(q.value(1).toString())));
        k.append(q.value(2).isNull() ? QCborValue(QCborValue::Null) : QCborValue(NormStamp(q.value(2).toString())));
        if (!page.take(1 + cborBytes(k.at(0)) + cborBytes(k.at(1)) + cborBytes(k.at(2))))
            break;
        keys.append(k);
    }
    return page.answer(Key::keys, keys);
}

QCborMap tSyncServerCore::opTombstones(const QString &table, const QCborMap &request)
{
    const QCborValue since = request.value(Key::since);
    qint64 after = 0;
    const bool hasAfter = pageAfter(request, after);
    QString sql = QStringLiteral("SELECT DISTINCT ID FROM Deleted WHERE TableName = ?");
    if (since.isString())
        sql += QStringLiteral(" AND %1 > ?").arg(NormStampSql(QStringLiteral("Tick")));
    if (hasAfter)
        sql += QStringLiteral(" AND ID > ?");
    sql += QStringLiteral(" ORDER BY ID");
    QSqlQuery q(db());
    q.setForwardOnly(true);
    q.prepare(sql);
    q.addBindValue(table);
    if (since.isString())
        q.addBindValue(NormStamp(since.toString()));
    if (hasAfter)
        q.addBindValue(after);
    if (!q.exec())
        return ErrorAnswer(SqlErrorText(q));
    tPage page(request);
    QCborArray ids;
    while (q.next()) {
        const qint64 id = q.value(0).toLongLong();
        if (!page.take(cborBytes(id)))
            break;
        ids.append(id);
    }
    return page.answer(Key::ids, ids);
}

bool tSyncServerCore::mayWrite(const QString &table, const QVariant &owner, const tClient &client)
{
    const tTableInfo *info = FindTable(table);
    if (!info || info->owner.isEmpty())
        return true;
    const qint64 author = owner.toLongLong();
    if (author == client.zdroj)
        return true;
    // An author's own row belongs to that author alone.
    if (table == QLatin1String("Zdroje"))
        return false;
    if (author == 0 || author == 9998 || author == 9999)
        return true;
    QSqlQuery q(db());
    q.prepare(QStringLiteral("SELECT Status FROM Zdroje WHERE ID = ?"));
    q.addBindValue(author);
    if (!q.exec() || !q.next())
        return false;
    const int status = q.value(0).toInt();
    if (status == 1)
        return true;
    if (status != 2)
        return false;
    q.prepare(QStringLiteral("SELECT Certifikovany FROM Zdroje WHERE ID = ?"));
    q.addBindValue(client.zdroj);
    return q.exec() && q.next() && q.value(0).toInt() == 1;
}

QCborMap tSyncServerCore::opDelete(const QString &table, const QCborMap &request, const tClient &client, tWriteTurn &turn)
{
    QList<qint64> ids;
    if (!ReadIds(request.value(Key::ids), ids))
        return ErrorAnswer(QStringLiteral("Seznam klíčů není platný."));
    if (ids.size() > kMaxIds)
        return ErrorAnswer(QStringLiteral("Požadavek je příliš velký: nejvýše %1 klíčů najednou.").arg(kMaxIds));
    QHash<qint64, QString> codes;
    const QStringList errors = writeInTurns(db(), turn, ids.size(), [&](qsizetype i) {
        bool refused = false;
        const QString error = deleteRow(table, ids[i], client, refused);
        if (refused)
            codes.insert(ids[i], QStringLiteral("owner"));
        return error;
    }, [](qsizetype) {});
    QList<std::pair<qint64, QString>> done;
    for (qsizetype i = 0; i < ids.size(); ++i)
        done.append({ids[i], errors[i]});
    return batchAnswer(done, codes);
}

QString tSyncServerCore::deleteRow(const QString &table, qint64 id, const tClient &client, bool &refused)
{
    const tTableInfo *info = FindTable(table);
    const QString owner = info->owner;
    const QString reference = ReferenceColumn(table);
    QSqlQuery q(db());
    q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?")
                  .arg(owner.isEmpty() ? QStringLiteral("ID") : Quoted(owner), Quoted(table)));
    q.addBindValue(id);
    if (!q.exec())
        return SqlErrorText(q);
    if (!q.next())
        return {}; // gone already: the deletion has arrived
    // From here on the row stays: the client takes it back.
    refused = true;
    // The same rows the program itself never deletes: authors, source
    // documents (a table without an author, so nobody's to delete), and the
    // empty row every construction falls back to.
    if (table == QLatin1String("Zdroje"))
        return QStringLiteral("Autora nelze v programu odstranit!");
    if (table == QLatin1String("Podklady"))
        return QStringLiteral("Podklad nelze v programu odstranit!");
    if (id == 1 && !reference.isEmpty())
        return QStringLiteral("Prázdný záznam 1 tabulky %1 nelze odstranit.").arg(table);
    // A table without an author column names nobody: its key is no author.
    const QVariant rowOwner = owner.isEmpty() ? QVariant() : q.value(0);
    if (IsSharedCatalogue(table)) {
        if (const QString error = mayChangeShared(table, id, rowOwner, client); !error.isEmpty())
            return error;
    } else if (!mayWrite(table, rowOwner, client)) {
        return QStringLiteral("Záznam %1 tabulky %2 patří jinému autorovi.").arg(id).arg(table);
    }
    refused = false;
    const QString now = Now();
    if (!reference.isEmpty()) {
        // The constructions fall back to the empty row; clients must hear of it.
        q.prepare(QStringLiteral("UPDATE Konstrukce SET %1 = 1, LastPub = ? WHERE %1 = ?").arg(Quoted(reference)));
        q.addBindValue(now);
        q.addBindValue(id);
        if (!q.exec())
            return SqlErrorText(q);
    }
    q.prepare(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(Quoted(table)));
    q.addBindValue(id);
    if (!q.exec())
        return SqlErrorText(q);
    q.prepare(QStringLiteral("INSERT INTO Deleted (TableName, ID, Tick) VALUES (?, ?, ?)"));
    q.addBindValue(table);
    q.addBindValue(id);
    q.addBindValue(now);
    if (!q.exec())
        return SqlErrorText(q);
    // Its bytes no longer count to the author who stored it.
    return noteSize(table, id, -1, client);
}

QCborMap tSyncServerCore::opTwin(const QString &table, const QCborMap &request)
{
    const QCborValue valuesValue = request.value(Key::values);
    if (!valuesValue.isMap())
        return ErrorAnswer(QStringLiteral("Chybí hodnoty hledaného záznamu."));
    const QCborMap values = valuesValue.toMap();
    const tTableInfo *info = FindTable(table);
    QStringList conditions;
    QVariantList binds;
    for (const QString &c : info->unique) {
        QVariant v;
        if (!values.contains(c) || !FromCbor(values.value(c), v))
            return ErrorAnswer(QStringLiteral("Chybí hodnota sloupce „%1“.").arg(c));
        conditions << QStringLiteral("%1 IS ?").arg(Quoted(c));
        binds << v;
    }
    QSqlQuery q(db());
    q.prepare(QStringLiteral("SELECT ID FROM %1 WHERE %2 ORDER BY ID").arg(Quoted(table), conditions.join(QStringLiteral(" AND "))));
    for (const QVariant &v : binds)
        q.addBindValue(v);
    if (!q.exec())
        return ErrorAnswer(SqlErrorText(q));
    QList<qint64> ids;
    while (q.next())
        ids << q.value(0).toLongLong();
    if (ids.size() == 1 && Faults().duplicateTwins)
        ids << ids.first();
    QCborMap m = okAnswer();
    m[Key::ids] = WriteIds(ids);
    return m;
}

QCborMap tSyncServerCore::opRows(const QString &table, const QCborMap &request)
{
    QList<qint64> ids;
    if (!ReadIds(request.value(Key::ids), ids))
        return ErrorAnswer(QStringLiteral("Seznam klíčů není platný."));
    if (ids.size() > kMaxIds)
        return ErrorAnswer(QStringLiteral("Požadavek je příliš velký: nejvýše %1 klíčů najednou.").arg(kMaxIds));
    // Each key once, in the order of the answer: a key asked for again and
    // again must not make the answer grow with it.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    tPage page(request);
    QCborArray rows;
    QList<qint64> skipped;
    QSqlQuery q(db());
    q.setForwardOnly(true);
    for (qsizetype from = 0; from < ids.size() && !page.more && !page.tooLarge; from += kChunk) {
        const QList<qint64> part = ids.mid(from, kChunk);
        q.prepare(QStringLiteral("SELECT * FROM %1 WHERE ID IN (%2) ORDER BY ID").arg(Quoted(table), Placeholders(part.size())));
        for (qint64 id : part)
            q.addBindValue(id);
        if (!q.exec())
            return ErrorAnswer(SqlErrorText(q));
        while (q.next()) {
            const QSqlRecord r = q.record();
            QCborMap row;
            for (int i = 0; i < r.count(); ++i)
                row[r.fieldName(i)] = ToCbor(r.value(i));
            const qsizetype bytes = QCborValue(row).toCbor().size();
            // Stored before rows were measured: no message can carry it.
            if (bytes > qsizetype(kMaxFrame) - kAnswerMargin) {
                skipped << r.value(QStringLiteral("ID")).toLongLong();
                continue;
            }
            if (!page.take(bytes))
                break;
            rows.append(row);
        }
    }
    QCborMap m = page.answer(Key::rows, rows);
    if (!skipped.isEmpty() && m.value(Key::ok).toBool())
        m[Key::skipped] = WriteIds(skipped);
    return m;
}

QString tSyncServerCore::putRow(const QString &table, const QCborMap &row, const tClient &client, qint64 &id, QString &code,
                                QString &stamped)
{
    const QStringList cols = columns(table);
    const QCborMap values = row.value(Key::values).toMap();
    const bool isNew = row.value(Key::isNew).toBool();
    QVariantMap data;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        if (!it.key().isString())
            return QStringLiteral("Neplatný název sloupce.");
        const QString c = it.key().toString();
        if (!cols.contains(c))
            return QStringLiteral("Neznámý sloupec „%1“.").arg(c.left(40));
        if (IsLocalOnlyColumn(c))
            continue;
        QVariant v;
        if (!FromCbor(it.value(), v))
            return QStringLiteral("Neplatná hodnota sloupce „%1“.").arg(c);
        data.insert(c, v);
    }
    const QVariant idValue = data.value(QStringLiteral("ID"));
    id = idValue.toLongLong();
    if (idValue.typeId() != QMetaType::LongLong || id < 1)
        return QStringLiteral("Záznam nemá číslo serveru.");
    if (id > kMaxId)
        return QStringLiteral("Číslo záznamu %1 tabulky %2 server nepřiděluje.").arg(id).arg(table);
    if (Faults().refuseTables.contains(table))
        return QStringLiteral("Server záznam %1 tabulky %2 odmítl.").arg(id).arg(table);
    // Every row must fit in an answer of its own to any client.
    if (const qsizetype bytes = RowBytes(values); bytes > kMaxRowBytes)
        return RowTooLargeText(table, id, bytes);
    const tTableInfo *info = FindTable(table);
    QSqlQuery q(db());
    q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?")
                  .arg(info->owner.isEmpty() ? QStringLiteral("ID") : Quoted(info->owner), Quoted(table)));
    q.addBindValue(id);
    if (!q.exec())
        return SqlErrorText(q);
    const bool exists = q.next();
    if (exists && isNew)
        return QStringLiteral("PRIMARY KEY: záznam %1 tabulky %2 na serveru již je.").arg(id).arg(table);
    if (!exists && !isNew)
        return QStringLiteral("Záznam %1 tabulky %2 na serveru není.").arg(id).arg(table);
    // A new key must be one the server handed out, to this author (an
    // author's row is keyed by the author number, which the ownership rule
    // below checks).
    if (isNew && table != QLatin1String("Zdroje")) {
        QString error = keyHandedTo(table, id, client);
        if (!error.isEmpty())
            return error;
    }
    // A table without an author column (source documents) names nobody:
    // the key read in its place is no author.
    const QVariant oldOwner = exists && !info->owner.isEmpty() ? q.value(0) : QVariant();
    // The catalogues every construction draws on are shared by all: a row in
    // them is changed only by the author who added it.
    if (exists && IsSharedCatalogue(table)) {
        if (const QString error = mayChangeShared(table, id, oldOwner, client); !error.isEmpty()) {
            code = QStringLiteral("shared");
            return error;
        }
    }
    if (!info->owner.isEmpty()) {
        if (exists && !IsSharedCatalogue(table) && !mayWrite(table, oldOwner, client)) {
            code = QStringLiteral("owner");
            return QStringLiteral("Záznam %1 tabulky %2 patří jinému autorovi.").arg(id).arg(table);
        }
        if (exists && data.contains(info->owner) && data.value(info->owner).toLongLong() != oldOwner.toLongLong()) {
            code = QStringLiteral("owner");
            return QStringLiteral("Záznam %1 tabulky %2 nelze převést na jiného autora.").arg(id).arg(table);
        }
        if (!mayWrite(table, data.value(info->owner), client))
            return QStringLiteral("Záznam %1 tabulky %2 nelze zapsat za jiného autora.").arg(id).arg(table);
    }
    // Only the server certifies authors.
    if (table == QLatin1String("Zdroje")) {
        if (isNew)
            data.insert(QStringLiteral("Certifikovany"), 0);
        else
            data.remove(QStringLiteral("Certifikovany"));
    }
    if (const QString error = stampChange(table, id, exists, data); !error.isEmpty())
        return error;
    // The row counts to the author who stores it, within that author's room.
    const qint64 bytes = RowBytes(values) + kQuotaRowOverhead;
    if (const qint64 room = Quota().bytes; room > 0) {
        q.prepare(QStringLiteral("SELECT COALESCE((SELECT Bytes FROM AuthorUsage WHERE Zdroj = ?), 0), "
                                 "COALESCE((SELECT Bytes FROM RowSizes WHERE TableName = ? AND ID = ? AND Zdroj = ?), 0)"));
        q.addBindValue(client.zdroj);
        q.addBindValue(table);
        q.addBindValue(id);
        q.addBindValue(client.zdroj);
        if (!q.exec() || !q.next())
            return SqlErrorText(q);
        const qint64 used = q.value(0).toLongLong(), before = q.value(1).toLongLong();
        if (bytes > before && used - before + bytes > room) {
            code = QStringLiteral("quota");
            return QStringLiteral("Záznam %1 tabulky %2 server neuložil: autor %3 by na serveru měl uloženo víc než %4 MB, "
                                  "kolik mu dovoluje správce serveru (nyní má %5 MB).")
                .arg(id)
                .arg(table)
                .arg(client.zdroj)
                .arg(room / (1024 * 1024))
                .arg(used / (1024 * 1024));
        }
    }
    stamped = data.value(QStringLiteral("LastEdit")).toString();
    data.insert(QStringLiteral("LastPub"), Now());
    QStringList names;
    QVariantList binds;
    for (auto it = data.constBegin(); it != data.constEnd(); ++it) {
        names << Quoted(it.key());
        binds << it.value();
    }
    if (isNew) {
        q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(Quoted(table), names.join(u','), Placeholders(names.size())));
    } else {
        QStringList sets;
        for (const QString &n : names)
            sets << n + QStringLiteral(" = ?");
        q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE ID = ?").arg(Quoted(table), sets.join(u',')));
        binds << id;
    }
    for (const QVariant &v : binds)
        q.addBindValue(v);
    if (!q.exec())
        return SqlErrorText(q);
    if (isNew) {
        // The key is used: nobody may take it again, not even after a
        // deletion, and it no longer counts among its author's keys.
        q.prepare(QStringLiteral("UPDATE AuthorUsage SET Keys = Keys - 1 WHERE Zdroj IN "
                                 "(SELECT Zdroj FROM IssuedKeys WHERE TableName = ? AND ID = ?)"));
        q.addBindValue(table);
        q.addBindValue(id);
        if (!q.exec())
            return SqlErrorText(q);
        q.prepare(QStringLiteral("DELETE FROM IssuedKeys WHERE TableName = ? AND ID = ?"));
        q.addBindValue(table);
        q.addBindValue(id);
        if (!q.exec())
            return SqlErrorText(q);
        q.prepare(QStringLiteral("INSERT OR REPLACE INTO RowAuthors (TableName, ID, Zdroj) VALUES (?, ?, ?)"));
        q.addBindValue(table);
        q.addBindValue(id);
        q.addBindValue(client.zdroj);
        if (!q.exec())
            return SqlErrorText(q);
    }
    return noteSize(table, id, bytes, client);
}

QString tSyncServerCore::mayChangeShared(const QString &table, qint64 id, const QVariant &owner, const tClient &client)
{
    QSqlQuery q(db());
    q.prepare(QStringLiteral("SELECT Zdroj FROM RowAuthors WHERE TableName = ? AND ID = ?"));
    q.addBindValue(table);
    q.addBindValue(id);
    if (!q.exec())
        return SqlErrorText(q);
    if (q.next()) {
        if (q.value(0).toLongLong() == client.zdroj)
            return {};
        return QStringLiteral("Záznam %1 tabulky %2 přidal jiný autor: změnit jej může jen on.").arg(id).arg(table);
    }
    // Rows stored before the server noted who added them: an author's own
    // row by its author column; the shipped rows and the rest are nobody's.
    if (owner.isValid() && !owner.isNull() && owner.toLongLong() == client.zdroj)
        return {};
    return QStringLiteral("Záznam %1 tabulky %2 je sdílený: změnit jej může jen autor, který jej přidal.").arg(id).arg(table);
}

QString tSyncServerCore::stampChange(const QString &table, qint64 id, bool exists, QVariantMap &data)
{
    // Installations take two rows with equal stamps for equal rows. So every
    // version of a row the server stores gets a stamp of its own: later than
    // the stamp it replaces (a change never keeps it), and never a whole
    // second, which is all the local triggers write, so that no installation
    // can hold that stamp with a text of its own (two edits in one second
    // once left two texts behind for good). Otherwise the writer's stamp
    // stands, so that the later edit still wins where both sides changed.
    const QString incoming = data.contains(QStringLiteral("LastEdit"))
        ? NormStamp(data.value(QStringLiteral("LastEdit")).toString()) : QString();
    QString storedEdit;
    if (exists) {
        QSqlQuery q(db());
        q.prepare(QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(Quoted(table)));
        q.addBindValue(id);
        if (!q.exec())
            return SqlErrorText(q);
        if (q.next()) {
            const QSqlRecord stored = q.record();
            storedEdit = NormStamp(stored.value(QStringLiteral("LastEdit")).toString());
            bool changed = !incoming.isEmpty() && incoming != storedEdit;
            for (auto it = data.constBegin(); it != data.constEnd() && !changed; ++it)
                if (it.key() != QLatin1String("LastEdit") && stored.indexOf(it.key()) >= 0)
                    changed = !SameCell(stored.value(it.key()), it.value());
            if (!changed) {
                // The same row again: it keeps its stamp.
                if (!storedEdit.isEmpty())
                    data.insert(QStringLiteral("LastEdit"), storedEdit);
                return {};
            }
        }
    }
    const auto parse = [](const QString &stamp) {
        QDateTime t = QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
        t.setTimeZone(QTimeZone::utc());
        return t;
    };
    QString stamp = incoming.isEmpty() ? NormStamp(Now()) : incoming;
    if (!storedEdit.isEmpty() && stamp <= storedEdit)
        stamp = FormatStamp(parse(storedEdit).addMSecs(1));
    if (stamp.endsWith(QLatin1String(".000")))
        stamp = FormatStamp(parse(stamp).addMSecs(1));
    data.insert(QStringLiteral("LastEdit"), stamp);
    return {};
}

QString tSyncServerCore::keyHandedTo(const QString &table, qint64 id, const tClient &client)
{
    QSqlQuery q(db());
    q.prepare(QStringLiteral("SELECT Zdroj FROM IssuedKeys WHERE TableName = ? AND ID = ?"));
    q.addBindValue(table);
    q.addBindValue(id);
    if (!q.exec())
        return SqlErrorText(q);
    if (q.next()) {
        if (q.value(0).toLongLong() != client.zdroj)
            return QStringLiteral("Číslo záznamu %1 tabulky %2 server přidělil jinému autorovi.").arg(id).arg(table);
        return {};
    }
    // Keys handed out before the server noted to whom: any up to the last of
    // them, as then.
    q.prepare(QStringLiteral("SELECT LastID FROM IssuedBefore WHERE TableName = ?"));
    q.addBindValue(table);
    if (!q.exec())
        return SqlErrorText(q);
    if (q.next() && id <= q.value(0).toLongLong())
        return {};
    return QStringLiteral("Číslo záznamu %1 tabulky %2 server nepřidělil.").arg(id).arg(table);
}

QCborMap tSyncServerCore::opPut(const QString &table, const QCborMap &request, const tClient &client, tWriteTurn &turn)
{
    const QCborValue rowsValue = request.value(Key::rows);
    if (!rowsValue.isArray())
        return ErrorAnswer(QStringLiteral("Chybí záznamy."));
    const QCborArray rows = rowsValue.toArray();
    if (rows.size() > kMaxPutRows)
        return ErrorAnswer(QStringLiteral("Požadavek je příliš velký: nejvýše %1 záznamů najednou.").arg(kMaxPutRows));
    QList<qint64> ids(rows.size(), 0);
    QHash<qint64, QString> codes, stamps;
    const QStringList errors = writeInTurns(db(), turn, rows.size(), [&](qsizetype i) {
        const QCborValue rowValue = rows.at(i);
        if (!rowValue.isMap() || !rowValue.toMap().value(Key::values).isMap())
            return QStringLiteral("Záznam není mapa hodnot.");
        QString code, stamped;
        const QString error = putRow(table, rowValue.toMap(), client, ids[i], code, stamped);
        if (!code.isEmpty())
            codes.insert(ids[i], code);
        if (error.isEmpty() && !stamped.isEmpty())
            stamps.insert(ids[i], stamped);
        return error;
    }, [&](qsizetype i) {
        // A new row past the author's room gives its key back: kept, it
        // would count among the author's unused keys for good, since the
        // client numbers the row anew when it has room.
        if (codes.value(ids[i]) == QLatin1String("quota") && rows.at(i).toMap().value(Key::isNew).toBool())
            releaseKey(table, ids[i], client);
    });
    QList<std::pair<qint64, QString>> done;
    for (qsizetype i = 0; i < rows.size(); ++i)
        done.append({ids[i], errors[i]});
    return batchAnswer(done, codes, stamps);
}

bool tSyncServerCore::lastIssued(const QString &table, qint64 &last, QString &error)
{
    // Keys above the range (stored before the server refused them) are left
    // out, so that they can neither stop the numbering nor make it overflow.
    QSqlQuery q(db());
    q.prepare(QStringLiteral("SELECT max(COALESCE((SELECT LastID FROM UniqueSequences WHERE TableName = ? AND LastID <= ?), 0), "
                             "COALESCE((SELECT max(ID) FROM %1 WHERE ID <= ?), 0), "
                             "COALESCE((SELECT max(ID) FROM Deleted WHERE TableName = ? AND ID <= ?), 0))")
                  .arg(Quoted(table)));
    q.addBindValue(table);
    q.addBindValue(kMaxId);
    q.addBindValue(kMaxId);
    q.addBindValue(table);
    q.addBindValue(kMaxId);
    if (!q.exec() || !q.next()) {
        error = SqlErrorText(q);
        return false;
    }
    last = q.value(0).toLongLong();
    return true;
}

QCborMap tSyncServerCore::opUniqueId(const QString &table, const tClient &client)
{
    qint64 last = 0;
    QString error;
    if (!lastIssued(table, last, error))
        return ErrorAnswer(error);
    if (last >= kMaxId)
        return ErrorAnswer(QStringLiteral("Čísla záznamů tabulky %1 jsou vyčerpána.").arg(table));
    QSqlQuery q(db());
    if (const qint64 room = Quota().keys; room > 0) {
        q.prepare(QStringLiteral("SELECT Keys FROM AuthorUsage WHERE Zdroj = ?"));
        q.addBindValue(client.zdroj);
        if (!q.exec())
            return ErrorAnswer(SqlErrorText(q));
        if (q.next() && q.value(0).toLongLong() >= room)
            return ErrorAnswer(QStringLiteral("Server nepřidělí autorovi %1 další číslo záznamu: má již %2 nevyužitých čísel, "
                                              "kolik mu dovoluje správce serveru. Další čísla dostane, až záznamy s nimi uloží.")
                                   .arg(client.zdroj)
                                   .arg(q.value(0).toLongLong()),
                               QStringLiteral("quota"));
    }
    const qint64 id = last + 1;
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO UniqueSequences (TableName, LastID) VALUES (?, ?)"));
    q.addBindValue(table);
    q.addBindValue(id);
    if (!q.exec())
        return ErrorAnswer(SqlErrorText(q));
    q.prepare(QStringLiteral("INSERT INTO IssuedKeys (TableName, ID, Zdroj) VALUES (?, ?, ?)"));
    q.addBindValue(table);
    q.addBindValue(id);
    q.addBindValue(client.zdroj);
    if (!q.exec())
        return ErrorAnswer(SqlErrorText(q));
    q.prepare(QStringLiteral("INSERT INTO AuthorUsage (Zdroj, Keys) VALUES (?, 1) ON CONFLICT (Zdroj) DO UPDATE SET Keys = Keys + 1"));
    q.addBindValue(client.zdroj);
    if (!q.exec())
        return ErrorAnswer(SqlErrorText(q));
    QCborMap m = okAnswer();
    m[Key::id] = id;
    return m;
}

// --- Workers -------------------------------------------------------------------

// Threads that answer requests, each over its own connection to the database.
// A request's answer goes back to the server's thread, to the peer it came
// from, as the bytes to send. Requests are taken fairly between the tokens
// that sent them, so that one installation's flood cannot hold another's
// small request.
class tSyncWorkers
{
public:
    using tDone = std::function<void(quint64 peer, const QByteArray &message, bool authenticated, qint64 held,
                                     const QString &owner)>;
    tSyncWorkers(tSyncServerCore &core, int count, qint64 budget, qint64 tokenBudget, tDone done)
        : fCore(core), fDone(std::move(done)), fBudget(qMax<qint64>(1, budget)), fTokenBudget(qMax<qint64>(1, tokenBudget)),
          fCount(qMax(1, count))
    {
        // One more worker answers only greetings and the time: with every
        // other worker busy on large requests, a greeting would wait behind
        // all of them.
        for (int i = 0; i <= fCount; ++i) {
            const bool quickOnly = i == 0;
            QThread *t = QThread::create([this, quickOnly] { work(quickOnly); });
            t->start();
            fThreads.push_back(t);
        }
    }
    ~tSyncWorkers()
    {
        {
            std::lock_guard<std::mutex> lock(fMutex);
            fStop = true;
        }
        fWake.notify_all();
        for (QThread *t : fThreads) {
            t->wait();
            delete t;
        }
    }
    // A request as it came (scanned, within the budget of a request, but not
    // built: building it is the workers' part, never the thread that serves
    // the connections). `framed`: the answer goes out as a frame, else as
    // the body of an HTTP answer. `owner` is whom the request is counted to
    // (its token).
    void Add(quint64 peer, QByteArray body, const tEnvelope &envelope, bool framed, const QString &owner)
    {
        // A greeting is a few bytes; a large message that says it is one
        // waits with the others.
        const bool quick = (envelope.op == QLatin1String("hello") || envelope.op == QLatin1String("now")) && body.size() <= 4096;
        // Only lists can make an answer large; the rest answer a few bytes a row.
        static const QStringList lists{QStringLiteral("keys"), QStringLiteral("tombstones"), QStringLiteral("rows")};
        qint64 need = 0;
        if (lists.contains(envelope.op))
            need = qMin(fBudget, envelope.page ? qint64(kPageBytes + kAnswerMargin) : qint64(kMaxFrame) + 4);
        {
            std::lock_guard<std::mutex> lock(fMutex);
            fOwners[owner].requests += body.size();
            (quick ? fQuick : fJobs).push_back({peer, std::move(body), framed, need, owner});
        }
        // All are woken: one notified alone might be the worker that takes
        // only quick jobs, and a large request would then wait for nobody.
        fWake.notify_all();
    }
    // What the answers of an owner's connections wait to send now: while it
    // is above the owner's bound none of its lists is built, so that an
    // installation that does not read cannot pile up answers.
    void SetUnsent(const QString &owner, qint64 bytes)
    {
        {
            std::lock_guard<std::mutex> lock(fMutex);
            const auto it = fOwners.find(owner);
            if (it == fOwners.end()) {
                if (bytes == 0)
                    return;
                fOwners[owner].unsent = bytes;
            } else {
                it->unsent = bytes;
                forgetIdle(owner);
            }
        }
        fWake.notify_all();
    }
    // Drops a request of a peer that has gone, unless it is being answered
    // already; true when it was dropped.
    bool Cancel(quint64 peer)
    {
        std::lock_guard<std::mutex> lock(fMutex);
        for (std::deque<tJob> *jobs : {&fQuick, &fJobs})
            for (auto it = jobs->begin(); it != jobs->end(); ++it)
                if (it->peer == peer) {
                    const QString owner = it->owner;
                    take(fOwners[owner].requests, it->body.size(), owner);
                    jobs->erase(it);
                    return true;
                }
        return false;
    }
    // Gives back what an answer held once it is queued for its peer or dropped.
    void Release(qint64 held, const QString &owner)
    {
        if (held <= 0)
            return;
        {
            std::lock_guard<std::mutex> lock(fMutex);
            fBuilding -= held;
            take(fOwners[owner].building, held, owner);
        }
        fWake.notify_all();
    }
    qint64 Building() const
    {
        std::lock_guard<std::mutex> lock(fMutex);
        return fBuilding;
    }
    // What one owner's requests hold until they are built, and its answers
    // while they are built and on their way.
    qint64 Building(const QString &owner) const
    {
        std::lock_guard<std::mutex> lock(fMutex);
        const auto it = fOwners.constFind(owner);
        return it == fOwners.constEnd() ? 0 : it->building + it->requests;
    }
    // The requests of an owner that the workers, when they last looked,
    // left waiting for the room its bound keeps.
    int WaitingForRoom(const QString &owner) const
    {
        std::lock_guard<std::mutex> lock(fMutex);
        return int(std::count_if(fJobs.begin(), fJobs.end(),
                                 [&](const tJob &job) { return job.owner == owner && job.forRoom; }));
    }

private:
    struct tJob
    {
        quint64 peer;
        QByteArray body; // the request, built by the worker that takes it
        bool framed;
        qint64 need; // of the budget, before it is built
        QString owner;
        bool forRoom = false; // at the last look it waited for its owner's bound
    };
    // What the jobs of one owner take now.
    struct tOwner
    {
        int running = 0;
        qint64 building = 0;
        qint64 requests = 0; // bytes of its requests not yet built
        qint64 unsent = 0;   // bytes of its answers waiting to be sent
    };
    // Forgets an owner that holds nothing.
    void forgetIdle(const QString &owner)
    {
        const auto it = fOwners.find(owner);
        if (it != fOwners.end() && it->running == 0 && it->building == 0 && it->requests == 0 && it->unsent == 0)
            fOwners.erase(it);
    }
    // Lowers a count of an owner and forgets the owner once it holds nothing.
    template<typename T> void take(T &count, T by, const QString &owner)
    {
        count -= by;
        forgetIdle(owner);
    }
    // Whether a job may start now. One owner uses at most all workers but one
    // and half the budget of answers, so that another's request always finds
    // a worker and room soon; a list takes its room only when it starts.
    // Notes on the job whether it waits for its owner's bound.
    bool mayStart(tJob &job) const
    {
        job.forRoom = false;
        const auto it = fOwners.constFind(job.owner);
        const tOwner owner = it == fOwners.constEnd() ? tOwner() : *it;
        if (fCount > 1 && owner.running >= fCount - 1)
            return false;
        // An owner whose answers wait unsent above its bound is served no
        // further until they go (or its connections are closed for not
        // reading); one answer is built whenever it holds nothing else.
        const qint64 held = owner.building + owner.unsent;
        if (owner.unsent >= fTokenBudget || (held > 0 && held + job.need > fTokenBudget)) {
            job.forRoom = true;
            return false;
        }
        if (job.need == 0)
            return true;
        if (fBuilding > 0 && fBuilding + job.need > fBudget)
            return false;
        return owner.building == 0 || owner.building + job.need <= fBudget / 2;
    }
    // The next job a worker may take: a quick one, else of the jobs that may
    // start the one whose owner runs the fewest now, the earliest among
    // equals. Null when there is none.
    std::deque<tJob> *next(bool quickOnly, std::deque<tJob>::iterator &at)
    {
        if (!fQuick.empty()) {
            at = fQuick.begin();
            return &fQuick;
        }
        if (quickOnly)
            return nullptr;
        bool found = false;
        int fewest = 0;
        for (auto it = fJobs.begin(); it != fJobs.end(); ++it) {
            if (!mayStart(*it))
                continue;
            const auto o = fOwners.constFind(it->owner);
            const int running = o == fOwners.constEnd() ? 0 : o->running;
            if (!found || running < fewest) {
                found = true;
                fewest = running;
                at = it;
            }
        }
        return found ? &fJobs : nullptr;
    }
    void work(bool quickOnly)
    {
        for (;;) {
            tJob job;
            {
                std::unique_lock<std::mutex> lock(fMutex);
                std::deque<tJob> *from = nullptr;
                std::deque<tJob>::iterator at;
                fWake.wait(lock, [&] { return fStop || (from = next(quickOnly, at)) != nullptr; });
                if (fStop)
                    break;
                job = std::move(*at);
                from->erase(at);
                fBuilding += job.need;
                tOwner &owner = fOwners[job.owner];
                owner.building += job.need;
                ++owner.running;
            }
            bool authenticated = false;
            QByteArray message;
            {
                QCborMap request;
                QString error;
                const bool built = DecodeMessage(job.body, request, error, kRequestBudget);
                {
                    std::lock_guard<std::mutex> lock(fMutex);
                    fOwners[job.owner].requests -= job.body.size();
                }
                job.body = QByteArray();
                const QCborMap answer = built ? fCore.Handle(request, &authenticated) : ErrorAnswer(error);
                message = job.framed ? EncodeFrame(answer) : QCborValue(answer).toCbor();
            }
            // From now on the answer holds what its message takes.
            const qint64 held = message.size();
            {
                std::lock_guard<std::mutex> lock(fMutex);
                fBuilding += held - job.need;
                tOwner &owner = fOwners[job.owner];
                owner.building += held - job.need;
                take(owner.running, 1, job.owner);
            }
            // A worker and perhaps room are free again.
            fWake.notify_all();
            fDone(job.peer, message, authenticated, held, job.owner);
            fCore.WriteNotedUse();
        }
        fCore.ReleaseThread();
    }
    tSyncServerCore &fCore;
    tDone fDone;
    const qint64 fBudget;
    const qint64 fTokenBudget;
    const int fCount;
    std::vector<QThread *> fThreads;
    mutable std::mutex fMutex;
    std::condition_variable fWake;
    std::deque<tJob> fJobs;
    std::deque<tJob> fQuick;
    QHash<QString, tOwner> fOwners;
    qint64 fBuilding = 0; // bytes taken of the budget and held by answers not yet queued
    bool fStop = false;
};

// --- Network -------------------------------------------------------------------

struct tSyncServer::tPeer
{
    quint64 id = 0;
    QTcpSocket *socket = nullptr;
    QString address;
    enum { Unknown, Framed, Http } mode = Unknown;
    QByteArray buffer;
    Sync::tFrameDecoder decoder;
    bool busy = false;          // a request of the peer is being answered
    bool closing = false;       // the last answer is on its way, then the connection ends
    bool gone = false;          // disconnected while a request was being answered
    bool authenticated = false; // a token has checked on this connection
    bool large = false;         // a large answer is queued: the memory goes back once it has gone
    bool overflow = false;      // came in a burst past the room of newcomers: told the server is busy
    bool draining = false;      // told the server is busy: what it sends is dropped until it goes
    QString token;              // the token the peer showed; once it checked, what it holds counts to it
    QElapsedTimer since;        // since the connection began
    QElapsedTimer quiet;        // since the connection began or the last answer
    QElapsedTimer taken;        // since the peer last took bytes of its answers (or got new ones)
    QElapsedTimer starved;      // since its request stopped being read for its token's bound (invalid: it is read)
    qint64 announced = -1;      // the length of the request under way, once known
    qint64 reserved = 0;        // its room among the large requests of all tokens, until it is answered
};

namespace {

constexpr qsizetype kMaxHttpHeader = 16 * 1024;
constexpr qint64 kReadBuffer = 64 * 1024;
// A request up to this size is read at once; a larger one waits for its room
// among the large requests of all tokens (tSyncLimits::maxRequestBytes).
constexpr qint64 kSmallRequest = 64 * 1024;

bool readText(QCborStreamReader &r, QString &text)
{
    text.clear();
    auto chunk = r.readString();
    while (chunk.status == QCborStreamReader::Ok) {
        text += chunk.data;
        chunk = r.readString();
    }
    return chunk.status == QCborStreamReader::EndOfString;
}

// The token of a message of which only the beginning has arrived: a client
// puts it among the first keys. Empty when it is not there.
QString leadingToken(const QByteArray &prefix)
{
    QCborStreamReader r(prefix);
    if (!r.isMap() || !r.enterContainer())
        return {};
    for (int keys = 0; keys < 8 && r.hasNext() && r.lastError() == QCborError::NoError; ++keys) {
        QString key;
        if (!r.isString() || !readText(r, key))
            return {};
        if (key == Key::token) {
            QString token;
            return r.isString() && readText(r, token) ? token : QString();
        }
        if (!r.next())
            return {};
    }
    return {};
}

} // namespace

tSyncServer::tSyncServer(tSyncServerCore &core, const tSyncLimits &limits, QObject *parent)
    : QObject(parent), fCore(core), fLimits(limits), fServer(new QTcpServer(this)), fSweep(new QTimer(this))
{
    connect(fServer, &QTcpServer::newConnection, this, &tSyncServer::onConnection);
#if defined(__GLIBC__)
    // Requests, answers and what the workers build of them are megabytes that
    // live for a moment. glibc raises the size it maps on its own to the
    // largest block freed, and from then on such blocks come from the heaps
    // of the worker threads, which keep them after they are freed: a token
    // whose answers nobody read left the server 150 MB above what its bound
    // counts. Mapped, a large block goes back to the system when it is freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    fWorkers = std::make_unique<tSyncWorkers>(
        core, limits.workers, limits.maxBuildingBytes, limits.maxTokenBytes,
        [this](quint64 peer, const QByteArray &message, bool authenticated, qint64 held, const QString &owner) {
            QMetaObject::invokeMethod(
                this,
                [this, peer, message, authenticated, held, owner] { onAnswer(peer, message, authenticated, held, owner); },
                Qt::QueuedConnection);
        });
    fSweep->setInterval(qBound(10, std::min({fLimits.idleTimeoutMs, fLimits.authTimeoutMs, fLimits.stallTimeoutMs}) / 4, 1000));
    connect(fSweep, &QTimer::timeout, this, &tSyncServer::sweep);
    fSweep->start();
}

tSyncServer::~tSyncServer()
{
    // The workers end first: no answer may arrive for a peer being destroyed.
    fWorkers.reset();
}

bool tSyncServer::Listen(const QString &host, quint16 port, QString &error)
{
    QHostAddress address;
    if (host.isEmpty() || host == QLatin1String("localhost"))
        address = QHostAddress::LocalHost;
    else if (!address.setAddress(host)) {
        error = QStringLiteral("Adresa „%1“ není platná.").arg(host);
        return false;
    }
    // Connections wait in the system while the server is held up for a
    // moment: a burst of an office larger than the usual queue of 50 would
    // otherwise find the door shut instead of being answered or told to wait.
    fServer->setListenBacklogSize(1024);
    if (!fServer->listen(address, port)) {
        error = fServer->errorString();
        return false;
    }
    return true;
}

quint16 tSyncServer::Port() const
{
    return fServer->serverPort();
}

qint64 tSyncServer::BuildingBytes() const
{
    return fWorkers->Building();
}

qint64 tSyncServer::ReadingBytes() const
{
    qint64 bytes = 0;
    for (const auto &[id, peer] : fPeers)
        bytes += peer->decoder.Capacity() + peer->buffer.capacity();
    return bytes;
}

int tSyncServer::WaitingForRoom(const QString &token) const
{
    return fWorkers->WaitingForRoom(token);
}

qint64 tSyncServer::QueuedBytes() const
{
    qint64 bytes = 0;
    for (const auto &[id, peer] : fPeers)
        if (!peer->gone)
            bytes += peer->socket->bytesToWrite();
    return bytes;
}

void tSyncServer::onConnection()
{
    while (QTcpSocket *socket = fServer->nextPendingConnection()) {
        const QString address = socket->peerAddress().toString();
        // A newcomer for whom there is no room is still heard and told that
        // the server is busy, while the room of such peers lasts.
        bool overflow = false;
        if (!makeRoom(address)) {
            int all = 0, here = 0;
            for (const auto &[id, other] : fPeers)
                if (!other->gone && other->overflow) {
                    ++all;
                    here += other->address == address ? 1 : 0;
                }
            if (all >= fLimits.maxBusyPeers || here >= fLimits.maxBusyPerAddress) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            overflow = true;
        }
        auto peer = std::make_unique<tPeer>();
        peer->overflow = overflow;
        peer->id = fNextPeer++;
        peer->socket = socket;
        peer->address = address;
        peer->decoder.SetLimit(fLimits.maxUnauthenticatedFrame);
        peer->since.start();
        peer->quiet.start();
        peer->taken.start();
        // Unread requests stay in the kernel, not in the server's memory.
        socket->setReadBufferSize(kReadBuffer);
        const quint64 id = peer->id;
        fPeers.emplace(id, std::move(peer));
        connect(socket, &QTcpSocket::readyRead, this, [this, id] { process(id); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, id] {
            if (const auto it = fPeers.find(id); it != fPeers.end()) {
                tPeer &peer = *it->second;
                peer.taken.restart();
                if (peer.large && !peer.gone && peer.socket->bytesToWrite() == 0) {
                    peer.large = false;
                    fTrimDue = true;
                }
                noteUnsent(peer.token);
                if (peer.authenticated) {
                    wake(peer.token);
                    return;
                }
            }
            process(id);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, id] { forget(id); });
    }
}

bool tSyncServer::makeRoom(const QString &address)
{
    // A newcomer has not shown a token yet. When the room of such peers is
    // full, the oldest of them that is not being answered gives way: idle
    // connections cannot keep a client out, whoever opened them. But a peer
    // whose request has arrived, and only waited for the server to read it
    // (a burst of clients behind one address), is read and answered, not
    // closed for being the oldest.
    for (const bool sameAddress : {true, false}) {
        std::vector<std::pair<qint64, quint64>> idle; // age, peer
        int count = 0;
        for (const auto &[id, peer] : fPeers) {
            if (peer->gone || peer->authenticated || peer->overflow || (sameAddress && peer->address != address))
                continue;
            ++count;
            if (!peer->busy && !peer->closing)
                idle.push_back({peer->since.elapsed(), id});
        }
        if (count < (sameAddress ? fLimits.maxUnauthenticatedPerAddress : fLimits.maxUnauthenticated))
            continue;
        std::sort(idle.begin(), idle.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        bool made = false;
        for (const auto &[age, id] : idle) {
            auto it = fPeers.find(id);
            if (it == fPeers.end() || it->second->gone) {
                made = true;
                break;
            }
            // What has arrived is read now (readyRead processes it).
            it->second->socket->waitForReadyRead(0);
            it = fPeers.find(id);
            if (it == fPeers.end() || it->second->gone) {
                made = true;
                break;
            }
            if (it->second->busy || it->second->closing)
                continue;
            it->second->socket->abort(); // disconnected() forgets it
            made = true;
            break;
        }
        if (!made)
            return false;
    }
    return true;
}

QString tSyncServer::roomForClient(const tPeer &peer, const QString &token) const
{
    int all = 0, here = 0, same = 0;
    for (const auto &[id, other] : fPeers)
        if (!other->gone && other->authenticated && other.get() != &peer) {
            ++all;
            if (other->address == peer.address)
                ++here;
            if (other->token == token)
                ++same;
        }
    if (same >= fLimits.maxPerToken)
        return QStringLiteral("Server je přetížený: tato instalace má otevřeno příliš mnoho spojení. Zkuste to prosím později.");
    if (all >= fLimits.maxConnections || here >= fLimits.maxPerAddress)
        return QStringLiteral("Server je přetížený: připojeno je příliš mnoho klientů. Zkuste to prosím později.");
    return {};
}

qint64 tSyncServer::tokenBytes(const QString &token) const
{
    qint64 bytes = fWorkers->Building(token);
    for (const auto &[id, peer] : fPeers)
        if (peer->authenticated && peer->token == token) {
            bytes += peer->decoder.Capacity() + peer->buffer.capacity();
            if (!peer->gone)
                bytes += peer->socket->bytesToWrite();
        }
    return bytes;
}

qint64 tSyncServer::allowance(const tPeer &peer) const
{
    return fLimits.maxTokenBytes - tokenBytes(peer.token);
}

bool tSyncServer::withinAllowance(tPeer &peer, qint64 &want) const
{
    if (!peer.authenticated)
        return true;
    const qint64 left = allowance(peer);
    if (left <= 0) {
        if (!peer.starved.isValid())
            peer.starved.start();
        return false;
    }
    want = qMin(want, left);
    return true;
}

void tSyncServer::wake(QString token)
{
    QList<quint64> waiting;
    for (const auto &[id, peer] : fPeers)
        if (peer->authenticated && peer->token == token && !peer->gone && !peer->busy && !peer->closing
            && peer->socket->bytesAvailable() > 0)
            waiting << id;
    for (quint64 id : waiting)
        process(id);
}

bool tSyncServer::reserve(tPeer &peer)
{
    if (peer.reserved > 0 || peer.announced <= kSmallRequest)
        return true;
    // Its bytes and what they build when the request is decoded.
    const qint64 need = 2 * (peer.announced + 4);
    if (fReserved > 0 && fReserved + need > fLimits.maxRequestBytes) {
        if (std::find(fAwaiting.begin(), fAwaiting.end(), peer.id) == fAwaiting.end())
            fAwaiting.push_back(peer.id);
        return false;
    }
    fReserved += need;
    peer.reserved = need;
    fAwaiting.erase(std::remove(fAwaiting.begin(), fAwaiting.end(), peer.id), fAwaiting.end());
    return true;
}

void tSyncServer::unreserve(tPeer &peer)
{
    if (peer.reserved == 0)
        return;
    fReserved -= std::exchange(peer.reserved, 0);
    if (fAwaiting.empty())
        return;
    // Later: this may run inside the reading of another peer.
    QMetaObject::invokeMethod(
        this,
        [this] {
            const std::deque<quint64> waiting = fAwaiting;
            for (quint64 id : waiting)
                if (const auto it = fPeers.find(id); it == fPeers.end() || it->second->gone)
                    fAwaiting.erase(std::remove(fAwaiting.begin(), fAwaiting.end(), id), fAwaiting.end());
                else
                    process(id);
        },
        Qt::QueuedConnection);
}

void tSyncServer::answerBusy(tPeer &peer)
{
    const QString text = QStringLiteral("Server je právě zaneprázdněný: připojuje se příliš mnoho klientů naráz. "
                                        "Program to za chvíli zkusí znovu.");
    const QCborMap answer = ErrorAnswer(text, QStringLiteral("busy"));
    if (peer.mode == tPeer::Http)
        writeHttp(peer, 503, QCborValue(answer).toCbor());
    else
        peer.socket->write(EncodeFrame(answer));
    // The rest of its request is read and dropped until the peer goes (its
    // client closes once it has the answer) or its time without a token is
    // up: closed now, with the request unread, the connection could be reset
    // before the answer arrives. So it holds nothing, and a burst of any
    // size within the room of such peers is told to come again.
    peer.draining = true;
    peer.decoder = Sync::tFrameDecoder();
    peer.buffer = QByteArray();
    drain(peer);
}

void tSyncServer::drain(tPeer &peer)
{
    while (peer.socket->bytesAvailable() > 0)
        peer.socket->skip(peer.socket->bytesAvailable());
}

void tSyncServer::forget(quint64 id)
{
    const auto it = fPeers.find(id);
    if (it == fPeers.end())
        return;
    tPeer &peer = *it->second;
    if (!peer.gone) {
        peer.gone = true;
        if (peer.socket->bytesToWrite() > 0 || peer.large || peer.decoder.Capacity() + peer.buffer.capacity() > kReadBuffer)
            fTrimDue = true;
        // What it held for a request that never came whole is given back.
        peer.decoder = Sync::tFrameDecoder();
        peer.buffer = QByteArray();
        peer.socket->deleteLater();
        peer.socket = nullptr;
    }
    // A peer whose request is still being answered keeps its place until the
    // answer is back, so that closing and reconnecting cannot queue more work;
    // one that no worker has taken yet is dropped with its request.
    if (peer.busy && !fWorkers->Cancel(id))
        return;
    const QString token = peer.authenticated ? peer.token : QString();
    const QString owner = peer.token;
    unreserve(peer);
    fAwaiting.erase(std::remove(fAwaiting.begin(), fAwaiting.end(), id), fAwaiting.end());
    fPeers.erase(it);
    noteUnsent(owner);
    if (!token.isEmpty())
        wake(token);
}

void tSyncServer::noteUnsent(const QString &owner)
{
    if (owner.isEmpty())
        return;
    qint64 bytes = 0;
    for (const auto &[id, peer] : fPeers)
        if (!peer->gone && peer->token == owner)
            bytes += peer->socket->bytesToWrite();
    fWorkers->SetUnsent(owner, bytes);
}

void tSyncServer::sweep()
{
    QList<QTcpSocket *> late;
    for (const auto &[id, peer] : fPeers) {
        if (peer->gone || peer->busy)
            continue;
        // A peer without a token has a few seconds to show one; a client
        // with one may stay quiet longer, but not refuse its answers for long.
        // A peer whose last answer is on its way is judged by how it takes it.
        const bool idle = !peer->closing
            && (peer->authenticated ? peer->quiet.elapsed() > fLimits.idleTimeoutMs
                                    : peer->since.elapsed() > fLimits.authTimeoutMs);
        const bool stalled = peer->socket->bytesToWrite() > 0 && peer->taken.elapsed() > fLimits.stallTimeoutMs;
        // A request held back for its token's bound that long is given up:
        // a peer that has gone meanwhile cannot be noticed while its bytes
        // stay unread, and would keep the memory.
        const bool starved = peer->starved.isValid() && peer->starved.elapsed() > fLimits.stallTimeoutMs;
        if (idle || stalled || starved)
            late << peer->socket;
    }
    for (QTcpSocket *socket : late)
        socket->abort(); // disconnected() forgets the peer
    // Requests left unread while the answers of all were above the bound.
    shed(0);
    if (QueuedBytes() < fLimits.maxTotalQueuedBytes) {
        QList<quint64> waiting;
        for (const auto &[id, peer] : fPeers)
            if (!peer->gone && !peer->busy && !peer->closing && peer->socket->bytesAvailable() > 0)
                waiting << id;
        for (quint64 id : waiting)
            process(id);
    }
    if (fTrimDue) {
        fTrimDue = false;
#if defined(__GLIBC__)
        // Answers of many megabytes leave the heap large after they are gone.
        malloc_trim(0);
#endif
    }
}

void tSyncServer::shed(qint64 incoming)
{
    qint64 total = QueuedBytes() + incoming;
    int closed = 0;
    while (total > fLimits.maxTotalQueuedBytes) {
        // No grace: by the time a grace is over, answers built meanwhile for
        // the same peers have let the memory run away. A peer that reads
        // takes bytes all the time, so those that read nothing come first.
        tPeer *worst = nullptr;
        for (const auto &[id, peer] : fPeers)
            if (!peer->gone && peer->socket->bytesToWrite() > 0
                && (!worst || peer->taken.elapsed() > worst->taken.elapsed()))
                worst = peer.get();
        if (!worst)
            break;
        total -= worst->socket->bytesToWrite();
        ++closed;
        worst->socket->abort(); // disconnected() forgets it
    }
    if (closed > 0)
        qInfo().noquote() << QStringLiteral("Server zavřel %1 spojení, která nečtou své odpovědi: čeká %2 B odpovědí, "
                                            "připravuje se %3 B (meze %4 B a %5 B).")
                                 .arg(closed)
                                 .arg(QueuedBytes())
                                 .arg(BuildingBytes())
                                 .arg(fLimits.maxTotalQueuedBytes)
                                 .arg(fLimits.maxBuildingBytes);
}

void tSyncServer::refuse(tPeer &peer, const QString &error, const QString &code)
{
    peer.closing = true;
    peer.socket->write(EncodeFrame(ErrorAnswer(error, code)));
    peer.socket->disconnectFromHost();
}

void tSyncServer::process(quint64 id)
{
    const auto it = fPeers.find(id);
    if (it == fPeers.end())
        return;
    tPeer &peer = *it->second;
    if (peer.gone || peer.busy || peer.closing)
        return;
    if (peer.draining) {
        drain(peer);
        return;
    }
    // A peer that does not read its answers gets no more of them.
    if (peer.socket->bytesToWrite() > fLimits.maxQueuedBytes)
        return;
    // Nor does a token that holds its share of the memory (the release of
    // any of it wakes its peers).
    if (peer.authenticated && allowance(peer) <= 0) {
        if (!peer.starved.isValid())
            peer.starved.start();
        return;
    }
    // Nor a large request that has no room among those of all tokens (the
    // release of any room reads on for the peers that waited).
    if (peer.authenticated && !reserve(peer)) {
        if (!peer.starved.isValid())
            peer.starved.start();
        return;
    }
    peer.starved.invalidate();
    // While the answers of all wait above the bound, no further request is
    // read (the sweep comes back) but a greeting's, which is small: peers
    // that take nothing of theirs are closed to make room.
    if (peer.authenticated && QueuedBytes() >= fLimits.maxTotalQueuedBytes) {
        shed(0);
        const auto still = fPeers.find(id);
        if (still == fPeers.end() || still->second->gone || QueuedBytes() >= fLimits.maxTotalQueuedBytes)
            return;
    }
    if (peer.mode == tPeer::Unknown) {
        peer.buffer += peer.socket->read(5 - peer.buffer.size());
        // Wait only while the bytes can still begin an HTTP request: a short
        // frame (an empty one has four bytes) must not wait for a fifth.
        if (QByteArrayView("POST ").startsWith(peer.buffer) && peer.buffer.size() < 5)
            return;
        if (peer.buffer == "POST ") {
            peer.mode = tPeer::Http;
        } else {
            peer.mode = tPeer::Framed;
            peer.decoder.Feed(peer.buffer);
            peer.buffer.clear();
            // Came in a burst past the room of newcomers: told at once, its
            // frame never read.
            if (peer.overflow) {
                answerBusy(peer);
                return;
            }
        }
    }
    if (peer.mode == tPeer::Framed)
        readFramed(peer);
    else
        readHttp(peer);
}

bool tSyncServer::readFramed(tPeer &peer)
{
    for (;;) {
        QByteArray body;
        QString error;
        const bool large = peer.decoder.Capacity() > 1024 * 1024;
        const auto result = peer.decoder.NextBody(body, error);
        if (result == Sync::tFrameDecoder::Error) {
            refuse(peer, error);
            return false;
        }
        if (result == Sync::tFrameDecoder::Message) {
            // The large request's bytes go back to the system.
            fTrimDue = fTrimDue || large;
            // Counted here, built by a worker: what a frame would build is
            // known before anything is built, and building it never holds
            // the other peers.
            tEnvelope envelope;
            if (!ScanMessage(body, kRequestBudget, error, &envelope)) {
                refuse(peer, error);
                return false;
            }
            dispatch(peer, std::move(body), envelope);
            return true;
        }
        peer.announced = peer.decoder.Announced();
        if (peer.authenticated && !reserve(peer)) {
            if (!peer.starved.isValid())
                peer.starved.start();
            return false;
        }
        // Never more than the frame the peer may send now, and never more
        // than its token may hold.
        qint64 room = qint64(peer.authenticated ? kMaxFrame : fLimits.maxUnauthenticatedFrame) + 4
            - peer.decoder.Buffered();
        if (!withinAllowance(peer, room))
            return false;
        const QByteArray bytes = peer.socket->read(qBound<qint64>(4, room, kReadBuffer));
        if (bytes.isEmpty())
            return false;
        peer.decoder.Feed(bytes);
    }
}

bool tSyncServer::readHttp(tPeer &peer)
{
    // HTTP: one request per connection, its body one message.
    qsizetype end = peer.buffer.indexOf("\r\n\r\n");
    while (end < 0) {
        const QByteArray bytes = peer.socket->read(kMaxHttpHeader + 1 - peer.buffer.size());
        if (bytes.isEmpty()) {
            if (peer.buffer.size() > kMaxHttpHeader)
                answerHttp(peer, 400, QCborValue(ErrorAnswer(QStringLiteral("Hlavička je příliš dlouhá."))).toCbor());
            return false;
        }
        peer.buffer += bytes;
        end = peer.buffer.indexOf("\r\n\r\n");
        if (end < 0 && peer.buffer.size() > kMaxHttpHeader) {
            answerHttp(peer, 400, QCborValue(ErrorAnswer(QStringLiteral("Hlavička je příliš dlouhá."))).toCbor());
            return false;
        }
    }
    if (peer.overflow) {
        answerBusy(peer);
        return false;
    }
    const QList<QByteArray> lines = peer.buffer.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() < 2 || requestLine[1] != HttpPath().toLatin1()) {
        answerHttp(peer, 404, QCborValue(ErrorAnswer(QStringLiteral("Neznámá adresa."))).toCbor());
        return false;
    }
    qint64 length = -1;
    for (const QByteArray &line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length") {
            bool ok = false;
            length = line.mid(colon + 1).trimmed().toLongLong(&ok);
            if (!ok)
                length = -1;
        }
    }
    if (length < 0 || length > qint64(kMaxFrame)) {
        answerHttp(peer, length < 0 ? 400 : 413, QCborValue(ErrorAnswer(QStringLiteral("Chybná délka zprávy."))).toCbor());
        return false;
    }
    if (!peer.authenticated && length > qint64(fLimits.maxUnauthenticatedFrame)) {
        // A large body is read only for a token that checks, and the token is
        // at its beginning.
        const qint64 prefix = end + 4 + fLimits.maxUnauthenticatedFrame;
        while (peer.buffer.size() < prefix) {
            const QByteArray bytes = peer.socket->read(prefix - peer.buffer.size());
            if (bytes.isEmpty())
                return false;
            peer.buffer += bytes;
        }
        const QString token = leadingToken(peer.buffer.mid(end + 4));
        if (!fCore.TokenKnown(token)) {
            answerHttp(peer, 403, QCborValue(ErrorAnswer(QStringLiteral("Neplatný přístupový klíč."), QStringLiteral("token"))).toCbor());
            return false;
        }
        // The rest of the body is held for the token: the same room and
        // bounds as a framed client with that token.
        if (const QString full = roomForClient(peer, token); !full.isEmpty()) {
            answerHttp(peer, 503, QCborValue(ErrorAnswer(full, QStringLiteral("busy"))).toCbor());
            return false;
        }
        peer.authenticated = true;
        peer.token = token;
    }
    peer.announced = length;
    if (peer.authenticated && !reserve(peer)) {
        if (!peer.starved.isValid())
            peer.starved.start();
        return false;
    }
    const qint64 need = end + 4 + length;
    while (peer.buffer.size() < need) {
        qint64 want = need - peer.buffer.size();
        if (!withinAllowance(peer, want))
            return false;
        const QByteArray bytes = peer.socket->read(qMin(want, kReadBuffer));
        if (bytes.isEmpty())
            return false;
        peer.buffer += bytes;
    }
    QByteArray body = peer.buffer.mid(end + 4, length);
    fTrimDue = fTrimDue || peer.buffer.capacity() > 1024 * 1024;
    peer.buffer = QByteArray();
    tEnvelope envelope;
    QString error;
    if (!ScanMessage(body, kRequestBudget, error, &envelope)) {
        answerHttp(peer, 400, QCborValue(ErrorAnswer(error)).toCbor());
        return false;
    }
    dispatch(peer, std::move(body), envelope);
    return true;
}

void tSyncServer::dispatch(tPeer &peer, QByteArray body, const tEnvelope &envelope)
{
    if (fCore.DropDue()) {
        peer.socket->abort();
        return;
    }
    if (peer.overflow) {
        answerBusy(peer);
        return;
    }
    // Requests are counted to the token they carry (a peer's first one names
    // it); one without a token stands alone.
    if (!peer.authenticated)
        peer.token = envelope.token;
    peer.announced = -1;
    peer.busy = true;
    fWorkers->Add(peer.id, std::move(body), envelope, peer.mode != tPeer::Http,
                  peer.authenticated ? peer.token
                  : !envelope.token.isEmpty() ? envelope.token
                                              : QStringLiteral("#%1").arg(peer.id));
}

void tSyncServer::onAnswer(quint64 id, const QByteArray &message, bool authenticated, qint64 held, const QString &owner)
{
    // Once queued, the message counts among the answers waiting; dropped, it
    // is gone; either way the other peers of its token may read on.
    const auto wakeOwner = qScopeGuard([this, owner] { wake(owner); });
    const auto release = qScopeGuard([this, held, owner] { fWorkers->Release(held, owner); });
    auto it = fPeers.find(id);
    if (it == fPeers.end())
        return;
    it->second->busy = false;
    // The request is answered: its room among the large ones goes back.
    unreserve(*it->second);
    if (it->second->gone) {
        forget(id);
        return;
    }
    // Room among the answers of all before this one is queued; its own peer
    // may be the one to go.
    shed(message.size());
    it = fPeers.find(id);
    if (it == fPeers.end() || it->second->gone)
        return;
    tPeer &peer = *it->second;
    peer.quiet.restart();
    if (message.size() > 1024 * 1024) {
        peer.large = true;
        // What the worker built it from is freed: the heaps are trimmed soon.
        fTrimDue = true;
    }
    // Its answers wait among what its token holds until they are sent.
    const auto unsent = qScopeGuard([this, token = peer.token] { noteUnsent(token); });
    if (peer.mode == tPeer::Http) {
        answerHttp(peer, 200, message);
        return;
    }
    if (!authenticated) {
        // A peer whose token does not check gets its answer and nothing more.
        peer.closing = true;
        peer.socket->write(message);
        peer.socket->disconnectFromHost();
        return;
    }
    if (!peer.authenticated) {
        if (const QString full = roomForClient(peer, peer.token); !full.isEmpty()) {
            refuse(peer, full, QStringLiteral("busy"));
            return;
        }
        peer.authenticated = true;
        peer.decoder.SetLimit(kMaxFrame);
    }
    if (peer.socket->bytesToWrite() == 0)
        peer.taken.restart();
    peer.socket->write(message);
    process(id);
}

void tSyncServer::answerHttp(tPeer &peer, int status, const QByteArray &body)
{
    writeHttp(peer, status, body);
    peer.closing = true;
    peer.socket->disconnectFromHost();
}

void tSyncServer::writeHttp(tPeer &peer, int status, const QByteArray &body)
{
    const QByteArray reason = status == 200 ? "OK"
        : status == 403                     ? "Forbidden"
        : status == 404                     ? "Not Found"
        : status == 413                     ? "Payload Too Large"
        : status == 503                     ? "Service Unavailable"
                                            : "Bad Request";
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    head += "Content-Type: " + ContentType().toLatin1() + "\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    // Apart: a large body is not copied behind its head.
    peer.socket->write(head);
    peer.socket->write(body);
}
