#include "ProgressInfo.h"

TProgressHook ProgressHook = [](const QString &) {};

void ShowProgressText(const QString &text)
{
    // Someone may have cleared the hook instead of installing a new one.
    if (ProgressHook)
        ProgressHook(text);
}

void HideProgressText()
{
    ShowProgressText(QString());
}
