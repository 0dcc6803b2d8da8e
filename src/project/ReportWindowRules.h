#pragma once

#include "DocumentExport.h"

#include <QString>
#include <QStringList>

#include <optional>

// The rules of the report window that need no widget: the export list, when
// a saved report can be opened again, the save-as filter, the stored choice
// and the mail hand-over.
namespace ReportWindow {

inline const QString kMailSubject = QStringLiteral("Požární zpráva z programu Velodan Office.");

// The items of the export list, in its order.
QStringList ExportItems();
std::optional<ExportFormat> FormatAt(int index);

// Whether the file of the chosen format exists beside the report's base name
// (protocol, RTF and PDF); for the office formats `previous` stays.
bool FileOfFormatExists(const QString &activeFile, int index, bool previous);

// "Načíst zprávu": only protocol and RTF files, and only when one exists.
bool CanOpenReport(int index, bool jeFile);

// The list's item at start: nothing stored gives "RichText soubor" (1); a
// stored index past the end leaves no selection (-1).
int InitialFormat(std::optional<int> stored, int count);

// The save-as dialog's default extension and filter for an item.
QString DefaultExtension(int index);
QString SaveAsFilter(int index);

// The argument vector of xdg-email: a new message with the report attached.
QStringList MailArguments(const QString &path);

} // namespace ReportWindow
