#pragma once

#include <QString>

// Shared routines of the calculation units and windows.

// S without any no-break space (U+00A0); ordinary blanks stay.
QString RemoveBlanks(const QString &s);

// S between double quotes when it is not empty, does not begin with a double
// quote and holds no comma, so that a plain one-line text reads back as one
// comma-text item; otherwise S.
QString QuoteText(const QString &s);
