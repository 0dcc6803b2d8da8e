/*
 * Turns dates into Czech display text, both real date values and ISO texts. A text passes a cheap
 * shape test, then a regular expression, then a check against the calendar and the clock; failing
 * any of them returns the value unchanged.
 */
#include "DisplayDates.h"

#include <QDateTime>
#include <QRegularExpression>

QVariant CzechDateDisplay(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("d.M.yyyy"));
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("d.M.yyyy H:mm:ss"));
    if (value.typeId() != QMetaType::QString)
        return value;
    const QString text = value.toString();
    // Quick refusal first: the grids show many texts that are no dates.
    if (text.size() < 10 || text.size() > 26 || text[4] != u'-' || text[7] != u'-')
        return value;
    static const QRegularExpression iso(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?)?$)"));
    const QRegularExpressionMatch m = iso.match(text);
    if (!m.hasMatch())
        return value;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // The pattern checks digits only, so "2024-02-30" gets this far and is returned as it is.
    if (!date.isValid())
        return value;
    if (m.captured(4).isEmpty())
        return date.toString(QStringLiteral("d.M.yyyy"));
    // Seconds left out are an empty capture, which toInt turns into 0: "2024-03-05T14:30" becomes
    // "5.3.2024 14:30:00". A fraction is dropped.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!time.isValid())
        return value;
    return QDateTime(date, time).toString(QStringLiteral("d.M.yyyy H:mm:ss"));
}
