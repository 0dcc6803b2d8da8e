/*
 * Builds a two-page document in memory and checks where BrowseTo lands in it when it is asked for
 * the next or previous object. While the sample inserts its text, it notes the position at which
 * each heading, link, picture, table and search hit begins, so the expected values come from the
 * insertions and not from the code under test. The walk helper then feeds each hit back in as the
 * next starting point and collects the path. Those positions stay true only as long as later
 * insertions come behind the earlier ones, so the order of the building steps matters.
 */
#include "DocumentBrowse.h"
#include "PagedDocument.h"

#include <QBuffer>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// A short report with every kind of object the browse arrows move to, each
// on both pages and one of each inside a table cell. The builder notes where
// every object starts.
struct BrowseSample
{
    RichDocument doc;
    // Ascending document positions for each kind, which is the order a forward walk must produce.
    std::map<BrowseObject, std::vector<int>> starts;
    int secondPage = 0;

    BrowseSample()
    {
        doc.page = ReportPageSetup();
        const QString png = doc.addPicture([] {
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(Qt::red);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            return bytes;
        }());
        const int h1 = doc.headingParaStyle(1);
        QTextCursor c(doc.body());
        doc.insertText(c, QStringLiteral("Zpráva"), 0);
        c.insertBlock();
        heading(c, h1, "1. Úvod");
        c.insertBlock();
        doc.setParaStyle(c, 0);
        doc.insertText(c, QStringLiteral("Text o požáru a "), 0);
        link(c, "https://example.org/a", {"od", "kaz"});
        doc.insertText(c, QStringLiteral(" na normu."), 0);
        c.insertBlock();
        QTextTable *table = doc.insertTable(c, 2, 2, TableLook());
        // A table counts as starting at the first position inside its first cell, so the link put
        // into that cell next begins at the same position as the table.
        starts[BrowseObject::Table].push_back(table->firstPosition());
        // Cells in reading order: what goes into one moves the later ones.
        QTextCursor first = table->cellAt(0, 0).firstCursorPosition();
        link(first, "https://example.org/b", {"norma"});
        QTextCursor cell = table->cellAt(1, 1).firstCursorPosition();
        doc.insertText(cell, QStringLiteral("požár v buňce "), 0);
        // The inserted text is 14 characters long with its closing space, so going back 14 from
        // the cursor gives the position of its first letter.
        starts[BrowseObject::Find].push_back(cell.position() - 14);
        picture(cell, png);
        // Leaves the table for the paragraph behind it, so that the second page starts outside the
        // cells.
        c.movePosition(QTextCursor::End);
        c.insertBlock();
        secondPage = c.position();
        heading(c, h1, "2. Konstrukce");
        RichDocument::setPageBreakBefore(c, true);
        c.insertBlock();
        doc.setParaStyle(c, 0);
        // A new block takes over the format of the one before it. Without this reset the paragraph
        // would inherit the heading's page break and start a third page.
        RichDocument::setPageBreakBefore(c, false);
        picture(c, png);
        doc.insertText(c, QStringLiteral(" Požár "), 0);
        // The inserted text has 7 characters, the first a space, so the word itself starts 6
        // before the cursor.
        starts[BrowseObject::Find].push_back(c.position() - 6);
        link(c, "https://example.org/c", {"dál"});
        c.insertBlock();
        QTextTable *second = doc.insertTable(c, 1, 1, TableLook());
        starts[BrowseObject::Table].push_back(second->firstPosition());
        // Puts the recorded starts in ascending order. The hit in the opening text is added at the
        // front afterwards: it lies before both tables, where an index into the plain text equals
        // the document position.
        for (auto &[kind, list] : starts)
            std::sort(list.begin(), list.end());
        // The first find occurrence is in the opening text.
        starts[BrowseObject::Find].insert(starts[BrowseObject::Find].begin(),
                                          doc.body()->toPlainText().indexOf(QStringLiteral("požáru")));
    }

    void heading(QTextCursor &c, int style, const char *text)
    {
        doc.setParaStyle(c, style);
        starts[BrowseObject::Heading].push_back(c.block().position());
        doc.insertText(c, QString::fromUtf8(text), 0);
    }
    void link(QTextCursor &c, const char *href, std::initializer_list<const char *> runs)
    {
        starts[BrowseObject::Hyperlink].push_back(c.position());
        int style = 0;
        // Alternates between text styles 0 and 1 while the address stays the same, so "od" and
        // "kaz" become two runs of one link.
        for (const char *run : runs)
            doc.insertText(c, QString::fromUtf8(run), style++ % 2, RunMarks{QString(), QString::fromLatin1(href)});
    }
    void picture(QTextCursor &c, const QString &name)
    {
        starts[BrowseObject::Picture].push_back(c.position());
        doc.insertPicture(c, name, 8, 8);
    }
};

std::vector<int> walk(PagedDocument &paged, BrowseObject kind, bool forward)
{
    std::vector<int> seen;
    int from = forward ? 0 : paged.document().body()->characterCount() - 1;
    // Each search starts from the last hit's start, so the walk advances only if BrowseTo goes
    // beyond the object at that position. If it returned the same hit again, the loop would end
    // after 21 entries and the comparison would fail instead of hanging. The upper-case search
    // text also requires that case is ignored, accented letters included.
    while (const auto hit = BrowseTo(paged, kind, from, forward, QStringLiteral("POŽÁR"))) {
        seen.push_back(hit->start);
        if (seen.size() > 20)
            break;
        from = hit->start;
    }
    // A backward walk meets the last object first, so it is turned round to be compared with the
    // same ascending list.
    if (!forward)
        std::reverse(seen.begin(), seen.end());
    return seen;
}

} // namespace

TEST(DocumentBrowse, EveryKindIsVisitedInOrderBothWaysIncludingTableCells)
{
    BrowseSample sample;
    PagedDocument paged(sample.doc);
    ASSERT_EQ(paged.pageCount(), 2);
    const BrowseObject kinds[] = {BrowseObject::Table, BrowseObject::Picture, BrowseObject::Heading,
                                  BrowseObject::Hyperlink, BrowseObject::Find};
    for (BrowseObject kind : kinds) {
        const std::vector<int> &expected = sample.starts[kind];
        // Two empty lists would compare equal, so the sample must really hold several objects of
        // the kind.
        ASSERT_GE(expected.size(), 2u) << int(kind);
        EXPECT_EQ(walk(paged, kind, true), expected) << "forward, kind " << int(kind);
        EXPECT_EQ(walk(paged, kind, false), expected) << "backward, kind " << int(kind);
    }
}

TEST(DocumentBrowse, ALinkOfSeveralRunsIsOneLinkAndIsCoveredWhole)
{
    BrowseSample sample;
    PagedDocument paged(sample.doc);
    const auto hit = BrowseTo(paged, BrowseObject::Hyperlink, 0, true);
    ASSERT_TRUE(hit);
    QTextCursor c(sample.doc.body());
    c.setPosition(hit->start);
    c.setPosition(hit->end, QTextCursor::KeepAnchor);
    EXPECT_EQ(c.selectedText(), "odkaz");
}

TEST(DocumentBrowse, PagesMoveToTheFirstPositionOfTheNextOrPreviousPage)
{
    BrowseSample sample;
    PagedDocument paged(sample.doc);
    const int end = sample.doc.body()->characterCount() - 1;
    const auto next = BrowseTo(paged, BrowseObject::Page, 5, true);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->start, sample.secondPage);
    EXPECT_FALSE(BrowseTo(paged, BrowseObject::Page, end, true)) << "no page after the last";
    // From the end of page two the answer is the start of page one, not the start of the page the
    // position is on. In the same way, position 3 below gives nothing although 0 lies before it.
    const auto back = BrowseTo(paged, BrowseObject::Page, end, false);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->start, 0);
    EXPECT_FALSE(BrowseTo(paged, BrowseObject::Page, 3, false)) << "no page before the first";
}

TEST(DocumentBrowse, NothingFoundAndNoFindTextGiveNothing)
{
    RichDocument doc;
    QTextCursor c(doc.body());
    doc.insertText(c, QStringLiteral("Jen text bez tabulek."), 0);
    PagedDocument paged(doc);
    for (BrowseObject kind : {BrowseObject::Table, BrowseObject::Picture, BrowseObject::Heading,
                              BrowseObject::Hyperlink})
        EXPECT_FALSE(BrowseTo(paged, kind, 0, true)) << int(kind);
    // An empty search text must count as no search, not as a match at every position.
    EXPECT_FALSE(BrowseTo(paged, BrowseObject::Find, 0, true, QString()));
    EXPECT_FALSE(BrowseTo(paged, BrowseObject::Find, 0, true, QStringLiteral("požár")));
}
