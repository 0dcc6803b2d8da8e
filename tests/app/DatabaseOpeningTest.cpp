// "Otevřít databázi..." of the database window, as the user reaches it
// through "Databáze konstrukcí...": a file that is no database leaves the
// open one and its settings whole; an empty file becomes a database only
// when the user says so, and never restarts the program; a file of an older
// version is upgraded and the program is started anew only once this one has
// ended; another database keeps its own author and synchronises after the
// switch.

#include "OfficeServer.h"
#include "ProgramFixture.h"

#include "ConfigEx.h"
#include "DBIniFiles.h"
#include "EditConfig.h"
#include "MainDB.h"
#include "MainWindow.h"
#include "ProjectWindow.h"
#include "StartUp.h"
#include "SyncSchedule.h"
#include "SyncServer.h"
#include "ShowDialog.h"
#include "SyncSetup.h"
#include "Tdm.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUuid>

namespace {

class DatabaseOpening : public ProgramTest
{
protected:
    // Runs Steps on the database window of "Databáze konstrukcí...", then
    // closes it unless the steps did.
    void inDatabaseWindow(std::function<void(T_MainDB *)> steps)
    {
        onModal([steps](QWidget *window) {
            auto *db = qobject_cast<T_MainDB *>(window);
            if (!db) {
                ADD_FAILURE() << "not the database window: " << window->metaObject()->className();
                window->close();
                return;
            }
            steps(db);
            if (db->isVisible())
                db->reject();
        });
        trigger(QStringLiteral("acEditDB"));
    }
    // The program's open dialog takes File as the user picks it; Look,
    // when given, first sees the dialog as it came up.
    void pickInFileDialog(const QString &file, std::function<void(QFileDialog *)> look = {})
    {
        onModal([file, look](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            if (!dialog) {
                ADD_FAILURE() << "not a file dialog: " << modal->metaObject()->className();
                modal->close();
                return;
            }
            if (look)
                look(dialog);
            // Typed into the name box, as the user does: the dialog leaves
            // a name given to selectFile out of the box that has the focus.
            dialog->setDirectory(QFileInfo(file).absolutePath());
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (name)
                name->setText(QFileInfo(file).fileName());
            static_cast<QDialog *>(dialog)->accept();   // as its Open button does
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the open dialog did not take " << file.toStdString();
                dialog->reject();
            }
        });
    }
    Tdm &database() { return modules().database->Dm(); }
    QString besideDatabase(const QString &name) { return QFileInfo(database().FileName()).absoluteDir().filePath(name); }

    // A database of the version before this one: made new, its version and
    // its report tables put back as they were.
    QString olderDatabase()
    {
        const QString file = besideDatabase(QStringLiteral("Starší.db"));
        EXPECT_TRUE(database().CreateNewDatabase(file)) << database().LastError().toStdString();
        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            raw.setDatabaseName(file);
            EXPECT_TRUE(raw.open());
            QSqlQuery q(raw);
            for (const char *sql : {"UPDATE System SET VerzeDB = 12", "DROP TABLE ReportStruct",
                                    "CREATE TABLE ReportStruct (ID INTEGER PRIMARY KEY, Jmeno TEXT)"})
                EXPECT_TRUE(q.exec(QLatin1String(sql))) << sql;
            q = QSqlQuery();
            raw.close();
        }
        QSqlDatabase::removeDatabase(name);
        return file;
    }
    static int versionOf(const QString &file)
    {
        const QString name = QUuid::createUuid().toString();
        int version = -1;
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            raw.setDatabaseName(file);
            if (raw.open()) {
                QSqlQuery q(raw);
                if (q.exec(QStringLiteral("SELECT VerzeDB FROM System")) && q.next())
                    version = q.value(0).toInt();
            }
        }
        QSqlDatabase::removeDatabase(name);
        return version;
    }

    // Starts the program with a changed project, opens a database of an
    // older version in the database window and answers the question about
    // the project with Answer. The older file's path; empty on a failure.
    QString openOlderDatabaseAnswering(const QString &answer)
    {
        if (!startProgram())
            return {};
        modules().database->SetRestartLauncher([this](const QStringList &args) { launched << args; });
        const QString older = olderDatabase();
        T_MainVyp *w = openOfficeExample();
        if (!w)
            return {};
        w->Document().SetZmena(true);
        inDatabaseWindow([&](T_MainDB *db) {
            pickInFileDialog(older);
            onModal([this, answer, older](QWidget *box) {
                startedWhileAsked = !launched.isEmpty();
                pendingWhileAsked = modules().database->PendingRestart().contains(DatabaseArgument(older));
                EXPECT_TRUE(textsOf(box).contains(QStringLiteral("chcete jej uložit"))) << textsOf(box).toStdString();
                pressButton(box, answer);
            });
            db->Action3->trigger();
        });
        EXPECT_TRUE(waitFor([this] { return modalsDone(); }, 20000)) << "the program did not offer its project for saving";
        EXPECT_FALSE(startedWhileAsked) << "a second program started while the first still asked";
        EXPECT_EQ(versionOf(older), database().SupportedVersion());
        return QFileInfo(older).absoluteFilePath();
    }

    // Statements on a file as another program would run them.
    static void rawExec(const QString &file, const QStringList &statements)
    {
        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            raw.setDatabaseName(file);
            EXPECT_TRUE(raw.open()) << file.toStdString();
            QSqlQuery q(raw);
            for (const QString &sql : statements)
                EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        }
        QSqlDatabase::removeDatabase(name);
    }
    static QVariant rawValue(const QString &file, const QString &sql)
    {
        const QString name = QUuid::createUuid().toString();
        QVariant value;
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            raw.setDatabaseName(file);
            raw.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (raw.open()) {
                QSqlQuery q(raw);
                if (q.exec(sql) && q.next())
                    value = q.value(0);
            }
        }
        QSqlDatabase::removeDatabase(name);
        return value;
    }
    // The program is still the one the test started, and starts no other.
    void expectNoRestart()
    {
        EXPECT_FALSE(modules().database->TerminateRequested()) << "the program is ending";
        EXPECT_TRUE(modules().database->PendingRestart().isEmpty())
            << modules().database->PendingRestart().join(u' ').toStdString();
        EXPECT_TRUE(mainWindow()->isVisible());
    }

    // The command lines the program was started anew with.
    QList<QStringList> launched;
    bool startedWhileAsked = false, pendingWhileAsked = false;
};

// The captions of a settings grid's rows, groups and items alike.
QStringList rowCaptions(QTreeWidget *grid)
{
    QStringList out;
    for (QTreeWidgetItemIterator it(grid); grid && *it; ++it)
        out << (*it)->text(0);
    return out;
}

} // namespace

// A file that is no database: the open one stays, and its settings page
// keeps its caption and its items, so that the user and administrator can
// still be set. Return in the page's grid takes the value; only OK closes.
TEST_F(DatabaseOpening, AFileThatIsNoDatabaseLeavesTheDatabaseSettingsWhole)
{
    ASSERT_TRUE(startProgram());
    const QString open = database().FileName();
    ASSERT_FALSE(open.isEmpty());
    const QString letter = besideDatabase(QStringLiteral("dopis.db"));
    {
        QFile f(letter);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("Vážený pane, posíláme Vám nabídku.\n").repeated(200));
    }
    QString tabs, rows;
    bool adminEditable = false, nameEditable = false, openAfterReturn = false;
    inDatabaseWindow([&](T_MainDB *db) {
        pickInFileDialog(letter);
        answerMessage(QStringLiteral("není databáze"), QStringLiteral("OK"));
        db->Action3->trigger();
        EXPECT_TRUE(waitFor([this] { return modalsDone(); }, 5000));
        onModal([&](QWidget *modal) {
            auto *config = qobject_cast<T_Config *>(modal);
            if (!config) {
                ADD_FAILURE() << "not the settings: " << modal->metaObject()->className();
                modal->close();
                return;
            }
            const auto closing = qScopeGuard([config] {
                if (config->isVisible())
                    config->reject();
            });
            QTabWidget *pages = config->PageControl();
            int page = -1;
            QStringList captions;
            for (int i = 0; i < pages->count(); ++i) {
                captions << pages->tabText(i);
                if (pages->tabText(i) == QStringLiteral("Databáze"))
                    page = i;
            }
            tabs = captions.join(u'|');
            if (page < 0)
                return;
            pages->setCurrentIndex(page);
            rows = rowCaptions(config->Grid(page)).join(u'|');
            auto *admin = qobject_cast<QLineEdit *>(config->Editor(gDBConfig, QStringLiteral("UserConfig"), QStringLiteral("admin")));
            auto *name = qobject_cast<QLineEdit *>(config->Editor(gDBConfig, QStringLiteral("UserConfig"), QStringLiteral("Name")));
            adminEditable = admin && admin->isEnabled() && !admin->isReadOnly();
            nameEditable = name && name->isEnabled() && !name->isReadOnly();
            if (!name)
                return;
            name->setFocus();
            name->selectAll();
            QTest::keyClicks(name, QStringLiteral("novakova"));
            QTest::keyClick(name, Qt::Key_Return);
            openAfterReturn = config->isVisible();
            if (openAfterReturn)
                pressButton(config, QStringLiteral("OK"));
        });
        db->dxBarButton2->trigger();
    });
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }, 5000));
    EXPECT_EQ(database().FileName(), open);
    EXPECT_TRUE(database().Enabled());
    EXPECT_TRUE(tabs.split(u'|').contains(QStringLiteral("Databáze"))) << "the settings' pages: " << tabs.toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("Správce databáze"))) << rows.toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("Jméno uživatele"))) << rows.toStdString();
    EXPECT_TRUE(adminEditable) << "\"Správce databáze\" cannot be edited";
    EXPECT_TRUE(nameEditable) << "\"Jméno uživatele\" cannot be edited";
    EXPECT_TRUE(openAfterReturn) << "Return in the grid closed the settings";
    ASSERT_NE(gDBIni, nullptr);
    EXPECT_EQ(gDBIni->ReadString(QStringLiteral("UserConfig"), QStringLiteral("Name"), QString()), QStringLiteral("novakova"));
}

// A database of an older version is upgraded; the program offers its open
// projects for saving and ends, and only then starts anew on the upgraded
// file.
TEST_F(DatabaseOpening, AnOlderDatabaseRestartsTheProgramOnlyOnceItHasEnded)
{
    const QString older = openOlderDatabaseAnswering(QStringLiteral("Ne"));
    ASSERT_FALSE(older.isEmpty());
    EXPECT_TRUE(pendingWhileAsked) << "no restart was prepared";
    ASSERT_TRUE(waitFor([this] { return !mainWindow()->isVisible(); }, 5000)) << "the program did not end";
    EXPECT_TRUE(launched.isEmpty()) << "started before the program ended";
    endProgram();
    ASSERT_EQ(launched.size(), 1);
    EXPECT_TRUE(IsRestartStart(launched[0])) << launched[0].join(u' ').toStdString();
    EXPECT_TRUE(launched[0].contains(DatabaseArgument(QFileInfo(older).absoluteFilePath())))
        << launched[0].join(u' ').toStdString();
}

// "Storno" keeps this program running, on the upgraded file, and starts none.
TEST_F(DatabaseOpening, StornoAfterAnUpgradeKeepsTheProgramOnTheUpgradedFile)
{
    const QString older = openOlderDatabaseAnswering(QStringLiteral("Storno"));
    ASSERT_FALSE(older.isEmpty());
    EXPECT_TRUE(mainWindow()->isVisible());
    EXPECT_EQ(mainWindow()->ProjectWindows().size(), 1);
    EXPECT_TRUE(modules().database->PendingRestart().isEmpty());
    EXPECT_TRUE(database().Enabled()) << "the program kept running without its database";
    EXPECT_EQ(database().FileName(), QFileInfo(older).absoluteFilePath());
    activeProject()->Document().SetZmena(false);
    endProgram();
    EXPECT_TRUE(launched.isEmpty()) << "a second program started after Storno";
}

// An empty file is named in a question; "Ne" leaves it empty and the open
// database open, "Ano" makes it a new database that is opened at once.
// Neither restarts the program.
TEST_F(DatabaseOpening, AnEmptyFileBecomesADatabaseOnlyWhenTheUserSaysSo)
{
    ASSERT_TRUE(startProgram());
    modules().database->SetRestartLauncher([this](const QStringList &args) { launched << args; });
    const QString open = database().FileName();
    const QString folder = QDir(documents()).filePath(QStringLiteral("Prázdná složka"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString empty = QDir(folder).filePath(QStringLiteral("Nová.db"));
    {
        QFile f(empty);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString named = QStringLiteral("„%1“").arg(QDir::toNativeSeparators(QFileInfo(empty).absoluteFilePath()));
    for (const char *said : {"Ne", "Ano"}) {
        const QString answer = QString::fromUtf8(said);
        QString asked;
        inDatabaseWindow([&](T_MainDB *db) {
            pickInFileDialog(empty);
            onModal([&](QWidget *box) {
                asked = textsOf(box);
                pressButton(box, answer);
            });
            db->Action3->trigger();
            EXPECT_TRUE(waitFor([this] { return modalsDone(); }, 10000)) << answer.toStdString();
        });
        ASSERT_TRUE(waitFor([this] { return modalsDone(); }, 10000)) << answer.toStdString();
        EXPECT_TRUE(asked.contains(named)) << asked.toStdString();
        EXPECT_TRUE(asked.contains(QStringLiteral("prázdný"))) << asked.toStdString();
        EXPECT_TRUE(asked.contains(QStringLiteral("vytvořit novou databázi"))) << asked.toStdString();
        expectNoRestart();
        if (answer == QStringLiteral("Ne")) {
            EXPECT_EQ(QFileInfo(empty).size(), 0) << "the declined file was written";
            EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(Tdm::UserFileName())));
            EXPECT_EQ(database().FileName(), open);
            EXPECT_TRUE(database().Enabled());
        } else {
            EXPECT_EQ(database().FileName(), QFileInfo(empty).absoluteFilePath());
            EXPECT_TRUE(database().Enabled());
            EXPECT_EQ(versionOf(empty), database().SupportedVersion());
            EXPECT_GT(database().SelectAsInteger(QStringLiteral("SELECT count(*) FROM KratkePopisy")), 0);
        }
    }
    endProgram();
    EXPECT_TRUE(launched.isEmpty()) << "the program was started anew";
}

// Another database is opened under its own author number, which nothing
// overwrites; a synchronisation started there afterwards publishes its own
// constructions, and so does every later one.
TEST_F(DatabaseOpening, AnotherDatabaseKeepsItsOwnAuthorAndSynchronisesAfterTheSwitch)
{
    // The office's server on the loopback, with a token for author 150.
    tOfficeServer office;
    QString error;
    ASSERT_TRUE(office.start(error)) << error.toStdString();
    const QString token = office.token, address = office.address;

    ASSERT_TRUE(startProgram());
    ASSERT_TRUE(WriteServerSetup(nullptr, {address, token}, error)) << error.toStdString();
    answerMessage(QStringLiteral("Aktualizace databáze proběhla bez chyb."), QStringLiteral("OK"));
    trigger(QStringLiteral("acUpdateDB"));
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }, 30000));
    ASSERT_EQ(database().Zdroj(), 150);
    const QString first = database().FileName();
    const QString firstUser = besideDatabase(Tdm::UserFileName());

    // The database of another folder, used on this computer before: its own
    // author 4321 with two constructions never published, runs on command.
    const QString folder = QDir(documents()).filePath(QStringLiteral("Pobočka"));
    const QString other = QDir(folder).filePath(QStringLiteral("Velodan.db"));
    const QString otherUser = QDir(folder).filePath(Tdm::UserFileName());
    ASSERT_TRUE(database().CreateNewDatabase(other)) << database().LastError().toStdString();
    ASSERT_TRUE(database().CreateUserDatabase(otherUser)) << database().LastError().toStdString();
    rawExec(otherUser, {QStringLiteral("ATTACH DATABASE '%1' AS m").arg(other),
                        QStringLiteral("INSERT INTO Config SELECT * FROM m.Config"),
                        QStringLiteral("INSERT OR REPLACE INTO Config VALUES ('*', 'UserConfig', 'Serial', '4321'), "
                                       "('*', 'UserConfig', 'Admin', 'Pobočka Brno'), ('*', 'UserConfig', 'Name', 'novak'), "
                                       "('*', 'UserConfig', 'RunUpdate', '1')")});
    rawExec(other, {QStringLiteral("UPDATE System SET TriggerStatus = 0"),
                    QStringLiteral("INSERT INTO Zdroje (ID, Name, Poradi, Aktivni, Certifikovany, Status) "
                                   "VALUES (4321, 'Pobočka Brno', 5, 1, 0, 1)"),
                    QStringLiteral("INSERT INTO Konstrukce (ID, Nazev, Odolnost, MezniStavy, Zdroj, LastEdit) VALUES "
                                   "(-1, 'Příčka z tvárnic', 60, 'EI', 4321, '2026-11-02 10:00:00'), "
                                   "(-2, 'Strop z panelů', 90, 'REI', 4321, '2026-11-02 10:05:00')"),
                    QStringLiteral("UPDATE System SET TriggerStatus = 1")});

    int zdrojOpened = 0;
    QVariant serialOpened;
    qint64 ownRowsOpened = -1;
    inDatabaseWindow([&](T_MainDB *db) {
        pickInFileDialog(other);
        db->Action3->trigger();
        // What the switch itself left, before any synchronisation could act.
        zdrojOpened = database().Zdroj();
        serialOpened = rawValue(otherUser, QStringLiteral("SELECT Hodnota FROM Config WHERE Sekce = 'UserConfig' "
                                                          "AND Identifikator = 'Serial'"));
        ownRowsOpened = database().SelectAsInteger(QStringLiteral("SELECT count(*) FROM Zdroje WHERE ID > 100 AND ID <> 9998 "
                                                                  "AND ID <> 9999"));
        for (int run = 0; run < 2; ++run) {
            EXPECT_TRUE(waitFor([db] { return db->Action18->isEnabled(); }, 30000)) << "run " << run;
            answerMessage(QStringLiteral("Aktualizace databáze proběhla bez chyb."), QStringLiteral("OK"));
            db->Action18->trigger();
            EXPECT_TRUE(waitFor([this] { return modalsDone(); }, 30000)) << "run " << run;
        }
    });
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }, 30000));
    EXPECT_EQ(database().FileName(), QFileInfo(other).absoluteFilePath());
    EXPECT_EQ(zdrojOpened, 4321) << "the other database was opened under the number of the one before";
    EXPECT_EQ(serialOpened.toString(), QStringLiteral("4321")) << "the switch rewrote the other database's number";
    EXPECT_EQ(ownRowsOpened, 1) << "two author rows for one user";
    EXPECT_EQ(rawValue(firstUser, QStringLiteral("SELECT Hodnota FROM Config WHERE Sekce = 'UserConfig' "
                                                 "AND Identifikator = 'Serial'"))
                  .toString(),
              QStringLiteral("150"));

    // The synchronisation published them under the token's author, with the server's numbers.
    const QString where = QStringLiteral("Nazev IN ('Příčka z tvárnic', 'Strop z panelů')");
    EXPECT_EQ(database().SelectAsInteger(QStringLiteral("SELECT count(*) FROM Konstrukce WHERE ID < 1")), 0);
    EXPECT_EQ(database().SelectAsInteger(QStringLiteral("SELECT count(*) FROM Konstrukce WHERE Zdroj = 150 AND ") + where), 2);
    EXPECT_EQ(rawValue(office.dir.filePath(QStringLiteral("server.db")),
                       QStringLiteral("SELECT count(*) FROM Konstrukce WHERE Zdroj = 150 AND ") + where)
                  .toInt(),
              2);
    EXPECT_EQ(database().SelectAsInteger(QStringLiteral("SELECT count(*) FROM Zdroje WHERE ID = 4321")), 0);
    EXPECT_EQ(database().Zdroj(), 150);

    // Back on the first database, which nothing of this touched.
    inDatabaseWindow([&](T_MainDB *db) {
        pickInFileDialog(first);
        db->Action3->trigger();
    });
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }, 30000));
    EXPECT_EQ(database().FileName(), first);
    EXPECT_EQ(database().Zdroj(), 150);
    // The run started for it talks to the server on this thread: it ends
    // before the program does, which waits for it.
    tSyncSchedule *sync = modules().database->Sync();
    EXPECT_TRUE(waitFor([&] { return !sync->Connecting() && !sync->Running(); }, 30000));
    endProgram();
}

// The program's own database replaced by a file whose view of the
// constructions is a recursive query without an end: the start-up grew by
// tens of megabytes a second and never showed the program. It says why the
// database cannot be opened and goes on without it.
TEST_F(DatabaseOpening, ADatabaseWhoseViewNeverEndsIsRefusedAtStartUp)
{
    ASSERT_TRUE(startProgram());
    const QString file = database().FileName();
    ASSERT_FALSE(file.isEmpty());
    endProgram();
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        raw.setDatabaseName(file);
        ASSERT_TRUE(raw.open());
        QSqlQuery q(raw);
        for (const char *sql : {"DROP VIEW KonstrukceView",
                                "CREATE VIEW KonstrukceView AS WITH RECURSIVE n(x) AS (SELECT 1 UNION SELECT x + 1 "
                                "FROM n) SELECT K.* FROM n, Konstrukce K WHERE K.ID = -x"})
            ASSERT_TRUE(q.exec(QLatin1String(sql))) << sql;
        q = QSqlQuery();
        raw.close();
    }
    QSqlDatabase::removeDatabase(name);

    answerMessage(QStringLiteral("rekurzivní dotaz"), QStringLiteral("OK"));
    ASSERT_TRUE(startProgram());
    EXPECT_TRUE(waitFor([this] { return modalsDone(); }, 20000)) << "the program did not say why";
    EXPECT_TRUE(mainWindow()->isVisible());
    EXPECT_FALSE(database().Enabled());
}

// The program's own database gone between two starts: the question is put as
// an error, and "Ne" offers the database's own file in a folder of the
// user's choice, where it is made, opened and remembered for the next start.
TEST_F(DatabaseOpening, AMissingDatabaseIsAskedForAsAnErrorAndMadeWhereTheUserPicks)
{
    ASSERT_TRUE(startProgram());
    const QString file = database().FileName();
    endProgram();
    ASSERT_TRUE(QFile::remove(file));

    const QString folder = QDir(documents()).filePath(QStringLiteral("Jiná databáze"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString picked = QDir(folder).filePath(QStringLiteral("Velodan.db"));
    int icon = -1;
    QString caption;
    onModal([&](QWidget *box) {
        caption = box->windowTitle();
        if (auto *info = qobject_cast<T_korShowInfo *>(box))
            icon = info->img1->property("icon").toInt();
        EXPECT_TRUE(textsOf(box).contains(QStringLiteral("Přejete si vytvořit novou databázi?"))) << textsOf(box).toStdString();
        pressButton(box, QStringLiteral("Ne"));
    });
    QString title;
    QStringList filters;
    pickInFileDialog(picked, [&](QFileDialog *dialog) {
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
    });
    ASSERT_TRUE(startProgram());
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }, 20000)) << "the program did not ask for its database";
    EXPECT_EQ(caption, QStringLiteral("Databáze neexistuje"));
    EXPECT_EQ(icon, int(QStyle::SP_MessageBoxCritical));
    EXPECT_EQ(title, QStringLiteral("Databáze Velodan"));
    EXPECT_EQ(filters, QStringList{QStringLiteral("Databáze Velodan (Velodan.db)")});
    EXPECT_TRUE(database().Enabled());
    EXPECT_EQ(database().FileName(), QFileInfo(picked).absoluteFilePath());
    EXPECT_EQ(QDir(mainWindow()->DatabaseDir()), QDir(folder));
    endProgram();

    // The next start opens the picked database without a question.
    ASSERT_TRUE(startProgram());
    EXPECT_EQ(database().FileName(), QFileInfo(picked).absoluteFilePath());
    EXPECT_TRUE(database().Enabled());
}
