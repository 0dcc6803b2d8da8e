// Settings that two dialogs show: "Nastavení parametrů" of the main window
// and "Konfigurace programu..." of the database window. Each shows the
// current value when it opens and, on OK, writes only what its user changed
// in it, so that neither undoes what the other set.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "ConfigEx.h"
#include "DBIniFiles.h"
#include "IniFiles.h"
#include "DatabaseModule.h"
#include "EditConfig.h"
#include "MainDB.h"
#include "Nastaveni.h"
#include "SyncSchedule.h"
#include "Tdm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

class SettingsShownTwice : public ProgramTest
{
protected:
    // "Konfigurace programu..." of "Databáze konstrukcí...": Steps run on
    // the dialog, which is closed with Storno unless they closed it.
    void inDatabaseConfiguration(std::function<void(T_Config *)> steps)
    {
        onModal([this, steps](QWidget *window) {
            auto *db = qobject_cast<T_MainDB *>(window);
            if (!db) {
                ADD_FAILURE() << "not the database window: " << window->metaObject()->className();
                window->close();
                return;
            }
            onModal([steps](QWidget *modal) {
                auto *config = qobject_cast<T_Config *>(modal);
                if (!config) {
                    ADD_FAILURE() << "not the configuration: " << modal->metaObject()->className();
                    modal->close();
                    return;
                }
                steps(config);
                if (config->isVisible())
                    config->reject();
            });
            db->dxBarButton2->trigger();
            if (db->isVisible())
                db->reject();
        });
        trigger(QStringLiteral("acEditDB"));
        EXPECT_TRUE(waitFor([this] { return modalsDone(); }, 10000));
    }

    // "Nastavení parametrů": Steps run on the dialog, which is closed with
    // Storno unless they closed it.
    void inProgramSettings(std::function<void(T_Nastaveni *)> steps)
    {
        onModal([steps](QWidget *dialog) {
            auto *d = qobject_cast<T_Nastaveni *>(dialog);
            if (!d) {
                ADD_FAILURE() << "not the settings: " << dialog->metaObject()->className();
                dialog->close();
                return;
            }
            steps(d);
            if (d->isVisible())
                pressButton(d, QStringLiteral("Storno"));
        });
        trigger(QStringLiteral("acSetup"));
        EXPECT_TRUE(waitFor([this] { return modalsDone(); }, 10000));
    }

    // The line editor of a database setting in "Konfigurace programu...".
    static QLineEdit *configEdit(T_Config *config, const QString &ident)
    {
        auto *edit = qobject_cast<QLineEdit *>(config->Editor(gDBConfig, QStringLiteral("UserConfig"), ident));
        EXPECT_NE(edit, nullptr) << ident.toStdString();
        return edit;
    }

    // Types over what Edit holds; Czech letters too, which QTest::keyClicks
    // cannot type.
    static void typeIntoConfig(QLineEdit *edit, const QString &text)
    {
        QApplication::setActiveWindow(edit->window());
        edit->setFocus();
        edit->selectAll();
        typeKeys(edit, text);
    }

    // Brings the pages holding Widget to the front, as clicks on their tabs do.
    static void showPagesOf(QWidget *widget)
    {
        for (QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget())
            if (auto *pages = qobject_cast<QStackedWidget *>(w->parentWidget()))
                pages->setCurrentWidget(w);
    }

    Tdm &database() { return modules().database->Dm(); }
    static QString userConfig(const QString &key)
    {
        return gDBIni ? gDBIni->ReadString(QStringLiteral("UserConfig"), key, QStringLiteral("<none>"))
                      : QStringLiteral("<no database>");
    }
    QString authorName()
    {
        QSqlQuery q = database().OpenQuery(QStringLiteral("SELECT Name FROM Zdroje WHERE ID=?"), {database().Zdroj()});
        return q.next() ? q.value(0).toString() : QStringLiteral("<no row>");
    }
};

// The issue as the user met it: the user's name set in "Konfigurace
// programu..." survives a change of the print options in "Nastavení
// parametrů", and is shown again as it was set.
TEST_F(SettingsShownTwice, TheUsersNameSurvivesPrintOptionsChangedInTheOtherDialog)
{
    ASSERT_TRUE(startProgram());
    inDatabaseConfiguration([](T_Config *config) {
        if (QLineEdit *name = configEdit(config, QStringLiteral("Name"))) {
            typeIntoConfig(name, QStringLiteral("novakova"));
            pressButton(config, QStringLiteral("OK"));
        }
    });
    ASSERT_EQ(userConfig(QStringLiteral("Name")), QStringLiteral("novakova"));
    const QString author = authorName();
    const QString admin = userConfig(QStringLiteral("Admin"));

    bool csnBefore = false;
    inProgramSettings([&](T_Nastaveni *d) {
        showPagesOf(d->cbTiskCSN);
        csnBefore = d->cbTiskCSN->isChecked();
        click(d->cbTiskCSN);
        pressButton(d, QStringLiteral("OK"));
    });
    EXPECT_EQ(userConfig(QStringLiteral("Name")), QStringLiteral("novakova"));
    EXPECT_EQ(authorName(), author);
    EXPECT_EQ(userConfig(QStringLiteral("Admin")), admin);

    // What the user did change was kept, and the name shows as set.
    bool csnAfter = csnBefore;
    inProgramSettings([&](T_Nastaveni *d) { csnAfter = d->cbTiskCSN->isChecked(); });
    EXPECT_NE(csnAfter, csnBefore);
    QString shown;
    inDatabaseConfiguration([&](T_Config *config) {
        if (QLineEdit *name = configEdit(config, QStringLiteral("Name")))
            shown = name->text();
    });
    EXPECT_EQ(shown, QStringLiteral("novakova"));
}

// "Jméno autora" is the author's row, which "Správce databáze" of the other
// dialog shows and writes: a name changed in one is what the other shows,
// and OK there without a change keeps it. The user's own short name is
// another setting and stays.
TEST_F(SettingsShownTwice, TheAuthorsNameChangedInOneDialogIsWhatTheOtherShowsAndKeeps)
{
    ASSERT_TRUE(startProgram());
    const QString user = userConfig(QStringLiteral("Name"));
    const QString author = QStringLiteral("Projekce Nováková s.r.o.");
    inProgramSettings([&](T_Nastaveni *d) {
        showPagesOf(d->edName);
        typeInto(d->edName, author);
        pressButton(d, QStringLiteral("OK"));
    });
    EXPECT_EQ(authorName(), author);
    EXPECT_EQ(userConfig(QStringLiteral("Admin")), author);
    EXPECT_EQ(userConfig(QStringLiteral("Name")), user);

    QString shown;
    inDatabaseConfiguration([&](T_Config *config) {
        if (QLineEdit *admin = configEdit(config, QStringLiteral("admin")))
            shown = admin->text();
        pressButton(config, QStringLiteral("OK"));
    });
    EXPECT_EQ(shown, author);
    EXPECT_EQ(authorName(), author);

    // And the other way: "Správce databáze" set there is the author's name here.
    const QString office = QStringLiteral("Kancelář Dvořák");
    inDatabaseConfiguration([&](T_Config *config) {
        if (QLineEdit *admin = configEdit(config, QStringLiteral("admin"))) {
            typeIntoConfig(admin, office);
            pressButton(config, QStringLiteral("OK"));
        }
    });
    QString shownHere;
    inProgramSettings([&](T_Nastaveni *d) {
        shownHere = d->edName->text();
        pressButton(d, QStringLiteral("OK"));
    });
    EXPECT_EQ(shownHere, office);
    EXPECT_EQ(authorName(), office);
    EXPECT_EQ(userConfig(QStringLiteral("Name")), user);
}

// "Složka pro databáze" is picked as a folder: its row shows the picker's
// button, the folder chosen there fills the row and OK keeps it.
TEST_F(SettingsShownTwice, TheDatabaseFolderIsPickedWithTheRowsButton)
{
    ASSERT_TRUE(startProgram());
    const QString folder = home() + QStringLiteral("/Sdílená databáze/");
    QDir().mkpath(folder);
    QString askedFrom;
    SetFolderPicker([&](const QString &, const QString &start) {
        askedFrom = start;
        return folder;
    });
    struct Reset { ~Reset() { SetFolderPicker({}); } } reset;
    QString shown;
    inDatabaseConfiguration([&](T_Config *config) {
        QWidget *row = config->Editor(gSettingsConfig, QStringLiteral("Dirs"), QStringLiteral("dbPath"));
        ASSERT_NE(row, nullptr);
        showPagesOf(row);
        auto *button = row->findChild<QToolButton *>();
        ASSERT_NE(button, nullptr) << "the folder row has no button";
        ASSERT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        if (auto *line = row->findChild<QLineEdit *>())
            shown = line->text();
        pressButton(config, QStringLiteral("OK"));
    });
    EXPECT_TRUE(askedFrom.endsWith(QStringLiteral("/Velodan/Databáze/"))) << askedFrom.toStdString();
    EXPECT_EQ(shown, folder);
    EXPECT_EQ(gSettingsConfig->ReadItemValue(QStringLiteral("Dirs"), QStringLiteral("dbPath")).toString(), folder);
}

// "Aktualizace databáze: automaticky v intervalu" shows the minutes the
// update timer waits, also before the user ever stored them; the minutes set
// there are what the timer then waits.
TEST_F(SettingsShownTwice, TheUpdateIntervalShownIsTheOneTheTimerWaits)
{
    ASSERT_TRUE(startProgram());
    tSyncSchedule *sync = modules().database->Sync();
    ASSERT_NE(sync, nullptr);
    int shown = -1;
    inProgramSettings([&](T_Nastaveni *d) {
        showPagesOf(d->edInterval);
        ASSERT_TRUE(d->edInterval->isVisible());
        shown = d->edInterval->value();
    });
    EXPECT_EQ(shown, sync->IntervalMinutes());

    inProgramSettings([&](T_Nastaveni *d) {
        showPagesOf(d->edInterval);
        typeInto(d->edInterval, QStringLiteral("45"));
        pressButton(d, QStringLiteral("OK"));
    });
    EXPECT_EQ(sync->IntervalMinutes(), 45);
    inProgramSettings([&](T_Nastaveni *d) { shown = d->edInterval->value(); });
    EXPECT_EQ(shown, 45);
}

} // namespace
