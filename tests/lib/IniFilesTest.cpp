/*
 * Tests the settings stores, which share one interface of sections and named values: a text ini
 * file and a registry key. On top of them it tests the general store that InitConfig chooses by
 * name, and the window placement saved into whichever store is in use. The fixtures own a
 * SettingsHive, which supplies both the folder for ini files and the registry values the tests
 * inspect. The general store is global, so its fixture closes it around each test.
 */
#include "ConfigEx.h"
#include "IniFiles.h"
#include "MyIni.h"

#include "SettingsHive.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const QString kKey = QStringLiteral("Software\\Tarmek Software\\Velodan 2020");

// The ini file.

class IniFile : public ::testing::Test
{
protected:
    QString path() const { return hive.folder() + QStringLiteral("/settings.ini"); }
    // Takes raw bytes, so that a test decides the line ends and the encoding itself.
    void write(const QByteArray &bytes)
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    SettingsHive hive;
};

TEST_F(IniFile, ReadsWhatAnyoneWrote)
{
    // The text mixes blanks around a key and its value, a quoted value, an empty value and a
    // section repeated in other letter case.
    write("; comment\r\n[Dialogs]\r\n  Smazat = 6 \r\nQuoted=\"  two  \"\r\nEmpty=\r\n\r\n[dialogs]\r\nSecond=x\r\n"
          "[Forms\\T_Main]\r\nState=2\r\n");
    tKorIniFile ini(path());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("DIALOGS"), QStringLiteral("smazat"), 0), 6);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Dialogs"), QStringLiteral("Quoted"), QString()), QStringLiteral("  two  "));
    // A key that is present but empty gives the empty text, not the default.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Dialogs"), QStringLiteral("Empty"), QStringLiteral("d")), QString());
    // Second stands under the repeated [dialogs]. Only the first section of a name is searched, so
    // the default comes back, and the section lists below show neither the repeat nor its key.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Dialogs"), QStringLiteral("Second"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Nothing"), QStringLiteral("A"), QStringLiteral("d")), QStringLiteral("d"));
    QStringList list;
    ini.ReadSections(list);
    EXPECT_EQ(list, (QStringList{QStringLiteral("Dialogs"), QStringLiteral("Forms\\T_Main")}));
    ini.ReadSection(QStringLiteral("dialogs"), list);
    EXPECT_EQ(list, (QStringList{QStringLiteral("Smazat"), QStringLiteral("Quoted"), QStringLiteral("Empty")}));
    ini.ReadSectionValues(QStringLiteral("Forms\\T_Main"), list);
    EXPECT_EQ(list, QStringList{QStringLiteral("State=2")});
}

TEST_F(IniFile, WritesKeepTheRestOfTheFile)
{
    write("; kept\n[A]\nx=1\n\n[B]\ny=2\n");
    tKorIniFile ini(path());
    ini.WriteString(QStringLiteral("a"), QStringLiteral("X"), QStringLiteral("10"));
    ini.WriteString(QStringLiteral("A"), QStringLiteral("z"), QStringLiteral("3"));
    ini.WriteString(QStringLiteral("Nová"), QStringLiteral("klíč"), QStringLiteral("hodnota"));
    // X replaces x on its own line and keeps the old spelling. The new z goes behind the last key
    // of [A], before the blank line, and a new section is added at the end after a blank line. The
    // file is read while ini is still open, so the writes have to be on the disk already.
    EXPECT_EQ(QString::fromUtf8(readFileBytes(path())),
              QStringLiteral("; kept\n[A]\nx=10\nz=3\n\n[B]\ny=2\n\n[Nová]\nklíč=hodnota\n"));
    ini.DeleteKey(QStringLiteral("A"), QStringLiteral("X"));
    ini.EraseSection(QStringLiteral("b"));
    // Erasing [B] also takes the blank line that followed it, so one blank line is left between
    // the remaining sections.
    EXPECT_EQ(QString::fromUtf8(readFileBytes(path())), QStringLiteral("; kept\n[A]\nz=3\n\n[Nová]\nklíč=hodnota\n"));
}

TEST_F(IniFile, LongValuesReadBackWhole)
{
    tKorIniFile ini(path());
    // In UTF-8 ž takes two bytes, so 100000 characters make 200000 bytes in the file. The turns
    // reuse one key, so a longer value must replace the shorter one completely.
    for (const int length : {10000, 16376, 16377, 100000}) {
        const QString value(length, u'ž');
        ini.WriteString(QStringLiteral("Long"), QStringLiteral("Value"), value);
        EXPECT_EQ(ini.ReadString(QStringLiteral("Long"), QStringLiteral("Value"), QString()), value) << length;
    }
}

TEST_F(IniFile, OlderFilesInWindows1250AreRead)
{
    // A hex escape in a C++ literal runs on as long as hex digits follow. Here a letter outside a
    // to f or a sign comes after each one; a changed text must keep to that or split the literal.
    write("[Obecn\xE9]\nN\xE1zev=\x9Elu\x9Dou\xE8k\xFD\n");
    tKorIniFile ini(path());
    EXPECT_EQ(ini.ReadString(QStringLiteral("Obecné"), QStringLiteral("Název"), QString()), QStringLiteral("žluťoučký"));
}

TEST_F(IniFile, WriteThatCannotReachTheDiskRaises)
{
    // Creates settings.ini as an ordinary file. The path below uses it as a folder, so nothing can
    // be created there and the write has to fail.
    write("");
    tKorIniFile ini(path() + QStringLiteral("/below-a-file.ini"));
    EXPECT_THROW(ini.WriteString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")), Exception);
}

// The registry form of the general store.

class RegistryStore : public ::testing::Test
{
protected:
    // Must stay above ini: members are built in this order and destroyed in reverse, so the hive
    // exists for as long as the store does.
    SettingsHive hive;
    TRegistryIniFile ini{kKey};
    // Reads the value straight from the hive, past the conversions of ini, so that a test can
    // check the stored type. The result is empty when there is no such value; the tests that use
    // -> rely on having written it first.
    std::optional<RegValue> stored(const char *section, const char *name)
    {
        return hive.hive().value(kKey + u'\\' + QString::fromUtf8(section), QString::fromUtf8(name));
    }
};

TEST_F(RegistryStore, IntegersAreDoubleWordsUnlessAlreadyText)
{
    // A double word has no sign: -6 is held as 4294967290 and must be turned back into -6 when
    // read.
    ini.WriteInteger(QStringLiteral("Dialogs"), QStringLiteral("Smazat"), -6);
    EXPECT_EQ(int(stored("Dialogs", "Smazat")->type), int(RegValueType::DWord));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Dialogs"), QStringLiteral("Smazat"), 0), -6);

    // A value that already exists as text stays text when an integer is written over it, and the
    // integer is still read back from that text.
    ini.WriteString(QStringLiteral("Dialogs"), QStringLiteral("Text"), QStringLiteral("1"));
    ini.WriteInteger(QStringLiteral("Dialogs"), QStringLiteral("Text"), 7);
    EXPECT_EQ(int(stored("Dialogs", "Text")->type), int(RegValueType::String));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Dialogs"), QStringLiteral("Text"), 0), 7);

    ini.WriteString(QStringLiteral("Dialogs"), QStringLiteral("Word"), QStringLiteral("abc"));
    // Text that is no number gives the default here, whereas a binary value makes ReadInteger
    // raise, as ValueOfAnUnexpectedTypeRaises shows.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Dialogs"), QStringLiteral("Word"), 5), 5);
}

TEST_F(RegistryStore, BooleansAreTextAndFloatsAreBinary)
{
    ini.WriteBool(QStringLiteral("P"), QStringLiteral("B"), true);
    EXPECT_EQ(stored("P", "B")->data.toString(), QStringLiteral("1"));
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("P"), QStringLiteral("B"), false));
    ini.WriteFloat(QStringLiteral("P"), QStringLiteral("F"), -2.75);
    EXPECT_EQ(int(stored("P", "F")->type), int(RegValueType::Binary));
    // Eight bytes are one double. As -2.75 is exact in binary, the comparison below can ask for
    // equality.
    EXPECT_EQ(stored("P", "F")->data.toByteArray().size(), 8);
    EXPECT_EQ(ini.ReadFloat(QStringLiteral("P"), QStringLiteral("F"), 0), -2.75);
    EXPECT_EQ(ini.ReadFloat(QStringLiteral("P"), QStringLiteral("Missing"), 1.5), 1.5);
}

TEST_F(RegistryStore, ValueOfAnUnexpectedTypeRaises)
{
    ini.WriteInteger(QStringLiteral("P"), QStringLiteral("N"), 1);
    ini.WriteFloat(QStringLiteral("P"), QStringLiteral("F"), 1);
    // The default does not cover a value of the wrong type: it is for a missing value, and a
    // double word read as text raises instead.
    EXPECT_THROW(ini.ReadString(QStringLiteral("P"), QStringLiteral("N"), QString()), ERegistryException);
    EXPECT_THROW(ini.ReadInteger(QStringLiteral("P"), QStringLiteral("F"), 0), ERegistryException);
    EXPECT_THROW(ini.ReadFloat(QStringLiteral("P"), QStringLiteral("N"), 0), ERegistryException);
}

TEST_F(RegistryStore, SectionsAreSubkeys)
{
    // The backslash nests keys: State lands in T_Main below Forms. ReadSections lists only the
    // direct subkeys, hence Forms and not Forms\T_Main, while the ini file above lists the whole
    // name as one section.
    ini.WriteInteger(QStringLiteral("Forms\\T_Main"), QStringLiteral("State"), 0);
    ini.WriteString(QStringLiteral("Dialogs"), QStringLiteral("A"), QStringLiteral("x"));
    QStringList list;
    ini.ReadSections(list);
    EXPECT_EQ(list, (QStringList{QStringLiteral("Dialogs"), QStringLiteral("Forms")}));
    // Sections and values are found regardless of letter case, as in the ini file.
    ini.ReadSectionValues(QStringLiteral("forms\\t_main"), list);
    EXPECT_EQ(list, QStringList{QStringLiteral("State=0")});
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("DIALOGS")));
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("Dialogs"), QStringLiteral("a")));
    ini.EraseSection(QStringLiteral("Dialogs"));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Dialogs")));
}

// The program's general store.

class GeneralStore : public ::testing::Test
{
protected:
    // InitConfig leaves an open store alone, so one left by an earlier test would make the call in
    // the next test do nothing. Closing it in TearDown also comes before the hive member is
    // destroyed.
    void SetUp() override { DoneConfig(); }
    void TearDown() override { DoneConfig(); }
    SettingsHive hive;
};

TEST_F(GeneralStore, FirstInitWins)
{
    InitConfig(QStringLiteral("Software\\Tarmek Software\\Velodan 2020"));
    TCustomIniFile *first = gSettingsIni;
    // The second call has no effect: the pointer and the path stay those of the first, and
    // gSettingsConfig goes on using that store.
    InitConfig(QStringLiteral("Software\\Tarmek Software\\Velodan 2016"));
    EXPECT_EQ(gSettingsIni, first);
    EXPECT_EQ(gSettingsPath, QStringLiteral("Software\\Tarmek Software\\Velodan 2020"));
    ASSERT_NE(gSettingsConfig, nullptr);
    EXPECT_EQ(gSettingsConfig->Ini(), gSettingsIni);
}

TEST_F(GeneralStore, NameChoosesTheKindOfStore)
{
    struct Case { QString name; QString path; bool iniFile; };
    // A plain name is put below the common key, a name with a backslash is taken as a whole key
    // path, and a path to an .ini file opens a file store. An empty name falls back to the
    // program's own file name without its last extension.
    const Case cases[] = {
        {QStringLiteral("Velodan 2020"), QStringLiteral("Software\\Tarmek Software\\Velodan 2020"), false},
        {QStringLiteral("Other\\Key"), QStringLiteral("Other\\Key"), false},
        {hive.folder() + QStringLiteral("/velodan.ini"), hive.folder() + QStringLiteral("/velodan.ini"), true},
        {QString(), QStringLiteral("Software\\Tarmek Software\\")
                        + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(), false},
    };
    for (const Case &c : cases) {
        // Without this the store of the first case would stay open and the later names would be
        // ignored.
        DoneConfig();
        InitConfig(c.name);
        EXPECT_EQ(gSettingsPath, c.path) << c.name.toStdString();
        EXPECT_EQ(dynamic_cast<tKorIniFile *>(gSettingsIni) != nullptr, c.iniFile) << c.name.toStdString();
        EXPECT_EQ(gSettingsIni->FileName(), c.path);
    }
}

// Window placement in any store.

TFormDesc window(const char *name, QRect bounds)
{
    TFormDesc f;
    f.name = QString::fromUtf8(name);
    f.bounds = bounds;
    // One screen is enough for most tests; those about fitting put in their own list.
    f.screens = {QRect(0, 0, 1920, 1080)};
    return f;
}

TEST_F(GeneralStore, SectionDropsTrailingDigitsAndUnderscores)
{
    // The whole run of digits and underscores at the end goes, so T_X_1_2 loses _1_2. The
    // underscore inside T_X stays, because the X after it ends the run.
    const struct { const char *name; const char *section; } cases[] = {
        {"T_MainDB", "Forms\\T_MainDB"},
        {"T_MainDB_2", "Forms\\T_MainDB"},
        {"T_Info12", "Forms\\T_Info"},
        {"T_X_1_2", "Forms\\T_X"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormSectionName(window(c.name, {})), QString::fromUtf8(c.section)) << c.name;
}

TEST_F(GeneralStore, PlacementRoundTripsAndIsMissingUntilSaved)
{
    InitConfig(kKey);
    TFormDesc saved = window("T_MainDB_1", QRect(30, 40, 900, 700));
    saved.windowState = wsMaximized;
    EXPECT_TRUE(FormPlacementMissing(saved));
    SaveFormPlacement(saved);
    EXPECT_FALSE(FormPlacementMissing(saved));
    // The names are compared exactly as stored, unusual spellings included. Changing one of them
    // would leave placements that are already saved unread.
    EXPECT_EQ(hive.hive().valueNames(kKey + QStringLiteral("\\Forms\\T_MainDB")),
              (QStringList{QStringLiteral("State"), QStringLiteral("With"), QStringLiteral("Heigt"),
                           QStringLiteral("Left"), QStringLiteral("Top")}));

    // The name differs from the saved one only in its number. Both lead to the section
    // Forms\T_MainDB, so the second window takes over the placement of the first.
    TFormDesc read = window("T_MainDB_2", QRect(0, 0, 100, 100));
    LoadFormPlacement(read);
    EXPECT_EQ(read.bounds, QRect(30, 40, 900, 700));
    EXPECT_EQ(read.windowState, wsMaximized);

    // An ini file serves as well.
    tKorIniFile file(hive.folder() + QStringLiteral("/forms.ini"));
    // A store passed in is used instead of the general one, for loading as well.
    SaveFormPlacement(saved, &file);
    TFormDesc again = window("T_MainDB", QRect(0, 0, 100, 100));
    LoadFormPlacement(again, &file);
    EXPECT_EQ(again.bounds, QRect(30, 40, 900, 700));
}

TEST_F(GeneralStore, PlacementOfTheOtherStoreDoesNotCount)
{
    InitConfig(kKey);
    tMyIni other(kKey);
    TFormDesc f = window("T_Main", QRect(1, 2, 300, 200));
    // tMyIni is opened on the same key as the general store, yet a placement it writes is not
    // taken for one saved by SaveFormPlacement.
    other.WriteForm(&f);
    EXPECT_TRUE(FormPlacementMissing(f));
}

TEST_F(GeneralStore, PlacementIsFittedIntoTheDesktop)
{
    InitConfig(kKey);
    struct Case { const char *label; QRect stored; QList<QRect> screens; QRect expected; };
    const QRect desktop(0, 0, 1920, 1080);
    // A window larger than the screen is cut to its size and starts at 0; otherwise it keeps its
    // size and is moved. For instance 1700 + 500 reaches 2200, so the left edge moves back by 280
    // to 1420. In the last case the window would end at 1070, within the height of the first
    // screen but below the second, which it stands under. It is moved up to 1024 - 40 = 984.
    const Case cases[] = {
        {"2000 wide on 1920", QRect(300, 10, 2000, 500), {desktop}, QRect(0, 10, 1920, 500)},
        {"too tall", QRect(10, 300, 500, 1300), {desktop}, QRect(10, 0, 500, 1080)},
        {"right part off", QRect(1700, 10, 500, 400), {desktop}, QRect(1420, 10, 500, 400)},
        {"left of the desktop", QRect(-200, 10, 500, 400), {desktop}, QRect(0, 10, 500, 400)},
        {"below the desktop", QRect(10, 5000, 500, 400), {desktop}, QRect(10, 680, 500, 400)},
        {"in the gap beside a smaller screen", QRect(2000, 1030, 100, 40),
         {desktop, QRect(1920, 0, 1280, 1024)}, QRect(2000, 984, 100, 40)},
    };
    for (const Case &c : cases) {
        TFormDesc saved = window("T_Okno", c.stored);
        SaveFormPlacement(saved);
        TFormDesc read = window("T_Okno", QRect(0, 0, 10, 10));
        // The screens must be set before loading, since the stored bounds are fitted into the list
        // held by the window being loaded.
        read.screens = c.screens;
        LoadFormPlacement(read);
        EXPECT_EQ(read.bounds, c.expected) << c.label;
    }
}

TEST(FormPlacement, AWindowKeepsItsMinimumSizeAndItsTopLeftCornerOnTheDesktop)
{
    const QList<QRect> screens{QRect(0, 0, 800, 600)};
    // The minimum size comes before the screen size. At left 500 a width grown to 400 would reach
    // 900 on a screen of 800, so the window moves to 400. A minimum of 855 cannot fit: the window
    // starts at 0 and hangs over by 55 on the right, which keeps its top left corner in reach.
    const struct
    {
        const char *label;
        QRect bounds;
        QSize minimum;
        QRect expected;
    } cases[] = {
        {"fits as it is", QRect(10, 20, 500, 400), QSize(300, 200), QRect(10, 20, 500, 400)},
        {"grown to the minimum, moved back left", QRect(500, 20, 200, 200), QSize(400, 100), QRect(400, 20, 400, 200)},
        {"grown to the minimum, moved back up", QRect(10, 500, 200, 50), QSize(100, 300), QRect(10, 300, 200, 300)},
        {"wider than the screen: from its left edge", QRect(300, 10, 500, 400), QSize(855, 300), QRect(0, 10, 855, 400)},
        {"taller than the screen: from its top edge", QRect(10, 300, 500, 400), QSize(100, 700), QRect(10, 0, 500, 700)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FitWithMinimumSize(c.bounds, c.minimum, screens), c.expected) << c.label;
}

} // namespace
