#include "EditInterfaces.h"

#include "Errors.h"
#include "Format.h"

QString FormatDateTimeText(const QString &format, const QDateTime &value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    bool afterHour = false;
    for (int i = 0; i < format.size();) {
        const QChar c = format.at(i).toLower();
        if (format.at(i) == u'"' || format.at(i) == u'\'') {
            const QChar quote = format.at(i);
            const int close = format.indexOf(quote, i + 1);
            const int end = close < 0 ? int(format.size()) : close;
            out += format.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        int run = 1;
        while (i + run < format.size() && format.at(i + run).toLower() == c)
            ++run;
        auto num = [](int v, int width) { return QString::number(v).rightJustified(width, u'0'); };
        if (c == u'd') {
            out += run >= 2 ? num(d.day(), 2) : QString::number(d.day());
        } else if (c == u'm') {
            // Right after an hour "m" means minutes, as in Delphi.
            if (afterHour)
                out += run >= 2 ? num(t.minute(), 2) : QString::number(t.minute());
            else
                out += run >= 2 ? num(d.month(), 2) : QString::number(d.month());
        } else if (c == u'y') {
            out += run >= 3 ? QString::number(d.year()) : num(d.year() % 100, 2);
        } else if (c == u'h') {
            out += run >= 2 ? num(t.hour(), 2) : QString::number(t.hour());
        } else if (c == u'n') {
            out += run >= 2 ? num(t.minute(), 2) : QString::number(t.minute());
        } else if (c == u's') {
            out += run >= 2 ? num(t.second(), 2) : QString::number(t.second());
        } else {
            out += format.mid(i, run);
        }
        if (c.isLetter())
            afterHour = c == u'h';
        i += run;
    }
    return out;
}

tVarRecord BuiltInVariable(const QString &aName, const QString &aDefine, int currentPage,
                           int pageCount, int posun, const QDateTime &now)
{
    tVarRecord v;
    const tDefine define(tDefine::GetDefine(aName, aDefine));
    const QString own = define.OutFormat();
    auto formatted = [&](const QString &fallback) { return own.isEmpty() ? fallback : own; };
    const QString name = aName.toLower();
    auto number = [&](int value) {
        try {
            return Format(formatted(QStringLiteral("%d")), {value});
        } catch (const Exception &) {
            return QString::number(value);
        }
    };
    if (name == u"datum" || name == u"date") {
        v.asString = FormatDateTimeText(formatted(QStringLiteral("d.m.yyyy")), now);
        v.ToText = true;
    } else if (name == u"time" || name == u"cas" || name == u"čas") {
        v.asString = FormatDateTimeText(formatted(QStringLiteral("h:nn")), now);
        v.ToText = true;
    } else if (name == u"page" || name == u"str") {
        v.asString = number(currentPage + posun);
        v.ToText = true;
    } else if (name == u"pagecount" || name == u"pocstr") {
        v.asString = number(pageCount + posun);
        v.ToText = false;
    } else {
        return v;
    }
    v.TypVal = tvString;
    return v;
}
