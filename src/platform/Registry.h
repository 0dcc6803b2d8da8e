#pragma once

#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

// The settings registry of the program on Linux: a tree of keys, each holding
// named values, kept in one text file per hive.
//
// - The per-user hive (what the program calls HKEY_CURRENT_USER) is the file
//   $XDG_CONFIG_HOME/velodan/registry.conf; every write reaches the disk at
//   once through a locked read-modify-write and an atomic rename, so another
//   running instance sees it on its next read.
// - The machine hive (HKEY_LOCAL_MACHINE) is read from the first
//   velodan/registry.conf found in $XDG_CONFIG_DIRS (normally /etc/xdg); the
//   program never writes it.
//
// Key paths use "\" between their parts; leading and trailing "\" are ignored.
// Key and value names keep the letter case they were created with and are
// looked up regardless of letter case.
//
// File format (UTF-8, "#" starts a comment line, blank lines are ignored):
//
//   [Software\Tarmek Software\Velodan 2020\Program]
//   "Flat" = string "1"
//   "Count" = dword 42
//   "Zoom" = binary 000000000000F03F
//
// A key line holds the full path between "[" and the last "]". A value line is
// the quoted value name ("" is the key's default value), "=", a type and the
// data: string "…", expand "…", multi "…" "…" (zero or more texts), dword and
// qword as unsigned decimal numbers, binary as hexadecimal digits. Quoted texts
// escape "\" as \\, the double quote as \", line breaks and tabs as \n, \r, \t
// and any other control character as \uHHHH.

enum class RegRoot { CurrentUser, LocalMachine };

enum class RegValueType { String, ExpandString, MultiString, DWord, QWord, Binary };

struct RegValue
{
    QString name;
    RegValueType type = RegValueType::String;
    // QString for String and ExpandString, QStringList for MultiString,
    // quint32 for DWord, quint64 for QWord, QByteArray for Binary.
    QVariant data;

    static RegValue string(const QString &name, const QString &text);
    static RegValue dword(const QString &name, quint32 number);
    static RegValue binary(const QString &name, const QByteArray &bytes);
};

class RegistryHive
{
public:
    struct Key
    {
        QString path; // as first created
        QList<RegValue> values;
    };
    // Keys by their case-folded path; the root key is "" and always exists.
    using Tree = QMap<QString, Key>;

    RegistryHive(const QString &filePath, bool readOnly);

    QString filePath() const;
    bool isReadOnly() const { return m_readOnly; }
    // Points the hive at another file (tests, a second installation).
    void setFilePath(const QString &filePath);

    bool keyExists(const QString &path) const;
    QStringList subKeyNames(const QString &path) const;
    QStringList valueNames(const QString &path) const;
    bool valueExists(const QString &path, const QString &name) const;
    std::optional<RegValue> value(const QString &path, const QString &name) const;

    // Writes return false when nothing could be stored (read-only hive, a
    // folder that cannot be created, a full disk, an invalid key name).
    bool createKey(const QString &path);
    bool setValue(const QString &path, const RegValue &value);
    bool deleteValue(const QString &path, const QString &name);
    // Removes the key with all its subkeys; the root cannot be removed.
    bool deleteKey(const QString &path);

    // Several changes as one locked write: change works on the current tree and
    // returns whether it changed anything worth saving.
    bool update(const std::function<bool(Tree &)> &change);
    // A consistent copy of the whole tree, read under the same rules.
    Tree snapshot() const;

    static QString normalizedPath(const QString &path);
    static QString foldedPath(const QString &path);
    static QString joinPath(const QString &parent, const QString &child);

private:
    struct FileStamp
    {
        bool exists = false;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 mtimeSec = 0;
        qint64 mtimeNsec = 0;
        bool operator==(const FileStamp &) const = default;
    };

    FileStamp stampOf() const;
    void refreshLocked() const;
    bool loadLocked(Tree &tree) const;
    bool saveLocked(const Tree &tree);
    void keepDamagedLocked() const;

    mutable QMutex m_mutex;
    QString m_filePath;
    bool m_readOnly;
    mutable Tree m_tree;
    mutable FileStamp m_stamp;
    mutable bool m_loaded = false;
    mutable bool m_damaged = false;
};

// The two hives of the running program.
RegistryHive &Registry(RegRoot root);

// Text of a whole tree in the file format above, and back; used by the hive and
// handy for tests. ParseRegistryText skips malformed lines, reads every sound
// one, and returns false (with the first bad line in error) when it met any.
QString RegistryText(const RegistryHive::Tree &tree);
bool ParseRegistryText(const QString &text, RegistryHive::Tree &tree, QString *error = nullptr);

// Copies all values and subkeys of SourceKey of the per-user hive into DestKey.
// A subkey whose path is DestKey itself (in any letter case) is left out, so a
// key can be copied into one of its own subkeys. Strings and expandable strings
// stay strings, double words stay integers, every other type becomes binary data.
void CopyRegistryTree(const QString &SourceKey, const QString &DestKey);
