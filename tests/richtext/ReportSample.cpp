/*
 * Builds one fixed sample document through the RichDocument interface. Styles are registered in
 * the document's sheet first, because the inserts that follow refer to them by the numbers handed
 * back. One cursor then writes the body from top to bottom inside a single edit block, and the
 * header and footer are filled last through cursors of their own. The picture placed in the body
 * is drawn and encoded here too, so no image file is needed.
 */
#include "ReportSample.h"

#include "PagedDocument.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

// Paints in memory and encodes through a buffer that writes straight into the returned array. The
// inner box of 40 × 20 at (10, 10) leaves a border of 10 pixels on each side.
QByteArray ReportPng()
{
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(QColor(230, 80, 20));
    QPainter p(&image);
    p.fillRect(10, 10, 40, 20, QColor(255, 220, 0));
    // Painting must be finished before the image is read for saving, as the painter is still
    // active on it until then.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void BuildReportDocument(RichDocument &doc)
{
    doc.page = ReportPageSetup();
    RichStyleSheet &s = doc.styles();
    // The style is copied, so style 0 itself stays as it was while the copy is changed and
    // registered under a number of its own.
    TextStyle bold = s.textStyle(0);
    bold.name = QStringLiteral("Tučné");
    bold.bold = true;
    const int boldNo = s.findOrAddTextStyle(bold);
    // Starts from the bold style, so the heading text is bold as well as larger and dark red.
    TextStyle big = bold;
    big.name = QStringLiteral("Nadpis");
    big.size = 16;
    big.color = QColor(0x80, 0, 0);
    const int bigNo = s.findOrAddTextStyle(big);
    TextStyle link = s.textStyle(0);
    link.name = QStringLiteral("Odkaz");
    link.underline = true;
    link.color = QColor(0, 0, 0xff);
    const int linkNo = s.findOrAddTextStyle(link);
    TextStyle small = s.textStyle(0);
    small.name = QStringLiteral("Patička");
    small.size = 8;
    small.italic = true;
    const int smallNo = s.findOrAddTextStyle(small);
    const int headingNo = doc.headingParaStyle(1);
    ParaStyle leader = s.paraStyle(0);
    leader.name = QStringLiteral("Obsah");
    // With a right-aligned stop the page number after the tab ends at 640, and the dots fill the
    // gap before it.
    leader.tabs = {{640, TabAlign::Right, TabLeader::Dotted}};
    const int leaderNo = s.findOrAddParaStyle(leader);
    ParaStyle right = s.paraStyle(0);
    right.name = QStringLiteral("Vpravo");
    right.alignment = Qt::AlignRight;
    const int rightNo = s.findOrAddParaStyle(right);
    ParaStyle centre = s.paraStyle(0);
    centre.name = QStringLiteral("Na střed");
    centre.alignment = Qt::AlignHCenter;
    centre.spaceBefore = 6;
    centre.spaceAfter = 6;
    const int centreNo = s.findOrAddParaStyle(centre);

    QTextCursor c(doc.body());
    c.beginEditBlock();
    doc.setParaStyle(c, headingNo);
    doc.insertText(c, QStringLiteral("Požárně bezpečnostní řešení"), bigNo);
    c.insertBlock();
    // A new block takes over the format of the one it was split from, so the style is set again
    // after each insertBlock; without this the text would stay a heading.
    doc.setParaStyle(c, 0);
    doc.insertText(c, QStringLiteral("Plocha místnosti 25,4 m², objem 76,2 m³, doba τ = 12 min. Podle "), 0);
    doc.insertText(c, QStringLiteral("ČSN 73 0802"), linkNo,
                   RunMarks{QStringLiteral("norma"), QStringLiteral("https://example.invalid/csn-73-0802")});
    doc.insertText(c, QStringLiteral(" je úsek "), 0);
    doc.insertText(c, QStringLiteral("vyhovující"), boldNo);
    doc.insertText(c, QStringLiteral("."), 0);
    c.insertBlock();
    doc.setParaStyle(c, leaderNo);
    doc.insertText(c, QStringLiteral("Požární úseky\t3"), 0);
    c.insertBlock();
    doc.setParaStyle(c, centreNo);
    // Shown at 120 × 80, twice the pixel size of the image, so the proportions are kept.
    doc.insertPicture(c, doc.addPicture(ReportPng()), 120, 80);
    c.insertBlock();
    doc.setParaStyle(c, 0);

    TableLook look;
    // The three widths add up to the table width: 200 + 240 + 240 = 680.
    look.columnWidths = {200, 240, 240};
    look.width = 680;
    look.headerRows = 1;
    look.name = QStringLiteral("Místnosti");
    QTextTable *t = doc.insertTable(c, kReportTableRows, 3, look);
    const QStringList heads = {QStringLiteral("Místnost"), QStringLiteral("Plocha [m²]"),
                               QStringLiteral("Požární zatížení [kg/m²]")};
    for (int col = 0; col < 3; ++col) {
        SetCellLook(t, 0, col, QColor(0xc0, 0xc0, 0xc0), Qt::AlignVCenter);
        QTextCursor cc = t->cellAt(0, col).firstCursorPosition();
        doc.insertText(cc, heads[col], boldNo);
    }
    // Column 0 is joined over rows 1 and 2, and row 3 over columns 1 and 2. This comes before the
    // filling, so the texts below go into the merged cells.
    t->mergeCells(1, 0, 2, 1);
    t->mergeCells(3, 1, 1, 2);
    {
        QTextCursor cc = t->cellAt(1, 0).firstCursorPosition();
        doc.insertText(cc, QStringLiteral("Sklad (spojeno)"), 0);
        cc = t->cellAt(3, 1).firstCursorPosition();
        doc.insertText(cc, QStringLiteral("přes dva sloupce"), 0);
        cc = t->cellAt(3, 0).firstCursorPosition();
        doc.insertText(cc, QStringLiteral("Chodba"), 0);
    }
    // Row 3 was filled above and is skipped. Rows 1 and 2 share the merged first cell and get only
    // their two numbers, while row 4 reads "Místnost 4", "14,5" and "28,0".
    for (int r = 1; r < kReportTableRows; ++r) {
        if (r == 3)
            continue;
        if (r > 2) {
            QTextCursor cc = t->cellAt(r, 0).firstCursorPosition();
            if (r > 3)
                doc.insertText(cc, QStringLiteral("Místnost %1").arg(r), 0);
        }
        QTextCursor cc = t->cellAt(r, 1).firstCursorPosition();
        doc.insertText(cc, QStringLiteral("%1,5").arg(10 + r), 0);
        cc = t->cellAt(r, 2).firstCursorPosition();
        doc.insertText(cc, QStringLiteral("%1,0").arg(20 + 2 * r), 0);
    }

    c.movePosition(QTextCursor::End);
    RichDocument::setPageBreakBefore(c, true);
    doc.setParaStyle(c, headingNo);
    // Set once more after the style, so that the break holds even if applying the style replaces
    // the block format.
    RichDocument::setPageBreakBefore(c, true);
    doc.insertText(c, QStringLiteral("Závěr"), bigNo);
    c.insertBlock();
    doc.setParaStyle(c, 0);
    // The new paragraph inherits the break from the heading; left on, it would push this sentence
    // to a further page.
    RichDocument::setPageBreakBefore(c, false);
    doc.insertText(c, QStringLiteral("Tento závěr je na straně "), 0);
    doc.insertLabel(c, LabelInfo{QStringLiteral("‹Page›"), QStringLiteral("Page"), QString(),
                                 QStringLiteral("Page"), 0, false, 0});
    doc.insertText(c, QStringLiteral("."), 0);
    c.endEditBlock();

    QTextCursor h(doc.header());
    doc.setParaStyle(h, rightNo);
    doc.insertText(h, QStringLiteral("Požárně bezpečnostní řešení – Velodan Office"), smallNo);
    QTextCursor f(doc.footer());
    doc.setParaStyle(f, rightNo);
    doc.insertText(f, QStringLiteral("str. "), smallNo);
    doc.insertLabel(f, LabelInfo{QStringLiteral("‹Page›"), QStringLiteral("Page"), QString(),
                                 QStringLiteral("Page"), 0, false, smallNo});
    doc.insertText(f, QStringLiteral(" z "), smallNo);
    doc.insertLabel(f, LabelInfo{QStringLiteral("‹PageCount›"), QStringLiteral("PageCount"), QString(),
                                 QStringLiteral("pagecount"), 0, false, smallNo});
    doc.setProperty(QStringLiteral("Autor"), QStringLiteral("Ing. Novák"));
}
