#include "ReportGenerator.h"

#include "DocWalker.h"
#include "EditorObsahu.h"
#include "Format.h"
#include "ItemTags.h"
#include "NativeFormat.h"
#include "Packing.h"
#include "TableBorders.h"
#include "TemplateFormat.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>

#include <optional>

struct tReportGenerator::Context
{
    int level = 0;
    tDataSectionPtr ds;
    QStringList chain;      // files and stream values being included, outermost first
    QString baseFolder;     // where relative includes are found
    // The copy of a section's record being generated, and what goes into the
    // document in its place when the record turns out to be nothing but a
    // document of its own.
    RichDocument *record = nullptr;
    std::shared_ptr<RichDocument> *standIn = nullptr;
    // Where a record that is nothing but content its source writes itself
    // is left to be written straight into the document.
    WrittenRecord *written = nullptr;
};

// A section's record that is nothing but content its source writes itself
// (a compartment's protocol): the content is written into the document
// where the record would go, and the record itself is not used.
struct tReportGenerator::WrittenRecord
{
    // The section's first record is in place and further ones follow it in
    // the body itself (not in a table cell): only such a record is left here.
    bool allowed = false;
    std::shared_ptr<const IWrittenContent> content;
    QString name;
    // The record's own, to insert the content the usual way when it turns
    // out empty.
    Context ctx;
};

namespace {

[[noreturn]] void fail(const QString &message, const QString &arg = QString())
{
    throw EGenerateError(message.contains(u"%s") ? Format(message, {arg}) : message);
}


// A document that only carries content from one step to the next.
class WorkDocument : public RichDocument
{
public:
    WorkDocument() : m_pause(*this, false) {}

private:
    LayoutPause m_pause;
};

// ------------------------------------------------------------ moving content

// The text format of every paragraph's mark as a document read from a stream
// has it: the first style's, but in a table cell's first paragraph, whose
// mark is the cell's own format. An empty paragraph is as high as its mark.
void ResetParagraphMarks(RichDocument &document)
{
    QTextDocument *body = document.body();
    const QTextCharFormat mark = document.styles().charFormat(0);
    for (QTextBlock b = body->begin(); b.isValid(); b = b.next()) {
        QTextCursor c(b);
        if (QTextTable *t = c.currentTable(); t && t->cellAt(c).firstPosition() == b.position())
            continue;
        if (b.charFormat() != mark)
            c.setBlockCharFormat(mark);
    }
}

// What a variable's inserted content is known by in the chain of inclusions:
// the same content of the same variable inside itself would never end.
QString includedValueKey(const QString &kind, const QString &name, const QByteArray &content)
{
    return kind + u':' + name + u':'
        + QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex());
}

// Work documents start from the style sheet of the document they feed and
// only ever append styles, so moving content back is a plain copy once the
// target has taken over the appended styles.
template <typename T>
bool isPrefix(const QList<T> &a, const QList<T> &b)
{
    if (a.size() > b.size())
        return false;
    for (qsizetype k = 0; k < a.size(); ++k)
        if (!(a[k] == b[k]))
            return false;
    return true;
}

bool adoptStyles(RichDocument &dst, const RichDocument &src)
{
    const RichStyleSheet &s = src.styles();
    RichStyleSheet &d = dst.styles();
    if (isPrefix(d.textStyles, s.textStyles) && isPrefix(d.paraStyles, s.paraStyles)) {
        if (d.textStyles.size() != s.textStyles.size() || d.paraStyles.size() != s.paraStyles.size())
            d = s;
        return true;
    }
    return isPrefix(s.textStyles, d.textStyles) && isPrefix(s.paraStyles, d.paraStyles);
}

void copyPictures(RichDocument &dst, const RichDocument &src)
{
    for (const QString &name : src.pictureNames())
        if (dst.picture(name).isEmpty())
            dst.addPicture(src.picture(name));
}

// A whole part copied into an empty part; the first paragraph keeps its look,
// which a fragment alone would not bring along.
void loadPartRaw(QTextDocument *dst, const QTextDocument *src)
{
    dst->clear();
    QTextCursor c(dst);
    c.insertFragment(QTextDocumentFragment(src));
    QTextCursor first(dst);
    first.setBlockFormat(src->begin().blockFormat());
    first.setBlockCharFormat(src->begin().charFormat());
}

// The document's style for each style number of content: a run without a
// number counts as number 0, a paragraph without one as `nonePara`.
struct StyleMap
{
    QList<int> text, para;
    int nonePara = 0;
    // The runs have their styles already; only paragraphs are gone over.
    bool runsInStyle = false;
};

// Content whose style numbers come from another sheet takes the equal styles
// of its own document's sheet (added when missing).
StyleMap mapStyles(RichDocument &doc, const RichStyleSheet &from)
{
    StyleMap map;
    for (const TextStyle &s : from.textStyles)
        map.text << doc.styles().findOrAddTextStyle(s);
    for (const ParaStyle &s : from.paraStyles)
        map.para << doc.styles().findOrAddParaStyle(s);
    return map;
}

// Content that has the document's styles already keeps them. Its runs are
// written in a style and nothing else (labels with theirs); a paragraph may
// have what the text engine gives a table's new rows, without a style, and
// takes the document's style equal to the first of the content's own.
StyleMap sameStyles(RichDocument &doc, const RichStyleSheet &own)
{
    StyleMap map;
    for (int k = 0; k < doc.styles().paraStyleCount(); ++k)
        map.para << k;
    map.nonePara = doc.styles().findOrAddParaStyle(own.paraStyle(0));
    map.runsInStyle = true;
    return map;
}

int styleNumber(const QTextFormat &f, int property, int none)
{
    return f.hasProperty(property) ? f.property(property).toInt() : none;
}

// Content takes the styles of its document's sheet the map gives; labels,
// tags and links stay. The paragraphs from first to last of a part of the
// document.
void conformBlocks(RichDocument &doc, QTextDocument *d, const StyleMap &map, const QTextBlock &first,
                   const QTextBlock &last)
{
    const QList<int> &textMap = map.text;
    const QList<int> &paraMap = map.para;
    // Formats that already are what they would be set to are left alone:
    // every setting is an edit of the document, and a compartment's protocol
    // has thousands of them. The rest are one edit: a cursor moved outside
    // one works out where its line puts it, for every fragment.
    QTextCursor batch(d);
    batch.beginEditBlock();
    for (QTextBlock b = first; b.isValid(); b = b == last ? QTextBlock() : b.next()) {
        QTextBlockFormat bf = doc.styles().blockFormat(
            paraMap.value(styleNumber(b.blockFormat(), RichProperty::ParaStyleNo, map.nonePara)));
        bf.setPageBreakPolicy(b.blockFormat().pageBreakPolicy());
        // A heading or caption its writer keeps with what follows stays so
        // in the report: the pages and the office formats read the mark.
        if (b.blockFormat().boolProperty(RichProperty::KeepWithNext))
            bf.setProperty(RichProperty::KeepWithNext, true);
        if (b.blockFormat() != bf) {
            QTextCursor bc(b);
            bc.setBlockFormat(bf);
        }
        for (auto it = b.begin(); !map.runsInStyle && !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            if (f.isImageFormat())
                continue;
            const int mapped = textMap.value(styleNumber(f, RichProperty::TextStyleNo, 0));
            QTextCharFormat nf;
            if (IsLabelFormat(f)) {
                LabelInfo l = LabelOf(f);
                l.textStyle = mapped;
                nf = LabelFormat(doc.styles().charFormat(mapped), l);
            } else {
                nf = doc.styles().charFormat(mapped);
                for (int p : {int(ItemTagProperty::Tag), int(QTextFormat::AnchorHref),
                              int(QTextFormat::IsAnchor)})
                    if (f.hasProperty(p))
                        nf.setProperty(p, f.property(p));
            }
            if (f == nf)
                continue;
            QTextCursor fc(d);
            fc.setPosition(frag.position());
            fc.setPosition(frag.position() + frag.length(), QTextCursor::KeepAnchor);
            fc.setCharFormat(nf);
        }
    }
    batch.endEditBlock();
}

// The same for a whole part.
void conformStyles(RichDocument &doc, RichPart part, const RichStyleSheet &from)
{
    QTextDocument *d = doc.part(part);
    conformBlocks(doc, d, mapStyles(doc, from), d->begin(), d->lastBlock());
}

// A part of one document ready to go into another: the content and the look
// of its first paragraph.
struct Piece
{
    QTextDocumentFragment fragment;
    QTextBlockFormat first;
};

Piece pieceFor(RichDocument &dst, const RichDocument &src, RichPart part)
{
    copyPictures(dst, src);
    if (adoptStyles(dst, src))
        return {QTextDocumentFragment(src.part(part)), src.part(part)->begin().blockFormat()};
    WorkDocument temp;
    temp.styles() = dst.styles();
    loadPartRaw(temp.body(), src.part(part));
    conformStyles(temp, RichPart::Body, src.styles());
    dst.styles() = temp.styles();
    return {QTextDocumentFragment(temp.body()), temp.body()->begin().blockFormat()};
}

// A part loaded into another: known, the source's own piece (when the
// target takes the source's styles as they are) is not made again.
void loadPart(RichDocument &dst, RichPart dstPart, const RichDocument &src, RichPart srcPart,
              std::optional<Piece> *known = nullptr)
{
    Piece p;
    copyPictures(dst, src);
    if (known && adoptStyles(dst, src)) {
        if (!*known)
            *known = Piece{QTextDocumentFragment(src.part(srcPart)), src.part(srcPart)->begin().blockFormat()};
        p = **known;
    } else {
        p = pieceFor(dst, src, srcPart);
    }
    QTextDocument *d = dst.part(dstPart);
    d->clear();
    QTextCursor c(d);
    c.insertFragment(p.fragment);
    QTextCursor first(d);
    first.setBlockFormat(p.first);
}

QTextBlockFormat withPageBreak(QTextBlockFormat f, bool on)
{
    if (on)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return f;
}

// Appends a piece as new paragraphs at the end of a part.
void appendPiece(RichDocument &dst, RichPart part, const Piece &p, bool pageBreak)
{
    QTextCursor c(dst.part(part));
    c.movePosition(QTextCursor::End);
    c.insertBlock(withPageBreak(p.first, pageBreak));
    c.insertFragment(p.fragment);
}

// The mark of the paragraph that follows the one given, as put in a
// section's records takes it from the end of the record before.
QTextCharFormat markAtEnd(const QTextBlock &last)
{
    if (last.length() > 1) {
        QTextCursor c(last);
        c.movePosition(QTextCursor::EndOfBlock);
        return c.charFormat();
    }
    return last.charFormat();
}

// The character the text engine puts where a frame (a table's cell) begins.
constexpr char16_t kBeginningOfFrame = 0xfdd0;

// Writes content that its source writes itself into the body after the
// position end, as a section's further record goes there (see put in
// generateSection): in paragraphs of their own, the first taking the mark
// of the records before it and, when asked, a page break; the content in
// the body's styles (restyled where its writer did not write in them) and
// its paragraph marks reset as a document read from a stream has them
// (ResetParagraphMarks). The text engine's table tree is not
// brought up to date inside the edit of a section's records, so a cell's
// first paragraph is known by the cell's mark before it, not by asking the
// table. False, and the body as it was, when the content is empty: an empty
// record is inserted the usual way.
bool writeInPlace(RichDocument &doc, QTextCursor &at, int &end, QTextCharFormat &endMark, bool pageBreak,
                  const IWrittenContent &content)
{
    QTextDocument *d = doc.body();
    at.setPosition(end);
    const QTextBlockFormat before = at.blockFormat();
    // The paragraph is set up by the writer, as an empty document's.
    at.insertBlock(QTextBlockFormat(), QTextCharFormat());
    const int start = end + 1;
    const int after = d->characterCount() - start;
    const IWrittenContent::Styles written = content.WriteInto(doc, start);
    const int stop = d->characterCount() - after;
    if (stop == start) {
        // The paragraph goes again; the one it was split from takes back
        // its own look, which the text engine gives the later one's.
        at.setPosition(end);
        at.setPosition(start, QTextCursor::KeepAnchor);
        at.removeSelectedText();
        if (at.blockFormat() != before)
            at.setBlockFormat(before);
        return false;
    }
    const QTextBlock first = d->findBlock(start);
    const QTextBlock last = d->findBlock(stop);
    const QTextCharFormat mark = written.own.charFormat(0);
    for (QTextBlock b = first.next(); b.isValid(); b = b == last ? QTextBlock() : b.next()) {
        if (d->characterAt(b.position() - 1) == QChar(kBeginningOfFrame))
            continue;
        if (b.charFormat() != mark)
            QTextCursor(b).setBlockCharFormat(mark);
    }
    // Written in the document's styles, the content is gone over only for
    // what its writer adds beyond a style (a paragraph kept with the next).
    conformBlocks(doc, d, written.inTargetStyles ? sameStyles(doc, written.own) : mapStyles(doc, written.own),
                  first, last);
    QTextCursor c(first);
    const QTextBlockFormat look = withPageBreak(first.blockFormat(), pageBreak);
    if (look != first.blockFormat())
        c.setBlockFormat(look);
    if (first.charFormat() != endMark)
        c.setBlockCharFormat(endMark);
    endMark = markAtEnd(last);
    end = stop;
    return true;
}

bool isOnlyEmptyItem(const ItemList &list)
{
    return list.count() == 1 && list.kind(0) == ItemKind::Text && list.item(0).start == list.item(0).end;
}

// The character the text engine puts where a frame (a table) ends.
constexpr char16_t kEndOfFrame = 0xfdd1;

// The empty paragraph between a table and the end of its frame, which is
// there only because the text engine wants one.
bool isTrailingPlaceholder(const QTextCursor &c)
{
    const QTextBlock b = c.block();
    if (b.length() != 1 || b.position() == 0)
        return false;
    int end = c.currentFrame()->lastPosition();
    if (QTextTable *t = c.currentTable()) {
        const QTextTableCell cell = t->cellAt(c);
        if (cell.isValid())
            end = cell.lastCursorPosition().position();
    }
    return b.position() == end && c.document()->characterAt(b.position() - 1) == QChar(kEndOfFrame);
}

// Inserts a piece at a place of a list (a cursor that followed the edits
// made there). The piece's first item starts a paragraph of its own when
// startsParagraph is set, else it continues the paragraph it lands in; what
// follows keeps its own breaks: an item that started a paragraph still does,
// one that continued its paragraph continues the piece's last one. Returns
// the position just after the inserted content.
int insertPiece(const ItemList &list, QTextCursor c, const Piece &p, bool startsParagraph,
                bool pageBreak = false)
{
    QTextDocument *d = list.textDocument();
    c.clearSelection();
    const QTextBlockFormat first = withPageBreak(p.first, pageBreak);
    if (isOnlyEmptyItem(list) || isTrailingPlaceholder(c)) {
        // An empty cell or document, or the empty paragraph the text engine
        // keeps behind a table: the piece takes the place of the empty paragraph.
        if (isOnlyEmptyItem(list))
            c = list.cursorBefore(0);
        const int at = c.position();
        c.insertFragment(p.fragment);
        QTextCursor f(d);
        f.setPosition(at);
        f.setBlockFormat(first);
        return c.position();
    }
    if (!startsParagraph) {
        c.insertFragment(p.fragment);
    } else if (c.atBlockStart()) {
        const int at = c.position();
        c.insertBlock(c.blockFormat(), c.charFormat());
        c.setPosition(at);
        c.insertFragment(p.fragment);
        QTextCursor f(d);
        f.setPosition(at);
        f.setBlockFormat(first);
    } else {
        c.insertBlock(first);
        c.insertFragment(p.fragment);
    }
    return c.position();
}

// The first item at or after a position; an item that reaches over it (text
// that ran together with what came in before it) counts as after it.
int indexAt(const ItemList &list, int position)
{
    const int n = list.count();
    for (int i = 0; i < n; ++i)
        if (list.item(i).start >= position || list.item(i).end > position)
            return i;
    return n;
}

QTextCursor cursorAt(const ItemList &list, int i)
{
    QTextCursor c(list.textDocument());
    c.setPosition(i < list.count() ? list.item(i).start : list.cursorBefore(i).position());
    return c;
}

// A copy of the items from..to of a list as the body of an empty work document.
void loadItems(RichDocument &work, const ItemList &list, int from, int to)
{
    QTextCursor src(list.textDocument());
    src.setPosition(list.item(from).start);
    src.setPosition(list.item(to).end, QTextCursor::KeepAnchor);
    const QTextDocumentFragment frag(src);
    work.body()->clear();
    QTextCursor c(work.body());
    c.insertFragment(frag);
    QTextBlockFormat bf = list.textDocument()->findBlock(list.item(from).start).blockFormat();
    if (!list.item(from).startsParagraph)
        bf.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
    QTextCursor first(work.body());
    first.setBlockFormat(bf);
}

bool isEmptyPart(const ItemList &list)
{
    for (int i = 0; i < list.count(); ++i)
        if (list.kind(i) != ItemKind::Text || !list.text(i).isEmpty() || list.textStyle(i) != 0)
            return false;
    return true;
}

// -------------------------------------------------------------- item editing

QTextCursor selectItem(const ItemList &list, int i)
{
    QTextCursor c(list.textDocument());
    c.setPosition(list.item(i).start);
    c.setPosition(list.item(i).end, QTextCursor::KeepAnchor);
    return c;
}

void removeRange(QTextDocument *d, int from, int to)
{
    QTextCursor c(d);
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    c.removeSelectedText();
}

void deleteItem(ItemList &list, int i)
{
    list.deleteItems(i, i);
}

// Deletes a label so that what follows keeps its place on the page: it takes
// over the label's paragraph or line; a label alone in its paragraph takes
// the paragraph with it.
void deleteLabelKeepLayout(ItemList &list, int i)
{
    const int n = list.count();
    const RichItem it = list.item(i);
    const bool hasNext = i + 1 < n;
    const RichItem next = hasNext ? list.item(i + 1) : RichItem();
    QTextDocument *d = list.textDocument();
    if (it.startsParagraph) {
        if (!hasNext || next.startsParagraph) {
            deleteItem(list, i);
        } else if (next.lineBreak) {
            removeRange(d, it.start, next.start); // the line break goes with the label
        } else {
            removeRange(d, it.start, it.end);
        }
    } else if (it.lineBreak) {
        if (hasNext && !next.startsParagraph && !next.lineBreak)
            removeRange(d, it.start, it.end); // the next item starts the line now
        else
            removeRange(d, it.start - 1, it.end);
    } else {
        removeRange(d, it.start, it.end);
    }
}

void setPageBreakBefore(ItemList &list, int i)
{
    if (i >= list.count())
        return;
    QTextCursor c = list.cursorBefore(i);
    if (!list.item(i).startsParagraph) {
        c.insertBlock(c.blockFormat(), c.charFormat());
    }
    RichDocument::setPageBreakBefore(c, true);
}

QString shownText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(u'\n', QChar::LineSeparator);
    return text;
}

// ------------------------------------------------------------------ tables

struct CellRef
{
    int row, column;
};

// Whether the cell at row and column begins there. Its neighbours above and
// to the left tell: asking the cell for its row and column searches the
// table's cells every time.
bool isOrigin(const QTextTable *t, const QTextTableCell &cell, int row, int column)
{
    return cell.isValid() && (row == 0 || t->cellAt(row - 1, column) != cell)
        && (column == 0 || t->cellAt(row, column - 1) != cell);
}

bool cellHasContent(const QTextTableCell &cell)
{
    return cell.lastCursorPosition().position() > cell.firstCursorPosition().position()
        || cell.firstCursorPosition().currentTable() != cell.lastCursorPosition().currentTable();
}

QTextDocumentFragment cellContent(const QTextTableCell &cell)
{
    QTextCursor c = cell.firstCursorPosition();
    c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return QTextDocumentFragment(c);
}

void clearCell(const QTextTableCell &cell)
{
    QTextCursor c = cell.firstCursorPosition();
    c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    c.removeSelectedText();
}

void setCellContent(const QTextTableCell &cell, const QTextDocumentFragment &content,
                    const QTextBlockFormat &first)
{
    clearCell(cell);
    QTextCursor c = cell.firstCursorPosition();
    const int at = c.position();
    c.insertFragment(content);
    QTextCursor f(cell.firstCursorPosition().document());
    f.setPosition(at);
    f.setBlockFormat(first);
}

// True when every cell that reaches into the rectangle lies wholly inside it,
// so that merging it keeps the table's grid.
bool canMerge(QTextTable *t, int row, int column, int rows, int columns)
{
    if (row < 0 || column < 0 || row + rows > t->rows() || column + columns > t->columns())
        return false;
    for (int r = row; r < row + rows; ++r)
        for (int c = column; c < column + columns; ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            if (cell.row() < row || cell.column() < column || cell.row() + cell.rowSpan() > row + rows
                || cell.column() + cell.columnSpan() > column + columns)
                return false;
        }
    return true;
}

// Whether generating a document in place may change it: it holds a label,
// a table inside a table (a cell generated as a document of its own), or a
// table that the section would repeat for its records. A compartment's
// protocol has none: walking its hundreds of paragraphs and table cells
// for them cost a large building's report more than taking it in.
bool mayGenerate(const RichDocument &doc, tDataSection &ds)
{
    const QTextDocument *body = doc.body();
    for (const QTextFormat &f : body->allFormats())
        if (f.isCharFormat() && IsLabelFormat(f.toCharFormat()))
            return true;
    const QList<QTextFrame *> frames = body->rootFrame()->childFrames();
    if (frames.isEmpty())
        return false;
    if (ds.TypeS() == tsTable)
        return true;
    for (const QTextFrame *f : frames)
        if (!f->childFrames().isEmpty())
            return true;
    return false;
}

QString cellText(const ItemList &cell)
{
    QString out;
    for (int i = 0; i < cell.count(); ++i)
        out += cell.text(i);
    return out;
}

} // namespace

// ==================================================================== generation

void tReportGenerator::DoGenerate(RichDocument &templ, RichDocument &out, const tDataSectionPtr &ds,
                                  int iPosun, bool loadConfig, const QString &templateFileName)
{
    QElapsedTimer timer;
    timer.start();
    if (!m_source)
        return;
    m_warnings.clear();
    auto setHint = [&] { m_hint = Format(GenerateMessage::Elapsed, {int(timer.elapsed() / 1000)}); };
    try {
        m_posun = iPosun;
        m_records = 0;
        out.clear();
        LayoutPause pause(out);
        if (m_source->OkDataProperty(&templ)) {
            if (loadConfig) {
                const QByteArray *configs[] = {&m_config.HeaderConfig, &m_config.FooterConfig};
                const RichPart parts[] = {RichPart::Header, RichPart::Footer};
                for (int k = 0; k < 2; ++k) {
                    if (configs[k]->isEmpty())
                        continue;
                    RichDocument stored;
                    if (NativeFormat::Load(stored, *configs[k]) != LoadStatus::Ok)
                        continue;
                    templ.part(parts[k])->clear();
                    copyPictures(templ, stored);
                    const Piece p = pieceFor(templ, stored, RichPart::Body);
                    QTextCursor c(templ.part(parts[k]));
                    c.insertFragment(p.fragment);
                    QTextCursor f(templ.part(parts[k]));
                    f.setBlockFormat(p.first);
                }
            }
            out.styles() = templ.styles();
            out.page = templ.page;
            // The page is set before anything asks where a page ends: the
            // contents and the page variables count the pages of this setup.
            if (loadConfig && !m_config.PageConfig.isEmpty()) {
                // The settings keep the page setup alone; a whole document
                // gives its own.
                PageSetup page = out.page;
                RichDocument stored;
                if (NativeFormat::LoadPageSetup(m_config.PageConfig, page))
                    out.page = page;
                else if (NativeFormat::Load(stored, m_config.PageConfig) == LoadStatus::Ok)
                    out.page = stored.page;
            }
            Context ctx;
            if (!templateFileName.isEmpty()) {
                const QFileInfo info(templateFileName);
                ctx.baseFolder = info.absolutePath();
                ctx.chain << (info.exists() ? info.canonicalFilePath() : info.absoluteFilePath());
            }
            generateDocument(templ, RichPart::Body, out, RichPart::Body, false, 0, ds, ctx);
            // The contents are tagged and written without a layout too; the
            // page look-up gives the body its layout when it first needs pages.
            const int place = FindContentsPlace(out);
            if (place >= 0)
                GenerujObsah(out, place);
            generateDocument(templ, RichPart::Header, out, RichPart::Header, false, 0, ds, ctx);
            generateDocument(templ, RichPart::Footer, out, RichPart::Footer, false, 0, ds, ctx);
        }
    } catch (...) {
        setHint();
        throw;
    }
    setHint();
}

bool tReportGenerator::GenerateFromFile(const QString &fileName, RichDocument &out,
                                        const tDataSectionPtr &ds)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QFileInfo info(fileName);
    return generateFromStream(f.readAll(), out, ds, info.absolutePath(), info.canonicalFilePath());
}

bool tReportGenerator::GenerateFromStream(const QByteArray &stream, RichDocument &out,
                                          const tDataSectionPtr &ds, const QString &baseFolder)
{
    return generateFromStream(stream, out, ds, baseFolder, QString());
}

bool tReportGenerator::generateFromStream(const QByteArray &stream, RichDocument &out,
                                          const tDataSectionPtr &ds, const QString &baseFolder,
                                          const QString &self)
{
    RichDocument work;
    if (stream.isEmpty() || NativeFormat::Load(work, stream) != LoadStatus::Ok)
        return false;
    m_warnings.clear();
    m_records = 0;
    out.clear();
    out.styles() = work.styles();
    LayoutPause pause(out);
    if (m_source && m_source->OkDataProperty(&work)) {
        Context ctx;
        ctx.baseFolder = baseFolder;
        if (!self.isEmpty())
            ctx.chain << self;
        generateDocument(work, RichPart::Body, out, RichPart::Body, false, 0, ds, ctx);
    }
    return true;
}

bool tReportGenerator::generateDocument(const RichDocument &templ, RichPart templPart,
                                        RichDocument &out, RichPart outPart, bool pageBreaks,
                                        int level, tDataSectionPtr ds, const Context &ctx,
                                        const RecordSink &sink)
{
    RichDocument &t = const_cast<RichDocument &>(templ);
    if (isEmptyPart(ItemList(t, templPart)))
        return false;
    if (!ds)
        ds = std::make_shared<tEmptySection>();
    Context sub = ctx;
    sub.level = level;
    sub.ds = ds;

    if (ds->Active()) {
        loadPart(out, outPart, templ, templPart);
        ItemList list(out, outPart);
        generateItems(list, 0, sub);
        if (sink)
            sink(out);
        return true;
    }

    bool any = false;
    // The template is the same for every record: its piece is made once.
    std::optional<Piece> templPiece;
    std::unique_ptr<WorkDocument> copy; // one for all further copies
    // The copies are appended in one edit: the text engine scans the whole
    // document for its tables after every edit that brings one, which made
    // a long section quadratic in its number of records.
    QTextCursor appending(out.part(outPart));
    bool appendingOpen = false;
    const auto closeAppending = [&] {
        if (appendingOpen)
            appending.endEditBlock();
        appendingOpen = false;
    };
    ds->Open();
    try {
        // The first pass is made before any end test, so a section without
        // records still decides once by its print flag.
        for (;;) {
            const bool table = ds->TypeS() == tsTable;
            if (table || ds->print()) {
                if (!table)
                    countRecord(ds);
                if (!any || sink) {
                    loadPart(out, outPart, templ, templPart, &templPiece);
                    ItemList list(out, outPart);
                    generateItems(list, 0, sub);
                    if (sink)
                        sink(out);
                } else {
                    // Each further copy is generated on its own and appended,
                    // so the walk never goes over the copies before it again.
                    if (!copy)
                        copy = std::make_unique<WorkDocument>();
                    if (!appendingOpen) {
                        appending.beginEditBlock();
                        appendingOpen = true;
                    }
                    copy->styles() = out.styles();
                    loadPart(*copy, RichPart::Body, templ, templPart, &templPiece);
                    ItemList list(*copy, RichPart::Body);
                    generateItems(list, 0, sub);
                    appendPiece(out, outPart, pieceFor(out, *copy, RichPart::Body), pageBreaks);
                }
                any = true;
                if (table)
                    break;
            }
            ds->Next();
            if (ds->eof())
                break;
        }
    } catch (...) {
        closeAppending();
        ds->Close();
        throw;
    }
    closeAppending();
    ds->Close();
    return any;
}

void tReportGenerator::generateInPlace(RichDocument &doc, const Context &ctx)
{
    ItemList list(doc, RichPart::Body);
    generateItems(list, 0, ctx);
}


void tReportGenerator::generateItems(ItemList &list, int i, const Context &ctx)
{
    while (i < list.count()) {
        if (IsSectionLabel(list, i)) {
            const LabelInfo label = list.label(i);
            const QString define = tDefine::GetDefine(label.name, label.tag);
            const tDefine def(define);
            const tTypeSection kind = def.TypeSection();
            if (kind != tsText && ctx.ds->PrintSection(define)) {
                if (kind == tsStatic) {
                    deleteLabelKeepLayout(list, i);
                    for (int j = i; j < list.count();) {
                        if (IsSectionLabel(list, j) && list.label(j).name == label.name)
                            deleteLabelKeepLayout(list, j);
                        else
                            ++j;
                    }
                    if (def.NewPageBefore())
                        setPageBreakBefore(list, i);
                } else if (kind == tsRepeat || kind == tsTable) {
                    i = generateSection(list, i, define, ctx);
                } else {
                    ++i;
                }
            } else {
                const QPair<int, int> pair = FindSectionPair(list, i);
                if (pair.first < 0)
                    fail(GenerateMessage::NotClosed, label.name);
                list.deleteItems(pair.first, pair.second);
                i = qMin(i, pair.first);
            }
            continue;
        }
        if (IsVariableLabel(list, i)) {
            i = replaceVariable(list, i, ctx);
            continue;
        }
        if (list.kind(i) == ItemKind::Table)
            expandTable(list, i, ctx);
        ++i;
    }
}

void tReportGenerator::countRecord(const tDataSectionPtr &ds)
{
    if (++m_records > kMaxRecords)
        fail(GenerateMessage::TooManyRecords, ds->Name());
}

int tReportGenerator::generateSection(ItemList &list, int i, const QString &define, const Context &ctx)
{
    const LabelInfo label = list.label(i);
    if (ctx.level >= kMaxSectionDepth)
        fail(GenerateMessage::SectionsTooDeep, label.name);
    const QPair<int, int> pair = FindSectionPair(list, i);
    if (pair.first < 0)
        fail(GenerateMessage::NotClosed, label.name);
    const int b = pair.first, e = pair.second;
    const tDefine def(define);
    RichDocument &doc = list.document();

    WorkDocument body;
    body.styles() = doc.styles();
    copyPictures(body, doc);
    if (e > b + 1)
        loadItems(body, list, b + 1, e - 1);

    // Each record's copy goes into place as soon as it is generated: put
    // together in a document of their own first, every record of a long
    // section (a compartment's protocol) was copied twice more.
    QTextCursor at = cursorAt(list, b);
    list.deleteItems(b, e);
    int end = at.position();
    bool first = true;
    // The records after the first go in as one edit: the text engine scans
    // the whole document for its tables after every edit that brings one.
    QTextCursor appending(list.textDocument());
    struct CloseEdit
    {
        QTextCursor &c;
        bool open = false;
        ~CloseEdit()
        {
            if (open)
                c.endEditBlock();
        }
    } edit{appending};
    // The mark of the paragraph that starts a further record: the format at
    // the end of the records before it, where appending them to one another
    // had the cursor. An empty paragraph is as high as its mark.
    QTextCharFormat endMark;
    const auto markAfter = [&](const RichDocument &copy) {
        const QTextBlock last = copy.body()->lastBlock();
        if (last.length() > 1) {
            QTextCursor c(last);
            c.movePosition(QTextCursor::EndOfBlock);
            return c.charFormat();
        }
        // A record of one empty paragraph continues the one before it.
        return first || copy.body()->blockCount() > 1 ? last.charFormat() : endMark;
    };
    WorkDocument record;
    record.styles() = doc.styles();
    // A record of a compartment's protocol alone is the protocol: it goes in
    // as it is, not copied into the record first and then the record here.
    std::shared_ptr<RichDocument> standIn;
    // A further record that is nothing but a compartment's protocol has the
    // protocol written straight into place: made as a document of its own,
    // it was copied into a fragment and that into place.
    WrittenRecord written;
    const auto put = [&](RichDocument &generated) {
        if (const auto content = std::exchange(written.content, nullptr)) {
            if (writeInPlace(doc, appending, end, endMark, def.NewPageBefore(), *content)) {
                generated.styles() = doc.styles();
                return;
            }
            ItemList own(generated, RichPart::Body);
            includeDocument(own, 0, content->Document(), written.name, written.ctx);
        }
        RichDocument &copy = standIn ? *standIn : generated;
        const Piece p = pieceFor(doc, copy, RichPart::Body);
        if (p.fragment.isEmpty() && copy.body()->characterCount() > 1)
            fail(GenerateMessage::InsertRepeat, label.name);
        const QTextCharFormat mark = markAfter(copy);
        if (first) {
            end = insertPiece(list, at, p, true, def.NewPageBefore());
            first = false;
            appending.beginEditBlock();
            edit.open = true;
            written.allowed = list.part() == RichPart::Body && !list.isCell();
        } else {
            appending.setPosition(end);
            appending.insertBlock(withPageBreak(p.first, def.NewPageBefore()), endMark);
            appending.insertFragment(p.fragment);
            end = appending.position();
        }
        endMark = mark;
        // The next record starts from the styles the document has now.
        generated.styles() = doc.styles();
        standIn.reset();
    };
    {
        tDataSectionPtr child = m_source ? m_source->OpenSection(define, ctx.ds) : nullptr;
        Context records = ctx;
        records.record = &record;
        records.standIn = &standIn;
        records.written = &written;
        generateDocument(body, RichPart::Body, record, RichPart::Body, def.NewPageBefore(), ctx.level + 1,
                         child, records, put);
    } // the child section is released here, its generation done
    if (edit.open) {
        appending.endEditBlock();
        edit.open = false;
    }
    i = indexAt(list, end);
    // What stays of this section's own end label goes too.
    if (i < list.count() && IsEndLabel(list, i) && list.label(i).name == label.name)
        deleteItem(list, i);
    return i;
}

int tReportGenerator::insertIncluded(ItemList &list, int i, RichDocument &content, const QString &key,
                                     const QString &shownName, bool isFile, const QString &baseFolder,
                                     const Context &ctx, const std::shared_ptr<RichDocument> &own)
{
    const bool contentIsOwn = own != nullptr;
    if (ctx.chain.contains(key))
        fail(isFile ? GenerateMessage::FileIncludesItself : GenerateMessage::StreamIncludesItself,
             shownName);
    if (ctx.chain.size() >= kMaxIncludeDepth)
        fail(GenerateMessage::IncludesTooDeep, shownName);
    RichDocument &doc = list.document();
    // The included content is generated on its own, with the chain that
    // brought it, and then put in place of the label.
    // A document is costly to make: the copy is made only for content that
    // is not this insertion's own.
    std::optional<WorkDocument> copy;
    RichDocument *work = nullptr;
    if (contentIsOwn) {
        // A document made for this one insertion (a compartment's protocol)
        // is generated where it stands: copying each protocol first was a
        // third of the time a large building's report spent inserting them.
        const RichStyleSheet from = content.styles();
        content.styles() = doc.styles();
        copyPictures(content, doc);
        conformStyles(content, RichPart::Body, from);
        work = &content;
    } else {
        work = &copy.emplace();
        work->styles() = doc.styles();
        copyPictures(*work, doc);
        copyPictures(*work, content);
        loadPartRaw(work->body(), content.body());
        conformStyles(*work, RichPart::Body, content.styles());
    }
    if (mayGenerate(*work, *ctx.ds)) {
        Context sub = ctx;
        sub.chain << key;
        sub.baseFolder = baseFolder;
        generateInPlace(*work, sub);
    }
    // The label alone makes the record of a section: the record would become
    // a copy of the content and go on into the document as such, so the
    // content goes there itself. The record takes the content's styles and
    // pictures as a copy would have given them.
    if (contentIsOwn && ctx.standIn && &doc == ctx.record && !list.isCell() && list.count() == 1
        && work->body()->characterCount() > 1) {
        copyPictures(doc, *work);
        if (adoptStyles(doc, *work)) {
            deleteItem(list, i);
            *ctx.standIn = own;
            return list.count();
        }
    }
    QTextCursor at = cursorAt(list, i);
    deleteItem(list, i);
    return indexAt(list, insertPiece(list, at, pieceFor(doc, *work, RichPart::Body), true));
}

bool tReportGenerator::mayBeWritten(const ItemList &list, const Context &ctx)
{
    // As insertIncluded would put the content in place of the record: the
    // record is the label alone and the content needs no generating (a
    // section of a table would repeat its tables). Inside the generating of
    // another document (a key of one in the chain) it could include itself,
    // which only insertIncluded tells.
    if (!ctx.written || !ctx.written->allowed || &list.document() != ctx.record || list.isCell()
        || list.count() != 1 || ctx.ds->TypeS() == tsTable || ctx.chain.size() >= kMaxIncludeDepth)
        return false;
    for (const QString &key : ctx.chain)
        if (key.startsWith(QLatin1String("document:")))
            return false;
    return true;
}

int tReportGenerator::includeDocument(ItemList &list, int i, const std::shared_ptr<RichDocument> &content,
                                      const QString &name, const Context &ctx)
{
    // A stream keeps no paragraph's own mark: the document gets the marks
    // it would have read back, so a report looks the same either way.
    ResetParagraphMarks(*content);
    const QString key = includedValueKey(QStringLiteral("document"), name, content->body()->toPlainText().toUtf8());
    return insertIncluded(list, i, *content, key, name, false, ctx.baseFolder, ctx, content);
}

int tReportGenerator::replaceVariable(ItemList &list, int i, const Context &ctx)
{
    LabelInfo label = list.label(i);
    RichDocument &doc = list.document();

    if (label.tag.startsWith(kFilePrefix)) {
        const QString define = tDefine::GetDefine(label.name, VariableDefine(label.tag));
        const QString fileName = m_source ? m_source->GetIncludeFileName(define) : QString();
        // A relative name means the folder of the template that includes it,
        // never the folder the program happens to run in.
        QString path;
        if (!fileName.isEmpty()) {
            if (QFileInfo(fileName).isAbsolute())
                path = fileName;
            else if (!ctx.baseFolder.isEmpty())
                path = QDir(ctx.baseFolder).absoluteFilePath(fileName);
        }
        const QFileInfo info(path);
        if (path.isEmpty() || !info.isFile()) {
            label.caption = fileName;
            list.setLabel(i, label);
            return i + 1;
        }
        const QString key = info.canonicalFilePath();
        if (ctx.chain.contains(key) || ctx.chain.contains(info.absoluteFilePath()))
            fail(GenerateMessage::FileIncludesItself, fileName);
        QFile f(path);
        WorkDocument content;
        if (!f.open(QIODevice::ReadOnly) || NativeFormat::Load(content, f.readAll()) != LoadStatus::Ok)
            fail(GenerateMessage::InsertFile, fileName);
        return insertIncluded(list, i, content, key, fileName, true, info.absolutePath(), ctx);
    }

    const QString define = VariableDefine(label.tag);
    const tVarRecord v = ctx.ds->GetVariable(label.name, define);
    if (IsPageNumberLabel(label.name))
        return i + 1;

    if (v.TypVal == tvStream && v.asWritten) {
        if (mayBeWritten(list, ctx) && !v.asWritten->MayHoldLabels()) {
            // The record goes no further: the section writes the content in
            // its place.
            ctx.written->content = v.asWritten;
            ctx.written->name = v.NameVar;
            ctx.written->ctx = ctx;
            return list.count();
        }
        return includeDocument(list, i, v.asWritten->Document(), v.NameVar, ctx);
    }
    if (v.TypVal == tvStream && v.asDocument)
        return includeDocument(list, i, v.asDocument, v.NameVar, ctx);
    if (v.TypVal == tvStream) {
        QByteArray bytes = v.asStream;
        if (bytes.isEmpty()) {
            try {
                bytes = UnpackHexToStream(v.asString);
            } catch (const Exception &) {
                fail(GenerateMessage::InsertStream, v.NameVar);
            }
        }
        if (bytes.isEmpty()) {
            deleteItem(list, i);
            return i;
        }
        WorkDocument content;
        if (NativeFormat::Load(content, bytes) != LoadStatus::Ok)
            fail(GenerateMessage::InsertStream, v.NameVar);
        return insertIncluded(list, i, content, includedValueKey(QStringLiteral("stream"), v.NameVar, bytes), v.NameVar, false,
                              ctx.baseFolder, ctx);
    }

    if (v.TypVal == tvFormText) {
        const bool startsParagraph = list.item(i).startsParagraph;
        const int paraStyle = list.paraStyle(i);
        int style = label.textStyle;
        QTextCursor at = cursorAt(list, i);
        deleteItem(list, i);
        if (v.asString.isEmpty())
            return indexAt(list, at.position());
        WorkDocument work;
        work.styles() = doc.styles();
        if (v.asString.contains(u'\r')) {
            static const QRegularExpression eol(QStringLiteral("\r\n|\r|\n"));
            const QStringList lines = v.asString.split(eol);
            for (int k = 0; k < lines.size(); ++k) {
                const bool first = k == 0;
                ParseString(work, Walk::CutValue(lines[k]), style, first && !startsParagraph ? -1 : paraStyle,
                            !(first && startsParagraph));
            }
        } else {
            ParseString(work, Walk::CutValue(v.asString), style, paraStyle, false);
        }
        const Piece p = pieceFor(doc, work, RichPart::Body);
        if (p.fragment.isEmpty() && work.body()->characterCount() > 1)
            fail(GenerateMessage::SaveStream);
        const int start = at.position();
        insertPiece(list, at, p, startsParagraph);
        i = indexAt(list, start);
        if (v.FormatEx && i < list.count()) {
            QTextCursor c = selectItem(list, i);
            ctx.ds->FormatItem(c);
        }
        return i;
    }

    if (v.ToText) {
        QTextCharFormat f = doc.styles().charFormat(label.textStyle);
        if (!label.tag.isEmpty())
            f.setProperty(ItemTagProperty::Tag, label.tag);
        QTextCursor c = selectItem(list, i);
        const int at = c.selectionStart();
        const QString text = shownText(Walk::CutValue(v.asString));
        c.insertText(text, f);
        if (v.FormatEx && !text.isEmpty()) {
            QTextCursor item(list.textDocument());
            item.setPosition(at);
            item.setPosition(at + int(text.size()), QTextCursor::KeepAnchor);
            ctx.ds->FormatItem(item);
        }
        return i;
    }

    label.caption = v.asString;
    list.setLabel(i, label);
    if (v.FormatEx) {
        QTextCursor c = selectItem(list, i);
        ctx.ds->FormatItem(c);
    }
    return i + 1;
}

// ==================================================================== tables

void tReportGenerator::fillRow(ItemList &list, int tableItem, int row, const Context &ctx)
{
    QTextTable *t = list.table(tableItem);
    RichDocument &doc = list.document();
    for (int column = 0; column < t->columns(); ++column) {
        const QTextTableCell cell = t->cellAt(row, column);
        if (!isOrigin(t, cell, row, column))
            continue;
        ItemList items = list.cell(tableItem, row, column);
        bool hasTable = false, hasLabel = false;
        for (int k = 0; k < items.count(); ++k) {
            hasTable = hasTable || items.kind(k) == ItemKind::Table;
            hasLabel = hasLabel || items.isLabel(k);
        }
        if (hasTable) {
            // The cell is generated as a document of its own with the same
            // data section; a table in it finds the section locked and is
            // filled from the current record.
            WorkDocument part;
            part.styles() = doc.styles();
            copyPictures(part, doc);
            {
                QTextCursor c(part.body());
                c.insertFragment(cellContent(cell));
                QTextCursor first(part.body());
                first.setBlockFormat(cell.firstCursorPosition().blockFormat());
            }
            clearCell(cell);
            WorkDocument result;
            result.styles() = doc.styles();
            generateDocument(part, RichPart::Body, result, RichPart::Body, false, ctx.level + 1, ctx.ds,
                             ctx);
            ItemList emptied = list.cell(tableItem, row, column);
            insertPiece(emptied, emptied.cursorBefore(0), pieceFor(doc, result, RichPart::Body), true);
        } else if (hasLabel) {
            generateItems(items, 0, ctx);
            ctx.ds->FormatCell(t, row, column);
        }
    }
}

void tReportGenerator::expandTable(ItemList &list, int i, const Context &ctx)
{
    QTextTable *t = list.table(i);
    const tDataSectionPtr &ds = ctx.ds;
    const tDefine *def = ds->Define();
    const int H = def ? qMax(0, def->VyskaHlaviky()) : 0;
    const int F = def ? qMax(0, def->VyskaPaticky()) : 0;
    const int rows = t->rows();
    const int B = rows - H - F;
    bool expand = ds->TypeS() == tsTable && ds->RecCount() > 0 && !ds->TableLocked();
    if (expand && B <= 0) {
        // Nothing to copy per record: the table is filled once and the author told.
        m_warnings << Format(GenerateMessage::TableWithoutRecordRows,
                             {def ? def->Name : QString(), rows, H, F});
        expand = false;
    }
    if (!expand) {
        for (int r = 0; r < t->rows(); ++r)
            fillRow(list, i, r, ctx);
        return;
    }

    const int N = ds->RecCount();
    ds->LockTable();
    try {
        QTextTableFormat tf = t->format();
        tf.setHeaderRowCount(H);
        t->setFormat(tf);

        // Copies of the record rows, with the look of the template rows.
        if (N > 1) {
            t->insertRows(H + B, (N - 1) * B);
            for (int k = 1; k < N; ++k)
                for (int n = 0; n < B; ++n)
                    for (int c = 0; c < t->columns(); ++c) {
                        const QTextTableCell model = t->cellAt(H + n, c);
                        const QTextTableCell copy = t->cellAt(H + k * B + n, c);
                        if (!isOrigin(t, model, H + n, c) || !isOrigin(t, copy, H + k * B + n, c))
                            continue;
                        QTextTableCell target = copy;
                        target.setFormat(model.format());
                        QTextCursor cc = target.firstCursorPosition();
                        cc.setBlockFormat(model.firstCursorPosition().blockFormat());
                    }
        }

        // Merged columns, by the first variable of the first record row that asks for it.
        std::vector<int> mergeMode(size_t(t->columns()), 0);
        if (m_config.Spojovat) {
            for (int c = 0; c < t->columns(); ++c) {
                if (!isOrigin(t, t->cellAt(H, c), H, c))
                    continue;
                const ItemList cell = list.cell(i, H, c);
                for (int k = 0; k < cell.count(); ++k) {
                    if (!IsVariableLabel(cell, k))
                        continue;
                    const int mode = tDefine(LabelDefine(cell, k)).RunCMerge();
                    if (mode != 0) {
                        mergeMode[size_t(c)] = mode;
                        break;
                    }
                }
            }
        }

        // Spanning cells and the contents of the template rows, once per copy.
        for (int r = H; r < H + B; ++r)
            for (int c = 0; c < t->columns(); ++c) {
                const QTextTableCell cell = t->cellAt(r, c);
                if (!isOrigin(t, cell, r, c))
                    continue;
                if (cell.rowSpan() > 1 || cell.columnSpan() > 1)
                    for (int k = 1; k < N; ++k)
                        if (canMerge(t, r + k * B, c, cell.rowSpan(), cell.columnSpan()))
                            t->mergeCells(r + k * B, c, cell.rowSpan(), cell.columnSpan());
                if (!cellHasContent(cell))
                    continue;
                const QTextDocumentFragment content = cellContent(cell);
                const QTextBlockFormat first = cell.firstCursorPosition().blockFormat();
                for (int k = 1; k < N; ++k) {
                    const QTextTableCell copy = t->cellAt(r + k * B, c);
                    if (isOrigin(t, copy, r + k * B, c))
                        setCellContent(copy, content, first);
                }
            }

        // The records fill their rows in the order they are visited; rows of
        // records never visited stay unprinted and go like those not printed.
        std::vector<char> printed(size_t(N), 0), mergeBreak(size_t(N), 0), deleted(size_t(N), 0);
        ds->First();
        int slot = 0;
        while (!ds->eof() && slot < N) {
            mergeBreak[size_t(slot)] = ds->BreakMergeRaw();
            printed[size_t(slot)] = ds->print();
            if (printed[size_t(slot)]) {
                countRecord(ds);
                for (int r = H + slot * B; r < H + (slot + 1) * B; ++r)
                    fillRow(list, i, r, ctx);
            }
            ++slot;
            ds->Next();
        }

        bool anyMerged = false;
        for (int c = 0; c < t->columns(); ++c) {
            const int mode = mergeMode[size_t(c)];
            if (mode == 0)
                continue;
            anyMerged = true;
            int r = H;
            int runStart = -1, runLength = 0;
            QString runText;
            auto closeRun = [&] {
                if (runStart >= 0 && runLength >= 1) {
                    const int height = (runLength + 1) * B;
                    if (canMerge(t, runStart, c, height, 1)) {
                        // Every row but the first gives up its text, also
                        // when a record has several rows.
                        for (int rr = runStart + 1; rr < runStart + height; ++rr) {
                            const QTextTableCell cell = t->cellAt(rr, c);
                            if (isOrigin(t, cell, rr, c))
                                clearCell(cell);
                        }
                        t->mergeCells(runStart, c, height, 1);
                    }
                }
                runStart = -1;
                runLength = 0;
                runText.clear();
            };
            for (int k = 0; k < N; ++k) {
                if (!printed[size_t(k)]) {
                    if (!deleted[size_t(k)]) {
                        t->removeRows(r, B);
                        deleted[size_t(k)] = 1;
                    }
                    continue;
                }
                const QTextTableCell cell = t->cellAt(r, c);
                const QString text = isOrigin(t, cell, r, c) ? cellText(list.cell(i, r, c)) : QString();
                const bool joins = !runText.isEmpty() && text == runText
                    && !(mergeBreak[size_t(k)] && mode == 1);
                if (joins) {
                    ++runLength;
                } else {
                    closeRun();
                    runStart = r;
                    runText = text;
                }
                r += B;
            }
            closeRun();
        }
        if (!anyMerged) {
            int r = H;
            for (int k = 0; k < N; ++k) {
                if (printed[size_t(k)])
                    r += B;
                else
                    t->removeRows(r, B);
            }
        }
    } catch (...) {
        ds->UnlockTable();
        throw;
    }
    ds->UnlockTable();
    // The copied rows carry the edges of the rows they were copied from.
    LayTableBorders(t);

    for (int r = 0; r < H; ++r)
        fillRow(list, i, r, ctx);
    for (int r = t->rows() - F; r < t->rows(); ++r)
        fillRow(list, i, r, ctx);
}

// ========================================================== table of contents

tVarRecord tReportGenerator::GetVariable(const QString &aName, const QString &aDefine,
                                         const RichDocument &document, int position) const
{
    const int page = m_pages ? m_pages->PageOf(document, RichPart::Body, position) : 1;
    const int count = m_pages ? m_pages->PageCount(document) : 1;
    return BuiltInVariable(aName, aDefine, page, count, m_posun, QDateTime::currentDateTime());
}

int tReportGenerator::FindContentsPlace(const RichDocument &document)
{
    ItemList list(const_cast<RichDocument &>(document), RichPart::Body);
    for (int i = 0; i < list.count(); ++i)
        if (list.isLabel(i) && list.label(i).tag.startsWith(kContentsPrefix))
            return i;
    return -1;
}

void tReportGenerator::GenerujObsah(RichDocument &editor, int kde)
{
    ::GenerujObsah(editor, kde, m_pages, m_posun);
}

// ========================================================== formatted text

namespace {

bool isDelimiter(QChar c)
{
    switch (c.unicode()) {
    case u' ': case u'"': case u'\'': case u'(': case u')': case u',': case u';': case u'<': case u'>':
    case 0x2018: case 0x2019: case 0x201C: case 0x201D:
        return true;
    default:
        return false;
    }
}

bool isLink(const QString &word)
{
    static const char *const prefixes[] = {"http://", "https://", "ftp://", "file://", "mailto:",
                                           "news:", "gopher://", "telnet://", "nntp://", "wais://",
                                           "prospero://", "www.", "ftp."};
    const QString lower = word.toLower();
    for (const char *p : prefixes)
        if (lower.startsWith(QLatin1String(p)) && lower.size() > qsizetype(qstrlen(p)))
            return true;
    const qsizetype at = word.indexOf(u'@');
    return at >= 0 && word.indexOf(u'.', at + 1) > at;
}

const char *const kParsedMark = "velodanParsed";

} // namespace

void tReportGenerator::ParseString(RichDocument &rv, const QString &s, int &StyleNo, int aParaNo,
                                   bool AppendLine)
{
    QTextDocument *d = rv.body();
    const bool virgin = !d->property(kParsedMark).toBool() && d->characterCount() <= 1;
    d->setProperty(kParsedMark, true);
    QTextCursor c(d);
    c.movePosition(QTextCursor::End);
    RichStyleSheet &sheet = rv.styles();
    int style = qBound(0, StyleNo, qMax(0, sheet.textStyleCount() - 1));
    bool started = false;

    auto start = [&] {
        if (started)
            return;
        started = true;
        if (AppendLine && !virgin) {
            c.insertText(QString(QChar::LineSeparator), sheet.charFormat(style));
        } else if (aParaNo >= 0) {
            if (!virgin)
                c.insertBlock(sheet.blockFormat(aParaNo), sheet.charFormat(style));
            else
                rv.setParaStyle(c, aParaNo);
        }
        if (virgin)
            c.setBlockCharFormat(sheet.charFormat(style));
    };
    auto addRun = [&](const QString &text, bool link) {
        if (text.isEmpty())
            return;
        if (!link) {
            rv.insertText(c, text, style);
            return;
        }
        TextStyle ls = sheet.textStyle(style);
        ls.color = QColor(0, 0, 255);
        ls.underline = true;
        const int linkStyle = sheet.findOrAddTextStyle(ls);
        QTextCharFormat f = sheet.charFormat(linkStyle);
        f.setAnchor(true);
        f.setAnchorHref(text);
        c.insertText(shownText(text), f);
    };
    auto addPiece = [&](const QString &piece) {
        start();
        QString plain;
        qsizetype k = 0;
        while (k < piece.size()) {
            if (isDelimiter(piece.at(k))) {
                plain += piece.at(k++);
                continue;
            }
            qsizetype e = k;
            while (e < piece.size() && !isDelimiter(piece.at(e)))
                ++e;
            const QString word = piece.mid(k, e - k);
            if (isLink(word)) {
                addRun(plain, false);
                plain.clear();
                addRun(word, true);
            } else {
                plain += word;
            }
            k = e;
        }
        addRun(plain, false);
    };

    QString piece;
    auto flush = [&] {
        if (!piece.isEmpty())
            addPiece(piece);
        piece.clear();
    };
    auto derive = [&](const std::function<void(TextStyle &)> &change) {
        flush();
        TextStyle t = sheet.textStyle(style);
        change(t);
        style = sheet.findOrAddTextStyle(t);
    };
    auto isHex = [](const QString &text) {
        for (QChar ch : text)
            if (!isxdigit(ch.toLatin1()))
                return false;
        return text.size() == 6;
    };

    for (qsizetype k = 0; k < s.size();) {
        const QChar ch = s.at(k);
        if (ch != u'\\' || k + 1 >= s.size()) {
            piece += ch;
            ++k;
            continue;
        }
        const QChar next = s.at(k + 1);
        switch (next.toUpper().unicode()) {
        case u'B': derive([](TextStyle &t) { t.bold = !t.bold; }); k += 2; break;
        case u'I': derive([](TextStyle &t) { t.italic = !t.italic; }); k += 2; break;
        case u'U': derive([](TextStyle &t) { t.underline = !t.underline; }); k += 2; break;
        case u'D': derive([](TextStyle &t) { t.vShift = t.vShift < 0 ? 0 : kSubscriptShift; }); k += 2; break;
        case u'N': derive([](TextStyle &t) { t.vShift = t.vShift > 0 ? 0 : kSuperscriptShift; }); k += 2; break;
        case u'C':
        case u'K': {
            const QString hex = s.mid(k + 2, 6);
            if (!isHex(hex)) {
                piece += ch;
                piece += next;
                k += 2;
                break;
            }
            const QColor color(QStringLiteral("#") + hex);
            const bool back = next.toUpper() == u'K';
            derive([&](TextStyle &t) { (back ? t.backColor : t.color) = color; });
            k += 8;
            break;
        }
        case u'F': {
            const qsizetype close = k + 2 < s.size() && s.at(k + 2) == u'"' ? s.indexOf(u'"', k + 3) : -1;
            if (close < 0) {
                piece += ch;
                piece += next;
                k += 2;
                break;
            }
            const QString name = s.mid(k + 3, close - k - 3);
            derive([&](TextStyle &t) { t.fontName = name; });
            k = close + 1;
            break;
        }
        case u'S': {
            int digits = 0;
            while (digits < 2 && k + 2 + digits < s.size() && s.at(k + 2 + digits).isDigit()
                   && s.at(k + 2 + digits).unicode() < 128)
                ++digits;
            if (digits == 0) {
                piece += ch;
                piece += next;
                k += 2;
                break;
            }
            const int size = s.mid(k + 2, digits).toInt();
            derive([&](TextStyle &t) { t.size = size; });
            k += 2 + digits;
            if (digits == 1 && k < s.size() && s.at(k) == u' ')
                ++k;
            break;
        }
        case u'\\':
            piece += u'\\';
            k += 2;
            break;
        default:
            piece += ch;
            piece += next;
            k += 2;
            break;
        }
    }
    flush();
    if (!started)
        start(); // an empty text still makes its (empty) item
    StyleNo = style;
}
