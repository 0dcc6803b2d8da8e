// The database window's update and publish commands over the program's
// synchronisation schedule, against the server on loopback.

#include "DbUiFixture.h"
#include "DBIniFiles.h"
#include "DataSetModel.h"
#include "DbGrid.h"
#include "IniFiles.h"
#include "MainDB.h"
#include "SyncAccess.h"
#include "SyncFixture.h"
#include "SyncSchedule.h"

#include <QAction>
#include <QElapsedTimer>
#include <QTableView>

namespace {

// Runs the window against a real schedule and a loopback server, with results collecting the
// outcome of each run finished since SetUp. The window finds the schedule through the program-wide
// pointer, not through its constructor, so SetUp publishes the schedule before a test calls
// open().
class MainDBSyncTest : public DbUiFixture
{
protected:
    void SetUp() override
    {
        DbUiFixture::SetUp();
        InitConfig(dir.path() + QStringLiteral("/program.ini"));
        gDBIni->WriteString(QStringLiteral("UserConfig"), QStringLiteral("Name"), QStringLiteral("tester"));
        server = std::make_unique<tServerThread>(dir.path() + QStringLiteral("/server.db"));
        // Port and token are asked for only after Begin, and the settings file holds both before
        // the schedule is built over it.
        ASSERT_TRUE(server->Begin({150}));
        ini = std::make_unique<tKorIniFile>(dir.path() + QStringLiteral("/settings.ini"));
        ini->WriteString(QStringLiteral("Database.indy"), QStringLiteral("host"), QStringLiteral("127.0.0.1"));
        ini->WriteInteger(QStringLiteral("Database.indy"), QStringLiteral("port"), server->Port());
        ini->WriteString(QStringLiteral("Database"), QStringLiteral("Token"), server->Token(150));
        schedule = std::make_unique<tSyncSchedule>(*dm, ini.get());
        schedule->RetryMs = 50;
        // The connection has no context object and captures this, so it lasts as long as the
        // schedule; TearDown destroys the schedule while results still exists.
        QObject::connect(schedule.get(), &tSyncSchedule::updateFinished, [this](bool clean) { results << clean; });
        SetProgramSyncSchedule(schedule.get());
    }
    void TearDown() override
    {
        // The window goes first, while the schedule it uses still lives. The program-wide pointer
        // is cleared next, so it does not name a dying schedule, and the configuration outlives
        // them all.
        window.reset();
        SetProgramSyncSchedule(nullptr);
        schedule.reset();
        server.reset();
        DoneConfig();
        DbUiFixture::TearDown();
    }
    T_MainDB &open()
    {
        window = std::make_unique<T_MainDB>();
        window->show();
        return *window;
    }
    // n counts all runs since SetUp, not new ones: after a first run, waitForRuns(2) waits for one
    // more. The loop pumps events so that the schedule can make progress on this thread, and a
    // timeout returns false instead of hanging the test.
    bool waitForRuns(qsizetype n)
    {
        QElapsedTimer t;
        t.start();
        while (results.size() < n && t.elapsed() < kBrokenServerMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        return results.size() >= n;
    }
    void setUser(const char *key, int value) { gDBIni->WriteInteger(QStringLiteral("UserConfig"), QLatin1String(key), value); }

    std::unique_ptr<tServerThread> server;
    std::unique_ptr<tKorIniFile> ini;
    std::unique_ptr<tSyncSchedule> schedule;
    std::unique_ptr<T_MainDB> window;
    QList<bool> results;
};

TEST_F(MainDBSyncTest, UpdateStartsARunAndWaitsForItsEnd)
{
    T_MainDB &w = open();
    ASSERT_TRUE(w.Action18->isEnabled());
    ASSERT_TRUE(w.Action19->isEnabled());
    // The first run connects first.
    w.Action18->trigger();
    ASSERT_TRUE(waitForRuns(1));
    EXPECT_TRUE(results.first()) << dm->PrubehAktualizace.join(u'\n').toStdString();
    w.UpdateActions();
    EXPECT_TRUE(w.Action18->isEnabled());
    // Connected, the next one runs at once; while it holds the database
    // neither command nor the whole-database work is offered.
    w.Action19->trigger();
    // No event is processed between the trigger and these checks, so the run has to start, and the
    // commands have to be disabled, within the trigger itself.
    EXPECT_TRUE(schedule->Running());
    EXPECT_FALSE(w.Action18->isEnabled());
    EXPECT_FALSE(w.Action19->isEnabled());
    EXPECT_FALSE(w.Action17->isEnabled());
    ASSERT_TRUE(waitForRuns(2));
    EXPECT_EQ(dm->PrubehAktualizace.filter(QStringLiteral("Spuštění aktualizace")).size(), 2);
    w.UpdateActions();
    EXPECT_TRUE(w.Action18->isEnabled());
    EXPECT_TRUE(w.Action17->isEnabled());
}

struct CommandCase
{
    const char *what;
    bool publish;     // Action19 rather than Action18
    int typUpdate;    // "UserConfig"/"TypUpdate"
    int comunity;     // "UserConfig"/"Comunity"
    bool allRecords;  // the run takes every record, not the changed ones
    bool publishes;   // the run sends this installation's records
};

void PrintTo(const CommandCase &c, std::ostream *os)
{
    *os << c.what;
}

class MainDBSyncCommandTest : public MainDBSyncTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(MainDBSyncCommandTest, TheRunIsAskedFor)
{
    const CommandCase &c = GetParam();
    setUser("TypUpdate", c.typUpdate);
    setUser("Comunity", c.comunity);
    T_MainDB &w = open();
    (c.publish ? w.Action19 : w.Action18)->trigger();
    ASSERT_TRUE(waitForRuns(1));
    // Both flags are read after the run has ended and must still hold what the command asked for.
    // TypUpdate 1 turns UpdateAllRecords off for either command, while PublicMyData depends on the
    // command alone.
    EXPECT_EQ(schedule->Server.UpdateAllRecords, c.allRecords);
    EXPECT_EQ(schedule->Server.PublicMyData, c.publishes);
}

// The generator names the cases case0 to case3, because a test name may hold only letters, digits
// and underscores, and the texts in what contain spaces and commas.
INSTANTIATE_TEST_SUITE_P(
    Commands, MainDBSyncCommandTest,
    ::testing::Values(CommandCase{"update, full", false, 0, 1, true, false},
                      CommandCase{"update, quick by the setting", false, 1, 1, false, false},
                      CommandCase{"publish, full", true, 0, 1, true, true},
                      CommandCase{"publish, quick by the setting", true, 1, 1, false, true}),
    [](const ::testing::TestParamInfo<CommandCase> &info) { return "case" + std::to_string(info.index); });

TEST_F(MainDBSyncTest, CommandsFollowTheSettingsAndTheSchedule)
{
    T_MainDB &w = open();
    setUser("RunUpdate", 2);
    w.UpdateActions();
    EXPECT_FALSE(w.Action18->isEnabled());
    // RunUpdate goes back to 0 first, so that the disabled Action19 below can come only from
    // Comunity being 2.
    setUser("RunUpdate", 0);
    setUser("Comunity", 2);
    w.UpdateActions();
    EXPECT_TRUE(w.Action18->isEnabled());
    EXPECT_FALSE(w.Action19->isEnabled());
    // Without the program's schedule (tools, tests) nothing is offered.
    setUser("Comunity", 0);
    SetProgramSyncSchedule(nullptr);
    w.UpdateActions();
    EXPECT_FALSE(w.Action18->isEnabled());
    EXPECT_FALSE(w.Action19->isEnabled());
    SetProgramSyncSchedule(schedule.get());
    // Destroying a registered schedule must clear the program-wide pointer by itself, without a
    // call to SetProgramSyncSchedule(nullptr).
    schedule.reset();
    EXPECT_EQ(ProgramSyncSchedule(), nullptr);
}

TEST_F(MainDBSyncTest, TheGridShowsCzechDatesAndSortsThemInTimeOrder)
{
    const qint64 a = addKonstrukce(QStringLiteral("Stěna"), 60, QStringLiteral("REI"));
    const qint64 b = addKonstrukce(QStringLiteral("Strop"), 90, QStringLiteral("REI"));
    // One date is stored with a time and one without. The grid shows a time only for the first and
    // writes day and month without leading zeros: 2024-11-02 08:15:00 becomes 2.11.2024 8:15:00.
    sql(QStringLiteral("UPDATE Konstrukce SET DatumUpravy = '2024-11-02 08:15:00' WHERE ID = ?"), {a});
    sql(QStringLiteral("UPDATE Konstrukce SET DatumUpravy = '2023-12-30' WHERE ID = ?"), {b});
    dm->RefreshKonstrukce();
    T_MainDB &w = open();
    QAbstractItemModel *model = w.cxGrid1->View()->model();
    const int column = w.cxGrid1->ColumnOf(QStringLiteral("DatumUpravy"));
    ASSERT_GE(column, 0);
    ASSERT_EQ(model->rowCount(), 2);
    // As texts "2.11.2024" would come before "30.12.2023".
    w.cxGrid1->View()->sortByColumn(column, Qt::AscendingOrder);
    EXPECT_EQ(model->index(0, column).data().toString(), QStringLiteral("30.12.2023"));
    EXPECT_EQ(model->index(1, column).data().toString(), QStringLiteral("2.11.2024 8:15:00"));
}

} // namespace
