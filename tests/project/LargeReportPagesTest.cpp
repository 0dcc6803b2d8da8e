// The complete report of an office building of several compartments, paged
// and printed: every paragraph with text is laid out and every heading is
// in the PDF, where the contents send the reader.

#include "BenchProject.h"

#include "DocumentExport.h"
#include "KonstrukceProjektu.h"
#include "PagedDocument.h"
#include "ReportRun.h"
#include "RichDocument.h"
#include "RunTool.h"
#include "TestMain.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"

#include <QAbstractTextDocumentLayout>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <memory>

namespace {

struct OfficeBuildingReport
{
    explicit OfficeBuildingReport(int compartments)
        : project(QStringLiteral("budova.vdn"),
                  OfficeBuilding(compartments, testDataPath(QStringLiteral("vdcalc/02/kancelar.vdn")).toUtf8().constData(),
                                 testDataPath(QStringLiteral("vdcalc/02/cesty_odstupy.vdn")).toUtf8().constData()))
    {
        konstrukce = std::make_unique<tKonstrukceProjektu>(project.doc.get());
        konstrukce->Read(*project.source->Data, nullptr);
        project.source->Konstrukce = konstrukce.get();
        project.source->TemplateDir = QStringLiteral(VELODAN_TEMPLATE_DIR);
        project.source->ShowMessage = [](const QString &, const QString &) {};
        RunReport(*project.source, QStringLiteral(VELODAN_TEMPLATE_DIR "/Velodan Office.vdt"), out);
    }
    T_Tabulky02 t02;
    T_Tabulky04 t04;
    BenchProject project;
    std::unique_ptr<tKonstrukceProjektu> konstrukce;
    RichDocument out;
};

// The paragraphs with text that have no line to paint, by their text.
QStringList unlaidBlocks(QTextDocument *body)
{
    QStringList out;
    for (QTextBlock b = body->begin(); b.isValid(); b = b.next())
        if (!b.text().trimmed().isEmpty() && (!b.layout() || b.layout()->lineCount() == 0))
            out << b.text();
    return out;
}

QStringList headings(QTextDocument *body)
{
    QStringList out;
    for (QTextBlock b = body->begin(); b.isValid(); b = b.next())
        if (b.blockFormat().headingLevel() > 0 && !b.text().trimmed().isEmpty())
            out << b.text().simplified();
    return out;
}

class LargeReportPages : public ::testing::TestWithParam<int>
{
};

// The report moves chapter headings to the page of their text while its
// contents look up their pages; a paragraph the text engine was asked to
// lay out again and never did printed as blank space, and which ones did
// changed with the size of the building.
TEST_P(LargeReportPages, EveryParagraphIsLaidOutAndEveryHeadingPrinted)
{
    OfficeBuildingReport report(GetParam());
    QTextDocument *body = report.out.body();
    {
        PagedDocument paged(report.out);
        ASSERT_GT(paged.pageCount(), 1);
        EXPECT_EQ(unlaidBlocks(body), QStringList());
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Kompletní PBŘ.pdf"));
    QString error;
    ASSERT_TRUE(ExportDocument(report.out, path, ExportFormat::Pdf, ExportOptions(), &error)) << error.toStdString();
    const ToolResult r = runTool("pdftotext", {path, "-"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString text = r.out.simplified();
    const QStringList expected = headings(body);
    ASSERT_TRUE(expected.contains(QStringLiteral("10. Požárně bezpečnostní zařízení")));
    QStringList missing;
    for (const QString &h : expected)
        if (!text.contains(h))
            missing << h;
    EXPECT_EQ(missing, QStringList());
}

INSTANTIATE_TEST_SUITE_P(Compartments, LargeReportPages, ::testing::Values(3, 8));

} // namespace
