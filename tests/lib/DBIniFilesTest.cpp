/*
 * Checks an INI-like store that keeps its values as rows of a database table, one row per user,
 * section and ident. The fixture gives each test its own empty Config table; tests fill it
 * directly or through TDBIniFile, then compare the store's answers with the raw rows. This shows
 * both what a caller reads and what really lies in the table, including the spelling of names and
 * the rows of other users. The later tests cover failures, a store that fetches its connection
 * from a callback, and the global store and settings list made by InitDBConfig.
 */
#include "ConfigEx.h"
#include "DBIniFiles.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// A settings table as the construction database keeps it, in a private
// in-memory database.
class DatabaseSettings : public ::testing::Test
{
protected:
    // Qt keeps connections in a process-wide registry by name, so a fresh UUID prevents a clash
    // with other connections. The in-memory table exists only as long as this connection stays
    // open. The primary key compares letter case exactly, so rows that differ only in case can
    // stand side by side, which a later test relies on.
    void SetUp() override
    {
        name = QUuid::createUuid().toString();
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE Config (Uzivatel TEXT NOT NULL, Sekce TEXT NOT NULL, "
                                          "Identifikator TEXT NOT NULL, Hodnota TEXT, "
                                          "PRIMARY KEY (Uzivatel, Sekce, Identifikator))")))
            << q.lastError().text().toStdString();
    }
    // The order matters: the global store goes first because it may still use the connection, and
    // the fixture's handle is emptied before removeDatabase, which warns about a connection that
    // is still referenced.
    void TearDown() override
    {
        DoneDBConfig();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }

    // Puts a row in without TDBIniFile, so a test can set up spellings and users that the store
    // itself did not write. The values are bound in column order.
    void row(const QString &user, const QString &section, const QString &ident, const QString &value)
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO Config VALUES (?, ?, ?, ?)"));
        q.addBindValue(user);
        q.addBindValue(section);
        q.addBindValue(ident);
        q.addBindValue(value);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }

    // Returns the table as "user|section|ident|value" lines. Sorting by the three key columns
    // makes the order independent of insertion; it goes by character code, so "*" comes before
    // "jan". One arg call with four texts keeps a percent sign in a value from being taken as a
    // placeholder.
    QStringList allRows()
    {
        QStringList rows;
        QSqlQuery q(QStringLiteral("SELECT * FROM Config ORDER BY 1, 2, 3"), db);
        while (q.next())
            rows << QStringLiteral("%1|%2|%3|%4").arg(q.value(0).toString(), q.value(1).toString(),
                                                     q.value(2).toString(), q.value(3).toString());
        return rows;
    }

    QString name;
    QSqlDatabase db;
};

TEST_F(DatabaseSettings, WritingTwiceLeavesOneRowWithTheSecondValue)
{
    TDBIniFile ini(db, QStringLiteral("Config"), QStringLiteral("*"));
    ini.WriteInteger(QStringLiteral("UserConfig"), QStringLiteral("Interval"), 60);
    // The second write finds the existing row despite the other letter case and changes its value
    // alone, so the row keeps the spelling of the first write.
    ini.WriteInteger(QStringLiteral("USERCONFIG"), QStringLiteral("interval"), 30);
    EXPECT_EQ(allRows(), QStringList{QStringLiteral("*|UserConfig|Interval|30")});
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("userconfig"), QStringLiteral("INTERVAL"), 0), 30);
    EXPECT_TRUE(ini.IsGlobal());
}

TEST_F(DatabaseSettings, EachUserSeesOnlyItsOwnRows)
{
    row(QStringLiteral("jan"), QStringLiteral("UserConfig"), QStringLiteral("Interval"), QStringLiteral("5"));
    row(QStringLiteral("*"), QStringLiteral("Database"), QStringLiteral("Verze"), QStringLiteral("12"));
    TDBIniFile shared(db, QStringLiteral("Config"), QStringLiteral("*"));
    // The user name also matches in any letter case: "JAN" reads the row of "jan".
    TDBIniFile jan(db, QStringLiteral("Config"), QStringLiteral("JAN"));

    // A user's own value does not leak into the shared store, which returns the default 60
    // although jan has 5.
    EXPECT_EQ(shared.ReadInteger(QStringLiteral("UserConfig"), QStringLiteral("Interval"), 60), 60);
    EXPECT_EQ(jan.ReadInteger(QStringLiteral("UserConfig"), QStringLiteral("Interval"), 60), 5);
    EXPECT_FALSE(jan.IsGlobal());

    QStringList sections;
    shared.ReadSections(sections);
    EXPECT_EQ(sections, QStringList{QStringLiteral("Database")});

    // The shared store gets a row of its own beside jan's. Erasing the section then removes that
    // row only, and jan's 5 stays.
    shared.WriteString(QStringLiteral("UserConfig"), QStringLiteral("Interval"), QStringLiteral("45"));
    shared.EraseSection(QStringLiteral("UserConfig"));
    EXPECT_EQ(allRows(), (QStringList{QStringLiteral("*|Database|Verze|12"), QStringLiteral("jan|UserConfig|Interval|5")}));
}

TEST_F(DatabaseSettings, SectionsAndIdentsMatchInAnyLetterCaseBeyondAscii)
{
    // The first two rows spell one section in two ways. SQLite's built-in case folding covers
    // ASCII letters only, so it would not match "Ř" with "ř"; the store has to do better than
    // that.
    row(QStringLiteral("*"), QStringLiteral("Připomínky"), QStringLiteral("Šířka"), QStringLiteral("10"));
    row(QStringLiteral("*"), QStringLiteral("PŘIPOMÍNKY"), QStringLiteral("Výška"), QStringLiteral("20"));
    row(QStringLiteral("*"), QStringLiteral("Jiná"), QStringLiteral("Šířka"), QStringLiteral("30"));
    TDBIniFile ini(db, QStringLiteral("Config"), QStringLiteral("*"));

    EXPECT_EQ(ini.ReadString(QStringLiteral("připomínky"), QStringLiteral("ŠÍŘKA"), QString()), QStringLiteral("10"));

    QStringList list;
    // Idents from both spellings of the section are merged into one list. The same list object is
    // passed to the calls below, and each of them replaces its content.
    ini.ReadSection(QStringLiteral("připomínky"), list);
    EXPECT_EQ(list, (QStringList{QStringLiteral("Šířka"), QStringLiteral("Výška")}));
    ini.ReadSectionValues(QStringLiteral("Připomínky"), list);
    EXPECT_EQ(list, (QStringList{QStringLiteral("Šířka=10"), QStringLiteral("Výška=20")}));
    // The two spellings count as one section, listed as first met, and the sections come in row
    // order, not by alphabet.
    ini.ReadSections(list);
    EXPECT_EQ(list, (QStringList{QStringLiteral("Připomínky"), QStringLiteral("Jiná")}));

    // Section and ident must both match: the "Šířka" under "Jiná" stays. Deleting a missing ident
    // is no error.
    ini.DeleteKey(QStringLiteral("PŘIPOMÍNKY"), QStringLiteral("šířka"));
    ini.DeleteKey(QStringLiteral("Připomínky"), QStringLiteral("nic")); // nothing to delete
    EXPECT_EQ(allRows(), (QStringList{QStringLiteral("*|Jiná|Šířka|30"), QStringLiteral("*|PŘIPOMÍNKY|Výška|20")}));
    ini.EraseSection(QStringLiteral("připomínky"));
    EXPECT_EQ(allRows(), QStringList{QStringLiteral("*|Jiná|Šířka|30")});
}

TEST_F(DatabaseSettings, ApostrophesAndQuotesInNamesAndValuesAreHarmless)
{
    // These texts would end a quoted literal early if they were pasted into the SQL. Each one
    // serves as user, section, ident and value in turn, so all four have to reach the database as
    // plain data.
    const QString tricky[] = {QStringLiteral("O'Brien"), QStringLiteral("a') or ('1'='1"), QStringLiteral("\"x\"; DROP TABLE Config;--")};
    for (const QString &user : tricky) {
        TDBIniFile ini(db, QStringLiteral("Config"), user);
        for (const QString &text : tricky) {
            ini.WriteString(text, text, text);
            EXPECT_EQ(ini.ReadString(text, text, QString()), text);
            QStringList list;
            ini.ReadSection(text, list);
            EXPECT_EQ(list, QStringList{text});
            ini.ReadSectionValues(text, list);
            EXPECT_EQ(list, QStringList{text + u'=' + text});
        }
        QStringList sections;
        ini.ReadSections(sections);
        EXPECT_EQ(sections.size(), std::size(tricky));
    }
    // Three users with three entries each make nine rows. Erasing one section of one user, again
    // in other letter case, must leave eight.
    EXPECT_EQ(allRows().size(), std::size(tricky) * std::size(tricky));
    TDBIniFile ini(db, QStringLiteral("Config"), QStringLiteral("O'Brien"));
    ini.EraseSection(QStringLiteral("o'brien"));
    EXPECT_EQ(allRows().size(), std::size(tricky) * std::size(tricky) - 1);
}

TEST_F(DatabaseSettings, TypedValuesAreTextInTheTable)
{
    // The table holds true as "1", 1.25 with a decimal comma as "1,25", and 1 shifted by 62 as its
    // full decimal digits. The typed reads have to turn the same text back into the same values.
    TDBIniFile ini(db, QStringLiteral("Config"), QStringLiteral("*"));
    ini.WriteBool(QStringLiteral("UserConfig"), QStringLiteral("ReconnectOnError"), true);
    ini.WriteFloat(QStringLiteral("UserConfig"), QStringLiteral("Koef"), 1.25);
    ini.WriteInt64(QStringLiteral("TabulkyOdolnosti"), QStringLiteral("Maska"), qint64(1) << 62);
    EXPECT_EQ(allRows(), (QStringList{QStringLiteral("*|TabulkyOdolnosti|Maska|4611686018427387904"),
                                      QStringLiteral("*|UserConfig|Koef|1,25"),
                                      QStringLiteral("*|UserConfig|ReconnectOnError|1")}));
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("UserConfig"), QStringLiteral("ReconnectOnError"), false));
    EXPECT_EQ(ini.ReadFloat(QStringLiteral("UserConfig"), QStringLiteral("Koef"), 0), 1.25);
    EXPECT_EQ(ini.ReadInt64(QStringLiteral("TabulkyOdolnosti"), QStringLiteral("Maska"), 0), qint64(1) << 62);
}

TEST_F(DatabaseSettings, ClosedDatabaseRaises)
{
    // The store is made while the connection is still open, since its constructor already checks
    // the table. After the close a read must throw and not quietly return the default.
    TDBIniFile ini(db, QStringLiteral("Config"), QStringLiteral("*"));
    db.close();
    EXPECT_THROW(ini.ReadString(QStringLiteral("A"), QStringLiteral("B"), QString()), Exception);
    EXPECT_THROW(ini.WriteString(QStringLiteral("A"), QStringLiteral("B"), QString()), Exception);
}

// A store the user may not write to says so in Czech; SQLite's English words
// are for the log, not for the message.
TEST_F(DatabaseSettings, AFailedWriteSaysWhyInCzechOnly)
{
    // A file is needed here: an in-memory database belongs to its own connection and could not be
    // opened again as read-only. The directory is declared first, so it is deleted after both
    // connections are gone.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("User.db"));
    const QString writer = name + QStringLiteral("-soubor"), reader = name + QStringLiteral("-cteni");
    {
        // The handle and its query live in an inner block, so they are gone before removeDatabase
        // is called for this name.
        QSqlDatabase w = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), writer);
        w.setDatabaseName(file);
        ASSERT_TRUE(w.open());
        QSqlQuery q(w);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE Config (Uzivatel TEXT, Sekce TEXT, Identifikator TEXT, Hodnota TEXT)")));
        w.close();
    }
    QSqlDatabase::removeDatabase(writer);
    {
        QSqlDatabase r = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), reader);
        r.setDatabaseName(file);
        // The option takes effect only when set before open. Creating the store on the read-only
        // file must still succeed; the write is what fails.
        r.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        ASSERT_TRUE(r.open());
        TDBIniFile ini(r, QStringLiteral("Config"), QStringLiteral("*"));
        try {
            ini.WriteString(QStringLiteral("UserConfig"), QStringLiteral("Name"), QStringLiteral("novak"));
            // ADD_FAILURE does not leave the test as FAIL would, so the connection is still closed
            // and removed below.
            ADD_FAILURE() << "a read-only store took the value";
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Chyba databáze nastavení (zápis): Do databáze nelze zapisovat "
                                                  "(soubor je jen pro čtení)."));
        }
        r.close();
    }
    QSqlDatabase::removeDatabase(reader);
}

TEST_F(DatabaseSettings, TableWithoutFourColumnsIsRefused)
{
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE Short (a TEXT, b TEXT)")));
    // Both faults show up in the constructor, before any read or write: a table with two columns
    // and a table that does not exist.
    EXPECT_THROW(TDBIniFile(db, QStringLiteral("Short"), QStringLiteral("*")), Exception);
    EXPECT_THROW(TDBIniFile(db, QStringLiteral("Missing"), QStringLiteral("*")), Exception);
}

TEST_F(DatabaseSettings, ProviderFormAsksForTheConnectionEachTime)
{
    int asked = 0;
    // CreateEx hands over a new object, which the unique_ptr owns. The callback counts its calls
    // and passes false so that looking up the connection does not open it.
    std::unique_ptr<TDBIniFile> ini(TDBIniFile::CreateEx(
        [&] {
            ++asked;
            return QSqlDatabase::database(name, false);
        },
        QStringLiteral("Config"), QStringLiteral("*")));
    // Creation already asks at least once. The count must rise again after the write and the read,
    // so the store may not simply keep the first connection.
    const int afterCreate = asked;
    EXPECT_GE(afterCreate, 1);
    ini->WriteString(QStringLiteral("Database"), QStringLiteral("Verze"), QStringLiteral("3"));
    EXPECT_EQ(ini->ReadString(QStringLiteral("Database"), QStringLiteral("Verze"), QString()), QStringLiteral("3"));
    EXPECT_GT(asked, afterCreate);
}

TEST_F(DatabaseSettings, InitDBConfigMakesTheSharedStoreAndItsList)
{
    // Sets both globals: the list is built on the shared store, so a value written through
    // gDBConfig ends up in the Config table under the user "*".
    InitDBConfig(db, QStringLiteral("*"));
    ASSERT_NE(gDBIni, nullptr);
    ASSERT_NE(gDBConfig, nullptr);
    EXPECT_EQ(gDBConfig->Ini(), gDBIni);
    gDBConfig->AddGroup(QStringLiteral("UserConfig"), QStringLiteral("Aktualizace"));
    EXPECT_EQ(gDBConfig->AddItem(QStringLiteral("Interval"), 60, QStringLiteral("Interval")).toInt(), 60);
    gDBConfig->WriteItemValue(QStringLiteral("UserConfig"), QStringLiteral("Interval"), 15);
    EXPECT_EQ(allRows(), QStringList{QStringLiteral("*|UserConfig|Interval|15")});
    // TearDown calls DoneDBConfig again, and also after tests that never called InitDBConfig, so
    // it has to cope with globals that are already null.
    DoneDBConfig();
    EXPECT_EQ(gDBIni, nullptr);
    EXPECT_TRUE(db.isOpen()); // the connection stays the database module's
}

} // namespace
