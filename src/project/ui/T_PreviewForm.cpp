/*
 * Shows a finished report as editable text or as laid-out pages, and saves, exports, mails, prints
 * and searches it. The text lives in the editor's document, and one paged layout built over it
 * serves the page view, printing, the print preview and the browse arrows. Commands are created by
 * name in a shared table, which the toolbars and the scroll bar buttons then look up. The chosen
 * export format and the active file name together decide what saving writes and whether a stored
 * report can be loaded back. All visible parts sit in one work widget that can be moved into a
 * host page, so it may be destroyed before the form is.
 */
#include "T_PreviewForm.h"

#include "HelpDialog.h"
#include "DocumentBrowse.h"
#include "DocumentExport.h"
#include "FindReplaceDialog.h"
#include "Format.h"
#include "IniFiles.h"
#include "ItemList.h"
#include "NativeFormat.h"
#include "PageSetupDialog.h"
#include "PageView.h"
#include "PagedDocument.h"
#include "PagedLookup.h"
#include "ReportGenerator.h"
#include "ReportWindowRules.h"
#include "RichEditor.h"
#include "RichPrintPreview.h"
#include "RtfFormat.h"
#include "ShowDialog.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>
#include <QProcess>
#include <QPainter>
#include <QPolygonF>
#include <QProgressBar>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusTipEvent>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <iterator>

namespace {

// Section and key in the program's settings under which the index of the last export format picked
// by the user is kept.
const QString kPreview = QStringLiteral("Preview");
const QString kFormat = QStringLiteral("Format");

// What the browse arrows move to, in BrowseObject's order: the choice's
// item and the arrows' hints.
struct BrowseText
{
    // The texts are plain UTF-8 bytes, so every use converts them with QString::fromUtf8.
    const char *item;
    const char *previous;
    const char *next;
};
// A row's index serves three purposes: it is cast to BrowseObject, it ends the command name
// ("acBrowse0", "acBrowse1" and so on) and it is what VToolButtonIndex stores. Reordering rows
// without the enum would make the arrows move by something other than their hints say.
const BrowseText kBrowseTexts[] = {
    {"Stránka", "Předchozí stránka", "Další stránka"},
    {"Tabulka", "Předchozí tabulka", "Další tabulka"},
    {"Obrázek", "Předchozí obrázek", "Další obrázek"},
    {"Nadpis", "Předchozí nadpis", "Další nadpis"},
    {"Hypertextový odkaz", "Předchozí hypertextový odkaz", "Další hypertextový odkaz"},
    {"Hledaný text", "Předchozí výskyt hledaného textu", "Další výskyt hledaného textu"},
};

// Small pictures for the scroll bars' buttons, drawn so that they follow
// the palette and need no image files.
enum class Pictogram { Previous, Choice, Next, Draft, Web, Print };

// Draws on a transparent 24 by 24 canvas. The ink serves as pen and, for the filled shapes, as
// brush.
QIcon pictogram(Pictogram kind, const QColor &ink)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 2));
    switch (kind) {
    case Pictogram::Previous:
    case Pictogram::Next: {
        // A double arrowhead, as "move by one object" reads on a scroll bar.
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        const bool up = kind == Pictogram::Previous;
        // Two triangles are stacked, and y is the upper edge of each. Pointing up, y = 5 puts the
        // tip at 5 and the base at 12, and y = 12 gives 12 and 19. Pointing down, y = 4 puts the
        // tip at 12 and the base at 5, and y = 11 gives 19 and 12.
        for (int y : {up ? 5 : 4, up ? 12 : 11}) {
            const double tip = up ? y : y + 8, base = up ? y + 7 : y + 1;
            p.drawPolygon(QPolygonF({QPointF(12, tip), QPointF(5, base), QPointF(19, base)}));
        }
        break;
    }
    case Pictogram::Choice:
        p.setBrush(ink);
        p.drawEllipse(QPointF(12, 12), 5, 5);
        break;
    case Pictogram::Draft:
        // The last line stops at 13 instead of 20, so the picture reads as a paragraph.
        for (int y : {6, 10, 14, 18})
            p.drawLine(4, y, y == 18 ? 13 : 20, y);
        break;
    case Pictogram::Web:
        p.drawEllipse(QPointF(12, 12), 8, 8);
        p.drawLine(4, 12, 20, 12);
        p.drawEllipse(QPointF(12, 12), 3.5, 8);
        break;
    case Pictogram::Print:
        p.drawRect(6, 3, 12, 18);
        p.setPen(QPen(ink, 1));
        for (int y : {8, 11, 14})
            p.drawLine(9, y, 15, y);
        break;
    }
    return QIcon(pixmap);
}

} // namespace

// Sets the replaceable callbacks first, then builds the views, the toolbars and the scroll bar
// buttons, and restores the export format last. The order matters: buildToolBar fills toolbars
// that must exist by then, and updateActions needs the commands already registered.
T_PreviewForm::T_PreviewForm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("T_PreviewForm"));
    setWindowTitle(QStringLiteral("Náhled"));
    // Qt's opener says only that xdg-open started: the shared one tells the
    // user where the file is when no program takes it.
    // A program that fails seconds later is named in the status bar: a box
    // then would come up over whatever the user does by then.
    OpenInApplication = [form = QPointer<T_PreviewForm>(this)](const QString &path) {
        // The callback may come after this window is gone, so it holds a QPointer and checks it
        // before use. Line breaks in the text are folded to spaces because it goes to a one-line
        // status bar.
        return OpenFileInApplication(path, [form](const QString &text) {
            if (form && form->ShowStatus)
                form->ShowStatus(QString(text).replace(u'\r', u' ').simplified());
        });
    };
    StartProgram = [](const QString &program, const QStringList &arguments) {
        return QProcess::startDetached(program, arguments);
    };
    // The caption also selects the icon: "Chyba" gives the error sign, any other caption the
    // information sign.
    ShowMessage = [](const QString &caption, const QString &text) {
        ShowDialogMessage(caption, text, QString(),
                          caption == u"Chyba" ? MB_OK | MB_ICONHAND : MB_OK | MB_ICONASTERISK);
    };
    ShowStatus = [this](const QString &text) {
        // Up the parents to the main window that shows the form, docked or not.
        QStatusTipEvent tip(text);
        // Docked, only the work widget stands in the host's widget tree, so the event starts
        // there. The form itself is the fallback once that widget is gone.
        QCoreApplication::sendEvent(m_work ? m_work.data() : static_cast<QWidget *>(this), &tip);
    };
    // Returns an empty string when the user cancels, which SaveAs takes as "do nothing". The
    // default suffix is read at the time of the call, so it follows the format selected then.
    SaveDialog = [this](const QString &proposed, const QString &filter) {
        QFileDialog dialog(this, QStringLiteral("Uložit zprávu do souboru"), proposed, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(ReportWindow::DefaultExtension(FormatIndex()));
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };

    pnWork = new QWidget(this);
    pnWork->setObjectName(QStringLiteral("pnWork"));
    // The guarded pointer to the same widget as pnWork: a host page that is destroyed takes the
    // docked parts with it, and m_work then turns null while pnWork, Editor and pvPages keep stale
    // addresses.
    m_work = pnWork;
    Editor = new TRichEditor;
    Editor->setObjectName(QStringLiteral("Editor"));
    Editor->setTabChangesFocus(false);
    Editor->Document().page = ReportPageSetup();
    // The one layout shared by the page view, printing, the preview and browsing. It refers to the
    // editor's document, so after changes to the text or the page setup it has to be laid out
    // again.
    m_paged = std::make_unique<PagedDocument>(Editor->Document());
    pvPages = new PageView;
    pvPages->setObjectName(QStringLiteral("pvPages"));
    pvPages->setDocument(m_paged.get());
    stView = new QStackedWidget;
    stView->addWidget(Editor);
    stView->addWidget(pvPages);
    pb = new QProgressBar;
    pb->setObjectName(QStringLiteral("pb"));
    pb->hide();
    acttb2 = new QToolBar;
    acttb2->setObjectName(QStringLiteral("acttb2"));
    // The commands take three rows, so none hides behind the overflow arrow
    // in a project window of the size it opens with (900 pixels wide).
    acttb3 = new QToolBar;
    acttb3->setObjectName(QStringLiteral("acttb3"));
    acttb4 = new QToolBar;
    acttb4->setObjectName(QStringLiteral("acttb4"));
    buildToolBar();
    // The first call creates the browse and layout commands, the second only adds buttons for the
    // same commands to the page view.
    buildScrollBarButtons(Editor);
    buildScrollBarButtons(pvPages);
    auto *work = new QVBoxLayout(pnWork);
    work->setContentsMargins(0, 0, 0, 0);
    work->setSpacing(0);
    work->addWidget(acttb2);
    work->addWidget(acttb3);
    work->addWidget(acttb4);
    work->addWidget(stView, 1);
    work->addWidget(pb);
    auto *own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(pnWork);

    // Left unset when nothing was stored, so InitialFormat can tell a first start from a stored
    // index. It also gets the number of formats in the list to judge the index against.
    std::optional<int> stored;
    if (gSettingsIni && gSettingsIni->ValueExists(kPreview, kFormat))
        stored = gSettingsIni->ReadInteger(kPreview, kFormat, 1);
    // This emits currentIndexChanged but not activated, so the restored format updates the
    // commands without being written back to the settings.
    cbExport->setCurrentIndex(ReportWindow::InitialFormat(stored, cbExport->count()));
    connect(Editor, &QTextEdit::cursorPositionChanged, this, &T_PreviewForm::updateActions);
    updateActions();
}

// Editor and pvPages may be touched only while m_work is set; otherwise the host has already
// deleted them.
T_PreviewForm::~T_PreviewForm()
{
    // Docked, the working parts live in the host page: they go with the form.
    if (m_work) {
        // The editor's last signals must not reach a half-destroyed form.
        disconnect(Editor, nullptr, this, nullptr);
        // The page view gives up its pointer to the layout, which this form owns, before the view
        // is deleted.
        pvPages->setDocument(nullptr);
        delete m_work.data();
    }
}

RichDocument &T_PreviewForm::Document() const
{
    return Editor->Document();
}

// Creates a command owned by the form and registers it under its object name, the key by which the
// rest of the class finds it. A second command of the same name would replace the first in the
// table. Without a hint Qt derives the tool tip from the caption.
QAction *T_PreviewForm::add(const char *name, const QString &caption, const QString &hint)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(QLatin1String(name));
    if (!hint.isEmpty())
        a->setToolTip(hint);
    actions.insert(a->objectName(), a);
    return a;
}

// Creates the commands and widgets first and connects them afterwards, so filling the format list
// and setting the first page number do not yet run any handler.
void T_PreviewForm::buildToolBar()
{
    QAction *save = add("acSave", QStringLiteral("&Uložit"), QStringLiteral("Uložit zprávu"));
    QAction *saveAs = add("acSaveAs", QStringLiteral("Uložit j&ako..."));
    auto *saveButton = new QToolButton;
    saveButton->setObjectName(QStringLiteral("btSave"));
    saveButton->setDefaultAction(save);
    // A click on the button itself saves; only the arrow beside it opens the menu with "save as".
    saveButton->setPopupMode(QToolButton::MenuButtonPopup);
    auto *saveMenu = new QMenu(saveButton);
    saveMenu->addAction(saveAs);
    saveButton->setMenu(saveMenu);
    acttb2->addWidget(saveButton);
    acttb2->addAction(add("acMail", QStringLiteral("Poslat zprávu"), QStringLiteral("Poslat zprávu e-mailem")));
    acttb2->addSeparator();
    acttb2->addAction(add("acOpenReport", QStringLiteral("Načíst zprávu")));
    // "Export" is a command, not only the list's caption: it saves the
    // report in the format chosen beside it, under a name the user picks.
    QAction *exportAction = add("acExport", QStringLiteral("&Export"),
                                QStringLiteral("Uložit zprávu do souboru ve formátu vybraném vpravo"));
    auto *exportButton = new QToolButton;
    exportButton->setObjectName(QStringLiteral("btExport"));
    exportButton->setDefaultAction(exportAction);
    exportButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    cbExport = new QComboBox;
    cbExport->setObjectName(QStringLiteral("cbExport"));
    cbExport->setToolTip(QStringLiteral("Uložit soubor ve formátu"));
    cbExport->addItems(ReportWindow::ExportItems());
    cbExport->setFixedWidth(220);
    acttb2->addWidget(exportButton);
    acttb2->addWidget(cbExport);
    acttb2->addSeparator();
    acttb2->addAction(add("acZoom100", QStringLiteral("100 %"), QStringLiteral("Zobrazit stránky ve skutečné velikosti")));
    acttb2->addAction(add("acPageWidth", QStringLiteral("Šířka stránky"), QStringLiteral("Zobrazit stránky na celou šířku")));
    acttb3->addAction(add("acFullPage", QStringLiteral("Celá stránka"), QStringLiteral("Zobrazit celou stránku")));
    QAction *zoom = add("acZoom", QStringLiteral("Zvětšení"), QStringLiteral("Zvětšení stránek"));
    auto *zoomMenu = new QMenu(this);
    // These entries bypass add(), so they are not in the actions table, and the key "acZoom100"
    // there stays with the toolbar's own command.
    for (int percent : {25, 50, 75, 100, 150, 200, 500}) {
        QAction *z = zoomMenu->addAction(QStringLiteral("%1 %").arg(percent));
        z->setObjectName(QStringLiteral("acZoom%1").arg(percent));
        connect(z, &QAction::triggered, this, [this, percent] {
            // The zoom belongs to the page view, so the pages are brought up before it is set.
            ShowPages(true);
            pvPages->setZoomPercent(percent);
        });
    }
    zoom->setMenu(zoomMenu);
    acttb3->addAction(zoom);
    QAction *pages = add("acPages", QStringLiteral("Stránky"), QStringLiteral("Zobrazit zprávu po stránkách"));
    pages->setCheckable(true);
    acttb3->addAction(pages);
    acttb3->addSeparator();
    acttb3->addAction(add("acInsertPageBreak", QStringLiteral("Vložit konec stránky")));
    acttb3->addAction(add("acRemovePageBreak", QStringLiteral("Odstranit konec stránky")));
    acttb3->addSeparator();
    acttb3->addAction(add("acPageSetup", QStringLiteral("Vzhled stránky..."), QStringLiteral("Velikost papíru a okraje")));
    acttb4->addAction(add("acPrint", QStringLiteral("Tisk..."), QStringLiteral("Vytisknout zprávu")));
    acttb4->addAction(add("acQuickPrint", QStringLiteral("Rychlý tisk"), QStringLiteral("Vytisknout zprávu bez dotazu")));
    acttb4->addAction(add("acPrintPreview", QStringLiteral("Náhled tisku"), QStringLiteral("Zobrazit před tiskem")));
    acttb4->addAction(add("acFind", QStringLiteral("Najít..."), QStringLiteral("Najít text ve zprávě")));
    acttb4->addSeparator();
    acttb4->addAction(add("acRefreshContents", QStringLiteral("Aktualizovat obsah")));
    acttb4->addSeparator();
    auto *startLabel = new QLabel(QStringLiteral("Číslovat od strany "));
    edStartPage = new QSpinBox;
    edStartPage->setObjectName(QStringLiteral("edStartPage"));
    edStartPage->setToolTip(QStringLiteral("Stránkování začít od stránky"));
    edStartPage->setRange(1, 9999);
    edStartPage->setValue(1);
    // The value is reported while the user types: entering 25 over an old number gives 2 and then
    // 25, and the numbering and contents are rebuilt for both.
    edStartPage->setKeyboardTracking(true);
    startLabel->setBuddy(edStartPage);
    acttb4->addWidget(startLabel);
    acttb4->addWidget(edStartPage);

    // Saves under the active file name without asking, then opens the result in an outside program
    // unless the format is the protocol.
    connect(save, &QAction::triggered, this, [this] { SaveDocument(FActiveFile, SaveMode::Open); });
    connect(saveAs, &QAction::triggered, this, &T_PreviewForm::SaveAs);
    connect(exportAction, &QAction::triggered, this, &T_PreviewForm::SaveAs);
    connect(actions[QStringLiteral("acMail")], &QAction::triggered, this,
            [this] { SaveDocument(FActiveFile, SaveMode::Mail); });
    connect(actions[QStringLiteral("acOpenReport")], &QAction::triggered, this, &T_PreviewForm::OpenReport);
    connect(actions[QStringLiteral("acRefreshContents")], &QAction::triggered, this, &T_PreviewForm::RefreshContents);
    connect(actions[QStringLiteral("acZoom100")], &QAction::triggered, this, [this] {
        ShowPages(true);
        pvPages->setZoomPercent(100);
    });
    connect(actions[QStringLiteral("acPageWidth")], &QAction::triggered, this, [this] {
        ShowPages(true);
        pvPages->setZoomMode(PageView::ZoomMode::PageWidth);
    });
    connect(actions[QStringLiteral("acFullPage")], &QAction::triggered, this, [this] {
        ShowPages(true);
        pvPages->setZoomMode(PageView::ZoomMode::FullPage);
    });
    // Connected to toggled, which also fires when code changes the check mark. ShowPages therefore
    // blocks the signal while it adjusts the mark itself.
    connect(pages, &QAction::toggled, this, &T_PreviewForm::ShowPages);
    // The break is a property of a paragraph, so the text is split at the caret and the new
    // paragraph is marked to start a page. The text view comes up first so the user sees where the
    // caret is.
    connect(actions[QStringLiteral("acInsertPageBreak")], &QAction::triggered, this, [this] {
        ShowPages(false);
        QTextCursor c = Editor->textCursor();
        c.insertBlock();
        RichDocument::setPageBreakBefore(c, true);
    });
    // Clears the mark on the caret's paragraph, so the caret has to stand in the paragraph that
    // follows the break.
    connect(actions[QStringLiteral("acRemovePageBreak")], &QAction::triggered, this, [this] {
        ShowPages(false);
        QTextCursor c = Editor->textCursor();
        RichDocument::setPageBreakBefore(c, false);
    });
    connect(actions[QStringLiteral("acPageSetup")], &QAction::triggered, this, &T_PreviewForm::PageSetup);
    connect(actions[QStringLiteral("acPrint")], &QAction::triggered, this, [this] { Print(false); });
    connect(actions[QStringLiteral("acQuickPrint")], &QAction::triggered, this, [this] { Print(true); });
    connect(actions[QStringLiteral("acPrintPreview")], &QAction::triggered, this, [this] {
        TRichPreviewForm::ShowPreview(Format(QStringLiteral("Zpráva %s"), {QFileInfo(FActiveFile).completeBaseName()}),
                                      m_paged.get(), this);
    });
    connect(actions[QStringLiteral("acFind")], &QAction::triggered, this, [this] {
        // Only the first paragraph of a selection is offered as the text to find; without a
        // selection the last searched text is offered again.
        QString preset = Editor->textCursor().selectedText().section(QChar::ParagraphSeparator, 0, 0);
        if (preset.isEmpty())
            preset = m_findText;
        // The dialog is created at first use and kept, so its options survive between searches and
        // the browse arrows can use them.
        if (!fd) {
            fd = new TFindReplaceDialog(this);
            fd->SetFindOnly();
            fd->Editor = [this] { return Editor; };
            // The options passed in are ignored because Find reads them from the dialog itself.
            // Find reports its outcome through m_findFound, which is translated here for the
            // dialog.
            fd->Search = [this](const QString &what, const RichEditing::FindOptions &) {
                Find(what);
                return m_findFound ? RichEditing::FindResult::Found : RichEditing::FindResult::NotFound;
            };
        }
        // The text is searched, not the pages drawn from it.
        ShowPages(false);
        fd->hide();
        fd->SetFindText(preset);
        fd->show();
        fd->raise();
        fd->activateWindow();
        fd->FocusField(false);
        fd->UpdateButtons();
    });
    connect(cbExport, &QComboBox::currentIndexChanged, this, &T_PreviewForm::formatChosen);
    // The activated signal comes from the user's choice only, so a format set by code does not
    // overwrite the stored preference.
    connect(cbExport, &QComboBox::activated, this, [this](int index) {
        if (gSettingsIni)
            gSettingsIni->WriteInteger(kPreview, kFormat, index);
    });
    // The box holds the number of the first page, the offset is one less: 5 in the box means an
    // offset of 4. The contents list page numbers, so it is generated again. StartPageEdited is
    // called here and not in SetPosun, so an offset set by code does not count as the user's
    // change.
    connect(edStartPage, &QSpinBox::valueChanged, this, [this](int value) {
        SetPosun(value - 1);
        RefreshContents();
        if (StartPageEdited)
            StartPageEdited();
    });
}

void T_PreviewForm::buildScrollBarButtons(QAbstractScrollArea *area)
{
    const QColor ink = palette().color(QPalette::ButtonText);
    // m_browseChoice doubles as the sign that the commands already exist; a second run of this
    // block would register them again under the same names.
    if (!m_browseChoice) {
        // One set of commands for the text and the page view alike.
        QAction *previous = add("acBrowsePrevious", QString());
        previous->setIcon(pictogram(Pictogram::Previous, ink));
        connect(previous, &QAction::triggered, this, [this] { Browse(false); });
        QAction *next = add("acBrowseNext", QString());
        next->setIcon(pictogram(Pictogram::Next, ink));
        connect(next, &QAction::triggered, this, [this] { Browse(true); });
        m_browseChoice = new QActionGroup(this);
        auto *menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("mnBrowse"));
        for (int i = 0; i < int(std::size(kBrowseTexts)); ++i) {
            // The temporary Latin-1 bytes live until the end of this statement, which is enough
            // because add() copies the name into a QString.
            QAction *a = add(QStringLiteral("acBrowse%1").arg(i).toLatin1().constData(),
                             QString::fromUtf8(kBrowseTexts[i].item));
            a->setCheckable(true);
            a->setChecked(i == 0);
            m_browseChoice->addAction(a);
            menu->addAction(a);
            connect(a, &QAction::triggered, this, [this, i] { ChooseBrowseObject(i); });
        }
        QAction *choice = add("acBrowseChoice", QStringLiteral("Vybrat objekt procházení"),
                              QStringLiteral("Vybrat objekt procházení"));
        choice->setIcon(pictogram(Pictogram::Choice, ink));
        choice->setMenu(menu);
        m_layouts = new QActionGroup(this);
        const struct
        {
            const char *name;
            const char *caption;
            Pictogram picture;
            Layout layout;
        } layouts[] = {
            {"acLayoutDraft", "Koncept", Pictogram::Draft, Layout::Draft},
            {"acLayoutWeb", "Web", Pictogram::Web, Layout::Web},
            {"acLayoutPrint", "Rozložení při tisku", Pictogram::Print, Layout::Print},
        };
        for (const auto &l : layouts) {
            QAction *a = add(l.name, QString::fromUtf8(l.caption), QString::fromUtf8(l.caption));
            a->setIcon(pictogram(l.picture, ink));
            a->setCheckable(true);
            m_layouts->addAction(a);
            const Layout layout = l.layout;
            connect(a, &QAction::triggered, this, [this, layout] { SetLayout(layout); });
        }
        // Setting the check mark emits toggled but not triggered, so SetLayout does not run during
        // construction.
        actions[QStringLiteral("acLayoutWeb")]->setChecked(true);
        updateBrowseHints();
    }
    // The buttons sit at the scroll bars' ends, so the bars are always there.
    const int extent = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    const auto button = [&](const char *action) {
        auto *b = new QToolButton;
        // Skipping two characters drops the "ac" prefix: "acBrowseNext" names its button
        // "btBrowseNext".
        b->setObjectName(QStringLiteral("bt") + QLatin1String(action + 2));
        b->setDefaultAction(actions[QLatin1String(action)]);
        b->setAutoRaise(true);
        b->setFixedSize(extent, extent);
        b->setIconSize(QSize(extent - 4, extent - 4));
        b->setFocusPolicy(Qt::NoFocus);
        // The command with a menu has no handler of its own, so a plain click must open the menu
        // at once.
        if (b->defaultAction()->menu())
            b->setPopupMode(QToolButton::InstantPopup);
        return b;
    };
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Each widget added goes before the ones added earlier: added from the
    // end, they read previous, choice, next and draft, web, print.
    for (const char *a : {"acBrowseNext", "acBrowseChoice", "acBrowsePrevious"})
        area->addScrollBarWidget(button(a), Qt::AlignBottom);
    for (const char *a : {"acLayoutPrint", "acLayoutWeb", "acLayoutDraft"})
        area->addScrollBarWidget(button(a), Qt::AlignLeft);
}

// An index of -1 (no valid choice) is clamped to 0, so the arrows then carry the hints for pages,
// matching what Browse does with it.
void T_PreviewForm::updateBrowseHints()
{
    const BrowseText &t = kBrowseTexts[qBound(0, VToolButtonIndex, int(std::size(kBrowseTexts)) - 1)];
    actions[QStringLiteral("acBrowsePrevious")]->setText(QString::fromUtf8(t.previous));
    actions[QStringLiteral("acBrowseNext")]->setText(QString::fromUtf8(t.next));
}

// Stores the choice and acts on it at once by moving forward. An index outside the table becomes
// -1, which checks the first item and browses by pages.
void T_PreviewForm::ChooseBrowseObject(int index)
{
    VToolButtonIndex = index >= 0 && index < int(std::size(kBrowseTexts)) ? index : -1;
    if (QAction *a = actions.value(QStringLiteral("acBrowse%1").arg(qMax(0, VToolButtonIndex))))
        a->setChecked(true);
    updateBrowseHints();
    // Searching needs a text first, so the find dialog is opened and the caret is not moved here.
    if (VToolButtonIndex == int(BrowseObject::Find)) {
        Editor->setFocus();
        actions[QStringLiteral("acFind")]->trigger();
        return;
    }
    Browse(true);
}

// Moves to the neighbouring object of the chosen kind. Pages in the page view are simply counted;
// all other cases search from the caret through BrowseTo, and the page view then follows the hit.
void T_PreviewForm::Browse(bool forward)
{
    const auto kind = VToolButtonIndex <= 0 ? BrowseObject::Page : BrowseObject(VToolButtonIndex);
    if (kind == BrowseObject::Page && ShowingPages()) {
        // The page view moves by its own pages, wherever the caret is.
        pvPages->setCurrentPage(pvPages->currentPage() + (forward ? 1 : -1));
        return;
    }
    // Without a text from an earlier search there is nothing to look for, so the arrow opens the
    // find dialog instead.
    if (kind == BrowseObject::Find && m_findText.isEmpty()) {
        actions[QStringLiteral("acFind")]->trigger();
        return;
    }
    QTextCursor c = Editor->textCursor();
    // Starting from the far end of the selection keeps a selected hit from being found again: with
    // 10 to 14 selected, forward searches from 14 and backward from 10.
    const int from = forward ? c.selectionEnd() : c.selectionStart();
    const auto hit = BrowseTo(*m_paged, kind, from, forward, m_findText);
    // The caret stays where it was when nothing is found. A missing text is reported in a message,
    // other kinds only beep.
    if (!hit) {
        if (kind == BrowseObject::Find)
            ShowMessage(QStringLiteral("Informace"), Format(QStringLiteral("Text \"%s\" nebyl nalezen."), {m_findText}));
        else
            QApplication::beep();
        return;
    }
    // A found text and a link are selected; the caret goes before the rest.
    const bool select = kind == BrowseObject::Find || kind == BrowseObject::Hyperlink;
    c.setPosition(select ? hit->end : hit->start);
    // The anchor stays at the hit's end and the caret returns to its start. Browse reads the
    // selection's bounds, not the caret, so the next step works either way.
    if (select)
        c.setPosition(hit->start, QTextCursor::KeepAnchor);
    Editor->setTextCursor(c);
    Editor->ensureCursorVisible();
    if (ShowingPages())
        pvPages->setCurrentPage(m_paged->pageOfPosition(hit->start));
}

// The wrap mode is set before ShowPages is called, because ShowPages reads it to decide whether
// the draft or the web button is checked.
void T_PreviewForm::SetLayout(Layout layout)
{
    // One repaint for the whole switch.
    pnWork->setUpdatesEnabled(false);
    if (layout == Layout::Print) {
        ShowPages(true);
    } else {
        if (layout == Layout::Draft) {
            // The draft breaks its lines at the width of the page's text area, whatever the
            // window's width; the web layout wraps to the window.
            Editor->setLineWrapMode(QTextEdit::FixedPixelWidth);
            Editor->setLineWrapColumnOrWidth(qRound(m_paged->textRect().width()));
        } else {
            Editor->setLineWrapMode(QTextEdit::WidgetWidth);
        }
        ShowPages(false);
    }
    pnWork->setUpdatesEnabled(true);
}

// Derived from the visible view and the wrap mode rather than stored, so it cannot drift from what
// is on screen.
T_PreviewForm::Layout T_PreviewForm::CurrentLayout() const
{
    if (ShowingPages())
        return Layout::Print;
    return Editor->lineWrapMode() == QTextEdit::FixedPixelWidth ? Layout::Draft : Layout::Web;
}

// Whether a file exists depends on the format as well as the name, so it is asked again for each
// new choice.
void T_PreviewForm::formatChosen()
{
    FJeFile = ReportWindow::FileOfFormatExists(FActiveFile, FormatIndex(), FJeFile);
    updateActions();
}

// An index of -1 means that no format is selected; saving and mailing are then disabled.
void T_PreviewForm::updateActions()
{
    actions[QStringLiteral("acOpenReport")]->setEnabled(ReportWindow::CanOpenReport(FormatIndex(), FJeFile));
    const bool any = FormatIndex() >= 0;
    actions[QStringLiteral("acSave")]->setEnabled(any);
    actions[QStringLiteral("acSaveAs")]->setEnabled(any);
    actions[QStringLiteral("acMail")]->setEnabled(any);
}

void T_PreviewForm::SetActiveFile(const QString &fileName)
{
    FActiveFile = fileName;
    FJeFile = ReportWindow::FileOfFormatExists(fileName, FormatIndex(), FJeFile);
    updateActions();
}

int T_PreviewForm::FormatIndex() const
{
    return cbExport->currentIndex();
}

// Moves the work widget into the given page, or back into the form when W is null. Adding it to
// the layout changes its parent, so its place in the old one is given up. A host without a layout
// gets one without margins.
void T_PreviewForm::DockTo(QWidget *W)
{
    QWidget *host = W ? W : this;
    if (!host->layout()) {
        auto *l = new QVBoxLayout(host);
        l->setContentsMargins(0, 0, 0, 0);
    }
    host->layout()->addWidget(pnWork);
    // Qt hides a widget when its parent changes, so it has to be shown again.
    pnWork->show();
}

bool T_PreviewForm::Docked() const
{
    return pnWork->parentWidget() != this;
}

// The single place where the page offset changes: it informs the layout, the number box and the
// PosunChanged listener, and repaints the pages. It does not rebuild the contents, which is left
// to the caller.
void T_PreviewForm::SetPosun(int posun)
{
    m_posun = posun;
    m_paged->setPageOffset(posun);
    if (edStartPage->value() != posun + 1) {
        // Unblocked, the box would run its own handler, which calls this method again, rebuilds
        // the contents and reports a change by the user.
        const QSignalBlocker block(edStartPage);
        edStartPage->setValue(posun + 1);
    }
    if (PosunChanged)
        PosunChanged(posun);
    pvPages->viewport()->update();
}

// Writes the report in the selected format and then opens or mails the file as the mode asks. The
// name's extension is replaced to suit the format. False means that nothing was selected or named,
// or that writing failed; a failure to open or mail afterwards still returns true, as the file is
// written.
bool T_PreviewForm::SaveDocument(const QString &FileName, SaveMode mode)
{
    const auto format = ReportWindow::FormatAt(FormatIndex());
    if (!format || FileName.isEmpty())
        return false;
    const QString path = PathWithExtension(FileName, *format);
    ExportOptions options;
    options.pageOffset = m_posun;
    options.title = QFileInfo(FileName).completeBaseName();
    // A protocol also carries the project's data and file information. Without a reader from the
    // host the project part stays empty.
    if (*format == ExportFormat::Protocol) {
        options.projectStream = ReadDataString ? ReadDataString() : QByteArray();
        options.info = ProtocolFile::CurrentInfo(FileName);
    }
    // Runs typed with Qt's own formats get the numbers of their styles.
    if (!Document().isUnreadable())
        Editor->SaveNative();
    const bool progress = *format != ExportFormat::Protocol && *format != ExportFormat::Rtf;
    const bool pdf = *format == ExportFormat::Pdf;
    if (progress) {
        // A range of 0 to 0 makes Qt show a moving busy bar, used until a page count is known.
        pb->setRange(0, 0);
        pb->show();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    if (pdf) {
        ShowStatus(QStringLiteral("Exportuji výstup do PDF..."));
        // A long report counts its pages; the bar and the status bar are
        // repainted, the user's input waits until the file is written.
        options.progress = [this](int page, int pages) {
            // The first report turns the busy bar into a counting one: for 12 pages the maximum
            // goes from 0 to 12. Later calls leave the range alone.
            if (pb->maximum() != pages)
                pb->setRange(0, pages);
            pb->setValue(page);
            // Excluding user input keeps a click from starting another command while the document
            // is being exported.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
    }
    QString error;
    const bool ok = ExportDocument(Document(), path, *format, options, &error);
    // Runs on success and failure alike, as each override cursor set must be taken off once. The
    // range is put back so the bar is no longer in its busy state.
    if (progress) {
        QApplication::restoreOverrideCursor();
        pb->hide();
        pb->setRange(0, 100);
    }
    if (!ok) {
        if (pdf)
            ShowStatus(QString());
        ShowMessage(QStringLiteral("Chyba"), error.isEmpty() ? SaveErrorText(path) : error);
        return false;
    }
    FJeFile = true;
    updateActions();
    // Said always: the program handed the file on may never show it.
    const QString saved = Format(QStringLiteral("Zpráva je uložena do souboru \"%s\"."), {QDir::toNativeSeparators(path)});
    ShowStatus(pdf ? QStringLiteral("Export výstupu do PDF hotov. ") + saved : saved);
    if (mode == SaveMode::Open && *format != ExportFormat::Protocol) {
        // Said where the save was said: a box after every export would
        // stop the user each time on a desktop that cannot open the kind.
        if (!OpenInApplication(path))
            ShowStatus(saved + QStringLiteral(" Žádný program jej nyní nemůže otevřít."));
    } else if (mode == SaveMode::Mail) {
        // A positive result says only that xdg-email was started, not that a message was sent.
        if (!StartProgram(QStringLiteral("xdg-email"), ReportWindow::MailArguments(path)))
            ShowMessage(QStringLiteral("Chyba"), QStringLiteral("Poštovní program nelze spustit (xdg-email)."));
    }
    return true;
}

// Proposes the active file's folder and name without the last extension, "zprava.v2.rtf" giving
// "zprava.v2". The name picked is used for this save only and does not become the active file.
void T_PreviewForm::SaveAs()
{
    const int index = FormatIndex();
    if (index < 0)
        return;
    const QString proposed = QFileInfo(FActiveFile).path() + u'/' + QFileInfo(FActiveFile).completeBaseName();
    const QString name = SaveDialog(proposed, ReportWindow::SaveAsFilter(index));
    if (!name.isEmpty())
        SaveDocument(name, SaveMode::Open);
}

// Replaces the text in the window with the stored file of the selected format. Index 0 is read as
// the native format, any other index CanOpenReport lets through as RTF. True is returned only when
// the file was read in full.
bool T_PreviewForm::OpenReport()
{
    const int index = FormatIndex();
    if (!ReportWindow::CanOpenReport(index, FJeFile))
        return false;
    const QString path = PathWithExtension(FActiveFile, *ReportWindow::FormatAt(index));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ShowMessage(QStringLiteral("Chyba"), Format(QStringLiteral("Soubor \"%s\" nelze otevřít."), {path}));
        return false;
    }
    const QByteArray bytes = f.readAll();
    ShowPages(false);
    if (index == 0) {
        Editor->LoadNative(bytes);
        if (Document().isUnreadable()) {
            ShowMessage(QStringLiteral("Chyba"),
                        Format(QStringLiteral("Soubor \"%s\" nelze přečíst; zobrazuje se jen pro čtení."), {path}));
            return false;
        }
    } else {
        QString error;
        if (!RtfFormat::Read(Document(), bytes, &error)) {
            ShowMessage(QStringLiteral("Chyba"), error);
            return false;
        }
        // RTF is read straight into the document, not through LoadNative, so a read-only state
        // left by an earlier report is lifted here.
        Editor->setReadOnly(false);
    }
    // Text just loaded does not count as edited, and the pages are laid out anew because the whole
    // content has changed.
    Editor->document()->setModified(false);
    m_paged->layout();
    return true;
}

// Generates the contents again for the item at the caret, with page numbers that include the
// offset, and returns the caret to that item.
void T_PreviewForm::RefreshContents()
{
    RichDocument &doc = Document();
    if (doc.isUnreadable())
        return;
    const int start = Editor->textCursor().selectionStart();
    // The item at the caret in the body's own list (a table counts whole).
    const ItemList body(doc, RichPart::Body);
    int kde = 0;
    // Stops at the first item that ends after the caret: with items ending at 40 and 90 and the
    // caret at 50, kde becomes 1. Past the last item kde equals the count, which the code below
    // checks before it uses the item.
    while (kde < body.count() && body.item(kde).end <= start)
        ++kde;
    // Declared before the generator, which keeps a pointer to it, so it outlives the generator.
    PagedLookup pages;
    tReportGenerator generator;
    generator.SetPageLookup(&pages);
    generator.SetPosun(m_posun);
    generator.GenerujObsah(doc, kde);
    QTextCursor c = Editor->textCursor();
    // The new contents may be shorter, and QTextCursor refuses a position beyond the text, so the
    // target is capped at the last valid one, characterCount() - 1.
    c.setPosition(qMin(kde < body.count() ? body.item(kde).start : start, doc.body()->characterCount() - 1));
    Editor->setTextCursor(c);
    pvPages->viewport()->update();
}

// Switches between the text and the pages and brings the check marks in line. The layout is
// computed before the pages appear, so they show the text as last edited.
void T_PreviewForm::ShowPages(bool pages)
{
    if (pages)
        m_paged->layout();
    stView->setCurrentWidget(pages ? static_cast<QWidget *>(pvPages) : Editor);
    QAction *a = actions[QStringLiteral("acPages")];
    if (a->isChecked() != pages) {
        // Without the block the command's toggled signal would call ShowPages again.
        const QSignalBlocker block(a);
        a->setChecked(pages);
    }
    if (pages)
        pvPages->setDocument(m_paged.get());
    if (m_layouts) {
        const char *layout = pages ? "acLayoutPrint"
            : Editor->lineWrapMode() == QTextEdit::FixedPixelWidth ? "acLayoutDraft" : "acLayoutWeb";
        // Checking one layout unchecks the others in its group. It emits no triggered signal, so
        // SetLayout is not called back.
        actions[QLatin1String(layout)]->setChecked(true);
    }
}

bool T_PreviewForm::ShowingPages() const
{
    return stView->currentWidget() == pvPages;
}

// Searches from the caret and remembers the text, which the browse arrows and the next find dialog
// use again. Default options apply until the dialog has been opened once.
void T_PreviewForm::Find(const QString &text)
{
    m_findText = text;
    ShowPages(false);
    const RichEditing::FindOptions options = fd ? fd->Options() : RichEditing::FindOptions();
    QTextCursor c = Editor->textCursor();
    // The cursor is passed on to be moved to the hit, and the editor takes it over only when
    // something was found.
    m_findFound = RichEditing::FindNext(Editor->document(), c, text, options) != RichEditing::FindResult::NotFound;
    if (m_findFound) {
        Editor->setTextCursor(c);
        Editor->ensureCursorVisible();
    } else {
        ShowMessage(QStringLiteral("Informace"), Format(QStringLiteral("Text \"%s\" nebyl nalezen."), {text}));
    }
    Editor->viewport()->update();
}

// The quick variant prints the whole report without asking. Otherwise the dialog limits the pages,
// and cancelling it ends the command silently.
void T_PreviewForm::Print(bool quick)
{
    QPrinter printer;
    printer.setDocName(QFileInfo(FActiveFile).completeBaseName());
    // Set before the dialog opens, so the printer starts from the report's own paper and margins.
    printer.setPageLayout(PageLayoutOf(Document().page));
    const int count = m_paged->pageCount();
    int from = 1, to = count;
    if (!quick) {
        QPrintDialog dialog(&printer, this);
        dialog.setMinMax(1, count);
        if (dialog.exec() != QDialog::Accepted)
            return;
        if (printer.printRange() == QPrinter::PageRange) {
            // Pages are counted from 1 here, regardless of the number printed on the first page.
            // The range is kept within the report: 3 to 20 of a 10-page report prints 3 to 10.
            from = qMax(1, printer.fromPage());
            to = qMin(count, printer.toPage());
        }
    }
    if (!m_paged->paintPages(printer, from, to))
        ShowMessage(QStringLiteral("Chyba"), QStringLiteral("Zprávu nelze vytisknout."));
}

// The dialog edits the document's page settings in place. Once it is accepted the pages are laid
// out again and handed back to the view; when cancelled, nothing is recomputed.
void T_PreviewForm::PageSetup()
{
    if (EditPageSetup(Document().page, this)) {
        m_paged->layout();
        pvPages->setDocument(m_paged.get());
    }
}
