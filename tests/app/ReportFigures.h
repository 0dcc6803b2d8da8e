#pragma once
// The figures a complete report prints, read back from the report and held
// against the values the calculation stored in the project: a printed figure
// is the computed one under its own name, and a figure the compartment does
// not have is not printed at all (no blank row, no 0). The same check reads
// the program's report and the one `vdreport` writes.

#include <QString>
#include <QStringList>

class RichDocument;
class tDataFile;

// The report as the check reads it: its running head first ("Záhlaví: "
// and the head's text), then one line per paragraph of the body, and a
// table row as one line of its cells joined by " | " (a table inside a cell
// is flattened into that cell, its rows joined by " / ").
QStringList ReportLines(const RichDocument &report);

// The chapters of the complete report between "2. Stručný popis stavby" and
// the annex: what vdreport and the program must print alike.
QStringList ReportChapters(const QStringList &lines);

// Every disagreement between the report's figures and the computed project
// (its data file after the calculation, with its constructions), one Czech
// line each naming the chapter, the compartment and the row; empty when the
// report agrees. Checked: chapter 2's degrees per building and family,
// chapter 4's quantities per compartment for its standard and kind of
// calculation, the constructions tables of chapter 5, the rows of chapters
// 6, 7 and 9 (a sentence pointing to a table has one under it, each column
// keeps one number of decimals, lengths in metres alike in every chapter),
// the extinguishers each compartment needs, the building's height and
// storeys of chapter 2 against the annex (a row without a value left out),
// chapter 10's equipment (what is not required in one wording), the
// decimals of the annex's tables of rooms, the standard's spelling, the
// running head (the project's name or none, never its file's), the inputs
// a simplified calculation prints (none it does without) and the
// building's height with the two decimals of its fields. And the chapters
// tell one story: every standard the report cites is listed in chapter 1,
// a chapter with nothing to list says so, a compartment whose calculation
// cannot be finished reads so in every chapter (no figures of it in the
// tables of routes and distances, its shortfall in chapter 9, which
// states required and designed extinguishers of every compartment), and
// a quantity keeps one notation and one number of decimals in chapters
// and protocols alike.
QStringList CheckReportFigures(const QStringList &lines, const tDataFile &project);

// What the report's text does not show of its layout, read from the
// document: the title page without empty lines. One Czech line per fault.
QStringList CheckReportLayout(const RichDocument &report);
