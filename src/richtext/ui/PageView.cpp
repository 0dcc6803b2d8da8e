/*
 * Shows the pages of a document in a scroll area, working out their places from the page size, the
 * scale and the gap rather than storing them. relayout sets the scroll ranges and must run after a
 * change of document, zoom or viewport size. Scrolling leads to followScroll, which derives the
 * current page from the scroll position; setCurrentPage goes the other way and moves the scroll
 * bar.
 */
#include "PageView.h"

#include "PagedDocument.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace {
constexpr int kGap = 12; // screen pixels around and between pages
}

PageView::PageView(QWidget *parent) : QAbstractScrollArea(parent)
{
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
}

void PageView::setDocument(PagedDocument *document)
{
    m_doc = document;
    m_current = 1;
    relayout();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    // Sent even if the page number was 1 before, since the page count behind it may differ.
    emit currentPageChanged(m_current);
}

int PageView::pageCount() const
{
    return m_doc ? m_doc->pageCount() : 0;
}

double PageView::scale() const
{
    if (!m_doc)
        return 1;
    const QSizeF page = m_doc->pageSize();
    // The lower bound of 10 keeps the scale above zero when the viewport is smaller than its gaps.
    const double w = qMax(10, viewport()->width() - 2 * kGap);
    const double h = qMax(10, viewport()->height() - 2 * kGap);
    switch (m_mode) {
    case ZoomMode::FullPage: return qMin(w / page.width(), h / page.height());
    case ZoomMode::PageWidth: return w / page.width();
    case ZoomMode::Percent: break;
    }
    // Layout units are pixels of 96 per inch: 100 % is the paper's real size.
    return m_percent / 100.0 * logicalDpiX() / PageUnits::kDpi;
}

int PageView::zoomPercent() const
{
    return qRound(scale() * 100.0 * PageUnits::kDpi / logicalDpiX());
}

int PageView::pageAt(const QPoint &pos) const
{
    if (!m_doc)
        return 0;
    const double s = scale();
    const QSizeF page = m_doc->pageSize() * s;
    const double left = qMax(double(kGap), (viewport()->width() - page.width()) / 2) - horizontalScrollBar()->value();
    const double y = pos.y() + verticalScrollBar()->value() - kGap;
    if (pos.x() < left || pos.x() > left + page.width() || y < 0)
        return 0;
    // With pages 800 pixels high and a step of 812, y = 1000 lies on page 2, 188 pixels down; y =
    // 805 counts to page 1 but falls in the gap below it, which gives 0.
    const int p = int(y / pageStep()) + 1;
    const double inPage = y - (p - 1) * pageStep();
    return p <= pageCount() && inPage <= page.height() ? p : 0;
}

QRectF PageView::pageRect(int page) const
{
    if (!m_doc || page < 1 || page > pageCount())
        return {};
    const QSizeF size = m_doc->pageSize() * scale();
    const double left = qMax(double(kGap), (viewport()->width() - size.width()) / 2) - horizontalScrollBar()->value();
    const double top = kGap - verticalScrollBar()->value() + (page - 1) * pageStep();
    return QRectF(QPointF(left, top), size);
}

double PageView::pageStep() const
{
    // Without a document the step is 1, so that it can be divided by.
    return m_doc ? m_doc->pageSize().height() * scale() + kGap : 1;
}

void PageView::setZoomMode(ZoomMode mode)
{
    // Kept aside because new scroll ranges can move the scroll bar, and followScroll would then
    // change m_current.
    const int page = m_current;
    m_mode = mode;
    relayout();
    setCurrentPage(page);
}

void PageView::setZoomPercent(int percent)
{
    m_percent = qBound(10, percent, 500);
    setZoomMode(ZoomMode::Percent);
}

void PageView::relayout()
{
    if (!m_doc) {
        verticalScrollBar()->setRange(0, 0);
        horizontalScrollBar()->setRange(0, 0);
        emit pagesMoved();
        return;
    }
    const double s = scale();
    const QSizeF page = m_doc->pageSize() * s;
    // One gap above the first page and one below each: three pages of 800 need 3 * 812 + 12 = 2448
    // pixels.
    const int total = int(std::ceil(pageCount() * (page.height() + kGap) + kGap));
    verticalScrollBar()->setRange(0, qMax(0, total - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(20);
    const int width = int(std::ceil(page.width() + 2 * kGap));
    horizontalScrollBar()->setRange(0, qMax(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    const int zoom = zoomPercent();
    if (zoom != m_lastZoom) {
        // Stored before the signal, so a relayout started by a receiver does not announce the same
        // zoom again.
        m_lastZoom = zoom;
        emit zoomChanged(zoom);
    }
    viewport()->update();
    emit pagesMoved();
}

void PageView::setCurrentPage(int page)
{
    const int count = pageCount();
    if (count == 0)
        return;
    page = qBound(1, page, count);
    verticalScrollBar()->setValue(int(std::floor((page - 1) * pageStep())));
    // Moving the scroll bar may already have set the page through followScroll. Near the end the
    // bar stops early and followScroll can settle on a page before the wanted one; the request
    // wins here.
    if (page != m_current) {
        m_current = page;
        emit currentPageChanged(page);
    }
    viewport()->update();
}

void PageView::followScroll()
{
    const int count = pageCount();
    if (count == 0)
        return;
    // The page that fills the upper part of the view is the current one.
    const double y = verticalScrollBar()->value() + viewport()->height() / 3.0;
    // In a view 900 high with a step of 812, scrolling to 600 looks at y = 900 and gives page 2.
    int page = qBound(1, int(y / pageStep()) + 1, count);
    // With small pages, a third of the view can lie beyond page 1 even at the very top: a step of
    // 250 and y = 300 would give page 2.
    if (verticalScrollBar()->value() == 0)
        page = 1;
    if (page != m_current) {
        m_current = page;
        emit currentPageChanged(page);
    }
}

void PageView::scrollContentsBy(int, int)
{
    followScroll();
    viewport()->update();
    emit pagesMoved();
}

void PageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    const int page = m_current;
    relayout();
    // In the fitting modes the page size changes with the window, so the old scroll value would
    // point to another place. A fixed percentage keeps its scroll position.
    if (m_mode != ZoomMode::Percent)
        setCurrentPage(page);
}

void PageView::paintEvent(QPaintEvent *event)
{
    if (!m_doc)
        return;
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double s = scale();
    const int count = pageCount();
    for (int p = 1; p <= count; ++p) {
        const QRectF area = pageRect(p);
        if (!area.intersects(event->rect()))
            continue;
        // The shadow is painted before the paper, which covers all of it but the right and lower
        // rim.
        painter.fillRect(area.translated(3, 3), QColor(0, 0, 0, 90));
        painter.fillRect(area, Qt::white);
        painter.save();
        // Clipping keeps what a page paints off the gap and the neighbouring pages; the restore
        // below undoes it together with the shift and scale.
        painter.setClipRect(area);
        painter.translate(area.topLeft());
        painter.scale(s, s);
        m_doc->paintPage(painter, p);
        painter.restore();
    }
}
