/*
 * Turns the lines of a template source into paragraphs, labels and tables of a RichDocument. The
 * Builder's constructor first writes the styles into the document; build() then reads the text
 * twice, once for the definitions and once to write the content in order. Content goes through
 * paragraph() or table(), and both hand their text to inline_(), which turns the brace marks into
 * labels. One cursor and the flags m_first and m_pageBreak carry the position from line to line.
 */
#include "TemplateSource.h"

#include "RichDocument.h"
#include "TemplateFormat.h"

#include <QHash>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace {

// Numbers of styles in the document's sheet, not the styles themselves. h and paraHeading are
// indexed by heading level 1 to 3, and element 0 stays 0.
struct Styles
{
    int normal = 0, bold = 0, title = 0, h[4] = {0, 0, 0, 0}, small = 0;
    int paraNormal = 0, paraCenter = 0, paraHeading[4] = {0, 0, 0, 0}, paraTitle = 0;
};

// Changes the document's sheet as well as returning the numbers. The two styles 0 are rewritten
// before the others are copied from them; a later change to the base would not reach the copies.
Styles setupStyles(RichDocument &doc)
{
    RichStyleSheet &sheet = doc.styles();
    Styles s;
    TextStyle base = sheet.textStyle(0);
    base.fontName = QStringLiteral("Arial");
    base.size = 10;
    sheet.textStyles[0] = base;
    // A heading's text style carries the name of its paragraph style: the
    // pair is the style template the template builder finds by name.
    const auto text = [&](double size, bool bold, QColor color = Qt::black, const QString &name = QString()) {
        TextStyle t = base;
        t.size = size;
        t.bold = bold;
        t.color = color;
        t.name = name;
        return sheet.findOrAddTextStyle(t);
    };
    s.bold = text(10, true);
    s.title = text(24, true, QColor(0x80, 0, 0));
    s.h[1] = text(15, true, QColor(0x80, 0, 0), QStringLiteral("Nadpis 1"));
    s.h[2] = text(12, true, Qt::black, QStringLiteral("Nadpis 2"));
    s.h[3] = text(10.5, true, Qt::black, QStringLiteral("Nadpis 3"));
    s.small = text(8, false, QColor(0x40, 0x40, 0x40));
    ParaStyle p = sheet.paraStyle(0);
    p.spaceAfter = 4;
    sheet.paraStyles[0] = p;
    ParaStyle c = p;
    // The copy drops the name of paragraph style 0, or two different styles would share it.
    c.name.clear();
    c.alignment = Qt::AlignHCenter;
    s.paraCenter = sheet.findOrAddParaStyle(c);
    for (int level = 1; level <= 3; ++level) {
        s.paraHeading[level] = doc.headingParaStyle(level);
        // Taken after headingParaStyle() and anew for each level, since adding a style can move
        // the elements of the list.
        ParaStyle &hp = sheet.paraStyles[s.paraHeading[level]];
        hp.spaceBefore = level == 1 ? 18 : 10;
        hp.spaceAfter = 6;
    }
    ParaStyle t = c;
    t.spaceBefore = 120;
    t.spaceAfter = 24;
    s.paraTitle = sheet.findOrAddParaStyle(t);
    return s;
}

// Puts each key on a line of its own ended by CR LF: "a=1; b=2;" gives "a=1\r\nb=2\r\n". Empty
// pieces are dropped, and a value cannot hold a semicolon.
QString keysToLines(const QString &keys)
{
    QString out;
    for (const QString &kv : keys.split(u';', Qt::SkipEmptyParts)) {
        const QString t = kv.trimmed();
        if (!t.isEmpty())
            out += t + QStringLiteral("\r\n");
    }
    return out;
}

class Builder
{
public:
    // Members are initialised in the order of their declaration, so the base styles are written
    // before SetupLabelStyles() gets the sheet.
    Builder(RichDocument &doc) : m_doc(doc), m_s(setupStyles(doc)), m_labels(SetupLabelStyles(doc.styles())) {}

    // A name without a definition line still gives the name and the tab, with no keys after it.
    QString define(const QString &name, const QHash<QString, QString> &defs) const
    {
        return name + u'\t' + defs.value(name);
    }

    // Writes the stretches between marks as text and the marks as labels, in order. "Cena
    // **{$X}**" gives the text "Cena " and then the label X in bold. A brace not followed by one
    // of < > $ @ # is ordinary text.
    void inline_(QTextCursor &c, const QString &text, int style)
    {
        static const QRegularExpression token(QStringLiteral("\\{([<>$@#])([^}]+)\\}|\\*\\*"));
        int pos = 0;
        bool bold = false;
        auto it = token.globalMatch(text);
        const auto plain = [&](const QString &t) {
            // Bold replaces the normal style alone; headings, small text and heading rows keep
            // their own style, and there the stars just disappear.
            if (!t.isEmpty())
                m_doc.insertText(c, t, bold && style == m_s.normal ? m_s.bold : style);
        };
        while (it.hasNext()) {
            const auto m = it.next();
            plain(text.mid(pos, m.capturedStart() - pos));
            pos = int(m.capturedEnd());
            if (m.captured(0) == QLatin1String("**")) {
                bold = !bold;
                continue;
            }
            const QChar kind = m.captured(1).at(0);
            const QString name = m.captured(2).trimmed();
            if (kind == u'>' || kind == u'<') {
                // Begin and end marks look up the same name, so both labels carry the same
                // definition text.
                const QString d = define(name, m_sections);
                const tTypeSection type = tDefine(d).TypeSection();
                const QString hint = tDefine(d).Popis().isEmpty() ? name : tDefine(d).Popis();
                m_doc.insertLabel(c, kind == u'>' ? SectionBeginLabel(d, hint, type, m_labels)
                                                  : SectionEndLabel(d, hint, type, m_labels));
            } else if (kind == u'$') {
                m_doc.insertLabel(c, VariableLabel(define(name, m_vars), name, bold && style == m_s.normal ? m_s.bold : style));
            } else if (kind == u'@') {
                m_doc.insertLabel(c, FileVariableLabel(define(name, m_vars), name, m_labels));
            } else {
                // The name inside the braces is not read: the definition is that of the variable
                // Obsah whatever was written.
                m_doc.insertLabel(c, ContentsLabel(define(QStringLiteral("Obsah"), m_vars), m_labels));
            }
        }
        plain(text.mid(pos));
    }

    // An empty part already has one block, which the first paragraph reuses so that no blank one
    // stands above it.
    void paragraph(const QString &text, int textStyle, int paraStyle)
    {
        QTextCursor &c = m_cursor;
        if (!m_first) {
            // A complete block format is given, so the page break or keep-with-next of the block
            // before is not inherited.
            QTextBlockFormat bf = m_doc.styles().blockFormat(paraStyle);
            c.insertBlock(bf, m_doc.styles().charFormat(textStyle));
        }
        m_doc.setParaStyle(c, paraStyle);
        // Set after the paragraph style, so the style cannot overwrite it, and then spent. table()
        // does not look at this flag.
        if (m_pageBreak) {
            QTextBlockFormat bf = c.blockFormat();
            bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            c.setBlockFormat(bf);
            m_pageBreak = false;
        }
        m_first = false;
        inline_(c, text, textStyle);
    }

    // All rows are split first, because the table is created at its full size, as wide as the
    // longest row; shorter rows leave their last cells empty.
    void table(const QStringList &rows, const QString &keys)
    {
        QList<QStringList> cells;
        int columns = 0;
        for (const QString &r : rows) {
            QString t = r.trimmed();
            // Rows arrive with a leading bar. "| a | b |" becomes " a | b " and splits into two
            // cells; keeping the last bar would add an empty third.
            t = t.mid(1);
            if (t.endsWith(u'|'))
                t.chop(1);
            QStringList cs = t.split(u'|');
            for (QString &x : cs)
                x = x.trimmed();
            columns = qMax(columns, int(cs.size()));
            cells << cs;
        }
        TableLook look;
        look.cellBorder = 1;
        look.cellBorderColor = QColor(0x80, 0x80, 0x80);
        look.cellPadding = 3;
        for (const QString &kv : keys.split(u';', Qt::SkipEmptyParts)) {
            const QString k = kv.section(u'=', 0, 0).trimmed();
            const QString v = kv.section(u'=', 1).trimmed();
            if (k == u"Hlav")
                look.headerRows = v.toInt();
        }
        if (m_first) {
            m_first = false;
        } else {
            m_cursor.insertBlock(m_doc.styles().blockFormat(m_s.paraNormal), m_doc.styles().charFormat(0));
        }
        QTextTable *t = m_doc.insertTable(m_cursor, int(cells.size()), columns, look);
        // Column widths in per cent, when given.
        for (const QString &kv : keys.split(u';', Qt::SkipEmptyParts))
            if (kv.section(u'=', 0, 0).trimmed() == u"widths") {
                QTextTableFormat tf = t->format();
                QList<QTextLength> w;
                for (const QString &p : kv.section(u'=', 1).split(u','))
                    w << QTextLength(QTextLength::PercentageLength, p.trimmed().toDouble());
                tf.setColumnWidthConstraints(w);
                tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
                t->setFormat(tf);
            }
        for (int r = 0; r < cells.size(); ++r)
            for (int col = 0; col < cells[r].size(); ++col) {
                QTextCursor cc = t->cellAt(r, col).firstCursorPosition();
                inline_(cc, cells[r][col], r < look.headerRows ? m_s.bold : m_s.normal);
            }
        // Steps past the table's last position, so that what follows is written after the table
        // and not in a cell.
        m_cursor.setPosition(t->lastPosition() + 1);
    }

    // Stops at the first bad line; what was written before it stays in the document. error may be
    // null.
    bool build(const QString &source, QString *error)
    {
        const QStringList lines = source.split(u'\n');
        // Definitions first: a section may be used before its line.
        for (QString l : lines) {
            l = l.trimmed();
            // The space belongs to the test: a bare ".section" is no definition and ends as an
            // unknown command in the second pass.
            if (l.startsWith(QLatin1String(".section ")) || l.startsWith(QLatin1String(".var "))) {
                const bool sec = l.startsWith(QLatin1String(".section "));
                // 9 and 5 are the lengths of the command words with their space. The name runs to
                // the next space; a later line for the same name replaces the earlier one.
                const QString rest = l.mid(sec ? 9 : 5).trimmed();
                const qsizetype sp = rest.indexOf(u' ');
                const QString name = sp < 0 ? rest : rest.left(sp);
                const QString keys = sp < 0 ? QString() : rest.mid(sp + 1);
                (sec ? m_sections : m_vars).insert(name, keysToLines(keys));
            }
        }
        startPart(RichPart::Body);
        for (int i = 0; i < lines.size(); ++i) {
            QString l = lines[i];
            if (l.endsWith(u'\r'))
                l.chop(1);
            const QString t = l.trimmed();
            if (t.startsWith(u';') || t.startsWith(QLatin1String(".section ")) || t.startsWith(QLatin1String(".var ")))
                continue;
            // Matches whole words, so ".h1" does not catch ".h10".
            const auto cmd = [&](const char *c) {
                const QString k = QLatin1String(c);
                return t == k || t.startsWith(k + u' ');
            };
            const auto arg = [&](const char *c) { return t.mid(int(qstrlen(c))).trimmed(); };
            if (cmd(".part")) {
                const QString p = arg(".part");
                startPart(p == u"header" ? RichPart::Header : p == u"footer" ? RichPart::Footer : RichPart::Body);
            } else if (cmd(".title")) {
                paragraph(arg(".title"), m_s.title, m_s.paraTitle);
            } else if (cmd(".h1")) {
                paragraph(arg(".h1"), m_s.h[1], m_s.paraHeading[1]);
            } else if (cmd(".h2")) {
                paragraph(arg(".h2"), m_s.h[2], m_s.paraHeading[2]);
            } else if (cmd(".h3")) {
                paragraph(arg(".h3"), m_s.h[3], m_s.paraHeading[3]);
            } else if (cmd(".center")) {
                paragraph(arg(".center"), m_s.normal, m_s.paraCenter);
            } else if (cmd(".small")) {
                paragraph(arg(".small"), m_s.small, m_s.paraNormal);
            } else if (cmd(".caption")) {
                paragraph(arg(".caption"), m_s.normal, m_s.paraNormal);
                QTextBlockFormat keep;
                keep.setProperty(RichProperty::KeepWithNext, true);
                m_cursor.mergeBlockFormat(keep);
            } else if (cmd(".pagebreak")) {
                m_pageBreak = true;
            } else if (cmd(".table")) {
                const QString keys = arg(".table");
                QStringList rows;
                // Lines before ".end" that do not start with a bar are passed over.
                int j = i + 1;
                for (; j < lines.size() && lines[j].trimmed() != QLatin1String(".end"); ++j)
                    if (lines[j].trimmed().startsWith(u'|'))
                        rows << lines[j].trimmed();
                if (j >= lines.size()) {
                    if (error)
                        *error = QStringLiteral("Řádek %1: tabulka bez \".end\"").arg(i + 1);
                    return false;
                }
                table(rows, keys);
                // Continues at ".end", which the loop then steps over: a table opened at index 4
                // and ended at 7 resumes at 8.
                i = j;
            } else if (t.startsWith(u'.')) {
                if (error)
                    *error = QStringLiteral("Řádek %1: neznámý příkaz \"%2\"").arg(i + 1).arg(t.section(u' ', 0, 0));
                return false;
            } else {
                // A line break at the very end of the source leaves an empty last line, and so one
                // more empty paragraph.
                paragraph(t, m_s.normal, m_s.paraNormal);
            }
        }
        return true;
    }

private:
    // Goes to the end of the part, so naming a part again continues it.
    void startPart(RichPart part)
    {
        m_cursor = QTextCursor(m_doc.part(part));
        m_cursor.movePosition(QTextCursor::End);
        m_first = m_doc.part(part)->isEmpty();
    }

    RichDocument &m_doc;
    Styles m_s;
    LabelStyles m_labels;
    QHash<QString, QString> m_sections, m_vars;
    QTextCursor m_cursor;
    bool m_first = true;
    bool m_pageBreak = false;
};

} // namespace

// The styles are set up before the source is read, so even a source that fails leaves them changed
// in doc.
bool BuildTemplateSource(RichDocument &doc, const QString &source, QString *error)
{
    Builder b(doc);
    return b.build(source, error);
}
