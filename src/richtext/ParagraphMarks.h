#pragma once

#include <QChar>
#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRect>

class QPaintDevice;
class QPainter;
class QTextDocument;

// Non-printing characters on screen. The text engine shows spaces and tabs;
// the ends of paragraphs and of lines broken inside one are drawn by the
// view, for the engine puts its paragraph mark also on the empty place
// holder in front of every table, over the table's first cell, where the
// user ended no paragraph.
void ShowNonPrinting(QTextDocument *document, bool on);
bool ShowsNonPrinting(const QTextDocument *document);

struct ParagraphMark
{
    int position = 0;   // the end of the paragraph or of the line in the document
    QPointF baseline;   // where the mark starts, document coordinates
    QChar glyph;        // ¶ for a paragraph's end, ↵ for a line broken by hand
    QFont font;         // the font of the text the mark ends
    QColor color;       // its colour; invalid is the view's text colour
};

// The marks of the paragraphs reaching into area (document coordinates),
// a cell's last paragraph included; none for the place holder in front of a
// table or frame, nor while the layout is paused.
QList<ParagraphMark> ParagraphMarks(QTextDocument *document, const QRectF &area);
void DrawParagraphMarks(QPainter &painter, QTextDocument *document, const QList<ParagraphMark> &marks,
                        const QColor &text);
// The marks over a text view's viewport that has painted the document
// scrolled by scroll, when the document shows non-printing characters;
// rect is the part of the viewport painted.
void DrawParagraphMarks(QPaintDevice *viewport, QTextDocument *document, const QPoint &scroll,
                        const QRect &rect, const QColor &text);
