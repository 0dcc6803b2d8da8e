/*
 * Builds report templates from short token strings, prints documents back as lines of text and
 * plays the data source of a report from a JSON script. BuildTokens turns tokens into labels and
 * text for templates, table cells and scripted values alike. FakeDataSource hands out FakeSection
 * objects, which step through their records and look variables up in the current record, then in
 * their owner. Sections and written content put their events into one log shared with the source,
 * so a test can compare both the dumped report and the order of calls.
 */
#include "ReportFixture.h"

#include "NativeFormat.h"
#include "Packing.h"
#include "TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>

namespace {

// Gives the definition text a label carries: "Budovy" with the keys "TypeS=1" becomes
// "Budovy\tTypeS=1\r\n". A name without keys ends right after the tab.
QString defineOf(const QString &name, const QMap<QString, QString> &keys)
{
    const QString lines = keys.value(name);
    return name + u'\t' + (lines.isEmpty() ? QString() : lines + QStringLiteral("\r\n"));
}

} // namespace

// Inserts at the caller's cursor and moves it along, so another call or a table can follow on.
// Token order matters: the test for a closing ">" comes before the one for a leading "<". A lone
// ">", "<", "$" or "@" is too short for a label and goes in as text.
void BuildTokens(RichDocument &doc, QTextCursor &c, const QString &tokens, const TemplateDefs &defs)
{
    const LabelStyles styles = SetupLabelStyles(doc.styles());
    for (const QString &t : tokens.split(u' ', Qt::SkipEmptyParts)) {
        if (t == u"|") {
            // The new paragraph keeps the look of the current one, but its mark starts in text
            // style 0.
            c.insertBlock(c.blockFormat(), doc.styles().charFormat(0));
        } else if (t == u"/") {
            c.insertText(QString(QChar::LineSeparator), doc.styles().charFormat(0));
        } else if (t.size() > 1 && t.endsWith(u'>')) {
            // The section's type is read back from the definition just made, so the label always
            // agrees with the keys given for that name.
            const QString name = t.chopped(1);
            const QString define = defineOf(name, defs.sections);
            doc.insertLabel(c, SectionBeginLabel(define, "popis", tDefine(define).TypeSection(), styles));
        } else if (t.size() > 1 && t.startsWith(u'<')) {
            const QString name = t.mid(1);
            const QString define = defineOf(name, defs.sections);
            doc.insertLabel(c, SectionEndLabel(define, "popis", tDefine(define).TypeSection(), styles));
        } else if (t.size() > 1 && t.startsWith(u'$')) {
            doc.insertLabel(c, VariableLabel(defineOf(t.mid(1), defs.variables), "nápověda", 0));
        } else if (t.size() > 1 && t.startsWith(u'@')) {
            doc.insertLabel(c, FileVariableLabel(defineOf(t.mid(1), defs.variables), "soubor", styles));
        } else if (t == u"#Obsah") {
            doc.insertLabel(c, ContentsLabel(defineOf(QStringLiteral("Obsah"), defs.variables), styles));
        } else {
            // The copy is needed because replace changes the string in place and t is constant.
            // "-~" becomes "- ", a blank that could not be written directly since blanks part the
            // tokens.
            QString text = t;
            doc.insertText(c, text.replace(u'~', u' '), 0);
        }
    }
}

void BuildTemplate(RichDocument &doc, const QString &tokens, const TemplateDefs &defs, RichPart part)
{
    QTextCursor c(doc.part(part));
    // Building adds to what the part already holds. In a fresh document the end is the empty first
    // paragraph, so the first token lands there.
    c.movePosition(QTextCursor::End);
    BuildTokens(doc, c, tokens, defs);
}

QTextTable *BuildTable(RichDocument &doc, QTextCursor &c, int rows, int columns,
                       const QStringList &cells, const TemplateDefs &defs)
{
    QTextTable *t = doc.insertTable(c, rows, columns, TableLook());
    // Cells are filled row by row: with 2 columns, k = 3 is row 1, column 1. Surplus texts are
    // ignored, and cells without a text stay empty.
    for (int k = 0; k < cells.size() && k < rows * columns; ++k) {
        QTextCursor cc = t->cellAt(k / columns, k % columns).firstCursorPosition();
        BuildTokens(doc, cc, cells[k], defs);
    }
    // Moves the caller's cursor out of the table, so that what is inserted next comes after it and
    // not into a cell.
    c.setPosition(t->lastPosition() + 1);
    return t;
}

namespace {

QString describeItem(const ItemList &list, int i)
{
    const RichItem &it = list.item(i);
    QString s;
    if (it.startsParagraph)
        s += QStringLiteral("¶");
    if (it.lineBreak)
        s += QStringLiteral("↵");
    if (it.pageBreak)
        s += QStringLiteral("⤓");
    switch (it.kind) {
    case ItemKind::Label: {
        const LabelInfo l = list.label(i);
        s += QStringLiteral("‹") + l.name + u':' + l.caption + QStringLiteral("›");
        break;
    }
    // Only the size is given here; the cells are written by dumpList.
    case ItemKind::Table: {
        QTextTable *t = list.table(i);
        s += QStringLiteral("table %1x%2").arg(t->rows()).arg(t->columns());
        break;
    }
    case ItemKind::Picture: s += QStringLiteral("picture"); break;
    case ItemKind::Text: s += list.text(i).replace(QChar::LineSeparator, u'/'); break;
    }
    return s;
}

// Writes one line per item and, after a table, one line per cell. It calls itself for a cell that
// holds a table, with a deeper indent.
void dumpList(const ItemList &list, QStringList &out, const QString &indent)
{
    for (int i = 0; i < list.count(); ++i) {
        out << indent + describeItem(list, i);
        if (list.kind(i) != ItemKind::Table)
            continue;
        QTextTable *t = list.table(i);
        for (int r = 0; r < t->rows(); ++r)
            for (int c = 0; c < t->columns(); ++c) {
                // cellAt gives the same merged cell for every place it covers. A cell at 0,0
                // spanning two rows comes back for 1,0 too, still with row 0, so the check below
                // prints it once, at its own corner.
                const QTextTableCell cell = t->cellAt(r, c);
                if (cell.row() != r || cell.column() != c)
                    continue;
                QString head = indent + QStringLiteral("  %1,%2").arg(r).arg(c);
                if (cell.rowSpan() > 1)
                    head += QStringLiteral("+%1").arg(cell.rowSpan());
                const ItemList items = list.cell(i, r, c);
                QStringList parts;
                bool nested = false;
                for (int k = 0; k < items.count(); ++k) {
                    nested = nested || items.kind(k) == ItemKind::Table;
                    parts << describeItem(items, k);
                }
                // A cell without a table fits on its head line. With one, the collected parts are
                // dropped and the cell's items are listed again below the head.
                if (!nested) {
                    out << head + u':' + (parts.isEmpty() ? QString() : u' ' + parts.join(u' '));
                } else {
                    out << head + u':';
                    dumpList(items, out, indent + QStringLiteral("    "));
                }
            }
    }
}

} // namespace

QStringList DumpPart(RichDocument &doc, RichPart part)
{
    QStringList out;
    dumpList(ItemList(doc, part), out, QString());
    return out;
}

// ---------------------------------------------------------------- sections

FakeSection::FakeSection(const QJsonObject &script, const QString &define, tDataSectionPtr owner,
                         std::shared_ptr<FakeLog> log, const TemplateDefs &defs, bool open)
    : m_script(script), m_define(define), m_owner(std::move(owner)), m_log(std::move(log)), m_defs(defs)
{
    // Starts on the first record without an "Open" in the log, so the log holds only the sections
    // opened by a call of Open.
    if (open) {
        m_recCount = int(m_script.value("records").toArray().size());
        m_recNo = 0;
    }
}

// A script without records gives a count of 0, which is open but empty; -1 means closed.
void FakeSection::Open()
{
    m_log->events << "Open " + Name();
    m_recCount = int(m_script.value("records").toArray().size());
    m_recNo = 0;
}

void FakeSection::First()
{
    m_log->events << "First " + Name();
    m_recNo = 0;
}

void FakeSection::Next()
{
    // Stops one past the last record, where record() is empty.
    if (m_recNo < m_recCount)
        ++m_recNo;
}

bool FakeSection::eof()
{
    // "visits" can end the walk early: with 5 records and 3 visits, eof comes at record number 3.
    // A larger number changes nothing.
    const int visits = m_script.value("visits").toInt(m_recCount);
    return m_recNo >= qMin(m_recCount, visits);
}

void FakeSection::Close()
{
    m_log->events << "Close " + Name();
    m_recCount = -1;
}

// Past the last record, or before the first Open, this is an empty object, so lookups in it fall
// back to their defaults.
QJsonObject FakeSection::record() const
{
    const QJsonArray records = m_script.value("records").toArray();
    return m_recNo >= 0 && m_recNo < records.size() ? records.at(m_recNo).toObject() : QJsonObject();
}

bool FakeSection::print()
{
    const QJsonArray records = m_script.value("records").toArray();
    // Without a current record the section as a whole decides, by default against printing; a
    // record is printed unless it says otherwise.
    if (m_recNo < 0 || m_recNo >= records.size())
        return m_script.value("printWhenEmpty").toBool(false);
    return record().value("print").toBool(true);
}

void FakeSection::LockTable()
{
    // Locks are counted, so nested ones need as many unlocks before TableLocked is false again.
    ++m_locks;
    m_log->events << "Lock " + Name();
}

void FakeSection::UnlockTable()
{
    --m_locks;
    m_log->events << "Unlock " + Name();
}

tVarRecord FakeSection::GetVariable(const QString &aName, const QString &aDefine)
{
    const QJsonObject vars = record().value("vars").toObject();
    // A name missing here is asked of the owner, and so on outwards; an inner value hides an outer
    // one of the same name. The outermost section answers with a record that holds the name alone.
    if (!vars.contains(aName)) {
        if (m_owner)
            return m_owner->GetVariable(aName, aDefine);
        tVarRecord none;
        none.NameVar = aName;
        return none;
    }
    tVarRecord v;
    v.NameVar = aName;
    const QJsonValue value = vars.value(aName);
    if (value.isString()) {
        v.TypVal = tvString;
        v.ToText = true;
        v.asString = value.toString();
        return v;
    }
    const QJsonObject o = value.toObject();
    const QString type = o.value("type").toString();
    v.ToText = o.value("toText").toBool(true);
    v.FormatEx = o.value("formatEx").toBool(false);
    v.asString = o.value("value").toString();
    // Text is the default; the types below change it, and one not listed here stays text.
    v.TypVal = tvString;
    if (type == u"formtext") {
        v.TypVal = tvFormText;
    } else if (type == u"stream") {
        v.TypVal = tvStream;
        // The tokens take the full way of a stored stream: built, saved in the native format,
        // packed to hex.
        RichDocument content;
        BuildTemplate(content, o.value("tokens").toString(), m_defs);
        v.asString = PackStreamToHex(NativeFormat::Save(content));
    } else if (type == u"document") {
        // A document as a builder leaves it: its paragraph marks in a text
        // format of their own, as the protocol's are.
        v.TypVal = tvStream;
        v.asDocument = std::make_shared<RichDocument>();
        BuildTemplate(*v.asDocument, o.value("tokens").toString(), m_defs);
        QTextCharFormat mark;
        mark.setFontPointSize(30);
        for (QTextBlock b = v.asDocument->body()->begin(); b.isValid(); b = b.next())
            QTextCursor(b).setBlockCharFormat(mark);
    } else if (type == u"written") {
        v.TypVal = tvStream;
        v.asWritten = std::make_shared<FakeWritten>(o.value("tokens").toString(), m_defs, m_log);
    } else if (type == u"writtenDocument") {
        v.TypVal = tvStream;
        // Document() logs nothing, so unlike a written value this one never adds a "Written"
        // event.
        v.asDocument = FakeWritten(o.value("tokens").toString(), m_defs, m_log).Document();
    } else if (type == u"hex") {
        v.TypVal = tvStream;
    }
    return v;
}

std::shared_ptr<RichDocument> FakeWritten::Document() const
{
    auto doc = std::make_shared<RichDocument>();
    // No tokens give the document as it was created, without heading or table.
    if (m_tokens.isEmpty())
        return doc;
    TextStyle heading = doc->styles().textStyle(0);
    heading.name = QStringLiteral("Nadpis protokolu");
    heading.bold = true;
    heading.size = 14;
    ParaStyle centred = doc->styles().paraStyle(0);
    centred.name = QStringLiteral("Na střed");
    centred.alignment = Qt::AlignHCenter;
    const int text = doc->styles().findOrAddTextStyle(heading);
    const int para = doc->styles().findOrAddParaStyle(centred);
    QTextCursor c(doc->body());
    doc->setParaStyle(c, para);
    doc->insertText(c, QStringLiteral("Protokol"), text);
    // Names style 0 outright, because the new paragraph would otherwise take over the heading's
    // centring and bold type.
    c.insertBlock(doc->styles().blockFormat(0), doc->styles().charFormat(0));
    BuildTokens(*doc, c, m_tokens, m_defs);
    c.insertBlock(doc->styles().blockFormat(0), doc->styles().charFormat(0));
    BuildTable(*doc, c, 2, 2, {"a", "b", "c", "d"}, m_defs);
    // The paragraphs' marks in a format of their own, as the protocol's are.
    QTextCharFormat mark;
    // Setting the block's character format changes the paragraph's mark and leaves its text alone.
    // Paragraphs right after the character 0xfdd0 are passed over and keep the mark they have.
    mark.setFontPointSize(30);
    for (QTextBlock b = doc->body()->begin(); b.isValid(); b = b.next())
        if (doc->body()->characterAt(b.position() - 1) != QChar(0xfdd0))
            QTextCursor(b).setBlockCharFormat(mark);
    return doc;
}

// The position must be that of an empty paragraph in the target's body. The content is built anew
// at each call, and the event is logged even when it is empty.
IWrittenContent::Styles FakeWritten::WriteInto(RichDocument &target, int position) const
{
    m_log->events << QStringLiteral("Written");
    const std::shared_ptr<RichDocument> doc = Document();
    QTextCursor c(target.body());
    c.setPosition(position);
    // The empty paragraph at the position is the content's first.
    c.setBlockFormat(doc->body()->begin().blockFormat());
    c.insertFragment(QTextDocumentFragment(doc->body()));
    // The inserted text carries style numbers from the content's own sheet, so the caller gets
    // that sheet to make sense of them.
    return {doc->styles(), false};
}

bool FakeSection::PrintSection(const QString &aDefine)
{
    // Definitions that begin with the end tag pass unasked; "hidden" is looked up for the others,
    // by name and in the current record only.
    if (tDefine::GetDefine(aDefine).startsWith(kEndTag))
        return true;
    const QString name = tDefine::GetName(aDefine);
    return !record().value("hidden").toArray().contains(QJsonValue(name));
}

bool FakeSection::BreakMergeRaw()
{
    return record().value("breakMerge").toBool(false);
}

void FakeSection::FormatCell(QTextTable *, int row, int column)
{
    m_log->events << QStringLiteral("FormatCell %1,%2").arg(row).arg(column);
}

void FakeSection::FormatItem(QTextCursor &item)
{
    // Only the text selected by the cursor is logged, and the item itself is left as it is.
    m_log->events << "FormatItem " + item.selectedText();
}

// ------------------------------------------------------------- data source

FakeDataSource::FakeDataSource(const QJsonObject &script, const TemplateDefs &defs)
    : m_script(script), m_defs(defs)
{
}

QJsonObject FakeDataSource::LoadFixture(const QString &name)
{
    // Text that is not valid JSON ends as an empty object here, so the source then has no values
    // and no sections.
    return QJsonDocument::fromJson(readFileBytes(testDataPath(QStringLiteral("editor/") + name))).object();
}

tDataSectionPtr FakeDataSource::Root()
{
    // The values of the whole report become the single record of an ordinary section. It has no
    // owner, so the search for a variable ends with it.
    QJsonObject root;
    root.insert("records", QJsonArray{QJsonObject{{"vars", m_script.value("root")},
                                                  {"hidden", m_script.value("hidden")}}});
    return std::make_shared<FakeSection>(root, QStringLiteral("Objekt\tTypeS=0\r\n"), nullptr, log,
                                         m_defs, true);
}

QString FakeDataSource::GetIncludeFileName(const QString &aDefine)
{
    return tDefine(aDefine).FullFileName();
}

// The section comes back closed, and the caller has to open it. Its owner is the one passed in,
// even if the script was found in a record further out. A name found nowhere gives a section
// without records.
tDataSectionPtr FakeDataSource::OpenSection(const QString &aDefine, const tDataSectionPtr &owner)
{
    opened << aDefine;
    const QString name = tDefine::GetName(aDefine);
    // The nearest enclosing record that knows the section, else the top level.
    for (tDataSectionPtr s = owner; s; s = s->Owner()) {
        auto *fake = dynamic_cast<FakeSection *>(s.get());
        if (!fake)
            break;
        // Only the record an enclosing section stands on counts, so the same name can give other
        // records for each building.
        const QJsonObject nested = fake->record().value("sections").toObject();
        if (nested.contains(name))
            return std::make_shared<FakeSection>(nested.value(name).toObject(), aDefine, owner, log, m_defs);
    }
    return std::make_shared<FakeSection>(m_script.value("sections").toObject().value(name).toObject(),
                                         aDefine, owner, log, m_defs);
}

int FakePages::PageOf(const RichDocument &document, RichPart part, int position)
{
    const QString text = document.part(part)->findBlock(position).text();
    // The map goes through its keys in sorted order, so of the keys "A" and "AB" the text "ABC"
    // gets the page of "A".
    for (auto it = pages.cbegin(); it != pages.cend(); ++it)
        if (text.startsWith(it.key()))
            return it.value();
    return 1;
}
