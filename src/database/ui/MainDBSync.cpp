// The database window's update and publish commands: they start a run of the
// program's synchronisation schedule.

#include "MainDB.h"

#include "DBIniFiles.h"
#include "SyncAccess.h"
#include "SyncSchedule.h"

namespace {

// "UserConfig"/"TypUpdate" 1 asks for quick runs (changed records only).
bool quickUpdate()
{
    return gDBIni && gDBIni->ReadInteger(QStringLiteral("UserConfig"), QStringLiteral("TypUpdate"), 0) == 1;
}

} // namespace

bool SyncCommandEnabled(bool publish)
{
    const tSyncSchedule *sync = ProgramSyncSchedule();
    if (!sync)
        return false;
    return publish ? sync->PublicData() : sync->UpdateData();
}

void T_MainDB::runUpdate()
{
    if (tSyncSchedule *sync = ProgramSyncSchedule(); sync && sync->UpdateData())
        sync->RunUpdateByCommand(false, quickUpdate());
    UpdateActions();
}

void T_MainDB::runPublish()
{
    if (tSyncSchedule *sync = ProgramSyncSchedule(); sync && sync->PublicData())
        sync->RunUpdateByCommand(true, quickUpdate());
    UpdateActions();
}
