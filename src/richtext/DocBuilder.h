#pragma once

#include "DocWalker.h"

// The way back from the walk: readers of foreign formats build the walked
// tree and let this put it into one part of a document, whose style numbers
// the tree's runs and paragraphs already name.
namespace Walk {

void BuildPart(RichDocument &document, RichPart part, const Part &content);

} // namespace Walk
