/*
 * Draws the rulers of two kinds of view: TEditorRuler follows a text edit with its scrolling and
 * caret paragraph, and TPageRuler follows the current page of a page view, across or down. Both
 * only read their view; its signals ask for a repaint, and paintEvent works out the positions
 * anew, so no geometry is kept that could go stale. They share the scale: RulerPixelsPerUnit sizes
 * a unit, RulerLabelStep spaces the numbers and MinorStep the marks between them. Numbers count
 * from the edge of the text, not from that of the paper.
 */
#include "EditorRuler.h"

#include "PageView.h"
#include "PagedDocument.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <cmath>

namespace {

// The spacing of the small marks between two numbered ones.
double MinorStep(double step)
{
    // Steps divisible by 5 are split in five, others in two: 10 gives a mark every 2, 5 every 1, 2
    // every 1 and 1 every 0.5.
    return step >= 5 && std::fmod(step, 5) == 0 ? step / 5 : step / 2;
}

// The ruler's numbers: its font, a fifth smaller.
QFont NumberFont(QFont font)
{
    // A 10-point font becomes 8, and a 7-point one stops at 6 instead of 5.6. The bound also
    // catches fonts sized in pixels, whose point size is -1.
    font.setPointSizeF(qMax(6.0, font.pointSizeF() * 0.8));
    return font;
}

} // namespace

QStringList RulerUnitNames()
{
    return {QStringLiteral("palce"), QStringLiteral("centimetry"), QStringLiteral("milimetry"),
            QStringLiteral("pika"), QStringLiteral("pixely"), QStringLiteral("body")};
}

double RulerPixelsPerUnit(RulerUnit unit, double dpi, int zoomPercent)
{
    // The physical units grow with dpi and zoom: at 96 dpi and 150 % an inch takes 144 pixels and
    // a point 96 / 72 * 1.5 = 2. The pixel unit ignores both.
    const double zoom = zoomPercent / 100.0;
    switch (unit) {
    case RulerUnit::Inch: return dpi * zoom;
    case RulerUnit::Centimetre: return dpi / 2.54 * zoom;
    case RulerUnit::Millimetre: return dpi / 25.4 * zoom;
    case RulerUnit::Pica: return dpi / 6 * zoom;
    case RulerUnit::Pixel: return 1;
    case RulerUnit::Point: return dpi / 72 * zoom;
    }
    return 1;
}

double RulerLabelStep(RulerUnit unit, double pixelsPerUnit, int minPixels)
{
    // Round steps of the unit: 1, 2, 5, 10, 20, 50, …
    static const double kSteps[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
    Q_UNUSED(unit);
    // The smallest step that keeps numbers at least minPixels apart wins. At 96 dpi a centimetre
    // is about 37.8 pixels, so for a minPixels of 50 step 1 is too tight and step 2, with 75.6, is
    // taken.
    for (double s : kSteps)
        if (s * pixelsPerUnit >= minPixels)
            return s;
    // Units so small that even the largest step falls short still get that step, with numbers
    // closer together than minPixels.
    return kSteps[std::size(kSteps) - 1];
}

TEditorRuler::TEditorRuler(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("rlHorizontal"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(QStringLiteral("Pravítko: šířka textu stránky, odsazení a zarážky odstavce s kurzorem"));
}

QSize TEditorRuler::sizeHint() const
{
    // The fixed vertical policy makes this height the ruler's real one; it is measured with the
    // full font, so the smaller numbers fit.
    return {200, fontMetrics().height() + 10};
}

void TEditorRuler::SetEditor(QTextEdit *editor)
{
    // The former editor has to be cut off first, or it would go on repainting a ruler that now
    // shows another.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_editor = editor;
    if (editor) {
        const auto redraw = [this] { update(); };
        // These hold on to the document the editor has at this moment; after the editor is given
        // another one, SetEditor must be called again.
        m_connections << connect(editor, &QTextEdit::cursorPositionChanged, this, redraw)
                      << connect(editor->horizontalScrollBar(), &QScrollBar::valueChanged, this, redraw)
                      << connect(editor->document(), &QTextDocument::contentsChanged, this, redraw);
    }
    update();
}

void TEditorRuler::SetUnit(RulerUnit unit)
{
    m_unit = unit;
    update();
}

void TEditorRuler::SetZoom(int percent)
{
    m_zoom = percent;
    update();
}

void TEditorRuler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window).darker(108));
    if (!m_editor)
        return;
    const QTextDocument *doc = m_editor->document();
    const double margin = doc->documentMargin();
    // The text's left edge in the ruler's coordinates.
    const int viewportX = m_editor->viewport()->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
    // Viewport and ruler are compared through their common window, so they need not share a
    // parent. A viewport 30 pixels to the right of the ruler, with a margin of 4 and scrolled by
    // 10, puts the text at 24.
    const double left = viewportX + margin - m_editor->horizontalScrollBar()->value();
    // A document with no set text width reports -1; the bound turns that into an empty strip
    // instead of a negative one.
    const double width = qMax(0.0, doc->textWidth() - 2 * margin);
    const int h = height();
    const QRectF text(left, 3, width, h - 6);
    p.fillRect(text, palette().color(QPalette::Base));
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(text);

    const double perUnit = RulerPixelsPerUnit(m_unit, logicalDpiX(), m_zoom);
    const double step = RulerLabelStep(m_unit, perUnit);
    const double minor = MinorStep(step);
    p.setPen(palette().color(QPalette::Text));
    const QFont small = NumberFont(font());
    p.setFont(small);
    const QFontMetrics fm(small);
    // Only a growing x ends this loop, at the edge of the text or of the ruler, so perUnit has to
    // be above 0. The half pixel lets through a mark that rounding puts just past the text's edge.
    for (int i = 0;; ++i) {
        const double at = i * minor;
        const double x = left + at * perUnit;
        if (x > left + width + 0.5 || x > this->width())
            break;
        // Rounding can leave a multiple of step slightly too small, with a remainder near step
        // instead of near 0; the 1e-9 lifts it over. With step 1 and marks every 0.5, 1 and 2 are
        // numbered while 0.5 and 1.5 get a line.
        const bool labelled = std::fmod(at + 1e-9, step) < 1e-6;
        if (labelled && i > 0) {
            const QString number = QString::number(at, 'g', 4);
            // drawText takes the left end of the baseline, hence half the number's width back and
            // half the ascent down.
            p.drawText(QPointF(x - fm.horizontalAdvance(number) / 2.0, h / 2.0 + fm.ascent() / 2.0 - 1), number);
        } else if (!labelled) {
            p.drawLine(QPointF(x, h / 2.0 - 2), QPointF(x, h / 2.0 + 2));
        }
    }

    // The paragraph at the caret: first-line indent above, left indent
    // below, right indent at the right, tab stops as small marks.
    const QTextBlockFormat f = m_editor->textCursor().blockFormat();
    // Each triangle has its base 3 pixels from the ruler's edge and its tip 6 further in, so the
    // upper and lower marks can share an x and both stay visible.
    const auto triangle = [&](double x, bool up) {
        QPainterPath path;
        const double y = up ? h - 3 : 3;
        const double tip = up ? h - 9 : 9;
        path.moveTo(x - 4, y);
        path.lineTo(x + 4, y);
        path.lineTo(x, tip);
        path.closeSubpath();
        p.fillPath(path, palette().color(QPalette::Highlight));
    };
    // The first-line indent counts from the left indent and may be negative: a left margin of 40
    // with an indent of -20 puts this mark at 20 and the lower one at 40.
    triangle(left + f.leftMargin() + f.textIndent(), false);
    triangle(left + f.leftMargin(), true);
    triangle(left + width - f.rightMargin(), true);
    p.setPen(QPen(palette().color(QPalette::Text), 1.5));
    // Tab stops are measured from the text's left edge, not from the paragraph's indent. The
    // upright stands on the stop, and the foot points right whatever the tab's alignment.
    for (const QTextOption::Tab &tab : f.tabPositions()) {
        const double x = left + tab.position;
        p.drawLine(QPointF(x, h - 8), QPointF(x, h - 3));
        p.drawLine(QPointF(x, h - 3), QPointF(x + 4, h - 3));
    }
}

TPageRuler::TPageRuler(Qt::Orientation orientation, QWidget *parent) : QWidget(parent), m_orientation(orientation)
{
    setObjectName(orientation == Qt::Horizontal ? QStringLiteral("rlPageHorizontal") : QStringLiteral("rlPageVertical"));
    // The ruler stretches along its page and keeps the thickness of sizeHint() across it.
    setSizePolicy(orientation == Qt::Horizontal ? QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed)
                                                : QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding));
    setToolTip(orientation == Qt::Horizontal ? QStringLiteral("Pravítko: šířka stránky a její levý a pravý okraj")
                                             : QStringLiteral("Pravítko: výška stránky a její horní a dolní okraj"));
}

void TPageRuler::SetView(PageView *view)
{
    // Before the first view m_moved holds no connection, and disconnecting that does nothing.
    disconnect(m_moved);
    m_view = view;
    if (view)
        m_moved = connect(view, &PageView::pagesMoved, this, qOverload<>(&QWidget::update));
    update();
}

void TPageRuler::SetUnit(RulerUnit unit)
{
    m_unit = unit;
    update();
}

QSize TPageRuler::sizeHint() const
{
    const int thickness = fontMetrics().height() + 10;
    if (m_orientation == Qt::Horizontal)
        return {200, thickness};
    // Upright numbers of up to three digits.
    return {qMax(thickness, fontMetrics().horizontalAdvance(QStringLiteral("000")) + 8), 200};
}

bool TPageRuler::PageSpan(Span &span) const
{
    // On each failure the method returns before span is written, so its values may be used only
    // after true.
    if (!m_view || !m_view->document() || m_view->pageCount() == 0)
        return false;
    PagedDocument *doc = m_view->document();
    const QRectF paper = m_view->pageRect(m_view->currentPage());
    if (paper.isEmpty())
        return false;
    // The width's scale serves both directions: a page 800 wide shown 400 wide gives 0.5, and a
    // text edge at 100 then lies 50 pixels in from the paper's edge.
    const double scale = paper.width() / doc->pageSize().width();
    const QRectF text = doc->textRect();
    // The view's viewport in this ruler's pixels.
    const QPoint origin = m_view->viewport()->mapToGlobal(QPoint(0, 0)) - mapToGlobal(QPoint(0, 0));
    // The page rectangle counts from the viewport's corner; adding the origin moves it into the
    // ruler's own pixels.
    if (m_orientation == Qt::Horizontal) {
        span.paperStart = origin.x() + paper.left();
        span.paperEnd = origin.x() + paper.right();
        span.textStart = span.paperStart + text.left() * scale;
        span.textEnd = span.paperStart + text.right() * scale;
    } else {
        span.paperStart = origin.y() + paper.top();
        span.paperEnd = origin.y() + paper.bottom();
        span.textStart = span.paperStart + text.top() * scale;
        span.textEnd = span.paperStart + text.bottom() * scale;
    }
    return true;
}

void TPageRuler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window).darker(108));
    Span span;
    if (!PageSpan(span))
        return;
    const bool across = m_orientation == Qt::Horizontal;
    const double thickness = across ? height() : width();
    // A band along the ruler, from a to b.
    const auto band = [&](double a, double b) {
        // Lets the fills below think only in positions along the ruler, whichever way it runs.
        return across ? QRectF(a, 3, b - a, thickness - 6) : QRectF(3, a, thickness - 6, b - a);
    };
    const QColor margin = palette().color(QPalette::Window).darker(125);
    p.fillRect(band(span.paperStart, span.textStart), margin);
    p.fillRect(band(span.textStart, span.textEnd), palette().color(QPalette::Base));
    p.fillRect(band(span.textEnd, span.paperEnd), margin);
    p.setPen(palette().color(QPalette::Mid));
    // Drawn after the three fills, which would otherwise cover the outline.
    p.drawRect(band(span.paperStart, span.paperEnd));

    // Screen pixels of one unit: the page's pixels per millimetre times the
    // unit's millimetres; the pixel unit is the document's own pixel.
    const double pageLength = across ? m_view->document()->pageSize().width() : m_view->document()->pageSize().height();
    const double perLayout = (span.paperEnd - span.paperStart) / pageLength;
    // perLayout is measured on the page as shown and so already holds the view's zoom; passing 100
    // keeps it from counting twice. At half size an inch comes to half of kDpi.
    const double perUnit = m_unit == RulerUnit::Pixel ? perLayout
                                                      : RulerPixelsPerUnit(m_unit, perLayout * PageUnits::kDpi, 100);
    // The mark counts below divide by perUnit.
    if (perUnit <= 0)
        return;
    const double step = RulerLabelStep(m_unit, perUnit);
    const double minor = MinorStep(step);
    p.setPen(palette().color(QPalette::Text));
    const QFont small = NumberFont(font());
    p.setFont(small);
    const double middle = thickness / 2.0;
    // From the text's edge outwards both ways: back over the first margin,
    // then on over the text and the second margin.
    const int before = int(std::floor((span.textStart - span.paperStart) / (minor * perUnit)));
    const int after = int(std::floor((span.paperEnd - span.textStart) / (minor * perUnit)));
    // Both counts are rounded down so that no mark leaves the paper: 100 pixels of margin with
    // marks 19 apart hold 5.
    for (int i = -before; i <= after; ++i) {
        // The sign of i gives the side and its size the number: with marks every 0.5, i = -4
        // stands before the text and reads 2. The text's edge itself, i = 0, gets neither number
        // nor mark.
        const double at = std::abs(i) * minor;
        const double pos = span.textStart + i * minor * perUnit;
        const bool labelled = std::fmod(at + 1e-9, step) < 1e-6;
        if (labelled && i != 0) {
            const QString number = QString::number(at, 'g', 4);
            // The box is centred on the mark and the number within it, so numbers stay upright on
            // the vertical ruler too.
            const QRectF box = across ? QRectF(pos - 20, 0, 40, thickness) : QRectF(0, pos - 10, thickness, 20);
            p.drawText(box, Qt::AlignCenter, number);
        } else if (!labelled) {
            if (across)
                p.drawLine(QPointF(pos, middle - 2), QPointF(pos, middle + 2));
            else
                p.drawLine(QPointF(middle - 2, pos), QPointF(middle + 2, pos));
        }
    }
}
