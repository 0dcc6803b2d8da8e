/*
 * Gives the requirement tables access to two ini stores without owning either. Each read or write
 * asks the matching getter for the current store pointer and then tests it. Without a store, a
 * read returns an empty string or the caller's default and a write is dropped, so callers needn't
 * check first.
 */
#include "odolnosti/OdolnostiNastaveni.h"

#include "DBIniFiles.h"
#include "IniFiles.h"

namespace {

const QString kSekceDefinice = QStringLiteral("TabulkyOdolnosti");
const QString kDefinice = QStringLiteral("Definice");
const QString kSekceProgram = QStringLiteral("Program");
const QString kPropojitNormy = QStringLiteral("PropojitNormy");

} // namespace

// An empty getter is replaced by one that reads the global at call time. The members therefore
// always hold something callable; calling an empty std::function would throw.
tOdolnostiNastaveni::tOdolnostiNastaveni(tStore databaseStore, tStore programStore)
    : fDatabase(databaseStore ? std::move(databaseStore)
                              : tStore([]() -> TCustomIniFile * { return gDBIni; })),
      fProgram(programStore ? std::move(programStore)
                            : tStore([]() -> TCustomIniFile * { return gSettingsIni; }))
{
}

bool tOdolnostiNastaveni::HasDefinitionStore() const
{
    return fDatabase() != nullptr;
}

QString tOdolnostiNastaveni::ReadDefinitions()
{
    TCustomIniFile *store = fDatabase();
    return store ? store->ReadString(kSekceDefinice, kDefinice, QString()) : QString();
}

void tOdolnostiNastaveni::WriteDefinitions(const QString &commaText)
{
    if (TCustomIniFile *store = fDatabase())
        store->WriteString(kSekceDefinice, kDefinice, commaText);
}

bool tOdolnostiNastaveni::ReadPropojitNormy(bool defaultValue)
{
    TCustomIniFile *store = fProgram();
    return store ? store->ReadBool(kSekceProgram, kPropojitNormy, defaultValue) : defaultValue;
}

void tOdolnostiNastaveni::WritePropojitNormy(bool value)
{
    if (TCustomIniFile *store = fProgram())
        store->WriteBool(kSekceProgram, kPropojitNormy, value);
}
