/*
 * Tests how table holders choose between a text file in a data folder and the table built into the
 * program's resources. The tests write bytes into a temporary folder, construct T_Tabulky02 or
 * T_Tabulky04, and then read results through the global table pointers or the holder's own lists.
 * The folder setting and those pointers are process-wide state, so a replacement is written before
 * the holder is built, and lookups are made while the holder is alive. Encoding detection, notices
 * about unreadable values and the lifetime of the shared table pointer are covered as well.
 */
#include "TablesFixture.h"

#include "Common.h"
#include "Cp1250.h"
#include "Errors.h"
#include "TextCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// A data folder of its own for each test; the default folder again afterwards.
class DataFolder : public ::testing::Test
{
protected:
    // The temporary folder exists as soon as the fixture is constructed and outlives TearDown, so
    // the setting does not name a deleted folder between tests.
    void SetUp() override { SetTablesDataFolder(m_dir.path()); }
    void TearDown() override { SetTablesDataFolder(QString()); }

    // Overwrites an existing file of that name. The file is closed when f leaves scope, so the
    // bytes are on disk before a holder is built. A failed assertion leaves only this helper, not
    // the calling test.
    void put(const QString &fileName, const QByteArray &bytes)
    {
        QFile f(m_dir.filePath(fileName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir m_dir;
};

// Returns an empty array when the resource cannot be opened, so callers that edit the text first
// check that the passage they want is there.
QByteArray shipped(const QString &fileName)
{
    QFile f(QStringLiteral(":/tables/") + fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(TablesDataFolder, DefaultsToTheDataFolderBesideTheProgram)
{
    SetTablesDataFolder(QString());
    EXPECT_EQ(TablesDataFolder(), QCoreApplication::applicationDirPath() + QStringLiteral("/data"));
    SetTablesDataFolder(QStringLiteral("/somewhere/else"));
    EXPECT_EQ(TablesDataFolder(), u"/somewhere/else");
    // This test has no fixture to clean up after it, so it restores the default folder itself.
    SetTablesDataFolder(QString());
}

TEST(TableTextDecoding, ReadsUtf8Cp1250AndByteOrderMarks)
{
    // In Windows-1250 the letter ž is the single byte 9E, which cannot follow a plain "o" in
    // UTF-8. That makes the two encodings distinguishable without a mark.
    const QString czech = QStringLiteral("Požární úsek – ČSN");
    const QString cp1250Text = QStringLiteral("Požární úsek, ČSN");
    struct Case { const char *label; QByteArray bytes; QString text; };
    const Case cases[] = {
        {"UTF-8", czech.toUtf8(), czech},
        {"UTF-8 with BOM", QByteArray("\xEF\xBB\xBF") + czech.toUtf8(), czech},
        {"Windows-1250", UnicodeToCp1250(cp1250Text), cp1250Text},
        {"ASCII", QByteArray("rozsah a=11"), QStringLiteral("rozsah a=11")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DecodeUtf8OrCp1250(c.bytes), c.text) << c.label;
}

TEST_F(DataFolder, AFileOfTheSameNameReplacesTheShippedTable)
{
    QByteArray text = shipped(QStringLiteral("Tab_C.txt"));
    // replace() does nothing when the passage is missing, so this check keeps a changed shipped
    // table from being mistaken for a failed override.
    ASSERT_TRUE(text.contains("0,7\t0,75\t0,7\t0,8"));
    text.replace("0,7\t0,75\t0,7\t0,8", "0,71\t0,75\t0,7\t0,8");
    put(QStringLiteral("Tab_C.txt"), text);

    T_Tabulky02 holder;
    // Only the first number of the row was edited, 0,7 to 0,71. Column 1 must show the edit, while
    // column 2 still gives 0,75.
    EXPECT_EQ(gTabulkaC->C1(250, 22.5, 1), cell(0.71));
    // The others stay the shipped ones.
    EXPECT_EQ(gTabulkaC->C1(250, 22.5, 2), cell(0.75));
    EXPECT_DOUBLE_EQ(gTabulkaF->Odstup(3, 4.5, 100, 10), 2.5);
}

TEST_F(DataFolder, ReplacementsKeepCzechTextInEveryEncoding)
{
    const QString note = QStringLiteral("tohoto stupně požární bezpečnosti se nesmí použít; žluťoučký kůň");
    QString text = QString::fromUtf8(shipped(QStringLiteral("Tab_SPB.txt")));
    text.replace(QStringLiteral("tohoto stupně požární bezpečnosti se nesmí použít;"), note);
    struct Case { const char *label; QByteArray bytes; };
    const Case cases[] = {
        {"UTF-8", text.toUtf8()},
        {"UTF-8 with BOM", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"Windows-1250 with CR LF", UnicodeToCp1250(QString(text).replace(u'\n', QStringLiteral("\r\n")))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        put(QStringLiteral("Tab_SPB.txt"), c.bytes);
        // Built anew on each pass, after the file is rewritten, and destroyed before the next
        // encoding is put in place.
        T_Tabulky02 holder;
        ASSERT_FALSE(gTabulkaSPB->fTXT.isEmpty());
        EXPECT_EQ(gTabulkaSPB->fTXT[0].second, note);
        EXPECT_EQ(gTabulkaSPB->SPB(1, 10, 1.0, 30).index, -5);
    }
}

TEST_F(DataFolder, AReplacedPickListKeepsCzechText)
{
    const QString text = QStringLiteral("[Definice]\nName=Tabulka pv\nNadpis=Výpočtové zatížení\n"
                                        "[Tabulka]\n1\tSklady hořlavin\t120\n");
    put(QStringLiteral("Tab_Pv.txt"), UnicodeToCp1250(text));
    T_Tabulky02 holder;
    EXPECT_EQ(holder.TabPv->Nadpis(), u"Výpočtové zatížení");
    ASSERT_EQ(holder.TabPv->Tabulka->size(), 1);
    // Columns count from 0 here: in the row "1, Sklady hořlavin, 120" column 1 is the text.
    EXPECT_EQ(RowColumnText(1, holder.TabPv->Tabulka->at(0)), u"Sklady hořlavin");
}

// One bad value in a table of the user's own does not take the table away:
// the shipped one stands in, and the user is told which file, which line and
// which folder.
TEST_F(DataFolder, ABrokenReplacementIsToldWithItsLineAndTheShippedTableIsUsed)
{
    // The expected size is taken while the folder is still empty. The inner holder is gone before
    // the broken file is written, and the result is a copy that outlives it.
    const rMaxRozm expected = [] {
        T_Tabulky02 shippedOnly;
        return gTabulkaMaxRozm->MaxRozmer(0.6, 10, 1, 0, false);
    }();
    QByteArray text = shipped(QStringLiteral("tab_MaxRozm.txt"));
    const qsizetype line5 = text.indexOf("0,4\t150");
    ASSERT_GT(line5, 0);
    // Skips the four bytes "0,4" and tab, then replaces the three bytes "150" with a word that is
    // not a number.
    text.replace(line5 + 4, 3, "sto40");
    put(QStringLiteral("tab_MaxRozm.txt"), text);
    put(QStringLiteral("Tab_K3.txt"), "rozsah S=1\nrozsah hs=1\nhs=2,7\n10\tx\n");
    {
        T_Tabulky02 holder;
        T_Tabulky04 second;
        // Both files are broken, yet each holder reports one notice, for the table it loads
        // itself.
        ASSERT_EQ(holder.Upozorneni.size(), 1);
        const QString notice = holder.Upozorneni.first();
        for (const QString &part : {QStringLiteral("tab_MaxRozm.txt"), QStringLiteral("řádek 5"), QStringLiteral("'sto40'"),
                                    QDir::toNativeSeparators(m_dir.path()), QStringLiteral("dodaná s programem")})
            EXPECT_TRUE(notice.contains(part)) << part.toStdString() << " not in: " << notice.toStdString();
        ASSERT_NE(gTabulkaMaxRozm, nullptr);
        const rMaxRozm r = gTabulkaMaxRozm->MaxRozmer(0.6, 10, 1, 0, false);
        EXPECT_EQ(r.Sirka, expected.Sirka);
        EXPECT_EQ(r.Vyska, expected.Vyska);
        ASSERT_EQ(second.Upozorneni.size(), 1);
        EXPECT_TRUE(second.Upozorneni.first().contains(QStringLiteral("Tab_K3.txt"))) << second.Upozorneni.first().toStdString();
        EXPECT_NE(gTabulkaK3, nullptr);
        EXPECT_EQ(gTabulkaF04, gTabulkaF);
    }
    // Leaving the block destroys both holders, which must reset the global pointers to null.
    EXPECT_EQ(gTabulkaMaxRozm, nullptr);
    EXPECT_EQ(gTabulkaK3, nullptr);
    EXPECT_EQ(gTabulky02, nullptr);

    // A good text of the user's own is used and tells nothing.
    QFile::remove(m_dir.filePath(QStringLiteral("tab_MaxRozm.txt")));
    QFile::remove(m_dir.filePath(QStringLiteral("Tab_K3.txt")));
    put(QStringLiteral("tab_MaxRozm.txt"), shipped(QStringLiteral("tab_MaxRozm.txt")));
    T_Tabulky02 good;
    EXPECT_TRUE(good.Upozorneni.isEmpty()) << good.Upozorneni.join(u'\n').toStdString();
}

TEST_F(DataFolder, HoldersComeInOrderAndShareTableF)
{
    {
        T_Tabulky04 alone;
        EXPECT_EQ(gTabulkaF04, nullptr); // nothing to share yet
        EXPECT_NE(gTabulkaK3, nullptr);
    }
    EXPECT_EQ(gTabulkaK3, nullptr);

    // Held by pointers so that the test can choose the order in which the holders are destroyed.
    auto first = std::make_unique<T_Tabulky02>();
    auto second = std::make_unique<T_Tabulky04>();
    EXPECT_NE(gTabulkaF, nullptr);
    EXPECT_EQ(gTabulkaF04, gTabulkaF);
    second.reset();
    // The second holder only borrows table F: its end clears the borrowed pointer and leaves the
    // table itself with the first holder.
    EXPECT_EQ(gTabulkaF04, nullptr);
    EXPECT_NE(gTabulkaF, nullptr);
    second = std::make_unique<T_Tabulky04>();
    // Should the first holder go first, the shared reference goes with it.
    first.reset();
    EXPECT_EQ(gTabulkaF, nullptr);
    EXPECT_EQ(gTabulkaF04, nullptr);
}

} // namespace
