#pragma once

#include "Format.h"

#include <QDateTime>
#include <QStringList>

class TCustomIniFile;

// Message records of the update service: lines "Key=Value" whose values are
// kept escaped, so every value fits on one line.
class tBaseClass
{
public:
    tBaseClass() = default;
    explicit tBaseClass(const QStringList &lines) : fLines(lines) {}
    explicit tBaseClass(const QString &text) { SetTextStr(text); }
    virtual ~tBaseClass() = default;

    const QStringList &Lines() const { return fLines; }

    QString ReadString(const QString &key) const;
    void WriteString(const QString &key, const QString &value);
    // 0 when the value is not a number.
    int ReadInteger(const QString &key) const;
    void WriteInteger(const QString &key, int value);
    qint64 ReadInt64(const QString &key) const;
    void WriteInt64(const QString &key, qint64 value);
    // "1" is true, anything else false.
    bool ReadBool(const QString &key) const;
    void WriteBool(const QString &key, bool value);
    // Written and read in one format (ISO 8601, local time); an unreadable
    // value reads as the current time.
    QDateTime ReadDateTime(const QString &key) const;
    void WriteDateTime(const QString &key, const QDateTime &value);
    static QString DateTimeText(const QDateTime &value);

    // The record as text; "Aktualizovano" is set to now first.
    QString GetTextStr();
    // Replaces every line by the lines of the text.
    void SetTextStr(const QString &text);

    void SetDebug(bool on);
    bool Debug() const { return fDebug; }
    void AddDebugInfo(const QString &text);
    // The text made by Format; with the mode off the format is not even read.
    void AddDebugInfo(const QString &format, std::initializer_list<FormatArg> arguments);

    // "Computer", "User", "Domain", "ExeFile", "ExeVersion".
    void FillInfo();

    // 0 for equal texts; 1 or -1 by the first dot-separated number that
    // differs; INT_MAX when a part is not a number or one text runs out first.
    static int CompareVerzeExe(const QString &V1, const QString &V2);

private:
    int indexOf(const QString &key) const;

    QStringList fLines;
    bool fDebug = false;
};

class tUpdateClass : public tBaseClass
{
public:
    using tBaseClass::tBaseClass;
    // MD5 of the file's bytes, lower-case hexadecimal; empty when unreadable.
    static QString GetFileHash(const QString &fileName);
};

// The asking side's record: where the installer would be downloaded and
// whether it is there already.
class tUpdateClassCLI : public tUpdateClass
{
public:
    using tUpdateClass::tUpdateClass;
    // Asks the update service: fills "Verze", "Odinstalovat" and the keys of
    // FillInfo, sends the record to the host of "Program"/"UpdateHost" (null
    // settings: the program's) and takes the answer's lines. A failed exchange
    // is written into "ErrorInfo" and raised again (EUpdaterError).
    tUpdateClassCLI(int Verze, bool Odinstalovat, TCustomIniFile *settings = nullptr);
    QString FileName() const;
    bool FileExists() const;
    bool UpdateExists() const;
};
