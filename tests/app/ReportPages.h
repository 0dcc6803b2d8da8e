#pragma once
// The pages of a printed report as a reader holds them: read back from the
// PDF (the lines pdftotext finds on each page, with their boxes) and held
// against the page's text frame. What the text alone cannot show is checked
// here: a line outside the frame, a page of nothing but its running head and
// foot, a caption or heading left alone at a page's foot, the room a title
// asks for above itself dropped at the top of its page.

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class RichDocument;

// One line of text as pdftotext lays it out, in points from the page's top
// left corner.
struct PdfLine
{
    QRectF box;
    QString text;
};

struct PdfPage
{
    QSizeF size;    // points
    QList<PdfLine> lines;
};

// The pages of a PDF file; empty (with a reason) when pdftotext is missing
// or cannot read it.
QList<PdfPage> ReadPdfPages(const QString &pdf, QString *error = nullptr);

// The margins of the text frame, in millimetres.
struct PageFrameMm
{
    double top = 0;
    double bottom = 0;
    double left = 0;
    double right = 0;
};

// What the document itself says about its paragraphs, for the checks the
// PDF's text cannot decide alone.
struct PageExpectations
{
    // Texts that must not end a page: headings and captions (paragraphs
    // that stay with what follows them, and those set whole in underline as
    // a protocol sets its captions, marked or not), simplified.
    QStringList captions;
    // Paragraphs that begin a page and ask for room above them: their text
    // and that room in millimetres.
    QList<QPair<QString, double>> roomAbove;
};

// The headings and captions of a document and the room its page-opening
// paragraphs ask for.
PageExpectations ExpectationsOf(const RichDocument &doc);

// Every fault of the pages, one Czech line each naming the page; empty when
// the pages are sound. The running head and foot are the lines outside the
// frame that recur on most pages (their numbers aside).
// The faults of text past the side of the text frame (a table wider than
// the text) begin with this.
extern const char *const kPastTheSide;

QStringList CheckPdfPages(const QList<PdfPage> &pages, const PageFrameMm &frame, const PageExpectations &expected);
