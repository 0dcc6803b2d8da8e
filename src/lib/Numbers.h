#pragma once

#include <QString>

// Every number the user or a file sees is read and written here: decimal
// comma, never the C locale and never the system's locale.

constexpr QChar kDecimalSeparator = u',';

// The float text of data files: general format with 15 significant digits,
// trailing zeros dropped, no thousand separator; fixed notation while the
// decimal exponent of 0,d1d2… lies in -3..15, otherwise "1,5E-5" / "1E15";
// infinities as "INF" and "-INF".
QString FloatToStr(double value);

// A number with the decimal comma: optional blanks, sign, digits with an
// optional "," part, optional exponent, optional blanks. "INF", a decimal
// point or thousand separators make it fail.
bool TryStrToFloat(const QString &text, double &value);
double StrToFloatDef(const QString &text, double fallback);

// The one reading of a typed or formatted number's separators: S without
// no-break spaces, and of the "." and "," characters the last becomes the
// decimal comma and every earlier one (a thousand separator) is dropped, so
// that "1.234,5", "1,234.5" and ".5" read as 1234,5, 1234,5 and 0,5.
QString NormalizeNumberText(const QString &s);

// A decimal integer (optional blanks and sign) that fits 32 bits.
bool TryStrToInt(const QString &text, int &value);
int StrToIntDef(const QString &text, int fallback);
// As TryStrToInt but raises EConvertError with the Czech message.
int StrToInt(const QString &text);
