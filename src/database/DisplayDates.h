#pragma once

#include <QVariant>

// A date or date-and-time as SQLite keeps it ("2024-03-05",
// "2024-03-05 14:30:00", also with "T", seconds left out or a fraction) shown
// the Czech way ("5.3.2024", "5.3.2024 14:30:00"); any other value as it is.
QVariant CzechDateDisplay(const QVariant &value);
