/*
 * Runs the main window for editing templates: tabs of rich text documents, the header and footer
 * of the document in front, page thumbnails, a ruler and a side panel belonging to a data source.
 * Commands are actions kept in one map by object name; most run through guarded, which turns
 * exceptions into messages and then recomputes what is enabled. Template commands build a caret
 * from the part last clicked and pass it to m_commands. Files come in through loadInto and go out
 * through SaveActive, with the state of each editor's file in m_docs. When another document comes
 * to the front, bindActiveEditor must run, because the tools, the ruler and the header and footer
 * editors point into that document. Page numbers, printing and browsing are worked out on a copy,
 * so the editor's own layout stays untouched.
 */
#include "T_Editor.h"

#include "EditorObsahuDlg.h"
#include "EditorRuler.h"
#include "FormPlacement.h"
#include "FormatTools.h"
#include "Errors.h"
#include "Format.h"
#include "Functions.h"
#include "IniFiles.h"
#include "ItemList.h"
#include "NativeFormat.h"
#include "PageSetupDialog.h"
#include "DocumentBrowse.h"
#include "PageView.h"
#include "PagedDocument.h"
#include "ParagraphMarks.h"
#include "RichPrintPreview.h"
#include "RichEditor.h"
#include "ShowDialog.h"
#include "SlotGuard.h"
#include "StyleChoice.h"
#include "StyleTemplateCombo.h"
#include "TemplateFormat.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextOption>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QToolBar>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

// Section of the settings ini that holds "Multiedit" and "Recent"; the window's layout is stored
// elsewhere, under SettingsKey.
const QString kProgram = QStringLiteral("Program");

// The header and footer show the ends of their paragraphs as the body does.
class PartEditor : public QTextEdit
{
public:
    using QTextEdit::QTextEdit;

protected:
    // Tables in the header and footer are filled in as in the body.
    void keyPressEvent(QKeyEvent *event) override
    {
        // A true result means the key is used up; handing it on as well would let QTextEdit act on
        // the same key a second time.
        if (!StepCellOnTab(this, event))
            QTextEdit::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent *event) override
    {
        // The text is painted first so that the marks lie over it. The scroll bar values passed
        // below shift the marks from document to viewport coordinates; without them the marks
        // would stay put while the text scrolls.
        QTextEdit::paintEvent(event);
        DrawParagraphMarks(viewport(), document(), QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()),
                           event->rect(), palette().color(QPalette::Text));
    }
};

// Holds the shared window. The QPointer turns null by itself when the window is destroyed, so
// EditorInstance can build a new one afterwards; it is returned by reference because callers
// assign to it.
QPointer<T_Editor> &instance()
{
    static QPointer<T_Editor> editor;
    return editor;
}

// The commands of the window: object name, caption, hint, group.
struct ActionDef
{
    // Becomes the action's object name and its key in the actions map, so the lookups by text such
    // as "acSave" depend on it.
    const char *name;
    const char *caption;
    // Either one text, or "short|long": the part before the bar becomes the tool tip, the part
    // after it the status bar text. When empty, the caption serves as the tool tip.
    const char *hint;
    const char *group;      // menu and tool bar
    bool checkable;
    // Null for commands that buildActions connects by hand because they need an argument, a
    // condition or the checked state.
    void (T_Editor::*run)();
};

// The zoom steps of the zoom box and of "Zvětšit" and "Zmenšit".
constexpr int kZoomSteps[] = {25, 50, 75, 100, 125, 150, 200, 300, 400, 500};

// Gives the nearest step strictly above or below the present zoom, which need not be a step
// itself: from 110, up gives 125 and down gives 100. At the ends the value stays, so 500 up is 500
// and 25 down is 25.
int NextZoom(int now, bool up)
{
    if (up) {
        // The first larger step is the nearest one only because kZoomSteps is in ascending order.
        // Its first and last entries also serve as the limits in setZoom and on the slider.
        for (int z : kZoomSteps)
            if (z > now)
                return z;
        return kZoomSteps[std::size(kZoomSteps) - 1];
    }
    for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it)
        if (*it < now)
            return *it;
    return kZoomSteps[0];
}

} // namespace

const QString T_Editor::SettingsKey = QStringLiteral("Software\\Tarmek Software\\TemplateEditor");

// Builds the window at the first request and returns the same one afterwards; a window destroyed
// in between is replaced by a new one.
T_Editor *T_Editor::EditorInstance()
{
    if (!instance()) {
        // The handler deletes whatever window exists at quit, not the one just made. If the window
        // was rebuilt and several handlers are connected, the first deletes it and the others find
        // the QPointer null, where delete does nothing.
        instance() = new T_Editor;
        // Owned by the application: it goes when the program ends.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { delete instance().data(); });
    }
    return instance();
}

// Returns null when no window has been built, for callers such as UnitInUse that must not create
// one just to ask.
T_Editor *T_Editor::ExistingInstance()
{
    return instance();
}

// The order matters: the settings decide how the tabs look, buildActions fills the map that
// addEditor and restoreLayout look into and creates the menu that fillRecentMenu fills, and the
// first editor must exist before anything is bound to it.
T_Editor::T_Editor(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("T_Editor"));
    setWindowTitle(QStringLiteral("Editor"));
    // Starting programs, several dialogs and the printing of pages go through function members
    // that get their standard behaviour here; the rest of the class calls the members, so a
    // replacement takes effect everywhere they are used.
    StartProgram = [](const QString &program, const QStringList &arguments) {
        return QProcess::startDetached(program, arguments);
    };
    Ask = [](const QString &caption, const QString &text) {
        // The third button, Storno, is the default, so a hasty Enter neither saves nor discards
        // anything.
        return ShowDialogMessage(caption, text, QString(), MB_YESNOCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON3);
    };
    ShowError = [](const QString &text) { ShowDialogMessage(QStringLiteral("Chyba"), text, QString(), MB_OK | MB_ICONHAND); };
    OpenFileName = [this](const QString &folder, const QString &filter) {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Otevřít"), folder, filter);
    };
    PrintPages = [](QPrinter &printer, PagedDocument &paged, int from, int to) {
        return paged.paintPages(printer, from, to);
    };
    AskText = [](const QString &preset, bool *ok) {
        QString text = preset;
        *ok = ShowDialogInput(text, QStringLiteral("Najít"), QStringLiteral("Hledaný text:"), MB_OKCANCEL, QString()) == mrOk;
        // The text comes back after a cancel too; the caller has to look at ok before using it.
        return text;
    };
    ShowInfo = [](const QString &text) {
        ShowDialogMessage(QStringLiteral("Informace"), text, QString(), MB_OK | MB_ICONASTERISK);
    };

    // Read before the tabs are built, since m_multiEdit decides whether they are visible and
    // closable. Without a settings ini both members keep their initial values.
    if (gSettingsIni) {
        m_multiEdit = gSettingsIni->ReadBool(kProgram, QStringLiteral("Multiedit"), false);
        m_recent = ParseRecentFiles(gSettingsIni->ReadString(kProgram, QStringLiteral("Recent"), QString()));
    }

    spExternal = new QSplitter(Qt::Horizontal, this);
    spExternal->setObjectName(QStringLiteral("spExternal"));
    tsEditors = new QTabWidget;
    tsEditors->setObjectName(QStringLiteral("tsEditors"));
    tsEditors->setTabsClosable(m_multiEdit);
    tsEditors->setMovable(true);
    tsEditors->tabBar()->setVisible(m_multiEdit);
    // The header and footer of the active document below its body.
    tsHeaderFooter = new QTabWidget;
    tsHeaderFooter->setObjectName(QStringLiteral("tsHeaderFooter"));
    tsHeaderFooter->setTabPosition(QTabWidget::South);
    edHeader = new PartEditor;
    edHeader->setObjectName(QStringLiteral("edHeader"));
    edFooter = new PartEditor;
    edFooter->setObjectName(QStringLiteral("edFooter"));
    // The template commands work where the user clicked: in the header and
    // footer too.
    for (QTextEdit *part : {edHeader, edFooter}) {
        part->setTabChangesFocus(false);
        part->installEventFilter(this);
        // Focus events arrive at the editor itself, while mouse, context menu and tool tip events
        // arrive at its viewport, so the filter has to sit on both.
        part->viewport()->installEventFilter(this);
        connect(part, &QTextEdit::cursorPositionChanged, this, [this] { UpdateActions(); });
    }
    tsHeaderFooter->addTab(edHeader, QStringLiteral("Záhlaví"));
    tsHeaderFooter->addTab(edFooter, QStringLiteral("Zápatí"));
    tsHeaderFooter->hide();
    spParts = new QSplitter(Qt::Vertical);
    spParts->setObjectName(QStringLiteral("spParts"));
    // Where the user put the border between body and header, it stays.
    connect(spParts, &QSplitter::splitterMoved, this, [this] { m_partsMoved = true; });
    // The ruler over the document in front.
    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    rlHorizontal = new TEditorRuler;
    bodyLayout->addWidget(rlHorizontal);
    bodyLayout->addWidget(tsEditors, 1);
    spParts->addWidget(body);
    spParts->addWidget(tsHeaderFooter);
    spParts->setStretchFactor(0, 4);
    spParts->setStretchFactor(1, 1);
    pnExternal = new QWidget;
    pnExternal->setObjectName(QStringLiteral("pnExternal"));
    new QVBoxLayout(pnExternal);
    pnExternal->layout()->setContentsMargins(0, 0, 0, 0);
    pnExternal->hide();
    // The page thumbnails at the left, laid out as the pages will print.
    pvThumbs = new PageView;
    pvThumbs->setObjectName(QStringLiteral("pvThumbs"));
    pvThumbs->setZoomMode(PageView::ZoomMode::PageWidth);
    pvThumbs->setMinimumWidth(80);
    pvThumbs->setToolTip(QStringLiteral("Klepnutím na stránku na ni přejdete"));
    pvThumbs->viewport()->installEventFilter(this);
    pvThumbs->hide();
    // The order of these three calls fixes the indexes used with spExternal->sizes(): 0
    // thumbnails, 1 text, 2 side panel. Only the middle one has a stretch factor, so it takes up
    // changes of the window's width.
    spExternal->addWidget(pvThumbs);
    spExternal->addWidget(spParts);
    spExternal->addWidget(pnExternal);
    spExternal->setStretchFactor(0, 0);
    spExternal->setStretchFactor(1, 1);
    spExternal->setStretchFactor(2, 0);
    // Qt numbers a handle by the widget to its right, so index 2 is the border of the side panel.
    // The signal comes from dragging, not from setSizes, so the flag means that the user chose the
    // width and DockDefineEditor then leaves it alone.
    connect(spExternal, &QSplitter::splitterMoved, this, [this](int, int index) {
        if (index == 2)
            m_externalSized = true;
    });
    setCentralWidget(spExternal);

    stPage = new QLabel;
    stPage->setObjectName(QStringLiteral("stPage"));
    stPos = new QLabel;
    stPos->setObjectName(QStringLiteral("stPos"));
    statusBar()->addWidget(stPage);
    statusBar()->addWidget(stPos);
    // The control panel at the right of the status bar: the zoom at a glance
    // and at hand, as in a word processor.
    pnControl = new QWidget;
    pnControl->setObjectName(QStringLiteral("pnControl"));
    auto *control = new QHBoxLayout(pnControl);
    control->setContentsMargins(0, 0, 0, 0);
    slZoom = new QSlider(Qt::Horizontal);
    slZoom->setObjectName(QStringLiteral("slZoom"));
    slZoom->setRange(kZoomSteps[0], kZoomSteps[std::size(kZoomSteps) - 1]);
    slZoom->setPageStep(25);
    slZoom->setValue(100);
    slZoom->setFixedWidth(140);
    slZoom->setToolTip(QStringLiteral("Lupa"));
    lbZoom = new QLabel(QStringLiteral("100 %"));
    lbZoom->setObjectName(QStringLiteral("lbZoom"));
    // Wide enough for the longest caption, so the slider does not shift as the number gains a
    // digit.
    lbZoom->setMinimumWidth(lbZoom->fontMetrics().horizontalAdvance(QStringLiteral("500 %")) + 4);
    lbZoom->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    control->addWidget(lbZoom);
    control->addWidget(slZoom);
    statusBar()->addPermanentWidget(pnControl);
    // setZoom moves the slider to m_zoom itself; a value that already matches must not come back
    // through SetZoom, which would end page fitting.
    connect(slZoom, &QSlider::valueChanged, this, [this](int value) {
        if (value != m_zoom)
            SetZoom(value);
    });
    // Counting pages lays out a copy of the whole document. Each start restarts the single shot,
    // so the work waits until typing and caret movement have paused for 700 ms.
    m_pageTimer = new QTimer(this);
    m_pageTimer->setSingleShot(true);
    m_pageTimer->setInterval(700);
    connect(m_pageTimer, &QTimer::timeout, this, &T_Editor::UpdatePageLabel);

    buildActions();
    fillRecentMenu();
    addEditor();
    // Connected after the first addEditor, so that first tab raises no call here and is bound by
    // hand at the end of the constructor. From then on a change of tab tells the source and
    // rebinds everything that follows the document in front.
    connect(tsEditors, &QTabWidget::currentChanged, this, [this] {
        if (m_source && !m_closing)
            m_source->OpenTemplate(ActiveFile());
        // The title names the document in front and its own changes only.
        if (TRichEditor *e = ActiveEditor())
            updateTab(e);
        bindActiveEditor();
        UpdateActions();
        updateStatus();
    });
    // The last tab cannot be closed. The clicked tab is brought to the front first, because
    // CanCloseActive and CloseActive work on the active one; after a refusal it stays in front.
    connect(tsEditors, &QTabWidget::tabCloseRequested, this, [this](int index) {
        if (tsEditors->count() < 2)
            return;
        tsEditors->setCurrentIndex(index);
        if (CanCloseActive())
            CloseActive();
    });
    // A size to start from; restoreLayout replaces it when a placement is stored.
    resize(1100, 760);
    restoreLayout();
    bindActiveEditor();
    UpdateActions();
}

// Detaches everything that points into the editors' documents or back to this object before the
// child widgets are destroyed, since those go after this body has run.
T_Editor::~T_Editor()
{
    // A window that was never shown has only its default placement, and saving that would
    // overwrite the one stored earlier.
    if (m_shownOnce)
        SaveLayout();
    // The header and footer editors show parts of a document that goes with
    // its editor.
    for (const QMetaObject::Connection &c : std::as_const(m_partConnections))
        disconnect(c);
    edHeader->setDocument(nullptr);
    edFooter->setDocument(nullptr);
    pvThumbs->setDocument(nullptr);
    if (m_tools)
        m_tools->UpdateEditor(nullptr);
    // The zoom's layout device goes with this object, the editors after it.
    for (TRichEditor *e : m_docs.keys())
        e->document()->documentLayout()->setPaintDevice(nullptr);
    // The editors go after this object: they must not call back into it.
    for (TRichEditor *e : m_docs.keys()) {
        e->removeEventFilter(this);
        e->viewport()->removeEventFilter(this);
        disconnect(e, nullptr, this, nullptr);
        disconnect(e->document(), nullptr, this, nullptr);
    }
    disconnect(tsEditors, nullptr, this, nullptr);
    // Another T_Editor may have been constructed directly; destroying it must leave the shared
    // pointer alone.
    if (instance() == this)
        instance() = nullptr;
}

// Builds the actions from one table, adds those of the format tools, then fills the menus and tool
// bars from the resulting groups. Rows without a method are connected in the last part, when all
// the widgets they touch exist.
void T_Editor::buildActions()
{
    // Within a group the order of the rows is the order in the menus and on the bars that take the
    // whole group.
    static const ActionDef defs[] = {
        {"acNew", "Nový", "Nový dokument", "Soubor", false, &T_Editor::NewDocument},
        {"acOpen", "Otevřít...", "Otevřít dokument", "Soubor", false, &T_Editor::openDialog},
        {"acSave", "Uložit", "Uložit dokument", "Soubor", false, nullptr},
        {"acSaveAs", "Uložit jako...", "Uložit dokument pod jiným jménem", "Soubor", false, &T_Editor::saveAsDialog},
        {"actClose", "Zavřít", "Zavřít dokument", "Soubor", false, nullptr},
        {"acSendMail", "Poslat e-mailem...", "Poslat dokument e-mailem", "Soubor", false, &T_Editor::SendByMail},
        {"acObnovit", "Obnovit šablonu...", "Obnovit šablonu z historie", "Soubor", false, &T_Editor::RestoreTemplate},
        {"acPageSetup", "Vzhled stránky...", "Velikost papíru a okraje", "Soubor", false, nullptr},
        {"acPrint", "Tisk...", "Vytisknout dokument", "Soubor", false, nullptr},
        {"acQuickPrint", "Rychlý tisk", "Vytisknout dokument bez dotazu", "Soubor", false, nullptr},
        {"acPrintPreview", "Náhled tisku", "Zobrazit dokument po stránkách, jak bude vytištěn", "Soubor", false,
         nullptr},
        {"acExit", "Konec", "Zavřít editor", "Soubor", false, nullptr},
        {"acZoomIn", "Zvětšit", "Zvětšit zobrazení", "Lupa", false, nullptr},
        {"acZoomOut", "Zmenšit", "Zmenšit zobrazení", "Lupa", false, nullptr},
        {"acZoom100", "Skutečná velikost", "Zobrazení 100 %", "Lupa", false, nullptr},
        {"acPageWidth", "Šířka stránky", "Šířka stránky|Zvětší stránku na šířku okna; řádky se lámou jako na papíře",
         "Lupa", false, nullptr},
        {"acFullPage", "Celá stránka", "Celá stránka|Zmenší stránku tak, aby byla celá v okně; řádky se lámou jako na papíře",
         "Lupa", false, nullptr},
        {"acRuler", "Pravítko", "Pravítko|Zobrazí / skryje pravítko s šířkou textu, odsazením a zarážkami odstavce",
         "Lupa", true, nullptr},
        {"acThumbnails", "Miniatury stránek", "Miniatury stránek|Zobrazí / skryje zmenšené stránky dokumentu; klepnutí na stránku na ni přejde",
         "Lupa", true, nullptr},
        {"acShowSpecial", "Netisknutelné znaky", "Netisknutelné znaky|Zobrazí / skryje mezery, tabulátory a konce odstavců",
         "Lupa", true, nullptr},
        {"acBrowsePrevious", "Předchozí", "Předchozí|Přejde na předchozí vybraný objekt (stránku, tabulku, nadpis...)",
         "Procházet", false, nullptr},
        {"acBrowseNext", "Další", "Další|Přejde na další vybraný objekt (stránku, tabulku, nadpis...)", "Procházet",
         false, nullptr},
        {"acHeaderFooter", "Záhlaví a zápatí", "Záhlaví a zápatí|Zobrazí / skryje záhlaví a zápatí dokumentu k úpravám",
         "Lupa", true, nullptr},
        {"acInsertSection", "Vložit sekci", "", "Sekce", false, &T_Editor::InsertSection},
        {"acEditSection", "Upravit sekci", "", "Sekce", false, &T_Editor::EditSection},
        {"acDelSection", "Odstranit sekci", "", "Sekce", false, &T_Editor::DeleteSection},
        {"acCutSection", "Vyjmout sekci do schránky", "", "Schránka", false, &T_Editor::CutSection},
        {"acCopySection", "Kopírovat sekci do schránky", "", "Schránka", false, &T_Editor::CopySection},
        {"acPasteSection", "Vložit sekci ze schránky", "", "Schránka", false, &T_Editor::PasteSection},
        {"acInsertVar", "Vložit proměnnou", "", "Proměnné", false, &T_Editor::InsertVariable},
        {"acEditVar", "Upravit proměnnou", "", "Proměnné", false, &T_Editor::EditVariable},
        {"acInsertFile", "Připojit soubor", "", "Proměnné", false, &T_Editor::InsertFile},
        {"acInsertObsah", "Vložit/upravit obsah", "Vloží proměnnou s definicí obsahu", "Proměnné", false,
         &T_Editor::InsertObsah},
        {"acPages", "Proměnné", "Zobrazení proměnných|Zobrazí / skryje názvy systémových proměnných", "Zobrazení",
         true, nullptr},
        {"acDefinice", "Definice", "Panel definice|Zobrazí / skryje panel pro definici šablony", "Zobrazení", true,
         nullptr},
        {"ac1", "Zobrazit náhled",
         "Zobrazí náhled šablony|Zobrazí náhled šablony na momentálně otevřeném souboru s daty", "Zobrazení", false,
         nullptr},
    };
    // The word processor's tools: the same set the description editors of
    // the program use, bound to this window's active editor.
    m_tools = new TFormatTools(this);
    m_tools->UvodStyles = [](RichStyleSheet &styles) { return LoadStyle(styles, UvodStyleName()); };

    QHash<QString, QList<QAction *>> groups;
    for (const ActionDef &d : defs) {
        const QString group = QString::fromUtf8(d.group);
        auto *a = new QAction(QString::fromUtf8(d.caption), this);
        a->setObjectName(QLatin1String(d.name));
        const QString hint = QString::fromUtf8(d.hint);
        // For "Pravítko|Zobrazí / skryje..." the tool tip is "Pravítko" and the status text is the
        // part after the bar. A hint without a bar has one section, which is both first and last,
        // so it serves for both.
        a->setToolTip(hint.isEmpty() ? a->text() : hint.section(u'|', 0, 0));
        a->setStatusTip(hint.section(u'|', -1));
        a->setCheckable(d.checkable);
        if (d.run)
            connect(a, &QAction::triggered, this, [this, run = d.run] { guarded([this, run] { (this->*run)(); }); });
        actions.insert(a->objectName(), a);
        // The groups are keyed by the Czech name in the table; a misspelt key elsewhere would give
        // an empty menu or bar and no error.
        groups[group].append(a);
    }
    // The tools' actions are reached by name too, where the window has no
    // command of that name ("acInsertFile" is the template's attached file).
    const QList<QAction *> toolActions = QList<QAction *>{m_tools->Bold, m_tools->Italic, m_tools->Underline,
                                                          m_tools->Clear}
        + m_tools->EditActions + m_tools->TextActions + m_tools->ParagraphActions + m_tools->InsertActions
        + m_tools->StyleActions + m_tools->TableActions;
    for (QAction *a : toolActions)
        if (!actions.contains(a->objectName()))
            actions.insert(a->objectName(), a);
    // Their shortcuts hold wherever the focus is in this window.
    addActions(toolActions);
    m_tools->Clear->setText(QStringLiteral("Vymazat formát"));
    m_tools->Clear->setToolTip(QStringLiteral("Vymazat formát výběru (s Ctrl celého textu)"));

    // Menus.
    QMenu *soubor = menuBar()->addMenu(QStringLiteral("Soubor"));
    soubor->setObjectName(QStringLiteral("mnSoubor"));
    for (QAction *a : groups.value(QStringLiteral("Soubor"))) {
        if (a->objectName() == u"acSendMail" || a->objectName() == u"acPageSetup" || a->objectName() == u"acExit")
            soubor->addSeparator();
        // The submenu of recent files is created on the way to "acExit", which puts it just above
        // that command. fillRecentMenu uses the pointer without a check, so it can run only after
        // this loop.
        if (a->objectName() == u"acExit") {
            mnRecent = soubor->addMenu(QStringLiteral("Naposledy otevřené"));
            mnRecent->setObjectName(QStringLiteral("mnRecent"));
            soubor->addSeparator();
        }
        soubor->addAction(a);
    }
    QMenu *upravy = menuBar()->addMenu(QStringLiteral("Úpravy"));
    upravy->addActions(m_tools->EditActions);
    QMenu *format = menuBar()->addMenu(QStringLiteral("Formát"));
    format->addActions({m_tools->Bold, m_tools->Italic, m_tools->Underline});
    format->addActions(m_tools->TextActions);
    format->addSeparator();
    format->addActions(m_tools->ParagraphActions);
    format->addSeparator();
    format->addAction(m_tools->Clear);
    format->addActions(m_tools->StyleActions);
    QMenu *vlozit = menuBar()->addMenu(QStringLiteral("Vložit"));
    vlozit->addActions(m_tools->InsertActions);
    QMenu *tabulka = menuBar()->addMenu(QStringLiteral("Tabulka"));
    tabulka->addActions(m_tools->TableActions);
    QMenu *zobrazeni = menuBar()->addMenu(QStringLiteral("Zobrazení"));
    zobrazeni->addActions(groups.value(QStringLiteral("Lupa")));
    zobrazeni->addSeparator();
    zobrazeni->addActions(groups.value(QStringLiteral("Zobrazení")));
    zobrazeni->addSeparator();
    // Has to come before the group is put into the menu and before buildToolBars: it adds the menu
    // of objects to the group and creates btBrowse, which the tool bar takes over.
    buildBrowse(groups);
    zobrazeni->addActions(groups.value(QStringLiteral("Procházet")));
    QMenu *sablona = menuBar()->addMenu(QStringLiteral("Šablona"));
    sablona->setObjectName(QStringLiteral("mnSablona"));
    for (const char *g : {"Sekce", "Schránka", "Proměnné"}) {
        sablona->addActions(groups.value(QString::fromUtf8(g)));
        sablona->addSeparator();
    }
    // Comes after the tools' and browse actions are in the map, since the bars look their commands
    // up by name and leave out those not found.
    buildToolBars(groups);

    actions[QStringLiteral("acSave")]->setShortcut(QKeySequence::Save);
    actions[QStringLiteral("acOpen")]->setShortcut(QKeySequence::Open);
    actions[QStringLiteral("acZoomIn")]->setShortcut(QKeySequence::ZoomIn);
    actions[QStringLiteral("acZoomOut")]->setShortcut(QKeySequence::ZoomOut);
    for (const char *name : {"acZoomIn", "acZoomOut"})
        actions[QLatin1String(name)]->setShortcutContext(Qt::WindowShortcut);
    connect(actions[QStringLiteral("acSave")], &QAction::triggered, this, [this] {
        guarded([this] {
            // A new document has no file name yet, so it asks for one; otherwise SaveActive
            // without an argument writes to the document's own file.
            if (info(ActiveEditor()).isNew)
                saveAsDialog();
            else
                SaveActive();
        });
    });
    connect(actions[QStringLiteral("actClose")], &QAction::triggered, this, [this] {
        // One document stays open, as many commands use ActiveEditor() without checking it for
        // null.
        if (EditorCount() > 1 && CanCloseActive())
            CloseActive();
    });
    connect(actions[QStringLiteral("acExit")], &QAction::triggered, this, &QWidget::close);
    connect(actions[QStringLiteral("acPageSetup")], &QAction::triggered, this, [this] {
        if (EditPageSetup(ActiveDocument()->page, this)) {
            // The page setup is kept beside the text document, so changing it does not raise the
            // modified flag by itself; without this line closing would not offer to save it.
            ActiveEditor()->document()->setModified(true);
            // Lines broken as on the page follow its new width.
            applyZoom(ActiveEditor());
            UpdatePageLabel();
        }
    });
    connect(actions[QStringLiteral("acPrint")], &QAction::triggered, this, [this] { guarded([this] { Print(false); }); });
    connect(actions[QStringLiteral("acQuickPrint")], &QAction::triggered, this, [this] { guarded([this] { Print(true); }); });
    connect(actions[QStringLiteral("acPrintPreview")], &QAction::triggered, this, [this] {
        guarded([this] {
            // Laid out on a copy: the editor keeps its own layout.
            RichDocument copy;
            if (NativeFormat::Load(copy, ActiveEditor()->SaveNative()) != LoadStatus::Ok)
                return;
            // Declared after the copy it lays out, so it is destroyed before it. The page offset
            // is the one used for printing and for the thumbnails, which keeps the three views in
            // step.
            PagedDocument paged(copy);
            paged.setPageOffset(Posun);
            const QString name = ActiveFile().isEmpty() ? QStringLiteral("Nový dokument") : QFileInfo(ActiveFile()).fileName();
            TRichPreviewForm::ShowPreview(name, &paged, this);
        });
    });
    connect(actions[QStringLiteral("acZoomIn")], &QAction::triggered, this, [this] { SetZoom(NextZoom(m_zoom, true)); });
    connect(actions[QStringLiteral("acZoomOut")], &QAction::triggered, this, [this] { SetZoom(NextZoom(m_zoom, false)); });
    connect(actions[QStringLiteral("acZoom100")], &QAction::triggered, this, [this] { SetZoom(100); });
    connect(actions[QStringLiteral("acPageWidth")], &QAction::triggered, this, [this] { FitPage(FitMode::PageWidth); });
    connect(actions[QStringLiteral("acFullPage")], &QAction::triggered, this, [this] { FitPage(FitMode::FullPage); });
    connect(actions[QStringLiteral("acRuler")], &QAction::toggled, rlHorizontal, &QWidget::setVisible);
    connect(actions[QStringLiteral("acThumbnails")], &QAction::toggled, this, [this](bool on) {
        pvThumbs->setVisible(on);
        // UpdatePageLabel fills the thumbnails only while they are shown, so they are out of date
        // when the pane appears and are rebuilt here.
        if (on)
            UpdatePageLabel();
    });
    // Applies to all open documents, not just the one in front. Editors opened later pick the
    // state up in addEditor, and the header and footer of another document do so in
    // bindActiveEditor.
    connect(actions[QStringLiteral("acShowSpecial")], &QAction::toggled, this, [this](bool on) {
        for (TRichEditor *e : m_docs.keys())
            applySpecial(e->document(), on);
        applySpecial(edHeader->document(), on);
        applySpecial(edFooter->document(), on);
    });
    connect(actions[QStringLiteral("acBrowsePrevious")], &QAction::triggered, this, [this] { guarded([this] { Browse(false); }); });
    connect(actions[QStringLiteral("acBrowseNext")], &QAction::triggered, this, [this] { guarded([this] { Browse(true); }); });
    connect(actions[QStringLiteral("acHeaderFooter")], &QAction::toggled, this, [this](bool on) {
        tsHeaderFooter->setVisible(on);
        // A hidden pane shown again would take its text editor's own height
        // and squeeze the body to a strip: the body keeps three quarters.
        if (on && !m_partsMoved) {
            // A height of 800 gives 600 for the body and 200 for the pane. The lower limit of 1
            // keeps the ratio meaningful when the splitter has no height yet.
            const int quarter = qMax(1, spParts->height() / 4);
            spParts->setSizes({3 * quarter, quarter});
        }
        // Otherwise the template commands would go on working in a header or footer that can no
        // longer be seen.
        if (!on)
            m_part = RichPart::Body;
        UpdateActions();
    });
    // Works on the document in front; a document loaded while the action is checked gets its names
    // in setupLabels.
    connect(actions[QStringLiteral("acPages")], &QAction::toggled, this,
            [this](bool on) { ShowPageVariableNames(*ActiveDocument(), on); });
    connect(actions[QStringLiteral("acDefinice")], &QAction::toggled, this, &T_Editor::showDefinice);
    connect(actions[QStringLiteral("ac1")], &QAction::triggered, this, [this] {
        if (m_source)
            guarded([this] { m_source->ShowPreview(); });
    });
    // "acPasteSection" depends on what the clipboard holds, which can change without anything
    // happening in this window.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &T_Editor::UpdateActions);
}

// Creates the bars row by row: a new bar joins the current row until addToolBarBreak starts the
// next one, so the order of the calls is the layout. It needs the filled actions map and the
// button made by buildBrowse.
void T_Editor::buildToolBars(const QHash<QString, QList<QAction *>> &groups)
{
    auto bar = [this](const QString &name, const QString &caption) {
        QToolBar *b = addToolBar(caption);
        b->setObjectName(name);
        b->setIconSize(QSize(20, 20));
        return b;
    };
    // Collects actions in the order given and skips names that are not in the map, so a command
    // the format tools do not provide leaves no gap.
    auto named = [this](std::initializer_list<const char *> names) {
        QList<QAction *> out;
        for (const char *n : names)
            if (QAction *a = actions.value(QLatin1String(n)))
                out << a;
        return out;
    };
    // Where the desktop has no icon for a command its tool bar shows a short
    // caption; the menus keep the full one.
    static const std::pair<const char *, const char *> kShort[] = {
        {"acBold", "B"}, {"acItalic", "I"}, {"acUnderline", "U"}, {"acAlignLeft", "Vlevo"}, {"acAlignCenter", "Střed"},
        {"acAlignRight", "Vpravo"}, {"acAlignJustify", "Blok"}, {"acIndentDec", "Ods. −"}, {"acIndentInc", "Ods. +"},
        {"acCutSection", "Vyjmout sekci"}, {"acCopySection", "Kopírovat sekci"}, {"acPasteSection", "Vložit ze schránky"},
        {"acInsertObsah", "Obsah"}, {"acClearFormat", "Bez formátu"}, {"acHeaderFooter", "Záhlaví"},
        {"acQuickPrint", "Rychlý tisk"}, {"acPrintPreview", "Náhled"}, {"acPageWidth", "Šířka"},
        {"acFullPage", "Stránka"}, {"acThumbnails", "Miniatury"}, {"acRuler", "Pravítko"}, {"acShowSpecial", "¶"}, {"acBrowsePrevious", "◀"}, {"acBrowseNext", "▶"},
    };
    for (const auto &[name, text] : kShort)
        if (QAction *a = actions.value(QLatin1String(name)); a && a->icon().isNull())
            a->setIconText(QString::fromUtf8(text));
    // Five rows, each fitting a window of 1024 pixels also where every
    // command shows as text: file and clipboard; font, style and view; the
    // paragraph and insert tools; then the template commands.
    bar(QStringLiteral("tbSoubor"), QStringLiteral("Soubor"))
        ->addActions(named({"acNew", "acOpen", "acSave", "acPrint", "acQuickPrint", "acPrintPreview"}));
    bar(QStringLiteral("tbUpravy"), QStringLiteral("Úpravy"))
        ->addActions(named({"acUndo", "acRedo", "acEditCut", "acEditCopy", "acEditPaste", "acFind", "acReplace"}));
    addToolBarBreak();
    QToolBar *pismo = bar(QStringLiteral("tbPismo"), QStringLiteral("Písmo"));
    m_tools->Font->setMaximumWidth(170);
    pismo->addWidget(m_tools->Font);
    m_tools->Size->setMaximumWidth(60);
    pismo->addWidget(m_tools->Size);
    pismo->addActions({m_tools->Bold, m_tools->Italic, m_tools->Underline});
    pismo->addActions(named({"acFontColor", "acBackColor"}));
    QToolBar *styl = bar(QStringLiteral("tbStyl"), QStringLiteral("Styl"));
    m_tools->StyleTemplate->setMaximumWidth(150);
    styl->addWidget(m_tools->StyleTemplate);
    styl->addAction(m_tools->Clear);
    QToolBar *lupa = bar(QStringLiteral("tbLupa"), QStringLiteral("Lupa"));
    cbZoom = new QComboBox(lupa);
    cbZoom->setObjectName(QStringLiteral("cbZoom"));
    cbZoom->setEditable(true);
    cbZoom->setToolTip(QStringLiteral("Lupa"));
    for (int z : kZoomSteps)
        cbZoom->addItem(QStringLiteral("%1 %").arg(z), z);
    // The number is stored with each row, so the row is found by its value and not by its caption.
    cbZoom->setCurrentIndex(cbZoom->findData(100));
    // Accepts a row or typed text: "110 %" loses the sign and the blanks and gives 110. Text that
    // is no number falls back to m_zoom, and SetZoom then writes the valid value back into the
    // box.
    connect(cbZoom, &QComboBox::textActivated, this, [this](const QString &text) {
        bool ok = false;
        const int z = QString(text).remove(u'%').trimmed().toInt(&ok);
        SetZoom(ok ? z : m_zoom);
    });
    lupa->addWidget(cbZoom);
    lupa->addAction(actions[QStringLiteral("acHeaderFooter")]);
    // The page views and what is shown around the text, on a row of their own.
    addToolBarBreak();
    QToolBar *pohled = bar(QStringLiteral("tbPohled"), QStringLiteral("Pohled"));
    pohled->addActions(named({"acPageWidth", "acFullPage", "acRuler", "acThumbnails", "acShowSpecial"}));
    // The units box: the unit of the ruler.
    cbUnits = new QComboBox(pohled);
    cbUnits->setObjectName(QStringLiteral("cbUnits"));
    cbUnits->setToolTip(QStringLiteral("Jednotky pravítka"));
    cbUnits->addItems(RulerUnitNames());
    cbUnits->setCurrentIndex(int(RulerUnit::Centimetre));
    // The index is cast straight to RulerUnit, so RulerUnitNames must list the names in the order
    // of the enum. An index of -1, meaning no selection, becomes 0.
    connect(cbUnits, &QComboBox::currentIndexChanged, this, [this](int index) {
        rlHorizontal->SetUnit(RulerUnit(qBound(0, index, int(RulerUnit::Point))));
    });
    pohled->addWidget(cbUnits);
    addToolBarBreak();
    bar(QStringLiteral("tbOdstavec"), QStringLiteral("Odstavec"))
        ->addActions(named({"acAlignLeft", "acAlignCenter", "acAlignRight", "acAlignJustify", "acIndentDec",
                            "acIndentInc", "acBullets", "acNumbering"}));
    bar(QStringLiteral("tbVlozit"), QStringLiteral("Vložit"))
        ->addActions(named({"acInsertTable", "acTableMerge", "acInsertPicture", "acInsertHyperlink", "acInsertSymbol",
                            "acInsertPageBreak"}));
    QToolBar *prochazet = bar(QStringLiteral("tbProchazet"), QStringLiteral("Procházet"));
    prochazet->addAction(actions[QStringLiteral("acBrowsePrevious")]);
    prochazet->addWidget(btBrowse);
    prochazet->addAction(actions[QStringLiteral("acBrowseNext")]);
    // The template commands get rows of their own.
    const char *rows[][2] = {{"Sekce", "Schránka"}, {"Proměnné", "Zobrazení"}};
    for (const auto &row : rows) {
        addToolBarBreak();
        for (const char *g : row) {
            const QString group = QString::fromUtf8(g);
            // The name is built from the group, such as "tbSekce" or "tbSchránka";
            // applyHideSections finds the bars to hide by exactly these names.
            bar(QStringLiteral("tb") + group, group)->addActions(groups.value(group));
        }
    }
}

// The frame around most commands. EAbort ends a command silently, any other Exception shows its
// message, and exceptions of other types pass through. Code called from here may therefore throw
// to stop, without reporting anything itself.
void T_Editor::guarded(const std::function<void()> &run)
{
    try {
        run();
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        ShowError(e.message());
    }
    // Reached after a caught exception too, since a command may have changed the text or the caret
    // before it stopped.
    UpdateActions();
}

// Creates an empty document in a new tab and brings it to the front. The document is set up before
// its signals are connected, so the preparation neither marks it as changed nor starts the page
// timer.
TRichEditor *T_Editor::addEditor()
{
    auto *editor = new TRichEditor;
    editor->setObjectName(QStringLiteral("Editor%1").arg(tsEditors->count()));
    editor->setTabChangesFocus(false);
    editor->TabMovesInTables = true;
    if (QAction *special = actions.value(QStringLiteral("acShowSpecial")))
        applySpecial(editor->document(), special->isChecked());
    // Documents of the layer keep no undo history; the editor's do.
    editor->document()->setUndoRedoEnabled(true);
    setupLabels(editor->Document());
    editor->Document().page = PageSetup();
    // An empty document the user has not touched has nothing to save.
    editor->document()->setModified(false);
    // Nothing done while preparing the document should be open to the user's undo.
    editor->document()->clearUndoRedoStacks();
    // From here on the loops over m_docs, for zoom, non-printing characters and clean-up, reach
    // this editor; CloseActive takes the entry out again.
    m_docs.insert(editor, DocInfo());
    editor->viewport()->installEventFilter(this);
    editor->installEventFilter(this);
    connect(editor, &QTextEdit::cursorPositionChanged, this, [this] {
        UpdateActions();
        updateStatus();
        m_pageTimer->start();
    });
    connect(editor->document(), &QTextDocument::modificationChanged, this, [this, editor] { updateTab(editor); });
    connect(editor->document(), &QTextDocument::contentsChanged, m_pageTimer, qOverload<>(&QTimer::start));
    applyZoom(editor);
    const int index = tsEditors->addTab(editor, QString());
    updateTab(editor);
    // For later editors this raises currentChanged, whose handler binds the tools, the ruler and
    // the header and footer to the new document.
    tsEditors->setCurrentIndex(index);
    return editor;
}

// Creates a default entry when the editor is not known, so it is meant for editors that are open
// in a tab. The reference points into m_docs and ends with the entry, which CloseActive removes.
T_Editor::DocInfo &T_Editor::info(TRichEditor *editor)
{
    return m_docs[editor];
}

int T_Editor::EditorCount() const
{
    return tsEditors->count();
}

// Null when there is no tab; ActiveDocument and ActiveFile pass that on as null and as an empty
// string.
TRichEditor *T_Editor::ActiveEditor() const
{
    return qobject_cast<TRichEditor *>(tsEditors->currentWidget());
}

RichDocument *T_Editor::ActiveDocument() const
{
    return ActiveEditor() ? &ActiveEditor()->Document() : nullptr;
}

QString T_Editor::ActiveFile() const
{
    TRichEditor *e = ActiveEditor();
    // Uses value() so that asking adds no entry. A document that was never saved gives an empty
    // name as well.
    return e ? m_docs.value(e).fileName : QString();
}

// The tab's picture says what kind of file it holds (new, native, RTF,
// text) and, in place of that, that it has unsaved changes.
QIcon T_Editor::tabIcon(int image) const
{
    static constexpr QStyle::StandardPixmap kinds[] = {QStyle::SP_FileIcon, QStyle::SP_FileDialogDetailedView,
                                                       QStyle::SP_FileDialogContentsView,
                                                       QStyle::SP_FileDialogListView};
    // The values 0 to 3 choose a picture by kind of file, and 4 or more stands for unsaved
    // changes; updateTab applies the same limit for the star in the title.
    if (image >= 4)
        return style()->standardIcon(QStyle::SP_DialogSaveButton);
    return style()->standardIcon(kinds[qBound(0, image, 3)]);
}

// Brings the tab and, for the document in front, the window title in line with m_docs and the
// modified flag. A changed "a.rtf" gives the title "Editor - a.rtf *", and an untouched new
// document gives "Editor - Nový dokument (*)".
void T_Editor::updateTab(TRichEditor *editor)
{
    // An editor that has no tab yet, or has just lost it, has index -1 and nothing to update.
    const int index = tsEditors->indexOf(editor);
    if (index < 0)
        return;
    const DocInfo &d = m_docs[editor];
    QString caption = d.fileName.isEmpty() ? QStringLiteral("Nový dokument") : QFileInfo(d.fileName).fileName();
    if (d.isNew)
        caption += QStringLiteral(" (*)");
    tsEditors->setTabText(index, caption);
    const int image = TabImage(d.isNew, d.format, editor->document()->isModified());
    tsEditors->setTabToolTip(index, d.fileName);
    tsEditors->tabBar()->setTabData(index, image);
    tsEditors->setTabIcon(index, tabIcon(image));
    if (editor == ActiveEditor())
        setWindowTitle(QStringLiteral("Editor - ") + caption + (image >= 4 ? QStringLiteral(" *") : QString()));
}

void T_Editor::updateStatus()
{
    TRichEditor *e = ActiveEditor();
    if (!e)
        return;
    // Lines are counted as paragraphs, not as the lines wrapped on the screen, and both numbers
    // start at 1.
    const QTextCursor c = e->textCursor();
    stPos->setText(QStringLiteral("Řádek: %1   Sloupec: %2").arg(c.blockNumber() + 1).arg(c.positionInBlock() + 1));
}

void T_Editor::setupLabels(RichDocument &doc)
{
    SetupLabelStyles(doc.styles());
    QAction *pages = actions.value(QStringLiteral("acPages"));
    if (pages && pages->isChecked()) {
        // Switched off and on again when a label still shows its caption.
        const QSignalBlocker block(pages);
        // The action is checked again only if the call below returns true; for a document where it
        // returns false the action stays off, matching what is shown.
        pages->setChecked(false);
        if (ShowPageVariableNames(doc, false)) {
            pages->setChecked(true);
            ShowPageVariableNames(doc, true);
        }
    }
}

// Connects the window to a source, or disconnects it when given null. Without a source most
// template commands are disabled by UpdateActions; the options taken over from the former source
// stay in force.
void T_Editor::SetDataSource(IDataSource *source)
{
    m_source = source;
    // The panel of a source that goes may go with it.
    if (!source || !m_docked)
        pnExternal->hide();
    m_commands.SetDataSource(source);
    if (source) {
        QStringList options;
        // The source fills in the list, which SetOption then applies; the call asks the source for
        // its options.
        source->SetOptions(options);
        SetOption(options);
        // "Definice" kept on shows the panel with the new source too.
        if (actions[QStringLiteral("acDefinice")]->isChecked()) {
            // A docked panel sits in pnExternal and only has to be shown; otherwise the source
            // opens its own definition window.
            if (m_docked)
                pnExternal->show();
            else
                source->ShowDefineEditor();
        }
    }
    UpdateActions();
}

void T_Editor::SetOption(const QStringList &options)
{
    m_options.Apply(options);
    applyHideSections();
}

// The actions are hidden one by one because the menus and the context menu share them; the two
// bars are hidden as well, or they would remain as empty strips.
void T_Editor::applyHideSections()
{
    const bool show = !m_options.HideSections;
    for (const char *name : {"acInsertSection", "acEditSection", "acDelSection", "acCutSection", "acCopySection",
                                "acPasteSection"})
        actions[QLatin1String(name)]->setVisible(show);
    for (QToolBar *bar : findChildren<QToolBar *>())
        if (bar->objectName() == u"tbSekce" || bar->objectName() == u"tbSchránka")
            bar->setVisible(show);
}

// m_part remembers the part last clicked or focused, but it counts only while "acHeaderFooter" is
// checked. The lookup may also come back empty before the actions are built, and then the answer
// is the body.
RichPart T_Editor::CaretPart() const
{
    if (m_part == RichPart::Body || !actions.value(QStringLiteral("acHeaderFooter"))
        || !actions.value(QStringLiteral("acHeaderFooter"))->isChecked())
        return RichPart::Body;
    return m_part;
}

// Maps a part to the editor that shows it. For the body the result may be null, when no document
// is open.
QTextEdit *T_Editor::partEditor(RichPart part) const
{
    switch (part) {
    case RichPart::Header: return edHeader;
    case RichPart::Footer: return edFooter;
    case RichPart::Body: break;
    }
    return ActiveEditor();
}

QTextEdit *T_Editor::CaretEditor() const
{
    return partEditor(CaretPart());
}

// Tells whether an object is one of the three text editors or its viewport, and which part that
// is. On false, part keeps the value it came with.
bool T_Editor::partOf(QObject *watched, RichPart &part) const
{
    for (RichPart p : {RichPart::Body, RichPart::Header, RichPart::Footer}) {
        QTextEdit *e = partEditor(p);
        if (e && (watched == e || watched == e->viewport())) {
            part = p;
            return true;
        }
    }
    return false;
}

// Describes the position and selection for the template commands: the whole document, the part,
// and the cursor of that part's editor. Positions count within the part, so a number from the
// header means nothing in the body. An active editor must exist.
tCaret T_Editor::Caret() const
{
    TRichEditor *e = ActiveEditor();
    const QTextCursor c = CaretEditor()->textCursor();
    return CaretAt(e->Document(), CaretPart(), c.position(), c.anchor());
}

// Enables commands by what is under the caret, the source, the clipboard and whether the text can
// be edited. It runs on caret moves, after commands and on clipboard changes, so it has to stay
// cheap.
void T_Editor::UpdateActions()
{
    TRichEditor *e = ActiveEditor();
    // Signals can arrive while the window is still being built, before there is an editor or a
    // filled map.
    if (!e || actions.isEmpty())
        return;
    const bool bound = m_source != nullptr;
    const bool readOnly = e->isReadOnly();
    const tCaret caret = Caret();
    const int label = LabelAtCaret(caret);
    // The index is negative when the caret is not at a label, so it is tested before the list is
    // asked about it.
    const bool onSection = label >= 0 && IsSectionLabel(*caret.list, label);
    const bool onVariable = label >= 0 && IsVariableLabel(*caret.list, label);
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    // The name must be in the map: operator[] would otherwise insert a null action and call
    // through it. Below, copying a section is allowed in a read-only document because it changes
    // nothing, and saving stays enabled for a read-only document that could not be read.
    auto set = [&](const char *name, bool on) { actions[QLatin1String(name)]->setEnabled(on); };
    set("acInsertSection", bound && !readOnly);
    set("acEditSection", bound && onSection && !readOnly);
    set("acDelSection", bound && onSection && !readOnly);
    set("acCutSection", bound && onSection && !readOnly);
    set("acCopySection", bound && onSection);
    set("acPasteSection", !readOnly && clip && clip->hasFormat(QLatin1String(NativeFormat::kMimeType)));
    set("acInsertVar", bound && !readOnly);
    set("acEditVar", bound && onVariable && !readOnly);
    set("acInsertFile", bound && !readOnly);
    set("acInsertObsah", !readOnly);
    set("acPages", bound);
    set("acDefinice", bound);
    set("ac1", bound);
    set("actClose", tsEditors->count() > 1);
    set("acSave", !readOnly || e->Document().isUnreadable());
}

// Opens a file in the tab in front or in a new one. It does not ask about unsaved changes, so with
// a single document its callers ask through CanCloseActive first.
bool T_Editor::OpenTemplate(const QString &iFileName)
{
    TRichEditor *e = ActiveEditor();
    // With several documents allowed, a new tab is spared only if the one in front is new and
    // untouched, as it is right after the window was built.
    if (m_multiEdit && (!info(e).isNew || e->document()->isModified()))
        e = addEditor();
    return loadInto(e, iFileName);
}

// Loads a file into an existing editor and brings everything that depends on it up to date. A file
// that failed gives false and leaves the name and format in m_docs as they were; one that is
// merely unreadable is shown read-only, reported, and still counts as opened.
bool T_Editor::loadInto(TRichEditor *e, const QString &iFileName)
{
    QString error;
    const tLoadResult r = LoadTemplateFile(e->Document(), iFileName, m_options, &error);
    if (r == tLoadResult::Failed)
        return false;
    e->setReadOnly(r == tLoadResult::Unreadable);
    DocInfo &d = info(e);
    // The absolute path keeps later saves and the list of recent files independent of the current
    // directory.
    d.fileName = QFileInfo(iFileName).absoluteFilePath();
    d.format = FileFormatByExtension(iFileName, m_options.MainFilter);
    d.isNew = false;
    e->moveCursor(QTextCursor::Start);
    // The source may adjust the styles of the document before the label styles are set up and the
    // style sheet is stored below.
    if (m_source)
        m_source->UpdateStyle(&e->Document());
    if (r == tLoadResult::Ok) {
        setupLabels(e->Document());
        ::SaveStyle(e->Document().styles(), iFileName);
    }
    // The template as opened, its labels shown as the editor shows them, is
    // what a close compares with: only the user's own edits ask to be saved.
    e->document()->setModified(false);
    // Undo cannot take the opened template apart again.
    e->document()->clearUndoRedoStacks();
    rememberRecent(d.fileName, d.format);
    updateTab(e);
    // The file may bring another header, footer, page count or read-only state, and no change of
    // tab will announce them. An editor behind the front one is bound when its tab is chosen.
    if (e == ActiveEditor())
        bindActiveEditor();
    UpdateActions();
    // Reported last, when the tab and the actions already match the document, since the message
    // box may let other events through.
    if (r == tLoadResult::Unreadable)
        ShowError(error);
    return true;
}

// Points the format tools, the ruler and the header and footer editors at the document in front.
// It has to run after a change of tab and after a load, or they would go on working on the former
// document.
void T_Editor::bindActiveEditor()
{
    TRichEditor *e = ActiveEditor();
    if (!e || !m_tools)
        return;
    m_tools->UpdateEditor(e);
    rlHorizontal->SetEditor(e);
    // The header and footer of the document in front.
    for (const QMetaObject::Connection &c : std::as_const(m_partConnections))
        disconnect(c);
    // The links made for the former document are gone by now; left in place, changes of its header
    // and footer would still call in here.
    m_partConnections.clear();
    RichDocument &doc = e->Document();
    // The header and footer documents belong to the RichDocument and these editors merely show
    // them, which is why the destructor lets go of them first.
    edHeader->setDocument(doc.header());
    edFooter->setDocument(doc.footer());
    // The header and footer show non-printing characters as the body does.
    if (QAction *special = actions.value(QStringLiteral("acShowSpecial")))
        for (QTextDocument *part : {doc.header(), doc.footer()})
            applySpecial(part, special->isChecked());
    // The two part editors are shared by all tabs, so the read-only state has to be set again at
    // each binding.
    const bool readOnly = e->isReadOnly();
    edHeader->setReadOnly(readOnly);
    edFooter->setReadOnly(readOnly);
    for (QTextDocument *part : {doc.header(), doc.footer()})
        m_partConnections << connect(part, &QTextDocument::contentsChanged, this, [this, e] {
            // A change of the header or footer is a change of the document.
            if (!e->isReadOnly())
                e->document()->setModified(true);
        });
    UpdatePageLabel();
}

// Choosing a percentage ends page fitting: the lines wrap at the window's width again.
void T_Editor::SetZoom(int percent)
{
    setZoom(percent, FitMode::None);
}

// Works out the zoom at which the paper's width, or the whole sheet, fits the viewport. At 96 dpi
// a sheet 210 mm wide takes 793.7 pixels; with 1000 pixels free the scale is 1.2599 and the zoom
// 125.
void T_Editor::FitPage(FitMode mode)
{
    TRichEditor *e = ActiveEditor();
    if (!e)
        return;
    const QSizeF paper = PaperSizeMm(e->Document().page);
    const double pxPerMm = logicalDpiX() / 25.4;
    // The viewport less the editor's own margin and a scroll bar that may come.
    const int frame = 2 * int(e->document()->documentMargin()) + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The lower limit of 50 keeps the scale positive when the window is tiny or has not been laid
    // out.
    const double width = qMax(50, e->viewport()->width() - frame), height = qMax(50, e->viewport()->height() - frame);
    double scale = width / (paper.width() * pxPerMm);
    if (mode == FitMode::FullPage)
        scale = qMin(scale, height / (paper.height() * pxPerMm));
    // The fraction is cut off, not rounded, so the page does not come out wider than the room for
    // it. setZoom then limits the result to 25 to 500.
    setZoom(int(scale * 100), mode);
}

// Applies a zoom to all open editors and shows it in the ruler, the slider and the box. The mode
// is stored first because applyZoom reads it to decide how lines wrap.
void T_Editor::setZoom(int percent, FitMode mode)
{
    m_fit = mode;
    m_zoom = std::clamp(percent, kZoomSteps[0], kZoomSteps[std::size(kZoomSteps) - 1]);
    // The text engine sizes fonts by the resolution of the device it lays
    // out for: a device of a higher resolution shows the same text larger.
    // The old device lives until no editor lays out on it.
    std::unique_ptr<QImage> device;
    // At 100 % there is no device and the layout uses its default resolution. At 150 % and 96 dpi
    // the device gets 144 dpi, which is 5669 dots per metre.
    if (m_zoom != 100) {
        const double dpi = logicalDpiY() * m_zoom / 100.0;
        device = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
        const int dpm = qRound(dpi / 0.0254);
        device->setDotsPerMeterX(dpm);
        device->setDotsPerMeterY(dpm);
    }
    // After the swap the member holds the new device and the local variable the old one, which is
    // freed after the loop has moved all editors over. Freeing it sooner would leave layouts with
    // a dangling pointer.
    std::swap(device, m_zoomDevice);
    for (TRichEditor *e : m_docs.keys())
        applyZoom(e);
    device.reset();
    if (rlHorizontal)
        rlHorizontal->SetZoom(m_zoom);
    if (slZoom) {
        const QSignalBlocker block(slZoom);
        slZoom->setValue(m_zoom);
        lbZoom->setText(QStringLiteral("%1 %").arg(m_zoom));
    }
    if (cbZoom) {
        const QSignalBlocker block(cbZoom);
        // Only the fixed steps have a row. For 110 none is found, the row stays as it was and just
        // the text of the box changes.
        const int row = cbZoom->findData(m_zoom);
        if (row >= 0)
            cbZoom->setCurrentIndex(row);
        cbZoom->setEditText(QStringLiteral("%1 %").arg(m_zoom));
    }
}

// Gives one editor the current zoom device and line width. It is also called for a new editor and
// after a change of the page setup, where the zoom itself has not changed.
void T_Editor::applyZoom(TRichEditor *editor)
{
    editor->document()->documentLayout()->setPaintDevice(m_zoomDevice.get());
    if (m_fit == FitMode::None) {
        editor->setLineWrapMode(QTextEdit::WidgetWidth);
    } else {
        // Lines break where they break on the page: the page's text width
        // at the zoom shown.
        const PageSetup &p = editor->Document().page;
        // A page 210 mm wide with margins of 25 mm on both sides leaves 160 mm, which is 604.7
        // pixels at 96 dpi and 907 at a zoom of 150 %. The minimum of 50 covers margins that use
        // up the page.
        const double textMm = PaperSizeMm(p).width() - p.leftMm - p.rightMm;
        editor->setLineWrapMode(QTextEdit::FixedPixelWidth);
        editor->setLineWrapColumnOrWidth(qMax(50, int(textMm * logicalDpiX() / 25.4 * m_zoom / 100.0)));
    }
    // Changing the paint device does not lay the text out again by itself; marking all of it dirty
    // does.
    editor->document()->markContentsDirty(0, editor->document()->characterCount());
}

void T_Editor::applySpecial(QTextDocument *doc, bool on)
{
    ShowNonPrinting(doc, on);
}

// Prints the document in front: all of it on the default printer when quick, otherwise after the
// print dialog. Cancelling the dialog ends quietly, and a failed print throws so that guarded
// shows the message.
void T_Editor::Print(bool quick)
{
    // Laid out on a copy: the editor keeps its own layout.
    RichDocument copy;
    if (NativeFormat::Load(copy, ActiveEditor()->SaveNative()) != LoadStatus::Ok)
        return;
    PagedDocument paged(copy);
    paged.setPageOffset(Posun);
    QPrinter printer;
    printer.setDocName(QFileInfo(ActiveFile()).completeBaseName());
    printer.setPageLayout(PageLayoutOf(copy.page));
    // Counted before the dialog opens, since it sets the range the user may choose from.
    const int count = paged.pageCount();
    int from = 1, to = count;
    if (!quick) {
        QPrintDialog dialog(&printer, this);
        dialog.setMinMax(1, count);
        if (dialog.exec() != QDialog::Accepted)
            return;
        // Pages count from 1 and the choice is cut to the pages there are: 3 to 99 in a document
        // of 10 pages prints 3 to 10.
        if (printer.printRange() == QPrinter::PageRange) {
            from = qMax(1, printer.fromPage());
            to = qMin(count, printer.toPage());
        }
    }
    if (!PrintPages(printer, paged, from, to))
        throw Exception(QStringLiteral("Dokument nelze vytisknout."));
}

// Moves the caret to the next or previous object of the kind chosen in SetBrowseObject. A search
// asks for its text when none is remembered; a cancelled or empty answer leaves the caret where it
// is.
void T_Editor::Browse(bool forward)
{
    TRichEditor *e = ActiveEditor();
    if (!e)
        return;
    const auto kind = BrowseObject(qBound(0, m_browse, int(BrowseObject::Find)));
    if (kind == BrowseObject::Find && m_findText.isEmpty()) {
        bool ok = false;
        // Qt separates paragraphs in selectedText by a special character, so a selection over
        // several paragraphs offers only its first one.
        const QString preset = e->textCursor().selectedText().section(QChar::ParagraphSeparator, 0, 0);
        const QString text = AskText ? AskText(preset, &ok) : QString();
        if (!ok || text.isEmpty())
            return;
        m_findText = text;
    }
    // Measured on a copy laid out as the pages will be; positions are the same.
    RichDocument copy;
    if (NativeFormat::Load(copy, e->SaveNative()) != LoadStatus::Ok)
        return;
    PagedDocument paged(copy);
    const QTextCursor now = e->textCursor();
    // Starting from the far end of the selection in the chosen direction keeps the object just
    // found from being found again.
    const auto hit = BrowseTo(paged, kind, forward ? now.selectionEnd() : now.selectionStart(), forward, m_findText);
    if (!hit) {
        if (kind == BrowseObject::Find)
            ShowInfo(Format(QStringLiteral("Text \"%s\" nebyl nalezen."), {m_findText}));
        else
            QApplication::beep();
        return;
    }
    const bool select = kind == BrowseObject::Find || kind == BrowseObject::Hyperlink;
    QTextCursor c = e->textCursor();
    // The anchor goes to the end of the hit and the caret back to its start. A hit from 10 to 14
    // is selected with the caret at 10; the next step forward starts at 14, the next one back at
    // 10. The limit keeps the position within the text.
    c.setPosition(qMin(select ? hit->end : hit->start, e->document()->characterCount() - 1));
    if (select)
        c.setPosition(hit->start, QTextCursor::KeepAnchor);
    e->setTextCursor(c);
    e->ensureCursorVisible();
}

// Sets the kind of object by its index. The menu texts in buildBrowse and the tips below are in
// the order of BrowseObject, so a new kind needs its place in all three.
void T_Editor::SetBrowseObject(int index)
{
    m_browse = qBound(0, index, int(BrowseObject::Find));
    // Checking the action from code raises toggled but not triggered, so this does not start
    // browsing.
    if (QAction *a = actions.value(QStringLiteral("acBrowse%1").arg(m_browse)))
        a->setChecked(true);
    static const char *const kTips[][2] = {
        {"Předchozí stránka", "Další stránka"}, {"Předchozí tabulka", "Další tabulka"},
        {"Předchozí obrázek", "Další obrázek"}, {"Předchozí nadpis", "Další nadpis"},
        {"Předchozí hypertextový odkaz", "Další hypertextový odkaz"},
        {"Předchozí výskyt hledaného textu", "Další výskyt hledaného textu"},
    };
    actions[QStringLiteral("acBrowsePrevious")]->setToolTip(QString::fromUtf8(kTips[m_browse][0]));
    actions[QStringLiteral("acBrowseNext")]->setToolTip(QString::fromUtf8(kTips[m_browse][1]));
}

// Makes the menu of objects, its button and one checkable action for each kind, and adds the menu
// to the group handed in. The group is taken by reference because both the menu bar and the tool
// bars read it later.
void T_Editor::buildBrowse(QHash<QString, QList<QAction *>> &groups)
{
    // What the browse buttons step through, chosen from the middle button.
    static const char *const kObjects[] = {"Stránka", "Tabulka", "Obrázek", "Nadpis", "Hypertextový odkaz",
                                           "Hledaný text"};
    auto *menu = new QMenu(QStringLiteral("Procházet po"), this);
    menu->setObjectName(QStringLiteral("mnBrowse"));
    auto *group = new QActionGroup(this);
    for (int i = 0; i < int(std::size(kObjects)); ++i) {
        QAction *a = menu->addAction(QString::fromUtf8(kObjects[i]));
        a->setObjectName(QStringLiteral("acBrowse%1").arg(i));
        a->setCheckable(true);
        // The group is exclusive, so checking one kind clears the mark on the former one.
        group->addAction(a);
        actions.insert(a->objectName(), a);
        connect(a, &QAction::triggered, this, [this, i] {
            SetBrowseObject(i);
            // A search asks for its text at once; any other kind moves.
            if (i == int(BrowseObject::Find))
                m_findText.clear();
            guarded([this] { Browse(true); });
        });
    }
    btBrowse = new QToolButton(this);
    btBrowse->setObjectName(QStringLiteral("btBrowse"));
    btBrowse->setText(QStringLiteral("Procházet po"));
    btBrowse->setToolTip(QStringLiteral("Vybrat, po čem se prochází (stránky, tabulky, nadpisy...)"));
    btBrowse->setMenu(menu);
    btBrowse->setPopupMode(QToolButton::InstantPopup);
    // Position 1 lies between the previous and the next command, which are already in the group
    // from the table.
    groups[QStringLiteral("Procházet")].insert(1, menu->menuAction());
    // Comes last, because it needs the action "acBrowse0" made in the loop as well as both browse
    // commands.
    SetBrowseObject(0);
}

// Works out the page of the caret and the number of pages, both counted from 1. On false, for no
// document, an unreadable one or a failed copy, neither argument is changed. The whole text is
// laid out, so it should not run at each key.
bool T_Editor::ActivePage(int &page, int &count) const
{
    TRichEditor *e = ActiveEditor();
    if (!e || e->Document().isUnreadable())
        return false;
    // Laid out on a copy: paging the editor's own document would change the
    // editor's layout under the user.
    RichDocument copy;
    if (NativeFormat::Load(copy, e->SaveNative()) != LoadStatus::Ok)
        return false;
    PagedDocument paged(copy);
    count = qMax(1, paged.pageCount());
    // The caret is limited to the length of the copy, so a position past its end cannot reach the
    // page lookup.
    const int position = qMin(e->textCursor().position(), copy.body()->characterCount() - 1);
    page = qBound(1, paged.pageOfPosition(qMax(0, position)), count);
    return true;
}

// Shows the page in the status bar and refreshes the thumbnails if they are on. isVisibleTo asks
// about the pane within this window, so it also holds before the window itself is shown.
void T_Editor::UpdatePageLabel()
{
    int page = 1, count = 1;
    // With the thumbnails shown, one layout serves both.
    const bool ok = pvThumbs->isVisibleTo(this) ? refreshThumbs(page, count) : ActivePage(page, count);
    if (!ok) {
        stPage->clear();
        return;
    }
    stPage->setText(QStringLiteral("Strana %1 z %2").arg(page).arg(count));
}

// Rebuilds the thumbnails from a fresh copy and returns the page and count from the same layout,
// on the terms of ActivePage. Without a readable document the view is emptied.
bool T_Editor::refreshThumbs(int &page, int &count)
{
    TRichEditor *e = ActiveEditor();
    auto doc = std::make_unique<RichDocument>();
    if (!e || e->Document().isUnreadable() || NativeFormat::Load(*doc, e->SaveNative()) != LoadStatus::Ok) {
        // The view lets go of the pages first, then the pages go, then the document they were laid
        // out from; another order would leave a dangling pointer.
        pvThumbs->setDocument(nullptr);
        m_thumbPaged.reset();
        m_thumbDoc.reset();
        return false;
    }
    auto paged = std::make_unique<PagedDocument>(*doc);
    paged->setPageOffset(Posun);
    count = qMax(1, paged->pageCount());
    const int position = qMin(e->textCursor().position(), doc->body()->characterCount() - 1);
    page = qBound(1, paged->pageOfPosition(qMax(0, position)), count);
    // The view switches to the new pages while the old ones still exist in m_thumbPaged, which is
    // replaced only afterwards.
    pvThumbs->setDocument(paged.get());
    // The old pages go before the document they were laid out from.
    m_thumbPaged = std::move(paged);
    m_thumbDoc = std::move(doc);
    pvThumbs->setCurrentPage(page);
    return true;
}

// Puts the caret at the start of a page by stepping through the page starts of the thumbnail
// layout: page 3 takes two steps from position 0. If there are fewer pages, it stops at the last
// one found.
void T_Editor::GoToPage(int page)
{
    TRichEditor *e = ActiveEditor();
    if (!e || !m_thumbPaged || page < 1)
        return;
    int position = 0;
    for (int p = 1; p < page; ++p) {
        const auto hit = BrowseTo(*m_thumbPaged, BrowseObject::Page, position, true);
        if (!hit)
            break;
        position = hit->start;
    }
    QTextCursor c = e->textCursor();
    // The thumbnails may lag behind the text until the page timer fires, so a position from them
    // can lie past the present end.
    c.setPosition(qBound(0, position, e->document()->characterCount() - 1));
    e->setTextCursor(c);
    e->ensureCursorVisible();
    e->setFocus();
}

// Gives the value of a built-in variable. If the page cannot be worked out, or the name is not a
// page variable, page and count stay at 1.
tVarRecord T_Editor::GetVariable(const QString &aName, const QString &aDefine)
{
    int page = 1, count = 1;
    // Only the page variables need the document laid out.
    if (IsPageNumberLabel(aName))
        ActivePage(page, count);
    return BuiltInVariable(aName, aDefine, page, count, Posun, QDateTime::currentDateTime());
}

// Restores what SaveLayout stored, mostly by setting the checked state of actions so that their
// handlers do the work. It therefore needs the actions, the widgets and the first editor in place.
void T_Editor::restoreLayout()
{
    TRegIniFile ini(SettingsKey);
    TFormDesc desc;
    desc.name = QStringLiteral("MainForm");
    desc.bounds = geometry();
    // With nothing stored, just the size is fitted to the desktop and the position is left to the
    // system. A stored placement is fitted to the minimum size and to the screens present now.
    if (FormPlacementMissing(desc, &ini)) {
        FitFormToDesktop(desc);
        resize(desc.bounds.size());
    } else {
        LoadFormPlacement(desc, &ini);
        desc.bounds = FitWithMinimumSize(desc.bounds, minimumSizeHint(), ScreensOf(desc));
        setGeometry(desc.bounds);
        // Set after the normal bounds, so that leaving the maximized state returns to them.
        if (desc.windowState == wsMaximized)
            setWindowState(windowState() | Qt::WindowMaximized);
    }
    const QString section = FormSectionName(desc);
    const int side = ini.ReadInteger(section, QStringLiteral("ExternalWidth"), 0);
    if (side > 0) {
        QList<int> sizes = spExternal->sizes();
        if (sizes.size() == 3) {
            // The side panel's width is taken from the text: 700 and 250 with a stored 300 become
            // 650 and 300. The flag set below keeps DockDefineEditor from replacing this width.
            sizes[1] = qMax(100, sizes[1] + sizes[2] - side);
            sizes[2] = side;
            spExternal->setSizes(sizes);
            m_externalSized = true;
        }
    }
    // No source is connected while the window is being built, so this merely leaves the action
    // checked; SetDataSource and DockDefineEditor look at it later and show the panel.
    if (ini.ReadInteger(section, QStringLiteral("Definice"), 0) != 0)
        actions[QStringLiteral("acDefinice")]->setChecked(true);
    const int zoom = ini.ReadInteger(section, QStringLiteral("Zoom"), 100);
    SetZoom(zoom);
    // Non-printing characters and thumbnails show until the user hides them.
    actions[QStringLiteral("acShowSpecial")]->setChecked(ini.ReadInteger(section, QStringLiteral("Specialni"), 1) != 0);
    const int thumbs = ini.ReadInteger(section, QStringLiteral("MiniaturySirka"), 130);
    QList<int> sizes = spExternal->sizes();
    if (sizes.size() == 3) {
        // The text gives up the room for the thumbnails: 900 pixels shared by both with a stored
        // width of 130 become 770 and 130.
        sizes[1] = qMax(200, sizes[0] + sizes[1] - thumbs);
        sizes[0] = qMax(80, thumbs);
        spExternal->setSizes(sizes);
    }
    actions[QStringLiteral("acThumbnails")]->setChecked(ini.ReadInteger(section, QStringLiteral("Miniatury"), 1) != 0);
    actions[QStringLiteral("acRuler")]->setChecked(ini.ReadInteger(section, QStringLiteral("Pravitko"), 1) != 0);
    // toggled is raised by a change only. If the action was unchecked and stays so, its handler
    // does not run, and the ruler has to be hidden here.
    rlHorizontal->setVisible(actions[QStringLiteral("acRuler")]->isChecked());
    cbUnits->setCurrentIndex(qBound(0, ini.ReadInteger(section, QStringLiteral("Jednotky"), int(RulerUnit::Centimetre)),
                                    int(RulerUnit::Point)));
}

// Gives the ruler's unit to other windows too: from the open editor's box, or from the stored
// settings when there is no editor. Both values are limited to the range of the enum before the
// cast.
RulerUnit T_Editor::UnitInUse()
{
    const int last = int(RulerUnit::Point);
    if (T_Editor *editor = ExistingInstance(); editor && editor->cbUnits)
        return RulerUnit(qBound(0, editor->cbUnits->currentIndex(), last));
    TRegIniFile ini(SettingsKey);
    TFormDesc desc;
    desc.name = QStringLiteral("MainForm");
    return RulerUnit(qBound(0, ini.ReadInteger(FormSectionName(desc), QStringLiteral("Jednotky"), int(RulerUnit::Centimetre)), last));
}

// Stores the placement and the view settings under the names restoreLayout reads. closeEvent calls
// it while the window is still visible, the destructor perhaps after it was hidden.
void T_Editor::SaveLayout()
{
    TRegIniFile ini(SettingsKey);
    TFormDesc desc;
    desc.name = QStringLiteral("MainForm");
    // Stores the bounds outside the maximized state, so that they are still known after a restart
    // in a maximized window.
    desc.bounds = normalGeometry().isValid() ? normalGeometry() : geometry();
    desc.windowState = isMaximized() ? wsMaximized : wsNormal;
    SaveFormPlacement(desc, &ini);
    const QString section = FormSectionName(desc);
    // A hidden panel has no useful width, so the one stored earlier is kept. The same holds for
    // the thumbnails at the end.
    if (pnExternal->isVisible() && spExternal->sizes().size() > 2)
        ini.WriteInteger(section, QStringLiteral("ExternalWidth"), spExternal->sizes().at(2));
    ini.WriteInteger(section, QStringLiteral("Definice"), actions[QStringLiteral("acDefinice")]->isChecked() ? 1 : 0);
    ini.WriteInteger(section, QStringLiteral("Zoom"), m_zoom);
    ini.WriteInteger(section, QStringLiteral("Specialni"), actions[QStringLiteral("acShowSpecial")]->isChecked() ? 1 : 0);
    ini.WriteInteger(section, QStringLiteral("Miniatury"), actions[QStringLiteral("acThumbnails")]->isChecked() ? 1 : 0);
    ini.WriteInteger(section, QStringLiteral("Pravitko"), actions[QStringLiteral("acRuler")]->isChecked() ? 1 : 0);
    ini.WriteInteger(section, QStringLiteral("Jednotky"), cbUnits->currentIndex());
    if (pvThumbs->isVisible())
        ini.WriteInteger(section, QStringLiteral("MiniaturySirka"), spExternal->sizes().value(0));
}

void T_Editor::showEvent(QShowEvent *event)
{
    // Lets the destructor tell a window that was used from one that was merely constructed.
    m_shownOnce = true;
    QMainWindow::showEvent(event);
}

// Opens a template and waits until the user has closed the window, then tells whether anything was
// saved in the meantime. True means that at least one save succeeded, not that the last edits were
// among those saved.
bool T_Editor::EditTemplate(const QString &iFileName)
{
    if (!OpenTemplate(iFileName)) {
        ShowError(Format(QStringLiteral("Šablonu \"%s\" nelze otevřít."), {iFileName}));
        return false;
    }
    // Cleared after the load, so only saves made while waiting count; SaveActive sets it.
    m_saved = false;
    // Set before show, as Qt puts the modality into effect when the window is shown.
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    QTimer poll;
    // Closing the window just hides it, so a local event loop checks every 100 ms whether it is
    // still visible and ends when it is not.
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!isVisible())
            loop.quit();
    });
    poll.start(100);
    loop.exec();
    setWindowModality(Qt::NonModal);
    return m_saved;
}

// Saves the document in front to the given file, or to its own when the name is empty. A document
// without any name gives false, with no message.
bool T_Editor::SaveActive(const QString &fileName)
{
    TRichEditor *e = ActiveEditor();
    DocInfo &d = info(e);
    const QString target = fileName.isEmpty() ? d.fileName : fileName;
    if (target.isEmpty())
        return false;
    // The format tools set Qt's formats directly: give every run a style number.
    if (!e->Document().isUnreadable())
        e->SaveNative();
    QString error;
    // A failure is shown with its reason. Any other result that is not Saved returns false without
    // a message, and the document keeps its name and its unsaved state.
    const tSaveResult r = SaveTemplateFile(e->Document(), target, m_options, m_source, &error);
    if (r == tSaveResult::Failed)
        ShowError(error);
    if (r != tSaveResult::Saved)
        return false;
    // After a save under another name the document belongs to the new file, and later saves go
    // there.
    d.fileName = QFileInfo(target).absoluteFilePath();
    d.format = FileFormatByExtension(target, m_options.MainFilter);
    d.isNew = false;
    m_saved = true;
    e->document()->setModified(false);
    rememberRecent(d.fileName, d.format);
    updateTab(e);
    return true;
}

// With several documents allowed this adds a tab; otherwise the document in front is emptied,
// after the user has settled its unsaved changes.
void T_Editor::NewDocument()
{
    if (m_multiEdit) {
        addEditor();
        return;
    }
    if (!CanCloseActive())
        return;
    TRichEditor *e = ActiveEditor();
    e->Document().clear();
    // The former document may have been an unreadable one; without clearing that mark and the
    // read-only state below, the new one could not be edited.
    e->Document().setUnreadable(LoadStatus::Ok, {});
    e->Document().page = PageSetup();
    e->setReadOnly(false);
    info(e) = DocInfo();
    e->document()->setModified(false);
    updateTab(e);
}

// Settles the unsaved changes of the document in front and returns true when it may be closed or
// replaced: it was unchanged, it was saved, or the user answered No. It closes nothing itself.
bool T_Editor::CanCloseActive()
{
    TRichEditor *e = ActiveEditor();
    if (!e || !e->document()->isModified())
        return true;
    const int answer = Ask(QStringLiteral("Potvrzení"),
                           Format(QStringLiteral("Uložit změny v dokumentu \"%s\"?"), {tsEditors->tabText(tsEditors->currentIndex())}));
    if (answer == mrYes) {
        if (info(e).isNew) {
            // saveAsDialog returns nothing, so the modified flag shows whether it went through;
            // after a cancelled dialog or a failed save the document is still modified and must
            // stay.
            saveAsDialog();
            return !e->document()->isModified();
        }
        return SaveActive();
    }
    return answer == mrNo;
}

// Closes the tab in front without asking, so callers go through CanCloseActive first. The last tab
// is kept.
void T_Editor::CloseActive()
{
    TRichEditor *e = ActiveEditor();
    if (tsEditors->count() < 2 || !e)
        return;
    // Taken out first, so that the loops over m_docs started by the change of tab below no longer
    // reach this editor.
    m_docs.remove(e);
    // The zoom's layout device may be replaced before the editor goes.
    e->document()->documentLayout()->setPaintDevice(nullptr);
    // The editor goes later, perhaps with this window: it must not call back.
    e->removeEventFilter(this);
    e->viewport()->removeEventFilter(this);
    disconnect(e, nullptr, this, nullptr);
    disconnect(e->document(), nullptr, this, nullptr);
    // This brings another tab to the front, and the currentChanged handler moves the tools, the
    // ruler and the header and footer editors to its document before the closed one is destroyed.
    tsEditors->removeTab(tsEditors->indexOf(e));
    // The deletion waits for the event loop, as the call may come from an event that is still
    // being handled.
    e->deleteLater();
}

// Closes the documents one after another, asking about each changed one. A refusal keeps the
// window open with the documents not yet closed; those already closed stay closed. The last editor
// remains for the next time the window is shown.
void T_Editor::closeEvent(QCloseEvent *event)
{
    while (tsEditors->count() > 1) {
        if (!CanCloseActive()) {
            event->ignore();
            return;
        }
        CloseActive();
    }
    if (!CanCloseActive()) {
        event->ignore();
        return;
    }
    // While the flag is set, DefineEditorHided leaves "acDefinice" checked even if the source puts
    // its panel away, so the user's choice holds for the next time. The layout is saved before the
    // source is told, while the panel still has its width.
    m_closing = true;
    SaveLayout();
    if (m_source)
        m_source->CloseTemplate();
    if (gSettingsIni)
        gSettingsIni->WriteString(kProgram, QStringLiteral("Recent"), FormatRecentFiles(m_recent));
    m_closing = false;
    event->accept();
}

void T_Editor::rememberRecent(const QString &fileName, TemplateFileFormat format)
{
    AddRecentFile(m_recent, {format, fileName});
    fillRecentMenu();
}

// Rebuilds the whole submenu; clear also deletes the actions the menu owns. It runs after each
// load and save, through rememberRecent.
void T_Editor::fillRecentMenu()
{
    mnRecent->clear();
    for (const tRecentFile &f : std::as_const(m_recent)) {
        QAction *a = mnRecent->addAction(RecentCaption(f.fileName));
        a->setToolTip(f.fileName);
        // The entry is captured by value, because opening the file changes m_recent and rebuilds
        // this menu while the handler is still running.
        connect(a, &QAction::triggered, this, [this, f] { guarded([this, f] { openRecent(f); }); });
    }
    mnRecent->setEnabled(!m_recent.isEmpty());
}

// With a single document the opened file replaces the one in front, so its changes have to be
// settled first; with several it gets a tab of its own.
void T_Editor::openRecent(const tRecentFile &file)
{
    if (!m_multiEdit && !CanCloseActive())
        return;
    if (!OpenTemplate(file.fileName))
        ShowError(Format(QStringLiteral("Soubor \"%s\" nelze otevřít."), {file.fileName}));
}

void T_Editor::openDialog()
{
    OpenFile();
}

// Asks for a file and opens it. False covers a cancelled dialog, a refusal to close the present
// document and a failed load; only the last one shows a message.
bool T_Editor::OpenFile()
{
    const QString name = OpenFileName ? OpenFileName(QFileInfo(ActiveFile()).path(), m_options.DialogFilter())
                                      : QString();
    if (name.isEmpty())
        return false;
    if (!m_multiEdit && !CanCloseActive())
        return false;
    if (!OpenTemplate(name)) {
        ShowError(Format(QStringLiteral("Soubor \"%s\" nelze otevřít."), {name}));
        return false;
    }
    return true;
}

// Gives the content of the section with the name in the definition, or an empty array when no
// document is open.
QByteArray T_Editor::GetSection(const tDefine &define)
{
    RichDocument *doc = ActiveDocument();
    return doc ? SectionBody(*doc, define.Name) : QByteArray();
}

// Lists the document's properties as "name=value". The result is true even without a document, in
// which case the list is empty.
bool T_Editor::GetTemplateProperty(QStringList &prop)
{
    prop.clear();
    if (RichDocument *doc = ActiveDocument())
        for (const auto &[name, value] : doc->properties())
            prop << name + u'=' + value;
    return true;
}

void T_Editor::saveAsDialog()
{
    QString name = QFileDialog::getSaveFileName(this, QStringLiteral("Uložit jako"), ActiveFile(), m_options.DialogFilter());
    if (name.isEmpty())
        return;
    // Adds the main extension only to a name that has none: "zprava" gets it, while "zprava.v2"
    // already counts "v2" as its suffix and stays as typed.
    if (QFileInfo(name).suffix().isEmpty())
        name += u'.' + m_options.MainExt;
    SaveActive(name);
}

// The leading colons in the body choose the free function of the same name; without them the
// method would be looked up and not the function. The same holds for the two page methods below,
// and all need an open document where none is passed.
void T_Editor::SaveStyle(const QString &iFileName)
{
    ::SaveStyle(ActiveDocument()->styles(), iFileName);
}

void T_Editor::SavePageConfig(const QString &iSection)
{
    ::SavePageConfig(*ActiveDocument(), iSection);
}

void T_Editor::LoadPageConfig(const QString &iSection, RichDocument *doc, bool iHeader)
{
    ::LoadPageConfig(doc ? *doc : *ActiveDocument(), iSection, iHeader);
}

// Takes the definition panel into the side of this window and returns its former parent, so that
// the caller can put it back. Null hides the side and forgets the panel, but does not move the
// widget anywhere.
QWidget *T_Editor::DockDefineEditor(QWidget *aControl)
{
    if (!aControl) {
        pnExternal->hide();
        m_docked = nullptr;
        return nullptr;
    }
    // Read before addWidget, which gives the control a new parent.
    QWidget *former = aControl->parentWidget();
    pnExternal->layout()->addWidget(aControl);
    aControl->show();
    m_docked = aControl;
    pnExternal->setVisible(actions[QStringLiteral("acDefinice")]->isChecked());
    // The panel opens as wide as its columns need (the splitter gave it
    // its minimum, which hid all but the names) until the user sizes it;
    // once the caller has filled it.
    QTimer::singleShot(0, this, [this] {
        if (m_externalSized || !m_docked || !pnExternal->isVisible())
            return;
        QList<int> sizes = spExternal->sizes();
        // At most half of the window. With a width of 1100 and a hint of 700 the panel gets 550,
        // and sizes of 900 and 70 become 420 and 550.
        const int wanted = qMin(m_docked->sizeHint().width(), width() / 2);
        if (sizes.size() != 3 || sizes[2] >= wanted)
            return;
        sizes[1] = qMax(200, sizes[1] + sizes[2] - wanted);
        sizes[2] = wanted;
        spExternal->setSizes(sizes);
    });
    return former;
}

// Called when the definition panel was put away by its own means, to bring the action in line.
// Unchecking it also runs showDefinice(false).
void T_Editor::DefineEditorHided()
{
    if (!m_closing)
        actions[QStringLiteral("acDefinice")]->setChecked(false);
}

// A docked panel is shown and hidden through pnExternal without asking the source; otherwise the
// source shows or hides its own window. With neither, the action just changes its checked state.
void T_Editor::showDefinice(bool on)
{
    if (m_docked) {
        pnExternal->setVisible(on);
        return;
    }
    if (!m_source)
        return;
    if (on)
        m_source->ShowDefineEditor();
    else
        m_source->HideDefineEditor();
}

bool T_Editor::editToc(tObsah &o)
{
    return EditTocDefinition(o, this);
}

// The command returns the place for the caret through pos, counted within the part it worked in,
// so the cursor is set in that part's editor. When it returns false the caret stays.
void T_Editor::InsertSection()
{
    int pos = -1;
    if (m_commands.InsertSection(Caret(), &pos)) {
        QTextEdit *e = CaretEditor();
        QTextCursor c = e->textCursor();
        c.setPosition(pos);
        e->setTextCursor(c);
    }
}

void T_Editor::EditSection()
{
    const tCaret caret = Caret();
    m_commands.EditSection(caret, LabelAtCaret(caret));
}

// Selects the section, lets the command ask and delete, then drops the selection: the caret goes
// to the position the command gave, or to the start of the section when it was not deleted.
void T_Editor::DeleteSection()
{
    const tCaret caret = Caret();
    const int label = LabelAtCaret(caret);
    if (label < 0)
        return;
    // The body that would go is shown selected while the question is asked.
    const QPair<int, int> range = m_commands.SectionRange(caret, label, TemplateMessage::DeleteNotClosed);
    QTextEdit *e = CaretEditor();
    QTextCursor sel = e->textCursor();
    sel.setPosition(range.first);
    sel.setPosition(range.second, QTextCursor::KeepAnchor);
    e->setTextCursor(sel);
    int pos = -1;
    const bool done = m_commands.DeleteSectionAsked(
        caret, label, [this](const QString &text) { return Ask(QStringLiteral("Potvrzení"), text); }, &pos);
    // Taken anew, since the text may have become shorter than the selection made above.
    QTextCursor c = e->textCursor();
    c.setPosition(done ? pos : range.first);
    e->setTextCursor(c);
}

void T_Editor::CutSection()
{
    const tCaret caret = Caret();
    // The clipboard is written after the command has returned, so an exception leaves its former
    // content alone. CopySection keeps the same order.
    const QByteArray bytes = m_commands.CutSection(caret, LabelAtCaret(caret));
    QApplication::clipboard()->setMimeData(NativeFormat::MimeDataOf(bytes));
}

void T_Editor::CopySection()
{
    const tCaret caret = Caret();
    const QByteArray bytes = m_commands.CopySection(caret, LabelAtCaret(caret));
    QApplication::clipboard()->setMimeData(NativeFormat::MimeDataOf(bytes));
}

void T_Editor::PasteSection()
{
    m_commands.PasteSection(Caret(), NativeFormat::FragmentOf(QApplication::clipboard()->mimeData()));
}

void T_Editor::InsertVariable()
{
    m_commands.InsertVariable(Caret());
}

void T_Editor::EditVariable()
{
    const tCaret caret = Caret();
    // The callback lets the command open the contents dialog with this window as its parent,
    // without knowing the window itself.
    m_commands.EditVariable(caret, LabelAtCaret(caret), [this](tObsah &o) { return editToc(o); });
}

void T_Editor::InsertFile()
{
    m_commands.AttachFile(Caret());
}

void T_Editor::InsertObsah()
{
    m_commands.InsertContents(Caret(), [this](tObsah &o) { return editToc(o); });
}

// Attaches the file as it is on the disk, so a new or changed document is saved first. If it is
// still new or changed afterwards, the save was cancelled or failed and nothing is sent.
void T_Editor::SendByMail()
{
    TRichEditor *e = ActiveEditor();
    if (info(e).isNew || e->document()->isModified()) {
        if (info(e).isNew)
            saveAsDialog();
        else
            SaveActive();
        if (info(e).isNew || e->document()->isModified())
            return;
    }
    const QString tool = QStringLiteral("xdg-email");
    // Tells only whether the mail helper could be started, not whether a message was sent. The
    // exception becomes a message in guarded.
    if (!StartProgram(tool, {QStringLiteral("--utf8"), QStringLiteral("--attach"), ActiveFile()}))
        throw Exception(QStringLiteral("Poštovní program nelze spustit (xdg-email)."));
}

// A hook set from outside: it gets the template's file name and returns the chosen older version
// through oldFile. As long as it is empty, RestoreTemplate does nothing.
std::function<bool(const QString &fileName, QString &oldFile)> &RestoreFromHistoryProc()
{
    static std::function<bool(const QString &, QString &)> proc;
    return proc;
}

// Replaces the file of the document in front by an older version. Unsaved edits are written first
// and the file is then backed up, so the version being replaced, with the latest edits, goes into
// the history.
void T_Editor::RestoreTemplate()
{
    const QString file = ActiveFile();
    QString old;
    if (file.isEmpty() || !RestoreFromHistoryProc() || !RestoreFromHistoryProc()(file, old) || old.isEmpty())
        return;
    if (ActiveEditor()->document()->isModified() && !SaveActive())
        return;
    BackupToHistory(file, true, QString());
    // QFile::copy does not overwrite, so a leftover from an earlier attempt would make it fail.
    // The old version is copied beside the file first, and the template is removed only once that
    // copy is complete.
    QFile::remove(file + QStringLiteral(".restore"));
    if (!QFile::copy(old, file + QStringLiteral(".restore")))
        throw Exception(Format(QStringLiteral("Soubor \"%s\" nelze obnovit."), {file}));
    // QFile::rename does not replace an existing file either, so the template has to go before the
    // copy can take its name.
    QFile::remove(file);
    QFile::rename(file + QStringLiteral(".restore"), file);
    // The restored version takes the place of the one shown: a tab of the
    // old version left open would save it over the restored file.
    ActiveEditor()->document()->setModified(false);
    if (!loadInto(ActiveEditor(), file))
        throw Exception(Format(QStringLiteral("Šablonu \"%s\" nelze otevřít."), {file}));
}

// Finds the label under the mouse. cursorForPosition gives the nearest gap between characters, so
// for a label starting at 12 the right half of its sign may give 13; 13 is tried first, then 12.
QString T_Editor::LabelHintAt(int position, RichPart part) const
{
    TRichEditor *e = ActiveEditor();
    if (!e)
        return {};
    for (int at : {position, position - 1}) {
        if (at < 0)
            continue;
        const tCaret caret = CaretAt(e->Document(), part, at, at);
        const int label = LabelAtCaret(caret);
        // The exact start is required, as LabelAtCaret may also answer for a caret that merely
        // touches a label next to it.
        if (label >= 0 && caret.list->item(label).start == at)
            return QString(caret.list->label(label).hint).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    return {};
}

// Moves the caret to the label and opens the dialog for its kind; a label that is no section is
// edited as a variable. eventFilter has set m_part by now, so Caret() describes the part that was
// clicked.
void T_Editor::editorDoubleClick(int position)
{
    QTextEdit *e = CaretEditor();
    QTextCursor c = e->textCursor();
    c.setPosition(position);
    e->setTextCursor(c);
    const tCaret caret = Caret();
    const int label = LabelAtCaret(caret);
    if (label < 0)
        return;
    guarded([&] {
        if (IsSectionLabel(*caret.list, label))
            m_commands.EditSection(caret, label);
        else
            m_commands.EditVariable(caret, label, [this](tObsah &o) { return editToc(o); });
    });
}

// Opens the file a label refers to. False hands the click back to the editor as an ordinary one:
// no source, no file label at this place, or no such file on the disk.
bool T_Editor::editorCtrlClick(int position)
{
    if (!m_source)
        return false;
    TRichEditor *e = ActiveEditor();
    const tCaret caret = CaretAt(e->Document(), CaretPart(), position, position);
    const int label = LabelAtCaret(caret);
    if (label < 0 || !caret.list->label(label).tag.startsWith(kFilePrefix))
        return false;
    const QString name = m_source->GetIncludeFileName(LabelDefine(*caret.list, label));
    if (name.isEmpty() || !QFileInfo::exists(name))
        return false;
    // The click did hit a file label, so it counts as used although the user chose to keep the
    // present document.
    if (!m_multiEdit && !CanCloseActive())
        return true;
    OpenTemplate(name);
    return true;
}

// Offers the commands that fit the label under the caret, followed by the editor's standard
// entries. They are the same action objects as in the menus, so disabled and hidden ones appear
// that way here too.
void T_Editor::contextMenu(const QPoint &globalPos)
{
    QTextEdit *e = CaretEditor();
    const tCaret caret = Caret();
    const int label = LabelAtCaret(caret);
    QMenu menu(this);
    auto add = [&](const char *name) { menu.addAction(actions[QLatin1String(name)]); };
    if (label >= 0 && IsSectionLabel(*caret.list, label)) {
        add("acInsertVar");
        menu.addSeparator();
        add("acInsertSection");
        add("acEditSection");
        add("acDelSection");
        menu.addSeparator();
        add("acPasteSection");
        add("acCopySection");
        add("acCutSection");
    } else if (label >= 0) {
        add("acInsertVar");
        add("acEditVar");
        menu.addSeparator();
        add("acInsertSection");
    } else {
        add("acInsertVar");
        add("acInsertSection");
    }
    menu.addSeparator();
    // The standard actions belong to this menu, so it has to live until exec has returned;
    // deleting it sooner would take its entries out of the menu shown.
    std::unique_ptr<QMenu> standard(e->createStandardContextMenu(e->viewport()->mapFromGlobal(globalPos)));
    menu.addActions(standard->actions());
    menu.exec(globalPos);
}

// Watches the thumbnails and the three text editors. True uses the event up; for anything not
// dealt with here the base class decides, and the editor then gets its normal behaviour.
bool T_Editor::eventFilter(QObject *watched, QEvent *event)
{
    if (pvThumbs && watched == pvThumbs->viewport() && event->type() == QEvent::MouseButtonPress) {
        const int page = pvThumbs->pageAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        if (page > 0)
            GoToPage(page);
        // A click beside the pages is left to the view.
        return page > 0;
    }
    TRichEditor *active = ActiveEditor();
    RichPart part = RichPart::Body;
    if (!active || !partOf(watched, part))
        return QMainWindow::eventFilter(watched, event);
    QTextEdit *e = partEditor(part);
    // The part clicked or focused last is the one the commands work in.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress
        || event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::ContextMenu) {
        // Done before the switch, because the handlers below find their editor through
        // CaretPart().
        if (m_part != part) {
            m_part = part;
            UpdateActions();
        }
    }
    switch (event->type()) {
    case QEvent::MouseButtonDblClick: {
        auto *me = static_cast<QMouseEvent *>(event);
        const int pos = e->cursorForPosition(me->position().toPoint()).position();
        const tCaret caret = CaretAt(active->Document(), part, pos, pos);
        // Away from labels a double click goes on to the editor and selects a word as usual; on a
        // label it is used up, so the word selection does not come on top of the dialog.
        if (LabelAtCaret(caret) < 0)
            break;
        editorDoubleClick(pos);
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->modifiers() & Qt::ControlModifier
            && editorCtrlClick(e->cursorForPosition(me->position().toPoint()).position()))
            return true;
        break;
    }
    case QEvent::ContextMenu:
        contextMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    case QEvent::ToolTip: {
        // A label tells what it stands for: a section its type and
        // condition, a variable its type and format.
        auto *he = static_cast<QHelpEvent *>(event);
        const QString hint = LabelHintAt(e->cursorForPosition(he->pos()).position(), part);
        // Moving from a label to plain text has to take the former hint away, since the event is
        // used up here either way.
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(he->globalPos(), hint, e->viewport());
        return true;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}
