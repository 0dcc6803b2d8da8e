/*
 * Maps a standard code to its family and creates the compartment and room objects that compute it.
 * Both factories hand the window to NewPol as owner. The compartment's calculation runs the shared
 * steps in a fixed order, turns an ordinary failure into stored error text, and then saves its
 * status in either case.
 */
#include "NormaFactory.h"

#include "Errors.h"

int RodinaNormy(int norma)
{
    // The fallback is silent: 344 gives 4 and 342 gives 2, but an unknown code such as 7 gives 2
    // as well.
    switch (norma) {
    case 4:
    case 42:
    case 45:
    case 344:
        return 4;
    default:
        return 2;
    }
}

bool JeZnamaNorma(int norma)
{
    // These cases must include each code that RodinaNormy sends to 4; JeZnamaNorma is what tells 7
    // from a real 2.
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

// The families' own classes take over here once they exist; until then both
// families compute what they share.
tUsek *CreateUsek(int norma, const QString &name, IVypocet *Okno)
{
    Q_UNUSED(norma);
    return NewPol<tUsekObecny>(name, Okno);
}

tMistnost *CreateMistnost(int norma, const QString &name, IVypocet *Okno)
{
    Q_UNUSED(norma);
    return NewPol<tMistnostObecna>(name, Okno);
}

// --- tUsekObecny ---------------------------------------------------------------------

tUsekObecny::tUsekObecny(const QString &iName, IVypocet *AOwner) : tUsek(iName, AOwner) {}

void tUsekObecny::Vypocet()
{
    // A failure in one step skips the later ones, including the write of "S".
    try {
        tUsek::Vypocet();
        NajdiKandidaty();
        VypoctiPlochuUseku(50);
        VypoctiKandidaty();
        WriteResult(QStringLiteral("S"), CelyUsek.S);
    } catch (const EVypocetZastaven &) {
        // A stop goes on to the caller before the general handler can store it as an error; the
        // status below is then not written.
        throw;
    } catch (const Exception &e) {
        SetErrorStr(e.message());
    }
    // Reached after success and after a stored error alike.
    WriteResult(QStringLiteral("OkVypocet"), OkVypocet());
    WriteVypocet();
}

QString tUsekObecny::GetResult()
{
    return ErrorStr();
}

// No change of building is judged without a family's fire load.
double tUsekObecny::Zatizeni34()
{
    return 0;
}

bool tUsekObecny::JeEPS()
{
    return false;
}

// --- tMistnostObecna -----------------------------------------------------------------

tMistnostObecna::tMistnostObecna(const QString &iName, IVypocet *AOwner) : tMistnost(iName, AOwner) {}

void tMistnostObecna::Vypocet()
{
    tMistnost::Vypocet();
    WriteResult(QStringLiteral("OkVypocet"), OkVypocet());
}

QString tMistnostObecna::GetResult()
{
    return ErrorStr();
}

bool tMistnostObecna::JeKandidat()
{
    return false;
}

bool tMistnostObecna::JeVyssi()
{
    return false;
}

// The contents table belongs to the families.
void tMistnostObecna::PrintHeadTabObsahu(tTisk *) {}

void tMistnostObecna::PrintTabObsahu(tTisk *) {}
