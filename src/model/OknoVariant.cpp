/*
 * Cross-casts the compartment's owner to IOknoVariant; a null compartment or owner gives null.
 */
#include "OknoVariant.h"

#include "Usek.h"

IOknoVariant *OknoVariant(tUsek *usek)
{
    return usek ? dynamic_cast<IOknoVariant *>(usek->Owner) : nullptr;
}
