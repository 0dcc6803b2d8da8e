// The program's database module over the real construction database: what
// a first start in an empty home makes, and what a later start keeps.

#include "DataFolders.h"
#include "DatabaseModule.h"
#include "Functions.h"
#include "IniFiles.h"
#include "MainWindow.h"
#include "ShellFakes.h"
#include "SyncSchedule.h"
#include "SyncSetup.h"
#include "Tdm.h"
#include "TestMain.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DatabaseModuleTest : public ::testing::Test
{
protected:
    void SetUp() override { ClearDocuments(); }

    // The start-up's modules in their order: the database, its server
    // link, the settings and the main window that opens the database.
    std::unique_ptr<T_MainVelodan> start(TDatabaseModule &db)
    {
        db.Dialogs().ask = ask.proc();
        db.CreateServer();
        TShellModules m;
        m.database = &db;
        m.documents = &documents;
        m.settings = &settings.ini;
        m.ask = ask.proc();
        return std::make_unique<T_MainVelodan>(m);
    }

    QString databaseFile(const QString &name) const { return QDir(DataDir(kSubDatabaze)).filePath(name); }

    ShellSettings settings;
    FakeDocuments documents;
    FakeAsk ask;
};

// A first start asks nothing: both databases are made and opened. The link
// to the server starts connecting at once (runs are automatic by default)
// when a token is entered; without one the program synchronises with nobody
// and tries no connection.
TEST_F(DatabaseModuleTest, AFirstStartCreatesBothDatabasesOpensThemAndConnectsWithoutAQuestionOnlyWithAToken)
{
    for (const bool withToken : {true, false}) {
        SCOPED_TRACE(withToken ? "with a token" : "without a token");
        ClearDocuments();
        ShellSettings fresh;
        FakeAsk asked;
        QTemporaryDir dir;
        DoneConfig();
        InitConfig(dir.filePath(QStringLiteral("program.ini")));
        const auto done = qScopeGuard([] { DoneConfig(); });
        if (withToken) {
            // The office's server as the user enters it; nothing needs to answer there.
            QString error;
            ASSERT_TRUE(WriteServerSetup(nullptr, {QStringLiteral("127.0.0.1:9"), QStringLiteral("klíč")}, error))
                << error.toStdString();
        }
        ASSERT_FALSE(QFileInfo::exists(databaseFile(QStringLiteral("Velodan.db"))));
        TDatabaseModule db;
        db.Dialogs().ask = asked.proc();
        db.CreateServer();
        TShellModules m;
        m.database = &db;
        m.documents = &documents;
        m.settings = &fresh.ini;
        m.ask = asked.proc();
        auto main = std::make_unique<T_MainVelodan>(m);
        EXPECT_TRUE(asked.asked.isEmpty()) << asked.asked.value(0).text.toStdString();
        EXPECT_TRUE(QFileInfo(databaseFile(QStringLiteral("Velodan.db"))).size() > 0);
        EXPECT_TRUE(QFileInfo(databaseFile(QStringLiteral("User.db"))).size() > 0);
        ASSERT_TRUE(db.Enabled());
        EXPECT_EQ(QFileInfo(db.Dm().FileName()).canonicalFilePath(),
                  QFileInfo(databaseFile(QStringLiteral("Velodan.db"))).canonicalFilePath());
        // The user database is attached: the shipped settings reached it.
        EXPECT_GT(db.SelectAsInteger(QStringLiteral("SELECT count(*) FROM UserDB.Config")), 0);
        ASSERT_TRUE(db.Sync());
        EXPECT_EQ(db.Sync()->Connecting(), withToken);
        EXPECT_FALSE(db.TerminateRequested());
    }
}

TEST_F(DatabaseModuleTest, ALaterStartOpensTheExistingDatabaseAndKeepsItsRecords)
{
    {
        TDatabaseModule db;
        auto main = start(db);
        ASSERT_TRUE(db.Enabled());
        db.RunScript(QStringLiteral("CREATE TABLE Znacka (Hodnota INTEGER); INSERT INTO Znacka VALUES (42)"),
                     QStringLiteral(";"), false);
    }
    TDatabaseModule db;
    auto main = start(db);
    ASSERT_TRUE(db.Enabled());
    EXPECT_EQ(db.SelectAsInteger(QStringLiteral("SELECT Hodnota FROM Znacka")), 42);
    EXPECT_TRUE(ask.asked.isEmpty());
}

TEST_F(DatabaseModuleTest, AMissingDatabaseDeclinedLeavesTheProgramWithoutIt)
{
    // Not a first start: the version was seen before, so nothing is created
    // unasked, and the missing file is asked about.
    for (const QString &sub : {kSubVypocty, kSubVysledky, kSubDatabaze, kSubSablony})
        QDir().mkpath(DataDir(sub));
    settings.ini.WriteString(QStringLiteral("Program"), QStringLiteral("aVerze"),
                             settings.ini.ReadString(QStringLiteral("Program"), QStringLiteral("Verze"),
                                                     GetVersionValue(QStringLiteral("FileVersion"))));
    ask.answers = {mrCancel};
    TDatabaseModule db;
    auto main = start(db);
    ASSERT_GE(ask.asked.size(), 2);
    EXPECT_TRUE(ask.asked[0].text.contains(QStringLiteral("Přejete si vytvořit novou databázi?")));
    EXPECT_TRUE(ask.asked[0].style & MB_DEFBUTTON3);
    EXPECT_TRUE(ask.asked[1].text.contains(QStringLiteral("Funkce programu budou omezeny")));
    EXPECT_FALSE(db.Enabled());
    EXPECT_FALSE(QFileInfo::exists(databaseFile(QStringLiteral("Velodan.db"))));
    EXPECT_FALSE(db.Sync()->Connecting());
}

TEST_F(DatabaseModuleTest, TheProgramWorksAsItsOwnAuthorAcrossStarts)
{
    int own = 0;
    {
        TDatabaseModule db;
        auto main = start(db);
        ASSERT_TRUE(db.Enabled());
        own = db.Dm().Zdroj();
        EXPECT_GT(own, 100);
        EXPECT_EQ(db.SelectAsInteger(QStringLiteral("SELECT Aktivni FROM Zdroje WHERE ID = %1").arg(own)), 1);
        db.RunScript(QStringLiteral("UPDATE UserDB.Config SET Hodnota = 'Ing. Nováková' "
                                    "WHERE Sekce = 'UserConfig' AND Identifikator = 'Name'"),
                     QStringLiteral(";"), false);
    }
    TDatabaseModule db;
    auto main = start(db);
    EXPECT_EQ(db.Dm().Zdroj(), own);
    EXPECT_EQ(db.SelectAsInteger(QStringLiteral("SELECT count(*) FROM UserDB.Config WHERE Sekce = 'UserConfig' "
                                                "AND Identifikator = 'Name' AND Hodnota = 'Ing. Nováková'")),
              1);
}

TEST_F(DatabaseModuleTest, AnUpgradeWhileTheProgramRunsClosesItsMainWindow)
{
    TDatabaseModule db;
    auto main = start(db);
    ASSERT_TRUE(db.Enabled());
    main->show();
    QStringList restarted;
    db.Dm().SetRestartRunner([&restarted](const QStringList &args) { restarted = args; });
    // What the database window's "Otevřít databázi..." does with an older file.
    db.Dm().RunRestartProgram();
    EXPECT_EQ(restarted.value(0), QStringLiteral("$$$"));
    for (int i = 0; i < 10 && main->isVisible(); ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(main->isVisible()) << "the old program would run beside the restarted one";
    EXPECT_TRUE(db.TerminateRequested());
}

} // namespace
