// Connecting: the alternating transports of an unreachable server, tokens,
// HTTP, and a server that answers nonsense.

#include "CannedServer.h"
#include "IniFiles.h"
#include "SyncFixture.h"

#include <QElapsedTimer>

namespace {

// Checks how a client connects and what it keeps when the other side is absent, refuses the token
// or answers nonsense. The connect thread takes transport, host and port from a settings file and
// records its attempts; a failure flips the stored transport, so the next attempt uses the other
// one. The first two tests need no server, while the others use the fixture's server or a canned
// one that greets well and then misbehaves. After a failed run the rows, the update stamp and the
// trigger status are read back, because they must be as before.
TEST(SyncConnectTest, UnreachableServerMakesTheTransportsAlternate)
{
    QTemporaryDir dir;
    tKorIniFile ini(dir.path() + QStringLiteral("/settings.ini"));
    const quint16 port = closedPort();
    for (const char *section : {"Database.indy", "Database.isapi"}) {
        ini.WriteString(QLatin1String(section), QStringLiteral("host"), QStringLiteral("127.0.0.1"));
        ini.WriteInteger(QLatin1String(section), QStringLiteral("port"), port);
    }
    // The start is fixed at ttIndy, so even attempts below must be ttIndy and odd ones ttISAPI.
    ini.WriteInteger(QStringLiteral("Database"), QStringLiteral("TransportType"), ttIndy);
    TServer client;
    client.SetSettings(&ini);
    client.SetTimeout(2000);
    tRunConnect thread(client, &ini, 30);
    thread.start();
    QElapsedTimer waited;
    waited.start();
    // Four attempts show the change in both directions. The time limit makes a stuck thread fail
    // the assertion below instead of hanging the test.
    while (thread.Attempts().size() < 4 && waited.elapsed() < kBrokenServerMs)
        QThread::msleep(10);
    thread.Stop();
    // The thread uses the client and the settings, so it must have ended before either is read
    // here or destroyed. The attempts are fetched again afterwards, as more may have been added
    // meanwhile.
    thread.wait();
    const QList<tConnectSettings> attempts = thread.Attempts();
    ASSERT_GE(attempts.size(), 4);
    for (qsizetype i = 0; i < attempts.size(); ++i) {
        EXPECT_EQ(attempts[i].transport, i % 2 == 0 ? ttIndy : ttISAPI) << "attempt " << i;
        EXPECT_EQ(attempts[i].port, port);
    }
    // No url was written to the settings, so this is the default for ttISAPI.
    EXPECT_EQ(attempts[1].url, QStringLiteral("/VelodanDB/VelodanDBServer.dll"));
    EXPECT_FALSE(client.Connected());
    // Each failure flipped the stored transport.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Database"), QStringLiteral("TransportType"), -1),
              attempts.last().transport == ttIndy ? ttISAPI : ttIndy);
    EXPECT_THAT(client.ErrorMessage().toStdString(), ::testing::HasSubstr("Nelze se připojit"));
}

TEST(SyncConnectTest, DefaultsNameThePortsOfBothTransports)
{
    QTemporaryDir dir;
    tKorIniFile ini(dir.path() + QStringLiteral("/settings.ini"));
    // Nothing has been written to the settings file, so the values read are the defaults.
    const tConnectSettings tcp = ReadConnectSettings(&ini, ttIndy);
    EXPECT_EQ(tcp.port, 8080);
    EXPECT_TRUE(tcp.url.isEmpty());
    const tConnectSettings http = ReadConnectSettings(&ini, ttISAPI);
    EXPECT_EQ(http.port, 80);
    EXPECT_EQ(http.url, QStringLiteral("/VelodanDB/VelodanDBServer.dll"));
}

using SyncServerTest = SyncFixture;

TEST_F(SyncServerTest, TheConnectThreadConnectsWithTheStoredSettings)
{
    tKorIniFile ini(dir.path() + QStringLiteral("/settings.ini"));
    ini.WriteString(QStringLiteral("Database.isapi"), QStringLiteral("host"), QStringLiteral("127.0.0.1"));
    ini.WriteInteger(QStringLiteral("Database.isapi"), QStringLiteral("port"), server->Port());
    ini.WriteInteger(QStringLiteral("Database"), QStringLiteral("TransportType"), ttISAPI);
    tRunConnect thread(a->client, &ini, 30);
    thread.start();
    // Stop is not called: the thread has to end by itself once it is connected.
    ASSERT_TRUE(thread.wait(kBrokenServerMs));
    EXPECT_TRUE(a->client.Connected()) << errors(*a);
    EXPECT_EQ(thread.Attempts().size(), 1);
    EXPECT_EQ(a->client.ServerZdroj(), 150);
}

TEST_F(SyncServerTest, AWrongTokenIsRefusedOnBothTransports)
{
    // Both transports go to the same port. The four refusals also run on one client, so a refused
    // connection must leave it able to try again.
    for (int transport : {int(ttIndy), int(ttISAPI)}) {
        for (const QString &token : {QStringLiteral("nesprávný"), QString()}) {
            a->client.SetToken(token);
            EXPECT_FALSE(a->client.ConnectServer(QStringLiteral("127.0.0.1"), transport, server->Port(), QString()));
            EXPECT_THAT(errors(*a), ::testing::HasSubstr(token.isEmpty() ? "Chybí přístupový klíč" : "Neplatný přístupový klíč"))
                << "transport " << transport;
        }
    }
}

TEST_F(SyncServerTest, ARunOverHttpPublishesAndConfirms)
{
    // ID -1 marks a local record that the server has not numbered yet.
    quiet(*a->db, QStringLiteral("INSERT INTO Konstrukce (ID, Nazev, Odolnost, Zdroj, LastEdit) VALUES (-1, 'Přes HTTP', 30, 150, '2026-01-01')"));
    ASSERT_TRUE(sync(*a, false, ttISAPI)) << errors(*a);
    EXPECT_EQ(count(*serverDb, QStringLiteral("SELECT count(*) FROM Konstrukce WHERE Nazev = 'Přes HTTP'")), 1);
    // The confirmation has two parts: the local row takes a positive ID and gets its LastPub.
    EXPECT_EQ(count(*a->db, QStringLiteral("SELECT count(*) FROM Konstrukce WHERE Nazev = 'Přes HTTP' AND ID > 0 AND LastPub IS NOT NULL")), 1);
    // A quick run right after finds nothing to copy.
    a->log.clear();
    ASSERT_TRUE(sync(*a, true, ttISAPI)) << errors(*a);
    EXPECT_TRUE(a->log.filter(QStringLiteral("odesláno 1")).isEmpty()) << a->log.join(u'\n').toStdString();
}

// A server of nonsense: it greets properly, then answers every request with
// the bytes it was given.
class tBadServer : public tCannedServer
{
public:
    explicit tBadServer(QByteArray answer) : tCannedServer(nonsenseAfterGreeting(std::move(answer)), true) {}

private:
    // The lambda owns the answer, so it stays valid for as long as the base class holds the
    // function.
    static tAnswer nonsenseAfterGreeting(QByteArray answer)
    {
        return [answer = std::move(answer)](int request, const QByteArray &bytes) -> QByteArray {
            // Request 0 is the greeting. It has to succeed, so that the failure comes in RunUpdate
            // and not already in ConnectServer.
            if (request > 0)
                return answer;
            QCborMap ok;
            ok[Sync::Key::ok] = true;
            ok[Sync::Key::zdroj] = 150;
            const QByteArray body = QCborValue(ok).toCbor();
            // The request itself shows the transport: "POST " gets an HTTP response, anything else
            // the same map as a frame.
            return bytes.startsWith("POST ") ? "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size())
                                                   + "\r\nConnection: close\r\n\r\n" + body
                                             : Sync::EncodeFrame(ok);
        };
    }
};

TEST_F(SyncServerTest, ANonsenseServerIsSurvivedWithAClearErrorAndNothingLost)
{
    // A well-formed map without the expected content: it can be decoded, yet it is no usable
    // answer.
    QCborMap noState;
    noState[QStringLiteral("x")] = 1;
    // Some answers are unreadable bytes, some a plain HTTP error. The first gives its length of 7
    // explicitly, because as a C string it would end at its leading zero byte.
    const struct
    {
        int transport;
        QByteArray answer;
    } answers[] = {
        {ttIndy, QByteArray("\x00\x00\x00\x03\xff\xff\xff", 7)},
        {ttIndy, QByteArray("HTTP/1.1 500 Internal Server Error\r\n\r\n")},
        {ttIndy, Sync::EncodeFrame(noState)},
        {ttISAPI, QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 3\r\nConnection: close\r\n\r\n\xff\xff\xff")},
        {ttISAPI, QByteArray("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 5\r\nConnection: close\r\n\r\nchyba")},
    };
    quiet(*a->db, QStringLiteral("INSERT INTO Konstrukce (ID, Nazev, Odolnost, Zdroj, LastEdit) VALUES (-1, 'Moje', 30, 150, '2026-01-01')"));
    const QStringList before = a->db->column(QStringLiteral("SELECT ID || Nazev || LastEdit FROM Konstrukce"));
    for (const auto &c : answers) {
        // The server is new for each answer but the client is the same, so a failed run must not
        // block the next connection.
        tBadServer bad(c.answer);
        const quint16 port = bad.Begin();
        ASSERT_TRUE(a->client.ConnectServer(QStringLiteral("127.0.0.1"), c.transport, port, QString())) << errors(*a);
        EXPECT_FALSE(a->client.RunUpdate(a->db->db()));
        EXPECT_THAT(errors(*a), ::testing::AnyOf(::testing::HasSubstr("nesrozumitelně"), ::testing::HasSubstr("chybou HTTP 500")));
        EXPECT_FALSE(a->client.InUpdate);
        EXPECT_EQ(a->db->column(QStringLiteral("SELECT ID || Nazev || LastEdit FROM Konstrukce")), before);
        // No run has ever succeeded on this database, so the stamp must still be null.
        EXPECT_TRUE(a->db->value(QStringLiteral("SELECT PosledniUpdate FROM System")).isNull());
        // If a failed run left the triggers off, later edits by the user would be neither numbered
        // nor stamped.
        EXPECT_EQ(a->db->value(QStringLiteral("SELECT TriggerStatus FROM System")).toInt(), 1);
    }
}

} // namespace
