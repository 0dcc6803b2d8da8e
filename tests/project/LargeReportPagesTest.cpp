// The complete report of an office building of several compartments, paged
// and printed: every paragraph with text is laid out and every heading is
// in the PDF, where the contents send the reader.

#include "BenchProject.h"

#include "DocumentExport.h"
#include "DocWalker.h"
#include "KonstrukceProjektu.h"
#include "LayoutBudget.h"
#include "NativeFormat.h"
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
#include <QTextFrame>
#include <QTextTable>
#include <QTextLayout>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

QString officeBuilding(int compartments)
{
    return OfficeBuilding(compartments, testDataPath(QStringLiteral("vdcalc/02/kancelar.vdn")).toUtf8().constData(),
                          testDataPath(QStringLiteral("vdcalc/02/cesty_odstupy.vdn")).toUtf8().constData());
}

struct OfficeBuildingReport
{
    // The project's text may be changed before it is opened.
    explicit OfficeBuildingReport(int compartments, const std::function<QString(QString)> &edit = {})
        : project(QStringLiteral("budova.vdn"), edit ? edit(officeBuilding(compartments)) : officeBuilding(compartments))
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

namespace {

struct TableCount
{
    int tables = 0;
    qint64 nestedRows = 0;
    qint64 cells = 0;
};

void countTables(QTextFrame *frame, int depth, TableCount &count)
{
    for (QTextFrame *child : frame->childFrames()) {
        auto *t = qobject_cast<QTextTable *>(child);
        if (t) {
            ++count.tables;
            count.cells += qint64(t->rows()) * t->columns();
            if (depth > 0)
                count.nestedRows += qint64(t->rows()) * depth;
        }
        countTables(child, depth + (t ? 1 : 0), count);
    }
}

// The readers bound what a document may cost, and the program's own report
// must stay readable: the report of the largest building a user makes (200
// compartments) is saved and opened again. Its tables, rows in tables and
// pages grow with its compartments; those of 8 compartments, taken 25
// times, keep well within every bound.
TEST(ReportReadBack, TheReportOfTheLargestBuildingStaysWithinWhatAFileMayCost)
{
    OfficeBuildingReport report(8);
    RichDocument back;
    QString why;
    ASSERT_EQ(NativeFormat::Load(back, NativeFormat::Save(report.out), &why), LoadStatus::Ok) << why.toStdString();
    const double scale = 200.0 / 8;
    TableCount count;
    countTables(back.body()->rootFrame(), 0, count);
    EXPECT_LT(count.tables * scale, Walk::kMaxTables);
    EXPECT_LT(count.nestedRows * scale, Walk::kMaxNestedTableRows);
    EXPECT_LT(count.cells * scale, Walk::kMaxTableCells);
    const Walk::LayoutEstimate e = Walk::EstimateLayout(back);
    EXPECT_LT(e.pages * scale, Walk::kMaxPages / 2) << e.pages;
    EXPECT_LT(e.lines * scale, Walk::kMaxLines / 2) << e.lines;
    std::printf("8 compartments: %d tables, %lld nested rows, %lld cells, %.0f pages, %.0f lines estimated\n", count.tables,
                static_cast<long long>(count.nestedRows), static_cast<long long>(count.cells), e.pages, e.lines);
}

// A room's name of a megabyte kept the report busy for minutes (one of
// 50 MB took gigabytes), while the project itself opens in a second. A value
// longer than any real one is shown cut, its end marked; real names stay
// whole.
TEST(ReportReadBack, ARoomNameLongerThanAnyRealOneIsShownCutWithAMark)
{
    const QString longName = QStringLiteral("Sklad %1 ").repeated(3).arg(1).leftJustified(2 * Walk::kMaxValueLength, u'x');
    OfficeBuildingReport report(1, [&longName](QString text) {
        return text.replace(QStringLiteral("Name=Kancelář 1.1\n"), QStringLiteral("Name=") + longName + u'\n');
    });
    const QString text = report.out.body()->toPlainText();
    EXPECT_FALSE(text.contains(longName));
    EXPECT_TRUE(text.contains(longName.left(Walk::kMaxValueLength) + QChar(0x2026)));
    EXPECT_TRUE(text.contains(QStringLiteral("Kancelář 1.2")));
    EXPECT_FALSE(text.contains(QStringLiteral("Kancelář 1.2") + QChar(0x2026)));
}

} // namespace
