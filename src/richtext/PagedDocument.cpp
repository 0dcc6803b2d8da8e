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

// Has the text engine lay the document out at least as far as the paragraph
// of a position. Asked for a paragraph, it lays out in small steps that each
// start again some way back; asked for a point further down, as a reader
// scrolling down would ask, it takes steps that grow. The point asked for is
// amid the text of a page: found on a line or a table, the engine's search
// ends there instead of passing every paragraph after it.
void layOutAsFarAs(QTextDocument *d, int position, const QSizeF &page, const QRectF &text)
{
    const QTextBlock target = d->findBlock(qBound(0, position, d->characterCount() - 1));
    if (!target.isValid() || !target.isVisible() || target.layout()->lineCount() > 0)
        return;
    QAbstractTextDocumentLayout *layout = d->documentLayout();
    // Asked above its front, the engine does nothing: the point goes down a
    // page at a time from the last paragraph laid out.
    double y = 0;
    for (QTextBlock b = target.previous(); b.isValid(); b = b.previous())
        if (b.isVisible() && b.layout()->lineCount() > 0) {
            y = layout->blockBoundingRect(b).bottom();
            break;
        }
    constexpr double kFarBelow = 1e7;
    for (int n = int(std::floor(y / page.height())) + 1;
         target.layout()->lineCount() == 0 && !laidOutToEnd(d) && n * page.height() < kFarBelow; ++n)
        layout->hitTest(QPointF(text.center().x(), n * page.height() + text.center().y()), Qt::FuzzyHit);
}

// An edit of the layout's own (a heading moved) made where the text engine
// has already laid the body out. While it is still laying out in steps, it
// lays out again what the edit touched and only shifts what follows up to
// its front: paragraphs beyond that front it had not reached yet would keep
// no lines and print as blank space. The whole rest of the body counts as
// changed, so everything the engine passes is laid out; the engine still
// stops a step beyond its front, and the rest waits for the next step.
class LayoutEdit
{
public:
    LayoutEdit(QTextDocument *d, int from) : m_doc(d), m_from(from), m_cursor(d), m_stepping(!laidOutToEnd(d))
    {
        m_cursor.beginEditBlock();
    }
    ~LayoutEdit()
    {
        if (m_stepping)
            m_doc->markContentsDirty(m_from, m_doc->characterCount() - m_from);
        m_cursor.endEditBlock();
    }
    LayoutEdit(const LayoutEdit &) = delete;
    LayoutEdit &operator=(const LayoutEdit &) = delete;

private:
    QTextDocument *m_doc;
    int m_from;
    QTextCursor m_cursor;
    bool m_stepping;
};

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

PagedDocument::PagedDocument(RichDocument &document) : m_doc(&document), m_body(document.body()) {}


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
    QTextFrameFormat root = body->rootFrame()->frameFormat();
    const QTextFrameFormat before = root;
    root.setLeftMargin(text.left());
    root.setRightMargin(size.width() - text.right());
    root.setTopMargin(text.top());
    root.setBottomMargin(size.height() - text.bottom());
    if (root != before) {
        body->rootFrame()->setFrameFormat(root);
        laidOutAgain = true;
    }
    if (body->pageSize() != size) {
        body->setPageSize(size);
        laidOutAgain = true;
    }
    if (newDevice && !laidOutAgain)
        body->markContentsDirty(0, body->characterCount());
    for (QTextDocument *hf : {m_doc->header(), m_doc->footer()}) {
        hf->setDocumentMargin(0);
        hf->setTextWidth(text.width());
    }
}

namespace {

// A paragraph's own spacing while the layout spaces it otherwise: a
// property of the layout alone, well past the layer's named ones, and never
// written to a file (the formats write a paragraph's style, not its
// margins).
constexpr int kLayoutSpacing = RichProperty::TextStyleNo + 0x400;

// What the layout does about a paragraph it judges.
constexpr int kKeptHeading = 0;
constexpr int kOpensPage = 1;
constexpr int kBlanksBeforeBreak = 2;

// A paragraph the paginator keeps on the page of what follows it: one
// marked so (a table's title, a caption row inside a table) and a chapter's
// heading. The office formats write the whole rule (KeepsWithNext), and an
// office suite keeps every heading and caption; here each one moved lays out
// again the pages up to the text engine's front, tables and all, and a large
// building's report moves a great many of them.
bool keptWithNext(const QTextBlock &b)
{
    const QTextBlockFormat f = b.blockFormat();
    return f.boolProperty(RichProperty::KeepWithNext) || f.headingLevel() == 1;
}

// The caption of a table's row: a cell's first paragraph that stays with
// the next row (a group's caption after its number, spanning the rest of
// the row).
QTextBlock captionOfRow(QTextTable *t, int row)
{
    for (int c = 0; c < t->columns(); ++c) {
        const QTextTableCell cell = t->cellAt(row, c);
        if (cell.column() != c || cell.row() != row)
            continue;
        const QTextBlock first = cell.firstCursorPosition().block();
        if (keptWithNext(first))
            return first;
    }
    return {};
}

void tablesOf(QTextFrame *frame, QList<QTextTable *> &out)
{
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *t = qobject_cast<QTextTable *>(child))
            out << t;
        tablesOf(child, out);
    }
}

// The bottom padding of the cells the layout grew to move a caption row,
// given back; true when there was any.
bool restoreCellPaddings(QTextDocument *body)
{
    // Asking every cell of a long report for its format costs more than the
    // few formats the document has: a cell grown by the layout has one of
    // its own among them.
    const QList<QTextFormat> formats = body->allFormats();
    if (std::none_of(formats.begin(), formats.end(), [](const QTextFormat &f) {
            return f.isCharFormat() && f.hasProperty(RichProperty::KeepPushed);
        }))
        return false;
    bool any = false;
    QList<QTextTable *> tables;
    tablesOf(body->rootFrame(), tables);
    for (QTextTable *t : tables)
        for (int r = 0; r < t->rows(); ++r)
            for (int c = 0; c < t->columns(); ++c) {
                QTextTableCell cell = t->cellAt(r, c);
                if (cell.row() != r || cell.column() != c)
                    continue;
                QTextTableCellFormat f = cell.format().toTableCellFormat();
                if (!f.hasProperty(RichProperty::KeepPushed))
                    continue;
                // A padding the table gives every cell goes back to the table.
                const double own = f.bottomPadding() - f.doubleProperty(RichProperty::KeepPushed);
                if (qFuzzyCompare(own + 1, t->format().cellPadding() + 1))
                    f.clearProperty(QTextFormat::TableCellBottomPadding);
                else
                    f.setBottomPadding(own);
                f.clearProperty(RichProperty::KeepPushed);
                cell.setFormat(f);
                any = true;
            }
    return any;
}

// Grows the bottom padding of each cell of Row by Push.
void growRow(QTextTable *t, int row, double push)
{
    const double tablePadding = t->format().cellPadding();
    for (int c = 0; c < t->columns(); ++c) {
        QTextTableCell cell = t->cellAt(row, c);
        if (cell.row() != row || cell.column() != c)
            continue;
        QTextTableCellFormat f = cell.format().toTableCellFormat();
        const bool own = f.hasProperty(QTextFormat::TableCellBottomPadding);
        f.setBottomPadding((own ? f.bottomPadding() : tablePadding) + push);
        f.setProperty(RichProperty::KeepPushed, f.doubleProperty(RichProperty::KeepPushed) + push);
        cell.setFormat(f);
    }
}

// The paragraphs of the body that stay with what follows them, and those the
// layout moved for that before.
QList<QTextBlock> keptHeadings(QTextDocument *body)
{
    QList<QTextBlock> out;
    for (QTextBlock b = body->begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        if (f.hasProperty(RichProperty::KeepPushed) || f.hasProperty(kLayoutSpacing) || keptWithNext(b))
            out << b;
    }
    return out;
}

constexpr int kSpacingProperties[] = {QTextFormat::BlockTopMargin, QTextFormat::BlockBottomMargin,
                                      QTextFormat::LineHeight, QTextFormat::LineHeightType};

// The spacing a paragraph has of its own, kept on it while the page layout
// spaces it otherwise, and given back.
void keepOwnSpacing(QTextBlockFormat &f)
{
    if (f.hasProperty(kLayoutSpacing))
        return;
    QVariantList own;
    for (int p : kSpacingProperties)
        own << (f.hasProperty(p) ? f.property(p) : QVariant());
    f.setProperty(kLayoutSpacing, own);
}

void restoreOwnSpacing(QTextBlockFormat &f)
{
    if (!f.hasProperty(kLayoutSpacing))
        return;
    const QVariantList own = f.property(kLayoutSpacing).toList();
    for (qsizetype i = 0; i < qsizetype(std::size(kSpacingProperties)); ++i) {
        if (own.value(i).isValid())
            f.setProperty(kSpacingProperties[i], own.value(i));
        else
            f.clearProperty(kSpacingProperties[i]);
    }
    f.clearProperty(kLayoutSpacing);
}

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

// The paragraphs of the body's own flow (outside tables) that the text
// engine spaces otherwise than the template asks:
// - one that opens a page and asks for room above it: the engine gives a
//   paragraph the room above it only after another paragraph, so the first
//   of the body (the title page's title) and one that a page break puts
//   after a table start at the top of the text;
// - empty paragraphs before a page break or at the body's end: where they
//   begin a page, they make a page of nothing but its running head and
//   foot. The first of each run.
void spacedByTheLayout(QTextDocument *body, QMap<int, std::pair<QTextBlock, int>> &out, int opener, int blanks)
{
    QTextBlock firstBlank;
    bool afterFrame = false;
    bool first = true;
    for (auto it = body->rootFrame()->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *frame = it.currentFrame()) {
            if (firstBlank.isValid() && breaksBefore(frame->frameFormat()))
                out.insert(firstBlank.position(), {firstBlank, blanks});
            firstBlank = QTextBlock();
            afterFrame = true;
            first = false;
            continue;
        }
        const QTextBlock b = it.currentBlock();
        const QTextBlockFormat f = b.blockFormat();
        if (breaksBefore(f)) {
            if (firstBlank.isValid())
                out.insert(firstBlank.position(), {firstBlank, blanks});
            firstBlank = QTextBlock();
        }
        if (!blank(b) || breaksBefore(f))
            firstBlank = QTextBlock();
        else if (!firstBlank.isValid())
            firstBlank = b;
        if ((first || (afterFrame && breaksBefore(f))) && f.topMargin() > 0 && !blank(b))
            out.insert(b.position(), {b, opener});
        afterFrame = false;
        first = false;
    }
    // Those that end the body make a page of their own as well.
    if (firstBlank.isValid())
        out.insert(firstBlank.position(), {firstBlank, blanks});
}

void setTopMargin(QTextBlock b, double margin, double pushed)
{
    QTextBlockFormat f = b.blockFormat();
    f.setTopMargin(margin);
    if (pushed > 0)
        f.setProperty(RichProperty::KeepPushed, pushed);
    else
        f.clearProperty(RichProperty::KeepPushed);
    QTextCursor(b).setBlockFormat(f);
}

// Whether the layout made room above a heading or in a table's cells.
bool anyPushed(QTextDocument *body, const QList<QTextBlock> &headings)
{
    if (std::any_of(headings.begin(), headings.end(), [](const QTextBlock &b) {
            return b.blockFormat().doubleProperty(RichProperty::KeepPushed) > 0
                || b.blockFormat().hasProperty(kLayoutSpacing);
        }))
        return true;
    const QList<QTextFormat> formats = body->allFormats();
    return std::any_of(formats.begin(), formats.end(), [](const QTextFormat &f) {
        return f.isCharFormat() && f.hasProperty(RichProperty::KeepPushed);
    });
}

// Where what follows a heading begins: a table's first row under its head
// (a head alone is no better than a heading alone), else the next paragraph.
int followerPosition(const QTextBlock &heading)
{
    QTextBlock next = heading.next();
    // Empty lines between them are no content of their own.
    for (int i = 0; i < 3 && next.isValid() && next.length() <= 1 && next.next().isValid(); ++i)
        next = next.next();
    if (!next.isValid())
        return -1;
    QTextCursor c(next);
    if (QTextTable *t = c.currentTable(); t && t->firstPosition() <= next.position() + 1) {
        const int row = t->rows() > 1 ? 1 : 0;
        return t->cellAt(row, 0).firstCursorPosition().position();
    }
    return next.position();
}

// A page break the user put after a heading ends its text there: the
// heading is the last of its page by choice, and moving it would only leave
// it alone on a page of its own.
bool breaksBetween(const QTextBlock &heading, int follower)
{
    if (heading.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
        return true;
    const QTextBlock next = heading.document()->findBlock(follower);
    for (QTextBlock b = heading.next(); b.isValid() && b.position() <= next.position(); b = b.next()) {
        if (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            return true;
        if (QTextTable *t = QTextCursor(b).currentTable();
            t && (t->format().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
            return true;
        if (b != next && (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter))
            return true;
    }
    return false;
}

} // namespace

void PagedDocument::startKeeping()
{
    QTextDocument *body = m_doc->body();
    m_headings = keptHeadings(body);
    m_headingKinds.clear();
    m_nextHeading = 0;
    // The margins are the layout's alone: the document stays as unchanged
    // as it was.
    const bool modified = body->isModified();
    // Room made before is given back before the headings are judged anew.
    // Given back where the engine has not yet laid out, it would first lay
    // out up to there in small steps; laid out whole, the body stays so.
    if (!m_headings.isEmpty() && anyPushed(body, m_headings)) {
        body->documentLayout()->documentSize();
        takeBackPushes(m_headings);
        restoreCellPaddings(body);
    }
    body->setModified(modified);
    // In the order of the body, each with what the layout does about it.
    QMap<int, std::pair<QTextBlock, int>> judged;
    for (const QTextBlock &b : std::as_const(m_headings))
        judged.insert(b.position(), {b, kKeptHeading});
    spacedByTheLayout(body, judged, kOpensPage, kBlanksBeforeBreak);
    m_headings.clear();
    for (const auto &[block, kind] : judged) {
        m_headings << block;
        m_headingKinds << kind;
    }
    m_tables.clear();
    m_nextTable = 0;
    m_tableSpans.clear();
    for (QTextFrame *child : body->rootFrame()->childFrames())
        if (auto *t = qobject_cast<QTextTable *>(child))
            m_tables << t;
}

void PagedDocument::keepHeadingsWithNext(int upTo)
{
    QTextDocument *body = m_doc->body();
    const bool modified = body->isModified();
    const double pageHeight = pageSize().height();
    const double bottomMargin = pageHeight - textRect().bottom();
    // Each heading moved moves everything after it, so the next one is
    // judged on the layout made after the move. A body the engine is still
    // laying out in steps is laid out only as far as the heading's
    // follower: a move lays it out again from the heading to the engine's
    // front and not to the end, as it would a body laid out whole.
    for (; m_nextHeading < m_headings.size() && m_headings[m_nextHeading].position() <= upTo; ++m_nextHeading) {
        const QTextBlock &b = m_headings[m_nextHeading];
        const int kind = m_headingKinds.value(m_nextHeading);
        // The tables above it first: a row moved there moves it too.
        keepTablesBefore(b.position());
        if (kind == kBlanksBeforeBreak) {
            leaveOutBlanks(b);
            continue;
        }
        if (kind == kOpensPage) {
            makeRoomAbove(b);
            continue;
        }
        if (!keptWithNext(b))
            continue;
        if (QTextTable *t = QTextCursor(b).currentTable()) {
            // A caption row of a table of the body's own flow is judged
            // with the table's other rows.
            if (t->parentFrame() != body->rootFrame())
                keepCaptionRowWithNext(t, b);
            continue;
        }
        const int follower = followerPosition(b);
        if (follower < 0 || breaksBetween(b, follower))
            continue;
        layOutAsFarAs(body, follower, pageSize(), textRect());
        const int page = pageSoFar(b.position());
        if (pageSoFar(follower) <= page)
            continue;
        // A heading or caption right above it on its page goes along: a
        // chapter's heading over a caption, a caption over the table's
        // title. Each was judged before and stayed, its follower on its
        // page; the first of them moves, and all after it with it.
        QTextBlock lead = b;
        for (QTextBlock p = b.previous(); p.isValid() && body->frameAt(p.position()) == body->rootFrame();
             p = p.previous()) {
            if (blank(p))
                continue;
            if (!keptWithNext(p) || pageSoFar(p.position()) != page)
                break;
            lead = p;
        }
        const QRectF rect = body->documentLayout()->blockBoundingRect(lead);
        const double pageBottom = page * pageHeight - bottomMargin;
        const double pageTop = (page - 1) * pageHeight + textRect().top();
        // The space above the heading: its own top margin or the bottom
        // margin of the paragraph before it, whichever is larger.
        const double above = qMax(lead.blockFormat().topMargin(),
                                  lead.previous().isValid() ? lead.previous().blockFormat().bottomMargin() : 0.0);
        // A heading at the top of its page would only leave the page empty.
        if (rect.top() - above <= pageTop + 1)
            continue;
        // A first line that starts below the page's text goes to the next page.
        const double push = pageBottom - rect.top() + 1;
        if (push <= 0)
            continue;
        const double margin = above + push;
        {
            LayoutEdit edit(body, lead.position());
            setTopMargin(lead, margin, margin - lead.blockFormat().topMargin());
        }
        m_pushed = true;
    }
    keepTablesBefore(upTo + 1);
    body->setModified(modified);
}

void PagedDocument::keepTablesBefore(int position)
{
    for (; m_nextTable < m_tables.size(); ++m_nextTable) {
        QTextTable *t = m_tables[m_nextTable];
        if (!t)
            continue;
        if (t->firstPosition() >= position)
            break;
        keepRowsWhole(t);
    }
}

// Each row in order, as each one moved moves all after it: a caption row
// stays with the row after it, and a row the page's foot would break goes
// to the next page whole.
void PagedDocument::keepRowsWhole(QTextTable *t)
{
    QTextDocument *body = m_doc->body();
    layOutAsFarAs(body, t->lastPosition(), pageSize(), textRect());
    // A table on one page has no row to move.
    if (pageSoFar(t->firstPosition()) == pageSoFar(t->lastPosition()))
        return;
    for (int row = 1; row < t->rows(); ++row) {
        if (const QTextBlock caption = captionOfRow(t, row); caption.isValid())
            keepCaptionRowWithNext(t, caption);
        else
            keepRowWhole(t, row);
    }
}

namespace {

// Where a row's cells end: the foot of their text with the room below it;
// 0 when a cell joins rows or has no lines yet.
double rowBottom(QTextTable *t, int row)
{
    if (row < 0)
        return 0;
    QAbstractTextDocumentLayout *layout = t->document()->documentLayout();
    double bottom = 0;
    for (int c = 0; c < t->columns(); ++c) {
        const QTextTableCell cell = t->cellAt(row, c);
        if (cell.rowSpan() > 1)
            return 0;
        if (cell.column() != c)
            continue;
        const QTextBlock last = cell.lastCursorPosition().block();
        const QTextLayout *l = last.layout();
        if (!l || l->lineCount() == 0)
            return 0;
        const QTextLine line = l->lineAt(l->lineCount() - 1);
        const QTextTableCellFormat f = cell.format().toTableCellFormat();
        const double padding = f.hasProperty(QTextFormat::TableCellBottomPadding) ? f.bottomPadding()
                                                                                  : t->format().cellPadding();
        bottom = qMax(bottom, layout->blockBoundingRect(last).top() + line.y() + line.height() + padding);
    }
    return bottom;
}

} // namespace

// The text engine breaks a row that does not fit between the lines of its
// tallest cell: its borders ran from the foot of one page over the top of
// the next, the cells of one line, centred in the row, printed in the
// margins above the running head, and the repeated head stood over an empty
// part of it. The row before it grows to the page's foot, as the engine
// grows a row whose follower it moves to the next page, and the head
// repeats above it there.
bool PagedDocument::keepRowWhole(QTextTable *t, int row)
{
    if (row <= t->format().headerRowCount())
        return false;
    QTextDocument *body = m_doc->body();
    QAbstractTextDocumentLayout *layout = body->documentLayout();
    // Where the row's cells start and the pages they reach.
    auto span = [&](int r, double *top, int *first, int *last) {
        *top = std::numeric_limits<double>::max();
        *first = std::numeric_limits<int>::max();
        *last = 0;
        for (int c = 0; c < t->columns(); ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            // Rows a cell joins stay as the engine breaks them.
            if (cell.rowSpan() > 1)
                return false;
            if (cell.column() != c)
                continue;
            *top = qMin(*top, layout->blockBoundingRect(cell.firstCursorPosition().block()).top());
            *first = qMin(*first, pageSoFar(cell.firstPosition()));
            *last = qMax(*last, pageSoFar(cell.lastPosition()));
        }
        return *last > 0;
    };
    const QTextTableFormat tf = t->format();
    bool pushed = false;
    // A push measured by a cell the engine centres in the row may fall
    // short: a second step takes the rest.
    for (int step = 0; step < 2; ++step) {
        double top = 0;
        int first = 0, last = 0;
        if (!span(row, &top, &first, &last))
            return pushed;
        if (last <= first) {
            // The engine breaks a row whose first line crosses the page's
            // foot before that line: the row's text went whole to the next
            // page, over the running head in its top margin, and the row's
            // frame stood empty under the repeated head. The row begins
            // where the row before it ends, on the page before.
            const double pageHeight = pageSize().height();
            if (pushed || top - (first - 1) * pageHeight >= textRect().top() - 1)
                return pushed;
            const double before = rowBottom(t, row - 1);
            if (before <= 0 || before >= (first - 1) * pageHeight)
                return pushed;
            // Its text would start as far below that as a row's text starts
            // below the row before it.
            const auto textTop = [&](int r) {
                return layout->blockBoundingRect(t->cellAt(r, 0).firstCursorPosition().block()).top();
            };
            const double above = row - 2 >= tf.headerRowCount() ? rowBottom(t, row - 2) : 0;
            const double gap = above > 0 && textTop(row - 1) > above && textTop(row - 1) - above < 20
                                   ? textTop(row - 1) - above
                                   : tf.cellPadding();
            top = before + gap;
            first = int(std::floor(before / pageHeight)) + 1;
        }
        // A caption row above it goes along.
        int moved = row;
        while (moved - 1 > tf.headerRowCount() && captionOfRow(t, moved - 1).isValid()) {
            double above = 0;
            int f = 0, l = 0;
            if (!span(moved - 1, &above, &f, &l))
                return pushed;
            top = qMin(top, above);
            --moved;
        }
        // A row taller than a good part of a page breaks where it must.
        const double push = pushToNextPage(t, moved, top, first);
        if (push <= 0 || push > textRect().height() / 3)
            return pushed;
        {
            LayoutEdit edit(body, t->cellAt(moved - 1, 0).firstCursorPosition().position());
            growRow(t, moved - 1, push);
        }
        layOutAsFarAs(body, t->lastPosition(), pageSize(), textRect());
        m_pushed = true;
        pushed = true;
    }
    return pushed;
}

// The room the row before Row gets at its foot for Row to start the next
// page, Row's text starting at Top on Page. The engine moves a row to the
// next page when the text of none of its cells starts above the page's
// foot; it also ends the text of a cell above the page's foot by the cell's
// bottom padding, so a row before grown further would have its own last
// line moved to the next page. Row is put between the two, its top half a
// cell padding above the foot.
double PagedDocument::pushToNextPage(QTextTable *t, int row, double top, int page)
{
    const QTextTableFormat tf = t->format();
    const double pageHeight = pageSize().height();
    // The foot of the table's text on that page.
    const double foot = page * pageHeight - (pageHeight - textRect().bottom()) - tf.topMargin() - tf.border()
                        - tf.padding();
    double padding = tf.cellPadding();
    for (int c = 0; c < t->columns(); ++c) {
        const QTextTableCellFormat f = t->cellAt(row, c).format().toTableCellFormat();
        if (f.hasProperty(QTextFormat::TableCellTopPadding)) {
            padding = f.topPadding();
            break;
        }
    }
    return foot - top + padding / 2 - tf.cellSpacing() / 2;
}

// A caption row that would end a page goes to the next one with the row
// after it: the row before it grows to the page's foot, as the layout grows
// a row whose follower it moves, and the head rows repeat above it. A
// caption right under the head goes with the head, which the layout keeps
// with the first row.
void PagedDocument::keepCaptionRowWithNext(QTextTable *t, const QTextBlock &caption)
{
    const QTextTableCell cell = t->cellAt(caption.position());
    const int row = cell.row();
    if (row <= t->format().headerRowCount() || row + 1 >= t->rows()
        || cell.firstCursorPosition().block() != caption)
        return;
    const int follower = t->cellAt(row + 1, 0).firstCursorPosition().position();
    QTextDocument *body = m_doc->body();
    const double pageHeight = pageSize().height();
    const double bottomMargin = pageHeight - textRect().bottom();
    layOutAsFarAs(body, follower, pageSize(), textRect());
    // A row taller than the space the push is measured by takes a second
    // step; more means the row cannot move.
    for (int step = 0; step < 3; ++step) {
        const int page = pageSoFar(caption.position());
        if (pageSoFar(follower) <= page)
            return;
        const double pageBottom = page * pageHeight - bottomMargin;
        const QRectF rect = body->documentLayout()->blockBoundingRect(caption);
        if (rect.top() >= pageBottom)
            return;
        const double push = pushToNextPage(t, row, rect.top(), page);
        if (push <= 0)
            return;
        {
            LayoutEdit edit(body, t->cellAt(row - 1, 0).firstCursorPosition().position());
            growRow(t, row - 1, push);
        }
        m_pushed = true;
    }
}

void PagedDocument::takeBackPushes(const QList<QTextBlock> &headings)
{
    QList<QTextBlock> pushed;
    for (const QTextBlock &b : headings)
        if (b.blockFormat().doubleProperty(RichProperty::KeepPushed) > 0
            || b.blockFormat().hasProperty(kLayoutSpacing))
            pushed << b;
    if (pushed.isEmpty())
        return;
    // One edit: each margin given back alone would lay out all after it again.
    QTextCursor edit(m_body);
    edit.beginEditBlock();
    for (const QTextBlock &b : pushed) {
        QTextBlockFormat f = b.blockFormat();
        restoreOwnSpacing(f);
        if (f.hasProperty(RichProperty::KeepPushed)) {
            f.setTopMargin(f.topMargin() - f.doubleProperty(RichProperty::KeepPushed));
            f.clearProperty(RichProperty::KeepPushed);
        }
        QTextCursor(b).setBlockFormat(f);
    }
    edit.endEditBlock();
}

void PagedDocument::makeRoomAbove(const QTextBlock &b)
{
    QTextDocument *body = m_doc->body();
    layOutAsFarAs(body, b.position(), pageSize(), textRect());
    const QTextLayout *layout = b.layout();
    // A paragraph of more lines would have every line spaced so.
    if (!layout || layout->lineCount() != 1)
        return;
    const QTextLine line = layout->lineAt(0);
    QTextBlockFormat f = b.blockFormat();
    const double room = f.topMargin();
    // The line as tall as the room and its own height together, its text at
    // the foot: the text starts as far down as the room asks.
    const double height = f.lineHeight(std::ceil(line.ascent() + line.descent() + line.leading()), 1.0);
    keepOwnSpacing(f);
    f.setLineHeight(height + room, QTextBlockFormat::MinimumHeight);
    {
        LayoutEdit edit(body, b.position());
        QTextCursor(b).setBlockFormat(f);
    }
    m_pushed = true;
}

void PagedDocument::leaveOutBlanks(const QTextBlock &first)
{
    QTextDocument *body = m_doc->body();
    QList<QTextBlock> blanks;
    for (QTextBlock b = first; b.isValid() && blank(b) && !breaksBefore(b.blockFormat()); b = b.next()) {
        if (QTextCursor(b).currentFrame() != body->rootFrame())
            break;
        blanks << b;
    }
    if (blanks.isEmpty() || !first.previous().isValid())
        return;
    layOutAsFarAs(body, blanks.last().position(), pageSize(), textRect());
    // Any of them reaching a page the text before them does not would leave
    // that page empty; on the page of that text they add space nobody sees.
    const QTextBlock before = first.previous();
    if (pageSoFar(blanks.last().position()) <= pageSoFar(before.position()))
        return;
    {
        LayoutEdit edit(body, before.position());
        // The room below the paragraph before them, which the engine puts
        // between it and the first of them, took them past the page's foot
        // even without any room of their own when that paragraph ended just
        // above it: the page break then started yet another page. That
        // paragraph ends its page now, with nothing after it there.
        if (QTextCursor(before).currentFrame() == body->rootFrame() && before.blockFormat().bottomMargin() > 0) {
            QTextBlockFormat f = before.blockFormat();
            keepOwnSpacing(f);
            f.setBottomMargin(0);
            QTextCursor(before).setBlockFormat(f);
        }
        for (const QTextBlock &b : std::as_const(blanks)) {
            QTextBlockFormat f = b.blockFormat();
            keepOwnSpacing(f);
            f.setTopMargin(0);
            f.setBottomMargin(0);
            f.setLineHeight(0, QTextBlockFormat::FixedHeight);
            QTextCursor(b).setBlockFormat(f);
        }
    }
    m_pushed = true;
}

PagedDocument::~PagedDocument()
{
    takeBackMoves();
    editingDone();
}

void PagedDocument::takeBackMoves()
{
    if (!m_pushed || !m_body)
        return;
    const bool modified = m_body->isModified();
    takeBackPushes(keptHeadings(m_body));
    restoreCellPaddings(m_body);
    m_body->setModified(modified);
    m_pushed = false;
    forgetLayout();
}

void PagedDocument::forgetLayout()
{
    m_laidOut = false;
    m_partial = false;
    m_headings.clear();
    m_headingKinds.clear();
    m_tables.clear();
    m_tableSpans.clear();
}

void PagedDocument::finishLayingOutLater()
{
    if (!m_body)
        return;
    const bool waiting = ContentsPages::Waiting(m_body);
    if (waiting)
        ensureLayout();
    if (!m_pushed && !waiting)
        return;
    const bool paused = IsLayoutPaused(m_body);
    PauseLayout(m_body);
    takeBackMoves();
    if (waiting)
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
    takeBackMoves();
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
    startKeeping();
    m_pageLabels = !pageLabelsOf(m_doc->body()).isEmpty();
    m_laidOut = false;
    m_partial = true;
    m_laidOutFor = m_doc->page;
    m_revision = m_doc->body()->revision();
}

bool PagedDocument::layoutValid() const
{
    return (m_laidOut || m_partial) && m_laidOutFor == m_doc->page && m_doc->body()->revision() == m_revision
        && m_doc->body()->pageSize() == pageSize();
}

int PagedDocument::pageAsFarAs(int position)
{
    if (!layoutValid())
        startLayout();
    if (m_partial) {
        QTextDocument *body = m_doc->body();
        if (m_pageLabels) {
            // Numbers in the body count the pages of the whole body.
            layout();
        } else {
            keepHeadingsWithNext(position);
            layOutAsFarAs(body, position, pageSize(), textRect());
            m_revision = body->revision();
        }
    }
    return pageSoFar(position);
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
    keepHeadingsWithNext(body->characterCount());
    m_headings.clear();
    m_headingKinds.clear();
    layOutWhole(body);
    // Numbers in the body may widen their lines and so move pages; a few
    // rounds settle any real document.
    for (int round = 0; round < 4; ++round) {
        body->documentLayout();
        const int count = qMax(1, body->pageCount());
        bool changed = false;
        for (const PageLabel &l : pageLabelsOf(body)) {
            int page = count;
            if (!l.count) {
                m_laidOut = true; // pageOfPosition must not lay out again
                page = pageOfPosition(l.position);
            }
            changed |= setLabelCaption(body, l.position, PageLabelText(l.label, page + m_offset));
        }
        if (!changed)
            break;
    }
    m_laidOut = true; // pageOfPosition must not lay out again
    m_contentsNumbers.clear();
    if (ContentsPages::Waiting(body))
        m_contentsNumbers = ContentsPages::Numbers(body, [this](int position) { return pageOfPosition(position); });
    keepGlyphsUntilPainted(body, false);
    m_laidOutFor = m_doc->page;
    m_revision = body->revision();
    m_leadersFound = false;
    m_tableSpans.clear();
}

void PagedDocument::ensureLayout()
{
    if (!m_laidOut || m_partial || !layoutValid())
        layout();
}

int PagedDocument::pageCount()
{
    ensureLayout();
    return qMax(1, m_doc->body()->pageCount());
}

int PagedDocument::pageOfPosition(int position)
{
    if (!m_laidOut || m_partial)
        ensureLayout();
    const int count = qMax(1, m_doc->body()->pageCount());
    return qBound(1, pageSoFar(position), count);
}

int PagedDocument::pageSoFar(int position)
{
    QTextDocument *body = m_doc->body();
    const QTextBlock block = body->findBlock(qBound(0, position, body->characterCount() - 1));
    if (!block.isValid())
        return 1;
    const QRectF rect = body->documentLayout()->blockBoundingRect(block);
    double y = rect.top();
    if (const QTextLayout *layout = block.layout()) {
        const QTextLine line = layout->lineForTextPosition(position - block.position());
        if (line.isValid())
            y += line.y() + line.height() / 2;
    }
    const double pageHeight = pageSize().height();
    return qMax(1, int(std::floor(y / pageHeight)) + 1);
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

// A table the page's foot breaks ends on that page with the last row the
// page holds, and that row draws no bottom edge: a protocol's table, whose
// cells draw their top edges, stood open at every page's foot. A row the
// layout grew for the next one to start the next page, or one the text
// engine stretched to the foot for that, also ran its side edges on down to
// the foot below its text. The body is painted without the room below that
// row's own text, and the row gets its bottom edge there.
void PagedDocument::paintBodyWithTablesClosed(QPainter &painter, int page, const QRectF &clip)
{
    QTextDocument *body = m_doc->body();
    QAbstractTextDocumentLayout *layout = body->documentLayout();
    const double pageHeight = pageSize().height();
    const double foot = (page - 1) * pageHeight + textRect().bottom();
    if (m_tableSpans.size() != m_tables.size()) {
        m_tableSpans.clear();
        for (const QPointer<QTextTable> &t : std::as_const(m_tables)) {
            const QRectF r = t ? layout->frameBoundingRect(t) : QRectF();
            m_tableSpans << std::pair<double, double>(r.top(), r.bottom());
        }
    }
    struct Edge
    {
        QLineF line;
        CellBorder border;
    };
    QRegion shown(clip.toAlignedRect());
    QList<Edge> edges;
    // Rows drawn higher than laid out: where on the page, and by how much.
    QList<std::pair<QRectF, double>> lifted;
    // The tables in the order of the body run down the pages.
    auto from = std::lower_bound(m_tableSpans.begin(), m_tableSpans.end(), foot,
                                 [](const std::pair<double, double> &span, double y) { return span.second <= y; });
    for (auto it = from; it != m_tableSpans.end() && it->first < foot; ++it) {
        QTextTable *t = m_tables.value(it - m_tableSpans.begin());
        if (!t)
            continue;
        // The last row that starts on this page.
        auto rowTop = [&](int r) { return layout->blockBoundingRect(t->cellAt(r, 0).firstCursorPosition().block()).top(); };
        int lo = 0, hi = t->rows() - 1;
        if (rowTop(hi) < foot)
            continue; // the table ends on this page
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (rowTop(mid) < foot)
                lo = mid;
            else
                hi = mid - 1;
        }
        const int row = lo;
        if (row < t->format().headerRowCount() || rowTop(row) < (page - 1) * pageHeight)
            continue;
        double bottom = 0;
        // The foot of the cells' text with the room below it, as laid out,
        // and the top of their text.
        double textBottom = 0;
        double textTop = std::numeric_limits<double>::max();
        double topPadding = std::numeric_limits<double>::max();
        bool centred = true;
        CellBorder border;
        QRectF sides;
        bool whole = true;
        for (int c = 0; c < t->columns() && whole; ++c) {
            const QTextTableCell cell = t->cellAt(row, c);
            if (cell.rowSpan() > 1) {
                whole = false;
                break;
            }
            if (cell.column() != c)
                continue;
            const QTextBlock last = cell.lastCursorPosition().block();
            const QTextLayout *l = last.layout();
            if (!l || l->lineCount() == 0) {
                whole = false;
                break;
            }
            const QTextLine line = l->lineAt(l->lineCount() - 1);
            const double end = layout->blockBoundingRect(last).top() + line.y() + line.height();
            const QTextTableCellFormat f = cell.format().toTableCellFormat();
            const double padding = f.hasProperty(QTextFormat::TableCellBottomPadding) ? f.bottomPadding()
                                                                                      : t->format().cellPadding();
            bottom = qMax(bottom, end + padding - f.doubleProperty(RichProperty::KeepPushed));
            textBottom = qMax(textBottom, end + padding);
            textTop = qMin(textTop, layout->blockBoundingRect(cell.firstCursorPosition().block()).top());
            topPadding = qMin(topPadding, f.hasProperty(QTextFormat::TableCellTopPadding) ? f.topPadding()
                                                                                        : t->format().cellPadding());
            centred = centred && f.verticalAlignment() == QTextCharFormat::AlignMiddle;
            border = CellBorderOf(f);
            // The cells' sides: their text's width with the room beside it.
            const QRectF text = layout->blockBoundingRect(last);
            const double leftPadding = f.hasProperty(QTextFormat::TableCellLeftPadding) ? f.leftPadding()
                                                                                       : t->format().cellPadding();
            const double rightPadding = f.hasProperty(QTextFormat::TableCellRightPadding) ? f.rightPadding()
                                                                                         : t->format().cellPadding();
            sides.setLeft(c == 0 ? text.left() - leftPadding : sides.left());
            sides.setRight(text.right() + rightPadding);
        }
        // A row the foot breaks (one too tall to move) stays as it is.
        if (!whole || bottom <= 0 || bottom > foot + 2)
            continue;
        const QTextTableFormat tf = t->format();
        // The text engine stretches the row before one it moves to the next
        // page down to the page's foot, and centres the cells' text in the
        // stretched row: the row was drawn half as tall again, its text
        // sitting low. Its text is drawn where it stands in a row of its own
        // height, as much higher as it sat lower, and the row ends there.
        double lift = 0;
        if (centred) {
            // Where the engine ends the row: the foot of the table's text.
            const double rowFoot = foot - tf.topMargin() - 2 * tf.border() - tf.padding() - tf.cellSpacing();
            lift = rowFoot - textBottom;
            // A pixel or two shows as nothing; more than a good part of the
            // page is no stretch of the engine's.
            if (lift < 1.5 || lift > textRect().height() / 4)
                lift = 0;
        }
        bottom -= lift;
        if (tf.border() > 0)
            border = {tf.border(), tf.borderBrush().color()};
        const QRectF table = layout->frameBoundingRect(t);
        const double left = table.left() - border.width - 4, right = table.right() + border.width + 4;
        if (lift > 0) {
            // From just above the text down, the row is drawn lifted; the
            // edge above a cell without room over its text stays.
            const double from = textTop - lift + qMax(-1.0, border.width - topPadding);
            shown -= QRectF(QPointF(left, from), QPointF(right, page * pageHeight)).toAlignedRect();
            lifted.append({QRectF(QPointF(left, from), QPointF(right, bottom + border.width)), lift});
        } else {
            shown -= QRectF(QPointF(left, bottom + border.width), QPointF(right, page * pageHeight)).toAlignedRect();
        }
        // The rule ends where the row's side edges stand: run to the table's
        // frame, it stood out past them.
        const double ruleLeft = tf.border() > 0 ? table.left() + tf.leftMargin() : sides.left();
        const double ruleRight = tf.border() > 0 ? table.right() - tf.rightMargin() : sides.right();
        edges.append({QLineF(ruleLeft, bottom + border.width / 2, ruleRight, bottom + border.width / 2), border});
    }
    if (edges.isEmpty()) {
        DrawDocument(painter, body, clip, m_leaders);
        return;
    }
    // As DrawDocument paints, but within the region: asked to paint a
    // rectangle, the document would clip to it alone.
    ResumeLayout(body);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setClipRegion(shown, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    layout->draw(&painter, context);
    painter.restore();
    for (const auto &[area, lift] : std::as_const(lifted)) {
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setClipRect(area.intersected(clip), Qt::IntersectClip);
        painter.translate(0, -lift);
        QAbstractTextDocumentLayout::PaintContext moved;
        moved.clip = area.translated(0, lift);
        layout->draw(&painter, moved);
        painter.restore();
    }
    DrawLeaders(painter, m_leaders, clip);
    for (const Edge &e : std::as_const(edges)) {
        if (e.border.width <= 0)
            continue;
        painter.save();
        // Flat ends: a square end stood out past the table's side edges.
        painter.setPen(QPen(QBrush(e.border.color), e.border.width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(e.line);
        painter.restore();
    }
}

void PagedDocument::fillPageLabels(QTextDocument *part, int page)
{
    const int count = qMax(1, m_doc->body()->pageCount());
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
    const double top = (page - 1) * size.height();
    painter.translate(0, -top);
    const QRectF clip(0, top, size.width(), size.height());
    painter.setClipRect(clip, Qt::IntersectClip);
    if (!m_leadersFound) {
        m_leaders = TabLeaderSegments(m_doc->body());
        m_leadersFound = true;
    }
    paintBodyWithTablesClosed(painter, page, clip);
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
