#pragma once

// The server side of synchronisation over its own SQLite database of the
// construction schema: typed operations only, checked tokens, ownership of
// rows, its own clock for LastPub and tombstones. tSyncServerCore answers one
// decoded request; tSyncServer carries requests over framed TCP and HTTP POST
// on one port (tools/vdsyncd, the tests) and keeps any one peer from
// exhausting or stalling it.

#include "SyncProtocol.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSqlDatabase>
#include <QStringList>

#include <deque>
#include <map>
#include <memory>

class QTcpServer;
class QTcpSocket;
class QThread;
class QTimer;

// Faults the server can be told to make, for tests and trials.
struct tSyncFaults
{
    int dropAfter = -1;          // requests answered before one connection is dropped unanswered
    QStringList refuseTables;    // every row put into these tables is refused
    QStringList failOps;         // these operations answer an error
    bool duplicateTwins = false; // a twin search that finds a row reports it twice
    qint64 clockSkewMs = 0;      // added to the server's clock
    QStringList slowOps;         // these operations take slowMs longer
    int slowMs = 0;
};

// What one peer may take of the server. The defaults serve an office; the
// tests shorten the times.
struct tSyncLimits
{
    // Peers whose token has checked, in all and from one address (an office
    // behind a proxy or NAT shares one).
    int maxConnections = 128;
    int maxPerAddress = 32;
    // Peers that have not shown a token yet. They have room of their own, so
    // that they never take it from clients with a token; when it is full the
    // oldest of them gives way to the newcomer.
    int maxUnauthenticated = 64;
    int maxUnauthenticatedPerAddress = 16;
    // Peers that came in a burst while that room was full of requests
    // waiting to be read (the server was held up for a moment): each is told
    // at once that the server is busy, and its client asks again. Such a
    // peer holds nothing but its connection while it stays.
    int maxBusyPeers = 512;
    int maxBusyPerAddress = 256;
    // Connections of one token (one installation), over both transports.
    int maxPerToken = 8;
    // What the connections of one token may hold in all: requests arriving,
    // answers being built and waiting. Above it none of them is read further,
    // so that one installation cannot take the memory of the others.
    qint64 maxTokenBytes = 40 * 1024 * 1024;
    // Large requests (above 64 KiB) of all tokens together, while they are
    // read and until they are answered, each counted twice (its bytes and
    // what it builds). A large request is read only once it has its room
    // here (one is read whenever none holds any) and reads on to its end,
    // so that many tokens together cannot take more than this however many
    // of them send, and small requests of every client are read at once.
    qint64 maxRequestBytes = 64 * 1024 * 1024;
    // A peer whose token has not checked within this time is closed.
    int authTimeoutMs = 5000;
    // A frame of a peer whose token has not checked yet; after that Sync::kMaxFrame.
    quint32 maxUnauthenticatedFrame = 64 * 1024;
    // A peer that sends no whole request for this long (idle or slow) is closed.
    int idleTimeoutMs = 5 * 60 * 1000;
    // Answers waiting for a peer that does not read: above this the server
    // reads none of its further requests, so builds no further answer for
    // it, until they have gone. One answer may pass it (an answer is never
    // cut).
    qint64 maxQueuedBytes = 1024 * 1024;
    // Answers waiting for all peers: an answer that would pass this closes
    // at once the peers that have taken nothing of theirs for the longest,
    // before it is queued.
    qint64 maxTotalQueuedBytes = 64 * 1024 * 1024;
    // Answers being built at the same time, in bytes of their messages. A
    // list that may be large takes the most its answer can be (a page, or a
    // whole message for a client that does not ask in pages) before it is
    // built and gives back what it did not use; a request that finds no
    // room waits, in order, while small requests go on being answered. So
    // the server's memory stays near the two bounds whatever the number of
    // workers.
    qint64 maxBuildingBytes = 32 * 1024 * 1024;
    // A peer that takes nothing of its waiting answers for this long is closed.
    int stallTimeoutMs = 30000;
    // Requests answered at the same time, each worker with its own connection
    // to the database.
    int workers = 8;
};

// What one author may keep on the server; the office sets it (vdsyncd
// --quota-mb, --quota-keys). A request past it is refused in Czech with
// `code: quota`. 0: no bound.
struct tSyncQuota
{
    // The rows the author stored: their cells as they travel and
    // kQuotaRowOverhead for each row, so that many small rows count too.
    qint64 bytes = 256 * 1024 * 1024;
    // Keys handed to the author with `uniqueId` and not used yet.
    qint64 keys = 50000;
};
// What a stored row counts beyond its cells: about what the database keeps
// for a row and its index entries.
constexpr qint64 kQuotaRowOverhead = 256;

class tSyncWriteGate;
class tWriteTurn;

class tSyncServerCore
{
public:
    explicit tSyncServerCore(const QString &databaseFile);
    ~tSyncServerCore();
    tSyncServerCore(const tSyncServerCore &) = delete;
    tSyncServerCore &operator=(const tSyncServerCore &) = delete;

    // Opens the database, creating it from the shipped schema when missing,
    // and prepares it for serving. False with the reason.
    bool Open(QString &error);
    // Registers an installation of that author; the token is shown once,
    // only its hash is stored.
    QString AddClient(int zdroj, const QString &description = QString());

    // Answers one request. Safe from any thread: each thread works over its
    // own connection to the database (ReleaseThread closes it). `authenticated`
    // tells whether the request's token checked.
    QCborMap Handle(const QCborMap &request, bool *authenticated = nullptr);
    // Closes the calling thread's connection; a worker calls it before it ends.
    void ReleaseThread();
    // Writes the last-use stamps of the greetings answered since the last
    // call. A greeting only notes its stamp, so that its answer never waits
    // for another installation's write; this never waits either: while
    // another connection writes, the stamps stay noted for the next call.
    void WriteNotedUse();

    // Whether a token belongs to a registered installation.
    bool TokenKnown(const QString &token);

    void SetQuota(const tSyncQuota &quota);
    tSyncQuota Quota() const;
    // What an author holds on the server now: its stored bytes and the keys
    // it was handed and has not used.
    bool Usage(int zdroj, qint64 &bytes, qint64 &keys);

    void SetFaults(const tSyncFaults &faults);
    tSyncFaults Faults() const;
    // The fault of dropping a connection: true once, when it is due.
    bool DropDue();
    QString Now() const;

private:
    struct tClient { int zdroj = 0; };
    QSqlDatabase db();
    bool authenticate(const QCborMap &request, bool touch, tClient &client, QString &error);
    QCborMap opTables();
    QCborMap opKeys(const QString &table, const QCborMap &request);
    QCborMap opTombstones(const QString &table, const QCborMap &request);
    QCborMap opDelete(const QString &table, const QCborMap &request, const tClient &client, tWriteTurn &turn);
    QCborMap opTwin(const QString &table, const QCborMap &request);
    QCborMap opRows(const QString &table, const QCborMap &request);
    QCborMap opPut(const QString &table, const QCborMap &request, const tClient &client, tWriteTurn &turn);
    QCborMap opUniqueId(const QString &table, const tClient &client);
    // Why the client may not store a new row under that key; empty when it may.
    QString keyHandedTo(const QString &table, qint64 id, const tClient &client);
    // `code`: "shared" when refused as a change of a shared row the client
    // may not make, "owner" as one of another author's row. `stamped`: the
    // LastEdit the stored row got.
    QString putRow(const QString &table, const QCborMap &row, const tClient &client, qint64 &id, QString &code,
                   QString &stamped);
    // `refused`: the row is there and stays.
    QString deleteRow(const QString &table, qint64 id, const tClient &client, bool &refused);
    bool mayWrite(const QString &table, const QVariant &owner, const tClient &client);
    // Why the client may not change or delete that row of a shared catalogue;
    // empty when it may (it added the row).
    QString mayChangeShared(const QString &table, qint64 id, const QVariant &owner, const tClient &client);
    // The LastEdit a row the client writes is stored with (in `data`).
    QString stampChange(const QString &table, qint64 id, bool exists, QVariantMap &data);
    // The largest key of the table handed out or stored within Sync::kMaxId.
    bool lastIssued(const QString &table, qint64 &last, QString &error);
    QStringList columns(const QString &table) const;
    bool synchronised(const QString &table);

    QString fFile;
    QString fConnection;
    QSqlDatabase fDb;
    QThread *fOwnerThread = nullptr;
    // Read only once Open has filled it, so every thread may look.
    QHash<QString, QStringList> fColumns;
    // Notes the bytes of a row just stored (or, with bytes < 0, deleted)
    // to its author.
    QString noteSize(const QString &table, qint64 id, qint64 bytes, const tClient &client);
    // Takes back a key handed to the client and not used: it counts no more
    // and is never handed out or taken again.
    void releaseKey(const QString &table, qint64 id, const tClient &client);
    mutable QMutex fFaultsMutex;
    tSyncFaults fFaults;
    tSyncQuota fQuota;
    int fRequests = 0;
    QMutex fThreadsMutex;
    QHash<QThread *, QString> fThreadConnections;
    int fThreadCounter = 0;
    QMutex fUseMutex;
    QHash<qint64, QString> fNotedUse; // UQID → stamp of its last greeting
    // The turns of the writers: one author's large requests cannot hold the
    // write lock for the others (see tWriteTurn).
    std::unique_ptr<tSyncWriteGate> fGate;
};

class tSyncWorkers;

// Listens on one port for both transports: a connection that begins with
// "POST " is HTTP, anything else is framed CBOR. The sockets live in the
// thread of the server; requests are answered by a pool of workers, one
// request of a peer at a time, so that a long request of one peer does not
// hold the others.
class tSyncServer : public QObject
{
    Q_OBJECT
public:
    explicit tSyncServer(tSyncServerCore &core, const tSyncLimits &limits = tSyncLimits(), QObject *parent = nullptr);
    ~tSyncServer() override;
    // Port 0 chooses a free port; Port() tells which.
    bool Listen(const QString &host, quint16 port, QString &error);
    quint16 Port() const;
    // The peers connected now and the bytes of answers waiting for them.
    int Peers() const { return int(fPeers.size()); }
    // The connections taken since the server began.
    quint64 Connections() const { return fNextPeer - 1; }
    qint64 QueuedBytes() const;
    // The bytes of answers being built or on their way to their peer's queue.
    qint64 BuildingBytes() const;
    // The memory held for requests still arriving.
    qint64 ReadingBytes() const;
    // The room large requests of all tokens hold (tSyncLimits::maxRequestBytes).
    qint64 ReservedBytes() const { return fReserved; }
    // The requests of a token, read whole, whose answers are not built
    // because its connections hold their bound (tSyncLimits::maxTokenBytes).
    int WaitingForRoom(const QString &token) const;

private:
    struct tPeer;
    void onConnection();
    // Room for a newcomer without a token (the oldest such peer may give way);
    // false when there is none.
    bool makeRoom(const QString &address);
    // Why there is no room for one more peer with that token beside the
    // others; empty when there is.
    QString roomForClient(const tPeer &peer, const QString &token) const;
    // What the connections of a token hold now (see tSyncLimits::maxTokenBytes).
    qint64 tokenBytes(const QString &token) const;
    // How many more bytes of requests a peer with a token may read now.
    qint64 allowance(const tPeer &peer) const;
    // Want cut to what a token's peer may read now; false (and the peer's
    // wait for memory started) when it may read nothing.
    bool withinAllowance(tPeer &peer, qint64 &want) const;
    // Reads on for the peers of a token that waited for its memory.
    void wake(QString token);
    // Whether the large request a peer has begun may be read: it takes its
    // room among the requests of all tokens, or waits for it.
    bool reserve(tPeer &peer);
    // Gives back a peer's room and reads on for the peers that waited for it.
    void unreserve(tPeer &peer);
    // Tells a peer that came in a burst past the room of newcomers that the
    // server is busy; its client tries again.
    void answerBusy(tPeer &peer);
    // Drops what a peer told the server is busy sends.
    void drain(tPeer &peer);
    // Tells the workers what the answers of an owner's connections wait to send.
    void noteUnsent(const QString &owner);
    void process(quint64 id);
    bool readFramed(tPeer &peer);
    bool readHttp(tPeer &peer);
    void dispatch(tPeer &peer, QByteArray body, const Sync::tEnvelope &envelope);
    void onAnswer(quint64 id, const QByteArray &message, bool authenticated, qint64 held, const QString &owner);
    void refuse(tPeer &peer, const QString &error, const QString &code = QString());
    // Answers and ends an HTTP request.
    void answerHttp(tPeer &peer, int status, const QByteArray &body);
    void writeHttp(tPeer &peer, int status, const QByteArray &body);
    void forget(quint64 id);
    void sweep();
    // Closes the peers that have taken nothing of their answers for the
    // longest while the answers of all and `incoming` more are above the bound.
    void shed(qint64 incoming = 0);

    tSyncServerCore &fCore;
    tSyncLimits fLimits;
    QTcpServer *fServer;
    QTimer *fSweep;
    std::unique_ptr<tSyncWorkers> fWorkers;
    std::map<quint64, std::unique_ptr<tPeer>> fPeers;
    quint64 fNextPeer = 1;
    qint64 fReserved = 0;          // room of large requests taken (tSyncLimits::maxRequestBytes)
    std::deque<quint64> fAwaiting; // peers whose large request waits for that room, in order
    bool fTrimDue = false; // large answers were freed: give the memory back
};
