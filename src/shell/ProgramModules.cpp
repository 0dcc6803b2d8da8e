/*
 * Builds and tears down the program's long-lived parts and runs its Open and Save As dialogs. The
 * start-up steps are called one at a time from outside, and each leaves its result in a member or
 * a global pointer that later steps pick up. CreateDatabase therefore has to come before
 * CreateServer, and both it and CreateIni before CreateMainWindow, which hands the database and
 * settings on as plain pointers. The destructor takes the parts down so that what others point to
 * outlives them.
 */
#include "ProgramModules.h"

#include "About.h"
#include "Ini.h"
#include "PrintOptions.h"
#include "SlotGuard.h"
#include "Wizard.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

namespace {

// The open dialog's listing without the folders of older versions.
class THistoryHidden : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    // A row is dropped when it is a folder and its name passes IsHistoryFolderName; a plain file
    // of such a name stays listed. Over a source model that is not a QFileSystemModel the cast
    // gives null and every row is kept.
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        const auto *files = qobject_cast<QFileSystemModel *>(sourceModel());
        const QModelIndex index = sourceModel()->index(row, 0, parent);
        return !(files && files->isDir(index) && IsHistoryFolderName(files->fileName(index)));
    }
};

} // namespace

// Cancelling gives an empty string. Otherwise the first selected file goes through
// OpenNameWithExtension together with the filter in force.
QString ProgramOpenDialog(const QString &folder)
{
    QFileDialog dialog(_MainVelodan, QStringLiteral("Otevřít"), folder,
                       QStringLiteral("Výpočty Velodan (*.vdn);;Protokoly Velodan (*.vdp);;"
                                      "Skripty SQL (*.sql *.vdsql);;Všechny soubory (*)"));
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    // The program's own dialog: the system's cannot leave out a folder.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog is the proxy's parent, so the proxy is freed with it.
    dialog.setProxyModel(new THistoryHidden(&dialog));
    // A name that does not exist yet makes a new project of that name.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("&Otevřít"));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return OpenNameWithExtension(dialog.selectedFiles().value(0), dialog.selectedNameFilter());
}

QString ProgramSaveDialog(const QString &proposed)
{
    // Goes in as the filter to preselect and comes back as the one the user left chosen, which
    // then decides the extension.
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

// The windows hold plain pointers to the settings and the database, so both go after them. Members
// that were not created are null and are passed over, which lets a start-up that stopped halfway
// end here too. The member documents outlives this body, and with it the main window.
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
    // The message loop does not run yet, so the window is painted at once and the waiting events
    // are handled by hand.
    _About->repaint();
    QCoreApplication::processEvents();
}

// Pairs with one ShowSplash: override cursors are stacked, and each restore takes off one.
void TProgramModules::HideSplash()
{
    delete _About.data();
    QApplication::restoreOverrideCursor();
}

// Before the database module exists nothing can have asked for an end, so the answer is false.
bool TProgramModules::Terminating() const
{
    return database && database->TerminateRequested();
}

void TProgramModules::SetTitle(const QString &title)
{
    SetApplicationTitle(title);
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
    m.databaseFile = DatabaseFromArguments(arguments);
    documents.saveDialog = m.saveDialog;
    // The main window is looked up when a text arrives, not now, since it is created further down.
    // A text that comes while there is none is dropped.
    documents.info = [](const QString &text) {
        if (_MainVelodan)
            _MainVelodan->Info(text);
    };
    documents.hint = [](const QString &text) {
        if (_MainVelodan)
            _MainVelodan->ShowHint(text);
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

QStringList TProgramModules::TableNotices() const
{
    QStringList notices;
    if (tabulky02)
        notices << tabulky02->Upozorneni;
    if (tabulky04)
        notices << tabulky04->Upozorneni;
    return notices;
}
