// Setting up synchronisation in the program: the office's server is named in
// the settings, checked with "Vyzkoušet spojení" and kept for the next start.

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
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTemporaryDir>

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
    QTemporaryDir dir;
    tSyncServerCore core(dir.filePath(QStringLiteral("server.db")));
    QString error;
    ASSERT_TRUE(core.Open(error)) << error.toStdString();
    const QString token = core.AddClient(150);
    tSyncServer server(core);
    ASSERT_TRUE(server.Listen(QStringLiteral("127.0.0.1"), 0, error)) << error.toStdString();
    const QString address = QStringLiteral("127.0.0.1:%1").arg(server.Port());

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
    QTemporaryDir dir;
    tSyncServerCore core(dir.filePath(QStringLiteral("server.db")));
    QString error;
    ASSERT_TRUE(core.Open(error)) << error.toStdString();
    const QString token = core.AddClient(150);
    tSyncServer server(core);
    ASSERT_TRUE(server.Listen(QStringLiteral("127.0.0.1"), 0, error)) << error.toStdString();
    const QString address = QStringLiteral("127.0.0.1:%1").arg(server.Port());

    ASSERT_TRUE(startProgram());
    // A token the server does not know, as a typing error leaves it.
    ASSERT_TRUE(WriteServerSetup(nullptr, {address, QStringLiteral("špatný-klíč")}, error)) << error.toStdString();
    for (const char *command : {"acUpdateDB", "acPublicDB"}) {
        answerMessage(QStringLiteral("Server %1 odmítl přístupový klíč této instalace.").arg(address), QStringLiteral("OK"));
        trigger(QLatin1String(command));
        EXPECT_TRUE(waitFor([&] { return modalsDone(); }, 20000)) << command << ": nothing said";
    }
    // No connection is tried again meanwhile.
    const quint64 before = server.Connections();
    waitFor([] { return false; }, 6000);
    EXPECT_EQ(server.Connections(), before) << "the program keeps reconnecting with a refused token";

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
    QTemporaryDir dir;
    tSyncServerCore core(dir.filePath(QStringLiteral("server.db")));
    QString error;
    ASSERT_TRUE(core.Open(error)) << error.toStdString();
    const QString token = core.AddClient(150);
    tSyncServer server(core);
    ASSERT_TRUE(server.Listen(QStringLiteral("127.0.0.1"), 0, error)) << error.toStdString();
    ASSERT_TRUE(WriteServerSetup(nullptr, {QStringLiteral("127.0.0.1:%1").arg(server.Port()), token}, error))
        << error.toStdString();
    EXPECT_TRUE(waitFor([&] { return modules().database->Dm().Zdroj() == 150; }, 30000))
        << "the program did not connect once the token was entered";
    // The run that follows talks to the server on this thread: it ends
    // before the program does, which waits for it.
    EXPECT_TRUE(waitFor([&] { return !sync->Connecting() && !sync->Running(); }, 30000));
    endProgram();
}

TEST_F(ServerSetup, APublicationPastTheRoomTheOfficeGaveTheAuthorSaysWhy)
{
    // The office's server gives each author a megabyte.
    QTemporaryDir dir;
    tSyncServerCore core(dir.filePath(QStringLiteral("server.db")));
    QString error;
    ASSERT_TRUE(core.Open(error)) << error.toStdString();
    const QString token = core.AddClient(150);
    tSyncQuota quota;
    quota.bytes = 1024 * 1024;
    core.SetQuota(quota);
    tSyncServer server(core);
    ASSERT_TRUE(server.Listen(QStringLiteral("127.0.0.1"), 0, error)) << error.toStdString();
    const QString address = QStringLiteral("127.0.0.1:%1").arg(server.Port());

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
