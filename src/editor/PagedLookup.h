#pragma once

#include "PageLookup.h"

#include <QHash>

#include <memory>

class PagedDocument;

// The page look-up of a generated report answered by the layer's own page
// renderer, so the table of contents and the page variables show the pages the
// printout and the PDF will have. One paged view is kept per document asked
// about; it lays the document out again by itself whenever the body changed.
class PagedLookup : public IPageLookup
{
public:
    // numbersWhenPainted: for a report written to a PDF straight after it
    // is made, the contents leave their numbers to the paging that paints it.
    explicit PagedLookup(bool numbersWhenPainted = false);
    ~PagedLookup() override;

    int PageOf(const RichDocument &document, RichPart part, int position) override;
    int PageCount(const RichDocument &document) override;
    void Editing(const RichDocument &document) override;
    void Edited(const RichDocument &document) override;
    bool NumbersWhenPainted() const override { return m_numbersWhenPainted; }

private:
    PagedDocument &pagedOf(const RichDocument &document);

    QHash<const RichDocument *, std::shared_ptr<PagedDocument>> m_paged;
    bool m_numbersWhenPainted;
};
