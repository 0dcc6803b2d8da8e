#pragma once

#include "items/Varianta.h"

class tVetrani;
class tPlochaKU;
class IVypocet;

// A variant of smoke and heat venting of a fire compartment; its sub-items
// are the smoke sections. Both standard families use it as it is.
class tVarVetrani : public tVarianta
{
    Q_OBJECT

public:
    tVarVetrani(const QString &iName, const QString &iID, tDataFile *iData,
                const tPrintObjects *iPrintObjects, tUsek *iUsek, const QList<QObject *> &iCtrl);

    void Read() override;
    void Vypocet() override;
    QString GetResult() override;
    void ShortPrint(tTisk *Prn) override;
    void BeginShortPrint(tTisk *Prn) override;
    bool Tisknout() override;
    tSeznam2 *CreateSeznam() override;
    tPol *CreatePol(const QString &iName) override;

    IVypocet *Okno();
    tVetrani *rVetrani(int I);
    int PocetVetrani();
};

// A smoke section: a variant whose sub-items are its parts.
class tVetrani : public tVarianta
{
    Q_OBJECT

public:
    tVetrani(const QString &iName, const QString &iID, tDataFile *iData,
             const tPrintObjects *iPrintObjects, tVarianta *iVarianta, const QList<QObject *> &iCtrl);

    void SetVerze(int Value) override;
    void Show() override;
    void Vypocet() override;
    bool OkVypocet() override;
    QString GetResult() override;
    tSeznam2 *CreateSeznam() override;
    tPol *CreatePol(const QString &iName) override;

    int TypVetrani();
    tPlochaKU *rPlocha(int I);
    int PocetPloch();
    IVypocet *Okno();

    tVarianta *Varianta = nullptr;
    double dkor = 0;
    double Sodvod = 0;
    double Sprivod = 0;
    double SprivodKor = 0;
    double SodvodKor = 0;
    double Sku = 0;
    double lku = 0;
    double Alfa = 0;
    double Aw = 0;
    int MinPocKlapek = 0;
    int PocKlapek = 0;
    int Sk = 0;

private:
    void vypocetDin();
    void vypocetNfs();
    int skupinaSkladu();
};

// A part of a smoke section with its floor area and length.
class tPlochaKU : public tPolozka
{
    Q_OBJECT

public:
    tPlochaKU(const QString &iName, const QString &iID, tDataFile *iData,
              const tPrintObjects *iPrintObjects, tVarianta *iVarianta, const QList<QObject *> &iCtrl);

    void Show() override;
    void Vypocet() override;
    QString GetResult() override;

    tVetrani *KU() const;
};

// The DIN design group of a fire development time and a spread rate (both
// choice indexes); 0 outside the table.
int SkupinaDimenzovani(int DobaRozvoje, int RychlostPozaru);
