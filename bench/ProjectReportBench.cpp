// The complete report of a project of 200 compartments, each with one room,
// from the shipped template: the report run (summaries, sections, generation
// with its page look-ups) and the PDF of the result.
#include "DataFile.h"
#include "DocumentExport.h"
#include "ProjectDocument.h"
#include "ReportRun.h"
#include "RichDocument.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct NoPrompt : IDocumentPrompt
{
    bool AskYesNo(const QString &, const QString &) override { return false; }
    Answer AskYesNoCancel(const QString &, const QString &) override { return Answer::Cancel; }
    QString AskSaveAsFileName(const QString &) override { return {}; }
    void ShowError(const QString &, const QString &) override {}
};

QString guid(char kind, int n)
{
    return QStringLiteral("{%1%2-0000-4000-8000-%3}").arg(QLatin1Char(kind)).arg(QStringLiteral("0000000")).arg(n, 12, 10, QLatin1Char('0'));
}

// The room and compartment of the fixture repeated count times.
QString bigProject(int count)
{
    QFile f(QStringLiteral(VELODAN_REPORT_FIXTURE));
    f.open(QIODevice::ReadOnly);
    const QString src = QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).remove(u'\r');
    const auto section = [&](const QString &head) {
        const qsizetype at = src.indexOf(head);
        const qsizetype end = src.indexOf(QStringLiteral("\n["), at + 1);
        return src.mid(at, end < 0 ? -1 : end - at + 1);
    };
    const QString room = section(QStringLiteral("[\\Místnost\\") + guid('A', 1));
    QString usek = section(QStringLiteral("[\\Úsek\\") + guid('B', 1));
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
    Fixture()
    {
        const QString path = dir.filePath(QStringLiteral("velky.vdn"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("\xEF\xBB\xBF" + bigProject(200).replace(u'\n', QStringLiteral("\r\n")).toUtf8());
        f.close();
        DocumentSettings s;
        s.RecalcOnRead = false;
        doc = std::make_unique<ProjectDocument>(&prompt, s);
        doc->Open(path, ProjectDocument::OpenMode::Read);
        doc->VypoctiVse();
        source = std::make_unique<tReportSource>(*doc, path);
    }
    T_Tabulky02 t02;
    T_Tabulky04 t04;
    NoPrompt prompt;
    QTemporaryDir dir;
    std::unique_ptr<ProjectDocument> doc;
    std::unique_ptr<tReportSource> source;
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
        RunReport(*f.source, kTemplate, out);
        benchmark::DoNotOptimize(out.body());
    }
}
BENCHMARK(BM_ReportOf200Compartments)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReportOf200CompartmentsToPdf(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        RichDocument out;
        RunReport(*f.source, kTemplate, out);
        QString error;
        const QByteArray pdf = ExportBytes(out, ExportFormat::Pdf, ExportOptions(), &error);
        benchmark::DoNotOptimize(pdf.size());
    }
}
BENCHMARK(BM_ReportOf200CompartmentsToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
