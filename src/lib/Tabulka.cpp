/*
 * Reads tables of tab-separated numbers and interpolates in them. tTabulka is a cursor: AddLine
 * steps through the lines, while GetString and Get consume the fields of the row held in Radek.
 * The constructor of tTabulka3 uses it to fill two key lists and a grid, which Hodnota then
 * searches with FindBracket and blends with Interpolate. Empty cells travel as the NoValue marker
 * right into the result, so callers must test it with IsNoValue before calculating with it.
 */
#include "Tabulka.h"

#include "Common.h"
#include "Errors.h"
#include "Numbers.h"
#include "TextCodec.h"

#include <QFile>

#include <cmath>

namespace {

// Counts beyond this are a damaged text, not a table of a standard; refusing
// them keeps a bad file from allocating without bound.
constexpr int kMaxColumns = 10000;

// The value of the first line whose name (the text before "=") is `name`,
// compared as the string lists of the tables always did: ignoring case.
QString valueOfName(const QStringList &lines, const QString &name)
{
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    // An unknown name gives an empty text, which the constructor of tTabulka3 then cannot convert
    // to a count.
    return QString();
}

// The name of header line i, or the whole line when it has no "="; unlike
// NameOfLine a missing line is an error, as a table needs both header lines.
QString headerName(const QStringList &lines, int i)
{
    if (i >= lines.size())
        throw Exception(QStringLiteral("Tabulka nemá záhlaví."));
    const qsizetype eq = lines[i].indexOf(u'=');
    return eq >= 0 ? lines[i].left(eq) : lines[i];
}

// Serves both public overloads by comparing in double. An interval includes its upper key: with
// keys 10, 20, 30, X = 20 gives 0 and 1, X = 25 gives 1 and 2, X = 5 gives 0 and 0, and X = 35
// gives 2 and 2. The list must not be empty.
template<typename Key>
void findBracket(const QList<Key> &keys, double X, int &Lo, int &Hi)
{
    const int n = int(keys.size()) - 1;
    Q_ASSERT(n >= 0);
    if (n <= 0) {
        Lo = Hi = 0;
        return;
    }
    int i = 0;
    while (i < n) {
        if (i == 0 ? X <= double(keys[0]) : (double(keys[i - 1]) < X && X <= double(keys[i])))
            break;
        ++i;
    }
    if (i == 0) {
        Lo = Hi = 0;
    } else if (i == n) {
        // The loop stops before testing the last interval, so i == n means either inside it or
        // beyond the last key.
        if (X <= double(keys[n])) {
            Lo = n - 1;
            Hi = n;
        } else {
            Lo = Hi = n;
        }
    } else {
        Lo = i - 1;
        Hi = i;
    }
}

} // namespace

bool IsNoValue(double v)
{
    // Exact comparison works because the marker is copied, not calculated. Widening a stored float
    // back to double does not restore the lost digits, hence the second test.
    return v == NoValue || v == double(float(NoValue));
}

tTabulka::tTabulka(const QStringList &S)
    : aStrings(S)
{
}

QStringList tTabulka::LinesOfFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Soubor %1 nelze otevřít.").arg(fileName));
    // A table text written by hand may carry a byte-order mark.
    return SplitTextLines(DecodeText(file.readAll()));
}

QList<QList<float>> tTabulka::GetRows(int rows, int columns)
{
    QList<QList<float>> t;
    for (int r = 0; r < rows; ++r) {
        // Taking a new line replaces whatever the previous row left in Radek, so surplus fields do
        // not leak into the next row.
        Radek = AddLine();
        QList<float> row;
        for (int c = 0; c < columns; ++c)
            row.append(float(Get()));
        t.append(row);
    }
    return t;
}

QString tTabulka::AddLine()
{
    if (aLine < 0 || aLine >= aStrings.size())
        throw Exception(QStringLiteral("Tabulka nemá řádek %1.").arg(aLine + 1));
    RadekCislo = aLine + 1;
    return aStrings[aLine++];
}

QString tTabulka::AddValue()
{
    const QString line = AddLine();
    // Without "=" indexOf gives -1, so the text starts at 0 and the whole line is the value.
    return line.mid(line.indexOf(u'=') + 1, 4095);
}

QString tTabulka::MyTrim(const QString &V)
{
    QString s = V.trimmed();
    s.remove(u'\t');
    // Because of this "0", an empty value such as "name=" is read by AddInteger and AddFloat as 0,
    // not as their -1.
    return s.isEmpty() ? QStringLiteral("0") : s;
}

int tTabulka::AddInteger()
{
    // Tested here because AddLine would raise an exception at the end of the text; the cursor
    // stays where it is.
    if (aLine < 0 || aLine >= aStrings.size())
        return -1;
    return StrToIntDef(MyTrim(AddValue()), -1);
}

double tTabulka::AddFloat()
{
    if (aLine < 0 || aLine >= aStrings.size())
        return -1;
    return StrToFloatDef(MyTrim(AddValue()), -1);
}

QString tTabulka::GetString()
{
    const qsizetype tab = Radek.indexOf(u'\t');
    if (tab < 0)
        return Radek;
    const QString field = Radek.left(tab);
    // A tab at the end of a row leaves Radek empty, so further fields are empty cells instead of
    // repeats of the last value.
    Radek.remove(0, tab + 1);
    return field;
}

double tTabulka::Get()
{
    const QString field = GetString();
    // A field of blanks alone is an empty cell too, not a conversion error.
    if (field.trimmed().isEmpty())
        return NeniHodnota;
    double v = 0;
    if (!TryStrToFloat(field, v)) {
        if (RadekCislo > 0)
            throw EConvertError(QStringLiteral("řádek %1: '%2' není platné číslo").arg(RadekCislo).arg(field));
        throw EConvertError(QStringLiteral("'%1' není platné číslo").arg(field));
    }
    return v;
}

tTabulka3::tTabulka3(const QStringList &S)
    : tTabulka(S)
{
    const int rows = StrToInt(valueOfName(aStrings, headerName(aStrings, 0)));
    const int columns = StrToInt(valueOfName(aStrings, headerName(aStrings, 1)));
    if (rows < 1 || columns < 1 || columns > kMaxColumns)
        throw EConvertError(QStringLiteral("Tabulka má neplatné rozměry (%1 × %2).").arg(rows).arg(columns));
    // Two header lines and the key line come before the data, so 2 rows need at least 5 lines.
    // Together with the column limit this bounds the sizes before anything is allocated.
    if (rows > aStrings.size() - 3)
        throw Exception(QStringLiteral("Tabulka má méně řádků, než udává její záhlaví."));

    // Both hold the last index, not the count.
    fVyska = rows - 1;
    fSirka = columns - 1;
    fSloupec.resize(rows);
    fRadek.resize(columns);
    fHodnota.resize(columns);
    for (QList<float> &column : fHodnota)
        column.resize(rows);

    // Skips the two counts; AddValue then drops the name before "=" and leaves just the header
    // keys in Radek.
    aLine = 2;
    Radek = AddValue();
    for (int j = 0; j < columns; ++j)
        fRadek[j] = float(Get());

    for (int i = 0; i < rows; ++i) {
        // Data lines start with their key and have no name, so they are taken whole, past the
        // cursor. RadekCislo is therefore set by hand: i = 0 is index 3, the fourth line.
        Radek = aStrings[i + 3];
        RadekCislo = i + 4;
        fSloupec[i] = float(Get());
        for (int j = 0; j < columns; ++j)
            fHodnota[j][i] = float(Get());
    }
}

tTabulka3 tTabulka3::CreateFromFile(const QString &fileName)
{
    return tTabulka3(LinesOfFile(fileName));
}

double tTabulka3::Hodnota(double sloupec, double radek) const
{
    int i0 = 0, i1 = 0, j0 = 0, j1 = 0;
    FindBracket(fSloupec, sloupec, i0, i1);
    FindBracket(fRadek, radek, j0, j1);
    // Blends along the header first, then between the two data lines. Halfway on both axes, with
    // cells 2 and 4 in one line and 6 and 8 in the next, lower is 3, upper is 7 and the result is
    // 5.
    const double lower = Interpolate(fHodnota[j0][i0], fHodnota[j1][i0], fRadek[j0], fRadek[j1], radek);
    const double upper = Interpolate(fHodnota[j0][i1], fHodnota[j1][i1], fRadek[j0], fRadek[j1], radek);
    return Interpolate(lower, upper, fSloupec[i0], fSloupec[i1], sloupec);
}

bool tTabulka3::Plati(double sloupec, double radek) const
{
    return PlatiSloupec(sloupec) && PlatiRadek(radek);
}

bool tTabulka3::PlatiRadek(double radek) const
{
    // Rounding first accepts a value that passes the limit only by digits the user does not see;
    // Hodnota clamps such a value to the edge.
    const double r = RoundByFormat(radek);
    return MinRadku() <= r && r <= MaxRadku();
}

bool tTabulka3::PlatiSloupec(double sloupec) const
{
    const double s = RoundByFormat(sloupec);
    return MinSloupce() <= s && s <= MaxSloupce();
}

void FindBracket(const QList<float> &keys, double X, int &Lo, int &Hi)
{
    findBracket(keys, X, Lo, Hi);
}

void FindBracket(const QList<double> &keys, double X, int &Lo, int &Hi)
{
    findBracket(keys, X, Lo, Hi);
}

double Interpolate(double Y1, double Y2, double X1, double X2, double X)
{
    // One empty neighbour makes the result empty, even when X lies exactly on the other key.
    if (IsNoValue(Y1) || IsNoValue(Y2) || IsNoValue(X1) || IsNoValue(X2))
        return NoValue;
    // Equal keys come from FindBracket at the edges; returning Y1 clamps the value and avoids
    // dividing by zero.
    if (X1 == X2)
        return Y1;
    return Y1 + (Y2 - Y1) / (X2 - X1) * (X - X1);
}
