/*
 * Checks and converts the entries of an opening as the boxes hold them, before a tOtvor exists.
 * PlochaOtvoru and AutomatickyNazevOtvoru follow the shape and the texts, PlatnyOtvor decides
 * whether the entries will do, and HodnotaOtvoru joins them in the field order the tOtvor
 * constructor reads.
 */
#include "items/OtvorVstup.h"

#include "Format.h"
#include "items/TextovaPole.h"

#include <numbers>

std::optional<double> PlochaOtvoru(int tvar, const QString &vyska, const QString &sirka)
{
    if (vyska.isEmpty() || sirka.isEmpty() || tvar == toObecny)
        return std::nullopt;
    double h, w = 0;
    if (!CisloZPole(vyska, h))
        return std::nullopt;
    switch (tvar) {
    case toObdelnik:
        // Just the rectangle converts the width; a square or circle needs that text to be
        // non-empty but does not read it.
        if (!CisloZPole(sirka, w))
            return std::nullopt;
        return w * h;
    case toCtverec:
        return h * h;
    case toKruh:
        // The height serves as the diameter: 2 gives 3.14.
        return std::numbers::pi_v<long double> * h * h / 4;
    default:
        return std::nullopt;
    }
}

QString AutomatickyNazevOtvoru(int tvar, const QString &nazev, const QString &vyska, const QString &sirka)
{
    // These are the beginnings of the names made below, so a name made here is recognised at the
    // next change and follows the new dimensions.
    if (!nazev.isEmpty() && !nazev.startsWith(QStringLiteral("otvor")) && !nazev.startsWith(QStringLiteral("kruh"))
        && !nazev.startsWith(QStringLiteral("obec")))
        return nazev;
    switch (tvar) {
    case toObdelnik:
        return Format(QStringLiteral("otvor %s x %s"), {sirka, vyska});
    case toCtverec:
        return Format(QStringLiteral("otvor %s x %s"), {vyska, vyska});
    case toKruh:
        return Format(QStringLiteral("kruh %s"), {vyska});
    default:
        return QStringLiteral("obecný průřez");
    }
}

bool PlatnyOtvor(const QString &nazev, int pocet, double plocha, double vyska)
{
    return !nazev.isEmpty() && pocet >= 1 && plocha > 0 && vyska > 0;
}

QString HodnotaOtvoru(const QString &nazev, const QString &plocha, const QString &vyska,
                      const QString &pocet, const QString &sirka, int tvar)
{
    return Format(QStringLiteral("%s\\%s\\%s\\%s\\%s\\%d"),
                  {TextDoPole(nazev), TextEditDoPole(plocha), TextEditDoPole(vyska), TextEditDoPole(pocet),
                   TextEditDoPole(sirka), tvar});
}
