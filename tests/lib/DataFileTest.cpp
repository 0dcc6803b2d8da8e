/*
 * Tests tDataFile, a text store of bracketed sections holding "name=value" lines, where a
 * "name.type" line beside a value records its kind. A test builds the object from literal lines, a
 * fixture or bytes written to a temporary folder, calls its read, write and section methods, then
 * compares section lines, the lines a save would give or the bytes on disk. Order of calls matters
 * within a test: a read from a section that does not exist appends it, which shows in later counts
 * and indexes. Lookups by name go to the first match in any letter case, so duplicates are checked
 * by index. Process-wide state changes in one test alone, which sets a file-size limit and a
 * signal handler and restores both.
 */
#include "DataFile.h"

#include "Cp1250.h"
#include "Errors.h"
#include "Packing.h"
#include "TestMain.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The name is taken as Latin-1, so a fixture's file name has to stay within ASCII to be found.
QString fixture(const char *name)
{
    return testDataPath(QStringLiteral("datafile/") + QLatin1String(name));
}

// The lines pass the same filter as those of a file: a result line such as "<pv>=52,5" given here
// does not reach the object.
tDataFile fromLines(const QStringList &lines)
{
    return tDataFile::CreateFrom(lines);
}

// Shows what a save would write, which can be less than the object holds: unnamed, empty and
// scratch sections are left out. Use FindSection or SectionLines to see the lines in memory.
QStringList savedLines(const tDataFile &f)
{
    QStringList w;
    f.SaveTo(w);
    return w;
}

// Goes by index, so duplicates and the unnamed section show up too, in stored order, and looking
// creates no section.
QStringList sectionNames(const tDataFile &f)
{
    QStringList names;
    for (qsizetype i = 0; i < f.Count(); ++i)
        names << f.SectionName(i);
    return names;
}

// Bytes 0 to 255 in order, so zero, CR, LF and "=" are among them; stored raw in a text file, they
// would break lines or end up as something else.
QByteArray allBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes += char(i);
    return bytes;
}

// ASSERT_TRUE works only in a function returning void and leaves just this helper, so after a
// failed open the calling test still goes on. The file is closed when f goes out of scope, so the
// bytes are on disk before the caller reads them.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// A name ends at the first "=", so "Vzorec=a=b" gives "Vzorec" and leaves "a=b" as the value. A
// line with nothing before "=" and a line without "=" both give an empty name; the caller cannot
// tell them apart by it.
TEST(DataFileNames, LineNamesAndSectionPaths)
{
    EXPECT_EQ(NameOfLine(QStringLiteral("Plocha=20,7")), "Plocha");
    EXPECT_EQ(NameOfLine(QStringLiteral("Vzorec=a=b")), "Vzorec");
    EXPECT_EQ(NameOfLine(QStringLiteral("=bez jména")), "");
    EXPECT_EQ(NameOfLine(QStringLiteral("bez rovnítka")), "");

    // A run of backslashes shrinks to one wherever it stands, blanks inside a part stay, and an
    // empty path stays empty instead of gaining a backslash.
    const struct {
        const char *path, *collapsed;
    } paths[] = {
        {"\\Úsek\\\\{B0}\\", "\\Úsek\\{B0}\\"},   // an empty identity
        {"\\\\\\Objekt\\\\", "\\Objekt\\"},
        {"\\Varianta cesty\\a b\\", "\\Varianta cesty\\a b\\"},
        {"", ""},
    };
    for (const auto &p : paths)
        EXPECT_EQ(CollapseSectionPath(QString::fromUtf8(p.path)), QString::fromUtf8(p.collapsed)) << p.path;
}

// --- reading files ----------------------------------------------------------

TEST(DataFileReading, DecodesByByteOrderMarkOrWindows1250)
{
    // The characters "²", "³" and "τ" do not exist in Windows-1250, so those values come out right
    // only if the byte order mark is obeyed. The Windows-1250 fixture covers both letter cases and
    // the punctuation above byte 0x7F.
    struct Case { const char *file; const char *name; QString value; };
    const Case cases[] = {
        {"utf8-bom.vdn", "Jednotka", QStringLiteral("m²")},
        {"utf8-bom.vdn", "Objem", QStringLiteral("m³ – τ = 30 min")},
        {"utf8-bom.vdn", "Nazev", QStringLiteral("Žluťoučký kůň")},
        {"utf16-le.vdn", "Nazev", QStringLiteral("Příčná stěna ²")},
        {"utf16-be.vdn", "Nazev", QStringLiteral("Příčná stěna ²")},
        {"cp1250-czech.vdn", "Nazev", QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy")},
        {"cp1250-czech.vdn", "Velka", QStringLiteral("PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY")},
        {"cp1250-czech.vdn", "Uvozovky", QStringLiteral("„Požární úsek“ – ‰ € §")},
    };
    for (const Case &c : cases) {
        tDataFile f = tDataFile::CreateFromFile(fixture(c.file));
        // The default "?" matches no expected value, so a name that is not found fails the
        // comparison instead of passing unnoticed.
        EXPECT_EQ(f.ReadString(kObjekt, QString::fromLatin1(c.name), QStringLiteral("?")), c.value)
            << c.file << " " << c.name;
    }
    tDataFile utf16 = tDataFile::CreateFromFile(fixture("utf16-le.vdn"));
    // Numbers are parsed from the decoded text, so a two-byte encoding must make no difference to
    // them.
    EXPECT_EQ(utf16.ReadFloat(kObjekt, QStringLiteral("Plocha"), 0), 2.5);
}

// The choice is made once for the whole input: if all of it is valid UTF-8 it is read so, and a
// single bad sequence turns everything into Windows-1250. Pure ASCII reads the same either way.
TEST(DataFileReading, Utf8WithoutAByteOrderMarkIsReadAsUtf8)
{
    // A text editor saves UTF-8 without a mark; Windows-1250 bytes of Czech
    // text are never valid UTF-8, so the two cannot be confused.
    const QByteArray utf8 = QStringLiteral("[\\Objekt\\]\r\nNázev=Žluťoučký kůň m²\r\n[\\Úsek\\Hala\\]\r\nx=1\r\n").toUtf8();
    const QByteArray cp1250 = UnicodeToCp1250(QStringLiteral("[\\Objekt\\]\r\nNázev=Žluťoučký kůň\r\n"));
    const QByteArray ascii("[\\Objekt\\]\r\nNazev=Kun\r\n");
    // Valid UTF-8 up to a last byte that starts a sequence and never ends it.
    const QByteArray cutSequence = QStringLiteral("[\\Objekt\\]\r\nNazev=ž").toUtf8() + "\xC5";
    struct Case { const char *what; QByteArray bytes; QString name; QString expected; };
    // In the "cut" case the bytes C5 BE are a valid "ž", but the lone C5 after them spoils the
    // file, so the expected value is three Windows-1250 characters, one for each byte.
    const Case cases[] = {
        {"utf8", utf8, QStringLiteral("Název"), QStringLiteral("Žluťoučký kůň m²")},
        {"cp1250", cp1250, QStringLiteral("Název"), QStringLiteral("Žluťoučký kůň")},
        {"ascii", ascii, QStringLiteral("Nazev"), QStringLiteral("Kun")},
        {"cut", cutSequence, QStringLiteral("Nazev"), Cp1250ToUnicode(QStringLiteral("ž").toUtf8() + "\xC5")},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        // The label doubles as the file name, so the files stay apart and "utf8" can be opened
        // again after the loop.
        const QString path = dir.filePath(QString::fromLatin1(c.what));
        writeBytes(path, c.bytes);
        tDataFile f = tDataFile::CreateFromFile(path);
        EXPECT_EQ(f.ReadString(kObjekt, c.name, QStringLiteral("?")), c.expected) << c.what;
        // A sequential stream has no position to come back to; it decides alike.
        QBuffer buffer;
        buffer.setData(c.bytes);
        buffer.open(QIODevice::ReadOnly);
        tDataFile g = tDataFile::CreateFromStream(buffer);
        EXPECT_EQ(g.ReadString(kObjekt, c.name, QStringLiteral("?")), c.expected) << c.what;
    }
    tDataFile f = tDataFile::CreateFromFile(dir.filePath(QStringLiteral("utf8")));
    // Section names are decoded along with the values; a wrong choice of encoding would make
    // "\Úsek\Hala\" impossible to find.
    EXPECT_TRUE(f.SectionExists(QStringLiteral("\\Úsek\\Hala\\")));
}

// Deciding from the first chunk would call both files plain ASCII. The reader has to keep the
// question open to the last byte, or text decoded early would disagree with text decoded late.
TEST(DataFileReading, Utf8DecidedByTheWholeFileNotItsFirstChunk)
{
    // The first non-ASCII byte lies beyond the first read chunk of 1 MiB,
    // and the Windows-1250 byte that rules UTF-8 out comes later still.
    QByteArray bytes("[\\Objekt\\]\r\n");
    // Pads with ASCII lines until at least 1,048,676 bytes are there, 100 more than one chunk, so
    // nothing in the first chunk hints at an encoding.
    while (bytes.size() < (1 << 20) + 100)
        bytes += "Vypln=0123456789012345678901234567890123456789\r\n";
    bytes += QStringLiteral("A=kůň\r\n").toUtf8();
    // Line A stays valid UTF-8 and line B follows in Windows-1250, so the evidence against UTF-8
    // comes after text that seemed to confirm it.
    QByteArray mixed = bytes + UnicodeToCp1250(QStringLiteral("B=kůň\r\n"));
    QTemporaryDir dir;
    writeBytes(dir.filePath(QStringLiteral("utf8")), bytes);
    writeBytes(dir.filePath(QStringLiteral("mixed")), mixed);
    tDataFile utf8 = tDataFile::CreateFromFile(dir.filePath(QStringLiteral("utf8")));
    EXPECT_EQ(utf8.ReadString(kObjekt, QStringLiteral("A")), QStringLiteral("kůň"));
    tDataFile cp = tDataFile::CreateFromFile(dir.filePath(QStringLiteral("mixed")));
    EXPECT_EQ(cp.ReadString(kObjekt, QStringLiteral("B")), QStringLiteral("kůň"));
    // The five UTF-8 bytes of "kůň" must come back as Windows-1250 characters, because the later
    // line B decided for the whole file, line A included.
    EXPECT_EQ(cp.ReadString(kObjekt, QStringLiteral("A")), Cp1250ToUnicode(QStringLiteral("kůň").toUtf8()));
}

// DataFileProblem returns a message for the user, or an empty string for a file in order. Just a
// telling piece of each message is compared, so the rest of the wording may change.
TEST(DataFileProblems, FilesThatAreNoDataFileAreNamed)
{
    QByteArray utf16NoMark;
    // Puts a zero byte after each character, which is little-endian UTF-16 without its mark; the
    // zeros are what makes it count as binary.
    for (const char c : QByteArray("[\\Objekt\\]\r\nA=1\r\n"))
        utf16NoMark += QByteArray(1, c) + QByteArray(1, '\0');
    struct Case { const char *what; QByteArray bytes; const char *message; };
    // The picture header is given with its length of 16 because it contains zero bytes, at which a
    // plain literal would end. The last three cases stop inside a line: a value without a line
    // break may have lost its tail, and "A.type=" lacks its number.
    const Case cases[] = {
        {"empty", QByteArray(), "prázdný"},
        {"only a mark", QByteArray("\xEF\xBB\xBF"), "prázdný"},
        {"binary", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "binární"},
        {"utf16 without mark", utf16NoMark, "binární"},
        {"text without sections", QByteArray("Ahoj,\r\ntohle je dopis.\r\n"), "žádný oddíl"},
        {"cut in a value", QByteArray("[\\Objekt\\]\r\nA=1\r\nA.type=2\r\nNazev=Ha"), "uprostřed řádku"},
        {"cut in a type line", QByteArray("[\\Objekt\\]\r\nA=1\r\nA.ty"), "uprostřed řádku"},
        {"cut after a type line's equals", QByteArray("[\\Objekt\\]\r\nA=1\r\nA.type="), "uprostřed řádku"},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        const QString path = dir.filePath(QStringLiteral("f.vdn"));
        // All cases share one path. With the old file gone, a write that fails cannot leave the
        // previous case's bytes to be judged in place of the new ones.
        QFile::remove(path);
        writeBytes(path, c.bytes);
        const QString problem = DataFileProblem(path);
        EXPECT_TRUE(problem.contains(QString::fromUtf8(c.message))) << c.what << ": " << problem.toStdString();
        // The message has to carry the path, so that it still makes sense when shown away from the
        // place where the file was opened.
        EXPECT_TRUE(problem.contains(path)) << c.what;
    }
}

// The counterpart of the cut files: a missing last line break is accepted where the line is
// visibly complete, as with "A.type=2" or a header closed by its bracket. "Nazev=Ha" has no such
// sign of its end and is refused.
TEST(DataFileProblems, CompleteFilesPass)
{
    struct Case { const char *what; QByteArray bytes; };
    // The bytes 0x01 and 0x02 in the picked row must not make a file binary, unlike the zero bytes
    // above. The single byte 9E is no valid UTF-8 and has to pass as Windows-1250.
    const Case cases[] = {
        {"ends with a line break", QByteArray("[\\Objekt\\]\r\nA=1\r\nA.type=2\r\n")},
        {"last type line without a break", QByteArray("[\\Objekt\\]\r\nA=1\r\nA.type=2")},
        {"last section without a break", QByteArray("[\\Objekt\\]\r\nA=1\r\n[\\Desktop\\]")},
        {"utf8 with mark", QByteArray("\xEF\xBB\xBF[\\Objekt\\]\r\nA=m\xC2\xB2\r\n")},
        {"utf8 without mark", QByteArray("[\\Objekt\\]\nA=m\xC2\xB2\n")},
        {"cp1250", QByteArray("[\\Objekt\\]\r\nA=\x9E\r\n")},
        // A row picked from a table, its column marks stored as they are.
        {"picked row", QByteArray("[\\Objekt\\]\r\nPopis ShromProst=1.1\x01Zasedac\xED s\xED\xF2\x02\r\n")},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        const QString path = dir.filePath(QStringLiteral("f.vdn"));
        QFile::remove(path);
        writeBytes(path, c.bytes);
        EXPECT_EQ(DataFileProblem(path), QString()) << c.what;
    }
    // The fixtures which the other tests load must also pass the check, in each of the encodings
    // they use.
    for (const char *name : {"canonical.vdn", "utf16-le.vdn", "utf16-be.vdn", "utf8-bom.vdn", "cp1250-czech.vdn"})
        EXPECT_EQ(DataFileProblem(fixture(name)), QString()) << name;
}

// One input mixes the three kinds of line break. CR LF counts as one break, and the two empty
// lines that end the input leave nothing in the section.
TEST(DataFileReading, SplitsLinesAtCrLfCrOrLf)
{
    QBuffer buffer;
    buffer.setData("[\\A\\]\r\na=1\rb=2\nc=3\r\n\r\n\n");
    buffer.open(QIODevice::ReadOnly);
    tDataFile f = tDataFile::CreateFromStream(buffer);
    EXPECT_EQ(f.SectionLines(0), (QStringList{"a=1", "b=2", "c=3"}));
}

// When CR is the last byte of one chunk and LF the first of the next, the reader must remember the
// CR; otherwise the LF would count as a second break and add an empty line.
TEST(DataFileReading, LineBreakAcrossAReadChunkIsOneBreak)
{
    // Large files are read in pieces of 1 MiB; put a CR LF on either side of
    // that boundary and other breaks right at it.
    constexpr qsizetype kChunk = 1 << 20;
    // breakAt is the offset of the line end from the start of the file, byte order mark included.
    struct Case { QByteArray bom; QByteArray lineEnd; qsizetype breakAt; };
    // At kChunk - 1 the CR closes the first chunk and the LF opens the second; at kChunk both lie
    // in the second, and at kChunk - 2 both in the first.
    const Case cases[] = {
        {QByteArray(), "\r\n", kChunk - 1},
        {QByteArray(), "\r\n", kChunk},
        {QByteArray(), "\r\n", kChunk - 2},
        {QByteArray(), "\r", kChunk - 1},
        {QByteArray(), "\n", kChunk - 1},
        {QByteArray("\xEF\xBB\xBF"), "\r\n", kChunk - 1},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        const QByteArray head = c.bom + "[\\A\\]\r\nx=";
        // Fills up exactly to breakAt: without a mark the head is 9 bytes, so a break at 1,048,575
        // takes 1,048,566 letters. A longer head shrinks the filler by itself.
        const QByteArray filler(c.breakAt - head.size(), 'a');
        const QString path = dir.filePath(QStringLiteral("velky.vdn"));
        // Windows-1250 "ľž" without a mark, UTF-8 "ž" with one.
        const QByteArray last = c.bom.isEmpty() ? QByteArray("y=\xBE\x9E") : QByteArray("y=\xC5\xBE");
        writeBytes(path, head + filler + c.lineEnd + last + c.lineEnd);
        const QString y = c.bom.isEmpty() ? QStringLiteral("y=ľž") : QStringLiteral("y=ž");
        const QStringList lines = tDataFile::LinesOfFile(path);
        // Header, x and y make three lines. This has to stop the test on failure, since the next
        // checks index into the list.
        ASSERT_EQ(lines.size(), 3) << c.breakAt << " " << c.lineEnd.size();
        EXPECT_EQ(lines[1], "x=" + QString::fromLatin1(filler));
        EXPECT_EQ(lines[2], y);
        // mid(2) cuts off "y=", leaving the bare value to compare with.
        EXPECT_EQ(tDataFile::CreateFromFile(path).ReadString(QStringLiteral("\\A\\"), QStringLiteral("y")), y.mid(2));
        // Other inputs could not come back byte for byte: a save ends lines with CR LF, and the
        // "ž" of the marked file fits Windows-1250, so it would be written without the mark.
        if (c.lineEnd == "\r\n" && c.bom.isEmpty()) {
            // Written back in pieces as well, to the same bytes.
            const QString out = dir.filePath(QStringLiteral("kopie.vdn"));
            tDataFile::CreateFromFile(path).SaveToFile(out);
            // Compared inside EXPECT_TRUE, so that a mismatch does not print two files of a
            // megabyte each.
            EXPECT_TRUE(readFileBytes(out) == readFileBytes(path)) << c.breakAt;
        }
    }
}

// The caller may hand over a stream that is already partly read; what lies before the position,
// here a whole section, must not turn up in the result.
TEST(DataFileReading, StreamIsReadFromItsCurrentPosition)
{
    QBuffer buffer;
    buffer.setData("[\\Preskoceno\\]\r\nx=1\r\n[\\A\\]\r\ny=2\r\n");
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(buffer.data().indexOf("[\\A"));
    tDataFile f = tDataFile::CreateFromStream(buffer);
    EXPECT_EQ(sectionNames(f), QStringList{"\\A\\"});
}

// A missing file raises nothing and gives an object without sections, so a caller for whom the
// difference matters has to check for the file itself.
TEST(DataFileReading, MissingFileIsEmptyButAnUnreadableOneRaises)
{
    QTemporaryDir dir;
    tDataFile missing = tDataFile::CreateFromFile(dir.filePath(QStringLiteral("neni.vdn")));
    EXPECT_EQ(missing.Count(), 0);
    // A folder exists but cannot be read as a file.
    EXPECT_THROW(tDataFile::CreateFromFile(dir.path()), Exception);
}

// Reading adds the closing backslash that a header lacks, but not a leading one, so "[Objekt]"
// becomes "Objekt\". The empty name of an unnamed section stays in the list and takes up index 3.
TEST(DataFileReading, SectionNamesAreNormalised)
{
    tDataFile f = tDataFile::CreateFromFile(fixture("sections.vdn"));
    EXPECT_EQ(sectionNames(f), (QStringList{"Objekt\\", "\\Usek\\Prvni\\", "\\Jmeno s mezerou\\", "",
                                             "\\Hodnoty\\"}));
    // Blanks around the brackets and next to the backslashes are not part of the name.
    EXPECT_EQ(f.ReadString(QStringLiteral("\\Usek\\Prvni\\"), QStringLiteral("b")), "2");
    // The lookup appends no backslash: "Objekt" is another, new section.
    EXPECT_EQ(f.ReadString(QStringLiteral("Objekt\\"), QStringLiteral("a")), "1");
    EXPECT_EQ(f.ReadString(QStringLiteral("Objekt"), QStringLiteral("a"), QStringLiteral("-")), "-");
    // The read just above created the section "Objekt" behind the five from the file, hence index
    // 5 and no lines. Without that read the name would not be found here.
    EXPECT_EQ(f.IndexOf(QStringLiteral("Objekt")), 5);
    EXPECT_TRUE(f.SectionLines(5).isEmpty());
    // Blanks next to a backslash are ignored by the lookup as well.
    EXPECT_EQ(f.ReadString(QStringLiteral("\\ usek \\prvni\\ "), QStringLiteral("b")), "2");
}

// The section can be reached by index in memory, but a save drops both its header and its lines; a
// value put there is lost with the object.
TEST(DataFileReading, UnnamedSectionIsReadButNeverSaved)
{
    tDataFile f = tDataFile::CreateFromFile(fixture("sections.vdn"));
    EXPECT_EQ(f.SectionLines(3), QStringList{"d=4"});
    EXPECT_FALSE(savedLines(f).contains(QStringLiteral("d=4")));
    EXPECT_FALSE(savedLines(f).contains(QStringLiteral("[]")));
}

TEST(DataFileReading, EmptyNameAndEqualsInValues)
{
    tDataFile f = tDataFile::CreateFromFile(fixture("sections.vdn"));
    const QString s = QStringLiteral("\\Hodnoty\\");
    // The value is everything after the first "=", so the line "e=f=g" keeps its second sign.
    EXPECT_EQ(f.ReadString(s, QStringLiteral("e")), "f=g");
    // A line made of "=" and a value is kept and saved but no name reaches it.
    EXPECT_EQ(f.ReadString(s, QString(), QStringLiteral("nic")), "nic");
    // A line without "=" has no name, so asking for its whole text gives the default, although the
    // line itself is kept and saved.
    EXPECT_EQ(f.ReadString(s, QStringLiteral("samotny text"), QStringLiteral("nic")), "nic");
    const QStringList saved = savedLines(f);
    EXPECT_TRUE(saved.contains(QStringLiteral("=bez jména")));
    EXPECT_TRUE(saved.contains(QStringLiteral("samotny text")));
}

TEST(DataFileReading, DropsResultLinesEmptyLinesAndLinesBeforeTheFirstSection)
{
    tDataFile f = tDataFile::CreateFromFile(fixture("results.vdn"));
    ASSERT_EQ(f.Count(), 1);
    // Brackets alone do not make a header: "[poznámka] uvnitř oddílu" goes on after its bracket
    // and "[a]b]" has a second closing one, so both stay ordinary lines of the section.
    EXPECT_EQ(f.SectionLines(0), (QStringList{"pn=45", "pn.type=1", "[poznámka] uvnitř oddílu", "[a]b]",
                                              "an=1,1", "an.type=1"}));
    const QString s = f.SectionName(0);
    // A default of -1 and the type dtNone show that the value lines and the type lines of results
    // are both dropped.
    EXPECT_EQ(f.ReadFloat(s, QStringLiteral("<pv>"), -1), -1);
    EXPECT_EQ(f.DataType(s, QStringLiteral("<SPB>")), dtNone);
}

// A name in angle brackets marks a result. It is written and saved like other values but filtered
// out on loading, so what must survive a reload cannot be stored under such a name unless the
// reader makes an exception for it.
TEST(DataFileReading, ResultLinesAreSavedButNotReadBack)
{
    tDataFile f;
    const QString s = QStringLiteral("\\Usek\\{1}\\");
    f.WriteFloat(s, QStringLiteral("pn"), 45);
    f.WriteFloat(s, QStringLiteral("<pv>"), 52.5);
    const QStringList saved = savedLines(f);
    EXPECT_EQ(saved, (QStringList{"[\\Usek\\{1}\\]", "pn=45", "pn.type=1", "<pv>=52,5", "<pv>.type=1"}));
    tDataFile again = fromLines(saved);
    EXPECT_EQ(again.FindSection(s), (QStringList{"pn=45", "pn.type=1"}));
}

TEST(DataFileReading, TheCompartmentsCalculationMethodsComeBackAmongTheResults)
{
    // Methods 2 and 3 are the user's choices stored in result form: they come
    // back, in any letter case, and every other result stays dropped.
    const QString s = QStringLiteral("\\Usek\\{1}\\");
    tDataFile f = fromLines({"[\\Usek\\{1}\\]", "<Metoda2>=1", "<Metoda2>.type=4", "<metoda3>=0",
                             "<Metoda2x>=1", "<Metoda21>=1", "<pv>=52,5"});
    // The exception holds for the whole name and covers its type line: "<Metoda2x>" and
    // "<Metoda21>" begin alike and are still dropped.
    EXPECT_EQ(f.FindSection(s), (QStringList{"<Metoda2>=1", "<Metoda2>.type=4", "<metoda3>=0"}));
    // Here and in the next line the default is the opposite of the stored value, so a line lost on
    // loading would fail the check.
    EXPECT_TRUE(f.ReadBool(s, QStringLiteral("<Metoda2>"), false));
    EXPECT_FALSE(f.ReadBool(s, QStringLiteral("<Metoda3>"), true));
}

// Loading does not merge sections of one name. Reads by name see the first, in any letter case;
// the later one can be reached by index alone, yet it is saved.
TEST(DataFileReading, DuplicateSectionsAreKeptAndTheFirstWins)
{
    tDataFile f = tDataFile::CreateFromFile(fixture("duplicates.vdn"));
    EXPECT_EQ(sectionNames(f), (QStringList{"\\Objekt\\", "\\Desktop\\", "\\OBJEKT\\"}));
    EXPECT_EQ(f.ReadString(QStringLiteral("\\objekt\\"), QStringLiteral("Nazev")), "první");
    EXPECT_EQ(f.ReadString(QStringLiteral("\\OBJEKT\\"), QStringLiteral("Nazev")), "první");
    EXPECT_EQ(f.IndexOf(QStringLiteral("\\OBJEKT\\")), 0);
    EXPECT_EQ(savedLines(f).count(QStringLiteral("Nazev=druhý")), 1);

    // Still the first after the list has shifted under a remembered lookup.
    f.ReadString(QStringLiteral("\\OBJEKT\\"), QStringLiteral("Nazev"));
    // This moves the second "\OBJEKT\" from index 2 to 1. A lookup remembered by position and not
    // renewed could now point at the wrong section or past the end.
    f.DeleteSection(QStringLiteral("\\Desktop\\"));
    EXPECT_EQ(f.ReadString(QStringLiteral("\\OBJEKT\\"), QStringLiteral("Nazev")), "první");

    // Deleting removes every section of the name.
    f.DeleteSection(QStringLiteral("\\Objekt\\"));
    EXPECT_EQ(f.Count(), 0);
}

// Text with line breaks is taken line by line, so the blank in "x=1 2" needs no care. The text on
// a single line is taken as comma text, where quotes hold "x=1 2" together and are stripped.
TEST(DataFileReading, CreateFromStringTakesLinesOrCommaText)
{
    tDataFile lines = tDataFile::CreateFromString(QStringLiteral("[\\A\\]\r\nx=1 2\r\n"));
    EXPECT_EQ(lines.ReadString(QStringLiteral("\\A\\"), QStringLiteral("x")), "1 2");
    tDataFile comma = tDataFile::CreateFromString(QStringLiteral("[\\A\\],\"x=1 2\",y=3"));
    EXPECT_EQ(comma.ReadString(QStringLiteral("\\A\\"), QStringLiteral("x")), "1 2");
    EXPECT_EQ(comma.ReadInteger(QStringLiteral("\\A\\"), QStringLiteral("y"), 0), 3);
}

// The line "y=2" stands before any header of this call and is dropped; it does not fall into the
// "\A\" already there. The appended "\A\" becomes a second section, so a read by name would not
// find z.
TEST(DataFileReading, AppendFromAddsSectionsWithoutMerging)
{
    tDataFile f = fromLines({"[\\A\\]", "x=1"});
    // A new call starts without a current section.
    f.AppendFrom({"y=2", "[\\A\\]", "z=3"});
    EXPECT_EQ(sectionNames(f), (QStringList{"\\A\\", "\\A\\"}));
    EXPECT_EQ(f.SectionLines(0), QStringList{"x=1"});
    EXPECT_EQ(f.SectionLines(1), QStringList{"z=3"});
}

// --- saving -----------------------------------------------------------------

TEST(DataFileSaving, CanonicalFileRoundTripsByteForByte)
{
    // The fixture is already in the form a save produces, so loading and saving it must change
    // nothing. A change in line order, line ends, encoding or the handling of type lines shows up
    // here.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("kopie.vdn"));
    tDataFile::CreateFromFile(fixture("canonical.vdn")).SaveToFile(out);
    EXPECT_EQ(readFileBytes(out), readFileBytes(fixture("canonical.vdn")));

    // Writing to a stream has to give the same bytes as writing to a file, encoding choice
    // included.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    tDataFile::CreateFromFile(fixture("canonical.vdn")).SaveToStream(buffer);
    EXPECT_EQ(buffer.data(), readFileBytes(fixture("canonical.vdn")));
}

TEST(DataFileSaving, ReadsTheCanonicalValues)
{
    tDataFile f = tDataFile::CreateFromFile(fixture("canonical.vdn"));
    EXPECT_EQ(f.ReadString(kObjekt, QStringLiteral("Nazev")), "Rodinný dům Žďár nad Sázavou");
    EXPECT_EQ(f.ReadFloat(kObjekt, QStringLiteral("Plocha"), 0), 125.75);
    EXPECT_EQ(f.ReadFloat(kObjekt, QStringLiteral("Maly"), 0), 1e-5);
    EXPECT_EQ(f.ReadInteger(kObjekt, QStringLiteral("PocetPodlazi"), 0), 3);
    EXPECT_FALSE(f.ReadBool(kObjekt, QStringLiteral("Sprinklery"), true));
    // A stored list comes back with one item to a line, each ended by CR LF, the last one too.
    EXPECT_EQ(f.ReadCommaText(kObjekt, QStringLiteral("Useky")),
              "{6F1A2B3C-0000-4000-8000-000000000001}\r\n{6F1A2B3C-0000-4000-8000-000000000002}\r\n");
    // A string that is empty has no value worth comparing, but its type line still tells what it
    // is.
    EXPECT_EQ(f.DataType(kObjekt, QStringLiteral("Prazdny")), dtString);
    const QString usek = QStringLiteral("\\Usek\\{6F1A2B3C-0000-4000-8000-000000000001}\\");
    QByteArray logo;
    EXPECT_EQ(f.ReadStream(usek, QStringLiteral("Logo"), logo), readFileBytes(fixture("canonical-logo.bin")));
    // Three items: one with a blank, one with quotes inside, and an empty one, which is the lone
    // CR LF at the end.
    EXPECT_EQ(f.ReadCommaText(usek, QStringLiteral("Kody")), "a b\r\nx \"y\"\r\n\r\n");
}

// A single character outside Windows-1250 switches the whole file to UTF-8 with a byte order mark;
// "m²" is enough. Without such a character the file stays in Windows-1250 and gets no mark.
TEST(DataFileSaving, WindowsCodePageWhenEveryCharacterFitsOtherwiseUtf8)
{
    struct Case { QString text; bool utf8; };
    const Case cases[] = {
        {QStringLiteral("Příliš žluťoučký kůň – „ú“ €"), false},
        {QStringLiteral("plain ascii"), false},
        {QStringLiteral("plocha 25 m²"), true},
        {QStringLiteral("objem m³"), true},
        {QStringLiteral("τ = 30 min"), true},
        {QStringLiteral("Ωmega ✓"), true},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        tDataFile f;
        f.WriteString(kObjekt, QStringLiteral("Text"), c.text);
        const QString path = dir.filePath(QStringLiteral("k.vdn"));
        f.SaveToFile(path);
        const QByteArray bytes = readFileBytes(path);
        // Spells out the whole file, type line included (3 stands for a string), so that a stray
        // byte anywhere would show. The mark is added in the comparison below.
        const QByteArray body = "[\\Objekt\\]\r\nText=" + (c.utf8 ? c.text.toUtf8() : UnicodeToCp1250(c.text))
                                + "\r\nText.type=3\r\n";
        EXPECT_EQ(bytes, c.utf8 ? "\xEF\xBB\xBF" + body : body) << c.text.toStdString();
        EXPECT_EQ(tDataFile::CreateFromFile(path).ReadString(kObjekt, QStringLiteral("Text")), c.text);
    }
}

TEST(DataFileSaving, SkipsUnnamedEmptyAndScratchSections)
{
    tDataFile f = tDataFile::CreateFromFile(fixture("readimplic.vdn"));
    // A read from a missing section creates it, empty.
    EXPECT_EQ(f.ReadString(QStringLiteral("\\Nove\\"), QStringLiteral("x"), QStringLiteral("d")), "d");
    EXPECT_TRUE(f.SectionExists(QStringLiteral("\\Nove\\")));
    // This section holds a value, so it is not left out for being empty: the "ReadImplicX" in its
    // name is what keeps it from being saved.
    f.WriteString(QStringLiteral("\\Okno\\ReadImplicX\\"), QStringLiteral("a"), QStringLiteral("b"));
    // The two "\Objekt\" sections of the fixture are written one after the other and stay
    // separate.
    EXPECT_EQ(savedLines(f), (QStringList{"[\\Objekt\\]", "Nazev=dům", "Nazev.type=3", "[\\Objekt\\]",
                                          "Dalsi=ano"}));
}

TEST(DataFileSaving, EveryLineEndsWithCrLf)
{
    tDataFile f;
    f.WriteInteger(kObjekt, QStringLiteral("a"), 1);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    f.SaveToStream(buffer);
    EXPECT_EQ(buffer.data(), QByteArray("[\\Objekt\\]\r\na=1\r\na.type=2\r\n"));

    // An object without sections writes no bytes at all, neither a mark nor a line break.
    // DataFileProblem reports a file of that content as empty.
    QBuffer nothing;
    nothing.open(QIODevice::WriteOnly);
    tDataFile().SaveToStream(nothing);
    EXPECT_TRUE(nothing.data().isEmpty());
}

// Stream bytes are packed and stored as hexadecimal text, which is why zero bytes and line breaks
// among them cannot harm the lines or sway the choice of encoding.
TEST(DataFileSaving, StreamOfEveryByteSurvivesSaveAndLoad)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("proud.vdn"));
    tDataFile f;
    f.WriteStream(kObjekt, QStringLiteral("Data"), allBytes());
    f.SaveToFile(path);
    tDataFile again = tDataFile::CreateFromFile(path);
    EXPECT_EQ(again.DataType(kObjekt, QStringLiteral("Data")), dtStream);
    QByteArray bytes;
    EXPECT_EQ(again.ReadStream(kObjekt, QStringLiteral("Data"), bytes), allBytes());
}

TEST(DataFileSaving, FailedSaveLeavesTheOldFileIntact)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("zamceno"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/projekt.vdn");
    writeBytes(path, "[\\Objekt\\]\r\nNazev=starý\r\n");
    const QByteArray old = readFileBytes(path);

    // Write permission is taken from the folder, not from the file, so no new file can be created
    // beside the old one while the old one keeps its own permissions.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Tries whether the lock really works, since a user such as root may write in spite of it. The
    // save is tested only when this trial file could not be created.
    const bool locked = !QFile(folder + QStringLiteral("/zkouska")).open(QIODevice::WriteOnly);
    tDataFile f;
    f.WriteString(kObjekt, QStringLiteral("Nazev"), QStringLiteral("nový"));
    if (locked) {
        try {
            f.SaveToFile(path);
            // Records the failure without leaving the test, so the permissions below are still
            // given back.
            ADD_FAILURE() << "saving into a read-only folder succeeded";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("nelze uložit")));
        }
        EXPECT_EQ(readFileBytes(path), old);
    }
    // Has to come before the skip, which returns from the test; QTemporaryDir also needs a
    // writable folder to clean up after itself.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!locked)
        GTEST_SKIP() << "folder permissions are not enforced for this user";
}

TEST(DataFileSaving, WriteFailingMidwayLeavesTheOldFileIntact)
{
    // A file-size limit makes the write fail part-way, for any user.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("projekt.vdn"));
    writeBytes(path, "[\\Objekt\\]\r\nNazev=starý\r\n");
    const QByteArray old = readFileBytes(path);
    tDataFile f;
    // A value line takes at least 51 bytes, so 2000 of them make over 100,000 bytes, far beyond
    // the 4096 allowed below. The write therefore starts well and fails on the way.
    for (int i = 0; i < 2000; ++i)
        f.WriteString(kObjekt, QStringLiteral("Hodnota%1").arg(i), QString(40, u'x'));

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit is lowered. A process without privileges could not raise the hard limit
    // again, and the tests that follow would inherit it.
    rlimit small = saved;
    small.rlim_cur = 4096;
    // Going over the limit sends SIGXFSZ, which by default ends the process. Once it is ignored,
    // the write returns an error that the save can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The outcome is just noted here and checked after the limit and the handler are back, so
    // nothing but the save runs under them.
    bool raised = false;
    try {
        f.SaveToFile(path);
    } catch (const Exception &) {
        raised = true;
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(raised);
    EXPECT_EQ(readFileBytes(path), old);
}

// --- values -----------------------------------------------------------------

TEST(DataFileValues, EmptyStringRemovesTheValueLineButKeepsItsType)
{
    tDataFile f;
    f.WriteString(kObjekt, QStringLiteral("Nazev"), QStringLiteral("dům"));
    // Writing an empty string takes the value line away and leaves the type line, so the next read
    // by name gives the caller's default, as if nothing had been written. DataType still knows the
    // name.
    f.WriteString(kObjekt, QStringLiteral("Nazev"), QString());
    EXPECT_EQ(f.FindSection(kObjekt), QStringList{"Nazev.type=3"});
    EXPECT_EQ(f.ReadString(kObjekt, QStringLiteral("Nazev"), QStringLiteral("výchozí")), "výchozí");
    // A name that was never there gets its type line alone, and no line "Jiny=" appears.
    f.WriteString(kObjekt, QStringLiteral("Jiny"), QString());
    EXPECT_EQ(f.FindSection(kObjekt), (QStringList{"Nazev.type=3", "Jiny.type=3"}));
}

TEST(DataFileValues, WritesReplaceInPlaceInAnyLetterCase)
{
    tDataFile f = fromLines({"[\\Objekt\\]", "prvni=1", "Plocha=1", "Plocha.type=1", "posledni=2"});
    f.WriteFloat(kObjekt, QStringLiteral("PLOCHA"), 2.5);
    // The value and type lines keep their places in the section, but both take the letter case of
    // the latest write.
    EXPECT_EQ(f.FindSection(kObjekt),
              (QStringList{"prvni=1", "PLOCHA=2,5", "PLOCHA.type=1", "posledni=2"}));
    f.WriteInteger(kObjekt, QStringLiteral("Nova"), -7);
    f.WriteBool(kObjekt, QStringLiteral("Ano"), true);
    f.WriteString(kObjekt, QStringLiteral("Seznam"), QStringLiteral("a,b"), wsCommaSep);
    // New names go to the end, the value line first and its type line after it; mid(4) skips the
    // four lines checked above. The type numbers are 2 for an integer, 4 for a bool and 5 for a
    // comma list.
    EXPECT_EQ(f.FindSection(kObjekt).mid(4), (QStringList{"Nova=-7", "Nova.type=2", "Ano=1", "Ano.type=4",
                                                          "Seznam=a,b", "Seznam.type=5"}));
}

TEST(DataFileValues, NamesMatchInAnyLetterCase)
{
    // The whole name is compared, so neither "Ploch" nor "Plocha2" finds "Plocha". Letter case is
    // ignored for accented letters too, but the accent counts: "Šírka" does not find "Sirka".
    struct Case { const char *stored; const char *asked; bool found; };
    const Case cases[] = {
        {"Plocha", "PLOCHA", true},
        {"Šířka", "ŠÍŘKA", true},
        {"ďobr", "Ďobr", true},
        {"a1_b", "A1_B", true},
        {"a[", "A{", false},   // differ by the letter-case bit but are no letters
        {"x@", "x`", false},
        {"Sirka", "Šírka", false},
        {"Plocha", "Ploch", false},
        {"Plocha", "Plocha2", false},
    };
    for (const Case &c : cases) {
        tDataFile f = fromLines({"[\\A\\]", QString::fromUtf8(c.stored) + "=hodnota"});
        EXPECT_EQ(f.ReadString(QStringLiteral("\\A\\"), QString::fromUtf8(c.asked), QStringLiteral("-")),
                  c.found ? "hodnota" : "-")
            << c.stored << " / " << c.asked;
    }
}

TEST(DataFileValues, FloatTexts)
{
    struct Case { double value; const char *text; };
    // The text has a decimal comma and switches to an exponent at the edges: 0.0001 is still
    // written out, 0.00001 becomes "1E-5" and 1e15 becomes "1E15".
    const Case cases[] = {
        {0.0001, "0,0001"}, {0.00001, "1E-5"}, {125.75, "125,75"}, {-3, "-3"}, {1e15, "1E15"},
    };
    tDataFile f;
    for (const Case &c : cases) {
        f.WriteFloat(kObjekt, QStringLiteral("x"), c.value);
        EXPECT_EQ(f.ReadString(kObjekt, QStringLiteral("x")).toStdString(), c.text);
        // The default 99 is none of the values, so a text that cannot be read back does not pass
        // for one that can.
        EXPECT_EQ(f.ReadFloat(kObjekt, QStringLiteral("x"), 99), c.value) << c.text;
    }
}

TEST(DataFileValues, ReadFloatOfStoredTexts)
{
    struct Case { QString text; double expected; };
    // A text that is no number raises nothing and gives the default; since no stored number here
    // is -1, that value marks the refused ones.
    const Case cases[] = {
        {QStringLiteral("1,5"), 1.5},
        {QStringLiteral("1.5"), -1},                        // a decimal point is not read
        {QStringLiteral("1\u00A0234,5"), 1234.5},           // no-break space as thousands separator
        {QStringLiteral("INF"), -1},
        {QStringLiteral("abc"), -1},
        {QString(), -1},
    };
    for (const Case &c : cases) {
        tDataFile f = fromLines({"[\\A\\]", "x=" + c.text});
        EXPECT_EQ(f.ReadFloat(QStringLiteral("\\A\\"), QStringLiteral("x"), -1), c.expected)
            << c.text.toStdString();
    }
    // A missing value gives the default as its float text reads back.
    tDataFile f;
    // The sum is 0.30000000000000004 as a double. It comes back as exactly 0.3 because the default
    // goes through its shorter float text, so a default is not always returned bit for bit.
    EXPECT_EQ(f.ReadFloat(kObjekt, QStringLiteral("nic"), 0.1 + 0.2), 0.3);
    EXPECT_EQ(f.ReadFloat(kObjekt, QStringLiteral("nic"), 7), 7);
}

TEST(DataFileValues, ReadIntegerAndReadBool)
{
    struct Case { QString text; int integer; int boolean; }; // boolean -1: raises
    // The two readers differ on bad text: ReadInteger gives its default, ReadBool raises. As a
    // bool, 2, 42 and -1 are true, while 256, whose lowest byte is zero, comes out false.
    const Case cases[] = {
        {QStringLiteral(" 42 "), 42, 1},
        {QStringLiteral("4,2"), -5, -1},
        {QStringLiteral("2"), 2, 1},
        {QStringLiteral("256"), 256, 0},
        {QStringLiteral("0"), 0, 0},
        {QStringLiteral("-1"), -1, 1},
        {QStringLiteral("ano"), -5, -1},
    };
    for (const Case &c : cases) {
        tDataFile f = fromLines({"[\\A\\]", "x=" + c.text});
        const QString s = QStringLiteral("\\A\\");
        EXPECT_EQ(f.ReadInteger(s, QStringLiteral("x"), -5), c.integer) << c.text.toStdString();
        if (c.boolean < 0) {
            EXPECT_THROW(f.ReadBool(s, QStringLiteral("x"), false), EConvertError) << c.text.toStdString();
        } else {
            // The default is the opposite of the expected value, so falling back to it would fail
            // the check.
            EXPECT_EQ(f.ReadBool(s, QStringLiteral("x"), !c.boolean), bool(c.boolean)) << c.text.toStdString();
        }
    }
    tDataFile f;
    EXPECT_EQ(f.ReadInteger(kObjekt, QStringLiteral("nic"), 9), 9);
    EXPECT_TRUE(f.ReadBool(kObjekt, QStringLiteral("nic"), true));
}

TEST(DataFileValues, CommaStringsAndTexts)
{
    struct Case { QString stored; QString commaString; QString commaText; };
    // "dvě slova" has no comma and counts as one item, which ReadCommaString puts in quotes. "a,b
    // c" has one and is taken as a list as it stands; its blank separates items as well, giving
    // three lines.
    const Case cases[] = {
        {QStringLiteral("dvě slova"), QStringLiteral("\"dvě slova\""), QStringLiteral("dvě slova\r\n")},
        {QStringLiteral("a,b c"), QStringLiteral("a,b c"), QStringLiteral("a\r\nb\r\nc\r\n")},
        {QStringLiteral("\"x, y\",z"), QStringLiteral("\"x, y\",z"), QStringLiteral("x, y\r\nz\r\n")},
    };
    for (const Case &c : cases) {
        tDataFile f;
        f.WriteString(kObjekt, QStringLiteral("L"), c.stored, wsCommaSep);
        EXPECT_EQ(f.ReadCommaString(kObjekt, QStringLiteral("L")), c.commaString);
        EXPECT_EQ(f.ReadCommaText(kObjekt, QStringLiteral("L")), c.commaText);
    }
    tDataFile f;
    // The default takes the same path as a stored value and so gains a CR LF, while an empty
    // default stays empty.
    EXPECT_EQ(f.ReadCommaText(kObjekt, QStringLiteral("nic"), QStringLiteral("výchozí text")), "výchozí text\r\n");
    EXPECT_EQ(f.ReadCommaText(kObjekt, QStringLiteral("nic")), QString());
}

TEST(DataFileValues, StreamsAndTheirFailures)
{
    tDataFile f;
    f.WriteStream(kObjekt, QStringLiteral("S"), QByteArray("obsah"));
    EXPECT_EQ(f.ReadString(kObjekt, QStringLiteral("S")), PackStreamToHex("obsah"));
    // An empty stream leaves only the type line.
    f.WriteStream(kObjekt, QStringLiteral("Prazdny"), QByteArray());
    EXPECT_TRUE(f.FindSection(kObjekt).contains(QStringLiteral("Prazdny.type=6")));
    QByteArray kept("puvodni");
    // With no value stored, the buffer keeps what the caller had in it. A caller that must notice
    // a missing stream should pass in an empty one.
    EXPECT_EQ(f.ReadStream(kObjekt, QStringLiteral("Prazdny"), kept), QByteArray("puvodni"));

    // wsStream stores the text as given under the stream type, without packing it, which lets the
    // test plant damaged values.
    f.WriteString(kObjekt, QStringLiteral("Spatny"), QStringLiteral("XYZ1"), wsStream);
    QByteArray out;
    EXPECT_THROW(f.ReadStream(kObjekt, QStringLiteral("Spatny"), out), EConvertError);
    f.WriteString(kObjekt, QStringLiteral("Spatny"), QStringLiteral("0011AABB"), wsStream);
    // "0011AABB" is proper hexadecimal, so it passes the first step and fails in unpacking, with a
    // different exception from "XYZ1". Callers have to expect both.
    EXPECT_THROW(f.ReadStream(kObjekt, QStringLiteral("Spatny"), out), EDecompressionError);
}

TEST(DataFileValues, ReadVarByType)
{
    tDataFile f;
    f.WriteFloat(kObjekt, QStringLiteral("F"), 2.5);
    f.WriteInteger(kObjekt, QStringLiteral("I"), 12);
    f.WriteString(kObjekt, QStringLiteral("S"), QStringLiteral("text"));
    f.WriteBool(kObjekt, QStringLiteral("B"), true);
    f.WriteString(kObjekt, QStringLiteral("C"), QStringLiteral("a,b"), wsCommaSep);
    f.WriteStream(kObjekt, QStringLiteral("P"), QByteArray("x"));
    // FindSection hands out the section's own lines, so this adds a value without a type line,
    // which no Write method would do.
    f.FindSection(kObjekt).append(QStringLiteral("Bez=typu"));

    struct Case { const char *name; QVariant value; };
    // The type line picks the kind of the result. A stream comes as its hexadecimal text, a list
    // as lines, a value without a type as a string, and a name that is quite unknown as "?Chybi?".
    const Case cases[] = {
        {"F", 2.5},
        {"I", 12},
        {"S", QStringLiteral("text")},
        {"B", true},
        {"C", QStringLiteral("a\r\nb\r\n")},
        {"P", PackStreamToHex("x")},
        {"Bez", QStringLiteral("typu")},
        {"Chybi", QStringLiteral("?Chybi?")},
    };
    for (const Case &c : cases) {
        const QVariant v = f.ReadVar(kObjekt, QString::fromLatin1(c.name));
        EXPECT_EQ(v, c.value) << c.name;
        // QVariant can find an integer equal to a double of the same value, so the kind is
        // compared on its own.
        EXPECT_EQ(v.metaType(), c.value.metaType()) << c.name;
    }
    // Missing values of typed names give the type's empty value.
    tDataFile g = fromLines({"[\\A\\]", "F.type=1", "I.type=2", "B.type=4"});
    // A type line without a value is enough to get a zero or false of that kind instead of the
    // text in question marks.
    EXPECT_EQ(g.ReadVar(QStringLiteral("\\A\\"), QStringLiteral("F")), QVariant(0.0));
    EXPECT_EQ(g.ReadVar(QStringLiteral("\\A\\"), QStringLiteral("I")), QVariant(0));
    EXPECT_EQ(g.ReadVar(QStringLiteral("\\A\\"), QStringLiteral("B")), QVariant(false));
}

TEST(DataFileValues, TypeLineNames)
{
    struct Case { const char *name; const char *typeName; const char *base; bool isType; };
    // A type name is known by ".type" anywhere in it, not just at the end, so "a.typeX" counts as
    // one and its base is "a". A value must therefore not have ".type" in its own name.
    const Case cases[] = {
        {"pn", "pn.type", "pn", false},
        {"pn.type", "pn.type.type", "pn", true},
        {"a.typeX", "a.typeX.type", "a", true},
        {"", ".type", "", false},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(tDataFile::NameDataType(name), QString::fromLatin1(c.typeName));
        EXPECT_EQ(tDataFile::NameFromDataTypeName(name), QString::fromLatin1(c.base)) << c.name;
        EXPECT_EQ(tDataFile::isNameDataType(name), c.isType) << c.name;
    }
    // Blanks around the type number are ignored. A number beyond the known kinds, such as 99, is
    // passed on unchanged, so code that switches on the type must cope with it.
    tDataFile f = fromLines({"[\\A\\]", "x.type= 4 ", "y.type=99"});
    EXPECT_EQ(f.DataType(QStringLiteral("\\A\\"), QStringLiteral("x")), dtBool);
    EXPECT_EQ(int(f.DataType(QStringLiteral("\\A\\"), QStringLiteral("y"))), 99);
    EXPECT_EQ(f.DataType(QStringLiteral("\\A\\"), QStringLiteral("z")), dtNone);
}

// With true, every name that begins with the given text goes, in any letter case, so "sirka" takes
// Sirka2 and the type lines too. With false, just that one name and its type line go.
TEST(DataFileValues, DeleteValue)
{
    const QStringList lines = {"[\\A\\]", "Sirka=1", "Sirka.type=1", "Sirka2=2", "Sirka2.type=1", "Vyska=3"};
    tDataFile all = fromLines(lines);
    all.DeleteValue(QStringLiteral("\\A\\"), QStringLiteral("sirka"), true);
    EXPECT_EQ(all.FindSection(QStringLiteral("\\A\\")), QStringList{"Vyska=3"});

    tDataFile one = fromLines(lines);
    one.DeleteValue(QStringLiteral("\\A\\"), QStringLiteral("Sirka"), false);
    EXPECT_EQ(one.FindSection(QStringLiteral("\\A\\")), (QStringList{"Sirka2=2", "Sirka2.type=1", "Vyska=3"}));
}

// Under ReadOnly the Write methods return without an error and change nothing, so a caller gets no
// sign of it. Deleting a value and renaming a section still work.
TEST(DataFileValues, ReadOnlyStopsWritesOnly)
{
    tDataFile f = fromLines({"[\\A\\]", "x=1", "x.type=2", "[\\B\\]", "y=2"});
    f.ReadOnly = true;
    const QString a = QStringLiteral("\\A\\");
    f.WriteFloat(a, QStringLiteral("x"), 5);
    f.WriteInteger(a, QStringLiteral("x"), 5);
    f.WriteBool(a, QStringLiteral("x"), false);
    f.WriteString(a, QStringLiteral("x"), QString());
    f.WriteStream(a, QStringLiteral("x"), QByteArray("s"));
    EXPECT_EQ(f.FindSection(a), (QStringList{"x=1", "x.type=2"}));
    f.DeleteValue(a, QStringLiteral("x"), false);
    EXPECT_TRUE(f.FindSection(a).isEmpty());
    f.RenameSection(QStringLiteral("\\B\\"), QStringLiteral("\\C\\"));
    EXPECT_EQ(f.ReadString(QStringLiteral("\\C\\"), QStringLiteral("y")), "2");
}

// --- sections ---------------------------------------------------------------

TEST(DataFileSections, SectionExistsTakesTheNameAsGiven)
{
    // The header is stored as "Objekt\". SectionExists ignores letter case but neither adds the
    // closing backslash nor drops blanks, so it is stricter than the lookup the Read methods use.
    tDataFile f = fromLines({"[Objekt]", "a=1"});
    struct Case { const char *name; bool exists; };
    const Case cases[] = {{"Objekt\\", true}, {"OBJEKT\\", true}, {"Objekt", false}, {" Objekt\\", false}};
    for (const Case &c : cases)
        EXPECT_EQ(f.SectionExists(QString::fromLatin1(c.name)), c.exists) << c.name;
    // Two of the names were not found and still no section was added, unlike after a read.
    EXPECT_EQ(f.Count(), 1);
}

TEST(DataFileSections, RenameSection)
{
    const QStringList lines = {"[\\A\\]", "x=1", "y=2", "volny text", "[\\B\\]", "y=20", "z=30"};
    const QString a = QStringLiteral("\\A\\"), b = QStringLiteral("\\B\\");

    tDataFile merged = fromLines(lines);
    merged.RenameSection(a, b);
    EXPECT_EQ(sectionNames(merged), QStringList{b});
    // In a merge the moved section wins: its y=2 replaces y=20 on the same line. What the target
    // lacks is added at the end in the old order, the line without a name included, and z stays.
    EXPECT_EQ(merged.FindSection(b), (QStringList{"y=2", "z=30", "x=1", "volny text"}));

    tDataFile moved = fromLines(lines);
    moved.RenameSection(a, QStringLiteral("\\C\\"));
    // A new name that is still free just replaces the old one, and the section keeps its index.
    EXPECT_EQ(sectionNames(moved), (QStringList{"\\C\\", b}));
    EXPECT_EQ(moved.ReadString(QStringLiteral("\\C\\"), QStringLiteral("x")), "1");

    // Another letter case of the same name renames in place and loses nothing.
    tDataFile recased = fromLines(lines);
    recased.RenameSection(a, QStringLiteral("\\a\\"));
    EXPECT_EQ(sectionNames(recased), (QStringList{"\\a\\", b}));
    EXPECT_EQ(recased.SectionLines(0), (QStringList{"x=1", "y=2", "volny text"}));
    EXPECT_EQ(savedLines(recased).first(), "[\\a\\]");

    tDataFile same = fromLines(lines);
    same.RenameSection(a, a);
    EXPECT_EQ(savedLines(same), savedLines(fromLines(lines)));
}

TEST(DataFileSections, CopySection)
{
    const QStringList lines = {"[\\A\\]", "x=1", "y=2", "[\\B\\]", "z=30"};
    const QString a = QStringLiteral("\\A\\"), b = QStringLiteral("\\B\\");

    tDataFile replaced = fromLines(lines);
    replaced.CopySection(a, b);
    // Copying replaces the content of the target, so z=30 is gone, where RenameSection would have
    // merged the two.
    EXPECT_EQ(replaced.FindSection(b), (QStringList{"x=1", "y=2"}));
    EXPECT_EQ(replaced.FindSection(a), (QStringList{"x=1", "y=2"}));
    // The copy is independent of its source.
    replaced.WriteInteger(a, QStringLiteral("x"), 5);
    EXPECT_EQ(replaced.ReadInteger(b, QStringLiteral("x"), 0), 1);

    tDataFile created = fromLines(lines);
    created.CopySection(a, QStringLiteral("\\C\\"));
    EXPECT_EQ(sectionNames(created), (QStringList{a, b, "\\C\\"}));
    EXPECT_EQ(created.SectionLines(2), (QStringList{"x=1", "y=2"}));

    // Onto itself under another letter case: nothing is lost.
    tDataFile self = fromLines(lines);
    // Source and target are the same section here; emptying the target before taking its lines
    // would lose them all.
    self.CopySection(a, QStringLiteral("\\a\\"));
    EXPECT_EQ(self.FindSection(a), (QStringList{"x=1", "y=2"}));
    EXPECT_EQ(self.Count(), 2);
}

TEST(DataFileSections, RenameAllNames)
{
    tDataFile f = fromLines({"[\\A\\]", "stare=1", "jine=0", "stare.type=2",
                             "[\\B\\]", "Stare=x",
                             "[\\C\\]", "stare2=3", "stare2.type=2"});
    // Works through all sections in any letter case and takes the type line along, keeping the
    // lines in place. The name must match in full, so "stare2" is not touched.
    f.RenameAllNames(QStringLiteral("stare"), QStringLiteral("nove"));
    EXPECT_EQ(f.SectionLines(0), (QStringList{"nove=1", "jine=0", "nove.type=2"}));
    EXPECT_EQ(f.SectionLines(1), QStringList{"nove=x"});
    EXPECT_EQ(f.SectionLines(2), (QStringList{"stare2=3", "stare2.type=2"}));
}

TEST(DataFileSections, RenameExNamesMovesStreamValues)
{
    tDataFile f = tDataFile::CreateFromFile(fixture("exnames.vdn"));
    f.FindSection(QStringLiteral("\\Objekt\\")).append(QString()); // empty lines go as well
    // A stream named with "EX" at the end takes over the name without it, along with its type
    // line, and pushes out an older value of that name.
    f.RenameExNames();
    const QString usek = QStringLiteral("\\Usek\\{6F1A2B3C-0000-4000-8000-000000000001}\\");
    const QStringList lines = f.FindSection(usek);
    EXPECT_EQ(lines.size(), 8);
    EXPECT_EQ(f.DataType(usek, QStringLiteral("Popis")), dtStream);
    QByteArray bytes;
    // The stream holds raw bytes, here E1 for "á" in Windows-1250; reading it does not decode
    // them.
    EXPECT_EQ(f.ReadStream(usek, QStringLiteral("Popis"), bytes), QByteArray("nov\xE1 verze"));
    EXPECT_FALSE(lines.contains(QStringLiteral("Popis=stará verze")));
    EXPECT_EQ(f.ReadString(usek, QStringLiteral("PopisEX"), QStringLiteral("-")), "-");
    // Any letter case of "EX".
    EXPECT_EQ(f.DataType(usek, QStringLiteral("Index")), dtStream);
    // Not a stream, or too short a name: left alone.
    EXPECT_EQ(f.ReadString(usek, QStringLiteral("Kex")), "1");
    EXPECT_EQ(f.ReadString(usek, QStringLiteral("EX")), "2");
    EXPECT_EQ(f.DataType(QStringLiteral("\\Objekt\\"), QStringLiteral("Plan")), dtStream);
    // Just two lines are left, so the empty one added above is gone.
    EXPECT_EQ(f.FindSection(QStringLiteral("\\Objekt\\")).size(), 2);
}

TEST(DataFileSections, CopiesAreIndependent)
{
    tDataFile a = fromLines({"[\\A\\]", "x=1"});
    tDataFile b = a;
    b.WriteInteger(QStringLiteral("\\A\\"), QStringLiteral("x"), 2);
    // Adds a section to the copy alone; the count of the original must stay at 1, and the copy
    // must find the new section by its own lookup.
    b.FindSection(QStringLiteral("\\B\\"));
    EXPECT_EQ(a.ReadInteger(QStringLiteral("\\A\\"), QStringLiteral("x"), 0), 1);
    EXPECT_EQ(a.Count(), 1);
    EXPECT_EQ(b.IndexOf(QStringLiteral("\\b\\")), 1);
}

// Work that must leave the file as it found it: every way a value changes is
// taken back, sections it appended go, and what it did not touch stays.
TEST(DataFileTakeBack, PutsBackWhatTheWorkChanged)
{
    const QStringList original{"[\\A\\]", "x=1", "x.type=2", "[\\B\\]", "y=jedna", "[\\C\\]", "old=5", "oldEX=6"};
    const struct
    {
        const char *what;
        // Each change runs between BeginTakeBack and EndTakeBack. The cases take different ways to
        // the lines, including references from FindSection and SectionLines, through which lines
        // change without a Write method.
        std::function<void(tDataFile &)> change;
    } cases[] = {
        {"a value written", [](tDataFile &f) { f.WriteInteger(QStringLiteral("\\A\\"), QStringLiteral("x"), 2); }},
        {"a value written where the last look-up was",
         [](tDataFile &f) {
             // The read makes "\B\" the last section looked up, so the write after it may take a
             // shorter way to it; that way must keep the old lines as well.
             f.ReadString(QStringLiteral("\\B\\"), QStringLiteral("y"));
             f.WriteString(QStringLiteral("\\B\\"), QStringLiteral("y"), QStringLiteral("dvě"));
         }},
        {"a value deleted", [](tDataFile &f) { f.DeleteValue(QStringLiteral("\\A\\"), QStringLiteral("x"), true); }},
        {"lines changed through the section",
         [](tDataFile &f) { f.FindSection(QStringLiteral("\\C\\")).append(QStringLiteral("z=3")); }},
        {"lines changed by index", [](tDataFile &f) { f.SectionLines(1).clear(); }},
        {"a name renamed everywhere",
         [](tDataFile &f) { f.RenameAllNames(QStringLiteral("old"), QStringLiteral("new")); }},
        {"a section merged into another",
         [](tDataFile &f) {
             // Section "\D\" appears and disappears within the work, but its line has moved into
             // "\B\", which must get its old content back.
             f.FindSection(QStringLiteral("\\D\\")).append(QStringLiteral("d=1"));
             f.RenameSection(QStringLiteral("\\D\\"), QStringLiteral("\\B\\"));
         }},
        {"sections appended",
         [](tDataFile &f) {
             f.WriteInteger(QStringLiteral("\\Nova\\"), QStringLiteral("n"), 1);
             f.SectionExists(QStringLiteral("\\Nova\\"));
         }},
    };
    for (const auto &c : cases) {
        tDataFile f = fromLines(original);
        const QStringList before = savedLines(f);
        ASSERT_TRUE(f.BeginTakeBack()) << c.what;
        c.change(f);
        // Makes sure the work really changed something; otherwise the comparison after EndTakeBack
        // would prove nothing.
        EXPECT_NE(savedLines(f), before) << c.what;
        f.EndTakeBack();
        EXPECT_EQ(savedLines(f), before) << c.what;
        EXPECT_EQ(f.Count(), 3) << c.what;
        // Lookups must work on the restored list: "\B\" is back at index 1, and a lookup
        // remembered for "\Nova\" must not survive the section. IndexOf gives -1 for a missing
        // name and does not create it.
        EXPECT_EQ(f.IndexOf(QStringLiteral("\\b\\")), 1) << c.what;
        EXPECT_EQ(f.IndexOf(QStringLiteral("\\Nova\\")), -1) << c.what;
    }
}

TEST(DataFileTakeBack, OneAtATimeAndEachOnItsOwn)
{
    tDataFile f = fromLines({"[\\A\\]", "x=1"});
    // Nothing to take back: no effect.
    f.EndTakeBack();
    ASSERT_TRUE(f.BeginTakeBack());
    // A second start is refused with false and leaves the running one alone, so one EndTakeBack
    // still brings back x=1.
    EXPECT_FALSE(f.BeginTakeBack());
    f.WriteInteger(QStringLiteral("\\A\\"), QStringLiteral("x"), 2);
    f.EndTakeBack();
    EXPECT_EQ(f.ReadInteger(QStringLiteral("\\A\\"), QStringLiteral("x"), 0), 1);
    // A value kept by a finished take-back is kept again by the next one, and
    // one written outside any stays.
    ASSERT_TRUE(f.BeginTakeBack());
    f.WriteInteger(QStringLiteral("\\A\\"), QStringLiteral("x"), 3);
    f.EndTakeBack();
    EXPECT_EQ(f.ReadInteger(QStringLiteral("\\A\\"), QStringLiteral("x"), 0), 1);
    f.WriteInteger(QStringLiteral("\\A\\"), QStringLiteral("x"), 4);
    EXPECT_EQ(f.ReadInteger(QStringLiteral("\\A\\"), QStringLiteral("x"), 0), 4);
    // A copy made during one is a file of its own, with nothing to take back.
    ASSERT_TRUE(f.BeginTakeBack());
    f.WriteInteger(QStringLiteral("\\A\\"), QStringLiteral("x"), 5);
    // Copied while x is 5 and the original has a take-back running. The copy keeps the 5 but not
    // the take-back, so its own start succeeds, and ending that one does not touch the original.
    tDataFile copy = f;
    EXPECT_TRUE(copy.BeginTakeBack());
    copy.EndTakeBack();
    f.EndTakeBack();
    // The original returns to 4, the value at its latest start, and not to the 1 it was created
    // with.
    EXPECT_EQ(f.ReadInteger(QStringLiteral("\\A\\"), QStringLiteral("x"), 0), 4);
    EXPECT_EQ(copy.ReadInteger(QStringLiteral("\\A\\"), QStringLiteral("x"), 0), 5);
}
