#pragma once

#include "DialogyVypoctu.h"
#include "HelpDialog.h"
#include "SeznamZaznamu.h"
#include "items/Obsahy.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TEditN;
class TRadioGroup;
class tDataFile;

// One fire-load content of a room.
class T_Obsah : public T_HelpDialog
{
    Q_OBJECT

public:
    explicit T_Obsah(QWidget *parent = nullptr);

    // Fills the dialog: iValue the content (empty: a new one), iNorma the
    // family (2 or 4), iSm the room's area, iHsc the compartment's Hsc,
    // iObsahy the contents present, aNorma the exact standard code.
    void Priprav(const QString &iValue, int iNorma, double iSm, double iHsc, const QStringList &iObsahy, int aNorma);
    tKonecZadani Execute(const QString &iValue, int iNorma, double iSm, double iHsc, const QStringList &iObsahy,
                         int aNorma);
    // The text form of the content as entered.
    QString Value() const;
    bool Uplny() const;

    // The table buttons.
    void TabulkaK();
    void TabulkaM();
    void TabulkaAm();
    void TabulkaKp2();

    TEditN *edNazev;
    QComboBox *cbTyp;
    TEditN *edHmotnost;
    TEditN *edK;
    TEditN *edPlocha;
    TEditN *edM;
    QLabel *lbAm;
    TEditN *edAm;
    QLabel *lbKp2;
    TEditN *edKp2;
    QCheckBox *cbNeznKp1;
    QCheckBox *cbNeznKp2;
    TRadioGroup *rgHorLatky;
    QPlainTextEdit *mePopis;
    QPushButton *btOK;
    QPushButton *btCancel;
    QPushButton *btDalsi;
    QPushButton *btPlocha;

private:
    void zmena();
    void typZmenen();
    void horLatky();
    void vychoziKp1();
    void vychoziKp2();
    void nastavHint(TEditN *e, const QString &text);

    Obsahy::tObsah m_o;
    int m_norma = 2;
    double m_sm = 0;
    double m_hsc = 0;
    bool m_plnim = false;
};

// The contents of a room with pn, an (family 2) and the warehouse value.
class T_ZadaniObsahu : public T_SeznamZaznamu
{
    Q_OBJECT

public:
    T_ZadaniObsahu(int mainNorma, int norma, double Sm, double Hsc, QWidget *parent = nullptr);

    Obsahy::tVysledekObsahu Vysledek() const { return m_v; }
    TEditN *edPn;
    TEditN *edAn;
    QLabel *lbAn;

protected:
    QString Nazev(const QString &hodnota) const override;
    void Prepocti() override;

private:
    int m_mainNorma;
    double m_sm;
    Obsahy::tVysledekObsahu m_v;
};

// The room's contents dialog for the room section Section of Data. On OK
// the list is stored under "PnAn" with "Q45vyp", and Pn and An carry the
// results; Vp is set in every case.
bool ZadejObsahMistnosti(int MainNorma, int Norma, tDataFile &Data, const QString &Section, double Hsc, double Sm,
                         double &Vp, double &An, double &Pn, QWidget *parent = nullptr);
