/*
 * Turns messages of the synchronisation protocol into bytes and back, and holds the rules for
 * comparing and naming table data. EncodeFrame puts a length before a CBOR body. On the way in,
 * tFrameDecoder cuts bodies out of its buffer, and DecodeMessage lets ScanMessage walk the raw
 * bytes against a budget before Qt builds the map. The rest converts cell values and time stamps
 * to one comparable form, lists the tables, and composes small pieces of requests, answers and
 * SQL.
 */
#include "SyncProtocol.h"

#include "SqlErrors.h"

#include <QSqlError>

#include <QCborArray>
#include <QCborStreamReader>
#include <QDateTime>
#include <QRegularExpression>
#include <QVarLengthArray>
#include <QtEndian>

#include <limits>

#include <utility>

namespace Sync {

// The prefix is the body's length in four big-endian bytes and doesn't count itself: a body of 300
// bytes starts with 00 00 01 2C. NextBody relies on exactly this layout.
QByteArray EncodeFrame(const QCborMap &message)
{
    const QByteArray body = QCborValue(message).toCbor();
    QByteArray frame(4, '\0');
    qToBigEndian<quint32>(quint32(body.size()), frame.data());
    return frame + body;
}

namespace {

QString malformedText()
{
    return QStringLiteral("Zpráva není platné CBOR.");
}

// One head of a CBOR item at `pos`: its major type and argument (a length, a
// count or a value), or an indefinite length. False when the bytes end or
// the head is not CBOR.
bool readHead(const uchar *p, qsizetype size, qsizetype &pos, int &major, quint64 &arg, bool &indefinite)
{
    if (pos >= size)
        return false;
    // The top three bits are the major type, the low five the argument or how to find it. For 19
    // 01 00 the major type is 0 and info is 25, so two bytes follow and arg becomes 256.
    const uchar initial = p[pos++];
    major = initial >> 5;
    const int info = initial & 0x1f;
    indefinite = false;
    arg = 0;
    if (info < 24) {
        arg = quint64(info);
        return true;
    }
    if (info == 31) {
        // Indefinite strings and containers, and the "break" that ends them.
        indefinite = true;
        return (major >= 2 && major <= 5) || major == 7;
    }
    if (info > 27)
        return false;
    // Info 24, 25, 26 and 27 mean 1, 2, 4 and 8 further bytes. The remaining size is checked
    // before any of them is read, and `pos` then stands just behind the head.
    const int n = 1 << (info - 24);
    if (size - pos < n)
        return false;
    for (int i = 0; i < n; ++i)
        arg = (arg << 8) | p[pos++];
    return true;
}

} // namespace

// Walks the message head by head without recursion and without building values; `open` plays the
// part of the call stack. It checks structure, budget and the end of the data, and fills the
// envelope, when one is given, from the top-level map on the way. The envelope may already be
// partly filled when the result is false.
bool ScanMessage(QByteArrayView cbor, const tDecodeBudget &budget, QString &error, tEnvelope *envelope)
{
    const auto *p = reinterpret_cast<const uchar *>(cbor.data());
    const qsizetype size = cbor.size();
    qsizetype pos = 0;
    // The open containers: items still to come (definite) and items seen.
    struct tLevel
    {
        quint64 left;
        quint64 seen;
        bool indefinite;
        bool map;
    };
    QVarLengthArray<tLevel, 16> open;
    qint64 items = 0, containers = 0;
    bool started = false;
    QString topKey; // the key of the top-level entry whose value comes next
    const auto fail = [&error](const QString &why) {
        error = why;
        return false;
    };
    for (;;) {
        // A loop, because one finished item can complete several levels: the last value of an
        // inner list may also end the map around it. Indefinite levels are left to their "break".
        while (!open.isEmpty() && !open.last().indefinite && open.last().left == 0)
            open.removeLast();
        // Nothing open after the first item means that the top-level map is complete. Without
        // `started` the loop would end before reading anything.
        if (started && open.isEmpty())
            break;
        int major = 0;
        quint64 arg = 0;
        bool indefinite = false;
        if (!readHead(p, size, pos, major, arg, indefinite))
            return fail(malformedText());
        // Handled before the counting below, since a "break" is no item. In a map an odd `seen`
        // means a key still waits for its value, so the map may not end there.
        if (major == 7 && indefinite) {
            // "break": the end of an indefinite container, whole entries only.
            if (open.isEmpty() || !open.last().indefinite || (open.last().map && open.last().seen % 2 != 0))
                return fail(malformedText());
            open.removeLast();
            continue;
        }
        // The first item has to be the map itself; even a tag wrapped around a map is refused
        // here.
        if (!started && major != 5)
            return fail(QStringLiteral("Zpráva není mapa."));
        started = true;
        // Keys, values, containers and tags count one each, so a map of two plain entries costs
        // five items: itself, two keys and two values.
        if (++items > budget.items)
            return fail(QStringLiteral("Zpráva obsahuje příliš mnoho položek (nejvýše %1).").arg(budget.items));
        // Taken before `seen` goes up and before a nested container is pushed; either would change
        // the answer. An even `seen` means a key comes next, an odd one its value.
        const bool top = open.size() == 1 && open.last().map;
        const bool topIsKey = top && open.last().seen % 2 == 0;
        if (!open.isEmpty()) {
            ++open.last().seen;
            if (!open.last().indefinite)
                --open.last().left;
        }
        QString text;
        switch (major) {
        case 0:
        case 1:
        case 7:
            break;
        case 2:
        case 3:
            if (indefinite) {
                // Chunks of definite strings of the same kind, then "break".
                for (;;) {
                    int chunkMajor = 0;
                    quint64 length = 0;
                    bool chunkIndefinite = false;
                    if (!readHead(p, size, pos, chunkMajor, length, chunkIndefinite))
                        return fail(malformedText());
                    if (chunkMajor == 7 && chunkIndefinite)
                        break;
                    // Comparing the length with the bytes left, rather than adding it to `pos`,
                    // keeps a huge 64-bit length from overflowing.
                    if (chunkMajor != major || chunkIndefinite || length > quint64(size - pos))
                        return fail(malformedText());
                    pos += qsizetype(length);
                    // Chunks count as items too, so a string cut into very many empty chunks still
                    // runs into the budget.
                    if (++items > budget.items)
                        return fail(QStringLiteral("Zpráva obsahuje příliš mnoho položek (nejvýše %1).").arg(budget.items));
                }
            } else {
                if (arg > quint64(size - pos))
                    return fail(malformedText());
                // Only the short texts of the top level are read.
                if (envelope && top && major == 3 && arg <= 4096)
                    text = QString::fromUtf8(reinterpret_cast<const char *>(p + pos), qsizetype(arg));
                pos += qsizetype(arg);
            }
            break;
        case 4:
        case 5: {
            if (++containers > budget.containers)
                return fail(QStringLiteral("Zpráva obsahuje příliš mnoho seznamů a map (nejvýše %1).").arg(budget.containers));
            if (open.size() + 1 > budget.depth)
                return fail(QStringLiteral("Zpráva je příliš hluboko vnořená (nejvýše %1 úrovní).").arg(budget.depth));
            quint64 count = arg;
            if (major == 5) {
                // A map's argument counts pairs while `left` counts single items. The check comes
                // before the doubling, which could otherwise wrap to a small number and pass the
                // test against the bytes left.
                if (count > std::numeric_limits<quint64>::max() / 2)
                    return fail(malformedText());
                count *= 2;
            }
            // Every item takes a byte at least: a count past the bytes left is a lie.
            if (!indefinite && count > quint64(size - pos))
                return fail(malformedText());
            open.append({count, 0, indefinite, major == 5});
            break;
        }
        // A tag is pushed as a level with one item to come. It therefore uses up depth, though not
        // the container budget, and closes itself once the marked item is complete.
        case 6:
            // A tag and the one item it marks.
            if (open.size() + 1 > budget.depth)
                return fail(QStringLiteral("Zpráva je příliš hluboko vnořená (nejvýše %1 úrovní).").arg(budget.depth));
            open.append({1, 0, false, false});
            break;
        }
        // Items arrive as key, value, key, value: a key is remembered in `topKey` and its value
        // uses it one turn later. Values of the wrong kind for op and token are passed over, and a
        // page that is anything but true becomes false.
        if (envelope && top) {
            if (topIsKey) {
                topKey = text;
            } else {
                if (topKey == Key::op && major == 3)
                    envelope->op = text;
                else if (topKey == Key::token && major == 3)
                    envelope->token = text;
                else if (topKey == Key::page)
                    envelope->page = major == 7 && arg == 21; // true
                topKey.clear();
            }
        }
    }
    // The map ended before the bytes did. A body has to hold exactly one message.
    if (pos != size)
        return fail(QStringLiteral("Za zprávou následují další data."));
    return true;
}

// `message` is assigned only on success; on failure the caller's map stays as it was and `error`
// holds the reason.
bool DecodeMessage(const QByteArray &cbor, QCborMap &message, QString &error, const tDecodeBudget &budget)
{
    // Counted before it is built: a message past the budget builds nothing.
    if (!ScanMessage(cbor, budget, error))
        return false;
    // The scan looks at structure only. The parser can still refuse what the scan let through,
    // such as text that is not valid UTF-8.
    QCborParserError parserError;
    const QCborValue value = QCborValue::fromCbor(cbor, &parserError);
    if (parserError.error != QCborError::NoError) {
        error = QStringLiteral("Zpráva není platné CBOR: %1").arg(parserError.errorString());
        return false;
    }
    if (parserError.offset != cbor.size()) {
        error = QStringLiteral("Za zprávou následují další data.");
        return false;
    }
    if (!value.isMap()) {
        error = QStringLiteral("Zpráva není mapa.");
        return false;
    }
    message = value.toMap();
    return true;
}

// Takes one message per call, so after adding data the caller repeats it until NeedMore or Error.
// A body that doesn't decode is stored in fError like a framing error, and NextBody then gives the
// same error again instead of reading on.
tFrameDecoder::tResult tFrameDecoder::Next(QCborMap &message, QString &error)
{
    QByteArray body;
    const tResult result = NextBody(body, error);
    if (result != Message)
        return result;
    if (!DecodeMessage(body, message, error, fBudget)) {
        fError = error;
        fBuffer.clear();
        return Error;
    }
    return Message;
}

// The body length the buffered prefix declares, without the prefix's own four bytes; -1 while the
// prefix is incomplete. The value is not checked against fLimit here.
qint64 tFrameDecoder::Announced() const
{
    return fBuffer.size() < 4 ? -1 : qint64(qFromBigEndian<quint32>(fBuffer.constData()));
}

tFrameDecoder::tResult tFrameDecoder::NextBody(QByteArray &body, QString &error)
{
    // An error is final for the stream: once a length can't be accepted, there is no telling where
    // the next frame starts.
    if (!fError.isEmpty()) {
        error = fError;
        return Error;
    }
    if (fBuffer.size() < 4)
        return NeedMore;
    const quint32 length = qFromBigEndian<quint32>(fBuffer.constData());
    if (length == 0) {
        fError = QStringLiteral("Zpráva je prázdná.");
        fBuffer.clear();
        error = fError;
        return Error;
    }
    // Checked as soon as the prefix is there, so an oversized frame is refused before its body is
    // collected.
    if (length > fLimit) {
        fError = QStringLiteral("Zpráva je příliš dlouhá (%1 bajtů).").arg(length);
        fBuffer.clear();
        error = fError;
        return Error;
    }
    // The sum is made in 64 bits; in 32 bits a length near the maximum would wrap to a small
    // number. The buffer stays untouched until the whole frame has arrived.
    if (quint64(fBuffer.size()) < 4ull + length)
        return NeedMore;
    // The frame's bytes are handed over, not copied, and what stays behind
    // keeps no room: a connection that once sent a large frame holds none of it.
    if (fBuffer.size() == 4 + qsizetype(length)) {
        body = std::exchange(fBuffer, QByteArray());
        body.remove(0, 4);
    } else {
        body = fBuffer.mid(4, length);
        fBuffer.remove(0, 4 + qsizetype(length));
        fBuffer.squeeze();
    }
    return Message;
}

// Booleans travel as integers 0 and 1, because FromCbor doesn't accept CBOR's true and false.
// Types not listed, dates among them, go as their text.
QCborValue ToCbor(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QCborValue(QCborValue::Null);
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
        return QCborValue(v.toLongLong());
    case QMetaType::ULongLong:
        return QCborValue(qint64(v.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return QCborValue(v.toDouble());
    case QMetaType::QByteArray:
        return QCborValue(v.toByteArray());
    default:
        return QCborValue(v.toString());
    }
}

// Accepts null, integer, double, text and bytes. For anything else, such as a list, a map or a
// boolean, it returns false and leaves `out` unchanged.
bool FromCbor(const QCborValue &v, QVariant &out)
{
    switch (v.type()) {
    case QCborValue::Null:
        out = QVariant();
        return true;
    case QCborValue::Integer:
        out = QVariant(v.toInteger());
        return true;
    case QCborValue::Double:
        out = QVariant(v.toDouble());
        return true;
    case QCborValue::String: {
        // An empty text stays a text; a null QString would be bound as NULL.
        const QString text = v.toString();
        out = QVariant(text.isNull() ? QStringLiteral("") : text);
        return true;
    }
    case QCborValue::ByteArray:
        out = QVariant(v.toByteArray());
        return true;
    default:
        return false;
    }
}

// Converts to UTC first, so stamps from different time zones compare correctly as plain text.
// Fixed widths, largest unit first, make text order equal time order.
QString FormatStamp(const QDateTime &t)
{
    return t.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// `skewMs` is added to the local clock: 1500 gives a stamp one and a half seconds later than this
// machine's time.
QString NowStamp(qint64 skewMs)
{
    return FormatStamp(QDateTime::currentDateTimeUtc().addMSecs(skewMs));
}

namespace {

// The one format already: "yyyy-MM-dd hh:mm:ss.zzz".
bool inOneFormat(const QString &s)
{
    // Only the shape is tested: 23 characters, separators at 4, 7, 10, 13, 16 and 19, digits
    // elsewhere. Whether the month or hour exists is not looked at.
    if (s.size() != 23)
        return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        const bool ok = i == 4 || i == 7 ? c == u'-' : i == 10 ? c == u' ' : i == 13 || i == 16 ? c == u':' : i == 19 ? c == u'.' : c.isDigit();
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

// Gives a null string for text that is no stamp, including one with a zone suffix such as "Z".
// Missing parts become zero: "2024-03-05T7:08" turns into "2024-03-05 07:08:00.000".
QString NormStamp(const QString &s)
{
    // Most stamps are in the one format already; the key lists of large
    // tables read hundreds of thousands of them.
    if (inOneFormat(s))
        return s;
    static const QRegularExpression re(QStringLiteral(
        "^\\s*(\\d{4})-(\\d{2})-(\\d{2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,9}))?)?)?\\s*$"));
    const QRegularExpressionMatch m = re.match(s);
    if (!m.hasMatch())
        return {};
    QString ms = m.captured(7);
    // Pads on the right because these are decimal places: "5" becomes "500". Longer fractions are
    // cut, not rounded, so "123456" gives "123".
    ms = (ms + QStringLiteral("000")).left(3);
    auto two = [&](int i) {
        const QString c = m.captured(i);
        return c.isEmpty() ? QStringLiteral("00") : c.rightJustified(2, u'0');
    };
    return QStringLiteral("%1-%2-%3 %4:%5:%6.%7")
        .arg(m.captured(1), m.captured(2), m.captured(3), two(4), two(5), two(6), ms);
}

// The SQL counterpart of NormStamp: in SQLite `%f` prints seconds with three decimals, which gives
// the same 23 characters. `column` is inserted as SQL text, so an expression works too. Only `%1`
// is replaced by arg(); the other percent signs are followed by letters and stay.
QString NormStampSql(const QString &column)
{
    return QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', %1)").arg(column);
}

const QList<tTableInfo> &Tables()
{
    // Built once on first use and constant afterwards, which is why FindTable may hand out
    // pointers into it.
    static const QList<tTableInfo> tables{
        {QStringLiteral("Zdroje"), {QStringLiteral("ID")}, QStringLiteral("ID")},
        {QStringLiteral("Vyrobci"), {QStringLiteral("Nazev")}, QStringLiteral("Zdroj")},
        {QStringLiteral("Popisy"), {QStringLiteral("Identifikator")}, QStringLiteral("Zdroj")},
        {QStringLiteral("Podklady"), {QStringLiteral("Podklad")}, QString()},
        {QStringLiteral("KratkePopisy"), {QStringLiteral("Popis")}, QStringLiteral("Zdroj")},
        {QStringLiteral("Konstrukce"),
         {QStringLiteral("Nazev"), QStringLiteral("Typ"), QStringLiteral("Velikost"), QStringLiteral("Odolnost"),
          QStringLiteral("MezniStavy"), QStringLiteral("Zdroj")},
         QStringLiteral("Zdroj")},
    };
    return tables;
}

// These are the same four tables for which ReferenceColumn names a column. The comparison is
// case-sensitive.
bool IsSharedCatalogue(const QString &table)
{
    return table == QLatin1String("Vyrobci") || table == QLatin1String("Popisy") || table == QLatin1String("Podklady")
        || table == QLatin1String("KratkePopisy");
}

// Compares by value across types, since one cell may come from a database driver and the other
// from CBOR. Null equals only null, not 0 or an empty text.
bool SameCell(const QVariant &a, const QVariant &b)
{
    const bool aNull = a.isNull() || !a.isValid(), bNull = b.isNull() || !b.isValid();
    if (aNull || bNull)
        return aNull == bNull;
    auto numeric = [](const QVariant &v) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Bool:
            return true;
        default:
            return false;
        }
    };
    if (numeric(a) && numeric(b)) {
        // Integers are compared as integers, because a double can't tell 2^53 from 2^53 + 1. Once
        // either side is a Double both are compared as doubles, so 5 equals 5.0.
        if (a.typeId() != QMetaType::Double && b.typeId() != QMetaType::Double)
            return a.toLongLong() == b.toLongLong();
        return a.toDouble() == b.toDouble();
    }
    if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray();
    // Reached also for a number against a text, so 5 and "5" count as the same.
    return a.toString() == b.toString();
}

// The name must match exactly, including case; null for an unknown table. The caller doesn't own
// the result.
const tTableInfo *FindTable(const QString &name)
{
    for (const tTableInfo &t : Tables())
        if (t.name == name)
            return &t;
    return nullptr;
}

// Ignores case, as SQLite itself does with column names.
bool IsLocalOnlyColumn(const QString &column)
{
    return column.compare(QLatin1String("LastPub"), Qt::CaseInsensitive) == 0
        || column.compare(QLatin1String("Aktivni"), Qt::CaseInsensitive) == 0;
}

QCborMap Request(const QString &op, const QString &token)
{
    QCborMap m;
    m[Key::v] = kProtocolVersion;
    m[Key::op] = op;
    m[Key::token] = token;
    return m;
}

QCborMap ErrorAnswer(const QString &message, const QString &code)
{
    QCborMap m;
    m[Key::ok] = false;
    m[Key::error] = message;
    // The code is left out when empty, so a reader must expect answers without that key.
    if (!code.isEmpty())
        m[Key::code] = code;
    return m;
}

// On false `ids` may already hold the elements before the bad one: [1, 2, "x"] leaves 1 and 2. Use
// the list only when the result is true; an empty array is valid.
bool ReadIds(const QCborValue &v, QList<qint64> &ids)
{
    ids.clear();
    if (!v.isArray())
        return false;
    const QCborArray a = v.toArray();
    ids.reserve(a.size());
    for (const QCborValue &e : a) {
        if (!e.isInteger())
            return false;
        ids << e.toInteger();
    }
    return true;
}

QCborArray WriteIds(const QList<qint64> &ids)
{
    QCborArray a;
    for (qint64 id : ids)
        a.append(id);
    return a;
}

QString Quoted(const QString &name)
{
    return u'[' + name + u']';
}

// 3 gives "?,?,?"; 0 gives an empty string.
QString Placeholders(qsizetype n)
{
    QStringList p;
    for (qsizetype i = 0; i < n; ++i)
        p << QStringLiteral("?");
    return p.join(u',');
}

// Null for a table outside the four, so the caller can test the result with isEmpty().
QString ReferenceColumn(const QString &table)
{
    if (table == QLatin1String("KratkePopisy"))
        return QStringLiteral("KratkyPopis");
    if (table == QLatin1String("Popisy"))
        return QStringLiteral("DlouhyPopis");
    if (table == QLatin1String("Vyrobci"))
        return QStringLiteral("Vyrobce");
    if (table == QLatin1String("Podklady"))
        return QStringLiteral("Podklad");
    return {};
}

QString RowTooLargeText(const QString &table, qint64 id, qsizetype bytes)
{
    // One decimal with the Czech decimal comma: 1572864 bytes read "1,5". For the limit a trailing
    // ",0" is dropped below, so a whole number stands without decimals.
    const auto mib = [](qsizetype b) { return QString::number(double(b) / (1024.0 * 1024.0), 'f', 1).replace(u'.', u','); };
    return QStringLiteral("Záznam %1 tabulky %2 je příliš velký (%3 MiB) a na serveru jej nelze uložit: "
                          "záznam smí mít nejvýše %4 MiB. Zkraťte jeho poznámku nebo dlouhé texty.")
        .arg(id)
        .arg(table, mib(bytes), mib(kMaxRowBytes).replace(QStringLiteral(",0"), QString()));
}

// Encodes the whole map just to measure it, so the cost grows with the row. The result covers the
// values alone, without the message around them or the frame prefix.
qsizetype RowBytes(const QCborMap &values)
{
    return QCborValue(values).toCbor().size();
}

QString SqlErrorText(const QSqlQuery &q)
{
    return ::SqlErrorText(q.lastError());
}

} // namespace Sync
