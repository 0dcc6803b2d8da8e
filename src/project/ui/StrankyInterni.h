#pragma once

// What the page sources of the calculation window share.

#include "ControlBuilder.h"
#include "EditNew.h"
#include "Vypocet.h"
#include "VypocetInterni.h"

#include <cmath>
#include <functional>

class TStrankyVypoctu;

namespace stranky {

// Tracking suspended for the scope.
struct EditOffScope
{
    IProjektOkno *o;
    explicit EditOffScope(IProjektOkno *o) : o(o) { o->EditOff(); }
    ~EditOffScope() { o->EditOn(); }
    EditOffScope(const EditOffScope &) = delete;
    EditOffScope &operator=(const EditOffScope &) = delete;
};

using vypocet::cislo;

using tObsluha = std::function<void(T_Vypocet *, TStrankyVypoctu &, QWidget *sender)>;
// Adds a handler that runs on the window's pages; a silent abort ends it
// quietly, and nothing runs while the handlers are only listed.
void obsluha(HandlerRegistry &r, T_Vypocet *w, const char *name, tObsluha f);

void RegisterSeznamy(T_Vypocet *w, HandlerRegistry &r);
void RegisterCesty(T_Vypocet *w, HandlerRegistry &r);
void RegisterOdstupy(T_Vypocet *w, HandlerRegistry &r);
void RegisterOdvetrani(T_Vypocet *w, HandlerRegistry &r);
void RegisterHasicaky(T_Vypocet *w, HandlerRegistry &r);

} // namespace stranky
