/*
 * Lists the section and variable definitions found in the active editor's body as a two-group
 * tree, which serves to find labels and to drag sections into text. A tab switch or an edit
 * restarts one single-shot timer, and its timeout rebuilds the whole tree from the document. That
 * rebuild also connects the document in front, so a document's edits are followed only once it has
 * been listed. Each entry carries a flag telling section from variable, which the drag code reads,
 * while a double click leads back to the text by name alone.
 */
#include "DefinitionPanel.h"

#include "ItemList.h"
#include "ReportEdit.h"
#include "RichEditor.h"
#include "T_Editor.h"
#include "TemplateFormat.h"

#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// True on section items and false on variable items; the group captions never set it and so read
// as false.
constexpr int kSectionRole = Qt::UserRole + 1;

// Sections are dragged by name onto a chapter's text, which inserts their body.
class TDefinitionTree : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;

protected:
    QStringList mimeTypes() const override { return {QLatin1String(TReportEdit::kSectionMime)}; }
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override
    {
        // One drag carries one section: the first found among the items wins and the rest are
        // ignored.
        for (QTreeWidgetItem *item : items)
            if (item->data(0, kSectionRole).toBool()) {
                auto *data = new QMimeData;
                data->setData(QLatin1String(TReportEdit::kSectionMime), item->text(0).toUtf8());
                data->setText(item->text(0));
                return data;
            }
        // Without data Qt starts no drag at all.
        return nullptr;
    }
};

} // namespace

TDefinitionPanel::TDefinitionPanel(T_Editor *editor) : QWidget(editor), m_editor(editor)
{
    setObjectName(QStringLiteral("DefinitionPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *title = new QLabel(QStringLiteral("Definice šablony"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    m_tree = new TDefinitionTree(this);
    m_tree->setObjectName(QStringLiteral("tvDefinice"));
    m_tree->setDragEnabled(true);
    m_tree->setDragDropMode(QAbstractItemView::DragOnly);
    m_tree->setHeaderLabels({QStringLiteral("Název"), QStringLiteral("Typ"), QStringLiteral("Podmínka / popis")});
    m_tree->setRootIsDecorated(true);
    m_tree->header()->setStretchLastSection(true);
    layout->addWidget(m_tree, 1);
    m_refresh = new QTimer(this);
    // A start() while the timer runs begins the 500 ms anew, so a burst of typing ends in a single
    // rebuild after the last change.
    m_refresh->setSingleShot(true);
    m_refresh->setInterval(500);
    connect(m_refresh, &QTimer::timeout, this, &TDefinitionPanel::Refresh);
    // Group captions have no parent and name no label, so they are left out.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item->parent())
            goTo(item->text(0));
    });
    // Follows the tab in front and what is typed in it.
    connect(editor->tsEditors, &QTabWidget::currentChanged, m_refresh, qOverload<>(&QTimer::start));
    setMinimumWidth(220);
}

void TDefinitionPanel::Refresh()
{
    m_tree->clear();
    // The tree is already cleared here, so with no active editor it stays empty instead of showing
    // a former tab's entries.
    if (!m_editor || !m_editor->ActiveEditor())
        return;
    TRichEditor *e = m_editor->ActiveEditor();
    // Refresh meets the same document many times, and the unique connection keeps these from
    // piling up. Documents of other tabs stay connected; an edit there merely lists the active tab
    // again.
    connect(e->document(), &QTextDocument::contentsChanged, m_refresh, qOverload<>(&QTimer::start),
            Qt::UniqueConnection);
    const ItemList body(e->Document(), RichPart::Body);
    IDataSource *source = m_editor->DataSource();
    // A data source, when there is one, decides a section's type; otherwise the definition text
    // does.
    const SectionTypeOf typeOf = [source](const QString &define) {
        return source ? source->GetSectionType(define) : tDefine(define).TypeSection();
    };
    tDefineList sections, variables;
    GetSectionsList(body, sections, typeOf);
    GetVariablesList(body, variables);
    auto group = [this](const QString &caption, const tDefineList &list, bool section) {
        auto *top = new QTreeWidgetItem(m_tree, {QStringLiteral("%1 (%2)").arg(caption).arg(list.Count())});
        // Qt makes new items draggable, so the flag has to be taken off captions here and off
        // variables below.
        top->setFlags(top->flags() & ~Qt::ItemIsDragEnabled);
        for (int i = 0; i < list.Count(); ++i) {
            const tDefine *d = list.StringList(i);
            QString type = d->AsString(section ? QStringLiteral("TextS") : QStringLiteral("TextV"));
            // Only these two kinds of variable get a substitute for an empty type text; for others
            // the column stays empty.
            if (type.isEmpty() && !section && d->TypeValue() == tvObsah)
                type = QStringLiteral("obsah");
            else if (type.isEmpty() && !section && d->TypeValue() == tvFile)
                type = QStringLiteral("vložený soubor");
            const QString repeats = d->AsString(QStringLiteral("TypeVDs"));
            if (section && !repeats.isEmpty())
                type += QStringLiteral(" (%1)").arg(repeats);
            const QString detail = section ? d->Podminka() : d->Popis();
            auto *item = new QTreeWidgetItem(top, {d->Name, type, detail});
            item->setData(0, kSectionRole, section);
            item->setFlags(section ? item->flags() | Qt::ItemIsDragEnabled : item->flags() & ~Qt::ItemIsDragEnabled);
            item->setToolTip(0, d->Popis());
            item->setToolTip(2, detail);
        }
        top->setExpanded(true);
    };
    group(QStringLiteral("Sekce"), sections, true);
    group(QStringLiteral("Proměnné"), variables, false);
    m_tree->resizeColumnToContents(0);
    m_tree->resizeColumnToContents(1);
    // The columns have new widths now, so the layout has to ask sizeHint() again.
    updateGeometry();
}

QSize TDefinitionPanel::sizeHint() const
{
    constexpr int kPopis = 160;
    const QMargins m = layout()->contentsMargins();
    // The last column stretches, so a fixed share stands in for its real width: columns of 120 and
    // 80 ask for 120 + 80 + 160 = 360 pixels before frame, scroll bar and margins.
    const int sloupce = m_tree->header()->sectionSize(0) + m_tree->header()->sectionSize(1) + kPopis;
    const int sirka = sloupce + 2 * m_tree->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + m.left()
        + m.right();
    return {qMax(minimumWidth(), sirka), QWidget::sizeHint().height()};
}

void TDefinitionPanel::goTo(const QString &name)
{
    TRichEditor *e = m_editor ? m_editor->ActiveEditor() : nullptr;
    if (!e)
        return;
    // The labels are read afresh because the text may have changed since the tree was built; a
    // name no longer there leaves the caret where it is.
    const ItemList body(e->Document(), RichPart::Body);
    for (int i = 0; i < body.count(); ++i)
        if (body.kind(i) == ItemKind::Label && body.label(i).name.compare(name, Qt::CaseInsensitive) == 0) {
            QTextCursor c = e->textCursor();
            c.setPosition(body.item(i).start);
            e->setTextCursor(c);
            e->setFocus();
            return;
        }
}
