#pragma once

#include <QList>
#include <QString>

class RichDocument;
class RichStyleSheet;
struct TabStop;

// What laying a document from a file out on its pages will cost, judged
// before the text engine pages it. The engine cannot be stopped half way,
// so a file whose cost is past what any real document has is refused with a
// Czech sentence instead; empty when it is within.
namespace Walk {

// Styles whose every line costs far more than a real one's (tab stops by
// the thousand). Judged before anything is built.
QString StyleCostProblem(const RichStyleSheet &styles);

// The pages and lines the body will take on the document's page, estimated
// from its text, type sizes, spacing and tables before it is paged. The
// estimate errs on the side of more: glyphs are taken as half their size
// wide, and a row of a table is as tall as its tallest cell.
QString LayoutCostProblem(const RichDocument &document);

// What the tabs of a document's paragraphs cost the text engine, counted
// before the paragraphs are built. A tab that has a tab stop of its
// paragraph ahead of it is measured against all the rest of its paragraph,
// so such a paragraph costs its tabs times its pieces (each tab is a piece,
// and so is the text between two, and each change of look); drawing a
// leader to a tab measures again every tab of the line before it. A
// paragraph of 30 000 tabs under 64 stops kept the engine busy for 84 s.
class TabCost
{
public:
    // Counts a paragraph of Tabs tabs and Runs runs of text under Stops;
    // the Czech sentence once the document is past the bound, else empty.
    QString add(qsizetype tabs, qsizetype runs, const QList<TabStop> &stops);
    double work() const { return m_work; }

    // The work of one such paragraph, in tabs measured against a piece.
    static double paragraphWork(qsizetype tabs, qsizetype runs, const QList<TabStop> &stops);

private:
    double m_work = 0;
};

struct Part;
// The tabs of a walked part (a reader's document before it is built),
// table cells included, added to Cost; the problem once past the bound.
QString AddTabCost(TabCost &cost, const Part &part, const RichStyleSheet &styles);

// The estimate itself, for those who judge a bound by it.
struct LayoutEstimate
{
    double pages = 0;
    double lines = 0;
};
LayoutEstimate EstimateLayout(const RichDocument &document);

} // namespace Walk
