// "Otevřít databázi..." of the database window, as the user reaches it
// through "Databáze konstrukcí...": a file that is no database leaves the
// open one and its settings whole; a file of an older version is upgraded
// and the program is started anew only once this one has ended.

#include "ProgramFixture.h"

#include "ConfigEx.h"
#include "DBIniFiles.h"
#include "EditConfig.h"
#include "MainDB.h"
#include "MainWindow.h"
#include "ProjectWindow.h"
#include "StartUp.h"
#include "Tdm.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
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
    // The program's open dialog takes File as the user picks it.
    void pickInFileDialog(const QString &file)
    {
        onModal([file](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            if (!dialog) {
                ADD_FAILURE() << "not a file dialog: " << modal->metaObject()->className();
                modal->close();
                return;
            }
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
