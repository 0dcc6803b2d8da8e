#include "Common.h"

QString RemoveBlanks(const QString &s)
{
    QString r = s;
    r.remove(QChar(0x00A0));
    return r;
}

QString QuoteText(const QString &s)
{
    if (!s.isEmpty() && !s.startsWith(u'"') && !s.contains(u','))
        return u'"' + s + u'"';
    return s;
}
