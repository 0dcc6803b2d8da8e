#include "SyncServer.h"

#include "SqlScript.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUuid>

using namespace Sync;

namespace {

QString resourceText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString tokenHash(const QString &token)
{
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QCborMap okAnswer()
{
    QCborMap m;
    m[Key::ok] = true;
    return m;
}

constexpr int kChunk = 400;

} // namespace

tSyncServerCore::tSyncServerCore(const QString &databaseFile)
    : fFile(QFileInfo(databaseFile).absoluteFilePath()),
      fConnection(QStringLiteral("vdsyncd-%1").arg(QUuid::createUuid().toString(QUuid::Id128)))
{
}

tSyncServerCore::~tSyncServerCore()
{
    if (fDb.isValid()) {
        fDb.close();
        fDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(fConnection);
    }
}

bool tSyncServerCore::Open(QString &error)
{
    const bool fresh = !QFileInfo::exists(fFile);
    fDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), fConnection);
    fDb.setDatabaseName(fFile);
    if (!fDb.open()) {
        error = fDb.lastError().text();
        return false;
    }
    QSqlQuery q(fDb);
    q.exec(QStringLiteral("PRAGMA busy_timeout = 5000"));
    if (fresh) {
        fDb.transaction();
        for (const QString &r : {QStringLiteral(":/database/schema.sql"), QStringLiteral(":/database/seed.sql")}) {
            const QList<tScriptError> errors = RunStatements(fDb, resourceText(r), QStringLiteral(";"));
            if (!errors.isEmpty()) {
                fDb.rollback();
                error = errors.first().message;
                return false;
            }
        }
        fDb.commit();
    }
    // The server stamps and writes tombstones itself, with its own clock in
    // the protocol's format; the local triggers must neither renumber nor stamp.
    const QStringList setup{
        QStringLiteral("UPDATE System SET TriggerStatus = 0"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS UniqueSequences (TableName TEXT PRIMARY KEY, LastID INTEGER NOT NULL)"),
    };
    for (const QString &s : setup)
        if (!q.exec(s)) {
            error = SqlErrorText(q);
            return false;
        }
    for (const tTableInfo &t : Tables()) {
        q.prepare(QStringLiteral("INSERT OR IGNORE INTO ChangeLog (TabName, LastEdit, TypeEdit) VALUES (?, ?, 0)"));
        q.addBindValue(t.name);
        q.addBindValue(Now());
        if (!q.exec()) {
            error = SqlErrorText(q);
            return false;
        }
        if (fresh && !q.exec(QStringLiteral("UPDATE %1 SET LastPub = '%2' WHERE LastPub IS NULL")
                                 .arg(Quoted(t.name), Now()))) {
            error = SqlErrorText(q);
            return false;
        }
    }
    return true;
}

QString tSyncServerCore::AddClient(int zdroj, const QString &description)
{
    QByteArray raw(24, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(raw.data()), raw.size() / 4);
    const QString token = QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    QSqlQuery q(fDb);
    q.prepare(QStringLiteral("INSERT INTO SysUQID (ZID, PCID, Popis, CreateDate, LastUse) VALUES (?, ?, ?, ?, ?)"));
    q.addBindValue(zdroj);
    q.addBindValue(tokenHash(token));
    q.addBindValue(description);
    q.addBindValue(Now());
    q.addBindValue(Now());
    return q.exec() ? token : QString();
}

void tSyncServerCore::SetFaults(const tSyncFaults &faults)
{
    QMutexLocker lock(&fFaultsMutex);
    fFaults = faults;
    fRequests = 0;
}

tSyncFaults tSyncServerCore::Faults() const
{
    QMutexLocker lock(&fFaultsMutex);
    return fFaults;
}

bool tSyncServerCore::DropDue()
{
    QMutexLocker lock(&fFaultsMutex);
    if (fFaults.dropAfter < 0)
        return false;
    if (fRequests < fFaults.dropAfter) {
        ++fRequests;
        return false;
    }
    fFaults.dropAfter = -1;
    return true;
}

QString tSyncServerCore::Now() const
{
    return NowStamp(Faults().clockSkewMs);
}

QStringList tSyncServerCore::columns(const QString &table)
{
    auto it = fColumns.find(table);
    if (it != fColumns.end())
        return *it;
    QStringList names;
    QSqlQuery q(fDb);
    if (q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(Quoted(table))))
        while (q.next())
            names << q.value(1).toString();
    fColumns.insert(table, names);
    return names;
}

bool tSyncServerCore::synchronised(const QString &table)
{
    if (!FindTable(table))
        return false;
    QSqlQuery q(fDb);
    q.prepare(QStringLiteral("SELECT count(*) FROM ChangeLog WHERE TypeEdit = 0 AND TabName = ?"));
    q.addBindValue(table);
    return q.exec() && q.next() && q.value(0).toInt() > 0;
}

bool tSyncServerCore::authenticate(const QCborMap &request, tClient &client, QString &error)
{
    const QCborValue token = request.value(Key::token);
    if (!token.isString() || token.toString().isEmpty()) {
        error = QStringLiteral("Chybí přístupový klíč.");
        return false;
    }
    QSqlQuery q(fDb);
    q.prepare(QStringLiteral("SELECT UQID, ZID FROM SysUQID WHERE PCID = ?"));
    q.addBindValue(tokenHash(token.toString()));
    if (!q.exec() || !q.next()) {
        error = QStringLiteral("Neplatný přístupový klíč.");
        return false;
    }
    client.zdroj = q.value(1).toInt();
    const qint64 uqid = q.value(0).toLongLong();
    q.prepare(QStringLiteral("UPDATE SysUQID SET LastUse = ? WHERE UQID = ?"));
    q.addBindValue(Now());
    q.addBindValue(uqid);
    q.exec();
    return true;
}

QCborMap tSyncServerCore::Handle(const QCborMap &request)
{
    const QCborValue version = request.value(Key::v);
    if (!version.isInteger() || version.toInteger() != kProtocolVersion)
        return ErrorAnswer(QStringLiteral("Nepodporovaná verze protokolu."));
    const QCborValue opValue = request.value(Key::op);
    if (!opValue.isString())
        return ErrorAnswer(QStringLiteral("Chybí příkaz."));
    const QString op = opValue.toString();
    tClient client;
    QString error;
    if (!authenticate(request, client, error))
        return ErrorAnswer(error);
    if (Faults().failOps.contains(op))
        return ErrorAnswer(QStringLiteral("Příkaz „%1“ na serveru selhal.").arg(op));
    if (op == QLatin1String("hello")) {
        QCborMap m = okAnswer();
        m[Key::zdroj] = client.zdroj;
        m[Key::now] = Now();
        return m;
    }
    if (op == QLatin1String("now")) {
        QCborMap m = okAnswer();
        m[Key::now] = Now();
        return m;
    }
    if (op == QLatin1String("tables"))
        return opTables();
    const QCborValue tableValue = request.value(Key::table);
    const QString table = tableValue.isString() ? tableValue.toString() : QString();
    static const QStringList tableOps{QStringLiteral("keys"),  QStringLiteral("tombstones"), QStringLiteral("delete"),
                                      QStringLiteral("twin"),  QStringLiteral("rows"),       QStringLiteral("put"),
                                      QStringLiteral("uniqueId")};
    if (!tableOps.contains(op))
        return ErrorAnswer(QStringLiteral("Neznámý příkaz „%1“.").arg(op.left(40)));
    if (!synchronised(table))
        return ErrorAnswer(QStringLiteral("Tabulka „%1“ se nesynchronizuje.").arg(table.left(40)));
    // One operation is one transaction: a half-done request leaves nothing.
    fDb.transaction();
    QCborMap answer;
    if (op == QLatin1String("keys"))
        answer = opKeys(table, request);
    else if (op == QLatin1String("tombstones"))
        answer = opTombstones(table, request);
    else if (op == QLatin1String("delete"))
        answer = opDelete(table, request, client);
    else if (op == QLatin1String("twin"))
        answer = opTwin(table, request);
    else if (op == QLatin1String("rows"))
        answer = opRows(table, request);
    else if (op == QLatin1String("put"))
        answer = opPut(table, request, client);
    else
        answer = opUniqueId(table);
    if (answer.value(Key::ok).toBool())
        fDb.commit();
    else
        fDb.rollback();
    return answer;
}

QCborMap tSyncServerCore::opTables()
{
    QSqlQuery q(fDb);
    if (!q.exec(QStringLiteral("SELECT TabName FROM ChangeLog WHERE TypeEdit = 0 ORDER BY TabName DESC")))
        return ErrorAnswer(SqlErrorText(q));
    QCborArray tables;
    while (q.next())
        if (FindTable(q.value(0).toString()))
            tables.append(q.value(0).toString());
    QCborMap m = okAnswer();
    m[Key::tables] = tables;
    return m;
}

QCborMap tSyncServerCore::opKeys(const QString &table, const QCborMap &request)
{
    const QCborValue since = request.value(Key::since);
    QString sql = QStringLiteral("SELECT ID, LastEdit, LastPub FROM %1").arg(Quoted(table));
    if (since.isString())
        sql += QStringLiteral(" WHERE (%1 > ?) OR (ID < 1)").arg(NormStampSql(QStringLiteral("LastPub")));
    sql += QStringLiteral(" ORDER BY ID");
    QSqlQuery q(fDb);
    q.setForwardOnly(true);
    q.prepare(sql);
    if (since.isString())
        q.addBindValue(NormStamp(since.toString()));
    if (!q.exec())
        return ErrorAnswer(SqlErrorText(q));
    QCborArray keys;
    while (q.next()) {
        QCborArray k;
        k.append(q.value(0).toLongLong());
        k.append(q.value(1).isNull() ? QCborValue(QCborValue::Null) : QCborValue(NormStamp(q.value(1).toString())));
        k.append(q.value(2).isNull() ? QCborValue(QCborValue::Null) : QCborValue(NormStamp(q.value(2).toString())));
        keys.append(k);
    }
    QCborMap m = okAnswer();
    m[Key::keys] = keys;
    return m;
}

QCborMap tSyncServerCore::opTombstones(const QString &table, const QCborMap &request)
{
    const QCborValue since = request.value(Key::since);
    QString sql = QStringLiteral("SELECT ID FROM Deleted WHERE TableName = ?");
    if (since.isString())
        sql += QStringLiteral(" AND %1 > ?").arg(NormStampSql(QStringLiteral("Tick")));
    QSqlQuery q(fDb);
    q.prepare(sql);
    q.addBindValue(table);
    if (since.isString())
        q.addBindValue(NormStamp(since.toString()));
    if (!q.exec())
        return ErrorAnswer(SqlErrorText(q));
    QList<qint64> ids;
    while (q.next())
        ids << q.value(0).toLongLong();
    QCborMap m = okAnswer();
    m[Key::ids] = WriteIds(ids);
    return m;
}

bool tSyncServerCore::mayWrite(const QString &table, const QVariant &owner, const tClient &client)
{
    const tTableInfo *info = FindTable(table);
    if (!info || info->owner.isEmpty())
        return true;
    const qint64 author = owner.toLongLong();
    if (author == client.zdroj)
        return true;
    // An author's own row belongs to that author alone.
    if (table == QLatin1String("Zdroje"))
        return false;
    if (author == 0 || author == 9998 || author == 9999)
        return true;
    QSqlQuery q(fDb);
    q.prepare(QStringLiteral("SELECT Status FROM Zdroje WHERE ID = ?"));
    q.addBindValue(author);
    if (!q.exec() || !q.next())
        return false;
    const int status = q.value(0).toInt();
    if (status == 1)
        return true;
    if (status != 2)
        return false;
    q.prepare(QStringLiteral("SELECT Certifikovany FROM Zdroje WHERE ID = ?"));
    q.addBindValue(client.zdroj);
    return q.exec() && q.next() && q.value(0).toInt() == 1;
}

QCborMap tSyncServerCore::opDelete(const QString &table, const QCborMap &request, const tClient &client)
{
    QList<qint64> ids;
    if (!ReadIds(request.value(Key::ids), ids))
        return ErrorAnswer(QStringLiteral("Seznam klíčů není platný."));
    const tTableInfo *info = FindTable(table);
    const QString owner = info->owner;
    const QString reference = ReferenceColumn(table);
    QCborArray results;
    QSqlQuery q(fDb);
    for (qint64 id : ids) {
        QCborMap r;
        r[Key::id] = id;
        q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?")
                      .arg(owner.isEmpty() ? QStringLiteral("ID") : Quoted(owner), Quoted(table)));
        q.addBindValue(id);
        if (!q.exec()) {
            r[Key::ok] = false;
            r[Key::error] = SqlErrorText(q);
        } else if (!q.next()) {
            r[Key::ok] = true; // gone already: the deletion has arrived
        } else if (table == QLatin1String("Zdroje")) {
            r[Key::ok] = false;
            r[Key::error] = QStringLiteral("Autora nelze v programu odstranit!");
        } else if (!mayWrite(table, owner.isEmpty() ? QVariant() : q.value(0), client)) {
            r[Key::ok] = false;
            r[Key::error] = QStringLiteral("Záznam %1 tabulky %2 patří jinému autorovi.").arg(id).arg(table);
        } else {
            const QString now = Now();
            bool ok = true;
            if (!reference.isEmpty()) {
                // The constructions fall back to the empty row; clients must hear of it.
                q.prepare(QStringLiteral("UPDATE Konstrukce SET LastPub = ? WHERE %1 = ?").arg(Quoted(reference)));
                q.addBindValue(now);
                q.addBindValue(id);
                ok = q.exec();
            }
            if (ok) {
                q.prepare(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(Quoted(table)));
                q.addBindValue(id);
                ok = q.exec();
            }
            if (ok) {
                q.prepare(QStringLiteral("INSERT INTO Deleted (TableName, ID, Tick) VALUES (?, ?, ?)"));
                q.addBindValue(table);
                q.addBindValue(id);
                q.addBindValue(now);
                ok = q.exec();
            }
            r[Key::ok] = ok;
            if (!ok)
                r[Key::error] = SqlErrorText(q);
        }
        results.append(r);
    }
    QCborMap m = okAnswer();
    m[Key::results] = results;
    return m;
}

QCborMap tSyncServerCore::opTwin(const QString &table, const QCborMap &request)
{
    const QCborValue valuesValue = request.value(Key::values);
    if (!valuesValue.isMap())
        return ErrorAnswer(QStringLiteral("Chybí hodnoty hledaného záznamu."));
    const QCborMap values = valuesValue.toMap();
    const tTableInfo *info = FindTable(table);
    QStringList conditions;
    QVariantList binds;
    for (const QString &c : info->unique) {
        QVariant v;
        if (!values.contains(c) || !FromCbor(values.value(c), v))
            return ErrorAnswer(QStringLiteral("Chybí hodnota sloupce „%1“.").arg(c));
        conditions << QStringLiteral("%1 IS ?").arg(Quoted(c));
        binds << v;
    }
    QSqlQuery q(fDb);
    q.prepare(QStringLiteral("SELECT ID FROM %1 WHERE %2 ORDER BY ID").arg(Quoted(table), conditions.join(QStringLiteral(" AND "))));
    for (const QVariant &v : binds)
        q.addBindValue(v);
    if (!q.exec())
        return ErrorAnswer(SqlErrorText(q));
    QList<qint64> ids;
    while (q.next())
        ids << q.value(0).toLongLong();
    if (ids.size() == 1 && Faults().duplicateTwins)
        ids << ids.first();
    QCborMap m = okAnswer();
    m[Key::ids] = WriteIds(ids);
    return m;
}

QCborMap tSyncServerCore::opRows(const QString &table, const QCborMap &request)
{
    QList<qint64> ids;
    if (!ReadIds(request.value(Key::ids), ids))
        return ErrorAnswer(QStringLiteral("Seznam klíčů není platný."));
    QCborArray rows;
    QSqlQuery q(fDb);
    q.setForwardOnly(true);
    for (qsizetype from = 0; from < ids.size(); from += kChunk) {
        const QList<qint64> part = ids.mid(from, kChunk);
        q.prepare(QStringLiteral("SELECT * FROM %1 WHERE ID IN (%2) ORDER BY ID").arg(Quoted(table), Placeholders(part.size())));
        for (qint64 id : part)
            q.addBindValue(id);
        if (!q.exec())
            return ErrorAnswer(SqlErrorText(q));
        while (q.next()) {
            const QSqlRecord r = q.record();
            QCborMap row;
            for (int i = 0; i < r.count(); ++i)
                row[r.fieldName(i)] = ToCbor(r.value(i));
            rows.append(row);
        }
    }
    QCborMap m = okAnswer();
    m[Key::rows] = rows;
    return m;
}

QString tSyncServerCore::putRow(const QString &table, const QCborMap &row, const tClient &client, qint64 &id)
{
    const QStringList cols = columns(table);
    const QCborMap values = row.value(Key::values).toMap();
    const bool isNew = row.value(Key::isNew).toBool();
    QVariantMap data;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        if (!it.key().isString())
            return QStringLiteral("Neplatný název sloupce.");
        const QString c = it.key().toString();
        if (!cols.contains(c))
            return QStringLiteral("Neznámý sloupec „%1“.").arg(c.left(40));
        if (IsLocalOnlyColumn(c))
            continue;
        QVariant v;
        if (!FromCbor(it.value(), v))
            return QStringLiteral("Neplatná hodnota sloupce „%1“.").arg(c);
        data.insert(c, v);
    }
    const QVariant idValue = data.value(QStringLiteral("ID"));
    id = idValue.toLongLong();
    if (idValue.typeId() != QMetaType::LongLong || id < 1)
        return QStringLiteral("Záznam nemá číslo serveru.");
    if (Faults().refuseTables.contains(table))
        return QStringLiteral("Server záznam %1 tabulky %2 odmítl.").arg(id).arg(table);
    const tTableInfo *info = FindTable(table);
    QSqlQuery q(fDb);
    q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?")
                  .arg(info->owner.isEmpty() ? QStringLiteral("ID") : Quoted(info->owner), Quoted(table)));
    q.addBindValue(id);
    if (!q.exec())
        return SqlErrorText(q);
    const bool exists = q.next();
    if (exists && isNew)
        return QStringLiteral("PRIMARY KEY: záznam %1 tabulky %2 na serveru již je.").arg(id).arg(table);
    if (!exists && !isNew)
        return QStringLiteral("Záznam %1 tabulky %2 na serveru není.").arg(id).arg(table);
    if (!info->owner.isEmpty()) {
        if (exists && !mayWrite(table, q.value(0), client))
            return QStringLiteral("Záznam %1 tabulky %2 patří jinému autorovi.").arg(id).arg(table);
        if (!mayWrite(table, data.value(info->owner), client))
            return QStringLiteral("Záznam %1 tabulky %2 nelze zapsat za jiného autora.").arg(id).arg(table);
    }
    // Only the server certifies authors.
    if (table == QLatin1String("Zdroje")) {
        if (isNew)
            data.insert(QStringLiteral("Certifikovany"), 0);
        else
            data.remove(QStringLiteral("Certifikovany"));
    }
    data.insert(QStringLiteral("LastPub"), Now());
    QStringList names;
    QVariantList binds;
    for (auto it = data.constBegin(); it != data.constEnd(); ++it) {
        names << Quoted(it.key());
        binds << it.value();
    }
    if (isNew) {
        q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(Quoted(table), names.join(u','), Placeholders(names.size())));
    } else {
        QStringList sets;
        for (const QString &n : names)
            sets << n + QStringLiteral(" = ?");
        q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE ID = ?").arg(Quoted(table), sets.join(u',')));
        binds << id;
    }
    for (const QVariant &v : binds)
        q.addBindValue(v);
    if (!q.exec())
        return SqlErrorText(q);
    return {};
}

QCborMap tSyncServerCore::opPut(const QString &table, const QCborMap &request, const tClient &client)
{
    const QCborValue rowsValue = request.value(Key::rows);
    if (!rowsValue.isArray())
        return ErrorAnswer(QStringLiteral("Chybí záznamy."));
    QCborArray results;
    QSqlQuery sp(fDb);
    int n = 0;
    for (const QCborValue &rowValue : rowsValue.toArray()) {
        QCborMap r;
        qint64 id = 0;
        QString error;
        if (!rowValue.isMap() || !rowValue.toMap().value(Key::values).isMap()) {
            error = QStringLiteral("Záznam není mapa hodnot.");
        } else {
            // A refused row leaves nothing behind, the rows around it stay.
            const QString name = QStringLiteral("row%1").arg(n++);
            sp.exec(QStringLiteral("SAVEPOINT ") + name);
            error = putRow(table, rowValue.toMap(), client, id);
            if (!error.isEmpty())
                sp.exec(QStringLiteral("ROLLBACK TO ") + name);
            sp.exec(QStringLiteral("RELEASE ") + name);
        }
        r[Key::id] = id;
        r[Key::ok] = error.isEmpty();
        if (!error.isEmpty())
            r[Key::error] = error;
        results.append(r);
    }
    QCborMap m = okAnswer();
    m[Key::results] = results;
    return m;
}

QCborMap tSyncServerCore::opUniqueId(const QString &table)
{
    QSqlQuery q(fDb);
    q.prepare(QStringLiteral("SELECT max(COALESCE((SELECT LastID FROM UniqueSequences WHERE TableName = ?), 0), "
                             "COALESCE((SELECT max(ID) FROM %1), 0), "
                             "COALESCE((SELECT max(ID) FROM Deleted WHERE TableName = ?), 0)) + 1")
                  .arg(Quoted(table)));
    q.addBindValue(table);
    q.addBindValue(table);
    if (!q.exec() || !q.next())
        return ErrorAnswer(SqlErrorText(q));
    const qint64 id = q.value(0).toLongLong();
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO UniqueSequences (TableName, LastID) VALUES (?, ?)"));
    q.addBindValue(table);
    q.addBindValue(id);
    if (!q.exec())
        return ErrorAnswer(SqlErrorText(q));
    QCborMap m = okAnswer();
    m[Key::id] = id;
    return m;
}

// --- Network -------------------------------------------------------------------

tSyncServer::tSyncServer(tSyncServerCore &core, QObject *parent)
    : QObject(parent), fCore(core), fServer(new QTcpServer(this))
{
    connect(fServer, &QTcpServer::newConnection, this, &tSyncServer::onConnection);
}

tSyncServer::~tSyncServer() = default;

bool tSyncServer::Listen(const QString &host, quint16 port, QString &error)
{
    QHostAddress address;
    if (host.isEmpty() || host == QLatin1String("localhost"))
        address = QHostAddress::LocalHost;
    else if (!address.setAddress(host)) {
        error = QStringLiteral("Adresa „%1“ není platná.").arg(host);
        return false;
    }
    if (!fServer->listen(address, port)) {
        error = fServer->errorString();
        return false;
    }
    return true;
}

quint16 tSyncServer::Port() const
{
    return fServer->serverPort();
}

void tSyncServer::onConnection()
{
    while (QTcpSocket *socket = fServer->nextPendingConnection()) {
        fPeers.insert(socket, tPeer());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            fPeers.remove(socket);
            socket->deleteLater();
        });
    }
}

void tSyncServer::answerHttp(QTcpSocket *socket, int status, const QByteArray &body)
{
    const QByteArray reason = status == 200 ? "OK" : status == 404 ? "Not Found" : status == 413 ? "Payload Too Large" : "Bad Request";
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    head += "Content-Type: " + ContentType().toLatin1() + "\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head + body);
    socket->disconnectFromHost();
}

void tSyncServer::onData(QTcpSocket *socket)
{
    auto it = fPeers.find(socket);
    if (it == fPeers.end())
        return;
    tPeer &peer = *it;
    const QByteArray bytes = socket->readAll();
    if (peer.mode == tPeer::Unknown) {
        peer.buffer += bytes;
        if (peer.buffer.size() < 5)
            return;
        if (peer.buffer.startsWith("POST ")) {
            peer.mode = tPeer::Http;
        } else {
            peer.mode = tPeer::Framed;
            peer.decoder.Feed(peer.buffer);
            peer.buffer.clear();
        }
    } else if (peer.mode == tPeer::Framed) {
        peer.decoder.Feed(bytes);
    } else {
        peer.buffer += bytes;
    }

    if (peer.mode == tPeer::Framed) {
        for (;;) {
            QCborMap request;
            QString error;
            const auto result = peer.decoder.Next(request, error);
            if (result == Sync::tFrameDecoder::NeedMore)
                return;
            if (result == Sync::tFrameDecoder::Error) {
                socket->write(EncodeFrame(ErrorAnswer(error)));
                socket->disconnectFromHost();
                return;
            }
            if (fCore.DropDue()) {
                socket->abort();
                return;
            }
            socket->write(EncodeFrame(fCore.Handle(request)));
        }
    }

    // HTTP: one request per connection, its body one message.
    const qsizetype end = peer.buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        if (peer.buffer.size() > 16 * 1024)
            answerHttp(socket, 400, QCborValue(ErrorAnswer(QStringLiteral("Hlavička je příliš dlouhá."))).toCbor());
        return;
    }
    const QList<QByteArray> lines = peer.buffer.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() < 2 || requestLine[1] != HttpPath().toLatin1()) {
        answerHttp(socket, 404, QCborValue(ErrorAnswer(QStringLiteral("Neznámá adresa."))).toCbor());
        return;
    }
    qint64 length = -1;
    for (const QByteArray &line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length") {
            bool ok = false;
            length = line.mid(colon + 1).trimmed().toLongLong(&ok);
            if (!ok)
                length = -1;
        }
    }
    if (length < 0 || length > qint64(kMaxFrame)) {
        answerHttp(socket, length < 0 ? 400 : 413, QCborValue(ErrorAnswer(QStringLiteral("Chybná délka zprávy."))).toCbor());
        return;
    }
    if (peer.buffer.size() < end + 4 + length)
        return;
    const QByteArray body = peer.buffer.mid(end + 4, length);
    peer.buffer.clear();
    QCborMap request;
    QString error;
    if (!DecodeMessage(body, request, error)) {
        answerHttp(socket, 400, QCborValue(ErrorAnswer(error)).toCbor());
        return;
    }
    if (fCore.DropDue()) {
        socket->abort();
        return;
    }
    answerHttp(socket, 200, QCborValue(fCore.Handle(request)).toCbor());
}
