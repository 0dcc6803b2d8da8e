/*
 * Holds one settings object behind a mutex and, for each thread, a pointer to the run that thread
 * computes for. The readers try the pointer first: inside a run they answer from its snapshot
 * without locking, outside one they lock and read the shared object. CalcRunScope sets and
 * restores the pointer, so a reader called deep inside a calculation needs no run passed to it.
 */
#include "CalcRun.h"

#include <mutex>

namespace {

std::mutex gSettingsMutex;

// Returns a bare reference, so the caller must hold gSettingsMutex for as long as it uses it.
CalcSettings &globalSettings()
{
    static CalcSettings settings;
    return settings;
}

// Starts as null in each new thread: a helper thread started inside a run needs its own
// CalcRunScope.
thread_local const CalcRun *tCurrentRun = nullptr;

} // namespace

CalcSettings GlobalCalcSettings()
{
    // Copies of a QString share its data through an atomic count, so the
    // copy made here stays valid whatever the interface thread assigns later.
    CalcSettings settings;
    {
        const std::lock_guard lock(gSettingsMutex);
        settings = globalSettings();
    }
    // Overwrites whatever print options were stored, outside the lock because the mutex does not
    // guard PrintOptions().
    settings.printOptions = PrintOptions();
    return settings;
}

void SetGlobalCalcSettings(const CalcSettings &settings)
{
    const std::lock_guard lock(gSettingsMutex);
    globalSettings() = settings;
}

void SetResultFormat(const QString &format)
{
    const std::lock_guard lock(gSettingsMutex);
    globalSettings().resultFormat = format;
}

void SetDistanceFormat(const QString &format)
{
    const std::lock_guard lock(gSettingsMutex);
    globalSettings().distanceFormat = format;
}

CalcRun::CalcRun(std::stop_token stop, CalcSettings settings)
    : m_stop(std::move(stop)), m_settings(std::move(settings))
{
}

CalcRunScope::CalcRunScope(const CalcRun &run) : m_previous(tCurrentRun)
{
    tCurrentRun = &run;
}

CalcRunScope::~CalcRunScope()
{
    tCurrentRun = m_previous;
}

const CalcRun *CurrentCalcRun()
{
    return tCurrentRun;
}

QString CurrentResultFormat()
{
    if (const CalcRun *run = tCurrentRun)
        return run->settings().resultFormat;
    const std::lock_guard lock(gSettingsMutex);
    return globalSettings().resultFormat;
}

QString CurrentDistanceFormat()
{
    if (const CalcRun *run = tCurrentRun)
        return run->settings().distanceFormat;
    const std::lock_guard lock(gSettingsMutex);
    return globalSettings().distanceFormat;
}

const TPrintOptions &CurrentPrintOptions()
{
    // The reference points into the run, so it must not be kept beyond the run's life.
    if (const CalcRun *run = tCurrentRun)
        return run->settings().printOptions;
    return PrintOptions();
}

bool CalcStopRequested()
{
    const CalcRun *run = tCurrentRun;
    return run && run->stopRequested();
}
