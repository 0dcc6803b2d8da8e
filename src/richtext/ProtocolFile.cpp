/*
 * Wraps a project in a rich text document and takes it out again. On the way out the project is
 * serialised to bytes, packed as hex text into one document property, with a short text about its
 * origin in another, and the document is saved in the native format. On the way in the same
 * property is decoded from hex, inflated under a size limit and turned from UTF-16 back into code
 * page 1250 bytes. Failures are told by a false result and an optional message; the project bytes
 * are then left empty.
 */
#include "ProtocolFile.h"

#include "Cp1250.h"
#include "DataFile.h"
#include "NativeFormat.h"
#include "Packing.h"

#include <QBuffer>
#include <QFileInfo>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>
#include <zlib.h>

namespace ProtocolFile {

namespace {

// Returns false in every case, so that a caller can set the message and leave in one statement;
// error may be null.
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

Info CurrentInfo(const QString &fileName)
{
    Info info;
    info.date = QDateTime::currentDateTime();
    info.file = QFileInfo(fileName).fileName();
    // Null when the user id has no entry in the user database; the USER variable stands in then.
    // The entry is in storage the C library owns, so the name is copied at once.
    const passwd *pw = getpwuid(getuid());
    info.editor = pw ? QString::fromLocal8Bit(pw->pw_name) : qEnvironmentVariable("USER");
    info.computer = QSysInfo::machineHostName();
    return info;
}

QString InfoText(const Info &info)
{
    QString out;
    // An empty value leaves out its whole line: with only the file a.dat known, the text is
    // "File=a.dat" and a line end.
    auto line = [&](const char *name, const QString &value) {
        if (!value.isEmpty())
            out += QLatin1String(name) + u'=' + value + QStringLiteral("\r\n");
    };
    // The program's short date and long time.
    line("Datum", info.date.isValid() ? info.date.toString(QStringLiteral("d.M.yyyy H:mm:ss")) : QString());
    line("File", info.file);
    line("Editor", info.editor);
    line("Computer", info.computer);
    return out;
}

QByteArray ProjectStream(const tDataFile &project)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    project.SaveToStream(buffer);
    return bytes;
}

void SetProtocolProperties(RichDocument &document, const QByteArray &projectStream, const Info &info)
{
    document.setProperty(kDataProperty, PackStreamToHex(projectStream));
    document.setProperty(kInfoProperty, PackTextToHex(InfoText(info)));
}

QByteArray Write(RichDocument &document, const QByteArray &projectStream, const Info &info)
{
    // The properties must be set before saving, or the bytes would lack them; they stay on the
    // caller's document afterwards.
    SetProtocolProperties(document, projectStream, info);
    return NativeFormat::Save(document);
}

bool UnpackProject(const QString &packed, QByteArray &projectStream, QString *error, qint64 maxBytes)
{
    projectStream.clear();
    const QString hex = packed.trimmed();
    if (hex.isEmpty())
        return fail(error, QStringLiteral("Protokol neobsahuje data projektu."));
    // Compressed data of a capped project cannot be much longer than it.
    if (hex.size() / 2 > 2 * maxBytes + 4096)
        return fail(error, QStringLiteral("Data projektu v protokolu jsou příliš velká."));
    // With maxBytes 1000 at most 6096 packed bytes get this far, and their text may inflate to
    // 2000.
    QByteArray zipped;
    if (!HexToBytes(hex, zipped))
        return fail(error, QStringLiteral("Data projektu v protokolu jsou poškozená."));

    // The packed text is UTF-16: two bytes for every byte of the project.
    const qint64 maxText = 2 * maxBytes;
    z_stream zs = {};
    if (inflateInit(&zs) != Z_OK)
        return fail(error, QStringLiteral("Data projektu v protokolu nelze rozbalit."));
    zs.next_in = reinterpret_cast<Bytef *>(zipped.data());
    zs.avail_in = uInt(zipped.size());
    QByteArray text;
    char chunk[64 * 1024];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        zs.next_out = reinterpret_cast<Bytef *>(chunk);
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            const bool early = rc == Z_BUF_ERROR && zs.avail_in == 0;
            inflateEnd(&zs);
            return fail(error, early ? QStringLiteral("Data projektu v protokolu jsou neúplná.")
                                     : QStringLiteral("Data projektu v protokolu jsou poškozená."));
        }
        // The limit is tested before the chunk is appended, so text never outgrows maxText,
        // however well the data was compressed.
        const qsizetype produced = qsizetype(sizeof chunk - zs.avail_out);
        if (text.size() + produced > maxText) {
            inflateEnd(&zs);
            return fail(error, QStringLiteral("Data projektu v protokolu jsou příliš velká."));
        }
        text.append(chunk, produced);
        // The input ended before the stream's end mark without giving output: another round could
        // bring nothing new.
        if (rc == Z_OK && zs.avail_in == 0 && produced == 0) {
            inflateEnd(&zs);
            return fail(error, QStringLiteral("Data projektu v protokolu jsou neúplná."));
        }
    }
    inflateEnd(&zs);
    QString unicode(text.size() / 2, Qt::Uninitialized);
    const auto *p = reinterpret_cast<const unsigned char *>(text.constData());
    // Low byte first: 0x7E, 0x01 give U+017E. An odd last byte is dropped.
    for (qsizetype i = 0; i + 1 < text.size(); i += 2)
        unicode[i / 2] = QChar(char16_t(p[i] | (p[i + 1] << 8)));
    projectStream = UnicodeToCp1250(unicode);
    return true;
}

bool Read(const QByteArray &bytes, RichDocument &document, QByteArray &projectStream, QString *error,
          qint64 maxProjectBytes)
{
    projectStream.clear();
    if (bytes.size() > kMaxFileBytes)
        return fail(error, QStringLiteral("Soubor protokolu je příliš velký."));
    if (!NativeFormat::IsNative(bytes) || NativeFormat::Load(document, bytes) != LoadStatus::Ok)
        return fail(error, QStringLiteral("Soubor není protokol programu Velodan Office."));
    if (!document.hasProperty(kDataProperty))
        return fail(error, QStringLiteral("Protokol neobsahuje data projektu."));
    // The document is already loaded here, so a failure in the project data leaves its new
    // contents in place.
    return UnpackProject(document.property(kDataProperty), projectStream, error, maxProjectBytes);
}

QString ReadInfoText(const RichDocument &document)
{
    // Damaged origin text counts as none, for the project can be read without it.
    try {
        return UnpackHexText(document.property(kInfoProperty));
    } catch (...) {
        return {};
    }
}

} // namespace ProtocolFile
