/*
 * Reads three tables that stand one after another in one text and interpolates the largest length
 * and width in one of them. The construction type picks the table, the storeys, height or
 * restriction pick a pair of columns, and A is the axis.
 */
#include "tables/TabulkaMaxRozm.h"

#include "Errors.h"
#include "tables/TableTexts.h"

tTabulkaMaxRozm::tTabulkaMaxRozm(const QStringList &S)
    : tTabulka(S)
{
    const int rows = AddInteger();
    const int columns1 = AddInteger();
    const int columns2 = AddInteger();
    if (rows < 1 || columns1 < 1 || columns2 < 1)
        throw EConvertError(QStringLiteral("Tabulka největších rozměrů požárních úseků má neplatné záhlaví."));
    // The order is that of the text; only the first table carries the keys of A, and the others
    // match them by row number.
    fMaxNehorlave = readColumns(rows, columns1, true);
    fmaxSmisene = readColumns(rows, columns2, false);
    fMaxHorlave = readColumns(rows, columns2, false);
}

tTabulkaMaxRozm::Columns tTabulkaMaxRozm::readColumns(int rows, int columns, bool withAxis)
{
    Columns t(columns);
    for (int r = 0; r < rows; ++r) {
        Radek = AddLine();
        if (withAxis)
            fA.append(float(Get()));
        for (int c = 0; c < columns; ++c)
            t[c].append(float(Get()));
    }
    return t;
}

rMaxRozm tTabulkaMaxRozm::MaxRozmer(double A, double Hp, int PocetPodlaziObjektu, int TypKonstrukce,
                                    bool JEOmezeni_34_5_4) const
{
    rMaxRozm result;
    const Columns *table = nullptr;
    int pair = 0;
    switch (TypKonstrukce) {
    case 0:
        table = &fMaxNehorlave;
        // A single storey takes pair 0 whatever its height; otherwise Hp 22.5 gives 1, 30 gives 2
        // and 50 gives 3.
        pair = PocetPodlaziObjektu == 1 ? 0 : Hp <= 22.5 ? 1 : Hp <= 45 ? 2 : 3;
        break;
    case 1:
        table = &fmaxSmisene;
        pair = (JEOmezeni_34_5_4 || PocetPodlaziObjektu > 1) ? 1 : 0;
        break;
    case 2:
        table = &fMaxHorlave;
        pair = PocetPodlaziObjektu == 1 ? 0 : 1;
        break;
    default:
        // An unknown construction type yields 0 for both sizes.
        return result;
    }
    // Checking the width column covers the length column just before it.
    CheckTableIndex(2 * pair + 1, table->size());
    int lo = 0, hi = 0;
    FindBracket(fA, A, lo, hi);
    const QList<float> &length = (*table)[2 * pair];
    const QList<float> &width = (*table)[2 * pair + 1];
    result.Sirka = Interpolate(length[lo], length[hi], fA[lo], fA[hi], A);
    result.Vyska = Interpolate(width[lo], width[hi], fA[lo], fA[hi], A);
    return result;
}
