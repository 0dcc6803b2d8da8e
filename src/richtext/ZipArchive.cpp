/*
 * Makes and reads ZIP archives held in memory. The writer collects entries and hands them to
 * libzip in finish, which builds the archive as a temporary file and returns its bytes; reading
 * opens the given bytes directly and copies the entries out one by one. In both directions libzip
 * works on buffers it does not own, so these must outlive the open archive. Every error path has
 * to release the archive, and also a source libzip has not yet taken over.
 */
#include "ZipArchive.h"

#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

void ZipWriter::add(const QString &name, const QByteArray &data, bool stored)
{
    m_entries.append(Entry{name, data, stored});
}

QByteArray ZipWriter::finish(QString *error) const
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return QByteArray();
    };
    // libzip writes archives to files; a private folder keeps this one apart.
    QTemporaryDir dir;
    // The folder and the archive in it are removed when dir goes out of scope, so the bytes have
    // to be read before returning.
    if (!dir.isValid())
        return fail(QStringLiteral("Nelze vytvořit dočasnou složku."));
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("archive.zip")));
    int code = 0;
    zip_t *zip = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip)
        return fail(QStringLiteral("Archiv ZIP nelze vytvořit (chyba %1).").arg(code));
    for (const Entry &e : m_entries) {
        // The data lives in m_entries until zip_close has read it.
        zip_source_t *source = zip_source_buffer(zip, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        if (!source) {
            zip_discard(zip);
            return fail(QStringLiteral("Archiv ZIP nelze vytvořit."));
        }
        // With the overwrite flag a second entry of the same name replaces the first instead of
        // failing.
        const zip_int64_t index = zip_file_add(zip, e.name.toUtf8().constData(), source,
                                               ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // libzip takes over the source when the add succeeds; after a failure it is still ours
            // to free.
            zip_source_free(source);
            zip_discard(zip);
            return fail(QStringLiteral("Do archivu ZIP nelze přidat \"%1\".").arg(e.name));
        }
        zip_set_file_compression(zip, zip_uint64_t(index), e.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    // The entries are compressed and written here, not when added. A failed close leaves the
    // archive open, so its message is read first and the archive then discarded.
    if (zip_close(zip) != 0) {
        const QString why = QString::fromUtf8(zip_strerror(zip));
        zip_discard(zip);
        return fail(QStringLiteral("Archiv ZIP nelze zapsat: %1").arg(why));
    }
    QFile file(QFile::decodeName(path));
    // libzip leaves no file behind for an archive without entries, so a writer to which nothing
    // was added fails here.
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Archiv ZIP nelze přečíst."));
    return file.readAll();
}

bool ReadZip(const QByteArray &archive, QList<QPair<QString, QByteArray>> &entries, QString *error,
             qint64 maxEntryBytes)
{
    // Old contents go first; after a failure further down, the entries read until then stay in the
    // list.
    entries.clear();
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t *source = zip_source_buffer_create(archive.constData(), zip_uint64_t(archive.size()), 0, &zerr);
    if (!source) {
        zip_error_fini(&zerr);
        return fail(QStringLiteral("Archiv ZIP nelze otevřít."));
    }
    zip_t *zip = zip_open_from_source(source, ZIP_RDONLY, &zerr);
    zip_error_fini(&zerr);
    if (!zip) {
        // An archive that did not open has not taken over the source; once it is open, zip_close
        // releases both.
        zip_source_free(source);
        return fail(QStringLiteral("Soubor není archiv ZIP."));
    }
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
            zip_close(zip);
            return fail(QStringLiteral("Archiv ZIP je poškozený."));
        }
        if (qint64(st.size) > maxEntryBytes) {
            zip_close(zip);
            return fail(QStringLiteral("Položka archivu ZIP je příliš velká."));
        }
        zip_file_t *f = zip_fopen_index(zip, zip_uint64_t(i), 0);
        if (!f) {
            zip_close(zip);
            return fail(QStringLiteral("Archiv ZIP je poškozený."));
        }
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t read = zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        // A read error gives -1 and a truncated entry fewer bytes than stated; both differ from
        // the size.
        if (read != zip_int64_t(st.size)) {
            zip_close(zip);
            return fail(QStringLiteral("Archiv ZIP je poškozený."));
        }
        entries.append({QString::fromUtf8(st.name), data});
    }
    zip_close(zip);
    return true;
}
