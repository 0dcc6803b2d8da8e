#include "TestMain.h"

#include <QCoreApplication>
#if defined(VELODAN_TEST_WIDGETS)
#include <QApplication>
#elif defined(VELODAN_TEST_GUI)
#include <QGuiApplication>
#endif
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

QString testDataPath(const QString &relative)
{
    return QStringLiteral(VELODAN_TEST_DATA_ROOT "/") + relative;
}

QByteArray readFileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

int main(int argc, char **argv)
{
    // Tests never touch the real user's settings: HOME and the XDG folders
    // point into a folder that disappears with the run.
    QTemporaryDir home;
    const QByteArray root = home.path().toLocal8Bit();
    setenv("HOME", root.constData(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").constData(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").constData(), 1);
    setenv("XDG_CACHE_HOME", (root + "/cache").constData(), 1);
    setenv("XDG_RUNTIME_DIR", (root + "/runtime").constData(), 1);
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

#if defined(VELODAN_TEST_WIDGETS)
    QApplication app(argc, argv);
#elif defined(VELODAN_TEST_GUI)
    QGuiApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
