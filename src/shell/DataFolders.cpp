/*
 * Locates the program's data folders and fills them from shipped files or a ZIP archive.
 * SeedFolder and ExtractZip share one path for each file: keepUserVersion first puts a differing
 * existing file into the history, then writeFile replaces it, and that order protects the user's
 * changes. Failures raise an Exception and end the run at that file; files written before it stay
 * in place.
 */
#include "DataFolders.h"

#include "Errors.h"
#include "Functions.h"
#include "ReportStructStore.h"
#include "ShowDialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <zip.h>

namespace {

QString withSlash(const QString &path)
{
    return path.endsWith(u'/') ? path : path + u'/';
}

// A history copy of a file about to be replaced, unless it already holds
// the new content (then nothing changes for the user).
void keepUserVersion(const QString &target, const QByteArray *newContent)
{
    if (!QFileInfo::exists(target))
        return;
    // With null for newContent the comparison is skipped and a copy is made. A file that cannot be
    // read is treated as changed.
    if (newContent) {
        QFile f(target);
        if (f.open(QIODevice::ReadOnly) && f.readAll() == *newContent)
            return;
    }
    // Raising here stops the caller before writeFile, so a file whose copy failed is not
    // overwritten.
    if (!BackupToHistory(target, false, QString()))
        throw Exception(QStringLiteral("Soubor \"%1\" nelze zálohovat, proto nebyl přepsán!")
                            .arg(QDir::toNativeSeparators(target)));
}

void writeFile(const QString &target, const QByteArray &content)
{
    // QSaveFile refuses to open an existing read-only file, so the owner's write permission is
    // added first. For a missing target the call fails without consequence.
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    // Writes to a temporary file and puts it in place at commit, so a failed write leaves the old
    // content whole.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit())
        throw Exception(QStringLiteral("Soubor \"%1\" nelze zapsat!").arg(QDir::toNativeSeparators(target)));
}

// True when an entry name stays inside the folder it is extracted into.
bool staysInside(const QString &name)
{
    // The colon test catches drive letters such as "C:x", which do not start with a slash.
    if (name.isEmpty() || name.startsWith(u'/') || name.startsWith(u'\\') || name.contains(u':'))
        return false;
    // Backslashes count as separators too, so "a\..\b" is refused. Whole parts are compared:
    // "a..b" passes, while "a/../b" is refused even though it would end up inside.
    const QStringList parts = QString(name).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    for (const QString &part : parts)
        if (part == QLatin1String(".."))
            return false;
    return true;
}

} // namespace

// Builds the path without creating the folder. When the system reports no documents folder, the
// home folder takes its place.
QString DataDir(const QString &sub)
{
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty())
        docs = QDir::homePath();
    QString dir = withSlash(docs) + QStringLiteral("Velodan/");
    if (!sub.isEmpty())
        dir += sub + u'/';
    return dir;
}

QString InstallDir(const QString &sub)
{
    QString dir = withSlash(ProgramDir()) + QStringLiteral("Instalace/");
    if (!sub.isEmpty())
        dir += sub + u'/';
    return dir;
}

// "Ano" goes back to the existence test, "Ne" tries to create the folder, and other answers give
// up. After a successful creation the outer loop tests once more, so true means the folder was
// seen to exist.
bool CheckFolder(const QString &folder, const TAskProc &ask)
{
    const QString shown = QDir::toNativeSeparators(folder);
    while (!QDir(folder).exists()) {
        const int answer = ask(QStringLiteral("Chyba!"),
                               QStringLiteral("Složku \"%1\" nelze najít!\r\n\r\n"
                                              "Chcete kontrolu existence složky opakovat?\r\n\r\n"
                                              "Ano - provede se nová kontrola\r\n"
                                              "Ne - složka se vytvoří\r\n"
                                              "Storno - použije se výchozí složka")
                                   .arg(shown),
                               MB_YESNOCANCEL | MB_ICONHAND);
        if (answer == mrYes)
            continue;
        if (answer != mrNo)
            return false;
        while (!QDir().mkpath(folder)) {
            if (ask(QStringLiteral("Chyba!"),
                    QStringLiteral("Složku \"%1\" nelze vytvořit!\r\n\r\n"
                                   "Chcete pokus o vytvoření opakovat?\r\n\r\n"
                                   "Ano - provede se nový pokus o vytvoření složky\r\n"
                                   "Ne - použije se výchozí složka")
                        .arg(shown),
                    MB_YESNO | MB_ICONHAND)
                != mrYes)
                return false;
        }
    }
    return true;
}

void SeedFolder(const QString &folder, const QString &source, bool refresh, bool overwrite)
{
    // Must be read before mkpath, after which a new folder would look like an existing one.
    const bool isNew = !QDir(folder).exists();
    if (isNew) {
        if (!QDir().mkpath(folder))
            throw Exception(QStringLiteral("Složku \"%1\" nelze vytvořit!").arg(QDir::toNativeSeparators(folder)));
    } else if (!refresh) {
        return;
    }
    const QDir from(source);
    // A missing source is no error; by now the target folder exists, possibly empty.
    if (!from.exists())
        return;
    const QDir to(folder);
    for (const QFileInfo &file : from.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        const QString target = to.filePath(file.fileName());
        const bool exists = QFileInfo::exists(target);
        // If the folder holds a.vdt and the source a.vdt and b.vdt, a refresh without overwrite
        // copies just b.vdt.
        if (exists && !overwrite)
            continue;
        QFile in(file.absoluteFilePath());
        if (!in.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Soubor \"%1\" nelze přečíst!").arg(QDir::toNativeSeparators(file.absoluteFilePath())));
        const QByteArray content = in.readAll();
        // A file the user changed since it was seeded is kept in the history.
        keepUserVersion(target, &content);
        writeFile(target, content);
    }
}

QStringList ExtractZip(const QByteArray &archive, const QString &folder)
{
    const QString badArchive = QStringLiteral("Archiv šablon nelze přečíst!");
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. It reads straight from archive, whose data must
    // stay unchanged until the handle is closed.
    zip_source_t *src = zip_source_buffer_create(archive.constData(), zip_uint64_t(archive.size()), 0, &error);
    if (!src) {
        zip_error_fini(&error);
        throw Exception(badArchive);
    }
    zip_t *za = zip_open_from_source(src, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!za) {
        // A failed open leaves the source with the caller; after a successful one the archive
        // handle owns it.
        zip_source_free(src);
        throw Exception(badArchive);
    }
    // Closes the archive on return and on the exceptions below; discarding suits an archive that
    // is merely read.
    struct Closer {
        zip_t *za;
        ~Closer() { zip_discard(za); }
    } closer{za};

    QStringList refused;
    const QDir to(folder);
    if (!QDir().mkpath(folder))
        throw Exception(QStringLiteral("Složku \"%1\" nelze vytvořit!").arg(QDir::toNativeSeparators(folder)));
    const zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0)
            throw Exception(badArchive);
        const QString name = QString::fromUtf8(st.name);
        if (!staysInside(name)) {
            refused << name;
            continue;
        }
        const QString target = QDir::cleanPath(to.filePath(name));
        // Folder entries end in a slash. The test uses name because cleanPath has already removed
        // the slash from target.
        if (name.endsWith(u'/')) {
            QDir().mkpath(target);
            continue;
        }
        // An archive may hold "a/b.vdt" without an entry for "a/", so the parent folder is made
        // here.
        QDir().mkpath(QFileInfo(target).absolutePath());
        zip_file_t *zf = zip_fopen_index(za, zip_uint64_t(i), 0);
        if (!zf)
            throw Exception(badArchive);
        QByteArray content(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t read = zip_fread(zf, content.data(), st.size);
        zip_fclose(zf);
        // A short read or an error result of -1 counts as a damaged archive, before the existing
        // file is touched.
        if (read != zip_int64_t(st.size))
            throw Exception(badArchive);
        keepUserVersion(target, &content);
        writeFile(target, content);
    }
    return refused;
}

QByteArray ShippedTemplates()
{
    QFile f(QStringLiteral(":/Templates.zip"));
    // A missing resource gives an empty array instead of raising.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

QStringList TemplateListNames(const QString &folder)
{
    return TemplateList(folder);
}
