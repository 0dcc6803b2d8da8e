#pragma once

#include "RichDocument.h"

#include <QPointer>
#include <QTextCursor>

#include <memory>
#include <optional>
#include <vector>

class QTextTable;
class QTextFrame;

enum class ItemKind { Text, Label, Picture, Table };

// One item of a list: a run of text in one style, a label, a picture or a
// table, with the breaks that come before it.
struct RichItem
{
    ItemKind kind = ItemKind::Text;
    int start = 0;              // document positions, end exclusive
    int end = 0;
    bool startsParagraph = false;
    bool lineBreak = false;     // starts a new line inside its paragraph
    bool pageBreak = false;     // starts a new page (only with startsParagraph)
    QTextTable *table = nullptr;
};

// The template Parts walk a document as lists of items addressed by index:
// the top level of the body, header or footer, and each table cell. This view
// gives a part (or a cell) that shape over the QTextDocument. The empty
// paragraphs that the text engine keeps around every table are not items.
// The view follows changes of its document by itself.
class ItemList
{
public:
    ItemList(RichDocument &document, RichPart part);

    // The items of one cell of the table at index tableItem.
    ItemList cell(int tableItem, int row, int column) const;

    int count() const;
    const RichItem &item(int i) const;
    ItemKind kind(int i) const { return item(i).kind; }
    // The text of a run; the caption of a label; empty for others.
    QString text(int i) const;
    int textStyle(int i) const;
    // The tag and the hyperlink of a run; empty for other items.
    RunMarks marks(int i) const;
    int paraStyle(int i) const;
    bool isLabel(int i) const { return kind(i) == ItemKind::Label; }
    LabelInfo label(int i) const;
    QTextTable *table(int i) const { return item(i).table; }
    QString pictureName(int i) const;

    RichDocument &document() const { return *m_doc; }
    RichPart part() const { return m_part; }
    QTextDocument *textDocument() const { return m_doc->part(m_part); }

    // For a cell's list: the list that holds the table, and where.
    bool isCell() const { return m_parent != nullptr; }
    const ItemList *parentList() const { return m_parent.get(); }
    int indexInParent() const;
    int cellRow() const { return m_row; }
    int cellColumn() const { return m_column; }

    // A cursor before item i (at the end of the list for i == count()).
    QTextCursor cursorBefore(int i) const;

    // Editing. A label is inserted before item i, continuing its paragraph
    // (or, with newParagraph, in a paragraph of its own before it).
    void insertLabel(int i, const LabelInfo &label, bool newParagraph = false);
    void setLabel(int i, const LabelInfo &label);
    // Removes items from..to; when they were whole paragraphs the paragraphs
    // go too, so a label alone in its paragraph leaves no empty line.
    void deleteItems(int from, int to);
    void deleteItem(int i) { deleteItems(i, i); }
    // Puts a fragment in place of items from..to; the paragraph boundaries
    // before and after the range stay where they were.
    bool replaceItems(int from, int to, const QByteArray &fragment);
    // The items from..to as a fragment of the native format.
    QByteArray saveItems(int from, int to) const;

    // What changes of a document touched since a view last looked: from
    // `from` up to `toNow` as the document is now, everything after it moved
    // by `delta`. From -1: not known.
    struct ChangedSpan
    {
        int from = -1;
        int toNow = -1;
        int delta = 0;
    };

private:
    void ensureFresh() const;
    // Anew where the changes reached, from the first paragraph or table
    // that reaches changed.from; all of it when that is not known.
    void build(const ChangedSpan &changed) const;
    void removeEmptyParagraphAt(int position);

    RichDocument *m_doc;
    RichPart m_part;
    std::shared_ptr<ItemList> m_parent;
    QTextTable *m_table = nullptr;
    int m_row = -1;
    int m_column = -1;
    mutable std::vector<RichItem> m_items;
    mutable std::vector<std::optional<LabelInfo>> m_labels;  // per item, once read
    mutable quint64 m_seen = ~quint64(0);
    mutable int m_seenLength = -1;        // the document's length when last seen
    mutable QPointer<QObject> m_counter;   // the document's change counter
};
