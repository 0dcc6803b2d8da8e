// The server's answers to requests it must refuse: unknown operations and
// tables, names and values that try to be SQL, keys that are no numbers.

#include "SyncFixture.h"

namespace {

class SyncServerCoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        core = std::make_unique<tSyncServerCore>(dir.path() + QStringLiteral("/server.db"));
        QString error;
        ASSERT_TRUE(core->Open(error)) << error.toStdString();
        token = core->AddClient(150);
        ASSERT_FALSE(token.isEmpty());
    }
    QCborMap ask(const QString &op, const QString &table, const QCborMap &args = {})
    {
        QCborMap r = Sync::Request(op, token);
        if (!table.isNull())
            r[Sync::Key::table] = table;
        for (auto it = args.constBegin(); it != args.constEnd(); ++it)
            r[it.key()] = it.value();
        return core->Handle(r);
    }
    QTemporaryDir dir;
    std::unique_ptr<tSyncServerCore> core;
    QString token;
};

TEST_F(SyncServerCoreTest, RequestsThatAreNotOperationsAreRefused)
{
    QCborMap idsAsText;
    idsAsText[Sync::Key::ids] = QCborArray{QStringLiteral("1) OR (1=1")};
    QCborMap oldVersion = Sync::Request(QStringLiteral("hello"), token);
    oldVersion[Sync::Key::v] = 0;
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
        EXPECT_FALSE(c.answer.value(Sync::Key::ok).toBool()) << c.name;
        EXPECT_TRUE(c.answer.value(Sync::Key::error).toString().contains(QString::fromUtf8(c.error)))
            << c.name << ": " << c.answer.value(Sync::Key::error).toString().toStdString();
    }
    tRawDb raw(dir.path() + QStringLiteral("/server.db"));
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM System")).toInt(), 1);
}

TEST_F(SyncServerCoreTest, RowsWithForeignColumnsOrValuesAreRefusedAlone)
{
    QCborMap good;
    good[QStringLiteral("ID")] = 900;
    good[QStringLiteral("Nazev")] = QStringLiteral("Stěna'); DROP TABLE System; --");
    good[QStringLiteral("Odolnost")] = 30;
    good[QStringLiteral("Zdroj")] = 150;
    QCborMap badColumn = good;
    badColumn[QStringLiteral("ID")] = 901;
    badColumn[QStringLiteral("Nazev) VALUES ('x'); DROP TABLE System; --")] = 1;
    QCborMap badValue = good;
    badValue[QStringLiteral("ID")] = 902;
    badValue[QStringLiteral("Poznamka")] = QCborArray{1};
    QCborMap noNumber = good;
    noNumber[QStringLiteral("ID")] = -4;
    QCborMap rows;
    QCborArray list;
    for (const QCborMap &v : {good, badColumn, badValue, noNumber}) {
        QCborMap row;
        row[Sync::Key::isNew] = true;
        row[Sync::Key::values] = v;
        list.append(row);
    }
    rows[Sync::Key::rows] = list;
    const QCborMap answer = ask(QStringLiteral("put"), QStringLiteral("Konstrukce"), rows);
    ASSERT_TRUE(answer.value(Sync::Key::ok).toBool());
    const QCborArray results = answer.value(Sync::Key::results).toArray();
    ASSERT_EQ(results.size(), 4);
    EXPECT_TRUE(results[0].toMap().value(Sync::Key::ok).toBool());
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(results[i].toMap().value(Sync::Key::ok).toBool()) << i;
    tRawDb raw(dir.path() + QStringLiteral("/server.db"));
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
    raw.exec(QStringLiteral("INSERT INTO Deleted (TableName, ID, Tick) VALUES ('KratkePopisy', 40, '2026-01-01')"));
    const qint64 first = ask(QStringLiteral("uniqueId"), QStringLiteral("KratkePopisy")).value(Sync::Key::id).toInteger();
    const qint64 second = ask(QStringLiteral("uniqueId"), QStringLiteral("KratkePopisy")).value(Sync::Key::id).toInteger();
    // Above the twelve shipped kinds and the deleted 40, and each once.
    EXPECT_EQ(first, 41);
    EXPECT_EQ(second, 42);
}

} // namespace
