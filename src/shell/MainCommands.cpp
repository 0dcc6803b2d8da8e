/*
 * Builds the main window's further menus, tool bars and actions and carries out the file, window,
 * settings, calculator and system commands. The constructor files its actions under their object
 * names in m_actions, connects them to guarded slots and then hands over to addMoreCommands, which
 * needs the menus and format tools made before it. From then on a timer calls UpdateActions, which
 * takes one snapshot of the program with CurrentState and applies the command rules to the filed
 * actions. Commands look up the active project at the moment they run, so no project window is
 * remembered between them.
 */
#include "MainCommands.h"

#include "EditNew.h"
#include "Errors.h"
#include "Functions.h"
#include "IniMain.h"
#include "JustListBox.h"
#include "Import.h"
#include "DatabaseModule.h"
#include "Kalkulacka.h"
#include "ProjectCommands.h"
#include "SpellChecker.h"
#include "SyncSchedule.h"
#include "About.h"
#include "Nastaveni.h"
#include "Pripominka.h"
#include "HintPause.h"
#include "PrintOptions.h"
#include "MainWindow.h"
#include "ObnovaZHistorie.h"
#include "ProjectDocuments.h"
#include "ProjectMail.h"
#include "ProjectWindow.h"
#include "ShellCommands.h"
#include "HelpDialog.h"
#include "ShowDialog.h"
#include "SysInfo.h"
#include "ControlBinding.h"
#include "FormatTools.h"
#include "RichEditor.h"
#include "StyleChoice.h"
#include "StyleTemplateCombo.h"
#include "T_EditorFiles.h"
#include <QFontComboBox>
#include <QComboBox>
#include "SlotGuard.h"

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QToolBar>

#include <cmath>

namespace {

// The SUPER action writes under this section, and CurrentState and the Help menu read it back, so
// they have to name the same one.
const QString kProgram = QStringLiteral("Program");

// Starts at w itself and climbs the parents, so a subwindow is its own answer. Gives null for a
// null widget or one outside a work area; RestoreOlderVersion then closes the widget directly.
QMdiSubWindow *subWindowOf(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget())
        if (auto *s = qobject_cast<QMdiSubWindow *>(p))
            return s;
    return nullptr;
}

} // namespace

// Works in viewport coordinates. In a viewport 500 wide and 400 high, three icons of 200 by 30 go
// to (0, 370), (200, 370) and, since 400 + 200 exceeds 500, to (0, 340).
void ArrangeIcons(QMdiArea *area)
{
    // Only the minimised windows move: in a row along the bottom of the work
    // area from the left, a new row above when one is full. The others keep
    // where the user put them.
    const int width = area->viewport()->width();
    int x = 0;
    // The bottom edge of the current row, not its top: the height of each icon is taken off when
    // it is placed.
    int y = area->viewport()->height();
    int rowHeight = 0;
    // Creation order gives each icon the same place every time; the stacking order would shuffle
    // them whenever another window is activated.
    for (QMdiSubWindow *s : area->subWindowList(QMdiArea::CreationOrder)) {
        if (!s->isMinimized())
            continue;
        const QSize size = s->size();
        // An icon wider than the whole viewport still gets placed: at x = 0 the row is empty and
        // there is nothing to wrap away from.
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y -= rowHeight;
            rowHeight = 0;
        }
        // Icons of different heights share their bottom edge, and the tallest one decides how far
        // up the next row starts.
        rowHeight = qMax(rowHeight, size.height());
        s->move(x, y - size.height());
        x += size.width();
    }
}

// The order of the steps matters. The menus looked up here must already be in the menu bar, Tools
// must exist before addMoreCommands reads its action lists, and the first UpdateActions comes when
// all the actions are filed.
TMainCommands::TMainCommands(T_MainVelodan *main) : QObject(main), m_main(main)
{
    // Holds f by value, so the command lives as long as its connection. Several commands throw
    // Exception, and RunGuarded stands between them and Qt's signal delivery.
    auto guarded = [this](QAction *a, std::function<void()> f) {
        connect(a, &QAction::triggered, this, [f] { RunGuarded(f); });
    };
    QMdiArea *area = m_main->ClientArea;

    // File menu.
    QMenu *file = menu("mnSoubor");
    QAction *exitAction = m_main->acExit;
    QAction *obnovit = add("acObnovit", QStringLiteral("Obnovit starší verzi souboru..."));
    QAction *ikony = add("acObnovitIkony", QStringLiteral("Obnovit ikony souborů..."));
    QAction *setup = add("acSetup", QStringLiteral("Nastavení &programu..."));
    QAction *printer = add("acNastaventiskrny1", QStringLiteral("Nastavení &tiskárny..."));
    QAction *import = add("acmnImport", QStringLiteral("&Import ..."));
    // Each insert goes directly above Exit, so the calls read from top to bottom as the menu does:
    // import, older version, icons, separator, settings, printer, separator, Exit.
    if (file) {
        file->insertActions(exitAction, {import, obnovit, ikony});
        file->insertSeparator(exitAction);
        file->insertActions(exitAction, {setup, printer});
        file->insertSeparator(exitAction);
    }
    guarded(obnovit, [this] { RestoreOlderVersion(); });
    guarded(ikony, [this] { registerFileTypes(); });
    guarded(printer, [this] { printerSetup(); });
    guarded(setup, [this] { settingsDialog(); });
    guarded(import, [this] { ImportSouboru(&m_main->Settings(), m_main->DefaultFileName, m_main); });

    // Edit menu.
    QAction *kalk = add("acKalkulaka1", QStringLiteral("&Kalkulačka..."), QKeySequence(Qt::CTRL | Qt::Key_K));
    if (QMenu *edit = menu("mnEdit")) {
        edit->addSeparator();
        edit->addAction(kalk);
    }
    guarded(kalk, [this] { Kalkulacka(); });

    // Windows menu.
    QAction *tileH = add("acVodorovn1", QStringLiteral("Vodorovně    "));
    QAction *tileV = add("acSvisle1", QStringLiteral("Svisle    "));
    QAction *minAll = add("acMinimalizovat1", QStringLiteral("&Minimalizovat    "));
    QAction *restoreAll = add("acObnovit1", QStringLiteral("&Obnovit    "));
    QAction *closeAll = add("acZavt1", QStringLiteral("&Zavřít    "));
    QAction *arrange = add("acWindowArrangeItem", QStringLiteral("&Upravit ikony"));
    // These four actions belong to the main window and were not made by add. Filing them under
    // their object names puts them under UpdateActions like the rest.
    for (QAction *a : {m_main->acWindowCascadeItem, m_main->acFileSaveItem, m_main->acFileSaveAsItem,
                       m_main->acFileCloseItem})
        m_actions.insert(a->objectName(), a);
    if (QMenu *windows = menu("mnOkna")) {
        QMenu *tiles = windows->addMenu(QStringLiteral("Dlaždice"));
        tiles->addActions({tileH, tileV});
        QMenu *all = windows->addMenu(QStringLiteral("Všechny"));
        all->addActions({minAll, restoreAll, closeAll});
        windows->addAction(arrange);
    }
    // Side by side in one row, or stacked in one column.
    auto tile = [area](bool horizontal) {
        // With horizontal set, the windows take the full width and lie one above the other;
        // otherwise they take the full height and stand side by side.
        const QList<QMdiSubWindow *> subs = area->subWindowList();
        // The divisions by n below need at least one window.
        if (subs.isEmpty())
            return;
        const QSize size = area->viewport()->size();
        const int n = int(subs.size());
        for (int i = 0; i < n; ++i) {
            QMdiSubWindow *s = subs.at(i);
            // A minimised or maximised window leaves that state first, so that the new geometry
            // applies to it as a normal window.
            s->showNormal();
            // Positions multiply before they divide, so the rounding does not add up. Three
            // windows in a height of 100 start at 0, 33 and 66, each 33 high, which leaves one
            // pixel free at the bottom.
            if (horizontal)
                s->setGeometry(0, i * size.height() / n, size.width(), size.height() / n);
            else
                s->setGeometry(i * size.width() / n, 0, size.width() / n, size.height());
        }
    };
    guarded(tileH, [tile] { tile(true); });
    guarded(tileV, [tile] { tile(false); });
    // Stacking order lists the topmost window last, so the reverse walk minimises from the front
    // to the back.
    guarded(minAll, [area] {
        const QList<QMdiSubWindow *> subs = area->subWindowList(QMdiArea::StackingOrder);
        for (auto it = subs.crbegin(); it != subs.crend(); ++it)
            (*it)->showMinimized();
    });
    guarded(restoreAll, [area] {
        for (QMdiSubWindow *s : area->subWindowList(QMdiArea::StackingOrder))
            s->showNormal();
    });
    // Closes from the front to the back and stops at the first window that refuses, for example
    // because its closing was cancelled; the windows behind it stay open.
    guarded(closeAll, [area] {
        const QList<QMdiSubWindow *> subs = area->subWindowList(QMdiArea::StackingOrder);
        for (auto it = subs.crbegin(); it != subs.crend(); ++it)
            if (!(*it)->close())
                break;
    });
    guarded(arrange, [area] { ArrangeIcons(area); });

    // Output and help.
    QAction *sendTemplate = add("acSendTemplate", QStringLiteral("Odeslat šablonu e-mailem"));
    guarded(sendTemplate, [this] { this->sendTemplate(); });
    QAction *sendMail = add("acSendMail", QStringLiteral("Odeslat e-mailem"));
    guarded(sendMail, [this] {
        T_MainVyp *w = m_main->ActiveProject();
        // Both casts and tests may fail quietly: without an active project, or with a document of
        // another kind, there is nothing to mail.
        auto *d = w ? dynamic_cast<TProjectDocumentAdapter *>(&w->Document()) : nullptr;
        if (!d)
            return;
        // The window's own save writes its pages first; a declined one sends nothing.
        if (d->Zmena())
            w->Save(false);
        if (!d->Zmena())
            SendMail(d->Document());
    });
    QAction *pc = add("acOpotai1", QStringLiteral("O počítači..."));
    guarded(pc, [this] { computerInfo(); });
    QAction *super = add("acSUPER", QStringLiteral("SUPER režim"));
    super->setCheckable(true);
    // Qt flips a checkable action before it sends triggered, so isChecked is already the new
    // value.
    guarded(super, [this, super] { m_main->Settings().WriteBool(kProgram, QStringLiteral("SuperUser"), super->isChecked()); });
    QAction *notes = add("acPoznamky", QStringLiteral("Poznámky k programu..."));
    QAction *notesOut = add("acPoznamkyUlozit", QStringLiteral("Uložit poznámky do souboru..."));
    QAction *notesIn = add("acPoznamkyNacist", QStringLiteral("Načíst poznámky ze souboru..."));
    QAction *notesAdd = add("acPoznamkyPripojit", QStringLiteral("Připojit poznámky ze souboru..."));
    guarded(notes, [this] { PridejPripominku(m_main->Settings(), gVerzeProgramu, m_main->AktControl, m_main); });
    guarded(notesOut, [this] { ZapisPripominky(m_main->Settings(), gVerzeProgramu, m_main); });
    guarded(notesIn, [this] { NactiPripominky(m_main->Settings(), gVerzeProgramu, m_main); });
    guarded(notesAdd, [this] { PripojPripominky(m_main->Settings(), gVerzeProgramu, m_main); });
    if (QMenu *help = menu("mnPomoc")) {
        // Null when the Help menu is empty, in which case Qt appends instead of inserting.
        // Otherwise the notes submenu, SUPER and the computer information end up above the old
        // first entry, in that order.
        QAction *first = help->actions().value(0);
        QMenu *poznamky = new QMenu(QStringLiteral("Poznámky"), help);
        poznamky->addActions({notes, notesOut, notesIn, notesAdd});
        help->insertMenu(first, poznamky);
        help->insertActions(first, {super, pc});
        // Read afresh at each opening, so the check mark shows the stored value. The default of
        // true has to match the one in CurrentState, or the mark and the rules would disagree
        // before the first write.
        connect(help, &QMenu::aboutToShow, this, [this, super] {
            super->setChecked(m_main->Settings().ReadBool(kProgram, QStringLiteral("SuperUser"), true));
        });
    }
    QMenu *vystup = new QMenu(QStringLiteral("&Výstup"), m_main);
    // addMoreCommands finds this menu by its name to add the report commands, so the menu has to
    // be named before that call.
    vystup->setObjectName(QStringLiteral("mnVystup"));
    vystup->addAction(sendTemplate);
    // Mailing the project goes above the entry for older versions, which was put into the same
    // menu earlier.
    if (file)
        file->insertAction(obnovit, sendMail);
    if (QMenu *windows = menu("mnOkna"))
        m_main->menuBar()->insertMenu(windows->menuAction(), vystup);
    else
        m_main->menuBar()->addMenu(vystup);

    // One set of format tools for every rich-text editor of the program.
    Tools = new TFormatTools(m_main);
    // Both conditions are read whenever the tools ask, so setting InEditTemplate around the
    // template command takes effect without telling the tools.
    Tools->Blocked = [this] { return gSettingsOpen || InEditTemplate; };
    Tools->FollowFocus();
    QToolBar *fontBar = m_main->addToolBar(QStringLiteral("Písmo"));
    // The names of the three format bars are used again in addMoreCommands, which moves the bars
    // to a row of their own and extends two of them.
    fontBar->setObjectName(QStringLiteral("tbPismo"));
    fontBar->addWidget(Tools->Font);
    fontBar->addWidget(Tools->Size);
    QToolBar *textBar = m_main->addToolBar(QStringLiteral("Text"));
    textBar->setObjectName(QStringLiteral("tbText"));
    textBar->addActions({Tools->Bold, Tools->Italic, Tools->Underline});
    QToolBar *styleBar = m_main->addToolBar(QStringLiteral("Styl"));
    styleBar->setObjectName(QStringLiteral("tbStyl"));
    styleBar->addWidget(Tools->StyleTemplate);
    styleBar->addAction(Tools->Clear);
    // The style name is asked for at each call, so a style chosen later is used without setting
    // this callback again.
    Tools->UvodStyles = [](RichStyleSheet &styles) { return LoadStyle(styles, UvodStyleName()); };

    addMoreCommands();
    m_update = new QTimer(this);
    // The state is polled four times a second, so whatever CurrentState calls has to stay quick
    // and must not change anything.
    m_update->setInterval(250);
    connect(m_update, &QTimer::timeout, this, &TMainCommands::UpdateActions);
    m_update->start();
    // Without this call the actions would keep Qt's default state until the first tick.
    UpdateActions();
}

// The name serves as object name, as key in m_actions and as the name the rules are asked about.
// It must be unique: a second action of the same name would take over the entry and the first
// would no longer be updated. Adding the action to the window makes its shortcut work even when no
// menu holds it.
QAction *TMainCommands::add(const char *name, const QString &caption, const QKeySequence &key)
{
    auto *a = new QAction(caption, m_main);
    a->setObjectName(QLatin1String(name));
    if (!key.isEmpty())
        a->setShortcut(key);
    m_main->addAction(a);
    m_actions.insert(QLatin1String(name), a);
    return a;
}

// Searches the children of the menu bar at any depth and gives null when none has the name. Menus
// created with the main window as parent, such as mnVystup, are not among them and need a search
// from the window.
QMenu *TMainCommands::menu(const char *objectName) const
{
    return m_main->menuBar()->findChild<QMenu *>(QLatin1String(objectName));
}

// Collects the state without changing it. A part that is absent, such as an active project or a
// database, leaves its fields at the defaults of TCommandState.
TCommandState TMainCommands::CurrentState() const
{
    TCommandState s;
    s.projectWindows = int(m_main->ProjectWindows().size());
    if (T_MainVyp *w = m_main->ActiveProject()) {
        s.active = true;
        s.modified = w->rZmena();
        s.mainPage = w->ActivePage();
    }
    // Null while no widget of the program has the focus; the focus kind then keeps its default.
    QWidget *focus = QApplication::focusWidget();
    if (auto *list = qobject_cast<TJustListBox *>(focus)) {
        s.focus = TCommandState::Focus::ListBox;
        s.listTag = ControlTag(list);
    } else if (qobject_cast<QLineEdit *>(focus)) {
        s.focus = TCommandState::Focus::Edit;
    } else if (focus) {
        s.focus = TCommandState::Focus::Other;
    }
    if (auto *list = qobject_cast<TJustListBox *>(focus)) {
        s.listHasBeforeInsert = bool(list->OnBeforeInsert);
        s.listHasBeforeDelete = bool(list->OnBeforeDelete);
    }
    if (IProjectCommands *p = ProjectCommands()) {
        s.compartmentSelected = p->CompartmentSelected();
        s.canShowRooms = p->JdouZobrazitMistnosti();
        s.sectionPanelShown = p->CheckBoxSekce();
    }
    if (IDatabaseModule *db = m_main->Database())
        s.databaseEnabled = db->Enabled();
    // The interface answers whether the database is enabled, but the synchronisation is reached
    // only through the concrete class. The cast gives null for a null or different database, and
    // both flags keep their defaults.
    if (auto *db = dynamic_cast<TDatabaseModule *>(m_main->Database())) {
        if (tSyncSchedule *sync = db->Sync()) {
            s.updateData = sync->UpdateData();
            s.publicData = sync->PublicData();
        }
    }
    // Set by the report command for as long as its handler runs.
    s.inReport = m_inReport;
    s.templateChosen = m_main->edTemplate->currentIndex() >= 0;
    // StructForm becomes null by itself when its window is destroyed, and a window that is merely
    // hidden does not count as open either.
    s.structOpen = StructForm && StructForm->isVisible();
    s.namedControlFocused = m_main->AktControl && !m_main->ControlVariableName(m_main->AktControl).isEmpty();
    s.editorBound = Tools && Tools->ActiveEditor();
    s.superUser = m_main->Settings().ReadBool(kProgram, QStringLiteral("SuperUser"), true);
    // The import is built in and also reads tables exported earlier.
    s.importExists = true;
    return s;
}

// One snapshot serves the whole round, so the actions agree with each other. A command that needs
// a handler stays off without one even if its rule allows it; visibility follows the rule alone.
void TMainCommands::UpdateActions()
{
    const TCommandState s = CurrentState();
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        it.value()->setEnabled(CommandEnabled(it.key(), s) && (!needsHandler(it.key()) || HasHandler(it.key())));
        it.value()->setVisible(CommandVisible(it.key(), s));
    }
    // setChecked does not send triggered, so following the project here does not run the command
    // and toggle the panel back.
    if (QAction *sklad = Action(QStringLiteral("acPnBlock")))
        sklad->setChecked(s.sectionPanelShown);
}

// Picks a copy, saves, closes the window, backs up the present file, overwrites it and opens it
// again. A choice or closing the user cancels ends it quietly; a failing file step throws, and by
// then the project is already closed.
void TMainCommands::RestoreOlderVersion()
{
    T_MainVyp *w = m_main->ActiveProject();
    if (!w)
        return;
    // Kept as an own copy, because the window may be gone by the time the file is replaced and
    // opened.
    const QString F = w->FileName();
    QString old;
    const bool picked = pickOlder ? pickOlder(F, old) : RestoreFromHistory(F, old, m_main);
    if (!picked)
        return;
    // Brings unsaved edits into the file first, so that the backup taken below contains them.
    if (w->rZmena())
        w->Save(false);
    // Becomes null when the window is deleted during the wait, where a plain pointer would dangle.
    QPointer<T_MainVyp> window(w);
    QMdiSubWindow *sub = subWindowOf(w);
    const bool closed = sub ? sub->close() : w->close();
    if (!closed)
        return; // the user kept the project: nothing is replaced
    // The window goes on its way out through the event loop.
    for (int round = 0; round < 100 && window && m_main->ActiveProject() == window.data()
                        && !QCoreApplication::closingDown();
         ++round) {
        // Each round handles events and then sleeps for 100 ms, so 100 rounds wait at least ten
        // seconds before giving up.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        QThread::msleep(100);
    }
    // The program may have begun to quit while events were handled; the file then stays as it is.
    if (QCoreApplication::closingDown())
        return;
    // The window outlasted the wait, so its file must not be replaced underneath it.
    if (window && m_main->ActiveProject() == window.data())
        return;
    // Any copy of the history that is this very version will do: the user
    // may be stepping back and forth through the same versions.
    if (!BackupToHistory(F, true, {}))
        throw Exception(QStringLiteral("Historickou kopii souboru \"%1\" nelze vytvořit.").arg(F));
    QFile source(old);
    if (!source.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Soubor \"%1\" nelze číst.").arg(old));
    // QSaveFile writes beside the target and replaces it only in commit, so a failed write leaves
    // the present file whole.
    QSaveFile target(F);
    if (!target.open(QIODevice::WriteOnly) || target.write(source.readAll()) < 0 || !target.commit())
        throw Exception(QStringLiteral("Soubor \"%1\" nelze přepsat.").arg(F));
    m_main->OpenCalculation(F);
}

void TMainCommands::Kalkulacka()
{
    auto *edit = qobject_cast<TEditN *>(QApplication::focusWidget());
    // A field that is read-only or not numeric falls through to the calculator on its own.
    if (edit && !edit->isReadOnly() && (edit->EditType() == etFloat || edit->EditType() == etInteger)) {
        const double v = edit->EditType() == etFloat ? edit->GetFloat() : double(edit->GetInteger());
        // When the user does not confirm, this call ends with EAbort, so the setters below are
        // skipped and the field keeps its value.
        const long double r = UpravHodnotuKalkulackou(m_main->Settings(), v, m_main);
        // An integer field takes the result cut towards zero: 7.9 becomes 7 and -7.9 becomes -7.
        if (edit->EditType() == etFloat)
            edit->SetFloat(double(r));
        else
            edit->SetInteger(int(std::trunc(double(r))));
        return;
    }
    OtevriKalkulacku(m_main->Settings(), m_main);
}

void TMainCommands::registerFileTypes()
{
    if (RegisterProgramFileTypes(GetExeFileName()))
        ShowDialogMessage(QStringLiteral("Potvrzení"), QStringLiteral("Ikony souborů byly obnoveny"), QString(),
                          MB_OK | MB_ICONASTERISK);
    else
        ShowDialogMessage(QStringLiteral("Potvrzení"),
                          QStringLiteral("Ikony souborů nebyly obnoveny. Program Velodan musí být spuštěn \"Jako správce\"."),
                          QString(), MB_OK | MB_ICONHAND);
}

void TMainCommands::sendTemplate()
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (tool.isEmpty())
        throw Exception(QStringLiteral("Poštovní program nelze spustit: chybí xdg-email."));
    // The detached start reports only whether the tool was launched; what happens in the mail
    // program afterwards does not come back here.
    if (!QProcess::startDetached(tool, SendTemplateArguments(m_main->GetTemplateName())))
        throw Exception(QStringLiteral("Poštovní program nelze spustit."));
}

void TMainCommands::computerInfo()
{
    TSysInfo info;
    info.Refresh();
    T_korShowInfo dialog(m_main);
    dialog.setObjectName(QStringLiteral("_InfoOPocitaci"));
    KeepPlacement(&dialog);
    dialog.RunShowInfo(QStringLiteral("Informace o počítači"), ComputerInfoText(info), QString(), MB_OK | MB_ICONASTERISK);
}

// Copies the present values into a structure, lets the dialog edit it and takes the changes back
// through the apply callback. Work that concerns open projects waits until the dialog has
// returned.
void TMainCommands::settingsDialog()
{
    TNastaveniMain values;
    values.WorkDir = m_main->WorkDir;
    values.ReportDir = m_main->ReportDir;
    values.TemplateDir = m_main->TemplateDir();
    values.DatabaseDir = m_main->DatabaseDir();
    values.AutoSave = m_main->AutoSave();
    const TPrintOptions &o = PrintOptions();
    values.Mezivysledky = o.Mezivysledky();
    values.FullSPB = o.FullSPB();
    values.TiskPnAn = o.TiskPnAn();
    values.TiskCSN = o.TiskCSN();
    values.TiskProg = o.TiskProg();
    values.TiskEx = o.TiskEx();
    values.DefaultText0834 = TPrintOptions::DefaultTextProCSN730834();
    values.HintDelay = m_main->Settings().ReadInteger(kProgram, QStringLiteral("HideHintPause"), 5000);
    // The hints follow the delay while it is edited; Storno puts it back.
    values.setHintDelay = SetHintHidePause;
    bool styleChanged = false;
    bool mezivysledkyChanged = false;
    // The two flags are captured by reference, so apply may be called only while this method is
    // still running.
    values.apply = [this, &styleChanged, &mezivysledkyChanged](const TNastaveniMain &v, bool templatesChosen,
                                                                bool styleChoice, bool mezivysledky) {
        styleChanged = styleChoice;
        mezivysledkyChanged = mezivysledky;
        m_main->WorkDir = v.WorkDir;
        m_main->ReportDir = v.ReportDir;
        m_main->Settings().WriteString(kProgram, QStringLiteral("WorkDir"), v.WorkDir);
        m_main->Settings().WriteString(kProgram, QStringLiteral("ReportDir"), v.ReportDir);
        m_main->SetAutoSave(v.AutoSave);
        TPrintOptions &p = PrintOptions();
        p.SetMezivysledky(v.Mezivysledky);
        p.SetTiskCSN(v.TiskCSN);
        p.SetTiskPnAn(v.TiskPnAn);
        p.SetTiskProg(v.TiskProg);
        p.SetTiskEx(v.TiskEx);
        p.SetFullSPB(v.FullSPB);
        // The templates are unpacked before the list is filled, so that the list sees the new
        // ones.
        if (templatesChosen) {
            m_main->RozbalSablony(v.TemplateDir);
            m_main->FillTemplateList();
        }
    };
    values.editTemplate = [](const QString &file) {
        if (ITemplateEditor *editor = TemplateEditorService())
            editor->EditTemplate(file);
    };
    // An empty list stands for the program's own editor options, not for no options.
    values.editorOptions = [](const QStringList &options) {
        if (ITemplateEditor *editor = TemplateEditorService())
            editor->SetOption(options.isEmpty() ? T_MainVelodan::TemplateEditorOptions() : options);
    };
    IDatabaseModule *database = m_main->Database();
    NastaveniProgramu(m_main->Settings(), values, database ? database->SettingsDatabase() : nullptr, m_main);
    // Runs for each open project, whether or not the dialog applied anything; windows without
    // pages are passed over.
    const QList<T_MainVyp *> windows = m_main->ProjectWindows();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        if (IProjectCommands *p = (*it)->Commands())
            p->UpdateConfig();
    // Both flags are still false when apply was not called, so a cancelled dialog causes neither a
    // restyling nor a recalculation.
    if (styleChanged)
        m_main->ApplyStyleChange();
    // The shown results gain or lose their intermediate values.
    if (mezivysledkyChanged)
        if (IProjectCommands *p = ProjectCommands())
            p->Prepocitej();
}

void TMainCommands::printerSetup()
{
    QPrinter printer;
    QPrintDialog d(&printer, m_main);
    d.setWindowTitle(QStringLiteral("Nastavení tiskárny"));
    d.exec();
}
