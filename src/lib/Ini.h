#pragma once

// The program's own settings object. It belongs to the application shell and
// lives here, beside its base, until the shell's library exists; the shell
// creates the one instance after the database module and before the main
// window and frees it at the end of the program.

#include "IniMain.h"

#include <functional>

class T_Ini : public T_IniMain
{
public:
    // Roots the store at "Software\Tarmek Software\Velodan 2020" and then
    // runs the loaders that other units registered (the user's own
    // fire-extinguisher rows, for one).
    T_Ini();
    ~T_Ini() override;

    // A unit that keeps data of its own in the settings adds its loader here
    // before the settings object is created.
    static void AddCreateHook(const std::function<void(T_Ini &)> &hook);
};

// The one settings object of the program; null until the shell creates it.
extern T_Ini *_Ini;
