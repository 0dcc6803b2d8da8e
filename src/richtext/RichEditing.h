#pragma once

#include "RichDocument.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTextCursor>

class QTextBlock;
class QTextTable;

// Editing steps of the rich-text editors' commands that need no window:
// font steps, find and replace, links, rulers, page breaks and the insertion
// of files and pictures at a cursor, and the description of the formatting
// under a cursor that the style inspector shows.
namespace RichEditing {

// The next font size up or down: through 8 9 10 11 12 14 16 18 20 22 24 26 28
// 36 48 72, beyond them by a tenth; never below one point.
double GrowFontSize(double points);
double ShrinkFontSize(double points);

struct FindOptions
{
    bool matchCase = false;
    bool wholeWords = false;
    bool backward = false;
};

enum class FindResult { Found, FoundAfterWrap, NotFound };

// Looks for What after the cursor's selection (before it, backward); at the
// end of the document the search goes round once from the other end. A match
// becomes the cursor's selection; without one the cursor is left as it was.
FindResult FindNext(const QTextDocument *document, QTextCursor &cursor, const QString &what,
                    const FindOptions &options);

// True when the cursor's selection is a match of What under the options.
bool SelectionMatches(const QTextCursor &cursor, const QString &what, const FindOptions &options);

// Every match replaced in one edit block (one undo step); the count.
int ReplaceAll(QTextDocument *document, const QString &what, const QString &with,
               const FindOptions &options);

// A hyperlink: the text shown and its target.
struct LinkInfo
{
    QString text;
    QString href;
    int start = -1; // document range of the link, or of the selection
    int end = -1;
};

// The link under the cursor (the whole run of one target around it); else
// the selection's text with no target.
LinkInfo LinkAt(const QTextCursor &cursor);

// Writes the text over the link's range (or the cursor's selection) as a
// link to the target, underlined in blue; an empty target writes plain text.
void SetLink(QTextCursor &cursor, const LinkInfo &link);

// A paragraph of its own that shows a ruler across the text width; typing
// goes on in a plain paragraph below it.
void InsertHorizontalLine(QTextCursor &cursor);
bool IsHorizontalLine(const QTextBlockFormat &format);
void SetHorizontalLine(QTextBlockFormat &format);

// A new paragraph at the cursor that starts a new page.
void InsertPageBreak(QTextCursor &cursor);

// Tables as a template author builds them: a table section repeats a row of
// a table, so the editor inserts tables, changes their rows and columns,
// merges cells and sets the heading rows repeated on every page.
struct TableShape
{
    int rows = 2;
    int columns = 2;
    int headerRows = 0;     // repeated at the top of every page
};
// The limits the insert dialog offers; larger tables are not typed by hand.
constexpr int kMaxTableRows = 500;
constexpr int kMaxTableColumns = 63;
// Inserts a table of the shape (clamped to the limits) at the cursor, with
// thin cell borders and every cell in the standard paragraph style; the
// cursor goes into its first cell. Null for a shape without cells.
QTextTable *InsertTable(RichDocument &document, QTextCursor &cursor, const TableShape &shape);
// The cells the cursor's selection covers (the cursor's cell without one):
// first row, first column, rows, columns; false outside a table.
bool SelectedCells(const QTextCursor &cursor, int *row, int *column, int *rows, int *columns);
// Rows above or below and columns left or right of the cursor's cells, as
// many as they cover; false outside a table.
bool InsertTableRows(QTextCursor &cursor, bool below);
bool InsertTableColumns(QTextCursor &cursor, bool right);
// Removes the rows or columns of the cursor's cells; the whole table when
// they are all of them. False outside a table.
bool RemoveTableRows(QTextCursor &cursor);
bool RemoveTableColumns(QTextCursor &cursor);
// Merges the selected cells into one, keeping their texts one after the
// other; false outside a table or with a single cell selected.
bool MergeTableCells(QTextCursor &cursor);
// Splits a merged cell back into single cells; false when it is none.
bool SplitTableCell(QTextCursor &cursor);
// The heading rows of the cursor's table (clamped to its rows); false
// outside a table.
bool SetTableHeaderRows(QTextCursor &cursor, int rows);
int TableHeaderRows(const QTextCursor &cursor);
// Tab and Shift+Tab in a table: the cursor selects the text of the next (or
// previous) cell, merged cells counted once, so that typing replaces it. Tab
// in the last cell appends a row like the last one and goes into its first
// cell; Shift+Tab in the first cell stays. False outside a table.
bool StepToNeighbourCell(QTextCursor &cursor, bool forward);

// Puts a file's content at the cursor: a stream of the native format (full
// document or fragment), RTF, or plain text (UTF-8, else Windows-1250).
// False with the Czech reason when nothing could be inserted.
bool InsertFile(RichDocument &document, QTextCursor &cursor, const QByteArray &bytes,
                QString *error);

// Stores an encoded picture (PNG or JPEG as it is; BMP, GIF and other
// readable formats as PNG, which every export keeps) with the document and
// puts it at the cursor, scaled down to MaxWidth pixels when wider. False
// with the Czech reason when the bytes are not a picture.
bool InsertPicture(RichDocument &document, QTextCursor &cursor, const QByteArray &bytes,
                   int maxWidth, QString *error);

// The width of the page's text in screen pixels.
int TextWidthPixels(const PageSetup &page);

// One line of the style inspector: a caption and the value shown.
struct StyleLine
{
    QString caption;
    QString value;
    bool operator==(const StyleLine &) const = default;
};

// The look of a run as a text style, for telling whether it still looks as
// the style it is numbered with: what a character format does not hold (the
// Greek letters' character set, protection, switching) is that style's.
TextStyle LookOfRun(const QTextCharFormat &format, const RichStyleSheet &styles);

// The text style at the cursor (of the character before it, as typing
// would continue) and the paragraph style of its block.
QList<StyleLine> DescribeText(const QTextCharFormat &format, const RichStyleSheet &styles);
QList<StyleLine> DescribeParagraph(const QTextBlock &block, const RichStyleSheet &styles);

} // namespace RichEditing
