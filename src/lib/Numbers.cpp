#include "Numbers.h"

#include "Common.h"
#include "Errors.h"
#include "Format.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

QString FloatToStr(double value)
{
    // Rounded from the same 18-digit decimal form as every formatted number,
    // so a value is written to a file exactly as "%g" shows it.
    return FloatToStrGeneral(value, 15);
}

bool TryStrToFloat(const QString &text, double &value)
{
    // Checked strictly, then rebuilt as a plain ASCII number for
    // std::from_chars, which unlike strtod ignores the process's locale (a Qt
    // program takes LC_NUMERIC from the environment, and a Czech one reads
    // "20.7" as 20).
    std::string c;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto isDigit = [&](qsizetype at) { return at < n && text[at].unicode() >= '0' && text[at].unicode() <= '9'; };
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    if (negative)
        c += '-';
    int mantissaDigits = 0;
    // The decimal magnitude of the first significant digit, to tell an
    // underflow (read as zero, as it always was) from an overflow.
    long long magnitude = 0;
    bool significant = false;
    while (isDigit(i)) {
        const char d = char(text[i++].unicode());
        c += d;
        ++mantissaDigits;
        significant = significant || d != '0';
        if (significant)
            ++magnitude;
    }
    if (i < n && text[i] == kDecimalSeparator) {
        c += '.';
        ++i;
        while (isDigit(i)) {
            const char d = char(text[i++].unicode());
            c += d;
            ++mantissaDigits;
            if (!significant && d == '0')
                --magnitude;
            significant = significant || d != '0';
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        c += 'e';
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            expNegative = text[i] == u'-';
            c += char(text[i++].unicode());
        }
        int expDigits = 0;
        long long exponent = 0;
        while (isDigit(i)) {
            const char d = char(text[i++].unicode());
            c += d;
            ++expDigits;
            if (exponent < 100000)
                exponent = exponent * 10 + (d - '0');
        }
        if (expDigits == 0)
            return false;
        magnitude += expNegative ? -exponent : exponent;
    }
    while (i < n && text[i] == u' ')
        ++i;
    if (i != n)
        return false;
    double v = 0;
    const auto [end, error] = std::from_chars(c.data(), c.data() + c.size(), v);
    if (error == std::errc::result_out_of_range) {
        if (!significant || magnitude > 0)
            return false; // overflow is not a number the program can use
        v = negative ? -0.0 : 0.0;
    } else if (error != std::errc() || end != c.data() + c.size()) {
        return false;
    }
    value = v;
    return true;
}

QString NormalizeNumberText(const QString &s)
{
    QString r = RemoveBlanks(s);
    bool separatorMet = false;
    for (qsizetype i = r.size() - 1; i >= 0; --i) {
        if (r[i] != u'.' && r[i] != u',')
            continue;
        if (separatorMet) {
            r.remove(i, 1);
        } else {
            r[i] = kDecimalSeparator;
            separatorMet = true;
        }
    }
    return r;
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
