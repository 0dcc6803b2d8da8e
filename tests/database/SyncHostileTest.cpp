// Peers that try to break, stall or exhaust the server, each on the loopback
// with a small raw client; after each one a proper client is still served.

#include "TestMain.h"
#include "CannedServer.h"
#include "SyncFixture.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QThread>
#include <QtEndian>

// A server under hostile peers: bounds of connections, bytes and answers,
// counted in bytes and peers, its refusals Czech texts put together without
// any number formatted (the locale plays no part).
VELODAN_LOCALE_FREE_SUITE(SyncHostileTest);
VELODAN_LOCALE_FREE_SUITE(SyncBusyTest);

namespace {

tSyncLimits testLimits()
{
    tSyncLimits l;
    l.maxConnections = 6;
    l.maxPerAddress = 4;
    l.maxUnauthenticated = 4;
    l.maxUnauthenticatedPerAddress = 3;
    l.authTimeoutMs = 300;
    l.maxUnauthenticatedFrame = 1024;
    l.idleTimeoutMs = 300;
    l.maxQueuedBytes = 16 * 1024;
    l.workers = 2;
    return l;
}

// An HTTP request with a body larger than a peer may send before its token
// checks; `announced` is the length the header claims, only the beginning is sent.
QByteArray largeHttpRequest(const QString &token, qint64 announced = 10000000)
{
    QCborMap request = Sync::Request(QStringLiteral("put"), token);
    request[Sync::Key::table] = QStringLiteral("Konstrukce");
    request[Sync::Key::rows] = QCborArray{QString(4000, u'x')};
    const QByteArray body = QCborValue(request).toCbor();
    return "POST /VelodanDB/VelodanDBServer.dll HTTP/1.1\r\nContent-Length: "
        + QByteArray::number(announced < 0 ? body.size() : announced) + "\r\n\r\n"
        + (announced < 0 ? body : body.left(2000));
}

QByteArray header(quint32 length)
{
    QByteArray h(4, '\0');
    qToBigEndian(length, h.data());
    return h;
}

// What became of a raw connection: the answer it got, if any, and whether
// the server closed it.
struct tOutcome
{
    bool answered = false;
    QCborMap answer;
    QByteArray raw;
    bool closed = false;
};

class tRawPeer
{
public:
    bool Connect(quint16 port)
    {
        fSocket.connectToHost(QHostAddress::LocalHost, port);
        return fSocket.waitForConnected(3000);
    }
    // Writes all of bytes however slowly the server takes them: when to give
    // up on a peer is the server's to judge, so the writing ends when the
    // bytes are gone or the connection is, and only a broken server reaches
    // the bound.
    void Send(const QByteArray &bytes)
    {
        fSocket.write(bytes);
        QElapsedTimer t;
        t.start();
        while (fSocket.bytesToWrite() > 0 && fSocket.state() == QAbstractSocket::ConnectedState
               && t.elapsed() < kBrokenServerMs) {
            if (!fSocket.waitForBytesWritten(int(kBrokenServerMs - t.elapsed()))
                && fSocket.error() != QAbstractSocket::SocketTimeoutError)
                return;
        }
    }
    // Waits for a whole answer frame or the end of the connection; `ms` only
    // bounds a broken server (a short one is for an answer that must not come).
    tOutcome Wait(int ms = kBrokenServerMs) { return wait(ms, false); }
    // Waits for the end of the connection, with the answer that came before it.
    tOutcome WaitForClose(int ms = kBrokenServerMs) { return wait(ms, true); }
    QTcpSocket &Socket() { return fSocket; }

private:
    tOutcome wait(int ms, bool untilClosed)
    {
        tOutcome o;
        QElapsedTimer t;
        t.start();
        Sync::tFrameDecoder decoder;
        while (t.elapsed() < ms) {
            const QByteArray bytes = fSocket.readAll();
            o.raw += bytes;
            decoder.Feed(bytes);
            QString error;
            if (o.raw.startsWith("HTTP/")) {
                // An HTTP answer: its body is one message.
                const qsizetype body = o.raw.indexOf("\r\n\r\n");
                o.answered = body > 0 && Sync::DecodeMessage(o.raw.mid(body + 4), o.answer, error);
            } else if (!o.answered && decoder.Next(o.answer, error) == Sync::tFrameDecoder::Message) {
                o.answered = true;
            }
            if (fSocket.state() == QAbstractSocket::UnconnectedState) {
                o.closed = true;
                o.raw += fSocket.readAll();
                return o;
            }
            if (o.answered && !untilClosed && !o.raw.startsWith("HTTP"))
                fSocket.waitForReadyRead(50); // a close that follows at once is kept
            else
                fSocket.waitForReadyRead(qMax(1, int(ms - t.elapsed())));
            if (o.answered && !untilClosed && fSocket.state() == QAbstractSocket::ConnectedState && !fSocket.bytesAvailable())
                return o;
        }
        return o;
    }

    QTcpSocket fSocket;
};

class SyncHostileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        server = std::make_unique<tServerThread>(dir.path() + QStringLiteral("/server.db"), testLimits());
        ASSERT_TRUE(server->Begin({150}));
        token = server->Token(150);
    }
    // 300 constructions with a long note each: an answer to all of them is
    // large enough to fill the kernel's buffers of a peer that does not read.
    void seedNotedConstructions()
    {
        tRawDb raw(dir.path() + QStringLiteral("/server.db"));
        raw.exec(QStringLiteral("BEGIN"));
        for (int i = 1; i <= 300; ++i)
            raw.exec(QStringLiteral("INSERT INTO Konstrukce (ID, Nazev, Odolnost, Zdroj, Poznamka) VALUES (?, ?, 30, 150, ?)"),
                     {i, QStringLiteral("Konstrukce %1").arg(i), QString(1000, u'p')});
        raw.exec(QStringLiteral("COMMIT"));
    }
    QByteArray hello(const QString &withToken) const
    {
        return Sync::EncodeFrame(Sync::Request(QStringLiteral("hello"), withToken));
    }
    // A proper client greets and is answered.
    void expectServed()
    {
        tRawPeer good;
        ASSERT_TRUE(good.Connect(server->Port()));
        good.Send(hello(token));
        const tOutcome o = good.Wait();
        ASSERT_TRUE(o.answered) << "the server no longer answers";
        EXPECT_TRUE(o.answer.value(Sync::Key::ok).toBool()) << o.answer.value(Sync::Key::error).toString().toStdString();
    }
    QTemporaryDir dir;
    std::unique_ptr<tServerThread> server;
    QString token;
};

TEST_F(SyncHostileTest, AHostilePeerIsAnsweredOrClosedAndOthersAreStillServed)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char *error; // the error answered before the close; empty: closed without an answer frame
    } cases[] = {
        {"an empty frame", header(0), "prázdná"},
        {"a 16 MiB frame before any token", header(16u * 1024u * 1024u) + QByteArray(2000, 'x'), "příliš dlouhá"},
        {"a frame above the small limit before any token", header(5000) + QByteArray(5000, 'x'), "příliš dlouhá"},
        {"a wrong token", Sync::EncodeFrame(Sync::Request(QStringLiteral("hello"), QStringLiteral("špatný"))), "Neplatný"},
        {"another protocol's request", QByteArray("GET / HTTP/1.0\r\n\r\n"), "příliš dlouhá"},
        {"a large HTTP body behind a wrong token", largeHttpRequest(QStringLiteral("špatný")), "Neplatný"},
        {"nothing at all (idle)", QByteArray(), ""},
        {"a frame that never ends (slow)", header(200) + QByteArray(20, 'x'), ""},
        {"a header that never ends (slow HTTP)", QByteArray("POST /VelodanDB/VelodanDBServer.dll HTTP/1.1\r\n"), ""},
    };
    for (const auto &c : cases) {
        tRawPeer peer;
        ASSERT_TRUE(peer.Connect(server->Port())) << c.name;
        if (!c.bytes.isEmpty())
            peer.Send(c.bytes);
        const tOutcome o = peer.WaitForClose();
        EXPECT_TRUE(o.closed) << c.name << ": the server kept the connection";
        if (*c.error) {
            ASSERT_TRUE(o.answered) << c.name;
            EXPECT_FALSE(o.answer.value(Sync::Key::ok).toBool()) << c.name;
            EXPECT_THAT(o.answer.value(Sync::Key::error).toString().toStdString(), ::testing::HasSubstr(c.error)) << c.name;
        } else {
            EXPECT_FALSE(o.answered) << c.name;
        }
        expectServed();
    }
}

TEST_F(SyncHostileTest, ALargeHttpRequestWithAGoodTokenIsReadWhole)
{
    tRawPeer peer;
    ASSERT_TRUE(peer.Connect(server->Port()));
    peer.Send(largeHttpRequest(token, -1));
    const tOutcome o = peer.Wait();
    ASSERT_TRUE(o.answered) << o.raw.left(200).toStdString();
    EXPECT_TRUE(o.answer.value(Sync::Key::ok).toBool()) << o.answer.value(Sync::Key::error).toString().toStdString();
}

TEST_F(SyncHostileTest, ConnectionsAreLimitedPerAddressAndFreedWhenClosed)
{
    // Peers that stay long enough to be counted together.
    tSyncLimits patient = testLimits();
    patient.idleTimeoutMs = 60000;
    patient.authTimeoutMs = 60000;
    tServerThread other(dir.path() + QStringLiteral("/patient.db"), patient);
    ASSERT_TRUE(other.Begin({150}));
    const QString otherToken = other.Token(150);
    std::vector<std::unique_ptr<tRawPeer>> held;
    for (int i = 0; i < patient.maxPerAddress; ++i) {
        held.push_back(std::make_unique<tRawPeer>());
        ASSERT_TRUE(held.back()->Connect(other.Port()));
        held.back()->Send(hello(otherToken));
        ASSERT_TRUE(held.back()->Wait().answered) << i;
    }
    // One client too many hears why before the connection ends.
    tRawPeer extra;
    ASSERT_TRUE(extra.Connect(other.Port()));
    extra.Send(hello(otherToken));
    const tOutcome refused = extra.WaitForClose();
    EXPECT_TRUE(refused.closed);
    ASSERT_TRUE(refused.answered);
    EXPECT_THAT(refused.answer.value(Sync::Key::error).toString().toStdString(), ::testing::HasSubstr("přetížený"));
    held.pop_back();
    // The server notices the closed connection and takes a new one; until
    // it has, a newcomer hears that it is busy.
    QElapsedTimer t;
    t.start();
    bool served = false;
    while (!served && t.elapsed() < kBrokenServerMs) {
        tRawPeer again;
        ASSERT_TRUE(again.Connect(other.Port()));
        again.Send(hello(otherToken));
        const tOutcome o = again.Wait();
        ASSERT_TRUE(o.answered) << "the server no longer answers";
        served = o.answer.value(Sync::Key::ok).toBool();
    }
    EXPECT_TRUE(served);
}

TEST_F(SyncHostileTest, APeerThatDoesNotReadGetsNoMoreAnswersQueued)
{
    seedNotedConstructions();
    QCborMap rows = Sync::Request(QStringLiteral("rows"), token);
    rows[Sync::Key::table] = QStringLiteral("Konstrukce");
    QCborArray ids;
    for (int i = 1; i <= 300; ++i)
        ids.append(i);
    rows[Sync::Key::ids] = ids;
    const QByteArray one = Sync::EncodeFrame(rows);
    tRawPeer flood;
    ASSERT_TRUE(flood.Connect(server->Port()));
    flood.Socket().setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    flood.Send(hello(token));
    ASSERT_TRUE(flood.Wait().answered);
    // Requests keep coming, answers are never read.
    QElapsedTimer t;
    t.start();
    qint64 most = 0;
    while (t.elapsed() < 2000) {
        if (flood.Socket().bytesToWrite() < one.size())
            flood.Socket().write(one);
        flood.Socket().waitForBytesWritten(50);
        most = qMax(most, server->QueuedBytes());
    }
    // At most the bound and the one answer that crossed it (under 1 MB).
    EXPECT_LE(most, testLimits().maxQueuedBytes + 1024 * 1024) << "answers queued without end";
    expectServed();
}

TEST_F(SyncHostileTest, IdleConnectionsWithoutATokenKeepNoClientOut)
{
    // Idle peers are not closed by time here: only the room kept for
    // clients with a token lets the client in. Their time is far beyond
    // what the client waits, so an answer shows it was let in, not let in
    // once they had gone.
    tSyncLimits l = testLimits();
    l.idleTimeoutMs = 10 * kBrokenServerMs;
    l.authTimeoutMs = 10 * kBrokenServerMs;
    tServerThread other(dir.path() + QStringLiteral("/office.db"), l);
    ASSERT_TRUE(other.Begin({150}));
    const QString otherToken = other.Token(150);
    // Clients of the office with a token, all but one of their room.
    std::vector<std::unique_ptr<tRawPeer>> clients;
    for (int i = 0; i + 2 < l.maxPerAddress; ++i) {
        clients.push_back(std::make_unique<tRawPeer>());
        ASSERT_TRUE(clients.back()->Connect(other.Port()));
        clients.back()->Send(hello(otherToken));
        ASSERT_TRUE(clients.back()->Wait().answered) << i;
    }
    // Then more idle connections from the same address than any limit allows.
    std::vector<std::unique_ptr<tRawPeer>> idle;
    for (int i = 0; i < l.maxConnections + l.maxUnauthenticated + 4; ++i) {
        idle.push_back(std::make_unique<tRawPeer>());
        ASSERT_TRUE(idle.back()->Connect(other.Port())) << i;
    }
    QThread::msleep(100);
    // A client with a token is served at once, not after the idle ones time out.
    for (int round = 0; round < 2; ++round) {
        tRawPeer good;
        ASSERT_TRUE(good.Connect(other.Port()));
        good.Send(hello(otherToken));
        const tOutcome o = good.Wait();
        ASSERT_TRUE(o.answered) << "round " << round << ": locked out by idle connections";
        EXPECT_TRUE(o.answer.value(Sync::Key::ok).toBool()) << o.answer.value(Sync::Key::error).toString().toStdString();
    }
    // The clients that were in are still served on their connections.
    clients.front()->Send(hello(otherToken));
    EXPECT_TRUE(clients.front()->Wait().answered);
}

TEST_F(SyncHostileTest, APeerWithoutATokenIsClosedWithinSecondsAClientWithOneStays)
{
    // A client that greeted stays far longer than the test waits: a close
    // seen is the bound of a peer without a token.
    tSyncLimits l = testLimits();
    l.idleTimeoutMs = 10 * kBrokenServerMs;
    l.authTimeoutMs = 300;
    tServerThread other(dir.path() + QStringLiteral("/office.db"), l);
    ASSERT_TRUE(other.Begin({150}));
    tRawPeer client;
    ASSERT_TRUE(client.Connect(other.Port()));
    client.Send(hello(other.Token(150)));
    ASSERT_TRUE(client.Wait().answered);
    tRawPeer silent;
    ASSERT_TRUE(silent.Connect(other.Port()));
    const tOutcome o = silent.WaitForClose();
    EXPECT_TRUE(o.closed) << "a peer without a token was kept";
    // The client with a token, as quiet meanwhile, is still there.
    client.Send(hello(other.Token(150)));
    const tOutcome again = client.Wait();
    EXPECT_TRUE(again.answered);
    EXPECT_FALSE(again.closed);
}

TEST_F(SyncHostileTest, AnswersQueuedForPeersThatDoNotReadAreBoundedInAll)
{
    seedNotedConstructions();
    tSyncLimits l = testLimits();
    l.maxPerAddress = 12;
    l.maxConnections = 12;
    l.maxPerToken = 12; // the peers share one token
    l.idleTimeoutMs = 60000;
    l.authTimeoutMs = 60000;
    l.maxTotalQueuedBytes = 256 * 1024;
    l.stallTimeoutMs = 60000;
    tServerThread other(dir.path() + QStringLiteral("/server.db"), l);
    ASSERT_TRUE(other.Begin({150}));
    const QString otherToken = other.Token(150);
    QCborMap rows = Sync::Request(QStringLiteral("rows"), otherToken);
    rows[Sync::Key::table] = QStringLiteral("Konstrukce");
    QCborArray ids;
    for (int i = 1; i <= 300; ++i)
        ids.append(i);
    rows[Sync::Key::ids] = ids;
    const QByteArray one = Sync::EncodeFrame(rows);
    std::vector<std::unique_ptr<tRawPeer>> flood;
    for (int i = 0; i < 10; ++i) {
        flood.push_back(std::make_unique<tRawPeer>());
        ASSERT_TRUE(flood.back()->Connect(other.Port()));
        flood.back()->Socket().setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
        flood.back()->Send(hello(otherToken));
        ASSERT_TRUE(flood.back()->Wait().answered);
        flood.back()->Socket().setReadBufferSize(4096);
    }
    QElapsedTimer t;
    t.start();
    qint64 most = 0;
    while (t.elapsed() < 3000) {
        for (auto &peer : flood)
            if (peer->Socket().state() == QAbstractSocket::ConnectedState && peer->Socket().bytesToWrite() < one.size())
                peer->Socket().write(one);
        for (auto &peer : flood)
            peer->Socket().waitForBytesWritten(5);
        most = qMax(most, other.QueuedBytes());
    }
    // The bound in all and the answers already under way when it was
    // crossed: at most one per peer, a third of a megabyte each. Without the
    // bound the queue grows by that much every round.
    EXPECT_LE(most, l.maxTotalQueuedBytes + qint64(flood.size()) * 400 * 1024) << "answers queued for non-reading peers without end";
    tRawPeer good;
    ASSERT_TRUE(good.Connect(other.Port()));
    good.Send(hello(otherToken));
    EXPECT_TRUE(good.Wait().answered);
}

TEST_F(SyncHostileTest, ThirtyPeersThatDoNotReadHoldNoMoreThanTheBoundsOfAnswers)
{
    seedNotedConstructions();
    tSyncLimits l = testLimits();
    l.maxPerAddress = 32;
    l.maxConnections = 32;
    l.maxPerToken = 32; // the peers share one token
    l.idleTimeoutMs = 60000;
    l.authTimeoutMs = 60000;
    l.stallTimeoutMs = 60000;
    l.maxQueuedBytes = 16 * 1024;
    l.maxTotalQueuedBytes = 2 * 1024 * 1024;
    l.maxBuildingBytes = 2 * 1024 * 1024;
    l.workers = 8;
    // Answers of about 1,3 MB: more than the system's buffers of a connection take.
    tRawDb(dir.path() + QStringLiteral("/server.db")).exec(QStringLiteral("UPDATE Konstrukce SET Poznamka = ?"), {QString(4000, u'p')});
    tServerThread other(dir.path() + QStringLiteral("/server.db"), l);
    ASSERT_TRUE(other.Begin({150}));
    const QString otherToken = other.Token(150);
    // In pages as the program asks and whole as older clients do.
    QCborMap rows = Sync::Request(QStringLiteral("rows"), otherToken);
    rows[Sync::Key::table] = QStringLiteral("Konstrukce");
    QCborArray ids;
    for (int i = 1; i <= 300; ++i)
        ids.append(i);
    rows[Sync::Key::ids] = ids;
    const QByteArray whole = Sync::EncodeFrame(rows);
    rows[Sync::Key::page] = true;
    const QByteArray paged = Sync::EncodeFrame(rows);
    std::vector<std::unique_ptr<tRawPeer>> flood;
    for (int i = 0; i < 30; ++i) {
        flood.push_back(std::make_unique<tRawPeer>());
        ASSERT_TRUE(flood.back()->Connect(other.Port()));
        flood.back()->Socket().setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
        flood.back()->Send(hello(otherToken));
        ASSERT_TRUE(flood.back()->Wait().answered);
        flood.back()->Socket().setReadBufferSize(4096);
    }
    // One request each, never read.
    for (size_t i = 0; i < flood.size(); ++i)
        flood[i]->Send(i % 2 ? paged : whole);
    QElapsedTimer t;
    t.start();
    qint64 most = 0;
    while (t.elapsed() < 3000) {
        most = qMax(most, other.HeldBytes());
        QThread::msleep(2);
    }
    // Both bounds and the one answer that may cross the bound in all. Without
    // them every worker builds and every peer queues one answer after another.
    const qint64 answer = 1400 * 1024;
    EXPECT_LE(most, l.maxTotalQueuedBytes + l.maxBuildingBytes + answer)
        << "answers queued and built for peers that do not read pass the bounds";
    // Nothing is held for peers once they are gone, and a proper client is served.
    flood.clear();
    EXPECT_TRUE(other.Until([](const tSyncServer &s) { return s.QueuedBytes() + s.BuildingBytes() == 0; }))
        << other.HeldBytes() << " bytes held for peers that are gone";
    tRawPeer good;
    ASSERT_TRUE(good.Connect(other.Port()));
    good.Send(hello(otherToken));
    EXPECT_TRUE(good.Wait().answered);
}

TEST_F(SyncHostileTest, APeerThatTakesNoneOfItsAnswersIsClosed)
{
    seedNotedConstructions();
    // Idle far longer than the test waits: answers dropped are the stall's.
    tSyncLimits l = testLimits();
    l.idleTimeoutMs = 10 * kBrokenServerMs;
    l.authTimeoutMs = 10 * kBrokenServerMs;
    l.stallTimeoutMs = 500;
    tServerThread other(dir.path() + QStringLiteral("/server.db"), l);
    ASSERT_TRUE(other.Begin({150}));
    const QString otherToken = other.Token(150);
    QCborMap rows = Sync::Request(QStringLiteral("rows"), otherToken);
    rows[Sync::Key::table] = QStringLiteral("Konstrukce");
    QCborArray ids;
    for (int i = 1; i <= 300; ++i)
        ids.append(i);
    rows[Sync::Key::ids] = ids;
    tRawPeer stuck;
    ASSERT_TRUE(stuck.Connect(other.Port()));
    stuck.Socket().setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    stuck.Send(hello(otherToken));
    ASSERT_TRUE(stuck.Wait().answered);
    // From now on nothing is read, not even into the socket's own buffer.
    stuck.Socket().setReadBufferSize(4096);
    // Requests until the server holds answers for it, then nothing is read.
    QElapsedTimer t;
    t.start();
    const QByteArray one = Sync::EncodeFrame(rows);
    qint64 held = 0;
    while (held == 0 && t.elapsed() < kBrokenServerMs) {
        if (stuck.Socket().bytesToWrite() < one.size())
            stuck.Socket().write(one);
        stuck.Socket().waitForBytesWritten(20);
        held = other.QueuedBytes();
    }
    ASSERT_GT(held, 0);
    EXPECT_TRUE(other.Until([](const tSyncServer &s) { return s.QueuedBytes() == 0; }))
        << "the answers of a peer that reads nothing are kept";
}

TEST_F(SyncHostileTest, ALongRequestOfOnePeerDoesNotHoldAnothersHello)
{
    tSyncFaults faults;
    faults.slowOps = QStringList{QStringLiteral("rows")};
    faults.slowMs = 1500;
    server->SetFaults(faults);
    tRawPeer busy;
    ASSERT_TRUE(busy.Connect(server->Port()));
    busy.Send(hello(token));
    ASSERT_TRUE(busy.Wait().answered);
    QCborMap rows = Sync::Request(QStringLiteral("rows"), token);
    rows[Sync::Key::table] = QStringLiteral("Konstrukce");
    rows[Sync::Key::ids] = QCborArray{1, 2, 3};
    busy.Send(Sync::EncodeFrame(rows));
    expectServed();
    // The hello came back while the long request was still being answered.
    EXPECT_EQ(busy.Socket().bytesAvailable(), 0);
    const tOutcome late = busy.Wait();
    ASSERT_TRUE(late.answered);
    EXPECT_TRUE(late.answer.value(Sync::Key::ok).toBool());
}

TEST_F(SyncHostileTest, AGreetingIsAnsweredWhileEveryWorkerIsBusyAndAnotherWriterHoldsTheDatabase)
{
    // Both workers of the test server answer slow requests of two peers...
    tSyncFaults faults;
    faults.slowOps = QStringList{QStringLiteral("rows")};
    faults.slowMs = 6000;
    server->SetFaults(faults);
    std::vector<std::unique_ptr<tRawPeer>> busy;
    for (int i = 0; i < 2; ++i) {
        busy.push_back(std::make_unique<tRawPeer>());
        ASSERT_TRUE(busy.back()->Connect(server->Port()));
        busy.back()->Send(hello(token));
        ASSERT_TRUE(busy.back()->Wait().answered);
        QCborMap rows = Sync::Request(QStringLiteral("rows"), token);
        rows[Sync::Key::table] = QStringLiteral("Konstrukce");
        rows[Sync::Key::ids] = QCborArray{1};
        busy.back()->Send(Sync::EncodeFrame(rows));
    }
    // ...and another connection holds the write lock of the database, as a
    // publishing installation does.
    const QString file = dir.path() + QStringLiteral("/server.db");
    const QString before = [&] {
        QSqlDatabase blocker = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("blocker"));
        blocker.setDatabaseName(file);
        EXPECT_TRUE(blocker.open());
        QSqlQuery q(blocker);
        q.exec(QStringLiteral("PRAGMA busy_timeout = 5000"));
        q.exec(QStringLiteral("SELECT LastUse FROM SysUQID"));
        const QString stamp = q.next() ? q.value(0).toString() : QString();
        EXPECT_TRUE(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
        return stamp;
    }();
    expectServed();
    for (const auto &peer : busy)
        EXPECT_EQ(peer->Socket().bytesAvailable(), 0) << "the slow requests were already answered";

    // The greeting's last use is written once the database is free again.
    {
        QSqlDatabase blocker = QSqlDatabase::database(QStringLiteral("blocker"), false);
        QSqlQuery(blocker).exec(QStringLiteral("COMMIT"));
        for (const auto &peer : busy)
            EXPECT_TRUE(peer->Wait().answered);
        expectServed();
        QSqlQuery q(blocker);
        QString after = before;
        QElapsedTimer waited;
        waited.start();
        while (after == before && waited.elapsed() < kBrokenServerMs) {
            q.exec(QStringLiteral("SELECT LastUse FROM SysUQID"));
            after = q.next() ? q.value(0).toString() : QString();
            QThread::msleep(20);
        }
        EXPECT_NE(after, before);
        blocker.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("blocker"));
}

// A server with room for the tests of one token's bounds: the peers stay
// until the test ends them.
tSyncLimits patientLimits()
{
    tSyncLimits l;
    l.authTimeoutMs = 60000;
    l.idleTimeoutMs = 60000;
    l.stallTimeoutMs = 60000;
    l.maxUnauthenticatedFrame = 1024;
    return l;
}

// The beginning of an HTTP request of a token whose body is announced as
// 10 MB; `sent` bytes of the body follow, the token at its beginning.
QByteArray partialHttpBody(const QString &token, qsizetype sent)
{
    QCborMap request = Sync::Request(QStringLiteral("put"), token);
    request[Sync::Key::table] = QStringLiteral("Konstrukce");
    request[Sync::Key::rows] = QCborArray{QString(sent, u'x')};
    const QByteArray body = QCborValue(request).toCbor().left(sent);
    return "POST /VelodanDB/VelodanDBServer.dll HTTP/1.1\r\nContent-Length: 10000000\r\n\r\n" + body;
}

// Lets raw peers write what they were given and read what comes, until
// `done` or the time is up; whether `done` came.
template<typename Done> bool pollPeers(std::vector<std::unique_ptr<tRawPeer>> &peers, int ms, Done &&done)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        for (auto &p : peers) {
            p->Socket().waitForBytesWritten(5);
            p->Socket().waitForReadyRead(5);
        }
        if (done())
            return true;
    }
    return done();
}

TEST_F(SyncHostileTest, OneTokenHoldsNoMoreThanItsConnectionsAndOthersGetIn)
{
    tSyncLimits l = patientLimits();
    l.maxPerToken = 3;
    l.maxPerAddress = 8;
    l.maxConnections = 8;
    tServerThread other(dir.path() + QStringLiteral("/token.db"), l);
    ASSERT_TRUE(other.Begin({150, 160}));
    std::vector<std::unique_ptr<tRawPeer>> held;
    for (int i = 0; i < l.maxPerToken; ++i) {
        held.push_back(std::make_unique<tRawPeer>());
        ASSERT_TRUE(held.back()->Connect(other.Port()));
        held.back()->Send(hello(other.Token(150)));
        const tOutcome o = held.back()->Wait();
        ASSERT_TRUE(o.answered && o.answer.value(Sync::Key::ok).toBool()) << i;
    }
    // One more connection of the same token hears why and is closed.
    tRawPeer extra;
    ASSERT_TRUE(extra.Connect(other.Port()));
    extra.Send(hello(other.Token(150)));
    const tOutcome refused = extra.WaitForClose();
    EXPECT_TRUE(refused.closed) << "a token took more connections than its bound";
    ASSERT_TRUE(refused.answered);
    EXPECT_THAT(refused.answer.value(Sync::Key::error).toString().toStdString(), ::testing::HasSubstr("přetížený"));
    // Another installation from the same address gets in.
    tRawPeer office;
    ASSERT_TRUE(office.Connect(other.Port()));
    office.Send(hello(other.Token(160)));
    const tOutcome o = office.Wait();
    ASSERT_TRUE(o.answered);
    EXPECT_TRUE(o.answer.value(Sync::Key::ok).toBool()) << o.answer.value(Sync::Key::error).toString().toStdString();
    EXPECT_FALSE(o.closed);
}

TEST_F(SyncHostileTest, PartialFramesOfOneTokenStayWithinItsBoundAndAreGivenBack)
{
    tSyncLimits l = patientLimits();
    l.maxPerToken = 8;
    l.maxTokenBytes = 4 * 1024 * 1024;
    // A request held back that long is given up: the server cannot see that
    // a peer whose bytes it does not read has gone.
    l.stallTimeoutMs = 1000;
    tServerThread other(dir.path() + QStringLiteral("/frames.db"), l);
    ASSERT_TRUE(other.Begin({150, 160}));
    // Six connections of one token each begin a frame of 16 MiB and send
    // 2 MiB of it: 12 MiB, three times what the token may hold.
    const qsizetype sent = 2 * 1024 * 1024;
    std::vector<std::unique_ptr<tRawPeer>> flood;
    for (int i = 0; i < 6; ++i) {
        flood.push_back(std::make_unique<tRawPeer>());
        ASSERT_TRUE(flood.back()->Connect(other.Port()));
        flood.back()->Send(hello(other.Token(150)));
        ASSERT_TRUE(flood.back()->Wait().answered) << i;
        flood.back()->Socket().write(header(16u * 1024u * 1024u - 1) + QByteArray(sent, 'x'));
    }
    qint64 most = 0;
    pollPeers(flood, 3000, [&] {
        most = qMax(most, other.ReadingBytes());
        return most >= 6 * sent;
    });
    // The bound and what the growth of one buffer may add to it.
    EXPECT_LE(most, 2 * l.maxTokenBytes) << "partial frames of one token were read past its bound";
    // Another installation is served meanwhile.
    tRawPeer office;
    ASSERT_TRUE(office.Connect(other.Port()));
    office.Send(hello(other.Token(160)));
    EXPECT_TRUE(office.Wait().answered);
    // Closed, they hold nothing.
    flood.clear();
    EXPECT_TRUE(other.Until([](const tSyncServer &s) { return s.ReadingBytes() == 0; }))
        << other.ReadingBytes() << " bytes held for closed connections";
}

TEST_F(SyncHostileTest, AConnectionKeepsNoRoomOfALargeRequestItSent)
{
    tServerThread other(dir.path() + QStringLiteral("/large.db"), patientLimits());
    ASSERT_TRUE(other.Begin({150}));
    tRawPeer peer;
    ASSERT_TRUE(peer.Connect(other.Port()));
    peer.Send(hello(other.Token(150)));
    ASSERT_TRUE(peer.Wait().answered);
    // A put of 6 MiB of one row that is not stored (no key was handed out).
    QCborMap values;
    values[QStringLiteral("ID")] = 5;
    values[QStringLiteral("Nazev")] = QStringLiteral("Velká");
    values[QStringLiteral("Poznamka")] = QString(6 * 1024 * 1024, u'p');
    QCborMap row;
    row[Sync::Key::isNew] = true;
    row[Sync::Key::values] = values;
    QCborMap put = Sync::Request(QStringLiteral("put"), other.Token(150));
    put[Sync::Key::table] = QStringLiteral("Konstrukce");
    put[Sync::Key::rows] = QCborArray{row};
    peer.Send(Sync::EncodeFrame(put));
    const tOutcome o = peer.Wait();
    ASSERT_TRUE(o.answered);
    EXPECT_FALSE(o.closed);
    EXPECT_EQ(other.ReadingBytes(), 0) << "the room of a request already answered is kept";
}

TEST_F(SyncHostileTest, HttpPeersAreHeldToTheBoundsOfTheirToken)
{
    tSyncLimits l = patientLimits();
    l.maxPerToken = 3;
    l.maxPerAddress = 4;
    l.maxConnections = 8;
    l.maxTokenBytes = 4 * 1024 * 1024;
    tServerThread other(dir.path() + QStringLiteral("/http.db"), l);
    ASSERT_TRUE(other.Begin({150, 160}));
    // Six HTTP requests of one token, each with a body of 10 MB announced
    // and only its beginning (with the token) sent.
    std::vector<std::unique_ptr<tRawPeer>> flood;
    for (int i = 0; i < 6; ++i) {
        flood.push_back(std::make_unique<tRawPeer>());
        ASSERT_TRUE(flood.back()->Connect(other.Port()));
        flood.back()->Socket().write(partialHttpBody(other.Token(150), 2000));
    }
    // Those past the token's room hear why.
    const auto refused = [&] {
        int n = 0;
        for (auto &p : flood)
            n += p->Socket().peek(12).startsWith("HTTP/1.1 503") ? 1 : 0;
        return n;
    };
    pollPeers(flood, kBrokenServerMs, [&] { return refused() >= 6 - l.maxPerToken; });
    ASSERT_EQ(refused(), 6 - l.maxPerToken) << "HTTP requests of one token passed its bound of connections";
    std::vector<std::unique_ptr<tRawPeer>> kept;
    for (auto &p : flood) {
        if (!p->Socket().peek(12).startsWith("HTTP/1.1 503")) {
            kept.push_back(std::move(p));
            continue;
        }
        const tOutcome o = p->Wait();
        EXPECT_THAT(o.answer.value(Sync::Key::error).toString().toStdString(), ::testing::HasSubstr("přetížený"));
        EXPECT_EQ(o.answer.value(Sync::Key::code).toString(), QStringLiteral("busy"));
    }
    // The bodies of those kept go on, 3 MiB each: the server holds no more
    // of them than the token may.
    for (auto &p : kept)
        p->Socket().write(QByteArray(3 * 1024 * 1024, 'x'));
    qint64 most = 0;
    pollPeers(kept, 3000, [&] {
        most = qMax(most, other.ReadingBytes());
        return most > 9 * 1024 * 1024;
    });
    EXPECT_LE(most, 2 * l.maxTokenBytes) << "partial HTTP bodies of one token were read past its bound";
    // Another installation behind the same address still gets in.
    tRawPeer office;
    ASSERT_TRUE(office.Connect(other.Port()));
    office.Send(hello(other.Token(160)));
    const tOutcome o = office.Wait();
    ASSERT_TRUE(o.answered);
    EXPECT_TRUE(o.answer.value(Sync::Key::ok).toBool()) << o.answer.value(Sync::Key::error).toString().toStdString();
}

TEST_F(SyncHostileTest, ASmallPagedRequestIsAnsweredWhileAnotherTokenFloodsTheServer)
{
    seedNotedConstructions();
    tSyncLimits l = patientLimits();
    l.workers = 4;
    l.maxPerToken = 16;
    tServerThread other(dir.path() + QStringLiteral("/server.db"), l);
    ASSERT_TRUE(other.Begin({150, 160}));
    // Every list of the flood takes a second to build.
    tSyncFaults faults;
    faults.slowOps = QStringList{QStringLiteral("rows")};
    faults.slowMs = 1000;
    other.SetFaults(faults);
    // Sixteen connections of one token each ask for rows in one piece (the
    // most room an answer can take) and read nothing.
    QCborMap rows = Sync::Request(QStringLiteral("rows"), other.Token(150));
    rows[Sync::Key::table] = QStringLiteral("Konstrukce");
    rows[Sync::Key::ids] = QCborArray{1, 2, 3};
    std::vector<std::unique_ptr<tRawPeer>> flood;
    for (int i = 0; i < 16; ++i) {
        flood.push_back(std::make_unique<tRawPeer>());
        ASSERT_TRUE(flood.back()->Connect(other.Port()));
        flood.back()->Send(hello(other.Token(150)));
        ASSERT_TRUE(flood.back()->Wait().answered) << i;
        flood.back()->Send(Sync::EncodeFrame(rows));
    }
    // Another installation's first page of keys.
    tRawPeer office;
    ASSERT_TRUE(office.Connect(other.Port()));
    office.Send(hello(other.Token(160)));
    ASSERT_TRUE(office.Wait().answered);
    QCborMap keys = Sync::Request(QStringLiteral("keys"), other.Token(160));
    keys[Sync::Key::table] = QStringLiteral("Konstrukce");
    keys[Sync::Key::page] = true;
    office.Send(Sync::EncodeFrame(keys));
    // Whether the page came before the flood was over is read from the
    // flood's peers below, not from the time it took.
    const tOutcome o = office.Wait();
    int floodAnswered = 0;
    for (auto &p : flood) {
        p->Socket().waitForReadyRead(0);
        floodAnswered += p->Socket().bytesAvailable() > 0 ? 1 : 0;
    }
    ASSERT_TRUE(o.answered) << "a small request waited for another token's flood";
    EXPECT_TRUE(o.answer.value(Sync::Key::ok).toBool()) << o.answer.value(Sync::Key::error).toString().toStdString();
    EXPECT_EQ(o.answer.value(Sync::Key::keys).toArray().size(), 300);
    EXPECT_LT(floodAnswered, int(flood.size())) << "the flood was over before the page came";
}

TEST_F(SyncHostileTest, ABurstOfClientsFromOneAddressIsAnsweredOrToldTheServerIsBusy)
{
    // An office behind one address: thirty, then sixty installations (more
    // than the room of newcomers and of those told to wait together) greet
    // at the same moment, while the server is busy for a moment.
    for (const int size : {30, 60}) {
        QList<int> authors;
        for (int i = 0; i < size; ++i)
            authors << 200 + i;
        tServerThread other(dir.path() + QStringLiteral("/burst%1.db").arg(size), patientLimits());
        ASSERT_TRUE(other.Begin(authors));
        other.Hold();
        bool held = true;
        const auto release = qScopeGuard([&] {
            if (std::exchange(held, false))
                other.Release();
        });
        std::vector<std::unique_ptr<tRawPeer>> burst;
        for (int a : authors) {
            burst.push_back(std::make_unique<tRawPeer>());
            ASSERT_TRUE(burst.back()->Connect(other.Port())) << size << ": client " << burst.size() << " found no room to wait";
            burst.back()->Send(hello(other.Token(a)));
        }
        held = false;
        other.Release();
        int served = 0;
        for (size_t i = 0; i < burst.size(); ++i) {
            const tOutcome o = burst[i]->Wait();
            ASSERT_TRUE(o.answered) << size << ": client " << i << " was closed with its greeting unanswered";
            if (o.answer.value(Sync::Key::ok).toBool()) {
                ++served;
                continue;
            }
            EXPECT_EQ(o.answer.value(Sync::Key::code).toString(), QStringLiteral("busy")) << i;
            EXPECT_THAT(o.answer.value(Sync::Key::error).toString().toStdString(), ::testing::HasSubstr("zaneprázdněný")) << i;
        }
        EXPECT_GE(served, patientLimits().maxUnauthenticatedPerAddress) << size;
    }
}

// A message of a token that checks which decodes to far more than its bytes:
// the head of a `rows` request, then `ids` as given.
QByteArray bombBody(const QString &token, const QByteArray &ids)
{
    QCborMap rows = Sync::Request(QStringLiteral("rows"), token);
    rows[Sync::Key::table] = QStringLiteral("Konstrukce");
    const QByteArray head = QCborValue(rows).toCbor();
    // The map of four entries gets a fifth, written by hand.
    return QByteArray(1, char(0xa5)) + head.mid(1) + QByteArray("\x63ids", 4) + ids;
}

TEST_F(SyncHostileTest, AFrameThatWouldBuildFarMoreThanItsBytesIsRefusedBeforeItIsBuilt)
{
    constexpr qsizetype kFrame = 16 * 1024 * 1024 - 64;
    // 16 million empty arrays in one list: 1,5 GB once built.
    const QByteArray emptyArrays = QByteArray(1, char(0x9f)) + QByteArray(kFrame - 100, char(0x80)) + QByteArray(1, char(0xff));
    // A million empty maps.
    const QByteArray emptyMaps = QByteArray(1, char(0x9f)) + QByteArray(1000000, char(0xa0)) + QByteArray(1, char(0xff));
    // Arrays a hundred deep.
    const QByteArray deep = QByteArray(100, char(0x81)) + QByteArray(1, char(0x80));
    // Four million small integers.
    const QByteArray integers = QByteArray(1, char(0x9f)) + QByteArray(4000000, char(0x01)) + QByteArray(1, char(0xff));
    const struct
    {
        const char *name;
        QByteArray ids;
        bool http;
        const char *error;
    } cases[] = {
        {"16 MiB of empty arrays", emptyArrays, false, "příliš mnoho seznamů a map"},
        {"16 MiB of empty arrays over HTTP", emptyArrays, true, "příliš mnoho seznamů a map"},
        {"a million empty maps", emptyMaps, false, "příliš mnoho seznamů a map"},
        {"arrays a hundred deep", deep, false, "příliš hluboko"},
        {"four million integers", integers, false, "příliš mnoho položek"},
        {"four million integers over HTTP", integers, true, "příliš mnoho položek"},
    };
    // A server that gives a peer the time to send 16 MiB.
    tServerThread other(dir.path() + QStringLiteral("/bombs.db"), patientLimits());
    ASSERT_TRUE(other.Begin({150, 160}));
    const QString token = other.Token(150);
    // Another installation, served meanwhile and after.
    const auto served = [&] {
        tRawPeer good;
        ASSERT_TRUE(good.Connect(other.Port()));
        good.Send(hello(other.Token(160)));
        const tOutcome o = good.Wait();
        ASSERT_TRUE(o.answered) << "the server no longer answers";
        EXPECT_TRUE(o.answer.value(Sync::Key::ok).toBool());
    };
    for (const auto &c : cases) {
        const QByteArray body = bombBody(token, c.ids);
        ASSERT_LE(body.size(), qsizetype(Sync::kMaxFrame)) << c.name;
        tRawPeer peer;
        ASSERT_TRUE(peer.Connect(other.Port()));
        if (c.http) {
            peer.Send("POST /VelodanDB/VelodanDBServer.dll HTTP/1.1\r\nContent-Length: " + QByteArray::number(body.size())
                      + "\r\n\r\n" + body);
        } else {
            peer.Send(hello(token));
            ASSERT_TRUE(peer.Wait().answered) << c.name;
            QByteArray frame(4, '\0');
            qToBigEndian(quint32(body.size()), frame.data());
            peer.Send(frame + body);
        }
        served();
        const tOutcome o = peer.Wait();
        ASSERT_TRUE(o.answered) << c.name << ": " << o.raw.left(200).toStdString();
        EXPECT_FALSE(o.answer.value(Sync::Key::ok).toBool()) << c.name;
        EXPECT_THAT(o.answer.value(Sync::Key::error).toString().toStdString(), ::testing::HasSubstr(c.error)) << c.name;
        EXPECT_EQ(other.ReadingBytes(), 0) << c.name << ": the frame is still held";
        served();
    }
}

TEST_F(SyncHostileTest, ConnectionsOfOneTokenThatDoNotReadHoldNoMoreOfItsAnswersThanItsBound)
{
    seedNotedConstructions();
    tSyncLimits l = patientLimits();
    l.maxPerToken = 8;
    l.maxPerAddress = 12;
    l.maxConnections = 12;
    // Above the room a whole answer takes while it is built (16 MiB), so that
    // every connection's request is read.
    l.maxTokenBytes = 24 * 1024 * 1024;
    l.workers = 8;
    // Whole answers of about 12 MB, thirty rows of 400 kB: far more than the
    // system's buffers of a connection take, so most of each waits in the server.
    tRawDb(dir.path() + QStringLiteral("/server.db")).exec(QStringLiteral("UPDATE Konstrukce SET Poznamka = ? WHERE ID <= 30"),
                                                         {QString(400000, u'p')});
    tServerThread other(dir.path() + QStringLiteral("/server.db"), l);
    ASSERT_TRUE(other.Begin({150, 160}));
    const QString otherToken = other.Token(150);
    QCborMap rows = Sync::Request(QStringLiteral("rows"), otherToken);
    rows[Sync::Key::table] = QStringLiteral("Konstrukce");
    QCborArray ids;
    for (int i = 1; i <= 30; ++i)
        ids.append(i);
    rows[Sync::Key::ids] = ids;
    const QByteArray whole = Sync::EncodeFrame(rows);
    std::vector<std::unique_ptr<tRawPeer>> flood;
    for (int i = 0; i < l.maxPerToken; ++i) {
        flood.push_back(std::make_unique<tRawPeer>());
        ASSERT_TRUE(flood.back()->Connect(other.Port()));
        flood.back()->Socket().setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
        flood.back()->Send(hello(otherToken));
        ASSERT_TRUE(flood.back()->Wait().answered);
        flood.back()->Socket().setReadBufferSize(4096);
    }
    // Every connection of the token asks at once and reads nothing.
    for (auto &peer : flood)
        peer->Send(whole);
    // The token's bound and the one answer built while it held nothing.
    const qint64 answer = 12 * 1024 * 1024 + 64 * 1024;
    // Once one answer waits for its peer and the other seven requests wait
    // for the token's room, nothing more is built for the token until its
    // peers read; without the bound the answers pile up instead.
    const int others = l.maxPerToken - 1;
    qint64 held = 0;
    int waiting = 0;
    ASSERT_TRUE(other.Until([&](const tSyncServer &server) {
        held = server.QueuedBytes() + server.BuildingBytes();
        waiting = server.WaitingForRoom(otherToken);
        return (server.QueuedBytes() > 0 && waiting == others) || held > l.maxTokenBytes + answer;
    })) << "the server neither built an answer nor let the token's other requests wait";
    EXPECT_LE(held, l.maxTokenBytes + answer) << "the answers of one token's connections passed its bound";
    EXPECT_EQ(waiting, others) << "requests of the token were built beyond its bound";
    // Another installation is served meanwhile.
    tRawPeer office;
    ASSERT_TRUE(office.Connect(other.Port()));
    office.Send(hello(other.Token(160)));
    EXPECT_TRUE(office.Wait().answered);
}

TEST_F(SyncHostileTest, AnotherAuthorWritesWhileOneTokensLargeDeletionsHoldTheDatabase)
{
    // 8 000 manufacturers of author 150 and 3 000 constructions: each
    // deletion of a manufacturer looks through the constructions that might
    // use it, so that a request of 2 000 deletions keeps the writer busy for
    // a long while.
    {
        tRawDb raw(dir.path() + QStringLiteral("/server.db"));
        raw.exec(QStringLiteral("BEGIN"));
        raw.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 8000) "
                                "INSERT INTO Vyrobci (ID, Nazev, Zdroj) SELECT 100 + i, 'Výrobce ' || i, 150 FROM n"));
        raw.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                "INSERT INTO Konstrukce (ID, Nazev, Odolnost, Zdroj, Vyrobce) SELECT 100 + i, 'K' || i, 30, 150, 1 FROM n"));
        raw.exec(QStringLiteral("COMMIT"));
    }
    tSyncLimits l = patientLimits();
    l.workers = 8;
    l.maxPerToken = 8;
    l.maxPerAddress = 12;
    l.maxConnections = 12;
    tServerThread other(dir.path() + QStringLiteral("/server.db"), l);
    ASSERT_TRUE(other.Begin({150, 160}));
    // Four connections of one token each delete 2 000 of them at once.
    std::vector<std::unique_ptr<tRawPeer>> flood;
    for (int i = 0; i < 4; ++i) {
        flood.push_back(std::make_unique<tRawPeer>());
        ASSERT_TRUE(flood.back()->Connect(other.Port()));
        flood.back()->Send(hello(other.Token(150)));
        ASSERT_TRUE(flood.back()->Wait().answered) << i;
    }
    for (int i = 0; i < 4; ++i) {
        QCborMap del = Sync::Request(QStringLiteral("delete"), other.Token(150));
        del[Sync::Key::table] = QStringLiteral("Vyrobci");
        QCborArray ids;
        for (int k = 0; k < Sync::kMaxIds; ++k)
            ids.append(101 + i * Sync::kMaxIds + k);
        del[Sync::Key::ids] = ids;
        flood[size_t(i)]->Send(Sync::EncodeFrame(del));
    }
    // Another author asks for a key and stores a construction under it.
    tRawPeer office;
    ASSERT_TRUE(office.Connect(other.Port()));
    office.Send(hello(other.Token(160)));
    ASSERT_TRUE(office.Wait().answered);
    QCborMap ask = Sync::Request(QStringLiteral("uniqueId"), other.Token(160));
    ask[Sync::Key::table] = QStringLiteral("Konstrukce");
    office.Send(Sync::EncodeFrame(ask));
    const tOutcome key = office.Wait();
    ASSERT_TRUE(key.answered && key.answer.value(Sync::Key::ok).toBool()) << key.raw.left(200).toStdString();
    QCborMap values;
    values[QStringLiteral("ID")] = key.answer.value(Sync::Key::id);
    values[QStringLiteral("Nazev")] = QStringLiteral("Stěna kanceláře");
    values[QStringLiteral("Odolnost")] = 30;
    values[QStringLiteral("Zdroj")] = 160;
    QCborMap row;
    row[Sync::Key::isNew] = true;
    row[Sync::Key::values] = values;
    QCborMap put = Sync::Request(QStringLiteral("put"), other.Token(160));
    put[Sync::Key::table] = QStringLiteral("Konstrukce");
    put[Sync::Key::rows] = QCborArray{row};
    office.Send(Sync::EncodeFrame(put));
    const tOutcome stored = office.Wait();
    ASSERT_TRUE(stored.answered);
    EXPECT_TRUE(stored.answer.value(Sync::Key::results).toArray().at(0).toMap().value(Sync::Key::ok).toBool());
    // Both were answered before any of the deletions was through: the
    // flood let the other author in between.
    int floodAnswered = 0;
    for (auto &p : flood) {
        p->Socket().waitForReadyRead(0);
        floodAnswered += p->Socket().bytesAvailable() > 0 ? 1 : 0;
    }
    EXPECT_EQ(floodAnswered, 0) << "the other author's key and row waited for whole requests of the flood";
    // Every deletion is done, in however many turns.
    for (auto &p : flood) {
        const tOutcome o = p->Wait(300000);
        ASSERT_TRUE(o.answered);
        const QCborArray results = o.answer.value(Sync::Key::results).toArray();
        ASSERT_EQ(results.size(), Sync::kMaxIds);
        for (const QCborValue &r : results)
            ASSERT_TRUE(r.toMap().value(Sync::Key::ok).toBool()) << r.toMap().value(Sync::Key::error).toString().toStdString();
    }
    tRawDb raw(dir.path() + QStringLiteral("/server.db"));
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM Vyrobci WHERE ID > 100")).toInt(), 0);
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM Deleted WHERE TableName = 'Vyrobci'")).toInt(), 8000);
}

TEST_F(SyncHostileTest, LargeRequestsOfManyTokensShareOneBoundAndEachIsReadInItsTurn)
{
    tSyncLimits l = patientLimits();
    // Room for one request of 3 MiB at a time, counted with what it builds.
    l.maxRequestBytes = 4 * 1024 * 1024;
    tServerThread other(dir.path() + QStringLiteral("/many.db"), l);
    ASSERT_TRUE(other.Begin({150, 160, 170, 180}));
    // Three tokens, one connection each, send a greeting that carries 3 MiB,
    // all of it but its last byte.
    const qsizetype payload = 3 * 1024 * 1024;
    std::vector<std::unique_ptr<tRawPeer>> large;
    QList<QByteArray> rest;
    for (int author : {150, 160, 170}) {
        QCborMap greeting = Sync::Request(QStringLiteral("hello"), other.Token(author));
        greeting[QStringLiteral("x")] = QString(payload, u'x');
        const QByteArray frame = Sync::EncodeFrame(greeting);
        large.push_back(std::make_unique<tRawPeer>());
        ASSERT_TRUE(large.back()->Connect(other.Port()));
        large.back()->Send(hello(other.Token(author)));
        ASSERT_TRUE(large.back()->Wait().answered) << author;
        large.back()->Socket().write(frame.chopped(1));
        rest << frame.right(1);
    }
    qint64 most = 0;
    pollPeers(large, 3000, [&] {
        most = qMax(most, other.ReadingBytes());
        return most >= 3 * payload;
    });
    // One of them and the little the others sent before their length was known.
    EXPECT_LE(most, 2 * payload) << "large requests of several tokens were read past the bound of all";
    // A small request of yet another client is read at once.
    tRawPeer office;
    ASSERT_TRUE(office.Connect(other.Port()));
    office.Send(hello(other.Token(180)));
    EXPECT_TRUE(office.Wait().answered);
    // Each is read and answered in its turn.
    for (size_t i = 0; i < large.size(); ++i)
        large[i]->Socket().write(rest[qsizetype(i)]);
    for (size_t i = 0; i < large.size(); ++i) {
        const tOutcome o = large[i]->Wait();
        ASSERT_TRUE(o.answered) << i << ": a large request waited for good";
        EXPECT_TRUE(o.answer.value(Sync::Key::ok).toBool()) << i;
    }
    EXPECT_TRUE(other.Until([](const tSyncServer &s) { return s.ReservedBytes() == 0 && s.ReadingBytes() == 0; }))
        << "the room of answered requests was kept";
}

TEST(SyncBusyTest, AClientToldTheServerIsBusyAsksAgain)
{
    // The first greeting hears that the server is busy, the next is answered.
    QCborMap busy = Sync::ErrorAnswer(QStringLiteral("Server je právě zaneprázdněný."), QStringLiteral("busy"));
    QCborMap welcome;
    welcome[Sync::Key::ok] = true;
    welcome[Sync::Key::zdroj] = 150;
    welcome[Sync::Key::now] = Sync::NowStamp();
    tCannedServer canned([&](int request, const QByteArray &) { return Sync::EncodeFrame(request == 0 ? busy : welcome); },
                         false);
    const quint16 port = canned.Begin();
    TServer client;
    client.SetToken(QStringLiteral("t"));
    client.SetTimeout(kBrokenServerMs);
    ASSERT_TRUE(client.ConnectServer(QStringLiteral("127.0.0.1"), ttIndy, port, QString())) << client.ErrorMessage().toStdString();
    EXPECT_EQ(client.ServerZdroj(), 150);
    EXPECT_FALSE(client.isError());
}

} // namespace
