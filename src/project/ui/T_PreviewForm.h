#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class PageView;
class PagedDocument;
class QAbstractScrollArea;
class QAction;
class QActionGroup;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QSpinBox;
class QStackedWidget;
class QToolBar;
class TFindReplaceDialog;
class TRichEditor;
class RichDocument;

// "Náhled": the report window of one project. It holds the generated report,
// lets the user edit it, shows it page by page, saves it as a protocol, RTF,
// PDF or office file, opens the last protocol or RTF again, prints it, mails
// it and refreshes its table of contents. The project window docks its
// working parts into the page "Kompletní PBŘ".
class T_PreviewForm : public QWidget
{
    Q_OBJECT
public:
    enum class SaveMode { Open, Mail };

    explicit T_PreviewForm(QWidget *parent = nullptr);
    ~T_PreviewForm() override;

    RichDocument &Document() const;

    // The report's base name (results folder + project file name); sets
    // FJeFile by the chosen format.
    QString ActiveFile() const { return FActiveFile; }
    void SetActiveFile(const QString &fileName);
    bool JeFile() const { return FJeFile; }

    // Moves the working parts into W (back into the form with none).
    void DockTo(QWidget *W);
    bool Docked() const;

    int Posun() const { return m_posun; }
    void SetPosun(int posun);

    // The chosen output format (the index of the export list).
    int FormatIndex() const;

    // Writes the report in the chosen format under FileName's base name and
    // opens the written file (not a protocol) or mails it; a failure shows
    // "Chyba při uložení souboru "%s"" and changes nothing else.
    bool SaveDocument(const QString &FileName, SaveMode mode);
    void SaveAs();
    // Loads the protocol or RTF file of ActiveFile into the editor.
    bool OpenReport();
    void RefreshContents();
    // Shows the pages (true) or the editable text.
    void ShowPages(bool pages);
    bool ShowingPages() const;
    // Finds Text from the caret on with the find dialog's options (case,
    // whole words, direction); says so when there is none.
    void Find(const QString &text);
    // The find dialog ("Najít..."), made at its first use.
    TFindReplaceDialog *fd = nullptr;

    // Browsing with the scroll bars' buttons: the object the arrows move to
    // (BrowseObject's index; -1 none chosen, pages), the move itself, and the
    // choice, which moves at once (the find text: asks for the text first).
    int VToolButtonIndex = -1;
    void Browse(bool forward);
    void ChooseBrowseObject(int index);
    // The horizontal scroll bar's layouts: the text wrapped at the page's
    // width, at the window's width, or the pages as printed.
    enum class Layout { Draft, Web, Print };
    void SetLayout(Layout layout);
    Layout CurrentLayout() const;
    void Print(bool quick);
    void PageSetup();

    // The owner's project data for a protocol (ReadDataString).
    std::function<QByteArray()> ReadDataString;
    // Where the page offset goes too (the template editor's).
    std::function<void(int)> PosunChanged;
    // The user set "Číslovat od strany" (not the program).
    std::function<void()> StartPageEdited;
    // Seams: the default application, the mail program, messages, the
    // save dialog (empty: cancelled).
    std::function<bool(const QString &path)> OpenInApplication;
    std::function<bool(const QString &program, const QStringList &arguments)> StartProgram;
    std::function<void(const QString &caption, const QString &text)> ShowMessage;
    std::function<QString(const QString &proposed, const QString &filter)> SaveDialog;
    // The status bar of the window the report is shown in.
    std::function<void(const QString &text)> ShowStatus;

    QWidget *pnWork = nullptr;       // what docks
    QToolBar *acttb2 = nullptr;
    QToolBar *acttb3 = nullptr;
    QToolBar *acttb4 = nullptr;
    QComboBox *cbExport = nullptr;
    QSpinBox *edStartPage = nullptr;
    QProgressBar *pb = nullptr;
    TRichEditor *Editor = nullptr;
    PageView *pvPages = nullptr;
    QStackedWidget *stView = nullptr;
    QHash<QString, QAction *> actions;

    // The page view and printing of the report.
    PagedDocument &Paged() const { return *m_paged; }

private:
    void buildToolBar();
    void buildScrollBarButtons(QAbstractScrollArea *area);
    void updateBrowseHints();
    void updateActions();
    void formatChosen();
    QAction *add(const char *name, const QString &caption, const QString &hint = QString());

    std::unique_ptr<PagedDocument> m_paged;
    QPointer<QWidget> m_work;
    QString FActiveFile;
    bool FJeFile = false;
    int m_posun = 0;
    QString m_findText;
    bool m_findFound = false;
    QActionGroup *m_browseChoice = nullptr;
    QActionGroup *m_layouts = nullptr;
};
