/*
 * Reads the two table texts into lists of values by column and interpolates k from them. The
 * constructor consumes each text strictly in order: the counts, the axes, then the rows. K chooses
 * the table by Sm and interpolates along n first, then along hs where the table has it, and along
 * Sm last.
 */
#include "tables/TabulkaE.h"

#include "Errors.h"
#include "Tabulka.h"

namespace {

int countOf(tTabulka &t)
{
    const int n = t.AddInteger();
    if (n < 1)
        throw EConvertError(QStringLiteral("Tabulka součinitele k má neplatné záhlaví."));
    return n;
}

float fieldOf(tTabulka &t)
{
    const double v = t.Get();
    if (v < 0)
        throw Exception(QStringLiteral("Chyba při načítání tabulky Cx"));
    return float(v);
}

// Makes the next axis line current in t.Radek and takes count fields off it, so the calls must
// follow the order of the axes in the text.
QList<float> axisOf(tTabulka &t, int count)
{
    t.Radek = t.AddValue();
    QList<float> axis;
    for (int i = 0; i < count; ++i)
        axis.append(fieldOf(t));
    return axis;
}

// Rows of n, each followed by one value per column.
void readRows(tTabulka &t, int rows, int columns, QList<float> &n, QList<QList<float>> &values)
{
    values.resize(columns);
    for (int r = 0; r < rows; ++r) {
        t.Radek = t.AddLine();
        n.append(fieldOf(t));
        for (int c = 0; c < columns; ++c)
            values[c].append(fieldOf(t));
    }
}

double alongN(const QList<float> &values, const QList<float> &n, int lo, int hi, double x)
{
    return Interpolate(values[lo], values[hi], n[lo], n[hi], x);
}

} // namespace

tTabulkaE::tTabulkaE(const QStringList &S1, const QStringList &S2)
{
    tTabulka e1(S1);
    const int rows1 = countOf(e1);
    const int columns1 = countOf(e1);
    Sm1 = axisOf(e1, columns1);
    readRows(e1, rows1, columns1, n1, K1);

    tTabulka e2(S2);
    const int rows2 = countOf(e2);
    const int columnsSm = countOf(e2);
    const int columnsHs = countOf(e2);
    SirkaHs = columnsHs - 1;
    Sm2 = axisOf(e2, columnsSm);
    hs2 = axisOf(e2, columnsHs);
    // Within a row the hs values of one Sm stand together: with 3 hs columns, Sm index 1 and hs
    // index 2 lie in column 1 × 3 + 2 = 5.
    readRows(e2, rows2, columnsSm * columnsHs, n2, K2);
}

double tTabulkaE::K(double Sm, double Hs, double n) const
{
    // Exactly 500 still belongs to the first table, where Hs has no effect.
    if (Sm <= 500) {
        int n0 = 0, n1i = 0, s0 = 0, s1 = 0;
        FindBracket(n1, n, n0, n1i);
        FindBracket(Sm1, Sm, s0, s1);
        return Interpolate(alongN(K1[s0], n1, n0, n1i, n), alongN(K1[s1], n1, n0, n1i, n), Sm1[s0], Sm1[s1], Sm);
    }
    int n0 = 0, n1i = 0, s0 = 0, s1 = 0, h0 = 0, h1 = 0;
    FindBracket(n2, n, n0, n1i);
    FindBracket(Sm2, Sm, s0, s1);
    FindBracket(hs2, Hs, h0, h1);
    auto at = [&](int s, int h) { return alongN(K2[s * (SirkaHs + 1) + h], n2, n0, n1i, n); };
    auto atSm = [&](int s) { return Interpolate(at(s, h0), at(s, h1), hs2[h0], hs2[h1], Hs); };
    return Interpolate(atSm(s0), atSm(s1), Sm2[s0], Sm2[s1], Sm);
}
