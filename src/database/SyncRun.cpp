// One synchronisation run: table by table, deletions both ways, the key scan,
// numbering of new local records, and the rows copied whichever way the
// change went.

#include "Errors.h"
#include "SyncClient.h"
#include "Tdm.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <utility>

using namespace Sync;

namespace {

constexpr int kChunk = 400;

// The server keeps a blank where the client keeps an empty text.
QCborValue toServer(const QVariant &v)
{
    if (!v.isNull() && v.typeId() == QMetaType::QString && v.toString().isEmpty())
        return QCborValue(QStringLiteral(" "));
    return ToCbor(v);
}

QVariant fromServer(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString && v.toString() == QLatin1String(" "))
        return QVariant(QStringLiteral("")); // empty, not null: a null would break NOT NULL
    return v;
}

// The stamp at the start of its second, to compare with the whole seconds
// the local triggers write.
QString wholeSecond(const QString &stamp)
{
    return stamp.left(19) + QStringLiteral(".000");
}

struct tKey
{
    qint64 id = 0;
    QString lastEdit, lastPub;
};

class tRun
{
public:
    tRun(TServer &server, QSqlDatabase db) : s(server), db(std::move(db)) {}
    void Table(const QString &table);
    void log(const QString &text)
    {
        if (s.OnLog)
            s.OnLog(text);
    }
    QSqlQuery exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw Exception(QStringLiteral("Chyba místní databáze: %1").arg(SqlErrorText(q)));
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec())
            throw Exception(QStringLiteral("Chyba místní databáze: %1").arg(SqlErrorText(q)));
        return q;
    }
    // A local statement whose failure is an error of the run but does not end it.
    bool tryExec(const QString &sql, const QVariantList &values, QString &error)
    {
        QSqlQuery q(db);
        if (!q.prepare(sql)) {
            error = SqlErrorText(q);
            return false;
        }
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec()) {
            error = SqlErrorText(q);
            return false;
        }
        return true;
    }
    bool inSavepoint(const std::function<bool(QString &)> &work, QString &error)
    {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SAVEPOINT sync_row"));
        const bool ok = work(error);
        if (!ok)
            q.exec(QStringLiteral("ROLLBACK TO sync_row"));
        q.exec(QStringLiteral("RELEASE sync_row"));
        return ok;
    }

    // Runs statement (a pattern of the quoted table as %1 and the keys'
    // placeholders as %2) over the keys in chunks, each chunk bound after
    // the values before it, and hands each chunk's query to each: one
    // statement for all keys would pass the limit of bound parameters.
    template<typename Each>
    void overChunks(const QString &statement, const QString &table, const QList<qint64> &ids,
                    const QVariantList &before, Each &&each)
    {
        for (qsizetype from = 0; from < ids.size(); from += kChunk) {
            const QList<qint64> part = ids.mid(from, kChunk);
            QVariantList values = before;
            for (qint64 id : part)
                values << id;
            QSqlQuery q = exec(statement.arg(Quoted(table), Placeholders(part.size())), values);
            each(q);
        }
    }

    // A list the server answers in pages (tombstones, keys): asked for page
    // by page, each after the last key of the one before, until no more come.
    // An older server, which does not page, answers the whole list at once.
    template<typename Each>
    void pages(const QString &op, const QString &table, QCborMap args, const QString &listKey, Each &&each)
    {
        args[Key::page] = true;
        for (;;) {
            const QCborMap answer = s.Call(op, table, args);
            const QCborValue list = answer.value(listKey);
            if (!list.isArray())
                throw Exception(QStringLiteral("Server odpověděl nesrozumitelně: chybí seznam."));
            const QCborArray items = list.toArray();
            qint64 last = 0;
            for (const QCborValue &item : items)
                last = each(item);
            if (!answer.value(Key::more).toBool())
                return;
            if (items.isEmpty() || (args.contains(Key::after) && last <= args.value(Key::after).toInteger()))
                throw Exception(QStringLiteral("Server odpověděl nesrozumitelně: další část seznamu nepostoupila."));
            args[Key::after] = last;
        }
    }

    QStringList localColumns(const QString &table)
    {
        QStringList names;
        QSqlQuery q = exec(QStringLiteral("PRAGMA table_info(%1)").arg(Quoted(table)));
        while (q.next())
            names << q.value(1).toString();
        return names;
    }

    void phaseDeletions(const QString &table);
    std::vector<tKey> localKeys(const QString &table);
    std::vector<tKey> serverKeys(const QString &table);
    // The key the row ends with: the server number, a twin's (the local row
    // gone), or 0 when the row cannot be numbered now.
    qint64 assignServerID(const QString &table, qint64 k, std::set<qint64> &collected, bool *isTwin = nullptr);
    // The server's rows equal to local row k in the table's unique columns;
    // `found` is false when there is no local row k.
    QList<qint64> serverTwins(const QString &table, qint64 k, bool *found = nullptr);
    // Local row k, refused by the server because the server already holds
    // its twin under another key (two installations published the same
    // record at once), gives way to that twin. True when it did.
    bool giveWayToTwin(const QString &table, qint64 k, QList<qint64> &confirmed);
    // The server's rows of the keys, a page at a time as they come: `page`
    // gets the rows of a page and the largest key up to which every key
    // asked for has had its answer (a key without a row there is not on the
    // server). So a run holds one page of rows, never a whole table's.
    void serverPages(const QString &table, const QList<qint64> &ids,
                     const std::function<void(const QList<QCborMap> &, qint64)> &page);
    QList<QCborMap> fetchRows(const QString &table, const QList<qint64> &ids);
    void phaseRows(const QString &table, const std::set<qint64> &keys);
    // Undoes what the local deletions the server refused did to the
    // constructions, once the refused rows are back.
    void undoRefusedFallbacks(const QString &table);
    bool writeLocal(const QString &table, const QCborMap &row, bool isNew, QString &error);
    QCborMap rowForServer(const QSqlRecord &r);

    TServer &s;
    QSqlDatabase db;
    QStringList columns;
    // The database journals what its deletions did (DeletedRefs).
    bool journal = false;
    int pulled = 0, pushed = 0, deletedHere = 0, deletedThere = 0, numbered = 0;
    // Local deletions the server has not confirmed yet: the run brings none
    // of these rows back.
    std::set<qint64> stillDeleted;
    // Rows of the server too large to travel: never taken for missing there.
    std::set<qint64> tooLargeThere;
    // Local deletions the server refused: its rows come back in this run.
    std::set<qint64> restoreDeleted;
    // Keys the server handed out to rows of this table in this run.
    std::set<qint64> numberedNow;
    // The server refused this author further keys (its room there is full).
    bool keysRefused = false;
    // Local rows with a key of their own (not the server's) numbered now:
    // the row to send, or the server's twin to take in its place.
    void numberOwnKey(const QString &table, qint64 k, const std::function<void(QCborMap, qsizetype)> &queuePut,
                      QList<qint64> &confirmed);
};

void tRun::phaseDeletions(const QString &table)
{
    QCborMap args;
    if (!s.UpdateAllRecords && !s.ServerRange.CasOd.isEmpty())
        args[Key::since] = s.ServerRange.CasOd;
    QList<qint64> gone;
    pages(QStringLiteral("tombstones"), table, args, Key::ids, [&gone](const QCborValue &id) {
        if (!id.isInteger())
            throw Exception(QStringLiteral("Server odpověděl nesrozumitelně: neplatný seznam smazaných záznamů."));
        gone << id.toInteger();
        return gone.last();
    });
    overChunks(QStringLiteral("DELETE FROM %1 WHERE ID IN (%2)"), table, gone, {},
               [this](QSqlQuery &q) { deletedHere += q.numRowsAffected(); });
    exec(QStringLiteral("DELETE FROM Deleted WHERE ID < 1"));
    // A row that never reached the server is gone for good: what its
    // deletion did here stays.
    if (journal)
        exec(QStringLiteral("UPDATE DeletedRefs SET Outcome = 1 WHERE ID < 1 AND Outcome = 0"));

    QList<qint64> mine;
    stillDeleted.clear();
    QSqlQuery q = exec(QStringLiteral("SELECT DISTINCT ID FROM Deleted WHERE TableName = ?"), {table});
    while (q.next()) {
        mine << q.value(0).toLongLong();
        stillDeleted.insert(mine.last());
    }
    q = QSqlQuery();
    for (qsizetype from = 0; from < mine.size(); from += kMaxIds) {
        QCborMap del;
        del[Key::ids] = WriteIds(mine.mid(from, kMaxIds));
        QCborMap answer;
        try {
            answer = s.Call(QStringLiteral("delete"), table, del);
        } catch (const Exception &e) {
            // The tombstones stay for the next run.
            s.AddError(e.message());
            return;
        }
        for (const QCborValue &r : answer.value(Key::results).toArray()) {
            const QCborMap m = r.toMap();
            const qint64 id = m.value(Key::id).toInteger();
            // Either way the deletion has had its answer: offered once, its
            // tombstone goes. A row the server keeps comes back from it, so
            // that the next run finds both sides in agreement instead of
            // offering the refused deletion again for ever.
            exec(QStringLiteral("DELETE FROM Deleted WHERE TableName = ? AND ID = ?"), {table, id});
            stillDeleted.erase(id);
            if (journal)
                exec(QStringLiteral("UPDATE DeletedRefs SET Outcome = ? WHERE TableName = ? AND ID = ?"),
                     {m.value(Key::ok).toBool() ? 1 : 2, table, id});
            if (m.value(Key::ok).toBool()) {
                ++deletedThere;
            } else {
                s.AddError(QStringLiteral("Záznam %1 tabulky %2 nelze na serveru smazat: %3 Záznam se vrací ze serveru.")
                               .arg(id).arg(table, m.value(Key::error).toString()));
                restoreDeleted.insert(id);
            }
        }
    }
}

std::vector<tKey> tRun::localKeys(const QString &table)
{
    QString sql = QStringLiteral("SELECT ID, LastEdit, LastPub FROM %1").arg(Quoted(table));
    QVariantList values;
    if (!s.UpdateAllRecords && !s.ClientRange.CasOd.isEmpty()) {
        // Changed since the last run, never numbered, never confirmed, or
        // confirmed by the last run.
        sql += QStringLiteral(" WHERE (%1 >= ?) OR (ID < 1) OR (LastPub IS NULL) OR (%2 = ?)")
                   .arg(NormStampSql(QStringLiteral("LastEdit")), NormStampSql(QStringLiteral("LastPub")));
        values << wholeSecond(s.ClientRange.CasOd) << s.ClientRange.CasOd;
    }
    sql += QStringLiteral(" ORDER BY ID");
    std::vector<tKey> keys;
    QSqlQuery q = exec(sql, values);
    while (q.next())
        keys.push_back({q.value(0).toLongLong(), NormStamp(q.value(1).toString()), NormStamp(q.value(2).toString())});
    return keys;
}

std::vector<tKey> tRun::serverKeys(const QString &table)
{
    QCborMap args;
    if (!s.UpdateAllRecords && !s.ServerRange.CasOd.isEmpty())
        args[Key::since] = s.ServerRange.CasOd;
    std::vector<tKey> keys;
    pages(QStringLiteral("keys"), table, args, Key::keys, [&keys](const QCborValue &k) {
        const QCborArray a = k.toArray();
        if (a.size() != 3 || !a.at(0).isInteger())
            throw Exception(QStringLiteral("Server odpověděl nesrozumitelně: neplatný klíč."));
        keys.push_back({a.at(0).toInteger(), NormStamp(a.at(1).toString()), NormStamp(a.at(2).toString())});
        return keys.back().id;
    });
    std::sort(keys.begin(), keys.end(), [](const tKey &a, const tKey &b) { return a.id < b.id; });
    return keys;
}

QList<qint64> tRun::serverTwins(const QString &table, qint64 k, bool *found)
{
    const tTableInfo *info = FindTable(table);
    QStringList cols;
    for (const QString &c : info->unique)
        cols << Quoted(c);
    QSqlQuery q = exec(QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(cols.join(u','), Quoted(table)), {k});
    const bool here = q.next();
    if (found)
        *found = here;
    if (!here)
        return {};
    QCborMap values;
    for (int i = 0; i < info->unique.size(); ++i)
        values[info->unique[i]] = toServer(q.value(i));
    q = QSqlQuery();
    QCborMap args;
    args[Key::values] = values;
    QList<qint64> twins;
    if (!ReadIds(s.Call(QStringLiteral("twin"), table, args).value(Key::ids), twins))
        throw Exception(QStringLiteral("Server odpověděl nesrozumitelně: neplatný výsledek hledání dvojčete."));
    return twins;
}

void tRun::serverPages(const QString &table, const QList<qint64> &ids,
                       const std::function<void(const QList<QCborMap> &, qint64)> &page)
{
    QList<qint64> wanted = ids;
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    qsizetype from = 0;
    while (from < wanted.size()) {
        const QList<qint64> part = wanted.mid(from, kMaxIds);
        QCborMap args;
        args[Key::ids] = WriteIds(part);
        args[Key::page] = true;
        const QCborMap answer = s.Call(QStringLiteral("rows"), table, args);
        const QCborValue rows = answer.value(Key::rows);
        if (!rows.isArray())
            throw Exception(QStringLiteral("Server odpověděl nesrozumitelně: chybí záznamy."));
        // The server answers in key order; with `more` it stopped after the
        // largest key it answered or skipped, and the rest is asked again.
        qint64 reached = std::numeric_limits<qint64>::min();
        QList<QCborMap> got;
        for (const QCborValue &r : rows.toArray()) {
            const QCborMap m = r.toMap();
            if (!m.value(QStringLiteral("ID")).isInteger())
                throw Exception(QStringLiteral("Server odpověděl nesrozumitelně: záznam bez čísla."));
            reached = qMax(reached, qint64(m.value(QStringLiteral("ID")).toInteger()));
            got << m;
        }
        QList<qint64> skipped;
        ReadIds(answer.value(Key::skipped), skipped);
        for (qint64 id : skipped) {
            reached = qMax(reached, id);
            tooLargeThere.insert(id);
            s.AddError(QStringLiteral("Záznam %1 tabulky %2 je na serveru příliš velký a nelze jej přenést.").arg(id).arg(table));
        }
        if (!answer.value(Key::more).toBool()) {
            from += part.size();
            page(got, part.last());
            continue;
        }
        const qsizetype next = std::upper_bound(wanted.begin() + from, wanted.end(), reached) - wanted.begin();
        if (next <= from)
            throw Exception(QStringLiteral("Server odpověděl nesrozumitelně: další část záznamů nepostoupila."));
        from = next;
        page(got, reached);
    }
}

QList<QCborMap> tRun::fetchRows(const QString &table, const QList<qint64> &ids)
{
    QList<QCborMap> result;
    serverPages(table, ids, [&result](const QList<QCborMap> &rows, qint64) { result << rows; });
    return result;
}

bool tRun::giveWayToTwin(const QString &table, qint64 k, QList<qint64> &confirmed)
{
    const QList<qint64> twins = serverTwins(table, k);
    if (twins.size() != 1 || twins.first() == k)
        return false;
    const qint64 twin = twins.first();
    const QList<QCborMap> rows = fetchRows(table, {twin});
    if (rows.size() != 1)
        return false;
    const bool haveTwin = exec(QStringLiteral("SELECT ID FROM %1 WHERE ID = ?").arg(Quoted(table)), {twin}).next();
    const QString reference = ReferenceColumn(table);
    QString error;
    const bool done = inSavepoint(
        [&](QString &e) {
            if (!reference.isEmpty()
                && !tryExec(QStringLiteral("UPDATE Konstrukce SET %1 = ? WHERE %1 = ?").arg(Quoted(reference)), {twin, k}, e))
                return false;
            return tryExec(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(Quoted(table)), {k}, e)
                && writeLocal(table, rows.first(), !haveTwin, e);
        },
        error);
    if (!done)
        return false;
    confirmed << twin;
    ++pulled;
    log(QStringLiteral("%1: záznam %2 nahrazen záznamem serveru %3").arg(table).arg(k).arg(twin));
    return true;
}

qint64 tRun::assignServerID(const QString &table, qint64 k, std::set<qint64> &collected, bool *isTwin)
{
    bool found = false;
    const QList<qint64> twins = serverTwins(table, k, &found);
    if (!found)
        return 0;
    if (twins.size() > 1)
        throw Exception(QStringLiteral("Výsledek má více záznamů (%1)!").arg(twins.size()));
    const QString reference = ReferenceColumn(table);
    if (isTwin)
        *isTwin = twins.size() == 1;
    if (twins.size() == 1) {
        const qint64 twin = twins.first();
        // Constructions using the local row follow it to its twin instead of
        // falling back to the empty row.
        if (!reference.isEmpty())
            exec(QStringLiteral("UPDATE Konstrukce SET %1 = ? WHERE %1 = ?").arg(Quoted(reference)), {twin, k});
        exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(Quoted(table)), {k});
        collected.insert(twin);
        log(QStringLiteral("%1: záznam %2 nahrazen záznamem serveru %3").arg(table).arg(k).arg(twin));
        return twin;
    }
    // The server hands no more keys to this author for now: the row stays
    // unnumbered here, and a later run numbers it.
    if (keysRefused)
        return 0;
    for (int attempt = 0;; ++attempt) {
        qint64 id = 0;
        try {
            id = s.UniqueID(table);
        } catch (const Exception &e) {
            if (s.LastRefusalCode() != QLatin1String("quota"))
                throw;
            s.AddError(e.message());
            keysRefused = true;
            return 0;
        }
        // A number this database already holds (a row copied in by hand)
        // cannot be taken: ask for the next one.
        if (exec(QStringLiteral("SELECT 1 FROM %1 WHERE ID = ?").arg(Quoted(table)), {id}).next()) {
            if (attempt >= 10)
                throw Exception(QStringLiteral("Záznam %1 tabulky %2 nelze očíslovat: čísla od serveru jsou tu již obsazena.")
                                    .arg(k)
                                    .arg(table));
            continue;
        }
        QString error;
        if (!tryExec(QStringLiteral("UPDATE %1 SET ID = ? WHERE ID = ?").arg(Quoted(table)), {id, k}, error))
            throw Exception(QStringLiteral("Záznam %1 tabulky %2 nelze očíslovat: %3").arg(k).arg(table, error));
        // Most tables carry the new number into the constructions by a
        // trigger; source documents have none.
        if (!reference.isEmpty())
            exec(QStringLiteral("UPDATE Konstrukce SET %1 = ? WHERE %1 = ?").arg(Quoted(reference)), {id, k});
        collected.insert(id);
        numberedNow.insert(id);
        ++numbered;
        return id;
    }
}

QCborMap tRun::rowForServer(const QSqlRecord &r)
{
    QCborMap values;
    for (int i = 0; i < r.count(); ++i) {
        const QString name = r.fieldName(i);
        if (IsLocalOnlyColumn(name))
            continue;
        values[name] = toServer(r.value(i));
    }
    return values;
}

bool tRun::writeLocal(const QString &table, const QCborMap &row, bool isNew, QString &error)
{
    QStringList names;
    QVariantList binds;
    qint64 id = 0;
    for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
        const QString c = it.key().toString();
        if (!columns.contains(c) || IsLocalOnlyColumn(c))
            continue;
        QVariant v;
        if (!FromCbor(it.value(), v)) {
            error = QStringLiteral("neplatná hodnota sloupce %1").arg(c);
            return false;
        }
        if (c == QLatin1String("ID"))
            id = v.toLongLong();
        names << Quoted(c);
        binds << fromServer(v);
    }
    if (id < 1) {
        error = QStringLiteral("záznam bez čísla");
        return false;
    }
    // A new author is shown or hidden the moment it arrives, by the policy.
    if (isNew && table == QLatin1String("Zdroje") && columns.contains(QStringLiteral("Aktivni"))) {
        const bool certified = row.value(QStringLiteral("Certifikovany")).toInteger() == 1;
        names << Quoted(QStringLiteral("Aktivni"));
        binds << (s.NewAuthorPolicy == 0 ? 1 : s.NewAuthorPolicy == 1 ? (certified ? 1 : 0) : 0);
    }
    if (isNew) {
        return tryExec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(Quoted(table), names.join(u','), Placeholders(names.size())),
                       binds, error);
    }
    QStringList sets;
    for (const QString &n : names)
        sets << n + QStringLiteral(" = ?");
    binds << id;
    return tryExec(QStringLiteral("UPDATE %1 SET %2 WHERE ID = ?").arg(Quoted(table), sets.join(u',')), binds, error);
}

void tRun::numberOwnKey(const QString &table, qint64 k, const std::function<void(QCborMap, qsizetype)> &queuePut,
                        QList<qint64> &confirmed)
{
    std::set<qint64> got;
    bool twin = false;
    const qint64 id = assignServerID(table, k, got, &twin);
    if (id == 0)
        return;
    if (const QString reference = ReferenceColumn(table); !reference.isEmpty()) {
        // Constructions that point to the row may have gone to the server
        // under the old key: changed now, they go again with the new one.
        exec(QStringLiteral("UPDATE Konstrukce SET LastEdit = ? WHERE %1 = ?").arg(Quoted(reference)),
             {s.ClientRange.CasDo.left(19), id});
    }
    QSqlQuery q = exec(QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(Quoted(table)), {id});
    const bool here = q.next();
    const QSqlRecord record = here ? q.record() : QSqlRecord();
    q = QSqlQuery();
    if (!twin) {
        QCborMap p;
        p[Key::isNew] = true;
        p[Key::values] = rowForServer(record);
        const qsizetype bytes = RowBytes(p[Key::values].toMap());
        if (bytes > kMaxRowBytes) {
            s.AddError(RowTooLargeText(table, id, bytes));
            return;
        }
        queuePut(p, bytes);
        log(QStringLiteral("%1: záznam %2 očíslován serverem jako %3").arg(table).arg(k).arg(id));
        return;
    }
    // Its twin on the server takes its place.
    const QList<QCborMap> rows = fetchRows(table, {id});
    if (rows.size() != 1)
        return;
    QString error;
    if (inSavepoint([&](QString &e) { return writeLocal(table, rows.first(), !here, e); }, error)) {
        confirmed << id;
        ++pulled;
    } else {
        s.AddError(QStringLiteral("Záznam %1 tabulky %2 nelze uložit: %3").arg(id).arg(table, error));
    }
}

void tRun::phaseRows(const QString &table, const std::set<qint64> &keys)
{
    const QList<qint64> ids(keys.begin(), keys.end());
    QList<qint64> confirmed;
    // New rows that could not be stored here wait for the end of the table:
    // a local twin under another key may give way to them meanwhile.
    QList<qint64> pullLater;
    auto pull = [&](qint64 id, const QCborMap &row, bool isNew, bool last = false) {
        QString error;
        if (inSavepoint([&](QString &e) { return writeLocal(table, row, isNew, e); }, error)) {
            confirmed << id;
            ++pulled;
        } else if (isNew && !last) {
            pullLater << id;
        } else {
            // The row is skipped, never deleted: nothing is lost on either side.
            s.AddError(QStringLiteral("Záznam %1 tabulky %2 nelze uložit: %3").arg(id).arg(table, error));
        }
    };
    // Changes of shared rows the server refused: its rows come back.
    QList<qint64> restore;
    // Local rows under keys of their own, to be numbered by the server.
    QList<qint64> ownKeys;
    // Rows waiting to go to the server: sent whenever they fill a request
    // (kMaxPutRows rows and, past the first, kMaxRowBytes bytes), so that
    // the run never holds more of them than one request.
    QCborArray puts;
    std::vector<qsizetype> putBytes;
    qsizetype putTotal = 0;
    const auto sendPuts = [&] {
        if (puts.isEmpty())
            return;
        QCborMap putArgs;
        putArgs[Key::rows] = puts;
        const QCborArray part = std::exchange(puts, QCborArray());
        putBytes.clear();
        putTotal = 0;
        const QCborMap answer = s.Call(QStringLiteral("put"), table, putArgs);
        const QCborArray results = answer.value(Key::results).toArray();
        for (qsizetype i = 0; i < results.size(); ++i) {
            const QCborMap m = results.at(i).toMap();
            const qint64 id = m.value(Key::id).toInteger();
            const bool isNew = i < part.size() && part.at(i).toMap().value(Key::isNew).toBool();
            const QString code = m.value(Key::code).toString();
            if (m.value(Key::ok).toBool()) {
                // The server stamps what it stores; both sides keep its stamp.
                if (m.value(Key::lastEdit).isString())
                    exec(QStringLiteral("UPDATE %1 SET LastEdit = ? WHERE ID = ?").arg(Quoted(table)),
                         {m.value(Key::lastEdit).toString(), id});
                confirmed << id;
                ++pushed;
            } else if (!isNew && (code == QLatin1String("shared") || code == QLatin1String("owner"))) {
                // A row this author may not change: the user hears why, and
                // the server's row comes back, so that the next run does not
                // offer the change again.
                s.AddError(QStringLiteral("Server odmítl změnu záznamu %1 tabulky %2: %3 Platí znění ze serveru.")
                               .arg(id).arg(table, m.value(Key::error).toString()));
                restore << id;
            } else if (code == QLatin1String("quota") || !(isNew && giveWayToTwin(table, id, confirmed))) {
                // Over the author's room on the server the row stays here
                // and goes with a later run.
                s.AddError(QStringLiteral("Server odmítl záznam %1 tabulky %2: %3")
                               .arg(id).arg(table, m.value(Key::error).toString()));
            }
        }
    };
    const auto queuePut = [&](QCborMap p, qsizetype bytes) {
        if (!puts.isEmpty() && (puts.size() >= kMaxPutRows || putTotal + bytes > kMaxRowBytes))
            sendPuts();
        puts.append(p);
        putBytes.push_back(bytes);
        putTotal += bytes;
    };
    auto push = [&](const QSqlRecord &r, bool isNew) {
        QCborMap p;
        p[Key::isNew] = isNew;
        p[Key::values] = rowForServer(r);
        // A row no answer could carry is not sent: its author hears why.
        const qsizetype bytes = RowBytes(p[Key::values].toMap());
        if (bytes > kMaxRowBytes) {
            s.AddError(RowTooLargeText(table, r.value(QStringLiteral("ID")).toLongLong(), bytes));
            return;
        }
        queuePut(p, bytes);
    };
    // One key with the server's row (null when the server has none): the
    // local row is read now, one at a time, and the row goes whichever way
    // its change went.
    const auto decide = [&](qint64 id, const QCborMap *serverRow) {
        QSqlQuery q = exec(QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(Quoted(table)), {id});
        const bool hasLocal = q.next();
        const QSqlRecord local = hasLocal ? q.record() : QSqlRecord();
        q = QSqlQuery();
        const bool hasServer = serverRow != nullptr;
        if (hasServer && !hasLocal) {
            if (!stillDeleted.count(id))
                pull(id, *serverRow, true);
        } else if (hasLocal && !hasServer) {
            // A row never confirmed with the server under a key the server
            // does not hold was numbered here (source documents take the
            // next number of their own table): it is numbered by the server
            // like a row below 1, never sent under a key the server did not
            // hand out. An author's row is keyed by the author number.
            const bool ownKey = local.value(QStringLiteral("LastPub")).isNull() && table != QLatin1String("Zdroje")
                && !numberedNow.count(id);
            if (id >= 1 && ownKey && s.PublicMyData && !tooLargeThere.count(id))
                ownKeys << id;
            else if (id >= 1 && s.PublicMyData && !tooLargeThere.count(id))
                push(local, true);
        } else if (hasLocal && hasServer) {
            const QString localEdit = NormStamp(local.value(QStringLiteral("LastEdit")).toString());
            const QString serverEdit = NormStamp(serverRow->value(QStringLiteral("LastEdit")).toString());
            if (localEdit == serverEdit) {
                confirmed << id;
                return;
            }
            // Each side's change is judged by its own clock: here against the
            // last confirmation, there against the server's last window.
            const QString localPub = NormStamp(local.value(QStringLiteral("LastPub")).toString());
            const QString serverPub = NormStamp(serverRow->value(QStringLiteral("LastPub")).toString());
            // The local triggers stamp whole seconds: an edit in the second of
            // the confirmation counts as a change.
            const bool localChanged = localPub.isEmpty() || localEdit >= wholeSecond(localPub);
            const bool serverChanged = s.ServerRange.CasOd.isEmpty() || serverPub.isEmpty() || serverPub > s.ServerRange.CasOd;
            bool serverWins;
            if (serverChanged != localChanged)
                serverWins = serverChanged;
            else
                serverWins = serverEdit > localEdit || localEdit.isEmpty();
            if (serverWins)
                pull(id, *serverRow, false);
            else if (s.PublicMyData)
                push(local, false);
        }
    };
    // The keys in order, each decided as soon as the server's page that
    // covers it has come.
    qsizetype next = 0;
    serverPages(table, ids, [&](const QList<QCborMap> &rows, qint64 reached) {
        std::map<qint64, QCborMap> page;
        for (const QCborMap &m : rows) {
            const qint64 id = m.value(QStringLiteral("ID")).toInteger();
            if (keys.count(id))
                page[id] = m;
        }
        for (; next < ids.size() && ids[next] <= reached; ++next) {
            const auto r = page.find(ids[next]);
            decide(ids[next], r == page.end() ? nullptr : &r->second);
        }
    });
    for (qint64 k : ownKeys)
        numberOwnKey(table, k, queuePut, confirmed);
    sendPuts();
    if (!restore.isEmpty())
        serverPages(table, restore, [&](const QList<QCborMap> &rows, qint64) {
            for (const QCborMap &row : rows)
                pull(row.value(QStringLiteral("ID")).toInteger(), row, false);
        });
    const std::set<qint64> done(confirmed.begin(), confirmed.end());
    QList<qint64> later;
    for (qint64 id : pullLater)
        if (!done.count(id))
            later << id;
    if (!later.isEmpty())
        serverPages(table, later, [&](const QList<QCborMap> &rows, qint64) {
            for (const QCborMap &row : rows)
                pull(row.value(QStringLiteral("ID")).toInteger(), row, true, true);
        });
    overChunks(QStringLiteral("UPDATE %1 SET LastPub = ? WHERE ID IN (%2)"), table, confirmed, {s.ClientRange.CasDo},
               [](QSqlQuery &) {});
}

void tRun::undoRefusedFallbacks(const QString &table)
{
    // The constructions point at the rows whose deletion the server refused
    // again, now that the rows are back: the latest such row of each, and
    // only where the deletion's fallback to the empty row is still there.
    if (const QString reference = ReferenceColumn(table); !reference.isEmpty()) {
        const QString refused = QStringLiteral("FROM DeletedRefs R WHERE R.TableName = ? AND R.Outcome = 2 "
                                               "AND R.ID IN (SELECT ID FROM %1)")
                                    .arg(Quoted(table));
        exec(QStringLiteral("UPDATE Konstrukce SET %1 = (SELECT R.ID %2 AND R.Konstrukce = Konstrukce.ID "
                            "ORDER BY R.rowid DESC LIMIT 1) WHERE %1 = 1 AND ID IN (SELECT R.Konstrukce %2)")
                 .arg(Quoted(reference), refused),
             {table, table});
    }
    // The stamps go back, newest deletion first, as far as nothing else
    // changed the construction: its stamp is still the one the deletion gave
    // it. A deletion the server took, or an edit made after the deletion, is a
    // change of its own, and the stamps before it stay. A deletion not
    // answered yet, or a refused row not back yet, stops the walk until a
    // later run.
    QList<qint64> touched;
    {
        QSqlQuery q = exec(QStringLiteral("SELECT DISTINCT Konstrukce FROM DeletedRefs WHERE Outcome > 0"));
        while (q.next())
            touched << q.value(0).toLongLong();
    }
    for (qint64 k : touched) {
        QSqlQuery now = exec(QStringLiteral("SELECT LastEdit FROM Konstrukce WHERE ID = ?"), {k});
        QString stamp = now.next() ? now.value(0).toString() : QString();
        now = QSqlQuery();
        struct tEntry
        {
            qint64 rowid, id;
            QString table, lastEdit, stamp;
            int outcome;
        };
        std::vector<tEntry> entries;
        {
            QSqlQuery q = exec(QStringLiteral("SELECT rowid, ID, TableName, LastEdit, Stamp, Outcome FROM DeletedRefs "
                                              "WHERE Konstrukce = ? ORDER BY rowid DESC"),
                               {k});
            while (q.next())
                entries.push_back({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString(),
                                   q.value(3).toString(), q.value(4).toString(), q.value(5).toInt()});
        }
        bool stampsBack = !stamp.isNull();
        for (const tEntry &e : entries) {
            if (e.outcome == 0)
                break;
            if (e.outcome == 2) {
                const tTableInfo *info = FindTable(e.table);
                if (!info || !exec(QStringLiteral("SELECT 1 FROM %1 WHERE ID = ?").arg(Quoted(info->name)), {e.id}).next())
                    break;
                if (stampsBack && stamp == e.stamp) {
                    exec(QStringLiteral("UPDATE Konstrukce SET LastEdit = ? WHERE ID = ?"), {e.lastEdit, k});
                    stamp = e.lastEdit;
                } else {
                    stampsBack = false;
                }
            } else {
                stampsBack = false;
            }
            exec(QStringLiteral("DELETE FROM DeletedRefs WHERE rowid = ?"), {e.rowid});
        }
    }
}

void tRun::Table(const QString &table)
{
    if (s.UpdateAborted)
        throw EAbort(QStringLiteral("Aktualizace stornována!"));
    columns = localColumns(table);
    if (columns.isEmpty())
        throw Exception(QStringLiteral("Tabulka „%1“ v místní databázi chybí.").arg(table));
    pulled = pushed = deletedHere = deletedThere = numbered = 0;
    tooLargeThere.clear();
    restoreDeleted.clear();
    numberedNow.clear();
    // The triggers are off inside this transaction only; the database never
    // keeps them off, and a table that fails half-way leaves nothing behind.
    tTriggersOff off(db);
    phaseDeletions(table);

    const std::vector<tKey> mine = localKeys(table);
    const std::vector<tKey> theirs = serverKeys(table);
    std::set<qint64> collected;
    size_t i = 0, j = 0;
    while (i < mine.size() || j < theirs.size()) {
        if (i < mine.size() && mine[i].id < 1) {
            if (s.PublicMyData)
                assignServerID(table, mine[i].id, collected);
            ++i;
        } else if (j < theirs.size() && (i >= mine.size() || theirs[j].id < mine[i].id)) {
            collected.insert(theirs[j].id);
            ++j;
        } else if (i < mine.size() && (j >= theirs.size() || mine[i].id < theirs[j].id)) {
            collected.insert(mine[i].id);
            ++i;
        } else {
            // A row never confirmed here is confirmed now, so that it does not
            // count as a local change later.
            if (mine[i].lastEdit != theirs[j].lastEdit || mine[i].lastPub.isEmpty())
                collected.insert(mine[i].id);
            ++i;
            ++j;
        }
    }
    // The rows whose deletion the server refused are taken again, whether
    // or not they changed in the window.
    collected.insert(restoreDeleted.begin(), restoreDeleted.end());
    if (!collected.empty())
        phaseRows(table, collected);
    if (journal)
        undoRefusedFallbacks(table);
    off.Commit();
    s.Pulled += pulled;
    s.Pushed += pushed;
    const QString summary = QStringLiteral("%1: staženo %2, odesláno %3, očíslováno %4, smazáno zde %5, smazáno na serveru %6")
                                .arg(table)
                                .arg(pulled)
                                .arg(pushed)
                                .arg(numbered)
                                .arg(deletedHere)
                                .arg(deletedThere);
    s.TableSummary << summary;
    log(summary);
}

} // namespace

bool TServer::RunUpdate(QSqlDatabase db)
{
    if (InUpdate.exchange(true))
        return false;
    fAborted = false;
    Pulled = 0;
    Pushed = 0;
    TableSummary.clear();
    ClearErrors();
    ResetTransportSize();
    UpdateAborted = false;
    tRun run(*this, db);
    bool escaped = false;
    try {
        run.journal = run.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'DeletedRefs'")).next();
        {
            QSqlQuery q = run.exec(QStringLiteral("SELECT PosledniUpdate, PosledniUpdateServer FROM System LIMIT 1"));
            if (q.next()) {
                ClientRange.CasOd = NormStamp(q.value(0).toString());
                ServerRange.CasOd = NormStamp(q.value(1).toString());
            }
        }
        ClientRange.CasDo = NowStamp();
        ServerRange.CasDo = Now();
        QStringList tables;
        for (const QCborValue &t : Call(QStringLiteral("tables")).value(Key::tables).toArray()) {
            // Only tables this program knows travel, whatever the server lists.
            if (const tTableInfo *info = FindTable(t.toString()))
                tables << info->name;
            else
                AddError(QStringLiteral("Server nabízí neznámou tabulku „%1“.").arg(t.toString().left(40)));
        }
        if (tables.isEmpty())
            throw Exception(QStringLiteral("Server nenabízí žádnou tabulku k aktualizaci."));
        for (const QString &table : tables)
            run.Table(table);
    } catch (const EAbort &) {
        fAborted = true;
    } catch (const Exception &e) {
        AddError(e.message());
        escaped = true;
    }
    if (escaped) {
        // The next connection tries the other transport.
        SwitchTransport();
        dropSocket();
        fConnected = false;
    }
    const bool clean = !fAborted && !isError();
    if (clean) {
        QString error;
        if (!run.tryExec(QStringLiteral("UPDATE System SET PosledniUpdate = ?, PosledniUpdateServer = ?"),
                         {ClientRange.CasDo, ServerRange.CasDo}, error))
            AddError(QStringLiteral("Razítka aktualizace nelze uložit: %1").arg(error));
    }
    InUpdate = false;
    return clean && !isError();
}
