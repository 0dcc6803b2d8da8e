/*
 * Turns numbers and typed texts into fields of a stored record and back. Blanks are stripped
 * before a number is parsed, and texts pass through a pair of escapes that undo each other.
 */
#include "items/TextovaPole.h"

#include "Format.h"
#include "Numbers.h"

#include <cmath>

namespace {

QString bezMezer(QString s)
{
    s.remove(u' ');
    s.remove(QChar(0x00A0));
    s.remove(QChar(0x202F));
    return s;
}

} // namespace

QString CisloDoPole(double v, int decimals)
{
    return Format(QStringLiteral("%.") + QString::number(decimals) + u'f', {v});
}

QString ObecneCisloDoPole(double v)
{
    return FloatToStr(v);
}

QString TextDoPole(const QString &text)
{
    QString r = text;
    // The percent sign goes first: done second, it would also hit the "%5C" just made for a
    // backslash and turn it into "%255C".
    r.replace(u'%', QLatin1String("%25"));
    r.replace(u'\\', QLatin1String("%5C"));
    return r;
}

QString TextZPole(const QString &field)
{
    if (!field.contains(u'%'))
        return field;
    QString r;
    r.reserve(field.size());
    // A single pass from the left, so a decoded character is not read again: "%255C" gives "%5C",
    // not a backslash.
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QStringView kod = QStringView(field).mid(i, 3);
        if (kod.compare(QLatin1String("%5C"), Qt::CaseInsensitive) == 0) {
            r += u'\\';
            i += 2;
        } else if (kod == QLatin1String("%25")) {
            r += u'%';
            i += 2;
        } else {
            r += field.at(i);
        }
    }
    return r;
}

QString TextEditDoPole(const QString &text)
{
    return bezMezer(text);
}

bool CisloZPole(const QString &field, double &v)
{
    return TryStrToFloat(bezMezer(field), v);
}

bool CeleZPole(const QString &field, int &v)
{
    return TryStrToInt(bezMezer(field), v);
}

int ZaokrouhliNaSude(double v)
{
    // The floor keeps the fraction from 0 up to 1 for negatives too: -2.5 splits into -3 and 0.5,
    // and as -3 is odd the result is -2.
    const double f = std::floor(v);
    const double d = v - f;
    double r;
    if (d > 0.5)
        r = f + 1;
    else if (d < 0.5)
        r = f;
    else
        r = std::fmod(f, 2.0) == 0 ? f : f + 1;
    return int(r);
}
