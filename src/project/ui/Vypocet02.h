#pragma once

#include "Vypocet.h"

class tUsek02;
class tMistnost02;

// The calculation window of the ČSN 73 0802 family (codes 2, 33, 35, 342):
// coefficient c, the manual overrides of the compartment, the underground
// position, the group panels of ČSN 73 0833 and 73 0835 and the simplified
// calculation of a family house.
class T_Vypocet02 : public T_Vypocet
{
    Q_OBJECT

public:
    explicit T_Vypocet02(IProjektOkno *okno, QWidget *parent = nullptr);

    tUsek02 *Usek02();
    tMistnost02 *Mistnost02();

    void SetNorma(int iNorma) override;
    tUsek *CreateUsek(const QString &iName) override;
    tMistnost *CreateMistnost(const QString &iName) override;
    void UpdatePage(int page) override;
    void TypCestyRodiny() override;
    QString VstupTepla() const override { return QStringLiteral("_Pvyp"); }
    void AzVypoctuRodiny() override;
    void PrintTabSPB(tTisk *prn, const QSet<int> &stupne) override;

    // Shows c computed by the model without marking a change; from another
    // thread it is passed to the window's own.
    void SetC(double V);
    // Fast-response sprinklers force "počítat tu".
    void VypocetC();
    // The first compartment of a family house.
    void VytvorRD();
    // The building type of the project ("rodinný domek" is 2).
    int TypObjektuStavby();

    // The behaviour behind the handlers.
    void CuBtnClick();
    void CzTabClick();
    void CuChange();
    void zHsuClick();
    void stranka0();
    void skupina(QWidget *panel, QWidget *sender, bool update);
    // The routes: the capacity change offered by ČSN 73 0831, the assembly
    // space of the route variant and the prolongation after 9.10.3 c.
    void CSN31Click();
    void ShromProstBtnClick();
    void ProdlouzeniCClick();
    // The distances: the fire load taken from the compartment (Teplo for
    // the heat-flux page) or entered; Sender is the clicked box, null when
    // the page is only brought up to date.
    void PvypCClick(bool teplo, QWidget *sender);
};
