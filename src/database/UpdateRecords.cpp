/*
 * Keeps a message record as a list of "Key=Value" lines and turns it into text and back. The typed
 * readers and writers go through ReadString and WriteString, so key lookup and escaping happen in
 * one place. The asking constructor fills a request, sends its text to the update service and puts
 * the answer's lines in its place. FileName, FileExists and UpdateExists then read those lines, so
 * their results depend on the keys the service sent.
 */
#include "UpdateRecords.h"

#include "Functions.h"
#include "Updater.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <climits>

int tBaseClass::indexOf(const QString &key) const
{
    // The '=' is part of the prefix, so a search for "Verze" does not stop at a line such as
    // "VerzeX=1". The first matching line wins.
    const QString prefix = key + u'=';
    for (int i = 0; i < fLines.size(); ++i)
        if (fLines[i].startsWith(prefix, Qt::CaseInsensitive))
            return i;
    return -1;
}

QString tBaseClass::ReadString(const QString &key) const
{
    const int i = indexOf(key);
    return i < 0 ? QString() : UnescapeText(fLines[i].mid(key.size() + 1));
}

void tBaseClass::WriteString(const QString &key, const QString &value)
{
    const QString line = key + u'=' + EscapeText(value);
    // An existing line is replaced where it stands, so the order of the lines is kept and a second
    // write adds no duplicate key.
    const int i = indexOf(key);
    if (i < 0)
        fLines << line;
    else
        fLines[i] = line;
}

int tBaseClass::ReadInteger(const QString &key) const
{
    bool ok = false;
    // A number outside the int range fails the conversion too and reads as 0; a file length above
    // 2 GB needs ReadInt64.
    const int v = ReadString(key).trimmed().toInt(&ok);
    return ok ? v : 0;
}

void tBaseClass::WriteInteger(const QString &key, int value)
{
    WriteString(key, QString::number(value));
}

qint64 tBaseClass::ReadInt64(const QString &key) const
{
    bool ok = false;
    const qint64 v = ReadString(key).trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

void tBaseClass::WriteInt64(const QString &key, qint64 value)
{
    WriteString(key, QString::number(value));
}

bool tBaseClass::ReadBool(const QString &key) const
{
    // Unlike the numbers, the value is not trimmed: "1 " reads as false.
    return ReadString(key) == QLatin1String("1");
}

void tBaseClass::WriteBool(const QString &key, bool value)
{
    WriteString(key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QString tBaseClass::DateTimeText(const QDateTime &value)
{
    return value.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QDateTime tBaseClass::ReadDateTime(const QString &key) const
{
    const QDateTime v = QDateTime::fromString(ReadString(key).trimmed(), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    return v.isValid() ? v : QDateTime::currentDateTime();
}

void tBaseClass::WriteDateTime(const QString &key, const QDateTime &value)
{
    WriteString(key, DateTimeText(value));
}

QString tBaseClass::GetTextStr()
{
    WriteDateTime(QStringLiteral("Aktualizovano"), QDateTime::currentDateTime());
    QString text;
    for (const QString &line : std::as_const(fLines))
        text += line + QStringLiteral("\r\n");
    return text;
}

void tBaseClass::SetTextStr(const QString &text)
{
    QString t = text;
    // CR LF has to go before the lone CR, or each CR LF would become two line ends and leave empty
    // lines between the keys.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    fLines = t.split(u'\n');
    // Text ending in a line end splits into one empty piece too many: "A=1\r\nB=2\r\n" gives
    // "A=1", "B=2" and "". Dropping it lets the output of GetTextStr come back as the same lines.
    if (!fLines.isEmpty() && fLines.last().isEmpty())
        fLines.removeLast();
}

void tBaseClass::SetDebug(bool on)
{
    fDebug = on;
    // Switching on starts the debug text afresh; switching off leaves what was collected.
    if (on)
        WriteString(QStringLiteral("DebugInfo"),
                    QStringLiteral("Debug zapnut v ") + DateTimeText(QDateTime::currentDateTime()));
}

void tBaseClass::AddDebugInfo(const QString &text)
{
    if (fDebug)
        WriteString(QStringLiteral("DebugInfo"), ReadString(QStringLiteral("DebugInfo")) + QStringLiteral("\r\n") + text);
}

void tBaseClass::AddDebugInfo(const QString &format, std::initializer_list<FormatArg> arguments)
{
    if (fDebug)
        AddDebugInfo(Format(format, arguments));
}

void tBaseClass::FillInfo()
{
    WriteString(QStringLiteral("Computer"), QSysInfo::machineHostName());
    WriteString(QStringLiteral("User"), qEnvironmentVariable("USER"));
    // Takes everything after the first dot: "pc1.firma.local" gives "firma.local", a name without
    // a dot gives an empty text.
    WriteString(QStringLiteral("Domain"), QSysInfo::machineHostName().section(u'.', 1));
    WriteString(QStringLiteral("ExeFile"), GetExeFileName());
    WriteString(QStringLiteral("ExeVersion"), GetVersionValue(QStringLiteral("FileVersion")));
}

int tBaseClass::CompareVerzeExe(const QString &V1, const QString &V2)
{
    if (V1 == V2)
        return 0;
    const QStringList a = V1.split(u'.');
    const QStringList b = V2.split(u'.');
    // Ends without a bound of its own, because running out of parts returns. "1.10.0" against
    // "1.9.5" gives 1, as 10 > 9 in the second part; "1.2" against "1.2.0" and "1.02" against
    // "1.2" both give INT_MAX.
    for (qsizetype i = 0;; ++i) {
        if (i >= a.size() || i >= b.size())
            return INT_MAX;
        bool okA = false, okB = false;
        const qint64 x = a[i].trimmed().toLongLong(&okA);
        const qint64 y = b[i].trimmed().toLongLong(&okB);
        if (!okA || !okB)
            return INT_MAX;
        if (x != y)
            return x > y ? 1 : -1;
    }
}

QString tUpdateClass::GetFileHash(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(&f);
    return QString::fromLatin1(hash.result().toHex());
}

tUpdateClassCLI::tUpdateClassCLI(int Verze, bool Odinstalovat, TCustomIniFile *settings)
{
    WriteInteger(QStringLiteral("Verze"), Verze);
    WriteBool(QStringLiteral("Odinstalovat"), Odinstalovat);
    FillInfo();
    try {
        const std::unique_ptr<IUpdater> updater = GetIUpdater(ReadUpdateHost(settings));
        // The request text is built before the lines are replaced, so the request's own keys
        // remain only if the answer repeats them.
        SetTextStr(updater->GetUpdateInfo(GetTextStr()));
    } catch (const EUpdaterError &e) {
        WriteString(QStringLiteral("ErrorInfo"), EUpdaterError::ClassName() + u' ' + e.message());
        throw;
    }
}

QString tUpdateClassCLI::FileName() const
{
    // The name arrives from the network: only its last part is taken, so the
    // file stays in the temporary folder.
    QString name = ReadString(QStringLiteral("SouborVerze"));
    // Backslashes become slashes first, so that the cut at the last slash handles both kinds of
    // path: "a\b\setup.exe" gives "setup.exe".
    name.replace(u'\\', u'/');
    name = name.section(u'/', -1);
    if (name == QLatin1String("..") || name == QLatin1String("."))
        name.clear();
    return QDir::tempPath() + u'/' + name;
}

bool tUpdateClassCLI::FileExists() const
{
    const QFileInfo info(FileName());
    // A file of another length, such as a download cut short, counts as missing. Without a usable
    // name the path is the temporary folder itself, which isFile refuses.
    return info.isFile() && info.size() == ReadInt64(QStringLiteral("FileLen"));
}

bool tUpdateClassCLI::UpdateExists() const
{
    return !ReadString(QStringLiteral("URLverze")).isEmpty();
}
