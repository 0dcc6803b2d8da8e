#include "SqlScript.h"
#include "SqlErrors.h"

#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

QStringList SplitStatements(const QString &sql, const QString &delimiter)
{
    QStringList result;
    if (delimiter.isEmpty()) {
        if (!sql.trimmed().isEmpty())
            result << sql.trimmed();
        return result;
    }
    const QStringList pieces = sql.split(delimiter);
    if (delimiter != QLatin1String(";")) {
        for (const QString &piece : pieces)
            if (!piece.trimmed().isEmpty())
                result << piece.trimmed();
        return result;
    }
    QString pending;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        pending += pieces[i];
        const bool last = i == pieces.size() - 1;
        if (!last) {
            pending += u';';
            if (!sqlite3_complete(pending.toUtf8().constData()))
                continue;
            // The ";" ends the statement: leave it out of the text we run.
            pending.chop(1);
        }
        if (!pending.trimmed().isEmpty())
            result << pending.trimmed();
        pending.clear();
    }
    return result;
}

QList<tScriptError> RunStatements(const QSqlDatabase &db, const QString &sql, const QString &delimiter)
{
    QList<tScriptError> errors;
    for (const QString &statement : SplitStatements(sql, delimiter)) {
        QSqlQuery q(db);
        if (!q.exec(statement))
            errors.append({statement, SqlErrorText(q.lastError())});
    }
    return errors;
}

QString PrepareScriptBlock(const QString &block, QString *delimiter)
{
    QString text = block;
    const bool trigger = text.contains(QLatin1String("TRIGGER"), Qt::CaseInsensitive);
    for (const char *kind : {"TRIGGER", "VIEW"}) {
        const QString create = QStringLiteral("CREATE ") + QLatin1String(kind);
        const qsizetype at = block.indexOf(create, 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        const QString rest = block.mid(at + create.size()).trimmed();
        const qsizetype open = rest.indexOf(u'[');
        const qsizetype close = open < 0 ? -1 : rest.indexOf(u']', open + 1);
        if (close < 0)
            continue;
        const QString name = rest.mid(open + 1, close - open - 1);
        text.prepend(QStringLiteral("DROP %1 IF EXISTS [%2];;\n").arg(QLatin1String(kind), name));
    }
    if (delimiter)
        *delimiter = trigger ? QStringLiteral(";;") : QStringLiteral(";");
    return text;
}

QList<tScriptError> RunScriptSection(const QSqlDatabase &db, const QStringList &lines)
{
    QList<tScriptError> errors;
    QStringList block;
    const auto runBlock = [&] {
        const QString text = block.join(u'\n');
        block.clear();
        if (text.trimmed().isEmpty())
            return;
        QString delimiter;
        const QString prepared = PrepareScriptBlock(text, &delimiter);
        errors += RunStatements(db, prepared, delimiter);
    };
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty())
            runBlock();
        else
            block << line;
    }
    runBlock();
    return errors;
}
