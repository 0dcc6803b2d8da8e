// The main window's commands on the active project window's pages, the
// database, the template and the help, the drag targets, the window list and
// the spell checker shared by every rich-text editor.

#include "MainCommands.h"

#include "ControlBinding.h"
#include "DatabaseModule.h"
#include "Errors.h"
#include "FormatTools.h"
#include "Functions.h"
#include "HelpDialog.h"
#include "IniMain.h"
#include "JustListBox.h"
#include "MainDB.h"
#include "MainWindow.h"
#include "Nastaveni.h"
#include "ProjectCommands.h"
#include "ProjectWindow.h"
#include "RichEditor.h"
#include "ShowDialog.h"
#include "SlotGuard.h"
#include "SpellChecker.h"
#include "SyncSchedule.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <optional>

namespace {

// The commands whose work lives above the shell: off until it is given.
const QStringList kHooked = {
    QStringLiteral("acDatabzeotvor1"), QStringLiteral("acsbRPT"),  QStringLiteral("acTemplateDefine"),
    QStringLiteral("acTemplate"),      QStringLiteral("acFillDemoTexts"),
};

// A button of the tool bar "Přesunout do..." that takes an item dragged
// from an editable list box.
class TDragTarget : public QToolButton
{
public:
    // The target number is the one AcceptsDrop and DropOn understand. The commands object is
    // borrowed, not owned.
    TDragTarget(int target, TMainCommands *commands) : m_target(target), m_commands(commands)
    {
        // Without this Qt sends the button no drag or drop events at all.
        setAcceptDrops(true);
    }

protected:
    // QDragEnterEvent derives from QDragMoveEvent, so one helper answers both.
    void dragEnterEvent(QDragEnterEvent *event) override { accept(event); }
    void dragMoveEvent(QDragMoveEvent *event) override { accept(event); }
    void dropEvent(QDropEvent *event) override
    {
        // Null for a drag from another program; AcceptsDrop finds no list then and refuses it.
        auto *source = qobject_cast<QWidget *>(event->source());
        if (!TMainCommands::AcceptsDrop(m_target, source)) {
            event->ignore();
            return;
        }
        // Reports a copy whatever was proposed. A source list that saw a completed move could
        // remove the item itself, while here removal is left to DropOn.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        // Qt does not support exceptions leaving an event handler, so the command runs guarded
        // here just as the menu actions do.
        RunGuarded([&] { m_commands->DropOn(m_target, source); });
    }

private:
    void accept(QDragMoveEvent *event)
    {
        // The same test decides on entering, moving and dropping, so the pointer does not promise
        // a drop that is then refused.
        if (TMainCommands::AcceptsDrop(m_target, qobject_cast<QWidget *>(event->source())))
            event->acceptProposedAction();
        else
            event->ignore();
    }

    // Position in the table of addDragTargets and at the same time the case in DropOn.
    int m_target;
    TMainCommands *m_commands;
};

// A single callback shared by all TMainCommands objects. As a local static it is created at first
// use, so SetSetup can be called before any command object exists.
std::function<void(TMainCommands &)> &setupProc()
{
    static std::function<void(TMainCommands &)> setup;
    return setup;
}

// Climbs from w itself, so a child of the list, such as its viewport, also leads to the list.
// Gives null for a null widget.
TJustListBox *listOf(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget())
        if (auto *l = qobject_cast<TJustListBox *>(p))
            return l;
    return nullptr;
}

} // namespace

// The comparison leaves a checker set by somebody else in place. This body runs before the members
// are destroyed, so the editors are detached while m_speller still exists.
TMainCommands::~TMainCommands()
{
    // The editors outlive the commands only on the way out; they must not
    // ask a checker that is gone.
    if (TRichEditor::SpellChecker() == m_speller.get())
        TRichEditor::SetSpellChecker(nullptr);
}

// Has to be called before the main window's commands are constructed, because addMoreCommands runs
// the callback once at its end. Commands that already exist are not set up afterwards.
void TMainCommands::SetSetup(std::function<void(TMainCommands &)> setup)
{
    setupProc() = std::move(setup);
}

// UpdateActions asks this for each action; the names in kHooked therefore have to match those
// given to add.
bool TMainCommands::needsHandler(const QString &action)
{
    return kHooked.contains(action);
}

// An empty function takes the handler away, which switches a hooked command off again.
void TMainCommands::SetHandler(const QString &action, std::function<void()> handler)
{
    if (handler)
        m_handlers.insert(action, std::move(handler));
    else
        m_handlers.remove(action);
    // Shows the change at once instead of at the next tick of the timer.
    UpdateActions();
}

// The handler is looked up when the command is triggered, so one that was replaced later is the
// one that runs. Without a handler nothing happens.
void TMainCommands::runHandler(const QString &action)
{
    const auto it = m_handlers.constFind(action);
    if (it != m_handlers.constEnd())
        (*it)();
}

// Asked anew for each command, since the active window changes; callers have to expect null.
IProjectCommands *TMainCommands::ProjectCommands() const
{
    T_MainVyp *w = m_main->ActiveProject();
    return w ? w->Commands() : nullptr;
}

// Creates the checker and offers it to the rich-text editors. One that could not be opened stays
// in m_speller but is not given to them, so CheckSpelling then finds no checker and returns false.
void TMainCommands::startSpelling()
{
    // The user's own words live beside the databases, so that they follow
    // the user's data rather than the program.
    const QString userDic = QDir(m_main->DatabaseDir()).filePath(QStringLiteral("UserSpell.dic"));
    m_speller = std::make_unique<tSpellChecker>(ProgramDir(), userDic);
    TRichEditor::SetSpellChecker(m_speller->IsOpen() ? m_speller.get() : nullptr);
}

// Brings a main page to the front and, when subPage names a widget, the tab inside it as well.
// Without a project, or with an index past the last page, nothing changes.
void TMainCommands::showPage(int page, const char *subPage)
{
    T_MainVyp *w = m_main->ActiveProject();
    if (!w || page >= w->pcMain->count())
        return;
    w->pcMain->setCurrentIndex(page);
    if (!subPage)
        return;
    // QTabWidget keeps its pages inside an inner stack, so the direct parent of a page is not the
    // tab widget and the loop has to climb to the nearest one.
    if (auto *sub = w->findChild<QWidget *>(QLatin1String(subPage)))
        for (QWidget *p = sub->parentWidget(); p; p = p->parentWidget())
            if (auto *tabs = qobject_cast<QTabWidget *>(p)) {
                tabs->setCurrentWidget(sub);
                break;
            }
}

// Runs each time the submenu is about to open, so the list needs no update when windows open,
// close or change their names. Subwindows that hold something other than a project are left out.
void TMainCommands::fillWindowList(QMenu *menu)
{
    // Also deletes the actions of the previous opening, as the menu owns them, and their
    // connections go with them.
    menu->clear();
    QMdiArea *area = m_main->ClientArea;
    for (QMdiSubWindow *s : area->subWindowList()) {
        auto *w = qobject_cast<T_MainVyp *>(s->widget());
        if (!w)
            continue;
        // A project without a file name yet is listed under its window title.
        QAction *a = menu->addAction(w->FileName().isEmpty() ? w->windowTitle() : QDir::toNativeSeparators(w->FileName()));
        a->setCheckable(true);
        // The work area reports no active subwindow while the focus is outside it; the active
        // project then gets the check mark instead.
        a->setChecked(s == area->activeSubWindow() || (!area->activeSubWindow() && w == m_main->ActiveProject()));
        // The subwindow may be closed between the filling of the list and the click; the guarded
        // pointer is null then.
        QPointer<QMdiSubWindow> sub(s);
        connect(a, &QAction::triggered, this, [area, sub] {
            if (!sub)
                return;
            // Activating alone would leave a minimised window as an icon.
            if (sub->isMinimized())
                sub->showNormal();
            area->setActiveSubWindow(sub);
        });
    }
}

// Needs a list box at or above the source with a current row; a row of -1 means that no item is
// current.
bool TMainCommands::AcceptsDrop(int target, QWidget *source)
{
    TJustListBox *list = listOf(source);
    if (!list || list->currentRow() < 0)
        return false;
    // Printing asks for more than the other targets: the tag of the list has to stand for a part
    // that can be printed.
    if (target == 0)
        return PrintPartForTag(ControlTag(list)) != TPrintPart::None;
    return true;
}

// Checks again although the drop was already tested, because the print command calls it directly
// with the focused widget, which may be null or no list at all. Past the check, list is not null.
void TMainCommands::DropOn(int target, QWidget *source)
{
    TJustListBox *list = listOf(source);
    if (!AcceptsDrop(target, source))
        return;
    switch (target) {
    case 0:
        if (IProjectCommands *p = ProjectCommands())
            p->PrintPart(PrintPartForTag(ControlTag(list)));
        break;
    case 1:
        if (T_MainVyp *w = m_main->ActiveProject())
            w->RunCommand(17, list);
        break;
    // The bin uses the same hook as the command for removing an item, so both delete in the same
    // way. A list without the hook keeps its item.
    default:
        if (list->OnBeforeDelete)
            list->OnBeforeDelete(list);
        break;
    }
}

// Makes the bar with one button for each target. It starts hidden and is shown by the action
// acmnKos in the View menu.
void TMainCommands::addDragTargets()
{
    QToolBar *bar = m_main->addToolBar(QStringLiteral("Přesunout do..."));
    bar->setObjectName(QStringLiteral("tbPresun"));
    const struct {
        const char *name, *caption, *hint;
    } targets[] = {
        {"tbDoTisku", "Do tisku", "Přetáhněte sem položku seznamu a vytiskne se"},
        {"tbDoSchranky", "Do schránky", "Přetáhněte sem položku seznamu a zkopíruje se do schránky"},
        {"tbDoKose", "Do koše", "Přetáhněte sem položku seznamu a vymaže se"},
    };
    // The index is the target number itself, so the rows of the table must keep the order print,
    // clipboard, bin that DropOn expects.
    for (int i = 0; i < 3; ++i) {
        auto *b = new TDragTarget(i, this);
        b->setObjectName(QLatin1String(targets[i].name));
        b->setText(QString::fromUtf8(targets[i].caption));
        b->setToolTip(QString::fromUtf8(targets[i].hint));
        bar->addWidget(b);
    }
    bar->hide();
}

// Continues the constructor and relies on what that has already made: the Output menu, the three
// format bars, the import action and Tools. Menus and bars that may be missing are tested before
// use.
void TMainCommands::addMoreCommands()
{
    auto guarded = [this](QAction *a, std::function<void()> f) {
        connect(a, &QAction::triggered, this, [f] { RunGuarded(f); });
    };
    // Runs f on the project that is active when the command is triggered, and does nothing when
    // there is none or it has no pages.
    auto project = [this](const std::function<void(IProjectCommands &)> &f) {
        if (IProjectCommands *p = ProjectCommands())
            f(*p);
    };
    startSpelling();

    // File menu: the default settings of new projects.
    QAction *upravit = add("acUpravit1", QStringLiteral("Upravit..."));
    QAction *vymazat = add("acVymazat1", QStringLiteral("Obnovit..."));
    if (QMenu *file = menu("mnSoubor")) {
        QMenu *vychozi = new QMenu(QStringLiteral("Výchozí nastavení"), file);
        vychozi->setObjectName(QStringLiteral("mnVychoziNastaveni"));
        vychozi->addActions({upravit, vymazat});
        // The constructor has already placed the import action in the File menu, so the submenu
        // for new projects lands directly above it.
        file->insertMenu(Action(QStringLiteral("acmnImport")), vychozi);
    }
    guarded(upravit, [this] { m_main->OpenCalculation(m_main->DefaultFileName); });
    guarded(vymazat, [this] {
        if (m_main->Ask(QStringLiteral("Potvrzení"), QStringLiteral("Opravdu chcete obnovit původní výchozí nastavení?"),
                        MB_YESNO | MB_ICONQUESTION)
            != mrYes)
            return;
        const QString def = m_main->DefaultFileName;
        if (QFileInfo::exists(def))
            BackupToHistory(def, false, {});
        // Nothing is written between open and commit, so the defaults file ends up empty rather
        // than deleted. The copy for the history is made before this, while the old contents are
        // still there.
        QSaveFile f(def);
        if (!f.open(QIODevice::WriteOnly) || !f.commit())
            throw Exception(QStringLiteral("Soubor \"%1\" nelze přepsat.").arg(QDir::toNativeSeparators(def)));
    });

    // Edit menu.
    QAction *recalc = add("acRecalc", QStringLiteral("Přepočíst"), QKeySequence(Qt::CTRL | Qt::Key_F5));
    guarded(recalc, [this] {
        // Only a focused list widget is recalculated; with the focus anywhere else the shortcut
        // does nothing.
        QWidget *w = QApplication::focusWidget();
        if (qobject_cast<QListWidget *>(w))
            if (T_MainVyp *p = m_main->ActiveProject())
                p->RunCommand(20, w);
    });
    // The action becomes the fourth entry. In a shorter menu value(3) is null, and Qt then appends
    // it.
    if (QMenu *edit = menu("mnEdit"))
        edit->insertAction(edit->actions().value(3), recalc);

    // View menu.
    QToolBar *fileBar = m_main->findChild<QToolBar *>(QStringLiteral("tbSoubor"));
    QAction *soubory = add("acmnSoubory", QStringLiteral("&Nástrojovou lištu    "));
    QAction *kos = add("acmnKos", QStringLiteral("Nástroje"));
    QAction *sklad = add("acPnBlock", QStringLiteral("Sklad textů"));
    QAction *mistnosti = add("acmnAllMistnosti", QStringLiteral("Všechny místnosti..."), QKeySequence(Qt::CTRL | Qt::Key_M));
    QAction *vysledky = add("acZobrazitVysledkyVypoctu", QStringLiteral("Výsledky výpočtu"), QKeySequence(Qt::ALT | Qt::Key_1));
    QAction *vsechny = add("acZobrazitVsechnyVypocty", QStringLiteral("Výsledky všech výpočtů"), QKeySequence(Qt::ALT | Qt::Key_2));
    QAction *vystup = add("acZobrazitVystupZSablony", QStringLiteral("Kompletní výstup z šablony"), QKeySequence(Qt::ALT | Qt::Key_3));
    for (QAction *a : {soubory, kos, sklad})
        a->setCheckable(true);
    addDragTargets();
    // Has to follow addDragTargets, which creates the bar; looked up earlier it would be null and
    // the action for the bar would have no effect.
    QToolBar *presun = m_main->findChild<QToolBar *>(QStringLiteral("tbPresun"));
    if (QMenu *view = menu("mnZobrazit")) {
        view->insertActions(view->actions().value(0), {soubory, kos});
        view->addSeparator();
        view->addActions({sklad, mistnosti});
        view->addSeparator();
        view->addActions({vysledky, vsechny, vystup});
        // The marks are set when the menu opens, because the bars can also be shown or hidden
        // without these actions, for instance from Qt's own tool bar menu.
        connect(view, &QMenu::aboutToShow, this, [this, fileBar, presun, soubory, kos, sklad] {
            soubory->setChecked(fileBar && fileBar->isVisible());
            kos->setChecked(presun && presun->isVisible());
            IProjectCommands *p = ProjectCommands();
            sklad->setChecked(p && p->CheckBoxSekce());
        });
    }
    guarded(soubory, [fileBar] {
        // Goes by the real visibility of the bar and not by the check mark, which may be out of
        // date when the action runs.
        if (fileBar)
            fileBar->setVisible(!fileBar->isVisible());
    });
    guarded(kos, [presun] {
        if (presun)
            presun->setVisible(!presun->isVisible());
    });
    guarded(sklad, [project] { project([](IProjectCommands &p) { p.SetCheckBoxSekce(!p.CheckBoxSekce()); }); });
    guarded(mistnosti, [project] { project([](IProjectCommands &p) { p.ShowAllMistnosti(); }); });
    guarded(vysledky, [this] { showPage(T_MainVyp::kVysledky, "tsVypocet"); });
    guarded(vsechny, [this] { showPage(T_MainVyp::kVysledky, "tsVypocetAll"); });
    guarded(vystup, [this] { showPage(T_MainVyp::kZprava, nullptr); });

    // Tools menu.
    QAction *addItem = add("acAddItem", QStringLiteral("Přidat položku"));
    QAction *delItem = add("acDelItem", QStringLiteral("Odstranit položku"));
    QAction *print = add("acPrint", QStringLiteral("Tisknout položku"));
    QAction *otvory = add("acDatabzeotvor1", QStringLiteral("Databáze otvorů..."));
    QAction *editDB = add("acEditDB", QStringLiteral("Databáze konstrukcí..."));
    QAction *updateDB = add("acUpdateDB", QStringLiteral("Aktualizovat databázi"));
    QAction *updateFull = add("acUpdateDBFull", QStringLiteral("Aktualizovat celou databázi"));
    QAction *publicDB = add("acPublicDB", QStringLiteral("Publikovat data"));
    QAction *repair = add("Action1", QStringLiteral("Opravit data"));
    QMenu *nastroje = new QMenu(QStringLiteral("&Nástroje"), m_main);
    nastroje->setObjectName(QStringLiteral("mnNastroje"));
    nastroje->addActions({addItem, delItem, print});
    nastroje->addSeparator();
    nastroje->addActions({otvory, editDB, updateDB, updateFull, publicDB});
    nastroje->addSeparator();
    nastroje->addAction(repair);
    // The database commands once more on a bar of their own, hidden until
    // the user shows it.
    QToolBar *tbDatabaze = m_main->addToolBar(QStringLiteral("Databáze"));
    tbDatabaze->setObjectName(QStringLiteral("tbDatabaze"));
    tbDatabaze->addActions({editDB, updateDB, updateFull, publicDB, otvory});
    tbDatabaze->hide();
    // Evaluated when a command is triggered, so the command acts on the list that has the focus at
    // that moment.
    auto focusedList = [] { return qobject_cast<TJustListBox *>(QApplication::focusWidget()); };
    guarded(addItem, [focusedList] {
        // The list itself has no say beyond its hook: without OnBeforeInsert the command does
        // nothing.
        if (TJustListBox *l = focusedList(); l && l->OnBeforeInsert)
            l->OnBeforeInsert(l);
    });
    guarded(delItem, [focusedList] {
        if (TJustListBox *l = focusedList(); l && l->OnBeforeDelete)
            l->OnBeforeDelete(l);
    });
    // The same path as a drop on the print target, including its check of the list and its tag.
    guarded(print, [this] { DropOn(0, QApplication::focusWidget()); });
    guarded(otvory, [this] { runHandler(QStringLiteral("acDatabzeotvor1")); });
    guarded(editDB, [this] { EditDatabase(m_main); });
    // An empty quick leaves the choice to the stored configuration, a given one overrides it.
    // Without a database module or its synchronisation the command does nothing.
    auto runUpdate = [this](bool publicDb, std::optional<bool> quick) {
        auto *db = dynamic_cast<TDatabaseModule *>(m_main->Database());
        if (!db || !db->Sync())
            return;
        // Stays true when there is no settings database to ask. Otherwise a TypUpdate of "1" gives
        // true, while "0", a missing entry or text that is not a number gives false.
        bool q = true;
        if (quick)
            q = *quick;
        else if (ISettingsDatabase *s = db->SettingsDatabase())
            q = s->ReadConfig(QStringLiteral("TypUpdate"), QStringLiteral("0")).toInt() == 1;
        db->Sync()->RunUpdateByCommand(publicDb, q);
    };
    guarded(updateDB, [runUpdate] { runUpdate(false, std::nullopt); });
    guarded(updateFull, [runUpdate] { runUpdate(false, true); });
    guarded(publicDB, [runUpdate] { runUpdate(true, std::nullopt); });
    guarded(repair, [project] { project([](IProjectCommands &p) { p.RepairData(); }); });

    // Constructions menu and tool bar.
    struct Konstrukce {
        const char *name, *caption, *barCaption;
        QKeyCombination key;
        // The flags are read in a fixed order: use decides first, and empty matters only when use
        // is false.
        bool dvere, empty, use;
    };
    // The tool bar shows the short captions; the menu and the tips the full ones.
    const Konstrukce konstrukce[] = {
        {"acAddKonstrukce", "Přidat konstrukci z databáze", "Konstrukce z DB", Qt::CTRL | Qt::ALT | Qt::Key_K, false, false, false},
        {"acAddDvere", "Přidat uzávěr z databáze", "Uzávěr z DB", Qt::CTRL | Qt::ALT | Qt::Key_U, true, false, false},
        {"acAddEmptyKonstrukce", "Přidat vlastní konstrukci", "Vlastní konstrukce", {}, false, true, false},
        {"acAddEmptyDvere", "Přidat vlastní uzávěr", "Vlastní uzávěr", {}, true, true, false},
        {"acAddUseKonstrukce", "Přidat použitou konstrukci", "Použitá konstrukce", Qt::CTRL | Qt::ALT | Qt::Key_P, false, false, true},
        {"acAddUseDvere", "Přidat použitý uzávěr", "Použitý uzávěr", Qt::CTRL | Qt::ALT | Qt::Key_Z, true, false, true},
    };
    QMenu *mnKonstrukce = new QMenu(QStringLiteral("&Konstrukce"), m_main);
    mnKonstrukce->setObjectName(QStringLiteral("mnKonstrukce"));
    QToolBar *tbKonstrukce = m_main->addToolBar(QStringLiteral("Konstrukce"));
    tbKonstrukce->setObjectName(QStringLiteral("tbKonstrukce"));
    for (const Konstrukce &k : konstrukce) {
        // A row with {} as its key equals the default combination and is turned into an empty
        // sequence, so add sets no shortcut for it.
        QAction *a = add(k.name, QString::fromUtf8(k.caption), k.key == QKeyCombination() ? QKeySequence() : QKeySequence(k.key));
        a->setIconText(QString::fromUtf8(k.barCaption));
        mnKonstrukce->addAction(a);
        tbKonstrukce->addAction(a);
        // Copied out of the row because the action outlives the local table; a reference to k kept
        // in the slot would dangle.
        const bool dvere = k.dvere, empty = k.empty, use = k.use;
        guarded(a, [project, dvere, empty, use] {
            // Capturing by reference is enough here, as project calls the function before it
            // returns.
            project([&](IProjectCommands &p) {
                if (use)
                    p.NewUseMaterial(dvere);
                else
                    p.NewMaterial(dvere, empty);
            });
        });
    }

    // Output menu.
    QAction *rpt = add("acsbRPT", QStringLiteral("Generovat výstup z šablony"), QKeySequence(Qt::Key_F9));
    QAction *define = add("acTemplateDefine", QStringLiteral("Definice šablony"));
    define->setIconText(QStringLiteral("Struktura PBŘ"));
    rpt->setIconText(QStringLiteral("Generovat výstup"));
    QAction *sablona = add("acTemplate", QStringLiteral("Upravit šablonu"));
    QAction *refresh = add("acRefreshTemplate", QStringLiteral("Aktualizovat"));
    QAction *spelling = add("Action2", QStringLiteral("Kontrola pravopisu"), QKeySequence(Qt::Key_F8));
    guarded(rpt, [this, rpt] {
        // Blocks a second start at once. The timer may go on deciding the enabled state while the
        // report runs, and m_inReport is what tells the rules about it.
        rpt->setEnabled(false);
        m_inReport = true;
        struct Done {
            TMainCommands *c;
            ~Done()
            {
                // The flag has to be cleared before the update, which reads it through
                // CurrentState. Being in a destructor, both steps also happen when the handler
                // throws.
                c->m_inReport = false;
                c->UpdateActions();
            }
        } done{this};
        runHandler(QStringLiteral("acsbRPT"));
    });
    guarded(define, [this] { runHandler(QStringLiteral("acTemplateDefine")); });
    guarded(sablona, [this] {
        // While this is set, Tools->Blocked answers true. The guard below clears it on each way
        // out, an exception included; left set, it would keep the format tools blocked.
        InEditTemplate = true;
        const auto done = qScopeGuard([this] { InEditTemplate = false; });
        runHandler(QStringLiteral("acTemplate"));
    });
    guarded(refresh, [this] { m_main->FillTemplateList(); });
    guarded(spelling, [this] { CheckSpelling(); });
    // The template commands go above the entry for mailing the template, separated by a line. The
    // two new menus are inserted one after the other before Output, which gives the order Tools,
    // Constructions, Output.
    if (QMenu *vystupMenu = m_main->findChild<QMenu *>(QStringLiteral("mnVystup"))) {
        QAction *first = vystupMenu->actions().value(0);
        vystupMenu->insertActions(first, {rpt, define, sablona, refresh});
        vystupMenu->insertSeparator(first);
        vystupMenu->addSeparator();
        vystupMenu->addAction(spelling);
        m_main->menuBar()->insertMenu(vystupMenu->menuAction(), nastroje);
        m_main->menuBar()->insertMenu(vystupMenu->menuAction(), mnKonstrukce);
    }
    if (QToolBar *templateBar = m_main->findChild<QToolBar *>(QStringLiteral("tbSablona")))
        templateBar->addActions({rpt, define, refresh});

    // Windows menu: the list of the project windows.
    if (QMenu *windows = menu("mnOkna")) {
        QMenu *list = windows->addMenu(QStringLiteral("Seznam oken"));
        list->setObjectName(QStringLiteral("dxBarListWindows"));
        connect(list, &QMenu::aboutToShow, this, [this, list] { fillWindowList(list); });
    }

    // Help menu.
    QAction *historie = add("acHistorieverz1", QStringLiteral("&Historie verzí..."));
    QAction *demo = add("acFillDemoTexts", QStringLiteral("Naplň demo texty..."));
    QAction *napoveda = add("acPopisjednotlivchpoloek1", QStringLiteral("&Nápověda k programu"), QKeySequence(Qt::Key_F1));
    guarded(historie, [] { OpenUrl(QUrl::fromLocalFile(QDir(ProgramDir()).filePath(QStringLiteral("Historie.txt")))); });
    guarded(demo, [this] { runHandler(QStringLiteral("acFillDemoTexts")); });
    // The focused control's page; without a caption, since the window with
    // the focus is the main window for every project, and its caption would
    // stand for every keyword the help list does not know.
    guarded(napoveda, [] { CallHelp(HelpKeywordOf(QApplication::focusWidget()), QString()); });
    if (QMenu *help = menu("mnPomoc")) {
        // The constructor has already put the notes submenu at the top, so the help and the
        // version history go above it, followed by a separator.
        QAction *first = help->actions().value(0);
        help->insertActions(first, {napoveda, historie});
        help->insertSeparator(first);
        help->addSeparator();
        help->addAction(demo);
    }

    // The template editor's rich-text actions on the bound editor, on a row
    // of their own below the program's commands.
    m_main->addToolBarBreak();
    // addToolBar on a bar the window already has only moves it, here to the row just begun. The
    // order of the names is the order on that row.
    for (const char *name : {"tbPismo", "tbText", "tbStyl"})
        if (QToolBar *bar = m_main->findChild<QToolBar *>(QLatin1String(name)))
            m_main->addToolBar(bar);
    // The editing and paragraph bars on a row of their own, so that at a
    // width of 1024 pixels no bar hides its end behind "»".
    m_main->addToolBarBreak();
    QToolBar *editorBar = m_main->addToolBar(QStringLiteral("Editor"));
    editorBar->setObjectName(QStringLiteral("tbEditor"));
    // The action lists come from the shared format tools, so these buttons work on whichever
    // editor is bound at the time.
    editorBar->addActions(Tools->EditActions);
    QToolBar *odstavec = m_main->addToolBar(QStringLiteral("Odstavec"));
    odstavec->setObjectName(QStringLiteral("tbOdstavec"));
    odstavec->addActions(Tools->ParagraphActions);
    if (QToolBar *text = m_main->findChild<QToolBar *>(QStringLiteral("tbText")))
        text->addActions(Tools->TextActions);
    QToolBar *vlozit = m_main->addToolBar(QStringLiteral("Vložit"));
    vlozit->setObjectName(QStringLiteral("tbVlozit"));
    vlozit->addActions(Tools->InsertActions);
    vlozit->hide();
    if (QToolBar *styl = m_main->findChild<QToolBar *>(QStringLiteral("tbStyl")))
        styl->addActions(Tools->StyleActions);
    // The constructions' commands on the last row.
    m_main->addToolBarBreak();
    // The bar was created earlier together with its actions and is only moved to this last row.
    m_main->addToolBar(tbKonstrukce);

    // Comes last because the callback may call SetHandler, which updates the filed actions and
    // reads Tools through CurrentState. An empty callback is skipped.
    if (setupProc())
        setupProc()(*this);
}

// Shows one word with its suggestions and returns the button pressed. Closing the window in
// another way, such as with Escape, counts as Konec and so ends the whole check.
TMainCommands::TSpellAnswer TMainCommands::spellDialog(const QString &word, const QStringList &suggestions,
                                                       QString &replacement)
{
    QDialog d(m_main);
    d.setObjectName(QStringLiteral("SpellForm"));
    d.setWindowTitle(QStringLiteral("Kontrola pravopisu"));
    auto *l = new QVBoxLayout(&d);
    // The label shows rich text, so the word is escaped; otherwise a < or & in it could be taken
    // as markup.
    l->addWidget(new QLabel(QStringLiteral("Neznámé slovo: <b>%1</b>").arg(word.toHtmlEscaped()), &d));
    auto *list = new QListWidget(&d);
    list->setObjectName(QStringLiteral("lbNavrhy"));
    list->addItems(suggestions);
    // The first suggestion is chosen in advance, so that it can be accepted with a single click.
    if (list->count() > 0)
        list->setCurrentRow(0);
    l->addWidget(list);
    auto *buttons = new QDialogButtonBox(&d);
    TSpellAnswer answer = TSpellAnswer::Konec;
    auto button = [&](const QString &caption, TSpellAnswer code) {
        // A button with the action role does not close the dialog by itself, so the slot stores
        // the answer and then accepts.
        QPushButton *b = buttons->addButton(caption, QDialogButtonBox::ActionRole);
        connect(b, &QPushButton::clicked, &d, [&answer, &d, code] {
            answer = code;
            d.accept();
        });
        return b;
    };
    // A replacement can only come from the list, so without suggestions there is nothing to change
    // the word to.
    button(QStringLiteral("&Změnit"), TSpellAnswer::Zmenit)->setEnabled(list->count() > 0);
    button(QStringLiteral("&Přeskočit"), TSpellAnswer::Preskocit);
    button(QStringLiteral("&Ignorovat vše"), TSpellAnswer::IgnorovatVse);
    button(QStringLiteral("Přidat do &slovníku"), TSpellAnswer::Pridat);
    buttons->addButton(QStringLiteral("&Konec"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    l->addWidget(buttons);
    if (d.exec() != QDialog::Accepted)
        return TSpellAnswer::Konec;
    // Filled in for each accepted answer, not just for a change; CheckSpelling uses it only for
    // Zmenit.
    if (QListWidgetItem *item = list->currentItem())
        replacement = item->text();
    return answer;
}

// Walks the text from its start, selects each unknown word and asks what to do with it. Returns
// true when the end is reached and also when the user stops earlier; false means only that there
// was no editor or no checker.
bool TMainCommands::CheckSpelling()
{
    TRichEditor *editor = Tools ? Tools->ActiveEditor() : nullptr;
    tSpellChecker *checker = TRichEditor::SpellChecker();
    if (!editor || !checker)
        return false;
    int from = 0;
    for (;;) {
        // The text is fetched again in each round, since a replacement may have changed it. A
        // negative start means that no unknown word is left.
        const auto [start, length] = checker->NextMisspelt(editor->toPlainText(), from);
        if (start < 0) {
            m_main->Ask(QStringLiteral("Kontrola pravopisu"), QStringLiteral("Kontrola pravopisu je dokončena."),
                        MB_OK | MB_ICONASTERISK);
            return true;
        }
        QTextCursor c(editor->document());
        c.setPosition(start);
        // Moving with the anchor kept selects the word, which shows it to the user and lets
        // insertText replace it.
        c.setPosition(start + length, QTextCursor::KeepAnchor);
        editor->setTextCursor(c);
        editor->ensureCursorVisible();
        const QString word = c.selectedText();
        QString replacement;
        const TSpellAnswer answer = SpellAsk ? SpellAsk(word, checker->Suggest(word), replacement)
                                             : spellDialog(word, checker->Suggest(word), replacement);
        // By default the search goes on behind the word, so a skipped one is not found a second
        // time.
        from = start + length;
        switch (answer) {
        case TSpellAnswer::Konec:
            return true;
        case TSpellAnswer::Zmenit:
            // A word of 4 letters at position 10 replaced by one of 6 leaves the cursor at 16, and
            // the search continues there instead of at 14; the inserted text is not checked
            // itself. An empty replacement or a read-only editor leaves the word as it is.
            if (!replacement.isEmpty() && !editor->isReadOnly()) {
                c.insertText(replacement);
                from = c.position();
            }
            break;
        case TSpellAnswer::IgnorovatVse:
            checker->IgnoreAll(word);
            // The checker now judges this word differently, so the editor has to check its text
            // again.
            editor->Recheck();
            break;
        case TSpellAnswer::Pridat:
            checker->AddWord(word);
            editor->Recheck();
            break;
        case TSpellAnswer::Preskocit:
            break;
        }
    }
}
