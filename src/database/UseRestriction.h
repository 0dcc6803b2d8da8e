#pragma once

#include <QString>

class tLiteDataSet;

// The restriction of the construction list by use: a construction stays when
// its use mask holds every table item of the restriction mask M, the filter
// "[LzePouzitPro] & M = M" on signed 64-bit values. M = 0 restricts nothing.
bool LzePouzitPro(qint64 lzePouzitPro, qint64 M);
// The filter as text, M in decimal in both places (negative when bit 63 is set).
QString OmezeniFilterText(qint64 M);
// Restricts the rows of a dataset that has the field LzePouzitPro (0: lifts it).
void SetOmezeni(tLiteDataSet *dataSet, qint64 M);
