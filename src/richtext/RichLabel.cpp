/*
 * Draws labels, single characters in the text that stand for a caption, and builds and reads the
 * character formats that carry their fields. A format made by LabelFormat holds the whole label,
 * so the handler registered with a document's layout needs nothing else to size and paint it. Size
 * is settled at layout time from the stored caption; a label painted later may get another caption
 * by tag when it is drawn. That caption map and the paper look are per-thread state, switched on
 * and off by scope objects that must end in reverse order of their creation.
 */
#include "RichLabel.h"
#include "RichStyles.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextObjectInterface>

namespace {

// Labels stand out from the text like fields do in word processors.
const QColor kFieldHighlight(0xd4, 0xd0, 0xc8);

// Borrowed from the innermost living PaintedCaptions, null without one; the map must outlive that
// object.
thread_local const QHash<QString, QString> *paintedCaptions = nullptr;

QString captionOf(const QTextCharFormat &cf)
{
    return IsPaintedLater(cf) ? PaintedCaptions::of(cf) : cf.property(RichProperty::LabelCaption).toString();
}

// The caption laid out as the text around it is, on the layout's device, so
// that it matches that text on screen, paper and PDF alike.
struct CaptionLine
{
    QTextLayout layout;
    QTextLine line;
    CaptionLine(const QTextCharFormat &cf, QPaintDevice *device) : layout(captionOf(cf), cf.font(), device)
    {
        layout.beginLayout();
        line = layout.createLine();
        // No width is set on the line, so ending the layout puts the whole caption on it,
        // unwrapped.
        layout.endLayout();
    }
};

class LabelObject : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    QSizeF intrinsicSize(QTextDocument *doc, int, const QTextFormat &format) override
    {
        const QTextCharFormat cf = format.toCharFormat();
        const QFontMetricsF fm(cf.font(), doc->documentLayout()->paintDevice());
        // The stored caption is measured even while a PaintedCaptions lives, so the room in the
        // line does not depend on what is painted into it.
        const QString caption = cf.property(RichProperty::LabelCaption).toString();
        // Standing on the baseline as high as the text's ascent, a label
        // painted later leaves its line as high as the text it stands in for.
        if (IsPaintedLater(cf))
            return QSizeF(fm.horizontalAdvance(caption), fm.ascent());
        return QSizeF(fm.horizontalAdvance(caption) + 2, fm.height());
    }

    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int,
                    const QTextFormat &format) override
    {
        const QTextCharFormat cf = format.toCharFormat();
        const bool later = IsPaintedLater(cf);
        painter->save();
        if (cf.hasProperty(QTextFormat::BackgroundBrush))
            painter->fillRect(rect, cf.background().color());
        else if (!PaperLook::active())
            painter->fillRect(rect, kFieldHighlight);
        // The text engine puts an inline object's bottom on the baseline.
        const CaptionLine caption(cf, doc->documentLayout()->paintDevice());
        painter->setPen(cf.foreground().color());
        if (caption.line.isValid()) {
            // With a room from 100 to 130, a later caption 12 wide starts at 118, and one 36 wide
            // starts at 94, running out to the left. Other labels start 1 in, half of the 2 added
            // to their width.
            const double x = later ? rect.right() - caption.line.naturalTextWidth() : rect.left() + 1;
            caption.layout.draw(painter, QPointF(x, rect.bottom() - caption.line.ascent()));
        }
        painter->restore();
    }
};

// A count, not a flag, so that the end of a nested PaperLook leaves the outer one in force.
thread_local int paperLookDepth = 0;

LabelObject *labelObject()
{
    static LabelObject *object = new LabelObject;
    return object;
}

} // namespace

PaperLook::PaperLook()
{
    ++paperLookDepth;
}

PaperLook::~PaperLook()
{
    --paperLookDepth;
}

bool PaperLook::active()
{
    return paperLookDepth > 0;
}

QTextCharFormat LabelFormat(const QTextCharFormat &styleFormat, const LabelInfo &label)
{
    QTextCharFormat f = styleFormat;
    f.setObjectType(RichObject::Label);
    // Overrides a raised or lowered style, since drawObject takes the bottom of its rectangle for
    // the baseline.
    f.setVerticalAlignment(QTextCharFormat::AlignBaseline);
    f.setProperty(RichProperty::TextStyleNo, label.textStyle);
    f.setProperty(RichProperty::LabelCaption, label.caption);
    f.setProperty(RichProperty::LabelTag, label.tag);
    f.setProperty(RichProperty::LabelHint, label.hint);
    f.setProperty(RichProperty::LabelName, label.name);
    f.setProperty(RichProperty::LabelKind, label.kind);
    f.setProperty(RichProperty::LabelProtected, label.protectedStyle);
    f.setToolTip(label.hint);
    return f;
}

QTextCharFormat PaintedLaterFormat(const QTextCharFormat &styleFormat, const LabelInfo &label)
{
    QTextCharFormat f = LabelFormat(styleFormat, label);
    f.setProperty(RichProperty::LabelPaintedLater, true);
    return f;
}

bool IsPaintedLater(const QTextCharFormat &format)
{
    return IsLabelFormat(format) && format.boolProperty(RichProperty::LabelPaintedLater);
}

PaintedCaptions::PaintedCaptions(const QHash<QString, QString> &byTag) : m_outer(paintedCaptions)
{
    // Only the address is kept, so a temporary map must not be passed.
    paintedCaptions = &byTag;
}

PaintedCaptions::~PaintedCaptions()
{
    paintedCaptions = m_outer;
}

QString PaintedCaptions::of(const QTextCharFormat &format)
{
    if (paintedCaptions) {
        const auto it = paintedCaptions->constFind(format.property(RichProperty::LabelTag).toString());
        if (it != paintedCaptions->constEnd())
            return *it;
    }
    return format.property(RichProperty::LabelCaption).toString();
}

qreal PaintedCaptions::widthOf(const QTextCharFormat &format, QPaintDevice *device)
{
    // Laid out just as drawObject does it, so a tab leader that ends by this width meets the
    // caption where it is painted.
    const CaptionLine caption(format, device);
    return caption.line.isValid() ? caption.line.naturalTextWidth() : 0;
}

bool IsLabelFormat(const QTextCharFormat &format)
{
    return format.objectType() == RichObject::Label;
}

LabelInfo LabelOf(const QTextCharFormat &f)
{
    // Does not check that the format is a label's: absent properties come out as empty strings, 0
    // and false.
    LabelInfo l;
    l.caption = f.property(RichProperty::LabelCaption).toString();
    l.tag = f.property(RichProperty::LabelTag).toString();
    l.hint = f.property(RichProperty::LabelHint).toString();
    l.name = f.property(RichProperty::LabelName).toString();
    l.kind = f.property(RichProperty::LabelKind).toInt();
    l.protectedStyle = f.property(RichProperty::LabelProtected).toBool();
    l.textStyle = f.property(RichProperty::TextStyleNo).toInt();
    return l;
}

void RegisterRichObjects(QTextDocument *document)
{
    // The layout holds the handler, so a document given another layout needs this call again.
    document->documentLayout()->registerHandler(RichObject::Label, labelObject());
}

#include "RichLabel.moc"
