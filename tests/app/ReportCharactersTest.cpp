// What a building authority receives is the report as written: every
// character of the complete report is in the text of its PDF, in the program
// (whatever the report window showed before the export) and in `vdreport`;
// the Greek letters of a ČSN 73 0804 protocol reach every output; and the
// contents of an ODT are the format's own index, whose page numbers refer to
// the headings, so that a word processor laying the report out anew shows
// the pages it lays them on.

#include "ProgramFixture.h"
#include "RunTool.h"
#include "ScenarioSteps.h"

#include "DocWalker.h"
#include "DocumentExport.h"
#include "MainWindow.h"
#include "NativeFormat.h"
#include "PageView.h"
#include "PagedDocument.h"
#include "ProjectWindow.h"
#include "RichDocument.h"
#include "RichEditor.h"
#include "RichEditing.h"
#include "T_PreviewForm.h"
#include "TestMain.h"
#include "ZipArchive.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

#include <tuple>

namespace {

// The projects the report is read over.
struct Pripad
{
    const char *fixture;   // under tests/data; empty: the compartment of many rooms
    const char *co;
};
const Pripad kPripady[] = {
    {"vdcalc/02/kancelar.vdn", "an office after ČSN 73 0802"},
    {"vdcalc/04/sklad_tauE45.vdn", "a warehouse by its equivalent duration τe (ČSN 73 0804)"},
    {"vdcalc/04/vyroba.vdn", "production after ČSN 73 0804"},
    {"vdcalc/02/zjednoduseny.vdn", "family houses"},
    {"vdcalc/projekt.vdn", "several compartments of both standards"},
    {"", "one compartment of 63 rooms"},
};

QString guid(char kind, int n)
{
    return QStringLiteral("{%1%2-0000-4000-8000-%3}")
        .arg(QLatin1Char(kind))
        .arg(QStringLiteral("0000000"))
        .arg(n, 12, 10, QLatin1Char('0'));
}

// The office fixture with its compartment holding Count offices instead of
// one, written as the program saves a project.
bool writeManyRooms(const QString &fixture, const QString &path, int count)
{
    QFile in(fixture);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(in.readAll()).remove(QChar(0xFEFF)).remove(u'\r');
    const QString head = QStringLiteral("[\\Místnost\\") + guid('A', 1);
    const qsizetype at = text.indexOf(head);
    const qsizetype end = text.indexOf(QStringLiteral("\n["), at + 1);
    if (at < 0 || end < 0)
        return false;
    const QString room = text.mid(at, end + 1 - at);
    QString rooms;
    QStringList ids;
    for (int n = 1; n <= count; ++n) {
        ids << guid('A', n);
        rooms += QString(room)
                     .replace(guid('A', 1), guid('A', n))
                     .replace(QStringLiteral("Name=Kancelář"), QStringLiteral("Name=Kancelář %1").arg(n));
    }
    text.replace(at, end + 1 - at, rooms);
    text.replace(QStringLiteral("Místnosti=") + guid('A', 1), QStringLiteral("Místnosti=") + ids.join(u','));
    text.replace(QStringLiteral("PocetMistnosti=1\n"), QStringLiteral("PocetMistnosti=%1\n").arg(count));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write("\xEF\xBB\xBF" + text.replace(u'\n', QStringLiteral("\r\n")).toUtf8());
    return true;
}

QString pdfText(const QString &path)
{
    const ToolResult r = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                                               QStringLiteral("-")});
    return r.out;
}

// How often each character that shows ink stands in a text: blanks, the
// marks of labels and pictures and the "?" of a number still waiting for its
// page are left out; a ligature counts as its letters.
QMap<char32_t, int> inkCount(const QString &text)
{
    QMap<char32_t, int> out;
    for (const char32_t c : text.toUcs4()) {
        if (c >= 0xFB00 && c <= 0xFB06) {
            for (const char32_t l : QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KC).toUcs4())
                ++out[l];
            continue;
        }
        if (QChar::isSpace(c) || c == 0xFFFC || c == 0x00AD || c == u'?' || QChar::category(c) == QChar::Other_Control
            || QChar::category(c) == QChar::Other_Format)
            continue;
        ++out[c];
    }
    return out;
}

void appendText(const QList<Walk::Element> &elements, QString &out)
{
    for (const Walk::Element &e : elements) {
        if (e.table) {
            for (const Walk::Cell &c : e.table->cells)
                appendText(c.content, out);
            continue;
        }
        for (const Walk::Run &r : e.paragraph->runs) {
            switch (r.kind) {
            case Walk::RunKind::Tab: out += u'\t'; break;
            case Walk::RunKind::LineBreak: out += u'\n'; break;
            // A page number prints as the page it stands on, not as the
            // caption of its label; the digits are no check of the text.
            case Walk::RunKind::PageNumber:
            case Walk::RunKind::PageCount:
            case Walk::RunKind::Picture: break;
            default: out += r.text; break;
            }
        }
        out += u'\n';
    }
}

// The text of the document's parts as a reader sees it: labels by their
// captions, the header and the footer once.
QString documentText(const RichDocument &doc)
{
    const int width = RichEditing::TextWidthPixels(doc.page);
    QString text;
    for (RichPart part : {RichPart::Header, RichPart::Body, RichPart::Footer})
        appendText(Walk::WalkPart(doc, part, width).elements, text);
    return text;
}

// Each character of the document the PDF's text holds fewer times than the
// document, with the first line of the document that holds it.
QStringList missingCharacters(const RichDocument &doc, const QString &pdf)
{
    const QString text = documentText(doc);
    const QMap<char32_t, int> wanted = inkCount(text), found = inkCount(pdf);
    const QStringList lines = text.split(u'\n');
    QStringList out;
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        const int has = found.value(it.key());
        if (has >= it.value())
            continue;
        const QString c = QString::fromUcs4(&it.key(), 1);
        QString line;
        for (const QString &l : lines)
            if (l.contains(c)) {
                line = l.simplified().left(100);
                break;
            }
        out << QStringLiteral("'%1' (U+%2): %3 in the document, %4 in the PDF; e.g. \"%5\"")
                   .arg(c)
                   .arg(uint(it.key()), 4, 16, QLatin1Char('0'))
                   .arg(it.value())
                   .arg(has)
                   .arg(line);
    }
    return out;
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

QString withoutTags(QString xml)
{
    xml.replace(QStringLiteral("<text:tab/>"), QStringLiteral("\t"));
    xml.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return xml.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
}

struct Entry
{
    QString title;
    QString page;
};

// The contents of the report as our layout numbered them: the first run of
// paragraphs "title<TAB>number".
QList<Entry> contentsOf(const RichDocument &doc)
{
    static const QRegularExpression entry(QStringLiteral("^(.+)\t(\\d+)$"));
    QList<Entry> out;
    for (QTextBlock b = doc.body()->begin(); b.isValid(); b = b.next()) {
        const auto m = entry.match(b.text());
        if (m.hasMatch())
            out << Entry{m.captured(1).simplified(), m.captured(2)};
        else if (!out.isEmpty())
            break;
    }
    return out;
}

// What is wrong with the contents of an ODT, one line each: the contents
// must be an index of the format (a table of contents with its body) whose
// entries are those of our layout, each number the page of its heading by
// reference to a bookmark in that heading, our number its text until the
// reader lays the document out anew.
QStringList checkOdtContents(const QString &odt, const QList<Entry> &expected)
{
    QStringList faults;
    const QString content = QString::fromUtf8(archiveEntry(odt, QStringLiteral("content.xml")));
    if (content.isEmpty())
        return {QStringLiteral("no content.xml")};
    static const QRegularExpression indexRe(
        QStringLiteral("<text:table-of-content [^>]*>.*?<text:table-of-content-source[^>]*>(.*?)</text:table-of-content-source>"
                       "\\s*<text:index-body>(.*?)</text:index-body>\\s*</text:table-of-content>"));
    const auto index = indexRe.match(content);
    if (!index.hasMatch())
        return {QStringLiteral("the contents are no index (text:table-of-content with text:index-body)")};
    if (!index.captured(1).contains(QStringLiteral("<text:table-of-content-entry-template")))
        faults << QStringLiteral("the index has no entry templates to be made again by");

    // The headings and the bookmarks they hold.
    static const QRegularExpression headingRe(QStringLiteral("<text:h [^>]*>(.*?)</text:h>"));
    static const QRegularExpression bookmarkRe(QStringLiteral("<text:bookmark(?:-start)? text:name=\"([^\"]+)\""));
    QMap<QString, QString> headingOf; // by bookmark
    for (auto h = headingRe.globalMatch(content); h.hasNext();) {
        const auto m = h.next();
        for (auto b = bookmarkRe.globalMatch(m.captured(1)); b.hasNext();)
            headingOf.insert(b.next().captured(1), withoutTags(m.captured(1)).simplified());
    }

    static const QRegularExpression paraRe(QStringLiteral("<text:p [^>]*>(.*?)</text:p>"));
    static const QRegularExpression refRe(
        QStringLiteral("<text:bookmark-ref text:reference-format=\"page\" text:ref-name=\"([^\"]+)\">(\\d+)</text:bookmark-ref>"));
    QList<Entry> entries;
    for (auto p = paraRe.globalMatch(index.captured(2)); p.hasNext();) {
        const QString xml = p.next().captured(1);
        const QString text = withoutTags(xml);
        const QString title = text.section(u'\t', 0, 0).simplified();
        const auto ref = refRe.match(xml);
        entries << Entry{title, ref.captured(2)};
        if (!ref.hasMatch()) {
            faults << QStringLiteral("\"%1\": its page is no reference to a heading").arg(title);
            continue;
        }
        const QString heading = headingOf.value(ref.captured(1));
        if (heading.isEmpty())
            faults << QStringLiteral("\"%1\": refers to \"%2\", no heading's bookmark").arg(title, ref.captured(1));
        else if (heading != title)
            faults << QStringLiteral("\"%1\": refers to the heading \"%2\"").arg(title, heading);
    }
    if (entries.size() != expected.size())
        faults << QStringLiteral("%1 entries in the index, %2 in the report").arg(entries.size()).arg(expected.size());
    for (qsizetype n = 0; n < qMin(entries.size(), expected.size()); ++n)
        if (entries[n].title != expected[n].title || entries[n].page != expected[n].page)
            faults << QStringLiteral("entry %1: \"%2\" page %3 in the index, \"%4\" page %5 in the report")
                          .arg(n + 1)
                          .arg(entries[n].title, entries[n].page, expected[n].title, expected[n].page);
    return faults;
}

class ReportCharacters : public ProgramTest
{
protected:
    // The case's project in the calculations folder.
    QString pripravit(const Pripad &p)
    {
        if (*p.fixture)
            return copyFixture(QString::fromUtf8(p.fixture), dataFile(QStringLiteral("Výpočty"), {}),
                               QString::fromUtf8(p.fixture).section(u'/', -1));
        const QString path = dataFile(QStringLiteral("Výpočty"), QStringLiteral("mistnosti.vdn"));
        QDir().mkpath(QFileInfo(path).path());
        return writeManyRooms(testDataPath(QStringLiteral("vdcalc/02/kancelar.vdn")), path, 63) ? path : QString();
    }

    static T_PreviewForm *reportWindow(T_MainVyp *w)
    {
        return w ? w->tsZprava->findChild<T_PreviewForm *>() : nullptr;
    }

    // The user looks the report through page by page, from the first page
    // to the last, as it is shown before it is sent.
    static void scrollThroughPages(T_PreviewForm *form)
    {
        form->ShowPages(true);
        PageView *view = form->pvPages;
        ASSERT_TRUE(waitFor([&] { return view->isVisible() && view->pageCount() > 0; }));
        QScrollBar *bar = view->verticalScrollBar();
        for (int value = bar->minimum();; value += qMax(1, bar->pageStep())) {
            bar->setValue(qMin(value, bar->maximum()));
            view->viewport()->repaint();
            if (value >= bar->maximum())
                break;
        }
    }

    // Saves the report shown in the format chosen in the export list, as
    // "Export" does.
    bool exportAs(T_PreviewForm *form, const QString &format, const QString &path)
    {
        choose(form->cbExport, format);
        form->OpenInApplication = [](const QString &) { return true; };
        form->SaveDialog = [path](const QString &, const QString &) { return path; };
        form->SaveAs();
        return QFileInfo::exists(path);
    }
};

} // namespace

// A protocol of ČSN 73 0804 writes τe and Δ in the Greek style; painted on
// the screen first (the report generated by "Generovat výstup" and looked
// through), the export then printed other glyphs in their place.
TEST_F(ReportCharacters, GreekLettersReachEveryOutputAfterTheReportWasLookedThroughOnScreen)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed (scripts/setup)";
    ASSERT_TRUE(startProgram());
    const QString file = copyFixture(QStringLiteral("vdcalc/04/sklad_tauE45.vdn"), dataFile(QStringLiteral("Výpočty"), {}),
                                     QStringLiteral("sklad.vdn"));
    ASSERT_FALSE(file.isEmpty());
    T_MainVyp *w = openProject(file);
    ASSERT_NE(w, nullptr);
    generateReport(w);
    T_PreviewForm *form = reportWindow(w);
    ASSERT_NE(form, nullptr);
    // "Generovat výstup z šablony" generates it anew where the user stands.
    typeKeys(form->Editor, QStringLiteral("Poznamka zpracovatele"));
    trigger(QStringLiteral("acsbRPT"));
    ASSERT_TRUE(waitFor([&] { return !form->Editor->toPlainText().contains(QStringLiteral("Poznamka zpracovatele")); }, 60000));
    generateReport(w);
    const QString text = documentText(form->Document());
    for (const QString &letter : {QStringLiteral("τ"), QStringLiteral("Δ")})
        ASSERT_TRUE(text.contains(letter)) << letter.toStdString() << " is not in the report to check";
    scrollThroughPages(form);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("zprava.pdf"));
    ASSERT_TRUE(exportAs(form, QStringLiteral("Adobe PDF soubor"), pdf));
    const QString printed = pdfText(pdf);
    for (const QString &letter : {QStringLiteral("τe"), QStringLiteral("Δ")})
        EXPECT_TRUE(printed.contains(letter)) << letter.toStdString() << " is not in the PDF";
    EXPECT_TRUE(missingCharacters(form->Document(), printed).isEmpty())
        << missingCharacters(form->Document(), printed).join(u'\n').toStdString();

    // Printing paints the pages as the PDF does; here on a PDF printer.
    scrollThroughPages(form);
    const QString print = dir.filePath(QStringLiteral("tisk.pdf"));
    {
        QPdfWriter printer(print);
        printer.setResolution(600);
        ASSERT_TRUE(form->Paged().paintPages(printer, 1, form->Paged().pageCount()));
    }
    EXPECT_TRUE(missingCharacters(form->Document(), pdfText(print)).isEmpty())
        << missingCharacters(form->Document(), pdfText(print)).join(u'\n').toStdString();

    // The office formats carry the letters as text.
    for (const auto &[format, path, entry] :
         {std::tuple{QStringLiteral("Dokument OpenDocument"), dir.filePath(QStringLiteral("zprava.odt")),
                     QStringLiteral("content.xml")},
          std::tuple{QStringLiteral("Dokument Word"), dir.filePath(QStringLiteral("zprava.docx")),
                     QStringLiteral("word/document.xml")}}) {
        SCOPED_TRACE(format.toStdString());
        ASSERT_TRUE(exportAs(form, format, path));
        const QString xml = QString::fromUtf8(archiveEntry(path, entry));
        EXPECT_TRUE(xml.contains(QStringLiteral("τ")) && xml.contains(QStringLiteral("Δ")));
    }
    const QString rtf = dir.filePath(QStringLiteral("zprava.rtf"));
    ASSERT_TRUE(exportAs(form, QStringLiteral("RichText soubor"), rtf));
    QFile rtfFile(rtf);
    ASSERT_TRUE(rtfFile.open(QIODevice::ReadOnly));
    const QByteArray rtfBytes = rtfFile.readAll();
    // τ and Δ as RTF's Unicode escapes.
    EXPECT_TRUE(rtfBytes.contains("\\u964") && rtfBytes.contains("\\u916"));
}

// Every character of the complete report is in its PDF: the program's, made
// after the user looked the report through, and vdreport's.
TEST_F(ReportCharacters, EveryCharacterOfTheReportIsInThePdfOfTheProgramAndOfVdreport)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed (scripts/setup)";
    ASSERT_TRUE(startProgram());
    QTemporaryDir dir;
    for (const Pripad &p : kPripady) {
        SCOPED_TRACE(std::string(*p.fixture ? p.fixture : "mistnosti.vdn") + ": " + p.co);
        const QString file = pripravit(p);
        ASSERT_FALSE(file.isEmpty());
        T_MainVyp *w = openProject(file);
        ASSERT_NE(w, nullptr);
        waitRecalculation();
        generateReport(w);
        T_PreviewForm *form = reportWindow(w);
        ASSERT_NE(form, nullptr);
        scrollThroughPages(form);
        const QString pdf = dir.filePath(QFileInfo(file).completeBaseName() + QStringLiteral("-program.pdf"));
        ASSERT_TRUE(exportAs(form, QStringLiteral("Adobe PDF soubor"), pdf));
        const QStringList program = missingCharacters(form->Document(), pdfText(pdf));
        EXPECT_TRUE(program.isEmpty()) << "the program:\n" << program.join(u'\n').toStdString();
        w->Document().SetZmena(false);
        closeProject();

        const QString base = dir.filePath(QFileInfo(file).completeBaseName() + QStringLiteral("-vdreport"));
        for (const char *extension : {".pdf", ".vdp"}) {
            const ToolResult r = runTool(QStringLiteral(VDREPORT_TOOL_PATH), {file, base + QLatin1String(extension)}, 300000);
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        }
        QFile protocol(base + QStringLiteral(".vdp"));
        RichDocument doc;
        ASSERT_TRUE(protocol.open(QIODevice::ReadOnly));
        ASSERT_EQ(NativeFormat::Load(doc, protocol.readAll()), LoadStatus::Ok);
        const QStringList tool = missingCharacters(doc, pdfText(base + QStringLiteral(".pdf")));
        EXPECT_TRUE(tool.isEmpty()) << "vdreport:\n" << tool.join(u'\n').toStdString();
    }
}

// The ODT's contents are an index of the format whose numbers refer to the
// headings' pages, in the program's file and in vdreport's.
TEST_F(ReportCharacters, OdtContentsAreAnIndexWhoseNumbersReferToTheHeadings)
{
    ASSERT_TRUE(startProgram());
    QTemporaryDir dir;
    for (const char *fixture : {"report/dve_budovy.vdn", "vdcalc/projekt.vdn"}) {
        SCOPED_TRACE(fixture);
        const QString name = QString::fromUtf8(fixture).section(u'/', -1);
        const QString file = copyFixture(QString::fromUtf8(fixture), dataFile(QStringLiteral("Výpočty"), {}), name);
        ASSERT_FALSE(file.isEmpty());
        T_MainVyp *w = openProject(file);
        ASSERT_NE(w, nullptr);
        waitRecalculation();
        generateReport(w);
        T_PreviewForm *form = reportWindow(w);
        ASSERT_NE(form, nullptr);
        const QString odt = dir.filePath(QFileInfo(file).completeBaseName() + QStringLiteral("-program.odt"));
        ASSERT_TRUE(exportAs(form, QStringLiteral("Dokument OpenDocument"), odt));
        const QList<Entry> entries = contentsOf(form->Document());
        ASSERT_GE(entries.size(), 5) << "no contents in the report";
        const QStringList program = checkOdtContents(odt, entries);
        EXPECT_TRUE(program.isEmpty()) << "the program:\n" << program.join(u'\n').toStdString();
        w->Document().SetZmena(false);
        closeProject();

        const QString base = dir.filePath(QFileInfo(file).completeBaseName() + QStringLiteral("-vdreport"));
        for (const char *extension : {".odt", ".vdp"}) {
            const ToolResult r = runTool(QStringLiteral(VDREPORT_TOOL_PATH), {file, base + QLatin1String(extension)}, 300000);
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        }
        QFile protocol(base + QStringLiteral(".vdp"));
        RichDocument doc;
        ASSERT_TRUE(protocol.open(QIODevice::ReadOnly));
        ASSERT_EQ(NativeFormat::Load(doc, protocol.readAll()), LoadStatus::Ok);
        const QStringList tool = checkOdtContents(base + QStringLiteral(".odt"), contentsOf(doc));
        EXPECT_TRUE(tool.isEmpty()) << "vdreport:\n" << tool.join(u'\n').toStdString();
    }
}
