#include "Program.h"
#include "ProgramModules.h"

#include "About.h"
#include "CommonStartup.h"
#include "DatabaseModule.h"
#include "Functions.h"
#include "HelpDialog.h"
#include "Ini.h"
#include "MainWindow.h"
#include "ProjectDocuments.h"
#include "SingleInstance.h"
#include "SlotGuard.h"
#include "StartUp.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"

#include <QDir>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QProcess>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QTranslator>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int gSignalFd[2] = {-1, -1};

std::optional<QStringList> &restartAfterEnd()
{
    static std::optional<QStringList> arguments;
    return arguments;
}

void onTerminate(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(gSignalFd[1], &c, 1);
}

} // namespace

TEndSignals::TEndSignals(QObject *parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalFd) != 0)
        return;
    m_notifier = new QSocketNotifier(gSignalFd[0], QSocketNotifier::Read, this);
    QObject::connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char c;
        [[maybe_unused]] const ssize_t n = ::read(gSignalFd[0], &c, 1);
        // Kept by the main window until it can act on it; before the
        // window exists, here.
        if (_MainVelodan)
            _MainVelodan->RequestClose();
        else
            m_pending = true;
    });
    std::signal(SIGTERM, onTerminate);
    std::signal(SIGHUP, onTerminate);
}

TEndSignals::~TEndSignals()
{
    if (!m_notifier)
        return;
    delete m_notifier;
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    ::close(gSignalFd[0]);
    ::close(gSignalFd[1]);
    gSignalFd[0] = gSignalFd[1] = -1;
}

void ConnectInstanceChannel(InstanceChannel &channel, QStringList &pendingFiles)
{
    QObject::connect(&channel, &InstanceChannel::openRequested, &channel, [&pendingFiles](const QStringList &files) {
        if (_MainVelodan)
            RunGuarded([&] { _MainVelodan->OpenHandedFiles(files); });
        else
            pendingFiles << files;
    });
    QObject::connect(&channel, &InstanceChannel::activateRequested, &channel, [] {
        if (_MainVelodan && _MainVelodan->isVisible())
            _MainVelodan->SetToForeground();
    });
}

void RestartAfterEnd(const QStringList &arguments)
{
    restartAfterEnd().reset();
    if (!_MainVelodan)
        return;
    _MainVelodan->RequestClose([arguments](bool closed) {
        if (closed)
            restartAfterEnd() = arguments;
    });
}

std::optional<QStringList> TakeRestartAfterEnd()
{
    return std::exchange(restartAfterEnd(), std::nullopt);
}

void EndRun(InstanceChannel &channel, const std::optional<QStringList> &restart,
            const std::function<void(const QStringList &)> &launch)
{
    channel.close();
    if (!restart)
        return;
    if (launch)
        launch(*restart);
    else
        QProcess::startDetached(QCoreApplication::applicationFilePath(), *restart);
}

int RunProgram(int argc, char **argv, const TInstallParts &installParts)
{
    TGuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velodan"));
    // Qt's own dialogs (files, printing, colours) speak Czech as the rest of
    // the program does; without the Debian translations they stay English.
    QTranslator qtCeske;
    if (qtCeske.load(QLocale(QLocale::Czech, QLocale::CzechRepublic), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtCeske);
    InitCommonUnit();
    LoadHelpSubstitutions();
    if (installParts) {
        QStringList errors;
        if (!installParts(errors)) {
            std::fprintf(stderr, "%s\n", qPrintable(errors.join(QLatin1Char('\n'))));
            return 1;
        }
    }

    const QStringList args = app.arguments().mid(1);
    if (!IsRestartStart(args) && RunningInstanceExists(kMainWindowClass)) {
        ActivateRunningInstance(kMainWindowClass, HandOverFiles(args, QDir::currentPath()));
        return kHandOverExitCode;
    }
    // Files handed over and end requests that arrive while the program is
    // still starting wait for the main window.
    QStringList pendingFiles;
    InstanceChannel channel;
    ConnectInstanceChannel(channel, pendingFiles);
    if (!channel.listen(kMainWindowClass)) {
        // A restarted program waits for the ending instance to free the
        // channel.
        auto *retry = new QTimer(&channel);
        QObject::connect(retry, &QTimer::timeout, &channel, [&channel, retry] {
            if (channel.listen(kMainWindowClass))
                retry->deleteLater();
        });
        retry->start(1000);
    }

    int code = 0;
    {
        TEndSignals endSignals;

        TProgramModules modules;
        const QScreen *screen = QGuiApplication::primaryScreen();
        const QSize screenSize = screen ? screen->geometry().size() : QSize(1024, 768);
        if (!StartModules(args, modules, screenSize, AskUser))
            return 0;

        T_MainVelodan *main = modules.main;
        main->SetCommandLine(args + pendingFiles);
        main->show();
        // Acted on once the command line, which the first showing queued, is done.
        if (endSignals.Pending())
            main->RequestClose();
        QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);
        // Closing the main window ends the program, also when a window of its
        // own (a busy window of a work the close cut short) is still up, which
        // would keep the last-window rule from ever applying.
        QObject::connect(main, &T_MainVelodan::Closed, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        try {
            code = app.exec();
        } catch (...) {
            code = 0;
        }
    }
    // The modules are down (the database closed); a restart the user asked
    // for starts only now, with the channel free for it.
    EndRun(channel, TakeRestartAfterEnd());
    return code;
}
