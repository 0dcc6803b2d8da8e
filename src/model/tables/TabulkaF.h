#pragma once

#include "Tabulka.h"

// Separation distances by the height hu and length l of the radiating wall,
// its fire-open part po [%] and the calculated fire load pv. Unlike the other
// tables this one keeps doubles.
class tTabulkaF : public tTabulka
{
public:
    // Reading ends quietly at the first bad or negative field or after the
    // 100th row; the table keeps what it read up to there.
    explicit tTabulkaF(const QStringList &S);

    double Odstup(double hu, double l, double po, double pv) const;

    QList<double> RangeHu;
    QList<double> RangePv;
    QList<double> RangePo;              // descending
    QList<QList<double>> RangeL;        // [hu][l]: each height has its own lengths
    QList<QList<QList<QList<double>>>> Values; // [hu][l][po][pv]

private:
    void read();
};
