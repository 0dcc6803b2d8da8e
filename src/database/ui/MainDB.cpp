/*
 * Runs the window over the constructions database in two modes: maintaining its records, and
 * picking constructions into a table the caller passes in. The grid shows dm->LiteKonstrukce,
 * whose current row follows the focused one; in pick mode AssignRec copies that row into the
 * current tab of fRun, and done() writes the run to the caller's table. The tab bar and fRun keep
 * the same tab numbers, so they are changed together with the bar's signals blocked. The mode flag
 * also selects the settings section, so it is set before loadDesktop reads and before saveDesktop
 * writes. Command states are worked out anew by UpdateActions, called by the handlers and by a
 * timer while the database is open.
 */
#include "MainDB.h"

#include "ConfigEx.h"
#include "DBIniFiles.h"
#include "DbGrid.h"
#include "DbMaintenance.h"
#include "EditConfig.h"
#include "Errors.h"
#include "FormPlacement.h"
#include "IniFiles.h"
#include "NamedLayouts.h"
#include "RecordEditorFrame.h"
#include "ShowDialog.h"
#include "SlotGuard.h"
#include "SyncAccess.h"
#include "SyncSchedule.h"
#include "Tdm.h"
#include "UseRestriction.h"
#include "ViewDB.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Handed to the store of views only; the store of filters is made without a grid name.
const QString kGridView = QStringLiteral("cxGrid1DBTableView1");
const QString kDesignCaption = QStringLiteral("Databáze požárních konstrukcí");
// Qt splits the entries at the double semicolon. The open and the save dialog share this list.
const QString kDbFilter = QStringLiteral("Databáze Velodan (*.db);;Všechny soubory (*)");

// The text carries Windows line ends; the real prompt turns them into single breaks through
// shown(), while another IMainDBPrompt gets the text exactly as written here.
QString hideQuestion()
{
    return QStringLiteral("POZOR! Se skrytými záznamy nebudete moci pracovat!\r\n\r\nOpravdu chcete skrýt vybrané "
                          "záznamy?\r\n\r\n\r\nBudete-li chtít se záznamy opět pracovat, možnost \r\nzobrazení "
                          "skrytých záznamů najdete v nastavení \r\nprogramu na záložce Databáze.");
}

// The %1 is left open here and filled with the author's name by autorHide, so a call without arg()
// would show the placeholder to the user.
QString hideAuthorQuestion()
{
    return QStringLiteral("POZOR! Se všemi záznamy autora nebudete moci pracovat!\r\n\r\nOpravdu chcete skrýt "
                          "všechny záznamy autora \"%1\"?\r\n\r\n\r\nBudete-li chtít se záznamy opět pracovat, "
                          "možnost \r\nzobrazení skrytých záznamů najdete v nastavení \r\nprogramu na záložce "
                          "Databáze.");
}

// Windows line ends of the messages shown as single line breaks.
QString shown(QString text)
{
    // Pairs go first: "a\r\nb" becomes "a\nb". With the two steps swapped the pair would turn into
    // two breaks and show an empty line. The second step still matters, because the protection
    // message in saveView separates its sentences by a lone \r.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QMessageBox::Icon boxIcon(IMainDBPrompt::tIcon icon)
{
    // There is no default branch, so a compiler can warn when an icon is added to the enum and not
    // handled. The return after the switch covers a value outside the enum.
    switch (icon) {
    case IMainDBPrompt::Warning: return QMessageBox::Warning;
    case IMainDBPrompt::Error: return QMessageBox::Critical;
    case IMainDBPrompt::Question: return QMessageBox::Question;
    case IMainDBPrompt::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

} // namespace

// --- The real prompt -------------------------------------------------------------

bool tMainDBDialogPrompt::AskYesNo(const QString &text, const QString &caption, tIcon icon)
{
    QMessageBox box(boxIcon(icon), caption, shown(text), QMessageBox::Yes | QMessageBox::No, fOwner);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ano"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Ne"));
    // Enter on an untouched box answers No, so the destructive commands need a deliberate Yes.
    // Escape also ends as No, because it is the only button with that role, and the method then
    // returns false.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void tMainDBDialogPrompt::Message(const QString &text, const QString &caption, tIcon icon)
{
    QMessageBox box(boxIcon(icon), caption, shown(text), QMessageBox::Ok, fOwner);
    box.exec();
}

// The value travels both ways: renameView passes the present name in, addView an empty string.
// Callers use it only after a true result, and they trim it and test it for emptiness themselves.
bool tMainDBDialogPrompt::InputText(const QString &caption, const QString &prompt, QString &value)
{
    return ShowDialogInput(value, caption, prompt, MB_OKCANCEL, QString()) == mrOk;
}

QString tMainDBDialogPrompt::OpenFileName(const QString &caption, const QString &filter, const QString &folder)
{
    return QFileDialog::getOpenFileName(fOwner, caption, folder, filter);
}

QString tMainDBDialogPrompt::SaveFileName(const QString &caption, const QString &filter)
{
    // The dialog is built by hand because the static helper offers no default suffix. A name typed
    // as "kopie" comes back as "kopie.db". Cancelling gives an empty string, which copyDatabase
    // takes as nothing to do.
    QFileDialog dialog(fOwner, caption, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("db"));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

bool tMainDBDialogPrompt::EditMask(quint64 &mask, tZadani mode, bool multi, bool uzavery)
{
    return EditUseMask(mask, mode, multi, uzavery);
}

void tMainDBDialogPrompt::Beep()
{
    QApplication::beep();
}

bool tMainDBDialogPrompt::StartMail(const QStringList &arguments)
{
    // True only says that the process was started, not that a mail was written or sent. Being
    // detached, the process goes on when this program ends.
    return QProcess::startDetached(QStringLiteral("xdg-email"), arguments);
}

namespace {

std::function<void(const QStringList &)> &programRestart()
{
    // A static inside the function is built on first use, so the callback can be registered at any
    // time without depending on the order in which globals are initialised. Until then it is
    // empty, which RestartProgram tests.
    static std::function<void(const QStringList &)> restart;
    return restart;
}

} // namespace

void SetProgramRestart(std::function<void(const QStringList &arguments)> restart)
{
    // A later registration replaces the earlier one; there is a single restart callback for the
    // whole program.
    programRestart() = std::move(restart);
}

// A new program started while this one runs would only meet it and hand
// its start over; the shell starts it once this one has ended.
void tMainDBDialogPrompt::RestartProgram()
{
    // Without a registered callback nothing happens, and the caller is told nothing. The callback
    // gets an empty argument list. Closing the window is left to the caller: resetLayout calls
    // reject() right after this.
    if (programRestart())
        programRestart()({});
}

bool tMainDBDialogPrompt::RunSettings()
{
    // Both stores must have been filled by initConfig first, since the dialog works on them. A
    // true result makes settings() run initConfig again, which reads the values into the members
    // that hold them.
    return RunConfigDialog(gSettingsConfig, gDBConfig);
}

// --- The window ----------------------------------------------------------------------

T_MainDB::tRecordEditor &T_MainDB::RecordEditor()
{
    // One editor serves all windows of the program. It is returned by reference so that it can be
    // set through the same call that tests it. While it is empty, UpdateActions keeps new, edit
    // and copy disabled and recCommand returns at once.
    static tRecordEditor editor;
    return editor;
}

// The order of the steps matters: widgets first, then actions that connect to them, then bars that
// hold the actions, then the database and the grid's dataset. Only after that can the stored
// desktop be loaded, because it sets the combo boxes, the bars and the grid's layout. The window
// ends up in maintenance mode; StartPick switches it over afterwards.
T_MainDB::T_MainDB(QWidget *parent, IMainDBPrompt *prompt) : T_HelpDialog(parent)
{
    setObjectName(QStringLiteral("_MainDB"));
    // A prompt passed in stays the caller's and must outlive the window, as only the pointer is
    // kept. Without one the window makes its own dialog prompt and owns it.
    if (!prompt) {
        fOwnPrompt = std::make_unique<tMainDBDialogPrompt>(this);
        prompt = fOwnPrompt.get();
    }
    fPrompt = prompt;
    setWindowTitle(kDesignCaption);
    fCaption = kDesignCaption;
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(1180, 760);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    fMain = new QMainWindow(nullptr);
    // QMainWindow makes itself a top-level window; the plain widget flag undoes that, so it can
    // sit in the dialog's layout and lend it tool bars, which a QDialog does not have.
    fMain->setWindowFlags(Qt::Widget);
    fMain->setObjectName(QStringLiteral("MainDB"));
    outer->addWidget(fMain, 1);

    auto *central = new QWidget(fMain);
    auto *cl = new QVBoxLayout(central);
    cl->setContentsMargins(4, 2, 4, 2);
    cl->setSpacing(2);

    pnTabs = new QWidget(central);
    pnTabs->setObjectName(QStringLiteral("pnTabs"));
    auto *tl = new QHBoxLayout(pnTabs);
    tl->setContentsMargins(0, 0, 0, 0);
    tcData = new QTabBar(pnTabs);
    tcData->setObjectName(QStringLiteral("tcData"));
    tcData->setExpanding(false);
    tcData->setElideMode(Qt::ElideNone);
    tcData->setUsesScrollButtons(true);
    // Tabs added while the window is still hidden do not grow an empty bar.
    tcData->addTab(tPickRun::EmptyCaption());
    // The height is measured while the temporary tab is still there and kept as a minimum; the tab
    // is then removed, so the bar starts with a count of 0, in step with an empty fRun.
    tcData->setMinimumHeight(tcData->sizeHint().height());
    tcData->removeTab(0);
    tl->addWidget(tcData, 1);
    auto tabButton = [this, tl](const char *name, const QString &text, const QString &hint) {
        auto *b = new QToolButton(pnTabs);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(hint);
        tl->addWidget(b);
        return b;
    };
    btNovyTab = tabButton("btNovyTab", QStringLiteral("+"), QStringLiteral("Nová záložka"));
    btAktualizovat = tabButton("btAktualizovat", QStringLiteral("Aktualizovat výběr"),
                               QStringLiteral("Aktualizuje použitou konstrukci"));
    btPridat = tabButton("btPridat", QStringLiteral("Vybrat další"), QStringLiteral("Přidá použití konstrukce"));
    btVymazat = tabButton("btVymazat", QStringLiteral("Zrušit výběr"), QStringLiteral("Vymaže použití konstrukce"));
    cl->addWidget(pnTabs);

    spView = new QSplitter(Qt::Vertical, central);
    spView->setObjectName(QStringLiteral("spView"));
    spView->setChildrenCollapsible(false);
    cxGrid1 = new TDbGrid(spView);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    frViewDB = new TfrViewDB(spView);
    spView->addWidget(cxGrid1);
    spView->addWidget(frViewDB);
    spView->setStretchFactor(0, 1);
    spView->setStretchFactor(1, 0);
    spView->setSizes({520, 200});
    cl->addWidget(spView, 1);
    fMain->setCentralWidget(central);

    pnOK = new QWidget(this);
    pnOK->setObjectName(QStringLiteral("pnOK"));
    auto *ok = new QHBoxLayout(pnOK);
    ok->setContentsMargins(8, 6, 8, 8);
    ok->addStretch(1);
    btOK = new QPushButton(QStringLiteral("&OK"), pnOK);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btStorno = new QPushButton(QStringLiteral("&Storno"), pnOK);
    btStorno->setObjectName(QStringLiteral("btStorno"));
    ok->addWidget(btOK);
    ok->addWidget(btStorno);
    outer->addWidget(pnOK);

    // Columns: captions where the design gives one; hidden ones offered in
    // the chooser; the rest withheld.
    struct Col { const char *field; const char *caption; TDbGrid::tColumnKind kind; };
    // Internal fields have to be listed too: the grid shows a field it was never told about under
    // its own name, so leaving out a ckNever line would make that field appear as a column. The
    // same goes for a field newly added to the dataset.
    const Col cols[] = {
        {"Nazev", "Název", TDbGrid::ckShown}, {"Typ", "Typ", TDbGrid::ckShown},
        {"Velikost", "Velikost", TDbGrid::ckShown}, {"Odolnost", "Odolnost", TDbGrid::ckShown},
        {"MezniStavy", "Mezní stavy", TDbGrid::ckShown}, {"DruhKonstrukce", "Druh konstrukce", TDbGrid::ckShown},
        {"ReakceNaPozar", "Reakce na požár", TDbGrid::ckShown}, {"VyvinKoure", "Vývin kouře", TDbGrid::ckShown},
        {"HoriciKapky", "Hořící kapky", TDbGrid::ckShown}, {"Podlaha", "Podlaha", TDbGrid::ckShown},
        {"StresniPlast", "StresniPlast", TDbGrid::ckShown}, {"Kabely", "Kabely", TDbGrid::ckShown},
        {"IndexSireniPlamene", "Index šíření plamene", TDbGrid::ckShown},
        {"ShortPopis", "Typ konstrukce", TDbGrid::ckShown}, {"R", "R", TDbGrid::ckShown},
        {"E", "E", TDbGrid::ckShown}, {"I", "I", TDbGrid::ckShown}, {"W", "W", TDbGrid::ckShown},
        {"M", "M", TDbGrid::ckShown}, {"S", "S", TDbGrid::ckShown}, {"C", "C", TDbGrid::ckShown},
        {"Poznamka", "Poznámka", TDbGrid::ckShown}, {"CisloCertifikatu", "Číslo certifikátu", TDbGrid::ckShown},
        {"PlatnostCertifikatu", "Platnost certifikátu", TDbGrid::ckShown},
        {"ZneplatneniCertifikatu", "Zneplatnění certifikátu", TDbGrid::ckShown},
        {"VyrobceNazev", "Výrobce", TDbGrid::ckShown},
        {"JeUzaver", "Uzavěr", TDbGrid::ckHidden}, {"Vytvoril", "Zadal", TDbGrid::ckHidden},
        {"DatumVytvoreni", "Datum zadání", TDbGrid::ckHidden}, {"Upravil", "Upravil", TDbGrid::ckHidden},
        {"DatumUpravy", "Datum poslední úpravy", TDbGrid::ckHidden},
        {"UrlCertifikatu", "Odkaz na certifikát", TDbGrid::ckHidden},
        {"VyrobceURL", "Odkaz na výrobce", TDbGrid::ckHidden}, {"ZdrojNazev", "Autor", TDbGrid::ckHidden},
        {"VyrobcePodklad", "Kontakt na výrobce", TDbGrid::ckHidden}, {"FullNazev", "Úplný název", TDbGrid::ckHidden},
        {"FullVlastnosti", "Úplné vlastnosti", TDbGrid::ckHidden},
        {"FullOdolnost", "Úplná odolnost", TDbGrid::ckHidden}, {"GUID", "Unikátní identifikátor", TDbGrid::ckHidden},
        {"PodkladText", "Podklad", TDbGrid::ckHidden},
        {"LzePouzitPro", "Možné použití", TDbGrid::ckNever}, {"LastEdit", "LastEdit", TDbGrid::ckNever},
        {"KratkyPopis", "KratkyPopis", TDbGrid::ckNever}, {"DlouhyPopis", "DlouhyPopis", TDbGrid::ckNever},
        {"Aktivni", "Aktivni", TDbGrid::ckNever}, {"Vyrobce", "Výrobce", TDbGrid::ckNever},
        {"Zdroj", "Zdroj", TDbGrid::ckNever}, {"JeMinOdolnost", "JeMinOdolnost", TDbGrid::ckNever},
        {"ID", "ID", TDbGrid::ckNever}, {"Podklad", "Podklad", TDbGrid::ckNever},
    };
    // Field names are plain ASCII, but the captions hold Czech letters in UTF-8; reading them as
    // Latin-1 would garble them.
    for (const Col &c : cols)
        cxGrid1->SetColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.caption), c.kind);
    // The rows start out ordered by a column that is itself hidden at first, so no visible header
    // need explain the order.
    cxGrid1->SetDefaultSort(QStringLiteral("PodkladText"));
    cxGrid1->SetDefaultWidth(QStringLiteral("Nazev"), 260);
    // The grid wants these before SetDataSet, which follows further down. Of the three only
    // JeUzaver can become visible; the other two are ckNever.
    for (const char *f : {"JeUzaver", "JeMinOdolnost", "Aktivni"})
        cxGrid1->SetCheckColumn(QLatin1String(f));
    cxGrid1->SetDefaultWidth(QStringLiteral("Poznamka"), 200);
    // Two filters are needed because a table gets its mouse events on the viewport and its keys on
    // the view itself. eventFilter tells them apart by the watched object.
    cxGrid1->View()->viewport()->installEventFilter(this);
    cxGrid1->View()->installEventFilter(this);

    // The actions connect to the grid and to the tab buttons, so those must exist by now. The bars
    // come second because they take the action pointers that buildActions fills in.
    buildActions();
    buildBars();

    fStateTimer = new QTimer(this);
    fStateTimer->setObjectName(QStringLiteral("tmState"));
    // What the database allows can change without a signal that this window listens to, for
    // example when a synchronisation run takes hold of the file. The states are therefore read
    // again twice a second, but only while the database is open.
    fStateTimer->setInterval(500);
    connect(fStateTimer, &QTimer::timeout, this, &T_MainDB::UpdateActions);

    // Creation as the design has it: tabs hidden, the panel on the query.
    pnTabs->hide();
    // Only a database nobody has opened yet is opened here, from the path in the settings or,
    // failing that, from the file beside the executable. The rest of the construction copes with a
    // database that stays closed, so the window still comes up and another file can be chosen.
    if (dm && !dm->Enabled()) {
        const QString defaultDb = QCoreApplication::applicationDirPath() + QStringLiteral("/Velodan.db");
        const QString file = gSettingsIni ? gSettingsIni->ReadString(QStringLiteral("Program"), QStringLiteral("DB"),
                                                                     defaultDb)
                                          : defaultDb;
        RunGuarded([&] { dm->OpenDatabase(file, 0); });
    }
    // Without dm both stores stay null, and fillViewBox and fillFilterBox return early on that.
    if (dm) {
        fViews = std::make_unique<tNamedLayouts>(*dm, tNamedLayouts::Views, kGridView);
        fFilters = std::make_unique<tNamedLayouts>(*dm, tNamedLayouts::Filters);
        cxGrid1->SetDataSet(dm->LiteKonstrukce);
        // Taken once the dataset has given the grid its columns and before loadDesktop changes
        // them. It is what a mode without a readable stored layout falls back to; taken later, it
        // would hold the user's layout instead.
        fDefaultLayout = cxGrid1->SaveLayout(false);
    }
    // In pick mode a focus change assigns the row only while Ctrl is held on a mouse press, which
    // eventFilter notes in fAssignRec. The panel is not refreshed for plain focus moves there,
    // because it shows the construction of the tab and not the focused row.
    connect(cxGrid1, &TDbGrid::focusedChanged, this, [this] {
        if (fZadaniKonstrukce && fAssignRec)
            guarded([this] { AssignRec(true); });
        if (!fZadaniKonstrukce)
            updatePanel();
        UpdateActions();
    });
    connect(cxGrid1, &TDbGrid::filterChanged, this, &T_MainDB::UpdateActions);
    // A click on the focused row selects it without moving the focus; OK
    // follows the selection.
    connect(cxGrid1, &TDbGrid::selectionChanged, this, &T_MainDB::UpdateActions);
    // A double click or Enter means "take this one" in pick mode and "edit this one" in
    // maintenance, where it does nothing while editing is not allowed.
    connect(cxGrid1, &TDbGrid::activated, this, [this] {
        if (fZadaniKonstrukce)
            Action21->trigger();
        else if (acEditKonstrukce->isEnabled())
            acEditKonstrukce->trigger();
    });
    connect(cxGrid1, &TDbGrid::deleteRequested, this, [this] { acDelKonstrukce->trigger(); });
    connect(tcData, &QTabBar::currentChanged, this, [this] { guarded([this] { tabChanged(); }); });
    // The panel gets its height and the grid the rest, but at least 100. With a splitter 730 high
    // and a panel of 200 the sizes are 530 and 200; at a height of 250 the grid would get 50 and
    // is given 100. The handle is hidden with the panel collapsed, so it cannot be dragged open
    // past the switch.
    connect(frViewDB, &TfrViewDB::switched, this, [this](bool expanded) {
        const int panel = expanded ? frViewDB->ExpHeight() : frViewDB->CollapsedHeight();
        spView->setSizes({qMax(100, spView->height() - panel), panel});
        spView->handle(1)->setVisible(expanded);
    });
    updateCaption();
    fillViewBox();
    fillFilterBox();
    guarded([this] { openConfig(); });
    loadDesktop();
    // Read from "Program" whatever the mode, because saveDesktop stores the panel's height in pick
    // mode only, and that is pick mode's section.
    if (gSettingsIni)
        frViewDB->SetExpHeight(gSettingsIni->ReadInteger(QStringLiteral("Program"), QStringLiteral("ViewExpandedSize"),
                                                         frViewDB->ExpHeight()));
    // The base dialog stores it; restored before the panels are sized.
    RestorePlacement(this);
    SetZadaniKonstrukce(false);
    cxGrid1->FocusFirst();
    updatePanel();
    UpdateActions();
    if (dm && dm->Enabled())
        fStateTimer->start();
}

T_MainDB::~T_MainDB()
{
    // The dataset belongs to dm and lives on after the window, so the mask set here has to be
    // taken off or the next user of the dataset would see fewer rows. The leading :: picks the
    // free function; the bare name would mean the member.
    if (dm && dm->LiteKonstrukce)
        ::SetOmezeni(dm->LiteKonstrukce, 0);
}

void T_MainDB::guarded(const std::function<void()> &work)
{
    // Qt does not support exceptions leaving a slot, and the database work can throw, so handlers
    // that may reach it are run through here. A new command that touches dm should be connected
    // the same way.
    RunGuarded(work);
}

void T_MainDB::buildActions()
{
    // Creates the action, stores it in the member passed by reference and connects it to a member
    // function without arguments. The action's parent is the window, which deletes it.
    auto make = [this](QAction *&a, const char *name, const QString &caption, const QString &hint,
                       auto slot) {
        a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        if (!hint.isEmpty()) {
            a->setToolTip(hint);
            a->setStatusTip(hint);
        }
        connect(a, &QAction::triggered, this, [this, slot] { guarded([this, slot] { (this->*slot)(); }); });
    };
    make(acNewKonstrukce, "acNewKonstrukce", QStringLiteral("Nová konstrukce"), QStringLiteral("Vytvoří novou konstrukci"),
         &T_MainDB::UpdateActions);
    // The helper can connect only a function without arguments, while recCommand needs to know
    // which command it is. The connection made by the helper is therefore dropped and a lambda
    // connected instead. The call removes each connection from this signal to the window, so it
    // has to come before the new connect. The other actions with an argument below follow the same
    // pattern.
    disconnect(acNewKonstrukce, &QAction::triggered, this, nullptr);
    connect(acNewKonstrukce, &QAction::triggered, this, [this] { guarded([this] { recCommand(rcNew); }); });
    make(acEditKonstrukce, "acEditKonstrukce", QStringLiteral("Úprava konstrukce"), QStringLiteral("Úprava aktuální položky"),
         &T_MainDB::UpdateActions);
    disconnect(acEditKonstrukce, &QAction::triggered, this, nullptr);
    connect(acEditKonstrukce, &QAction::triggered, this, [this] { guarded([this] { recCommand(rcEdit); }); });
    make(acCopyKonstrukce, "acCopyKonstrukce", QStringLiteral("Kopie konstrukce"),
         QStringLiteral("Vytvoří novou položku a zkopíruje hodnoty z aktuální položky"), &T_MainDB::UpdateActions);
    disconnect(acCopyKonstrukce, &QAction::triggered, this, nullptr);
    connect(acCopyKonstrukce, &QAction::triggered, this, [this] { guarded([this] { recCommand(rcCopy); }); });
    make(acDelKonstrukce, "acDelKonstrukce", QStringLiteral("Vymazání konstrukce"), QStringLiteral("Odstraní vybrané položky"),
         &T_MainDB::deleteKonstrukce);
    make(acHideKonstrukce, "acHideKonstrukce", QStringLiteral("Skrytí konstrukce"),
         QStringLiteral("Skryje vybrané položky z aktuálního seznamu"), &T_MainDB::hideKonstrukce);
    make(acAutorInfo, "acAutorInfo", QStringLiteral("Informace o autorovi"), QString(), &T_MainDB::autorInfo);
    make(acAutorHide, "acAutorHide", QStringLiteral("Skrytí autora"), QString(), &T_MainDB::autorHide);
    make(Action21, "Action21", QStringLiteral("Aktualizovat výběr"), QStringLiteral("Aktualizuje použitou konstrukci"),
         &T_MainDB::UpdateActions);
    disconnect(Action21, &QAction::triggered, this, nullptr);
    connect(Action21, &QAction::triggered, this, [this] { guarded([this] { AssignRec(true); }); });
    make(Action22, "Action22", QStringLiteral("Vybrat další"), QStringLiteral("Přidá použití konstrukce"),
         &T_MainDB::addTabAndAssign);
    make(Action23, "Action23", QStringLiteral("Zrušit výběr"), QStringLiteral("Vymaže použití konstrukce"),
         &T_MainDB::closeTab);
    acOK = new QAction(QStringLiteral("&OK"), this);
    acOK->setObjectName(QStringLiteral("acOK"));
    // accept() leads to done(), which makes the final checks and can keep the window open, so a
    // trigger of this action is no promise that the window closes.
    connect(acOK, &QAction::triggered, this, &QDialog::accept);
    acHelp = new QAction(QStringLiteral("Nápověda"), this);
    acHelp->setObjectName(QStringLiteral("acHelp"));
    acHelp->setShortcut(Qt::Key_F1);
    connect(acHelp, &QAction::triggered, this, &T_MainDB::ShowHelp);

    make(dxBarButton4, "dxBarButton4", QStringLiteral("Zobrazit seznam sloupců"), QString(), &T_MainDB::UpdateActions);
    disconnect(dxBarButton4, &QAction::triggered, this, nullptr);
    connect(dxBarButton4, &QAction::triggered, cxGrid1, &TDbGrid::ShowColumnChooser);
    Action15 = new QAction(QStringLiteral("Box pro seskupení"), this);
    Action15->setObjectName(QStringLiteral("Action15"));
    Action15->setToolTip(QStringLiteral("Zobrazí nebo skryje box pro seskupení podle sloupců"));
    Action15->setCheckable(true);
    // The signal is triggered and not toggled on purpose of direction: triggered comes from the
    // user only. The setChecked in the next connection, which follows the grid, emits toggled
    // alone and so does not come back here as another command.
    connect(Action15, &QAction::triggered, this, [this](bool on) { cxGrid1->SetGroupBoxVisible(on); });
    connect(cxGrid1, &TDbGrid::groupingChanged, this, [this] { Action15->setChecked(cxGrid1->GroupBoxVisible()); });
    make(Action4, "Action4", QStringLiteral("Přidat pohled..."), QString(), &T_MainDB::addView);
    make(Action5, "Action5", QStringLiteral("Uložit pohled"), QString(), &T_MainDB::saveCurrentView);
    make(Action6, "Action6", QStringLiteral("Přejmenovat pohled..."), QString(), &T_MainDB::renameView);
    make(Action7, "Action7", QStringLiteral("Odstranit pohled..."), QString(), &T_MainDB::deleteView);
    make(Action9, "Action9", QStringLiteral("Přidat filtr..."), QString(), &T_MainDB::addFilter);
    make(Action8, "Action8", QStringLiteral("Uložit filtr"), QString(), &T_MainDB::saveCurrentFilter);
    make(Action12, "Action12", QStringLiteral("Přejmenovat filtr"), QString(), &T_MainDB::renameFilter);
    make(Action10, "Action10", QStringLiteral("Odstranit filtr..."), QString(), &T_MainDB::deleteFilter);
    make(Action11, "Action11", QStringLiteral("Vypnout filtrování"), QStringLiteral("Vypne filtrování přehledu"),
         &T_MainDB::clearFiltering);
    Action14 = new QAction(QStringLiteral("Filtr zap./vyp."), this);
    Action14->setObjectName(QStringLiteral("Action14"));
    Action14->setToolTip(QStringLiteral("Zapne / vypne filtrování"));
    Action14->setCheckable(true);
    // The check mark Qt flips by itself is not used. The new state comes from the grid, and
    // UpdateActions then sets the mark to match it, so the two cannot drift apart when the filter
    // changes by another way.
    connect(Action14, &QAction::triggered, this, [this] {
        cxGrid1->SetFilterActive(!cxGrid1->FilterActive());
        UpdateActions();
    });
    make(Action13, "Action13", QStringLiteral("Omezení"), QStringLiteral("Bez omezení"), &T_MainDB::toggleOmezeni);
    // A click flips the mark before toggleOmezeni runs; SetOmezeni then sets it from the mask,
    // also when the user cancels the mask dialog.
    Action13->setCheckable(true);

    make(Action18, "Action18", QStringLiteral("Aktualizovat databázi"), QString(), &T_MainDB::runUpdate);
    make(Action19, "Action19", QStringLiteral("Publikovat databázi"), QString(), &T_MainDB::runPublish);
    make(Action17, "Action17", QStringLiteral("Komprimovat databázi"),
         QStringLiteral("Zkomprimuje databázi požárních konstrukcí"), &T_MainDB::vacuum);
    make(Action16, "Action16", QStringLiteral("Vymazat nepoužité popisy"),
         QStringLiteral("Příkaz vymaže popisy, které nejsou použity v žádné položce"), &T_MainDB::deleteUnusedPopisy);
    make(Action3, "Action3", QStringLiteral("Otevřít databázi..."), QString(), &T_MainDB::openDatabase);
    make(Action2, "Action2", QStringLiteral("Vytvořit kopii databáze..."), QString(), &T_MainDB::copyDatabase);
    make(Action1, "Action1", QStringLiteral("Odeslat databázi..."), QString(), &T_MainDB::sendDatabase);
    make(Action20, "Action20", QStringLiteral("Přiřadit nové GUID"), QString(), &T_MainDB::newGuids);
    make(dxBarButton2, "dxBarButton2", QStringLiteral("Konfigurace programu..."), QStringLiteral("Konfigurace programu"),
         &T_MainDB::settings);
    make(dxBarButton14, "dxBarButton14", QStringLiteral("Reset vzhledu..."), QStringLiteral("Reset vzhledu"),
         &T_MainDB::resetLayout);
    dxBarButton1 = new QAction(QStringLiteral("&Konec programu"), this);
    dxBarButton1->setObjectName(QStringLiteral("dxBarButton1"));
    dxBarButton1->setToolTip(QStringLiteral("Konec programu"));
    connect(dxBarButton1, &QAction::triggered, this, &QDialog::reject);
    // A shortcut works only for an action attached to a widget on show. The bar with the help menu
    // is hidden, so F1 needs the action on the dialog itself.
    addAction(acHelp);

    // The buttons go through the actions, so each command has one place that enables it and one
    // handler. The "+" button and "Vybrat další" share Action22: both open a tab and fill it with
    // the focused row.
    connect(btOK, &QPushButton::clicked, acOK, &QAction::trigger);
    connect(btStorno, &QPushButton::clicked, this, &QDialog::reject);
    connect(btAktualizovat, &QToolButton::clicked, Action21, &QAction::trigger);
    connect(btPridat, &QToolButton::clicked, Action22, &QAction::trigger);
    connect(btVymazat, &QToolButton::clicked, Action23, &QAction::trigger);
    connect(btNovyTab, &QToolButton::clicked, Action22, &QAction::trigger);

    // The grid's popup menu.
    cxGrid1->View()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid1->View(), &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // The menu lives on the stack for the length of exec(), but the actions belong to the
        // window and survive it. The pick commands are invisible in maintenance mode, so Qt leaves
        // them out of the menu.
        QMenu menu(this);
        menu.addActions({Action21, Action22, Action23});
        menu.addSeparator();
        menu.addActions({acNewKonstrukce, acCopyKonstrukce, acEditKonstrukce, acDelKonstrukce});
        menu.addSeparator();
        menu.addActions({acHideKonstrukce, acAutorInfo, acAutorHide});
        // For a scroll area such as the table, Qt reports the position in viewport coordinates.
        // Mapping it from the view would shift the menu by the headers.
        menu.exec(cxGrid1->View()->viewport()->mapToGlobal(p));
    });
}

void T_MainDB::buildBars()
{
    auto bar = [this](const char *name, const QString &title) {
        auto *b = new QToolBar(title, fMain);
        // The object name is what saveState and restoreState recognise a bar by. Renaming one
        // makes its stored position and visibility unusable.
        b->setObjectName(QString::fromLatin1(name));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        fMain->addToolBar(b);
        return b;
    };
    tbHlavniMenu = bar("tbHlavniMenu", QStringLiteral("Hlavní menu"));
    // Puts a button with a drop-down menu on the main menu bar. A null pointer in the list stands
    // for a separator, so the groups can be written as one list.
    auto menuButton = [this](const QString &title, const QList<QAction *> &actions) {
        auto *menu = new QMenu(title, this);
        for (QAction *a : actions) {
            if (a)
                menu->addAction(a);
            else
                menu->addSeparator();
        }
        auto *b = new QToolButton(tbHlavniMenu);
        b->setText(title);
        b->setMenu(menu);
        b->setPopupMode(QToolButton::InstantPopup);
        tbHlavniMenu->addWidget(b);
    };
    auto *about = new QAction(QStringLiteral("O programu..."), this);
    menuButton(QStringLiteral("&Soubor"), {Action18, Action19, nullptr, Action17, nullptr, Action3, Action2, Action1,
                                           nullptr, dxBarButton2, nullptr, dxBarButton1});
    menuButton(QStringLiteral("Konstrukce"), {acNewKonstrukce, acEditKonstrukce, acDelKonstrukce});
    // Qt's bars cannot be customised by the user, so the new GUIDs live on this menu.
    menuButton(QStringLiteral("Nástroje"), {dxBarButton14, Action16, nullptr, Action20});
    menuButton(QStringLiteral("&Řádky"), {Action13, Action14, nullptr, Action9, Action8, Action12, Action10, Action11});
    menuButton(QStringLiteral("S&loupce"), {dxBarButton4, Action15, nullptr, Action4, Action5, Action6, Action7});
    menuButton(QStringLiteral("&Nápověda"), {acHelp, about});
    fMain->addToolBarBreak();

    tbKonstrukce = bar("tbKonstrukce", QStringLiteral("Konstrukce"));
    tbKonstrukce->addActions({acNewKonstrukce, acEditKonstrukce, acDelKonstrukce});

    tbDatabaze = bar("tbDatabaze", QStringLiteral("Databáze"));
    tbDatabaze->addActions({Action18, Action19});
    fMain->addToolBarBreak();
    tbSloupce = bar("tbSloupce", QStringLiteral("Sloupce"));
    tbSloupce->addAction(dxBarButton4);
    tbSloupce->addAction(Action15);
    tbSloupce->addWidget(new QLabel(QStringLiteral(" Sloupce "), tbSloupce));
    cbPohled = new QComboBox(tbSloupce);
    cbPohled->setObjectName(QStringLiteral("cbPohled"));
    cbPohled->setMaxVisibleItems(16);
    cbPohled->setMinimumContentsLength(16);
    tbSloupce->addWidget(cbPohled);
    auto *viewMenu = new QMenu(this);
    viewMenu->addActions({Action4, Action6, Action7});
    auto *saveView = new QToolButton(tbSloupce);
    saveView->setObjectName(QStringLiteral("btUlozitPohled"));
    // The button itself saves the current view; its arrow opens the menu with add, rename and
    // delete.
    saveView->setDefaultAction(Action5);
    saveView->setMenu(viewMenu);
    saveView->setPopupMode(QToolButton::MenuButtonPopup);
    tbSloupce->addWidget(saveView);
    // activated is emitted only when the user picks an entry. The setCurrentIndex calls in
    // loadDesktop, fillViewBox and addView therefore select a name without applying that view over
    // the grid's layout.
    connect(cbPohled, &QComboBox::activated, this, [this] { guarded([this] { applyView(); }); });

    tbRadky = bar("tbRadky", QStringLiteral("Řádky"));
    tbRadky->addAction(Action13);
    tbRadky->addWidget(new QLabel(QStringLiteral(" Řádky "), tbRadky));
    cbFilter = new QComboBox(tbRadky);
    cbFilter->setObjectName(QStringLiteral("cbFilter"));
    cbFilter->setMaxVisibleItems(16);
    cbFilter->setMinimumContentsLength(16);
    tbRadky->addWidget(cbFilter);
    auto *filterMenu = new QMenu(this);
    filterMenu->addActions({Action9, Action12, Action10});
    auto *saveFilterButton = new QToolButton(tbRadky);
    saveFilterButton->setObjectName(QStringLiteral("btUlozitFiltr"));
    saveFilterButton->setDefaultAction(Action8);
    saveFilterButton->setMenu(filterMenu);
    saveFilterButton->setPopupMode(QToolButton::MenuButtonPopup);
    tbRadky->addWidget(saveFilterButton);
    tbRadky->addAction(Action11);
    connect(cbFilter, &QComboBox::activated, this, [this] { guarded([this] { applyFilter(); }); });

    fMain->addToolBarBreak();
    tbPolozky = bar("tbPolozky", QStringLiteral("Položky tabulky"));
    tbPolozky->addWidget(new QLabel(QStringLiteral(" Položky tabulky "), tbPolozky));
    edPouziti = new QLineEdit(tbPolozky);
    edPouziti->setObjectName(QStringLiteral("edPouziti"));
    edPouziti->setReadOnly(true);
    edPouziti->setMinimumWidth(320);
    tbPolozky->addWidget(edPouziti);
    btPouziti = new QToolButton(tbPolozky);
    btPouziti->setObjectName(QStringLiteral("btPouziti"));
    btPouziti->setText(QStringLiteral("…"));
    tbPolozky->addWidget(btPouziti);
    connect(btPouziti, &QToolButton::clicked, this, [this] { guarded([this] { editPouziti(); }); });

    tbHlavniMenu->hide();
}

QString T_MainDB::section() const
{
    // Gives each mode its own remembered view, filter, restriction and grid filter. The value
    // follows the flag at the moment of the call, so the flag must not be switched between loading
    // and saving a mode's desktop.
    return fZadaniKonstrukce ? QStringLiteral("Program") : QStringLiteral("MainDB");
}

void T_MainDB::SetZadaniKonstrukce(bool on)
{
    // The flag goes first, since section(), loadDesktop and UpdateActions all read it. Switching
    // the mode does not save the desktop of the mode being left.
    fZadaniKonstrukce = on;
    pnOK->setVisible(on);
    pnTabs->setVisible(on);
    tbHlavniMenu->setVisible(false);
    // With its toggle action hidden, the bar is also absent from the menu Qt offers on a right
    // click over the bars, so the user cannot bring back a bar the mode withholds.
    tbHlavniMenu->toggleViewAction()->setVisible(!on);
    tbPolozky->setVisible(on);
    tbPolozky->toggleViewAction()->setVisible(on);
    for (QAction *a : {Action21, Action22, Action23})
        a->setVisible(on);
    // The suffix keeps bars and layouts of the modes apart: pick mode uses "Bars\MainDBK" and
    // "MainDBK", maintenance "Bars\MainDB" and "MainDB". It must be set before loadDesktop, and
    // resetLayout names both bar sections literally, so a changed suffix has to be changed there
    // as well.
    fID = on ? QStringLiteral("K") : QString();
    loadDesktop();
    UpdateActions();
}

void T_MainDB::SetEditDatabase(bool on)
{
    // Passing false only clears the flag; bars hidden by an earlier true stay hidden.
    fEditDatabase = on;
    if (on) {
        tbPolozky->hide();
        tbPolozky->toggleViewAction()->setVisible(false);
    }
}

void T_MainDB::updateCaption()
{
    // In pick mode the title names the task and is set by StartPick, so a refresh must not write
    // the database's path over it.
    if (fZadaniKonstrukce)
        return;
    setWindowTitle(dm ? QStringLiteral("%1 (%2)").arg(fCaption, QDir::toNativeSeparators(dm->FileName())) : fCaption);
}

void T_MainDB::loadDesktop()
{
    // Runs on each change of mode. The order is choice of names, restriction, bars, grid layout
    // and last the filter, which is stored apart because the layout is saved without one.
    fDesktopLoaded = true;
    TCustomIniFile *ini = gSettingsIni;
    // With no settings store nothing is restored. Pick mode keeps the restriction it has;
    // maintenance starts without one.
    if (!ini) {
        SetOmezeni(fZadaniKonstrukce ? fOmezeni : 0);
        return;
    }
    const QString s = section();
    // A name that is empty or no longer in the list gives -1, which leaves the box without a
    // choice. Selecting the name does not apply the view; the layout itself is restored below.
    cbPohled->setCurrentIndex(cbPohled->findText(ini->ReadString(s, QStringLiteral("SelPohled"), QString())));
    cbFilter->setCurrentIndex(cbFilter->findText(ini->ReadString(s, QStringLiteral("SelFilter"), QString())));
    SetOmezeni(ini->ReadInt64(s, QStringLiteral("Omezeni"), 0));
    // The bar state is binary, so it is kept in the settings as hexadecimal text and turned back
    // before use.
    const QString bars = ini->ReadString(QStringLiteral("Bars\\MainDB") + fID, QStringLiteral("State"), QString());
    if (!bars.isEmpty())
        fMain->restoreState(QByteArray::fromHex(bars.toLatin1()));
    // Bars a mode withholds stay hidden whatever was stored.
    if (fZadaniKonstrukce)
        tbHlavniMenu->hide();
    tbPolozky->setVisible(fZadaniKonstrukce);
    // A mode without a stored layout starts from the design's, not from the other mode's.
    const QByteArray layout = Tdm::LoadViewFromConfig(QStringLiteral("MainDB") + fID);
    // RestoreLayout returns false and changes nothing for bytes that are no layout, so damaged
    // settings end at the default just like absent ones.
    if (layout.isEmpty() || !cxGrid1->RestoreLayout(layout))
        cxGrid1->RestoreLayout(fDefaultLayout);
    // An absent value or bytes that do not load leave the grid's filter as it is. An empty filter
    // that was saved does exist as a value and is set.
    if (ini->ValueExists(s, QStringLiteral("Filter"))) {
        const auto f = tGridFilter::Load(QByteArray::fromHex(ini->ReadString(s, QStringLiteral("Filter"), QString()).toLatin1()));
        if (f)
            cxGrid1->SetFilter(*f);
    }
}

void T_MainDB::saveDesktop()
{
    TCustomIniFile *ini = gSettingsIni;
    if (!ini)
        return;
    // done() calls this while the mode is still set, so the values land in the section they came
    // from.
    const QString s = section();
    ini->WriteString(s, QStringLiteral("SelPohled"), cbPohled->currentText());
    ini->WriteString(s, QStringLiteral("SelFilter"), cbFilter->currentText());
    ini->WriteInt64(s, QStringLiteral("Omezeni"), fOmezeni);
    // The state of the panel and the database's path are stored by pick mode alone; the
    // constructor and showEvent read them back from the same "Program" section.
    if (fZadaniKonstrukce) {
        ini->WriteBool(s, QStringLiteral("ViewExpanded"), frViewDB->Expanded());
        ini->WriteInteger(s, QStringLiteral("ViewExpandedSize"), frViewDB->ExpHeight());
        if (dm)
            ini->WriteString(s, QStringLiteral("DB"), dm->FileName());
    }
    // The flag is set before the window closes for a restart. resetLayout has just erased the bar
    // sections, and writing the state here would put the old look straight back. The chosen names
    // and the restriction above are stored regardless.
    if (!SkipSaveDesktop) {
        Tdm::SaveViewToConfig(cxGrid1->SaveLayout(false), QStringLiteral("MainDB") + fID);
        ini->WriteString(QStringLiteral("Bars\\MainDB") + fID, QStringLiteral("State"),
                         QString::fromLatin1(fMain->saveState().toHex()));
        ini->WriteString(s, QStringLiteral("Filter"), QString::fromLatin1(cxGrid1->Filter().Save().toHex()));
    }
}

void T_MainDB::showEvent(QShowEvent *event)
{
    T_HelpDialog::showEvent(event);
    // The stored value is used only to fold the panel: an open one is switched when the settings
    // say collapsed, say nothing or do not exist. A collapsed panel is not opened here.
    const bool expanded = gSettingsIni && gSettingsIni->ReadBool(QStringLiteral("Program"),
                                                                 QStringLiteral("ViewExpanded"), false);
    if (!expanded && frViewDB->Expanded())
        frViewDB->SwitchView();
    // The names are read again on each show, so views stored since the window was built appear in
    // the box.
    fillViewBox();
}

bool T_MainDB::clickedPickWaiting() const
{
    // The tab being filled is empty and the user has clicked a construction.
    const int tab = tcData->currentIndex();
    // A negative row means the tab has no construction yet. With no tabs the bar's index is -1 and
    // tab 0 is asked about instead. The selection must be non-empty too, because the first row has
    // the focus without anybody having clicked it.
    return fZadaniKonstrukce && fRun.RowOfTab(tab < 0 ? 0 : tab) < 0 && dm && !dm->LiteKonstrukce->IsEmpty()
           && !cxGrid1->SelectedKeys().isEmpty();
}

void T_MainDB::done(int r)
{
    // A construction clicked once and OK pressed is the pick, as a double
    // click would have made it.
    if (r == QDialog::Accepted && clickedPickWaiting() && !AssignRec(true))
        return;
    // The last check before anything is hidden or stored. After this point the window is bound to
    // close.
    if (r == QDialog::Accepted && fZadaniKonstrukce && !fRun.OkEnabled())
        return;
    // Hidden first, so saving and writing the result happen out of sight; the result is written
    // before the base class ends exec() and the caller looks at its table.
    hide();
    saveDesktop();
    // This is the one place that writes the run's result, so cancelling leaves it unwritten. The
    // ids come from the box as edited by editPouziti, and empty parts are skipped: "a,,b" gives a
    // and b.
    if (r == QDialog::Accepted && fZadaniKonstrukce && fTable) {
        const QStringList ids = edPouziti->text().split(u',', Qt::SkipEmptyParts);
        fRun.WriteResult(*fTable, ids, [](const QString &id, QString &popis, QString &umisteni) {
            QString value;
            return DejDataOdolnosti(id, QString(), popis, umisteni, value);
        });
    }
    inEdit = false;
    T_HelpDialog::done(r);
}

void T_MainDB::ShowHelp()
{
    CallHelp(QStringLiteral("T_MainDB"), windowTitle());
}

// --- Commands' state -------------------------------------------------------------------

void T_MainDB::UpdateActions()
{
    // Everything here is derived from the database, the run and the grid, never from the previous
    // state, so the method can be called at any time and as often as needed. It must stay quick
    // and ask the user nothing, because the timer runs it twice a second.
    const bool editable = dm && dm->Editable();
    const bool records = dm && dm->LiteKonstrukce->Active() && !dm->LiteKonstrukce->IsEmpty();
    const bool editor = bool(RecordEditor());
    acNewKonstrukce->setEnabled(editable && editor);
    acEditKonstrukce->setEnabled(editable && records && editor);
    acCopyKonstrukce->setEnabled(editable && records && editor);
    for (QAction *a : {acDelKonstrukce, acHideKonstrukce, acAutorInfo, acAutorHide})
        a->setEnabled(editable && records);
    cxGrid1->SetDeleteEnabled(editable && records);
    for (QAction *a : {Action21, Action22, Action23})
        a->setEnabled(fZadaniKonstrukce);
    // OK is already enabled when a row is merely clicked for an empty tab; done() then makes the
    // assignment before closing. Both sides use clickedPickWaiting, so the button and the check
    // cannot disagree.
    const bool ok = fZadaniKonstrukce && (fRun.OkEnabled() || clickedPickWaiting());
    acOK->setEnabled(ok);
    btOK->setEnabled(ok);

    const bool open = dm && dm->Enabled();
    // Nothing to watch on a closed database: the timer would only repeat its error.
    if (!open && fStateTimer)
        fStateTimer->stop();
    const QString view = cbPohled->currentText();
    // The tests stop at the first false one: a closed database or an absent store is never asked
    // for the name. A protected view can be applied but neither renamed nor deleted.
    const bool viewChosen = open && !view.isEmpty() && fViews && fViews->Find(view) && !fViews->IsProtected(view);
    Action6->setEnabled(viewChosen);
    Action7->setEnabled(viewChosen);
    const bool filterChosen = !cbFilter->currentText().isEmpty();
    Action12->setEnabled(filterChosen);
    Action10->setEnabled(filterChosen);
    // In pick mode the restriction comes from the task, so it does not count as filtering the user
    // could save or clear. In maintenance a restriction alone is enough.
    const bool filtering = fZadaniKonstrukce ? cxGrid1->FilterActive() : (fOmezeni != 0 || cxGrid1->FilterActive());
    for (QAction *a : {Action8, Action9, Action11})
        a->setEnabled(filtering);
    // Enabled by the presence of criteria, checked by their being in force: switched-off criteria
    // leave the command available, so they can be switched on again.
    Action14->setEnabled(!cxGrid1->FilterEmpty());
    Action14->setChecked(cxGrid1->FilterActive());

    Action18->setEnabled(SyncCommandEnabled(false));
    Action19->setEnabled(SyncCommandEnabled(true));
    // Whole-database work only while no synchronisation run holds the file.
    for (QAction *a : {Action16, Action17, Action20})
        a->setEnabled(editable);
    // Another file is the way out of a closed database.
    Action3->setEnabled(dm && (!open || editable));
}

// --- Restriction ---------------------------------------------------------------------------

void T_MainDB::SetOmezeni(qint64 M)
{
    // Kept before anything else because UpdateActions at the end reads it. 0 means no restriction.
    // Without a dataset the mask is only remembered and shown in the tool tip and the check mark.
    fOmezeni = M;
    if (dm && dm->LiteKonstrukce)
        ::SetOmezeni(dm->LiteKonstrukce, M);
    const QString hint = M != 0 ? QStringLiteral("Omezení na %1").arg(MaskaNaID(quint64(M))) : QStringLiteral("Bez omezení");
    Action13->setToolTip(hint);
    Action13->setStatusTip(hint);
    Action13->setChecked(M != 0);
    UpdateActions();
}

void T_MainDB::toggleOmezeni()
{
    // The check box's own toggle is undone: the state follows the mask.
    if (fOmezeni != 0) {
        // One click takes an existing restriction off without asking; the dialog appears only when
        // there is none.
        SetOmezeni(0);
        return;
    }
    // Only 0 gets this far, so the dialog starts with nothing chosen. When it is cancelled,
    // setting the same mask again restores the check mark that the click has flipped.
    quint64 mask = quint64(fOmezeni);
    if (fPrompt->EditMask(mask, tzSetFilter, true, false))
        SetOmezeni(qint64(mask));
    else
        SetOmezeni(fOmezeni);
}

void T_MainDB::editPouziti()
{
    // The box holds ids as text, the dialog works on a bit mask. After the change the text is
    // rebuilt from the mask, and done() later reads the ids from that text, so the restriction and
    // the written result rest on the same choice.
    quint64 mask = IDNaMasku(edPouziti->text());
    if (!fPrompt->EditMask(mask, fTypZadani, fMultiEdit, fUzavery))
        return;
    SetOmezeni(qint64(mask));
    edPouziti->setText(MaskaNaID(mask));
}

// --- Views ---------------------------------------------------------------------------------

void T_MainDB::fillViewBox()
{
    if (!fViews)
        return;
    // The choice is remembered by name, because an index may mean another view once the list has
    // changed. A name that is gone leaves the box without a choice. Signals are blocked so that
    // emptying the box is not taken for a change.
    const QString current = cbPohled->currentText();
    const QSignalBlocker block(cbPohled);
    cbPohled->clear();
    cbPohled->addItems(fViews->Names());
    cbPohled->setCurrentIndex(cbPohled->findText(current));
}

void T_MainDB::applyView()
{
    // Bytes that do not load as a layout leave the grid untouched, with no message.
    const QByteArray data = fViews->Data(cbPohled->currentText());
    const auto layout = tGridLayout::Load(data);
    if (!layout)
        return;
    // Views carry no filter; the grid keeps its own.
    tGridLayout l = *layout;
    // Even if the stored bytes hold a filter, it is dropped before the layout is applied;
    // otherwise choosing columns would change which rows are shown.
    l.filter.reset();
    cxGrid1->ApplyLayout(l);
    UpdateActions();
}

bool T_MainDB::saveView(const QString &name)
{
    // The view is saved without the filter. False is answered with the protection message, which
    // sends the user to adding a view under another name.
    if (!fViews->Save(name, cxGrid1->SaveLayout(false))) {
        fPrompt->Message(QStringLiteral("Pohled je chráněn proti přepsání!\rPro uložení stávajícího pohledu použijte "
                                        "\"Přidat pohled\""),
                         QStringLiteral("Chyba"), IMainDBPrompt::Error);
        return false;
    }
    // The store writes to the database behind the dataset's back, so the dataset of views is read
    // again to match it.
    dm->LitePohledy->Refresh();
    return true;
}

void T_MainDB::addView()
{
    QString name;
    if (!fPrompt->InputText(QStringLiteral("Nový pohled"), QStringLiteral("Zadejte název nového pohledu"), name))
        return;
    name = name.trimmed();
    if (name.isEmpty())
        return;
    // From here the stored name is used and not the typed one, so that both overwriting and
    // selecting in the box hit the entry that exists.
    if (const auto stored = fViews->Find(name)) {
        if (!fPrompt->AskYesNo(QStringLiteral("POZOR! Pohled \"%1\" již existuje!\r\nChcete ho přepsat?").arg(name),
                               QStringLiteral("Potvrzení"), IMainDBPrompt::Warning))
            return;
        if (saveView(*stored)) {
            fillViewBox();
            cbPohled->setCurrentIndex(cbPohled->findText(*stored));
        }
        return;
    }
    saveView(name);
    fillViewBox();
    // Filling the box kept the former choice by name, so the new view has to be selected
    // explicitly.
    cbPohled->setCurrentIndex(cbPohled->findText(name));
    UpdateActions();
}

void T_MainDB::saveCurrentView()
{
    const QString name = cbPohled->currentText();
    // With nothing chosen, saving turns into adding, which asks for a name.
    if (name.isEmpty()) {
        addView();
        return;
    }
    if (fViews->IsProtected(name)) {
        saveView(name); // shows the protection error
        return;
    }
    // Overwriting a chosen view is always confirmed; a protected one never gets this far, so the
    // user is not asked about something that would be refused.
    if (fPrompt->AskYesNo(QStringLiteral("Opravdu chcete přepsat pohled \"%1\" aktuálním pohledem?").arg(name),
                          QStringLiteral("Potvrzení"), IMainDBPrompt::Warning))
        saveView(name);
}

void T_MainDB::renameView()
{
    const QString name = cbPohled->currentText();
    QString newName = name;
    if (name.isEmpty() || !fPrompt->InputText(QStringLiteral("Nové jméno pohledu"), QStringLiteral("Zadejte nový název pohledu"),
                                              newName))
        return;
    newName = newName.trimmed();
    // An empty or unchanged name ends without a message, as there is nothing to rename.
    if (newName.isEmpty() || newName == name)
        return;
    if (!fViews->Rename(name, newName)) {
        fPrompt->Message(QStringLiteral("Nelze přejmenovat! Pohled \"%1\" již existuje!").arg(newName),
                         QStringLiteral("Chyba"), IMainDBPrompt::Error);
        return;
    }
    dm->LitePohledy->Refresh();
    fillViewBox();
    // fillViewBox looked for the old name, which is no longer in the list, so the renamed view is
    // selected here.
    cbPohled->setCurrentIndex(cbPohled->findText(newName));
}

void T_MainDB::deleteView()
{
    const QString name = cbPohled->currentText();
    if (name.isEmpty()
        || !fPrompt->AskYesNo(QStringLiteral("Opravdu chcete odstranit pohled \"%1\"?").arg(name), QStringLiteral("Potvrzení"),
                              IMainDBPrompt::Error))
        return;
    // The neighbour takes the deleted view's place in the box. With three views and the last one
    // deleted, index 2 is lowered to 1; after deleting the only one the count is 0 and the result
    // -1, no choice. The neighbour is only selected, its layout is not applied.
    const int index = cbPohled->currentIndex();
    fViews->Delete(name);
    dm->LitePohledy->Refresh();
    const QSignalBlocker block(cbPohled);
    cbPohled->clear();
    cbPohled->addItems(fViews->Names());
    cbPohled->setCurrentIndex(qMin(index, cbPohled->count() - 1));
    UpdateActions();
}

// --- Filters -----------------------------------------------------------------------------

void T_MainDB::fillFilterBox()
{
    if (!fFilters)
        return;
    // Works as fillViewBox does: the choice survives by name and the box is filled without
    // signals.
    const QString current = cbFilter->currentText();
    const QSignalBlocker block(cbFilter);
    cbFilter->clear();
    cbFilter->addItems(fFilters->Names());
    cbFilter->setCurrentIndex(cbFilter->findText(current));
}

void T_MainDB::applyFilter()
{
    const QString name = cbFilter->currentText();
    // No name means no grid criteria; the restriction stays as it is.
    if (name.isEmpty()) {
        cxGrid1->ClearFilter();
        return;
    }
    // A stored filter that cannot be read leaves the grid as it was.
    const auto f = tGridFilter::Load(fFilters->Data(name));
    if (f)
        cxGrid1->SetFilter(*f);
    // In maintenance a filter brings its stored restriction along and replaces the one in force,
    // possibly with 0. In pick mode the task's restriction must hold, so the filter's is ignored
    // and the present one is set again.
    SetOmezeni(fZadaniKonstrukce ? fOmezeni : fFilters->Omezeni(name));
}

bool T_MainDB::saveFilter(const QString &name)
{
    // The restriction is stored with the grid's criteria, which is why saving is enabled in
    // maintenance even when only a restriction is in force.
    if (!fFilters->Save(name, cxGrid1->Filter().Save(), fOmezeni)) {
        fPrompt->Message(QStringLiteral("Filtr je chráněn proti přepsání!"), QStringLiteral("Chyba"), IMainDBPrompt::Error);
        return false;
    }
    dm->LiteFiltry->Refresh();
    return true;
}

void T_MainDB::addFilter()
{
    QString name;
    if (!fPrompt->InputText(QStringLiteral("Nový filtr"), QStringLiteral("Zadejte název nového filtru"), name))
        return;
    name = name.trimmed();
    if (name.isEmpty())
        return;
    // As with views, the stored name is used for overwriting and selecting.
    if (const auto stored = fFilters->Find(name)) {
        if (!fPrompt->AskYesNo(QStringLiteral("POZOR! Filtr \"%1\" již existuje!\r\nChcete ho přepsat?").arg(name),
                               QStringLiteral("Potvrzení"), IMainDBPrompt::Warning))
            return;
        if (saveFilter(*stored)) {
            fillFilterBox();
            cbFilter->setCurrentIndex(cbFilter->findText(*stored));
        }
        return;
    }
    saveFilter(name);
    fillFilterBox();
    cbFilter->setCurrentIndex(cbFilter->findText(name));
    UpdateActions();
}

void T_MainDB::saveCurrentFilter()
{
    const QString name = cbFilter->currentText();
    if (name.isEmpty()) {
        addFilter();
        return;
    }
    // saveFilter is called just for its message here; the question about overwriting is skipped.
    if (fFilters->IsProtected(name)) {
        saveFilter(name);
        return;
    }
    if (fPrompt->AskYesNo(QStringLiteral("Opravdu chcete přepsat filtr \"%1\" aktuálně použitým filtrem?").arg(name),
                          QStringLiteral("Potvrzení"), IMainDBPrompt::Warning))
        saveFilter(name);
}

void T_MainDB::renameFilter()
{
    const QString name = cbFilter->currentText();
    QString newName = name;
    if (name.isEmpty()
        || !fPrompt->InputText(QStringLiteral("Nové jméno filtru"), QStringLiteral("Zadejte nový název filtru"), newName))
        return;
    newName = newName.trimmed();
    if (newName.isEmpty() || newName == name)
        return;
    if (!fFilters->Rename(name, newName)) {
        fPrompt->Message(QStringLiteral("Nelze přejmenovat! Filtr \"%1\" již existuje!").arg(newName),
                         QStringLiteral("Chyba"), IMainDBPrompt::Error);
        return;
    }
    dm->LiteFiltry->Refresh();
    fillFilterBox();
    cbFilter->setCurrentIndex(cbFilter->findText(newName));
}

void T_MainDB::deleteFilter()
{
    const QString name = cbFilter->currentText();
    if (name.isEmpty()
        || !fPrompt->AskYesNo(QStringLiteral("Opravdu chcete odstranit filtr \"%1\"?").arg(name), QStringLiteral("Potvrzení"),
                              IMainDBPrompt::Error))
        return;
    fFilters->Delete(name);
    dm->LiteFiltry->Refresh();
    fillFilterBox();
    // The criteria of the deleted filter would otherwise stay in the grid without a name in the
    // box to explain them.
    clearFiltering();
}

void T_MainDB::clearFiltering()
{
    // Changing the index by code emits no activated signal, so applyFilter does not run in
    // between. Pick mode keeps its restriction here as well.
    cbFilter->setCurrentIndex(-1);
    cxGrid1->ClearFilter();
    SetOmezeni(fZadaniKonstrukce ? fOmezeni : 0);
}

// --- Pick run ------------------------------------------------------------------------------

void T_MainDB::StartPick(tMemTable &table, const QString &ids, tZadani typZadani, bool multiEdit, bool uzavery)
{
    // Call this before exec(). Only the address of the table is kept and done() writes through it,
    // so the table must outlive the window. The three settings of the task are stored for
    // editPouziti, which passes them to the mask dialog.
    fTypZadani = typZadani;
    fMultiEdit = multiEdit;
    fUzavery = uzavery;
    fTable = &table;
    // The switch of mode loads the stored desktop including its restriction, so the restriction
    // for the given ids has to be set after it; in the other order the stored one would win.
    SetZadaniKonstrukce(true);
    SetOmezeni(qint64(IDNaMasku(ids)));
    edPouziti->setText(ids);
    setWindowTitle(uzavery ? QStringLiteral("Zadání požárních uzávěrů") : QStringLiteral("Zadání stavebních konstrukcí"));
    btNovyTab->setVisible(multiEdit);
    btPridat->setVisible(multiEdit);
    btVymazat->setVisible(multiEdit);
    Action22->setVisible(multiEdit);
    Action23->setVisible(multiEdit);
    {
        // While the bar is emptied and filled its current index changes several times. Blocked
        // signals keep tabChanged from working with a bar and a run that do not match yet.
        const QSignalBlocker block(tcData);
        while (tcData->count() > 0)
            tcData->removeTab(0);
        fRun = tPickRun();
        // A single pick into an empty table starts with one empty tab to fill. A multiple pick
        // starts with none, and AssignRec makes the first tab when it is needed.
        if (!multiEdit && table.RowCount() == 0)
            fRun.AddTab();
        fRun.Load(table);
        for (int t = 0; t < fRun.TabCount(); ++t)
            tcData->addTab(fRun.TabCaption(t));
    }
    // updatePanel shows the tab's construction only when this is set, so it precedes the call of
    // tabChanged below.
    inEdit = true;
    if (fRun.TabCount() > 0) {
        fRun.SetCurrent(0);
        tcData->setCurrentIndex(0);
    }
    // Called by hand because the signals were blocked, and setCurrentIndex(0) emits nothing when
    // the first tab is current already.
    tabChanged();
    UpdateActions();
}

void T_MainDB::updateTab(int tab)
{
    // An index outside the bar, such as -1 for no tab, is ignored.
    if (tab >= 0 && tab < tcData->count())
        tcData->setTabText(tab, fRun.TabCaption(tab));
}

void T_MainDB::tabChanged()
{
    if (!fZadaniKonstrukce)
        return;
    // The bar leads and the run follows. With no tab left the index is -1, and the row is then
    // looked up for -1 as well.
    fRun.SetCurrent(tcData->currentIndex());
    const int row = fRun.RowOfTab(tcData->currentIndex());
    // The selection is cleared even when the tab has no row. A leftover selection would make
    // clickedPickWaiting take the former construction for a new click and offer OK for it.
    // SelectKey finds nothing when the filter hides the row, and the selection then stays empty.
    cxGrid1->ClearSelection();
    if (row >= 0)
        cxGrid1->SelectKey(fRun.Data().Value(row, QStringLiteral("ID")));
    updatePanel();
    UpdateActions();
}

bool T_MainDB::AssignRec(bool iAssignRec)
{
    // Having nothing to assign counts as success; false is returned only when the run refuses the
    // record. done() relies on this difference to decide whether to stay open.
    if (!iAssignRec || !dm || dm->LiteKonstrukce->IsEmpty())
        return true;
    // The first assignment of a multiple pick makes its tab here, in the run and in the bar at
    // once.
    if (fRun.TabCount() == 0) {
        const QSignalBlocker block(tcData);
        fRun.AddTab();
        tcData->addTab(fRun.TabCaption(0));
        tcData->setCurrentIndex(0);
    }
    fRun.SetCurrent(tcData->currentIndex());
    // The dataset's current row is the focused one, so this takes the focused construction, not
    // the whole selection.
    if (!fRun.Assign(dm->LiteKonstrukce->Record())) {
        fPrompt->Beep();
        return false;
    }
    updateTab(fRun.Current());
    updatePanel();
    UpdateActions();
    return true;
}

void T_MainDB::addTabAndAssign()
{
    if (!fZadaniKonstrukce)
        return;
    // The tab is added to the run and then to the bar, so both have the same number of tabs when
    // the assignment below looks up the current one.
    const int tab = fRun.AddTab();
    {
        const QSignalBlocker block(tcData);
        tcData->addTab(fRun.TabCaption(tab));
        tcData->setCurrentIndex(tab);
    }
    // An empty dataset or a refused record takes the new tab back from both sides, so a failed
    // command leaves no empty tab behind. The run is then pointed at the tab the bar has fallen
    // back to.
    if (!dm || dm->LiteKonstrukce->IsEmpty() || !AssignRec(true)) {
        const QSignalBlocker block(tcData);
        fRun.CloseTab(tab);
        tcData->removeTab(tab);
        fRun.SetCurrent(tcData->currentIndex());
    }
    tabChanged();
}

void T_MainDB::closeTab()
{
    const int tab = tcData->currentIndex();
    if (tab < 0)
        return;
    if (!fPrompt->AskYesNo(QStringLiteral("Opravdu chcete odstranit použití materiálu \"%1\"?").arg(tcData->tabText(tab)),
                           QStringLiteral("Potvrzení"), IMainDBPrompt::Warning))
        return;
    {
        // Run and bar lose the same tab with signals blocked; tabChanged is then called once, when
        // they agree again.
        const QSignalBlocker block(tcData);
        fRun.CloseTab(tab);
        tcData->removeTab(tab);
    }
    tabChanged();
}

// --- Information panel -------------------------------------------------------------------

void T_MainDB::updatePanel()
{
    if (!dm || !dm->Enabled()) {
        frViewDB->Clear();
        return;
    }
    // In pick mode the panel describes what the tab holds, not the focused row. An empty tab
    // clears it.
    if (fZadaniKonstrukce && inEdit) {
        const int row = fRun.RowOfTab(tcData->currentIndex());
        if (row < 0) {
            frViewDB->Clear();
            return;
        }
        const QSqlRecord r = fRun.Data().Record(row);
        // The description of the construction with the same GUID, if it is still there.
        QVariant popis = 0;
        QSqlQuery q = dm->OpenQuery(QStringLiteral("SELECT DlouhyPopis FROM KonstrukceView WHERE GUID = ?"),
                                    {r.value(QStringLiteral("GUID"))});
        if (q.next())
            popis = q.value(0);
        frViewDB->ShowRecord(r, popis);
        return;
    }
    tLiteDataSet *ds = dm->LiteKonstrukce;
    if (!ds->Active() || ds->IsEmpty()) {
        frViewDB->Clear();
        return;
    }
    frViewDB->ShowRecord(ds->Record(), ds->Value(QStringLiteral("DlouhyPopis")));
}

// --- Construction commands ---------------------------------------------------------------

void T_MainDB::recCommand(tRecCommand command)
{
    // The rights are asked for again, since the action's state can be up to half a second old.
    if (!RecordEditor() || !dm->Editable())
        return;
    // The editor answers whether the rows have to be read again. The panel is refreshed either
    // way.
    if (RecordEditor()(this, command, fZadaniKonstrukce))
        dm->RefreshKonstrukce();
    updatePanel();
}

void T_MainDB::deleteKonstrukce()
{
    QVariantList ids = cxGrid1->SelectedKeys();
    // The selection comes first; the focused row steps in only when nothing is selected. The
    // number in the question is the size of this list, so it matches what is passed on.
    if (ids.isEmpty() && cxGrid1->FocusedKey().isValid())
        ids << cxGrid1->FocusedKey();
    if (ids.isEmpty())
        return;
    if (!fPrompt->AskYesNo(QStringLiteral("Opravdu chcete vymazat vybrané záznamy (%1)?").arg(ids.size()),
                           QStringLiteral("Potvrzení"), IMainDBPrompt::Warning))
        return;
    const DbMaintenance::tDeleteResult r = DbMaintenance::DeleteKonstrukce(*dm, ids);
    // Any refused record ends the command here: the rows are not read again and the selection
    // stays, so the user can take the other authors' records out of it.
    if (r.refused > 0) {
        fPrompt->Message(QStringLiteral("Vybrané záznamy nelze vymazat: %1 z nich patří autorům, jejichž záznamy "
                                        "nemůžete upravovat.")
                             .arg(r.refused),
                         QStringLiteral("Chyba"), IMainDBPrompt::Error);
        return;
    }
    cxGrid1->ClearSelection();
    dm->RefreshKonstrukce();
    updatePanel();
}

void T_MainDB::hideKonstrukce()
{
    if (!fPrompt->AskYesNo(hideQuestion(), QStringLiteral("Potvrzení skrytí vybraných záznamů"), IMainDBPrompt::Warning))
        return;
    // The keys are collected before the selection is cleared below; the other way round only the
    // focused row would be hidden.
    QVariantList ids = cxGrid1->SelectedKeys();
    if (ids.isEmpty() && cxGrid1->FocusedKey().isValid())
        ids << cxGrid1->FocusedKey();
    cxGrid1->ClearSelection();
    DbMaintenance::HideKonstrukce(*dm, ids);
    dm->RefreshKonstrukce();
    updatePanel();
}

void T_MainDB::autorInfo()
{
    tLiteDataSet *ds = dm->LiteKonstrukce;
    if (ds->IsEmpty())
        return;
    const int zdroj = ds->Value(QStringLiteral("Zdroj")).toInt();
    QSqlQuery q = dm->OpenQuery(QStringLiteral("SELECT Email, Phone, Status FROM Zdroje WHERE ID = ?"), {zdroj});
    QString email, phone;
    // -1 stands for an unknown status, both when the author has no row and when the column is
    // NULL, which toInt() would turn into 0.
    int status = -1;
    if (q.next()) {
        email = q.value(0).toString();
        phone = q.value(1).toString();
        status = q.value(2).isNull() ? -1 : q.value(2).toInt();
    }
    fPrompt->Message(DbMaintenance::AutorInfoText(ds->Value(QStringLiteral("ZdrojNazev")).toString(), email, phone,
                                                  status, dm->JsemCert()),
                     QStringLiteral("Informace o autorovi záznamu"), IMainDBPrompt::Information);
}

void T_MainDB::autorHide()
{
    tLiteDataSet *ds = dm->LiteKonstrukce;
    if (ds->IsEmpty())
        return;
    // The author is that of the current row, whatever is selected. Number and name are read before
    // the dataset is read again and its current row may change.
    const int zdroj = ds->Value(QStringLiteral("Zdroj")).toInt();
    const QString name = ds->Value(QStringLiteral("ZdrojNazev")).toString();
    if (!fPrompt->AskYesNo(hideAuthorQuestion().arg(name), QStringLiteral("Potvrzení skrytí všech záznamů autora"),
                           IMainDBPrompt::Warning))
        return;
    cxGrid1->ClearSelection();
    DbMaintenance::HideZdroj(*dm, zdroj);
    dm->RefreshKonstrukce();
    updatePanel();
}

// --- Maintenance -------------------------------------------------------------------------

void T_MainDB::vacuum()
{
    // Asked again although the action is disabled on such a database, since the action's state is
    // refreshed only from time to time.
    if (!dm->Editable())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    dm->RunScript(QStringLiteral("VACUUM;"), QStringLiteral(";"), false);
    QApplication::restoreOverrideCursor();
}

void T_MainDB::deleteUnusedPopisy()
{
    if (!dm->Editable()
        || !fPrompt->AskYesNo(QStringLiteral("Jste si jisti? Opravdu chcete vymazat nepoužité popisy?"),
                              QStringLiteral("Potvrzení"), IMainDBPrompt::Question))
        return;
    DbMaintenance::DeleteUnusedPopisy(*dm);
    dm->LitePopisy->Refresh();
}

// Goes through four stages: choose a file, open it, return to the previous database if that
// failed, and bring the window in line with whichever database is open at the end. Choosing the
// file already open only refreshes the panel.
void T_MainDB::openDatabase()
{
    // A closed database (a file that failed to open) is left only by opening
    // another; a synchronisation run holds the open one.
    if (dm->Enabled() && !dm->Editable())
        return;
    // The databases lie beside the one open (the database folder).
    const QString folder = dm->FileName().isEmpty() ? QString() : QFileInfo(dm->FileName()).absolutePath();
    const QString file = fPrompt->OpenFileName(QStringLiteral("Otevřít databázi"), kDbFilter, folder);
    if (file.isEmpty())
        return;
    // Both paths are made absolute and compared without regard to case, so "Data.db" and "data.db"
    // in one folder count as the same file and are not opened again.
    if (QFileInfo(file).absoluteFilePath().compare(QFileInfo(dm->FileName()).absoluteFilePath(), Qt::CaseInsensitive)
        != 0) {
        if (!QFileInfo::exists(file))
            return;
        // Empty when the database was closed already; then there is nothing to go back to, and the
        // steps below test for that.
        const QString previous = dm->Enabled() ? dm->FileName() : QString();
        QString failure;
        // Each database is opened under the author number its folder keeps
        // (0 asks for it): the number of the one open now belongs to that
        // one, and written into another it would take that one's identity.
        try {
            dm->OpenDatabase(file, 0);
        } catch (const EAbort &) {
            // An upgraded file restarts the program, which ends this one; the
            // window goes first so that nothing runs on the closed database.
            if (dm->ResetProgram()) {
                // Set before reject(), which leads to saveDesktop. The timer is stopped too, so
                // that it does not ask the closed database for its state.
                SkipSaveDesktop = true;
                fStateTimer->stop();
                reject();
                return;
            }
            // The user kept the open database (an empty file not made one).
            if (dm->Enabled() && dm->FileName() == previous) {
                updatePanel();
                return;
            }
        } catch (const Exception &e) {
            // Kept and shown at the end, after the window has been brought in line with the
            // database that is open then.
            failure = e.message();
        }
        // Reached with a closed database only if opening failed. The previous file is opened
        // again, and if that fails too, its error is added to the first one, so a single message
        // tells both.
        if (!dm->Enabled() && !previous.isEmpty()) {
            try {
                dm->OpenDatabase(previous, 0);
            } catch (const Exception &e) {
                failure += QStringLiteral("\r\n\r\nPůvodní databázi „%1“ se nepodařilo znovu otevřít: %2")
                               .arg(QDir::toNativeSeparators(previous), e.message());
            }
        }
        // Needed after success and after failure: even the previous database has been opened anew,
        // and with none open the commands have to be disabled.
        databaseChanged();
        // The server client knew the database before: its author number was
        // taken there. It connects anew for this one, or not at all when
        // this one synchronises with nobody.
        if (dm->Enabled())
            if (tSyncSchedule *sync = ProgramSyncSchedule())
                sync->DatabaseOpened();
        if (!failure.isEmpty()) {
            // The database opened again starts with an empty settings store
            // of its own: without its items the "Databáze" page of the
            // settings would be empty until the window is opened anew.
            if (dm->Enabled())
                guarded([this] { initConfig(); });
            // Tells the user which database is in use now, since the file chosen is not the one.
            if (dm->Enabled() && !previous.isEmpty())
                failure += QStringLiteral("\r\n\r\nPracujete dál s databází „%1“.").arg(QDir::toNativeSeparators(previous));
            fPrompt->Message(failure, QStringLiteral("Chyba"), IMainDBPrompt::Error);
            return;
        }
        guarded([this] { openConfig(); });
    }
    updatePanel();
}

void T_MainDB::databaseChanged()
{
    updateCaption();
    // Lists and timer need an open database. UpdateActions stopped the timer if it ran while the
    // database was closed, so it is started again here.
    if (dm->Enabled()) {
        fillViewBox();
        fillFilterBox();
        fStateTimer->start();
    }
    UpdateActions();
}

void T_MainDB::copyDatabase()
{
    // An empty name means the dialog was cancelled.
    const QString file = fPrompt->SaveFileName(QStringLiteral("Vytvoření kopie databáze"), kDbFilter);
    if (!file.isEmpty())
        DbMaintenance::CopyDatabaseFile(dm->FileName(), file);
}

void T_MainDB::sendDatabase()
{
    QString error;
    const QString zip = DbMaintenance::MakeSendArchive(dm->FileName(), &error);
    if (zip.isEmpty())
        return;
    // The mail client reads the attachment after we return.
    DbMaintenance::RemoveAtExit(zip);
    // The recipient, name, subject and text come from members that initConfig fills, so they hold
    // the values as of its last run. If the mail program does not start, the message gives the
    // archive's path for sending it by hand.
    if (!fPrompt->StartMail(DbMaintenance::MailArguments(emRecipient, emName, emSubject, emBody, zip)))
        fPrompt->Message(QStringLiteral("Poštovního klienta nelze spustit (xdg-email). Archiv databáze je uložen "
                                        "v souboru\r\n\"%1\".")
                             .arg(QDir::toNativeSeparators(zip)),
                         QStringLiteral("Chyba"), IMainDBPrompt::Error);
}

void T_MainDB::newGuids()
{
    // Changing GUIDs writes to the database, so it is refused while the database cannot be edited,
    // even if the action was still enabled.
    if (!dm->Editable())
        return;
    QString zdroj;
    if (!fPrompt->InputText(QStringLiteral("Změna GUID zobrazených záznamů"),
                            QStringLiteral("Zadejte identifikátor autora, u kterého chcete změnit GUID"), zdroj))
        return;
    zdroj = zdroj.trimmed();
    if (zdroj.isEmpty())
        return;
    const int n = DbMaintenance::AssignNewGuids(*dm, *dm->LiteKonstrukce, zdroj);
    // Nothing is reported when no record was changed.
    if (n != 0)
        fPrompt->Message(QStringLiteral("U %1 záznamů bylo změněno GUID.").arg(n), QStringLiteral("Informace"),
                         IMainDBPrompt::Information);
}

// Describes the items of both configuration stores and reads their values into members. It runs
// again after the settings are confirmed and after another database is opened; Reset comes first
// in each store so that the groups are not added a second time.
void T_MainDB::initConfig()
{
    if (gSettingsConfig) {
        gSettingsConfig->Reset(QStringLiteral("Program"));
        gSettingsConfig->AddGroup(QStringLiteral("Program"), QStringLiteral("Konfigurace programu"));
        gSettingsConfig->AddItem(QStringLiteral("DotazKonec"), true, QStringLiteral("Dotaz na ukončení programu"));
        gSettingsConfig->AddGroup(QStringLiteral("Dirs"), QStringLiteral("Konfigurace složek"));
        const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // The folder is picked, not only typed: its row carries the folder
        // picker's button.
        dbPath = gSettingsConfig->AddItem(QStringLiteral("dbPath"), docs + QStringLiteral("/Velodan/Databáze/"),
                                          QStringLiteral("Složka pro databáze"), &T_Config::ReadPath)
                     .toString();
        // The path always ends with a slash unless it is empty, so a file name can be appended
        // directly: "/data/db" becomes "/data/db/". An empty path is left alone, as a slash would
        // turn it into the root folder.
        if (!dbPath.isEmpty() && !dbPath.endsWith(u'/'))
            dbPath += u'/';
    }
    if (gDBConfig) {
        gDBConfig->Reset(QStringLiteral("Databáze"));
        gDBConfig->AddGroup(QStringLiteral("UserConfig"), QStringLiteral("Identifikace uživatele"));
        gDBConfig->AddItem(QStringLiteral("admin"), QString(),
                           QStringLiteral("Správce databáze|Zadejte název firmy. Slouží pro identifikaci zdroje "
                                          "záznamu v databázi"));
        gDBConfig->AddItem(QStringLiteral("email"), QString(),
                           QStringLiteral("Email na správce|Slouží pro komunikaci se správcem databáze"));
        gDBConfig->AddItem(QStringLiteral("phone"), QString(),
                           QStringLiteral("Telefon na správce|Slouží pro komunikaci se správcem databáze"));
        // The login name from the environment is the default offered for the user's name.
        gDBConfig->AddItem(QStringLiteral("Name"), qEnvironmentVariable("USER"),
                           QStringLiteral("Jméno uživatele|Zkrácené jméno uživatele pro autorizaci změn v databázi"));
        gDBConfig->AddGroup(QStringLiteral("email"), QStringLiteral("Konfigurace e-mailu"), true);
        // AddItem returns the item's value, which is how the mail settings reach sendDatabase. A
        // changed value is seen there only after this method has run again.
        emRecipient = gDBConfig->AddItem(QStringLiteral("Prijemce"), QString(), QStringLiteral("Příjemce")).toString();
        emName = gDBConfig->AddItem(QStringLiteral("Jmeno"), QString(), QStringLiteral("Jméno")).toString();
        emSubject = gDBConfig->AddItem(QStringLiteral("Subject"), QString(), QStringLiteral("Předmět")).toString();
        emBody = gDBConfig->AddItem(QStringLiteral("Telo"), QString(), QStringLiteral("Text e-mailu"), {},
                                    QStringLiteral("TcxBlobEditProperties"))
                     .toString();
    }
    // A database with no author number, 0, has no author to update.
    if (dm && dm->Enabled() && dm->Zdroj() != 0)
        dm->UpdateZdroj(dm->Zdroj());
}

void T_MainDB::openConfig()
{
    // The items must exist before the dialog can show them. The dialog comes up unasked only when
    // no user name is stored in the open database's settings; the constructor calls this, so it
    // can appear before the window itself.
    initConfig();
    if (gDBIni && gDBIni->ReadString(QStringLiteral("UserConfig"), QStringLiteral("Name"), QString()).isEmpty())
        fPrompt->RunSettings();
}

void T_MainDB::settings()
{
    // Cancelled settings leave the members as they are; confirmed ones are read again.
    if (fPrompt->RunSettings())
        initConfig();
}

void T_MainDB::resetLayout()
{
    if (!fPrompt->AskYesNo(QStringLiteral("Opravdu chcete resetovat vzhled na tovární nastavení?"), QStringLiteral("Potvrzení"),
                           IMainDBPrompt::Question))
        return;
    // Both modes' bars are erased, whichever mode the window is in.
    if (gSettingsIni)
        for (const QString &s : {QStringLiteral("Bars\\MainDB"), QStringLiteral("Bars\\MainDBK"), QStringLiteral("Bars")})
            gSettingsIni->EraseSection(s);
    // reject() ends in done() and saveDesktop, which would store the present look again, so the
    // flag has to be set first.
    SkipSaveDesktop = true;
    fPrompt->RestartProgram();
    reject();
}

// --- Keys and mouse ---------------------------------------------------------------------------

bool T_MainDB::eventFilter(QObject *watched, QEvent *event)
{
    // Plus and minus on the table add and close tabs, in pick mode only. The visibility test turns
    // them off for a single pick, where StartPick hides both actions.
    if (fZadaniKonstrukce && watched == cxGrid1->View() && event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Plus && Action22->isVisible()) {
            Action22->trigger();
            // Returning true keeps the key from the table, which would otherwise use the typed
            // character to search for a row.
            return true;
        }
        if (k->key() == Qt::Key_Minus && Action23->isVisible()) {
            Action23->trigger();
            return true;
        }
    }
    if (watched == cxGrid1->View()->viewport()) {
        // A press with Ctrl sets the flag before the table moves the focus, so the focusedChanged
        // handler already sees it and assigns the new row. The release clears it, so moving the
        // focus by keys later assigns nothing.
        if (event->type() == QEvent::MouseButtonPress)
            fAssignRec = static_cast<QMouseEvent *>(event)->modifiers() & Qt::ControlModifier;
        else if (event->type() == QEvent::MouseButtonRelease) {
            // The press changed the focus first; a Ctrl+click on the focused row assigns it too.
            if (fAssignRec && fZadaniKonstrukce)
                guarded([this] { AssignRec(true); });
            fAssignRec = false;
        }
    }
    // Mouse events are only observed and go on to the table, which still has to move the focus and
    // the selection.
    return T_HelpDialog::eventFilter(watched, event);
}

// --- Entries ----------------------------------------------------------------------------------

bool PickConstructions(tMemTable &Table, tZadani TypZadani, bool MultiEdit, bool Uzavery, bool ShowWindow,
                       QWidget *parent)
{
    // Returns true only when constructions were taken: false means no open database, a cancelled
    // choice of use or a cancelled window.
    if (!dm || !dm->Enabled())
        return false;
    // Installed once for the program, by whichever entry comes first, so that the editing commands
    // are available in the window.
    if (!T_MainDB::RecordEditor())
        InstallRecordEditor();
    QString ids;
    // A table with rows continues an earlier pick, and the ids are taken from its first row. For
    // an empty one the user is asked first, and cancelling ends the call with the table untouched.
    if (Table.RowCount() > 0)
        ids = Table.Value(0, QStringLiteral("TabID")).toString();
    else if (!VyberPouzitiOdolnosti(ids, TypZadani, MultiEdit, Uzavery))
        return false;
    if (ShowWindow) {
        // The window lives on the stack until exec() returns, within the lifetime of the caller's
        // table. The flags are set before it is shown, because changing them hides a visible
        // window.
        T_MainDB window(parent);
        window.setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                              | Qt::WindowContextHelpButtonHint | Qt::WindowMaximizeButtonHint);
        window.StartPick(Table, ids, TypZadani, MultiEdit, Uzavery);
        return window.exec() == QDialog::Accepted;
    }
    // Without the window one row is appended per id, with no construction in it. The ids are
    // trimmed and empty parts skipped: "a, b,,c" gives three rows, a, b and c.
    for (const QString &raw : ids.split(u',', Qt::SkipEmptyParts)) {
        const QString id = raw.trimmed();
        const int row = Table.Append();
        Table.SetValue(row, QStringLiteral("TabID"), id);
        Table.SetValue(row, QStringLiteral("TabNorma"), NormaZID(id));
        Table.SetValue(row, QStringLiteral("TabPol"), PolozkaZID(id));
        QString popis, umisteni, value;
        // When nothing is found for the id, the row stays and only its description and placement
        // are left unset.
        if (DejDataOdolnosti(id, QString(), popis, umisteni, value)) {
            Table.SetValue(row, QStringLiteral("TabPopis"), popis);
            Table.SetValue(row, QStringLiteral("TabUmisteni"), umisteni);
        }
        // The question marks go into the new row whether or not the id's data was found.
        Table.SetValue(row, QStringLiteral("TabSPB"), QStringLiteral("?"));
        Table.SetValue(row, QStringLiteral("TabOdolnost"), QStringLiteral("?"));
    }
    return true;
}

void EditDatabase(QWidget *parent)
{
    if (!dm)
        return;
    if (!T_MainDB::RecordEditor())
        InstallRecordEditor();
    // The window is built and its mode set between this call and InRefreshOff; exec() comes after
    // the pair, so the user's own work does not run inside it.
    dm->InRefreshOn();
    T_MainDB window(parent);
    window.SetZadaniKonstrukce(false);
    window.tbHlavniMenu->hide();
    window.SetEditDatabase(true);
    dm->InRefreshOff();
    window.exec();
}
