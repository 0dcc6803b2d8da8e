/*
 * Parses three blocks of limits, one per construction type, and finds the fire-safety degree in
 * them. The constructor reads the three counts, the degree names, the blocks and the notes in the
 * order of the text, so these steps cannot be swapped. A lookup picks the block, then the row by
 * fire load, then walks the degrees from the lowest until a cell admits the height.
 */
#include "tables/TabulkaSPB.h"

#include "Errors.h"
#include "Numbers.h"
#include "tables/TableTexts.h"

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

tTabulkaSPB::Cell cellOf(const QString &field)
{
    tTabulkaSPB::Cell cell;
    cell.text = field;
    // Only what looks like a number is one: "0a" and "> 120 1)" stay texts.
    const bool numeric = (field.size() == 1 && isAsciiDigit(field[0]))
        || (field.size() >= 2 && isAsciiDigit(field[0]) && isAsciiDigit(field[1]));
    double v = 0;
    if (numeric && TryStrToFloat(field, v)) {
        cell.isNumber = true;
        cell.number = float(v);
    }
    return cell;
}

int countOf(tTabulka &t)
{
    const int n = t.AddInteger();
    if (n < 0)
        throw EConvertError(QStringLiteral("Tabulka stupňů požární bezpečnosti má neplatné záhlaví."));
    return n;
}

} // namespace

tTabulkaSPB::tTabulkaSPB(const QStringList &S)
    : tTabulka(S)
{
    const int rows = countOf(*this);
    const int degrees = countOf(*this);
    const int notes = countOf(*this);

    Radek = AddValue();
    for (int i = 0; i < degrees; ++i)
        fSPB.append(GetString());

    fNehorlave = readBlock(rows, degrees);
    fSmisene = readBlock(rows, degrees);
    fHorlave = readBlock(rows, degrees);

    for (int i = 0; i < notes; ++i) {
        Radek = AddLine();
        const QString code = GetString();
        fTXT.append({code, GetString()});
    }
}

tTabulkaSPB::Block tTabulkaSPB::readBlock(int rows, int degrees)
{
    Block block;
    for (int r = 0; r < rows; ++r) {
        Radek = AddLine();
        QList<Cell> row;
        // One cell more than there are degrees, as the load limit stands first: 7 degrees make 8
        // cells.
        for (int c = 0; c <= degrees; ++c)
            row.append(cellOf(GetString().trimmed()));
        block.append(row);
    }
    return block;
}

rSPB tTabulkaSPB::SPB(int TypKonstrukce, double Pvyp, double a, double h) const
{
    rSPB result;
    const Block *block = nullptr;
    switch (TypKonstrukce) {
    case 0: block = &fNehorlave; break;
    case 1: block = &fSmisene; break;
    case 2: block = &fHorlave; break;
    // Index 0 is also the first degree, so only the empty Stupen tells that nothing was found.
    default: return result;
    }
    if (block->isEmpty())
        return result;

    // The last row stands for every load above the limits of the others.
    qsizetype r = 0;
    // A limit belongs to its own row: with limits 15 and 30 before the last row, a load of 15
    // takes row 0, 20 row 1 and 40 row 2. A limit that is a text is passed over.
    while (r < block->size() - 1) {
        const Cell &limit = (*block)[r][0];
        if (limit.isNumber && Pvyp <= limit.number)
            break;
        ++r;
    }
    const QList<Cell> &row = (*block)[r];

    double prev = 0;
    for (int s = 0; s + 1 < row.size(); ++s) {
        const Cell &cell = row[s + 1];
        if (cell.isNumber) {
            if (h > cell.number) {
                prev = cell.number;
                continue;
            }
            // For h of 0 or more, prev is 0 or a limit already exceeded, so only a negative h gets
            // past this test.
            if (prev > h) {
                prev = cell.number;
                continue;
            }
            // With cells 12 and 30, h = 15 passes the first and ends here with index 1; h = 12
            // still gets index 0.
            result.index = s;
            result.Stupen = SPBi(s);
            return result;
        }
        // At any other height this cell is skipped like the texts not named here, and the next
        // degree is tried.
        if (cell.text == u"0a" && h == 0) {
            // An a entered as 1,1 counts as above the limit 1,1 and takes
            // the higher degree (a ≥ 1.1), as the degrees of existing
            // projects were computed.
            const int i = a >= 1.1 ? s + 1 : s;
            result.index = i;
            result.Stupen = SPBi(i);
            return result;
        }
        if (cell.text == u"b.om.") {
            result.index = s;
            result.Stupen = SPBi(s) + QStringLiteral(" bez omezení");
            return result;
        }
        if (cell.text == u"N2") {
            // The sign carries the warning: at s = 2 the index is -2, while the text still names
            // degree 2 counted from 0.
            result.index = -s;
            result.Stupen = SPBi(s) + QStringLiteral(" - POZOR nelze použít pro daný typ konstrukce (N2)");
            return result;
        }
    }
    // No cell admitted the height, so the seventh degree applies.
    result.index = 6;
    result.Stupen = SPBi(6);
    return result;
}

QString tTabulkaSPB::SPBi(int i) const
{
    // An index outside the list gives an empty name, which also covers the step to s + 1 above.
    return fSPB.value(i);
}
