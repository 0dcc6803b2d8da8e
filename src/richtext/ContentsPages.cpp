/*
 * Puts page numbers into a table of contents after the body has been laid out. Each number starts
 * as a placeholder label of one character that carries its entry's tag, text style and page shift.
 * Numbers matches the placeholders with the headings anchored under the same entry and asks the
 * caller for their pages; Fill then swaps the placeholders for text, looking each number up by
 * tag. Numbers has to run before Fill, which takes its result.
 */
#include "ContentsPages.h"

#include "ContentsTags.h"
#include "RichDocument.h"
#include "RichLabel.h"
#include "RichStyles.h"

#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

namespace {

bool isPlaceholder(const QTextCharFormat &f)
{
    // Other labels may be painted later too; the shift property is what marks a contents number.
    return IsPaintedLater(f) && f.hasProperty(RichProperty::ContentsPageShift);
}

// Formats are few beside the runs of a long report: the runs are told apart
// by the index of their format.
template <typename Visit>
void forEachCharFormat(QTextDocument *body, Visit visit)
{
    const QList<QTextFormat> formats = body->allFormats();
    for (int i = 0; i < formats.size(); ++i)
        if (formats[i].isCharFormat())
            visit(i, formats[i].toCharFormat());
}

// The positions of the numbers waiting in the body, or only the first. A
// format stays with the document after its last run is gone: the runs say
// whether a number waits.
QList<int> placeholderPositions(QTextDocument *body, bool onlyTheFirst)
{
    QSet<int> placeholders;
    forEachCharFormat(body, [&](int index, const QTextCharFormat &f) {
        if (isPlaceholder(f))
            placeholders.insert(index);
    });
    QList<int> out;
    if (placeholders.isEmpty())
        return out;
    for (QTextBlock b = body->begin(); b.isValid(); b = b.next())
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment run = it.fragment();
            if (!placeholders.contains(run.charFormatIndex()))
                continue;
            // A run may hold several characters of one format, so each gets its own position: a
            // run at 120 of length 2 gives 120 and 121.
            for (int k = 0; k < run.length(); ++k)
                out << run.position() + k;
            if (onlyTheFirst)
                return out;
        }
    return out;
}

} // namespace

namespace ContentsPages {

QTextCharFormat Placeholder(const QTextCharFormat &numberFormat, int textStyle, int entry, int shift)
{
    LabelInfo label;
    label.caption = QStringLiteral("?");
    // The entry number travels in the tag, from which Numbers reads it back; the text style is
    // kept for Fill.
    label.tag = ObsahTag::Cislo + QString::number(entry);
    label.textStyle = textStyle;
    QTextCharFormat f = PaintedLaterFormat(numberFormat, label);
    f.setProperty(RichProperty::ContentsPageShift, shift);
    return f;
}

bool Waiting(QTextDocument *body)
{
    return !placeholderPositions(body, true).isEmpty();
}

QHash<QString, QString> Numbers(QTextDocument *body, const std::function<int(int position)> &pageOf)
{
    struct Pending
    {
        QString tag;
        int shift;
    };
    QHash<int, Pending> waiting; // by entry
    QHash<int, int> anchors;     // entry by format index
    QHash<QString, QString> out;
    // A heading's format may come before or after its placeholder's in the list, so this pass only
    // collects both sides and the walk below pairs them.
    forEachCharFormat(body, [&](int index, const QTextCharFormat &f) {
        if (isPlaceholder(f)) {
            const QString tag = f.property(RichProperty::LabelTag).toString();
            const int entry = ObsahTag::EntryNumber(tag, ObsahTag::Cislo);
            if (entry >= 0)
                waiting.insert(entry, {tag, f.intProperty(RichProperty::ContentsPageShift)});
            // The default for an entry whose heading is not found in the body.
            out.insert(tag, QStringLiteral("?"));
            return;
        }
        // A heading's run can itself be a label, which keeps its tag under another property than
        // plain text does.
        const int entry = ObsahTag::EntryNumber(
            f.property(IsLabelFormat(f) ? RichProperty::LabelTag : RichProperty::RunTag).toString(), ObsahTag::Anchor);
        if (entry >= 0)
            anchors.insert(index, entry);
    });
    // An entry's page is that of the first run of its heading.
    QSet<int> found;
    // Only entries with a placeholder enter found, so equal sizes mean that all have their page
    // and the rest of the body can be skipped.
    for (QTextBlock b = body->begin(); b.isValid() && found.size() < waiting.size(); b = b.next())
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment run = it.fragment();
            const auto anchor = anchors.constFind(run.charFormatIndex());
            if (anchor == anchors.constEnd() || found.contains(*anchor))
                continue;
            const auto number = waiting.constFind(*anchor);
            if (number == waiting.constEnd())
                continue;
            found.insert(*anchor);
            // With the heading on page 5 and a shift of 2, the entry reads "7".
            out.insert(number->tag, QString::number(pageOf(run.position()) + number->shift));
        }
    return out;
}

void Fill(RichDocument &document, const QHash<QString, QString> &numbers)
{
    QTextDocument *body = document.body();
    const QList<int> positions = placeholderPositions(body, false);
    if (positions.isEmpty())
        return;
    QTextCursor c(body);
    // The edit block makes all replacements a single undo step.
    c.beginEditBlock();
    // From the end, so that the positions before each number stand.
    for (auto it = positions.crbegin(); it != positions.crend(); ++it) {
        c.setPosition(*it);
        c.setPosition(*it + 1, QTextCursor::KeepAnchor);
        // The cursor gives the format of the character before it, here the selected placeholder;
        // it must be read before insertText replaces the selection.
        const LabelInfo label = LabelOf(c.charFormat());
        QTextCharFormat text = document.styles().charFormat(label.textStyle);
        text.setProperty(RichProperty::RunTag, label.tag);
        c.insertText(numbers.value(label.tag, QStringLiteral("?")), text);
    }
    c.endEditBlock();
}

} // namespace ContentsPages
