// The complete report of a project of 200 compartments, each with one room,
// from the shipped template: the report run (summaries, sections, generation
// with its page look-ups) and the PDF of the result.
#include "BenchMain.h"
#include "BenchProject.h"
#include "DocumentExport.h"
#include "ReportRun.h"
#include "RichDocument.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"

#include <QRegularExpression>

namespace {

// The room and compartment of the fixture repeated count times.
QString bigProject(int count)
{
    const FixtureProject fixture(VELODAN_REPORT_FIXTURE);
    const QString room = fixture.Section(QStringLiteral("[\\Místnost\\") + guid('A', 1));
    QString usek = fixture.Section(QStringLiteral("[\\Úsek\\") + guid('B', 1));
    usek.remove(QRegularExpression(QStringLiteral("\n(Cesty|Odstupy|Budova)[^\n]*")));
    QStringList rooms, useky;
    QString body;
    for (int i = 1; i <= count; ++i) {
        rooms << guid('A', i);
        useky << guid('B', i);
        body += QString(room).replace(guid('A', 1), guid('A', i)).replace(QStringLiteral("Name=Sál"), QStringLiteral("Name=Místnost %1").arg(i));
        body += QString(usek).replace(guid('B', 1), guid('B', i)).replace(guid('A', 1), guid('A', i)).replace(QStringLiteral("Name=Sál"), QStringLiteral("Name=Úsek %1").arg(i));
    }
    return QStringLiteral("[\\Desktop\\]\nverze=5\nverze.type=2\n[\\Objekt\\]\nMístnosti=%1\nMístnosti.type=3\nÚseky=%2\nÚseky.type=3\n")
               .arg(rooms.join(u','), useky.join(u','))
           + body;
}

struct Fixture
{
    T_Tabulky02 t02;
    T_Tabulky04 t04;
    BenchProject project{QStringLiteral("velky.vdn"), bigProject(200)};
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

const QString kTemplate = QStringLiteral(VELODAN_TEMPLATE_DIR "/Velodan Office.vdt");

void BM_ReportOf200Compartments(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        RichDocument out;
        RunReport(*f.project.source, kTemplate, out);
        benchmark::DoNotOptimize(out.body());
    }
}
BENCHMARK(BM_ReportOf200Compartments)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReportOf200CompartmentsToPdf(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        RichDocument out;
        // As vdreport makes a report for a PDF.
        tReportRunOptions options;
        options.printedNext = true;
        RunReport(*f.project.source, kTemplate, out, options);
        QString error;
        const QByteArray pdf = ExportBytes(out, ExportFormat::Pdf, ExportOptions(), &error);
        benchmark::DoNotOptimize(pdf.size());
    }
}
BENCHMARK(BM_ReportOf200CompartmentsToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

// A project that came by mail, shaped to cost: the fixture with `copies`
// more compartments that each list the room of its first one, and `missing`
// rooms that do not exist listed in its second one; or a project of the
// user's with `empty` more compartments that list no room. The copies keep
// none of the room they list, so they cost what as many empty ones do.
QString hostileProject(int copies, int missing, int empty = 0)
{
    const FixtureProject fixture(VELODAN_REPORT_FIXTURE);
    QString text = fixture.From(QStringLiteral("[\\Desktop\\]"));
    QStringList ghosts;
    for (int i = 1; i <= missing; ++i)
        ghosts << guid('F', i);
    const QString own = QStringLiteral("Místnosti=") + guid('A', 2) + u'\n';
    if (missing > 0)
        text.replace(own, QStringLiteral("Místnosti=%1,%2\n").arg(guid('A', 2), ghosts.join(u',')));
    QStringList more;
    QString sections;
    for (int i = 1; i <= copies + empty; ++i) {
        const QString id = guid('B', 100 + i);
        more << id;
        sections += QStringLiteral("[\\Úsek\\%1\\]\nName=Kopie %2\nGUID=%1\nNorma=2\nNorma.type=2\n").arg(id).arg(i);
        if (i <= copies)
            sections += QStringLiteral("Místnosti=%1\nMístnosti.type=3\n").arg(guid('A', 1));
    }
    const QString useky = QStringLiteral("Úseky=%1,%2").arg(guid('B', 1), guid('B', 2));
    if (!more.isEmpty())
        text.replace(useky, useky + u',' + more.join(u','));
    return text + sections;
}

// Read, computed and reported as vdreport does. A room is computed and
// printed once however many lists name it, and what the lists drop costs no
// more than reading them: the hostile shapes cost what the compartments
// themselves do, as a project of the user's with as many compartments.
void BM_HostileProject(benchmark::State &state)
{
    static T_Tabulky02 t02;
    static T_Tabulky04 t04;
    const QString text = hostileProject(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    for (auto _ : state) {
        BenchProject project(QStringLiteral("posta.vdn"), text);
        RichDocument out;
        RunReport(*project.source, kTemplate, out);
        benchmark::DoNotOptimize(out.body());
    }
}
BENCHMARK(BM_HostileProject)
    ->ArgNames({"copies", "missing", "empty"})
    ->Args({5000, 0, 0})
    ->Args({0, 0, 5000})
    ->Args({0, 200000, 0})
    ->Args({2000, 100000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

int main(int argc, char **argv) { return RunGuiBenchmarks(argc, argv); }
