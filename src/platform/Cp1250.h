#pragma once

#include <QByteArray>
#include <QString>

// Windows-1250, the code page of the Czech Windows the project files come from.
// Qt 6 no longer ships legacy code pages, and the packed streams of project
// files need all 256 byte values to round-trip, so the table is our own.

QChar Cp1250ByteToChar(unsigned char byte);

// False when the code page has no byte for the character.
bool Cp1250CharToByte(QChar c, char &byte);

QString Cp1250ToUnicode(const QByteArray &bytes);

// Characters the code page cannot hold become "?"; *ok tells whether any did.
QByteArray UnicodeToCp1250(const QString &text, bool *ok = nullptr);

bool FitsCp1250(const QString &text);
