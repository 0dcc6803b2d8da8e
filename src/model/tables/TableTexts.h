#pragma once

#include <QString>
#include <QStringList>

// The texts of the standards' tables ship inside the program; a file of the
// same name (for example "Tab_F.txt") in the data folder replaces the shipped
// text, which is how a user supplies a full printed table where only part of
// it ships.

// The folder looked in first: the one set by SetTablesDataFolder, else the
// "data" folder beside the program.
QString TablesDataFolder();
// An empty folder returns to the default.
void SetTablesDataFolder(const QString &folder);

// The lines of the table text `fileName`: the file in the data folder when it
// exists, else the shipped text. Raises Exception when neither can be read.
QStringList TableText(const QString &fileName);

// The lines of the user's own text `fileName` in the data folder; empty when
// there is none. For tables the program builds itself unless replaced.
QStringList UserTableText(const QString &fileName);

// Raises Exception when i is no index of a table part of `size` entries: an
// input outside what a table covers becomes the calculation's error text.
void CheckTableIndex(qsizetype i, qsizetype size);

// The tables are built at start-up; a calculation that runs without them
// (norma 802 or 804 names the standard) raises Exception rather than read
// through a null pointer.
void PotrebujeTabulky(const void *table, int norma);

template <class T>
const T &NactenaTabulka(const T *table, int norma)
{
    PotrebujeTabulky(table, norma);
    return *table;
}
