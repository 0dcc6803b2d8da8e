#pragma once

#include "items/Mistnost.h"
#include "usek/Usek.h"

#include <functional>

class tUsek02;

// A room of a fire compartment after ČSN 73 0802: mixes the random and the
// permanent fire load into p, a and pa and judges whether the room must be
// assessed apart from its compartment.
class tMistnost02 : public tMistnost
{
    Q_OBJECT

public:
    tMistnost02(const QString &iName, IVypocet *AOwner);

    void Vypocet() override;
    QString GetResult() override;
    bool JeKandidat() override;
    bool JeVyssi() override;
    void PrintHeadTabObsahu(tTisk *Prn) override;
    void PrintTabObsahu(tTisk *Prn) override;

    tUsek02 *Usek02() const;
};

// A fire compartment after ČSN 73 0802 (also 73 0833, 73 0835 and 73 0834
// with 73 0802): calculated fire load, coefficient c, storeys, maximum
// dimensions, fire-safety degree, smoke-logging time, extinguishers, water
// and the needs of detection, extinguishing and smoke venting.
class tUsek02 : public tUsek
{
    Q_OBJECT
    Q_PROPERTY(bool NutnoEPSa READ NutnoEPSa WRITE SetNutnoEPSa)
    Q_PROPERTY(bool NutnoEPSb READ NutnoEPSb WRITE SetNutnoEPSb)
    Q_PROPERTY(bool NutnoSHZ READ NutnoSHZ WRITE SetNutnoSHZ)
    Q_PROPERTY(bool NutnoSHZb READ NutnoSHZb WRITE SetNutnoSHZb)
    Q_PROPERTY(bool NutnoSOZ READ NutnoSOZ WRITE SetNutnoSOZ)
    Q_PROPERTY(bool NutnoSOZp READ NutnoSOZp WRITE SetNutnoSOZp)
    Q_PROPERTY(bool TiskPnAn READ TiskPnAn WRITE SetTiskPnAn)
    Q_PROPERTY(bool OmezeniVelPU READ OmezeniVelPU WRITE SetOmezeniVelPU)
    Q_PROPERTY(bool Omezeni_34_5_4 READ Omezeni_34_5_4 WRITE SetOmezeni_34_5_4)

public:
    tUsek02(const QString &iName, IVypocet *AOwner);

    // --- overrides of the item and the compartment
    void Vypocet() override;
    QString GetResult() override;
    QString GetLongResult() override;
    bool OkVypocet() override;
    void PrintInput(tTisk *Prn) override;
    double Zatizeni34() override;
    bool JeBezRizika(double Zatizeni) override;
    tPol *CreateVarOdstupu(const QString &iName) override;
    tPol *CreateVarCesty(const QString &iName) override;
    void AplusB(rRiziko &R, const rRiziko &B) override;
    void VypoctiR(rRiziko &R) override;
    bool JeEPS() override;
    bool ZjednodusenyVypocet() override;

    // --- operations of this family
    int AktNorma();
    // Coefficient c from the equipment of the compartment. Outside the
    // extinguisher count the value is also handed to OnSetC.
    double VypocetC(bool jeVypocetPHP);
    bool JeOmezeni_34_5_4();
    int getMaterial();
    void ErrorEPS();

    // The section of a route variant: the compartment's and the variant's
    // identities, as the variant builds its own section.
    QString SekceVarianty(const QString &usek, const QString &iName) const;

    // Where the calculation window shows the computed coefficient c. Called
    // on the calculation thread: the window must hand the value over to its
    // own thread before it touches a control.
    std::function<void(double)> OnSetC;

    // --- properties
    bool NutnoEPSa() const { return FNutnoEPSa; }
    void SetNutnoEPSa(bool value) { FNutnoEPSa = value; }
    bool NutnoEPSb() const { return FNutnoEPSb; }
    void SetNutnoEPSb(bool value) { FNutnoEPSb = value; }
    bool NutnoSHZ() const { return FNutnoSHZ; }
    void SetNutnoSHZ(bool value);
    bool NutnoSHZb() const { return FNutnoSHZb; }
    void SetNutnoSHZb(bool value) { FNutnoSHZb = value; }
    bool NutnoSOZ() const { return FNutnoSOZ; }
    void SetNutnoSOZ(bool value);
    bool NutnoSOZp() const { return FNutnoSOZp; }
    void SetNutnoSOZp(bool value) { FNutnoSOZp = value; }
    bool TiskPnAn() const { return FTiskPnAn; }
    void SetTiskPnAn(bool value) { FTiskPnAn = value; }
    bool OmezeniVelPU() const { return FOmezeniVelPU; }
    void SetOmezeniVelPU(bool value) { FOmezeniVelPU = value; }
    bool Omezeni_34_5_4() const { return FOmezeni_34_5_4; }
    void SetOmezeni_34_5_4(bool value) { FOmezeni_34_5_4 = value; }

    // The opening factor n, kept in single precision as the tables read it.
    float N = 0;
    double Kom = 0;
    double Tn = 0;
    double Te = 0;

private:
    void zjednodusenyVypocet();
    void plnyVypocet();
    // The steps of the full calculation, in the order it takes them.
    void sectiMistnosti();
    void zatizeniUseku();
    double plochaNejvetsiMistnosti();
    void parametrOdvetrani();
    void koeficientB(double Sm);
    void vypoctovePozarniZatizeni();
    void mezniRozmery();
    void dobaZakoureni();
    bool kourDriveNezUnik();
    void kontrolaPlochy();
    void stupenBezpecnosti();
    void hasiciPristroje();
    void vodaUseku();
    void kontrolaHasicichZarizeni();
    void nutnaZarizeni();
    void zapisVysledky();
    // The construction system as the tables know it (0 to 2).
    int materialTabulek();
    // V when it is a finite number, else the error naming what was computed.
    double konecne(double V, const QString &Co);
    QString kratkyVysledek();
    QString dlouhyVysledek();
    void hasiceAVoda(QStringList &L);

    bool FNutnoEPSa = false;
    bool FNutnoEPSb = false;
    bool FNutnoSHZ = false;
    bool FNutnoSHZb = false;
    bool FNutnoSOZ = false;
    bool FNutnoSOZp = false;
    bool FTiskPnAn = false;
    bool FOmezeniVelPU = false;
    bool FOmezeni_34_5_4 = false;
};
