/*
 * Reads two tables from one text, each as counts, an axis line and rows, and interpolates K in
 * them along the axis. The route and the direction of escape are not interpolated: they pick the
 * row.
 */
#include "tables/TabulkaK.h"

#include "Errors.h"
#include "Numbers.h"
#include "tables/TableTexts.h"

namespace {

int countOf(tTabulka &t)
{
    const int n = t.AddInteger();
    if (n < 1)
        throw EConvertError(QStringLiteral("Tabulka únikových pruhů má neplatné záhlaví."));
    return n;
}

} // namespace

tTabulkaK::tTabulkaK(const QStringList &S)
    : tTabulka(S)
{
    const int rows1 = countOf(*this);
    const int keys1 = countOf(*this);
    // The axis line may hold fewer keys than its count: the last one repeats.
    Radek = AddValue();
    for (int i = 0; i < keys1; ++i)
        fA.append(float(Get()));
    fNechranena = GetRows(rows1, keys1);

    const int rows2 = countOf(*this);
    const int keys2 = countOf(*this);
    Radek = AddValue();
    // The axis is kept as text and as numbers for the look-up; a text that is not a number gets
    // the key 0.
    for (int i = 0; i < keys2; ++i) {
        fSPB.append(GetString());
        fSPBKeys.append(float(StrToFloatDef(fSPB.last(), 0)));
    }
    fChranena = GetRows(rows2, keys2);
}

double tTabulkaK::Nechranena(double A, bool ViceCest, int ZpusobUniku) const
{
    // Three rows for a single route, then three for more: several routes leading down give 1 + 3 =
    // row 4.
    const int row = std::max(ZpusobUniku, 0) + (ViceCest ? 3 : 0);
    CheckTableIndex(row, fNechranena.size());
    int lo = 0, hi = 0;
    FindBracket(fA, A, lo, hi);
    return Interpolate(fNechranena[row][lo], fNechranena[row][hi], fA[lo], fA[hi], A);
}

double tTabulkaK::Chranena(int SPB, int TypCesty, int ZpusobUniku) const
{
    const int row = std::max(ZpusobUniku, 0) + 3 * TypCesty;
    CheckTableIndex(row, fChranena.size());
    // The index counts from 0 and the axis from 1, so index 2 is looked up as degree 3.
    const double key = SPB + 1;
    int lo = 0, hi = 0;
    FindBracket(fSPBKeys, key, lo, hi);
    return Interpolate(fChranena[row][lo], fChranena[row][hi], fSPBKeys[lo], fSPBKeys[hi], key);
}
