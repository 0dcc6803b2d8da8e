#include "ParagraphMarks.h"

#include "RichPaint.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace {

const char *const nonPrintingProperty = "velodanNonPrinting";
// The character the text engine starts a frame or a table's cell with.
constexpr char16_t frameStart = 0xFDD0;

// The empty paragraph the text engine keeps in front of a table (or any
// frame): ended by the frame's start, outside that frame. A cell's last
// paragraph, ended by the next cell's start, is inside its table.
bool holdsFramePlace(const QTextDocument *document, const QTextBlock &b)
{
    const int end = b.position() + b.length() - 1;
    return b.length() == 1 && document->characterAt(end) == QChar(frameStart)
           && document->frameAt(end) != document->frameAt(end + 1);
}

ParagraphMark markAt(const QTextDocument *document, const QTextBlock &b, const QPointF &origin,
                     const QTextLine &line, int index, QChar glyph)
{
    QTextCursor c(const_cast<QTextDocument *>(document));
    c.setPosition(b.position() + index);
    const QTextCharFormat f = c.charFormat();
    ParagraphMark m;
    m.position = b.position() + index;
    m.baseline = origin + QPointF(line.cursorToX(index), line.y() + line.ascent());
    m.glyph = glyph;
    m.font = f.font();
    if (f.foreground().style() != Qt::NoBrush)
        m.color = f.foreground().color();
    return m;
}

void appendMarks(const QTextDocument *document, const QTextBlock &b, const QPointF &origin,
                 QList<ParagraphMark> &out)
{
    const QTextLayout *layout = b.layout();
    if (!layout || !b.isVisible() || layout->lineCount() == 0 || holdsFramePlace(document, b))
        return;
    const QString text = b.text();
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const int last = line.textStart() + line.textLength() - 1;
        if (last >= 0 && last < text.size() && text.at(last) == QChar::LineSeparator)
            out << markAt(document, b, origin, line, last, QChar(0x21B5));
    }
    out << markAt(document, b, origin, layout->lineAt(layout->lineCount() - 1), text.size(), QChar(0x00B6));
}

} // namespace

void ShowNonPrinting(QTextDocument *document, bool on)
{
    if (!document)
        return;
    QTextOption option = document->defaultTextOption();
    option.setFlags(on ? option.flags() | QTextOption::ShowTabsAndSpaces
                       : option.flags() & ~QTextOption::ShowTabsAndSpaces);
    // The engine's own paragraph marks stay off: see ParagraphMarks.
    option.setFlags(option.flags() & ~QTextOption::ShowLineAndParagraphSeparators);
    document->setDefaultTextOption(option);
    document->setProperty(nonPrintingProperty, on);
}

bool ShowsNonPrinting(const QTextDocument *document)
{
    return document && document->property(nonPrintingProperty).toBool();
}

QList<ParagraphMark> ParagraphMarks(QTextDocument *document, const QRectF &area)
{
    QList<ParagraphMark> out;
    ForEachBlockInArea(document, area,
                       [&](const QTextBlock &b, const QRectF &r) { appendMarks(document, b, r.topLeft(), out); });
    return out;
}

void DrawParagraphMarks(QPainter &painter, QTextDocument *document, const QList<ParagraphMark> &marks,
                        const QColor &text)
{
    // Laid out for the device the document is laid out for, so that a zoomed
    // view draws the mark at the size of its text.
    QPaintDevice *device = document->documentLayout()->paintDevice();
    painter.save();
    for (const ParagraphMark &m : marks) {
        QTextLayout glyph(QString(m.glyph), m.font, device);
        glyph.beginLayout();
        QTextLine line = glyph.createLine();
        glyph.endLayout();
        if (!line.isValid())
            continue;
        painter.setPen(m.color.isValid() ? m.color : text);
        glyph.draw(&painter, m.baseline - QPointF(0, line.ascent()));
    }
    painter.restore();
}

void DrawParagraphMarks(QPaintDevice *viewport, QTextDocument *document, const QPoint &scroll,
                        const QRect &rect, const QColor &text)
{
    if (!ShowsNonPrinting(document))
        return;
    const QList<ParagraphMark> marks = ParagraphMarks(document, QRectF(rect).translated(scroll));
    if (marks.isEmpty())
        return;
    QPainter painter(viewport);
    painter.translate(-scroll);
    DrawParagraphMarks(painter, document, marks, text);
}
