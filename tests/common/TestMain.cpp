#include "TestMain.h"

#include <QCoreApplication>
#if defined(VELODAN_TEST_WIDGETS)
#include <QApplication>
#elif defined(VELODAN_TEST_GUI)
#include <QGuiApplication>
#endif
#include <QDir>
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
    // Tests never touch the real user's settings, nor the machine's: HOME and
    // every XDG folder, the system-wide ones included (a developer's own
    // /etc/xdg/velodan/registry.conf would change what a test reads), point
    // into a folder that disappears with the run. The folders exist, and the
    // runtime folder is private, as a desktop session has them.
    QTemporaryDir home;
    const QByteArray root = home.path().toLocal8Bit();
    const struct {
        const char *variable;
        const char *folder;
    } folders[] = {
        {"XDG_CONFIG_HOME", "/config"},
        {"XDG_DATA_HOME", "/data"},
        {"XDG_CACHE_HOME", "/cache"},
        {"XDG_STATE_HOME", "/state"},
        {"XDG_RUNTIME_DIR", "/runtime"},
        {"XDG_CONFIG_DIRS", "/etc-xdg"},
        {"XDG_DATA_DIRS", "/usr-share"},
    };
    setenv("HOME", root.constData(), 1);
    for (const auto &f : folders) {
        const QByteArray path = root + f.folder;
        QDir().mkpath(QString::fromLocal8Bit(path));
        setenv(f.variable, path.constData(), 1);
    }
    QFile::setPermissions(QString::fromLocal8Bit(root + "/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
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
