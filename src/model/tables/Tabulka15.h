#pragma once

#include "Tabulka.h"

// Separation distances of small radiating areas by height hu and length l.
class tTabulka15 : public tTabulka3
{
public:
    using tTabulka3::tTabulka3;

    double Odstup(double hu, double l) const { return Hodnota(hu, l); }
    // Whether the height lies within the table.
    bool Vyhovuje(double hu, double l) const { return PlatiSloupec(hu); }
};
