#pragma once

#include "Registry.h"

#include <QTemporaryDir>

// Points the per-user settings hive at a private folder for the life of one
// test and back afterwards.
class SettingsHive
{
public:
    SettingsHive()
        : m_previous(Registry(RegRoot::CurrentUser).filePath())
    {
        Registry(RegRoot::CurrentUser).setFilePath(path());
    }
    ~SettingsHive() { Registry(RegRoot::CurrentUser).setFilePath(m_previous); }

    QString path() const { return m_dir.filePath(QStringLiteral("velodan/registry.conf")); }
    QString folder() const { return m_dir.path(); }
    static RegistryHive &hive() { return Registry(RegRoot::CurrentUser); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};
