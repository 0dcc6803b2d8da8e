#pragma once

#include "ModelContext.h"

class QObject;
class tPrintObjects;
class tUsek;

// What the escape-route, distance and venting items need of the calculation
// window beyond IVypocet: the list boxes of their sub-items, the panels they
// show and the print descriptors of each kind. The window that owns a
// compartment implements it beside IVypocet.
class IOknoVariant
{
public:
    virtual ~IOknoVariant() = default;

    virtual IListBox *lbCesty() = 0;
    virtual IListBox *lbUsekyCesty() = 0;
    virtual IListBox *lbOdstupy() = 0;
    virtual IListBox *lbVetrani() = 0;
    virtual IListBox *lbPlochyKU() = 0;

    virtual QObject *pnCesta() = 0;
    virtual QObject *pnUnikCesta() = 0;
    virtual QObject *pcCestyExt() = 0;
    virtual QObject *pcOdstupy() = 0;
    virtual QObject *pnVetrani() = 0;
    virtual QObject *pnDataCelehoKU() = 0;
    virtual QObject *pnDataPlochyKU() = 0;
    virtual QObject *pcVetrani() = 0;

    virtual const tPrintObjects *PrintVarCesty() = 0;
    virtual const tPrintObjects *PrintCesta() = 0;
    virtual const tPrintObjects *PrintUsekCesty() = 0;
    virtual const tPrintObjects *PrintVarOdstupu() = 0;
    virtual const tPrintObjects *PrintOdstup() = 0;
    virtual const tPrintObjects *PrintVarVetrani() = 0;
    virtual const tPrintObjects *PrintVetrani() = 0;
    virtual const tPrintObjects *PrintPlochaKu() = 0;

    // The calculation window of the other standard family, or null.
    virtual IOknoVariant *Soused() = 0;

    // Shows or hides a panel or page control of the window.
    virtual void SetVisible(QObject *panel, bool visible) = 0;
};

// The window of the compartment's owner when it offers these services; null
// for a compartment computed without windows.
IOknoVariant *OknoVariant(tUsek *usek);
