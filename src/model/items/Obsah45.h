#pragma once

// One stored content of a warehouse compartment after ČSN 73 0845, kept in
// the compartment's comma list "ObsahProQ45".

#include <QList>
#include <QString>

class tObsah45
{
public:
    // Parses the text form; an empty text gives an empty record. An
    // unreadable number stops the reading there, keeping what was read.
    explicit tObsah45(const QString &S = QString());

    // "description\calorific value\area\m\K row\m row", numbers without digit
    // grouping, the rows with their column marks masked.
    QString Text() const;

    QString zValue;
    QString zNazev;
    double zH = 0;
    double zPlocha = 0;
    double zM = 0;
    QString zTabulkaK;
    QString zTabulkaM;
};

// The total area S and the average heat output q of the stored goods; q is 0
// when S is not above 0.
struct tVysledek45
{
    double S = 0;
    double q = 0;
};
tVysledek45 VypoctiQ45(const QList<tObsah45> &obsahy);
