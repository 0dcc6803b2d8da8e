#pragma once
// The office's synchronisation server as the whole-program tests start it.

#include "SyncServer.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>

#include <memory>

// The office's server on the loopback, in this thread, with a token for author 150.
struct tOfficeServer
{
    // One value of the server's database, read beside the server.
    QVariant value(const QString &sql, const QVariantList &values = {}) const
    {
        const QString name = QUuid::createUuid().toString();
        QVariant result;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(dir.filePath(QStringLiteral("server.db")));
            if (db.open()) {
                QSqlQuery q(db);
                q.prepare(sql);
                for (const QVariant &v : values)
                    q.addBindValue(v);
                if (q.exec() && q.next())
                    result = q.value(0);
            }
        }
        QSqlDatabase::removeDatabase(name);
        return result;
    }

    QTemporaryDir dir;
    tSyncServerCore core{dir.filePath(QStringLiteral("server.db"))};
    std::unique_ptr<tSyncServer> server;
    QString token, address;

    bool start(QString &error)
    {
        if (!core.Open(error))
            return false;
        token = core.AddClient(150);
        server = std::make_unique<tSyncServer>(core);
        if (!server->Listen(QStringLiteral("127.0.0.1"), 0, error))
            return false;
        address = QStringLiteral("127.0.0.1:%1").arg(server->Port());
        return true;
    }
};
