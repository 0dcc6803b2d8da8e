/*
 * Checks the triggers and the view of a newly created database by running SQL and reading the rows
 * back. TriggerStatus in System is the switch: at 1 new local rows are numbered below zero,
 * changes are stamped and deletions are noted or refused, while at 0 rows come and go without any
 * of this. Rows with given IDs are therefore put in at 0, and the tests of numbering, stamps and
 * notes return to 1 before the step they judge. Redirecting constructions from a deleted catalogue
 * row does not depend on the switch.
 */
#include "DbFixture.h"

namespace {

class Triggers : public DbFixture
{
protected:
    // The base class goes first, then a database is created and opened, so no test sees the rows
    // or the switch position of another.
    void SetUp() override
    {
        DbFixture::SetUp();
        createAndOpen();
    }
    // The switch is stored in the database and stays as set until the next call, so a forgotten
    // status(1) would silence the triggers for the rest of the test.
    void status(int s) { sql(QStringLiteral("UPDATE System SET TriggerStatus = ?"), {s}); }
    // A construction with an explicit ID, put in with the triggers off.
    void serverKonstrukce(int id, const QString &name, int kp = 1)
    {
        // At 0 the row keeps a null LastEdit, which UpdatesAreStamped needs as its starting point.
        status(0);
        sql(QStringLiteral("INSERT INTO Konstrukce (ID, Nazev, Odolnost, Zdroj, KratkyPopis) VALUES (?, ?, 30, 3, ?)"),
            {id, name, kp});
        // The switch ends at 1 whatever it was before the call.
        status(1);
    }
};

// One starting state of a table and the ID the next local row must get.
struct NumberingCase
{
    const char *table;
    // The text column has a different name in different tables; it is also how the new row is
    // found again, since its ID is what is being tested.
    const char *nameColumn;
    QList<int> existing; // IDs put in with the triggers off
    int expected;
};

TEST_F(Triggers, LocalRecordsAreNumberedBelowTheSmallestId)
{
    // The new ID is one below the smallest existing ID, but at most -1: {5, 7} gives -1, {5, -3}
    // gives -4 and {-1, -2} gives -3. Catalogue rows a new database already holds do not change
    // this, as their IDs are positive.
    const NumberingCase cases[] = {
        {"Konstrukce", "Nazev", {}, -1},
        {"Konstrukce", "Nazev", {5, 7}, -1},
        {"Konstrukce", "Nazev", {5, -3}, -4},
        {"KratkePopisy", "Popis", {}, -1},
        {"KratkePopisy", "Popis", {-6}, -7},
        {"Popisy", "Identifikator", {}, -1},
        {"Vyrobci", "Nazev", {-1, -2}, -3},
    };
    for (const NumberingCase &c : cases) {
        const QString table = QLatin1String(c.table);
        const QString name = QLatin1String(c.nameColumn);
        // Konstrukce is given a second column, so its statement becomes "(Nazev, Odolnost) VALUES
        // (?, 30)"; for the other tables both additions stay empty.
        const QString extra = table == QLatin1String("Konstrukce") ? QStringLiteral(", Odolnost") : QString();
        const QString extraValue = extra.isEmpty() ? QString() : QStringLiteral(", 30");
        // The cases share one database. The second leaves ID 5 in Konstrukce and the third puts 5
        // in again, which would clash without this.
        sql(QStringLiteral("DELETE FROM %1 WHERE %2 LIKE 'old %'").arg(table, name));
        status(0);
        for (int id : c.existing)
            sql(QStringLiteral("INSERT INTO %1 (ID, %2%3) VALUES (?, ?%4)").arg(table, name, extra, extraValue),
                {id, QStringLiteral("old %1").arg(id)});
        status(1);
        sql(QStringLiteral("INSERT INTO %1 (%2%3) VALUES (?%4)").arg(table, name, extra, extraValue),
            {QStringLiteral("nový")});
        EXPECT_EQ(value(QStringLiteral("SELECT ID FROM %1 WHERE %2 = ?").arg(table, name), {QStringLiteral("nový")}).toInt(),
                  c.expected)
            << c.table << " with " << c.existing.size() << " rows";
        // The same insert must also have set the stamp, though the statement names no LastEdit.
        EXPECT_FALSE(value(QStringLiteral("SELECT LastEdit FROM %1 WHERE %2 = ?").arg(table, name), {QStringLiteral("nový")})
                         .isNull())
            << c.table;
        // A row left at -1 would push the next case on the same table to -2 where -1 is expected.
        sql(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, name), {QStringLiteral("nový")});
    }
}

TEST_F(Triggers, SecondLocalRecordContinuesDownwards)
{
    sql(QStringLiteral("INSERT INTO Konstrukce (Nazev, Odolnost) VALUES ('a', 30)"));
    sql(QStringLiteral("INSERT INTO Konstrukce (Nazev, Odolnost) VALUES ('b', 30)"));
    // Sorting by name puts 'a' before 'b', so "-1,-2" shows that the first row got -1 and the
    // second went one lower. The sort is done in the subquery, before group_concat joins the IDs.
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(ID) FROM (SELECT ID FROM Konstrukce ORDER BY Nazev)")).toString(),
              QStringLiteral("-1,-2"));
}

TEST_F(Triggers, WithTriggersOffNothingIsNumberedOrStamped)
{
    status(0);
    sql(QStringLiteral("INSERT INTO Konstrukce (Nazev, Odolnost) VALUES ('server', 30)"));
    // Without the trigger the database numbers the row itself, which gives a positive ID.
    EXPECT_GT(value(QStringLiteral("SELECT ID FROM Konstrukce WHERE Nazev='server'")).toInt(), 0);
    EXPECT_TRUE(value(QStringLiteral("SELECT LastEdit FROM Konstrukce WHERE Nazev='server'")).isNull());
    sql(QStringLiteral("UPDATE Konstrukce SET Typ='x' WHERE Nazev='server'"));
    EXPECT_TRUE(value(QStringLiteral("SELECT LastEdit FROM Konstrukce WHERE Nazev='server'")).isNull());
    sql(QStringLiteral("DELETE FROM Konstrukce WHERE Nazev='server'"));
    // The switch stays at 0 throughout, so insert, update and delete are each checked with it off.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Deleted")), 0);
}

// A change and the query that reads the stamp of the same row; the query runs before and after the
// change.
struct StampCase
{
    const char *update;
    const char *stamp;
};

TEST_F(Triggers, UpdatesAreStamped)
{
    // A new database has no construction to change, while the catalogue rows in the other cases
    // come with it.
    serverKonstrukce(40, QStringLiteral("k"));
    const StampCase cases[] = {
        {"UPDATE Konstrukce SET Typ='t' WHERE ID=40", "SELECT LastEdit FROM Konstrukce WHERE ID=40"},
        {"UPDATE KratkePopisy SET LzePouzitPro=1 WHERE ID=3", "SELECT LastEdit FROM KratkePopisy WHERE ID=3"},
        {"UPDATE Popisy SET Popis=x'00' WHERE ID=1", "SELECT LastEdit FROM Popisy WHERE ID=1"},
        // Manufacturers are stamped too, so that a synchronisation sees the change.
        {"UPDATE Vyrobci SET URL='u' WHERE ID=2", "SELECT LastEdit FROM Vyrobci WHERE ID=2"},
        {"UPDATE Podklady SET Podklad='normy' WHERE ID=2", "SELECT LastEdit FROM Podklady WHERE ID=2"},
        {"UPDATE Zdroje SET Phone='1' WHERE ID=3", "SELECT LastEdit FROM Zdroje WHERE ID=3"},
    };
    for (const StampCase &c : cases) {
        // The stamp must be null at first, or finding one afterwards would prove nothing.
        EXPECT_TRUE(value(QLatin1String(c.stamp)).isNull()) << c.update;
        sql(QLatin1String(c.update));
        EXPECT_FALSE(value(QLatin1String(c.stamp)).isNull()) << c.update;
    }
}

TEST_F(Triggers, SysUqidGetsItsDates)
{
    // Neither date is given, so both have to be filled in by the database.
    sql(QStringLiteral("INSERT INTO SysUQID (ZID, PCID) VALUES (150, 'pc')"));
    EXPECT_FALSE(value(QStringLiteral("SELECT CreateDate FROM SysUQID")).isNull());
    EXPECT_FALSE(value(QStringLiteral("SELECT LastUse FROM SysUQID")).isNull());
}

struct DeleteCase
{
    const char *table;
    int id;
    const char *guard; // message at TriggerStatus 1, nullptr when deleting is allowed
};

TEST_F(Triggers, DeletesLeaveTombstonesOrAreRefused)
{
    serverKonstrukce(40, QStringLiteral("k"));
    // The first four tables allow the deletion and note it; for authors and sources it is refused
    // with a fixed text.
    const DeleteCase cases[] = {
        {"Konstrukce", 40, nullptr},
        {"KratkePopisy", 6, nullptr},
        {"Popisy", 1, nullptr},
        {"Vyrobci", 3, nullptr},
        {"Zdroje", 3, "Autora nelze v programu odstranit!"},
        {"Podklady", 4, "Podklad nelze v programu odstranit!"},
    };
    for (const DeleteCase &c : cases) {
        const QString table = QLatin1String(c.table);
        // Emptied for each case, so the row read below can only come from this deletion.
        sql(QStringLiteral("DELETE FROM Deleted"));
        const QString error = sqlError(QStringLiteral("DELETE FROM %1 WHERE ID = %2").arg(table).arg(c.id));
        if (c.guard) {
            EXPECT_EQ(error, QLatin1String(c.guard)) << c.table;
            // A refused deletion must leave the row in place and write no tombstone.
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1 WHERE ID = ?").arg(table), {c.id}), 1) << c.table;
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Deleted")), 0) << c.table;
            // With the triggers off the row goes, and leaves no tombstone.
            status(0);
            // The guard holds just while the switch is at 1; at 0 the same statement goes through
            // with an empty error text.
            EXPECT_EQ(sqlError(QStringLiteral("DELETE FROM %1 WHERE ID = %2").arg(table).arg(c.id)), QString()) << c.table;
            status(1);
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Deleted")), 0) << c.table;
        } else {
            EXPECT_EQ(error, QString()) << c.table;
            // The tombstone keeps table and ID, for example "KratkePopisy:6".
            EXPECT_EQ(value(QStringLiteral("SELECT TableName || ':' || ID FROM Deleted")).toString(),
                      QStringLiteral("%1:%2").arg(table).arg(c.id));
        }
        // Both branches end with the row gone, the guarded ones after their second try.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1 WHERE ID = ?").arg(table), {c.id}), 0) << c.table;
    }
}

// A column of Konstrukce, the catalogue table it points into, and the row there that the test
// deletes or renumbers.
struct ReferenceCase
{
    const char *column;
    const char *table;
    int row;
};

TEST_F(Triggers, DeletedCatalogueRowsSendConstructionsToTheEmptyRow)
{
    const ReferenceCase cases[] = {{"KratkyPopis", "KratkePopisy", 6}, {"DlouhyPopis", "Popisy", 7},
                                   {"Vyrobce", "Vyrobci", 4}};
    // The switch stays at 0 for the deletions too, so this also shows that constructions are
    // redirected while the other triggers are off.
    status(0);
    // Row 1 of Popisy is the empty row that constructions are sent to, so another row is needed to
    // delete.
    sql(QStringLiteral("INSERT INTO Popisy (ID, Identifikator) VALUES (7, 'popis')"));
    sql(QStringLiteral("INSERT INTO Konstrukce (ID, Nazev, Odolnost, KratkyPopis, DlouhyPopis, Vyrobce) "
                       "VALUES (40, 'k', 30, 6, 7, 4)"));
    for (const ReferenceCase &c : cases) {
        sql(QStringLiteral("DELETE FROM %1 WHERE ID = %2").arg(QLatin1String(c.table)).arg(c.row));
        EXPECT_EQ(value(QStringLiteral("SELECT %1 FROM Konstrukce WHERE ID = 40").arg(QLatin1String(c.column))).toInt(), 1)
            << c.column;
    }
}

// A deletion here notes each construction it sent to the empty row, with the
// stamp it had and the one it got, so that a deletion the server refuses can
// be undone; deletions of the run (triggers off) note nothing. A file of this
// version made before the note existed gets it when it is opened.
TEST_F(Triggers, DeletedCatalogueRowsNoteTheConstructionsTheyMoved)
{
    const ReferenceCase cases[] = {{"KratkyPopis", "KratkePopisy", 6}, {"DlouhyPopis", "Popisy", 7},
                                   {"Vyrobce", "Vyrobci", 4}};
    // The first round uses the new database, the second the same file taken back to its older form
    // and opened again.
    for (const bool oldFile : {false, true}) {
        if (oldFile) {
            // The triggers of the file before, without the note.
            dm->CloseDatabase();
            {
                // The database was closed above and this connection ends with its block, so the
                // changed tables and triggers are first seen by OpenDatabase below.
                tRawDb raw(dbFile());
                raw.exec(QStringLiteral("DROP TABLE DeletedRefs"));
                for (const ReferenceCase &c : cases) {
                    // The trigger names end in a short form of the table: PO for Popisy, VY for
                    // Vyrobci, and KP for KratkePopisy, the one case left.
                    const QString name = QStringLiteral("Before_Delete_%1")
                                             .arg(QLatin1String(c.table) == QLatin1String("Popisy") ? QStringLiteral("PO")
                                                  : QLatin1String(c.table) == QLatin1String("Vyrobci") ? QStringLiteral("VY")
                                                                                                        : QStringLiteral("KP"));
                    raw.exec(QStringLiteral("DROP TRIGGER [%1]").arg(name));
                    // The older trigger just redirects. For KratkePopisy it sets KratkyPopis to 1
                    // wherever it held the deleted ID, and writes no note.
                    raw.exec(QStringLiteral("CREATE TRIGGER [%1] BEFORE DELETE ON [%2] BEGIN UPDATE [Konstrukce] SET "
                                            "[%3] = 1 WHERE [%3] = OLD.[ID]; END")
                                 .arg(name, QLatin1String(c.table), QLatin1String(c.column)));
                }
            }
            // Opening has to bring back the table and the noting triggers; without them the checks
            // below fail in this round.
            dm->OpenDatabase(dbFile(), 150);
            ASSERT_TRUE(dm->Enabled());
            // Construction 40 is still there from the first round and would clash with the insert
            // below.
            sql(QStringLiteral("DELETE FROM Konstrukce"));
        }
        status(0);
        sql(QStringLiteral("INSERT OR REPLACE INTO Popisy (ID, Identifikator) VALUES (7, 'popis')"));
        // In the first round this row and the manufacturer below already exist and are kept; in
        // the second they are put back, since the first round deleted them.
        sql(QStringLiteral("INSERT OR IGNORE INTO KratkePopisy (ID, Popis) VALUES (6, 'podhled')"));
        sql(QStringLiteral("INSERT OR IGNORE INTO Vyrobci (ID, Nazev) VALUES (4, 'výrobce')"));
        // One construction uses all three catalogue rows, so each deletion below moves it once.
        sql(QStringLiteral("INSERT INTO Konstrukce (ID, Nazev, Odolnost, KratkyPopis, DlouhyPopis, Vyrobce, LastEdit) "
                           "VALUES (40, 'k', 30, 6, 7, 4, '2026-01-01 10:00:00.123')"));
        status(1);
        // The stamp the next note must give as the old one; at first it is the value just
        // inserted.
        QString before = QStringLiteral("2026-01-01 10:00:00.123");
        for (const ReferenceCase &c : cases) {
            sql(QStringLiteral("DELETE FROM %1 WHERE ID = %2").arg(QLatin1String(c.table)).arg(c.row));
            const QString stamp = value(QStringLiteral("SELECT LastEdit FROM Konstrukce WHERE ID = 40")).toString();
            // The highest rowid is the latest note. The first reads "KratkePopisy|6|40|2026-01-01
            // 10:00:00.123|", then the new stamp and "|0".
            EXPECT_EQ(value(QStringLiteral("SELECT TableName || '|' || ID || '|' || Konstrukce || '|' || LastEdit || '|' || "
                                           "Stamp || '|' || Outcome FROM DeletedRefs ORDER BY rowid DESC"))
                          .toString(),
                      QStringLiteral("%1|%2|40|%3|%4|0").arg(QLatin1String(c.table)).arg(c.row).arg(before, stamp))
                << c.table << (oldFile ? " (file made before)" : "");
            // The redirect has stamped the construction anew, so the next deletion finds this
            // stamp as the old one.
            before = stamp;
        }
        // Three deletions moved one construction each, so a fourth row would mean a note written
        // twice.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM DeletedRefs")), 3);
        // What the run deletes is no deletion of the user's.
        sql(QStringLiteral("DELETE FROM DeletedRefs"));
        status(0);
        // Manufacturer 4 is already deleted, so another is needed for the construction to point
        // to.
        sql(QStringLiteral("INSERT INTO Vyrobci (ID, Nazev) VALUES (50, 'jiný')"));
        sql(QStringLiteral("UPDATE Konstrukce SET Vyrobce = 50 WHERE ID = 40"));
        sql(QStringLiteral("DELETE FROM Vyrobci WHERE ID = 50"));
        status(1);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM DeletedRefs")), 0);
        // count here returns the value of Vyrobce, not a number of rows: 1 is the empty row, so
        // the redirect took place although nothing was noted.
        EXPECT_EQ(count(QStringLiteral("SELECT Vyrobce FROM Konstrukce WHERE ID = 40")), 1);
    }
}

TEST_F(Triggers, NewCatalogueIdsReachTheConstructions)
{
    const ReferenceCase cases[] = {{"KratkyPopis", "KratkePopisy", 6}, {"DlouhyPopis", "Popisy", 1},
                                   {"Vyrobce", "Vyrobci", 4}};
    status(0);
    sql(QStringLiteral("INSERT INTO Konstrukce (ID, Nazev, Odolnost, KratkyPopis, DlouhyPopis, Vyrobce) "
                       "VALUES (40, 'k', 30, 6, 1, 4)"));
    status(1);
    for (const ReferenceCase &c : cases) {
        // 500 can be used three times because each table has its own IDs. Without the trigger the
        // construction would keep pointing to an ID that is gone.
        sql(QStringLiteral("UPDATE %1 SET ID = 500 WHERE ID = %2").arg(QLatin1String(c.table)).arg(c.row));
        EXPECT_EQ(value(QStringLiteral("SELECT %1 FROM Konstrukce WHERE ID = 40").arg(QLatin1String(c.column))).toInt(), 500)
            << c.column;
    }
}

TEST_F(Triggers, ViewHidesInactiveAndBrokenConstructions)
{
    status(0);
    // This row is the sound one; each of the next three differs in one point: the author, a
    // manufacturer ID 99 that does not exist, and Aktivni at 0.
    sql(QStringLiteral("INSERT INTO Konstrukce (ID, Nazev, Odolnost, Zdroj) VALUES (40, 'shown', 30, 3)"));
    sql(QStringLiteral("INSERT INTO Konstrukce (ID, Nazev, Odolnost, Zdroj) VALUES (41, 'unknown author', 30, 1)"));
    sql(QStringLiteral("INSERT INTO Konstrukce (ID, Nazev, Odolnost, Zdroj, Vyrobce) VALUES (42, 'no maker', 30, 3, 99)"));
    sql(QStringLiteral("INSERT INTO Konstrukce (ID, Nazev, Odolnost, Zdroj, Aktivni) VALUES (43, 'hidden', 30, 3, 0)"));
    status(1);
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(ID) FROM KonstrukceView")).toString(), QStringLiteral("40"));
    // Three of the four rows are hidden but 2 are counted: the row switched off through Aktivni is
    // not reckoned as missing.
    EXPECT_EQ(dm->ChybiPolozek(), 2);
}

} // namespace
