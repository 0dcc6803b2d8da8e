#pragma once

#include <QString>

class QMimeData;
class TRichEditor;

// Small utilities around the description editors and results pages.

// The results page's selection as rich text for the clipboard (RTF, our
// own fragment and plain text); the whole text when nothing is selected.
QMimeData *ProtokolMime(TRichEditor *rve);
// "Protokol do schránky": copies as above; the editor's selection stays as it was.
void KopirujProtokol(TRichEditor *rve);
// The editor holds more than one line, or one line with text.
bool MaObsah(const TRichEditor *rve);
// "Požární zpráva ze souboru "<name.ext>"".
QString ReportTitle(const QString &fileName);
