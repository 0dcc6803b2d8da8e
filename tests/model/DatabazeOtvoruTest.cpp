/*
 * Exercises a catalogue of openings kept as a text file with backslash-separated fields, using
 * real files in a temporary folder. Entries come in through Nacti or Pridej, are inspected by
 * index, and go out through Uloz. Some checks read the saved file raw, so they cover encoding,
 * byte order mark and line ends as well as parsed values.
 */
#include "items/DatabazeOtvoru.h"

#include "Cp1250.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A function that returns a value cannot use a fatal ASSERT, so a failed open is recorded as a
// failure and an empty array goes back.
QByteArray precti(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// WriteOnly truncates, so a second call on a path replaces its content. The QFile destructor
// closes the file, which puts the bytes on disk before the code under test opens it.
void zapis(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(DatabazeOtvoru, FileNameFollowsTheProgram)
{
    EXPECT_EQ(tDatabazeOtvoru::NazevSouboru(QStringLiteral("/data/db"), QStringLiteral("/opt/velodan/bin/velodan")),
              QStringLiteral("/data/db/velodan.DBO"));
    EXPECT_EQ(tDatabazeOtvoru::NazevSouboru(QStringLiteral("/data/db/"), QStringLiteral("C:/Velodan/Velodan.exe")),
              QStringLiteral("/data/db/Velodan.DBO"));
}

TEST(DatabazeOtvoru, ReadsWindows1250SortedAndWritesTheLinesBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("v.DBO"));
    // "Okno kuchyně" and "dveře" in Windows-1250, a line that does not parse,
    // and CR LF ends.
    const QString text = QStringLiteral("Okno kuchyně\\1,50\\1,50\\2\\1,00\\0\r\ndveře\\1,60\\2,00\\1\\0,80\\0\r\nRozbitý\\x\\1\r\n");
    zapis(path, UnicodeToCp1250(text));
    tDatabazeOtvoru db;
    db.Nacti(path);
    ASSERT_EQ(db.Count(), 3);
    // By character code "O" comes before "d", so "dveře" at index 0 shows that sorting ignores
    // case.
    EXPECT_EQ(db.Otvor(0).nNazev, QStringLiteral("dveře"));
    EXPECT_DOUBLE_EQ(db.Otvor(0).nPlocha, 1.6);
    EXPECT_EQ(db.Otvor(0).nPocet, 1);
    EXPECT_EQ(db.Otvor(1).nNazev, QStringLiteral("Okno kuchyně"));
    EXPECT_EQ(db.Otvor(2).nNazev, QStringLiteral("Rozbitý"));
    // The unreadable number "x" gives area 0, but the entry stays in the list under its name.
    EXPECT_DOUBLE_EQ(db.Otvor(2).nPlocha, 0);
    EXPECT_EQ(db.IndexOf(QStringLiteral("OKNO KUCHYNĚ")), 1);
    EXPECT_EQ(db.IndexOf(QStringLiteral("střešní okno")), -1);

    ASSERT_TRUE(db.Uloz(path));
    // Unchanged lines go back byte for byte, sorted by name.
    EXPECT_EQ(precti(path), UnicodeToCp1250(QStringLiteral(
                                "dveře\\1,60\\2,00\\1\\0,80\\0\r\nOkno kuchyně\\1,50\\1,50\\2\\1,00\\0\r\nRozbitý\\x\\1\r\n")));
}

TEST(DatabazeOtvoru, AddReplaceDeleteKeepTheOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("v.DBO"));
    tDatabazeOtvoru db;
    db.Nacti(path); // missing: empty
    EXPECT_EQ(db.Count(), 0);
    // Pridej returns the index where the line lands after sorting: "okno B" gets 0, then "Okno A"
    // goes in front of it and also gets 0, and "žaluzie" ends up at 2.
    EXPECT_EQ(db.Pridej(QStringLiteral("okno B\\1,00\\1,00\\1\\1,00\\0")), 0);
    EXPECT_EQ(db.Pridej(QStringLiteral("Okno A\\2,00\\1,00\\1\\2,00\\0")), 0);
    EXPECT_EQ(db.Pridej(QStringLiteral("žaluzie\\1,00\\1,00\\1\\1,00\\0")), 2);
    // Replacing can move an entry. "Okno A" at 0 becomes "Zzz", which belongs between "okno B" and
    // "žaluzie", so the new index is 1.
    EXPECT_EQ(db.Nahrad(0, QStringLiteral("Zzz\\3,00\\1,00\\1\\3,00\\0")), 1);
    EXPECT_EQ(db.Otvor(0).nNazev, QStringLiteral("okno B"));
    db.Odstran(0);
    ASSERT_TRUE(db.Uloz(path));
    tDatabazeOtvoru znovu;
    znovu.Nacti(path);
    ASSERT_EQ(znovu.Count(), 2);
    EXPECT_EQ(znovu.Otvor(0).nNazev, QStringLiteral("Zzz"));
    EXPECT_EQ(znovu.Otvor(1).nNazev, QStringLiteral("žaluzie"));
    // The first byte is the name itself: no byte order mark is written when the text fits
    // Windows-1250.
    EXPECT_EQ(precti(path).at(0), 'Z');
}

TEST(DatabazeOtvoru, NamesOutsideWindows1250AreNotLost)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("v.DBO"));
    tDatabazeOtvoru db;
    db.Pridej(QStringLiteral("otvor 1 m² ≥\\1,00\\1,00\\1\\1,00\\0"));
    ASSERT_TRUE(db.Uloz(path));
    // Neither ² nor ≥ exists in Windows-1250, so the file is saved as UTF-8 and starts with its
    // byte order mark.
    EXPECT_TRUE(precti(path).startsWith("\xEF\xBB\xBF"));
    tDatabazeOtvoru znovu;
    znovu.Nacti(path);
    ASSERT_EQ(znovu.Count(), 1);
    EXPECT_EQ(znovu.Otvor(0).nNazev, QStringLiteral("otvor 1 m² ≥"));
}

TEST(DatabazeOtvoru, CatalogueBesideTheProgramIsCopiedOnlyWhenMissing)
{
    QTemporaryDir dir;
    const QString vedle = dir.filePath(QStringLiteral("program.DBO"));
    const QString db = dir.filePath(QStringLiteral("db.DBO"));
    zapis(vedle, "A\\1\\1\\1\\1\\0\r\n");
    tDatabazeOtvoru::PripravSoubor(db, vedle);
    EXPECT_EQ(precti(db), QByteArray("A\\1\\1\\1\\1\\0\r\n"));
    // The source now differs from the earlier copy, so the check below would notice if the
    // existing catalogue were overwritten.
    zapis(vedle, "B\\1\\1\\1\\1\\0\r\n");
    tDatabazeOtvoru::PripravSoubor(db, vedle);
    EXPECT_EQ(precti(db), QByteArray("A\\1\\1\\1\\1\\0\r\n"));
    // Nothing beside the program: nothing made.
    const QString jiny = dir.filePath(QStringLiteral("jiny.DBO"));
    tDatabazeOtvoru::PripravSoubor(jiny, dir.filePath(QStringLiteral("neni.DBO")));
    EXPECT_FALSE(QFile::exists(jiny));
}

TEST(DatabazeOtvoru, AFolderThatCannotBeWrittenFailsAndKeepsTheFile)
{
    QTemporaryDir dir;
    tDatabazeOtvoru db;
    db.Pridej(QStringLiteral("A\\1\\1\\1\\1\\0"));
    // The subfolder "neni" was not created, so the file cannot be opened and Uloz has to return
    // false.
    EXPECT_FALSE(db.Uloz(dir.filePath(QStringLiteral("neni/v.DBO"))));
}
