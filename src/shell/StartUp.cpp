#include "StartUp.h"

#include "Errors.h"
#include "Format.h"
#include "ShowDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

bool ResolutionCheckWanted(const QStringList &args)
{
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    for (const QString &arg : args)
        if (czech.toUpper(arg).contains(QStringLiteral("/NE")))
            return false;
    return true;
}

QString ResolutionQuestion(QSize screen)
{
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
        if (arg.isEmpty() || arg.startsWith(u'$'))
            continue;
        const QFileInfo info(base, arg);
        if (info.exists())
            files << QDir::cleanPath(info.absoluteFilePath());
    }
    return files;
}

bool StartModules(const QStringList &args, IStartupModules &modules, QSize screen,
                  const TAskProc &ask)
{
    try {
        modules.ShowSplash();
        if (ResolutionCheckWanted(args)) {
            const QString question = ResolutionQuestion(screen);
            if (!question.isEmpty()
                && ask(QStringLiteral("Pozor"), question, MB_YESNO | MB_ICONHAND | MB_DEFBUTTON2) != mrYes)
                throw EAbort(QString());
        }
        if (modules.Terminating()) {
            modules.HideSplash();
            return false;
        }
        modules.SetTitle(kProgramTitle);
        struct SplashGuard {
            IStartupModules &m;
            ~SplashGuard() { m.HideSplash(); }
        } guard{modules};
        modules.CreateDatabase();
        modules.CreateServer();
        modules.CreateIni();
        modules.CreateMainWindow();
        modules.CreateTables02();
        modules.CreateTables04();
        modules.CreateTempForm();
        modules.CreateEditor();
    } catch (...) {
        return false;
    }
    return !modules.Terminating();
}
