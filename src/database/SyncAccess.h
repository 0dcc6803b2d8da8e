#pragma once

class tSyncSchedule;

// The program's synchronisation schedule, for the windows that start runs;
// null while the program has none (before the server is created, in tools
// and tests), and again once it is gone.
tSyncSchedule *ProgramSyncSchedule();
void SetProgramSyncSchedule(tSyncSchedule *schedule);
