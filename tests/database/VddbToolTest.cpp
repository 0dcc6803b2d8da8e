/*
 * Runs the command-line tool against a database in the fixture's directory and judges it by its
 * exit code, by its Czech messages and by what is left on disk. Code 0 stands for success, 1 for a
 * refusal or a failed statement and 2 for wrong use. Tests of unusual files let create() make an
 * ordinary one, then change it with SQL through tRawDb before the tool starts. Where a refusal
 * must not touch the file, its hash is taken before the run and compared after it.
 */
#include "DbFixture.h"
#include "RunTool.h"

namespace {

// The build has to define the macro as a string literal, because QStringLiteral builds the string
// at compile time.
const QString kTool = QStringLiteral(VDDB_TOOL_PATH);

using VddbTool = DbFixture;

TEST_F(VddbTool, CreateOpenAndRefuseToOverwrite)
{
    const ToolResult created = runTool(kTool, {QStringLiteral("create"), dir.path()});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_TRUE(created.out.contains(QStringLiteral("Vytvořeno")));
    EXPECT_TRUE(QFile::exists(userFile()));
    // Taken between the two runs, so it covers the finished new file; the refused second create
    // must leave these very bytes.
    const QByteArray before = fileHash(dbFile());

    const ToolResult again = runTool(kTool, {QStringLiteral("create"), dir.path()});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("již existuje"))) << again.err.toStdString();
    EXPECT_EQ(fileHash(dbFile()), before);

    const ToolResult opened = runTool(kTool, {QStringLiteral("open"), dir.path()});
    ASSERT_EQ(opened.exitCode, 0) << opened.err.toStdString();
    // A new file carries version 13. The upgrade test below names 13 too, so a new schema version
    // changes both places.
    EXPECT_TRUE(opened.out.contains(QStringLiteral("VerzeDB: 13")));
    EXPECT_TRUE(opened.out.contains(QStringLiteral("Konstrukce: 0")));
}

TEST_F(VddbTool, OpenOfAMissingDatabaseCreatesNothing)
{
    const ToolResult r = runTool(kTool, {QStringLiteral("open"), dir.path()});
    EXPECT_EQ(r.exitCode, 1);
    // The exit code alone would not show an empty database left behind by the attempt to open it.
    EXPECT_FALSE(QFile::exists(dbFile()));
}

TEST_F(VddbTool, AFileOfANewerProgramIsRefusedWithOneMessage)
{
    create();
    {
        // The inner block ends raw's life before the tool starts; the result is read later through
        // a new object.
        tRawDb raw(dbFile());
        raw.exec(QStringLiteral("UPDATE System SET VerzeDB = 99"));
    }
    const ToolResult r = runTool(kTool, {QStringLiteral("open"), dir.path()});
    EXPECT_EQ(r.exitCode, 1);
    // Counting, instead of contains, also catches a message printed twice.
    EXPECT_EQ(r.err.count(QStringLiteral("Na databázi byla spuštěna novější verze programu!")), 1) << r.err.toStdString();
    tRawDb raw(dbFile());
    EXPECT_EQ(raw.value(QStringLiteral("SELECT VerzeDB FROM System")).toInt(), 99);
}

TEST_F(VddbTool, UpgradeBringsAnOlderFileForward)
{
    create();
    {
        tRawDb raw(dbFile());
        // Only the stored number goes back. The tables stay as create() made them, so the step
        // from 12 to 13 runs on a current schema.
        raw.exec(QStringLiteral("UPDATE System SET VerzeDB = 12"));
    }
    const ToolResult r = runTool(kTool, {QStringLiteral("upgrade"), dbFile()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("z verze 12 na verzi 13"))) << r.out.toStdString();
    tRawDb raw(dbFile());
    EXPECT_EQ(raw.value(QStringLiteral("SELECT VerzeDB FROM System")).toInt(), 13);
    // A second run has nothing to do and must say so, which also shows that the first one stored
    // the new number.
    const ToolResult current = runTool(kTool, {QStringLiteral("upgrade"), dbFile()});
    EXPECT_TRUE(current.out.contains(QStringLiteral("aktuální verzi 13"))) << current.out.toStdString();
}

TEST_F(VddbTool, ScriptReportsFailingStatementsAndRunsTheRest)
{
    create();
    const QString script = dir.path() + QStringLiteral("/opravy.sql");
    {
        // The block closes the file and so flushes the buffered text before the tool reads it.
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The doubled quote stands for one quote inside the SQL literal, so the stored value is
        // O'Neill. The second statement fails because it names a table that the test never
        // creates.
        f.write("INSERT INTO Podklady (Podklad) VALUES ('O''Neill');\nINSERT INTO Nikde VALUES (1);\n");
    }
    const ToolResult r = runTool(kTool, {QStringLiteral("script"), dbFile(), script});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Nikde"))) << r.err.toStdString();
    tRawDb raw(dbFile());
    // One row shows that the failing statement did not undo the insert before it.
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM Podklady WHERE Podklad = 'O''Neill'")).toInt(), 1);
}

// A file from elsewhere whose view or trigger holds a recursive query
// without an end kept the opening busy for good, growing by tens of
// megabytes a second. It is refused at once and left as it was.
TEST_F(VddbTool, AViewOrTriggerThatNeverEndsIsRefusedAtOnce)
{
    // Counts 1, 2, 3 and so on with no condition to stop it. The trailing space lets each case
    // append its own SELECT.
    const QString endless = QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) ");
    struct Case
    {
        const char *what;
        QStringList statements;
        const char *message;
    };
    // Both queries look for negative numbers in a series that only grows, so they would run on
    // without giving a row. In the second case the UPDATE must come before the trigger: the other
    // way round it would fire the trigger inside the test itself.
    const Case cases[] = {
        {"the view of the constructions",
         {QStringLiteral("DROP VIEW KonstrukceView"),
          QStringLiteral("CREATE VIEW KonstrukceView AS ") + endless
              + QStringLiteral("SELECT K.* FROM n, Konstrukce K WHERE K.ID = -x")},
         "pohled „KonstrukceView“ obsahuje rekurzivní dotaz"},
        {"a trigger of the opening's own update",
         {QStringLiteral("UPDATE System SET TriggerStatus = 0"),
          QStringLiteral("CREATE TRIGGER Nekonecno AFTER UPDATE ON System BEGIN INSERT INTO Podklady (Podklad) ")
              + endless + QStringLiteral("SELECT x FROM n WHERE x < 0; END")},
         "spouštěč s rekurzivním dotazem"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so both files go and the second case does not inherit the
        // first one's view.
        QFile::remove(dbFile());
        QFile::remove(userFile());
        create();
        {
            tRawDb raw(dbFile());
            for (const QString &sql : c.statements)
                raw.exec(sql);
        }
        const QByteArray before = fileHash(dbFile());
        const ToolResult r = runTool(kTool, {QStringLiteral("open"), dir.path()}, 30000);
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_EQ(fileHash(dbFile()), before);
    }
}

// A view can be finite and still far larger than any database of the
// program: a ten-way cross join in place of the view of the constructions
// kept the opening busy for minutes and took gigabytes. The opening has a
// budget of the database engine's work; past it the file is refused with a
// message, in a moment, and left as it was.
TEST_F(VddbTool, AViewFarLargerThanAnyDatabaseIsInterruptedWithAMessage)
{
    create();
    {
        tRawDb raw(dbFile());
        raw.exec(QStringLiteral("CREATE TABLE Deset (x INTEGER)"));
        raw.exec(QStringLiteral("INSERT INTO Deset VALUES (0), (1), (2), (3), (4), (5), (6), (7), (8), (9)"));
        QString join = QStringLiteral("Deset t0");
        // Gives t0 to t9, ten tables of ten rows each, so the join has 10^10 combinations for each
        // row of Konstrukce.
        for (int i = 1; i < 10; ++i)
            join += QStringLiteral(" CROSS JOIN Deset t%1").arg(i);
        raw.exec(QStringLiteral("DROP VIEW KonstrukceView"));
        raw.exec(QStringLiteral("CREATE VIEW KonstrukceView AS SELECT K.* FROM ") + join
                 + QStringLiteral(" CROSS JOIN Konstrukce K"));
    }
    const QByteArray before = fileHash(dbFile());
    const ToolResult r = runTool(kTool, {QStringLiteral("open"), dir.path()}, 60000);
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("otevírání bylo přerušeno"))) << r.err.toStdString();
    EXPECT_EQ(fileHash(dbFile()), before);
}

TEST_F(VddbTool, WrongUseShowsHowToUseIt)
{
    const ToolResult r = runTool(kTool, {QStringLiteral("smaž")});
    EXPECT_EQ(r.exitCode, 2);
    // With startsWith, no other message may come before the usage text.
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("Použití:")));
}

} // namespace
