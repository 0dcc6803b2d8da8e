/*
 * Checks how the numbered copies of a file are found in the __historie folder beside it and how a
 * copy's size is worded. The listing tests build a temporary folder, fill it with chosen names and
 * compare what ListHistoryCopies returns. The size test needs no disk, because HistoryCopySize
 * works from a Size set by hand.
 */
#include "HistoryCopies.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void writeFile(const QString &path, qint64 size)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(size, 'x'));
}

TEST(HistoryCopies, NewestFirstAndOnlyThisFilesCopies)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Byt.vdn"));
    writeFile(file, 10);
    QDir().mkpath(dir.filePath(QStringLiteral("__historie")));
    // Sorting as text would put ~10~ behind ~2~ and ~9~, so the listing has to compare numbers.
    // The last three names must be left out: one goes on after the closing tilde, two belong to
    // other files.
    for (const char *name : {"Byt.vdn.~2~", "Byt.vdn.~10~", "Byt.vdn.~9~", "Byt.vdn.~x~", "Byt.vdn.~9~.info",
                             "Byt.vdnx.~3~", "Dum.vdn.~4~"})
        writeFile(dir.filePath(QStringLiteral("__historie/") + QString::fromLatin1(name)), 1023);
    QStringList revisions;
    QList<int> numbers;
    for (const tHistoryCopy &c : ListHistoryCopies(file)) {
        revisions << c.Revision;
        numbers << c.Number;
    }
    // A copy whose mark is no number is still listed, with number 0 and therefore last.
    EXPECT_EQ(revisions, (QStringList{QStringLiteral("~10~"), QStringLiteral("~9~"), QStringLiteral("~2~"),
                                      QStringLiteral("~x~")}));
    EXPECT_EQ(numbers, (QList<int>{10, 9, 2, 0}));
}

TEST(HistoryCopies, NamesWithWildcardCharactersAreLiteral)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("__historie")));
    const QString file = dir.filePath(QStringLiteral("Byt [A]?.vdn"));
    writeFile(file, 1);
    writeFile(dir.filePath(QStringLiteral("__historie/Byt [A]?.vdn.~1~")), 1);
    // Would match "[A]" and "?" read as a wildcard pattern.
    writeFile(dir.filePath(QStringLiteral("__historie/Byt AX.vdn.~5~")), 1);
    const QList<tHistoryCopy> copies = ListHistoryCopies(file);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(copies.first().Path, dir.filePath(QStringLiteral("__historie/Byt [A]?.vdn.~1~")));
}

TEST(HistoryCopies, NoHistoryFolderGivesNothing)
{
    QTemporaryDir dir;
    EXPECT_TRUE(ListHistoryCopies(dir.filePath(QStringLiteral("a.vdn"))).isEmpty());
}

TEST(HistoryCopies, SizeInWholeKilobytes)
{
    tHistoryCopy c;
    c.Size = 1023;
    EXPECT_EQ(HistoryCopySize(c), QStringLiteral("  0 kB"));
    // This is 6120 bytes, almost 6 kB, yet 5 is expected: the size is cut, not rounded.
    c.Size = 5 * 1024 + 1000;
    EXPECT_EQ(HistoryCopySize(c), QStringLiteral("  5 kB"));
    c.Size = 2048 * 1024;
    EXPECT_EQ(HistoryCopySize(c), QStringLiteral("2048 kB"));
}

} // namespace
