/*
 * Runs the report generator over small templates with a table in them and compares a text dump of
 * the result with the expected rows. TableRun serves the tests that need one section around one
 * table: its constructor registers the section's keys, builds the data source and hands it to the
 * generator, then generate() writes the template, fills it and returns the dump. The source's
 * event log shows which sections were locked and which cells were formatted. In a dump, ¶ marks an
 * item that starts a paragraph and "1,0+2" a cell in row 1, column 0 that spans two rows.
 */
#include "ItemList.h"
#include "QtPrinters.h"
#include "ReportFixture.h"
#include "ReportGenerator.h"

#include <QTextTable>

#include <gtest/gtest.h>

namespace {

// A table section over a table with the given rows (cells row by row).
struct TableRun
{
    TemplateDefs defs;
    // The generator gets a bare pointer to this object. Members are destroyed in reverse order, so
    // the source must stay declared before the generator to outlive it.
    std::unique_ptr<FakeDataSource> source;
    tReportGenerator generator;
    RichDocument templ, out;

    TableRun(const QString &section, const QString &keys, const QString &druhKeys = "TypeV=3")
    {
        // Both definitions have to be in defs before the source is built from it; generate() uses
        // the same defs again to resolve its tokens.
        defs.sections[section] = keys;
        defs.variables["Druh"] = druhKeys;
        source = std::make_unique<FakeDataSource>(FakeDataSource::LoadFixture(), defs);
        generator.SetDataSource(source.get());
    }

    QStringList generate(const QString &section, int rows, int columns, const QStringList &cells)
    {
        // In the token text "X>" begins section X, "<X" ends it, "|" starts a new paragraph and
        // "$X" is a variable. One cursor writes all three parts, so the table lands between the
        // two section labels.
        QTextCursor c(templ.body());
        BuildTokens(templ, c, section + "> |", defs);
        BuildTable(templ, c, rows, columns, cells, defs);
        BuildTokens(templ, c, "<" + section, defs);
        generator.DoGenerate(templ, out, source->Root(), 0, false);
        return DumpPart(out);
    }

    QTextTable *table()
    {
        // Gives the first table of the generated body, or nullptr when there is none, so it tells
        // something only after generate().
        ItemList list(out, RichPart::Body);
        for (int i = 0; i < list.count(); ++i)
            if (list.kind(i) == ItemKind::Table)
                return list.table(i);
        return nullptr;
    }
    QStringList events() const { return source->log->events; }
};

// Three template rows of two cells: heading, record row, footer. The footer pairs fixed text with
// a label, which shows that labels outside the record row are filled as well.
const QStringList kKonstrukce{"Druh", "Odolnost", "$Druh", "$Odolnost", "Celkem", "$Objekt"};

} // namespace

// Hlav=1 and Pata=1 take one row each of the three in the template, which leaves one row to
// repeat. Three records therefore give 1 + 3 × 1 + 1 = 5 rows.
TEST(TableSection, RecordsBecomeRowsBetweenHeadingAndFooter)
{
    TableRun run("Konstrukce", "TypeS=2\r\nHlav=1\r\nPata=1");
    EXPECT_EQ(run.generate("Konstrukce", 3, 2, kKonstrukce),
              (QStringList{"¶table 5x2",
                           "  0,0: ¶Druh", "  0,1: ¶Odolnost",
                           "  1,0: ¶Stěna", "  1,1: ¶REI 60",
                           "  2,0: ¶Stěna", "  2,1: ¶REI 30",
                           "  3,0: ¶Strop", "  3,1: ¶REI 45",
                           "  4,0: ¶Celkem", "  4,1: ¶Bytový dům Lipová"}));
    EXPECT_EQ(run.table()->format().headerRowCount(), 1) << "the heading repeats on every page";
    // Only cells that held labels are handed to the data section, each once.
    const QStringList formatted = run.events().filter("FormatCell");
    EXPECT_EQ(formatted, (QStringList{"FormatCell 1,0", "FormatCell 1,1", "FormatCell 2,0", "FormatCell 2,1",
                                      "FormatCell 3,0", "FormatCell 3,1", "FormatCell 4,1"}));
    // The filter is case-sensitive: "Lock" does not match an "Unlock" event, so each list holds
    // one kind only.
    EXPECT_EQ(run.events().filter("Lock"), (QStringList{"Lock Konstrukce"}));
    EXPECT_EQ(run.events().filter("Unlock"), (QStringList{"Unlock Konstrukce"}));
}

// The row count has to follow the records really printed. Uzavery ends with heading + 4 records +
// footer = 6 rows, Nedosle with 1 + 2 + 1 = 4.
TEST(TableSection, RowsOfRecordsNotPrintedOrNeverVisitedGo)
{
    struct Case { const char *section; QStringList expected; };
    const Case cases[] = {
        // The second door is not printed.
        {"Uzavery", {"¶table 6x1", "  0,0: ¶Druh", "  1,0: ¶Dveře", "  2,0: ¶Dveře", "  3,0: ¶",
                     "  4,0: ¶", "  5,0: ¶Konec"}},
        // Three records counted, two visited: no template row is left behind.
        {"Nedosle", {"¶table 4x1", "  0,0: ¶Druh", "  1,0: ¶Okno", "  2,0: ¶Okno", "  3,0: ¶Konec"}},
    };
    for (const Case &c : cases) {
        TableRun run(c.section, "TypeS=2\r\nHlav=1\r\nPata=1");
        EXPECT_EQ(run.generate(c.section, 3, 1, {"Druh", "$Druh", "Konec"}), c.expected) << c.section;
    }
}

// A merged cell is dumped once, at its top row: "1,0+2" covers rows 1 and 2, so the next line of
// that column is row 3. Equal cells left apart show up as separate lines.
TEST(TableSection, EqualNeighbouringCellsOfMarkedColumnsMerge)
{
    struct Case
    {
        const char *section;
        const char *druh;       // keys of the merged variable
        bool spojovat;
        QStringList firstColumn;
    };
    const Case cases[] = {
        // Mode 2 merges across a record that breaks merging.
        {"Konstrukce", "CMerge=2", true, {"  1,0+2: ¶Stěna", "  3,0: ¶Strop"}},
        // Mode 1 stops at it.
        {"Konstrukce", "CMerge=1", true, {"  1,0: ¶Stěna", "  2,0: ¶Stěna", "  3,0: ¶Strop"}},
        // The setting switches merging off whatever the definitions say.
        {"Konstrukce", "CMerge=2", false, {"  1,0: ¶Stěna", "  2,0: ¶Stěna", "  3,0: ¶Strop"}},
        // A record not printed leaves no gap; empty cells never merge.
        {"Uzavery", "CMerge=2", true, {"  1,0+2: ¶Dveře", "  3,0: ¶", "  4,0: ¶"}},
    };
    for (const Case &c : cases) {
        TableRun run(c.section, "TypeS=2\r\nHlav=1", c.druh);
        // The configuration must reach the generator before generate() runs, as the merging
        // happens during that call.
        tGenerateConfig config;
        config.Spojovat = c.spojovat;
        run.generator.SetConfig(config);
        const QStringList dump = run.generate(c.section, 2, 2, {"Druh", "Odolnost", "$Druh", "$Odolnost"});
        QStringList firstColumn;
        // Keeps column 0 below the heading: a row number that does not start with 0, then column
        // 0, with or without a span such as "+2" behind it.
        for (const QString &line : dump)
            if (line.contains(QRegularExpression("^  [1-9]\\d*,0")))
                firstColumn << line;
        EXPECT_EQ(firstColumn, c.firstColumn) << c.section << " " << c.druh << " " << c.spojovat;
    }
}

// Merging goes by whole records, not by single rows. Each record takes two rows, so the table has
// 1 + 3 × 2 = 7, and the two Stěna records join into "1,0+4" over rows 1 to 4. Their "pozn." texts
// disappear in the merged cell, while the lone Strop record keeps its own in row 6. The second
// column has no CMerge and stays unmerged.
TEST(TableSection, MergingRecordsOfTwoRowsEmptiesAllButTheFirstRow)
{
    TableRun run("Konstrukce", "TypeS=2\r\nHlav=1", "TypeV=3\r\nCMerge=2");
    EXPECT_EQ(run.generate("Konstrukce", 3, 2, {"Druh", "Odolnost", "$Druh", "$Odolnost", "pozn.", "-"}),
              (QStringList{"¶table 7x2",
                           "  0,0: ¶Druh", "  0,1: ¶Odolnost",
                           "  1,0+4: ¶Stěna", "  1,1: ¶REI 60",
                           "  2,1: ¶-",
                           "  3,1: ¶REI 30",
                           "  4,1: ¶-",
                           "  5,0: ¶Strop", "  5,1: ¶REI 45",
                           "  6,0: ¶pozn.", "  6,1: ¶-"}));
}

// With nothing to repeat, the table keeps the row count of its template and its labels are filled
// one time from the current record. Only the table whose heading and footer use up its rows (2 - 1
// - 1 = 0) earns a warning.
TEST(TableSection, TablesThatAreNotExpandedAreFilledOnce)
{
    struct Case { const char *section; const char *keys; int rows; QStringList cells; QStringList expected; bool warns; };
    const Case cases[] = {
        // A table in the static part of a report: its rows from the current record.
        {"Staticka", "TypeS=0", 2, {"Objekt", "$Objekt"},
         {"¶table 2x1", "  0,0: ¶Objekt", "  1,0: ¶Bytový dům Lipová"}, false},
        // A table section without records.
        {"PrazdnaTab", "TypeS=2\r\nHlav=1", 2, {"Druh", "$Objekt"},
         {"¶table 2x1", "  0,0: ¶Druh", "  1,0: ¶Bytový dům Lipová"}, false},
        // Heading and footer leave no row for the records: filled once, and said so.
        {"Konstrukce", "TypeS=2\r\nHlav=1\r\nPata=1", 2, {"Druh", "$Objekt"},
         {"¶table 2x1", "  0,0: ¶Druh", "  1,0: ¶Bytový dům Lipová"}, true},
    };
    for (const Case &c : cases) {
        TableRun run(c.section, c.keys);
        EXPECT_EQ(run.generate(c.section, c.rows, 1, c.cells), c.expected) << c.section;
        EXPECT_EQ(run.generator.Warnings().size(), c.warns ? 1 : 0) << c.section;
        // The lock belongs to the expansion into records; a table filled once must not take it.
        EXPECT_TRUE(run.events().filter("Lock").isEmpty()) << c.section;
    }
    // The loop above only counts warnings, so the last case is run again to check the wording and
    // the three numbers in it.
    TableRun run("Konstrukce", "TypeS=2\r\nHlav=1\r\nPata=1");
    run.generate("Konstrukce", 2, 1, {"Druh", "$Objekt"});
    EXPECT_EQ(run.generator.Warnings().value(0),
              "Tabulka sekce \"Konstrukce\" nemá řádky pro záznamy (řádků 2, hlavička 1, patička 1)");
}

TEST(TableSection, NestedTableInACellIsFilledFromTheCurrentRecord)
{
    TableRun run("Konstrukce", "TypeS=2\r\nHlav=0");
    QTextCursor c(run.templ.body());
    BuildTokens(run.templ, c, "Konstrukce> |", run.defs);
    QTextTable *outer = BuildTable(run.templ, c, 1, 2, {"$Druh", ""}, run.defs);
    // The inner table gets a cursor of its own. The outer cursor c has to stay behind the outer
    // table, where the end label is written next.
    QTextCursor inner = outer->cellAt(0, 1).firstCursorPosition();
    BuildTable(run.templ, inner, 1, 1, {"$Odolnost"}, run.defs);
    BuildTokens(run.templ, c, "<Konstrukce", run.defs);
    run.generator.DoGenerate(run.templ, run.out, run.source->Root(), 0, false);
    EXPECT_EQ(DumpPart(run.out),
              (QStringList{"¶table 3x2",
                           "  0,0: ¶Stěna", "  0,1:", "    ¶table 1x1", "      0,0: ¶REI 60",
                           "  1,0: ¶Stěna", "  1,1:", "    ¶table 1x1", "      0,0: ¶REI 30",
                           "  2,0: ¶Strop", "  2,1:", "    ¶table 1x1", "      0,0: ¶REI 45"}));
    EXPECT_EQ(run.events().filter("Lock"), (QStringList{"Lock Konstrukce"}))
        << "the nested table finds the section locked and is not expanded";
}

// The lock must be released even when a cell throws halfway through the row. The log has to show
// one Lock, one Unlock and the closing of the section.
TEST(TableSection, AnErrorInACellUnlocksTheSection)
{
    TableRun run("Hodnoty", "TypeS=2\r\nHlav=0");
    // Stays empty if nothing is thrown, so the comparison below also fails when the error is
    // missing.
    QString message;
    try {
        run.generate("Hodnoty", 1, 1, {"$Poskozeny"});
    } catch (const EGenerateError &e) {
        message = e.message();
    }
    EXPECT_EQ(message, "Chyba při načtení streamu proměnné \"Poskozeny\"");
    EXPECT_EQ(run.events().filter("Lock").size(), 1);
    EXPECT_EQ(run.events().filter("Unlock").size(), 1);
    EXPECT_TRUE(run.events().contains("Close Hodnoty"));
}

// Here the section lies wholly inside one cell, so its copies add paragraphs to that cell and the
// table keeps its single row.
TEST(TableSection, RepeatSectionInsideACellGeneratesInTheCell)
{
    TemplateDefs defs;
    defs.sections["Budovy"] = "TypeS=1";
    FakeDataSource source(FakeDataSource::LoadFixture(), defs);
    tReportGenerator generator(&source);
    RichDocument templ, out;
    QTextCursor c(templ.body());
    BuildTable(templ, c, 1, 2, {"Budovy", "Budovy> | $Nazev | <Budovy"}, defs);
    generator.DoGenerate(templ, out, source.Root(), 0, false);
    EXPECT_EQ(DumpPart(out), (QStringList{"¶table 1x2", "  0,0: ¶Budovy", "  0,1: ¶Budova A ¶Budova B"}));
}

// Text and variable in one paragraph are separate items: "-~ $Nazev" gives "¶- " followed by
// "Budova A" without a mark. "~" stands for a space within a token.
TEST(TableSection, SectionsBesideATableKeepTheirParagraphs)
{
    TemplateDefs defs;
    defs.sections["Budovy"] = "TypeS=1";
    FakeDataSource source(FakeDataSource::LoadFixture(), defs);
    tReportGenerator generator(&source);
    RichDocument templ, out;
    QTextCursor c(templ.body());
    BuildTokens(templ, c, "Budovy> | $Nazev | <Budovy |", defs);
    BuildTable(templ, c, 1, 1, {"$Objekt"}, defs);
    BuildTokens(templ, c, "Budovy> | -~ $Nazev | <Budovy", defs);
    generator.DoGenerate(templ, out, source.Root(), 0, false);
    // The empty paragraph the template has before its table stays.
    EXPECT_EQ(DumpPart(out), (QStringList{"¶Budova A", "¶Budova B", "¶", "¶table 1x1", "  0,0: ¶Bytový dům Lipová",
                                          "¶- ", "Budova A", "¶- ", "Budova B"}));
}

// The copies of a repeated section are appended in one edit; each copy's
// table stands on its own after it, in the order of the records.
TEST(TableSection, EveryCopyOfARepeatedSectionKeepsItsOwnTable)
{
    TemplateDefs defs;
    defs.sections["Budovy"] = "TypeS=1";
    FakeDataSource source(FakeDataSource::LoadFixture(), defs);
    tReportGenerator generator(&source);
    RichDocument templ, out;
    QTextCursor c(templ.body());
    BuildTokens(templ, c, "Budovy> | Budova~ $Nazev |", defs);
    BuildTable(templ, c, 1, 2, {"$Nazev", "x"}, defs);
    BuildTokens(templ, c, "<Budovy", defs);
    generator.DoGenerate(templ, out, source.Root(), 0, false);
    EXPECT_EQ(DumpPart(out), (QStringList{"¶Budova ", "Budova A", "¶", "¶table 1x2", "  0,0: ¶Budova A", "  0,1: ¶x",
                                          "¶", "¶Budova ", "Budova B", "¶", "¶table 1x2", "  0,0: ¶Budova B",
                                          "  0,1: ¶x"}));
    // Counts real table items, since each comparison adds 0 or 1; the two copies must not have
    // been joined into one table.
    ItemList list(out, RichPart::Body);
    int tables = 0;
    for (int i = 0; i < list.count(); ++i)
        tables += list.kind(i) == ItemKind::Table;
    EXPECT_EQ(tables, 2);
}
