// vddb: the construction database from the command line.
//
//   vddb create DIR          a new database "Velodan.db" (and "User.db") in DIR
//   vddb open DIR            open DIR/Velodan.db, upgrade it when older, print its state
//   vddb upgrade FILE        bring FILE to the current schema
//   vddb script FILE SQLFILE run a script file on FILE (";" or a sectioned file)
//   vddb sync DIR --server HOST:PORT [--publish] [--quick] [--http]
//                            one synchronisation run with the server; the token is
//                            read from the environment variable VELODAN_SYNC_TOKEN

#include "DBIniFiles.h"
#include "DatabaseUi.h"
#include "Errors.h"
#include "SyncClient.h"
#include "Tdm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

constexpr int kFailure = 1;
constexpr int kUsage = 2;

void print(FILE *out, const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
}

int usage()
{
    print(stderr, QStringLiteral("Použití:\n"
                                 "  vddb create SLOŽKA\n"
                                 "  vddb open SLOŽKA\n"
                                 "  vddb upgrade SOUBOR\n"
                                 "  vddb script SOUBOR SKRIPT\n"
                                 "  vddb sync SLOŽKA --server HOSTITEL:PORT [--publish] [--quick] [--http]"));
    return kUsage;
}

// Running the command is the confirmation; nothing is created unasked.
class tToolUi : public IDatabaseUi
{
public:
    tAnswer AskYesNoCancel(const QString &, const QString &) override { return Cancel; }
    bool AskYesNo(const QString &, const QString &) override { return true; }
    QString ChooseDatabaseFile(const QString &) override { return {}; }
    void ShowInfo(const QString &, const QString &) override {}
    void ShowError(const QString &text, const QString &) override { print(stderr, text); }
};

// Opens the file; an upgrade ends the first opening (the program would
// restart), so the file is opened once more. Returns the version found first.
// Only an upgrade asks for the restart: a file too new for the program also
// ends the opening, and opening it again would only repeat the refusal.
bool gRestartAsked = false;

int openUpgrading(Tdm &dm, const QString &file)
{
    if (!QFileInfo::exists(file))
        throw Exception(QStringLiteral("Soubor „%1“ neexistuje.").arg(QDir::toNativeSeparators(file)));
    int before = 0;
    try {
        dm.OpenDatabase(file);
        before = int(dm.SelectAsInteger(QStringLiteral("select VerzeDB from System limit 1")));
    } catch (const EAbort &) {
        if (!dm.ResetProgram() || !gRestartAsked)
            throw;
        const QString log = dm.PrubehAktualizace.isEmpty() ? QString() : dm.PrubehAktualizace.last();
        print(stdout, log.section(QStringLiteral(": "), 1));
        dm.OpenDatabase(file);
    }
    return before;
}

void printState(Tdm &dm)
{
    print(stdout, QStringLiteral("Soubor: %1").arg(QDir::toNativeSeparators(dm.FileName())));
    print(stdout, QStringLiteral("VerzeDB: %1").arg(dm.SelectAsInteger(QStringLiteral("select VerzeDB from System limit 1"))));
    print(stdout, QStringLiteral("Konstrukce: %1").arg(dm.SelectAsInteger(QStringLiteral("select count(*) from Konstrukce"))));
    print(stdout, QStringLiteral("Zobrazeno: %1").arg(dm.SelectAsInteger(QStringLiteral("select count(*) from KonstrukceView"))));
    print(stdout, QStringLiteral("Chybí: %1").arg(dm.ChybiPolozek()));
}

// One run; its log on stdout, its errors on stderr; 0 only for a clean run.
int sync(Tdm &dm, const QStringList &args)
{
    QString dir, server;
    bool publish = false, quick = false, http = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--server") && i + 1 < args.size())
            server = args[++i];
        else if (args[i] == QLatin1String("--publish"))
            publish = true;
        else if (args[i] == QLatin1String("--quick"))
            quick = true;
        else if (args[i] == QLatin1String("--http"))
            http = true;
        else if (!args[i].startsWith(QLatin1String("--")) && dir.isEmpty())
            dir = args[i];
        else
            return usage();
    }
    const qsizetype colon = server.lastIndexOf(u':');
    bool portOk = false;
    const uint port = colon > 0 ? server.mid(colon + 1).toUInt(&portOk) : 0;
    if (dir.isEmpty() || !portOk || port == 0 || port > 65535)
        return usage();
    const QString token = qEnvironmentVariable("VELODAN_SYNC_TOKEN");
    if (token.isEmpty())
        throw Exception(QStringLiteral("Chybí přístupový klíč (proměnná prostředí VELODAN_SYNC_TOKEN)."));
    openUpgrading(dm, QDir(dir).absoluteFilePath(Tdm::DatabaseFileName()));
    TServer client;
    client.SetToken(token);
    client.OnLog = [](const QString &line) { print(stdout, line); };
    if (!client.ConnectServer(server.left(colon), http ? ttISAPI : ttIndy, quint16(port), QString())) {
        for (const QString &e : client.ErrorMessages())
            print(stderr, e);
        return kFailure;
    }
    print(stdout, QStringLiteral("Připojeno k %1").arg(server));
    const QString U = QStringLiteral("UserConfig");
    client.PublicMyData = publish || gDBIni->ReadInteger(U, QStringLiteral("Comunity"), 0) == 0;
    client.UpdateAllRecords = !quick;
    client.NewAuthorPolicy = gDBIni->ReadInteger(U, QStringLiteral("NewAuthor"), 0);
    const bool clean = client.RunUpdate(dm.Connection());
    for (const QString &e : client.ErrorMessages())
        print(stderr, e);
    print(stdout, clean ? QStringLiteral("Konec aktualizace") : QStringLiteral("Chyba aktualizace"));
    return clean ? 0 : kFailure;
}

int run(const QStringList &args)
{
    if (args.size() < 2)
        return usage();
    const QString command = args[0];
    tToolUi ui;
    Tdm dm;
    dm.SetUi(&ui);
    // A tool restarts nothing: it opens the upgraded file again itself.
    dm.SetRestartRunner([](const QStringList &) { gRestartAsked = true; });
    dm.SetTerminateRequest([] {});
    if (command == QLatin1String("create") && args.size() == 2) {
        const QString dir = QDir(args[1]).absolutePath();
        const QString file = dir + u'/' + Tdm::DatabaseFileName();
        if (!dm.CreateNewDatabase(file))
            throw Exception(dm.LastError());
        const QString user = dir + u'/' + Tdm::UserFileName();
        if (!QFileInfo::exists(user) && !dm.CreateUserDatabase(user))
            throw Exception(dm.LastError());
        print(stdout, QStringLiteral("Vytvořeno: %1").arg(QDir::toNativeSeparators(file)));
        return 0;
    }
    if (command == QLatin1String("open") && args.size() == 2) {
        openUpgrading(dm, QDir(args[1]).absoluteFilePath(Tdm::DatabaseFileName()));
        printState(dm);
        return 0;
    }
    if (command == QLatin1String("upgrade") && args.size() == 2) {
        const int before = openUpgrading(dm, QFileInfo(args[1]).absoluteFilePath());
        if (before == dm.SupportedVersion())
            print(stdout, QStringLiteral("Databáze má aktuální verzi %1.").arg(before));
        return 0;
    }
    if (command == QLatin1String("script") && args.size() == 3) {
        openUpgrading(dm, QFileInfo(args[1]).absoluteFilePath());
        bool ran = false;
        const QList<tScriptError> errors = dm.ExecScript(args[2], &ran);
        for (const tScriptError &e : errors)
            print(stderr, QStringLiteral("%1\n  %2").arg(e.message, e.statement));
        if (!ran)
            return kFailure;
        print(stdout, QStringLiteral("Příkazů s chybou: %1").arg(errors.size()));
        return errors.isEmpty() ? 0 : kFailure;
    }
    if (command == QLatin1String("sync"))
        return sync(dm, args.mid(1));
    return usage();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    try {
        return run(QCoreApplication::arguments().mid(1));
    } catch (const Exception &e) {
        print(stderr, e.message());
        return kFailure;
    }
}
