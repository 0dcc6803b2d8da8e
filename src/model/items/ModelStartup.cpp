/*
 * Calls the loaders in turn, each filling its own shared data.
 */
#include "items/ModelStartup.h"

#include "markup/Tisk.h"
#include "odolnosti/TabulkyOdolnosti.h"
#include "tables/TabulkaPHP.h"

void LoadModelData()
{
    LoadPrintSubst();
    VytvorTabulkyOdolnosti();
    VytvorTabulkuPHP();
}
