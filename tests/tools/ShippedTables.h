#pragma once

#include <QString>
#include <QStringList>

// A file of the source tree, such as a shipped table text, as UTF-8 text.
QString sourceFileText(const QString &relative);

// Its lines without the line ends; no empty last line for the final LF.
QStringList sourceFileLines(const QString &relative);
