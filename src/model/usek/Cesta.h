#pragma once

#include "items/Varianta.h"

class tCesta;
class tUsekCesty;
class IVypocet;

// A variant of the escape routes of a fire compartment; its sub-items are
// the routes. The standard families derive their own variant classes.
class tVarCesty : public tVarianta
{
    Q_OBJECT

public:
    tVarCesty(const QString &iName, const QString &iID, tDataFile *iData,
              const tPrintObjects *iPrintObjects, tUsek *iUsek, const QList<QObject *> &iCtrl);

    void Read() override;
    void ShortPrint(tTisk *Prn) override;
    void BeginShortPrint(tTisk *Prn) override;
    bool Tisknout() override;
    tSeznam2 *CreateSeznam() override;
    tPol *CreatePol(const QString &iName) override;

    tSeznam2 *rCesty() const { return Polozky.get(); }
    tCesta *rCesta(int I);
    int PocetOsob();
    int TypCesty();

    // The calculation window whose descriptors and list boxes the routes use.
    IVypocet *Okno();
    // The print descriptors of the table: variant, route and section. A
    // partly protected variant of a change of building is printed with the
    // descriptors of the other family's window, which computes it.
    const tPrintObjects *PrintVar();
    const tPrintObjects *PrintCest();
    const tPrintObjects *PrintUseku();
};

// An escape route: a variant whose sub-items are its sections.
class tCesta : public tVarianta
{
    Q_OBJECT

public:
    tCesta(const QString &iName, const QString &iID, tDataFile *iData,
           const tPrintObjects *iPrintObjects, tVarianta *iVarianta, const QList<QObject *> &iCtrl);

    void AfterConstruction() override;

    void SetVerze(int Value) override;
    void Read() override;
    void Vypocet() override;
    QString GetResult() override;
    tSeznam2 *CreateSeznam() override;
    tPol *CreatePol(const QString &iName) override;

    // What a route variant adds; each standard family gives its own.
    virtual int PocetCest();
    virtual double MezDelka();
    virtual void InitS1S2S3();

    tSeznam2 *UsekyCesty() const { return Polozky.get(); }
    tSeznam2 *rUseky() const { return Polozky.get(); }
    tUsekCesty *rUsek(int I);
    int PocetUseku();
    // The routes of the same variant.
    tLines Cesty();
    tUsek *UsekCesty() const { return Usek; }
    IVypocet *Okno();

    int TypCesty();
    int ProvedeniUseku();
    bool Nechranena();
    bool CastChranena();
    bool Soucasny();
    int PocetOsob();
    double DelkaCesty();
    // Sets every route of the variant with a divided section to an undivided one.
    void ZrusRozdelenou();

    tVarianta *Varianta = nullptr;
    double E1 = 0;
    double E2 = 0;
    double E3 = 0;
    double S1 = 0;
    double S2 = 0;
    double S3 = 0;
    double MinPocetPruhu = 0;
    double MinSirkaCesty = 0;
    double MezDelkaCesty = 0;
    double Te = 0;
    double Tu = 0;
    double skPocetPruhu = 0;
    double skSirkaCesty = 0;
    double SkDelkaCesty = 0;
};

// A section of an escape route: a stretch of one width and one way of escape.
class tUsekCesty : public tPolozka
{
    Q_OBJECT

public:
    tUsekCesty(const QString &iName, const QString &iID, tDataFile *iData,
               const tPrintObjects *iPrintObjects, tVarianta *iVarianta, const QList<QObject *> &iCtrl);

    void Show() override;
    void Vypocet() override;

    tCesta *Cesta() const;

    int UnikPo = 0;
    double SirkaCesty = 0;
    double SklonSchodu = 0;
    double Tu = 0;
    double Upoz = 0;
    double Usk = 0;
};
