/*
 * Walks one part of a document and copies it into a plain tree that file writers can follow
 * without the text engine. Frames and cells are walked by one recursive routine that hands the
 * available width down, so relative column widths come out as absolute numbers at each depth.
 * Paragraphs are cut into runs of a single kind, with styles kept as numbers for the reader to
 * look up in the document. The remaining functions answer questions writers ask of the finished
 * tree: which cell covers a place, what prints nothing, and how large and in what format a picture
 * is.
 */
#include "DocWalker.h"

#include "PagedDocument.h"
#include "RichLabel.h"
#include "TableBorders.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>

namespace Walk {

namespace {

struct Walker
{
    const RichDocument &doc;

    Paragraph paragraph(const QTextBlock &b) const
    {
        Paragraph p;
        const QTextBlockFormat bf = b.blockFormat();
        p.paraStyle = bf.property(RichProperty::ParaStyleNo).toInt();
        p.pageBreakBefore = bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
        p.keepWithNext = KeepsWithNext(b);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            const QString text = frag.text();
            const int style = f.property(RichProperty::TextStyleNo).toInt();
            if (f.isImageFormat()) {
                const QTextImageFormat img = f.toImageFormat();
                // Equal neighbouring pictures share one fragment with one character for each, so
                // each character gives a run. Labels below are handled the same way.
                for (int i = 0; i < text.size(); ++i) {
                    Run r;
                    r.kind = RunKind::Picture;
                    r.textStyle = style;
                    r.picture = img.name();
                    r.width = img.width();
                    r.height = img.height();
                    p.runs.append(r);
                }
                continue;
            }
            if (IsLabelFormat(f)) {
                const LabelInfo l = LabelOf(f);
                for (int i = 0; i < text.size(); ++i) {
                    Run r;
                    r.kind = IsPageLabelName(l.name)        ? RunKind::PageNumber
                        : IsPageCountLabelName(l.name)      ? RunKind::PageCount
                                                            : RunKind::Label;
                    // The style comes from the label itself, not from the fragment's format as it
                    // does for text.
                    r.textStyle = l.textStyle;
                    r.label = l;
                    r.text = l.caption;
                    p.runs.append(r);
                }
                continue;
            }
            RunMarks marks;
            marks.tag = f.property(RichProperty::RunTag).toString();
            if (f.isAnchor())
                marks.href = f.anchorHref();
            QString chunk;
            // Closes the text gathered so far as a run, and does nothing when there is none, so no
            // empty text runs arise. "a\tb" gives the text "a", a tab and the text "b", all with
            // the fragment's style and marks.
            auto flush = [&] {
                if (chunk.isEmpty())
                    return;
                Run r;
                r.text = chunk;
                r.textStyle = style;
                r.marks = marks;
                p.runs.append(r);
                chunk.clear();
            };
            for (const QChar c : text) {
                if (c == u'\t' || c == QChar::LineSeparator || c == QChar::ObjectReplacementCharacter) {
                    flush();
                    if (c == QChar::ObjectReplacementCharacter)
                        continue; // an object the layer does not know
                    Run r;
                    r.kind = c == u'\t' ? RunKind::Tab : RunKind::LineBreak;
                    r.textStyle = style;
                    r.marks = marks;
                    p.runs.append(r);
                } else {
                    chunk += c;
                }
            }
            flush();
        }
        return p;
    }

    template <typename Iterator>
    QList<Element> elements(Iterator it, double width) const
    {
        QList<Element> out;
        // The office formats page the body themselves: an empty line after
        // a caption must carry the caption's keep on, as the pages do, or
        // the caption ends a page alone.
        bool keepPrevious = false;
        for (; !it.atEnd(); ++it) {
            if (QTextFrame *child = it.currentFrame()) {
                if (auto *t = qobject_cast<QTextTable *>(child)) {
                    out.append(Element{nullptr, std::make_shared<Table>(table(t, width))});
                } else {
                    // A frame that is not a table has no element of its own; its content joins the
                    // surrounding list in place.
                    out.append(elements(child->begin(), width));
                }
                keepPrevious = false;
            } else {
                const QTextBlock b = it.currentBlock();
                auto p = std::make_shared<Paragraph>(paragraph(b));
                // The keep passes on through several empty lines in a row, because each one that
                // takes it over hands it to the next. The first paragraph that prints and has no
                // keep of its own ends the chain, and so does a table.
                p->keepWithNext = p->keepWithNext || (keepPrevious && PrintsNothing(b));
                keepPrevious = p->keepWithNext;
                out.append(Element{p, nullptr});
            }
        }
        return out;
    }

    Table table(QTextTable *t, double available) const
    {
        Table out;
        const QTextTableFormat f = t->format();
        out.rows = t->rows();
        out.columns = t->columns();
        out.headerRows = qMin(f.headerRowCount(), out.rows);
        out.pageBreakBefore = f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
        out.border = f.border();
        double width = available;
        if (f.width().type() == QTextLength::FixedLength)
            width = f.width().rawValue();
        else if (f.width().type() == QTextLength::PercentageLength)
            width = available * f.width().rawValue() / 100.0;
        const QList<QTextLength> constraints = f.columnWidthConstraints();
        // Fixed and percentage columns are served first and the rest share what is left. In a
        // table set to 80 % of 500, so 400 wide, columns of 100, 25 % and two free ones use 100 +
        // 100, and each free one gets (400 - 200) / 2 = 100.
        double fixed = 0;
        int free = 0;
        for (int c = 0; c < out.columns; ++c) {
            // A column without a constraint yields a default length, which is variable, so it
            // counts as free.
            const QTextLength l = constraints.value(c);
            if (l.type() == QTextLength::FixedLength)
                fixed += l.rawValue();
            else if (l.type() == QTextLength::PercentageLength)
                fixed += width * l.rawValue() / 100.0;
            else
                ++free;
        }
        // The floor of 20 keeps free columns visible when the others use up the width; the columns
        // may then add up to more than the table.
        const double share = free ? qMax(20.0, (width - fixed) / free) : 0;
        for (int c = 0; c < out.columns; ++c) {
            const QTextLength l = constraints.value(c);
            if (l.type() == QTextLength::FixedLength)
                out.columnWidths << l.rawValue();
            else if (l.type() == QTextLength::PercentageLength)
                out.columnWidths << width * l.rawValue() / 100.0;
            else
                out.columnWidths << share;
        }
        for (int r = 0; r < out.rows; ++r)
            for (int c = 0; c < out.columns; ++c) {
                const QTextTableCell cell = t->cellAt(r, c);
                // The engine returns a merged cell for every place it covers. Only its top left
                // place is taken, so a cell over columns 0 and 1 enters the tree once, at column
                // 0.
                if (cell.row() != r || cell.column() != c)
                    continue;
                const QTextTableCellFormat cf = cell.format().toTableCellFormat();
                Cell wc;
                wc.row = r;
                wc.column = c;
                wc.rowSpan = cell.rowSpan();
                wc.columnSpan = cell.columnSpan();
                if (cf.hasProperty(QTextFormat::BackgroundBrush))
                    wc.background = cf.background().color();
                const CellBorder border = CellBorderOf(cf);
                wc.border = border.width;
                wc.borderColor = border.color;
                switch (cf.verticalAlignment()) {
                case QTextCharFormat::AlignMiddle: wc.vAlign = Qt::AlignVCenter; break;
                case QTextCharFormat::AlignBottom: wc.vAlign = Qt::AlignBottom; break;
                default: break;
                }
                // A nested table is measured against the columns its cell spans: over columns of
                // 100 and 60 it has 160 available.
                double cellWidth = 0;
                for (int k = c; k < c + wc.columnSpan && k < out.columnWidths.size(); ++k)
                    cellWidth += out.columnWidths[k];
                wc.content = elements(cell.begin(), cellWidth);
                out.cells.append(wc);
            }
        return out;
    }
};

} // namespace

// Looks a place up in a grid of cell numbers, built on the first call and again when the number of
// cells or places changes. Set the cells' positions and spans before the first lookup, since a
// change to them alone does not rebuild the grid. Returns null outside the table and for a place
// no cell covers. The pointer leads into cells, so it holds only until that list changes.
const Cell *Table::cellAt(int row, int column) const
{
    if (row < 0 || column < 0 || row >= rows || column >= columns)
        return nullptr;
    const size_t places = size_t(rows) * size_t(columns);
    if (indexedCells != cells.size() || gridIndex.size() != places) {
        // Places lie row by row: in a table of 3 columns, row 1, column 2 is place 1 * 3 + 2 = 5.
        // A place left at -1 has no cell.
        gridIndex.assign(places, -1);
        // The first cell covering a place has it, as the search in order did.
        for (qsizetype i = cells.size() - 1; i >= 0; --i) {
            const Cell &c = cells[i];
            for (int r = qMax(0, c.row); r < qMin(rows, c.row + c.rowSpan); ++r)
                for (int k = qMax(0, c.column); k < qMin(columns, c.column + c.columnSpan); ++k)
                    gridIndex[size_t(r) * size_t(columns) + size_t(k)] = int(i);
        }
        indexedCells = cells.size();
    }
    const int i = gridIndex[size_t(row) * size_t(columns) + size_t(column)];
    return i < 0 ? nullptr : &cells[i];
}

// Stricter than PrintsNothing: a run with empty text already counts as content, and so does a
// table without cells. A page break on a paragraph without runs does not.
bool Part::isEmpty() const
{
    for (const Element &e : elements) {
        if (e.table)
            return false;
        if (e.paragraph && !e.paragraph->runs.isEmpty())
            return false;
    }
    return true;
}

// True also for a paragraph without runs. Tabs, line breaks, pictures and page numbers count as
// printing, even where their text is empty.
bool PrintsNothing(const Paragraph &p)
{
    return std::all_of(p.runs.begin(), p.runs.end(), [](const Run &r) {
        return (r.kind == RunKind::Text && r.text.isEmpty()) || (r.kind == RunKind::Label && r.text.isEmpty());
    });
}

// Tells whether only paragraphs that print nothing lie between element k and the next page break.
// The break is tested before the content, so a printing paragraph that starts a page gives true,
// while one without a break gives false. Reaching the end of the list gives false as well.
bool LeftOutBeforePageBreak(const QList<Element> &list, qsizetype k)
{
    for (; k < list.size(); ++k) {
        const Element &e = list[k];
        if (e.table)
            return e.table->pageBreakBefore;
        if (!e.paragraph)
            return false;
        if (e.paragraph->pageBreakBefore)
            return true;
        if (!PrintsNothing(*e.paragraph))
            return false;
    }
    return false;
}

Part WalkPart(const RichDocument &document, RichPart which, double textWidth)
{
    const Walker w{document};
    Part part;
    part.elements = w.elements(document.part(which)->rootFrame()->begin(), textWidth);
    return part;
}

// The picture is decoded only when a side is missing. One given side sets the other by the
// picture's proportions: width 200 for a 400 x 300 picture gives height 200 * 300 / 400 = 150.
// Bytes that cannot be decoded still get a size, at least 16 on each side.
QSizeF PictureSize(const RichDocument &document, const Run &run)
{
    double w = run.width, h = run.height;
    if (w > 0 && h > 0)
        return QSizeF(w, h);
    const QImage image = QImage::fromData(document.picture(run.picture));
    if (image.isNull())
        return QSizeF(qMax(w, 16.0), qMax(h, 16.0));
    if (w > 0)
        return QSizeF(w, w * image.height() / qMax(1, image.width()));
    if (h > 0)
        return QSizeF(h * image.width() / qMax(1, image.height()), h);
    return QSizeF(image.width(), image.height());
}

// Judged by the leading bytes alone, so a damaged picture with a proper start still gets its
// format. Any other start gives an empty text.
QString PictureFormat(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return QStringLiteral("png");
    if (bytes.startsWith("\xff\xd8\xff"))
        return QStringLiteral("jpeg");
    return {};
}

// PNG and JPEG bytes stay as they are; any other picture that can be decoded is replaced in the
// caller's array by its PNG form. When decoding fails the array is left untouched and the result
// is empty, so callers must test it before using the bytes.
QString ExportablePicture(QByteArray &bytes)
{
    const QString format = PictureFormat(bytes);
    if (!format.isEmpty())
        return format;
    const QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    bytes = png;
    return QStringLiteral("png");
}

} // namespace Walk
