#pragma once

#include <QString>

#include <functional>

// The program's hint line: the short text that says what is being done
// ("Vytvářím požární úsek …", "Zpracovávám 2. úsek z 5 …"). The main window
// shows it in its status bar; a window that stands in front of the program
// during long work (the busy window) takes the hints over while it is shown
// and hands them back afterwards.
using tHintHandler = std::function<void(const QString &)>;

// Installs the handler of the program's hints and returns the one before.
tHintHandler SetHintHandler(tHintHandler handler);
// Shows Text where the current handler shows hints; nowhere without one.
void ShowAppHint(const QString &text);
