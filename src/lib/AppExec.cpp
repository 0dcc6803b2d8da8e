#include "AppExec.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <signal.h>
#include <unistd.h>
#include <cstring>

namespace {

// Why QProcess could not start the program, as an errno value: QProcess
// only says that it failed.
int startErrno(const QString &exe)
{
    QString path = exe;
    if (!exe.contains(u'/')) {
        path = QStandardPaths::findExecutable(exe);
        if (path.isEmpty())
            return ENOENT;
    }
    const QFileInfo info(path);
    if (!info.exists())
        return ENOENT;
    if (info.isDir() || !info.isExecutable())
        return EACCES;
    return ENOEXEC;
}

// Ends the program with whatever it started itself (an export script's own
// tools), which sit in its process group.
void killTree(QProcess *p)
{
    if (p->state() == QProcess::NotRunning)
        return;
    if (const qint64 pid = p->processId(); pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
    p->kill();
    p->waitForFinished(3000);
}

} // namespace

TAppExec::TAppExec(QObject *parent) : QObject(parent) {}

TAppExec::~TAppExec()
{
    // A program we wait for is ours; one started to run on its own is not.
    if (m_process) {
        m_process->disconnect(this);
        killTree(m_process);
        delete m_process;
    }
}

void TAppExec::SetExePath(const QString &path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    m_exePath = p;
}

void TAppExec::Clear()
{
    m_errNo = -1;
    ExeName.clear();
    m_exePath.clear();
    ExeParams.clear();
}

QString TAppExec::GetErrorString() const
{
    switch (m_errNo) {
    case 0: return QStringLiteral("Operace byla úspěšně dokončena.");
    case ENOENT: return QStringLiteral("Systém nemůže nalézt uvedený soubor.");
    case EACCES: return QStringLiteral("Přístup byl odepřen.");
    case ENOEXEC: return QStringLiteral("Soubor nelze spustit.");
    case -1: return QString();
    default: return QString::fromLocal8Bit(std::strerror(m_errNo));
    }
}

void TAppExec::forget()
{
    if (m_process) {
        m_process->disconnect(this);
        m_process->deleteLater();
        m_process.clear();
    }
}

void TAppExec::Execute()
{
    auto *process = new QProcess(this);
    process->setProgram(ExeName);
    process->setArguments(ExeParams);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setInputChannelMode(QProcess::ForwardedInputChannel);
    if (ChangeDir && !m_exePath.isEmpty()) {
        if (!QFileInfo(m_exePath).isDir()) {
            delete process;
            throw EAppExecChDir(QStringLiteral("%1 (%2)")
                                    .arg(QStringLiteral("Systém nemůže nalézt uvedenou cestu."),
                                         QDir::toNativeSeparators(m_exePath)));
        }
        process->setWorkingDirectory(m_exePath);
    }
    m_terminated = false;
    m_pid = 0;
    if (!Wait) {
        // Runs on its own, also after we are gone.
        qint64 pid = 0;
        const bool started = process->startDetached(&pid);
        delete process;
        if (!started) {
            m_errNo = startErrno(ExeName);
            throw EAppExecWinExec(QStringLiteral("%1 (%2)").arg(GetErrorString(), ExeName));
        }
        m_pid = pid;
        return;
    }
    m_process = process;
    // A group of its own, so that Terminate reaches the program's children.
    process->setChildProcessModifier([] { ::setpgid(0, 0); });
    process->start();
    if (!process->waitForStarted(-1)) {
        m_errNo = startErrno(ExeName);
        forget();
        throw EAppExecWinExec(QStringLiteral("%1 (%2)").arg(GetErrorString(), ExeName));
    }

    m_exitCode = 0;
    if (WaitType == wtProcess) {
        process->waitForFinished(-1);
    } else if (process->state() != QProcess::NotRunning) {
        const QPointer<TAppExec> self(this);
        QEventLoop loop;
        connect(process, &QProcess::finished, &loop, &QEventLoop::quit);
        connect(process, &QObject::destroyed, &loop, &QEventLoop::quit);
        connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
        if (QCoreApplication *app = QCoreApplication::instance())
            connect(app, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
        loop.exec();
        if (!self)
            return; // whoever owned us is gone; nobody reads the result
    }
    if (m_terminated || !m_process || m_process != process) {
        m_exitCode = -1;
    } else if (process->state() != QProcess::NotRunning) {
        // The application is ending: the program goes with it.
        killTree(process);
        m_exitCode = -1;
    } else {
        m_exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    }
    m_errNo = 0;
    if (m_process == process)
        forget();
}

void TAppExec::Terminate()
{
    if (m_pid > 0) {
        ::kill(pid_t(m_pid), SIGKILL);
        m_pid = 0;
    }
    if (!m_process)
        return;
    m_terminated = true;
    QProcess *p = m_process;
    m_process.clear();
    p->disconnect(this);
    killTree(p);
    // The waiting loop learns of it through the destruction.
    p->deleteLater();
}
