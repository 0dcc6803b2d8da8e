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
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTabWidget>

namespace {

// Sets up a main window over a real TDatabaseModule, with documents, settings and questions
// replaced by fakes. The tests open the settings dialog with NastaveniProgramu and pass it sdb,
// then read the results back through sdb or by SQL on db.
class SettingsDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearDocuments();
        // Set before CreateServer, so that a question raised during creation would go to the queue
        // instead of opening a box that nobody closes.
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
        // The tests use sdb without checking it again, so a missing settings database has to stop
        // them here.
        ASSERT_TRUE(sdb);
    }

    void TearDown() override
    {
        // The window was given plain pointers to the database, documents and settings, so it has
        // to go before the server is ended.
        main.reset();
        db.EndServer();
    }

    // The text a grid shows in the row whose cell in keyColumn reads key.
    static QString cell(TDbGrid *grid, const QString &keyField, const QVariant &key, const QString &field)
    {
        // The key is compared with the edit value while the result is the displayed text, so a row
        // can be found by the number 990077 and still return the words shown for its status. A
        // missing row gives a readable marker rather than an empty string, which could be mistaken
        // for an empty cell.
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
    // Borrowed from db, not owned here.
    ISettingsDatabase *sdb = nullptr;
    int hint = 0;
};

TEST_F(SettingsDatabaseTest, TheAuthorsRowAndTheUserSettingsGoToTheDatabase)
{
    const int me = sdb->Author();
    // The author's row may exist already; OR IGNORE keeps it then, and otherwise gives the dialog
    // a row to update.
    db.RunScript(QStringLiteral("INSERT OR IGNORE INTO Zdroje (ID, Name, Status) VALUES (%1, 'Jan', 1)").arg(me),
                 QStringLiteral(";"), false);
    TNastaveniMain m;
    m.setHintDelay = [this](int ms) { hint = ms; };
    // The callback has to be registered before NastaveniProgramu, which does not return until the
    // dialog is closed.
    whenModal([](QDialog *d) {
        auto *name = d->findChild<QLineEdit *>(QStringLiteral("edName"));
        // The quote would end an SQL string early and the rest would set Status to 9. Reading the
        // same text back with a status other than 9 shows that the name was stored as plain data.
        name->setText(QStringLiteral("O'Brien', Status=9 WHERE 1=1; --"));
        // QLineEdit emits textEdited for typing but not for setText, so the signal is sent by hand
        // to make the change count as the user's.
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
    // The default "-" would come back if nothing had been stored; "1" is the index chosen in the
    // combo box.
    EXPECT_EQ(sdb->ReadConfig(QStringLiteral("TypUpdate"), QStringLiteral("-")), QStringLiteral("1"));
    // Saving must not leave the triggers switched off.
    EXPECT_FALSE(db.Dm().TriggerDisabled());
}

TEST_F(SettingsDatabaseTest, AHiddenConstructionSwitchedOnInTheGridIsShownAgain)
{
    // Aktivni 0 is what puts the construction on the list of hidden ones.
    db.RunScript(QStringLiteral("INSERT INTO Konstrukce (ID, Nazev, Odolnost, Aktivni) VALUES (NULL, 'skrytá stěna', 30, 0)"),
                 QStringLiteral(";"), false);
    // Status 2 is expected to be shown in the grid as "jen certifikovaní", so the test covers the
    // translation from number to words too.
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
        // Goes through the columns of the first author and notes whether any but Aktivni can be
        // edited. The flag is checked after the dialog has closed.
        for (int c = 0; c < am->columnCount(); ++c)
            if (c != authors->ColumnOf(QStringLiteral("Aktivni")) && (am->flags(am->index(0, c)) & Qt::ItemIsEditable))
                editedOnlyAktivni = false;
        QAbstractItemModel *hm = hidden->View()->model();
        // Row 0 is switched on without looking at its name, while the final query asks for "skrytá
        // stěna" by name, so the test relies on that construction being listed first.
        const QModelIndex aktivni = hm->index(0, hidden->ColumnOf(QStringLiteral("Aktivni")));
        EXPECT_TRUE(hm->flags(aktivni) & Qt::ItemIsUserCheckable);
        // Setting the check state through the model does what a click on the check box in the cell
        // would do.
        EXPECT_TRUE(hm->setData(aktivni, Qt::Checked, Qt::CheckStateRole));
        d->accept();
    });
    ASSERT_TRUE(NastaveniProgramu(settings.ini, m, sdb));
    EXPECT_EQ(authorStatus, QStringLiteral("jen certifikovaní"));
    EXPECT_TRUE(hiddenName.contains(QStringLiteral("skrytá stěna"))) << hiddenName.toStdString();
    EXPECT_TRUE(editedOnlyAktivni);
    EXPECT_EQ(db.SelectAsInteger(QStringLiteral("SELECT Aktivni FROM Konstrukce WHERE Nazev='skrytá stěna'")), 1);
}

// A construction the user switches on in the settings is his choice on this
// installation, not a change of the catalogue to publish: it keeps its stamp.
// The author's contact is still written on OK. And the open dialog holds no
// lock: another connection (a synchronisation run,
// a second program) writes meanwhile.
TEST_F(SettingsDatabaseTest, TheSettingsEditsGoUnstampedAndTheOpenDialogLetsOthersWrite)
{
    // An old fixed date, so that a stamp written during the test could not be equal to it by
    // chance.
    const QString stamp = QStringLiteral("2001-02-03 04:05:06");
    const int me = sdb->Author();
    // The order of the statements matters: the stamp is set last, after the row exists, so that it
    // replaces whatever the insert left in LastEdit.
    db.RunScript(QStringLiteral("INSERT INTO Konstrukce (ID, Nazev, Odolnost, Aktivni) VALUES (NULL, 'skrytá příčka', 30, 0);"
                                "INSERT OR IGNORE INTO Zdroje (ID, Name, Status) VALUES (%1, 'Jan', 1);"
                                "UPDATE Konstrukce SET LastEdit = '%2' WHERE Nazev = 'skrytá příčka'")
                     .arg(me)
                     .arg(stamp),
                 QStringLiteral(";"), true);
    const QString file = db.Dm().FileName();
    const QString other = QStringLiteral("settings-other-writer");
    // Starts as a non-empty text, so if the callback never runs the comparison with an empty
    // string fails instead of passing unnoticed.
    QString lockedOut = QStringLiteral("(the dialog never came)");
    {
        // The handle lives only in this block. Later uses fetch the connection by name, so no
        // handle is left when removeDatabase is called.
        QSqlDatabase o = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
        o.setDatabaseName(file);
        // Refused at once instead of waiting for a lock.
        o.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        ASSERT_TRUE(o.open());
    }
    TNastaveniMain m;
    whenModal([&](QDialog *d) {
        auto *pages = d->findChild<QTabWidget *>(QStringLiteral("pcNastaveni"));
        pages->setCurrentIndex(3); // "Databáze": the lists are read when it is shown
        auto *hidden = d->findChild<TDbGrid *>(QStringLiteral("grSkryte"));
        QAbstractItemModel *hm = hidden->View()->model();
        // Both edits are made before the other connection tries to write, so a transaction opened
        // by either of them would be noticed.
        EXPECT_TRUE(hm->setData(hm->index(0, hidden->ColumnOf(QStringLiteral("Aktivni"))), Qt::Checked,
                                Qt::CheckStateRole));
        auto *name = d->findChild<QLineEdit *>(QStringLiteral("edName"));
        name->setText(QStringLiteral("Jan Novák"));
        emit name->textEdited(name->text());
        QSqlQuery q(QSqlDatabase::database(other));
        // BEGIN IMMEDIATE asks for the write lock straight away, without needing a real change.
        // With a zero timeout it fails at once if the dialog holds the lock, and the error text is
        // then kept; success leaves an empty string.
        lockedOut = q.exec(QStringLiteral("BEGIN IMMEDIATE")) ? QString() : q.lastError().text();
        // Gives the lock back before accept, which makes the dialog write to the same file.
        q.exec(QStringLiteral("ROLLBACK"));
        d->accept();
    });
    ASSERT_TRUE(NastaveniProgramu(settings.ini, m, sdb));
    QSqlDatabase::removeDatabase(other);
    EXPECT_EQ(lockedOut, QString()) << "the open settings keep others from writing";
    EXPECT_EQ(db.SelectAsInteger(QStringLiteral("SELECT Aktivni FROM Konstrukce WHERE Nazev='skrytá příčka'")), 1);
    QString name, phone, email;
    int status = 0;
    ASSERT_TRUE(sdb->ReadAuthor(me, name, phone, email, status));
    EXPECT_EQ(name, QStringLiteral("Jan Novák"));
    // Both values come in a single row: the construction's stamp, which has to be the old one, and
    // the trigger status, which has to be 1 again once the dialog is done.
    QSqlQuery stamps = db.Dm().OpenQuery(QStringLiteral("SELECT (SELECT LastEdit FROM Konstrukce WHERE Nazev='skrytá příčka'), "
                                                        "(SELECT TriggerStatus FROM System)"));
    ASSERT_TRUE(stamps.next());
    EXPECT_EQ(stamps.value(0).toString(), stamp) << "the construction switched on counts as changed";
    EXPECT_EQ(stamps.value(1).toInt(), 1);
    EXPECT_FALSE(db.Dm().TriggerDisabled());
}

// Supplies a database that is open but has no author row. ReadConfig hands back the default it is
// given, so the dialog loads as if nothing had been stored, and missing sets how many records are
// reported as lacking.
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
    // Counts the runs and reports success, so the test can tell whether the repair was started at
    // all.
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
        // The dialog is never shown here, so isVisible would be false for the button in either
        // case; isHidden tells whether the dialog hid it on purpose.
        EXPECT_TRUE(d.btOprava->isHidden());
    }
    FakeRepairDb db;
    db.missing = 3;
    T_Nastaveni d(s.ini, m, &db);
    d.Load();
    EXPECT_FALSE(d.btOprava->isHidden());
    EXPECT_EQ(d.btOprava->toolTip(), QStringLiteral("Chybí: 3 záznamů"));
    // The button is pressed twice, first refusing and then agreeing. One repair in the end means
    // that the refusal started nothing.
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
