// The results pages "Výpočet" and "Všechny výpočty" of a project window:
// when they regenerate, what they show, the plain protocol written into
// them and their tool bar.

#include "StrankaVysledku.h"

#include "IniFiles.h"
#include "PagedDocument.h"
#include "ProjectDocument.h"
#include "ProjectPages.h"
#include "ProjektOknoTest.h"
#include "RichDocument.h"
#include "RichEditor.h"
#include "RichLabel.h"
#include "SlotGuard.h"
#include "StrankyNadDokumentem.h"
#include "TestMain.h"
#include "Vypocet.h"
#include "items/ModelStartup.h"
#include "items/Seznam.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"
#include "usek/Usek.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QMimeData>
#include <QPrinter>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTextCursor>
#include <QTextFrame>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A project window's pages over a copy of a fixture: the main pages with
// the results page at index 3 and the report window's page at 4, the
// results pages over the document.
struct Okno
{
    // The print callback is handed over while o is being built, before s exists. It captures this
    // and reads s only when it is called, so no print command may run until the constructor has
    // set s.
    explicit Okno(const QString &fixture)
        : o(fixture, BezPrepoctuPriCteni(), [this](ProjektOknoHost &h) { h.tiskObjektu = [this] { s->PrintObjekt(true); }; })
    {
        pcMain = new QTabWidget;
        pcMain->setObjectName(QStringLiteral("pcMain"));
        for (const char *name : {"tsStavba", "tsUseky", "tsMistnosti", "tsVysledky", "tsZprava"}) {
            auto *w = new QWidget;
            w->setObjectName(QLatin1String(name));
            pcMain->addTab(w, QLatin1String(name));
        }
        // The layout makes pcMain a child of the root widget, which therefore deletes it. The raw
        // pointer kept in Okno owns nothing.
        o.root->layout()->addWidget(pcMain);
        tStrankaVysledkuHost h;
        h.report.page = pcMain->widget(3);
        h.report.pages = pcMain;
        h.report.pageIndex = 3;
        h.report.dokument = &o.doc;
        h.report.templateDir = [] { return QStringLiteral(VELODAN_TEMPLATE_DIR); };
        // Results files go into the fixture's temporary folder, beside the copied project, and
        // disappear with it.
        h.report.reportDir = [this] { return o.dir.filePath(QStringLiteral("vysledky")); };
        h.vypocty = o.p.get();
        h.hint = [this](const QString &text) { hints << text; };
        s = std::make_unique<TStrankaVysledku>(h);
        o.root->resize(1200, 800);
        // The window is really shown because isVisible() is true only when every ancestor is
        // visible too, and several tests check which buttons can be seen.
        o.root->show();
        // Starting away from index 3 matters: QTabWidget reports a page change only when the index
        // really changes, so ukazVysledky() would otherwise trigger nothing.
        pcMain->setCurrentIndex(1);
    }
    // The results pages hold plain pointers to o.p, to o.doc and to widgets under the root, so
    // they go first. zavriStranky() then destroys the compartment pages and the root widget, and
    // the document goes last, as a member of o.
    ~Okno()
    {
        s.reset();
        o.zavriStranky();
    }

    // Sets the list's index and then calls the click handler by hand, as the handler works from
    // the selected item. A name that is not in the project selects nothing and reports nothing, so
    // a misspelt one shows up only in later expectations.
    void vyber(const QString &name)
    {
        tUseky *u = o.p->Useky();
        for (int i = 0; i < u->Count(); ++i)
            if (u->GetUsek(i)->Name == name) {
                o.p->lbUsekyBox().SetItemIndex(i);
                o.p->lbUsekyClick();
            }
    }
    QString vypocet() const { return s->rve->Document().body()->toPlainText(); }
    QString vsechny() const { return s->rveAll->Document().body()->toPlainText(); }
    // A page's text as its reader sees it: a value shown by a label reads
    // as its caption.
    static QString sHodnotami(QTextDocument *d)
    {
        QString out;
        for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
            // Qt splits a block into fragments of one character format each, so testing the format
            // once per fragment is enough to tell a label from plain text. The line break added
            // after each block lets callers split the result into lines.
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                out += IsLabelFormat(f.charFormat()) ? LabelOf(f.charFormat()).caption : f.text();
            }
            out += u'\n';
        }
        return out;
    }
    void ukazVysledky() { pcMain->setCurrentIndex(3); }
    // Searches the whole results tab by object name, so it finds controls on both sub-pages,
    // hidden ones included. It returns null when the name or the type does not fit.
    template<class T = QToolButton> T *ctl(const char *name)
    {
        return pcMain->widget(3)->findChild<T *>(QLatin1String(name));
    }

    StrankyNadDokumentem o;
    QTabWidget *pcMain = nullptr;
    std::unique_ptr<TStrankaVysledku> s;
    QStringList hints;
};

class Vysledky : public ReportRunTest
{
protected:
    // The setting is shared through gSettingsIni and not stored in a window, so a test can also
    // switch it while a window is open.
    static void autoTisk(bool on) { gSettingsIni->WriteBool(QStringLiteral("Program"), QStringLiteral("AutoTisk"), on); }
};

} // namespace

TEST_F(Vysledky, ShowingTheResultsGeneratesThePageOfTheSelectedCompartmentOnly)
{
    Okno w(QStringLiteral("vdcalc/projekt.vdn"));
    w.vyber(QStringLiteral("Sklad"));
    EXPECT_TRUE(w.vypocet().isEmpty());
    // Another sub-page was left open: the results open on "Výpočet".
    w.s->pcVysledky->setCurrentIndex(1);
    w.pcMain->setCurrentIndex(0);
    // Read after the sub-page switch above, so that anything the switch itself wrote is already
    // included and the later comparison concerns just the showing of "Výpočet".
    const QString allBefore = w.vsechny();
    w.ukazVysledky();
    EXPECT_EQ(w.s->pcVysledky->currentWidget(), w.s->tsVypocet);
    EXPECT_TRUE(w.vypocet().contains(QStringLiteral("Požární úsek Sklad"))) << w.vypocet().toStdString();
    EXPECT_FALSE(w.vypocet().contains(QStringLiteral("Požární úsek Kanceláře")));
    EXPECT_EQ(w.s->pnNastaveniVysledku->text(), QStringLiteral("Jen požární úsek \"Sklad\""));
    // The text was limited to one compartment, yet OnlyUsek is back at -1: a limit left behind
    // would narrow later runs. The busy flag and the override cursor must likewise be gone once
    // the run ends.
    EXPECT_EQ(w.s->OnlyUsek, -1);
    EXPECT_FALSE(w.o.doc.zmVypoctu);
    EXPECT_FALSE(w.o.doc.inReport);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(w.s->rve->isReadOnly());
    // Only the page shown was generated.
    EXPECT_EQ(w.vsechny(), allBefore);

    // Another compartment: the page follows it at the next showing.
    w.pcMain->setCurrentIndex(1);
    // SetZmena is not called here: selecting another compartment has to be enough for the page to
    // be written anew.
    w.vyber(QStringLiteral("Dílna"));
    w.ukazVysledky();
    EXPECT_TRUE(w.vypocet().contains(QStringLiteral("Požární úsek Dílna")));
    EXPECT_FALSE(w.vypocet().contains(QStringLiteral("Požární úsek Sklad")));

    // Without the limit, every compartment.
    w.s->ZobrazPoJednomUseku = false;
    // The results page is already current, so no page change would occur; the run is started
    // directly.
    w.s->ShowVypocet();
    EXPECT_TRUE(w.vypocet().contains(QStringLiteral("Požární úsek Sklad")));
    EXPECT_TRUE(w.vypocet().contains(QStringLiteral("Požární úsek Kanceláře")));
    EXPECT_EQ(w.s->pnNastaveniVysledku->text(), QStringLiteral("Všechny požární úseky"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(Vysledky, AChangeMakesThePageStaleAndTheNextShowingRegenerates)
{
    Okno w(QStringLiteral("vdcalc/projekt.vdn"));
    w.vyber(QStringLiteral("Sklad"));
    w.ukazVysledky();
    ASSERT_TRUE(w.vypocet().contains(QStringLiteral("Požární úsek Sklad")));

    // Shown again unchanged: the page stays as it is.
    QTextCursor c(w.s->rve->Document().body());
    // The marker tells whether a run took place, because a run replaces the whole text. It goes in
    // through the document, which the read-only state of the editor does not prevent.
    w.s->rve->Document().insertText(c, QStringLiteral("ZNAČKA"), 0);
    w.pcMain->setCurrentIndex(1);
    w.ukazVysledky();
    EXPECT_TRUE(w.vypocet().contains(QStringLiteral("ZNAČKA")));

    // A change of the project: the panel warns, the next showing regenerates.
    w.pcMain->setCurrentIndex(1);
    w.o.doc.SetZmena(true);
    EXPECT_TRUE(w.o.doc.zmVypoctu);
    // The warning appears at once, while another main tab is still open. The old text stays in the
    // page until the next showing.
    EXPECT_EQ(w.s->pnNastaveniVysledku->text(), QStringLiteral("POZOR! Neaktuální výpis! Vstupy byly změněny!"));
    w.ukazVysledky();
    EXPECT_FALSE(w.vypocet().contains(QStringLiteral("ZNAČKA")));
    EXPECT_TRUE(w.vypocet().contains(QStringLiteral("Požární úsek Sklad")));
    EXPECT_EQ(w.s->pnNastaveniVysledku->text(), QStringLiteral("Jen požární úsek \"Sklad\""));
    EXPECT_TRUE(w.o.doc.VarovaniVysledku.isEmpty());
}

TEST_F(Vysledky, WithoutAutoTiskShowingDoesNotRegenerateButTheButtonsDo)
{
    // Set before the window is built, so that the first showing already happens without automatic
    // generation.
    autoTisk(false);
    Okno w(QStringLiteral("vdcalc/projekt.vdn"));
    w.vyber(QStringLiteral("Sklad"));
    w.ukazVysledky();
    EXPECT_TRUE(w.vypocet().isEmpty());
    for (const char *name : {"SpeedButton8", "SpeedButton9", "SpeedButton10", "SpeedButton11"})
        ASSERT_TRUE(w.ctl(name)) << name;
    EXPECT_TRUE(w.ctl("SpeedButton8")->isVisible());
    EXPECT_TRUE(w.ctl("SpeedButton9")->isVisible());
    EXPECT_EQ(w.ctl("SpeedButton8")->text(), QStringLiteral("Zobrazit výpočet"));
    EXPECT_EQ(w.ctl("SpeedButton9")->text(), QStringLiteral("Zobrazit všechny výpočty"));
    EXPECT_EQ(w.ctl("SpeedButton9")->toolTip(), QStringLiteral("Zobrazit před tiskem"));

    // A double-click on the panel runs the page handling: nothing without
    // AutoTisk.
    QTest::mouseDClick(w.s->pnNastaveniVysledku, Qt::LeftButton);
    EXPECT_TRUE(w.vypocet().isEmpty());

    w.ctl("SpeedButton8")->click();
    EXPECT_TRUE(w.vypocet().contains(QStringLiteral("Požární úsek Sklad")));
    // This button does two things: it switches to the sub-page of all calculations and generates
    // it, even though AutoTisk is off.
    w.ctl("SpeedButton9")->click();
    EXPECT_EQ(w.s->pcVysledky->currentWidget(), w.s->tsVypocetAll);
    EXPECT_TRUE(w.vsechny().contains(QStringLiteral("Kanceláře")));
    EXPECT_TRUE(w.vsechny().contains(QStringLiteral("Dílna")));

    // AutoTisk back on: the buttons go at the next page change, and the
    // double-click regenerates a stale page.
    autoTisk(true);
    // The button above left sub-page 1 open, so going to 0 is a real change, which is what makes
    // the page read the setting again.
    w.s->pcVysledky->setCurrentIndex(0);
    // The tool bar lays its buttons out when events are processed.
    QApplication::processEvents();
    EXPECT_FALSE(w.ctl("SpeedButton8")->isVisible());
    // Marks the page stale first, so that the flag being false after the double-click proves that
    // a run took place.
    w.o.doc.SetZmena(true);
    QTest::mouseDClick(w.s->pnNastaveniVysledku, Qt::LeftButton);
    EXPECT_FALSE(w.o.doc.zmVypoctu);
    EXPECT_EQ(w.s->pnNastaveniVysledku->text(), QStringLiteral("Jen požární úsek \"Sklad\""));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(Vysledky, AllResultsComeFromTheBasicTemplateAndTheReportWindowKeepsItsDocument)
{
    Okno w(QStringLiteral("vdcalc/projekt.vdn"));
    // The report window has a document of its own. Its text serves as a marker: generating all
    // results must not write into it.
    T_PreviewForm form;
    QTextCursor c(form.Document().body());
    form.Document().insertText(c, QStringLiteral("Vlastní zpráva"), 0);

    w.ukazVysledky();
    w.s->pcVysledky->setCurrentWidget(w.s->tsVypocetAll);
    const QString all = w.vsechny();
    for (const char *name : {"Kanceláře", "Sklad", "Dílna"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(name))) << name;
    // This page has its own stale flag beside zmVypoctu, so each results page can be renewed
    // without the other. SetZmena makes both stale.
    EXPECT_FALSE(w.o.doc.zmVypoctuAll);
    EXPECT_EQ(form.Document().body()->toPlainText(), QStringLiteral("Vlastní zpráva"));

    // Generated once; a change makes it stale again.
    QTextCursor m(w.s->rveAll->Document().body());
    w.s->rveAll->Document().insertText(m, QStringLiteral("ZNAČKA"), 0);
    // Leaving for index 0 and coming back gives the page change that decides on a new run; setting
    // index 1 again while it is current would do nothing.
    w.s->pcVysledky->setCurrentIndex(0);
    w.s->pcVysledky->setCurrentIndex(1);
    EXPECT_TRUE(w.vsechny().contains(QStringLiteral("ZNAČKA")));
    w.o.doc.SetZmena(true);
    w.s->pcVysledky->setCurrentIndex(0);
    w.s->pcVysledky->setCurrentIndex(1);
    EXPECT_FALSE(w.vsechny().contains(QStringLiteral("ZNAČKA")));
}

TEST_F(Vysledky, AMissingTemplateIsAMessageAndTheWindowStaysUsable)
{
    Okno w(QStringLiteral("vdcalc/projekt.vdn"));
    tStrankaVysledkuHost h;
    // A second page over the same document whose template folder is empty.
    QWidget page;
    QTemporaryDir empty;
    h.report.page = &page;
    h.report.dokument = &w.o.doc;
    h.report.templateDir = [&] { return empty.path(); };
    h.vypocty = w.o.p.get();
    // Declared after page and empty, so it is destroyed before the widget and the folder it uses.
    TStrankaVysledku s(h);
    // RunGuarded returns false when the call fails, and the failure ends up as one entry in
    // messages instead of leaving the test.
    EXPECT_FALSE(RunGuarded([&] { s.ShowVypocet(); }));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("_Main.vdt"))) << messages.first().toStdString();
    // inReport belongs to the document and is shared by all its pages. If a failed run left it
    // set, the run of the other page below would be refused.
    EXPECT_FALSE(w.o.doc.inReport);
    EXPECT_FALSE(s.Running());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The next run starts.
    w.s->ShowVypocet();
    EXPECT_FALSE(w.vypocet().isEmpty());
}

TEST_F(Vysledky, NoRunStartsWhileAnotherRuns)
{
    Okno w(QStringLiteral("vdcalc/projekt.vdn"));
    // The report page of the same document is generating.
    w.o.doc.inReport = true;
    w.ukazVysledky();
    EXPECT_TRUE(w.vypocet().isEmpty());
    // An explicit print command is refused as well, not just the automatic run on a page change.
    w.s->PrintObjekt(true);
    EXPECT_TRUE(w.vypocet().isEmpty());
    // The test set the flag by hand, so no run will clear it; left on, it would block the runs
    // below.
    w.o.doc.inReport = false;

    // While the protocol is written, pending events are handled without
    // user input, and a page change then starts nothing.
    int during = 0;
    w.s->rve->setFocus();
    // A timer of zero length fires when events are next processed, which here happens inside a
    // run. With w.s as its context object, it is dropped if the pages are destroyed first.
    QTimer::singleShot(0, w.s.get(), [&] {
        ++during;
        EXPECT_TRUE(w.s->Running());
        w.s->pcVysledky->setCurrentIndex(1);
    });
    w.ukazVysledky();
    w.s->PrintObjekt(true);
    // The timer fires once, so a count of 1 shows that the callback, with its checks, really ran
    // during one of the two runs.
    EXPECT_EQ(during, 1);
    // Switching to this sub-page normally generates it. It is still empty because the switch came
    // in the middle of a run.
    EXPECT_TRUE(w.vsechny().isEmpty());
    EXPECT_FALSE(w.s->Running());
}

TEST_F(Vysledky, CommandSixteenWritesTheProtocolOfAllCompartmentsAndShowsIt)
{
    Okno w(QStringLiteral("vdcalc/projekt.vdn"));
    w.vyber(QStringLiteral("Sklad"));
    // The command reaches the results pages through the tiskObjektu callback set in Okno, which
    // calls PrintObjekt(true). The selected "Sklad" does not limit the protocol.
    ASSERT_TRUE(w.o.p->RunCommand(16, w.o.p->lbUseky));
    const QString text = w.vypocet();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Požární bezpečnost staveb"))) << text.toStdString();
    for (const char *name : {"Kanceláře", "Sklad", "Dílna"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(name))) << name;
    EXPECT_EQ(w.pcMain->currentIndex(), 3);
    EXPECT_EQ(w.s->pcVysledky->currentWidget(), w.s->tsVypocet);
    EXPECT_EQ(w.s->pnNastaveniVysledku->text(), QStringLiteral("Všechny požární úseky"));
    EXPECT_FALSE(w.o.doc.zmVypoctu);
    EXPECT_FALSE(w.o.doc.inReport);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The protocol stays when the page is shown again: it is not stale.
    w.pcMain->setCurrentIndex(1);
    w.ukazVysledky();
    EXPECT_TRUE(w.vypocet().startsWith(QStringLiteral("Požární bezpečnost staveb")));
}

TEST_F(Vysledky, APrintedPartWritesTheCompartmentsProtocolByItsOption)
{
    Okno w(QStringLiteral("vdcalc/projekt.vdn"));
    w.vyber(QStringLiteral("Kanceláře"));
    // PrintUsek may change the stored options during its run, so their value is kept for
    // comparison. Both reads use the default -17, so a missing entry equals itself. Bit 0x40 is
    // masked out on both sides: a change in it is tolerated, one in any other bit is not.
    const int tisky = w.o.doc.Data()->ReadInteger(QStringLiteral("\\Objekt\\"), QStringLiteral("Tisky"), -17);
    struct Case
    {
        // The options are bits that can be combined: 9 is 8 + 1, while 2, 4 and 256 each set a
        // single one.
        int option;
        const char *has;
        const char *hasNot;
    };
    // Risk, escape routes, separation distances, smoke venting.
    const Case cases[] = {
        {9, "Požární úsek dle ČSN 73 0802 : Kanceláře", "Únikové cesty:"},
        {2, "Únikové cesty:", "Odvětrání:"},
        {4, "Fasáda", "Únikové cesty:"},
        {256, "Odvětrání:", "Únikové cesty:"},
    };
    for (const Case &c : cases) {
        // Each round starts from another tab, so that index 3 afterwards shows that PrintUsek
        // itself opened the results.
        w.pcMain->setCurrentIndex(1);
        w.s->PrintUsek(c.option);
        const QString text = w.vypocet();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.has))) << c.option << text.toStdString();
        // The excluded heading proves that the option really narrows the protocol; a full protocol
        // would pass the check above for every case.
        EXPECT_FALSE(text.contains(QString::fromUtf8(c.hasNot))) << c.option << text.toStdString();
        EXPECT_EQ(w.pcMain->currentIndex(), 3) << c.option;
        EXPECT_EQ(w.s->pnNastaveniVysledku->text(), QStringLiteral("Jen požární úsek \"Kanceláře\""));
        // The project's print options are its own again.
        EXPECT_EQ(w.o.doc.Data()->ReadInteger(QStringLiteral("\\Objekt\\"), QStringLiteral("Tisky"), -17) & ~0x40,
                  tisky & ~0x40)
            << c.option;
    }
    EXPECT_FALSE(w.o.doc.zmVypoctu);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(Vysledky, TheProtocolPrintsTheCompartmentsPositionOnceAndNotUnderItsKey)
{
    Okno w(QStringLiteral("vdcalc/projekt.vdn"));
    w.vyber(QStringLiteral("Kanceláře"));
    w.s->PrintUsek(9);
    const QStringList lines = w.vypocet().split(u'\n');
    QStringList position;
    for (const QString &line : lines) {
        // simplified() turns tabs and runs of spaces into single spaces, so the search does not
        // depend on how the protocol aligns its columns.
        const QString l = line.simplified();
        EXPECT_FALSE(l.contains(QStringLiteral("PolohaUseku"))) << l.toStdString();
        if (l.startsWith(QStringLiteral("Poloha úseku")))
            position << l;
    }
    EXPECT_EQ(position.size(), 1) << position.join('\n').toStdString();
}

TEST_F(Vysledky, TheToolBarHasThePartsButtonsOnBothPages)
{
    Okno w(QStringLiteral("vdcalc/projekt.vdn"));
    struct Button
    {
        // The same command has a differently named button on each sub-page; the two must agree in
        // caption and hint.
        const char *vypocet, *vsechny, *caption, *hint;
    };
    const Button buttons[] = {
        {"sbPrint", "SpeedButton2", "Na tiskárnu", "Vytiskne protokol na vybrané tiskárně"},
        {"SpeedButton1", "SpeedButton3", "Zobrazit před tiskem", "Zobrazit před tiskem"},
        {"sbCopyButton", "SpeedButton4", "Protokol do schránky", "Vloží výstupní protokol do schránky"},
        {"sbToolbarButton979", "SpeedButton6", "Do souboru", "Uložít protokol do souboru ve formátu RTF."},
        {"sbToolbarButton9710", "SpeedButton7", "Do editoru", "Otevře protokol v textovém editoru formátu RTF."},
    };
    w.ukazVysledky();
    for (const Button &b : buttons)
        for (const char *name : {b.vypocet, b.vsechny}) {
            QToolButton *t = w.ctl(name);
            ASSERT_TRUE(t) << name;
            EXPECT_EQ(t->text(), QString::fromUtf8(b.caption)) << name;
            // The hint is kept as the status tip, so it is read from there and not from the tool
            // tip.
            EXPECT_EQ(t->statusTip(), QString::fromUtf8(b.hint)) << name;
        }
    EXPECT_FALSE(w.ctl("sbSetupPrint")->isVisible());
    EXPECT_FALSE(w.ctl("SpeedButton8")->isVisible());
    EXPECT_EQ(w.s->pcVysledky->tabText(0), QStringLiteral("Výpočet"));
    EXPECT_EQ(w.s->pcVysledky->tabText(1), QStringLiteral("Všechny výpočty"));
}

TEST_F(Vysledky, SavedRtfHasTheResultsPageSetupAndTheEditorGetsItsOwnFile)
{
    Okno w(QStringLiteral("vdcalc/projekt.vdn"));
    w.vyber(QStringLiteral("Sklad"));
    w.ukazVysledky();
    QString proposed;
    const QString target = w.o.dir.filePath(QStringLiteral("vystup.rtf"));
    // The hook stands in for the file dialog: it receives the proposed path and returns the chosen
    // one. An empty text means that the user cancelled.
    w.s->SaveDialog = [&](const QString &p) {
        proposed = p;
        return target;
    };
    w.ctl("sbToolbarButton979")->click();
    // The proposal is the project's own path without its extension: p.vdn gives p.
    EXPECT_EQ(proposed, w.o.dir.filePath(QStringLiteral("p")));
    const QByteArray rtf = readFileBytes(target);
    // RTF measures in twips, 1440 to the inch. 11906 × 16838 is A4, 210 × 297 mm; 1134 is 20 mm
    // for the left, right and top margins, and 1417 is 25 mm for the bottom one.
    EXPECT_TRUE(rtf.contains("\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1417")) << rtf.left(400).toStdString();
    // \chpgn is the RTF control word for the current page number.
    EXPECT_TRUE(rtf.contains("\\chpgn"));
    EXPECT_TRUE(rtf.contains("Sklad"));

    // Cancelled: nothing written.
    QFile::remove(target);
    w.s->SaveDialog = [](const QString &) { return QString(); };
    w.ctl("sbToolbarButton979")->click();
    EXPECT_FALSE(QFile::exists(target));

    // The RTF editor: the file in the results folder, opened by its path.
    QStringList opened;
    // The hook replaces the desktop's file opening and returns whether an application took the
    // file. A false result has to reach the user as a message.
    w.s->OpenInApplication = [&](const QString &path) {
        opened << path;
        return true;
    };
    w.ctl("sbToolbarButton9710")->click();
    ASSERT_EQ(opened.size(), 1);
    // The editor gets a file in the results folder, named after the project, and not the one the
    // user saved before.
    EXPECT_EQ(opened.first(), w.o.dir.filePath(QStringLiteral("vysledky/p.RTF")));
    EXPECT_TRUE(readFileBytes(opened.first()).contains("\\paperw11906"));

    // A desktop without an application for RTF: a message, no silence.
    w.s->OpenInApplication = [](const QString &) { return false; };
    w.ctl("sbToolbarButton9710")->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("nelze otevřít")));
}

TEST_F(Vysledky, CopyGivesTheWholeProtocolOrTheSelectionAndLeavesNoSelection)
{
    Okno w(QStringLiteral("vdcalc/projekt.vdn"));
    w.vyber(QStringLiteral("Sklad"));
    w.ukazVysledky();
    w.ctl("sbCopyButton")->click();
    // The clipboard owns this object and may delete it when its content changes, so it is fetched
    // again after the second copy.
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime);
    EXPECT_TRUE(mime->hasFormat(QStringLiteral("text/rtf")));
    EXPECT_TRUE(mime->text().contains(QStringLiteral("Požární úsek Sklad")));
    EXPECT_FALSE(w.s->rve->textCursor().hasSelection());

    // A selection: only it, and it stays the user's.
    QTextCursor c = w.s->rve->textCursor();
    c.movePosition(QTextCursor::Start);
    // Selects the first paragraph without its end mark, so selectedText() holds no separator. The
    // cursor is a copy and affects the editor only after setTextCursor().
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    const QString first = c.selectedText();
    ASSERT_FALSE(first.isEmpty());
    w.s->rve->setTextCursor(c);
    w.ctl("sbCopyButton")->click();
    EXPECT_EQ(QApplication::clipboard()->mimeData()->text().trimmed(), first.trimmed());
    EXPECT_EQ(w.s->rve->textCursor().selectedText(), first);
}

TEST_F(Vysledky, PrintingGivesThePageRangeAndTheJobTitleAndThePreviewTheSamePages)
{
    Okno w(QStringLiteral("vdcalc/projekt.vdn"));
    w.ukazVysledky();
    w.s->PrintObjekt(false);
    const QString pdf = w.o.dir.filePath(QStringLiteral("tisk.pdf"));
    int offered = -1;
    QString title;
    // The hook receives the printer with the range already set to 1 up to the page count. It
    // redirects the job to a PDF file, so no real printer is needed, and returns true to confirm.
    w.s->PrintDialog = [&](QPrinter &printer, int pages) {
        offered = pages;
        title = printer.docName();
        EXPECT_EQ(printer.fromPage(), 1);
        EXPECT_EQ(printer.toPage(), pages);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    w.ctl("sbPrint")->click();
    EXPECT_GE(offered, 1);
    EXPECT_EQ(title, QStringLiteral("Požární zpráva ze souboru \"p.vdn\""));
    EXPECT_TRUE(readFileBytes(pdf).startsWith("%PDF"));
    EXPECT_TRUE(w.hints.contains(QStringLiteral("Vytištěno.")));

    // The preview gets the job as printed: the print margins and the page
    // count; the document keeps its own page setup.
    const PageSetup before = w.s->rve->Document().page;
    int previewPages = 0;
    double top = 0;
    w.s->ShowPreview = [&](const QString &t, PagedDocument &job) {
        EXPECT_EQ(t, title);
        previewPages = job.pageCount();
        top = job.document().page.topMm;
        EXPECT_TRUE(job.paintOver != nullptr);
    };
    const QTextDocument *body = w.s->rve->Document().body();
    // Laying a document out on paper may alter its margins. These values are taken before the
    // preview so that the displayed document can be compared with itself afterwards.
    const qreal margin = body->documentMargin();
    const qreal left = body->rootFrame()->frameFormat().leftMargin();
    w.ctl("SpeedButton1")->click();
    EXPECT_EQ(previewPages, offered);
    // The job prints with a top margin of 15 mm, while the saved RTF uses 1134 twips, that is 20
    // mm. The margin therefore has to be set for the job and must not stay in the document.
    EXPECT_EQ(top, 15);
    EXPECT_EQ(w.s->rve->Document().page.topMm, before.topMm);
    // The page shows the document as before, not laid out on paper.
    EXPECT_EQ(body->documentMargin(), margin);
    EXPECT_EQ(body->rootFrame()->frameFormat().leftMargin(), left);

    // An empty page: no preview.
    previewPages = -1;
    // The hook set above still writes to previewPages, so a value that stays at -1 shows that it
    // was not called for the empty page.
    w.s->rveAll->Document().clear();
    w.ctl("SpeedButton3")->click();
    EXPECT_EQ(previewPages, -1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// Both results pages show of each compartment what its own calculation
// gives: a compartment of ČSN 73 0804 has no pv (the building's default of
// the simplified calculation is no result of it) but its τe; one of ČSN 73
// 0802 its pv; one whose calculation stops, the reason and no figure.
TEST_F(Vysledky, EachCompartmentShowsOnlyTheFiguresOfItsOwnCalculation)
{
    struct Usek
    {
        const char *name;
        const char *ukazuje; // empty: the calculation stops
    };
    struct Pripad
    {
        const char *fixture;
        std::vector<Usek> useky;
    };
    const Pripad pripady[] = {
        {"vdcalc/projekt.vdn", {{"Kanceláře", "pv"}, {"Sklad", ""}, {"Dílna", ""}}},
        {"report/smisene.vdn",
         {{"Kanceláře", "pv"}, {"Technická místnost", ""}, {"Archiv", "pv"}, {"Prázdná chodba", ""}, {"Dílna", "τe"}}},
        {"vdcalc/04/sklad_tauE45.vdn", {{"Sklad zjednodušeně", "τe"}}},
    };
    // Splits a page into compartments: a heading starts a new name and the lines after it are
    // collected under it. Lines before the first heading are dropped, and a heading with no line
    // after it gives no entry.
    const auto useky = [](const QString &page) {
        QMap<QString, QString> out;
        QString name;
        for (const QString &l : page.split(u'\n')) {
            if (l.startsWith(QStringLiteral("Požární úsek ")))
                name = l.mid(13).section(QStringLiteral(" ("), 0, 0).trimmed();
            else if (!name.isEmpty())
                out[name] += l + u'\n';
        }
        return out;
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.fixture);
        // The fixture is opened with recalculation on reading switched off, so the results have to
        // be computed explicitly before either page is generated.
        Okno w(QString::fromUtf8(p.fixture));
        // As the program computes a project on opening it.
        w.o.doc.VypoctiVse();
        w.s->ZobrazPoJednomUseku = false;
        w.s->ShowVypocet();
        w.s->SHowAllVypocty();
        // Both pages are read through sHodnotami, because the figures may be labels whose captions
        // plain text would not show.
        for (const QString &page : {Okno::sHodnotami(w.s->rve->Document().body()), Okno::sHodnotami(w.s->rveAll->Document().body())}) {
            const QMap<QString, QString> u = useky(page);
            // The count has to be right before the loop: value() returns an empty text for an
            // unknown name, which would blur a missing compartment with an empty one.
            ASSERT_EQ(u.size(), qsizetype(p.useky.size())) << page.toStdString();
            for (const Usek &e : p.useky) {
                const QString t = u.value(QString::fromUtf8(e.name));
                const QString ukazuje = QString::fromUtf8(e.ukazuje);
                // Comparing two truth values checks presence and absence together. "Dílna" in the
                // mixed project must show τe, but neither pv nor the message; for an empty ukazuje
                // the message must stand there without either figure.
                EXPECT_EQ(t.contains(QStringLiteral("Výpočet úseku nelze dokončit")), ukazuje.isEmpty())
                    << e.name << ": " << t.toStdString();
                EXPECT_EQ(t.contains(QStringLiteral("pv")), ukazuje == u"pv") << e.name << ": " << t.toStdString();
                EXPECT_EQ(t.contains(QStringLiteral("τe")), ukazuje == u"τe") << e.name << ": " << t.toStdString();
            }
        }
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}
