#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

class QWidget;

// The one place where an exception ends: at the edge of a slot or an event
// handler. The message of the program's own exceptions (and of any other
// standard exception) is shown to the user; the silent abort is swallowed.
// Returns true when Action ran to its end.
bool RunGuarded(const std::function<void()> &action);

// The caption of the program's message boxes that name no caption of their
// own (the application's title once the program has set it; the
// application's name before that).
void SetApplicationTitle(const QString &title);
QString ApplicationTitle();

// Shows the message of the exception being handled (call it from a catch
// block); the silent abort shows nothing.
void ShowCurrentException();

// How the guard shows a message; by default the message dialog, tests may
// install a recorder.
using TExceptionDisplay = std::function<void(const QString &message)>;
void SetExceptionDisplay(TExceptionDisplay display);

// An application whose event delivery is guarded, so that no exception from
// any slot or event handler reaches the event loop.
class TGuardedApplication : public QApplication
{
public:
    TGuardedApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
