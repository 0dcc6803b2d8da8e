#pragma once

#include "RichStyles.h"

// The style sheet of protocol documents: the twelve text styles that the
// caret codes of the result markup select by number and the three paragraph
// styles (left with the value tabs, centre, right).
RichStyleSheet ProtocolStyleSheet();
