// No modal window leaves the run waiting in its loop for ever: a failed
// assertion inside the answer to one ends that test as a failure, and a
// window shown again is given to the next answer, however soon it returns.

#include "ProgramFixture.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTimer>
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
    env.remove(QStringLiteral("VELODAN_TOTAL_SHARDS"));
    env.remove(QStringLiteral("VELODAN_SHARD_INDEX"));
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

// The program keeps some dialogs and shows them again (the use tables of
// "Přidat konstrukci z databáze", once for each command). Shown again with no
// event between the two showings, as a busy machine may leave it, the dialog
// is still the next answer's window, not one already answered.
TEST_F(ModalFailure, ADialogShownAgainAtOnceIsGivenToTheNextAnswer)
{
    QDialog kept;
    QStringList answered;
    for (const char *showing : {"first", "second"})
        onModal([&answered, showing](QWidget *dialog) {
            answered << QLatin1String(showing);
            static_cast<QDialog *>(dialog)->reject();
        });
    // The limit only turns a dialog nobody answers into a failure.
    QTimer::singleShot(60000, &kept, &QDialog::reject);
    kept.exec();
    kept.exec();
    EXPECT_EQ(answered, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    EXPECT_TRUE(modalsDone());
}

} // namespace
