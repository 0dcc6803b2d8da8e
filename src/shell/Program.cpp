#include "Program.h"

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
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QTranslator>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

class TProgramModules : public IStartupModules
{
public:
    ~TProgramModules() override
    {
        // Shut-down in the reverse order of creation; the synchronisation's
        // threads end before the windows and settings they report to.
        if (database)
            database->EndServer();
        delete main;
        tabulky04.reset();
        tabulky02.reset();
        delete _Ini;
        database.reset();
    }

    void ShowSplash() override
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        _About = new T_About;
        _About->show();
        _About->repaint();
        QCoreApplication::processEvents();
    }
    void HideSplash() override
    {
        delete _About.data();
        QApplication::restoreOverrideCursor();
    }
    bool Terminating() const override { return database && database->TerminateRequested(); }
    // The main window's caption carries the title; as the application's
    // display name it would be appended to every window's caption.
    void SetTitle(const QString &) override {}
    void CreateDatabase() override { database = std::make_unique<TDatabaseModule>(); }
    void CreateServer() override { database->CreateServer(); }
    void CreateIni() override { _Ini = new T_Ini; }
    void CreateMainWindow() override
    {
        TShellModules m;
        m.database = database.get();
        m.documents = &documents;
        m.settings = _Ini;
        m.editor = TemplateEditorService();
        m.openDialog = [](const QString &folder) {
            return QFileDialog::getOpenFileName(_MainVelodan, QStringLiteral("Otevřít"), folder,
                                                QStringLiteral("Výpočty Velodan (*.vdn);;Protokoly Velodan (*.vdp);;"
                                                               "Skripty SQL (*.sql *.vdsql);;Všechny soubory (*)"));
        };
        m.saveDialog = [](const QString &proposed) {
            return QFileDialog::getSaveFileName(_MainVelodan, QStringLiteral("Uložit jako"), proposed,
                                                QStringLiteral("Výpočty Velodan (*.vdn)"));
        };
        documents.saveDialog = m.saveDialog;
        documents.info = [](const QString &text) {
            if (_MainVelodan)
                _MainVelodan->Info(text);
        };
        main = new T_MainVelodan(m);
    }
    void CreateTables02() override { tabulky02 = std::make_unique<T_Tabulky02>(); }
    void CreateTables04() override { tabulky04 = std::make_unique<T_Tabulky04>(); }
    void CreateTempForm() override {}
    void CreateEditor() override {}

    std::unique_ptr<TDatabaseModule> database;
    TProjectDocuments documents;
    T_MainVelodan *main = nullptr;
    std::unique_ptr<T_Tabulky02> tabulky02;
    std::unique_ptr<T_Tabulky04> tabulky04;
};

int gSignalFd[2] = {-1, -1};

void onTerminate(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(gSignalFd[1], &c, 1);
}

} // namespace

int RunProgram(int argc, char **argv)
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

    const QStringList args = app.arguments().mid(1);
    if (!IsRestartStart(args) && RunningInstanceExists(kMainWindowClass)) {
        ActivateRunningInstance(kMainWindowClass, HandOverFiles(args, QDir::currentPath()));
        return kHandOverExitCode;
    }
    // Files handed over and end requests that arrive while the program is
    // still starting wait for the main window.
    QStringList pendingFiles;
    bool pendingClose = false;
    InstanceChannel channel;
    QObject::connect(&channel, &InstanceChannel::openRequested, &app, [&pendingFiles](const QStringList &files) {
        if (_MainVelodan)
            RunGuarded([&] { _MainVelodan->OpenHandedFiles(files); });
        else
            pendingFiles << files;
    });
    QObject::connect(&channel, &InstanceChannel::activateRequested, &app, [] {
        if (_MainVelodan && _MainVelodan->isVisible())
            _MainVelodan->SetToForeground();
    });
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

    // A request to end (a session that logs out, kill) closes the main
    // window as its close command does, so the open projects are offered
    // for saving and remembered for the next start.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalFd) == 0) {
        auto *notifier = new QSocketNotifier(gSignalFd[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [&pendingClose] {
            char c;
            [[maybe_unused]] const ssize_t n = ::read(gSignalFd[0], &c, 1);
            if (_MainVelodan && _MainVelodan->isVisible())
                _MainVelodan->close();
            else
                pendingClose = true;
        });
        std::signal(SIGTERM, onTerminate);
        std::signal(SIGHUP, onTerminate);
    }

    TProgramModules modules;
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1024, 768);
    if (!StartModules(args, modules, screenSize, AskUser))
        return 0;

    T_MainVelodan *main = modules.main;
    main->SetCommandLine(args + pendingFiles);
    main->show();
    // After the command line, which the first showing queued.
    if (pendingClose)
        QTimer::singleShot(0, main, [main] { main->close(); });
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);
    try {
        return app.exec();
    } catch (...) {
        return 0;
    }
}
