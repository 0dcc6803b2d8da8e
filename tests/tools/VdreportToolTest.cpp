// The report tool, run as a program on a fixture project.

#include "RunTool.h"
#include "TestMain.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

ToolResult vdreport(const QStringList &args)
{
    // No time limit is passed, so these runs use the default of runTool.
    return runTool(QStringLiteral(VDREPORT_TOOL_PATH), args);
}

// The tests run on this file where it lies, with no copy made, so nothing here may write to it.
QString fixture()
{
    return testDataPath(QStringLiteral("report/dve_budovy.vdn"));
}

// Turns a PDF into text that the tests can search. With -layout, pdftotext keeps what stands side
// by side on a page on one line, so a label and its value can be matched together; the last "-"
// sends the text to standard output instead of a file.
QString pdfText(const QString &pdf)
{
    const ToolResult r = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // An ASSERT needs a function returning void, so a failed conversion is only recorded here and
    // the caller goes on with whatever text came out.
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.out;
}

TEST(VdreportTool, WritesTheCompleteReportAsPdf)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("zprava.pdf"));
    // Taken before the run, to be compared byte for byte at the end of the test.
    const QByteArray before = readFileBytes(fixture());
    const ToolResult r = vdreport({fixture(), out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString text = pdfText(out);
    // The list takes at least one text from each part that must be present: both compartments,
    // both buildings, the contents and the appendix. Numbers are looked up with a decimal comma,
    // as the report prints them.
    for (const char *expected : {"Požární úsek Sál", "Požární úsek Sklad", "Objekt A", "Objekt B",
                                 "ČSN 73 0834", "Celkem", "23,50", "PG6", "Obsah",
                                 // The compartment's protocol shows in the appendix.
                                 "Požární úsek dle ČSN 73 0802 : Sál", "Výsledky výpočtu:"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(text.contains(QStringLiteral("- vzor -")));
    // "Program" names the version, as the program's own report does.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Velodan Office 2020 verze \\d+\\.\\d+"))))
        << text.left(600).toStdString();
    // The row of count 0 (CO2) is not listed.
    EXPECT_FALSE(text.contains(QStringLiteral("CO2")));
    // The project file is only read.
    EXPECT_EQ(readFileBytes(fixture()), before);
}

TEST(VdreportTool, WritesEachFormatOfTheExtension)
{
    QTemporaryDir dir;
    // The extension of the output is the only thing that changes between the runs, so the tool has
    // to choose the format by it.
    for (const char *ext : {"odt", "docx", "rtf", "vdp"}) {
        const QString out = dir.filePath(QStringLiteral("zprava.") + QLatin1String(ext));
        const ToolResult r = vdreport({fixture(), out});
        EXPECT_EQ(r.exitCode, 0) << ext << r.err.toStdString();
        // QFile::size() is 0 for a file that does not exist, so this also fails when the tool ends
        // with 0 but writes nothing.
        EXPECT_GT(QFile(out).size(), 1000) << ext;
    }
}

TEST(VdreportTool, ErrorsAreMessagesAndANonZeroExit)
{
    QTemporaryDir dir;
    struct Case
    {
        QStringList args;
        // A piece of the expected error output; it also labels the case when a check fails.
        const char *message;
    };
    // In order: no arguments, an unknown extension, a missing project and a missing template. The
    // missing files are named inside the fresh temporary directory, so they cannot exist by
    // chance.
    const Case cases[] = {
        {{}, "Použití: vdreport"},
        {{fixture(), dir.filePath("a.xyz")}, "Neznámý formát výstupu"},
        {{dir.filePath("chybi.vdn"), dir.filePath("a.pdf")}, "neexistuje"},
        {{fixture(), dir.filePath("a.pdf"), "--template", dir.filePath("chybi.vdt")}, "Šablona"},
    };
    for (const Case &c : cases) {
        const ToolResult r = vdreport(c.args);
        EXPECT_NE(r.exitCode, 0) << c.message;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        // The last two cases name a.pdf as their output: a refused run must not leave a file
        // there.
        EXPECT_FALSE(QFile::exists(dir.filePath("a.pdf")));
    }
}

} // namespace

TEST(VdreportTool, PrintsThePlainProtocolWithHeaderAndPageNumbers)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("protokol.pdf"));
    const ToolResult r = vdreport({fixture(), out, QStringLiteral("--protokol")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString text = pdfText(out);
    // "str. 1 z " stops before the total, so the test does not depend on how many pages the
    // protocol has.
    for (const char *expected : {"Požární bezpečnost staveb", "Požární úsek dle ČSN 73 0802 : Sál",
                                 "Vypočteno programem Velodan Office", "str. 1 z "})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // Only a PDF is a print.
    const ToolResult rtf = vdreport({fixture(), dir.filePath(QStringLiteral("p.rtf")), QStringLiteral("--protokol")});
    // The tool writes .rtf for a report, so the refusal here comes from --protokol and not from
    // the extension.
    EXPECT_NE(rtf.exitCode, 0);
    EXPECT_TRUE(rtf.err.contains(QStringLiteral("jen do PDF"))) << rtf.err.toStdString();
}

// A smoke section whose area comes from the single-precision table (4,8 m²)
// with flaps of 1,2 m²: the protocol prints each area with its two decimals
// and counts the 4 flaps that suffice, not 5 for the float's last digit.
TEST(VdreportTool, TheVentingProtocolPrintsItsResultsWithTheirFormat)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("protokol.pdf"));
    const ToolResult r = vdreport({testDataPath(QStringLiteral("report/odvetrani.vdn")), out, QStringLiteral("--protokol")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QStringList vysledky;
    // True from the first line of results on; the lines before it are skipped.
    bool zde = false;
    for (const QString &line : pdfText(out).split(u'\n')) {
        // The -layout option pads columns with runs of spaces; simplified() folds each run into
        // one, so the comparison does not depend on column widths.
        const QString l = line.simplified();
        if (l.startsWith(QStringLiteral("Plocha odvodu spalin")))
            zde = true;
        if (zde && !l.isEmpty())
            vysledky << l;
        // Tested after the line is added, so the count of flaps is the last entry of the list.
        if (l.startsWith(QStringLiteral("Počet klapek")))
            break;
    }
    // The whole list is compared, so a missing, extra or reordered line fails too. As a float 4,8
    // is about 4,8000002, which divided by 1,2 is just over 4 and would round up to 5 flaps.
    EXPECT_EQ(vysledky, QStringList({QStringLiteral("Plocha odvodu spalin 4,80 [m2]"),
                                     QStringLiteral("Plocha přívodu vzduchu 9,60 [m2]"),
                                     QStringLiteral("Plocha odvodu spalin po korekci 4,80 [m2]"),
                                     QStringLiteral("Plocha přívodu vzduchu po korekci 19,20 [m2]"),
                                     QStringLiteral("Počet klapek 4 [ks]")}))
        << vysledky.join(u'|').toStdString();
}

// Chapter 7 heads the distances of a warehouse with the standard it was
// computed by, ČSN 73 0845, and those of a production compartment with ČSN
// 73 0804.
TEST(VdreportTool, ChapterSevenNamesTheStandardOfTheDistances)
{
    // Each case forbids the heading that the other one expects, so a fixed heading in the report
    // would fail one of them.
    const struct
    {
        const char *fixture;
        const char *head;
        const char *notHead;
    } cases[] = {
        {"report/sklad_odstup.vdn", "Požární úsek (ČSN 73 0845)", "Požární úsek (ČSN 73 0804)"},
        {"vdcalc/04/cesty_odstupy.vdn", "Požární úsek (ČSN 73 0804)", "Požární úsek (ČSN 73 0845)"},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        // Both cases write to the same name, so the second run replaces the PDF of the first.
        const QString out = dir.filePath(QStringLiteral("zprava.pdf"));
        const ToolResult r = vdreport({testDataPath(QString::fromUtf8(c.fixture)), out});
        ASSERT_EQ(r.exitCode, 0) << c.fixture << r.err.toStdString();
        const QString text = pdfText(out);
        // The title of the chapter can also stand in the contents, so the last occurrence is
        // taken. The slice runs to the end of the text, which means the other heading must not
        // appear after the chapter either.
        const QString kapitola = text.mid(text.lastIndexOf(QStringLiteral("7. Odstupové vzdálenosti")));
        EXPECT_TRUE(kapitola.contains(QString::fromUtf8(c.head))) << c.fixture;
        EXPECT_FALSE(kapitola.contains(QString::fromUtf8(c.notHead))) << c.fixture;
    }
}

TEST(VdreportTool, ItsProtocolCarriesTheProjectAndOpensInTheConversionTool)
{
    QTemporaryDir dir;
    const QString vdp = dir.filePath(QStringLiteral("zprava.vdp"));
    const ToolResult r = vdreport({fixture(), vdp});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The conversion refuses a protocol without its project.
    const QString pdf = dir.filePath(QStringLiteral("zprava.pdf"));
    // A zero exit already shows that the project is inside the .vdp; the text checked below shows
    // that the report itself came through.
    const ToolResult e = runTool(QStringLiteral(VDEXPORT_TOOL_PATH), {vdp, pdf});
    ASSERT_EQ(e.exitCode, 0) << e.err.toStdString();
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Požární úsek Sál")));
    // The project travels on into a protocol converted from it.
    const QString again = dir.filePath(QStringLiteral("kopie.vdp"));
    EXPECT_EQ(runTool(QStringLiteral(VDEXPORT_TOOL_PATH), {vdp, again}).exitCode, 0);
}
