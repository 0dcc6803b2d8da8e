/*
 * Defines how template labels look and carry their data, and reads section structure back from a
 * list of items. The builders put the definition into a label's tag, and protectedStyle then tells
 * section labels from variable labels. No nesting is stored: FindSectionPair works it out by
 * counting labels of the same name, and the owner functions use it to step over closed sections.
 * The list functions collect the definitions in use, table cells included.
 */
#include "TemplateFormat.h"

#include "Functions.h"
#include "PagedDocument.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTextTable>

// Static and text sections get single marks, the other kinds double ones. For the name "Platby"
// that is "Platby›" and "‹Platby", or "Platby»" and "«Platby".
QString SectionCaption(tTypeSection kind, const QString &name, bool endLabel)
{
    const bool plain = kind == tsStatic || kind == tsText;
    if (endLabel)
        return (plain ? QStringLiteral("‹") : QStringLiteral("«")) + name;
    return name + (plain ? QStringLiteral("›") : QStringLiteral("»"));
}

// Each style starts as a copy of text style 0, so the labels follow its font, with the attributes
// set below replaced. The results are style numbers of this sheet and mean nothing in another
// document.
LabelStyles SetupLabelStyles(RichStyleSheet &sheet)
{
    auto style = [&](const QColor &color, bool protectDelete) {
        TextStyle s = sheet.textStyle(0);
        s.name = QStringLiteral("Označení sekce");
        s.bold = true;
        s.italic = false;
        s.underline = false;
        s.strikeOut = false;
        s.vShift = 0;
        s.backColor = QColor();
        s.color = color;
        s.protectStyle = true;
        s.protectDelete = protectDelete;
        s.noAutoSwitch = true;
        return sheet.findOrAddTextStyle(s);
    };
    LabelStyles out;
    out.section[tsStatic] = style(QColor(0, 0, 128), true);
    out.section[tsRepeat] = style(QColor(128, 0, 0), true);
    out.section[tsTable] = style(QColor(0, 128, 0), true);
    // File sections and the contents label are the two styles without delete protection; included
    // file variables share the file section's style number.
    out.section[tsFile] = style(QColor(128, 0, 128), false);
    out.section[tsText] = style(QColor(0, 0, 255), true);
    out.fileVariable = out.section[tsFile];
    out.contents = style(QColor(0, 128, 128), false);
    return out;
}

LabelInfo SectionBeginLabel(const QString &define, const QString &hint, tTypeSection kind,
                            const LabelStyles &styles)
{
    LabelInfo l;
    l.name = tDefine::GetName(define);
    l.caption = SectionCaption(kind, l.name, false);
    l.tag = define;
    l.hint = QStringLiteral("ZAČÁTEK\r\n") + hint;
    l.kind = lkSection;
    // This flag makes the label a section label for IsSectionLabel and, by its absence, others
    // variable labels. The definition in the tag is what LabelDefine reads back.
    l.protectedStyle = true;
    // The clamp keeps the index inside the five styles: a kind of 7 from a data source would use
    // entry 4.
    l.textStyle = styles.section[qBound(0, int(kind), 4)];
    return l;
}

LabelInfo SectionEndLabel(const QString &define, const QString &hint, tTypeSection kind,
                          const LabelStyles &styles)
{
    // Starting from the begin label gives both the same name, which is what FindSectionPair
    // matches on. The tag is then replaced by the end mark, so the definition itself lives only in
    // the begin label.
    LabelInfo l = SectionBeginLabel(define, hint, kind, styles);
    l.caption = SectionCaption(kind, l.name, true);
    l.tag = kEndTag;
    l.hint = QStringLiteral("KONEC\r\n") + hint;
    return l;
}

LabelInfo VariableLabel(const QString &define, const QString &hint, int textStyle)
{
    const tDefine d(define);
    LabelInfo l;
    l.name = d.Name;
    l.caption = d.VarName();
    l.tag = define;
    l.hint = hint;
    l.kind = lkVariable;
    l.textStyle = textStyle;
    return l;
}

LabelInfo FileVariableLabel(const QString &define, const QString &hint, const LabelStyles &styles)
{
    // The line added to the hint must match kFileHintTail in the commands, which cut it off before
    // editing. The prefix put on the tag marks the label as a file.
    LabelInfo l = VariableLabel(define, hint + QStringLiteral("\rCtrl+Click - otevře soubor k úpravám"),
                                styles.fileVariable);
    l.tag = kFilePrefix + define;
    l.kind = lkFileVariable;
    return l;
}

LabelInfo ContentsLabel(const QString &define, const LabelStyles &styles)
{
    LabelInfo l = VariableLabel(define, QStringLiteral("Obsah protokolu"), styles.contents);
    // The name is fixed, whatever name the definition carries.
    l.name = QStringLiteral("Obsah");
    l.tag = kContentsPrefix + define;
    l.kind = lkContents;
    return l;
}

bool IsSectionLabel(const ItemList &list, int i)
{
    return list.isLabel(i) && list.label(i).protectedStyle;
}

bool IsEndLabel(const ItemList &list, int i)
{
    return IsSectionLabel(list, i) && list.label(i).tag == kEndTag;
}

bool IsVariableLabel(const ItemList &list, int i)
{
    return list.isLabel(i) && !list.label(i).protectedStyle;
}

bool IsPageNumberLabel(const QString &itemName)
{
    return IsPageLabelName(itemName) || IsPageCountLabelName(itemName);
}

QString VariableDefine(const QString &tag)
{
    if (tag.startsWith(kFilePrefix))
        return tag.mid(kFilePrefix.size());
    if (tag.startsWith(kContentsPrefix))
        return tag.mid(kContentsPrefix.size());
    return tag;
}

// For an end label the tag is just the end mark, so callers that want a section's definition pass
// the index of its begin label.
QString LabelDefine(const ItemList &list, int i)
{
    const LabelInfo l = list.label(i);
    return tDefine::GetDefine(l.name, IsSectionLabel(list, i) ? l.tag : VariableDefine(l.tag));
}

// Searches forward from a begin label and backward from an end label, counting up for the same
// sort and down for the other; the partner is where the count reaches 0. With A beginning at 2 and
// 4 and ending at 6 and 9, the count from 2 runs 1, 2, 1, 0 and gives (2, 9). Labels of other
// names are ignored. The result is ordered begin, end, or is (-1, -1) without a partner.
QPair<int, int> FindSectionPair(const ItemList &list, int i)
{
    if (!IsSectionLabel(list, i))
        return {-1, -1};
    const QString name = list.label(i).name;
    const bool end = IsEndLabel(list, i);
    const int step = end ? -1 : 1;
    int counter = 0;
    for (int j = i; j >= 0 && j < list.count(); j += step) {
        if (!IsSectionLabel(list, j) || list.label(j).name != name)
            continue;
        counter += IsEndLabel(list, j) == end ? 1 : -1;
        if (counter == 0)
            return end ? QPair<int, int>(j, i) : QPair<int, int>(i, j);
    }
    return {-1, -1};
}

namespace {

// Finds the nearest repeat or table section still open before place. The item at place is not
// looked at, so a begin label is never its own owner.
int ownerBegin(const ItemList &list, int place, const SectionTypeOf &typeOf)
{
    for (int j = qMin(place, list.count()) - 1; j >= 0; --j) {
        if (!IsSectionLabel(list, j))
            continue;
        if (IsEndLabel(list, j)) {
            const int begin = FindSectionPair(list, j).first;
            // Jumps over a closed section, as it cannot enclose place. With R open from 0, S from
            // 1 to 3 and place 5, the walk goes 4, 3, jumps to 1 and ends at 0.
            if (begin >= 0)
                j = begin;
            continue;
        }
        const tTypeSection kind = typeOf(LabelDefine(list, j));
        if (kind == tsRepeat || kind == tsTable)
            return j;
    }
    return -1;
}

// Passes each item that is not a table to visit, with the list that directly holds it, so the
// index is valid for that list only. Merged cells are entered once, at their own row and column.
template <typename Visit>
void walkCells(const ItemList &list, Visit visit)
{
    for (int i = 0; i < list.count(); ++i) {
        if (list.kind(i) != ItemKind::Table) {
            visit(list, i);
            continue;
        }
        QTextTable *t = list.table(i);
        for (int r = 0; r < t->rows(); ++r)
            for (int c = 0; c < t->columns(); ++c) {
                const QTextTableCell cell = t->cellAt(r, c);
                if (cell.row() == r && cell.column() == c)
                    walkCells(list.cell(i, r, c), visit);
            }
    }
}

} // namespace

QString OwnerSection(const ItemList &list, int place, const SectionTypeOf &typeOf)
{
    const int begin = ownerBegin(list, place, typeOf);
    return begin < 0 ? QString() : LabelDefine(list, begin);
}

// Joins the owners from the innermost outwards: B inside A gives B, a line break, then A. In a
// cell the path is that of the table's place in the parent list. The recursion ends because begin
// is always smaller than place. An outer path equal to this one is not repeated.
QString OwnerPath(const ItemList &list, int place, const SectionTypeOf &typeOf)
{
    if (list.isCell() && list.parentList())
        return OwnerPath(*list.parentList(), list.indexInParent(), typeOf);
    const int begin = ownerBegin(list, place, typeOf);
    if (begin < 0)
        return {};
    QString path = EscapeText(LabelDefine(list, begin));
    const QString outer = OwnerPath(list, begin, typeOf);
    if (!outer.isEmpty() && outer != path)
        path += QStringLiteral("\r\n") + outer;
    return path;
}

// Empties out first, then lists each section name once, in document order, so the first definition
// of a name counts.
void GetSectionsList(const ItemList &list, tDefineList &out, const SectionTypeOf &typeOf)
{
    out.Clear();
    walkCells(list, [&](const ItemList &l, int i) {
        if (!IsSectionLabel(l, i) || IsEndLabel(l, i))
            return;
        const QString name = l.label(i).name;
        if (out.IndexOf(name) >= 0)
            return;
        int index;
        try {
            index = out.Add(LabelDefine(l, i));
        } catch (const Exception &) {
            return; // the definition names a section already listed
        }
        // In a cell without an owner of its own, the table's owner counts.
        QString owner = OwnerSection(l, i, typeOf);
        if (owner.isEmpty() && l.isCell() && l.parentList())
            owner = OwnerSection(*l.parentList(), l.indexInParent(), typeOf);
        if (!owner.isEmpty())
            out.StringList(index)->SetOwnerDef(owner);
    });
}

void GetVariablesList(const ItemList &list, tDefineList &out)
{
    out.Clear();
    walkCells(list, [&](const ItemList &l, int i) {
        if (!IsVariableLabel(l, i))
            return;
        const LabelInfo label = l.label(i);
        if (out.IndexOf(label.name) >= 0)
            return;
        // Listed by the names the user gave them, not by the tag's marks of
        // a file or of the contents place.
        try {
            out.Add(LabelDefine(l, i));
        } catch (const Exception &) {
        }
    });
}

// An end label whose name has not appeared yet means its begin lies outside: "end A, begin A" is
// refused although the counts match. A begin left without its end is found by the check after the
// loop. An empty range counts as balanced.
bool IsBalancedSelection(const ItemList &list, int from, int to)
{
    QHash<QString, int> open;
    for (int i = qMax(0, from); i <= to && i < list.count(); ++i) {
        if (!IsSectionLabel(list, i))
            continue;
        const QString name = list.label(i).name;
        if (IsEndLabel(list, i)) {
            if (!open.contains(name))
                return false;
            --open[name];
        } else {
            ++open[name];
        }
    }
    for (int count : std::as_const(open))
        if (count != 0)
            return false;
    return true;
}

TemplateFileFormat FileFormatByExtension(const QString &fileName, const QString &mainFilter)
{
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == u"rvf")
        return TemplateFileFormat::Native;
    // The filter is tried before the rtf and text checks, so an extension it lists is native even
    // if it is "txt". The lookahead demands the whole extension: "rt" does not match "*.rtf".
    // Escaping keeps special characters in a file name from acting as pattern signs.
    if (!ext.isEmpty()) {
        const QRegularExpression inFilter(QStringLiteral("\\*\\.") + QRegularExpression::escape(ext)
                                              + QStringLiteral("(?![\\w])"),
                                          QRegularExpression::CaseInsensitiveOption);
        if (inFilter.match(mainFilter).hasMatch())
            return TemplateFileFormat::Native;
    }
    if (ext == u"rtf")
        return TemplateFileFormat::Rtf;
    if (ext == u"txt" || ext == u"pas")
        return TemplateFileFormat::Text;
    return TemplateFileFormat::Custom;
}
