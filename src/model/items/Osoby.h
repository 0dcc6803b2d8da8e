#pragma once

// One occupied area of a room (or of a compartment, for the persons outside
// its rooms) whose persons follow from ČSN 73 0818, stored in the item's
// comma list "Osoby".

#include <QList>
#include <QString>

#include <optional>

class tOsoba
{
public:
    // Parses the text form; an empty text gives an empty record. An
    // unreadable number stops the reading there, keeping what was read.
    explicit tOsoba(const QString &S = QString());

    // "name\persons\area\area per person\projected\coefficient\mode\row",
    // numbers without digit grouping, the row with its column marks masked.
    QString Text() const;

    QString zValue;
    QString zNazev;
    int vPocetOsob = 0;
    double zPlocha = 0;
    double zPlochaNO = 0;
    int zPocetOsob = 0;
    double zKoefNA = 0;
    int zTyp = 0;
    QString zTabulka;
};

// The row field of an area given by the constant coefficient.
inline const QString kKonstantniKoeficient = QStringLiteral("Konstatní koeficient");
// The coefficient of that mode.
constexpr double kKoeficientRezimu1 = 1.5;

// The persons of one area. An input left empty in its edit is nullopt.
int VypocetOsob(int typ, std::optional<double> plocha, std::optional<double> plochaNaOsobu,
                std::optional<double> koeficient, std::optional<int> projektovanoOsob);

// The persons of a list: the sum, with the 30 % increase after ČSN 73 0834
// when it applies.
int CelkemOsob(const QList<tOsoba> &osoby, bool zvysit);
