#pragma once

#include "RichDocument.h"

#include <QByteArray>
#include <QString>

// RTF of the layer: Windows-1250 text with \uN for every other character,
// font and colour tables, a style sheet of the paragraph styles, paragraph and
// character formats, tab stops with leaders, raised and lowered text, tables
// with merged cells, shading and heading rows (nested tables too), page
// breaks, PNG and JPEG pictures, header and footer, paper and margins, and
// the PAGE and NUMPAGES fields for the page labels. The reader reads the same
// subset back, so a report saved as RTF can be opened again.
namespace RtfFormat {

QByteArray Write(const RichDocument &document);

// The results pages of a project saved as RTF: A4 with margins of 20 mm
// (left, right, top) and 25 mm (bottom), the footer "str. <page>" and the
// header "Vypočteno programem Velodan Office <date> v <time>" as fields,
// both right-aligned; the document's own page setup, header and footer are
// not written.
QByteArray WriteResults(const RichDocument &document);

// Replaces the document's content, page setup and styles by what the RTF
// holds. False, with a Czech message, for bytes that are not RTF; the
// document is then left empty.
bool Read(RichDocument &document, const QByteArray &rtf, QString *error = nullptr);

} // namespace RtfFormat
