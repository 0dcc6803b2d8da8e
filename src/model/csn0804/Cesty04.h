#pragma once

#include "usek/Cesta.h"

// Escape routes after ČSN 73 0804 (and, for a change of building, after
// ČSN 73 0834): the coefficients of the kinds of persons, the walking speed
// and flow capacity of a section, the escape time and its limit, and the
// escape units a route needs.

class tVarCesty04 : public tVarCesty
{
    Q_OBJECT

public:
    using tVarCesty::tVarCesty;

    tPol *CreatePol(const QString &iName) override;
    bool Tisknout() override;
};

class tCesta04 : public tCesta
{
    Q_OBJECT

public:
    using tCesta::tCesta;

    tPol *CreatePol(const QString &iName) override;
    void Vypocet() override;
    void InitS1S2S3() override;
    bool OkVypocet() override;

    // The weighted number of persons, at least 10.
    double Es();
    // The kind of production the limit time is read for: 4 in a garage,
    // otherwise the compartment's group of productions plus one.
    int TypProvozu();
    bool Garaze();

    bool Zrychleni = false;
    double lu = 0;
    double umin = 0;
    double tumax = 0;
    double vu = 0;
    double Ku = 0;
    double u = 0;
    int maxosob = 65535;
    bool Rozsirena34 = false;

private:
    void vypocet();
    // The limit time after the table of ČSN 73 0804.
    double tumax04();
    // The limit time and the person limit after ČSN 73 0834.
    double tumax34();
};

class tUsekCesty04 : public tUsekCesty
{
    Q_OBJECT

public:
    using tUsekCesty::tUsekCesty;

    void Vypocet() override;
    QString GetResult() override;

    tCesta04 *Cesta04() const;

    double tu1 = 0;
    double tu2 = 0;
    double Ku = 0;
    double vu = 0;
    double lu = 0;

private:
    void vypocet();
};
