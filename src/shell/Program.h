#pragma once

#include <QStringList>

#include <functional>

// Connects the parts of the program that the shell cannot name itself;
// false, with the reasons, when the program must not start.
using TInstallParts = std::function<bool(QStringList &errors)>;

// The program's entry: the unit initialisations, the single-instance check,
// the start-up, the message loop and the shut-down. installParts runs once
// the application object exists (the tables beside the program are found
// through it). Returns the exit code.
int RunProgram(int argc, char **argv, const TInstallParts &installParts);
