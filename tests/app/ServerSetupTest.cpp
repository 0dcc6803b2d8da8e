// Setting up synchronisation in the program: the office's server is named in
// the settings, checked with "Vyzkoušet spojení" and kept for the next start.

#include "ProgramFixture.h"

#include "Nastaveni.h"
#include "SyncServer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>

namespace {

using ServerSetup = ProgramTest;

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
    endProgram();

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

} // namespace
