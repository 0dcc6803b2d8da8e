#include "DatabaseModule.h"
#include "MainWindow.h"

#include "SettingsDatabase.h"

#include "Errors.h"
#include "ShowDialog.h"
#include "StartUp.h"
#include "SyncAccess.h"
#include "SyncSchedule.h"
#include "Tdm.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

int TDatabaseDialogs::show(const QString &caption, const QString &text, unsigned style) const
{
    return ask ? ask(caption, text, style) : AskUser(caption, text, style);
}

IDatabaseUi::tAnswer TDatabaseDialogs::AskYesNoCancel(const QString &text, const QString &caption)
{
    // The one three-way question is about a database file that is gone:
    // without one the program works with limits, so it is put as an error.
    switch (show(caption, text, MB_YESNOCANCEL | MB_ICONHAND | MB_DEFBUTTON3)) {
    case mrYes:
        return Yes;
    case mrNo:
        return No;
    default:
        return Cancel;
    }
}

bool TDatabaseDialogs::AskYesNo(const QString &text, const QString &caption)
{
    return show(caption, text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == mrYes;
}

QString TDatabaseDialogs::ChooseDatabaseFile(const QString &startFolder)
{
    if (chooseFile)
        return chooseFile(startFolder);
    // The file may be named anew in an existing folder: the program then
    // makes the database there.
    QFileDialog dialog(QApplication::activeWindow(), QStringLiteral("Databáze Velodan"), startFolder,
                       QStringLiteral("Databáze Velodan (Velodan.db)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("db"));
    dialog.selectFile(QStringLiteral("Velodan.db"));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

void TDatabaseDialogs::ShowInfo(const QString &text, const QString &caption)
{
    show(caption, text, MB_OK | MB_ICONASTERISK);
}

void TDatabaseDialogs::ShowError(const QString &text, const QString &caption)
{
    show(caption, text, MB_OK | MB_ICONHAND);
}

TDatabaseModule::TDatabaseModule()
    : m_dm(std::make_unique<Tdm>())
{
    m_dm->SetUi(&m_dialogs);
    // A refused or finished schema upgrade ends this run (the upgrade starts
    // the program anew); the start-up sees the request and stops. Once the
    // main window runs (a file upgraded from the database window), it closes
    // as its close command does, offering the open projects for saving, so
    // that the restarted program is the only one. The new program starts
    // only when this one has ended, and opens the upgraded file; a user who
    // keeps this one running (Storno) gets no second one.
    m_dm->SetTerminateRequest([this] {
        m_terminate = true;
        if (_MainVelodan && _MainVelodan->isVisible())
            QTimer::singleShot(0, _MainVelodan, [this] {
                if (_MainVelodan && !_MainVelodan->close())
                    cancelRestart();
            });
    });
    m_dm->SetRestartRunner([this](const QStringList &args) {
        m_restart = WithDatabaseArgument(args, m_dm->UpgradedFile());
    });
    m_launch = [](const QStringList &args) {
        QProcess::startDetached(QCoreApplication::applicationFilePath(), args);
    };
}

TDatabaseModule::~TDatabaseModule()
{
    EndServer();
    m_dm.reset();
    if (!m_restart.isEmpty() && m_launch)
        m_launch(m_restart);
}

void TDatabaseModule::cancelRestart()
{
    m_terminate = false;
    m_restart.clear();
    const QString file = m_dm->UpgradedFile();
    if (file.isEmpty() || m_dm->Enabled())
        return;
    try {
        OpenDatabase(file, 0);
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        m_dialogs.ShowError(e.message(), QStringLiteral("Chyba"));
    }
}

void TDatabaseModule::CreateServer()
{
    m_sync = std::make_unique<tSyncSchedule>(*m_dm);
    m_sync->OnError = [this](const QString &text) { m_dialogs.ShowError(text, QStringLiteral("Chyba")); };
    m_sync->OnServerError = [this](const QString &text, const QString &caption) { m_dialogs.ShowError(text, caption); };
    m_sync->OnServerInfo = [this](const QString &text, const QString &caption) { m_dialogs.ShowInfo(text, caption); };
    SetProgramSyncSchedule(m_sync.get());
}

void TDatabaseModule::EndServer()
{
    SetProgramSyncSchedule(nullptr);
    m_sync.reset();
}

bool TDatabaseModule::Enabled() const
{
    return m_dm->Enabled();
}

void TDatabaseModule::SetInfoProc(std::function<void(const QString &)> proc)
{
    m_dm->InfoProc = proc ? std::move(proc) : [](const QString &) {};
}

bool TDatabaseModule::CreateNewDatabase(const QString &fileName)
{
    if (m_dm->CreateNewDatabase(fileName))
        return true;
    m_dialogs.ShowError(m_dm->LastError(), QStringLiteral("Chyba"));
    return false;
}

void TDatabaseModule::OpenDatabase(const QString &fileName, int author)
{
    m_dm->OpenDatabase(fileName, author);
    if (m_sync)
        m_sync->DatabaseOpened();
}

void TDatabaseModule::InitUvod(const QString &templateFile)
{
    // Without the introduction template there is nothing to store; the
    // page is stored at a later start, once the template is there.
    if (QFileInfo::exists(templateFile))
        m_dm->InitUvod(templateFile);
}

int TDatabaseModule::SelectAsInteger(const QString &sql)
{
    return int(m_dm->SelectAsInteger(sql));
}

void TDatabaseModule::RunScript(const QString &sql, const QString &delimiter, bool triggersOff)
{
    m_dm->RunScript(sql, delimiter, triggersOff);
}

void TDatabaseModule::ExecScript(const QString &fileName)
{
    m_dm->ExecScript(fileName);
}

QStringList TDatabaseModule::Log() const
{
    return m_dm->PrubehAktualizace;
}

QByteArray TDatabaseModule::LoadUvod()
{
    if (!Enabled() || !m_dm->JeUvod())
        return {};
    return m_dm->LoadUvod();
}

ISettingsDatabase *TDatabaseModule::SettingsDatabase()
{
    if (!m_settings)
        m_settings = std::make_unique<TSettingsDatabase>(*this);
    return m_settings.get();
}
