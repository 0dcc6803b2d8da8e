#pragma once

#include <QString>

// Writes the project embedded in a protocol file (its document property
// "VelodanData") as target. An earlier extraction at target, which the user
// may have edited since, goes to the history first. Raises with a Czech
// message when the protocol holds no readable project.
void ExtractProtocolProject(const QString &protocol, const QString &target);
