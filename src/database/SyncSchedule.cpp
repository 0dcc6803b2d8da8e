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
    const bool busy = Running() || Connecting();
    RunUpdateDB(PublicDB, Quick);
    if (!busy && (Running() || Connecting()))
        fShowRunErrors = true;
}

void tSyncSchedule::RunUpdateDB(bool PublicDB, bool Quick)
{
    if (!fDm.Enabled() || fDm.TriggerDisabled() || !UpdateData())
        return;
    if (!Server.Connected()) {
        fRunAfterConnect = true;
        fRunAfterConnectPublic = PublicDB;
        fRunAfterConnectQuick = Quick;
        StartConnect(true);
        return;
    }
    Server.Reset();
    const int comunity = userConfig("Comunity", 0);
    Server.PublicMyData = comunity < 2 && (PublicDB || comunity == 0);
    fDm.AddLog(QStringLiteral("Spuštění aktualizace"));
    fDm.InfoProc(QStringLiteral("Aktualizace..."));
    Server.UpdateAllRecords = !Quick;
    Server.NewAuthorPolicy = userConfig("NewAuthor", 0);
    activateNewAuthorsBefore();
    fDm.SetSyncRunning(true);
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
    if (fConnectThread)
        return;
    fRunAfterConnect = runWanted;
    Server.DisconnectServer();
    Server.SetToken(token());
    auto *thread = new tRunConnect(Server, fSettings, RetryMs);
    fConnectThread = thread;
    connect(thread, &QThread::finished, this, &tSyncSchedule::connectFinishedHere, Qt::QueuedConnection);
    thread->start();
}

void tSyncSchedule::DatabaseOpened()
{
    if (!fDm.Enabled() || userConfig("RunUpdate", 0) >= 2)
        return;
    StartConnect(userConfig("RunUpdate", 0) == 0);
}

void tSyncSchedule::connectFinishedHere()
{
    if (fConnectThread) {
        fConnectThread->wait();
        fConnectThread->deleteLater();
    }
    fConnectThread = nullptr;
    const bool connected = Server.Connected();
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
    const bool showErrors = std::exchange(fShowRunErrors, false);
    if (QCoreApplication::closingDown())
        return;
    bool clean = false;
    if (Server.LastRunAborted()) {
        fDm.AddLog(QStringLiteral("Aktualizace stornována!"));
        fDm.InfoProc(QString());
    } else if (Server.isError()) {
        fDm.InfoProc(QStringLiteral("Chyba aktualizace"));
        fDm.PrubehAktualizace << Server.ErrorMessages();
        // The message box waits until this end is handled, so that the
        // state it reports is the one the user then finds.
        if (showErrors && OnServerError)
            Server.ShowError([this](const QString &text, const QString &caption) {
                QTimer::singleShot(0, this, [this, text, caption] {
                    if (OnServerError)
                        OnServerError(text, caption);
                });
            });
        Server.DisconnectServer();
        TCustomIniFile *ini = fSettings ? fSettings : gSettingsIni;
        const bool reconnect = ini ? ini->ReadBool(QStringLiteral("Database"), QStringLiteral("ReconnectOnError"), true) : true;
        if (reconnect) {
            const int wait = ini ? ini->ReadInteger(QStringLiteral("Database"), QStringLiteral("WaitOnError"), 60) : 60;
            ErrorTimer.setInterval(qMax(0, wait) * 1000);
            ErrorTimer.start();
        }
    } else {
        clean = true;
        fDm.RefreshAll();
        fDm.BuildAccessList();
        activateNewAuthorsAfter();
        StartTimer();
        fDm.AddLog(QStringLiteral("Konec aktualizace"));
        fDm.InfoProc(QString());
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

void tSyncSchedule::StartTimer()
{
    if (!UpdateData()) {
        UpdateTimer.stop();
        return;
    }
    // Runs on command only: no timer.
    if (userConfig("RunUpdate", 0) == 1) {
        UpdateTimer.stop();
        return;
    }
    int minutes = userConfig("Interval", 60);
    if (minutes <= 0)
        minutes = 60;
    const int interval = minutes * kMinute;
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
    StartConnect(userConfig("RunUpdate", 0) == 0);
}

bool tSyncSchedule::RunRepair()
{
    // Own records numbered locally again reach the server only by publishing;
    // without it they would stay local for ever.
    if (userConfig("Comunity", 0) >= 2 || userConfig("RunUpdate", 0) >= 2) {
        const QString message = QStringLiteral(
            "Opravu databáze nelze provést: vlastní záznamy se při ní odesílají na server, "
            "ale aktualizace nebo přispívání do databáze serveru je zakázáno.");
        fDm.AddLog(message);
        if (OnError)
            OnError(message);
        return false;
    }
    Server.WaitForEndUpdate(true);
    while (fRunThread) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    const int zdroj = fDm.Zdroj();
    // Below every local number already taken, so that no new number clashes.
    QStringList sql;
    for (const char *table : {"Konstrukce", "Popisy", "KratkePopisy", "Vyrobci"})
        sql << QStringLiteral("UPDATE %1 SET ID = -ID - (SELECT max(0, -min(ID)) FROM %1) WHERE (Zdroj=%2) AND (ID>0);")
                   .arg(QLatin1String(table))
                   .arg(zdroj);
    fDm.RunScript(sql.join(u'\r'));
    RunUpdateByCommand(true, false);
    return true;
}
