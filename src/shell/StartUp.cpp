/*
 * Reads the program's start arguments and brings its modules up in a fixed order. The argument
 * functions keep no state; those for the database argument agree on one marker, so what
 * WithDatabaseArgument writes, DatabaseFromArguments reads back after a restart. StartModules
 * passes the arguments on, settles the screen question, and then creates the modules behind a
 * splash. Its result tells the caller whether to enter the message loop.
 */
#include "StartUp.h"

#include "Errors.h"
#include "Format.h"
#include "ShowDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

bool ResolutionCheckWanted(const QStringList &args)
{
    // A fixed locale makes the upper-casing independent of the system's, so "/ne" and "/NE" count
    // alike.
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    for (const QString &arg : args)
        if (czech.toUpper(arg).contains(QStringLiteral("/NE")))
            return false;
    return true;
}

QString ResolutionQuestion(QSize screen)
{
    // A width of 1023 asks, 1024 does not; the empty string tells StartModules there is nothing to
    // ask.
    if (screen.width() >= 1024)
        return QString();
    return QStringLiteral("Program byl navržen pro minimální rozlišení 1024x768.\r"
                          "V rozlišení %1x%2 nemusíte vidět vše potřebné.\r\r"
                          "Chcete přesto program spustit?")
        .arg(screen.width())
        .arg(screen.height());
}

bool IsRestartStart(const QStringList &args)
{
    return !args.isEmpty() && args.first() == QStringLiteral("$$$");
}

QStringList HandOverFiles(const QStringList &args, const QString &workDir)
{
    QStringList files;
    const QDir base(workDir);
    for (const QString &arg : args) {
        // An empty name would resolve to workDir itself, which exists, and the folder would be
        // handed over.
        if (arg.isEmpty() || arg.startsWith(u'$'))
            continue;
        // A relative name is looked up under workDir, an absolute one ignores it. With workDir
        // "C:/a", an existing "../b.vdn" is handed over as "C:/b.vdn".
        const QFileInfo info(base, arg);
        if (info.exists())
            files << QDir::cleanPath(info.absoluteFilePath());
    }
    return files;
}

namespace {

const QString kDatabaseMarker = QStringLiteral("$DB=");

} // namespace

QString DatabaseArgument(const QString &file)
{
    return kDatabaseMarker + file;
}

QString DatabaseFromArguments(const QStringList &args)
{
    // Searching from the end makes the last marker win. The index is signed, so an empty list
    // starts at -1 and the loop does not run.
    for (qsizetype i = args.size() - 1; i >= 0; --i)
        if (args[i].startsWith(kDatabaseMarker))
            return args[i].mid(kDatabaseMarker.size());
    return QString();
}

QStringList WithDatabaseArgument(QStringList args, const QString &file)
{
    if (file.isEmpty())
        return args;
    // Removing before appending leaves exactly one database argument. {"$$$", "$DB=a"} with file
    // "b" becomes {"$$$", "$DB=b"}: "$$$" keeps its first place, which IsRestartStart depends on.
    args.removeIf([](const QString &a) { return a.startsWith(kDatabaseMarker); });
    args << DatabaseArgument(file);
    return args;
}

namespace {

// Shows what went wrong, as the application shows an exception it caught; a
// silent abort says nothing.
void showFailure(const std::exception &e, const TAskProc &ask)
{
    if (dynamic_cast<const EAbort *>(&e))
        return;
    const auto *own = dynamic_cast<const Exception *>(&e);
    ask(kProgramTitle, own ? own->message() : QString::fromUtf8(e.what()), MB_OK | MB_ICONHAND);
}

} // namespace

bool StartModules(const QStringList &args, IStartupModules &modules, QSize screen,
                  const TAskProc &ask)
{
    modules.SetArguments(args);
    try {
        modules.ShowSplash();
        if (ResolutionCheckWanted(args)) {
            const QString question = ResolutionQuestion(screen);
            // Any answer but Yes ends the start, and No is the preselected button. The EAbort is
            // caught below, where the start ends without a message.
            if (!question.isEmpty()
                && ask(QStringLiteral("Pozor"), question, MB_YESNO | MB_ICONHAND | MB_DEFBUTTON2) != mrYes)
                throw EAbort(QString());
        }
        if (modules.Terminating()) {
            modules.HideSplash();
            return false;
        }
        modules.SetTitle(kProgramTitle);
    } catch (...) {
        return false;
    }
    // Declared before the modules are created, so its destructor hides the splash on each return
    // below, after any failure message has been answered.
    struct SplashGuard {
        IStartupModules &m;
        ~SplashGuard() { m.HideSplash(); }
    } guard{modules};
    // Without its database module, settings or main window the program
    // cannot run: the user is told why and the start ends.
    try {
        modules.CreateDatabase();
        modules.CreateServer();
        modules.CreateIni();
        modules.CreateMainWindow();
    } catch (const std::exception &e) {
        showFailure(e, ask);
        return false;
    } catch (...) {
        return false;
    }
    // A table holder that fails (a user's own table with a bad line) is
    // reported and the program runs on: what needs the table says so then.
    for (void (IStartupModules::*create)() : {&IStartupModules::CreateTables02, &IStartupModules::CreateTables04,
                                              &IStartupModules::CreateTempForm, &IStartupModules::CreateEditor}) {
        // The try sits inside the loop so that one failed step does not keep the next ones from
        // running.
        try {
            (modules.*create)();
        } catch (const std::exception &e) {
            showFailure(e, ask);
        } catch (...) {
        }
    }
    if (const QStringList notices = modules.TableNotices(); !notices.isEmpty())
        ask(kProgramTitle, notices.join(QStringLiteral("\r\n\r\n")), MB_OK | MB_ICONEXCLAMATION);
    // A module can have asked the program to end while it was created, so complete creation alone
    // does not start the message loop.
    return !modules.Terminating();
}
