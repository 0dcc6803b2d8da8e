#pragma once

// Runs one of the command-line tools as the user would and keeps what it
// printed.

#include <QProcess>
#include <QString>
#include <QStringList>

struct ToolResult
{
    // -1 when the tool did not end normally within the time allowed.
    int exitCode = -1;
    QString out;
    QString err;
};

inline ToolResult runTool(const QString &program, const QStringList &args, int timeoutMs = 60000)
{
    QProcess p;
    p.start(program, args);
    ToolResult r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("the tool did not finish");
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
