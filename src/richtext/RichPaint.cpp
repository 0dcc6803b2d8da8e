#include "RichPaint.h"

#include "RichDocument.h"
#include "RichLabel.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace {

QList<TabLeader> leadersOf(const QTextBlockFormat &f)
{
    QList<TabLeader> out;
    const QString text = f.property(RichProperty::TabLeaders).toString();
    if (text.isEmpty())
        return out;
    for (const QString &part : text.split(u','))
        out << TabLeader(qBound(0, part.toInt(), 5));
    return out;
}

// The leaders of the tabs of one laid-out paragraph.
void appendLeaders(QTextDocument *document, const QTextBlock &b, QList<LeaderSegment> &out)
{
    const QTextBlockFormat bf = b.blockFormat();
    const QList<TabLeader> leaders = leadersOf(bf);
    bool any = false;
    for (TabLeader l : leaders)
        any = any || l != TabLeader::None;
    if (!any)
        return;
    // A paragraph with leaders but without a tab (a line of a table of
    // contents without its page number) has none to draw.
    const QString text = b.text();
    if (!text.contains(u'\t'))
        return;
    const QList<QTextOption::Tab> tabs = bf.tabPositions();
    const QTextLayout *layout = b.layout();
    if (!layout)
        return;
    const QRectF blockRect = document->documentLayout()->blockBoundingRect(b);
    for (int k = 0; k < text.size(); ++k) {
        if (text.at(k) != u'\t')
            continue;
        const QTextLine line = layout->lineForTextPosition(k);
        if (!line.isValid())
            continue;
        const qreal x1 = line.cursorToX(k);
        // The stop this tab reaches is the first one beyond where it starts;
        // only a tab reaching a stop with a leader is measured to its end.
        int stop = -1;
        for (int t = 0; t < tabs.size(); ++t)
            if (tabs[t].position > x1 + 0.5) {
                stop = t;
                break;
            }
        if (stop < 0 || stop >= leaders.size() || leaders[stop] == TabLeader::None)
            continue;
        const auto formatAt = [&](int at) {
            QTextCursor c(document);
            c.setPosition(b.position() + at + 1);
            return c.charFormat();
        };
        qreal x2 = line.cursorToX(k + 1);
        // A number painted later ends where the room it holds ends: the
        // leader runs up to the number as painted, not to the room's start.
        if (k + 1 < text.size() && text.at(k + 1) == QChar::ObjectReplacementCharacter)
            if (const QTextCharFormat next = formatAt(k + 1); IsPaintedLater(next))
                x2 = line.cursorToX(k + 2)
                    - PaintedCaptions::widthOf(next, document->documentLayout()->paintDevice());
        if (x2 - x1 < 2)
            continue;
        const QTextCharFormat cf = formatAt(k);
        const qreal y = blockRect.top() + line.y() + line.ascent();
        LeaderSegment s;
        s.line = QLineF(blockRect.left() + x1 + 2, y, blockRect.left() + x2 - 2, y);
        s.leader = leaders[stop];
        s.color = cf.foreground().color();
        out << s;
    }
}

void sortByHeight(QList<LeaderSegment> &out)
{
    // Cells of a row come one after another: their leaders are put in order
    // of height here, so that a page finds its own by halving.
    std::stable_sort(out.begin(), out.end(), [](const LeaderSegment &a, const LeaderSegment &b) {
        return a.line.y1() < b.line.y1();
    });
}

} // namespace

QList<LeaderSegment> TabLeaderSegments(QTextDocument *document)
{
    QList<LeaderSegment> out;
    ResumeLayout(document); // a document written without its layout gets it back
    document->documentLayout(); // makes sure the document is laid out
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
        appendLeaders(document, b, out);
    sortByHeight(out);
    return out;
}

void ForEachBlockInArea(QTextDocument *document, const QRectF &area,
                        const std::function<void(const QTextBlock &, const QRectF &)> &visit)
{
    if (!document || IsLayoutPaused(document))
        return;
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    QTextBlock b = document->findBlock(qMax(0, layout->hitTest(area.topLeft(), Qt::FuzzyHit)));
    // The paragraph hit may be a cell's; the cells before it in its row, and a
    // tall paragraph above, reach into the area too.
    for (int back = 0; back < 256 && b.previous().isValid()
         && layout->blockBoundingRect(b.previous()).bottom() >= area.top();
         ++back)
        b = b.previous();
    for (; b.isValid(); b = b.next()) {
        const QRectF r = layout->blockBoundingRect(b);
        if (r.top() > area.bottom())
            break;
        if (r.bottom() >= area.top())
            visit(b, r);
    }
}

QList<LeaderSegment> TabLeaderSegments(QTextDocument *document, const QRectF &area)
{
    QList<LeaderSegment> out;
    ForEachBlockInArea(document, area, [&](const QTextBlock &b, const QRectF &) { appendLeaders(document, b, out); });
    sortByHeight(out);
    return out;
}

void DrawDocument(QPainter &painter, QTextDocument *document, const QRectF &clip)
{
    DrawDocument(painter, document, clip, TabLeaderSegments(document));
}

void DrawDocument(QPainter &painter, QTextDocument *document, const QRectF &clip,
                  const QList<LeaderSegment> &leaders)
{
    ResumeLayout(document);
    // The text engine sets a pen of its own for all it draws but a cell's
    // edges, which it fills without one. Each edge drawn while the painter
    // held a pen had the PDF writer leave and restore its graphics state
    // around it: a fifth of a report page's PDF, and of the time painting
    // it. Under no pen the edges follow one another with no change.
    painter.save();
    painter.setPen(Qt::NoPen);
    document->drawContents(&painter, clip);
    painter.restore();
    DrawLeaders(painter, leaders, clip);
}

void DrawLeaders(QPainter &painter, const QList<LeaderSegment> &leaders, const QRectF &clip)
{
    painter.save();
    auto from = leaders.begin();
    if (clip.isValid())
        from = std::lower_bound(leaders.begin(), leaders.end(), clip.top() - 2,
                                [](const LeaderSegment &s, qreal y) { return s.line.y1() < y; });
    for (auto it = from; it != leaders.end(); ++it) {
        const LeaderSegment &s = *it;
        if (clip.isValid() && s.line.y1() > clip.bottom() + 2)
            break;
        if (clip.isValid() && !clip.intersects(QRectF(s.line.p1(), s.line.p2()).adjusted(0, -2, 0, 2)))
            continue;
        QPen pen(s.color.isValid() ? s.color : QColor(Qt::black));
        switch (s.leader) {
        case TabLeader::Dotted:
            // A dot every 3 px as a dash pattern: a PDF gets one dashed line
            // for the row of dots, not a shape for each dot.
            pen.setWidthF(1);
            pen.setCapStyle(Qt::FlatCap);
            pen.setDashPattern({1, 2});
            painter.setPen(pen);
            // Each dot centred on its place, as a point would be.
            painter.drawLine(QLineF(s.line.x1() - 0.5, s.line.y1(), s.line.x2() + 0.5, s.line.y2()));
            continue;
        case TabLeader::Dashed: pen.setStyle(Qt::DashLine); break;
        case TabLeader::Thick: pen.setWidthF(2); break;
        default: break;
        }
        painter.setPen(pen);
        painter.drawLine(s.line);
        if (s.leader == TabLeader::Double)
            painter.drawLine(s.line.translated(0, 2));
    }
    painter.restore();
}

QImage RenderDocument(QTextDocument *document, int textWidth, int margin)
{
    document->setTextWidth(textWidth);
    const QSizeF size = document->size();
    QImage image(textWidth + 2 * margin, int(size.height()) + 2 * margin, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(margin, margin);
    DrawDocument(painter, document);
    painter.end();
    return image;
}
