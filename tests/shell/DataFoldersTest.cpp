/*
 * Exercises the functions that fill, unpack into, list and check the program's data folders, using
 * real files in a temporary folder that each test makes for itself. A test lays out its input with
 * writeText or makeZip, makes the call, and reads the result back through readText, historyOf or a
 * directory listing. Replaced files are looked for in a "__historie" folder beside the file
 * concerned. Questions to the user go through FakeAsk, which is loaded with answers beforehand and
 * keeps what was asked. The tests share no state, so their order does not matter.
 */
#include "DataFolders.h"

#include "ShellFakes.h"
#include "WidgetTestUtil.h"

#include <QTemporaryDir>

#include <zip.h>

namespace {

// Returns void because ASSERT_TRUE can only be used in a void function. A failed open therefore
// ends this helper but not the test that called it.
void writeText(const QString &path, const QByteArray &text)
{
    // QFile::open does not create folders, so the parent path has to exist first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// An unreadable file gives "<missing>" rather than empty bytes, so a comparison tells an absent
// file from an empty one and a failure message says which it was.
QByteArray readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// For "t/a.vdn" this lists the files in "t/__historie" that match "a.vdn.~*~", for example
// "a.vdn.~1~". The result holds bare names without the folder, and is empty when there is no
// history folder. The file name becomes part of a wildcard pattern, so it must not contain *, ? or
// brackets.
QStringList historyOf(const QString &file)
{
    const QFileInfo info(file);
    return QDir(info.dir().filePath(QStringLiteral("__historie")))
        .entryList({info.fileName() + QStringLiteral(".~*~")}, QDir::Files);
}

// An archive with the given entries, written by libzip as a ZIP tool would.
QByteArray makeZip(const QList<std::pair<QString, QByteArray>> &entries)
{
    QTemporaryDir dir;
    const QByteArray path = dir.filePath(QStringLiteral("t.zip")).toUtf8();
    int error = 0;
    zip_t *za = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_TRUE(za);
    // With a last argument of 0, zip_source_buffer neither copies nor frees the bytes, and libzip
    // reads them no earlier than zip_close. This list keeps them alive until then; when it grows,
    // the QByteArray objects move but their data stays where it is.
    QList<QByteArray> keep;
    for (const auto &[name, content] : entries) {
        keep << content;
        zip_source_t *s = zip_source_buffer(za, keep.last().constData(), zip_uint64_t(keep.last().size()), 0);
        // The flag declares the name as UTF-8, which names such as "Obrázky/logo.png" need. The
        // call returns the new entry's index, or -1 on failure.
        EXPECT_GE(zip_file_add(za, name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8), 0) << name.toStdString();
    }
    // The archive is written to disk here, so the file must not be read any earlier.
    EXPECT_EQ(zip_close(za), 0);
    return readText(QString::fromUtf8(path));
}

TEST(SeedFolder, ANewFolderGetsEverySourceFileButNoSubfolder)
{
    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("src"));
    writeText(src + QStringLiteral("/a.vdn"), "A");
    writeText(src + QStringLiteral("/Šablona.vdt"), "T");
    writeText(src + QStringLiteral("/sub/x.vdn"), "X");
    // Neither "new" nor "folder" exists, so both levels have to be created by the call.
    const QString target = dir.filePath(QStringLiteral("new/folder"));
    SeedFolder(target, src, false, false);
    // AllEntries lists folders too, so a copied "sub" would appear as a third name and fail the
    // comparison.
    EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({QStringLiteral("a.vdn"), QStringLiteral("Šablona.vdt")}));
}

TEST(SeedFolder, WithoutRefreshAnExistingFolderIsLeftAlone)
{
    QTemporaryDir dir;
    writeText(dir.filePath(QStringLiteral("src/a.vdn")), "A");
    QDir().mkpath(dir.filePath(QStringLiteral("t")));
    // Overwrite is on but refresh is off: an existing folder, even an empty one, gets nothing, so
    // the overwrite flag has no effect alone.
    SeedFolder(dir.filePath(QStringLiteral("t")), dir.filePath(QStringLiteral("src")), false, true);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("t/a.vdn"))));
}

TEST(SeedFolder, ARefreshWithoutOverwriteOnlyAddsMissingFiles)
{
    QTemporaryDir dir;
    writeText(dir.filePath(QStringLiteral("src/a.vdn")), "new A");
    writeText(dir.filePath(QStringLiteral("src/b.vdn")), "B");
    // The two versions of a.vdn differ in text, so reading the file back shows which one survived.
    writeText(dir.filePath(QStringLiteral("t/a.vdn")), "user's A");
    SeedFolder(dir.filePath(QStringLiteral("t")), dir.filePath(QStringLiteral("src")), true, false);
    EXPECT_EQ(readText(dir.filePath(QStringLiteral("t/a.vdn"))), "user's A");
    EXPECT_EQ(readText(dir.filePath(QStringLiteral("t/b.vdn"))), "B");
}

// An upgrade replaces the shipped calculation files, but the user's version
// of each goes to the history first.
TEST(SeedFolder, ARefreshWithOverwriteKeepsTheUsersVersionInTheHistory)
{
    QTemporaryDir dir;
    writeText(dir.filePath(QStringLiteral("src/a.vdn")), "new A");
    writeText(dir.filePath(QStringLiteral("src/same.vdn")), "S");
    const QString userA = dir.filePath(QStringLiteral("t/a.vdn"));
    writeText(userA, "user's A");
    // A read-only file must not stop the replacement, nor the copy to the history.
    QFile::setPermissions(userA, QFileDevice::ReadOwner);
    writeText(dir.filePath(QStringLiteral("t/same.vdn")), "S");
    SeedFolder(dir.filePath(QStringLiteral("t")), dir.filePath(QStringLiteral("src")), true, true);
    EXPECT_EQ(readText(userA), "new A");
    const QStringList history = historyOf(userA);
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(readText(dir.filePath(QStringLiteral("t/__historie/")) + history[0]), "user's A");
    // An unchanged file needs no copy.
    EXPECT_TRUE(historyOf(dir.filePath(QStringLiteral("t/same.vdn"))).isEmpty());
}

TEST(ExtractZip, WritesTheEntriesWithTheirFoldersAndKeepsReplacedFilesInTheHistory)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Šablony"));
    writeText(target + QStringLiteral("/_Main.vdt"), "old main");
    const QByteArray zip = makeZip({{QStringLiteral("_Main.vdt"), "main"},
                                    {QStringLiteral("Velodan Office.vdt"), "office"},
                                    {QStringLiteral("Obrázky/logo.png"), "png"}});
    // The returned list names the refused entries; empty means that all three were taken.
    EXPECT_TRUE(ExtractZip(zip, target).isEmpty());
    EXPECT_EQ(readText(target + QStringLiteral("/_Main.vdt")), "main");
    EXPECT_EQ(readText(target + QStringLiteral("/Velodan Office.vdt")), "office");
    EXPECT_EQ(readText(target + QStringLiteral("/Obrázky/logo.png")), "png");
    // One of the three files existed before, and its replacement leaves exactly one history copy.
    EXPECT_EQ(historyOf(target + QStringLiteral("/_Main.vdt")).size(), 1);
}

TEST(ExtractZip, EntriesLeavingTheFolderAreRefusedAndNothingIsWrittenOutside)
{
    QTemporaryDir dir;
    // The target lies two levels down so that escaping paths still end inside the temporary
    // folder, where they can be checked. "../evil.txt" leads from a/b to a/evil.txt, and
    // "ok/../../evil.txt" goes into ok, back to b, then up to a, and names the same file.
    const QString target = dir.filePath(QStringLiteral("a/b"));
    const QString outside = dir.filePath(QStringLiteral("a/evil.txt"));
    const QString absolute = dir.filePath(QStringLiteral("abs.txt"));
    const QByteArray zip = makeZip({{QStringLiteral("../evil.txt"), "x"},
                                    {QStringLiteral("ok/../../evil.txt"), "x"},
                                    {absolute, "x"},
                                    {QStringLiteral("good.txt"), "g"}});
    const QStringList refused = ExtractZip(zip, target);
    // Refusal is per entry: three are reported and the fourth is still unpacked.
    EXPECT_EQ(refused.size(), 3);
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_FALSE(QFileInfo::exists(absolute));
    EXPECT_EQ(readText(target + QStringLiteral("/good.txt")), "g");
}

TEST(ExtractZip, AnArchiveThatIsNoZipRaisesACzechMessage)
{
    QTemporaryDir dir;
    try {
        ExtractZip("not a zip at all", dir.path());
        // FAIL returns from the test, so a call that does not throw cannot pass unnoticed.
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Archiv šablon nelze přečíst!"));
    }
}

TEST(ShippedTemplates, IsAReadableArchive)
{
    QTemporaryDir dir;
    const QByteArray zip = ShippedTemplates();
    // ASSERT stops here, because unpacking an empty archive would say nothing about the shipped
    // one.
    ASSERT_FALSE(zip.isEmpty());
    EXPECT_NO_THROW(ExtractZip(zip, dir.path()));
    // Its README is documentation, not a template.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("README.md"))));
}

TEST(TemplateListNames, ListsOnlyNamesStartingWithALetterOrDigitWithVelodanOfficeFirst)
{
    QTemporaryDir dir;
    // Names starting with "_" or "-" are to be left out, and so is "Úvod.vdi", whose extension is
    // a different one. "Žena.vdt" shows that a letter outside ASCII counts as a letter.
    for (const char *n : {"_Main.vdt", "_BasicTemplate.vdt", "-x.vdt", "Bytový dům.vdt", "2020.vdt",
                          "Velodan Office.vdt", "Úvod.vdi", "Žena.vdt"})
        writeText(dir.filePath(QString::fromUtf8(n)), "t");
    const QStringList names = TemplateListNames(dir.path());
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.first(), QStringLiteral("Velodan Office"));
    // The rest is compared as a set, so its members matter here but not their order.
    QStringList sorted = names.mid(1);
    EXPECT_EQ(QSet<QString>(sorted.begin(), sorted.end()),
              QSet<QString>({QStringLiteral("2020"), QStringLiteral("Bytový dům"), QStringLiteral("Žena")}));
}

TEST(CheckFolder, AnExistingFolderAsksNothing)
{
    QTemporaryDir dir;
    FakeAsk ask;
    EXPECT_TRUE(CheckFolder(dir.path(), ask.proc()));
    EXPECT_TRUE(ask.asked.isEmpty());
}

TEST(CheckFolder, NoCreatesTheFolderCancelGivesUp)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("x/y"));
    FakeAsk cancel;
    // Cancel returns false after a single question and leaves the folder uncreated; the same
    // folder can therefore serve for the No answer below.
    cancel.answers = {mrCancel};
    EXPECT_FALSE(CheckFolder(folder, cancel.proc()));
    EXPECT_FALSE(QDir(folder).exists());
    ASSERT_EQ(cancel.asked.size(), 1);
    EXPECT_EQ(cancel.asked[0].caption, QStringLiteral("Chyba!"));
    EXPECT_TRUE(cancel.asked[0].text.startsWith(QStringLiteral("Složku \"") + folder + QStringLiteral("\" nelze najít!")));

    FakeAsk no;
    no.answers = {mrNo};
    EXPECT_TRUE(CheckFolder(folder, no.proc()));
    EXPECT_TRUE(QDir(folder).exists());
}

TEST(CheckFolder, AFolderThatCannotBeMadeAsksAgainUntilTheUserGivesUp)
{
    QTemporaryDir dir;
    writeText(dir.filePath(QStringLiteral("file")), "x");
    // "file" is a regular file, so no folder can be made below it, whatever the user's rights are.
    const QString folder = dir.filePath(QStringLiteral("file/sub"));
    FakeAsk ask;
    // The first No asks for the folder to be created, which fails. The second question reports
    // that; Yes leads to a third, and No there ends with false.
    ask.answers = {mrNo, mrYes, mrNo};
    EXPECT_FALSE(CheckFolder(folder, ask.proc()));
    ASSERT_EQ(ask.asked.size(), 3);
    EXPECT_TRUE(ask.asked[1].text.contains(QStringLiteral("nelze vytvořit!")));
    // The low four bits of a message box style hold its button set; the mask drops the icon and
    // default button flags.
    EXPECT_EQ(ask.asked[2].style & 0xF, unsigned(MB_YESNO));
}

} // namespace
