#pragma once

// What the page sources of the calculation window share.

#include "ControlBuilder.h"
#include "EditNew.h"
#include "Vypocet.h"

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

// The number of a numeric edit; 0 when it is empty or no number.
inline double cislo(QWidget *w)
{
    auto *e = qobject_cast<TEditN *>(w);
    if (!e || e->text().trimmed().isEmpty())
        return 0;
    const double v = e->GetFloat();
    return std::isfinite(v) ? v : 0;
}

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
