/*
 * Turns a format text and a list of typed arguments into the finished text. The parser walks the
 * format once, copies plain characters and hands each specifier to a conversion, which draws its
 * argument through an index shared by the whole run. Floats are first brought to a decimal digit
 * string, then rounded to the asked precision, and only then laid out in fixed, exponent or
 * general notation. The layout has to follow the rounding, because rounding can raise the exponent
 * or leave zero. A mismatch throws, so no partly formatted text is returned.
 */
#include "Format.h"

#include "Errors.h"
#include "Numbers.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr QChar kThousandSeparator = QChar(0x00A0);
// Floats carry 18 significant digits; more would print binary noise.
constexpr int kMaxDigits = 18;

// Being noreturn, it lets value-returning callers end in this call without a return statement.
[[noreturn]] void invalidFormat(const QString &fmt)
{
    throw EConvertError(QStringLiteral("Formát '%1' je neplatný nebo nekompatibilní s argumentem").arg(fmt));
}

// A float as decimal digits: value = ±0,d0d1d2… × 10^exponent. Empty digits
// mean zero.
struct Decimal {
    bool negative = false;
    QByteArray digits;
    int exponent = 0;

    bool isZero() const
    {
        for (char d : digits)
            if (d != '0')
                return false;
        return true;
    }

    // Positions outside the stored digits read as zero on both sides, so the layouts can ask for
    // places before the first digit or after the last.
    char digitAt(int i) const { return i >= 0 && i < digits.size() ? digits[i] : '0'; }
};

// Needs a finite value, since the text of NaN or infinity has no exponent part to parse; floatText
// sorts those out first. 12.5 prints as 1.25…e+01 and becomes the digits 125… with exponent 2,
// that is 0,125 × 10^2.
Decimal toDecimal(double value)
{
    // The exact binary value correctly rounded to 18 digits; the rounding to
    // the asked precision is then done on that text. std::to_chars, unlike
    // printf, never looks at the process's locale.
    char buf[48];
    // One digit before the point and 17 after it make the 18. The last byte of the buffer is held
    // back for the terminator that the loop and atoi below depend on.
    const auto written = std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::scientific, 17);
    *written.ptr = '\0';
    Decimal d;
    const char *p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            d.digits += *p;
    d.exponent = std::atoi(p + 1) + 1;
    if (d.isZero()) {
        d.digits.clear();
        d.exponent = 1;
    }
    return d;
}

// Keeps `keep` significant digits, rounding half away from zero.
void roundDigits(Decimal &d, int keep)
{
    if (d.digits.isEmpty())
        return;
    // Nothing to cut; digitAt supplies the missing zeros later.
    if (keep >= d.digits.size())
        return;
    // The first digit lies at least one place below the last kept one, so the value rounds to
    // zero: 0,06 with no decimals has exponent -1 and keep -1.
    if (keep < 0) {
        d.digits.clear();
        d.exponent = 1;
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.digits.truncate(keep);
    // The carry runs left through the nines. 9,99 kept to two digits turns 99 into 00, gets a 1 in
    // front and exponent 2, giving 10,0. With keep 0 the loop is skipped and 0,6 becomes 1 the
    // same way.
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            d.digits[i] = char(d.digits[i] + 1);
        } else {
            d.digits.prepend('1');
            ++d.exponent;
        }
    }
    if (d.isZero()) {
        d.digits.clear();
        d.exponent = 1;
    }
}

// Call it after rounding, so that -0,001 with two decimals gives 0,00 without a minus.
QString sign(const Decimal &d)
{
    return d.negative && !d.isZero() ? QStringLiteral("-") : QString();
}

QString fixedText(Decimal d, int decimals, bool grouped)
{
    // The exponent is the number of integer digits, so adding the decimals gives the digits to
    // keep: 1234,567 with two decimals has exponent 4, keeps 6 and ends as 1234,57.
    roundDigits(d, d.exponent + decimals);
    QString intPart;
    if (d.exponent <= 0 || d.digits.isEmpty()) {
        intPart = QStringLiteral("0");
    } else {
        for (int i = 0; i < d.exponent; ++i)
            intPart += QLatin1Char(d.digitAt(i));
    }
    if (grouped) {
        // Working from the right keeps the remaining positions valid after each insertion: 1234567
        // gets separators at 4, then at 1.
        for (qsizetype pos = intPart.size() - 3; pos > 0; pos -= 3)
            intPart.insert(pos, kThousandSeparator);
    }
    QString text = sign(d) + intPart;
    if (decimals > 0) {
        text += kDecimalSeparator;
        // For 0,05 the exponent is -1, so the first place asks for digit -1 and gets a zero, the
        // second gets the 5.
        for (int j = 0; j < decimals; ++j)
            text += QLatin1Char(d.digits.isEmpty() ? '0' : d.digitAt(d.exponent + j));
    }
    return text;
}

QString exponentText(Decimal d, int precision)
{
    roundDigits(d, precision);
    QString text = sign(d);
    text += QLatin1Char(d.digitAt(0));
    if (precision > 1) {
        text += kDecimalSeparator;
        for (int i = 1; i < precision; ++i)
            text += QLatin1Char(d.digitAt(i));
    }
    // The stored form starts 0,d but the text starts d, hence one less. 1234,5 at precision 3
    // gives 1,23E+003.
    const int exp10 = d.digits.isEmpty() ? 0 : d.exponent - 1;
    text += u'E';
    text += exp10 < 0 ? u'-' : u'+';
    text += QString::number(std::abs(exp10)).rightJustified(3, u'0');
    return text;
}

QString generalText(Decimal d, int precision)
{
    roundDigits(d, precision);
    if (d.digits.isEmpty())
        return QStringLiteral("0");
    while (d.digits.size() > 1 && d.digits.endsWith('0'))
        d.digits.chop(1);
    const QString digits = QString::fromLatin1(d.digits);
    const int e = d.exponent;
    QString text;
    // Tested on the rounded exponent: 999,9 at precision 3 rounds up to exponent 4 and so prints
    // as 1E3.
    if (e >= -3 && e <= precision) {
        if (e <= 0)
            text = QStringLiteral("0") + kDecimalSeparator + QString(-e, u'0') + digits;
        else if (digits.size() <= e)
            text = digits + QString(e - digits.size(), u'0');
        else
            text = digits.left(e) + kDecimalSeparator + digits.mid(e);
    } else {
        text = digits.left(1);
        if (digits.size() > 1)
            text += kDecimalSeparator + digits.mid(1);
        text += u'E';
        if (e - 1 < 0)
            text += u'-';
        text += QString::number(std::abs(e - 1));
    }
    return sign(d) + text;
}

QString floatText(QChar conv, double value, int precision)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    const Decimal d = toDecimal(value);
    switch (conv.unicode()) {
    case 'E':
        // A negative precision means none was given and selects 15; an explicit 0 is raised to 1,
        // as one digit is the least this form can show.
        return exponentText(d, std::clamp(precision < 0 ? 15 : precision, 1, kMaxDigits));
    case 'G':
        return generalText(d, std::clamp(precision < 0 ? 15 : precision, 1, kMaxDigits));
    default: { // F, N
        // More integer digits than a float holds: the scientific form.
        if (d.exponent > kMaxDigits)
            return generalText(d, kMaxDigits);
        const int decimals = std::min(precision < 0 ? 2 : precision, kMaxDigits);
        return fixedText(d, decimals, conv == u'N');
    }
    }
}

// Precision is a minimum digit count here; longer numbers are never cut.
QString zeroPadded(const QString &digits, int precision)
{
    return precision > digits.size() ? QString(precision - digits.size(), u'0') + digits : digits;
}

QString integerText(QChar conv, const FormatArg &arg, int precision)
{
    bool negative = false;
    quint64 magnitude = 0;
    quint64 bits = 0; // the two's complement for %x and %u
    switch (arg.kind()) {
    case FormatArg::Kind::Int: {
        const qint64 v = arg.toInt64();
        negative = v < 0;
        magnitude = negative ? quint64(-v) : quint64(v);
        // Narrowed to 32 bits, so an int of -1 prints in hexadecimal as eight F digits, while the
        // 64-bit kind gives sixteen.
        bits = quint32(qint32(v));
        break;
    }
    case FormatArg::Kind::Int64: {
        const qint64 v = arg.toInt64();
        negative = v < 0;
        // Subtracting as unsigned avoids the signed overflow that negating the lowest 64-bit value
        // would cause.
        magnitude = negative ? quint64(0) - quint64(v) : quint64(v);
        bits = quint64(v);
        break;
    }
    default:
        magnitude = bits = arg.toUInt64();
        break;
    }
    if (conv == u'X')
        return zeroPadded(QString::number(bits, 16).toUpper(), precision);
    if (conv == u'U')
        return zeroPadded(QString::number(bits), precision);
    const QString digits = zeroPadded(QString::number(magnitude), precision);
    // The sign goes outside the padding: -7 with precision 3 gives -007.
    return negative ? u'-' + digits : digits;
}

// Holds references to the format and the arguments, so both must outlive it.
class Formatter
{
public:
    Formatter(const QString &fmt, const QList<FormatArg> &args) : m_fmt(fmt), m_args(args) {}

    QString run()
    {
        QString out;
        const qsizetype n = m_fmt.size();
        while (m_pos < n) {
            const QChar c = m_fmt[m_pos++];
            if (c != u'%') {
                out += c;
                continue;
            }
            if (m_pos < n && m_fmt[m_pos] == u'%') {
                out += u'%';
                ++m_pos;
                continue;
            }
            out += specifier();
        }
        return out;
    }

private:
    // Yields a null character at the end, which matches none of the parser's tests, so callers
    // need no bounds check.
    QChar peek() const { return m_pos < m_fmt.size() ? m_fmt[m_pos] : QChar(); }

    const FormatArg &nextArg()
    {
        if (m_argIndex < 0 || m_argIndex >= m_args.size())
            invalidFormat(m_fmt);
        return m_args[m_argIndex++];
    }

    // Digits or "*" (an integer argument); -1 when neither is there.
    int number()
    {
        if (peek() == u'*') {
            ++m_pos;
            const FormatArg &a = nextArg();
            if (!a.isInteger())
                invalidFormat(m_fmt);
            // The unsigned kind is capped before conversion, so a huge value cannot turn negative.
            const qint64 v = a.kind() == FormatArg::Kind::UInt64 ? qint64(std::min<quint64>(a.toUInt64(), INT_MAX))
                                                                  : a.toInt64();
            return int(std::clamp<qint64>(v, INT_MIN, INT_MAX));
        }
        // isDigit also accepts digits of other scripts; the second test leaves only 0 to 9.
        if (!peek().isDigit() || peek().unicode() > '9')
            return -1;
        qint64 v = 0;
        while (peek().unicode() >= '0' && peek().unicode() <= '9') {
            v = std::min<qint64>(v * 10 + (peek().unicode() - '0'), INT_MAX);
            ++m_pos;
        }
        return int(v);
    }

    // A leading number is an argument index if a colon follows, otherwise the width. Stars draw
    // their arguments before the value does, so a starred width and precision take width,
    // precision, value in that order.
    QString specifier()
    {
        int first = number();
        if (peek() == u':') {
            ++m_pos;
            if (first < 0)
                first = 0;
            // Later specifiers without an index continue from here: after index 1 the next one
            // takes argument 2.
            m_argIndex = first;
            first = -1;
        }
        bool leftJustify = false;
        if (first < 0 && peek() == u'-') {
            leftJustify = true;
            ++m_pos;
        }
        int width = first >= 0 ? first : number();
        int precision = -1;
        if (peek() == u'.') {
            ++m_pos;
            precision = number();
            if (precision < 0)
                precision = 0;
        }
        if (m_pos >= m_fmt.size())
            invalidFormat(m_fmt);
        const QChar conv = m_fmt[m_pos++].toUpper();
        const QString text = convert(conv, precision);
        if (width < 0)
            width = 0;
        return leftJustify ? text.leftJustified(width) : text.rightJustified(width);
    }

    QString convert(QChar conv, int precision)
    {
        switch (conv.unicode()) {
        case 'D':
        case 'U':
        case 'X': {
            const FormatArg &a = nextArg();
            if (!a.isInteger())
                invalidFormat(m_fmt);
            return integerText(conv, a, precision);
        }
        case 'F':
        case 'N':
        case 'E':
        case 'G': {
            const FormatArg &a = nextArg();
            if (a.kind() != FormatArg::Kind::Double)
                invalidFormat(m_fmt);
            return floatText(conv, a.toDouble(), precision);
        }
        case 'S': {
            const FormatArg &a = nextArg();
            if (a.kind() != FormatArg::Kind::String && a.kind() != FormatArg::Kind::Char)
                invalidFormat(m_fmt);
            // For text the precision is a maximum length.
            return precision >= 0 ? a.toString().left(precision) : a.toString();
        }
        default:
            break;
        }
        invalidFormat(m_fmt);
    }

    const QString &m_fmt;
    const QList<FormatArg> &m_args;
    qsizetype m_pos = 0;
    qsizetype m_argIndex = 0;
};

} // namespace

QString Format(const QString &fmt, const QList<FormatArg> &args)
{
    return Formatter(fmt, args).run();
}

QString Format(const QString &fmt, std::initializer_list<FormatArg> args)
{
    return Format(fmt, QList<FormatArg>(args));
}

QString FloatToStrGeneral(double value, int precision)
{
    return floatText(u'G', value, precision);
}
