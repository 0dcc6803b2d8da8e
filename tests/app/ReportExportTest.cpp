// "Kompletní PBŘ" of a computed project saved from the report window in each
// office format: the files hold the project's compartments and rooms.

#include "ProgramFixture.h"
#include "RunTool.h"
#include "ScenarioSteps.h"

#include "MainWindow.h"
#include "OfficeParagraphs.h"
#include "ProjectWindow.h"
#include "T_PreviewForm.h"
#include "ZipArchive.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <functional>

namespace {

// The text of a PDF as pdftotext reads it, blanks folded; empty without it.
QString pdfText(const QString &path)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {};
    QProcess p;
    p.start(tool, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// The text of an entry of an office archive, its tags left out.
QString archiveText(const QString &path, const QString &entry)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QPair<QString, QByteArray>> entries;
    if (!ReadZip(f.readAll(), entries))
        return {};
    for (const auto &[name, bytes] : entries)
        if (name == entry)
            return QString::fromUtf8(bytes).remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return {};
}

QString rtfText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    return bytes.startsWith("{\\rtf") ? QString::fromLatin1(bytes) : QString();
}

struct Vystup
{
    QString format;      // as the export list names it
    QString extension;
    std::function<QString(const QString &path)> text;
    QStringList expected;
};

class ReportExport : public ProgramTest
{
protected:
    // The project's report saved as RTF by the "Uložit" button's own half;
    // the path it was saved to (empty, and a failure, when there was no
    // report).
    QString saveReportAsRtf()
    {
        T_MainVyp *w = openCopyOf(QStringLiteral("vdcalc/projekt.vdn"));
        EXPECT_NE(w, nullptr);
        T_PreviewForm *form = w ? reportWindowOf(w) : nullptr;
        auto *ulozit = control<QToolButton>(mainWindow(), QStringLiteral("btSave"));
        EXPECT_TRUE(form && ulozit);
        if (!form || !ulozit)
            return {};
        choose(form->cbExport, QStringLiteral("RichText soubor"));
        const QFileInfo active(form->ActiveFile());
        QTest::mouseClick(ulozit, Qt::LeftButton, {}, QPoint(ulozit->width() / 3, ulozit->height() / 2));
        return active.dir().filePath(active.completeBaseName() + QStringLiteral(".rtf"));
    }
    QString statusText() const { return mainWindow()->statusBar()->currentMessage() + mainWindow()->StatusPanel0->text(); }
    // Saves Form's report as ODT and as DOCX with the save button, as a user
    // does, and hands each file's paragraphs to Check.
    void saveAsOdtAndDocx(T_PreviewForm *form, const QStringList &handed,
                          const std::function<void(const QList<OfficeParagraph> &)> &check);
};

TEST_F(ReportExport, EachFormatHoldsTheCompartmentsRoomsAndConstructionsChapter)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed (scripts/setup)";
    ASSERT_TRUE(startProgram());
    QString file;
    T_MainVyp *w = openCopyOf(QStringLiteral("vdcalc/projekt.vdn"), &file);
    ASSERT_NE(w, nullptr);
    QStringList handed;
    T_PreviewForm *form = reportWindowOf(w, &handed);
    ASSERT_NE(form, nullptr);

    const QStringList useky{QStringLiteral("Kanceláře"), QStringLiteral("Sklad"), QStringLiteral("Dílna")};
    // The rooms of the compartments ("Sklep" belongs to none, so the report
    // does not name it).
    const QStringList mistnosti{QStringLiteral("Kancelář 1"), QStringLiteral("Kancelář 2"), QStringLiteral("Dílna")};
    const QString kapitola = QStringLiteral("Stavební konstrukce a požární uzávěry");
    const QList<Vystup> vystupy{
        {QStringLiteral("Adobe PDF soubor"), QStringLiteral(".pdf"), pdfText, useky + mistnosti + QStringList{kapitola}},
        {QStringLiteral("Dokument Word"), QStringLiteral(".docx"),
         [](const QString &p) { return archiveText(p, QStringLiteral("word/document.xml")); },
         useky + mistnosti + QStringList{kapitola}},
        {QStringLiteral("Dokument OpenDocument"), QStringLiteral(".odt"),
         [](const QString &p) { return archiveText(p, QStringLiteral("content.xml")); },
         useky + mistnosti + QStringList{kapitola}},
        // RTF writes Czech letters as escapes: the plain names are read.
        {QStringLiteral("RichText soubor"), QStringLiteral(".rtf"), rtfText, {QStringLiteral("Sklad"), QStringLiteral("Kancel")}},
    };
    auto *ulozit = control<QToolButton>(mainWindow(), QStringLiteral("btSave"));
    ASSERT_NE(ulozit, nullptr);
    for (const Vystup &v : vystupy) {
        SCOPED_TRACE(v.format.toStdString());
        choose(form->cbExport, v.format);
        // The button's own half, not its menu arrow.
        QTest::mouseClick(ulozit, Qt::LeftButton, {}, QPoint(ulozit->width() / 3, ulozit->height() / 2));
        const QFileInfo active(form->ActiveFile());
        const QString path = active.dir().filePath(active.completeBaseName() + v.extension);
        ASSERT_TRUE(waitFor([&] { return handed.contains(path); }, 30000)) << "not saved as " << path.toStdString()
                                                                            << "; handed: " << handed.join(u' ').toStdString();
        ASSERT_TRUE(QFileInfo::exists(path));
        // The user is told where the file went.
        const QString status = mainWindow()->statusBar()->currentMessage() + mainWindow()->StatusPanel0->text();
        EXPECT_TRUE(status.contains(QFileInfo(path).fileName())) << "the status bar says: " << status.toStdString();
        const QString text = v.text(path);
        for (const QString &expected : v.expected)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " missing from " << path.toStdString()
                                                 << ": " << text.left(1500).toStdString();
    }
}

TEST_F(ReportExport, ExportIsACommandThatSavesInTheFormatChosenBesideIt)
{
    // A new user looks for "Export", not for the save button's menu.
    ASSERT_TRUE(startProgram());
    QString file;
    T_MainVyp *w = openCopyOf(QStringLiteral("vdcalc/projekt.vdn"), &file);
    ASSERT_NE(w, nullptr);
    QStringList handed;
    T_PreviewForm *form = reportWindowOf(w, &handed);
    ASSERT_NE(form, nullptr);
    QString filter;
    const QString chosen = QFileInfo(file).dir().filePath(QStringLiteral("Zpráva pro investora.odt"));
    form->SaveDialog = [&](const QString &, const QString &f) {
        filter = f;
        return chosen;
    };
    auto *export_ = control<QToolButton>(mainWindow(), QStringLiteral("btExport"));
    ASSERT_NE(export_, nullptr);
    EXPECT_EQ(export_->defaultAction()->text(), QStringLiteral("&Export")) << "Alt+E reaches it";
    EXPECT_TRUE(export_->isVisible() && export_->isEnabled());
    choose(form->cbExport, QStringLiteral("Dokument OpenDocument"));
    QTest::mouseClick(export_, Qt::LeftButton);
    EXPECT_TRUE(filter.contains(QStringLiteral("*.odt"))) << filter.toStdString();
    ASSERT_TRUE(waitFor([&] { return handed.contains(chosen); }, 30000)) << handed.join(u' ').toStdString();
    EXPECT_TRUE(archiveText(chosen, QStringLiteral("content.xml")).contains(QStringLiteral("Kanceláře")));
}

// The entry of an office archive.
QByteArray archiveEntry(const QString &path, const QString &entry)
{
    QFile f(path);
    QList<QPair<QString, QByteArray>> entries;
    if (!f.open(QIODevice::ReadOnly) || !ReadZip(f.readAll(), entries))
        return {};
    for (const auto &[name, bytes] : entries)
        if (name == entry)
            return bytes;
    return {};
}

void ReportExport::saveAsOdtAndDocx(T_PreviewForm *form, const QStringList &handed,
                                    const std::function<void(const QList<OfficeParagraph> &)> &check)
{
    const struct
    {
        const char *format;
        const char *extension;
        const char *entry;
        QList<OfficeParagraph> (*paragraphs)(const QString &);
    } formats[] = {{"Dokument OpenDocument", ".odt", "content.xml", OdtParagraphs},
                   {"Dokument Word", ".docx", "word/document.xml", DocxParagraphs}};
    auto *ulozit = control<QToolButton>(mainWindow(), QStringLiteral("btSave"));
    ASSERT_NE(ulozit, nullptr);
    for (const auto &f : formats) {
        SCOPED_TRACE(f.format);
        choose(form->cbExport, QString::fromUtf8(f.format));
        // The button's own half, not its menu arrow.
        QTest::mouseClick(ulozit, Qt::LeftButton, {}, QPoint(ulozit->width() / 3, ulozit->height() / 2));
        const QFileInfo active(form->ActiveFile());
        const QString path = active.dir().filePath(active.completeBaseName() + QLatin1String(f.extension));
        ASSERT_TRUE(waitFor([&] { return handed.contains(path); }, 30000)) << "not saved as " << path.toStdString();
        const QList<OfficeParagraph> paragraphs =
            f.paragraphs(QString::fromUtf8(archiveEntry(path, QString::fromUtf8(f.entry))));
        check(paragraphs);
    }
}

// The report saved as ODT and as DOCX from the report window: an office
// suite that pages them anew keeps the protocol's captions that do not end
// in a colon (the compartment's title, the fire water's heading and its
// sources' captions) on the page of what follows them, and leaves the lines
// they introduce to the page.
TEST_F(ReportExport, TheProtocolsCaptionsStayWithWhatFollowsThemInOdtAndDocx)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openCopyOf(QStringLiteral("vdcalc/projekt.vdn"));
    ASSERT_NE(w, nullptr);
    QStringList handed;
    T_PreviewForm *form = reportWindowOf(w, &handed);
    ASSERT_NE(form, nullptr);
    const QStringList kept{QStringLiteral("Požární úsek dle ČSN 73 0802 : Kanceláře"),
                           QStringLiteral("Požadavky na zásobování požární vodou a na počet PHP"),
                           QStringLiteral("a) Vnější odběrná místa"), QStringLiteral("b) Vnitřní odběrná místa")};
    const QStringList left{QStringLiteral("Počet PHP"), QStringLiteral("• hydrant")};
    saveAsOdtAndDocx(form, handed, [&](const QList<OfficeParagraph> &paragraphs) {
        ExpectKeptWithNext(paragraphs, kept, left);
    });
}

// The desktop's own tools, as a test sets them: xdg-mime names Program as the
// default of every kind of file (none when empty), xdg-open records what it
// was given in Record and fails with its own code, as it does when no
// program takes the file.
class FakeDesktop
{
public:
    FakeDesktop(const QString &program)
    {
        record = bin.filePath(QStringLiteral("opened.txt"));
        // Written aside and moved into place: the test reads the record as
        // soon as it is there, and the shell creates a file before writing it.
        write(QStringLiteral("xdg-open"),
              QStringLiteral("#!/bin/sh\nprintf '%s' \"$*\" > '%1.part' && mv '%1.part' '%1'\nexit 3\n").arg(record));
        write(QStringLiteral("xdg-mime"), program.isEmpty() ? QStringLiteral("#!/bin/sh\nexit 0\n")
                                                           : QStringLiteral("#!/bin/sh\necho '%1'\n").arg(program));
        m_path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + m_path);
    }
    ~FakeDesktop() { qputenv("PATH", m_path); }

    QTemporaryDir bin;
    QString record;

private:
    void write(const QString &name, const QString &text)
    {
        QFile script(bin.filePath(name));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(text.toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QByteArray m_path;
};

// A desktop whose program for the saved report or the results fails:
// xdg-open ends with its own code, and the user is told where the file is
// instead of nothing happening. For the report, saved while the user goes
// on working, it is said in the status bar: a box coming up seconds later
// would stand over whatever the user does by then.
// Chapter 9 saved as ODT and DOCX: its introductions keep with their tables
// through the empty line the template leaves between them, as in the pages,
// so that an office suite moves the heading, the introduction and the table
// to the next page together (before, the empty line ended the keep and a
// page closed on the heading and its introduction, or on the caption alone).
TEST_F(ReportExport, ChapterNinesIntroductionsStayWithTheirTablesInOdtAndDocx)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openCopyOf(QStringLiteral("report/dve_budovy.vdn"));
    ASSERT_NE(w, nullptr);
    QStringList handed;
    T_PreviewForm *form = reportWindowOf(w, &handed);
    ASSERT_NE(form, nullptr);
    const QStringList uvody{QStringLiteral("9. Přenosné hasicí přístroje"),
                            QStringLiteral("Požadovaný počet přenosných hasicích přístrojů"),
                            QStringLiteral("Navržené přenosné hasicí přístroje")};
    saveAsOdtAndDocx(form, handed, [&](const QList<OfficeParagraph> &paragraphs) {
        for (const QString &uvod : uvody) {
            // The chapter's own paragraph, not its line in the contents.
            qsizetype i = paragraphs.size() - 1;
            while (i >= 0 && !paragraphs[i].text.startsWith(uvod))
                --i;
            ASSERT_GE(i, 0) << uvod.toStdString();
            // The introduction and every empty line after it, up to what
            // it introduces.
            for (; i < paragraphs.size() && (paragraphs[i].text.startsWith(uvod) || paragraphs[i].text.isEmpty()); ++i)
                EXPECT_TRUE(paragraphs[i].keptWithNext) << uvod.toStdString() << " / paragraph " << i;
        }
    });
}

TEST_F(ReportExport, AFileNoProgramOpensIsNamedWithItsPlace)
{
    FakeDesktop desktop(QStringLiteral("prohlizec.desktop"));
    ASSERT_TRUE(desktop.bin.isValid());
    const QString record = desktop.record;

    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openCopyOf(QStringLiteral("vdcalc/projekt.vdn"));
    ASSERT_NE(w, nullptr);

    // The results page's "Do editoru".
    w->pcMain->setCurrentIndex(T_MainVyp::kVysledky);
    auto *doEditoru = control<QAbstractButton>(w, QStringLiteral("sbToolbarButton9710"));
    ASSERT_NE(doEditoru, nullptr);
    ASSERT_TRUE(waitFor([&] { return doEditoru->isVisible() && doEditoru->isEnabled(); }, 10000));
    answerMessage(QStringLiteral("Otevřete jej sami, například v textovém procesoru."), QStringLiteral("OK"));
    QTest::mouseClick(doEditoru, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(record) && modalsDone(); }, 10000));
    QFile handed(record);
    ASSERT_TRUE(handed.open(QIODevice::ReadOnly));
    const QString results = QString::fromUtf8(handed.readAll());
    EXPECT_TRUE(results.endsWith(QStringLiteral(".RTF"), Qt::CaseInsensitive)) << results.toStdString();
    handed.close();
    QFile::remove(record);

    // The report saved in a format and opened.
    T_PreviewForm *form = reportWindowOf(w);
    ASSERT_NE(form, nullptr);
    choose(form->cbExport, QStringLiteral("RichText soubor"));
    const QFileInfo active(form->ActiveFile());
    const QString saved = active.dir().filePath(active.completeBaseName() + QStringLiteral(".rtf"));
    auto *ulozit = control<QToolButton>(mainWindow(), QStringLiteral("btSave"));
    ASSERT_NE(ulozit, nullptr);
    QTest::mouseClick(ulozit, Qt::LeftButton, {}, QPoint(ulozit->width() / 3, ulozit->height() / 2));
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(record); }, 30000));
    EXPECT_TRUE(QFileInfo::exists(saved));
    const auto status = [this] { return mainWindow()->statusBar()->currentMessage() + mainWindow()->StatusPanel0->text(); };
    EXPECT_TRUE(waitFor([&] { return status().contains(QStringLiteral("Otevřete jej sami")); }, 10000))
        << "the status bar says: " << status().toStdString();
    EXPECT_TRUE(status().contains(QDir::toNativeSeparators(saved))) << status().toStdString();
}

// A desktop that has no program for the kind of the saved report: the user
// is told so at once, as the save ends, in the status bar (a box after every
// export would stop the user each time), and nothing is handed on to fail
// seconds later.
TEST_F(ReportExport, ASavedReportNoProgramTakesIsSaidAtOnce)
{
    FakeDesktop desktop{QString()};
    ASSERT_TRUE(desktop.bin.isValid());
    ASSERT_TRUE(startProgram());
    const QString saved = saveReportAsRtf();
    ASSERT_FALSE(saved.isEmpty());
    // Said while the click was handled, not later, and in no box.
    EXPECT_TRUE(statusText().contains(QStringLiteral("Žádný program jej nyní nemůže otevřít."))) << statusText().toStdString();
    EXPECT_TRUE(statusText().contains(QDir::toNativeSeparators(saved))) << statusText().toStdString();
    EXPECT_TRUE(QFileInfo::exists(saved));
    EXPECT_FALSE(QFileInfo::exists(desktop.record)) << "the file was handed on to fail later";
}

// A fresh profile names no default for the report's kind, but an office
// program is installed: the export opens the report in it, found as the
// desktop finds it (its desktop entry listed for the type in the
// applications folder's cache), with the file as its argument, and no box
// says that no program can open it.
TEST_F(ReportExport, AnExportedReportOpensInTheInstalledProgramWithoutADefault)
{
    FakeDesktop desktop{QString()};
    ASSERT_TRUE(desktop.bin.isValid());
    ASSERT_TRUE(startProgram());
    // The kinds of files as the desktop knows them, and the office program
    // that records its arguments, one a line.
    const QString applications = home() + QStringLiteral("/.local/share/applications");
    ASSERT_TRUE(QDir().mkpath(applications));
    ASSERT_TRUE(QFile::link(QStringLiteral("/usr/share/mime"), home() + QStringLiteral("/.local/share/mime")));
    const QString record = desktop.bin.filePath(QStringLiteral("kancelar.txt"));
    const QString program = desktop.bin.filePath(QStringLiteral("kancelar bin"));
    {
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.part' && mv '%1.part' '%1'\n").arg(record).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile entry(applications + QStringLiteral("/kancelar-writer.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Kancelář\n"
                                   "Exec=\"%1\" --writer %U\nMimeType=application/rtf;text/rtf;\n")
                        .arg(program)
                        .toUtf8());
        entry.close();
        QFile cache(applications + QStringLiteral("/mimeinfo.cache"));
        ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
        cache.write("[MIME Cache]\napplication/rtf=kancelar-writer.desktop;\ntext/rtf=kancelar-writer.desktop;\n");
    }
    const QString saved = saveReportAsRtf();
    ASSERT_FALSE(saved.isEmpty());
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(record); }, 10000)) << "the office program was not started";
    QFile handed(record);
    ASSERT_TRUE(handed.open(QIODevice::ReadOnly));
    const QStringList args = QString::fromUtf8(handed.readAll()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(args, (QStringList{QStringLiteral("--writer"), QUrl::fromLocalFile(saved).toString(QUrl::FullyEncoded)}));
    EXPECT_FALSE(statusText().contains(QStringLiteral("Žádný program"))) << statusText().toStdString();
    EXPECT_TRUE(modalsDone());
}

// The lines of a PDF as pdftotext lays them out, without the line that says
// when it was printed.
QString pdfLayout(const QString &path)
{
    const ToolResult r = runTool(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                  QStringLiteral("-")});
    QStringList lines = r.out.split(u'\n');
    lines.removeIf([](const QString &l) { return l.contains(QStringLiteral("Vypočteno programem")); });
    return lines.join(u'\n');
}

// The family house whose second compartment (ČSN 73 0802, no rooms yet)
// cannot be computed, exported by the program and written by vdreport: one
// text, which names each degree with the standard it comes from and says of
// that compartment, wherever its figures would be used, that it cannot be
// computed, instead of giving the building's fire water as if it were.
TEST_F(ReportExport, AFamilyHouseWithACompartmentNotComputedExportsTheTextVdreportWrites)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed (scripts/setup)";
    ASSERT_TRUE(startProgram());
    const QString file = copyFixture(QStringLiteral("report/rodinny_dum_dva_useky.vdn"),
                                     dataFile(QStringLiteral("Výpočty"), {}), QStringLiteral("rodinny_dum.vdn"));
    ASSERT_FALSE(file.isEmpty());
    T_MainVyp *w = openProject(file);
    ASSERT_NE(w, nullptr);
    QStringList handed;
    T_PreviewForm *form = reportWindowOf(w, &handed);
    ASSERT_NE(form, nullptr);
    const QString chosen = QFileInfo(file).dir().filePath(QStringLiteral("Rodinný dům.pdf"));
    form->SaveDialog = [&chosen](const QString &, const QString &) { return chosen; };
    choose(form->cbExport, QStringLiteral("Adobe PDF soubor"));
    auto *export_ = control<QToolButton>(mainWindow(), QStringLiteral("btExport"));
    ASSERT_NE(export_, nullptr);
    QTest::mouseClick(export_, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return handed.contains(chosen); }, 60000)) << handed.join(u' ').toStdString();

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("rodinny_dum.pdf"));
    const ToolResult r = runTool(QStringLiteral(VDREPORT_TOOL_PATH), {file, pdf}, 300000);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString program = pdfLayout(chosen), tool = pdfLayout(pdf);
    const QStringList a = program.split(u'\n'), b = tool.split(u'\n');
    qsizetype k = 0;
    while (k < a.size() && k < b.size() && a[k] == b[k])
        ++k;
    EXPECT_EQ(a.size(), b.size());
    EXPECT_EQ(a.value(k), b.value(k)) << "the export and vdreport part at line " << k + 1;

    const QString text = pdfText(chosen);
    // Chapter 2: the family house's degree by its own standard, none by the
    // standard of the compartment that has none.
    static const QRegularExpression stupen(
        QStringLiteral("Stupeň požární bezpečnosti úseku dle ČSN 73 0833: (I|II|III|IV|V|VI|VII)\\b"));
    EXPECT_TRUE(stupen.match(text).hasMatch()) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("bezpečnosti úseků dle")));
    EXPECT_FALSE(text.contains(QStringLiteral("úseku dle ČSN 73 0802:")));
    for (const QString &receno :
         {QStringLiteral("Požární úsek Garáž: výpočet úseku nelze dokončit (viz kapitola 4), jeho stupeň požární "
                         "bezpečnosti nelze stanovit."),
          // Chapter 8: the building's water is given without it, and says so.
          QStringLiteral("Požární úsek Garáž: výpočet úseku nelze dokončit (viz kapitola 4), potřeba požární vody "
                         "objektu je proto stanovena bez něj")})
        EXPECT_TRUE(text.contains(receno)) << receno.toStdString() << "\n" << text.toStdString();
}

} // namespace
