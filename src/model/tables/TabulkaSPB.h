#pragma once

#include "Tabulka.h"

#include <QPair>

// A fire-safety degree: its index from 0 (degree I) and its name, which may
// carry a remark ("IV bez omezení").
struct rSPB {
    int index = 0;
    QString Stupen;
};

// The fire-safety degree by construction type, calculated fire load,
// coefficient a and fire height.
class tTabulkaSPB : public tTabulka
{
public:
    // A cell is a number (the largest admitted fire height) or a text ("0a",
    // "b.om.", "N1", "N2", "> 120 1)").
    struct Cell {
        bool isNumber = false;
        float number = 0;
        QString text;
    };
    using Block = QList<QList<Cell>>; // [row][0 = pv limit, 1..7 = degrees I..VII]

    explicit tTabulkaSPB(const QStringList &S);

    // TypKonstrukce 0 non-combustible, 1 mixed, 2 combustible.
    rSPB SPB(int TypKonstrukce, double Pvyp, double a, double h) const;
    QString SPBi(int i) const;

    QList<QPair<QString, QString>> fTXT; // note code and text
    QStringList fSPB;                    // degree names, "I" first
    Block fHorlave;
    Block fSmisene;
    Block fNehorlave;

private:
    Block readBlock(int rows, int degrees);
};
