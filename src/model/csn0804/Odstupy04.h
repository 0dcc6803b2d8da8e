#pragma once

#include "usek/Odstup.h"

// Separation distances after ČSN 73 0804: the equivalent fire-open area of a
// wall by K10 and K11, table F by the equivalent fire duration, open storage
// and open technological equipment (čl. 10.5.2) and the minimum distances of
// warehouses after ČSN 73 0845.

class tVarOdstupu04 : public tVarOdstupu
{
    Q_OBJECT

public:
    using tVarOdstupu::tVarOdstupu;

    tPol *CreatePol(const QString &iName) override;
};

class tOdstup04 : public tOdstup
{
    Q_OBJECT

public:
    using tOdstup::tOdstup;

    void Vypocet() override;
    bool OkVypocet() override;
    QString GetResult() override;
    double GetPvyp() override;

    double Vysledek2 = 0;
    double Spo1 = 0;
    double Spo2 = 0;
    double Spo3 = 0;
    double k10 = 0;
    double k11 = 0;

private:
    void vypocet();
    void stena();
    void volnySklad();
};
