#pragma once

#include "Errors.h"
#include "FormPlacement.h"

#include <QString>
#include <QStringList>

class TKorConfig;

// A registry value of a type the reader cannot take (a double word where text
// is expected, and the like).
class ERegistryException : public Exception
{
public:
    using Exception::Exception;
};

// The abstract settings store: sections of named values. The typed reads and
// writes are built on ReadString and WriteString unless a store keeps types of
// its own. Section and key names are compared regardless of letter case.
class TCustomIniFile
{
public:
    explicit TCustomIniFile(const QString &fileName);
    virtual ~TCustomIniFile();
    TCustomIniFile(const TCustomIniFile &) = delete;
    TCustomIniFile &operator=(const TCustomIniFile &) = delete;

    // The file path, registry key or table the store works on.
    QString FileName() const { return m_fileName; }

    virtual QString ReadString(const QString &Section, const QString &Ident, const QString &Default) = 0;
    virtual void WriteString(const QString &Section, const QString &Ident, const QString &Value) = 0;

    // A missing value or text that is not a decimal integer gives Default.
    virtual int ReadInteger(const QString &Section, const QString &Ident, int Default);
    virtual void WriteInteger(const QString &Section, const QString &Ident, int Value);
    virtual qint64 ReadInt64(const QString &Section, const QString &Ident, qint64 Default);
    virtual void WriteInt64(const QString &Section, const QString &Ident, qint64 Value);
    // Stored as "0" and "1"; any non-zero integer reads as true.
    virtual bool ReadBool(const QString &Section, const QString &Ident, bool Default);
    virtual void WriteBool(const QString &Section, const QString &Ident, bool Value);
    // Text with the decimal comma.
    virtual double ReadFloat(const QString &Section, const QString &Ident, double Default);
    virtual void WriteFloat(const QString &Section, const QString &Ident, double Value);

    // The key names of a section, the section names, and "key=value" lines;
    // each list is replaced.
    virtual void ReadSection(const QString &Section, QStringList &Strings) = 0;
    virtual void ReadSections(QStringList &Strings) = 0;
    virtual void ReadSectionValues(const QString &Section, QStringList &Strings) = 0;
    virtual void EraseSection(const QString &Section) = 0;
    virtual void DeleteKey(const QString &Section, const QString &Ident) = 0;
    virtual void UpdateFile() = 0;

    virtual bool SectionExists(const QString &Section);
    virtual bool ValueExists(const QString &Section, const QString &Ident);

private:
    QString m_fileName;
};

// An ini file: "[Section]" lines followed by "key=value" lines. Every write
// replaces the file at once (atomically). Files are UTF-8; a file that is not
// valid UTF-8 is read as Windows-1250, as older ini files are. Values are read
// whole, whatever their length.
class tKorIniFile : public TCustomIniFile
{
public:
    explicit tKorIniFile(const QString &fileName);

    QString ReadString(const QString &Section, const QString &Ident, const QString &Default) override;
    void WriteString(const QString &Section, const QString &Ident, const QString &Value) override;
    void ReadSection(const QString &Section, QStringList &Strings) override;
    void ReadSections(QStringList &Strings) override;
    void ReadSectionValues(const QString &Section, QStringList &Strings) override;
    void EraseSection(const QString &Section) override;
    void DeleteKey(const QString &Section, const QString &Ident) override;
    void UpdateFile() override;

private:
    QStringList readLines() const;
    void writeLines(const QStringList &lines);
};

// Settings in a key of the per-user registry: a section is a subkey of the
// key. Integers are double words (an existing text value of that name stays
// text), Booleans are the texts "0" and "1", floats are 8-byte binary values,
// texts are text values. A value of an unexpected type raises ERegistryException.
class TRegistryIniFile : public TCustomIniFile
{
public:
    explicit TRegistryIniFile(const QString &keyPath);

    QString ReadString(const QString &Section, const QString &Ident, const QString &Default) override;
    void WriteString(const QString &Section, const QString &Ident, const QString &Value) override;
    int ReadInteger(const QString &Section, const QString &Ident, int Default) override;
    void WriteInteger(const QString &Section, const QString &Ident, int Value) override;
    qint64 ReadInt64(const QString &Section, const QString &Ident, qint64 Default) override;
    void WriteInt64(const QString &Section, const QString &Ident, qint64 Value) override;
    void WriteBool(const QString &Section, const QString &Ident, bool Value) override;
    double ReadFloat(const QString &Section, const QString &Ident, double Default) override;
    void WriteFloat(const QString &Section, const QString &Ident, double Value) override;
    void ReadSection(const QString &Section, QStringList &Strings) override;
    void ReadSections(QStringList &Strings) override;
    void ReadSectionValues(const QString &Section, QStringList &Strings) override;
    void EraseSection(const QString &Section) override;
    void DeleteKey(const QString &Section, const QString &Ident) override;
    void UpdateFile() override;

protected:
    QString sectionKey(const QString &Section) const;
};

// Settings in a key of the per-user registry where every value is text:
// integers as decimal text, Booleans as "0" and "1". Reading a value of
// another type raises ERegistryException.
class TRegIniFile : public TRegistryIniFile
{
public:
    explicit TRegIniFile(const QString &keyPath);

    int ReadInteger(const QString &Section, const QString &Ident, int Default) override;
    void WriteInteger(const QString &Section, const QString &Ident, int Value) override;
    qint64 ReadInt64(const QString &Section, const QString &Ident, qint64 Default) override;
    void WriteInt64(const QString &Section, const QString &Ident, qint64 Value) override;
    double ReadFloat(const QString &Section, const QString &Ident, double Default) override;
    void WriteFloat(const QString &Section, const QString &Ident, double Value) override;
};

// The general settings store of the program, rooted by InitConfig.
extern QString gSettingsPath;
extern TCustomIniFile *gSettingsIni;
extern TKorConfig *gSettingsConfig;

// Creates gSettingsIni and gSettingsConfig; only the first call has an effect.
// A Name holding "\" is a registry key path; an absolute file path ("/…")
// makes an ini-file store on that file; any other Name is the program's key
// "Software\Tarmek Software\<Name>" (an empty Name: the program's file name).
void InitConfig(const QString &Name = QString());
// Frees the store and the list and clears the path (end of the program, tests).
void DoneConfig();

// Placement of a window in any store, in the section "Forms\<name>" (the
// window's name without trailing digits and underscores), under the keys
// "State", "With", "Heigt", "Left" and "Top". A null Ini means gSettingsIni.
QString FormSectionName(const TFormDesc &Form);
bool FormPlacementMissing(const TFormDesc &Form, TCustomIniFile *Ini = nullptr);
void SaveFormPlacement(const TFormDesc &Form, TCustomIniFile *Ini = nullptr);
void LoadFormPlacement(TFormDesc &Form, TCustomIniFile *Ini = nullptr);
// Moves and shrinks the window into the bounding rectangle of the screens.
void FitFormToDesktop(TFormDesc &Form);
