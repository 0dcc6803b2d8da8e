#pragma once

#include <QString>

#include <optional>

class PagedDocument;

// What the report window's scroll-bar arrows move to, in the order of the
// browse choice (the index is what the window keeps).
enum class BrowseObject { Page = 0, Table, Picture, Heading, Hyperlink, Find };

struct BrowseHit
{
    int start = 0;  // body positions, end exclusive; a page: its first position
    int end = 0;
};

// The next (forward) or previous object of a kind in the body, measured from
// `from`: forward finds the first object that starts after it, backward the
// last one that starts before it. Tables, pictures, headings and hyperlinks
// inside table cells count too. A heading is a paragraph of a heading level;
// a hyperlink is a run (or adjacent runs) with one target; Find searches for
// findText without regard to case. Nothing: no such object that way.
std::optional<BrowseHit> BrowseTo(PagedDocument &paged, BrowseObject kind, int from, bool forward,
                                  const QString &findText = QString());
