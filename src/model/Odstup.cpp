/*
 * Builds the distance variant and its items by passing the constructor arguments to tVarianta and
 * tPolozka. A variant is tied directly to a compartment, an item to its parent variant. All the
 * other methods throw an Exception through notYet before they touch an argument or a member, so
 * callers receive no result from them.
 */
#include "Odstup.h"

#include "Errors.h"
#include "Seznam.h"

namespace {
// Because it is marked noreturn, the bodies below need no return value after the call. Internal
// linkage allows the same name in other source files.
[[noreturn]] void notYet() { throw Exception(QStringLiteral("Zatím neimplementováno")); }
}

// iUsek goes to the base unchecked, so a null compartment is not rejected at this level.
tVarOdstupu::tVarOdstupu(const QString &iName, const QString &iID, tDataFile *iData,
    const tPrintObjects *iPrintObjects, tUsek *iUsek, const QList<QObject *> &iCtrl)
    : tVarianta(iName, iID, iData, iPrintObjects, iUsek, iCtrl)
{
}

// The item passes on the variant itself and doesn't look up its compartment here.
tOdstup::tOdstup(const QString &iName, const QString &iID, tDataFile *iData,
    const tPrintObjects *iPrintObjects, tVarianta *iVarianta, const QList<QObject *> &iCtrl)
    : tPolozka(iName, iID, iData, iPrintObjects, iVarianta, iCtrl)
{
}

void tVarOdstupu::Read()
{
    notYet();
}

void tVarOdstupu::ShortPrint(tTisk *Prn)
{
    notYet();
}

void tVarOdstupu::BeginShortPrint(tTisk *Prn)
{
    notYet();
}

bool tVarOdstupu::Tisknout()
{
    notYet();
}

tSeznam2 * tVarOdstupu::CreateSeznam()
{
    notYet();
}

tPol * tVarOdstupu::CreatePol(const QString &iName)
{
    notYet();
}

IOknoVariant * tVarOdstupu::Okno()
{
    notYet();
}

tOdstup * tVarOdstupu::rOdstup(int I)
{
    notYet();
}

void tOdstup::Show()
{
    notYet();
}

void tOdstup::Vypocet()
{
    notYet();
}

QString tOdstup::GetResult()
{
    notYet();
}

double tOdstup::GetPvyp()
{
    notYet();
}

int tOdstup::OdstupPro()
{
    notYet();
}

tUsek * tOdstup::Usek() const
{
    notYet();
}

double tOdstup::DelkaOSteny()
{
    notYet();
}

double tOdstup::VyskaOSteny()
{
    notYet();
}

double tOdstup::DelkaPrStrechy()
{
    notYet();
}

double tOdstup::VyskaPrStrechy()
{
    notYet();
}

double tOdstup::fceH()
{
    notYet();
}

double tOdstup::fceL()
{
    notYet();
}

double tOdstup::TepelnyTok(double Eps, double pvyp)
{
    notYet();
}

double tOdstup::KorekcePvyp(double pvyp)
{
    notYet();
}

double tOdstup::Iprum()
{
    notYet();
}

double tOdstup::Ssum()
{
    notYet();
}

double tOdstup::VypocetExtra(double S, double I)
{
    notYet();
}

double tOdstup::Phi(double x, double y)
{
    notYet();
}

double tOdstup::HledejOdstup(double Target, double K, double A, double B)
{
    notYet();
}

