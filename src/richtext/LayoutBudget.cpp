#include "LayoutBudget.h"

#include "DocWalker.h"
#include "PagedDocument.h"
#include "RichDocument.h"

#include <QTextBlock>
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
constexpr double kDefaultPt = 12;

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
                if (cell.row() != r || cell.column() != c)
                    continue;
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
        double ems = 0, largest = 0;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const double pt = qMax(1.0, f.charFormat().fontPointSize() > 0 ? f.charFormat().fontPointSize() : kDefaultPt);
            ems += f.length() * pt;
            largest = std::max(largest, pt);
        }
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
        const double count = std::max(1.0, std::ceil(ems * kGlyphEm * kMmPerPt / lineWidth));
        lines += count;
        double spacing = 1;
        if (f.lineHeightType() == QTextBlockFormat::ProportionalHeight && f.lineHeight() > 0)
            spacing = f.lineHeight() / 100.0;
        return count * largest * kLineEm * kMmPerPt * spacing
            + std::max(0.0, PageUnits::toMm(f.topMargin() + f.bottomMargin()));
    }
};

} // namespace

QString StyleCostProblem(const RichStyleSheet &styles)
{
    for (const ParaStyle &s : styles.paraStyles)
        if (s.tabs.size() > kMaxTabStops)
            return QStringLiteral("Styl odstavce \"%1\" má víc než %2 zarážek tabulátoru.").arg(s.name.left(60)).arg(kMaxTabStops);
    return {};
}

LayoutEstimate EstimateLayout(const RichDocument &document)
{
    const PageSetup &p = document.page;
    const QSizeF paper = PaperSizeMm(p);
    const double width = std::max(1.0, paper.width() - p.leftMm - p.rightMm);
    const double height = std::max(1.0, paper.height() - p.topMm - p.bottomMm);
    Estimator e;
    const double total = e.frame(document.body()->rootFrame()->begin(), width);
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
