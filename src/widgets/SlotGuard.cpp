/*
 * Ends exceptions at the edge of slots and event delivery and turns them into messages. RunGuarded
 * and the application's notify catch whatever escapes and hand over to ShowCurrentException, which
 * rethrows it to sort it by type. The text then goes through show to the installed display, else
 * to the message dialog, else, without a QApplication, to the log.
 */
#include "SlotGuard.h"

#include "Errors.h"
#include "ShowDialog.h"

#include <QtDebug>

namespace {

TExceptionDisplay &exceptionDisplay()
{
    // Built on the first call, so a setter may run before the other statics of the program exist.
    static TExceptionDisplay display;
    return display;
}

QString &applicationTitle()
{
    static QString title;
    return title;
}

void show(const QString &message)
{
    if (exceptionDisplay())
        exceptionDisplay()(message);
    else if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        ShowDialogMessage(ApplicationTitle(), message, QString(),
                          MB_OK | MB_ICONHAND);
    else
        qWarning().noquote() << message;
}

} // namespace

void SetApplicationTitle(const QString &title)
{
    applicationTitle() = title;
}

QString ApplicationTitle()
{
    return applicationTitle().isEmpty() ? QApplication::applicationDisplayName() : applicationTitle();
}

void SetExceptionDisplay(TExceptionDisplay display)
{
    exceptionDisplay() = std::move(display);
}

void ShowCurrentException()
{
    try {
        // Needs an exception in handling: a bare throw outside a catch block ends the program.
        throw;
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        show(e.message());
    } catch (const std::exception &e) {
        show(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        show(QStringLiteral("Neznámá chyba"));
    }
}

bool RunGuarded(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (...) {
        ShowCurrentException();
        return false;
    }
}

TGuardedApplication::TGuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool TGuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentException();
        // The event counts as not handled.
        return false;
    }
}
