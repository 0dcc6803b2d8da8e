#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Table and column names checked against the database's own catalogue, so
// that a name coming from a caller, a file or a server can never change what
// a statement does. A name may carry a schema ("UserDB.Texty").

struct tTableName
{
    QString schema; // "main" when none was given
    QString table;  // as the catalogue spells it

    // The quoted form to put into a statement: "schema"."table".
    QString quoted() const;
    bool isValid() const { return !table.isEmpty(); }
};

// The table as the catalogue names it; invalid when there is no such table
// (or view, when views are allowed) or no such schema.
tTableName FindTable(const QSqlDatabase &db, const QString &name, bool allowViews = false);

// The column names of a table in their order; empty for a missing table.
QStringList TableColumns(const QSqlDatabase &db, const tTableName &table);

// The column as the catalogue spells it; empty when the table has none such.
QString FindColumn(const QSqlDatabase &db, const tTableName &table, const QString &column);

// "name" quoted for a statement, doubled quotes inside.
QString QuoteName(const QString &name);

// The columns of each unique index of the table (the primary key included
// when it is not the rowid).
QList<QStringList> UniqueColumnSets(const QSqlDatabase &db, const tTableName &table);
