/*
 * Turns a stored warehouse content between its backslash-separated text and a record, and sums a
 * list of records into the total area and average heat output. The constructor and Text() share
 * one order of six fields, so a change in one needs the same change in the other.
 */
#include "items/Obsah45.h"

#include "Common.h"
#include "items/TextovaPole.h"

#include <QStringList>

tObsah45::tObsah45(const QString &S) : zValue(S)
{
    if (S.isEmpty())
        return;
    QStringList f = S.split(u'\\');
    // Backslashes inside the last field split it too; the pieces are joined back onto field 5.
    while (f.size() > 6) {
        f[5] += u'\\' + f.at(6);
        f.removeAt(6);
    }
    zNazev = TextZPole(f.at(0));
    double d;
    if (f.size() < 2 || !CisloZPole(f.at(1), d))
        return;
    zH = d;
    if (f.size() < 3 || !CisloZPole(f.at(2), d))
        return;
    zPlocha = d;
    if (f.size() < 4 || !CisloZPole(f.at(3), d))
        return;
    zM = d;
    zTabulkaK = UnmaskControlChars(f.value(4));
    zTabulkaM = UnmaskControlChars(f.value(5));
}

QString tObsah45::Text() const
{
    return QStringList{TextDoPole(zNazev), CisloDoPole(zH), CisloDoPole(zPlocha), CisloDoPole(zM),
                       MaskControlChars(zTabulkaK), MaskControlChars(zTabulkaM)}
        .join(u'\\');
}

tVysledek45 VypoctiQ45(const QList<tObsah45> &obsahy)
{
    tVysledek45 r;
    double sumaH = 0, sumaM = 0;
    for (const tObsah45 &o : obsahy) {
        r.S += o.zPlocha;
        sumaH += o.zH * o.zPlocha;
        sumaM += o.zM * o.zPlocha;
    }
    // Both means are weighted by area: areas 10 and 30 with zH 20 and 40 give 1400 / 40 = 35, and
    // with zM 60 in both, q is 35 * 60 / 60 = 35.
    if (r.S > 0)
        r.q = (sumaH / r.S) * (sumaM / r.S) / 60;
    return r;
}
