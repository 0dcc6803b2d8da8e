#include "PagedDocument.h"

#include "ItemList.h"
#include "NativeFormat.h"
#include "RichLabel.h"
#include "RichPaint.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <cmath>

namespace {

// Text is measured on a device of a fixed resolution, so that a document has
// the same pages on every screen, on paper and in PDF.
QPaintDevice *layoutDevice()
{
    static QImage *device = [] {
        auto *image = new QImage(1, 1, QImage::Format_RGB32);
        const int dpm = qRound(PageUnits::kDpi / 0.0254);
        image->setDotsPerMeterX(dpm);
        image->setDotsPerMeterY(dpm);
        return image;
    }();
    return device;
}

QSizeF paperSizeMm(const PageSetup &p)
{
    const double a = p.widthMm, b = p.heightMm;
    if (p.landscape)
        return QSizeF(qMax(a, b), qMin(a, b));
    return QSizeF(a, b);
}

void prepare(QTextDocument *d)
{
    if (d->documentLayout()->paintDevice() != layoutDevice())
        d->documentLayout()->setPaintDevice(layoutDevice());
}

// Sets a label's shown caption; the paragraph is laid out anew by the text
// engine. Only a real change touches the document.
bool setLabelCaption(QTextDocument *d, int position, const QString &caption)
{
    QTextCursor c(d);
    c.setPosition(position);
    c.setPosition(position + 1, QTextCursor::KeepAnchor);
    const QTextCharFormat f = c.charFormat();
    if (f.property(RichProperty::LabelCaption).toString() == caption)
        return false;
    QTextCharFormat change;
    change.setProperty(RichProperty::LabelCaption, caption);
    c.mergeCharFormat(change);
    return true;
}

struct PageLabel
{
    int position;
    bool count;
};

QList<PageLabel> pageLabelsOf(QTextDocument *d)
{
    QList<PageLabel> out;
    // Every block of the document, table cells at any depth included.
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            if (!IsLabelFormat(f))
                continue;
            const QString name = f.property(RichProperty::LabelName).toString();
            const bool page = IsPageLabelName(name), count = IsPageCountLabelName(name);
            if (!page && !count)
                continue;
            for (int k = 0; k < frag.length(); ++k)
                out.append({frag.position() + k, count});
        }
    return out;
}

} // namespace

namespace {

bool isOneOf(const QString &name, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// The Czech names are those the template's variable list offers; printed as
// text at generation time they would all show one number on every page.
bool IsPageLabelName(const QString &name)
{
    return isOneOf(name, {"Page", "Str", "Strana"});
}

bool IsPageCountLabelName(const QString &name)
{
    return isOneOf(name, {"PageCount", "PocStr", "PocStran"});
}

PageSetup ReportPageSetup()
{
    PageSetup p;
    p.widthMm = 210;
    p.heightMm = 297;
    p.leftMm = 15;
    p.rightMm = 15;
    p.topMm = 25;
    p.bottomMm = 25;
    return p;
}

PagedDocument::PagedDocument(RichDocument &document) : m_doc(&document) {}

QSizeF PagedDocument::pageSize() const
{
    const QSizeF mm = paperSizeMm(m_doc->page);
    return QSizeF(PageUnits::fromMm(mm.width()), PageUnits::fromMm(mm.height()));
}

QRectF PagedDocument::textRect() const
{
    const PageSetup &p = m_doc->page;
    const QSizeF size = pageSize();
    const double l = PageUnits::fromMm(p.leftMm), r = PageUnits::fromMm(p.rightMm);
    const double t = PageUnits::fromMm(p.topMm), b = PageUnits::fromMm(p.bottomMm);
    return QRectF(l, t, qMax(10.0, size.width() - l - r), qMax(10.0, size.height() - t - b));
}

void PagedDocument::layoutMargins()
{
    QTextDocument *body = m_doc->body();
    // A document written without its layout gets it back for its pages.
    for (QTextDocument *d : {body, m_doc->header(), m_doc->footer()})
        ResumeLayout(d);
    // Every setting given lays the whole part out again, even an equal one:
    // only what differs is set, and a new measuring device alone has the
    // body laid out once.
    bool newDevice = false;
    for (QTextDocument *d : {body, m_doc->header(), m_doc->footer()})
        if (d->documentLayout()->paintDevice() != layoutDevice()) {
            prepare(d);
            newDevice = newDevice || d == body;
        }
    const QRectF text = textRect();
    const QSizeF size = pageSize();
    bool laidOutAgain = false;
    if (body->documentMargin() != 0) {
        body->setDocumentMargin(0);
        laidOutAgain = true;
    }
    QTextFrameFormat root = body->rootFrame()->frameFormat();
    const QTextFrameFormat before = root;
    root.setLeftMargin(text.left());
    root.setRightMargin(size.width() - text.right());
    root.setTopMargin(text.top());
    root.setBottomMargin(size.height() - text.bottom());
    if (root != before) {
        body->rootFrame()->setFrameFormat(root);
        laidOutAgain = true;
    }
    if (body->pageSize() != size) {
        body->setPageSize(size);
        laidOutAgain = true;
    }
    if (newDevice && !laidOutAgain)
        body->markContentsDirty(0, body->characterCount());
    for (QTextDocument *hf : {m_doc->header(), m_doc->footer()}) {
        hf->setDocumentMargin(0);
        hf->setTextWidth(text.width());
    }
}

void PagedDocument::layout()
{
    layoutMargins();
    QTextDocument *body = m_doc->body();
    // Numbers in the body may widen their lines and so move pages; a few
    // rounds settle any real document.
    for (int round = 0; round < 4; ++round) {
        body->documentLayout();
        const int count = qMax(1, body->pageCount());
        bool changed = false;
        for (const PageLabel &l : pageLabelsOf(body)) {
            int page = count;
            if (!l.count) {
                m_laidOut = true; // pageOfPosition must not lay out again
                page = pageOfPosition(l.position);
            }
            changed |= setLabelCaption(body, l.position, QString::number(page + m_offset));
        }
        if (!changed)
            break;
    }
    m_laidOut = true;
    m_laidOutFor = m_doc->page;
    m_revision = body->revision();
    m_leadersFound = false;
}

void PagedDocument::ensureLayout()
{
    if (!m_laidOut || !(m_laidOutFor == m_doc->page) || m_doc->body()->revision() != m_revision
        || m_doc->body()->pageSize() != pageSize())
        layout();
}

int PagedDocument::pageCount()
{
    ensureLayout();
    return qMax(1, m_doc->body()->pageCount());
}

int PagedDocument::pageOfPosition(int position)
{
    if (!m_laidOut)
        ensureLayout();
    QTextDocument *body = m_doc->body();
    const int count = qMax(1, body->pageCount());
    const QTextBlock block = body->findBlock(qBound(0, position, body->characterCount() - 1));
    if (!block.isValid())
        return 1;
    const QRectF rect = body->documentLayout()->blockBoundingRect(block);
    double y = rect.top();
    if (const QTextLayout *layout = block.layout()) {
        const QTextLine line = layout->lineForTextPosition(position - block.position());
        if (line.isValid())
            y += line.y() + line.height() / 2;
    }
    const double pageHeight = pageSize().height();
    const int page = int(std::floor(y / pageHeight)) + 1;
    return qBound(1, page, count);
}

int PagedDocument::pageOfItem(const ItemList &list, int index)
{
    if (list.part() != RichPart::Body || index < 0 || index >= list.count())
        return 0;
    const RichItem &item = list.item(index);
    int position = item.start;
    if (item.kind == ItemKind::Table && item.table)
        position = item.table->firstPosition();
    ensureLayout();
    return pageOfPosition(position);
}

void PagedDocument::fillPageLabels(QTextDocument *part, int page)
{
    const int count = qMax(1, m_doc->body()->pageCount());
    for (const PageLabel &l : pageLabelsOf(part))
        setLabelCaption(part, l.position, QString::number((l.count ? count : page) + m_offset));
}

void PagedDocument::paintPage(QPainter &painter, int page)
{
    ensureLayout();
    const QSizeF size = pageSize();
    const QRectF text = textRect();
    const PageSetup &p = m_doc->page;
    page = qBound(1, page, pageCount());
    const PaperLook paper;

    // The footer, then the header, then the body, as their labels are filled.
    fillPageLabels(m_doc->footer(), page);
    fillPageLabels(m_doc->header(), page);

    painter.save();
    const double top = (page - 1) * size.height();
    painter.translate(0, -top);
    const QRectF clip(0, top, size.width(), size.height());
    painter.setClipRect(clip, Qt::IntersectClip);
    if (!m_leadersFound) {
        m_leaders = TabLeaderSegments(m_doc->body());
        m_leadersFound = true;
    }
    DrawDocument(painter, m_doc->body(), clip, m_leaders);
    painter.restore();

    QTextDocument *header = m_doc->header();
    if (!header->isEmpty()) {
        painter.save();
        painter.translate(text.left(), PageUnits::fromMm(p.headerMm));
        DrawDocument(painter, header);
        painter.restore();
    }
    QTextDocument *footer = m_doc->footer();
    if (!footer->isEmpty()) {
        painter.save();
        const double height = footer->size().height();
        painter.translate(text.left(), size.height() - PageUnits::fromMm(p.footerMm) - height);
        DrawDocument(painter, footer);
        painter.restore();
    }
    if (paintOver) {
        painter.save();
        paintOver(painter, page, pageCount(), text);
        painter.restore();
    }
}

namespace {

// Marks an editor lays over the text on the screen (live spelling) live in
// the lines of the document's own layout, where painting would carry them.
bool hasScreenMarks(const RichDocument &doc)
{
    for (RichPart part : {RichPart::Body, RichPart::Header, RichPart::Footer})
        for (QTextBlock b = doc.part(part)->begin(); b.isValid(); b = b.next())
            if (const QTextLayout *layout = b.layout(); layout && !layout->formats().isEmpty())
                return true;
    return false;
}

} // namespace

bool PagedDocument::paintPages(QPagedPaintDevice &device, int first, int last,
                               const std::function<void(int, int)> &progress)
{
    // Paper and files get the document without the screen's marks: a copy
    // of it, so that the editor on the screen keeps them.
    if (hasScreenMarks(*m_doc)) {
        RichDocument clean;
        if (NativeFormat::Load(clean, NativeFormat::Save(*m_doc)) == LoadStatus::Ok) {
            PagedDocument paged(clean);
            paged.setPageOffset(m_offset);
            paged.paintOver = paintOver;
            return paged.paintPages(device, first, last, progress);
        }
    }
    const int count = pageCount();
    first = qBound(1, first, count);
    last = qBound(first, last, count);
    const QSizeF mm = paperSizeMm(m_doc->page);
    device.setPageLayout(QPageLayout(QPageSize(mm, QPageSize::Millimeter), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double scaleX = device.logicalDpiX() / PageUnits::kDpi;
    const double scaleY = device.logicalDpiY() / PageUnits::kDpi;
    for (int page = first; page <= last; ++page) {
        if (page > first && !device.newPage()) {
            painter.end();
            return false;
        }
        if (progress)
            progress(page, last - first + 1);
        painter.save();
        painter.scale(scaleX, scaleY);
        paintPage(painter, page);
        painter.restore();
    }
    return painter.end();
}

QByteArray PagedDocument::toPdf(const QString &title, const std::function<void(int, int)> &progress)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setCreator(QStringLiteral("Velodan Office"));
        if (!title.isEmpty())
            writer.setTitle(title);
        if (!paintPages(writer, 1, pageCount(), progress))
            return {};
    }
    buffer.close();
    return bytes;
}
