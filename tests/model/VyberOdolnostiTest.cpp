/*
 * Drives the selection model of resistance rows without a window: Start loads a comma list of IDs
 * under a mode, Toggle and the header commands change row states, and Result gives back the
 * checked IDs that are shown. The definition tests add named 64-bit masks, loaded into
 * tDefiniceOdolnosti from an in-memory storage and edited through a prompt that answers from a
 * script. The last two tests go through the module's global functions instead, so they install a
 * host, and in one case a storage, and detach them again before those locals end.
 */
#include "odolnosti/VyberOdolnosti.h"

#include "CommaText.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// One table object serves the tests that build a selection directly. It is built on the first call
// and lives until the program ends, so it outlasts each selection that receives it.
const T_TabulkyOdolnosti &tables()
{
    static const T_TabulkyOdolnosti t;
    return t;
}

// IDs of the checked rows of one tree, in tree order.
QStringList checkedRows(const tVyberOdolnosti &v, int tab)
{
    QStringList ids;
    // Only the second level is collected. A checked group adds nothing by itself, which is why
    // expected lists name rows such as "02.8." with the trailing dot and not groups such as
    // "02.1".
    for (const tUzelOdolnosti &t : v.Tree(tab)) {
        for (const tUzelOdolnosti &c : t.Children) {
            if (c.State == tUzelOdolnosti::Checked)
                ids.append(c.ID);
        }
    }
    return ids;
}

// Uses EXPECT because a function that returns a value cannot use ASSERT. An ID that is not in the
// tree is reported, and the caller goes on with a default reference.
tUzelRef ref(const tVyberOdolnosti &v, int tab, const char *id)
{
    tUzelRef r;
    EXPECT_TRUE(v.FindNode(tab, QString::fromUtf8(id), r)) << id;
    return r;
}

// Returns 0 for an ID that is not in the tree and reports no failure, so a test can check that a
// row is hidden. Use ref when the row has to exist.
int state(const tVyberOdolnosti &v, int tab, const char *id)
{
    tUzelRef r;
    if (!v.FindNode(tab, QString::fromUtf8(id), r))
        return 0;
    return v.Node(r).State;
}

// Storage held in plain fields, which a test may change between calls. ReadDefinitions gives the
// text even while hasStore is false, so a caller that skips HasDefinitionStore shows up in the
// results. The write counters tell "nothing written" from "the same text written again".
struct MemoryStorage : tOdolnostiStorage
{
    bool hasStore = true;
    QString definitions;
    int writes = 0;
    bool propojit = true;
    int propojitWrites = 0;
    bool HasDefinitionStore() const override { return hasStore; }
    QString ReadDefinitions() override { return definitions; }
    void WriteDefinitions(const QString &text) override
    {
        definitions = text;
        ++writes;
    }
    // The argument is ignored: the field answers, whatever the caller passes.
    bool ReadPropojitNormy(bool) override { return propojit; }
    void WritePropojitNormy(bool value) override
    {
        propojit = value;
        ++propojitWrites;
    }
};

// Answers the questions from a script and records what was asked.
struct ScriptedPrompt : tOdolnostiPrompt
{
    std::deque<QString> names;       // a null string cancels
    std::deque<bool> answers;
    QStringList asked;               // captions of the name queries and texts of the messages
    QString lastStart;
    bool AskName(const QString &caption, const QString &, QString &name) override
    {
        asked.append(caption);
        // name is both input and output. The text offered to the user has to be kept before the
        // scripted answer replaces it.
        lastStart = name;
        // An exhausted script cancels just as a null string does, so a command that keeps asking
        // for another name comes to an end.
        if (names.empty() || names.front().isNull()) {
            if (!names.empty())
                names.pop_front();
            return false;
        }
        name = names.front();
        names.pop_front();
        return true;
    }
    bool Confirm(const QString &text, Icon) override
    {
        asked.append(text);
        // With no scripted answer left the reply is No, so nothing is overwritten or deleted
        // unless a test says so.
        if (answers.empty())
            return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void ShowMessage(const QString &text, const QString &, Icon) override { asked.append(text); }
};

} // namespace

TEST(ResistanceSelection, CaptionAndVisiblePartsFollowTheMode)
{
    struct Case
    {
        // The first three values go to Start; the others are what the selection must then show.
        tZadani mode; bool multi; bool uzavery;
        const char *caption; bool page02; bool page04; bool propoj;
    };
    const Case cases[] = {
        {tzPouziti, true, true, "Výběr možného rozsahu použití požárních uzávěrů dle ČSN", true, true, true},
        {tzPouziti, true, false, "Výběr možného rozsahu použití požárních materiálů dle ČSN", true, true, true},
        {tzSetFilter, true, true, "Výběr rozsahu zobrazení požárních materiálů dle ČSN", true, true, true},
        {tzNormaAll, false, true, "Zadání použití požárních uzávěrů dle ČSN", true, true, false},
        {tzNormaAll, true, false, "Zadání použití požárních konstrukcí dle ČSN", true, true, true},
        {tzNorma02, true, false, "Zadání použití požárních konstrukcí dle ČSN", true, false, false},
        {tzNorma04, true, false, "Zadání použití požárních konstrukcí dle ČSN", false, true, false},
    };
    for (const Case &c : cases) {
        tVyberOdolnosti v(tables());
        v.Start(QString(), c.mode, c.multi, c.uzavery, true);
        EXPECT_EQ(v.Caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(v.PageShown(0), c.page02) << c.caption;
        EXPECT_EQ(v.PageShown(1), c.page04) << c.caption;
        EXPECT_EQ(v.PropojVisible(), c.propoj) << c.mode << c.multi;
        EXPECT_EQ(v.DefinitionsVisible(), c.multi);
        EXPECT_EQ(v.CheckButtonsVisible(), c.multi);
        // The 02 page opens first whenever it is shown. Only tzNorma04, which hides it, starts on
        // page 1 and so gives the table ID "04".
        EXPECT_EQ(v.ActivePage(), c.page02 ? 0 : 1);
        EXPECT_EQ(v.aTabID(), c.page02 ? QStringLiteral("02") : QStringLiteral("04"));
    }
}

TEST(ResistanceSelection, ClosureFilterHidesRowsAndEmptyGroups)
{
    // uzavery chooses between closures and constructions, except under tzSetFilter, where both
    // kinds stay whatever its value.
    struct Case { tZadani mode; bool uzavery; bool closureRows; bool constructionRows; };
    const Case cases[] = {
        {tzPouziti, false, false, true},
        {tzPouziti, true, true, false},
        {tzNormaAll, true, true, false},
        {tzSetFilter, false, true, true},   // the filter mode shows everything
        {tzSetFilter, true, true, true},
    };
    for (const Case &c : cases) {
        tVyberOdolnosti v(tables());
        v.Start(QString(), c.mode, true, c.uzavery, true);
        bool sawClosure = false, sawConstruction = false;
        for (int tab = 0; tab < 2; ++tab) {
            for (const tUzelOdolnosti &t : v.Tree(tab)) {
                // Filtering must take away a group that has lost its last row, or the tree would
                // show an empty heading.
                EXPECT_FALSE(t.Children.empty()) << t.ID.toStdString();
                // The conditional picks one of the two flags itself, not a copy, so the assignment
                // sets the flag that fits this row.
                for (const tUzelOdolnosti &ch : t.Children)
                    (T_TabulkyOdolnosti::JeUzaver(ch.ID) ? sawClosure : sawConstruction) = true;
            }
        }
        EXPECT_EQ(sawClosure, c.closureRows) << c.mode << c.uzavery;
        EXPECT_EQ(sawConstruction, c.constructionRows) << c.mode << c.uzavery;
    }
    tVyberOdolnosti v(tables());
    v.Start(QString(), tzPouziti, true, false, true);
    EXPECT_EQ(state(v, 0, "02.2"), 0) << "a group of closures only disappears";
    // This group loses its closure row 02.12.b but still has other rows, so it stays in the tree,
    // unlike 02.2 above.
    EXPECT_EQ(state(v, 0, "02.12"), tUzelOdolnosti::Unchecked);
    EXPECT_EQ(state(v, 0, "02.12.b"), 0);
}

TEST(ResistanceSelection, ConfirmedEditKeepsOnlyShownCheckedRows)
{
    tVyberOdolnosti v(tables());
    // Construction and closure rows, a group, an unknown ID, odd case.
    v.Start("04.1.A,02.2.a,02.1.b,02.5,nic,04.13.b", tzPouziti, true, false, true);
    // Of the six entries two remain: 02.2.a and 04.13.b are closures, 02.5 is a group and nic is
    // unknown. 04.1.A is matched without regard to case, and the result follows tree order, not
    // input order. Linking is on, yet 04.1.b is not added: Start takes the list as it is and only
    // later changes are linked.
    EXPECT_EQ(v.Result(), QStringLiteral("02.1.b,04.1.a"));
    EXPECT_EQ(v.CurrentMask(), IDNaMasku("02.1.b,04.1.a"));

    // A second Start on the same object replaces the earlier selection. 02.2.a is a closure and
    // would pass the filter, but tzNorma04 does not show its page, so it is dropped as well.
    v.Start("02.2.a,02.1.b,04.13.b", tzNorma04, true, true, true);
    EXPECT_EQ(v.Result(), QStringLiteral("04.13.b")) << "only the shown page counts";
}

TEST(ResistanceSelection, GroupsStartPartlyCheckedAndOpen)
{
    tVyberOdolnosti v(tables());
    // All four rows of 02.1 are listed but just one row of 02.5. That gives a full group, which
    // stays closed, and a partly checked one, which opens so that the mixed content can be seen.
    v.Start("02.1.a,02.1.b,02.1.c,02.1.d,02.5.a", tzNormaAll, true, false, true);
    tUzelRef full = ref(v, 0, "02.1");
    tUzelRef part = ref(v, 0, "02.5");
    tUzelRef none = ref(v, 0, "02.3.a");
    EXPECT_EQ(v.Node(full).State, tUzelOdolnosti::Checked);
    EXPECT_FALSE(v.Node(full).Expanded);
    EXPECT_EQ(v.Node(part).State, tUzelOdolnosti::Partly);
    EXPECT_TRUE(v.Node(part).Expanded);
    EXPECT_EQ(v.Node(none).State, tUzelOdolnosti::Unchecked);
    EXPECT_FALSE(v.Node(none).Expanded);
}

TEST(ResistanceSelection, LinkingCarriesStatesToTheOtherTable)
{
    // click is toggled on page tab of an empty selection; in02 and in04 are the rows then checked
    // in each table. Partners need not share a number: 02.8. goes with 04.9., and 02.10.a.1.viz.1b
    // with 04.11.a.1.viz.1b. Toggling the group 02.1 checks its four rows, and each takes its
    // partner along.
    struct Case { const char *click; int tab; bool propojit; tZadani mode; QStringList in02; QStringList in04; };
    const Case cases[] = {
        {"02.8.", 0, true, tzNormaAll, {"02.8."}, {"04.9."}},
        {"04.8.", 1, true, tzNormaAll, {}, {"04.8."}},     // no counterpart
        {"04.9.", 1, true, tzNormaAll, {"02.8."}, {"04.9."}},
        {"02.8.", 0, false, tzNormaAll, {"02.8."}, {}},     // switched off
        {"02.1", 0, true, tzNormaAll, {"02.1.a", "02.1.b", "02.1.c", "02.1.d"},
         {"04.1.a", "04.1.b", "04.1.c", "04.1.d"}},
        {"02.10.a.1.viz.1b", 0, true, tzNormaAll, {"02.10.a.1.viz.1b"}, {"04.11.a.1.viz.1b"}},
        {"02.10.b.1", 0, true, tzNormaAll, {"02.10.b.1"}, {}},
    };
    for (const Case &c : cases) {
        tVyberOdolnosti v(tables());
        v.Start(QString(), c.mode, true, false, c.propojit);
        v.Toggle(ref(v, c.tab, c.click));
        EXPECT_EQ(checkedRows(v, 0), c.in02) << c.click;
        EXPECT_EQ(checkedRows(v, 1), c.in04) << c.click;
    }

    // Unchecking links too, and the other group's state follows its rows.
    tVyberOdolnosti v(tables());
    // The rows of both tables are listed because Start links nothing by itself. Unchecking 02.1.c
    // then has to reach 04.1.c, which leaves three of four rows checked and the group 04.1 partly
    // checked.
    v.Start("02.1.a,02.1.b,02.1.c,02.1.d,04.1.a,04.1.b,04.1.c,04.1.d", tzNormaAll, true, false, true);
    v.Toggle(ref(v, 0, "02.1.c"));
    EXPECT_EQ(state(v, 1, "04.1.c"), tUzelOdolnosti::Unchecked);
    EXPECT_EQ(state(v, 1, "04.1"), tUzelOdolnosti::Partly);
}

TEST(ResistanceSelection, SingleSelectionKeepsOneRow)
{
    tVyberOdolnosti v(tables());
    v.Start("02.1.a", tzNormaAll, false, false, true);
    // In single selection a pick clears the previous one even on the other page, and the group
    // that held it must fall back to unchecked.
    v.Toggle(ref(v, 1, "04.5.b"));
    EXPECT_EQ(v.Result(), QStringLiteral("04.5.b"));
    EXPECT_EQ(state(v, 0, "02.1"), tUzelOdolnosti::Unchecked);
    EXPECT_EQ(state(v, 1, "04.5"), tUzelOdolnosti::Partly);

    v.Toggle(ref(v, 0, "02.1.a"));
    // Linking was switched on in Start, yet 04.1.a does not appear: with single selection a pick
    // is not carried to the other table, since that would leave two rows checked.
    EXPECT_EQ(v.Result(), QStringLiteral("02.1.a")) << "the first pick is unchecked in both tables";

    // A group of one row is that row's pick.
    v.Toggle(ref(v, 0, "02.4"));
    // The click went to the group 02.4, while the result names its only row, "02.4." with the
    // final dot.
    EXPECT_EQ(v.Result(), QStringLiteral("02.4."));

    // A group of several rows only opens and closes.
    const tUzelRef group = ref(v, 0, "02.5");
    // Read beforehand, so that the check holds whether the group happens to be open or closed at
    // this point.
    const bool expanded = v.Node(group).Expanded;
    v.Toggle(group);
    EXPECT_EQ(v.Node(group).Expanded, !expanded);
    EXPECT_EQ(v.Result(), QStringLiteral("02.4."));

    // A checked row unchecks.
    v.Toggle(ref(v, 0, "02.4."));
    // Single selection may end with nothing chosen. The comparison with a null string also accepts
    // an empty one.
    EXPECT_EQ(v.Result(), QString());
}

TEST(ResistanceSelection, HeaderButtonsActOnTheActivePage)
{
    tVyberOdolnosti v(tables());
    v.Start(QString(), tzNormaAll, true, false, true);
    v.CheckAll();
    // Every shown row of table 12: the construction rows among bits 0 to 30.
    EXPECT_EQ(IDNaMasku(CommaTextOf(checkedRows(v, 0))),
              ((quint64(1) << 31) - 1) & ~IDNaMasku("02.2.a,02.2.b,02.2.c,02.10.a.2.viz.2a,"
                                                    "02.10.a.2.viz.2b,02.10.a.2.viz.2c,02.10.b.2,02.12.b"));
    // A group's state counts only its shown rows, so a group such as 02.12 is fully checked
    // although its closure row is hidden.
    for (const tUzelOdolnosti &t : v.Tree(0))
        EXPECT_EQ(t.State, tUzelOdolnosti::Checked) << t.ID.toStdString();
    // Linked rows of table 10 follow; 04.8. has no partner.
    EXPECT_EQ(state(v, 1, "04.9."), tUzelOdolnosti::Checked);
    EXPECT_EQ(state(v, 1, "04.8."), tUzelOdolnosti::Unchecked);
    EXPECT_EQ(state(v, 1, "04.11.a.2"), tUzelOdolnosti::Unchecked);

    // The buttons work on the active page, so the page has to be switched before the other tree is
    // inverted.
    v.SetActivePage(1);
    EXPECT_EQ(v.aTabID(), QStringLiteral("04"));
    v.InvertAll();
    // Before the inversion only these two rows of the page were unchecked, as they have no checked
    // partner. Afterwards they are the only checked ones.
    EXPECT_EQ(checkedRows(v, 1), (QStringList{"04.8.", "04.11.a.2"}));
    EXPECT_EQ(state(v, 0, "02.8."), tUzelOdolnosti::Unchecked) << "inverting links as well";

    v.UncheckAll();
    EXPECT_TRUE(checkedRows(v, 1).isEmpty());

    v.ExpandAll();
    for (const tUzelOdolnosti &t : v.Tree(1))
        EXPECT_TRUE(t.Expanded);
    v.CollapseAll();
    for (const tUzelOdolnosti &t : v.Tree(1))
        EXPECT_FALSE(t.Expanded);
}

TEST(ResistanceSelection, TreesHoldOnlyKnownRows)
{
    tVyberOdolnosti v(tables());
    // tzSetFilter hides neither closures nor constructions, so the check for unknown IDs covers
    // both kinds of rows.
    v.Start(QString(), tzSetFilter, true, false, true);
    EXPECT_TRUE(v.UnknownIds().isEmpty());
    EXPECT_EQ(v.UnknownIdsMessage(), QString());
}

TEST(ResistanceDefinitions, ReadSortedAndWrittenBack)
{
    MemoryStorage storage;
    // Entries are name=number separated by commas, with quotes round an entry that contains a
    // space. The number is the mask written as a signed 64-bit integer.
    storage.definitions = "zdi=3,Alfa=4611686018427387905,\"s mezerou=2\",špatná=x,záporná=-9223372036854775807";
    tDefiniceOdolnosti d;
    d.Load(&storage);
    // Sorting follows the alphabet and not character codes: by code "zdi" would come before
    // "záporná", and "špatná" after both. At counts in this sorted order.
    EXPECT_EQ(d.Names(), (QStringList{"Alfa", "s mezerou", "špatná", "záporná", "zdi"}));
    // The number is 2^62 + 1, so bits 0 and 62 are set.
    EXPECT_EQ(d.At(0).Maska.Maska(), 4611686018427387905ULL);
    EXPECT_EQ(d.At(2).Maska.Maska(), quint64(0)) << "text that is no integer gives 0";
    // A mask with bit 63 set is stored as a negative number. Read as unsigned,
    // -9223372036854775807 is 2^64 - (2^63 - 1) = 2^63 + 1, which is bits 63 and 0.
    EXPECT_EQ(d.At(3).Maska.Maska(), (quint64(1) << 63) | 1);
    d.Save(&storage);
    tDefiniceOdolnosti again;
    again.Load(&storage);
    // Compared with the loaded text, not with the input string, which is unsorted and has an entry
    // that reads as 0.
    EXPECT_EQ(again.Text(), d.Text());
}

TEST(ResistanceDefinitions, NothingIsWrittenOverUnreadDefinitions)
{
    MemoryStorage storage;
    storage.hasStore = false;
    tDefiniceOdolnosti d;
    d.Load(&storage);
    d.Put("nová", 1);
    // The store turns up only after Load. Saving now would replace "stará=2" with a list that
    // never contained it, so Save must hold back because nothing was read.
    storage.hasStore = true;
    storage.definitions = "stará=2";
    d.Save(&storage);
    EXPECT_EQ(storage.writes, 0);
    EXPECT_EQ(storage.definitions, QStringLiteral("stará=2"));
}

TEST(ResistanceDefinitions, ChoosingADefinitionChecksItsRows)
{
    MemoryStorage storage;
    storage.definitions = "Alfa=4611686018427387905";
    tDefiniceOdolnosti d;
    d.Load(&storage);
    tVyberOdolnosti v(tables(), &d);
    v.Start("02.5.a", tzNormaAll, true, false, true);
    v.ChooseDefinition(0);
    EXPECT_EQ(v.SelectedDefinition(), 0);
    // The mask replaces the current selection: bit 0 is 02.1.a, bit 62 is 04.13.c, and 02.5.a is
    // gone. Linking is on, but a chosen definition is taken exactly, so 04.1.a is not added.
    EXPECT_EQ(v.Result(), QStringLiteral("02.1.a,04.13.c"));
    EXPECT_EQ(state(v, 0, "02.1"), tUzelOdolnosti::Partly);
    EXPECT_TRUE(v.Node(ref(v, 0, "02.1")).Expanded);
    EXPECT_EQ(state(v, 0, "02.5"), tUzelOdolnosti::Unchecked);
}

TEST(ResistanceDefinitions, NewDefinitionAsksAgainOnATakenName)
{
    MemoryStorage storage;
    storage.definitions = "Alfa=1";
    tDefiniceOdolnosti d;
    d.Load(&storage);
    tVyberOdolnosti v(tables(), &d);
    // Linking is off, so the saved masks hold only the rows named here: 02.1.b is bit 1 and gives
    // 2.
    v.Start("02.1.b", tzNormaAll, true, false, false);

    ScriptedPrompt prompt;
    // "ALFA" clashes with "Alfa" because case is ignored, and the scripted No leads to another
    // query. "a=b" is refused too, as = separates name and mask in the stored text. "Beta" ends
    // the loop.
    prompt.names = {"ALFA", "a=b", "Beta"};
    prompt.answers = {false};
    v.NovaDefinice(prompt, &storage);
    // Entry 0 is the caption of the first name query, entry 1 the question about the taken name.
    EXPECT_EQ(prompt.asked.at(1),
              QStringLiteral("Definice se názvem \"ALFA\" již existuje!\r\n\r\n"
                             "Chcete ji přepsat stávající definicí?"));
    EXPECT_EQ(d.Names(), (QStringList{"Alfa", "Beta"}));
    EXPECT_EQ(v.SelectedDefinition(), 1);
    EXPECT_EQ(storage.definitions, QStringLiteral("Alfa=1,Beta=2"));

    // Yes overwrites the existing one.
    v.Toggle(ref(v, 0, "02.1.a"));
    prompt.names = {"alfa"};
    prompt.answers = {true};
    v.NovaDefinice(prompt, &storage);
    EXPECT_EQ(v.SelectedDefinition(), 0);
    // 02.1.a adds bit 0 to bit 1, which makes 3. The entry keeps its spelling "Alfa" although
    // "alfa" was typed.
    EXPECT_EQ(storage.definitions, QStringLiteral("Alfa=3,Beta=2"));

    // Cancel ends without a change.
    const int writes = storage.writes;
    // Only a null string cancels in the scripted prompt; an empty but non-null one would be passed
    // on as a typed name.
    prompt.names = {QString()};
    v.NovaDefinice(prompt, &storage);
    EXPECT_EQ(storage.writes, writes);
}

TEST(ResistanceDefinitions, RenameSaveAndDelete)
{
    MemoryStorage storage;
    storage.definitions = "Alfa=1,Beta=2";
    tDefiniceOdolnosti d;
    d.Load(&storage);
    tVyberOdolnosti v(tables(), &d);
    v.Start("02.1.c", tzNormaAll, true, false, false);
    v.ChooseDefinition(1);

    // Renaming to its own name reports that it exists and asks again.
    ScriptedPrompt prompt;
    prompt.names = {"Beta", "alfa", "Gama"};
    v.PrejmenovatDefinici(prompt, &storage);
    // Each new query starts from the name just refused, so the third one offers "alfa" for
    // correction.
    EXPECT_EQ(prompt.lastStart, QStringLiteral("alfa"));
    EXPECT_TRUE(prompt.asked.contains(QStringLiteral("Definice se názvem \"Beta\" již existuje!")));
    EXPECT_TRUE(prompt.asked.contains(QStringLiteral("Definice se názvem \"alfa\" již existuje!")));
    // Renaming offers no overwriting and leaves the mask alone: Beta's 2 is now under Gama, and
    // the definition stays selected.
    EXPECT_EQ(storage.definitions, QStringLiteral("Alfa=1,Gama=2"));
    EXPECT_EQ(v.SelectedDefinition(), 1);

    v.Toggle(ref(v, 0, "02.1.a"));
    // One answer for each of the two save calls below: the first keeps the mask 2, the second
    // writes 2 + 1 = 3.
    prompt.answers = {false, true};
    v.UlozitDefinici(prompt, &storage);
    EXPECT_EQ(storage.definitions, QStringLiteral("Alfa=1,Gama=2")) << "No keeps the old mask";
    v.UlozitDefinici(prompt, &storage);
    EXPECT_EQ(prompt.asked.last(), QStringLiteral("Opravdu chcete přepsat definici \"Gama\"?"));
    EXPECT_EQ(storage.definitions, QStringLiteral("Alfa=1,Gama=3"));

    prompt.answers = {true};
    v.OdstranitDefinici(prompt, &storage);
    EXPECT_EQ(prompt.asked.last(), QStringLiteral("Opravdu chcete odstranit definici \"Gama\"?"));
    EXPECT_EQ(storage.definitions, QStringLiteral("Alfa=1"));
    EXPECT_EQ(v.SelectedDefinition(), -1);
    // Without a selected definition the commands do nothing.
    const int asked = prompt.asked.size();
    // An unchanged number of questions shows that both commands return before they ask anything.
    v.OdstranitDefinici(prompt, &storage);
    v.PrejmenovatDefinici(prompt, &storage);
    EXPECT_EQ(prompt.asked.size(), asked);
}

namespace {

// Stands in for the window: run receives the prepared selection, and its return value means
// confirmed or cancelled. It must be set before a selection is started, since calling an empty
// std::function throws.
struct SelectingHost : tOdolnostiHost
{
    std::function<bool(tVyberOdolnosti &)> run;
    bool DatabaseEnabled() const override { return true; }
    bool RunSelection(tVyberOdolnosti &v) override { return run(v); }
};

} // namespace

TEST(ResistanceDefinitions, ModuleReadsSettingsOnceTheStoreExists)
{
    // The module keeps its tables between calls, so they are freed here and at the end to keep one
    // test's state out of another.
    FreeTabulkyOdolnosti();
    MemoryStorage storage;
    storage.hasStore = false;
    storage.propojit = false;
    storage.definitions = "Alfa=1";
    SelectingHost host;
    QStringList seen;
    bool linking = true;
    host.run = [&](tVyberOdolnosti &v) {
        seen = v.DefinitionNames();
        linking = v.Propojit();
        v.SetPropojit(true);
        return false;
    };
    SetOdolnostiStorage(&storage);
    SetOdolnostiHost(&host);

    EXPECT_EQ(MaskaNaID(1), QStringLiteral("02.1.a"));   // creates the tables without the store
    storage.hasStore = true;
    QString ids;
    EXPECT_FALSE(VyberPouzitiOdolnosti(ids, tzNormaAll, true, false));
    // The definitions are read although the tables were created while there was no store, so their
    // loading must not be tied to the creation of the tables.
    EXPECT_EQ(seen, QStringList{"Alfa"});
    EXPECT_FALSE(linking);
    EXPECT_TRUE(storage.propojit) << "closing stores the switch, also on cancel";
    EXPECT_EQ(storage.propojitWrites, 1);
    // Cancelling writes the linking switch but not the definitions, which nobody changed.
    EXPECT_EQ(storage.writes, 0);

    // Host and storage are locals of this test, so the module must let go of its pointers before
    // they are destroyed.
    SetOdolnostiHost(nullptr);
    SetOdolnostiStorage(nullptr);
    FreeTabulkyOdolnosti();
}

TEST(ResistanceDefinitions, ConfirmedUseEditLosesClosureRows)
{
    FreeTabulkyOdolnosti();
    SelectingHost host;
    host.run = [](tVyberOdolnosti &) { return true; };
    SetOdolnostiHost(&host);
    quint64 mask = IDNaMasku("02.1.a,02.2.a,04.11.b.2,04.12.");
    EXPECT_TRUE(EditUseMask(mask, tzPouziti, true, false));
    // The host confirms without touching a row, yet the mask changes: 02.2.a and 04.11.b.2 are
    // closures hidden by this filter, and the confirmed mask is built from shown rows only.
    EXPECT_EQ(MaskaNaID(mask), QStringLiteral("02.1.a,04.12."));
    SetOdolnostiHost(nullptr);
    FreeTabulkyOdolnosti();
}
