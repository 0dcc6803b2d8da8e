/*
 * Gathers the number, text and window-update helpers that other code calls as free functions.
 * Rounding by format depends on the calling thread's current result format, while CeilInt and
 * CeilHalf first pull nearly whole values onto the whole number. The text helpers work on copies,
 * except that CutSectionLines shortens the caller's list and the wrapping functions fill an output
 * string. LockUpdate keeps its state in a plain global count, a window pointer and a hook with no
 * mutex around them, so its calls must not run on several threads at once.
 */
#include "Common.h"

#include "CalcRun.h"
#include "Cp1250.h"
#include "Errors.h"
#include "Format.h"
#include "Numbers.h"

#include <QObject>
#include <QRegularExpression>
#include <QPointer>

#include <algorithm>
#include <climits>
#include <cmath>

const QString gNazvySPB[11] = {
    QStringLiteral("?????"), QStringLiteral("I"),    QStringLiteral("II"),  QStringLiteral("III"),
    QStringLiteral("IV"),    QStringLiteral("V"),    QStringLiteral("VI"),  QStringLiteral("VII"),
    QStringLiteral("VIII"),  QStringLiteral("IX"),   QStringLiteral("X"),
};
quint16 gLineWidth = 80;
// Depth of nested locks; the hook runs only on the step from 0 to 1 and on the step back to 0.
int gUpdateLockCount = 0;

QStringView TrimBlanks(QStringView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s[begin].unicode() <= ' ')
        ++begin;
    while (end > begin && s[end - 1].unicode() <= ' ')
        --end;
    return s.mid(begin, end - begin);
}

namespace {

// Trims control characters and blanks only; a no-break space is part of a
// number text and stays.
QString trimBlanks(const QString &s)
{
    return TrimBlanks(s).toString();
}

QStringList textLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    QString t = text;
    // The pair must go first, or the next replacement would turn each CR LF into two line breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    QStringList lines = t.split(u'\n');
    // A final line break ends the last line and opens no new one.
    if (t.endsWith(u'\n'))
        lines.removeLast();
    return lines;
}

LockUpdateHook &lockUpdateHook()
{
    static LockUpdateHook hook;
    return hook;
}

QPointer<QObject> &lockedWindow()
{
    // A QPointer turns null when the window is destroyed, so the last unlock never passes on a
    // dangling pointer.
    static QPointer<QObject> window;
    return window;
}

} // namespace

// --- Numbers ---

double RoundByFormat(double x)
{
    if (!std::isfinite(x))
        return x;
    // Formatting and reading back leaves just the digits the user sees. The format must therefore
    // produce a plain number: added text such as a unit ends in the exception below.
    const QString text = NormalizeNumberText(Format(CurrentResultFormat(), {x}));
    double value = 0;
    if (!TryStrToFloat(text, value))
        throw EConvertError(QStringLiteral("'%1' není platné reálné číslo").arg(text));
    return value;
}

int CompareRounded(double a, double b)
{
    const double ra = RoundByFormat(a);
    const double rb = RoundByFormat(b);
    if (ra == rb)
        return 0;
    // The code for "less" is 2, not -1; a NaN on either side also ends here as 2.
    return ra > rb ? 1 : 2;
}

double snapToWhole(double x)
{
    // The coefficient tables hold single-precision values: 4,8 read from one
    // is 4,80000019…, and an area of 4,8 m² over flaps of 1,2 m² must still
    // need 4 flaps, not 5. Products of plain decimals miss too (36 · 1,3 ·
    // 2,5 is 117,00000000000001 in binary). Half a float's last digit is at
    // most 6e-8 of its value, and a product of a few such values stays
    // inside 4e-7; a typed hundredth lies farther from a whole number up to
    // the 10 000s (10 000,01 / 100 is 100,0001 and rounds up to 101).
    if (!std::isfinite(x))
        return x;
    const double whole = std::round(x);
    // The tolerance is a fixed 4e-7 for values up to 1 and grows with the value above that.
    return std::abs(x - whole) <= 4e-7 * std::max(1.0, std::abs(x)) ? whole : x;
}

int CeilInt(double x)
{
    const double c = std::ceil(snapToWhole(x));
    // Negated so that NaN, which fails every comparison, leaves here too; converting NaN or an
    // out-of-range value to int is undefined.
    if (!(c >= double(INT_MIN)))
        return INT_MIN;
    if (c > double(INT_MAX))
        return INT_MAX;
    return int(c);
}

double CeilHalf(double x)
{
    // Rounds up in half steps by working on the doubled value: 1,2 becomes 2,4, then 3, then 1,5.
    // Snapping first keeps 1,5 plus a tiny binary error from becoming 2.
    const double x2 = snapToWhole(2 * x);
    double t = std::trunc(x2);
    if (t != x2)
        t += 1;
    const double r = t / 2;
    return StrToFloatDef(FloatToStr(r), r);
}

double FloorHalf(double x)
{
    // Cuts toward zero: 1,9 becomes 3,8, then 3, then 1,5.
    return std::trunc(2 * x) / 2;
}

double Percent(double a, double b)
{
    return a / 100 * b;
}

double SirkaPruhu(double n)
{
    const double r = n * 0.55;
    // One and a half units are 0,825 m, which the standard lets be 0,8 m. The
    // upper bound is tested on N: 1,5 × 0,55 lies just above 0,825 in binary.
    if (r > 0.8 && n <= 1.5)
        return 0.8;
    return r;
}

// --- Texts ---

QString RemoveBlanks(const QString &s)
{
    QString r = s;
    r.remove(QChar(0x00A0));
    return r;
}

QString ResultKey(const QString &name)
{
    return Format(QStringLiteral("<%s>"), {name});
}

QString ResultKey2(const QString &name, const QString &)
{
    return ResultKey(name);
}

// Returns 1 for a real number, 2 for an integer, 3 for a string and 0 for none or an unknown
// conversion. When there are several specifiers the last one decides, so "%d %s" gives 3.
int FormatValueType(const QString &f)
{
    int kind = 0;
    const qsizetype n = f.size();
    qsizetype i = 0;
    while (i < n) {
        if (f[i] != u'%') {
            ++i;
            continue;
        }
        ++i;
        if (i < n && f[i] == u'%') {
            ++i;
            continue;
        }
        // Skips flags, width and precision, so "%8.2f" is judged by its "f".
        while (i < n && !f[i].isLetter())
            ++i;
        if (i >= n)
            break;
        switch (f[i].toLower().unicode()) {
        case 'f':
        case 'n':
            kind = 1;
            break;
        case 'd':
        case 'x':
            kind = 2;
            break;
        case 's':
            kind = 3;
            break;
        default:
            kind = 0;
            break;
        }
        ++i;
    }
    return kind;
}

QString JoinList(const QString &text, const QString &quote, bool useA)
{
    // Lines A, B and C with useA give "A, B a C". Empty lines at the end are dropped first so that
    // " a " lands before the last real item; empty lines in between remain as items.
    QStringList lines = textLines(text);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QString r;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            r += useA && i == lines.size() - 1 ? QStringLiteral(" a ") : QStringLiteral(", ");
        r += quote + lines[i] + quote;
    }
    return r;
}

QString ParenContent(const QString &s)
{
    // Spans from the first "(" to the last ")", so "x (a (b))" gives "a (b)". Without "(" the
    // whole trimmed text is the answer, but an unclosed "(" gives an empty one.
    const qsizetype open = s.indexOf(u'(');
    if (open < 0)
        return trimBlanks(s);
    const qsizetype close = s.lastIndexOf(u')');
    if (close <= open)
        return QString();
    return trimBlanks(s.mid(open + 1, close - open - 1));
}

QString TrimTrailingTabs(const QString &s)
{
    qsizetype end = s.size();
    while (end > 0 && s[end - 1] == u'\t')
        --end;
    return s.left(end);
}

QString UpperFirst(const QString &s)
{
    if (s.isEmpty())
        return s;
    // At most 1024 characters after the first are kept.
    return s.left(1).toUpper() + s.mid(1, 1024);
}

QString CaptionToText(const QString &s)
{
    QString r = s;
    r.remove(u'&');
    r.remove(u':');
    // Trimming follows the removals so that "Name :" does not keep the blank before its colon.
    r = trimBlanks(r);
    if (r.startsWith(u'-'))
        return r.mid(1);
    return UpperFirst(r);
}

QString CaptionToHint(const QString &s)
{
    QString r = UpperFirst(trimBlanks(s));
    r.remove(u'&');
    return r;
}

QString BracketedPart(const QString &s)
{
    const qsizetype open = s.indexOf(u'[');
    const qsizetype close = s.indexOf(u']');
    if (open >= 0 && close > open)
        return s.mid(open, close - open + 1);
    return QStringLiteral("[-]");
}

QString QuoteText(const QString &s)
{
    if (!s.isEmpty() && !s.startsWith(u'"') && !s.contains(u','))
        return u'"' + s + u'"';
    return s;
}

QString GetNameValue(const QStringList &lines)
{
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && line.left(eq).compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

bool IsSectionLine(QStringView s)
{
    const QStringView t = TrimBlanks(s);
    // The first "]" must also be the last character, so "[a] b" is no section line. The "[" test
    // comes first because on an empty text both sides of the comparison would be -1.
    return t.startsWith(u'[') && t.indexOf(u']') == t.size() - 1;
}

// Removes the first matching section, heading included, from the caller's list and returns its
// body. With [A], x, y, [B] and the heading [A], start is 0 and end is 3: x and y are returned and
// [B] stays. A missing section and an empty one both return an empty list.
QStringList CutSectionLines(const QString &sectionLine, QStringList &lines)
{
    qsizetype start = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].compare(sectionLine, Qt::CaseInsensitive) == 0) {
            start = i;
            break;
        }
    }
    if (start < 0)
        return {};
    qsizetype end = start + 1;
    while (end < lines.size() && !IsSectionLine(lines[end]))
        ++end;
    const QStringList cut = lines.mid(start + 1, end - start - 1);
    lines.remove(start, end - start);
    return cut;
}

QString ExpandShortPath(const QString &path)
{
    return path;
}

QString ListClipboardMarker(int tag)
{
    return Format(QStringLiteral("%s%8.8x"), {"Velodan: SeznamID=", tag});
}

QString MaskControlChars(const QString &s)
{
    QString r = s;
    for (QChar &c : r) {
        // Moves codes 1 to 13 to the characters of bytes 161 to 173 in code page 1250: a tab, 9,
        // becomes byte 169. UnmaskControlChars subtracts the same 160, so text comes back
        // unchanged only if it held none of those characters itself.
        if (c.unicode() >= 1 && c.unicode() <= 13)
            c = Cp1250ByteToChar(static_cast<unsigned char>(c.unicode() + 160));
    }
    return r;
}

QString UnmaskControlChars(const QString &s)
{
    QString r = s;
    for (QChar &c : r) {
        char byte;
        if (c.unicode() >= 0x80 && Cp1250CharToByte(c, byte)) {
            const unsigned char b = static_cast<unsigned char>(byte);
            if (b >= 161 && b <= 174)
                c = QChar(b - 160);
        }
    }
    return r;
}

QString RowColumnText(int n, const QString &row)
{
    qsizetype start = 0;
    if (n > 0) {
        // The separators are numbered: column n lies between the characters with codes n and n +
        // 1, and column 0 starts the row. In "A", code 1, "B", code 2, "C", column 1 is "B".
        const qsizetype mark = row.indexOf(QChar(n));
        // A row with fewer columns has no such column.
        if (mark < 0)
            return QString();
        start = mark + 1;
    }
    const qsizetype end = row.indexOf(QChar(n + 1), start);
    // No next separator means this is the row's last column, which is limited to 255 characters.
    if (end < 0)
        return row.mid(start, 255);
    return row.mid(start, end - start);
}

// Replaces blanks with CR in place, so r keeps the length of s. "aa bb cc" at width 5 searches
// back from position 5 to the blank at 3, breaks there and returns 3, as the remaining 5
// characters fit. A text that fits returns its length, and 0 means no break was made.
int WrapAtBlanks(const QString &s, int width, QString &r)
{
    r = s;
    const qsizetype length = s.size();
    if (width >= length)
        return int(length);
    if (width <= 0)
        return 0;
    // Positions count from 1 as the breaks are reported.
    qsizetype p = width;
    qsizetype lastBreak = 0;
    for (;;) {
        // Testing p against lastBreak first keeps the index from falling below 0.
        while (p != lastBreak && r[p - 1] != u' ')
            --p;
        // No blank since the last break: the word is wider than the line, and the rest stays
        // unwrapped.
        if (p == lastBreak)
            break;
        r[p - 1] = u'\r';
        lastBreak = p;
        if (p + width >= length)
            break;
        p += width;
    }
    return int(lastBreak);
}

int WrapAtBlanksDefault(const QString &s, QString &r)
{
    return WrapAtBlanks(s, gLineWidth, r);
}

QString wrapEachLineAtBlanks(const QString &text, int width)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineEnd);
    for (QString &line : lines) {
        // The indent is set aside so that its blanks cannot be taken as break points, and its
        // length is taken off the width.
        qsizetype indent = 0;
        while (indent < line.size() && line.at(indent) == u' ')
            ++indent;
        QString wrapped;
        WrapAtBlanks(line.mid(indent), std::max(1, width - int(indent)), wrapped);
        line = line.left(indent) + wrapped;
    }
    // Original line ends become CR LF, while breaks added by wrapping are a lone CR.
    return lines.join(QStringLiteral("\r\n"));
}

// --- Windows ---

void SetLockUpdateHook(LockUpdateHook hook)
{
    lockUpdateHook() = std::move(hook);
}

// A window locks and null unlocks. The result is the hook's answer on the outermost call and false
// on nested ones, so false does not mean that the lock was not counted.
bool LockUpdate(QObject *window)
{
    const LockUpdateHook &hook = lockUpdateHook();
    if (window) {
        bool done = false;
        if (gUpdateLockCount == 0) {
            lockedWindow() = window;
            done = hook && hook(window, true);
        }
        ++gUpdateLockCount;
        return done;
    }
    // An unlock without a lock must not leave the count below zero, or every
    // later lock would be skipped.
    if (gUpdateLockCount <= 0) {
        gUpdateLockCount = 0;
        return false;
    }
    --gUpdateLockCount;
    if (gUpdateLockCount > 0)
        return false;
    QObject *locked = lockedWindow();
    // Count and window are already reset when the hook runs, so a lock taken from inside it starts
    // afresh.
    lockedWindow() = nullptr;
    return hook && hook(locked, false);
}
