/*
 * Finds the desktop entries installed for a MIME type and starts one of them with a file.
 * OpenWithInstalledApplication determines the file's type, InstalledApplicationsFor turns it into
 * entry paths, and DesktopEntryCommand turns an entry's Exec value into an argument vector, until
 * one program starts. The lookup goes from folders to desktop-file IDs, from IDs to entry files,
 * and from those to their keys. Folder order decides precedence throughout, so applicationFolders
 * must keep the user's folder in front. Nothing is cached between calls; the folders are read
 * afresh.
 */
#include "DesktopApps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>

namespace {

// The applications folders, the user's own first.
QStringList applicationFolders()
{
    // Qt lists the writable location first, which puts the user's folder ahead of the system's. A
    // folder named twice is kept at its first place.
    QStringList folders;
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString folder = QDir(data).filePath(QStringLiteral("applications"));
        if (!folders.contains(folder) && QFileInfo(folder).isDir())
            folders << folder;
    }
    return folders;
}

// The escapes of a string value of the desktop entry format.
QString unescapeValue(const QString &value)
{
    // A backslash before a character without a case of its own is dropped and the character kept,
    // so "\\" gives one backslash and "\;" a plain semicolon. A lone backslash at the end stays.
    // For Exec this is the first of two unescaping steps; splitExec does the second.
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar n = value.at(++i);
        switch (n.unicode()) {
        case 's':
            out += u' ';
            break;
        case 'n':
            out += u'\n';
            break;
        case 't':
            out += u'\t';
            break;
        case 'r':
            out += u'\r';
            break;
        default:
            out += n;
        }
    }
    return out;
}

// The keys of the group "[Desktop Entry]" (the untranslated ones).
QHash<QString, QString> readEntry(const QString &path)
{
    QHash<QString, QString> keys;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    // Other groups, such as those for extra actions, can have an Exec of their own, so keys count
    // only while this is set.
    bool group = false;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            group = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!group || eq <= 0)
            continue;
        // The first occurrence of a key wins. A translated key such as "Name[cs]" is stored under
        // that whole text and so cannot displace "Name". A file that cannot be opened gives no
        // keys, and the callers then pass over it for want of an Exec.
        const QString key = line.left(eq).trimmed();
        if (!keys.contains(key))
            keys.insert(key, unescapeValue(line.mid(eq + 1).trimmed()));
    }
    return keys;
}

bool isTrue(const QString &value)
{
    return value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

bool programExists(const QString &program)
{
    if (program.isEmpty())
        return false;
    // An absolute path is checked directly; other names are searched for in PATH.
    if (QDir::isAbsolutePath(program)) {
        const QFileInfo fi(program);
        return fi.isFile() && fi.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// The file of a desktop-file ID: "a-b.desktop" may also be "a/b.desktop".
QString entryFile(const QString &folder, const QString &id)
{
    // Dashes turn into slashes one at a time from the left: "a-b-c.desktop", then "a/b-c.desktop",
    // then "a/b/c.desktop". Each round uses up a dash, so the loop ends; an empty result means
    // this folder has no such entry.
    QString relative = id;
    for (;;) {
        const QString path = QDir(folder).filePath(relative);
        if (QFileInfo(path).isFile())
            return path;
        const qsizetype dash = relative.indexOf(u'-');
        if (dash < 0)
            return QString();
        relative[dash] = u'/';
    }
}

// The desktop-file IDs one applications folder offers for the types.
QStringList idsInFolder(const QString &folder, const QStringList &types)
{
    QStringList ids;
    QFile cache(QDir(folder).filePath(QStringLiteral("mimeinfo.cache")));
    // A cache that opens is taken as the whole answer for its folder, even when it lists nothing
    // for these types. The IDs keep the order of the cache, without repeats.
    if (cache.open(QIODevice::ReadOnly | QIODevice::Text)) {
        bool group = false;
        while (!cache.atEnd()) {
            const QString line = QString::fromUtf8(cache.readLine()).trimmed();
            if (line.startsWith(u'[')) {
                group = line == QLatin1String("[MIME Cache]");
                continue;
            }
            const qsizetype eq = line.indexOf(u'=');
            if (!group || eq <= 0 || !types.contains(line.left(eq).trimmed()))
                continue;
            for (const QString &id : line.mid(eq + 1).split(u';', Qt::SkipEmptyParts))
                if (!ids.contains(id.trimmed()))
                    ids << id.trimmed();
        }
        return ids;
    }
    // Without a cache the entries themselves say what they open.
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name)) {
        const QStringList mimes = readEntry(dir.filePath(name)).value(QStringLiteral("MimeType")).split(u';', Qt::SkipEmptyParts);
        for (const QString &m : mimes)
            if (types.contains(m.trimmed())) {
                // One matching type is enough; going on could list the same entry twice.
                ids << name;
                break;
            }
    }
    return ids;
}

// The Exec value split into arguments; a backslash inside quotes escapes
// the next character. Empty when a quote is left open.
QStringList splitExec(const QString &exec)
{
    QStringList args;
    QString current;
    // started tells an empty quoted argument, which counts, from the mere gap between two
    // arguments. Quotes may also sit inside a word: a"b c"d comes out as the single argument "ab
    // cd".
    bool inQuotes = false, started = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (inQuotes) {
            if (c == u'"')
                inQuotes = false;
            else if (c == u'\\' && i + 1 < exec.size())
                current += exec.at(++i);
            else
                current += c;
        } else if (c == u'"') {
            inQuotes = started = true;
        } else if (c.isSpace()) {
            if (started)
                args << current;
            current.clear();
            started = false;
        } else {
            current += c;
            started = true;
        }
    }
    if (inQuotes)
        return {};
    if (started)
        args << current;
    return args;
}

} // namespace

QStringList DesktopEntryCommand(const QString &exec, const QString &file, const QString &name,
                                const QString &entryPath)
{
    // The value is split before its codes are filled in, so a file name with spaces remains one
    // argument and quotes in it have no effect.
    const QStringList parts = splitExec(exec);
    if (parts.isEmpty())
        return {};
    const QString url = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
    QStringList args;
    bool named = false;
    for (const QString &part : parts) {
        QString arg;
        bool dropped = false;
        for (qsizetype i = 0; i < part.size(); ++i) {
            const QChar c = part.at(i);
            if (c != u'%' || i + 1 == part.size()) {
                arg += c;
                continue;
            }
            const QChar code = part.at(++i);
            switch (code.unicode()) {
            case 'f':
            case 'F':
                arg += file;
                named = true;
                break;
            case 'u':
            case 'U':
                arg += url;
                named = true;
                break;
            case 'c':
                arg += name;
                break;
            case 'k':
                arg += entryPath;
                break;
            case '%':
                arg += u'%';
                break;
            // A code standing alone takes its argument with it, while one inside a longer argument
            // just vanishes: "%i" adds nothing, "--icon=%i" becomes "--icon=".
            default:
                // %i and the deprecated codes: nothing to give.
                if (part.size() == 2)
                    dropped = true;
                break;
            }
        }
        if (!dropped)
            args << arg;
    }
    if (!named)
        args << file;
    return args;
}

QStringList InstalledApplicationsFor(const QString &mimeType)
{
    // Entries may name the type by its main name or by an alias, so the search covers the given
    // name, the one Qt resolves it to and the aliases.
    QStringList types{mimeType};
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
    if (type.isValid()) {
        if (!types.contains(type.name()))
            types << type.name();
        for (const QString &alias : type.aliases())
            if (!types.contains(alias))
                types << alias;
    }
    const QStringList folders = applicationFolders();
    QStringList entries;
    QSet<QString> seen;
    for (const QString &folder : folders) {
        for (const QString &id : idsInFolder(folder, types)) {
            if (seen.contains(id))
                continue;
            // Marked before the entry is examined: the path search below starts from the first
            // folder each time, so a later folder offering the same ID would lead to the same
            // entry and the same verdict. A user's hidden entry thereby switches off the system's.
            seen.insert(id);
            // The entry of that ID in the first folder that has one: the
            // user's own entry hides the system's.
            QString path;
            for (const QString &f : folders)
                if (!(path = entryFile(f, id)).isEmpty())
                    break;
            // A cache can still list an entry whose file is gone.
            if (path.isEmpty())
                continue;
            const QHash<QString, QString> e = readEntry(path);
            // An entry without a Type is taken for an application.
            if (e.value(QStringLiteral("Type"), QStringLiteral("Application")) != QLatin1String("Application")
                || isTrue(e.value(QStringLiteral("Hidden"))) || isTrue(e.value(QStringLiteral("Terminal")))
                || e.value(QStringLiteral("Exec")).isEmpty())
                continue;
            if (e.contains(QStringLiteral("TryExec")) && !programExists(e.value(QStringLiteral("TryExec"))))
                continue;
            entries << path;
        }
    }
    return entries;
}

bool OpenWithInstalledApplication(const QString &file)
{
    const QString type = QMimeDatabase().mimeTypeForFile(file).name();
    for (const QString &path : InstalledApplicationsFor(type)) {
        const QHash<QString, QString> e = readEntry(path);
        const QStringList command =
            DesktopEntryCommand(e.value(QStringLiteral("Exec")), file, e.value(QStringLiteral("Name")), path);
        // An unreadable Exec or a missing program moves on to the next entry instead of ending the
        // search.
        if (command.isEmpty() || !programExists(command.first()))
            continue;
        // True means that the process was started, not that it could open the file.
        if (QProcess::startDetached(command.first(), command.mid(1)))
            return true;
    }
    return false;
}
