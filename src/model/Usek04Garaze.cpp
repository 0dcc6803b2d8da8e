/*
 * Answers the garage queries with 0 or false; the preparation and closing steps change nothing.
 */
#include "Objekty04.h"

int tUsek04::TabulkaStani(int) { return 0; }
bool tUsek04::GarazOtevrena() { return false; }
bool tUsek04::GarazPolootevrena() { return false; }
bool tUsek04::GarazUzavrena() { return false; }
void tUsek04::GarazePriprava() {}
void tUsek04::GarazeZaver() {}
