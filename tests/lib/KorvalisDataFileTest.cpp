/*
 * Tests a store of named sections made of name=value lines, from reading through changing to
 * saving. Stores are built from text, a stream or a file, or start out empty; typed reads and
 * writes then work on the lines, and saving gives plain text or a packed form. The mode bits
 * passed at creation decide about kept blank lines, sorting, signatures, backups and the form of
 * the file. A change flag runs through it all: loading leaves it clear, writing sets it, and Save
 * depends on it.
 */
#include "Errors.h"
#include "KorvalisDataFile.h"
#include "TestMain.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Korvalis::tDataFile;
using Korvalis::tLines;
using namespace Korvalis;

namespace {

// Compares section names exactly and takes the first match. A missing section gives a marker line,
// so that it cannot be mistaken for a section without lines.
QStringList linesOf(const tDataFile &d, const QString &section)
{
    for (int i = 0; i < d.SectionCount(); ++i) {
        if (d.SectionName(i) == section)
            return d.GetSection(i)->lines();
    }
    return {QStringLiteral("<no section>")};
}

// A file that cannot be opened gives the same empty result as an empty file, so the callers
// compare with content that is not empty.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

TEST(StoreReading, DropsLeadingAndBlankLinesUnlessKept)
{
    // The line a=0 stands before the first section and is dropped in both modes. The blanks around
    // [A] do not stop it from being a section line. Comments stay even when blank lines go.
    const QStringList text = {QStringLiteral("a=0"), QStringLiteral(" [A] "), QStringLiteral("b=1"),
                              QString(), QStringLiteral("  "), QStringLiteral("; komentář"),
                              QStringLiteral("c=2")};
    struct Case {
        int mode;
        QStringList expected;
    } cases[] = {
        {0, {"b=1", "; komentář", "c=2"}},
        {dmBlankLines, {"b=1", "", "  ", "; komentář", "c=2"}},
    };
    for (const Case &c : cases) {
        auto d = tDataFile::CreateFrom(text, c.mode);
        ASSERT_EQ(d->SectionCount(), 1);
        EXPECT_EQ(d->SectionName(0), QStringLiteral("A"));
        EXPECT_EQ(linesOf(*d, QStringLiteral("A")), c.expected) << c.mode;
        EXPECT_FALSE(d->Change());
    }
}

TEST(StoreReading, SectionLinesAndTheOptionsSection)
{
    // The first section holds the numbered options and is not counted among the sections, while
    // the one written in small letters is an ordinary section here. x=[B] starts no section, as it
    // does not begin with a bracket, and the blanks inside [ C ] belong to the name.
    auto d = tDataFile::CreateFromText(QStringLiteral(
        "[OpTiOnS fOr FiLe]\r\n1=ano\r\n[A]x\r\nx=[B]\r\n[ C ]\r\nv=1\r\n[options for file]\r\nw=2\r\n"),
        0);
    // "[A]x" is no section line: its first "]" is not its last character.
    EXPECT_EQ(d->rOption(QStringLiteral("1")), QStringLiteral("ano"));
    ASSERT_EQ(d->SectionCount(), 2);
    EXPECT_EQ(d->SectionName(0), QStringLiteral(" C "));
    EXPECT_EQ(d->SectionName(1), QStringLiteral("options for file"));
    EXPECT_EQ(d->ReadString(QStringLiteral("options for file"), QStringLiteral("w"), QString()),
              QStringLiteral("2"));
}

TEST(StoreReading, RepeatedSectionsStayApart)
{
    // [A] and [a] are the same name, yet they are not merged. Reading by name uses the first one,
    // so x gives 1, and the value 3 is found only by searching through the sections.
    auto d = tDataFile::CreateFromText(QStringLiteral("[A]\nx=1\n[B]\ny=2\n[a]\nx=3\n"), 0);
    ASSERT_EQ(d->SectionCount(), 3);
    EXPECT_EQ(d->ReadString(QStringLiteral("A"), QStringLiteral("x"), QString()), QStringLiteral("1"));
    EXPECT_EQ(d->FindSectionOfValue(QStringLiteral("3")), d->GetSection(2));
    // Deleting by name removes both sections, not only the first, so B is left alone.
    d->DeleteSection(QStringLiteral("A"));
    ASSERT_EQ(d->SectionCount(), 1);
    EXPECT_EQ(d->SectionName(0), QStringLiteral("B"));
}

TEST(StoreReading, AutoTimeStampIsReadAsSignatureWhenSigning)
{
    // With dmAutoSign the line _Auto_Time_Stamp_ becomes the signature of its section, which
    // GetSign returns for an empty value name. Taking it over does not count as a change. Without
    // the bit the section has no signature.
    const QString text = QStringLiteral("[A]\n_Auto_Time_Stamp_=1\t2\t3\nx=1\n");
    auto signing = tDataFile::CreateFromText(text, dmAutoSign);
    EXPECT_EQ(signing->GetSign(QStringLiteral("A"), QString()), QStringLiteral("1\t2\t3"));
    EXPECT_FALSE(signing->Change());
    EXPECT_TRUE(signing->AutoSign());
    auto plain = tDataFile::CreateFromText(text, 0);
    EXPECT_EQ(plain->GetSign(QStringLiteral("A"), QString()), QString());
}

TEST(StoreFiles, ReadsScriptsWithAndWithoutByteOrderMark)
{
    // Both files hold the same content in different encodings, so the same expectations have to
    // hold for each.
    for (const char *name : {"store/script-cp1250.sql", "store/script-utf8-bom.sql"}) {
        auto d = tDataFile::CreateFromFile(testDataPath(QString::fromLatin1(name)), dmBackup);
        ASSERT_EQ(d->SectionCount(), 2) << name;
        EXPECT_EQ(d->SectionName(0), QStringLiteral("Verze 2"));
        EXPECT_EQ(d->ReadString(QStringLiteral("Verze 2"), QStringLiteral("Popis"), QString()),
                  QStringLiteral("Přidání sloupce \"Výrobce\""))
            << name;
        EXPECT_EQ(d->ReadString(QStringLiteral("Verze 3"), QStringLiteral("SQL"), QString()),
                  QStringLiteral("UPDATE Konstrukce SET Poznamka='požární'"))
            << name;
    }
}

TEST(StoreFiles, UnknownFormatMissingAndEmptyFiles)
{
    const QString bad = testDataPath(QStringLiteral("store/not-a-script.sql"));
    try {
        tDataFile::CreateFromFile(bad, 0);
        // FAIL records the failure and returns; it throws nothing, so the handler below sees only
        // the error of the store.
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Neznámý formát souboru %1.").arg(bad));
    }

    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty.sql"));
    writeFile(empty, QByteArray());
    // A missing file is no error: it gives an empty store just as an empty file does, and the
    // store still remembers the name.
    for (const QString &path : {empty, dir.filePath(QStringLiteral("missing.sql"))}) {
        auto d = tDataFile::CreateFromFile(path, 0);
        EXPECT_EQ(d->SectionCount(), 0);
        EXPECT_EQ(d->FileName(), path);
    }
}

TEST(StoreFiles, StreamsAreReadByTheirByteOrderMark)
{
    const QString text = QStringLiteral("[Č]\r\nž=ř\r\n");
    // The last case has no byte order mark and is read as Windows-1250. The UTF-16 case copies the
    // text in the byte order of the machine, which matches its mark on a little-endian one. Two
    // bytes go with each unit, hence size() * 2.
    struct Case {
        const char *encoding;
        QByteArray bytes;
    } cases[] = {
        {"utf-8", QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8()},
        {"utf-16le", QByteArrayLiteral("\xFF\xFE")
                         + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2)},
        {"windows-1250", QByteArrayLiteral("[\xC8]\r\n\x9E=\xF8\r\n")},
    };
    // The reference is not const because QBuffer takes a pointer to an array it could write to.
    // The buffer does not copy the bytes, so they have to outlive it.
    for (Case &c : cases) {
        QBuffer buffer(&c.bytes);
        buffer.open(QIODevice::ReadOnly);
        auto d = tDataFile::CreateFromStream(buffer, 0);
        EXPECT_EQ(d->ReadString(QStringLiteral("Č"), QStringLiteral("ž"), QString()), QStringLiteral("ř"))
            << c.encoding;
    }
}

TEST(StoreValues, WritingMovesTheLineToTheEndAndEmptyRemovesIt)
{
    auto d = tDataFile::CreateFromText(QStringLiteral("[S]\na=1\nb=2\nc=3\n"), 0);
    // The name is matched without regard to letter case. The old line a=1 goes and A=9 is added at
    // the end, in the new spelling.
    d->WriteString(QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("9"));
    EXPECT_EQ(linesOf(*d, QStringLiteral("S")), QStringList({"b=2", "c=3", "A=9"}));
    // Writing an empty text removes the line, so a value cannot be stored as empty this way.
    d->WriteString(QStringLiteral("S"), QStringLiteral("b"), QString());
    EXPECT_EQ(linesOf(*d, QStringLiteral("S")), QStringList({"c=3", "A=9"}));
    EXPECT_TRUE(d->Change());

    // A duplicate further down would still be read first: all copies go.
    auto dup = tDataFile::CreateFromText(QStringLiteral("[S]\nx=1\nx=2\ny=0\n"), 0);
    dup->WriteString(QStringLiteral("S"), QStringLiteral("x"), QStringLiteral("3"));
    EXPECT_EQ(dup->ReadString(QStringLiteral("S"), QStringLiteral("x"), QString()), QStringLiteral("3"));
    EXPECT_EQ(linesOf(*dup, QStringLiteral("S")), QStringList({"y=0", "x=3"}));

    // From here on a write is ignored without an error, and c keeps its 3.
    d->ReadOnly = true;
    d->WriteString(QStringLiteral("S"), QStringLiteral("c"), QStringLiteral("7"));
    EXPECT_EQ(d->ReadInteger(QStringLiteral("S"), QStringLiteral("c"), 0), 3);
}

TEST(StoreValues, TypedReadsWithDefaultsAndErrors)
{
    // The doubled backslashes are C++ escapes: the store holds a backslash and t in the line e,
    // which ReadEscString turns into a tab, and then two backslashes, which become one.
    auto d = tDataFile::CreateFromText(
        QStringLiteral("[S]\ni= 42 \nt=abc\nb=2\nz=0\nf=2,5\ng=1 234,5\nq=\"x\"\ne=a\\tb\\\\\nbig=9000000000\n"), 0);
    const QString S = QStringLiteral("S");
    EXPECT_EQ(d->ReadInteger(S, QStringLiteral("i"), -1), 42);
    EXPECT_EQ(d->ReadInteger(S, QStringLiteral("missing"), -1), -1);
    EXPECT_EQ(d->ReadInteger(QStringLiteral("Nic"), QStringLiteral("i"), 5), 5);
    // A default stands for a missing value only; text that is no number raises. ReadInt64 differs
    // and returns its default for such text too.
    EXPECT_THROW(d->ReadInteger(S, QStringLiteral("t"), 0), EConvertError);
    EXPECT_EQ(d->ReadInt64(S, QStringLiteral("big"), 0), 9000000000LL);
    EXPECT_EQ(d->ReadInt64(S, QStringLiteral("t"), 7), 7);
    // A number other than zero counts as true, not only 1.
    EXPECT_TRUE(d->ReadBool(S, QStringLiteral("b"), false));
    EXPECT_FALSE(d->ReadBool(S, QStringLiteral("z"), true));
    EXPECT_TRUE(d->ReadBool(S, QStringLiteral("missing"), true));
    EXPECT_THROW(d->ReadBool(S, QStringLiteral("t"), false), EConvertError);
    EXPECT_EQ(d->ReadFloat(S, QStringLiteral("f"), 0), 2.5);
    // The blank in "1 234,5" separates thousands and the comma is the decimal sign.
    EXPECT_EQ(d->ReadFloat(S, QStringLiteral("g"), 0), 1234.5);
    EXPECT_EQ(d->ReadFloat(S, QStringLiteral("missing"), 7), 7);
    try {
        d->ReadFloat(S, QStringLiteral("t"), 0);
        FAIL() << "no error";
    } catch (const EConvertError &e) {
        // The message names the section and the value, so that the faulty line can be found in the
        // file.
        EXPECT_EQ(e.message(), QStringLiteral("Chyba při převodu čísla! (S.t)"));
    }
    // Quotes are put around a text that has none, and one already quoted is left as it is. A
    // missing value stays empty, without quotes.
    EXPECT_EQ(d->ReadCommaString(S, QStringLiteral("t"), QString()), QStringLiteral("\"abc\""));
    EXPECT_EQ(d->ReadCommaString(S, QStringLiteral("q"), QString()), QStringLiteral("\"x\""));
    EXPECT_EQ(d->ReadCommaString(S, QStringLiteral("missing"), QString()), QString());
    EXPECT_EQ(d->ReadEscString(S, QStringLiteral("e"), QString()), QStringLiteral("a\tb\\"));
    // Reading never creates a section.
    EXPECT_EQ(d->SectionCount(), 1);
}

TEST(StoreValues, FloatsReadBackWhatWasWritten)
{
    tDataFile d;
    // The values include a very small number and one with fourteen digits, which a fixed count of
    // places would cut. The default -1 is not among them, so a value that was not stored, 0.0
    // included, would show up.
    for (double v : {0.0, 2.5, -0.125, 1234.5678, 1234567.891, 1e-7, 123456789012.25}) {
        d.WriteFloat(QStringLiteral("F"), QStringLiteral("v"), v);
        EXPECT_EQ(d.ReadFloat(QStringLiteral("F"), QStringLiteral("v"), -1), v);
    }
}

TEST(StoreValues, EscapedTextsIntegersAndIncrements)
{
    tDataFile d;
    const QString text = QStringLiteral("řádek 1\r\n\t\"uvozovky\" a \\");
    d.WriteEscString(QStringLiteral("S"), QStringLiteral("t"), text);
    // A raw line break would split the value into two lines of the section, so it has to be stored
    // escaped.
    EXPECT_FALSE(d.ReadString(QStringLiteral("S"), QStringLiteral("t"), QString()).contains(u'\n'));
    EXPECT_EQ(d.ReadEscString(QStringLiteral("S"), QStringLiteral("t"), QString()), text);

    d.WriteBool(QStringLiteral("S"), QStringLiteral("b"), true);
    EXPECT_EQ(d.ReadString(QStringLiteral("S"), QStringLiteral("b"), QString()), QStringLiteral("1"));
    // A missing value counts as 0, so the first call stores 0 + 5 and the second 5 - 2 = 3. The
    // new value is also what is returned.
    EXPECT_EQ(d.IncValue(QStringLiteral("S"), QStringLiteral("n"), 5), 5);
    EXPECT_EQ(d.IncValue(QStringLiteral("S"), QStringLiteral("n"), -2), 3);
    d.DeleteValue(QStringLiteral("S"), QStringLiteral("n"));
    EXPECT_EQ(d.ReadInteger(QStringLiteral("S"), QStringLiteral("n"), -1), -1);
    // Unlike reading, deleting from an unknown section creates it, which makes two sections: S and
    // Nová.
    d.DeleteValue(QStringLiteral("Nová"), QStringLiteral("n"));
    EXPECT_EQ(d.SectionCount(), 2);
}

TEST(StoreOptions, TypedOptionsByNumber)
{
    tDataFile d;
    // Options are kept as text, so the table can read each one as a number and as a flag. Text
    // that is no number and a missing option both give -1. Only 1 is true as a flag: 2 and 7 are
    // not, unlike ReadBool, which takes 2 as true.
    d.WOString(1, QStringLiteral("2"));
    d.WOString(2, QStringLiteral("abc"));
    d.WOInteger(3, 7);
    d.WOBool(4, true);
    struct Case {
        int i;
        qint64 integer;
        bool flag;
    } cases[] = {{1, 2, false}, {2, -1, false}, {3, 7, false}, {4, 1, true}, {9, -1, false}};
    for (const Case &c : cases) {
        EXPECT_EQ(d.ROInteger(c.i), c.integer) << c.i;
        EXPECT_EQ(d.ROBool(c.i), c.flag) << c.i;
    }
    EXPECT_EQ(d.ROString(2), QStringLiteral("abc"));
    EXPECT_TRUE(d.Change());

    QStringList w;
    d.WriteString(QStringLiteral("S"), QStringLiteral("x"), QStringLiteral("1"));
    // The options come first, under their own section line, followed by the ordinary sections.
    // Saving also clears the change flag.
    d.SaveTo(w);
    EXPECT_EQ(w, QStringList({"[OpTiOnS fOr FiLe]", "1=2", "2=abc", "3=7", "4=1", "[S]", "x=1"}));
    EXPECT_FALSE(d.Change());
}

TEST(StoreSections, FindRenameCopyDelete)
{
    auto d = tDataFile::CreateFromText(QStringLiteral("[A]\nx=1\n[B]\n[C]\ny=2\n"), 0);
    // The name may come with its brackets and in other letter case. An index past the end, such as
    // 3 with three sections, gives nullptr.
    EXPECT_EQ(d->FindSection(QStringLiteral("[A]")), d->GetSection(0));
    EXPECT_EQ(d->FindSection(QStringLiteral("a")), d->GetSection(0));
    EXPECT_EQ(d->GetSection(3), nullptr);

    // The copy is added at the end, at index 3, with its own lines; A is still found at index 0
    // afterwards.
    d->CopySection(QStringLiteral("A"), QStringLiteral("D"));
    EXPECT_EQ(linesOf(*d, QStringLiteral("D")), QStringList({"x=1"}));
    d->RenameSection(QStringLiteral("D"), QStringLiteral("E"));
    EXPECT_EQ(d->SectionName(3), QStringLiteral("E"));
    // Renaming a section that does not exist does nothing, and no section is created.
    d->RenameSection(QStringLiteral("Missing"), QStringLiteral("F"));
    EXPECT_EQ(d->SectionCount(), 4);

    EXPECT_EQ(d->FindSectionOfName(QStringLiteral("X")), d->GetSection(0));
    // The second argument is the index to start from. Starting at 1 skips A, so the search finds
    // the copy now called E, at index 3.
    EXPECT_EQ(d->FindSectionOfName(QStringLiteral("x"), 1), d->GetSection(3));
    EXPECT_EQ(d->FindSectionOfLine(QStringLiteral("y=2")), d->GetSection(2));
    EXPECT_EQ(d->FindSectionOfValue(QStringLiteral("2")), d->GetSection(2));
    EXPECT_EQ(d->FindSectionOfValue(QStringLiteral("9")), nullptr);

    // Only B has no lines, so the count drops from four to three.
    d->DeleteBlank();
    EXPECT_EQ(d->SectionCount(), 3);
    d->Clear();
    EXPECT_EQ(d->SectionCount(), 0);
}

TEST(StoreSections, SortedStoreKeepsSectionsAndLinesInOrder)
{
    tDataFile d(dmSorted);
    // b and B name one section, which keeps its first spelling, and A is placed before it although
    // it is written later. In a sorted store a rewritten line does not move to the end: z=4 stands
    // after a=2 because of its name.
    d.WriteString(QStringLiteral("b"), QStringLiteral("z"), QStringLiteral("1"));
    d.WriteString(QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("2"));
    d.WriteString(QStringLiteral("A"), QStringLiteral("m"), QStringLiteral("3"));
    d.WriteString(QStringLiteral("b"), QStringLiteral("z"), QStringLiteral("4"));
    ASSERT_EQ(d.SectionCount(), 2);
    EXPECT_EQ(d.SectionName(0), QStringLiteral("A"));
    EXPECT_EQ(linesOf(d, QStringLiteral("b")), QStringList({"a=2", "z=4"}));
}

TEST(StoreSections, CommentsAreRemovedOnRequest)
{
    auto d = tDataFile::CreateFromText(QStringLiteral("[A]\n;x\nv=1\n[B]\n;y\n"), dmBlankLines);
    // Adds a blank line by hand, to show that clearing comments removes blank lines too. Only the
    // named section is touched, so B keeps its ;y until ClearAllComent.
    d->FindSection(QStringLiteral("A"))->append(QString());
    d->ClearComentsInSection(QStringLiteral("A"));
    EXPECT_EQ(linesOf(*d, QStringLiteral("A")), QStringList({"v=1"}));
    EXPECT_EQ(linesOf(*d, QStringLiteral("B")), QStringList({";y"}));
    d->ClearAllComent();
    EXPECT_TRUE(linesOf(*d, QStringLiteral("B")).isEmpty());
}

TEST(StoreSignatures, ChangesStampTheirSection)
{
    // Signing needs dmAutoSign. dmSignValues only extends it to single values, and alone it signs
    // nothing.
    struct Case {
        int mode;
        bool sectionSigned;
        bool valueSigned;
    } cases[] = {
        {0, false, false},
        {dmAutoSign, true, false},
        {dmAutoSign | dmSignValues, true, true},
        {dmSignValues, false, false},
    };
    for (const Case &c : cases) {
        auto d = tDataFile::CreateFromText(QStringLiteral("[S]\na=1\n"), c.mode);
        d->WriteString(QStringLiteral("S"), QStringLiteral("b"), QStringLiteral("2"));
        EXPECT_TRUE(d->Change()) << c.mode;
        // An empty value name asks for the signature of the section itself; the call after the
        // next asks for the one belonging to b.
        const QString sign = d->GetSign(QStringLiteral("S"), QString());
        EXPECT_EQ(!sign.isEmpty(), c.sectionSigned) << c.mode;
        EXPECT_EQ(!d->GetSign(QStringLiteral("S"), QStringLiteral("b")).isEmpty(), c.valueSigned) << c.mode;
        if (c.sectionSigned) {
            // Two tabs separate three fields. GetSignRec splits them into a record, and the third
            // field is its EditPC.
            EXPECT_EQ(sign.count(u'\t'), 2) << c.mode;
            const tSignRec rec = d->GetSignRec(QStringLiteral("S"), QString(), true);
            EXPECT_NE(rec.TimeStamp, 0);
            EXPECT_FALSE(rec.Edited.isEmpty());
            EXPECT_EQ(rec.EditPC, sign.section(u'\t', 2));
            // A new section changes the list of sections: the options are stamped.
            d->WriteString(QStringLiteral("T"), QStringLiteral("c"), QStringLiteral("3"));
            EXPECT_FALSE(d->rOption(QStringLiteral("|E|")).isEmpty()) << c.mode;
        }
    }
}

TEST(StoreSignatures, CopyFromSkipsSignatures)
{
    // The lines beginning with |E| are signatures, one of the section and one of the value x.
    // CopyFrom leaves both out and writes the value without the blanks around name and sign.
    auto source = tDataFile::CreateFromText(QStringLiteral("[S]\n|E|=1\t2\t3\n x = 1 \n|E|.x=1\t2\t3\n"), 0);
    tDataFile target;
    target.CopyFrom(*source);
    EXPECT_EQ(linesOf(target, QStringLiteral("S")), QStringList({"x=1"}));

    tDataFile copy;
    // Assign takes the lines over as they are, signatures and blanks included.
    copy.Assign(*source);
    EXPECT_EQ(linesOf(copy, QStringLiteral("S")), linesOf(*source, QStringLiteral("S")));
    // The flag is cleared first, so that only the write that follows can set it. This shows that
    // the assigned section reports its changes to the new store.
    copy.setChange(false);
    copy.WriteString(QStringLiteral("S"), QStringLiteral("y"), QStringLiteral("2"));
    EXPECT_TRUE(copy.Change());
}

TEST(StoreSaving, SaveFiltersAndTextForm)
{
    auto d = tDataFile::CreateFromText(QStringLiteral("[A]\nx=1\ny=2\n[B]\n[C]\nz=3\n"), 0);
    // B has no lines and is not written. The lines end in CR LF although the text was read with LF
    // alone.
    EXPECT_EQ(d->SaveToText(), QStringLiteral("[A]\r\nx=1\r\ny=2\r\n[C]\r\nz=3\r\n"));
    // A filter returns true for what is to be kept. The line filter sees a line before
    // setChangeLine alters it: y=2 is dropped for its small y, which it would no longer have after
    // toUpper.
    d->setSaveFilter([](const QString &s) { return s != QLatin1String("C"); });
    d->setSaveLineFilter([](const QString &l) { return !l.startsWith(u'y'); });
    d->setChangeLine([](const QString &l) { return l.toUpper(); });
    EXPECT_EQ(d->SaveToText(), QStringLiteral("[A]\r\nX=1\r\n"));
}

TEST(StoreSaving, TextFormRoundTripsAndKeepsEveryCharacter)
{
    QTemporaryDir dir;
    // The letters of the first value all exist in Windows-1250, and that file starts without a
    // mark. The second has ² and τ, which that encoding lacks, so the file is expected to start
    // with the UTF-8 mark.
    struct Case {
        QString value;
        QByteArray start;
    } cases[] = {
        {QStringLiteral("požární úsek"), QByteArrayLiteral("[S]")},
        {QStringLiteral("plocha 12 m² a τ"), QByteArrayLiteral("\xEF\xBB\xBF[S]")},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(QStringLiteral("a.sql"));
        tDataFile d(dmText);
        d.WriteString(QStringLiteral("S"), QStringLiteral("v"), c.value);
        d.SaveToFile(path);
        EXPECT_TRUE(fileBytes(path).startsWith(c.start));
        auto back = tDataFile::CreateFromFile(path, 0);
        EXPECT_EQ(back->ReadString(QStringLiteral("S"), QStringLiteral("v"), QString()), c.value);
    }
}

TEST(StoreSaving, PackedFormKeepsTheContent)
{
    QTemporaryDir dir;
    // The cast gives both entries the type int, without which the type of the list could not be
    // deduced. Neither mode may leave a .tmp file behind.
    for (int mode : {0, int(dmTempFile)}) {
        const QString path = dir.filePath(QStringLiteral("packed%1.dat").arg(mode));
        tDataFile d(mode);
        d.WOString(1, QStringLiteral("volba"));
        // The text holds ², which Windows-1250 lacks, so the packed form has to keep characters
        // outside that encoding as well.
        d.WriteString(QStringLiteral("S"), QStringLiteral("v"), QStringLiteral("ř²"));
        d.SaveToFile(path);
        EXPECT_TRUE(fileBytes(path).startsWith("DATA")) << mode;
        EXPECT_FALSE(QFile::exists(path + QStringLiteral(".tmp"))) << mode;
        auto back = tDataFile::CreateFromFile(path, 0);
        EXPECT_EQ(back->ReadString(QStringLiteral("S"), QStringLiteral("v"), QString()), QStringLiteral("ř²"));
        EXPECT_EQ(back->ROString(1), QStringLiteral("volba"));
    }

    // A packed payload of unknown form reads as an empty store.
    QByteArray foreign = QByteArrayLiteral("DATA\x01\x02\x03\x04\x05garbage");
    QBuffer buffer(&foreign);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_EQ(tDataFile::CreateFromStream(buffer, 0)->SectionCount(), 0);
}

TEST(StoreSaving, BackupCopyBeforeOverwritingOwnFile)
{
    QTemporaryDir dir;
    // The tilde goes in front of the extension, and a name without one gets ".~" added. A file
    // whose extension already begins with a tilde is itself a backup and gets no further copy.
    struct Case {
        const char *name;
        const char *backup; // nullptr: no backup copy
    } cases[] = {
        {"skript.sql", "skript.~sql"},
        {"skript.~sql", nullptr},
        {"bez_pripony", "bez_pripony.~"},
        {"a.b", "a.~b"},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        writeFile(path, "[S]\r\nv=old\r\n");
        // The store has to come from the file, since Save writes back to the name it was read
        // from. Both copies must then hold the bytes from before the save.
        auto d = tDataFile::CreateFromFile(path, dmBackup | dmText);
        d->WriteString(QStringLiteral("S"), QStringLiteral("v"), QStringLiteral("new"));
        d->Save();
        EXPECT_EQ(fileBytes(path), QByteArray("[S]\r\nv=new\r\n")) << c.name;
        if (c.backup) {
            EXPECT_EQ(fileBytes(dir.filePath(QString::fromLatin1(c.backup))), QByteArray("[S]\r\nv=old\r\n"))
                << c.name;
        }
        // The history copy that every overwrite leaves.
        EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("__historie/%1.~1~").arg(QString::fromLatin1(c.name)))),
                  QByteArray("[S]\r\nv=old\r\n"))
            << c.name;
    }
    // Without the bit, or when saved under another name, no ".~" copy.
    const QString path = dir.filePath(QStringLiteral("jiny.sql"));
    writeFile(path, "[S]\r\n");
    auto d = tDataFile::CreateFromFile(path, dmText);
    d->WriteString(QStringLiteral("S"), QStringLiteral("v"), QStringLiteral("1"));
    d->Save();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("jiny.~sql"))));
    auto e = tDataFile::CreateFromFile(path, dmText | dmBackup);
    // The target is a new file, so there is no older content of the store's own file to protect.
    // From now on the store goes by the new name, which a later Save would use.
    e->SaveToFile(dir.filePath(QStringLiteral("kopie.sql")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("jiny.~sql"))));
    EXPECT_EQ(e->FileName(), dir.filePath(QStringLiteral("kopie.sql")));
}

TEST(StoreSaving, SaveOnlyWhenChanged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.sql"));
    // Writing the store out would lose the blank line at the end. Finding it still there after
    // Save proves that an unchanged store was not written.
    writeFile(path, "[S]\r\nv=1\r\n\r\n");
    auto d = tDataFile::CreateFromFile(path, dmText);
    d->Save();
    EXPECT_EQ(fileBytes(path), QByteArray("[S]\r\nv=1\r\n\r\n"));
    // An empty name stands for the store's own file, and this call writes even without a change,
    // as the backup copy shows. The mode passed in holds for this one save; the store's own mode
    // is dmText again afterwards.
    d->SaveToFileEx(QString(), dmText | dmBackup);
    EXPECT_EQ(d->Mode(), int(dmText));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("s.~sql"))));
}

} // namespace
