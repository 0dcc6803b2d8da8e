#include "VyberZTabulkyDlg.h"

#include "TabFile.h"
#include "tables/TableTexts.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Several pick-lists ship as their definition only: the rows are the
// standard's printed text, which the user supplies. Their dialog says so and
// where the text goes, instead of opening on an empty list with OK disabled.

namespace {

class EmptyTablePicker : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetTablesDataFolder(folder.path());
        t02 = std::make_unique<T_Tabulky02>();
        t04 = std::make_unique<T_Tabulky04>();
    }
    void TearDown() override
    {
        t04.reset();
        t02.reset();
        SetTablesDataFolder(QString());
    }

    QString explanation(const char *file) const
    {
        return QStringLiteral("Tabulka se s programem nedodává, je součástí tištěného znění normy. Doplňte ji "
                              "do souboru %1 ve složce %2 a spusťte program znovu.")
            .arg(QLatin1String(file), QDir::toNativeSeparators(folder.path()));
    }

    QTemporaryDir folder;
    std::unique_ptr<T_Tabulky02> t02;
    std::unique_ptr<T_Tabulky04> t04;
};

TEST_F(EmptyTablePicker, EachEmptyShippedTableSaysWhatToSupplyAndWhere)
{
    const struct
    {
        TTabFile *table;
        const char *file;
    } empty[] = {
        {t02->Tab1.get(), "Tab_1.txt"},     {t02->TabPv.get(), "Tab_Pv.txt"},
        {t02->TabAm.get(), "Tab_Am.txt"},   {t02->TabG.get(), "Tab_G.txt"},
        {t02->TabK2.get(), "Tab_K2.txt"},   {t02->TabEPS4.get(), "Tab_EPS4.txt"},
        {t02->TabSU.get(), "Skupiny_uzivani.txt"}, {t02->TabSR.get(), "Skupiny_rizika.txt"},
    };
    for (const auto &e : empty) {
        SCOPED_TRACE(e.file);
        T_Tabulka d;
        d.Priprav(e.table, {});
        EXPECT_EQ(d.List->rowCount(), 0);
        EXPECT_TRUE(d.lbNedodana->isVisibleTo(&d));
        EXPECT_EQ(d.lbNedodana->text(), explanation(e.file));
    }
}

TEST_F(EmptyTablePicker, TablesWithRowsShowNoExplanation)
{
    for (TTabFile *t : {t02->TabPnAn.get(), t04->TabP1P2.get(), t04->TabKP2.get(), t04->TabA1.get()}) {
        SCOPED_TRACE(t->Soubor.toStdString());
        T_Tabulka d;
        d.Priprav(t, {});
        EXPECT_GT(d.List->rowCount(), 0);
        EXPECT_FALSE(d.lbNedodana->isVisibleTo(&d));
    }
}

TEST_F(EmptyTablePicker, ASuppliedTableReplacesTheExplanationWithItsRows)
{
    // The user completes the shipped definition with rows (here one made up
    // for the test) and puts it into the data folder.
    QStringList lines = TableText(QStringLiteral("Skupiny_uzivani.txt"));
    lines << QStringLiteral("1\tZkušební skupina");
    QFile file(QDir(folder.path()).filePath(QStringLiteral("Skupiny_uzivani.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lines.join(u'\n').toUtf8() + '\n');
    file.close();
    t02.reset();
    t02 = std::make_unique<T_Tabulky02>();

    T_Tabulka d;
    d.Priprav(t02->TabSU.get(), {});
    EXPECT_EQ(d.List->rowCount(), 1);
    EXPECT_FALSE(d.lbNedodana->isVisibleTo(&d));
}

} // namespace
