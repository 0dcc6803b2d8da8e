#include "Utils32.h"

#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// Starts of the helper program stand for starts of the real one. The waits
// are generous bounds for a slow machine, not timings under test.
constexpr int kWaitMs = 30000;

QString uniqueClass()
{
    return QStringLiteral("T_MainVelodan") + QUuid::createUuid().toString(QUuid::Id128);
}

void start(QProcess &p, const QString &windowClass)
{
    p.setProgram(QStringLiteral(VELODAN_INSTANCE_HELPER));
    p.setArguments({windowClass});
    p.start();
    ASSERT_TRUE(p.waitForStarted(kWaitMs));
}

// Reads the process's output until it holds the line.
bool waitForLine(QProcess &p, const QByteArray &line, QByteArray &seen)
{
    while (!seen.contains(line + '\n')) {
        if (!p.waitForReadyRead(kWaitMs))
            return false;
        seen += p.readAllStandardOutput();
    }
    return true;
}

TEST(SingleInstance, SecondStartHandsOverAndEndsWith255)
{
    const QString cls = uniqueClass();
    QProcess first;
    start(first, cls);
    QByteArray firstOut;
    ASSERT_TRUE(waitForLine(first, "listening", firstOut));

    QProcess second;
    start(second, cls);
    ASSERT_TRUE(second.waitForFinished(kWaitMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 255);
    EXPECT_TRUE(waitForLine(first, "activated", firstOut)) << firstOut.constData();

    // Another class is another program: it runs on its own.
    QProcess other;
    start(other, uniqueClass());
    QByteArray otherOut;
    EXPECT_TRUE(waitForLine(other, "listening", otherOut));
    other.write("quit\n");
    ASSERT_TRUE(other.waitForFinished(kWaitMs));
    EXPECT_EQ(other.exitCode(), 0);

    first.write("quit\n");
    ASSERT_TRUE(first.waitForFinished(kWaitMs));
    EXPECT_EQ(first.exitCode(), 0);

    // Once the first instance has ended, a new start runs on its own.
    QProcess third;
    start(third, cls);
    QByteArray thirdOut;
    EXPECT_TRUE(waitForLine(third, "listening", thirdOut));
    third.closeWriteChannel();
    ASSERT_TRUE(third.waitForFinished(kWaitMs));
    EXPECT_EQ(third.exitCode(), 0);
}

TEST(SingleInstance, InstanceThatCrashedDoesNotBlockTheNextStart)
{
    const QString cls = uniqueClass();
    QProcess crashed;
    start(crashed, cls);
    QByteArray out;
    ASSERT_TRUE(waitForLine(crashed, "listening", out));
    crashed.kill(); // leaves its socket file behind
    ASSERT_TRUE(crashed.waitForFinished(kWaitMs));

    QProcess next;
    start(next, cls);
    QByteArray nextOut;
    EXPECT_TRUE(waitForLine(next, "listening", nextOut));
    next.write("quit\n");
    ASSERT_TRUE(next.waitForFinished(kWaitMs));
    EXPECT_EQ(next.exitCode(), 0);
}

// The program's own start asks through these two calls; a search that finds
// nothing must forget an earlier find, so that no request goes astray and the
// caller is not ended.
TEST(SingleInstance, OnlyTheInstanceFoundLastIsActivated)
{
    const QString cls = uniqueClass();
    QProcess running;
    start(running, cls);
    QByteArray out;
    ASSERT_TRUE(waitForLine(running, "listening", out));

    ASSERT_TRUE(FindPrevInstance(cls));
    ActivatePrevInstance(false);
    EXPECT_FALSE(FindPrevInstance(uniqueClass()));
    ActivatePrevInstance(true); // found nothing: neither a request nor an exit
    ASSERT_TRUE(FindPrevInstance(cls));
    ActivatePrevInstance(false);

    running.write("quit\n");
    ASSERT_TRUE(running.waitForFinished(kWaitMs));
    out += running.readAllStandardOutput();
    EXPECT_EQ(out.count("activated\n"), 2) << out.constData();
}

} // namespace
