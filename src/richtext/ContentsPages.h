#pragma once

#include <QHash>
#include <QString>
#include <QTextCharFormat>

#include <functional>

class QTextDocument;
class RichDocument;

// A report written to a PDF straight after it is made can leave the page
// numbers of its table of contents to the paging that paints it. Writing
// them in would have the text engine lay out every page before them again
// (it lays out each table anew after any edit of a paged document), so a
// long report was paged twice. Each number waits as a label painted later
// that holds the room of "?", the text a new entry starts with; the paging
// finds the pages of the entries' headings and the painter draws them; the
// numbers are written in as text once the report has been painted, or before
// it is written to any other format.
namespace ContentsPages {

// The format of the number of entry `entry`, in the number's own format
// (its text style `textStyle`), shown as `shift` plus the page of its heading.
QTextCharFormat Placeholder(const QTextCharFormat &numberFormat, int textStyle, int entry, int shift);

// Whether the body holds numbers still waiting for their pages.
bool Waiting(QTextDocument *body);

// Each waiting number's tag with its text: the page of its entry's heading
// by pageOf (a position in the body), with the number's shift; "?" for a
// heading no longer there.
QHash<QString, QString> Numbers(QTextDocument *body, const std::function<int(int position)> &pageOf);

// The waiting numbers written in as the text given for their tags, in the
// number format of their entries, in one edit.
void Fill(RichDocument &document, const QHash<QString, QString> &numbers);

} // namespace ContentsPages
