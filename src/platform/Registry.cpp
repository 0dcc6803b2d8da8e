/*
 * Keeps a registry-like tree of keys and typed values in a UTF-8 text file. Lookups take the
 * mutex, let refreshLocked reload the file if its stamp changed, and answer from the cached
 * m_tree. Changes go through update, which also takes a lock file, rereads, applies the change to
 * a copy and replaces the file. The tree is indexed by folded path, while each Key carries its
 * path as spelled. RegistryText and ParseRegistryText are two halves of one format and must change
 * together.
 */
#include "Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <sys/stat.h>

RegValue RegValue::string(const QString &name, const QString &text)
{
    return {name, RegValueType::String, text};
}

RegValue RegValue::dword(const QString &name, quint32 number)
{
    // The variant has to hold exactly a quint32, the type valueLine and the parser use for this
    // kind of value.
    return {name, RegValueType::DWord, QVariant::fromValue(number)};
}

RegValue RegValue::binary(const QString &name, const QByteArray &bytes)
{
    return {name, RegValueType::Binary, bytes};
}

namespace {

const QString kHiveFolder = QStringLiteral("velodan");
const QString kHiveFile = QStringLiteral("registry.conf");

QString quoted(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '"': out += QLatin1String("\\\""); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar::LineSeparator
                || c == QChar::ParagraphSeparator)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

// Reads one quoted text starting at pos (which must point at the opening
// quote); pos ends after the closing quote.
bool readQuoted(const QString &line, int &pos, QString &text)
{
    if (pos >= line.size() || line[pos] != u'"')
        return false;
    // After a failure, text holds what was read so far and pos stands somewhere inside the line;
    // the callers give up on the line then.
    text.clear();
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line[pos];
        if (c == u'"') {
            ++pos;
            return true;
        }
        if (c != u'\\') {
            text += c;
            continue;
        }
        if (++pos >= line.size())
            return false;
        switch (line[pos].unicode()) {
        case '\\': text += u'\\'; break;
        case '"': text += u'"'; break;
        case 'n': text += u'\n'; break;
        case 'r': text += u'\r'; break;
        case 't': text += u'\t'; break;
        case 'u': {
            bool ok = false;
            // pos is at the "u", so the digits lie at pos + 1 to pos + 4, and the last of them
            // must still be inside the line. The loop's own step then moves past the fourth digit.
            const ushort code = line.mid(pos + 1, 4).toUShort(&ok, 16);
            if (!ok || pos + 4 >= line.size())
                return false;
            text += QChar(code);
            pos += 4;
            break;
        }
        default:
            return false;
        }
    }
    return false;
}

void skipBlanks(const QString &line, int &pos)
{
    while (pos < line.size() && (line[pos] == u' ' || line[pos] == u'\t'))
        ++pos;
}

QString typeWord(RegValueType type)
{
    // These words are part of the file format: parseValueLine compares against the same six, and
    // existing files contain them.
    switch (type) {
    case RegValueType::String: return QStringLiteral("string");
    case RegValueType::ExpandString: return QStringLiteral("expand");
    case RegValueType::MultiString: return QStringLiteral("multi");
    case RegValueType::DWord: return QStringLiteral("dword");
    case RegValueType::QWord: return QStringLiteral("qword");
    case RegValueType::Binary: return QStringLiteral("binary");
    }
    return {};
}

QString valueLine(const RegValue &v)
{
    // Typical lines are "Width" = dword 640 and "Recent" = multi "a" "b". An empty list or empty
    // binary value leaves nothing after the type word, which the parser reads back as empty.
    QString line = quoted(v.name) + QLatin1String(" = ") + typeWord(v.type);
    switch (v.type) {
    case RegValueType::String:
    case RegValueType::ExpandString:
        line += u' ' + quoted(v.data.toString());
        break;
    case RegValueType::MultiString:
        for (const QString &s : v.data.toStringList())
            line += u' ' + quoted(s);
        break;
    case RegValueType::DWord:
        line += u' ' + QString::number(v.data.value<quint32>());
        break;
    case RegValueType::QWord:
        line += u' ' + QString::number(v.data.value<quint64>());
        break;
    case RegValueType::Binary:
        line += u' ' + QString::fromLatin1(v.data.toByteArray().toHex().toUpper());
        break;
    }
    return line;
}

bool parseValueLine(const QString &line, RegValue &v)
{
    // Reads what valueLine writes: quoted name, equals sign, type word, data. On false, v may be
    // partly filled and must be dropped, as ParseRegistryText does.
    int pos = 0;
    if (!readQuoted(line, pos, v.name))
        return false;
    skipBlanks(line, pos);
    if (pos >= line.size() || line[pos] != u'=')
        return false;
    ++pos;
    skipBlanks(line, pos);
    int end = pos;
    while (end < line.size() && line[end].isLetter())
        ++end;
    const QString type = line.mid(pos, end - pos);
    pos = end;
    skipBlanks(line, pos);
    // Used for the numbers and the hex digits; the quoted kinds go on reading from pos instead,
    // since a quoted text may contain blanks that matter.
    const QString rest = line.mid(pos).trimmed();
    if (type == QLatin1String("string") || type == QLatin1String("expand")) {
        QString text;
        if (!readQuoted(line, pos, text))
            return false;
        v.type = type == QLatin1String("string") ? RegValueType::String : RegValueType::ExpandString;
        v.data = text;
    } else if (type == QLatin1String("multi")) {
        QStringList list;
        while (pos < line.size()) {
            QString text;
            if (!readQuoted(line, pos, text))
                return false;
            list << text;
            skipBlanks(line, pos);
        }
        v.type = RegValueType::MultiString;
        v.data = list;
    } else if (type == QLatin1String("dword")) {
        bool ok = false;
        // A number beyond 32 bits, such as 4294967296, fails here and makes the line unsound
        // instead of being cut down.
        const uint n = rest.toUInt(&ok);
        if (!ok)
            return false;
        v.type = RegValueType::DWord;
        v.data = QVariant::fromValue(quint32(n));
    } else if (type == QLatin1String("qword")) {
        bool ok = false;
        const qulonglong n = rest.toULongLong(&ok);
        if (!ok)
            return false;
        v.type = RegValueType::QWord;
        v.data = QVariant::fromValue(quint64(n));
    } else if (type == QLatin1String("binary")) {
        // Two digits make a byte, so an odd count means a damaged line. The explicit checks are
        // needed because fromHex skips characters that are not hex digits instead of reporting
        // them.
        if (rest.size() % 2 != 0)
            return false;
        for (const QChar c : rest)
            if (!isxdigit(c.toLatin1()))
                return false;
        v.type = RegValueType::Binary;
        v.data = QByteArray::fromHex(rest.toLatin1());
    } else {
        return false;
    }
    return true;
}

int indexOfValue(const QList<RegValue> &values, const QString &name)
{
    // Value names differ only by more than case, so "Width" and "WIDTH" are the same value.
    // Whoever appends a value must ask here first, or a key could end up with both.
    for (int i = 0; i < values.size(); ++i)
        if (values[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool validKeyPath(const QString &path)
{
    // Key paths go into the [path] lines without escapes, so a line break in one would tear its
    // line apart. Value names and texts need no such check because quoted() escapes them.
    for (const QChar c : path)
        if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    return true;
}

// Creates the key and all its missing parents in the tree.
void ensureKey(RegistryHive::Tree &tree, const QString &path)
{
    // Works from the top down. If "SOFTWARE" exists and "Software\App" is asked for, the new key
    // is spelled "SOFTWARE\App". subKeyNames relies on the parents made here, since it lists a key
    // only if it has an entry of its own. An empty path adds nothing.
    const QStringList parts = path.split(u'\\', Qt::SkipEmptyParts);
    QString current;
    for (const QString &part : parts) {
        current = RegistryHive::joinPath(current, part);
        const QString folded = RegistryHive::foldedPath(current);
        auto it = tree.find(folded);
        if (it == tree.end())
            tree.insert(folded, RegistryHive::Key{current, {}});
        else
            current = it->path; // keep the spelling of an existing parent
    }
}

} // namespace

RegistryHive::RegistryHive(const QString &filePath, bool readOnly)
    : m_filePath(filePath), m_readOnly(readOnly)
{
}

QString RegistryHive::filePath() const
{
    QMutexLocker lock(&m_mutex);
    return m_filePath;
}

void RegistryHive::setFilePath(const QString &filePath)
{
    QMutexLocker lock(&m_mutex);
    m_filePath = filePath;
    // The cache belongs to the old path; the next access reads the new file.
    m_loaded = false;
    m_tree.clear();
}

QString RegistryHive::normalizedPath(const QString &path)
{
    // Drops leading, trailing and doubled backslashes: "\Software\\App\" becomes "Software\App".
    // The root is the empty path.
    return path.split(u'\\', Qt::SkipEmptyParts).join(u'\\');
}

QString RegistryHive::foldedPath(const QString &path)
{
    // This is the form the tree is indexed by. A lookup with an unfolded path would miss keys
    // spelled with capitals.
    return normalizedPath(path).toCaseFolded();
}

QString RegistryHive::joinPath(const QString &parent, const QString &child)
{
    const QString p = normalizedPath(parent);
    const QString c = normalizedPath(child);
    if (p.isEmpty())
        return c;
    if (c.isEmpty())
        return p;
    return p + u'\\' + c;
}

RegistryHive::FileStamp RegistryHive::stampOf() const
{
    // A missing file leaves the stamp at its defaults, so its appearing or vanishing shows up as a
    // change too. The inode matters because a save puts a new file in place, which can have the
    // size and time of the old one.
    FileStamp stamp;
    struct stat st;
    if (::stat(QFile::encodeName(m_filePath).constData(), &st) == 0) {
        stamp.exists = true;
        stamp.inode = st.st_ino;
        stamp.size = st.st_size;
        stamp.mtimeSec = st.st_mtim.tv_sec;
        stamp.mtimeNsec = st.st_mtim.tv_nsec;
    }
    return stamp;
}

bool RegistryHive::loadLocked(Tree &tree) const
{
    tree.clear();
    QFile file(m_filePath);
    // No file yet means an empty and sound tree, not an error.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return ParseRegistryText(QString::fromUtf8(file.readAll()), tree);
}

// A hand-edited or damaged file is read line by line as far as it is sound;
// before the program replaces it, the damaged original is kept beside it.
void RegistryHive::keepDamagedLocked() const
{
    if (!m_damaged)
        return;
    const QString copy = m_filePath + QLatin1String(".damaged");
    // QFile::copy does not overwrite, so an earlier copy has to go first. One damaged original is
    // kept, the latest.
    QFile::remove(copy);
    QFile::copy(m_filePath, copy);
    m_damaged = false;
}

// Re-reads the file when another writer (this or another process) replaced it
// since the last read; a damaged file reads as far as it is sound.
void RegistryHive::refreshLocked() const
{
    // Taken before the file is read: if it is replaced in between, the older stamp no longer
    // matches and the next access reads again. Taken afterwards, it could vouch for content that
    // was not loaded.
    const FileStamp stamp = stampOf();
    if (m_loaded && stamp == m_stamp)
        return;
    m_damaged = !loadLocked(m_tree);
    m_stamp = stamp;
    m_loaded = true;
}

namespace {

// Values that open something for whoever reads them (the synchronisation
// token): a file holding one is the user's alone.
bool holdsSecret(const RegistryHive::Tree &tree)
{
    for (const RegistryHive::Key &key : tree)
        for (const RegValue &v : key.values)
            if (v.name.compare(QLatin1String("Token"), Qt::CaseInsensitive) == 0 && !v.data.toString().trimmed().isEmpty())
                return true;
    return false;
}

} // namespace

bool RegistryHive::saveLocked(const Tree &tree)
{
    const QFileInfo info(m_filePath);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    // Judged by the tree about to be written, so the restriction takes effect with the very save
    // that first stores the token. The folder is closed to others as well.
    const bool secret = holdsSecret(tree);
    if (secret)
        QFile::setPermissions(info.absolutePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Set on the new file before it takes the old one's place, so that the
    // secret is never readable by others, not even for a moment.
    if (secret && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    // A failed write is reported by commit, which then leaves the old file untouched.
    file.write(RegistryText(tree).toUtf8());
    return file.commit();
}

// change gets a copy of the current tree and returns whether it altered anything. False from it
// means nothing to do: no file is written and update still returns true. False from update means
// that the hive is read-only, has no path, or could not be locked or saved. Since change runs with
// both locks held, it should be short and work on the tree it is given.
bool RegistryHive::update(const std::function<bool(Tree &)> &change)
{
    QMutexLocker lock(&m_mutex);
    if (m_readOnly || m_filePath.isEmpty())
        return false;
    const QFileInfo info(m_filePath);
    // The folder must exist before the lock file can be created in it.
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    // Other instances write the same file: read, change and replace it while
    // holding the lock so that no one's write is lost.
    QLockFile fileLock(m_filePath + QLatin1String(".lock"));
    if (!fileLock.lock())
        return false;
    // Forces a read even if the stamp looks unchanged, so that the change starts from what is on
    // disk under the lock.
    m_loaded = false;
    refreshLocked();
    // Changing a copy leaves m_tree matching the file if the change is dropped or the save fails.
    Tree tree = m_tree;
    if (!change(tree))
        return true;
    // Has to come before the save, which replaces the damaged original.
    keepDamagedLocked();
    if (!saveLocked(tree))
        return false;
    m_tree = tree;
    // The stamp of the file just written, taken while the file lock is still held, spares the next
    // lookup a needless read.
    m_stamp = stampOf();
    return true;
}

RegistryHive::Tree RegistryHive::snapshot() const
{
    QMutexLocker lock(&m_mutex);
    refreshLocked();
    return m_tree;
}

bool RegistryHive::keyExists(const QString &path) const
{
    const QString folded = foldedPath(path);
    // The root exists even when the file does not.
    if (folded.isEmpty())
        return true;
    QMutexLocker lock(&m_mutex);
    refreshLocked();
    return m_tree.contains(folded);
}

QStringList RegistryHive::subKeyNames(const QString &path) const
{
    const QString folded = foldedPath(path);
    const QString prefix = folded.isEmpty() ? QString() : folded + u'\\';
    QMutexLocker lock(&m_mutex);
    refreshLocked();
    QStringList names;
    // The tree is sorted, so the keys below one key lie together, starting at the prefix. For
    // "software\app\" the entry "software\app\view" is listed, "software\app\view\grid" is skipped
    // as a grandchild, and the first key outside the prefix ends the loop. With the empty prefix
    // of the root, the size test leaves out the root itself.
    for (auto it = m_tree.lowerBound(prefix); it != m_tree.end(); ++it) {
        if (!it.key().startsWith(prefix))
            break;
        if (it.key().size() == prefix.size() || it.key().indexOf(u'\\', prefix.size()) >= 0)
            continue;
        // The name comes from the spelled path, not from the folded index.
        names << it->path.section(u'\\', -1);
    }
    return names;
}

QStringList RegistryHive::valueNames(const QString &path) const
{
    QMutexLocker lock(&m_mutex);
    refreshLocked();
    QStringList names;
    const auto it = m_tree.constFind(foldedPath(path));
    if (it != m_tree.constEnd())
        for (const RegValue &v : it->values)
            names << v.name;
    return names;
}

bool RegistryHive::valueExists(const QString &path, const QString &name) const
{
    // Takes no lock here; value() does its own locking and refreshing.
    return value(path, name).has_value();
}

std::optional<RegValue> RegistryHive::value(const QString &path, const QString &name) const
{
    QMutexLocker lock(&m_mutex);
    refreshLocked();
    const auto it = m_tree.constFind(foldedPath(path));
    if (it == m_tree.constEnd())
        return std::nullopt;
    const int i = indexOfValue(it->values, name);
    if (i < 0)
        return std::nullopt;
    return it->values[i];
}

bool RegistryHive::createKey(const QString &path)
{
    if (!validKeyPath(path))
        return false;
    return update([&](Tree &tree) {
        // An existing key, and the root, count as success without a write.
        if (tree.contains(foldedPath(path)) || foldedPath(path).isEmpty())
            return false;
        ensureKey(tree, path);
        return true;
    });
}

bool RegistryHive::setValue(const QString &path, const RegValue &value)
{
    if (!validKeyPath(path))
        return false;
    return update([&](Tree &tree) {
        ensureKey(tree, path);
        // ensureKey adds nothing for an empty path, so for a value of the root this access creates
        // the entry.
        Key &key = tree[foldedPath(path)];
        if (key.path.isEmpty())
            key.path = normalizedPath(path);
        const int i = indexOfValue(key.values, value.name);
        if (i < 0) {
            key.values.append(value);
        } else {
            // Keep the spelling the value was created with, as the registry does.
            RegValue v = value;
            v.name = key.values[i].name;
            key.values[i] = v;
        }
        return true;
    });
}

bool RegistryHive::deleteValue(const QString &path, const QString &name)
{
    return update([&](Tree &tree) {
        auto it = tree.find(foldedPath(path));
        if (it == tree.end())
            return false;
        // A missing key or value makes the change report nothing to do, so deleting what is not
        // there succeeds.
        const int i = indexOfValue(it->values, name);
        if (i < 0)
            return false;
        it->values.removeAt(i);
        return true;
    });
}

bool RegistryHive::deleteKey(const QString &path)
{
    const QString folded = foldedPath(path);
    // The root cannot be deleted; without this test the call would go on with an empty path.
    if (folded.isEmpty())
        return false;
    return update([&](Tree &tree) {
        bool removed = tree.remove(folded) > 0;
        // The closing backslash keeps siblings out: deleting "a\b" takes "a\b\c" along but not
        // "a\bc".
        const QString prefix = folded + u'\\';
        for (auto it = tree.lowerBound(prefix); it != tree.end() && it.key().startsWith(prefix);) {
            it = tree.erase(it);
            removed = true;
        }
        return removed;
    });
}

QString RegistryText(const RegistryHive::Tree &tree)
{
    QString text = QStringLiteral("# Velodan settings (UTF-8); written by the program, one key per [path].\n");
    // Keys come out in the order of their folded paths, so parents precede their children and
    // equal trees give equal text.
    for (const RegistryHive::Key &key : tree) {
        text += u'\n';
        text += u'[' + key.path + QLatin1String("]\n");
        for (const RegValue &v : key.values)
            text += valueLine(v) + u'\n';
    }
    return text;
}

bool ParseRegistryText(const QString &text, RegistryHive::Tree &tree, QString *error)
{
    // Whatever the tree held is discarded. Unsound lines are skipped and the rest is still loaded;
    // false tells that at least one was skipped, and error receives the first of them.
    tree.clear();
    bool sound = true;
    RegistryHive::Key *current = nullptr;
    const QStringList lines = text.split(u'\n');
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            // Just the outermost brackets are cut off, so "[a]b]" names the key "a]b". A value
            // line cannot be mistaken for a key, as it starts with a quote.
            const QString path = RegistryHive::normalizedPath(trimmed.mid(1, trimmed.size() - 2));
            ensureKey(tree, path);
            // Fetched after ensureKey has added its keys. A path that occurs twice leads back to
            // the same key, and its values are merged.
            current = &tree[RegistryHive::foldedPath(path)];
            if (current->path.isEmpty())
                current->path = path;
            continue;
        }
        RegValue v;
        if (!parseValueLine(trimmed, v)) {
            if (sound && error)
                *error = QStringLiteral("line %1: %2").arg(n + 1).arg(line);
            sound = false;
            continue;
        }
        // Values before the first [path] line belong to the root.
        if (!current)
            current = &tree[QString()];
        // When a name is repeated within a key, the last line wins, including its spelling.
        const int i = indexOfValue(current->values, v.name);
        if (i < 0)
            current->values.append(v);
        else
            current->values[i] = v;
    }
    return sound;
}

RegistryHive &Registry(RegRoot root)
{
    // Both hives are function-level statics: created on first use, then shared by the callers, so
    // that they also share one cache and one mutex. The machine hive's path is chosen once and not
    // looked for again.
    if (root == RegRoot::LocalMachine) {
        static RegistryHive machine = [] {
            // The system-wide configuration folders, without the user's own.
            QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
            const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
            dirs.removeAll(user);
            QString path;
            for (const QString &dir : dirs) {
                const QString candidate = dir + u'/' + kHiveFolder + u'/' + kHiveFile;
                if (QFile::exists(candidate)) {
                    path = candidate;
                    break;
                }
            }
            // None yet: where the first of them would have it (/etc/xdg
            // unless XDG_CONFIG_DIRS says otherwise).
            if (path.isEmpty())
                path = (dirs.isEmpty() ? QStringLiteral("/etc/xdg") : dirs.first()) + u'/' + kHiveFolder + u'/'
                       + kHiveFile;
            // Read-only, so changes to this hive are turned down in update.
            return RegistryHive(path, true);
        }();
        return machine;
    }
    static RegistryHive user(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                 + u'/' + kHiveFolder + u'/' + kHiveFile,
                             false);
    return user;
}

namespace {

RegValue copiedValue(const RegValue &v)
{
    // Values pass through unchanged except for lists and 64-bit numbers, which arrive in the copy
    // as binary.
    switch (v.type) {
    case RegValueType::String:
    case RegValueType::ExpandString:
    case RegValueType::DWord:
    case RegValueType::Binary:
        return v;
    case RegValueType::MultiString: {
        // Binary of the same length as the list's stored form: UTF-16 texts,
        // each ended by a zero, and a closing zero.
        QByteArray bytes;
        for (const QString &s : v.data.toStringList()) {
            // The size is in bytes, two for each UTF-16 unit. The list "ab", "c" takes 4 + 2 + 2 +
            // 2 bytes and the closing 2, together 12.
            bytes.append(reinterpret_cast<const char *>(s.utf16()), s.size() * 2);
            bytes.append(2, '\0');
        }
        bytes.append(2, '\0');
        return RegValue::binary(v.name, bytes);
    }
    case RegValueType::QWord: {
        const quint64 n = v.data.value<quint64>();
        QByteArray bytes(8, '\0');
        // Lowest byte first: 0x0102 is stored as 02 01 followed by six zero bytes.
        for (int i = 0; i < 8; ++i)
            bytes[i] = char((n >> (8 * i)) & 0xFF);
        return RegValue::binary(v.name, bytes);
    }
    }
    return v;
}

void copyValues(const RegistryHive::Key &from, RegistryHive::Key &to)
{
    // A merge: values of the target that the source lacks stay, and those with the same name get
    // the new type and data under their old spelling.
    for (const RegValue &source : from.values) {
        const RegValue v = copiedValue(source);
        const int i = indexOfValue(to.values, v.name);
        if (i < 0)
            to.values.append(v);
        else
            to.values[i] = RegValue{to.values[i].name, v.type, v.data};
    }
}

} // namespace

void CopyRegistryTree(const QString &SourceKey, const QString &DestKey)
{
    const QString source = RegistryHive::foldedPath(SourceKey);
    const QString dest = RegistryHive::foldedPath(DestKey);
    const QString destPath = RegistryHive::normalizedPath(DestKey);
    // Counted in path segments, not characters, because it is applied to spelled paths while
    // source is folded. "software\app" has one backslash and so depth 2.
    const int sourceDepth = source.isEmpty() ? 0 : int(source.count(u'\\')) + 1;
    Registry(RegRoot::CurrentUser).update([&](RegistryHive::Tree &tree) {
        // A source that does not exist changes nothing, and the destination is not created either.
        if (!tree.contains(source) && !source.isEmpty())
            return false;
        // Work from a snapshot of the source, so that keys written under the
        // destination during the copy are never copied again.
        const RegistryHive::Tree original = tree;
        const QString prefix = source.isEmpty() ? QString() : source + u'\\';
        ensureKey(tree, destPath);
        for (auto it = original.constBegin(); it != original.constEnd(); ++it) {
            // The source's own values are copied after the loop; this pass handles the keys below
            // it. With the root as source the prefix is empty and matches each key.
            if (it.key() == source || !it.key().startsWith(prefix))
                continue;
            // Leave out the destination itself wherever it lies in the source.
            if (it.key() == dest || it.key().startsWith(dest + u'\\'))
                continue;
            // With depth 2, "Software\App\View\Grid" leaves "View\Grid", which is then placed
            // under the destination.
            const QString relative = it->path.split(u'\\').mid(sourceDepth).join(u'\\');
            const QString target = RegistryHive::joinPath(destPath, relative);
            ensureKey(tree, target);
            copyValues(*it, tree[RegistryHive::foldedPath(target)]);
        }
        // Read from the snapshot as well. The fallback covers a root without an entry of its own,
        // the one missing source that gets this far.
        copyValues(original.value(source, RegistryHive::Key{SourceKey, {}}),
                   tree[dest]);
        return true;
    });
}
