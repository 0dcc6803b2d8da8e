#pragma once

#include "Nastaveni.h"

class TDatabaseModule;

// The settings dialog's view of the program's construction database: the
// author's row, the "UserConfig" settings, the author list and hidden
// constructions, the repair and the synchronisation timer.
class TSettingsDatabase : public ISettingsDatabase
{
public:
    explicit TSettingsDatabase(TDatabaseModule &module) : m_module(module) {}

    bool IsOpen() const override;
    int Author() const override;
    bool ReadAuthor(int id, QString &name, QString &phone, QString &email, int &status) override;
    void WriteAuthor(int id, const QString &name, const QString &phone, const QString &email, int status) override;
    QString ReadConfig(const QString &key, const QString &fallback) override;
    void WriteConfig(const QString &key, const QString &value) override;
    void TriggerOff() override;
    void TriggerOn() override;
    QStringList Log() const override;
    int MissingRecords() override;
    void RestartUpdateTimer() override;
    tLiteDataSet *Authors() override;
    tLiteDataSet *HiddenConstructions() override;
    void RefreshLists() override;
    void RefreshConstructions() override;
    bool RunRepair() override;
    QByteArray LoadUvod() override;
    QString UvodFile(const QString &templateFile) override;
    void StoreUvod(const QString &file) override;

private:
    TDatabaseModule &m_module;
};
