/*
 * Talks to the synchronisation server by CBOR requests, over a kept TCP or TLS socket or over
 * single HTTP posts, and keeps trying to connect from a background thread. A request passes
 * through Call, which picks the transport, waits out a busy server and turns a refusal into an
 * exception; ConnectServer catches it and records the text, while the other callers receive it.
 * How the last call failed is kept, since it decides whether another attempt makes sense. Settings
 * are read and written under one mutex, and the socket belongs to the thread that opened it.
 */
#include "SyncClient.h"

#include "Errors.h"
#include "IniFiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

using namespace Sync;

namespace {

// The settings store is shared with the GUI thread.
QMutex gSettingsMutex;

// What went wrong with a connection, in Czech.
QString socketErrorText(const QAbstractSocket &socket)
{
    switch (socket.error()) {
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("spojení bylo odmítnuto (server na tomto portu neběží)");
    case QAbstractSocket::RemoteHostClosedError:
        return QStringLiteral("server ukončil spojení");
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral("server tohoto jména nebyl nalezen");
    case QAbstractSocket::SocketTimeoutError:
        return QStringLiteral("server neodpověděl včas");
    case QAbstractSocket::NetworkError:
        return QStringLiteral("síť není dostupná");
    case QAbstractSocket::SslHandshakeFailedError:
        return QStringLiteral("šifrované spojení nelze navázat (certifikát serveru nebyl přijat)");
    default:
        return QStringLiteral("chyba sítě %1").arg(int(socket.error()));
    }
}

// The same for an HTTP request.
QString replyErrorText(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("spojení bylo odmítnuto (server na tomto portu neběží)");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("server ukončil spojení");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("server tohoto jména nebyl nalezen");
    // Qt reports an expired transfer timeout as a cancelled operation, so both codes get the same
    // text.
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("server neodpověděl včas");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("šifrované spojení nelze navázat (certifikát serveru nebyl přijat)");
    default:
        return QStringLiteral("chyba sítě %1").arg(int(error));
    }
}

} // namespace

// Do not hold this mutex while calling ReadSyncToken, ReadConnectSettings or ConnectServer: they
// may lock it themselves, and as a QMutex is not recursive the thread would block on itself.
QMutex &SyncSettingsMutex()
{
    return gSettingsMutex;
}

QString DefaultServerHost()
{
    return QStringLiteral("localhost");
}

QString ReadSyncToken(TCustomIniFile *ini)
{
    if (!ini)
        ini = gSettingsIni;
    if (!ini)
        return {};
    QMutexLocker lock(&gSettingsMutex);
    return ini->ReadString(QStringLiteral("Database"), QStringLiteral("Token"), QString());
}

// Without any settings store the defaults of the current transport are returned. Otherwise the
// stored transport is decided first, because it selects the section and the defaults for host, URL
// and port.
tConnectSettings ReadConnectSettings(TCustomIniFile *ini, int current)
{
    tConnectSettings s;
    s.transport = current;
    if (!ini)
        ini = gSettingsIni;
    if (!ini) {
        s.host = DefaultServerHost();
        s.port = current == ttISAPI ? kHttpPort : kTcpPort;
        s.url = current == ttISAPI ? HttpPath() : QString();
        return s;
    }
    // One lock covers all the reads, so the host, URL and port belong to the same state of the
    // settings.
    QMutexLocker lock(&gSettingsMutex);
    // Any stored number other than ttISAPI counts as ttIndy.
    s.transport = ini->ReadInteger(QStringLiteral("Database"), QStringLiteral("TransportType"), current) == ttISAPI
        ? ttISAPI : ttIndy;
    const QString section = s.transport == ttISAPI ? QStringLiteral("Database.isapi") : QStringLiteral("Database.indy");
    s.host = ini->ReadString(section, QStringLiteral("host"), DefaultServerHost());
    s.url = ini->ReadString(section, QStringLiteral("url"), s.transport == ttISAPI ? HttpPath() : QString());
    const int port = ini->ReadInteger(section, QStringLiteral("port"), s.transport == ttISAPI ? kHttpPort : kTcpPort);
    // The range is checked before the cast to 16 bits, which would turn 70000 into 4464; a port
    // out of range gives the transport's default instead.
    s.port = port > 0 && port < 65536 ? quint16(port) : (s.transport == ttISAPI ? kHttpPort : kTcpPort);
    return s;
}

// --- TServer -----------------------------------------------------------------------

TServer::TServer() = default;

TServer::~TServer()
{
    AbortUpdate();
    dropSocket();
}

QString TServer::Host() const
{
    return fHost;
}

QString TServer::baseHost() const
{
    QString h = fHost.trimmed();
    for (const char *scheme : {"https://", "http://"})
        if (h.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
            h = h.mid(int(strlen(scheme)));
    while (h.endsWith(u'/'))
        h.chop(1);
    return h;
}

// The scheme written in the host setting alone switches encryption on, for TCP as well as for
// HTTP.
bool TServer::useTls() const
{
    return fHost.trimmed().startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// A socket may be used only in the thread that created it. There it is closed and deleted at once;
// from another thread its deletion is only requested and happens in the owner's thread.
void TServer::dropSocket()
{
    if (!fSocket)
        return;
    if (fSocketThread == QThread::currentThread()) {
        fSocket->abort();
        delete fSocket;
    } else {
        fSocket->deleteLater();
    }
    fSocket = nullptr;
    fSocketThread = nullptr;
}

// To be called by a thread that is done with the server, before it ends; a socket of another
// thread is left alone.
void TServer::ReleaseSocket()
{
    if (fSocket && fSocketThread == QThread::currentThread())
        dropSocket();
}

// Sets the connection up anew and proves it with a "hello" request. A failure does not throw: it
// is added to the errors, which were cleared at the start and so speak of this attempt only.
bool TServer::ConnectServer(const QString &iHostName, int iTransport, quint16 iPort, const QString &iURL)
{
    ClearErrors();
    dropSocket();
    fConnected = false;
    fTransport = iTransport == ttISAPI ? ttISAPI : ttIndy;
    fPort = iPort;
    fUrl = iURL.isEmpty() && fTransport == ttISAPI ? HttpPath() : iURL;
    fHost = iHostName;
    try {
        const QCborMap answer = Call(QStringLiteral("hello"));
        fServerZdroj = int(answer.value(Key::zdroj).toInteger());
        fConnected = true;
    } catch (const Exception &e) {
        AddError(e.message());
        dropSocket();
        // A server that answered and refused is reached: the other transport
        // would be refused alike.
        if (!RefusedForGood())
            SwitchTransport();
    }
    return fConnected;
}

// True only when the server answered and turned down the token or the version, which repeating the
// same request cannot change. Other refusals and network failures leave room for another attempt.
bool TServer::RefusedForGood() const
{
    return fLastFailure == fRefused
        && (fLastRefusalCode == QLatin1String("token") || fLastRefusalCode == QLatin1String("version"));
}

void TServer::DisconnectServer()
{
    // This must come before InUpdate is cleared, as AbortUpdate does nothing when no update is
    // marked as running.
    AbortUpdate();
    InUpdate = false;
    fConnected = false;
    dropSocket();
}

// Changes only the stored setting; fTransport stays as it is until the next ConnectServer or
// Greet. Without a settings store there is nothing to switch.
void TServer::SwitchTransport()
{
    TCustomIniFile *ini = fSettings ? fSettings : gSettingsIni;
    const int next = fTransport == ttIndy ? ttISAPI : ttIndy;
    if (ini) {
        QMutexLocker lock(&gSettingsMutex);
        ini->WriteInteger(QStringLiteral("Database"), QStringLiteral("TransportType"), next);
    }
}

void TServer::AbortUpdate()
{
    if (InUpdate)
        UpdateAborted = true;
}

void TServer::Reset()
{
    UpdateAborted = false;
    InUpdate = false;
}

void TServer::ResetTransportSize()
{
    Sended = 0;
    Received = 0;
    LargestAnswer = 0;
}

// Returns only after InUpdate has been cleared elsewhere; RunAbort merely sets the flag that asks
// the update to stop.
void TServer::WaitForEndUpdate(bool RunAbort)
{
    if (!InUpdate)
        return;
    if (RunAbort)
        AbortUpdate();
    while (InUpdate) {
        // On the application's own thread, events go on being handled during the wait, so other
        // code may run before this method returns.
        if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        QThread::msleep(20);
    }
}

void TServer::AddError(const QString &message)
{
    QMutexLocker lock(&fMutex);
    fErrors << message;
}

QStringList TServer::ErrorMessages() const
{
    QMutexLocker lock(&fMutex);
    return fErrors;
}

void TServer::ClearErrors()
{
    QMutexLocker lock(&fMutex);
    fErrors.clear();
}

bool TServer::isError() const
{
    QMutexLocker lock(&fMutex);
    return !fErrors.isEmpty();
}

QString TServer::ErrorMessage() const
{
    QMutexLocker lock(&fMutex);
    return fErrors.join(QStringLiteral("\r\n"));
}

void TServer::ShowError(const std::function<void(const QString &text, const QString &caption)> &show) const
{
    if (show && isError())
        show(ErrorMessage(), QStringLiteral("Chyba z serveru"));
}

QCborMap TServer::Call(const QString &op, const QString &table, const QCborMap &arguments)
{
    QCborMap request = Request(op, fToken);
    if (!table.isEmpty())
        request[Key::table] = table;
    // The arguments are written last, so one with the key of an earlier field replaces it.
    for (auto it = arguments.constBegin(); it != arguments.constEnd(); ++it)
        request[it.key()] = it.value();
    return Call(request);
}

QCborMap TServer::Call(const QCborMap &request)
{
    // A server that a burst of clients keeps busy for a moment says so
    // without taking the request, and closes the connection: it is sent
    // again after a pause (spread, so that the burst does not come back
    // whole), while the time of one request lasts.
    QElapsedTimer waited;
    waited.start();
    int pause = 100;
    QCborMap answer;
    for (;;) {
        // A transport that throws without setting a reason leaves this one in place; it sets
        // fNonsense itself when something did arrive but could not be read.
        fLastFailure = fUnreachable; // until an answer has been read
        fLastRefusalCode.clear();
        answer = fTransport == ttISAPI ? callHttp(QCborValue(request).toCbor()) : callTcp(EncodeFrame(request));
        const bool busy = answer.value(Key::ok).isBool() && !answer.value(Key::ok).toBool()
            && answer.value(Key::code).toString() == QLatin1String("busy");
        // The first sleep is 100 to 199 ms, the next 200 to 399, and so on, until the base stops
        // growing at 2000.
        const int sleep = pause + int(QRandomGenerator::global()->bounded(pause));
        // When the next sleep would pass the time limit, or the update was aborted, the loop ends
        // with the busy answer still in hand, and it is then reported below like any other
        // refusal.
        if (!busy || UpdateAborted || waited.elapsed() + sleep > fTimeoutMs)
            break;
        dropSocket();
        QThread::msleep(ulong(sleep));
        pause = qMin(pause * 2, 2000);
    }
    // Holds for the check of the status just below; an answer with a proper status replaces it by
    // fRefused or fNone.
    fLastFailure = fNonsense;
    if (!answer.value(Key::ok).isBool())
        throw Exception(QStringLiteral("Server odpověděl nesrozumitelně: odpověď nemá stav."));
    if (!answer.value(Key::ok).toBool()) {
        fLastFailure = fRefused;
        fLastRefusalCode = answer.value(Key::code).toString();
        const QString error = answer.value(Key::error).toString();
        throw Exception(QStringLiteral("Chyba serveru: %1").arg(error.isEmpty() ? QStringLiteral("bez popisu") : error));
    }
    fLastFailure = fNone;
    return answer;
}

// A trial of the given settings that throws on failure. It overwrites the transport, host, port
// and URL of this object but leaves fConnected alone, and it keeps no socket open either way.
QCborMap TServer::Greet(const tConnectSettings &settings)
{
    dropSocket();
    fTransport = settings.transport == ttISAPI ? ttISAPI : ttIndy;
    fPort = settings.port;
    fUrl = settings.url.isEmpty() && fTransport == ttISAPI ? HttpPath() : settings.url;
    fHost = settings.host;
    try {
        const QCborMap answer = Call(QStringLiteral("hello"));
        dropSocket();
        return answer;
    } catch (...) {
        dropSocket();
        throw;
    }
}

// Sends one frame and reads until one whole answer is decoded. The socket stays open after success
// for the next call; each failure here drops it, so that a late answer cannot be taken for that of
// a later request.
QCborMap TServer::callTcp(const QByteArray &frame)
{
    const QString where = QStringLiteral("%1:%2").arg(baseHost()).arg(fPort);
    if (fSocket && fSocketThread != QThread::currentThread())
        dropSocket();
    if (fSocket && fSocket->state() == QAbstractSocket::ConnectedState && !fSocket->bytesAvailable()) {
        // A connection kept between runs may have been closed by the server
        // meanwhile (it closes idle peers): look before sending on it.
        fSocket->waitForReadyRead(0);
    }
    // Bytes waiting before anything was asked belong to no request and would be read as the answer
    // to this one, so such a connection is replaced.
    if (fSocket && (fSocket->state() != QAbstractSocket::ConnectedState || fSocket->bytesAvailable()))
        dropSocket();
    if (!fSocket) {
        if (useTls()) {
            auto *ssl = new QSslSocket;
            ssl->connectToHostEncrypted(baseHost(), fPort);
            fSocket = ssl;
        } else {
            fSocket = new QTcpSocket;
            fSocket->connectToHost(baseHost(), fPort);
        }
        fSocketThread = QThread::currentThread();
        const bool ready = useTls() ? static_cast<QSslSocket *>(fSocket)->waitForEncrypted(fTimeoutMs)
                                    : fSocket->waitForConnected(fTimeoutMs);
        if (!ready) {
            // The text has to be taken before dropSocket deletes the socket.
            const QString error = socketErrorText(*fSocket);
            dropSocket();
            throw Exception(QStringLiteral("Nelze se připojit k serveru %1 (TCP): %2").arg(where, error));
        }
    }
    fSocket->write(frame);
    Sended += frame.size();
    while (fSocket->bytesToWrite() > 0)
        if (!fSocket->waitForBytesWritten(fTimeoutMs)) {
            const QString error = socketErrorText(*fSocket);
            dropSocket();
            throw Exception(QStringLiteral("Spojení se serverem %1 bylo přerušeno: %2").arg(where, error));
        }
    tFrameDecoder decoder;
    qint64 read = 0;
    // The decoder is asked first and fed only when it has no complete message, as an answer may
    // arrive in several pieces.
    for (;;) {
        QCborMap answer;
        QString error;
        const auto result = decoder.Next(answer, error);
        if (result == tFrameDecoder::Message) {
            if (read > LargestAnswer)
                LargestAnswer = read;
            return answer;
        }
        if (result == tFrameDecoder::Error) {
            dropSocket();
            fLastFailure = fNonsense;
            throw Exception(QStringLiteral("Server odpověděl nesrozumitelně: %1").arg(error));
        }
        // Data already buffered is taken without waiting, because waitForReadyRead reports only
        // new data. The time limit applies to each wait, not to the whole answer.
        if (!fSocket->bytesAvailable() && !fSocket->waitForReadyRead(fTimeoutMs)) {
            const QString reason = fSocket->state() == QAbstractSocket::ConnectedState
                ? QStringLiteral("server neodpověděl včas") : QStringLiteral("server ukončil spojení");
            dropSocket();
            throw Exception(QStringLiteral("Spojení se serverem %1 bylo přerušeno: %2").arg(where, reason));
        }
        const QByteArray bytes = fSocket->readAll();
        Received += bytes.size();
        read += bytes.size();
        decoder.Feed(bytes);
    }
}

// Posts one message and waits for the reply in a local event loop, so the call looks synchronous
// to Call. The manager lives only for this request and no connection is kept.
QCborMap TServer::callHttp(const QByteArray &body)
{
    QUrl url;
    url.setScheme(useTls() ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(baseHost());
    url.setPort(fPort);
    url.setPath(fUrl.isEmpty() ? HttpPath() : fUrl);
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, ContentType());
    request.setTransferTimeout(fTimeoutMs);
    QEventLoop loop;
    QNetworkReply *reply = manager.post(request, body);
    Sended += body.size();
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // An answer larger than any message is cut off before it fills the memory.
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, &tooLarge](qint64 received, qint64) {
        if (received > qint64(kMaxFrame) && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    });
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // A second longer than the transfer timeout, so that normally Qt ends the request itself and
    // this timer only catches a reply that does not finish.
    timer.start(fTimeoutMs + 1000);
    // User input is held back during the wait, so a click cannot start another action in the
    // middle of the call; other events still run.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    const QString where = url.toString();
    if (!reply->isFinished()) {
        reply->abort();
        delete reply;
        throw Exception(QStringLiteral("Server %1 neodpověděl včas.").arg(where));
    }
    // One byte above the limit is asked for, so that an answer that is too long can be told from
    // one that just fits.
    const QByteArray bytes = reply->read(qint64(kMaxFrame) + 1);
    Received += bytes.size();
    if (bytes.size() > LargestAnswer)
        LargestAnswer = bytes.size();
    // The status is 0 when no HTTP answer came at all, which separates an unreachable server from
    // one that replied with an error.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError netError = reply->error();
    const QString netText = replyErrorText(reply->error());
    delete reply;
    QCborMap answer;
    QString error;
    if (tooLarge || (status != 0 && netError == QNetworkReply::NoError))
        fLastFailure = fNonsense;
    // This test comes before the network error, because the abort for size itself leaves the reply
    // with an error and would look like a lost connection.
    if (tooLarge)
        throw Exception(QStringLiteral("Server odpověděl nesrozumitelně: odpověď je příliš dlouhá."));
    if (status == 0 && netError != QNetworkReply::NoError)
        throw Exception(QStringLiteral("Nelze se připojit k serveru %1 (HTTP): %2").arg(where, netText));
    // A reply with an error status is decoded too, so a server's own message in its body reaches
    // Call. Only when the body is no message does the HTTP status become the error text.
    if (bytes.size() > qsizetype(kMaxFrame) || !DecodeMessage(bytes, answer, error)) {
        fLastFailure = fNonsense;
        if (status != 200)
            throw Exception(QStringLiteral("Server %1 odpověděl chybou HTTP %2.").arg(where).arg(status));
        throw Exception(QStringLiteral("Server odpověděl nesrozumitelně: %1").arg(error));
    }
    return answer;
}

QString TServer::Now()
{
    // NormStamp gives an empty text for a time it cannot use, and that is reported as an error
    // instead of being passed on.
    const QString now = NormStamp(Call(QStringLiteral("now")).value(Key::now).toString());
    if (now.isEmpty())
        throw Exception(QStringLiteral("Server odpověděl nesrozumitelně: neplatný čas serveru."));
    return now;
}

qint64 TServer::UniqueID(const QString &iTableName)
{
    const QCborValue id = Call(QStringLiteral("uniqueId"), iTableName).value(Key::id);
    // A missing, non-integer, zero or negative number is rejected, so the caller gets an ID of at
    // least 1 or an exception.
    if (!id.isInteger() || id.toInteger() < 1)
        throw Exception(QStringLiteral("Server odpověděl nesrozumitelně: neplatné číslo záznamu."));
    return id.toInteger();
}

// --- tRunConnect ------------------------------------------------------------------------

tRunConnect::tRunConnect(TServer &server, TCustomIniFile *settings, int retryMs, QObject *parent)
    : QThread(parent), fServer(server), fSettings(settings), fRetryMs(retryMs)
{
}

QList<tConnectSettings> tRunConnect::Attempts() const
{
    // A copy is returned under the lock, since run() may be adding attempts at the same time.
    QMutexLocker lock(&fMutex);
    return fAttempts;
}

// Tries to connect until it succeeds, is stopped or is refused for good. The settings are read
// again in each round, so a host or port changed meanwhile is used in the next attempt.
void tRunConnect::run()
{
    fServer.Reset();
    int transport = fServer.Transport();
    while (!fServer.Connected() && !fStop && !isInterruptionRequested()) {
        const tConnectSettings s = ReadConnectSettings(fSettings, transport);
        // The token too is read anew: the user may have just entered it.
        if (const QString token = ReadSyncToken(fSettings); !token.isEmpty())
            fServer.SetToken(token);
        {
            QMutexLocker lock(&fMutex);
            fAttempts << s;
        }
        if (fServer.ConnectServer(s.host, s.transport, s.port, s.url))
            break;
        const bool refused = fServer.RefusedForGood();
        const QString where = s.transport == ttISAPI ? QStringLiteral("%1:%2 (HTTP)").arg(s.host).arg(s.port)
                                                     : QStringLiteral("%1:%2").arg(s.host).arg(s.port);
        emit attemptFailed(where, fServer.ErrorMessage(), refused);
        if (refused) {
            fRefused = true;
            break;
        }
        // This is only the fallback for the next round: a transport stored in the settings goes
        // before it in ReadConnectSettings.
        transport = s.transport == ttIndy ? ttISAPI : ttIndy;
        // The pause is slept in steps of 20 ms so that a stop is noticed quickly; 1000 ms makes 50
        // steps.
        for (int waited = 0; waited < fRetryMs && !fStop && !isInterruptionRequested(); waited += 20)
            QThread::msleep(20);
    }
    // The socket was opened in this thread, which now ends, so it has to be closed here; the next
    // TCP call opens its own.
    fServer.ReleaseSocket();
}
