#pragma once

#include "Errors.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class QProcess;

class EAppExec : public Exception
{
public:
    using Exception::Exception;
};

// The working folder of the program to start does not exist.
class EAppExecChDir : public EAppExec
{
public:
    using EAppExec::EAppExec;
};

// The program could not be started.
class EAppExecWinExec : public EAppExec
{
public:
    using EAppExec::EAppExec;
};

enum TWaitType { wtProcess, wtExitCode };

// Starts another program with an argument vector (never through a shell, so
// an argument holding blanks or quotes reaches the program as it is) and,
// when asked, waits for it: blocking, or with the event loop running so that
// the windows stay responsive while the program works.
class TAppExec : public QObject
{
    Q_OBJECT

public:
    explicit TAppExec(QObject *parent = nullptr);
    ~TAppExec() override;

    QString ExeName;
    QStringList ExeParams;
    // Change to ExePath before starting: only the started program gets it as
    // its working folder; ours stays where it is.
    bool ChangeDir = true;
    bool Wait = false;
    TWaitType WaitType = wtProcess;

    QString ExePath() const { return m_exePath; }
    // Stored without a trailing "/" unless it is the root alone.
    void SetExePath(const QString &path);

    // The system error number of the last failed start; 0 after a run, -1
    // before any.
    int ErrNo() const { return m_errNo; }
    int ExitCode() const { return m_exitCode; }

    // Starts the program. With Wait it returns once the program ended (its
    // exit code in ExitCode; -1 when Terminate ended it or it crashed), or,
    // waiting by wtExitCode, when the application quits. Raises
    // EAppExecChDir or EAppExecWinExec with a Czech message.
    void Execute();
    // Ends the started program, if one is known, and forgets it.
    void Terminate();
    // ErrNo := -1; ExeName, ExePath and ExeParams emptied.
    void Clear();
    // The message for ErrNo.
    QString GetErrorString() const;

private:
    void forget();

    QString m_exePath;
    int m_errNo = -1;
    int m_exitCode = 0;
    QPointer<QProcess> m_process;
    bool m_terminated = false;
    // A program started without Wait.
    qint64 m_pid = 0;
};
