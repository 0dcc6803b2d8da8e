/*
 * Shows the text and paragraph formats at one editor's caret as a two-column tree. SetEditor ties
 * the window to an editor, and from then on each caret, format or content signal runs Refresh,
 * which throws the tree away and builds it again. Value reads back from the tree, so it knows just
 * what the last Refresh put there.
 */
#include "StyleInspector.h"

#include "FormatDialogs.h"
#include "RichDocument.h"
#include "RichEditing.h"
#include "RichEditor.h"

#include <QHeaderView>
#include <QIcon>
#include <QTextBlock>
#include <QTreeWidget>
#include <QVBoxLayout>

TStyleInspector::TStyleInspector(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("StyleInspector"));
    setWindowTitle(QStringLiteral("Inspektor stylů"));
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tvStyles"));
    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels({QStringLiteral("Vlastnost"), QStringLiteral("Hodnota")});
    m_tree->setRootIsDecorated(false);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_tree);
    resize(300, 480);
}

void TStyleInspector::SetEditor(TRichEditor *editor)
{
    // Without this the former editor would go on triggering Refresh beside the new one.
    for (const QMetaObject::Connection &c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_editor = editor;
    if (editor) {
        m_connections << connect(editor, &QTextEdit::cursorPositionChanged, this, &TStyleInspector::Refresh)
                      << connect(editor, &QTextEdit::currentCharFormatChanged, this, &TStyleInspector::Refresh)
                      << connect(editor->document(), &QTextDocument::contentsChanged, this, &TStyleInspector::Refresh)
                      << connect(editor, &QObject::destroyed, this, [this] { SetEditor(nullptr); });
    }
    // Runs for a null editor too, which empties the tree, also after the editor was destroyed.
    Refresh();
}

void TStyleInspector::Refresh()
{
    m_tree->clear();
    if (!m_editor)
        return;
    // What is typed next looks like the document's default font overlaid
    // with the caret's own format.
    QTextCharFormat text;
    // The order matters: merge overwrites what is already set, so the caret's own properties win
    // over the default font.
    text.setFont(m_editor->document()->defaultFont());
    text.merge(m_editor->currentCharFormat());
    const RichStyleSheet &styles = m_editor->Document().styles();
    auto group = [this](const QString &caption, const QList<RichEditing::StyleLine> &lines) {
        auto *top = new QTreeWidgetItem(m_tree, {caption});
        QFont bold = top->font(0);
        bold.setBold(true);
        top->setFont(0, bold);
        // Spanning and expanding take effect only on an item already in a tree, hence the tree as
        // parent in the constructor.
        top->setFirstColumnSpanned(true);
        for (const RichEditing::StyleLine &l : lines) {
            auto *item = new QTreeWidgetItem(top, {l.caption, l.value});
            if (l.value.startsWith(u'#'))
                item->setIcon(1, ColorSwatchIcon(QColor(l.value)));
        }
        top->setExpanded(true);
    };
    group(QStringLiteral("Text"), RichEditing::DescribeText(text, styles));
    group(QStringLiteral("Odstavec"), RichEditing::DescribeParagraph(m_editor->textCursor().block(), styles));
}

QString TStyleInspector::Value(const QString &caption) const
{
    // The groups are searched in order and the first match wins, so a caption present in both
    // gives the value from "Text".
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *top = m_tree->topLevelItem(i);
        for (int j = 0; j < top->childCount(); ++j)
            if (top->child(j)->text(0) == caption)
                return top->child(j)->text(1);
    }
    return {};
}

void TStyleInspector::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Sent on every hide event, so a hide() from code reports it as well as the user closing the
    // window.
    emit closed();
}
