/*
 * Keeps one occupied area as a backslash-separated record and works out its persons. The
 * constructor and Text() share the order of eight fields. VypocetOsob gives the persons of one
 * area from the dialog's inputs, and CelkemOsob adds up the counts already stored in the records
 * without computing them again.
 */
#include "items/Osoby.h"

#include "Common.h"
#include "Format.h"
#include "items/TextovaPole.h"

#include <QStringList>

#include <algorithm>

tOsoba::tOsoba(const QString &S) : zValue(S)
{
    if (S.isEmpty())
        return;
    QStringList f = S.split(u'\\');
    // The row is the rest of the text, backslashes included.
    while (f.size() > 8) {
        f[7] += u'\\' + f.at(8);
        f.removeAt(8);
    }
    zNazev = TextZPole(f.at(0));
    const auto pole = [&f](int i) { return f.value(i); };
    double d;
    int n;
    // Each size test comes before its conversion, so a missing field ends the reading instead of
    // passing for an empty one.
    if (f.size() < 2 || !CeleZPole(pole(1), n))
        return;
    vPocetOsob = n;
    if (f.size() < 3 || !CisloZPole(pole(2), d))
        return;
    zPlocha = d;
    if (f.size() < 4 || !CisloZPole(pole(3), d))
        return;
    zPlochaNO = d;
    if (f.size() < 5 || !CeleZPole(pole(4), n))
        return;
    zPocetOsob = n;
    if (f.size() < 6 || !CisloZPole(pole(5), d))
        return;
    zKoefNA = d;
    if (f.size() < 7 || !CeleZPole(pole(6), n))
        return;
    zTyp = n;
    zTabulka = UnmaskControlChars(pole(7));
}

QString tOsoba::Text() const
{
    return QStringList{TextDoPole(zNazev),
                       QString::number(vPocetOsob),
                       CisloDoPole(zPlocha),
                       CisloDoPole(zPlochaNO),
                       QString::number(zPocetOsob),
                       CisloDoPole(zKoefNA),
                       QString::number(zTyp),
                       MaskControlChars(zTabulka)}
        .join(u'\\');
}

// Mode 1 takes the coefficient times the projected persons; the other modes take the larger of
// that and the area divided by the area per person. Area 60 at 3 per person gives 20, projected 10
// times 1.5 gives 15, so the result is 20.
int VypocetOsob(int typ, std::optional<double> plocha, std::optional<double> plochaNaOsobu,
                std::optional<double> koeficient, std::optional<int> projektovanoOsob)
{
    if (typ == 1) {
        if (!koeficient || !projektovanoOsob)
            return 0;
        return ZaokrouhliNaSude(*koeficient * *projektovanoOsob);
    }
    if (!plocha || !plochaNaOsobu || !koeficient || !projektovanoOsob)
        return 0;
    // Without an area per person there is nothing to divide by, so the projected persons decide
    // alone.
    if (*plochaNaOsobu == 0)
        return ZaokrouhliNaSude(*koeficient * *projektovanoOsob);
    const int zPlochy = ZaokrouhliNaSude(*plocha / *plochaNaOsobu);
    if (*koeficient == 0)
        return zPlochy;
    return std::max(zPlochy, ZaokrouhliNaSude(*koeficient * *projektovanoOsob));
}

int CelkemOsob(const QList<tOsoba> &osoby, bool zvysit)
{
    int suma = 0;
    for (const tOsoba &o : osoby)
        suma += o.vPocetOsob;
    // The increase applies to the sum, so rounding happens once and not per area: 100 persons
    // become 130.
    return zvysit ? ZaokrouhliNaSude(suma * 1.3) : suma;
}
