#pragma once

#include <QHash>
#include <QString>

// One opening of a room: a window, door or other opening given by its shape,
// dimensions and count, with its text form "name\area\height\count\width\shape".
class tOtvor
{
public:
    tOtvor() = default;
    // Builds the opening from its text form; never fails: a damaged field
    // and all after it stay 0.
    explicit tOtvor(const QString &S);

    // From the values "Typ", "Plocha", "Vyska", "Sirka", "Pocet" of an
    // imported record; a value that is not a number raises EConvertError.
    void Import(const QHash<QString, QString> &S2);

    QString AsString() const;
    QString NamesList() const;
    QString ReadValue(const QString &iName, const QString &iFormat) const;

    QString nValue;
    int nTyp = 0;
    int nPocet = 0;
    double nVyska = 0;
    double nSirka = 0;
    double nPlocha = 0;
    QString nNazev;
};

// The name of an opening from its text form.
QString NazevOtvoru(const QString &S);
