/*
 * Exercises a store of documents kept in one database table, where a document is found by its
 * editor's name together with its own name. The fixture creates a private SQLite table, opens a
 * data set over it, builds the store on that data set and seeds three documents. The fixture's
 * tests then list, load, rename, overwrite or delete through the store and read the outcome back.
 * The hint tests call a static function on plain strings and need no database.
 */
#include "LiteDataSet.h"
#include "Packing.h"
#include "SkladTextu.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The store's table in a private SQLite file, as the database creates it.
class TextStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        {
            // The inner block destroys this handle and the query before the data set opens. The
            // connection itself stays open, registered in Qt under its name.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(dir.filePath(QStringLiteral("texty.db")));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE [Texty] ([ControlName] CHAR(50) NOT NULL, "
                                              "[Name] NCHAR(128) NOT NULL, [Text] BLOB, [Nahled] BLOB, "
                                              "PRIMARY KEY ([ControlName], [Name]))")));
        }
        // The provider captures its own copy of the name, so it does not depend on the fixture
        // object. It passes false because the connection is already open.
        const QString n = name;
        ds = std::make_unique<tLiteDataSet>([n] { return QSqlDatabase::database(n, false); },
                                            QStringLiteral("select * from Texty"),
                                            QStringList{"ControlName", "Name"}, QStringLiteral("Texty"));
        ds->Open();
        sklad = std::make_unique<tSkladTextu>(*ds);
        // "Úvod" is seeded under two editors on purpose: a lookup by name alone would mix them up,
        // and the tests check that edJiny keeps its own.
        sklad->Uloz("edPopis", "Úvod", "dokument 1");
        sklad->Uloz("edPopis", "Závěr", "dokument 2");
        sklad->Uloz("edJiny", "Úvod", "dokument 3");
    }
    void TearDown() override
    {
        // The order matters: the store goes before the data set it works on, and both before the
        // connection is closed, because Qt expects nothing to use a connection when removeDatabase
        // is called.
        sklad.reset();
        ds.reset();
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    QTemporaryDir dir;
    // GoogleTest builds a new fixture object for each test, so each test gets its own connection
    // name.
    const QString name = QUuid::createUuid().toString();
    std::unique_ptr<tLiteDataSet> ds;
    std::unique_ptr<tSkladTextu> sklad;
};

TEST_F(TextStore, ShowsOnlyTheTextsOfTheFocusedEditor)
{
    EXPECT_EQ(sklad->Nazvy("edPopis"), (QStringList{"Úvod", "Závěr"}));
    EXPECT_EQ(sklad->Nazvy("edJiny"), (QStringList{"Úvod"}));
    // No rich-text editor focused: the grid is empty.
    EXPECT_TRUE(sklad->Nazvy(QString()).isEmpty());
}

TEST_F(TextStore, StoredDocumentComesBackPacked)
{
    // The lower-case name finds "Závěr", so matching ignores case. The load also leaves the data
    // set on the row it found, which the next check relies on to read the raw blob.
    EXPECT_EQ(sklad->Nacti("edPopis", "závěr"), QByteArray("dokument 2"));
    // The blob holds the document packed with zlib.
    EXPECT_EQ(UnpackBytes(ds->Value(QStringLiteral("Text")).toByteArray()), QByteArray("dokument 2"));
    // The name exists only under edPopis; a pair that is not stored gives an empty array.
    EXPECT_EQ(sklad->Nacti("edJiny", "Závěr"), QByteArray());
}

struct RenameCase
{
    // Becomes the suffix of the generated test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char *name;
    const char *from, *to;
    tSkladTextu::Prejmenovani result;
    QStringList names;
};

class TextStoreRename : public TextStore, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(TextStoreRename, RenameRules)
{
    const RenameCase c = GetParam();
    EXPECT_EQ(sklad->Prejmenuj("edPopis", QString::fromUtf8(c.from), QString::fromUtf8(c.to)), c.result);
    EXPECT_EQ(sklad->Nazvy("edPopis"), c.names);
    // The other editor's text of the same name is never touched.
    EXPECT_EQ(sklad->Nazvy("edJiny"), (QStringList{"Úvod"}));
}

// Blanks around the new name are trimmed before it is judged: "  Popis stavby " is stored as
// "Popis stavby", and three blanks count as no name. "ÚVOD" differs from the old name only in
// case, so nothing changes, while "závěr" collides with "Závěr".
INSTANTIATE_TEST_SUITE_P(Cases, TextStoreRename, ::testing::Values(
    RenameCase{"new_name", "Úvod", "  Popis stavby ", tSkladTextu::Prejmenovani::Prejmenovano, {"Popis stavby", "Závěr"}},
    RenameCase{"same_name_other_case", "Úvod", "ÚVOD", tSkladTextu::Prejmenovani::Nic, {"Úvod", "Závěr"}},
    RenameCase{"name_of_another_text", "Úvod", "závěr", tSkladTextu::Prejmenovani::Existuje, {"Úvod", "Závěr"}},
    RenameCase{"empty_name", "Úvod", "   ", tSkladTextu::Prejmenovani::Nic, {"Úvod", "Závěr"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TextStore, DropOnAnExistingNameOverwritesItsText)
{
    ASSERT_TRUE(sklad->Existuje("edPopis", "ÚVOD"));
    // The existing row is overwritten and keeps its spelling "Úvod". SQLite's default key
    // comparison is case-sensitive and would accept "ÚVOD" as a second row, so the match has to
    // come from the store.
    sklad->Uloz("edPopis", "ÚVOD", "nový obsah");
    EXPECT_EQ(sklad->Nazvy("edPopis"), (QStringList{"Úvod", "Závěr"}));
    EXPECT_EQ(sklad->Nacti("edPopis", "Úvod"), QByteArray("nový obsah"));
    EXPECT_EQ(sklad->Nacti("edJiny", "Úvod"), QByteArray("dokument 3"));
}

TEST_F(TextStore, DeleteRemovesOneText)
{
    EXPECT_TRUE(sklad->Smaz("edPopis", "Úvod"));
    // The row is already gone, so a second delete reports false.
    EXPECT_FALSE(sklad->Smaz("edPopis", "Úvod"));
    EXPECT_EQ(sklad->Nazvy("edPopis"), (QStringList{"Závěr"}));
    EXPECT_EQ(sklad->Nazvy("edJiny"), (QStringList{"Úvod"}));
}

// --- the hint ---------------------------------------------------------------------

TEST(TextStoreHint, LongTextIsWrappedAndCut)
{
    // 3000 characters: words of nine letters and a blank.
    QString plain;
    while (plain.size() < 3000)
        plain += QStringLiteral("abcdefghi ");
    plain.truncate(3000);
    const QString hint = tSkladTextu::Hint(plain);
    ASSERT_TRUE(hint.endsWith(QStringLiteral("...")));
    EXPECT_EQ(hint.size(), 1024 + 3);
    // The cut counts the line breaks too. A full line takes 110 + 2 characters, so 1024 = 9 × 112
    // + 16: nine full lines and a rest of 16, which is why the loop leaves out the last one.
    const QStringList lines = hint.left(1024).split(QStringLiteral("\r\n"));
    ASSERT_GT(lines.size(), 5);
    // A break follows the first blank after 100 characters: lines of 110
    // characters here (ten words), the blank kept at the line's end.
    for (int i = 0; i + 1 < lines.size(); ++i) {
        // The tenth word's blank closes exactly 100 characters, which is not over the limit, so
        // the break waits for the eleventh: 11 × 10 = 110.
        EXPECT_EQ(lines[i].size(), 110) << i;
        EXPECT_TRUE(lines[i].endsWith(u' '));
    }
}

TEST(TextStoreHint, BreaksAfterPunctuationAndKeepsShortTexts)
{
    EXPECT_EQ(tSkladTextu::Hint(QStringLiteral("krátký text, bez zalomení.")), "krátký text, bez zalomení.");
    const QString a(101, u'x');
    // Punctuation allows a break without a blank after it, and the mark stays on the upper line.
    EXPECT_EQ(tSkladTextu::Hint(a + QStringLiteral(";dál")), a + QStringLiteral(";\r\ndál"));
    EXPECT_EQ(tSkladTextu::Hint(a + QStringLiteral(",dál")), a + QStringLiteral(",\r\ndál"));
    // Exactly 100 characters before the blank is not yet longer than 100.
    const QString b(99, u'x');
    EXPECT_EQ(tSkladTextu::Hint(b + QStringLiteral(" dál")), b + QStringLiteral(" dál"));
    // Existing line breaks start a new line.
    const QString c = QString(60, u'x') + QStringLiteral("\n") + QString(60, u'y') + QStringLiteral(" z");
    // The whole text is 123 characters long, but the count restarts at the line break and the
    // second line has only 62. The single "\n" is returned as it was.
    EXPECT_EQ(tSkladTextu::Hint(c), c);
    const QString exact(1024, u'x');
    // A text of exactly 1024 characters is not cut and gets no dots; with no blank or punctuation
    // in it, it is not wrapped either.
    EXPECT_EQ(tSkladTextu::Hint(exact), exact);
}

} // namespace
