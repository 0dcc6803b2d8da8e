/*
 * Checks that fonts and window positions survive the way through T_IniMain into the settings hive
 * and back, and what is read when stored data is missing or unusable. The Fonts fixture pairs a
 * SettingsHive with a T_IniMain: tests either write through the ini object or put raw text into
 * the hive with store(), then read with ReadFont. The placement test builds the same pair itself
 * and uses the screens the application really has, so its numbers are derived from them.
 */
#include "IniMain.h"
#include "MyIni.h"
#include "Utils32.h"

#include "SettingsHive.h"

#include <gtest/gtest.h>

namespace {

// Ends with the same text as the AppName set in SetUp; the two must change together, or store()
// writes where the ini object does not read.
const QString kRoot = QStringLiteral("Software\\Tarmek Software\\Velodan 2020");

class Fonts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ini.AppName = QStringLiteral("Velodan 2020");
        ini._IniCreate();
    }
    // Bypasses WriteFont, so a test can plant text that is no valid number. A failed ASSERT here
    // leaves this helper alone and the calling test goes on.
    void store(const char *name, const char *text)
    {
        ASSERT_TRUE(hive.hive().setValue(kRoot + QStringLiteral("\\Main"),
                                         RegValue::string(QString::fromUtf8(name), QString::fromUtf8(text))));
    }
    // Fallback whose values differ from the defaults, so a kept value can be told from a default
    // one: character set 238 here against the default 1.
    static FontSetting current()
    {
        FontSetting f;
        f.font = QFont(QStringLiteral("Current Face"), 9);
        f.color = QColor(1, 2, 3);
        f.charset = 238;
        return f;
    }

    // Declared before ini, so the hive is constructed first and destroyed last.
    SettingsHive hive;
    T_IniMain ini;
};

TEST_F(Fonts, FontRoundTripsWithItsKeys)
{
    FontSetting f;
    f.font = QFont(QStringLiteral("DejaVu Sans"), 14);
    f.font.setBold(true);
    f.font.setUnderline(true);
    f.color = QColor(0x12, 0x34, 0x56);
    f.charset = 238;
    ini.WriteFont(QStringLiteral("Main"), f);

    // The list is compared in order, so the sequence in which the values are written is part of
    // the check.
    EXPECT_EQ(hive.hive().valueNames(kRoot + QStringLiteral("\\Main")),
              (QStringList{QStringLiteral("Font"), QStringLiteral("Size"), QStringLiteral("Color"),
                           QStringLiteral("Charset"), QStringLiteral("Bold"), QStringLiteral("Italic"),
                           QStringLiteral("Underline"), QStringLiteral("StrikeOut")}));
    // Colours are stored as Windows colour numbers, blue in the high byte.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("Color"), 0), 0x563412);

    // Written under "Main" and read under "main": section names match regardless of case.
    const FontSetting read = ini.ReadFont(QStringLiteral("main"), current());
    EXPECT_EQ(read.font.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(read.font.pointSize(), 14);
    EXPECT_TRUE(read.font.bold());
    EXPECT_FALSE(read.font.italic());
    EXPECT_TRUE(read.font.underline());
    EXPECT_FALSE(read.font.strikeOut());
    EXPECT_EQ(read.color, QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(read.charset, 238);
}

TEST_F(Fonts, WhatIsNotStoredOrUnreadableKeepsTheCurrentValue)
{
    store("Size", "abc");
    // As 32 bits this is 0x80000005, a number with the top bit set and not a plain red, green and
    // blue value, so the current colour stays.
    store("Color", "-2147483643"); // a system colour
    store("Italic", "1");
    const FontSetting read = ini.ReadFont(QStringLiteral("Main"), current());
    EXPECT_EQ(read.font.family(), QStringLiteral("Current Face"));
    EXPECT_EQ(read.font.pointSize(), 9);
    EXPECT_EQ(read.color, QColor(1, 2, 3));
    EXPECT_TRUE(read.font.italic());
    EXPECT_FALSE(read.font.bold());
    EXPECT_EQ(read.charset, 1); // no stored character set: the default one

    const FontSetting fresh = ini.ReadFont(QStringLiteral("Nothing"));
    EXPECT_EQ(fresh.font, FontSetting().font);
}

TEST_F(Fonts, FixedCharacterSetOverridesTheStoredOne)
{
    store("Charset", "238");
    EXPECT_EQ(ini.ReadFont(QStringLiteral("Main")).charset, 238);
    // The same ini object returned 238 just before, so the override takes effect at the next read
    // without creating it again.
    ini.Ini->DefaultFontCharset = 1;
    EXPECT_EQ(ini.ReadFont(QStringLiteral("Main")).charset, 1);
}

TEST(Screens, PlacementUsesTheApplicationsScreens)
{
    const QList<QRect> screens = CurrentScreenRects();
    ASSERT_FALSE(screens.isEmpty());
    EXPECT_GT(GetDisplayBitsPerPixel(), 0);

    SettingsHive hive;
    T_IniMain ini;
    ini.AppName = QStringLiteral("Velodan 2020");
    ini._IniCreate();
    const QRect desktop = DesktopRect(screens);
    TFormDesc saved;
    saved.name = QStringLiteral("T_Okno");
    // Starts 500 past the right edge and is 100 wider than the desktop, so it has to be both moved
    // and narrowed. On a desktop 800 wide from 0, x is 1299 and the width 900, and 800 is read
    // back.
    saved.bounds = QRect(desktop.right() + 500, 10, desktop.width() + 100, 100);
    ini.WriteForm(&saved);

    TFormDesc read; // no screens of its own: the application's
    read.name = QStringLiteral("T_Okno");
    read.bounds = QRect(0, 0, 50, 50);
    ini.ReadForm(&read);
    EXPECT_EQ(read.bounds.width(), desktop.width());
    EXPECT_TRUE(desktop.contains(read.bounds)) << read.bounds.x() << "," << read.bounds.y();
}

} // namespace
