/*
 * Writes rich documents as one header line with a version followed by compact JSON, and reads them
 * back. Writer turns frames, tables and paragraphs into nested arrays and notes the pictures it
 * meets; Reader rebuilds the same nesting through text cursors. Loading goes from parse to
 * readInto, which judges page, styles and table sizes before it builds anything and the layout
 * cost afterwards. Fragments use the same format without page, header and footer, and
 * InsertFragment renumbers their styles to fit the target. Runs and paragraphs refer to styles by
 * index, so the style lists must keep their order within a stream.
 */
#include "NativeFormat.h"

#include "DocWalker.h"
#include "LayoutBudget.h"
#include "PagedDocument.h"
#include "RichEditing.h"
#include "TableBorders.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

namespace NativeFormat {

namespace {

// The space at the end belongs to the mark: parse takes the version from right behind it up to the
// line end.
const QByteArray kMagic = QByteArrayLiteral("VelodanRichText ");

QString colorText(const QColor &c)
{
    // An invalid colour becomes an empty string, which colorOf turns back into an invalid colour,
    // so "no colour" survives saving. HexRgb holds no alpha, so transparency is not kept.
    return c.isValid() ? c.name(QColor::HexRgb) : QString();
}

QColor colorOf(const QJsonValue &v)
{
    const QString s = v.toString();
    return s.isEmpty() ? QColor() : QColor(s);
}

QString alignText(Qt::Alignment a)
{
    // The vertical flags are ignored, and whatever is not centred, right or justified is written
    // as left, the same value that alignOf falls back to for an unknown word.
    if (a & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (a & Qt::AlignRight)
        return QStringLiteral("right");
    if (a & Qt::AlignJustify)
        return QStringLiteral("justify");
    return QStringLiteral("left");
}

Qt::Alignment alignOf(const QString &s)
{
    if (s == u"center")
        return Qt::AlignHCenter;
    if (s == u"right")
        return Qt::AlignRight;
    if (s == u"justify")
        return Qt::AlignJustify;
    return Qt::AlignLeft;
}

QJsonObject lengthJson(const QTextLength &l)
{
    static const char *types[] = {"variable", "fixed", "percent"};
    // The type serves as an index into the words above, in the order of QTextLength::Type; the
    // clamp keeps it inside the table.
    return QJsonObject{{"type", types[qBound(0, int(l.type()), 2)]}, {"value", l.rawValue()}};
}

QTextLength lengthOf(const QJsonValue &v)
{
    const QJsonObject o = v.toObject();
    const QString t = o.value("type").toString();
    const double value = o.value("value").toDouble();
    if (t == u"fixed")
        return QTextLength(QTextLength::FixedLength, value);
    if (t == u"percent")
        return QTextLength(QTextLength::PercentageLength, value);
    // An unknown or missing type reads as variable, which leaves the width to the text engine.
    return QTextLength(QTextLength::VariableLength, value);
}

QJsonObject textStyleJson(const TextStyle &s)
{
    QJsonObject o{
        {"name", s.name}, {"font", s.fontName}, {"size", s.size}, {"bold", s.bold},
        {"italic", s.italic}, {"underline", s.underline}, {"strikeOut", s.strikeOut},
        {"color", colorText(s.color)}, {"backColor", colorText(s.backColor)},
        {"vShift", s.vShift}, {"charset", int(s.charset)}, {"protectStyle", s.protectStyle},
        {"protectDelete", s.protectDelete}, {"noAutoSwitch", s.noAutoSwitch},
        {"standard", s.standard}};
    // Written only when set: streams of older versions lack the key and
    // their bytes stay the same.
    if (s.overline)
        o.insert("overline", true);
    return o;
}

TextStyle textStyleOf(const QJsonObject &o)
{
    // Starts from the defaults of a new style. Font and size keep them when their key is missing,
    // while the other keys fall back to empty, zero or false, except standard, which falls back to
    // true.
    TextStyle s;
    s.name = o.value("name").toString();
    s.fontName = o.value("font").toString(s.fontName);
    s.size = o.value("size").toDouble(s.size);
    s.bold = o.value("bold").toBool();
    s.italic = o.value("italic").toBool();
    s.underline = o.value("underline").toBool();
    s.strikeOut = o.value("strikeOut").toBool();
    s.overline = o.value("overline").toBool();
    s.color = colorOf(o.value("color"));
    s.backColor = colorOf(o.value("backColor"));
    s.vShift = o.value("vShift").toInt();
    // Clamped before the cast, so that a number outside the range cannot become a charset the enum
    // lacks: 7 reads as 2 and -1 as 0.
    s.charset = TextCharset(qBound(0, o.value("charset").toInt(), 2));
    s.protectStyle = o.value("protectStyle").toBool();
    s.protectDelete = o.value("protectDelete").toBool();
    s.noAutoSwitch = o.value("noAutoSwitch").toBool();
    s.standard = o.value("standard").toBool(true);
    return s;
}

QJsonObject paraStyleJson(const ParaStyle &s)
{
    QJsonArray tabs;
    // A stop is stored as an array of three numbers, position, alignment and leader, without keys;
    // paraStyleOf reads them by the same places.
    for (const TabStop &t : s.tabs)
        tabs.append(QJsonArray{t.position, int(t.align), int(t.leader)});
    return QJsonObject{
        {"name", s.name}, {"align", alignText(s.alignment)}, {"leftIndent", s.leftIndent},
        {"rightIndent", s.rightIndent}, {"firstIndent", s.firstIndent},
        {"spaceBefore", s.spaceBefore}, {"spaceAfter", s.spaceAfter},
        {"lineSpacing", s.lineSpacing}, {"outlineLevel", s.outlineLevel}, {"tabs", tabs},
        {"standard", s.standard}};
}

ParaStyle paraStyleOf(const QJsonObject &o)
{
    ParaStyle s;
    s.name = o.value("name").toString();
    s.alignment = alignOf(o.value("align").toString());
    s.leftIndent = o.value("leftIndent").toInt();
    s.rightIndent = o.value("rightIndent").toInt();
    s.firstIndent = o.value("firstIndent").toInt();
    s.spaceBefore = o.value("spaceBefore").toInt();
    s.spaceAfter = o.value("spaceAfter").toInt();
    s.lineSpacing = o.value("lineSpacing").toInt(100);
    s.outlineLevel = o.value("outlineLevel").toInt();
    for (const QJsonValue &t : o.value("tabs").toArray()) {
        // QJsonArray::at gives an undefined value past the end, which toInt turns into 0, so an
        // array that is too short still yields a stop.
        const QJsonArray a = t.toArray();
        TabStop stop;
        stop.position = a.at(0).toInt();
        stop.align = TabAlign(qBound(0, a.at(1).toInt(), 4));
        stop.leader = TabLeader(qBound(0, a.at(2).toInt(), 5));
        s.tabs.append(stop);
    }
    s.standard = o.value("standard").toBool(true);
    return s;
}

// ---------------------------------------------------------------- writing

struct Writer
{
    // Names of the pictures met so far. It fills while elements runs, so writeStylesAndPictures
    // has to come after the last part is walked, or the data of pictures in later parts would be
    // missing from the stream.
    QSet<QString> pictures;

    // Each run names its text style by number and the paragraph its own style likewise; of the
    // direct formatting only the marks handled here are written. Flags such as pageBreak appear
    // only when set, and the reader takes a missing key as false.
    QJsonObject block(const QTextBlock &b)
    {
        QJsonArray runs;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            const int style = f.property(RichProperty::TextStyleNo).toInt();
            const QString text = frag.text();
            if (f.isImageFormat()) {
                const QTextImageFormat img = f.toImageFormat();
                // Each picture is one character in the text, and neighbours with an equal format
                // share one fragment. The loop writes one run per character, so three equal
                // pictures side by side stay three. Labels below are treated the same way.
                for (int i = 0; i < text.size(); ++i) {
                    pictures.insert(img.name());
                    runs.append(QJsonObject{{"picture", img.name()},
                                            {"width", qRound(img.width())},
                                            {"height", qRound(img.height())}});
                }
            } else if (IsLabelFormat(f)) {
                const LabelInfo l = LabelOf(f);
                for (int i = 0; i < text.size(); ++i)
                    runs.append(QJsonObject{{"style", style},
                                            {"label", QJsonObject{{"caption", l.caption},
                                                                  {"tag", l.tag},
                                                                  {"hint", l.hint},
                                                                  {"name", l.name},
                                                                  {"kind", l.kind},
                                                                  {"protected", l.protectedStyle}}}});
            } else {
                // The text goes out as the document shows it. Tag and hyperlink are left out when
                // empty, which reads back as empty strings.
                QJsonObject run{{"style", style}, {"text", text}};
                const QString tag = f.property(RichProperty::RunTag).toString();
                if (!tag.isEmpty())
                    run.insert("tag", tag);
                if (f.isAnchor() && !f.anchorHref().isEmpty())
                    run.insert("href", f.anchorHref());
                runs.append(run);
            }
        }
        QJsonObject o{{"para", b.blockFormat().property(RichProperty::ParaStyleNo).toInt()},
                      {"runs", runs}};
        if (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            o.insert("pageBreak", true);
        // A heading or caption of a protocol moved into a report or read
        // back into a window still goes to the next page with what follows.
        if (b.blockFormat().boolProperty(RichProperty::KeepWithNext))
            o.insert("keepNext", true);
        if (RichEditing::IsHorizontalLine(b.blockFormat()))
            o.insert("hr", true);
        // Bullets and numbering: consecutive paragraphs of the same kind and
        // level form one list again when read.
        if (const QTextList *l = b.textList()) {
            o.insert("list", int(l->format().style()));
            o.insert("listIndent", l->format().indent());
        }
        return o;
    }

    template <typename Iterator>
    QJsonArray elements(Iterator it)
    {
        // Works for the root frame, a nested frame and a cell alike. The empty paragraphs that the
        // engine keeps around tables are written as paragraphs too, and the reader puts them back
        // into the ones the engine makes.
        QJsonArray out;
        for (; !it.atEnd(); ++it) {
            if (QTextFrame *child = it.currentFrame()) {
                if (auto *t = qobject_cast<QTextTable *>(child))
                    out.append(QJsonObject{{"table", table(t)}});
                else
                    out.append(QJsonObject{{"frame", elements(child->begin())}});
            } else {
                out.append(block(it.currentBlock()));
            }
        }
        return out;
    }

    // Cells are stored as a flat list, each with its own row and column, so the reader does not
    // depend on their order or number.
    QJsonObject table(QTextTable *t)
    {
        const QTextTableFormat f = t->format();
        QJsonArray columns;
        for (const QTextLength &l : f.columnWidthConstraints())
            columns.append(lengthJson(l));
        QJsonArray cells;
        for (int r = 0; r < t->rows(); ++r)
            for (int c = 0; c < t->columns(); ++c) {
                const QTextTableCell cell = t->cellAt(r, c);
                // A merged cell answers for each position it covers but is written once, at its
                // top left: a 2 by 2 table merged into one gives a single object with rowSpan 2
                // and columnSpan 2.
                if (cell.row() != r || cell.column() != c)
                    continue;
                const QTextTableCellFormat cf = cell.format().toTableCellFormat();
                QJsonObject o{{"row", r}, {"column", c}, {"rowSpan", cell.rowSpan()},
                              {"columnSpan", cell.columnSpan()},
                              {"border", CellBorderOf(cf).width},
                              {"borderColor", colorText(CellBorderOf(cf).color)},
                              {"vAlign", int(cf.verticalAlignment())},
                              {"content", elements(cell.begin())}};
                // Background and best width are written only if the cell has the property. The
                // reader sets them only when the key is there, so "not set" stays distinct from a
                // zero or a missing colour.
                if (cf.hasProperty(QTextFormat::BackgroundBrush))
                    o.insert("background", colorText(cf.background().color()));
                if (cf.hasProperty(RichProperty::CellBestWidth))
                    o.insert("bestWidth", cf.property(RichProperty::CellBestWidth).toInt());
                cells.append(o);
            }
        QJsonObject o{{"rows", t->rows()}, {"columns", t->columns()},
                      {"width", lengthJson(f.width())}, {"columnWidths", columns},
                      {"border", f.border()}, {"borderColor", colorText(f.borderBrush().color())},
                      {"cellPadding", f.cellPadding()}, {"cellSpacing", f.cellSpacing()},
                      {"headerRows", f.headerRowCount()}, {"align", alignText(f.alignment())},
                      {"name", f.property(RichProperty::TableName).toString()}, {"cells", cells}};
        if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            o.insert("pageBreak", true);
        return o;
    }
};

// Compact JSON escapes line breaks inside strings, so the first line break of a stream always ends
// the header line, which is where the readers cut it.
QByteArray stream(const QJsonObject &o)
{
    return kMagic + QByteArray::number(kVersion) + '\n'
        + QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

void writeStylesAndPictures(QJsonObject &o, const RichDocument &d, const Writer &w)
{
    // All styles are written, used or not, because runs and paragraphs point to them by their
    // place in the list. Leaving one out would shift the numbers of those behind it.
    QJsonArray text, para, pictures;
    for (const TextStyle &s : d.styles().textStyles)
        text.append(textStyleJson(s));
    for (const ParaStyle &s : d.styles().paraStyles)
        para.append(paraStyleJson(s));
    QStringList names(w.pictures.begin(), w.pictures.end());
    // A QSet has no fixed order; sorting the names gives the same bytes for the same content each
    // time.
    names.sort();
    for (const QString &n : names)
        pictures.append(QJsonObject{{"name", n},
                                    {"data", QString::fromLatin1(d.picture(n).toBase64())}});
    o.insert("textStyles", text);
    o.insert("paraStyles", para);
    o.insert("pictures", pictures);
}

// ---------------------------------------------------------------- reading

struct Reader
{
    // One Reader serves body, header and footer, so its counters and the tab cost run over the
    // whole file, not over one part. The methods are const and the counters mutable; a second
    // measure of the same content would count it twice.
    RichDocument &doc;
    // Tables and frames the cursor is inside.
    mutable int depth = 0;
    // What measure() has counted so far.
    mutable qint64 cellsLeft = Walk::kMaxTableCells;
    mutable int tables = 0;
    mutable qint64 nestedRows = 0;
    // Why the file is refused; nothing more is read once it is set.
    mutable QString refused = QString();
    mutable int paragraphs = 0;
    mutable Walk::TabCost tabs = Walk::TabCost();

    QTextBlockFormat blockFormat(const QJsonObject &o) const
    {
        // The style gives the format, and the paragraph's own flags are laid over it afterwards.
        QTextBlockFormat f = doc.styles().blockFormat(o.value("para").toInt());
        if (o.value("pageBreak").toBool())
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        if (o.value("keepNext").toBool())
            f.setProperty(RichProperty::KeepWithNext, true);
        if (o.value("hr").toBool())
            RichEditing::SetHorizontalLine(f);
        return f;
    }

    void runs(QTextCursor &c, const QJsonArray &runs) const
    {
        // A picture or a label has no text but still takes a character, so each run counts for at
        // least 1. The length is judged before anything is inserted, and a refused paragraph gets
        // none of its runs.
        qsizetype length = 0;
        for (const QJsonValue &v : runs)
            length += qMax<qsizetype>(1, v.toObject().value("text").toString().size());
        if (length > Walk::kMaxParagraphLength) {
            refused = QStringLiteral("Odstavec je delší než %1 znaků.").arg(Walk::kMaxParagraphLength);
            return;
        }
        qsizetype count = 0;
        for (const QJsonValue &v : runs)
            count += v.toObject().value("text").toString().count(u'\t');
        if (count > 0) {
            // The style is read from the paragraph at the cursor, so the caller must set the block
            // format before it calls runs; otherwise the tabs would be judged against the stops of
            // another style.
            const int no = c.blockFormat().property(RichProperty::ParaStyleNo).toInt();
            const QList<TabStop> none;
            const QList<TabStop> &stops = no >= 0 && no < doc.styles().paraStyles.size() ? doc.styles().paraStyles[no].tabs
                                                                                       : none;
            if (const QString why = tabs.add(count, runs.size(), stops); !why.isEmpty()) {
                refused = why;
                return;
            }
        }
        for (const QJsonValue &v : runs) {
            const QJsonObject r = v.toObject();
            const int style = r.value("style").toInt();
            if (r.contains("picture")) {
                doc.insertPicture(c, r.value("picture").toString(), r.value("width").toInt(),
                                  r.value("height").toInt());
            } else if (r.contains("label")) {
                const QJsonObject l = r.value("label").toObject();
                LabelInfo info;
                info.caption = l.value("caption").toString();
                info.tag = l.value("tag").toString();
                info.hint = l.value("hint").toString();
                info.name = l.value("name").toString();
                info.kind = l.value("kind").toInt();
                info.protectedStyle = l.value("protected").toBool();
                info.textStyle = style;
                doc.insertLabel(c, info);
            } else {
                // Stored text is already what the document shows; no symbol
                // conversion on the way in.
                const RunMarks marks{r.value("tag").toString(), r.value("href").toString()};
                c.insertText(r.value("text").toString(), doc.markedFormat(style, marks));
            }
        }
    }

    // Expects the cursor in an empty paragraph, which a new document, frame or cell already has.
    // Calls itself for frames and, through table, for cells. Once refused is set, each level
    // returns at its next element, so the refusal ends the whole part.
    void elements(QTextCursor &c, const QJsonArray &list) const
    {
        bool first = true;
        bool afterBlock = false;
        QTextList *openList = nullptr;
        for (const QJsonValue &v : list) {
            if (!refused.isEmpty())
                return;
            const QJsonObject e = v.toObject();
            // Anything but a paragraph with a list key ends the open list, so two lists with a
            // plain paragraph between them stay two and numbering starts anew.
            if (!e.contains("list") || e.contains("table") || e.contains("frame"))
                openList = nullptr;
            if ((e.contains("table") || e.contains("frame")) && depth >= Walk::kMaxTableDepth) {
                // Deeper than any real document: its content is left out.
                continue;
            }
            if (e.contains("table")) {
                QTextTable *t = table(c, e.value("table").toObject());
                // insertTable leaves the cursor in the first cell. The position behind the table's
                // last one is the paragraph the engine keeps after it, and reading goes on there.
                c.setPosition(t->lastPosition() + 1);
                afterBlock = false;
            } else if (e.contains("frame")) {
                QTextFrame *f = c.insertFrame(QTextFrameFormat());
                QTextCursor inner = f->firstCursorPosition();
                ++depth;
                elements(inner, e.value("frame").toArray());
                --depth;
                c.setPosition(f->lastPosition() + 1);
                afterBlock = false;
            } else {
                if (++paragraphs > Walk::kMaxParagraphs) {
                    refused = QStringLiteral("Dokument má víc než %1 odstavců.").arg(Walk::kMaxParagraphs);
                    return;
                }
                const QTextBlockFormat bf = blockFormat(e);
                // A new paragraph is inserted only straight after another one. The first element
                // and one behind a table or frame take over the paragraph that is already there:
                // paragraph, table, paragraph reads back as just these three, without extra empty
                // lines.
                if (!first && afterBlock)
                    c.insertBlock(bf, doc.styles().charFormat(0));
                else
                    c.setBlockFormat(bf);
                if (e.contains("list"))
                    openList = joinList(c, e, openList);
                // Comes after the block format, on which the check of the tabs relies.
                runs(c, e.value("runs").toArray());
                afterBlock = true;
            }
            first = false;
        }
    }

    // The paragraph at the cursor joins the list just before it when that is
    // of the same kind and level, else it starts a new one.
    static QTextList *joinList(QTextCursor &c, const QJsonObject &e, QTextList *openList)
    {
        QTextListFormat f;
        f.setStyle(QTextListFormat::Style(e.value("list").toInt(int(QTextListFormat::ListDisc))));
        f.setIndent(qMax(1, e.value("listIndent").toInt(1)));
        // Only the list directly before counts. Items of indent 1, 2 and 1 make three lists,
        // because the second item replaces the open list and the third no longer matches it.
        if (openList && openList->format().style() == f.style() && openList->format().indent() == f.indent()) {
            openList->add(c.block());
            return openList;
        }
        return c.createList(f);
    }

    // Why the tables of a list of elements, and of the lists in them, are
    // more than a file may hold; empty when they are not. Judged over the
    // whole file before anything is built, so that a file past a bound costs
    // nothing: building thousands of tables before the last one is refused
    // took longer than reading a file that keeps within the bounds.
    QString measure(const QJsonArray &list, int level = 0) const
    {
        // Walks the same tree as elements, with level in the role of depth, so both skip tables
        // and frames from the same nesting on. What is skipped here is never built.
        for (const QJsonValue &v : list) {
            const QJsonObject e = v.toObject();
            if (!(e.contains("table") || e.contains("frame")) || level >= Walk::kMaxTableDepth)
                continue;   // deeper tables are left out when building
            // A frame is laid out and placed among the others as a table is.
            if (++tables > Walk::kMaxTables)
                return QStringLiteral("Dokument má víc než %1 tabulek a rámců.").arg(Walk::kMaxTables);
            if (e.contains("frame")) {
                if (const QString why = measure(e.value("frame").toArray(), level + 1); !why.isEmpty())
                    return why;
                continue;
            }
            const QJsonObject t = e.value("table").toObject();
            // The numbers as written: one past the range of an integer is
            // no smaller table.
            const double rows = t.value("rows").toDouble(), columns = t.value("columns").toDouble();
            if (rows > Walk::kMaxTableRows)
                return QStringLiteral("Tabulka má víc než %1 řádků.").arg(Walk::kMaxTableRows);
            if (columns > Walk::kMaxTableColumns)
                return QStringLiteral("Tabulka má víc než %1 sloupců.").arg(Walk::kMaxTableColumns);
            // Rows of nested tables weigh as much as their level: a table of 10 rows inside a cell
            // of an inner table is at level 2 and adds 20. Tables at the top level add nothing to
            // this sum.
            if (level > 0 && (nestedRows += qint64(qMax(1.0, rows)) * level) > Walk::kMaxNestedTableRows)
                return QStringLiteral("Tabulky v tabulkách mají víc než %1 řádků.").arg(Walk::kMaxNestedTableRows);
            // Rows and columns are within their bounds by now, so the conversion and the product
            // cannot overflow. Less than 1 counts as 1, as it does in table.
            const qint64 cells = qint64(qMax(1.0, rows)) * qint64(qMax(1.0, columns));
            if (cells > Walk::kMaxTableGridCells)
                return QStringLiteral("Tabulka má víc než %1 buněk.").arg(Walk::kMaxTableGridCells);
            if (cells > cellsLeft)
                return QStringLiteral("Tabulky dokumentu mají víc než %1 buněk.").arg(Walk::kMaxTableCells);
            // What is left is shared by all tables of the three parts, so many middling tables run
            // into the bound just as one huge table does.
            cellsLeft -= cells;
            for (const QJsonValue &cell : t.value("cells").toArray())
                if (const QString why = measure(cell.toObject().value("content").toArray(), level + 1); !why.isEmpty())
                    return why;
        }
        return {};
    }

    QTextTable *table(QTextCursor &c, const QJsonObject &o) const
    {
        // measure has already turned away sizes past the bounds. Zero, negative or unreadable
        // numbers become 1, so that a table always has a cell to hold the cursor.
        const int rows = qMax(1, o.value("rows").toInt());
        const int columns = qMax(1, o.value("columns").toInt());
        QTextTableFormat f;
        f.setBorderCollapse(true);
        f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        f.setWidth(lengthOf(o.value("width")));
        QList<QTextLength> widths;
        for (const QJsonValue &w : o.value("columnWidths").toArray())
            widths << lengthOf(w);
        f.setColumnWidthConstraints(widths);
        f.setBorder(o.value("border").toDouble());
        f.setBorderBrush(colorOf(o.value("borderColor")));
        f.setCellPadding(o.value("cellPadding").toDouble());
        f.setCellSpacing(o.value("cellSpacing").toDouble());
        f.setHeaderRowCount(o.value("headerRows").toInt());
        f.setAlignment(alignOf(o.value("align").toString()));
        const QString name = o.value("name").toString();
        if (!name.isEmpty())
            f.setProperty(RichProperty::TableName, name);
        if (o.value("pageBreak").toBool())
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        // The table is built in two passes over the cells: first all merges, then formats and
        // content. Merging while the cells are still empty means no content has to be moved
        // together, and cellAt in the second pass gives the final, merged cell.
        QTextTable *t = c.insertTable(rows, columns, f);
        const QJsonArray cells = o.value("cells").toArray();
        for (const QJsonValue &v : cells) {
            const QJsonObject cell = v.toObject();
            const int r = cell.value("row").toInt(), col = cell.value("column").toInt();
            // A cell outside the grid is passed over in both passes; the rest of the table is
            // still read.
            if (r < 0 || r >= rows || col < 0 || col >= columns)
                continue;
            // A span is cut at the edge of the table: in a table of 3 rows, a cell in row 2 with
            // rowSpan 5 gets 1. Since r is below rows, the upper limit is at least 1.
            const int rs = qBound(1, cell.value("rowSpan").toInt(1), rows - r);
            const int cs = qBound(1, cell.value("columnSpan").toInt(1), columns - col);
            if (rs > 1 || cs > 1)
                t->mergeCells(r, col, rs, cs);
        }
        for (const QJsonValue &v : cells) {
            const QJsonObject cell = v.toObject();
            const int r = cell.value("row").toInt(), col = cell.value("column").toInt();
            if (r < 0 || r >= rows || col < 0 || col >= columns)
                continue;
            QTextTableCell tc = t->cellAt(r, col);
            QTextTableCellFormat cf = tc.format().toTableCellFormat();
            SetCellBorder(cf, {cell.value("border").toDouble(), colorOf(cell.value("borderColor"))});
            // Top, the engine's own placing, is kept as no property at all.
            if (const auto va = QTextCharFormat::VerticalAlignment(cell.value("vAlign").toInt());
                va == QTextCharFormat::AlignMiddle || va == QTextCharFormat::AlignBottom)
                cf.setVerticalAlignment(va);
            else
                cf.clearProperty(QTextFormat::TextVerticalAlignment);
            if (cell.contains("background"))
                cf.setBackground(colorOf(cell.value("background")));
            if (cell.contains("bestWidth"))
                cf.setProperty(RichProperty::CellBestWidth, cell.value("bestWidth").toInt());
            tc.setFormat(cf);
            // The content is read with a cursor of its own, so c stays where it was; depth is
            // raised only around this call and so follows the real nesting.
            QTextCursor inner = tc.firstCursorPosition();
            ++depth;
            elements(inner, cell.value("content").toArray());
            --depth;
        }
        // Runs last, once the stored cells have their borders; tables nested in them have been
        // through their own call by then.
        LayTableBorders(t);
        return t;
    }
};

PageSetup pageOf(const QJsonObject &o)
{
    // A missing measure keeps the default of a new PageSetup, but a missing landscape reads as
    // false.
    PageSetup p;
    p.widthMm = o.value("width").toDouble(p.widthMm);
    p.heightMm = o.value("height").toDouble(p.heightMm);
    p.leftMm = o.value("left").toDouble(p.leftMm);
    p.rightMm = o.value("right").toDouble(p.rightMm);
    p.topMm = o.value("top").toDouble(p.topMm);
    p.bottomMm = o.value("bottom").toDouble(p.bottomMm);
    p.headerMm = o.value("header").toDouble(p.headerMm);
    p.footerMm = o.value("footer").toDouble(p.footerMm);
    p.landscape = o.value("landscape").toBool();
    return p;
}

QJsonObject pageJson(const PageSetup &p)
{
    return QJsonObject{{"width", p.widthMm}, {"height", p.heightMm}, {"left", p.leftMm},
                       {"right", p.rightMm}, {"top", p.topMm}, {"bottom", p.bottomMm},
                       {"header", p.headerMm}, {"footer", p.footerMm},
                       {"landscape", p.landscape}};
}

// Parses the header line and the JSON; Ok only for a readable object.
LoadStatus parse(const QByteArray &bytes, QJsonObject &out)
{
    // The order of the checks decides the status: without the mark the bytes are foreign, with a
    // broken header they are corrupt. The version is judged before the JSON, so a newer stream is
    // reported as too new even if its body could not be understood.
    if (!IsNative(bytes))
        return LoadStatus::Foreign;
    const int eol = bytes.indexOf('\n');
    if (eol < 0)
        return LoadStatus::Corrupt;
    bool ok = false;
    const int version = bytes.mid(kMagic.size(), eol - kMagic.size()).trimmed().toInt(&ok);
    if (!ok || version < 1)
        return LoadStatus::Corrupt;
    if (version > kVersion)
        return LoadStatus::TooNew;
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(bytes.mid(eol + 1), &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return LoadStatus::Corrupt;
    out = json.object();
    const QString kind = out.value("kind").toString();
    // Only the body is required; header and footer may be missing. A stream of kind "page" is
    // turned down here and is read by LoadPageSetup.
    if ((kind != u"document" && kind != u"fragment") || !out.value("body").isArray())
        return LoadStatus::Corrupt;
    return LoadStatus::Ok;
}

// Why the document was refused half way, or empty.
QString readInto(RichDocument &d, const QJsonObject &o)
{
    // Fills an emptied document in an order that matters: styles, pictures and page first, then
    // the checks that need no text, then the three parts, whose runs point to the styles and
    // pictures. On a refusal the document is left half filled, and the caller has to discard it or
    // reset it.
    d.clear();
    RichStyleSheet &styles = d.styles();
    const QJsonArray text = o.value("textStyles").toArray();
    const QJsonArray para = o.value("paraStyles").toArray();
    // An empty or missing list leaves the styles that the cleared document has, so that the sheet
    // is not emptied by it.
    if (!text.isEmpty()) {
        styles.textStyles.clear();
        for (const QJsonValue &v : text)
            styles.textStyles.append(textStyleOf(v.toObject()));
    }
    if (!para.isEmpty()) {
        styles.paraStyles.clear();
        for (const QJsonValue &v : para)
            styles.paraStyles.append(paraStyleOf(v.toObject()));
    }
    for (const QJsonValue &v : o.value("pictures").toArray()) {
        const QJsonObject p = v.toObject();
        d.addPicture(QByteArray::fromBase64(p.value("data").toString().toLatin1()));
    }
    if (o.contains("page"))
        d.page = pageOf(o.value("page").toObject());
    QList<QPair<QString, QString>> props;
    for (const QJsonValue &v : o.value("properties").toArray()) {
        const QJsonArray a = v.toArray();
        props.append({a.at(0).toString(), a.at(1).toString()});
    }
    d.setProperties(props);
    // The page and the styles are judged before any part is laid out: the
    // text engine lays a part out once it is built, and styles no printer
    // has would keep it busy for hours before a later check could refuse them.
    const QString geometry = GeometryProblem(d);
    if (!geometry.isEmpty())
        return geometry;
    if (const QString styles = Walk::StyleCostProblem(d.styles()); !styles.isEmpty())
        return styles;
    const Reader reader{d};
    // The order must follow the values of RichPart, since the loop that builds the parts uses one
    // index for both. All three are measured before the first is built.
    const char *parts[] = {"body", "header", "footer"};
    for (const char *part : parts)
        if (const QString why = reader.measure(o.value(part).toArray()); !why.isEmpty())
            return why;
    for (int i = 0; i < 3; ++i) {
        QTextDocument *td = d.part(RichPart(i));
        QTextCursor c(td);
        // One edit block: the text engine lays the part out once at its end,
        // not after every cell of a long table.
        c.beginEditBlock();
        reader.elements(c, o.value(parts[i]).toArray());
        c.endEditBlock();
        td->setModified(false);
        // Checked only after the edit block is closed, so that a refused part does not leave the
        // block open.
        if (!reader.refused.isEmpty())
            return reader.refused;
    }
    // Built but not yet paged: the pages it would take are judged now.
    return Walk::LayoutCostProblem(d);
}

} // namespace

bool IsNative(const QByteArray &bytes)
{
    return bytes.startsWith(kMagic);
}

QByteArray Save(const RichDocument &d)
{
    // A document whose file could not be read gives back the bytes it came from, so saving it does
    // not replace the file with an empty document.
    if (d.isUnreadable())
        return d.unreadableBytes();
    Writer w;
    QJsonObject o;
    o.insert("kind", "document");
    // The three walks share one Writer, so a picture used in both body and header is stored once;
    // its data is written after them.
    o.insert("body", w.elements(d.body()->rootFrame()->begin()));
    o.insert("header", w.elements(d.header()->rootFrame()->begin()));
    o.insert("footer", w.elements(d.footer()->rootFrame()->begin()));
    o.insert("page", pageJson(d.page));
    QJsonArray props;
    for (const auto &p : d.properties())
        props.append(QJsonArray{p.first, p.second});
    o.insert("properties", props);
    writeStylesAndPictures(o, d, w);
    return stream(o);
}

LoadStatus Load(RichDocument &d, const QByteArray &bytes, QString *why)
{
    // An empty file is an empty document, so that what is typed into it is saved.
    if (bytes.isEmpty()) {
        d.clear();
        return LoadStatus::Ok;
    }
    QJsonObject o;
    const LoadStatus status = parse(bytes, o);
    if (status != LoadStatus::Ok) {
        // The document keeps the bytes, so that Save can write them back as they were. The reason
        // in why is given only for content refused later on, not for a stream that parse turns
        // down.
        d.setUnreadable(status, bytes);
        return status;
    }
    QString problem = readInto(d, o);
    if (problem.isEmpty())
        problem = GeometryProblem(d);
    if (!problem.isEmpty()) {
        // Nothing of it is laid out: neither its page nor its styles stay.
        d.styles() = RichStyleSheet();
        d.page = PageSetup();
        d.setUnreadable(LoadStatus::Corrupt, bytes);
        if (why)
            *why = problem;
        return LoadStatus::Corrupt;
    }
    return LoadStatus::Ok;
}

QByteArray SaveFragment(const RichDocument &d)
{
    // Holds the body with styles and pictures only; page, header, footer and properties stay out.
    Writer w;
    QJsonObject o;
    o.insert("kind", "fragment");
    o.insert("body", w.elements(d.body()->rootFrame()->begin()));
    writeStylesAndPictures(o, d, w);
    return stream(o);
}

QByteArray SaveFragment(const RichDocument &d, RichPart part, int from, int to)
{
    RichDocument copy;
    // The range is copied into a document of its own with the same style sheet, so the style
    // numbers in the copied formats still hold. All pictures go along, but the Writer stores only
    // those the range uses.
    copy.styles() = d.styles();
    for (const QString &name : d.pictureNames())
        copy.addPicture(d.picture(name));
    QTextCursor source(d.part(part));
    source.setPosition(from);
    source.setPosition(to, QTextCursor::KeepAnchor);
    QTextCursor target(copy.body());
    target.insertFragment(QTextDocumentFragment(source));
    return SaveFragment(copy);
}

// The cursor must belong to a part of d, because the inserted formats carry numbers of d's style
// sheet. Everything is read into a temporary document first, so a fragment that is refused leaves
// d as it was. A whole document is accepted as well, but only its body is inserted.
bool InsertFragment(RichDocument &d, QTextCursor &cursor, const QByteArray &bytes)
{
    QJsonObject o;
    if (parse(bytes, o) != LoadStatus::Ok)
        return false;
    RichDocument temp;
    if (!readInto(temp, o).isEmpty() || !GeometryProblem(temp).isEmpty())
        return false;

    // Renumber the fragment's styles into the target's sheet.
    QList<int> textMap, paraMap;
    // The place in the list is the old number and the value the new one: if the fragment's style 2
    // is found as style 7 of the target, textMap[2] is 7. A number outside the list maps to 0.
    for (const TextStyle &s : temp.styles().textStyles)
        textMap << d.styles().findOrAddTextStyle(s);
    for (const ParaStyle &s : temp.styles().paraStyles)
        paraMap << d.styles().findOrAddParaStyle(s);
    for (QTextBlock b = temp.body()->begin(); b.isValid(); b = b.next()) {
        QTextCursor bc(b);
        // setBlockFormat replaces the whole format, so what does not come from the style has to be
        // carried over by hand: page break, keep with next, horizontal line and list.
        QTextBlockFormat bf = d.styles().blockFormat(
            paraMap.value(b.blockFormat().property(RichProperty::ParaStyleNo).toInt()));
        bf.setPageBreakPolicy(b.blockFormat().pageBreakPolicy());
        if (b.blockFormat().boolProperty(RichProperty::KeepWithNext))
            bf.setProperty(RichProperty::KeepWithNext, true);
        if (RichEditing::IsHorizontalLine(b.blockFormat()))
            RichEditing::SetHorizontalLine(bf);
        // A paragraph of a list stays in it.
        if (b.blockFormat().hasProperty(QTextFormat::ObjectIndex))
            bf.setObjectIndex(b.blockFormat().objectIndex());
        bc.setBlockFormat(bf);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            QTextCharFormat f = frag.charFormat();
            const int mapped = textMap.value(f.property(RichProperty::TextStyleNo).toInt());
            QTextCharFormat nf;
            if (IsLabelFormat(f)) {
                LabelInfo l = LabelOf(f);
                l.textStyle = mapped;
                nf = LabelFormat(d.styles().charFormat(mapped), l);
            } else if (f.isImageFormat()) {
                // A picture keeps the format it was read with; a text format in its place would
                // lose the name and size of the image.
                continue;
            } else {
                nf = d.markedFormat(mapped, RunMarks{f.property(RichProperty::RunTag).toString(),
                                                     f.isAnchor() ? f.anchorHref() : QString()});
            }
            QTextCursor fc(temp.body());
            fc.setPosition(frag.position());
            fc.setPosition(frag.position() + frag.length(), QTextCursor::KeepAnchor);
            fc.setCharFormat(nf);
        }
    }
    // The pictures go in before the text, so that the inserted images find their data when the
    // target lays them out.
    for (const QString &name : temp.pictureNames())
        d.addPicture(temp.picture(name));
    cursor.insertFragment(QTextDocumentFragment(temp.body()));
    return true;
}

QByteArray SavePageSetup(const PageSetup &page)
{
    return kMagic + QByteArray::number(kVersion) + '\n'
        + QJsonDocument(QJsonObject{{"kind", "page"}, {"page", pageJson(page)}}).toJson(QJsonDocument::Compact)
        + '\n';
}

bool LoadPageSetup(const QByteArray &bytes, PageSetup &page)
{
    if (!IsNative(bytes))
        return false;
    const int eol = bytes.indexOf('\n');
    if (eol < 0)
        return false;
    const QJsonDocument json = QJsonDocument::fromJson(bytes.mid(eol + 1));
    if (!json.isObject() || json.object().value("kind").toString() != u"page")
        return false;
    // The page is assigned only here, so every failure above leaves the caller's value alone.
    // Measures missing in the stream take the defaults, not the values page had before.
    page = pageOf(json.object().value("page").toObject());
    return true;
}

QByteArray SavePart(const RichDocument &document, RichPart part)
{
    // characterCount includes the separator that ends the last paragraph, so the last cursor
    // position is one less: a part holding "abc" counts 4 and is saved from 0 to 3.
    return SaveFragment(document, part, 0, document.part(part)->characterCount() - 1);
}

bool LoadPart(RichDocument &document, RichPart part, const QByteArray &bytes)
{
    QJsonObject o;
    // Tried before the part is cleared, so bytes that are no readable stream leave it as it was.
    // InsertFragment parses them again for itself.
    if (parse(bytes, o) != LoadStatus::Ok)
        return false;
    QTextDocument *d = document.part(part);
    d->clear();
    QTextCursor c(d);
    // The emptied part starts with one paragraph in style 0 of the document, the place into which
    // the fragment is inserted.
    c.setBlockFormat(document.styles().blockFormat(0));
    c.setBlockCharFormat(document.styles().charFormat(0));
    return InsertFragment(document, c, bytes);
}

QMimeData *MimeDataOf(const QByteArray &fragment)
{
    // The caller owns the returned object, as with any QMimeData without a parent, until it passes
    // it on, for example to the clipboard.
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(kMimeType), fragment);
    return data;
}

QByteArray FragmentOf(const QMimeData *data)
{
    // Null data, or data without this format, gives an empty array, which InsertFragment turns
    // down because it lacks the mark.
    if (!data || !data->hasFormat(QString::fromLatin1(kMimeType)))
        return {};
    return data->data(QString::fromLatin1(kMimeType));
}

} // namespace NativeFormat
