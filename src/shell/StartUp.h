#pragma once

#include "ShellServices.h"

#include <QSize>
#include <QString>
#include <QStringList>

// The window class the single-instance channel is named after.
inline const QString kMainWindowClass = QStringLiteral("T_MainVelodan");
inline const QString kProgramTitle = QStringLiteral("Výpočet požární bezpečnosti");
// Exit code of a second instance that handed over to the first.
constexpr int kHandOverExitCode = 255;

// False when an argument (upper-cased) contains "/NE" anywhere.
bool ResolutionCheckWanted(const QStringList &args);

// The screen-size question for a screen narrower than 1024 pixels; empty for
// a wide enough screen. The height is never tested.
QString ResolutionQuestion(QSize screen);

// A start by the database module's restart: "$$$" is the first argument,
// where the restart puts it in front of the arguments it passes on. Such a
// start runs beside the instance that is about to end.
bool IsRestartStart(const QStringList &args);

// The files a second instance hands over to the first: every argument that
// does not begin with "$" and names an existing file or folder, made absolute
// against workDir, in their order. Switches and missing names stay behind.
QStringList HandOverFiles(const QStringList &args, const QString &workDir);

// The modules and windows that the start-up creates, in the order StartModules
// calls them.
// The argument by which a program restarted after a database upgrade is
// told the upgraded file ("$DB=" and the file; the main window skips
// arguments that begin with "$"), and the file it names (the last one; empty
// without one).
QString DatabaseArgument(const QString &file);
QString DatabaseFromArguments(const QStringList &args);
// Args (a restart's command line) with File as its database argument in
// place of any earlier one; Args as they are for an empty File.
QStringList WithDatabaseArgument(QStringList args, const QString &file);

class IStartupModules
{
public:
    virtual ~IStartupModules() = default;
    virtual void ShowSplash() = 0;
    virtual void HideSplash() = 0;
    // The application is marked as terminating (a module asked the program
    // to end while it was created).
    virtual bool Terminating() const = 0;
    virtual void SetTitle(const QString &title) = 0;
    virtual void CreateDatabase() = 0;   // Tdm
    virtual void CreateServer() = 0;     // TServer: the server link of the database
    virtual void CreateIni() = 0;        // T_Ini
    virtual void CreateMainWindow() = 0; // T_MainVelodan
    virtual void CreateTables02() = 0;   // T_Tabulky02
    virtual void CreateTables04() = 0;   // T_Tabulky04, reuses a table of the first
    virtual void CreateTempForm() = 0;   // T_TempForm
    virtual void CreateEditor() = 0;     // T_Editor
    // What the table holders made did with the user's own tables they could
    // not use (each replaced by the shipped one), to be told once they are made.
    virtual QStringList TableNotices() const { return {}; }
    // The program's arguments, before any module is made.
    virtual void SetArguments(const QStringList &) {}
};

// The start-up between the unit initialisations and the message loop: the
// splash, the screen-size question (answered No: nothing is created), the
// title and the modules in their order; the splash goes whether or not the
// modules were all made. True when the message loop is to run. A module that
// fails is shown to the user with ask (a silent abort is not); the start ends
// with false when it is the database, the settings or the main window and
// goes on after a table holder, the temporary-window form or the editor.
bool StartModules(const QStringList &args, IStartupModules &modules, QSize screen,
                  const TAskProc &ask);
