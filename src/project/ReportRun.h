#pragma once

#include "ReportData.h"
#include "ReportGenerator.h"

#include <QString>

class RichDocument;
class tProjekt;

// Writes the summary keys of every building (and "\Objekt\"
// "TiskTechZarizeni") that templates ask before a report run. Raises
// Exception "Neznámá norma "%d"" for a compartment of neither family.
void ZapisSouhrny(tReportSource &source);

struct tReportRunResult
{
    double seconds = 0;
    QStringList warnings;   // of the generator and failed conditions
};

// The report run: the buildings' lists, the standards of the project, the
// summary keys, the root section and the generation of the template into
// out. Throws Exception with the Czech message when the template cannot be
// read or generation fails.
// How a complete report is generated: its first page number less one (the
// report window's "Číslovat od strany"), and the settings of "Program" that
// reach the generator; loadConfig takes the stored header, footer and page
// setup in place of the template's.
struct tReportRunOptions
{
    int posun = 0;
    bool loadConfig = false;
    tGenerateConfig config;
    // The report goes straight to a PDF (ExportBytes): the contents take
    // their page numbers from the paging that paints it.
    bool printedNext = false;
};
tReportRunResult RunReport(tReportSource &source, const QString &templateFile, RichDocument &out,
                           const tReportRunOptions &options = {});

// A results page: "_Main.vdt" for "Výpočet" (onlyUsek ≥ 0 limits it to one
// compartment), "_BasicTemplate.vdt" for "Všechny výpočty".
tReportRunResult RunResultsPage(tReportSource &source, const QString &templateFile, RichDocument &out,
                                int onlyUsek);
