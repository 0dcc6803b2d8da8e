/*
 * Passes variant creation to tUsek, with qualified calls to avoid recursion.
 */
#include "Objekty04.h"

tPol *tUsek04::CreateVarOdstupu(const QString &iName)
{
    return tUsek::CreateVarOdstupu(iName);
}

tPol *tUsek04::CreateVarCesty(const QString &iName)
{
    return tUsek::CreateVarCesty(iName);
}
