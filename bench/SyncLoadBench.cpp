// N installations synchronising a database of 5,000 constructions against
// one server on the loopback for a fixed time, while another peer greets the
// server again and again. Reports runs per second and the 50th/99th
// percentile of a greeting's latency, and checks afterwards that every
// installation holds exactly the server's rows.
//
// Then what one peer can do to the others: how long idle connections keep a
// client out (BM_IdleLockOut), the memory of the server while 30 clients ask
// for large answers and never read them and after they have gone
// (BM_NonReadingClients), the memory of the server and how long another
// installation's small paged request waits while one token holds 30 or 120
// hostile connections, framed or HTTP (BM_HostileToken), and the largest
// answer a full run has to read from a server with very large rows and very
// many keys (BM_LargestAnswer), and the server's memory and another
// installation's greeting while one token sends messages of 16 MiB that
// would decode to millions of empty arrays (BM_FrameBomb).
//
// And what one author costs the others: how long another author's key and
// row wait while seven connections of one token delete 2 000 absent keys a
// request (BM_DeleteFlood); what one token can store in the time of a case
// and what a fresh installation of another author then takes to synchronise,
// in time and memory (BM_AuthorTotal); the server's memory while 120 tokens
// each send a greeting of 16 MiB (BM_ManyTokens).
//
// The time per case is VELODAN_SYNC_BENCH_SECONDS (5 unless set).

#include "SyncClient.h"
#include "SyncServer.h"
#include "Tdm.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kConstructions = 5000;
constexpr int kAuthor = 150;

int benchSeconds()
{
    bool ok = false;
    const int s = qEnvironmentVariableIntValue("VELODAN_SYNC_BENCH_SECONDS", &ok);
    return ok && s > 0 ? s : 5;
}

// A connection of the calling thread to a database file, closed with it.
class tConnection
{
public:
    explicit tConnection(const QString &file)
        : fName(QStringLiteral("bench-%1").arg(QUuid::createUuid().toString(QUuid::Id128)))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), fName);
        db.setDatabaseName(file);
        db.open();
        QSqlQuery(db).exec(QStringLiteral("PRAGMA busy_timeout = 30000"));
    }
    ~tConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(fName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(fName);
    }
    QSqlDatabase Db() const { return QSqlDatabase::database(fName, false); }
    bool Exec(const QString &sql, const QVariantList &values = {}) const
    {
        QSqlQuery q(Db());
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        return q.exec();
    }
    qint64 Count(const QString &sql) const
    {
        QSqlQuery q(Db());
        return q.exec(sql) && q.next() ? q.value(0).toLongLong() : -1;
    }
    // The rows of the constructions as "ID|Nazev|LastEdit", sorted.
    QStringList Rows() const
    {
        QStringList rows;
        QSqlQuery q(Db());
        q.exec(QStringLiteral("SELECT ID, Nazev, Zdroj FROM Konstrukce ORDER BY ID"));
        while (q.next())
            rows << QStringLiteral("%1|%2|%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        return rows;
    }

private:
    QString fName;
};

// The server in a thread of its own, with vdsyncd's limits unless others
// are given.
class tDefaultServer : public QThread
{
public:
    explicit tDefaultServer(const QString &file, const tSyncLimits &limits = tSyncLimits(), int moreAuthors = 0,
                            const tSyncQuota &quota = tSyncQuota())
        : fFile(file), fLimits(limits), fMoreAuthors(moreAuthors), fQuota(quota)
    {
    }
    ~tDefaultServer() override
    {
        quit();
        wait();
    }
    bool Begin()
    {
        start();
        fReady.acquire();
        return fPort != 0;
    }
    quint16 Port() const { return fPort; }
    QString Token() const { return fToken; }
    // A token of another installation (author 160).
    QString OtherToken() const { return fOther; }
    // Tokens of authors 1000, 1001, … (as many as asked for).
    QStringList MoreTokens() const { return fMore; }

protected:
    void run() override
    {
        tSyncServerCore core(fFile);
        QString error;
        if (core.Open(error)) {
            fToken = core.AddClient(kAuthor);
            fOther = core.AddClient(160);
            for (int i = 0; i < fMoreAuthors; ++i)
                fMore << core.AddClient(1000 + i);
            core.SetQuota(fQuota);
            tSyncServer server(core, fLimits);
            if (server.Listen(QStringLiteral("127.0.0.1"), 0, error)) {
                fPort = server.Port();
                fReady.release();
                exec();
                return;
            }
        }
        fReady.release();
    }

private:
    QString fFile;
    tSyncLimits fLimits;
    int fMoreAuthors;
    tSyncQuota fQuota;
    QString fToken;
    QString fOther;
    QStringList fMore;
    QSemaphore fReady;
    std::atomic<quint16> fPort = 0;
};

// Limits that let Clients installations on the loopback in at once.
tSyncLimits loopbackLimits(int clients)
{
    tSyncLimits limits;
    limits.maxPerAddress = clients + 8; // all behind one address
    limits.maxConnections = clients + 8;
    return limits;
}

void seedServer(const QString &file)
{
    tSyncServerCore core(file);
    QString error;
    if (!core.Open(error))
        return;
    tConnection c(file);
    c.Exec(QStringLiteral("INSERT INTO Zdroje (ID, Name, Poradi, Aktivni, Certifikovany, Status) VALUES (?, 'Kancelář', 5, 1, 0, 1)"),
           {kAuthor});
    c.Exec(QStringLiteral("BEGIN"));
    const QString now = Sync::NowStamp();
    for (int i = 1; i <= kConstructions; ++i)
        c.Exec(QStringLiteral("INSERT INTO Konstrukce (ID, Nazev, Typ, Velikost, Odolnost, MezniStavy, Zdroj, LastEdit, LastPub) "
                              "VALUES (?, ?, ' ', ' ', 30, 'EI', ?, ?, ?)"),
               {i, QStringLiteral("Konstrukce %1").arg(i), kAuthor, now, now});
    c.Exec(QStringLiteral("COMMIT"));
}

// One run of an installation; true when clean.
bool runOnce(TServer &client, quint16 port, const QString &file, bool quick)
{
    if (!client.Connected() && !client.ConnectServer(QStringLiteral("127.0.0.1"), ttIndy, port, QString()))
        return false;
    tConnection c(file);
    client.UpdateAllRecords = !quick;
    const bool clean = client.RunUpdate(c.Db());
    return clean;
}

// A new installation's database as the program makes it; false, the case
// skipped, when there is none.
bool makeInstallation(benchmark::State &state, const QString &file)
{
    Tdm maker;
    if (maker.CreateNewDatabase(file))
        return true;
    state.SkipWithError("no client database");
    return false;
}

void BM_SyncLoad(benchmark::State &state)
{
    const int n = int(state.range(0));
    const int seconds = benchSeconds();
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString serverFile = dir.path() + QStringLiteral("/server.db");
        seedServer(serverFile);
        tDefaultServer server(serverFile, loopbackLimits(n));
        if (!server.Begin()) {
            state.SkipWithError("the server does not listen");
            return;
        }
        // One installation made by the program, copied for the others.
        QStringList files;
        {
            const QString first = dir.path() + QStringLiteral("/c0/Velodan.db");
            if (!makeInstallation(state, first))
                return;
            tConnection(first).Exec(
                QStringLiteral("INSERT INTO Zdroje (ID, Name, Poradi, Aktivni, Certifikovany, Status) VALUES (?, 'Kancelář', 5, 1, 0, 1)"),
                {kAuthor});
            files << first;
            for (int i = 1; i < n; ++i) {
                QDir().mkpath(dir.path() + QStringLiteral("/c%1").arg(i));
                files << dir.path() + QStringLiteral("/c%1/Velodan.db").arg(i);
                QFile::copy(first, files.last());
            }
        }

        std::atomic_bool stop = false;
        std::atomic<int> runs = 0, failed = 0, inserted = 0;
        std::vector<QThread *> workers;
        for (int i = 0; i < n; ++i) {
            workers.push_back(QThread::create([&, i] {
                TServer client;
                client.SetToken(server.Token());
                client.SetTimeout(60000);
                client.PublicMyData = true;
                int round = 0;
                while (!stop) {
                    {
                        // Each run publishes one new construction of this installation.
                        tConnection c(files[i]);
                        c.Exec(QStringLiteral("INSERT INTO Konstrukce (Nazev, Typ, Velikost, Odolnost, MezniStavy, Zdroj) "
                                              "VALUES (?, '', '', 30, 'EI', ?)"),
                               {QStringLiteral("Instalace %1 běh %2").arg(i).arg(round), kAuthor});
                        ++inserted;
                    }
                    const bool clean = runOnce(client, server.Port(), files[i], round > 0);
                    ++(clean ? runs : failed);
                    ++round;
                }
                client.ReleaseSocket();
            }));
            workers.back()->start();
        }

        // Greetings meanwhile, each on a connection kept open.
        std::vector<double> latencies;
        QElapsedTimer clock;
        clock.start();
        {
            TServer prober;
            prober.SetToken(server.Token());
            prober.SetTimeout(60000);
            prober.ConnectServer(QStringLiteral("127.0.0.1"), ttIndy, server.Port(), QString());
            while (clock.elapsed() < seconds * 1000) {
                QElapsedTimer t;
                t.start();
                try {
                    prober.Call(QStringLiteral("hello"));
                    latencies.push_back(double(t.nsecsElapsed()) / 1e6);
                } catch (...) {
                    latencies.push_back(60000.0);
                }
                QThread::msleep(10);
            }
            prober.ReleaseSocket();
        }
        stop = true;
        const double elapsed = double(clock.elapsed()) / 1000.0;
        for (QThread *w : workers) {
            w->wait();
            delete w;
        }

        // A calm round: every installation publishes what is left and takes
        // what the others published; then all must hold the server's rows.
        bool calm = true;
        for (int pass = 0; pass < 2; ++pass)
            for (const QString &file : files) {
                TServer client;
                client.SetToken(server.Token());
                client.SetTimeout(60000);
                client.PublicMyData = true;
                calm = runOnce(client, server.Port(), file, false) && calm;
                client.ReleaseSocket();
            }
        const tConnection serverDb(serverFile);
        const QStringList serverRows = serverDb.Rows();
        // Every construction made meanwhile is on the server once, none lost,
        // none doubled; the seeded ones are all still there.
        const qint64 published = serverDb.Count(QStringLiteral("SELECT count(*) FROM Konstrukce WHERE Nazev LIKE 'Instalace %'"));
        const qint64 distinct = serverDb.Count(QStringLiteral("SELECT count(DISTINCT Nazev) FROM Konstrukce WHERE Nazev LIKE 'Instalace %'"));
        const qint64 seeded = serverDb.Count(QStringLiteral("SELECT count(*) FROM Konstrukce WHERE Nazev LIKE 'Konstrukce %'"));
        const qint64 lost = std::max<qint64>(0, inserted.load() - distinct) + (kConstructions - seeded);
        const qint64 doubled = published - distinct;
        int differing = 0;
        for (const QString &file : files)
            if (tConnection(file).Rows() != serverRows)
                ++differing;
        std::sort(latencies.begin(), latencies.end());
        const auto percentile = [&](double p) {
            return latencies.empty() ? 0.0 : latencies[std::min(latencies.size() - 1, size_t(p * double(latencies.size())))];
        };
        state.counters["runs_per_s"] = double(runs.load()) / elapsed;
        state.counters["failed_runs"] = double(failed.load());
        state.counters["hello_p50_ms"] = percentile(0.50);
        state.counters["hello_p99_ms"] = percentile(0.99);
        state.counters["server_rows"] = double(serverRows.size());
        state.counters["differing_sides"] = differing;
        state.counters["made"] = double(inserted.load());
        state.counters["lost_rows"] = double(lost);
        state.counters["doubled_rows"] = double(doubled);
        if (!calm || differing > 0 || lost != 0 || doubled != 0)
            state.SkipWithError("rows lost, doubled or different on some side after a calm round");
    }
}

BENCHMARK(BM_SyncLoad)->Arg(1)->Arg(10)->Arg(50)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// --- One peer against the others ------------------------------------------------

// The resident memory of this process (server and the small peers), MB.
double residentMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The memory before a case's load, its peak under it and now, as counters.
void recordMemory(benchmark::State &state, double before, double peak)
{
    state.counters["rss_before_mb"] = before;
    state.counters["rss_peak_mb"] = peak;
    state.counters["rss_after_mb"] = residentMb();
}

// The median and the longest of Waits (0 when there are none), as the
// counters Name_p50_ms and Name_max_ms.
void recordWaits(benchmark::State &state, const std::string &name, std::vector<double> waits)
{
    std::sort(waits.begin(), waits.end());
    state.counters[name + "_p50_ms"] = waits.empty() ? 0.0 : waits[waits.size() / 2];
    state.counters[name + "_max_ms"] = waits.empty() ? 0.0 : waits.back();
}

QByteArray helloFrame(const QString &token)
{
    return Sync::EncodeFrame(Sync::Request(QStringLiteral("hello"), token));
}

// Milliseconds until a client with a token is greeted (at most `capMs`).
double msUntilServed(quint16 port, const QString &token, int capMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < capMs) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        if (s.waitForConnected(1000)) {
            s.write(helloFrame(token));
            s.waitForBytesWritten(1000);
            Sync::tFrameDecoder decoder;
            QElapsedTimer w;
            w.start();
            while (w.elapsed() < 1000 && s.state() == QAbstractSocket::ConnectedState) {
                if (s.bytesAvailable() || s.waitForReadyRead(100))
                    decoder.Feed(s.readAll());
                QCborMap answer;
                QString error;
                if (decoder.Next(answer, error) == Sync::tFrameDecoder::Message && answer.value(Sync::Key::ok).toBool())
                    return double(t.elapsed());
            }
        }
        QThread::msleep(50);
    }
    return double(capMs);
}

// A server database holding 2,000 constructions with a note of 4,000
// characters each.
void seedLargeRows(const QString &file)
{
    tSyncServerCore core(file);
    QString error;
    core.Open(error);
    tConnection c(file);
    c.Exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                          "INSERT INTO Konstrukce (ID, Nazev, Odolnost, Zdroj, Poznamka, LastEdit, LastPub) "
                          "SELECT 10 + i, 'K' || i, 30, 150, hex(zeroblob(2000)), '2026-01-01', '2026-01-01' FROM n"));
}

// A request for all the rows seedLargeRows stores, whole.
QCborMap largeRowsRequest(const QString &token)
{
    QCborMap rows = Sync::Request(QStringLiteral("rows"), token);
    rows[Sync::Key::table] = QStringLiteral("Konstrukce");
    QCborArray ids;
    for (int i = 0; i < 2000; ++i)
        ids.append(11 + i);
    rows[Sync::Key::ids] = ids;
    return rows;
}

// Idle connections from the client's own address that never send a byte,
// then a client with a token: how long it is kept out.
void BM_IdleLockOut(benchmark::State &state)
{
    const int idle = int(state.range(0));
    for (auto _ : state) {
        QTemporaryDir dir;
        tDefaultServer server(dir.path() + QStringLiteral("/server.db"));
        if (!server.Begin()) {
            state.SkipWithError("the server does not listen");
            return;
        }
        std::vector<std::unique_ptr<QTcpSocket>> held;
        for (int i = 0; i < idle; ++i) {
            held.push_back(std::make_unique<QTcpSocket>());
            held.back()->connectToHost(QHostAddress::LocalHost, server.Port());
            held.back()->waitForConnected(1000);
        }
        QThread::msleep(200);
        state.counters["lockout_ms"] = msUntilServed(server.Port(), server.Token(), 30000);
    }
}

BENCHMARK(BM_IdleLockOut)->Arg(32)->Arg(128)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Clients with a token that ask for large answers and never read them: the
// memory of the server meanwhile and after they have gone. With the second
// argument 1 they ask in pages, as the program does; with 0 for whole
// answers, as an older client (or one that means harm) may.
void BM_NonReadingClients(benchmark::State &state)
{
    const int clients = int(state.range(0));
    const bool paged = state.range(1) != 0;
    const int seconds = benchSeconds();
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString file = dir.path() + QStringLiteral("/server.db");
        seedLargeRows(file);
        tDefaultServer server(file);
        if (!server.Begin()) {
            state.SkipWithError("the server does not listen");
            return;
        }
        const double before = residentMb();
        QCborMap rows = largeRowsRequest(server.Token());
        if (paged)
            rows[Sync::Key::page] = true;
        const QByteArray request = Sync::EncodeFrame(rows);
        std::vector<std::unique_ptr<QTcpSocket>> peers;
        for (int i = 0; i < clients; ++i) {
            auto s = std::make_unique<QTcpSocket>();
            s->connectToHost(QHostAddress::LocalHost, server.Port());
            s->waitForConnected(1000);
            s->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
            s->setReadBufferSize(4096);
            s->write(helloFrame(server.Token()));
            s->waitForBytesWritten(1000);
            peers.push_back(std::move(s));
        }
        double peak = before;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < seconds * 1000) {
            for (auto &s : peers)
                if (s->state() == QAbstractSocket::ConnectedState && s->bytesToWrite() < request.size())
                    s->write(request);
            for (auto &s : peers)
                if (s->state() == QAbstractSocket::ConnectedState)
                    s->waitForBytesWritten(2);
            peak = std::max(peak, residentMb());
        }
        int closed = 0;
        for (auto &s : peers)
            closed += s->state() != QAbstractSocket::ConnectedState;
        peers.clear();
        QThread::msleep(3000);
        const double served = msUntilServed(server.Port(), server.Token(), 30000);
        recordMemory(state, before, peak);
        state.counters["closed_by_server"] = closed;
        state.counters["hello_after_ms"] = served;
    }
}

BENCHMARK(BM_NonReadingClients)->Args({8, 0})->Args({30, 0})->Args({30, 1})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// One token's hostile connections, and meanwhile another installation's small
// paged request (the first page of keys of a table) again and again: the
// server's memory, and how long the small request waits. The first argument
// is the number of hostile connections, the second what they do: 0 framed,
// each asking for whole lists of large rows and reading nothing; 1 framed,
// each holding a frame of 16 MiB but its last byte; 2 HTTP, each holding a
// body of 16 MiB but its last byte.
void BM_HostileToken(benchmark::State &state)
{
    const int hostile = int(state.range(0));
    const int mode = int(state.range(1));
    const int seconds = benchSeconds();
    constexpr qint64 kHeld = 16 * 1024 * 1024 - 1;
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString file = dir.path() + QStringLiteral("/server.db");
        seedLargeRows(file);
        tDefaultServer server(file);
        if (!server.Begin()) {
            state.SkipWithError("the server does not listen");
            return;
        }
        const double before = residentMb();
        QCborMap rows = largeRowsRequest(server.Token());
        const QByteArray flood = Sync::EncodeFrame(rows);
        // The beginning of a message of kHeld bytes: the token first, then a
        // text that never ends.
        QCborMap put = Sync::Request(QStringLiteral("put"), server.Token());
        put[Sync::Key::table] = QStringLiteral("Konstrukce");
        put[Sync::Key::rows] = QCborArray{QString(1000, u'x')};
        const QByteArray prefix = QCborValue(put).toCbor().left(900);
        struct tHostile
        {
            std::unique_ptr<QTcpSocket> socket;
            qint64 sent = 0; // of the held message
        };
        std::vector<tHostile> peers;
        for (int i = 0; i < hostile; ++i) {
            tHostile h;
            h.socket = std::make_unique<QTcpSocket>();
            h.socket->connectToHost(QHostAddress::LocalHost, server.Port());
            h.socket->waitForConnected(1000);
            h.socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
            h.socket->setReadBufferSize(4096);
            if (mode == 2) {
                h.socket->write("POST /VelodanDB/VelodanDBServer.dll HTTP/1.1\r\nContent-Length: " + QByteArray::number(kHeld)
                                + "\r\n\r\n" + prefix);
            } else {
                h.socket->write(helloFrame(server.Token()));
                if (mode == 1) {
                    QByteArray length(4, '\0');
                    qToBigEndian(quint32(kHeld), length.data());
                    h.socket->write(length + prefix);
                }
            }
            h.sent = prefix.size();
            peers.push_back(std::move(h));
        }
        // Keeps every hostile connection busy without holding much here.
        const auto push = [&] {
            for (auto &h : peers) {
                if (h.socket->state() != QAbstractSocket::ConnectedState || h.socket->bytesToWrite() > 64 * 1024)
                    continue;
                if (mode == 0) {
                    h.socket->write(flood);
                } else if (h.sent < kHeld - 1) {
                    const qint64 n = std::min<qint64>(256 * 1024, kHeld - 1 - h.sent);
                    h.socket->write(QByteArray(n, 'x'));
                    h.sent += n;
                }
            }
            for (auto &h : peers)
                if (h.socket->state() == QAbstractSocket::ConnectedState)
                    h.socket->waitForBytesWritten(1);
        };
        // The other installation, connected and greeted before it asks.
        QTcpSocket office;
        office.connectToHost(QHostAddress::LocalHost, server.Port());
        office.waitForConnected(1000);
        office.write(helloFrame(server.OtherToken()));
        QCborMap keys = Sync::Request(QStringLiteral("keys"), server.OtherToken());
        keys[Sync::Key::table] = QStringLiteral("Konstrukce");
        keys[Sync::Key::page] = true;
        const QByteArray small = Sync::EncodeFrame(keys);
        Sync::tFrameDecoder decoder;
        // Until the answer (at most 60 s); -1 when none came.
        const auto answer = [&](int capMs) {
            QElapsedTimer w;
            w.start();
            while (w.elapsed() < capMs && office.state() == QAbstractSocket::ConnectedState) {
                QCborMap m;
                QString error;
                if (decoder.Next(m, error) == Sync::tFrameDecoder::Message)
                    return double(w.nsecsElapsed()) / 1e6;
                if (office.bytesAvailable() || office.waitForReadyRead(10))
                    decoder.Feed(office.readAll());
                push();
            }
            return -1.0;
        };
        answer(60000); // the greeting
        std::vector<double> waits;
        double peak = before;
        int lost = 0;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < seconds * 1000) {
            push();
            peak = std::max(peak, residentMb());
            office.write(small);
            const double ms = answer(60000);
            if (ms < 0)
                ++lost;
            else
                waits.push_back(ms);
            peak = std::max(peak, residentMb());
        }
        int open = 0;
        for (auto &h : peers)
            open += h.socket->state() == QAbstractSocket::ConnectedState;
        peers.clear();
        QThread::msleep(3000);
        recordMemory(state, before, peak);
        state.counters["hostile_kept_open"] = open;
        state.counters["small_requests"] = double(waits.size());
        state.counters["small_unanswered"] = lost;
        recordWaits(state, "small_wait", waits);
    }
}

BENCHMARK(BM_HostileToken)
    ->Args({30, 0})
    ->Args({120, 0})
    ->Args({30, 1})
    ->Args({120, 1})
    ->Args({30, 2})
    ->Args({120, 2})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// One token holder sends, again and again, a message of 16 MiB that would
// decode to 16,7 million empty arrays (inside a `rows` request), framed (0)
// or over HTTP (1); meanwhile another installation greets the server again
// and again. The server's memory, the longest and the median wait of a
// greeting, and how the bombs were answered.
void BM_FrameBomb(benchmark::State &state)
{
    const bool http = state.range(0) != 0;
    const int seconds = benchSeconds();
    for (auto _ : state) {
        QTemporaryDir dir;
        tDefaultServer server(dir.path() + QStringLiteral("/server.db"));
        if (!server.Begin()) {
            state.SkipWithError("the server does not listen");
            return;
        }
        const double before = residentMb();
        QCborMap rows = Sync::Request(QStringLiteral("rows"), server.Token());
        rows[Sync::Key::table] = QStringLiteral("Konstrukce");
        const QByteArray head = QCborValue(rows).toCbor();
        const qsizetype arrays = 16 * 1024 * 1024 - 200;
        const QByteArray body = QByteArray(1, char(0xa5)) + head.mid(1) + QByteArray("\x63ids", 4) + QByteArray(1, char(0x9f))
            + QByteArray(arrays, char(0x80)) + QByteArray(1, char(0xff));
        QByteArray bomb;
        if (http) {
            bomb = "POST /VelodanDB/VelodanDBServer.dll HTTP/1.1\r\nContent-Length: " + QByteArray::number(body.size())
                + "\r\n\r\n" + body;
        } else {
            QByteArray length(4, '\0');
            qToBigEndian(quint32(body.size()), length.data());
            bomb = length + body;
        }
        double peak = before;
        std::atomic<bool> stop = false;
        std::atomic<int> bombs = 0, refused = 0;
        // The holder in a thread of its own, one bomb after another.
        QThread *holder = QThread::create([&] {
            while (!stop) {
                QTcpSocket s;
                s.connectToHost(QHostAddress::LocalHost, server.Port());
                if (!s.waitForConnected(1000))
                    continue;
                Sync::tFrameDecoder decoder;
                if (!http) {
                    s.write(helloFrame(server.Token()));
                    s.waitForBytesWritten(1000);
                    QCborMap m;
                    QString error;
                    while (decoder.Next(m, error) == Sync::tFrameDecoder::NeedMore && s.waitForReadyRead(5000))
                        decoder.Feed(s.readAll());
                }
                s.write(bomb);
                while (s.bytesToWrite() > 0 && s.waitForBytesWritten(5000)) {
                }
                ++bombs;
                QByteArray answer;
                while (s.state() == QAbstractSocket::ConnectedState && s.waitForReadyRead(60000))
                    answer += s.readAll();
                answer += s.readAll();
                if (answer.contains("p\xc5\x99\xc3\xadli\xc5\xa1 mnoho"))
                    ++refused;
            }
        });
        holder->start();
        std::vector<double> waits;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < seconds * 1000) {
            waits.push_back(msUntilServed(server.Port(), server.OtherToken(), 60000));
            peak = std::max(peak, residentMb());
            QThread::msleep(20);
        }
        stop = true;
        holder->wait();
        delete holder;
        recordMemory(state, before, peak);
        state.counters["bombs"] = bombs.load();
        state.counters["bombs_refused"] = refused.load();
        recordWaits(state, "hello", waits);
    }
}

BENCHMARK(BM_FrameBomb)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A full run of another installation against a server holding three
// constructions with a note of 6 MiB each and, with the argument, that many
// more small ones: the largest answer the client had to read.
void BM_LargestAnswer(benchmark::State &state)
{
    const int many = int(state.range(0));
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString file = dir.path() + QStringLiteral("/server.db");
        {
            tSyncServerCore core(file);
            QString error;
            core.Open(error);
            tConnection c(file);
            c.Exec(QStringLiteral("INSERT INTO Zdroje (ID, Name, Poradi, Aktivni, Certifikovany, Status) VALUES (150, 'Kancelář', 5, 1, 0, 1)"));
            for (int i = 1; i <= 3; ++i)
                c.Exec(QStringLiteral("INSERT INTO Konstrukce (ID, Nazev, Odolnost, Zdroj, Poznamka, LastEdit, LastPub) "
                                      "VALUES (?, ?, 30, 150, ?, '2026-01-01', '2026-01-01')"),
                       {1000 + i, QStringLiteral("Velká %1").arg(i), QString(6 * 1024 * 1024, u'n')});
            c.Exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                  "INSERT INTO Konstrukce (ID, Nazev, Odolnost, Zdroj, LastEdit, LastPub) "
                                  "SELECT 10000 + i, 'K' || i, 30, 150, '2026-01-01', '2026-01-01' FROM n"),
                   {many});
        }
        tDefaultServer server(file);
        if (!server.Begin()) {
            state.SkipWithError("the server does not listen");
            return;
        }
        const QString mine = dir.path() + QStringLiteral("/c/Velodan.db");
        if (!makeInstallation(state, mine))
            return;
        TServer client;
        client.SetToken(server.Token());
        client.SetTimeout(120000);
        QElapsedTimer t;
        t.start();
        const bool clean = runOnce(client, server.Port(), mine, false);
        state.counters["run_s"] = double(t.elapsed()) / 1000.0;
        state.counters["largest_answer_mb"] = double(client.LargestAnswer.load()) / (1024.0 * 1024.0);
        state.counters["received_mb"] = double(client.Received.load()) / (1024.0 * 1024.0);
        state.counters["clean"] = clean;
        state.counters["rows_here"] = double(tConnection(mine).Count(QStringLiteral("SELECT count(*) FROM Konstrukce")));
        if (!clean)
            state.SkipWithError(client.ErrorMessage().left(200).toStdString().c_str());
        client.ReleaseSocket();
    }
}

BENCHMARK(BM_LargestAnswer)->Arg(0)->Arg(316000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// --- One author's cost to the others ------------------------------------------

// Sends a frame on a connection of the calling thread and waits (at most
// `capMs`) for its answer; an empty map when none came.
QCborMap callRaw(QTcpSocket &s, const QByteArray &frame, int capMs = 60000)
{
    s.write(frame);
    Sync::tFrameDecoder decoder;
    QElapsedTimer w;
    w.start();
    while (w.elapsed() < capMs && s.state() == QAbstractSocket::ConnectedState) {
        if (s.bytesToWrite() > 0)
            s.waitForBytesWritten(10);
        if (s.bytesAvailable() || s.waitForReadyRead(10))
            decoder.Feed(s.readAll());
        QCborMap m;
        QString error;
        if (decoder.Next(m, error) == Sync::tFrameDecoder::Message)
            return m;
    }
    return {};
}

QCborMap callRaw(QTcpSocket &s, const QCborMap &request, int capMs = 60000)
{
    return callRaw(s, Sync::EncodeFrame(request), capMs);
}

// Connects S to the server on the loopback and greets it with Token; false
// when no greeting came (within `capMs`).
bool greet(QTcpSocket &s, quint16 port, const QString &token, int capMs = 60000)
{
    s.connectToHost(QHostAddress::LocalHost, port);
    return s.waitForConnected(1000) && !callRaw(s, helloFrame(token), capMs).isEmpty();
}

// A new construction of an author, with a note of that many characters.
QCborMap newConstruction(qint64 id, int zdroj, qsizetype note)
{
    QCborMap values;
    values[QStringLiteral("ID")] = id;
    values[QStringLiteral("Nazev")] = QStringLiteral("Konstrukce %1").arg(id);
    values[QStringLiteral("Typ")] = QStringLiteral(" ");
    values[QStringLiteral("Velikost")] = QStringLiteral(" ");
    values[QStringLiteral("Odolnost")] = 30;
    values[QStringLiteral("MezniStavy")] = QStringLiteral("EI");
    values[QStringLiteral("Zdroj")] = zdroj;
    values[QStringLiteral("LastEdit")] = Sync::NowStamp();
    if (note > 0)
        values[QStringLiteral("Poznamka")] = QString(note, u'p');
    QCborMap row;
    row[Sync::Key::isNew] = true;
    row[Sync::Key::values] = values;
    return row;
}

// A key for a new construction; 0 when the server refused it.
qint64 uniqueKey(QTcpSocket &s, const QString &token)
{
    QCborMap ask = Sync::Request(QStringLiteral("uniqueId"), token);
    ask[Sync::Key::table] = QStringLiteral("Konstrukce");
    const QCborMap answer = callRaw(s, ask);
    return answer.value(Sync::Key::ok).toBool() ? answer.value(Sync::Key::id).toInteger() : 0;
}

// That many connections of one token delete 2 000 keys that are not there,
// one request after another; meanwhile another author asks for a key and
// stores a small construction under it, again and again. How long that
// author's key and row take.
void BM_DeleteFlood(benchmark::State &state)
{
    const int connections = int(state.range(0));
    const int seconds = benchSeconds();
    for (auto _ : state) {
        QTemporaryDir dir;
        tDefaultServer server(dir.path() + QStringLiteral("/server.db"));
        if (!server.Begin()) {
            state.SkipWithError("the server does not listen");
            return;
        }
        QCborMap del = Sync::Request(QStringLiteral("delete"), server.Token());
        del[Sync::Key::table] = QStringLiteral("Konstrukce");
        QCborArray absent;
        for (int i = 0; i < Sync::kMaxIds; ++i)
            absent.append(50000000 + i);
        del[Sync::Key::ids] = absent;
        const QByteArray flood = Sync::EncodeFrame(del);
        std::atomic<bool> stop = false;
        std::atomic<int> deletes = 0;
        std::vector<QThread *> floods;
        for (int i = 0; i < connections; ++i) {
            floods.push_back(QThread::create([&] {
                QTcpSocket s;
                if (!greet(s, server.Port(), server.Token()))
                    return;
                while (!stop && callRaw(s, flood).value(Sync::Key::ok).toBool())
                    ++deletes;
            }));
            floods.back()->start();
        }
        QTcpSocket office;
        greet(office, server.Port(), server.OtherToken());
        QThread::msleep(200); // the flood under way
        std::vector<double> waits;
        int failed = 0;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < seconds * 1000) {
            QElapsedTimer w;
            w.start();
            const qint64 id = uniqueKey(office, server.OtherToken());
            QCborMap put = Sync::Request(QStringLiteral("put"), server.OtherToken());
            put[Sync::Key::table] = QStringLiteral("Konstrukce");
            put[Sync::Key::rows] = QCborArray{newConstruction(id, 160, 0)};
            const QCborMap answer = callRaw(office, put);
            const bool stored = id > 0 && answer.value(Sync::Key::results).toArray().at(0).toMap().value(Sync::Key::ok).toBool();
            waits.push_back(double(w.nsecsElapsed()) / 1e6);
            failed += stored ? 0 : 1;
        }
        const double elapsed = double(t.elapsed()) / 1000.0;
        stop = true;
        for (QThread *f : floods) {
            f->wait();
            delete f;
        }
        state.counters["flood_deletes_per_s"] = double(deletes.load()) / elapsed;
        state.counters["writes"] = double(waits.size());
        state.counters["writes_failed"] = failed;
        recordWaits(state, "write", waits);
    }
}

BENCHMARK(BM_DeleteFlood)->Arg(7)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The server database's file and its log, MB.
double databaseMb(const QString &file)
{
    return double(QFileInfo(file).size() + QFileInfo(file + QStringLiteral("-wal")).size()) / (1024.0 * 1024.0);
}

// One token stores as much as it can for the time of the case: again and
// again a construction of 8 MiB, twenty of 16 KB and a hundred keys it never
// uses. What the server holds then, and a full run of a fresh installation
// of another author against it: its time and the memory of this process
// (server and client) meanwhile. The argument is the room the office gives
// each author, in MB (0: the server's default).
void BM_AuthorTotal(benchmark::State &state)
{
    const int seconds = benchSeconds();
    tSyncQuota quota;
    if (state.range(0) > 0) {
        quota.bytes = state.range(0) * 1024 * 1024;
        quota.keys = 200;
    }
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString file = dir.path() + QStringLiteral("/server.db");
        tDefaultServer server(file, tSyncLimits(), 0, quota);
        if (!server.Begin()) {
            state.SkipWithError("the server does not listen");
            return;
        }
        QTcpSocket s;
        greet(s, server.Port(), server.Token());
        int stored = 0, refused = 0, keysRefused = 0;
        QString lastRefusal;
        const auto put = [&](const QCborArray &rows) {
            QCborMap p = Sync::Request(QStringLiteral("put"), server.Token());
            p[Sync::Key::table] = QStringLiteral("Konstrukce");
            p[Sync::Key::rows] = rows;
            for (const QCborValue &r : callRaw(s, p).value(Sync::Key::results).toArray()) {
                if (r.toMap().value(Sync::Key::ok).toBool()) {
                    ++stored;
                } else {
                    ++refused;
                    lastRefusal = r.toMap().value(Sync::Key::error).toString();
                }
            }
        };
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < seconds * 1000) {
            if (const qint64 id = uniqueKey(s, server.Token()))
                put({newConstruction(id, kAuthor, 8 * 1024 * 1024 - 64 * 1024)});
            else
                ++keysRefused;
            QCborArray small;
            for (int i = 0; i < 20; ++i)
                if (const qint64 id = uniqueKey(s, server.Token()))
                    small.append(newConstruction(id, kAuthor, 16 * 1000));
                else
                    ++keysRefused;
            if (!small.isEmpty())
                put(small);
            for (int i = 0; i < 100; ++i)
                keysRefused += uniqueKey(s, server.Token()) ? 0 : 1;
        }
        s.disconnectFromHost();
        const tConnection serverDb(file);
        state.counters["server_db_mb"] = databaseMb(file);
        state.counters["rows_stored"] = stored;
        state.counters["rows_refused"] = refused;
        state.counters["keys_issued_unused"] = double(serverDb.Count(QStringLiteral("SELECT count(*) FROM IssuedKeys WHERE Zdroj = 150")));
        state.counters["keys_refused"] = keysRefused;
        if (!lastRefusal.isEmpty())
            std::fprintf(stderr, "refused: %s\n", lastRefusal.toUtf8().constData());
        // A fresh installation of another author takes it all.
        const QString mine = dir.path() + QStringLiteral("/c/Velodan.db");
        if (!makeInstallation(state, mine))
            return;
        const double before = residentMb();
        std::atomic<bool> running = true;
        std::atomic<double> peak = before;
        QThread *watch = QThread::create([&] {
            while (running) {
                peak = std::max(peak.load(), residentMb());
                QThread::msleep(20);
            }
        });
        watch->start();
        TServer client;
        client.SetToken(server.OtherToken());
        client.SetTimeout(120000);
        QElapsedTimer run;
        run.start();
        const bool clean = runOnce(client, server.Port(), mine, false);
        state.counters["fresh_run_s"] = double(run.elapsed()) / 1000.0;
        running = false;
        watch->wait();
        delete watch;
        client.ReleaseSocket();
        state.counters["fresh_rss_before_mb"] = before;
        state.counters["fresh_rss_peak_mb"] = peak.load();
        state.counters["fresh_clean"] = clean;
        state.counters["fresh_rows"] = double(tConnection(mine).Count(QStringLiteral("SELECT count(*) FROM Konstrukce WHERE Zdroj = 150")));
    }
}

BENCHMARK(BM_AuthorTotal)->Arg(0)->Arg(16)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// That many tokens, one connection each, send a `hello` of 16 MiB again and
// again: a text (0) or a byte string tagged as a typed array (1). The
// server's memory meanwhile, and another installation's greeting.
void BM_ManyTokens(benchmark::State &state)
{
    const int tokens = int(state.range(0));
    const bool tagged = state.range(1) != 0;
    const int seconds = benchSeconds();
    constexpr qint64 kPayload = 16 * 1024 * 1024 - 256;
    for (auto _ : state) {
        QTemporaryDir dir;
        tDefaultServer server(dir.path() + QStringLiteral("/server.db"), loopbackLimits(tokens), tokens);
        if (!server.Begin()) {
            state.SkipWithError("the server does not listen");
            return;
        }
        const double before = residentMb();
        struct tPeer
        {
            std::unique_ptr<QTcpSocket> socket;
            QByteArray head; // the frame's length and the message up to its payload
            qint64 sent = -1; // of the payload; -1: the head is not sent yet
            Sync::tFrameDecoder decoder;
            int answered = 0;
        };
        const QByteArray filler(256 * 1024, 'x');
        std::vector<tPeer> peers(static_cast<size_t>(tokens));
        for (int i = 0; i < tokens; ++i) {
            tPeer &p = peers[size_t(i)];
            const QString token = server.MoreTokens().value(i);
            p.socket = std::make_unique<QTcpSocket>();
            greet(*p.socket, server.Port(), token, 10000);
            // {v, op, token} and a fourth entry "x" holding the payload.
            const QByteArray map = QCborValue(Sync::Request(QStringLiteral("hello"), token)).toCbor();
            QByteArray payloadHead(1, char(tagged ? 0x5a : 0x7a)); // byte or text string, 4-byte length
            QByteArray length(4, '\0');
            qToBigEndian(quint32(kPayload), length.data());
            payloadHead += length;
            if (tagged)
                payloadHead.prepend(QByteArray("\xd8\x40", 2)); // tag 64: an array of bytes
            const QByteArray body = QByteArray(1, char(0xa4)) + map.mid(1) + QByteArray("\x61x", 2) + payloadHead;
            QByteArray frameLength(4, '\0');
            qToBigEndian(quint32(body.size() + kPayload), frameLength.data());
            p.head = frameLength + body;
        }
        const auto push = [&] {
            for (tPeer &p : peers) {
                QTcpSocket &s = *p.socket;
                if (s.state() != QAbstractSocket::ConnectedState)
                    continue;
                if (s.bytesAvailable() || s.waitForReadyRead(0))
                    p.decoder.Feed(s.readAll());
                QCborMap m;
                QString error;
                if (p.decoder.Next(m, error) == Sync::tFrameDecoder::Message) {
                    ++p.answered;
                    p.sent = -1; // the next one
                }
                if (s.bytesToWrite() > 64 * 1024)
                    continue;
                if (p.sent < 0) {
                    s.write(p.head);
                    p.sent = 0;
                } else if (p.sent < kPayload) {
                    const qint64 n = std::min<qint64>(filler.size(), kPayload - p.sent);
                    s.write(filler.left(n));
                    p.sent += n;
                }
            }
            for (tPeer &p : peers)
                if (p.socket->state() == QAbstractSocket::ConnectedState)
                    p.socket->waitForBytesWritten(1);
        };
        double peak = before;
        std::vector<double> waits;
        QElapsedTimer t, probe;
        t.start();
        probe.start();
        while (t.elapsed() < seconds * 1000) {
            push();
            peak = std::max(peak, residentMb());
            if (probe.elapsed() > 500) {
                waits.push_back(msUntilServed(server.Port(), server.OtherToken(), 60000));
                probe.restart();
            }
        }
        int answered = 0, open = 0;
        for (tPeer &p : peers) {
            answered += p.answered;
            open += p.socket->state() == QAbstractSocket::ConnectedState;
        }
        peers.clear();
        QThread::msleep(3000);
        recordMemory(state, before, peak);
        state.counters["large_hellos_answered"] = answered;
        state.counters["hostile_kept_open"] = open;
        recordWaits(state, "hello", waits);
    }
}

BENCHMARK(BM_ManyTokens)->Args({120, 0})->Args({120, 1})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
