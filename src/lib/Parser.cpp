/*
 * Evaluates one typed line of arithmetic. Parse first has Prepare rewrite FInput into plain
 * arithmetic, then runs a loop in which the state on top of Stack and the scanned token decide the
 * next step. Shift pushes the token and scans the following one. Reduce takes a finished group off
 * the stack, computes it and pushes the result with the state from gotoState. A syntax error in
 * TokenError stops the loop at once, while MathError lets the reading go on and voids the result
 * at the end.
 */
#include "Parser.h"

#include "Errors.h"
#include "Numbers.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>

namespace {

const long double kPi = 3.14159265358979323846264338327950288L;

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Letters of the scanner are the ASCII ones; everything above U+00FF and every
// accented letter is not one.
bool isLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isNameChar(QChar c) { return isLetter(c) || isDigit(c) || c == u'_'; }

// Names are stored in upper case, as ScanName compares them. A name added here also needs a branch
// in CallFunction, whose last line treats whatever is left as RD.
const char *const kFunctions[] = {
    "ABS", "TAN", "ST", "RD", "GR", "ATAN", "COS", "ACOS", "EXP",
    "LN", "LOG", "ROUND", "SIN", "ASIN", "SQRT", "SQR", "TRUNC",
};

bool isFunctionName(const QString &upper)
{
    for (const char *f : kFunctions) {
        if (upper == QLatin1String(f))
            return true;
    }
    return false;
}

// Nearest integer, a half going to the even neighbour.
long double roundHalfEven(long double x)
{
    // 2.5 has floor 2 and difference 0.5; 2 is even, so it stays 2. 3.5 has floor 3, which is odd,
    // and goes to 4. For -2.5 the floor is -3, also odd, so the result is -2.
    const long double f = std::floor(x);
    const long double diff = x - f;
    if (diff < 0.5L)
        return f;
    if (diff > 0.5L)
        return f + 1;
    return std::fmod(f, 2.0L) == 0 ? f : f + 1;
}

// Index in `text` where a number of the form digits[.digits][E[+-]digits]
// stops being one; -1 when all of it is.
int numberSyntaxError(const QString &text)
{
    // "1.2.3" gives 3, the index of the second point. "1E" gives 2, the place where an exponent
    // digit should be. The exponent letter is tested in upper case because ScanNumber writes it
    // that way.
    const int n = int(text.size());
    int i = 0;
    while (i < n && isDigit(text[i]))
        ++i;
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && isDigit(text[i]))
            ++i;
    }
    if (i < n && text[i] == u'E') {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        const int digits = i;
        while (i < n && isDigit(text[i]))
            ++i;
        if (i == digits)
            return i;
    }
    return i == n ? -1 : i;
}

// The value of a degrees group such as 12 30'15": degrees end at a blank,
// minutes at an apostrophe, seconds at a double quote.
double degreesValue(const QString &group)
{
    // A part without its mark stays "0". For 12 30'15" the sum is 12 + 30/60 + 15/3600, about
    // 12.5042. A mark with no digits before it hands StrToInt an empty text.
    QString parts[3] = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    QString digits;
    for (QChar c : group) {
        int part = -1;
        if (c == u' ')
            part = 0;
        else if (c == u'\'')
            part = 1;
        else if (c == u'"')
            part = 2;
        if (part < 0) {
            digits += c;
            continue;
        }
        parts[part] = digits;
        digits.clear();
    }
    return StrToInt(parts[0]) + StrToInt(parts[1]) / 60.0 + StrToInt(parts[2]) / 3600.0;
}

bool isDegreesChar(QChar c)
{
    return c == u' ' || c == u'"' || c == u'\'' || isDigit(c);
}

} // namespace

void TMathParser::setParseString(const QString &s)
{
    FInput = s;
    FInput.replace(u',', u'.');
}

// The rewriting is done in FInput itself, so ParseString returns the prepared text afterwards and
// Position counts in it. Both loops end because each pass removes the character they search for.
// The degree sign has to become a blank before the degree groups are looked for.
void TMathParser::Prepare()
{
    // Roots: 27~3 is 27^(1/3).
    for (int p = int(FInput.indexOf(u'~')); p >= 0; p = int(FInput.indexOf(u'~'))) {
        int end = p + 1;
        while (end < FInput.size() && isDigit(FInput[end]))
            ++end;
        // The closing parenthesis goes in first: inserting "(1/" after p would shift the place
        // that end points to.
        FInput.insert(end, u')');
        FInput[p] = u'^';
        FInput.insert(p + 1, QStringLiteral("(1/"));
    }

    // The calculator's degree key writes "°": it ends the degrees as a blank
    // does, so 12°30'15" reads as 12 30'15"; blanks after it belong to it.
    static const QRegularExpression degreeSign(QStringLiteral("\u00B0 *"));
    FInput.replace(degreeSign, QStringLiteral(" "));

    // Degrees, minutes and seconds: each group becomes st(decimal degrees).
    for (int b = int(FInput.indexOf(u' ')); b >= 0; b = int(FInput.indexOf(u' '))) {
        // The blank lies inside the group, so the start is found by walking back over the digits
        // before it, and the end by walking on over digits and marks. The st() written in its
        // place turns degrees into the angle unit in force when CallFunction runs.
        int s = b;
        while (s > 0 && isDigit(FInput[s - 1]))
            --s;
        int e = s;
        while (e < FInput.size() && isDegreesChar(FInput[e]))
            ++e;
        const double value = degreesValue(FInput.mid(s, e - s));
        FInput.replace(s, e - s, QStringLiteral("st(") + FloatToStr(value) + u')');
    }

    FInput.remove(QChar(0x00A0));

    // Missing closing parentheses are added at the end: "sqrt(4*(2+1" lacks two and becomes
    // "sqrt(4*(2+1))". Surplus ones are left in and end as a syntax error in Parse.
    const int open = int(FInput.count(u'(')) - int(FInput.count(u')'));
    if (open > 0)
        FInput += QString(open, u')');

    // Going through the setter again turns a decimal comma in the inserted numbers into the point
    // that ScanNumber expects.
    setParseString(FInput);
}

void TMathParser::SetError(ErrorRange code)
{
    // Position already lies behind the scanned token, so its length is taken off. In "2+)" the
    // parenthesis leaves Position at 4 with length 1, and 3 is reported.
    TokenError = code;
    Position -= TokenLen;
}

void TMathParser::ScanNumber(int start)
{
    // start is 1-based like Position, idx is a 0-based index into FInput. The mantissa is limited
    // to 80 characters and the exponent to four digits; what follows is scanned as a new token and
    // ends as a syntax error.
    const int n = int(FInput.size());
    int idx = start - 1;
    const bool leadingDot = FInput[idx] == u'.';
    bool dotTaken = false;
    QString text;
    while (idx < n && text.size() < 80) {
        const QChar c = FInput[idx];
        if (c == u'.') {
            // Only a number written as ".5" stops at its second point; "1.2.3"
            // is taken whole and fails to convert at the second point.
            if (leadingDot && dotTaken)
                break;
            dotTaken = true;
        } else if (!isDigit(c)) {
            break;
        }
        text += c;
        ++idx;
    }
    if (text == QLatin1String(".")) {
        TokenType = TokenTypes::Bad;
        TokenLen = 0;
        return;
    }
    if (idx < n && (FInput[idx] == u'E' || FInput[idx] == u'e')) {
        text += u'E';
        ++idx;
        if (idx < n && (FInput[idx] == u'+' || FInput[idx] == u'-'))
            text += FInput[idx++];
        for (int k = 0; k < 4 && idx < n && isDigit(FInput[idx]); ++k)
            text += FInput[idx++];
    }
    // The length is taken from the input before the zero is prepended, since ".5" becomes "0.5"
    // and is then one character longer than what was typed.
    const int read = idx - (start - 1);
    const int added = leadingDot ? 1 : 0;
    if (leadingDot)
        text.prepend(u'0');

    const int bad = numberSyntaxError(text);
    // The position is set directly, without SetError, to point inside the number. In "2+.5E" the
    // number starts at 3, the text "0.5E" fails at index 4, and taking off the added zero gives 3
    // + 4 - 1 = 6, just behind the E.
    if (bad >= 0) {
        TokenError = 7;
        MathError = true;
        TokenType = TokenTypes::Bad;
        TokenLen = 0;
        Position = start + bad - added;
        return;
    }

    // std::from_chars reads a point whatever the locale is, and the syntax check above has made
    // sure that it can use the whole text.
    const QByteArray latin = text.toLatin1();
    long double value = 0;
    const auto result = std::from_chars(latin.constData(), latin.constData() + latin.size(),
                                        value, std::chars_format::general);
    // from_chars leaves value untouched here, so the sign of the exponent decides: 1E-9999 becomes
    // 0, 1E9999 becomes infinity, which Reduce flags as above 1e18.
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the range of the type: an underflow is zero, an overflow is
        // caught as out of range when the number is reduced.
        const int e = int(latin.indexOf('E'));
        value = (e >= 0 && latin.indexOf('-', e) > e) ? 0.0L : HUGE_VALL;
    }
    TokenType = TokenTypes::Num;
    CurrToken.Value = value;
    CurrToken.FuncName.clear();
    TokenLen = read;
    Position = start + read;
}

void TMathParser::ScanName(int start)
{
    // Function names and MOD are tested before the variable handler, so a variable with such a
    // name is not asked for. Digits belong to a name: "7mod(3)" contains the operator, "7mod3" the
    // unknown name "mod3" unless the handler supplies it. The handler gets the name in the letter
    // case typed.
    const int n = int(FInput.size());
    int idx = start - 1;
    while (idx < n && isNameChar(FInput[idx]))
        ++idx;
    const QString name = FInput.mid(start - 1, idx - (start - 1));
    const QString upper = name.toUpper();
    Position = idx + 1;
    if (isFunctionName(upper)) {
        TokenType = TokenTypes::Func;
        CurrToken.FuncName = upper;
        TokenLen = int(name.size());
        return;
    }
    if (upper == QLatin1String("MOD")) {
        TokenType = TokenTypes::Modu;
        TokenLen = 3;
        return;
    }
    long double value = 0;
    bool found = false;
    if (FOnGetVar)
        FOnGetVar(*this, name, value, found);
    if (found) {
        TokenType = TokenTypes::Num;
        CurrToken.Value = value;
        CurrToken.FuncName.clear();
        TokenLen = int(name.size());
    } else {
        TokenType = TokenTypes::Bad;
        TokenLen = 0;
    }
}

void TMathParser::NextToken()
{
    const int n = int(FInput.size());
    while (Position <= n && FInput[Position - 1] == u' ')
        ++Position;
    if (Position > n) {
        TokenType = TokenTypes::EOL;
        TokenLen = 0;
        return;
    }
    const QChar c = FInput[Position - 1];
    // The "!" token where Parse expects an operand makes the result a math error without calling
    // the parse error handler. In other places, and directly after a sign, it is a syntax error.
    if (c == u'!') {
        TokenType = TokenTypes::ERR;
        TokenLen = 0;
        return;
    }
    if (isDigit(c) || c == u'.') {
        ScanNumber(Position);
        return;
    }
    if (isLetter(c)) {
        ScanName(Position);
        return;
    }
    TokenLen = 1;
    switch (c.unicode()) {
    case '+': TokenType = TokenTypes::Plus; break;
    case '-': TokenType = TokenTypes::Minus; break;
    case '*': TokenType = TokenTypes::Times; break;
    case '/': TokenType = TokenTypes::Divide; break;
    case '^': TokenType = TokenTypes::Expo; break;
    case '(': TokenType = TokenTypes::OParen; break;
    case ')': TokenType = TokenTypes::CParen; break;
    // Position is not advanced past an unknown character, so with length 0 SetError leaves it
    // pointing at that character.
    default:
        TokenType = TokenTypes::Bad;
        TokenLen = 0;
        return;
    }
    ++Position;
}

void TMathParser::Push(quint8 state)
{
    // The bottom entry counts too. Twelve nested parentheses around a number just fit: the bottom,
    // twelve "(", the value and the first ")" make 15.
    if (StackTop >= StackSize) {
        TokenError = 1;
        return;
    }
    Stack[StackTop] = CurrToken;
    Stack[StackTop].State = state;
    ++StackTop;
}

void TMathParser::Shift(quint8 state)
{
    Push(state);
    // After a full stack no further token is scanned, so error 1 is not overwritten by one from
    // the scanner.
    if (TokenError == 0)
        NextToken();
}

long double TMathParser::CallFunction(const QString &name, long double x)
{
    // Radians per unit of the chosen angle measure. SIN, COS and TAN multiply their argument by
    // it; the inverse functions divide their result by it.
    long double toRadians = 1;
    if (FStupen == stGrad)
        toRadians = kPi / 200;
    else if (FStupen == stNumeric)
        toRadians = kPi / 180;

    // The flag voids the final result, but parsing continues with 0, so a syntax error further on
    // is still found.
    auto fail = [this]() {
        MathError = true;
        return 0.0L;
    };

    if (name == QLatin1String("ABS"))
        return std::fabs(x);
    // The limits here and at EXP keep the result within the extended range, which ends near
    // 1e4932.
    if (name == QLatin1String("SQR"))
        return std::fabs(x) > 1e2466L ? fail() : x * x;
    if (name == QLatin1String("SQRT"))
        return x < 0 ? fail() : std::sqrt(x);
    if (name == QLatin1String("EXP"))
        return std::fabs(x) > 11356 ? fail() : std::exp(x);
    if (name == QLatin1String("LN"))
        return x <= 0 ? fail() : std::log(x);
    if (name == QLatin1String("LOG"))
        return x <= 0 ? fail() : std::log10(x);
    if (name == QLatin1String("SIN") || name == QLatin1String("COS")) {
        const long double r = x * toRadians;
        // Written as a negated comparison so that NaN, for which comparisons are false, is refused
        // as well.
        if (!(std::fabs(r) <= 9e18L))
            return fail();
        return name == QLatin1String("SIN") ? std::sin(r) : std::cos(r);
    }
    // There is no check for a pole here; a quotient beyond 1e18 is flagged by Reduce.
    if (name == QLatin1String("TAN")) {
        const long double r = x * toRadians;
        return std::sin(r) / std::cos(r);
    }
    if (name == QLatin1String("ASIN") || name == QLatin1String("ACOS")) {
        if (x < -1 || x > 1)
            return fail();
        return (name == QLatin1String("ASIN") ? std::asin(x) : std::acos(x)) / toRadians;
    }
    if (name == QLatin1String("ATAN"))
        return std::atan(x) / toRadians;
    if (name == QLatin1String("ROUND"))
        return std::fabs(x) > 1e9L ? fail() : roundHalfEven(x);
    if (name == QLatin1String("TRUNC"))
        return std::fabs(x) > 1e9L ? fail() : std::trunc(x);
    // ST, GR and RD take degrees, gradians and radians and give the angle in the chosen unit.
    // st(30) is 30 with stNumeric, about 33.33 with stGrad and about 0.5236 with stRadian.
    if (name == QLatin1String("ST"))
        return x * (kPi / 180) / toRadians;
    if (name == QLatin1String("GR"))
        return x * (kPi / 200) / toRadians;
    // RD
    return x / toRadians;
}

namespace {

// The order is that of the rows of the table in gotoState.
enum Symbol { SymE, SymT, SymF, SymK, SymG, SymH };

// State of a reduced symbol given the state left on top after the pops;
// 255 where the grammar can never get.
quint8 gotoState(Symbol lhs, quint8 top)
{
    // These are the states in which an operand may begin. In "2+3" the term 3 is reduced on top of
    // state 12, the fourth column, and row T gives 21, the state that adds unless "*" or "/"
    // follows.
    static const quint8 columns[] = {0, 5, 9, 12, 13, 14, 15, 16, 20, 40};
    static const quint8 table[6][10] = {
        /* E */ {1, 255, 19, 255, 255, 255, 255, 255, 28, 255},
        /* T */ {2, 255, 2, 21, 22, 255, 255, 255, 2, 255},
        /* F */ {3, 255, 3, 3, 3, 23, 24, 25, 3, 80},
        /* K */ {4, 255, 4, 4, 4, 4, 4, 4, 4, 4},
        /* G */ {6, 17, 6, 6, 6, 6, 6, 6, 6, 6},
        /* H */ {8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    };
    for (int c = 0; c < 10; ++c) {
        if (columns[c] == top)
            return table[lhs][c];
    }
    return 255;
}

} // namespace

void TMathParser::Reduce(int rule)
{
    // at(0) is the top of the stack, that is the rightmost symbol of the rule; in a binary
    // operation at(2) is the left operand and at(1) the operator.
    auto at = [this](int fromTop) -> TokenRec & { return Stack[StackTop - 1 - fromTop]; };
    long double value = 0;
    int pops = 1;
    Symbol lhs = SymE;

    switch (rule) {
    case 1:
        value = at(2).Value + at(0).Value;
        pops = 3;
        lhs = SymE;
        break;
    case 2:
        value = at(2).Value - at(0).Value;
        pops = 3;
        lhs = SymE;
        break;
    case 3:
        value = at(0).Value;
        lhs = SymE;
        break;
    case 4:
        value = at(2).Value * at(0).Value;
        pops = 3;
        lhs = SymT;
        break;
    case 5:
        // A comparison with exact zero is enough: operands have been through the end of Reduce,
        // which turns values below 1e-18 into 0.
        if (at(0).Value == 0)
            MathError = true;
        else
            value = at(2).Value / at(0).Value;
        pops = 3;
        lhs = SymT;
        break;
    case 6:
        value = at(0).Value;
        lhs = SymT;
        break;
    // The power is computed as exp(exponent * log(base)), so the base must be positive; zero and
    // negative bases are a math error. State 16 shifts a further "^" before this rule runs, so
    // 2^3^2 is 2^(3^2), or 512.
    case 7: {
        const long double base = at(2).Value;
        const long double exponent = at(0).Value;
        const long double power = base > 0 ? exponent * std::log(base) : 0;
        if (base > 0 && power >= -11356 && power <= 11356)
            value = std::exp(power);
        else
            MathError = true;
        pops = 3;
        lhs = SymF;
        break;
    }
    case 8:
        value = at(0).Value;
        lhs = SymF;
        break;
    case 100: {
        // Both sides are rounded to whole numbers first: 7.5 mod 3 becomes 8 mod 3, which is 2.
        // The remainder takes the sign of the left side.
        const long double left = roundHalfEven(at(2).Value);
        const long double right = roundHalfEven(at(0).Value);
        if (right == 0 || !std::isfinite(left))
            MathError = true;
        else
            value = std::fmod(left, right);
        pops = 3;
        lhs = SymF;
        break;
    }
    // The sign binds tighter than "^": -2^2 is read as (-2)^2 and fails on the negative base.
    case 9:
        value = -at(0).Value;
        pops = 2;
        lhs = SymK;
        break;
    case 10:
        value = at(0).Value;
        lhs = SymK;
        break;
    case 12:
        value = at(0).Value;
        lhs = SymG;
        break;
    case 14:
        value = at(1).Value;
        pops = 3;
        lhs = SymH;
        break;
    case 15:
        value = at(0).Value;
        lhs = SymH;
        break;
    case 16:
        // The four entries are name, "(", argument and ")". The name is still there because Push
        // stores the token whole.
        value = CallFunction(at(3).FuncName, at(1).Value);
        pops = 4;
        lhs = SymH;
        break;
    }

    // The symbols have to come off first, because the new state depends on the entry they uncover.
    StackTop -= pops;
    const quint8 state = gotoState(lhs, Stack[StackTop - 1].State);
    if (state == 255) {
        TokenError = 3;
        return;
    }
    // NaN goes first, as the comparisons below would let it through. The lower limit clears
    // rounding remains such as that of sin(180) in degrees. Typed numbers pass here as well, so
    // 1E-19 counts as 0.
    if (std::isnan(value)) {
        MathError = true;
        value = 0;
    } else if (std::fabs(value) < 1e-18L) {
        value = 0;
    } else if (std::fabs(value) > 1e18L) {
        MathError = true;
    }
    // The reduced symbol goes onto the stack; the lookahead stays as scanned.
    Stack[StackTop] = TokenRec{state, value, QString()};
    ++StackTop;
}

void TMathParser::Parse()
{
    Prepare();

    Position = 1;
    StackTop = 0;
    TokenError = 0;
    MathError = false;
    ParseError = false;
    CurrToken = TokenRec();
    // The bottom entry carries state 0, the start of an expression; the first token must be
    // scanned before the loop looks at it.
    Push(0);
    NextToken();

    bool accepted = false;
    while (!accepted && TokenError == 0) {
        // A pass shifts, accepts, records an error or chooses a rule for Reduce. A reduction scans
        // nothing, so the same token is judged again in the new state.
        const quint8 state = Stack[StackTop - 1].State;
        int reduceRule = 0;
        switch (state) {
        case 0: case 9: case 12: case 13: case 14: case 15: case 16: case 20: case 40:
            switch (TokenType) {
            case TokenTypes::Num: Shift(10); break;
            case TokenTypes::Func: Shift(11); break;
            case TokenTypes::Minus: Shift(5); break;
            case TokenTypes::OParen: Shift(9); break;
            case TokenTypes::ERR:
                MathError = true;
                accepted = true; // stops the loop; MathError makes it fail
                break;
            default: SetError(3); break;
            }
            break;
        case 1:
            if (TokenType == TokenTypes::EOL)
                accepted = true;
            else if (TokenType == TokenTypes::Plus)
                Shift(12);
            else if (TokenType == TokenTypes::Minus)
                Shift(13);
            else
                SetError(4);
            break;
        case 2:
            if (TokenType == TokenTypes::Times)
                Shift(14);
            else if (TokenType == TokenTypes::Divide)
                Shift(15);
            else
                reduceRule = 3;
            break;
        case 3:
            if (TokenType == TokenTypes::Modu)
                Shift(40);
            else
                reduceRule = 6;
            break;
        case 4:
            if (TokenType == TokenTypes::Expo)
                Shift(16);
            else
                reduceRule = 8;
            break;
        case 5:
            if (TokenType == TokenTypes::Num)
                Shift(10);
            else if (TokenType == TokenTypes::Func)
                Shift(11);
            else if (TokenType == TokenTypes::OParen)
                Shift(9);
            else
                SetError(3);
            break;
        case 6: reduceRule = 10; break;
        case 8: reduceRule = 12; break;
        case 10: reduceRule = 15; break;
        case 11:
            if (TokenType == TokenTypes::OParen)
                Shift(20);
            else
                SetError(5);
            break;
        case 17: reduceRule = 9; break;
        // State 19 is inside plain parentheses, 28 inside those of a function. The closing one
        // leads to 27 or 29, so that Reduce removes three entries or, with the function name,
        // four.
        case 19:
        case 28:
            if (TokenType == TokenTypes::Plus)
                Shift(12);
            else if (TokenType == TokenTypes::Minus)
                Shift(13);
            else if (TokenType == TokenTypes::CParen)
                Shift(state == 19 ? 27 : 29);
            else
                SetError(6);
            break;
        // A sum waits while "*" or "/" follows. In "2+3*4" the 3 stays on the stack, 12 is formed
        // first and rule 1 then gives 14.
        case 21:
        case 22:
            if (TokenType == TokenTypes::Times)
                Shift(14);
            else if (TokenType == TokenTypes::Divide)
                Shift(15);
            else
                reduceRule = state == 21 ? 1 : 2;
            break;
        case 23: reduceRule = 4; break;
        case 24: reduceRule = 5; break;
        case 25: reduceRule = 7; break;
        case 27: reduceRule = 14; break;
        case 29: reduceRule = 16; break;
        case 80: reduceRule = 100; break;
        default:
            TokenError = 3;
            break;
        }
        if (reduceRule != 0)
            Reduce(reduceRule);
    }

    // The handler is called for syntax errors, not for a math error alone. It runs before the next
    // two lines, so it still sees ParseError false and the previous ParseValue.
    if (TokenError != 0 && FOnParseError)
        FOnParseError(*this, TokenError);
    ParseError = MathError || TokenError != 0;
    ParseValue = ParseError ? 0 : Stack[StackTop - 1].Value;
}

QString FormatDegMinSec(long double x)
{
    auto text = [](long double v) {
        if (v == 0)
            return QStringLiteral("0");
        // Beyond this size the cast to qint64 would overflow, so such values are written through
        // double.
        if (std::fabs(v) < 9e18L)
            return QString::number(qint64(v));
        return QString::number(double(v), 'f', 0);
    };
    // The parts share the sign of x: -12.5 gives -12, -30 and 0, written as -12 -30'0".
    const long double a = std::trunc(x);
    const long double b = std::trunc((x - a) * 60);
    const long double c = std::trunc((x - a - b / 60) * 3600);
    return text(a) + u' ' + text(b) + u'\'' + text(c) + u'"';
}
