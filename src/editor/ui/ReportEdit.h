#pragma once

#include "ReportChapters.h"

#include <QWidget>

#include <functional>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TRichEditor;

// The page "Texty pro PBŘ" of a project: the chapters of the template's
// structure as a tree and the editor of the chosen chapter's text. The
// texts live in the project; the frame reads and writes them through the
// two procedures, keyed by the chapter editor name, as packed native text.
class TReportEdit : public QWidget
{
    Q_OBJECT
    // The text store keys the chapter editor by chapter (UniqueEditorName).
    Q_PROPERTY(QString EditorName READ EditorName)
    // The status bar names the chapter's variable, not the shared editor.
    Q_PROPERTY(QString ActiveEditor READ ActiveEditor)

public:
    using ReadProc = std::function<QString(const QString &name, bool perBuilding)>;
    using WriteProc = std::function<void(const QString &name, bool perBuilding, const QString &text)>;
    using EmptyProc = std::function<void(const QString &name, bool perBuilding)>;

    TReportEdit(const QString &templateFile, ReadProc read, WriteProc write, QWidget *parent = nullptr);
    ~TReportEdit() override;

    void InitEditor(const QString &templateFile);
    void UpdateEditor(int stupenDokumentace, int typVystupu, int typStavby, int typObjektu);
    void LoadEditor(QTreeWidgetItem *node = nullptr);
    void SaveEditor();
    void ClearEditor();
    void SaveEmptyData(const EmptyProc &write) const;
    void FillDemoTexts(bool stavebniObjekt);
    QString NameReader(const QString &name) const;
    QString ActiveEditor() const { return m_editor; }
    QString EditorName() const { return QStringLiteral("T_MainVyp.") + m_editor; }
    QString LastEditor() const;
    void SetLastEditor(const QString &guid);
    QString Budova() const { return m_budova; }
    void SetBudova(const QString &budova) { m_budova = budova; }
    QString Title() const;
    bool EditorShown() const;
    QTreeWidget *Tree() const { return m_tree; }
    TRichEditor *Editor() const { return m_text; }

    // Tells the user that chapters nested too deep are not shown; by default
    // the program's message box, once the window is back in its event loop.
    std::function<void(const QString &text)> ShowError;
    // The content of a template section dropped on the chapter's text, in
    // the native format; by default the template editor's (GetSection).
    std::function<QByteArray(const QString &section)> SectionContent;
    // The drag format of a template section: its name.
    static const char *const kSectionMime;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // The user changed the shown chapter's text (not a chapter being loaded).
    void textEdited();

private:
    void initTree();
    QTreeWidgetItem *nodeOfGuid(const QString &guid) const;
    int rowOf(const QTreeWidgetItem *node) const;

    tStructTable m_struct;
    QHash<QString, QString> m_names;
    ReadProc m_read;
    WriteProc m_write;
    QString m_template, m_editor, m_budova;
    bool m_so = false;
    bool m_changed = false;
    bool m_loading = false;
    QTreeWidget *m_tree = nullptr;
    QLabel *m_title = nullptr;
    TRichEditor *m_text = nullptr;
};
