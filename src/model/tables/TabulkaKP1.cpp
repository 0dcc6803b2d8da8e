/*
 * Reads pairs of percentage and kp1 and interpolates between the two pairs around the percentage
 * asked for. Both lists grow together, so one index serves both.
 */
#include "tables/TabulkaKP1.h"

#include "Errors.h"

tTabulkaKP1::tTabulkaKP1(const QStringList &S)
    : tTabulka(S)
{
    const int rows = AddInteger();
    if (rows < 1)
        throw EConvertError(QStringLiteral("Tabulka součinitele kp1 má neplatné záhlaví."));
    for (int i = 0; i < rows; ++i) {
        Radek = AddLine();
        fProc.append(float(Get()));
        fKP1.append(float(Get()));
    }
}

double tTabulkaKP1::KP1(double Proc) const
{
    int lo = 0, hi = 0;
    FindBracket(fProc, Proc, lo, hi);
    return Interpolate(fKP1[lo], fKP1[hi], fProc[lo], fProc[hi], Proc);
}
