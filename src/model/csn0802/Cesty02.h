#pragma once

#include "usek/Cesta.h"

// A route variant of a compartment of the ČSN 73 0802 family.
// Computes the compartment U on behalf of one of its routes, which needs its
// smoke-logging time: the compartment does not compute its routes again
// inside (their inputs may still be on their way from a window).
void VypocetUsekuProCestu(tUsek &u);

class tVarCesty02 : public tVarCesty
{
    Q_OBJECT

public:
    using tVarCesty::tVarCesty;

    bool Tisknout() override;
    tPol *CreatePol(const QString &iName) override;
};

// An escape route after ČSN 73 0802: coefficients of the persons, the limit
// length of an unprotected route and the rules for assembly spaces after
// ČSN 73 0831.
class tCesta02 : public tCesta
{
    Q_OBJECT

public:
    using tCesta::tCesta;

    void Vypocet() override;
    QString GetResult() override;
    bool OkVypocet() override;
    tPol *CreatePol(const QString &iName) override;
    int PocetCest() override;
    double MezDelka() override;
    void InitS1S2S3() override;

    // The coefficient a the route is judged by.
    double A();
    bool KontrolovatMezniDelku();
    // The route serves an assembly space after ČSN 73 0831.
    bool JeShrPr();

    // The persons of the whole variant.
    int OsobyVarianty();
    // The compartment's a as written, compared with 1,1 the way the
    // compartment itself compares it: a stored 1,1 lies above the exact 1,1.
    bool MaleA();

    int VP = 0;
    bool CSN31 = false;
    double SHk = 0;
    double VPx = 0;

private:
    void vypocetCesty();
    void shromazdovaciProstor();
};

// A section of an escape route after ČSN 73 0802: escape strips needed and
// the escape time.
class tUsekCesty02 : public tUsekCesty
{
    Q_OBJECT

public:
    using tUsekCesty::tUsekCesty;

    void Vypocet() override;
    void SaveVypocet() override;
    QString GetResult() override;
    bool OkVypocet() override;

    tCesta02 *Cesta02() const;

    double K = 0;

private:
    void vypocetUseku(tCesta02 *c);
};
