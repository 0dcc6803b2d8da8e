/*
 * Finds the next or previous object of a chosen kind in the document body, measured from a text
 * position. Pages are found through the paged layout and text by the document's own search. For
 * the other kinds BrowseTo gathers the objects of the whole body afresh at each call, sorts them
 * by start and takes the nearest one on the wanted side. Nothing is kept between calls, so an edit
 * of the text needs no update here.
 */
#include "DocumentBrowse.h"

#include "PagedDocument.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <vector>

namespace {

void collectTables(QTextFrame *frame, std::vector<BrowseHit> &out)
{
    // Frames that are no tables are searched too, so a table nested in a cell or in another frame
    // is found as well.
    for (QTextFrame *child : frame->childFrames()) {
        if (qobject_cast<QTextTable *>(child))
            out.push_back({child->firstPosition(), child->lastPosition()});
        collectTables(child, out);
    }
}

// Objects found block by block; blocks of table cells are in the document's
// block chain too, in reading order.
std::vector<BrowseHit> collectInBlocks(const RichDocument &doc, BrowseObject kind)
{
    std::vector<BrowseHit> out;
    QString lastHref;
    for (QTextBlock b = doc.body()->begin(); b.isValid(); b = b.next()) {
        if (kind == BrowseObject::Heading) {
            const QTextBlockFormat f = b.blockFormat();
            // A paragraph counts as a heading by its own heading level or by the outline level of
            // its paragraph style; either one is enough.
            const bool styled = f.hasProperty(RichProperty::ParaStyleNo)
                && doc.styles().paraStyle(f.property(RichProperty::ParaStyleNo).toInt()).outlineLevel > 0;
            // The block's length counts its paragraph separator, so one is taken off to end the
            // hit after the last character.
            if ((f.headingLevel() > 0 || styled) && !b.text().trimmed().isEmpty())
                out.push_back({b.position(), b.position() + b.length() - 1});
            continue;
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QTextCharFormat f = fr.charFormat();
            const int start = fr.position(), end = fr.position() + fr.length();
            if (kind == BrowseObject::Picture && f.isImageFormat()) {
                out.push_back({start, end});
            } else if (kind == BrowseObject::Hyperlink && f.isAnchor() && !f.anchorHref().isEmpty()) {
                // A link split into runs of several looks is one link.
                if (!out.empty() && out.back().end == start && lastHref == f.anchorHref()) {
                    // Runs at 10 to 14 and 14 to 20 with one target give one hit from 10 to 20. A
                    // paragraph separator takes a position of its own, so links in two paragraphs
                    // stay apart.
                    out.back().end = end;
                    continue;
                }
                lastHref = f.anchorHref();
                out.push_back({start, end});
            }
        }
    }
    return out;
}

// The first position of the body that lies on the page, or -1 past the last.
int firstPositionOfPage(PagedDocument &paged, int page)
{
    const int last = paged.document().body()->characterCount() - 1;
    if (page < 1 || page > paged.pageCount() || last < 0)
        return -1;
    // Halving the range relies on page numbers not falling as positions grow; it ends at the
    // lowest position whose page is at least the wanted one.
    int lo = 0, hi = last;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (paged.pageOfPosition(mid) >= page)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

} // namespace

std::optional<BrowseHit> BrowseTo(PagedDocument &paged, BrowseObject kind, int from, bool forward,
                                  const QString &findText)
{
    RichDocument &doc = paged.document();
    QTextDocument *body = doc.body();
    switch (kind) {
    case BrowseObject::Page: {
        const int page = paged.pageOfPosition(from);
        const int target = forward ? page + 1 : page - 1;
        const int start = firstPositionOfPage(paged, target);
        // Going back from the first page or forward from the last ends here.
        if (start < 0)
            return std::nullopt;
        return BrowseHit{start, start};
    }
    case BrowseObject::Find: {
        if (findText.isEmpty())
            return std::nullopt;
        // Like every other object, an occurrence found forward starts after `from`.
        const QTextCursor found = forward ? body->find(findText, from + 1)
                                          : body->find(findText, from, QTextDocument::FindBackward);
        if (found.isNull())
            return std::nullopt;
        return BrowseHit{found.selectionStart(), found.selectionEnd()};
    }
    default:
        break;
    }
    std::vector<BrowseHit> hits;
    if (kind == BrowseObject::Table)
        collectTables(body->rootFrame(), hits);
    else
        hits = collectInBlocks(doc, kind);
    // Tables are collected frame by frame, so only the order by start makes the first match below
    // the nearest one.
    std::sort(hits.begin(), hits.end(), [](const BrowseHit &a, const BrowseHit &b) { return a.start < b.start; });
    if (forward) {
        for (const BrowseHit &h : hits)
            if (h.start > from)
                return h;
    } else {
        for (auto it = hits.rbegin(); it != hits.rend(); ++it)
            if (it->start < from)
                return *it;
    }
    return std::nullopt;
}
