#include "SyncAccess.h"

#include "SyncSchedule.h"

#include <QPointer>

namespace {

// Forgets a schedule that is destroyed without being unset first.
QPointer<tSyncSchedule> &programSchedule()
{
    static QPointer<tSyncSchedule> schedule;
    return schedule;
}

} // namespace

tSyncSchedule *ProgramSyncSchedule()
{
    return programSchedule().data();
}

void SetProgramSyncSchedule(tSyncSchedule *schedule)
{
    programSchedule() = schedule;
}
