/*
 * Pulls the packed project out of a protocol's document property and writes it as a standalone
 * project file, raising at each failed check and touching the target only after the unpacked
 * stream has been read into a tDataFile.
 */
#include "Protocol.h"

#include "DataFile.h"
#include "Errors.h"
#include "Functions.h"
#include "NativeFormat.h"
#include "ProtocolFile.h"
#include "RichDocument.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

void ExtractProtocolProject(const QString &protocol, const QString &target)
{
    const QString shown = QDir::toNativeSeparators(protocol);
    QFile in(protocol);
    if (!in.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Soubor \"%1\" nelze přečíst!").arg(shown));
    RichDocument document;
    const QByteArray bytes = in.readAll();
    // Load runs only when the bytes pass IsNative. A failure of either leaves packed empty, so it
    // ends in the same message as a document without the property.
    const bool readable = NativeFormat::IsNative(bytes) && NativeFormat::Load(document, bytes) == LoadStatus::Ok;
    const QString packed = readable ? document.property(QStringLiteral("VelodanData")) : QString();
    if (packed.isEmpty())
        throw Exception(QStringLiteral("Protokol \"%1\" neobsahuje data výpočtu!").arg(shown));
    // The protocol's own bound and messages: a protocol comes by mail.
    QByteArray stream;
    QString error;
    if (!ProtocolFile::UnpackProject(packed, stream, &error))
        throw Exception(QStringLiteral("Protokol \"%1\": %2").arg(shown, error));
    QBuffer buffer(&stream);
    buffer.open(QIODevice::ReadOnly);
    const tDataFile data = tDataFile::CreateFromStream(buffer);
    // This must come before SaveToFile: when the backup fails, the exception leaves here with the
    // earlier file not yet overwritten.
    if (QFileInfo::exists(target) && !BackupToHistory(target, false, QString()))
        throw Exception(QStringLiteral("Soubor \"%1\" nelze zálohovat, proto nebyl přepsán!")
                            .arg(QDir::toNativeSeparators(target)));
    QDir().mkpath(QFileInfo(target).absolutePath());
    data.SaveToFile(target);
}
