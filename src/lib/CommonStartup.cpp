/*
 * Brings the per-user registry settings over on a first start, then opens the settings store on
 * them; FlatLookFor answers from the program's settings, if they are open.
 */
#include "CommonStartup.h"

#include "Ini.h"
#include "IniFiles.h"
#include "Registry.h"

#include <QDateTime>

void InitCommonUnit()
{
    RegistryHive &user = Registry(RegRoot::CurrentUser);
    if (!user.keyExists(kVelodanKey) || !user.valueExists(kVelodanKey, QStringLiteral("FirstRun"))) {
        // The copy precedes the mark: once FirstRun exists, later starts skip this block and keep
        // the user's own changes.
        if (user.keyExists(kVelodan2016Key))
            CopyRegistryTree(kVelodan2016Key, kVelodanKey);
        // Short date and long time, as the program shows them.
        user.setValue(kVelodanKey, RegValue::string(QStringLiteral("FirstRun"),
                                                    QDateTime::currentDateTime().toString(
                                                        QStringLiteral("d.M.yyyy H:mm:ss"))));
    }
    InitConfig(kVelodanKey);
}

std::optional<bool> FlatLookFor(int formTag)
{
    if (formTag < 0)
        return std::nullopt;
    if (!_Ini)
        return false;
    return _Ini->ReadBool(QStringLiteral("Program"), QStringLiteral("Flat"), false);
}
