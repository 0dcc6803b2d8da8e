/*
 * Changes a template document by inserting, replacing and deleting label items at a caret. A
 * caller first gets a tCaret from CaretAt, which picks the innermost item list, and often a label
 * index from LabelAtCaret; both describe the document as it stood then, so they must be taken
 * again after a change. Insert and edit commands first let the data source or a callback fill in a
 * definition, then build labels from it and write them inside inOneStep. Section commands rely on
 * FindSectionPair, so both labels must lie in the same list. The helpers at the end walk lists
 * recursively, through table cells, for page labels and section bodies.
 */
#include "TemplateCommands.h"

#include "Errors.h"
#include "Format.h"
#include "NativeFormat.h"
#include "ReportGenerator.h"

#include <QFile>
#include <QTextDocument>
#include <QTextTable>

namespace {

// The item holding a position: the first whose end lies beyond it.
int itemAt(const ItemList &list, int position)
{
    const int n = list.count();
    for (int i = 0; i < n; ++i) {
        const RichItem &it = list.item(i);
        // The second test catches empty items: one with start and end both 5 fails 5 < 5 but still
        // holds position 5. Tables are left out of that test.
        if (position < it.end || (it.kind != ItemKind::Table && position == it.start))
            return i;
    }
    return n;
}

// The innermost list holding position: a table's cell when it falls in one.
ItemList listAt(const ItemList &list, int position)
{
    const int i = itemAt(list, position);
    if (i < list.count() && list.kind(i) == ItemKind::Table) {
        QTextTable *t = list.table(i);
        const QTextTableCell cell = t->cellAt(position);
        if (cell.isValid())
            return listAt(list.cell(i, cell.row(), cell.column()), position);
    }
    return list;
}

// One undo step over everything the body of `run` changes.
template <typename Run>
void inOneStep(QTextDocument *doc, Run run)
{
    QTextCursor block(doc);
    block.beginEditBlock();
    try {
        run();
    } catch (...) {
        // The block must be closed before the exception leaves, or the document would stay in an
        // open edit block. Closing only ends the group; it takes back nothing that run has already
        // changed.
        block.endEditBlock();
        throw;
    }
    block.endEditBlock();
}

// Must stay equal to the text FileVariableLabel appends to a hint, because EditVariable cuts it
// off by exact match before the hint is edited again.
const QString kFileHintTail = QStringLiteral("\rCtrl+Click - otevře soubor k úpravám");

} // namespace

tCaret CaretAt(RichDocument &doc, RichPart part, int position, int anchor)
{
    tCaret c;
    const ItemList top(doc, part);
    c.position = position;
    c.selStart = qMin(position, anchor);
    c.selEnd = qMax(position, anchor);
    // The list is chosen by the start of the selection, and all item indexes below refer to that
    // list, not to the top list of the part.
    c.list = listAt(top, c.selStart);
    c.item = itemAt(*c.list, position);
    if (c.hasSelection()) {
        c.selFrom = itemAt(*c.list, c.selStart);
        // selEnd is exclusive, so the last selected character is at selEnd - 1: a selection from 4
        // to 9 ends in the item holding 8. The upper clamp keeps selTo a real index when that
        // position lies past the last item.
        c.selTo = qMin(itemAt(*c.list, c.selEnd - 1), c.list->count() - 1);
    } else {
        c.selFrom = c.item;
        // One less than selFrom makes an empty range, so a loop from selFrom to selTo does
        // nothing.
        c.selTo = c.item - 1;
    }
    return c;
}

int LabelAtCaret(const tCaret &caret)
{
    if (!caret.list)
        return -1;
    const ItemList &l = *caret.list;
    // This pass runs over the whole list before the other one starts, so the label after the caret
    // wins: with labels at 5 to 6 and 6 to 7, a caret at 6 gives the second.
    for (int i = 0; i < l.count(); ++i) {
        const RichItem &it = l.item(i);
        if (it.kind == ItemKind::Label && it.start == caret.position)
            return i;
    }
    for (int i = 0; i < l.count(); ++i) {
        const RichItem &it = l.item(i);
        if (it.kind == ItemKind::Label && it.end == caret.position)
            return i;
    }
    return -1;
}

tTypeSection tTemplateCommands::KindOf(const QString &define) const
{
    return m_source ? m_source->GetSectionType(define) : tDefine(define).TypeSection();
}

// The returned function keeps a pointer to this object and must not outlive it. It reads the data
// source on each call, so a later SetDataSource takes effect in it too.
SectionTypeOf tTemplateCommands::TypeOf() const
{
    return [this](const QString &define) { return KindOf(define); };
}

bool tTemplateCommands::InsertSection(const tCaret &caret, int *newPosition)
{
    if (!m_source || !caret.list)
        return false;
    const ItemList &list = *caret.list;
    // Checked before the dialog opens. A selection holding only one label of a pair would make the
    // new section overlap the old one instead of enclosing it.
    if (caret.hasSelection() && !IsBalancedSelection(list, caret.selFrom, caret.selTo))
        throw Exception(TemplateMessage::Unbalanced);
    QString define, hint;
    if (!m_source->AddSection(define, hint, OwnerSection(list, caret.selFrom, TypeOf())))
        return false;
    RichDocument &doc = list.document();
    const LabelStyles styles = SetupLabelStyles(doc.styles());
    const tTypeSection kind = KindOf(define);
    // Without a selection the section wraps the text from the start of the caret's item up to the
    // caret. With an item from 10 to 20 and the caret at 15, the labels go in at 10 and 15. At the
    // end of the list there is no item to start from, so both go in at the caret.
    const int beginAt = caret.hasSelection() ? caret.selStart
                        : caret.item < list.count() ? list.item(caret.item).start : caret.position;
    const int endAt = caret.hasSelection() ? caret.selEnd : caret.position;
    inOneStep(list.textDocument(), [&] {
        QTextCursor c(list.textDocument());
        // The end label goes in first: inserting it leaves beginAt valid, while a begin label put
        // in first would shift endAt.
        c.setPosition(endAt);
        doc.insertLabel(c, SectionEndLabel(define, hint, kind, styles));
        c.setPosition(beginAt);
        doc.insertLabel(c, SectionBeginLabel(define, hint, kind, styles));
    });
    if (newPosition)
        *newPosition = beginAt + 1;
    return true;
}

// The message needs one %s, which receives the text of the label. Either label of the pair may be
// passed, since the pair comes back as begin, then end.
QPair<int, int> tTemplateCommands::SectionRange(const tCaret &caret, int label, const QString &message) const
{
    const ItemList &list = *caret.list;
    const QPair<int, int> pair = FindSectionPair(list, label);
    if (pair.first < 0)
        throw Exception(Format(message, {list.text(label)}));
    return {list.item(pair.first).start, list.item(pair.second).end};
}

bool tTemplateCommands::EditSection(const tCaret &caret, int label)
{
    if (!m_source || !caret.list || label < 0)
        return false;
    const ItemList &list = *caret.list;
    const QPair<int, int> pair = FindSectionPair(list, label);
    if (pair.first < 0)
        throw Exception(Format(TemplateMessage::EditNotClosed, {list.text(label)}));
    // The definition is read from the begin label even when the caret is on the end label, because
    // an end label's tag holds only the end mark. The hint starts empty, so the new labels carry
    // what the data source writes into it.
    QString define = LabelDefine(list, pair.first);
    QString hint;
    if (!m_source->EditSection(define, hint, OwnerSection(list, pair.first, TypeOf())))
        return false;
    const LabelStyles styles = SetupLabelStyles(list.document().styles());
    const tTypeSection kind = KindOf(define);
    inOneStep(list.textDocument(), [&] {
        ItemList l = list;
        l.setLabel(pair.second, SectionEndLabel(define, hint, kind, styles));
        l.setLabel(pair.first, SectionBeginLabel(define, hint, kind, styles));
    });
    return true;
}

// The first line of a section hint is the begin or end mark, so "KONEC\r\nPlatby" gives "Platby".
// A hint without a line feed gives an empty text. The caret must have a list and the label must be
// a valid index; neither is checked here.
QString tTemplateCommands::SectionHint(const tCaret &caret, int label) const
{
    const QString hint = caret.list->label(label).hint;
    const int eol = hint.indexOf(QLatin1Char('\n'));
    return eol < 0 ? QString() : hint.mid(eol + 1);
}

bool tTemplateCommands::DeleteSection(const tCaret &caret, int label, bool whole, int *newPosition)
{
    if (!caret.list || label < 0)
        return false;
    ItemList list = *caret.list;
    const QPair<int, int> pair = FindSectionPair(list, label);
    if (pair.first < 0)
        throw Exception(Format(TemplateMessage::DeleteNotClosed, {list.text(label)}));
    // Taken before the deletion. Everything removed lies at or after this position, so it is still
    // right for the caret afterwards.
    const int at = list.item(pair.first).start;
    inOneStep(list.textDocument(), [&] {
        if (whole) {
            list.deleteItems(pair.first, pair.second);
        } else {
            // The end label goes first, because deleting the begin label would move the end
            // label's index down by one.
            list.deleteItem(pair.second);
            list.deleteItem(pair.first);
        }
    });
    if (newPosition)
        *newPosition = at;
    return true;
}

bool tTemplateCommands::DeleteSectionAsked(const tCaret &caret, int label, const tAskDelete &ask, int *newPosition)
{
    if (!caret.list || label < 0)
        return false;
    const int answer = ask(Format(TemplateMessage::DeleteQuestion, {SectionHint(caret, label)}));
    if (answer != 6 && answer != 7)
        return false;
    return DeleteSection(caret, label, answer == 6, newPosition);
}

QByteArray tTemplateCommands::CopySection(const tCaret &caret, int label) const
{
    const ItemList &list = *caret.list;
    const QPair<int, int> pair = FindSectionPair(list, label);
    if (pair.first < 0)
        throw Exception(Format(TemplateMessage::EditNotClosed, {list.text(label)}));
    // A section whose end label is the last item of its list is refused; the message asks the user
    // to add a line after it.
    if (pair.second == list.count() - 1)
        throw Exception(TemplateMessage::CopyAtEnd);
    return list.saveItems(pair.first, pair.second);
}

QByteArray tTemplateCommands::CutSection(const tCaret &caret, int label, int *newPosition)
{
    const ItemList &list = *caret.list;
    const QPair<int, int> pair = FindSectionPair(list, label);
    if (pair.first < 0)
        throw Exception(Format(TemplateMessage::DeleteNotClosed, {list.text(label)}));
    // The bytes must be saved before the deletion, as the indexes in pair mean nothing after it.
    // DeleteSection finds the pair again for itself.
    const QByteArray bytes = list.saveItems(pair.first, pair.second);
    DeleteSection(caret, label, true, newPosition);
    return bytes;
}

bool tTemplateCommands::PasteSection(const tCaret &caret, const QByteArray &fragment)
{
    if (!caret.list || fragment.isEmpty())
        return false;
    const ItemList &list = *caret.list;
    bool ok = false;
    // Removing the selection and inserting the fragment share one undo step, so a single undo
    // brings the replaced text back. Without a selection both positions are equal and nothing is
    // removed.
    inOneStep(list.textDocument(), [&] {
        QTextCursor c(list.textDocument());
        c.setPosition(caret.selStart);
        c.setPosition(caret.selEnd, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        ok = NativeFormat::InsertFragment(list.document(), c, fragment);
    });
    return ok;
}

// The type of the definition decides the outcome: tvFile inserts the content of the file named in
// "TextV", tvStream inserts the data source's stream, and anything else becomes a variable label.
// The content is read before any edit, so a file that cannot be opened raises while the document
// is untouched.
bool tTemplateCommands::InsertVariable(const tCaret &caret)
{
    if (!m_source || !caret.list)
        return false;
    const ItemList &list = *caret.list;
    QString define, text;
    if (!m_source->AddVariable(define, text, OwnerPath(list, caret.item, TypeOf())))
        return false;
    RichDocument &doc = list.document();
    const tDefine d(define);
    QByteArray content;
    if (d.TypeValue() == tvFile) {
        QFile f(d.AsString(QStringLiteral("TextV")));
        if (!f.open(QIODevice::ReadOnly))
            throw Exception(Format(GenerateMessage::InsertFile, {f.fileName()}));
        content = f.readAll();
    } else if (d.TypeValue() == tvStream) {
        content = m_source->GetInsertStream(define, &doc);
    }
    QTextCursor c(list.textDocument());
    c.setPosition(caret.position);
    // A formatted text the data source has no content for is a variable
    // like any other: its label stands where the report puts the text.
    if (d.TypeValue() == tvFile || (d.TypeValue() == tvStream && !content.isEmpty())) {
        // Only an empty file gets here, since an empty stream has already failed the condition
        // above and goes on to become a label.
        if (content.isEmpty())
            return false;
        bool ok = false;
        inOneStep(list.textDocument(), [&] { ok = NativeFormat::InsertFragment(doc, c, content); });
        if (!ok)
            throw Exception(Format(GenerateMessage::InsertFile, {d.Name}));
        return true;
    }
    // The label takes the text style number in force at the caret, so that it looks like the text
    // around it; style 0 serves where the format carries no number.
    const int style = c.charFormat().hasProperty(RichProperty::TextStyleNo)
                          ? c.charFormat().intProperty(RichProperty::TextStyleNo) : 0;
    inOneStep(list.textDocument(), [&] { doc.insertLabel(c, VariableLabel(define, text, style)); });
    return true;
}

bool tTemplateCommands::AttachFile(const tCaret &caret)
{
    if (!m_source || !caret.list)
        return false;
    const ItemList &list = *caret.list;
    QString define, text;
    if (!m_source->AddIncludeFile(define, text, OwnerSection(list, caret.item, TypeOf())))
        return false;
    RichDocument &doc = list.document();
    const LabelStyles styles = SetupLabelStyles(doc.styles());
    QTextCursor c(list.textDocument());
    c.setPosition(caret.position);
    inOneStep(list.textDocument(), [&] { doc.insertLabel(c, FileVariableLabel(define, text, styles)); });
    return true;
}

bool tTemplateCommands::replaceLabel(const ItemList &list, int i, const LabelInfo &label)
{
    inOneStep(list.textDocument(), [&] {
        ItemList l = list;
        l.setLabel(i, label);
    });
    return true;
}

// The tag's prefix tells the kind of label: contents, included file or plain variable. The
// contents branch needs only editToc and works without a data source; the other two return false
// without one. Each branch leaves before replaceLabel when its dialog is cancelled.
bool tTemplateCommands::EditVariable(const tCaret &caret, int label, const tEditToc &editToc)
{
    if (!caret.list || label < 0 || !IsVariableLabel(*caret.list, label))
        return false;
    const ItemList &list = *caret.list;
    RichDocument &doc = list.document();
    const LabelInfo old = list.label(label);
    const LabelStyles styles = SetupLabelStyles(doc.styles());
    QString define = LabelDefine(list, label);
    LabelInfo fresh;
    if (old.tag.startsWith(kContentsPrefix)) {
        tDefine d(define);
        tObsah o(doc.styles(), d.ObsahDef());
        if (!editToc || !editToc(o))
            return false;
        d.SetString(QStringLiteral("Obsah"), o.ToString());
        fresh = ContentsLabel(d.AsText(), styles);
    } else if (old.tag.startsWith(kFilePrefix)) {
        if (!m_source)
            return false;
        QString hint = old.hint;
        // FileVariableLabel appends the tail again when the label is rebuilt. Without this cut,
        // the hint would grow by one tail with each edit.
        if (hint.endsWith(kFileHintTail))
            hint.chop(kFileHintTail.size());
        if (!m_source->AddIncludeFile(define, hint, OwnerSection(list, label, TypeOf())))
            return false;
        fresh = FileVariableLabel(define, hint, styles);
    } else {
        if (!m_source)
            return false;
        QString hint = old.hint;
        if (!m_source->EditVariable(define, hint, OwnerPath(list, label, TypeOf())))
            return false;
        fresh = VariableLabel(define, hint, old.textStyle);
    }
    // The file and contents builders set their own styles, so the old one is put back here to keep
    // the look the label had in the document.
    fresh.textStyle = old.textStyle;
    return replaceLabel(list, label, fresh);
}

bool tTemplateCommands::InsertContents(const tCaret &caret, const tEditToc &editToc)
{
    if (!caret.list)
        return false;
    RichDocument &doc = caret.list->document();
    const int place = tReportGenerator::FindContentsPlace(doc);
    // An existing contents place is edited wherever the caret stands, so this command does not add
    // a second one.
    if (place >= 0) {
        const ItemList body(doc, RichPart::Body);
        // A caret without a selection at the start of the item resolves to the body's list, which
        // is the list that place indexes, so EditVariable can use the same number.
        tCaret at = CaretAt(doc, RichPart::Body, body.item(place).start, body.item(place).start);
        return EditVariable(at, place, editToc);
    }
    tDefine d;
    d.Name = QStringLiteral("Obsah");
    d.SetTypeValue(tvObsah);
    tObsah o(doc.styles());
    if (!editToc || !editToc(o))
        return false;
    d.SetString(QStringLiteral("Obsah"), o.ToString());
    const LabelStyles styles = SetupLabelStyles(doc.styles());
    QTextCursor c(caret.list->textDocument());
    c.setPosition(caret.position);
    inOneStep(caret.list->textDocument(), [&] { doc.insertLabel(c, ContentsLabel(d.AsText(), styles)); });
    return true;
}

namespace {

bool pageNames(const ItemList &list, bool names)
{
    bool shown = false;
    for (int i = 0; i < list.count(); ++i) {
        if (list.kind(i) == ItemKind::Table) {
            QTextTable *t = list.table(i);
            for (int r = 0; r < t->rows(); ++r)
                for (int col = 0; col < t->columns(); ++col) {
                    const QTextTableCell cell = t->cellAt(r, col);
                    // A merged cell is returned for each grid position it covers. Comparing with
                    // its own row and column visits it once: a cell spanning columns 0 and 1 is
                    // taken at column 0 and skipped at column 1. The recursive call stands before
                    // "|| shown" so that it runs even when shown is already true.
                    if (cell.row() == r && cell.column() == col)
                        shown = pageNames(list.cell(i, r, col), names) || shown;
                }
            continue;
        }
        if (!list.isLabel(i) || !IsPageNumberLabel(list.label(i).name))
            continue;
        LabelInfo l = list.label(i);
        const QString caption = QStringLiteral("‹%1›").arg(l.name);
        // Compared before the caption is replaced, so the result tells the state before the call.
        // With names false this function changes no label.
        shown = shown || l.caption == caption;
        if (names && l.caption != caption) {
            l.caption = caption;
            ItemList(list).setLabel(i, l);
        }
    }
    return shown;
}

} // namespace

bool ShowPageVariableNames(RichDocument &doc, bool names)
{
    bool shown = false;
    for (RichPart p : {RichPart::Body, RichPart::Header, RichPart::Footer})
        shown = pageNames(ItemList(doc, p), names) || shown;
    return shown;
}

namespace {

// Returns true when the section was found, even with an empty body, which stops the search in the
// outer lists as well. A begin label without a partner is passed over and the search goes on.
bool sectionBody(const ItemList &list, const QString &name, QByteArray &out)
{
    for (int i = 0; i < list.count(); ++i) {
        if (list.kind(i) == ItemKind::Table) {
            QTextTable *t = list.table(i);
            for (int r = 0; r < t->rows(); ++r)
                for (int col = 0; col < t->columns(); ++col) {
                    const QTextTableCell cell = t->cellAt(r, col);
                    if (cell.row() == r && cell.column() == col && sectionBody(list.cell(i, r, col), name, out))
                        return true;
                }
            continue;
        }
        if (!IsSectionLabel(list, i) || IsEndLabel(list, i) || list.label(i).name != name)
            continue;
        const QPair<int, int> pair = FindSectionPair(list, i);
        if (pair.first < 0)
            continue;
        // With labels at 3 and 6, items 4 to 5 are saved. With labels at 3 and 4 there is nothing
        // between them and out stays as it was.
        if (pair.second > pair.first + 1)
            out = list.saveItems(pair.first + 1, pair.second - 1);
        return true;
    }
    return false;
}

} // namespace

QByteArray SectionBody(RichDocument &doc, const QString &name)
{
    QByteArray out;
    sectionBody(ItemList(doc, RichPart::Body), name, out);
    return out;
}
