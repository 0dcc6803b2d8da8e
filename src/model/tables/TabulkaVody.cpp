/*
 * Keeps a table of texts row by row and hands out one row by its class number, converting none of
 * the cells to numbers.
 */
#include "tables/TabulkaVody.h"

#include "Errors.h"
#include "tables/TableTexts.h"

tTabulkaVody::tTabulkaVody(const QStringList &S)
    : tTabulka(S)
{
    // The column count stands before the row count.
    const int columns = AddInteger();
    const int rows = AddInteger();
    if (columns < 1 || rows < 1)
        throw EConvertError(QStringLiteral("Tabulka požární vody má neplatné záhlaví."));
    for (int r = 0; r < rows; ++r) {
        Radek = AddLine();
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row.append(GetString());
        fVoda.append(row);
    }
}

QStringList tTabulkaVody::Voda(int stupen) const
{
    // Classes count from 1: class 3 is row 2.
    CheckTableIndex(stupen - 1, fVoda.size());
    return fVoda[stupen - 1];
}
