#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Names of new items built from a mask such as
// "{TYP} {PODLAŽÍ}.{ČÍSLO} {VAR} {NÁZEV} {ČÍSLO2}".

// A mask field's text by its control name ("edTyp", "edPodlazi"…, matched in
// any case); nothing when the dialog has no such field.
using tPoleMasky = std::function<std::optional<QString>(const QString &controlName)>;

// "ČÍSLO" → "edCislo": the control of a mask token.
QString OvladacTokenu(const QString &token);

// The name the mask gives: every "{token}" or "{token:width}" replaced by
// its field's value ("?ed…?" for an unknown field; a field ending in "2"
// holding "0" gives nothing; a width pads with leading zeros), trimmed at
// both ends. Each token is replaced once, left to right, so a value that
// holds a token of its own is kept as typed.
QString NazevZMasky(const QString &mask, const tPoleMasky &pole);

// The base of a name without its trailing counter: digits and brackets at
// the end removed, then the blanks.
QString VycistiNazev(const QString &text);

// The bulk rename of fire compartments.
namespace Prejmenovani {

// "Přejmenovat" may run with this format.
bool FormatPlatny(const QString &format);

struct Polozka
{
    QString nazev;
    bool oznacena = false;
};

// Renames the marked entries by the format, numbering from Od; a renamed
// entry is unmarked, one whose name has too few blanks stays as it is and
// marked. "*" takes the rest of the old name (with Pred the whole of it),
// "{PU}" in any case the number; nothing else of the format is special.
void Prejmenuj(QList<Polozka> &polozky, const QString &format, int Od, bool Pred);

// Whether a name begins with the search text (any case; empty: every name).
bool Odpovida(const QString &nazev, const QString &hledany);

} // namespace Prejmenovani
