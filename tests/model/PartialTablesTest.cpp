#include "VariantFixture.h"

#include "Errors.h"
#include "tables/TableTexts.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"
#include "usek/Vetrani.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// The venting tables ship with their first sub-table only. A look-up that
// needs a height they do not hold stops with an error naming the table, the
// height and where the full table goes; a full table supplied by the user
// computes.

namespace {

// The shipped tables read with a data folder of the test's own, into which
// a test may put a full text before the tables are built.
struct TablesWithDataFolder
{
    explicit TablesWithDataFolder(const QMap<QString, QStringList> &supplied = {})
    {
        SetTablesDataFolder(folder.path());
        for (auto it = supplied.cbegin(); it != supplied.cend(); ++it) {
            QFile file(QDir(folder.path()).filePath(it.key()));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(it.value().join(u'\n').toUtf8() + '\n');
        }
        t02 = std::make_unique<T_Tabulky02>();
        t04 = std::make_unique<T_Tabulky04>();
    }
    ~TablesWithDataFolder()
    {
        t04.reset();
        t02.reset();
        SetTablesDataFolder(QString());
    }

    QString missing(const char *table, const char *shipped, const char *asked) const
    {
        return QStringLiteral("Tabulka %1 je dodána jen pro h = %2 m; pro h = %3 m doplňte úplnou tabulku "
                              "do souboru %1.txt ve složce %4.")
            .arg(QLatin1String(table), QLatin1String(shipped), QLatin1String(asked),
                 QDir::toNativeSeparators(folder.path()));
    }

    QTemporaryDir folder;
    std::unique_ptr<T_Tabulky02> t02;
    std::unique_ptr<T_Tabulky04> t04;
};

// The shipped Alfa_I text made whole in the way of the old program's files:
// a second sub-table for h 6 (here with the values of h 3, which only the
// test needs), no mark of a partial text.
QStringList fullAlfaI()
{
    QStringList lines = TableText(QStringLiteral("Alfa_I.txt"));
    lines.removeIf([](const QString &l) { return l.startsWith(QStringLiteral("tabulek uplne=")); });
    const QStringList first = lines.mid(2);
    lines[0] = QStringLiteral("tabulek=2");
    QStringList second = first;
    second[1] = QStringLiteral("h=6");
    return lines + second;
}

struct Height
{
    const char *table;
    double h;
    const char *shipped;    // nullptr: the look-up answers a value
    const char *asked;
};

TEST(PartialTables, LookUpsBeyondTheShippedHeightsAreErrors)
{
    const TablesWithDataFolder tables;
    const Height cases[] = {
        {"Alfa_I", 3.0, nullptr, nullptr},
        {"Alfa_I", 2.7, nullptr, nullptr},  // below the first h the first table serves, as in the whole table
        {"Alfa_I", 3.05, "3,0", "3,05"},    // just above the shipped height: rows missing
        {"Alfa_I", 6.0, "3,0", "6,0"},
        {"Alfa_II", 4.0, nullptr, nullptr},
        {"Alfa_II", 7.5, "4,0", "7,5"},
        {"Alfa_DIN", 3.0, nullptr, nullptr},
        {"Alfa_DIN", 12.0, "3,0", "12,0"},
        {"Alfa_DIN", 15.0, "3,0", "15,0"},  // above 12 the look-up goes by d
    };
    for (const Height &c : cases) {
        SCOPED_TRACE(testing::Message() << c.table << " h " << c.h);
        const QString name = QString::fromLatin1(c.table);
        const auto look = [&] {
            if (name == u"Alfa_I")
                return gTabAlfa1->Alfa(c.h, c.h / 2, 0);
            if (name == u"Alfa_II")
                return gTabAlfa2->Alfa(c.h, 1, 0);
            return gTabAlfaDin->Alfa(c.h, 1, 1, 0);
        };
        if (!c.shipped) {
            EXPECT_NO_THROW(look());
            continue;
        }
        try {
            look();
            ADD_FAILURE() << "no error";
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(), tables.missing(c.table, c.shipped, c.asked));
        }
    }
}

TEST(PartialTables, AFullTableSuppliedByTheUserComputes)
{
    const TablesWithDataFolder tables({{QStringLiteral("Alfa_I.txt"), fullAlfaI()}});
    EXPECT_FALSE(gTabAlfa1->Neuplna());
    EXPECT_NO_THROW(gTabAlfa1->Alfa(6.0, 3.0, 0));
    EXPECT_NO_THROW(gTabAlfa1->Alfa(4.5, 3.0, 0));
    // The others still ship in part.
    EXPECT_TRUE(gTabAlfa2->Neuplna());
    EXPECT_THROW(gTabAlfa2->Alfa(7.5, 1, 0), Exception);
}

TEST(PartialTables, AWholeTableKeepingTheMarkIsWhole)
{
    // A user who completes the shipped text and leaves its mark in place.
    QStringList lines = TableText(QStringLiteral("Alfa_DIN.txt"));
    const qsizetype mark = lines.indexOf(QStringLiteral("tabulek uplne=19"));
    ASSERT_GE(mark, 0);
    const QStringList sub = lines.mid(2, mark - 2);
    QStringList whole = {QStringLiteral("tabulek=19"), lines[1]};
    for (int i = 0; i < 19; ++i) {
        QStringList copy = sub;
        copy[1] = QStringLiteral("h=%1").arg(3 + i);
        whole += copy;
    }
    whole << lines[mark];
    const TablesWithDataFolder tables({{QStringLiteral("Alfa_DIN.txt"), whole}});
    EXPECT_FALSE(gTabAlfaDin->Neuplna());
    EXPECT_NO_THROW(gTabAlfaDin->Alfa(15.0, 1, 1, 0));
}

// The venting of a compartment, as the project computes it.
struct VentingWithShippedTables : VariantFixture
{
    void compute(double h)
    {
        var.reset(NewPol<tVarVetrani>(QStringLiteral("V1"), QStringLiteral("\\Varianty větrani"), &f, nullptr,
                                      usek.get(), QList<QObject *>()));
        var->WriteInteger(QStringLiteral("TypVetrani"), 1);
        ku = add<tVetrani>(var.get(), QStringLiteral("KU1"));
        auto *part = add<tPlochaKU>(ku, QStringLiteral("P1"));
        for (const auto &[k, v] : std::initializer_list<std::pair<const char *, double>>{
                 {"Hcku", h}, {"Dcku", 2.5}, {"Z", 3}, {"HschCKU", 2.5}, {"Sklapky", 1}, {"Ct", 1},
                 {"Cprivod", 2}, {"kCz", 1}, {"kCv", 1}, {"TypObjektu", 0}, {"SkupinaUzivani", 1}})
            ku->WriteFloat(QString::fromLatin1(k), v);
        part->WriteFloat(QStringLiteral("Scku"), 1000);
        part->WriteFloat(QStringLiteral("Lcku"), 40);
        ku->Vypocet();
    }
    void TearDown() override
    {
        var.reset();
        VariantFixture::TearDown();
    }
    std::unique_ptr<tVarVetrani> var;
    tVetrani *ku = nullptr;
};

TEST_F(VentingWithShippedTables, AHeightBeyondTheShippedTableStopsTheCalculation)
{
    {
        const TablesWithDataFolder tables;
        compute(3.0);
        EXPECT_EQ(ku->ErrorStr(), QString());
        EXPECT_GT(ku->Sodvod, 0);
        compute(6.0);
        EXPECT_EQ(ku->ErrorStr(), tables.missing("Alfa_I", "3,0", "6,0"));
    }
    // The same compartment once the full table is in the data folder.
    const TablesWithDataFolder tables({{QStringLiteral("Alfa_I.txt"), fullAlfaI()}});
    compute(6.0);
    EXPECT_EQ(ku->ErrorStr(), QString());
    EXPECT_GT(ku->Sodvod, 0);
}

} // namespace
