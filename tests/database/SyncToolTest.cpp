// vdsyncd and "vddb sync" as separate programs on loopback.

#include "TestMain.h"
#include "DbFixture.h"
#include "RunTool.h"

#include <QProcessEnvironment>

// vddb and vdsyncd as processes: their exit codes and fixed texts; a port
// and the limits on the command line are read by QString::toInt and
// QHostAddress, neither of which reads the locale.
VELODAN_LOCALE_FREE_SUITE(SyncTools);

namespace {

// Runs the client and server programs as child processes and judges them by exit code, by fixed
// texts on their two output streams and by the rows left in the database files. A synchronising
// test needs a fixed order: the server program first adds a client to its file and prints the
// token, then it is started as a server, and then the client runs with that token and the port the
// server reported. The fixture holds the server process, so a test can restart it with other
// options while the databases stay.
const QString kVddb = QStringLiteral(VDDB_TOOL_PATH);
const QString kServer = QStringLiteral(VDSYNCD_TOOL_PATH);

// The token travels in the environment, not among the arguments, and the rest of the environment
// is inherited. On a timeout the ToolResult goes back unfilled.
ToolResult runWithToken(const QStringList &args, const QString &token)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // insert replaces an inherited value, so a token already set in the shell that runs the tests
    // has no effect.
    env.insert(QStringLiteral("VELODAN_SYNC_TOKEN"), token);
    p.setProcessEnvironment(env);
    p.start(kVddb, args);
    ToolResult r;
    // False comes back when the minute runs out and also when the program could not be started.
    // The second wait lets a killed process end before the QProcess is destroyed.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    // A crashed process has no meaningful exit code; -1 keeps it apart from the 0, 1 and 2 the
    // tests expect.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

class SyncTools : public DbFixture
{
protected:
    // A failed ASSERT leaves a test early with the server still running, so the process is ended
    // here, before the base class tears down.
    void TearDown() override
    {
        if (server.state() != QProcess::NotRunning) {
            server.kill();
            server.waitForFinished();
        }
        DbFixture::TearDown();
    }
    // Starts vdsyncd on a free loopback port and returns the port.
    quint16 startServer(const QString &file)
    {
        // Port 0 lets the system choose a free port, so parallel test runs do not collide; the
        // number has to be read from the output.
        server.start(kServer, {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), file});
        QString line;
        // Other lines before the port are skipped. The loop also ends when nothing arrives for ten
        // seconds or the process exits.
        while (!line.startsWith(QLatin1String("port: ")) && server.waitForReadyRead(10000))
            line = QString::fromUtf8(server.readLine()).trimmed();
        // Six characters is the length of "port: ", so "port: 40123" gives 40123. With no output
        // the text is empty and the result 0, which the caller asserts against.
        return quint16(line.mid(6).toUInt());
    }
    QProcess server;
};

// Three runs share the same two databases: one succeeds, one has a wrong token, one meets a
// refusing server. The later runs build on the state the first one leaves.
TEST_F(SyncTools, VddbSyncRunsOnceAgainstVdsyncd)
{
    const QString serverFile = dir.path() + QStringLiteral("/server/server.db");
    QDir().mkpath(dir.path() + QStringLiteral("/server"));
    const ToolResult added = runTool(kServer, {QStringLiteral("--add-client"), QStringLiteral("150"), serverFile});
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    const QString token = added.out.trimmed();
    ASSERT_FALSE(token.isEmpty());
    const quint16 port = startServer(serverFile);
    ASSERT_NE(port, 0);

    create();
    {
        // The inner block closes this connection before the client process opens the same file.
        tRawDb raw(dbFile());
        raw.exec(QStringLiteral("INSERT INTO Zdroje (ID, Name) VALUES (150, 'SN150')"));
        // No ID is given, so the triggers number the row below zero; the check for ID < 1 after
        // the run relies on that.
        raw.exec(QStringLiteral("INSERT INTO Konstrukce (Nazev, Odolnost, Zdroj) VALUES ('Stěna z příkazové řádky', 45, 150)"));
    }
    const QString address = QStringLiteral("127.0.0.1:%1").arg(port);
    const ToolResult synced = runWithToken({QStringLiteral("sync"), dir.path(), QStringLiteral("--server"), address}, token);
    ASSERT_EQ(synced.exitCode, 0) << synced.err.toStdString();
    EXPECT_TRUE(synced.out.contains(QStringLiteral("Konec aktualizace"))) << synced.out.toStdString();
    {
        tRawDb raw(serverFile);
        // Exactly 1, so a row stored twice fails as well as a lost one.
        EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM Konstrukce WHERE Nazev = 'Stěna z příkazové řádky'")).toInt(), 1);
    }
    {
        tRawDb raw(dbFile());
        EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM Konstrukce WHERE ID < 1")).toInt(), 0);
    }

    // A wrong token: no run, exit 1, the reason on stderr, the database untouched.
    const QByteArray before = fileHash(dbFile());
    const ToolResult refused = runWithToken({QStringLiteral("sync"), dir.path(), QStringLiteral("--server"), address},
                                            QStringLiteral("cizí"));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("Neplatný přístupový klíč"))) << refused.err.toStdString();
    EXPECT_EQ(fileHash(dbFile()), before);

    // A server that refuses the rows: exit 1, the stamps stay.
    server.kill();
    server.waitForFinished();
    // Started by hand because startServer has no place for extra options. The port is chosen anew,
    // so the earlier address no longer holds.
    server.start(kServer, {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--refuse"),
                           QStringLiteral("Konstrukce"), serverFile});
    QString line;
    while (!line.startsWith(QLatin1String("port: ")) && server.waitForReadyRead(10000))
        line = QString::fromUtf8(server.readLine()).trimmed();
    {
        tRawDb raw(dbFile());
        // The first run has already sent the other row; without a new one there would be nothing
        // for the server to refuse.
        raw.exec(QStringLiteral("INSERT INTO Konstrukce (Nazev, Odolnost, Zdroj) VALUES ('Druhá', 45, 150)"));
    }
    // The temporary connection closes at the end of the statement, before the client process
    // starts.
    const QVariant stamp = tRawDb(dbFile()).value(QStringLiteral("SELECT PosledniUpdate FROM System"));
    const ToolResult failed = runWithToken(
        {QStringLiteral("sync"), dir.path(), QStringLiteral("--server"), QStringLiteral("127.0.0.1:") + line.mid(6)}, token);
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.out.contains(QStringLiteral("Chyba aktualizace"))) << failed.out.toStdString();
    EXPECT_EQ(tRawDb(dbFile()).value(QStringLiteral("SELECT PosledniUpdate FROM System")), stamp);
}

TEST_F(SyncTools, TheRoomOfEachAuthorIsSetOnTheServersCommandLineAndARunPastItSaysWhy)
{
    const QString serverFile = dir.path() + QStringLiteral("/server/server.db");
    QDir().mkpath(dir.path() + QStringLiteral("/server"));
    const ToolResult added = runTool(kServer, {QStringLiteral("--add-client"), QStringLiteral("150"), serverFile});
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    const QString token = added.out.trimmed();
    server.start(kServer, {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--quota-mb"),
                           QStringLiteral("1"), QStringLiteral("--quota-keys"), QStringLiteral("10"), serverFile});
    QString line;
    while (!line.startsWith(QLatin1String("port: ")) && server.waitForReadyRead(10000))
        line = QString::fromUtf8(server.readLine()).trimmed();
    ASSERT_TRUE(line.startsWith(QLatin1String("port: "))) << line.toStdString();
    create();
    {
        tRawDb raw(dbFile());
        raw.exec(QStringLiteral("INSERT INTO Zdroje (ID, Name) VALUES (150, 'SN150')"));
        raw.exec(QStringLiteral("INSERT INTO Konstrukce (Nazev, Odolnost, Zdroj, Poznamka) VALUES ('Malá', 45, 150, 'krátká')"));
        // 2 * 1024 * 1024 letters of one byte in UTF-8 make about 2 MB, twice the --quota-mb limit
        // of 1, while the row before it fits easily.
        raw.exec(QStringLiteral("INSERT INTO Konstrukce (Nazev, Odolnost, Zdroj, Poznamka) VALUES ('Velká', 45, 150, ?)"),
                 {QString(2 * 1024 * 1024, u'v')});
    }
    const ToolResult synced = runWithToken(
        {QStringLiteral("sync"), dir.path(), QStringLiteral("--server"), QStringLiteral("127.0.0.1:") + line.mid(6),
         QStringLiteral("--publish")},
        token);
    EXPECT_EQ(synced.exitCode, 1);
    EXPECT_TRUE(synced.out.contains(QStringLiteral("Chyba aktualizace"))) << synced.out.toStdString();
    // The failure line is expected on stdout and its cause on stderr.
    EXPECT_TRUE(synced.err.contains(QStringLiteral("kolik mu dovoluje správce serveru"))) << synced.err.toStdString();
    tRawDb raw(serverFile);
    // Exit code 1 does not mean that nothing was stored: the row that fitted stays on the server
    // and just the large one is missing.
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM Konstrukce WHERE Nazev = 'Malá'")).toInt(), 1);
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM Konstrukce WHERE Nazev = 'Velká'")).toInt(), 0);
}

// Code 2 stands for a command line that cannot be used, apart from code 1 for a run that was tried
// and failed.
TEST_F(SyncTools, WrongCommandLinesAreRefused)
{
    // In turn: no --server, an address without a port, and port 99999, which is above the highest
    // possible 65535.
    for (const QStringList &args : {QStringList{QStringLiteral("sync"), dir.path()},
                                    QStringList{QStringLiteral("sync"), dir.path(), QStringLiteral("--server"), QStringLiteral("host")},
                                    QStringList{QStringLiteral("sync"), dir.path(), QStringLiteral("--server"), QStringLiteral("h:99999")}})
        EXPECT_EQ(runWithToken(args, QStringLiteral("x")).exitCode, 2) << args.join(u' ').toStdString();
    EXPECT_EQ(runTool(kServer, {}).exitCode, 2);
    // x.db is given so that the address is the one thing wrong, not a missing file name.
    EXPECT_EQ(runTool(kServer, {QStringLiteral("--listen"), QStringLiteral("nohost"), QStringLiteral("x.db")}).exitCode, 2);
    // Zero is refused here along with negative numbers and text, unlike for the quotas below.
    for (const char *limit : {"--max-connections", "--max-per-address", "--workers", "--idle-timeout"})
        for (const char *value : {"0", "-3", "x"})
            EXPECT_EQ(runTool(kServer, {QLatin1String(limit), QLatin1String(value), QStringLiteral("x.db")}).exitCode, 2)
                << limit << ' ' << value;
    // A quota may be 0 (no bound), never below or no number.
    for (const char *quota : {"--quota-mb", "--quota-keys"})
        for (const char *value : {"-1", "x", "1,5"})
            EXPECT_EQ(runTool(kServer, {QLatin1String(quota), QLatin1String(value), QStringLiteral("x.db")}).exitCode, 2)
                << quota << ' ' << value;
}

} // namespace
