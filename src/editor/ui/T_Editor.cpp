#include "T_Editor.h"

#include "EditorObsahuDlg.h"
#include "Errors.h"
#include "Format.h"
#include "Functions.h"
#include "IniFiles.h"
#include "ItemList.h"
#include "NativeFormat.h"
#include "PageSetupDialog.h"
#include "PagedDocument.h"
#include "RichEditor.h"
#include "ShowDialog.h"
#include "SlotGuard.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kProgram = QStringLiteral("Program");

QPointer<T_Editor> &instance()
{
    static QPointer<T_Editor> editor;
    return editor;
}

// The commands of the window: object name, caption, hint, group.
struct ActionDef
{
    const char *name;
    const char *caption;
    const char *hint;
    const char *group;      // menu and tool bar
    bool checkable;
    void (T_Editor::*run)();
};

} // namespace

T_Editor *T_Editor::EditorInstance()
{
    if (!instance()) {
        instance() = new T_Editor;
        // Owned by the application: it goes when the program ends.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { delete instance().data(); });
    }
    return instance();
}

T_Editor *T_Editor::ExistingInstance()
{
    return instance();
}

T_Editor::T_Editor(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("T_Editor"));
    setWindowTitle(QStringLiteral("Editor"));
    StartProgram = [](const QString &program, const QStringList &arguments) {
        return QProcess::startDetached(program, arguments);
    };
    Ask = [](const QString &caption, const QString &text) {
        return ShowDialogMessage(caption, text, QString(), MB_YESNOCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON3);
    };
    ShowError = [](const QString &text) { ShowDialogMessage(QStringLiteral("Chyba"), text, QString(), MB_OK | MB_ICONHAND); };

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
    pnExternal = new QWidget;
    pnExternal->setObjectName(QStringLiteral("pnExternal"));
    new QVBoxLayout(pnExternal);
    pnExternal->layout()->setContentsMargins(0, 0, 0, 0);
    pnExternal->hide();
    spExternal->addWidget(tsEditors);
    spExternal->addWidget(pnExternal);
    spExternal->setStretchFactor(0, 1);
    setCentralWidget(spExternal);

    stPage = new QLabel;
    stPage->setObjectName(QStringLiteral("stPage"));
    stPos = new QLabel;
    stPos->setObjectName(QStringLiteral("stPos"));
    statusBar()->addWidget(stPage);
    statusBar()->addWidget(stPos);

    buildActions();
    addEditor();
    connect(tsEditors, &QTabWidget::currentChanged, this, [this] {
        if (m_source && !m_closing)
            m_source->OpenTemplate(ActiveFile());
        UpdateActions();
        updateStatus();
    });
    connect(tsEditors, &QTabWidget::tabCloseRequested, this, [this](int index) {
        if (tsEditors->count() < 2)
            return;
        tsEditors->setCurrentIndex(index);
        if (CanCloseActive())
            CloseActive();
    });
    fillRecentMenu();
    resize(1100, 760);
    UpdateActions();
}

T_Editor::~T_Editor()
{
    // The editors go after this object: they must not call back into it.
    for (TRichEditor *e : m_docs.keys()) {
        e->removeEventFilter(this);
        e->viewport()->removeEventFilter(this);
        disconnect(e, nullptr, this, nullptr);
        disconnect(e->document(), nullptr, this, nullptr);
    }
    disconnect(tsEditors, nullptr, this, nullptr);
    if (instance() == this)
        instance() = nullptr;
}

void T_Editor::buildActions()
{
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
        {"acExit", "Konec", "Zavřít editor", "Soubor", false, nullptr},
        {"acUndo", "Zpět", "Vrátit poslední změnu", "Úpravy", false, nullptr},
        {"acRedo", "Znovu", "Zopakovat vrácenou změnu", "Úpravy", false, nullptr},
        {"acCut", "Vyjmout", "Vyjmout do schránky", "Úpravy", false, nullptr},
        {"acCopy", "Kopírovat", "Kopírovat do schránky", "Úpravy", false, nullptr},
        {"acPaste", "Vložit", "Vložit ze schránky", "Úpravy", false, nullptr},
        {"acBold", "Tučné", "Tučné písmo", "Úpravy", true, nullptr},
        {"acItalic", "Kurzíva", "Skloněné písmo", "Úpravy", true, nullptr},
        {"acUnderline", "Podtržené", "Podtržené písmo", "Úpravy", true, nullptr},
        {"acPageBreak", "Konec stránky", "Vložit konec stránky", "Úpravy", false, nullptr},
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
    QHash<QString, QMenu *> menus;
    QHash<QString, QToolBar *> bars;
    for (const ActionDef &d : defs) {
        const QString group = QString::fromUtf8(d.group);
        auto *a = new QAction(QString::fromUtf8(d.caption), this);
        a->setObjectName(QLatin1String(d.name));
        const QString hint = QString::fromUtf8(d.hint);
        a->setToolTip(hint.section(u'|', 0, 0));
        a->setStatusTip(hint.section(u'|', -1));
        a->setCheckable(d.checkable);
        if (d.run)
            connect(a, &QAction::triggered, this, [this, run = d.run] { guarded([this, run] { (this->*run)(); }); });
        actions.insert(a->objectName(), a);
        const QString menuName = group == u"Sekce" || group == u"Schránka" || group == u"Proměnné" ? QStringLiteral("Šablona")
                                                                                                    : group;
        if (!menus.contains(menuName))
            menus.insert(menuName, menuBar()->addMenu(menuName));
        menus[menuName]->addAction(a);
        if (group != u"Soubor" || QByteArray(d.name) == "acSave" || QByteArray(d.name) == "acOpen") {
            if (!bars.contains(group)) {
                // The template commands get a row of their own.
                if (group == u"Sekce")
                    addToolBarBreak();
                QToolBar *bar = addToolBar(group);
                bar->setObjectName(QStringLiteral("tb") + group);
                bars.insert(group, bar);
            }
            bars[group]->addAction(a);
        }
    }
    mnRecent = menus[QStringLiteral("Soubor")]->addMenu(QStringLiteral("Naposledy otevřené"));
    mnRecent->setObjectName(QStringLiteral("mnRecent"));

    actions[QStringLiteral("acSave")]->setShortcut(QKeySequence::Save);
    actions[QStringLiteral("acOpen")]->setShortcut(QKeySequence::Open);
    actions[QStringLiteral("acUndo")]->setShortcut(QKeySequence::Undo);
    actions[QStringLiteral("acRedo")]->setShortcut(QKeySequence::Redo);
    connect(actions[QStringLiteral("acSave")], &QAction::triggered, this, [this] {
        guarded([this] {
            if (info(ActiveEditor()).isNew)
                saveAsDialog();
            else
                SaveActive();
        });
    });
    connect(actions[QStringLiteral("actClose")], &QAction::triggered, this, [this] {
        if (EditorCount() > 1 && CanCloseActive())
            CloseActive();
    });
    connect(actions[QStringLiteral("acExit")], &QAction::triggered, this, &QWidget::close);
    auto forward = [this](const char *name, void (QTextEdit::*slot)()) {
        connect(actions[QLatin1String(name)], &QAction::triggered, this, [this, slot] { (ActiveEditor()->*slot)(); });
    };
    forward("acUndo", &QTextEdit::undo);
    forward("acRedo", &QTextEdit::redo);
    forward("acCut", &QTextEdit::cut);
    forward("acCopy", &QTextEdit::copy);
    forward("acPaste", &QTextEdit::paste);
    connect(actions[QStringLiteral("acBold")], &QAction::triggered, this,
            [this](bool on) { ActiveEditor()->setFontWeight(on ? QFont::Bold : QFont::Normal); });
    connect(actions[QStringLiteral("acItalic")], &QAction::triggered, this,
            [this](bool on) { ActiveEditor()->setFontItalic(on); });
    connect(actions[QStringLiteral("acUnderline")], &QAction::triggered, this,
            [this](bool on) { ActiveEditor()->setFontUnderline(on); });
    connect(actions[QStringLiteral("acPageBreak")], &QAction::triggered, this, [this] {
        QTextCursor c = ActiveEditor()->textCursor();
        c.insertBlock();
        RichDocument::setPageBreakBefore(c, true);
    });
    connect(actions[QStringLiteral("acPageSetup")], &QAction::triggered, this, [this] {
        if (EditPageSetup(ActiveDocument()->page, this))
            ActiveEditor()->document()->setModified(true);
    });
    connect(actions[QStringLiteral("acPrint")], &QAction::triggered, this, [this] {
        QPrinter printer;
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        PagedDocument paged(*ActiveDocument());
        paged.setPageOffset(Posun);
        paged.paintPages(printer, 1, paged.pageCount());
    });
    connect(actions[QStringLiteral("acPages")], &QAction::toggled, this,
            [this](bool on) { ShowPageVariableNames(*ActiveDocument(), on); });
    connect(actions[QStringLiteral("acDefinice")], &QAction::toggled, this, &T_Editor::showDefinice);
    connect(actions[QStringLiteral("ac1")], &QAction::triggered, this, [this] {
        if (m_source)
            m_source->ShowPreview();
    });
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &T_Editor::UpdateActions);
}

void T_Editor::guarded(const std::function<void()> &run)
{
    try {
        run();
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        ShowError(e.message());
    }
    UpdateActions();
}

TRichEditor *T_Editor::addEditor()
{
    auto *editor = new TRichEditor;
    editor->setObjectName(QStringLiteral("Editor%1").arg(tsEditors->count()));
    editor->setTabChangesFocus(false);
    // Documents of the layer keep no undo history; the editor's do.
    editor->document()->setUndoRedoEnabled(true);
    setupLabels(editor->Document());
    editor->Document().page = PageSetup();
    m_docs.insert(editor, DocInfo());
    editor->viewport()->installEventFilter(this);
    editor->installEventFilter(this);
    connect(editor, &QTextEdit::cursorPositionChanged, this, [this] {
        UpdateActions();
        updateStatus();
    });
    connect(editor->document(), &QTextDocument::modificationChanged, this, [this, editor] { updateTab(editor); });
    const int index = tsEditors->addTab(editor, QString());
    updateTab(editor);
    tsEditors->setCurrentIndex(index);
    return editor;
}

T_Editor::DocInfo &T_Editor::info(TRichEditor *editor)
{
    return m_docs[editor];
}

int T_Editor::EditorCount() const
{
    return tsEditors->count();
}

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
    return e ? m_docs.value(e).fileName : QString();
}

void T_Editor::updateTab(TRichEditor *editor)
{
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
    if (editor == ActiveEditor())
        setWindowTitle(QStringLiteral("Editor - ") + caption + (image >= 4 ? QStringLiteral(" *") : QString()));
}

void T_Editor::updateStatus()
{
    TRichEditor *e = ActiveEditor();
    if (!e)
        return;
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
        pages->setChecked(false);
        if (ShowPageVariableNames(doc, false)) {
            pages->setChecked(true);
            ShowPageVariableNames(doc, true);
        }
    }
}

void T_Editor::SetDataSource(IDataSource *source)
{
    m_source = source;
    m_commands.SetDataSource(source);
    if (source) {
        QStringList options;
        source->SetOptions(options);
        SetOption(options);
    }
    UpdateActions();
}

void T_Editor::SetOption(const QStringList &options)
{
    m_options.Apply(options);
    applyHideSections();
}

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

tCaret T_Editor::Caret() const
{
    TRichEditor *e = ActiveEditor();
    const QTextCursor c = e->textCursor();
    return CaretAt(e->Document(), RichPart::Body, c.position(), c.anchor());
}

void T_Editor::UpdateActions()
{
    TRichEditor *e = ActiveEditor();
    if (!e || actions.isEmpty())
        return;
    const bool bound = m_source != nullptr;
    const bool readOnly = e->isReadOnly();
    const tCaret caret = Caret();
    const int label = LabelAtCaret(caret);
    const bool onSection = label >= 0 && IsSectionLabel(*caret.list, label);
    const bool onVariable = label >= 0 && IsVariableLabel(*caret.list, label);
    const QMimeData *clip = QApplication::clipboard()->mimeData();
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

bool T_Editor::OpenTemplate(const QString &iFileName)
{
    TRichEditor *e = ActiveEditor();
    if (m_multiEdit && (!info(e).isNew || e->document()->isModified()))
        e = addEditor();
    QString error;
    const tLoadResult r = LoadTemplateFile(e->Document(), iFileName, m_options, &error);
    if (r == tLoadResult::Failed)
        return false;
    e->setReadOnly(r == tLoadResult::Unreadable);
    DocInfo &d = info(e);
    d.fileName = QFileInfo(iFileName).absoluteFilePath();
    d.format = FileFormatByExtension(iFileName, m_options.MainFilter);
    d.isNew = false;
    e->document()->setModified(false);
    // Undo cannot take the opened template apart again.
    e->document()->clearUndoRedoStacks();
    e->document()->clearUndoRedoStacks();
    e->moveCursor(QTextCursor::Start);
    if (m_source)
        m_source->UpdateStyle(&e->Document());
    if (r == tLoadResult::Ok) {
        setupLabels(e->Document());
        ::SaveStyle(e->Document().styles(), iFileName);
    }
    rememberRecent(d.fileName, d.format);
    updateTab(e);
    UpdateActions();
    if (r == tLoadResult::Unreadable)
        ShowError(error);
    return true;
}

bool T_Editor::EditTemplate(const QString &iFileName)
{
    if (!OpenTemplate(iFileName)) {
        ShowError(Format(QStringLiteral("Šablonu \"%s\" nelze otevřít."), {iFileName}));
        return false;
    }
    m_saved = false;
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!isVisible())
            loop.quit();
    });
    poll.start(100);
    loop.exec();
    setWindowModality(Qt::NonModal);
    return m_saved;
}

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
    const tSaveResult r = SaveTemplateFile(e->Document(), target, m_options, m_source, &error);
    if (r == tSaveResult::Failed)
        ShowError(error);
    if (r != tSaveResult::Saved)
        return false;
    d.fileName = QFileInfo(target).absoluteFilePath();
    d.format = FileFormatByExtension(target, m_options.MainFilter);
    d.isNew = false;
    m_saved = true;
    e->document()->setModified(false);
    rememberRecent(d.fileName, d.format);
    updateTab(e);
    return true;
}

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
    e->Document().setUnreadable(LoadStatus::Ok, {});
    e->Document().page = PageSetup();
    e->setReadOnly(false);
    info(e) = DocInfo();
    e->document()->setModified(false);
    updateTab(e);
}

bool T_Editor::CanCloseActive()
{
    TRichEditor *e = ActiveEditor();
    if (!e || !e->document()->isModified())
        return true;
    const int answer = Ask(QStringLiteral("Potvrzení"),
                           Format(QStringLiteral("Uložit změny v dokumentu \"%s\"?"), {tsEditors->tabText(tsEditors->currentIndex())}));
    if (answer == mrYes) {
        if (info(e).isNew) {
            saveAsDialog();
            return !e->document()->isModified();
        }
        return SaveActive();
    }
    return answer == mrNo;
}

void T_Editor::CloseActive()
{
    TRichEditor *e = ActiveEditor();
    if (tsEditors->count() < 2 || !e)
        return;
    m_docs.remove(e);
    tsEditors->removeTab(tsEditors->indexOf(e));
    e->deleteLater();
}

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
    m_closing = true;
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

void T_Editor::fillRecentMenu()
{
    mnRecent->clear();
    for (const tRecentFile &f : std::as_const(m_recent)) {
        QAction *a = mnRecent->addAction(RecentCaption(f.fileName));
        a->setToolTip(f.fileName);
        connect(a, &QAction::triggered, this, [this, f] { guarded([this, f] { openRecent(f); }); });
    }
    mnRecent->setEnabled(!m_recent.isEmpty());
}

void T_Editor::openRecent(const tRecentFile &file)
{
    if (!m_multiEdit && !CanCloseActive())
        return;
    if (!OpenTemplate(file.fileName))
        ShowError(Format(QStringLiteral("Soubor \"%s\" nelze otevřít."), {file.fileName}));
}

void T_Editor::openDialog()
{
    const QString name = QFileDialog::getOpenFileName(this, QStringLiteral("Otevřít"), QFileInfo(ActiveFile()).path(),
                                                      m_options.DialogFilter());
    if (name.isEmpty())
        return;
    if (!m_multiEdit && !CanCloseActive())
        return;
    if (!OpenTemplate(name))
        ShowError(Format(QStringLiteral("Soubor \"%s\" nelze otevřít."), {name}));
}

void T_Editor::saveAsDialog()
{
    QString name = QFileDialog::getSaveFileName(this, QStringLiteral("Uložit jako"), ActiveFile(), m_options.DialogFilter());
    if (name.isEmpty())
        return;
    if (QFileInfo(name).suffix().isEmpty())
        name += u'.' + m_options.MainExt;
    SaveActive(name);
}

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

QWidget *T_Editor::DockDefineEditor(QWidget *aControl)
{
    if (!aControl) {
        pnExternal->hide();
        m_docked = nullptr;
        return nullptr;
    }
    QWidget *former = aControl->parentWidget();
    pnExternal->layout()->addWidget(aControl);
    aControl->show();
    m_docked = aControl;
    pnExternal->setVisible(actions[QStringLiteral("acDefinice")]->isChecked());
    return former;
}

void T_Editor::DefineEditorHided()
{
    if (!m_closing)
        actions[QStringLiteral("acDefinice")]->setChecked(false);
}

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

void T_Editor::InsertSection()
{
    int pos = -1;
    if (m_commands.InsertSection(Caret(), &pos)) {
        QTextCursor c = ActiveEditor()->textCursor();
        c.setPosition(pos);
        ActiveEditor()->setTextCursor(c);
    }
}

void T_Editor::EditSection()
{
    const tCaret caret = Caret();
    m_commands.EditSection(caret, LabelAtCaret(caret));
}

void T_Editor::DeleteSection()
{
    const tCaret caret = Caret();
    const int label = LabelAtCaret(caret);
    if (label < 0)
        return;
    // The body that would go is shown selected while the question is asked.
    const QPair<int, int> range = m_commands.SectionRange(caret, label, TemplateMessage::DeleteNotClosed);
    QTextCursor sel = ActiveEditor()->textCursor();
    sel.setPosition(range.first);
    sel.setPosition(range.second, QTextCursor::KeepAnchor);
    ActiveEditor()->setTextCursor(sel);
    int pos = -1;
    const bool done = m_commands.DeleteSectionAsked(
        caret, label, [this](const QString &text) { return Ask(QStringLiteral("Potvrzení"), text); }, &pos);
    QTextCursor c = ActiveEditor()->textCursor();
    c.setPosition(done ? pos : range.first);
    ActiveEditor()->setTextCursor(c);
}

void T_Editor::CutSection()
{
    const tCaret caret = Caret();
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
    if (!StartProgram(tool, {QStringLiteral("--utf8"), QStringLiteral("--attach"), ActiveFile()}))
        throw Exception(QStringLiteral("Poštovní program nelze spustit (xdg-email)."));
}

std::function<bool(const QString &fileName, QString &oldFile)> &RestoreFromHistoryProc()
{
    static std::function<bool(const QString &, QString &)> proc;
    return proc;
}

void T_Editor::RestoreTemplate()
{
    const QString file = ActiveFile();
    QString old;
    if (file.isEmpty() || !RestoreFromHistoryProc() || !RestoreFromHistoryProc()(file, old) || old.isEmpty())
        return;
    if (ActiveEditor()->document()->isModified() && !SaveActive())
        return;
    BackupToHistory(file, true, QString());
    QFile::remove(file + QStringLiteral(".restore"));
    if (!QFile::copy(old, file + QStringLiteral(".restore")))
        throw Exception(Format(QStringLiteral("Soubor \"%s\" nelze obnovit."), {file}));
    QFile::remove(file);
    QFile::rename(file + QStringLiteral(".restore"), file);
    ActiveEditor()->document()->setModified(false);
    if (!OpenTemplate(file))
        throw Exception(Format(QStringLiteral("Šablonu \"%s\" nelze otevřít."), {file}));
}

void T_Editor::editorDoubleClick(int position)
{
    TRichEditor *e = ActiveEditor();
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

bool T_Editor::editorCtrlClick(int position)
{
    if (!m_source)
        return false;
    TRichEditor *e = ActiveEditor();
    const tCaret caret = CaretAt(e->Document(), RichPart::Body, position, position);
    const int label = LabelAtCaret(caret);
    if (label < 0 || !caret.list->label(label).tag.startsWith(kFilePrefix))
        return false;
    const QString name = m_source->GetIncludeFileName(LabelDefine(*caret.list, label));
    if (name.isEmpty() || !QFileInfo::exists(name))
        return false;
    if (!m_multiEdit && !CanCloseActive())
        return true;
    OpenTemplate(name);
    return true;
}

void T_Editor::contextMenu(const QPoint &globalPos)
{
    TRichEditor *e = ActiveEditor();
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
    std::unique_ptr<QMenu> standard(e->createStandardContextMenu(e->viewport()->mapFromGlobal(globalPos)));
    menu.addActions(standard->actions());
    menu.exec(globalPos);
}

bool T_Editor::eventFilter(QObject *watched, QEvent *event)
{
    TRichEditor *e = ActiveEditor();
    if (!e || (watched != e->viewport() && watched != e))
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonDblClick: {
        auto *me = static_cast<QMouseEvent *>(event);
        const int pos = e->cursorForPosition(me->position().toPoint()).position();
        const tCaret caret = CaretAt(e->Document(), RichPart::Body, pos, pos);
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
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}
