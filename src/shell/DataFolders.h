#pragma once

#include "ShellServices.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The four data folders of the program under the user's documents folder.
inline const QString kSubVypocty = QStringLiteral("Výpočty");
inline const QString kSubVysledky = QStringLiteral("Výsledky");
inline const QString kSubSablony = QStringLiteral("Šablony");
inline const QString kSubDatabaze = QStringLiteral("Databáze");

// The documents folder, "Velodan", then sub (the "Velodan" folder itself
// without one), with a trailing slash.
QString DataDir(const QString &sub = QString());
// The program's folder, "Instalace", then sub, with a trailing slash: the
// files the program ships for the data folders.
QString InstallDir(const QString &sub = QString());

// Makes sure folder exists, asking the user what to do while it does not
// ("Ano" test again, "Ne" create it, "Storno" give up). False when the user
// gave up.
bool CheckFolder(const QString &folder, const TAskProc &ask);

// Copies the files (not folders) of source into folder: all of them when the
// folder is new or refresh is set, otherwise nothing. Without overwrite only
// missing files are copied; with it, existing files are replaced, each after a
// history copy of the user's version. Raises with a Czech message when the
// folder cannot be made or a file cannot be copied.
void SeedFolder(const QString &folder, const QString &source, bool refresh, bool overwrite);

// Extracts the entries of a ZIP archive into folder, replacing files of the
// same name after a history copy of each. An entry whose path would leave
// the folder (absolute, or climbing out with "..") is refused. Raises with a
// Czech message when the archive cannot be read or a file cannot be written;
// returns the names of the refused entries.
QStringList ExtractZip(const QByteArray &archive, const QString &folder);

// The shipped templates: the ZIP resource built from resources/templates.
QByteArray ShippedTemplates();

// The names for the template list: the "*.vdt" files of folder, without
// extension, in listing order, of those whose name starts with a letter or a
// digit; "Velodan Office" goes first when present.
QStringList TemplateListNames(const QString &folder);
