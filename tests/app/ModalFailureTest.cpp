// A failed assertion inside the answer to a modal window ends that test as a
// failure; it does not leave the window open with the whole run waiting in
// its loop for ever.

#include "ProgramFixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

using ModalFailure = ProgramTest;

// Run only by the test below, in a process of its own: its answer fails
// before it closes the settings it was given.
TEST_F(ModalFailure, DISABLED_AnAnswerThatFailsInsideTheSettings)
{
    ASSERT_TRUE(startProgram());
    onModal([](QWidget *dialog) {
        ASSERT_EQ(dialog->metaObject()->className(), std::string("no such window"));
        pressButton(dialog, QStringLiteral("Storno"));
    });
    trigger(QStringLiteral("acSetup"));
    EXPECT_TRUE(waitFor([&] { return modalsDone(); }));
}

TEST(ModalFailureRun, AFailedAnswerClosesTheWindowAndFailsTheTestInsteadOfHanging)
{
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    // Run as one shard of a whole pass, the child would take the shard's
    // share of its one test, which is none.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    run.setProcessEnvironment(env);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=ModalFailure.DISABLED_AnAnswerThatFailsInsideTheSettings"),
               QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(run.waitForStarted());
    // The limit only tells a hang from a slow machine's run.
    const bool ended = run.waitForFinished(300000);
    if (!ended) {
        run.kill();
        run.waitForFinished();
    }
    const QString output = QString::fromUtf8(run.readAll());
    ASSERT_TRUE(ended) << "the run waits in the settings' loop: " << output.right(2000).toStdString();
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(run.exitCode(), 0) << output.right(2000).toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  FAILED  ] ModalFailure.DISABLED_AnAnswerThatFailsInsideTheSettings")))
        << output.right(2000).toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("no such window"))) << output.right(2000).toStdString();
}

} // namespace
