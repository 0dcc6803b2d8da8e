/*
 * Creates database files and compares what they hold with exact expected values: file settings,
 * column lists, seed rows and the handling of existing files and missing folders. Most tests first
 * let the fixture create the main database and then read it by path through tRawDb with plain SQL,
 * so the creation step has to come first. The user database and the file handling tests call the
 * data module directly because they need its result or a path of their own. A deliberate change to
 * the schema or the seed data therefore has to be matched here.
 */
#include "DbFixture.h"

namespace {

using Schema = DbFixture;

TEST_F(Schema, NewFileHasSmallPagesUtf8AndTheCurrentVersion)
{
    create();
    tRawDb raw(dbFile());
    // SQLite fixes the page size and text encoding once the database has content; the encoding
    // cannot be changed afterwards. Both must therefore be set before the first table is created.
    EXPECT_EQ(raw.value(QStringLiteral("PRAGMA page_size")).toInt(), 1024);
    EXPECT_EQ(raw.value(QStringLiteral("PRAGMA encoding")).toString(), QStringLiteral("UTF-8"));
    EXPECT_EQ(raw.value(QStringLiteral("SELECT VerzeDB FROM System")).toInt(), 13);
    EXPECT_EQ(raw.value(QStringLiteral("SELECT ID FROM System")).toInt(), 0);
    EXPECT_EQ(raw.value(QStringLiteral("SELECT VerzeProgramu FROM System")).toString(), QStringLiteral("5.0.6.528"));
    EXPECT_EQ(raw.value(QStringLiteral("SELECT TriggerStatus FROM System")).toInt(), 1);
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM Konstrukce")).toInt(), 0);
}

TEST_F(Schema, ViewColumnsInTheirOrder)
{
    create();
    tRawDb raw(dbFile());
    // The adjacent literals join into one string, so each piece except the last must end with a
    // space. Without it two column names would merge into one when the text is split.
    const QStringList expected = QStringLiteral(
        "ID Nazev Typ Velikost ShortPopis Poznamka JeUzaver Odolnost JeMinOdolnost MezniStavy DruhKonstrukce "
        "ReakceNaPozar VyvinKoure HoriciKapky Podlaha StresniPlast Kabely IndexSireniPlamene LzePouzitPro Vytvoril "
        "DatumVytvoreni Upravil DatumUpravy CisloCertifikatu UrlCertifikatu PlatnostCertifikatu "
        "ZneplatneniCertifikatu Aktivni Podklad PodkladText ZdrojNazev LastEdit VyrobceNazev VyrobceURL "
        "VyrobcePodklad KratkyPopis DlouhyPopis Vyrobce Zdroj GUID").split(u' ');
    EXPECT_EQ(raw.column(QStringLiteral("SELECT name FROM pragma_table_info('KonstrukceView')")), expected);
}

TEST_F(Schema, EveryTableWithItsColumns)
{
    create();
    tRawDb raw(dbFile());
    const QList<std::pair<const char *, const char *>> tables = {
        {"System", "ID VerzeDB VerzeProgramu VerzeVzdaleneDB PosledniUpdate PosledniUpdateServer TriggerStatus"},
        {"KratkePopisy", "ID Popis Zdroj ZID LastEdit JeUzaver LzePouzitPro LastPub"},
        {"Popisy", "ID Identifikator Popis Zdroj ZID LastEdit LastPub"},
        {"Vyrobci", "ID Nazev Podklad URL Zdroj ZID LastEdit LastPub"},
        {"Podklady", "ID Podklad LastEdit LastPub"},
        {"Zdroje", "ID Name Email Phone Poradi LastEdit Aktivni Certifikovany Status LastPub"},
        {"Config", "Uzivatel Sekce Identifikator Hodnota"},
        {"Texty", "ControlName Name Text Nahled"},
        {"Pohledy", "Name GridView Omezeni RO Data Filter"},
        {"Filtry", "Name RO Filter Omezeni"},
        {"ChangeLog", "TabName LastEdit TypeEdit"},
        {"Deleted", "TableName ID Tick"},
        {"SysUQID", "UQID ZID PCID Popis ComputerInfo CreateDate LastUse"},
        {"ReportDefine", "GUID Nazev Popis Definice Ikona"},
    };
    for (const auto &[table, columns] : tables)
        EXPECT_EQ(raw.column(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(QLatin1String(table))),
                  QString::fromLatin1(columns).split(u' '))
            << table;
    // These two tables are checked by their number of columns only, not by names or order.
    EXPECT_EQ(raw.column(QStringLiteral("SELECT name FROM pragma_table_info('Konstrukce')")).size(), 35);
    EXPECT_EQ(raw.column(QStringLiteral("SELECT name FROM pragma_table_info('ReportStruct')")).size(), 26);
}

TEST_F(Schema, SeedRows)
{
    create();
    tRawDb raw(dbFile());
    EXPECT_EQ(raw.value(QStringLiteral("SELECT Popis FROM KratkePopisy WHERE ID = 2")).toString(),
              QStringLiteral("požární uzávěr"));
    EXPECT_EQ(raw.value(QStringLiteral("SELECT JeUzaver FROM KratkePopisy WHERE ID = 2")).toInt(), 1);
    // The values of LzePouzitPro need 64 bits; even 32212254735 is beyond the range of a 32-bit
    // integer, so they are read with toLongLong.
    EXPECT_EQ(raw.value(QStringLiteral("SELECT LzePouzitPro FROM KratkePopisy WHERE ID = 2")).toLongLong(),
              2846275205649662064LL);
    EXPECT_EQ(raw.value(QStringLiteral("SELECT LzePouzitPro FROM KratkePopisy WHERE ID = 5")).toLongLong(),
              32212254735LL);
    // Row 6 has NULL here, which is distinct from 0: the save rule of the record editor accepts 0
    // as given uses but not NULL.
    EXPECT_TRUE(raw.value(QStringLiteral("SELECT LzePouzitPro FROM KratkePopisy WHERE ID = 6")).isNull());
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM KratkePopisy")).toInt(), 12);
    EXPECT_EQ(raw.value(QStringLiteral("SELECT Identifikator FROM Popisy WHERE ID = 1")).toString(),
              QStringLiteral("- nezadáno -"));
    EXPECT_EQ(raw.column(QStringLiteral("SELECT Podklad FROM Podklady ORDER BY ID")),
              QStringList({"", "norma ČSN", "literatura", "technický list", "certifikát"}));
    EXPECT_EQ(raw.value(QStringLiteral("SELECT Nazev FROM Vyrobci WHERE ID = 5")).toString(), QStringLiteral("literatura"));
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM Vyrobci")).toInt(), 6);
    // Joins the ID and three flags into one text per row: "2:110" is row 2 with Aktivni 1,
    // Certifikovany 1 and Status 0. In SQLite joining with NULL gives NULL, so the comparison also
    // shows that no flag is NULL.
    EXPECT_EQ(raw.column(QStringLiteral("SELECT ID || ':' || Aktivni || Certifikovany || Status FROM Zdroje ORDER BY ID")),
              QStringList({"1:000", "2:110", "3:101"}));
    // The pick lists begin with an empty line, all but the resistances.
    EXPECT_EQ(raw.value(QStringLiteral("SELECT Hodnota FROM Config WHERE Sekce='EditDB' AND Identifikator='edVyvinKoure'"))
                  .toString(),
              QStringLiteral("\r\ns1\r\ns2\r\ns3"));
    EXPECT_TRUE(raw.value(QStringLiteral("SELECT Hodnota FROM Config WHERE Identifikator='edOdolnost'"))
                    .toString()
                    .startsWith(QStringLiteral("15\r\n20\r\n")));
    // The blanks after the last line break belong to the stored value, so trimming the seed text
    // would break this check.
    EXPECT_TRUE(raw.value(QStringLiteral("SELECT Hodnota FROM Config WHERE Identifikator='Telo'"))
                    .toString()
                    .endsWith(QStringLiteral("S pozdravem\r\n\r\n              ")));
    EXPECT_EQ(raw.column(QStringLiteral("SELECT Name FROM Pohledy WHERE RO = 1 ORDER BY rowid")),
              QStringList({"Základní pohled *", "Úplný pohled *", "Zkrácený pohled *"}));
}

// The user database has its own numbering: its System row has ID 1 and version 1, where the main
// database has ID 0 and version 13.
TEST_F(Schema, UserDatabaseHoldsOneSystemRow)
{
    ASSERT_TRUE(dm->CreateUserDatabase(userFile()));
    tRawDb raw(userFile());
    // ifnull is needed because a NULL VerzeProgramu would otherwise turn the whole joined text
    // into NULL.
    EXPECT_EQ(raw.column(QStringLiteral("SELECT ID || '|' || VerzeDB || '|' || ifnull(VerzeProgramu, 'NULL') FROM System")),
              QStringList{QStringLiteral("1|1|NULL")});
    EXPECT_EQ(raw.value(QStringLiteral("PRAGMA page_size")).toInt(), 1024);
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM Config")).toInt(), 0);
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM Texty")).toInt(), 0);
}

TEST_F(Schema, CreatingNeverReplacesAFileUnasked)
{
    QFile f(dbFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("user's data");
    // Closing flushes the bytes to disk and releases the file before the creation is tried on the
    // same path.
    f.close();
    EXPECT_FALSE(dm->CreateNewDatabase(dbFile()));
    EXPECT_TRUE(dm->LastError().contains(QStringLiteral("již existuje")));
    EXPECT_EQ(readFileBytesOf(dbFile()), QByteArray("user's data"));
    // Passing true permits the replacement; reading version 13 afterwards shows that the text file
    // has really given way to a database.
    EXPECT_TRUE(dm->CreateNewDatabase(dbFile(), true));
    tRawDb raw(dbFile());
    EXPECT_EQ(raw.value(QStringLiteral("SELECT VerzeDB FROM System")).toInt(), 13);
}

TEST_F(Schema, CreatingMakesMissingFolders)
{
    const QString deep = dir.path() + QStringLiteral("/a/b/Velodan.db");
    EXPECT_TRUE(dm->CreateNewDatabase(deep));
    EXPECT_TRUE(QFile::exists(deep));
    // No file with the ".new" suffix may remain beside the finished database.
    EXPECT_FALSE(QFile::exists(deep + QStringLiteral(".new")));
}

} // namespace
