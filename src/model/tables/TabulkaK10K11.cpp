/*
 * Reads rows of τe, K10, K11 and IkW and interpolates the three values at a given τe. One bracket
 * on the τe axis serves all three, as the lists grow together row by row.
 */
#include "tables/TabulkaK10K11.h"

#include "Errors.h"

tTabulkaK10K11::tTabulkaK10K11(const QStringList &S)
    : tTabulka(S)
{
    // Has to be taken off before the row count can be read.
    AddLine(); // the caption
    const int rows = AddInteger();
    if (rows < 1)
        throw EConvertError(QStringLiteral("Tabulka součinitelů K10 a K11 má neplatné záhlaví."));
    for (int i = 0; i < rows; ++i) {
        Radek = AddLine();
        fTaue.append(float(Get()));
        fK10.append(float(Get()));
        fK11.append(float(Get()));
        fIkW.append(float(Get()));
    }
}

rK10K11 tTabulkaK10K11::K10K11(double iTauE) const
{
    int lo = 0, hi = 0;
    FindBracket(fTaue, iTauE, lo, hi);
    rK10K11 r;
    r.K10 = Interpolate(fK10[lo], fK10[hi], fTaue[lo], fTaue[hi], iTauE);
    r.K11 = Interpolate(fK11[lo], fK11[hi], fTaue[lo], fTaue[hi], iTauE);
    r.IkW = Interpolate(fIkW[lo], fIkW[hi], fTaue[lo], fTaue[hi], iTauE);
    return r;
}
