/*
 * Carries out editing commands on a rich-text document at a text cursor: finding and replacing,
 * links, rulers, page breaks, tables, inserted files and pictures, and Czech descriptions of the
 * text's look. Nothing is kept between calls; the state lives in the document and in the cursor
 * the caller passes, which many commands move to where editing goes on. The row, column and merge
 * commands turn the cursor into a rectangle of cells with SelectedCells, change the table inside
 * one edit block and then have LayTableBorders lay the lines again. RTF goes through the native
 * fragment format, so it enters a document the same way as a native file.
 */
#include "RichEditing.h"

#include "NativeFormat.h"
#include "Numbers.h"
#include "RtfFormat.h"
#include "TableBorders.h"
#include "TextCodec.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QImageReader>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <cmath>

namespace RichEditing {

namespace {

// In points and ascending: growing takes the first larger entry, shrinking walks back from the
// end, so a size added out of order would break both.
constexpr double kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// Sizes this close count as equal, so a stored 11.995 is taken as 12 and grows to 14 instead of
// creeping to 12.
constexpr double kEpsilon = 0.01;

double tenth(double v)
{
    return std::round(v * 10) / 10;
}

// The direction comes apart from the options because checking a selection and replacing all search
// forward whatever the options say.
QTextDocument::FindFlags flagsOf(const FindOptions &o, bool backward)
{
    QTextDocument::FindFlags f;
    if (o.matchCase)
        f |= QTextDocument::FindCaseSensitively;
    if (o.wholeWords)
        f |= QTextDocument::FindWholeWords;
    if (backward)
        f |= QTextDocument::FindBackward;
    return f;
}

QString yesNo(bool on)
{
    return on ? QStringLiteral("ano") : QStringLiteral("ne");
}

QString colorName(const QColor &c)
{
    return c.name(QColor::HexRgb).toUpper();
}

// Counts 96 pixels to the inch of 25.4 mm: 38 pixels are 10.05 mm and show as 10.1.
QString millimetres(double pixels)
{
    return FloatToStr(tenth(pixels * 25.4 / 96)) + QStringLiteral(" mm");
}

// The target of the character at a position, if it is part of a link.
QString hrefAt(const QTextDocument *d, int position)
{
    // The count includes the paragraph mark that ends the document, so the last character that can
    // be part of a link stands at characterCount() - 2.
    if (position < 0 || position >= d->characterCount() - 1)
        return {};
    // A cursor takes a document that is not const; this one only reads.
    QTextCursor c(const_cast<QTextDocument *>(d));
    // A cursor reports the format of the character before it, hence one position further.
    c.setPosition(position + 1);
    const QTextCharFormat f = c.charFormat();
    return f.isAnchor() ? f.anchorHref() : QString();
}

} // namespace

double GrowFontSize(double points)
{
    for (double s : kSizes)
        if (s > points + kEpsilon)
            return points < kSizes[0] ? std::min(kSizes[0], tenth(points * 1.1)) : s;
    return tenth(points * 1.1);
}

// The mirror of GrowFontSize: 14 gives 12, 100 gives 90, and 75 stops at 72 rather than falling to
// 67.5. At 8 and below no smaller entry is left, so a tenth is taken off, 8 to 7.2, down to 1
// point at the least.
double ShrinkFontSize(double points)
{
    const double *end = std::end(kSizes);
    for (const double *s = end; s != std::begin(kSizes);) {
        --s;
        if (*s < points - kEpsilon)
            return points > kSizes[std::size(kSizes) - 1] ? std::max(*s, tenth(points * 0.9)) : *s;
    }
    return std::max(1.0, tenth(points * 0.9));
}

// Searches again from the start of the selection instead of comparing strings, so that case and
// whole words are judged just as in FindNext. Both ends must agree, as the search may find a later
// match.
bool SelectionMatches(const QTextCursor &cursor, const QString &what, const FindOptions &options)
{
    if (!cursor.hasSelection() || what.isEmpty())
        return false;
    QTextCursor probe(cursor.document());
    probe.setPosition(cursor.selectionStart());
    const QTextCursor found = cursor.document()->find(what, probe, flagsOf(options, false));
    return !found.isNull() && found.selectionStart() == cursor.selectionStart()
        && found.selectionEnd() == cursor.selectionEnd();
}

// The search goes on past the cursor's selection, so calling it again with the match still
// selected steps to the next one. With no match the cursor stays as it was.
FindResult FindNext(const QTextDocument *document, QTextCursor &cursor, const QString &what,
                    const FindOptions &options)
{
    if (what.isEmpty())
        return FindResult::NotFound;
    const QTextDocument::FindFlags flags = flagsOf(options, options.backward);
    QTextCursor found = document->find(what, cursor, flags);
    if (!found.isNull()) {
        cursor = found;
        return FindResult::Found;
    }
    // The second search covers the whole document from its other end. When the selected text is
    // the one match, it is found again and reported as found after the wrap.
    QTextCursor from(const_cast<QTextDocument *>(document));
    if (options.backward)
        from.movePosition(QTextCursor::End);
    found = document->find(what, from, flags);
    if (found.isNull())
        return FindResult::NotFound;
    cursor = found;
    return FindResult::FoundAfterWrap;
}

// Returns the number of replacements. The search starts at the beginning of the document and runs
// forward, wherever the user's cursor is.
int ReplaceAll(QTextDocument *document, const QString &what, const QString &with,
               const FindOptions &options)
{
    if (what.isEmpty())
        return 0;
    const QTextDocument::FindFlags flags = flagsOf(options, false);
    QTextCursor block(document);
    // One edit block around the loop makes all the replacements a single undo step.
    block.beginEditBlock();
    int count = 0;
    QTextCursor at(document);
    for (;;) {
        QTextCursor found = document->find(what, at, flags);
        if (found.isNull())
            break;
        // The replacement keeps the look of the text it replaces.
        found.insertText(with);
        // After the insertion the cursor stands behind the new text, so the replacement is not
        // searched itself: changing "a" to "aa" would otherwise never end.
        at = found;
        ++count;
    }
    block.endEditBlock();
    return count;
}

// With a selection the range is the selection itself, and the address is that of its first
// character. Without one the range is the whole link around the caret, or an empty range at the
// caret when there is no link, which SetLink takes as a place to insert.
LinkInfo LinkAt(const QTextCursor &cursor)
{
    const QTextDocument *d = cursor.document();
    LinkInfo link;
    if (cursor.hasSelection()) {
        link.start = cursor.selectionStart();
        link.end = cursor.selectionEnd();
        link.text = cursor.selectedText();
        link.href = hrefAt(d, link.start);
        return link;
    }
    const int p = cursor.position();
    int at = p;
    QString href = hrefAt(d, p);
    // A caret right behind a link's last letter still belongs to it: with a link on positions 4 to
    // 8 and the caret at 9, the character at 8 is tried and the range becomes 4 to 9.
    if (href.isEmpty()) {
        at = p - 1;
        href = hrefAt(d, at);
    }
    link.start = link.end = p;
    if (href.isEmpty())
        return link;
    const QTextBlock block = d->findBlock(at);
    int start = at, end = at + 1;
    // Grows over neighbours with the same address, even if their looks differ, and stays within
    // the paragraph; the block's length counts its paragraph mark, hence the - 1 for the end.
    while (start > block.position() && hrefAt(d, start - 1) == href)
        --start;
    while (end < block.position() + block.length() - 1 && hrefAt(d, end) == href)
        ++end;
    QTextCursor c(const_cast<QTextDocument *>(d));
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    link.start = start;
    link.end = end;
    link.text = c.selectedText();
    link.href = href;
    return link;
}

// Replaces the range with one run of text, or inserts at the cursor when the range is empty. The
// whole run takes the look of the range's first character, and an empty text shows the address
// instead. The cursor ends behind the run, with nothing selected.
void SetLink(QTextCursor &cursor, const LinkInfo &link)
{
    QTextCursor c(cursor.document());
    QTextCharFormat f;
    if (link.start >= 0 && link.end > link.start) {
        // One past the start, so that the format read is that of the first character in the range
        // and not of the one before it.
        c.setPosition(link.start + 1);
        f = c.charFormat();
        c.setPosition(link.start);
        c.setPosition(link.end, QTextCursor::KeepAnchor);
    } else {
        c.setPosition(cursor.position());
        f = c.charFormat();
    }
    const QString href = link.href.trimmed();
    const QString text = link.text.isEmpty() ? href : link.text;
    if (href.isEmpty()) {
        f.setAnchor(false);
        f.clearProperty(QTextFormat::AnchorHref);
    } else {
        f.setAnchor(true);
        f.setAnchorHref(href);
        f.setForeground(QColor(Qt::blue));
        f.setFontUnderline(true);
    }
    c.beginEditBlock();
    c.insertText(text, f);
    c.endEditBlock();
    cursor.setPosition(c.position());
}

// The presence of the property makes the ruler, whatever its width; the text engine marks an HTML
// hr the same way.
bool IsHorizontalLine(const QTextBlockFormat &format)
{
    return format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
}

void SetHorizontalLine(QTextBlockFormat &format)
{
    format.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                       QTextLength(QTextLength::PercentageLength, 100));
}

namespace {

// A paragraph made by splitting another one starts plain: no ruler and no
// page break of its own.
void plainAfterSplit(QTextCursor &c)
{
    // insertBlock gives the new paragraph the format of the one it was split from, so a ruler or a
    // page break would otherwise appear a second time.
    QTextBlockFormat f = c.blockFormat();
    f.clearProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
    f.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
    c.setBlockFormat(f);
}

} // namespace

// Leaves the ruler in an empty paragraph of its own with the cursor in the paragraph after it. In
// the middle of "abcd" the result is "ab", the ruler, "cd"; at the start of the text one split is
// enough.
void InsertHorizontalLine(QTextCursor &cursor)
{
    cursor.beginEditBlock();
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    if (!cursor.atBlockStart()) {
        cursor.insertBlock();
        plainAfterSplit(cursor);
    }
    // At a paragraph's start: the empty paragraph left above becomes the ruler.
    cursor.insertBlock();
    // The paragraph above keeps the old format. If the text began a new page, the ruler now begins
    // it and the text follows without a second break.
    plainAfterSplit(cursor);
    QTextCursor ruler(cursor.block().previous());
    QTextBlockFormat f = ruler.blockFormat();
    SetHorizontalLine(f);
    ruler.setBlockFormat(f);
    cursor.endEditBlock();
}

void InsertPageBreak(QTextCursor &cursor)
{
    cursor.beginEditBlock();
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    cursor.insertBlock();
    plainAfterSplit(cursor);
    // Must come after plainAfterSplit, which resets the page break policy.
    RichDocument::setPageBreakBefore(cursor, true);
    cursor.endEditBlock();
}

// Sizes over the limits are cut to them; with no rows or no columns it returns null and leaves the
// document and the cursor alone. Otherwise the cursor moves into the first cell.
QTextTable *InsertTable(RichDocument &document, QTextCursor &cursor, const TableShape &shape)
{
    const int rows = std::clamp(shape.rows, 0, kMaxTableRows);
    const int columns = std::clamp(shape.columns, 0, kMaxTableColumns);
    if (rows < 1 || columns < 1)
        return nullptr;
    TableLook look;
    look.border = 1;
    look.cellBorder = 1;
    look.cellBorderColor = Qt::black;
    look.cellPadding = 3;
    look.headerRows = std::clamp(shape.headerRows, 0, rows);
    cursor.beginEditBlock();
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    QTextTable *table = document.insertTable(cursor, rows, columns, look);
    cursor.endEditBlock();
    cursor = table->cellAt(0, 0).firstCursorPosition();
    return table;
}

// Gives the selected rectangle, or the cell with the cursor including the rows and columns it
// spans when merged. The results are written only when it returns true, so callers may leave their
// variables unset.
bool SelectedCells(const QTextCursor &cursor, int *row, int *column, int *rows, int *columns)
{
    QTextTable *table = cursor.currentTable();
    if (!table)
        return false;
    int r = 0, c = 0, nr = 0, nc = 0;
    if (cursor.hasComplexSelection()) {
        // The text engine takes first row, row count, first column, column count, which is not the
        // order of this function's parameters.
        cursor.selectedTableCells(&r, &nr, &c, &nc);
    } else {
        const QTextTableCell cell = table->cellAt(cursor);
        if (!cell.isValid())
            return false;
        r = cell.row();
        c = cell.column();
        nr = cell.rowSpan();
        nc = cell.columnSpan();
    }
    *row = r;
    *column = c;
    *rows = qMax(1, nr);
    *columns = qMax(1, nc);
    return true;
}

namespace {

// New rows and columns come without borders; they take those of the row or
// column they were added beside, as the user sees them.
void bordersLikeTheirNeighbours(QTextTable *table, int first, int count, int model, bool rows)
{
    // One loop serves both directions: k runs over the new rows or columns and i along them, and
    // the model is a row or a column accordingly.
    const int across = rows ? table->columns() : table->rows();
    for (int k = first; k < first + count; ++k)
        for (int i = 0; i < across; ++i) {
            const int r = rows ? k : i, c = rows ? i : k;
            QTextTableCell cell = table->cellAt(r, c);
            // A place covered by a merged cell that starts elsewhere reports that cell's first row
            // and column. It is no new cell, and its borders must stay.
            if (cell.row() != r || cell.column() != c)
                continue;
            const QTextTableCell beside = rows ? table->cellAt(model, c) : table->cellAt(r, model);
            QTextTableCellFormat f = cell.format().toTableCellFormat();
            SetCellBorder(f, CellBorderOf(beside.format().toTableCellFormat()));
            cell.setFormat(f);
        }
}

} // namespace

// Adds as many rows as are selected. With rows 2 and 3 selected, below inserts at 4 and copies the
// borders of row 3; above inserts at 2 and copies those of row 4, where the old row 2 has moved.
bool InsertTableRows(QTextCursor &cursor, bool below)
{
    int r, c, nr, nc;
    if (!SelectedCells(cursor, &r, &c, &nr, &nc))
        return false;
    QTextTable *table = cursor.currentTable();
    cursor.beginEditBlock();
    const int first = below ? r + nr : r;
    table->insertRows(first, nr);
    bordersLikeTheirNeighbours(table, first, nr, below ? first - 1 : first + nr, true);
    LayTableBorders(table);
    cursor.endEditBlock();
    return true;
}

bool InsertTableColumns(QTextCursor &cursor, bool right)
{
    int r, c, nr, nc;
    if (!SelectedCells(cursor, &r, &c, &nr, &nc))
        return false;
    QTextTable *table = cursor.currentTable();
    // Checked before the edit begins, so a refusal changes nothing.
    if (table->columns() + nc > kMaxTableColumns)
        return false;
    cursor.beginEditBlock();
    const int first = right ? c + nc : c;
    table->insertColumns(first, nc);
    bordersLikeTheirNeighbours(table, first, nc, right ? first - 1 : first + nc, false);
    // Fixed widths would leave the new columns without room.
    QTextTableFormat f = table->format();
    f.clearColumnWidthConstraints();
    table->setFormat(f);
    LayTableBorders(table);
    cursor.endEditBlock();
    return true;
}

namespace {

// The cell after (or before) a cell, merged cells reached through their first
// row and column; invalid past the table's end (or start).
QTextTableCell neighbourCell(QTextTable *table, const QTextTableCell &cell, bool forward)
{
    int row = cell.row(), column = cell.column();
    for (;;) {
        if (forward) {
            // Going forward, the span is stepped over at once: from a cell two columns wide in
            // column 0 the next place is column 2, or the next row if the table ends there. Going
            // back moves a column at a time and leaves the covered places to the test below.
            column += qMax(1, table->cellAt(row, column).columnSpan());
            if (column >= table->columns()) {
                column = 0;
                ++row;
            }
        } else if (--column < 0) {
            column = table->columns() - 1;
            --row;
        }
        if (row < 0 || row >= table->rows())
            return {};
        const QTextTableCell next = table->cellAt(row, column);
        // Only a cell's first row and column count, so a cell merged over several rows is not
        // visited again from its lower ones.
        if (next.row() == row && next.column() == column && next != cell)
            return next;
    }
}

} // namespace

// False means that the cursor is not in a table. At the first cell going back, or in the last cell
// of a table with the most rows allowed, it returns true and the cursor stays.
bool StepToNeighbourCell(QTextCursor &cursor, bool forward)
{
    QTextTable *table = cursor.currentTable();
    if (!table)
        return false;
    const QTextTableCell cell = table->cellAt(cursor.position());
    QTextTableCell next = neighbourCell(table, cell, forward);
    if (!next.isValid() && forward && table->rows() < kMaxTableRows) {
        // Tab in the last cell is how a table is made longer while typing:
        // one row, even below a merged cell.
        const int row = table->rows();
        cursor.beginEditBlock();
        table->appendRows(1);
        bordersLikeTheirNeighbours(table, row, 1, row - 1, true);
        LayTableBorders(table);
        cursor.endEditBlock();
        next = table->cellAt(row, 0);
    }
    if (!next.isValid())
        return true;
    cursor = next.firstCursorPosition();
    // Selects the content of the cell, so that typing replaces it.
    cursor.setPosition(next.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return true;
}

namespace {

// Removes the whole table the cursor is in, leaving the cursor where it stood.
void removeTable(QTextCursor &cursor, QTextTable *table)
{
    QTextCursor all(cursor.document());
    // The range takes in the marks that open and close the table in the text, one position outside
    // its cells at each end. Without them just the contents would go and not the table.
    all.setPosition(table->firstPosition() - 1);
    all.setPosition(table->lastPosition() + 1, QTextCursor::KeepAnchor);
    all.removeSelectedText();
    // The caller's edit block was begun through the old cursor, but blocks are counted by the
    // document, so ending it through this one closes it. The table must not be used after this.
    cursor = all;
}

} // namespace

bool RemoveTableRows(QTextCursor &cursor)
{
    int r, c, nr, nc;
    if (!SelectedCells(cursor, &r, &c, &nr, &nc))
        return false;
    QTextTable *table = cursor.currentTable();
    cursor.beginEditBlock();
    // With all rows selected the table itself goes.
    if (nr >= table->rows()) {
        removeTable(cursor, table);
    } else {
        QTextTableFormat f = table->format();
        const int headers = f.headerRowCount();
        table->removeRows(r, nr);
        // Heading rows removed are heading rows no longer.
        const int removedHeaders = qMax(0, qMin(headers, r + nr) - r);
        // With 3 heading rows, removing 4 rows from row 1 takes min(3, 5) - 1 = 2 of them and
        // leaves 1; removing from row 3 on takes none.
        if (removedHeaders > 0) {
            f = table->format();
            f.setHeaderRowCount(headers - removedHeaders);
            table->setFormat(f);
        }
        LayTableBorders(table);
    }
    cursor.endEditBlock();
    return true;
}

bool RemoveTableColumns(QTextCursor &cursor)
{
    int r, c, nr, nc;
    if (!SelectedCells(cursor, &r, &c, &nr, &nc))
        return false;
    QTextTable *table = cursor.currentTable();
    cursor.beginEditBlock();
    if (nc >= table->columns()) {
        removeTable(cursor, table);
    } else {
        QTextTableFormat f = table->format();
        QList<QTextLength> widths = f.columnWidthConstraints();
        table->removeColumns(c, nc);
        // The list of widths may be empty or shorter than the table. With 4 widths, removing 2
        // columns from column 3 drops just the one that exists.
        if (widths.size() > c) {
            widths.remove(c, qMin(nc, int(widths.size()) - c));
            // Read again after the removal, as the table's format also holds its number of
            // columns; writing back the earlier copy would bring the old number with it.
            f = table->format();
            f.setColumnWidthConstraints(widths);
            table->setFormat(f);
        }
        LayTableBorders(table);
    }
    cursor.endEditBlock();
    return true;
}

bool MergeTableCells(QTextCursor &cursor)
{
    int r, c, nr, nc;
    if (!SelectedCells(cursor, &r, &c, &nr, &nc) || (nr == 1 && nc == 1))
        return false;
    QTextTable *table = cursor.currentTable();
    cursor.beginEditBlock();
    table->mergeCells(r, c, nr, nc);
    LayTableBorders(table);
    cursor.endEditBlock();
    // Merging moves the contents of the cells together, so the cursor is placed anew at the start
    // of the merged cell.
    cursor = table->cellAt(r, c).firstCursorPosition();
    return true;
}

bool SplitTableCell(QTextCursor &cursor)
{
    QTextTable *table = cursor.currentTable();
    if (!table)
        return false;
    const QTextTableCell cell = table->cellAt(cursor);
    if (!cell.isValid() || (cell.rowSpan() == 1 && cell.columnSpan() == 1))
        return false;
    cursor.beginEditBlock();
    // Each resulting cell covers one row and one column, so a cell merged over 2 rows and 3
    // columns becomes 6 cells again.
    table->splitCell(cell.row(), cell.column(), 1, 1);
    LayTableBorders(table);
    cursor.endEditBlock();
    return true;
}

bool SetTableHeaderRows(QTextCursor &cursor, int rows)
{
    QTextTable *table = cursor.currentTable();
    if (!table)
        return false;
    QTextTableFormat f = table->format();
    // More heading rows than the table has are cut to all of its rows, and a negative number to
    // none.
    f.setHeaderRowCount(std::clamp(rows, 0, table->rows()));
    cursor.beginEditBlock();
    table->setFormat(f);
    cursor.endEditBlock();
    return true;
}

int TableHeaderRows(const QTextCursor &cursor)
{
    QTextTable *table = cursor.currentTable();
    return table ? table->format().headerRowCount() : 0;
}

// Tries the kinds from the surest sign to the weakest: native format, RTF by its opening
// characters, then plain text, which has no sign of its own and so comes last.
bool InsertFile(RichDocument &document, QTextCursor &cursor, const QByteArray &bytes, QString *error)
{
    auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    if (NativeFormat::IsNative(bytes)) {
        if (!NativeFormat::InsertFragment(document, cursor, bytes))
            return fail(QStringLiteral("Dokument je poškozený nebo z novější verze programu, nelze jej vložit."));
        return true;
    }
    // A byte order mark and white space before the RTF opening are passed over.
    const QByteArray head = bytes.mid(ByteOrderMarkLength(bytes)).trimmed().left(5);
    if (head == "{\\rtf") {
        RichDocument rtf;
        QString why;
        if (!RtfFormat::Read(rtf, bytes, &why))
            return fail(why.isEmpty() ? QStringLiteral("Soubor RTF nelze přečíst.") : why);
        // The RTF is read into a document of its own first, so a file that fails halfway leaves
        // the user's document untouched.
        return NativeFormat::InsertFragment(document, cursor, NativeFormat::SaveFragment(rtf));
    }
    // A zero byte tells binary data from text, unless a byte order mark opens the file, as UTF-16
    // text normally holds zero bytes.
    if (bytes.contains('\0') && ByteOrderMarkLength(bytes) == 0)
        return fail(QStringLiteral("Soubor není prostý text, RTF ani dokument programu Velodan."));
    QString text = DecodeUtf8OrCp1250(bytes);
    // The pairs go first; a CR replaced on its own before that would turn each CR LF into two line
    // ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    cursor.insertText(text);
    return true;
}

// PNG and JPEG are stored byte for byte, so a JPEG loses nothing by a second compression; other
// formats that can be read are stored as PNG, which is lossless.
bool InsertPicture(RichDocument &document, QTextCursor &cursor, const QByteArray &bytes, int maxWidth,
                   QString *error)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    // Asked before reading, while the buffer still stands at the start of the data.
    const QByteArray format = reader.format().toLower();
    const QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("Soubor není obrázek ve formátu PNG, JPEG, BMP ani GIF.");
        return false;
    }
    QByteArray stored = bytes;
    if (format != "png" && format != "jpeg" && format != "jpg") {
        stored.clear();
        QBuffer out(&stored);
        out.open(QIODevice::WriteOnly);
        image.save(&out, "PNG");
    }
    int width = image.width(), height = image.height();
    // Limits the size shown and not the stored picture: 1000 by 500 with a limit of 600 is shown
    // as 600 by 300. The height stays at least 1 for very flat pictures, and a limit of 0 or less
    // means none.
    if (maxWidth > 0 && width > maxWidth) {
        height = qMax(1, qRound(double(height) * maxWidth / width));
        width = maxWidth;
    }
    const QString name = document.addPicture(stored);
    document.insertPicture(cursor, name, width, height);
    return true;
}

int TextWidthPixels(const PageSetup &page)
{
    // Landscape swaps the paper's sides but not the margins. The default page gives 210 - 35 - 15
    // = 160 mm, which is 605 pixels; in landscape it is 247 mm, or 934 pixels.
    const double paper = page.landscape ? page.heightMm : page.widthMm;
    return qMax(1, qRound((paper - page.leftMm - page.rightMm) * 96 / 25.4));
}

// What shows comes from the run's own format, which may differ from its style by now; the
// character set and the protection flags come from the numbered style. A run without a valid
// number keeps what its format alone tells.
TextStyle LookOfRun(const QTextCharFormat &format, const RichStyleSheet &styles)
{
    TextStyle s = RichStyleSheet::textStyleOf(format);
    // A missing property would read as 0, which is a real style, so it is told apart as -1.
    const int no = format.hasProperty(RichProperty::TextStyleNo) ? format.intProperty(RichProperty::TextStyleNo) : -1;
    if (no < 0 || no >= styles.textStyleCount())
        return s;
    const TextStyle &known = styles.textStyle(no);
    s.charset = known.charset;
    s.protectStyle = known.protectStyle;
    s.protectDelete = known.protectDelete;
    s.noAutoSwitch = known.noAutoSwitch;
    return s;
}

QList<StyleLine> DescribeText(const QTextCharFormat &f, const RichStyleSheet &styles)
{
    QList<StyleLine> lines;
    const int no = f.hasProperty(RichProperty::TextStyleNo) ? f.intProperty(RichProperty::TextStyleNo) : -1;
    const TextStyle s = LookOfRun(f, styles);
    // The style is named only while the run still looks like it; a word made bold by hand lists
    // its properties without the name.
    if (no >= 0 && no < styles.textStyleCount() && !styles.textStyle(no).name.isEmpty()
        && styles.textStyle(no).sameLook(s))
        lines.append({QStringLiteral("Styl textu"), styles.textStyle(no).name});
    lines.append({QStringLiteral("Písmo"), s.fontName});
    lines.append({QStringLiteral("Velikost"), FloatToStr(tenth(s.size)) + QStringLiteral(" b.")});
    lines.append({QStringLiteral("Tučné"), yesNo(s.bold)});
    lines.append({QStringLiteral("Kurzíva"), yesNo(s.italic)});
    lines.append({QStringLiteral("Podtržené"), yesNo(s.underline)});
    lines.append({QStringLiteral("Přeškrtnuté"), yesNo(s.strikeOut)});
    lines.append({QStringLiteral("Nadtržené"), yesNo(s.overline)});
    // The colour counts as automatic when the run sets none, whatever colour the derived style
    // holds.
    lines.append({QStringLiteral("Barva textu"), f.hasProperty(QTextFormat::ForegroundBrush)
                                                     ? colorName(s.color)
                                                     : QStringLiteral("automatická")});
    lines.append({QStringLiteral("Barva pozadí"),
                  s.backColor.isValid() ? colorName(s.backColor) : QStringLiteral("žádná")});
    QString shift = QStringLiteral("žádný");
    // A superscript or subscript set on the run goes before the style's own shift in percent.
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        shift = QStringLiteral("horní index");
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        shift = QStringLiteral("dolní index");
    else if (s.vShift != 0)
        shift = QStringLiteral("%1 % výšky písma").arg(s.vShift);
    lines.append({QStringLiteral("Svislý posun"), shift});
    return lines;
}

QList<StyleLine> DescribeParagraph(const QTextBlock &block, const RichStyleSheet &styles)
{
    const QTextBlockFormat f = block.blockFormat();
    QList<StyleLine> lines;
    if (f.hasProperty(RichProperty::ParaStyleNo)) {
        const int no = f.intProperty(RichProperty::ParaStyleNo);
        // Unlike a text style, a paragraph style is named even if the paragraph's format has been
        // changed since.
        if (no >= 0 && no < styles.paraStyleCount() && !styles.paraStyle(no).name.isEmpty())
            lines.append({QStringLiteral("Styl odstavce"), styles.paraStyle(no).name});
    }
    const Qt::Alignment a = f.alignment();
    QString align = QStringLiteral("vlevo");
    if (a & Qt::AlignHCenter)
        align = QStringLiteral("na střed");
    else if (a & Qt::AlignRight)
        align = QStringLiteral("vpravo");
    else if (a & Qt::AlignJustify)
        align = QStringLiteral("do bloku");
    lines.append({QStringLiteral("Zarovnání"), align});
    // The indent is a number of steps, each as wide as the document says: one step of 40 pixels
    // with no margin shows as 10.6 mm.
    const double indentWidth = block.document() ? block.document()->indentWidth() : 40;
    lines.append({QStringLiteral("Odsazení vlevo"), millimetres(f.leftMargin() + f.indent() * indentWidth)});
    lines.append({QStringLiteral("Odsazení vpravo"), millimetres(f.rightMargin())});
    lines.append({QStringLiteral("Odsazení 1. řádku"), millimetres(f.textIndent())});
    lines.append({QStringLiteral("Mezera před"), millimetres(f.topMargin())});
    lines.append({QStringLiteral("Mezera za"), millimetres(f.bottomMargin())});
    QString spacing = QStringLiteral("1");
    // Proportional height is kept in percent, so 150 shows as 1.5; a fixed height is in pixels and
    // shows in millimetres.
    if (f.lineHeightType() == QTextBlockFormat::ProportionalHeight && qRound(f.lineHeight()) != 100)
        spacing = FloatToStr(tenth(f.lineHeight() / 100));
    else if (f.lineHeightType() == QTextBlockFormat::FixedHeight)
        spacing = millimetres(f.lineHeight()) + QStringLiteral(" pevně");
    lines.append({QStringLiteral("Řádkování"), spacing});
    return lines;
}

} // namespace RichEditing
