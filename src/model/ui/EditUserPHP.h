#pragma once

#include "HelpDialog.h"
#include "tables/TabulkaPHP.h"

class QPushButton;
class TEditN;

// The parameters of one of the user's own extinguisher types.
class T_EditUserPHP : public T_HelpDialog
{
    Q_OBJECT

public:
    // Fills the controls from iPHP. Names are checked for uniqueness against
    // iTabulka (none: every name is unique).
    explicit T_EditUserPHP(tPHP *iPHP, const tTabulkaPHP *iTabulka = gTabulkaPHP.get(), QWidget *parent = nullptr);

    // Whether the entered values make a usable type.
    bool Platne() const;
    // After the dialog has closed: when it closed with OK after a change, the
    // type takes the entered values; true then.
    bool Uloz();

    TEditN *nazev;
    TEditN *HJA;
    TEditN *HJB;
    TEditN *HaSchop;
    QPushButton *btOK;
    QPushButton *btCancel;

    tPHP *PHP;
    bool JeZmena = false;

private:
    void Zmena();
    void VelkaPismena(const QString &text);

    const tTabulkaPHP *fTabulka;
};

// Shows the dialog on the type; true when the user confirmed a change. Names
// are kept unique in Tabulka. A type made anew from a pattern (Novy) is
// confirmed by OK alone: the pattern is what the user is asked to accept.
bool UpravPHP(tPHP *PHP, const tTabulkaPHP *Tabulka = gTabulkaPHP.get(), bool Novy = false);

// Lets the program's extinguisher table use these dialogs.
void InstallPHPDialogs();
