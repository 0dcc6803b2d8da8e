// A change the server refuses changes nothing anywhere: an installation that
// deletes catalogue rows it may not delete gets them back, and with them
// every construction its deletion pointed at the empty row, stamps included,
// so that nothing of it reaches the server or the other installations.
// Against the server on loopback, three installations.

#include "SyncFixture.h"

#include <algorithm>

namespace {

struct tRefusalCase
{
    const char *name;
    bool publish; // the deleting installation contributes its records
    bool quick;
};

std::ostream &operator<<(std::ostream &os, const tRefusalCase &c)
{
    return os << c.name;
}

class SyncRefusal : public SyncFixture, public ::testing::WithParamInterface<tRefusalCase>
{
protected:
    // Author 160's constructions, a line each: what must not change.
    static std::string constructionsOfB(tRawDb &db)
    {
        return db.column(QStringLiteral("SELECT Nazev || '|' || Vyrobce || '|' || KratkyPopis || '|' || "
                                        "ifnull(Poznamka, '') || '|' || LastEdit FROM Konstrukce WHERE Zdroj = 160 "
                                        "ORDER BY Nazev"))
            .join(u'\n')
            .toStdString();
    }
    // A manufacturer made as the program makes it: the local triggers number it.
    static qint64 newVyrobce(tRawDb &db, const QString &nazev, int zdroj)
    {
        db.exec(QStringLiteral("INSERT INTO Vyrobci (Nazev, Zdroj) VALUES (?, ?)"), {nazev, zdroj});
        return db.value(QStringLiteral("SELECT ID FROM Vyrobci WHERE Nazev = ?"), {nazev}).toLongLong();
    }
    // Author 160 publishes a manufacturer of its own and two constructions,
    // one on the shipped manufacturer 3 and kind 4, one on its manufacturer;
    // author 150 a manufacturer and a construction of its own. All three
    // installations hold them.
    void arrange()
    {
        c = makeClient(QStringLiteral("c"), 160);
        const qint64 vyrobce = newVyrobce(*b->db, QStringLiteral("Výrobce B"), 160);
        const QString konstrukce = QStringLiteral("INSERT INTO Konstrukce (Nazev, Typ, Velikost, Odolnost, MezniStavy, "
                                                  "Zdroj, Vyrobce, KratkyPopis) VALUES (?, '', '', 60, 'REI', ?, ?, ?)");
        b->db->exec(konstrukce, {QStringLiteral("Stěna B"), 160, 3, 4});
        b->db->exec(konstrukce, {QStringLiteral("Příčka B"), 160, vyrobce, 4});
        ASSERT_TRUE(sync(*b)) << errors(*b);
        const qint64 vyrobceA = newVyrobce(*a->db, QStringLiteral("Výrobce A"), 150);
        a->db->exec(konstrukce, {QStringLiteral("Stěna A"), 150, vyrobceA, 5});
        ASSERT_TRUE(sync(*a)) << errors(*a);
        ASSERT_TRUE(sync(*c)) << errors(*c);
        vyrobceB = serverDb->value(QStringLiteral("SELECT ID FROM Vyrobci WHERE Nazev = 'Výrobce B'")).toLongLong();
        ownVyrobce = serverDb->value(QStringLiteral("SELECT ID FROM Vyrobci WHERE Nazev = 'Výrobce A'")).toLongLong();
        ASSERT_GT(vyrobceB, 6);
        ASSERT_GT(ownVyrobce, 6);
        before = constructionsOfB(*serverDb);
        ASSERT_EQ(std::count(before.begin(), before.end(), '\n'), 1) << before;
        ASSERT_EQ(constructionsOfB(*a->db), before);
        ASSERT_EQ(constructionsOfB(*c->db), before);
    }

    std::unique_ptr<tClientSide> c;
    qint64 vyrobceB = 0, ownVyrobce = 0;
    std::string before;
};

const tRefusalCase kRefusalCases[] = {
    {"Publishing", true, false},
    {"PublishingQuick", true, true},
    {"NotPublishing", false, false},
    {"NotPublishingQuick", false, true},
};

TEST_P(SyncRefusal, ADeletionTheServerRefusesChangesNoConstructionAnywhere)
{
    const tRefusalCase &t = GetParam();
    arrange();
    if (HasFatalFailure())
        return;
    // Author 150 deletes the shipped manufacturer 3, the shipped kind 4, 160's
    // manufacturer and its own manufacturer, as the database window does.
    a->db->exec(QStringLiteral("DELETE FROM Vyrobci WHERE ID IN (3, ?, ?)"), {vyrobceB, ownVyrobce});
    a->db->exec(QStringLiteral("DELETE FROM KratkePopisy WHERE ID = 4"));
    ASSERT_EQ(a->db->column(QStringLiteral("SELECT Vyrobce || '/' || KratkyPopis FROM Konstrukce ORDER BY Nazev")),
              QStringList({"1/1", "1/5", "1/1"}))
        << "the local triggers no longer point the constructions at the empty rows";

    a->client.PublicMyData = t.publish;
    EXPECT_FALSE(sync(*a, t.quick)) << "refused deletions make no clean run";
    EXPECT_THAT(errors(*a), ::testing::HasSubstr("nelze na serveru smazat"));
    // The refused rows are back here, and so is everything their deletion did.
    EXPECT_EQ(count(*a->db, QStringLiteral("SELECT count(*) FROM Vyrobci WHERE ID IN (3, ?)"), {vyrobceB}), 2);
    EXPECT_EQ(count(*a->db, QStringLiteral("SELECT count(*) FROM KratkePopisy WHERE ID = 4")), 1);
    EXPECT_EQ(constructionsOfB(*a->db), before);
    EXPECT_EQ(constructionsOfB(*serverDb), before);
    // The deletion the server took keeps what it did, on both sides.
    EXPECT_EQ(count(*serverDb, QStringLiteral("SELECT count(*) FROM Vyrobci WHERE ID = ?"), {ownVyrobce}), 0);
    EXPECT_EQ(count(*a->db, QStringLiteral("SELECT Vyrobce FROM Konstrukce WHERE Nazev = 'Stěna A'")), 1);
    EXPECT_EQ(count(*serverDb, QStringLiteral("SELECT Vyrobce FROM Konstrukce WHERE Nazev = 'Stěna A'")), 1);

    // Later runs are clean and change nothing either: quick and full.
    EXPECT_TRUE(sync(*a, true)) << errors(*a);
    EXPECT_TRUE(sync(*a)) << errors(*a);
    EXPECT_EQ(constructionsOfB(*a->db), before);
    EXPECT_EQ(constructionsOfB(*serverDb), before);
    EXPECT_EQ(count(*a->db, QStringLiteral("SELECT count(*) FROM DeletedRefs")), 0) << "the journal keeps answered deletions";
    // Nor does any other installation get a changed construction.
    for (tClientSide *other : {b.get(), c.get()}) {
        EXPECT_TRUE(sync(*other, true)) << errors(*other);
        EXPECT_EQ(constructionsOfB(*other->db), before) << other->file.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, SyncRefusal, ::testing::ValuesIn(kRefusalCases),
                         [](const ::testing::TestParamInfo<tRefusalCase> &info) { return std::string(info.param.name); });

using SyncRefusalEdit = SyncRefusal;

TEST_F(SyncRefusalEdit, AnEditAfterARefusedDeletionIsPublishedWithItsReferencesBack)
{
    arrange();
    if (HasFatalFailure())
        return;
    a->db->exec(QStringLiteral("DELETE FROM Vyrobci WHERE ID = 3"));
    // The user then changes the construction, a second after the deletion.
    quiet(*a->db, QStringLiteral("UPDATE Konstrukce SET Poznamka = 'doplněno v A', "
                                 "LastEdit = datetime((SELECT Stamp FROM DeletedRefs), '+1 second') WHERE Nazev = 'Stěna B'"));
    EXPECT_FALSE(sync(*a));
    // The edit is a change of its own: it goes out, on the rows it had.
    EXPECT_EQ(serverDb->value(QStringLiteral("SELECT Vyrobce || '/' || KratkyPopis || '/' || Poznamka FROM Konstrukce "
                                             "WHERE Nazev = 'Stěna B'"))
                  .toString(),
              QStringLiteral("3/4/doplněno v A"));
    EXPECT_TRUE(sync(*a)) << errors(*a);
    EXPECT_TRUE(sync(*c, true)) << errors(*c);
    EXPECT_EQ(c->db->value(QStringLiteral("SELECT Vyrobce || '/' || KratkyPopis || '/' || Poznamka FROM Konstrukce "
                                          "WHERE Nazev = 'Stěna B'"))
                  .toString(),
              QStringLiteral("3/4/doplněno v A"));
}

} // namespace
