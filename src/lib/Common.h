#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

// Shared routines of the calculation units and windows.

// Names of the fire-safety degrees by number; 0 means unknown.
extern const QString gNazvySPB[11];
// Line width of WrapAtBlanksDefault.
extern quint16 gLineWidth;
// Nesting depth of LockUpdate.
extern int gUpdateLockCount;

// --- Numbers ---

// X as it is displayed: formatted with the result format of the current run
// (CurrentResultFormat) and read back, so that limits of the standards compare
// what the user sees. Infinities and NaN pass through unchanged.
double RoundByFormat(double x);

// 0 when A and B are equal as displayed, 1 when A is greater, 2 when smaller.
int CompareRounded(double a, double b);

// X as the nearest whole number when it differs from it only by the error of
// a float's last digit, else X unchanged: what rounding up or a comparison
// with a whole limit must see of a computed value.
double snapToWhole(double x);
// The smallest integer not below X (X taken by snapToWhole first).
int CeilInt(double x);
// Up to the next multiple of 0,5 (toward zero first, then one half step up;
// twice X taken by snapToWhole first).
double CeilHalf(double x);
// Down toward zero to a multiple of 0,5.
double FloorHalf(double x);
// A per cent of B.
double Percent(double a, double b);
// Width of N escape units in metres.
double SirkaPruhu(double n);

// --- Texts ---

// S without any no-break space (U+00A0); ordinary blanks stay.
QString RemoveBlanks(const QString &s);

// S without the blanks and control characters (codes up to the blank) at
// either end; a no-break space is not trimmed.
QStringView TrimBlanks(QStringView s);

// The key of a computed value: the name in angle brackets.
QString ResultKey(const QString &name);
QString ResultKey2(const QString &name, const QString &other);

// A hook for tracing calculations; does nothing.
inline void TraceText(const QString &) {}

// Kind of value the last placeholder of F takes: 1 float (f, n), 2 integer
// (d, x), 3 text (s), 0 none or another conversion.
int FormatValueType(const QString &f);

// The lines of Text (trailing empty ones dropped), each between two copies of
// Quote, joined with ", "; with useA the last one joins with " a ".
QString JoinList(const QString &text, const QString &quote, bool useA);

// The text between the first "(" and the last ")", trimmed; S trimmed when it
// has no "(".
QString ParenContent(const QString &s);

QString TrimTrailingTabs(const QString &s);
// The first character upper-cased and at most 1024 further characters.
QString UpperFirst(const QString &s);
// A control's caption as running text: no "&" or ":", a leading "-" dropped,
// otherwise capitalised.
QString CaptionToText(const QString &s);
// A caption as a hint: trimmed, capitalised, no "&".
QString CaptionToHint(const QString &s);
// The first "[…]" of S (a unit in a caption), or "[-]".
QString BracketedPart(const QString &s);

// S between double quotes when it is not empty, does not begin with a double
// quote and holds no comma, so that a plain one-line text reads back as one
// comma-text item; otherwise S.
QString QuoteText(const QString &s);

// The value of "Name" among "name=value" lines (names in any letter case).
QString GetNameValue(const QStringList &lines);
// "[…]" after trimming, with its first "]" at the end.
bool IsSectionLine(QStringView s);
// Removes the line SectionLine (any letter case) and the lines after it up to
// the next section line from L and returns those following lines.
QStringList CutSectionLines(const QString &sectionLine, QStringList &lines);

// Long form of a short (8.3) file name. Linux has no short names, and the
// program's own file names hold "~", so the path is returned unchanged.
QString ExpandShortPath(const QString &path);

// The first clipboard line of copied list items: the marker and Tag as eight
// upper-case hexadecimal digits.
QString ListClipboardMarker(int tag);

// Control characters 1 to 13 as the Windows-1250 characters of bytes 161 to
// 173, so that table rows with their column marks fit into one stored value,
// and back (bytes 161 to 174 become 1 to 14).
QString MaskControlChars(const QString &s);
QString UnmaskControlChars(const QString &s);

// Column N (from 0) of a table row in which column k ends with the character
// of code k + 1; at most 255 characters when the end mark is missing.
QString RowColumnText(int n, const QString &row);

// R is S with blanks turned into carriage returns so that no line is longer
// than Width, searching back from each limit; stops at a stretch of Width
// characters without a blank. Returns the position (from 1) of the last break,
// 0 when none was made, or the length of S when it already fits.
int WrapAtBlanks(const QString &s, int width, QString &r);
int WrapAtBlanksDefault(const QString &s, QString &r);
// TEXT with each of its lines (ended by CR LF, CR or LF) wrapped on its own
// by WrapAtBlanks to WIDTH characters, its leading blanks kept as its indent
// and never taken for a break; the lines joined by CR LF. WrapAtBlanks over
// the whole text counts across the line ends and can break at an indent,
// leaving an empty line before the indented one.
QString wrapEachLineAtBlanks(const QString &text, int width);

// --- Windows ---

// Suppresses redrawing of a window, nested: a window locks on the first call
// only; nullptr unlocks when the last lock is released. True when a lock or
// unlock was made and succeeded. The widgets layer does the drawing part
// through the hook (lock = false unlocks the window that was locked); with no
// hook nothing is locked.
using LockUpdateHook = std::function<bool(QObject *window, bool lock)>;
void SetLockUpdateHook(LockUpdateHook hook);
bool LockUpdate(QObject *window);
