/*
 * Turns a table of chapters and a build stamp into packed text and back, and derives conditions
 * and names from single table rows. On the way out, a table becomes a little-endian byte stream,
 * then Windows-1250 text, then Base64; on the way in, the same steps run in reverse, with a
 * bounds-checked cursor over the bytes. The stream writer and reader must change together, because
 * the layout is held in the order of their calls and nowhere else. Both readers fill a local
 * result and hand it over at the end, so a failed read leaves the caller's object as it was. Apart
 * from constant lists built on first use, nothing is kept between calls.
 */
#include "ReportStructData.h"

#include "Cp1250.h"
#include "Errors.h"
#include "Packing.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>

namespace {

// Written as the first two bytes of a stream; the reader refuses any other value, so a change of
// layout needs a new number here and a decision about streams already stored.
constexpr quint16 kStreamVersion = 4;
// More columns than any structure table has; a larger count is damage.
constexpr int kMaxColumns = 1024;

// Low byte first whatever the machine's own byte order: 0x0104 becomes the bytes 04 01.
void put16(QByteArray &b, quint16 v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

void put32(QByteArray &b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// Gives a cell's bytes without their length, which the caller writes in front. No bytes at all
// stand for null, so a value that must stay distinct from null has to produce at least one byte.
// Integers take four bytes and Booleans two, the exact lengths the reader insists on.
QByteArray encodeValue(const tStructColumn &c, const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    QByteArray out;
    switch (c.type) {
    case sftInteger:
        put32(out, quint32(qint32(v.toInt())));
        break;
    case sftBoolean:
        put16(out, v.toBool() ? 1 : 0);
        break;
    case sftBlob:
        out = v.toByteArray();
        break;
    case sftString:
        out = UnicodeToCp1250(v.toString());
        if (out.isEmpty())
            out = QByteArray(1, '\0');   // an empty text that is not null
        break;
    default:
        // Memo texts have no marker for the empty text: it is written with length 0 and comes back
        // as null, as does an empty blob. Only sftString keeps the two apart.
        out = UnicodeToCp1250(v.toString());
        break;
    }
    return out;
}

// A cursor over untrusted bytes: every read is checked.
class Reader
{
public:
    // Keeps a reference, not a copy, so the byte array must outlive the reader and stay unchanged
    // while it is in use.
    explicit Reader(const QByteArray &b) : m_b(b) {}
    bool u16(quint16 &v)
    {
        if (left() < 2)
            return false;
        // The bytes are read as unsigned; with a signed char, a byte of 0x80 or more would extend
        // its sign over the higher bits of the result.
        const auto *p = reinterpret_cast<const uchar *>(m_b.constData()) + m_pos;
        v = quint16(p[0] | (p[1] << 8));
        m_pos += 2;
        return true;
    }
    bool u32(quint32 &v)
    {
        if (left() < 4)
            return false;
        const auto *p = reinterpret_cast<const uchar *>(m_b.constData()) + m_pos;
        v = quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
        m_pos += 4;
        return true;
    }
    bool bytes(qint64 n, QByteArray &out)
    {
        // Compares n with what is left instead of adding it to the position, so a huge length
        // cannot overflow. The parameter is 64 bits wide so that a 32-bit length above 2^31 stays
        // positive and fails here as too long.
        if (n < 0 || n > left())
            return false;
        out = m_b.mid(m_pos, n);
        m_pos += n;
        return true;
    }
    qint64 left() const { return m_b.size() - m_pos; }

private:
    const QByteArray &m_b;
    qint64 m_pos = 0;
};

// Always returns false, so a caller can set the message and leave in a single return statement.
// The error pointer may be null.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = QStringLiteral("Struktura šablony je poškozena: ") + text;
    return false;
}

QString jsonString(const QString &s)
{
    // The JSON writer's escaping of one string, without building an object
    // whose members it would reorder.
    const QByteArray a = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    // Cuts off the brackets of the one-element array and keeps the quotes: for the text a, the
    // writer gives the five characters ["a"], and the middle three are the result.
    return QString::fromUtf8(a.mid(1, a.size() - 2));
}

} // namespace

int tStructTable::indexOf(const QString &column) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Gives a null value for an unknown column, a row out of range, or a row that holds fewer values
// than there are columns, so callers need no checks of their own.
QVariant tStructTable::value(int row, const QString &column) const
{
    const int c = indexOf(column);
    if (c < 0 || row < 0 || row >= rows.size() || c >= rows[row].size())
        return {};
    return rows[row][c];
}

void tStructTable::setValue(int row, const QString &column, const QVariant &value)
{
    const int c = indexOf(column);
    if (c < 0 || row < 0 || row >= rows.size())
        return;
    // A row may be shorter than the column list. It is filled with nulls up to the wanted index:
    // setting column 3 in a row of one value first appends three nulls.
    while (rows[row].size() <= c)
        rows[row].append(QVariant());
    rows[row][c] = value;
}

const QList<tStructColumn> &ReportStructColumns()
{
    static const QList<tStructColumn> columns{
        {"ID", sftInteger, 0},          {"Parent", sftInteger, 0},      {"Poradi", sftInteger, 0},
        {"Jmeno", sftString, 128},      {"Nadpis", sftString, 255},     {"TiskNadpisu", sftBoolean, 0},
        {"Text", sftBlob, 0},           {"Definice", sftMemo, 0},       {"Tisk", sftBoolean, 0},
        {"TisknoutPrazdne", sftBoolean, 0}, {"Editor", sftString, 64},  {"OldEditor", sftString, 64},
        {"GUID", sftMemo, 0},           {"Oddil", sftString, 128},      {"Popis", sftBlob, 0},
        {"Level", sftInteger, 0},       {"Idx", sftInteger, 0},         {"StylNadpisu", sftString, 64},
        {"TypObsahu", sftInteger, 0},   {"NewPage", sftBoolean, 0},     {"Ikona", sftInteger, 0},
        {"StavebniObjekt", sftBoolean, 0}, {"TypStavby", sftInteger, 0}, {"TypObjektu", sftInteger, 0},
        {"TypVystupu", sftInteger, 0},  {"StupenDokumentace", sftInteger, 0},
    };
    return columns;
}

int StructTypeOfSql(const QString &declaredType, int *size)
{
    if (size)
        *size = 0;
    // The patterns below are tested against upper case without outer blanks, so the declared type
    // may come in any case.
    const QString t = declaredType.trimmed().toUpper();
    // Group 2 holds the length: VARCHAR(128), NVARCHAR(128) and CHAR(128) all give 128. The
    // parenthesis is required, so a VARCHAR without a length falls through to memo.
    static const QRegularExpression varchar(QStringLiteral("^N?(VAR)?CHAR\\s*\\((\\d+)\\)"));
    if (const auto m = varchar.match(t); m.hasMatch()) {
        if (size)
            *size = m.captured(2).toInt();
        return sftString;
    }
    // Only the beginning is compared, so INTEGER matches as well, while BIGINT does not and ends
    // up as memo.
    if (t.startsWith(QLatin1String("INT")))
        return sftInteger;
    if (t.startsWith(QLatin1String("BOOL")))
        return sftBoolean;
    if (t.startsWith(QLatin1String("BLOB")))
        return sftBlob;
    return sftMemo;
}

// Layout: version, column count, then name length, name, type, size and a 32-bit zero for each
// column, a 16-bit zero, the row count, and the cells row by row, each behind its 32-bit length.
// Cells carry no type of their own; the reader takes it from the column descriptions.
QByteArray WriteStructStream(const tStructTable &table)
{
    QByteArray out;
    put16(out, kStreamVersion);
    put16(out, quint16(table.columns.size()));
    for (const tStructColumn &c : table.columns) {
        const QByteArray name = UnicodeToCp1250(c.name);
        put16(out, quint16(name.size()));
        out += name;
        put16(out, quint16(c.type));
        put16(out, quint16(c.size));
        // The reader takes these four bytes as a precision and drops them, but they must be there
        // for the next column to start at the right place.
        put32(out, 0);
    }
    put16(out, 0);   // no field objects
    put32(out, quint32(table.rows.size()));
    for (const QVariantList &row : table.rows)
        for (int i = 0; i < table.columns.size(); ++i) {
            // The reader expects exactly one cell for each column, so a short row is filled up
            // with nulls, and values beyond the last column are left out.
            const QByteArray v = encodeValue(table.columns[i], i < row.size() ? row[i] : QVariant());
            put32(out, quint32(v.size()));
            out += v;
        }
    return out;
}

bool ReadStructStream(const QByteArray &stream, tStructTable &table, QString *error)
{
    Reader r(stream);
    quint16 version = 0, count = 0;
    if (!r.u16(version) || version != kStreamVersion)
        return fail(error, QStringLiteral("neznámá verze."));
    // At least one column is required. With a count of 0 the row check further down would compare
    // 0 with the bytes left and let any row count through.
    if (!r.u16(count) || count == 0 || count > kMaxColumns)
        return fail(error, QStringLiteral("chybný počet sloupců."));
    // Filled in place of the caller's table, which is replaced only once the last cell has been
    // read.
    tStructTable t;
    for (int i = 0; i < count; ++i) {
        quint16 len = 0, type = 0, size = 0;
        quint32 precision = 0;
        QByteArray name;
        // The fields are read in stream order, and the short-circuit stops at the first one that
        // is missing. The name's length has to be read before the name.
        if (!r.u16(len) || !r.bytes(len, name) || !r.u16(type) || !r.u16(size) || !r.u32(precision))
            return fail(error, QStringLiteral("popis sloupců je neúplný."));
        if (type != sftString && type != sftInteger && type != sftBoolean && type != sftBlob && type != sftMemo)
            return fail(error, QStringLiteral("neznámý typ sloupce."));
        t.columns.append({Cp1250ToUnicode(name), int(type), int(size)});
    }
    quint16 objects = 0;
    quint32 rows = 0;
    if (!r.u16(objects) || objects != 0)
        return fail(error, QStringLiteral("nečitelné objekty polí."));
    // Each value takes at least its four length bytes, so the bytes that are
    // left bound the row count before anything is allocated.
    if (!r.u32(rows) || qint64(rows) * count * 4 > r.left())
        return fail(error, QStringLiteral("chybný počet řádků."));
    t.rows.reserve(qsizetype(rows));
    for (quint32 row = 0; row < rows; ++row) {
        QVariantList values;
        values.reserve(count);
        for (int i = 0; i < count; ++i) {
            quint32 len = 0;
            QByteArray v;
            if (!r.u32(len) || !r.bytes(qint64(len), v))
                return fail(error, QStringLiteral("hodnota přesahuje konec dat."));
            // Length 0 means null for every type, so it is settled before the types check their
            // own lengths.
            if (len == 0) {
                values.append(QVariant());
                continue;
            }
            switch (t.columns[i].type) {
            case sftInteger:
                if (len != 4)
                    return fail(error, QStringLiteral("chybné celé číslo."));
                // The uchar casts keep the bytes from extending their sign, and the sign is
                // restored only by the final qint32: FF FF FF FF gives -1.
                values.append(int(qint32(quint32(uchar(v[0])) | (quint32(uchar(v[1])) << 8)
                                         | (quint32(uchar(v[2])) << 16) | (quint32(uchar(v[3])) << 24))));
                break;
            case sftBoolean:
                if (len != 2)
                    return fail(error, QStringLiteral("chybná logická hodnota."));
                // Either byte being nonzero counts as true, although the writer itself produces
                // only 0 and 1.
                values.append(v[0] != 0 || v[1] != 0);
                break;
            case sftBlob:
                values.append(v);
                break;
            case sftString:
                // The counterpart of the marker in encodeValue: a single zero byte becomes an
                // empty QString that is not null.
                values.append(len == 1 && v[0] == '\0' ? QStringLiteral("") : Cp1250ToUnicode(v));
                break;
            default:
                values.append(Cp1250ToUnicode(v));
                break;
            }
        }
        t.rows.append(values);
    }
    table = std::move(t);
    return true;
}

// The packer takes text, so the stream is passed through Windows-1250 as if it were characters.
// The round trip depends on both conversions mapping each byte value to one character and back
// without loss.
QString PackReportStruct(const tStructTable &table)
{
    return PackTextToBase64(Cp1250ToUnicode(WriteStructStream(table)));
}

// Text with nothing but blanks empties the table and counts as success. On failure the table keeps
// its old contents, whether unpacking throws or the stream is refused.
bool UnpackReportStruct(const QString &text, tStructTable &table, QString *error)
{
    if (text.trimmed().isEmpty()) {
        table = tStructTable();
        return true;
    }
    QString unpacked;
    try {
        unpacked = UnpackBase64Text(text);
    } catch (const Exception &e) {
        if (error)
            *error = e.message();
        return false;
    }
    return ReadStructStream(UnicodeToCp1250(unpacked), table, error);
}

// The object is put together by hand to keep the order of its keys; QJsonObject would sort them.
// The edit time is converted to UTC first, which the Z at the end of the stamp declares.
QString PackReportInfo(const tReportInfo &info)
{
    const QDateTime utc = info.lastEdit.toUTC();
    const QDate d = utc.date();
    const QTime t = utc.time();
    const QString stamp = QString::asprintf("%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%dZ", d.year(), d.month(), d.day(),
                                            t.hour(), t.minute(), t.second(), t.msec());
    // The three texts go into one arg call, which replaces their places in a single pass. With
    // chained calls, an editor's name containing %4 would itself be taken for a place to fill.
    const QString json = QStringLiteral("{\"version\":%1,\"lastEdit\":%2,\"lastEditor\":%3,\"lastComputer\":%4}")
                             .arg(info.version)
                             .arg(jsonString(stamp), jsonString(info.lastEditor), jsonString(info.lastComputer));
    return PackTextToBase64(json);
}

bool UnpackReportInfo(const QString &text, tReportInfo &info)
{
    if (text.trimmed().isEmpty())
        return false;
    QString json;
    try {
        json = UnpackBase64Text(text);
    } catch (const Exception &) {
        return false;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    if (!doc.isObject())
        return false;
    // Keys that are missing or of another type are no failure: they give version 0, an invalid
    // date or empty texts. Only text that does not unpack to a JSON object is refused.
    const QJsonObject o = doc.object();
    tReportInfo r;
    r.version = o.value(QLatin1String("version")).toInt();
    r.lastEdit = QDateTime::fromString(o.value(QLatin1String("lastEdit")).toString(), Qt::ISODateWithMs);
    r.lastEditor = o.value(QLatin1String("lastEditor")).toString();
    r.lastComputer = o.value(QLatin1String("lastComputer")).toString();
    info = r;
    return true;
}

// Each set bit of a mask is one permitted value: alternatives of a key are joined by or, the keys
// by and. Masks 3 for typStavby and 4 for stupenDokumentace, the others 0, give (((TypVypoctu=0)
// or (TypVypoctu=1)) and (StupenDokumentace=2)).
QString StructCondition(int typStavby, int typObjektu, int stupenDokumentace, int typVystupu)
{
    const std::pair<const char *, int> pairs[] = {{"TypVypoctu", typStavby},
                                                  {"TypObjektuStavby", typObjektu},
                                                  {"StupenDokumentace", stupenDokumentace},
                                                  {"RozsahVystupu", typVystupu}};
    QString acc;
    int keys = 0;
    for (const auto &[key, mask] : pairs) {
        // A mask without a choice sets no restriction, so its key is left out of the condition
        // altogether.
        if (mask <= 0)
            continue;
        QStringList parts;
        // Bits 0 to 30 are all that a positive int can have set; bit 31 is the sign, and negative
        // masks were passed over above.
        for (int bit = 0; bit < 31; ++bit)
            if (mask & (1 << bit))
                parts << QStringLiteral("(%1=%2)").arg(QLatin1String(key)).arg(bit);
        QString joined = parts.join(QStringLiteral(" or "));
        // The keys contain no blanks, so a blank can only come from an "or". A single alternative
        // already has its parentheses and gets no second pair.
        if (joined.contains(u' '))
            joined = u'(' + joined + u')';
        if (!acc.isEmpty())
            acc += QStringLiteral(" and ");
        acc += joined;
        ++keys;
    }
    // One key's alternatives are enclosed already; only a conjunction of
    // keys gets the outer parentheses.
    if (keys > 1)
        acc = u'(' + acc + u')';
    return acc;
}

QString StructCondition(const tStructTable &table, int row)
{
    const auto mask = [&](const char *c) {
        // A missing column, a row out of range and a null cell all arrive as null and count as 0,
        // which means no restriction by that mask.
        const QVariant v = table.value(row, QLatin1String(c));
        return v.isNull() ? 0 : v.toInt();
    };
    return StructCondition(mask("TypStavby"), mask("TypObjektu"), mask("StupenDokumentace"), mask("TypVystupu"));
}

// Trimming only decides whether a name counts as given; the name itself is taken with its blanks,
// and outer ones become underscores too. With neither name given, the GUID {AB-12} leads to
// RVE_AB12.
QString ChapterEditorName(const QVariant &oldEditor, const QVariant &editor, const QVariant &guid)
{
    QString name;
    if (!oldEditor.isNull() && !oldEditor.toString().trimmed().isEmpty())
        name = oldEditor.toString();
    else if (!editor.isNull() && !editor.toString().trimmed().isEmpty())
        name = editor.toString();
    else
        name = QStringLiteral("RVE_") + guid.toString();
    name.replace(u' ', u'_');
    name.remove(u'{');
    name.remove(u'}');
    name.remove(u'-');
    return name;
}

QString ChapterEditorName(const tStructTable &table, int row)
{
    return ChapterEditorName(table.value(row, QStringLiteral("OldEditor")), table.value(row, QStringLiteral("Editor")),
                             table.value(row, QStringLiteral("GUID")));
}

bool IsValidChapterEditorName(const QString &name)
{
    if (name.isEmpty())
        return true;
    if (name.front().isDigit())
        return false;
    // Letters and digits are judged by Unicode, so accented Czech letters pass. Braces and hyphens
    // are refused here, whereas ChapterEditorName would silently drop them.
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() || c == u'_' || c == u' '))
            return false;
    // A name of blanks only gets through the loop but is refused here, because ChapterEditorName
    // would treat it as not given.
    return !name.trimmed().isEmpty();
}

bool IsValidTemplateName(const QString &name)
{
    // Outer blanks make the name invalid instead of being cut off, so an accepted name can be used
    // exactly as it stands.
    if (name.trimmed().isEmpty() || name.startsWith(u'.') || name != name.trimmed())
        return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>'
            || c == u'|' || c.unicode() < 0x20)
            return false;
    return true;
}

const QStringList &StupenDokumentaceItems()
{
    // The position in the list is the bit number in the mask: mask 4 means item 2, which
    // StructCondition writes as (StupenDokumentace=2). Reordering or inserting items would change
    // what stored masks mean, here and in the three lists that follow; new items belong at the
    // end.
    static const QStringList items{QStringLiteral("územní rozhodnutí"), QStringLiteral("stavební povolení"),
                                   QStringLiteral("skutečné provedení stavby")};
    return items;
}

const QStringList &TypVystupuItems()
{
    static const QStringList items{QStringLiteral("tabulkový"), QStringLiteral("textový"),
                                   QStringLiteral("tabulkový bez přílohy")};
    return items;
}

const QStringList &TypObjektuItems()
{
    static const QStringList items{QStringLiteral("ostatní objekty"), QStringLiteral("výrobní objekt"),
                                   QStringLiteral("rodinný domek")};
    return items;
}

const QStringList &TypStavbyItems()
{
    static const QStringList items{QStringLiteral("s jednim objektem"), QStringLiteral("s více objekty")};
    return items;
}

const QStringList &OldEditorNames()
{
    // The text starts with a comma, so split, which keeps empty parts by default, puts the empty
    // name first.
    static const QStringList items = QStringLiteral(
        ",CentralStop,ElektrickaZarizeni,HasiciPristroje,Hromosvody,KabeloveTrasy,Komunikace,KoordinacePBZ,"
        "Literatura,NahradniZdroj,NastupniPlochy,NouzoveOsvetleni,OdvetravaniKoure,PopisCesty,PopisEPS,"
        "PopisKonstrukce,PopisOdstupy,PopisRiziko,PopisSHZ,PopisStavby,PopisStavebnihoObjektu,PopisVnejsiVoda,"
        "PopisVnitrniVoda,Prilohy,Prostupy,TechnologickaZarizeni,Vetrani,VjezdyProjezdy,VyhodnoceniCesty,"
        "VyhodnoceniKonstrukce,VyhodnoceniOdstupy,VyhodnoceniRiziko,VyhodnoceniStavby,"
        "VyhodnoceniStavebnihoObjektu,Vytapeni,ZarizeniAutonomniDetekce,ZasahoveCesty,ZnackyATabulky")
                                       .split(u',');
    return items;
}

const QStringList &TypObsahuItems()
{
    // Here the position is the content type itself, 0 to 3, not a bit of a mask, so the order must
    // stay as it is.
    static const QStringList items{QStringLiteral("nic"), QStringLiteral("editační pole"),
                                   QStringLiteral("systémové pole"), QStringLiteral("vlastní text")};
    return items;
}

const QStringList &HeadingStyleNames()
{
    static const QStringList items{QStringLiteral("Nadpis 1"), QStringLiteral("Nadpis 2"), QStringLiteral("Nadpis 3"),
                                   QStringLiteral("Nadpis 4")};
    return items;
}
