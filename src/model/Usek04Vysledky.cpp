/*
 * Gives the stored error text as the result and restricts printing for compartments with
 * VolnySklad.
 */
#include "Objekty04.h"

QString tUsek04::GetResult()
{
    return ErrorStr();
}

QString tUsek04::GetLongResult()
{
    return ErrorStr().isEmpty() ? QString() : ErrorStrToPrint(ErrorStr());
}

bool tUsek04::Printed(int I)
{
    const bool r = tUsek::Printed(I);
    // Only the two lowest bits matter: 5 is suppressed under VolnySklad, while 4 keeps the base
    // answer.
    if (r && (I & 3) != 0)
        return !ReadBool(QStringLiteral("VolnySklad"));
    return r;
}
