/*
 * Adapts the room and compartment classes to one standard family by mixing three kinds of answer:
 * calls passed on to tMistnost and tUsek, fixed values, and values read from stored data or
 * members. The room's own figures are fetched by key at each call and not cached here, while the
 * compartment's figures come from members that must have been set before.
 */
#include "Objekty04.h"

// --- tMistnost04 -------------------------------------------------------------------

tMistnost04::tMistnost04(const QString &iName, IVypocet *AOwner) : tMistnost(iName, AOwner) {}

// The base qualifier is essential in these forwarding methods: without it the override would call
// itself without end.
void tMistnost04::WorkEx(bool Save) { tMistnost::WorkEx(Save); }
void tMistnost04::Vypocet() { tMistnost::Vypocet(); }
QString tMistnost04::GetResult() { return ErrorStr(); }
void tMistnost04::NulujZastupce() { tMistnost::NulujZastupce(); }
tFontStyles tMistnost04::StylZastupce() { return tMistnost::StylZastupce(); }
bool tMistnost04::JeZastupce() { return tMistnost::JeZastupce(); }
bool tMistnost04::JeKandidat() { return false; }
bool tMistnost04::JeVyssi() { return false; }
void tMistnost04::PrintHeadTabObsahu(tTisk *) {}
void tMistnost04::PrintTabObsahu(tTisk *) {}
double tMistnost04::Obvod() { return ReadFloat(QStringLiteral("Obvod")); }
double tMistnost04::Kp2() { return ReadFloat(QStringLiteral("KP2M")); }
double tMistnost04::_Kp_1() { return ReadFloat(QStringLiteral("KP1M")); }
double tMistnost04::Kp1S() { return 0; }
double tMistnost04::Kp1N() { return 0; }
quint8 tMistnost04::TypLatky() { return 0; }
// Changes the member only; nothing is written to the data or recalculated.
void tMistnost04::SetMSZ(bool value) { fMSZ = value; }

// --- tUsek04 ------------------------------------------------------------------------

tUsek04::tUsek04(const QString &iName, IVypocet *AOwner) : tUsek(iName, AOwner) {}

void tUsek04::VymazVysledky() { tUsek::VymazVysledky(); }
void tUsek04::Vypocet() {}
bool tUsek04::OkVypocet() { return tUsek::OkVypocet(); }
// Returns P_ as it stands, without triggering a calculation.
double tUsek04::Zatizeni34() { return P_; }
QString tUsek04::SPBExt() { return tUsek::SPBExt(); }
void tUsek04::AplusB(rRiziko &R, const rRiziko &b) { tUsek::AplusB(R, b); }
void tUsek04::VypoctiR(rRiziko &R) { tUsek::VypoctiR(R); }
bool tUsek04::JeEPS() { return false; }
double tUsek04::VypoctiC() { return 1; }
// The larger of the two members wins: Taue 30 with Tauem 45 gives 45. PlatneTau applies the same
// rule to Tau and Taum.
double tUsek04::PlatneTaue() const { return std::max(Taue, Tauem); }
double tUsek04::PlatneTau() const { return std::max(Tau, Taum); }
bool tUsek04::zadanoSHZ() { return false; }
bool tUsek04::Podle41(int) { return false; }
double tUsek04::TeplotaPlynu(double, double) { return 0; }
int tUsek04::IndexSPB(double, int) { return 0; }
void tUsek04::VynulujKroky() {}
void tUsek04::KontrolaObvodu() {}
void tUsek04::MistniZatizeniKrok(tMistnost04 *) {}
bool tUsek04::UrciNemusiSmax() { return false; }
void tUsek04::VodaKrok(double, double, double, bool &, int &, double &) {}
void tUsek04::Kontroly04() {}
