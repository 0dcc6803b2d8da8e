/*
 * Looks up D+ only inside the table: both arguments are checked against the axis ends, which still
 * count as inside.
 */
#include "tables/TabulkaDPlus.h"

#include "Errors.h"
#include "Format.h"

double tTabulkaDPlus::Dplus(double Hu, double Li) const
{
    // Negated so that NaN, which fails both comparisons, is refused too.
    if (!(Hu >= MinSloupce() && Hu <= MaxSloupce()))
        throw Exception(Format(QStringLiteral("Hodnota výšky je mimo rozsah tabulky (min=%n, max=%n)!"),
                               {MinSloupce(), MaxSloupce()}));
    if (!(Li >= MinRadku() && Li <= MaxRadku()))
        throw Exception(Format(QStringLiteral("Hodnota délky je mimo rozsah tabulky (min=%n, max=%n)!"),
                               {MinRadku(), MaxRadku()}));
    return Hodnota(Hu, Li);
}
