#include "SingleInstance.h"

#include <QUuid>

#include <gtest/gtest.h>

#include <memory>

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

} // namespace
