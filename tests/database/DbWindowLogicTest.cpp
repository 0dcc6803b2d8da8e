/*
 * Checks the logic behind the database windows without opening one: restriction by use, named
 * views and filters, deletion and new GUIDs, copying and packing the database file, and the rows a
 * pick run returns. Tests that need tables use WindowLogic, which opens a new database as author
 * 150; they insert rows by SQL, call the function under test and compare what the tables hold
 * afterwards. The mask, author text and pick run tests work on plain values. Where authors matter,
 * number 2 is read-only and number 3 may be edited, which decides whether a row can be changed or
 * deleted.
 */
#include "DbFixture.h"

#include "DbMaintenance.h"
#include "NamedLayouts.h"
#include "PickRows.h"
#include "UseRestriction.h"

#include <QProcess>

#include <functional>

#include <zip.h>

namespace {

// --- Restriction by use ---------------------------------------------------------------

TEST(UseRestriction, ConstructionStaysOnlyWhenItsMaskHoldsEveryItem)
{
    // Both masks lie outside the low 32 bits. The lowest qint64 has just bit 63 set, so it also
    // tests a negative mask.
    const qint64 bit40 = qint64(1) << 40;
    const qint64 bit63 = std::numeric_limits<qint64>::min();
    struct Case { qint64 lze, M; bool stays; };
    // A construction stays when lze & M equals M: 0b1011 & 0b0011 is 0b0011 and stays, 0b1001 &
    // 0b0011 is 0b0001 and goes. A mask of 0 therefore keeps everything.
    const Case cases[] = {
        {0, 0, true},                        // no restriction
        {0b1011, 0b0011, true},
        {0b1001, 0b0011, false},             // one item missing
        {bit40 | 1, bit40, true},            // above bit 31
        {1, bit40, false},
        {0xFFFFFFFF, bit40, false},          // a 32-bit cut would keep it
        {bit63 | 4, bit63, true},            // the sign bit
        {4, bit63 | 4, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LzePouzitPro(c.lze, c.M), c.stays) << c.lze << " " << c.M;
}

TEST(UseRestriction, FilterTextNamesTheMaskInDecimalTwice)
{
    EXPECT_EQ(OmezeniFilterText(3), QStringLiteral("[LzePouzitPro] & 3=3"));
    EXPECT_EQ(OmezeniFilterText(qint64(1) << 40), QStringLiteral("[LzePouzitPro] & 1099511627776=1099511627776"));
    // Bit 63 plus bit 0 is the lowest value plus one. The text must carry it as the signed number
    // -9223372036854775807, not as the unsigned 9223372036854775809.
    EXPECT_EQ(OmezeniFilterText(std::numeric_limits<qint64>::min() | 1),
              QStringLiteral("[LzePouzitPro] & -9223372036854775807=-9223372036854775807"));
}

// --- Database fixtures ----------------------------------------------------------------------

class WindowLogic : public DbFixture
{
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        createAndOpen(150);
    }
    // Inserts by SQL, past the data set, so a test that browses must refresh first. The default
    // popis of 1 is a description row a new database already has; an invalid QVariant stores NULL.
    // The values are bound in the order of the column list, not of the parameters.
    qint64 addKonstrukce(const QString &nazev, int zdroj = 150, const QVariant &popis = 1, qint64 mask = 0)
    {
        sql(QStringLiteral("INSERT INTO Konstrukce (Nazev, Odolnost, MezniStavy, LzePouzitPro, Zdroj, GUID, DlouhyPopis) "
                           "VALUES (?, 30, 'EI', ?, ?, ?, ?)"),
            {nazev, mask, zdroj, Tdm::NewGUID(), popis});
        // New rows are numbered downwards, so the lowest ID is the row just inserted.
        return count(QStringLiteral("SELECT MIN(ID) FROM Konstrukce"));
    }
    // A description as a synchronisation leaves it: the server's number.
    void addPopis(int id, int zdroj)
    {
        sql(QStringLiteral("INSERT INTO Popisy (Identifikator, Popis, Zdroj) VALUES (?, NULL, ?)"),
            {QStringLiteral("P%1").arg(id), zdroj});
        // The insert gives the new row the lowest number, which is how it is found here before it
        // gets its positive one. Descriptions renumbered earlier do not get in the way because
        // they are above it.
        sql(QStringLiteral("UPDATE Popisy SET ID = ? WHERE ID = (SELECT MIN(ID) FROM Popisy)"), {id});
    }
    // First column of the rows in the order of the query; a null becomes 0.
    QList<qint64> ints(const QString &select)
    {
        QList<qint64> out;
        QSqlQuery q = dm->OpenQuery(select);
        while (q.next())
            out << q.value(0).toLongLong();
        return out;
    }
};

TEST_F(WindowLogic, RestrictionFiltersTheDataSetOnBitsAbove31)
{
    const qint64 bit40 = qint64(1) << 40;
    addKonstrukce(QStringLiteral("A"), 150, 1, bit40 | 1);
    addKonstrukce(QStringLiteral("B"), 150, 1, 1);
    addKonstrukce(QStringLiteral("C"), 150, 1, bit40);
    // The rows were inserted behind the data set's back and must be read before they can be
    // filtered.
    dm->RefreshKonstrukce();
    SetOmezeni(dm->LiteKonstrukce, bit40);
    // A and C hold bit 40 and B does not. With bit 0 added to the mask, C drops out too and only A
    // is left.
    ASSERT_EQ(dm->LiteKonstrukce->RecordCount(), 2);
    SetOmezeni(dm->LiteKonstrukce, bit40 | 1);
    ASSERT_EQ(dm->LiteKonstrukce->RecordCount(), 1);
    EXPECT_EQ(dm->LiteKonstrukce->Value(QStringLiteral("Nazev")).toString(), QStringLiteral("A"));
    // It survives reading the rows again.
    dm->RefreshKonstrukce();
    EXPECT_EQ(dm->LiteKonstrukce->RecordCount(), 1);
    SetOmezeni(dm->LiteKonstrukce, 0);
    EXPECT_EQ(dm->LiteKonstrukce->RecordCount(), 3);
}

// --- Views and filters ------------------------------------------------------------------------

TEST_F(WindowLogic, ViewNamesMatchInAnyLetterCaseAndOverwriteInPlace)
{
    tNamedLayouts views(*dm, tNamedLayouts::Views, QStringLiteral("grid1"));
    // A second grid in the same table shows that names are kept apart by grid: "Jiný" saved here
    // is not found from grid1.
    tNamedLayouts other(*dm, tNamedLayouts::Views, QStringLiteral("grid2"));
    ASSERT_TRUE(views.Save(QStringLiteral("Řez Čistý"), QByteArray("one")));
    ASSERT_TRUE(other.Save(QStringLiteral("Jiný"), QByteArray("x")));
    EXPECT_EQ(views.Names(), QStringList{QStringLiteral("Řez Čistý")});
    // Find returns the stored spelling, not the one asked for.
    EXPECT_EQ(views.Find(QStringLiteral("ŘEZ čistý")), QStringLiteral("Řez Čistý"));
    EXPECT_FALSE(views.Find(QStringLiteral("Jiný")).has_value());
    // The name differs from the stored one only in letter case, so the data is replaced, the count
    // stays at 1 and the first spelling is kept.
    ASSERT_TRUE(views.Save(QStringLiteral("řez ČISTÝ"), QByteArray("two")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Pohledy WHERE GridView = 'grid1'")), 1);
    EXPECT_EQ(views.Data(QStringLiteral("Řez Čistý")), QByteArray("two"));
    EXPECT_EQ(value(QStringLiteral("SELECT Name FROM Pohledy WHERE GridView = 'grid1'")).toString(),
              QStringLiteral("Řez Čistý"));
}

TEST_F(WindowLogic, ProtectedRowsAndNameClashesWriteNothing)
{
    tNamedLayouts filters(*dm, tNamedLayouts::Filters);
    ASSERT_TRUE(filters.Save(QStringLiteral("Dveře"), QByteArray("f1"), qint64(1) << 40));
    ASSERT_TRUE(filters.Save(QStringLiteral("Stěny"), QByteArray("f2"), 3));
    // The lookup ignores letter case here as well, and bit 40 shows that the mask is stored in 64
    // bits.
    EXPECT_EQ(filters.Omezeni(QStringLiteral("dveře")), qint64(1) << 40);
    sql(QStringLiteral("UPDATE Filtry SET RO = 1 WHERE Name = 'Dveře'"));
    // RO = 1 makes the row refuse new data; Save says so by returning false, and "f1" stays.
    EXPECT_FALSE(filters.Save(QStringLiteral("DVEŘE"), QByteArray("changed"), 0));
    EXPECT_EQ(filters.Data(QStringLiteral("Dveře")), QByteArray("f1"));
    // "dveře" clashes with the other row "Dveře" although the letters differ in case, so neither
    // name changes.
    EXPECT_FALSE(filters.Rename(QStringLiteral("Stěny"), QStringLiteral("dveře")));
    EXPECT_EQ(filters.Names(), (QStringList{QStringLiteral("Dveře"), QStringLiteral("Stěny")}));
    // A rename to the same name in other letters is allowed.
    EXPECT_TRUE(filters.Rename(QStringLiteral("Stěny"), QStringLiteral("STĚNY")));
    // The row is now stored as "STĚNY", so deleting it as "stěny" also has to ignore letter case.
    filters.Delete(QStringLiteral("stěny"));
    EXPECT_EQ(filters.Names(), QStringList{QStringLiteral("Dveře")});
}

// --- Deleting ----------------------------------------------------------------------------------

TEST_F(WindowLogic, DeletingRefusesRowsOfReadOnlyAuthors)
{
    // The test rests on author 2 being read-only, so that is checked before anything else.
    ASSERT_TRUE(dm->isReadOnly(2));
    const qint64 own = addKonstrukce(QStringLiteral("vlastní"));
    const qint64 foreign = addKonstrukce(QStringLiteral("cizí"), 2);
    // Emptied so that the last count sees only what the deletion itself adds.
    sql(QStringLiteral("DELETE FROM Deleted"));
    const auto r = DbMaintenance::DeleteKonstrukce(*dm, {own, foreign});
    // One refused row stops the whole selection: own could have been deleted alone, but deleted is
    // 0 and both rows remain.
    EXPECT_EQ(r.refused, 1);
    EXPECT_EQ(r.deleted, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Konstrukce WHERE ID IN (?, ?)"), {own, foreign}), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Deleted")), 0);
}

TEST_F(WindowLogic, DeletionLeavesATombstoneWhetherContributingOrNot)
{
    struct Case { int comunity; qint64 tombstones; };
    // The three settings of Comunity all expect exactly one tombstone. Deleted is emptied in each
    // round, so the count does not add up over the rounds.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 1}}) {
        gDBIni->WriteInteger(QStringLiteral("UserConfig"), QStringLiteral("Comunity"), c.comunity);
        sql(QStringLiteral("DELETE FROM Deleted"));
        const qint64 id = addKonstrukce(QStringLiteral("k smazání"));
        const auto r = DbMaintenance::DeleteKonstrukce(*dm, {id});
        EXPECT_EQ(r.deleted, 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Konstrukce WHERE ID = ?"), {id}), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Deleted WHERE TableName = 'Konstrukce'")), c.tombstones)
            << c.comunity;
        // Whatever the deletion does with TriggerStatus on the way, it must be 1 afterwards.
        EXPECT_EQ(count(QStringLiteral("SELECT TriggerStatus FROM System")), 1);
    }
}

// A deletion or hiding the database refuses says why in Czech; SQLite's
// own words stay out of the message the user reads.
TEST_F(WindowLogic, ARefusedDeletionOrHidingSaysWhyInCzechOnly)
{
    const qint64 id = addKonstrukce(QStringLiteral("k smazání"));
    // A trigger that reads a table the file lacks fails inside SQLite.
    sql(QStringLiteral("CREATE TRIGGER Vadny BEFORE DELETE ON Konstrukce BEGIN SELECT * FROM Nikde; END"));
    // Hiding updates the row instead of deleting it, so it needs a failing trigger of its own.
    sql(QStringLiteral("CREATE TRIGGER VadnyU BEFORE UPDATE ON Konstrukce BEGIN SELECT * FROM Nikde; END"));
    const std::function<void()> steps[] = {
        [&] { DbMaintenance::DeleteKonstrukce(*dm, {id}); },
        [&] { DbMaintenance::HideKonstrukce(*dm, {id}); },
    };
    for (const auto &step : steps) {
        try {
            step();
            // ADD_FAILURE does not leave the test, so the hiding step is still tried when the
            // deletion step fails.
            ADD_FAILURE() << "the broken trigger let the statement through";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Chyba databáze: Příkaz databáze je chybný")))
                << e.message().toStdString();
            // "no such table" would be SQLite's wording and "Unable to" the start of the Qt
            // driver's; neither may reach the user.
            EXPECT_FALSE(e.message().contains(QStringLiteral("no such table"))) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QStringLiteral("Unable to"))) << e.message().toStdString();
        }
    }
    // Neither failed step may leave half its work behind: the row still exists and is still
    // active.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Konstrukce WHERE ID = ? AND Aktivni = 1"), {id}), 1);
}

TEST_F(WindowLogic, UnusedDescriptionsGoButRowOneOthersAndUsedStay)
{
    addPopis(2, 150); // used
    addPopis(3, 150); // unused, own
    addPopis(4, 2);   // unused, read-only author
    addPopis(5, 3);   // unused, editable author
    addKonstrukce(QStringLiteral("s popisem"), 150, 2);
    // A construction without a description: NOT IN would then delete nothing.
    addKonstrukce(QStringLiteral("bez popisu"), 150, QVariant());
    // The NULL matters because in SQL 3 NOT IN (2, NULL) is null, not true, so a deletion written
    // that way would pass over row 3.
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Konstrukce WHERE DlouhyPopis IS NULL")), 1);
    // Rows 3 and 5 go, which makes 2. Row 2 is used, row 4 belongs to read-only author 2, and row
    // 1 stays.
    EXPECT_EQ(DbMaintenance::DeleteUnusedPopisy(*dm), 2);
    EXPECT_EQ(ints(QStringLiteral("SELECT ID FROM Popisy ORDER BY ID")), (QList<qint64>{1, 2, 4}));
    // Row 1 stays even when no construction uses it.
    sql(QStringLiteral("UPDATE Konstrukce SET DlouhyPopis = 2"));
    // Now that all constructions use row 2, row 1 is unused, yet nothing is deleted. Row 4 is
    // still held by its author.
    EXPECT_EQ(DbMaintenance::DeleteUnusedPopisy(*dm), 0);
    EXPECT_TRUE(ints(QStringLiteral("SELECT ID FROM Popisy")).contains(1));
}

TEST_F(WindowLogic, NewGuidsOnlyForShownEditableRowsOfTheAuthor)
{
    // Each row differs in one condition: A is shown and editable, B is editable but hidden by mask
    // 1, C is shown but belongs to read-only author 2.
    const qint64 a = addKonstrukce(QStringLiteral("A"), 3, 1, 1);
    const qint64 b = addKonstrukce(QStringLiteral("B"), 3, 1, 2);
    const qint64 c = addKonstrukce(QStringLiteral("C"), 2, 1, 1);
    dm->RefreshKonstrukce();
    auto guid = [this](qint64 id) { return value(QStringLiteral("SELECT GUID FROM Konstrukce WHERE ID = ?"), {id}); };
    // Taken before the first assignment, so later reads can be compared with them.
    const QVariant ga = guid(a), gb = guid(b), gc = guid(c);
    SetOmezeni(dm->LiteKonstrukce, 1); // B is not shown
    // Of the rows shown, A and C, only A belongs to author 3, so one GUID changes.
    EXPECT_EQ(DbMaintenance::AssignNewGuids(*dm, *dm->LiteKonstrukce, QStringLiteral("3")), 1);
    EXPECT_NE(guid(a), ga);
    EXPECT_TRUE(guid(a).toString().startsWith(u'{'));
    EXPECT_EQ(guid(b), gb);
    // A read-only author's rows never change.
    EXPECT_EQ(DbMaintenance::AssignNewGuids(*dm, *dm->LiteKonstrukce, QStringLiteral("2")), 0);
    EXPECT_EQ(guid(c), gc);
    SetOmezeni(dm->LiteKonstrukce, 0);
}

TEST(AuthorInfo, AnswerFollowsStatusAndCertification)
{
    struct Case { int status; bool cert; const char *answer; };
    // Only status 2 is tested with both values of cert, and there cert decides the answer: "ANO"
    // with it, "NE" without. Status 3 gives an empty answer.
    const Case cases[] = {{0, true, "NE"}, {1, false, "ANO"}, {2, true, "ANO"}, {2, false, "NE"}, {3, true, ""}};
    for (const Case &c : cases)
        EXPECT_EQ(DbMaintenance::MuzeUpravovat(c.status, c.cert), QString::fromUtf8(c.answer)) << c.status;
    // With status 3 the answer is empty, so the text ends right after the colon and its blank.
    EXPECT_EQ(DbMaintenance::AutorInfoText(QStringLiteral("Tarmek"), QStringLiteral("a@b.cz"), QStringLiteral("123"), 3, false),
              QStringLiteral("Autor: Tarmek\r\r\nE-mail: a@b.cz\r\nTelefon: 123\r\n\r\nMůžete upravovat jeho záznamy: "));
}

// --- Files -----------------------------------------------------------------------------------------

TEST_F(WindowLogic, CopyRefusesTheOpenFileInAnyLetterCase)
{
    // On a file system that tells letter case apart this is a different file that does not exist.
    // The copy is refused all the same, and nothing may be created under that name.
    const QString upper = dir.path() + QStringLiteral("/VELODAN.DB");
    EXPECT_FALSE(DbMaintenance::CopyDatabaseFile(dbFile(), dbFile()));
    EXPECT_FALSE(DbMaintenance::CopyDatabaseFile(dbFile(), upper));
    EXPECT_FALSE(QFile::exists(upper));
    const QString copy = dir.path() + QStringLiteral("/kopie.db");
    // QFile::copy does not overwrite an existing file, so a file with other content stands in the
    // way to show that the copy replaces it. It is closed first so that its bytes are on disk.
    QFile stale(copy);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("old");
    stale.close();
    EXPECT_TRUE(DbMaintenance::CopyDatabaseFile(dbFile(), copy));
    EXPECT_EQ(fileHash(copy), fileHash(dbFile()));
}

TEST_F(WindowLogic, SendArchiveHoldsTheDatabaseAndMailGetsAnArgumentVector)
{
    const QString zipPath = DbMaintenance::MakeSendArchive(dbFile());
    // The archive lies beside the database and takes its base name. "Velodan.db3" is the name of
    // the entry inside, and no file of that name may remain in the folder.
    ASSERT_EQ(zipPath, dir.path() + QStringLiteral("/Velodan.ZIP"));
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/Velodan.db3")));
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &err);
    ASSERT_NE(z, nullptr);
    ASSERT_EQ(zip_get_num_entries(z, 0), 1);
    EXPECT_STREQ(zip_get_name(z, 0, 0), "Velodan.db3");
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(z, 0, 0, &st), 0);
    // st.size is the size before compression, so it must match the database file however well the
    // entry was packed.
    EXPECT_EQ(qint64(st.size), QFileInfo(dbFile()).size());
    EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE);
    // The entry name and the archive handle are valid only until here, so the checks on them come
    // before.
    zip_close(z);

    // Quotes and semicolons stay inside their arguments.
    const QStringList args = DbMaintenance::MailArguments(QStringLiteral("spravce@example.invalid"),
                                                          QStringLiteral("Jan \"Správce\"; rm -rf"),
                                                          QStringLiteral("Databáze"), QStringLiteral("Dobrý den,\nposílám."),
                                                          zipPath);
    // Options come first and the recipient last, as the name followed by the address in angle
    // brackets. The line break in the body is passed on unescaped.
    EXPECT_EQ(args, (QStringList{"--utf8", "--subject", "Databáze", "--body", "Dobrý den,\nposílám.", "--attach", zipPath,
                                 "Jan \"Správce\"; rm -rf <spravce@example.invalid>"}));
}

// --- Pick rows ------------------------------------------------------------------------------------

QSqlRecord construction(qint64 id, const QString &nazev, const QString &stavy, int odolnost)
{
    // The table exists only to give the record the fields a pick run works with; the record is
    // returned by value and outlives it.
    tMemTable t(PickDataFields());
    const int r = t.Append();
    t.SetValue(r, QStringLiteral("ID"), id);
    t.SetValue(r, QStringLiteral("Nazev"), nazev);
    t.SetValue(r, QStringLiteral("MezniStavy"), stavy);
    t.SetValue(r, QStringLiteral("Odolnost"), odolnost);
    t.SetValue(r, QStringLiteral("FullVlastnosti"), QStringLiteral("A1, s1, d0, bez hořících kapek, Bfl-s1"));
    return t.Record(r);
}

TEST(PickRun, ResultHasOneRowPerConstructionAndItemInTabOrder)
{
    tPickRun run;
    // A new tab becomes the current one, and Assign writes to the current tab, so the two
    // constructions below land on tabs 0 and 1.
    run.AddTab();
    ASSERT_TRUE(run.Assign(construction(-1, QStringLiteral("Stěna"), QStringLiteral("REI-S-C"), 60)));
    run.AddTab();
    ASSERT_TRUE(run.Assign(construction(-2, QStringLiteral("Strop"), QStringLiteral("EI"), 30)));
    // A later change of the first tab keeps its place.
    run.SetCurrent(0);
    ASSERT_TRUE(run.Assign(construction(-3, QStringLiteral("Příčka"), QStringLiteral("EI"), 45)));
    // The caption is put together from Nazev, MezniStavy and Odolnost of the construction now on
    // the tab.
    EXPECT_EQ(run.TabCaption(0), QStringLiteral("Příčka, EI 45"));

    tMemTable caller(PickDataFields() + TableItemFields());
    // This row must not survive WriteResult: two constructions times two items make exactly the
    // four rows counted below.
    caller.Append(); // replaced
    run.WriteResult(caller, {QStringLiteral("02.1.a"), QStringLiteral("04.3.b")},
                    [](const QString &id, QString &popis, QString &umisteni) {
                        // False means that the item is unknown; its rows are still written, with
                        // an empty TabPopis.
                        if (id != QLatin1String("02.1.a"))
                            return false;
                        popis = QStringLiteral("popis");
                        umisteni = QStringLiteral("místo");
                        return true;
                    });
    ASSERT_EQ(caller.RowCount(), 4);
    struct Row { const char *nazev, *tabId; int norma, pol; const char *popis; };
    // Tabs form the outer order and items the inner one. The numbers come from the item's name:
    // "02.1.a" gives TabNorma 2 and TabPol 1, "04.3.b" gives 4 and 3.
    const Row rows[] = {{"Příčka", "02.1.a", 2, 1, "popis"}, {"Příčka", "04.3.b", 4, 3, ""},
                        {"Strop", "02.1.a", 2, 1, "popis"}, {"Strop", "04.3.b", 4, 3, ""}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(caller.Value(i, QStringLiteral("Nazev")).toString(), QString::fromUtf8(rows[i].nazev)) << i;
        EXPECT_EQ(caller.Value(i, QStringLiteral("TabID")).toString(), QString::fromUtf8(rows[i].tabId)) << i;
        EXPECT_EQ(caller.Value(i, QStringLiteral("TabNorma")).toInt(), rows[i].norma) << i;
        EXPECT_EQ(caller.Value(i, QStringLiteral("TabPol")).toInt(), rows[i].pol) << i;
        EXPECT_EQ(caller.Value(i, QStringLiteral("TabPopis")).toString(), QString::fromUtf8(rows[i].popis)) << i;
        EXPECT_EQ(caller.Value(i, QStringLiteral("TabSPB")).toString(), QStringLiteral("?"));
        EXPECT_EQ(caller.Value(i, QStringLiteral("TabOdolnost")).toString(), QStringLiteral("?"));
    }
    // Values are kept whole (no cut to 5 or 20 characters).
    run.SetCurrent(1);
    tMemTable again(PickDataFields() + TableItemFields());
    // A run of its own is needed because "Stěna" was replaced in the first one. "REI-S-C" has 7
    // characters and the FullVlastnosti text 38, so a cut at 5 or 20 would show.
    tPickRun second;
    second.AddTab();
    second.Assign(construction(-1, QStringLiteral("Stěna"), QStringLiteral("REI-S-C"), 60));
    // No lookup is given here, and the rows are written all the same.
    second.WriteResult(again, {QStringLiteral("02.1.a")}, {});
    EXPECT_EQ(again.Value(0, QStringLiteral("MezniStavy")).toString(), QStringLiteral("REI-S-C"));
    EXPECT_EQ(again.Value(0, QStringLiteral("FullVlastnosti")).toString(),
              QStringLiteral("A1, s1, d0, bez hořících kapek, Bfl-s1"));
}

TEST(PickRun, SameConstructionOnTwoTabsIsRefused)
{
    tPickRun run;
    // Without a tab there is nothing to confirm; the first assigned construction makes OkEnabled
    // true.
    EXPECT_FALSE(run.OkEnabled());
    ASSERT_TRUE(run.Assign(construction(-7, QStringLiteral("Stěna"), QStringLiteral("EI"), 60))); // makes a tab
    EXPECT_EQ(run.TabCount(), 1);
    EXPECT_TRUE(run.OkEnabled());
    run.AddTab();
    // ID -7 is already on tab 0. The refusal leaves the new tab empty, as its caption shows,
    // instead of filling it halfway.
    EXPECT_FALSE(run.Assign(construction(-7, QStringLiteral("Stěna"), QStringLiteral("EI"), 60)));
    EXPECT_EQ(run.TabCaption(1), tPickRun::EmptyCaption());
    // Also on its own tab.
    run.SetCurrent(0);
    EXPECT_FALSE(run.Assign(construction(-7, QStringLiteral("Stěna"), QStringLiteral("EI"), 60)));
    // ID 0 is never a duplicate.
    run.SetCurrent(1);
    EXPECT_TRUE(run.Assign(construction(0, QStringLiteral("Nová"), QStringLiteral("EI"), 15)));
    // Closing a tab also removes its row from Data, so "Nová" moves up from the second place to
    // row 0.
    run.CloseTab(0);
    EXPECT_EQ(run.TabCount(), 1);
    EXPECT_EQ(run.Data().RowCount(), 1);
    EXPECT_EQ(run.Data().Value(0, QStringLiteral("Nazev")).toString(), QStringLiteral("Nová"));
}

} // namespace
