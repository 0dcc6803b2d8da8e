#include "markup/ToRichView.h"

#include "Define.h"
#include "DocWalker.h"
#include "Numbers.h"
#include "PagedDocument.h"
#include "TableBorders.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QHash>
#include <QScopeGuard>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTableWidth = 640;

// A table spans the text between the page's margins, at most the 640
// pixels the templates were drawn for; the pixel begun is left out, or the
// table would cross the margin by its fraction.
int tableWidthOn(const PageSetup &p)
{
    const double mm = (p.landscape ? p.heightMm : p.widthMm) - p.leftMm - p.rightMm;
    const int px = int(std::floor(PageUnits::fromMm(mm)));
    return px > 0 ? std::min(px, kTableWidth) : kTableWidth;
}
// A cell that begins with it spans the rest of its row.
const QString kSpanRest = QStringLiteral("^>");
const QColor kHeadBackground(192, 192, 192);

// Halves go to the even neighbour.
int roundHalfEven(double v)
{
    const double fl = std::floor(v);
    const double diff = v - fl;
    if (diff > 0.5)
        return int(fl) + 1;
    if (diff < 0.5)
        return int(fl);
    return (long long)fl % 2 == 0 ? int(fl) : int(fl) + 1;
}

// Told by the cell's positions: a cursor made only to be asked where it
// stands enrols with the document and leaves again, for every cell of every
// row a protocol writes.
bool cellIsEmpty(const QTextTableCell &c)
{
    return c.firstPosition() == c.lastPosition();
}

bool cellIsEmpty(QTextTable *t, int row, int column)
{
    return cellIsEmpty(t->cellAt(row, column));
}

void emptyCell(QTextTable *t, int row, int column)
{
    const QTextTableCell c = t->cellAt(row, column);
    if (cellIsEmpty(c))
        return;
    QTextCursor cur = c.firstCursorPosition();
    cur.setPosition(c.lastPosition(), QTextCursor::KeepAnchor);
    cur.removeSelectedText();
}

QList<ColumnNeed> measureColumns(QTextTable *t)
{
    QList<ColumnNeed> needs(t->columns());
    QTextDocument *doc = t->document();
    const double padding = 2 * t->format().cellPadding() + 2;
    // A caption of the head is a word or two ("v pod."): broken, it reads
    // as two captions, so each of its lines is held whole.
    const int headRows = t->format().headerRowCount();
    QHash<int, QFontMetricsF> metrics;
    const auto metricsOf = [&](const QTextFragment &f) -> const QFontMetricsF & {
        auto it = metrics.constFind(f.charFormatIndex());
        if (it == metrics.cend())
            it = metrics.insert(f.charFormatIndex(),
                                QFontMetricsF(f.charFormat().font().resolve(doc->defaultFont()),
                                              PageUnits::LayoutDevice()));
        return *it;
    };
    for (int r = 0; r < t->rows(); ++r)
        for (int c = 0; c < t->columns(); ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            // A cell over several columns leaves them their own widths.
            if (cell.column() != c || cell.columnSpan() != 1 || cell.firstPosition() == cell.lastPosition())
                continue;
            ColumnNeed &need = needs[c];
            for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
                const QTextBlock b = it.currentBlock();
                if (!b.isValid())
                    continue;
                double line = 0;
                double word = 0;
                for (QTextBlock::iterator f = b.begin(); !f.atEnd(); ++f) {
                    const QTextFragment fragment = f.fragment();
                    if (!fragment.isValid())
                        continue;
                    const QFontMetricsF &fm = metricsOf(fragment);
                    QString text = fragment.text();
                    if (text == QString(QChar::ObjectReplacementCharacter))
                        text = fragment.charFormat().property(RichProperty::LabelCaption).toString();
                    qsizetype start = 0;
                    for (qsizetype i = 0; i <= text.size(); ++i) {
                        if (i < text.size() && !text[i].isSpace())
                            continue;
                        if (i > start) {
                            const double w = fm.horizontalAdvance(text.mid(start, i - start));
                            word += w;
                            line += w;
                        }
                        if (i < text.size()) {
                            need.least = std::max(need.least, word + padding);
                            word = 0;
                            line += fm.horizontalAdvance(text[i]);
                        }
                        start = i + 1;
                    }
                }
                need.least = std::max(need.least, (r < headRows ? line : word) + padding);
                need.most = std::max(need.most, line + padding);
            }
        }
    return needs;
}

} // namespace

QList<int> FitColumnWidths(const QList<int> &relative, const QList<ColumnNeed> &needs, int tableWidth)
{
    QList<int> out = MarkupColumnWidths(relative, tableWidth);
    const qsizetype n = out.size();
    if (needs.size() != n)
        return out;
    QList<int> least(n), most(n);
    bool fits = true;
    int sumLeast = 0;
    for (qsizetype i = 0; i < n; ++i) {
        least[i] = int(std::ceil(needs[i].least - 1e-6));
        most[i] = std::max(least[i], int(std::ceil(needs[i].most - 1e-6)));
        fits = fits && out[i] >= least[i];
        sumLeast += least[i];
    }
    if (fits)
        return out;
    // No widths keep every word whole: the words share the table.
    if (sumLeast > tableWidth)
        return MarkupColumnWidths(least, tableWidth);
    int over = -tableWidth;
    for (qsizetype i = 0; i < n; ++i) {
        out[i] = std::max(out[i], least[i]);
        over += out[i];
    }
    for (int stage = 0; stage < 2 && over > 0; ++stage) {
        const QList<int> &floor = stage == 0 ? most : least;
        int spare = 0;
        for (qsizetype i = 0; i < n; ++i)
            spare += std::max(0, out[i] - floor[i]);
        if (spare == 0)
            continue;
        const int take = std::min(over, spare);
        int taken = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const int t = int(std::floor(double(std::max(0, out[i] - floor[i])) * take / spare));
            out[i] -= t;
            taken += t;
        }
        // What rounding left, a pixel at a time from the column with most to spare.
        while (taken < take) {
            qsizetype best = -1;
            for (qsizetype i = 0; i < n; ++i)
                if (out[i] > floor[i] && (best < 0 || out[i] - floor[i] > out[best] - floor[best]))
                    best = i;
            if (best < 0)
                break;
            --out[best];
            ++taken;
        }
        over -= taken;
    }
    return out;
}

// The rounding difference goes to the widest or is taken from the narrowest
// column. Widths that add up to nothing share the table equally.
QList<int> MarkupColumnWidths(const QList<int> &relative, int tableWidth)
{
    QList<int> out;
    if (relative.isEmpty())
        return out;
    double total = 0;
    for (int w : relative)
        total += w;
    for (int w : relative)
        out << (total > 0 ? roundHalfEven(w / total * tableWidth)
                          : roundHalfEven(double(tableWidth) / relative.size()));
    int sum = 0;
    for (int w : out)
        sum += w;
    if (sum < tableWidth) {
        int widest = 0;
        for (int i = 1; i < out.size(); ++i)
            if (out[i] > out[widest])
                widest = i;
        out[widest] += tableWidth - sum;
    } else if (sum > tableWidth) {
        int narrowest = 0;
        for (int i = 1; i < out.size(); ++i)
            if (out[i] < out[narrowest])
                narrowest = i;
        out[narrowest] -= sum - tableWidth;
    }
    return out;
}

tToRichView::tToRichView(RichDocument *iRTF) : fRVE(iRTF), m_cursor(iRTF->body())
{
    m_cursor.movePosition(QTextCursor::End);
    m_reuseBlock = fRVE->body()->isEmpty();
}

tToRichView::~tToRichView()
{
    layPendingBorders();
    endBatch();
    if (m_pausedLayout || m_tableLayoutPaused)
        ResumeLayout(fRVE->body());
}

void tToRichView::endBatch()
{
    if (!m_batchOpen)
        return;
    m_batchOpen = false;
    m_batch.endEditBlock();
    m_batch = QTextCursor();
}

void tToRichView::BeginDoc()
{
    m_cursor.movePosition(QTextCursor::End);
    if (m_tableLayoutPaused) {
        // The document now stays without its layout until EndDoc.
        m_tableLayoutPaused = false;
        m_pausedLayout = true;
    } else if (!IsLayoutPaused(fRVE->body())) {
        PauseLayout(fRVE->body());
        m_pausedLayout = true;
    }
}

void tToRichView::EndDoc()
{
    layPendingBorders();
    endBatch();
    if (m_pausedLayout || m_tableLayoutPaused) {
        ResumeLayout(fRVE->body());
        m_pausedLayout = false;
        m_tableLayoutPaused = false;
    }
    fRVE->body()->setModified(true);
}

void tToRichView::Clear()
{
    endBatch();
    fRVE->body()->clear();
    StartAt(0);
}

void tToRichView::StartAt(int position)
{
    endBatch();
    m_cursor = QTextCursor(fRVE->body());
    m_cursor.setPosition(position);
    fRVE->setParaStyle(m_cursor, paraOut(0));
    m_reuseBlock = true;
    m_paragraphOpen = false;
    fTable = nullptr;
    fFillTable = 0;
    m_unlaidBordersFrom = -1;
    m_spareRow = false; // gone with the table
    forgetRowFormats();
}

void tToRichView::WriteInStylesOf(const RichStyleSheet &own)
{
    m_own = own;
    m_textOut.clear();
    m_paraOut.clear();
    mapOwnStyles();
}

const RichStyleSheet &tToRichView::OwnStyles()
{
    mapOwnStyles();
    return sheet();
}

RichStyleSheet &tToRichView::sheet()
{
    return m_own ? *m_own : fRVE->styles();
}

// Styles the markup adds on the way (bold, raised, a Greek letter in a
// cell's size) go to the target when they are made, after those before
// them.
void tToRichView::mapOwnStyles()
{
    if (!m_own)
        return;
    RichStyleSheet &target = fRVE->styles();
    while (m_textOut.size() < m_own->textStyleCount())
        m_textOut << target.findOrAddTextStyle(m_own->textStyle(int(m_textOut.size())));
    while (m_paraOut.size() < m_own->paraStyleCount())
        m_paraOut << target.findOrAddParaStyle(m_own->paraStyle(int(m_paraOut.size())));
}

int tToRichView::textOut(int style)
{
    if (!m_own)
        return style;
    mapOwnStyles();
    return m_textOut.value(style, m_textOut.value(0));
}

int tToRichView::paraOut(int style)
{
    if (!m_own)
        return style;
    mapOwnStyles();
    return m_paraOut.value(style, m_paraOut.value(0));
}

void tToRichView::AddStrings(const QStringList &lines)
{
    for (const QString &line : lines)
        AddLine(line);
}

void tToRichView::AddLine(const QString &iLine)
{
    if (m_batchOpen) {
        addLine(iLine);
    } else {
        // A document that keeps its layout (written outside BeginDoc and
        // EndDoc) is laid out once per line rather than once for every cell
        // change.
        QTextCursor edit(fRVE->body());
        edit.beginEditBlock();
        const auto done = qScopeGuard([&edit] { edit.endEditBlock(); });
        addLine(iLine);
    }
    // The edit of the line that made a table has ended, so the document
    // knows the table before its rows go in as one edit.
    if (inTable() && !m_batchOpen) {
        m_batch = QTextCursor(fRVE->body());
        m_batch.beginEditBlock();
        m_batchOpen = true;
    } else if (!inTable()) {
        endBatch();
    }
    // Each line laid out again the whole table it went into, so a table of
    // a few dozen rows took seconds: a table being filled goes without the
    // layout, which comes back once for the whole table when it closes.
    QTextDocument *body = fRVE->body();
    if (inTable() && !IsLayoutPaused(body)) {
        PauseLayout(body);
        m_tableLayoutPaused = true;
    } else if (!inTable() && m_tableLayoutPaused) {
        ResumeLayout(body);
        m_tableLayoutPaused = false;
    }
}

void tToRichView::addLine(const QString &iLine)
{
    if (!inTable()) {
        fFillTable = 0;
        processText(iLine);
        return;
    }
    if (fFillTable == 1) {
        fillCells(iLine);
        return;
    }
    if (iLine == QLatin1String("\r\n") || iLine.startsWith(QStringLiteral("———")))
        return;
    if (iLine.startsWith(u'<')) {
        processText(iLine);
        return;
    }
    fCol = 0;
    ++fRow;
    if (bodyRows() <= fRow) {
        appendBodyRow();
    } else {
        for (int c = 0; c < fTable->columns(); ++c) {
            emptyCell(fTable, fRow, c);
            SetCellLook(fTable, fRow, c, QColor(), Qt::AlignVCenter);
        }
    }
    fillCells(iLine);
}

int tToRichView::bodyRows() const
{
    return fTable->rows() - (m_spareRow ? 1 : 0);
}

// The look of a body row, as SetCellLook gives it, on the cell below one of
// the given format.
static QTextTableCellFormat bodyCellBelow(const QTextTableCellFormat &above)
{
    QTextTableCellFormat cf = CellFormatBelow(above);
    SetCellLook(cf, QColor(), Qt::AlignVCenter);
    return cf;
}

void tToRichView::appendBodyRow()
{
    // The row that was last loses its bottom edge to the new one.
    const int last = bodyRows() - 1;
    const int row = last + 1;
    bordersChangedFrom(last);
    // A new row is empty. Each cell is set up at once as the table laid
    // will most likely have it, so that laying the table when it closes
    // finds little to change: changing every cell of a protocol's tables
    // three times cost more than filling them.
    const int columns = fTable->columns();
    if (m_rowFormats.isEmpty()) {
        for (int c = 0; c < columns; ++c)
            m_rowFormats << bodyCellBelow(fTable->cellAt(last, c).format().toTableCellFormat());
        m_insertedAsIs.clear();
        // Below a cell of a body row comes the same format again, so the
        // formats serve the rows after it too; but a cell keeps its own
        // span, not the one of the format: below a caption spanning its row
        // the formats are worked out anew for the row after.
        const auto spansOne = [](const QTextTableCellFormat &f) {
            return !f.hasProperty(QTextFormat::TableCellRowSpan) && !f.hasProperty(QTextFormat::TableCellColumnSpan);
        };
        m_rowFormatsCarry = std::all_of(m_rowFormats.cbegin(), m_rowFormats.cend(), spansOne);
    }
    if (!m_spareRow) {
        // Rows appended at the end come without any cell format. A spare
        // empty row goes at the end with them, its first cell set up as a
        // body cell: a row inserted above it takes that cell's format for
        // all its cells, which then mostly are as they should be, and the
        // spare row leaves before the table is laid.
        fTable->appendRows(2);
        m_spareRow = true;
        for (int c = 0; c < columns; ++c) {
            QTextTableCell cell = fTable->cellAt(row, c);
            if (m_rowFormats[c] != cell.format())
                cell.setFormat(m_rowFormats[c]);
        }
        QTextTableCell spare = fTable->cellAt(row + 1, 0);
        if (m_rowFormats[0] != spare.format())
            spare.setFormat(m_rowFormats[0]);
    } else {
        fTable->insertRows(row, 1);
        // Every row inserted so gets the same formats; which of them differ
        // from the row's is looked up once.
        if (m_insertedAsIs.isEmpty())
            for (int c = 0; c < columns; ++c)
                m_insertedAsIs << (m_rowFormats[c] == fTable->cellAt(row, c).format());
        for (int c = 0; c < columns; ++c)
            if (!m_insertedAsIs[c]) {
                QTextTableCell cell = fTable->cellAt(row, c);
                cell.setFormat(m_rowFormats[c]);
            }
    }
    if (!m_rowFormatsCarry)
        forgetRowFormats();
}

void tToRichView::forgetRowFormats()
{
    m_rowFormats.clear();
    m_insertedAsIs.clear();
}

void tToRichView::dropSpareRow()
{
    if (m_spareRow && fTable) {
        fTable->removeRows(fTable->rows() - 1, 1);
        bordersChangedFrom(fTable->rows() - 1);
    }
    m_spareRow = false;
    forgetRowFormats();
}

void tToRichView::fillCells(const QString &line)
{
    fCol = 0;
    if (line.startsWith(u'<')) {
        processText(line);
        return;
    }
    const QStringList fields = line.split(u'\t');
    for (const QString &field : fields) {
        if (!fTable || fCol >= fTable->columns())
            break;
        processText(field);
        // A caption takes the rest of its row rather than one narrow column,
        // and the page it starts also shows the rows it is the caption of.
        if (field.startsWith(kSpanRest)) {
            if (fTable->columns() - fCol > 1) {
                fTable->mergeCells(fRow, fCol, 1, fTable->columns() - fCol);
                bordersChangedFrom(fRow);
                forgetRowFormats();
            }
            QTextBlockFormat keep;
            keep.setProperty(RichProperty::KeepWithNext, true);
            QTextCursor(fTable->cellAt(fRow, fCol).firstCursorPosition()).mergeBlockFormat(keep);
            break;
        }
        ++fCol;
    }
}

void tToRichView::processText(const QString &line)
{
    m_paragraphOpen = false;
    if (line.startsWith(u'<')) {
        if (line.startsWith(QLatin1String("<CreateTable>"), Qt::CaseInsensitive))
            CreateTable(line);
        else if (line.startsWith(QLatin1String("<OpenTable>"), Qt::CaseInsensitive))
            OpenTable();
        else if (line.startsWith(QLatin1String("<EndTable>"), Qt::CaseInsensitive))
            CloseTable();
        return;
    }
    QString piece;
    for (int i = 0; i < line.size(); ++i) {
        // The text up to the next code goes over at once, not a character
        // at a time.
        const qsizetype caret = line.indexOf(u'^', i);
        if (caret != i) {
            const qsizetype end = caret < 0 ? line.size() : caret;
            piece += QStringView(line).mid(i, end - i);
            i = int(end) - 1;
            continue;
        }
        if (i + 1 >= line.size())
            break;
        const QChar code = line.at(++i);
        if (code == u'^') {
            piece += u'^';
            continue;
        }
        writePiece(piece);
        piece.clear();
        try {
            applyCode(code.toUpper());
        } catch (...) {
            // A code that cannot be applied leaves the line going on.
        }
    }
    writePiece(piece);
    // Outside a table every line is a paragraph, an empty one too.
    if (!inTable() && !m_paragraphOpen)
        beginParagraph();
}

void tToRichView::beginParagraph()
{
    if (inTable()) {
        const QTextTableCell cell = fTable->cellAt(fRow, fCol);
        const int style = columnParaStyle(fCol);
        if (cellIsEmpty(cell)) {
            m_cursor = cell.firstCursorPosition();
            fRVE->setParaStyle(m_cursor, paraOut(style));
        } else {
            m_cursor = cell.lastCursorPosition();
            m_cursor.insertBlock(fRVE->styles().blockFormat(paraOut(style)),
                                 fRVE->styles().charFormat(textOut(fTextStyle)));
        }
        fParaStyle = style;
    } else {
        if (m_reuseBlock) {
            fRVE->setParaStyle(m_cursor, paraOut(0));
            m_reuseBlock = false;
        } else {
            m_cursor.insertBlock(fRVE->styles().blockFormat(paraOut(0)),
                                 fRVE->styles().charFormat(textOut(fTextStyle)));
        }
        fParaStyle = 0;
    }
    m_paragraphOpen = true;
}

int tToRichView::columnParaStyle(int column) const
{
    // The paragraph styles are left, centre and right; the decimal and bar
    // tab alignments have no paragraph style and fall back to left and right.
    const int align = fTabParaStyles.value(column, 0);
    switch (align) {
    case 1: return 1;
    case 2: return 2;
    case 4: return 2;
    default: return 0;
    }
}

void tToRichView::writePiece(const QString &piece)
{
    if (piece.isEmpty())
        return;
    int pos = 0;
    while (pos < piece.size()) {
        const int open = piece.indexOf(u'‹', pos);
        if (open < 0) {
            writeRun(piece.mid(pos));
            break;
        }
        const int close = piece.indexOf(u'›', open + 1);
        if (close < 0) {
            writeRun(piece.mid(pos));
            break;
        }
        writeRun(piece.mid(pos, open - pos));
        writeLabel(piece.mid(open + 1, close - open - 1));
        pos = close + 1;
    }
}

void tToRichView::writeRun(const QString &text)
{
    if (text.isEmpty())
        return;
    if (!m_paragraphOpen)
        beginParagraph();
    fRVE->insertText(m_cursor, Walk::CutValue(text), textOut(fTextStyle));
}

void tToRichView::writeLabel(const QString &inner)
{
    tDefine define;
    define.Name = inner;
    define.SetSirka(8);
    const int dot = inner.indexOf(u'.');
    if (dot >= 0) {
        define.SetTypeValue(StrToIntDef(inner.mid(dot + 1), 0));
        define.Name = inner.left(dot);
    }
    QString hint = QStringLiteral("Jméno: ") + define.Name + QStringLiteral("\r\n");
    switch (define.TypeValue()) {
    case tvFloat: hint += QStringLiteral("Typ: číslo"); break;
    case tvInteger: hint += QStringLiteral("Typ: celé číslo"); break;
    case tvString: hint += QStringLiteral("Typ: text"); break;
    default: break;
    }
    LabelInfo label;
    label.caption = define.VarName();
    label.tag = define.AsText();
    label.hint = hint;
    label.name = define.Name;
    label.textStyle = textOut(fTextStyle);
    if (!m_paragraphOpen)
        beginParagraph();
    fRVE->insertLabel(m_cursor, label);
}

void tToRichView::applyCode(QChar code)
{
    const char16_t c = code.unicode();
    if ((c >= u'0' && c <= u'9') || c == u'N' || c == u'E') {
        const int next = c == u'N' ? 0 : c == u'E' ? 8 : c - u'0';
        if (greekLetter(next))
            return;
        fTextStyle = next;
        if (fTextStyle < sheet().textStyleCount()) {
            const ::TextStyle &s = sheet().textStyle(fTextStyle);
            fIsBold = s.bold;
            fIsItalic = s.italic;
            fIsUnderline = s.underline;
        }
        return;
    }
    switch (c) {
    case u'B': fIsBold = !fIsBold; convertTextStyle(Conversion::Bold); break;
    case u'I': fIsItalic = !fIsItalic; convertTextStyle(Conversion::Italic); break;
    case u'U': fIsUnderline = !fIsUnderline; convertTextStyle(Conversion::Underline); break;
    case u'+': convertTextStyle(Conversion::Superscript); break;
    case u'-': convertTextStyle(Conversion::Subscript); break;
    case u'#': convertTextStyle(Conversion::Restore); break;
    case u'L': fAlignment = Qt::AlignLeft; convertParaStyle(); break;
    case u'C': fAlignment = Qt::AlignHCenter; convertParaStyle(); break;
    case u'R': fAlignment = Qt::AlignRight; convertParaStyle(); break;
    case u'K': keepWithNext(); break;
    default: break; // a character without a meaning
    }
}

bool tToRichView::greekLetter(int next)
{
    // The Greek style's own size suits the running text; in a table a
    // letter ("τe" of a caption) stands in the size and weight of the cell's
    // text, and the cell goes on in its own style after it.
    RichStyleSheet &sheet = this->sheet();
    if (!inTable() || next >= sheet.textStyleCount())
        return false;
    const bool greek = sheet.textStyle(next).charset == TextCharset::Symbol;
    const bool inGreek = sheet.textStyle(fTextStyle).charset == TextCharset::Symbol;
    if (greek && !inGreek) {
        const ::TextStyle &around = sheet.textStyle(fTextStyle);
        ::TextStyle s = sheet.textStyle(next);
        s.size = around.size;
        s.bold = around.bold;
        fInterrupted = {fTextStyle, fIsBold, fIsItalic, fIsUnderline};
        fTextStyle = sheet.findOrAddTextStyle(s);
        return true;
    }
    if (inGreek && next == 0 && fInterrupted.style >= 0) {
        // "^0" ends the letter.
        fTextStyle = fInterrupted.style;
        fIsBold = fInterrupted.bold;
        fIsItalic = fInterrupted.italic;
        fIsUnderline = fInterrupted.underline;
        fInterrupted = {};
        return true;
    }
    return false;
}

void tToRichView::convertTextStyle(Conversion conversion)
{
    RichStyleSheet &sheet = this->sheet();
    ::TextStyle s = sheet.textStyle(fTextStyle);
    switch (conversion) {
    case Conversion::Bold: s.bold = fIsBold; break;
    case Conversion::Italic: s.italic = fIsItalic; break;
    case Conversion::Underline: s.underline = fIsUnderline; break;
    case Conversion::Superscript:
    case Conversion::Subscript:
        if (s.vShift != 0)
            return; // already raised or lowered
        fOldFont = fTextStyle;
        s.size = qMax(1.0, s.size - 4);
        s.vShift = conversion == Conversion::Superscript ? kSuperscriptShift : kSubscriptShift;
        break;
    case Conversion::Restore:
        s = sheet.textStyle(fOldFont);
        break;
    }
    fTextStyle = sheet.findOrAddTextStyle(s);
}

void tToRichView::convertParaStyle()
{
    if (!m_paragraphOpen)
        beginParagraph();
    RichStyleSheet &sheet = this->sheet();
    // Written in the target's styles, the paragraph's own style is the one
    // it was begun or last changed in.
    const int current = m_own ? fParaStyle : m_cursor.blockFormat().property(RichProperty::ParaStyleNo).toInt();
    ParaStyle p = sheet.paraStyle(current);
    p.alignment = fAlignment;
    fParaStyle = sheet.findOrAddParaStyle(p);
    fRVE->setParaStyle(m_cursor, paraOut(fParaStyle));
}

void tToRichView::keepWithNext()
{
    // A heading of the body only: a cell's paragraph is paged with its row.
    if (inTable())
        return;
    if (!m_paragraphOpen)
        beginParagraph();
    QTextBlockFormat keep;
    keep.setProperty(RichProperty::KeepWithNext, true);
    m_cursor.mergeBlockFormat(keep);
}

void tToRichView::CreateTable(const QString &s)
{
    const QStringList fields = s.split(u'\t');
    int rows = fields.size() > 1 ? StrToIntDef(fields[1], 1) : 1;
    if (rows < 0)
        rows = 2;
    rows = qMax(1, rows);
    QList<int> relative;
    fTabParaStyles.clear();
    // The old renderer held 16 columns; a wider head keeps every column.
    for (int i = 2; i < fields.size(); ++i) {
        if (fields[i].isEmpty())
            continue;
        const QStringList parts = fields[i].split(u',');
        relative << StrToIntDef(parts.value(0), 0);
        fTabParaStyles << StrToIntDef(parts.value(1), 0);
    }
    if (relative.isEmpty())
        return;
    layPendingBorders();
    // A paragraph ending in a colon right above the table introduces it
    // ("Místnosti požárního úseku:"): it goes to the next page with the
    // table's first rows rather than end a page alone.
    int caption = -1;
    if (inTable()) {
        fitColumns();
        m_cursor.setPosition(fTable->lastPosition() + 1);
        m_reuseBlock = true;
    } else if (m_cursor.block().text().trimmed().endsWith(u':')) {
        caption = m_cursor.block().position();
    }
    fRelative = relative;
    fTableWidth = tableWidthOn(fRVE->page);
    TableLook look;
    look.width = fTableWidth;
    look.columnWidths = MarkupColumnWidths(relative, fTableWidth);
    look.border = 0;
    look.cellBorder = 1;
    look.cellBorderColor = Qt::gray;
    look.cellPadding = 2;
    look.cellSpacing = 0;
    look.paragraphStyle = paraOut(0);
    static QElapsedTimer ticks;
    if (!ticks.isValid())
        ticks.start();
    look.name = QStringLiteral("Tabulka %1").arg(ticks.msecsSinceReference());
    fTable = fRVE->insertTable(m_cursor, rows, int(relative.size()), look,
                               [&look](int r, int c, QTextTableCellFormat &f) {
                                   SetCellLook(f, r == 0 ? kHeadBackground : QColor(), Qt::AlignVCenter,
                                               r == 0 ? look.columnWidths[c] : 0);
                               });
    m_reuseBlock = false;
    if (caption >= 0) {
        QTextBlockFormat keep;
        keep.setProperty(RichProperty::KeepWithNext, true);
        QTextCursor(fRVE->body()->findBlock(caption)).mergeBlockFormat(keep);
    }
    fFillTable = 1;
    fRow = 0;
    fCol = 0;
}

void tToRichView::OpenTable()
{
    if (!fTable)
        return;
    // The head (the first row, all the head lines) repeats on every page
    // the table goes on to.
    if (fFillTable == 1) {
        QTextTableFormat f = fTable->format();
        f.setHeaderRowCount(1);
        fTable->setFormat(f);
    }
    fFillTable = 2;
}

void tToRichView::bordersChangedFrom(int row)
{
    if (m_unlaidBordersFrom < 0 || row < m_unlaidBordersFrom)
        m_unlaidBordersFrom = qMax(0, row);
}

void tToRichView::layPendingBorders()
{
    dropSpareRow();
    if (fTable && m_unlaidBordersFrom >= 0)
        LayTableBorders(fTable, m_unlaidBordersFrom);
    m_unlaidBordersFrom = -1;
}

// The widths are known only once the cells are: a heading or a number
// that does not fit its column would widen it past the page's text.
void tToRichView::fitColumns()
{
    if (!fTable || fRelative.size() != fTable->columns())
        return;
    const QList<ColumnNeed> needs = measureColumns(fTable);
    const QList<int> widths = FitColumnWidths(fRelative, needs, fTableWidth);
    QTextTableFormat f = fTable->format();
    QList<QTextLength> constraints;
    for (int w : widths)
        constraints << QTextLength(QTextLength::FixedLength, w);
    if (f.columnWidthConstraints() == constraints)
        return;
    f.setColumnWidthConstraints(constraints);
    fTable->setFormat(f);
    for (int c = 0; c < fTable->columns(); ++c) {
        QTextTableCell cell = fTable->cellAt(0, c);
        QTextTableCellFormat cf = cell.format().toTableCellFormat();
        if (cell.column() != c || !cf.hasProperty(RichProperty::CellBestWidth))
            continue;
        int w = 0;
        for (int k = c; k < c + cell.columnSpan() && k < widths.size(); ++k)
            w += widths[k];
        cf.setProperty(RichProperty::CellBestWidth, w);
        cell.setFormat(cf);
    }
}

void tToRichView::CloseTable()
{
    if (!fTable) {
        fFillTable = 0;
        return;
    }
    dropSpareRow();
    QTextCursor after(fRVE->body());
    after.setPosition(fTable->lastPosition() + 1);
    for (int r = fTable->rows() - 1; r >= 0; --r) {
        bool empty = true;
        for (int c = 0; c < fTable->columns() && empty; ++c)
            empty = cellIsEmpty(fTable, r, c);
        if (empty) {
            const bool last = fTable->rows() == 1;
            if (QTextTableFormat f = fTable->format(); r < f.headerRowCount() && !last) {
                f.setHeaderRowCount(f.headerRowCount() - 1);
                fTable->setFormat(f);
            }
            fTable->removeRows(r, 1);
            if (last) {
                fTable = nullptr; // the table is gone with its last row
                break;
            }
            // The row above meets the one below instead, or ends the table.
            bordersChangedFrom(r - 1);
        }
    }
    // Only the rows changed since the table was made are laid again: the
    // whole table laid once more costs a building's protocols more than all
    // their rows together.
    layPendingBorders();
    fitColumns();
    fTable = nullptr;
    fFillTable = 0;
    m_cursor = after;
    m_reuseBlock = true;
    processText(QString());
}
