#pragma once

#include <QString>

#include <functional>

// The one place through which long operations report what they are doing.
// Library code cannot know which window shows the text, so the shell installs
// its own routine at start-up; until then the hook does nothing.
// An empty text means: hide the progress text.
using TProgressHook = std::function<void(const QString &text)>;

extern TProgressHook ProgressHook;

void ShowProgressText(const QString &text);
void HideProgressText();
