/*
 * Turns the number of a standard into one of two families and creates the compartment or room
 * class belonging to it.
 */
#include "items/NormaFactory.h"

#include "csn0802/Objekty02.h"
#include "csn0804/Objekty04.h"

int RodinaNormy(int norma)
{
    switch (norma) {
    case 4:
    case 42:
    case 45:
    case 344:
        return 4;
    // Unlisted numbers fall here too: 99 gives family 2, although JeZnamaNorma refuses it.
    default:
        return 2;
    }
}

bool JeZnamaNorma(int norma)
{
    // Must also list each number RodinaNormy places in family 4.
    switch (norma) {
    case 2:
    case 33:
    case 35:
    case 342:
    case 4:
    case 42:
    case 45:
    case 344:
        return true;
    default:
        return false;
    }
}

tUsek *CreateUsek(int norma, const QString &name, IVypocet *Okno)
{
    if (RodinaNormy(norma) == 4)
        return NewPol<tUsek04>(name, Okno);
    return NewPol<tUsek02>(name, Okno);
}

tMistnost *CreateMistnost(int norma, const QString &name, IVypocet *Okno)
{
    if (RodinaNormy(norma) == 4)
        return NewPol<tMistnost04>(name, Okno);
    return NewPol<tMistnost02>(name, Okno);
}
