/*
 * Multiplies the area by its K3 table factor in double; throws while the table isn't loaded.
 */
#include "TabulkaK3.h"

#include "Errors.h"
#include "Tabulky04.h"

double VypoctiSk(float S, float hs)
{
    if (!gTabulkaK3)
        throw Exception(QStringLiteral("Tabulky normy ČSN 73 0804 nejsou načteny."));
    return double(S) * gTabulkaK3->K3(S, hs);
}
