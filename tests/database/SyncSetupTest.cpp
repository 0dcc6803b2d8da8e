// Setting up synchronisation: the server address as the user types it, the
// address and token in the user's settings, and the check of both.

#include "CannedServer.h"
#include "IniFiles.h"
#include "SyncFixture.h"
#include "SyncSetup.h"

#include <QFileInfo>

namespace {

// Follows the server setup from the typed text to a working connection. ParseServerAddress()
// splits the text into host and port, WriteServerSetup() stores address and token in the settings
// file, ReadConnectSettings() turns them into what the next connection uses, and CheckServer()
// tries both against a server. The last test runs against the fixture's real server and two canned
// ones, and compares the message the user would see.
TEST(SyncSetup, AddressesAreReadAsTheUserTypesThem)
{
    // Spaces around the text are dropped, a missing port becomes 8080, and https stays in the host
    // while http does not. The bare "::1" is all host, since its colons do not introduce a port;
    // with a port the host needs brackets.
    const struct
    {
        const char *text;
        const char *host; // empty: refused
        quint16 port;
    } cases[] = {
        {"server.kancelar.cz", "server.kancelar.cz", 8080},
        {" server.kancelar.cz:9000 ", "server.kancelar.cz", 9000},
        {"https://sync.kancelar.cz:443/", "https://sync.kancelar.cz", 443},
        {"http://10.1.2.3:8081", "10.1.2.3", 8081},
        {"[::1]:8080", "::1", 8080},
        {"::1", "::1", 8080},
        {"", "", 0},
        {"server:0", "", 0},
        {"server:99999", "", 0},
        {"server:port", "", 0},
        {"ftp://server", "", 0},
        {"ser ver", "", 0},
        {"[::1", "", 0},
    };
    for (const auto &c : cases) {
        tServerAddress a;
        QString error;
        const bool ok = ParseServerAddress(QString::fromUtf8(c.text), a, error);
        EXPECT_EQ(ok, *c.host != 0) << c.text;
        if (*c.host) {
            EXPECT_EQ(a.host, QString::fromUtf8(c.host)) << c.text;
            EXPECT_EQ(a.port, c.port) << c.text;
            // What the settings page shows reads back the same.
            tServerAddress again;
            // Fatal, because the comparison below makes sense only when the text was read back.
            ASSERT_TRUE(ParseServerAddress(ServerAddressText(a), again, error)) << c.text;
            EXPECT_EQ(again.host, a.host);
            EXPECT_EQ(again.port, a.port);
        } else {
            EXPECT_FALSE(error.isEmpty()) << c.text;
        }
    }
}

TEST(SyncSetup, TheSetupIsKeptInTheUsersSettingsForHerAlone)
{
    QTemporaryDir dir;
    tKorIniFile ini(dir.path() + QStringLiteral("/settings.ini"));
    // The other transport is stored first, so that the ttIndy expected below can only come from
    // writing the setup.
    ini.WriteInteger(QStringLiteral("Database"), QStringLiteral("TransportType"), ttISAPI);
    EXPECT_EQ(ReadServerSetup(&ini).address, QStringLiteral("localhost:8080"));
    QString error;
    // A refused address is reported through error, and the valid setup written next starts from
    // unchanged settings.
    EXPECT_FALSE(WriteServerSetup(&ini, {QStringLiteral("server:0"), QStringLiteral("klíč")}, error));
    EXPECT_THAT(error.toStdString(), ::testing::HasSubstr("Port"));
    ASSERT_TRUE(WriteServerSetup(&ini, {QStringLiteral("sync.kancelar.cz:9000"), QStringLiteral(" klíč ")}, error));
    const tServerSetup back = ReadServerSetup(&ini);
    EXPECT_EQ(back.address, QStringLiteral("sync.kancelar.cz:9000"));
    // The spaces around the token were trimmed, as they easily come along when a key is pasted.
    EXPECT_EQ(back.token, QStringLiteral("klíč"));
    // The next connection goes there over the framed transport.
    const tConnectSettings next = ReadConnectSettings(&ini, ttISAPI);
    EXPECT_EQ(next.transport, ttIndy);
    EXPECT_EQ(next.host, QStringLiteral("sync.kancelar.cz"));
    EXPECT_EQ(next.port, 9000);
    EXPECT_EQ(ReadConnectSettings(&ini, ttIndy).host, QStringLiteral("sync.kancelar.cz"));
    // Readable by the user alone, also after the next write of any setting.
    ini.WriteString(QStringLiteral("Program"), QStringLiteral("Jiné"), QStringLiteral("x"));
    // Only the read bits of group and others are tested; the mask must leave none of them set.
    EXPECT_EQ(QFileInfo(ini.FileName()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
}

using SyncSetupServer = SyncFixture;

TEST_F(SyncSetupServer, TheCheckSaysWhatFailed)
{
    // This one answers with a well-formed frame that refuses the version, the next with plain HTTP
    // that is no frame at all. The user must be told these two apart.
    tCannedServer newer(Sync::EncodeFrame(Sync::ErrorAnswer(QStringLiteral("Nepodporovaná verze protokolu."), QStringLiteral("version"))));
    tCannedServer other(QByteArray("HTTP/1.1 400 Bad Request\r\n\r\n"));
    const QString ours = QStringLiteral("127.0.0.1:%1").arg(server->Port());
    const struct
    {
        const char *name;
        QString address, token;
        bool ok;
        // A part of the expected message, also for the case that succeeds.
        const char *says;
    } cases[] = {
        {"the right token", ours, server->Token(150), true, "v pořádku (autor 150)"},
        {"a token the server does not know", ours, QStringLiteral("cizí"), false, "odmítl přístupový klíč"},
        {"no token", ours, QString(), false, "Zadejte přístupový klíč"},
        {"nobody listening", QStringLiteral("127.0.0.1:%1").arg(closedPort()), QStringLiteral("x"), false, "neodpovídá"},
        {"another protocol version", QStringLiteral("127.0.0.1:%1").arg(newer.Begin()), QStringLiteral("x"), false,
         "jinou verzi protokolu"},
        {"another program", QStringLiteral("127.0.0.1:%1").arg(other.Begin()), QStringLiteral("x"), false,
         "neodpovídá server aktualizace"},
        {"a wrong address", QStringLiteral("127.0.0.1:0"), QStringLiteral("x"), false, "Port"},
    };
    for (const auto &c : cases) {
        const tServerCheck check = CheckServer(c.address, c.token, 3000);
        EXPECT_EQ(check.ok, c.ok) << c.name << ": " << check.message.toStdString();
        EXPECT_THAT(check.message.toStdString(), ::testing::HasSubstr(c.says)) << c.name;
        // The token is never part of what the user is told.
        if (c.token.size() > 3) {
            EXPECT_FALSE(check.message.contains(c.token)) << c.name;
        }
    }
}

} // namespace
