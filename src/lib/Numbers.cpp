#include "Numbers.h"

#include "Common.h"
#include "Errors.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

QString FloatToStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0");

    // 15 significant digits, correctly rounded by the C library.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", value);
    const char *p = buf;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    QString digits;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += QLatin1Char(*p);
    const int exp10 = std::atoi(p + 1); // value = d0,d1d2… × 10^exp10
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);

    QString text;
    const int e = exp10 + 1; // value = 0,d0d1… × 10^e
    if (e >= -3 && e <= 15) {
        if (e <= 0) {
            text = QStringLiteral("0") + kDecimalSeparator + QString(-e, u'0') + digits;
        } else if (digits.size() <= e) {
            text = digits + QString(e - digits.size(), u'0');
        } else {
            text = digits.left(e) + kDecimalSeparator + digits.mid(e);
        }
    } else {
        text = digits.left(1);
        if (digits.size() > 1)
            text += kDecimalSeparator + digits.mid(1);
        text += u'E';
        if (exp10 < 0)
            text += u'-';
        text += QString::number(std::abs(exp10));
    }
    return negative ? u'-' + text : text;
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
