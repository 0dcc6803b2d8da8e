/*
 * Converts file bytes to text and back, choosing the encoding by leading bytes or by a trial UTF-8
 * decoding, and splits text into lines.
 */
#include "TextCodec.h"

#include "Cp1250.h"

#include <QStringDecoder>

QString DecodeText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder d(QStringDecoder::Utf16LE);
        return d(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder d(QStringDecoder::Utf16BE);
        return d(bytes.mid(2));
    }
    return Cp1250ToUnicode(bytes);
}

QString DecodeUtf8OrCp1250(const QByteArray &bytes)
{
    if (ByteOrderMarkLength(bytes) > 0)
        return DecodeText(bytes);
    // The decoder object is used because it records invalid bytes in hasError, which
    // QString::fromUtf8 would silently replace.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return utf8.hasError() ? Cp1250ToUnicode(bytes) : text;
}

QByteArray EncodeText(const QString &text)
{
    if (FitsCp1250(text))
        return UnicodeToCp1250(text);
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

int ByteOrderMarkLength(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return 3;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return 2;
    return 0;
}

QStringList SplitTextLines(const QString &text)
{
    QString t = text;
    // CR LF goes first; otherwise "a\r\nb" would become "a\n\nb" and gain an empty line.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    QStringList lines = t.split(u'\n');
    // Splitting an empty text gives one empty string, so no lines remain.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
