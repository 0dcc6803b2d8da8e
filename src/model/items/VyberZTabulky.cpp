/*
 * Works out what a pick from a table means, starting from rows held as plain strings whose columns
 * are read by RowColumnText. Cells become numbers through one parser, which both the summing of
 * picked rows and the search for a row matching a field's value use. A value column is addressed
 * by its rank among the columns listed in Hodnoty, not by its column index. The remaining
 * functions find groups, notes and text matches, and explain a table without rows.
 */
#include "items/VyberZTabulky.h"

#include "Common.h"
#include "Numbers.h"
#include "TabFile.h"
#include "tables/TableTexts.h"

#include <QDir>

#include <cmath>

bool CisloZBunky(const QString &bunka, double &v)
{
    QString s = bunka;
    s.remove(QChar(13));
    s.remove(QChar(10));
    s.remove(u' ');
    s.remove(QChar(0x00A0));
    // Blanks are gone by now, so "0,5 až 1,0" is "0,5až1,0" here and the text after the two
    // letters is "1,0".
    const qsizetype az = s.indexOf(QStringLiteral("až"));
    if (az >= 0)
        s = s.mid(az + 2);
    const qsizetype zavorka = s.indexOf(u'(');
    if (zavorka >= 0)
        s = s.left(zavorka);
    // A cell holding just a remark, such as "(3)", is empty after the cut and ends here too.
    if (s.isEmpty() || s == u"-" || s == u"N" || s.contains(QStringLiteral("--")))
        return false;
    return TryStrToFloat(s, v);
}

bool VypoctiVyber(TTabFile &tab, const QStringList &vybrane, RResult &R)
{
    R = RResult();
    const bool texty = tab.TypTab() == 3;
    const bool povinne = tab.PovinneZadani();
    bool neco = false;
    for (const QString &radek : vybrane) {
        // The rank starts again for each row, so equal columns of several rows meet in the same
        // slot: with Hodnoty holding 2 and 4, column 2 goes to slot 0 and column 4 to slot 1.
        int v = 0;
        for (int i = 0; i < 6; ++i) {
            if (!tab.Hodnoty.contains(i))
                continue;
            const QString bunka = RowColumnText(i, radek);
            if (texty) {
                // Texts are not joined: a later picked row overwrites the text of an earlier one.
                if (v < 2)
                    R.Texty[v] = bunka.left(7);
                neco = true;
            } else {
                double x;
                // A zero counts as no value, so in a table with mandatory values it ends the pick
                // just as an unreadable cell does.
                if (CisloZBunky(bunka, x) && x != 0) {
                    if (v < 4)
                        R.Cisla[v] += float(x);
                    neco = true;
                } else if (povinne) {
                    return false;
                }
            }
            // Counted even when the cell gave nothing, or the values after it would slide into the
            // wrong slots.
            ++v;
        }
    }
    return neco;
}

QList<int> PredvyberRadku(const QStringList &tabulka, const QStringList &vybrano)
{
    QList<int> r;
    for (const QString &v : vybrano) {
        const QString klic = RowColumnText(0, v);
        if (klic.isEmpty())
            continue;
        for (int i = 0; i < tabulka.size(); ++i) {
            if (RowColumnText(0, tabulka.at(i)) == klic) {
                // Two remembered rows with the same column 0 lead to the same table row, which is
                // listed once. The result follows the remembered order, not the table's.
                if (!r.contains(i))
                    r.append(i);
                break;
            }
        }
    }
    return r;
}

namespace {

// The number in the value column Hodnota of Radek.
bool HodnotaRadku(const TTabFile &tab, const QString &radek, int hodnota, double &x)
{
    int v = 0;
    for (int i = 0; i < 6; ++i) {
        if (!tab.Hodnoty.contains(i))
            continue;
        // Compares the rank before raising it, so hodnota 0 means the first value column.
        if (v++ == hodnota)
            return CisloZBunky(RowColumnText(i, radek), x);
    }
    return false;
}

} // namespace

QStringList PredvyberProHodnotu(const TTabFile &tab, const QString &ulozeny, int hodnota, double x, int desetin)
{
    const QStringList ulozene = ulozeny.isEmpty() ? QStringList() : QStringList{ulozeny};
    // A zero is no value in these tables (the pick skips it), and an empty
    // field reads as zero.
    if (!tab.Tabulka || x == 0)
        return ulozene;
    const QStringList &radky = *tab.Tabulka;
    // The field shows the cell rounded to its decimals.
    const double tolerance = 0.5 * std::pow(10.0, -desetin) + 1e-9;
    const auto dava = [&](const QString &radek) {
        double v;
        return HodnotaRadku(tab, radek, hodnota, v) && std::abs(v - x) <= tolerance;
    };
    // The remembered row is tried before the rest, since an earlier row of the table may give the
    // same value.
    const QList<int> pamatovany = PredvyberRadku(radky, ulozene);
    if (!pamatovany.isEmpty() && dava(radky.at(pamatovany.first())))
        return {radky.at(pamatovany.first())};
    for (const QString &radek : radky)
        if (dava(radek))
            return {radek};
    return ulozene;
}

int SkupinaRadku(const TTabFile &tab, int radek)
{
    int s = -1;
    // The scan does not stop at a hit, so the last fitting group wins, which relies on groups
    // listed by rising start row: with starts 0, 5 and 9, row 7 gives group 1.
    for (int g = 0; g < tab.Odkazy.size(); ++g)
        if (tab.Odkazy.at(g).second <= radek)
            s = g;
    return s;
}

QString PoznamkyRadku(const TTabFile &tab, const QString &radek)
{
    QString s;
    for (int i = 0; i < tab.Poznamky->size(); ++i) {
        const QString id = tab.IDPoznamky(i);
        // The parentheses are part of the search, so note "1" is not found in "(12)". Notes come
        // in the table's order, each once however often the row cites it.
        if (!id.isEmpty() && radek.contains(u'(' + id + u')'))
            s += id + QStringLiteral(") ") + tab.rPoznamka(i) + u'\r';
    }
    if (s.endsWith(u'\r'))
        s.chop(1);
    return s;
}

tHledani HledejVTabulce(const QStringList &radky, const QString &text, int aktualni, bool dolu,
                        bool velikostPismen)
{
    tHledani h;
    const Qt::CaseSensitivity cs = velikostPismen ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const auto shoda = [&](int i) { return radky.at(i).contains(text, cs); };
    const int n = int(radky.size());
    // The current row is tested in neither pass. With five rows and row 2 current, searching down
    // visits 3, 4, then 0, 1; searching up visits 1, 0, then 4, 3. A current row of -1 leaves all
    // rows to be tested.
    if (dolu) {
        for (int i = aktualni + 1; i < n; ++i)
            if (shoda(i))
                return {i, false};
        h.odZacatku = true;
        for (int i = 0; i < aktualni && i < n; ++i)
            if (shoda(i))
                return {i, true};
    } else {
        for (int i = std::min(aktualni, n) - 1; i >= 0; --i)
            if (shoda(i))
                return {i, false};
        h.odZacatku = true;
        for (int i = n - 1; i > aktualni; --i)
            if (shoda(i))
                return {i, true};
    }
    // Nothing found: radek stays -1, while odZacatku is true because the second pass was made.
    return h;
}

QString NedodanaTabulka(const TTabFile &tab)
{
    if (tab.Tabulka) {
        // Jump targets alone are no rows to pick.
        for (const QString &row : std::as_const(*tab.Tabulka))
            if (!row.startsWith(u'\\'))
                return QString();
    }
    // The blank belongs to the name, so the sentence has no double space when there is none. Both
    // texts go into one arg call, so a "%2" within the name is not replaced.
    const QString soubor = tab.Soubor.isEmpty() ? QString() : QStringLiteral(" ") + tab.Soubor;
    return QStringLiteral("Tabulka se s programem nedodává, je součástí tištěného znění normy. "
                          "Doplňte ji do souboru%1 ve složce %2 a spusťte program znovu.")
        .arg(soubor, QDir::toNativeSeparators(TablesDataFolder()));
}
