// Speed of the report's way out: laying a long report out on pages, painting
// it into PDF and writing and reading the file formats. The report is made in
// code: a heading and a paragraph, then a table of `rows` rows with a heading
// row (some 40 rows a page), page labels in the footer.

#include "BenchMain.h"
#include "DocumentExport.h"
#include "OfficeFormats.h"
#include "PagedDocument.h"
#include "RtfFormat.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace {

void buildReport(RichDocument &doc, int rows)
{
    doc.page = ReportPageSetup();
    const int heading = doc.headingParaStyle(1);
    QTextCursor c(doc.body());
    c.beginEditBlock();
    doc.setParaStyle(c, heading);
    doc.insertText(c, QStringLiteral("Požárně bezpečnostní řešení"), 0);
    c.insertBlock();
    doc.setParaStyle(c, 0);
    doc.insertText(c, QStringLiteral("Plocha 25,4 m², objem 76,2 m³, doba τ = 12 min."), 0);
    c.insertBlock();
    TableLook look;
    look.columnWidths = {200, 240, 240};
    look.headerRows = 1;
    QTextTable *t = doc.insertTable(c, rows, 3, look);
    for (int r = 0; r < rows; ++r)
        for (int col = 0; col < 3; ++col) {
            QTextCursor cc = t->cellAt(r, col).firstCursorPosition();
            doc.insertText(cc, QStringLiteral("Místnost %1.%2").arg(r).arg(col), 0);
        }
    c.endEditBlock();
    QTextCursor f(doc.footer());
    doc.insertText(f, QStringLiteral("str. "), 0);
    doc.insertLabel(f, LabelInfo{QStringLiteral("‹Page›"), {}, {}, QStringLiteral("Page"), 0, false, 0});
    doc.insertText(f, QStringLiteral(" z "), 0);
    doc.insertLabel(f, LabelInfo{QStringLiteral("‹PageCount›"), {}, {}, QStringLiteral("PageCount"), 0, false, 0});
}

void BM_Layout(benchmark::State &state)
{
    RichDocument doc;
    buildReport(doc, int(state.range(0)));
    for (auto _ : state) {
        // The text engine keeps a layout while nothing changes: without this
        // every run after the first would measure nothing.
        doc.body()->markContentsDirty(0, doc.body()->characterCount());
        PagedDocument paged(doc);
        paged.layout();
        benchmark::DoNotOptimize(paged.pageCount());
    }
}
BENCHMARK(BM_Layout)->Arg(400)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_Pdf(benchmark::State &state)
{
    RichDocument doc;
    buildReport(doc, int(state.range(0)));
    PagedDocument paged(doc);
    state.counters["pages"] = paged.pageCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(paged.toPdf());
}
BENCHMARK(BM_Pdf)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_Write(benchmark::State &state)
{
    RichDocument doc;
    buildReport(doc, 400);
    const auto format = ExportFormat(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ExportBytes(doc, format, ExportOptions()));
}
BENCHMARK(BM_Write)
    ->Arg(int(ExportFormat::Rtf))
    ->Arg(int(ExportFormat::Odt))
    ->Arg(int(ExportFormat::Docx))
    ->Unit(benchmark::kMillisecond);

void BM_ReadRtf(benchmark::State &state)
{
    RichDocument doc;
    buildReport(doc, 400);
    const QByteArray rtf = RtfFormat::Write(doc);
    for (auto _ : state) {
        RichDocument again;
        benchmark::DoNotOptimize(RtfFormat::Read(again, rtf));
    }
}
BENCHMARK(BM_ReadRtf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return RunGuiBenchmarks(argc, argv); }
