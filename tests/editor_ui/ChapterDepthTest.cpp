// A template's chapter structure comes from outside (a colleague's template
// by e-mail): chapters nested tens of thousands deep, or a damaged structure
// whose chapters are their own ancestors, neither crash nor hang the chapter
// editor or the structure's walks.

#include "ChapterTemplate.h"
#include "ReportChapters.h"
#include "ReportEdit.h"
#include "ReportStructStore.h"

#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace {

// Chapters 1..count, each the only sub-chapter of the one before.
tStructTable chain(int count)
{
    tStructTable t;
    t.columns = ReportStructColumns();
    // One row serves as the pattern, and the loop replaces only ID, Idx, Parent and GUID. The
    // columns are looked up once, before the loop, because chains run to tens of thousands of
    // rows.
    const QVariantList first = ChapterRow(1, 0, QStringLiteral("Kapitola"), 1);
    const int id = int(t.indexOf(QStringLiteral("ID")));
    const int idx = int(t.indexOf(QStringLiteral("Idx")));
    const int parent = int(t.indexOf(QStringLiteral("Parent")));
    const int guid = int(t.indexOf(QStringLiteral("GUID")));
    t.rows.reserve(count);
    for (int i = 1; i <= count; ++i) {
        QVariantList row = first;
        row[id] = i;
        row[idx] = i;
        // The top chapter has a null parent; chapter 5, for example, gets parent 4.
        row[parent] = i > 1 ? QVariant(i - 1) : QVariant();
        row[guid] = QStringLiteral("{%1}").arg(i);
        t.rows << row;
    }
    return t;
}

int depthOf(QTreeWidgetItem *item)
{
    // A top-level item has depth 0, which matches the levels of tChapterTree.
    int depth = 0;
    for (QTreeWidgetItem *p = item->parent(); p; p = p->parent())
        ++depth;
    return depth;
}

} // namespace

TEST(ChapterDepth, ADeepStructureIsWalkedWithoutRecursionAndNumberedOnBoundedLevels)
{
    const int count = 50000;
    tChapterTree tree;
    tree.Load(chain(count));
    EXPECT_TRUE(tree.Flattened());
    const QList<int> below = tree.Descendants(1);
    EXPECT_EQ(below.size(), count - 1);
    EXPECT_EQ(below.last(), 2) << "a chapter after its sub-chapters";
    const QHash<int, tChapterTree::Place> places = tree.Assign();
    // Each chapter must get a place, however deep it was: flattening limits the levels but drops
    // no chapter.
    ASSERT_EQ(places.size(), count);
    int deepest = 0;
    qsizetype longest = 0;
    for (const tChapterTree::Place &p : places) {
        deepest = qMax(deepest, p.level);
        longest = qMax(longest, p.oddil.size());
    }
    EXPECT_EQ(deepest, kMaxChapterDepth - 1) << "levels count from 0";
    // With a limit of 32, a number of 32 one-digit parts and 31 dots takes 63 characters. The
    // bound is 72, which leaves room for a last part with several digits.
    EXPECT_LT(longest, 2 * kMaxChapterDepth + 8) << "section numbers stay short";
    EXPECT_EQ(places.value(count).oddil.count(u'.'), kMaxChapterDepth - 1);
}

TEST(ChapterDepth, AStructureWithinTheLimitIsKeptAsItIs)
{
    tChapterTree tree;
    // The exact boundary: this chain fills levels 0 to kMaxChapterDepth - 1 and must not yet count
    // as too deep.
    tree.Load(chain(kMaxChapterDepth));
    EXPECT_FALSE(tree.Flattened());
    EXPECT_EQ(tree.Level(kMaxChapterDepth), kMaxChapterDepth - 1);
    EXPECT_EQ(tree.Descendants(1).size(), kMaxChapterDepth - 1);
}

TEST(ChapterDepth, AManyThousandsLongListOfChaptersIsNumberedInOneWalk)
{
    // Siblings on one level: numbering them must not look each one up.
    tStructTable t = chain(60000);
    const int parent = int(t.indexOf(QStringLiteral("Parent")));
    // Without parents the chain becomes 60000 top-level chapters. Idx still runs from 1 to 60000,
    // so the last one is numbered "60000", with no dot.
    for (QVariantList &row : t.rows)
        row[parent] = QVariant();
    tChapterTree tree;
    tree.Load(t);
    const QHash<int, tChapterTree::Place> places = tree.Assign();
    EXPECT_EQ(places.value(60000).oddil, QStringLiteral("60000"));
    // 0 asks for the chapters below the top, although the rows themselves hold a null parent.
    EXPECT_EQ(tree.Descendants(0).size(), 60000);
}

TEST(ChapterDepth, TheChapterEditorShowsADeepStructureToItsLimitAndSaysSo)
{
    QTemporaryDir dir;
    const QString file = WriteChapterTemplate(dir.filePath(QStringLiteral("Hluboka.vdt")), chain(20000));
    TReportEdit edit(QString(), {}, {});
    QStringList errors;
    // Set before InitEditor, which reports the depth while it loads the file.
    edit.ShowError = [&errors](const QString &text) { errors << text; };
    edit.InitEditor(file);
    int deepest = 0, items = 0;
    for (QTreeWidgetItemIterator it(edit.Tree()); *it; ++it) {
        deepest = qMax(deepest, depthOf(*it));
        ++items;
    }
    // The chain has one chapter on each level, so there is one item per level shown. The editor
    // leaves the deeper chapters out, whereas tChapterTree keeps them on its limited levels.
    EXPECT_EQ(items, kMaxChapterDepth);
    EXPECT_EQ(deepest, kMaxChapterDepth - 1);
    // One message in all, not one for each chapter left out.
    EXPECT_EQ(errors, QStringList{ChapterDepthMessage()});
    EXPECT_TRUE(errors.value(0).contains(QStringLiteral("hlouběji než do 32 úrovní")));
}

TEST(ChapterDepth, ChaptersThatAreTheirOwnAncestorsAreShownOnce)
{
    // Two chapters with one ID: 1 (top) → 2 → 1 again, a loop of parents.
    tStructTable t;
    t.columns = ReportStructColumns();
    // The third row repeats ID 1 under parent 2, so a walk that follows IDs alone would go 1, 2,
    // 1, 2 without end.
    t.rows << ChapterRow(1, 0, QStringLiteral("Úvod"), 1) << ChapterRow(2, 1, QStringLiteral("Stavba"), 1)
           << ChapterRow(1, 2, QStringLiteral("Znovu úvod"), 1);
    QTemporaryDir dir;
    const QString file = WriteChapterTemplate(dir.filePath(QStringLiteral("Smycka.vdt")), t);
    TReportEdit edit(QString(), {}, {});
    edit.ShowError = [](const QString &) {};
    edit.InitEditor(file);
    int items = 0;
    for (QTreeWidgetItemIterator it(edit.Tree()); *it; ++it)
        ++items;
    // One item per row: the repeated ID is neither lost nor opened again.
    EXPECT_EQ(items, 3);
    tChapterTree tree;
    tree.Load(t);
    // Below 1 there can be 2 and at most the repeated 1; reaching this line also shows that the
    // walk ends.
    EXPECT_LE(tree.Descendants(1).size(), 2);
}
