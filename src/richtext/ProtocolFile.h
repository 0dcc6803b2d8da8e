#pragma once

#include "RichDocument.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

class tDataFile;

// The protocol file (".vdp"): a report in the native format whose property
// list carries the project it was made from ("VelodanData") and a few lines
// about the save ("VelodanInfo").
namespace ProtocolFile {

inline const QString kDataProperty = QStringLiteral("VelodanData");
inline const QString kInfoProperty = QStringLiteral("VelodanInfo");

// Protocols come by mail too: what a file may make the reader unpack is
// capped, so a hostile file cannot exhaust memory.
constexpr qint64 kMaxProjectBytes = 64LL * 1024 * 1024;
constexpr qint64 kMaxFileBytes = 512LL * 1024 * 1024;

struct Info
{
    QDateTime date;
    QString file;       // the name asked for, without folder
    QString editor;     // the user's name
    QString computer;
};

// Now, the user and this computer, for a save asked for under fileName.
Info CurrentInfo(const QString &fileName);

// "Datum", "File", "Editor", "Computer" lines, each ended by CR LF; empty
// values leave their lines out.
QString InfoText(const Info &info);

// The project file as the protocol packs it: written to a stream.
QByteArray ProjectStream(const tDataFile &project);

// Sets both properties; other properties stay as they are.
void SetProtocolProperties(RichDocument &document, const QByteArray &projectStream, const Info &info);

// The bytes of a protocol file: the document with both properties set.
QByteArray Write(RichDocument &document, const QByteArray &projectStream, const Info &info);

// The project packed in "VelodanData", at most maxBytes long. False with a
// Czech message for text that is not packed data, that ends early or that
// unpacks to more than maxBytes.
bool UnpackProject(const QString &packed, QByteArray &projectStream, QString *error = nullptr,
                   qint64 maxBytes = kMaxProjectBytes);

// Reads a protocol: the document and the project stream it carries. False
// with a Czech message for a file that is not a protocol or whose project
// data are damaged or too large.
bool Read(const QByteArray &bytes, RichDocument &document, QByteArray &projectStream,
          QString *error = nullptr, qint64 maxProjectBytes = kMaxProjectBytes);

// The decoded "VelodanInfo" lines of a document (empty when it has none or
// they cannot be read).
QString ReadInfoText(const RichDocument &document);

} // namespace ProtocolFile
