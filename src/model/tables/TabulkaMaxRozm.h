#pragma once

#include "Tabulka.h"

// Largest length (Sirka) and width (Vyska) of a fire compartment.
struct rMaxRozm {
    double Sirka = 0;
    double Vyska = 0;
};

class tTabulkaMaxRozm : public tTabulka
{
public:
    explicit tTabulkaMaxRozm(const QStringList &S);

    rMaxRozm MaxRozmer(double A, double Hp, int PocetPodlaziObjektu, int TypKonstrukce,
                       bool JEOmezeni_34_5_4) const;

    using Columns = QList<QList<float>>; // [column][row of a]; pairs of length and width
    QList<float> fA;                     // shared by the three tables
    Columns fMaxNehorlave;
    Columns fmaxSmisene;
    Columns fMaxHorlave;

private:
    Columns readColumns(int rows, int columns, bool withAxis);
};
