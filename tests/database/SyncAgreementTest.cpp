// Runs that neither stick nor silently differ: a refused deletion ends with
// the server's row, two edits in one second end with one text everywhere, a
// shared row belongs to who added it and never to the author its key
// happens to name, and a source document made here gets the server's number.
// Against the server on the loopback, with the program's own client.

#include "SyncFixture.h"

#include "Errors.h"

#include <QDateTime>

namespace {

namespace Key = Sync::Key;

class SyncAgreementTest : public SyncFixture
{
protected:
    QVariant lastRun(tClientSide &c) { return c.db->value(QStringLiteral("SELECT PosledniUpdate FROM System")); }
    // A client of an author whose row the shipped database holds already.
    std::unique_ptr<tClientSide> shippedAuthor(const QString &name, int zdroj, const QString &token)
    {
        auto c = std::make_unique<tClientSide>();
        c->file = dir.path() + u'/' + name + QStringLiteral("/Velodan.db");
        c->zdroj = zdroj;
        EXPECT_TRUE(maker->CreateNewDatabase(c->file)) << maker->LastError().toStdString();
        c->db = std::make_unique<tRawDb>(c->file);
        c->client.SetToken(token);
        c->client.SetTimeout(kBrokenServerMs);
        c->client.PublicMyData = true;
        return c;
    }
};

TEST_F(SyncAgreementTest, ADeletionTheServerRefusesEndsWithTheServersRowAndTheNextRunIsClean)
{
    serverKonstrukce(500, QStringLiteral("Stěna autora 160"), 160, QStringLiteral("2026-03-01 10:00:00.000"), QStringLiteral("cizí"));
    const struct
    {
        const char *table;
        qint64 id;
        const char *refusal;
    } cases[] = {
        {"Konstrukce", 500, "patří jinému autorovi"}, // another author's construction
        {"Vyrobci", 3, "může jen"},                   // a shipped manufacturer
        {"KratkePopisy", 2, "může jen"},              // a shipped kind
    };
    ASSERT_TRUE(sync(*a)) << errors(*a);
    for (const auto &c : cases) {
        const QString table = QString::fromLatin1(c.table);
        const QString present = QStringLiteral("SELECT count(*) FROM %1 WHERE ID = ?").arg(table);
        // As the database window deletes: with the local tombstone.
        a->db->exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(table), {c.id});
        ASSERT_EQ(count(*a->db, QStringLiteral("SELECT count(*) FROM Deleted WHERE TableName = ?"), {table}), 1) << c.table;
        // The quick run of the timer: the row is not in the server's window.
        const QVariant before = lastRun(*a);
        EXPECT_FALSE(sync(*a, true)) << c.table;
        EXPECT_THAT(errors(*a), ::testing::HasSubstr(c.refusal)) << c.table;
        EXPECT_EQ(lastRun(*a), before) << c.table;
        // The row is back from the server, the tombstone gone.
        EXPECT_EQ(count(*a->db, present, {c.id}), 1) << c.table << ": the refused deletion kept the row away";
        EXPECT_EQ(count(*a->db, QStringLiteral("SELECT count(*) FROM Deleted")), 0) << c.table;
        EXPECT_EQ(count(*serverDb, present, {c.id}), 1) << c.table;
        // And the run after it is clean and moves the stamps, quick or full.
        EXPECT_TRUE(sync(*a, true)) << c.table << ": " << errors(*a);
        EXPECT_NE(lastRun(*a), before) << c.table;
        EXPECT_TRUE(sync(*a)) << c.table << ": " << errors(*a);
    }
    EXPECT_EQ(a->db->value(QStringLiteral("SELECT Poznamka FROM Konstrukce WHERE ID = 500")).toString(), QStringLiteral("cizí"));
}

TEST_F(SyncAgreementTest, TwoEditsOfOneRowInTheSameSecondEndWithOneTextEverywhere)
{
    // Two installations of author 150 and a construction of that author.
    auto c = makeClient(QStringLiteral("c"), 150);
    serverKonstrukce(900, QStringLiteral("Příčka"), 150, QStringLiteral("2026-03-01 10:00:00.000"), QStringLiteral("původní"));
    for (const bool quick : {true, false}) {
        ASSERT_TRUE(sync(*a)) << errors(*a);
        ASSERT_TRUE(sync(*c)) << errors(*c);
        // Both change the row within one second: the local triggers stamp
        // whole seconds, so both rows carry the same stamp.
        const QString second = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        quiet(*a->db, QStringLiteral("UPDATE Konstrukce SET Poznamka = 'od A', LastEdit = ? WHERE ID = 900"), {second});
        quiet(*c->db, QStringLiteral("UPDATE Konstrukce SET Poznamka = 'od C', LastEdit = ? WHERE ID = 900"), {second});
        for (int round = 0; round < 2; ++round) {
            EXPECT_TRUE(sync(*a, quick)) << errors(*a);
            EXPECT_TRUE(sync(*c, quick)) << errors(*c);
        }
        const QString select = QStringLiteral("SELECT Poznamka FROM Konstrukce WHERE ID = 900");
        const QString there = serverDb->value(select).toString();
        EXPECT_EQ(there, QStringLiteral("od A")) << "the later published edit is the server's";
        EXPECT_EQ(a->db->value(select).toString(), there) << (quick ? "quick" : "full");
        EXPECT_EQ(c->db->value(select).toString(), there) << (quick ? "quick" : "full") << ": the other edit stayed for good";
        // The server's stamp is its own: no installation can hold it with another text.
        const QString stamp = serverDb->value(QStringLiteral("SELECT LastEdit FROM Konstrukce WHERE ID = 900")).toString();
        EXPECT_NE(Sync::NormStamp(stamp), Sync::NormStamp(second));
        EXPECT_EQ(c->db->value(QStringLiteral("SELECT LastEdit FROM Konstrukce WHERE ID = 900")).toString(), stamp);
        EXPECT_EQ(a->db->value(QStringLiteral("SELECT LastEdit FROM Konstrukce WHERE ID = 900")).toString(), stamp);
    }
}

TEST_F(SyncAgreementTest, ASourceDocumentBelongsToWhoAddedItNotToTheAuthorItsKeyNames)
{
    // Author 3 of the shipped authors, whose number is also the key of the
    // shipped source document "literatura".
    tServerThread other(dir.path() + QStringLiteral("/shipped.db"));
    ASSERT_TRUE(other.Begin({3}));
    TServer author3;
    author3.SetToken(other.Token(3));
    author3.SetTimeout(kBrokenServerMs);
    ASSERT_TRUE(author3.ConnectServer(QStringLiteral("127.0.0.1"), ttIndy, other.Port(), QString())) << author3.ErrorMessage().toStdString();
    tRawDb otherDb(dir.path() + QStringLiteral("/shipped.db"));
    ASSERT_EQ(otherDb.value(QStringLiteral("SELECT Podklad FROM Podklady WHERE ID = 3")).toString(), QStringLiteral("literatura"));
    QCborMap values;
    values[QStringLiteral("ID")] = 3;
    values[QStringLiteral("Podklad")] = QStringLiteral("PŘEPSÁNO AUTOREM 3");
    values[QStringLiteral("LastEdit")] = QStringLiteral("2026-06-01 10:00:00.000");
    QCborMap row;
    row[Key::isNew] = false;
    row[Key::values] = values;
    QCborMap args;
    args[Key::rows] = QCborArray{row};
    const QCborMap put = author3.Call(QStringLiteral("put"), QStringLiteral("Podklady"), args);
    const QCborMap result = put.value(Key::results).toArray().at(0).toMap();
    EXPECT_FALSE(result.value(Key::ok).toBool()) << "author 3 rewrote the shipped source document 3";
    EXPECT_THAT(result.value(Key::error).toString().toStdString(), ::testing::HasSubstr("může jen"));
    EXPECT_EQ(result.value(Key::code).toString(), QStringLiteral("shared"));
    EXPECT_EQ(otherDb.value(QStringLiteral("SELECT Podklad FROM Podklady WHERE ID = 3")).toString(), QStringLiteral("literatura"));
    author3.ReleaseSocket();

    // Through the run of author 3's installation: refused, its own text
    // comes back, and its next run is clean.
    auto c = shippedAuthor(QStringLiteral("three"), 3, other.Token(3));
    ASSERT_TRUE(c->client.ConnectServer(QStringLiteral("127.0.0.1"), ttIndy, other.Port(), QString()));
    ASSERT_TRUE(c->client.RunUpdate(c->db->db())) << errors(*c);
    c->db->exec(QStringLiteral("UPDATE Podklady SET Podklad = 'PŘEPSÁNO AUTOREM 3' WHERE ID = 3"));
    EXPECT_FALSE(c->client.RunUpdate(c->db->db()));
    EXPECT_THAT(errors(*c), ::testing::HasSubstr("může jen"));
    EXPECT_EQ(c->db->value(QStringLiteral("SELECT Podklad FROM Podklady WHERE ID = 3")).toString(), QStringLiteral("literatura"));
    EXPECT_TRUE(c->client.RunUpdate(c->db->db())) << errors(*c);
    EXPECT_EQ(otherDb.value(QStringLiteral("SELECT Podklad FROM Podklady WHERE ID = 3")).toString(), QStringLiteral("literatura"));
    c->client.ReleaseSocket();
}

TEST_F(SyncAgreementTest, ASourceDocumentAddedHereIsNumberedByTheServer)
{
    // The program adds a source document as it adds one: the table numbers
    // it itself, after the shipped ones (6).
    a->db->exec(QStringLiteral("INSERT INTO Podklady (Podklad) VALUES ('protokol zkoušky')"));
    const qint64 own = count(*a->db, QStringLiteral("SELECT ID FROM Podklady WHERE Podklad = 'protokol zkoušky'"));
    ASSERT_GE(own, 6);
    // A construction made here cites it.
    a->db->exec(QStringLiteral("INSERT INTO Konstrukce (Nazev, Odolnost, Zdroj, Podklad) VALUES ('Zkoušená stěna', 60, 150, ?)"), {own});
    for (const bool quick : {false, true}) {
        EXPECT_TRUE(sync(*a, quick)) << (quick ? "quick: " : "full: ") << errors(*a);
    }
    const qint64 there = count(*serverDb, QStringLiteral("SELECT ID FROM Podklady WHERE Podklad = 'protokol zkoušky'"));
    ASSERT_GT(there, 0) << "the source document never reached the server";
    EXPECT_EQ(count(*a->db, QStringLiteral("SELECT ID FROM Podklady WHERE Podklad = 'protokol zkoušky'")), there);
    // The construction cites it under the server's number on both sides.
    EXPECT_EQ(count(*a->db, QStringLiteral("SELECT Podklad FROM Konstrukce WHERE Nazev = 'Zkoušená stěna'")), there);
    EXPECT_EQ(count(*serverDb, QStringLiteral("SELECT Podklad FROM Konstrukce WHERE Nazev = 'Zkoušená stěna'")), there);
    // Another installation gets both.
    ASSERT_TRUE(sync(*b)) << errors(*b);
    EXPECT_EQ(b->db->value(QStringLiteral("SELECT Podklad FROM Podklady WHERE ID = ?"), {there}).toString(),
              QStringLiteral("protokol zkoušky"));
    EXPECT_EQ(count(*b->db, QStringLiteral("SELECT Podklad FROM Konstrukce WHERE Nazev = 'Zkoušená stěna'")), there);
}

} // namespace
