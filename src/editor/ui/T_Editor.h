#pragma once

#include "EditInterfaces.h"
#include "EditorRuler.h"
#include "T_EditorFiles.h"
#include "TemplateCommands.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QSlider;
class QSplitter;
class QComboBox;
class QImage;
class QTimer;
class QTabWidget;
class QPrinter;
class QTextDocument;
class QTextEdit;
class QToolBar;
class QToolButton;
class PagedDocument;
class PageView;
class RichDocument;
class TFormatTools;
class TRichEditor;

// The history dialog of the program (the shell's), set at start-up: shows
// the copies of a file and gives the chosen one in oldFile.
std::function<bool(const QString &fileName, QString &oldFile)> &RestoreFromHistoryProc();

// "Editor": the window in which report templates and other rich-text
// documents are edited. One instance serves the program (EditorInstance);
// closing it only hides it. The project window binds itself as the data
// source; without one the template commands are disabled.
class T_Editor : public QMainWindow, public IEditor
{
    Q_OBJECT
public:
    explicit T_Editor(QWidget *parent = nullptr);
    ~T_Editor() override;

    // The one editor, made on first use.
    static T_Editor *EditorInstance();
    // The editor when it exists, without making one.
    static T_Editor *ExistingInstance();

    IDataSource *DataSource() const { return m_source; }
    // Keeps the data source and applies its options.
    void SetDataSource(IDataSource *source);
    void SetOption(const QStringList &options);
    const tEditorOptions &Options() const { return m_options; }

    QString ActiveFile() const;
    TRichEditor *ActiveEditor() const;
    RichDocument *ActiveDocument() const;
    int EditorCount() const;
    bool MultiEdit() const { return m_multiEdit; }

    // Loads a file into the active editor (a new tab in multi-document
    // mode); false without a message when it cannot be read. A document the
    // program cannot decode opens read-only.
    bool OpenTemplate(const QString &iFileName);
    // Opens the file and shows the window modally; true when the document was
    // saved meanwhile. A file that cannot be opened gives a message and false.
    bool EditTemplate(const QString &iFileName) override;
    bool OpenFile() override;
    QByteArray GetSection(const tDefine &define) override;
    bool GetTemplateProperty(QStringList &prop) override;

    // Saves the active document under fileName (its own name when empty);
    // false when the data source refused or writing failed (with a message).
    bool SaveActive(const QString &fileName = QString());
    void NewDocument();
    // Asks to save a modified document; false when the user cancels.
    bool CanCloseActive();
    void CloseActive();

    // Settings and styles of the active document.
    void SaveStyle(const QString &iFileName);
    void SavePageConfig(const QString &iSection);
    void LoadPageConfig(const QString &iSection, RichDocument *doc, bool iHeader);

    // The definition panel in the side panel; returns its former parent.
    QWidget *DockDefineEditor(QWidget *aControl) override;
    void DefineEditorHided() override;
    // The built-in variables; the page and the page count are those of the
    // active document where its caret stands, plus the page-number offset.
    tVarRecord GetVariable(const QString &aName, const QString &aDefine) override;

    // The hint of the label at a position of the active body (a section's
    // type and condition, a variable's type), empty elsewhere.
    QString LabelHintAt(int position, RichPart part = RichPart::Body) const;

    // The caret as the template commands see it: in the part being edited
    // (the body, or the header or footer while "Záhlaví a zápatí" shows
    // them and one of them was clicked last).
    tCaret Caret() const;
    RichPart CaretPart() const;
    // The editor of that part.
    QTextEdit *CaretEditor() const;
    tTemplateCommands &Commands() { return m_commands; }

    // Template commands (each guarded: faults are shown, not thrown).
    void InsertSection();
    void EditSection();
    void DeleteSection();
    void CutSection();
    void CopySection();
    void PasteSection();
    void InsertVariable();
    void EditVariable();
    void InsertFile();
    void InsertObsah();
    void SendByMail();
    void RestoreTemplate();
    void UpdateActions();

    // The word-processor tools of the window (font, paragraph, styles,
    // insert, tables, find), bound to the active editor.
    TFormatTools &Tools() const { return *m_tools; }
    // The zoom of the editors in per cent (25 to 500); text is laid out as on
    // a screen of that many times its resolution.
    int Zoom() const { return m_zoom; }
    void SetZoom(int percent);
    // "Šířka stránky" and "Celá stránka": the zoom at which the page's width
    // (or the whole page) fits the editor, with lines broken as on the page.
    enum class FitMode { None, PageWidth, FullPage };
    void FitPage(FitMode mode);
    FitMode Fit() const { return m_fit; }
    // Prints the active document: with the print dialog, or at once ("Rychlý tisk").
    void Print(bool quick);
    // The browse buttons: to the next or previous object of the kind chosen
    // (0 page, 1 table, 2 picture, 3 heading, 4 hyperlink, 5 found text).
    void Browse(bool forward);
    // Puts the caret at the start of a page (a click on its thumbnail).
    void GoToPage(int page);
    void SetBrowseObject(int index);
    int BrowseObjectIndex() const { return m_browse; }
    // "Strana %d z %d": the page of the caret and the page count, laid out
    // as the report will be; the status bar follows a moment after typing.
    void UpdatePageLabel();
    // The page of the caret and the page count of the active document, laid
    // out as the report will be; false when there is no readable document.
    bool ActivePage(int &page, int &count) const;
    // The window's place and size and the side panel kept in the settings
    // (registry key "Software\Tarmek Software\TemplateEditor").
    static const QString SettingsKey;
    void SaveLayout();
    // The unit the user measures pages in: the units box of the editor, or
    // as it was stored when the editor is not there; centimetres at first.
    static RulerUnit UnitInUse();

    // The page-number offset of generated documents.
    int Posun = 0;

    // Seams for tests: the program started for e-mail, the question boxes.
    std::function<bool(const QString &program, const QStringList &arguments)> StartProgram;
    std::function<int(const QString &caption, const QString &text)> Ask;
    std::function<void(const QString &text)> ShowError;
    // The file dialog of "Otevřít...": the folder and filter in, the chosen file out.
    std::function<QString(const QString &folder, const QString &filter)> OpenFileName;
    // The printing of laid-out pages; false when the printer failed.
    std::function<bool(QPrinter &printer, PagedDocument &paged, int from, int to)> PrintPages;
    // The text to search for, asked with a preset; *ok false when cancelled.
    std::function<QString(const QString &preset, bool *ok)> AskText;
    std::function<void(const QString &text)> ShowInfo;

    QTabWidget *tsEditors = nullptr;
    QWidget *pnExternal = nullptr;
    QSplitter *spExternal = nullptr;
    QSplitter *spParts = nullptr;
    QMenu *mnRecent = nullptr;
    QLabel *stPage = nullptr;
    QLabel *stPos = nullptr;
    // The control panel: the zoom shown and set.
    QWidget *pnControl = nullptr;
    QSlider *slZoom = nullptr;
    QLabel *lbZoom = nullptr;
    QComboBox *cbZoom = nullptr;
    // The ruler over the document and the units box that sets its unit.
    TEditorRuler *rlHorizontal = nullptr;
    QComboBox *cbUnits = nullptr;
    // The page thumbnails ("Miniatury stránek").
    PageView *pvThumbs = nullptr;
    // The middle browse button: what the browse buttons step through.
    QToolButton *btBrowse = nullptr;
    // The header and footer of the active document, shown by "Záhlaví a zápatí".
    QTabWidget *tsHeaderFooter = nullptr;
    QTextEdit *edHeader = nullptr;
    QTextEdit *edFooter = nullptr;
    QHash<QString, QAction *> actions;   // by object name

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct DocInfo
    {
        QString fileName;
        TemplateFileFormat format = TemplateFileFormat::Native;
        bool isNew = true;
    };

    void buildActions();
    void buildToolBars(const QHash<QString, QList<QAction *>> &groups);
    void bindActiveEditor();
    void applyZoom(TRichEditor *editor);
    void setZoom(int percent, FitMode mode);
    static void applySpecial(QTextDocument *doc, bool on);
    bool refreshThumbs(int &page, int &count);
    void buildBrowse(QHash<QString, QList<QAction *>> &groups);
    void restoreLayout();
    bool loadInto(TRichEditor *editor, const QString &iFileName);
    TRichEditor *addEditor();
    DocInfo &info(TRichEditor *editor);
    void updateTab(TRichEditor *editor);
    QIcon tabIcon(int image) const;
    void updateStatus();
    void setupLabels(RichDocument &doc);
    void rememberRecent(const QString &fileName, TemplateFileFormat format);
    void fillRecentMenu();
    void openRecent(const tRecentFile &file);
    void openDialog();
    void saveAsDialog();
    void applyHideSections();
    void guarded(const std::function<void()> &run);
    void showDefinice(bool on);
    void editorDoubleClick(int position);
    bool editorCtrlClick(int position);
    // The part whose editor (or its viewport) an event went to; false for others.
    bool partOf(QObject *watched, RichPart &part) const;
    QTextEdit *partEditor(RichPart part) const;
    void contextMenu(const QPoint &globalPos);
    bool editToc(tObsah &o);

    IDataSource *m_source = nullptr;
    tTemplateCommands m_commands{nullptr};
    tEditorOptions m_options;
    bool m_multiEdit = false;
    bool m_closing = false;
    bool m_saved = false;
    QPointer<QWidget> m_docked;
    // The user's width of the side panel, from the settings or a move.
    bool m_externalSized = false;
    QHash<TRichEditor *, DocInfo> m_docs;
    QList<tRecentFile> m_recent;
    TFormatTools *m_tools = nullptr;
    int m_zoom = 100;
    std::unique_ptr<QImage> m_zoomDevice;
    QTimer *m_pageTimer = nullptr;
    QList<QMetaObject::Connection> m_partConnections;
    bool m_shownOnce = false;
    bool m_partsMoved = false;
    // The part the user works in; the header and footer count only while shown.
    RichPart m_part = RichPart::Body;
    FitMode m_fit = FitMode::None;
    std::unique_ptr<RichDocument> m_thumbDoc;
    std::unique_ptr<PagedDocument> m_thumbPaged;
    int m_browse = 0;
    QString m_findText;
};
