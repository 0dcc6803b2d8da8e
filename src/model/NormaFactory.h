#pragma once

#include "Mistnost.h"
#include "Usek.h"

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

// A compartment that runs only the steps both families share: the rooms,
// their sums and candidates, the floor area that counts. It stores the area
// as the result "S", and its error text like the families do.
class tUsekObecny : public tUsek
{
    Q_OBJECT

public:
    tUsekObecny(const QString &iName, IVypocet *AOwner);

    void Vypocet() override;
    QString GetResult() override;
    double Zatizeni34() override;
    bool JeEPS() override;
};

// A room with the inputs both families share; no room is judged apart.
class tMistnostObecna : public tMistnost
{
    Q_OBJECT

public:
    tMistnostObecna(const QString &iName, IVypocet *AOwner);

    void Vypocet() override;
    QString GetResult() override;
    bool JeKandidat() override;
    bool JeVyssi() override;
    void PrintHeadTabObsahu(tTisk *Prn) override;
    void PrintTabObsahu(tTisk *Prn) override;
};
