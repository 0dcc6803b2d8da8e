#pragma once

#include "Tabulka.h"

// Coefficients c1 to c4 by floor area S, fire height hp and Z (Z = 1 picks the
// first column of each height class).
class tTabulkaC : public tTabulka
{
public:
    explicit tTabulkaC(const QStringList &S);

    double C1(double S, double hp, double Z) const { return c(fC1, S, hp, Z); }
    double C2(double S, double hp, double Z) const { return c(fC2, S, hp, Z); }
    double C3(double S, double hp, double Z) const { return c(fC3, S, hp, Z); }
    double C4(double S, double hp, double Z) const { return c(fC4, S, hp, Z); }

    using Table = QList<QList<float>>; // [row][column]
    Table fC1, fC2, fC3, fC4;

private:
    Table readTable(int columns);
    static double c(const Table &t, double S, double hp, double Z);
};
