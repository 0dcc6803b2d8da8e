/*
 * Checks the shipped pick-list text Tab_PnAn.txt against the tab-separated source it has to agree
 * with. The text goes through sourceFileLines and readSections, which sorts its lines into named
 * sections. The settings in "Definice" are then looked up with valueOf, while the rows of
 * "Tabulka" are compared with the source or walked in order. A row that starts with a backslash is
 * a group heading and has no counterpart in the source; the other rows are items.
 */
#include "ShippedTables.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSet>

namespace {

const QString kTabPnAn = QStringLiteral("resources/tables/Tab_PnAn.txt");
const QString kSource = QStringLiteral("tools/tabpnan/csn730802-table-a1-pn-an.tsv");

struct Sections {
    // Lines under the same section name are joined, so a repeated section does not show here.
    QMap<QString, QStringList> lines;
    // Names in the order they open, repeats and empty sections included; comparing this list
    // catches a section that is doubled or misplaced.
    QStringList order;
};

// The sectioned text as the data-file reader splits it: a trimmed line in
// brackets opens a section; empty lines and lines starting with "<" drop.
Sections readSections(const QStringList &lines)
{
    Sections s;
    QString current;
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        // The first "]" must also be the last character: "[Tabulka]" opens a section, but "[1]
        // text" stays a data line.
        if (trimmed.startsWith(u'[') && trimmed.indexOf(u']') == trimmed.size() - 1) {
            current = trimmed.mid(1, trimmed.size() - 2).trimmed();
            s.order.append(current);
            continue;
        }
        // Tests the untrimmed line, so a line of blanks, or one with a blank before "<", is kept
        // as data.
        if (line.isEmpty() || line.startsWith(u'<'))
            continue;
        s.lines[current].append(line);
    }
    return s;
}

QString valueOf(const QStringList &lines, const QString &name)
{
    for (const QString &line : lines) {
        // The name ends at the first "=" and the value is all that follows, so "a=b=c" gives "b=c"
        // for "a". The first line with the name wins.
        if (line.section(u'=', 0, 0) == name)
            return line.section(u'=', 1);
    }
    // Tells an absent name from one with an empty value.
    return QStringLiteral("<missing>");
}

} // namespace

TEST(TabPnAnText, DefinesThePickList)
{
    const Sections s = readSections(sourceFileLines(kTabPnAn));
    ASSERT_EQ(s.order, QStringList({"Definice", "Tabulka"}));
    const QStringList def = s.lines.value("Definice");
    const QList<std::pair<const char *, const char *>> expected{
        {"Name", "Tabulka PnAn"},
        {"Nadpis", "Hodnoty nahodilého požárního zatížení pn a součinitele an"},
        {"Typ tabulky", "1"},
        {"Počet sloupců", "4"},
        {"1", "Pol."},
        {"2", "Popis prostoru"},
        {"3", "an"},
        {"4", "pn"},
        {"Hodnoty", "3,4"},
        {"Multiselect", "1"},
        {"Povinný", "0"},
    };
    // Checks the listed names alone; further settings in the section do not fail the test.
    for (const auto &[name, value] : expected)
        EXPECT_EQ(valueOf(def, QString::fromUtf8(name)).toStdString(), value) << name;
}

TEST(TabPnAnText, HoldsEveryItemOfTheSourceInOrderAsPrinted)
{
    QStringList source = sourceFileLines(kSource);
    ASSERT_FALSE(source.isEmpty()) << "missing " << kSource.toStdString();
    // Takes the column titles off as it checks them, which leaves just the item rows for the
    // comparison below.
    ASSERT_EQ(source.takeFirst(), "Pol.\tPopis prostoru\tan\tpn");

    QStringList items;
    for (const QString &row : readSections(sourceFileLines(kTabPnAn)).lines.value("Tabulka")) {
        if (!row.startsWith(u'\\'))
            items.append(row);
    }
    // Item, description, an and pn unchanged, words and empty cells included.
    EXPECT_EQ(items, source);
    // The comparison above would still pass if both files were changed alike. These literal rows
    // pin cells that are easily "corrected": words in place of a number, "+ 35 %", and the decimal
    // comma.
    EXPECT_TRUE(items.contains("6.4.3\tPříruční sklady - příruční sklady ostatních prodejen (krom položky "
                               "6.4.1 a 6.4.2): nahodilé požární zboží se oproti prodejnám zvyšuje o\t"
                               "podle druhu zboží zvětšit\t30"));
    EXPECT_TRUE(items.contains("13.8.4\tPříruční sklady a expedice zboží\t0\t+ 35 %"));
    EXPECT_TRUE(items.contains("1.3b)\tLaboratoře a zkušebny - ostatní\t1,05\t30"));
}

TEST(TabPnAnText, StartsEveryGroupWithAJumpTarget)
{
    const QStringList rows = readSections(sourceFileLines(kTabPnAn)).lines.value("Tabulka");
    ASSERT_FALSE(rows.isEmpty());
    // With a heading first, group is set before the loop meets an item.
    EXPECT_TRUE(rows.first().startsWith(u'\\'));

    QSet<QString> keys;
    QString group;
    for (int i = 0; i < rows.size(); ++i) {
        const QString &row = rows[i];
        if (row.startsWith(u'\\')) {
            // Empty first column: a row picked earlier is found again by its
            // first column, which must never lead to a heading.
            ASSERT_TRUE(row.startsWith(QStringLiteral("\\\t"))) << row.toStdString();
            // Skips the backslash and the tab, so "\\\tB" gives "B". Keys are stored in lower
            // case, so headings that differ just in case count as the same target.
            group = row.mid(2);
            EXPECT_FALSE(group.isEmpty());
            EXPECT_FALSE(keys.contains(group.toLower())) << "second heading " << group.toStdString();
            keys.insert(group.toLower());
            // Refuses a heading as the last row and keeps the look at the next row within the
            // list.
            ASSERT_LT(i + 1, rows.size());
            EXPECT_FALSE(rows[i + 1].startsWith(u'\\')) << "empty group " << group.toStdString();
            continue;
        }
        // The group must be followed by a separator or be the whole item. Otherwise "13.8.4" would
        // pass under heading "1", since it begins with that digit.
        const QString item = row.section(u'\t', 0, 0);
        // The heading names the first part of the item number: 1 of 1.13.2,
        // B of B.1-3, OB2 of "OB2 byt".
        EXPECT_TRUE(item == group || item.startsWith(group + u'.') || item.startsWith(group + u'-')
                    || item.startsWith(group + u' '))
            << item.toStdString() << " under " << group.toStdString();
    }
    for (const char *expected : {"1", "9", "15", "b", "chúc", "ob2", "jesle"})
        EXPECT_TRUE(keys.contains(QString::fromUtf8(expected))) << expected;
}
