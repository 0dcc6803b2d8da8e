// The calculation tool, run as a program on small project files.

#include "RunTool.h"
#include "TestMain.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Passes the arguments on unchanged and checks nothing itself, so a test can call the tool with no
// file or with a directory and judge the exit code and the error text on its own.
ToolResult vdcalc(const QStringList &args)
{
    return runTool(QStringLiteral(VDCALC_TOOL_PATH), args);
}

// Unlike in the golden tests, the name carries its extension, and it is read as Latin-1.
QString fixture(const char *name)
{
    return testDataPath(QStringLiteral("vdcalc/") + QLatin1String(name));
}

// The number is padded with zeros to twelve decimal digits: guid('B', 1) gives
// {B0000000-0000-4000-8000-000000000001}. The kind becomes the first digit of the GUID, so it has
// to be a hexadecimal digit, as A to E are.
QString guid(char kind, int n)
{
    return QStringLiteral("{") + QLatin1Char(kind) + QStringLiteral("0000000-0000-4000-8000-")
           + QStringLiteral("%1}").arg(n, 12, 10, QLatin1Char('0'));
}

// The project file must carry these same GUIDs, since the tests find each item by them. The letter
// tells the kind of item: A rooms, B compartments, C escape routes, D separation distances, E
// venting.
const QString U1 = guid('B', 1), U2 = guid('B', 2), U3 = guid('B', 3);
const QString R1 = guid('A', 1), R2 = guid('A', 2), R3 = guid('A', 3), R4 = guid('A', 4);
const QString V1 = guid('C', 1), C1 = guid('C', 2), S1 = guid('C', 3);
const QString D1 = guid('D', 1), O1 = guid('D', 2);
const QString VV1 = guid('E', 1), K1 = guid('E', 2), P1 = guid('E', 3);

// Builds a section name as the tool prints it, with a backslash before, between and after the
// parts: the kind of item, the GUIDs of its owners, then its own. A room is named by its own GUID
// alone, without its compartment.
QString path(const QStringList &parts)
{
    return u'\\' + parts.join(u'\\') + u'\\';
}

// The three tab-separated fields of one output line, kept as printed: a doubled backslash in a
// value stays doubled.
struct Line
{
    QString section, key, value;
};

// The expectations here do not stop the test: a malformed line is reported and left out, and the
// rest is still returned.
QList<Line> parse(const QString &out)
{
    QList<Line> r;
    QStringList lines = out.split(u'\n');
    // Splitting "a\tb\tc\n" gives the line and one empty element after the break. That element
    // must go, or the check for three fields below would fail on it.
    EXPECT_TRUE(lines.last().isEmpty()) << "the output ends with a line break";
    lines.removeLast();
    for (const QString &l : std::as_const(lines)) {
        const QStringList f = l.split(u'\t');
        EXPECT_EQ(f.size(), 3) << l.toStdString();
        // A failed EXPECT_EQ goes on, so this guard keeps the indexing within the list.
        if (f.size() == 3)
            r.append({f[0], f[1], f[2]});
    }
    return r;
}

// The sections in the order they first appear.
QStringList sections(const QList<Line> &lines)
{
    QStringList r;
    // Compares with the last section only, so lines in the order A, A, B, A give A, B, A. An item
    // whose lines are torn apart thus appears twice and breaks a comparison with the expected
    // order.
    for (const Line &l : lines)
        if (r.isEmpty() || r.last() != l.section)
            r << l.section;
    return r;
}

// Returns the first match. The text for a missing key differs from an empty string, so a key
// printed with an empty value can be told from one not printed at all.
QString value(const QList<Line> &lines, const QString &section, const QString &key)
{
    for (const Line &l : lines)
        if (l.section == section && l.key == key)
            return l.value;
    return QStringLiteral("(chybí)");
}

} // namespace

TEST(VdcalcTool, PrintsEveryComputedItemInTheOrderOfTheFile)
{
    const ToolResult r = vdcalc({fixture("projekt.vdn")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QList<Line> lines = parse(r.out);
    // Each item once, its lines together; the room outside every compartment
    // is not computed, and a venting variant, which computes nothing itself,
    // has no result to print.
    const QStringList expected = {
        path({QStringLiteral("Úsek"), U1}),
        path({QStringLiteral("Místnost"), R1}),
        path({QStringLiteral("Místnost"), R2}),
        path({QStringLiteral("Varianta cesty"), U1, V1}),
        path({QStringLiteral("Cesta"), U1, V1, C1}),
        path({QStringLiteral("Úsek cesty"), U1, V1, C1, S1}),
        path({QStringLiteral("Varinata odstupu"), U1, D1}),
        path({QStringLiteral("Odstup"), U1, D1, O1}),
        path({QStringLiteral("Větrání"), U1, VV1, K1}),
        path({QStringLiteral("Plocha kouř.úseku"), U1, VV1, K1, P1}),
        path({QStringLiteral("Úsek"), U2}),
        path({QStringLiteral("Úsek"), U3}),
        path({QStringLiteral("Místnost"), R3}),
    };
    // Comparing whole lists catches a missing item, an extra one, a wrong order and an item
    // printed in two places.
    EXPECT_EQ(sections(lines), expected);
    for (const Line &l : lines)
        EXPECT_TRUE((l.key.startsWith(u'<') && l.key.endsWith(u'>')) || (l.key.startsWith(u'*') && l.key.endsWith(u'*'))
                    || l.key == QLatin1String("ErrorStrEx") || l.key == QLatin1String("GetResult"))
            << l.key.toStdString();
}

TEST(VdcalcTool, PrintsResultsAndErrorTextsOfTheItems)
{
    const ToolResult r = vdcalc({fixture("projekt.vdn")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QList<Line> lines = parse(r.out);
    const QString u1 = path({QStringLiteral("Úsek"), U1});
    struct Case
    {
        QString section;
        const char *key;
        QString value;
    };
    // Four backslashes in a literal here are two in the output, which stand for one in the item's
    // own value.
    const Case cases[] = {
        // Persons of all rooms of the compartment.
        {u1, "<PocetOsobPU>", QStringLiteral("8")},
        {u1, "<Norma02>", QStringLiteral("1")},
        // Written empty, kept by the file as a type line alone, still printed.
        {path({QStringLiteral("Místnost"), R1}), "<Error>", QString()},
        // The code chooses the family.
        {path({QStringLiteral("Úsek"), U2}), "<Norma04>", QStringLiteral("1")},
        // A warehouse without rooms: its storeys are the input's default, 1.
        {path({QStringLiteral("Úsek"), U2}), "<Error>", QStringLiteral("\"Počet místností\" je rovno 0")},
        // A room's error ends its compartment's calculation.
        {path({QStringLiteral("Úsek"), U3}), "<Error>", QStringLiteral("\"Plocha místnosti\" je rovno 0,00 !")},
        {path({QStringLiteral("Úsek"), U3}), "<OkVypocet>", QStringLiteral("0")},
        // A backslash of a value is doubled.
        {path({QStringLiteral("Úsek cesty"), U1, V1, C1, S1}), "<Error>",
         QStringLiteral("Není zadaná délka úseku únikové cesty (Schody\\\\dolů) !")},
        {path({QStringLiteral("Větrání"), U1, VV1, K1}), "<Error>", QStringLiteral("Výška musí být větší než 2.5m !")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(value(lines, c.section, QLatin1String(c.key)), c.value) << c.section.toStdString() << c.key;
}

TEST(VdcalcTool, ConvertsAnOldFileInMemoryAndWarnsOfAMissingRoom)
{
    // Read before the run, so that the comparison at the end shows that the conversion did not
    // write to the file.
    const QByteArray before = readFileBytes(fixture("verze1.vdn"));
    const ToolResult r = vdcalc({fixture("verze1.vdn")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The missing room is only a warning: it goes to the error output while the exit code stays 0.
    EXPECT_TRUE(r.err.contains(QStringLiteral("Místnost \"Kuchyň\" nenalezena!"))) << r.err.toStdString();
    const QStringList s = sections(parse(r.out));
    // The compartment and at least the room whose error stopped it.
    ASSERT_GE(s.size(), 2);
    // The sections are those of the converted items, named by their GUIDs.
    for (const QString &section : s)
        EXPECT_TRUE(section.endsWith(QStringLiteral("}\\"))) << section.toStdString();
    EXPECT_EQ(readFileBytes(fixture("verze1.vdn")), before);
}

TEST(VdcalcTool, RefusesWhatItCannotRead)
{
    QTemporaryDir dir;
    // The name is only composed, never created, inside a fresh directory, so the file surely does
    // not exist.
    const QString missing = dir.filePath(QStringLiteral("není.vdn"));
    ToolResult r = vdcalc({missing});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(r.err, QStringLiteral("Soubor „%1“ neexistuje.\n").arg(missing));

    // A directory exists but cannot be read as a file, so it gets a different message from the
    // missing path above.
    r = vdcalc({dir.path()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("nelze číst"))) << r.err.toStdString();

    // A wrong call ends with 2 and the usage text, apart from the 1 of an unusable input.
    r = vdcalc({});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("Použití: vdcalc"))) << r.err.toStdString();
}

TEST(VdcalcTool, RefusesAFileThatIsNoProject)
{
    QTemporaryDir dir;
    // UTF-16 little endian without a byte order mark, made by putting a zero byte after each ASCII
    // character.
    QByteArray utf16;
    for (const char c : QByteArray("[\\Objekt\\]\r\n"))
        utf16 += QByteArray(1, c) + QByteArray(1, '\0');
    struct Case { const char *name; QByteArray bytes; const char *message; };
    // The length of 11 is given because the bytes contain zeros; without it the array would end
    // before the first one, after 7 bytes. The literal is split after \x7F because the E that
    // follows would otherwise be read as a further hexadecimal digit.
    const Case cases[] = {
        {"prazdny.vdn", QByteArray(), "prázdný"},
        {"binarni.vdn", QByteArray("\x7F" "ELF\2\1\1\0\0\0", 11), "binární"},
        {"utf16.vdn", utf16, "binární"},
        {"useknuty.vdn", QByteArray("[\\Objekt\\]\r\nÚseky=Ha"), "uprostřed řádku"},
        {"dopis.vdn", QByteArray("[Vazeny pane]\r\nDobry den\r\n"), "není soubor projektu"},
    };
    for (const Case &c : cases) {
        const QString file = dir.filePath(QString::fromLatin1(c.name));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        // Closing flushes the bytes to disk before the tool, a separate process, opens the file.
        f.close();
        const ToolResult r = vdcalc({file});
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.name;
    }
}

TEST(VdcalcTool, EndsEachItemWithItsShortResultText)
{
    const ToolResult r = vdcalc({fixture("projekt.vdn")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QList<Line> lines = parse(r.out);
    EXPECT_EQ(value(lines, path({QStringLiteral("Místnost"), R1}), QStringLiteral("GetResult")),
              QStringLiteral("Kancelář 1: p=40,00 a=0,90 pa=36,00"));
    // An error text stands for the result, escaped like every value.
    EXPECT_EQ(value(lines, path({QStringLiteral("Úsek cesty"), U1, V1, C1, S1}), QStringLiteral("GetResult")),
              QStringLiteral("Není zadaná délka úseku únikové cesty (Schody\\\\dolů) !"));
    // The variants only hold their members and have no text of their own.
    EXPECT_EQ(value(lines, path({QStringLiteral("Varianta cesty"), U1, V1}), QStringLiteral("GetResult")),
              QStringLiteral("(chybí)"));
    EXPECT_EQ(value(lines, path({QStringLiteral("Varinata odstupu"), U1, D1}), QStringLiteral("GetResult")),
              QStringLiteral("(chybí)"));
    // The text follows the item's result keys.
    QString last;
    // Here last holds the section whose GetResult has been seen, and a change of section clears
    // it. With the keys <S>, GetResult, <p> in one section, the second line sets it and the third
    // fails.
    for (const Line &l : lines) {
        if (l.section != last && !last.isEmpty())
            last.clear();
        if (l.key == QLatin1String("GetResult"))
            last = l.section;
        else
            EXPECT_NE(l.section, last) << "a key after the text of " << l.section.toStdString();
    }
}
