#pragma once

#include <QString>

#include <functional>

// Evaluator of one line of arithmetic typed by the user (the calculator's
// engine): a scanner, a fixed shift-reduce state table and a reduction that
// computes each value at once, all in extended precision.

enum class TokenTypes {
    Plus, Minus, Times, Divide, Expo, OParen, CParen, Num, Func, EOL, Bad, ERR, Modu
};

// Angle unit of the trigonometric functions.
enum tStupen { stRadian, stGrad, stNumeric };

// 0 no error, 1 stack full, 2 unused, 3 operand expected, 4 "+", "-" or end
// expected, 5 "(" expected after a function, 6 "+", "-" or ")" expected,
// 7 a number does not convert.
using ErrorRange = int;

struct TokenRec {
    quint8 State = 0;
    long double Value = 0;
    QString FuncName; // only for Func tokens, at most 5 characters
};

class TMathParser;
using TGetVarEvent = std::function<void(TMathParser &sender, const QString &varName,
                                        long double &value, bool &found)>;
using TParseErrorEvent = std::function<void(TMathParser &sender, ErrorRange parseError)>;

class TMathParser
{
public:
    static constexpr int StackSize = 15;

    TMathParser() = default;

    tStupen Stupen() const { return FStupen; }
    void setStupen(tStupen s) { FStupen = s; }

    QString ParseString() const { return FInput; }
    // Decimal commas become points: the scanner reads "." only.
    void setParseString(const QString &s);

    void setOnGetVar(TGetVarEvent e) { FOnGetVar = std::move(e); }
    void setOnParseError(TParseErrorEvent e) { FOnParseError = std::move(e); }

    // Evaluates ParseString. A degrees group that is no number raises
    // EConvertError, leaving the rewritten text in ParseString.
    void Parse();

    // 1-based; after a syntax error the start of the offending token in the
    // prepared text.
    int Position = 1;
    bool ParseError = false;
    long double ParseValue = 0;

    // Domain error or a value out of range in the last evaluation.
    bool MathError = false;
    ErrorRange TokenError = 0;

private:
    void Prepare();
    void NextToken();
    void ScanNumber(int start);
    void ScanName(int start);
    void Push(quint8 state);
    void Shift(quint8 state);
    void Reduce(int rule);
    void SetError(ErrorRange code);
    long double CallFunction(const QString &name, long double x);

    tStupen FStupen = stRadian;
    QString FInput;
    TGetVarEvent FOnGetVar;
    TParseErrorEvent FOnParseError;

    TokenRec CurrToken;
    TokenRec Stack[StackSize];
    int StackTop = 0;
    int TokenLen = 0;
    TokenTypes TokenType = TokenTypes::EOL;
};

// The angle in degrees as whole degrees, minutes and seconds, each truncated
// toward zero: 12.5 gives 12 30'0".
QString FormatDegMinSec(long double x);
