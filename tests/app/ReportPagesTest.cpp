// The pages of the report a building authority receives, read back from the
// PDF: "Kompletní PBŘ" exported by the program's report window and written
// by `vdreport`, and the plain protocol printed by the program and by
// `vdreport --protokol`, over projects of both standard families, a family
// house, several compartments and a compartment of many rooms. No text
// stands outside the page's text frame (a table row in the top margin above
// the running head), no page holds only its running head and foot, no
// caption or heading ends a page alone, and a title keeps the room its
// template gives it above itself.

#include "ProgramFixture.h"
#include "ReportPages.h"
#include "RunTool.h"
#include "ScenarioSteps.h"
#include "SweepProjects.h"

#include "NativeFormat.h"
#include "ProjectWindow.h"
#include "ProtocolPrint.h"
#include "RichDocument.h"
#include "RichEditor.h"
#include "T_PreviewForm.h"
#include "markup/ProtocolStyles.h"
#include "markup/Tisk.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <atomic>
#include <iostream>
#include <thread>

namespace {

struct Projekt
{
    const char *fixture;    // under tests/data; empty: the generated one
    const char *co;
};

const Projekt kProjekty[] = {
    {"vdcalc/projekt.vdn", "an office building: offices after ČSN 73 0802, a warehouse after ČSN 73 0804, a workshop"},
    {"report/smisene.vdn", "both families in one building"},
    {"vdcalc/02/zjednoduseny.vdn", "family houses"},
    {"report/dve_budovy.vdn", "two buildings of several compartments"},
    {"", "one compartment of 63 rooms"},
};

constexpr int kMistnosti = 63;

// The office example's compartment holding Count copies of its office,
// each a room of its own. Their names take two lines in the room tables,
// so that the foot of a page falls amid a row of them.
QString mnohoMistnosti(int count)
{
    QFile f(testDataPath(QStringLiteral("vdcalc/02/kancelar.vdn")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).remove(u'\r');
    auto section = [&](const QString &head) {
        const qsizetype at = text.indexOf(head);
        const qsizetype end = text.indexOf(QStringLiteral("\n["), at + 1);
        return at < 0 ? QString() : text.mid(at, end < 0 ? -1 : end - at + 1);
    };
    const QString id1 = QStringLiteral("{A0000000-0000-4000-8000-000000000001}");
    const QString room = section(QStringLiteral("[\\Místnost\\") + id1);
    const QString usek = section(QStringLiteral("[\\Úsek\\{B0000000-0000-4000-8000-000000000001}"));
    if (room.isEmpty() || usek.isEmpty())
        return {};
    QStringList ids;
    QString rooms;
    for (int r = 1; r <= count; ++r) {
        const QString id = QStringLiteral("{A0000000-0000-4000-8000-%1}").arg(r, 12, 10, QLatin1Char('0'));
        ids << id;
        rooms += QString(room)
                     .replace(id1, id)
                     .replace(QStringLiteral("Name=Kancelář"),
                              QStringLiteral("Name=Kancelář %1 se zasedací místností ve 2. nadzemním podlaží").arg(r));
    }
    return QStringLiteral("[\\Desktop\\]\nverze=5\nverze.type=2\n[\\Objekt\\]\nMístnosti=%1\nMístnosti.type=3\n"
                          "Místnost=0\nMístnost.type=2\nÚseky={B0000000-0000-4000-8000-000000000001}\n"
                          "Úseky.type=3\nÚsek=0\nÚsek.type=2\n")
               .arg(ids.join(u','))
         + rooms
         + QString(usek)
               .replace(QStringLiteral("Místnosti=") + id1, QStringLiteral("Místnosti=") + ids.join(u','))
               .replace(QStringLiteral("PocetMistnosti=1"), QStringLiteral("PocetMistnosti=%1").arg(count));
}

QString seznam(const QStringList &faults)
{
    return faults.join(u'\n');
}

PageFrameMm ramec(const PageSetup &p)
{
    return {p.topMm, p.bottomMm, p.leftMm, p.rightMm};
}

PageFrameMm ramecTisku()
{
    const tOkrajeTisku o = tOkrajeTisku::FromSettings();
    return {o.horni, o.dolni, o.levy, o.pravy};
}

class ReportPages : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext is not installed (scripts/setup)";
    }

    // The project copied (or written) into the program's calculations folder.
    QString pripravit(const Projekt &p)
    {
        const QString folder = dataFile(QStringLiteral("Výpočty"), {});
        if (*p.fixture)
            return copyFixture(QString::fromUtf8(p.fixture), folder,
                               QFileInfo(QString::fromUtf8(p.fixture)).fileName());
        QDir().mkpath(folder);
        const QString file = QDir(folder).filePath(QStringLiteral("mistnosti_%1.vdn").arg(kMistnosti));
        const QString text = mnohoMistnosti(kMistnosti);
        QFile f(file);
        if (text.isEmpty() || !f.open(QIODevice::WriteOnly))
            return {};
        f.write("\xEF\xBB\xBF" + QString(text).replace(u'\n', QStringLiteral("\r\n")).toUtf8());
        return file;
    }

    // "Kompletní PBŘ" of the open project exported to PDF from the report
    // window as the user exports it; the window's report comes back in
    // Report.
    QString programovePdf(T_MainVyp *w, RichDocument **report)
    {
        QStringList handed;
        T_PreviewForm *form = reportWindowOf(w, &handed);
        auto *ulozit = control<QToolButton>(mainWindow(), QStringLiteral("btSave"));
        if (!form || !ulozit) {
            ADD_FAILURE() << "no report window";
            return {};
        }
        choose(form->cbExport, QStringLiteral("Adobe PDF soubor"));
        QTest::mouseClick(ulozit, Qt::LeftButton, {}, QPoint(ulozit->width() / 3, ulozit->height() / 2));
        const QFileInfo active(form->ActiveFile());
        const QString path = active.dir().filePath(active.completeBaseName() + QStringLiteral(".pdf"));
        if (!waitFor([&] { return handed.contains(path); }, 120000)) {
            ADD_FAILURE() << "the report was not exported to " << path.toStdString();
            return {};
        }
        form->OpenInApplication = {};
        *report = &form->Document();
        return path;
    }

    // The plain protocol of all compartments ("Tisk" on the list of
    // compartments) printed to PDF as the program prints it; its document
    // in Protocol.
    QString programovyProtokol(T_MainVyp *w, const QString &file, const QString &pdf, RichDocument **protocol)
    {
        auto *useky = control<QListWidget>(w, QStringLiteral("lbUseky"));
        if (!useky || !w->RunCommand(16, useky)) {
            ADD_FAILURE() << "the protocol was not printed";
            return {};
        }
        auto *rve = control<TRichEditor>(w, QStringLiteral("rve"));
        if (!rve || !waitFor([&] { return rve->toPlainText().contains(QStringLiteral("Požární bezpečnost staveb")); }, 60000)) {
            ADD_FAILURE() << "no protocol on the page";
            return {};
        }
        tTiskProtokolu tisk(rve->Document(), tOkrajeTisku::FromSettings());
        if (!tisk.TiskniDoPdf(pdf, TitulTiskuProtokolu(QFileInfo(file).fileName()))) {
            ADD_FAILURE() << "the protocol was not printed to " << pdf.toStdString();
            return {};
        }
        *protocol = &rve->Document();
        return pdf;
    }

    // The faults of one PDF, its pages read and checked.
    static QStringList chyby(const QString &pdf, const PageFrameMm &frame, const PageExpectations &expected)
    {
        QString error;
        const QList<PdfPage> pages = ReadPdfPages(pdf, &error);
        if (pages.isEmpty())
            return {QStringLiteral("PDF nelze přečíst: ") + error};
        return CheckPdfPages(pages, frame, expected);
    }
};

ToolResult vdreport(const QStringList &args)
{
    return runTool(QStringLiteral(VDREPORT_TOOL_PATH), args, 300000);
}

TEST_F(ReportPages, TheCompleteReportKeepsItsTextOnWholePagesInTheProgramAndInVdreport)
{
    ASSERT_TRUE(startProgram());
    for (const Projekt &p : kProjekty) {
        SCOPED_TRACE(p.co);
        const QString file = pripravit(p);
        ASSERT_FALSE(file.isEmpty());
        T_MainVyp *w = openProject(file);
        ASSERT_NE(w, nullptr);
        waitRecalculation();
        RichDocument *report = nullptr;
        const QString program = programovePdf(w, &report);
        ASSERT_FALSE(program.isEmpty());
        const PageExpectations expected = ExpectationsOf(*report);
        const PageFrameMm frame = ramec(report->page);
        // The title page's title asks for room above it.
        EXPECT_FALSE(expected.roomAbove.isEmpty());
        const QStringList faults = chyby(program, frame, expected);
        EXPECT_TRUE(faults.isEmpty()) << "program:\n" << seznam(faults).toStdString();

        QTemporaryDir dir;
        const QString tool = dir.filePath(QStringLiteral("zprava.pdf"));
        const ToolResult r = vdreport({file, tool});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QStringList toolFaults = chyby(tool, frame, expected);
        EXPECT_TRUE(toolFaults.isEmpty()) << "vdreport:\n" << seznam(toolFaults).toStdString();
        w->Document().SetZmena(false);
        closeProject();
    }
}

TEST_F(ReportPages, ThePlainProtocolKeepsItsTextOnWholePagesInTheProgramAndInVdreport)
{
    ASSERT_TRUE(startProgram());
    for (const Projekt &p : kProjekty) {
        SCOPED_TRACE(p.co);
        const QString file = pripravit(p);
        ASSERT_FALSE(file.isEmpty());
        T_MainVyp *w = openProject(file);
        ASSERT_NE(w, nullptr);
        waitRecalculation();
        QTemporaryDir dir;
        RichDocument *protocol = nullptr;
        const QString program = programovyProtokol(w, file, dir.filePath(QStringLiteral("program.pdf")), &protocol);
        ASSERT_FALSE(program.isEmpty());
        const PageExpectations expected = ExpectationsOf(*protocol);
        const QStringList faults = chyby(program, ramecTisku(), expected);
        EXPECT_TRUE(faults.isEmpty()) << "program:\n" << seznam(faults).toStdString();

        const QString tool = dir.filePath(QStringLiteral("vdreport.pdf"));
        const ToolResult r = vdreport({file, tool, QStringLiteral("--protokol")});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QStringList toolFaults = chyby(tool, ramecTisku(), expected);
        EXPECT_TRUE(toolFaults.isEmpty()) << "vdreport:\n" << seznam(toolFaults).toStdString();
        w->Document().SetZmena(false);
        closeProject();
    }
}

// The room table of a protocol has twelve columns whose headings ("Otvory
// So/ho", "[kg.m-2]") do not break: given the template's widths, the engine
// widened the columns to them and the table ran some 9 mm into the right
// margin of the report's page.
TEST_F(ReportPages, AProtocolsTableStaysWithinTheTextWidth)
{
    ASSERT_TRUE(startProgram());
    const QString file = pripravit(kProjekty[0]);
    ASSERT_FALSE(file.isEmpty());
    T_MainVyp *w = openProject(file);
    ASSERT_NE(w, nullptr);
    waitRecalculation();
    RichDocument *report = nullptr;
    const QString program = programovePdf(w, &report);
    ASSERT_FALSE(program.isEmpty());
    QStringList presahy;
    for (const QString &f : chyby(program, ramec(report->page), ExpectationsOf(*report)))
        if (f.startsWith(QString::fromUtf8(kPastTheSide)))
            presahy << f;
    EXPECT_TRUE(presahy.isEmpty()) << seznam(presahy).toStdString();
    w->Document().SetZmena(false);
    closeProject();
}

// The projects of the sweep: the sample the suite runs, or with
// VELODAN_PAGE_SWEEP=all every one of them (scripts/page-sweep).
QList<SweepProject> sweepProjects()
{
    return qEnvironmentVariable("VELODAN_PAGE_SWEEP") == QLatin1String("all") ? AllSweepProjects()
                                                                              : SampleSweepProjects();
}

// The report tool of the sweep: the build's own, or the one VELODAN_VDREPORT
// names (a release build pages the whole sweep in a fraction of the time).
QString sweepTool()
{
    const QString tool = qEnvironmentVariable("VELODAN_VDREPORT");
    return tool.isEmpty() ? QStringLiteral(VDREPORT_TOOL_PATH) : tool;
}

// Every project of the sweep through `vdreport` to PDF, and to a protocol
// for what its paragraphs say of themselves: the page checker finds nothing
// on any of them, wherever the foot of a page falls.
TEST_F(ReportPages, NoReportOfTheSweepHasAPageFaultWhereverItsPagesBreak)
{
    const QList<SweepProject> projects = sweepProjects();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // VELODAN_SWEEP_KEEP keeps the projects and their reports to be looked at.
    dir.setAutoRemove(!qEnvironmentVariableIsSet("VELODAN_SWEEP_KEEP"));
    if (!dir.autoRemove())
        std::printf("Sweep kept in %s\n", qPrintable(dir.path()));
    QStringList files;
    for (const SweepProject &p : projects) {
        files << WriteSweepProject(p, dir.path());
        ASSERT_FALSE(files.last().isEmpty()) << p.fileName().toStdString();
    }
    // The tool runs as separate processes, a few at a time.
    const QString tool = sweepTool();
    QList<ToolResult> results(files.size() * 2);
    std::atomic<int> next{0};
    auto work = [&] {
        for (int i = next++; i < results.size(); i = next++) {
            const QString &file = files[i / 2];
            const QString out = file.chopped(4) + (i % 2 ? QStringLiteral(".vdp") : QStringLiteral(".pdf"));
            results[i] = runTool(tool, {file, out}, 600000);
        }
    };
    const int jobs = qBound(1, qEnvironmentVariableIntValue("VELODAN_SWEEP_JOBS"), 8);
    std::vector<std::thread> threads;
    for (int j = 0; j < (qEnvironmentVariableIsSet("VELODAN_SWEEP_JOBS") ? jobs : 3); ++j)
        threads.emplace_back(work);
    for (std::thread &t : threads)
        t.join();

    int faulty = 0, faults = 0;
    QStringList report;
    for (qsizetype k = 0; k < files.size(); ++k) {
        const QString name = projects[k].fileName();
        for (int half = 0; half < 2; ++half)
            ASSERT_EQ(results[k * 2 + half].exitCode, 0) << name.toStdString() << ": "
                                                         << results[k * 2 + half].err.toStdString();
        RichDocument doc;
        QFile protocol(files[k].chopped(4) + QStringLiteral(".vdp"));
        ASSERT_TRUE(protocol.open(QIODevice::ReadOnly));
        ASSERT_EQ(NativeFormat::Load(doc, protocol.readAll()), LoadStatus::Ok) << name.toStdString();
        const QStringList found = chyby(files[k].chopped(4) + QStringLiteral(".pdf"), ramec(doc.page), ExpectationsOf(doc));
        if (!found.isEmpty()) {
            ++faulty;
            faults += int(found.size());
            report << name + QStringLiteral(":\n  ") + found.join(QStringLiteral("\n  "));
        }
    }
    std::cout << "page sweep: " << files.size() << " projects, " << faulty << " with a page fault, " << faults
              << " faults in all" << std::endl;
    EXPECT_TRUE(report.isEmpty()) << seznam(report).toStdString();
}

// The sample of the sweep exported from the report window, as the user
// exports it: the program pages the report as the tool does.
TEST_F(ReportPages, TheSweepsSampleHasNoPageFaultInTheProgramsExport)
{
    ASSERT_TRUE(startProgram());
    const QString folder = dataFile(QStringLiteral("Výpočty"), {});
    for (const SweepProject &p : SampleSweepProjects()) {
        SCOPED_TRACE(p.fileName().toStdString());
        const QString file = WriteSweepProject(p, folder);
        ASSERT_FALSE(file.isEmpty());
        T_MainVyp *w = openProject(file);
        ASSERT_NE(w, nullptr);
        waitRecalculation();
        RichDocument *report = nullptr;
        const QString pdf = programovePdf(w, &report);
        ASSERT_FALSE(pdf.isEmpty());
        const QStringList faults = chyby(pdf, ramec(report->page), ExpectationsOf(*report));
        EXPECT_TRUE(faults.isEmpty()) << seznam(faults).toStdString();
        w->Document().SetZmena(false);
        closeProject();
    }
}

} // namespace

namespace {

// The page checker on pages made up line by line: A4 in points, a frame of
// 25 mm at the top and foot, 15 mm at the sides, lines 14 pt apart.
struct MadePages
{
    QList<PdfPage> pages;
    void page() { pages << PdfPage{QSizeF(595, 842), {}}; }
    // A line of the text at a line's index from the frame's top, in a column
    // of the text (a table's cells are columns).
    void line(int index, const QString &text, int column = 0)
    {
        const double top = 25 * 72 / 25.4 + 2 + index * 14;
        pages.last().lines << PdfLine{QRectF(15 * 72 / 25.4 + 2 + column * 170, top, 160, 12), text};
    }
};

} // namespace

// A heading or caption that ends a page alone is a fault, also when it runs
// to two lines and only its second ends the page; a table's row that ends a
// page is none, even when a cell of it ends as a heading does (the last row
// of the table of portable extinguishers names the compartment after which
// chapter 10 has the heading "Požární úsek Sklad bez místností").
TEST(ReportPageChecker, AHeadingAloneAtThePagesFootIsAFaultAndATableRowNamingItIsNone)
{
    const PageFrameMm frame{25, 25, 15, 15};
    PageExpectations expected;
    expected.captions << QStringLiteral("Požární úsek Sklad bez místností")
                      << QStringLiteral("Požadavky na zásobování požární vodou a na počet PHP");
    struct Case
    {
        const char *what;
        QStringList lastRow;      // the cells of the page's last row
        QString lineAbove;        // the line right above it
        bool fault;
    };
    const Case cases[] = {
        {"a heading", {QStringLiteral("Požární úsek Sklad bez místností")}, QStringLiteral("Kanceláře 1"), true},
        {"a heading's second line", {QStringLiteral("zásobování požární vodou a na počet PHP")},
         QStringLiteral("Požadavky na"), true},
        {"a table's row", {QStringLiteral("Sklad bez místností"), QStringLiteral("nenavrženy")},
         QStringLiteral("Kanceláře 1"), false},
        {"a paragraph", {QStringLiteral("Přenosné hasicí přístroje nejsou navrženy.")},
         QStringLiteral("Sklad bez místností"), false},
    };
    for (const Case &c : cases) {
        MadePages made;
        made.page();
        made.line(0, QStringLiteral("9. Přenosné hasicí přístroje"));
        made.line(1, c.lineAbove);
        for (int column = 0; column < c.lastRow.size(); ++column)
            made.line(2, c.lastRow[column], column);
        made.page();
        made.line(0, QStringLiteral("Výpočet úseku nelze dokončit"));
        const QStringList faults = CheckPdfPages(made.pages, frame, expected);
        EXPECT_EQ(faults.size(), c.fault ? 1 : 0) << c.what << ": " << faults.join(u'\n').toStdString();
        if (c.fault && !faults.isEmpty()) {
            EXPECT_TRUE(faults.first().startsWith(QStringLiteral("Strana 1: nadpis nebo popisek sám na konci strany")))
                << c.what;
        }
    }
}

// A caption of a protocol that introduces what follows it without a colon
// ("a) Vnější odběrná místa", or the head of the distances with the value
// its tab leader leads to, which pdftotext reads as two lines of one row)
// is a fault as the page's last row; the same caption above its lines is
// none, and so is the last row of a table one cell of which reads as the
// caption.
TEST(ReportPageChecker, ACaptionWithoutAColonAloneAtThePagesFootIsAFault)
{
    const PageFrameMm frame{25, 25, 15, 15};
    PageExpectations expected;
    expected.captions << QStringLiteral("Požadavky na zásobování požární vodou a na počet PHP")
                      << QStringLiteral("a) Vnější odběrná místa")
                      << QStringLiteral("Vzdálenosti od objektu/mezi sebou");
    struct Case
    {
        const char *what;
        QStringList rows;    // the page's rows from its top, cells apart by " | "
        bool fault;
    };
    const Case cases[] = {
        {"a caption at the foot", {"Počet hasicích jednotek | 18", "a) Vnější odběrná místa"}, true},
        {"a heading of a caption at the foot",
         {"Maximální počet užitných podlaží z | 6,19", "Požadavky na zásobování požární vodou a na počet PHP"}, true},
        {"a caption and its leader's value at the foot", {"a) Vnější odběrná místa", "Vzdálenosti | od objektu/mezi sebou"},
         true},
        {"the caption above its lines",
         {"a) Vnější odběrná místa", "Vzdálenosti | od objektu/mezi sebou", "• hydrant | 200/400 [m]"}, false},
        {"a table's last row with a cell reading as the caption",
         {"Odběrné místo | Vzdálenost [m]", "a) Vnější odběrná místa | 200/400"}, false},
    };
    for (const Case &c : cases) {
        MadePages made;
        made.page();
        for (int row = 0; row < c.rows.size(); ++row) {
            const QStringList cells = c.rows[row].split(QStringLiteral(" | "));
            for (int column = 0; column < cells.size(); ++column)
                made.line(row, cells[column], column);
        }
        made.page();
        made.line(0, QStringLiteral("Pozn.: hodnota v závorce musí být prokázána analýzou zdolávání požáru"));
        const QStringList faults = CheckPdfPages(made.pages, frame, expected);
        EXPECT_EQ(faults.size(), c.fault ? 1 : 0) << c.what << ": " << faults.join(u'\n').toStdString();
        if (c.fault && !faults.isEmpty()) {
            EXPECT_TRUE(faults.first().startsWith(QStringLiteral("Strana 1: nadpis nebo popisek sám na konci strany")))
                << c.what;
        }
    }
}

// What the checker takes for a caption that must not end a page, from the
// protocol's markup as the program renders it: a paragraph set whole in
// underline that does not end as a sentence, marked or not, and one its
// writer marked; not a sentence set so, nor a paragraph underlined in part,
// nor one in bold alone.
TEST(ReportPageChecker, ACaptionIsKnownByItsMarkOrByBeingUnderlinedWhole)
{
    struct Case
    {
        const char *markup;
        const char *text;    // as the checker reads it
        bool caption;
    };
    const Case cases[] = {
        {"^1Požadavky na zásobování požární vodou a na počet PHP^N", "Požadavky na zásobování požární vodou a na počet PHP",
         true},
        {"^Ua) Vnější odběrná místa^U", "a) Vnější odběrná místa", true},
        {"^7Požární úsek dle ČSN 73 0802 : ^BKanceláře^B", "Požární úsek dle ČSN 73 0802 : Kanceláře", true},
        {"^K  Vzdálenosti\t^Bod objektu/mezi sebou^B", "Vzdálenosti od objektu/mezi sebou", true},
        {"^1Nejsou zadány žádné únikové cesty!", "Nejsou zadány žádné únikové cesty!", false},
        {"Požární zatížení p\t^B40,00^B\t[kg.m-2]", "Požární zatížení p 40,00 [kg.m-2]", false},
        {"^B  Nutné vnitřní odběrní místo^B", "Nutné vnitřní odběrní místo", false},
        {"Počet ^Uosob^U v úseku", "Počet osob v úseku", false},
    };
    for (const Case &c : cases) {
        RichDocument doc;
        doc.styles() = ProtocolStyleSheet();
        // The printer empties its document when it goes.
        tTisk prn(&doc);
        prn.BeginDoc();
        prn.AddLine(QString::fromUtf8(c.markup));
        prn.AddLine(QStringLiteral("^NPočet PHP\t^B3^B"));
        prn.EndDoc();
        const PageExpectations expected = ExpectationsOf(doc);
        EXPECT_EQ(expected.captions.contains(QString::fromUtf8(c.text)), c.caption)
            << c.markup << " -> " << expected.captions.join(u'|').toStdString();
    }
}
