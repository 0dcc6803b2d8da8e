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

class LabelObject : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    QSizeF intrinsicSize(QTextDocument *doc, int, const QTextFormat &format) override
    {
        const QTextCharFormat cf = format.toCharFormat();
        const QFontMetricsF fm(cf.font(), doc->documentLayout()->paintDevice());
        const QString caption = cf.property(RichProperty::LabelCaption).toString();
        return QSizeF(fm.horizontalAdvance(caption) + 2, fm.height());
    }

    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int,
                    const QTextFormat &format) override
    {
        const QTextCharFormat cf = format.toCharFormat();
        painter->save();
        if (cf.hasProperty(QTextFormat::BackgroundBrush))
            painter->fillRect(rect, cf.background().color());
        else if (!PaperLook::active())
            painter->fillRect(rect, kFieldHighlight);
        // The text engine puts an inline object's bottom on the baseline;
        // the caption is laid out as the text around it is, on the layout's
        // device, so it matches that text on screen, paper and PDF alike.
        QTextLayout layout(cf.property(RichProperty::LabelCaption).toString(), cf.font(),
                           doc->documentLayout()->paintDevice());
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        painter->setPen(cf.foreground().color());
        if (line.isValid())
            layout.draw(painter, QPointF(rect.left() + 1, rect.bottom() - line.ascent()));
        painter->restore();
    }
};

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

bool IsLabelFormat(const QTextCharFormat &format)
{
    return format.objectType() == RichObject::Label;
}

LabelInfo LabelOf(const QTextCharFormat &f)
{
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
    document->documentLayout()->registerHandler(RichObject::Label, labelObject());
}

#include "RichLabel.moc"
