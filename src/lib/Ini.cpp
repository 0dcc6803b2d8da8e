/*
 * Sets up the settings object, then runs the registered loaders on it in order of registration.
 */
#include "Ini.h"

namespace {

QList<std::function<void(T_Ini &)>> &createHooks()
{
    // Built on first use, so hooks can be added even during static initialization.
    static QList<std::function<void(T_Ini &)>> hooks;
    return hooks;
}

} // namespace

T_Ini *_Ini = nullptr;

T_Ini::T_Ini()
{
    AppName = QStringLiteral("Velodan 2020");
    _IniCreate();
    for (const auto &hook : createHooks())
        hook(*this);
}

T_Ini::~T_Ini()
{
    if (_Ini == this)
        _Ini = nullptr;
}

void T_Ini::AddCreateHook(const std::function<void(T_Ini &)> &hook)
{
    createHooks().append(hook);
}
