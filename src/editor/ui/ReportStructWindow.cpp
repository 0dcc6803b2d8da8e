/*
 * Edits the chapter structure kept in the store and builds template files from it. The tree's
 * current item decides m_editId, the chapter the fields write to; showChapter stores the text of
 * the previous one and then fills the fields under m_loading, which keeps their signals from
 * writing back. A drop changes just m_shown and starts a timer, and renumberMoved later brings the
 * stored order into line, so steps that work from the stored order call it first. m_changed
 * follows the store's changes and decides whether the user is asked about saving. Commands run
 * inside guard, which turns exceptions into messages.
 */
#include "ReportStructWindow.h"

#include "ProgressInfo.h"

#include "ChapterTreeWidget.h"
#include "EditorRuler.h"
#include "CheckListBox.h"
#include "Define.h"
#include "Errors.h"
#include "FormPlacement.h"
#include "IniFiles.h"
#include "NativeFormat.h"
#include "PageView.h"
#include "PagedDocument.h"
#include "ProgressInfo.h"
#include "RichDocument.h"
#include "RichEditor.h"
#include "ShowDialog.h"
#include "T_Editor.h"
#include "TemplateBuilder.h"
#include "TemplateFormat.h"
#include "Tdm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QScopeGuard>
#include <QSet>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

const QString kUp = QStringLiteral("Potvrzení");

// The four mask editors: caption, column and items.
struct MaskEditor
{
    // The captions hold Czech letters and are decoded as UTF-8; the column names are plain ASCII.
    const char *caption;
    const char *column;
    const QStringList &(*items)();
};
// The position in this table is also the index into m_masks, and the loops over both run to
// exactly four.
const MaskEditor kMasks[] = {
    {"Stupeň dok.", "StupenDokumentace", &StupenDokumentaceItems},
    {"Typ výstupu", "TypVystupu", &TypVystupuItems},
    {"Typ stavby", "TypStavby", &TypStavbyItems},
    {"Typ objektu", "TypObjektu", &TypObjektuItems},
};

// imageOf gives chapters with these two definitions the fixed images 4 and 5, ahead of the icon
// from the pick list.
const QString kBudovaZacatek = QStringLiteral("{410F9DF1-B3C9-4F25-930D-0896668F4C66}");
const QString kBudovaKonec = QStringLiteral("{88EA86B4-FA5A-462E-B569-69A7248B16BD}");

// Values of the window's layout beside its placement.
const QString kNameWidth = QStringLiteral("NameWidth");
const QString kTreeWidth = QStringLiteral("TreeWidth");
const QString kPage = QStringLiteral("Page");

} // namespace

const QString TReportStruct::SettingsKey = QStringLiteral("Software\\Tarmek Software\\Velodan\\ReportStruct");

// The real dialogs behind the prompts, which a caller can replace by its own set. They keep the
// bare parent pointer, so they must not be used after the parent is gone.
tReportStructPrompts tReportStructPrompts::Dialogs(QWidget *parent)
{
    tReportStructPrompts p;
    // No is the default button, so a stray Enter does not delete anything.
    p.ask = [parent](const QString &text, const QString &caption) {
        return QMessageBox::warning(parent, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    };
    // Answers 1 for yes, 0 for no and -1 for cancel, which QueryClose tells apart by sign. Yes is
    // the default here.
    p.askOrCancel = [parent](const QString &text, const QString &caption) {
        QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                        parent);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ano"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&Ne"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Storno"));
        box.setDefaultButton(QMessageBox::Yes);
        const int answer = box.exec();
        return answer == QMessageBox::Yes ? 1 : answer == QMessageBox::No ? 0 : -1;
    };
    // Asks again until accept agrees or the user cancels. The value is passed along from round to
    // round, so a refused name can be corrected instead of typed anew.
    p.input = [parent](const QString &caption, const QString &prompt, QString &value,
                       const std::function<bool(const QString &)> &accept) {
        for (;;) {
            if (ShowDialogInput(value, caption, prompt, MB_OKCANCEL, QString()) != mrOk)
                return false;
            if (accept(value))
                return true;
            QApplication::beep();
        }
    };
    p.openTemplate = [parent](const QString &folder) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Načíst strukturu z šablony"), folder,
                                            QStringLiteral("Šablony Velodan (*.vdt)"));
    };
    p.error = [parent](const QString &text) { QMessageBox::critical(parent, QStringLiteral("Chyba"), text); };
    // Every window is asked to close, the main window last among equals: it
    // offers unsaved projects for saving, and the program ends when it goes.
    p.endProgram = [] { QApplication::closeAllWindows(); };
    return p;
}

TReportStruct::TReportStruct(Tdm &dm, const QString &templateDir, Proc applyProc, Proc closeProc, bool buildNow,
                             const tReportStructPrompts *prompts, QWidget *parent)
    : QMainWindow(parent)
    , m_dm(dm)
    , m_store(dm)
    , m_templateDir(templateDir)
    , m_caption(QStringLiteral("Struktura PBŘ"))
    , m_apply(std::move(applyProc))
    , m_close(std::move(closeProc))
    , m_prompts(prompts ? *prompts : tReportStructPrompts::Dialogs(this))
{
    setObjectName(QStringLiteral("TReportStruct"));
    // Closing deletes the window, so it has to be created with new, and pointers kept to it must
    // notice its end, as the QPointer in ShowReportStruct does.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_caption);
    resize(1200, 760);
    // Each change the store reports marks the structure as not yet saved to a template; it also
    // reaches updateActions this way.
    m_store.Changed = [this] { SetStructChanged(true); };
    // A move is renumbered once the tree has been left alone for a second.
    m_timerMoved = new QTimer(this);
    m_timerMoved->setObjectName(QStringLiteral("TimerMoved"));
    m_timerMoved->setSingleShot(true);
    m_timerMoved->setInterval(1000);
    connect(m_timerMoved, &QTimer::timeout, this, [this] { guard([&] { renumberMoved(); }); });
    buildUi();
    // Settings that cannot be read leave the window as designed.
    guard([&] { restoreLayout(); });
    if (!openQueries()) {
        // The user answered that the program is to end: this window goes,
        // then the program closes as its own close command closes it.
        std::function<void()> end = m_prompts.endProgram;
        // Waits for the event loop, because the constructor has not returned yet and close would
        // delete the window under its caller. The end procedure is copied and queued on the
        // application, since this object may be gone by the time it runs.
        QTimer::singleShot(0, this, [this, end] {
            close();
            if (end)
                QTimer::singleShot(0, qApp, end);
        });
        return;
    }
    // The pick list of predefined texts first: the tree's images and the
    // first chapter shown take their entries from it.
    fillDefines();
    LoadTree();
    fillTemplates();
    // LoadTree may have written icon numbers for chapters without one. That is no change by the
    // user, so the window starts out as unchanged.
    m_changed = false;
    m_templateFile = SelectedTemplateFile();
    // Runs after the template list is filled, because the build goes to the template selected
    // there.
    if (buildNow)
        BuildSelected();
    updateActions();
}

// Finishes what a normal close would have done and then cuts the signals, before the base class
// deletes the child widgets.
TReportStruct::~TReportStruct()
{
    // Closing has saved the layout already; this covers a window deleted without being closed.
    if (!m_layoutSaved)
        guard([&] { saveLayout(); });
    // A window deleted before its timer fired still leaves the chapters
    // where the tree showed them.
    try {
        // No exception may leave a destructor, so an error from the store is dropped here.
        renumberMoved();
    } catch (const Exception &) {
    }
    // The editors and the tree signal while the base class deletes them;
    // nothing of that may reach the store (an emptied editor would be
    // written back) or this half-destroyed window.
    m_loading = true;
    m_store.Changed = nullptr;
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
    // The view is a child and is deleted by the base class, after the members holding the document
    // are gone; it must let go of the document first.
    m_templateView->setDocument(nullptr);
}

// Tries to read the tables until it works or the user agrees to end the program; answering No
// means another attempt. False therefore stands for that one decision.
bool TReportStruct::openQueries()
{
    for (;;) {
        QString error;
        if (!m_dm.Enabled()) {
            error = QStringLiteral("Databáze není otevřena.");
        } else {
            try {
                // The results are not kept: both calls are made to find out here whether the
                // tables can be read.
                m_store.LoadStructure();
                m_store.Defines();
                return true;
            } catch (const Exception &e) {
                error = e.message();
            }
        }
        if (m_prompts.ask(error + QStringLiteral("\r\rChcete program ukončit?"), kUp))
            return false;
    }
}

// Accepts the switch in any case after a dash or a slash: "-build" and "/BUILD" match, while
// "--build" does not, as one character is cut off and "-build" is left.
bool TReportStruct::HasBuildSwitch(const QStringList &arguments)
{
    for (const QString &a : arguments)
        if ((a.startsWith(u'-') || a.startsWith(u'/')) && a.mid(1).compare(QLatin1String("build"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void TReportStruct::buildUi()
{
    // Makes a named action whose command runs inside guard, so that the command methods may throw.
    const auto action = [this](const char *name, const QString &caption, void (TReportStruct::*slot)()) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [this, slot] { guard([&] { (this->*slot)(); }); });
        return a;
    };
    auto *main = addToolBar(QStringLiteral("Main"));
    main->setObjectName(QStringLiteral("tbMain"));
    m_left = action("acLeft", QStringLiteral("< Doleva"), &TReportStruct::MoveLeft);
    m_up = action("acUp", QStringLiteral("Nahoru"), &TReportStruct::MoveUp);
    m_down = action("acDown", QStringLiteral("Dolů"), &TReportStruct::MoveDown);
    m_right = action("acRight", QStringLiteral("Doprava >"), &TReportStruct::MoveRight);
    QAction *add = action("acAdd", QStringLiteral("Přidat"), &TReportStruct::AddChapter);
    add->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    m_delete = action("acDelete", QStringLiteral("Odstranit"), &TReportStruct::DeleteChapter);
    m_delete->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    m_insertVar = action("acInsertVar", QStringLiteral("Vložit proměnnou"), &TReportStruct::InsertVariable);
    auto *closeAction = new QAction(QStringLiteral("Zavřít"), this);
    closeAction->setObjectName(QStringLiteral("acClose"));
    // Connected without guard, as closeEvent guards its own steps.
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    main->addActions({m_left, m_up, m_down, m_right, add, m_delete, m_insertVar, closeAction});
    for (QAction *a : {add, m_delete})
        if (auto *button = qobject_cast<QToolButton *>(main->widgetForAction(a)))
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    addToolBarBreak();
    auto *file = addToolBar(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("tbFile"));
    m_templates = new QComboBox;
    m_templates->setObjectName(QStringLiteral("cbTemplates"));
    m_templates->setMinimumContentsLength(24);
    // This signal comes from the user's choice alone, so code such as fillTemplates can set the
    // index without loading a template.
    connect(m_templates, &QComboBox::activated, this, [this](int i) { guard([&] { ChooseTemplate(i); }); });
    file->addWidget(m_templates);
    m_saveTemplate = action("acSaveTemplate", QStringLiteral("Vytvořit a uložit šablonu"), &TReportStruct::BuildSelected);
    QAction *addTemplate = action("acAddTemplate", QStringLiteral("Přidat šablonu"), &TReportStruct::AddTemplate);
    m_deleteTemplate = action("acDeleteTemplate", QStringLiteral("Odstranit šablonu"), &TReportStruct::DeleteTemplate);
    m_renameTemplate = action("acRenameTemplate", QStringLiteral("Přejmenovat šablonu"), &TReportStruct::RenameTemplate);
    file->addActions({m_saveTemplate, addTemplate, m_deleteTemplate, m_renameTemplate});

    auto *commands = menuBar()->addMenu(QStringLiteral("Příkazy"));
    commands->addAction(action("acBuild", QStringLiteral("Vytvořit šablonu"), &TReportStruct::BuildSelected));
    commands->addAction(action("acRefresh", QStringLiteral("Obnovit"), &TReportStruct::Refresh));
    QAction *load = action("acLoad", QStringLiteral("Načíst strukturu..."), &TReportStruct::LoadStructure);
    load->setToolTip(QStringLiteral("Načíst strukturu z šablony"));
    commands->addAction(load);

    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("pcStruct"));
    m_pages->addTab(buildStructPage(), QStringLiteral("Struktura PBŘ"));
    m_pages->addTab(buildDefinePage(), QStringLiteral("Předdefinované oddíly"));
    // The last built template as it will print: A4 with the margins of
    // the report, 3,5 cm left, 1,5 cm right, 2,5 cm top and bottom.
    m_templatePages = std::make_unique<PagedDocument>(m_templateDoc);
    m_templateView = new PageView;
    m_templateView->setObjectName(QStringLiteral("RVTemplate"));
    m_templateView->setZoomMode(PageView::ZoomMode::PageWidth);
    m_templateView->setDocument(m_templatePages.get());
    auto *templatePage = new QWidget;
    templatePage->setObjectName(QStringLiteral("tsTemplate"));
    auto *grid = new QGridLayout(templatePage);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // Index 0 is the ruler above the view and 1 the one to its left; the grid cell where they meet
    // stays empty.
    for (Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
        auto *ruler = new TPageRuler(o);
        ruler->SetView(m_templateView);
        ruler->SetUnit(T_Editor::UnitInUse());
        m_templateRulers[o == Qt::Horizontal ? 0 : 1] = ruler;
    }
    grid->addWidget(m_templateRulers[0], 0, 1);
    grid->addWidget(m_templateRulers[1], 1, 0);
    grid->addWidget(m_templateView, 1, 1);
    m_pages->addTab(templatePage, QStringLiteral("Šablona"));
    // Typed text is stored when the page changes. Returning to the structure shows the chapter
    // afresh, because its predefined text may have been edited on the other page meanwhile.
    connect(m_pages, &QTabWidget::currentChanged, this, [this, templatePage](int page) {
        guard([&] {
            storeText();
            if (page == 0)
                showChapter();
            // The unit may have been changed in the template editor meanwhile.
            if (m_pages->widget(page) == templatePage)
                for (TPageRuler *ruler : m_templateRulers)
                    ruler->SetUnit(T_Editor::UnitInUse());
        });
    });
    setCentralWidget(m_pages);
}

// Builds the tree and the fields of one chapter. Most fields are tied to their column by name and
// pass their values through fieldEdited, so showChapter has to fill the same columns.
QWidget *TReportStruct::buildStructPage()
{
    auto *split = new QSplitter(Qt::Horizontal);
    split->setObjectName(QStringLiteral("spStruct"));
    m_split = split;
    m_tree = new TChapterTreeWidget;
    m_tree->setObjectName(QStringLiteral("tvStruct"));
    m_tree->setHeaderLabels({QStringLiteral("Oddíl")});
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The name column keeps the width the user gave it; deep chapters
    // scroll sideways.
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->resizeSection(0, 280);
    // Asked of m_shown and not of the store, because a drop that awaits renumbering is visible in
    // the tree alone.
    m_tree->CanDrop = [this](const QList<int> &ids, int target) { return m_shown.CanDrop(ids, target); };
    connect(m_tree, &TChapterTreeWidget::ChaptersDropped, this,
            [this](const QList<int> &ids, int target, tDropPlace place) {
                // After the drag has ended: the tree's items are made anew.
                QTimer::singleShot(0, this, [this, ids, target, place] {
                    guard([&] { DropChapters(ids, target, place); });
                });
            });
    // Moving to another chapter ends the wait of an earlier drop. The renumbering comes first so
    // that the chapter is shown with the store and the tree in agreement.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] {
        if (!m_loading)
            guard([&] {
                renumberMoved();
                showChapter();
            });
    });
    split->addWidget(m_tree);

    auto *right = new QWidget;
    auto *rl = new QVBoxLayout(right);
    auto *form = new QFormLayout;
    rl->addLayout(form);
    // The toggled signal is also sent when code sets the box; fieldEdited ignores that while
    // m_loading is on.
    const auto check = [this](const char *name, const QString &caption, const char *column) {
        auto *c = new QCheckBox(caption);
        c->setObjectName(QLatin1String(name));
        const QString col = QLatin1String(column);
        connect(c, &QCheckBox::toggled, this, [this, col](bool on) { fieldEdited(col, on); });
        return c;
    };
    // textEdited comes just from typing, so setText in showChapter does not write back.
    const auto line = [this](const char *name, const char *column) {
        auto *e = new QLineEdit;
        e->setObjectName(QLatin1String(name));
        const QString col = QLatin1String(column);
        connect(e, &QLineEdit::textEdited, this, [this, col](const QString &t) { fieldEdited(col, t); });
        return e;
    };
    const auto row = [](QWidget *first, std::initializer_list<QWidget *> rest) {
        auto *w = new QWidget;
        auto *l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(first, 1);
        for (QWidget *r : rest)
            l->addWidget(r);
        return w;
    };
    m_jmeno = line("edJmeno", "Jmeno");
    m_tisk = check("cbTisk", QStringLiteral("tisknout oddííl"), "Tisk");
    m_newPage = check("cbNewPage", QStringLiteral("začít na nové stránce"), "NewPage");
    m_prazdne = check("cbPrazdne", QStringLiteral("tisknout prázdné"), "TisknoutPrazdne");
    form->addRow(QStringLiteral("Název oddílu:"), row(m_jmeno, {m_tisk, m_newPage, m_prazdne}));
    m_nadpis = line("edNadpis", "Nadpis");
    m_tiskNadpisu = check("cbTiskNadpisu", QStringLiteral("tisknout nadpis"), "TiskNadpisu");
    m_styl = new QComboBox;
    m_styl->setObjectName(QStringLiteral("cbStyl"));
    m_styl->addItems(HeadingStyleNames());
    connect(m_styl, &QComboBox::activated, this, [this] { fieldEdited(QStringLiteral("StylNadpisu"), m_styl->currentText()); });
    // Without a printed heading its style has no use, so the box follows the tick.
    connect(m_tiskNadpisu, &QCheckBox::toggled, m_styl, &QWidget::setEnabled);
    form->addRow(QStringLiteral("Nadpis oddílu:"), row(m_nadpis, {m_tiskNadpisu, new QLabel(QStringLiteral("Styl nadpisu:")), m_styl}));

    auto *obsah = new QGroupBox(QStringLiteral("Obsah"));
    auto *of = new QFormLayout(obsah);
    m_typ = new QComboBox;
    m_typ->setObjectName(QStringLiteral("cbTypObsahu"));
    m_typ->addItems(TypObsahuItems());
    connect(m_typ, &QComboBox::activated, this, [this](int typ) {
        guard([&] {
            fieldEdited(QStringLiteral("TypObsahu"), typ);
            // Choosing type 0 or 1 gives up the chapter's text at once, in the store and in the
            // editor.
            if (typ <= 1) {
                m_store.SetValue(m_editId, QStringLiteral("Text"), QVariant());
                m_text->LoadNative(QByteArray());
            }
            showChapter();
        });
    });
    m_definice = new QComboBox;
    m_definice->setObjectName(QStringLiteral("cbDefinice"));
    connect(m_definice, &QComboBox::activated, this, [this] {
        guard([&] {
            fieldEdited(QStringLiteral("Definice"), m_definice->currentData());
            // fillDefines keeps the icon number beside the GUID under this role. It is written
            // only when it differs, which spares the store a needless change.
            const int ikona = m_definice->currentData(Qt::UserRole + 1).toInt();
            if (m_store.Value(m_editId, QStringLiteral("Ikona")).toInt() != ikona)
                m_store.SetValue(m_editId, QStringLiteral("Ikona"), ikona);
            showChapter();
        });
    });
    m_editor = line("edEditor", "Editor");
    m_oldEditor = new QComboBox;
    m_oldEditor->setObjectName(QStringLiteral("cbOldEditor"));
    m_oldEditor->addItems(OldEditorNames());
    // The blank entry is stored as null, not as an empty name.
    connect(m_oldEditor, &QComboBox::activated, this, [this] {
        fieldEdited(QStringLiteral("OldEditor"), m_oldEditor->currentText().isEmpty() ? QVariant() : m_oldEditor->currentText());
    });
    m_stavebni = check("cbStavebniObjekt", QStringLiteral("stavební objekt"), "StavebniObjekt");
    of->addRow(QStringLiteral("Typ obsahu:"), row(m_typ, {m_stavebni}));
    of->addRow(QStringLiteral("Systémové pole:"), m_definice);
    of->addRow(QStringLiteral("Název editoru:"), m_editor);
    of->addRow(QStringLiteral("Starý editor:"), m_oldEditor);
    rl->addWidget(obsah);

    auto *masks = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        auto *box = new QGroupBox(QString::fromUtf8(kMasks[i].caption));
        auto *bl = new QVBoxLayout(box);
        m_masks[i] = new TCheckListBox;
        m_masks[i]->setObjectName(QStringLiteral("mask") + QLatin1String(kMasks[i].column));
        m_masks[i]->AddItems(kMasks[i].items());
        m_masks[i]->setToolTip(QStringLiteral("Nic nezaškrtnuto: použít vždy"));
        m_masks[i]->setMaximumHeight(70);
        m_masks[i]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // There is no horizontal scroll bar, so the box has to be wide enough for its longest
        // item; the extra 12 pixels leave room around it.
        m_masks[i]->setMinimumWidth(m_masks[i]->sizeHintForColumn(0) + 12);
        // The mask is worked out anew from all the ticks, row r standing for bit r: rows 0 and 2
        // give 1 + 4 = 5. No tick gives 0, which means that the chapter applies everywhere.
        connect(m_masks[i], &QListWidget::itemChanged, this, [this, i] {
            int mask = 0;
            for (int r = 0; r < m_masks[i]->count(); ++r)
                if (m_masks[i]->Checked(r))
                    mask |= 1 << r;
            fieldEdited(QLatin1String(kMasks[i].column), mask);
        });
        bl->addWidget(m_masks[i]);
        masks->addWidget(box);
    }
    rl->addLayout(masks);
    rl->addWidget(new QLabel(QStringLiteral("Popis:")));
    m_popis = new TRichEditor;
    m_popis->setObjectName(QStringLiteral("RVPopis"));
    m_popis->setMaximumHeight(80);
    // The description goes to the store with each change, unlike the chapter's text, which waits
    // for storeText.
    connect(m_popis, &QTextEdit::textChanged, this, [this] {
        if (!m_loading && m_editId)
            guard([&] { m_store.SetValue(m_editId, QStringLiteral("Popis"), m_popis->SaveNative()); });
    });
    rl->addWidget(m_popis);
    rl->addWidget(new QLabel(QStringLiteral("Text:")));
    m_text = new TRichEditor;
    m_text->setObjectName(QStringLiteral("RVEditor"));
    m_text->setToolTip(QStringLiteral("Seznam příloh"));
    m_text->viewport()->installEventFilter(this);
    // Just notes the change; storeText writes the text when the chapter or page is left or a
    // command needs it.
    connect(m_text, &QTextEdit::textChanged, this, [this] {
        if (!m_loading)
            m_textChanged = true;
    });
    rl->addWidget(m_text, 1);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({300, 800});
    return split;
}

QWidget *TReportStruct::buildDefinePage()
{
    auto *split = new QSplitter(Qt::Vertical);
    auto *top = new QWidget;
    auto *tl = new QVBoxLayout(top);
    m_defines = new QTableWidget(0, 3);
    m_defines->setObjectName(QStringLiteral("grDefine"));
    m_defines->setHorizontalHeaderLabels({QStringLiteral("Název"), QStringLiteral("Popis"), QStringLiteral("Ikona")});
    m_defines->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_defines->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With sorting on, rows would move while fillDefines is still putting in their cells.
    m_defines->setSortingEnabled(false);
    connect(m_defines, &QTableWidget::currentCellChanged, this, [this] {
        if (!m_loading)
            guard([&] { showDefine(); });
    });
    // The GUID sits on the first column's item, whichever cell was edited. An icon that is not a
    // number is stored as 0.
    connect(m_defines, &QTableWidget::cellChanged, this, [this](int r, int c) {
        if (m_loading)
            return;
        guard([&] {
            const QString guid = m_defines->item(r, 0)->data(Qt::UserRole).toString();
            const QString column = c == 0 ? QStringLiteral("Nazev") : c == 1 ? QStringLiteral("Popis") : QStringLiteral("Ikona");
            const QString text = m_defines->item(r, c)->text();
            m_store.SetDefineValue(guid, column, c == 2 ? QVariant(text.toInt()) : QVariant(text));
        });
    });
    tl->addWidget(m_defines);
    auto *nav = new QHBoxLayout;
    auto *addDefine = new QPushButton(QStringLiteral("Přidat"));
    addDefine->setObjectName(QStringLiteral("btAddDefine"));
    connect(addDefine, &QPushButton::clicked, this, [this] {
        guard([&] {
            // The new row's GUID is set before the table is filled, so fillDefines selects that
            // row and its text can be typed at once.
            m_defineGuid = m_store.AddDefine(QStringLiteral("Nový oddíl"));
            fillDefines();
        });
    });
    auto *deleteDefine = new QPushButton(QStringLiteral("Odstranit"));
    deleteDefine->setObjectName(QStringLiteral("btDeleteDefine"));
    connect(deleteDefine, &QPushButton::clicked, this, [this] {
        guard([&] {
            if (!m_defineGuid.isEmpty()
                && m_prompts.ask(QStringLiteral("Opravdu chcete vybraný oddíl odstranit?"), kUp)) {
                m_store.DeleteDefine(m_defineGuid);
                // Cleared before refilling, as the deleted GUID can no longer be selected;
                // showDefine then takes whatever row is current.
                m_defineGuid.clear();
                fillDefines();
            }
        });
    });
    nav->addWidget(addDefine);
    nav->addWidget(deleteDefine);
    nav->addStretch(1);
    tl->addLayout(nav);
    split->addWidget(top);
    m_defineText = new TRichEditor;
    m_defineText->setObjectName(QStringLiteral("RVDefine"));
    m_defineText->viewport()->installEventFilter(this);
    // The text belongs to the GUID set by showDefine. Without a selected row there is nowhere to
    // store it, and typing is not kept.
    connect(m_defineText, &QTextEdit::textChanged, this, [this] {
        if (!m_loading && !m_defineGuid.isEmpty())
            guard([&] { m_store.SetDefineText(m_defineGuid, m_defineText->SaveNative()); });
    });
    split->addWidget(m_defineText);
    return split;
}

// Runs a step and keeps its exceptions out of Qt's event handling, which they must not pass
// through. EAbort ends the step without a word, other errors of type Exception are shown, and
// anything else passes on.
void TReportStruct::guard(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        m_prompts.error(e.message());
    }
}

// Clearing the mark also records the selected template as the one the structure belongs to, so the
// combo box must show the right template before this is called with false.
void TReportStruct::SetStructChanged(bool changed)
{
    m_changed = changed;
    if (!changed)
        m_templateFile = SelectedTemplateFile();
    updateActions();
}

// Empty when no template is selected; otherwise the entry's name with ".vdt" in the template
// folder.
QString TReportStruct::SelectedTemplateFile() const
{
    if (!m_templates || m_templates->currentIndex() < 0)
        return {};
    return QDir(m_templateDir).filePath(m_templates->currentText() + QStringLiteral(".vdt"));
}

// Reads the folder again and keeps the selection by name, or selects the given name. If that is
// not there the first template is taken, and -1 when the folder has none. Selecting here does not
// load the template.
void TReportStruct::fillTemplates(const QString &select)
{
    const QString previous = select.isEmpty() ? m_templates->currentText() : select;
    m_templates->clear();
    m_templates->addItems(TemplateList(m_templateDir));
    const int at = m_templates->findText(previous);
    m_templates->setCurrentIndex(at >= 0 ? at : (m_templates->count() ? 0 : -1));
    updateActions();
}

// Picks the tree image in order: the two building marks, then the icon of the chapter's
// definition, then the content type. A definition that is not in the pick list also ends at the
// content type.
int TReportStruct::imageOf(int id) const
{
    const QString definice = m_store.Value(id, QStringLiteral("Definice")).toString();
    if (definice.compare(kBudovaZacatek, Qt::CaseInsensitive) == 0)
        return 4;
    if (definice.compare(kBudovaKonec, Qt::CaseInsensitive) == 0)
        return 5;
    if (!definice.isEmpty())
        for (int i = 0; i < m_definice->count(); ++i)
            if (m_definice->itemData(i).toString().compare(definice, Qt::CaseInsensitive) == 0)
                return m_definice->itemData(i, Qt::UserRole + 1).toInt();
    return m_store.Value(id, QStringLiteral("TypObsahu")).toInt();
}

// Makes the tree anew from the store. Focus and open branches are remembered by chapter ID,
// because the items themselves are deleted. Signals are off meanwhile, so showChapter is called at
// the end by hand.
void TReportStruct::LoadTree()
{
    const int focused = FocusedId();
    QSet<int> expanded;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if ((*it)->isExpanded())
            expanded.insert((*it)->data(0, Qt::UserRole).toInt());
    // Has to be read before the tree is cleared; the first filling opens all the branches.
    const bool first = m_tree->topLevelItemCount() == 0;
    m_loading = true;
    m_tree->clear();
    const tStructTable table = m_store.LoadStructure();
    QHash<int, QString> names;
    QHash<int, QVariant> ikona;
    for (int r = 0; r < table.rowCount(); ++r) {
        const int id = table.value(r, QStringLiteral("ID")).toInt();
        names.insert(id, table.value(r, QStringLiteral("Jmeno")).toString());
        ikona.insert(id, table.value(r, QStringLiteral("Ikona")));
    }
    // While a drop awaits renumbering the stored rows still have the old order, so the tree comes
    // from m_shown; otherwise it is read from the table just loaded.
    tChapterTree tree;
    if (m_movePending)
        tree = m_shown;
    else
        tree.Load(table);
    m_shown = tree;
    // Told once per window, although the tree is rebuilt after many commands.
    if (tree.Flattened() && !m_depthReported) {
        m_depthReported = true;
        m_prompts.error(ChapterFlattenedMessage());
    }
    // Adds the children of one ID and then, by calling itself, theirs. ID 0 is the root, whose
    // children become the top-level items.
    std::function<void(QTreeWidgetItem *, int)> add = [&](QTreeWidgetItem *parent, int id) {
        for (int child : tree.Children(id)) {
            auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
            item->setText(0, names.value(child));
            item->setData(0, Qt::UserRole, child);
            const int image = imageOf(child);
            // A chapter stored without an icon gets the one worked out here, so a later load finds
            // it in the table.
            if (ikona.value(child).isNull())
                m_store.SetValue(child, QStringLiteral("Ikona"), image);
            item->setIcon(0, ChapterStateIcon(image));
            add(item, child);
            // Chapters that were not open before, new ones included, start closed.
            item->setExpanded(first || expanded.contains(child));
        }
    };
    add(nullptr, 0);
    // Focusing the chapter again is no focus change of the user's: a move
    // that awaits renumbering keeps waiting.
    if (focused && tree.Contains(focused))
        FocusId(focused);
    else if (m_tree->topLevelItemCount())
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
    m_loading = false;
    showChapter();
}

// 0 means that no chapter is current; callers use it as a false value.
int TReportStruct::FocusedId() const
{
    const QTreeWidgetItem *item = m_tree ? m_tree->currentItem() : nullptr;
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

// An ID that is not in the tree leaves the current item as it is.
void TReportStruct::FocusId(int id)
{
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == id) {
            m_tree->setCurrentItem(*it);
            return;
        }
}

// Writes the text to the chapter it was typed for, so it must run before m_editId changes. A
// read-only text is skipped, as it may be a predefined one that merely stands in the chapter's
// editor.
void TReportStruct::storeText()
{
    if (m_textChanged && m_editId && !m_text->isReadOnly())
        m_store.SetValue(m_editId, QStringLiteral("Text"), m_text->SaveNative());
    m_textChanged = false;
}

// Moves the fields to the current chapter. It is also called again for the same chapter when a
// field decides what others show, such as the content type.
void TReportStruct::showChapter()
{
    // The text still belongs to the old m_editId, so it is stored before the next line changes
    // that.
    storeText();
    m_editId = FocusedId();
    m_loading = true;
    const auto v = [this](const char *c) { return m_store.Value(m_editId, QLatin1String(c)); };
    const int typ = m_editId ? v("TypObsahu").toInt() : 0;
    m_jmeno->setText(v("Jmeno").toString());
    m_nadpis->setText(v("Nadpis").toString());
    m_tisk->setChecked(v("Tisk").toBool());
    m_newPage->setChecked(v("NewPage").toBool());
    m_prazdne->setChecked(v("TisknoutPrazdne").toBool());
    m_tiskNadpisu->setChecked(v("TiskNadpisu").toBool());
    // Set by hand, as the tick box sends no signal when its value stays the same.
    m_styl->setEnabled(m_tiskNadpisu->isChecked());
    // A style that is not in the list shows as the first entry: indexOf gives -1 and qMax makes it
    // 0.
    m_styl->setCurrentIndex(qMax(0, HeadingStyleNames().indexOf(v("StylNadpisu").toString())));
    // A stored type outside 0 to 3 shows as the nearest one, so 7 appears as 3; the store is not
    // altered.
    m_typ->setCurrentIndex(qBound(0, typ, 3));
    m_definice->setEnabled(typ == 2);
    // The GUID is compared without regard to case. No definition finds the blank first entry, and
    // an unknown one leaves the box without a selection.
    m_definice->setCurrentIndex(m_definice->findData(v("Definice").toString(), Qt::UserRole, Qt::MatchFixedString));
    m_editor->setText(v("Editor").toString());
    m_oldEditor->setCurrentIndex(qMax(0, OldEditorNames().indexOf(v("OldEditor").toString())));
    m_stavebni->setChecked(v("StavebniObjekt").toBool());
    for (int i = 0; i < 4; ++i) {
        // Bit r ticks row r, so 5 ticks rows 0 and 2. Zero and negative values tick nothing.
        const int mask = v(kMasks[i].column).toInt();
        for (int r = 0; r < m_masks[i]->count(); ++r)
            m_masks[i]->SetChecked(r, mask > 0 && (mask & (1 << r)));
    }
    m_popis->LoadNative(v("Popis").toByteArray());
    QByteArray text;
    // A definition's text comes before the chapter's own, and type 0 shows none even if one is
    // stored.
    const QString definice = v("Definice").toString();
    if (!definice.isEmpty())
        text = m_store.DefineText(definice);
    else if (!v("Text").isNull() && typ != 0)
        text = v("Text").toByteArray();
    m_text->LoadNative(text);
    // From type 3 up the text can be edited; below that the window's colour shows that it is only
    // displayed.
    m_text->setReadOnly(typ < 3);
    QPalette pal = m_text->palette();
    pal.setColor(QPalette::Base, typ < 3 ? palette().color(QPalette::Window) : palette().color(QPalette::Base));
    m_text->setPalette(pal);
    // Loading the text is no edit, so nothing is left for storeText to write.
    m_textChanged = false;
    m_loading = false;
    // The type or the definition may just have been changed, and both decide the image.
    if (QTreeWidgetItem *item = m_tree->currentItem())
        item->setIcon(0, ChapterStateIcon(imageOf(m_editId)));
    updateActions();
}

// Stores one field of the shown chapter at once. It does nothing while code fills the fields or
// when no chapter is shown.
void TReportStruct::fieldEdited(const QString &column, const QVariant &value)
{
    if (m_loading || !m_editId)
        return;
    guard([&] {
        // A name that cannot be used is marked red and not stored, so the store keeps the last
        // valid one while the user goes on typing.
        if (column == u"Editor" && !IsValidChapterEditorName(value.toString())) {
            m_editor->setStyleSheet(QStringLiteral("color: red"));
            m_editor->setToolTip(QStringLiteral("Název editoru smí obsahovat jen písmena, číslice, mezery a \"_\" "
                                                "a nesmí začínat číslicí."));
            return;
        }
        if (column == u"Editor") {
            m_editor->setStyleSheet(QString());
            m_editor->setToolTip(QString());
        }
        QVariant stored = value;
        // A blank editor name is stored as null, so that it counts as not given.
        if (column == u"Editor" && value.toString().trimmed().isEmpty())
            stored = QVariant();
        m_store.SetValue(m_editId, column, stored);
        // The tree shows the new name as it is typed, without being rebuilt.
        if (column == u"Jmeno")
            if (QTreeWidgetItem *item = m_tree->currentItem())
                item->setText(0, value.toString());
        if (column == u"TiskNadpisu" || column == u"TypObsahu")
            updateActions();
    });
}

// Sets the commands by the present state. The moves are judged by m_shown, which is what the user
// sees. Deleting a template needs at least two so that one remains, and renaming needs a structure
// without unsaved changes.
void TReportStruct::updateActions()
{
    if (!m_tree)
        return;
    const tChapterTree &tree = m_shown;
    const int id = FocusedId();
    m_left->setEnabled(id && tree.CanOutdent(id));
    m_up->setEnabled(id && tree.CanMoveUp(id));
    m_down->setEnabled(id && tree.CanMoveDown(id));
    m_right->setEnabled(id && tree.CanIndent(id));
    m_delete->setEnabled(id != 0);
    m_insertVar->setEnabled(!m_oldEditor->currentText().isEmpty() || !m_editor->text().isEmpty());
    m_saveTemplate->setEnabled(m_changed);
    m_deleteTemplate->setEnabled(m_templates->count() >= 2);
    m_renameTemplate->setEnabled(!m_changed && m_templates->currentIndex() >= 0);
}

// The common path of the move commands. A waiting drop is renumbered before the tree is taken from
// the store; otherwise the move would start from the old order and the drop would be lost. The
// changed tree is then written back and shown.
void TReportStruct::applyTree(const std::function<void(tChapterTree &)> &move)
{
    storeText();
    renumberMoved();
    tChapterTree tree = m_store.Tree();
    move(tree);
    m_store.Renumber(tree, false);
    LoadTree();
}

void TReportStruct::MoveLeft()
{
    const int id = FocusedId();
    applyTree([id](tChapterTree &t) { t.Outdent(id); });
}

void TReportStruct::MoveRight()
{
    const int id = FocusedId();
    applyTree([id](tChapterTree &t) { t.Indent(id); });
}

// Without a selection the focused chapter stands in for it, so the list is not empty; its ID is 0
// when there is no focus either.
QList<int> TReportStruct::selectedIds() const
{
    QList<int> ids;
    for (QTreeWidgetItem *item : m_tree->selectedItems())
        ids << item->data(0, Qt::UserRole).toInt();
    if (ids.isEmpty())
        ids << FocusedId();
    return ids;
}

void TReportStruct::MoveUp()
{
    const QList<int> ids = selectedIds();
    applyTree([ids](tChapterTree &t) { t.MoveUp(ids); });
}

void TReportStruct::MoveDown()
{
    const QList<int> ids = selectedIds();
    applyTree([ids](tChapterTree &t) { t.MoveDown(ids); });
}

// Adds a chapter relative to the focused one, after text and waiting moves have been stored. A
// name of blanks alone is refused by the prompt.
void TReportStruct::AddChapter()
{
    QString name;
    if (!m_prompts.input(QStringLiteral("Nový oddíl"), QStringLiteral("Název nového oddílu"), name,
                         [](const QString &t) { return !t.trimmed().isEmpty(); }))
        return;
    storeText();
    renumberMoved();
    const int id = m_store.AddChapter(FocusedId(), name);
    m_store.Renumber(m_store.Tree(), false);
    LoadTree();
    // Possible only now, as the new chapter's item was made by LoadTree.
    FocusId(id);
}

void TReportStruct::DeleteChapter()
{
    const int id = FocusedId();
    if (!id || !m_prompts.ask(QStringLiteral("Opravdu chcete vybraný oddíl včetně vnořených odstranit?"), kUp))
        return;
    // Text typed into the chapter goes with it; a later storeText must not write to a row that no
    // longer exists.
    m_textChanged = false;
    renumberMoved();
    m_store.DeleteChapter(id);
    // Dropping the focus also sets m_editId to 0 through showChapter, so nothing refers to the
    // deleted chapter and LoadTree selects the first one instead.
    m_tree->setCurrentItem(nullptr);
    m_store.Renumber(m_store.Tree(), false);
    LoadTree();
}

// Puts the chapter's variable at the caret, between the labels that begin and end its section. The
// old editor's name is preferred to the new one; without a name, or in a read-only text, nothing
// is inserted.
void TReportStruct::InsertVariable()
{
    QString name = m_oldEditor->currentText();
    if (name.isEmpty())
        name = m_editor->text();
    if (name.isEmpty() || m_text->isReadOnly())
        return;
    // If this gives "Uvod", the section's condition reads Uvod<>''; with "tisknout prázdné" ticked
    // there is no condition.
    name = ChapterEditorName(name, QVariant(), QVariant());
    // An empty text is left out unless "tisknout prázdné" asks for it.
    const QString define = ChapterSectionDefine(name, m_prazdne->isChecked() ? QString() : QStringLiteral("%1<>''").arg(name));
    RichDocument &doc = m_text->Document();
    const LabelStyles styles = SetupLabelStyles(doc.styles());
    QTextCursor c = m_text->textCursor();
    LabelInfo begin = SectionBeginLabel(define, QStringLiteral("Sekce pro ") + name, tsStatic, styles);
    begin.hint = QStringLiteral("ZAČÁTEK\n\rSekce pro ") + name;
    LabelInfo end = SectionEndLabel(define, QStringLiteral("Sekce pro ") + name, tsStatic, styles);
    end.hint = QStringLiteral("KONEC\n\rSekce pro ") + name;
    // All three go in through the same cursor, so they are inserted in reading order: begin,
    // variable, end.
    doc.insertLabel(c, begin);
    doc.insertLabel(c, VariableLabel(ChapterVariableDefine(name), name, 0));
    doc.insertLabel(c, end);
    m_textChanged = true;
}

// Writes the structure to a template file. Typed text and waiting moves are stored first, because
// the template is built from the store.
void TReportStruct::buildInto(const QString &fileName)
{
    storeText();
    renumberMoved();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ShowProgressText(QStringLiteral("Generuji a ukládám šablonu..."));
    // Used on success and on failure alike, so that neither the progress text nor the wait cursor
    // stays behind.
    const auto done = [this] {
        HideProgressText();
        if (m_apply)
            m_apply();
        SetStructChanged(false);
        QApplication::restoreOverrideCursor();
    };
    try {
        m_store.BuildTemplate(fileName);
    } catch (...) {
        done();
        // Passed on after tidying up; the caller's guard shows the message, and the preview keeps
        // the template shown before.
        throw;
    }
    done();
    showBuiltTemplate(fileName);
    LoadTree();
}

void TReportStruct::BuildSelected()
{
    if (m_templates->currentIndex() >= 0)
        buildInto(SelectedTemplateFile());
}

// Replaces the structure by that of a template. A file that does not exist changes nothing.
void TReportStruct::loadFromFile(const QString &fileName)
{
    if (!QFileInfo::exists(fileName))
        return;
    // Clears the waiting move as well. If it still waited, LoadTree would show the old m_shown
    // instead of the chapters just loaded.
    renumberMoved();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    tReportInfo info;
    bool hasInfo = false;
    try {
        m_store.LoadFromTemplate(fileName, &info, &hasInfo);
    } catch (...) {
        // The cursor is put back before the error goes on, so the message is not shown under the
        // wait cursor.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // The title carries version, author and time when the template has them; the time is shown as
    // local time.
    if (hasInfo)
        setWindowTitle(QStringLiteral("%1 - \"%2\" verze %3 (naposledy uložil \"%4\" %5)")
                           .arg(m_caption, QFileInfo(fileName).completeBaseName())
                           .arg(info.version)
                           .arg(info.lastEditor, info.lastEdit.toLocalTime().toString(QStringLiteral("d.M.yyyy H:mm:ss"))));
    else
        setWindowTitle(m_caption);
    LoadTree();
    // Comes after LoadTree, which may write icon numbers and so mark the structure as changed.
    SetStructChanged(false);
}

// Switches to another template and loads its structure, after offering to save the present one.
void TReportStruct::ChooseTemplate(int index)
{
    if (index < 0)
        return;
    // The combo box already shows the new template, so the old structure is saved to the file
    // remembered in m_templateFile and not to the selected one.
    if (m_changed && !m_templateFile.isEmpty()
        && m_prompts.ask(QStringLiteral("Struktura šablony byla změněna! Chcete ji uložit?"), kUp))
        buildInto(m_templateFile);
    m_templates->setCurrentIndex(index);
    loadFromFile(SelectedTemplateFile());
    SetStructChanged(false);
}

// Saves the present structure as a new template and selects it.
void TReportStruct::AddTemplate()
{
    QString name;
    QStringList names;
    for (int i = 0; i < m_templates->count(); ++i)
        names << m_templates->itemText(i);
    // Names are compared without regard to case, because on Windows two such names would be the
    // same file.
    const auto accept = [names](const QString &t) {
        return IsValidTemplateName(t) && !names.contains(t, Qt::CaseInsensitive);
    };
    if (!m_prompts.input(QStringLiteral("Nová šablona"), QStringLiteral("Název nové šablony"), name, accept))
        return;
    buildInto(QDir(m_templateDir).filePath(name + QStringLiteral(".vdt")));
    // The list is read from the folder again, which is possible now that the file has been
    // written.
    fillTemplates(name);
    // Repeated after the new template is selected, so that m_templateFile names the new file; the
    // call inside buildInto still saw the old selection.
    SetStructChanged(false);
}

void TReportStruct::DeleteTemplate()
{
    const QString name = m_templates->currentText();
    if (name.isEmpty() || !m_prompts.ask(QStringLiteral("Opravdu chcete šablonu \"%1\" vymazat?").arg(name), kUp))
        return;
    // The path is made from the selected entry, so the file is removed before the entry is.
    QFile::remove(SelectedTemplateFile());
    m_templates->removeItem(m_templates->currentIndex());
    m_templates->setCurrentIndex(m_templates->count() ? 0 : -1);
    SetStructChanged(false);
    if (m_apply)
        m_apply();
}

void TReportStruct::RenameTemplate()
{
    const QString old = m_templates->currentText();
    if (old.isEmpty())
        return;
    QString name = old;
    QStringList names;
    for (int i = 0; i < m_templates->count(); ++i)
        names << m_templates->itemText(i);
    // The list includes the old name, so the same name is refused, even if only its case differs.
    const auto accept = [names](const QString &t) {
        return IsValidTemplateName(t) && !names.contains(t, Qt::CaseInsensitive);
    };
    if (!m_prompts.input(QStringLiteral("Přejmenování šablony \"%1\"").arg(old), QStringLiteral("Nový název šablony"),
                         name, accept))
        return;
    // Both paths are made before the entry gets its new text, as the old one is read from it.
    const QString from = SelectedTemplateFile();
    const QString to = QDir(m_templateDir).filePath(name + QStringLiteral(".vdt"));
    // On failure the exception leaves before the list is touched, and guard shows the message.
    if (!QFile::rename(from, to))
        throw Exception(QStringLiteral("Šablonu „%1“ nelze přejmenovat.").arg(old));
    if (m_apply)
        m_apply();
    const bool changed = m_changed;
    m_templates->setItemText(m_templates->currentIndex(), name);
    m_changed = changed;
    // Keeps the remembered file in step, since a later save before switching templates goes to
    // that path.
    if (m_templateFile == from)
        m_templateFile = to;
    updateActions();
}

void TReportStruct::LoadStructure()
{
    // The file may lie in any folder. Cancelling gives an empty name and changes nothing.
    const QString file = m_prompts.openTemplate(m_templateDir);
    if (!file.isEmpty())
        loadFromFile(file);
}

void TReportStruct::Refresh()
{
    ShowProgressText(QStringLiteral("Aktualizuji strukturu"));
    // Runs at the end of the method whether it returns or throws, so the progress text does not
    // stay.
    const auto hide = qScopeGuard([] { HideProgressText(); });
    storeText();
    renumberMoved();
    m_store.Renumber(m_store.Tree(), true);
    LoadTree();
}

// Fills the chapter's pick list and the table of predefined texts from the same rows. Signals are
// off meanwhile, or each new cell would be written back through cellChanged; showDefine is
// therefore called by hand.
void TReportStruct::fillDefines()
{
    m_loading = true;
    const QList<tReportDefineRow> defines = m_store.Defines();
    m_definice->clear();
    // The blank entry is what a chapter without a definition selects, and choosing it takes a
    // definition away.
    m_definice->addItem(QString(), QString());
    m_defines->setRowCount(int(defines.size()));
    for (int r = 0; r < defines.size(); ++r) {
        const tReportDefineRow &d = defines[r];
        m_definice->addItem(d.nazev, d.guid);
        m_definice->setItemData(m_definice->count() - 1, d.ikona, Qt::UserRole + 1);
        auto *name = new QTableWidgetItem(d.nazev);
        name->setData(Qt::UserRole, d.guid);
        m_defines->setItem(r, 0, name);
        m_defines->setItem(r, 1, new QTableWidgetItem(d.popis));
        m_defines->setItem(r, 2, new QTableWidgetItem(QString::number(d.ikona)));
        // Puts the selection back by GUID, as the row numbers may have changed.
        if (d.guid == m_defineGuid)
            m_defines->setCurrentCell(r, 0);
    }
    m_defines->resizeColumnToContents(0);
    m_loading = false;
    showDefine();
}

// Makes the table's current row the one edited below and loads its text. Without a row the GUID is
// empty and the text is cleared. m_loading keeps the loaded text from being stored again.
void TReportStruct::showDefine()
{
    const int r = m_defines->currentRow();
    m_defineGuid = r >= 0 && m_defines->item(r, 0) ? m_defines->item(r, 0)->data(Qt::UserRole).toString() : QString();
    m_loading = true;
    m_defineText->LoadNative(m_defineGuid.isEmpty() ? QByteArray() : m_store.DefineText(m_defineGuid));
    m_loading = false;
}

// A double click in an editable text offers to clear it. The event is then used up whatever the
// answer, so no word is selected; a read-only text gets the usual handling.
bool TReportStruct::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        TRichEditor *editor = watched == m_text->viewport() ? m_text : watched == m_defineText->viewport() ? m_defineText : nullptr;
        if (editor && !editor->isReadOnly()) {
            if (m_prompts.ask(QStringLiteral("Opravdu chcete vymazat tento text?"), kUp)) {
                editor->clear();
                if (editor == m_text)
                    m_textChanged = true;
            }
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Returns false only if the user cancels. The text and waiting moves are stored first, as they may
// be what makes the structure changed. Prompts without askOrCancel fall back to the plain
// question, whose yes and no become 1 and 0, so cancelling is not possible there.
bool TReportStruct::QueryClose()
{
    bool stay = false;
    guard([&] {
        storeText();
        renumberMoved();
        // After one No the question is not repeated, and without a selected template there is
        // nothing to save to.
        if (m_discard || !m_changed || m_templates->currentIndex() < 0)
            return;
        const QString question =
            QStringLiteral("Pozor změny struktury nejsou uloženy do šablony \"%1\"!\r\n\r\nChcete změny uložit?")
                .arg(m_templates->currentText());
        // Storno keeps the window, and the program with it, as for projects.
        const int answer = m_prompts.askOrCancel ? m_prompts.askOrCancel(question, QStringLiteral("Pozor změny!"))
                                                 : int(m_prompts.ask(question, QStringLiteral("Pozor změny!")));
        if (answer < 0)
            stay = true;
        else if (answer > 0)
            BuildSelected();
        else
            m_discard = true;
    });
    return !stay;
}

// Asks first and then saves the layout while the widgets are all still there. Accepting the event
// leads to the window's deletion.
void TReportStruct::closeEvent(QCloseEvent *event)
{
    if (!QueryClose()) {
        event->ignore();
        return;
    }
    guard([&] { saveLayout(); });
    if (m_close)
        m_close();
    // Cleared so that another close event cannot call the procedure a second time.
    m_close = nullptr;
    event->accept();
}

// Moves dragged chapters in a copy of the shown tree; an empty result means that nothing moved,
// and m_shown stays as it was.
void TReportStruct::DropChapters(const QList<int> &ids, int target, tDropPlace place)
{
    storeText();
    tChapterTree tree = m_shown;
    const QList<int> moved = m_store.DropChapters(tree, ids, target, place);
    if (moved.isEmpty())
        return;
    m_shown = tree;
    // Has to come before LoadTree, which uses m_shown only while a move is waiting and would
    // otherwise show the stored order.
    markMoved();
    LoadTree();
    // The dropped chapters stay selected, as they were dragged.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (moved.contains((*it)->data(0, Qt::UserRole).toInt())) {
            (*it)->setSelected(true);
            for (QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
                p->setExpanded(true);
        }
}

void TReportStruct::markMoved()
{
    m_movePending = true;
    // Starting again resets the wait, so several quick drops lead to one renumbering.
    m_timerMoved->start();
}

// Writes a waiting move to the store; without one it returns at once, so callers need not check.
// It runs from the timer, on a change of chapter, before other commands and at the end of the
// window.
void TReportStruct::renumberMoved()
{
    if (!m_movePending)
        return;
    // Cleared before the store is called, so that a nested call finds nothing to do.
    m_movePending = false;
    m_timerMoved->stop();
    // The tree shows the chapters where they now stand; renumbering makes
    // the stored rows say the same.
    m_store.Renumber(m_shown, false);
}

// Loads the file just built into the preview. If it cannot be opened the preview stays as it is.
void TReportStruct::showBuiltTemplate(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return;
    NativeFormat::Load(m_templateDoc, f.readAll());
    // The page is set to the default after loading, so the preview does not depend on the page
    // stored in the file; the layout below must follow both steps.
    m_templateDoc.page = PageSetup();
    m_templatePages->layout();
    m_templateView->setDocument(m_templatePages.get());
}

// Puts the window back where it was, or fits it to the screen when nothing is stored, and then the
// widths and the page. It needs the widgets, so it runs after buildUi.
void TReportStruct::restoreLayout()
{
    TRegIniFile ini(SettingsKey);
    TFormDesc desc;
    desc.name = objectName();
    desc.bounds = geometry();
    const bool first = FormPlacementMissing(desc, &ini);
    // Kept inside the screens there are now, at no less than the size the
    // window's controls need.
    if (first)
        FitFormToDesktop(desc);
    else
        LoadFormPlacement(desc, &ini);
    // The minimum size is known once the layout has been set up.
    ensurePolished();
    layout()->activate();
    desc.bounds = FitWithMinimumSize(desc.bounds, minimumSize(), ScreensOf(desc));
    if (first) {
        // The window system places it.
        resize(desc.bounds.size());
    } else {
        // The stored bounds are those of the normal window. They are set even for a maximised one,
        // so that it has a size to return to.
        setGeometry(desc.bounds);
        if (desc.windowState == wsMaximized)
            setWindowState(windowState() | Qt::WindowMaximized);
    }
    const QString section = FormSectionName(desc);
    // The default 0 stands for nothing stored and leaves the designed width.
    const int nameWidth = ini.ReadInteger(section, kNameWidth, 0);
    if (nameWidth > 0)
        m_tree->header()->resizeSection(0, nameWidth);
    const int treeWidth = ini.ReadInteger(section, kTreeWidth, 0);
    if (treeWidth > 0) {
        // The tree never takes the whole window: the chapter's editors stay
        // reachable.
        const int total = qMax(desc.bounds.width(), 200);
        // At least 100 pixels are left for the right side: in a window 1200 wide a stored 1500
        // becomes 1100 and 100.
        const int tree = qMin(treeWidth, total - 100);
        m_split->setSizes({tree, total - tree});
    }
    // A page number outside the tabs is brought to the nearest one.
    m_pages->setCurrentIndex(qBound(0, ini.ReadInteger(section, kPage, 0), m_pages->count() - 1));
}

void TReportStruct::saveLayout()
{
    // Set first, so that the destructor does not save again after a close, even if something below
    // fails.
    m_layoutSaved = true;
    TRegIniFile ini(SettingsKey);
    TFormDesc desc;
    desc.name = objectName();
    // For a maximised window this is the size it returns to, not the size of the screen; the
    // current geometry serves when there is none.
    desc.bounds = normalGeometry().isValid() ? normalGeometry() : geometry();
    desc.windowState = isMaximized() ? wsMaximized : wsNormal;
    SaveFormPlacement(desc, &ini);
    const QString section = FormSectionName(desc);
    ini.WriteInteger(section, kNameWidth, m_tree->header()->sectionSize(0));
    if (!m_split->sizes().isEmpty())
        ini.WriteInteger(section, kTreeWidth, m_split->sizes().constFirst());
    ini.WriteInteger(section, kPage, m_pages->currentIndex());
}

// Keeps to one window. While it is open a second call brings it to the front and ignores its own
// arguments, the procedures and buildNow included. The static pointer becomes null when the window
// is deleted on closing, and the next call makes a new one.
TReportStruct *ShowReportStruct(Tdm &dm, const QString &templateDir, TReportStruct::Proc applyProc,
                                TReportStruct::Proc closeProc, bool buildNow)
{
    static QPointer<TReportStruct> open;
    if (open) {
        open->raise();
        open->activateWindow();
        return open;
    }
    open = new TReportStruct(dm, templateDir, std::move(applyProc), std::move(closeProc), buildNow);
    open->show();
    return open;
}
