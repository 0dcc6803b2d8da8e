#include "TwoBuildingsProject.h"

#include "PagedDocument.h"
#include "PlainProtocol.h"
#include "RichDocument.h"
#include "markup/Tisk.h"
#include "odolnosti/TabulkyOdolnosti.h"
#include "tables/TableTexts.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"

#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <memory>

// The protocol ends each standard's part with its table of required fire
// resistance. It prints the rows of the table compiled into the program, not
// a heading with nothing under it.

namespace {

class ProtocolRequirementTables : public TwoBuildingsProject
{
protected:
    void SetUp() override
    {
        SetTablesDataFolder(folder.path());
        ASSERT_NO_FATAL_FAILURE(openProject(true));
    }
    void TearDown() override
    {
        doc.reset();
        tabulky04.reset();
        tabulky02.reset();
        SetTablesDataFolder(QString());
    }

    // The lines of the table after its title, up to the end of the table.
    static QStringList tableAfter(const QStringList &m, const QString &title)
    {
        qsizetype i = m.indexOf(title);
        EXPECT_GE(i, 0) << title.toStdString();
        QStringList rows;
        if (i < 0)
            return rows;
        while (++i < m.size() && m[i] != u"<OpenTable>") {
        }
        while (++i < m.size() && m[i] != u"<EndTable>")
            rows << m[i];
        return rows;
    }

    QTemporaryDir folder;
    RichDocument out;
    tTisk prn{&out};
};

TEST_F(ProtocolRequirementTables, TheProtocolOfACompartmentPrintsEveryRowOfTable12)
{
    tProtokolNastaveni n;
    n.FullSPB = true;
    tProtokol p(*doc, prn, n);
    p.PrintObjekt();
    const QStringList rows = tableAfter(prn.Markup(), QStringLiteral("^7^KTabulka 12 z ČSN 73 0802^3"));
    // Every item and row of the table, in order.
    ASSERT_EQ(rows.size(), T_TabulkyOdolnosti::Tabulka02().size());
    EXPECT_EQ(rows.first(), QStringLiteral("1\t^>Požární stěny a požární stropy, viz 8.2 a 8.3,"));
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("^3\ta) v podzemních podlažích\t")));
    EXPECT_TRUE(rows[1].contains(QStringLiteral("DP1^B"))) << rows[1].toStdString();    // the compartment's degree
    EXPECT_TRUE(rows.last().contains(QStringLiteral("c) svislé požární pásy v obvodových stěnách")));
    for (const QString &item : {QStringLiteral("4\t^>Nosné konstrukce střech, viz 8.7.2"),
                                QStringLiteral("12\t^>Jednopodlažní objekty, viz 8.1.1 statický nezávislé")})
        EXPECT_TRUE(rows.contains(item)) << item.toStdString();
}

TEST_F(ProtocolRequirementTables, Table10OfTheOtherStandardPrintsItsRowsAndK9)
{
    tProtokolNastaveni n;
    n.FullSPB = true;
    tProtokol p(*doc, prn, n);
    p.PrintTabXY({2}, tabulky04->Tab9, 10, 4);
    const QStringList rows = tableAfter(prn.Markup(), QStringLiteral("^7^KTabulka 10 z ČSN 73 0804^3"));
    ASSERT_EQ(rows.size(), T_TabulkyOdolnosti::Tabulka04().size());
    EXPECT_EQ(rows.first(), QStringLiteral("1\t^>Požární stěny a stropy (viz 9.2 a 9.3)"));
    // The picked degree in bold, the coefficient k9 kept as the last cell.
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("^3\ta) v podzemních podlažích\t"))) << rows[1].toStdString();
    EXPECT_TRUE(rows[1].contains(QStringLiteral("\t^B45/DP1^B"))) << rows[1].toStdString();
    EXPECT_TRUE(rows[1].endsWith(QStringLiteral("\t^B1,3^B"))) << rows[1].toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("13\t^>Jednopodlažní objekty podle 9.1.4 staticky nezávislé.")));
}

// The printed table as the page shows it: the table after the title and
// the title's paragraph.
struct PrintedTable
{
    QTextBlock title;
    QTextTable *table = nullptr;
};

PrintedTable printedTable(RichDocument &doc, const QString &title)
{
    PrintedTable t;
    for (QTextBlock b = doc.body()->begin(); b.isValid(); b = b.next())
        if (b.text() == title) {
            t.title = b;
            QTextCursor c(doc.body());
            c.setPosition(b.position() + b.length());
            t.table = c.currentTable();
            break;
        }
    return t;
}

// Lines a cell takes on the page.
int linesOf(const QTextTableCell &cell)
{
    int lines = 0;
    for (auto it = cell.begin(); !it.atEnd(); ++it)
        if (const QTextBlock b = it.currentBlock(); b.isValid() && b.layout())
            lines += b.layout()->lineCount();
    return lines;
}

// Table 12 printed after Before lines of results and laid out in pages; the
// printer and the protocol live as long as the pages, as in a real print.
struct LaidOutTable12
{
    RichDocument printed;
    tTisk tisk{&printed};
    std::unique_ptr<tProtokol> protokol;
    std::unique_ptr<PagedDocument> paged;
    PrintedTable table;
};

std::unique_ptr<LaidOutTable12> table12After(auto &project, const QStringList &tab12, int before)
{
    auto laid = std::make_unique<LaidOutTable12>();
    for (int i = 0; i < before; ++i)
        laid->tisk.AddLine(QStringLiteral("^3Řádek %1 výsledků úseku").arg(i + 1));
    laid->protokol = std::make_unique<tProtokol>(project, laid->tisk);
    laid->protokol->PrintTabXY({2}, tab12, 12, 2);
    laid->paged = std::make_unique<PagedDocument>(laid->printed);
    laid->paged->layout();
    laid->table = printedTable(laid->printed, QStringLiteral("Tabulka 12 z ČSN 73 0802"));
    return laid;
}

TEST_F(ProtocolRequirementTables, ItemCaptionsSpanTheRowInOneOrTwoLines)
{
    struct Case
    {
        QString title;
        QStringList *tab;
        int idTab, norma;
    };
    const Case cases[] = {
        {QStringLiteral("Tabulka 12 z ČSN 73 0802"), &tabulky02->Tab12, 12, 2},
        {QStringLiteral("Tabulka 10 z ČSN 73 0804"), &tabulky04->Tab9, 10, 4},
    };
    for (const Case &c : cases) {
        RichDocument printed;
        tTisk tisk(&printed);
        tProtokol p(*doc, tisk);
        // One degree in use: the narrowest degree column the table has.
        p.PrintTabXY({2}, *c.tab, c.idTab, c.norma);
        PagedDocument paged(printed);
        paged.layout();
        const PrintedTable t = printedTable(printed, c.title);
        ASSERT_TRUE(t.table) << c.title.toStdString();
        int captions = 0;
        for (int r = 1; r < t.table->rows(); ++r) {
            // An item's caption: the row that starts with the item's number.
            if (t.table->cellAt(r, 0).firstCursorPosition().block().text().isEmpty())
                continue;
            ++captions;
            const QTextTableCell caption = t.table->cellAt(r, 1);
            EXPECT_EQ(caption.columnSpan(), t.table->columns() - 1) << c.title.toStdString() << " row " << r;
            EXPECT_LE(linesOf(caption), 2) << c.title.toStdString() << " row " << r << ": "
                                           << caption.firstCursorPosition().block().text().toStdString();
        }
        EXPECT_GE(captions, 12) << c.title.toStdString();
    }
}

TEST_F(ProtocolRequirementTables, TheTitleNeverEndsAPageWithoutTheTablesFirstRow)
{
    // Lines before the table move its title down a page line by line, so
    // one of the counts puts it at the page's foot.
    int moved = 0;
    for (int before = 30; before <= 90; ++before) {
        const std::unique_ptr<LaidOutTable12> laid = table12After(*doc, tabulky02->Tab12, before);
        PagedDocument &paged = *laid->paged;
        const PrintedTable &t = laid->table;
        ASSERT_TRUE(t.table);
        const int title = paged.pageOfPosition(t.title.position());
        const int head = paged.pageOfPosition(t.table->cellAt(0, 0).firstCursorPosition().position());
        const int firstRow = paged.pageOfPosition(t.table->cellAt(1, 0).firstCursorPosition().position());
        EXPECT_EQ(title, firstRow) << before << " lines before the table";
        EXPECT_EQ(head, firstRow) << before << " lines before the table";
        if (title > 1 && paged.pageOfPosition(t.title.previous().position()) < title)
            ++moved;
    }
    EXPECT_GE(moved, 1);
}

// Over a page break the table goes on under its head, and an item's caption
// row never ends a page without the rows it heads: lines before the table
// move each caption down the page line by line.
TEST_F(ProtocolRequirementTables, ACaptionRowNeverEndsAPageAndTheHeadRepeats)
{
    int moved = 0;
    for (int before = 0; before <= 40; before += 2) {
        const std::unique_ptr<LaidOutTable12> laid = table12After(*doc, tabulky02->Tab12, before);
        PagedDocument &paged = *laid->paged;
        const PrintedTable &t = laid->table;
        ASSERT_TRUE(t.table);
        const auto page = [&](int r) { return paged.pageOfPosition(t.table->cellAt(r, 0).firstCursorPosition().position()); };
        ASSERT_GT(page(t.table->rows() - 1), page(0)) << "the table fits one page";
        EXPECT_EQ(t.table->format().headerRowCount(), 1) << before;
        for (int r = 1; r + 1 < t.table->rows(); ++r) {
            if (t.table->cellAt(r, 0).firstCursorPosition().block().text().isEmpty())
                continue; // no caption
            EXPECT_EQ(page(r), page(r + 1)) << before << " lines before, caption row " << r;
            if (page(r) > page(r - 1))
                ++moved;
        }
    }
    EXPECT_GE(moved, 1);
}

TEST_F(ProtocolRequirementTables, AUsersOwnTextStillReplacesTheBuiltTable)
{
    QFile own(folder.filePath(QStringLiteral("Tab_12.txt")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("^BPol.\tKonstrukce\tI.\n1\tVlastní text\n\ta) řádek\t15\n");
    own.close();
    tabulky02.reset();
    tabulky02 = std::make_unique<T_Tabulky02>();
    EXPECT_EQ(tabulky02->Tab12, (QStringList{"^BPol.\tKonstrukce\tI.", "1\tVlastní text", "\ta) řádek\t15"}));
}

} // namespace
