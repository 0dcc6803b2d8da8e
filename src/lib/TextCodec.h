#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text files of the program's own formats: read by their byte-order mark
// (UTF-8, UTF-16 LE or BE), else as Windows-1250, the code page the files were
// always written in; written as Windows-1250 when every character fits, else
// as UTF-8 with a byte-order mark, so that no character is lost.

QString DecodeText(const QByteArray &bytes);

// For texts the program writes in UTF-8 but a user may still have in
// Windows-1250: by the byte-order mark, else UTF-8 when the bytes are valid
// UTF-8, else Windows-1250.
QString DecodeUtf8OrCp1250(const QByteArray &bytes);
QByteArray EncodeText(const QString &text);

// Length of the byte-order mark at the start of bytes; 0 when there is none.
int ByteOrderMarkLength(const QByteArray &bytes);

// Lines ended by CR LF, LF or CR; a final line break does not start an empty line.
QStringList SplitTextLines(const QString &text);
