// The server's answers to requests it must refuse: unknown operations and
// tables, names and values that try to be SQL, keys that are no numbers.

#include "SyncFixture.h"

namespace {

// Puts requests straight to a tSyncServerCore, with no connection in between, and checks both the
// answer map and what reached the database. Each test starts with a new database in a temporary
// folder and a token for author 150. ask() builds a request around that token and passes it to
// Handle(), while tRawDb opens the same file beside the core to plant rows or read back the
// result. A request refused whole has ok false at the top of its answer; a put or delete that was
// accepted reports each row or key in results. firstError() folds both levels into one text for
// requests that carry a single row or key.
class SyncServerCoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test meets a core that
        // is not open or a token that is empty.
        ASSERT_TRUE(dir.isValid());
        core = std::make_unique<tSyncServerCore>(dir.path() + QStringLiteral("/server.db"));
        QString error;
        ASSERT_TRUE(core->Open(error)) << error.toStdString();
        token = core->AddClient(150);
        ASSERT_FALSE(token.isEmpty());
    }
    // Entries of args go in last, so one under the same key would replace the operation, token or
    // table set before it. A null table leaves the key out of the request altogether, which is how
    // the "no table" case is made.
    QCborMap ask(const QString &op, const QString &table, const QCborMap &args = {})
    {
        QCborMap r = Sync::Request(op, token);
        if (!table.isNull())
            r[Sync::Key::table] = table;
        for (auto it = args.constBegin(); it != args.constEnd(); ++it)
            r[it.key()] = it.value();
        return core->Handle(r);
    }
    // Declared before the core on purpose: members are destroyed in reverse order, so the core
    // goes before the folder holding its database is removed.
    QTemporaryDir dir;
    std::unique_ptr<tSyncServerCore> core;
    QString token;
};

TEST_F(SyncServerCoreTest, RequestsThatAreNotOperationsAreRefused)
{
    // The list is a proper array, but its element is text where a number belongs, so the refusal
    // has to come from checking the type of each key.
    QCborMap idsAsText;
    idsAsText[Sync::Key::ids] = QCborArray{QStringLiteral("1) OR (1=1")};
    // Starts as a valid request with a known token and differs in the version alone, so nothing
    // else can be the cause of the refusal.
    QCborMap oldVersion = Sync::Request(QStringLiteral("hello"), token);
    oldVersion[Sync::Key::v] = 0;
    // The requests run while this table is being filled, from top to bottom; the loop below only
    // compares answers already given.
    const struct
    {
        const char *name;
        QCborMap answer;
        const char *error;
    } cases[] = {
        {"a statement as operation", ask(QStringLiteral("DELETE FROM Konstrukce"), QStringLiteral("Konstrukce")), "Neznámý příkaz"},
        {"a table not synchronised", ask(QStringLiteral("keys"), QStringLiteral("Config")), "nesynchronizuje"},
        {"a table name with SQL", ask(QStringLiteral("keys"), QStringLiteral("Konstrukce; DROP TABLE System")), "nesynchronizuje"},
        {"no table", ask(QStringLiteral("rows"), QString()), "nesynchronizuje"},
        {"keys that are text", ask(QStringLiteral("delete"), QStringLiteral("Konstrukce"), idsAsText), "Seznam klíčů"},
        {"another protocol version", core->Handle(oldVersion), "verze"},
    };
    for (const auto &c : cases) {
        // A missing ok also reads as false, so the check of the error text is what proves a
        // deliberate refusal.
        EXPECT_FALSE(c.answer.value(Sync::Key::ok).toBool()) << c.name;
        EXPECT_TRUE(c.answer.value(Sync::Key::error).toString().contains(QString::fromUtf8(c.error)))
            << c.name << ": " << c.answer.value(Sync::Key::error).toString().toStdString();
    }
    tRawDb raw(dir.path() + QStringLiteral("/server.db"));
    // Had the text after the semicolon been executed, System would be gone and this count could
    // not be 1.
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM System")).toInt(), 1);
}

TEST_F(SyncServerCoreTest, RowsWithForeignColumnsOrValuesAreRefusedAlone)
{
    {
        // Keys 900 to 902 were handed to this author.
        tRawDb raw(dir.path() + QStringLiteral("/server.db"));
        // The numbering is set to 1000, past the planted keys, so 900 to 902 look like numbers
        // given out earlier.
        raw.exec(QStringLiteral("INSERT INTO UniqueSequences (TableName, LastID) VALUES ('Konstrukce', 1000)"));
        raw.exec(QStringLiteral("INSERT INTO IssuedKeys (TableName, ID, Zdroj) VALUES ('Konstrukce', 900, 150), "
                                "('Konstrukce', 901, 150), ('Konstrukce', 902, 150)"));
    }
    QCborMap good;
    good[QStringLiteral("ID")] = 900;
    // Pasted into a statement, this name would close the quoted text and start a second command.
    // As a bound value it is just an odd name, and it must be stored letter for letter.
    good[QStringLiteral("Nazev")] = QStringLiteral("Stěna'); DROP TABLE System; --");
    good[QStringLiteral("Odolnost")] = 30;
    good[QStringLiteral("Zdroj")] = 150;
    // Each bad row is a copy of the good one with a key of its own and one thing wrong, so a clash
    // of keys cannot be what refuses it.
    QCborMap badColumn = good;
    badColumn[QStringLiteral("ID")] = 901;
    badColumn[QStringLiteral("Nazev) VALUES ('x'); DROP TABLE System; --")] = 1;
    QCborMap badValue = good;
    badValue[QStringLiteral("ID")] = 902;
    // An array has no counterpart among the values a column can hold, although the column itself
    // exists.
    badValue[QStringLiteral("Poznamka")] = QCborArray{1};
    QCborMap noNumber = good;
    // New records that have no server number yet carry negative keys in an installation; such a
    // key must not get into the server's table.
    noNumber[QStringLiteral("ID")] = -4;
    QCborMap rows;
    QCborArray list;
    // The order here fixes the indexes checked below: result 0 is the good row, 1 to 3 are the
    // refused ones.
    for (const QCborMap &v : {good, badColumn, badValue, noNumber}) {
        QCborMap row;
        row[Sync::Key::isNew] = true;
        row[Sync::Key::values] = v;
        list.append(row);
    }
    rows[Sync::Key::rows] = list;
    const QCborMap answer = ask(QStringLiteral("put"), QStringLiteral("Konstrukce"), rows);
    // The request as a whole passes even though three of its four rows fail; the refusals are
    // found only in results.
    ASSERT_TRUE(answer.value(Sync::Key::ok).toBool());
    const QCborArray results = answer.value(Sync::Key::results).toArray();
    ASSERT_EQ(results.size(), 4);
    EXPECT_TRUE(results[0].toMap().value(Sync::Key::ok).toBool());
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(results[i].toMap().value(Sync::Key::ok).toBool()) << i;
    tRawDb raw(dir.path() + QStringLiteral("/server.db"));
    // Comparing the whole column, not just one row, also shows that none of the refused rows was
    // stored.
    EXPECT_EQ(raw.column(QStringLiteral("SELECT Nazev FROM Konstrukce")),
              QStringList{QStringLiteral("Stěna'); DROP TABLE System; --")});
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM System")).toInt(), 1);
    // The stamp is the server's own, in the one format.
    EXPECT_EQ(Sync::NormStamp(raw.value(QStringLiteral("SELECT LastPub FROM Konstrukce")).toString()),
              raw.value(QStringLiteral("SELECT LastPub FROM Konstrukce")).toString());
}

TEST_F(SyncServerCoreTest, NumbersHandedOutAreNeverReused)
{
    tRawDb raw(dir.path() + QStringLiteral("/server.db"));
    // No row has the number 40 any more, only the record of its deletion, and the numbering must
    // still step over it.
    raw.exec(QStringLiteral("INSERT INTO Deleted (TableName, ID, Tick) VALUES ('KratkePopisy', 40, '2026-01-01')"));
    const qint64 first = ask(QStringLiteral("uniqueId"), QStringLiteral("KratkePopisy")).value(Sync::Key::id).toInteger();
    const qint64 second = ask(QStringLiteral("uniqueId"), QStringLiteral("KratkePopisy")).value(Sync::Key::id).toInteger();
    // Above the twelve shipped kinds and the deleted 40, and each once.
    EXPECT_EQ(first, 41);
    // No row was stored under 41 in the meantime, so 42 shows that handing a number out is enough
    // to use it up.
    EXPECT_EQ(second, 42);
}

// One row of a put, as the client sends it.
QCborMap putArgs(const QCborMap &values, bool isNew)
{
    QCborMap row;
    row[Sync::Key::isNew] = isNew;
    row[Sync::Key::values] = values;
    QCborMap args;
    args[Sync::Key::rows] = QCborArray{row};
    return args;
}

// The keys are 64-bit so that the tests can pass values up to the largest one without narrowing.
QCborMap konstrukce(qint64 id, const QString &nazev, qint64 zdroj)
{
    QCborMap v;
    v[QStringLiteral("ID")] = id;
    v[QStringLiteral("Nazev")] = nazev;
    v[QStringLiteral("Odolnost")] = 30;
    v[QStringLiteral("Zdroj")] = zdroj;
    return v;
}

// The first result of a put or delete: empty when it passed, else its error.
QString firstError(const QCborMap &answer)
{
    // A request refused as a whole is answered with its own error, so this level has to be looked
    // at before the results.
    if (!answer.value(Sync::Key::ok).toBool())
        return answer.value(Sync::Key::error).toString();
    const QCborMap r = answer.value(Sync::Key::results).toArray().at(0).toMap();
    return r.value(Sync::Key::ok).toBool() ? QString() : r.value(Sync::Key::error).toString();
}

TEST_F(SyncServerCoreTest, OnlyKeysTheServerHandedOutAreStoredAndNumberingSurvivesAnyKey)
{
    const qint64 issued = ask(QStringLiteral("uniqueId"), QStringLiteral("Konstrukce")).value(Sync::Key::id).toInteger();
    ASSERT_GE(issued, 1);
    const struct
    {
        const char *name;
        qint64 id;
        const char *error; // empty: stored
    } cases[] = {
        {"the key handed out", issued, ""},
        {"the largest 64-bit key", std::numeric_limits<qint64>::max(), "nepřiděluje"},
        {"one above the range", Sync::kMaxId + 1, "nepřiděluje"},
        {"a key not handed out yet", issued + 5, "nepřidělil"},
    };
    // The case without an error comes first and uses up the issued key; the three refused ones
    // must leave the numbering as it was.
    for (const auto &c : cases) {
        const QString error = firstError(
            ask(QStringLiteral("put"), QStringLiteral("Konstrukce"), putArgs(konstrukce(c.id, QString::fromUtf8(c.name), 150), true)));
        // An empty text starts with its terminating zero, so this is false exactly for the case
        // that must be stored.
        if (*c.error)
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << c.name << ": " << error.toStdString();
        else
            EXPECT_TRUE(error.isEmpty()) << c.name << ": " << error.toStdString();
    }
    // A key above the range that was stored before the server refused such
    // keys neither stops nor overflows the numbering.
    tRawDb raw(dir.path() + QStringLiteral("/server.db"));
    // Written past the core, because a put of this key is refused, as shown above. Counting on
    // from the largest 64-bit number would overflow.
    raw.exec(QStringLiteral("INSERT INTO Konstrukce (ID, Nazev, Odolnost, Zdroj) VALUES (?, 'stará', 30, 150)"),
             {std::numeric_limits<qint64>::max()});
    raw.exec(QStringLiteral("INSERT INTO Deleted (TableName, ID, Tick) VALUES ('Konstrukce', ?, '2026-01-01')"),
             {std::numeric_limits<qint64>::max() - 1});
    const QCborMap next = ask(QStringLiteral("uniqueId"), QStringLiteral("Konstrukce"));
    ASSERT_TRUE(next.value(Sync::Key::ok).toBool()) << next.value(Sync::Key::error).toString().toStdString();
    // Neither the refused keys nor the two planted ones count: if the first number was 1, this one
    // is 2.
    EXPECT_EQ(next.value(Sync::Key::id).toInteger(), issued + 1);
    // Storing a row under the new number shows that it was also recorded as handed to author 150.
    EXPECT_TRUE(firstError(ask(QStringLiteral("put"), QStringLiteral("Konstrukce"),
                               putArgs(konstrukce(issued + 1, QStringLiteral("další"), 150), true)))
                    .isEmpty());
}

TEST_F(SyncServerCoreTest, RowsStayWithTheirAuthorAndTheRowsTheProgramKeepsAreNotDeleted)
{
    tRawDb raw(dir.path() + QStringLiteral("/server.db"));
    // Author 170 lets everybody write, so only the move itself is at stake.
    raw.exec(QStringLiteral("INSERT INTO Zdroje (ID, Name, Poradi, Aktivni, Certifikovany, Status) VALUES (150, 'A', 5, 1, 0, 1)"));
    raw.exec(QStringLiteral("INSERT INTO Zdroje (ID, Name, Poradi, Aktivni, Certifikovany, Status) VALUES (170, 'B', 6, 1, 0, 1)"));
    raw.exec(QStringLiteral("INSERT INTO Konstrukce (ID, Nazev, Odolnost, Zdroj) VALUES (500, 'moje', 30, 150)"));
    raw.exec(QStringLiteral("INSERT INTO Konstrukce (ID, Nazev, Odolnost, Zdroj) VALUES (501, 'sdílená', 30, 170)"));
    raw.exec(QStringLiteral("INSERT INTO Podklady (ID, Podklad) VALUES (50, 'norma')"));
    // Deletes one key through the core and gives the error, or an empty text when the deletion
    // passed.
    const auto del = [&](const QString &table, qint64 id) {
        QCborMap args;
        args[Sync::Key::ids] = QCborArray{id};
        return firstError(ask(QStringLiteral("delete"), table, args));
    };
    // The order matters: row 500 must still exist when its move is tried, so its deletion comes
    // last.
    const struct
    {
        const char *name;
        QString error;
        const char *expected; // empty: allowed
    } cases[] = {
        {"own row to another author", firstError(ask(QStringLiteral("put"), QStringLiteral("Konstrukce"),
                                                     putArgs(konstrukce(500, QStringLiteral("moje"), 170), false))),
         "převést"},
        {"shared row to this author", firstError(ask(QStringLiteral("put"), QStringLiteral("Konstrukce"),
                                                     putArgs(konstrukce(501, QStringLiteral("sdílená"), 150), false))),
         "převést"},
        {"shared row edited, author kept", firstError(ask(QStringLiteral("put"), QStringLiteral("Konstrukce"),
                                                          putArgs(konstrukce(501, QStringLiteral("upravená"), 170), false))),
         ""},
        {"the empty source document", del(QStringLiteral("Podklady"), 1), "Podklad nelze"},
        {"another source document", del(QStringLiteral("Podklady"), 50), "Podklad nelze"},
        {"the empty manufacturer", del(QStringLiteral("Vyrobci"), 1), "Prázdný záznam"},
        {"the empty kind", del(QStringLiteral("KratkePopisy"), 1), "Prázdný záznam"},
        {"an author", del(QStringLiteral("Zdroje"), 150), "Autora nelze"},
        {"own construction", del(QStringLiteral("Konstrukce"), 500), ""},
    };
    for (const auto &c : cases) {
        if (*c.expected)
            EXPECT_TRUE(c.error.contains(QString::fromUtf8(c.expected))) << c.name << ": " << c.error.toStdString();
        else
            EXPECT_TRUE(c.error.isEmpty()) << c.name << ": " << c.error.toStdString();
    }
    // Row 500 was deleted at the end, and 501 kept author 170 through a refused move and an
    // allowed edit, so one value remains.
    EXPECT_EQ(raw.column(QStringLiteral("SELECT Zdroj FROM Konstrukce ORDER BY ID")), QStringList{QStringLiteral("170")});
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM Podklady WHERE ID IN (1, 50)")).toInt(), 2);
    // A refused deletion must leave no record behind. Konstrukce is left out because the one
    // allowed deletion was made there.
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM Deleted WHERE TableName <> 'Konstrukce'")).toInt(), 0);
}

TEST_F(SyncServerCoreTest, ARequestForTooMuchIsRefusedWhole)
{
    QCborArray ids;
    // Counting from 0 up to and including the limit gives one key too many; the keys themselves
    // are the valid numbers 1, 2, 3 and on.
    for (int i = 0; i <= Sync::kMaxIds; ++i)
        ids.append(i + 1);
    QCborMap args;
    args[Sync::Key::ids] = ids;
    QCborArray rows;
    for (int i = 0; i <= Sync::kMaxPutRows; ++i)
        rows.append(QCborMap{{Sync::Key::isNew, true}, {Sync::Key::values, konstrukce(i + 1, QStringLiteral("k%1").arg(i), 150)}});
    for (const QCborMap &answer : {ask(QStringLiteral("rows"), QStringLiteral("Konstrukce"), args),
                                   ask(QStringLiteral("delete"), QStringLiteral("Konstrukce"), args),
                                   ask(QStringLiteral("put"), QStringLiteral("Konstrukce"), QCborMap{{Sync::Key::rows, rows}})}) {
        // None of the keys in the put was handed out, which would fail the rows one by one. A
        // refusal at the top that names the size shows that the size is judged first.
        EXPECT_FALSE(answer.value(Sync::Key::ok).toBool());
        EXPECT_THAT(answer.value(Sync::Key::error).toString().toStdString(), ::testing::HasSubstr("příliš velký"));
    }
}

} // namespace
