#pragma once

// A compartment and a room that do only what both standard families share,
// so that the project's reading and computing order is tested apart from
// either family's calculation.

#include "Errors.h"
#include "items/Mistnost.h"
#include "usek/Usek.h"

// A compartment that runs only the steps both families share: the rooms,
// their sums and candidates, the floor area that counts. It stores the area
// as the result "S", and its error text like the families do.
class tUsekObecny : public tUsek
{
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
public:
    tMistnostObecna(const QString &iName, IVypocet *AOwner);

    void Vypocet() override;
    QString GetResult() override;
    bool JeKandidat() override;
    bool JeVyssi() override;
    void PrintHeadTabObsahu(tTisk *Prn) override;
    void PrintTabObsahu(tTisk *Prn) override;
};

// --- tUsekObecny ---------------------------------------------------------------------

inline tUsekObecny::tUsekObecny(const QString &iName, IVypocet *AOwner) : tUsek(iName, AOwner) {}

inline void tUsekObecny::Vypocet()
{
    CalculateStoringError(this, [this] {
        tUsek::Vypocet();
        NajdiKandidaty();
        VypoctiPlochuUseku(50);
        VypoctiKandidaty();
        WriteResult(QStringLiteral("S"), CelyUsek.S);
    });
    WriteResult(QStringLiteral("OkVypocet"), OkVypocet());
    WriteVypocet();
}

inline QString tUsekObecny::GetResult()
{
    return ErrorStr();
}

// No change of building is judged without a family's fire load.
inline double tUsekObecny::Zatizeni34()
{
    return 0;
}

inline bool tUsekObecny::JeEPS()
{
    return false;
}

// --- tMistnostObecna -----------------------------------------------------------------

inline tMistnostObecna::tMistnostObecna(const QString &iName, IVypocet *AOwner) : tMistnost(iName, AOwner) {}

inline void tMistnostObecna::Vypocet()
{
    tMistnost::Vypocet();
    WriteResult(QStringLiteral("OkVypocet"), OkVypocet());
}

inline QString tMistnostObecna::GetResult()
{
    return ErrorStr();
}

inline bool tMistnostObecna::JeKandidat()
{
    return false;
}

inline bool tMistnostObecna::JeVyssi()
{
    return false;
}

// The contents table belongs to the families.
inline void tMistnostObecna::PrintHeadTabObsahu(tTisk *) {}

inline void tMistnostObecna::PrintTabObsahu(tTisk *) {}
