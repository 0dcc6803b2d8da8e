/*
 * Judges what laying out a document would cost, without paging it. Estimator walks the frames of
 * the body once and returns heights in millimetres up the recursion, counting lines and forced
 * page breaks on the way; EstimateLayout turns that into pages and LayoutCostProblem holds it
 * against the bounds. TabCost works on paragraph data alone, so it can judge paragraphs before
 * they are built, and its sum runs over a whole document. The functions that look for a problem
 * return a Czech sentence for the user, or an empty string while the bound is kept.
 */
#include "LayoutBudget.h"

#include "DocWalker.h"
#include "PagedDocument.h"
#include "RichDocument.h"

#include <QTextBlock>
#include <QTextOption>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Walk {

namespace {

constexpr double kMmPerPt = 25.4 / 72.0;
// An average glyph of Czech text is about half its type size wide; narrow
// ones (i, l, digits) make the true count of lines smaller, never larger.
constexpr double kGlyphEm = 0.5;
// A line of type is this much taller than its size.
constexpr double kLineEm = 1.15;
// Used where neither the run nor the paragraph names a positive point size.
constexpr double kDefaultPt = 12;
// The text engine's own tab stops past the paragraph's last, in pixels.
constexpr double kDefaultTabPx = 80;

// Heights are returned, but lines and breaks build up in the fields across all nested frames and
// tables, so each estimate needs a fresh Estimator.
class Estimator
{
public:
    double lines = 0;
    double breaks = 0;

    double frame(QTextFrame::iterator it, double width)
    {
        double height = 0;
        for (; !it.atEnd(); ++it) {
            if (QTextFrame *child = it.currentFrame()) {
                if (auto *t = qobject_cast<QTextTable *>(child))
                    height += table(t, width);
                else
                    height += frame(child->begin(), width);
            } else {
                height += block(it.currentBlock(), width);
            }
        }
        return height;
    }

private:
    double table(QTextTable *t, double width)
    {
        const int rows = t->rows(), columns = qMax(1, t->columns());
        std::vector<double> rowHeight(size_t(qMax(0, rows)), 0.0);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const QTextTableCell cell = t->cellAt(r, c);
                // cellAt gives the same cell for every grid position that a span covers. Only its
                // top left position counts, or the lines of a merged cell would be added several
                // times.
                if (cell.row() != r || cell.column() != c)
                    continue;
                // Columns count as equally wide, whatever widths the table asks for: a cell over 2
                // of 4 columns in 160 mm gets 80 mm.
                const double cellWidth = width * cell.columnSpan() / columns;
                const double height = frame(cell.begin(), cellWidth) / qMax(1, cell.rowSpan());
                rowHeight[size_t(r)] = std::max(rowHeight[size_t(r)], height);
            }
        double height = 0;
        for (double h : rowHeight)
            height += h;
        return height;
    }

    double block(const QTextBlock &b, double width)
    {
        // The sum of length times type size, in points: 200 characters of 12 pt give 2400, which
        // is about 423 mm of text at half a size per glyph, so 3 lines of 160 mm.
        double ems = 0, largest = 0;
        qsizetype tabs = 0;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const double pt = qMax(1.0, f.charFormat().fontPointSize() > 0 ? f.charFormat().fontPointSize() : kDefaultPt);
            ems += f.length() * pt;
            largest = std::max(largest, pt);
            tabs += f.text().count(u'\t');
        }
        // No text at all: the paragraph still takes one line, as tall as its own character format
        // says.
        if (largest == 0) {
            const double pt = b.charFormat().fontPointSize();
            largest = pt > 0 ? pt : kDefaultPt;
        }
        const QTextBlockFormat f = b.blockFormat();
        if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            breaks += 1;
        // A column narrower than a glyph still holds one a line.
        const double glyph = largest * kGlyphEm * kMmPerPt;
        const double lineWidth = std::max(glyph, width - PageUnits::toMm(f.leftMargin() + f.rightMargin()));
        const double count = tabs > 0 ? tabbedLines(b, lineWidth)
                                      : std::max(1.0, std::ceil(ems * kGlyphEm * kMmPerPt / lineWidth));
        lines += count;
        double spacing = 1;
        if (f.lineHeightType() == QTextBlockFormat::ProportionalHeight && f.lineHeight() > 0)
            spacing = f.lineHeight() / 100.0;
        return count * largest * kLineEm * kMmPerPt * spacing
            + std::max(0.0, PageUnits::toMm(f.topMargin() + f.bottomMargin()));
    }

    // The lines of a paragraph with tabs: a tab takes the room up to the
    // next stop, its own or the engine's, not a glyph's.
    static double tabbedLines(const QTextBlock &b, double lineWidth)
    {
        QList<double> stops;
        for (const QTextOption::Tab &t : b.blockFormat().tabPositions())
            stops << PageUnits::toMm(t.position);
        std::sort(stops.begin(), stops.end());
        const double every = PageUnits::toMm(kDefaultTabPx);
        double lines = 1, x = 0;
        // Moves on by the width of a text and wraps it: 250 mm from the start of a 100 mm line
        // adds 2 lines and leaves x at 50.
        const auto advance = [&](double w) {
            x += w;
            if (x > lineWidth) {
                lines += std::floor(x / lineWidth);
                x = std::fmod(x, lineWidth);
            }
        };
        // The place on the line carries over from fragment to fragment, since a change of look
        // does not start a new line.
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const double pt = qMax(1.0, f.charFormat().fontPointSize() > 0 ? f.charFormat().fontPointSize() : kDefaultPt);
            const double glyph = pt * kGlyphEm * kMmPerPt;
            const QString text = f.text();
            qsizetype from = 0;
            for (qsizetype at = text.indexOf(u'\t'); at >= 0; at = text.indexOf(u'\t', from)) {
                advance((at - from) * glyph);
                // The stop must lie strictly past x, so a tab that begins exactly on a stop goes
                // to the next one. The engine's stops follow the same rule: if they came every 20
                // mm, x = 40 would go to 60.
                const auto stop = std::upper_bound(stops.begin(), stops.end(), x);
                double to = stop != stops.end() ? *stop : (std::floor(x / every) + 1) * every;
                // A stop past the line's end puts the tab at the start of the next.
                if (to > lineWidth) {
                    lines += 1;
                    to = 0;
                }
                x = to;
                from = at + 1;
            }
            advance((text.size() - from) * glyph);
        }
        return lines;
    }
};

} // namespace

// For 10 tabs, 3 runs and 4 stops there are 3 + 20 = 23 pieces and the work is 230. A leader on
// any stop multiplies it by 1 + min(10, 5), giving 1380. Without stops of its own the paragraph
// costs nothing here. Doubles keep huge counts from overflowing.
double TabCost::paragraphWork(qsizetype tabs, qsizetype runs, const QList<TabStop> &stops)
{
    if (tabs <= 0 || stops.isEmpty())
        return 0;
    const double pieces = double(runs) + 2.0 * double(tabs);
    double work = double(tabs) * pieces;
    const bool leaders = std::any_of(stops.begin(), stops.end(), [](const TabStop &t) { return t.leader != TabLeader::None; });
    if (leaders)
        work *= 1.0 + double(std::min<qsizetype>(tabs, stops.size() + 1));
    return work;
}

QString TabCost::add(qsizetype tabs, qsizetype runs, const QList<TabStop> &stops)
{
    // The sum is never reset, so once a document is past the bound every further call reports it
    // too.
    m_work += paragraphWork(tabs, runs, stops);
    if (m_work > kMaxTabWork)
        return QStringLiteral("Odstavce dokumentu mají tolik tabulátorů před zarážkami, že by se rozvrhovaly "
                              "neúměrně dlouho.");
    return {};
}

namespace {

// Goes into table cells by recursion with the same cost object and stops at the first problem,
// which is passed up unchanged.
QString addTabCost(TabCost &cost, const QList<Element> &elements, const RichStyleSheet &styles)
{
    for (const Element &e : elements) {
        if (e.table) {
            for (const Cell &c : std::as_const(e.table->cells))
                if (QString why = addTabCost(cost, c.content, styles); !why.isEmpty())
                    return why;
            continue;
        }
        if (!e.paragraph)
            continue;
        qsizetype tabs = 0;
        for (const Run &r : std::as_const(e.paragraph->runs))
            tabs += r.kind == RunKind::Tab ? 1 : r.kind == RunKind::Text ? r.text.count(u'\t') : 0;
        if (tabs == 0)
            continue;
        const int no = e.paragraph->paraStyle;
        const QList<TabStop> none;
        // A style number outside the sheet counts as a style without stops, which makes the
        // paragraph free.
        const QList<TabStop> &stops = no >= 0 && no < styles.paraStyles.size() ? styles.paraStyles[no].tabs : none;
        if (QString why = cost.add(tabs, e.paragraph->runs.size(), stops); !why.isEmpty())
            return why;
    }
    return {};
}

} // namespace

QString AddTabCost(TabCost &cost, const Part &part, const RichStyleSheet &styles)
{
    return addTabCost(cost, part.elements, styles);
}

QString StyleCostProblem(const RichStyleSheet &styles)
{
    // Names only the first style that is past the bound, its name cut to 60 characters to keep the
    // message short.
    for (const ParaStyle &s : styles.paraStyles)
        if (s.tabs.size() > kMaxTabStops)
            return QStringLiteral("Styl odstavce \"%1\" má víc než %2 zarážek tabulátoru.").arg(s.name.left(60)).arg(kMaxTabStops);
    return {};
}

LayoutEstimate EstimateLayout(const RichDocument &document)
{
    const PageSetup &p = document.page;
    const QSizeF paper = PaperSizeMm(p);
    // At least 1 mm each way, so that margins wider than the paper give neither a negative width
    // nor a division by zero below.
    const double width = std::max(1.0, paper.width() - p.leftMm - p.rightMm);
    const double height = std::max(1.0, paper.height() - p.topMm - p.bottomMm);
    Estimator e;
    const double total = e.frame(document.body()->rootFrame()->begin(), width);
    // A forced break counts as a whole page: 600 mm of content on 250 mm of page with 2 breaks
    // gives 2.4 + 2 = 4.4 pages. Headers and footers are not part of the estimate.
    return {total / height + e.breaks, e.lines};
}

QString LayoutCostProblem(const RichDocument &document)
{
    const LayoutEstimate e = EstimateLayout(document);
    if (e.pages > kMaxPages)
        return QStringLiteral("Dokument by na stránkách svého formátu zabral víc než %1 stran.").arg(kMaxPages);
    if (e.lines > kMaxLines)
        return QStringLiteral("Dokument by na stránkách svého formátu zabral víc než %1 řádků.").arg(kMaxLines);
    return {};
}

} // namespace Walk
