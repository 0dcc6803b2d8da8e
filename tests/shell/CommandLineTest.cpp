/*
 * Tests the decisions made when the program starts and the upkeep of its list of recent files.
 * Names are sorted by extension into protocols, scripts, templates and the rest, and
 * ParseCommandLine sets the scripts apart from the files to open. StartActionFor weighs the number
 * of named files against a setting. The recent files tests fill a list with numbered names and
 * watch which ones survive, with the limit supplied by a callback.
 */
#include "CommandLine.h"
#include "RecentFiles.h"

#include "WidgetTestUtil.h"

namespace {

struct KindCase
{
    const char *name;
    bool protocol, script, templ;
};

class FileKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(FileKinds, AreToldByExtensionWhateverItsCase)
{
    const QString name = QString::fromUtf8(GetParam().name);
    EXPECT_EQ(isProtocol(name), GetParam().protocol) << GetParam().name;
    EXPECT_EQ(IsScriptFile(name), GetParam().script) << GetParam().name;
    EXPECT_EQ(IsTemplateFile(name), GetParam().templ) << GetParam().name;
}

// The last two names show where an extension begins: "vdp" has no dot and so no extension, and in
// x.vdp.vdn only the final part counts.
INSTANTIATE_TEST_SUITE_P(
    Names, FileKinds,
    ::testing::Values(KindCase{"/a/b.vdp", true, false, false}, KindCase{"B.VDP", true, false, false},
                      KindCase{"x.SQL", false, true, false}, KindCase{"x.vdsql", false, true, false},
                      KindCase{"x.vdt", false, false, true}, KindCase{"Úvod.VDI", false, false, true},
                      KindCase{"x.vdn", false, false, false}, KindCase{"vdp", false, false, false},
                      KindCase{"x.vdp.vdn", false, false, false}));

TEST(ParseCommandLine, DollarArgumentsAreIgnoredScriptsSetApartTheRestKeptInOrder)
{
    const TCommandLine line = ParseCommandLine({QStringLiteral("$x"), QStringLiteral("a.SQL"), QStringLiteral("b.vdn"),
                                                QStringLiteral(""), QStringLiteral("$$$"), QStringLiteral("c.vdp"),
                                                QStringLiteral("d.vdsql")});
    // The empty argument is dropped along with the dollar ones, so seven arguments leave two files
    // and two scripts. A protocol counts as a file to open.
    EXPECT_EQ(line.startList, QStringList({QStringLiteral("b.vdn"), QStringLiteral("c.vdp")}));
    EXPECT_EQ(line.scripts, QStringList({QStringLiteral("a.SQL"), QStringLiteral("d.vdsql")}));
}

struct ActionCase
{
    int named, spusteni;
    TStartAction action;
};

class StartAction : public ::testing::TestWithParam<ActionCase> {};

TEST_P(StartAction, NamedFilesOpenOtherwiseTheSettingDecides)
{
    EXPECT_EQ(StartActionFor(GetParam().named, GetParam().spusteni), GetParam().action);
}

// With no named file the setting picks the action for 0, 1 and 2, while the values outside that
// range, 3 and -1, do nothing. A named file overrides the setting: {2, 2} opens the files instead
// of a new one.
INSTANTIATE_TEST_SUITE_P(
    Settings, StartAction,
    ::testing::Values(ActionCase{0, 0, TStartAction::OpenDialog}, ActionCase{0, 1, TStartAction::OpenList},
                      ActionCase{0, 2, TStartAction::NewFile}, ActionCase{0, 3, TStartAction::Nothing},
                      ActionCase{0, -1, TStartAction::Nothing}, ActionCase{1, 0, TStartAction::OpenList},
                      ActionCase{2, 2, TStartAction::OpenList}));

TEST(ProtocolProjectPath, IsTheProtocolsNameAsProjectInDataZProtokolu)
{
    // Only the base name of the protocol is kept, spaces included. Its folder /x/ gives way to the
    // one passed first, which already ends in a slash, and the extension is replaced whatever its
    // case.
    EXPECT_EQ(ProtocolProjectPath(QStringLiteral("/home/u/Výpočty/"), QStringLiteral("/x/Zpráva 1.VDP")),
              QStringLiteral("/home/u/Výpočty/Data z protokolu/Zpráva 1.vdn"));
}

// Both ends are included, so names(1, 5) gives f1 to f5.
QStringList names(int from, int to)
{
    QStringList l;
    for (int i = from; i <= to; ++i)
        l << QStringLiteral("f%1").arg(i);
    return l;
}

TEST(RecentFiles, AFullListLosesItsLastEntryWhenANewNameComesOnTop)
{
    TRecentFiles recent([] { return 15; });
    recent.SetItems(names(1, 15));
    // The new name would make 16 entries for 15 places, so f15 drops out.
    recent.AddRecentFiles(QStringLiteral("new"));
    ASSERT_EQ(recent.Items().size(), 15);
    EXPECT_EQ(recent.Items().first(), QStringLiteral("new"));
    EXPECT_EQ(recent.Items().last(), QStringLiteral("f14"));
}

TEST(RecentFiles, AListedNameMovesToTheTopWithoutTrimming)
{
    TRecentFiles recent([] { return 15; });
    recent.SetItems(names(1, 15));
    // Taking the old f7 out makes room for it at the top, so the count stays at 15 and f15 keeps
    // its place. Trimming a full list before looking for the name would lose f15.
    recent.AddRecentFiles(QStringLiteral("f7"));
    ASSERT_EQ(recent.Items().size(), 15);
    EXPECT_EQ(recent.Items().first(), QStringLiteral("f7"));
    EXPECT_EQ(recent.Items().last(), QStringLiteral("f15"));
    EXPECT_EQ(recent.Items().count(QStringLiteral("f7")), 1);
    // Names are compared exactly.
    recent.AddRecentFiles(QStringLiteral("F7"));
    EXPECT_EQ(recent.Items().count(QStringLiteral("f7")), 1);
    EXPECT_EQ(recent.Items().first(), QStringLiteral("F7"));
}

TEST(RecentFiles, TheLimitIsReadAnewOnEveryRound)
{
    int max = 15;
    // The callback captures max by reference, so the assignments below reach the list without it
    // being built again.
    TRecentFiles recent([&max] { return max; });
    recent.SetItems(names(1, 15));
    max = 5;
    // With 0 the list is cut to the limit itself, here from 15 names to 5.
    recent.OmezHistorii(0);
    EXPECT_EQ(recent.Items(), names(1, 5));
    recent.AddRecentFiles(QStringLiteral("x"));
    EXPECT_EQ(recent.Items(), QStringList({QStringLiteral("x")}) + names(1, 4));
    // A list emptied by a limit of 0 still takes the newest name.
    max = 0;
    recent.AddRecentFiles(QStringLiteral("y"));
    EXPECT_EQ(recent.Items(), QStringList({QStringLiteral("y")}));
}

} // namespace
