/*
 * Checks the start of the program: reading the arguments, the question about a narrow screen, and
 * the order in which modules are created. The argument helpers are tested as plain functions with
 * tables of cases. StartModules is run against RecordingModules, which logs each step and can fail
 * at a chosen one, with a FakeAsk for the questions. Its return value says whether the program
 * should go on to run.
 */
#include "StartUp.h"

#include "ShellFakes.h"
#include "WidgetTestUtil.h"

#include <QTemporaryDir>

namespace {

struct ResolutionCase
{
    QStringList args;
    bool wanted;
};

class ResolutionSwitch : public ::testing::TestWithParam<ResolutionCase> {};

// The text is searched for inside each argument separately: "c:/new/x.txt" contains "/ne" and
// switches the question off, while "/N" followed by "E" does not add up to it.
TEST_P(ResolutionSwitch, AnyArgumentContainingSlashNeInAnyCaseSwitchesTheQuestionOff)
{
    EXPECT_EQ(ResolutionCheckWanted(GetParam().args), GetParam().wanted) << GetParam().args.join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ResolutionSwitch,
    ::testing::Values(ResolutionCase{{}, true}, ResolutionCase{{QStringLiteral("a.vdn")}, true},
                      ResolutionCase{{QStringLiteral("/NE")}, false},
                      ResolutionCase{{QStringLiteral("/ne")}, false},
                      // A path that merely contains it counts too.
                      ResolutionCase{{QStringLiteral("a.vdn"), QStringLiteral("c:/new/x.txt")}, false},
                      ResolutionCase{{QStringLiteral("/N"), QStringLiteral("E")}, true}));

TEST(ResolutionQuestion, AskedBelow1024PixelsOfWidthOnlyWithTheScreenSize)
{
    // 1023 is the largest width that still asks; 1024 is the first that does not, and then the
    // text is empty.
    EXPECT_EQ(ResolutionQuestion(QSize(1023, 768)),
              QStringLiteral("Program byl navržen pro minimální rozlišení 1024x768.\r"
                             "V rozlišení 1023x768 nemusíte vidět vše potřebné.\r\r"
                             "Chcete přesto program spustit?"));
    EXPECT_TRUE(ResolutionQuestion(QSize(1024, 768)).isEmpty());
    // The height is never tested.
    EXPECT_TRUE(ResolutionQuestion(QSize(1600, 400)).isEmpty());
}

struct RestartCase
{
    QStringList args;
    bool restart;
};

class RestartMarker : public ::testing::TestWithParam<RestartCase> {};

// The restart puts "$$$" in front of the arguments it passes on, so a
// restart with arguments is recognised as well as one without.
TEST_P(RestartMarker, IsFoundWhereTheRestartPutsIt)
{
    // The whole argument has to be equal to the marker: "$$" is too short and "$$$x" too long.
    EXPECT_EQ(IsRestartStart(GetParam().args), GetParam().restart);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, RestartMarker,
    ::testing::Values(RestartCase{{}, false}, RestartCase{{QStringLiteral("$$$")}, true},
                      RestartCase{{QStringLiteral("$$$"), QStringLiteral("/tmp/a.vdn"), QStringLiteral("/NE")}, true},
                      RestartCase{{QStringLiteral("/tmp/a.vdn")}, false},
                      RestartCase{{QStringLiteral("$$"), QStringLiteral("a.vdn")}, false},
                      RestartCase{{QStringLiteral("a.vdn"), QStringLiteral("$$$x")}, false}));

TEST(HandOverFiles, ExistingFilesGoAbsoluteInOrderSwitchesAndMissingNamesStay)
{
    QTemporaryDir dir;
    // Opening for writing creates the empty file, and the temporary object closes it at the end of
    // the statement.
    QFile(dir.filePath(QStringLiteral("b.vdn"))).open(QIODevice::WriteOnly);
    QFile(dir.filePath(QStringLiteral("a b.vdn"))).open(QIODevice::WriteOnly);
    // The second argument is the folder against which relative names are resolved. The marker, the
    // switch and the name without a file are left out of the result, "b.vdn" gets the folder in
    // front, and the path that was already absolute passes unchanged, space included.
    const QStringList files = HandOverFiles(
        {QStringLiteral("$$$"), QStringLiteral("b.vdn"), QStringLiteral("/NE"), QStringLiteral("chybi.vdn"),
         dir.filePath(QStringLiteral("a b.vdn"))},
        dir.path());
    EXPECT_EQ(files, QStringList({dir.filePath(QStringLiteral("b.vdn")), dir.filePath(QStringLiteral("a b.vdn"))}));
}

// Records the calls in the order they come. The test names the failing step in failAt, and silent
// selects the kind of exception thrown there.
struct RecordingModules : IStartupModules
{
    QStringList log;
    QString failAt;
    bool silent = false;
    bool terminating = false;

    // The name is logged before the throw, so a failing step appears in the log like a successful
    // one. EAbort is the exception that ends a step without a message.
    void step(const QString &s)
    {
        log << s;
        if (s == failAt && silent)
            throw EAbort(QString());
        if (s == failAt)
            throw Exception(QStringLiteral("chyba"));
    }
    void ShowSplash() override { step(QStringLiteral("splash")); }
    // Logged directly and not through step, so hiding the splash cannot be made to fail.
    void HideSplash() override { log << QStringLiteral("hide"); }
    bool Terminating() const override { return terminating; }
    void SetTitle(const QString &t) override { log << QStringLiteral("title ") + t; }
    void CreateDatabase() override { step(QStringLiteral("Tdm")); }
    void CreateServer() override { step(QStringLiteral("TServer")); }
    void CreateIni() override { step(QStringLiteral("T_Ini")); }
    void CreateMainWindow() override { step(QStringLiteral("T_MainVelodan")); }
    void CreateTables02() override { step(QStringLiteral("T_Tabulky02")); }
    void CreateTables04() override { step(QStringLiteral("T_Tabulky04")); }
    void CreateTempForm() override { step(QStringLiteral("T_TempForm")); }
    void CreateEditor() override { step(QStringLiteral("T_Editor")); }
};

// The log of a complete start. It also serves for starts where a module failed but the program
// went on.
const QStringList kFullOrder = {QStringLiteral("splash"), QStringLiteral("title Výpočet požární bezpečnosti"),
                                QStringLiteral("Tdm"), QStringLiteral("TServer"), QStringLiteral("T_Ini"),
                                QStringLiteral("T_MainVelodan"), QStringLiteral("T_Tabulky02"),
                                QStringLiteral("T_Tabulky04"), QStringLiteral("T_TempForm"),
                                QStringLiteral("T_Editor"), QStringLiteral("hide")};

TEST(StartModules, CreatesTheModulesInTheirOrderBetweenSplashAndItsHiding)
{
    RecordingModules m;
    FakeAsk ask;
    EXPECT_TRUE(StartModules({}, m, QSize(1600, 1000), ask.proc()));
    EXPECT_EQ(m.log, kFullOrder);
    EXPECT_TRUE(ask.asked.isEmpty());
}

TEST(StartModules, ANarrowScreenAsksWithNoPreselectedAndNoEndsBeforeAnyModule)
{
    RecordingModules m;
    FakeAsk ask;
    ask.answers = {mrNo};
    EXPECT_FALSE(StartModules({}, m, QSize(800, 600), ask.proc()));
    // The question comes after the splash and before the title is set. Answering No returns at
    // once, and the log has no "hide" entry either.
    EXPECT_EQ(m.log, QStringList({QStringLiteral("splash")}));
    ASSERT_EQ(ask.asked.size(), 1);
    EXPECT_EQ(ask.asked[0].caption, QStringLiteral("Pozor"));
    // MB_DEFBUTTON2 makes the second button, No, the preselected one.
    EXPECT_EQ(ask.asked[0].style, unsigned(MB_YESNO | MB_ICONHAND | MB_DEFBUTTON2));
}

TEST(StartModules, YesOrTheSwitchStartsOnANarrowScreen)
{
    RecordingModules yes;
    FakeAsk ask;
    ask.answers = {mrYes};
    EXPECT_TRUE(StartModules({}, yes, QSize(800, 600), ask.proc()));
    EXPECT_EQ(yes.log, kFullOrder);

    RecordingModules switched;
    // With an empty queue FakeAsk answers No, so a start that did ask would return false here.
    FakeAsk none;
    EXPECT_TRUE(StartModules({QStringLiteral("/ne")}, switched, QSize(800, 600), none.proc()));
    EXPECT_TRUE(none.asked.isEmpty());
}

TEST(StartModules, AFailingModuleIsShownAndOnlyTheProgramsCoreEndsTheStart)
{
    // The core (database, settings, main window) ends the start; a table
    // holder, the temporary form or the editor is reported and the rest made.
    struct Case { const char *failAt; bool starts; };
    const Case cases[] = {
        {"Tdm", false}, {"T_Ini", false}, {"T_MainVelodan", false},
        {"T_Tabulky02", true}, {"T_Tabulky04", true}, {"T_Editor", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.failAt);
        RecordingModules m;
        m.failAt = QString::fromUtf8(c.failAt);
        FakeAsk ask;
        ask.answers = {mrOk};
        EXPECT_EQ(StartModules({}, m, QSize(1600, 1000), ask.proc()), c.starts);
        // The splash has to be hidden last even when the start is given up.
        EXPECT_EQ(m.log.last(), QStringLiteral("hide"));
        // A single message is expected, with the program's title as caption and the exception's
        // text as its body.
        ASSERT_EQ(ask.asked.size(), 1);
        EXPECT_EQ(ask.asked[0].caption, QStringLiteral("Výpočet požární bezpečnosti"));
        EXPECT_EQ(ask.asked[0].text, QStringLiteral("chyba"));
        EXPECT_EQ(ask.asked[0].style, unsigned(MB_OK | MB_ICONHAND));
        if (c.starts) {
            // The failing step was logged before it threw and the later ones still ran, so the log
            // is the same as for a start without errors.
            EXPECT_EQ(m.log, kFullOrder);
        } else {
            // The first table module comes right after the main window, so its absence shows that
            // the start stopped at the core.
            EXPECT_FALSE(m.log.contains(QStringLiteral("T_Tabulky02")));
        }
    }
}

TEST(StartModules, ASilentAbortOfAModuleShowsNothing)
{
    RecordingModules m;
    m.failAt = QStringLiteral("T_Tabulky04");
    m.silent = true;
    FakeAsk ask;
    // The start goes on past the aborted module and still returns true; the only difference from
    // an ordinary error is that no question box appears.
    EXPECT_TRUE(StartModules({}, m, QSize(1600, 1000), ask.proc()));
    EXPECT_TRUE(ask.asked.isEmpty());
    EXPECT_EQ(m.log, kFullOrder);
}

TEST(StartModules, AProgramMarkedAsTerminatingDoesNotRunItsLoop)
{
    RecordingModules m;
    m.terminating = true;
    FakeAsk ask;
    EXPECT_FALSE(StartModules({}, m, QSize(1600, 1000), ask.proc()));
    // The mark is noticed before the title is set or the first module is created, yet the splash
    // is still hidden, unlike after a No to the screen question.
    EXPECT_EQ(m.log, QStringList({QStringLiteral("splash"), QStringLiteral("hide")}));
}

} // namespace
