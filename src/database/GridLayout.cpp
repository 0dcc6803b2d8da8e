/*
 * Matches grid rows against filter patterns and converts filters and layouts to and from bytes.
 * Both byte forms begin with a four-byte mark and a version, which readMagic checks before
 * anything else is read. A layout carries its filter as a nested block in the filter's own form,
 * so the two versions can change separately. Save and Load must name the fields in the same order,
 * because the stream holds no field names.
 */
#include "GridLayout.h"

#include "LiteDataSet.h"

#include <QDataStream>
#include <QIODevice>
#include <QRegularExpression>

namespace {

const QByteArray kFilterMagic("VDGF");
const QByteArray kLayoutMagic("VDGL");
constexpr quint16 kVersion = 1;
// Layouts with grouping; version 1 layouts are still read.
constexpr quint16 kLayoutVersion = 2;
// Guards against a damaged count asking for gigabytes.
constexpr quint32 kMaxEntries = 10000;

QDataStream &prepared(QDataStream &s)
{
    // Reader and writer share these settings. They are part of the stored form: with others, bytes
    // saved earlier could no longer be read.
    s.setVersion(QDataStream::Qt_6_0);
    s.setByteOrder(QDataStream::BigEndian);
    return s;
}

// The version read, 0 when the bytes do not begin so.
quint16 readMagic(QDataStream &s, const QByteArray &magic)
{
    QByteArray head(4, '\0');
    // The mark is read raw, without a length in front, just as Save writes it. Too few bytes, a
    // wrong mark and a stored version 0 all come back as 0, which the Load functions refuse.
    if (s.readRawData(head.data(), 4) != 4 || head != magic)
        return 0;
    quint16 version = 0;
    s >> version;
    return s.status() == QDataStream::Ok ? version : 0;
}

QString valueText(const QVariant &value)
{
    // A null value is matched as empty text: "*" accepts it, while "?" does not, as it needs one
    // character.
    if (!value.isValid() || value.isNull())
        return {};
    // Yes/no as the digits the database stores.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return value.toString();
}

} // namespace

QString tGridFilter::Pattern(const QString &field) const
{
    for (const auto &[f, p] : patterns)
        if (f.compare(field, Qt::CaseInsensitive) == 0)
            return p;
    return {};
}

void tGridFilter::SetPattern(const QString &field, const QString &pattern)
{
    for (int i = 0; i < patterns.size(); ++i)
        if (patterns[i].first.compare(field, Qt::CaseInsensitive) == 0) {
            // An empty pattern removes the entry, which keeps the rule that stored patterns are
            // never empty. The return below ends the loop, so the shifted indexes do no harm.
            if (pattern.isEmpty())
                patterns.removeAt(i);
            else
                patterns[i].second = pattern;
            return;
        }
    if (!pattern.isEmpty())
        patterns.append({field, pattern});
}

bool tGridFilter::Matches(const QString &pattern, const QVariant &value)
{
    if (pattern.isEmpty())
        return true;
    // The pattern becomes a regular expression character by character, with everything but the two
    // wildcards escaped, so a dot in "1.5" means a dot.
    QString rx;
    for (const QChar c : pattern) {
        if (c == u'*')
            rx += QStringLiteral(".*");
        else if (c == u'?')
            rx += u'.';
        else
            rx += QRegularExpression::escape(QString(c));
    }
    // Without "*" the pattern is a beginning: "ab" becomes "ab.*" and accepts "abc". With one it
    // must cover the whole value: "*ab" accepts "cab" but not "abc".
    if (!pattern.contains(u'*'))
        rx += QStringLiteral(".*");
    // Here the dot also matches line breaks, so a value of several lines can pass.
    const QRegularExpression re(QRegularExpression::anchoredPattern(rx),
                                QRegularExpression::CaseInsensitiveOption
                                    | QRegularExpression::DotMatchesEverythingOption);
    return re.match(valueText(value)).hasMatch();
}

bool tGridFilter::Accepts(const tLiteDataSet &ds, const QVariantList &row) const
{
    if (!active)
        return true;
    for (const auto &[field, pattern] : patterns) {
        const int i = ds.FieldIndex(field);
        // The patterns are joined by "and": the first that fails, or whose field is missing from
        // the dataset, rejects the row.
        if (i < 0 || !Matches(pattern, row.value(i)))
            return false;
    }
    return true;
}

QByteArray tGridFilter::Save() const
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    prepared(s);
    s.writeRawData(kFilterMagic.constData(), 4);
    s << kVersion << quint8(active ? 1 : 0) << quint32(patterns.size());
    for (const auto &[field, pattern] : patterns)
        s << field << pattern;
    return out;
}

std::optional<tGridFilter> tGridFilter::Load(const QByteArray &bytes)
{
    QDataStream s(bytes);
    prepared(s);
    // The version must be exactly the current one; unlike layouts, filters have no older form to
    // read.
    if (readMagic(s, kFilterMagic) != kVersion)
        return std::nullopt;
    quint8 active = 0;
    quint32 n = 0;
    s >> active >> n;
    if (s.status() != QDataStream::Ok || n > kMaxEntries)
        return std::nullopt;
    tGridFilter f;
    f.active = active != 0;
    for (quint32 i = 0; i < n; ++i) {
        QString field, pattern;
        s >> field >> pattern;
        if (s.status() != QDataStream::Ok)
            return std::nullopt;
        // Going through SetPattern drops empty patterns and merges repeated fields, the last one
        // winning, so loaded bytes keep the same rules as a filter built by hand.
        f.SetPattern(field, pattern);
    }
    return f;
}

QByteArray tGridLayout::Save() const
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    prepared(s);
    s.writeRawData(kLayoutMagic.constData(), 4);
    s << kLayoutVersion << quint32(columns.size());
    for (const Column &c : columns)
        s << c.field << qint32(c.width) << quint8(c.visible ? 1 : 0);
    // The has-filter byte tells Load whether a filter block follows, so an absent filter stays
    // different from an empty one.
    s << sortField << quint8(sortDescending ? 1 : 0) << quint8(filter ? 1 : 0);
    if (filter)
        s << filter->Save();
    s << quint32(groupFields.size());
    for (const QString &f : groupFields)
        s << f;
    s << quint32(summaries.size());
    for (const tGridSummary &m : summaries)
        s << m.field << quint8(m.kind);
    s << quint8(groupBox ? 1 : 0);
    return out;
}

std::optional<tGridLayout> tGridLayout::Load(const QByteArray &bytes)
{
    QDataStream s(bytes);
    prepared(s);
    const quint16 version = readMagic(s, kLayoutMagic);
    if (version != 1 && version != kLayoutVersion)
        return std::nullopt;
    quint32 n = 0;
    s >> n;
    if (s.status() != QDataStream::Ok || n > kMaxEntries)
        return std::nullopt;
    tGridLayout l;
    // The stream is not checked inside the loop: after a read past the end QDataStream keeps its
    // error status, and the test after the sort fields rejects the layout. The limit on n bounds
    // the wasted rounds.
    for (quint32 i = 0; i < n; ++i) {
        Column c;
        qint32 width = 0;
        quint8 visible = 0;
        s >> c.field >> width >> visible;
        c.width = width;
        c.visible = visible != 0;
        l.columns << c;
    }
    quint8 desc = 0, hasFilter = 0;
    s >> l.sortField >> desc >> hasFilter;
    if (s.status() != QDataStream::Ok)
        return std::nullopt;
    l.sortDescending = desc != 0;
    if (hasFilter) {
        QByteArray f;
        s >> f;
        if (s.status() != QDataStream::Ok)
            return std::nullopt;
        l.filter = tGridFilter::Load(f);
        // A filter that cannot be read rejects the whole layout instead of loading it without the
        // filter.
        if (!l.filter)
            return std::nullopt;
    }
    // Version 1 bytes end here; the groups, the summaries and the group box keep their defaults of
    // empty and false.
    if (version == 1)
        return l;
    quint32 groups = 0;
    s >> groups;
    if (s.status() != QDataStream::Ok || groups > kMaxEntries)
        return std::nullopt;
    for (quint32 i = 0; i < groups; ++i) {
        QString f;
        s >> f;
        l.groupFields << f;
    }
    quint32 sums = 0;
    s >> sums;
    if (s.status() != QDataStream::Ok || sums > kMaxEntries)
        return std::nullopt;
    for (quint32 i = 0; i < sums; ++i) {
        tGridSummary m;
        quint8 kind = 0;
        s >> m.field >> kind;
        // The kind is checked before the cast, so values outside 1 to 4 never reach the enum.
        // Bytes that end early are caught here too, because the failed read leaves 0.
        if (kind < tGridSummary::skSum || kind > tGridSummary::skMax)
            return std::nullopt;
        m.kind = tGridSummary::tKind(kind);
        l.summaries << m;
    }
    quint8 box = 0;
    s >> box;
    if (s.status() != QDataStream::Ok)
        return std::nullopt;
    l.groupBox = box != 0;
    return l;
}
