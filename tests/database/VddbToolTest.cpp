#include "DbFixture.h"
#include "RunTool.h"

namespace {

const QString kTool = QStringLiteral(VDDB_TOOL_PATH);

using VddbTool = DbFixture;

TEST_F(VddbTool, CreateOpenAndRefuseToOverwrite)
{
    const ToolResult created = runTool(kTool, {QStringLiteral("create"), dir.path()});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_TRUE(created.out.contains(QStringLiteral("Vytvořeno")));
    EXPECT_TRUE(QFile::exists(userFile()));
    const QByteArray before = fileHash(dbFile());

    const ToolResult again = runTool(kTool, {QStringLiteral("create"), dir.path()});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("již existuje"))) << again.err.toStdString();
    EXPECT_EQ(fileHash(dbFile()), before);

    const ToolResult opened = runTool(kTool, {QStringLiteral("open"), dir.path()});
    ASSERT_EQ(opened.exitCode, 0) << opened.err.toStdString();
    EXPECT_TRUE(opened.out.contains(QStringLiteral("VerzeDB: 13")));
    EXPECT_TRUE(opened.out.contains(QStringLiteral("Konstrukce: 0")));
}

TEST_F(VddbTool, OpenOfAMissingDatabaseCreatesNothing)
{
    const ToolResult r = runTool(kTool, {QStringLiteral("open"), dir.path()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(QFile::exists(dbFile()));
}

TEST_F(VddbTool, AFileOfANewerProgramIsRefusedWithOneMessage)
{
    create();
    {
        tRawDb raw(dbFile());
        raw.exec(QStringLiteral("UPDATE System SET VerzeDB = 99"));
    }
    const ToolResult r = runTool(kTool, {QStringLiteral("open"), dir.path()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.count(QStringLiteral("Na databázi byla spuštěna novější verze programu!")), 1) << r.err.toStdString();
    tRawDb raw(dbFile());
    EXPECT_EQ(raw.value(QStringLiteral("SELECT VerzeDB FROM System")).toInt(), 99);
}

TEST_F(VddbTool, UpgradeBringsAnOlderFileForward)
{
    create();
    {
        tRawDb raw(dbFile());
        raw.exec(QStringLiteral("UPDATE System SET VerzeDB = 12"));
    }
    const ToolResult r = runTool(kTool, {QStringLiteral("upgrade"), dbFile()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("z verze 12 na verzi 13"))) << r.out.toStdString();
    tRawDb raw(dbFile());
    EXPECT_EQ(raw.value(QStringLiteral("SELECT VerzeDB FROM System")).toInt(), 13);
    const ToolResult current = runTool(kTool, {QStringLiteral("upgrade"), dbFile()});
    EXPECT_TRUE(current.out.contains(QStringLiteral("aktuální verzi 13"))) << current.out.toStdString();
}

TEST_F(VddbTool, ScriptReportsFailingStatementsAndRunsTheRest)
{
    create();
    const QString script = dir.path() + QStringLiteral("/opravy.sql");
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("INSERT INTO Podklady (Podklad) VALUES ('O''Neill');\nINSERT INTO Nikde VALUES (1);\n");
    }
    const ToolResult r = runTool(kTool, {QStringLiteral("script"), dbFile(), script});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Nikde"))) << r.err.toStdString();
    tRawDb raw(dbFile());
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM Podklady WHERE Podklad = 'O''Neill'")).toInt(), 1);
}

TEST_F(VddbTool, WrongUseShowsHowToUseIt)
{
    const ToolResult r = runTool(kTool, {QStringLiteral("smaž")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("Použití:")));
}

} // namespace
