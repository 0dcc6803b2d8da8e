#pragma once

#include "Errors.h"

#include <QByteArray>
#include <QString>

// Texts and binary streams packed with zlib (RFC 1950, default level) and
// carried as text: the stream values of project files and the packed texts of
// the database and templates.
//
// A text is compressed as its UTF-16 little-endian code units. A stream is
// first read as Windows-1250 characters, one per byte, and compressed as that
// text, so every byte value comes back, the unassigned ones included.

// zlib data that cannot be decompressed, or that would grow past
// kMaxUnpackedBytes.
class EDecompressionError : public Exception
{
public:
    using Exception::Exception;
};

// What one packed value may unpack to. Projects, templates and database
// records come by mail and from the server; a few kilobytes of zlib data can
// claim gigabytes. The largest real values are rich texts with pictures,
// a few megabytes even as UTF-16; 64 MiB leaves room for any of them and
// stays within what the program can hold several times over.
constexpr qsizetype kMaxUnpackedBytes = 64LL * 1024 * 1024;

// Two upper-case hexadecimal digits per byte of the packed text; empty for an
// empty text.
QString PackTextToHex(const QString &text);

// Hex is trimmed; an empty text gives an empty text. Either letter case is
// read and a last single character is ignored. Raises EConvertError for a
// pair that is not hexadecimal and EDecompressionError for bad zlib data.
QString UnpackHexText(const QString &hex);

// The whole stream, packed as above; empty for an empty stream.
QString PackStreamToHex(const QByteArray &stream);

// The unpacked bytes (empty for an empty text). Raises as UnpackHexText.
QByteArray UnpackHexToStream(const QString &hex);

// Replaces the content of stream by the unpacked bytes; an empty (or blank)
// hex leaves the stream as it is.
QByteArray &UnpackHexToStream(const QString &hex, QByteArray &stream);

// The text's Windows-1250 bytes compressed, those bytes read as Windows-1250
// characters and encoded as UTF-8, then Base64 with CR LF after every 76
// characters.
QString PackTextToBase64(const QString &text);

// The reverse of PackTextToBase64; empty for an empty text. Raises
// EConvertError for text that is not Base64 and EDecompressionError for bad
// zlib data.
QString UnpackBase64Text(const QString &text);

// The bytes themselves packed with zlib (RFC 1950, default level), as the
// database keeps its text blobs; empty for empty bytes.
QByteArray PackBytes(const QByteArray &bytes);

// The reverse of PackBytes; empty for empty bytes. Raises EDecompressionError
// for bad zlib data.
QByteArray UnpackBytes(const QByteArray &packed);

// The bytes of pairs of hexadecimal digits, either letter case; a last single
// character is ignored. False, with *badAt the position of the first pair
// that is not hexadecimal, when there is one.
bool HexToBytes(const QString &hex, QByteArray &bytes, qsizetype *badAt = nullptr);

// The Windows-1250 bytes of a text (characters outside the code page become "?").
QByteArray CreateStringStream1250(const QString &text);
