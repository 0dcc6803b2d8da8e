// What one installation does to the server must not cost the others their
// synchronisation: keys handed to one author, rows and key lists larger than
// any message, keys asked for again and again. Against the server on the
// loopback, with the program's own client.

#include "TestMain.h"
#include "SyncFixture.h"

#include "Errors.h"

#include <QElapsedTimer>

// Rows and key lists over the bounds of a message: counts and bytes, CBOR
// and SQLite's own stamps; the one size a message gives ("9,0 MiB") is
// written by QString::number, which never reads the locale.
VELODAN_LOCALE_FREE_SUITE(SyncSharingTest);

namespace {

namespace Key = Sync::Key;

class SyncSharingTest : public SyncFixture
{
protected:
    // Connects the client; the answer of one request, as it travels.
    QCborMap call(tClientSide &c, const QString &op, const QString &table, const QCborMap &args = {})
    {
        if (!c.client.Connected()) {
            EXPECT_TRUE(c.client.ConnectServer(QStringLiteral("127.0.0.1"), ttIndy, server->Port(), QString()))
                << errors(c);
        }
        try {
            return c.client.Call(op, table, args);
        } catch (const Exception &e) {
            return Sync::ErrorAnswer(e.message());
        }
    }
    // One new construction as `put` carries it; with IsNew false, a change
    // of one already there.
    static QCborMap newRow(qint64 id, const QString &nazev, int zdroj, const QString &poznamka = QString(),
                           bool isNew = true)
    {
        QCborMap values;
        values[QStringLiteral("ID")] = id;
        values[QStringLiteral("Nazev")] = nazev;
        values[QStringLiteral("Typ")] = QStringLiteral(" ");
        values[QStringLiteral("Velikost")] = QStringLiteral(" ");
        values[QStringLiteral("Odolnost")] = 30;
        values[QStringLiteral("MezniStavy")] = QStringLiteral("EI");
        values[QStringLiteral("Zdroj")] = zdroj;
        values[QStringLiteral("LastEdit")] = QStringLiteral("2026-03-01 10:00:00.000");
        if (!poznamka.isNull())
            values[QStringLiteral("Poznamka")] = poznamka;
        QCborMap row;
        row[Key::isNew] = isNew;
        row[Key::values] = values;
        QCborMap args;
        args[Key::rows] = QCborArray{row};
        return args;
    }
    // The office gives each author Bytes and Keys of room on the server;
    // A, which fills it with large rows, waits as long as they take.
    tSyncQuota giveRoom(qint64 bytes, int keys)
    {
        a->client.SetTimeout(60000);
        tSyncQuota quota;
        quota.bytes = bytes;
        quota.keys = keys;
        server->SetQuota(quota);
        return quota;
    }
    static QCborMap firstResult(const QCborMap &answer) { return answer.value(Key::results).toArray().at(0).toMap(); }
};

TEST_F(SyncSharingTest, AKeyBelongsToTheAuthorItWasHandedTo)
{
    // Author 160 is handed a key; author 150 tries to store its own row under it first.
    const QCborMap handed = call(*b, QStringLiteral("uniqueId"), QStringLiteral("Konstrukce"));
    ASSERT_TRUE(handed.value(Key::ok).toBool()) << handed.value(Key::error).toString().toStdString();
    const qint64 k = handed.value(Key::id).toInteger();
    const QCborMap taken = call(*a, QStringLiteral("put"), QStringLiteral("Konstrukce"),
                                newRow(k, QStringLiteral("Podstrčená A"), 150));
    ASSERT_TRUE(taken.value(Key::ok).toBool());
    EXPECT_FALSE(firstResult(taken).value(Key::ok).toBool()) << "author 150 stored a row under 160's key";
    EXPECT_THAT(firstResult(taken).value(Key::error).toString().toStdString(), ::testing::HasSubstr("jinému autorovi"));
    // The author it was handed to stores its row; once used, the key is nobody's to take again.
    const QCborMap own = call(*b, QStringLiteral("put"), QStringLiteral("Konstrukce"), newRow(k, QStringLiteral("Moje B"), 160));
    EXPECT_TRUE(firstResult(own).value(Key::ok).toBool()) << firstResult(own).value(Key::error).toString().toStdString();
    EXPECT_EQ(serverDb->value(QStringLiteral("SELECT Nazev FROM Konstrukce WHERE ID = ?"), {k}).toString(), QStringLiteral("Moje B"));
    serverDb->exec(QStringLiteral("DELETE FROM Konstrukce WHERE ID = ?"), {k});
    const QCborMap again = call(*b, QStringLiteral("put"), QStringLiteral("Konstrukce"), newRow(k, QStringLiteral("Znovu B"), 160));
    EXPECT_FALSE(firstResult(again).value(Key::ok).toBool());

    // Through the runs: 160's new record gets its own number, which 150 cannot take.
    quiet(*b->db, QStringLiteral("INSERT INTO Konstrukce (ID, Nazev, Typ, Velikost, Odolnost, MezniStavy, Zdroj, LastEdit) "
                                 "VALUES (-1, 'Záznam B', '', '', 30, 'EI', 160, '2026-03-01 10:00:00')"));
    ASSERT_TRUE(sync(*b)) << errors(*b);
    const qint64 numbered = b->db->value(QStringLiteral("SELECT ID FROM Konstrukce WHERE Nazev = 'Záznam B'")).toLongLong();
    EXPECT_GT(numbered, 0);
    EXPECT_EQ(serverDb->value(QStringLiteral("SELECT Nazev FROM Konstrukce WHERE ID = ?"), {numbered}).toString(),
              QStringLiteral("Záznam B"));
}

TEST_F(SyncSharingTest, LargeRowsOfOneAuthorDoNotStopTheOthersRuns)
{
    // Three constructions of author 150 with a note of 6 MiB each: together
    // more than any message may carry.
    // Rows of megabytes take their time under the sanitizers.
    b->client.SetTimeout(60000);
    const QString note(6 * 1024 * 1024, u'n');
    for (int i = 1; i <= 3; ++i)
        serverKonstrukce(700 + i, QStringLiteral("Velká %1").arg(i), 150, QStringLiteral("2026-03-01 10:00:00.000"), note);
    const struct
    {
        const char *how;
        bool quick;
        int transport;
    } runs[] = {{"full", false, ttIndy}, {"quick", true, ttIndy}, {"HTTP", false, ttISAPI}};
    for (const auto &r : runs) {
        quiet(*b->db, QStringLiteral("DELETE FROM Konstrukce WHERE ID > 700"));
        b->db->exec(QStringLiteral("UPDATE System SET PosledniUpdate = NULL, PosledniUpdateServer = NULL"));
        b->client.DisconnectServer();
        EXPECT_TRUE(sync(*b, r.quick, r.transport)) << r.how << ": " << errors(*b);
        EXPECT_EQ(b->db->value(QStringLiteral("SELECT count(*) FROM Konstrukce WHERE ID > 700 AND length(Poznamka) = ?"),
                               {note.size()})
                      .toInt(),
                  3)
            << r.how;
    }
}

TEST_F(SyncSharingTest, ARowTooLargeForAnyAnswerIsRefusedWithAMessageToItsAuthor)
{
    a->client.SetTimeout(60000);
    b->client.SetTimeout(60000);
    const QString huge(9 * 1024 * 1024, u'h');
    // Straight to the server, under a key handed to this author.
    const qint64 k = call(*a, QStringLiteral("uniqueId"), QStringLiteral("Konstrukce")).value(Key::id).toInteger();
    const QCborMap put = call(*a, QStringLiteral("put"), QStringLiteral("Konstrukce"), newRow(k, QStringLiteral("Obří"), 150, huge));
    ASSERT_TRUE(put.value(Key::ok).toBool()) << put.value(Key::error).toString().toStdString();
    EXPECT_FALSE(firstResult(put).value(Key::ok).toBool()) << "a row larger than an answer may be was stored";
    EXPECT_THAT(firstResult(put).value(Key::error).toString().toStdString(), ::testing::HasSubstr("příliš velký"));

    // Through the run: the author hears why, the other new record still goes.
    quiet(*a->db, QStringLiteral("INSERT INTO Konstrukce (ID, Nazev, Typ, Velikost, Odolnost, MezniStavy, Zdroj, LastEdit, Poznamka) "
                                 "VALUES (-1, 'Obří', '', '', 30, 'EI', 150, '2026-03-01 10:00:00', ?)"),
          {huge});
    quiet(*a->db, QStringLiteral("INSERT INTO Konstrukce (ID, Nazev, Typ, Velikost, Odolnost, MezniStavy, Zdroj, LastEdit) "
                                 "VALUES (-2, 'Malá', '', '', 30, 'EI', 150, '2026-03-01 10:00:00')"));
    EXPECT_FALSE(sync(*a));
    EXPECT_THAT(errors(*a), ::testing::HasSubstr("Záznam"));
    EXPECT_THAT(errors(*a), ::testing::HasSubstr("je příliš velký (9,0 MiB) a na serveru jej nelze uložit"));
    EXPECT_EQ(serverDb->value(QStringLiteral("SELECT count(*) FROM Konstrukce WHERE Nazev = 'Malá'")).toInt(), 1);
    EXPECT_EQ(serverDb->value(QStringLiteral("SELECT count(*) FROM Konstrukce WHERE Nazev = 'Obří'")).toInt(), 0);
    // Another installation's run is not disturbed by it.
    EXPECT_TRUE(sync(*b)) << errors(*b);
}

TEST_F(SyncSharingTest, AKeyListLargerThanAMessageComesInPagesAndAnOldClientHearsWhy)
{
    // About 316,000 constructions: the key list alone passes 16 MiB.
    constexpr int kMany = 320000;
    serverDb->exec(QStringLiteral("BEGIN"));
    serverDb->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                  "INSERT INTO Konstrukce (ID, Nazev, Odolnost, Zdroj, LastEdit, LastPub) "
                                  "SELECT 10000 + i, 'K' || i, 30, 150, '2026-03-01 10:00:00.000', '2026-03-01 10:00:00.000' FROM n"),
                   {kMany});
    serverDb->exec(QStringLiteral("COMMIT"));
    const qint64 all = serverDb->value(QStringLiteral("SELECT count(*) FROM Konstrukce")).toLongLong();

    // The program's client asks page by page; no answer passes what it reads.
    b->client.SetTimeout(60000);
    QCborMap args;
    args[Key::page] = true;
    qint64 got = 0;
    int pages = 0;
    for (;;) {
        const qint64 before = b->client.Received;
        const QCborMap answer = call(*b, QStringLiteral("keys"), QStringLiteral("Konstrukce"), args);
        ASSERT_TRUE(answer.value(Key::ok).toBool()) << answer.value(Key::error).toString().toStdString();
        EXPECT_LT(b->client.Received - before, qint64(Sync::kMaxFrame));
        const QCborArray keys = answer.value(Key::keys).toArray();
        ASSERT_FALSE(keys.isEmpty());
        got += keys.size();
        ++pages;
        if (!answer.value(Key::more).toBool())
            break;
        args[Key::after] = keys.last().toArray().at(0);
        ASSERT_LT(pages, 100);
    }
    EXPECT_EQ(got, all);
    EXPECT_GT(pages, 1);

    // A client that does not page gets a refusal it can show, not a message
    // it has to give up on.
    const QCborMap old = call(*b, QStringLiteral("keys"), QStringLiteral("Konstrukce"));
    EXPECT_FALSE(old.value(Key::ok).toBool());
    EXPECT_THAT(old.value(Key::error).toString().toStdString(), ::testing::HasSubstr("Aktualizujte program"));
}

TEST_F(SyncSharingTest, KeysAskedForAgainAreAnsweredOnce)
{
    for (int i = 1; i <= 3; ++i)
        serverKonstrukce(800 + i, QStringLiteral("Opakovaná %1").arg(i), 150, QStringLiteral("2026-03-01 10:00:00.000"),
                         QString(1000, u'x'));
    QCborArray ids;
    for (int i = 0; i < Sync::kMaxIds; ++i)
        ids.append(801 + i % 3);
    for (const bool paged : {false, true}) {
        QCborMap args;
        args[Key::ids] = ids;
        if (paged)
            args[Key::page] = true;
        const QCborMap answer = call(*b, QStringLiteral("rows"), QStringLiteral("Konstrukce"), args);
        ASSERT_TRUE(answer.value(Key::ok).toBool()) << answer.value(Key::error).toString().toStdString();
        EXPECT_EQ(answer.value(Key::rows).toArray().size(), 3) << (paged ? "paged" : "whole");
    }
}

// A shared catalogue and how a row of it is written.
struct tCatalogue
{
    const char *table;
    const char *text; // a column of text to change
    qint64 shipped;   // a row shipped with the program
    bool owned;       // the table has an author column
};

const tCatalogue kCatalogues[] = {
    {"Podklady", "Podklad", 2, false},
    {"Vyrobci", "Nazev", 2, true},
    {"KratkePopisy", "Popis", 2, true},
    {"Popisy", "Identifikator", 1, true},
};

QCborMap catalogueRow(const tCatalogue &c, qint64 id, const QString &text, int zdroj, bool isNew)
{
    QCborMap values;
    values[QStringLiteral("ID")] = id;
    values[QString::fromLatin1(c.text)] = text;
    if (c.owned)
        values[QStringLiteral("Zdroj")] = zdroj;
    values[QStringLiteral("LastEdit")] = QStringLiteral("2026-05-01 10:00:00.000");
    QCborMap row;
    row[Key::isNew] = isNew;
    row[Key::values] = values;
    QCborMap args;
    args[Key::rows] = QCborArray{row};
    return args;
}

TEST_F(SyncSharingTest, ARowOfASharedCatalogueIsChangedOnlyByTheAuthorWhoAddedIt)
{
    for (const tCatalogue &c : kCatalogues) {
        const QString table = QString::fromLatin1(c.table);
        const QString select = QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(QString::fromLatin1(c.text), table);
        const QString shippedText = serverDb->value(select, {c.shipped}).toString();
        // A shipped row is nobody's to change.
        const QCborMap shipped = call(*a, QStringLiteral("put"), table,
                                      catalogueRow(c, c.shipped, QStringLiteral("PŘEPSÁNO AUTOREM 150"), 1, false));
        ASSERT_TRUE(shipped.value(Key::ok).toBool()) << c.table;
        EXPECT_FALSE(firstResult(shipped).value(Key::ok).toBool()) << c.table << ": a shipped row was rewritten";
        EXPECT_THAT(firstResult(shipped).value(Key::error).toString().toStdString(), ::testing::HasSubstr("může jen"))
            << c.table;
        EXPECT_EQ(serverDb->value(select, {c.shipped}).toString(), shippedText) << c.table;

        // Author 160 adds a row under its key: 160 may change it, 150 may not.
        const qint64 k = call(*b, QStringLiteral("uniqueId"), table).value(Key::id).toInteger();
        const QCborMap added = call(*b, QStringLiteral("put"), table, catalogueRow(c, k, QStringLiteral("Řádek B"), 160, true));
        ASSERT_TRUE(firstResult(added).value(Key::ok).toBool()) << c.table << firstResult(added).value(Key::error).toString().toStdString();
        const QCborMap foreign = call(*a, QStringLiteral("put"), table, catalogueRow(c, k, QStringLiteral("Cizí A"), 160, false));
        EXPECT_FALSE(firstResult(foreign).value(Key::ok).toBool()) << c.table << ": another author's row was rewritten";
        EXPECT_THAT(firstResult(foreign).value(Key::error).toString().toStdString(), ::testing::HasSubstr("jiný autor"));
        const QCborMap own = call(*b, QStringLiteral("put"), table, catalogueRow(c, k, QStringLiteral("Upravený B"), 160, false));
        EXPECT_TRUE(firstResult(own).value(Key::ok).toBool()) << c.table << firstResult(own).value(Key::error).toString().toStdString();
        EXPECT_EQ(serverDb->value(select, {k}).toString(), QStringLiteral("Upravený B")) << c.table;
        // Nor may another author delete it.
        QCborMap del;
        del[Key::ids] = QCborArray{k};
        const QCborMap deleted = call(*a, QStringLiteral("delete"), table, del);
        EXPECT_FALSE(firstResult(deleted).value(Key::ok).toBool()) << c.table << ": another author's row was deleted";
        EXPECT_EQ(serverDb->value(select, {k}).toString(), QStringLiteral("Upravený B")) << c.table;
    }

    // Through the run: the change of a shipped source document is refused,
    // its author hears why, and the other installations keep the shipped text.
    ASSERT_TRUE(sync(*b)) << errors(*b);
    const QString podklad = serverDb->value(QStringLiteral("SELECT Podklad FROM Podklady WHERE ID = 2")).toString();
    quiet(*a->db, QStringLiteral("UPDATE Podklady SET Podklad = 'PŘEPSÁNO AUTOREM 150', LastEdit = '2026-06-01 10:00:00' WHERE ID = 2"));
    EXPECT_FALSE(sync(*a));
    EXPECT_THAT(errors(*a), ::testing::HasSubstr("Podklady"));
    EXPECT_THAT(errors(*a), ::testing::HasSubstr("může jen"));
    EXPECT_EQ(serverDb->value(QStringLiteral("SELECT Podklad FROM Podklady WHERE ID = 2")).toString(), podklad);
    // The installation takes the server's text back, and its next run is clean.
    EXPECT_EQ(a->db->value(QStringLiteral("SELECT Podklad FROM Podklady WHERE ID = 2")).toString(), podklad);
    EXPECT_TRUE(sync(*a)) << errors(*a);
    ASSERT_TRUE(sync(*b, true)) << errors(*b);
    EXPECT_EQ(b->db->value(QStringLiteral("SELECT Podklad FROM Podklady WHERE ID = 2")).toString(), podklad);
}

TEST_F(SyncSharingTest, ARowChangedUnderTheSameStampIsDownloaded)
{
    for (const bool quick : {true, false}) {
        const qint64 id = quick ? 901 : 902;
        serverKonstrukce(id, QStringLiteral("Stejné razítko %1").arg(id), 160, QStringLiteral("2026-03-01 10:00:00.000"),
                         QStringLiteral("staré"));
        ASSERT_TRUE(sync(*a)) << errors(*a);
        ASSERT_EQ(a->db->value(QStringLiteral("SELECT Poznamka FROM Konstrukce WHERE ID = ?"), {id}).toString(),
                  QStringLiteral("staré"));
        // The author changes the row on the server and keeps its LastEdit.
        const QCborMap put = call(*b, QStringLiteral("put"), QStringLiteral("Konstrukce"),
                                  newRow(id, QStringLiteral("Stejné razítko %1").arg(id), 160, QStringLiteral("nové"), false));
        ASSERT_TRUE(firstResult(put).value(Key::ok).toBool()) << firstResult(put).value(Key::error).toString().toStdString();
        a->log.clear();
        ASSERT_TRUE(sync(*a, quick)) << errors(*a);
        EXPECT_EQ(a->db->value(QStringLiteral("SELECT Poznamka FROM Konstrukce WHERE ID = ?"), {id}).toString(),
                  QStringLiteral("nové"))
            << (quick ? "quick" : "full") << " run kept the old text";
        EXPECT_THAT(a->log.join(u'\n').toStdString(), ::testing::HasSubstr("Konstrukce: staženo 1"));
        // The next run finds both sides in agreement.
        a->log.clear();
        ASSERT_TRUE(sync(*a, quick)) << errors(*a);
        EXPECT_THAT(a->log.join(u'\n').toStdString(), ::testing::HasSubstr("Konstrukce: staženo 0"));
    }
}

TEST_F(SyncSharingTest, AnAuthorStoresAndTakesKeysOnlyWithinTheRoomTheOfficeGave)
{
    giveRoom(1024 * 1024, 3);
    const QString note(600 * 1000, u'n');
    const auto key = [&](tClientSide &c) { return call(c, QStringLiteral("uniqueId"), QStringLiteral("Konstrukce")); };
    const auto put = [&](tClientSide &c, qint64 id, const QString &nazev, const QString &poznamka, bool isNew = true) {
        return firstResult(
            call(c, QStringLiteral("put"), QStringLiteral("Konstrukce"), newRow(id, nazev, c.zdroj, poznamka, isNew)));
    };
    // Three unused keys are the room; the fourth is refused until one is used.
    QList<qint64> keys;
    for (int i = 0; i < 3; ++i) {
        const QCborMap k = key(*a);
        ASSERT_TRUE(k.value(Key::ok).toBool()) << k.value(Key::error).toString().toStdString();
        keys << k.value(Key::id).toInteger();
    }
    const QCborMap fourth = key(*a);
    EXPECT_FALSE(fourth.value(Key::ok).toBool()) << "a fourth unused key was handed out";
    EXPECT_EQ(a->client.LastRefusalCode(), QStringLiteral("quota"));
    EXPECT_THAT(fourth.value(Key::error).toString().toStdString(), ::testing::HasSubstr("nevyužitých čísel"));
    const QCborMap first = put(*a, keys[0], QStringLiteral("První"), note);
    ASSERT_TRUE(first.value(Key::ok).toBool()) << first.value(Key::error).toString().toStdString();
    EXPECT_TRUE(key(*a).value(Key::ok).toBool()) << "a used key still counted among the unused";

    // 600 kB stored; another 600 kB would pass the megabyte and is refused
    // with the reason; the row is not on the server.
    const QCborMap over = put(*a, keys[1], QStringLiteral("Druhá"), note);
    EXPECT_FALSE(over.value(Key::ok).toBool()) << "a row past the author's room was stored";
    EXPECT_EQ(over.value(Key::code).toString(), QStringLiteral("quota"));
    EXPECT_THAT(over.value(Key::error).toString().toStdString(), ::testing::HasSubstr("správce serveru"));
    EXPECT_EQ(serverDb->value(QStringLiteral("SELECT count(*) FROM Konstrukce WHERE ID = ?"), {keys[1]}).toInt(), 0);
    // Its key was given back: it is not taken again.
    EXPECT_FALSE(put(*a, keys[1], QStringLiteral("Druhá"), QString()).value(Key::ok).toBool());
    // A smaller version of the stored row makes room, and so does a deletion.
    const QCborMap smaller = put(*a, keys[0], QStringLiteral("První"), QString(100 * 1000, u'm'), false);
    ASSERT_TRUE(smaller.value(Key::ok).toBool()) << smaller.value(Key::error).toString().toStdString();
    const QCborMap fits = put(*a, keys[2], QStringLiteral("Druhá"), note);
    EXPECT_TRUE(fits.value(Key::ok).toBool()) << fits.value(Key::error).toString().toStdString();
    EXPECT_FALSE(put(*a, key(*a).value(Key::id).toInteger(), QStringLiteral("Třetí"), note).value(Key::ok).toBool());
    QCborMap del;
    del[Key::ids] = QCborArray{keys[2]};
    ASSERT_TRUE(call(*a, QStringLiteral("delete"), QStringLiteral("Konstrukce"), del).value(Key::ok).toBool());
    const QCborMap afterDeletion = put(*a, key(*a).value(Key::id).toInteger(), QStringLiteral("Třetí"), note);
    EXPECT_TRUE(afterDeletion.value(Key::ok).toBool()) << afterDeletion.value(Key::error).toString().toStdString();

    // Another author has a room of its own.
    const QCborMap other = key(*b);
    ASSERT_TRUE(other.value(Key::ok).toBool());
    EXPECT_TRUE(put(*b, other.value(Key::id).toInteger(), QStringLiteral("Cizí"), note).value(Key::ok).toBool());
}

TEST_F(SyncSharingTest, ARunPastTheAuthorsRoomSaysWhyKeepsTheRestAndPublishesItOnceThereIsRoom)
{
    tSyncQuota quota = giveRoom(1024 * 1024, 2);
    // Three new constructions of 600 kB: room for one by bytes, two keys at a time.
    for (int i = 1; i <= 3; ++i)
        quiet(*a->db,
              QStringLiteral("INSERT INTO Konstrukce (ID, Nazev, Typ, Velikost, Odolnost, MezniStavy, Zdroj, LastEdit, Poznamka) "
                             "VALUES (?, ?, '', '', 30, 'EI', 150, '2026-03-01 10:00:00', ?)"),
              {-i, QStringLiteral("Nová %1").arg(i), QString(600 * 1000, u'n')});
    EXPECT_FALSE(sync(*a)) << "a run past the author's room ended clean";
    EXPECT_THAT(errors(*a), ::testing::HasSubstr("nevyužitých čísel"));
    EXPECT_THAT(errors(*a), ::testing::HasSubstr("uloženo víc než 1 MB"));
    EXPECT_EQ(serverDb->value(QStringLiteral("SELECT count(*) FROM Konstrukce WHERE Nazev LIKE 'Nová %'")).toInt(), 1);
    // Nothing is lost here, and the other tables were synchronised: the run went on.
    EXPECT_EQ(a->db->value(QStringLiteral("SELECT count(*) FROM Konstrukce WHERE Nazev LIKE 'Nová %'")).toInt(), 3);
    EXPECT_EQ(a->client.Transport(), ttIndy) << "a refusal for the author's room was taken for a broken transport";

    // The office gives the author more room: the next run publishes the
    // rest, the row refused before under a key of its own.
    quota.bytes = 8 * 1024 * 1024;
    server->SetQuota(quota);
    EXPECT_TRUE(sync(*a)) << errors(*a);
    EXPECT_EQ(serverDb->value(QStringLiteral("SELECT count(*) FROM Konstrukce WHERE Nazev LIKE 'Nová %'")).toInt(), 3);
    EXPECT_EQ(a->db->value(QStringLiteral("SELECT count(*) FROM Konstrukce WHERE Nazev LIKE 'Nová %' AND ID < 1")).toInt(), 0);
}

TEST_F(SyncSharingTest, ARunTakesRowsPageByPageBothWaysAndEndsWithOneVersionEverywhere)
{
    b->client.SetTimeout(60000);
    // Forty rows of 300 kB on the server (six pages), between them rows
    // changed on either side and new rows of this installation.
    const QString note(300 * 1000, u'p');
    for (int i = 1; i <= 40; ++i)
        serverKonstrukce(1000 + 2 * i, QStringLiteral("Server %1").arg(i), 160, QStringLiteral("2026-03-01 10:00:00.001"), note);
    ASSERT_TRUE(sync(*b)) << errors(*b);
    // Here: every fourth row changed, and three new rows; there: every
    // fifth row changed later.
    for (int i = 4; i <= 40; i += 4)
        b->db->exec(QStringLiteral("UPDATE Konstrukce SET Nazev = ? WHERE ID = ?"), {QStringLiteral("Zde %1").arg(i), 1000 + 2 * i});
    for (int i = 1; i <= 3; ++i)
        b->db->exec(QStringLiteral("INSERT INTO Konstrukce (Nazev, Typ, Velikost, Odolnost, MezniStavy, Zdroj, Poznamka) "
                                   "VALUES (?, '', '', 30, 'EI', 160, ?)"),
                    {QStringLiteral("Nová B %1").arg(i), note});
    for (int i = 5; i <= 40; i += 5)
        serverDb->exec(QStringLiteral("UPDATE Konstrukce SET Nazev = ?, LastEdit = '2099-01-01 10:00:00.001', LastPub = ? WHERE ID = ?"),
                       {QStringLiteral("Tam %1").arg(i), Sync::NowStamp(), 1000 + 2 * i});
    ASSERT_TRUE(sync(*b)) << errors(*b);
    const QString rows = QStringLiteral("SELECT group_concat(ID || '=' || Nazev || ':' || length(Poznamka), ';') FROM "
                                        "(SELECT * FROM Konstrukce WHERE ID > 1000 OR Nazev LIKE 'Nová B %' ORDER BY ID)");
    EXPECT_EQ(b->db->value(rows).toString(), serverDb->value(rows).toString());
    EXPECT_EQ(serverDb->value(QStringLiteral("SELECT count(*) FROM Konstrukce WHERE Nazev LIKE 'Zde %'")).toInt(), 8);
    EXPECT_EQ(serverDb->value(QStringLiteral("SELECT count(*) FROM Konstrukce WHERE Nazev LIKE 'Tam %'")).toInt(), 8);
    EXPECT_EQ(serverDb->value(QStringLiteral("SELECT count(*) FROM Konstrukce WHERE Nazev LIKE 'Nová B %'")).toInt(), 3);
    // A fresh installation of the first author takes it all.
    ASSERT_TRUE(sync(*a)) << errors(*a);
    EXPECT_EQ(a->db->value(rows).toString(), serverDb->value(rows).toString());
}

} // namespace
