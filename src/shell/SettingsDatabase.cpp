/*
 * Passes the settings dialog's requests on to the database module. Author rows, lists and
 * refreshes go through the module's Dm(), the configuration values through the global gDBIni, and
 * the repair and timer through the module's Sync(). No database state is kept here, so each call
 * sees the module as it is at that moment. Where gDBIni or the schedule is null, the call falls
 * back to a default or does nothing.
 */
#include "SettingsDatabase.h"

#include "DBIniFiles.h"
#include "DatabaseModule.h"
#include "SyncSchedule.h"
#include "Tdm.h"

#include <QSqlQuery>

namespace {
const QString kUserConfig = QStringLiteral("UserConfig");
}

bool TSettingsDatabase::IsOpen() const
{
    return m_module.Enabled();
}

int TSettingsDatabase::Author() const
{
    return m_module.Dm().Zdroj();
}

bool TSettingsDatabase::ReadAuthor(int id, QString &name, QString &phone, QString &email, int &status)
{
    QSqlQuery q = m_module.Dm().OpenQuery(QStringLiteral("SELECT Name, Phone, Email, Status FROM Zdroje WHERE ID=?"),
                                          {id});
    // Without a row the output arguments keep what the caller put in them, so the result has to be
    // checked before they are used.
    if (!q.next())
        return false;
    name = q.value(0).toString();
    phone = q.value(1).toString();
    email = q.value(2).toString();
    status = q.value(3).toInt();
    return true;
}

void TSettingsDatabase::WriteAuthor(int id, const QString &name, const QString &phone, const QString &email,
                                    int status)
{
    m_module.Dm().UpdateZdrojContact(id, name, phone, email, status);
}

QString TSettingsDatabase::ReadConfig(const QString &key, const QString &fallback)
{
    return gDBIni ? gDBIni->ReadString(kUserConfig, key, fallback) : fallback;
}

void TSettingsDatabase::WriteConfig(const QString &key, const QString &value)
{
    // With no gDBIni the value is dropped without a message, and a later ReadConfig returns its
    // fallback.
    if (gDBIni)
        gDBIni->WriteString(kUserConfig, key, value);
}

void TSettingsDatabase::TriggerOff()
{
    // The setting lives in the shared Dm(), beyond this call, so it has to be paired with
    // TriggerOn.
    m_module.Dm().SetWritesUnstamped(true);
}

void TSettingsDatabase::TriggerOn()
{
    m_module.Dm().SetWritesUnstamped(false);
}

QStringList TSettingsDatabase::Log() const
{
    return m_module.Log();
}

int TSettingsDatabase::MissingRecords()
{
    return int(m_module.Dm().ChybiPolozek());
}

void TSettingsDatabase::RestartUpdateTimer()
{
    if (tSyncSchedule *sync = m_module.Sync()) {
        sync->SettingsApplied();
        sync->StartTimer();
    }
}

tLiteDataSet *TSettingsDatabase::Authors()
{
    return m_module.Dm().LiteZdroje;
}

tLiteDataSet *TSettingsDatabase::HiddenConstructions()
{
    return m_module.Dm().LiteZakKon;
}

void TSettingsDatabase::RefreshLists()
{
    m_module.Dm().RefreshNastaveni();
}

void TSettingsDatabase::RefreshConstructions()
{
    m_module.Dm().RefreshKonstrukce();
}

bool TSettingsDatabase::RunRepair()
{
    tSyncSchedule *sync = m_module.Sync();
    // False also stands for a module that has no schedule.
    return sync && sync->RunRepair();
}

QByteArray TSettingsDatabase::LoadUvod()
{
    return m_module.LoadUvod();
}

QString TSettingsDatabase::UvodFile(const QString &templateFile)
{
    return IsOpen() ? m_module.Dm().LoadUvod(templateFile) : QString();
}

void TSettingsDatabase::StoreUvod(const QString &file)
{
    if (IsOpen())
        m_module.Dm().SaveUvod(file);
}
