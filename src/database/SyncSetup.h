#pragma once

// The server part of the settings: the server address as the user types it,
// the token, and the check of both ("Vyzkoušet spojení"). No widgets here;
// the settings dialog shows these.

#include <QString>

class TCustomIniFile;

// Where the program synchronises: "host", "host:port", "https://host:port",
// "[::1]:8080". The port is that of the framed transport (8080 unless given).
struct tServerAddress
{
    QString host; // with "https://" in front when the connection is to be encrypted
    quint16 port = 0;
};
// False with the reason in Czech.
bool ParseServerAddress(const QString &text, tServerAddress &address, QString &error);
QString ServerAddressText(const tServerAddress &address);

// The address and the token as the settings hold them (null: the program's
// settings).
struct tServerSetup
{
    QString address;
    QString token;
};
tServerSetup ReadServerSetup(TCustomIniFile *ini);
// Stores both in the user's settings (readable by the user alone); the next
// connection uses them. False with the reason when the address is wrong.
bool WriteServerSetup(TCustomIniFile *ini, const tServerSetup &setup, QString &error);

// Greets the server at the address with the token, without touching the
// settings; `message` says in Czech what happened.
struct tServerCheck
{
    bool ok = false;
    QString message;
};
tServerCheck CheckServer(const QString &address, const QString &token, int timeoutMs = 5000);
