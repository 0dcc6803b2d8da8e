/*
 * Answers the storage queries with 0; the storage steps leave the compartment's state unchanged.
 */
#include "Objekty04.h"

int tUsek04::SkupinaProvozuSkladu(double, double) { return 0; }
int tUsek04::ZakladniPlocha45() { return 0; }
void tUsek04::Sklad45Zjednodusene() {}
double tUsek04::K7Sklad() { return 0; }
void tUsek04::P1P2Sklad() {}
void tUsek04::StupenSklad() {}
void tUsek04::VybaveniSklad() {}
void tUsek04::ZpravySklad() {}
