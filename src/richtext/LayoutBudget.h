#pragma once

#include <QString>

class RichDocument;
class RichStyleSheet;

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

// The estimate itself, for those who judge a bound by it.
struct LayoutEstimate
{
    double pages = 0;
    double lines = 0;
};
LayoutEstimate EstimateLayout(const RichDocument &document);

} // namespace Walk
