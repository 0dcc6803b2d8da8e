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
#include <QHash>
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

// What a suite costs, in seconds of a whole run under the sanitizers, from
// the table VELODAN_SHARD_COSTS names (lines "Suite seconds"; '#' starts a
// comment). A suite the table does not list costs its tests times the
// average cost of a listed test, so a new suite is balanced by its size until
// the table is measured again (scripts/shard-costs).
QHash<QString, double> measuredSuiteCosts()
{
    QHash<QString, double> costs;
    const QString path = qEnvironmentVariable("VELODAN_SHARD_COSTS");
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return costs;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).section(u'#', 0, 0).simplified();
        const QStringList fields = line.split(u' ');
        bool ok = false;
        const double seconds = fields.size() == 2 ? fields[1].toDouble(&ok) : 0;
        if (ok && seconds >= 0)
            costs.insert(fields[0], seconds);
    }
    return costs;
}

// A shard of a test executable run in several processes
// (VELODAN_TOTAL_SHARDS, VELODAN_SHARD_INDEX) runs whole suites: the tests of
// a suite share what its SetUpTestSuite or a static fixture made once (a
// report several tests read), which GoogleTest's own sharding, test by test
// in turn, would spread over every process. The suites are dealt out by
// their measured cost, dearest first, each to the shard with the least cost
// so far (ties: the lower shard; equal costs: the suite's name), so the
// shards end at about the same time; without a table each suite costs its
// number of tests. Every shard deals alike, so each suite runs in exactly one.
std::vector<int> shardOfSuites(const ::testing::UnitTest &unit, int total)
{
    const QHash<QString, double> measured = measuredSuiteCosts();
    double measuredSeconds = 0;
    int measuredTests = 0;
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const ::testing::TestSuite &suite = *unit.GetTestSuite(i);
        const auto found = measured.constFind(QString::fromUtf8(suite.name()));
        if (found != measured.cend() && suite.total_test_count() > 0) {
            measuredSeconds += *found;
            measuredTests += suite.total_test_count();
        }
    }
    const double perTest = measuredTests > 0 ? measuredSeconds / measuredTests : 1.0;
    struct Suite {
        int index;
        QString name;
        double cost;
    };
    std::vector<Suite> suites;
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const ::testing::TestSuite &suite = *unit.GetTestSuite(i);
        const QString name = QString::fromUtf8(suite.name());
        suites.push_back({i, name, measured.value(name, suite.total_test_count() * perTest)});
    }
    std::sort(suites.begin(), suites.end(), [](const Suite &a, const Suite &b) {
        return a.cost != b.cost ? a.cost > b.cost : a.name < b.name;
    });
    std::vector<double> load(size_t(total), 0.0);
    std::vector<int> shard(suites.size(), 0);
    for (const Suite &s : suites) {
        const auto least = std::min_element(load.begin(), load.end());
        *least += s.cost;
        shard[size_t(s.index)] = int(least - load.begin());
    }
    return shard;
}

void keepSuitesTogether()
{
    const int total = qEnvironmentVariableIntValue("VELODAN_TOTAL_SHARDS");
    const int index = qEnvironmentVariableIntValue("VELODAN_SHARD_INDEX");
    if (total < 2 || index < 0 || index >= total)
        return;
    const ::testing::UnitTest &unit = *::testing::UnitTest::GetInstance();
    const std::vector<int> shard = shardOfSuites(unit, total);
    QStringList other;
    for (int i = 0; i < unit.total_test_suite_count(); ++i)
        if (shard[size_t(i)] != index)
            other << QString::fromUtf8(unit.GetTestSuite(i)->name()) + QStringLiteral(".*");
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
