// The settings dialog over the program's real construction database: the
// author's row and settings, the author list and the hidden constructions,
// and the repair button's question.

#include "DataFolders.h"
#include "DatabaseModule.h"
#include "DbGrid.h"
#include "Functions.h"
#include "MainWindow.h"
#include "Nastaveni.h"
#include "ShellFakes.h"
#include "ShowDialog.h"
#include "Tdm.h"
#include "WidgetTestUtil.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTabWidget>

namespace {

class SettingsDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearDocuments();
        db.Dialogs().ask = ask.proc();
        db.CreateServer();
        TShellModules m;
        m.database = &db;
        m.documents = &documents;
        m.settings = &settings.ini;
        m.ask = ask.proc();
        main = std::make_unique<T_MainVelodan>(m);
        ASSERT_TRUE(db.Enabled());
        sdb = db.SettingsDatabase();
        ASSERT_TRUE(sdb);
    }

    void TearDown() override
    {
        main.reset();
        db.EndServer();
    }

    // The text a grid shows in the row whose cell in keyColumn reads key.
    static QString cell(TDbGrid *grid, const QString &keyField, const QVariant &key, const QString &field)
    {
        QAbstractItemModel *m = grid->View()->model();
        const int kc = grid->ColumnOf(keyField), fc = grid->ColumnOf(field);
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, kc).data(Qt::EditRole) == key)
                return m->index(r, fc).data().toString();
        return QStringLiteral("<řádek nenalezen>");
    }

    TDatabaseModule db;
    ShellSettings settings;
    FakeDocuments documents;
    FakeAsk ask;
    std::unique_ptr<T_MainVelodan> main;
    ISettingsDatabase *sdb = nullptr;
    int hint = 0;
};

TEST_F(SettingsDatabaseTest, TheAuthorsRowAndTheUserSettingsGoToTheDatabase)
{
    const int me = sdb->Author();
    db.RunScript(QStringLiteral("INSERT OR IGNORE INTO Zdroje (ID, Name, Status) VALUES (%1, 'Jan', 1)").arg(me),
                 QStringLiteral(";"), false);
    TNastaveniMain m;
    m.setHintDelay = [this](int ms) { hint = ms; };
    whenModal([](QDialog *d) {
        auto *name = d->findChild<QLineEdit *>(QStringLiteral("edName"));
        name->setText(QStringLiteral("O'Brien', Status=9 WHERE 1=1; --"));
        emit name->textEdited(name->text());
        d->findChild<QComboBox *>(QStringLiteral("cbTypUpdate"))->setCurrentIndex(1);
        d->accept();
    });
    ASSERT_TRUE(NastaveniProgramu(settings.ini, m, sdb));
    QString name, phone, email;
    int status = -1;
    ASSERT_TRUE(sdb->ReadAuthor(me, name, phone, email, status));
    EXPECT_EQ(name, QStringLiteral("O'Brien', Status=9 WHERE 1=1; --"));
    EXPECT_NE(status, 9);
    EXPECT_EQ(sdb->ReadConfig(QStringLiteral("TypUpdate"), QStringLiteral("-")), QStringLiteral("1"));
    EXPECT_FALSE(db.Dm().TriggerDisabled());
}

TEST_F(SettingsDatabaseTest, AHiddenConstructionSwitchedOnInTheGridIsShownAgain)
{
    db.RunScript(QStringLiteral("INSERT INTO Konstrukce (ID, Nazev, Odolnost, Aktivni) VALUES (NULL, 'skrytá stěna', 30, 0)"),
                 QStringLiteral(";"), false);
    db.RunScript(QStringLiteral("INSERT INTO Zdroje (ID, Name, Status, Certifikovany) VALUES (990077, 'Eva', 2, 1)"),
                 QStringLiteral(";"), false);
    TNastaveniMain m;
    QString authorStatus, hiddenName;
    bool editedOnlyAktivni = true;
    whenModal([&](QDialog *d) {
        auto *pages = d->findChild<QTabWidget *>(QStringLiteral("pcNastaveni"));
        pages->setCurrentIndex(3); // "Databáze": the lists are read when it is shown
        auto *authors = d->findChild<TDbGrid *>(QStringLiteral("grAutori"));
        auto *hidden = d->findChild<TDbGrid *>(QStringLiteral("grSkryte"));
        authorStatus = cell(authors, QStringLiteral("ID"), 990077, QStringLiteral("Status"));
        hiddenName = cell(hidden, QStringLiteral("Nazev"), QStringLiteral("skrytá stěna"), QStringLiteral("FullNazev"));
        QAbstractItemModel *am = authors->View()->model();
        for (int c = 0; c < am->columnCount(); ++c)
            if (c != authors->ColumnOf(QStringLiteral("Aktivni")) && (am->flags(am->index(0, c)) & Qt::ItemIsEditable))
                editedOnlyAktivni = false;
        QAbstractItemModel *hm = hidden->View()->model();
        const QModelIndex aktivni = hm->index(0, hidden->ColumnOf(QStringLiteral("Aktivni")));
        EXPECT_TRUE(hm->flags(aktivni) & Qt::ItemIsUserCheckable);
        EXPECT_TRUE(hm->setData(aktivni, Qt::Checked, Qt::CheckStateRole));
        d->accept();
    });
    ASSERT_TRUE(NastaveniProgramu(settings.ini, m, sdb));
    EXPECT_EQ(authorStatus, QStringLiteral("jen certifikovaní"));
    EXPECT_TRUE(hiddenName.contains(QStringLiteral("skrytá stěna"))) << hiddenName.toStdString();
    EXPECT_TRUE(editedOnlyAktivni);
    EXPECT_EQ(db.SelectAsInteger(QStringLiteral("SELECT Aktivni FROM Konstrukce WHERE Nazev='skrytá stěna'")), 1);
}

struct FakeRepairDb : ISettingsDatabase {
    int missing = 0, repairs = 0;
    bool IsOpen() const override { return true; }
    int Author() const override { return 7; }
    bool ReadAuthor(int, QString &, QString &, QString &, int &) override { return false; }
    void WriteAuthor(int, const QString &, const QString &, const QString &, int) override {}
    QString ReadConfig(const QString &, const QString &f) override { return f; }
    void WriteConfig(const QString &, const QString &) override {}
    void TriggerOff() override {}
    void TriggerOn() override {}
    QStringList Log() const override { return {}; }
    int MissingRecords() override { return missing; }
    void RestartUpdateTimer() override {}
    bool RunRepair() override { return ++repairs, true; }
};

TEST(SettingsRepair, TheButtonShowsOnlyWithMissingRecordsAndAsksFirst)
{
    ShellSettings s;
    TNastaveniMain m;
    FakeRepairDb none;
    {
        T_Nastaveni d(s.ini, m, &none);
        d.Load();
        EXPECT_TRUE(d.btOprava->isHidden());
    }
    FakeRepairDb db;
    db.missing = 3;
    T_Nastaveni d(s.ini, m, &db);
    d.Load();
    EXPECT_FALSE(d.btOprava->isHidden());
    EXPECT_EQ(d.btOprava->toolTip(), QStringLiteral("Chybí: 3 záznamů"));
    for (const QString &answer : {QStringLiteral("Ne"), QStringLiteral("Ano")}) {
        QString asked;
        whenModal([&](QDialog *box) {
            asked = box->windowTitle();
            for (QPushButton *b : box->findChildren<QPushButton *>())
                if (b->text().remove(u'&') == answer && b->isVisible())
                    b->click();
        });
        d.btOprava->click();
        EXPECT_EQ(asked, QStringLiteral("Potvrzení"));
    }
    EXPECT_EQ(db.repairs, 1);
}

} // namespace
