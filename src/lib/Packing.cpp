/*
 * Packs text and bytes with zlib, can write the result as hex or Base64 text, and reverses each
 * form. The hex form compresses UTF-16LE; its stream variants only add a code page 1250 conversion
 * around it. The Base64 form compresses code page 1250 bytes and sends the packed bytes through
 * UTF-8 before encoding, so the two forms cannot be read by each other's reader. Input that cannot
 * be decoded or inflated ends in an exception.
 */
#include "Packing.h"

#include "Cp1250.h"

#include <zlib.h>

namespace {

QByteArray zlibCompress(const QByteArray &data)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    const int rc = compress2(reinterpret_cast<Bytef *>(out.data()), &size,
                             reinterpret_cast<const Bytef *>(data.constData()), uLong(data.size()),
                             Z_DEFAULT_COMPRESSION);
    if (rc != Z_OK)
        throw Exception(QStringLiteral("Data nelze zabalit (chyba zlib %1).").arg(rc));
    // compress2 has replaced the worst-case bound in size with the length really used; the rest of
    // the buffer is uninitialized.
    out.truncate(qsizetype(size));
    return out;
}

[[noreturn]] void throwCorrupt(const char *detail)
{
    throw EDecompressionError(QStringLiteral("Zabalená data jsou poškozená a nelze je rozbalit (%1).")
                                  .arg(QString::fromLatin1(detail ? detail : "neznámá chyba")));
}

// The unpacked length is not known beforehand, so the data is inflated in 64 KiB chunks until zlib
// reports the end of the stream. Once inflateInit has succeeded, each way out must call
// inflateEnd, or the memory of the stream leaks.
QByteArray zlibDecompress(const QByteArray &data)
{
    z_stream zs = {};
    if (inflateInit(&zs) != Z_OK)
        throwCorrupt(zs.msg);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    zs.avail_in = uInt(data.size());

    QByteArray out;
    char chunk[64 * 1024];
    int rc = Z_OK;
    do {
        zs.next_out = reinterpret_cast<Bytef *>(chunk);
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            const QByteArray detail = zs.msg ? QByteArray(zs.msg) : QByteArray("data končí předčasně");
            inflateEnd(&zs);
            throwCorrupt(detail.constData());
        }
        const qsizetype produced = qsizetype(sizeof chunk - zs.avail_out);
        // Tested before appending, so a small input that expands enormously cannot grow the result
        // past the limit.
        if (out.size() + produced > kMaxUnpackedBytes) {
            inflateEnd(&zs);
            throw EDecompressionError(
                QStringLiteral("Zabalená data by po rozbalení měla víc než %1 MiB; tak velká data program nepřijme.")
                    .arg(kMaxUnpackedBytes / (1024 * 1024)));
        }
        out.append(chunk, produced);
        // No progress with input left over means the data ends inside the stream.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            inflateEnd(&zs);
            throwCorrupt("data končí předčasně");
        }
    } while (rc != Z_STREAM_END);
    inflateEnd(&zs);
    return out;
}

QByteArray utf16le(const QString &text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    char *p = bytes.data();
    for (const QChar c : text) {
        *p++ = char(c.unicode() & 0xFF);
        *p++ = char(c.unicode() >> 8);
    }
    return bytes;
}

QString fromUtf16le(const QByteArray &bytes)
{
    // An odd last byte cannot belong to a code unit and is dropped.
    QString text(bytes.size() / 2, Qt::Uninitialized);
    QChar *out = text.data();
    // Signed bytes would extend their sign: 0x8D as the low byte would turn the whole high byte
    // into 0xFF.
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        *out++ = QChar(char16_t(p[i] | (p[i + 1] << 8)));
    return text;
}

QString toHex(const QByteArray &bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    QString hex(bytes.size() * 2, Qt::Uninitialized);
    QChar *out = hex.data();
    for (const char c : bytes) {
        // Unsigned, so that the shift yields an index of 0 to 15 for bytes from 0x80 up as well.
        const auto b = static_cast<unsigned char>(c);
        *out++ = QLatin1Char(digits[b >> 4]);
        *out++ = QLatin1Char(digits[b & 0x0F]);
    }
    return hex;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// Control characters count as white space too, not just the blank.
QString trimControls(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= ' ')
        ++b;
    while (e > b && s[e - 1].unicode() <= ' ')
        --e;
    return (b == 0 && e == s.size()) ? s : s.mid(b, e - b);
}

// The zlib bytes of a trimmed, non-empty hex text.
QByteArray fromHex(const QString &hex)
{
    QByteArray bytes;
    qsizetype bad = 0;
    if (!HexToBytes(hex, bytes, &bad))
        throw EConvertError(QStringLiteral("'%1' není platné šestnáctkové číslo.").arg(hex.mid(bad, 2)));
    return bytes;
}

} // namespace

// Reads pairs of digits in either case and stops at the first bad pair: "78ZZ" fails with badAt 2.
// The array is then only partly filled and must not be used. An odd last character has no pair and
// is ignored.
bool HexToBytes(const QString &hex, QByteArray &bytes, qsizetype *badAt)
{
    bytes = QByteArray(hex.size() / 2, Qt::Uninitialized);
    char *out = bytes.data();
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
        const int hi = hexDigit(hex[i]);
        const int lo = hexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) {
            if (badAt)
                *badAt = i;
            return false;
        }
        *out++ = char((hi << 4) | lo);
    }
    return true;
}

QString PackTextToHex(const QString &text)
{
    if (text.isEmpty())
        return {};
    return toHex(zlibCompress(utf16le(text)));
}

QString UnpackHexText(const QString &hex)
{
    const QString trimmed = trimControls(hex);
    if (trimmed.isEmpty())
        return {};
    return fromUtf16le(zlibDecompress(fromHex(trimmed)));
}

QString PackStreamToHex(const QByteArray &stream)
{
    return PackTextToHex(Cp1250ToUnicode(stream));
}

QByteArray UnpackHexToStream(const QString &hex)
{
    return UnicodeToCp1250(UnpackHexText(hex));
}

// Blank hex leaves the stream as it was, whereas the overload above returns an empty array for it.
QByteArray &UnpackHexToStream(const QString &hex, QByteArray &stream)
{
    if (!trimControls(hex).isEmpty())
        stream = UnpackHexToStream(hex);
    return stream;
}

// Empty text still gives a packed stream here, not an empty result. Packed bytes are read as code
// page 1250 characters before UTF-8, so the round trip needs the two conversion functions to be
// exact inverses for every byte value.
QString PackTextToBase64(const QString &text)
{
    const QByteArray packed = zlibCompress(UnicodeToCp1250(text));
    const QByteArray base64 = Cp1250ToUnicode(packed).toUtf8().toBase64();
    constexpr qsizetype kLine = 76;
    QString result;
    result.reserve(base64.size() + base64.size() / kLine * 2);
    // CR LF goes between lines only: 200 characters give lines of 76, 76 and 48 with no break at
    // the end.
    for (qsizetype i = 0; i < base64.size(); i += kLine) {
        if (i > 0)
            result += QLatin1String("\r\n");
        result += QLatin1String(base64.constData() + i, qMin(kLine, base64.size() - i));
    }
    return result;
}

QString UnpackBase64Text(const QString &text)
{
    if (text.isEmpty())
        return {};
    QByteArray base64;
    base64.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() <= ' ')
            continue; // the line breaks
        // Must come before the narrowing to char, which would turn U+0141 into a valid "A".
        if (c.unicode() > 0x7F)
            throw EConvertError(QStringLiteral("Text není platný zápis Base64."));
        base64 += char(c.unicode());
    }
    if (base64.isEmpty())
        return {};
    // Without this option Qt skips illegal characters and decodes what is left.
    auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw EConvertError(QStringLiteral("Text není platný zápis Base64."));
    const QByteArray packed = UnicodeToCp1250(QString::fromUtf8(*decoded));
    return Cp1250ToUnicode(zlibDecompress(packed));
}

QByteArray CreateStringStream1250(const QString &text)
{
    return UnicodeToCp1250(text);
}

QByteArray PackBytes(const QByteArray &bytes)
{
    return bytes.isEmpty() ? QByteArray() : zlibCompress(bytes);
}

// Mirrors PackBytes, where empty stands for empty. Passed on, an empty array would be reported as
// corrupt, as it holds no zlib stream.
QByteArray UnpackBytes(const QByteArray &packed)
{
    return packed.isEmpty() ? QByteArray() : zlibDecompress(packed);
}
