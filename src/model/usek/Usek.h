#pragma once

#include "Errors.h"
#include "items/Mistnost.h"

#include <QSet>

#include <bitset>
#include <memory>

class tSeznamVar;
class tBudova;
class tTabulkaPHP;
class tVarianta;

// The fire compartment: the rooms it groups, its lists of variants, the sums
// of its fire risk and the generic steps of its calculation. The standard
// families derive from it and call the steps in their fixed order.
class tUsek : public tMain
{
    Q_OBJECT
    Q_PROPERTY(bool NutnoEPS READ NutnoEPS WRITE SetNutnoEPS)
    Q_PROPERTY(bool NutnoZDP READ NutnoZDP WRITE SetNutnoZDP)
    // Not stored with the other properties: the key "Skupina34" is the
    // user's choice of group, which the window shows and the calculation
    // reads; the group computed from it is the result "<Skupina34>". Stored
    // over the choice, a compartment of another standard left "původní
    // stav" behind for a later change to ČSN 73 0834, and a new state judged
    // of group II lost its choice "nový stav".
    Q_PROPERTY(int Skupina34 READ Skupina34 WRITE SetSkupina34 STORED false)
    Q_PROPERTY(bool Norma33 READ Norma33 WRITE SetNorma33)
    Q_PROPERTY(bool Norma34 READ Norma34 WRITE SetNorma34)
    Q_PROPERTY(bool PisPHJ READ PisPHJ WRITE SetPisPHJ)

public:
    tUsek(const QString &iName, IVypocet *AOwner);
    ~tUsek() override;

    // Creates the variant lists through the overridable factories, then
    // resolves the rooms.
    void AfterConstruction() override;

    // --- overrides of the item
    [[noreturn]] void Error(const QString &Msg) override;
    void VymazVysledky() override;
    void Read() override;
    void PrevedVerzi(int oldVer, int NewVer) override;
    void Write() override;
    void Delete() override;
    void Rename(const QString &iName) override;
    void CopyTo(QStringList &S) override;
    void Vypocet() override;
    void Recalc() override;
    bool OkVypocet() override;
    void Print(tTisk *Prn) override;
    void PrintEx(tTisk *Prn) override;
    void BeginPrint(tTisk *Prn) override;
    void PrintInput(tTisk *Prn) override;
    void PrintOutput(tTisk *Prn) override;
    bool Tisknout() override;
    QString VisibleName() override;

    // --- what each standard family gives its compartment
    virtual double Zatizeni34();
    virtual bool JeBezRizika(double Zatizeni);
    virtual QString SPBExt();
    virtual int GetVV(bool Nevyrobni, bool Vyrobni, bool Technologie, bool RodDum, bool CerpStanice,
                      double S, double p);
    virtual tPol *CreateVarOdstupu(const QString &iName);
    virtual tPol *CreateVarCesty(const QString &iName);
    virtual tPol *CreateVarVetrani(const QString &iName);
    virtual void AplusB(rRiziko &R, const rRiziko &b);
    virtual void VypoctiR(rRiziko &R);
    virtual bool JeEPS();
    void ErrorEPS();
    virtual bool ZjednodusenyVypocet();

    // --- rooms and variants
    tLines &MojeMistnosti() { return fMistnosti; }
    tMistnost *rMistnost(const QString &iName);
    tMistnost *rMistnostI(int I);
    int PocMistnosti() const { return int(fMistnosti.size()); }
    const QStringList &MistnostiMimo() const { return fMimo; }
    void ApendMistnost(tMistnost *M);
    void ReleaseMistnost(tMistnost *M);
    void MoveMistnost(int Odkud, int Kam);
    void UpdateMistnosti();
    void ReadMistnosti();
    void AssignMistnosti();
    tVarianta *rVarCesty(int I);
    tPol *rVarOdstupu(int I);
    tPol *rVarVetrani(int I);
    tUsek *UsekByName(const QString &iName);

    tBudova *Budova();
    void SetBudova(const QString &iName);
    // The kind of object the compartment is in ("TypObjektuStavby": 0 other,
    // 1 production, 2 family house): its building's, else the project's.
    int TypObjektuStavby();
    int StupenPozBezpecnostiProKonstrukce() const { return StupenPozBezpecnosti; }
    // The section of the building whose values the compartment takes: its
    // own building's with several, else the only one's, else "\Objekt\".
    QString SekceBudovy();
    // Whether the building fixes the compartment's input Vstup (its box of
    // that name is ticked); its value, named Hodnota there, then in Text.
    bool HodnotaZBudovy(const QString &Vstup, const QString &Hodnota, QString *Text = nullptr);
    // The inputs the building fixes, taken into the compartment before it is
    // computed, so that the calculation, the protocol and the window read
    // one value whichever path computes the project.
    virtual void PrevezmiZBudovy();
    // A garage after ČSN 73 0804 (code 4, "Garaze" ticked) gives the
    // extinguisher count its kind and its places: True with the kind as
    // "TypGarazePHP" takes it and the places of one storey of the
    // extinguisher page's storeys; false for any other compartment.
    bool GarazProPHP(int *typ, int *staniVPodlazi);

    // --- values
    int PocetPodlazi();
    int NadPodl();
    int PocPodl();
    double GetHu();
    double PocetOsobUseku();
    static int Nahoru(double U);
    // A / B, or the compartment's error naming the value when B is zero or
    // the quotient is no finite number.
    double Podil(double A, double B, const QString &Co);

    // --- steps of the calculation, in the order the standards call them
    static void Nuluj(rRiziko &R);
    void NajdiKandidaty();
    void VypoctiPlochuUseku(double iLimit);
    void VypoctiKandidaty();
    // The search gives up after this many passes over the rooms.
    int MaxPruchodu() const { return PocMistnosti() + 2; }

    // --- supplements
    void DodejVodu(double p, double S, double PocetHP, bool VnitrniVoda, bool VnitrniVodaKov,
                   int VnejsiVoda, QStringList &Str, const QString &Prefix);
    // The extinguishers entered against those required; what they lack is
    // a warning (PridejVarovani), the calculation goes on.
    void VypocetPHP();
    // A warning on a line of its own below those given before (a warning
    // raised by ErrorEx replaces the one before it).
    void PridejVarovani(const QString &text);
    // The warnings beside the results, as the result "Varovani" the report
    // prints them from; a compartment without one holds none.
    void ZapisVarovani();
    // The fire class or kind of building the extinguishers are counted for
    // (the index of "TypPozaruPHP"), kBezTypuPozaruPHP while a new item's user
    // has chosen none; a file without the key (older, or another tool's) had
    // class A, as the window, the calculation and the report all read it.
    int TypPozaruPHP();
    // The stored number of extinguisher rows, or -1 when it is damaged:
    // negative or more than any page holds (kMaxRadkuPHP).
    int PocetRadkuPHP();
    // The message for a damaged row count.
    static QString ChybaRadkuPHP();
    // The stored rows of the extinguisher type Novy (and of Stary, its name
    // before a change, renamed with their count) follow the type as the
    // table holds it now: its units for the compartment's class and its
    // capability. Rows of other types, and of a type the table does not hold,
    // stay as stored. True when a row changed.
    bool SrovnejRadkyPHP(const tTabulkaPHP &Tabulka, const QString &Stary = QString(),
                         const QString &Novy = QString());
    void UrciSkupinu34();
    QString PuvodniStav34();

    // --- protocol
    void PrintCesty(tTisk *Prn);
    void PrintCestyEx(tTisk *Prn);
    void PrintPHP(tTisk *Prn);

    // --- properties
    bool Metoda2();
    bool Metoda3();
    void SetMetoda2(bool value);
    void SetMetoda3(bool value);
    bool NutnoEPS() const { return FNutnoEPS; }
    void SetNutnoEPS(bool value);
    bool NutnoZDP() const { return FNutnoZDP; }
    void SetNutnoZDP(bool value);
    int Skupina34() const { return FSkupina34; }
    void SetSkupina34(int value) { FSkupina34 = value; }
    bool Norma33() const { return FNorma33; }
    void SetNorma33(bool value);
    bool Norma34() const { return FNorma34; }
    void SetNorma34(bool value);
    bool PisPHJ() const { return FPisPHJ; }
    void SetPisPHJ(bool value) { FPisPHJ = value; }

    // The rooms, the sums over them and the results of the last
    // calculation, read by the protocol, the result keys and the variants.
    tMistnosti *mMistnosti = nullptr;
    tLines fMistnosti;
    QStringList fMimo;
    QString VysvetliProcNeniVoda;
    int OsobyPP = 0;
    int OsobyOP = 0;
    int OsobyNP = 0;
    bool KontrolaMistnosti = true;
    rRiziko Riziko;
    rRiziko CelyUsek;
    double pvyp = 0;
    double b = 0;
    double c = 0;
    double n = 0;
    double k = 0;
    double F0 = 0;
    double PxS = 0;
    double MaxDelka = 0;
    double MaxSirka = 0;
    double Z = 0;
    int iSPBold = -1;
    int iSPB = 0;
    QString EPSinfo;
    QString SPBold;
    QString SPB;
    int PocetZastupcu = 0;
    int PocetKandidatu = 0;
    std::unique_ptr<tSeznamVar> VVetrani;
    std::unique_ptr<tSeznamVar> VOdstupu;
    std::unique_ptr<tSeznamVar> VCesty;
    // The escape routes the compartment's last calculation computed for its
    // own verdicts; a pass over the project takes them as computed.
    QSet<const tPol *> SpocteneCesty;
    double PocetHP = 0;
    int ZadanHJ = 0;
    int PocetHJ = 0;
    double PocetHJx = 0;
    int StupenPozBezpecnosti = 0;
    bool VnitrniVodaKov = false;
    bool VnitrniVoda = false;
    int ZaCelyUsek = -1;
    std::bitset<256> PodlaziUseku;
    double Plocha1Podlazi = 0;
    bool OkPodlazi = true;
    bool VicePodlazi = false;
    int VnejsiVoda = 0;

protected:
    // The floor check of a compartment over several floors without a
    // staircase room.
    bool KontrolaPodlazi();
    // One converted line of the long result, its value stored for templates.
    QString PrevedRadekVysledku(const QString &line);

    bool FNutnoEPS = false;
    bool FNutnoZDP = false;
    bool FNorma34 = false;
    int FSkupina34 = 0;
    bool FNorma33 = false;
    bool FPisPHJ = false;

private:
    // The checks of VypocetPHP; a check that fails raises its text.
    void kontrolaPHP();

    bool fMimoCreated = false;
};
