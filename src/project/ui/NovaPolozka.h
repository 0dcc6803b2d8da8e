#pragma once

#include "HelpDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The name of a new room or compartment: typed, or built from a mask of a
// type, floor, number, variant, room name and second number, all remembered
// per kind of item (the settings section is the dialog's caption).
class T_NovaPolozka : public T_HelpDialog
{
    Q_OBJECT

public:
    explicit T_NovaPolozka(QWidget *parent = nullptr);

    // Builds the name from the mask into Polozka.
    void ZMasky();
    // The mask field of that control name, any case.
    QWidget *Pole(const QString &name) const;

    QWidget *pnHelper;
    QComboBox *edTyp, *edVar, *edNazev, *edMaska;
    QSpinBox *edPodlazi, *edCislo, *edCislo2;
    QLabel *Popis;
    QLineEdit *Polozka;
    QPushButton *OKBtn, *CancelBtn;
    QCheckBox *Automat, *AutomatickyZvysovat;
    // Fields being filled from the settings: no name is built meanwhile.
    bool Nacitani = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QLabel *> m_popisky;
};

// Runs the dialog for one new item: true on OK with the name in Name. While
// a paste is under way the first name's change is recorded and applied to
// the later ones (CopyFlag). Automatic on entry offers "vložit bez
// dotazování" and returns its state.
bool ZadejNazevPolozky(const QString &caption, const QString &description, QString &name, bool &automatic,
                       QWidget *parent = nullptr);
