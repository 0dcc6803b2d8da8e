#pragma once

#include <QString>
#include <QStringList>

// Kinds of file the program opens, by extension, whatever its letter case.
bool isProtocol(const QString &fileName);     // .vdp
bool IsScriptFile(const QString &fileName);   // .sql, .vdsql
bool IsTemplateFile(const QString &fileName); // .vdt, .vdi

// The start list of the command line: the arguments in order, without those
// that begin with "$", without empty ones and without scripts, which go to
// scripts in their order (they are run at once). Short names are expanded.
struct TCommandLine
{
    QStringList startList;
    QStringList scripts;
};
TCommandLine ParseCommandLine(const QStringList &args);

// What the first showing of the main window does.
enum class TStartAction { OpenDialog, OpenList, NewFile, Nothing };

// With no file named on the command line, the setting "Spuštění" decides
// (0 the open dialog, 1 the start list, 2 a new file, anything else
// nothing); with files, they are opened.
TStartAction StartActionFor(int namedFiles, int spusteni);

// Where the project embedded in a protocol is extracted: the folder "Data z
// protokolu" of the calculations folder, the protocol's name with ".vdn".
QString ProtocolProjectPath(const QString &workDir, const QString &protocol);
