#pragma once

#include "DialogyVypoctu.h"
#include "HelpDialog.h"
#include "SeznamZaznamu.h"
#include "items/Osoby.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TEditN;
class tDataFile;

// One occupied area after ČSN 73 0818.
class T_Osoba : public T_HelpDialog
{
    Q_OBJECT

public:
    explicit T_Osoba(QWidget *parent = nullptr);

    // iValue the area (empty: a new one), iOtvory the areas present, iPlocha
    // the area proposed for a new entry.
    void Priprav(const QString &iValue, const QStringList &iOtvory, double iPlocha);
    tKonecZadani Execute(const QString &iValue, const QStringList &iOtvory, double iPlocha);
    QString Value() const;

    // The table of occupancy; clicking mode 0 runs it at once.
    void Tabulka();

    TEditN *edNazev;
    QComboBox *cbTyp;
    TEditN *edPlocha;
    QLabel *lbPocetOsob;
    TEditN *edPocetOsob;
    TEditN *edKoef;
    TEditN *edPlochaNO;
    TEditN *edVypocteno;
    QToolButton *sbTabulka;
    QPlainTextEdit *meTabulka;
    QPushButton *btOK;
    QPushButton *btCancel;
    QPushButton *btDalsi;

private:
    void typZmenen();
    void prepocti();
    void popis();

    QString m_tabulka;
    bool m_plnim = false;
};

// The occupied areas of a room or compartment with the total of persons.
class T_ZadaniOsob : public T_SeznamZaznamu
{
    Q_OBJECT

public:
    T_ZadaniOsob(double iPlocha, QWidget *parent = nullptr);

    int Celkem() const { return m_celkem; }
    TEditN *edCelkem;
    QCheckBox *cbZvysit;

    // The hint of an area in the list.
    static QString Hint(const tOsoba &o);

protected:
    QString Nazev(const QString &hodnota) const override;
    void Prepocti() override;

private:
    int m_celkem = 0;
};

// The persons dialog of the item whose section is Section (a room, or a
// compartment with iPlocha 0). On OK the areas are stored under "Osoby" and
// PO is the total; the 30 % option (codes 342 and 344) is stored as "Zvysit"
// in any case.
bool ZadejPocetOsob(int Norma, tDataFile &Data, const QString &Section, int &PO, double iPlocha,
                    QWidget *parent = nullptr);
