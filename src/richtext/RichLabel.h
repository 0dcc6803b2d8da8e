#pragma once

#include <QHash>
#include <QString>
#include <QTextCharFormat>

class QPaintDevice;
class QTextDocument;

// A label is an inline object: a short caption drawn in its own text style,
// with a tag, a hint and an item name that templates use to mark sections and
// variables. The layer keeps every field as given; what a tag means is the
// template engine's business.
struct LabelInfo
{
    QString caption;
    QString tag;
    QString hint;
    QString name;
    int kind = 0;             // the owner's own classification, kept as is
    bool protectedStyle = false; // keeps its text style when text around is restyled
    int textStyle = 0;
    bool operator==(const LabelInfo &) const = default;
};

namespace RichObject {
enum : int { Label = QTextFormat::UserObject + 1 };
}

// The character format of a label: the text style's look plus the label's fields.
QTextCharFormat LabelFormat(const QTextCharFormat &styleFormat, const LabelInfo &label);
bool IsLabelFormat(const QTextCharFormat &format);
LabelInfo LabelOf(const QTextCharFormat &format);

// While one lives (on the painting thread), labels are painted as on paper:
// the caption alone, without the field shading of the screen. The page
// renderer paints print, PDF and preview so.
class PaperLook
{
public:
    PaperLook();
    ~PaperLook();
    PaperLook(const PaperLook &) = delete;
    PaperLook &operator=(const PaperLook &) = delete;
    static bool active();
};

// A label whose caption is known only once its page is painted, as the page
// number of a contents entry is before the report has been paged. It takes
// the room its caption would as text, no more (the caption it is made with
// stands in for the text to come), and is painted with the caption that the
// painter gives its tag, ending where that room ends, as text after a
// right-aligned stop would.
QTextCharFormat PaintedLaterFormat(const QTextCharFormat &styleFormat, const LabelInfo &label);
bool IsPaintedLater(const QTextCharFormat &format);

// While one lives (on the painting thread), labels painted later get their
// captions from it by tag; a tag it lacks keeps the label's own caption.
class PaintedCaptions
{
public:
    explicit PaintedCaptions(const QHash<QString, QString> &byTag);
    ~PaintedCaptions();
    PaintedCaptions(const PaintedCaptions &) = delete;
    PaintedCaptions &operator=(const PaintedCaptions &) = delete;
    // The caption a label painted later is painted with now, and its width
    // as painted on the device.
    static QString of(const QTextCharFormat &format);
    static qreal widthOf(const QTextCharFormat &format, QPaintDevice *device);

private:
    const QHash<QString, QString> *m_outer;
};

// Labels and pictures are drawn by handlers that every document of the layer
// registers once.
void RegisterRichObjects(QTextDocument *document);
