/*
 * Judges declared resistances against required ones and writes the verdicts into table rows. The
 * UpdateSPB and UpdateSPBu variants settle the rows and the degree, then hand each row to
 * VyhodnotRadek. That asks the table's host for the requirement, gets a verdict from
 * VyhodnotOdolnost and posts the row only when something differs. The text comparison itself
 * touches no table.
 */
#include "KonstrukceVyhodnoceni.h"

#include "KonstrukceTable.h"

namespace {

// Removes the first occurrence; whether there was one.
bool removeFirst(QString &s, const QString &what)
{
    const qsizetype i = s.indexOf(what);
    if (i < 0)
        return false;
    s.remove(i, what.size());
    return true;
}

// ok turns false when the text does not start with an ASCII digit or the number overflows an int;
// "45 min" gives 45.
int leadingInt(const QString &s, bool &ok)
{
    qsizetype n = 0;
    while (n < s.size() && s[n].isDigit() && s[n].unicode() < 128)
        ++n;
    return s.left(n).toInt(&ok);
}

} // namespace

bool JeVerdikt(const QString &text)
{
    return text == kVyhovuje || text == kNelzePouzit || text == kNeznamo;
}

// Both texts are reduced to minutes and a DP class, and both must suffice: "30DP1" against "REI 45
// DP2" has 45 >= 30 but lacks DP1, so the result is kNelzePouzit.
QString VyhodnotOdolnost(const QString &pozadovana, const QString &materialu)
{
    QString r = pozadovana;
    if (r == QLatin1String("-"))
        return kNelzePouzit;
    const bool hvezda = removeFirst(r, QStringLiteral("*"));
    removeFirst(r, QStringLiteral("+"));
    // The classes must go before the single letters: taking "D" out first would turn "30DP1" into
    // "30P1" and lose the class.
    const bool rDP1 = removeFirst(r, QStringLiteral("DP1"));
    const bool rDP2 = removeFirst(r, QStringLiteral("DP2"));
    const bool rDP3 = removeFirst(r, QStringLiteral("DP3"));
    for (const char *c : {"R", "E", "I", "W", "M", "D", "C"})
        removeFirst(r, QLatin1String(c));
    // Trimmed before the cut at the first blank: "REI 30 DP1" leaves " 30 ",
    // whose text before the first blank would be empty and read as 0 minutes.
    r = r.trimmed();
    const qsizetype blank = r.indexOf(u' ');
    if (blank >= 0)
        r = r.left(blank);
    r.remove(u' ');
    r.remove(u'/');
    int m = 0;
    if (!hvezda) {
        bool ok = false;
        m = r.toInt(&ok);
        if (!ok)
            m = 0;
    }

    QString c = materialu;
    // Removed before the digit search, otherwise the 1 of "DP1 REI 45" would be read as the
    // minutes.
    const bool cDP1 = removeFirst(c, QStringLiteral("DP1"));
    const bool cDP2 = removeFirst(c, QStringLiteral("DP2"));
    const bool cDP3 = removeFirst(c, QStringLiteral("DP3"));
    qsizetype first = 0;
    while (first < c.size() && !(c[first].isDigit() && c[first].unicode() < 128))
        ++first;
    c = c.mid(first);
    if (c.isEmpty())
        return kNeznamo;
    bool ok = false;
    const int t = leadingInt(c, ok);
    if (!ok)
        return kNeznamo;

    // A better class satisfies a weaker demand: DP1 meets all three, DP2 meets DP2 and DP3. A
    // material without a class fails as soon as one is required.
    bool trida = true;
    if (rDP1 && !cDP1)
        trida = false;
    if (rDP2 && !cDP1 && !cDP2)
        trida = false;
    if (rDP3 && !cDP1 && !cDP2 && !cDP3)
        trida = false;
    return t >= m && trida ? kVyhovuje : kNelzePouzit;
}

bool VyhodnotRadek(tKonstrukceTable &table, int row, int spb)
{
    IKonstrukceHost *host = table.Host();
    QString odolnost;
    const QString tabID = table.Value(row, QStringLiteral("TabID")).toString();
    if (!host || !host->PozadovanaOdolnost(tabID, spb, odolnost))
        return false;
    // The user's own text passes through as verdikt, so it survives while "TabOdolnost" and
    // "TabSPB" are still refreshed.
    const QString vlastni = table.Value(row, QStringLiteral("Vyhodnoceni")).toString();
    const QString verdikt = vlastni.isEmpty() || JeVerdikt(vlastni)
                                ? VyhodnotOdolnost(odolnost, table.Value(row, QStringLiteral("FullOdolnost")).toString())
                                : vlastni;
    // A row that already reads so is no change of the project: every
    // calculation judges the rows again.
    if (table.Value(row, QStringLiteral("TabOdolnost")).toString() == odolnost
        && table.Value(row, QStringLiteral("TabSPB")).toString() == NazevSPB(spb) && vlastni == verdikt)
        return true;
    // SetValue fires no event, so the row is opened first and the three fields go through the
    // posting events together.
    table.Edit(row);
    table.SetValue(row, QStringLiteral("TabOdolnost"), odolnost);
    table.SetValue(row, QStringLiteral("TabSPB"), NazevSPB(spb));
    table.SetValue(row, QStringLiteral("Vyhodnoceni"), verdikt);
    table.Post();
    return true;
}

void UpdateSPB(tKonstrukceTable &table, int spb, const QList<int> &rows)
{
    if (spb <= 0)
        return;
    table.Post();
    // A copy: posting may refilter the table whose row list was passed.
    const QList<int> list = rows;
    for (int r : list)
        VyhodnotRadek(table, r, spb);
}

void UpdateSPB(tKonstrukceTable &table, int spb)
{
    // Posted before Visible() is read, since posting may change which rows pass the filter.
    table.Post();
    const QList<int> rows = table.Visible();
    UpdateSPB(table, spb, rows);
}

void UpdateSPBu(tKonstrukceTable &table, const QList<int> &rows)
{
    IKonstrukceHost *host = table.Host();
    table.Post();
    const QList<int> list = rows;
    for (int r : list) {
        // Unlike in UpdateSPB, a degree of 0 does not stop here; the host decides whether it has a
        // requirement for it.
        const int spb = host ? host->MaxSPB(table.Value(r, QStringLiteral("PU")).toString(),
                                            table.Value(r, QStringLiteral("PU2")).toString())
                             : 0;
        VyhodnotRadek(table, r, spb);
    }
}

void UpdateSPBu(tKonstrukceTable &table)
{
    table.Post();
    const QList<int> rows = table.Visible();
    UpdateSPBu(table, rows);
}
