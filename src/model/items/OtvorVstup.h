#pragma once

// The rules of the opening dialog, without a window: the area of a shape,
// the automatic name and when the entries make a valid opening.

#include <QString>

#include <optional>

enum tTvarOtvoru { toObdelnik = 0, toCtverec = 1, toKruh = 2, toObecny = 3 };

// The area of one opening from the texts of the height and width boxes;
// nullopt when it is not computed (a general cross-section, an empty box or
// a text that is no number).
std::optional<double> PlochaOtvoru(int tvar, const QString &vyska, const QString &sirka);

// The name after a change: a name typed by the user (one not beginning with
// "otvor", "kruh" or "obec") is kept; an empty or automatic one follows the
// shape and the texts of the boxes.
QString AutomatickyNazevOtvoru(int tvar, const QString &nazev, const QString &vyska, const QString &sirka);

// Name not empty, count at least 1, area and height above 0.
bool PlatnyOtvor(const QString &nazev, int pocet, double plocha, double vyska);

// The value string of the entries: "name\area\height\count\width\shape",
// the numbers as the boxes hold them, without digit grouping.
QString HodnotaOtvoru(const QString &nazev, const QString &plocha, const QString &vyska,
                      const QString &pocet, const QString &sirka, int tvar);
