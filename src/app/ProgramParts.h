#pragma once

#include <QStringList>

// Connects the windows of every subsystem into the shell: the project
// window's pages, the template editor, the pickers, the commands that only
// exist once all libraries are linked together, and the tables of the
// standards. The program calls it once its application object exists;
// the whole-program tests call it to start exactly what a user starts.
// False, with the reasons in errors, when a calculation window's table is
// broken: the program must not start then.
bool InstallProgramParts(QStringList &errors);
