/*
 * Checks the program's settings kept in a registry hive: typed values, string lists, header widths
 * and window placement. The fixture opens the application key, and each section becomes a subkey
 * of it. Tests write through ini and inspect the hive, or plant raw values with store and read
 * them through ini. Window tests save a TFormDesc with WriteForm and let ReadForm adjust a second
 * one, depending on its position mode, its screens and the main window flags.
 */
#include "Ini.h"
#include "IniMain.h"
#include "MyIni.h"

#include "SettingsHive.h"

#include <gtest/gtest.h>

namespace {

// The last part must equal the AppName given in SetUp, or the direct hive checks would look under
// a different key.
const QString kRoot = QStringLiteral("Software\\Tarmek Software\\Velodan 2020");

class RegistrySettings : public ::testing::Test
{
protected:
    // AppName has to be set before _IniCreate, which creates the key that carries this name.
    void SetUp() override
    {
        ini.AppName = QStringLiteral("Velodan 2020");
        ini._IniCreate();
    }

    // Bypasses ini, so a test can plant types and texts that its writers would not produce. A
    // failed assertion here returns only from store; the calling test goes on.
    void store(const QString &section, const RegValue &v) { ASSERT_TRUE(hive.hive().setValue(kRoot + u'\\' + section, v)); }

    // Declared before ini, so it is constructed first and destroyed last, and the hive outlives
    // the object that uses it.
    SettingsHive hive;
    T_IniMain ini;
};

TEST_F(RegistrySettings, CreatingTheStoreCreatesTheApplicationKey)
{
    EXPECT_TRUE(hive.hive().keyExists(kRoot));
    T_Ini program;
    EXPECT_EQ(program.Ini->FileName(), kRoot);
}

TEST_F(RegistrySettings, TypedValuesRoundTripAsText)
{
    ini.WriteInteger(QStringLiteral("Program"), QStringLiteral("AutoSave"), -15);
    ini.WriteBool(QStringLiteral("Program"), QStringLiteral("Flat"), true);
    ini.WriteBool(QStringLiteral("Program"), QStringLiteral("Hint"), false);
    ini.WriteString(QStringLiteral("Připomínky"), QStringLiteral("Text"), QStringLiteral("Úsek „A“\r\nřádek"));
    // Of the two numbers the last one, 7, is the value stored, as the read below confirms.
    ini.wInteger(QStringLiteral("Program"), QStringLiteral("Indexed"), 99, 7);

    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Program"), QStringLiteral("AutoSave"), 0), -15);
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Program"), QStringLiteral("Flat"), false));
    EXPECT_FALSE(ini.rBoolean(QStringLiteral("Program"), QStringLiteral("Hint"), true));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Připomínky"), QStringLiteral("Text"), QString()),
              QStringLiteral("Úsek „A“\r\nřádek"));
    EXPECT_EQ(ini.rInteger(QStringLiteral("Program"), QStringLiteral("Indexed"), 0), 7);

    // Every value is stored as text.
    const auto stored = [&](const char *section, const char *name) {
        // Dereferences the lookup result without a check, so it may be used only for values that
        // the test has already written.
        return *hive.hive().value(kRoot + u'\\' + QString::fromUtf8(section), QString::fromUtf8(name));
    };
    EXPECT_EQ(int(stored("Program", "AutoSave").type), int(RegValueType::String));
    EXPECT_EQ(stored("Program", "AutoSave").data.toString(), QStringLiteral("-15"));
    EXPECT_EQ(stored("Program", "Flat").data.toString(), QStringLiteral("1"));
    EXPECT_EQ(stored("Program", "Hint").data.toString(), QStringLiteral("0"));
}

TEST_F(RegistrySettings, MissingOrUnreadableValuesGiveTheDefault)
{
    store(QStringLiteral("Program"), RegValue::string(QStringLiteral("Bad"), QStringLiteral("12a")));
    store(QStringLiteral("Program"), RegValue::string(QStringLiteral("Two"), QStringLiteral("2")));
    store(QStringLiteral("Program"), RegValue::string(QStringLiteral("Blank"), QString()));
    struct Case { const char *section, *name; int def; int expected; };
    const Case ints[] = {
        {"Nothing", "AutoSave", 15, 15},   // missing section
        {"Program", "AutoSave", 15, 15},   // missing value
        {"Program", "Bad", 15, 15},        // not an integer
        {"Program", "Blank", 15, 15},      // empty text
        {"Program", "Two", 15, 2},
    };
    for (const Case &c : ints)
        EXPECT_EQ(ini.ReadInteger(QString::fromUtf8(c.section), QString::fromUtf8(c.name), c.def), c.expected)
            << c.section << "/" << c.name;

    // Any non-zero integer is true; text that is no integer gives the default.
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Program"), QStringLiteral("Two"), false));
    // The same unreadable text is read with both defaults, which shows that the answer comes from
    // the default and not from a fixed fallback.
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Program"), QStringLiteral("Bad"), true));
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("Program"), QStringLiteral("Bad"), false));

    EXPECT_EQ(ini.ReadString(QStringLiteral("Nothing"), QStringLiteral("X"), QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Program"), QStringLiteral("X"), QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Program"), QStringLiteral("X"), QString()), QString());
    // A stored empty text is a value of its own, so the default is not used. ReadInteger on the
    // same entry does fall back to its default.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Program"), QStringLiteral("Blank"), QStringLiteral("def")), QString());
}

TEST_F(RegistrySettings, SectionsAndKeysMatchInAnyLetterCase)
{
    ini.WriteString(QStringLiteral("Recent Files"), QStringLiteral("Soubor"), QStringLiteral("a.vdn"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("RECENT FILES"), QStringLiteral("soubor"), QString()), QStringLiteral("a.vdn"));
    ini.WriteString(QStringLiteral("recent files"), QStringLiteral("SOUBOR"), QStringLiteral("b.vdn"));
    // The second write reached the existing value, which keeps the spelling it was first created
    // with.
    EXPECT_EQ(hive.hive().valueNames(kRoot + QStringLiteral("\\Recent Files")), QStringList{QStringLiteral("Soubor")});
    EXPECT_EQ(ini.ReadString(QStringLiteral("Recent Files"), QStringLiteral("Soubor"), QString()), QStringLiteral("b.vdn"));
}

TEST_F(RegistrySettings, ValueOfAnotherTypeRaises)
{
    store(QStringLiteral("Program"), RegValue::dword(QStringLiteral("Interval"), 5));
    // A DWORD is not converted, not even for ReadInteger, because settings are expected to be
    // text.
    EXPECT_THROW(ini.ReadInteger(QStringLiteral("Program"), QStringLiteral("Interval"), 0), ERegistryException);
    EXPECT_THROW(ini.ReadString(QStringLiteral("Program"), QStringLiteral("Interval"), QString()), ERegistryException);
}

// String lists.

TEST_F(RegistrySettings, StringListsRoundTripAndReplaceTheSection)
{
    const QStringList lines = {QStringLiteral("první"), QString(), QStringLiteral("\"třetí\", s čárkou")};
    // Writing a list replaces the whole section, so this value must be gone afterwards.
    ini.WriteString(QStringLiteral("Desktop"), QStringLiteral("Stale"), QStringLiteral("x"));
    ini.WriteStrings(QStringLiteral("Desktop"), lines);
    // Starts with a line of its own to show that a non-empty stored list replaces the target
    // instead of being appended.
    QStringList read = {QStringLiteral("old")};
    EXPECT_EQ(ini.ReadStrings(QStringLiteral("Desktop"), read), lines);
    EXPECT_EQ(hive.hive().valueNames(kRoot + QStringLiteral("\\Desktop")),
              (QStringList{QStringLiteral("Count"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}));
}

TEST_F(RegistrySettings, ReadingAnEmptyListLeavesTheTargetAlone)
{
    ini.WriteStrings(QStringLiteral("PHP"), {});
    EXPECT_EQ(hive.hive().valueNames(kRoot + QStringLiteral("\\PHP")), QStringList{QStringLiteral("Count")});
    EXPECT_EQ(ini.ReadString(QStringLiteral("PHP"), QStringLiteral("Count"), QString()), QStringLiteral("0"));

    const QStringList before = {QStringLiteral("keep")};
    // A stored empty list and a missing section read alike: both keep what the caller put in the
    // list. Defaults can thus be preloaded, but a saved empty list won't clear them.
    for (const char *section : {"PHP", "Nothing stored"}) {
        QStringList list = before;
        EXPECT_EQ(ini.ReadStrings(QString::fromUtf8(section), list), before) << section;
    }
}

TEST_F(RegistrySettings, MissingLinesReadAsEmptyLines)
{
    store(QStringLiteral("Kalkulačka"), RegValue::string(QStringLiteral("Count"), QStringLiteral("3")));
    store(QStringLiteral("Kalkulačka"), RegValue::string(QStringLiteral("2"), QStringLiteral("c")));
    QStringList list;
    EXPECT_EQ(ini.ReadStrings(QStringLiteral("Kalkulačka"), list),
              (QStringList{QString(), QString(), QStringLiteral("c")}));
}

TEST_F(RegistrySettings, ListOfMoreThan65535LinesKeepsItsCount)
{
    QStringList lines;
    // 65539 lines: a 16-bit count would wrap to 3.
    for (int i = 0; i < 65536 + 3; ++i)
        lines << QString::number(i * 7);
    ini.WriteStrings(QStringLiteral("Připomínky"), lines);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Připomínky"), QStringLiteral("Count"), QString()), QStringLiteral("65539"));
    QStringList read;
    EXPECT_EQ(ini.ReadStrings(QStringLiteral("Připomínky"), read), lines);
}

// Header widths.

TEST_F(RegistrySettings, HeaderWidthsRoundTripAndMissingOnesGrowByForty)
{
    ini.WriteHEader(QStringLiteral("Tabulka 1"), {120, 35, 80});
    QList<int> widths = {1, 1, 1};
    EXPECT_EQ(ini.ReadHeader(QStringLiteral("Tabulka 1"), widths), (QList<int>{120, 35, 80}));

    // A missing width becomes 40 times its one-based column number: column 0 gets 40 and column 2
    // gets 120, while the stored Tab1 keeps 55.
    store(QStringLiteral("Tabulka 2"), RegValue::string(QStringLiteral("TabCount"), QStringLiteral("3")));
    store(QStringLiteral("Tabulka 2"), RegValue::string(QStringLiteral("Tab1"), QStringLiteral("55")));
    widths = {1, 1, 1};
    EXPECT_EQ(ini.ReadHeader(QStringLiteral("Tabulka 2"), widths), (QList<int>{40, 55, 120}));

    // Without a stored TabCount the caller's widths stay as they are.
    widths = {5, 6};
    EXPECT_EQ(ini.ReadHeader(QStringLiteral("Nothing"), widths), (QList<int>{5, 6}));
}

// Window placement.

TFormDesc form(const char *name, QRect bounds = QRect(100, 100, 400, 300))
{
    // The default bounds differ from those the tests store, so 100, 100 or 400 x 300 in a result
    // shows a part that ReadForm did not restore.
    TFormDesc f;
    f.name = QString::fromUtf8(name);
    f.bounds = bounds;
    f.screens = {QRect(0, 0, 1920, 1080)};
    return f;
}

TEST_F(RegistrySettings, PlacementRoundTripsInTheSectionWithoutTrailingDigits)
{
    // Trailing digits are cut from the name, so T_Poznamky2 and T_Poznamky17 share the section
    // T_Poznamky, and numbered instances of a window share one placement.
    TFormDesc saved = form("T_Poznamky2", QRect(50, 60, 700, 500));
    saved.windowState = wsMaximized;
    saved.formStyle = fsStayOnTop;
    saved.enabled = false;
    saved.visible = true;
    saved.pixelsPerInch = 120;
    ini.WriteForm(&saved);

    const QString section = kRoot + QStringLiteral("\\T_Poznamky");
    QStringList names = hive.hive().valueNames(section);
    EXPECT_EQ(names, (QStringList{QStringLiteral("DPI"), QStringLiteral("Stav"), QStringLiteral("Styl"),
                                  QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Sirka"),
                                  QStringLiteral("Vyska"), QStringLiteral("Zapnuty"), QStringLiteral("Viditelny")}));

    TFormDesc read = form("T_Poznamky17");
    read.applicationHasMainForm = true;
    EXPECT_EQ(ini.ReadForm(&read), &read);
    EXPECT_EQ(read.bounds, QRect(50, 60, 700, 500));
    EXPECT_EQ(read.windowState, wsMaximized);
    EXPECT_EQ(read.formStyle, fsStayOnTop);
    EXPECT_FALSE(read.enabled);
    EXPECT_FALSE(read.visible); // restored only when asked for
    EXPECT_EQ(ini.ReadForm(nullptr), nullptr);
}

TEST_F(RegistrySettings, PlacementNeverStoredOpensAtOneOneWithTheDesignedSize)
{
    TFormDesc f = form("T_Kalkulacka", QRect(300, 200, 640, 480));
    ini.ReadForm(&f);
    // Only left and top fall back to 1; the size comes from the form itself, so a first opening
    // keeps its designed dimensions.
    EXPECT_EQ(f.bounds, QRect(1, 1, 640, 480));
}

struct PlacementCase
{
    const char *label;
    QRect stored;
    // The screens present when the placement is read, which may differ from those at saving.
    QList<QRect> screens;
    QRect expected;
};

TEST_F(RegistrySettings, PlacementIsKeptOnTheScreens)
{
    const QRect fullHd(0, 0, 1920, 1080);
    // Sizes are cut to the desktop, and a window past the right or bottom edge is moved back by
    // its own size: left 1920 - 800 = 1120, top 1080 - 600 = 480. In the gap row the window ends
    // at 1070, inside the 1080 high desktop but below the 1024 high screen, so its top becomes
    // 1024 - 40 = 984.
    const PlacementCase cases[] = {
        {"fits", QRect(10, 20, 800, 600), {fullHd}, QRect(10, 20, 800, 600)},
        {"wider than the desktop", QRect(10, 20, 2500, 600), {fullHd}, QRect(10, 20, 1920, 600)},
        {"taller than the desktop", QRect(10, 20, 800, 1500), {fullHd}, QRect(10, 20, 800, 1080)},
        {"left beyond the desktop", QRect(2500, 20, 800, 600), {fullHd}, QRect(1120, 20, 800, 600)},
        {"top beyond the desktop", QRect(10, 1200, 800, 600), {fullHd}, QRect(10, 480, 800, 600)},
        {"left of the desktop", QRect(-900, 20, 800, 600), {fullHd}, QRect(0, 20, 800, 600)},
        {"above the desktop", QRect(10, -50, 800, 600), {fullHd}, QRect(10, 0, 800, 600)},
        // Two screens of different heights leave a gap below the smaller one.
        {"in the gap beside a smaller screen", QRect(2000, 1030, 100, 40),
         {fullHd, QRect(1920, 0, 1280, 1024)}, QRect(2000, 984, 100, 40)},
        {"on the second screen", QRect(2000, 100, 600, 400),
         {fullHd, QRect(1920, 0, 1280, 1024)}, QRect(2000, 100, 600, 400)},
    };
    for (const PlacementCase &c : cases) {
        // The name is the same for each row, so every write replaces the previous row's placement.
        TFormDesc saved = form("T_Okno", c.stored);
        ini.WriteForm(&saved);
        TFormDesc read = form("T_Okno");
        read.screens = c.screens;
        ini.ReadForm(&read);
        EXPECT_EQ(read.bounds, c.expected) << c.label;
    }
}

TEST_F(RegistrySettings, PositionModeDecidesWhatIsRestored)
{
    TFormDesc saved = form("T_Dialog", QRect(10, 20, 800, 600));
    ini.WriteForm(&saved);
    struct Case { int position; bool sizeable; QRect expected; };
    // poDesigned restores position and size, but only the position when the window can't be
    // resized. poDefaultSizeOnly restores just the position, poDefaultPosOnly and poScreenCenter
    // just the size, and poDefault and poMainFormCenter neither.
    const Case cases[] = {
        {poDesigned, true, QRect(10, 20, 800, 600)},
        {poDesigned, false, QRect(10, 20, 400, 300)},
        {poDefaultSizeOnly, true, QRect(10, 20, 400, 300)},
        {poDefaultPosOnly, true, QRect(100, 100, 800, 600)},
        {poScreenCenter, true, QRect(100, 100, 800, 600)},
        {poDefault, true, QRect(100, 100, 400, 300)},
        {poMainFormCenter, true, QRect(100, 100, 400, 300)},
    };
    for (const Case &c : cases) {
        TFormDesc read = form("T_Dialog");
        read.position = c.position;
        read.sizeable = c.sizeable;
        ini.ReadForm(&read);
        EXPECT_EQ(read.bounds, c.expected) << c.position << " " << c.sizeable;
    }

    // With ReadFormPosition every mode restores the size and becomes designed.
    ini.Ini->ReadFormPosition = true;
    TFormDesc read = form("T_Dialog");
    // In the table above this mode restored nothing, so 800 x 600 can only come from the switch.
    read.position = poDefault;
    ini.ReadForm(&read);
    EXPECT_EQ(read.bounds.size(), QSize(800, 600));
    EXPECT_EQ(read.position, poDesigned);
}

TEST_F(RegistrySettings, MinimizedStateComesBackOnlyForASecondaryWindow)
{
    TFormDesc saved = form("T_Okno");
    saved.windowState = wsMinimized;
    ini.WriteForm(&saved);
    struct Case { bool isMain, hasMain; int expected; };
    // The stored state is the same for all three rows; the two flags of the form being read decide
    // alone. Minimized needs both an existing main window and a form that is not it.
    const Case cases[] = {
        {true, true, wsNormal},     // the main window itself
        {false, false, wsNormal},   // no main window yet
        {false, true, wsMinimized}, // a secondary window
    };
    for (const Case &c : cases) {
        TFormDesc read = form("T_Okno");
        read.isMainForm = c.isMain;
        read.applicationHasMainForm = c.hasMain;
        ini.ReadForm(&read);
        EXPECT_EQ(read.windowState, c.expected) << c.isMain << c.hasMain;
    }
}

TEST_F(RegistrySettings, VisibilityIsRestoredWhenAskedFor)
{
    TFormDesc saved = form("T_Okno");
    saved.visible = true;
    ini.WriteForm(&saved);
    // Affects reading only: WriteForm stored the visibility before the switch was set.
    ini.Ini->ReadFormVisible = true;
    TFormDesc read = form("T_Okno");
    ini.ReadForm(&read);
    EXPECT_TRUE(read.visible);
}

TEST_F(RegistrySettings, WindowNamedOnlyByDigitsIsLeftAlone)
{
    TFormDesc f = form("123", QRect(5, 6, 7, 8));
    ini.WriteForm(&f);
    ini.ReadForm(&f);
    EXPECT_EQ(f.bounds, QRect(5, 6, 7, 8));
    // Cutting the digits leaves no section name, so nothing may be written under the application
    // key.
    EXPECT_TRUE(hive.hive().subKeyNames(kRoot).isEmpty());
}

TEST_F(RegistrySettings, CreateHooksRunWhenTheProgramsSettingsAreCreated)
{
    // Static, so the hook needs no capture and its targets remain valid even if it is called after
    // this test has ended.
    static int runs = 0;
    static QString seen;
    T_Ini::AddCreateHook([](T_Ini &ini) {
        ++runs;
        QStringList rows;
        seen = ini.ReadStrings(QStringLiteral("PHP"), rows).join(u'|');
    });
    // Written before the T_Ini is created, because the hook reads this section during that
    // creation.
    ini.WriteStrings(QStringLiteral("PHP"), {QStringLiteral("a"), QStringLiteral("b")});
    T_Ini program;
    // One run only: the fixture's own settings were created before the hook was added and don't
    // count. The hook could already read the list, so the store is open by the time hooks run.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(seen, QStringLiteral("a|b"));
}

} // namespace
