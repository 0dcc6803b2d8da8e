#pragma once

#include <QString>
#include <QStringList>

class TSysInfo;

// One file type the program registers on request.
struct TProgramFileType {
    const char *ext;
    const char *className;
    const char *description;
    int icon;
};
extern const TProgramFileType kProgramFileTypes[5];

// Registers the program's file types for the user: a shared-MIME type, a
// desktop entry, an icon of its own for each, and the entry as the type's
// default application (xdg-mime default, started with an argument vector).
// False at the first failure.
bool RegisterProgramFileTypes(const QString &exePath);

// The argument vector of xdg-email that opens a new message with the
// template attached.
QStringList SendTemplateArguments(const QString &templateFile);

// The text of "O počítači...".
QString ComputerInfoText(const TSysInfo &info);
