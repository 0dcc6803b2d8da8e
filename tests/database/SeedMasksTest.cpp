#include "DbFixture.h"

#include "odolnosti/TabulkyOdolnosti.h"

namespace {

// A new construction database, with the requirement tables its masks name.
class SeedMasks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dm.CreateNewDatabase(dir.path() + QStringLiteral("/Velodan.db")));
        raw = std::make_unique<tRawDb>(dir.path() + QStringLiteral("/Velodan.db"));
        VytvorTabulkyOdolnosti();
    }

    QTemporaryDir dir;
    Tdm dm;
    std::unique_ptr<tRawDb> raw;
};

// The use masks of the shipped construction kinds name rows of the
// requirement tables: closures for the closure kind, never closures for walls,
// lintels and ceilings.
TEST_F(SeedMasks, KindsServeTheirRowsOfTheRequirementTables)
{
    QSqlQuery q(raw->db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Popis, JeUzaver, LzePouzitPro FROM KratkePopisy WHERE LzePouzitPro IS NOT NULL")));
    int kinds = 0;
    while (q.next()) {
        ++kinds;
        const QString kind = q.value(0).toString();
        const bool closure = q.value(1).toBool();
        const QString ids = MaskaNaID(quint64(q.value(2).toLongLong()));
        ASSERT_FALSE(ids.isEmpty()) << kind.toStdString();
        for (const QString &id : ids.split(u','))
            EXPECT_EQ(T_TabulkyOdolnosti::JeUzaver(id.trimmed()), closure) << kind.toStdString() << " " << id.toStdString();
    }
    EXPECT_EQ(kinds, 5);
}

// The fire closure serves every closure row of both tables: a fire door is
// offered wherever a table asks for one ("Požární uzávěry otvorů v požárních
// stěnách a požárních stropech" among them).
TEST_F(SeedMasks, TheClosureKindServesEveryClosureRow)
{
    QStringList ids;
    for (const QString &id :
         MaskaNaID(quint64(raw->value(QStringLiteral("SELECT LzePouzitPro FROM KratkePopisy WHERE JeUzaver = 1")).toLongLong()))
             .split(u','))
        ids << id.trimmed();
    int uzavery = 0;
    for (const tRadekOdolnosti &r : gTabulkyOdolnosti->Radky()) {
        if (!r.Uzaver)
            continue;
        ++uzavery;
        EXPECT_TRUE(ids.contains(r.ID)) << r.ID.toStdString();
    }
    EXPECT_GT(uzavery, 0);
}

} // namespace
