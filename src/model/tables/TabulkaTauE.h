#pragma once

#include "Tabulka.h"

// Equivalent fire duration τe by the probable duration τ (rows) and the
// ventilation parameter F (columns).
class tTabulkaTauE : public tTabulka3
{
public:
    using tTabulka3::tTabulka3;

    double TauE(double Tau, double F2) const { return Hodnota(Tau, F2); }
};
