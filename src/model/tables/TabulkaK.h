#pragma once

#include "Tabulka.h"

// Persons per escape strip K: unprotected routes by the coefficient a,
// protected routes by the fire-safety degree.
class tTabulkaK : public tTabulka
{
public:
    explicit tTabulkaK(const QStringList &S);

    // ZpusobUniku: 0 horizontal, 1 down, 2 up (negative counts as 0).
    double Nechranena(double A, bool ViceCest, int ZpusobUniku) const;
    // SPB: degree index from 0; TypCesty: 0 route type A, 1 B, 2 C.
    double Chranena(int SPB, int TypCesty, int ZpusobUniku) const;

    QList<float> fA;
    QStringList fSPB;                 // the degree axis, "1" to "7"
    QList<QList<float>> fNechranena;  // [row][a]
    QList<QList<float>> fChranena;    // [row][degree]

private:
    QList<float> fSPBKeys;
};
