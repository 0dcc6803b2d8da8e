#include "PagedLookup.h"

#include "PagedDocument.h"

PagedLookup::PagedLookup(bool numbersWhenPainted) : m_numbersWhenPainted(numbersWhenPainted) {}
PagedLookup::~PagedLookup() = default;

PagedDocument &PagedLookup::pagedOf(const RichDocument &document)
{
    auto &paged = m_paged[&document];
    // The renderer fills page labels while painting, which is why it holds the
    // document without const; a look-up only lays it out and reads positions.
    if (!paged)
        paged = std::make_shared<PagedDocument>(const_cast<RichDocument &>(document));
    return *paged;
}

int PagedLookup::PageOf(const RichDocument &document, RichPart part, int position)
{
    // Header and footer repeat on every page: they fall on none of their own.
    if (part != RichPart::Body)
        return 0;
    // The contents ask for their headings' pages from the top down, before
    // anything asks for the pages after them: the body is laid out only as
    // far as each heading.
    return pagedOf(document).pageAsFarAs(position);
}

int PagedLookup::PageCount(const RichDocument &document)
{
    return pagedOf(document).pageCount();
}

void PagedLookup::Editing(const RichDocument &document)
{
    if (const auto paged = m_paged.value(&document))
        paged->takeBackMovesForEditing();
}

void PagedLookup::Edited(const RichDocument &document)
{
    if (const auto paged = m_paged.value(&document))
        paged->editingDone();
}
