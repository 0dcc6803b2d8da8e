#pragma once

// When the program connects to the server and when a synchronisation run
// starts: after connecting, on command, from the update timer, after a
// failure; the status texts and the log; the authors a run brings; the
// repair. Lives on the GUI thread; connecting and each run go to threads of
// their own and end back here.

#include "SyncClient.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <optional>

class Tdm;
class TCustomIniFile;

class tSyncSchedule : public QObject
{
    Q_OBJECT
public:
    // settings: the program's settings ("Database" section); null: gSettingsIni.
    tSyncSchedule(Tdm &dm, TCustomIniFile *settings = nullptr, QObject *parent = nullptr);
    ~tSyncSchedule() override;

    TServer Server;
    QTimer UpdateTimer, ErrorTimer;
    // Milliseconds between connection attempts.
    int RetryMs = 5000;
    // Shows a refusal to the user (the repair); the log gets it too.
    std::function<void(const QString &)> OnError;

    // Shows the server's errors of a run the user asked for ("Chyba z serveru").
    std::function<void(const QString &text, const QString &caption)> OnServerError;

    void RunUpdateDB(bool PublicDB, bool Quick);
    // A run the user asked for by a command: when it fails, the server's
    // errors are shown as well as logged. Runs of the timer stay silent.
    void RunUpdateByCommand(bool PublicDB, bool Quick);
    bool UpdateData() const;
    bool PublicData() const;
    bool Editable() const;
    void StartConnect(bool runWanted);
    // After the database was opened: connect, with a run when runs are
    // automatic; nothing at all when synchronisation is off.
    void DatabaseOpened();
    void StartTimer();
    // False with the reason shown when the repair cannot publish.
    bool RunRepair();
    bool Running() const { return fRunThread != nullptr; }
    bool Connecting() const { return fConnectThread != nullptr; }

    // Called by the timers; public for the tests.
    void UpdateTimerTimer();
    void ErrorTimerTimer();

signals:
    // A run ended (after the end was handled); clean tells how it went.
    void updateFinished(bool clean);
    void connectFinished(bool connected);

private:
    void connectFinishedHere();
    void updateFinishedHere();
    void activateNewAuthorsBefore();
    void activateNewAuthorsAfter();
    int userConfig(const char *key, int fallback) const;
    QString token() const;

    Tdm &fDm;
    TCustomIniFile *fSettings;
    QPointer<tRunConnect> fConnectThread;
    QThread *fRunThread = nullptr;
    bool fRunAfterConnect = false;
    bool fRunAfterConnectPublic = false;
    std::optional<bool> fRunAfterConnectQuick;
    bool fRunClean = false;
    bool fShowRunErrors = false;
    QStringList fAuthors;
};
