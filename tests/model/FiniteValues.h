#pragma once

#include "DataFile.h"

#include <QStringList>

// Every value stored in the project is a finite number or a text: a
// calculation that divided by zero says so in words, never as NaN or INF.
inline bool allValuesFinite(const tDataFile &f)
{
    QStringList lines;
    f.SaveTo(lines);
    for (const QString &l : std::as_const(lines)) {
        const QString v = l.mid(l.indexOf(u'=') + 1).toLower();
        if (v == QLatin1String("nan") || v.contains(QLatin1String("inf")))
            return false;
    }
    return true;
}
