/*
 * Runs loading, version conversion, saving, copying, deletion and recalculation on a variant and
 * its list of sub-items together, in an order that differs by operation. The list is made in
 * AfterConstruction, and these operations pass over it while it is null. Sections are chained: a
 * variant's comes from its compartment and itself, a sub-item's from its variant's path, so the
 * variant's section has to be set first.
 */
#include "items/Varianta.h"

#include "Errors.h"
#include "items/Seznam.h"
#include "usek/Usek.h"

tVarianta::tVarianta(const QString &iName, const QString &iID, tDataFile *iData,
                     const tPrintObjects *iPrintObjects, tUsek *iUsek, const QList<QObject *> &iCtrl)
    : tPol(iName, iID, iData, iPrintObjects, iCtrl), Usek(iUsek)
{
}

// Defined here because the unique_ptr needs the complete list type to delete it, and the header
// just forward-declares that type.
tVarianta::~tVarianta() = default;

void tVarianta::AfterConstruction()
{
    tPol::AfterConstruction();
    // CreateSeznam is virtual, so a call from the constructor would miss a subclass's override. A
    // list already present is kept.
    if (!Polozky)
        Polozky.reset(CreateSeznam());
}

void tVarianta::SetVerze(int Value)
{
    fVerze = Value;
    QString usek;
    if (Usek)
        usek = Value > 1 ? Usek->GUID() : Usek->Name;
    SetSection({usek, Value > 1 ? GUID() : Name});
}

void tVarianta::Read()
{
    tPol::Read();
    if (Polozky)
        Polozky->Read();
}

void tVarianta::PrevedVerzi(int oldVer, int NewVer)
{
    tPol::PrevedVerzi(oldVer, NewVer);
    // Section() is read after the base conversion, so the list gets the section in force by then.
    if (Polozky)
        Polozky->PrevedVerzi(oldVer, NewVer, Section());
}

void tVarianta::Write()
{
    tPol::Write();
    if (Polozky)
        Polozky->Write();
}

void tVarianta::Delete()
{
    if (Polozky)
        Polozky->Delete();
    tPol::Delete();
}

void tVarianta::CopyTo(QStringList &S)
{
    tPol::CopyTo(S);
    if (Polozky)
        Polozky->CopyTo(S);
}

void tVarianta::Recalc()
{
    if (Polozky)
        Polozky->Recalc();
    tPol::Recalc();
}

tSeznam2 *tVarianta::CreateSeznam()
{
    throw Exception(QStringLiteral("Abstraktní metoda CreateSeznam třídy %1")
                        .arg(QLatin1String(metaObject()->className())));
}

tPol *tVarianta::CreatePol(const QString &)
{
    throw Exception(QStringLiteral("Abstraktní metoda CreatePol třídy %1")
                        .arg(QLatin1String(metaObject()->className())));
}

QString tVarianta::Path() const
{
    // Cuts as many characters as ID has from the front; SetVerze of a sub-item builds its own
    // section on the rest.
    return Section().mid(ID.size()).left(255);
}

tPolozka::tPolozka(const QString &iName, const QString &iID, tDataFile *iData,
                   const tPrintObjects *iPrintObjects, tVarianta *iVarianta, const QList<QObject *> &iCtrl)
    : tPol(iName, iID, iData, iPrintObjects, iCtrl), Varianta(iVarianta)
{
}

void tPolozka::SetVerze(int Value)
{
    fVerze = Value;
    SetSection({Varianta ? Varianta->Path() : QString(), Value > 1 ? GUID() : Name});
}
