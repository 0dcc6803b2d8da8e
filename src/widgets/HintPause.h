#pragma once

// How long the program's hints (tool tips) stay shown, in milliseconds
// ("Zdržení nápovědy"); 0 or less leaves Qt's own time, which grows with the
// text. Hints of items (lists, tabs) are left to their widgets.
void SetHintHidePause(int ms);
int HintHidePause();
