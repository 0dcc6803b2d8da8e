// The construction database is shared: a synchronisation run of this program
// or another program writes to it while the user works. The settings dialog
// opens while someone else writes, and keeps nobody from writing while it
// stays open; a start that finds the database busy says so and goes on.

#include "ProgramFixture.h"

#include "DatabaseModule.h"
#include "Nastaveni.h"
#include "Tdm.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

namespace {

using DatabaseBusy = ProgramTest;

// Another connection to the database file, as another program or another
// thread has it. It never waits for a lock: what it cannot get at once it
// is refused.
class OtherWriter
{
public:
    explicit OtherWriter(const QString &file) : m_name(QUuid::createUuid().toString())
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    }
    ~OtherWriter()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    OtherWriter(const OtherWriter &) = delete;
    OtherWriter &operator=(const OtherWriter &) = delete;

    // Runs Sql; the database's error text when it was refused, empty when it ran.
    QString exec(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        return q.exec(sql) ? QString() : q.lastError().text();
    }

private:
    QString m_name;
};

TEST_F(DatabaseBusy, TheSettingsOpenWhileAnotherWritesAndLetOthersWriteWhileOpen)
{
    ASSERT_TRUE(startProgram());
    OtherWriter other(modules().database->Dm().FileName());
    // Another holds the write lock, as a synchronisation run does through
    // its exchange with the server.
    ASSERT_EQ(other.exec(QStringLiteral("BEGIN IMMEDIATE")), QString());
    QString whileOpen, released;
    onModal([&](QWidget *dialog) {
        auto *d = qobject_cast<T_Nastaveni *>(dialog);
        ASSERT_NE(d, nullptr) << "not the settings: " << dialog->metaObject()->className() << ": "
                              << textsOf(dialog).toStdString();
        released = other.exec(QStringLiteral("ROLLBACK"));
        // With the dialog open, the next writer gets the lock at once.
        whileOpen = other.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (whileOpen.isEmpty())
            other.exec(QStringLiteral("ROLLBACK"));
        pressButton(d, QStringLiteral("Storno"));
    });
    trigger(QStringLiteral("acSetup"));
    ASSERT_TRUE(waitFor([&] { return modalsDone(); }));
    EXPECT_EQ(released, QString());
    EXPECT_EQ(whileOpen, QString()) << "the open settings keep the database locked";
}

// The second start of the day, while another program still holds the write
// lock of the database: the start waits a moment for it, then says in Czech
// that the database is in use and goes on; it does not wait for ever.
TEST_F(DatabaseBusy, AStartWhileAnotherHoldsTheWriteLockSaysSoAndGoesOn)
{
    ASSERT_TRUE(startProgram());
    const QString file = modules().database->Dm().FileName();
    endProgram();
    OtherWriter other(file);
    ASSERT_EQ(other.exec(QStringLiteral("BEGIN IMMEDIATE")), QString());
    QString said;
    onModal([&](QWidget *box) {
        said = textsOf(box);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    ASSERT_TRUE(startProgram());
    ASSERT_TRUE(waitFor([&] { return modalsDone(); }));
    EXPECT_TRUE(said.contains(QStringLiteral("Databázi právě používá jiný program nebo úloha"))) << said.toStdString();
    EXPECT_TRUE(mainWindow()->isVisible());
}

} // namespace
