#pragma once

#include "RichDocument.h"

// A three-page report on the report page setup: a heading, text with ², ³
// and τ, a hyperlink, a dot leader, a picture, a long table with a shaded
// heading row repeated on the next page and merged cells, a page break, a
// page label in the body, a header and the footer "str. ‹Page› z ‹PageCount›".
void BuildReportDocument(RichDocument &doc);

// Rows of the long table, heading row included.
constexpr int kReportTableRows = 61;

// A PNG of 60 × 40 pixels made in code.
QByteArray ReportPng();
