// vdsyncd: the synchronisation server over its own construction database.
//
//   vdsyncd [--listen HOST:PORT] [limits…] [faults…] DATABASE   serve (127.0.0.1:8080 by default)
//   vdsyncd --add-client ZDROJ DATABASE                          register an installation, print its token
//
// Limits: --max-connections N, --max-per-address N, --max-per-token N, --idle-timeout SECONDS, --workers N.
// Each author's room (0: none): --quota-mb N (stored rows), --quota-keys N (keys handed out, not yet used).
// Faults for trials: --drop-after N, --refuse TABLE, --fail OP, --duplicate-twins,
// --clock-skew MS. When the port is 0 the chosen port is printed as "port: N".

#include "Errors.h"
#include "SyncServer.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// Writes UTF-8 bytes by their length and adds the newline itself. The flush matters when stdout is
// a pipe: the server keeps running afterwards, and a reader waiting for the port line would
// otherwise see nothing.
void print(FILE *out, const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
    std::fflush(out);
}

// Returns the exit code 2, so that main can end with "return usage()"; failures after the
// arguments were accepted give 1.
int usage()
{
    print(stderr, QStringLiteral("Použití:\n"
                                 "  vdsyncd [--listen HOST:PORT] [--max-connections N] [--max-per-address N]\n"
                                 "          [--max-per-token N] [--idle-timeout SEKUNDY] [--workers N]\n"
                                 "          [--quota-mb N] [--quota-keys N]\n"
                                 "          [--drop-after N] [--refuse TABULKA] [--fail PŘÍKAZ]\n"
                                 "          [--duplicate-twins] [--clock-skew MS] DATABÁZE\n"
                                 "  vdsyncd --add-client ZDROJ DATABÁZE"));
    return 2;
}

// Splits at the last colon, so the host may contain colons itself: "::1:8080" gives host "::1" and
// port 8080. The host is assigned before the port is checked and may have changed when the result
// is false; the port changes only on success.
bool splitHostPort(const QString &text, QString &host, quint16 &port)
{
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon < 0)
        return false;
    host = text.left(colon);
    bool ok = false;
    const uint p = text.mid(colon + 1).toUInt(&ok);
    // The upper bound keeps the cast below from wrapping: 65536 would become port 0.
    if (!ok || p > 65535)
        return false;
    port = quint16(p);
    return true;
}

// Accepts 1 and above. Text such as "0", "-3", "12x" or a number too large for int gives false and
// leaves value as it was, so a default stays in place.
bool positive(const QString &text, int &value)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < 1)
        return false;
    value = v;
    return true;
}

// A whole number from 0 up to `most`.
bool unsignedUpTo(const QString &text, qint64 most, qint64 &value)
{
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    // A number too large for 64 bits fails the conversion, so it is refused like one above the
    // limit, not cut down to it.
    if (!ok || v < 0 || v > most)
        return false;
    value = v;
    return true;
}

} // namespace

// Reads all arguments before opening the database, so a mistake on the command line ends the run
// with the database untouched. After that it either registers a client and ends, or serves until
// the event loop stops.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 8080;
    tSyncFaults faults;
    tSyncLimits limits;
    tSyncQuota quota;
    QString database;
    // -1 means that no client is to be registered; 0 and above select the registering run.
    int addClient = -1;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString a = args[i];
        // An option that needs a value but stands last matches no branch below and ends in
        // usage().
        const bool hasValue = i + 1 < args.size();
        bool ok = true;
        if (a == QLatin1String("--listen") && hasValue)
            ok = splitHostPort(args[++i], host, port);
        else if (a == QLatin1String("--add-client") && hasValue)
            addClient = args[++i].toInt(&ok);
        else if (a == QLatin1String("--max-connections") && hasValue)
            ok = positive(args[++i], limits.maxConnections);
        else if (a == QLatin1String("--max-per-address") && hasValue)
            ok = positive(args[++i], limits.maxPerAddress);
        else if (a == QLatin1String("--max-per-token") && hasValue)
            ok = positive(args[++i], limits.maxPerToken);
        else if (a == QLatin1String("--workers") && hasValue)
            ok = positive(args[++i], limits.workers);
        else if (a == QLatin1String("--idle-timeout") && hasValue) {
            int seconds = 0;
            ok = positive(args[++i], seconds) && seconds <= 24 * 3600;
            limits.idleTimeoutMs = seconds * 1000;
        } else if (a == QLatin1String("--quota-mb") && hasValue) {
            qint64 mb = 0;
            // The limit of 2^30 MB keeps the product in range: times 2^20 it is 2^50 bytes, well
            // within qint64. For example, 5 gives 5242880 bytes.
            ok = unsignedUpTo(args[++i], qint64(1) << 30, mb);
            quota.bytes = mb * 1024 * 1024;
        } else if (a == QLatin1String("--quota-keys") && hasValue)
            ok = unsignedUpTo(args[++i], Sync::kMaxId, quota.keys);
        else if (a == QLatin1String("--drop-after") && hasValue)
            faults.dropAfter = args[++i].toInt(&ok);
        else if (a == QLatin1String("--refuse") && hasValue)
            faults.refuseTables << args[++i];
        else if (a == QLatin1String("--fail") && hasValue)
            faults.failOps << args[++i];
        else if (a == QLatin1String("--duplicate-twins"))
            faults.duplicateTwins = true;
        else if (a == QLatin1String("--clock-skew") && hasValue)
            faults.clockSkewMs = args[++i].toLongLong(&ok);
        else if (!a.startsWith(QLatin1String("--")) && database.isEmpty())
            database = a;
        else
            return usage();
        if (!ok)
            return usage();
    }
    // The database may stand anywhere among the options. A second name has already ended in
    // usage() in the loop, so what is left to catch is a missing or empty one.
    if (database.isEmpty())
        return usage();
    tSyncServerCore core(database);
    QString error;
    if (!core.Open(error)) {
        print(stderr, QStringLiteral("Databázi serveru nelze otevřít: %1").arg(error));
        return 1;
    }
    // Registering needs the opened database but no listening socket, so limits, faults and quotas
    // given along with it have no effect. The token goes to stdout and errors to stderr, so a
    // script can capture the token alone.
    if (addClient >= 0) {
        const QString token = core.AddClient(addClient);
        if (token.isEmpty()) {
            print(stderr, QStringLiteral("Klienta nelze zaregistrovat."));
            return 1;
        }
        print(stdout, token);
        return 0;
    }
    // Faults and quota are set before listening starts, so they already hold for the first
    // connection.
    core.SetFaults(faults);
    core.SetQuota(quota);
    tSyncServer server(core, limits);
    if (!server.Listen(host, port, error)) {
        print(stderr, QStringLiteral("Nelze naslouchat na %1:%2: %3").arg(host).arg(port).arg(error));
        return 1;
    }
    // Asks the server for its port, since the local variable still holds 0 when the system was
    // left to choose.
    print(stdout, QStringLiteral("port: %1").arg(server.Port()));
    return app.exec();
}
