/*
 * Turns table and column names given by a caller into the spelling of SQLite's own catalogue and
 * quotes them for statement text. FindTable comes first, and its result goes on to TableColumns,
 * FindColumn or UniqueColumnSets. A name or query that leads nowhere gives an empty result, so
 * callers test for emptiness instead of catching an error.
 */
#include "SchemaNames.h"

#include <QSqlQuery>
#include <QVariant>

QString QuoteName(const QString &name)
{
    // Doubling keeps a quote inside the name from ending the identifier: a"b becomes "a""b".
    QString q = name;
    q.replace(u'"', QLatin1String("\"\""));
    return u'"' + q + u'"';
}

QString tTableName::quoted() const
{
    return QuoteName(schema) + u'.' + QuoteName(table);
}

namespace {

// The attached schemas by the names the connection knows them.
QStringList schemas(const QSqlDatabase &db)
{
    QStringList names;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("PRAGMA database_list")))
        while (q.next())
            names << q.value(1).toString();
    return names;
}

} // namespace

tTableName FindTable(const QSqlDatabase &db, const QString &name, bool allowViews)
{
    QString schema = QStringLiteral("main");
    QString table = name.trimmed();
    // The schema is cut off at the first dot and brackets or quotes are taken off the table part
    // only, so UserDB.[Texty] gives the schema UserDB and the table Texty.
    const qsizetype dot = table.indexOf(u'.');
    if (dot >= 0) {
        const QString wanted = table.left(dot);
        table = table.mid(dot + 1);
        schema.clear();
        for (const QString &s : schemas(db))
            if (s.compare(wanted, Qt::CaseInsensitive) == 0)
                schema = s;
        if (schema.isEmpty())
            return {};
    }
    auto strip = [](QString s) {
        if (s.size() >= 2 && ((s.front() == u'[' && s.back() == u']') || (s.front() == u'"' && s.back() == u'"')))
            s = s.mid(1, s.size() - 2);
        return s;
    };
    table = strip(table);
    QSqlQuery q(db);
    // An identifier cannot be bound, so the schema is quoted into the text, while the table name
    // is bound as a value. Without views the second type is "table" again, which keeps the number
    // of parameters the same.
    q.prepare(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type IN ('table', ?) AND name = ? COLLATE NOCASE")
                  .arg(QuoteName(schema)));
    q.addBindValue(allowViews ? QStringLiteral("view") : QStringLiteral("table"));
    q.addBindValue(table);
    if (!q.exec() || !q.next())
        return {};
    return {schema, q.value(0).toString()};
}

QStringList TableColumns(const QSqlDatabase &db, const tTableName &table)
{
    QStringList columns;
    if (!table.isValid())
        return columns;
    QSqlQuery q(db);
    // The names come from the catalogue, so quoting them is enough here.
    if (q.exec(QStringLiteral("PRAGMA %1.table_info(%2)").arg(QuoteName(table.schema), QuoteName(table.table))))
        while (q.next())
            columns << q.value(1).toString();
    return columns;
}

QString FindColumn(const QSqlDatabase &db, const tTableName &table, const QString &column)
{
    for (const QString &c : TableColumns(db, table))
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return c;
    return {};
}

QList<QStringList> UniqueColumnSets(const QSqlDatabase &db, const tTableName &table)
{
    QList<QStringList> result;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA %1.index_list(%2)").arg(QuoteName(table.schema), QuoteName(table.table))))
        return result;
    QStringList indexes;
    // Column 2 of index_list is the unique flag and column 1 the index name.
    while (q.next())
        if (q.value(2).toInt() == 1)
            indexes << q.value(1).toString();
    for (const QString &index : indexes) {
        QSqlQuery info(db);
        if (!info.exec(QStringLiteral("PRAGMA %1.index_info(%2)").arg(QuoteName(table.schema), QuoteName(index))))
            continue;
        QStringList columns;
        // An indexed expression has no column name in index_info, so it enters the set as an empty
        // string.
        while (info.next())
            columns << info.value(2).toString();
        if (!columns.isEmpty())
            result << columns;
    }
    return result;
}
