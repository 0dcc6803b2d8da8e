#pragma once

#include "CloseQuery.h"
#include "ReportStructStore.h"
#include "RichDocument.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSplitter;
class QTabWidget;
class QTableWidget;
class QTimer;
class PagedDocument;
class PageView;
class TPageRuler;
class TChapterTreeWidget;
class TCheckListBox;
class TRichEditor;
class Tdm;

// The questions the structure window asks; tests answer them.
struct tReportStructPrompts
{
    // Yes/No with the warning icon, No preselected.
    std::function<bool(const QString &text, const QString &caption)> ask;
    // Yes/No/Storno with the warning icon: 1 yes, 0 no, -1 Storno. Without
    // it, ask answers and Storno is never given.
    std::function<int(const QString &text, const QString &caption)> askOrCancel;
    // A name; false when cancelled. The dialog stays open (with a beep)
    // while accept refuses the text.
    std::function<bool(const QString &caption, const QString &prompt, QString &value,
                       const std::function<bool(const QString &)> &accept)> input;
    // An existing template file to load a structure from; empty when cancelled.
    std::function<QString(const QString &folder)> openTemplate;
    std::function<void(const QString &text)> error;
    // Ends the program as its close command does (open projects are offered
    // for saving first).
    std::function<void()> endProgram;
    static tReportStructPrompts Dialogs(QWidget *parent);
};

// "Struktura PBŘ": the chapters of the report as a tree, their
// descriptions, the predefined texts, and the templates built from them.
// Not modal; it deletes itself when closed.
class TReportStruct : public QMainWindow, public ICloseQuery
{
    Q_OBJECT

public:
    using Proc = std::function<void()>;
    TReportStruct(Tdm &dm, const QString &templateDir, Proc applyProc, Proc closeProc, bool buildNow = false,
                  const tReportStructPrompts *prompts = nullptr, QWidget *parent = nullptr);
    ~TReportStruct() override;

    bool StructChanged() const { return m_changed; }
    void SetStructChanged(bool changed);
    int ReportVersion() const { return m_store.ReportVersion; }
    QString TemplateFile() const { return m_templateFile; }
    QString SelectedTemplateFile() const;
    tReportStructStore &Store() { return m_store; }

    // The commands, also for the tests.
    void AddChapter();
    void DeleteChapter();
    void MoveLeft();
    void MoveRight();
    void MoveUp();
    void MoveDown();
    void InsertVariable();
    void BuildSelected();
    void AddTemplate();
    void DeleteTemplate();
    void RenameTemplate();
    void LoadStructure();
    void Refresh();
    void ChooseTemplate(int index);
    void LoadTree();
    int FocusedId() const;
    void FocusId(int id);

    // Chapters dragged onto or beside a node of the tree: stored at once
    // under their new parent, renumbered when the tree has been left alone
    // for a second or another chapter is focused. A drop into one of the
    // dropped chapters is refused.
    void DropChapters(const QList<int> &ids, int target, tDropPlace place);
    // A move awaits renumbering.
    bool MovePending() const { return m_movePending; }

    // True when the arguments hold the switch "build" ("-" or "/", any case).
    static bool HasBuildSwitch(const QStringList &arguments);

    // Where the window keeps its size and position, the width of the tree
    // and of its name column, and the page shown.
    static const QString SettingsKey;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool openQueries();
    void buildUi();
    QWidget *buildStructPage();
    QWidget *buildDefinePage();
    void fillTemplates(const QString &select = QString());
    void loadFromFile(const QString &fileName);
    void buildInto(const QString &fileName);
    void showChapter();
    void storeText();
    void fieldEdited(const QString &column, const QVariant &value);
    void applyTree(const std::function<void(tChapterTree &)> &move);
    QList<int> selectedIds() const;
    void updateActions();
    void fillDefines();
    void showDefine();
    void guard(const std::function<void()> &f);
    int imageOf(int id) const;
    void markMoved();
    void renumberMoved();
    void restoreLayout();
    void saveLayout();
    void showBuiltTemplate(const QString &fileName);
    // The question about unsaved changes of the structure, without closing.
    bool QueryClose() override;
    void ForgetCloseAnswer() override { m_discard = false; }

    Tdm &m_dm;
    tReportStructStore m_store;
    QString m_templateDir;
    QString m_caption;
    QString m_templateFile;
    Proc m_apply, m_close;
    tReportStructPrompts m_prompts;
    bool m_changed = false;
    // "Ne" was answered: the window closes without building the template.
    bool m_discard = false;
    bool m_loading = false;
    int m_editId = 0;
    QString m_defineGuid;

    QTabWidget *m_pages = nullptr;
    TChapterTreeWidget *m_tree = nullptr;
    QSplitter *m_split = nullptr;
    // The tree as shown; ahead of the stored numbers while a move awaits
    // renumbering.
    tChapterTree m_shown;
    bool m_movePending = false;
    QTimer *m_timerMoved = nullptr;
    bool m_layoutSaved = false;
    QComboBox *m_templates = nullptr;
    QLineEdit *m_jmeno = nullptr, *m_nadpis = nullptr, *m_editor = nullptr;
    QCheckBox *m_tisk = nullptr, *m_newPage = nullptr, *m_prazdne = nullptr, *m_tiskNadpisu = nullptr,
              *m_stavebni = nullptr;
    QComboBox *m_styl = nullptr, *m_typ = nullptr, *m_definice = nullptr, *m_oldEditor = nullptr;
    TCheckListBox *m_masks[4] = {};
    TRichEditor *m_popis = nullptr, *m_text = nullptr, *m_defineText = nullptr;
    // The last built template, on pages.
    RichDocument m_templateDoc;
    std::unique_ptr<PagedDocument> m_templatePages;
    PageView *m_templateView = nullptr;
    // Over the pages and at their left, in the unit of the template editor.
    TPageRuler *m_templateRulers[2] = {};
    QTableWidget *m_defines = nullptr;
    QAction *m_left = nullptr, *m_up = nullptr, *m_down = nullptr, *m_right = nullptr, *m_delete = nullptr,
            *m_insertVar = nullptr, *m_saveTemplate = nullptr, *m_deleteTemplate = nullptr,
            *m_renameTemplate = nullptr;
    bool m_textChanged = false;
    bool m_depthReported = false;
};

// Opens the window, or raises the one already open.
TReportStruct *ShowReportStruct(Tdm &dm, const QString &templateDir, TReportStruct::Proc applyProc,
                                TReportStruct::Proc closeProc, bool buildNow = false);
