/*
 * Evaluates a typed expression and prepares the result for display. Evaluate hands the text to
 * m_parser, stores the number in Value, moves the input to the front of History and formats
 * Display. The variable V reads its number back from Display, so one result can feed the next
 * expression, and Display must not change before parsing ends.
 */
#include "KalkulackaCore.h"

#include "Format.h"
#include "Numbers.h"

#include <cmath>
#include <numbers>

tKalkulackaCore::tKalkulackaCore()
{
    // The handler captures this, so it is valid only while the object stays at its address. Names
    // match in either letter case; for an unknown name found is left untouched.
    m_parser.setOnGetVar([this](TMathParser &, const QString &name, long double &value, bool &found) {
        const QString n = name.toUpper();
        if (n == QLatin1String("PI")) {
            value = std::numbers::pi_v<long double>;
            found = true;
        } else if (n == QLatin1String("E")) {
            value = std::numbers::e_v<long double>;
            found = true;
        } else if (n == QLatin1String("V")) {
            found = DisplayNumber(Display, value);
        }
    });
}

void tKalkulackaCore::SetStupen(int index)
{
    // Indexes 2 and 3 give the parser the same unit; 3 differs only in Evaluate, which then shows
    // degrees, minutes and seconds.
    m_stupen = qBound(0, index, 3);
    static const tStupen units[] = {stRadian, stGrad, stNumeric, stNumeric};
    m_parser.setStupen(units[m_stupen]);
}

QString tKalkulackaCore::FormatLetter(int format)
{
    static const char *letters[] = {"G", "E", "F", "N", "C"};
    return QString::fromLatin1(letters[qBound(0, format, 4)]);
}

QString tKalkulackaCore::FormatValue(long double value, int format, int decimals)
{
    const double v = double(value);
    const int d = qBound(0, decimals, 18);
    switch (format) {
    case ffExponent: {
        // 12 significant digits, then an exponent of at least `decimals`
        // digits with its sign.
        QString text = QString::number(v, 'e', 11);
        // For 1234.5 with decimals 2 the text is "1.23450000000e+03"; the exponent 3 is padded to
        // "03" and the result is "1,23450000000E+03". Padding stops at four digits.
        const int e = text.indexOf(u'e');
        QString mantissa = text.left(e).replace(u'.', u',');
        const int exp = text.mid(e + 1).toInt();
        QString digits = QString::number(std::abs(exp));
        const int minDigits = qMin(d, 4);
        if (digits.size() < minDigits)
            digits = QString(minDigits - digits.size(), u'0') + digits;
        return mantissa + u'E' + (exp < 0 ? u'-' : u'+') + digits;
    }
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
        // Beyond 12 significant digits in the integer part Delphi falls back
        // to the general form.
        if (std::abs(v) >= 1e12)
            return FloatToStrGeneral(v, 12);
        const QString fmt = QStringLiteral("%.*") + (format == ffFixed ? u'f' : u'n');
        const QString text = ::Format(fmt, {d, v});
        return format == ffCurrency ? text + QStringLiteral(" Kč") : text;
    }
    default: return FloatToStrGeneral(v, 12);
    }
}

bool tKalkulackaCore::DisplayNumber(const QString &display, long double &value)
{
    QString kept;
    // Drops spaces and the currency sign, so "1 234,50 Kč" is read as "1234,50". "#Error" leaves
    // nothing and counts as 0.
    for (const QChar c : display)
        if (c.isDigit() || c == u'+' || c == u',' || c == u'-' || c == u'.')
            kept += c;
    if (kept.isEmpty())
        kept = QStringLiteral("0");
    double d = 0;
    if (!TryStrToFloat(kept, d))
        return false;
    value = d;
    return true;
}

QString tKalkulackaCore::InputOf(double value)
{
    return FloatToStrGeneral(value, 15);
}

tKalkulackaCore::Result tKalkulackaCore::Evaluate(const QString &input)
{
    Caret = -1;
    if (input.isEmpty())
        return Result::Empty;
    m_parser.setParseString(input);
    m_parser.Parse(); // EConvertError passes to the caller
    if (m_parser.ParseError) {
        // A failed evaluation leaves Value and History as they were.
        Display = QStringLiteral("#Error");
        if (!m_parser.MathError && m_parser.TokenError != 0) {
            Caret = qMax(0, m_parser.Position - 1);
            return Result::SyntaxError;
        }
        return Result::MathError;
    }
    Value = m_parser.ParseValue;
    // A repeated input moves to the front: with a, b, c stored, c gives c, a, b. It is removed
    // before the prepend, which would shift its index.
    const int at = History.indexOf(input);
    if (at != 0) {
        if (at > 0)
            History.removeAt(at);
        History.prepend(input);
        while (History.size() > MaxCount)
            History.removeLast();
    }
    Display = m_stupen == 3 ? FormatDegMinSec(Value) : FormatValue(Value, Format, Decimals);
    return Result::Ok;
}
