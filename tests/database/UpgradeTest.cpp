/*
 * Brings database files of older versions to the current version 13 and checks the records, tables
 * and views they end with, as well as the splitting and running of the upgrade script. The upgrade
 * tests shape a file through a raw connection, close it, let the data module dm open it, and read
 * the result through a new raw connection. A finished upgrade ends the opening with EAbort and
 * asks for a restart, so the file is usable only from the next opening; a refused or failed one
 * must leave it byte for byte unchanged. The script tests work largely on plain strings.
 */
#include "DbFixture.h"

#include <QCoreApplication>

namespace {

// Steps shared by the upgrade tests. Raw connections are kept in scopes of their own, so that they
// are gone before the module opens the same file.
class Upgrade : public DbFixture
{
protected:
    // Changes the version number alone; the tables keep their current form. A test that needs an
    // older form has to rebuild the tables itself.
    void setVersion(int v)
    {
        tRawDb raw(dbFile());
        raw.exec(QStringLiteral("UPDATE System SET VerzeDB = ?"), {v});
    }
    // Opens and expects the module to end the opening for a restart.
    void openExpectingRestart(int sn = 150)
    {
        // EAbort is the expected outcome here, since the upgraded file must not stay open. Any
        // other exception passes through and fails the test.
        try {
            dm->OpenDatabase(dbFile(), sn);
            // Leaves this helper only; the calling test carries on with its own checks.
            FAIL() << "the upgraded file stayed open";
        } catch (const EAbort &) {
        }
        EXPECT_TRUE(dm->ResetProgram());
        EXPECT_FALSE(dm->Enabled());
    }
};

TEST_F(Upgrade, CurrentFileWithoutAuthorStepsIsNotWritten)
{
    create();
    // Hashes of the whole file are compared, so even a write that leaves the records equal would
    // show.
    const QByteArray before = fileHash(dbFile());
    dm->OpenDatabase(dbFile());
    dm->CloseDatabase();
    EXPECT_EQ(fileHash(dbFile()), before);
    EXPECT_TRUE(restarts.isEmpty());
}

TEST_F(Upgrade, Version12GetsTheNewReportTablesAndRestarts)
{
    create();
    {
        tRawDb raw(dbFile());
        // The number alone would not be enough: ReportStruct is replaced below by a two-column
        // table with one row, so that the upgrade has something to renew.
        raw.exec(QStringLiteral("UPDATE System SET VerzeDB = 12"));
        raw.exec(QStringLiteral("DROP TABLE ReportStruct"));
        raw.exec(QStringLiteral("CREATE TABLE ReportStruct (ID INTEGER PRIMARY KEY, Jmeno TEXT)"));
        raw.exec(QStringLiteral("INSERT INTO ReportStruct (Jmeno) VALUES ('stará kapitola')"));
    }
    openExpectingRestart();
    ASSERT_EQ(restarts.size(), 1);
    // The new start gets the marker $$$ ahead of this program's own arguments; mid(1) leaves out
    // the program name on the right and the marker on the left.
    EXPECT_EQ(restarts[0].value(0), QStringLiteral("$$$"));
    EXPECT_EQ(restarts[0].mid(1), QCoreApplication::arguments().mid(1));
    EXPECT_EQ(terminations, 1);
    // The working file beside the database must be gone after success, just as after the failure
    // tested further down.
    EXPECT_FALSE(QFile::exists(dbFile() + QStringLiteral(".~upgrade")));
    {
        tRawDb raw(dbFile());
        EXPECT_EQ(raw.value(QStringLiteral("SELECT VerzeDB FROM System")).toInt(), 13);
        // 26 columns in place of 2, and no rows: the table was made anew, and the old chapter was
        // not carried over.
        EXPECT_EQ(raw.column(QStringLiteral("SELECT name FROM pragma_table_info('ReportStruct')")).size(), 26);
        EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM ReportStruct")).toInt(), 0);
        EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM KratkePopisy")).toInt(), 12);
    }
    // The next start finds the current version.
    restarts.clear();
    // This second opening stands for the restarted program. It must neither upgrade nor ask for a
    // restart again, or the program would restart without end.
    dm->OpenDatabase(dbFile(), 150);
    EXPECT_TRUE(dm->Enabled());
    EXPECT_TRUE(restarts.isEmpty());
}

TEST_F(Upgrade, TooNewFileIsRefused)
{
    create();
    // One above the supported 13, the smallest number that must be refused.
    setVersion(14);
    // Taken after setVersion, whose own write would otherwise count as a change.
    const QByteArray before = fileHash(dbFile());
    try {
        dm->OpenDatabase(dbFile(), 150);
        FAIL() << "a newer file was opened";
    } catch (const EAbort &) {
    }
    ASSERT_EQ(ui.errors.size(), 1);
    EXPECT_EQ(ui.errors[0],
              QStringLiteral("Na databázi byla spuštěna novější verze programu!\r\nVerze databáze (14) je vyšší než verze "
                             "podporovaná programem (13)!\r\n\r\nAktualizujte si program na novější verzi nebo použijte "
                             "zálohu s nižší verzí databáze."));
    EXPECT_TRUE(ui.captions.contains(QStringLiteral("Chyba")));
    EXPECT_EQ(terminations, 1);
    // The program is to end, but restarts is empty: starting again would not help against a file
    // that is too new.
    EXPECT_TRUE(dm->ResetProgram());
    EXPECT_TRUE(restarts.isEmpty());
    EXPECT_FALSE(dm->Enabled());
    EXPECT_EQ(fileHash(dbFile()), before);
}

TEST_F(Upgrade, FailingStepLeavesTheFileAsItWas)
{
    // From 12 only the step to 13 lies ahead; from 11 the file is one version further back. Both
    // must come out unchanged.
    for (int start : {12, 11}) {
        SCOPED_TRACE(start);
        // The second pass needs a fresh pair of files, so what the first one left is removed
        // before create().
        QFile::remove(dbFile());
        QFile::remove(userFile());
        restarts.clear();
        create();
        setVersion(start);
        const QByteArray before = fileHash(dbFile());
        // The first INSERT is valid and the second names a table that does not exist, so the step
        // fails after it has already changed something. Only a full undo makes the hashes below
        // equal.
        dm->SetUpgradeScript(QStringLiteral("[Main]\nVerzeDB=13\n\n[13]\nINSERT INTO Podklady (Podklad) VALUES ('nový');\n"
                                            "INSERT INTO Nikde VALUES (1);\n"));
        // The EAbort handler stands before the general one, so a restart after a failed upgrade is
        // reported as such and not judged by its message.
        try {
            dm->OpenDatabase(dbFile(), 150);
            FAIL() << "a failed upgrade opened the file";
        } catch (const EAbort &) {
            FAIL() << "a failed upgrade asked for a restart";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Aktualizace databáze na verzi 13 se nezdařila")))
                << e.message().toStdString();
            // The message has to name the table that caused the failure, not just the version.
            EXPECT_TRUE(e.message().contains(QStringLiteral("Nikde")));
            EXPECT_TRUE(e.message().endsWith(QStringLiteral("Databáze zůstala v původním stavu.")));
        }
        EXPECT_EQ(fileHash(dbFile()), before);
        EXPECT_FALSE(QFile::exists(dbFile() + QStringLiteral(".~upgrade")));
        EXPECT_TRUE(restarts.isEmpty());
        EXPECT_FALSE(dm->Enabled());
        dm->SetUpgradeScript(QString());
    }
}

TEST_F(Upgrade, FileWithoutVersionButTombstonesIsJudgedVersion8)
{
    {
        tRawDb raw(dbFile());
        // The file has no System table and no VerzeDB among its settings, but it does have the
        // table Deleted. Serial makes 150 the file's own author. Constructions 20 and 21 differ
        // only in Typ, '' against NULL; the UNIQUE constraint lets both in because SQLite treats
        // NULLs as distinct.
        for (const char *statement : {
                 "CREATE TABLE Konstrukce (ID INTEGER PRIMARY KEY, Nazev CHAR(50) NOT NULL, Typ CHAR(50), "
                 "Velikost CHAR(50), KratkyPopis INTEGER DEFAULT 1, DlouhyPopis INTEGER DEFAULT 1, "
                 "Vyrobce INTEGER DEFAULT 1, Odolnost INTEGER NOT NULL, MezniStavy CHAR(10), Aktivni BOOLEAN DEFAULT 1, "
                 "Zdroj INTEGER NOT NULL DEFAULT 0, Podklad INTEGER DEFAULT 1, GUID GUID, "
                 "CONSTRAINT uqAll UNIQUE (Nazev, Typ, Velikost, Odolnost, MezniStavy, Zdroj))",
                 "CREATE TABLE KratkePopisy (ID INTEGER PRIMARY KEY, Popis CHAR(100) UNIQUE, Zdroj INTEGER NOT NULL DEFAULT 0)",
                 "CREATE TABLE Popisy (ID INTEGER PRIMARY KEY, Identifikator CHAR(50) NOT NULL UNIQUE, Popis BLOB, "
                 "Zdroj INTEGER NOT NULL DEFAULT 0)",
                 "CREATE TABLE Vyrobci (ID INTEGER PRIMARY KEY, Nazev CHAR(100) NOT NULL UNIQUE, Zdroj INTEGER NOT NULL DEFAULT 0)",
                 "CREATE TABLE Podklady (ID INTEGER PRIMARY KEY, Podklad CHAR(80))",
                 "CREATE TABLE Zdroje (ID INTEGER NOT NULL UNIQUE, Name CHAR(50), Poradi INTEGER)",
                 "CREATE TABLE Config (Uzivatel CHAR(32) NOT NULL, Sekce CHAR(32) NOT NULL, Identifikator CHAR(32) NOT NULL, "
                 "Hodnota TEXT(255), CONSTRAINT uqRecord UNIQUE (Uzivatel, Sekce, Identifikator))",
                 "CREATE TABLE Texty (ControlName CHAR(50) NOT NULL, Name NCHAR(128) NOT NULL, Text BLOB, Nahled BLOB, "
                 "PRIMARY KEY (ControlName, Name))",
                 "CREATE TABLE ChangeLog (TabName CHAR(40) NOT NULL, LastEdit DATETIME, TypeEdit SMALLINT)",
                 "CREATE TABLE Deleted (TableName CHAR(20) NOT NULL, ID INT NOT NULL, Tick DATETIME)",
                 "INSERT INTO KratkePopisy VALUES (1, '', 1), (2, 'stěna', 1), (3, 'moje', 150)",
                 "INSERT INTO Popisy (ID, Identifikator, Zdroj) VALUES (1, '- nezadáno -', 1)",
                 "INSERT INTO Vyrobci VALUES (1, '', 1), (2, 'výrobce', 150)",
                 "INSERT INTO Podklady VALUES (1, '')",
                 "INSERT INTO Zdroje VALUES (1, '- neznámý -', 0), (150, 'Já', 1), (200, 'Jiný', 2)",
                 "INSERT INTO Config VALUES ('*', 'UserConfig', 'Serial', '150')",
                 "INSERT INTO Konstrukce (ID, Nazev, Typ, Velikost, Odolnost, MezniStavy, Zdroj, KratkyPopis) "
                 "VALUES (10, 'moje zeď', NULL, '', 30, 'EI', 150, 3)",
                 "INSERT INTO Konstrukce (ID, Nazev, Typ, Velikost, Odolnost, MezniStavy, Zdroj) "
                 "VALUES (20, 'cizí', '', '', 60, 'REI', 200)",
                 "INSERT INTO Konstrukce (ID, Nazev, Typ, Velikost, Odolnost, MezniStavy, Zdroj) "
                 "VALUES (21, 'cizí', NULL, '', 60, 'REI', 200)",
             })
            raw.exec(QString::fromUtf8(statement));
    }
    // The number passed is the same as the Serial in the file, so the records of source 150 count
    // as the author's own.
    openExpectingRestart(150);
    ASSERT_EQ(restarts.size(), 1);
    {
        tRawDb raw(dbFile());
        EXPECT_EQ(raw.value(QStringLiteral("SELECT VerzeDB FROM System")).toInt(), 13);
        // The triggers must be on after the upgrade; one left at 0 would switch off those that
        // test TriggerStatus=1.
        EXPECT_EQ(raw.value(QStringLiteral("SELECT TriggerStatus FROM System")).toInt(), 1);
        // The author's own records are local now; the other author's keep
        // their numbers, and the null-typed twin is gone.
        EXPECT_EQ(raw.column(QStringLiteral("SELECT ID FROM Konstrukce ORDER BY ID")), QStringList({"-10", "20"}));
        // Only 3, which belongs to source 150, turns negative; 1 and 2 belong to source 1 and keep
        // their numbers.
        EXPECT_EQ(raw.column(QStringLiteral("SELECT ID FROM KratkePopisy ORDER BY ID")), QStringList({"-3", "1", "2"}));
        EXPECT_EQ(raw.column(QStringLiteral("SELECT ID FROM Vyrobci ORDER BY ID")), QStringList({"-2", "1"}));
        EXPECT_EQ(raw.value(QStringLiteral("SELECT Typ FROM Konstrukce WHERE ID = -10")).toString(), QString(""));
        // Its own kind went local with it, and the construction still points to it.
        EXPECT_EQ(raw.value(QStringLiteral("SELECT KratkyPopis FROM Konstrukce WHERE ID = -10")).toInt(), -3);
        EXPECT_EQ(raw.column(QStringLiteral("SELECT name FROM pragma_table_info('Konstrukce')")).size(), 35);
        // Source 2 was not in the file, so the upgrade has added it.
        EXPECT_EQ(raw.value(QStringLiteral("SELECT Name FROM Zdroje WHERE ID = 2")).toString(), QStringLiteral("Velodan Office"));
    }
    dm->OpenDatabase(dbFile(), 150);
    ASSERT_TRUE(dm->Enabled());
    // Both records must also come through the view, which an inner join to a row lost in the
    // renumbering would prevent.
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(ID) FROM (SELECT ID FROM KonstrukceView ORDER BY ID)")).toString(),
              QStringLiteral("-10,20"));
    // No ID is given. The new record takes the next number below the lowest local one, so after
    // -10 comes -11.
    sql(QStringLiteral("INSERT INTO Konstrukce (Nazev, Odolnost, Zdroj) VALUES ('další', 30, 150)"));
    EXPECT_EQ(value(QStringLiteral("SELECT ID FROM Konstrukce WHERE Nazev = 'další'")).toInt(), -11);
}

TEST_F(Upgrade, VersionIsReadFromTheSettingsWhenSystemHasNone)
{
    create();
    {
        tRawDb raw(dbFile());
        // 0 in System counts as no version, and the number is then taken from Config. Since that
        // is 13, the file opens with no upgrade and no restart.
        raw.exec(QStringLiteral("UPDATE System SET VerzeDB = 0"));
        raw.exec(QStringLiteral("INSERT INTO Config VALUES ('*', 'Database', 'VerzeDB', '13')"));
    }
    dm->OpenDatabase(dbFile());
    EXPECT_EQ(dm->ReadFileVersion(), 13);
    EXPECT_TRUE(restarts.isEmpty());
}

// A script, its delimiter and the statements expected from it, with the delimiter and the
// surrounding blanks removed.
struct SplitCase
{
    const char *sql;
    const char *delimiter;
    QStringList expected;
};

TEST(SqlScript, StatementsAreCutWhereSqliteSeesThemComplete)
{
    // A delimiter inside quotes, brackets, a comment or a trigger body does not cut. With ";;" as
    // the delimiter a single ";" is plain text, so a;;b;c;; gives a and b;c. Empty pieces are
    // dropped, as in "  ;  ; ", which gives nothing. A literal that is never closed runs to the
    // end of the script and stays as the last statement, its ";" included.
    const SplitCase cases[] = {
        {"a; b;", ";", {"a", "b"}},
        {"INSERT INTO t VALUES ('x;y');\nSELECT 1", ";", {"INSERT INTO t VALUES ('x;y')", "SELECT 1"}},
        {"-- note; more\nSELECT 1;", ";", {"-- note; more\nSELECT 1"}},
        {"CREATE TRIGGER t AFTER INSERT ON a BEGIN UPDATE a SET x=1; UPDATE a SET y=2; END; SELECT 2",
         ";",
         {"CREATE TRIGGER t AFTER INSERT ON a BEGIN UPDATE a SET x=1; UPDATE a SET y=2; END", "SELECT 2"}},
        {"DROP VIEW IF EXISTS [v];;\nCREATE VIEW [v] AS SELECT 1;", ";", {"DROP VIEW IF EXISTS [v]", "CREATE VIEW [v] AS SELECT 1"}},
        {"a;;b;c;;", ";;", {"a", "b;c"}},
        {"SELECT 1\nGO\nSELECT 2\nGO\n", "GO", {"SELECT 1", "SELECT 2"}},
        {"  ;  ; ", ";", {}},
        {"SELECT 'it''s; here'; SELECT \"a;b\" FROM [c;d]; /* x; */ SELECT 3", ";",
         {"SELECT 'it''s; here'", "SELECT \"a;b\" FROM [c;d]", "/* x; */ SELECT 3"}},
        {"CREATE TEMP TRIGGER t AFTER DELETE ON a BEGIN SELECT 1; END; SELECT 'open;", ";",
         {"CREATE TEMP TRIGGER t AFTER DELETE ON a BEGIN SELECT 1; END", "SELECT 'open;"}},
    };
    for (const SplitCase &c : cases)
        EXPECT_EQ(SplitStatements(QString::fromUtf8(c.sql), QLatin1String(c.delimiter)), c.expected) << c.sql;
}

TEST(SqlScript, AStatementFullOfSemicolonsIsCutInOnePass)
{
    // Every ";" inside the literal used to re-read the whole statement so far.
    const QString literal = QString(u';').repeated(100000);
    // The trigger body adds 20000 statements of 17 characters, 340000 in all, each ending in a ";"
    // that must not cut. Re-reading from the start at each of them would make the time grow with
    // the square of the length.
    const QString sql = QStringLiteral("SELECT '%1';\nCREATE TRIGGER t AFTER INSERT ON a BEGIN %2 END;\nSELECT 2")
                            .arg(literal, QStringLiteral("UPDATE a SET x=1;").repeated(20000));
    const QStringList statements = SplitStatements(sql, QStringLiteral(";"));
    // An ASSERT, because the three items are indexed below.
    ASSERT_EQ(statements.size(), 3);
    EXPECT_EQ(statements[0], QStringLiteral("SELECT '%1'").arg(literal));
    // END belongs to the statement; only the ";" after it is taken off.
    EXPECT_TRUE(statements[1].endsWith(QLatin1String("UPDATE a SET x=1; END")));
    EXPECT_EQ(statements[2], QStringLiteral("SELECT 2"));
}

TEST(SqlScript, BlockThatCreatesATriggerDropsTheOldOneFirst)
{
    QString delimiter;
    const QString prepared = PrepareScriptBlock(
        QStringLiteral("create trigger [T1] after insert on A\nbegin\n  select 1;\nend;;"), &delimiter);
    // The block's own ending sets the delimiter. It has to be ";;" here, since the single ";"
    // inside the trigger body would otherwise end the statement early.
    EXPECT_EQ(delimiter, QStringLiteral(";;"));
    // The DROP is closed with the same delimiter as the block, or the two would be run as one
    // statement. The lower-case "create trigger" is recognised as well.
    EXPECT_TRUE(prepared.startsWith(QStringLiteral("DROP TRIGGER IF EXISTS [T1];;\n")));
    // Only the delimiter matters here: the ";;" of the previous block must be overwritten and not
    // kept.
    PrepareScriptBlock(QStringLiteral("CREATE VIEW [V] AS SELECT 1;"), &delimiter);
    EXPECT_EQ(delimiter, QStringLiteral(";"));
}

TEST_F(Upgrade, SectionRecreatingAnExistingTriggerRuns)
{
    createAndOpen();
    // Two blocks with a blank line between them, the first ending in ";;" and the second in ";",
    // so each needs its own delimiter. Both names already exist in a current file, and a bare
    // CREATE would fail on them.
    const QStringList section = QStringLiteral(
        "CREATE TRIGGER [Konstrukce_After_Update] AFTER UPDATE ON [Konstrukce]\n"
        "WHEN (SELECT TriggerStatus=1 FROM System)\nBEGIN\n"
        "  UPDATE [Konstrukce] SET [Poznamka] = 'změněno' WHERE [ID] = NEW.[ID];\nEND;;\n"
        "\n"
        "CREATE VIEW [KonstrukceView] AS SELECT * FROM Konstrukce;\n").split(u'\n');
    EXPECT_TRUE(RunScriptSection(dm->Connection(), section).isEmpty());
    // The trigger fires on UPDATE only, so this row starts without the note, and the next
    // statement brings it about.
    sql(QStringLiteral("INSERT INTO Konstrukce (Nazev, Odolnost) VALUES ('a', 30)"));
    sql(QStringLiteral("UPDATE Konstrukce SET Typ = 't'"));
    // Read through the view, so one value shows that the new trigger ran and that the recreated
    // view works.
    EXPECT_EQ(value(QStringLiteral("SELECT Poznamka FROM KonstrukceView")).toString(), QStringLiteral("změněno"));
}

} // namespace

namespace {

// The tables of the early files, before the tombstones and the settings'
// own constraint.
void createEarlyTables(tRawDb &raw)
{
    // The tables hold no version; each caller adds it to Config. Aktivni has no default here, so
    // constructions inserted without it are NULL until the upgrade fills it in. With no UNIQUE
    // constraint on the names, the early tables also accept duplicates that the later form
    // refuses.
    for (const char *statement : {
             "CREATE TABLE Konstrukce (ID INTEGER PRIMARY KEY, Nazev CHAR(50) NOT NULL, Typ CHAR(50), "
             "Velikost CHAR(50), KratkyPopis INTEGER DEFAULT 1, DlouhyPopis INTEGER DEFAULT 1, "
             "Vyrobce INTEGER DEFAULT 1, Odolnost INTEGER NOT NULL, MezniStavy CHAR(10), JeMinOdolnost BOOLEAN, "
             "Aktivni BOOLEAN, Zdroj INTEGER NOT NULL DEFAULT 0, Podklad INTEGER DEFAULT 1)",
             "CREATE TABLE KratkePopisy (ID INTEGER PRIMARY KEY, Popis CHAR(100), Zdroj INTEGER NOT NULL DEFAULT 0, "
             "JeUzaver BOOLEAN)",
             "CREATE TABLE Popisy (ID INTEGER PRIMARY KEY, Identifikator CHAR(50) NOT NULL, Popis BLOB, "
             "Zdroj INTEGER NOT NULL DEFAULT 0)",
             "CREATE TABLE Vyrobci (ID INTEGER PRIMARY KEY, Nazev CHAR(100) NOT NULL, Zdroj INTEGER NOT NULL DEFAULT 0)",
             "CREATE TABLE Podklady (ID INTEGER PRIMARY KEY, Podklad CHAR(80))",
             "CREATE TABLE Zdroje (ID INTEGER NOT NULL UNIQUE, Name CHAR(50), Poradi INTEGER)",
             "CREATE TABLE Config (Uzivatel CHAR(32) NOT NULL, Sekce CHAR(32) NOT NULL, Identifikator CHAR(32) NOT NULL, "
             "Hodnota TEXT(255))",
         })
        raw.exec(QString::fromUtf8(statement));
}

using UpgradeOld = Upgrade;

TEST_F(UpgradeOld, FileOfVersion5KeepsItsRecordsUnderTheCurrentAuthors)
{
    {
        // Lives only in this block, so the file is free before openExpectingRestart opens it.
        tRawDb raw(dbFile());
        createEarlyTables(raw);
        // Source 5 is the program's maker in this old numbering, 150 the user and 200 a colleague.
        // The rows are chosen so that each source has at least one construction, and the user's
        // own refers to a short and a long description of his own.
        for (const char *statement : {
                 "CREATE TABLE Texty (ControlName CHAR(50) NOT NULL, Name NCHAR(128) NOT NULL, Text BLOB, Nahled BLOB, "
                 "PRIMARY KEY (ControlName, Name))",
                 "INSERT INTO Config VALUES ('*', 'Database', 'VerzeDB', '5'), ('*', 'UserConfig', 'Serial', '150')",
                 "INSERT INTO KratkePopisy VALUES (1, '', 1, NULL), (2, 'uzávěr', 1, 1), (3, 'moje', 150, NULL)",
                 "INSERT INTO Popisy VALUES (1, 'prázdný', NULL, 1), (2, 'starý', NULL, 1), (3, 'můj', NULL, 150)",
                 "INSERT INTO Vyrobci VALUES (1, '', 1)",
                 "INSERT INTO Podklady VALUES (1, '')",
                 "INSERT INTO Zdroje VALUES (5, 'Výrobce programu', 0), (150, 'Já', 1), (200, 'Kolega', 2)",
                 "INSERT INTO Konstrukce (ID, Nazev, Odolnost, MezniStavy, Zdroj, KratkyPopis, DlouhyPopis) VALUES "
                 "(1, 'ukázka', 30, 'EI', 5, 1, 1), (10, 'stará', 30, 'EI', 5, 2, 2), "
                 "(11, 'moje', 45, 'EI', 150, 3, 3), (12, 'kolegova', 60, 'REI', 200, 1, 1)",
             })
            raw.exec(QString::fromUtf8(statement));
    }
    openExpectingRestart(150);
    tRawDb raw(dbFile());
    EXPECT_EQ(raw.value(QStringLiteral("SELECT VerzeDB FROM System")).toInt(), 13);
    // The file's own author number, 150, is now kept in System as well.
    EXPECT_EQ(raw.value(QStringLiteral("SELECT ID FROM System")).toInt(), 150);
    // Number 10 moves from source 5 to 1 and keeps its ID; the sample with ID 1 is gone. Numbers
    // 11 and 12 become -11 and -12, so here the colleague's record is renumbered too, unlike in
    // the file judged version 8. The user's record follows its descriptions to -3. Joining with ||
    // gives NULL if any column is NULL, so the 1 after each source also proves that Aktivni was
    // filled in.
    EXPECT_EQ(raw.column(QStringLiteral("SELECT ID || ':' || Zdroj || ':' || Aktivni || ':' || KratkyPopis || ':' || "
                                        "DlouhyPopis FROM Konstrukce ORDER BY Nazev")),
              QStringList({"-12:200:1:1:1", "-11:150:1:-3:-3", "10:1:1:2:1"}));
    // Source 5 is gone, and 1 and 2 take the places of the built-in sources; the two people keep
    // their numbers.
    EXPECT_EQ(raw.column(QStringLiteral("SELECT ID || ':' || Name FROM Zdroje ORDER BY ID")),
              QStringList({"1:- neznámý -", "2:Velodan Office", "150:Já", "200:Kolega"}));
    // The row was marked with JeUzaver = 1, and the upgrade has put that meaning into the text
    // itself.
    EXPECT_EQ(raw.value(QStringLiteral("SELECT Popis FROM KratkePopisy WHERE ID = 2")).toString(),
              QStringLiteral("požární uzávěr"));
    // Description 2 of source 1 is gone, which is why construction 10 above now points to 1, the
    // entry for none given. The user's own 3 lives on as -3.
    EXPECT_EQ(raw.column(QStringLiteral("SELECT ID || ':' || Identifikator FROM Popisy ORDER BY ID")),
              QStringList({"-3:můj", "1:- nezadáno -"}));
}

} // namespace

namespace {

// A file of the first version: constructions without the floor, roof-sheet
// and cable columns, its version among the settings, two authors.
class UpgradeFirst : public Upgrade
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, before dbFile() is used. The raw connection ends with
        // this method, so each test starts with a closed file.
        Upgrade::SetUp();
        tRawDb raw(dbFile());
        createEarlyTables(raw);
        // Version 1 is recorded in Config only. Description 3 has a text, unlike number 1, so the
        // view's test for a long description can tell the two constructions apart.
        for (const char *statement : {
                 "INSERT INTO Config VALUES ('*', 'Database', 'VerzeDB', '1'), ('*', 'UserConfig', 'Serial', '150')",
                 "INSERT INTO KratkePopisy VALUES (1, '', 1, NULL), (3, 'stěna', 150, NULL)",
                 "INSERT INTO Popisy VALUES (1, 'prázdný', NULL, 1), (3, 'můj', 'dlouhý popis', 150)",
                 "INSERT INTO Vyrobci VALUES (1, '', 1)",
                 "INSERT INTO Podklady VALUES (1, '')",
                 "INSERT INTO Zdroje VALUES (150, 'Já', 1), (200, 'Kolega', 2)",
                 "INSERT INTO Konstrukce (ID, Nazev, Odolnost, MezniStavy, Zdroj, KratkyPopis, DlouhyPopis) VALUES "
                 "(11, 'moje', 45, 'EI', 150, 3, 3), (12, 'kolegova', 60, 'REI', 200, 1, 1)",
             })
            raw.exec(QString::fromUtf8(statement));
    }
};

TEST_F(UpgradeFirst, VersionTwoGivesTheEarlyFormWhereTheScriptStops)
{
    // A program whose script knows no version above its own 9.
    dm->SetUpgradeScript(QStringLiteral("[Main]\nVerzeDB=9\n"));
    openExpectingRestart(150);
    dm->SetUpgradeScript(QString());
    tRawDb raw(dbFile());
    // The upgrade stops at the version the script names, 9, and not at 13.
    EXPECT_EQ(raw.value(QStringLiteral("SELECT VerzeDB FROM System")).toInt(), 9);
    // TriggerStatus is not among the columns yet; it belongs to a later form of System.
    EXPECT_EQ(raw.column(QStringLiteral("SELECT name FROM pragma_table_info('System') ORDER BY cid")),
              QStringList({"ID", "VerzeDB", "VerzeProgramu"}));
    for (const char *column : {"Podlaha", "StresniPlast", "Kabely"})
        EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM pragma_table_info('Konstrukce') WHERE name = ?"),
                            {QLatin1String(column)})
                      .toInt(),
                  1)
            << column;
    // The early view: the long description beside the short one, and every
    // author's constructions (no author was active or inactive yet).
    EXPECT_EQ(raw.column(QStringLiteral("SELECT Nazev || ':' || ShortPopis || ':' || ZdrojNazev || ':' || "
                                        "(LongPopis IS NOT NULL) FROM KonstrukceView ORDER BY Nazev")),
              QStringList({"kolegova::Kolega:0", "moje:stěna:Já:1"}));
}

TEST_F(UpgradeFirst, TheFullUpgradeEndsInTheFinalFormWithTheRecords)
{
    openExpectingRestart(150);
    tRawDb raw(dbFile());
    EXPECT_EQ(raw.value(QStringLiteral("SELECT VerzeDB FROM System")).toInt(), 13);
    EXPECT_EQ(raw.value(QStringLiteral("SELECT ID FROM System")).toInt(), 150);
    // Version 9 still had LongPopis in the view; the final form must not, so a view left over from
    // an earlier step would be noticed here.
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM pragma_table_info('KonstrukceView') WHERE name = 'LongPopis'"))
                  .toInt(),
              0);
    // Both authors' records survive all the steps, each with its number negated, 11 to -11 and 12
    // to -12, and with its source unchanged.
    EXPECT_EQ(raw.column(QStringLiteral("SELECT ID || ':' || Nazev || ':' || Zdroj FROM Konstrukce ORDER BY Nazev")),
              QStringList({"-12:kolegova:200", "-11:moje:150"}));
    // The column added in an early step must outlast the later ones, including any that rebuild
    // the table.
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM pragma_table_info('Konstrukce') WHERE name = 'Podlaha'")).toInt(), 1);
}

} // namespace
