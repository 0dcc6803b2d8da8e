#pragma once

#include "Tabulka.h"

// Venting area as a percentage of the floor area: a stack of small tables,
// one per height h. A look-up interpolates inside the two tables that bracket
// h and then between them.
class tTabAlfa : public tTabulka
{
public:
    // Raises EConvertError for a malformed text.
    explicit tTabAlfa(const QStringList &S);

    // Skupina is the value column from 0. With PodleSloupce1 the row is found
    // by the row keys (descending), else by the values of column 0 (ascending).
    // Raises Exception for an H below 2,5, for a column outside the table and,
    // for a table that ships in part, for an H above its last sub-table.
    double GetAlfa(double H, double Hf, int Skupina, bool PodleSloupce1) const;

    // Whether the text holds only part of the printed table: it says so by
    // a line "tabulek uplne=N" after its data, N the sub-tables of the whole.
    bool Neuplna() const { return Tabulek + 1 < Uplnych; }

    QString Nazev;                   // the text's name without ".txt", for messages
    int Uplnych = 0;                 // sub-tables of the whole table; 0: not said
    int Sloupcu = 0;                 // value columns of every row
    int Tabulek = -1;                // highest sub-table index
    QList<float> Hx;                 // h of each sub-table, ascending
    QList<QList<QList<float>>> Ax;   // [sub-table][column][row]
    QList<QList<float>> Hfx;         // [sub-table][row]: row keys, descending

private:
    // The Czech error of a look-up above the shipped part.
    QString ChybiVyska(double H) const;
    double inSubTable(int t, double X, int Skupina, bool PodleSloupce1) const;
};

class tTabAlfa1 : public tTabAlfa
{
public:
    using tTabAlfa::tTabAlfa;
    double Alfa(double H, double HsCarou, int SkUzivani) const { return GetAlfa(H, HsCarou, SkUzivani, true); }
};

class tTabAlfa2 : public tTabAlfa
{
public:
    using tTabAlfa::tTabAlfa;
    double Alfa(double H, double Hf, int SkRizika) const { return GetAlfa(H, Hf, SkRizika, true); }
};

class tTabAlfaDin : public tTabAlfa
{
public:
    using tTabAlfa::tTabAlfa;
    // Up to h 12 by the smoke-layer thickness z, above it by the free height d.
    double Alfa(double h, double z, double d, int SkDimenzovani) const
    {
        return h <= 12 ? GetAlfa(h, z, SkDimenzovani, true) : GetAlfa(h, d, SkDimenzovani, false);
    }
};
