/*
 * Reads a four-dimensional table of distances and interpolates in it. The constructor runs read,
 * which sizes all lists from the four counts and then fills them row by row, so a text that breaks
 * off leaves a usable table with zeros in the rest. Odstup finds a bracket on each axis and then
 * combines the values from the innermost axis, pv, outwards to hu.
 */
#include "tables/TabulkaF.h"

#include "Errors.h"
#include "Format.h"

namespace {

constexpr int kMaxRows = 100;

// The first entry at or below po and the one before it, on a descending axis.
void findBracketDescending(const QList<double> &keys, double X, int &Lo, int &Hi)
{
    // For the keys 100, 80, 60, 40 and X = 70 the scan stops at index 2, giving Lo 1 and Hi 2. An
    // X above the first key or below the last gets that end for both.
    const int n = int(keys.size());
    int i = 0;
    while (i < n && keys[i] > X)
        ++i;
    if (i == n) {
        Lo = Hi = n - 1;
    } else if (i == 0) {
        Lo = Hi = 0;
    } else {
        Lo = i - 1;
        Hi = i;
    }
}

} // namespace

tTabulkaF::tTabulkaF(const QStringList &S)
    : tTabulka(S)
{
    try {
        read();
    } catch (const Exception &) {
        // A damaged row ends the table where it is; the rows before it stay.
    }
}

void tTabulkaF::read()
{
    const int nHu = AddInteger();
    const int nL = AddInteger();
    const int nPo = AddInteger();
    const int nPv = AddInteger();
    // Checked before anything is sized; leaving here keeps the lists empty, which Odstup answers
    // with 0.
    if (nHu < 1 || nL < 1 || nPo < 1 || nPv < 1 || qint64(nHu) * nL * nPo * nPv > 100000)
        return;

    RangeHu.resize(nHu);
    RangePo.resize(nPo);
    RangePv.resize(nPv);
    RangeL.resize(nHu);
    Values.resize(nHu);
    for (int h = 0; h < nHu; ++h) {
        RangeL[h].resize(nL);
        Values[h].resize(nL);
        for (int l = 0; l < nL; ++l) {
            Values[h][l].resize(nPo);
            for (int p = 0; p < nPo; ++p)
                Values[h][l][p].resize(nPv);
        }
    }

    Radek = AddValue();
    for (int v = 0; v < nPv; ++v)
        RangePv[v] = Get();

    int row = 0;
    for (int h = 0; h < nHu; ++h) {
        for (int l = 0; l < nL; ++l) {
            for (int p = 0; p < nPo; ++p) {
                // Counted across all heights, lengths and po values: row 100 is still read, row
                // 101 ends the reading.
                if (++row > kMaxRows)
                    return;
                Radek = AddLine();
                const double hu = Get();
                const double len = Get();
                const double po = Get();
                // Each axis value is taken from the first row it appears in: hu once per height,
                // the length once per pair, po only in the first block.
                if (l == 0 && p == 0)
                    RangeHu[h] = hu;
                if (p == 0)
                    RangeL[h][l] = len;
                if (h == 0 && l == 0)
                    RangePo[p] = po;
                for (int v = 0; v < nPv; ++v) {
                    const double d = Get();
                    // The fields of this row before the negative one are already stored and stay.
                    if (d < 0)
                        throw Exception(Format(QStringLiteral("hu=%n l=%n po=%n pv=%d"), {hu, len, po, v}));
                    Values[h][l][p][v] = d;
                }
            }
        }
    }
}

double tTabulkaF::Odstup(double hu, double l, double po, double pv) const
{
    if (RangeHu.isEmpty())
        return 0;
    // A fire-open part below 40 % counts as 40 %.
    po = std::max(po, 40.0);

    int h0 = 0, h1 = 0, l0 = 0, l1 = 0, p0 = 0, p1 = 0, v0 = 0, v1 = 0;
    FindBracket(RangeHu, hu, h0, h1);
    FindBracket(RangeL[h0], l, l0, l1);
    findBracketDescending(RangePo, po, p0, p1);
    FindBracket(RangePv, pv, v0, v1);

    auto atPv = [&](int h, int li, int p) {
        const QList<double> &d = Values[h][li][p];
        return Interpolate(d[v0], d[v1], RangePv[v0], RangePv[v1], pv);
    };
    auto atPo = [&](int h, int li) {
        return Interpolate(atPv(h, li, p0), atPv(h, li, p1), RangePo[p0], RangePo[p1], po);
    };
    auto atL = [&](int h) {
        return Interpolate(atPo(h, l0), atPo(h, l1), RangeL[h][l0], RangeL[h][l1], l);
    };
    // Up to 16 values take part, two on each of the four axes.
    return Interpolate(atL(h0), atL(h1), RangeHu[h0], RangeHu[h1], hu);
}
