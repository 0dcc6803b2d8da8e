#pragma once

// Running a command-line tool and comparing its output with a golden file.
//
// To write the golden files afresh from the tool's present output, run the
// tests with VELODAN_UPDATE_GOLDEN=1 in the environment, e.g.
//   VELODAN_UPDATE_GOLDEN=1 ctest --preset dev -R Golden
// and review the change of the golden files before committing it.

#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace golden {

struct ToolOutput
{
    int exitCode = -1;
    QByteArray out;
    QString err;
};

inline ToolOutput runTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    ToolOutput r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("the tool did not finish");
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

inline bool updating()
{
    return qEnvironmentVariable("VELODAN_UPDATE_GOLDEN") == QLatin1String("1");
}

// Empty when the output equals the golden file (or the golden file was just
// written); otherwise a message naming the first line that differs.
inline QString compare(const QByteArray &actual, const QString &goldenPath)
{
    QFile file(goldenPath);
    if (updating()) {
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(actual) != actual.size())
            return QStringLiteral("cannot write %1").arg(goldenPath);
        return QString();
    }
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("%1 is missing; run with VELODAN_UPDATE_GOLDEN=1 to write it").arg(goldenPath);
    const QByteArray expected = file.readAll();
    if (expected == actual)
        return QString();
    const QList<QByteArray> e = expected.split('\n');
    const QList<QByteArray> a = actual.split('\n');
    for (qsizetype i = 0; i < std::max(e.size(), a.size()); ++i) {
        const QByteArray el = i < e.size() ? e[i] : QByteArrayLiteral("(end of file)");
        const QByteArray al = i < a.size() ? a[i] : QByteArrayLiteral("(end of output)");
        if (el != al)
            return QStringLiteral("%1, line %2 differs:\n  golden: %3\n  output: %4")
                .arg(goldenPath)
                .arg(i + 1)
                .arg(QString::fromUtf8(el), QString::fromUtf8(al));
    }
    return QStringLiteral("%1 differs").arg(goldenPath);
}

} // namespace golden
