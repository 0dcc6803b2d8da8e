/*
 * Turns the server address a user types into host and port, keeps it with the access token in the
 * program's settings, and tries it against a live server. The parser and the formatter are a pair:
 * reading formats the stored host and port into one text, while saving and checking parse such a
 * text before they do anything else. Access to the address in the settings goes through
 * SyncSettingsMutex, and a null ini means the global settings. The check works on the values it is
 * given and stores nothing, so it can run before saving.
 */
#include "SyncSetup.h"

#include "Errors.h"
#include "IniFiles.h"
#include "SyncClient.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>

using namespace Sync;

namespace {

// Holds what does not depend on one transport: the chosen TransportType and the Token. Host and
// port live in the two transport sections below.
const QString kDatabase = QStringLiteral("Database");
const QString kTcpSection = QStringLiteral("Database.indy");
const QString kHttpSection = QStringLiteral("Database.isapi");
const QString kHttps = QStringLiteral("https://");

} // namespace

bool ParseServerAddress(const QString &text, tServerAddress &address, QString &error)
{
    QString rest = text.trimmed();
    if (rest.isEmpty()) {
        error = QStringLiteral("Zadejte adresu serveru.");
        return false;
    }
    QString scheme;
    if (rest.startsWith(kHttps, Qt::CaseInsensitive)) {
        scheme = kHttps;
        rest = rest.mid(kHttps.size());
    } else if (rest.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)) {
        rest = rest.mid(7);
    } else if (rest.contains(QLatin1String("://"))) {
        error = QStringLiteral("Adresa serveru může začínat jen „https://“.");
        return false;
    }
    // Must come before the host check, which refuses any slash still left, such as one before a
    // path.
    while (rest.endsWith(u'/'))
        rest.chop(1);
    QString host = rest;
    QString portText;
    if (rest.startsWith(u'[')) {
        const qsizetype close = rest.indexOf(u']');
        if (close < 0) {
            error = QStringLiteral("V adrese serveru chybí „]“.");
            return false;
        }
        host = rest.mid(1, close - 1);
        const QString after = rest.mid(close + 1);
        if (!after.isEmpty()) {
            if (!after.startsWith(u':')) {
                error = QStringLiteral("Za adresou v hranatých závorkách smí být jen „:port“.");
                return false;
            }
            portText = after.mid(1);
        }
    } else if (rest.count(u':') == 1) {
        host = rest.section(u':', 0, 0);
        portText = rest.section(u':', 1);
    }
    if (host.isEmpty() || host.contains(u' ') || host.contains(u'/')) {
        error = QStringLiteral("Adresa serveru „%1“ není platná.").arg(text.trimmed());
        return false;
    }
    quint16 port = kTcpPort;
    // A null text means no port was written, and the default stays.
    if (!portText.isNull()) {
        bool ok = false;
        const uint p = portText.toUInt(&ok);
        // The range is checked on the wide number, before the cast to quint16 could wrap it.
        if (!ok || p == 0 || p > 65535) {
            error = QStringLiteral("Port musí být číslo od 1 do 65535.");
            return false;
        }
        port = quint16(p);
    }
    address.host = scheme + host;
    address.port = port;
    return true;
}

// Always writes the port, even the default one, in a form ParseServerAddress reads back.
QString ServerAddressText(const tServerAddress &address)
{
    QString host = address.host;
    QString scheme;
    if (host.startsWith(kHttps, Qt::CaseInsensitive)) {
        scheme = kHttps;
        host = host.mid(kHttps.size());
    }
    // The scheme is off by now, so a colon means an IPv6 address. Without brackets "::1" and port
    // 5000 would become "::1:5000", which parses as a host alone.
    if (host.contains(u':'))
        host = u'[' + host + u']';
    return scheme + host + u':' + QString::number(address.port);
}

// Falls back to the default host and port when there are no settings at all.
tServerSetup ReadServerSetup(TCustomIniFile *ini)
{
    tServerSetup setup;
    // The address shown is that of the framed transport, whichever is stored now.
    tServerAddress address;
    {
        TCustomIniFile *settings = ini ? ini : gSettingsIni;
        QMutexLocker lock(&SyncSettingsMutex());
        address.host = settings ? settings->ReadString(kTcpSection, QStringLiteral("host"), DefaultServerHost())
                                : DefaultServerHost();
        const int port = settings ? settings->ReadInteger(kTcpSection, QStringLiteral("port"), kTcpPort) : kTcpPort;
        // A stored port out of range gives the default; a bare cast would turn 70000 into 4464.
        address.port = port > 0 && port < 65536 ? quint16(port) : kTcpPort;
    }
    setup.address = ServerAddressText(address);
    setup.token = ReadSyncToken(ini);
    return setup;
}

// An address that does not parse, or missing settings, returns false before anything is written,
// so the old setup stays whole.
bool WriteServerSetup(TCustomIniFile *ini, const tServerSetup &setup, QString &error)
{
    tServerAddress address;
    if (!ParseServerAddress(setup.address, address, error))
        return false;
    if (!ini)
        ini = gSettingsIni;
    if (!ini) {
        error = QStringLiteral("Nastavení programu nejsou k dispozici.");
        return false;
    }
    QMutexLocker lock(&SyncSettingsMutex());
    ini->WriteString(kTcpSection, QStringLiteral("host"), address.host);
    ini->WriteInteger(kTcpSection, QStringLiteral("port"), address.port);
    // The HTTP transport goes to the same machine on its own port.
    ini->WriteString(kHttpSection, QStringLiteral("host"), address.host);
    // Saving also switches the program to the framed transport, the one CheckServer tries.
    ini->WriteInteger(kDatabase, QStringLiteral("TransportType"), ttIndy);
    ini->WriteString(kDatabase, QStringLiteral("Token"), setup.token.trimmed());
    // Comes before the permissions are set, since a file not yet on disk is skipped there.
    ini->UpdateFile();
    // The token opens the office's database: the file is the user's alone.
    const QString file = ini->FileName();
    if (!file.isEmpty() && QFileInfo::exists(file))
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

// Greets the server once with a client of its own and turns the outcome into a message for the
// user; an Exception from the greeting does not reach the caller.
tServerCheck CheckServer(const QString &addressText, const QString &token, int timeoutMs)
{
    tServerCheck check;
    tServerAddress address;
    QString error;
    if (!ParseServerAddress(addressText, address, error)) {
        check.message = error;
        return check;
    }
    if (token.trimmed().isEmpty()) {
        check.message = QStringLiteral("Zadejte přístupový klíč, který vypsal správce serveru.");
        return check;
    }
    TServer client;
    // Trimmed just as WriteServerSetup stores it, so the token tried is the token saved.
    client.SetToken(token.trimmed());
    client.SetTimeout(timeoutMs);
    tConnectSettings s;
    s.transport = ttIndy;
    s.host = address.host;
    s.port = address.port;
    const QString where = ServerAddressText(address);
    try {
        const QCborMap answer = client.Greet(s);
        // Reached only when Greet did not throw.
        check.ok = true;
        check.message = QStringLiteral("Spojení se serverem %1 je v pořádku (autor %2).")
                            .arg(where)
                            .arg(answer.value(Key::zdroj).toInteger());
        return check;
    } catch (const Exception &e) {
        // The kind of failure comes from the client, not from the exception, which only supplies
        // text for the messages.
        switch (client.LastFailure()) {
        case TServer::fRefused:
            if (client.LastRefusalCode() == QLatin1String("token"))
                check.message = QStringLiteral("Server %1 odmítl přístupový klíč. Zkontrolujte klíč, který vypsal správce serveru.")
                                    .arg(where);
            else if (client.LastRefusalCode() == QLatin1String("version"))
                check.message = QStringLiteral("Server %1 používá jinou verzi protokolu než tento program (verze %2). "
                                               "Aktualizujte program nebo server.")
                                    .arg(where)
                                    .arg(kProtocolVersion);
            else
                check.message = QStringLiteral("Server %1 spojení odmítl: %2").arg(where, e.message());
            break;
        case TServer::fNonsense:
            check.message = QStringLiteral("Na adrese %1 neodpovídá server aktualizace databáze "
                                           "(jiný program nebo jiná verze protokolu).")
                                .arg(where);
            break;
        default:
            check.message = QStringLiteral("Server %1 neodpovídá. Zkontrolujte adresu a port a zda server běží.\n%2")
                                .arg(where, e.message());
            break;
        }
    }
    return check;
}
