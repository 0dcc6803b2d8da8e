/*
 * Shows the chapters of a report template as a tree and edits the text of the chosen one.
 * InitEditor unpacks the structure table from the template and initTree makes the items, which
 * carry their table row; a change of the current item stores the old text through the write
 * procedure and fetches the new one through the read procedure. m_editor and m_so are the key of
 * the text now in the editor, so a text has to be stored before they move on. m_loading marks
 * changes made by code rather than by the user, and m_changed tells whether there is anything to
 * write.
 */
#include "ReportEdit.h"

#include "ChapterTreeWidget.h"

#include "Errors.h"
#include "NativeFormat.h"
#include "Packing.h"
#include "ReportChapters.h"
#include "RichDocument.h"
#include "RichEditor.h"
#include "ShowDialog.h"
#include "StyleChoice.h"
#include "StyleTemplates.h"
#include "T_EditorFiles.h"
#include "T_Editor.h"
#include "TemplateFormat.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTextCursor>
#include <QTimer>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The chapters are written in the introduction page's text styles, as the
// settings dialog stored them.
void loadUvodTextStyles(TRichEditor &editor)
{
    // Only the text styles are taken over. When nothing can be loaded the editor keeps the styles
    // it has.
    RichStyleSheet stored;
    if (LoadStyle(stored, UvodStyleName()))
        editor.Document().styles().textStyles = stored.textStyles;
}

} // namespace

namespace {
// The item data holds the row in m_struct, not the chapter's ID, so the items are valid only for
// the table they were made from; InitEditor therefore rebuilds the tree after replacing it.
constexpr int kRowRole = Qt::UserRole;
}

// The payload is the section's name in UTF-8, as eventFilter decodes it; a drag source has to
// encode it the same way.
const char *const TReportEdit::kSectionMime = "application/x-velodan-template-section";

// The two hooks get their defaults before InitEditor runs, because building the tree may already
// report an error. The read procedure is also called from here, when the first chapter is
// selected, so whatever it uses must be ready before this object is made.
TReportEdit::TReportEdit(const QString &templateFile, ReadProc read, WriteProc write, QWidget *parent)
    : QWidget(parent), m_read(std::move(read)), m_write(std::move(write))
{
    setObjectName(QStringLiteral("ReportEdit"));
    // This widget is the timer's context, so a message still waiting is dropped when the widget
    // goes first.
    ShowError = [this](const QString &text) {
        QTimer::singleShot(0, this, [text] {
            ShowDialogMessage(QStringLiteral("Chyba"), text, QString(), MB_OK | MB_ICONEXCLAMATION);
        });
    };
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *split = new QSplitter(Qt::Horizontal);
    m_tree = new QTreeWidget;
    m_tree->setObjectName(QStringLiteral("tvStruct"));
    m_tree->setHeaderHidden(true);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->header()->setStretchLastSection(true);
    // Saving comes first: LoadEditor overwrites m_editor and m_so, and the old text would then be
    // written under the new chapter's name. While initTree clears and fills the tree the signal is
    // ignored.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (m_loading)
            return;
        SaveEditor();
        LoadEditor(current);
    });
    split->addWidget(m_tree);
    auto *right = new QWidget;
    auto *rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("pnNadpis"));
    m_title->setStyleSheet(QStringLiteral("QLabel { background: #dfe6ee; padding: 4px; font-weight: bold; }"));
    rl->addWidget(m_title);
    m_text = new TRichEditor;
    m_text->setObjectName(QStringLiteral("RVEditor"));
    // Without an open template editor the content is empty, and the drop is then refused.
    SectionContent = [](const QString &section) {
        T_Editor *editor = T_Editor::ExistingInstance();
        tDefine d;
        d.Name = section;
        return editor ? static_cast<IEditor *>(editor)->GetSection(d) : QByteArray();
    };
    // A template section dragged from the definition panel drops its text.
    m_text->viewport()->installEventFilter(this);
    // Text put in by LoadEditor or FillDemoTexts also changes the document; m_loading keeps it
    // from counting as typing.
    connect(m_text, &TRichEditor::Edited, this, [this] {
        if (m_loading)
            return;
        m_changed = true;
        emit textEdited();
    });
    rl->addWidget(m_text, 1);
    // A chapter without an editor keeps its title at the top.
    rl->addStretch();
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({260, 640});
    layout->addWidget(split);
    // Comes last because it fills the tree, the title and the editor made above.
    InitEditor(templateFile);
}

// Handles drags of template sections over the text. Other formats return false and so reach the
// editor's own drag handling; for sections true is returned, accepted or not, so that the editor
// does not treat them a second time.
bool TReportEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_text->viewport())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *e = static_cast<QDragMoveEvent *>(event);
        if (!e->mimeData()->hasFormat(QLatin1String(kSectionMime)))
            return false;
        // A hidden editor belongs to a chapter without a text of its own, so there is nothing to
        // drop into.
        if (m_text->isReadOnly() || m_text->isHidden()) {
            e->ignore();
        } else {
            e->acceptProposedAction();
            // The caret follows the mouse to show where the section would land.
            m_text->setTextCursor(m_text->cursorForPosition(e->position().toPoint()));
        }
        return true;
    }
    case QEvent::Drop: {
        auto *e = static_cast<QDropEvent *>(event);
        if (!e->mimeData()->hasFormat(QLatin1String(kSectionMime)))
            return false;
        const QString section = QString::fromUtf8(e->mimeData()->data(QLatin1String(kSectionMime)));
        const QByteArray content = SectionContent ? SectionContent(section) : QByteArray();
        // An unknown or empty section is refused but still counts as handled here.
        if (content.isEmpty() || m_text->isReadOnly()) {
            e->ignore();
            return true;
        }
        QTextCursor c = m_text->cursorForPosition(e->position().toPoint());
        // Ctrl starts the text on a paragraph of its own, Ctrl+Shift leaves
        // an empty one before it.
        const Qt::KeyboardModifiers m = e->modifiers();
        // No key gives 0 breaks, Ctrl 1 and Ctrl+Shift 2; Shift alone stays at 0.
        const int breaks = (m & Qt::ControlModifier) ? ((m & Qt::ShiftModifier) ? 2 : 1) : 0;
        // One edit block joins the new paragraphs and the section, so that a single undo takes
        // back the whole drop.
        c.beginEditBlock();
        for (int i = 0; i < breaks; ++i)
            c.insertBlock();
        NativeFormat::InsertFragment(m_text->Document(), c, content);
        c.endEditBlock();
        m_text->setTextCursor(c);
        e->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}

TReportEdit::~TReportEdit()
{
    // The editor empties its document as it goes and says so; by then this
    // is no longer a whole TReportEdit.
    if (m_text)
        disconnect(m_text, nullptr, this, nullptr);
    if (m_tree)
        disconnect(m_tree, nullptr, this, nullptr);
}

// Takes over another template's structure. m_struct is emptied first and replaced only by a table
// that unpacked whole, so an unreadable file gives an empty tree and not the previous template's
// chapters. A caller with unsaved text runs SaveEditor beforehand, because an empty structure
// clears m_editor and without a name nothing is written.
void TReportEdit::InitEditor(const QString &templateFile)
{
    m_template = templateFile;
    m_struct = tStructTable();
    QFile f(templateFile);
    if (f.open(QIODevice::ReadOnly)) {
        RichDocument doc;
        if (NativeFormat::Load(doc, f.readAll()) == LoadStatus::Ok) {
            tStructTable t;
            // A damaged structure shows no chapters rather than stopping the window.
            if (UnpackReportStruct(doc.property(TemplateProperty::ReportStruct), t))
                m_struct = t;
        }
    }
    // Maps editor names to chapter names for NameReader. If two rows give the same editor name,
    // the later row wins.
    m_names.clear();
    for (int r = 0; r < m_struct.rowCount(); ++r)
        m_names.insert(ChapterEditorName(m_struct, r), m_struct.value(r, QStringLiteral("Jmeno")).toString());
    initTree();
}

// Rebuilds the tree from m_struct and selects the first chapter, which loads its text.
void TReportEdit::initTree()
{
    m_loading = true;
    m_tree->clear();
    bool tooDeep = false;
    // Rows grouped by the ID of their parent; key 0 holds the top-level chapters, which is where
    // the work list starts.
    const QHash<int, QList<int>> shown = ShownChapterRows(m_struct, &tooDeep);
    // A work list, not recursion, and each chapter's sub-chapters once: a
    // damaged structure may give two chapters one ID.
    QSet<int> filled;
    QList<std::pair<QTreeWidgetItem *, int>> pending{{nullptr, 0}};
    while (!pending.isEmpty()) {
        // Taking from the end does not disturb the order of siblings, as the sub-chapters of one
        // parent are appended together in a single pass.
        const auto [parent, id] = pending.takeLast();
        if (filled.contains(id))
            continue;
        filled.insert(id);
        for (int r : shown.value(id)) {
            auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
            item->setText(0, m_struct.value(r, QStringLiteral("Jmeno")).toString());
            item->setData(0, kRowRole, r);
            item->setIcon(0, ChapterStateIcon(m_struct.value(r, QStringLiteral("Ikona")).toInt()));
            // ID 0 stands for the root, so a chapter carrying it cannot have sub-chapters and
            // stays a leaf.
            const int childId = m_struct.value(r, QStringLiteral("ID")).toInt();
            if (childId != 0)
                pending.append({item, childId});
        }
    }
    m_tree->expandAll();
    // Must be off before the selection below, since the current item's handler is what loads the
    // first chapter.
    m_loading = false;
    if (tooDeep && ShowError)
        ShowError(ChapterDepthMessage());
    if (m_tree->topLevelItemCount()) {
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
    } else {
        // With no chapter left the name is emptied too, which makes SaveEditor do nothing.
        m_editor.clear();
        m_title->clear();
        m_text->hide();
    }
}

// Gives -1 for no node, so callers can tell that apart from row 0.
int TReportEdit::rowOf(const QTreeWidgetItem *node) const
{
    return node ? node->data(0, kRowRole).toInt() : -1;
}

// Hides the chapters the settings leave out; hiding an item also takes its sub-chapters out of
// sight. The items stay in the tree, so a hidden chapter can still be the current one and keep its
// text in the editor. InitEditor makes new, visible items, so the filter has to be applied again
// after it.
void TReportEdit::UpdateEditor(int stupenDokumentace, int typVystupu, int typStavby, int typObjektu)
{
    const tChapterFilters filters = tChapterFilters::FromItems(stupenDokumentace, typVystupu, typStavby, typObjektu);
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        (*it)->setHidden(!ChapterApplies(m_struct, rowOf(*it), filters));
}

// Shows a chapter, the current one if none is given; without any the editor stays as it is. It
// stores nothing and resets m_changed, so a caller that wants to keep typed text calls SaveEditor
// first.
void TReportEdit::LoadEditor(QTreeWidgetItem *node)
{
    if (!node)
        node = m_tree->currentItem();
    const int row = rowOf(node);
    if (row < 0)
        return;
    const QString nadpis = m_struct.value(row, QStringLiteral("Nadpis")).toString();
    // With building "A" and heading "Stavba" the title reads "A: Stavba"; without a building it is
    // the heading alone.
    m_title->setText(m_budova.isEmpty() ? nadpis : QStringLiteral("%1: %2").arg(m_budova, nadpis));
    m_loading = true;
    // Only content type 1 has a text edited here. Other chapters show their title, and the empty
    // m_editor keeps SaveEditor from writing anything for them.
    if (m_struct.value(row, QStringLiteral("TypObsahu")).toInt() == 1) {
        m_editor = ChapterEditorName(m_struct, row);
        m_so = m_struct.value(row, QStringLiteral("StavebniObjekt")).toBool();
        const QString packed = m_read ? m_read(m_editor, m_so) : QString();
        QByteArray bytes;
        try {
            bytes = UnpackHexToStream(packed);
        } catch (const Exception &) {
            bytes.clear();   // a damaged text opens empty; the stored one is kept until the user writes
        }
        loadUvodTextStyles(*m_text);
        m_text->LoadNative(bytes);
        m_text->show();
        m_text->StartLiveSpelling();
        m_title->setToolTip(QStringLiteral("%1 - %2").arg(m_title->text(), m_editor));
    } else {
        m_editor.clear();
        m_text->hide();
        m_title->setToolTip(QString());
    }
    m_loading = false;
    m_changed = false;
}

// Asks whether the editor itself was hidden, not whether it can be seen now, so the answer holds
// while the whole page lies behind another tab.
bool TReportEdit::EditorShown() const
{
    return !m_text->isHidden();
}

QString TReportEdit::Title() const
{
    return m_title->text();
}

// Writes the shown text if it was changed, has a name and there is a write procedure. An empty
// document is stored as an empty string instead of a packed empty one.
void TReportEdit::SaveEditor()
{
    if (!m_changed || m_editor.isEmpty() || !m_write)
        return;
    m_write(m_editor, m_so, m_text->IsDocumentEmpty() ? QString() : PackStreamToHex(m_text->SaveNative()));
    // Stored: the next save has nothing new to write until the user types.
    m_changed = false;
}

// The emptied text is marked as changed, so the next SaveEditor stores an empty string; until then
// the project keeps the old text.
void TReportEdit::ClearEditor()
{
    m_text->clear();
    m_changed = true;
}

// Calls write for each chapter with a text of its own, sub-chapters before their parent and those
// hidden by the filter too. It passes on just the key; what to do with it is up to the caller. A
// table without an ID column, such as the one left by an unreadable template, gives no calls.
void TReportEdit::SaveEmptyData(const EmptyProc &write) const
{
    if (!write || m_struct.indexOf(QStringLiteral("ID")) < 0)
        return;
    std::function<void(QTreeWidgetItem *)> visit = [&](QTreeWidgetItem *node) {
        for (int i = 0; i < node->childCount(); ++i)
            visit(node->child(i));
        const int row = rowOf(node);
        if (row >= 0 && m_struct.value(row, QStringLiteral("TypObsahu")).toInt() == 1)
            write(ChapterEditorName(m_struct, row), m_struct.value(row, QStringLiteral("StavebniObjekt")).toBool());
    };
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        visit(m_tree->topLevelItem(i));
}

// Replaces the stored texts of the chapters whose "StavebniObjekt" flag matches by sample lines.
// The one editor is used for all of them: m_editor and m_so are pointed at each chapter in turn
// and SaveEditor stores the result under that key. Text being typed has to be stored before the
// call.
void TReportEdit::FillDemoTexts(bool stavebniObjekt)
{
    QTreeWidgetItem *focused = m_tree->currentItem();
    std::function<void(QTreeWidgetItem *)> visit = [&](QTreeWidgetItem *node) {
        for (int i = 0; i < node->childCount(); ++i)
            visit(node->child(i));
        const int row = rowOf(node);
        if (row < 0 || m_struct.value(row, QStringLiteral("TypObsahu")).toInt() != 1
            || m_struct.value(row, QStringLiteral("StavebniObjekt")).toBool() != stavebniObjekt)
            return;
        m_editor = ChapterEditorName(m_struct, row);
        m_so = stavebniObjekt;
        QString text = QStringLiteral("Editor: %1\r\n").arg(m_editor);
        const QString line = m_struct.value(row, QStringLiteral("Jmeno")).toString()
            + (stavebniObjekt ? u' ' + m_budova : QString()) + QStringLiteral("\r\n");
        for (int i = 0; i < 12; ++i)
            text += line;
        m_loading = true;
        // The editor makes paragraphs of line feeds.
        m_text->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QTextCursor all(m_text->document());
        // The whole text is selected so that the first style template applies to every paragraph
        // of it.
        all.select(QTextCursor::Document);
        ApplyStyleTemplate(m_text->Document(), all, StyleTemplates(m_text->Document().styles()).value(0));
        m_loading = false;
        // Set by hand, because the editor's signal was ignored during loading and SaveEditor would
        // otherwise find nothing to write.
        m_changed = true;
        SaveEditor();
    };
    m_loading = true;
    loadUvodTextStyles(*m_text);
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        visit(m_tree->topLevelItem(i));
    m_loading = false;
    if (focused)
        m_tree->setCurrentItem(focused);
    // Called directly since selecting an item that is already current sends no signal, and the
    // editor still holds the last sample.
    LoadEditor(focused);
}

// A name without a chapter comes back unchanged.
QString TReportEdit::NameReader(const QString &name) const
{
    return m_names.value(name, name);
}

// The GUID is used rather than the row, as it can be looked up again after another template's
// table has taken the old one's place.
QString TReportEdit::LastEditor() const
{
    const int row = rowOf(m_tree->currentItem());
    return row < 0 ? QString() : m_struct.value(row, QStringLiteral("GUID")).toString();
}

QTreeWidgetItem *TReportEdit::nodeOfGuid(const QString &guid) const
{
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (m_struct.value(rowOf(*it), QStringLiteral("GUID")).toString().compare(guid, Qt::CaseInsensitive) == 0)
            return *it;
    return nullptr;
}

// Selects the chapter with this GUID, which stores the shown text and loads the new one. An empty
// or unknown GUID leaves the selection alone.
void TReportEdit::SetLastEditor(const QString &guid)
{
    if (guid.isEmpty())
        return;
    if (QTreeWidgetItem *node = nodeOfGuid(guid)) {
        // Opens the chapter and its parents up to the root, so that the selected item can be seen.
        for (QTreeWidgetItem *p = node; p; p = p->parent())
            p->setExpanded(true);
        m_tree->setCurrentItem(node);
    }
}
