#pragma once

#include <QByteArray>
#include <QString>

class RichStyleSheet;

// Where the description editors take their style templates from: the
// introduction page "{UVOD}" when the setting "Program"/"VolbaStylu" is 0 and
// the database is usable, else the project's current template file.
enum class tStyleSource { Uvod, Template };
tStyleSource StyleSourceFor(int volbaStylu, bool databaseEnabled);

// The introduction page's name in the text store and in the stored styles.
inline QString UvodStyleName() { return QStringLiteral("{UVOD}"); }

// Loads the style templates of the source into `out`: for the introduction
// page its document (the stream from the text store) with the text styles
// kept under "Styles\{UVOD}", for a template the styles of its file. False
// (and `out` untouched) when the source gives nothing to load.
bool LoadStyleTemplates(RichStyleSheet &out, tStyleSource source, const QByteArray &uvod, const QString &templateFile);
