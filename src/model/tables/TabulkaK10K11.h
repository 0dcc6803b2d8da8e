#pragma once

#include "Tabulka.h"

struct rK10K11 {
    double K10 = 0;
    double K11 = 0;
    double IkW = 0;
};

// Coefficients K10, K11 and the heat flux IkW by the equivalent fire
// duration τe.
class tTabulkaK10K11 : public tTabulka
{
public:
    explicit tTabulkaK10K11(const QStringList &S);

    rK10K11 K10K11(double iTauE) const;

    QList<float> fTaue;
    QList<float> fK10;
    QList<float> fK11;
    QList<float> fIkW;
};
