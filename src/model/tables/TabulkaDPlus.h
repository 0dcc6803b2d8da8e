#pragma once

#include "Tabulka.h"

// The addition D+ to a separation distance by the height Hu and length Li of
// an opening.
class tTabulkaDPlus : public tTabulka3
{
public:
    using tTabulka3::tTabulka3;

    // Raises Exception when Hu or Li lies outside the table.
    double Dplus(double Hu, double Li) const;
};
