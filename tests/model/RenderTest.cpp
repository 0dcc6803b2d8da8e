/*
 * Feeds the tTisk markup writer lines with caret codes and tabs, then reads what it left in the
 * RichDocument, through ItemList or straight from the Qt text document. The Protocol fixture joins
 * a document, its style sheet and a writer that has already begun the document; the tests of the
 * paused layout build these by hand, to choose when BeginDoc runs. Tables are written in the order
 * OpenHead, AddHeadLine, CloseHead, AddLine, CloseTable, and some tests leave out the last step on
 * purpose. The functions that share out column widths are called directly with numbers, without a
 * document.
 */
#include "ItemList.h"
#include "markup/ProtocolStyles.h"
#include "QtPrinters.h"
#include "RichPaint.h"
#include "TableBorders.h"
#include "markup/Tisk.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

struct Protocol
{
    RichDocument doc;
    // Declared after doc, so the writer is built on a live document and destroyed before it.
    tTisk tisk{&doc};

    Protocol()
    {
        // The style numbers the tests compare, such as 1 for ^1, are looked up in this sheet.
        // BeginDoc comes last, and from there on the document's layout is paused.
        doc.styles() = ProtocolStyleSheet();
        tisk.Clear();
        tisk.BeginDoc();
    }

    // Builds a new list on each call; the tests call it once their lines are written.
    ItemList body() { return ItemList(doc, RichPart::Body); }
    // Goes from the item's style number to the style in the document's own sheet, so a test can
    // ask for a size or a font and not just for the number.
    const TextStyle &style(const ItemList &list, int i) { return doc.styles().textStyle(list.textStyle(i)); }

    // Items as "text@style" or "[label]", paragraphs started with "¶ ".
    QStringList items(const ItemList &list)
    {
        QStringList out;
        for (int i = 0; i < list.count(); ++i) {
            QString s = list.item(i).startsParagraph ? QStringLiteral("¶ ") : QString();
            // The table is ruled out first, so a table item does not reach the label and text
            // reads below; it is written without a style number.
            if (list.kind(i) == ItemKind::Table)
                s += "table";
            else if (list.isLabel(i))
                s += "[" + list.label(i).name + "]@" + QString::number(list.textStyle(i));
            else
                s += list.text(i) + "@" + QString::number(list.textStyle(i));
            out << s;
        }
        return out;
    }

    // Searches the top-level items of the body and gives null when there is no table. Callers
    // assert the result before using it, and one test expects the null.
    QTextTable *firstTable()
    {
        ItemList b = body();
        for (int i = 0; i < b.count(); ++i)
            if (b.kind(i) == ItemKind::Table)
                return b.table(i);
        return nullptr;
    }
};

// Gives the table's place among all items, which is what ItemList::cell takes, not a count of
// tables. A body that begins with a table gives 0, one without a table gives -1.
int tableIndex(const ItemList &list)
{
    for (int i = 0; i < list.count(); ++i)
        if (list.kind(i) == ItemKind::Table)
            return i;
    return -1;
}

} // namespace

TEST(Render, LinesBecomeParagraphsInTheirStyles)
{
    // A style code stays in force across lines: ^1 reaches the second line and even the empty
    // third one, which still makes a paragraph, until ^N returns to style 0. In the last line ^^
    // writes one caret and ^Q the gap before x.
    Protocol p;
    p.tisk.AddLine("^1Výsledky výpočtu:");
    p.tisk.AddLine("pokračuje stylem 1");
    p.tisk.AddLine("");
    p.tisk.AddLine("^NA^^B ^Qx");
    EXPECT_EQ(p.items(p.body()), QStringList({"¶ Výsledky výpočtu:@1", "¶ pokračuje stylem 1@1",
                                              "¶ @1", "¶ A^B x@0"}));
}

TEST(Render, SymbolStyleWritesGreekLetters)
{
    // Changing the style splits the line into items, here three, of which the first alone starts
    // the paragraph. The Latin t and g are stored as the letters τ and γ, so the text read back is
    // Greek already.
    Protocol p;
    p.tisk.AddLine("^5t^0 = 5 min, ^5g^0");
    const ItemList b = p.body();
    EXPECT_EQ(p.items(b), QStringList({"¶ τ@5", " = 5 min, @0", "γ@5"}));
    EXPECT_EQ(p.style(b, 0).fontName, "Symbol");
}

TEST(Render, SuperAndSubscriptAreSmallerAndShifted)
{
    // The code ^+ or ^- opens the shift and ^# ends it, so each line falls into the text before,
    // the shifted text at index 1 and the text after. The size depends on the style around it: 6
    // in style 0, 4 under ^3.
    struct Case { const char *line; const char *shifted; int vShift; double size; const char *after; };
    const Case cases[] = {
        {"kg.m^+-2^# dál", "-2", kSuperscriptShift, 6, " dál"},
        {"p^-vyp^#=3", "vyp", kSubscriptShift, 6, "=3"},
        {"^3t^-e^#x", "e", kSubscriptShift, 4, "x"},
        {"a^+^+2^#b", "2", kSuperscriptShift, 6, "b"},   // a second "^+" keeps the shifted style
    };
    for (const Case &c : cases) {
        // All cases share the assertions below, so the trace tells which line failed.
        SCOPED_TRACE(c.line);
        Protocol p;
        p.tisk.AddLine(c.line);
        const ItemList b = p.body();
        // Asserted because items 1 and 2 are read next. For the line with the second ^+ the count
        // also shows that the repeated code opened no fourth item.
        ASSERT_EQ(b.count(), 3);
        EXPECT_EQ(b.text(1), c.shifted);
        EXPECT_EQ(p.style(b, 1).vShift, c.vShift);
        EXPECT_EQ(p.style(b, 1).size, c.size);
        EXPECT_EQ(b.text(2), c.after);
        EXPECT_EQ(b.textStyle(2), b.textStyle(0)) << "back to the style before the shift";
    }
}

TEST(Render, EmphasisAndAlignmentCodes)
{
    Protocol p;
    p.tisk.AddLine("^CNázev:^B tučně^B zpět^I kurzíva");
    p.tisk.AddLine("další řádek");
    const ItemList b = p.body();
    ASSERT_EQ(b.count(), 5);
    EXPECT_FALSE(p.style(b, 0).bold);
    EXPECT_TRUE(p.style(b, 1).bold);
    EXPECT_EQ(b.textStyle(2), 0);
    EXPECT_TRUE(p.style(b, 3).italic);
    EXPECT_EQ(p.doc.styles().paraStyle(b.paraStyle(0)).alignment, Qt::AlignHCenter);
    EXPECT_EQ(b.paraStyle(4), 0) << "the next line starts left again";
    EXPECT_TRUE(p.style(b, 4).italic) << "the text style carries over";

    Protocol q;
    // Style 1 is bold by itself, so the first ^B in the line turns bold off instead of on, while
    // the underline of the style stays.
    q.tisk.AddLine("^1Nadpis^B bez tučného");
    const ItemList c = q.body();
    EXPECT_TRUE(q.style(c, 0).bold);
    EXPECT_FALSE(q.style(c, 1).bold) << "^1 makes the bold flag follow the style";
    EXPECT_TRUE(q.style(c, 1).underline);
}

// Laying a long protocol out after every cell made it take minutes: it is
// written without a layout, and has it again when it is done.
TEST(Render, TheProtocolIsWrittenWithoutALayoutAndHasItWhenDone)
{
    // The fixture has called BeginDoc already, so the layout is paused before the first line is
    // added.
    Protocol p;
    EXPECT_TRUE(IsLayoutPaused(p.doc.body()));
    p.tisk.AddLine("Požární zatížení\t45,3\tkg.m^+-2^#");
    p.tisk.EndDoc();
    EXPECT_FALSE(IsLayoutPaused(p.doc.body()));
    // The size comes from the layout, so a height above zero shows that the text was really laid
    // out and not just that the pause mark is gone.
    EXPECT_GT(p.doc.body()->documentLayout()->documentSize().height(), 0);

    // A document its owner paused stays so: the owner gives the layout back.
    RichDocument own;
    own.styles() = ProtocolStyleSheet();
    // This object holds the pause until the end of the test, so both EndDoc and the end of the
    // writer happen while the owner still wants no layout.
    const LayoutPause pause(own, false);
    {
        tTisk t(&own);
        t.BeginDoc();
        t.AddLine("Text");
        t.EndDoc();
        EXPECT_TRUE(IsLayoutPaused(own.body()));
    }
    // The writer is gone by now; its end must not lift a pause that it did not set.
    EXPECT_TRUE(IsLayoutPaused(own.body()));
}

// A table written outside BeginDoc and EndDoc was laid out again for every
// row, seconds for one table of the standard: it is filled without a layout
// and has it back when it closes, or when its writer goes with it open; a
// document paused by BeginDoc or by its owner stays paused.
TEST(Render, ATableWrittenOutsideTheDocumentIsLaidOutWhenItCloses)
{
    // Leaves the table open with its head and one body row, so each block below can choose what
    // happens next: closing, losing the writer, or beginning the document.
    const auto openTable = [](tTisk &t) {
        t.OpenHead({MakeTab(20), MakeTab(20)}, 1);
        t.AddHeadLine("Konstrukce\tREI");
        t.CloseHead();
        t.AddLine("Stěna\t30");
    };
    {
        RichDocument doc;
        doc.styles() = ProtocolStyleSheet();
        tTisk t(&doc);
        // BeginDoc has not run here, so a plain line leaves the layout working; the pause comes
        // with the table.
        t.AddLine("Před tabulkou");
        EXPECT_FALSE(IsLayoutPaused(doc.body()));
        openTable(t);
        EXPECT_TRUE(IsLayoutPaused(doc.body())) << "no layout while the rows come in";
        t.AddLine("Strop\t45");
        t.CloseTable();
        EXPECT_FALSE(IsLayoutPaused(doc.body()));
        QTextTable *table = nullptr;
        // Takes the first table among the child frames; the cast gives null for a frame that is
        // not a table, and the condition keeps a table once found.
        for (QTextFrame *f : doc.body()->rootFrame()->childFrames())
            table = table ? table : qobject_cast<QTextTable *>(f);
        ASSERT_TRUE(table);
        EXPECT_EQ(table->rows(), 3);
        // A laid table has a height, so this fails if the layout was given back without covering
        // the rows.
        EXPECT_GT(doc.body()->documentLayout()->frameBoundingRect(table).height(), 0);
    }
    {
        RichDocument doc;
        doc.styles() = ProtocolStyleSheet();
        {
            // The inner block ends the writer while the document lives on, with CloseTable not
            // called.
            tTisk t(&doc);
            openTable(t);
        }
        EXPECT_FALSE(IsLayoutPaused(doc.body())) << "the writer went with its table open";
    }
    {
        RichDocument doc;
        doc.styles() = ProtocolStyleSheet();
        tTisk t(&doc);
        openTable(t);
        // The table has paused the layout already when the document begins. The pause then passes
        // to the document, so CloseTable must leave it and EndDoc lift it.
        t.BeginDoc();
        t.CloseTable();
        EXPECT_TRUE(IsLayoutPaused(doc.body())) << "BeginDoc keeps it until EndDoc";
        t.EndDoc();
        EXPECT_FALSE(IsLayoutPaused(doc.body()));
    }
    {
        RichDocument own;
        own.styles() = ProtocolStyleSheet();
        // The owner's pause is older than the table, so neither CloseTable nor the end of the
        // writer may lift it.
        const LayoutPause pause(own, false);
        {
            tTisk t(&own);
            openTable(t);
            t.CloseTable();
            EXPECT_TRUE(IsLayoutPaused(own.body()));
        }
        EXPECT_TRUE(IsLayoutPaused(own.body())) << "the owner gives the layout back";
    }
}

TEST(Render, ValueLinesGetDotLeaders)
{
    Protocol p;
    p.tisk.AddLine("Požární zatížení\t45,3\tkg.m^+-2^#");
    // Leader positions depend on the width of the page, so it is set before they are asked for.
    p.doc.body()->setTextWidth(640);
    const QList<LeaderSegment> leaders = TabLeaderSegments(p.doc.body());
    ASSERT_EQ(leaders.size(), 1) << "only the value tab has a leader";
    EXPECT_EQ(leaders[0].leader, TabLeader::Dotted);
    // The bounds are wide because exact positions follow the font's metrics: the dots must cover a
    // real gap, yet end well before the right edge at 640.
    EXPECT_GT(leaders[0].line.length(), 100);
    EXPECT_LT(leaders[0].line.x2(), 500);
}

TEST(Render, TableWidthsAndHead)
{
    Protocol p;
    // The relative widths add up to 76. Of 604 pixels, 16/76 is 127,2, 10/76 is 79,5 and 20/76 is
    // 158,9. The widths 127, four times 79 and 159 make 602, and the missing 2 go to the widest
    // column, which gets 161.
    p.tisk.OpenHead({MakeTab(16), MakeTab(10, tbaRight), MakeTab(10, tbaCenter), MakeTab(10, tbaDecimal),
                     MakeTab(10, tbaWordBar), MakeTab(20)}, 2);
    // The three head lines share one table row: each adds a paragraph to the cells where its field
    // has text, and an empty field adds nothing. So the first cell holds "Místnost" and "[-]",
    // with no blank paragraph between them.
    p.tisk.AddHeadLine("Místnost\tA\tB\tC\tD\tE");
    p.tisk.AddHeadLine("\tm2");
    p.tisk.AddHeadLine("[-]\t\t\t\t\tx");
    p.tisk.CloseHead();
    // Eight fields for six columns: the last two have no cell to go to.
    p.tisk.AddLine("^3r1\t1\t2\t3\t4\t5\tnavíc\tnavíc");
    p.tisk.AddLine("———");
    // A line of nothing but a line break adds no row either; with it counted the table would have
    // four rows.
    p.tisk.AddLine("\r\n");
    p.tisk.AddLine("^3r2\t1");
    p.tisk.CloseTable();
    p.tisk.AddLine("Za tabulkou");

    const ItemList b = p.body();
    // The renderer ends a table with a paragraph break and the builder adds an empty line.
    ASSERT_EQ(b.count(), 4);
    EXPECT_EQ(p.items(b).first(), "¶ table");
    EXPECT_EQ(b.text(1) + b.text(2), "");
    // The ^3 set inside the table rows is still in force for the line written after the table.
    EXPECT_EQ(p.items(b).last(), "¶ Za tabulkou@3");
    QTextTable *t = p.firstTable();
    ASSERT_TRUE(t);
    ASSERT_EQ(t->columns(), 6);
    EXPECT_EQ(t->rows(), 3) << "head and two body rows; the em-dash line adds none";
    QList<int> widths;
    for (const QTextLength &l : t->format().columnWidthConstraints())
        widths << int(l.rawValue());
    // The page's text, 160 mm between the default margins, is 604 pixels wide.
    EXPECT_EQ(widths, QList<int>({127, 79, 79, 79, 79, 161}));
    EXPECT_EQ(t->format().width().rawValue(), 604);

    for (int c = 0; c < 6; ++c) {
        // OpenHead was asked for two rows, so row 2 was added while writing and did not get its
        // format when the table was made.
        const QTextTableCellFormat added = t->cellAt(2, c).format().toTableCellFormat();
        EXPECT_EQ(added.topBorder(), 1) << "rows added for the body keep the cell borders";
        EXPECT_EQ(added.topBorderBrush().color(), QColor(Qt::gray));
        const QTextTableCellFormat head = t->cellAt(0, c).format().toTableCellFormat();
        EXPECT_EQ(head.background().color(), QColor(192, 192, 192));
        // The head cells carry the column's width as a property too, and it must agree with the
        // width the table uses.
        EXPECT_EQ(head.property(RichProperty::CellBestWidth).toInt(), widths[c]);
        EXPECT_EQ(head.verticalAlignment(), QTextCharFormat::AlignMiddle);
        // The grey ground belongs to the head; the first body row must not take it over.
        EXPECT_FALSE(t->cellAt(1, c).format().hasProperty(QTextFormat::BackgroundBrush));
    }
    const int ti = tableIndex(b);
    EXPECT_EQ(p.items(b.cell(ti, 0, 0)), QStringList({"¶ Místnost@2", "¶ [-]@2"}));
    const ItemList unit = b.cell(ti, 0, 1);
    // The unit m2 is split into "m" and a raised "2". The number of the raised style is not fixed,
    // so it is taken from the item, and the next check looks at what that style does.
    EXPECT_EQ(p.items(unit), QStringList({"¶ A@2", "¶ m@2", "2@" + QString::number(unit.textStyle(2))}));
    EXPECT_EQ(p.style(unit, 2).vShift, kSuperscriptShift) << "head lines get the print substitutions";
    EXPECT_EQ(p.items(b.cell(ti, 1, 5)), QStringList({"¶ 5@3"})) << "surplus fields are dropped";
    EXPECT_EQ(p.items(b.cell(ti, 2, 0)), QStringList({"¶ r2@3"}));

    // Column alignment numbers choose the paragraph style; the decimal and
    // bar alignments fall back to left and right.
    const Qt::Alignment expected[6] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter,
                                       Qt::AlignLeft, Qt::AlignRight, Qt::AlignLeft};
    for (int c = 0; c < 6; ++c) {
        const ItemList cell = b.cell(ti, 1, c);
        EXPECT_EQ(p.doc.styles().paraStyle(cell.paraStyle(0)).alignment, expected[c]) << c;
    }
}

// The borders of rows added one by one are laid once, when the table is
// complete; a table the protocol does not close gets them all the same:
// the row that was last gives up its bottom edge to the row under it.
TEST(Render, RowsAddedToATableNeverClosedGetTheirBorders)
{
    // Ways for a table to be left behind without its own CloseTable. Each function runs after the
    // last row is added and before EndDoc.
    const std::pair<const char *, std::function<void(tTisk &)>> endings[] = {
        {"the protocol ends", [](tTisk &) {}},
        {"the next table begins", [](tTisk &t) {
             t.OpenHead({MakeTab(20)}, 1);
             t.AddHeadLine("Další");
             t.CloseHead();
             t.CloseTable();
         }},
    };
    for (const auto &[when, end] : endings) {
        Protocol p;
        p.tisk.OpenHead({MakeTab(20), MakeTab(20)}, 1);
        p.tisk.AddHeadLine("Konstrukce\tREI");
        p.tisk.CloseHead();
        p.tisk.AddLine("Stěna\t30");
        p.tisk.AddLine("Strop\t45");
        end(p.tisk);
        p.tisk.EndDoc();
        // In the second case the document holds two tables; the first is the one left open, and
        // the search stops at it.
        QTextTable *table = p.firstTable();
        ASSERT_TRUE(table) << when;
        ASSERT_EQ(table->rows(), 3) << when;
        for (int c = 0; c < 2; ++c) {
            // Two neighbouring rows would otherwise both draw the line between them: rows 0 and 1
            // leave it to the top border of the row below, and row 2 has nobody below it.
            for (int r = 0; r < 2; ++r)
                EXPECT_EQ(table->cellAt(r, c).format().toTableCellFormat().bottomBorder(), 0)
                    << when << ": row " << r << " column " << c << " has the row under it";
            const QTextTableCellFormat last = table->cellAt(2, c).format().toTableCellFormat();
            EXPECT_EQ(last.bottomBorder(), 1) << when << ": column " << c;
            EXPECT_EQ(last.topBorder(), 1) << when << ": column " << c;
        }
    }
}

// Rows are set up as they will most likely be laid and the table is laid
// when it closes: whatever the rows, the table comes out as one laid anew,
// after a caption spanning its row, without a premade body row, and with
// premade rows left empty.
TEST(Render, ProtocolTablesComeOutAsTablesLaidAnew)
{
    struct Case
    {
        const char *name;
        // Counts the rows made when the table opens, the head among them: 1 leaves no body row
        // ready, 5 leaves four, of which the unused ones must be gone at the end.
        int headLines;
        QStringList rows;
    };
    const Case cases[] = {
        {"body rows", -1, {"^3a\t1\t2", "^3b\t3\t4", "^3c\t5\t6"}},
        {"a caption between rows", -1, {"^3a\t1\t2", "^>^2Skupina", "^3b\t3\t4", "^3c\t5\t6"}},
        {"a caption first", -1, {"^>^2Skupina", "^3b\t3\t4"}},
        {"a caption last", -1, {"^3a\t1\t2", "^>^2Skupina"}},
        {"no premade body row", 1, {"^3a\t1\t2", "^3b\t3\t4"}},
        {"premade rows left empty", 5, {"^3a\t1\t2"}},
        {"premade rows all used and more", 3, {"^3a\t1\t2", "^3b\t3\t4", "^3c\t5\t6", "^3d\t7\t8"}},
    };
    for (const Case &c : cases) {
        Protocol p;
        p.tisk.OpenHead({MakeTab(20), MakeTab(10, tbaCenter), MakeTab(10, tbaRight)}, c.headLines);
        p.tisk.AddHeadLine("Název\tA\tB");
        p.tisk.CloseHead();
        for (const QString &row : c.rows)
            p.tisk.AddLine(row);
        p.tisk.CloseTable();
        p.tisk.EndDoc();
        QTextTable *table = p.firstTable();
        ASSERT_TRUE(table) << c.name;
        // The head is one row, and a caption counts as one row as well, although it spans the
        // columns.
        EXPECT_EQ(table->rows(), 1 + c.rows.size()) << c.name;
        // Takes a copy of the properties of all cells, row by row. A caption's merged cell is met
        // once for each column it covers, which does no harm as both lists repeat it alike.
        const auto formats = [table] {
            QList<QMap<int, QVariant>> out;
            for (int r = 0; r < table->rows(); ++r)
                for (int col = 0; col < table->columns(); ++col)
                    out << table->cellAt(r, col).format().properties();
            return out;
        };
        const auto written = formats();
        // Laying the borders again must change nothing; a difference means that writing row by row
        // left some cell with borders for a place it no longer has.
        LayTableBorders(table);
        const auto laidAnew = formats();
        // The list runs row by row, so with three columns index 7 is row 2, column 1.
        for (int i = 0; i < written.size(); ++i)
            EXPECT_EQ(written[i], laidAnew[i]) << c.name << ": row " << i / table->columns() << " column "
                                               << i % table->columns();
        for (int col = 0; col < table->columns(); ++col) {
            const QTextTableCellFormat last = table->cellAt(table->rows() - 1, col).format().toTableCellFormat();
            EXPECT_EQ(last.bottomBorder(), 1) << c.name << ": the last row draws the bottom edge";
        }
    }
}

TEST(Render, EmptyRowsDisappearWhenTheTableEnds)
{
    Protocol p;
    // Five rows are made: the head, the row filled with empty fields, the row x and y, and two
    // that are not used. Two of them have text and remain.
    p.tisk.OpenHead({MakeTab(1), MakeTab(1)}, 5);
    p.tisk.AddHeadLine("A\tB");
    p.tisk.CloseHead();
    p.tisk.AddLine("\t");
    p.tisk.AddLine("x\ty");
    p.tisk.CloseTable();
    QTextTable *t = p.firstTable();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->rows(), 2) << "the empty row and the unused rows are gone";

    Protocol q;
    // With no head line and no body line there is no text at all, so closing removes the table
    // itself.
    q.tisk.OpenHead({MakeTab(1)}, -1);
    q.tisk.CloseHead();
    q.tisk.CloseTable();
    EXPECT_EQ(q.firstTable(), nullptr) << "a table without text disappears";
}

TEST(Render, ColumnWidthsShareOutTheTable)
{
    struct Case { QList<int> relative; QList<int> widths; };
    // The shares are rounded and the widest column takes the difference to 640. In the first case
    // 16/76 gives 134,7, so 135, 10/76 gives 84, and 20/76 gives 168; together that is 639, and
    // the last column gets 169.
    const Case cases[] = {
        {{16, 10, 10, 10, 10, 20}, {135, 84, 84, 84, 84, 169}},
        {{1, 1, 1}, {214, 213, 213}},                  // 213,33 each; the widest (first) takes 1
        {{1, 2}, {213, 427}},
        {{0, 0}, {320, 320}},                          // no total: equal shares
        {{5}, {640}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MarkupColumnWidths(c.relative), c.widths);

    QList<int> many(20, 1);
    const QList<int> wide = MarkupColumnWidths(many);
    ASSERT_EQ(wide.size(), 20);
    int sum = 0;
    for (int w : wide)
        sum += w;
    EXPECT_EQ(sum, 640);
}

// Needs as measured on the protocols' room tables: the template's widths
// left "[kg.m-2]", "Otvory So/ho" and "Plocha" narrower than their words.
TEST(Render, ColumnsHoldTheirWidestWordWithinTheTextWidth)
{
    struct Case
    {
        const char *name;
        QList<int> relative;
        // The least width is what the widest word needs; the most is at least as large in these
        // cases. Where both are equal, more room would not help the column.
        QList<double> least, most;
        int width;
    };
    const Case cases[] = {
        {"0802 rooms", {12, 7, 4, 6, 6, 6, 6, 6, 8, 4, 5, 6},
         {54.8, 42.0, 28.6, 43.4, 43.4, 43.4, 43.3, 35.3, 51.8, 29.2, 35.3, 26.1},
         {54.8, 42.0, 28.6, 43.4, 43.4, 43.4, 43.3, 35.3, 51.8, 29.2, 38.4, 26.1}, 604},
        {"0804 garage", {16, 18, 8, 6, 6, 8, 5, 5, 6, 6},
         {60.0, 48.0, 47.0, 44.0, 42.0, 70.5, 30.0, 30.0, 32.0, 30.0},
         {140.0, 210.0, 47.0, 44.0, 42.0, 70.5, 30.0, 30.0, 32.0, 30.0}, 604},
        {"0842 rooms", {4, 42, 6}, {24.9, 67.7, 39.6}, {24.9, 603.9, 39.6}, 604},
        {"words wider than the page", {1, 1}, {400, 500}, {400, 500}, 604},
    };
    for (const Case &c : cases) {
        QList<ColumnNeed> needs;
        for (int i = 0; i < c.least.size(); ++i)
            needs << ColumnNeed{c.least[i], c.most[i]};
        const QList<int> w = FitColumnWidths(c.relative, needs, c.width);
        ASSERT_EQ(w.size(), c.relative.size()) << c.name;
        int sum = 0;
        double sumLeast = 0;
        for (int i = 0; i < w.size(); ++i) {
            sum += w[i];
            sumLeast += c.least[i];
        }
        EXPECT_EQ(sum, c.width) << c.name;
        // Words of 400 and 500 cannot both fit into 604, so for that case just the total is
        // checked.
        if (sumLeast <= c.width) {
            for (int i = 0; i < w.size(); ++i) {
                EXPECT_GE(w[i], c.least[i]) << c.name << ": column " << i << " breaks its widest word";
            }
        }
    }
    // A template whose columns hold their words keeps its widths.
    const QList<int> relative{16, 10, 10, 10, 10, 20};
    // The narrowest column of this template gets 84 pixels, far above the 30 needed, so nothing
    // has to move.
    const QList<ColumnNeed> small(6, ColumnNeed{30, 60});
    EXPECT_EQ(FitColumnWidths(relative, small), MarkupColumnWidths(relative));
    // The room name gives what the short columns need, not its neighbours.
    const QList<int> name = FitColumnWidths({4, 42, 6}, {{24.9, 24.9}, {67.7, 603.9}, {39.6, 39.6}}, 604);
    // Widths are whole pixels, so the needs 24,9 and 39,6 are met from 25 and 40 up.
    EXPECT_GE(name[0], 25);
    EXPECT_GE(name[2], 40);
}

TEST(Render, MoreThanSixteenColumnsKeepEveryColumn)
{
    Protocol p;
    QList<rTabs> tabs;
    QStringList head, row;
    for (int c = 0; c < 20; ++c) {
        // The last column alone is aligned to the right, so the check at the end shows that its
        // own setting was used and not that of an earlier column.
        tabs << MakeTab(1, c == 19 ? tbaRight : tbaLeft);
        head << QString::number(c);
        row << QStringLiteral("v%1").arg(c);
    }
    p.tisk.OpenHead(tabs, 2);
    p.tisk.AddHeadLine(head.join('\t'));
    p.tisk.CloseHead();
    p.tisk.AddLine(row.join('\t'));
    p.tisk.CloseTable();
    const ItemList b = p.body();
    const int ti = tableIndex(b);
    ASSERT_GE(ti, 0);
    EXPECT_EQ(b.table(ti)->columns(), 20);
    const ItemList last = b.cell(ti, 1, 19);
    EXPECT_EQ(last.text(0), "v19");
    EXPECT_EQ(p.doc.styles().paraStyle(last.paraStyle(0)).alignment, Qt::AlignRight);
}

TEST(Render, VariablesBecomeLabels)
{
    struct Case { const char *line; const char *name; const char *caption; const char *tag; const char *hint; };
    // The digit after the dot goes into TypeV and chooses the type named in the hint; without it
    // both are left out. A long name is cut in the caption to four letters and two dots, eight
    // characters with the brackets, while name and tag keep it whole.
    const Case cases[] = {
        {"SPB: ‹SPB.3›", "SPB", "‹SPB›", "SPB\tSirka=8\r\nTypeV=3\r\n", "Jméno: SPB\r\nTyp: text"},
        {"‹pvyp.1›", "pvyp", "‹pvyp›", "pvyp\tSirka=8\r\nTypeV=1\r\n", "Jméno: pvyp\r\nTyp: číslo"},
        {"‹Pocet.2›", "Pocet", "‹Pocet›", "Pocet\tSirka=8\r\nTypeV=2\r\n", "Jméno: Pocet\r\nTyp: celé číslo"},
        {"‹Nazev›", "Nazev", "‹Nazev›", "Nazev\tSirka=8\r\n", "Jméno: Nazev\r\n"},
        {"‹DlouheJmeno›", "DlouheJmeno", "‹Dlou..›", "DlouheJmeno\tSirka=8\r\n", "Jméno: DlouheJmeno\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        Protocol p;
        p.tisk.AddLine(QString::fromUtf8("^7") + QString::fromUtf8(c.line));
        const ItemList b = p.body();
        int found = -1;
        // Each line holds one label, so the search may run to the end; it finds index 1 after
        // "SPB: " and index 0 elsewhere.
        for (int i = 0; i < b.count(); ++i)
            if (b.isLabel(i))
                found = i;
        ASSERT_GE(found, 0);
        const LabelInfo l = b.label(found);
        EXPECT_EQ(l.name, QString::fromUtf8(c.name));
        EXPECT_EQ(l.caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(l.tag, QString::fromUtf8(c.tag));
        EXPECT_EQ(l.hint, QString::fromUtf8(c.hint));
        EXPECT_EQ(l.textStyle, 7);
        EXPECT_FALSE(l.protectedStyle) << "variable labels are not section labels";
        // A label behind other text must stay in that text's paragraph.
        EXPECT_FALSE(b.item(found).startsParagraph && found > 0);
    }

    Protocol cell;
    cell.tisk.OpenHead({MakeTab(1), MakeTab(1)}, 2);
    cell.tisk.AddHeadLine("A\tB");
    cell.tisk.CloseHead();
    cell.tisk.AddLine("x\t‹Plocha.1› m2");
    cell.tisk.CloseTable();
    const ItemList b = cell.body();
    const ItemList c = b.cell(tableIndex(b), 1, 1);
    // The label and the text after it are two items. The m2 stays plain text in this body row,
    // unlike in a head line, where the 2 is raised.
    ASSERT_EQ(c.count(), 2);
    EXPECT_EQ(c.label(0).name, "Plocha");
    EXPECT_EQ(c.text(1), " m2");
}
