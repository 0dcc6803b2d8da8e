#include "PagedDocument.h"

#include "ContentsPages.h"
#include "Define.h"
#include "Errors.h"
#include "Format.h"
#include "ItemList.h"
#include "NativeFormat.h"
#include "RichLabel.h"
#include "RichEditing.h"
#include "RichPaint.h"
#include "TableBorders.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QLocale>
#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QRegion>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

QPaintDevice *PageUnits::LayoutDevice()
{
    static QImage *device = [] {
        auto *image = new QImage(1, 1, QImage::Format_RGB32);
        const int dpm = qRound(kDpi / 0.0254);
        image->setDotsPerMeterX(dpm);
        image->setDotsPerMeterY(dpm);
        return image;
    }();
    return device;
}

namespace {

// While on, the paragraphs laid out keep what they were shaped into; once
// off, what they kept goes when they are painted.
void keepGlyphsUntilPainted(QTextDocument *d, bool on)
{
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
        b.layout()->setCacheEnabled(on);
}

// Lays the whole document out. The text engine, asked for its size, lays
// out in steps of a fixed thousand characters, and each step starts again at
// the mark it left before the previous step's end: every table of a long
// report was laid out twice. Asked as a reader scrolling down the document
// would ask, its steps double up to a large size, and only the few marks
// between steps are laid out twice. What it lays out is the same.
void layOutWhole(QTextDocument *d)
{
    QAbstractTextDocumentLayout *layout = d->documentLayout();
    // Far below the last page of any report, within the engine's fixed-point
    // range; a longer document is finished by the size.
    constexpr double kFarBelow = 1e7;
    layout->hitTest(QPointF(0, kFarBelow), Qt::FuzzyHit);
    layout->documentSize();
}

// Whether the text engine has laid the document out to its end. It lays a
// long document out in steps as far as it is asked, and every paragraph
// beyond its front goes without lines until a step reaches it; once it has
// reached the end it stays laid out whole until it starts over from the
// top, which again takes the lines of every paragraph.
bool laidOutToEnd(QTextDocument *d)
{
    const QTextBlock last = d->lastBlock();
    return last.isValid() && last.isVisible() && last.layout() && last.layout()->lineCount() > 0;
}


// Has the text engine lay the body's one flow out at least as far as a
// point of it. Asked for a paragraph, it lays out in small steps that each
// start again some way back; asked for a point further down, as a reader
// scrolling down would ask, it takes steps that grow.
void layOutAsFarAs(QTextDocument *d, double y, double x)
{
    constexpr double kFarBelow = 1e7;
    if (!laidOutToEnd(d))
        d->documentLayout()->hitTest(QPointF(x, qMin(y, kFarBelow)), Qt::FuzzyHit);
}

void prepare(QTextDocument *d)
{
    if (d->documentLayout()->paintDevice() != PageUnits::LayoutDevice())
        d->documentLayout()->setPaintDevice(PageUnits::LayoutDevice());
}

// Sets a label's shown caption; the paragraph is laid out anew by the text
// engine. Only a real change touches the document.
bool setLabelCaption(QTextDocument *d, int position, const QString &caption)
{
    QTextCursor c(d);
    c.setPosition(position);
    c.setPosition(position + 1, QTextCursor::KeepAnchor);
    const QTextCharFormat f = c.charFormat();
    if (f.property(RichProperty::LabelCaption).toString() == caption)
        return false;
    QTextCharFormat change;
    change.setProperty(RichProperty::LabelCaption, caption);
    c.mergeCharFormat(change);
    return true;
}

struct PageLabel
{
    int position;
    bool count;
    LabelInfo label;
};

bool isPageLabelFormat(const QTextCharFormat &f)
{
    if (!IsLabelFormat(f))
        return false;
    const QString name = f.property(RichProperty::LabelName).toString();
    return IsPageLabelName(name) || IsPageCountLabelName(name);
}

QList<PageLabel> pageLabelsOf(QTextDocument *d)
{
    QList<PageLabel> out;
    // A long report has few formats but a great many runs of text: runs are
    // walked only where a format holds a page label.
    const QList<QTextFormat> formats = d->allFormats();
    if (std::none_of(formats.begin(), formats.end(),
                     [](const QTextFormat &f) { return f.isCharFormat() && isPageLabelFormat(f.toCharFormat()); }))
        return out;
    // Every block of the document, table cells at any depth included.
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            if (!isPageLabelFormat(f))
                continue;
            const bool count = IsPageCountLabelName(f.property(RichProperty::LabelName).toString());
            const LabelInfo label = LabelOf(f);
            for (int k = 0; k < frag.length(); ++k)
                out.append({frag.position() + k, count, label});
        }
    return out;
}

} // namespace

namespace {

bool isOneOf(const QString &name, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// The Czech names are those the template's variable list offers; printed as
// text at generation time they would all show one number on every page.
bool IsPageLabelName(const QString &name)
{
    return isOneOf(name, {"Page", "Str", "Strana"});
}

bool IsPageCountLabelName(const QString &name)
{
    return isOneOf(name, {"PageCount", "PocStr", "PocStran"});
}

namespace {

QString pageFormat(const LabelInfo &label)
{
    // A label's tag is its variable's definition, after the marks of a file
    // or of the contents place; page labels carry none of these.
    return tDefine(tDefine::GetDefine(label.name, label.tag)).OutFormat();
}

} // namespace

QString PageLabelText(const LabelInfo &label, int number)
{
    const QString format = pageFormat(label);
    if (format.isEmpty())
        return QString::number(number);
    try {
        return Format(format, {number});
    } catch (const Exception &) {
        // A format that takes no number (or a text) shows the number alone.
        return QString::number(number);
    }
}

void PageLabelAffixes(const LabelInfo &label, QString &before, QString &after)
{
    before.clear();
    after.clear();
    // Formatted with a number no format writes by chance: what stands
    // around it is the format's own text.
    constexpr int kMark = 987654321;
    const QString text = PageLabelText(label, kMark);
    const int at = text.indexOf(QString::number(kMark));
    if (at < 0)
        return;
    before = text.left(at);
    after = text.mid(at + QString::number(kMark).size());
}

QSizeF PaperSizeMm(const PageSetup &p)
{
    const double a = p.widthMm, b = p.heightMm;
    if (p.landscape)
        return QSizeF(qMax(a, b), qMin(a, b));
    return QSizeF(a, b);
}

PageSetup ReportPageSetup()
{
    PageSetup p;
    p.widthMm = 210;
    p.heightMm = 297;
    p.leftMm = 15;
    p.rightMm = 15;
    p.topMm = 25;
    p.bottomMm = 25;
    return p;
}

namespace {

// From a label printer's strip to a wide-format plotter's roll.
constexpr double kMinPaperMm = 20;
constexpr double kMaxPaperMm = 5000;
// What is left for the text: a few words a line, a few lines a page.
constexpr double kMinTextMm = 10;
// Larger type than the largest size a word processor offers.
constexpr double kMaxFontPt = 1638;
constexpr int kMaxLineSpacing = 1000;   // per cent

QString mmText(double mm)
{
    return QLocale(QLocale::Czech).toString(mm, 'g', 6);
}

} // namespace

QString PageSetupProblem(const PageSetup &p)
{
    for (double v : {p.widthMm, p.heightMm, p.leftMm, p.rightMm, p.topMm, p.bottomMm, p.headerMm, p.footerMm})
        if (!std::isfinite(v))
            return QStringLiteral("Rozměry stránky nejsou čísla.");
    const QSizeF paper = PaperSizeMm(p);
    for (double v : {paper.width(), paper.height()})
        if (v < kMinPaperMm || v > kMaxPaperMm)
            return QStringLiteral("Stránku %1 × %2 mm nevytiskne žádná tiskárna (strana stránky musí měřit %3 až %4 mm).")
                .arg(mmText(paper.width()), mmText(paper.height()), mmText(kMinPaperMm), mmText(kMaxPaperMm));
    for (double v : {p.leftMm, p.rightMm, p.topMm, p.bottomMm, p.headerMm, p.footerMm})
        if (v < 0 || v > kMaxPaperMm)
            return QStringLiteral("Okraj stránky %1 mm nelze vytisknout.").arg(mmText(v));
    const double width = paper.width() - p.leftMm - p.rightMm;
    const double height = paper.height() - p.topMm - p.bottomMm;
    if (width < kMinTextMm || height < kMinTextMm)
        return QStringLiteral("Okraje stránky %1 × %2 mm nenechávají místo pro text (zbývá %3 × %4 mm, potřeba je "
                              "aspoň %5 × %5 mm).")
            .arg(mmText(paper.width()), mmText(paper.height()), mmText(width), mmText(height), mmText(kMinTextMm));
    return {};
}

QString GeometryProblem(const RichDocument &document)
{
    const QString page = PageSetupProblem(document.page);
    if (!page.isEmpty())
        return page;
    // Spacing and indents are judged against the page, in layout units.
    const QSizeF paper = PaperSizeMm(document.page);
    const double width = PageUnits::fromMm(paper.width() - document.page.leftMm - document.page.rightMm);
    const double height = PageUnits::fromMm(paper.height() - document.page.topMm - document.page.bottomMm);
    const RichStyleSheet &styles = document.styles();
    for (const ParaStyle &s : styles.paraStyles) {
        const QString name = s.name.left(60);
        for (int v : {s.spaceBefore, s.spaceAfter})
            if (v < -height || v > height)
                return QStringLiteral("Odstavce stylu \"%1\" jsou od sebe dál než výška stránky.").arg(name);
        for (int v : {s.leftIndent, s.rightIndent, s.firstIndent})
            if (v < -width || v > width)
                return QStringLiteral("Odsazení stylu \"%1\" je větší než šířka stránky.").arg(name);
        if (s.lineSpacing < 0 || s.lineSpacing > kMaxLineSpacing)
            return QStringLiteral("Řádkování stylu \"%1\" (%2 %) nelze vytisknout.").arg(name).arg(s.lineSpacing);
    }
    for (const TextStyle &s : styles.textStyles)
        if (!(s.size >= 0 && s.size <= kMaxFontPt))
            return QStringLiteral("Písmo stylu \"%1\" má velikost, kterou nelze vytisknout.").arg(s.name.left(60));
    return {};
}

bool IntroducesWhatFollows(const QTextBlock &b)
{
    if (!b.isValid() || !b.next().isValid())
        return false;
    // Read from the document, not as a copy of every paragraph's text: a
    // long report has a great many.
    const QTextDocument *d = b.document();
    int at = b.position() + b.length() - 2;
    while (at >= b.position() && d->characterAt(at).isSpace())
        --at;
    if (at < b.position() || d->characterAt(at) != u':')
        return false;
    // A cell's paragraph is paged with its row.
    return d->frameAt(b.position()) == d->rootFrame();
}

bool KeepsWithNext(const QTextBlock &b)
{
    const QTextBlockFormat f = b.blockFormat();
    return f.boolProperty(RichProperty::KeepWithNext) || f.headingLevel() > 0 || IntroducesWhatFollows(b);
}



QSizeF PagedDocument::pageSize() const
{
    const QSizeF mm = PaperSizeMm(m_doc->page);
    return QSizeF(PageUnits::fromMm(mm.width()), PageUnits::fromMm(mm.height()));
}

QRectF PagedDocument::textRect() const
{
    const PageSetup &p = m_doc->page;
    const QSizeF size = pageSize();
    const double l = PageUnits::fromMm(p.leftMm), r = PageUnits::fromMm(p.rightMm);
    const double t = PageUnits::fromMm(p.topMm), b = PageUnits::fromMm(p.bottomMm);
    return QRectF(l, t, qMax(10.0, size.width() - l - r), qMax(10.0, size.height() - t - b));
}

void PagedDocument::layoutMargins()
{
    QTextDocument *body = m_doc->body();
    // A document written without its layout gets it back for its pages.
    for (QTextDocument *d : {body, m_doc->header(), m_doc->footer()})
        ResumeLayout(d);
    // Every setting given lays the whole part out again, even an equal one:
    // only what differs is set, and a new measuring device alone has the
    // body laid out once.
    bool newDevice = false;
    for (QTextDocument *d : {body, m_doc->header(), m_doc->footer()})
        if (d->documentLayout()->paintDevice() != PageUnits::LayoutDevice()) {
            prepare(d);
            newDevice = newDevice || d == body;
        }
    const QRectF text = textRect();
    const QSizeF size = pageSize();
    bool laidOutAgain = false;
    if (body->documentMargin() != 0) {
        body->setDocumentMargin(0);
        laidOutAgain = true;
    }
    // The body is one flow as wide as the page's text, never broken by the
    // text engine: the pages are cut from it (Flow).
    QTextFrameFormat root = body->rootFrame()->frameFormat();
    const QTextFrameFormat before = root;
    root.setLeftMargin(text.left());
    root.setRightMargin(size.width() - text.right());
    root.setTopMargin(0);
    root.setBottomMargin(0);
    if (root != before) {
        body->rootFrame()->setFrameFormat(root);
        laidOutAgain = true;
    }
    if (body->pageSize() != flowSize()) {
        body->setPageSize(flowSize());
        laidOutAgain = true;
    }
    if (newDevice && !laidOutAgain)
        body->markContentsDirty(0, body->characterCount());
    for (QTextDocument *hf : {m_doc->header(), m_doc->footer()}) {
        hf->setDocumentMargin(0);
        hf->setTextWidth(text.width());
    }
}

QSizeF PagedDocument::flowSize() const
{
    // No height: the text engine lays the body out as one page.
    return QSizeF(pageSize().width(), -1);
}

namespace {

// A paragraph that prints nothing: empty, or holding only labels the report
// left without a caption (chapter 11's closing field when the project has no
// closing text). A label takes a character of the text but paints nothing on
// paper when its caption is empty.
bool blank(const QTextBlock &b)
{
    if (RichEditing::IsHorizontalLine(b.blockFormat()))
        return false;
    if (b.length() <= 1)
        return true;
    // Each label is a character of its own: a paragraph of a few at most.
    if (b.length() > 8)
        return false;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        if (!IsLabelFormat(f) || IsPaintedLater(f) || !f.property(RichProperty::LabelCaption).toString().isEmpty())
            return false;
    }
    return true;
}

bool breaksBefore(const QTextFormat &f)
{
    return f.intProperty(QTextFormat::PageBreakPolicy) & QTextFormat::PageBreak_AlwaysBefore;
}

bool breaksAfter(const QTextFormat &f)
{
    return f.intProperty(QTextFormat::PageBreakPolicy) & QTextFormat::PageBreak_AlwaysAfter;
}

bool laidOut(const QTextBlock &b)
{
    return b.layout() && b.layout()->lineCount() > 0;
}

// Where the first line of a laid-out paragraph stands in the flow: the
// engine's rectangle of a paragraph starts at its first line.
double linesTop(QAbstractTextDocumentLayout *layout, const QTextBlock &b)
{
    return layout->blockBoundingRect(b).top() - b.layout()->lineAt(0).y();
}

// A cell's own padding on one side, else the table's.
double cellPadding(const QTextTable *t, const QTextTableCellFormat &f, QTextFormat::Property side)
{
    return f.hasProperty(side) ? f.doubleProperty(side) : t->format().cellPadding();
}

// Where the rows First..Last end: the foot of their cells' text with the
// room below it. The tallest cell fills its row; the others are shorter or
// centred within it.
double rowsBottom(QAbstractTextDocumentLayout *layout, QTextTable *t, int first, int last)
{
    double bottom = 0;
    for (int r = first; r <= last; ++r)
        for (int c = 0; c < t->columns(); ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue;
            const QTextBlock end = cell.lastCursorPosition().block();
            if (!laidOut(end))
                continue;
            const QTextLine line = end.layout()->lineAt(end.layout()->lineCount() - 1);
            const double padding = cellPadding(t, cell.format().toTableCellFormat(), QTextFormat::TableCellBottomPadding);
            // The room below a cell's last paragraph is the cell's too.
            const double below = qMax(0.0, end.blockFormat().bottomMargin());
            bottom = qMax(bottom, linesTop(layout, end) + line.y() + line.height() + below + padding);
        }
    return bottom;
}

// Where row Row begins: above the first line of its cells' text by the
// cell's padding and its top edge. The cells centred in a
// taller row start lower; the tallest starts where the row does.
double rowTop(QAbstractTextDocumentLayout *layout, QTextTable *t, int row)
{
    const QTextTableFormat tf = t->format();
    double top = std::numeric_limits<double>::max();
    for (int c = 0; c < t->columns(); ++c) {
        const QTextTableCell cell = t->cellAt(row, c);
        if (cell.row() != row || cell.column() != c)
            continue;
        const QTextBlock first = cell.firstCursorPosition().block();
        if (!laidOut(first))
            continue;
        const QTextTableCellFormat f = cell.format().toTableCellFormat();
        const double edge = f.hasProperty(QTextFormat::TableCellTopBorder) ? f.topBorder() : tf.border();
        // The engine gives a cell's first paragraph no room above it.
        top = qMin(top, linesTop(layout, first) - cellPadding(t, f, QTextFormat::TableCellTopPadding) - edge);
    }
    return top;
}

// The widest bottom edge the cells of a row draw.
double rowBottomEdge(QTextTable *t, int row)
{
    double edge = t->format().border();
    for (int c = 0; c < t->columns(); ++c) {
        const QTextTableCell cell = t->cellAt(row, c);
        const QTextTableCellFormat f = cell.format().toTableCellFormat();
        if (f.hasProperty(QTextFormat::TableCellBottomBorder))
            edge = qMax(edge, f.bottomBorder());
    }
    return edge;
}

// The caption of a table's row: a cell's first paragraph that stays with
// the next row (a group's caption after its number, spanning the rest of
// the row).
bool isCaptionRow(QTextTable *t, int row)
{
    for (int c = 0; c < t->columns(); ++c) {
        const QTextTableCell cell = t->cellAt(row, c);
        if (cell.column() != c || cell.row() != row)
            continue;
        if (KeepsWithNext(cell.firstCursorPosition().block()))
            return true;
    }
    return false;
}

} // namespace

bool PrintsNothing(const QTextBlock &b)
{
    return blank(b);
}


// The body's one flow cut into pages. Its pieces are the lines of the body's
// paragraphs, the rows of its tables (a group of rows a cell joins is one)
// and any other frame whole; a page holds a run of them. Nothing of the
// document is changed for its pages: every change would have the text
// engine lay out again all that follows it.
struct PagedDocument::Flow
{
    struct Table
    {
        QPointer<QTextTable> table;
        double top = 0;
        // Where its head rows end; the head repeats above its rows on each
        // page it goes on to.
        double headBottom = 0;
        int headRows = 0;
        // The rule that closes it at a page's foot.
        double rule = 0;
    };
    struct Piece
    {
        double top = 0;
        double bottom = 0;
        // A table's rows: the table among tables, the first and last row.
        int table = -1;
        int row = -1;
        int lastRow = -1;
        bool lastOfTable = false;
        // A part of a row taller than a page, cut between its lines.
        bool partOfRow = false;
        // Stays on the page of the piece after it.
        bool keep = false;
        // A page break comes before it.
        bool breakBefore = false;
        // A line of a paragraph that prints nothing.
        bool blank = false;
        // A paragraph's line: the paragraph and the line's index in it.
        int block = -1;
        int line = -1;
        // Left out of the pages: blank lines before a page break.
        bool left = false;
        // The room above a paragraph that opens a page by a page break.
        double room = 0;
    };
    struct Page
    {
        int first = 0;
    };

    QList<Table> tables;
    QList<Piece> pieces;
    QList<Page> pages;
    QTextFrame::iterator next;
    bool started = false;
    // All of the body is among the pieces.
    bool whole = false;
    int placed = 0;
    bool breakNext = false;
    bool keepNext = false;

    void reset() { *this = Flow(); }
    bool feed(QTextDocument *body, double pageText);
    void place(double pageText);
    int pageOfY(double y) const;
    // The pieces of page Index (from 0): from First to Last, the last one
    // not left out.
    std::pair<int, int> piecesOf(int index) const;
    double extraAbove(int first) const;

private:
    void addBlock(QAbstractTextDocumentLayout *layout, const QTextBlock &b);
    void addTable(QAbstractTextDocumentLayout *layout, QTextTable *t, double pageText);
    void addRowInParts(QAbstractTextDocumentLayout *layout, QTextTable *t, const Piece &row);
    bool fits(int first, int piece, double pageText) const;
    bool printsAny(int from, int to) const;
};

bool PagedDocument::Flow::feed(QTextDocument *body, double pageText)
{
    QAbstractTextDocumentLayout *layout = body->documentLayout();
    if (!started) {
        next = body->rootFrame()->begin();
        started = true;
    }
    for (; !next.atEnd(); ++next) {
        if (QTextFrame *frame = next.currentFrame()) {
            // The engine lays a frame out whole.
            if (!laidOut(frame->lastCursorPosition().block()))
                return false;
            if (auto *t = qobject_cast<QTextTable *>(frame)) {
                addTable(layout, t, pageText);
                continue;
            }
            const QRectF r = layout->frameBoundingRect(frame);
            Piece p;
            p.top = r.top();
            p.bottom = r.bottom();
            p.breakBefore = breakNext || breaksBefore(frame->frameFormat());
            pieces << p;
            breakNext = breaksAfter(frame->frameFormat());
            keepNext = false;
            continue;
        }
        const QTextBlock b = next.currentBlock();
        if (!b.isVisible())
            continue;
        if (!laidOut(b))
            return false;
        addBlock(layout, b);
    }
    whole = true;
    return true;
}

void PagedDocument::Flow::addBlock(QAbstractTextDocumentLayout *layout, const QTextBlock &b)
{
    const QTextBlockFormat f = b.blockFormat();
    const QTextLayout *l = b.layout();
    const bool isBlank = blank(b);
    // Empty lines between a heading and what follows are no content of
    // their own: they go with the heading. A heading's lines stay together.
    const bool keep = KeepsWithNext(b) || (isBlank && keepNext);
    const double top = linesTop(layout, b);
    // An empty paragraph the engine lays over the table before it takes no
    // room of its own.
    if (isBlank && !pieces.isEmpty() && pieces.last().table >= 0 && top < pieces.last().bottom - 0.5) {
        breakNext = breakNext || breaksBefore(f) || breaksAfter(f);
        return;
    }
    for (int i = 0; i < l->lineCount(); ++i) {
        const QTextLine line = l->lineAt(i);
        Piece p;
        p.top = top + line.y();
        p.bottom = p.top + line.height();
        p.blank = isBlank;
        p.keep = keep;
        p.block = b.blockNumber();
        p.line = i;
        if (i == 0) {
            p.breakBefore = breakNext || breaksBefore(f);
            p.room = isBlank ? 0 : qMax(0.0, f.topMargin());
        }
        pieces << p;
    }
    breakNext = breaksAfter(f);
    keepNext = keep;
}

void PagedDocument::Flow::addTable(QAbstractTextDocumentLayout *layout, QTextTable *t, double pageText)
{
    const QTextTableFormat tf = t->format();
    const QRectF frame = layout->frameBoundingRect(t);
    Table table;
    table.table = t;
    table.headRows = qBound(0, tf.headerRowCount(), t->rows());
    table.rule = tf.border() > 0 ? tf.border() : 1.0;
    const int index = int(tables.size());
    // The groups of rows a cell joins, each from its first row.
    QList<std::pair<int, int>> groups;
    for (int r = 0; r < t->rows();) {
        int last = r;
        for (int rr = r; rr <= last && rr < t->rows(); ++rr)
            for (int c = 0; c < t->columns(); ++c) {
                const QTextTableCell cell = t->cellAt(rr, c);
                last = qMax(last, cell.row() + cell.rowSpan() - 1);
            }
        last = qMin(last, t->rows() - 1);
        groups.append({r, last});
        r = last + 1;
    }
    // Where each group begins; the table's first edge may stand above the
    // frame the engine gives it.
    QList<double> tops;
    for (const auto &[first, last] : std::as_const(groups))
        tops << rowTop(layout, t, first);
    if (!tops.isEmpty())
        tops[0] = qMin(tops[0], frame.top());
    for (qsizetype g = 1; g < tops.size(); ++g)
        tops[g] = qMax(tops[g], tops[g - 1]);
    table.top = tops.isEmpty() ? frame.top() : tops[0];
    // Nor one it lays over the table after it.
    for (qsizetype i = pieces.size() - 1; i >= placed && pieces[i].blank && pieces[i].bottom > table.top + 0.5; --i) {
        if (pieces[i].breakBefore)
            breakNext = true;
        pieces.remove(i);
    }
    table.headBottom = table.top;
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const auto [r, last] = groups[g];
        Piece p;
        p.table = index;
        p.row = r;
        p.lastRow = last;
        p.lastOfTable = g + 1 == groups.size();
        p.top = tops[g];
        p.bottom = p.lastOfTable
                       ? qMax(p.top, qMax(rowsBottom(layout, t, r, last) + rowBottomEdge(t, last), frame.bottom()))
                       : tops[g + 1];
        // The head stays with the first row under it, and a group's caption
        // row with the row after it.
        p.keep = last < table.headRows || isCaptionRow(t, last);
        if (r == 0)
            p.breakBefore = breakNext || breaksBefore(tf);
        if (last + 1 == table.headRows)
            table.headBottom = p.bottom;
        if (g == 0)
            tables << table;
        else if (last + 1 == table.headRows)
            tables[index].headBottom = p.bottom;
        const double head = r >= table.headRows && table.headRows > 0 ? tables[index].headBottom - table.top : 0;
        const double closing = p.lastOfTable ? 0 : table.rule;
        // A row taller than a whole page (or rows a cell joins) breaks
        // between lines.
        if (p.bottom - p.top + closing > pageText - head)
            addRowInParts(layout, t, p);
        else
            pieces << p;
    }
    if (groups.isEmpty())
        tables << table;
    breakNext = breaksAfter(tf);
    keepNext = false;
}

namespace {

// The lines of a cell, a frame or a table in either, at any depth, as spans
// of the flow: a table in a cell is no line of its own but the lines of its
// cells, so a row holding a table taller than a page can be cut between
// that table's rows.
void collectLines(QAbstractTextDocumentLayout *layout, QTextFrame::iterator it,
                  QList<std::pair<double, double>> &lines)
{
    for (; !it.atEnd(); ++it) {
        if (QTextFrame *inner = it.currentFrame()) {
            if (auto *t = qobject_cast<QTextTable *>(inner)) {
                for (int r = 0; r < t->rows(); ++r)
                    for (int c = 0; c < t->columns(); ++c) {
                        const QTextTableCell cell = t->cellAt(r, c);
                        if (cell.row() == r && cell.column() == c)
                            collectLines(layout, cell.begin(), lines);
                    }
            } else {
                collectLines(layout, inner->begin(), lines);
            }
            continue;
        }
        const QTextBlock b = it.currentBlock();
        if (!laidOut(b))
            continue;
        const double top = linesTop(layout, b);
        for (int i = 0; i < b.layout()->lineCount(); ++i) {
            const QTextLine line = b.layout()->lineAt(i);
            lines.append({top + line.y(), top + line.y() + line.height()});
        }
    }
}

} // namespace

void PagedDocument::Flow::addRowInParts(QAbstractTextDocumentLayout *layout, QTextTable *t, const Piece &row)
{
    // The lines of all its cells; a cut falls where it crosses none.
    QList<std::pair<double, double>> lines;
    for (int r = row.row; r <= row.lastRow; ++r)
        for (int c = 0; c < t->columns(); ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            if (cell.row() == r && cell.column() == c)
                collectLines(layout, cell.begin(), lines);
        }
    // A table of some thousand rows in a cell gives as many lines: each cut
    // is tested against the lines above it at once, not against every line.
    std::sort(lines.begin(), lines.end());
    std::vector<double> lowest(size_t(lines.size()));
    double deepest = -std::numeric_limits<double>::infinity();
    for (qsizetype i = 0; i < lines.size(); ++i)
        lowest[size_t(i)] = deepest = std::max(deepest, lines[i].second);
    QList<double> cuts;
    for (const auto &[top, bottom] : std::as_const(lines)) {
        if (bottom <= row.top || bottom >= row.bottom - 1)
            continue;
        // The lines that begin above the cut; one of them crosses it when it
        // reaches below.
        const auto above = std::lower_bound(lines.begin(), lines.end(), bottom - 0.5,
                                            [](const std::pair<double, double> &l, double y) { return l.first < y; });
        const qsizetype n = above - lines.begin();
        if (n == 0 || lowest[size_t(n - 1)] <= bottom + 0.5)
            cuts << bottom;
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end(), [](double a, double b) { return b - a < 0.5; }), cuts.end());
    double top = row.top;
    for (double cut : std::as_const(cuts)) {
        Piece part = row;
        part.top = top;
        part.bottom = cut;
        part.partOfRow = true;
        part.lastOfTable = false;
        part.keep = false;
        if (top != row.top)
            part.breakBefore = false;
        pieces << part;
        top = cut;
    }
    Piece rest = row;
    rest.top = top;
    if (!cuts.isEmpty())
        rest.breakBefore = false;
    pieces << rest;
}

double PagedDocument::Flow::extraAbove(int first) const
{
    const Piece &p = pieces[first];
    double extra = 0;
    // A paragraph that a page break (or the body's start) puts at the top
    // of a page keeps the room above it; one that the page's foot moved
    // there starts at the top.
    if (first == 0 || p.breakBefore)
        extra += p.room;
    // A table going on from the page before repeats its head.
    if (p.table >= 0) {
        const Table &t = tables[p.table];
        if (t.headRows > 0 && p.row >= t.headRows)
            extra += t.headBottom - t.top;
    }
    return extra;
}

bool PagedDocument::Flow::fits(int first, int piece, double pageText) const
{
    const Piece &p = pieces[piece];
    double bottom = p.bottom;
    // A row the page ends with is closed by a rule under it.
    if (p.table >= 0 && !p.lastOfTable && !p.partOfRow)
        bottom += tables[p.table].rule;
    return bottom - pieces[first].top + extraAbove(first) <= pageText + 0.5;
}

bool PagedDocument::Flow::printsAny(int from, int to) const
{
    for (int i = from; i < to; ++i)
        if (!pieces[i].left && !pieces[i].blank)
            return true;
    return false;
}

void PagedDocument::Flow::place(double pageText)
{
    while (placed < pieces.size()) {
        const int i = placed;
        if (pages.isEmpty())
            pages << Page{i};
        Page &page = pages.last();
        const Piece &p = pieces[i];
        if (p.breakBefore && i > page.first) {
            if (printsAny(page.first, i)) {
                pages << Page{i};
                continue;
            }
            // A page of nothing but empty lines before the break (or the
            // break at the top of a page) makes no page of its own.
            for (int k = page.first; k < i; ++k)
                pieces[k].left = true;
            page.first = i;
        }
        if (i == page.first || fits(page.first, i, pageText)) {
            ++placed;
            continue;
        }
        if (p.blank) {
            // Empty lines past the foot before a page break, or at the end,
            // would begin a page of nothing.
            int k = i;
            while (k < pieces.size() && pieces[k].blank)
                ++k;
            if (k == pieces.size() && !whole)
                return;
            if (k == pieces.size() || pieces[k].breakBefore) {
                for (int n = i; n < k; ++n)
                    pieces[n].left = true;
                placed = k;
                continue;
            }
        }
        // What stays with this piece goes to the next page with it: a
        // heading, a caption, a table's head. A run of them taller than a
        // page breaks where it must.
        int j = i;
        while (j > page.first && pieces[j - 1].keep && !pieces[j].breakBefore)
            --j;
        if (j > page.first && printsAny(page.first, j)) {
            pages << Page{j};
            placed = j;
            continue;
        }
        pages << Page{i};
    }
}

std::pair<int, int> PagedDocument::Flow::piecesOf(int index) const
{
    const int first = pages[index].first;
    int last = index + 1 < pages.size() ? pages[index + 1].first - 1 : int(pieces.size()) - 1;
    while (last > first && pieces[last].left)
        --last;
    return {first, last};
}

int PagedDocument::Flow::pageOfY(double y) const
{
    // The last page that starts at or above the point: the room between
    // two pieces belongs to the page of the one above.
    auto it = std::upper_bound(pages.begin(), pages.end(), y,
                               [this](double at, const Page &p) { return at < pieces[p.first].top; });
    return qMax(1, int(it - pages.begin()));
}

PagedDocument::PagedDocument(RichDocument &document)
    : m_doc(&document), m_body(document.body()), m_flow(std::make_unique<Flow>())
{
}

PagedDocument::~PagedDocument()
{
    editingDone();
}

void PagedDocument::takeBackMoves()
{
    // The pages are cut from the body's flow: nothing was moved.
}

void PagedDocument::forgetLayout()
{
    m_laidOut = false;
    m_partial = false;
    m_flow->reset();
}

void PagedDocument::finishLayingOutLater()
{
    if (!m_body || !ContentsPages::Waiting(m_body))
        return;
    ensureLayout();
    const bool paused = IsLayoutPaused(m_body);
    PauseLayout(m_body);
    forgetLayout();
    ContentsPages::Fill(*m_doc, m_contentsNumbers);
    if (!paused)
        ResumeLayout(m_body);
}

void PagedDocument::takeBackMovesForEditing()
{
    if (!m_body)
        return;
    if (!IsLayoutPaused(m_body)) {
        PauseLayout(m_body);
        m_pausedForEditing = true;
    }
    forgetLayout();
}

void PagedDocument::editingDone()
{
    if (!m_pausedForEditing || !m_body)
        return;
    m_pausedForEditing = false;
    ResumeLayout(m_body);
    // The new layout measures on the layout's own device from the first
    // step on; laid out on the screen's meanwhile, it would be laid out
    // again when paged.
    if (m_body->documentLayout()->paintDevice() != PageUnits::LayoutDevice()) {
        prepare(m_body);
        m_body->markContentsDirty(0, m_body->characterCount());
    }
}

void PagedDocument::startLayout()
{
    layoutMargins();
    m_flow->reset();
    m_pageLabels = !pageLabelsOf(m_doc->body()).isEmpty();
    m_laidOut = false;
    m_partial = true;
    m_laidOutFor = m_doc->page;
    m_revision = m_doc->body()->revision();
}

bool PagedDocument::layoutValid() const
{
    return (m_laidOut || m_partial) && m_laidOutFor == m_doc->page && m_doc->body()->revision() == m_revision
        && m_doc->body()->pageSize() == flowSize();
}

int PagedDocument::pageAsFarAs(int position)
{
    if (!layoutValid())
        startLayout();
    if (m_partial) {
        if (m_pageLabels) {
            // Numbers in the body count the pages of the whole body.
            layout();
        } else {
            walkAsFarAs(position);
        }
    }
    return pageSoFar(position);
}

void PagedDocument::walkAsFarAs(int position)
{
    QTextDocument *body = m_doc->body();
    QAbstractTextDocumentLayout *layout = body->documentLayout();
    const double pageText = textRect().height();
    const double x = textRect().center().x();
    const QTextBlock target = body->findBlock(qBound(0, position, body->characterCount() - 1));
    // From the flow's front down a page at a time, until the page of the
    // position is followed by another one: then no piece after it can
    // move it.
    for (;;) {
        m_flow->feed(body, pageText);
        m_flow->place(pageText);
        if (m_flow->whole)
            return;
        if (laidOut(target) && m_flow->pages.size() > 1 && pageSoFar(position) < int(m_flow->pages.size()))
            return;
        const double front = m_flow->pieces.isEmpty() ? 0 : m_flow->pieces.last().bottom;
        const int before = int(m_flow->pieces.size());
        layOutAsFarAs(body, front + pageText, x);
        m_flow->feed(body, pageText);
        if (m_flow->pieces.size() == before && !m_flow->whole)
            layout->documentSize();
    }
}

void PagedDocument::walkWhole()
{
    QTextDocument *body = m_doc->body();
    const double pageText = textRect().height();
    layOutWhole(body);
    m_flow->reset();
    m_flow->feed(body, pageText);
    if (!m_flow->whole) {
        body->documentLayout()->documentSize();
        m_flow->feed(body, pageText);
    }
    m_flow->whole = true;
    m_flow->place(pageText);
}

void PagedDocument::layout()
{
    if (!m_partial || !layoutValid())
        startLayout();
    m_partial = false;
    QTextDocument *body = m_doc->body();
    // The glyphs each paragraph is shaped into here are kept until it is
    // painted: the text engine would otherwise drop them once the paragraph
    // is laid out and shape it again to paint it, which cost a large report
    // a twentieth of its time. Painting drops them, as an edit does, so a
    // document painted whole holds no more than before.
    keepGlyphsUntilPainted(body, true);
    walkWhole();
    // Numbers in the body may widen their lines and so move pages; a few
    // rounds settle any real document.
    for (int round = 0; round < 4; ++round) {
        const int count = qMax(1, int(m_flow->pages.size()));
        bool changed = false;
        for (const PageLabel &l : pageLabelsOf(body)) {
            const int page = l.count ? count : pageSoFar(l.position);
            changed |= setLabelCaption(body, l.position, PageLabelText(l.label, page + m_offset));
        }
        if (!changed)
            break;
        walkWhole();
    }
    m_laidOut = true;
    m_contentsNumbers.clear();
    if (ContentsPages::Waiting(body))
        m_contentsNumbers = ContentsPages::Numbers(body, [this](int position) { return pageOfPosition(position); });
    keepGlyphsUntilPainted(body, false);
    m_laidOutFor = m_doc->page;
    m_revision = body->revision();
    m_leadersFound = false;
}

void PagedDocument::ensureLayout()
{
    if (!m_laidOut || m_partial || !layoutValid())
        layout();
}

int PagedDocument::pageCount()
{
    ensureLayout();
    return qMax(1, int(m_flow->pages.size()));
}

int PagedDocument::pageOfPosition(int position)
{
    if (!m_laidOut || m_partial)
        ensureLayout();
    return qBound(1, pageSoFar(position), qMax(1, int(m_flow->pages.size())));
}

int PagedDocument::pageSoFar(int position)
{
    QTextDocument *body = m_doc->body();
    const QTextBlock block = body->findBlock(qBound(0, position, body->characterCount() - 1));
    if (!block.isValid() || m_flow->pages.isEmpty())
        return 1;
    if (!laidOut(block))
        return int(m_flow->pages.size());
    const QTextLayout *layout = block.layout();
    double y = linesTop(body->documentLayout(), block);
    QTextLine line = layout->lineForTextPosition(position - block.position());
    if (!line.isValid())
        line = layout->lineAt(0);
    y += line.y() + line.height() / 2;
    return m_flow->pageOfY(y);
}

int PagedDocument::pageOfItem(const ItemList &list, int index)
{
    if (list.part() != RichPart::Body || index < 0 || index >= list.count())
        return 0;
    const RichItem &item = list.item(index);
    int position = item.start;
    if (item.kind == ItemKind::Table && item.table)
        position = item.table->firstPosition();
    ensureLayout();
    return pageOfPosition(position);
}

// Paints a slice of the body's flow, Top to Bottom, with its top at Y of
// the page; what lies outside the slice is not painted.
void PagedDocument::paintSlice(QPainter &painter, double top, double bottom, double y, int splitBlock)
{
    QTextDocument *body = m_doc->body();
    ResumeLayout(body);
    painter.save();
    painter.translate(0, y - top);
    const QRectF slice(0, top, pageSize().width(), bottom - top);
    painter.setClipRect(slice, Qt::IntersectClip);
    // The engine paints every line that touches the area asked for: the
    // line right above the slice and the one right below it would be
    // painted too, outside the page's text, and though the clip hides them
    // on paper, a PDF would hold their text. A unit less on each side asks
    // for the slice's own lines alone.
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = slice.adjusted(0, 1, 0, -1);
    context.palette.setColor(QPalette::Text, Qt::black);
    // A paragraph the page's top cuts: the engine paints a paragraph's
    // lines from the last one wholly above the area asked for, which
    // stands on the page before. Its lines on this page are painted here
    // one by one, and the engine is asked for what follows it.
    const QTextBlock split = splitBlock >= 0 ? body->findBlockByNumber(splitBlock) : QTextBlock();
    QAbstractTextDocumentLayout *layout = body->documentLayout();
    if (split.isValid() && laidOut(split)) {
        const QTextLayout *lines = split.layout();
        const QRectF rect = layout->blockBoundingRect(split);
        const QPointF origin = rect.topLeft() - lines->boundingRect().topLeft();
        painter.save();
        painter.setPen(Qt::black);
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const double lineTop = origin.y() + line.y();
            if (lineTop >= top - 0.5 && lineTop < bottom - 1)
                line.draw(&painter, origin);
        }
        painter.restore();
        context.clip.setTop(qMax(context.clip.top(), rect.bottom() + 1));
    }
    // As DrawDocument paints: the edges follow one another under no pen.
    painter.setPen(Qt::NoPen);
    if (context.clip.height() > 0)
        layout->draw(&painter, context);
    painter.restore();
    painter.save();
    painter.translate(0, y - top);
    painter.setClipRect(slice, Qt::IntersectClip);
    DrawLeaders(painter, m_leaders, slice.adjusted(0, 1, 0, -1));
    painter.restore();
}

// A table the page's foot breaks ends on that page with the last row the
// page holds, and that row draws no bottom edge of its own (a protocol's
// cells draw their top edges): it gets a rule there, as wide as the row's
// side edges stand.
void PagedDocument::closeTable(QPainter &painter, int piece, double y)
{
    const Flow::Piece &p = m_flow->pieces[piece];
    QTextTable *t = m_flow->tables[p.table].table;
    if (!t)
        return;
    QAbstractTextDocumentLayout *layout = m_doc->body()->documentLayout();
    const QTextTableFormat tf = t->format();
    CellBorder border;
    QRectF sides;
    bool any = false;
    for (int c = 0; c < t->columns(); ++c) {
        const QTextTableCell cell = t->cellAt(p.lastRow, c);
        if (cell.column() != c)
            continue;
        const QTextBlock last = cell.lastCursorPosition().block();
        if (!laidOut(last))
            continue;
        const QTextTableCellFormat f = cell.format().toTableCellFormat();
        if (cell.row() == p.lastRow)
            border = CellBorderOf(f);
        const QRectF text = layout->blockBoundingRect(last);
        const double left = text.left() - cellPadding(t, f, QTextFormat::TableCellLeftPadding);
        const double right = text.right() + cellPadding(t, f, QTextFormat::TableCellRightPadding);
        sides.setLeft(any ? qMin(sides.left(), left) : left);
        sides.setRight(any ? qMax(sides.right(), right) : right);
        any = true;
    }
    if (tf.border() > 0)
        border = {tf.border(), tf.borderBrush().color()};
    if (!any || border.width <= 0)
        return;
    const QRectF table = layout->frameBoundingRect(t);
    // The rule ends where the row's side edges stand: run to the table's
    // frame, it stood out past them.
    const double left = tf.border() > 0 ? table.left() + tf.leftMargin() : sides.left();
    const double right = tf.border() > 0 ? table.right() - tf.rightMargin() : sides.right();
    painter.save();
    painter.translate(0, y - p.top);
    // Flat ends: a square end stood out past the table's side edges.
    painter.setPen(QPen(QBrush(border.color), border.width, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QLineF(left, p.bottom + border.width / 2, right, p.bottom + border.width / 2));
    painter.restore();
}

double PagedDocument::sliceShift(int page, double *headAt)
{
    const auto [first, last] = m_flow->piecesOf(page - 1);
    const Flow::Piece &opener = m_flow->pieces[first];
    double y = textRect().top();
    if (first == 0 || opener.breakBefore)
        y += opener.room;
    if (headAt)
        *headAt = -1;
    // The flow moves by whole units: the text engine puts a table's edges
    // on whole units, and moved by a part of one an edge of a pixel's width
    // would be painted half on each of two pixels.
    if (opener.table >= 0) {
        const Flow::Table &t = m_flow->tables[opener.table];
        if (t.headRows > 0 && opener.row >= t.headRows) {
            if (headAt)
                *headAt = t.top + std::round(y - t.top);
            y += t.headBottom - t.top;
        }
    }
    return std::round(y - opener.top);
}

void PagedDocument::paintBody(QPainter &painter, int page)
{
    if (m_flow->pages.isEmpty())
        return;
    const auto [first, last] = m_flow->piecesOf(page - 1);
    const Flow::Piece &opener = m_flow->pieces[first];
    const Flow::Piece &end = m_flow->pieces[last];
    double headAt = -1;
    const double shift = sliceShift(page, &headAt);
    if (headAt >= 0) {
        const Flow::Table &t = m_flow->tables[opener.table];
        paintSlice(painter, t.top, t.headBottom, headAt);
    }
    const bool closed = end.table >= 0 && !end.lastOfTable && !end.partOfRow;
    const double rule = closed ? m_flow->tables[end.table].rule : 0;
    paintSlice(painter, opener.top, end.bottom + rule, opener.top + shift,
               opener.line > 0 ? opener.block : -1);
    if (closed)
        closeTable(painter, last, end.top + shift);
}

int PagedDocument::pageRectOf(int position, QRectF *rect)
{
    ensureLayout();
    const int page = pageOfPosition(position);
    if (!rect)
        return page;
    *rect = QRectF();
    QTextDocument *body = m_doc->body();
    const QTextBlock block = body->findBlock(qBound(0, position, body->characterCount() - 1));
    if (!block.isValid() || !laidOut(block) || m_flow->pages.isEmpty())
        return page;
    QTextLine line = block.layout()->lineForTextPosition(position - block.position());
    if (!line.isValid())
        line = block.layout()->lineAt(0);
    const QRectF r = body->documentLayout()->blockBoundingRect(block);
    const double top = linesTop(body->documentLayout(), block) + line.y();
    *rect = QRectF(r.left() + line.x(), top + sliceShift(page), line.width(), line.height());
    return page;
}

void PagedDocument::fillPageLabels(QTextDocument *part, int page)
{
    const int count = qMax(1, int(m_flow->pages.size()));
    for (const PageLabel &l : pageLabelsOf(part))
        setLabelCaption(part, l.position, PageLabelText(l.label, (l.count ? count : page) + m_offset));
}

void PagedDocument::paintPage(QPainter &painter, int page)
{
    ensureLayout();
    const PaintedCaptions captions(m_contentsNumbers);
    const QSizeF size = pageSize();
    const QRectF text = textRect();
    const PageSetup &p = m_doc->page;
    page = qBound(1, page, pageCount());
    const PaperLook paper;

    // The footer, then the header, then the body, as their labels are filled.
    fillPageLabels(m_doc->footer(), page);
    fillPageLabels(m_doc->header(), page);

    painter.save();
    painter.setClipRect(QRectF(QPointF(0, 0), size), Qt::IntersectClip);
    if (!m_leadersFound) {
        m_leaders = TabLeaderSegments(m_doc->body());
        m_leadersFound = true;
    }
    paintBody(painter, page);
    painter.restore();

    QTextDocument *header = m_doc->header();
    if (!header->isEmpty()) {
        painter.save();
        painter.translate(text.left(), PageUnits::fromMm(p.headerMm));
        DrawDocument(painter, header);
        painter.restore();
    }
    QTextDocument *footer = m_doc->footer();
    if (!footer->isEmpty()) {
        painter.save();
        const double height = footer->size().height();
        painter.translate(text.left(), size.height() - PageUnits::fromMm(p.footerMm) - height);
        DrawDocument(painter, footer);
        painter.restore();
    }
    if (paintOver) {
        painter.save();
        paintOver(painter, page, pageCount(), text);
        painter.restore();
    }
}

namespace {

// Marks an editor lays over the text on the screen (live spelling) live in
// the lines of the document's own layout, where painting would carry them.
bool hasScreenMarks(const RichDocument &doc)
{
    for (RichPart part : {RichPart::Body, RichPart::Header, RichPart::Footer})
        for (QTextBlock b = doc.part(part)->begin(); b.isValid(); b = b.next())
            if (const QTextLayout *layout = b.layout(); layout && !layout->formats().isEmpty())
                return true;
    return false;
}

} // namespace

bool PagedDocument::paintPages(QPagedPaintDevice &device, int first, int last,
                               const std::function<void(int, int)> &progress)
{
    // Paper and files get the document without the screen's marks: a copy
    // of it, so that the editor on the screen keeps them.
    if (hasScreenMarks(*m_doc)) {
        RichDocument clean;
        if (NativeFormat::Load(clean, NativeFormat::Save(*m_doc)) == LoadStatus::Ok) {
            PagedDocument paged(clean);
            paged.setPageOffset(m_offset);
            paged.paintOver = paintOver;
            return paged.paintPages(device, first, last, progress);
        }
    }
    const int count = pageCount();
    first = qBound(1, first, count);
    last = qBound(first, last, count);
    const QSizeF mm = PaperSizeMm(m_doc->page);
    device.setPageLayout(QPageLayout(QPageSize(mm, QPageSize::Millimeter), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double scaleX = device.logicalDpiX() / PageUnits::kDpi;
    const double scaleY = device.logicalDpiY() / PageUnits::kDpi;
    for (int page = first; page <= last; ++page) {
        if (page > first && !device.newPage()) {
            painter.end();
            return false;
        }
        if (progress)
            progress(page, last - first + 1);
        painter.save();
        painter.scale(scaleX, scaleY);
        paintPage(painter, page);
        painter.restore();
    }
    return painter.end();
}

QByteArray PagedDocument::toPdf(const QString &title, const std::function<void(int, int)> &progress)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setCreator(QStringLiteral("Velodan Office"));
        if (!title.isEmpty())
            writer.setTitle(title);
        if (!paintPages(writer, 1, pageCount(), progress))
            return {};
    }
    buffer.close();
    return bytes;
}
