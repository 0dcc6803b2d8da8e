#pragma once

#include "usek/Usek.h"

#include <array>

// The room and the fire compartment of the ČSN 73 0804 family (codes 4, 42,
// 45 and 344): industrial buildings, their application to ČSN 73 0842,
// warehouses after ČSN 73 0845 and changes of buildings with ČSN 73 0834.

class tUsek04;

class tMistnost04 : public tMistnost
{
    Q_OBJECT

public:
    tMistnost04(const QString &iName, IVypocet *AOwner);

    // --- overrides of the room
    void WorkEx(bool Save) override;
    void Vypocet() override;
    QString GetResult() override;
    void NulujZastupce() override;
    tFontStyles StylZastupce() override;
    bool JeZastupce() override;
    bool JeKandidat() override;
    bool JeVyssi() override;
    void PrintHeadTabObsahu(tTisk *Prn) override;
    void PrintTabObsahu(tTisk *Prn) override;

    // --- inputs
    double Obvod();
    double Kp2();
    double _Kp_1();
    double Kp1S();
    double Kp1N();
    // 0 solid, 1 liquid, 2 gaseous substances.
    quint8 TypLatky();

    bool MSZ() const { return fMSZ; }
    void SetMSZ(bool value);

    // The room's burning rates and K_, read by the compartment.
    double Vp = 0;
    // Set by the compartment for a room with a local concentrated load.
    double Vv = 0;
    double K_ = 0;

private:
    bool fMSZ = false;
};

class tUsek04 : public tUsek
{
    Q_OBJECT
    Q_PROPERTY(bool NutnoOsvetleni READ NutnoOsvetleni WRITE SetNutnoOsvetleni)
    Q_PROPERTY(double HscMax READ HscMax WRITE SetHscMax)
    Q_PROPERTY(double TGM READ TGM WRITE SetTGM)
    Q_PROPERTY(double TG READ TG WRITE SetTG)
    Q_PROPERTY(bool TiskPnAn READ TiskPnAn WRITE SetTiskPnAn)
    Q_PROPERTY(bool Podle41a READ Podle41a)
    Q_PROPERTY(bool Podle41b READ Podle41b)
    Q_PROPERTY(bool Podle41c READ Podle41c)
    Q_PROPERTY(bool Podle41d READ Podle41d)
    Q_CLASSINFO("default:HscMax", "0")
    Q_CLASSINFO("default:TGM", "0")
    Q_CLASSINFO("default:TG", "0")

public:
    tUsek04(const QString &iName, IVypocet *AOwner);

    // --- overrides of the item
    void VymazVysledky() override;
    void Vypocet() override;
    QString GetResult() override;
    QString GetLongResult() override;
    bool OkVypocet() override;
    bool Printed(int I) override;

    // --- overrides of the compartment
    double Zatizeni34() override;
    QString SPBExt() override;
    tPol *CreateVarOdstupu(const QString &iName) override;
    tPol *CreateVarCesty(const QString &iName) override;
    void AplusB(rRiziko &R, const rRiziko &b) override;
    void VypoctiR(rRiziko &R) override;
    bool JeEPS() override;

    // --- public operations
    // The coefficient c of fire equipment from the coefficient dialog's inputs.
    double VypoctiC();
    double PlatneTaue() const;
    double PlatneTau() const;
    bool zadanoSHZ();

    // --- properties
    bool NutnoOsvetleni() const { return FNutnoOsvetleni; }
    void SetNutnoOsvetleni(bool value) { FNutnoOsvetleni = value; }
    double HscMax() const { return FHscMax; }
    void SetHscMax(double value) { FHscMax = value; }
    double TGM() const { return FTGM; }
    void SetTGM(double value) { FTGM = value; }
    double TG() const { return FTG; }
    void SetTG(double value) { FTG = value; }
    bool TiskPnAn() const { return FTiskPnAn; }
    void SetTiskPnAn(bool value) { FTiskPnAn = value; }
    // A code-45 warehouse of the type 4.1 a) to d).
    bool Podle41(int Index);
    bool Podle41a() { return Podle41(0); }
    bool Podle41b() { return Podle41(1); }
    bool Podle41c() { return Podle41(2); }
    bool Podle41d() { return Podle41(3); }

    // --- helpers of the calculation, usable on their own
    // Gas temperature [°C] in the burning space after T minutes at the
    // opening factor F0.
    static double TeplotaPlynu(double F0, double T);
    // Index of the fire-safety degree (0 = I) of a duration X with N usable
    // floors of the building.
    static int IndexSPB(double X, int N);
    // The warehouse operation group of a heat output and a variable fire
    // load (a negative load is not known).
    int SkupinaProvozuSkladu(double aQ, double aPn);
    // Base area of a warehouse type by "Skupina45" (150 to 1000 m²).
    int ZakladniPlocha45();
    // Largest number of parking places of garage type 1 or 2 from the tables.
    int TabulkaStani(int Tabulka);

    // The values of the last calculation, read by the protocol, the long
    // result, the result keys and the variants.
    double Te = 0;
    double F0m = 0, F1m = 0, F2m = 0;
    double Gamam = 0;
    double Taum = 0, Tauem = 0;
    double Pm = 0;
    double vvm = 0, vpm = 0;
    double Gama = 0;
    double Tau = 0;
    double Taue = 0;
    double Smax = 0;
    double Hsc = 0;
    double P_ = 0;
    double K_ = 0;
    double K3 = 0, K4 = 0, K5 = 0, K6 = 0, K7 = 0, K8 = 0;
    double P1 = 0, P2 = 0;
    double Vv = 0, Vm = 0, Vp = 0;
    double F1 = 0, F2 = 0;
    double P1v = 0, P2v = 0;
    double P1x = 0, P2x = 0;
    double Q = 0;
    int VnejsiVodaSZ = 0;
    double PocetHPSZ = 0;
    bool VnitrniVodaSZ = false;
    bool NemusiSmax = false;
    bool MistniZatizeni = false;
    int iSPS = 0;
    int iSPBm = 0;
    QString SPS;
    QString SPBm;
    bool NePHM = false;
    bool NutnoSHZ = false;
    bool NutnoSHZSOZ = false;
    bool NutnoSOZ = false;
    bool Norma45 = false;
    bool TauE45 = false;
    bool Garaze = false;
    bool OddeleniGarazi = false;
    bool VolneStojici = false;
    int SkupinaGarazi = 0;
    int Skupina45 = 0;
    int TypGarazi = 0;
    int PocetStani = 0;
    int MaxPocetStani = 0;
    int MaxPocetStani0 = 0;
    int MaxPocetStaniOdd = 0;
    QString ErrorC;
    double dC1 = 0, dC2 = 0, dC3 = 0;
    double X = 0, Y = 0, Z = 0;
    double xStani = 0;

protected:
    // --- steps of the calculation, in the order Vypocet takes them
    void VynulujKroky();
    void UrciDruhUseku();
    void SectiMistnosti();
    void ParametrOdvetrani();
    void KoeficientyK();
    void PozarniZatizeni();
    void UrciC();
    void DobaPozaru();
    void MezniRozmery();
    void StupenBezpecnosti(int n);
    void StupenMistnihoZatizeni(int n);
    void VodaUseku();
    void NutnaZarizeni();
    void HasiciPristroje();
    void DobaZakoureni();
    void ZapisVysledky();
    void KontrolaObvodu();
    void MistniZatizeniKrok(tMistnost04 *R);
    bool UrciNemusiSmax();
    void VodaKrok(double aP1, double aS, double aP, bool &aVnitrni, int &aVnejsi, double &aPocetHP);
    void Kontroly04();

    // --- warehouse steps
    void Sklad45Zjednodusene();
    static const std::array<double, 3> &KoeficientySkladu(int sps);
    double K7Sklad();
    void P1P2Sklad();
    void StupenSklad();
    void VybaveniSklad();
    void ZpravySklad();

    // --- garage steps
    bool GarazOtevrena();
    bool GarazPolootevrena();
    bool GarazUzavrena();
    void GarazePriprava();
    void GarazeZaver();

    bool FNutnoOsvetleni = false;
    double FHscMax = 0;
    double FTG = 0;
    double FTGM = 0;
    bool FTiskPnAn = false;

public:
    // Fire equipment flags of this calculation, read once for the garage steps.
    bool fPHZ = false;
    bool fSHZneboDHZ = false;
    bool fEPSneboOdv = false;
    // The garage's own rule requires electrical fire detection (annex I):
    // chapter 10 and the restrictions read it through NutnoEPS like any other.
    bool fGarazNutnoEPS = false;
    // p1 of the single plain representative room; without one it is above
    // any p1, so that the smaller of it and the compartment's p1 is the latter.
    static constexpr double kBezZastupce = 1000000;
    double fP1Mzastupce = kBezZastupce;
    // The representative room of a local concentrated load.
    tMistnost04 *fMistniMistnost = nullptr;
};
