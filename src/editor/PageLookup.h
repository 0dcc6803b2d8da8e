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
    // Drops what was laid out for the answers so far; the next question lays
    // the document out again. Whatever the layout changed in the document
    // for its pages goes back into it here, so that a caller can have that
    // and its own edits laid out once instead of twice.
    virtual void Release() {}
};
