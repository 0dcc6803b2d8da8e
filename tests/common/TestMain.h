#pragma once

#include <QString>

// Folder of the small fixtures under tests/data.
QString testDataPath(const QString &relative);

// Reads a whole fixture or any other file as bytes; empty when it is missing.
QByteArray readFileBytes(const QString &path);
