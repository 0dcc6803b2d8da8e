/*
 * Checks combo boxes whose item lists are kept in the database settings. The fixture builds a
 * settings table in an in-memory SQLite database and puts a TDBIniFile over it into the global
 * gDBIni, which the code under test reads and writes. The tests then pass an editable combo box to
 * TPamatovaneCombo, change its list and look at the items, the menu actions or a second combo box
 * filled from the same settings.
 */
#include "DBIniFiles.h"
#include "PamatovaneCombo.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The database settings store over a private table, as gDBIni.
class PamatovaneCombo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral(
            "CREATE TABLE Config (Uzivatel TEXT NOT NULL, Sekce TEXT NOT NULL, Identifikator TEXT NOT NULL, "
            "Hodnota TEXT, PRIMARY KEY (Uzivatel, Sekce, Identifikator))")));
        ini = std::make_unique<TDBIniFile>(db, QStringLiteral("Config"), QStringLiteral("*"));
        // The global is replaced for the length of one test; TearDown puts the old pointer back
        // before ini is destroyed, so gDBIni never points to a dead object.
        saved = gDBIni;
        gDBIni = ini.get();
        combo = std::make_unique<QComboBox>();
        combo->setObjectName(QStringLiteral("Projektant"));
        combo->setEditable(true);
        label = std::make_unique<QLabel>(QStringLiteral("&Projektant:"));
    }
    void TearDown() override
    {
        gDBIni = saved;
        combo.reset();
        ini.reset();
        db.close();
        // Qt wants no handle to a connection left when it is removed, so the store goes first,
        // then this handle is overwritten, and only then is the name removed.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    QStringList items() const
    {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }

    // A fresh name for each test object keeps its connection apart from others in the process.
    const QString name = QUuid::createUuid().toString();
    QSqlDatabase db;
    std::unique_ptr<TDBIniFile> ini;
    TDBIniFile *saved = nullptr;
    std::unique_ptr<QComboBox> combo;
    std::unique_ptr<QLabel> label;
};

TEST_F(PamatovaneCombo, ItemsComeFromTheDatabaseSettingsAndGoBack)
{
    // The first name has a comma inside its quotes, so the stored text must be read as two items
    // and not three.
    gDBIni->WriteString(QStringLiteral("ComboBoxs"), QStringLiteral("Projektant"),
                        QStringLiteral("\"Ing. Novák, PhD.\",\"Ing. Dvořák\""));
    combo->setCurrentText(QStringLiteral("z projektu"));
    TPamatovaneCombo p;
    p.Pridej(combo.get(), label.get());
    EXPECT_EQ(items(), (QStringList{"Ing. Novák, PhD.", "Ing. Dvořák"}));
    // The project's own text stays.
    EXPECT_EQ(combo->currentText(), QStringLiteral("z projektu"));
    p.PridatDoSeznamu(combo.get());
    p.Uloz();
    TPamatovaneCombo q;
    auto other = std::make_unique<QComboBox>();
    other->setObjectName(QStringLiteral("Projektant"));
    other->setEditable(true);
    // The same object name leads to the same stored list, here without a label. The count of 3 is
    // the two stored names plus the text added by p.
    q.Pridej(other.get(), nullptr);
    EXPECT_EQ(other->count(), 3);
    EXPECT_EQ(other->itemText(0), QStringLiteral("Ing. Novák, PhD."));
    EXPECT_EQ(other->itemText(2), QStringLiteral("z projektu"));
}

TEST_F(PamatovaneCombo, MenuEnablesAddAndRemoveByTheText)
{
    TPamatovaneCombo p;
    p.Pridej(combo.get(), label.get());
    struct Case { QString text; bool add, remove; };
    combo->addItem(QStringLiteral("Ing. Dvořák"));
    // Empty text allows neither action, a text already in the list can only be removed, and a new
    // one can only be added.
    for (const Case &c : {Case{QString(), false, false}, Case{QStringLiteral("Ing. Dvořák"), false, true},
                          Case{QStringLiteral("Ing. Nový"), true, false}}) {
        combo->setCurrentText(c.text);
        p.PripravMenu(combo.get());
        EXPECT_EQ(p.acPridat->isEnabled(), c.add) << c.text.toStdString();
        EXPECT_EQ(p.acOdebrat->isEnabled(), c.remove) << c.text.toStdString();
    }
    combo->setCurrentText(QStringLiteral("Ing. Dvořák"));
    p.OdebratZeSeznamu(combo.get());
    EXPECT_TRUE(items().isEmpty());
    // Removing the item from the list must not clear what is typed in the box.
    EXPECT_EQ(combo->currentText(), QStringLiteral("Ing. Dvořák"));
}

} // namespace
