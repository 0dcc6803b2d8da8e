// Synchronisation runs against the server on loopback: each case prepares
// the server and the installations, runs one installation once more and looks
// at both databases in SQL.

#include "SyncFixture.h"

namespace {

using F = SyncFixture;

// T2 is a month after T1 and has no milliseconds, so cases that use both also compare stamps of
// the two formats. Rows written here with T2 are newer than server rows written with T1.
const QString T1 = QStringLiteral("2026-01-01 10:00:00.000");
const QString T2 = QStringLiteral("2026-02-01 10:00:00");

// Adds a construction with fixed size, resistance and limit states, so that name and author decide
// whether two rows are twins. Cases give a key below 1 to a row the server has not numbered yet,
// and rely on the key and LastEdit staying as given.
void localKonstrukce(tRawDb &db, qint64 id, const QString &nazev, int zdroj, const QString &lastEdit,
                     const QVariant &kind = 1, const QString &poznamka = QString())
{
    F::quiet(db, QStringLiteral("INSERT INTO Konstrukce (ID, Nazev, Typ, Velikost, Odolnost, MezniStavy, Zdroj, "
                                "LastEdit, KratkyPopis, Poznamka) VALUES (?, ?, '', '', 30, 'EI', ?, ?, ?, ?)"),
             {id, nazev, zdroj, lastEdit, kind, poznamka});
}

// One scenario: arrange prepares the databases, one more run follows, and check looks at the
// result. The arrange step may itself synchronise, connect or set faults on the server.
struct tCase
{
    const char *name;
    std::function<void(F &)> arrange;
    // The result expected from the last run. It also decides whether PosledniUpdate has to be set
    // or has to stay as it was.
    bool clean;
    std::function<void(F &)> check;
    // Installation b does the last run instead of a. It stands last with a default so that most
    // cases can leave it out.
    bool lastIsB = false;
};

// GoogleTest prints the parameter of a failed case through this operator; without it the output
// would be a dump of the object's bytes.
std::ostream &operator<<(std::ostream &os, const tCase &c)
{
    return os << c.name;
}

const tCase kCases[] = {
    {"LocalRowGivesWayToItsServerTwin",
     [](F &f) {
         // The server's row is the older one and still wins, key and note alike: a row not yet
         // numbered here is merged into its twin without comparing the edits.
         f.serverKonstrukce(815, QStringLiteral("Stěna SDK"), 150, T1, QStringLiteral("server"));
         localKonstrukce(*f.a->db, -3, QStringLiteral("Stěna SDK"), 150, T2, 1, QStringLiteral("místní"));
     },
     true,
     [](F &f) {
         EXPECT_EQ(f.count(*f.a->db, QStringLiteral("SELECT count(*) FROM Konstrukce WHERE ID = -3")), 0);
         EXPECT_EQ(f.a->db->value(QStringLiteral("SELECT Poznamka FROM Konstrukce WHERE ID = 815")).toString(),
                   QStringLiteral("server"));
         // The local row was not published beside its twin.
         EXPECT_EQ(f.count(*f.serverDb, QStringLiteral("SELECT count(*) FROM Konstrukce WHERE Nazev = 'Stěna SDK'")), 1);
         // The row gone in favour of its twin leaves no tombstone behind.
         EXPECT_EQ(f.count(*f.a->db, QStringLiteral("SELECT count(*) FROM Deleted")), 0);
     }},
    {"NewKindIsNumberedBeforeTheConstructionUsingIt",
     [](F &f) {
         // The construction refers to the kind by its temporary key -2. Once the server numbers
         // the kind, that reference has to be rewritten before the construction goes out, or the
         // server would receive a key that means nothing there.
         F::quiet(*f.a->db, QStringLiteral("INSERT INTO KratkePopisy (ID, Popis, Zdroj, LastEdit) VALUES (-2, 'obklad', 150, ?)"), {T2});
         localKonstrukce(*f.a->db, -1, QStringLiteral("Deska"), 150, T2, -2);
     },
     true,
     [](F &f) {
         const qint64 kind = f.count(*f.a->db, QStringLiteral("SELECT ID FROM KratkePopisy WHERE Popis = 'obklad'"));
         EXPECT_GT(kind, 12) << "numbered after the shipped kinds";
         EXPECT_EQ(f.count(*f.a->db, QStringLiteral("SELECT KratkyPopis FROM Konstrukce WHERE Nazev = 'Deska'")), kind);
         const qint64 id = f.count(*f.a->db, QStringLiteral("SELECT ID FROM Konstrukce WHERE Nazev = 'Deska'"));
         EXPECT_GT(id, 0);
         EXPECT_EQ(f.count(*f.serverDb, QStringLiteral("SELECT ID FROM KratkePopisy WHERE Popis = 'obklad'")), kind);
         // Both databases must hold the same new key, in the kind itself and in the construction
         // that uses it.
         EXPECT_EQ(f.count(*f.serverDb, QStringLiteral("SELECT KratkyPopis FROM Konstrukce WHERE ID = ?"), {id}), kind);
     }},
    {"EqualLastEditCopiesNothingAndConfirms",
     [](F &f) {
         // Both rows have the same LastEdit, once with and once without milliseconds. The notes
         // differ on purpose, so that a copy in either direction would show.
         f.serverKonstrukce(815, QStringLiteral("Strop"), 150, T1, QStringLiteral("server"));
         localKonstrukce(*f.a->db, 815, QStringLiteral("Strop"), 150, QStringLiteral("2026-01-01 10:00:00"), 1,
                         QStringLiteral("místní"));
     },
     true,
     [](F &f) {
         EXPECT_EQ(f.a->db->value(QStringLiteral("SELECT Poznamka FROM Konstrukce WHERE ID = 815")).toString(),
                   QStringLiteral("místní"));
         EXPECT_EQ(f.serverDb->value(QStringLiteral("SELECT Poznamka FROM Konstrukce WHERE ID = 815")).toString(),
                   QStringLiteral("server"));
         // Although nothing was copied, the row counts as confirmed: its LastPub is the stamp of
         // this run.
         EXPECT_EQ(f.a->db->value(QStringLiteral("SELECT LastPub FROM Konstrukce WHERE ID = 815")),
                   f.a->db->value(QStringLiteral("SELECT PosledniUpdate FROM System")));
     }},
    {"DeletionsTravelBothWays",
     [](F &f) {
         // The first run gives both sides both rows, so that each deletion below concerns a row
         // the other side really holds.
         f.serverKonstrukce(815, QStringLiteral("Stěna A"), 150, T1);
         f.serverKonstrukce(816, QStringLiteral("Stěna B"), 150, T1);
         ASSERT_TRUE(f.sync(*f.a)) << f.errors(*f.a);
         ASSERT_EQ(f.count(*f.a->db, QStringLiteral("SELECT count(*) FROM Konstrukce")), 2);
         f.serverDb->exec(QStringLiteral("DELETE FROM Konstrukce WHERE ID = 815"));
         // The server's tombstone is written by hand. Its tick lies ahead of the present, so that
         // it falls after the stamp of the run just finished.
         f.serverDb->exec(QStringLiteral("INSERT INTO Deleted (TableName, ID, Tick) VALUES ('Konstrukce', 815, ?)"),
                          {Sync::NowStamp(1000)});
         f.a->db->exec(QStringLiteral("DELETE FROM Konstrukce WHERE ID = 816"));
         // Deletions go to the server even when the run may not publish.
         f.a->client.PublicMyData = false;
     },
     true,
     [](F &f) {
         EXPECT_EQ(f.count(*f.a->db, QStringLiteral("SELECT count(*) FROM Konstrukce")), 0);
         // The local tombstone goes once the deletion is settled, while the server keeps its own,
         // from which other installations learn of the deletion.
         EXPECT_EQ(f.count(*f.a->db, QStringLiteral("SELECT count(*) FROM Deleted")), 0);
         EXPECT_EQ(f.count(*f.serverDb, QStringLiteral("SELECT count(*) FROM Konstrukce WHERE ID = 816")), 0);
         EXPECT_EQ(f.count(*f.serverDb, QStringLiteral("SELECT count(*) FROM Deleted WHERE TableName = 'Konstrukce' AND ID = 816")), 1);
     }},
    {"EmptyTypTravelsAsBlankAndComesBackEmpty",
     [](F &f) {
         // The empty Typ comes from localKonstrukce. Installation a publishes the row here and b
         // fetches it in the last run, so the value makes the whole way.
         localKonstrukce(*f.a->db, -1, QStringLiteral("Příčka"), 150, T2);
         ASSERT_TRUE(f.sync(*f.a)) << f.errors(*f.a);
     },
     true,
     [](F &f) {
         EXPECT_EQ(f.serverDb->value(QStringLiteral("SELECT Typ FROM Konstrukce WHERE Nazev = 'Příčka'")).toString(),
                   QStringLiteral(" "));
         // quote() tells an empty text, written as '', from NULL, which toString() alone would
         // also turn into an empty string.
         EXPECT_EQ(f.b->db->value(QStringLiteral("SELECT quote(Typ) FROM Konstrukce WHERE Nazev = 'Příčka'")).toString(),
                   QStringLiteral("''"));
     },
     true},
    {"RefusedRowLeavesTheStampsAndTheNextRunRepeats",
     [](F &f) {
         localKonstrukce(*f.a->db, -1, QStringLiteral("Dveře"), 150, T2);
         tSyncFaults faults;
         faults.refuseTables << QStringLiteral("Konstrukce");
         f.server->SetFaults(faults);
     },
     false,
     [](F &f) {
         EXPECT_THAT(f.errors(*f.a), ::testing::HasSubstr("odmítl"));
         EXPECT_EQ(f.count(*f.serverDb, QStringLiteral("SELECT count(*) FROM Konstrukce")), 0);
         // The refusal does not cost the user the row.
         EXPECT_EQ(f.count(*f.a->db, QStringLiteral("SELECT count(*) FROM Konstrukce WHERE Nazev = 'Dveře'")), 1);
         f.server->SetFaults({});
         // A quick run is enough to send the row again, because the failed one did not move the
         // stamps forward.
         ASSERT_TRUE(f.sync(*f.a, true)) << f.errors(*f.a);
         EXPECT_EQ(f.count(*f.serverDb, QStringLiteral("SELECT count(*) FROM Konstrukce WHERE Nazev = 'Dveře'")), 1);
     }},
    {"ApostropheInANameFindsItsTwin",
     [](F &f) {
         // The apostrophe would end the literal early if the name were pasted into SQL text when
         // looking for the twin. The local row would then be published as a second one.
         f.serverKonstrukce(815, QStringLiteral("Stěna d'Artagnan"), 150, T1);
         localKonstrukce(*f.a->db, -3, QStringLiteral("Stěna d'Artagnan"), 150, T2);
     },
     true,
     [](F &f) {
         EXPECT_EQ(f.a->db->column(QStringLiteral("SELECT ID FROM Konstrukce")), QStringList{QStringLiteral("815")});
         EXPECT_EQ(f.count(*f.serverDb, QStringLiteral("SELECT count(*) FROM Konstrukce")), 1);
     }},
    {"TwoClientsEditingOneRowTheNewerEditWins",
     [](F &f) {
         f.serverKonstrukce(815, QStringLiteral("Strop"), 150, T1);
         ASSERT_TRUE(f.sync(*f.a)) << f.errors(*f.a);
         ASSERT_TRUE(f.sync(*f.b)) << f.errors(*f.b);
         // The year 2099 puts both edits after every stamp the two runs above have left, so that
         // quick runs take them as changes. The edit of b is an hour later than that of a.
         F::quiet(*f.a->db, QStringLiteral("UPDATE Konstrukce SET Poznamka = 'A', LastEdit = '2099-03-01 10:00:00' WHERE ID = 815"));
         F::quiet(*f.b->db, QStringLiteral("UPDATE Konstrukce SET Poznamka = 'B', LastEdit = '2099-03-01 11:00:00' WHERE ID = 815"));
         ASSERT_TRUE(f.sync(*f.a, true)) << f.errors(*f.a);
         // Makes sure that the older edit is already on the server when b publishes, so b has to
         // replace it and not merely fill a gap.
         ASSERT_EQ(f.serverDb->value(QStringLiteral("SELECT Poznamka FROM Konstrukce WHERE ID = 815")).toString(), QStringLiteral("A"));
     },
     true,
     [](F &f) {
         EXPECT_EQ(f.serverDb->value(QStringLiteral("SELECT Poznamka FROM Konstrukce WHERE ID = 815")).toString(), QStringLiteral("B"));
         // The overwritten side must receive the newer edit as well; a quick run has to bring it.
         ASSERT_TRUE(f.sync(*f.a, true)) << f.errors(*f.a);
         EXPECT_EQ(f.a->db->value(QStringLiteral("SELECT Poznamka FROM Konstrukce WHERE ID = 815")).toString(), QStringLiteral("B"));
     },
     true},
    {"AnotherAuthorsRowsCannotBeChangedOrDeleted",
     [](F &f) {
         f.serverKonstrukce(815, QStringLiteral("Strop"), 150, T1, QStringLiteral("původní"));
         f.serverKonstrukce(816, QStringLiteral("Podlaha"), 150, T1);
         ASSERT_TRUE(f.sync(*f.a)) << f.errors(*f.a);
         ASSERT_TRUE(f.sync(*f.b)) << f.errors(*f.b);
         // Author 150 lets nobody else edit.
         f.serverDb->exec(QStringLiteral("UPDATE Zdroje SET Status = 0 WHERE ID = 150"));
         // Both statements go through exec and not quiet: the change and the deletion are to be
         // made as in the program, with what the local triggers add.
         f.b->db->exec(QStringLiteral("UPDATE Konstrukce SET Poznamka = 'cizí' WHERE ID = 815"));
         f.b->db->exec(QStringLiteral("DELETE FROM Konstrukce WHERE ID = 816"));
     },
     false,
     [](F &f) {
         EXPECT_THAT(f.errors(*f.b), ::testing::HasSubstr("jinému autorovi"));
         EXPECT_EQ(f.serverDb->value(QStringLiteral("SELECT Poznamka FROM Konstrukce WHERE ID = 815")).toString(), QStringLiteral("původní"));
         EXPECT_EQ(f.count(*f.serverDb, QStringLiteral("SELECT count(*) FROM Konstrukce WHERE ID = 816")), 1);
         // The refused deletion and change end with the server's rows, so
         // that the next run does not offer them again.
         EXPECT_EQ(f.count(*f.b->db, QStringLiteral("SELECT count(*) FROM Deleted WHERE ID = 816")), 0);
         EXPECT_EQ(f.count(*f.b->db, QStringLiteral("SELECT count(*) FROM Konstrukce WHERE ID = 816")), 1);
         EXPECT_EQ(f.b->db->value(QStringLiteral("SELECT Poznamka FROM Konstrukce WHERE ID = 815")).toString(), QStringLiteral("původní"));
         // A clean run proves that neither the change nor the deletion is offered to the server
         // again.
         EXPECT_TRUE(f.sync(*f.b)) << f.errors(*f.b);
     },
     true},
    {"AnInstallationCannotCertifyItsAuthor",
     [](F &f) {
         // Publishes the author first, so that what follows is a change of a row the server knows
         // and not a new one.
         ASSERT_TRUE(f.sync(*f.a)) << f.errors(*f.a);
         // An edit a moment later (the triggers stamp whole seconds).
         F::quiet(*f.a->db, QStringLiteral("UPDATE Zdroje SET Certifikovany = 1, Phone = '123', LastEdit = ? WHERE ID = 150"),
                  {Sync::NowStamp(1500)});
     },
     true,
     [](F &f) {
         EXPECT_EQ(f.serverDb->value(QStringLiteral("SELECT Phone FROM Zdroje WHERE ID = 150")).toString(), QStringLiteral("123"));
         // The protected column is left out without an error while the rest of the same row, the
         // phone, is taken. That is why the run counts as clean.
         EXPECT_EQ(f.count(*f.serverDb, QStringLiteral("SELECT Certifikovany FROM Zdroje WHERE ID = 150")), 0);
     }},
    {"RowThatCannotBeStoredHereIsSkippedNotDeleted",
     [](F &f) {
         f.serverKonstrukce(901, QStringLiteral("Dveře"), 160, T1);
         // The trigger makes SQLite refuse this one row with the text of a broken unique key,
         // without any real duplicate in the database.
         F::quiet(*f.a->db, QStringLiteral("CREATE TRIGGER NoDvere BEFORE INSERT ON Konstrukce WHEN NEW.Nazev = 'Dveře' "
                                           "BEGIN SELECT RAISE(ABORT, 'UNIQUE constraint failed: Konstrukce.Nazev'); END"));
         localKonstrukce(*f.a->db, -1, QStringLiteral("Okno"), 150, T2);
     },
     false,
     [](F &f) {
         // The failure of one row does not stop the table: the local "Okno" stays and the refused
         // row is not half stored.
         EXPECT_EQ(f.a->db->column(QStringLiteral("SELECT Nazev FROM Konstrukce")), QStringList{QStringLiteral("Okno")});
         // A row missing here because it could not be stored must not be taken for one deleted
         // here, or the run would remove it from the server.
         EXPECT_EQ(f.count(*f.serverDb, QStringLiteral("SELECT count(*) FROM Konstrukce WHERE ID = 901")), 1);
         EXPECT_THAT(f.errors(*f.a), ::testing::HasSubstr("Záznam 901 tabulky Konstrukce nelze uložit"));
     }},
    {"ANumberedRowTheServerHoldsUnderAnotherKeyTakesThatKey",
     [](F &f) {
         // What a lost race of two publishers leaves: the server kept the
         // other's row 7, this installation numbered its own 21.
         f.serverDb->exec(QStringLiteral("INSERT INTO Vyrobci (ID, Nazev, Zdroj, LastEdit, LastPub) VALUES (7, 'Společný', 150, ?, ?)"),
                          {T1, Sync::NowStamp()});
         // The server's numbering stands at 30, so key 21 looks like one already given out.
         // Nothing but the name and the author shows that rows 21 and 7 are the same.
         f.serverDb->exec(QStringLiteral("INSERT INTO UniqueSequences (TableName, LastID) VALUES ('Vyrobci', 30)"));
         F::quiet(*f.a->db, QStringLiteral("INSERT INTO Vyrobci (ID, Nazev, Zdroj, LastEdit) VALUES (21, 'Společný', 150, ?)"), {T2});
         localKonstrukce(*f.a->db, -1, QStringLiteral("Od společného"), 150, T2);
         // No condition is needed, since the construction added above is the only one here.
         F::quiet(*f.a->db, QStringLiteral("UPDATE Konstrukce SET Vyrobce = 21"));
     },
     true,
     [](F &f) {
         EXPECT_EQ(f.a->db->column(QStringLiteral("SELECT ID FROM Vyrobci WHERE Nazev = 'Společný'")), QStringList{QStringLiteral("7")});
         EXPECT_EQ(f.serverDb->column(QStringLiteral("SELECT ID FROM Vyrobci WHERE Nazev = 'Společný'")), QStringList{QStringLiteral("7")});
         // The construction was published with the corrected key 7, not with 21, which the server
         // does not hold.
         EXPECT_EQ(f.count(*f.serverDb, QStringLiteral("SELECT Vyrobce FROM Konstrukce WHERE Nazev = 'Od společného'")), 7);
         EXPECT_EQ(f.count(*f.a->db, QStringLiteral("SELECT Vyrobce FROM Konstrukce WHERE Nazev = 'Od společného'")), 7);
         // A full run afterwards must find nothing left to object to.
         f.a->client.UpdateAllRecords = true;
         EXPECT_TRUE(f.a->client.RunUpdate(f.a->db->db())) << f.errors(*f.a);
     }},
    {"DeletionWhileNotContributingStaysDeletedAcrossFullRuns",
     [](F &f) {
         f.serverKonstrukce(815, QStringLiteral("Smazaná"), 150, T1);
         ASSERT_TRUE(f.sync(*f.a)) << f.errors(*f.a);
         // As the database window deletes with contributing off: with the tombstone.
         f.a->db->exec(QStringLiteral("DELETE FROM Konstrukce WHERE ID = 815"));
         f.a->client.PublicMyData = false;
     },
     true,
     [](F &f) {
         EXPECT_EQ(f.count(*f.serverDb, QStringLiteral("SELECT count(*) FROM Konstrukce WHERE ID = 815")), 0);
         // Cleared so that the search below sees only the lines of the second run.
         f.a->log.clear();
         f.a->client.UpdateAllRecords = true;
         EXPECT_TRUE(f.a->client.RunUpdate(f.a->db->db())) << f.errors(*f.a);
         EXPECT_EQ(f.count(*f.a->db, QStringLiteral("SELECT count(*) FROM Konstrukce WHERE ID = 815")), 0);
         // The row must not even pass through: a download followed by another deletion would leave
         // the same empty count.
         EXPECT_TRUE(f.a->log.filter(QStringLiteral("Konstrukce: staženo 1")).isEmpty()) << f.a->log.join(u'\n').toStdString();
     }},
    {"ConstructionsFollowTheirKindToItsServerTwin",
     [](F &f) {
         // The kind already exists on the server as 40 while the local one is -2. Unlike a new
         // kind it gets no number of its own, and the construction has to move from -2 to 40.
         f.serverDb->exec(QStringLiteral("INSERT INTO KratkePopisy (ID, Popis, Zdroj, LastEdit, LastPub) VALUES (40, 'obklad', 150, ?, ?)"),
                          {T1, Sync::NowStamp()});
         F::quiet(*f.a->db, QStringLiteral("INSERT INTO KratkePopisy (ID, Popis, Zdroj, LastEdit) VALUES (-2, 'obklad', 150, ?)"), {T2});
         localKonstrukce(*f.a->db, -1, QStringLiteral("Deska"), 150, T2, -2);
     },
     true,
     [](F &f) {
         EXPECT_EQ(f.count(*f.a->db, QStringLiteral("SELECT KratkyPopis FROM Konstrukce WHERE Nazev = 'Deska'")), 40);
         EXPECT_EQ(f.count(*f.a->db, QStringLiteral("SELECT count(*) FROM KratkePopisy WHERE ID = 40")), 1);
         EXPECT_EQ(f.count(*f.serverDb, QStringLiteral("SELECT KratkyPopis FROM Konstrukce WHERE Nazev = 'Deska'")), 40);
     }},
    {"NewAuthorsAreDecidedWhenTheyArriveEvenInAFailedRun",
     [](F &f) {
         // Two authors unknown here that differ only in certification. Under policy 1 the checks
         // expect 170 to become active and 171 to stay inactive.
         f.serverDb->exec(QStringLiteral("INSERT INTO Zdroje (ID, Name, Certifikovany, Status, LastEdit, LastPub) VALUES "
                                         "(170, 'Certifikovaný', 1, 1, ?, ?), (171, 'Neověřený', 0, 1, ?, ?)"),
                          {T1, Sync::NowStamp(), T1, Sync::NowStamp()});
         f.a->client.NewAuthorPolicy = 1;
         // This row is refused, which makes the run fail after the table of authors, the first in
         // order, has been handled.
         localKonstrukce(*f.a->db, -1, QStringLiteral("Dveře"), 150, T2);
         tSyncFaults faults;
         faults.refuseTables << QStringLiteral("Konstrukce");
         f.server->SetFaults(faults);
     },
     false,
     [](F &f) {
         EXPECT_EQ(f.count(*f.a->db, QStringLiteral("SELECT Aktivni FROM Zdroje WHERE ID = 170")), 1);
         EXPECT_EQ(f.count(*f.a->db, QStringLiteral("SELECT Aktivni FROM Zdroje WHERE ID = 171")), 0);
     }},
    {"SeveralTwinsEndTheRunAndKeepTheLocalRow",
     [](F &f) {
         f.serverKonstrukce(815, QStringLiteral("Stěna SDK"), 150, T1);
         localKonstrukce(*f.a->db, -3, QStringLiteral("Stěna SDK"), 150, T2);
         // The fault makes the server answer with two twins. With no way to tell which is right,
         // the run must stop before it touches the local row.
         tSyncFaults faults;
         faults.duplicateTwins = true;
         f.server->SetFaults(faults);
     },
     false,
     [](F &f) {
         EXPECT_THAT(f.errors(*f.a), ::testing::HasSubstr("Výsledek má více záznamů (2)!"));
         EXPECT_EQ(f.count(*f.a->db, QStringLiteral("SELECT count(*) FROM Konstrukce WHERE ID = -3")), 1);
     }},
    {"DroppedConnectionLosesNothingAndTheNextRunFinishes",
     [](F &f) {
         localKonstrukce(*f.a->db, -1, QStringLiteral("Dveře"), 150, T2);
         // Connecting before the fault is set keeps the connection itself out of the way of the
         // drop, and the runner uses this open connection.
         ASSERT_TRUE(f.a->client.ConnectServer(QStringLiteral("127.0.0.1"), ttIndy, f.server->Port(), QString()));
         tSyncFaults faults;
         faults.dropAfter = 12; // somewhere in the middle of the tables
         f.server->SetFaults(faults);
     },
     false,
     [](F &f) {
         EXPECT_THAT(f.errors(*f.a), ::testing::HasSubstr("přerušeno"));
         // Exactly one: the break neither lost the row nor doubled it.
         EXPECT_EQ(f.count(*f.a->db, QStringLiteral("SELECT count(*) FROM Konstrukce WHERE Nazev = 'Dveře'")), 1);
         ASSERT_TRUE(f.sync(*f.a)) << f.errors(*f.a);
         EXPECT_EQ(f.count(*f.serverDb, QStringLiteral("SELECT count(*) FROM Konstrukce WHERE Nazev = 'Dveře'")), 1);
         // No temporary key is left, so the second run finished the numbering as well.
         EXPECT_EQ(f.count(*f.a->db, QStringLiteral("SELECT count(*) FROM Konstrukce WHERE ID < 1")), 0);
     }},
    {"WithoutPublishingNewRowsStayLocalAndOthersArrive",
     [](F &f) {
         f.serverKonstrukce(815, QStringLiteral("Strop"), 160, T1);
         localKonstrukce(*f.a->db, -1, QStringLiteral("Jen moje"), 150, T2);
         f.a->client.PublicMyData = false;
     },
     true,
     [](F &f) {
         // The unpublished row keeps its temporary key -1 beside the row that arrived from the
         // server.
         EXPECT_EQ(f.a->db->column(QStringLiteral("SELECT ID FROM Konstrukce ORDER BY ID")),
                   (QStringList{QStringLiteral("-1"), QStringLiteral("815")}));
         EXPECT_EQ(f.count(*f.serverDb, QStringLiteral("SELECT count(*) FROM Konstrukce WHERE Nazev = 'Jen moje'")), 0);
         // Not even the installation's own author record is sent.
         EXPECT_EQ(f.count(*f.serverDb, QStringLiteral("SELECT count(*) FROM Zdroje WHERE ID = 150")), 0);
     }},
    {"ServerClockAheadOfTheClientsStillBringsChanges",
     [](F &f) {
         tSyncFaults faults;
         // 3,600,000 milliseconds, one hour. The shift applies from the first run of a onwards, so
         // the publishing by b and the last run meet the same clock.
         faults.clockSkewMs = 3600 * 1000;
         f.server->SetFaults(faults);
         ASSERT_TRUE(f.sync(*f.a)) << f.errors(*f.a);
         localKonstrukce(*f.b->db, -1, QStringLiteral("Od B"), 160, T2);
         ASSERT_TRUE(f.sync(*f.b)) << f.errors(*f.b);
         f.a->client.PublicMyData = false;
     },
     true,
     [](F &f) {
         EXPECT_EQ(f.count(*f.a->db, QStringLiteral("SELECT count(*) FROM Konstrukce WHERE Nazev = 'Od B'")), 1);
     }},
};

class SyncRunTest : public SyncFixture, public ::testing::WithParamInterface<tCase>
{
};

// Runs one case: arrange, the last run, the checks common to every case, then the case's own. To
// add a scenario, add an entry to kCases.
TEST_P(SyncRunTest, BothDatabasesAgreeAfterTheRun)
{
    const tCase &c = GetParam();
    c.arrange(*this);
    // A failed ASSERT inside arrange leaves only that lambda, so the test has to stop here itself.
    if (HasFatalFailure())
        return;
    tClientSide &last = c.lastIsB ? *b : *a;
    const QVariant before = last.db->value(QStringLiteral("SELECT PosledniUpdate FROM System"));
    // A connection opened by arrange is kept and used for a full run; otherwise sync connects and
    // runs. The comma expression sets the flag first and yields the result of RunUpdate.
    const bool clean = last.client.Connected()
        ? (last.client.UpdateAllRecords = true, last.client.RunUpdate(last.db->db()))
        : sync(last);
    EXPECT_EQ(clean, c.clean) << errors(last);
    // The run never leaves the triggers off.
    EXPECT_EQ(last.db->value(QStringLiteral("SELECT TriggerStatus FROM System")).toInt(), 1);
    // Only a clean run may move PosledniUpdate. If a failed one did, the next quick run would pass
    // over the changes that were not delivered.
    if (c.clean)
        EXPECT_FALSE(last.db->value(QStringLiteral("SELECT PosledniUpdate FROM System")).isNull());
    else
        EXPECT_EQ(last.db->value(QStringLiteral("SELECT PosledniUpdate FROM System")), before);
    // Comes last because some checks synchronise again, which would move the stamps compared
    // above.
    c.check(*this);
}

// The case name becomes part of the test name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, SyncRunTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<tCase> &info) { return std::string(info.param.name); });

} // namespace

namespace {

using SyncAbortTest = SyncFixture;

TEST_F(SyncAbortTest, AnAbortTakesEffectAtTheNextTable)
{
    localKonstrukce(*a->db, -1, QStringLiteral("Nedokončená"), 150, T2);
    ASSERT_TRUE(a->client.ConnectServer(QStringLiteral("127.0.0.1"), ttIndy, server->Port(), QString()));
    // Asked to stop once the first table is done.
    a->client.OnLog = [this](const QString &line) {
        if (line.startsWith(QLatin1String("Zdroje:")))
            a->client.UpdateAborted = true;
    };
    // An abort is reported apart from a failure: RunUpdate returns false and LastRunAborted() is
    // true, yet no error is set.
    EXPECT_FALSE(a->client.RunUpdate(a->db->db()));
    EXPECT_TRUE(a->client.LastRunAborted());
    EXPECT_FALSE(a->client.isError()) << errors(*a);
    EXPECT_FALSE(a->client.InUpdate);
    // The finished table stays done, the others are untouched, no stamps.
    EXPECT_EQ(count(*serverDb, QStringLiteral("SELECT count(*) FROM Zdroje WHERE ID = 150")), 1);
    EXPECT_EQ(count(*serverDb, QStringLiteral("SELECT count(*) FROM Konstrukce")), 0);
    // The construction still has its temporary key, so its table was not begun.
    EXPECT_EQ(count(*a->db, QStringLiteral("SELECT ID FROM Konstrukce WHERE Nazev = 'Nedokončená'")), -1);
    EXPECT_TRUE(a->db->value(QStringLiteral("SELECT PosledniUpdate FROM System")).isNull());
    // The triggers have to be on again after an abort too, or later edits by the user would not be
    // recorded.
    EXPECT_EQ(a->db->value(QStringLiteral("SELECT TriggerStatus FROM System")).toInt(), 1);
}

} // namespace

namespace {

using SyncRaceTest = SyncFixture;

TEST_F(SyncRaceTest, InstallationsPublishingOneRecordAtOnceAllEndWithTheServersKey)
{
    // Several installations of one office make the same manufacturer and
    // publish it at the same moment.
    std::vector<std::unique_ptr<tClientSide>> sides;
    // Six installations of the same author, each with its own row -1 of the same name, so all of
    // them ask the server to number one and the same record.
    for (int i = 0; i < 6; ++i) {
        sides.push_back(makeClient(QStringLiteral("r%1").arg(i), 150));
        quiet(*sides.back()->db,
              QStringLiteral("INSERT INTO Vyrobci (ID, Nazev, Zdroj, LastEdit) VALUES (-1, 'Společný výrobce', 150, '2026-03-01 08:00:00')"));
    }
    const quint16 port = server->Port();
    // Starts at zero, so every thread waits in acquire() until the release below lets all six go
    // at once. The threads hold it by reference and must end before it goes out of scope.
    QSemaphore go;
    std::vector<QThread *> threads;
    for (auto &side : sides) {
        tClientSide *c = side.get();
        threads.push_back(QThread::create([c, port, &go] {
            go.acquire();
            // A connection of this thread: a connection belongs to the thread that made it.
            tRawDb own(c->file);
            // The result is not checked here: what counts is the state after the race and the calm
            // round that follows.
            if (c->client.ConnectServer(QStringLiteral("127.0.0.1"), ttIndy, port, QString()))
                c->client.RunUpdate(own.db());
            // Released in the thread that connected, before the main thread uses the same client
            // again.
            c->client.ReleaseSocket();
        }));
        threads.back()->start();
    }
    go.release(int(sides.size()));
    for (QThread *t : threads) {
        // A QThread must not be deleted while it runs, and the main thread may touch the clients
        // only after all have ended.
        t->wait();
        delete t;
    }
    const QStringList serverIds = serverDb->column(QStringLiteral("SELECT ID FROM Vyrobci WHERE Nazev = 'Společný výrobce'"));
    // However the six runs interleaved, the server may have stored the manufacturer only once.
    ASSERT_EQ(serverIds.size(), 1);
    // A calm round afterwards passes everywhere, and every side holds the server's key.
    for (auto &side : sides) {
        EXPECT_TRUE(sync(*side)) << errors(*side);
        // Comparing whole lists also shows that no side keeps a second row under a temporary or a
        // lost key.
        EXPECT_EQ(side->db->column(QStringLiteral("SELECT ID FROM Vyrobci WHERE Nazev = 'Společný výrobce'")), serverIds);
    }
}

} // namespace
