/*
 * Fills the two results pages of a project window and carries out the commands of their tool bars:
 * printing, preview, clipboard, RTF file and RTF editor. Page changes, double-clicks on the panels
 * and the refresh buttons lead to PageChange or straight to a generator. The four generators, two
 * from templates and two for the plain protocol, first take a tBeh, so that one run excludes
 * another. Staleness is read from the document's change flags, the page's own done flags and the
 * GUID of the compartment shown. m_suppress is raised around page switches made by the code, so
 * that their signals start no run.
 */
#include "StrankaVysledku.h"

#include "HelpDialog.h"
#include "ControlBinding.h"
#include "EditorUtils.h"
#include "Errors.h"
#include "Format.h"
#include "IniFiles.h"
#include "NativeFormat.h"
#include "PagedDocument.h"
#include "PlainProtocol.h"
#include "ProjectDocument.h"
#include "ProjectPages.h"
#include "ProtocolPrint.h"
#include "ReportRun.h"
#include "RichEditor.h"
#include "RichPrintPreview.h"
#include "SlotGuard.h"
#include "items/Seznam.h"
#include "markup/ProtocolStyles.h"
#include "markup/Tisk.h"
#include "usek/Usek.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kVsechnyUseky = QStringLiteral("Všechny požární úseky");
const QString kJenUsek = QStringLiteral("Jen požární úsek \"%s\"");

// The tool bar of both results pages: the button's name on "Výpočet" and on
// "Všechny výpočty", the desktop's icon, the caption and the hint (short
// hint|status text).
struct tTlacitko
{
    const char *vypocet;
    const char *vsechny;
    const char *icon;
    const char *hint;
    // Called with the editor of the page the button sits on. A null pointer marks a button that is
    // created under its name but hidden and left unconnected.
    void (TStrankaVysledku::*run)(TRichEditor *);
};

// buildPage walks the rows in this order, so it is also the order of the buttons on both tool
// bars; the page decides which of the two names a button gets.
const tTlacitko kTlacitka[] = {
    {"sbPrint", "SpeedButton2", "document-print", "Na tiskárnu|Vytiskne protokol na vybrané tiskárně",
     &TStrankaVysledku::Tisk},
    {"SpeedButton1", "SpeedButton3", "document-print-preview", "Zobrazit před tiskem", &TStrankaVysledku::Nahled},
    {"sbCopyButton", "SpeedButton4", "edit-copy", "Protokol do schránky|Vloží výstupní protokol do schránky",
     &TStrankaVysledku::Kopiruj},
    {"sbToolbarButton979", "SpeedButton6", "document-save-as", "Do souboru|Uložít protokol do souboru ve formátu RTF.",
     &TStrankaVysledku::UlozDoSouboru},
    {"sbToolbarButton9710", "SpeedButton7", "document-open", "Do editoru|Otevře protokol v textovém editoru formátu RTF.",
     &TStrankaVysledku::DoEditoru},
    // Kept for its name; the print dialog has the printer's settings.
    {"sbSetupPrint", "SpeedButton5", "document-properties", "Nastavení tisku", nullptr},
};

// The new button is appended to the bar, so bar->actions().constLast() right after the call is the
// action that shows or hides it; buildPage relies on this.
QToolButton *tlacitko(QToolBar *bar, const char *name, const char *icon, const QString &caption, const QString &hint)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    if (*icon)
        b->setIcon(QIcon::fromTheme(QLatin1String(icon)));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    // The hint is split at the vertical bar: "Do souboru|Uložít protokol…" gives the tool tip "Do
    // souboru" and the rest as status text. A hint without a bar, such as "Nastavení tisku", has
    // one section, which is both the first and the last and so serves for both.
    b->setToolTip(hint.section(u'|', 0, 0));
    b->setStatusTip(hint.section(u'|', -1));
    bar->addWidget(b);
    return b;
}

} // namespace

// One run of a results page or a protocol: none starts while another runs
// (in this page or the report page of the same document), the document's
// change tracking knows a run is under way, the cursor shows it; all is put
// back however the run ends.
class TStrankaVysledku::tBeh
{
public:
    explicit tBeh(TStrankaVysledku &s) : m_s(s)
    {
        ProjectDocument *dok = s.m_host.report.dokument;
        // inReport is shared through the document, while m_running also covers a host without one.
        // On refusal m_ok stays false and nothing has been touched.
        if (s.m_running || (dok && dok->inReport))
            return;
        m_ok = true;
        s.m_running = true;
        if (dok)
            dok->inReport = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~tBeh()
    {
        // A refused object must leave the flags to the run that owns them. Override cursors form a
        // stack, so the restore below has to match the one set in the constructor.
        if (!m_ok)
            return;
        m_s.m_running = false;
        if (ProjectDocument *dok = m_s.m_host.report.dokument)
            dok->inReport = false;
        QApplication::restoreOverrideCursor();
    }
    explicit operator bool() const { return m_ok; }

private:
    TStrankaVysledku &m_s;
    bool m_ok = false;
};

TStrankaVysledku::TStrankaVysledku(const tStrankaVysledkuHost &host, QObject *parent) : QObject(parent), m_host(host)
{
    QWidget *page = m_host.report.page;
    pcVysledky = new QTabWidget(page);
    pcVysledky->setObjectName(QStringLiteral("pcVysledky"));
    auto *l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(pcVysledky);
    // Both pages are built before currentChanged is connected below: the first addTab already
    // emits it, and PageChange would then meet members that are still null.
    tsVypocet = buildPage("tsVypocet", QStringLiteral("Výpočet"), false);
    tsVypocetAll = buildPage("tsVypocetAll", QStringLiteral("Všechny výpočty"), true);
    for (QAction *a : m_zobrazit)
        a->setVisible(!AutoTisk());

    SaveDialog = [page](const QString &proposed) {
        QFileDialog d(page, QStringLiteral("Výsledky výpočtů"), proposed,
                      QStringLiteral("Rich text format (*.rtf);;Všechny soubory (*.*)"));
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setFileMode(QFileDialog::AnyFile);
        // Appended to a name typed without a suffix, which is why UlozDoSouboru can propose the
        // project's name without one.
        d.setDefaultSuffix(QStringLiteral("rtf"));
        return d.exec() == QDialog::Accepted ? d.selectedFiles().value(0) : QString();
    };
    PrintDialog = [page](QPrinter &printer, int pages) {
        QPrintDialog d(&printer, page);
        d.setOption(QAbstractPrintDialog::PrintPageRange);
        // An empty protocol has 0 pages, and a range from 1 to 0 would make no sense, so the upper
        // limit is at least 1. Tisk deals with the empty protocol after the dialog.
        d.setMinMax(1, qMax(1, pages));
        return d.exec() == QDialog::Accepted;
    };
    // Qt's opener says only that xdg-open started: the shared one tells the
    // user where the file is when no program takes it.
    OpenInApplication = [](const QString &path) { return OpenFileInApplication(path); };
    ShowPreview = [page](const QString &title, PagedDocument &job) { TRichPreviewForm::ShowPreview(title, &job, page); };

    connect(pcVysledky, &QTabWidget::currentChanged, this, [this] {
        if (!m_suppress)
            RunGuarded([this] { PageChange(); });
    });
    if (QTabWidget *pages = m_host.report.pages)
        connect(pages, &QTabWidget::currentChanged, this, [this](int index) {
            if (index == m_host.report.pageIndex && !m_suppress) {
                // The results always open on "Výpočet".
                ++m_suppress;
                // The counter keeps this inner page change from running PageChange; the call below
                // then handles the main page and the sub-page together, once for one click.
                pcVysledky->setCurrentWidget(tsVypocet);
                --m_suppress;
            }
            RunGuarded([this] { PageChange(); });
        });
    if (ProjectDocument *dok = m_host.report.dokument)
        connect(dok, &ProjectDocument::ZmenaChanged, this, &TStrankaVysledku::markStale);
}

TStrankaVysledku::~TStrankaVysledku() = default;

// Builds one page; "all" picks the object names and the members that receive its editor and panel.
// The editor is created before the tool bar because the button handlers capture it, and the layout
// then puts it below the bar and the panel.
QWidget *TStrankaVysledku::buildPage(const char *name, const QString &caption, bool all)
{
    auto *page = new QWidget;
    page->setObjectName(QLatin1String(name));
    pcVysledky->addTab(page, caption);
    auto *l = new QVBoxLayout(page);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(2);

    auto *editor = new TRichEditor(page);
    editor->setObjectName(all ? QStringLiteral("rveAll") : QStringLiteral("rve"));
    editor->setReadOnly(true);
    // Generated, never bound to the project file nor a description.
    SetControlTag(editor, -1);
    (all ? rveAll : rve) = editor;

    auto *bar = new QToolBar(page);
    bar->setObjectName(all ? QStringLiteral("tbVysledkyAll") : QStringLiteral("tbVysledky"));
    bar->setIconSize(QSize(16, 16));
    for (const tTlacitko &t : kTlacitka) {
        const QString hint = QString::fromUtf8(t.hint);
        QToolButton *b = tlacitko(bar, all ? t.vsechny : t.vypocet, t.icon, hint.section(u'|', 0, 0), hint);
        if (!t.run) {
            bar->actions().constLast()->setVisible(false);
            continue;
        }
        const auto run = t.run;
        connect(b, &QToolButton::clicked, this, [this, run, editor] { RunGuarded([&] { (this->*run)(editor); }); });
    }
    bar->addSeparator();
    QToolButton *vypocet = tlacitko(bar, all ? "SpeedButton11" : "SpeedButton8", "view-refresh",
                                    QStringLiteral("Zobrazit výpočet"), QStringLiteral("Zobrazit před tiskem"));
    // Taken straight after the button is added, while its action is still the last one. With two
    // buttons on each of the two pages the list ends up with four actions.
    m_zobrazit << bar->actions().constLast();
    QToolButton *vsechny = tlacitko(bar, all ? "SpeedButton10" : "SpeedButton9", "view-refresh",
                                    QStringLiteral("Zobrazit všechny výpočty"), QStringLiteral("Zobrazit před tiskem"));
    // With "AutoTisk" the page regenerates itself when shown stale.
    const auto zobraz = [this](QToolButton *button, QWidget *const &page, void (TStrankaVysledku::*generate)()) {
        // "page" refers to the member itself, not to a copy of its value: while the first page is
        // being built both tsVypocet and tsVypocetAll are still null. The handler reads the member
        // at the click, when both are set.
        connect(button, &QToolButton::clicked, this, [this, &page, generate] {
            RunGuarded([this, &page, generate] {
                if (AutoTisk())
                    showSubPage(page);
                else
                    (this->*generate)();
            });
        });
    };
    zobraz(vypocet, tsVypocet, &TStrankaVysledku::ShowVypocet);
    zobraz(vsechny, tsVypocetAll, &TStrankaVysledku::SHowAllVypocty);
    m_zobrazit << bar->actions().constLast();
    l->addWidget(bar);

    auto *panel = new QLabel(page);
    panel->setObjectName(all ? QStringLiteral("Panel5") : QStringLiteral("pnNastaveniVysledku"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setMargin(3);
    panel->installEventFilter(this);
    (all ? Panel5 : pnNastaveniVysledku) = panel;
    l->addWidget(panel);
    l->addWidget(editor, 1);
    return page;
}

// The double-click is consumed. It goes through PageChange and not to a generator, so it does
// nothing on an up-to-date page or with "AutoTisk" off.
bool TStrankaVysledku::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && (watched == pnNastaveniVysledku || watched == Panel5)) {
        RunGuarded([this] { PageChange(); });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool TStrankaVysledku::AutoTisk()
{
    // Regeneration is on by default: both without a settings file object and when the key is
    // missing from it.
    return !gSettingsIni || gSettingsIni->ReadBool(QStringLiteral("Program"), QStringLiteral("AutoTisk"), true);
}

QString TStrankaVysledku::projectFile() const
{
    return m_host.report.dokument ? m_host.report.dokument->FileName() : QString();
}

// Empty when there is no list of compartments or none is selected; the comparison in
// vypocetZastaraly works with that value too.
QString TStrankaVysledku::usekGUID() const
{
    tUseky *u = m_host.vypocty ? m_host.vypocty->Useky() : nullptr;
    tUsek *akt = u ? u->AktUsek() : nullptr;
    return akt ? akt->GUID() : QString();
}

bool TStrankaVysledku::vypocetZastaraly() const
{
    // Three reasons make the page stale: it was not made yet, the document reports a change, or it
    // was made for another compartment. If it shows compartment A and the user selects B, the
    // stored GUID differs and the page is made again although no data changed. With
    // ZobrazPoJednomUseku off the selection does not matter.
    const ProjectDocument *dok = m_host.report.dokument;
    return !m_vypocetHotov || (dok && dok->zmVypoctu)
        || (ZobrazPoJednomUseku && m_vypocetPro != usekGUID());
}

bool TStrankaVysledku::vsechnyZastarale() const
{
    const ProjectDocument *dok = m_host.report.dokument;
    return !m_vsechnyHotovo || (dok && dok->zmVypoctuAll);
}

void TStrankaVysledku::markStale(bool zmena)
{
    ProjectDocument *dok = m_host.report.dokument;
    // Changes reported during a run are ignored, so that the panel keeps the text the generator
    // has just set. This is just the visible warning; whether to regenerate is decided from the
    // document's flags.
    if (zmena && dok && !dok->inReport)
        pnNastaveniVysledku->setText(ProjectDocument::kVarovani);
}

void TStrankaVysledku::showSubPage(QWidget *page)
{
    // setCurrentWidget emits currentChanged only when the tab really changes. For the page already
    // in front PageChange is therefore called directly; otherwise the signal brings it about.
    if (pcVysledky->currentWidget() == page)
        PageChange();
    else
        pcVysledky->setCurrentWidget(page);
}

void TStrankaVysledku::PageChange()
{
    const bool autoTisk = AutoTisk();
    // Done before the early returns, so that a changed "AutoTisk" setting shows on the tool bars
    // even when no run follows.
    for (QAction *a : m_zobrazit)
        a->setVisible(!autoTisk);
    QTabWidget *pages = m_host.report.pages;
    if (m_running || m_suppress || !autoTisk || !m_host.report.page->isVisible())
        return;
    if (pages && pages->currentIndex() != m_host.report.pageIndex)
        return;
    if (pcVysledky->currentWidget() == tsVypocet) {
        if (vypocetZastaraly())
            ShowVypocet();
    } else if (vsechnyZastarale()) {
        SHowAllVypocty();
    }
}

// The page shown, with the page handling suppressed: showing it is the
// run's last step, not a request for another run.
static void ukaz(QTabWidget *pages, int index, QTabWidget *sub, QWidget *page, int &suppress)
{
    // Both switches below can emit currentChanged, and their handlers end without a run while the
    // counter is above zero. A negative index or a missing main tab widget leaves the main page as
    // it is.
    ++suppress;
    if (pages && index >= 0)
        pages->setCurrentIndex(index);
    sub->setCurrentWidget(page);
    --suppress;
}

void TStrankaVysledku::ShowVypocet()
{
    ProjectDocument *dok = m_host.report.dokument;
    tBeh beh(*this);
    if (!dok || !beh)
        return;
    // Runs on every exit from here on, after an exception too: a failed run also counts as done
    // and is not repeated at each showing until the next change. Being declared after beh, it ends
    // before beh does, so the page is shown while m_running is still set.
    const auto done = qScopeGuard([&] {
        dok->zmVypoctu = false;
        dok->VarovaniVysledku.clear();
        OnlyUsek = -1;
        m_vypocetHotov = true;
        ukaz(m_host.report.pages, m_host.report.pageIndex, pcVysledky, tsVypocet, m_suppress);
        QTextCursor c = rve->textCursor();
        c.movePosition(QTextCursor::Start);
        rve->setTextCursor(c);
        rve->setFocus();
    });
    tUseky *useky = m_host.vypocty ? m_host.vypocty->Useky() : nullptr;
    tUsek *akt = useky ? useky->AktUsek() : nullptr;
    if (akt) {
        // WritePol has to run between EditOff and EditOn; the guard calls EditOn at the end of
        // this block, before the results are generated, and also if WritePol throws.
        m_host.vypocty->EditOff();
        const auto on = qScopeGuard([&] { m_host.vypocty->EditOn(); });
        useky->WritePol();
    }
    // Has to match what usekGUID returns later, or the page would look stale at once. Without a
    // selected compartment both are empty and so equal.
    m_vypocetPro = ZobrazPoJednomUseku && akt ? akt->GUID() : QString();
    if (ZobrazPoJednomUseku && akt) {
        OnlyUsek = useky->IndexOfGUID(akt->GUID());
        pnNastaveniVysledku->setText(Format(kJenUsek, {akt->Name}));
    } else {
        pnNastaveniVysledku->setText(kVsechnyUseky);
    }
    tReportRunSource run(m_host.report);
    RunResultsPage(run.source, run.source.TemplateName(QStringLiteral("_Main.vdt")), rve->Document(), OnlyUsek);
}

void TStrankaVysledku::SHowAllVypocty()
{
    ProjectDocument *dok = m_host.report.dokument;
    tBeh beh(*this);
    if (!dok || !beh)
        return;
    // A QPointer, because the widget may be deleted during the run; it is then null and the focus
    // stays where showing the page put it.
    QPointer<QWidget> focus = QApplication::focusWidget();
    // Cleared before the run and not in the guard, unlike zmVypoctu in ShowVypocet; nothing later
    // in this method clears it again, so a change flagged during the run is kept.
    dok->zmVypoctuAll = false;
    Panel5->setText(kVsechnyUseky);
    const auto done = qScopeGuard([&] {
        m_vsechnyHotovo = true;
        ukaz(m_host.report.pages, m_host.report.pageIndex, pcVysledky, tsVypocetAll, m_suppress);
        if (focus)
            focus->setFocus();
    });
    // Generated straight into the page: the report window keeps its own
    // document (and the complete report stays as stale as it was).
    tReportRunSource run(m_host.report);
    RunResultsPage(run.source, run.source.TemplateName(QStringLiteral("_BasicTemplate.vdt")), rveAll->Document(), -1);
}

namespace {

// A protocol written into a document of its own and handed to the page as a
// whole: the protocol builder empties the document it wrote when it goes,
// and the page must not show a half-written protocol after an error.
void doStranky(TRichEditor *rve, const std::function<void(tTisk &)> &write,
               const std::function<void(const QString &)> &hint)
{
    // The order of these objects matters: prn is declared after doc and so goes first, while its
    // document still exists. The content has to be passed to rve before that happens. If write
    // throws, LoadNative is not reached and the page keeps its former text.
    RichDocument doc;
    doc.styles() = ProtocolStyleSheet();
    tTisk prn(&doc);
    prn.onHint = hint;
    write(prn);
    rve->LoadNative(NativeFormat::Save(doc));
    rve->setReadOnly(true);
}

// The protocol's hints and status texts go where the window shows them.
void napoj(tProtokol &protokol, const tStrankaVysledkuHost &host)
{
    protokol.Hint = host.hint;
    protokol.Status = host.info;
}

} // namespace

void TStrankaVysledku::PrintObjekt(bool GoToOut)
{
    tBeh beh(*this);
    if (!beh || !m_host.vypocty)
        return;
    pnNastaveniVysledku->setEnabled(true);
    pnNastaveniVysledku->setText(kVsechnyUseky);
    bool ok = false;
    {
        // The inner block closes before the page is shown, so the flags and the status text are
        // settled by then.
        const auto done = qScopeGuard([&] {
            if (ProjectDocument *dok = m_host.report.dokument) {
                dok->zmVypoctu = false;
                dok->VarovaniVysledku.clear();
            }
            pnNastaveniVysledku->setEnabled(true);
            m_vypocetHotov = true;
            // The protocol covers all compartments, yet the selected one is stored here. The page
            // thus counts as current until another compartment is selected; with
            // ZobrazPoJednomUseku on, PageChange then replaces the protocol by the results of that
            // one.
            m_vypocetPro = usekGUID();
            if (m_host.info)
                m_host.info(QString());
        });
        TProjektVypocty &v = *m_host.vypocty;
        if (v.Useky()->AktUsek()) {
            v.EditOff();
            const auto on = qScopeGuard([&] { v.EditOn(); });
            v.Useky()->WritePol();
        }
        // The calculation thread computes copies: the items print the
        // results they hold, so they are computed here first.
        v.Projekt().VypoctiVse();
        doStranky(
            rve,
            [&](tTisk &prn) {
                // The callback set below lets events in during the run; the flags held by beh keep
                // them from starting a second one.
                tProtokol protokol(v.Projekt(), prn, tProtokolNastaveni::FromSettings());
                napoj(protokol, m_host);
                // Nothing the user does reaches the window while the
                // protocol is written; the program's own work goes on.
                protokol.ProcessEvents = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
                protokol.Terminating = [] { return QCoreApplication::closingDown(); };
                protokol.PrintObjekt();
            },
            m_host.hint);
        ok = true;
    }
    if (ok && GoToOut)
        ukaz(m_host.report.pages, m_host.report.pageIndex, pcVysledky, tsVypocet, m_suppress);
}

void TStrankaVysledku::PrintUsek(int iPrintOption)
{
    tUsek *usek = m_host.vypocty && m_host.vypocty->Useky() ? m_host.vypocty->Useky()->AktUsek() : nullptr;
    if (!usek)
        return;
    tBeh beh(*this);
    if (!beh)
        return;
    bool ok = false;
    {
        const auto done = qScopeGuard([&] {
            if (ProjectDocument *dok = m_host.report.dokument) {
                dok->zmVypoctu = false;
                dok->VarovaniVysledku.clear();
            }
            m_vypocetHotov = true;
            // Marks the protocol as belonging to this compartment, so that PageChange leaves it in
            // place until the selection or the data change.
            m_vypocetPro = usek->GUID();
            if (m_host.info)
                m_host.info(QString());
        });
        TProjektVypocty &v = *m_host.vypocty;
        {
            v.EditOff();
            const auto on = qScopeGuard([&] { v.EditOn(); });
            v.Useky()->WritePol();
        }
        pnNastaveniVysledku->setText(Format(kJenUsek, {usek->Name}));
        // Computes this compartment alone, where PrintObjekt computes the whole project; it must
        // come before the protocol, which prints the results held by the items.
        tProjekt::VypoctiUsek(usek);
        doStranky(
            rve,
            [&](tTisk &prn) {
                tProtokol protokol(v.Projekt(), prn, tProtokolNastaveni::FromSettings());
                napoj(protokol, m_host);
                protokol.PrintUsek(usek, iPrintOption);
            },
            m_host.hint);
        ok = true;
    }
    if (ok)
        ukaz(m_host.report.pages, m_host.report.pageIndex, pcVysledky, tsVypocet, m_suppress);
}

void TStrankaVysledku::Tisk(TRichEditor *e)
{
    tTiskProtokolu tisk(e->Document(), tOkrajeTisku::FromSettings());
    tisk.Hint = m_host.hint;
    // Counted before the dialog opens, because the dialog needs the page range.
    const int pages = tisk.PocetStran();
    QPrinter printer;
    printer.setDocName(TitulTiskuProtokolu(QFileInfo(projectFile()).fileName()));
    // The dialog offers every page: from the first to the last.
    if (pages > 0)
        printer.setFromTo(1, pages);
    if (!PrintDialog(printer, pages))
        return;
    if (pages == 0) {
        QApplication::beep();
        return;
    }
    int from = 1, to = pages;
    // The range applies only if the user chose one, and it is clamped to the pages there are: with
    // 5 pages, a choice of 3 to 9 prints 3 to 5.
    if (printer.printRange() == QPrinter::PageRange) {
        from = qMax(1, printer.fromPage());
        to = qMin(pages, printer.toPage());
    }
    if (!tisk.Tiskni(printer, from, to))
        throw Exception(QStringLiteral("Protokol nelze vytisknout."));
}

void TStrankaVysledku::Nahled(TRichEditor *e)
{
    if (e->Document().body()->isEmpty()) {
        QApplication::beep();
        return;
    }
    tTiskProtokolu tisk(e->Document(), tOkrajeTisku::FromSettings());
    tisk.Hint = m_host.hint;
    const QString title = TitulTiskuProtokolu(QFileInfo(projectFile()).fileName());
    // The preview is opened inside the callback, so that tisk and the job it hands over exist for
    // as long as ShowPreview runs.
    tisk.SeStrankami([&](PagedDocument &job) { ShowPreview(title, job); });
}

void TStrankaVysledku::Kopiruj(TRichEditor *e)
{
    KopirujProtokol(e);
}

void TStrankaVysledku::UlozDoSouboru(TRichEditor *e)
{
    const QFileInfo f(projectFile());
    // The project's folder and name without its last suffix: /stavby/dum.x proposes /stavby/dum. A
    // project without a file name proposes nothing.
    const QString proposed = projectFile().isEmpty() ? QString() : f.dir().filePath(f.completeBaseName());
    const QString name = SaveDialog(proposed);
    if (!name.isEmpty())
        UlozVysledkyRtf(e->Document(), name);
}

void TStrankaVysledku::DoEditoru(TRichEditor *e)
{
    const QString dir = m_host.report.reportDir ? m_host.report.reportDir() : QString();
    // The external program gets a file written from the document, so what is edited there does not
    // come back to the page. Without a reportDir callback the folder is passed empty.
    const QString name = UlozVysledkyProEditor(e->Document(), dir, projectFile());
    if (!OpenInApplication(name))
        throw Exception(Format(QStringLiteral("Soubor \"%s\" nelze otevřít."), {name}));
}
