#include "Numbers.h"

#include "Common.h"
#include "Errors.h"
#include "Format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

QString FloatToStr(double value)
{
    // Rounded from the same 18-digit decimal form as every formatted number,
    // so a value is written to a file exactly as "%g" shows it.
    return FloatToStrGeneral(value, 15);
}

bool TryStrToFloat(const QString &text, double &value)
{
    // Rebuilt as a C-locale number for strtod after a strict check of the form.
    QByteArray c;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        c += char(text[i++].unicode());
    int mantissaDigits = 0;
    while (i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9') {
        c += char(text[i++].unicode());
        ++mantissaDigits;
    }
    if (i < n && text[i] == kDecimalSeparator) {
        c += '.';
        ++i;
        while (i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9') {
            c += char(text[i++].unicode());
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        c += 'e';
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            c += char(text[i++].unicode());
        int expDigits = 0;
        while (i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9') {
            c += char(text[i++].unicode());
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    while (i < n && text[i] == u' ')
        ++i;
    if (i != n)
        return false;
    const double v = std::strtod(c.constData(), nullptr);
    if (std::isinf(v))
        return false; // overflow is not a number the program can use
    value = v;
    return true;
}

double StrToFloatDef(const QString &text, double fallback)
{
    double v;
    return TryStrToFloat(text, v) ? v : fallback;
}

bool TryStrToInt(const QString &text, int &value)
{
    const QStringView t = TrimBlanks(text);
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        negative = t[i++] == u'-';
    if (i == t.size())
        return false;
    long long v = 0;
    for (; i < t.size(); ++i) {
        const char16_t ch = t[i].unicode();
        if (ch < '0' || ch > '9')
            return false;
        v = v * 10 + (ch - '0');
        if (v > 2147483648LL)
            return false;
    }
    if (negative)
        v = -v;
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        return false;
    value = int(v);
    return true;
}

int StrToIntDef(const QString &text, int fallback)
{
    int v;
    return TryStrToInt(text, v) ? v : fallback;
}

int StrToInt(const QString &text)
{
    int v;
    if (!TryStrToInt(text, v))
        throw EConvertError(QStringLiteral("'%1' není platné celé číslo").arg(text));
    return v;
}
