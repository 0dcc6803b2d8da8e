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

// How far a long run has got: step Done of Count (a report's compartments,
// the rooms a data repair moves, the tables an import converts). The main
// window shows it in its status bar's progress bar; a Count of 0 or less
// ends the showing. Without a window nothing is shown.
using TProgressStepHook = std::function<void(int done, int count)>;

extern TProgressStepHook ProgressStepHook;

void ShowProgressStep(int done, int count);
void EndProgressSteps();
