// What the started program writes as "Kompletní PBŘ" and as the plain
// protocol, and what `vdreport` writes for the same project: the same text.
// The report reads the building's data as the page shows them, saved or not.

#include "ProgramFixture.h"
#include "RunTool.h"
#include "ScenarioSteps.h"

#include "EditNew.h"
#include "MainWindow.h"
#include "ProjectWindow.h"
#include "ProtocolFile.h"
#include "ProtocolPrint.h"
#include "RichDocument.h"
#include "RichEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

ToolResult vdreport(const QStringList &args)
{
    return runTool(QStringLiteral(VDREPORT_TOOL_PATH), args, 180000);
}

// The report a protocol file holds, as text.
QString protocolText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    RichDocument doc;
    QByteArray stream;
    QString error;
    if (!ProtocolFile::Read(f.readAll(), doc, stream, &error))
        return QStringLiteral("(nečitelný protokol: %1)").arg(error);
    return doc.body()->toPlainText();
}

// The text of a PDF as pdftotext lays it out, without the header that says
// when it was printed.
QString pdfText(const QString &path)
{
    const ToolResult r = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    QStringList lines = r.out.split(u'\n');
    lines.removeIf([](const QString &l) { return l.contains(QStringLiteral("Vypočteno programem")); });
    return lines.join(u'\n');
}

// The part of Text from the first Head on, up to the first of Ends after it.
QString part(const QString &text, const QString &head, const QStringList &ends, qsizetype from = 0)
{
    const qsizetype at = text.indexOf(head, from);
    if (at < 0)
        return {};
    qsizetype end = text.size();
    for (const QString &e : ends) {
        const qsizetype i = text.indexOf(e, at + head.size());
        if (i >= 0 && i < end)
            end = i;
    }
    return text.mid(at, end - at);
}

// The first line where two texts part, for a readable failure.
QString firstDifference(const QString &a, const QString &b)
{
    const QStringList la = a.split(u'\n'), lb = b.split(u'\n');
    for (qsizetype i = 0; i < qMax(la.size(), lb.size()); ++i)
        if (la.value(i) != lb.value(i))
            return QStringLiteral("line %1:\n  program: %2\n  vdreport: %3").arg(i + 1).arg(la.value(i), lb.value(i));
    return {};
}

// Projects of both families with rooms, routes, distances and
// extinguishers, one of them with only some of its values (as files of
// earlier versions and of other tools come), and a room of each to look for.
struct Projekt
{
    const char *fixture;
    const char *mistnost;
    bool cesty;
};
const Projekt kProjekty[] = {{"report/smisene.vdn", "Kancelář 101", false}, {"vdcalc/projekt.vdn", "Kancelář 1", true}};

class ReportParity : public ProgramTest
{
protected:
    // The fixture copied into the program's calculations folder and opened
    // there.
    T_MainVyp *open(const Projekt &p, QString *file)
    {
        const QString name = QFileInfo(QString::fromUtf8(p.fixture)).fileName();
        *file = copyFixture(QString::fromUtf8(p.fixture), dataFile(QStringLiteral("Výpočty"), {}), name);
        return file->isEmpty() ? nullptr : openProject(*file);
    }
};

TEST_F(ReportParity, VdreportWritesTheReportTheProgramWrites)
{
    ASSERT_TRUE(startProgram());
    for (const Projekt &p : kProjekty) {
        SCOPED_TRACE(p.fixture);
        QString file;
        T_MainVyp *w = open(p, &file);
        ASSERT_NE(w, nullptr);
        const QString program = generateReport(w);
        ASSERT_FALSE(program.isEmpty());

        QTemporaryDir dir;
        const QString vdp = dir.filePath(QStringLiteral("projekt.vdp"));
        const ToolResult r = vdreport({file, vdp});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QString tool = protocolText(vdp);
        EXPECT_EQ(program, tool) << firstDifference(program, tool).toStdString();

        // Each compartment's protocol in the annex lists what it was
        // computed from: the rooms with their inputs. Routes and distances
        // have chapters of their own, and the annex prints no heading of
        // them without rows.
        const QString priloha = program.mid(program.lastIndexOf(QStringLiteral("Příloha: Protokoly výpočtu")));
        ASSERT_FALSE(priloha.isEmpty());
        const QStringList dalsi{QStringLiteral("Výsledky výpočtu"), QStringLiteral("Požární úsek dle")};
        const QString mistnosti = part(priloha, QStringLiteral("Místnosti požárního úseku:"), dalsi);
        for (const QString &expected : {QString::fromUtf8(p.mistnost), QStringLiteral("Plocha"), QStringLiteral("pn")})
            EXPECT_TRUE(mistnosti.contains(expected)) << expected.toStdString() << " missing from:\n"
                                                      << mistnosti.toStdString();
        EXPECT_FALSE(priloha.contains(QStringLiteral("Únikové cesty:")));
        EXPECT_FALSE(priloha.contains(QStringLiteral("Odstupy:")));
    }
}

TEST_F(ReportParity, VdreportPrintsTheProtocolTheProgramPrints)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed (scripts/setup)";
    ASSERT_TRUE(startProgram());
    for (const Projekt &p : kProjekty) {
        SCOPED_TRACE(p.fixture);
        QString file;
        T_MainVyp *w = open(p, &file);
        ASSERT_NE(w, nullptr);
        auto *useky = control<QListWidget>(w, QStringLiteral("lbUseky"));
        ASSERT_NE(useky, nullptr);
        // "Tisk" on the compartments' list: the protocol of all compartments.
        ASSERT_TRUE(w->RunCommand(16, useky));
        auto *rve = control<TRichEditor>(w, QStringLiteral("rve"));
        ASSERT_NE(rve, nullptr);
        ASSERT_TRUE(waitFor([&] { return rve->toPlainText().contains(QStringLiteral("Požární bezpečnost staveb")); }, 60000));

        QTemporaryDir dir;
        const QString programPdf = dir.filePath(QStringLiteral("program.pdf"));
        tTiskProtokolu tisk(rve->Document(), tOkrajeTisku::FromSettings());
        ASSERT_TRUE(tisk.TiskniDoPdf(programPdf, TitulTiskuProtokolu(QFileInfo(file).fileName())));
        const QString toolPdf = dir.filePath(QStringLiteral("vdreport.pdf"));
        const ToolResult r = vdreport({file, toolPdf, QStringLiteral("--protokol")});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

        const QString program = pdfText(programPdf), tool = pdfText(toolPdf);
        EXPECT_EQ(program, tool) << firstDifference(program, tool).toStdString();
        // The plain protocol lists each compartment's rooms, routes and
        // distances.
        for (const QString &expected :
             {QStringLiteral("Místnosti požárního úseku:"), QString::fromUtf8(p.mistnost), QStringLiteral("Odstupy:")})
            EXPECT_TRUE(tool.contains(expected)) << expected.toStdString();
        EXPECT_EQ(tool.contains(QStringLiteral("Únikové cesty:")), p.cesty);
    }
}

// What the screen says of the building and of a distance, the report says
// too, in the program and in vdreport alike: a building whose height box is
// cleared states no height (its compartments were computed with 3,00 m), and
// a wall of 15 % fire-open area, which table F reads at 40 %, carries the
// caveat of its result line into chapter 7.
TEST_F(ReportParity, ChaptersTwoAndSevenSayWhatTheScreenSays)
{
    ASSERT_TRUE(startProgram());
    const QString file = copyFixture(QStringLiteral("report/smisene.vdn"), dataFile(QStringLiteral("Výpočty"), {}),
                                     QStringLiteral("smisene15.vdn"));
    ASSERT_FALSE(file.isEmpty());
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        f.close();
        // The first distance of "Kanceláře": 100 % of its wall open becomes 15 %.
        const qsizetype at = bytes.indexOf("ProcentaPo=100,0");
        ASSERT_GE(at, 0);
        bytes.replace(at, 16, "ProcentaPo=15,0");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    T_MainVyp *w = openProject(file);
    ASSERT_NE(w, nullptr);
    const QString program = generateReport(w);
    ASSERT_FALSE(program.isEmpty());
    QTemporaryDir dir;
    const QString vdp = dir.filePath(QStringLiteral("projekt.vdp"));
    const ToolResult r = vdreport({file, vdp});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString tool = protocolText(vdp);
    EXPECT_EQ(program, tool) << firstDifference(program, tool).toStdString();

    // The chapters, not their lines in the table of contents.
    const QString kapitola2 = part(program, QStringLiteral("2. Stručný popis stavby"), {QStringLiteral("3. Rozdělení")},
                                   program.lastIndexOf(QStringLiteral("2. Stručný popis stavby")));
    ASSERT_FALSE(kapitola2.isEmpty());
    EXPECT_FALSE(kapitola2.contains(QStringLiteral("Výška budovy"))) << kapitola2.toStdString();
    const QString kapitola7 = part(program, QStringLiteral("7. Odstupové vzdálenosti"), {QStringLiteral("8. Zásobování")},
                                   program.lastIndexOf(QStringLiteral("7. Odstupové vzdálenosti")));
    EXPECT_TRUE(kapitola7.contains(QStringLiteral("odstup Pv úseku: požárně otevřené plochy tvoří méně než 40 % plochy "
                                                  "stěny, odstup je stanoven pro 40 % – použijte výpočet hustotou tep. toku.")))
        << kapitola7.toStdString();
    // Only the distance the caveat is about.
    EXPECT_EQ(kapitola7.count(QStringLiteral("použijte výpočet hustotou")), 1) << kapitola7.toStdString();
}

TEST_F(ReportParity, BuildingDataTypedSinceTheLastSaveReachesTheReport)
{
    ASSERT_TRUE(startProgram());
    onModal([](QWidget *wizard) { pressButton(wizard, QStringLiteral("Hotovo")); });
    trigger(QStringLiteral("acFileNewItem"));
    ASSERT_TRUE(waitFor([&] { return activeProject() != nullptr; }, 5000)) << "the wizard made no project";
    T_MainVyp *w = activeProject();
    ASSERT_TRUE(modalsDone());

    // A new project, never saved: its name, investor and height as typed.
    showPage(w->pcMain, QStringLiteral("Stavba a objekty"));
    typeInto(control(w, QStringLiteral("Nazev")), QStringLiteral("Administrativní budova"));
    typeInto(control(w, QStringLiteral("Investor")), QStringLiteral("Město Žďár"));
    click(control<QCheckBox>(w, QStringLiteral("Hu")));
    typeInto(control<TEditN>(w, QStringLiteral("H")), QStringLiteral("9,5"));
    QString zprava = generateReport(w);
    EXPECT_TRUE(zprava.contains(QStringLiteral("Administrativní budova"))) << zprava.left(600).toStdString();
    EXPECT_FALSE(zprava.contains(QStringLiteral("Nový soubor"))) << zprava.left(600).toStdString();
    EXPECT_TRUE(zprava.contains(QStringLiteral("Investor: Město Žďár"))) << zprava.left(600).toStdString();
    EXPECT_TRUE(zprava.contains(QStringLiteral("Výška budovy h [m]: 9,50"))) << zprava.toStdString();

    // A saved project whose investor changed since: the report has the new one.
    T_MainVyp *office = openOfficeExample();
    ASSERT_NE(office, nullptr);
    showPage(office->pcMain, QStringLiteral("Stavba a objekty"));
    typeInto(control(office, QStringLiteral("Investor")), QStringLiteral("Kraj Vysočina"));
    zprava = generateReport(office);
    EXPECT_TRUE(zprava.contains(QStringLiteral("Investor: Kraj Vysočina"))) << zprava.left(600).toStdString();
}

} // namespace
