// The route and distance variants a compartment after ČSN 73 0804 makes.

#include "csn0804/Objekty04.h"

#include "csn0804/Cesty04.h"
#include "csn0804/Odstupy04.h"

tPol *tUsek04::CreateVarOdstupu(const QString &iName)
{
    // Building the tVarOdstupu04 subclass makes its CreatePol override the one that creates the
    // variant's items.
    return NewPol<tVarOdstupu04>(iName, QStringLiteral("\\Varinata odstupu"), Data, Owner->PrintVarOdstupu(), this,
                                 QList<QObject *>{ViewOf(Owner).pnVarOdstupu()});
}

tPol *tUsek04::CreateVarCesty(const QString &iName)
{
    // Unlike the distance variant, this one is given two views of the owner, pnVarCesty and
    // pnVarCesty2.
    return NewPol<tVarCesty04>(iName, QStringLiteral("\\Varianta cesty"), Data, Owner->PrintVarCesty(), this,
                               QList<QObject *>{ViewOf(Owner).pnVarCesty(), ViewOf(Owner).pnVarCesty2()});
}
