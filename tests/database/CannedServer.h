#pragma once

// Peers that are not a synchronisation server, for the tests of connecting:
// a port nobody listens on, and a server on loopback in a thread of its own
// that answers with the bytes a test gives it.

#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <atomic>
#include <functional>
#include <utility>

// A free local port with nobody listening on it.
inline quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

class tCannedServer : public QThread
{
public:
    // The bytes of the answer to request number request (from 0 over all
    // connections), which came as bytes.
    using tAnswer = std::function<QByteArray(int request, const QByteArray &bytes)>;

    // Every request gets the same bytes.
    explicit tCannedServer(QByteArray answer)
        : fAnswer([answer = std::move(answer)](int, const QByteArray &) { return answer; })
    {
    }
    // With closeHttp, a connection whose request was HTTP is closed after
    // the answer, as an HTTP server that does not keep connections does.
    tCannedServer(tAnswer answer, bool closeHttp) : fAnswer(std::move(answer)), fCloseHttp(closeHttp) {}
    ~tCannedServer() override
    {
        quit();
        wait();
    }
    // Starts listening; the port.
    quint16 Begin()
    {
        start();
        fReady.acquire();
        return fPort;
    }

protected:
    void run() override
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        int requests = 0;
        QObject::connect(&server, &QTcpServer::newConnection, [&] {
            QTcpSocket *s = server.nextPendingConnection();
            QObject::connect(s, &QTcpSocket::readyRead, [&, s] {
                const QByteArray bytes = s->readAll();
                s->write(fAnswer(requests++, bytes));
                if (fCloseHttp && bytes.startsWith("POST "))
                    s->disconnectFromHost();
            });
        });
        fPort = server.serverPort();
        fReady.release();
        exec();
    }

private:
    tAnswer fAnswer;
    bool fCloseHttp = false;
    QSemaphore fReady;
    std::atomic<quint16> fPort = 0;
};
