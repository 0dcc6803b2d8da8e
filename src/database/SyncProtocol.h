#pragma once

// The synchronisation protocol shared by the client and the server
// (docs/sync-protocol.md): CBOR messages, their framing on TCP, the values of
// table cells, the one timestamp format, and the tables that may travel.

#include <QByteArray>
#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace Sync {

constexpr int kProtocolVersion = 1;
constexpr quint16 kTcpPort = 8080;
constexpr quint16 kHttpPort = 80;
// A frame larger than this is refused before it is read.
constexpr quint32 kMaxFrame = 16u * 1024u * 1024u;
// What one request may ask for: keys in `rows` and `delete`, rows in `put`.
// The client cuts its requests to these; the server refuses larger ones.
constexpr int kMaxIds = 2000;
constexpr int kMaxPutRows = 500;
// Answers of the server stay below this size: a client reading a larger one
// gives up. A client that asks in pages (Key::page) gets pages of about this
// many bytes; one that does not gets the whole answer when it fits under
// kMaxFrame, and a clear refusal when it would not.
constexpr qsizetype kPageBytes = 2 * 1024 * 1024;
// A row larger than this (as its cells travel) is refused where it is stored,
// so that every row fits in an answer of its own; the client cuts its `put`
// requests to this many bytes.
constexpr qsizetype kMaxRowBytes = 8 * 1024 * 1024;
// The server hands out keys from 1 up to this; larger ones are refused.
constexpr qint64 kMaxId = (qint64(1) << 53) - 1;
inline QString HttpPath() { return QStringLiteral("/VelodanDB/VelodanDBServer.dll"); }
inline QString ContentType() { return QStringLiteral("application/cbor"); }

// What a message may build when it is decoded: CBOR items in all, arrays and
// maps among them, and how deeply these nest. A message of a few bytes an item
// builds tens of bytes an item, so its bytes alone bound nothing: a frame of
// 16 MiB of empty arrays built 1,5 GB. The items are counted before anything
// is built (ScanMessage), and a message past the budget is refused.
struct tDecodeBudget
{
    qint64 items;
    qint64 containers;
    int depth;
};
// A request: the largest a client sends is a `put` of kMaxPutRows rows, about
// 75 items and two maps a row of the widest table; a request nests four deep.
inline constexpr tDecodeBudget kRequestBudget{256 * 1024, 8 * 1024, 8};
// An answer: a whole list of an older server that does not page may fill
// 16 MiB with keys (four items of 54 bytes each) or tombstones (five bytes
// an item).
inline constexpr tDecodeBudget kAnswerBudget{4 * 1024 * 1024, 1024 * 1024, 8};

// What the server needs of a request before it is built: the operation, the
// token and whether the answer goes in pages, read from the request's top
// level while it is scanned.
struct tEnvelope
{
    QString op;
    QString token;
    bool page = false;
};

// A message as a frame: four bytes of its length (big-endian), then CBOR.
QByteArray EncodeFrame(const QCborMap &message);
// Checks without building anything that a CBOR body is one map and nothing
// after it, well formed and within the budget; fills the envelope when given.
// Takes a few nanoseconds an item and stops at the budget, so it may run
// where other peers are served. False with the reason in Czech.
bool ScanMessage(QByteArrayView cbor, const tDecodeBudget &budget, QString &error, tEnvelope *envelope = nullptr);
// A whole CBOR body (HTTP): one map and nothing after it, within the budget.
bool DecodeMessage(const QByteArray &cbor, QCborMap &message, QString &error,
                   const tDecodeBudget &budget = kAnswerBudget);

// Cuts frames out of a byte stream as it arrives. After an error the stream
// is unusable and stays in error.
class tFrameDecoder
{
public:
    enum tResult { NeedMore, Message, Error };
    void Feed(const QByteArray &bytes) { fBuffer += bytes; }
    // Frames longer than this are an error (kMaxFrame unless told).
    void SetLimit(quint32 bytes) { fLimit = bytes; }
    // What a message may decode to (kAnswerBudget unless told).
    void SetBudget(const tDecodeBudget &budget) { fBudget = budget; }
    tResult Next(QCborMap &message, QString &error);
    // The next whole frame's message as it came, not decoded.
    tResult NextBody(QByteArray &body, QString &error);
    qsizetype Buffered() const { return fBuffer.size(); }
    // The length the frame under way announces; -1 before its four bytes have come.
    qint64 Announced() const;
    // The memory the waiting bytes take.
    qsizetype Capacity() const { return fBuffer.capacity(); }

private:
    QByteArray fBuffer;
    QString fError;
    quint32 fLimit = kMaxFrame;
    tDecodeBudget fBudget = kAnswerBudget;
};

// A cell of a row: null, integer, real, text or bytes. Anything else a peer
// sends is refused (false).
QCborValue ToCbor(const QVariant &v);
bool FromCbor(const QCborValue &v, QVariant &out);

// The timestamp of the protocol and of the stamps the run writes: UTC,
// "yyyy-MM-dd hh:mm:ss.zzz".
QString FormatStamp(const QDateTime &t);
QString NowStamp(qint64 skewMs = 0);
// Any stamp SQLite or the program writes ("…:09", "…:09.5", "…T…", a bare
// date) in the one format; empty for an empty or unreadable text.
QString NormStamp(const QString &s);
// An SQL expression giving the column in the one format, so that stamps with
// and without milliseconds compare right.
QString NormStampSql(const QString &column);

// A table that travels: its name, the columns that make a row unique (the
// twin search) and the column naming the row's author.
struct tTableInfo
{
    QString name;
    QStringList unique;
    QString owner; // empty: the table has no author column
};
// In the order the tables are synchronised: the referenced ones first.
const QList<tTableInfo> &Tables();
// The table of that exact name, or null.
const tTableInfo *FindTable(const QString &name);
// Columns never copied between the sides.
bool IsLocalOnlyColumn(const QString &column);
// The catalogues every construction draws on (manufacturers, descriptions,
// source documents, short descriptions): shared by all authors, a row in them
// is changed or deleted only by the author who added it.
bool IsSharedCatalogue(const QString &table);
// Whether two cells hold the same value (numbers by value, whatever their type).
bool SameCell(const QVariant &a, const QVariant &b);

// Keys of the messages.
namespace Key {
inline const QString v = QStringLiteral("v"), op = QStringLiteral("op"), token = QStringLiteral("token"),
                     ok = QStringLiteral("ok"), error = QStringLiteral("error"), table = QStringLiteral("table"),
                     since = QStringLiteral("since"), ids = QStringLiteral("ids"), id = QStringLiteral("id"),
                     keys = QStringLiteral("keys"), rows = QStringLiteral("rows"), values = QStringLiteral("values"),
                     isNew = QStringLiteral("new"), results = QStringLiteral("results"), now = QStringLiteral("now"),
                     tables = QStringLiteral("tables"), zdroj = QStringLiteral("zdroj"), code = QStringLiteral("code"),
                     page = QStringLiteral("page"), after = QStringLiteral("after"), more = QStringLiteral("more"),
                     skipped = QStringLiteral("skipped"), lastEdit = QStringLiteral("lastEdit");
}

// Why a row is not stored: it is larger than kMaxRowBytes. In Czech, for its author.
QString RowTooLargeText(const QString &table, qint64 id, qsizetype bytes);
// The bytes a row's cells take in a message.
qsizetype RowBytes(const QCborMap &values);

// A request with the version, operation and token filled in.
QCborMap Request(const QString &op, const QString &token);
// A refusal; `code` names refusals a client acts on ("token", "version").
QCborMap ErrorAnswer(const QString &message, const QString &code = QString());

// A list of 64-bit keys from a message; false when any element is no integer.
bool ReadIds(const QCborValue &v, QList<qint64> &ids);
QCborArray WriteIds(const QList<qint64> &ids);

// Both sides build their statements from the allowed tables and columns only,
// never from a name a message carries; these are the pieces they share.
// A table or column name in brackets.
QString Quoted(const QString &name);
// "?,?,…" for n bound values.
QString Placeholders(qsizetype n);
// The column of Konstrukce that points to a row of a catalogue table; empty for
// tables no construction points to.
QString ReferenceColumn(const QString &table);
// The error a statement met, in Czech (SQLite's own words go to the log).
QString SqlErrorText(const QSqlQuery &q);

} // namespace Sync
