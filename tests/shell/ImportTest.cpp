/*
 * Tests the import of old database tables into project files, from the smallest step up: one cell
 * through the conversion map, one parsed table, a whole TImportRun, and the T_Import dialog that
 * drives a run. Most runs start from ImportFolders, which lays out a source folder and hands out a
 * matching TImportJob. Small files in that folder steer the exporter script ("exit", "sleep") or
 * carry back what it saw ("args", "pid"). Results are checked by opening the written project files
 * again, and in the dialog tests through the questions FakeAsk recorded.
 */
#include "Import.h"
#include "ImportFile.h"
#include "ImportRun.h"

#include "CommaText.h"
#include "DataFile.h"
#include "Functions.h"
#include "Ini.h"
#include "ProjectDocument.h"
#include "RadioGroup.h"
#include "RunTool.h"
#include "ShellFakes.h"
#include "TestMain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <signal.h>

namespace {

// Passed to ReadString as the default, so that a value that is not there can be told from one that
// is empty.
const QString kNone = QStringLiteral("<none>");

QString fixture(const QString &name)
{
    return testDataPath(QStringLiteral("import/") + name);
}

// Creates the parent folders as well, so tests can write straight into folders that do not exist
// yet. It is void for the sake of ASSERT_TRUE; a failed open ends this helper, not the calling
// test.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The fixture tables copied into folder (optionally into its "tabulky").
void copyTables(const QString &folder)
{
    QDir().mkpath(folder);
    QDirIterator it(fixture(QStringLiteral("tabulky")), QDir::Files);
    while (it.hasNext()) {
        const QString f = it.next();
        // QFile::copy does not overwrite, so a table already in the folder would stay as it is.
        QFile::copy(f, QDir(folder).filePath(QFileInfo(f).fileName()));
    }
}

// Hidden files are listed too, so a leftover dot file would be noticed. A folder that does not
// exist gives an empty list, which lets tests check that nothing was written without first asking
// whether the target was made.
QStringList files(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    // Sorts by character code, independent of the locale: "Sklad hala (2).vdn" comes before "Sklad
    // hala.vdn" because a space precedes a dot.
    names.sort();
    return names;
}

// A source folder with an old database for ČSN 73 0802 whose tables the fake
// exporter copies out, and an empty target folder.
struct ImportFolders
{
    // Must stay the first member: the initialisers of the two paths below use it, and members are
    // initialised in the order of their declaration.
    QTemporaryDir root;
    // Both folder names contain a space, so a path passed on without proper quoting would break
    // the import.
    QString zdroj = root.filePath(QStringLiteral("stara data"));
    QString cil = root.filePath(QStringLiteral("nove vypocty"));

    // Puts the tables in a subfolder, not beside the database, so they reach the import through
    // the exporter. The target folder is not created here; a run has to make it before it can
    // write.
    ImportFolders()
    {
        copyTables(QDir(zdroj).filePath(QStringLiteral("tabulky")));
        writeFile(QDir(zdroj).filePath(QStringLiteral("Velodan02.mdb")), "old database");
    }

    TImportJob job() const
    {
        TImportJob j;
        // The trailing slash is the form the dialog gives the path. The test with tables in the
        // source folder itself passes a path without one, so both forms are covered.
        j.Zdroj = zdroj + u'/';
        j.Cil = cil;
        j.Code = QStringLiteral("02");
        j.Exporter = fixture(QStringLiteral("exporter.sh"));
        j.ImplicFileName = DefaultProjectFile(QString());
        j.ConvertFile = fixture(QStringLiteral("Convert.txt"));
        return j;
    }
    QString cilFile(const QString &name) const { return QDir(cil).filePath(name); }
    // Reads the arguments the exporter script noted down, one on each line. An empty list means
    // there is no such file, which tests take as a sign that the exporter was not started.
    QStringList exporterArgs() const
    {
        QFile f(QDir(zdroj).filePath(QStringLiteral("args")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                           : QStringList();
    }
};

// One row of one column through the map's rules into a fresh data file.
tDataFile convertCell(const QString &rules, const QString &column, const QString &cell)
{
    // The rules go under the section "[T\]", the name of the table loaded below followed by a
    // backslash; that is how the map's rules find their table.
    tConvert map = tConvert::FromString(QStringLiteral("[T\\]\r\n") + rules);
    tOldFile table(QString(), &map);
    // A table is tab-separated text with a header line. For column "c" and cell "ano" the text is
    // "c", tab, "objekt" on the first line and "ano", tab, "A" on the second.
    table.LoadFromText(QStringLiteral("T"), column + QStringLiteral("\tobjekt\r\n") + cell + QStringLiteral("\tA\r\n"));
    tDataFile d;
    table.WriteToSection(d, QStringLiteral("\\S\\"), 0);
    return d;
}

} // namespace

// --- the rules of the conversion map --------------------------------------------------------

struct RuleCase
{
    // Describes the case; PrintTo shows it when the case fails.
    const char *what;
    const char *rules; // the map's lines of the column "c"
    const char *cell;
    const char *name;  // the value expected in the new file
    const char *value; // nullptr: no such value
};

// GoogleTest finds this function by argument-dependent lookup, so it has to be in the same
// namespace as RuleCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RuleCase &c, std::ostream *os)
{
    *os << c.what;
}

class ImportRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ImportRuleTest, CellBecomesValue)
{
    const RuleCase &c = GetParam();
    // The table's second column gets a rule with no name, which writes nothing, so the section
    // holds just what the rule under test produced.
    tDataFile d = convertCell(QString::fromUtf8(c.rules) + QStringLiteral("\r\nobjekt=,,\r\n"), QStringLiteral("c"),
                              QString::fromUtf8(c.cell));
    const QString name = QString::fromUtf8(c.name);
    if (c.value) {
        EXPECT_EQ(d.ReadString(QStringLiteral("\\S\\"), name, kNone), QString::fromUtf8(c.value));
        // A copied value is stored as text even when it looks like a number; "12,5" is a string
        // here too.
        EXPECT_EQ(d.DataType(QStringLiteral("\\S\\"), name), dtString);
    } else {
        // No such value is expected, so the read has to come back with the default.
        EXPECT_EQ(d.ReadString(QStringLiteral("\\S\\"), name, kNone), kNone);
    }
}

// A rule reads name, condition, value. With "c=Ano,ano,1" the cell "ano" writes 1 under "Ano"; an
// empty value field copies the cell instead. Copying rewrites a number with a decimal comma,
// "12,50" to "12,5" and "1,5E3" to "1500", but leaves "12.50" and "007" alone. A comma belonging
// to a field is written "<,>". Columns the map does not mention go under ">>> " and their name.
// The test names use the index, because GoogleTest accepts no spaces in them; a case inserted in
// the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Rules, ImportRuleTest,
    ::testing::Values(
        RuleCase{"a column without rules keeps its name", "", "modrá", ">>> c", "modrá"},
        RuleCase{"an exact condition matches", "c=Ano,ano,1", "ano", "Ano", "1"},
        RuleCase{"an exact condition is case-sensitive", "c=Ano,ano,1", "Ano", "Ano", nullptr},
        RuleCase{"an exact condition fails", "c=Ano,ano,1", "ne", "Ano", nullptr},
        RuleCase{"an empty condition copies the cell", "c=Plocha,,", "12,50", "Plocha", "12,5"},
        RuleCase{"a decimal point is kept as text", "c=Plocha,,", "12.50", "Plocha", "12.50"},
        RuleCase{"a number with an exponent", "c=Plocha,,", "1,5E3", "Plocha", "1500"},
        RuleCase{"an integer stays as written", "c=Pocet,,", "007", "Pocet", "007"},
        RuleCase{"a comma between words is no number", "c=Pozn,,", "1,a", "Pozn", "1,a"},
        RuleCase{"stars on both sides: contains, any case", "c=Mat,*beton*,1", "Železo-BETONová", "Mat", "1"},
        RuleCase{"stars on both sides: no match", "c=Mat,*beton*,1", "cihla", "Mat", nullptr},
        RuleCase{"two stars match anything", "c=Vzdy,**,1", "", "Vzdy", "1"},
        RuleCase{"a leading star: ends with", "c=Typ,*dveře,2", "Požární DVEŘE", "Typ", "2"},
        RuleCase{"a leading star: ends otherwise", "c=Typ,*dveře,2", "dveře vstupní", "Typ", nullptr},
        RuleCase{"a trailing star: begins with", "c=Typ,okno*,1", "Okno plastové", "Typ", "1"},
        RuleCase{"a comma inside a field", "c=Text,x,a<,>b", "x", "Text", "a,b"},
        RuleCase{"rules as comma text, all apply", "c=\"Mat,*beton*,1\",\"Popis,,\"", "beton", "Popis", "beton"},
        RuleCase{"a rule without a name writes nothing", "c=,,", "cokoli", ">>> c", nullptr},
        RuleCase{"a cell loses its outer quotes, inner ones become ”", "", " \"a \"b\" c\" ", ">>> c",
                 "a ”b” c"}),
    [](const ::testing::TestParamInfo<RuleCase> &info) { return "case" + std::to_string(info.index); });

TEST(ImportTableTest, ColumnsByNameInAnyCaseAndWindows1250Text)
{
    QTemporaryDir dir;
    // The bytes are Windows-1250: F9 is ů and F2 is ň. The blank line at the end must not count as
    // a row.
    const QByteArray cp1250 = QByteArray("Objekt\tMISTNOST\r\n") + "D\xf9m\tKuchy\xf2\r\n\r\n";
    writeFile(dir.filePath(QStringLiteral("mist.txt")), cp1250);
    // The table is asked for as "Mist" while the file is "mist.txt", so the lookup has to ignore
    // case.
    tOldFile t(OldTableFile(dir.path(), QStringLiteral("Mist")), nullptr);
    ASSERT_EQ(t.Count(), 1);
    EXPECT_EQ(t.Name, QStringLiteral("mist\\"));
    EXPECT_EQ(t.Pol(QStringLiteral("objekt"), 0), QStringLiteral("Dům"));
    EXPECT_EQ(t.Pol(QStringLiteral("mistnost"), 0), QStringLiteral("Kuchyň"));
    // An unknown column and a row past the end both give an empty string, so callers need no check
    // of their own.
    EXPECT_EQ(t.Pol(QStringLiteral("plocha"), 0), QString());
    EXPECT_EQ(t.Pol(QStringLiteral("objekt"), 1), QString());
}

TEST(ImportTableTest, FileNamesOfObjects)
{
    struct Case { const char *objekt, *file; };
    // Characters that file names cannot hold on some systems become spaces, and angle brackets
    // become round ones. An empty name and ".." would leave nothing usable as a file name, so both
    // turn into "objekt".
    for (const Case &c : {Case{"Sklad/hala", "Sklad hala"}, Case{"a*b?c:d|e\\f\"g", "a b c d e f g"},
                          Case{"<Dům>", "(Dům)"}, Case{"", "objekt"}, Case{"..", "objekt"}})
        EXPECT_EQ(tImport::CleanFileName(QString::fromUtf8(c.objekt)), QString::fromUtf8(c.file)) << c.objekt;
}

// --- a whole import ---------------------------------------------------------------------------

TEST(ImportRunTest, TablesOfTheExporterBecomeProjectFiles)
{
    ImportFolders f;
    TImportRun run;
    QStringList announced;
    // Starts at -1 so that a run which never reports its total fails the check below.
    int total = -1;
    // The callback serves two purposes: a number of zero or more announces how many objects there
    // are, a negative one comes with the name of the item now being worked on. Run returns the
    // number of project files written.
    const int count = run.Run(f.job(), [&](int n, const QString &name) {
        if (n >= 0)
            total = n;
        else
            announced << name;
    });
    EXPECT_EQ(count, 3);
    EXPECT_EQ(total, 3);
    // Objects first, then the exported tables as they are deleted.
    EXPECT_EQ(announced.mid(0, 3), (QStringList{QStringLiteral("Dům A"), QStringLiteral("Sklad/hala"),
                                                QStringLiteral("Sklad:hala")}));
    EXPECT_TRUE(announced.contains(QStringLiteral("Cesty.Txt")));
    // Two names that clean to one text get two files.
    EXPECT_EQ(files(f.cil), (QStringList{QStringLiteral("Dům A.vdn"), QStringLiteral("Sklad hala (2).vdn"),
                                         QStringLiteral("Sklad hala.vdn")}));

    // The exporter got the database and a private folder, gone afterwards.
    const QStringList args = f.exporterArgs();
    // ASSERT, because the lines below index both arguments.
    ASSERT_EQ(args.size(), 2);
    EXPECT_EQ(args[0], QDir(f.zdroj).filePath(QStringLiteral("Velodan02.mdb")));
    // The exported tables go to a temporary folder made for the run, not to the user's folder. The
    // check after this one shows that it is removed at the end.
    EXPECT_TRUE(args[1].startsWith(QDir::tempPath() + QStringLiteral("/velodan-import-"))) << args[1].toStdString();
    EXPECT_FALSE(QFileInfo::exists(args[1]));
    // The old database's folder is left as it was.
    EXPECT_TRUE(QFileInfo::exists(QDir(f.zdroj).filePath(QStringLiteral("tabulky/Mist.Txt"))));

    tDataFile d = tDataFile::CreateFromFile(f.cilFile(QStringLiteral("Dům A.vdn")));
    // The older versions' layout: no version, sections by name.
    EXPECT_EQ(d.ReadString(kDesktop, QStringLiteral("verze"), kNone), kNone);
    EXPECT_EQ(d.ReadString(kObjekt, QStringLiteral("Nazev")), QStringLiteral("Dům A"));
    // The prefix marks a column that has no rule in the map. The cell's inner quotes have become
    // ”, as in the last of the rule cases.
    EXPECT_EQ(d.ReadString(kObjekt, QStringLiteral(">>> popis")), QStringLiteral("Rodinný ”dvojdům”"));
    // Lists of names are stored as comma text, which quotes names where needed, so they are parsed
    // before comparing.
    EXPECT_EQ(ParseCommaText(d.ReadCommaString(kObjekt, QStringLiteral("Úseky"))), QStringList{QStringLiteral("N1.01")});
    EXPECT_EQ(ParseCommaText(d.ReadCommaString(kObjekt, QStringLiteral("Místnosti"))),
              (QStringList{QStringLiteral("Obývací pokoj"), QStringLiteral("Kuchyň")}));

    const QString usek = QStringLiteral("\\Úsek\\N1.01\\");
    // The standard comes from the job's Code, not from a table.
    EXPECT_EQ(d.ReadString(usek, QStringLiteral("Norma")), QStringLiteral("02"));
    EXPECT_EQ(d.ReadString(usek, QStringLiteral("MaterialU")), QStringLiteral("0"));
    EXPECT_EQ(d.ReadString(usek, QStringLiteral("Hu")), QStringLiteral("10"));
    // Sorted, and the room's second row (same name) was skipped.
    EXPECT_EQ(ParseCommaText(d.ReadCommaString(usek, QStringLiteral("Místnosti"))),
              (QStringList{QStringLiteral("Kuchyň"), QStringLiteral("Obývací pokoj")}));
    EXPECT_EQ(d.ReadString(QStringLiteral("\\Místnost\\Kuchyň\\"), QStringLiteral("PlochaM")), QStringLiteral("12"));
    EXPECT_EQ(d.ReadString(QStringLiteral("\\Místnost\\Kuchyň\\"), QStringLiteral("Norma")), QStringLiteral("02"));

    // Two openings of one type in a room: both kept, as text forms.
    EXPECT_EQ(ParseCommaText(d.ReadCommaString(QStringLiteral("\\Místnost\\Obývací pokoj\\"), QStringLiteral("Otvory"))),
              (QStringList{QStringLiteral("otvor 1,20 x 1,50\\1,80\\1,50\\2\\1,20\\0"),
                           QStringLiteral("kruh 0,80\\0,50\\0,80\\1\\0,00\\2")}));
    // Openings live on as text in their room, so neither a section of their own nor the working
    // section TEMP may be left in the saved file.
    for (qsizetype i = 0; i < d.Count(); ++i)
        EXPECT_FALSE(d.SectionName(i).startsWith(QStringLiteral("\\Otvor\\")) || d.SectionName(i) == u"TEMP")
            << d.SectionName(i).toStdString();

    // Two distances without a note.
    const QString stit = QStringLiteral("\\Varinata odstupu\\N1.01\\Štít\\");
    EXPECT_EQ(ParseCommaText(d.ReadCommaString(usek, QStringLiteral("Odstupy"))), QStringList{QStringLiteral("Štít")});
    // Distances without a note still need different names, since the name is part of the section
    // path: the first is "odstup", the next "odstup 1".
    EXPECT_EQ(ParseCommaText(d.ReadCommaString(stit, QStringLiteral("Odstupy"))),
              (QStringList{QStringLiteral("odstup"), QStringLiteral("odstup 1")}));
    EXPECT_EQ(d.ReadString(stit, QStringLiteral("OdstupPro")), QStringLiteral("0"));
    EXPECT_EQ(d.ReadString(QStringLiteral("\\Odstup\\N1.01\\Štít\\odstup 1\\"), QStringLiteral("VyskaOSteny")),
              QStringLiteral("2,8"));

    // Routes: a protected route's second section is a route of its own.
    const QString chranena = QStringLiteral("\\Varianta cesty\\N1.01\\Chráněná\\");
    EXPECT_EQ(ParseCommaText(d.ReadCommaString(usek, QStringLiteral("Cesty"))),
              (QStringList{QStringLiteral("Nechráněná"), QStringLiteral("Chráněná")}));
    // A protected route becomes one route for each section: the second gets the suffix " - úsek 2"
    // and keeps its section under the original number.
    EXPECT_EQ(ParseCommaText(d.ReadCommaString(chranena, QStringLiteral("Cesty"))),
              (QStringList{QStringLiteral("cesta 2"), QStringLiteral("cesta 2 - úsek 2")}));
    EXPECT_EQ(d.ReadString(chranena, QStringLiteral("TypCesty")), QStringLiteral("1"));
    EXPECT_EQ(ParseCommaText(d.ReadCommaString(QStringLiteral("\\Cesta\\N1.01\\Chráněná\\cesta 2 - úsek 2\\"),
                                               QStringLiteral("Cesty"))),
              QStringList{QStringLiteral("úsek 2")});
    const QString usek2 = QStringLiteral("\\Úsek cesty\\N1.01\\Chráněná\\cesta 2 - úsek 2\\úsek 2\\");
    EXPECT_EQ(d.ReadString(usek2, QStringLiteral("SirkaCesty")), QStringLiteral("1,1")); // 2 units × 0,55 m
    // The width is calculated, so it is stored as a number, unlike cells copied by a rule, which
    // stay text.
    EXPECT_EQ(d.DataType(usek2, QStringLiteral("SirkaCesty")), dtFloat);
    EXPECT_EQ(d.ReadString(usek2, QStringLiteral("DelkaCesty")), QStringLiteral("8"));
    EXPECT_EQ(d.ReadString(usek2, QStringLiteral("UnikPo")), QStringLiteral("1"));
    EXPECT_EQ(d.ReadString(usek2, QStringLiteral("SklonSchodu")), QStringLiteral("35"));
    EXPECT_EQ(d.ReadString(QStringLiteral("\\Úsek cesty\\N1.01\\Nechráněná\\cesta 1\\úsek 1\\"),
                           QStringLiteral("SirkaCesty")),
              QStringLiteral("1,1"));
}

// Feeds the written files to the calculation tool, so the layout checked above is also shown to be
// one the program can open and compute.
TEST(ImportRunTest, ImportedFilesOpenConvertAndCompute)
{
    ImportFolders f;
    TImportRun run;
    ASSERT_EQ(run.Run(f.job()), 3);
    // Written holds the full path of each saved file, so it can go to the tool as it is.
    for (const QString &name : run.Written) {
        const ToolResult r = runTool(QStringLiteral(VDCALC_TOOL_PATH), {name});
        EXPECT_EQ(r.exitCode, 0) << name.toStdString() << r.err.toStdString();
        // Every compartment and room computed, the compartments' degree found.
        EXPECT_TRUE(r.out.contains(QStringLiteral("\t<SPB>\t"))) << r.out.toStdString();
        for (const QString &line : r.out.split(u'\n')) {
            if (line.contains(QStringLiteral("\t<Error>\t")) || line.contains(QStringLiteral("\t*Error*\t"))) {
                // An error line that ends with a tab has an empty message; text after the tab
                // would be a real error.
                EXPECT_TRUE(line.endsWith(u'\t')) << line.toStdString();
            }
        }
    }
    // The counts follow from the imported data: three routes, namely "cesta 1", "cesta 2" and
    // "cesta 2 - úsek 2", and the two distances "odstup" and "odstup 1".
    const ToolResult dum = runTool(QStringLiteral(VDCALC_TOOL_PATH), {f.cilFile(QStringLiteral("Dům A.vdn"))});
    // The routes and distances were found under their variants.
    EXPECT_EQ(dum.out.count(QStringLiteral("\t*tu*\t")), 3) << dum.out.toStdString();
    EXPECT_EQ(dum.out.count(QStringLiteral("\tGetResult\tVypočtený odstup d = ")), 2) << dum.out.toStdString();
}

TEST(ImportRunTest, ExistingFilesAreKept)
{
    ImportFolders f;
    // Takes the name that the first object would get, before the run.
    writeFile(f.cilFile(QStringLiteral("Dům A.vdn")), "mine");
    TImportRun run;
    ASSERT_EQ(run.Run(f.job()), 3);
    EXPECT_EQ(readFileBytes(f.cilFile(QStringLiteral("Dům A.vdn"))), QByteArray("mine"));
    EXPECT_TRUE(QFileInfo::exists(f.cilFile(QStringLiteral("Dům A (2).vdn"))));
    // Written must give the name actually used, with the number added, since callers find the new
    // files through it.
    EXPECT_EQ(run.Written.first(), f.cilFile(QStringLiteral("Dům A (2).vdn")));
}

TEST(ImportRunTest, AFailingExporterIsReportedWithItsExitCode)
{
    ImportFolders f;
    // The exporter script ends with the code it finds in this file.
    writeFile(QDir(f.zdroj).filePath(QStringLiteral("exit")), "3");
    TImportRun run;
    try {
        run.Run(f.job());
        FAIL() << "the failing exporter went unnoticed";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Export starých dat programem \"%1\" skončil chybou (návratový kód 3). "
                                              "Nic nebylo importováno.")
                                   .arg(fixture(QStringLiteral("exporter.sh"))));
    }
    EXPECT_TRUE(files(f.cil).isEmpty());
    const QStringList args = f.exporterArgs();
    ASSERT_EQ(args.size(), 2);
    // The private folder has to go after a failure as well, not just after a complete run.
    EXPECT_FALSE(QFileInfo::exists(args[1]));
}

TEST(ImportRunTest, AFailingObjectLeavesNoFileAndIsNamed)
{
    // Tables exported earlier, taken from the source folder itself.
    QTemporaryDir root;
    // The source has no database and the job names no exporter; the tables lie directly in the
    // source folder and are read from there.
    const QString zdroj = root.filePath(QStringLiteral("tabulky"));
    copyTables(zdroj);
    QFile cesty(QDir(zdroj).filePath(QStringLiteral("Cesty.Txt")));
    ASSERT_TRUE(cesty.open(QIODevice::Append));
    // Adds a route whose number is the word "jedna", which cannot be converted. The text is UTF-8
    // written as escapes; the literal is split before "C" because that letter is a hex digit and
    // would be taken into the escape \x9a.
    cesty.write("Sklad/hala\tS1\tNechr\xc3\xa1n\xc4\x9bn\xc3\xa1\tjedna\t1\tNCH\xc3\x9a""C\t1\t1\t1\tvodorovn\xc4\x9b\t0\r\n");
    cesty.close();
    TImportJob job;
    job.Zdroj = zdroj;
    job.Cil = root.filePath(QStringLiteral("cil"));
    job.Code = QStringLiteral("02");
    job.ImplicFileName = DefaultProjectFile(QString());
    job.ConvertFile = fixture(QStringLiteral("Convert.txt"));
    ASSERT_TRUE(ImportSourceReady(zdroj, QStringLiteral("04"))); // tables serve any standard
    TImportRun run;
    try {
        run.Run(job);
        FAIL() << "a route number \"jedna\" went through";
    } catch (const Exception &e) {
        // The message begins with the object's own name, not the cleaned file name, so the user
        // can find it in the old data.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Objekt \"Sklad/hala\" nelze importovat: ")))
            << e.message().toStdString();
    }
    // The object before it is saved; the failed one and those after it are not.
    EXPECT_EQ(files(job.Cil), QStringList{QStringLiteral("Dům A.vdn")});
    // Objects are saved one by one, so the list holds "Dům A", which was finished before the
    // failure.
    EXPECT_EQ(run.Written.size(), 1);
    // The user's tables stay.
    EXPECT_EQ(files(zdroj).size(), 7);
}

// A map that is missing or holds no rule would turn every object into an
// error about an empty number: the user is told what is missing, before the
// old database is exported, and nothing is written.
TEST(ImportRunTest, AMissingOrEmptyMapIsSaidBeforeTheExport)
{
    // In the third case there is a rule line but no section head above it. Such a line belongs to
    // no table, so the map counts as having no rules.
    const struct
    {
        const char *what;
        const char *map; // nullptr: no file
        const char *said;
    } cases[] = {
        {"missing", nullptr, "chybí, bez ní nelze stará data převést. Nic nebylo importováno."},
        {"empty", "", "neobsahuje žádná pravidla, bez nich nelze stará data převést. Nic nebylo importováno."},
        {"no section", "objekt=Nazev,,\r\n", "neobsahuje žádná pravidla"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ImportFolders f;
        TImportJob job = f.job();
        job.ConvertFile = f.root.filePath(QStringLiteral("Convert.txt"));
        // For the null case the file is simply not written, and the job points to a path that does
        // not exist.
        if (c.map)
            writeFile(job.ConvertFile, c.map);
        TImportRun run;
        try {
            run.Run(job);
            // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave the
            // test.
            ADD_FAILURE() << "imported without a map";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Převodní tabulka importu \"%1\" ")
                                                   .arg(QDir::toNativeSeparators(job.ConvertFile))))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.said))) << e.message().toStdString();
        }
        // The map is checked before the exporter is started; otherwise the script would have left
        // its arguments behind.
        EXPECT_TRUE(f.exporterArgs().isEmpty()) << "the old database was exported";
        EXPECT_TRUE(files(f.cil).isEmpty());
    }
}

// The program carries its map: an import converts the old tables by it
// wherever the program runs from, and a "Convert.txt" put beside the program
// takes its place.
TEST(ImportRunTest, TheShippedMapConvertsTheOldTablesAndOneBesideTheProgramReplacesIt)
{
    // Holds only while no map lies beside the test program, so it comes before the file is written
    // below.
    EXPECT_EQ(TImportJob::DefaultConvertFile(), TImportJob::ShippedConvertFile());
    ImportFolders f;
    TImportJob job = f.job();
    job.ConvertFile = TImportJob::DefaultConvertFile();
    TImportRun run;
    ASSERT_EQ(run.Run(job), 3);
    tDataFile d = tDataFile::CreateFromFile(f.cilFile(QStringLiteral("Dům A.vdn")));
    EXPECT_EQ(d.ReadString(QStringLiteral("\\Místnost\\Obývací pokoj\\"), QStringLiteral("PlochaM"), kNone),
              QStringLiteral("25,5"));

    // The odd capitals show that the file is found whatever the case of its name.
    const QString beside = QDir(GetExeDir()).filePath(QStringLiteral("convert.TXT"));
    // This has to stop the test before the next lines, which would overwrite and later delete a
    // file that was already there.
    ASSERT_FALSE(QFileInfo::exists(beside));
    writeFile(beside, "[Objekty\\]\r\nobjekt=Nazev,,\r\n");
    // Removes the map even when a check fails. Left in place, it would become the default map of
    // later imports run from this folder.
    const auto remove = qScopeGuard([&beside] { QFile::remove(beside); });
    EXPECT_EQ(TImportJob::DefaultConvertFile(), beside);
}

// The exporter shipped beside the program, run over stand-ins of mdbtools:
// "mdb-tables" lists the tables of a database it can read and fails on any
// other; "mdb-export" writes a table as the real one does. A database that
// mdbtools cannot read is an error the user is told, never an import of
// nothing.
TEST(ImportRunTest, TheShippedExporterExportsWhatMdbtoolsReadsAndReportsWhatItCannot)
{
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString tables = fixture(QStringLiteral("tabulky"));
    // The script takes the database path as its second argument and regards a file as readable if
    // it contains the words "old database". It then prints the table names without their
    // extension.
    writeFile(bin.filePath(QStringLiteral("mdb-tables")),
              QStringLiteral("#!/bin/sh\n"
                             "grep -q 'old database' \"$2\" || { echo \"Couldn't open database.\" >&2; exit 1; }\n"
                             "for t in '%1'/*.Txt; do basename \"$t\" .Txt; done\n")
                  .arg(tables)
                  .toUtf8());
    // The sixth argument is the table name, so this script depends on the exact order in which the
    // exporter passes its options.
    writeFile(bin.filePath(QStringLiteral("mdb-export")),
              QStringLiteral("#!/bin/sh\ncat '%1'/\"$6\".Txt\n").arg(tables).toUtf8());
    // Without the execute bit the shell would pass over the scripts when it searches PATH.
    for (const QString &name : {QStringLiteral("mdb-tables"), QStringLiteral("mdb-export")})
        QFile::setPermissions(bin.filePath(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // PATH belongs to the whole test process, so the guard puts it back however the test ends.
    const QByteArray path = qgetenv("PATH");
    const auto restorePath = qScopeGuard([path] { qputenv("PATH", path); });
    // The folder goes in front so its scripts win over installed tools, and the old PATH stays
    // behind it because the scripts need grep, basename and cat.
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);

    const QString shipped = QFileInfo(QStringLiteral(VELODAN_EXE)).dir().filePath(QStringLiteral("velodanExp"));
    const struct
    {
        QByteArray database;
        int written;
    } cases[] = {{"old database", 3}, {"not a database", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.database.toStdString());
        ImportFolders f;
        // Replaces the database that ImportFolders has just written.
        writeFile(QDir(f.zdroj).filePath(QStringLiteral("Velodan02.mdb")), c.database);
        TImportJob job = f.job();
        job.Exporter = shipped;
        TImportRun run;
        QString error;
        // Stays -1 when Run throws, which tells an error from an import of zero objects in the
        // failure output.
        int count = -1;
        try {
            count = run.Run(job);
        } catch (const Exception &e) {
            error = e.message();
        }
        EXPECT_EQ(files(f.cil).size(), c.written);
        if (c.written > 0) {
            EXPECT_EQ(count, c.written) << error.toStdString();
            EXPECT_TRUE(files(f.cil).contains(QStringLiteral("Dům A.vdn")));
        } else {
            EXPECT_EQ(error, QStringLiteral("Starou databázi \"%1\" nelze přečíst: není to databáze programu Access, "
                                            "nebo je poškozená. Nic nebylo importováno.")
                                 .arg(QDir(f.zdroj).filePath(QStringLiteral("Velodan02.mdb"))))
                << count;
        }
    }
}

TEST(ImportRunTest, StopEndsTheExporter)
{
    ImportFolders f;
    // Makes the exporter script wait, so that it is still running when Stop comes after 300 ms.
    writeFile(QDir(f.zdroj).filePath(QStringLiteral("sleep")), "20");
    TImportRun run;
    // The timer can fire only if Run keeps processing events while it waits for the exporter; a
    // blocking wait would hold Stop back until the script ended.
    QTimer::singleShot(300, &run, [&run] { run.Stop(); });
    // A stopped run returns 0 and does not throw.
    EXPECT_EQ(run.Run(f.job()), 0);
    EXPECT_TRUE(run.Stopped());
    EXPECT_TRUE(files(f.cil).isEmpty());
    // The exporter is gone, not merely left behind.
    const QByteArray pid = readFileBytes(QDir(f.zdroj).filePath(QStringLiteral("pid"))).trimmed();
    // An empty text would convert to process 0, which kill takes as the caller's own process
    // group, and the check below would then look at the wrong processes.
    ASSERT_FALSE(pid.isEmpty());
    errno = 0;
    // Signal 0 sends nothing and only asks whether the process exists. ESRCH means it does not; an
    // ended process that nobody had waited for would still be found.
    EXPECT_EQ(::kill(pid_t(pid.toLongLong()), 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

TEST(ImportSourceTest, ReadyWithTheStandardsDatabaseOrTables)
{
    QTemporaryDir root;
    EXPECT_FALSE(ImportSourceReady(root.path(), QStringLiteral("02")));
    // An empty path must not be taken for the current folder.
    EXPECT_FALSE(ImportSourceReady(QString(), QStringLiteral("02")));
    // The name in capitals is still found for "04" but does not serve "02": the digits in the file
    // name decide which standard a database belongs to.
    writeFile(root.filePath(QStringLiteral("VELODAN04.MDB")), "x");
    EXPECT_FALSE(ImportSourceReady(root.path(), QStringLiteral("02")));
    EXPECT_TRUE(ImportSourceReady(root.path() + u'/', QStringLiteral("04")));
    EXPECT_EQ(OldDatabaseFile(root.path(), QStringLiteral("04")), root.filePath(QStringLiteral("VELODAN04.MDB")));
}

// --- the dialog -----------------------------------------------------------------------------

class ImportDialogTest : public ::testing::Test
{
protected:
    // Has to be declared before ini, which is a reference into it. GoogleTest builds both anew for
    // each test, so remembered folders do not pass from one test to the next.
    ShellSettings s;
    T_Ini &ini = s.ini;
    FakeAsk ask;
};

TEST_F(ImportDialogTest, StartFollowsTheSourceAndTheStandard)
{
    ImportFolders f;
    T_Import d(&ini, QString(), nullptr, ask.proc());
    // Nothing is filled in yet. The button needs a target folder and a source that is ready for
    // the chosen standard.
    EXPECT_FALSE(d.btStart->isEnabled());
    d.edCil->setText(f.cil);
    d.edZdroj->setText(f.zdroj);
    EXPECT_TRUE(d.btStart->isEnabled());
    // The new files need a folder of their own choosing.
    d.edCil->setText(QString());
    EXPECT_FALSE(d.btStart->isEnabled());
    d.edCil->setText(f.cil);
    d.rgNorma->SetItemIndex(1);
    // The signal is sent by hand because the test sets the index in code, where no click takes
    // place.
    emit d.rgNorma->itemClicked();
    EXPECT_EQ(d.Code(), QStringLiteral("04"));
    // The source folder holds the database for "02" alone, so choosing "04" disables the button
    // again.
    EXPECT_FALSE(d.btStart->isEnabled());
    d.rgNorma->SetItemIndex(0);
    emit d.rgNorma->itemClicked();
    EXPECT_TRUE(d.btStart->isEnabled());

    // Leaving a field closes it with a slash.
    emit d.edZdroj->editingFinished();
    EXPECT_EQ(d.edZdroj->text(), f.zdroj + u'/');
    d.edCil->setText(QString());
    emit d.edCil->editingFinished();
    // An empty field stays empty; adding a slash would turn it into the root folder.
    EXPECT_EQ(d.edCil->text(), QString());
}

TEST_F(ImportDialogTest, RunsAndTellsTheCount)
{
    ImportFolders f;
    {
        // This dialog is gone before the second one is built, so the folders can reach the second
        // only through the settings.
        T_Import d(&ini, QString(), nullptr, ask.proc());
        d.Exporter = fixture(QStringLiteral("exporter.sh"));
        d.ConvertFile = fixture(QStringLiteral("Convert.txt"));
        d.edZdroj->setText(f.zdroj + u'/');
        d.edCil->setText(f.cil + u'/');
        // The click returns when the import is finished, which is why the message can be checked
        // on the next line.
        d.btStart->click();
        ASSERT_EQ(ask.asked.size(), 1);
        EXPECT_EQ(ask.asked[0].text, QStringLiteral("3 výpočtů importováno"));
        // Page 0 holds the input fields and page 1 is shown during a run, so the dialog has gone
        // back to its input.
        EXPECT_EQ(d.Pages->currentIndex(), 0);
        EXPECT_FALSE(d.Running());
        EXPECT_EQ(files(f.cil).size(), 3);
    }
    // The folders are remembered.
    T_Import again(&ini, QString(), nullptr, ask.proc());
    EXPECT_EQ(again.edZdroj->text(), f.zdroj + u'/');
    EXPECT_EQ(again.edCil->text(), f.cil + u'/');
}

TEST_F(ImportDialogTest, WhileItRunsNoSecondImportStartsAndTheDialogStays)
{
    ImportFolders f;
    // One second of waiting leaves room for the checks that run after 300 ms.
    writeFile(QDir(f.zdroj).filePath(QStringLiteral("sleep")), "1");
    T_Import d(&ini, QString(), nullptr, ask.proc());
    d.Exporter = fixture(QStringLiteral("exporter.sh"));
    d.ConvertFile = fixture(QStringLiteral("Convert.txt"));
    d.edZdroj->setText(f.zdroj);
    d.edCil->setText(f.cil);
    d.show();
    // Shows that the checks in the timer really ran; if the import ended too early they would be
    // skipped without a word.
    bool checked = false;
    QTimer::singleShot(300, &d, [&] {
        checked = true;
        EXPECT_TRUE(d.Running());
        EXPECT_EQ(d.Pages->currentIndex(), 1);
        EXPECT_FALSE(d.btStart->isEnabled());
        // The event loop runs during an import, so Start can be entered again from inside it. The
        // second call must return -1 without touching the first run.
        EXPECT_EQ(d.Start(), -1); // a second run is refused
        d.btStorno->click();      // and closing waits for the Stop button
        d.close();
        EXPECT_TRUE(d.isVisible());
    });
    // The outer call still imports its three objects, and the refused one adds no message to the
    // list.
    EXPECT_EQ(d.Start(), 3);
    EXPECT_TRUE(checked);
    ASSERT_EQ(ask.asked.size(), 1);
    EXPECT_EQ(ask.asked[0].text, QStringLiteral("3 výpočtů importováno"));
    EXPECT_EQ(files(f.cil).size(), 3);
}

TEST_F(ImportDialogTest, ExitCode3ShowsTheCzechMessage)
{
    ImportFolders f;
    writeFile(QDir(f.zdroj).filePath(QStringLiteral("exit")), "3");
    T_Import d(&ini, QString(), nullptr, ask.proc());
    d.Exporter = fixture(QStringLiteral("exporter.sh"));
    d.ConvertFile = fixture(QStringLiteral("Convert.txt"));
    d.edZdroj->setText(f.zdroj);
    d.edCil->setText(f.cil);
    // A failed run gives -1, the same as a refused one; the difference is the message shown to the
    // user.
    EXPECT_EQ(d.Start(), -1);
    ASSERT_EQ(ask.asked.size(), 1);
    EXPECT_EQ(ask.asked[0].caption, QStringLiteral("Chyba"));
    EXPECT_TRUE(ask.asked[0].text.contains(QStringLiteral("skončil chybou (návratový kód 3)")))
        << ask.asked[0].text.toStdString();
    // The dialog must be usable again after an error, so the user can correct the input and retry.
    EXPECT_TRUE(d.btStart->isEnabled());
}

TEST_F(ImportDialogTest, AMissingExporterIsReported)
{
    ImportFolders f;
    T_Import d(&ini, QString(), nullptr, ask.proc());
    // An absolute path that does not exist, so the process cannot be started at all. That is a
    // different case from an exporter that runs and ends with an error code.
    d.Exporter = QStringLiteral("/nonexistent/velodanExp");
    d.edZdroj->setText(f.zdroj);
    d.edCil->setText(f.cil);
    d.Start();
    ASSERT_EQ(ask.asked.size(), 1);
    EXPECT_TRUE(ask.asked[0].text.startsWith(QStringLiteral("Program pro export staré databáze nelze spustit (nastavení "
                                                "\"Import\"/\"Export\"):\rSystém nemůže nalézt uvedený soubor. "
                                                "(/nonexistent/velodanExp)")))
        << ask.asked[0].text.toStdString();
    // … and what to install.
    EXPECT_TRUE(ask.asked[0].text.contains(QStringLiteral("sudo apt-get install mdbtools"))) << ask.asked[0].text.toStdString();
    EXPECT_TRUE(files(f.cil).isEmpty());
}

TEST_F(ImportDialogTest, TheShippedExporterWithoutMdbtoolsSaysWhatToInstall)
{
    ImportFolders f;
    T_Import d(&ini, QString(), nullptr, ask.proc());
    // The exporter the program ships beside itself.
    d.Exporter = QFileInfo(QStringLiteral(VELODAN_EXE)).dir().filePath(QStringLiteral("velodanExp"));
    // Without an exporter that can be run, the test would meet the message for a missing program
    // instead of the one for missing tools.
    ASSERT_TRUE(QFileInfo(d.Exporter).isExecutable()) << d.Exporter.toStdString();
    const QByteArray path = qgetenv("PATH");
    // Hides mdbtools even where they are installed. The exporter itself is given by its path and
    // does not depend on PATH to be found.
    qputenv("PATH", "/nonexistent");
    d.edZdroj->setText(f.zdroj);
    d.edCil->setText(f.cil);
    d.Start();
    // Restored before the checks, because a failing ASSERT returns at once and would leave later
    // tests without a usable PATH.
    qputenv("PATH", path);
    ASSERT_EQ(ask.asked.size(), 1);
    EXPECT_TRUE(ask.asked[0].text.contains(QStringLiteral("chybí nástroje mdbtools"))) << ask.asked[0].text.toStdString();
    EXPECT_TRUE(ask.asked[0].text.contains(QStringLiteral("sudo apt-get install mdbtools"))) << ask.asked[0].text.toStdString();
    EXPECT_TRUE(files(f.cil).isEmpty());
}
