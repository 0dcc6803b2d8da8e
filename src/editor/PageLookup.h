#pragma once

#include "RichDocument.h"

// Where the paged document puts things. Generation and the table of contents
// ask it for the page of an item once the document is laid out; the paged
// view of the report answers.
class IPageLookup
{
public:
    virtual ~IPageLookup() = default;
    // The page (counted from 1) on which the character at the position of the
    // part falls.
    virtual int PageOf(const RichDocument &document, RichPart part, int position) = 0;
    virtual int PageCount(const RichDocument &document) = 0;
    // Heard from one who asked about the document and now changes its text
    // inside an edit block of its own: what the look-up changed in the
    // document for its pages goes back within that edit, and the document
    // may go without a layout until Edited is heard, so that a long report
    // is not laid out again for an edit whose pages nobody asks about yet.
    virtual void Editing(const RichDocument &document) { Q_UNUSED(document); }
    // Heard once that edit block has ended.
    virtual void Edited(const RichDocument &document) { Q_UNUSED(document); }
    // Whether the pages of a new table of contents are left to the paging
    // that prints the document (ContentsPages.h) instead of being asked now.
    virtual bool NumbersWhenPainted() const { return false; }
};
