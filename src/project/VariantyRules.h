#pragma once

#include <QString>
#include <QStringList>

// The rules of the escape-route, separation-distance, smoke-venting and
// extinguisher pages that need no window.

// Which route inputs and extension pages a route variant of type T shows in
// a compartment of standard code N.
struct tViditelnostCesty
{
    bool ZpusobUniku = false;
    bool ProvedeniUseku = false;
    bool TypCastecne = false;
    bool Typ34 = false;
    bool SPB = false;
    bool TypPavlace = false;
    // The extension pages: the two picture pages and the limit extensions.
    bool Obrazek1 = false;
    bool Obrazek2 = false;
    bool Prodlouzeni = false;
};
tViditelnostCesty ViditelnostCesty(int typCesty, int norma);

// The gallery page is shown for a route type without protection (T < 2)
// with a gallery chosen (index > 0); the escape-direction inputs only for
// the gallery after 9.4.13 a).
bool PavlaceViditelne(int typCesty, int typPavlace);
bool SmeryPavlaceViditelne(int typPavlace);
// The hint of the gallery choice.
QString HintPavlace(int typPavlace);

// The fully open area of a wall given by its length, height and the share
// of it [%] that is fire-open.
double PlochaZProcenta(double delka, double procenta, double vyska);

// Whether a comma list of extinguishing capabilities ("21A,113B") holds the
// capability exactly (without regard to case and blanks around the commas);
// an empty list never matches.
bool MaSchopnost(const QString &schopnosti, const QString &hledana);
// The capabilities a building type of the extinguisher page (combo index 3
// to 7) lists; empty for the fire classes and outside.
QStringList SchopnostiTypuStavby(int index);
// The hint of an item of the fire class or building type combo.
QString HintTypuPozaru(int index);

// The warnings of the smoke-venting page; empty when there is none.
extern const QString kVarovaniRozvoje;
QString VarovaniRozvoje(int dobaRozvoje, int rychlostPozaru);
QString VarovaniPrivodu(int metoda, double cprivod);
QString VarovaniVysky(int metoda, double vyska, double vrstva);

// One entry of the openings pickers of the distance page: "%s, %s, %dks".
QString PolozkaOtvoru(const QString &prvni, const QString &druhy, int pocet);

// The first of Items that contains Text, -1 when none does or Text is empty
// (a value chosen in a table selects its combo item).
int PolozkaObsahujici(const QStringList &items, const QString &text);
