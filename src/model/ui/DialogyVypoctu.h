#pragma once

// What the input dialogs of the calculation windows ask of the rest of the
// program, set by the windows that own those services.

#include <QString>

#include <functional>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;
class TEditN;

// Ctrl+K in a dialog: the main window's calculator on the focused edit.
using tKalkulacka = std::function<void(QWidget *focused)>;
void SetKalkulacka(tKalkulacka k);
void SpustKalkulacku(QWidget *focused);
// Ctrl+K anywhere in Window runs the calculator on the focused input. A line
// edit would take the key itself first (it deletes to the end of the line),
// so it never reached the window's own key handling.
void KalkulackaKlavesou(QWidget *window);

// The water-content dialog that gives kp1: opens with the percent; on OK
// returns true with kp1, the percent and the description of the choice.
using tDialogKp1 = std::function<bool(QWidget *parent, double &kp1, double &procVody, QString &popis)>;
void SetDialogKp1(tDialogKp1 d);
tDialogKp1 DialogKp1();

// A choice that shows whether it has the focus: the window colour while it
// has, the hint colour otherwise.
void BarvaPodleFokusu(QWidget *w);

// The modal results of a record dialog that may also end with "Další".
enum tKonecZadani { kzStorno = 0, kzOK = 1, kzDalsi = 2 };

// The "OK", "Storno" and "Další" buttons of a record dialog, added to the row;
// each ends the dialog with its tKonecZadani. OK is the default button.
struct tTlacitkaZadani
{
    QPushButton *OK, *Storno, *Dalsi;
};
tTlacitkaZadani PridejTlacitkaZadani(QDialog *dialog, QHBoxLayout *row);

// An amount of a record dialog: two fixed decimals (a general format of two
// digits would show 12 345,5 as 12 000), steps of 0,1, nothing below 0.
TEditN *EditMnozstvi(QWidget *parent, const char *name, bool tlacitko = false);
// The value of an edit as a stored record takes it: an empty edit counts as 0.
double HodnotaEditu(const TEditN *e);
// A description wrapped at blanks to lines of 80 characters.
QString Zalomeno(const QString &s);

// The size of a resizable dialog kept in the program's settings under its
// object name (nothing happens before the settings exist).
void NactiVelikost(QWidget *w);
void UlozVelikost(const QWidget *w);
