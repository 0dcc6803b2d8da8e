#pragma once

#include "DatabaseUi.h"
#include "ShellServices.h"

#include <QStringList>

#include <functional>
#include <memory>

class Tdm;
class tSyncSchedule;

// The construction database's questions as the program's message boxes and
// open dialog.
class TDatabaseDialogs : public IDatabaseUi
{
public:
    tAnswer AskYesNoCancel(const QString &text, const QString &caption) override;
    bool AskYesNo(const QString &text, const QString &caption) override;
    QString ChooseDatabaseFile(const QString &startFolder) override;
    void ShowInfo(const QString &text, const QString &caption) override;
    void ShowError(const QString &text, const QString &caption) override;

    // The question box; the program's own when empty (tests answer here).
    TAskProc ask;
    // The open dialog for a database file; a file dialog when empty.
    std::function<QString(const QString &startFolder)> chooseFile;

private:
    int show(const QString &caption, const QString &text, unsigned style) const;
};

// The construction database module of the program: the database (`Tdm`)
// and, made after it and ended before it, the synchronisation with the
// server.
class TDatabaseModule : public IDatabaseModule
{
public:
    TDatabaseModule();
    ~TDatabaseModule() override;

    // The server client, which starts connecting once the database is open.
    void CreateServer();
    // Stops the synchronisation and its threads (the first step of the
    // shut-down).
    void EndServer();
    Tdm &Dm() { return *m_dm; }
    tSyncSchedule *Sync() { return m_sync.get(); }
    TDatabaseDialogs &Dialogs() { return m_dialogs; }

    bool Enabled() const override;
    void SetInfoProc(std::function<void(const QString &)> proc) override;
    bool CreateNewDatabase(const QString &fileName) override;
    void OpenDatabase(const QString &fileName, int author) override;
    void InitUvod(const QString &templateFile) override;
    int SelectAsInteger(const QString &sql) override;
    void RunScript(const QString &sql, const QString &delimiter, bool triggersOff) override;
    void ExecScript(const QString &fileName) override;
    QStringList Log() const override;
    bool TerminateRequested() const override { return m_terminate; }
    // The command line of the program to start once this one has ended
    // (a database upgrade restarts it); empty when none is to start.
    QStringList PendingRestart() const { return m_restart; }
    // Starts a program with that command line; the program's own file by
    // default (tests replace it). Runs when the module goes, after the
    // database is closed.
    void SetRestartLauncher(std::function<void(const QStringList &)> launcher) { m_launch = std::move(launcher); }
    ISettingsDatabase *SettingsDatabase() override;
    QByteArray LoadUvod() override;

private:
    TDatabaseDialogs m_dialogs;
    // Declared in the order of creation: the schedule goes before the
    // database it works on.
    std::unique_ptr<Tdm> m_dm;
    std::unique_ptr<tSyncSchedule> m_sync;
    // The user kept the program running: no second one starts, and the
    // upgraded file is opened here.
    void cancelRestart();

    bool m_terminate = false;
    QStringList m_restart;
    std::function<void(const QStringList &)> m_launch;
    std::unique_ptr<ISettingsDatabase> m_settings;
};
