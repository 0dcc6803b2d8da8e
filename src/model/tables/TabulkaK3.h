#pragma once

#include "Tabulka.h"

// Coefficient k3 by floor area S (rows) and clear height hs (columns).
class tTabulkaK3 : public tTabulka3
{
public:
    using tTabulka3::tTabulka3;

    double K3(double S, double Hs) const { return Hodnota(S, Hs); }
};

// The area of the constructions enclosing a floor area S of clear height hs:
// S × k3. Both arguments are single precision, as the calculations pass them.
double VypoctiSk(float S, float hs);
