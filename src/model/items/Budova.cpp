/*
 * Builds a building as a plain item; its two line lists start empty.
 */
#include "items/Budova.h"

tBudova::tBudova(const QString &iName, const QString &iID, tDataFile *iData,
                 const tPrintObjects *iPrintObjects, const QList<QObject *> &iCtrl)
    : tPol(iName, iID, iData, iPrintObjects, iCtrl)
{
}
