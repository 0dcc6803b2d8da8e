#pragma once

#include <QString>
#include <QStringList>

// The programs the desktop has installed for a kind of file, found as the
// desktop itself finds them when the user has chosen no default: the
// applications folders of $XDG_DATA_HOME and $XDG_DATA_DIRS, in that order,
// each through its "mimeinfo.cache" and, where a folder has none, through
// the "MimeType" lines of its desktop entries. An entry that is hidden, is
// no application, runs in a terminal or whose "TryExec" program is missing
// is passed over.

// The desktop entry files installed for MimeType, in the desktop's order.
QStringList InstalledApplicationsFor(const QString &mimeType);

// The command line of a desktop entry's "Exec" value for File, as an
// argument vector: the value is split by the entry format's quoting rules,
// its field codes are filled in (%f, %F, %u, %U with the file, %c with the
// entry's name, %k with the entry's path, %% with "%"; the others go), and
// the file goes last when the value names it nowhere. Empty when the value
// cannot be read.
QStringList DesktopEntryCommand(const QString &exec, const QString &file, const QString &name = QString(),
                                const QString &entryPath = QString());

// Starts the first installed program for the kind of File with File as its
// argument, without a shell; false when none is installed or none started.
bool OpenWithInstalledApplication(const QString &file);
