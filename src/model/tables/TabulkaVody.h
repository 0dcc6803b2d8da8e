#pragma once

#include "Tabulka.h"

// Fire-fighting water by supply class 1 to 5: pipe DN, flows at 0,8 and
// 1,5 m/s, tank volume and the distances of a hydrant, an outlet stand, a
// filling point and a water course, kept as the texts they are printed as.
class tTabulkaVody : public tTabulka
{
public:
    explicit tTabulkaVody(const QStringList &S);

    // The eight texts of class stupen.
    QStringList Voda(int stupen) const;

    QList<QStringList> fVoda;
};
