#include "DbFixture.h"

#include "odolnosti/TabulkyOdolnosti.h"

namespace {

// The use masks of the shipped construction kinds name rows of the
// requirement tables: closures for the closure kind, never closures for walls,
// lintels and ceilings.
TEST(SeedMasks, KindsServeTheirRowsOfTheRequirementTables)
{
    QTemporaryDir dir;
    Tdm dm;
    ASSERT_TRUE(dm.CreateNewDatabase(dir.path() + QStringLiteral("/Velodan.db")));
    tRawDb raw(dir.path() + QStringLiteral("/Velodan.db"));
    VytvorTabulkyOdolnosti();
    QSqlQuery q(raw.db());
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

} // namespace
