#include "TestMain.h"

#include <QCoreApplication>
#if defined(VELODAN_TEST_WIDGETS)
#include <QApplication>
#elif defined(VELODAN_TEST_GUI)
#include <QGuiApplication>
#endif
#include <QDir>
#include <QStringList>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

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

namespace {

QStringList &localeFreeSuites()
{
    static QStringList suites;
    return suites;
}

// In a pass that leaves the locale-free suites out, the filter given is
// narrowed by them.
void leaveOutLocaleFreeSuites()
{
    if (qEnvironmentVariable("VELODAN_LOCALE_FREE") != QLatin1String("skip") || localeFreeSuites().isEmpty())
        return;
    QStringList patterns;
    for (const QString &suite : std::as_const(localeFreeSuites()))
        patterns << suite + QStringLiteral(".*");
    std::string filter = GTEST_FLAG_GET(filter);
    filter += filter.find('-') == std::string::npos ? "-" : ":";
    filter += patterns.join(u':').toStdString();
    GTEST_FLAG_SET(filter, filter);
    std::printf("Locale-free suites left out of this pass: %s\n", patterns.join(QStringLiteral(", ")).toUtf8().constData());
}

// A shard of a test executable run in several processes
// (VELODAN_TOTAL_SHARDS, VELODAN_SHARD_INDEX) runs whole suites: the tests of
// a suite share what its SetUpTestSuite or a static fixture made once (a
// report several tests read), which GoogleTest's own sharding, test by test
// in turn, would spread over every process. Each suite goes to the shard
// with the fewest tests so far, in the order the suites were registered.
void keepSuitesTogether()
{
    const int total = qEnvironmentVariableIntValue("VELODAN_TOTAL_SHARDS");
    const int index = qEnvironmentVariableIntValue("VELODAN_SHARD_INDEX");
    if (total < 2 || index < 0 || index >= total)
        return;
    const ::testing::UnitTest &unit = *::testing::UnitTest::GetInstance();
    std::vector<int> tests(size_t(total), 0);
    QStringList other;
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const ::testing::TestSuite &suite = *unit.GetTestSuite(i);
        const auto least = std::min_element(tests.begin(), tests.end());
        *least += suite.total_test_count();
        if (least - tests.begin() != index)
            other << QString::fromUtf8(suite.name()) + QStringLiteral(".*");
    }
    if (other.isEmpty())
        return;
    std::string filter = GTEST_FLAG_GET(filter);
    filter += filter.find('-') == std::string::npos ? "-" : ":";
    filter += other.join(u':').toStdString();
    GTEST_FLAG_SET(filter, filter);
}

} // namespace

bool RegisterLocaleFreeSuite(const char *suite)
{
    localeFreeSuites() << QString::fromUtf8(suite);
    return true;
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
    keepSuitesTogether();
    leaveOutLocaleFreeSuites();
    return RUN_ALL_TESTS();
}
