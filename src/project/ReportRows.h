#pragma once

#include "Define.h"
#include "DefineVD.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class tPol;
class tUsek;

// The records of report sections that are no items of the project's lists:
// a row of portable fire extinguishers, an escape-route row (a segment with
// its route and variant, or the sum row after a route's segments) and a
// separation-distance row (a distance with its variant).

namespace MainVyp2 {

class tPHP
{
public:
    // An empty definition makes the empty row used for the list of names.
    // Missing fields of a short definition stay empty.
    tPHP(tUsek *U, const QString &aDef);

    QString ReadValue(const QString &iName, const QString &iFormat) const;
    static QString NamesList();

    tUsek *Usek = nullptr;
    int Pocet = 0;
    QString Typ;
    int PocetHJ = 0;
    QString HasSchop;
};

} // namespace MainVyp2

class tTiskCest
{
public:
    // A segment row; the items belong to the compartment's lists.
    tTiskCest(tPol *iVarCesty, tPol *iCesta, tPol *iUsekCesty, bool iBreakMerge);
    // A sum row over the pocet rows before index in the section's row list.
    static std::unique_ptr<tTiskCest> CreateSuma(int pocet, int index);

    // A value of this row as it was printed; its number is kept beside the
    // text, so that grouped thousands ("1 234,5") still sum.
    void AddValue(const QString &iName, const QString &iValue);
    // The value of a sum row for the variable being printed.
    QString ReadValue(const QString &iName, const QString &iFormat, const QString &iText,
                      tTypeValue TypHodnoty, tTypSumace TypSumace,
                      const std::vector<std::unique_ptr<tTiskCest>> &rows) const;
    QString NamesList() const;

    tPol *fVarCesty = nullptr;
    tPol *fCesta = nullptr;
    tPol *fUsekCesty = nullptr;
    bool fBreakMerge = false;
    bool fSuma = false;
    int fINdex = 0;
    int fPocet = 0;

private:
    struct Value
    {
        QString text;
        std::optional<double> number;
    };
    QHash<QString, Value> fValues;
};

class tTiskOdstupu
{
public:
    tTiskOdstupu(tPol *iVarOdstupu, tPol *iOdstup) : fVarOdstupu(iVarOdstupu), fOdstup(iOdstup) {}
    QString NamesList() const;

    tPol *fVarOdstupu = nullptr;
    tPol *fOdstup = nullptr;
};

// The number a printed text shows: the decimal comma, blanks between digit
// groups allowed; nothing for a text with a unit or other characters.
std::optional<double> CisloZTextu(const QString &text);
