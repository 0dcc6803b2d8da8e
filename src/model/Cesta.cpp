/*
 * Builds the escape-route variant, the route and its section by passing the constructor arguments
 * to the bases tVarianta and tPolozka. The three classes form a chain: a variant belongs to a
 * compartment, a route takes its compartment from its variant, and a section is attached to a
 * variant-type parent. Every method other than the constructors throws an Exception through
 * notYet, so a caller gets neither a value nor a partial change of state.
 */
#include "Cesta.h"

#include "Errors.h"
#include "Seznam.h"

namespace {
// The noreturn mark lets methods with a return type end in this call without a return statement.
// The unnamed namespace keeps the helper local, so equal helpers elsewhere don't clash at link
// time.
[[noreturn]] void notYet() { throw Exception(QStringLiteral("Zatím neimplementováno")); }
}

tVarCesty::tVarCesty(const QString &iName, const QString &iID, tDataFile *iData,
    const tPrintObjects *iPrintObjects, tUsek *iUsek, const QList<QObject *> &iCtrl)
    : tVarianta(iName, iID, iData, iPrintObjects, iUsek, iCtrl)
{
}

// The base is built before the member Varianta, so the compartment is taken from the parameter,
// not from the member. A null variant gives a route with a null Usek instead of a crash here.
tCesta::tCesta(const QString &iName, const QString &iID, tDataFile *iData,
    const tPrintObjects *iPrintObjects, tVarianta *iVarianta, const QList<QObject *> &iCtrl)
    : tVarianta(iName, iID, iData, iPrintObjects, iVarianta ? iVarianta->Usek : nullptr, iCtrl), Varianta(iVarianta)
{
}

// The parent pointer goes to tPolozka unchecked and is not dereferenced here.
tUsekCesty::tUsekCesty(const QString &iName, const QString &iID, tDataFile *iData,
    const tPrintObjects *iPrintObjects, tVarianta *iVarianta, const QList<QObject *> &iCtrl)
    : tPolozka(iName, iID, iData, iPrintObjects, iVarianta, iCtrl)
{
}

void tVarCesty::Read()
{
    notYet();
}

void tVarCesty::ShortPrint(tTisk *Prn)
{
    notYet();
}

void tVarCesty::BeginShortPrint(tTisk *Prn)
{
    notYet();
}

bool tVarCesty::Tisknout()
{
    notYet();
}

tSeznam2 * tVarCesty::CreateSeznam()
{
    notYet();
}

tPol * tVarCesty::CreatePol(const QString &iName)
{
    notYet();
}

tCesta * tVarCesty::rCesta(int I)
{
    notYet();
}

int tVarCesty::PocetOsob()
{
    notYet();
}

int tVarCesty::TypCesty()
{
    notYet();
}

IOknoVariant * tVarCesty::Okno()
{
    notYet();
}

const tPrintObjects * tVarCesty::PrintVar()
{
    notYet();
}

const tPrintObjects * tVarCesty::PrintCest()
{
    notYet();
}

const tPrintObjects * tVarCesty::PrintUseku()
{
    notYet();
}

void tCesta::AfterConstruction()
{
    notYet();
}

void tCesta::SetVerze(int Value)
{
    notYet();
}

void tCesta::Read()
{
    notYet();
}

void tCesta::Vypocet()
{
    notYet();
}

QString tCesta::GetResult()
{
    notYet();
}

tSeznam2 * tCesta::CreateSeznam()
{
    notYet();
}

tPol * tCesta::CreatePol(const QString &iName)
{
    notYet();
}

int tCesta::PocetCest()
{
    notYet();
}

double tCesta::MezDelka()
{
    notYet();
}

void tCesta::InitS1S2S3()
{
    notYet();
}

tUsekCesty * tCesta::rUsek(int I)
{
    notYet();
}

int tCesta::PocetUseku()
{
    notYet();
}

tLines tCesta::Cesty()
{
    notYet();
}

IOknoVariant * tCesta::Okno()
{
    notYet();
}

int tCesta::TypCesty()
{
    notYet();
}

int tCesta::ProvedeniUseku()
{
    notYet();
}

bool tCesta::Nechranena()
{
    notYet();
}

bool tCesta::CastChranena()
{
    notYet();
}

bool tCesta::Soucasny()
{
    notYet();
}

int tCesta::PocetOsob()
{
    notYet();
}

double tCesta::DelkaCesty()
{
    notYet();
}

void tCesta::ZrusRozdelenou()
{
    notYet();
}

void tUsekCesty::Show()
{
    notYet();
}

void tUsekCesty::Vypocet()
{
    notYet();
}

tCesta * tUsekCesty::Cesta() const
{
    notYet();
}

