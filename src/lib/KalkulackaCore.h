#pragma once

#include "Parser.h"

#include <QString>
#include <QStringList>

// The calculator without its window: evaluates the input line with the
// expression parser, keeps the history of expressions and formats the result
// for the display.
class tKalkulackaCore
{
public:
    // Display formats, in the order the format key steps through them.
    enum Format { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
    enum class Result { Empty, Ok, SyntaxError, MathError };

    tKalkulackaCore();

    static constexpr int MaxCount = 32;

    // Angle unit index: 0 rad, 1 grad, 2 degrees, 3 degrees shown as degrees,
    // minutes and seconds.
    int Stupen() const { return m_stupen; }
    void SetStupen(int index);

    int Format = ffFixed;
    int Decimals = 2;
    QStringList History;
    QString Display;

    // Evaluates Input. Ok: Display shows the value, the history has Input on
    // top. SyntaxError: Display "#Error" and Caret the 0-based place of the
    // error. MathError: Display "#Error", Caret -1. A degrees group that is no
    // number raises EConvertError and leaves Display as it was.
    Result Evaluate(const QString &input);
    int Caret = -1;
    long double Value = 0;

    // The letter of a format on its key: "G", "E", "F", "N", "C".
    static QString FormatLetter(int format);
    // A value in a display format with 12 significant digits and Decimals
    // decimals, decimal comma.
    static QString FormatValue(long double value, int format, int decimals);
    // The number on the display: everything but digits, "+", ",", "-" and "."
    // removed, "0" when nothing is left. False when the rest is no number.
    static bool DisplayNumber(const QString &display, long double &value);
    // The input line for a number edited by the calculator: up to 15
    // significant digits, decimal comma.
    static QString InputOf(double value);

private:
    TMathParser m_parser;
    int m_stupen = 0;
};
