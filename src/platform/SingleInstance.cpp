#include "SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#include <memory>

#include <unistd.h>

namespace {

const QByteArray kActivate = "activate\n";
const QByteArray kDone = "ok\n";
// A file to open travels as one line: the prefix and its UTF-8 path in
// Base64, so that no character of a path can break the line.
const QByteArray kOpen = "open ";
// A running instance answers at once; these only bound the wait for one that
// hangs, so that a new start never freezes.
constexpr int kConnectWaitMs = 2000;
constexpr int kAnswerWaitMs = 5000;

// The user's runtime folder. Qt gives none when the one it would use is not
// the user's own; then a folder of the user's in the temporary folder, which
// is refused in the same way when it is a link or belongs to another user, so
// that nobody else can hold the channel's socket. Empty when there is none:
// the program then runs without handing over.
QString runtimeFolder()
{
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        QFile::setPermissions(dir, ownerOnly);
        return dir;
    }
    dir = QDir::tempPath() + QStringLiteral("/velodan-%1").arg(getuid());
    QDir().mkdir(dir, ownerOnly);
    const QFileInfo info(dir);
    if (info.isSymLink() || !info.isDir() || info.ownerId() != getuid())
        return QString();
    QFile::setPermissions(dir, ownerOnly);
    return dir;
}

bool connectTo(QLocalSocket &socket, const QString &windowClass)
{
    const QString path = InstanceChannel::socketPath(windowClass);
    if (path.isEmpty())
        return false;
    socket.connectToServer(path);
    return socket.waitForConnected(kConnectWaitMs);
}

} // namespace

InstanceChannel::InstanceChannel(QObject *parent)
    : QObject(parent)
{
}

InstanceChannel::~InstanceChannel() = default;

QString InstanceChannel::socketPath(const QString &windowClass)
{
    QString name;
    for (const QChar c : windowClass)
        name += (c.isLetterOrNumber() && c.unicode() < 128) || c == u'_' || c == u'-' ? c : QChar(u'_');
    const QString folder = runtimeFolder();
    if (folder.isEmpty())
        return QString();
    return folder + QStringLiteral("/velodan-") + name + QStringLiteral(".socket");
}

bool InstanceChannel::listen(const QString &windowClass)
{
    if (!m_server) {
        // The runtime folder is the user's own, so the socket needs no
        // further access options.
        m_server = new QLocalServer(this);
        connect(m_server, &QLocalServer::newConnection, this, &InstanceChannel::acceptConnections);
    }
    const QString path = socketPath(windowClass);
    if (path.isEmpty())
        return false;
    // Two instances starting at the same moment must not both win.
    QLockFile lock(path + QLatin1String(".lock"));
    if (!lock.lock())
        return false;
    if (RunningInstanceExists(windowClass))
        return false;
    // Nobody answers: a socket file left there belongs to an instance that
    // ended without cleaning up.
    QLocalServer::removeServer(path);
    return m_server->listen(path);
}

bool InstanceChannel::isListening() const
{
    return m_server && m_server->isListening();
}

void InstanceChannel::close()
{
    if (m_server)
        m_server->close();
}

void InstanceChannel::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto files = std::make_shared<QStringList>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, files] {
            while (socket->canReadLine()) {
                const QByteArray line = socket->readLine();
                if (line.startsWith(kOpen)) {
                    files->append(QString::fromUtf8(
                        QByteArray::fromBase64(line.mid(kOpen.size()).trimmed())));
                } else if (line == kActivate) {
                    socket->write(kDone);
                    socket->flush();
                    const QStringList handed = *files;
                    files->clear();
                    // Handled from the event loop: opening files may run
                    // nested loops in which this socket goes away.
                    QMetaObject::invokeMethod(
                        this,
                        [this, handed] {
                            if (!handed.isEmpty())
                                emit openRequested(handed);
                            emit activateRequested();
                        },
                        Qt::QueuedConnection);
                }
            }
        });
    }
}

bool RunningInstanceExists(const QString &windowClass)
{
    QLocalSocket socket;
    if (!connectTo(socket, windowClass))
        return false;
    socket.disconnectFromServer();
    return true;
}

bool ActivateRunningInstance(const QString &windowClass, const QStringList &files)
{
    QLocalSocket socket;
    if (!connectTo(socket, windowClass))
        return false;
    for (const QString &file : files)
        socket.write(kOpen + file.toUtf8().toBase64() + '\n');
    socket.write(kActivate);
    if (!socket.waitForBytesWritten(kAnswerWaitMs))
        return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(kAnswerWaitMs))
            return false;
    const bool done = socket.readLine() == kDone;
    socket.disconnectFromServer();
    return done;
}
