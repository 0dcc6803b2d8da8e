/*
 * Checks ItemList, which presents part of a document as a flat list of texts, labels, pictures and
 * tables, by turning such a list into strings and comparing them. The first tests build small
 * documents, delete, replace or insert items by index and compare the outcome with a written list.
 * The later ones keep one list alive while the document is edited behind its back, then compare it
 * with a list newly built from the same document. That comparison includes positions, so a kept
 * list that missed a change or shifted its items wrongly fails.
 */
#include "ItemList.h"
#include "NativeFormat.h"
#include "QtPrinters.h"
#include "RichSamples.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One line per item: kind, text or label name, and its breaks.
QStringList describe(const ItemList &list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i) {
        const RichItem &it = list.item(i);
        QString s;
        switch (it.kind) {
        case ItemKind::Text: s = "text:" + list.text(i); break;
        case ItemKind::Label: s = "label:" + list.label(i).name; break;
        case ItemKind::Picture: s = "picture"; break;
        case ItemKind::Table: s = "table"; break;
        }
        // The marks are appended in a fixed order: a paragraph start on a new page reads " ¶ ⤓".
        // An item without the first mark continues the paragraph of the item before it, and an
        // empty paragraph reads "text: ¶".
        if (it.startsParagraph)
            s += " ¶";
        if (it.lineBreak)
            s += " ↵";
        if (it.pageBreak)
            s += " ⤓";
        out << s;
    }
    return out;
}

LabelInfo labelNamed(const QString &name)
{
    LabelInfo l;
    l.name = name;
    l.caption = name;
    return l;
}

// Paragraphs given as lists of items; "#x" is a label named x.
void fill(RichDocument &doc, const QList<QStringList> &paragraphs)
{
    // The document already has one empty paragraph, so a block is inserted only between the lists.
    // Three lists give three paragraphs, and an empty list leaves an empty one.
    QTextCursor c(doc.body());
    bool first = true;
    for (const QStringList &p : paragraphs) {
        if (!first)
            c.insertBlock();
        first = false;
        for (const QString &item : p) {
            if (item.startsWith('#'))
                doc.insertLabel(c, labelNamed(item.mid(1)));
            else
                doc.insertText(c, item, 0);
        }
    }
}

} // namespace

TEST(ItemList, AddressesEveryKindOfItemInOrder)
{
    RichDocument doc;
    BuildEveryItemDocument(doc);
    const QStringList expected{
        "text:Požární úsek\t12,5\tm ¶", "text:2",
        "text:Začátek  ¶", "label:Místnosti", "text: tučně", "text:nový řádek ↵",
        "picture ¶",
        "text:Na nové stránce ¶ ⤓",
        "text: ¶",          // an empty paragraph the user made before the table
        "table ¶",
        "text:Konec ¶",
    };
    QStringList got = describe(ItemList(doc, RichPart::Body));
    // Line separators within item texts become spaces, so that the expected list can be written
    // with visible characters.
    got.replaceInStrings(QString(QChar::LineSeparator), " ");
    EXPECT_EQ(got, expected);
}

TEST(ItemList, TablesAroundEmptyParagraphsAreItemsOfTheirOwn)
{
    // The document has to have a paragraph before, between and behind its tables even when nothing
    // was typed there. Such empty paragraphs must not show up as items, which is why two tables
    // alone give exactly two.
    struct Case { const char *what; int before; int after; QStringList items; };
    // before/after: paragraphs of text put before and after two tables.
    const Case cases[] = {
        {"tables only", 0, 0, {"table ¶", "table ¶"}},
        {"text around", 1, 1, {"text:a ¶", "table ¶", "table ¶", "text:z ¶"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RichDocument doc;
        QTextCursor cur(doc.body());
        if (c.before)
            doc.insertText(cur, "a", 0);
        doc.insertTable(cur, 1, 1, TableLook());
        // Goes to the paragraph behind the table. The second table, and later the closing text,
        // would otherwise risk landing in a cell.
        cur.movePosition(QTextCursor::End);
        doc.insertTable(cur, 1, 1, TableLook());
        cur.movePosition(QTextCursor::End);
        if (c.after)
            doc.insertText(cur, "z", 0);
        EXPECT_EQ(describe(ItemList(doc, RichPart::Body)), c.items);
    }
}

TEST(ItemList, DeletingKeepsOrRemovesParagraphs)
{
    // The range runs from the first to the last item index, both included. In "two whole
    // paragraphs" the items are a, B, x, E and b, so 1 to 3 removes everything between a and b.
    struct Case { const char *what; QList<QStringList> doc; int from, to; QStringList items; };
    // A paragraph goes away only when all of its items do. Removing a label behind "a" leaves the
    // break before "b" alone, while removing one between "a" and "b" lets the two texts become a
    // single item.
    const Case cases[] = {
        {"label alone in its paragraph", {{"a"}, {"#L"}, {"b"}}, 1, 1, {"text:a ¶", "text:b ¶"}},
        {"label alone in the first paragraph", {{"#L"}, {"b"}}, 0, 0, {"text:b ¶"}},
        {"label alone in the last paragraph", {{"a"}, {"#L"}}, 1, 1, {"text:a ¶"}},
        {"label inside text", {{"a", "#L", "b"}}, 1, 1, {"text:ab ¶"}},
        {"label ending a paragraph", {{"a", "#L"}, {"b"}}, 1, 1, {"text:a ¶", "text:b ¶"}},
        {"two whole paragraphs", {{"a"}, {"#B", "x"}, {"#E"}, {"b"}}, 1, 3,
         {"text:a ¶", "text:b ¶"}},
        {"section inside a paragraph", {{"a", "#B", "x", "#E", "b"}}, 1, 3, {"text:ab ¶"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RichDocument doc;
        fill(doc, c.doc);
        ItemList list(doc, RichPart::Body);
        list.deleteItems(c.from, c.to);
        EXPECT_EQ(describe(list), c.items);
    }
}

TEST(ItemList, DeletingTheLastItemAfterATableKeepsTheRest)
{
    // The paragraph after a table is the last of the document and has no
    // successor to take its place: deleting its only item must not reach back
    // over the table to the start.
    RichDocument doc;
    QTextCursor cur(doc.body());
    doc.insertText(cur, "a", 0);
    doc.insertTable(cur, 1, 1, TableLook());
    cur.movePosition(QTextCursor::End);
    doc.insertText(cur, "z", 0);
    ItemList list(doc, RichPart::Body);
    ASSERT_EQ(describe(list), (QStringList{"text:a ¶", "table ¶", "text:z ¶"}));
    list.deleteItems(2, 2);
    const QStringList left = describe(ItemList(doc, RichPart::Body));
    // Leaves open whether the emptied last paragraph still counts as an item; only the text and
    // the table before it are fixed.
    ASSERT_GE(left.size(), 2);
    EXPECT_EQ(left.mid(0, 2), (QStringList{"text:a ¶", "table ¶"}));
}

TEST(ItemList, ReplacingKeepsTheParagraphBoundariesAround)
{
    RichDocument part;
    fill(part, {{"n1"}, {"n2"}});
    const QByteArray twoParagraphs = NativeFormat::SaveFragment(part);

    // Where the replaced range filled whole paragraphs, the new ones stand alone. Within a
    // paragraph, the first new one joins the text before it and the last joins the text behind it,
    // so "a" and "b" end up in "an1" and "n2b".
    struct Case { const char *what; QList<QStringList> doc; int from, to; QStringList items; };
    const Case cases[] = {
        {"section of whole paragraphs", {{"a"}, {"#B"}, {"x"}, {"#E"}, {"b"}}, 1, 3,
         {"text:a ¶", "text:n1 ¶", "text:n2 ¶", "text:b ¶"}},
        {"section inside a paragraph", {{"a", "#B", "x", "#E", "b"}}, 1, 3,
         {"text:an1 ¶", "text:n2b ¶"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RichDocument doc;
        fill(doc, c.doc);
        ItemList list(doc, RichPart::Body);
        ASSERT_TRUE(list.replaceItems(c.from, c.to, twoParagraphs));
        EXPECT_EQ(describe(list), c.items);
    }
}

TEST(ItemList, CellListsFollowEditsAndKnowTheirTable)
{
    RichDocument doc;
    fill(doc, {{"a"}});
    QTextCursor c(doc.body());
    c.movePosition(QTextCursor::End);
    doc.insertTable(c, 2, 2, TableLook());
    ItemList body(doc, RichPart::Body);
    // The text is item 0 and the table item 1. The paragraph Qt keeps behind the table is empty
    // and does not count.
    ASSERT_EQ(body.count(), 2);
    ItemList cell = body.cell(1, 1, 0);
    EXPECT_TRUE(cell.isCell());
    EXPECT_EQ(cell.indexInParent(), 1);
    // An untouched cell still has one item, the empty text of its only paragraph. The first label
    // inserted takes that item's place.
    EXPECT_EQ(describe(cell), QStringList({"text: ¶"}));

    cell.insertLabel(0, labelNamed("V"));
    // With the last argument true the new label gets a paragraph of its own ahead of V, so both
    // labels are marked as paragraph starts.
    cell.insertLabel(0, labelNamed("S"), true);
    EXPECT_EQ(describe(cell), QStringList({"label:S ¶", "label:V ¶"}));
    // The body's view notices the change made through the cell.
    body.deleteItem(0);
    // Removing the text moves the table from index 1 to 0. The cell list was obtained before that
    // and has to report the new index and still reach its labels.
    EXPECT_EQ(describe(body), QStringList({"table ¶"}));
    EXPECT_EQ(cell.indexInParent(), 0);
    EXPECT_EQ(cell.label(1).name, "V");
    // Changes a copy of the label's fields; the document has the new name only after setLabel.
    LabelInfo renamed = cell.label(1);
    renamed.name = "W";
    cell.setLabel(1, renamed);
    EXPECT_EQ(cell.label(1).name, "W");
}

namespace {

// Kinds, breaks and places: what a view kept across edits must agree on
// with one built afresh.
QStringList placed(const ItemList &list)
{
    // With the positions added, a list whose texts are right but whose later items were not moved
    // along is found out too.
    QStringList out = describe(list);
    for (int i = 0; i < list.count(); ++i)
        out[i] += QStringLiteral(" @%1-%2").arg(list.item(i).start).arg(list.item(i).end);
    return out;
}

// Paragraphs a, b, an empty one, a table, c with a label, d, e.
void fillMixed(RichDocument &doc)
{
    // The empty third paragraph is there on purpose: it starts at position 4, directly before the
    // table, and counts as an item. That gives eight items: a, b, the empty one, the table, c, its
    // label, d and e.
    fill(doc, {{"a"}, {"b"}, {}});
    QTextCursor c(doc.body());
    c.movePosition(QTextCursor::End);
    doc.insertTable(c, 2, 2, TableLook());
    c.movePosition(QTextCursor::End);
    doc.insertText(c, "c", 0);
    doc.insertLabel(c, labelNamed("L"));
    for (const char *p : {"d", "e"}) {
        c.insertBlock();
        doc.insertText(c, p, 0);
    }
}

QTextCursor at(RichDocument &doc, int position)
{
    QTextCursor c(doc.body());
    c.setPosition(position);
    return c;
}

int paragraphOf(RichDocument &doc, const QString &text)
{
    // Goes through the paragraphs in document order, those in cells included, and compares the
    // whole text, so a paragraph with a label matches only if the label's placeholder character is
    // part of the text searched for.
    for (QTextBlock b = doc.body()->begin(); b.isValid(); b = b.next())
        if (b.text() == text)
            return b.position();
    return -1;
}

QTextTable *tableOf(RichDocument &doc)
{
    // Gives the first table at the top level, or null when there is none. A table within a cell is
    // a child of the outer table's frame and is not found here.
    return qobject_cast<QTextTable *>(doc.body()->rootFrame()->childFrames().value(0));
}

} // namespace

TEST(ItemList, AViewKeptAcrossEditsAgreesWithOneBuiltAfresh)
{
    struct Case { const char *what; std::function<void(RichDocument &)> edit; };
    const Case cases[] = {
        {"text typed into the last paragraph", [](RichDocument &d) {
             QTextCursor c = at(d, paragraphOf(d, "e"));
             d.insertText(c, "xy", 0);
         }},
        {"a paragraph split after the table", [](RichDocument &d) {
             // One past the paragraph's start is behind its single letter, so the split leaves "d"
             // whole and adds an empty paragraph after it.
             QTextCursor c = at(d, paragraphOf(d, "d") + 1);
             c.insertBlock();
         }},
        {"text typed into the paragraph after the table", [](RichDocument &d) {
             // Behind the paragraph's first character: the table before it stays as it was.
             QTextCursor c = at(d, tableOf(d)->lastPosition() + 2);
             d.insertText(c, "x", 0);
         }},
        {"the empty paragraph before the table filled", [](RichDocument &d) {
             // The position just before a table's first one is the end of the paragraph in front
             // of it, here the empty one, so the text goes there and not into a cell.
             QTextCursor c = at(d, tableOf(d)->firstPosition() - 1);
             d.insertText(c, "x", 0);
         }},
        {"the paragraph before the empty one removed", [](RichDocument &d) {
             QTextCursor c = at(d, paragraphOf(d, "b"));
             // The selection reaches to the start of the next paragraph, so the break goes with
             // the letter. What follows moves up by 2 characters.
             c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
             c.removeSelectedText();
         }},
        {"the table removed", [](RichDocument &d) {
             QTextTable *t = tableOf(d);
             // The selection has to cover the characters that open and close the table's frame.
             // Reaching only from the first to the last inner position would clear the cells and
             // leave the table standing.
             QTextCursor c = at(d, t->firstPosition() - 1);
             c.setPosition(t->lastPosition() + 1, QTextCursor::KeepAnchor);
             c.removeSelectedText();
         }},
        {"a label put into a cell", [](RichDocument &d) {
             // The table remains one item of the body, but its end and everything behind it move
             // on by the label's character.
             QTextCursor c = tableOf(d)->cellAt(1, 1).firstCursorPosition();
             d.insertLabel(c, labelNamed("V"));
         }},
        {"a page break before the last paragraph", [](RichDocument &d) {
             QTextCursor c = at(d, paragraphOf(d, "e"));
             RichDocument::setPageBreakBefore(c, true);
         }},
        {"a page break before the table", [](RichDocument &d) {
             QTextTable *t = tableOf(d);
             // A table carries its page break in its own format and not in a paragraph, so this
             // change touches no text at all.
             QTextTableFormat f = t->format();
             f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
             t->setFormat(f);
         }},
        {"a table after the last paragraph", [](RichDocument &d) {
             QTextCursor c(d.body());
             c.movePosition(QTextCursor::End);
             d.insertTable(c, 1, 1, TableLook());
         }},
        {"edits late and early in one step", [](RichDocument &d) {
             QTextCursor c = at(d, paragraphOf(d, "e"));
             // Within an edit block Qt reports both changes together when the block ends. The
             // later place is edited first, so the label then put in at the start also moves text
             // that was only just inserted.
             c.beginEditBlock();
             d.insertText(c, "late", 0);
             QTextCursor early = at(d, 0);
             d.insertLabel(early, labelNamed("E"));
             c.endEditBlock();
         }},
        {"an early edit followed by more than the view remembers", [](RichDocument &d) {
             QTextCursor c = at(d, 0);
             c.insertBlock();
             // Each of the 1500 insertions is a change of its own, and the kept list is not read
             // in between. It therefore has to catch up with all of them at once, the early one at
             // the start included.
             QTextCursor end(d.body());
             for (int k = 0; k < 1500; ++k) {
                 end.movePosition(QTextCursor::End);
                 d.insertText(end, "z", 0);
             }
         }},
        {"text taken out before the empty paragraph and typed after the table in one step", [](RichDocument &d) {
             // What follows the table moves by what both changes made together.
             QTextCursor c = at(d, paragraphOf(d, "b"));
             c.beginEditBlock();
             c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
             c.removeSelectedText();
             // Looked up after the removal, so the position is already the shifted one. The
             // removal takes away 2 characters and the insertion adds 6: the table and "d" move
             // back by 2, while "e" ends up 4 further on.
             QTextCursor after = at(d, paragraphOf(d, "d"));
             d.insertText(after, "longer", 0);
             c.endEditBlock();
         }},
        {"a paragraph put before the empty one and the table", [](RichDocument &d) {
             QTextCursor c = at(d, tableOf(d)->firstPosition() - 1);
             c.insertBlock();
             d.insertText(c, "new", 0);
         }},
        {"a label's format changed through a cursor", [](RichDocument &d) {
             // A label takes up one placeholder character in the paragraph's text. Stepping over
             // "c" and selecting the next character hits just the label, so only its format
             // changes while every position stays the same.
             QTextCursor c = at(d, paragraphOf(d, QStringLiteral("c") + QChar::ObjectReplacementCharacter) + 1);
             c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
             QTextCharFormat f;
             f.setProperty(RichProperty::LabelName, QStringLiteral("Jiný"));
             c.mergeCharFormat(f);
         }},
        {"everything cleared and written anew", [](RichDocument &d) {
             // Nothing the kept list knew is left after this, and it has to end up with the two
             // new items alone.
             d.body()->clear();
             fill(d, {{"n"}, {"#M"}});
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RichDocument doc;
        fillMixed(doc);
        ItemList kept(doc, RichPart::Body);
        ASSERT_EQ(kept.count(), 8) << describe(kept).join(" | ").toStdString();
        // The view has read its labels before the edit.
        ASSERT_EQ(describe(kept), describe(ItemList(doc, RichPart::Body)));
        // The edit goes through the document and not through the list, which has to notice it by
        // itself.
        c.edit(doc);
        EXPECT_EQ(placed(kept), placed(ItemList(doc, RichPart::Body)));
        EXPECT_EQ(describe(kept), describe(ItemList(doc, RichPart::Body)));
        // And once more after a further edit at the very end.
        QTextCursor end(doc.body());
        // The comparisons above have brought the list up to date, so this checks that it can
        // follow another change from that state.
        end.movePosition(QTextCursor::End);
        doc.insertText(end, "!", 0);
        EXPECT_EQ(placed(kept), placed(ItemList(doc, RichPart::Body)));
    }
}

// The generator renames labels (the contents' anchors) while an edit of the
// whole table of contents is still open, when the view cannot yet know of
// the change: it reads the label it renamed anew.
TEST(ItemList, ALabelSetWhileAnEditIsOpenReadsItsNewFields)
{
    RichDocument doc;
    fill(doc, {{"a", "#L"}, {"#M"}});
    ItemList list(doc, RichPart::Body);
    ASSERT_EQ(list.label(1).name, "L");
    // While this block is open, Qt holds back the document's change notifications, so the list
    // cannot rely on them for the label it sets below.
    QTextCursor batch(doc.body());
    batch.beginEditBlock();
    LabelInfo renamed = list.label(1);
    renamed.tag = QStringLiteral("nový");
    list.setLabel(1, renamed);
    EXPECT_EQ(list.label(1).tag, "nový");
    // A label further on must still read correctly, so setting one may not disturb the others.
    EXPECT_EQ(list.label(2).name, "M");
    batch.endEditBlock();
    // Once the block is closed the notification arrives, and handling it must not bring the old
    // tag back.
    EXPECT_EQ(list.label(1).tag, "nový");
    EXPECT_EQ(describe(list), describe(ItemList(doc, RichPart::Body)));
}

// A view rebuilds only around a change and moves what follows: each place of a
// document with tables side by side, one table in another's cell and
// paragraphs between them, edited in turn, keeps it agreeing with a view
// built afresh.
TEST(ItemList, AViewKeptAcrossEditsAroundNeighbouringAndNestedTablesAgreesWithOneBuiltAfresh)
{
    RichDocument doc;
    fill(doc, {{"a"}});
    QTextCursor c(doc.body());
    c.movePosition(QTextCursor::End);
    doc.insertTable(c, 1, 2, TableLook());
    c.movePosition(QTextCursor::End);
    doc.insertTable(c, 1, 1, TableLook());
    // The inner table goes into the second cell of the first of the two neighbouring tables, so
    // edits are tried at two depths.
    QTextCursor inCell = tableOf(doc)->cellAt(0, 1).firstCursorPosition();
    doc.insertTable(inCell, 1, 1, TableLook());
    c.movePosition(QTextCursor::End);
    doc.insertText(c, "z", 0);
    c.insertBlock();
    doc.insertText(c, "w", 0);

    ItemList kept(doc, RichPart::Body);
    ASSERT_EQ(placed(kept), placed(ItemList(doc, RichPart::Body)));
    // Counts the paragraphs in cells and those between tables as well. Typing a letter adds no
    // paragraph, so the numbers stay valid throughout the loop.
    const int blocks = doc.body()->blockCount();
    for (int n = 0; n < blocks; ++n) {
        for (const bool atEnd : {false, true}) {
            SCOPED_TRACE(QStringLiteral("paragraph %1, %2").arg(n).arg(atEnd ? "end" : "start").toStdString());
            QTextCursor e(doc.body()->findBlockByNumber(n));
            if (atEnd)
                e.movePosition(QTextCursor::EndOfBlock);
            // The letters add up in the same document, so each round starts from a list that has
            // already followed all the earlier ones. Typing into the empty paragraph between the
            // tables also turns it into an item, so the number of items grows on the way.
            doc.insertText(e, "x", 0);
            EXPECT_EQ(placed(kept), placed(ItemList(doc, RichPart::Body)));
        }
    }
    // A table taken out between two paragraphs, then one put in after the last.
    QTextTable *first = tableOf(doc);
    QTextCursor cut(doc.body());
    // The same span as in the removal case above, from the end of the paragraph before the table
    // to the start of the one behind it. The nested table goes with the outer one.
    cut.setPosition(first->firstPosition() - 1);
    cut.setPosition(first->lastPosition() + 1, QTextCursor::KeepAnchor);
    cut.removeSelectedText();
    EXPECT_EQ(placed(kept), placed(ItemList(doc, RichPart::Body)));
    QTextCursor end(doc.body());
    end.movePosition(QTextCursor::End);
    doc.insertTable(end, 2, 1, TableLook());
    EXPECT_EQ(placed(kept), placed(ItemList(doc, RichPart::Body)));
}
