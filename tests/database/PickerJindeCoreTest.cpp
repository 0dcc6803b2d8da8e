// The picker of constructions used in other compartments, without a window.

#include "PickerJindeCore.h"

#include <gtest/gtest.h>

namespace {

QVariantMap row(const char *pu, qint64 uqID, const char *name)
{
    return {{"PU", QString::fromLatin1(pu)}, {"uqID", uqID}, {"FullNazev", QString::fromUtf8(name)}};
}

tProjectConstructionsList project()
{
    tProjectConstructionsList p;
    p.useky = {{"{A}", "N01.01"}, {"{B}", "N01.02"}};
    // Rows 0 and 2 share compartment {A} and row 1 of {B} lies between them, so a mark that
    // spreads by compartment shows as 0 and 2 without 1.
    p.material = QList<QVariantMap>{row("{A}", 11, "Stěna"), row("{B}", 12, "Strop"), row("{A}", 13, "Překlad")};
    p.uzavery = QList<QVariantMap>{row("{B}", 21, "Dveře EW 30")};
    return p;
}

} // namespace

TEST(PickerJindeCoreTest, AltClickMarksOrUnmarksTheWholeCompartment)
{
    const auto p = project();
    tPickerJinde picker(p);
    tPickerTable &m = picker.Material();
    EXPECT_EQ(m.UsekName(1), "N01.02");
    m.ToggleUsekOf(0);
    EXPECT_TRUE(m.Marked(0));
    EXPECT_TRUE(m.Marked(2));
    EXPECT_FALSE(m.Marked(1));
    // One row unmarked by hand, then Alt on a marked row unmarks the rest too.
    m.Toggle(2);
    m.ToggleUsekOf(0);
    EXPECT_FALSE(m.Marked(0));
    EXPECT_FALSE(m.Marked(2));
    // Alt on an unmarked row of a compartment with a marked row marks all of it.
    m.Toggle(2);
    // Row 0 is unmarked here and row 2 marked. Flipping each row would only swap them; the clicked
    // row decides for both.
    m.ToggleUsekOf(0);
    EXPECT_TRUE(m.Marked(0));
    EXPECT_TRUE(m.Marked(2));
}

TEST(PickerJindeCoreTest, TheResultListsMarkedIdsInTableOrder)
{
    const auto p = project();
    tPickerJinde picker(p);
    EXPECT_FALSE(picker.EditOK());
    // Marked in the order 2, 0, yet the ids must come back as 11, 13.
    picker.Material().Toggle(2);
    picker.Material().Toggle(0);
    picker.Uzavery().Toggle(0);
    // The old entries prove that Result replaces the contents of both lists instead of appending.
    QStringList uz{"stale"}, mat{"stale"};
    picker.Result(uz, mat);
    EXPECT_EQ(mat, (QStringList{"11", "13"}));
    EXPECT_EQ(uz, QStringList{"21"});
}

TEST(PickerJindeCoreTest, MarkingAndUnmarkingLeavesOkOpenWithEmptyLists)
{
    const auto p = project();
    tPickerJinde picker(p);
    picker.Material().Toggle(1);
    picker.Material().Toggle(1);
    // EditOK follows whether marks were touched, not whether any are left, so a user can confirm
    // an empty choice.
    EXPECT_TRUE(picker.EditOK());
    QStringList uz{"stale"}, mat{"stale"};
    picker.Result(uz, mat);
    EXPECT_TRUE(mat.isEmpty());
    EXPECT_TRUE(uz.isEmpty());
}

TEST(PickerJindeCoreTest, UnmarkingUnmarkedRowsOpensNothing)
{
    const auto p = project();
    tPickerJinde picker(p);
    // Nothing was marked, so this call changes no row and does not count as an edit.
    picker.Material().MarkUsek("{A}", false);
    EXPECT_FALSE(picker.EditOK());
}

TEST(PickerJindeCoreTest, AnAbsentTableGivesNoIds)
{
    auto p = project();
    p.material.reset();
    tPickerJinde picker(p);
    EXPECT_FALSE(picker.HasMaterial());
    EXPECT_TRUE(picker.HasUzavery());
    EXPECT_EQ(picker.Material().Count(), 0);
    picker.Uzavery().Toggle(0);
    QStringList uz, mat{"x"};
    // Result empties the list of the absent table too, so the x put in beforehand must go.
    picker.Result(uz, mat);
    EXPECT_TRUE(mat.isEmpty());
    EXPECT_EQ(uz, QStringList{"21"});
}
