#pragma once

// The server side of synchronisation over its own SQLite database of the
// construction schema: typed operations only, checked tokens, ownership of
// rows, its own clock for LastPub and tombstones. tSyncServerCore answers one
// decoded request; tSyncServer carries requests over framed TCP and HTTP POST
// on one port (tools/vdsyncd, the tests).

#include "SyncProtocol.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSqlDatabase>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

// Faults the server can be told to make, for tests and trials.
struct tSyncFaults
{
    int dropAfter = -1;          // requests answered before one connection is dropped unanswered
    QStringList refuseTables;    // every row put into these tables is refused
    QStringList failOps;         // these operations answer an error
    bool duplicateTwins = false; // a twin search that finds a row reports it twice
    qint64 clockSkewMs = 0;      // added to the server's clock
};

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

    QCborMap Handle(const QCborMap &request);

    void SetFaults(const tSyncFaults &faults);
    tSyncFaults Faults() const;
    // The fault of dropping a connection: true once, when it is due.
    bool DropDue();
    QString Now() const;

private:
    struct tClient { int zdroj = 0; };
    bool authenticate(const QCborMap &request, tClient &client, QString &error);
    QCborMap opTables();
    QCborMap opKeys(const QString &table, const QCborMap &request);
    QCborMap opTombstones(const QString &table, const QCborMap &request);
    QCborMap opDelete(const QString &table, const QCborMap &request, const tClient &client);
    QCborMap opTwin(const QString &table, const QCborMap &request);
    QCborMap opRows(const QString &table, const QCborMap &request);
    QCborMap opPut(const QString &table, const QCborMap &request, const tClient &client);
    QCborMap opUniqueId(const QString &table);
    QString putRow(const QString &table, const QCborMap &row, const tClient &client, qint64 &id);
    bool mayWrite(const QString &table, const QVariant &owner, const tClient &client);
    QStringList columns(const QString &table);
    bool synchronised(const QString &table);

    QString fFile;
    QString fConnection;
    QSqlDatabase fDb;
    QHash<QString, QStringList> fColumns;
    mutable QMutex fFaultsMutex;
    tSyncFaults fFaults;
    int fRequests = 0;
};

// Listens on one port for both transports: a connection that begins with
// "POST " is HTTP, anything else is framed CBOR.
class tSyncServer : public QObject
{
    Q_OBJECT
public:
    explicit tSyncServer(tSyncServerCore &core, QObject *parent = nullptr);
    ~tSyncServer() override;
    // Port 0 chooses a free port; Port() tells which.
    bool Listen(const QString &host, quint16 port, QString &error);
    quint16 Port() const;

private:
    void onConnection();
    void onData(QTcpSocket *socket);
    void answerHttp(QTcpSocket *socket, int status, const QByteArray &body);

    tSyncServerCore &fCore;
    QTcpServer *fServer;
    struct tPeer
    {
        enum { Unknown, Framed, Http } mode = Unknown;
        QByteArray buffer;
        Sync::tFrameDecoder decoder;
    };
    QHash<QTcpSocket *, tPeer> fPeers;
};
