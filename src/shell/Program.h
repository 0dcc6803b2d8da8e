#pragma once

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

// Connects the parts of the program that the shell cannot name itself;
// false, with the reasons, when the program must not start.
using TInstallParts = std::function<bool(QStringList &errors)>;

// The program's entry: the unit initialisations, the single-instance check,
// the start-up, the message loop and the shut-down. installParts runs once
// the application object exists (the tables beside the program are found
// through it). Returns the exit code.
int RunProgram(int argc, char **argv, const TInstallParts &installParts);

class InstanceChannel;

// A start of the program anew once this run has ended (the database
// window's layout reset asks for one). The main window closes as its close
// command does; only when the program has ended and released its
// single-instance channel does the new one start, so that it does not meet
// this one and hand its start over to it. A close the user refuses (Storno
// at a question to save) drops the restart.
void RestartAfterEnd(const QStringList &arguments);
// The arguments of the restart the ended run asked for, taken; nothing when
// it asked for none.
std::optional<QStringList> TakeRestartAfterEnd();
// The run's last step: Channel is released, then Restart, when there is
// one, is started through Launch (the program's own file when empty).
void EndRun(InstanceChannel &channel, const std::optional<QStringList> &restart,
            const std::function<void(const QStringList &)> &launch = {});
// What a later start of the program hands over through Channel reaches this
// one: its files are opened (kept in PendingFiles while the main window does
// not exist yet), then the main window comes to the front.
void ConnectInstanceChannel(InstanceChannel &channel, QStringList &pendingFiles);

// A request to end from outside (a session that logs out, kill: SIGTERM and
// SIGHUP) closes the main window as its close command does, so the open
// projects are offered for saving and remembered for the next start. The
// signal only writes to a pipe; the request is acted on in the event loop.
// One at a time; the default handling is back once it is destroyed.
class TEndSignals : public QObject
{
public:
    explicit TEndSignals(QObject *parent = nullptr);
    ~TEndSignals() override;
    // A request came before the main window existed.
    bool Pending() const { return m_pending; }

private:
    class QSocketNotifier *m_notifier = nullptr;
    bool m_pending = false;
};
