/*
 * Runs the program's configuration start against a settings hive of the test's own and checks what
 * ends up in it. InitCommonUnit marks the new key with FirstRun and, where that mark is missing,
 * takes over the settings of the previous generation; DoneConfig undoes the start so that another
 * can follow in the same process. The later tests read and write settings through T_Ini, for the
 * flat look and for TPrintOptions, and look at the stored values as well as at the objects.
 */
#include "CommonStartup.h"
#include "Ini.h"
#include "IniFiles.h"
#include "PrintOptions.h"

#include "SettingsHive.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

// DoneConfig runs on both sides of a test because the configuration is global and would otherwise
// carry over. The hive is a member, so it is built before SetUp and destroyed after TearDown, and
// both calls find it in place.
class Startup : public ::testing::Test
{
protected:
    void SetUp() override { DoneConfig(); }
    void TearDown() override { DoneConfig(); }
    RegistryHive &user() { return hive.hive(); }
    SettingsHive hive;
};

TEST_F(Startup, FirstStartWithoutAnyKeyOnlyMarksTheNewKey)
{
    InitCommonUnit();
    EXPECT_EQ(user().valueNames(kVelodanKey), QStringList{QStringLiteral("FirstRun")});
    const QString stamp = user().value(kVelodanKey, QStringLiteral("FirstRun"))->data.toString();
    // The stamp has no leading zeros in day, month and hour, as in 5.3.2020 9:04:07.
    EXPECT_TRUE(QDateTime::fromString(stamp, QStringLiteral("d.M.yyyy H:mm:ss")).isValid()) << stamp.toStdString();
    EXPECT_TRUE(user().subKeyNames(kVelodanKey).isEmpty());
    // Looking for the old key must not create it.
    EXPECT_FALSE(user().keyExists(kVelodan2016Key));
    EXPECT_EQ(gSettingsPath, kVelodanKey);
}

TEST_F(Startup, PreviousGenerationIsCopiedOnceAndOnlyOnce)
{
    ASSERT_TRUE(user().setValue(kVelodan2016Key + QStringLiteral("\\Program"),
                                RegValue::string(QStringLiteral("DatabaseDir"), QStringLiteral("/data/2016"))));
    // A second subkey shows that the copy takes the whole tree and not just Program.
    ASSERT_TRUE(user().setValue(kVelodan2016Key + QStringLiteral("\\Recent Files"),
                                RegValue::string(QStringLiteral("Count"), QStringLiteral("0"))));

    InitCommonUnit();
    EXPECT_EQ(user().value(kVelodanKey + QStringLiteral("\\Program"), QStringLiteral("DatabaseDir"))->data.toString(),
              QStringLiteral("/data/2016"));
    EXPECT_TRUE(user().keyExists(kVelodanKey + QStringLiteral("\\Recent Files")));
    const QString firstRun = user().value(kVelodanKey, QStringLiteral("FirstRun"))->data.toString();

    // The user changes a setting and the old key changes too: nothing is copied again.
    ASSERT_TRUE(user().setValue(kVelodanKey + QStringLiteral("\\Program"),
                                RegValue::string(QStringLiteral("DatabaseDir"), QStringLiteral("/data/2020"))));
    ASSERT_TRUE(user().setValue(kVelodan2016Key + QStringLiteral("\\Program"),
                                RegValue::string(QStringLiteral("Nové"), QStringLiteral("x"))));
    // Ending and starting the configuration again stands for a second run of the program over the
    // same hive.
    DoneConfig();
    InitCommonUnit();
    EXPECT_EQ(user().value(kVelodanKey + QStringLiteral("\\Program"), QStringLiteral("DatabaseDir"))->data.toString(),
              QStringLiteral("/data/2020"));
    // This value was added to the old key after the first copy, so finding it here would mean that
    // a second copy took place.
    EXPECT_FALSE(user().valueExists(kVelodanKey + QStringLiteral("\\Program"), QStringLiteral("Nové")));
    EXPECT_EQ(user().value(kVelodanKey, QStringLiteral("FirstRun"))->data.toString(), firstRun);
}

TEST_F(Startup, KeyWithoutFirstRunIsCompletedFromThePreviousGeneration)
{
    // The new key exists but lacks FirstRun. It is the mark that decides about copying, not the
    // key, and the copy merges: HintPause arrives from the old key while Flat, present only in the
    // new one, stays.
    ASSERT_TRUE(user().setValue(kVelodanKey + QStringLiteral("\\Program"),
                                RegValue::string(QStringLiteral("Flat"), QStringLiteral("1"))));
    ASSERT_TRUE(user().setValue(kVelodan2016Key + QStringLiteral("\\Program"),
                                RegValue::string(QStringLiteral("HintPause"), QStringLiteral("800"))));
    InitCommonUnit();
    EXPECT_EQ(user().value(kVelodanKey + QStringLiteral("\\Program"), QStringLiteral("HintPause"))->data.toString(),
              QStringLiteral("800"));
    EXPECT_EQ(user().value(kVelodanKey + QStringLiteral("\\Program"), QStringLiteral("Flat"))->data.toString(),
              QStringLiteral("1"));
    EXPECT_TRUE(user().valueExists(kVelodanKey, QStringLiteral("FirstRun")));
}

TEST_F(Startup, FlatLookFollowsTheSettingUnlessTheTagIsNegative)
{
    T_Ini program;
    // FlatLookFor reads the setting through this global pointer. It points at a local object, so
    // it has to be cleared before the test returns.
    _Ini = &program;
    EXPECT_EQ(FlatLookFor(0), std::optional<bool>(false));
    program.WriteBool(QStringLiteral("Program"), QStringLiteral("Flat"), true);
    EXPECT_EQ(FlatLookFor(0), std::optional<bool>(true));
    EXPECT_EQ(FlatLookFor(5), std::optional<bool>(true));
    // Flat is still true here: a negative tag gives no answer at all, which differs from false.
    EXPECT_EQ(FlatLookFor(-1), std::nullopt);
    _Ini = nullptr;
}

// Print options.

TEST_F(Startup, PrintOptionsAreWrittenAtOnceAndReadBack)
{
    T_Ini program;
    TPrintOptions options(&program);
    options.Read();
    EXPECT_FALSE(options.TiskPnAn());

    // Member pointers tie a key to its setter and getter, so one loop can check that a setter
    // writes under its own key and that its getter follows.
    struct Case { const char *key; void (TPrintOptions::*set)(bool); bool (TPrintOptions::*get)() const; };
    const Case cases[] = {
        {"Mezivysledky", &TPrintOptions::SetMezivysledky, &TPrintOptions::Mezivysledky},
        {"TiskPnAn", &TPrintOptions::SetTiskPnAn, &TPrintOptions::TiskPnAn},
        {"TiskCSN", &TPrintOptions::SetTiskCSN, &TPrintOptions::TiskCSN},
        {"FullSPB", &TPrintOptions::SetFullSPB, &TPrintOptions::FullSPB},
        {"TiskEx", &TPrintOptions::SetTiskEx, &TPrintOptions::TiskEx},
        {"TiskProg", &TPrintOptions::SetTiskProg, &TPrintOptions::TiskProg},
    };
    for (const Case &c : cases) {
        (options.*c.set)(true);
        EXPECT_TRUE((options.*c.get)()) << c.key;
        // Another reader of the same file sees it at once.
        RegistryHive other(hive.path(), true);
        EXPECT_EQ(other.value(kVelodanKey + QStringLiteral("\\Program"), QString::fromLatin1(c.key))->data.toString(),
                  QStringLiteral("1"))
            << c.key;
    }
    // The loop stored this option as true, so reading false through a fresh object proves that
    // switching off is written too.
    options.SetTiskCSN(false);
    TPrintOptions fresh(&program);
    fresh.Read();
    EXPECT_TRUE(fresh.Mezivysledky());
    EXPECT_FALSE(fresh.TiskCSN());
    EXPECT_TRUE(fresh.TiskProg());
}

TEST_F(Startup, ClosingTextIsTheUsersListOrTheShippedLines)
{
    T_Ini program;
    TPrintOptions options(&program);
    const QStringList shipped = TPrintOptions::DefaultTextProCSN730834();
    EXPECT_EQ(options.TextProCSN730834(), shipped);
    EXPECT_TRUE(shipped.first().startsWith(QStringLiteral("c) ke zvýšení počtu osob")));
    EXPECT_TRUE(shipped.contains(QStringLiteral("^B3.3 Změny staveb skupiny I^B")));
    EXPECT_EQ(shipped.last(),
              QStringLiteral("Změny staveb skupiny I nevyžadují další opatření, pokud splňují požadavky podle kapitoly 4."));

    // An empty list counts as no list, so the shipped lines come back instead of an empty closing
    // text.
    program.WriteStrings(QStringLiteral("Text pro ČSN 73 0834 skupina I"), {});
    EXPECT_EQ(options.TextProCSN730834(), shipped);
    // The blank line and the leading tab must survive the round trip through the settings. No Read
    // stands between writing and asking, so the text is looked up at the time of the call.
    const QStringList own = {QStringLiteral("Vlastní text"), QString(), QStringLiteral("\tpokračování")};
    program.WriteStrings(QStringLiteral("Text pro ČSN 73 0834 skupina I"), own);
    EXPECT_EQ(options.TextProCSN730834(), own);
}

TEST_F(Startup, PrintOptionsWithoutSettingsRaise)
{
    // Building the options without settings is allowed; the failure comes with the first Read.
    TPrintOptions options;
    EXPECT_THROW(options.Read(), Exception);
}

} // namespace
