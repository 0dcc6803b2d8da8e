// The source texts of the fire-resistance requirement tables.
//
// Each line is one line of the printed table, fields separated by a tab: a
// header line starts with the item number; a row line starts with an empty
// field and holds the placement, the seven cells for fire-safety degrees 1 to
// 7 and, in the ČSN 73 0804 table, the k9 value. The ORDER OF THE ROW LINES IS
// PART OF THE DATABASE FORMAT: each row's bit in the stored use masks is its
// position here, table 02 first. Never insert, remove or reorder a row line;
// that is also why these texts are compiled in rather than replaceable by a
// file in the data folder.

#include "odolnosti/TabulkyOdolnosti.h"

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid and the parser and TiskovaTabulka read the same texts. Its 31 row lines under 14
// headers take bits 0 to 30: "a) v podzemních podlažích" of item 1 is bit 0, and the last row,
// 02.12.c, is bit 30. Because table 04 is numbered after this one, an extra row line here would
// shift every bit of table 04 as well.
const QStringList &T_TabulkyOdolnosti::Tabulka02()
{
    // The wording up to the first ")" in a placement is part of the row's ID, so changing it
    // breaks lookups, the closure list and TabShody; text after it affects only what is shown.
    // Items 3 and 10 have two headers each, told apart by the letter in the third field, which
    // gives the groups 02.3.a and 02.3.b. A placement without ")" gives an ID ending in a dot, so
    // a group can hold just one such row: IndexOfID would never reach a second.
    static const QStringList lines = {
        "1\tPožární stěny a požární stropy, viz 8.2 a 8.3,",
        "\ta) v podzemních podlažích\t30DP1\t45DP1\t60DP1\t90DP1\t120DP1\t180DP1\t180DP1",
        "\tb) v nadzemních podlažích\t15+\t30+\t45+\t60+\t90+\t120DP1\t180DP1",
        "\tc) v posledním nadzemním podlaží\t15+\t15+\t30+\t30+\t45+\t60DP1\t90DP1",
        "\td) mezi objekty\t30DP1\t45DP1\t60DP1\t90DP1\t120DP1\t180DP1\t180DP1",
        "2\tPožární uzávěry otvorů v požárních stěnách a požárních stropech, viz 8.5.1,",
        "\ta) v podzemních podlažích\t15DP1\t30DP1\t30DP1\t45DP1\t60DP1\t90DP1\t90DP1",
        "\tb) v nadzemních podlažích\t15DP3\t15DP3\t30DP3\t30DP3\t45DP2\t60DP1\t90DP1",
        "\tc) v posledním nadzemním podlaží\t15DP3\t15DP3\t15DP3\t30DP3\t30DP3\t45DP2\t60DP1",
        "3\tObvodové stěny, viz 8.4.1 a 8.4.10,\ta) zajišťující stabilitu objektu nebo jeho části",
        "\t  1) v podzemních podlažích\t30DP1\t45DP1\t60DP1\t90DP1\t120DP1\t180DP1\t180DP1",
        "\t  2) v nadzemních podlažích\t15+\t30+\t45+\t60+\t90+\t120DP1\t180DP1",
        "\t  3) v posledním nadzemním podlaží\t15+ viz. pozn.1\t15+\t30+\t30+\t45+\t60DP1\t90DP1",
        "3\tObvodové stěny, viz 8.4.1 a 8.4.10,\tb) nezajišťující stabilitu objektu nebo jeho části",
        "\t bez ohledu na podlaží\t15+ viz. pozn.2\t15+\t30+\t30+\t45+\t60DP1\t90DP1",
        "4\tNosné konstrukce střech, viz 8.7.2",
        "\tNosné konstrukce střech \t15 viz. pozn.1\t15\t30\t30\t45\t60DP1\t90DP1",
        "5\tNosné konstrukce uvnitř požárního úseku, které zajišťují stabilitu objektu, viz 8.7.1 a 8.7.2",
        "\ta) v podzemních podlažích\t30DP1\t45DP1\t60DP1\t90DP1\t120DP1\t180DP1\t180DP1",
        "\tb) v nadzemních podlažích\t15\t30\t45\t60\t90\t120DP1\t180DP1",
        "\tc) v posledním nadzemním podlaží\t15 viz. pozn.1\t15\t30\t30\t45\t60DP1\t90DP1",
        "6\tNosné konstrukce vně objektu, které zajišťují stabilitu objektu",
        "\t bez ohledu na podlaží\t15 viz.pozn.1\t15\t15\t30\t30DP1\t45DP1\t60DP1",
        "7\tNosné konstrukce uvnitř požárního úseku, které nezajišťují stabilitu objektu, viz 8.7.5",
        "\t bez ohledu na podlaží\t15 viz.pozn.1\t15\t30\t30\t45\t45DP1\t60DP1",
        "8\tNenosné konstrukce uvnitř požárního úseku, viz 8.8.1",
        "\t bez ohledu na podlaží\t*\t*\t*\t*/DP3\t*/DP3\t*/DP2\t*/DP1",
        "9\tKonstrukce schodišť uvnitř požárního úseku, které nejsou součástí chráněných únikových cest, viz 8.9",
        "\t bez ohledu na podlaží\t*\t15DP3\t15DP3\t15DP1\t30DP1\t45DP1\t45DP1",
        "10\tVýtahové a instalační šachty, viz 8.10 až 8.13\ta) šachty evakuačních a požárních  výtahů a šachty ostatní (např. instalační), jejichž výška přesahuje 45 m",
        "\t  1.viz.1a) požárně dělicí konstrukce v podzemních podlažích\t30DP1\t45DP1\t60DP1\t90DP1\t120DP1\t180DP1\t180DP1",
        "\t  1.viz.1b) požárně dělicí konstrukce v nadzemních podlažích\t15+\t30+\t45+\t60+\t90+\t120DP1\t180DP1",
        "\t  1.viz.1c) požárně dělicí konstrukce v posledním nadzemním podlaží\t15+\t15+\t30+\t30+\t45+\t60DP1\t90DP1",
        "\t  2.viz.2a) požární uzávěry v podzemních podlažích\t15DP1\t30DP1\t30DP1\t45DP1\t60DP1\t90DP1\t90DP1",
        "\t  2.viz.2b) požární uzávěry v nadzemních podlažích\t15DP3\t15DP3\t30DP3\t30DP3\t45DP2\t60DP1\t90DP1",
        "\t  2.viz.2c) požární uzávěry v posledním nadzemním podlaží\t15DP3\t15DP3\t15DP3\t30DP3\t30DP3\t45DP2\t60DP1",
        "10\tVýtahové a instalační šachty, viz 8.10 až 8.13\tb) šachty ostatní (výtahové,instalační apod.), jejichž výška je 45 m a menší",
        "\t  1) požárně dělící konstrukce\t30DP2\t30DP2\t30DP1\t30DP1\t45DP1\t60DP1\t90DP1",
        "\t  2) požární uzávěry otvorů v požárně dělicích konstrukcích\t15DP2\t15DP2\t15DP1\t15DP1\t30DP1\t30DP1\t45DP1",
        "11\tStřešní pláště, viz 8.15",
        "\tStřešní pláště\t*\t*\t15\t15\t30\t30DP1\t45DP1",
        "12\tJednopodlažní objekty, viz 8.1.1\tstatický nezávislé",
        "\ta) požární stěny\t30DP1\t45DP1\t60DP1\t90DP1\t-\t-\t-",
        "\tb) požární uzávěry otvorů v požárních stěnách\t15DP1\t30DP1\t30DP1\t45DP1\t-\t-\t-",
        "\tc) svislé požární pásy v obvodových stěnách mezi objekty a obvodové stěny, pokud mají být bez požárně otevřených ploch\t15DP1\t30DP1\t30DP1\t45DP1\t-\t-\t-",
    };
    return lines;
}

// The 32 row lines here continue the numbering of table 02 and take bits 31 to 62. The first row,
// 04.1.a, has the mask 2147483648, which no longer fits a signed 32-bit integer, so masks must be
// carried in 64 bits throughout. Both tables together fill 63 of the 64 bits, and the parser stops
// adding rows once the bits run out.
const QStringList &T_TabulkyOdolnosti::Tabulka04()
{
    // The tenth field is the k9 value, kept as text with its decimal comma, so "1,3" must be
    // converted before any calculation and "-" is not a number. A ")" in the second field of a
    // header, as in "(viz 9.2 a 9.3)", does no harm because the group letter is read only from the
    // third field. Item 13 has a third field without a letter, so its group is plain 04.13. The
    // cells use a slash, as in "30/DP1", where table 02 writes "30DP1"; code comparing cells
    // across the tables must allow for both forms.
    static const QStringList lines = {
        "1\tPožární stěny a stropy (viz 9.2 a 9.3)",
        "\ta) v podzemních podlažích\t30/DP1\t45/DP1\t60/DP1\t90/DP1\t120/DP1\t180/DP1\t180/DP1\t1,3",
        "\tb) v nadzemních podlažích\t15+\t30+\t45+\t60+\t90+\t120/DP1\t180/DP1\t1,0",
        "\tc) v posledním nadzemním podlaží\t15+\t15+\t30+\t30+\t45+\t60/DP1\t90/DP1\t0,5",
        "\td) mezi objekty\t30/DP1\t45/DP1\t60/DP1\t90/DP1\t120/DP1\t180/DP1\t180/DP1\t1,3",
        "2\tPožární uzávěry otvorů v požárních stěnách a požárních stropech (viz 9.7)",
        "\ta) v podzemních podlažích\t15/DP1\t30/DP1\t30/DP1\t45/DP1\t60/DP1\t90/DP1\t90/DP1\t-",
        "\tb) v nadzemních podlažích\t15/DP3\t15/DP3\t30/DP3\t30/DP3\t45/DP2\t60/DP1\t90/DP1\t-",
        "\tc) v posledním nadzemním podlaží\t15/DP3\t15/DP3\t15/DP3\t30/DP3\t30/DP3\t45/DP2\t60/DP1\t-",
        "3\tObvodové stěny (viz 9.4.1 až 9.6.4)\ta) zajišťující stabilitu objektu nebo jeho části",
        "\t  1) v podzemních podlažích\t30/DP1\t45/DP1\t60/DP1\t90/DP1\t120/DP1\t180/DP1\t180/DP1\t1,3",
        "\t  2) v nadzemních podlažích\t15+\t30+\t45+\t60+\t90+\t120/DP1\t180/DP1\t1,0",
        "\t  3) v posledním nadzemním podlaží\t15+ viz. pozn.1\t15+\t30+\t30+\t45+\t60/DP1\t90/DP1\t0,5",
        "3\tObvodové stěny (viz 9.4.1 až 9.6.4)\tb) nezajišťující stabilitu objektu nebo jeho části (viz. pozn. 2)",
        "\tbez ohledu na podlaží\t15+\t15+\t30+\t30+\t45+\t60/DP1\t90/DP1\t0,5",
        "4\tNosné konstrukce střech (viz 9.8.2)",
        "\tNosné konstrukce střech\t15+ viz.pozn.1\t15\t30\t30\t45\t60/DP1\t90/DP1\t0,5",
        "5\tNosné konstrukce uvnitř požárního úseku, které zajišťují stabilitu objektu (viz 9.8.1)",
        "\ta) v podzemních podlažích\t30/DP1\t45/DP1\t60/DP1\t90/DP1\t120/DP1\t180/DP1\t180/DP1\t1,3",
        "\tb) v nadzemních podlažích\t15\t30\t45\t60\t90\t120/DP1\t180/DP1\t1,0",
        "\tc) v posledním nadzemním podlaží\t15 viz.pozn.1\t15\t30\t30\t45\t60/DP1\t90/DP1\t0,5",
        "6\tNosné konstrukce vně objektu, které zajišťují - stabilitu objektu (viz 9.8.5)",
        "\tbez ohledu na podlaží\t15 viz.pozn.1\t15\t30\t30\t45\t60/DP1\t90/DP1\t0,5",
        "7\tNosné konstrukce uvnitř požárního úseku, které nezajišťují stabilitu objektu (viz 9.8.7)",
        "\tbez ohledu na podlaží\t15 viz.pozn.1\t15\t30\t30\t45\t45/DP1\t60/DP1\t0,4",
        "8\tKonstrukce podporující technologické zařízení, jehož zřícení přispívá k rozšíření požáru (viz 9.8.7)",
        "\tbez ohledu na podlaží\t15 viz.pozn.1\t15\t30\t30\t45\t45/DP1\t60/DP1\t0,4",
        "9\tNenosné konstrukce uvnitř požárního úseku (viz 9.9.1)",
        "\tbez ohledu na podlaží\t*\t*\t*\t*/DP3\t*/DP2\t*/DP2\t*/DP1\t-",
        "10\tKonstrukce schodišť uvnitř požárního úseku, které nejsou součástí chráněných únikových cest (viz 9.10)",
        "\tbez ohledu na podlaží\t*\t15/DP3\t15/DP3\t15/DP1\t30/DP1\t45/DP1\t45/DP1\t-",
        "11\tVýtahové a instalační šachty (viz 9.11)\ta) požárně dělicí konstrukce",
        "\t  1.viz.1a) šachet evakuačních a požárních výtahů v podzemních podlažích\t30/DP1\t45/DP1\t60/DP1\t90/DP1\t120/DP1\t180/DP1\t180/DP1\t1,3",
        "\t  1.viz.1b) šachet evakuačních a požárních výtahů v nadzemních podlažích\t15+\t30+\t45+\t60+\t90+\t120/DP1\t180/DP1\t1,0",
        "\t  1.viz.1c) šachet evakuačních a požárních výtahů v posledním nadzemním podlaží\t15+\t15+\t30+\t30+\t45+\t60/DP1\t90/DP1\t0,5",
        "\t  2) ostatních šachet instalačních,výtahových ap.\t30/DP2\t30/DP2\t30/DP1\t30/DP1\t45/DP1\t60/DP1\t90/DP1",
        "11\tVýtahové a instalační šachty (viz 9.11)\tb) požární uzávěry otvorů v požárně dělicích konstrukcích",
        "\t  1.viz.2a) šachet evakuačních a požárních výtahů v podzemních podlažích\t15/DP1\t30/DP1\t30/DP1\t45/DP1\t60/DP1\t90/DP1\t90/DP1\t-",
        "\t  1.viz.2b) šachet evakuačních a požárních výtahů v nadzemních podlažích\t15/DP3\t15/DP3\t30/DP3\t30/DP3\t45/DP2\t60/DP1\t90/DP1\t-",
        "\t  1.viz.2c) šachet evakuačních a požárních výtahů v posledním nadzemním podlaží\t15/DP3\t15/DP3\t15/DP3\t30/DP3\t30/DP3\t45/DP2\t60/DP1\t-",
        "\t  2) ostatních šachet instalačních, výtahových ap.\t15/DP2\t15/DP2\t15/DP1\t15/DP1\t30/DP1\t30/DP1\t45/DP1\t-",
        "12\tStřešní plášť (viz 9.14.1)",
        "\tStřešní plášť \t*\t*\t15\t15\t30\t30/DP1\t45/DP1\t-",
        "13\tJednopodlažní objekty podle 9.1.4 \tstaticky nezávislé.",
        "\ta) požární stěny\t30/DP1\t45/DP1\t60/DP1\t90/DP1\t120/DP1\t-\t-\t-",
        "\tb) požární uzávěry otvorů v požárních stěnách\t15/DP1\t30/DP1\t30/DP1\t45/DP1\t60/DP1\t-\t-\t-",
        "\tc) svislé požární pásy v obvodových stěnách mezi objekty a obvodové stěny, pokud mají být bez požárně otevřených ploch\t15/DP1\t30/DP1\t30/DP1\t45/DP1\t60/DP1\t-\t-\t-",
    };
    return lines;
}

// Works from the source texts and not from the parsed rows, so nothing is cut to the field widths
// and no instance of the tables is needed. Any norma other than 4 gives table 02, including the 0
// that NormaZID returns for an unknown ID.
QStringList T_TabulkyOdolnosti::TiskovaTabulka(int norma)
{
    // The heading has as many tab-separated columns as the row lines below it: item, construction
    // and seven degrees, plus a tenth for k9 in table 04. A column added to one must be added to
    // the other.
    QStringList out{norma == 4
                        ? QStringLiteral("^BPol.\tStavební konstrukce\tI.\tII.\tIII.\tIV.\tV.\tVI.\tVII. \tSouč.k^-9^#")
                        : QStringLiteral("^BPol.\tStavební konstrukce\tI.\tII.\tIII.\tIV.\tV.\tVI.\tVII.")};
    // A leading tab is what marks a row line, and it passes unchanged, its empty first field
    // keeping the item column blank. Any other line counts as an item header: "1\tPožární ..."
    // goes out with a backslash before the 1. Both functions return references, so choosing
    // between them copies no list.
    for (const QString &line : norma == 4 ? Tabulka04() : Tabulka02())
        out << (line.startsWith(u'\t') ? line : u'\\' + line);
    return out;
}

// Rows and groups that correspond in the two tables, 02 ID = 04 ID; the
// reverse direction is added when the tables are built.
const QStringList &T_TabulkyOdolnosti::TabShody()
{
    // The item numbers drift apart because table 04 has an item 8 with no counterpart: 02.8 pairs
    // with 04.9 and 02.9 with 04.10. The closures of 02.10.a lie in a different group, 04.11.b.
    // IDs ending in a dot are rows without a letter, so "02.4" is the group and "02.4." its row,
    // and both need a pair. An ID may stand only once on each side, since ConvertID takes the
    // first match. Rows absent here, such as 02.10.b.1 or 04.11.a.2, have no equivalent. The empty
    // strings merely separate the items and are skipped by the constructor.
    static const QStringList lines = {
        "02.1=04.1",
        "02.1.a=04.1.a",
        "02.1.b=04.1.b",
        "02.1.c=04.1.c",
        "02.1.d=04.1.d",
        "",
        "02.2=04.2",
        "02.2.a=04.2.a",
        "02.2.b=04.2.b",
        "02.2.c=04.2.c",
        "",
        "02.3.a=04.3.a",
        "02.3.a.1=04.3.a.1",
        "02.3.a.2=04.3.a.2",
        "02.3.a.3=04.3.a.3",
        "02.3.b=04.3.b",
        "02.3.b.=04.3.b.",
        "",
        "02.4=04.4",
        "02.4.=04.4.",
        "",
        "02.5=04.5",
        "02.5.a=04.5.a",
        "02.5.b=04.5.b",
        "02.5.c=04.5.c",
        "",
        "02.6=04.6",
        "02.6.=04.6.",
        "",
        "02.7=04.7",
        "02.7.=04.7.",
        "",
        "02.8=04.9",
        "02.8.=04.9.",
        "",
        "02.9=04.10",
        "02.9.=04.10.",
        "",
        "02.11=04.12",
        "02.11.=04.12.",
        "",
        "02.12=04.13",
        "02.12.a=04.13.a",
        "02.12.b=04.13.b",
        "02.12.c=04.13.c",
        "",
        "02.10.a.1.viz.1a=04.11.a.1.viz.1a",
        "02.10.a.1.viz.1b=04.11.a.1.viz.1b",
        "02.10.a.1.viz.1c=04.11.a.1.viz.1c",
        "02.10.a.2.viz.2a=04.11.b.1.viz.2a",
        "02.10.a.2.viz.2b=04.11.b.1.viz.2b",
        "02.10.a.2.viz.2c=04.11.b.1.viz.2c",
    };
    return lines;
}
