#pragma once

// The client of the synchronisation server: the two transports (framed TCP,
// HTTP POST), the connection with its retrying thread, the flags of a run and
// the run itself (SyncRun.cpp). Safe to use from one worker thread at a time
// while the GUI thread reads the flags.

#include "SyncProtocol.h"

#include <QMutex>
#include <QSqlDatabase>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>

class QTcpSocket;
class TCustomIniFile;

enum tTransportType { ttIndy = 0, ttISAPI = 1 };

// Where one attempt connects.
struct tConnectSettings
{
    int transport = ttIndy;
    QString host;
    quint16 port = Sync::kTcpPort;
    QString url;
};

// The server host used when the settings name none.
QString DefaultServerHost();
// Guards the settings the connecting thread reads and writes.
QMutex &SyncSettingsMutex();
// The installation's token ("Database"/"Token" of the user's settings; null:
// the program's settings).
QString ReadSyncToken(TCustomIniFile *ini);
// The settings of the stored transport ("Database"/"TransportType", then
// "Database.indy" or "Database.isapi"); `current` is the default transport.
tConnectSettings ReadConnectSettings(TCustomIniFile *ini, int current);

// A time window of a run in the protocol's stamp format; empty: since ever.
struct rRangeUpdate
{
    QString CasOd, CasDo;
};

class TServer
{
public:
    TServer();
    ~TServer();
    TServer(const TServer &) = delete;
    TServer &operator=(const TServer &) = delete;

    // Guards the settings the connecting thread reads and writes.
QMutex &SyncSettingsMutex();
// The installation's token, sent with every request.
    void SetToken(const QString &token) { fToken = token; }
    // The store of "Database"/"TransportType"; null: the program's settings.
    void SetSettings(TCustomIniFile *ini) { fSettings = ini; }
    void SetTimeout(int ms) { fTimeoutMs = ms; }

    // --- Connection ----------------------------------------------------------
    // Connects and authenticates; a failure switches the stored transport.
    bool ConnectServer(const QString &iHostName, int iTransport, quint16 iPort, const QString &iURL);
    // Greets the server once with these settings and leaves the stored
    // transport alone; raises like Call. The connection is closed after.
    QCborMap Greet(const tConnectSettings &settings);
    // What the last failed request met.
    enum tFailure { fNone, fUnreachable, fNonsense, fRefused };
    tFailure LastFailure() const { return fLastFailure; }
    // The code of the server's last refusal ("token", "version"), if any.
    QString LastRefusalCode() const { return fLastRefusalCode; }
    void DisconnectServer();
    bool Connected() const { return fConnected; }
    QString Host() const;
    int Transport() const { return fTransport; }
    // Where the connection goes and with which token, as last connected.
    quint16 Port() const { return fPort; }
    QString Url() const { return fUrl; }
    QString Token() const { return fToken; }
    // The author number the server knows this installation by.
    int ServerZdroj() const { return fServerZdroj; }
    void SwitchTransport();
    // Closes the TCP connection of the calling thread; a thread that used the
    // client calls it before it ends (a socket lives and dies in its thread).
    void ReleaseSocket();

    // --- Flags of a run (read from any thread) --------------------------------
    std::atomic_bool InUpdate = false;
    std::atomic_bool UpdateAborted = false;
    bool UpdateAllRecords = true;
    bool PublicMyData = false;
    // "UserConfig"/"NewAuthor" for authors a run brings in.
    int NewAuthorPolicy = 0;
    std::atomic<qint64> Sended = 0, Received = 0;
    // The largest answer read since the start of the last run (bytes).
    std::atomic<qint64> LargestAnswer = 0;
    rRangeUpdate ClientRange, ServerRange;

    void AbortUpdate();
    void Reset();
    void ResetTransportSize();
    // Waits (processing events on the GUI thread) until a run has ended.
    void WaitForEndUpdate(bool RunAbort);

    // --- Errors -------------------------------------------------------------------
    void AddError(const QString &message);
    QStringList ErrorMessages() const;
    void ClearErrors();
    bool isError() const;
    QString ErrorMessage() const;
    // When there are errors, hands their text to show with the caption
    // "Chyba z serveru"; the client itself never shows anything.
    void ShowError(const std::function<void(const QString &text, const QString &caption)> &show) const;

    // --- Requests ------------------------------------------------------------
    // Sends one request and returns the answer; raises with a Czech message on
    // a transport failure, an answer that cannot be read, or a refusal.
    QCborMap Call(const QCborMap &request);
    QCborMap Call(const QString &op, const QString &table = QString(), const QCborMap &arguments = {});
    QString Now();
    qint64 UniqueID(const QString &iTableName);

    // --- The run (SyncRun.cpp) ---------------------------------------------------
    // One whole synchronisation of the local database (a connection of the
    // calling thread). True for a clean run.
    bool RunUpdate(QSqlDatabase db);
    // Lines of what the last run did, for a log.
    std::function<void(const QString &)> OnLog;
    bool LastRunAborted() const { return fAborted; }
    // Rows the last run took from the server and sent to it.
    std::atomic<int> Pulled = 0, Pushed = 0;
    // What the last run did to each table, one line each; read once the
    // run has ended.
    QStringList TableSummary;
    // Whether the last refusal was of the token or the protocol version:
    // the same settings will be refused again.
    bool RefusedForGood() const;

private:
    QCborMap callTcp(const QByteArray &frame);
    QCborMap callHttp(const QByteArray &body);
    void dropSocket();
    QString baseHost() const;
    bool useTls() const;

    QString fToken;
    TCustomIniFile *fSettings = nullptr;
    int fTimeoutMs = 30000;
    std::atomic_bool fConnected = false;
    QString fHost;
    int fTransport = ttIndy;
    quint16 fPort = Sync::kTcpPort;
    QString fUrl;
    int fServerZdroj = 0;
    tFailure fLastFailure = fNone;
    QString fLastRefusalCode;
    QTcpSocket *fSocket = nullptr;
    QThread *fSocketThread = nullptr;
    mutable QMutex fMutex;
    QStringList fErrors;
    bool fAborted = false;
};

// Connects the client in the background, every `retryMs` anew, reading the
// connection settings again before each attempt, until it is connected or
// asked to stop.
class tRunConnect : public QThread
{
    Q_OBJECT
public:
    tRunConnect(TServer &server, TCustomIniFile *settings, int retryMs = 5000, QObject *parent = nullptr);
    void Stop() { fStop = true; }
    // The server refused the token or the protocol version: trying again
    // with the same settings cannot help, so the thread stopped.
    bool Refused() const { return fRefused; }
    // The settings of each attempt, in order (for the log and tests).
    QList<tConnectSettings> Attempts() const;

signals:
    // An attempt failed: where it went and why (Czech); with `refused` no
    // further attempt follows.
    void attemptFailed(const QString &where, const QString &message, bool refused);

protected:
    void run() override;

private:
    TServer &fServer;
    TCustomIniFile *fSettings;
    int fRetryMs;
    std::atomic_bool fStop = false;
    std::atomic_bool fRefused = false;
    mutable QMutex fMutex;
    QList<tConnectSettings> fAttempts;
};
