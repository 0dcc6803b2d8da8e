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

    // How a run the user asked for ended: a failure with "Chyba z serveru",
    // success with "Informace". One message per command; runs of the timer
    // stay silent (the log and the status bar tell of them).
    std::function<void(const QString &text, const QString &caption)> OnServerError;
    std::function<void(const QString &text, const QString &caption)> OnServerInfo;

    void RunUpdateDB(bool PublicDB, bool Quick);
    // A run the user asked for by a command; it ends with one message,
    // whether it could not connect, failed or went through.
    void RunUpdateByCommand(bool PublicDB, bool Quick);
    // The server refused this installation's token (or protocol version):
    // no connection is tried until the settings change. Empty otherwise.
    QString Refusal() const { return fRefusal; }
    bool UpdateData() const;
    // A token is entered: without one the program synchronises with nobody
    // and tries no connection.
    bool Configured() const;
    // What a command hears while there is no token: that synchronisation is
    // off and where to turn it on.
    static QString OffText();
    bool PublicData() const;
    bool Editable() const;
    void StartConnect(bool runWanted);
    // After a database was opened (at the start or in place of another):
    // what the client knew of the previous one is dropped; then connect, with
    // a run when runs are automatic; nothing at all when synchronisation is
    // off.
    void DatabaseOpened();
    void StartTimer();
    // Minutes between the timer's runs: the stored "Interval", this default
    // while none is stored. The settings dialog shows the same default, so
    // that what the user reads there is what the timer does.
    static constexpr int kDefaultIntervalMinutes = 60;
    int IntervalMinutes() const;
    // False with the reason shown when the repair cannot publish.
    bool RunRepair();
    bool Running() const { return fRunThread != nullptr; }
    bool Connecting() const { return fConnectThread != nullptr; }

    // The settings were confirmed: a connection made with other settings
    // than they now name (another server address, another token) is made
    // again with them, now when nothing runs, else at the next run.
    void SettingsApplied();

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
    void attemptFailed(const QString &where, const QString &message, bool refused);
    // Ends a command with its one message (after the end was handled).
    void endCommand(bool ok, const QString &text);
    // The settings a refusal was for: the token and where it went.
    QString setupKey() const;
    // Whether the settings are still those the server refused (a change lifts the refusal).
    bool stillRefused();
    // The open connection goes where the settings no longer point.
    bool connectedElsewhere() const;
    void watchSettings();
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
    // A run the user asked for is connecting or running.
    bool fCommand = false;
    bool fCommandPublic = false;
    QStringList fCommandFailures; // connection attempts that failed for the command
    QString fRefusal, fRefusedSetup;
    QTimer fSettingsWatch;
    QStringList fAuthors;
    // The repair's run is wanted, or under way: it goes also while the
    // settings dialog keeps the program's writes unstamped, and what it did
    // is logged at its end.
    bool fRepairWanted = false;
    bool fRepairRunning = false;
};
