#pragma once

#include "DialogyVypoctu.h"
#include "HelpDialog.h"
#include "SeznamZaznamu.h"
#include "items/Obsah45.h"

class QPushButton;
class TEditN;
class tDataFile;

// One stored content of a warehouse compartment.
class T_Obsah45 : public T_HelpDialog
{
    Q_OBJECT

public:
    explicit T_Obsah45(QWidget *parent = nullptr);

    void Priprav(const QString &iValue, const QStringList &iObsahy);
    tKonecZadani Execute(const QString &iValue, const QStringList &iObsahy);
    QString Value() const;
    bool Uplny() const;

    void TabulkaH();
    void TabulkaM();

    TEditN *edNazev;
    TEditN *edH;
    TEditN *edM;
    TEditN *edPlocha;
    QPushButton *btOK;
    QPushButton *btCancel;
    QPushButton *btDalsi;

private:
    void zmena();

    tObsah45 m_o;
    bool m_plnim = false;
};

// The stored goods of a warehouse compartment with q and the total area.
class T_ZadaniObsahu45 : public T_SeznamZaznamu
{
    Q_OBJECT

public:
    explicit T_ZadaniObsahu45(QWidget *parent = nullptr);

    tVysledek45 Vysledek() const { return m_v; }
    // The total area of the first computation that had contents.
    double PrvniPlocha() const { return m_os; }
    TEditN *edQ;
    TEditN *edS;

protected:
    QString Nazev(const QString &hodnota) const override;
    void Prepocti() override;

private:
    tVysledek45 m_v;
    double m_os = 0;
    bool m_prvni = true;
};

// The goods of the compartment whose section is Section. On OK they are
// stored under "ObsahProQ45". Q, S and Os are returned also after a cancel.
bool EditObsahy45(tDataFile &Data, double &Q, double &S, const QString &Section, double &Os,
                  QWidget *parent = nullptr);
