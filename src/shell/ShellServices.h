#pragma once

// What the shell needs of its neighbours: the construction database module,
// the project document and the template editor. The shell holds them only
// through these interfaces; the program connects the real modules, the tests
// their fakes.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class tDataFile;

// The construction database module (one per program).
class ISettingsDatabase;

class IDatabaseModule
{
public:
    virtual ~IDatabaseModule() = default;

    // The connection is open and usable.
    virtual bool Enabled() const = 0;
    // Receives the module's state texts ("Aktualizace...", "Chyba
    // aktualizace", empty to clear).
    virtual void SetInfoProc(std::function<void(const QString &)> proc) = 0;
    // Writes the shipped template database as fileName; false when its folder
    // cannot be made.
    virtual bool CreateNewDatabase(const QString &fileName) = 0;
    // Opens (and if need be upgrades) the database; may raise, and may ask
    // the program to end (it then calls TerminateApplication).
    virtual void OpenDatabase(const QString &fileName, int author) = 0;
    // Stores the introduction page from templateFile when none is stored.
    virtual void InitUvod(const QString &templateFile) = 0;
    virtual int SelectAsInteger(const QString &sql) = 0;
    virtual void RunScript(const QString &sql, const QString &delimiter, bool triggersOff) = 0;
    // Asks for confirmation and runs the script file.
    virtual void ExecScript(const QString &fileName) = 0;
    // The synchronisation log.
    virtual QStringList Log() const = 0;
    // The module asked the program to end (a schema upgrade that restarts
    // it, a database the user refused to use).
    virtual bool TerminateRequested() const = 0;
    // What the settings dialog edits of the database; none by default.
    virtual ISettingsDatabase *SettingsDatabase() { return nullptr; }
    // The introduction page "{UVOD}" of the text store as a document
    // stream; empty when there is none.
    virtual QByteArray LoadUvod() { return {}; }
};

// One open project: its data file, its file name, its changes and its saves.
class IProjectDocument
{
public:
    virtual ~IProjectDocument() = default;

    virtual tDataFile &Data() = 0;
    virtual QString FileName() const = 0;
    virtual void SetFileName(const QString &fileName) = 0;
    // The project has unsaved changes.
    virtual bool Zmena() const = 0;
    virtual void SetZmena(bool changed) = 0;
    // The file is held by another window or program: saving it asks for
    // another name.
    virtual bool ReadOnly() const = 0;
    // Saves the data under fileName; autoSave writes the autosave copy
    // instead and leaves the project file, its lock and the change flag alone.
    // A protocol file is never written. False when nothing was written.
    virtual bool SaveToFile(const QString &fileName, bool autoSave) = 0;
    // The autosave copy of fileName (of the project's file when empty).
    virtual QString AutoSaveFileName(const QString &fileName) const = 0;
    // Releases the lock and deletes the autosave copy; the document is done.
    // The window has asked about unsaved changes before.
    virtual void Close() = 0;
    // Receives the result list of each finished calculation of the selected
    // compartment: the short result's lines (ok), or the error's lines, as
    // the calculation wrote them (the window wraps them to its width).
    virtual void SetVysledekProc(std::function<void(bool ok, const QStringList &lines)> proc) = 0;
};

class IProjectDocumentFactory
{
public:
    virtual ~IProjectDocumentFactory() = default;
    // The project of fileName, after offering an autosave copy left behind;
    // a file that does not exist becomes a new project read from newFrom that
    // keeps fileName as its name. Raises when the file cannot be read, the
    // silent abort when the user declines to open a file in use.
    virtual std::unique_ptr<IProjectDocument> Open(const QString &fileName, const QString &newFrom) = 0;
    // The pattern a new project starts from in place of newFrom; empty for
    // the default settings.
    QString NewFileFrom;
};

// The template editor, as far as the shell starts it.
class ITemplateEditor
{
public:
    virtual ~ITemplateEditor() = default;
    virtual void SetOption(const QStringList &options) = 0;
    // Shows the editor modally over fileName; true when closed with OK.
    virtual bool EditTemplate(const QString &fileName) = 0;
};

// The template editor the program gives the main window (set at start-up;
// none in tools and tests).
ITemplateEditor *&TemplateEditorService();

// The busy window of long work ("Otevírám soubor"), set at start-up; none in
// tools and tests. Each opening is followed by one done.
struct TBusyWindow
{
    std::function<void(const QString &fileName)> opening;
    std::function<void()> done;
};
TBusyWindow &BusyWindowService();

// A question with the message-box style bits of ShowDialog.h; returns a
// modal result (mrYes, mrNo, mrCancel, …).
using TAskProc = std::function<int(const QString &caption, const QString &text, unsigned style)>;

// The program's question box.
int AskUser(const QString &caption, const QString &text, unsigned style);
