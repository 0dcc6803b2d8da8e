#pragma once

#include <QString>

// Registers a file extension with the desktop: files ending in Ext get the
// MIME type named after TypeName (described by Description) and open with the
// program ExePath.
//
// On Linux the association is an XDG shared-MIME entry
// ($XDG_DATA_HOME/mime/packages/velodan-<type>.xml) and a hidden desktop entry
// ($XDG_DATA_HOME/applications/velodan-<type>.desktop) that runs ExePath with
// the file as its one argument. NotifyShell refreshes the desktop's MIME and
// application caches when their tools are installed. IconIndex has no meaning
// here: desktop entries name icons, not resources inside the program.
//
// Ext is the extension with its dot (".vdn"). False when an argument is
// unusable or anything cannot be written.
bool RegisterFileType(const QString &Ext, const QString &TypeName, const QString &Description,
                      bool NotifyShell, int IconIndex, const QString &ExePath);

// The MIME type name that RegisterFileType gives TypeName.
QString FileTypeMimeName(const QString &TypeName);
