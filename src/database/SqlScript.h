#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Running SQL text statement by statement.

// One statement that failed, with the database's message in Czech and
// SQLite's own words for the log.
struct tScriptError
{
    QString statement;
    QString message;
    QString detail;
};

// The statements of a text. With the delimiter ";" the text is cut only where
// SQLite itself sees a complete statement, so a ";" inside a trigger body, a
// quoted value or a comment does not cut; any other delimiter (";;", "GO")
// cuts wherever it stands. Blank statements are left out.
QStringList SplitStatements(const QString &sql, const QString &delimiter);

// Runs every statement and goes on past a failing one; the failures are
// returned in order (empty when everything ran).
QList<tScriptError> RunStatements(const QSqlDatabase &db, const QString &sql, const QString &delimiter);

// Runs the blocks of one section of the upgrade script: a blank line ends a
// block. A block that creates a trigger or a view first drops the old one of
// that name; a block that mentions a trigger is cut at ";;", any other at ";".
QList<tScriptError> RunScriptSection(const QSqlDatabase &db, const QStringList &lines);

// The text of one block as it will run, with the DROP lines put in front.
QString PrepareScriptBlock(const QString &block, QString *delimiter);
