#pragma once

#include "RichEditing.h"

class QWidget;

// The hyperlink dialog: the text shown and the target. It opens with the link
// under the caret (or the selected text); an empty target, or "Odebrat
// odkaz", makes the text plain again. Link changes only on OK.
bool EditHyperlink(QWidget *parent, RichEditing::LinkInfo &link);
