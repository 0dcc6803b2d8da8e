/*
 * Fills a caller's document with a fixed mix of content, which the RTF round-trip test writes,
 * reads back and compares by description. Styles are registered first, because the text,
 * paragraphs and a label refer to them by the numbers returned. The body is then built from top to
 * bottom through one cursor, while separate cursors fill the table cells, header and footer. The
 * picture is encoded in memory.
 */
#include "RichSamples.h"

#include <QBuffer>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

QByteArray SamplePng()
{
    QImage image(4, 3, QImage::Format_RGB32);
    // QImage leaves new pixels uninitialised, so the fill must come before the single white pixel;
    // without it the encoded bytes could vary between runs.
    image.fill(QColor(200, 30, 30));
    image.setPixelColor(1, 1, Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Expects a fresh document: a new QTextCursor starts at position 0, so body text already there
// would get mixed into the sample.
void BuildEveryItemDocument(RichDocument &doc)
{
    RichStyleSheet &s = doc.styles();
    TextStyle bold = s.textStyle(0);
    bold.name = QStringLiteral("Tučné");
    bold.bold = true;
    const int boldNo = s.findOrAddTextStyle(bold);
    // The copy keeps the name of style 0 and differs from it just in size and shift.
    TextStyle sup = s.textStyle(0);
    sup.size = 6;
    sup.vShift = 15;
    const int supNo = s.findOrAddTextStyle(sup);
    ParaStyle centre = s.paraStyle(0);
    centre.name = QStringLiteral("Center");
    centre.alignment = Qt::AlignHCenter;
    const int centreNo = s.findOrAddParaStyle(centre);
    ParaStyle heading = s.paraStyle(0);
    heading.name = QStringLiteral("Nadpis 1");
    heading.outlineLevel = 1;
    // In the heading text the first tab makes "12,5" end at 500 after a dotted leader, and the
    // second makes "m" start at 505.
    heading.tabs = {{500, TabAlign::Right, TabLeader::Dotted}, {505, TabAlign::Left, TabLeader::None}};
    const int headingNo = s.findOrAddParaStyle(heading);

    QTextCursor c(doc.body());
    doc.setParaStyle(c, headingNo);
    doc.insertText(c, QStringLiteral("Požární úsek\t12,5\tm"), 0);
    doc.insertText(c, QStringLiteral("2"), supNo);
    c.insertBlock();
    // insertBlock carries the previous block's format over, so the heading style has to be
    // replaced here.
    doc.setParaStyle(c, 0);
    doc.insertText(c, QStringLiteral("Začátek "), 0);
    LabelInfo begin{QStringLiteral("Místnosti»"), QStringLiteral("Místnosti\tTypeS=1\r\n"),
                    QStringLiteral("ZAČÁTEK\r\nopakování"), QStringLiteral("Místnosti"), 1, true, boldNo};
    doc.insertLabel(c, begin);
    doc.insertText(c, QStringLiteral(" tučně"), boldNo);
    doc.insertText(c, QStringLiteral("\nnový řádek"), 0);
    c.insertBlock();
    doc.setParaStyle(c, centreNo);
    {
        const QString pic = doc.addPicture(SamplePng());
        doc.insertPicture(c, pic, 40, 30);
    }
    c.insertBlock();
    doc.setParaStyle(c, 0);
    RichDocument::setPageBreakBefore(c, true);
    doc.insertText(c, QStringLiteral("Na nové stránce"), 0);
    c.insertBlock();
    doc.setParaStyle(c, 0);
    // The new block inherits the page break too, so it is cleared before the table goes in.
    RichDocument::setPageBreakBefore(c, false);

    TableLook look;
    look.width = 640;
    // The widths add up to look.width: 200 + 240 + 200 = 640.
    look.columnWidths = {200, 240, 200};
    look.headerRows = 1;
    look.name = QStringLiteral("Tabulka 1");
    QTextTable *t = doc.insertTable(c, 3, 3, look);
    for (int col = 0; col < 3; ++col)
        SetCellLook(t, 0, col, QColor(192, 192, 192), Qt::AlignVCenter, look.columnWidths[col]);
    // Merges two rows of column 0, so cell (2, 0) becomes part of (1, 0) and is not filled
    // separately.
    t->mergeCells(1, 0, 2, 1);
    QTextCursor cc = t->cellAt(0, 0).firstCursorPosition();
    doc.insertText(cc, QStringLiteral("Hlava"), boldNo);
    cc = t->cellAt(1, 0).firstCursorPosition();
    doc.insertText(cc, QStringLiteral("Spojené"), 0);
    cc = t->cellAt(1, 1).firstCursorPosition();
    LabelInfo var{QStringLiteral("‹Plocha›"), QStringLiteral("Plocha\tTypeV=1\r\n"),
                  QStringLiteral("Jméno: Plocha"), QStringLiteral("Plocha"), 0, false, 0};
    doc.insertLabel(cc, var);
    cc = t->cellAt(2, 2).firstCursorPosition();
    TableLook inner;
    inner.columnWidths = {50, 50};
    QTextTable *nested = doc.insertTable(cc, 1, 2, inner);
    QTextCursor nc = nested->cellAt(0, 1).firstCursorPosition();
    doc.insertText(nc, QStringLiteral("vnořená"), 0);

    // Goes past the table, wherever c was left; Qt keeps a block after a table, so the closing
    // text lands outside the cells.
    c.movePosition(QTextCursor::End);
    doc.insertText(c, QStringLiteral("Konec"), 0);

    QTextCursor h(doc.header());
    doc.insertText(h, QStringLiteral("Záhlaví "), 0);
    doc.insertLabel(h, LabelInfo{QStringLiteral("‹Page›"), QStringLiteral("Page"), QString(),
                                 QStringLiteral("Page"), 0, false, 0});
    QTextCursor f(doc.footer());
    doc.insertText(f, QStringLiteral("Zápatí"), 0);

    doc.page.leftMm = 20;
    doc.setProperty(QStringLiteral("VelodanInfo"), QStringLiteral("A1B2"));
    doc.setProperty(QStringLiteral("ReportStruct"), QString());
    doc.setProperty(QStringLiteral("Autor"), QStringLiteral("Ing. Novák"));
}
