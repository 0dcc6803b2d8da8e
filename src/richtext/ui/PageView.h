#pragma once

#include <QAbstractScrollArea>

class PagedDocument;

// The pages of a paged document one below the other, as the page renderer
// paints them: the screen's page view and the body of the print preview.
class PageView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    enum class ZoomMode { Percent, FullPage, PageWidth };

    explicit PageView(QWidget *parent = nullptr);

    // The document is not owned; null shows nothing.
    void setDocument(PagedDocument *document);
    PagedDocument *document() const { return m_doc; }

    int pageCount() const;
    int currentPage() const { return m_current; }
    // The page under a point of the viewport; 0 between and beyond pages.
    int pageAt(const QPoint &pos) const;
    void setCurrentPage(int page);

    ZoomMode zoomMode() const { return m_mode; }
    void setZoomMode(ZoomMode mode);
    // Sets the zoom in per cent (and the percent mode).
    void setZoomPercent(int percent);
    // The zoom in effect, in per cent, also in the fitting modes.
    int zoomPercent() const;
    // Where the paper of page `page` (from 1) stands in the viewport, in
    // its pixels, scrolled as shown; empty without such a page. Rulers
    // beside the view measure the paper from it.
    QRectF pageRect(int page) const;

signals:
    void currentPageChanged(int page);
    void zoomChanged(int percent);
    // The pages moved on the screen: scrolled, zoomed, resized or another
    // document shown.
    void pagesMoved();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double scale() const;
    double pageStep() const;
    void relayout();
    void followScroll();

    PagedDocument *m_doc = nullptr;
    ZoomMode m_mode = ZoomMode::FullPage;
    int m_percent = 100;
    int m_current = 1;
    int m_lastZoom = -1;
};
