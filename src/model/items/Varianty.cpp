/*
 * Proposes a name for a new variant, picks the type to offer first and checks a typed name, all
 * against the list of existing names.
 */
#include "items/Varianty.h"

#include "Format.h"

QString NazevNoveVarianty(const QString &typ, const QStringList &existujici)
{
    if (!existujici.contains(typ, Qt::CaseInsensitive))
        return typ;
    // With "A" and "a (varianta 2)" taken, type "A" gets "A (varianta 3)"; a finite list ends the
    // loop.
    for (int n = 2;; ++n) {
        const QString s = Format(QStringLiteral("%s (varianta %d)"), {typ, n});
        if (!existujici.contains(s, Qt::CaseInsensitive))
            return s;
    }
}

int PredvybranyTypVarianty(const QStringList &nabizene, const QStringList &existujici)
{
    if (!existujici.isEmpty()) {
        // The match is exact: of three types, a last variant named as the second gives 2, as the
        // third -1. A name not among the offered texts falls through to the first type.
        const int i = int(nabizene.indexOf(existujici.last()));
        if (i >= 0)
            return i + 1 < nabizene.size() ? i + 1 : -1;
    }
    return nabizene.isEmpty() ? -1 : 0;
}

bool NazevVariantyVolny(const QString &nazev, const QStringList &existujici)
{
    return !nazev.isEmpty() && !existujici.contains(nazev, Qt::CaseInsensitive);
}
