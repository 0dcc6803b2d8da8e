#pragma once

#include "items/Pol.h"

// A building of a project with several buildings. The project window fills
// its lists of compartments and rooms before reports.
class tBudova : public tPol
{
    Q_OBJECT

public:
    tBudova(const QString &iName, const QString &iID, tDataFile *iData,
            const tPrintObjects *iPrintObjects, const QList<QObject *> &iCtrl);

    tLines fMistnosti;
    tLines fUseky;
};
