#pragma once

#include "odolnosti/TabulkyOdolnosti.h"

#include <functional>

class TCustomIniFile;

// The requirement tables' settings in the program's stores: the saved
// definitions in the database settings (they travel with the database and are
// shared by everybody who uses it), the linking switch in the program's own
// settings.
class tOdolnostiNastaveni : public tOdolnostiStorage
{
public:
    using tStore = std::function<TCustomIniFile *()>;

    // The stores are asked for on every call: the database settings exist
    // only while a database is open, and either may appear after the tables
    // were created. By default gDBIni and gSettingsIni.
    explicit tOdolnostiNastaveni(tStore databaseStore = {}, tStore programStore = {});

    bool HasDefinitionStore() const override;
    QString ReadDefinitions() override;
    void WriteDefinitions(const QString &commaText) override;
    bool ReadPropojitNormy(bool defaultValue) override;
    void WritePropojitNormy(bool value) override;

private:
    tStore fDatabase;
    tStore fProgram;
};
