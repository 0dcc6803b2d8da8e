/*
 * Checks that a CalcRun freezes the calculation settings and print options at its construction,
 * and that a CalcRunScope makes that run the current one for its thread. Inside a scope the
 * Current... functions, RoundByFormat() and CalcStopRequested() answer from the run; outside it
 * they fall back to the global state. Tests therefore change the globals after building the run,
 * so that a live read would give a different answer.
 */
#include "CalcRun.h"
#include "Common.h"
#include "Ini.h"
#include "SettingsHive.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Each test leaves the program's default formats behind.
class CalcRunSettings : public ::testing::Test
{
protected:
    // The formats are global to the process, so one left changed here would alter the rounding in
    // later tests.
    void TearDown() override { SetGlobalCalcSettings(CalcSettings()); }
};

} // namespace

TEST_F(CalcRunSettings, ARunKeepsTheSettingsOfItsStart)
{
    SetResultFormat(QStringLiteral("%.1f"));
    const CalcRun run;
    SetResultFormat(QStringLiteral("%.3f"));
    SetDistanceFormat(QStringLiteral("%.0f"));

    EXPECT_EQ(run.settings().resultFormat, "%.1f");
    // The distance format was set only after the run was built, so the run still holds the
    // default.
    EXPECT_EQ(run.settings().distanceFormat, "%n");
    {
        const CalcRunScope scope(run);
        EXPECT_EQ(CurrentResultFormat(), "%.1f");
        EXPECT_EQ(CurrentDistanceFormat(), "%n");
        EXPECT_DOUBLE_EQ(RoundByFormat(2.4567), 2.5);
    }
    // Outside a run the interface thread sees its own latest setting.
    EXPECT_EQ(CurrentResultFormat(), "%.3f");
    EXPECT_EQ(CurrentDistanceFormat(), "%.0f");
    EXPECT_DOUBLE_EQ(RoundByFormat(2.4567), 2.457);
}

TEST_F(CalcRunSettings, ARunKeepsThePrintOptionsOfItsStart)
{
    SettingsHive hive;
    T_Ini program;
    _Ini = &program;
    PrintOptions().SetMezivysledky(true);
    const CalcRun run;
    PrintOptions().SetMezivysledky(false);
    {
        const CalcRunScope scope(run);
        EXPECT_TRUE(CurrentPrintOptions().Mezivysledky());
    }
    EXPECT_FALSE(CurrentPrintOptions().Mezivysledky());
    // _Ini points at a local object, so it is reset before that object is destroyed.
    _Ini = nullptr;
}

TEST_F(CalcRunSettings, ScopesNestAndEndWithTheirThread)
{
    CalcSettings outerSettings, innerSettings;
    outerSettings.resultFormat = QStringLiteral("%.1f");
    innerSettings.resultFormat = QStringLiteral("%.2f");
    const CalcRun outer({}, outerSettings);
    const CalcRun inner({}, innerSettings);

    EXPECT_EQ(CurrentCalcRun(), nullptr);
    {
        const CalcRunScope a(outer);
        {
            const CalcRunScope b(inner);
            EXPECT_EQ(CurrentCalcRun(), &inner);
            EXPECT_EQ(CurrentResultFormat(), "%.2f");
        }
        EXPECT_EQ(CurrentCalcRun(), &outer);
        // Another thread computes for no run of this one.
        const CalcRun *seen = &outer;
        // seen starts as &outer, so a null afterwards proves that the thread wrote it; join()
        // makes the write visible before the check.
        std::thread([&seen] { seen = CurrentCalcRun(); }).join();
        EXPECT_EQ(seen, nullptr);
    }
    EXPECT_EQ(CurrentCalcRun(), nullptr);
}

TEST(CalcRunStop, OnlyTheRunnersTokenStopsARun)
{
    EXPECT_FALSE(CalcStopRequested()) << "outside a run nothing is stopped";

    const CalcRun unstoppable;
    {
        const CalcRunScope scope(unstoppable);
        EXPECT_FALSE(CalcStopRequested());
    }

    std::stop_source stop;
    const CalcRun run(stop.get_token());
    const CalcRunScope scope(run);
    EXPECT_FALSE(CalcStopRequested());
    // The request comes after the scope was opened, so the stop state has to be read anew at each
    // question, not copied at the start.
    stop.request_stop();
    EXPECT_TRUE(CalcStopRequested());
    EXPECT_TRUE(run.stopRequested());
}
