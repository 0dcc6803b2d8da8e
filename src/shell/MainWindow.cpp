#include "MainWindow.h"

#include "About.h"
#include "AppHint.h"
#include "CalcRun.h"
#include "CommandLine.h"
#include "Common.h"
#include "ControlBinding.h"
#include "DataFolders.h"
#include "Dialogs.h"
#include "Errors.h"
#include "FormPlacement.h"
#include "Functions.h"
#include "HintPause.h"
#include "IniMain.h"
#include "JustListBox.h"
#include "MainCommands.h"
#include "ProgressInfo.h"
#include "ProjectWindow.h"
#include "Protocol.h"
#include "ShowDialog.h"
#include "SlotGuard.h"
#include "Utils32Widgets.h"
#include "Wizard.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPointer>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <utility>

T_MainVelodan *_MainVelodan = nullptr;

namespace {

// How long a hint of the status bar stays when hints have no pause set.
constexpr int kStatusHintMs = 5000;
// How long a start waits for another instance's first start to end.
constexpr int kFirstStartWait = 30000;

const QString kProgram = QStringLiteral("Program");
const QString kRecent = QStringLiteral("Recent Files");
const QString kDesktopSection = QStringLiteral("Desktop");
constexpr int kTemplateGeneration = 90;

// Hands the status tips that reach the main window to the hint panel.
class TStatusTipFilter : public QObject
{
public:
    TStatusTipFilter(std::function<void(const QString &)> show, QObject *parent)
        : QObject(parent), m_show(std::move(show))
    {
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::StatusTip)
            return false;
        m_show(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }

private:
    std::function<void(const QString &)> m_show;
};

// The template box takes no typing: a typed letter would pick the first
// template starting with it (the list's keyboard search) and so change the
// project's template unasked. Only a choice from the list changes it.
class TBezPsani : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *, QEvent *event) override
    {
        // The wheel over the closed box would step through the templates
        // just as the arrow keys do.
        if (event->type() == QEvent::Wheel)
            return true;
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *k = static_cast<QKeyEvent *>(event);
        switch (k->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            // Stepping keys pick the next template in the closed box; Alt+Down
            // opens the list, where they move the mark until a choice.
            return !(k->modifiers() & Qt::AltModifier);
        default:
            break;
        }
        const QString text = k->text();
        return !text.isEmpty() && text.at(0).isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    }
};

QPixmap iconPixmap(TStatusIcon icon)
{
    QStyle *style = QApplication::style();
    QStyle::StandardPixmap sp;
    switch (icon) {
    case TStatusIcon::Calc: sp = QStyle::SP_ComputerIcon; break;
    case TStatusIcon::Print: sp = QStyle::SP_FileDialogDetailedView; break;
    case TStatusIcon::Word: sp = QStyle::SP_FileIcon; break;
    case TStatusIcon::Save: sp = QStyle::SP_DialogSaveButton; break;
    case TStatusIcon::DbUpdate: sp = QStyle::SP_BrowserReload; break;
    case TStatusIcon::DbError: sp = QStyle::SP_MessageBoxCritical; break;
    default: return QPixmap();
    }
    return style->standardIcon(sp).pixmap(16, 16);
}

bool isInputControl(QWidget *w)
{
    return qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QCheckBox *>(w)
        || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w)
        || qobject_cast<QRadioButton *>(w) || w->inherits("TRadioGroup");
}

} // namespace

TStatusIcon StatusIconFor(int panel, const QString &text)
{
    if (text.isEmpty())
        return TStatusIcon::None;
    QChar c = text.front();
    if (c >= u'a' && c <= u'z')
        c = c.toUpper();
    if (panel == 3) {
        if (c == u'A')
            return TStatusIcon::DbUpdate;
        if (c == u'C')
            return TStatusIcon::DbError;
        return TStatusIcon::None;
    }
    switch (c.unicode()) {
    case 'P': return TStatusIcon::Calc;
    case 'T': return TStatusIcon::Print;
    case 'W': return TStatusIcon::Word;
    case 'U': return TStatusIcon::Save;
    default: return TStatusIcon::Clear;
    }
}

TStatusIconPanel::TStatusIconPanel(int panel, QWidget *parent)
    : QLabel(parent)
    , m_panel(panel)
{
}

void TStatusIconPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const TStatusIcon icon = Icon();
    if (icon == TStatusIcon::None)
        return;
    if (icon == TStatusIcon::Clear) {
        p.fillRect(rect(), palette().color(QPalette::Window));
        return;
    }
    const QPixmap pix = iconPixmap(icon);
    // The save icon stands beside the calculation icon.
    const int x = icon == TStatusIcon::Save ? iconPixmap(TStatusIcon::Calc).width() + 1 : 0;
    p.drawPixmap(x, 0, pix);
}

T_MainVelodan::T_MainVelodan(const TShellModules &modules, QWidget *parent)
    : QMainWindow(parent)
    , m_m(modules)
    , m_recent([this] { return Settings().ReadInteger(kProgram, QStringLiteral("MaxHistorie"), 15); })
    , m_timer(new QTimer(this))
{
    _MainVelodan = this;
    setObjectName(QStringLiteral("T_MainVelodan"));
    setWindowTitle(QStringLiteral("Výpočet požární bezpečnosti"));
    setMinimumSize(1024, 640);
    m_timer->setObjectName(QStringLiteral("Timer"));
    connect(m_timer, &QTimer::timeout, this, [this] { RunGuarded([this] { TimerTick(); }); });

    ClientArea = new QMdiArea(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(ClientArea);
    connect(ClientArea, &QMdiArea::subWindowActivated, this, [this] { UpdateMenuItems(); });
    // A project window coming to the front from another one re-applies its
    // editors' styles (the style choice or the template may have changed).
    connect(ClientArea, &QMdiArea::subWindowActivated, this,
            [this, last = QPointer<T_MainVyp>()](QMdiSubWindow *s) mutable {
                auto *w = s ? qobject_cast<T_MainVyp *>(s->widget()) : nullptr;
                if (!w || w == last)
                    return;
                last = w;
                RunGuarded([w] {
                    w->Activated();
                    w->ApplyChangeStyle();
                });
            });

    createActions();
    createStatusBar();

    if (QClipboard *cb = QGuiApplication::clipboard()) {
        m_clipboardText = cb->text();
        connect(cb, &QClipboard::dataChanged, this, [this, cb] {
            m_clipboardText = cb->text();
            ACChange();
        });
    }
    connect(qApp, &QApplication::focusChanged, this, [this] { ACChange(); });

    formCreate();
}

T_MainVelodan::~T_MainVelodan()
{
    // The project windows go with the work area; focus and clipboard
    // changes on the way must not reach a window half taken down.
    m_destroying = true;
    disconnect(qApp, nullptr, this, nullptr);
    if (QClipboard *cb = QGuiApplication::clipboard())
        disconnect(cb, nullptr, this, nullptr);
    disconnect(ClientArea, nullptr, this, nullptr);
    // The window's settings for the next start.
    try {
        Settings().WriteBool(kProgram, QStringLiteral("Stavový řádek"), statusBar()->isVisibleTo(this));
        Settings().WriteString(kProgram, QStringLiteral("WorkDir"), WorkDir);
        Settings().WriteString(kProgram, QStringLiteral("ReportDir"), ReportDir);
        Settings().WriteInteger(kProgram, QStringLiteral("ChildState"), ChildState);
        Settings().WriteInteger(kProgram, QStringLiteral("AutoSave"), m_autoSave);
        Settings().WriteStrings(kRecent, m_recent.Items());
        writePlacement();
    } catch (...) {
    }
    ProgressStepHook = nullptr;
    if (_MainVelodan == this)
        _MainVelodan = nullptr;
}

int T_MainVelodan::Ask(const QString &caption, const QString &text, unsigned style) const
{
    return m_m.ask ? m_m.ask(caption, text, style) : AskUser(caption, text, style);
}

int T_MainVelodan::AskQuestion(const QString &caption, const QString &text, unsigned style) const
{
    return m_m.ask ? m_m.ask(caption, text, style) : KorMessageBox(caption, text, style);
}

void T_MainVelodan::ShowError(const QString &message) const
{
    Ask(QStringLiteral("Chyba"), message, MB_OK | MB_ICONHAND);
}

QString T_MainVelodan::TemplateDir() const
{
    return Settings().ReadString(kProgram, QStringLiteral("TemplateDir"), DataDir(kSubSablony));
}

QString T_MainVelodan::DatabaseDir() const
{
    return Settings().ReadString(kProgram, QStringLiteral("DatabaseDir"), DataDir(kSubDatabaze));
}

void T_MainVelodan::createActions()
{
    auto action = [this](const char *name, const QString &caption, const QKeySequence &key = {}) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        return a;
    };
    acFileNewItem = action("acFileNewItem", QStringLiteral("&Nový"), QKeySequence(Qt::CTRL | Qt::Key_N));
    acFileOpenItem = action("acFileOpenItem", QStringLiteral("&Otevřít..."), QKeySequence(Qt::CTRL | Qt::Key_O));
    acFileSaveItem = action("acFileSaveItem", QStringLiteral("&Uložit"), QKeySequence(Qt::CTRL | Qt::Key_S));
    acFileCloseItem = action("acFileCloseItem", QStringLiteral("&Zavřít"));
    acFileSaveAsItem = action("acFileSaveAsItem", QStringLiteral("Uložit &jako..."), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    acExit = action("acExit", QStringLiteral("&Konec"));
    acExit->setStatusTip(QStringLiteral("Konec práce"));
    acCutButton = action("acCutButton", QStringLiteral("&Vyjmout"));
    acCopyButton = action("acCopyButton", QStringLiteral("&Kopírovat"));
    acPasteButton = action("acPasteButton", QStringLiteral("V&ložit"));
    acmnInsertProm = action("acmnInsertProm", QStringLiteral("Vložit jméno "));
    acmnStatusbar = action("acmnStatusbar", QStringLiteral("&Stavový řádek"));
    acmnStatusbar->setCheckable(true);
    acWindowCascadeItem = action("acWindowCascadeItem", QStringLiteral("&Kaskáda"));
    acOnormch1 = action("acOnormch1", QStringLiteral("O normách..."));
    acHelpAboutItem1 = action("acHelpAboutItem1", QStringLiteral("&O programu..."));

    auto guarded = [this](QAction *a, std::function<void()> f) {
        connect(a, &QAction::triggered, this, [f] { RunGuarded(f); });
    };
    guarded(acFileNewItem, [this] { NewFile(); });
    guarded(acFileOpenItem, [this] { OpenFile(); });
    guarded(acFileSaveItem, [this] {
        if (T_MainVyp *w = ActiveProject())
            w->Save(false);
    });
    guarded(acFileCloseItem, [this] {
        if (QMdiSubWindow *s = ClientArea->activeSubWindow())
            s->close();
    });
    guarded(acFileSaveAsItem, [this] {
        if (T_MainVyp *w = ActiveProject())
            SaveAs(w);
    });
    guarded(acExit, [this] { close(); });
    guarded(acCopyButton, [this] { runClipboardCommand(17); });
    guarded(acPasteButton, [this] { runClipboardCommand(18); });
    guarded(acCutButton, [this] { runClipboardCommand(19); });
    guarded(acmnInsertProm, [this] {
        if (AktControl)
            QGuiApplication::clipboard()->setText(ControlVariableName(AktControl));
    });
    guarded(acmnStatusbar, [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
    guarded(acWindowCascadeItem, [this] { ClientArea->cascadeSubWindows(); });
    guarded(acOnormch1, [] { InfoONormach(); });
    guarded(acHelpAboutItem1, [this] { ShowAbout(this); });

    QMenu *file = menuBar()->addMenu(QStringLiteral("&Soubor"));
    file->setObjectName(QStringLiteral("mnSoubor"));
    file->addActions({acFileNewItem, acFileOpenItem, acFileSaveItem, acFileSaveAsItem, acFileCloseItem});
    file->addSeparator();
    RecentFilesMenu = file->addMenu(QStringLiteral("Poslední soubory"));
    RecentFilesMenu->setObjectName(QStringLiteral("RecentFiles"));
    file->addSeparator();
    file->addAction(acExit);
    QMenu *edit = menuBar()->addMenu(QStringLiteral("Úpr&avy"));
    edit->setObjectName(QStringLiteral("mnEdit"));
    edit->addActions({acCutButton, acCopyButton, acPasteButton});
    edit->addSeparator();
    edit->addAction(acmnInsertProm);
    QMenu *view = menuBar()->addMenu(QStringLiteral("Zobrazit"));
    view->setObjectName(QStringLiteral("mnZobrazit"));
    view->addAction(acmnStatusbar);
    connect(view, &QMenu::aboutToShow, this, [this] { acmnStatusbar->setChecked(statusBar()->isVisible()); });
    QMenu *windows = menuBar()->addMenu(QStringLiteral("&Okna"));
    windows->setObjectName(QStringLiteral("mnOkna"));
    windows->addAction(acWindowCascadeItem);
    QMenu *help = menuBar()->addMenu(QStringLiteral("&Pomoc"));
    help->setObjectName(QStringLiteral("mnPomoc"));
    help->addActions({acOnormch1, acHelpAboutItem1});

    QToolBar *fileBar = addToolBar(QStringLiteral("Soubor"));
    fileBar->setObjectName(QStringLiteral("tbSoubor"));
    fileBar->addActions({acFileNewItem, acFileOpenItem, acFileSaveItem});
    QToolBar *editBar = addToolBar(QStringLiteral("Úpravy"));
    editBar->setObjectName(QStringLiteral("tbEdit"));
    editBar->addActions({acCutButton, acCopyButton, acPasteButton});
    QToolBar *templateBar = addToolBar(QStringLiteral("Šablona"));
    templateBar->setObjectName(QStringLiteral("tbSablona"));
    auto *label = new QLabel(QStringLiteral("Šablona:"));
    label->setContentsMargins(4, 0, 4, 0);
    templateBar->addWidget(label);
    edTemplate = new QComboBox;
    edTemplate->setObjectName(QStringLiteral("edTemplate"));
    // Only a choice from the list changes the template; nothing can be typed.
    edTemplate->setEditable(false);
    edTemplate->installEventFilter(new TBezPsani(edTemplate));
    edTemplate->setMinimumContentsLength(24);
    edTemplate->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    templateBar->addWidget(edTemplate);
    // A choice in the list is the template of the project in front.
    connect(edTemplate, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        updateReportHint(QString());
        if (T_MainVyp *w = ActiveProject())
            RunGuarded([w, text] { w->UpdateSections(text); });
    });

    Commands = new TMainCommands(this);
}

void T_MainVelodan::createStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel;
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel1 = new QLabel;
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel1->setFixedWidth(160);
    StatusPanel1->setAlignment(Qt::AlignCenter);
    StatusPanel2 = new TStatusIconPanel(2);
    StatusPanel2->setObjectName(QStringLiteral("StatusPanel2"));
    StatusPanel2->setFixedWidth(40);
    StatusPanel3 = new TStatusIconPanel(3);
    StatusPanel3->setObjectName(QStringLiteral("StatusPanel3"));
    StatusPanel3->setFixedWidth(20);
    StatusPanel4 = new QLabel;
    StatusPanel4->setObjectName(QStringLiteral("StatusPanel4"));
    StatusPanel4->setFixedWidth(20);
    for (QLabel *l : {StatusPanel1, static_cast<QLabel *>(StatusPanel2), static_cast<QLabel *>(StatusPanel3)})
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The progress bar lives at the right end of the hint panel.
    auto *hintBox = new QWidget;
    auto *hl = new QHBoxLayout(hintBox);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->addWidget(StatusPanel0, 1);
    Proc = new QProgressBar;
    Proc->setObjectName(QStringLiteral("Proc"));
    Proc->setMaximumWidth(150);
    Proc->setMaximumHeight(14);
    Proc->setTextVisible(false);
    Proc->hide();
    hl->addWidget(Proc);
    bar->addWidget(hintBox, 1);
    bar->addWidget(StatusPanel1);
    bar->addWidget(StatusPanel2);
    bar->addWidget(StatusPanel3);
    bar->addWidget(StatusPanel4);
    StatusPanel1->installEventFilter(this);
    StatusPanel3->installEventFilter(this);
    // A hint says what is being done or what was just done; it goes once the
    // hint pause has passed without a newer one, so that no step's text
    // stays behind when the step is over.
    auto *hintExpiry = new QTimer(this);
    hintExpiry->setSingleShot(true);
    connect(hintExpiry, &QTimer::timeout, StatusPanel0, &QLabel::clear);
    const auto showHint = [panel = QPointer<QLabel>(StatusPanel0), hintExpiry](const QString &text) {
        if (!panel)
            return;
        panel->setText(text);
        if (text.isEmpty())
            hintExpiry->stop();
        else
            hintExpiry->start(HintHidePause() > 0 ? HintHidePause() : kStatusHintMs);
    };
    // Hints of menus and actions go to the hint panel, and there only: the
    // bar's own message would cover the panels and the progress bar and
    // stay until the next status tip, however long ago its step ended.
    // Status tips (the mouse over a command, a step of the report window)
    // reach the main window from its children; an empty tip clears the panel.
    installEventFilter(new TStatusTipFilter(showHint, this));
    connect(bar, &QStatusBar::messageChanged, this, [showHint, bar](const QString &m) {
        if (m.isEmpty())
            return;
        showHint(m);
        bar->clearMessage();
    });
    // The program's hints show here unless a busy window takes them over.
    SetHintHandler(showHint);
    // The steps of a long run (a report's compartments, a data repair's
    // rooms, an import's tables) move the progress bar beside the hint.
    ProgressStepHook = [w = QPointer<T_MainVelodan>(this)](int done, int count) {
        if (!w)
            return;
        if (count <= 0) {
            w->ProcStop();
            return;
        }
        if (w->Proc->isHidden() || w->Proc->maximum() != count)
            w->ProcStart(count);
        w->ProcShow(done);
    };
}

void T_MainVelodan::formCreate()
{
    if (m_m.database)
        m_m.database->SetInfoProc([this](const QString &t) { InfoDB(t); });
    SetResultFormat(Settings().ReadString(kProgram, QStringLiteral("Format"), GlobalCalcSettings().resultFormat));
    SetDistanceFormat(Settings().ReadString(kProgram, QStringLiteral("FormatOdstupu"), GlobalCalcSettings().distanceFormat));

    // The default settings of new projects ship beside the program.
    WorkDir = Settings().ReadString(kProgram, QStringLiteral("WorkDir"), DataDir(kSubVypocty));
    const QString shippedDef = QFileInfo(GetExeFileName()).dir().filePath(QFileInfo(GetExeFileName()).completeBaseName() + QStringLiteral(".DEF"));
    const QString userDef = QDir(WorkDir).filePath(QStringLiteral("VELODAN.DEF"));
    if (QFileInfo::exists(shippedDef) && !QFileInfo::exists(userDef)) {
        QDir().mkpath(WorkDir);
        QFile::copy(shippedDef, userDef);
    }
    DefaultFileName = userDef;
    ReportDir = Settings().ReadString(kProgram, QStringLiteral("ReportDir"), DataDir(kSubVysledky));
    statusBar()->setVisible(Settings().ReadBool(kProgram, QStringLiteral("Stavový řádek"), true));
    SetHintHidePause(Settings().ReadInteger(kProgram, QStringLiteral("HideHintPause"), 5000));

    // Two instances starting at once on the same data (a restart beside a
    // running program, two files opened together) would both find the first
    // start's work undone and make the folders, the database and the
    // templates at the same time, each failing on the other's half-made
    // files. One does that work at a time; the other then finds it done. A
    // start that keeps the lock long (its user answers a question) is not
    // waited for without end.
    QString lockDir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (lockDir.isEmpty())
        lockDir = QDir::tempPath();
    QLockFile firstStart(QDir(lockDir).filePath(QStringLiteral("velodan-start.lock")));
    firstStart.setStaleLockTime(0);
    firstStart.tryLock(kFirstStartWait);

    // A version of its own build tells a first start from a later one.
    const QString verze = Settings().ReadString(kProgram, QStringLiteral("Verze"), GetVersionValue(QStringLiteral("FileVersion")));
    const QString aVerze = Settings().ReadString(kProgram, QStringLiteral("aVerze"), QString());
    const bool newVersion = verze != aVerze;
    if (newVersion)
        for (const QString &d : {WorkDir, ReportDir, DatabaseDir(), TemplateDir()})
            QDir().mkpath(d);

    const TAskProc ask = [this](const QString &c, const QString &t, unsigned s) { return Ask(c, t, s); };
    if (!CheckFolder(WorkDir, ask))
        WorkDir = DataDir(kSubVypocty);
    if (!CheckFolder(ReportDir, ask))
        ReportDir = DataDir(kSubVysledky);
    if (!CheckFolder(DatabaseDir(), ask))
        Settings().WriteString(kProgram, QStringLiteral("DatabaseDir"), DataDir(kSubDatabaze));
    if (!CheckFolder(TemplateDir(), ask))
        Settings().WriteString(kProgram, QStringLiteral("TemplateDir"), DataDir(kSubSablony));

    const QList<std::pair<QString, QString>> seeds = {{WorkDir, kSubVypocty}, {ReportDir, kSubVysledky},
                                                      {TemplateDir(), kSubSablony}, {DatabaseDir(), kSubDatabaze}};
    for (const auto &[folder, sub] : seeds)
        RunGuarded([&, folder = folder, sub = sub] { SeedFolder(folder, InstallDir(sub), newVersion, sub == kSubVypocty); });

    if (newVersion) {
        const QString db = QDir(DatabaseDir()).filePath(QStringLiteral("Velodan.db"));
        if (m_m.database && !QFileInfo::exists(db))
            RunGuarded([&] { m_m.database->CreateNewDatabase(db); });
        Settings().WriteString(kProgram, QStringLiteral("aVerze"), verze);
    }

    SetAutoSave(Settings().ReadInteger(kProgram, QStringLiteral("AutoSave"), 15));
    ChildState = Settings().ReadInteger(kProgram, QStringLiteral("ChildState"), 2);
    QStringList recent;
    Settings().ReadStrings(kRecent, recent);
    m_recent.SetItems(recent);
    m_recent.OmezHistorii(0);
    rebuildRecentMenu();

    bool opened = true;
    if (m_m.database) {
        try {
            const QString handed = m_m.databaseFile;
            m_m.database->OpenDatabase(!handed.isEmpty() && QFileInfo::exists(handed)
                                           ? handed
                                           : QDir(DatabaseDir()).filePath(QStringLiteral("Velodan.db")),
                                       0);
        } catch (const std::exception &e) {
            opened = false;
            FillTemplateList();
            if (!dynamic_cast<const EAbort *>(&e))
                ShowError(QString::fromUtf8(e.what()));
        }
        if (m_m.database->TerminateRequested())
            return;
    }
    // The window keeps its place whether or not the database opened.
    if (!opened) {
        readPlacement();
        return;
    }

    const QString templates = TemplateDir();
    if (Settings().ReadInteger(kProgram, QStringLiteral("VerzeTemplate"), 0) < kTemplateGeneration
        || !QFileInfo::exists(QDir(templates).filePath(QStringLiteral("_Main.vdt")))) {
        if (RunGuarded([&] { RozbalSablony(templates); }))
            Settings().WriteInteger(kProgram, QStringLiteral("VerzeTemplate"), kTemplateGeneration);
    }
    if (m_m.database) {
        RunGuarded([&] {
            m_m.database->InitUvod(QDir(templates).filePath(QStringLiteral("Velodan Office.vdi")));
            const QString script = QDir(templates).filePath(QStringLiteral("ReportDefine.sql"));
            if (m_m.database->Enabled() && QFileInfo::exists(script)
                && m_m.database->SelectAsInteger(QStringLiteral("SELECT count(*) FROM ReportDefine")) == 0) {
                QFile f(script);
                if (f.open(QIODevice::ReadOnly))
                    m_m.database->RunScript(QString::fromUtf8(f.readAll()), QStringLiteral(";"), false);
            }
        });
    }
    FillTemplateList();
    readPlacement();
}

void T_MainVelodan::readPlacement()
{
    TFormDesc desc;
    desc.name = objectName();
    // Without a stored placement the window opens maximized; where no window
    // manager honours that (or on restore), the normal size is the screen's,
    // since the project window's pages need the room.
    const QScreen *screen = QGuiApplication::primaryScreen();
    desc.bounds = screen ? screen->availableGeometry().adjusted(20, 20, -20, -20) : QRect(40, 40, 1200, 800);
    desc.windowState = wsMaximized;
    desc.isMainForm = true;
    desc.applicationHasMainForm = true;
    Settings().ReadForm(&desc);
    setGeometry(desc.bounds);
    if (desc.windowState == wsMaximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void T_MainVelodan::writePlacement()
{
    TFormDesc desc;
    desc.name = objectName();
    desc.bounds = normalGeometry().isValid() ? normalGeometry() : geometry();
    desc.windowState = isMaximized() ? wsMaximized : isMinimized() ? wsMinimized : wsNormal;
    desc.isMainForm = true;
    desc.applicationHasMainForm = true;
    desc.visible = isVisible();
    Settings().WriteForm(&desc);
}

void T_MainVelodan::Info(const QString &text)
{
    StatusPanel2->setText(text);
    StatusPanel2->update();
}

void T_MainVelodan::InfoDB(const QString &text)
{
    StatusPanel3->setText(text);
    StatusPanel3->update();
}

void T_MainVelodan::InfoDuration(const QString &text)
{
    // The control this window gave the focus to takes it only once the
    // window is active again, some time after the busy window of the run
    // has gone: the duration stays for that control.
    QWidget *w = isActiveWindow() || !focusWidget() ? QApplication::focusWidget() : focusWidget();
    while (w && w->objectName().isEmpty())
        w = w->parentWidget();
    m_trvani = true;
    m_trvaniPri = w;
    StatusPanel1->setText(text);
    StatusPanel1->update();
}

void T_MainVelodan::ShowHint(const QString &text)
{
    ShowAppHint(text);
}

void T_MainVelodan::ProcStart(int maximum)
{
    Proc->setRange(0, maximum);
    Proc->setValue(0);
    Proc->show();
}

void T_MainVelodan::ProcShow(int position)
{
    Proc->setValue(position);
    // Drawn at once: a long run seldom lets the event loop paint.
    Proc->repaint();
    // Timers wait as the input does: none of them may change what the run
    // works on (an autosave in the middle of a report).
    if (position % 10 == 0)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
}

void T_MainVelodan::ProcStop()
{
    Proc->hide();
}

QString T_MainVelodan::ControlVariableName(QWidget *control) const
{
    if (!control)
        return {};
    // The chapter editor of "Texty pro PBŘ" is one control for every chapter;
    // templates know its text by the chapter's own name, which the frame
    // around it gives.
    if (qobject_cast<QTextEdit *>(control))
        for (const QObject *o = control->parent(); o; o = o->parent())
            if (const QVariant chapter = o->property("ActiveEditor"); chapter.isValid())
                return chapter.toString().isEmpty() ? control->objectName() : chapter.toString();
    return control->objectName();
}

void T_MainVelodan::ACChange()
{
    if (m_destroying)
        return;
    QWidget *w = QApplication::focusWidget();
    while (w && w->objectName().isEmpty())
        w = w->parentWidget();
    // The controls of the toolkit's own dialogs carry the toolkit's internal
    // names ("fileNameEdit"); they are no variables of this program.
    if (w && qobject_cast<QFileDialog *>(w->window()))
        w = nullptr;
    // How long a report took stays until the focus moves on to another
    // control; a moment with no focus at all (one window hidden, the next
    // not yet active) is no move.
    if (!m_trvani || (w && w != m_trvaniPri)) {
        m_trvani = false;
        StatusPanel1->setText(w && isInputControl(w) ? ControlVariableName(w) : QString());
    }
    AktControl = w;
    acmnInsertProm->setEnabled(w != nullptr);

    bool copy = false, paste = false;
    if (!ProjectWindows().isEmpty() && w) {
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            copy = edit->hasSelectedText();
            paste = !m_clipboardText.contains(QStringLiteral("Velodan: SeznamID="));
        } else if (auto *text = qobject_cast<QTextEdit *>(w)) {
            copy = text->textCursor().hasSelection();
            paste = !m_clipboardText.contains(QStringLiteral("Velodan: SeznamID="));
        } else if (auto *plain = qobject_cast<QPlainTextEdit *>(w)) {
            copy = plain->textCursor().hasSelection();
            paste = !m_clipboardText.contains(QStringLiteral("Velodan: SeznamID="));
        } else if (auto *list = qobject_cast<TJustListBox *>(w); list && ControlTag(list) > 0) {
            // The item lists copy their selected item and paste the items
            // of their own list only.
            copy = list->currentRow() >= 0;
            const QString marker = m_clipboardText.section(u'\n', 0, 0).trimmed();
            paste = marker.compare(ListClipboardMarker(ControlTag(list)), Qt::CaseInsensitive) == 0;
            // A click on a line moves the selection after the focus came:
            // the commands follow the selection too.
            connect(list, &QListWidget::currentRowChanged, this, &T_MainVelodan::ACChange, Qt::UniqueConnection);
        }
    }
    acCopyButton->setEnabled(copy);
    acCutButton->setEnabled(copy);
    acPasteButton->setEnabled(paste);
}

void T_MainVelodan::runClipboardCommand(int tag)
{
    QWidget *w = QApplication::focusWidget();
    if (qobject_cast<QListWidget *>(w) && ActiveProject() && ActiveProject()->RunCommand(tag, w)) {
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        if (tag == 17) edit->copy();
        else if (tag == 18) edit->paste();
        else if (tag == 19) edit->cut();
    } else if (auto *text = qobject_cast<QTextEdit *>(w)) {
        if (tag == 17) text->copy();
        else if (tag == 18) text->paste();
        else if (tag == 19) text->cut();
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(w)) {
        if (tag == 17) plain->copy();
        else if (tag == 18) plain->paste();
        else if (tag == 19) plain->cut();
    }
    ACChange();
}

void T_MainVelodan::UpdateMenuItems()
{
    if (m_destroying)
        return;
    try {
        ACChange();
        if (QMdiSubWindow *s = ClientArea->activeSubWindow())
            ChildState = s->isMaximized() ? 2 : s->isMinimized() ? 1 : 0;
        updateCommands();
    } catch (...) {
    }
}

void T_MainVelodan::updateCommands()
{
    if (Commands)
        Commands->UpdateActions();
}

void T_MainVelodan::AddRecentFiles(const QString &fileName)
{
    m_recent.AddRecentFiles(fileName);
    rebuildRecentMenu();
}

void T_MainVelodan::RecentFilesClick(const QString &fileName)
{
    if (QFileInfo::exists(fileName)) {
        OpenCalculation(fileName);
        return;
    }
    if (Ask(QStringLiteral("Pozor"),
            QStringLiteral("Soubor \"%1\" neexistuje!\r\rChcete jej vymazat z použitých souborů?")
                .arg(QDir::toNativeSeparators(fileName)),
            MB_YESNO | MB_ICONHAND)
        == mrYes) {
        m_recent.Remove(fileName);
        rebuildRecentMenu();
    }
}

void T_MainVelodan::rebuildRecentMenu()
{
    // Made whenever the list changes, not as the menu opens: a submenu that
    // was once opened empty never opened again in that session. Empty, it is
    // shown disabled. The old entries go once the event loop runs again:
    // one of them may be the entry whose choice changed the list.
    for (QAction *a : RecentFilesMenu->actions()) {
        RecentFilesMenu->removeAction(a);
        a->deleteLater();
    }
    for (const QString &name : m_recent.Items()) {
        QAction *a = RecentFilesMenu->addAction(QDir::toNativeSeparators(name));
        connect(a, &QAction::triggered, this, [this, name] { RunGuarded([&] { RecentFilesClick(name); }); });
    }
    RecentFilesMenu->menuAction()->setEnabled(!m_recent.Items().isEmpty());
}

void T_MainVelodan::SetAutoSave(int minutes)
{
    m_autoSave = minutes;
    if (minutes > 0) {
        m_timer->setInterval(minutes * 60000);
        m_timer->start();
    } else {
        m_timer->stop();
    }
}

void T_MainVelodan::TimerTick()
{
    ShowHint(QStringLiteral("Ukládám výpočty"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Done {
        T_MainVelodan *m;
        ~Done()
        {
            m->ShowHint(QStringLiteral("Uložení hotovo"));
            QApplication::restoreOverrideCursor();
        }
    } done{this};
    const QList<T_MainVyp *> windows = ProjectWindows();
    for (T_MainVyp *w : windows)
        w->Save(true);
}

void T_MainVelodan::FillTemplateList()
{
    const QString folder = TemplateDir();
    if (!QDir(folder).exists())
        return;
    const QStringList names = TemplateListNames(folder);
    const QString remembered = edTemplate->currentText();
    const QSignalBlocker block(edTemplate);
    edTemplate->clear();
    edTemplate->addItems(names);
    if (!remembered.isEmpty())
        edTemplate->setCurrentIndex(edTemplate->findText(remembered));
    else if (!names.isEmpty())
        edTemplate->setCurrentIndex(0);
}

QString T_MainVelodan::GetTemplateName() const
{
    return QDir(TemplateDir()).filePath(edTemplate->currentText() + QStringLiteral(".vdt"));
}

QString T_MainVelodan::SetTemplatename(const QString &name)
{
    // Showing a project's template is no choice of the user's.
    const QSignalBlocker block(edTemplate);
    int found = name.isEmpty() ? -1 : edTemplate->findText(name);
    if (found >= 0)
        edTemplate->setCurrentIndex(found);
    else
        found = edTemplate->currentIndex();
    updateReportHint(name);
    // Without a template there is nothing to generate from; the command's
    // rule keeps it so until a template is chosen.
    if (QAction *rpt = Commands ? Commands->Action(QStringLiteral("acsbRPT")) : nullptr; rpt && found < 0)
        rpt->setEnabled(false);
    return edTemplate->currentText();
}

QStringList T_MainVelodan::TemplateEditorOptions()
{
    return {QStringLiteral("MainFilter=Velodan Templates (*.vdt)|*.vdt;*.vdp;*.vdi"), QStringLiteral("MainExt=vdt"),
            QStringLiteral("MainTitle=Šablony Velodan"), QStringLiteral("StylesFilter=Velodan styles (*.vds)|*.vds"),
            QStringLiteral("StylesExt=vds")};
}

void T_MainVelodan::updateReportHint(const QString &asked)
{
    QAction *rpt = Commands ? Commands->Action(QStringLiteral("acsbRPT")) : nullptr;
    if (!rpt)
        return;
    QString hint;
    if (edTemplate->currentIndex() >= 0)
        hint = QStringLiteral("Generování požární zprávy z šablony \"%1\"").arg(edTemplate->currentText());
    else if (!asked.isEmpty())
        hint = QStringLiteral("Šablona \"%1\" nenalezena!").arg(asked);
    else
        hint = QStringLiteral("Ve složce šablon \"%1\" není žádná šablona").arg(QDir::toNativeSeparators(TemplateDir()));
    rpt->setStatusTip(hint);
    rpt->setToolTip(hint);
}

void T_MainVelodan::RozbalSablony(const QString &folder)
{
    if (edTemplate->currentIndex() >= 0 && QFileInfo::exists(GetTemplateName()))
        BackupToHistory(GetTemplateName(), false, QString());
    const QByteArray zip = ShippedTemplates();
    if (!zip.isEmpty())
        ExtractZip(zip, folder);
    else
        QDir().mkpath(folder);
    const QString script = QDir(folder).filePath(QStringLiteral("ReportDefine.sql"));
    if (m_m.database && QFileInfo::exists(script)) {
        QFile f(script);
        if (f.open(QIODevice::ReadOnly))
            m_m.database->RunScript(QString::fromUtf8(f.readAll()), QStringLiteral(";"), false);
    }
}

void T_MainVelodan::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        // The command line is handled once the window is on the screen.
        QTimer::singleShot(0, this, [this] { RunGuarded([this] { FormShow(); }); });
    }
}

void T_MainVelodan::OpenHandedFiles(const QStringList &files)
{
    if (m_commandLineDone)
        openFiles(files, false);
    else
        m_args += files;
}

void T_MainVelodan::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_wantActive) {
        // After the work area has handled the same activation.
        QTimer::singleShot(0, this, [this] {
            if (m_wantActive)
                ClientArea->setActiveSubWindow(m_wantActive);
            m_wantActive.clear();
        });
    }
}

void T_MainVelodan::FormShow()
{
    m_commandLineDone = true;
    const auto started = qScopeGuard([this] {
        m_startDone = true;
        endIfRequested();
    });
    AssignFlat(this);
    const TCommandLine line = ParseCommandLine(m_args);
    for (const QString &script : line.scripts)
        if (m_m.database)
            RunGuarded([&] { m_m.database->ExecScript(script); });
    QStringList list = line.startList;
    const int named = int(list.size());
    if (list.isEmpty()) {
        Settings().ReadStrings(QStringLiteral("DeskTop"), list);
        list.removeAll(QString());
    }
    const int spusteni = Settings().ReadInteger(kProgram, QStringLiteral("Spuštění"), 0);
    switch (StartActionFor(named, spusteni)) {
    case TStartAction::OpenDialog: OpenFile(); break;
    case TStartAction::OpenList: OpenStartupFiles(list); break;
    case TStartAction::NewFile: NewFile(); break;
    case TStartAction::Nothing: break;
    }
}

void T_MainVelodan::OpenStartupFiles(const QStringList &files)
{
    openFiles(files, true);
}

void T_MainVelodan::openFiles(const QStringList &files, bool startedForThem)
{
    for (const QString &name : files) {
        if (!QFileInfo::exists(name))
            continue;
        if (IsScriptFile(name)) {
            if (m_m.database)
                m_m.database->ExecScript(name);
            continue;
        }
        if (IsTemplateFile(name)) {
            if (!m_m.editor)
                continue;
            m_m.editor->SetOption(TemplateEditorOptions());
            m_m.editor->EditTemplate(name);
            // A template handed to the running program is edited within
            // it: the user's work goes on after the editor closes. Only a
            // program started for the template ends with its editor.
            if (!startedForThem)
                continue;
            TerminateApplication(0);
            close();
            return;
        }
        RunGuarded([&] { OpenCalculation(name); });
    }
}

T_MainVyp *T_MainVelodan::FindOpenChild(const QString &fileName) const
{
    // One file reached by two paths (a link, a relative name) is one window.
    const auto key = [](const QString &f) {
        const QFileInfo info(f);
        const QString canonical = info.canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    };
    const QString wanted = key(fileName);
    for (QMdiSubWindow *s : ClientArea->subWindowList(QMdiArea::ActivationHistoryOrder))
        if (auto *w = qobject_cast<T_MainVyp *>(s->widget()))
            if (key(w->FileName()) == wanted)
                return w;
    return nullptr;
}

QList<T_MainVyp *> T_MainVelodan::ProjectWindows() const
{
    QList<T_MainVyp *> list;
    for (QMdiSubWindow *s : ClientArea->subWindowList(QMdiArea::StackingOrder))
        if (auto *w = qobject_cast<T_MainVyp *>(s->widget()))
            list << w;
    return list;
}

T_MainVyp *T_MainVelodan::ActiveProject() const
{
    // While the main window itself is not active the work area has no
    // active window; the front-most one is meant then.
    QMdiSubWindow *s = ClientArea->activeSubWindow();
    if (!s)
        s = ClientArea->currentSubWindow();
    if (!s) {
        const QList<QMdiSubWindow *> list = ClientArea->subWindowList(QMdiArea::StackingOrder);
        if (!list.isEmpty())
            s = list.last();
    }
    return s ? qobject_cast<T_MainVyp *>(s->widget()) : nullptr;
}

void T_MainVelodan::RequestClose(std::function<void(bool closed)> done)
{
    m_endRequested = true;
    if (done)
        m_endDone = std::move(done);
    // Whatever kept the request waiting (a question, a running work) is over
    // by the time the program waits for input again.
    if (!m_endWatch)
        if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
            m_endWatch = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { endIfRequested(); });
    QTimer::singleShot(0, this, [this] { endIfRequested(); });
}

void T_MainVelodan::endIfRequested()
{
    if (!m_endRequested)
        return;
    // A dialog that only chooses or sets something (the start-up "Otevřít",
    // a wizard, the settings) would keep the program up until somebody
    // dismissed it, and nobody may be at the screen when the session ends:
    // it is cancelled as its Storno would. A question (a message box, such
    // as the close's own offer to save) still waits for its answer.
    if (!m_closing)
        if (QPointer<QDialog> dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            dialog && !qobject_cast<QMessageBox *>(dialog.data()) && !qobject_cast<T_korShowInfo *>(dialog.data()))
            QTimer::singleShot(0, this, [dialog] {
                if (dialog && dialog->isVisible())
                    dialog->reject();
            });
    if (!m_startDone || m_lockUpdate > 0 || m_closing || QApplication::activeModalWidget()
        || QApplication::activePopupWidget())
        return;
    m_endRequested = false;
    disconnect(m_endWatch);
    m_endWatch = {};
    // A request the user answers with Storno at a question is over: the
    // program stays as the user chose.
    const bool closed = close();
    if (auto done = std::exchange(m_endDone, {}))
        done(closed);
}

T_MainVyp *T_MainVelodan::OpenCalculation(const QString &fileName)
{
    // Opening draws the work area once, when the window is ready.
    ++m_lockUpdate;
    ClientArea->setUpdatesEnabled(false);
    struct Unlock {
        T_MainVelodan *m;
        ~Unlock()
        {
            if (--m->m_lockUpdate != 0)
                return;
            m->ClientArea->setUpdatesEnabled(true);
            if (m->m_endRequested)
                QTimer::singleShot(0, m, [w = m] { w->endIfRequested(); });
        }
    } unlock{this};

    QString name = fileName;
    if (isProtocol(fileName)) {
        name = ProtocolProjectPath(WorkDir, fileName);
        QDir().mkpath(QFileInfo(name).absolutePath());
    }
    if (T_MainVyp *open = FindOpenChild(name)) {
        if (auto *s = qobject_cast<QMdiSubWindow *>(open->parentWidget())) {
            ClientArea->setActiveSubWindow(s);
            s->showMaximized();
        }
        return open;
    }
    if (isProtocol(fileName))
        ExtractProtocolProject(fileName, name);

    // Reading a large project and computing its compartments takes a
    // while: the busy window is up before it starts. A question on the way
    // (an autosave copy left behind) comes up in front of it.
    const TBusyWindow &busy = BusyWindowService();
    if (busy.opening)
        busy.opening(name);
    auto busyDone = qScopeGuard([&busy] {
        if (busy.done)
            busy.done();
    });
    std::unique_ptr<IProjectDocument> doc = m_m.documents->Open(name, DefaultFileName);
    ShowHint(QStringLiteral("Vytvářím základní modul..."));
    auto *window = new T_MainVyp(this, std::move(doc));
    QMdiSubWindow *sub = ClientArea->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(QIcon(ProductPicture(32)));
    sub->resize(900, 600);
    if (ChildState == 0)
        sub->showNormal();
    else
        sub->showMaximized();
    if (!isActiveWindow())
        m_wantActive = sub;
    // The protocol's own text is the report of the project it carries.
    if (isProtocol(fileName))
        window->ReadProtocol(fileName);
    // The busy window takes the program's hints while it is up; the word
    // that the file is open belongs in the status bar, after it.
    busyDone.dismiss();
    if (busy.done)
        busy.done();
    ShowHint(QStringLiteral("Soubor \"%1\" otevřen.").arg(QDir::toNativeSeparators(name)));
    UpdateMenuItems();
    return window;
}

void T_MainVelodan::SaveAs(T_MainVyp *window)
{
    const QLineEdit *nazev = window->findChild<QLineEdit *>(QStringLiteral("Nazev"));
    QString proposed = nazev && !nazev->text().isEmpty() ? QDir(WorkDir).filePath(nazev->text() + QStringLiteral(".vdn"))
                                                           : window->FileName();
    QString chosen = m_m.saveDialog ? m_m.saveDialog(proposed) : QString();
    if (chosen.isEmpty())
        return;
    // A name typed without the extension would never show in the open
    // dialog again; a pattern keeps its own.
    const QString suffix = QFileInfo(chosen).suffix();
    if (suffix.compare(QLatin1String("vdn"), Qt::CaseInsensitive) != 0
        && suffix.compare(QLatin1String("vdpat"), Qt::CaseInsensitive) != 0) {
        chosen += QStringLiteral(".vdn");
        // The dialog asked about the name as typed, not about this one.
        if (QFileInfo::exists(chosen) && FindOpenChild(chosen) != window
            && Ask(QStringLiteral("Pozor"),
                   QStringLiteral("Soubor \"%1\" již existuje.\r\rChcete jej přepsat?").arg(QDir::toNativeSeparators(chosen)),
                   MB_YESNO | MB_ICONQUESTION)
                   != mrYes)
            return;
    }
    const QString oldAuto = window->AutoSaveFileName();
    if (!window->SaveToFile(chosen, false))
        return;
    QFile::remove(oldAuto);
    window->SetFileName(chosen);
}

void T_MainVelodan::NewFile()
{
    TNewFileChoice choice;
    choice.WorkDir = WorkDir;
    if (!(m_m.newFileWizard ? m_m.newFileWizard(choice) : RunNewFileWizard(choice, this)))
        return;
    const QString name = NewProjectFileName(WorkDir, choice.NewFileName,
                                            int(ProjectWindows().size()), QStringLiteral("vdn"));
    m_m.documents->NewFileFrom = choice.PatternFileName;
    const auto done = qScopeGuard([this] { m_m.documents->NewFileFrom.clear(); });
    OpenCalculation(name);
}

void T_MainVelodan::OpenFile()
{
    const QString folder = m_lastOpened.isEmpty() ? WorkDir : QFileInfo(m_lastOpened).absolutePath();
    const QString chosen = m_m.openDialog ? m_m.openDialog(folder) : QString();
    if (chosen.isEmpty())
        return;
    m_lastOpened = chosen;
    if (IsScriptFile(chosen)) {
        if (m_m.database)
            m_m.database->ExecScript(chosen);
        return;
    }
    const bool existed = QFileInfo::exists(chosen);
    T_MainVyp *w = OpenCalculation(chosen);
    if (!existed && w)
        w->SaveToFile(w->FileName(), false);
}

void T_MainVelodan::SetToForeground()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void T_MainVelodan::closeEvent(QCloseEvent *event)
{
    // The questions below wait in loops of their own: a request to end that
    // comes meanwhile is acted on once this close is over.
    m_closing = true;
    const auto closed = qScopeGuard([this, event] {
        m_closing = false;
        if (event->isAccepted())
            emit Closed();
        else if (m_endRequested)
            QTimer::singleShot(0, this, [this] { endIfRequested(); });
    });
    // Every question comes before any window closes, the projects' first:
    // Storno at any of them leaves every window as it was.
    QList<QPointer<T_MainVyp>> projects;
    for (T_MainVyp *w : ProjectWindows())
        projects << w;
    QList<QPointer<QWidget>> beside;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != this && top->isVisible() && top->windowType() != Qt::Popup && top->windowType() != Qt::ToolTip)
            beside << top;
    QList<ICloseQuery *> asked;
    const auto ask = [this, &asked](ICloseQuery *window) {
        bool ok = false;
        try {
            ok = window->QueryClose();
        } catch (const Exception &e) {
            ShowError(e.message());
        }
        if (ok)
            asked << window;
        return ok;
    };
    const auto keepOpen = [&asked, event] {
        for (ICloseQuery *window : asked)
            window->ForgetCloseAnswer();
        event->ignore();
    };
    for (const QPointer<T_MainVyp> &w : projects)
        if (w && !ask(w)) {
            keepOpen();
            return;
        }
    for (const QPointer<QWidget> &top : beside)
        if (auto *window = dynamic_cast<ICloseQuery *>(top.data()); window && !ask(window)) {
            keepOpen();
            return;
        }

    QStringList names;
    for (const QPointer<T_MainVyp> &w : projects) {
        if (!w)
            continue;
        const QString name = w->FileName();
        auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        if (sub && !sub->close()) {
            // A project window refused: the program stays open.
            keepOpen();
            return;
        }
        names << name;
    }
    Settings().WriteStrings(kDesktopSection, names);
    // Windows that stand beside the main one (the report structure) close
    // with it: the program ends with its last window and would run on.
    for (const QPointer<QWidget> &top : beside) {
        if (!top || !top->isVisible())
            continue;
        if (!top->close()) {
            keepOpen();
            return;
        }
    }
    event->accept();
}

bool T_MainVelodan::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == StatusPanel3 && m_m.database) {
            Ask(QStringLiteral("Informace"), m_m.database->Log().join(QStringLiteral("\r\n")), MB_OK | MB_ICONASTERISK);
            return true;
        }
        if (watched == StatusPanel1) {
            acmnInsertProm->trigger();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
