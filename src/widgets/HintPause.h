#pragma once

// How long the program's hints (tool tips) stay shown, in milliseconds
// ("Zdržení nápovědy"); 0 or less leaves Qt's own time, which grows with the
// text. Hints of items (lists, tabs) are left to their widgets.
void SetHintHidePause(int ms);
int HintHidePause();

// A hint as the program shows it: the information icon beside a bold caption
// ("Velodan Office" unless the hint belongs to something with a name of its
// own, such as a stored text) and the text below it. Rich text for QToolTip.
QString StyledHint(const QString &text, const QString &caption = QString());
// The caption of hints that name nothing of their own.
inline const QString kHintCaption = QStringLiteral("Velodan Office");
