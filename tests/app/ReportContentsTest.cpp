// The table of contents of the complete report as the user meets it on the
// page "Kompletní PBŘ": its page numbers are the numbers the footers print,
// counted from "Číslovat od strany", which the project keeps; "Generovat
// výstup z šablony" generates the report anew wherever the user stands; the
// numbers of every level end in one column in every file the report window
// and `vdreport` write.

#include "ProgramFixture.h"
#include "RunTool.h"
#include "ScenarioSteps.h"

#include "ItemList.h"
#include "MainWindow.h"
#include "PagedDocument.h"
#include "ProjectWindow.h"
#include "ProtocolFile.h"
#include "RichDocument.h"
#include "RichEditor.h"
#include "T_PreviewForm.h"
#include "ZipArchive.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

namespace {

struct Entry
{
    QString title;
    int page = 0;
};

// Where one entry of the contents stands in a written file: its indent (its
// level) and the column its page number ends in, both from the page margin,
// in the file's own unit.
struct Place
{
    double indent = 0;
    double column = 0;
};
using Places = QList<Place>;

const QRegularExpression &entryText()
{
    static const QRegularExpression entry(QStringLiteral("^(.+)\t(\\d+)$"));
    return entry;
}

QByteArray archiveEntry(const QString &path, const QString &name)
{
    QFile f(path);
    QList<QPair<QString, QByteArray>> entries;
    if (!f.open(QIODevice::ReadOnly) || !ReadZip(f.readAll(), entries))
        return {};
    for (const auto &[n, bytes] : entries)
        if (n == name)
            return bytes;
    return {};
}

QString attribute(const QString &xml, const QString &name)
{
    const QRegularExpression re(name + QStringLiteral("=\"([^\"]*)\""));
    return re.match(xml).captured(1);
}

// The entries in a paragraph list: the first run of paragraphs
// "title<TAB>number".
template<class Paragraph, class TextOf, class PlaceOf>
Places firstRun(const QList<Paragraph> &paragraphs, TextOf textOf, PlaceOf placeOf)
{
    Places places;
    for (const Paragraph &p : paragraphs) {
        if (entryText().match(textOf(p)).hasMatch())
            places << placeOf(p);
        else if (!places.isEmpty())
            break;
    }
    return places;
}

// DOCX: a stop counts from the margin; the paragraph's own stops add to its
// style's, and the number goes to the first stop after the indent.
Places docxPlaces(const QString &path)
{
    const QString document = QString::fromUtf8(archiveEntry(path, QStringLiteral("word/document.xml")));
    const QString styles = QString::fromUtf8(archiveEntry(path, QStringLiteral("word/styles.xml")));
    static const QRegularExpression styleRe(QStringLiteral("<w:style [^>]*w:styleId=\"([^\"]+)\"[^>]*>(.*?)</w:style>"));
    QMap<QString, QString> styleXml;
    for (auto m = styleRe.globalMatch(styles); m.hasNext();) {
        const auto s = m.next();
        styleXml.insert(s.captured(1), s.captured(2));
    }
    static const QRegularExpression paraRe(QStringLiteral("<w:p>(.*?)</w:p>"));
    static const QRegularExpression pieceRe(QStringLiteral("<w:t[^>]*>([^<]*)</w:t>|<w:tab/>"));
    static const QRegularExpression stopRe(QStringLiteral("<w:tab w:[^>]*w:pos=\"(\\d+)\""));
    static const QRegularExpression indentRe(QStringLiteral("<w:ind w:left=\"(-?\\d+)\""));
    QStringList paragraphs;
    for (auto m = paraRe.globalMatch(document); m.hasNext();)
        paragraphs << m.next().captured(1);
    const auto textOf = [](const QString &p) {
        QString text;
        for (auto m = pieceRe.globalMatch(p); m.hasNext();) {
            const auto piece = m.next();
            text += piece.captured(0) == u"<w:tab/>" ? QStringLiteral("\t") : piece.captured(1);
        }
        return text;
    };
    const auto placeOf = [&](const QString &p) {
        const QString style = styleXml.value(attribute(p, QStringLiteral("<w:pStyle w:val")));
        const auto own = indentRe.match(p);
        const double indent = (own.hasMatch() ? own : indentRe.match(style)).captured(1).toDouble();
        QList<double> stops;
        for (auto m = stopRe.globalMatch(p + style); m.hasNext();)
            stops << m.next().captured(1).toDouble();
        std::sort(stops.begin(), stops.end());
        const auto after = std::find_if(stops.cbegin(), stops.cend(), [indent](double s) { return s > indent; });
        return Place{indent, after == stops.cend() ? -1.0 : *after};
    };
    return firstRun(paragraphs, textOf, placeOf);
}

// ODT: a stop counts from the paragraph's indent, as the text layout counts
// it; a style without its own values takes its parent's.
Places odtPlaces(const QString &path)
{
    const QString content = QString::fromUtf8(archiveEntry(path, QStringLiteral("content.xml")));
    const QString styles = QString::fromUtf8(archiveEntry(path, QStringLiteral("styles.xml")));
    static const QRegularExpression styleRe(QStringLiteral("<style:style ([^>]*)>(.*?)</style:style>"));
    QMap<QString, QString> styleXml, parent;
    for (auto m = styleRe.globalMatch(styles + content); m.hasNext();) {
        const auto s = m.next();
        const QString name = attribute(s.captured(1), QStringLiteral("style:name"));
        styleXml.insert(name, s.captured(2));
        parent.insert(name, attribute(s.captured(1), QStringLiteral("style:parent-style-name")));
    }
    const auto inherited = [&](QString style, const QString &name) {
        for (int depth = 0; depth < 10 && !style.isEmpty(); ++depth, style = parent.value(style)) {
            const QString value = attribute(styleXml.value(style), name);
            if (!value.isEmpty())
                return value;
        }
        return QString();
    };
    static const QRegularExpression paraRe(QStringLiteral("<text:p text:style-name=\"([^\"]+)\"[^>]*>(.*?)</text:p>"));
    QList<QRegularExpressionMatch> paragraphs;
    for (auto m = paraRe.globalMatch(content); m.hasNext();)
        paragraphs << m.next();
    const auto textOf = [](const QRegularExpressionMatch &p) {
        QString text = p.captured(2);
        return text.replace(QStringLiteral("<text:tab/>"), QStringLiteral("\t")).remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    };
    const auto mm = [](const QString &length) { return QString(length).remove(QStringLiteral("mm")).toDouble(); };
    const auto placeOf = [&](const QRegularExpressionMatch &p) {
        const double indent = mm(inherited(p.captured(1), QStringLiteral("fo:margin-left")));
        return Place{indent, indent + mm(inherited(p.captured(1), QStringLiteral("style:position")))};
    };
    return firstRun(paragraphs, textOf, placeOf);
}

// RTF: a stop counts from the margin.
Places rtfPlaces(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression entryRe(QStringLiteral("\\\\tab\\}\\{[^{}]*\\s(\\d+)\\}\\\\par$"));
    static const QRegularExpression indentRe(QStringLiteral("\\\\li(-?\\d+)"));
    static const QRegularExpression stopRe(QStringLiteral("\\\\tx(\\d+)"));
    const QStringList lines = QString::fromLatin1(f.readAll()).split(u'\n');
    const auto textOf = [](const QString &line) {
        return line.startsWith(QStringLiteral("\\pard")) && entryRe.match(line.trimmed()).hasMatch() ? QStringLiteral("x\t1")
                                                                                            : QString();
    };
    const auto placeOf = [](const QString &line) {
        return Place{indentRe.match(line).captured(1).toDouble(), stopRe.match(line).captured(1).toDouble()};
    };
    return firstRun(lines, textOf, placeOf);
}

// The report the program's own format holds (a protocol file), laid out as
// the page shows it: the layout counts a stop from the paragraph's indent.
Places laidOutPlaces(const RichDocument &doc)
{
    QList<QTextBlock> blocks;
    for (QTextBlock b = doc.body()->begin(); b.isValid(); b = b.next())
        blocks << b;
    return firstRun(
        blocks, [](const QTextBlock &b) { return b.text(); },
        [](const QTextBlock &b) {
            const QTextBlockFormat f = b.blockFormat();
            return Place{f.leftMargin(), f.leftMargin() + f.tabPositions().value(0).position};
        });
}

Places protocolPlaces(const QString &path)
{
    QFile f(path);
    RichDocument doc;
    QByteArray project;
    if (!f.open(QIODevice::ReadOnly) || !ProtocolFile::Read(f.readAll(), doc, project))
        return {};
    return laidOutPlaces(doc);
}

// PDF: where the entries (their titles and numbers) are printed, in points:
// the left end of the title and the right end of the number.
Places pdfPlaces(const QString &path, const QList<Entry> &entries)
{
    const ToolResult r = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    static const QRegularExpression pageRe(QStringLiteral("<page [^>]*>(.*?)</page>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression wordRe(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>"));
    struct Row
    {
        double left = 1e9, right = 0;
        QStringList words;
    };
    QList<Row> rows;
    for (auto p = pageRe.globalMatch(r.out); p.hasNext();) {
        QMap<int, QList<std::tuple<double, double, QString>>> byLine;
        for (auto w = wordRe.globalMatch(p.next().captured(1)); w.hasNext();) {
            const auto word = w.next();
            byLine[qRound(word.captured(2).toDouble())] << std::tuple{word.captured(1).toDouble(),
                                                                      word.captured(3).toDouble(), word.captured(4)};
        }
        for (auto line : byLine) {
            std::sort(line.begin(), line.end());
            Row row;
            for (const auto &[left, right, text] : line) {
                row.left = qMin(row.left, left);
                row.right = qMax(row.right, right);
                row.words << QString(text).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            }
            rows << row;
        }
    }
    Places places;
    qsizetype from = 0;
    for (const Entry &e : entries) {
        const QString wanted = e.title.simplified() + u' ' + QString::number(e.page);
        for (; from < rows.size(); ++from)
            if (rows[from].words.join(u' ') == wanted) {
                places << Place{rows[from].left, rows[from].right};
                ++from;
                break;
            }
    }
    return places;
}

// The numbers of every entry end in one column, and the entries are of
// more than one level (else the check says nothing).
void expectOneColumn(const Places &places, double tolerance, const std::string &what)
{
    SCOPED_TRACE(what);
    ASSERT_GE(places.size(), 3);
    QList<double> indents;
    for (const Place &p : places) {
        EXPECT_NEAR(p.column, places.first().column, tolerance) << "entry indented by " << p.indent;
        if (!indents.contains(p.indent))
            indents << p.indent;
    }
    EXPECT_GE(indents.size(), 2) << "entries of one level only";
}

void expectSamePlaces(const Places &program, const Places &tool, double tolerance, const std::string &what)
{
    SCOPED_TRACE(what);
    ASSERT_EQ(program.size(), tool.size());
    for (qsizetype n = 0; n < program.size(); ++n) {
        EXPECT_NEAR(program[n].indent, tool[n].indent, tolerance) << "entry " << n;
        EXPECT_NEAR(program[n].column, tool[n].column, tolerance) << "entry " << n;
    }
}

class ReportContents : public ProgramTest
{
protected:
    T_MainVyp *openFixture()
    {
        return openCopyOf(QStringLiteral("vdcalc/projekt.vdn"), &m_file);
    }

    static T_PreviewForm *reportWindow(T_MainVyp *w)
    {
        return w ? w->tsZprava->findChild<T_PreviewForm *>() : nullptr;
    }

    // The body's top-level paragraphs as the reader sees them (labels by
    // their captions), each with its position.
    struct Paragraph
    {
        QString text;
        int position = 0;
    };
    static QList<Paragraph> paragraphs(T_PreviewForm *form)
    {
        QList<Paragraph> result;
        const ItemList body(form->Document(), RichPart::Body);
        for (int i = 0; i < body.count(); ++i) {
            if (result.isEmpty() || body.item(i).startsParagraph || body.kind(i) == ItemKind::Table)
                result << Paragraph{QString(), body.item(i).start};
            result.last().text += body.text(i);
        }
        return result;
    }

    // The entries of the contents: the first run of paragraphs
    // "title<TAB>number", and the index of the paragraph after it.
    static QList<Entry> contents(T_PreviewForm *form, int *after = nullptr)
    {
        static const QRegularExpression entry(QStringLiteral("^(.+)\t(\\d+)$"));
        QList<Entry> entries;
        const QList<Paragraph> all = paragraphs(form);
        for (int k = 0; k < all.size(); ++k) {
            const auto m = entry.match(all[k].text);
            if (m.hasMatch()) {
                entries << Entry{m.captured(1).simplified(), m.captured(2).toInt()};
                if (after)
                    *after = k + 1;
            } else if (!entries.isEmpty()) {
                break;
            }
        }
        return entries;
    }

    // The footer of page Page as the report window paints it.
    static QString footerOf(T_PreviewForm *form, int page)
    {
        PagedDocument &paged = form->Paged();
        QImage image(paged.pageSize().toSize(), QImage::Format_RGB32);
        QPainter painter(&image);
        paged.paintPage(painter, page);
        painter.end();
        const ItemList footer(form->Document(), RichPart::Footer);
        QString text;
        for (int i = 0; i < footer.count(); ++i)
            text += footer.text(i);
        return text.simplified();
    }

    // Every entry's number is the number in the footer of its heading's
    // page.
    static void expectContentsMatchFooters(T_PreviewForm *form)
    {
        int after = 0;
        const QList<Entry> entries = contents(form, &after);
        ASSERT_GE(entries.size(), 5) << "no contents in the report";
        const QList<Paragraph> all = paragraphs(form);
        int checked = 0;
        // Headings follow in the order of their entries; a title can repeat
        // (a compartment in two chapters).
        int from = after;
        for (const Entry &e : entries) {
            int page = 0;
            for (int k = from; k < all.size() && page == 0; ++k)
                if (all[k].text.simplified() == e.title) {
                    page = form->Paged().pageOfPosition(all[k].position);
                    from = k + 1;
                }
            if (page == 0)
                continue; // the contents' own heading stands before its entries
            ++checked;
            const QString footer = footerOf(form, page);
            EXPECT_TRUE(footer.startsWith(QStringLiteral("Strana %1 z").arg(e.page)))
                << e.title.toStdString() << ": the contents say " << e.page << ", its page's footer \""
                << footer.toStdString() << '"';
        }
        EXPECT_GE(checked, entries.size() - 1) << "headings of the entries not found";
    }

    QString m_file;
};

} // namespace

TEST_F(ReportContents, NumbersAreTheFootersPagesFromTheChosenFirstPageAndTheChoiceIsKept)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openFixture();
    ASSERT_NE(w, nullptr);
    generateReport(w);
    T_PreviewForm *form = reportWindow(w);
    ASSERT_NE(form, nullptr);
    expectContentsMatchFooters(form);
    const int plain = contents(form).first().page;

    // "Číslovat od strany" 3: the contents change at once...
    typeInto(form->edStartPage, QStringLiteral("3"));
    ASSERT_EQ(form->edStartPage->value(), 3);
    EXPECT_TRUE(w->rZmena()) << "the project keeps the first page number: a change to save";
    EXPECT_EQ(contents(form).first().page, plain + 2);
    expectContentsMatchFooters(form);
    // ...and stay so when the report is generated again.
    trigger(QStringLiteral("acsbRPT"));
    generateReport(w);
    EXPECT_EQ(contents(form).first().page, plain + 2);
    expectContentsMatchFooters(form);

    // The first page number is the project's: saved, closed and opened
    // again, the report counts from it.
    saveProject();
    w = reopenProject(m_file);
    ASSERT_NE(w, nullptr);
    form = reportWindow(w);
    ASSERT_NE(form, nullptr);
    generateReport(w);
    EXPECT_EQ(form->edStartPage->value(), 3);
    EXPECT_EQ(contents(form).first().page, plain + 2);
    expectContentsMatchFooters(form);
}

TEST_F(ReportContents, GenerateOnTheReportPageReplacesTheReportShown)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openFixture();
    ASSERT_NE(w, nullptr);
    const QString generated = generateReport(w);
    T_PreviewForm *form = reportWindow(w);
    ASSERT_NE(form, nullptr);
    // The user writes into the report; showing the page again keeps that.
    typeKeys(form->Editor, QStringLiteral("Poznamka zpracovatele"));
    ASSERT_TRUE(form->Editor->toPlainText().contains(QStringLiteral("Poznamka zpracovatele")));
    // "Generovat výstup z šablony" on the report page: a report anew.
    trigger(QStringLiteral("acsbRPT"));
    EXPECT_TRUE(waitFor([&] { return !form->Editor->toPlainText().contains(QStringLiteral("Poznamka zpracovatele")); }))
        << "the command left the report as it was";
    EXPECT_EQ(generateReport(w), generated);
    EXPECT_EQ(w->pcMain->currentIndex(), int(T_MainVyp::kZprava));
}

// The status bar's second panel tells how long the run took, in seconds
// with decimals, until the user moves on to another control.
TEST_F(ReportContents, TheStatusBarSaysHowLongTheReportTook)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openFixture();
    ASSERT_NE(w, nullptr);
    const QRegularExpression sekundy(QStringLiteral("^\\d+,\\d\\d s$"));
    generateReport(w);
    EXPECT_TRUE(sekundy.match(mainWindow()->StatusPanel1->text()).hasMatch())
        << mainWindow()->StatusPanel1->text().toStdString();
    // "Generovat výstup z šablony" ends in the report, which takes the focus.
    mainWindow()->StatusPanel1->clear();
    trigger(QStringLiteral("acsbRPT"));
    EXPECT_TRUE(waitFor([&] { return sekundy.match(mainWindow()->StatusPanel1->text()).hasMatch(); }))
        << mainWindow()->StatusPanel1->text().toStdString();
    QTest::qWait(100);
    EXPECT_TRUE(sekundy.match(mainWindow()->StatusPanel1->text()).hasMatch())
        << mainWindow()->StatusPanel1->text().toStdString();
}

// On a desktop the program's window is active again only some time after
// the busy window of the run has gone, and only then does the report take
// the focus it was given: the duration stays for that move.
TEST_F(ReportContents, TheDurationStaysWhenTheWindowIsActivatedAfterTheRun)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openFixture();
    ASSERT_NE(w, nullptr);
    generateReport(w);
    // Another window is active while the run ends, as the busy window is.
    QWidget jine;
    auto *pole = new QLineEdit(&jine);
    pole->setObjectName(QStringLiteral("Pole"));
    jine.show();
    jine.activateWindow();
    ASSERT_TRUE(waitFor([&] { return jine.isActiveWindow(); }));
    pole->setFocus();
    mainWindow()->StatusPanel1->clear();
    trigger(QStringLiteral("acsbRPT"));
    const QRegularExpression sekundy(QStringLiteral("^\\d+,\\d\\d s$"));
    ASSERT_TRUE(waitFor([&] { return sekundy.match(mainWindow()->StatusPanel1->text()).hasMatch(); }))
        << mainWindow()->StatusPanel1->text().toStdString();
    jine.hide();
    mainWindow()->activateWindow();
    ASSERT_TRUE(waitFor([&] { return mainWindow()->isActiveWindow(); }));
    QTest::qWait(100);
    EXPECT_TRUE(sekundy.match(mainWindow()->StatusPanel1->text()).hasMatch())
        << mainWindow()->StatusPanel1->text().toStdString();
}

TEST_F(ReportContents, EveryCommandOfTheReportWindowIsInSightAtTheProjectWindowsFirstSize)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openFixture();
    ASSERT_NE(w, nullptr);
    generateReport(w);
    T_PreviewForm *form = reportWindow(w);
    ASSERT_NE(form, nullptr);
    const QList<QToolBar *> bars = w->tsZprava->findChildren<QToolBar *>();
    ASSERT_GE(bars.size(), 2);
    for (QToolBar *bar : bars)
        for (QAction *a : bar->actions()) {
            if (a->isSeparator())
                continue;
            QWidget *shown = bar->widgetForAction(a);
            EXPECT_TRUE(shown && shown->isVisible())
                << bar->objectName().toStdString() << ": \"" << a->text().toStdString()
                << "\" is behind the overflow arrow at " << w->width() << " pixels";
        }
}

// The page numbers of every level of the contents end in the column the
// report window shows them in, in every file the window and `vdreport`
// write of the same project: each word processor counts tab stops its own
// way, and a protocol printed later is laid out anew.
TEST_F(ReportContents, NumbersOfEveryLevelEndInOneColumnInEveryFileOfTheProgramAndOfVdreport)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed (scripts/setup)";
    ASSERT_TRUE(startProgram());
    // Two buildings and two compartments: entries of the second level.
    T_MainVyp *w = openCopyOf(QStringLiteral("report/dve_budovy.vdn"), &m_file);
    ASSERT_NE(w, nullptr);
    generateReport(w);
    T_PreviewForm *form = reportWindow(w);
    ASSERT_NE(form, nullptr);
    // The saved file is handed to the desktop's program for it; not here.
    form->OpenInApplication = [](const QString &) { return true; };
    const QList<Entry> entries = contents(form);
    const Places shown = laidOutPlaces(form->Document());
    expectOneColumn(shown, 0.5, "the report window");
    ASSERT_FALSE(shown.isEmpty());
    const double column = shown.first().column; // pixels at 96 dpi

    QTemporaryDir dir;
    const auto file = [&dir](const char *who, const char *extension) {
        return dir.filePath(QLatin1String(who) + QLatin1String(extension));
    };
    const QList<std::pair<QString, const char *>> formats{{QStringLiteral("Adobe PDF soubor"), ".pdf"},
                                                          {QStringLiteral("Dokument Word"), ".docx"},
                                                          {QStringLiteral("Dokument OpenDocument"), ".odt"},
                                                          {QStringLiteral("RichText soubor"), ".rtf"},
                                                          {QStringLiteral("Velodan protokol"), ".vdp"}};
    for (const auto &[format, extension] : formats) {
        SCOPED_TRACE(extension);
        choose(form->cbExport, format);
        ASSERT_TRUE(form->SaveDocument(file("program", extension), T_PreviewForm::SaveMode::Open));
        const ToolResult r = runTool(QStringLiteral(VDREPORT_TOOL_PATH), {m_file, file("vdreport", extension)}, 180000);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    // A protocol printed later, by the conversion tool.
    for (const char *who : {"program", "vdreport"}) {
        const ToolResult r = runTool(QStringLiteral(VDEXPORT_TOOL_PATH), {file(who, ".vdp"), file(who, "-vdp.pdf")});
        ASSERT_EQ(r.exitCode, 0) << who << ": " << r.err.toStdString();
    }

    const auto both = [](const std::string &what, const Places &program, const Places &tool, double tolerance) {
        expectOneColumn(program, tolerance, what + " of the program");
        expectOneColumn(tool, tolerance, what + " of vdreport");
        expectSamePlaces(program, tool, tolerance, what + ": the program and vdreport");
    };
    const Places docx = docxPlaces(file("program", ".docx"));
    both("DOCX", docx, docxPlaces(file("vdreport", ".docx")), 0.5);
    const Places odt = odtPlaces(file("program", ".odt"));
    both("ODT", odt, odtPlaces(file("vdreport", ".odt")), 0.02);
    const Places rtf = rtfPlaces(file("program", ".rtf"));
    both("RTF", rtf, rtfPlaces(file("vdreport", ".rtf")), 0.5);
    // The column is the page's: twips and millimetres of its pixels.
    EXPECT_NEAR(docx.value(0).column, column * 15, 1) << "DOCX";
    EXPECT_NEAR(rtf.value(0).column, column * 15, 1) << "RTF";
    EXPECT_NEAR(odt.value(0).column, column * 25.4 / 96, 0.02) << "ODT";

    const Places protocol = protocolPlaces(file("program", ".vdp"));
    both("protocol", protocol, protocolPlaces(file("vdreport", ".vdp")), 0.5);
    expectSamePlaces(shown, protocol, 0.5, "the protocol read back and the report window");

    const Places pdf = pdfPlaces(file("program", ".pdf"), entries);
    EXPECT_EQ(pdf.size(), entries.size()) << "entries not found in the PDF";
    both("PDF", pdf, pdfPlaces(file("vdreport", ".pdf"), entries), 1.0);
    const Places printed = pdfPlaces(file("program", "-vdp.pdf"), entries);
    both("PDF of a protocol", printed, pdfPlaces(file("vdreport", "-vdp.pdf"), entries), 1.0);
    expectSamePlaces(pdf, printed, 1.0, "the PDF and the PDF of its protocol");
}
