#pragma once

#include "RichLabel.h"

#include "RichDocument.h"
#include "RichPaint.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

class ItemList;
class QTextBlock;
class QTextTable;
class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QPrinter;
class QTextBlock;

// Layout units of every paged view are pixels of 96 per inch, the unit of the
// styles' indents, tab stops and table widths.
namespace PageUnits {
constexpr double kDpi = 96.0;
inline double fromMm(double mm) { return mm / 25.4 * kDpi; }
inline double toMm(double px) { return px * 25.4 / kDpi; }
inline int mmToTwips(double mm) { return int(mm / 25.4 * 1440.0 + 0.5); }
inline int pxToTwips(double px) { return int(px * 15.0 + (px >= 0 ? 0.5 : -0.5)); }
// Text is measured on a device of this resolution, so that a document has
// the same pages on every screen, on paper and in PDF.
QPaintDevice *LayoutDevice();
}

// The page setup a report is saved with: A4 portrait, 1,5 cm left and right,
// 2,5 cm top and bottom.
PageSetup ReportPageSetup();

// Why a page setup, or a document's page setup and styles, cannot be laid
// out on paper: a Czech sentence, empty when it can. Templates, reports and
// RTF files come from outside; a page smaller than any printer takes,
// margins wider than the paper or paragraphs spaced pages apart would keep
// the layout busy for hours. The readers refuse such documents and exports
// check again.
QString PageSetupProblem(const PageSetup &page);
QString GeometryProblem(const RichDocument &document);

// The one page renderer of the layer: it lays a document's body out on pages
// of its page setup and paints any page with the header and the footer, for
// the screen's page view, printing, the preview and PDF alike.
//
// Labels named "Page" and "PageCount" (any letter case) show the number of
// the page painted and the page count, each plus the page offset, in the
// body, the header, the footer and in table cells at any depth. Filling them
// changes the labels' captions in the document, as a field's shown result
// changes; nothing else of the document is touched.
class PagedDocument
{
public:
    explicit PagedDocument(RichDocument &document);
    ~PagedDocument();
    PagedDocument(const PagedDocument &) = delete;
    PagedDocument &operator=(const PagedDocument &) = delete;

    RichDocument &document() const { return *m_doc; }

    // The pages are cut from the body's one flow and nothing of the body is
    // moved for them: there is nothing to give back. Kept for callers that
    // hand the body back before they change it.
    void takeBackMoves();

    // For one who is done with the pages (a file written): writes in the
    // contents' numbers that waited for the pages (ContentsPages.h), laying
    // the body out for them first if it has not been. The body is not laid
    // out again for the edit, a report's whole length of tables, but left
    // to be laid out anew by the next one who needs its layout.
    void finishLayingOutLater();

    // For one about to change the text in an edit block of its own (the
    // contents writing their page numbers): leaves the body without a
    // layout until editingDone. A report is laid out whole by then: the
    // edit would lay out again all that follows it, tables and all, and
    // whoever pages the report next lays it out again anyway, now from the
    // top as far as it asks.
    void takeBackMovesForEditing();
    void editingDone();

    // Page numbers shown are the page's index from 1 plus this offset.
    int pageOffset() const { return m_offset; }
    void setPageOffset(int offset) { m_offset = offset; }

    // Lays the document out anew. Every query below does so by itself when
    // the body or the page setup changed since.
    void layout();

    int pageCount();
    QSizeF pageSize() const;        // layout units
    QRectF textRect() const;        // the body's area on a page

    // The page (from 1, without the offset) on which a position of the body
    // falls; positions inside table cells at any depth count too.
    int pageOfPosition(int position);
    // The page on which an item of an item list of the body falls: a label, a
    // run, a picture or a table (its first row). Lists of cells are allowed.
    int pageOfItem(const ItemList &list, int index);

    // The page of a position as pageOfPosition gives it, the body laid out
    // only as far as that position: for one who asks about positions from
    // the top down (the contents asking for their headings' pages) and not
    // about the pages after them. The next query of any other kind lays
    // the rest out.
    int pageAsFarAs(int position);

    // Where the line of a body position is painted: the page (from 1) and,
    // when asked, the line's rectangle on that page in layout units.
    // Positions inside table cells at any depth count too.
    int pageRectOf(int position, QRectF *rect = nullptr);

    // Paints page `page` (from 1) with its top left corner at the painter's
    // origin, in layout units: scale the painter for other sizes.
    void paintPage(QPainter &painter, int page);
    // What a print job paints over every page besides the document's own
    // header and footer (a page's running head, "page x of y"), in the same
    // layout units; the preview shows it as the printer gets it.
    std::function<void(QPainter &painter, int page, int pageCount, const QRectF &textRect)> paintOver;

    // Paints pages first..last (from 1) on a printer or a PDF writer, one per
    // sheet, scaled from layout units to the device. False when the device
    // cannot be painted on.
    // progress, when given, hears of every page before it is painted (the
    // page and the number of pages to paint), for a progress bar.
    bool paintPages(QPagedPaintDevice &device, int first, int last,
                    const std::function<void(int page, int pages)> &progress = {});

    // The document as PDF bytes, one PDF page per page; progress as for
    // paintPages.
    QByteArray toPdf(const QString &title = QString(),
                     const std::function<void(int page, int pages)> &progress = {});

private:
    struct Flow;
    void ensureLayout();
    void fillPageLabels(QTextDocument *part, int page);
    void layoutMargins();
    // The body's page size while paged: as wide as the paper, of no height.
    QSizeF flowSize() const;
    // Starts a layout of the body from the top.
    void startLayout();
    bool layoutValid() const;
    // No page is known any more; the next question lays out from the top.
    void forgetLayout();
    // Cuts pages from the body's flow as far as the page of a position is
    // sure, laying the body out only that far.
    void walkAsFarAs(int position);
    // Lays the whole body out and cuts all its pages.
    void walkWhole();
    // The page of a body position among the pages cut so far: unlike
    // pageOfPosition it does not have the whole body laid out first.
    int pageSoFar(int position);
    void paintBody(QPainter &painter, int page);
    // How far down the flow's slice of a page is moved to stand on it, and
    // the head repeated above it.
    double sliceShift(int page, double *headAt = nullptr);
    void paintSlice(QPainter &painter, double top, double bottom, double y, int splitBlock = -1);
    void closeTable(QPainter &painter, int piece, double y);

    RichDocument *m_doc;
    // The body, gone with its document when that goes first.
    QPointer<QTextDocument> m_body;
    bool m_pausedForEditing = false;
    // Laid out and paged only as far as asked so far.
    bool m_partial = false;
    bool m_pageLabels = false;
    std::unique_ptr<Flow> m_flow;

    int m_offset = 0;
    bool m_laidOut = false;
    PageSetup m_laidOutFor;
    int m_revision = -1;
    // The body's tab leaders, found once per layout for all its pages.
    QList<LeaderSegment> m_leaders;
    bool m_leadersFound = false;
    QHash<QString, QString> m_contentsNumbers;
};

// The rules a report's pages keep, wherever a page breaks: the paginator
// holds them, and the office formats write them for a suite that pages the
// document anew.
// A paragraph that introduces what follows it, as a caption does: one of
// the body's own flow (not a table cell's) whose text ends in a colon and
// after which the document goes on ("Výsledky výpočtu:", "Místnosti
// požárního úseku:").
bool IntroducesWhatFollows(const QTextBlock &block);
// A paragraph that stays on the page of what follows it: a heading of any
// level, one marked so (RichProperty::KeepWithNext: a table's title, a
// group's caption row) and one that introduces what follows it.
bool KeepsWithNext(const QTextBlock &block);
// A paragraph that prints nothing (empty, or only labels without a caption):
// after one that stays with what follows, it stays too, so that an empty
// line between a caption and its table does not part them.
bool PrintsNothing(const QTextBlock &block);

// The paper of a page setup in millimetres, turned for landscape.
QSizeF PaperSizeMm(const PageSetup &p);

// Whether a label's item name makes it a page number ("Page", "Str",
// "Strana") or a page count ("PageCount", "PocStr", "PocStran"), any case.
bool IsPageLabelName(const QString &name);
bool IsPageCountLabelName(const QString &name);
// What a page-number label shows for a number: the number in the label's
// own output format (its definition's "FormV", as "%d stran"), else bare.
QString PageLabelText(const LabelInfo &label, int number);
// The texts before and after the number of that format, for writers that
// put a page field in place of the number.
void PageLabelAffixes(const LabelInfo &label, QString &before, QString &after);
