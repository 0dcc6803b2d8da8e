/*
 * Builds the venting variant, the venting item and its area by passing the constructor arguments
 * to tVarianta and tPolozka. The venting item is itself a variant and thus can be the parent of
 * areas, while it remembers the variant above it. Every method outside the constructors, and the
 * free function SkupinaDimenzovani, throws an Exception through notYet, so no calculation state is
 * changed by calling them.
 */
#include "Vetrani.h"

#include "Errors.h"
#include "Seznam.h"

namespace {
// Since control never comes back, functions with a return type may consist of this call alone. The
// unnamed namespace limits it to this source.
[[noreturn]] void notYet() { throw Exception(QStringLiteral("Zatím neimplementováno")); }
}

tVarVetrani::tVarVetrani(const QString &iName, const QString &iID, tDataFile *iData,
    const tPrintObjects *iPrintObjects, tUsek *iUsek, const QList<QObject *> &iCtrl)
    : tVarianta(iName, iID, iData, iPrintObjects, iUsek, iCtrl)
{
}

// The compartment is read from the parameter because the base is initialised before the member
// Varianta. A null parent therefore yields a null compartment, not a null dereference.
tVetrani::tVetrani(const QString &iName, const QString &iID, tDataFile *iData,
    const tPrintObjects *iPrintObjects, tVarianta *iVarianta, const QList<QObject *> &iCtrl)
    : tVarianta(iName, iID, iData, iPrintObjects, iVarianta ? iVarianta->Usek : nullptr, iCtrl), Varianta(iVarianta)
{
}

// The parent is handed to tPolozka as given, null included.
tPlochaKU::tPlochaKU(const QString &iName, const QString &iID, tDataFile *iData,
    const tPrintObjects *iPrintObjects, tVarianta *iVarianta, const QList<QObject *> &iCtrl)
    : tPolozka(iName, iID, iData, iPrintObjects, iVarianta, iCtrl)
{
}

void tVarVetrani::Read()
{
    notYet();
}

void tVarVetrani::Vypocet()
{
    notYet();
}

QString tVarVetrani::GetResult()
{
    notYet();
}

void tVarVetrani::ShortPrint(tTisk *Prn)
{
    notYet();
}

void tVarVetrani::BeginShortPrint(tTisk *Prn)
{
    notYet();
}

bool tVarVetrani::Tisknout()
{
    notYet();
}

tSeznam2 * tVarVetrani::CreateSeznam()
{
    notYet();
}

tPol * tVarVetrani::CreatePol(const QString &iName)
{
    notYet();
}

IOknoVariant * tVarVetrani::Okno()
{
    notYet();
}

tVetrani * tVarVetrani::rVetrani(int I)
{
    notYet();
}

int tVarVetrani::PocetVetrani()
{
    notYet();
}

void tVetrani::SetVerze(int Value)
{
    notYet();
}

void tVetrani::Show()
{
    notYet();
}

void tVetrani::Vypocet()
{
    notYet();
}

bool tVetrani::OkVypocet()
{
    notYet();
}

QString tVetrani::GetResult()
{
    notYet();
}

tSeznam2 * tVetrani::CreateSeznam()
{
    notYet();
}

tPol * tVetrani::CreatePol(const QString &iName)
{
    notYet();
}

int tVetrani::TypVetrani()
{
    notYet();
}

tPlochaKU * tVetrani::rPlocha(int I)
{
    notYet();
}

int tVetrani::PocetPloch()
{
    notYet();
}

IOknoVariant * tVetrani::Okno()
{
    notYet();
}

void tVetrani::vypocetDin()
{
    notYet();
}

void tVetrani::vypocetNfs()
{
    notYet();
}

int tVetrani::skupinaSkladu()
{
    notYet();
}

void tPlochaKU::Show()
{
    notYet();
}

void tPlochaKU::Vypocet()
{
    notYet();
}

QString tPlochaKU::GetResult()
{
    notYet();
}

tVetrani * tPlochaKU::KU() const
{
    notYet();
}

int SkupinaDimenzovani(int DobaRozvoje, int RychlostPozaru)
{
    notYet();
}
