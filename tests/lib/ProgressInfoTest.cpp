#include "ProgressInfo.h"

#include <gtest/gtest.h>

TEST(ProgressInfo, TextsReachTheInstalledHook)
{
    const TProgressHook previous = ProgressHook;
    QStringList seen;
    ProgressHook = [&seen](const QString &text) { seen << text; };
    ShowProgressText("Ukládám projekt…");
    HideProgressText();
    ProgressHook = previous;
    EXPECT_EQ(seen, (QStringList{"Ukládám projekt…", ""}));
}

TEST(ProgressInfo, WithoutAHookNothingHappens)
{
    const TProgressHook previous = ProgressHook;
    ShowProgressText("výchozí háček nic nedělá");
    ProgressHook = nullptr;
    ShowProgressText("žádný háček");
    HideProgressText();
    ProgressHook = previous;
}
