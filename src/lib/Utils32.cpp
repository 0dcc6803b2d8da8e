/*
 * Finds and activates a running instance in two steps that share the remembered class name, and
 * offers small path and display helpers.
 */
#include "Utils32.h"

#include "SingleInstance.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>

namespace {

QString &foundClass()
{
    static QString found;
    return found;
}

} // namespace

bool FindPrevInstance(const QString &WindowClass)
{
    const bool found = RunningInstanceExists(WindowClass);
    // A failed search clears the earlier result, so ActivatePrevInstance does nothing after it.
    foundClass() = found ? WindowClass : QString();
    return found;
}

void ActivatePrevInstance(bool Terminate)
{
    if (foundClass().isEmpty())
        return;
    ActivateRunningInstance(foundClass());
    if (Terminate)
        std::exit(255);
}

QString AddBackslashShort(const QString &Path)
{
    if (Path.size() >= 255 || Path.endsWith(u'\\'))
        return Path;
    return Path + u'\\';
}

int GetDisplayBitsPerPixel()
{
    // The cast fails for a plain QCoreApplication and for no application.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return 0;
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 0;
}
