// When runs start and how they end: commands, the timers, the status texts
// and the log, new authors, the repair; against the server on loopback with
// an opened database.

#include "IniFiles.h"
#include "SyncFixture.h"
#include "SyncSchedule.h"

#include "CannedServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTimer>

#include <optional>

#include <functional>

namespace {

// Joins a local database of author 150 to a server thread that listens on a free port and knows
// the authors 150 and 160. The schedule reports through two callbacks set in SetUp, which fill
// statuses and results, and the tests wait on those lists and then compare the local database, the
// server's database and the log.
class SyncScheduleTest : public DbFixture
{
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        createAndOpen(150);
        server = std::make_unique<tServerThread>(dir.path() + QStringLiteral("/server.db"));
        // A failed ASSERT here makes the test body be skipped, but TearDown still runs; its resets
        // then meet null pointers, which unique_ptr accepts. The server has to be running before
        // the settings are written, because its port and token go into them.
        ASSERT_TRUE(server->Begin({150, 160}));
        serverDb = std::make_unique<tRawDb>(dir.path() + QStringLiteral("/server.db"));
        ini = std::make_unique<tKorIniFile>(dir.path() + QStringLiteral("/settings.ini"));
        ini->WriteString(QStringLiteral("Database.indy"), QStringLiteral("host"), QStringLiteral("127.0.0.1"));
        ini->WriteInteger(QStringLiteral("Database.indy"), QStringLiteral("port"), server->Port());
        ini->WriteString(QStringLiteral("Database"), QStringLiteral("Token"), server->Token(150));
        // The schedule gets a reference to dm and a plain pointer to ini and owns neither, so both
        // must outlive it. The tests later write to this same ini object to change the settings
        // under a living schedule.
        schedule = std::make_unique<tSyncSchedule>(*dm, ini.get());
        // Shortens the pause between connection attempts, so that a test can sit through several
        // of them: ten take half a second.
        schedule->RetryMs = 50;
        dm->InfoProc = [this](const QString &text) { statuses << text; };
        // One entry is added per finished run, true when it ended clean. The lambda has no context
        // object, so the connection lasts until the schedule is destroyed.
        QObject::connect(schedule.get(), &tSyncSchedule::updateFinished, [this](bool clean) { results << clean; });
    }
    void TearDown() override
    {
        // The schedule goes first, while the database and the server it works with still exist.
        // The test's own connection to the server's file is closed before the server, and the base
        // class clears up last.
        schedule.reset();
        serverDb.reset();
        server.reset();
        DbFixture::TearDown();
    }
    // Processes events until the runs have ended.
    bool waitForRuns(qsizetype n)
    {
        QElapsedTimer t;
        t.start();
        // The deadline of 30 seconds turns a run that never ends into a failed test instead of a
        // hang. processEvents returns early when nothing is pending, so the sleep keeps the loop
        // from spinning while the server thread works.
        while (results.size() < n && t.elapsed() < 30000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        return results.size() >= n;
    }
    // Writes a setting of the open database through gDBIni; connection settings such as host, port
    // and token go to ini instead.
    void setUser(const char *key, int value)
    {
        gDBIni->WriteInteger(QStringLiteral("UserConfig"), QLatin1String(key), value);
    }
    // Matches a part of the line, with case, and searches the log gathered so far. An expected
    // count therefore includes the lines of earlier runs in the same test.
    QStringList logWith(const QString &text) const { return dm->PrubehAktualizace.filter(text); }
    // Rows written as a run writes them: without the triggers.
    void status0(const std::function<void()> &work)
    {
        // Sets the flag to 0 for the time of work and then to 1, whatever it was before, so calls
        // cannot be nested.
        sql(QStringLiteral("UPDATE System SET TriggerStatus = 0"));
        work();
        sql(QStringLiteral("UPDATE System SET TriggerStatus = 1"));
    }

    std::unique_ptr<tServerThread> server;
    // A second connection to the server's file, with which tests plant rows or read results
    // without going through the synchronisation.
    std::unique_ptr<tRawDb> serverDb;
    std::unique_ptr<tKorIniFile> ini;
    std::unique_ptr<tSyncSchedule> schedule;
    QStringList statuses;
    QList<bool> results;
};

TEST_F(SyncScheduleTest, ACommandConnectsRunsAndArmsTheTimer)
{
    schedule->RunUpdateDB(false, false);
    ASSERT_TRUE(waitForRuns(1));
    EXPECT_TRUE(results.first()) << dm->PrubehAktualizace.join(u'\n').toStdString();
    // A clean run sends two texts: the notice at the start and an empty one that clears it at the
    // end.
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("Aktualizace..."), QString()}));
    EXPECT_EQ(logWith(QStringLiteral("Připojeno k")).size(), 1);
    EXPECT_EQ(logWith(QStringLiteral("Spuštění aktualizace")).size(), 1);
    EXPECT_EQ(logWith(QStringLiteral("Konec aktualizace")).size(), 1);
    EXPECT_TRUE(schedule->UpdateTimer.isActive());
    // No Interval has been set in this test, so the timer takes one hour, 3,600,000 ms.
    EXPECT_EQ(schedule->UpdateTimer.interval(), 60 * 60000);
    EXPECT_EQ(serverDb->value(QStringLiteral("SELECT count(*) FROM Zdroje WHERE ID = 150")).toInt(), 1);

    // While a run is under way nothing edits and a second command is ignored.
    schedule->RunUpdateDB(false, true);
    // These checks come straight after the call, with no events processed in between, so the run
    // cannot have ended yet. The block on editing must therefore be in place when RunUpdateDB
    // returns.
    EXPECT_FALSE(dm->Editable());
    EXPECT_FALSE(schedule->UpdateData());
    EXPECT_FALSE(schedule->PublicData());
    schedule->RunUpdateDB(false, true);
    ASSERT_TRUE(waitForRuns(2));
    // Three calls were made but two starts are logged: the call during the run was dropped, not
    // queued for later.
    EXPECT_EQ(logWith(QStringLiteral("Spuštění aktualizace")).size(), 2);
    EXPECT_TRUE(dm->Editable());
    // The run must leave the triggers switched on again, or later edits by the user would go
    // unnoticed by them.
    EXPECT_EQ(value(QStringLiteral("SELECT TriggerStatus FROM System")).toInt(), 1);
}

TEST_F(SyncScheduleTest, AFailedRunReportsAndWaitsToReconnectWhenAsked)
{
    // The failed run of the first pass drops the connection, so the second pass also covers a run
    // that has to connect again by itself.
    for (bool reconnect : {true, false}) {
        ini->WriteBool(QStringLiteral("Database"), QStringLiteral("ReconnectOnError"), reconnect);
        ini->WriteInteger(QStringLiteral("Database"), QStringLiteral("WaitOnError"), 7);
        tSyncFaults faults;
        // Makes the server fail the operation named keys, so the connection succeeds and the run
        // breaks off later, on an error reported by the server.
        faults.failOps << QStringLiteral("keys");
        server->SetFaults(faults);
        statuses.clear();
        schedule->RunUpdateDB(false, false);
        // The argument is worked out before the wait begins, so this asks for exactly one more run
        // than has ended so far.
        ASSERT_TRUE(waitForRuns(results.size() + 1));
        EXPECT_FALSE(results.last());
        EXPECT_EQ(statuses.first(), QStringLiteral("Aktualizace..."));
        EXPECT_EQ(statuses.last(), QStringLiteral("Chyba aktualizace"));
        EXPECT_FALSE(logWith(QStringLiteral("na serveru selhal")).isEmpty());
        EXPECT_FALSE(schedule->Server.Connected());
        EXPECT_EQ(schedule->ErrorTimer.isActive(), reconnect);
        if (reconnect) {
            // WaitOnError is given in seconds and the timer runs in milliseconds: 7 becomes 7000.
            EXPECT_EQ(schedule->ErrorTimer.interval(), 7000);
        }
        // A failed run must not record a time of last update; the column stays null as no run has
        // succeeded yet.
        EXPECT_TRUE(value(QStringLiteral("SELECT PosledniUpdate FROM System")).isNull());
        // Stops the pending retry, which could otherwise start a run of its own during the next
        // pass and upset the count.
        schedule->ErrorTimer.stop();
    }
}

TEST_F(SyncScheduleTest, TheServersErrorsAreShownOnlyForARunTheUserAskedFor)
{
    QStringList shown;
    schedule->OnServerError = [&shown](const QString &text, const QString &caption) { shown << caption + u'|' + text; };
    ini->WriteBool(QStringLiteral("Database"), QStringLiteral("ReconnectOnError"), false);
    // The order of the cases matters. The last one fails under the timer right after a clean
    // command, and would show a box if the mark of a commanded run outlived that run.
    const struct
    {
        const char *how;
        std::function<void()> start;
        // fails makes the server report an error in this case; seen tells whether the user should
        // get a message about it.
        bool fails, seen;
    } cases[] = {
        {"a command, failing", [this] { schedule->RunUpdateByCommand(false, false); }, true, true},
        {"the timer, failing", [this] { schedule->RunUpdateDB(false, false); }, true, false},
        {"a command, clean", [this] { schedule->RunUpdateByCommand(true, true); }, false, false},
        // A commanded run that ended clean leaves nothing to show at the next.
        {"the timer after a command", [this] { schedule->RunUpdateDB(false, false); }, true, false},
    };
    for (const auto &c : cases) {
        tSyncFaults faults;
        if (c.fails)
            faults.failOps << QStringLiteral("keys");
        // Set in each pass, also when empty, since the faults of the pass before would otherwise
        // stay in force.
        server->SetFaults(faults);
        shown.clear();
        c.start();
        ASSERT_TRUE(waitForRuns(results.size() + 1)) << c.how;
        EXPECT_EQ(results.last(), !c.fails) << c.how;
        // The box comes once the end of the run has been handled.
        QCoreApplication::processEvents();
        if (!c.seen) {
            EXPECT_TRUE(shown.isEmpty()) << c.how << shown.join(u'\n').toStdString();
            continue;
        }
        // Exactly one message is expected, so a failure that is reported twice also fails the
        // test.
        ASSERT_EQ(shown.size(), 1) << c.how;
        EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Chyba z serveru|"))) << c.how;
        EXPECT_TRUE(shown.first().contains(QStringLiteral("na serveru selhal"))) << shown.first().toStdString();
        EXPECT_FALSE(schedule->Server.Connected()) << "the box reports the state the user finds";
    }
}

TEST_F(SyncScheduleTest, ACommandEndsWithOneMessageAndARefusedTokenStopsTheRetries)
{
    QStringList shown;
    schedule->OnServerError = [&shown](const QString &text, const QString &caption) { shown << caption + u'|' + text; };
    schedule->OnServerInfo = [&shown](const QString &text, const QString &caption) { shown << caption + u'|' + text; };
    // Waits for messages and not for finished runs, because here the message is what ends a
    // command, even when no connection comes about.
    const auto waitShown = [&](qsizetype n) {
        QElapsedTimer t;
        t.start();
        while (shown.size() < n && t.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return shown.size() >= n;
    };
    // Kept so that the valid token can be put back after the refusals.
    const QString good = server->Token(150);
    ini->WriteString(QStringLiteral("Database"), QStringLiteral("Token"), QStringLiteral("špatný-klíč"));
    // Both commands: the refusal is said once each, and no connection is tried again.
    for (const bool publish : {false, true}) {
        shown.clear();
        schedule->RunUpdateByCommand(publish, false);
        ASSERT_TRUE(waitShown(1)) << "a refused token says nothing";
        EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Chyba z serveru|Server 127.0.0.1:%1 odmítl přístupový klíč").arg(server->Port())))
            << shown.first().toStdString();
        QElapsedTimer t;
        t.start();
        // Ten retry pauses, 500 ms with the value from SetUp. A schedule that still tried to
        // connect would do so several times in this span and show up in the two checks below.
        while (t.elapsed() < 10 * schedule->RetryMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_FALSE(schedule->Connecting()) << "reconnecting without end with a refused token";
        EXPECT_EQ(shown.size(), 1);
    }
    // The settings have two transports, each with its own host and port. A refusal is an answer
    // from a server that was reached, so it gives no reason to change to the other one.
    EXPECT_EQ(ini->ReadInteger(QStringLiteral("Database"), QStringLiteral("TransportType"), 0), ttIndy)
        << "a refusal switched the transport";
    EXPECT_FALSE(schedule->Refusal().isEmpty());

    // The right token in the settings lifts the refusal; the next command goes through and says so.
    ini->WriteString(QStringLiteral("Database"), QStringLiteral("Token"), good);
    QElapsedTimer t;
    t.start();
    // No command is given here: writing the token has to be enough for the schedule to connect
    // again. The loop waits until the connection stands and the attempt itself has ended, so that
    // the command below finds a settled state.
    while ((!schedule->Server.Connected() || schedule->Connecting()) && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(schedule->Refusal().isEmpty());
    shown.clear();
    schedule->RunUpdateByCommand(false, false);
    ASSERT_TRUE(waitShown(1));
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Informace|Aktualizace databáze proběhla bez chyb."))) << shown.first().toStdString();
    // One more round of events gives a second, unwanted message the chance to arrive before the
    // count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.size(), 1);

    // A server nobody answers at: the command ends with a message, the
    // connection goes on being tried.
    schedule->Server.DisconnectServer();
    // Both transports are pointed at closed ports; with one left open, a change of transport could
    // still find a server.
    ini->WriteInteger(QStringLiteral("Database.indy"), QStringLiteral("port"), closedPort());
    ini->WriteInteger(QStringLiteral("Database.isapi"), QStringLiteral("port"), closedPort());
    ini->WriteString(QStringLiteral("Database.isapi"), QStringLiteral("host"), QStringLiteral("127.0.0.1"));
    shown.clear();
    schedule->RunUpdateByCommand(false, false);
    ASSERT_TRUE(waitShown(1));
    // The text is compared only up to the colon, because the two transports may hold different
    // ports and either could be named.
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Chyba z serveru|Aktualizaci databáze nelze provést: server není dostupný.\n127.0.0.1:")))
        << shown.first().toStdString();
    EXPECT_TRUE(schedule->Connecting());
}

TEST_F(SyncScheduleTest, OpeningConnectsAndRunsByTheSetting)
{
    // RunUpdate 0 stands for automatic runs and 1 for runs on command; the value 2, used in other
    // tests, switches synchronisation off.
    for (int runUpdate : {0, 1}) {
        setUser("RunUpdate", runUpdate);
        bool connected = false;
        QObject::connect(schedule.get(), &tSyncSchedule::connectFinished, [&](bool c) { connected = c; });
        schedule->DatabaseOpened();
        // DatabaseOpened only begins to connect and returns at once. This also holds in the second
        // pass, where the first has left a connection behind.
        ASSERT_TRUE(schedule->Connecting());
        QElapsedTimer t;
        t.start();
        while (schedule->Connecting() && t.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(connected);
        // Automatic runs start right after connecting; manual ones wait.
        EXPECT_EQ(schedule->Running(), runUpdate == 0);
        if (runUpdate == 0) {
            ASSERT_TRUE(waitForRuns(1));
        }
        // The lambda refers to connected, which ends with this pass, so it must be removed before
        // the next one. Only connectFinished is disconnected; the fixture's updateFinished stays.
        QObject::disconnect(schedule.get(), &tSyncSchedule::connectFinished, nullptr, nullptr);
    }
}

// Another database opened while this one still tries to connect, with
// synchronisation off there: the attempts stop and the log says that no
// connection was made.
TEST_F(SyncScheduleTest, ConnectingStoppedByADatabaseWithoutSynchronisationIsLogged)
{
    // With nobody listening, the schedule keeps trying, so it is still connecting when the second
    // database is announced.
    ini->WriteInteger(QStringLiteral("Database.indy"), QStringLiteral("port"), closedPort());
    setUser("RunUpdate", 0);
    // Empty until the signal comes, which tells a missing signal from one that reports false.
    std::optional<bool> connected;
    QObject::connect(schedule.get(), &tSyncSchedule::connectFinished, [&](bool c) { connected = c; });
    schedule->DatabaseOpened();
    ASSERT_TRUE(schedule->Connecting());
    setUser("RunUpdate", 2);
    schedule->DatabaseOpened();
    QElapsedTimer t;
    t.start();
    while (!connected && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(connected.has_value());
    EXPECT_FALSE(*connected);
    EXPECT_FALSE(schedule->Connecting());
    EXPECT_EQ(logWith(QStringLiteral("Nepřipojeno!!!")).size(), 1) << dm->PrubehAktualizace.join(u'\n').toStdString();
    EXPECT_TRUE(results.isEmpty());
}

TEST_F(SyncScheduleTest, SynchronisationSwitchedOffStartsNothing)
{
    setUser("RunUpdate", 2);
    schedule->DatabaseOpened();
    EXPECT_FALSE(schedule->Connecting());
    EXPECT_FALSE(schedule->UpdateData());
    schedule->RunUpdateDB(true, false);
    EXPECT_FALSE(schedule->Connecting());
    EXPECT_FALSE(schedule->Running());
    // The timer is started by hand, so the check shows that StartTimer stops a running timer and
    // does not merely leave an idle one alone.
    schedule->UpdateTimer.start(1000);
    schedule->StartTimer();
    EXPECT_FALSE(schedule->UpdateTimer.isActive());
}

TEST_F(SyncScheduleTest, ATimerTickWaitsAMinuteWhileARecordIsEdited)
{
    setUser("Interval", 5);
    schedule->StartTimer();
    EXPECT_EQ(schedule->UpdateTimer.interval(), 5 * 60000);
    dm->InEditOn();
    // The tick is called directly instead of waited for. Two rounds show that the pause stays at
    // one minute each time and that the timer is armed again.
    for (int i = 0; i < 2; ++i) {
        schedule->UpdateTimerTimer();
        EXPECT_TRUE(schedule->UpdateTimer.isActive());
        EXPECT_EQ(schedule->UpdateTimer.interval(), 60000);
        EXPECT_FALSE(schedule->Connecting() || schedule->Running());
    }
    dm->InEditOff();
    schedule->UpdateTimerTimer();
    // The timer rests during a run and is armed again at its end, so a tick cannot fall into a run
    // under way.
    EXPECT_FALSE(schedule->UpdateTimer.isActive());
    EXPECT_TRUE(schedule->Connecting() || schedule->Running());
    ASSERT_TRUE(waitForRuns(1));
    // The next successful run arms it with the full interval again.
    EXPECT_EQ(schedule->UpdateTimer.interval(), 5 * 60000);
}

TEST_F(SyncScheduleTest, NewAuthorsFollowThePolicy)
{
    serverDb->exec(QStringLiteral("INSERT INTO Zdroje (ID, Name, Certifikovany, Status, LastEdit, LastPub) VALUES "
                                  "(170, 'Certifikovaný', 1, 1, '2026-01-01', ?), (171, 'Neověřený', 0, 1, '2026-01-01', ?)"),
                   {Sync::NowStamp(), Sync::NowStamp()});
    // Under this policy the certified author 170 arrives active, while 171 arrives too but is
    // hidden, with Aktivni 0.
    setUser("NewAuthor", 1);
    schedule->RunUpdateDB(false, false);
    ASSERT_TRUE(waitForRuns(1));
    EXPECT_TRUE(results.first());
    EXPECT_EQ(value(QStringLiteral("SELECT Aktivni FROM Zdroje WHERE ID = 170")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT Aktivni FROM Zdroje WHERE ID = 171")).toInt(), 0);
    // Hiding them stays a local matter.
    EXPECT_EQ(value(QStringLiteral("SELECT TriggerStatus FROM System")).toInt(), 1);
}

TEST_F(SyncScheduleTest, TheRepairPublishesOrIsRefused)
{
    QString shown;
    schedule->OnError = [&](const QString &m) { shown = m; };
    serverDb->exec(QStringLiteral("INSERT INTO Konstrukce (ID, Nazev, Typ, Velikost, Odolnost, MezniStavy, Zdroj, LastEdit, LastPub) "
                                  "VALUES (815, 'Stěna', ' ', ' ', 30, 'EI', 150, '2026-01-01', ?)"),
                   {Sync::NowStamp()});
    // With this value the repair is turned down: RunRepair returns false and tells the reason
    // through OnError. The value 1 set further down lets it run.
    setUser("Comunity", 2);
    EXPECT_FALSE(schedule->RunRepair());
    EXPECT_TRUE(shown.contains(QStringLiteral("Opravu databáze nelze provést")));

    setUser("Comunity", 1);
    schedule->RunUpdateDB(false, false);
    ASSERT_TRUE(waitForRuns(1));
    // The repair has to renumber a record the server already knows, so the construction must have
    // arrived here first.
    ASSERT_EQ(value(QStringLiteral("SELECT count(*) FROM Konstrukce WHERE ID = 815")).toInt(), 1);
    // A local row already holds -815's neighbour: the renumbering must not clash.
    sql(QStringLiteral("INSERT INTO Konstrukce (Nazev, Odolnost, Zdroj) VALUES ('Místní', 15, 150)"));
    ASSERT_TRUE(schedule->RunRepair());
    ASSERT_TRUE(waitForRuns(2));
    EXPECT_TRUE(results.last()) << dm->PrubehAktualizace.join(u'\n').toStdString();
    // Numbers below 1 are local ones. After the run none may remain: 815 is back under its number
    // and the new row has received one from the server.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Konstrukce WHERE ID < 1")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Konstrukce WHERE ID = 815")).toInt(), 1);
    // Two rows, 815 and the local one: publishing the renumbered record again must not create a
    // second copy on the server.
    EXPECT_EQ(serverDb->value(QStringLiteral("SELECT count(*) FROM Konstrukce")).toInt(), 2);
}

// The repair asked for while a run waits on the server stops that run, which
// the log names, and then makes its own.
TEST_F(SyncScheduleTest, TheRepairStopsARunUnderWayAndTheLogSaysSo)
{
    // Runs on command only, so that connecting leaves the schedule idle and the run to be stopped
    // is the one started below.
    setUser("RunUpdate", 1);
    schedule->DatabaseOpened();
    QElapsedTimer t;
    t.start();
    while (schedule->Connecting() && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(schedule->Server.Connected());

    server->Hold();
    // Shared by the timer below and the guard, so that the server is released once, whichever
    // comes first.
    bool released = false;
    // A failure below must not leave the server's thread held for ever.
    const auto unhold = qScopeGuard([&] {
        if (!released)
            server->Release();
    });
    schedule->RunUpdateDB(false, false);
    ASSERT_TRUE(schedule->Running());
    t.restart();
    // The run must have got as far as the held server before the repair is asked for, or there
    // would be nothing waiting to be stopped.
    while (!schedule->Server.InUpdate && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(schedule->Server.InUpdate);
    // The server answers again once the repair has asked the run to stop.
    QTimer::singleShot(0, [&] {
        released = true;
        server->Release();
    });
    ASSERT_TRUE(schedule->RunRepair());
    // Checked right after the call: the stopped run is already in the log when RunRepair returns.
    EXPECT_EQ(logWith(QStringLiteral("Aktualizace stornována!")).size(), 1) << dm->PrubehAktualizace.join(u'\n').toStdString();
    ASSERT_TRUE(waitForRuns(2));
    EXPECT_FALSE(results.first());
    EXPECT_TRUE(results.last()) << dm->PrubehAktualizace.join(u'\n').toStdString();
    // The count is still one after the second run, so the repair's own run was not cancelled as
    // well.
    EXPECT_EQ(logWith(QStringLiteral("Aktualizace stornována!")).size(), 1);
}

// The repair is started from the settings dialog, which keeps the program's
// writes unstamped while it is open: its run goes all the same, the renumbered
// records are stamped as changed while other authors' constructions keep
// their stamps, and the log tells what it did.
TEST_F(SyncScheduleTest, TheRepairRunsAtOnceWhileTheSettingsAreOpenAndIsLogged)
{
    schedule->RunUpdateDB(false, false);
    ASSERT_TRUE(waitForRuns(1));
    // An own construction under a number the server never handed out, and a
    // construction of author 3 (both sides hold it) on an own manufacturer.
    serverDb->exec(QStringLiteral("INSERT INTO Konstrukce (ID, Nazev, Typ, Velikost, Odolnost, MezniStavy, Zdroj, LastEdit, "
                                  "LastPub) VALUES (5001, 'Cizí', ' ', ' ', 30, ' ', 3, '2026-01-01 10:00:00', ?)"),
                   {Sync::NowStamp()});
    // With the triggers off, the rows keep the numbers and stamps given here. The checks below
    // compare LastEdit with exactly 10:00:00 to tell a stamped record from an untouched one.
    status0([&] {
        sql(QStringLiteral("INSERT INTO Vyrobci (ID, Nazev, Zdroj, LastEdit, LastPub) VALUES "
                           "(900, 'Vlastní výrobce', 150, '2026-01-01 10:00:00', '2026-01-01 10:00:01')"));
        sql(QStringLiteral("INSERT INTO Konstrukce (ID, Nazev, Odolnost, Zdroj, LastEdit, LastPub) VALUES "
                           "(5000, 'Vlastní', 30, 150, '2026-01-01 10:00:00', '2026-01-01 10:00:01')"));
        sql(QStringLiteral("INSERT INTO Konstrukce (ID, Nazev, Odolnost, Zdroj, Vyrobce, LastEdit, LastPub) VALUES "
                           "(5001, 'Cizí', 30, 3, 900, '2026-01-01 10:00:00', '2026-01-01 10:00:01')"));
    });
    dm->SetWritesUnstamped(true);
    ASSERT_TRUE(schedule->RunRepair());
    // Read before any wait, so the renumbering and the stamp come from RunRepair itself and not
    // from the run that follows. The dates are text in year-first order, so comparing them as text
    // compares the times.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Konstrukce WHERE Nazev = 'Vlastní' AND ID < 0 AND "
                                   "LastEdit > '2026-01-01 10:00:00'")).toInt(), 1)
        << "the own record is not stamped as changed";
    // Gives 1 only if both parts hold: manufacturer 900 now has a negative number that the
    // construction points to, and the construction's own stamp is unchanged.
    EXPECT_EQ(value(QStringLiteral("SELECT Vyrobce < 0 AND LastEdit = '2026-01-01 10:00:00' FROM Konstrukce WHERE ID = 5001")).toInt(),
              1)
        << "another author's construction did not follow its manufacturer or was stamped";
    // The wait comes before the writes are stamped again, since the run has to go while the
    // settings are still open.
    ASSERT_TRUE(waitForRuns(2)) << "no run followed the repair";
    dm->SetWritesUnstamped(false);
    EXPECT_TRUE(results.last()) << dm->PrubehAktualizace.join(u'\n').toStdString();
    // Looked up by name, because the server picks the new number; the same number must then lead
    // to the same record there.
    const qint64 id = value(QStringLiteral("SELECT ID FROM Konstrukce WHERE Nazev = 'Vlastní'")).toLongLong();
    EXPECT_GT(id, 0);
    EXPECT_EQ(serverDb->value(QStringLiteral("SELECT Nazev FROM Konstrukce WHERE ID = ?"), {id}).toString(),
              QStringLiteral("Vlastní"));
    // One construction, 5000, and one manufacturer, 900. Construction 5001 belongs to author 3 and
    // is not counted, though its reference was changed.
    EXPECT_EQ(logWith(QStringLiteral("Oprava dat: vlastní záznamy autora 150 dostaly místní čísla (konstrukce 1, dlouhé "
                                     "popisy 0, krátké popisy 0, výrobci 1)")).size(),
              1);
    EXPECT_EQ(logWith(QStringLiteral("Oprava dat – Konstrukce: staženo")).size(), 1);
    EXPECT_EQ(logWith(QStringLiteral("Oprava dat dokončena")).size(), 1);
}

// A run goes where the settings point: a connection made to another server
// is dropped before the run, and the run connects anew.
TEST_F(SyncScheduleTest, ARunGoesToTheServerTheSettingsNowName)
{
    schedule->RunUpdateDB(false, false);
    ASSERT_TRUE(waitForRuns(1));
    ASSERT_TRUE(schedule->Server.Connected());
    tServerThread other(dir.path() + QStringLiteral("/other.db"));
    ASSERT_TRUE(other.Begin({150}));
    // Port and token change together, as the second server has a token of its own for author 150.
    ini->WriteInteger(QStringLiteral("Database.indy"), QStringLiteral("port"), other.Port());
    ini->WriteString(QStringLiteral("Database"), QStringLiteral("Token"), other.Token(150));
    schedule->RunUpdateDB(false, false);
    ASSERT_TRUE(waitForRuns(2));
    EXPECT_TRUE(results.last()) << dm->PrubehAktualizace.join(u'\n').toStdString();
    EXPECT_EQ(schedule->Server.Port(), other.Port());
    tRawDb otherDb(dir.path() + QStringLiteral("/other.db"));
    // The author's row in the second server's own file proves that the run went there, not merely
    // that the port was taken over.
    EXPECT_EQ(otherDb.value(QStringLiteral("SELECT count(*) FROM Zdroje WHERE ID = 150")).toInt(), 1);
    EXPECT_EQ(logWith(QStringLiteral("Nastavení serveru se změnilo")).size(), 1);
}

TEST_F(SyncScheduleTest, TheTokensAuthorNumberIsTakenOnConnecting)
{
    // The token the office gave this installation belongs to author 160.
    ini->WriteString(QStringLiteral("Database"), QStringLiteral("Token"), server->Token(160));
    // Recorded under 150, the author the local database was created for, so the change to 160 has
    // an existing record to carry along.
    sql(QStringLiteral("INSERT INTO Konstrukce (Nazev, Odolnost, Zdroj) VALUES ('Stěna', 30, 150)"));
    schedule->RunUpdateDB(true, false);
    ASSERT_TRUE(waitForRuns(1));
    EXPECT_TRUE(results.first()) << dm->PrubehAktualizace.join(u'\n').toStdString();
    // The new author must show in four places: the open database, its saved setting, the existing
    // local record and the copy sent to the server.
    EXPECT_EQ(dm->Zdroj(), 160);
    EXPECT_EQ(gDBIni->ReadInteger(QStringLiteral("UserConfig"), QStringLiteral("Serial"), 0), 160);
    EXPECT_EQ(value(QStringLiteral("SELECT Zdroj FROM Konstrukce WHERE Nazev = 'Stěna'")).toInt(), 160);
    EXPECT_EQ(serverDb->value(QStringLiteral("SELECT Zdroj FROM Konstrukce WHERE Nazev = 'Stěna'")).toInt(), 160);
}

// Without a token the program synchronises with nobody: nothing connects,
// no timer runs, and a command hears that synchronisation is off and where
// it is turned on, not that the server is out of reach. A token entered
// later is taken up without a command.
TEST_F(SyncScheduleTest, WithoutATokenNothingConnectsAndACommandSaysItIsOff)
{
    ini->WriteString(QStringLiteral("Database"), QStringLiteral("Token"), QString());
    // Two lists keep notices and errors apart, so a message sent through the wrong callback is
    // noticed.
    QStringList infos, errors;
    schedule->OnServerInfo = [&](const QString &text, const QString &caption) { infos << caption + u'|' + text; };
    schedule->OnServerError = [&](const QString &text, const QString &caption) { errors << caption + u'|' + text; };
    schedule->DatabaseOpened();
    EXPECT_FALSE(schedule->Connecting());
    schedule->StartTimer();
    EXPECT_FALSE(schedule->UpdateTimer.isActive());
    for (const bool publish : {false, true}) {
        infos.clear();
        schedule->RunUpdateByCommand(publish, false);
        QCoreApplication::processEvents();
        EXPECT_FALSE(schedule->Connecting());
        EXPECT_FALSE(schedule->Running());
        ASSERT_EQ(infos.size(), 1);
        EXPECT_EQ(infos.first(), QStringLiteral("Synchronizace vypnuta|") + tSyncSchedule::OffText());
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    // The search minds the case, so a line saying Nepřipojeno would not count as a connection
    // here.
    EXPECT_TRUE(logWith(QStringLiteral("Připojeno")).isEmpty());

    // Nothing but the setting is touched. The loop then waits for a run that the schedule has to
    // start by itself.
    ini->WriteString(QStringLiteral("Database"), QStringLiteral("Token"), server->Token(150));
    QElapsedTimer t;
    t.start();
    while (results.isEmpty() && t.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    ASSERT_EQ(results.size(), 1) << "no run once the token was there";
    EXPECT_TRUE(results.first()) << dm->PrubehAktualizace.join(u'\n').toStdString();
}

// Another database opened under a connection made for the one before (the
// schedule told of it, or not): its own records go out under the token's
// author, and the run goes through.
TEST_F(SyncScheduleTest, AnotherDatabaseSynchronisesUnderTheTokensAuthor)
{
    schedule->RunUpdateDB(false, false);
    ASSERT_TRUE(waitForRuns(1));
    int author = 4320;
    for (const bool told : {false, true}) {
        // The pass without notice needs a connection left over from the database before, as that
        // is the case it tests; the other pass does not depend on one.
        ASSERT_TRUE(schedule->Server.Connected() || told);
        // Gives each pass its own author, 4321 and then 4322, and with it a folder, a file and a
        // record name that cannot be mixed up.
        ++author;
        const QString folder = dir.path() + QStringLiteral("/pobocka%1").arg(author);
        const QString other = folder + QStringLiteral("/Velodan.db");
        const QString name = QStringLiteral("Příčka %1").arg(author);
        ASSERT_TRUE(dm->CreateNewDatabase(other));
        ASSERT_TRUE(dm->CreateUserDatabase(folder + QStringLiteral("/User.db")));
        {
            // The block closes both raw connections before dm opens the same files.
            tRawDb user(folder + QStringLiteral("/User.db"));
            user.exec(QStringLiteral("INSERT INTO Config VALUES ('*', 'UserConfig', 'Serial', ?)"), {author});
            tRawDb raw(other);
            raw.exec(QStringLiteral("INSERT INTO Konstrukce (Nazev, Odolnost, Zdroj) VALUES (?, 30, ?)"), {name, author});
        }
        dm->OpenDatabase(other, 0);
        // Confirms the starting point: the database opens under its own author, so the 150
        // expected after the run can only have come from the token.
        ASSERT_EQ(dm->Zdroj(), author);
        if (told)
            schedule->DatabaseOpened();
        schedule->RunUpdateDB(true, false);
        ASSERT_TRUE(waitForRuns(results.size() + 1)) << told;
        EXPECT_TRUE(results.last()) << told << dm->PrubehAktualizace.join(u'\n').toStdString();
        EXPECT_EQ(dm->Zdroj(), 150) << told;
        // The record was added without a number from the server; none below 1 may be left once it
        // has been published.
        EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Konstrukce WHERE ID < 1")).toInt(), 0) << told;
        EXPECT_EQ(serverDb->value(QStringLiteral("SELECT Zdroj FROM Konstrukce WHERE Nazev = ?"), {name}).toInt(), 150)
            << told;
    }
}

} // namespace
