// Setting up synchronisation in the program: the office's server is named in
// the settings, checked with "Vyzkoušet spojení" and kept for the next start.

#include "OfficeServer.h"
#include "ProgramFixture.h"

#include "Nastaveni.h"
#include "Tdm.h"
#include "Registry.h"
#include "DatabaseModule.h"
#include "SyncSchedule.h"
#include "SyncServer.h"
#include "SyncSetup.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTabWidget>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

namespace {

using ServerSetup = ProgramTest;

const QFileDevice::Permissions kOthersOrGroup = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Brings the pages holding Widget to the front, as the user's clicks on the tabs do.
void showPagesOf(QWidget *widget)
{
    for (QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget())
        if (auto *pages = qobject_cast<QStackedWidget *>(w->parentWidget()))
            pages->setCurrentWidget(w);
}

TEST_F(ServerSetup, TheOfficeServerIsCheckedFromTheSettingsAndKeptForTheNextStart)
{
    // The office's server on the loopback, with a token for author 150.
    tOfficeServer office;
    QString error;
    ASSERT_TRUE(office.start(error)) << error.toStdString();
    const QString token = office.token, address = office.address;

    ASSERT_TRUE(startProgram());
    QString refused, accepted;
    onModal([&](QWidget *dialog) {
        auto *d = qobject_cast<T_Nastaveni *>(dialog);
        ASSERT_NE(d, nullptr) << "not the settings: " << dialog->metaObject()->className();
        showPagesOf(d->edServer);
        const auto check = [&] {
            click(d->btTestServer);
            EXPECT_TRUE(waitFor([&] { return d->btTestServer->isEnabled(); }, 30000));
            return d->lbTestServer->text();
        };
        typeInto(d->edServer, address);
        typeInto(d->edToken, QStringLiteral("špatný-klíč"));
        refused = check();
        typeInto(d->edToken, token);
        accepted = check();
        pressButton(d, QStringLiteral("OK"));
    });
    trigger(QStringLiteral("acSetup"));
    ASSERT_TRUE(waitFor([&] { return modalsDone(); }));
    EXPECT_EQ(refused, QStringLiteral("Server %1 odmítl přístupový klíč. Zkontrolujte klíč, který vypsal správce serveru.")
                           .arg(address));
    EXPECT_EQ(accepted, QStringLiteral("Spojení se serverem %1 je v pořádku (autor 150).").arg(address));
    // The token opens the office's database: the settings are the user's alone,
    // also after the program has written them again.
    const QString hive = Registry(RegRoot::CurrentUser).filePath();
    const auto ownerOnly = [&] {
        EXPECT_EQ(QFile::permissions(hive) & kOthersOrGroup, QFileDevice::Permissions()) << hive.toStdString();
        EXPECT_EQ(QFile::permissions(QFileInfo(hive).absolutePath()) & kOthersOrGroup, QFileDevice::Permissions());
    };
    ownerOnly();
    endProgram();
    ownerOnly();

    // The next start shows both again, the token masked.
    ASSERT_TRUE(startProgram());
    QString shownAddress, shownToken;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    onModal([&](QWidget *dialog) {
        auto *d = qobject_cast<T_Nastaveni *>(dialog);
        ASSERT_NE(d, nullptr) << "not the settings: " << dialog->metaObject()->className();
        shownAddress = d->edServer->text();
        shownToken = d->edToken->text();
        echo = d->edToken->echoMode();
        pressButton(d, QStringLiteral("Storno"));
    });
    trigger(QStringLiteral("acSetup"));
    ASSERT_TRUE(waitFor([&] { return modalsDone(); }));
    EXPECT_EQ(shownAddress, address);
    EXPECT_EQ(shownToken, token);
    EXPECT_EQ(echo, QLineEdit::Password);
}

TEST_F(ServerSetup, AnUpdateTheUserAskedForEndsWithOneMessageAndARefusedTokenIsNotTriedAgain)
{
    tOfficeServer office;
    QString error;
    ASSERT_TRUE(office.start(error)) << error.toStdString();
    const QString token = office.token, address = office.address;

    ASSERT_TRUE(startProgram());
    // A token the server does not know, as a typing error leaves it.
    ASSERT_TRUE(WriteServerSetup(nullptr, {address, QStringLiteral("špatný-klíč")}, error)) << error.toStdString();
    for (const char *command : {"acUpdateDB", "acPublicDB"}) {
        answerMessage(QStringLiteral("Server %1 odmítl přístupový klíč této instalace.").arg(address), QStringLiteral("OK"));
        trigger(QLatin1String(command));
        EXPECT_TRUE(waitFor([&] { return modalsDone(); }, 20000)) << command << ": nothing said";
    }
    // No connection is tried again meanwhile.
    const quint64 before = office.server->Connections();
    waitFor([] { return false; }, 6000);
    EXPECT_EQ(office.server->Connections(), before) << "the program keeps reconnecting with a refused token";

    // With the right token the command says that it went through.
    ASSERT_TRUE(WriteServerSetup(nullptr, {address, token}, error)) << error.toStdString();
    waitFor([] { return false; }, 1500);
    answerMessage(QStringLiteral("Aktualizace databáze proběhla bez chyb."), QStringLiteral("OK"));
    trigger(QStringLiteral("acUpdateDB"));
    EXPECT_TRUE(waitFor([&] { return modalsDone(); }, 30000)) << "a run that went through said nothing";
    endProgram();
}

// With the settings as they come (the default server, no token) the program
// synchronises with nobody: an update the user asks for says so and where it
// is turned on, and no connection is tried. Once a token is entered it
// connects by itself.
TEST_F(ServerSetup, WithoutATokenAnUpdateSaysSynchronisationIsOffAndWhereToTurnItOn)
{
    ASSERT_TRUE(startProgram());
    tSyncSchedule *sync = modules().database->Sync();
    ASSERT_NE(sync, nullptr);
    EXPECT_FALSE(sync->Connecting()) << "connecting without a token";
    for (const char *command : {"acUpdateDB", "acPublicDB"}) {
        QString said, caption;
        onModal([&](QWidget *box) {
            said = textsOf(box);
            caption = box->windowTitle();
            pressButton(box, QStringLiteral("OK"));
        });
        trigger(QLatin1String(command));
        ASSERT_TRUE(waitFor([&] { return modalsDone(); }, 20000)) << command << ": nothing said";
        EXPECT_TRUE(said.contains(QStringLiteral("Synchronizace se serverem je vypnutá"))) << said.toStdString();
        // Where it is turned on, as the program titles the dialog, its command and page.
        for (const char *named : {"„Nastavení parametrů“", "„Nastavení programu...“", "„Databáze“", "„Server aktualizace“"})
            EXPECT_TRUE(said.contains(QString::fromUtf8(named))) << named << " missing in: " << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("nedostupný")) || said.contains(QStringLiteral("není dostupný")))
            << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("připojovat sám"))) << said.toStdString();
        EXPECT_NE(caption, QStringLiteral("Chyba z serveru"));
        EXPECT_FALSE(sync->Connecting()) << command << " started connecting";
        EXPECT_FALSE(sync->Server.Connected());
    }

    // The server and the token entered: the program connects without a
    // further command and takes the token's author.
    tOfficeServer office;
    QString error;
    ASSERT_TRUE(office.start(error)) << error.toStdString();
    ASSERT_TRUE(WriteServerSetup(nullptr, {office.address, office.token}, error)) << error.toStdString();
    EXPECT_TRUE(waitFor([&] { return modules().database->Dm().Zdroj() == 150; }, 30000))
        << "the program did not connect once the token was entered";
    // The run that follows talks to the server on this thread: it ends
    // before the program does, which waits for it.
    EXPECT_TRUE(waitFor([&] { return !sync->Connecting() && !sync->Running(); }, 30000));
    endProgram();
}

// "Oprava dat..." in the settings: the user's own records get local numbers
// and the run that follows at once numbers them by the server, although the
// dialog stays open; what it did is in the log.
TEST_F(ServerSetup, TheRepairFromTheSettingsIsFollowedByARunThatPublishesAndIsLogged)
{
    tOfficeServer office;
    QString error;
    ASSERT_TRUE(office.start(error)) << error.toStdString();
    ASSERT_TRUE(startProgram());
    ASSERT_TRUE(WriteServerSetup(nullptr, {office.address, office.token}, error)) << error.toStdString();
    tSyncSchedule *sync = modules().database->Sync();
    Tdm &dm = modules().database->Dm();
    ASSERT_TRUE(waitFor([&] { return dm.Zdroj() == 150 && sync->Server.Connected() && !sync->Connecting() && !sync->Running(); },
                        30000));
    // A construction of this installation under a number the server never
    // handed out, on a manufacturer that is gone: the view hides it.
    dm.RunScript(QStringLiteral("INSERT INTO Konstrukce (ID, Nazev, Typ, Velikost, Odolnost, MezniStavy, Zdroj, Vyrobce, "
                                "LastEdit, LastPub) VALUES (5000, 'Stěna k opravě', '', '', 45, 'EI', 150, 999, "
                                "'2026-01-01 10:00:00', '2026-01-01 10:00:01')"),
                 QStringLiteral(";"), true);

    bool shown = false;
    QString memo;
    onModal([&](QWidget *dialog) {
        auto *d = qobject_cast<T_Nastaveni *>(dialog);
        ASSERT_NE(d, nullptr) << "not the settings: " << dialog->metaObject()->className();
        showPage(d->pcNastaveni, QStringLiteral("Databáze"));
        showPagesOf(d->btOprava);
        shown = d->btOprava->isVisible();
        ASSERT_TRUE(shown);
        answerMessage(QStringLiteral("Opravdu chcete spustit opravu dat?"), QStringLiteral("Ano"));
        // The run that follows ends with its one message while the dialog is still open.
        answerMessage(QStringLiteral("Publikování dat proběhlo bez chyb."), QStringLiteral("OK"));
        click(d->btOprava);
        EXPECT_TRUE(waitFor([&] { return modalsDone(); }, 60000)) << "no run followed the repair";
        // The page of the log shows how the run ended.
        auto *inner = qobject_cast<QTabWidget *>(d->mmLog->parentWidget()->parentWidget());
        ASSERT_NE(inner, nullptr);
        showPage(inner, QStringLiteral("Průběh aktualizace"));
        memo = d->mmLog->toPlainText();
        pressButton(d, QStringLiteral("OK"));
    });
    trigger(QStringLiteral("acSetup"));
    ASSERT_TRUE(waitFor([&] { return modalsDone(); }, 60000));
    ASSERT_TRUE(waitFor([&] { return !sync->Running(); }, 30000));

    // The record carries the server's number on both sides.
    const qint64 id = dm.SelectAsInteger(QStringLiteral("SELECT ID FROM Konstrukce WHERE Nazev = 'Stěna k opravě'"));
    EXPECT_GT(id, 0);
    EXPECT_NE(id, 5000);
    EXPECT_EQ(office.value(QStringLiteral("SELECT Nazev FROM Konstrukce WHERE ID = ?"), {id}).toString(),
              QStringLiteral("Stěna k opravě"));
    // The log tells what the repair did and how its run ended.
    for (const char *line : {"Oprava dat: vlastní záznamy autora 150 dostaly místní čísla (konstrukce 1,",
                             "Oprava dat – Konstrukce: staženo", "Oprava dat dokončena"})
        EXPECT_TRUE(memo.contains(QString::fromUtf8(line))) << line << " not in: " << memo.toStdString();
    endProgram();
}

// A new "Adresa serveru" confirmed in the settings is where the next
// "Aktualizovat databázi" goes, not the server the program was connected to.
TEST_F(ServerSetup, ANewServerAddressFromTheSettingsIsWhereTheNextUpdateGoes)
{
    tOfficeServer first, second;
    QString error;
    ASSERT_TRUE(first.start(error)) << error.toStdString();
    ASSERT_TRUE(second.start(error)) << error.toStdString();
    ASSERT_TRUE(startProgram());
    ASSERT_TRUE(WriteServerSetup(nullptr, {first.address, first.token}, error)) << error.toStdString();
    tSyncSchedule *sync = modules().database->Sync();
    ASSERT_TRUE(waitFor([&] { return sync->Server.Connected() && !sync->Connecting() && !sync->Running(); }, 30000));
    ASSERT_EQ(first.value(QStringLiteral("SELECT count(*) FROM Zdroje WHERE ID = 150")).toInt(), 1);
    ASSERT_EQ(second.value(QStringLiteral("SELECT count(*) FROM Zdroje WHERE ID = 150")).toInt(), 0);

    onModal([&](QWidget *dialog) {
        auto *d = qobject_cast<T_Nastaveni *>(dialog);
        ASSERT_NE(d, nullptr) << "not the settings: " << dialog->metaObject()->className();
        showPage(d->pcNastaveni, QStringLiteral("Databáze"));
        showPagesOf(d->edServer);
        typeInto(d->edServer, second.address);
        typeInto(d->edToken, second.token);
        pressButton(d, QStringLiteral("OK"));
    });
    trigger(QStringLiteral("acSetup"));
    ASSERT_TRUE(waitFor([&] { return modalsDone(); }));
    const quint64 firstConnections = first.server->Connections();

    answerMessage(QStringLiteral("Aktualizace databáze proběhla bez chyb."), QStringLiteral("OK"));
    trigger(QStringLiteral("acUpdateDB"));
    ASSERT_TRUE(waitFor([&] { return modalsDone(); }, 30000)) << "the update said nothing";
    EXPECT_EQ(second.value(QStringLiteral("SELECT count(*) FROM Zdroje WHERE ID = 150")).toInt(), 1)
        << "the update did not reach the new server";
    EXPECT_EQ(sync->Server.Port(), second.server->Port());
    EXPECT_EQ(first.server->Connections(), firstConnections) << "the old server was asked again";
    endProgram();
}

TEST_F(ServerSetup, APublicationPastTheRoomTheOfficeGaveTheAuthorSaysWhy)
{
    // The office's server gives each author a megabyte.
    tOfficeServer office;
    QString error;
    ASSERT_TRUE(office.start(error)) << error.toStdString();
    const QString token = office.token, address = office.address;
    tSyncQuota quota;
    quota.bytes = 1024 * 1024;
    office.core.SetQuota(quota);

    ASSERT_TRUE(startProgram());
    ASSERT_TRUE(WriteServerSetup(nullptr, {address, token}, error)) << error.toStdString();
    answerMessage(QStringLiteral("Aktualizace databáze proběhla bez chyb."), QStringLiteral("OK"));
    trigger(QStringLiteral("acUpdateDB"));
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }, 30000));
    // A construction of this installation with a note of 2 MB.
    Tdm &dm = modules().database->Dm();
    QSqlQuery q(dm.Connection());
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Konstrukce (Nazev, Odolnost, MezniStavy, Zdroj, Poznamka) "
                                      "VALUES ('Stěna s dlouhou poznámkou', 60, 'EI', 150, hex(zeroblob(1000000)))")))
        << q.lastError().text().toStdString();
    answerMessage(QStringLiteral("kolik mu dovoluje správce serveru"), QStringLiteral("OK"));
    trigger(QStringLiteral("acPublicDB"));
    EXPECT_TRUE(waitFor([this] { return modalsDone(); }, 60000)) << "the refusal was not said";
    EXPECT_EQ(dm.SelectAsInteger(QStringLiteral("SELECT count(*) FROM Konstrukce WHERE Nazev = 'Stěna s dlouhou poznámkou'")), 1)
        << "the row was lost here";
    endProgram();
}

} // namespace
