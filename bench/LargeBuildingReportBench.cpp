// The complete report of a large office building from the shipped template,
// as `vdreport PROJECT OUT.pdf` writes it: projects of 20, 50 and 200
// compartments of ten offices each, every compartment with escape routes
// and separation distances, to the native document and to PDF. Each
// compartment's protocol in the appendix lists its rooms, routes and
// distances, as the program prints them. The counters give the seconds of
// one run and of one compartment, so a step that grows with the document
// shows as a rising time per compartment.
//
// A shared machine's speed drifts by half within minutes, more than most
// changes gain. Two builds are compared by the instructions they execute,
// which do not drift:
//   valgrind --tool=callgrind large_report_bench --benchmark_filter=Pdf/20/
// and the inclusive counts of RunReport and ExportBytes in callgrind_annotate.
// Fewer instructions are not always less time: keeping the text engine's
// shapes for painting ran 3 % fewer and took 8 % longer. A gain is confirmed
// by runs of the two builds taken in turn on an idle machine, by their
// cpu_s_per_run.
#include "BenchMain.h"
#include "BenchProject.h"
#include "DocumentExport.h"
#include "KonstrukceProjektu.h"
#include "ReportRun.h"
#include "RichDocument.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"

#include <QElapsedTimer>
#include <QTextDocument>

#include <ctime>
#include <map>
#include <memory>

namespace {

// One computed project of a size, read as vdreport reads it.
struct Building
{
    explicit Building(int count) : project(QStringLiteral("budova-%1.vdn").arg(count),
                                               OfficeBuilding(count, VELODAN_OFFICE_FIXTURE, VELODAN_ROUTES_FIXTURE))
    {
        konstrukce = std::make_unique<tKonstrukceProjektu>(project.doc.get());
        konstrukce->Read(*project.source->Data, nullptr);
        project.source->Konstrukce = konstrukce.get();
        project.source->TemplateDir = QStringLiteral(VELODAN_TEMPLATE_DIR);
        project.source->ShowMessage = [](const QString &, const QString &) {};
    }
    BenchProject project;
    std::unique_ptr<tKonstrukceProjektu> konstrukce;
};

struct Tables
{
    T_Tabulky02 t02;
    T_Tabulky04 t04;
};

Building &building(int count)
{
    static Tables tables;
    static std::map<int, std::unique_ptr<Building>> built;
    auto &b = built[count];
    if (!b)
        b = std::make_unique<Building>(count);
    return *b;
}

const QString kTemplate = QStringLiteral(VELODAN_TEMPLATE_DIR "/Velodan Office.vdt");

void report(benchmark::State &state, bool toPdf)
{
    const int count = int(state.range(0));
    Building &b = building(count);
    double seconds = 0, cpuSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const std::clock_t cpuStart = std::clock();
        RichDocument out;
        // As vdreport makes a report for a PDF.
        tReportRunOptions options;
        options.printedNext = toPdf;
        RunReport(*b.project.source, kTemplate, out, options);
        if (toPdf) {
            QString error;
            const QByteArray pdf = ExportBytes(out, ExportFormat::Pdf, ExportOptions(), &error);
            if (pdf.isEmpty())
                state.SkipWithError(error.toStdString().c_str());
            benchmark::DoNotOptimize(pdf.size());
        }
        benchmark::DoNotOptimize(out.body());
        seconds += double(clock.nsecsElapsed()) / 1e9;
        cpuSeconds += double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    }
    const double runs = double(state.iterations());
    state.counters["s_per_run"] = seconds / runs;
    state.counters["s_per_compartment"] = seconds / runs / count;
    // The machine is shared: the processor time of the run is the figure
    // that other work on it does not stretch.
    state.counters["cpu_s_per_run"] = cpuSeconds / runs;
    state.counters["cpu_s_per_compartment"] = cpuSeconds / runs / count;
}

// The text engine's share of the PDF, generation left out: the finished
// report laid out again as after an edit of all its text, then painted and
// written. Set beside the report benchmarks it shows how much of a run is
// the engine's own and out of the generator's reach.
void BM_PagesOfTheFinishedReport(benchmark::State &state)
{
    const int count = int(state.range(0));
    Building &b = building(count);
    RichDocument out;
    RunReport(*b.project.source, kTemplate, out);
    double cpuSeconds = 0;
    for (auto _ : state) {
        const std::clock_t cpuStart = std::clock();
        QTextDocument *body = out.body();
        body->markContentsDirty(0, body->characterCount());
        QString error;
        const QByteArray pdf = ExportBytes(out, ExportFormat::Pdf, ExportOptions(), &error);
        if (pdf.isEmpty())
            state.SkipWithError(error.toStdString().c_str());
        cpuSeconds += double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    }
    state.counters["cpu_s_per_run"] = cpuSeconds / double(state.iterations());
    state.counters["cpu_s_per_compartment"] = cpuSeconds / double(state.iterations()) / count;
}

void BM_ReportOfOfficeBuilding(benchmark::State &state) { report(state, false); }
void BM_ReportOfOfficeBuildingToPdf(benchmark::State &state) { report(state, true); }

BENCHMARK(BM_ReportOfOfficeBuilding)->Arg(20)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ReportOfOfficeBuildingToPdf)->Arg(20)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PagesOfTheFinishedReport)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv) { return RunGuiBenchmarks(argc, argv); }
