#include "SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>

#include <pwd.h>
#include <unistd.h>

namespace {

QString uniqueClass()
{
    return QStringLiteral("T_Test") + QUuid::createUuid().toString(QUuid::Id128);
}

TEST(InstanceChannel, OnlyOneListenerPerClassAndTheNameIsFreedAfterIt)
{
    const QString cls = uniqueClass();
    EXPECT_FALSE(RunningInstanceExists(cls));

    auto first = std::make_unique<InstanceChannel>();
    ASSERT_TRUE(first->listen(cls));
    EXPECT_TRUE(RunningInstanceExists(cls));
    EXPECT_FALSE(RunningInstanceExists(uniqueClass()));

    InstanceChannel second;
    EXPECT_FALSE(second.listen(cls));

    first.reset();
    EXPECT_FALSE(RunningInstanceExists(cls));
    EXPECT_TRUE(second.listen(cls));
}

TEST(InstanceChannel, SocketLivesInTheUsersRuntimeFolder)
{
    const QString path = InstanceChannel::socketPath(QStringLiteral("T_MainVelodan / ../x"));
    EXPECT_TRUE(path.startsWith(QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR")))) << path.toStdString();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/velodan-T_MainVelodan______x.socket"))) << path.toStdString();
}

// Without a runtime folder of the user's own the channel falls back to a
// folder in the temporary one, which must not be one another user prepared.
TEST(InstanceChannel, TheFallbackFolderIsTheUsersOwnOrNone)
{
    QTemporaryDir shared, elsewhere;
    ASSERT_TRUE(shared.isValid() && elsewhere.isValid());
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray oldTmp = qgetenv("TMPDIR");
    // No runtime folder is set, and the one Qt would then make in the
    // temporary folder is taken by a file: Qt gives none.
    QFile(shared.path() + QStringLiteral("/runtime-") + QString::fromLocal8Bit(getpwuid(getuid())->pw_name))
        .open(QIODevice::WriteOnly);
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", shared.path().toLocal8Bit());
    const QString own = shared.path() + QStringLiteral("/velodan-%1").arg(getuid());
    const QString cls = uniqueClass();

    const QString path = InstanceChannel::socketPath(cls);
    const QFileInfo folder(own);
    const bool fresh = path.startsWith(own + u'/') && folder.isDir()
        && (folder.permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup)) == 0;

    // The same name taken beforehand by a link to a folder of someone else's.
    QDir(own).removeRecursively();
    QFile::link(elsewhere.path(), own);
    const QString linked = InstanceChannel::socketPath(cls);
    InstanceChannel channel;
    const bool listened = channel.listen(cls);

    qputenv("XDG_RUNTIME_DIR", oldRuntime);
    qputenv("TMPDIR", oldTmp);
    EXPECT_TRUE(fresh) << path.toStdString();
    EXPECT_TRUE(linked.isEmpty()) << linked.toStdString();
    EXPECT_FALSE(listened);
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
        << "a socket was made in the other user's folder";
}

} // namespace
