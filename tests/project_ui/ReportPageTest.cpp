// The report run a user starts on the page "Kompletní PBŘ": the chapter
// texts it prints, its progress and "Storno", the page numbering and the
// settings of "Program" it takes.

#include "TReportPage.h"

#include "ChapterTemplate.h"
#include "PagedDocument.h"
#include "DefinitionPanel.h"
#include "RichPrintPreview.h"
#include "T_Editor.h"
#include "DataFile.h"
#include "Errors.h"
#include "IniFiles.h"
#include "NativeFormat.h"
#include "Pracuji.h"
#include "ProjektOknoTest.h"
#include "ReportEdit.h"
#include "ReportEditPage.h"
#include "ReportFixture.h"
#include "RichDocument.h"
#include "RichEditor.h"
#include "ShowDialog.h"
#include "SlotGuard.h"
#include "StrankyNadDokumentem.h"
#include "T_EditorFiles.h"
#include "T_PreviewForm.h"
#include "TemplateSource.h"
#include "TestMain.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The template "Test": the compartments by name, the chapter "Popis stavby"
// (key "PopisStavby") and a table of contents before two headings.
void napisSablonu(const QString &file, const QString &podminkaUseku = QString())
{
    // The struct table holds a single chapter row. Its cell "OldEditor" carries the key
    // "PopisStavby", the same name the variable defined further down uses, and that shared key is
    // how the typed chapter text finds its place in the report. Change one and the other has to
    // follow.
    tStructTable struktura;
    struktura.columns = ReportStructColumns();
    struktura.rows << ChapterRow(1, 0, QStringLiteral("Popis stavby"), 1);
    struktura.setValue(0, "OldEditor", QStringLiteral("PopisStavby"));
    RichDocument sablona;
    ParaStyle nadpis;
    nadpis.name = QStringLiteral("Nadpis 1");
    nadpis.outlineLevel = 1;
    // The style is registered before any text exists, so that its index can be put on the last
    // paragraph once the body is built. That paragraph is the heading the contents tests look for.
    const int styl = sablona.styles().findOrAddParaStyle(nadpis);
    TemplateDefs defs;
    // The condition line is added only when one is given. With "Pocet >" the section's definition
    // becomes three lines, "TypeS=1", "TypeVD=3" and "Podminka=Pocet >"; with an empty argument it
    // stays at two and the section runs unconditionally.
    defs.sections["Useky"] = QStringLiteral("TypeS=1\r\nTypeVD=3")
        + (podminkaUseku.isEmpty() ? QString() : QStringLiteral("\r\nPodminka=") + podminkaUseku);
    defs.variables["PopisStavby"] = QStringLiteral("TypeV=5");
    defs.variables["Obsah"] = QStringLiteral("TypeV=7");
    BuildTemplate(sablona, QStringLiteral("#Obsah | Useky> $Name | <Useky | $PopisStavby |"), defs);
    QTextCursor c(sablona.body());
    // "Závěr" goes in at the very end, in a paragraph of its own. The tests rely on that: one of
    // them finds the heading by comparing a whole block with "Závěr".
    c.movePosition(QTextCursor::End);
    sablona.setParaStyle(c, styl);
    sablona.insertText(c, QStringLiteral("Závěr"), 0);
    WriteChapterTemplate(file, struktura, &sablona);
}

// One project window's chapter page and report page over a copy of
// vdcalc/projekt.vdn (the compartments "Kanceláře", "Sklad" and "Dílna").
struct Okno
{
    // The document with its temporary directory and root widget comes first, because the body
    // writes the template into that directory and hangs the tabs on that root. Several callbacks
    // capture this, so an Okno must stay where it was built and not be copied or moved.
    Okno() : o(QStringLiteral("vdcalc/projekt.vdn"), BezPrepoctuPriCteni())
    {
        napisSablonu(o.dir.filePath(QStringLiteral("Test.vdt")));
        pcMain = new QTabWidget;
        // The order of the tabs matters: the first page (index 0) receives the nested tabs of the
        // building below, and the last (index 4) is handed to the report page both as a widget and
        // as pageIndex. Inserting a tab means changing both uses, and the tests that switch to
        // index 4.
        for (const char *name : {"tsStavba", "tsUseky", "tsMistnosti", "tsVysledky", "tsZprava"})
            pcMain->addTab(new QWidget, QLatin1String(name));
        pcStavba = new QTabWidget;
        pcStavba->addTab(new QWidget, QStringLiteral("Informace o stavbě"));
        auto *textPage = new QWidget;
        pcStavba->addTab(textPage, QStringLiteral("Texty pro PBŘ"));
        pcMain->widget(0)->setLayout(new QVBoxLayout);
        pcMain->widget(0)->layout()->addWidget(pcStavba);
        o.root->layout()->addWidget(pcMain);
        // The chapter page reads the same Test.vdt as the report and writes into the same project
        // data, so a text typed here can reach the printed chapter. Its callback counts the
        // changes in zmeny.
        texty = std::make_unique<TReportEditPage>(pcStavba, textPage, *o.doc.Data(), o.dir.filePath(QStringLiteral("Test.vdt")),
                                                  [this] { ++zmeny; });
        tReportPageHost h;
        h.page = pcMain->widget(4);
        h.pages = pcMain;
        h.pageIndex = 4;
        h.dokument = &o.doc;
        // Directory and choice are given separately, the choice without an extension; together
        // they name the Test.vdt written above. A test that wants another template overwrites that
        // file before it generates.
        h.templateDir = [this] { return o.dir.path(); };
        h.templateChoice = [] { return QStringLiteral("Test"); };
        // Lets the report page have the chapter being typed stored before it prints. Without this
        // link the text would still sit in the editor when the report reads the project.
        h.saveTexts = [this] { texty->SaveTexts({}); };
        // Each hint is recorded first and passed to onHint afterwards, from inside the run. A test
        // can therefore act at an exact point of the run, as the "Storno" test does at the first
        // compartment.
        h.hint = [this](const QString &text) {
            hints << text;
            if (onHint)
                onHint(text);
        };
        h.info = [this](const QString &text) { infos << text; };
        // Read when the report page asks, not when the host is built, so a test may set loadConfig
        // after the window exists.
        h.loadConfig = [this] { return loadConfig; };
        // A copy is kept so that a test can destroy the report page and build a second one over
        // the same project and the same widgets.
        host = h;
        report = std::make_unique<TReportPage>(h);
        o.root->resize(1200, 800);
        o.root->show();
    }
    ~Okno()
    {
        // The report page goes first because its saveTexts callback reaches into texty. The pages
        // of the document are closed last, when neither object works with them any more.
        report.reset();
        texty.reset();
        o.zavriStranky();
    }
    QString zprava() const { return report->Form().Document().body()->toPlainText(); }
    // Types text (ASCII: the key simulation drops other letters).
    void napisKapitolu(const QString &text)
    {
        // The page with the texts is brought up and the template's single chapter selected, so the
        // keys land in that chapter. Nothing leaves the editor afterwards: the text is typed but
        // not yet committed, which is the state the first test needs.
        pcStavba->setCurrentIndex(1);
        TReportEdit &edit = *texty->Edit();
        edit.Tree()->setCurrentItem(edit.Tree()->topLevelItem(0));
        edit.Editor()->setFocus();
        QTest::keyClicks(edit.Editor(), text);
    }

    // Declared before the page objects, so it is built before them and destroyed after them; both
    // work on its document and widgets.
    StrankyNadDokumentem o;
    QTabWidget *pcMain = nullptr;
    QTabWidget *pcStavba = nullptr;
    std::unique_ptr<TReportEditPage> texty;
    tReportPageHost host;
    std::unique_ptr<TReportPage> report;
    QStringList hints, infos;
    std::function<void(const QString &)> onHint;
    int zmeny = 0;
    bool loadConfig = false;
};

// Adds one check to every test here: no exception may have been shown to the user. An exception
// that a test catches itself, such as the EAbort of a cancelled run, does not land in messages and
// so does not fail it.
class ReportPage : public ReportRunTest
{
protected:
    void TearDown() override
    {
        EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
        ReportRunTest::TearDown();
    }
};

} // namespace

TEST_F(ReportPage, TheChapterBeingTypedIsInTheReportGeneratedRightAfter)
{
    Okno w;
    w.napisKapitolu(QStringLiteral("Nosne steny jsou zdene."));
    EXPECT_GT(w.zmeny, 0) << "typing is an unsaved change of the project";
    // Straight to the report, without leaving the chapter.
    w.pcMain->setCurrentIndex(4);
    // No call to Generuj() is needed here: switching to the report page has started the run by
    // itself. The compartment name checked next shows that the rest of the template was generated
    // along with the chapter.
    EXPECT_TRUE(w.zprava().contains(QStringLiteral("Nosne steny jsou zdene."))) << w.zprava().toStdString();
    EXPECT_TRUE(w.zprava().contains(QStringLiteral("Kanceláře")));
}

TEST_F(ReportPage, ARunShowsItsProgressAndItsDurationAndLeavesNoBusyWindow)
{
    Okno w;
    // Generates without switching pages, so the hints come from this one run. A missing hint gives
    // index -1, hence the check that the first one is at least 0 before the order of the two means
    // anything.
    w.report->Generuj();
    // The hints of the run, as the status bar got them.
    const qsizetype first = w.hints.indexOf(QStringLiteral("Zpracovávám 1. úsek z 3 (\"Kanceláře\")..."));
    const qsizetype second = w.hints.indexOf(QStringLiteral("Zpracovávám 2. úsek z 3 (\"Sklad\")..."));
    EXPECT_GE(first, 0) << w.hints.join(" | ").toStdString();
    EXPECT_GT(second, first);
    // The duration is whole seconds of a loaded machine: its form is the point.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Zpracováno za \\d+ s$")).match(w.hints.last()).hasMatch())
        << w.hints.last().toStdString();
    // The exact list matters: one text when the work starts and an empty one that clears it at the
    // end. A run that forgot the second would leave "Tisk..." standing.
    EXPECT_EQ(w.infos, (QStringList{"Tisk...", ""}));
    EXPECT_EQ(T_Pracuji::Instance(), nullptr);
    EXPECT_FALSE(w.o.doc.inReport);
}

TEST_F(ReportPage, AConditionsErrorBoxStandsOverTheBusyWindow)
{
    Okno w;
    // Replaces the template the window was built with. The condition "Pocet >" lacks its
    // right-hand side, so evaluating it raises the error box during the run.
    napisSablonu(w.o.dir.filePath(QStringLiteral("Test.vdt")), QStringLiteral("Pocet >"));
    QString caption;
    int icon = -1;
    bool overBusy = false, busyShown = false;
    // Generuj() does not return while the box is open, so the box has to be examined and closed
    // from a timer that fires in the box's own event loop. Without it the test would hang.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<T_korShowInfo *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Everything is copied into locals while the box is up, since neither the box nor the busy
        // window is there to ask once Generuj() has returned. The starting values, an empty
        // caption and icon -1, fail the checks if no box ever appeared.
        caption = box->windowTitle();
        icon = box->img1->property("icon").toInt();
        T_Pracuji *busy = T_Pracuji::Instance();
        busyShown = busy && busy->isVisible();
        overBusy = busy && box->parentWidget() == busy;
        // Closing the box lets the run go on to its end, so the check after it can see that the
        // busy window is gone too.
        box->reject();
    });
    poll.start(20);
    w.report->Generuj();
    poll.stop();
    EXPECT_EQ(caption, QStringLiteral("Chyba v podmínce"));
    EXPECT_EQ(icon, int(QStyle::SP_MessageBoxCritical));
    // The busy window stays on top; a box under it would leave the program
    // looking hung, so it steps aside while the box asks.
    EXPECT_FALSE(busyShown);
    EXPECT_TRUE(overBusy);
    EXPECT_EQ(T_Pracuji::Instance(), nullptr);
}

TEST_F(ReportPage, StornoInTheBusyWindowStopsTheRunAndTheNextRunIsWhole)
{
    Okno w;
    QString title;
    bool stornoShown = false;
    bool windowBlocked = false;
    // An undisturbed run gives the text to compare with after the cancelled one. Its hints are
    // cleared, because the checks below look at the first hint and at the absence of the second
    // compartment's.
    w.report->Generuj();
    const QString whole = w.zprava();
    w.hints.clear();
    // The user presses "Storno" while the first compartment is processed.
    w.onHint = [&](const QString &hint) {
        T_Pracuji *p = T_Pracuji::Instance();
        if (!hint.startsWith(QStringLiteral("Zpracovávám 1.")) || !p)
            return;
        title = p->windowTitle();
        stornoShown = p->btStorno->isVisible();
        windowBlocked = QApplication::activeModalWidget() == p;
        // The click is delivered at once, inside the hint of the first compartment. The run must
        // notice it before the second compartment is announced, and it ends by throwing EAbort to
        // whoever called Generuj().
        QTest::mouseClick(p->btStorno, Qt::LeftButton);
    };
    EXPECT_THROW(w.report->Generuj(), EAbort);
    // The callback has to be removed before the next run, or it would press "Storno" again and the
    // comparison with the whole report would never be reached.
    w.onHint = {};
    EXPECT_EQ(title, QStringLiteral("Generuji protokol"));
    EXPECT_TRUE(stornoShown);
    EXPECT_TRUE(windowBlocked) << "the project takes no input while the run repaints";
    EXPECT_EQ(w.hints.first(), QStringLiteral("Zpracovávám 1. úsek z 3 (\"Kanceláře\")..."));
    EXPECT_FALSE(w.hints.contains(QStringLiteral("Zpracovávám 2. úsek z 3 (\"Sklad\")...")));
    EXPECT_TRUE(w.zprava().trimmed().isEmpty()) << "no half report to print";
    EXPECT_EQ(T_Pracuji::Instance(), nullptr);
    EXPECT_FALSE(w.o.doc.inReport);

    w.report->Generuj();
    EXPECT_EQ(w.zprava(), whole);
}

TEST_F(ReportPage, TheContentsCountFromTheReportWindowsFirstPage)
{
    Okno w;
    // Finds the line of the contents by the tab after the title; the heading itself has no tab and
    // does not match. An empty string means that the contents have no such line.
    const auto entry = [&w] {
        for (const QString &line : w.zprava().split(u'\n'))
            if (line.startsWith(QStringLiteral("Závěr\t")))
                return line;
        return QString();
    };
    w.report->Generuj();
    EXPECT_EQ(entry(), QStringLiteral("Závěr\t1"));
    // The offset is added to the page in the document: "Závěr" lies on page 1, and 1 + 3 = 4. The
    // number the user sees is the offset plus one.
    w.report->Form().SetPosun(3);   // "Číslovat od strany" 4
    w.report->Generuj();
    EXPECT_EQ(entry(), QStringLiteral("Závěr\t4")) << "the footer's page 4 is the contents' page 4";

    // The first page number is the project's: kept in its file for the next
    // report window over it.
    w.report->StoreDesktop(true);
    EXPECT_EQ(w.o.doc.Data()->ReadInteger(kDesktop, QStringLiteral("StartPage"), -1), 4);
    w.report.reset();
    w.report = std::make_unique<TReportPage>(w.host);
    w.report->StoreDesktop(false);
    EXPECT_EQ(w.report->Form().Posun(), 3);
    EXPECT_EQ(w.report->Form().edStartPage->value(), 4);
    w.report->Generuj();
    EXPECT_EQ(entry(), QStringLiteral("Závěr\t4"));
}

TEST_F(ReportPage, StoredHeaderAndPageReplaceTheTemplatesOnlyWhenTheSettingSaysSo)
{
    RichDocument ulozeny;
    QTextCursor c(ulozeny.part(RichPart::Header));
    ulozeny.insertText(c, QStringLiteral("Firemní záhlaví"), 0);
    ulozeny.page.landscape = true;
    // Stored once before the loop, so both passes find the same page setup in the settings. Only
    // loadConfig differs, and each pass opens a new window so that nothing is carried over from
    // the one before.
    SavePageConfig(ulozeny, QStringLiteral("Program"));
    for (bool load : {false, true}) {
        Okno w;
        w.loadConfig = load;
        w.report->Generuj();
        RichDocument &out = w.report->Form().Document();
        EXPECT_EQ(out.part(RichPart::Header)->toPlainText().contains(QStringLiteral("Firemní záhlaví")), load) << load;
        EXPECT_EQ(out.page.landscape, load) << load;
    }
}

TEST_F(ReportPage, MergingTheColumnsOfTableSectionsFollowsTheSetting)
{
    // A table of the compartments whose first column, the file name, is the
    // same in every row and marked for merging.
    RichDocument sablona;
    QString error;
    ASSERT_TRUE(BuildTemplateSource(sablona,
                                    QStringLiteral(".section UsekyT TypeS=2; TypeVD=3; Hlav=1\n"
                                                   ".var SOUBOR CMerge=2\n"
                                                   "{>UsekyT}\n"
                                                   ".table Hlav=1\n"
                                                   "| Soubor | Úsek |\n"
                                                   "| {$SOUBOR} | {$Name} |\n"
                                                   ".end\n"
                                                   "{<UsekyT}\n"),
                                    &error))
        << error.toStdString();
    // A struct table with columns but no rows: the report consists of the table section alone, and
    // no chapter text can add to the count of the file name.
    tStructTable bezKapitol;
    bezKapitol.columns = ReportStructColumns();
    for (bool spojovat : {true, false}) {
        gSettingsIni->WriteBool(QStringLiteral("Program"), QStringLiteral("Spojovat"), spojovat);
        Okno w;
        // Has to come after the window is made, because its constructor writes its own Test.vdt to
        // the same path.
        WriteChapterTemplate(w.o.dir.filePath(QStringLiteral("Test.vdt")), bezKapitol, &sablona);
        w.report->Generuj();
        const QString soubor = QFileInfo(w.o.doc.FileName()).completeBaseName();
        ASSERT_TRUE(w.zprava().contains(QStringLiteral("Kanceláře"))) << w.zprava().toStdString();
        // Three compartments print the same file name in the first column. Merged, the name is
        // left once; unmerged, it stands in each of the 3 rows. The check before it rules out a
        // report without the table.
        EXPECT_EQ(w.zprava().count(soubor), spojovat ? 1 : 3) << spojovat << " " << w.zprava().toStdString();
    }
    gSettingsIni->WriteBool(QStringLiteral("Program"), QStringLiteral("Spojovat"), true);
}

TEST_F(ReportPage, TheContentsCountThePagesOfTheStoredPageSetup)
{
    // A stored page with room for a few lines only: "Závěr" falls on a later
    // page than on the template's A4, and the contents must say which.
    RichDocument ulozeny;
    // On a page 297 mm high these margins leave 297 - 140 - 145 = 12 mm for text, which pushes the
    // heading off the first page.
    ulozeny.page.topMm = 140;
    ulozeny.page.bottomMm = 145;
    SavePageConfig(ulozeny, QStringLiteral("Program"));
    Okno w;
    w.loadConfig = true;
    w.report->Form().SetPosun(2);
    w.report->Generuj();
    RichDocument &out = w.report->Form().Document();
    ASSERT_EQ(out.page.topMm, 140);
    QString entry;
    int heading = -1;
    for (QTextBlock b = out.body()->begin(); b.isValid(); b = b.next()) {
        // Both kinds of line begin with the same word: the one with a tab is the contents entry,
        // the one equal to "Závěr" is the heading, whose position is needed to ask for its page.
        if (b.text().startsWith(QStringLiteral("Závěr\t")))
            entry = b.text();
        else if (b.text() == QStringLiteral("Závěr"))
            heading = b.position();
    }
    ASSERT_GE(heading, 0);
    const int page = w.report->Form().Paged().pageOfPosition(heading);
    ASSERT_GT(page, 1) << "the stored page setup was not laid out";
    // The page from the layout counts from 1 and the offset 2 is added: a heading on page 3 must
    // be listed as 5. The expected number is taken from the layout, so the test does not depend on
    // the fonts of the machine.
    EXPECT_EQ(entry, QStringLiteral("Závěr\t%1").arg(page + 2));
}

TEST_F(ReportPage, DefinitionPanelListsTheTemplatesSectionsBesideTheEditor)
{
    Okno w;
    T_Editor *editor = T_Editor::EditorInstance();
    ASSERT_EQ(editor->DataSource() != nullptr, true) << "the project window is the editor's data source";
    ASSERT_TRUE(editor->OpenTemplate(w.o.dir.filePath(QStringLiteral("Test.vdt"))));
    QAction *definice = editor->actions.value(QStringLiteral("acDefinice"));
    ASSERT_TRUE(definice->isEnabled());
    definice->setChecked(true);
    editor->show();
    auto *panel = editor->pnExternal->findChild<TDefinitionPanel *>();
    ASSERT_NE(panel, nullptr) << "\"Definice\" docks the definition panel beside the editor";
    EXPECT_TRUE(panel->isVisible());
    QStringList names;
    // Top-level items of the tree are skipped, since they have no parent; the names of sections
    // and variables are looked for among the items below them.
    for (QTreeWidgetItemIterator it(panel->Tree()); *it; ++it)
        if ((*it)->parent())
            names << (*it)->text(0);
    EXPECT_TRUE(names.contains(QStringLiteral("Useky"))) << names.join(u' ').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("PopisStavby"))) << names.join(u' ').toStdString();
    definice->setChecked(false);
    EXPECT_FALSE(editor->pnExternal->isVisible());
    editor->hide();
}

TEST_F(ReportPage, PreviewGeneratesTheTemplateAsEditedOverTheProject)
{
    Okno w;
    T_Editor *editor = T_Editor::EditorInstance();
    ASSERT_TRUE(editor->OpenTemplate(w.o.dir.filePath(QStringLiteral("Test.vdt"))));
    // Typed, not saved: the preview shows it all the same.
    QTextCursor c = editor->ActiveEditor()->textCursor();
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("Neulozeny dodatek"));
    QString shown;
    // Triggering the action does not return until the preview is closed, so a timer has to find
    // the window, copy its text and reject it. The text is taken before reject(), while the
    // preview's document is certain to be there.
    auto *poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [&shown, poll] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *preview = qobject_cast<TRichPreviewForm *>(top); preview && preview->isVisible()) {
                poll->stop();
                poll->deleteLater();
                shown = preview->MyPrinter->document().body()->toPlainText();
                preview->reject();
                return;
            }
    });
    poll->start();
    // The preview must work on a document of its own. The report window's text is taken before and
    // compared after, so a preview that generated into that window would show up here.
    const QString before = w.zprava();
    editor->actions.value(QStringLiteral("ac1"))->trigger();
    EXPECT_TRUE(shown.contains(QStringLiteral("Kanceláře"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Neulozeny dodatek"))) << shown.toStdString();
    EXPECT_EQ(w.zprava(), before) << "the report window keeps its report";
    // The added text is not meant to be saved. Clearing the flag keeps the editor from treating it
    // as an unsaved change when it is next used or closed.
    editor->ActiveEditor()->document()->setModified(false);
}
