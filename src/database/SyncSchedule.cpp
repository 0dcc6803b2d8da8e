#include "SyncSchedule.h"

#include "DBIniFiles.h"
#include "Errors.h"
#include "IniFiles.h"
#include "Tdm.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTimer>

#include <utility>

namespace {

constexpr int kMinute = 60000;

} // namespace

tSyncSchedule::tSyncSchedule(Tdm &dm, TCustomIniFile *settings, QObject *parent)
    : QObject(parent), fDm(dm), fSettings(settings)
{
    Server.SetSettings(settings);
    UpdateTimer.setParent(this);
    ErrorTimer.setParent(this);
    connect(&UpdateTimer, &QTimer::timeout, this, &tSyncSchedule::UpdateTimerTimer);
    connect(&ErrorTimer, &QTimer::timeout, this, &tSyncSchedule::ErrorTimerTimer);
    fSettingsWatch.setParent(this);
    connect(&fSettingsWatch, &QTimer::timeout, this, &tSyncSchedule::watchSettings);
}

tSyncSchedule::~tSyncSchedule()
{
    UpdateTimer.stop();
    ErrorTimer.stop();
    if (fConnectThread) {
        fConnectThread->Stop();
        fConnectThread->wait();
        // Its finished signal would have freed it from the event loop, which
        // a schedule going away no longer reaches.
        delete fConnectThread.data();
    }
    Server.AbortUpdate();
    if (fRunThread) {
        fRunThread->wait();
        delete fRunThread;
        fRunThread = nullptr;
        fDm.SetSyncRunning(false);
    }
}

int tSyncSchedule::userConfig(const char *key, int fallback) const
{
    return gDBIni ? gDBIni->ReadInteger(QStringLiteral("UserConfig"), QLatin1String(key), fallback) : fallback;
}

QString tSyncSchedule::token() const
{
    return ReadSyncToken(fSettings);
}

bool tSyncSchedule::Configured() const
{
    // The server answers no one without a token: without it there is
    // nobody to synchronise with, whatever host the settings name.
    return !token().trimmed().isEmpty();
}

QString tSyncSchedule::OffText()
{
    return QStringLiteral("Synchronizace se serverem je vypnutá: v nastavení není zadán přístupový klíč k serveru "
                          "aktualizace.\n\n"
                          "Zapnete ji v okně „Nastavení parametrů“ (nabídka „Soubor“, příkaz „Nastavení programu...“) "
                          "na stránce „Databáze“: v části „Server aktualizace“ zadejte adresu serveru a přístupový "
                          "klíč, který vypsal správce serveru.");
}

bool tSyncSchedule::UpdateData() const
{
    return fDm.Enabled() && !Running() && userConfig("RunUpdate", 0) < 2;
}

bool tSyncSchedule::PublicData() const
{
    return fDm.Enabled() && !Running() && userConfig("Comunity", 0) < 2;
}

bool tSyncSchedule::Editable() const
{
    return !Running();
}

void tSyncSchedule::RunUpdateByCommand(bool PublicDB, bool Quick)
{
    // A command still waiting for its end: ignored.
    if (fCommand)
        return;
    // A run of the timer under way: it ends this command too.
    if (Running()) {
        fCommand = true;
        fCommandPublic = PublicDB;
        fCommandFailures.clear();
        return;
    }
    if (stillRefused()) {
        fCommand = true;
        fCommandPublic = PublicDB;
        endCommand(false, fRefusal);
        return;
    }
    if (UpdateData() && !Configured()) {
        // Not a failure of the server: the user is told that it is off and where it goes on.
        if (OnServerInfo)
            QTimer::singleShot(0, this, [this] {
                if (OnServerInfo)
                    OnServerInfo(OffText(), QStringLiteral("Synchronizace vypnuta"));
            });
        return;
    }
    fCommand = true;
    fCommandPublic = PublicDB;
    fCommandFailures.clear();
    RunUpdateDB(PublicDB, Quick);
    if (!Running() && !Connecting())
        fCommand = false; // nothing started (synchronisation off, database closed)
}

QString tSyncSchedule::setupKey() const
{
    const tConnectSettings s = ReadConnectSettings(fSettings, Server.Transport());
    const tConnectSettings other = ReadConnectSettings(fSettings, s.transport == ttIndy ? ttISAPI : ttIndy);
    return QStringList{token(), s.host, QString::number(s.port), s.url, other.host, QString::number(other.port)}.join(u'\n');
}

bool tSyncSchedule::stillRefused()
{
    if (fRefusal.isEmpty())
        return false;
    if (setupKey() == fRefusedSetup)
        return true;
    fRefusal.clear();
    fRefusedSetup.clear();
    fSettingsWatch.stop();
    return false;
}

bool tSyncSchedule::connectedElsewhere() const
{
    if (!Server.Connected())
        return false;
    const tConnectSettings now = ReadConnectSettings(fSettings, Server.Transport());
    return now.transport != Server.Transport() || now.host != Server.Host() || now.port != Server.Port()
        || (now.transport == ttISAPI && now.url != Server.Url()) || token() != Server.Token();
}

void tSyncSchedule::SettingsApplied()
{
    if (Running() || Connecting() || !connectedElsewhere())
        return;
    fDm.AddLog(QStringLiteral("Nastavení serveru se změnilo: připojení k %1 se ukončuje.").arg(Server.Host()));
    Server.DisconnectServer();
    // As at the start: connect, with a run when runs are automatic.
    if (fDm.Enabled() && userConfig("RunUpdate", 0) < 2 && Configured())
        StartConnect(userConfig("RunUpdate", 0) == 0);
}

void tSyncSchedule::watchSettings()
{
    // The settings changed since the refusal, or a token was entered: connect
    // with them, as at the start.
    if (stillRefused() || !Configured())
        return;
    fSettingsWatch.stop();
    if (fDm.Enabled() && userConfig("RunUpdate", 0) < 2 && !Server.Connected())
        StartConnect(userConfig("RunUpdate", 0) == 0);
}

void tSyncSchedule::endCommand(bool ok, const QString &text)
{
    // A repair whose run could not start waits for no other run.
    fRepairWanted = false;
    if (!std::exchange(fCommand, false))
        return;
    // The message waits until this end is handled, so that the state it
    // reports is the one the user then finds.
    QTimer::singleShot(0, this, [this, ok, text] {
        const auto &show = ok ? OnServerInfo : OnServerError;
        if (show)
            show(text, ok ? QStringLiteral("Informace") : QStringLiteral("Chyba z serveru"));
    });
}

void tSyncSchedule::attemptFailed(const QString &where, const QString &message, bool refused)
{
    if (refused) {
        const bool token = Server.LastRefusalCode() == QLatin1String("token");
        fRefusal = token ? QStringLiteral("Server %1 odmítl přístupový klíč této instalace. Zadejte v nastavení programu "
                                          "platný klíč, který vypsal správce serveru; do té doby se program k serveru nepřipojuje.")
                               .arg(where)
                         : QStringLiteral("Server %1 používá jinou verzi protokolu než tento program. Aktualizujte program "
                                          "nebo server; do té doby se program k serveru nepřipojuje.")
                               .arg(where);
        fRefusedSetup = setupKey();
        fDm.AddLog(fRefusal);
        fDm.InfoProc(QStringLiteral("Chyba aktualizace"));
        fSettingsWatch.start(qMax(RetryMs, 1000));
        endCommand(false, fRefusal);
        return;
    }
    if (!fCommand)
        return;
    // Each attempt tries the other transport: the command has failed once
    // both did.
    fCommandFailures << QStringLiteral("%1: %2").arg(where, message);
    if (fCommandFailures.size() < 2)
        return;
    const QString text = QStringLiteral("Aktualizaci databáze nelze provést: server není dostupný.\n%1\n\n"
                                        "Program se bude k serveru dál připojovat sám.")
                             .arg(fCommandFailures.join(u'\n'));
    fDm.AddLog(text);
    // The command is over; the connection goes on being tried as it would
    // without it, and a run it brings is an ordinary one.
    fRunAfterConnect = userConfig("RunUpdate", 0) == 0;
    fRunAfterConnectPublic = false;
    fRunAfterConnectQuick.reset();
    endCommand(false, text);
}

void tSyncSchedule::RunUpdateDB(bool PublicDB, bool Quick)
{
    // The repair is started from the settings dialog, which keeps the
    // program's writes unstamped while it is open; the repair's run goes all
    // the same (its own connection stamps nothing either), or the repaired
    // records would keep their local numbers until some later run.
    const bool repair = fRepairWanted && !fDm.TriggersHeldOff();
    if (!fDm.Enabled() || (fDm.TriggerDisabled() && !repair) || !UpdateData() || !Configured())
        return;
    // Another server or token was set since this connection was made: the
    // run goes where the settings now point.
    if (connectedElsewhere()) {
        fDm.AddLog(QStringLiteral("Nastavení serveru se změnilo: připojení k %1 se ukončuje.").arg(Server.Host()));
        Server.DisconnectServer();
    }
    if (!Server.Connected()) {
        fRunAfterConnect = true;
        fRunAfterConnectPublic = PublicDB;
        fRunAfterConnectQuick = Quick;
        StartConnect(true);
        return;
    }
    // The records go out under the author the server knows the token by,
    // also when the database changed under a connection made for another.
    if (Server.ServerZdroj() != fDm.Zdroj())
        fDm.AdoptZdroj(Server.ServerZdroj());
    Server.Reset();
    const int comunity = userConfig("Comunity", 0);
    Server.PublicMyData = comunity < 2 && (PublicDB || comunity == 0);
    fDm.AddLog(QStringLiteral("Spuštění aktualizace"));
    fDm.InfoProc(QStringLiteral("Aktualizace..."));
    Server.UpdateAllRecords = !Quick;
    Server.NewAuthorPolicy = userConfig("NewAuthor", 0);
    activateNewAuthorsBefore();
    fDm.SetSyncRunning(true);
    fRepairRunning = std::exchange(fRepairWanted, false);
    Tdm *dm = &fDm;
    TServer *server = &Server;
    fRunThread = QThread::create([dm, server] {
        {
            QSqlDatabase db = dm->Connection();
            server->RunUpdate(db);
        }
        server->ReleaseSocket();
        dm->ReleaseThreadConnection();
    });
    connect(fRunThread, &QThread::finished, this, &tSyncSchedule::updateFinishedHere, Qt::QueuedConnection);
    fRunThread->start();
}

void tSyncSchedule::StartConnect(bool runWanted)
{
    if (fConnectThread || stillRefused())
        return;
    if (!Configured()) {
        // Nothing to try until a token is entered.
        fSettingsWatch.start(qMax(RetryMs, 1000));
        return;
    }
    fRunAfterConnect = runWanted;
    Server.DisconnectServer();
    Server.SetToken(token());
    auto *thread = new tRunConnect(Server, fSettings, RetryMs);
    fConnectThread = thread;
    connect(thread, &QThread::finished, this, &tSyncSchedule::connectFinishedHere, Qt::QueuedConnection);
    connect(thread, &tRunConnect::attemptFailed, this, &tSyncSchedule::attemptFailed, Qt::QueuedConnection);
    thread->start();
}

void tSyncSchedule::DatabaseOpened()
{
    // Another database may have been open before: the connection, the
    // author number taken on it and the timers were that one's.
    UpdateTimer.stop();
    ErrorTimer.stop();
    const bool on = fDm.Enabled() && userConfig("RunUpdate", 0) < 2;
    const bool runWanted = on && userConfig("RunUpdate", 0) == 0;
    if (fConnectThread) {
        // It ends here, where this database's settings decide.
        fRunAfterConnect = runWanted;
        fRunAfterConnectPublic = false;
        fRunAfterConnectQuick.reset();
        if (!on)
            fConnectThread->Stop();
        return;
    }
    if (!Running())
        Server.DisconnectServer();
    if (on)
        StartConnect(runWanted);
}

void tSyncSchedule::connectFinishedHere()
{
    if (fConnectThread) {
        fConnectThread->wait();
        fConnectThread->deleteLater();
    }
    fConnectThread = nullptr;
    bool connected = Server.Connected();
    if (connected && !(fDm.Enabled() && userConfig("RunUpdate", 0) < 2)) {
        // Synchronisation went off meanwhile (another database opened).
        Server.DisconnectServer();
        connected = false;
    }
    if (connected) {
        fDm.AddLog(QStringLiteral("Připojeno k %1").arg(Server.Host()));
        // Before any run, so that the run publishes under the token's author.
        fDm.AdoptZdroj(Server.ServerZdroj());
        if (fRunAfterConnect) {
            fRunAfterConnect = false;
            const bool publicDB = fRunAfterConnectPublic;
            const bool quick = fRunAfterConnectQuick.value_or(userConfig("TypUpdate", 0) == 1);
            fRunAfterConnectPublic = false;
            fRunAfterConnectQuick.reset();
            RunUpdateDB(publicDB, quick);
        }
    } else {
        fDm.AddLog(QStringLiteral("Nepřipojeno!!!"));
        // Stopped before any attempt could answer the command.
        if (fRefusal.isEmpty())
            endCommand(false, QStringLiteral("Aktualizaci databáze nelze provést: spojení se serverem bylo zastaveno."));
    }
    emit connectFinished(connected);
}

void tSyncSchedule::updateFinishedHere()
{
    if (fRunThread) {
        fRunThread->wait();
        fRunThread->deleteLater();
        fRunThread = nullptr;
    }
    fDm.SetSyncRunning(false);
    const bool repair = std::exchange(fRepairRunning, false);
    if (QCoreApplication::closingDown())
        return;
    bool clean = false;
    if (Server.LastRunAborted()) {
        fDm.AddLog(QStringLiteral("Aktualizace stornována!"));
        fDm.InfoProc(QString());
        endCommand(false, QStringLiteral("Aktualizace databáze byla přerušena."));
    } else if (Server.isError()) {
        fDm.InfoProc(QStringLiteral("Chyba aktualizace"));
        const QStringList errors = Server.ErrorMessages();
        fDm.PrubehAktualizace << errors;
        const bool refused = Server.RefusedForGood();
        Server.DisconnectServer();
        if (refused) {
            // The token was refused during the run: as at connecting, no more tries.
            attemptFailed(Server.Host(), errors.join(u'\n'), true);
        } else {
            QString text = fCommandPublic ? QStringLiteral("Publikování dat na server se nezdařilo.")
                                          : QStringLiteral("Aktualizace databáze se nezdařila.");
            constexpr int kShown = 10;
            text += u'\n' + QStringList(errors.mid(0, kShown)).join(u'\n');
            if (errors.size() > kShown)
                text += QStringLiteral("\n… a další chyby (celkem %1), viz průběh aktualizace v nastavení.").arg(errors.size());
            endCommand(false, text);
            TCustomIniFile *ini = fSettings ? fSettings : gSettingsIni;
            const bool reconnect = ini ? ini->ReadBool(QStringLiteral("Database"), QStringLiteral("ReconnectOnError"), true) : true;
            if (reconnect) {
                const int wait = ini ? ini->ReadInteger(QStringLiteral("Database"), QStringLiteral("WaitOnError"), 60) : 60;
                ErrorTimer.setInterval(qMax(0, wait) * 1000);
                ErrorTimer.start();
            }
        }
    } else {
        clean = true;
        fDm.RefreshAll();
        fDm.BuildAccessList();
        activateNewAuthorsAfter();
        StartTimer();
        fDm.AddLog(QStringLiteral("Konec aktualizace"));
        fDm.InfoProc(QString());
        endCommand(true, QStringLiteral("%1 Staženo záznamů: %2, odesláno záznamů: %3.")
                             .arg(fCommandPublic ? QStringLiteral("Publikování dat proběhlo bez chyb.")
                                                 : QStringLiteral("Aktualizace databáze proběhla bez chyb."))
                             .arg(Server.Pulled.load())
                             .arg(Server.Pushed.load()));
    }
    if (repair) {
        for (const QString &line : std::as_const(Server.TableSummary))
            fDm.AddLog(QStringLiteral("Oprava dat – %1").arg(line));
        fDm.AddLog(clean ? QStringLiteral("Oprava dat dokončena: vlastní záznamy mají čísla ze serveru.")
                         : QStringLiteral("Oprava dat: aktualizace po opravě se nezdařila; vlastní záznamy zůstávají "
                                          "s místními čísly do příští úspěšné aktualizace."));
    }
    emit updateFinished(clean);
}

void tSyncSchedule::activateNewAuthorsBefore()
{
    fAuthors.clear();
    QSqlQuery q = fDm.OpenQuery(QStringLiteral("SELECT ID FROM Zdroje"));
    while (q.next())
        fAuthors << QString::number(q.value(0).toLongLong());
}

void tSyncSchedule::activateNewAuthorsAfter()
{
    QStringList fresh;
    {
        QSqlQuery q = fDm.OpenQuery(QStringLiteral("SELECT ID FROM Zdroje"));
        while (q.next()) {
            const QString id = QString::number(q.value(0).toLongLong());
            if (!fAuthors.contains(id))
                fresh << id;
        }
    }
    if (fresh.isEmpty())
        return;
    // The IDs are numbers read from our own table, written back as numbers.
    const QString ids = fresh.join(u',');
    QString sql = QStringLiteral("UPDATE Zdroje SET Aktivni=0 WHERE ID in (%1);").arg(ids);
    switch (userConfig("NewAuthor", 0)) {
    case 0:
        sql += QStringLiteral("\rUPDATE Zdroje SET Aktivni=1 WHERE ID in (%1);").arg(ids);
        break;
    case 1:
        sql += QStringLiteral("\rUPDATE Zdroje SET Aktivni=1 WHERE Certifikovany=1 AND ID in (%1);").arg(ids);
        break;
    default:
        break;
    }
    fDm.RunScript(sql, QStringLiteral(";"), true);
    fDm.LiteZdroje->Refresh();
}

int tSyncSchedule::IntervalMinutes() const
{
    const int minutes = userConfig("Interval", kDefaultIntervalMinutes);
    return minutes > 0 ? minutes : kDefaultIntervalMinutes;
}

void tSyncSchedule::StartTimer()
{
    if (!UpdateData() || !Configured()) {
        UpdateTimer.stop();
        return;
    }
    // Runs on command only: no timer.
    if (userConfig("RunUpdate", 0) == 1) {
        UpdateTimer.stop();
        return;
    }
    const int interval = IntervalMinutes() * kMinute;
    if (UpdateTimer.interval() != interval) {
        UpdateTimer.setInterval(interval);
        UpdateTimer.start();
    } else if (!UpdateTimer.isActive()) {
        UpdateTimer.start();
    }
}

void tSyncSchedule::UpdateTimerTimer()
{
    if (fDm.TriggerDisabled() || fDm.InEdit() || fDm.InRefresh()) {
        UpdateTimer.setInterval(kMinute);
        return;
    }
    UpdateTimer.stop();
    RunUpdateDB(false, userConfig("TypUpdate", 0) == 1);
}

void tSyncSchedule::ErrorTimerTimer()
{
    ErrorTimer.stop();
    if (stillRefused())
        return;
    StartConnect(userConfig("RunUpdate", 0) == 0);
}

bool tSyncSchedule::RunRepair()
{
    // What stops the repair is logged and said; nothing is changed then.
    const auto refuse = [this](const QString &message) {
        fDm.AddLog(message);
        if (OnError)
            OnError(message);
        return false;
    };
    // Own records numbered locally again reach the server only by publishing;
    // without it they would stay local for ever.
    if (userConfig("Comunity", 0) >= 2 || userConfig("RunUpdate", 0) >= 2)
        return refuse(QStringLiteral("Opravu databáze nelze provést: vlastní záznamy se při ní odesílají na server, "
                                     "ale aktualizace nebo přispívání do databáze serveru je zakázáno."));
    // Nor without a server to number them: the records would only lose
    // their numbers.
    if (!Configured())
        return refuse(QStringLiteral(
            "Opravu databáze nelze provést: vlastní záznamy se při ní odesílají na server, ale synchronizace se "
            "serverem je vypnutá. Nejprve zadejte adresu serveru a přístupový klíč a potvrďte nastavení."));
    Server.WaitForEndUpdate(true);
    while (fRunThread) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    const int zdroj = fDm.Zdroj();
    QList<qint64> renumbered;
    try {
        renumbered = fDm.RenumberOwnRecords(zdroj);
    } catch (const Exception &e) {
        return refuse(QStringLiteral("Opravu databáze nelze provést: %1").arg(e.message()));
    }
    fDm.AddLog(QStringLiteral("Oprava dat: vlastní záznamy autora %1 dostaly místní čísla (konstrukce %2, dlouhé popisy %3, "
                              "krátké popisy %4, výrobci %5); následuje úplná aktualizace s publikováním.")
                   .arg(zdroj)
                   .arg(renumbered.value(0))
                   .arg(renumbered.value(1))
                   .arg(renumbered.value(2))
                   .arg(renumbered.value(3)));
    fDm.RefreshAll();
    fRepairWanted = true;
    RunUpdateByCommand(true, false);
    return true;
}
