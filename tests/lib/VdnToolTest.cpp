/*
 * Runs the tool at VDN_TOOL_PATH with the subcommands roundtrip, sections and get, and judges it
 * by exit code, output, error text and the files it writes. Inputs come from the datafile fixtures
 * or are made on the spot, and results go to a temporary directory, so the fixtures stay
 * untouched. Success is exit code 0; 1 stands for a file, section or value that cannot be handled,
 * and 2 for wrong arguments. Failures are recognised by a Czech fragment of the error text, so
 * rewording a message in the tool means changing it here too.
 */
#include "RunTool.h"
#include "TestMain.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// VDN_TOOL_PATH has to expand to a string literal, because QStringLiteral works at compile time
// and takes no runtime path.
ToolResult vdn(const QStringList &args)
{
    return runTool(QStringLiteral(VDN_TOOL_PATH), args);
}

QString fixture(const char *name)
{
    return testDataPath(QStringLiteral("datafile/") + QLatin1String(name));
}

// Backslashes belong to the name; the brackets around it in the file do not.
const QString kUsek = QStringLiteral("\\Usek\\{6F1A2B3C-0000-4000-8000-000000000001}\\");

} // namespace

TEST(VdnTool, RoundtripOfCanonicalFilesIsByteIdentical)
{
    const char *files[] = {"canonical.vdn", "cp1250-czech.vdn", "utf8-bom.vdn"};
    QTemporaryDir dir;
    for (const char *name : files) {
        // Each output keeps its fixture's name, so the three results do not overwrite one another
        // in the shared directory.
        const QString out = dir.filePath(QLatin1String(name));
        const ToolResult r = vdn({QStringLiteral("roundtrip"), fixture(name), out});
        EXPECT_EQ(r.exitCode, 0) << name << r.err.toStdString();
        EXPECT_EQ(readFileBytes(out), readFileBytes(fixture(name))) << name;
    }
}

TEST(VdnTool, RoundtripKeepsCharactersOutsideTheCodePage)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("z-utf16.vdn"));
    ASSERT_EQ(vdn({QStringLiteral("roundtrip"), fixture("utf16-be.vdn"), out}).exitCode, 0);
    // Superscript two is missing from code page 1250 although the Czech letters are there, so that
    // encoding would lose it. The expected result is therefore UTF-8 with a byte order mark and
    // CRLF line ends.
    EXPECT_EQ(readFileBytes(out),
              QByteArray("\xEF\xBB\xBF") + QStringLiteral("[\\Objekt\\]\r\nNazev=Příčná stěna ²\r\nNazev.type=3\r\n"
                                                          "Plocha=2,5\r\nPlocha.type=1\r\n").toUtf8());
}

TEST(VdnTool, ListsSections)
{
    const ToolResult r = vdn({QStringLiteral("sections"), fixture("canonical.vdn")});
    EXPECT_EQ(r.exitCode, 0);
    // The whole output is compared, so the order of the sections and the newline after the last
    // one count as well.
    EXPECT_EQ(r.out, "\\Objekt\\\n" + kUsek + "\n\\Desktop\\\n");
}

TEST(VdnTool, GetPrintsTheValueByItsType)
{
    struct Case { QString section; const char *name; QString text; };
    // Lower case on purpose: the section list prints \Objekt\, so these lookups pass only if
    // section names match regardless of case.
    const QString objekt = QStringLiteral("\\objekt\\");
    const Case cases[] = {
        {objekt, "Nazev", QStringLiteral("Rodinný dům Žďár nad Sázavou")},
        {objekt, "Plocha", QStringLiteral("125,75")},
        {objekt, "Maly", QStringLiteral("1E-5")},
        {objekt, "PocetPodlazi", QStringLiteral("3")},
        {objekt, "Sprinklery", QStringLiteral("0")},
        {objekt, "Useky", QStringLiteral("{6F1A2B3C-0000-4000-8000-000000000001},{6F1A2B3C-0000-4000-8000-000000000002}")},
        {objekt, "Prazdny", QString()},
        {kUsek, "Kody", QStringLiteral("\"a b\",\"x \"\"y\"\"\",")},
        {kUsek, "Popis", QStringLiteral("Chodba – 1.NP, výška 3 m")},
    };
    for (const Case &c : cases) {
        const ToolResult r = vdn({QStringLiteral("get"), fixture("canonical.vdn"), c.section, QLatin1String(c.name)});
        EXPECT_EQ(r.exitCode, 0) << c.name << r.err.toStdString();
        // For Prazdny the text is empty and the expected output is a lone newline, so an empty
        // value still prints a line.
        EXPECT_EQ(r.out, c.text + u'\n') << c.name;
    }
    // A stream comes out as the packed text it was stored as.
    const QByteArray stored = readFileBytes(fixture("canonical.vdn"));
    // Skips the five characters of "Logo=" and takes the text up to the carriage return. The
    // fixture must keep CRLF line ends, and its first Logo has to be the one in the kUsek section.
    const qsizetype at = stored.indexOf("Logo=") + 5;
    const QString hex = QString::fromLatin1(stored.mid(at, stored.indexOf('\r', at) - at));
    const ToolResult r = vdn({QStringLiteral("get"), fixture("canonical.vdn"), kUsek, QStringLiteral("Logo")});
    EXPECT_EQ(r.out, hex + u'\n');
}

TEST(VdnTool, RefusesAFileThatIsNoDataFileAndLeavesItAlone)
{
    QTemporaryDir dir;
    struct Case { const char *name; QByteArray bytes; const char *message; };
    // The binary case gives its length explicitly, since its leading zero byte would otherwise end
    // the string at once. The 15 bytes are four control bytes, ten characters and the literal's
    // closing zero.
    const Case cases[] = {
        {"prazdny.vdn", QByteArray(), "prázdný"},
        {"binarni.vdn", QByteArray("\0\1\2\3[\\Objekt\\]", 15), "binární"},
        {"useknuty.vdn", QByteArray("[\\Objekt\\]\r\nNazev=Hal"), "uprostřed řádku"},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        {
            // The inner scope closes the file, so its bytes are on disk before the tool opens it.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        // Input and output of the roundtrip are the same path: had the tool opened its output
        // before refusing the input, the comparison of the bytes below would fail.
        for (const QStringList &args : {QStringList{QStringLiteral("roundtrip"), path, path},
                                        QStringList{QStringLiteral("sections"), path}}) {
            const ToolResult r = vdn(args);
            EXPECT_EQ(r.exitCode, 1) << c.name;
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.bytes) << c.name;
    }
}

TEST(VdnTool, FailsWithACzechMessage)
{
    QTemporaryDir dir;
    struct Case { QStringList args; int exitCode; const char *message; };
    // The usage cases end with 2: no arguments, an unknown command, and get without section and
    // name. The rest are well-formed calls that fail on their data and end with 1, the last
    // because the target directory chybi does not exist.
    const Case cases[] = {
        {{}, 2, "Použití"},
        {{QStringLiteral("neznamy")}, 2, "Použití"},
        {{QStringLiteral("get"), fixture("canonical.vdn")}, 2, "Použití"},
        {{QStringLiteral("sections"), dir.filePath(QStringLiteral("neni.vdn"))}, 1, "neexistuje"},
        {{QStringLiteral("roundtrip"), dir.filePath(QStringLiteral("neni.vdn")), dir.filePath(QStringLiteral("x.vdn"))},
         1, "neexistuje"},
        {{QStringLiteral("sections"), dir.path()}, 1, "nelze číst"},
        {{QStringLiteral("get"), fixture("canonical.vdn"), QStringLiteral("\\Nic\\"), QStringLiteral("a")}, 1,
         "Oddíl"},
        {{QStringLiteral("get"), fixture("canonical.vdn"), QStringLiteral("\\Objekt\\"), QStringLiteral("Nic")}, 1,
         "Hodnota"},
        {{QStringLiteral("roundtrip"), fixture("canonical.vdn"), dir.filePath(QStringLiteral("chybi/x.vdn"))}, 1,
         "nelze uložit"},
    };
    for (const Case &c : cases) {
        const ToolResult r = vdn(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        // A failed call leaves standard output empty; its message goes to standard error.
        EXPECT_TRUE(r.out.isEmpty());
    }
}
