#pragma once

#include <QList>
#include <QString>

#include <functional>

class tKonstrukceTable;

// The verdicts of a construction or closure row.
inline const QString kVyhovuje = QStringLiteral("vyhovuje");
inline const QString kNelzePouzit = QStringLiteral("NELZE POUŽÍT!!!");
inline const QString kNeznamo = QStringLiteral("?");

// True for the three verdicts the evaluation writes; any other non-empty
// text in "Vyhodnoceni" is the user's own and is kept.
bool JeVerdikt(const QString &text);

// The verdict of a construction's declared resistance against the required
// one as the requirement table writes it ("30DP1", "15+", "*/DP3", "-",
// "REI 30 DP1" …).
QString VyhodnotOdolnost(const QString &pozadovana, const QString &materialu);

// Evaluates one row for a degree: the required resistance of its "TabID" at
// that degree comes from the table's host; without an answer the row stays
// as it is (false). Otherwise "TabOdolnost", "TabSPB" and the verdict
// (unless the user typed their own) are written and the row is posted; a row
// that reads so already is left untouched.
bool VyhodnotRadek(tKonstrukceTable &table, int row, int spb);

// Construction rows (table rows) for the compartment's construction degree;
// nothing happens for a degree of 0 or less.
void UpdateSPB(tKonstrukceTable &table, int spb, const QList<int> &rows);
// Every row passing the table's filter.
void UpdateSPB(tKonstrukceTable &table, int spb);
// Closure rows, each for the higher degree of its two compartments.
void UpdateSPBu(tKonstrukceTable &table, const QList<int> &rows);
void UpdateSPBu(tKonstrukceTable &table);
