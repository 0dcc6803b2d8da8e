/*
 * Passes a Czech "call this number" message to the hook the program has set; without a hook
 * DialPhone shows nothing, and it returns 0 either way.
 */
#include "Telefon.h"

std::function<void(const QString &caption, const QString &text)> gPhoneMessageHook;

QString DialPhoneText(const QString &Number, const QString &Name)
{
    return QStringLiteral("Chcete-li poradit, volejte \"%1\" telefon \"%2\"").arg(Name, Number);
}

int DialPhone(const QString &Number, const QString &Name)
{
    if (gPhoneMessageHook)
        gPhoneMessageHook(QStringLiteral("Telefon"), DialPhoneText(Number, Name));
    return 0;
}
