// Peers that try to break, stall or exhaust the server, each on the loopback
// with a small raw client; after each one a proper client is still served.

#include "SyncFixture.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QtEndian>

namespace {

tSyncLimits testLimits()
{
    tSyncLimits l;
    l.maxConnections = 6;
    l.maxPerAddress = 4;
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
    void Send(const QByteArray &bytes)
    {
        fSocket.write(bytes);
        while (fSocket.bytesToWrite() > 0 && fSocket.waitForBytesWritten(1000)) {
        }
    }
    // Waits (at most `ms`) for a whole answer frame or the end of the connection.
    tOutcome Wait(int ms = 3000)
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
            if (o.answered && !o.raw.startsWith("HTTP"))
                fSocket.waitForReadyRead(50); // a close may follow the answer
            else
                fSocket.waitForReadyRead(qMax(1, int(ms - t.elapsed())));
            if (o.answered && fSocket.state() == QAbstractSocket::ConnectedState && !fSocket.bytesAvailable())
                return o;
        }
        return o;
    }
    QTcpSocket &Socket() { return fSocket; }

private:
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
        const tOutcome o = peer.Wait();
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
    std::vector<std::unique_ptr<tRawPeer>> held;
    for (int i = 0; i < testLimits().maxPerAddress; ++i) {
        held.push_back(std::make_unique<tRawPeer>());
        ASSERT_TRUE(held.back()->Connect(server->Port()));
        held.back()->Send(hello(token));
        ASSERT_TRUE(held.back()->Wait().answered) << i;
    }
    tRawPeer extra;
    ASSERT_TRUE(extra.Connect(server->Port()));
    extra.Send(hello(token));
    const tOutcome refused = extra.Wait();
    EXPECT_TRUE(refused.closed);
    EXPECT_FALSE(refused.answered);
    held.pop_back();
    // The server notices the closed connection and takes a new one.
    QElapsedTimer t;
    t.start();
    bool served = false;
    while (!served && t.elapsed() < 3000) {
        tRawPeer again;
        ASSERT_TRUE(again.Connect(server->Port()));
        again.Send(hello(token));
        served = again.Wait(500).answered;
    }
    EXPECT_TRUE(served);
}

TEST_F(SyncHostileTest, APeerThatDoesNotReadGetsNoMoreAnswersQueued)
{
    tRawPeer flood;
    ASSERT_TRUE(flood.Connect(server->Port()));
    // The socket's own buffer is kept small, so the flood's pressure reaches the server.
    flood.Socket().setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    const QByteArray one = hello(token);
    QByteArray many;
    for (int i = 0; i < 20000; ++i)
        many += one;
    flood.Socket().write(many);
    // Push what the kernel takes, never reading an answer.
    QElapsedTimer t;
    t.start();
    while (flood.Socket().bytesToWrite() > 0 && t.elapsed() < 1500)
        flood.Socket().waitForBytesWritten(100);
    EXPECT_GT(flood.Socket().bytesToWrite(), 0) << "the server kept reading requests whose answers nobody reads";
    EXPECT_LE(server->QueuedBytes(), testLimits().maxQueuedBytes + 4096);
    expectServed();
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
    const tOutcome late = busy.Wait(5000);
    ASSERT_TRUE(late.answered);
    EXPECT_TRUE(late.answer.value(Sync::Key::ok).toBool());
}

} // namespace
