#pragma once

#include "Tabulka.h"

// Limit length of an escape route by the coefficient a.
class tTabulkaMezCesta : public tTabulka
{
public:
    explicit tTabulkaMezCesta(const QStringList &S);

    // Columns: one route, more routes, then the same underground.
    double MezDelka(double A, bool ViceCest, bool Podzemi) const;

    QList<float> fA;
    QList<QList<float>> fMezCesta; // [column][row of a]
};
