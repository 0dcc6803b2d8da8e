/*
 * Multiplies the floor area by k3 looked up in gTabulkaK3.
 */
#include "tables/TabulkaK3.h"

#include "tables/TableTexts.h"
#include "tables/Tabulky04.h"

double VypoctiSk(float S, float hs)
{
    PotrebujeTabulky(gTabulkaK3, 804);
    return double(S) * gTabulkaK3->K3(S, hs);
}
