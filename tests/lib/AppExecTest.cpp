/*
 * Runs real child processes through TAppExec and checks how they start, what they receive and how
 * their end is reported. The tests fill in the public fields, often through shell(), call
 * Execute() and then read ExitCode() and ErrNo(), or a file that the child wrote into a temporary
 * folder. Failed starts surface as exceptions, with the system error kept in ErrNo(). The scripts
 * need /bin/sh, and the tests with timers depend on Execute() running the event loop while it
 * waits.
 */
#include "AppExec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Runs /bin/sh with a script; the script's own arguments follow "sh".
TAppExec &shell(TAppExec &e, const QString &script, const QStringList &args = {})
{
    e.ExeName = QStringLiteral("/bin/sh");
    // After -c and the script, sh takes the next word as $0, so the fixed "sh" fills that place
    // and args start at $1.
    e.ExeParams = QStringList{QStringLiteral("-c"), script, QStringLiteral("sh")} + args;
    e.Wait = true;
    return e;
}

// A file that cannot be opened reads as empty text, so a child that wrote nothing shows up as a
// failed comparison.
QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

TEST(AppExecTest, ExitCodeOfTheProgramByEitherWayOfWaiting)
{
    for (const TWaitType how : {wtProcess, wtExitCode}) {
        for (const int code : {0, 3, 255}) {
            TAppExec e;
            shell(e, QStringLiteral("exit %1").arg(code)).WaitType = how;
            e.Execute();
            EXPECT_EQ(e.ExitCode(), code) << "wait type " << how;
            // A non-zero exit code is the program's own result, not a failed start, so ErrNo()
            // stays 0 for 3 and 255 too.
            EXPECT_EQ(e.ErrNo(), 0);
        }
    }
}

TEST(AppExecTest, ArgumentsReachTheProgramAsTheyAre)
{
    // No shell between us and the program: blanks, quotes and shell
    // characters stay inside their argument.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("args"));
    const QStringList args{QStringLiteral("C:\\Stará data\\Velodan02.mdb"), QStringLiteral("say \"hi\" 'there'"),
                           QStringLiteral("$(touch %1/hacked); `id` ; | >x").arg(dir.path()), QString(),
                           QStringLiteral("Příliš žluťoučký")};
    TAppExec e;
    // "for a" walks $1, $2 and so on, and the brackets make a split or lost argument visible: the
    // empty one must arrive as []. The output path travels through the environment to stay out of
    // the tested arguments.
    shell(e, QStringLiteral("for a; do printf '[%s]\\n' \"$a\"; done > \"$OUT\""), args);
    qputenv("OUT", out.toLocal8Bit());
    e.Execute();
    qunsetenv("OUT");
    ASSERT_EQ(e.ExitCode(), 0);
    QString expected;
    for (const QString &a : args)
        expected += u'[' + a + QStringLiteral("]\n");
    EXPECT_EQ(readText(out), expected);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("hacked"))));
}

TEST(AppExecTest, TheWorkingFolderIsTheProgramsAlone)
{
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    TAppExec e;
    shell(e, QStringLiteral("pwd -P > where"));
    e.SetExePath(dir.path() + QStringLiteral("/"));
    e.Execute();
    ASSERT_EQ(e.ExitCode(), 0);
    // pwd -P prints the path with symbolic links resolved, so the expected side has to be
    // canonical too.
    EXPECT_EQ(readText(dir.filePath(QStringLiteral("where"))).trimmed(), QDir(dir.path()).canonicalPath());
    EXPECT_EQ(QDir::currentPath(), before);

    // Without ChangeDir the program starts in ours, whatever ExePath says.
    QTemporaryDir other;
    TAppExec f;
    // With ChangeDir off a relative name would land in the test's own folder, so the script gets
    // an absolute path.
    shell(f, QStringLiteral("pwd -P > \"$1\""), {other.filePath(QStringLiteral("where"))});
    f.SetExePath(dir.path());
    f.ChangeDir = false;
    f.Execute();
    EXPECT_EQ(readText(other.filePath(QStringLiteral("where"))).trimmed(), QDir(before).canonicalPath());
}

TEST(AppExecTest, ExePathKeepsOnlyTheRootsSlash)
{
    struct Case { const char *set, *stored; };
    // Trailing slashes go, even two of them, but "/" must survive because without its slash the
    // root would become an empty path.
    for (const Case &c : {Case{"/tmp/data/", "/tmp/data"}, Case{"/tmp/data//", "/tmp/data"}, Case{"/", "/"},
                          Case{"/tmp/data", "/tmp/data"}, Case{"", ""}}) {
        TAppExec e;
        e.SetExePath(QString::fromUtf8(c.set));
        EXPECT_EQ(e.ExePath(), QString::fromUtf8(c.stored)) << c.set;
    }
}

TEST(AppExecTest, TerminateEndsTheWaitWithMinusOne)
{
    TAppExec e;
    shell(e, QStringLiteral("sleep 30")).WaitType = wtExitCode;
    // The timer can fire only because this kind of wait runs the event loop. A shell's exit status
    // lies between 0 and 255, so the -1 below cannot come from the script.
    QTimer::singleShot(200, &e, [&e] { e.Terminate(); });
    e.Execute();
    EXPECT_EQ(e.ExitCode(), -1);
}

TEST(AppExecTest, TheEventLoopRunsWhileWaitingByExitCode)
{
    TAppExec e;
    shell(e, QStringLiteral("sleep 0.5")).WaitType = wtExitCode;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(20);
    e.Execute();
    EXPECT_EQ(e.ExitCode(), 0);
    // Half a second has room for about 25 ticks of 20 ms; asking for more than 2 leaves slack for
    // a busy machine.
    EXPECT_GT(ticks, 2);
}

TEST(AppExecTest, FailuresRaiseWithTheirCzechMessage)
{
    TAppExec missing;
    missing.ExeName = QStringLiteral("/nonexistent/velodanExp");
    missing.Wait = true;
    try {
        missing.Execute();
        FAIL() << "a missing program started";
    } catch (const EAppExecWinExec &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Systém nemůže nalézt uvedený soubor. (/nonexistent/velodanExp)"));
    }
    EXPECT_EQ(missing.ErrNo(), ENOENT);

    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("not-executable"));
    // Opening for writing creates an empty file without execute permission, and the temporary
    // QFile closes it at the end of the statement.
    QFile(plain).open(QIODevice::WriteOnly);
    TAppExec denied;
    denied.ExeName = plain;
    EXPECT_THROW(denied.Execute(), EAppExecWinExec);
    EXPECT_EQ(denied.ErrNo(), EACCES);

    TAppExec noFolder;
    shell(noFolder, QStringLiteral("exit 0"));
    // This folder is never created, so the start fails on the folder, with its own exception type,
    // although the program exists.
    noFolder.SetExePath(dir.filePath(QStringLiteral("gone")));
    try {
        noFolder.Execute();
        FAIL() << "started in a missing folder";
    } catch (const EAppExecChDir &e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("(%1)").arg(dir.filePath(QStringLiteral("gone")))))
            << e.message().toStdString();
    }
}

TEST(AppExecTest, WithoutWaitTheProgramRunsOnItsOwn)
{
    QTemporaryDir dir;
    const QString mark = dir.filePath(QStringLiteral("done"));
    {
        TAppExec e;
        shell(e, QStringLiteral("sleep 1; touch \"$1\""), {mark}).Wait = false;
        e.Execute();
        // The script sleeps for a second before it creates the mark, so a mark found here would
        // mean that Execute() had waited.
        EXPECT_FALSE(QFile::exists(mark));
    }
    // Our object is gone; the program is not.
    for (int i = 0; i < 200 && !QFile::exists(mark); ++i)
        QThread::msleep(50);
    // The loop polls for at most 200 · 50 ms = 10 s and ends as soon as the mark appears.
    EXPECT_TRUE(QFile::exists(mark));
}

TEST(AppExecTest, ClearForgetsProgramAndError)
{
    TAppExec e;
    e.ExeName = QStringLiteral("/nonexistent");
    e.ExeParams = {QStringLiteral("a")};
    e.SetExePath(QStringLiteral("/tmp"));
    e.ChangeDir = false;
    EXPECT_THROW(e.Execute(), EAppExecWinExec);
    e.Clear();
    // The cleared state is -1, distinct from the 0 that a successful run leaves.
    EXPECT_EQ(e.ErrNo(), -1);
    EXPECT_TRUE(e.ExeName.isEmpty());
    EXPECT_TRUE(e.ExePath().isEmpty());
    EXPECT_TRUE(e.ExeParams.isEmpty());
}
