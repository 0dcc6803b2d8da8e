#pragma once

// Comparing a tool's output (see RunTool.h) with a golden file kept next to
// the fixture.
//
// A golden file holds the tool's whole standard output. When the output is
// meant to change, run the tests with VELODAN_UPDATE_GOLDEN=1 in the
// environment: each comparison then writes the golden file from the output
// it got (and passes), and the new files are reviewed like any other change.

#include "RunTool.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace golden {

inline bool updateRequested()
{
    return qEnvironmentVariableIntValue("VELODAN_UPDATE_GOLDEN") == 1;
}

// The golden file's text for the output, or the output written into it when
// an update is requested. A missing golden file fails with a hint.
inline ::testing::AssertionResult matchesGoldenFile(const QString &actual, const QString &goldenPath)
{
    QFile file(goldenPath);
    if (updateRequested()) {
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return ::testing::AssertionFailure() << "cannot write " << goldenPath.toStdString();
        file.write(actual.toUtf8());
        return ::testing::AssertionSuccess();
    }
    if (!file.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure()
               << "no golden file " << goldenPath.toStdString() << " (run with VELODAN_UPDATE_GOLDEN=1 to write it)";
    const QString expected = QString::fromUtf8(file.readAll());
    if (actual == expected)
        return ::testing::AssertionSuccess();

    const QStringList want = expected.split(u'\n');
    const QStringList got = actual.split(u'\n');
    const qsizetype n = qMax(want.size(), got.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QString w = i < want.size() ? want[i] : QStringLiteral("(konec souboru)");
        const QString g = i < got.size() ? got[i] : QStringLiteral("(konec výstupu)");
        if (w != g)
            return ::testing::AssertionFailure()
                   << goldenPath.toStdString() << ", line " << (i + 1) << ":\n  expected: " << w.toStdString()
                   << "\n  actual:   " << g.toStdString()
                   << "\n(run with VELODAN_UPDATE_GOLDEN=1 to rewrite the golden file if the change is meant)";
    }
    // Only line endings can differ here.
    return ::testing::AssertionFailure() << goldenPath.toStdString() << ": line endings differ";
}

} // namespace golden
