#pragma once

#include <QString>

#include <optional>

// Start-up of the shared library: runs once, before the main window exists.
//
// Numbers need no preparation here: every conversion goes through the number
// module, which always uses the decimal comma. On a first start the settings
// of the previous generation ("Software\Tarmek Software\Velodan 2016") are
// copied under the program's key, which is then marked with "FirstRun"; the
// general settings store is rooted at the program's key.
void InitCommonUnit();

// The program's per-user key and the key of the previous generation.
inline const QString kVelodanKey = QStringLiteral("Software\\Tarmek Software\\Velodan 2020");
inline const QString kVelodan2016Key = QStringLiteral("Software\\Tarmek Software\\Velodan 2016");

// The look the speed buttons of a window with that tag get: "Program"/"Flat"
// of the program's settings (default false), or nothing for a negative tag,
// whose buttons keep the look they have. The widgets layer applies it to the
// buttons whose own tag is not negative.
std::optional<bool> FlatLookFor(int formTag);
