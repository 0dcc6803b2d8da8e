/*
 * Works out the fire-load, opening, person, storey and standard-code rules behind the room and
 * compartment inputs. Each result depends on the arguments alone, so calls may come in any order.
 * The storey and floor-opening checks return a finished message or an empty string. OknoNormy,
 * NazevNormy and NormyMenu cover the same eight codes, so a new code has to go into all three.
 */
#include "RoomRules.h"

const QString kOsobyChyba = QStringLiteral(
    "Celkový počet osob je menší než součet osob s omezenou poyblivostí a nepohyblivých!");

// The area limits are inclusive: with all three flags an S of 500 gives 5 + 2 + 3 = 10, an S of
// 800 gives 5 + 1 + 1.5 = 7.5.
double StalePs(double S, bool podlaha, bool dvere, bool okna)
{
    double ps = 0;
    if (podlaha)
        ps += 5;
    if (dvere)
        ps += S <= 500 ? 2 : S <= 1000 ? 1 : 0.5;
    if (okna)
        ps += S <= 500 ? 3 : S <= 1000 ? 1.5 : 0.7;
    return ps;
}

OtvorSum SoucetOtvoru(const QList<OtvorVstup> &otvory)
{
    OtvorSum r;
    double moment = 0;
    for (const OtvorVstup &o : otvory) {
        r.So += o.plocha * o.pocet;
        moment += o.vyska * o.plocha * o.pocet;
    }
    // The zero test keeps an empty list from dividing by zero. Two openings of area 2 and height 1
    // with one of area 4 and height 2 give So 8 and ho 12 / 8 = 1.5.
    r.ho = r.So == 0 ? 0 : moment / r.So;
    return r;
}

bool OsobyChybne(int celkem, int omezene, int nepohyblive)
{
    return celkem < omezene + nepohyblive;
}

QString ChybaUzitnychPodlazi(int uzitna, int nadzemni)
{
    return uzitna < nadzemni
        ? QStringLiteral("Počet užitných podlaží nemůže být menší než počet nadzemních podlaží!")
        : QString();
}

QString ChybaNadzemnichPodlazi(int uzitna, int nadzemni)
{
    return nadzemni > uzitna
        ? QStringLiteral("Počet nadzemních podlaží nemůže být větší než počet užitných podlaží!")
        : QString();
}

QString ChybaOtvoruVPodlaze(int podlazi, double otvor, double plocha)
{
    if (podlazi <= 1)
        return otvor > 0 ? QStringLiteral("V podlaze prvního podlaží nemůže být otvor") : QString();
    return otvor > plocha ? QStringLiteral("Plocha otvoru nemůže být větší než plocha místnosti!") : QString();
}

int OknoNormy(int norma)
{
    switch (norma) {
    case 2: case 33: case 35: case 342:
        return 2;
    case 4: case 42: case 45: case 344:
        return 4;
    default:
        return -1;
    }
}

QString NazevNormy(int norma)
{
    switch (norma) {
    case 2: return QStringLiteral("ČSN 73 0802");
    case 4: return QStringLiteral("ČSN 73 0804");
    case 33: return QStringLiteral("ČSN 73 0833");
    case 342: return QStringLiteral("ČSN 73 0834 + 02");
    case 344: return QStringLiteral("ČSN 73 0834 + 04");
    case 35: return QStringLiteral("ČSN 73 0835");
    case 42: return QStringLiteral("ČSN 73 0842");
    case 45: return QStringLiteral("ČSN 73 0845");
    default: return QString();
    }
}

QList<int> NormyMenu()
{
    return {2, 4, 33, 342, 344, 35, 42, 45};
}

bool NormaVMenu(int k, unsigned skryteNormy)
{
    // Bit 16 + k hides item k, so k must stay within 0 to 15. The mask 0x600000 has bits 21 and 22
    // set and hides k 5 and 6.
    return (skryteNormy & (1u << (16 + k))) == 0;
}
