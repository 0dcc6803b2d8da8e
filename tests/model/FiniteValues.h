#pragma once

#include "DataFile.h"

#include <QStringList>

// Every value stored in the project is a finite number or a text: a
// calculation that divided by zero says so in words, never as NaN or INF.
// An input a test stored as such a text on purpose (Input, with the text it
// holds) is left out, and so is the error text that names it.
inline bool allValuesFinite(const tDataFile &f, const QString &input = QString(),
                            const QString &inputText = QString())
{
    QStringList lines;
    f.SaveTo(lines);
    const QString naming = QStringLiteral("\"%1\" v poli \"%2\"").arg(inputText, input);
    for (QString l : std::as_const(lines)) {
        if (!input.isEmpty() && l.startsWith(input + u'=', Qt::CaseInsensitive))
            continue;
        if (!input.isEmpty())
            l.remove(naming);
        const QString v = l.mid(l.indexOf(u'=') + 1).toLower();
        if (v == QLatin1String("nan") || v.contains(QLatin1String("inf")))
            return false;
    }
    return true;
}
