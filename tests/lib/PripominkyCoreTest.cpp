/*
 * Checks how tPoznamky keeps a list of notes: SaveNote adds or changes one, Stored gives the list
 * as lines with bracketed titles, and Load reads such lines back. Item 0 is the placeholder for a
 * new note, so stored notes begin at 1 and saving to index 0 adds one. Open notes stand before
 * solved ones, whose titles start with a bullet.
 */
#include "PripominkyCore.h"

#include <gtest/gtest.h>

namespace {

// A fixed time makes the stamps predictable; day, month and hour appear in them without leading
// zeros.
const QDateTime kNow(QDate(2026, 3, 7), QTime(9, 5));

QStringList titles(const tPoznamky &p)
{
    QStringList t;
    for (const tPoznamka &n : p.Items)
        t << n.Title;
    return t;
}

TEST(Pripominky, TextComesBackLineForLine)
{
    // The lines are packed into a single Obsah value, so empty lines, commas, quotes and spaces
    // must survive the packing without splitting or joining lines.
    const QList<QStringList> texts = {
        {},
        {QStringLiteral("jedna")},
        {QStringLiteral("ahoj"), QStringLiteral("světe")},
        {QStringLiteral("první řádek, s čárkou"), QString(), QStringLiteral("\"uvozovky\"")},
        {QStringLiteral("a b"), QStringLiteral("c")},
    };
    for (const QStringList &lines : texts) {
        tPoznamky p;
        p.SaveNote(0, QStringLiteral("Pozn"), lines, false, {}, {}, QStringLiteral("1.0"), kNow);
        tPoznamky back;
        back.Load(p.Stored(), true);
        ASSERT_EQ(back.Items.size(), 2);
        EXPECT_EQ(tPoznamky::LinesOf(back.Items[1].Value(QStringLiteral("Obsah"))), lines) << lines.join(u'|').toStdString();
    }
}

TEST(Pripominky, NewNoteIsItemOneWithVersionAndTime)
{
    tPoznamky p;
    // Index 0 asks for a new note; the result is the index where it landed.
    const int at = p.SaveNote(0, QStringLiteral("  Tisk  "), {QStringLiteral("a"), QStringLiteral("b")}, false, {},
                              QStringLiteral("edVstup"), QStringLiteral("20.1"), kNow);
    EXPECT_EQ(at, 1);
    EXPECT_EQ(p.Items[1].Title, QStringLiteral("Tisk"));
    EXPECT_EQ(p.Items[1].Value(QStringLiteral("Datum")), QStringLiteral("k verzi 20.1, 7.3.2026, 9:05"));
    EXPECT_EQ(p.Items[1].Value(QStringLiteral("ActiveControl")), QStringLiteral("edVstup"));
    EXPECT_EQ(p.Items[1].Value(QStringLiteral("Hotovo")), QStringLiteral("0"));
}

TEST(Pripominky, SolvedNoteMovesToTheEndWithABullet)
{
    tPoznamky p;
    p.SaveNote(0, QStringLiteral("B"), {}, false, {}, {}, QStringLiteral("1"), kNow);
    p.SaveNote(0, QStringLiteral("A"), {}, false, {}, {}, QStringLiteral("1"), kNow);
    // New notes go to the front, so A is at 1 and B at 2. Solving A moves it behind B, and the
    // returned index follows it.
    const int at = p.SaveNote(1, QStringLiteral("A"), {}, true, tPoznamky::KdyHotovoText(QStringLiteral("1"), kNow),
                              {}, QStringLiteral("1"), kNow);
    EXPECT_EQ(at, 2);
    EXPECT_EQ(titles(p), (QStringList{QStringLiteral("(Nová poznámka)"), QStringLiteral("B"),
                                      QStringLiteral("\u2022A")}));
    EXPECT_EQ(p.Items[2].Value(QStringLiteral("KdyHotovo")), QStringLiteral("vyřešila verze 1, 7.3.2026, 9:05"));
}

TEST(Pripominky, AppendingSkipsExistingTitlesAndPlacesOpenNotesFirst)
{
    tPoznamky p;
    p.Load({QStringLiteral("[Stará]"), QStringLiteral("Obsah=puvodni"), QStringLiteral("[\u2022Hotová]"),
            QStringLiteral("Hotovo=1")},
           true);
    p.Load({QStringLiteral("volný řádek"), QStringLiteral("[Stará]"), QStringLiteral("Obsah=cizi"),
            QStringLiteral("[Hotová]"), QStringLiteral("Obsah=cizi2"), QStringLiteral("[Nová]"),
            QStringLiteral("Obsah=n"), QStringLiteral("[\u2022Vyřešená]"), QStringLiteral("Hotovo=1")},
           false);
    // Titles are compared without the bullet, so [Hotová] counts as already present. The line
    // before the first title is dropped.
    EXPECT_EQ(titles(p), (QStringList{QStringLiteral("(Nová poznámka)"), QStringLiteral("Nová"), QStringLiteral("Stará"),
                                      QStringLiteral("\u2022Hotová"), QStringLiteral("\u2022Vyřešená")}));
    EXPECT_EQ(p.Items[2].Lines, QStringList{QStringLiteral("Obsah=puvodni")});
    EXPECT_EQ(p.Items[3].Lines, QStringList{QStringLiteral("Hotovo=1")});
}

TEST(Pripominky, ReplacingDropsTheOldNotesAndEmptyTitlesAreNotStored)
{
    tPoznamky p;
    p.SaveNote(0, QStringLiteral("Stará"), {}, false, {}, {}, QStringLiteral("1"), kNow);
    p.Load({QStringLiteral("[Jiná]"), QStringLiteral("Obsah=x"), QStringLiteral("[]"), QStringLiteral("Obsah=y")}, true);
    // A note with an empty title stays in Items and is left out only by Stored.
    EXPECT_EQ(titles(p), (QStringList{QStringLiteral("(Nová poznámka)"), QStringLiteral("Jiná"), QString()}));
    EXPECT_EQ(p.Stored(), (QStringList{QStringLiteral("[Jiná]"), QStringLiteral("Obsah=x")}));
}

} // namespace
