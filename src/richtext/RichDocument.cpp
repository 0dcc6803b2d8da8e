#include "RichDocument.h"

#include "TableBorders.h"

#include <QAbstractTextDocumentLayout>
#include <QCryptographicHash>
#include <QFont>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <algorithm>

namespace {

class NoLayout : public QAbstractTextDocumentLayout
{
public:
    using QAbstractTextDocumentLayout::QAbstractTextDocumentLayout;
    void draw(QPainter *, const PaintContext &) override {}
    int hitTest(const QPointF &, Qt::HitTestAccuracy) const override { return -1; }
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return {}; }
    QRectF frameBoundingRect(QTextFrame *) const override { return {}; }
    QRectF blockBoundingRect(const QTextBlock &) const override { return {}; }

protected:
    void documentChanged(int, int, int) override {}
};

} // namespace

void PauseLayout(QTextDocument *document)
{
    if (!IsLayoutPaused(document))
        document->setDocumentLayout(new NoLayout(document));
}

void ResumeLayout(QTextDocument *document)
{
    if (IsLayoutPaused(document)) {
        document->setDocumentLayout(nullptr); // the text engine makes its own again
        RegisterRichObjects(document);
    }
}

bool IsLayoutPaused(const QTextDocument *document)
{
    return dynamic_cast<NoLayout *>(document->documentLayout()) != nullptr;
}

LayoutPause::LayoutPause(RichDocument &document, bool restore) : m_doc(document), m_restore(restore)
{
    for (RichPart p : {RichPart::Body, RichPart::Header, RichPart::Footer})
        PauseLayout(m_doc.part(p));
}

LayoutPause::~LayoutPause()
{
    if (m_restore)
        for (RichPart p : {RichPart::Body, RichPart::Header, RichPart::Footer})
            resume(p);
}

void LayoutPause::resume(RichPart part)
{
    ResumeLayout(m_doc.part(part));
}

RichDocument::RichDocument()
{
    for (auto &p : m_parts) {
        p = std::make_unique<QTextDocument>();
        p->setUndoRedoEnabled(false);
        p->setDocumentMargin(0);
        // Czech text needs no shaping: its letters map straight to the
        // font's glyphs, and the text engine still shapes the scripts that
        // need it. Shaping every line each time it is laid out was a tenth
        // of a large report's time; the text only loses the font's kerning
        // pairs, as a word processor prints without its kerning option.
        QFont font = p->defaultFont();
        font.setStyleStrategy(QFont::PreferNoShaping);
        p->setDefaultFont(font);
        RegisterRichObjects(p.get());
    }
    clear();
}

RichDocument::~RichDocument() = default;

QTextDocument *RichDocument::part(RichPart which) const
{
    return m_parts[int(which)].get();
}

QString RichDocument::property(const QString &name) const
{
    for (const auto &p : m_properties)
        if (p.first == name)
            return p.second;
    return {};
}

bool RichDocument::hasProperty(const QString &name) const
{
    for (const auto &p : m_properties)
        if (p.first == name)
            return true;
    return false;
}

void RichDocument::setProperty(const QString &name, const QString &value)
{
    for (auto &p : m_properties)
        if (p.first == name) {
            p.second = value;
            return;
        }
    m_properties.append({name, value});
}

void RichDocument::removeProperty(const QString &name)
{
    m_properties.removeIf([&](const QPair<QString, QString> &p) { return p.first == name; });
}

QString RichDocument::addPicture(const QByteArray &encoded)
{
    const QString name = QStringLiteral("picture-")
        + QString::fromLatin1(QCryptographicHash::hash(encoded, QCryptographicHash::Sha1).toHex().left(16));
    if (!m_pictures.contains(name)) {
        m_pictures.insert(name, encoded);
        const QImage image = QImage::fromData(encoded);
        for (auto &p : m_parts)
            p->addResource(QTextDocument::ImageResource, QUrl(name), image);
    }
    return name;
}

void RichDocument::clear()
{
    for (auto &p : m_parts) {
        p->clear();
        QTextCursor c(p.get());
        c.setBlockFormat(m_styles.blockFormat(0));
        c.setBlockCharFormat(m_styles.charFormat(0));
    }
    m_properties.clear();
    m_pictures.clear();
    m_status = LoadStatus::Ok;
    m_unreadable.clear();
}

void RichDocument::setUnreadable(LoadStatus status, const QByteArray &bytes)
{
    clear();
    m_status = status;
    m_unreadable = status == LoadStatus::Ok ? QByteArray() : bytes;
}

namespace {

// A line break inside a text, as CR LF, LF or a CR alone (a protocol's
// "name\r\rnote" in a table cell), breaks the line within its paragraph.
QString lineBreaks(const QString &text)
{
    // Most runs hold none: they go over as they are, not searched once for
    // each kind of break.
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c == u'\r' || c == u'\n'; }))
        return text;
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    shown.replace(u'\n', QChar::LineSeparator);
    return shown;
}

} // namespace

void RichDocument::insertText(QTextCursor &cursor, const QString &text, int textStyle) const
{
    if (text.isEmpty())
        return;
    const TextStyle &style = m_styles.textStyle(textStyle);
    QString shown = lineBreaks(text);
    if (style.charset == TextCharset::Symbol)
        shown = SymbolToUnicode(shown);
    cursor.insertText(shown, m_styles.charFormat(textStyle));
}

void RichDocument::insertText(QTextCursor &cursor, const QString &text, int textStyle,
                              const RunMarks &marks) const
{
    if (marks.isEmpty()) {
        insertText(cursor, text, textStyle);
        return;
    }
    QString shown = lineBreaks(text);
    if (m_styles.textStyle(textStyle).charset == TextCharset::Symbol)
        shown = SymbolToUnicode(shown);
    if (!shown.isEmpty())
        cursor.insertText(shown, markedFormat(textStyle, marks));
}

QTextCharFormat RichDocument::markedFormat(int textStyle, const RunMarks &marks) const
{
    QTextCharFormat f = m_styles.charFormat(textStyle);
    if (!marks.tag.isEmpty())
        f.setProperty(RichProperty::RunTag, marks.tag);
    if (!marks.href.isEmpty()) {
        f.setAnchor(true);
        f.setAnchorHref(marks.href);
    }
    return f;
}

int RichDocument::headingParaStyle(int level)
{
    const QString name = QStringLiteral("Nadpis %1").arg(level);
    for (int i = 0; i < m_styles.paraStyleCount(); ++i)
        if (m_styles.paraStyles[i].name == name && m_styles.paraStyles[i].outlineLevel == level)
            return i;
    ParaStyle style = m_styles.paraStyle(0);
    style.name = name;
    style.outlineLevel = level;
    style.standard = true;
    m_styles.paraStyles.append(style);
    return m_styles.paraStyleCount() - 1;
}

void RichDocument::insertLabel(QTextCursor &cursor, const LabelInfo &label) const
{
    cursor.insertText(QString(QChar::ObjectReplacementCharacter),
                      LabelFormat(m_styles.charFormat(label.textStyle), label));
}

void RichDocument::insertPicture(QTextCursor &cursor, const QString &name, int width, int height) const
{
    QTextImageFormat f;
    f.setName(name);
    if (width > 0)
        f.setWidth(width);
    if (height > 0)
        f.setHeight(height);
    f.setProperty(RichProperty::PictureName, name);
    cursor.insertImage(f);
}

void RichDocument::setParaStyle(QTextCursor &cursor, int paraStyle) const
{
    const QTextBlockFormat current = cursor.blockFormat();
    QTextBlockFormat f = m_styles.blockFormat(paraStyle);
    f.setPageBreakPolicy(current.pageBreakPolicy());
    // A paragraph that already has the style is left alone: setting it
    // again is still an edit of the document, and a compartment's protocol
    // sets thousands of them, most to what the paragraph already has.
    if (!cursor.hasSelection() && f == current)
        return;
    cursor.setBlockFormat(f);
}

void RichDocument::setPageBreakBefore(QTextCursor &cursor, bool on)
{
    QTextBlockFormat f = cursor.blockFormat();
    f.setPageBreakPolicy(on ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
    cursor.setBlockFormat(f);
}

QTextTable *RichDocument::insertTable(QTextCursor &cursor, int rows, int columns,
                                      const TableLook &look, const CellLook &cellLook) const
{
    QTextTableFormat f;
    f.setBorderCollapse(true);
    f.setBorder(look.border);
    f.setBorderBrush(look.borderColor);
    f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    f.setCellPadding(look.cellPadding);
    f.setCellSpacing(look.cellSpacing);
    f.setHeaderRowCount(look.headerRows);
    f.setAlignment(Qt::AlignLeft);
    f.setWidth(look.width > 0 ? QTextLength(QTextLength::FixedLength, look.width)
                              : QTextLength(QTextLength::PercentageLength, 100));
    if (!look.columnWidths.isEmpty()) {
        QList<QTextLength> widths;
        for (int w : look.columnWidths)
            widths << QTextLength(QTextLength::FixedLength, w);
        f.setColumnWidthConstraints(widths);
    }
    if (!look.name.isEmpty())
        f.setProperty(RichProperty::TableName, look.name);
    // The borders are laid here, cell by cell, rather than by laying the
    // table made: that set every cell of a protocol's tables twice.
    const bool byEngine = BordersCollapsedByEngine(f);
    f.setBorderCollapse(byEngine);
    QTextTable *table = cursor.insertTable(rows, columns, f);
    const QTextBlockFormat paragraph = m_styles.blockFormat(look.paragraphStyle);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            QTextTableCell cell = table->cellAt(r, c);
            QTextTableCellFormat cf = cell.format().toTableCellFormat();
            SetCellBorder(cf, {double(look.cellBorder), look.cellBorderColor});
            LayNewTableCell(cf, byEngine, r, c, rows, columns);
            if (cellLook)
                cellLook(r, c, cf);
            cell.setFormat(cf);
            // The block char format of a cell's first paragraph is the
            // cell's own format, so only the paragraph style is set here.
            QTextCursor cc = cell.firstCursorPosition();
            cc.setBlockFormat(paragraph);
        }
    return table;
}

void SetCellLook(QTextTableCellFormat &cf, const QColor &background, Qt::Alignment verticalAlignment,
                 int bestWidth)
{
    if (background.isValid())
        cf.setBackground(background);
    else
        cf.clearBackground();
    // Top is where the text engine puts a cell's text anyway; a cell carries
    // no property it does not need, as the layout copies them all whenever it
    // asks a cell for its format.
    if (verticalAlignment & Qt::AlignVCenter)
        cf.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    else if (verticalAlignment & Qt::AlignBottom)
        cf.setVerticalAlignment(QTextCharFormat::AlignBottom);
    else
        cf.clearProperty(QTextFormat::TextVerticalAlignment);
    if (bestWidth > 0)
        cf.setProperty(RichProperty::CellBestWidth, bestWidth);
    else
        cf.clearProperty(RichProperty::CellBestWidth);
}

void SetCellLook(QTextTable *table, int row, int column, const QColor &background,
                 Qt::Alignment verticalAlignment, int bestWidth)
{
    QTextTableCell cell = table->cellAt(row, column);
    const QTextTableCellFormat before = cell.format().toTableCellFormat();
    QTextTableCellFormat cf = before;
    SetCellLook(cf, background, verticalAlignment, bestWidth);
    if (cf != before)
        cell.setFormat(cf);
}

void AppendTableRows(QTextTable *table, int count, bool layBorders)
{
    const int last = table->rows() - 1;
    table->appendRows(count);
    for (int c = 0; c < table->columns(); ++c) {
        const CellBorder own = CellBorderOf(table->cellAt(last, c).format().toTableCellFormat());
        for (int r = last + 1; r < table->rows(); ++r) {
            QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue;
            QTextTableCellFormat cf = cell.format().toTableCellFormat();
            if (CellBorderOf(cf) == own)
                continue; // a copy of the last row's cell already tells it
            SetCellBorder(cf, own);
            cell.setFormat(cf);
        }
    }
    if (layBorders)
        LayTableBorders(table, last);
}
