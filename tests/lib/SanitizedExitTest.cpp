#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

// A sanitized program must end as soundly as it ran, wherever the heap put a
// plugin's thread-local block: the leak check at exit may report a leak, but
// never die on the runtime's own misreading of the block (which made the
// Czech pass red on one machine and green on the next).
TEST(SanitizedExit, APluginsThreadLocalBlockAnywhereLeavesTheLeakCheckSound)
{
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "only a build with the address sanitizer checks leaks at exit";
#endif
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The leak check on, as the test presets have it; both quarantines off,
    // so that a freed chunk is the next one handed out and the helper can
    // give the block the chunk it chose.
    const QString options = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               (options.isEmpty() ? QString() : options + u':') + QStringLiteral("detect_leaks=1:quarantine_size_mb=0:thread_local_quarantine_size_kb=0"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VELODAN_DYNAMIC_TLS_HELPER), {QStringLiteral(VELODAN_DYNAMIC_TLS_MODULE)});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 77)
        GTEST_SKIP() << "the allocator gave no chunk 16 bytes into a page";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    EXPECT_FALSE(err.contains(u"Tracer caught signal")) << err.toStdString();
}
