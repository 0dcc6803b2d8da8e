#pragma once

#include "usek/Odstup.h"

// A separation-distance variant of a compartment of the ČSN 73 0802 family.
class tVarOdstupu02 : public tVarOdstupu
{
    Q_OBJECT

public:
    using tVarOdstupu::tVarOdstupu;

    bool Tisknout() override;
    tPol *CreatePol(const QString &iName) override;
};

// A separation distance after ČSN 73 0802: table F for a wall, table 15 for
// a combustible roof, the falling-debris zone and the distance d+.
class tOdstup02 : public tOdstup
{
    Q_OBJECT

public:
    using tOdstup::tOdstup;

    void Vypocet() override;
    QString GetResult() override;
    bool OkVypocet() override;
    double GetPvyp() override;
    // Whether the fire load is the compartment's ("PVypC", or "_PvypC" of
    // the heat flux): a distance that does not say takes it, as the window's
    // box does and as a new distance is made.
    bool PvypZUseku(bool teplo) const;

    // The fire load of the table look-up, corrected by the material.
    double ZatizeniPv();
    // The fire-open share of the wall in per cent; sets Sp and Spo.
    double PodilPo(double pv);
    // Whether a distance of a building by the standard's annex (kind 0) was
    // read from table F at 40 % because the wall's fire-open share Spo / Sp
    // lies below that: the distance then overstates a small opening and the
    // heat-flux method gives the real one. The result line and the report
    // both say so from this one rule.
    static bool Pouzito40(int odstupPro, double sp, double spo);

private:
    void vypocetOdstupu();
};
