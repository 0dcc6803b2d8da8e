#include "ProgressInfo.h"

#include <QStringList>

#include <gtest/gtest.h>

TEST(ProgressInfo, TextsReachTheHookInstalledAtTheTime)
{
    const TProgressHook previous = ProgressHook;
    // Until the shell installs its own, a hook that does nothing is there.
    EXPECT_TRUE(bool(ProgressHook));
    // Someone may clear the hook instead of installing one: texts then go
    // nowhere, and the next hook still gets its own.
    ProgressHook = nullptr;
    ShowProgressText("žádný háček");
    QStringList seen;
    ProgressHook = [&seen](const QString &text) { seen << text; };
    ShowProgressText("Ukládám projekt…");
    HideProgressText();
    ProgressHook = previous;
    EXPECT_EQ(seen, (QStringList{"Ukládám projekt…", ""}));
}
