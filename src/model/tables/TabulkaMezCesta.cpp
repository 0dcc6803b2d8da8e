/*
 * Reads limit lengths by A, one column for each kind of route, and interpolates along A within the
 * column that the two flags select.
 */
#include "tables/TabulkaMezCesta.h"

#include "Errors.h"
#include "tables/TableTexts.h"

tTabulkaMezCesta::tTabulkaMezCesta(const QStringList &S)
    : tTabulka(S)
{
    const int rows = AddInteger();
    const int columns = AddInteger();
    if (rows < 1 || columns < 1)
        throw EConvertError(QStringLiteral("Tabulka mezních délek únikových cest má neplatné záhlaví."));
    fMezCesta.resize(columns);
    for (int r = 0; r < rows; ++r) {
        Radek = AddLine();
        fA.append(float(Get()));
        for (int c = 0; c < columns; ++c)
            fMezCesta[c].append(float(Get()));
    }
}

double tTabulkaMezCesta::MezDelka(double A, bool ViceCest, bool Podzemi) const
{
    // The flags add up to the column: several routes underground give 1 + 2 = 3, which needs a
    // text with four columns.
    const int column = (ViceCest ? 1 : 0) + (Podzemi ? 2 : 0);
    CheckTableIndex(column, fMezCesta.size());
    int lo = 0, hi = 0;
    FindBracket(fA, A, lo, hi);
    return Interpolate(fMezCesta[column][lo], fMezCesta[column][hi], fA[lo], fA[hi], A);
}
