#include "ItemList.h"
#include "NativeFormat.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <limits>

namespace {

// Counts every change of a document, so that views know when to rebuild,
// and keeps what the recent ones changed: a view of a long report that the
// generator edits near its walk rebuilds only what the edits touched and
// moves what follows them, not everything from the first edit on.
class ChangeCounter : public QObject
{
public:
    explicit ChangeCounter(QTextDocument *d) : QObject(d)
    {
        setObjectName(name());
        connect(d, &QTextDocument::contentsChange, this, [this](int position, int removed, int added) {
            ++count;
            if (recent.size() == kKept) {
                recent.erase(recent.begin(), recent.begin() + kKept / 2);
                firstKept += kKept / 2;
            }
            recent.push_back({position, removed, added});
        });
    }
    static QString name() { return QStringLiteral("velodan-change-counter"); }

    // What the changes after the first `seen` touched, as one span; from is
    // -1 when those changes are no longer known.
    ItemList::ChangedSpan changedSince(quint64 seen) const
    {
        ItemList::ChangedSpan span;
        if (seen < firstKept || seen > count)
            return span;
        span.from = std::numeric_limits<int>::max();
        span.toNow = -1;
        for (size_t k = size_t(seen - firstKept); k < recent.size(); ++k) {
            const Change &c = recent[k];
            // Where the touched span ends, carried over this change: past
            // what it removed moves by the difference, inside it ends with
            // what it added.
            if (span.toNow >= c.position + c.removed)
                span.toNow += c.added - c.removed;
            else if (span.toNow > c.position)
                span.toNow = c.position + c.added;
            span.toNow = qMax(span.toNow, c.position + c.added);
            span.from = qMin(span.from, c.position);
            span.delta += c.added - c.removed;
        }
        return span;
    }

    quint64 count = 0;

private:
    struct Change
    {
        int position, removed, added;
    };
    static constexpr size_t kKept = 1024;
    std::vector<Change> recent;    // change firstKept + 1, + 2 …
    quint64 firstKept = 0;
};

ChangeCounter *counterOf(QTextDocument *d)
{
    // Found by name: the counter has no meta-object of its own to cast by.
    auto *c = static_cast<ChangeCounter *>(
        d->findChild<QObject *>(ChangeCounter::name(), Qt::FindDirectChildrenOnly));
    if (!c)
        c = new ChangeCounter(d);
    return c;
}

struct Sibling
{
    QTextBlock block;
    QTextFrame *frame = nullptr;
};

template <typename Iterator>
std::vector<Sibling> siblingsOf(Iterator it)
{
    std::vector<Sibling> out;
    for (; !it.atEnd(); ++it) {
        if (it.currentFrame())
            out.push_back({QTextBlock(), it.currentFrame()});
        else
            out.push_back({it.currentBlock(), nullptr});
    }
    return out;
}

void addBlockItems(const QTextBlock &b, std::vector<RichItem> &items)
{
    const bool pageBreak = b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
    bool first = true;
    bool pendingLine = false;
    auto push = [&](ItemKind kind, int start, int end) {
        RichItem item;
        item.kind = kind;
        item.start = start;
        item.end = end;
        item.startsParagraph = first;
        item.pageBreak = first && pageBreak;
        item.lineBreak = pendingLine;
        items.push_back(item);
        first = false;
        pendingLine = false;
    };
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        const QTextCharFormat f = frag.charFormat();
        const QString text = frag.text();
        const int base = frag.position();
        const bool objects = f.isImageFormat() || IsLabelFormat(f);
        int runStart = -1;
        for (int k = 0; k <= text.size(); ++k) {
            const bool atEnd = k == text.size();
            const QChar c = atEnd ? QChar() : text.at(k);
            const bool separator = !atEnd && c == QChar::LineSeparator;
            const bool object = !atEnd && objects && c == QChar::ObjectReplacementCharacter;
            if (atEnd || separator || object) {
                if (runStart >= 0)
                    push(ItemKind::Text, base + runStart, base + k);
                runStart = -1;
                if (separator) {
                    if (pendingLine)
                        push(ItemKind::Text, base + k, base + k);
                    pendingLine = true;
                } else if (object) {
                    push(f.isImageFormat() ? ItemKind::Picture : ItemKind::Label, base + k, base + k + 1);
                }
            } else if (runStart < 0) {
                runStart = k;
            }
        }
    }
    if (first || pendingLine) {
        const int end = b.position() + b.length() - 1;
        push(ItemKind::Text, end, end);
    }
}

} // namespace

ItemList::ItemList(RichDocument &document, RichPart part) : m_doc(&document), m_part(part) {}

ItemList ItemList::cell(int tableItem, int row, int column) const
{
    ItemList list(*m_doc, m_part);
    list.m_parent = std::make_shared<ItemList>(*this);
    list.m_table = table(tableItem);
    list.m_row = row;
    list.m_column = column;
    return list;
}

int ItemList::indexInParent() const
{
    if (!m_parent)
        return -1;
    for (int i = 0; i < m_parent->count(); ++i)
        if (m_parent->table(i) == m_table)
            return i;
    return -1;
}

void ItemList::ensureFresh() const
{
    // Every table of a document is a child of it as well: looking the
    // counter up by name on each access made long reports quadratic.
    if (!m_counter)
        m_counter = counterOf(textDocument());
    const auto *counter = static_cast<ChangeCounter *>(m_counter.data());
    const quint64 now = counter->count;
    if (now != m_seen) {
        // A cell is small, and edits of its table can give its place to
        // another cell: only a part's own list keeps what lies around a change.
        build(m_table || m_parent || m_seen == ~quint64(0) ? ChangedSpan() : counter->changedSince(m_seen));
        m_seen = now;
        m_seenLength = textDocument()->characterCount();
    }
}

namespace {

int siblingEnd(const Sibling &s)
{
    return s.frame ? s.frame->lastPosition() + 1 : s.block.position() + s.block.length();
}

int siblingStart(const Sibling &s)
{
    return s.frame ? s.frame->firstPosition() - 1 : s.block.position();
}

} // namespace

void ItemList::build(const ChangedSpan &changed) const
{
    const int changedFrom = changed.from;
    std::vector<Sibling> siblings;
    if (m_parent && !m_table) {
        m_items.clear();
        m_labels.clear();
        return; // asked for a cell of an item that is no table
    }
    if (m_table) {
        const QTextTableCell c = m_table->cellAt(m_row, m_column);
        if (!c.isValid()) {
            m_items.clear();
            m_labels.clear();
            return;
        }
        siblings = siblingsOf(c.begin());
    } else {
        siblings = siblingsOf(textDocument()->rootFrame()->begin());
    }
    // What lies wholly before the change keeps its items; the last such
    // paragraph is judged again, as it may now border a table.
    size_t from = 0;
    if (changedFrom > 0) {
        while (from < siblings.size() && siblingEnd(siblings[from]) < changedFrom)
            ++from;
        from = from > 0 ? from - 1 : 0;
        // A table's item starts at the end of the paragraph before it: the
        // rebuild starts at a paragraph, whose items are its own.
        while (from > 0 && siblings[from].frame)
            --from;
    }
    // What lies wholly after the change is the same content moved by what
    // the change added or removed: its items are moved, not made again.
    // The first paragraph or table after the change is judged again, as
    // what the change left before it may now be a table or no longer one;
    // the items from the next paragraph after it on are moved. A document
    // whose length does not agree with the changes told is rebuilt to its end.
    size_t to = siblings.size();
    std::vector<RichItem> moved;
    std::vector<std::optional<LabelInfo>> movedLabels;
    if (changedFrom >= 0 && m_seenLength >= 0
        && m_seenLength + changed.delta == textDocument()->characterCount()) {
        size_t k = from;
        while (k < siblings.size() && siblingStart(siblings[k]) < changed.toNow)
            ++k;
        // Moving starts at a paragraph: a table begins where the empty
        // paragraph before it does, which is no item of the table's.
        ++k;
        while (k < siblings.size() && siblings[k].frame)
            ++k;
        if (k < siblings.size()) {
            to = k;
            const int keepFrom = siblingStart(siblings[to]) - changed.delta;
            const auto first = std::lower_bound(m_items.begin(), m_items.end(), keepFrom,
                                                [](const RichItem &it, int p) { return it.start < p; });
            moved.assign(first, m_items.end());
            movedLabels.assign(m_labels.begin() + (first - m_items.begin()), m_labels.end());
            for (RichItem &it : moved) {
                it.start += changed.delta;
                it.end += changed.delta;
            }
        }
    }
    if (from == 0) {
        m_items.clear();
        m_labels.clear();
    } else {
        const int keepBefore = siblings[from].block.position();
        const auto cut = std::lower_bound(m_items.begin(), m_items.end(), keepBefore,
                                          [](const RichItem &it, int p) { return it.start < p; });
        m_labels.resize(size_t(cut - m_items.begin()));
        m_items.erase(cut, m_items.end());
    }
    for (size_t k = from; k < to; ++k) {
        const Sibling &s = siblings[k];
        if (s.frame) {
            RichItem item;
            item.kind = ItemKind::Table;
            item.table = qobject_cast<QTextTable *>(s.frame);
            item.start = s.frame->firstPosition() - 1;
            item.end = s.frame->lastPosition() + 1;
            item.startsParagraph = true;
            item.pageBreak = s.frame->frameFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
            if (item.table)
                m_items.push_back(item);
            continue;
        }
        // The text engine keeps an empty paragraph before and after every
        // table; it is only an item when something else would keep it too.
        const bool empty = s.block.length() == 1;
        const bool prevFrame = k > 0 && siblings[k - 1].frame;
        const bool nextFrame = k + 1 < siblings.size() && siblings[k + 1].frame;
        const bool prevEdge = k == 0 || prevFrame;
        const bool nextEdge = k + 1 == siblings.size() || nextFrame;
        if (empty && prevEdge && nextEdge && (prevFrame || nextFrame))
            continue;
        addBlockItems(s.block, m_items);
    }
    m_labels.resize(m_items.size());
    m_items.insert(m_items.end(), moved.begin(), moved.end());
    m_labels.insert(m_labels.end(), std::make_move_iterator(movedLabels.begin()),
                    std::make_move_iterator(movedLabels.end()));
}

int ItemList::count() const
{
    ensureFresh();
    return int(m_items.size());
}

const RichItem &ItemList::item(int i) const
{
    ensureFresh();
    static const RichItem none;
    return i >= 0 && i < int(m_items.size()) ? m_items[size_t(i)] : none;
}

QString ItemList::text(int i) const
{
    const RichItem &it = item(i);
    if (it.kind == ItemKind::Label)
        return label(i).caption;
    if (it.kind != ItemKind::Text || it.end <= it.start)
        return {};
    // A run lies within its paragraph: its text is the paragraph's, without
    // a cursor that would lay the paragraph out.
    const QTextBlock block = textDocument()->findBlock(it.start);
    if (it.end <= block.position() + block.length() - 1)
        return block.text().mid(it.start - block.position(), it.end - it.start);
    QTextCursor c(textDocument());
    c.setPosition(it.start);
    c.setPosition(it.end, QTextCursor::KeepAnchor);
    return c.selectedText();
}

// The format of the character at a position, read from the run of its
// paragraph that holds it: a cursor placed there would have the text engine
// lay out the paragraph (and a document with a layout, all of it up to
// there) only to know where the cursor stands, for every label of a report.
static QTextCharFormat formatAt(QTextDocument *d, int position)
{
    const QTextBlock block = d->findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment run = it.fragment();
        if (run.position() <= position && position < run.position() + run.length()) {
            // As a cursor gives it: the object a character stands for is
            // the document's business, not the format's.
            QTextCharFormat f = run.charFormat();
            f.clearProperty(QTextFormat::ObjectIndex);
            return f;
        }
    }
    QTextCursor c(d);
    c.setPosition(position + 1);
    return c.charFormat();
}

RunMarks ItemList::marks(int i) const
{
    const RichItem &it = item(i);
    if (it.kind != ItemKind::Text || it.end == it.start)
        return {};
    const QTextCharFormat f = formatAt(textDocument(), it.start);
    return RunMarks{f.property(RichProperty::RunTag).toString(), f.isAnchor() ? f.anchorHref() : QString()};
}

int ItemList::textStyle(int i) const
{
    const RichItem &it = item(i);
    if (it.kind == ItemKind::Table)
        return -1;
    if (it.end == it.start) {
        QTextCursor c(textDocument());
        c.setPosition(it.start);
        return c.charFormat().property(RichProperty::TextStyleNo).toInt();
    }
    return formatAt(textDocument(), it.start).property(RichProperty::TextStyleNo).toInt();
}

int ItemList::paraStyle(int i) const
{
    const RichItem &it = item(i);
    if (it.kind == ItemKind::Table)
        return -1;
    return textDocument()->findBlock(it.start).blockFormat().property(RichProperty::ParaStyleNo).toInt();
}

LabelInfo ItemList::label(int i) const
{
    const RichItem &it = item(i);
    if (it.kind != ItemKind::Label)
        return {};
    // Read once per label until a change reaches it: the generator asks a
    // label for its kind, name and end many times over while it pairs
    // sections, for every record of a report.
    std::optional<LabelInfo> &known = m_labels[size_t(i)];
    if (!known)
        known = LabelOf(formatAt(textDocument(), it.start));
    return *known;
}

QString ItemList::pictureName(int i) const
{
    const RichItem &it = item(i);
    if (it.kind != ItemKind::Picture)
        return {};
    return formatAt(textDocument(), it.start).toImageFormat().name();
}

QTextCursor ItemList::cursorBefore(int i) const
{
    QTextCursor c(textDocument());
    const int n = count();
    if (i < n) {
        c.setPosition(item(i).start);
    } else if (n > 0) {
        c.setPosition(item(n - 1).end);
    } else if (m_table) {
        c = m_table->cellAt(m_row, m_column).firstCursorPosition();
    }
    return c;
}

void ItemList::insertLabel(int i, const LabelInfo &label, bool newParagraph)
{
    QTextCursor c = cursorBefore(i);
    if (newParagraph) {
        const QTextBlockFormat bf = c.blockFormat();
        c.insertBlock(bf, c.charFormat());
        c.movePosition(QTextCursor::PreviousBlock);
    }
    m_doc->insertLabel(c, label);
}

void ItemList::setLabel(int i, const LabelInfo &label)
{
    const RichItem &it = item(i);
    if (it.kind != ItemKind::Label)
        return;
    QTextCursor c(textDocument());
    c.setPosition(it.start);
    c.setPosition(it.end, QTextCursor::KeepAnchor);
    c.setCharFormat(LabelFormat(m_doc->styles().charFormat(label.textStyle), label));
    // Inside an edit still open the view learns of the change only when it
    // ends: the label is read again from the document when next asked.
    m_labels[size_t(i)].reset();
}

void ItemList::removeEmptyParagraphAt(int position)
{
    QTextDocument *d = textDocument();
    const QTextBlock b = d->findBlock(position);
    if (!b.isValid() || b.length() != 1)
        return;
    QTextCursor c(d);
    if (b.position() > 0 && d->characterAt(b.position() - 1) == QChar::ParagraphSeparator) {
        c.setPosition(b.position() - 1);
        c.setPosition(b.position(), QTextCursor::KeepAnchor);
        c.removeSelectedText();
    } else if (d->characterAt(b.position()) == QChar::ParagraphSeparator) {
        // First paragraph of its frame: the next one takes its place and keeps its look.
        const QTextBlock next = b.next();
        // The last paragraph of a frame (the one a document always keeps
        // after a table) has no successor to take its place, and one that a
        // table follows directly cannot give way to the table's first cell:
        // the text engine needs both, so they stay.
        if (!next.isValid() || next.position() != b.position() + 1)
            return;
        const QTextBlockFormat keep = next.blockFormat();
        c.setPosition(b.position());
        c.setPosition(next.position(), QTextCursor::KeepAnchor);
        c.removeSelectedText();
        c.setBlockFormat(keep);
    }
}

void ItemList::deleteItems(int from, int to)
{
    const int n = count();
    from = qMax(0, from);
    to = qMin(to, n - 1);
    if (from > to)
        return;
    const RichItem first = item(from);
    const bool wholeParagraphs = first.startsParagraph && (to + 1 == n || item(to + 1).startsParagraph);
    int start = first.start;
    // A leading line break goes with the items after it.
    if (first.lineBreak && !first.startsParagraph)
        --start;
    QTextCursor c(textDocument());
    c.setPosition(start);
    c.setPosition(item(to).end, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    if (wholeParagraphs)
        removeEmptyParagraphAt(start);
}

bool ItemList::replaceItems(int from, int to, const QByteArray &fragment)
{
    const int n = count();
    if (from < 0 || to >= n || from > to)
        return false;
    const int start = item(from).start;
    QTextCursor c(textDocument());
    c.setPosition(start);
    c.setPosition(item(to).end, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    return NativeFormat::InsertFragment(*m_doc, c, fragment);
}

QByteArray ItemList::saveItems(int from, int to) const
{
    return NativeFormat::SaveFragment(*m_doc, m_part, item(from).start, item(to).end);
}
