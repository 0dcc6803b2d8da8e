#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

// The channel through which a starting instance of the program finds one that
// already runs for the same user and asks it to come to the front. Each
// running instance listens on a local socket in the user's runtime folder,
// named after its window class.
class InstanceChannel : public QObject
{
    Q_OBJECT
public:
    explicit InstanceChannel(QObject *parent = nullptr);
    ~InstanceChannel() override;

    // Starts listening as the running instance of windowClass. False when a live
    // instance already holds the name; a name left behind by a crashed
    // instance is taken over.
    bool listen(const QString &windowClass);
    bool isListening() const;
    // Stops listening and frees the name for the next instance.
    void close();

    // Empty when the user has no folder of his own for it.
    static QString socketPath(const QString &windowClass);

signals:
    // Another instance handed over the files it was started with (absolute
    // paths, in their order); sent just before activateRequested.
    void openRequested(const QStringList &files);
    // Another instance asked this one to restore its main window and come to
    // the front.
    void activateRequested();

private:
    void acceptConnections();

    QLocalServer *m_server = nullptr;
};

// True when an instance of windowClass is running and answers.
bool RunningInstanceExists(const QString &windowClass);

// Asks the running instance of windowClass to open files (absolute paths,
// none for nothing) and come to the front; true when it confirmed.
bool ActivateRunningInstance(const QString &windowClass, const QStringList &files = {});
