#pragma once

#include "Vypocet.h"

#include <QAction>
#include <QPointer>

class tUsek04;
class tMistnost04;

// The calculation window of the ČSN 73 0804 family (codes 4, 42, 45, 344):
// coefficients c, k4 and k7, the production group, garages, the warehouse
// inputs of ČSN 73 0845 and the room coefficients p1, p2, kp1 and kp2.
class T_Vypocet04 : public T_Vypocet
{
    Q_OBJECT

public:
    explicit T_Vypocet04(IProjektOkno *okno, QWidget *parent = nullptr);

    tUsek04 *Usek04();
    tMistnost04 *Mistnost04();

    void SetNorma(int iNorma) override;
    tUsek *CreateUsek(const QString &iName) override;
    tMistnost *CreateMistnost(const QString &iName) override;
    void UpdatePage(int page) override;
    // The combustibles follow the room shown, whatever its pn reads.
    void MistnostZobrazena() override { latky(); }
    void TypCestyRodiny() override;
    void OdstupProRodiny(int ucel) override;
    QString VstupTepla() const override { return QStringLiteral("_TauE"); }
    void PrintTabSPB(tTisk *prn, const QSet<int> &stupne) override;

    // The behaviour behind the handlers.
    void CBtnClick();
    void K4BtnClick();
    void K7BtnClick();
    void KP1MBtnClick();
    void P1MBtnClick();
    void KP2MBtnClick();
    void Q45BtnClick();
    void Kp1DefaultClick();
    void Kp2DefaultClick();
    void PevneClick();
    void GarazeClick();
    void TypGaraziClick();
    void ZakladacClick();
    void TypZakladaceClick();
    void zHsuClick();
    void latky();
    void mnMSZClick();
    // Tau e of a distance from the compartment's calculation or entered, on
    // the building-object page (""), the free-storage page ("S") or the
    // heat-flux page ("_"); Sender is the clicked box, null when the page is
    // only brought up to date.
    void TauCClick(const QString &stranka, QWidget *sender);
    void TauESBtnClick();

private:
    // "Místní soustředěné zatížení" of the rooms' menu.
    QPointer<QAction> m_msz;
};
