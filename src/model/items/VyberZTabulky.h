#pragma once

// What the table-row selection dialog computes, without a window: the value
// of a cell, the result record of the picked rows, the pre-selection, the
// group of a row, the notes a row refers to and the search.

#include <QList>
#include <QString>
#include <QStringList>

class TTabFile;

// The result of a pick: one number per value column (the sum over the
// picked rows), or for tables of type 3 one text of up to 7 characters per
// value column. The accessors are the names the callers read it under.
struct RResult
{
    float Cisla[4] = {0, 0, 0, 0};
    QString Texty[2];

    // Pick list of fire loads: an, then pn.
    float An() const { return Cisla[0]; }
    float Pn() const { return Cisla[1]; }
    float P1() const { return Cisla[0]; }
    float P2() const { return Cisla[1]; }
    float KP2T() const { return Cisla[0]; }
    float KP2K() const { return Cisla[1]; }
    float KP2P() const { return Cisla[2]; }
    float S() const { return Cisla[0]; }
    float Kn() const { return Cisla[1]; }
    float H() const { return Cisla[0]; }
    float K() const { return Cisla[1]; }
    float Ro() const { return Cisla[0]; }
    float M() const { return Cisla[1]; }
    float Am() const { return Cisla[0]; }
    float Ov() const { return Cisla[0]; }
    QString SkUzivani() const { return Texty[0]; }
    QString Vyroba() const { return Texty[0]; }
    QString Skladovani() const { return Texty[1]; }
    float VP1() const { return Cisla[0]; }
    float VP2() const { return Cisla[1]; }
    float VP3() const { return Cisla[2]; }
};

// The number a cell holds: line breaks and blanks removed, a range
// ("0,5 až 1,0") gives its upper bound, a remark in parentheses is cut;
// "-", "N", "--", an empty text and text that is no number hold none.
bool CisloZBunky(const QString &bunka, double &v);

// The result of the picked rows (false: nothing to take, or a mandatory value
// missing; R then holds what was summed so far).
bool VypoctiVyber(TTabFile &tab, const QStringList &vybrane, RResult &R);

// The rows of the table to pick again: for every remembered row with a
// column 0, the first table row with the same column 0.
QList<int> PredvyberRadku(const QStringList &tabulka, const QStringList &vybrano);

// What a table pick opens on for a field that already holds a value: the
// remembered row when its value column Hodnota (counted among the value
// columns from 0) still gives the field's value X, as far as the field's
// Desetin decimals show it; else the first table row that gives it; else the
// remembered row as it is. A value typed by hand thus finds its row; a
// zero (an empty field) looks for none.
QStringList PredvyberProHodnotu(const TTabFile &tab, const QString &ulozeny, int hodnota, double x,
                                int desetin = 2);

// The group (index into Odkazy) a row belongs to: the last one that starts at
// or before it; -1 before the first group.
int SkupinaRadku(const TTabFile &tab, int radek);

// For a table that ships without rows (the standard's printed text is the
// user's to supply): the Czech explanation of what to supply and where, for
// the selection dialog to show. Empty when the table has rows to pick.
QString NedodanaTabulka(const TTabFile &tab);

// The hint of the notes a row refers to by "(id)"; empty when none.
QString PoznamkyRadku(const TTabFile &tab, const QString &radek);

// The search through the rows. A match is a row that contains the text.
struct tHledani
{
    int radek = -1;        // the found row, -1 when none
    bool odZacatku = false; // found (or searched) in the second pass
};
tHledani HledejVTabulce(const QStringList &radky, const QString &text, int aktualni, bool dolu,
                        bool velikostPismen);
