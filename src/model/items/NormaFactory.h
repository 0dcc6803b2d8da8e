#pragma once

#include "items/Mistnost.h"
#include "usek/Usek.h"

// The choice of item classes by standard code. Codes 2, 33, 35 and 342 are
// computed after the ČSN 73 0802 family, codes 4, 42, 45 and 344 after the
// ČSN 73 0804 family; any other code falls back to ČSN 73 0802, as the
// project window does when it opens a calculation window.

// 2 or 4: the family of the code (the fallback included).
int RodinaNormy(int norma);
// Whether the code belongs to one of the two families.
bool JeZnamaNorma(int norma);

// A compartment or room of the class that computes the code, created through
// NewPol with the calculation window Okno as owner.
tUsek *CreateUsek(int norma, const QString &name, IVypocet *Okno);
tMistnost *CreateMistnost(int norma, const QString &name, IVypocet *Okno);
