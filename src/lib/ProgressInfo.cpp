#include "ProgressInfo.h"

TProgressHook ProgressHook = [](const QString &) {};

void ShowProgressText(const QString &text)
{
    // Someone may have cleared the hook instead of installing a new one.
    if (ProgressHook)
        ProgressHook(text);
}

TProgressStepHook ProgressStepHook;

void ShowProgressStep(int done, int count)
{
    if (ProgressStepHook)
        ProgressStepHook(done, count);
}

void EndProgressSteps()
{
    ShowProgressStep(0, 0);
}

void HideProgressText()
{
    ShowProgressText(QString());
}
