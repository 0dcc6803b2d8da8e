#pragma once

#include "Tabulka.h"

// Coefficient kp1 by the water content of a substance in per cent.
class tTabulkaKP1 : public tTabulka
{
public:
    explicit tTabulkaKP1(const QStringList &S);

    double KP1(double Proc) const;

    QList<float> fProc;
    QList<float> fKP1;
};
