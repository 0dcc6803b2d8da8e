#pragma once

#include <QList>
#include <QStringList>

// Coefficient k by the floor area Sm, the clear height hs and n: table E1 up
// to Sm 500 (without hs), table E2 above it.
class tTabulkaE
{
public:
    // Raises Exception "Chyba při načítání tabulky Cx" for a negative field.
    tTabulkaE(const QStringList &S1, const QStringList &S2);

    double K(double Sm, double Hs, double n) const;

    int SirkaHs = -1;              // highest index of the hs axis
    QList<float> Sm1, n1;
    QList<QList<float>> K1;        // [Sm][n]
    QList<float> Sm2, hs2, n2;
    QList<QList<float>> K2;        // [Sm index × (SirkaHs + 1) + hs index][n]
};
