// Two real processes of the program: the second hands its file over to the
// first and ends with 255.

#include "TestMain.h"
#include "WidgetTestUtil.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

namespace {

class HandOver : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QDir().mkpath(home.filePath(QStringLiteral("runtime")));
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        for (const char *n : {"a.vdn", "b c.vdn"})
            QFile::copy(testDataPath(QStringLiteral("vdcalc/projekt.vdn")), home.filePath(QString::fromUtf8(n)));
    }

    void start(QProcess &p, const QStringList &args)
    {
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(home.path());
        p.start(QStringLiteral(VELODAN_EXE), args);
        ASSERT_TRUE(p.waitForStarted());
    }

    // The first instance listens once its main window exists; under the
    // sanitizers on a loaded two-core machine its start takes many seconds.
    bool waitForChannel()
    {
        const QString socket = home.filePath(QStringLiteral("runtime/velodan-T_MainVelodan.socket"));
        for (int i = 0; i < 1200; ++i) {
            if (QFile::exists(socket))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    void endGracefully(QProcess &p)
    {
        ::kill(pid_t(p.processId()), SIGTERM);
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    }

    // The projects the first instance remembered as open when it closed.
    QStringList desktopList()
    {
        QFile f(home.filePath(QStringLiteral("config/velodan/registry.conf")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList files;
        bool inDesktop = false;
        for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n')) {
            if (line.startsWith(u'['))
                inDesktop = line.endsWith(QStringLiteral("\\Desktop]"));
            else if (inDesktop && !line.startsWith(QStringLiteral("\"Count\"")) && line.contains(QStringLiteral("string \"")))
                files << line.section(QStringLiteral("string \""), 1).chopped(1);
        }
        return files;
    }

    QTemporaryDir home;
    QProcessEnvironment env;
};

TEST_F(HandOver, TheSecondInstanceEndsWith255AndTheFirstOpensItsFile)
{
    QProcess first;
    start(first, {QStringLiteral("/NE"), home.filePath(QStringLiteral("a.vdn"))});
    ASSERT_TRUE(waitForChannel());

    QProcess second;
    // A relative name is the second instance's own: it is handed over whole.
    start(second, {QStringLiteral("b c.vdn")});
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 255);

    // The first instance opens the handed-over file from its event loop: its
    // lock shows when it has (a loaded machine takes its time).
    const QString lock = home.filePath(QStringLiteral(".b c.vdn.lock"));
    for (int i = 0; i < 1200 && !QFile::exists(lock); ++i)
        QThread::msleep(50);
    EXPECT_TRUE(QFile::exists(lock));
    // The lock comes with the document; its window follows, later on a
    // loaded machine.
    QThread::msleep(3000);
    endGracefully(first);
    // Both projects were open when it closed (their order is the windows'
    // stacking, which the start-up timing decides here).
    QStringList open = desktopList();
    open.sort();
    EXPECT_EQ(open, QStringList({home.filePath(QStringLiteral("a.vdn")), home.filePath(QStringLiteral("b c.vdn"))}));
}

TEST_F(HandOver, ARestartWithArgumentsStartsBesideTheRunningInstance)
{
    QProcess first;
    start(first, {QStringLiteral("/NE"), home.filePath(QStringLiteral("b c.vdn"))});
    ASSERT_TRUE(waitForChannel());

    QProcess restarted;
    start(restarted, {QStringLiteral("$$$"), home.filePath(QStringLiteral("a.vdn")), QStringLiteral("/NE")});
    // It does not hand over: it is still running after the hand-over time.
    EXPECT_FALSE(restarted.waitForFinished(3000));
    // It opens its own file (its lock shows), by then it ends on request; a
    // loaded machine takes its time to get there.
    const QString lock = home.filePath(QStringLiteral(".a.vdn.lock"));
    for (int i = 0; i < 1200 && !QFile::exists(lock); ++i)
        QThread::msleep(50);
    EXPECT_TRUE(QFile::exists(lock));
    endGracefully(restarted);
    endGracefully(first);
}

} // namespace
