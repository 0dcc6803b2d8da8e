#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class tLiteDataSet;

// The filter of a database grid's filter row: one pattern per field, "*" any
// run of characters, "?" one character, letter case ignored. A pattern
// without "*" matches the values that begin with it. The criteria can be
// switched off without being lost.
struct tGridFilter
{
    QList<QPair<QString, QString>> patterns; // field, pattern (never empty)
    bool active = true;

    bool isEmpty() const { return patterns.isEmpty(); }
    QString Pattern(const QString &field) const;
    // Sets or (with an empty text) removes the pattern of a field.
    void SetPattern(const QString &field, const QString &pattern);

    // Whether a field's value passes its pattern.
    static bool Matches(const QString &pattern, const QVariant &value);
    // Whether a row of the dataset passes every pattern (an inactive or empty
    // filter passes everything; a field the dataset lacks fails).
    bool Accepts(const tLiteDataSet &ds, const QVariantList &row) const;

    // Byte form, stored in the settings and in the table Filtry:
    //   "VDGF" (4 bytes), version quint16 = 1, active quint8,
    //   count quint32, then count times: field, pattern (QString).
    // QDataStream, big endian, stream version Qt_6_0.
    QByteArray Save() const;
    // Nothing when the bytes are not such a filter.
    static std::optional<tGridFilter> Load(const QByteArray &bytes);

    bool operator==(const tGridFilter &o) const { return patterns == o.patterns && active == o.active; }
};

// A value summed up over the rows of each group of a grouped grid.
struct tGridSummary
{
    enum tKind : quint8 { skSum = 1, skAverage = 2, skMin = 3, skMax = 4 };
    QString field;
    tKind kind = skSum;
    bool operator==(const tGridSummary &o) const { return field == o.field && kind == o.kind; }
};

// The layout of a database grid: the columns in their visual order with
// their widths and visibility, the sort column, optionally the filter, the
// grouping with its summaries and whether the group box shows.
struct tGridLayout
{
    struct Column
    {
        QString field;
        int width = 0;
        bool visible = true;
        bool operator==(const Column &o) const
        {
            return field == o.field && width == o.width && visible == o.visible;
        }
    };
    QList<Column> columns;   // visual order
    QString sortField;       // empty: no sorting
    bool sortDescending = false;
    std::optional<tGridFilter> filter;
    QStringList groupFields; // outermost group first
    QList<tGridSummary> summaries;
    bool groupBox = false;

    // Byte form, stored in the settings and in the table Pohledy:
    //   "VDGL" (4 bytes), version quint16 = 2, column count quint32, then per
    //   column: field (QString), width qint32, visible quint8; sort field
    //   (QString), descending quint8; has-filter quint8 and, when 1, the
    //   filter's own byte form (QByteArray); then group count quint32 and the
    //   group fields (QString); summary count quint32 and per summary field
    //   (QString) and kind quint8; group box shown quint8.
    // Version 1 ends after the filter (no grouping) and is still read.
    // QDataStream, big endian, stream version Qt_6_0.
    QByteArray Save() const;
    static std::optional<tGridLayout> Load(const QByteArray &bytes);

    bool operator==(const tGridLayout &o) const
    {
        return columns == o.columns && sortField == o.sortField && sortDescending == o.sortDescending
               && filter == o.filter && groupFields == o.groupFields && summaries == o.summaries
               && groupBox == o.groupBox;
    }
};
