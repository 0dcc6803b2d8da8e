#pragma once

#include "DatabaseModule.h"
#include "MainWindow.h"
#include "ProjectDocuments.h"
#include "StartUp.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"

#include <functional>
#include <memory>

// The modules the program creates at start-up, in StartModules' order, and
// destroys in reverse at shut-down. The program's entry owns one; the
// whole-program tests own one too, so they start what the user starts.
// The system's file dialogs of "Otevřít..." and "Uložit jako" (the latter
// answers the name with the extension of the chosen filter).
QString ProgramOpenDialog(const QString &folder);
QString ProgramSaveDialog(const QString &proposed);

class TProgramModules : public IStartupModules
{
public:
    TProgramModules();
    ~TProgramModules() override;

    void ShowSplash() override;
    void HideSplash() override;
    bool Terminating() const override;
    // The title captions the program's error boxes. The main window's
    // caption carries it itself; as the application's display name it
    // would be appended to every window's caption.
    void SetTitle(const QString &title) override;
    void CreateDatabase() override;
    void CreateServer() override;
    void CreateIni() override;
    void CreateMainWindow() override;
    void CreateTables02() override;
    void CreateTables04() override;
    void CreateTempForm() override {}
    void CreateEditor() override {}
    QStringList TableNotices() const override;
    void SetArguments(const QStringList &args) override { arguments = args; }

    // The file dialogs of "Otevřít..." and "Uložit jako"; the system's by
    // default, set before the main window is created.
    std::function<QString(const QString &folder)> openDialog;
    std::function<QString(const QString &proposed)> saveDialog;

    // The program's arguments (a restart names the database to open).
    QStringList arguments;
    std::unique_ptr<TDatabaseModule> database;
    TProjectDocuments documents;
    T_MainVelodan *main = nullptr;
    std::unique_ptr<T_Tabulky02> tabulky02;
    std::unique_ptr<T_Tabulky04> tabulky04;
};
