#pragma once

// A synchronisation server on loopback in a thread of its own, and client
// databases made from the shipped schema, for the synchronisation tests.

#include "DbFixture.h"
#include "SyncClient.h"
#include "SyncServer.h"

#include <QAbstractEventDispatcher>
#include <QMutex>
#include <QSemaphore>
#include <QThread>

#include <gmock/gmock.h>

#include <atomic>
#include <functional>

// How long a test waits for what a working server does (an answer, a close,
// a row): only a broken one takes this long, so it bounds a hang and never
// sets a pace; a loaded machine answers later, never wrongly.
inline constexpr int kBrokenServerMs = 120000;

// The server of tools/vdsyncd, listening on 127.0.0.1 and a free port.
class tServerThread : public QThread
{
public:
    explicit tServerThread(const QString &file, const tSyncLimits &limits = tSyncLimits()) : fFile(file), fLimits(limits) {}
    ~tServerThread() override
    {
        quit();
        wait();
    }
    // Starts the server and registers the authors; false when it cannot listen.
    bool Begin(const QList<int> &authors)
    {
        fAuthors = authors;
        start();
        fReady.acquire();
        return fPort != 0;
    }
    quint16 Port() const { return fPort; }
    QString Token(int author) const
    {
        QMutexLocker lock(&fMutex);
        return fTokens.value(author);
    }
    void SetFaults(const tSyncFaults &faults) { fCore->SetFaults(faults); }
    void SetQuota(const tSyncQuota &quota) { fCore->SetQuota(quota); }
    // The bytes of answers the server holds for its peers, asked in its thread.
    qint64 QueuedBytes()
    {
        qint64 bytes = 0;
        QMetaObject::invokeMethod(fServer, [&] { bytes = fServer->QueuedBytes(); }, Qt::BlockingQueuedConnection);
        return bytes;
    }
    // The bytes of answers queued for the peers and being built, at one moment.
    qint64 HeldBytes()
    {
        qint64 bytes = 0;
        QMetaObject::invokeMethod(fServer, [&] { bytes = fServer->QueuedBytes() + fServer->BuildingBytes(); },
                                  Qt::BlockingQueuedConnection);
        return bytes;
    }

    // The memory the server holds for requests still arriving.
    qint64 ReadingBytes()
    {
        qint64 bytes = 0;
        QMetaObject::invokeMethod(fServer, [&] { bytes = fServer->ReadingBytes(); }, Qt::BlockingQueuedConnection);
        return bytes;
    }
    // Waits until `reached` holds of the server, asked in its thread whenever
    // it has handled what came and is about to wait for more; false when it
    // does not hold within `failAfterMs` (a bound for a broken server, not a
    // pace).
    bool Until(const std::function<bool(const tSyncServer &)> &reached, int failAfterMs = kBrokenServerMs)
    {
        QSemaphore done;
        std::atomic<bool> over = false;
        QMetaObject::Connection watch;
        const auto look = [&] {
            if (!over && reached(*fServer)) {
                over = true;
                done.release();
            }
        };
        QMetaObject::invokeMethod(
            fServer,
            [&] {
                watch = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                                         fServer, look);
                look();
            },
            Qt::BlockingQueuedConnection);
        const bool held = done.tryAcquire(1, failAfterMs);
        QMetaObject::invokeMethod(fServer, [&] { QObject::disconnect(watch); }, Qt::BlockingQueuedConnection);
        return held;
    }
    // Keeps the server's thread busy until Release, as a server is for a
    // moment under load: connections and requests wait in the system meanwhile.
    void Hold()
    {
        QSemaphore entered;
        QMetaObject::invokeMethod(
            fServer,
            [this, &entered] {
                entered.release();
                fHeld.acquire();
            },
            Qt::QueuedConnection);
        entered.acquire();
    }
    void Release() { fHeld.release(); }

protected:
    void run() override
    {
        tSyncServerCore core(fFile);
        QString error;
        if (core.Open(error)) {
            for (int a : fAuthors) {
                QMutexLocker lock(&fMutex);
                fTokens.insert(a, core.AddClient(a));
            }
            tSyncServer server(core, fLimits);
            if (server.Listen(QStringLiteral("127.0.0.1"), 0, error)) {
                fCore = &core;
                fServer = &server;
                fPort = server.Port();
                fReady.release();
                exec();
                fServer = nullptr;
                fCore = nullptr;
                return;
            }
        }
        fReady.release();
    }

private:
    QString fFile;
    tSyncLimits fLimits;
    QList<int> fAuthors;
    QSemaphore fReady;
    QSemaphore fHeld;
    std::atomic<quint16> fPort = 0;
    tSyncServerCore *fCore = nullptr;
    tSyncServer *fServer = nullptr;
    mutable QMutex fMutex;
    QHash<int, QString> fTokens;
};

// One installation: its database file and a client speaking for an author.
struct tClientSide
{
    QString file;
    int zdroj = 0;
    std::unique_ptr<tRawDb> db;
    TServer client;
    QStringList log;
};

class SyncFixture : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        maker = std::make_unique<Tdm>();
        server = std::make_unique<tServerThread>(dir.path() + QStringLiteral("/server.db"));
        ASSERT_TRUE(server->Begin({150, 160})) << "the server does not listen";
        serverDb = std::make_unique<tRawDb>(dir.path() + QStringLiteral("/server.db"));
        a = makeClient(QStringLiteral("a"), 150);
        b = makeClient(QStringLiteral("b"), 160);
    }
    void TearDown() override
    {
        a.reset();
        b.reset();
        serverDb.reset();
        server.reset();
        maker.reset();
    }

    std::unique_ptr<tClientSide> makeClient(const QString &name, int zdroj)
    {
        auto c = std::make_unique<tClientSide>();
        c->file = dir.path() + u'/' + name + QStringLiteral("/Velodan.db");
        c->zdroj = zdroj;
        EXPECT_TRUE(maker->CreateNewDatabase(c->file)) << maker->LastError().toStdString();
        c->db = std::make_unique<tRawDb>(c->file);
        // The installation's author row, as opening the database makes it.
        c->db->exec(QStringLiteral("INSERT INTO Zdroje (ID, Name, Poradi, Aktivni, Certifikovany, Status) "
                                   "VALUES (?, ?, 5, 1, 0, 1)"),
                    {zdroj, QStringLiteral("SN%1").arg(zdroj)});
        c->client.SetToken(server->Token(zdroj));
        // The client's own patience decides nothing here: a run under load
        // waits for the server's answer.
        c->client.SetTimeout(kBrokenServerMs);
        c->client.PublicMyData = true;
        c->client.OnLog = [raw = c.get()](const QString &line) { raw->log << line; };
        return c;
    }

    // Connects and runs; true for a clean run.
    bool sync(tClientSide &c, bool quick = false, int transport = ttIndy)
    {
        if (!c.client.ConnectServer(QStringLiteral("127.0.0.1"), transport, server->Port(), QString()))
            return false;
        c.client.UpdateAllRecords = !quick;
        return c.client.RunUpdate(c.db->db());
    }
    std::string errors(const tClientSide &c) const { return c.client.ErrorMessage().toStdString(); }

    // A row written as the run writes: without the local triggers.
    static void quiet(tRawDb &db, const QString &sql, const QVariantList &values = {})
    {
        db.exec(QStringLiteral("UPDATE System SET TriggerStatus = 0"));
        db.exec(sql, values);
        db.exec(QStringLiteral("UPDATE System SET TriggerStatus = 1"));
    }
    // A construction of the server, stamped as the server stamps.
    void serverKonstrukce(qint64 id, const QString &nazev, int zdroj, const QString &lastEdit,
                          const QString &poznamka = QString())
    {
        serverDb->exec(QStringLiteral("INSERT INTO Konstrukce (ID, Nazev, Typ, Velikost, Odolnost, MezniStavy, Zdroj, "
                                      "LastEdit, LastPub, Poznamka) VALUES (?, ?, ' ', ' ', 30, 'EI', ?, ?, ?, ?)"),
                       {id, nazev, zdroj, lastEdit, Sync::NowStamp(), poznamka});
    }
    qint64 count(tRawDb &db, const QString &sql, const QVariantList &values = {})
    {
        return db.value(sql, values).toLongLong();
    }

    QTemporaryDir dir;
    std::unique_ptr<Tdm> maker;
    std::unique_ptr<tServerThread> server;
    std::unique_ptr<tRawDb> serverDb;
    std::unique_ptr<tClientSide> a, b;
};
