#pragma once

// Numbers inside the backslash-separated text forms of the small records
// (contents, persons, warehouse contents). The dialogs' edits show numbers of
// 1000 and more with grouped thousands; a grouped number inside a stored text
// form would depend on the separator of the machine that wrote it, so numbers
// are written without grouping and both forms are read back.

#include <QString>

// Decimal comma, the given number of decimals, no grouping.
QString CisloDoPole(double v, int decimals = 2);
// The shortest general form with the decimal comma, no grouping.
QString ObecneCisloDoPole(double v);
// The text of an edit as a field: the same text without group separators.
QString TextEditDoPole(const QString &text);
// A number of a field, grouped ("1 500,00" with any blank) or not.
bool CisloZPole(const QString &field, double &v);
bool CeleZPole(const QString &field, int &v);
// A typed text (a description, an opening's name) as a field. "\" ends a
// field, so a backslash is kept as "%5C" and, to tell it from a typed
// "%5C", the percent sign as "%25"; files written before keep reading the
// same, as their texts could not hold a backslash.
QString TextDoPole(const QString &text);
QString TextZPole(const QString &field);
// Rounding to whole persons: halves go to the even integer.
int ZaokrouhliNaSude(double v);
