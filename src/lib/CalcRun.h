#pragma once

#include "PrintOptions.h"

#include <QString>

#include <stop_token>

// A calculation may run on a worker thread while the user goes on changing
// settings on the interface thread. So a calculation never reads a setting
// the interface thread can write: each run takes a snapshot of the settings
// when it starts, and carries the one stop token its runner raises.
//
// How a runner starts a run on a worker:
//
//     std::stop_source stop;                       // kept by the runner
//     CalcRun run(stop.get_token());               // snapshot taken here, on the GUI thread
//     std::thread worker([&run, usek] {
//         CalcRunScope scope(run);                 // the worker computes for this run
//         tProjekt::Vypocti(usek);
//     });
//     ...
//     stop.request_stop();                         // from the GUI thread, at any time
//     worker.join();
//
// A stop requested before the worker has even started is never lost: the token
// cannot be reset, and every item tests it when its calculation begins.

// The settings a calculation reads.
struct CalcSettings
{
    // Format of displayed results; limits of the standards compare values
    // rounded by it (RoundByFormat), so it changes results.
    QString resultFormat = QStringLiteral("%n");
    // Format of separation distances in their short result.
    QString distanceFormat = QStringLiteral("%n");
    // The print options a compartment's long result follows (intermediate
    // values, the stored "TiskEx"). In GlobalCalcSettings the program's
    // options (PrintOptions()) at that moment.
    TPrintOptions printOptions;
};

// The process-wide settings, which the settings dialog edits. The formats are
// safe to read and set from any thread; the print options are the program's
// PrintOptions(), which only the interface thread changes, so a run is made
// (and its snapshot taken) on the interface thread. A change reaches the runs
// started after it.
CalcSettings GlobalCalcSettings();
// Sets the formats; the print options stay the program's.
void SetGlobalCalcSettings(const CalcSettings &settings);
void SetResultFormat(const QString &format);
void SetDistanceFormat(const QString &format);

// One calculation run: the token its runner raises to stop it and the
// settings it reads.
class CalcRun
{
public:
    // Without a token the run cannot be stopped; without settings it takes a
    // snapshot of the process-wide ones now.
    explicit CalcRun(std::stop_token stop = {}, CalcSettings settings = GlobalCalcSettings());

    bool stopRequested() const { return m_stop.stop_requested(); }
    const std::stop_token &stopToken() const { return m_stop; }
    const CalcSettings &settings() const { return m_settings; }

private:
    std::stop_token m_stop;
    CalcSettings m_settings;
};

// Makes a run the one the calling thread computes for, until the scope ends.
// Scopes nest: the previous run is current again afterwards. The run must
// outlive the scope.
class CalcRunScope
{
public:
    explicit CalcRunScope(const CalcRun &run);
    ~CalcRunScope();
    CalcRunScope(const CalcRunScope &) = delete;
    CalcRunScope &operator=(const CalcRunScope &) = delete;

private:
    const CalcRun *m_previous;
};

// The run the calling thread computes for, or null outside any run.
const CalcRun *CurrentCalcRun();
// What a calculation on the calling thread reads: its run's snapshot, or,
// outside a run (a calculation on the interface thread itself), the
// process-wide settings.
QString CurrentResultFormat();
QString CurrentDistanceFormat();
const TPrintOptions &CurrentPrintOptions();
// True when the current run's runner asked it to stop; never outside a run.
bool CalcStopRequested();
