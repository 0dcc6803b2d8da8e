/*
 * Maintenance statements on the construction database, and the file work of copying it and packing
 * it for mail. The row functions build an IN list of question marks and bind the keys, and those
 * that delete or give new GUIDs first ask Tdm::isReadOnly which authors may be touched. Sending
 * runs in three steps: MakeSendArchive makes the archive, MailArguments builds the command line,
 * and RemoveAtExit takes a path to delete when the application ends.
 */
#include "DbMaintenance.h"

#include "DBIniFiles.h"
#include "Errors.h"
#include "LiteDataSet.h"
#include "Tdm.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <zip.h>

namespace DbMaintenance {

namespace {

// Gives one question mark per bound value, so placeholders(3) is "?,?,?"; the count must equal the
// length of the value list bound with it.
QString placeholders(int n)
{
    QStringList q;
    for (int i = 0; i < n; ++i)
        q << QStringLiteral("?");
    return q.join(u',');
}

// Runs the statement with the triggers off, in the guard's own savepoint.
void execTriggersOff(Tdm &db, const QString &sql, const QVariantList &values)
{
    // The guard must exist before the statement runs. If OpenQueryOn throws, Commit is not
    // reached.
    tTriggersOff off(db.Connection());
    Tdm::OpenQueryOn(db.Connection(), sql, values);
    off.Commit();
}

} // namespace

void HideKonstrukce(Tdm &db, const QVariantList &ids)
{
    if (ids.isEmpty())
        return;
    execTriggersOff(db, QStringLiteral("UPDATE Konstrukce SET Aktivni=0 WHERE ID IN (%1)").arg(placeholders(ids.size())),
                    ids);
}

void HideZdroj(Tdm &db, int zdroj)
{
    execTriggersOff(db, QStringLiteral("UPDATE Zdroje SET Aktivni=0 WHERE ID=?"), {zdroj});
}

bool PublishingOn()
{
    // Publishing counts as on when there is no settings object or no stored value, since the
    // default 0 is below 2.
    return !gDBIni || gDBIni->ReadInteger(QStringLiteral("UserConfig"), QStringLiteral("Comunity"), 0) < 2;
}

tDeleteResult DeleteKonstrukce(Tdm &db, const QVariantList &ids)
{
    tDeleteResult r;
    if (ids.isEmpty())
        return r;
    QSqlQuery q = db.OpenQuery(
        QStringLiteral("SELECT Zdroj FROM Konstrukce WHERE ID IN (%1)").arg(placeholders(ids.size())), ids);
    while (q.next())
        if (db.isReadOnly(q.value(0).toInt()))
            ++r.refused;
    // One row of a read-only author stops the whole deletion: of three rows with one refused, the
    // result is deleted 0 and refused 1.
    if (r.refused > 0)
        return r;
    // The tombstones are written also while contributing is off: a deletion
    // the user made must reach the server, or the next run brings the rows back.
    Tdm::OpenQueryOn(db.Connection(), QStringLiteral("DELETE FROM Konstrukce WHERE ID IN (%1)").arg(placeholders(ids.size())),
                     ids);
    r.deleted = int(ids.size());
    return r;
}

int DeleteUnusedPopisy(Tdm &db)
{
    // Whether an author may be edited is known to Tdm and not to the SQL, so the editable authors
    // are collected first and bound into the DELETE.
    QVariantList editable;
    QSqlQuery q = db.OpenQuery(QStringLiteral("SELECT DISTINCT Zdroj FROM Popisy"));
    while (q.next())
        if (!db.isReadOnly(q.value(0).toInt()))
            editable << q.value(0);
    if (editable.isEmpty())
        return 0;
    // The result is the difference of two row counts, 120 before and 113 after giving 7, so
    // nothing else should change the table in between.
    const qint64 before = db.SelectAsInteger(QStringLiteral("SELECT COUNT(*) FROM Popisy"));
    db.OpenQuery(QStringLiteral("DELETE FROM Popisy WHERE ID > 1 AND Zdroj IN (%1) AND NOT EXISTS "
                                "(SELECT 1 FROM Konstrukce K WHERE K.DlouhyPopis = Popisy.ID)")
                     .arg(placeholders(editable.size())),
                 editable);
    return int(before - db.SelectAsInteger(QStringLiteral("SELECT COUNT(*) FROM Popisy")));
}

int AssignNewGuids(Tdm &db, tLiteDataSet &konstrukce, const QString &zdroj)
{
    const int idField = konstrukce.FieldIndex(QStringLiteral("ID"));
    const int zdrojField = konstrukce.FieldIndex(QStringLiteral("Zdroj"));
    if (idField < 0 || zdrojField < 0)
        return 0;
    // The keys come from the rows the dataset holds now, so rows it does not show keep their
    // GUIDs.
    QVariantList ids;
    for (int r = 0; r < konstrukce.RecordCount(); ++r) {
        const QVariant z = konstrukce.Value(r, zdrojField);
        if (z.toString() == zdroj && !db.isReadOnly(z.toInt()))
            ids << konstrukce.Value(r, idField);
    }
    if (ids.isEmpty())
        return 0;
    QSqlDatabase c = db.Connection();
    // One transaction covers the updates: an exception midway takes back the GUIDs already given
    // and goes on to the caller.
    c.transaction();
    try {
        for (const QVariant &id : std::as_const(ids))
            Tdm::OpenQueryOn(c, QStringLiteral("UPDATE Konstrukce SET GUID = ? WHERE ID = ?"), {Tdm::NewGUID(), id});
    } catch (...) {
        c.rollback();
        throw;
    }
    c.commit();
    // The updates went past the dataset, so it has to read its rows again to show the new GUIDs.
    konstrukce.Refresh();
    return int(ids.size());
}

QString MuzeUpravovat(int status, bool jsemCert)
{
    // Status 2 depends on jsemCert; a status outside 0 to 2 gives an empty text, and the line in
    // AutorInfoText then ends after the colon.
    switch (status) {
    case 0: return QStringLiteral("NE");
    case 1: return QStringLiteral("ANO");
    case 2: return jsemCert ? QStringLiteral("ANO") : QStringLiteral("NE");
    default: return {};
    }
}

QString AutorInfoText(const QString &name, const QString &email, const QString &phone, int status, bool jsemCert)
{
    // The four texts go into a single arg call, which replaces the markers in one pass; with
    // chained calls a "%2" inside a name would be taken for a marker.
    return QStringLiteral("Autor: %1\r\r\nE-mail: %2\r\nTelefon: %3\r\n\r\nMůžete upravovat jeho záznamy: %4")
        .arg(name, email, phone, MuzeUpravovat(status, jsemCert));
}

bool CopyDatabaseFile(const QString &from, const QString &to)
{
    // This test must come before the removal below: with both paths naming one file, the source
    // itself would be deleted. Ignoring letter case also catches two spellings of one file on a
    // case-insensitive file system.
    if (to.isEmpty() || QFileInfo(from).absoluteFilePath().compare(QFileInfo(to).absoluteFilePath(),
                                                                    Qt::CaseInsensitive) == 0)
        return false;
    // QFile::copy does not overwrite, so an existing target has to go first.
    if (QFile::exists(to) && !QFile::remove(to))
        return false;
    return QFile::copy(from, to);
}

QString MakeSendArchive(const QString &dbFile, QString *error)
{
    const QFileInfo fi(dbFile);
    const QString base = fi.absolutePath() + u'/' + fi.completeBaseName();
    const QString db3 = base + QStringLiteral(".db3");
    const QString zipPath = base + QStringLiteral(".ZIP");
    // Common way out for failures: stores the message if the caller wants it, removes both made
    // files and returns the empty text. An open zip handle must be discarded before calling it.
    auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        QFile::remove(db3);
        QFile::remove(zipPath);
        return QString();
    };
    QFile::remove(db3);
    if (!QFile::copy(dbFile, db3))
        return fail(QStringLiteral("Databázi nelze zkopírovat do souboru \"%1\".").arg(db3));
    QFile::remove(zipPath);
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        return fail(QStringLiteral("Archiv \"%1\" nelze vytvořit.").arg(zipPath));
    // libzip reads the source only in zip_close, so the .db3 copy must stay in place until the
    // archive is closed.
    zip_source_t *src = zip_source_file(z, QFile::encodeName(db3).constData(), 0, -1);
    const QByteArray entry = (fi.completeBaseName() + QStringLiteral(".db3")).toUtf8();
    const zip_int64_t index = src ? zip_file_add(z, entry.constData(), src, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
        // zip_file_add takes over the source only when it succeeds; after a failure it still
        // belongs to this function.
        if (src)
            zip_source_free(src);
        zip_discard(z);
        return fail(QStringLiteral("Archiv \"%1\" nelze vytvořit.").arg(zipPath));
    }
    zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
    // The archive is written here, so a full disk shows up at this point. A failed zip_close
    // leaves the handle open, hence the discard.
    if (zip_close(z) != 0) {
        zip_discard(z);
        return fail(QStringLiteral("Archiv \"%1\" nelze vytvořit.").arg(zipPath));
    }
    QFile::remove(db3);
    return zipPath;
}

namespace {
// The list lives inside a function so that it exists from its first use, whatever the order in
// which static objects are set up.
QStringList &filesToRemove()
{
    static QStringList files;
    return files;
}
void removeFiles()
{
    for (const QString &f : std::as_const(filesToRemove()))
        QFile::remove(f);
    filesToRemove().clear();
}
} // namespace

void RemoveAtExit(const QString &path)
{
    static bool registered = false;
    // Qt runs a post routine once for each time it was added, so it is registered with the first
    // path only; later paths just join the list.
    if (!registered)
        qAddPostRoutine(removeFiles);
    registered = true;
    if (!filesToRemove().contains(path))
        filesToRemove() << path;
}

QStringList MailArguments(const QString &recipient, const QString &name, const QString &subject,
                          const QString &body, const QString &attachment)
{
    // Each value is its own element of the vector, so spaces and quotes in a subject or body need
    // no escaping. The recipient comes last, after the options, and a name is used only together
    // with a recipient.
    QStringList args{QStringLiteral("--utf8")};
    if (!subject.isEmpty())
        args << QStringLiteral("--subject") << subject;
    if (!body.isEmpty())
        args << QStringLiteral("--body") << body;
    args << QStringLiteral("--attach") << attachment;
    if (!recipient.isEmpty())
        args << (name.isEmpty() ? recipient : QStringLiteral("%1 <%2>").arg(name, recipient));
    return args;
}

} // namespace DbMaintenance
