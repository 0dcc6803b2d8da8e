/*
 * Produces the text of the date, time and page variables. BuiltInVariable picks the value by name,
 * takes the definition's own format or a fallback, and passes dates and times to
 * FormatDateTimeText. That function scans its format from left to right in runs of equal letters
 * and calls itself with fixed patterns for the composite codes. The only state kept between calls
 * is the constant Czech locale.
 */
#include "EditInterfaces.h"

#include "Errors.h"
#include "Format.h"

#include <QLocale>

namespace {

// The report speaks Czech whatever the machine's own locale.
const QLocale &czech()
{
    static const QLocale locale(QLocale::Czech, QLocale::CzechRepublic);
    return locale;
}

bool startsWithNoCase(const QString &text, int at, QLatin1StringView word)
{
    // mid() stops at the end of the text, so a tail shorter than the word just compares unequal
    // and needs no bounds check.
    return text.mid(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

} // namespace

QString FormatDateTimeText(const QString &format, const QDateTime &value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    // A month name after a day number takes the form that goes with it
    // ("7. března 2024"); alone it stands in its own form ("březen 2024").
    const bool withDay = format.contains(u'd', Qt::CaseInsensitive);
    // Any am/pm marker makes the hours count to twelve.
    const bool twelve = format.contains(QLatin1String("am/pm"), Qt::CaseInsensitive)
        || format.contains(QLatin1String("a/p"), Qt::CaseInsensitive)
        || format.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
    // Pads but never cuts: 7 at width 2 gives "07".
    const auto num = [](int v, int width) { return QString::number(v).rightJustified(width, u'0'); };
    const QString shortTime = QStringLiteral("h:nn"), longTime = QStringLiteral("h:nn:ss");
    QString out;
    // Remembers that the last letter code was an hour, which decides whether "m" is a minute or a
    // month.
    bool afterHour = false;
    for (int i = 0; i < format.size();) {
        const QChar c = format.at(i).toLower();
        if (format.at(i) == u'"' || format.at(i) == u'\'') {
            const QChar quote = format.at(i);
            const int close = format.indexOf(quote, i + 1);
            // An unclosed quote runs to the end of the format; i then passes the size and the loop
            // ends.
            const int end = close < 0 ? int(format.size()) : close;
            out += format.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        // An "a" that starts none of the three markers falls through and is copied as plain text.
        // Markers and quoted text skip the end of the loop, so they leave afterHour as it was.
        if (c == u'a') {
            const bool pm = t.hour() >= 12;
            if (startsWithNoCase(format, i, QLatin1StringView("am/pm"))) {
                // The case of the marker's first letter decides the case of the output.
                const bool upper = format.at(i).isUpper();
                out += pm ? (upper ? QStringLiteral("PM") : QStringLiteral("pm"))
                          : (upper ? QStringLiteral("AM") : QStringLiteral("am"));
                i += 5;
                continue;
            }
            if (startsWithNoCase(format, i, QLatin1StringView("a/p"))) {
                const bool upper = format.at(i).isUpper();
                out += pm ? (upper ? u'P' : u'p') : (upper ? u'A' : u'a');
                i += 3;
                continue;
            }
            if (startsWithNoCase(format, i, QLatin1StringView("ampm"))) {
                out += pm ? czech().pmText() : czech().amText();
                i += 4;
                continue;
            }
        }
        // Runs are counted without regard to case, so "dD" is one run of two.
        int run = 1;
        while (i + run < format.size() && format.at(i + run).toLower() == c)
            ++run;
        // The patterns for five and more letters hold no run longer than four, so the nested call
        // cannot recurse again.
        if (c == u'd') {
            if (run >= 6)
                out += FormatDateTimeText(QStringLiteral("d. mmmm yyyy"), value);
            else if (run == 5)
                out += FormatDateTimeText(QStringLiteral("d.m.yyyy"), value);
            else if (run == 4)
                out += czech().dayName(d.dayOfWeek(), QLocale::LongFormat);
            else if (run == 3)
                out += czech().dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else
                out += run == 2 ? num(d.day(), 2) : QString::number(d.day());
        } else if (c == u'm') {
            // Right after an hour "m" means minutes.
            if (afterHour)
                out += run >= 2 ? num(t.minute(), 2) : QString::number(t.minute());
            else if (run >= 4)
                out += withDay ? czech().monthName(d.month(), QLocale::LongFormat)
                               : czech().standaloneMonthName(d.month(), QLocale::LongFormat);
            else if (run == 3)
                out += withDay ? czech().monthName(d.month(), QLocale::ShortFormat)
                               : czech().standaloneMonthName(d.month(), QLocale::ShortFormat);
            else
                out += run == 2 ? num(d.month(), 2) : QString::number(d.month());
        } else if (c == u'y') {
            // One or two letters give the last two digits, so 2024 becomes "24"; three or more
            // give the full year.
            out += run >= 3 ? QString::number(d.year()) : num(d.year() % 100, 2);
        } else if (c == u'h') {
            // On the twelve-hour clock both 0 and 12 become 12, and 13 becomes 1.
            const int hour = twelve ? (t.hour() % 12 == 0 ? 12 : t.hour() % 12) : t.hour();
            out += run >= 2 ? num(hour, 2) : QString::number(hour);
        } else if (c == u'n') {
            out += run >= 2 ? num(t.minute(), 2) : QString::number(t.minute());
        } else if (c == u's') {
            out += run >= 2 ? num(t.second(), 2) : QString::number(t.second());
        } else if (c == u'z') {
            out += run >= 3 ? num(t.msec(), 3) : QString::number(t.msec());
        } else if (c == u't') {
            out += FormatDateTimeText(run >= 2 ? longTime : shortTime, value);
        } else if (c == u'c') {
            // The date, and the time unless it is midnight exactly.
            out += FormatDateTimeText(QStringLiteral("d.m.yyyy"), value);
            // Milliseconds count too: one millisecond past midnight already adds "0:00:00".
            if (t != QTime(0, 0))
                out += u' ' + FormatDateTimeText(longTime, value);
        } else if (c == u'/') {
            // Each slash becomes one dot, so "d/m/yyyy" gives "7.3.2024".
            out += QString(u'.').repeated(run);
        } else {
            // Taken from the format itself rather than from c, which is in lower case, so literal
            // text keeps its case.
            out += format.mid(i, run);
        }
        // Separators leave the flag alone, so the colon in "h:mm" does not break the link. Any
        // other letter clears it: in "hh:mm dd.mm" the first "mm" is minutes and the second the
        // month.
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
    // The definition's own format wins; the fallback serves only when that is empty.
    auto formatted = [&](const QString &fallback) { return own.isEmpty() ? fallback : own; };
    const QString name = aName.toLower();
    auto number = [&](int value) {
        // A format from the definition may not suit an integer; when Format throws, the plain
        // number is used so that the page number still appears.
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
        // posun shifts the printed number only: page 3 with posun 2 gives 5. The page count is
        // shifted in the same way.
        v.asString = number(currentPage + posun);
        v.ToText = true;
    } else if (name == u"pagecount" || name == u"pocstr") {
        v.asString = number(pageCount + posun);
        v.ToText = false;
    } else {
        // Leaves before TypVal is set, so an unknown name returns tvNone, while every built-in
        // variable, page numbers included, returns tvString.
        return v;
    }
    v.TypVal = tvString;
    return v;
}
