#pragma once

#include "items/Varianta.h"

class tOdstup;
class IVypocet;

// A variant of the separation distances of a fire compartment.
class tVarOdstupu : public tVarianta
{
    Q_OBJECT

public:
    tVarOdstupu(const QString &iName, const QString &iID, tDataFile *iData,
                const tPrintObjects *iPrintObjects, tUsek *iUsek, const QList<QObject *> &iCtrl);

    void Read() override;
    void ShortPrint(tTisk *Prn) override;
    void BeginShortPrint(tTisk *Prn) override;
    bool Tisknout() override;
    tSeznam2 *CreateSeznam() override;
    tPol *CreatePol(const QString &iName) override;

    IVypocet *Okno();
    tOdstup *rOdstup(int I);
};

// The separation distance of the fire-open areas of an outer wall or a roof.
class tOdstup : public tPolozka
{
    Q_OBJECT

public:
    tOdstup(const QString &iName, const QString &iID, tDataFile *iData,
            const tPrintObjects *iPrintObjects, tVarianta *iVarianta, const QList<QObject *> &iCtrl);

    void Show() override;
    void Vypocet() override;
    QString GetResult() override;

    // Operation a distance adds: the calculated fire load of the compartment.
    virtual double GetPvyp();

    int OdstupPro();
    tUsek *Usek() const;
    double DelkaOSteny();
    double VyskaOSteny();
    double DelkaPrStrechy();
    double VyskaPrStrechy();
    double fceH();
    double fceL();
    double TepelnyTok(double Eps, double pvyp);
    double KorekcePvyp(double pvyp);
    double Iprum();
    double Ssum();
    double VypocetExtra(double S, double I);
    // A wall's share of fire-open area lies in (0, 100] %; other kinds of
    // distance have no share to check.
    bool PodilOtevrenychVMezich();
    // Stores the areas, the fire load and the distances the calculation left.
    void ZapisVysledky();

    // The view factor of a rectangle seen from a point opposite its corner.
    static double Phi(double x, double y);
    // The distance of the search range whose K × Phi(A / d, B / d) is nearest
    // to Target; raises an error when the true distance lies beyond the range.
    double HledejOdstup(double Target, double K, double A, double B);

    double Sp = 0;
    double Spo = 0;
    double Pv = 0;
    double VysledekDs = -1;
    double Vysledek = 0;
};
