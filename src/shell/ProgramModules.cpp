#include "ProgramModules.h"

#include "About.h"
#include "Ini.h"
#include "PrintOptions.h"
#include "Wizard.h"

#include <QApplication>
#include <QFileDialog>

QString ProgramOpenDialog(const QString &folder)
{
    return QFileDialog::getOpenFileName(_MainVelodan, QStringLiteral("Otevřít"), folder,
                                        QStringLiteral("Výpočty Velodan (*.vdn);;Protokoly Velodan (*.vdp);;"
                                                       "Skripty SQL (*.sql *.vdsql);;Všechny soubory (*)"));
}

QString ProgramSaveDialog(const QString &proposed)
{
    QString filter = kProjectFilter;
    const QString chosen = QFileDialog::getSaveFileName(_MainVelodan, QStringLiteral("Uložit jako"), proposed,
                                                        kProjectFilter + QStringLiteral(";;") + kPatternFilter, &filter);
    return SaveNameWithExtension(chosen, filter);
}

TProgramModules::TProgramModules()
    : openDialog(ProgramOpenDialog)
    , saveDialog(ProgramSaveDialog)
{
}

TProgramModules::~TProgramModules()
{
    // Shut-down in the reverse order of creation; the synchronisation's
    // threads end before the windows and settings they report to.
    if (database)
        database->EndServer();
    delete main;
    tabulky04.reset();
    tabulky02.reset();
    delete _Ini;
    database.reset();
}

void TProgramModules::ShowSplash()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    _About = new T_About;
    _About->show();
    _About->repaint();
    QCoreApplication::processEvents();
}

void TProgramModules::HideSplash()
{
    delete _About.data();
    QApplication::restoreOverrideCursor();
}

bool TProgramModules::Terminating() const
{
    return database && database->TerminateRequested();
}

void TProgramModules::CreateDatabase()
{
    database = std::make_unique<TDatabaseModule>();
}

void TProgramModules::CreateServer()
{
    database->CreateServer();
}

void TProgramModules::CreateIni()
{
    _Ini = new T_Ini;
    // What the user ticked last time, before anything is printed.
    PrintOptions().Read();
}

void TProgramModules::CreateMainWindow()
{
    TShellModules m;
    m.database = database.get();
    m.documents = &documents;
    m.settings = _Ini;
    m.editor = TemplateEditorService();
    m.openDialog = openDialog;
    m.saveDialog = saveDialog;
    documents.saveDialog = m.saveDialog;
    documents.info = [](const QString &text) {
        if (_MainVelodan)
            _MainVelodan->Info(text);
    };
    main = new T_MainVelodan(m);
}

void TProgramModules::CreateTables02()
{
    tabulky02 = std::make_unique<T_Tabulky02>();
}

void TProgramModules::CreateTables04()
{
    tabulky04 = std::make_unique<T_Tabulky04>();
}
