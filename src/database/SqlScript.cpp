#include "SqlScript.h"
#include "SqlErrors.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// The tokens that decide where a statement ends, as SQLite's own completeness
// check sees them: a ";" ends a statement unless it stands inside the body of
// a CREATE TRIGGER, which only "END;" closes.
enum tToken { tkSemi, tkWs, tkOther, tkExplain, tkCreate, tkTemp, tkTrigger, tkEnd };

// One pass over the text with the state machine of sqlite3_complete, so that
// a long text with many ";" in a literal or a trigger costs linear time.
class tStatementCutter
{
public:
    // True when the ";" just fed ends a statement.
    bool Feed(tToken token)
    {
        static constexpr unsigned char next[8][8] = {
            /* SEMI WS OTHER EXPLAIN CREATE TEMP TRIGGER END */
            {1, 0, 2, 3, 4, 2, 2, 2}, // 0 invalid (nothing yet)
            {1, 1, 2, 3, 4, 2, 2, 2}, // 1 start (after a complete statement)
            {1, 2, 2, 2, 2, 2, 2, 2}, // 2 normal
            {1, 3, 3, 2, 4, 2, 2, 2}, // 3 explain
            {1, 4, 2, 2, 2, 4, 5, 2}, // 4 create
            {6, 5, 5, 5, 5, 5, 5, 5}, // 5 trigger body
            {6, 6, 5, 5, 5, 5, 5, 7}, // 6 ";" inside a trigger body
            {1, 7, 5, 5, 5, 5, 5, 5}, // 7 "END" of a trigger body
        };
        fState = next[fState][token];
        return token == tkSemi && fState == 1;
    }

private:
    int fState = 0;
};

tToken keyword(QStringView word)
{
    struct tKeyword { const char *text; tToken token; };
    static constexpr tKeyword keywords[] = {{"create", tkCreate},   {"trigger", tkTrigger}, {"temp", tkTemp},
                                            {"temporary", tkTemp}, {"end", tkEnd},         {"explain", tkExplain}};
    for (const tKeyword &k : keywords)
        if (word.compare(QLatin1String(k.text), Qt::CaseInsensitive) == 0)
            return k.token;
    return tkOther;
}

bool identifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() >= 0x80;
}

// The statements of a text cut at the ";" that end them.
QStringList cutAtSemicolons(const QString &sql)
{
    QStringList result;
    const auto keep = [&result](QStringView piece) {
        const QString s = piece.trimmed().toString();
        if (!s.isEmpty())
            result << s;
    };
    tStatementCutter cutter;
    const qsizetype n = sql.size();
    qsizetype begin = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u';') {
            if (cutter.Feed(tkSemi)) {
                keep(QStringView(sql).mid(begin, i - begin));
                begin = i + 1;
            }
            ++i;
        } else if (c.isSpace()) {
            cutter.Feed(tkWs);
            ++i;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            const qsizetype eol = sql.indexOf(u'\n', i);
            i = eol < 0 ? n : eol + 1;
            cutter.Feed(tkWs);
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype close = sql.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? n : close + 2; // an open comment runs to the end
            cutter.Feed(tkWs);
        } else if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar closing = c == u'[' ? QChar(u']') : c;
            qsizetype j = i + 1;
            for (;;) {
                j = sql.indexOf(closing, j);
                if (j < 0 || closing == u']' || j + 1 >= n || sql[j + 1] != closing)
                    break;
                j += 2; // a doubled quote stands for itself
            }
            i = j < 0 ? n : j + 1; // an open quote runs to the end
            cutter.Feed(tkOther);
        } else if (identifierChar(c)) {
            qsizetype j = i;
            while (j < n && identifierChar(sql[j]))
                ++j;
            cutter.Feed(keyword(QStringView(sql).mid(i, j - i)));
            i = j;
        } else {
            cutter.Feed(tkOther);
            ++i;
        }
    }
    keep(QStringView(sql).mid(begin));
    return result;
}

} // namespace

QStringList SplitStatements(const QString &sql, const QString &delimiter)
{
    QStringList result;
    if (delimiter.isEmpty()) {
        if (!sql.trimmed().isEmpty())
            result << sql.trimmed();
        return result;
    }
    if (delimiter == QLatin1String(";"))
        return cutAtSemicolons(sql);
    for (const QString &piece : sql.split(delimiter))
        if (!piece.trimmed().isEmpty())
            result << piece.trimmed();
    return result;
}

QList<tScriptError> RunStatements(const QSqlDatabase &db, const QString &sql, const QString &delimiter)
{
    QList<tScriptError> errors;
    for (const QString &statement : SplitStatements(sql, delimiter)) {
        QSqlQuery q(db);
        if (!q.exec(statement))
            errors.append({statement, SqlErrorText(q.lastError()), SqlErrorDetail(q.lastError())});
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
