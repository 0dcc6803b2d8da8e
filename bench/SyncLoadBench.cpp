// N installations synchronising a database of 5,000 constructions against
// one server on the loopback for a fixed time, while another peer greets the
// server again and again. Reports runs per second and the 50th/99th
// percentile of a greeting's latency, and checks afterwards that every
// installation holds exactly the server's rows.
//
// The time per case is VELODAN_SYNC_BENCH_SECONDS (5 unless set).

#include "SyncClient.h"
#include "SyncServer.h"
#include "Tdm.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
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

// The server in a thread of its own.
class tServerThread : public QThread
{
public:
    explicit tServerThread(const QString &file, int clients) : fFile(file), fClients(clients) {}
    ~tServerThread() override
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

protected:
    void run() override
    {
        tSyncServerCore core(fFile);
        QString error;
        if (core.Open(error)) {
            fToken = core.AddClient(kAuthor);
            tSyncLimits limits;
            limits.maxPerAddress = fClients + 8; // every installation is on the loopback
            limits.maxConnections = fClients + 8;
            tSyncServer server(core, limits);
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
    int fClients;
    QString fToken;
    QSemaphore fReady;
    std::atomic<quint16> fPort = 0;
};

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

void BM_SyncLoad(benchmark::State &state)
{
    const int n = int(state.range(0));
    const int seconds = benchSeconds();
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString serverFile = dir.path() + QStringLiteral("/server.db");
        seedServer(serverFile);
        tServerThread server(serverFile, n);
        if (!server.Begin()) {
            state.SkipWithError("the server does not listen");
            return;
        }
        // One installation made by the program, copied for the others.
        QStringList files;
        {
            Tdm maker;
            const QString first = dir.path() + QStringLiteral("/c0/Velodan.db");
            if (!maker.CreateNewDatabase(first)) {
                state.SkipWithError("no client database");
                return;
            }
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
