/*
 * Turns a tree of paragraphs, runs and tables back into the content of one document part.
 * BuildPart empties the part, then a single cursor moves through the elements, and table cells are
 * filled by the same routine through cursors of their own, so tables can nest to any depth. The
 * care lies in which block a paragraph lands in, because the text engine supplies one at the start
 * of a document, in a new cell and after a table.
 */
#include "DocBuilder.h"

#include "RichLabel.h"
#include "TableBorders.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace Walk {

namespace {

struct Builder
{
    RichDocument &doc;

    void runs(QTextCursor &c, const Paragraph &p) const
    {
        for (const Run &r : p.runs) {
            switch (r.kind) {
            case RunKind::Picture:
                doc.insertPicture(c, r.picture, qRound(r.width), qRound(r.height));
                break;
            case RunKind::Label:
            case RunKind::PageNumber:
            case RunKind::PageCount: {
                // The tree is read-only here, so the label is copied; the run's text style
                // replaces the one the label carries.
                LabelInfo l = r.label;
                l.textStyle = r.textStyle;
                doc.insertLabel(c, l);
                break;
            }
            case RunKind::Tab:
                c.insertText(QStringLiteral("\t"), doc.markedFormat(r.textStyle, r.marks));
                break;
            case RunKind::LineBreak:
                c.insertText(QString(QChar::LineSeparator), doc.markedFormat(r.textStyle, r.marks));
                break;
            case RunKind::Text:
                c.insertText(r.text, doc.markedFormat(r.textStyle, r.marks));
                break;
            }
        }
    }

    QTextBlockFormat blockFormat(const Paragraph &p) const
    {
        QTextBlockFormat f = doc.styles().blockFormat(p.paraStyle);
        // The break is only added; a policy that comes with the paragraph style is left alone.
        if (p.pageBreakBefore)
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        return f;
    }

    void elements(QTextCursor &c, const QList<Element> &list) const
    {
        bool first = true;
        bool afterBlock = false;
        for (const Element &e : list) {
            if (e.table) {
                QTextTable *t = table(c, *e.table);
                // Read after the cells are filled, so the position already counts their text and
                // lands in the block behind the table.
                c.setPosition(t->lastPosition() + 1);
                afterBlock = false;
            } else if (e.paragraph) {
                // The text engine keeps a paragraph after every table; the
                // first paragraph that follows one goes into it.
                const QTextBlockFormat bf = blockFormat(*e.paragraph);
                // A new block is opened only straight after another paragraph. Otherwise the
                // cursor stands in a block the engine has already made, and inserting one would
                // leave an empty line before the text.
                if (!first && afterBlock)
                    c.insertBlock(bf, doc.styles().charFormat(0));
                else
                    c.setBlockFormat(bf);
                runs(c, *e.paragraph);
                afterBlock = true;
            }
            first = false;
        }
    }

    QTextTable *table(QTextCursor &c, const Table &t) const
    {
        TableLook look;
        double width = 0;
        for (double w : t.columnWidths) {
            look.columnWidths << qRound(w);
            width += w;
        }
        // The total is rounded from the exact sum, not added up from the rounded columns: three
        // columns of 33.4 become 33 each, while the table is 100 wide.
        look.width = qRound(width);
        look.headerRows = t.headerRows;
        look.border = qRound(t.border);
        look.cellBorder = 0;
        QTextTable *table = doc.insertTable(c, qMax(1, t.rows), qMax(1, t.columns), look);
        if (t.pageBreakBefore) {
            QTextTableFormat f = table->format();
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            table->setFormat(f);
        }
        // Spans are merged before any cell is filled, so the second pass writes into the final
        // cells.
        for (const Cell &cell : t.cells)
            if (cell.rowSpan > 1 || cell.columnSpan > 1)
                table->mergeCells(cell.row, cell.column, cell.rowSpan, cell.columnSpan);
        for (const Cell &cell : t.cells) {
            // A cell placed past the last row or column is dropped with its content.
            if (cell.row >= table->rows() || cell.column >= table->columns())
                continue;
            QTextTableCell tc = table->cellAt(cell.row, cell.column);
            QTextTableCellFormat cf = tc.format().toTableCellFormat();
            SetCellBorder(cf, {cell.border, cell.borderColor.isValid() ? cell.borderColor : QColor(Qt::black)});
            tc.setFormat(cf);
            SetCellLook(table, cell.row, cell.column, cell.background, cell.vAlign);
            QTextCursor inner = tc.firstCursorPosition();
            elements(inner, cell.content);
        }
        LayTableBorders(table);
        return table;
    }
};

} // namespace

void BuildPart(RichDocument &document, RichPart part, const Part &content)
{
    // The part's former content is lost. Style 0 is set on the first block so that it also holds
    // where no paragraph comes, and the modified flag is cleared at the end so that building does
    // not count as an edit.
    QTextDocument *d = document.part(part);
    d->clear();
    QTextCursor c(d);
    c.setBlockFormat(document.styles().blockFormat(0));
    c.setBlockCharFormat(document.styles().charFormat(0));
    const Builder b{document};
    c.beginEditBlock(); // laid out once, at the end
    b.elements(c, content.elements);
    c.endEditBlock();
    d->setModified(false);
}

} // namespace Walk
