// The route and distance variants a compartment after ČSN 73 0802 makes.

#include "csn0802/Objekty02.h"

#include "csn0802/Cesty02.h"
#include "csn0804/Cesty04.h"
#include "csn0802/Odstupy02.h"

namespace {

const QString kVariantaCesty = QStringLiteral("\\Varianta cesty");

} // namespace

QString tUsek02::SekceVarianty(const QString &usek, const QString &iName) const
{
    QString s = kVariantaCesty + u'\\' + usek + u'\\' + iName.trimmed() + u'\\';
    while (s.contains(QLatin1String("\\\\")))
        s.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    return s;
}

tPol *tUsek02::CreateVarOdstupu(const QString &iName)
{
    return NewPol<tVarOdstupu02>(iName, QStringLiteral("\\Varinata odstupu"), Data, Owner->PrintVarOdstupu(), this,
                                 QList<QObject *>{ViewOf(Owner).pnVarOdstupu()});
}

tPol *tUsek02::CreateVarCesty(const QString &iName)
{
    // The variant lives under the compartment's GUID in current files and
    // under its name in files of version 1; the project's route type is the
    // default of a variant not stored yet.
    const QString usek = Verze() > 1 ? GUID() : Name;
    int typ = Data->ReadInteger(SekceVarianty(usek, iName), QStringLiteral("TypCesty"), -1);
    if (typ == -1 && usek != Name)
        typ = Data->ReadInteger(SekceVarianty(Name, iName), QStringLiteral("TypCesty"), -1);
    if (typ == -1)
        typ = Data->ReadInteger(QStringLiteral("\\Objekt\\"), QStringLiteral("TypCesty"), -1);

    const QList<QObject *> ctrl{ViewOf(Owner).pnVarCesty(), ViewOf(Owner).pnVarCesty2()};
    if (typ == 2 && AktNorma() == 342) {
        // Partly protected routes of a change of building are computed after
        // ČSN 73 0804 and printed with the columns of that family's window.
        IVypocet *soused = Owner->Soused();
        const tPrintObjects *po = soused ? soused->PrintVarCesty() : Owner->PrintVarCesty();
        return NewPol<tVarCesty04>(iName, kVariantaCesty, Data, po, this, ctrl);
    }
    return NewPol<tVarCesty02>(iName, kVariantaCesty, Data, Owner->PrintVarCesty(), this, ctrl);
}
