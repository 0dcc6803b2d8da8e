/*
 * Tests helper functions for escaped texts, numbered backup copies, program paths and version
 * values, text cutting and ending the application. The plain text functions are checked by tables
 * of input and expected result. The History tests share a fixture that gives each its own
 * temporary folder; they call BackupToHistory and then look at the files on disk. The path and
 * version tests read the running test program itself, so they depend on its file name and the
 * values built into it. The last tests need a QCoreApplication instance whose event loop is not
 * yet running.
 */
#include "Functions.h"
#include "HistoryCopies.h"
#include "TestMain.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <set>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// --- Escaped texts --------------------------------------------------------

TEST(EscapedText, EscapesControlCharactersQuotesAndBackslashes)
{
    struct Case { QString text; QString escaped; };
    // Tab, line feed and carriage return get an escape, but not every control character does: a
    // vertical tab passes unchanged.
    const Case cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"a\tb", "a\\tb"},
        {"line\r\nnext", "line\\r\\nnext"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"C:\\data\\", "C:\\\\data\\\\"},
        {"žluťoučký kůň", "žluťoučký kůň"},
        {QString(u'\v'), QString(u'\v')},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EscapeText(c.text), c.escaped) << c.text.toStdString();
}

TEST(EscapedText, UnescapeKeepsWhatIsNoEscape)
{
    struct Case { QString escaped; QString text; };
    const Case cases[] = {
        {"a\\tb\\n\\r", "a\tb\n\r"},
        {"\\\"\\\\", "\"\\"},
        {"\\x\\q", "\\x\\q"},       // unknown escapes keep the backslash
        {"end\\", "end\\"},         // a single backslash at the very end stays
        {"\\", "\\"},
        {"\\\\\\", "\\\\"},         // an escaped backslash, then a lone one
    };
    for (const Case &c : cases)
        EXPECT_EQ(UnescapeText(c.escaped), c.text) << c.escaped.toStdString();
}

TEST(EscapedText, RoundTripsAnyText)
{
    // The backslash followed by n is the hard one: it is escaped to two backslashes and n.
    // Unescaping has to read from left to right and use up the pair first; replacing "\n"
    // throughout the text beforehand would turn the second backslash and the n into a line feed.
    // The last text checks that a NUL character does not end the text.
    const QString texts[] = {
        "", "\\", "\\n is not a line feed", "\"\"", "tab\there\r\nand\\there\\",
        "Příliš \"žluťoučký\" kůň\\", QString(QChar(0)) + "x",
    };
    for (const QString &text : texts)
        EXPECT_EQ(UnescapeText(EscapeText(text)), text) << text.toStdString();
}

// --- History copies -------------------------------------------------------

namespace {

// The milliseconds are not zero, so a copy whose time was cut to whole seconds would be noticed.
const QDateTime kFileTime(QDate(2021, 3, 4), QTime(5, 6, 7, 123), Qt::UTC);
const QDateTime kOtherTime(QDate(2019, 11, 12), QTime(13, 14, 15, 456), Qt::UTC);

// Creates the file or replaces its content. Without a valid time the file keeps the moment of
// writing. A failed ASSERT leaves only this helper, not the test that called it.
void writeFile(const QString &path, const QByteArray &content, const QDateTime &time = {})
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(content);
    // Buffered data has to be written before the time is set, since a later write on closing would
    // change the modification time again.
    f.flush();
    if (time.isValid()) {
        ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
    }
}

QDateTime modified(const QString &path)
{
    QFileInfo info(path);
    info.setCaching(false);
    return info.lastModified();
}

// Only the paths are prepared; neither the project file nor the history folder exists until a test
// or BackupToHistory creates it. The temporary folder goes away with the fixture, and with it
// everything inside.
class History : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath("projekt.vdn");
        history = dir.filePath("__historie") + '/';
    }

    // Returns the visible files only, as QDir::Hidden is not asked for, and an empty set if the
    // folder is missing. A set makes the comparisons independent of the listing order.
    std::set<QString> historyFiles() const
    {
        const QStringList names = QDir(history).entryList(QDir::Files);
        return {names.begin(), names.end()};
    }

    QTemporaryDir dir;
    QString file;
    QString history;
};

} // namespace

TEST_F(History, FirstCopyGoesIntoNewFolderWithTheFilesTime)
{
    writeFile(file, "obsah", kFileTime);
    // The history folder does not exist yet, so this call has to create it.
    ASSERT_TRUE(BackupToHistory(file, false, QString()));

    const QString copy = history + "projekt.vdn.~1~";
    EXPECT_EQ(historyFiles(), std::set<QString>{"projekt.vdn.~1~"});
    EXPECT_EQ(readFileBytes(copy), "obsah");
    // Later calls recognise an unchanged file by this time, so a copy stamped with the moment of
    // copying would lead to a new copy on each save.
    EXPECT_EQ(modified(copy), kFileTime);
    EXPECT_EQ(modified(file), kFileTime);     // the original is left alone
}

TEST_F(History, UnchangedFileIsNotCopiedAgain)
{
    // A file just written carries the file system's full time precision,
    // which the copy must still compare equal with.
    writeFile(file, "verze 1");
    ASSERT_TRUE(BackupToHistory(file, false, QString()));
    // True means that nothing failed, not that a copy was made: this call and the next return it
    // without adding a file.
    ASSERT_TRUE(BackupToHistory(file, false, QString()));
    ASSERT_TRUE(BackupToHistory(file, true, QString()));
    EXPECT_EQ(historyFiles(), std::set<QString>{"projekt.vdn.~1~"});

    // The new content is as long as the old, and the new time is earlier than that of the first
    // copy. It still has to count as a change.
    writeFile(file, "verze 2", kFileTime);
    ASSERT_TRUE(BackupToHistory(file, false, QString()));
    EXPECT_EQ(historyFiles(), (std::set<QString>{"projekt.vdn.~1~", "projekt.vdn.~2~"}));
    EXPECT_EQ(readFileBytes(history + "projekt.vdn.~1~"), "verze 1");
    EXPECT_EQ(readFileBytes(history + "projekt.vdn.~2~"), "verze 2");
}

TEST_F(History, NumbersFromTheFirstGapAndComparesWithTheCopyBeforeIt)
{
    // sameTime gives the existing copy the project's modification time, which makes it count as
    // equal.
    struct Existing { const char *name; bool sameTime; };
    struct Case {
        const char *what;
        std::vector<Existing> existing;
        bool checkAll;
        const char *newCopy;    // nullptr: nothing is copied
    };
    // The new number is the first one free from 1 up, and without checkAll only the copy just
    // below it is compared. With copies 1 and 3 the free number is 2, so copy 1 decides and an
    // equal copy 3 goes unnoticed; checkAll finds it and nothing is copied. With only copy 2 the
    // free number is 1 and there is nothing below to compare.
    const Case cases[] = {
        {"empty history", {}, false, "projekt.vdn.~1~"},
        {"gap, highest equal", {{"projekt.vdn.~1~", false}, {"projekt.vdn.~3~", true}}, false,
         "projekt.vdn.~2~"},
        {"gap, highest equal, all checked",
         {{"projekt.vdn.~1~", false}, {"projekt.vdn.~3~", true}}, true, nullptr},
        {"gap, copy before it equal", {{"projekt.vdn.~1~", true}, {"projekt.vdn.~3~", false}}, false,
         nullptr},
        {"no equal copy", {{"projekt.vdn.~1~", false}, {"projekt.vdn.~2~", false}}, true,
         "projekt.vdn.~3~"},
        {"gap at the start", {{"projekt.vdn.~2~", true}}, false, "projekt.vdn.~1~"},
        {"gap at the start, all checked", {{"projekt.vdn.~2~", true}}, true, nullptr},
        {"info file is no copy", {{"projekt.vdn.~1~", false}, {"projekt.vdn.~1~.info", true}}, true,
         "projekt.vdn.~2~"},
        {"another file's copy", {{"projekt.vdn.bak.~1~", true}, {"xprojekt.vdn.~1~", true}}, true,
         "projekt.vdn.~1~"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts with an empty folder, or copies left by the row before would shift the
        // numbers. It is created here because the existing copies are written before the call
        // under test.
        QDir(history).removeRecursively();
        QDir().mkpath(history);
        writeFile(file, "aktuální", kFileTime);
        std::set<QString> expected;
        for (const Existing &e : c.existing) {
            // The old copies differ from the project in content in every row, so a row that
            // expects no copy shows that the time alone decides.
            writeFile(history + e.name, "stará", e.sameTime ? kFileTime : kOtherTime);
            expected.insert(e.name);
        }
        EXPECT_TRUE(BackupToHistory(file, c.checkAll, QString()));
        if (c.newCopy) {
            expected.insert(c.newCopy);
            EXPECT_EQ(readFileBytes(history + c.newCopy), "aktuální");
        }
        // Comparing the whole set also catches stray files, such as an info file that nobody asked
        // for.
        EXPECT_EQ(historyFiles(), expected);
        // Filling a gap must leave the copies around it untouched.
        for (const Existing &e : c.existing)
            EXPECT_EQ(readFileBytes(history + e.name), "stará") << e.name;
    }
}

TEST_F(History, InfoTextIsSavedBesideTheCopy)
{
    writeFile(file, "obsah", kFileTime);
    ASSERT_TRUE(BackupToHistory(file, false, QString()));
    EXPECT_FALSE(QFile::exists(history + "projekt.vdn.~1~.info"));

    // The time differs from that of copy 1, so a copy is made even though all copies are checked.
    // The next call finds copy 2 equal and makes none.
    writeFile(file, "nový obsah", kOtherTime);
    // The line break and the Czech letters check that the text is stored as UTF-8 with its CR LF
    // kept.
    const QString info = "Před obnovou verze ze dne 4.3.2021\r\nŽluťoučký kůň";
    ASSERT_TRUE(BackupToHistory(file, true, info));
    EXPECT_EQ(QString::fromUtf8(readFileBytes(history + "projekt.vdn.~2~.info")), info);

    // No copy, so no info either.
    ASSERT_TRUE(BackupToHistory(file, true, "jiná poznámka"));
    EXPECT_FALSE(QFile::exists(history + "projekt.vdn.~3~.info"));
}

TEST_F(History, MissingFileFailsWithoutLeavingACopy)
{
    // The fixture only names the project file and this test never writes it, so there is nothing
    // to copy.
    EXPECT_FALSE(BackupToHistory(file, false, "poznámka"));
    EXPECT_FALSE(BackupToHistory(file, true, QString()));
    EXPECT_TRUE(historyFiles().empty());
}

TEST_F(History, ReadOnlyFileIsCopiedWithItsTime)
{
    writeFile(file, "jen ke čtení", kFileTime);
    // If the copy takes over this permission, opening it for writing afterwards fails for an
    // ordinary user, yet its time still has to be set. The second call below relies on that time
    // to see that nothing changed.
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner));
    ASSERT_TRUE(BackupToHistory(file, false, QString()));
    EXPECT_EQ(readFileBytes(history + "projekt.vdn.~1~"), "jen ke čtení");
    EXPECT_EQ(modified(history + "projekt.vdn.~1~"), kFileTime);
    ASSERT_TRUE(BackupToHistory(file, false, QString()));
    EXPECT_EQ(historyFiles(), std::set<QString>{"projekt.vdn.~1~"});
}

TEST_F(History, ACopyCutOffByAKillIsNeverOffered)
{
    // The project is a pipe, so the copy can be stopped half-way for certain:
    // a child process copies while this one feeds it 2 MiB of an 8 MiB file,
    // waits until the copy holds at least 1 MiB and kills the child.
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    QDir().mkpath(history);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child leaves through _exit, which skips destructors. A normal return would destroy
        // its copy of the fixture and delete the temporary folder that the parent still uses.
        BackupToHistory(file, false, QString());
        ::_exit(0);
    }
    // A child that stops reading must not end this process.
    const auto oldPipe = ::signal(SIGPIPE, SIG_IGN);
    // Opening a pipe for writing waits until the other side opens it for reading, so the child is
    // already in its copying code when this returns.
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY);
    const QByteArray chunk(1 << 16, 'x');
    // Sends 32 chunks of 64 KiB. The pipe then stays open on purpose: closing it would give the
    // child an end of file, and it could finish the copy as if it were whole.
    for (int written = 0; fd >= 0 && written < (2 << 20); written += chunk.size())
        if (::write(fd, chunk.constData(), size_t(chunk.size())) != chunk.size())
            break;
    // Size of the largest file in the history folder. Hidden files are included because an
    // unfinished copy may be kept under a hidden name, which historyFiles would not show.
    auto copied = [this] {
        qint64 most = 0;
        for (const QFileInfo &f : QDir(history).entryInfoList(QDir::Files | QDir::Hidden))
            most = std::max(most, f.size());
        return most;
    };
    QElapsedTimer waited;
    waited.start();
    // Polls until 1 MiB has arrived, for at most 30 seconds, so a child that fails to copy cannot
    // hold up the test for good.
    while (copied() < (1 << 20) && waited.elapsed() < 30000)
        QThread::msleep(10);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // Closed only after the child has been killed and waited for, so it never sees the end of the
    // data.
    if (fd >= 0)
        ::close(fd);
    ::signal(SIGPIPE, oldPipe);
    // Measured again after the kill: a large partial file really is on disk, which gives the two
    // checks below their meaning.
    ASSERT_GE(copied(), 1 << 20) << "the child never copied";

    EXPECT_TRUE(ListHistoryCopies(file).isEmpty());
    EXPECT_TRUE(historyFiles().empty());

    // The next save makes a whole copy under the first number and leaves
    // nothing of the cut-off one.
    ASSERT_TRUE(QFile::remove(file));
    // A regular file now takes the place of the pipe removed above; with the pipe still there,
    // opening it for writing would wait for a reader.
    writeFile(file, "celý projekt", kFileTime);
    ASSERT_TRUE(BackupToHistory(file, false, QString()));
    const QList<tHistoryCopy> copies = ListHistoryCopies(file);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readFileBytes(copies.first().Path), "celý projekt");
    // Hidden files are listed too, so remains of the unfinished copy would show up here.
    EXPECT_EQ(QDir(history).entryList(QDir::Files | QDir::Hidden), QStringList{"projekt.vdn.~1~"});
}

// --- The program ----------------------------------------------------------

TEST(ProgramPaths, FolderAndNameOfTheRunningProgram)
{
    const QString exe = GetExeFileName();
    ASSERT_TRUE(QFileInfo(exe).isExecutable()) << exe.toStdString();
    EXPECT_TRUE(GetExeDir().endsWith('/'));
    // The folder already ends with a slash, so joining it with the file name must give the full
    // path without adding one.
    EXPECT_EQ(GetExeDir() + QFileInfo(exe).fileName(), exe);
    EXPECT_EQ(ProgramDir(), GetExeDir());
    // This ties the test to the name of its own executable; renaming the build target breaks it
    // and the check of the zip path below.
    EXPECT_EQ(ProgramName(), "lib_tests");
    EXPECT_EQ(ProgramTempZip(), QDir::tempPath() + "/lib_tests.zip");
}

TEST(ProgramPaths, AddBackslashAddsOnlyWhenMissing)
{
    struct Case { QString in; QString out; };
    // Only a backslash counts as present, so "a/" still gets one. An empty path stays empty
    // instead of turning into a lone backslash.
    const Case cases[] = {
        {"", ""},
        {"Software\\Tarmek Software", "Software\\Tarmek Software\\"},
        {"\\Objekt\\", "\\Objekt\\"},
        {"a/", "a/\\"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AddBackslash(c.in), c.out) << c.in.toStdString();
}

TEST(VersionInfo, ProgramFileCarriesTheBuildsValues)
{
    struct Case { const char *name; QString value; };
    // A name without a value gives an empty text rather than an error.
    const Case cases[] = {
        {"CompanyName", "Tarmek Software"},
        {"ProductName", "Velodan Office"},
        {"FileDescription", "Výpočet požární bezpečnosti"},
        {"Language", "čeština"},
        {"LangID", "0405"},
        {"Comments", ""},           // a value the program does not have
        {"LegalTradeMarks", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetVersionValue(c.name), c.value) << c.name;

    // Only the shape of four numbers is checked, so a new version number does not break the test.
    const QString version = GetVersionValue("FileVersion");
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$").match(version).hasMatch())
        << version.toStdString();
    EXPECT_EQ(GetVersionValue("ProductVersion"), version);
    EXPECT_FALSE(GetVersionValue("LegalCopyright").isEmpty());
    EXPECT_FALSE(GetVersionValue("OriginalFilename").isEmpty());
}

TEST(VersionInfo, ListStartsWithTheLanguage)
{
    QStringList list;
    ASSERT_TRUE(ReadVersionInfo(GetExeFileName(), list));
    // Has to stop the test here, as at() below must not be called with an index outside the list.
    ASSERT_GE(list.size(), 3);
    EXPECT_EQ(list.at(0), "Language=čeština");
    EXPECT_EQ(list.at(1), "LangID=0405");
    EXPECT_TRUE(list.contains("CompanyName=Tarmek Software"));
}

TEST(VersionInfo, OtherFilesHaveNone)
{
    QTemporaryDir dir;
    const QString other = dir.filePath("jiny.exe");
    writeFile(other, "MZ");
    // Three ways to have no version values: an existing file that is not the program, a missing
    // file and an empty name.
    for (const QString &name : {other, dir.filePath("chybi.exe"), QString()}) {
        // The list starts filled to show that a failed call empties it, so a caller cannot mistake
        // old entries for a result.
        QStringList list = {"stará položka"};
        EXPECT_FALSE(ReadVersionInfo(name, list)) << name.toStdString();
        EXPECT_TRUE(list.isEmpty());
    }
}

TEST(VersionInfo, LanguageNamesInCzech)
{
    struct Case { int id; QString name; };
    // The low ten bits of an identifier hold the language and the bits above them the variant.
    // 0x1007 has 7 there, the same as 0x0407, so it falls back to the plain name of German.
    const Case cases[] = {
        {0x0405, "čeština"},
        {0x041B, "slovenština"},
        {0x0409, "angličtina (Spojené státy)"},
        {0x0407, "němčina (Německo)"},
        {0x1007, "němčina"},        // a variant known only by its language
    };
    for (const Case &c : cases)
        EXPECT_EQ(LanguageName(c.id), c.name) << c.id;
    // An unknown identifier still has to give some text to show.
    EXPECT_FALSE(LanguageName(0x7F7F).isEmpty());
}

TEST(TimeStamp, DayNumberHighMillisecondsLow)
{
    struct Case { QDateTime time; qint64 day; qint64 msecs; };
    // Day 1 is 1 January of year 1. The time of day is in milliseconds: 12:34:56.789 is 43200000 +
    // 2040000 + 56789 = 45296789. The largest value, 86399999, fits easily into the low 32 bits,
    // so it cannot run into the day.
    const Case cases[] = {
        {QDateTime(QDate(1, 1, 1), QTime(0, 0)), 1, 0},
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 693594, 0},
        {QDateTime(QDate(2000, 1, 1), QTime(12, 34, 56, 789)), 730120, 45296789},
        {QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)), 738945, 86399999},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DateTimeToStamp64(c.time), c.day << 32 | c.msecs) << c.time.toString().toStdString();
}

// --- Texts ----------------------------------------------------------------

TEST(TextBetween, FindsMarksInAnyLetterCase)
{
    struct Case { QString text, start, end; bool toLast; QString result; };
    // toLast chooses the last end mark instead of the first one after the start. A missing mark
    // gives an empty result, not the rest of the text. An empty end mark means everything up to
    // the end, while an empty start mark finds nothing.
    const Case cases[] = {
        {"a [první] b [druhá] c", "[", "]", false, "první"},
        {"a [první] b [druhá] c", "[", "]", true, "první] b [druhá"},
        {"<Begin>obsah<END>zbytek", "<BEGIN>", "<end>", false, "obsah"},
        {"ZAČÁTEK text konec", "začátek ", " KONEC", false, "text"},
        {"bez značky", "[", "]", false, ""},
        {"[neuzavřeno", "[", "]", false, ""},
        {"[neuzavřeno", "[", "]", true, ""},
        {"] před [po", "[", "]", true, ""},     // the last end lies before the start
        {"klíč=hodnota", "=", "", false, "hodnota"},
        {"klíč=", "=", "", true, ""},
        {"text", "", "]", false, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TextBetween(c.text, c.start, c.end, c.toLast), c.result)
            << c.text.toStdString() << " | " << c.start.toStdString() << " | " << c.end.toStdString();
}

TEST(TextBetween, RestIsLimited)
{
    // Longer than the limit, so the part after the start mark has to be cut to 65535 characters.
    const QString rest(70000, 'x');
    EXPECT_EQ(TextBetween("start:" + rest, "START:", "", false).size(), 65535);
}

TEST(FetchToken, CutsTheFirstTokenOff)
{
    struct Case { QString text, delim; bool paren; QString token, rest; };
    // With paren set, delimiters inside parentheses are skipped, and nesting has to be counted: in
    // "f(g(h,i),j),k" the first closing parenthesis does not end the outer pair. If no delimiter
    // is found, the whole text is the token and nothing remains.
    const Case cases[] = {
        {"a,b,c", ",", false, "a", "b,c"},
        {"a(b,c),d", ",", true, "a(b,c)", "d"},
        {"a(b,c),d", ",", false, "a(b", "c),d"},
        {"f(g(h,i),j),k", ",", true, "f(g(h,i),j)", "k"},
        {"(a,b)", ",", true, "(a,b)", ""},          // delimiter only inside parentheses
        {"a, b", ", ", false, "a", "b"},
        {"a, b", ", ", true, "a, b", ""},           // longer delimiters are not used in this mode
        {"jediný", ",", false, "jediný", ""},
        {"", ",", false, "", ""},
        {",x", ",", true, "", "x"},
        {"a,b", "", false, "a,b", ""},
    };
    for (const Case &c : cases) {
        // FetchToken shortens the text it is given, so it works on a copy. The rest no longer
        // contains the delimiter, and a caller can go on fetching from it.
        QString s = c.text;
        EXPECT_EQ(FetchToken(s, c.delim, c.paren), c.token) << c.text.toStdString();
        EXPECT_EQ(s, c.rest) << c.text.toStdString();
    }
}

TEST(IsNumberText, AcceptsDigitsSignsAndDecimalComma)
{
    struct Case { QString text; bool number; };
    // Only the characters are checked, not whether they form a number: a lone comma is accepted,
    // so true does not promise that a conversion will work. The last row has digits of another
    // script, which a general Unicode digit test would let through.
    const Case cases[] = {
        {"123", true}, {"-1,5", true}, {"+0,25", true}, {",", true},
        {"", false}, {"1.5", false}, {"1 000", false}, {"1e5", false}, {"١٢", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsNumberText(c.text), c.number) << c.text.toStdString();
}

TEST(ToAsciiText, DropsDiacriticsAndMarksTheRest)
{
    struct Case { QString text; QString ascii; };
    // Letters that Unicode splits into a base letter and a mark lose the mark. Ł has no such split
    // and becomes a question mark, and so does the superscript ², which is not turned into a plain
    // 2. The emoji takes two UTF-16 units but must give a single question mark.
    const Case cases[] = {
        {"Příliš žluťoučký kůň úpěl ďábelské ódy",
         "Prilis zlutoucky kun upel dabelske ody"},
        {"ČŘŠŽÝÁÍÉÚŮĚŤĎŇ", "CRSZYAIEUUETDN"},
        {"Ärger über Öl", "Arger uber Ol"},
        {"Łódź", "?odz"},
        {"cena 5 €", "cena 5 ?"},
        {"m² a m³", "m? a m?"},
        {QString::fromUtf8("ok 😀"), "ok ?"},
        {"tab\tCR\r", "tab\tCR\r"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ToAsciiText(c.text), c.ascii) << c.text.toStdString();
}

TEST(FitTextToWidth, CutsFromTheEndWithPunctuation)
{
    // Ten pixels a character keeps the cases readable.
    const auto width = [](const QString &text) { return int(text.size()) * 10; };
    struct Case { QString text; int maxWidth; QString result; };
    // The limit applies to the text without the ellipsis: at 50 five letters remain and the result
    // is 60 wide. A text exactly as wide as the limit is left whole. In the "1.01, sklad" row
    // fourteen characters would fit into 140, but the comma goes and takes the 1 before it along.
    const Case cases[] = {
        {"krátký", 60, "krátký"},
        {"krátký", 100, "krátký"},
        {"abcdefgh", 50, "abcde…"},
        {"Místnost 1.01, sklad", 140, "Místnost 1.0…"},   // ", " goes with the cut
        {"Místnost (A), B", 130, "Místnost (…"},
        {"ab \"(c)\"", 30, "a…"},
        {"abc", 0, "…"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FitTextToWidth(c.text, c.maxWidth, width), c.result)
            << c.text.toStdString() << " " << c.maxWidth;
}

TEST(IndexOfObjectWhere, FirstAcceptedObject)
{
    int a = 1, b = 2, c = 2;
    // For a list of pairs the condition gets the second member, for a plain list the item itself.
    // Both b and c hold 2, so index 1 shows that the first match wins.
    const QList<std::pair<QString, int *>> pairs = {{"a", &a}, {"b", &b}, {"c", &c}};
    EXPECT_EQ(IndexOfObjectWhere(pairs, [](int *v) { return *v == 2; }), 1);
    EXPECT_EQ(IndexOfObjectWhere(pairs, [](int *v) { return *v == 3; }), -1);

    const QList<int> numbers = {5, 7, 9};
    EXPECT_EQ(IndexOfObjectWhere(numbers, [](int v) { return v > 6; }), 1);
    EXPECT_EQ(IndexOfObjectWhere(QList<int>(), [](int) { return true; }), -1);
}

TEST(CreateFromCommaText, ReadsTheItems)
{
    // Quotes keep a space inside an item, and two commas in a row give an empty item. An empty
    // text gives an empty list, not a list with one empty item.
    EXPECT_EQ(CreateFromCommaText("a,\"b c\",,d"), (QStringList{"a", "b c", "", "d"}));
    EXPECT_TRUE(CreateFromCommaText("").isEmpty());
}

// --- Ending the application -----------------------------------------------

TEST(TerminateApplication, EndsTheRunningLoopAfterPendingEvents)
{
    bool pendingRan = false;
    bool returned = false;
    // Nothing in here runs until exec below starts the loop, which is still inside this block when
    // TerminateApplication is called.
    QTimer::singleShot(0, [&] {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { pendingRan = true; },
                                  Qt::QueuedConnection);
        TerminateApplication(0);
        // The queued call can have run by now only if TerminateApplication handled pending events
        // itself before returning.
        EXPECT_TRUE(pendingRan);
        returned = true;
    });
    // A loop that failed to end would hang here; the guard ends it with an error.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(60000);
    // Tells the two ways out apart: 0 comes from TerminateApplication, 1 from the guard.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(returned);
}

TEST(TerminateApplication, QuitAskedBeforeTheLoopEndsIt)
{
    // No loop is running yet, and QCoreApplication::exit has no effect at such a time. The request
    // therefore has to be kept until exec starts, or only the guard would end the loop.
    TerminateApplication(1);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(60000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST(TerminateApplicationDeathTest, ModeTwoEndsTheProcess)
{
    // This style starts the test program afresh for the child instead of continuing from a bare
    // fork, which matters if the process already has other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(TerminateApplication(2), ::testing::ExitedWithCode(0), "");
}
