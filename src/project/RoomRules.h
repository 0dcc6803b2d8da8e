#pragma once

#include <QList>
#include <QString>

// The rules of the room and compartment inputs that need no window.

// Fixed fire load ps [kg/m2] of a room of area S from combustible floors,
// doors and windows.
double StalePs(double S, bool podlaha, bool dvere, bool okna);

struct OtvorSum
{
    double So = 0;
    double ho = 0;
};
// Total area So of openings (area of one × count) and their mean height ho
// weighted by area; ho is 0 when So is 0.
struct OtvorVstup
{
    double plocha = 0;
    double vyska = 0;
    int pocet = 0;
};
OtvorSum SoucetOtvoru(const QList<OtvorVstup> &otvory);

// The persons' check: the total is below the sum of those with limited and
// no mobility.
bool OsobyChybne(int celkem, int omezene, int nepohyblive);
extern const QString kOsobyChyba;

// The storeys' checks of a compartment; empty when fine.
QString ChybaUzitnychPodlazi(int uzitna, int nadzemni);
QString ChybaNadzemnichPodlazi(int uzitna, int nadzemni);

// The floor opening of a room on Floor with area Plocha: the message, empty
// when Otvor is fine.
QString ChybaOtvoruVPodlaze(int podlazi, double otvor, double plocha);

// The calculation window family (2 or 4) of a standard code; -1 for a code no
// family knows.
int OknoNormy(int norma);
// The menu caption of a standard code, "ČSN 73 0802", "ČSN 73 0834 + 02" …;
// empty for an unknown one.
QString NazevNormy(int norma);
// The standard codes of the new-compartment menu, in its order, and whether
// each shows under the hidden-standards mask.
QList<int> NormyMenu();
bool NormaVMenu(int k, unsigned skryteNormy);
constexpr unsigned kSkryteNormy = 0x600000;
