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
