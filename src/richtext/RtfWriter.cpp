/*
 * Turns a RichDocument into the bytes of an RTF file. Walk results for body, header and footer go
 * through elements(), which recurses into paragraphs, runs and tables and appends control words to
 * one byte array. On the way fontIndex() and colorIndex() hand out table numbers and append new
 * entries to shared lists. That is why document() runs last: the font and colour tables stand at
 * the head of the file but are complete only once the content is built. Existing entries never
 * move, so a number already written stays valid.
 */
#include "RtfFormat.h"

#include "Cp1250.h"
#include "DocWalker.h"
#include "PagedDocument.h"

#include <QBuffer>
#include <QImage>

namespace RtfFormat {

namespace {

using namespace Walk;

int tw(double px)
{
    return PageUnits::pxToTwips(px);
}

class Writer
{
public:
    // The document is kept by reference and must outlive the writer. The paged view is a
    // temporary, built for the text width that write() passes to WalkPart.
    explicit Writer(const RichDocument &d) : m_doc(d)
    {
        const PagedDocument paged(const_cast<RichDocument &>(d));
        m_textWidth = paged.textRect().width();
        // Style fonts and colours are registered up front because document() writes both tables
        // before the stylesheet, which refers to them by number. The first style's font takes
        // index 0, the one \deff0 names.
        for (const TextStyle &s : d.styles().textStyles) {
            fontIndex(s.fontName);
            colorIndex(s.color);
            if (s.backColor.isValid())
                colorIndex(s.backColor);
        }
    }

    // Replaces the page setup and the header and footer groups.
    QByteArray m_pageGroup;

    QByteArray write()
    {
        const Part body = WalkPart(m_doc, RichPart::Body, m_textWidth);
        const Part header = WalkPart(m_doc, RichPart::Header, m_textWidth);
        const Part footer = WalkPart(m_doc, RichPart::Footer, m_textWidth);
        // Cell colours take their numbers here, after those of the styles and before any content
        // is written.
        collectColors(body.elements);
        collectColors(header.elements);
        collectColors(footer.elements);

        QByteArray content;
        // With a preset page group, the document's own page setup, header and footer are left out
        // and just the body follows it.
        if (!m_pageGroup.isEmpty()) {
            content += m_pageGroup;
            elements(content, body.elements, 0);
            return document(content);
        }
        const PageSetup &p = m_doc.page;
        const bool landscape = p.landscape;
        // Landscape takes the longer side as width whichever way the sides are stored: 210 x 297
        // and 297 x 210 both give 297 wide and 210 high. Portrait uses the stored sides unchanged.
        const double pw = landscape ? qMax(p.widthMm, p.heightMm) : p.widthMm;
        const double ph = landscape ? qMin(p.widthMm, p.heightMm) : p.heightMm;
        content += "\\paperw" + QByteArray::number(PageUnits::mmToTwips(pw)) + "\\paperh"
            + QByteArray::number(PageUnits::mmToTwips(ph)) + "\\margl"
            + QByteArray::number(PageUnits::mmToTwips(p.leftMm)) + "\\margr"
            + QByteArray::number(PageUnits::mmToTwips(p.rightMm)) + "\\margt"
            + QByteArray::number(PageUnits::mmToTwips(p.topMm)) + "\\margb"
            + QByteArray::number(PageUnits::mmToTwips(p.bottomMm));
        if (landscape)
            content += "\\landscape";
        // \sectd resets section properties to their defaults, so the header and footer distances
        // have to come after it.
        content += "\\sectd\\headery" + QByteArray::number(PageUnits::mmToTwips(p.headerMm))
            + "\\footery" + QByteArray::number(PageUnits::mmToTwips(p.footerMm)) + "\n";
        if (!header.isEmpty()) {
            content += "{\\header ";
            elements(content, header.elements, 0);
            content += "}\n";
        }
        if (!footer.isEmpty()) {
            content += "{\\footer ";
            elements(content, footer.elements, 0);
            content += "}\n";
        }
        elements(content, body.elements, 0);
        return document(content);
    }

    // Call this with finished content: a font or colour first used after the tables are written
    // would have a number but no entry.
    QByteArray document(const QByteArray &content)
    {
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1\n{\\fonttbl";
        for (int i = 0; i < m_fonts.size(); ++i)
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset238 " + text(m_fonts[i]) + ";}";
        // The leading semicolon makes entry 0 empty, the automatic colour. Real colours therefore
        // start at 1, as colorIndex() counts them.
        out += "}\n{\\colortbl;";
        for (const QColor &c : m_colors)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green())
                + "\\blue" + QByteArray::number(c.blue()) + ";";
        out += "}\n{\\stylesheet";
        const auto &paras = m_doc.styles().paraStyles;
        for (int i = 0; i < paras.size(); ++i) {
            out += "{\\s" + QByteArray::number(i) + paraProps(paras[i]);
            out += " " + text(paras[i].name.isEmpty() ? QStringLiteral("Styl %1").arg(i) : paras[i].name)
                + ";}";
        }
        const auto &texts = m_doc.styles().textStyles;
        // Character styles are numbered on from the paragraph styles so that the two kinds never
        // share a number. With 3 paragraph styles, text style 0 becomes \cs3; charProps() has to
        // use the same offset.
        for (int i = 0; i < texts.size(); ++i) {
            out += "{\\*\\cs" + QByteArray::number(paras.size() + i) + charLook(i);
            out += "\\additive " + text(texts[i].name.isEmpty() ? QStringLiteral("Znaky %1").arg(i) : texts[i].name)
                + ";}";
        }
        out += "}\n";
        out += content;
        out += "}\n";
        return out;
    }

private:
    int fontIndex(const QString &name)
    {
        const int i = int(m_fonts.indexOf(name));
        if (i >= 0)
            return i;
        m_fonts.append(name);
        return int(m_fonts.size()) - 1;
    }

    // Gives the \colortbl number of a colour, adding it if new; an invalid colour gives 0, the
    // automatic one. The comparison ignores alpha, so colours differing just in transparency share
    // an entry.
    int colorIndex(const QColor &c)
    {
        if (!c.isValid())
            return 0;
        const QColor rgb = c.toRgb();
        for (int i = 0; i < m_colors.size(); ++i)
            if (m_colors[i].rgb() == rgb.rgb())
                return i + 1;
        m_colors.append(rgb);
        return int(m_colors.size());
    }

    // Descends into cell contents, so tables nested at any depth are covered.
    void collectColors(const QList<Element> &list)
    {
        for (const Element &e : list)
            if (e.table)
                for (const Cell &c : e.table->cells) {
                    colorIndex(c.background);
                    colorIndex(c.borderColor);
                    collectColors(c.content);
                }
    }

    // Text in Windows-1250 with \uN for the rest; RTF's own characters escaped.
    static QByteArray text(const QString &s)
    {
        QByteArray out;
        for (const QChar c : s) {
            const char16_t u = c.unicode();
            if (u == u'\\' || u == u'{' || u == u'}') {
                out += '\\';
                out += char(u);
            } else if (u >= 0x20 && u < 0x80) {
                out += char(u);
            } else if (u == u'\t') {
                out += "\\tab ";
            } else {
                char b = 0;
                // A character found in the code page becomes two hex digits: byte 0xE8 is written
                // as \'e8.
                if (u >= 0x80 && Cp1250CharToByte(c, b)) {
                    static const char digits[] = "0123456789abcdef";
                    const auto v = static_cast<unsigned char>(b);
                    out += "\\'";
                    out += digits[v >> 4];
                    out += digits[v & 15];
                } else if (u >= 0x20) {
                    out += "\\u" + QByteArray::number(int(qint16(u))) + "?";
                }
            }
        }
        return out;
    }

    // Serves both the stylesheet and each paragraph. Zero values can be left out because \pard has
    // already reset them in a paragraph.
    QByteArray paraProps(const ParaStyle &s)
    {
        QByteArray o;
        if (s.alignment & Qt::AlignHCenter)
            o += "\\qc";
        else if (s.alignment & Qt::AlignRight)
            o += "\\qr";
        else if (s.alignment & Qt::AlignJustify)
            o += "\\qj";
        else
            o += "\\ql";
        if (s.leftIndent)
            o += "\\li" + QByteArray::number(tw(s.leftIndent));
        if (s.rightIndent)
            o += "\\ri" + QByteArray::number(tw(s.rightIndent));
        if (s.firstIndent)
            o += "\\fi" + QByteArray::number(tw(s.firstIndent));
        if (s.spaceBefore)
            o += "\\sb" + QByteArray::number(tw(s.spaceBefore));
        if (s.spaceAfter)
            o += "\\sa" + QByteArray::number(tw(s.spaceAfter));
        // Spacing is in per cent, while \sl with \slmult1 counts 240 for a single line: 150 gives
        // 360, and 100 is the default and is omitted.
        if (s.lineSpacing != 100)
            o += "\\sl" + QByteArray::number(s.lineSpacing * 240 / 100) + "\\slmult1";
        // RTF counts outline levels from 0, so level 1 becomes \outlinelevel0; level 0 here means
        // body text and writes nothing.
        if (s.outlineLevel > 0)
            o += "\\outlinelevel" + QByteArray::number(s.outlineLevel - 1);
        for (const TabStop &t : s.tabs) {
            static const char *leaders[] = {"", "\\tldot", "\\tlhyph", "\\tlul", "\\tlth", "\\tleq"};
            // Leader and alignment words apply to the tab stop that follows, so they precede \tx.
            // The clamp keeps an unexpected leader value inside the array.
            o += leaders[qBound(0, int(t.leader), 5)];
            switch (t.align) {
            case TabAlign::Center: o += "\\tqc"; break;
            case TabAlign::Right: o += "\\tqr"; break;
            case TabAlign::Decimal: o += "\\tqdec"; break;
            default: break;
            }
            // RTF measures tab stops from the margin, the layer from the indent.
            o += (t.align == TabAlign::WordBar ? "\\tb" : "\\tx") + QByteArray::number(tw(t.position + s.leftIndent));
        }
        return o;
    }

    // \plain clears earlier character formatting before the style is applied. The closing space
    // ends the last control word, so that text starting with a digit is not read as part of its
    // number.
    QByteArray charProps(int styleNo)
    {
        return "\\plain\\cs" + QByteArray::number(m_doc.styles().paraStyleCount() + styleNo)
            + charLook(styleNo) + " ";
    }

    QByteArray charLook(int styleNo)
    {
        const TextStyle &s = m_doc.styles().textStyle(styleNo);
        // \fs counts half-points, so a size of 10.5 is written as 21.
        QByteArray o = "\\f" + QByteArray::number(fontIndex(s.fontName)) + "\\fs"
            + QByteArray::number(qRound(s.size * 2));
        if (s.bold)
            o += "\\b";
        if (s.italic)
            o += "\\i";
        if (s.underline)
            o += "\\ul";
        if (s.strikeOut)
            o += "\\strike";
        const int color = colorIndex(s.color);
        if (color)
            o += "\\cf" + QByteArray::number(color);
        // Both words carry the same colour number, so a reader that knows just one of them still
        // shows the background.
        if (s.backColor.isValid())
            o += "\\chcbpat" + QByteArray::number(colorIndex(s.backColor)) + "\\highlight"
                + QByteArray::number(colorIndex(s.backColor));
        if (s.vShift != 0) {
            // Half-points of the shift, at least one so the direction survives.
            const int half = qMax(1, qRound(qAbs(s.vShift) * s.size * 2 / 100.0));
            o += (s.vShift > 0 ? "\\up" : "\\dn") + QByteArray::number(half);
            // The exact shift in per cent, for our own reader; others skip the word.
            o += "\\vdvshift" + QByteArray::number(s.vShift);
        }
        return o;
    }

    // Data in a recognised format is embedded unchanged; other data is re-encoded as PNG, and
    // skipped if it cannot be decoded. The image is decoded in either case because its pixel size
    // is needed below.
    void picture(QByteArray &out, const Run &r)
    {
        QByteArray bytes = m_doc.picture(r.picture);
        QString format = PictureFormat(bytes);
        const QImage image = QImage::fromData(bytes);
        if (format.isEmpty()) {
            if (image.isNull())
                return;
            // The buffer writes into bytes itself. Clearing it first leaves nothing of the source
            // data behind the PNG, and the image is already decoded by then.
            QBuffer buffer(&bytes);
            bytes.clear();
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            format = QStringLiteral("png");
        }
        const QSizeF size = PictureSize(m_doc, r);
        // \picw and \pich give the size in pixels, the goal words the displayed size in twips.
        out += "{\\pict" + QByteArray(format == u"png" ? "\\pngblip" : "\\jpegblip") + "\\picw"
            + QByteArray::number(image.width()) + "\\pich" + QByteArray::number(image.height())
            + "\\picwgoal" + QByteArray::number(tw(size.width())) + "\\pichgoal"
            + QByteArray::number(tw(size.height())) + "\n";
        const QByteArray hex = bytes.toHex();
        // Breaks the hex data into lines of 128 digits, 64 bytes each; readers ignore the line
        // ends.
        for (qsizetype i = 0; i < hex.size(); i += 128)
            out += hex.mid(i, 128) + "\n";
        out += "}";
    }

    // Each text, tab, break or page field sits in its own group, so its formatting ends at the
    // closing brace and cannot leak into the next run.
    void runs(QByteArray &out, const Paragraph &p)
    {
        for (const Run &r : p.runs) {
            switch (r.kind) {
            case RunKind::Picture:
                picture(out, r);
                continue;
            case RunKind::PageNumber:
            case RunKind::PageCount: {
                // The label's own format ("%d stran") around the field.
                QString before, after;
                PageLabelAffixes(r.label, before, after);
                const QByteArray field = r.kind == RunKind::PageNumber ? "PAGE" : "NUMPAGES";
                // The 1 is a placeholder result, shown until the reader computes the field.
                out += "{" + charProps(r.textStyle) + text(before) + "{\\field{\\*\\fldinst " + field
                       + "}{\\fldrslt 1}}" + text(after) + "}";
                continue;
            }
            case RunKind::Tab:
                out += "{" + charProps(r.textStyle) + "\\tab}";
                continue;
            case RunKind::LineBreak:
                out += "{" + charProps(r.textStyle) + "\\line}";
                continue;
            default:
                break;
            }
            const QByteArray body = "{" + charProps(r.textStyle) + text(r.text) + "}";
            // The formatted run becomes the visible result of the field, and the target goes
            // through text() so that backslashes and braces in it are escaped.
            if (!r.marks.href.isEmpty())
                out += "{\\field{\\*\\fldinst HYPERLINK \"" + text(r.marks.href) + "\"}{\\fldrslt " + body
                    + "}}";
            else
                out += body;
        }
    }

    // depth: 0 outside tables, 1 in a table, 2 and on in nested tables.
    void paragraph(QByteArray &out, const Paragraph &p, int depth, const char *end)
    {
        // \pard drops the previous paragraph's settings. The style's properties are written out
        // next to \s because the style number alone does not make readers apply them.
        out += "\\pard\\plain\\s" + QByteArray::number(p.paraStyle)
            + paraProps(m_doc.styles().paraStyle(p.paraStyle));
        if (p.pageBreakBefore)
            out += "\\pagebb";
        if (depth > 0)
            out += "\\intbl\\itap" + QByteArray::number(depth);
        out += " ";
        runs(out, p);
        out += end;
        out += "\n";
    }

    // In a cell the last paragraph must end with the cell mark instead of \par, so each call with
    // inCell set writes exactly one mark at its own depth. A nested cell uses \nestcell, with a
    // plain \par for readers that do not know nested tables.
    void elements(QByteArray &out, const QList<Element> &list, int depth, bool inCell = false)
    {
        for (int i = 0; i < list.size(); ++i) {
            const Element &e = list[i];
            const bool last = i == list.size() - 1;
            if (e.paragraph) {
                const char *end = "\\par";
                if (inCell && last)
                    end = depth > 1 ? "\\nestcell{\\nonesttables\\par}" : "\\cell";
                paragraph(out, *e.paragraph, depth, end);
            } else if (e.table) {
                // The body starts at depth 0, so its tables run at 1 and a table inside one of
                // their cells at 2.
                table(out, *e.table, depth + 1);
                if (inCell && last) {
                    // A cell cannot end with a table: an empty paragraph closes it.
                    Paragraph empty;
                    paragraph(out, empty, depth, depth > 1 ? "\\nestcell{\\nonesttables\\par}" : "\\cell");
                }
            }
        }
        // An empty cell still needs its mark, or the later cells of the row would shift left.
        if (inCell && list.isEmpty()) {
            Paragraph empty;
            paragraph(out, empty, depth, depth > 1 ? "\\nestcell{\\nonesttables\\par}" : "\\cell");
        }
    }

    // Describes the cells of one row from left to right. A merged cell counts once across its
    // columns, and table() steps the same way, so the number of \cellx words equals the number of
    // cell marks.
    QByteArray rowDefinition(const Table &t, int row)
    {
        QByteArray o = "\\trowd\\trgaph30\\trleft0";
        if (row < t.headerRows)
            o += "\\trhdr";
        if (t.pageBreakBefore && row == 0)
            o += "\\pagebb";
        double right = 0;
        int c = 0;
        while (c < t.columns) {
            const Cell *cell = t.cellAt(row, c);
            if (!cell)
                break;
            // \cellx is the right edge measured from the row start, not a width. With columns 100,
            // 50 and 80 and the first two merged, the edges are 150 and 230 pixels. The sum stays
            // in pixels, so rounding to twips does not add up along the row.
            for (int k = c; k < cell->column + cell->columnSpan && k < t.columnWidths.size(); ++k)
                right += t.columnWidths[k];
            // The row where a vertical merge begins gets \clvmgf, and the rows it continues into
            // get \clvmrg.
            if (cell->rowSpan > 1)
                o += cell->row == row ? "\\clvmgf" : "\\clvmrg";
            if (cell->vAlign & Qt::AlignVCenter)
                o += "\\clvertalc";
            else if (cell->vAlign & Qt::AlignBottom)
                o += "\\clvertalb";
            else
                o += "\\clvertalt";
            if (cell->border > 0) {
                // A thin border is kept to at least one twip so that it does not round away to
                // zero.
                const QByteArray b = "\\brdrs\\brdrw" + QByteArray::number(qMax(1, tw(cell->border)))
                    + (colorIndex(cell->borderColor) ? "\\brdrcf" + QByteArray::number(colorIndex(cell->borderColor))
                                                     : QByteArray());
                o += "\\clbrdrt" + b + "\\clbrdrl" + b + "\\clbrdrb" + b + "\\clbrdrr" + b;
            }
            if (cell->background.isValid())
                o += "\\clcbpat" + QByteArray::number(colorIndex(cell->background));
            o += "\\cellx" + QByteArray::number(tw(right));
            c = cell->column + cell->columnSpan;
        }
        return o;
    }

    void table(QByteArray &out, const Table &t, int depth)
    {
        for (int r = 0; r < t.rows; ++r) {
            const QByteArray def = rowDefinition(t, r);
            // An outer row is defined before its cells. A nested row is defined after them, inside
            // \nesttableprops, as RTF requires, which is why the definition is built first and
            // placed by depth.
            if (depth == 1)
                out += def + "\n";
            int c = 0;
            while (c < t.columns) {
                const Cell *cell = t.cellAt(r, c);
                if (!cell)
                    break;
                if (cell->row == r)
                    elements(out, cell->content, depth, true);
                else
                    elements(out, {}, depth, true); // the covered part of a merged cell
                c = cell->column + cell->columnSpan;
            }
            if (depth == 1)
                out += "\\row\n";
            else
                out += "{\\*\\nesttableprops" + def + "\\nestrow}{\\nonesttables\\par}\n";
        }
    }

    const RichDocument &m_doc;
    double m_textWidth = 680;
    // A font's position is its \f number, so entries may be appended but not reordered or removed.
    QStringList m_fonts;
    // Position plus one is the colour number; the same append-only rule holds.
    QList<QColor> m_colors;
};

} // namespace

QByteArray Write(const RichDocument &document)
{
    return Writer(document).write();
}

QByteArray WriteResults(const RichDocument &document)
{
    // The preset is raw RTF that bypasses text(), so its special characters must already be
    // escaped. It fixes portrait A4, 11906 by 16838 twips, whatever the document's page setup
    // says; 20 mm comes to 1134 twips and 25 mm to 1417. Page number, date and time are control
    // words the reader fills in.
    Writer writer(document);
    // Margins 20, 20, 20 and 25 mm in twips.
    writer.m_pageGroup =
        "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1417"
        "{\\footer \\pard\\plain \\ltrpar\\qr \\fs16 str. \\chpgn \\par} "
        "{\\header \\pard\\plain \\ltrpar\\qr \\fs16 Vypo\\'e8teno programem Velodan Office \\chdate  v \\chtime \\par }\n";
    return writer.write();
}

} // namespace RtfFormat
