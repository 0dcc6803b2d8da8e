/*
 * Reads four coefficient tables from one text and looks a value up by floor area, fire height and
 * Z. The column count is read once and shared by the four, while each table brings its own row
 * count.
 */
#include "tables/TabulkaProC.h"

#include "Common.h"
#include "Errors.h"
#include "tables/TableTexts.h"

tTabulkaC::tTabulkaC(const QStringList &S)
    : tTabulka(S)
{
    const int columns = AddInteger();
    if (columns < 1)
        throw EConvertError(QStringLiteral("Tabulka součinitele c má neplatné záhlaví."));
    fC1 = readTable(columns);
    fC2 = readTable(columns);
    fC3 = readTable(columns);
    fC4 = readTable(columns);
}

tTabulkaC::Table tTabulkaC::readTable(int columns)
{
    const int rows = AddInteger();
    if (rows < 1)
        throw EConvertError(QStringLiteral("Tabulka součinitele c má neplatné záhlaví."));
    return GetRows(rows, columns);
}

double tTabulkaC::c(const Table &t, double S, double hp, double Z)
{
    // The limits compare what the user sees.
    const double s = RoundByFormat(S);
    const double h = RoundByFormat(hp);
    const int row = s <= 250 ? 0 : s <= 500 ? 1 : s <= 1000 ? 2 : 3;
    const int heightClass = h <= RoundByFormat(22.5) ? 0 : h <= RoundByFormat(45) ? 1 : 2;
    // Each height class has two columns: h = 30 with Z = 1 gives class 1 and column 2, any other Z
    // column 3.
    const int column = 2 * heightClass + (Z == 1 ? 0 : 1);
    CheckTableIndex(row, t.size());
    CheckTableIndex(column, t[row].size());
    return t[row][column];
}
