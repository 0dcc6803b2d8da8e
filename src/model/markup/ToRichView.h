#pragma once

#include "RichDocument.h"

#include <QList>
#include <QStringList>
#include <QTextCursor>
#include <QTextFormat>

#include <optional>

class QTextTable;

// Relative column widths of a markup table shared out of its width, by
// default 640 pixels.
QList<int> MarkupColumnWidths(const QList<int> &relative, int tableWidth = 640);

// What the cells of a column need, in pixels with the cell's padding: least
// without breaking a word (nor a line of the head's captions), most without
// breaking any line.
struct ColumnNeed
{
    double least = 0;
    double most = 0;
};
// The relative widths as long as every column holds its widest word;
// otherwise the columns that fall short take what the others can give,
// first the space their paragraphs leave unused, then what wrapping their
// longer texts frees. Sums to the table's width.
QList<int> FitColumnWidths(const QList<int> &relative, const QList<ColumnNeed> &needs, int tableWidth = 640);

// Renders result markup line by line into the body of a protocol document:
// caret codes switch text styles, emphasis, alignment and sub- or
// superscript; table commands open, head and close tables whose cells are
// separated by tabs; text between "‹" and "›" becomes a variable label.
// Two codes of this program's own: "^K" keeps the line's paragraph on the
// page of what follows it (a table's title, a caption such as "a) Vnější
// odběrná místa"), and a cell beginning with "^>"
// spans the rest of its row (a caption of a group of rows).
// Styles, emphasis and alignment carry over from line to line and from
// document to document until a code changes them.
class tToRichView
{
public:
    explicit tToRichView(RichDocument *iRTF);
    ~tToRichView();
    tToRichView(const tToRichView &) = delete;
    tToRichView &operator=(const tToRichView &) = delete;

    // Between the two the body is written without a layout: laying out a
    // table again for every cell made long protocols take minutes. EndDoc
    // gives the document its layout back.

    void BeginDoc();
    void EndDoc();
    void Clear();
    // Goes on at a position of a body that holds other content as well (the
    // report a protocol goes into), as Clear does in an empty body: the
    // empty paragraph at the position is the first one to write into.
    void StartAt(int position);

    // Writes into a document whose sheet has other styles than the
    // markup's: the renderer keeps to the styles of `own` (a protocol's),
    // and each run and paragraph it writes takes the target's style of the
    // same look, found or added in the order of `own`, as a document of
    // those styles copied into the target would have them.
    void WriteInStylesOf(const RichStyleSheet &own);
    // The markup's own styles as they stand, with those added on the way;
    // every one of them has its style in the target.
    const RichStyleSheet &OwnStyles();

    void AddLine(const QString &iLine);
    void AddStrings(const QStringList &lines);

    void CreateTable(const QString &s);
    void OpenTable();
    void CloseTable();

    int TextStyle() const { return fTextStyle; }
    RichDocument *Document() const { return fRVE; }

private:
    enum class Conversion { Bold, Italic, Underline, Superscript, Subscript, Restore };

    void addLine(const QString &line);
    void processText(const QString &line);
    void fillCells(const QString &line);
    void appendBodyRow();
    // The rows of the open table without the spare one.
    int bodyRows() const;
    void dropSpareRow();
    void forgetRowFormats();
    void writePiece(const QString &piece);
    void writeRun(const QString &text);
    void writeLabel(const QString &inner);
    void applyCode(QChar code);
    // Switches to or back from a Greek letter; false for any other style.
    bool greekLetter(int next);
    void convertTextStyle(Conversion conversion);
    void convertParaStyle();
    void keepWithNext();
    void beginParagraph();
    int columnParaStyle(int column) const;
    bool inTable() const { return fFillTable != 0 && fTable; }
    // The sheet the markup's style numbers mean, and the target's styles of
    // the same look.
    RichStyleSheet &sheet();
    int textOut(int style);
    int paraOut(int style);
    void mapOwnStyles();
    void layPendingBorders();
    // Gives the open table's columns widths its headings and numbers fit.
    void fitColumns();
    QList<int> fRelative;          // per column of the current table
    int fTableWidth = 640;         // of the current table, the page's text width

    RichDocument *fRVE;
    std::optional<RichStyleSheet> m_own;
    QList<int> m_textOut, m_paraOut;   // the target's style of each own one
    QList<int> fTabParaStyles;     // per column of the current table
    int fParaStyle = 0;
    int fTextStyle = 0;
    bool fIsBold = false;
    bool fIsItalic = false;
    bool fIsUnderline = false;
    Qt::Alignment fAlignment = Qt::AlignLeft;
    int fOldFont = 0;
    // The style a Greek letter interrupted, with its toggles; -1 outside one.
    struct Interrupted
    {
        int style = -1;
        bool bold = false;
        bool italic = false;
        bool underline = false;
    } fInterrupted;
    QTextTable *fTable = nullptr;
    int fCol = 0;
    int fRow = 0;
    int fFillTable = 0;            // 0 outside, 1 head, 2 body

    QTextCursor m_cursor;
    bool m_paragraphOpen = false;  // the current line already has its paragraph
    bool m_reuseBlock = true;      // the empty paragraph at the cursor is still unused
    bool m_pausedLayout = false;   // BeginDoc paused the body's layout
    // Open while a table is filled, from the line after the one that made it
    // to the one that closes it: the table's lines are one edit, as an edit
    // finished for every row made the text engine go over all the
    // document's tables again each time.
    QTextCursor m_batch;
    bool m_batchOpen = false;
    void endBatch();
    bool m_tableLayoutPaused = false; // an open table paused it (outside BeginDoc)
    // The first row of the open table whose borders wait for the table to be
    // complete, -1 when none: laid after every row added, they cost the
    // protocols of a large building a second or more.
    int m_unlaidBordersFrom = -1;
    void bordersChangedFrom(int row);
    // The open table has an empty row at its end that new rows go above
    // (see appendBodyRow); it leaves before the table is laid or closed.
    bool m_spareRow = false;
    // The formats of the cells of the next row appended, per column, while
    // they are known (empty when not), whether they carry over to the row
    // after it, and per column whether a row inserted above the spare one
    // has the format already (empty when not yet looked up).
    QList<QTextTableCellFormat> m_rowFormats;
    bool m_rowFormatsCarry = false;
    QList<bool> m_insertedAsIs;
};
