/*
 * Checks the table of types as it is built from its built-in list, read through a cursor filtered
 * by fire class, extended by lines from a file and by the user's own types kept in the settings.
 * The tests up to the user's types get their tables from builtIn(), withExtra() or a short list of
 * lines. The UserPHP fixture adds a settings object and a FakeHost that answers the dialogs, then
 * compares the table with what reached the settings. The last group works on tPHPtab, a tally that
 * counts pieces by capability and lets them be taken away.
 */
#include "tables/TabulkaPHP.h"

#include "Ini.h"
#include "IniMain.h"

#include "SettingsHive.h"
#include "TestMain.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The built-in list alone, without any "PHP.txt".
std::unique_ptr<tTabulkaPHP> builtIn()
{
    return tTabulkaPHP::CreateFromRes(QStringLiteral("tabulkaphp"), QString());
}

// Appends a file from the model/php test data to the built-in list, so the types of the file start
// at index 18.
std::unique_ptr<tTabulkaPHP> withExtra(const QString &fixture)
{
    return tTabulkaPHP::CreateFromRes(QStringLiteral("tabulkaphp"), testDataPath(QStringLiteral("model/php/") + fixture));
}

// Passing from = 18 skips the built-in types and leaves the names that were added after them.
QStringList names(const tTabulkaPHP &t, int from = 0)
{
    QStringList out;
    for (int i = from; i < t.Count(); ++i)
        out << t.PHP(i)->Nazev;
    return out;
}

// Every row the cursor hands out, in the calculation window's calling order.
QList<rLinePHP> cursorRows(tTabulkaPHP &t, tTypPozaru typ)
{
    // The class has to be chosen first, because a table whose SetType was not called is already at
    // its end. Next is needed in the loop since GetRadek leaves the cursor where it is, and
    // without it eof would never come.
    t.SetType(typ);
    QList<rLinePHP> rows;
    while (!t.eof()) {
        rows << t.GetRadek();
        t.Next();
    }
    return rows;
}

// Folds a row into name, units and capability, for example "H1/1/21B", so that whole cursor runs
// compare as string lists.
QString rowText(const rLinePHP &r)
{
    return QStringLiteral("%1/%2/%3").arg(r.Nazev).arg(r.PocetHJ).arg(r.HaSchop);
}

// --- The built-in list ----------------------------------------------------

TEST(TabulkaPHPBuiltIn, HoldsTheEighteenTypesWithUnitsAndCapabilities)
{
    const auto t = builtIn();
    // a and b are the units for classes A and B, hsA and hsB the numbers taken out of the
    // capability text. "Pě10" shows that the pairs are independent: 4 and 3 units, but 13 and 55
    // from "13A,55B".
    struct Row { const char *nazev; int a, b; const char *haSchop; int hsA, hsB; };
    const Row rows[] = {
        {"H1", 0, 1, "21B", 0, 21},      {"H2", 0, 2, "34B", 0, 34},     {"H4", 0, 3, "55B", 0, 55},
        {"H6", 0, 4, "70B", 0, 70},      {"H10", 0, 9, "144B", 0, 144},  {"P2", 0, 2, "34B", 0, 34},
        {"P6", 0, 6, "113B", 0, 113},    {"P12", 0, 12, "183B", 0, 183}, {"Pě10", 4, 3, "13A,55B", 13, 55},
        {"PG2", 2, 2, "8A,34B", 8, 34},  {"PG6", 6, 6, "21A,113B", 21, 113},
        {"PG10", 10, 10, "34A,183B", 34, 183}, {"PG12", 12, 12, "43A,183B", 43, 183},
        {"S1,5", 0, 1, "21B", 0, 21},    {"S2", 0, 1, "21B", 0, 21},     {"S6", 0, 3, "55B", 0, 55},
        {"V6", 2, 0, "8A", 8, 0},        {"V10", 4, 0, "13A", 13, 0},
    };
    // A different count ends the test here, because the loop indexes rows with the table's own
    // index.
    ASSERT_EQ(t->Count(), int(std::size(rows)));
    for (int i = 0; i < t->Count(); ++i) {
        SCOPED_TRACE(rows[i].nazev);
        const tPHP *p = t->PHP(i);
        EXPECT_EQ(p->Nazev, QString::fromUtf8(rows[i].nazev));
        EXPECT_EQ(p->PocetHJA, rows[i].a);
        EXPECT_EQ(p->PocetHJB, rows[i].b);
        EXPECT_EQ(p->HaSchop, QString::fromUtf8(rows[i].haSchop));
        EXPECT_EQ(p->hsA, rows[i].hsA);
        EXPECT_EQ(p->hsB, rows[i].hsB);
    }
    // With no user types loaded, the start of the user's part equals Count().
    EXPECT_EQ(t->StartUserPHP(), 18);
}

TEST(TabulkaPHPBuiltIn, CaptionsComeFromTheFirstLine)
{
    const auto t = builtIn();
    EXPECT_EQ(t->GetPopis(0), QStringLiteral("Počet PHP"));
    EXPECT_EQ(t->GetPopis(1), QStringLiteral("Typ PHP"));
    EXPECT_EQ(t->GetPopis(2), QStringLiteral("Počet hasicích jednotek"));
    EXPECT_EQ(t->GetPopis(3), QStringLiteral("Hasicí schopnost"));
    // The caption line must not turn up among the types as well.
    EXPECT_EQ(t->FindPHP(QStringLiteral("Počet PHP")), nullptr);
}

TEST(TabulkaPHPBuiltIn, ResourceNameIgnoresCaseAndAnUnknownOneIsAnError)
{
    EXPECT_EQ(tTabulkaPHP::CreateFromRes(QStringLiteral("TABULKAPHP"), QString())->Count(), 18);
    EXPECT_EQ(tTabulkaPHP::CreateFromRes(QStringLiteral("TabulkaPhp"), QString())->Count(), 18);
    // An unknown resource and an unreadable main file both throw. A missing extra file, the second
    // argument, is tolerated instead.
    EXPECT_THROW(tTabulkaPHP::CreateFromRes(QStringLiteral("nic"), QString()), Exception);
    EXPECT_THROW(tTabulkaPHP::CreateFromFile(QStringLiteral("/nonexistent/tabulka.txt"), QString()), Exception);
}

TEST(TabulkaPHPBuiltIn, NamesAreFoundWithoutRegardToCase)
{
    const auto t = builtIn();
    EXPECT_EQ(t->FindPHP(QStringLiteral("pg6")), t->PHP(10));
    // The accented letter makes this more than an ASCII comparison: "Ě" has to match "ě" for index
    // 8 to be found.
    EXPECT_EQ(t->FindPHP(QStringLiteral("PĚ10")), t->PHP(8));
    EXPECT_EQ(t->FindPHP(QStringLiteral("X")), nullptr);
    // rPHP answers null on both sides of the valid range 0 to 17, so a caller can pass an index it
    // has not checked.
    EXPECT_EQ(t->rPHP(-1), nullptr);
    EXPECT_EQ(t->rPHP(18), nullptr);
}

// --- Type lines and capability numbers ------------------------------------

TEST(TabulkaPHPTypeLine, FieldsAreReadAndWrittenBack)
{
    struct Case { const char *line; const char *nazev; int a, b; const char *haSchop; const char *asString; };
    // Fields are split at tabs: name, A units, B units, capability, with the rest dropped. An
    // empty or non-numeric count reads as 0, and so does 99999999999, which does not fit a 32-bit
    // int, while -2 is kept and blanks around " 3 " are ignored. The capability is cut to 20
    // characters, so the last line loses its final "1234A".
    const Case cases[] = {
        {"H1\t\t1\t21B\t", "H1", 0, 1, "21B", "H1\t0\t1\t21B"},
        {"PG6\t6\t6\t21A,113B\t\tnavíc", "PG6", 6, 6, "21A,113B", "PG6\t6\t6\t21A,113B"},
        {"Vadný\tx\t 3 \t", "Vadný", 0, 3, "", "Vadný\t0\t3\t"},
        {"Jen název", "Jen název", 0, 0, "", "Jen název\t0\t0\t"},
        {"Z\t-2\t99999999999\t8A", "Z", -2, 0, "8A", "Z\t-2\t0\t8A"},
        {"Dlouhý\t1\t1\t123456789012345678901234A", "Dlouhý", 1, 1, "12345678901234567890", "Dlouhý\t1\t1\t12345678901234567890"},
        {"", "", 0, 0, "", "\t0\t0\t"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const tPHP p(QString::fromUtf8(c.line));
        EXPECT_EQ(p.Nazev, QString::fromUtf8(c.nazev));
        EXPECT_EQ(p.PocetHJA, c.a);
        EXPECT_EQ(p.PocetHJB, c.b);
        EXPECT_EQ(p.HaSchop, QString::fromUtf8(c.haSchop));
        EXPECT_EQ(p.AsString(), QString::fromUtf8(c.asString));
        // AsString is a stable form: reading it back and writing it again changes nothing, even
        // where the first reading cut or replaced a field. Saved types therefore do not drift from
        // one save to the next.
        const tPHP again(p.AsString());
        EXPECT_EQ(again.AsString(), p.AsString());
    }
}

TEST(TabulkaPHPTypeLine, CapabilityNumbers)
{
    struct Case { const char *text; int a, b; };
    // Each number is recognised by its capital letter and not by its place, so "55B,13A" gives the
    // same as "13A,55B". Small letters, a missing letter, a missing number or "13AB" yield 0 for
    // that item without spoiling the other one, as "xA,55B" shows.
    const Case cases[] = {
        {"13A,55B", 13, 55},
        {"21B", 0, 21},
        {"8A", 8, 0},
        {"55B,13A", 13, 55},
        {" 34A , 183B ", 34, 183},
        {"13A,", 13, 0},
        {",55B", 0, 55},
        {"", 0, 0},
        {"A", 0, 0},
        {"13", 0, 0},
        {"13a,55b", 0, 0},
        {"xA,55B", 0, 55},
        {"13AB", 0, 0},
        {"144", 0, 0},
        {"8A,34B,5C", 8, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from -1 proves that both outputs are written: a 0 in the expected values cannot
        // be a leftover.
        int a = -1, b = -1;
        CislaHaSchop(QString::fromUtf8(c.text), a, b);
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.b);
    }
}

TEST(TabulkaPHPTypeLine, RowPerFireClass)
{
    struct Case { const char *line; tTypPozaru typ; bool maData; int pocet; };
    // For tpAB the row takes the larger of the two counts: 4 and 3 give 4, 2 and 7 give 7. MaData
    // is true only for a count above zero, so both 0 and -1 leave the type out of the class.
    const Case cases[] = {
        {"PG6\t6\t6\t21A,113B", tpAB, true, 6},
        {"Pě10\t4\t3\t13A,55B", tpAB, true, 4},
        {"Pě10\t4\t3\t13A,55B", tpA, true, 4},
        {"Pě10\t4\t3\t13A,55B", tpB, true, 3},
        {"X\t2\t7\t8A,55B", tpAB, true, 7},
        {"V6\t2\t\t8A", tpB, false, 0},
        {"H1\t\t1\t21B", tpA, false, 0},
        {"N\t-1\t-1\t", tpAB, false, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const tPHP p(QString::fromUtf8(c.line));
        EXPECT_EQ(p.MaData(c.typ), c.maData);
        EXPECT_EQ(p.Get(c.typ).PocetHJ, c.pocet);
        // The capability is handed over whole for every class: a class A row of "Pě10" still reads
        // "13A,55B".
        EXPECT_EQ(p.Get(c.typ).HaSchop, p.HaSchop);
    }
}

// --- The cursor -----------------------------------------------------------

TEST(TabulkaPHPCursor, HandsOutTheTypesOfTheFireClass)
{
    auto t = builtIn();
    struct Case { tTypPozaru typ; QStringList rows; };
    // "Pě10" tells the classes apart: 4 units in tpA, 3 in tpB and 4 again in tpAB. "H1" has no A
    // units and "V6" no B units, so each is missing from one list and present in tpAB.
    const Case cases[] = {
        {tpA, {"Pě10/4/13A,55B", "PG2/2/8A,34B", "PG6/6/21A,113B", "PG10/10/34A,183B", "PG12/12/43A,183B",
               "V6/2/8A", "V10/4/13A"}},
        {tpB, {"H1/1/21B", "H2/2/34B", "H4/3/55B", "H6/4/70B", "H10/9/144B", "P2/2/34B", "P6/6/113B",
               "P12/12/183B", "Pě10/3/13A,55B", "PG2/2/8A,34B", "PG6/6/21A,113B", "PG10/10/34A,183B",
               "PG12/12/43A,183B", "S1,5/1/21B", "S2/1/21B", "S6/3/55B"}},
        {tpAB, {"H1/1/21B", "H2/2/34B", "H4/3/55B", "H6/4/70B", "H10/9/144B", "P2/2/34B", "P6/6/113B",
                "P12/12/183B", "Pě10/4/13A,55B", "PG2/2/8A,34B", "PG6/6/21A,113B", "PG10/10/34A,183B",
                "PG12/12/43A,183B", "S1,5/1/21B", "S2/1/21B", "S6/3/55B", "V6/2/8A", "V10/4/13A"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.typ));
        // The same table serves all three classes in turn, so SetType has to build its selection
        // anew and not add to the previous one.
        const QList<rLinePHP> rows = cursorRows(*t, c.typ);
        // LineCount is read after the cursor has reached its end, so it must give the size of the
        // selection and not the rows that remain.
        EXPECT_EQ(t->LineCount(), c.rows.size());
        QStringList texts;
        for (const rLinePHP &r : rows)
            texts << rowText(r);
        EXPECT_EQ(texts, c.rows);
    }
}

TEST(TabulkaPHPCursor, EndGivesAnEmptyRowAndSetTypeStartsAgain)
{
    auto t = builtIn();
    t->SetType(tpA);
    EXPECT_EQ(rowText(t->GetRadek()), QStringLiteral("Pě10/4/13A,55B"));
    // GetRadek itself does not move past the row it handed out.
    EXPECT_EQ(rowText(t->GetRadek()), QStringLiteral("Pě10/4/13A,55B"));
    // Class A has 7 rows, so 40 steps run far past the end. Next has to stay there without harm,
    // and GetRadek then gives an empty row with 0 units.
    for (int i = 0; i < 40; ++i)
        t->Next();
    EXPECT_TRUE(t->eof());
    const rLinePHP end = t->GetRadek();
    EXPECT_TRUE(end.Nazev.isEmpty());
    EXPECT_EQ(end.PocetHJ, 0);
    EXPECT_TRUE(end.HaSchop.isEmpty());

    // First goes back to the start of the current selection and keeps the class.
    t->First();
    EXPECT_FALSE(t->eof());
    EXPECT_EQ(t->GetRadek().Nazev, QStringLiteral("Pě10"));

    // Changing the class also rewinds, so the first row is now "H1", the first type with B units.
    t->SetType(tpB);
    EXPECT_EQ(t->GetRadek().Nazev, QStringLiteral("H1"));
}

TEST(TabulkaPHPCursor, NoClassOrNoTypesMeansEnd)
{
    auto t = builtIn();
    // Before any SetType call the selection is empty, although the table itself holds 18 types.
    EXPECT_TRUE(t->eof());
    EXPECT_EQ(t->GetRadek().PocetHJ, 0);

    // The first entry is used up as the caption line, which leaves "H1" as the only type. It has
    // no A units, so class A selects nothing.
    QStringList onlyB = {QStringLiteral("a\tb\tc\td"), QStringLiteral("H1\t\t1\t21B")};
    tTabulkaPHP small(onlyB);
    small.SetType(tpA);
    EXPECT_EQ(small.LineCount(), 0);
    EXPECT_TRUE(small.eof());
    EXPECT_TRUE(small.GetRadek().Nazev.isEmpty());
}

TEST(TabulkaPHPCursor, LongNamesAreCutInRows)
{
    QStringList lines = {QStringLiteral("a\tb\tc\td"), QStringLiteral("Sněhový hasicí přístroj\t\t5\t89B")};
    tTabulkaPHP t(lines);
    const QList<rLinePHP> rows = cursorRows(t, tpB);
    ASSERT_EQ(rows.size(), 1);
    // A row carries at most 10 characters of the name, while the table keeps it in full. A name
    // taken from a row can therefore differ from the one FindPHP knows.
    EXPECT_EQ(rows[0].Nazev, QStringLiteral("Sněhový ha"));
    EXPECT_EQ(t.PHP(0)->Nazev, QStringLiteral("Sněhový hasicí přístroj"));
}

// --- Building from lines and "PHP.txt" -------------------------------------

TEST(TabulkaPHPLines, CaptionLineIsRemovedFromTheSourceList)
{
    QStringList lines = {QStringLiteral("A\tB"), QStringLiteral("X\t1\t1\t8A,21B")};
    tTabulkaPHP t(lines);
    // The constructor changes the caller's list: the caption line is gone afterwards and only the
    // type lines remain. Code that needs the whole list later has to keep a copy.
    EXPECT_EQ(lines, QStringList{QStringLiteral("X\t1\t1\t8A,21B")});
    EXPECT_EQ(t.GetPopis(0), QStringLiteral("A"));
    EXPECT_EQ(t.GetPopis(1), QStringLiteral("B"));
    // The caption line had two fields, so the other two captions are empty rather than out of
    // range.
    EXPECT_TRUE(t.GetPopis(2).isEmpty());
    EXPECT_TRUE(t.GetPopis(3).isEmpty());
    EXPECT_EQ(t.Count(), 1);

    // A list without even a caption line gives an empty table and no error.
    QStringList none;
    tTabulkaPHP empty(none);
    EXPECT_EQ(empty.Count(), 0);
}

TEST(TabulkaPHPLines, FileRowsFollowTheBuiltInOnesAndKeepEveryNamedLine)
{
    const auto t = withExtra(QStringLiteral("extra.txt"));
    // "H1" is already taken by the built-in list, so the one from the file becomes "H1 2" and both
    // can be looked up separately.
    EXPECT_EQ(names(*t, 18), (QStringList{QStringLiteral("H1 2"), QStringLiteral("Pěna 50"),
                                          QStringLiteral("Vadný řádek"), QStringLiteral("CO2 dlouhý název typu"),
                                          QStringLiteral("W20")}));
    // Types from the extra file count as part of the fixed stock: the user's part would begin only
    // after them.
    EXPECT_EQ(t->StartUserPHP(), t->Count());

    // ";" stands for the tab; fields after the fourth are ignored.
    const tPHP *pena = t->FindPHP(QStringLiteral("Pěna 50"));
    ASSERT_NE(pena, nullptr);
    EXPECT_EQ(pena->AsString(), QStringLiteral("Pěna 50\t10\t10\t55A,233B"));
    EXPECT_EQ(t->FindPHP(QStringLiteral("H1 2"))->PocetHJB, 5);
    EXPECT_EQ(t->FindPHP(QStringLiteral("H1"))->PocetHJB, 1);
    // The capability from the file is cut to 20 characters, as for any type line.
    EXPECT_EQ(t->FindPHP(QStringLiteral("W20"))->HaSchop, QStringLiteral("13A,89B-schopnost-př"));

    // A line with fields that are no numbers is kept but offers no units.
    const tPHP *vadny = t->FindPHP(QStringLiteral("Vadný řádek"));
    ASSERT_NE(vadny, nullptr);
    EXPECT_FALSE(vadny->MaData(tpAB));
    t->SetType(tpAB);
    // Five types came from the file, but "Vadný řádek" has no units, so the cursor offers 4 of
    // them beside the 18 built-in ones.
    EXPECT_EQ(t->LineCount(), 18 + 4);
}

TEST(TabulkaPHPLines, RepeatedNamesGetAHexadecimalCounter)
{
    const auto t = withExtra(QStringLiteral("ten-h1.txt"));
    // The built-in "H1" counts as the first, so the ten lines get 2 to 11, written in hexadecimal:
    // after "H1 9" come "H1 a" and "H1 b".
    EXPECT_EQ(names(*t, 18), (QStringList{"H1 2", "H1 3", "H1 4", "H1 5", "H1 6", "H1 7", "H1 8", "H1 9",
                                          "H1 a", "H1 b"}));
    EXPECT_EQ(t->FindPHP(QStringLiteral("H1 b"))->PocetHJB, 11);

    QStringList lines = {QStringLiteral("c"), QStringLiteral("s2\t\t1\t21B"), QStringLiteral("S2\t\t2\t34B"),
                         QStringLiteral("S2 2\t\t3\t55B")};
    tTabulkaPHP mixed(lines);
    // Names clash regardless of case, so "S2" after "s2" becomes "S2 2". The line that really is
    // called "S2 2" then finds its name taken and gets a counter of its own. The result depends on
    // the order of the lines.
    EXPECT_EQ(names(mixed), (QStringList{"s2", "S2 2", "S2 2 2"}));
}

TEST(TabulkaPHPLines, MissingExtraFileIsNoError)
{
    const auto t = tTabulkaPHP::CreateFromRes(QStringLiteral("tabulkaphp"), QStringLiteral("/nonexistent/PHP.txt"));
    EXPECT_EQ(t->Count(), 18);
}

TEST(TabulkaPHPLines, ExtraFileEncodings)
{
    struct Case { const char *what; QByteArray bytes; };
    const QString name = QStringLiteral("Sněhový;;2;34B\r\n");
    // FF FE is the byte order mark of UTF-16 LE. The loop then appends each character with its low
    // byte first.
    QByteArray utf16le("\xFF\xFE", 2);
    for (QChar c : name) {
        utf16le.append(char(c.unicode() & 0xFF));
        utf16le.append(char(c.unicode() >> 8));
    }
    // The first two texts carry no byte order mark, so the content alone has to tell them apart:
    // the byte EC followed by "h" is not valid UTF-8. All four must read as the same name.
    const Case cases[] = {
        {"Windows-1250", QByteArray("Sn\xEChov\xFD;;2;34B\r\n")},
        {"UTF-8", name.toUtf8()},
        {"UTF-8 with BOM", QByteArray("\xEF\xBB\xBF") + name.toUtf8()},
        {"UTF-16 LE", utf16le},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("PHP.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        // Closing flushes what QFile still buffers; otherwise the table could read an incomplete
        // file.
        f.close();
        const auto t = tTabulkaPHP::CreateFromRes(QStringLiteral("tabulkaphp"), f.fileName());
        // One line gives one type: the line break at its end adds no empty type after it.
        ASSERT_EQ(t->Count(), 19);
        EXPECT_EQ(t->PHP(18)->AsString(), QStringLiteral("Sněhový\t0\t2\t34B"));
    }
}

TEST(TabulkaPHPLines, StreamAndFileReadTheSameLines)
{
    // The first line holds captions, and the line starting with "//" is skipped, which leaves "A1"
    // as the only type.
    QByteArray text("Popis\tTyp\r\nA1\t1\t\t8A\r\n//B\t\t1\t21B\r\n");
    QBuffer buffer(&text);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    const auto fromStream = tTabulkaPHP::CreateFromStream(buffer, QString());
    EXPECT_EQ(names(*fromStream), QStringList{QStringLiteral("A1")});

    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("tabulka.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    const auto fromFile = tTabulkaPHP::CreateFromFile(f.fileName(), testDataPath(QStringLiteral("model/php/extra.txt")));
    EXPECT_EQ(names(*fromFile).first(), QStringLiteral("A1"));
    // Here "H1" from the extra file keeps its plain name with 5 units, because the main file has
    // no "H1". On top of the built-in list the same line became "H1 2".
    EXPECT_EQ(fromFile->FindPHP(QStringLiteral("H1"))->PocetHJB, 5);
}

// --- The user's own types -------------------------------------------------

class FakeHost : public tPHPHost
{
public:
    // Plays the edit dialog. With answer false it behaves like a cancelled one and leaves the type
    // as it came. Otherwise it writes the preset fields, with the capability going through
    // SetHaSchop, after which AddingAppendsAndSaves finds hsA filled in.
    bool UpravPHP(tPHP &PHP, const tTabulkaPHP &) override
    {
        // Counted before the answer is looked at, so edits == 0 proves that the dialog was never
        // asked for.
        ++edits;
        if (!answer)
            return false;
        PHP.Nazev = nazev;
        PHP.PocetHJA = a;
        PHP.PocetHJB = b;
        PHP.SetHaSchop(haSchop);
        return true;
    }
    bool PotvrdSmazani(const QString &Otazka) override
    {
        // The text is recorded whatever the answer, which lets a test check both the wording and
        // that no question was put at all.
        questions << Otazka;
        return answer;
    }

    // One flag answers both dialogs, so a test that changes it between an edit and a deletion
    // affects both.
    bool answer = true;
    int edits = 0;
    QStringList questions;
    QString nazev = QStringLiteral("Můj");
    int a = 3;
    int b = 0;
    QString haSchop = QStringLiteral("13A");
};

class UserPHP : public ::testing::Test
{
protected:
    // Prepares empty settings and registers the fake dialogs. A test that needs stored types
    // writes them to ini before it calls table().
    void SetUp() override
    {
        ini.AppName = QStringLiteral("Velodan 2020");
        ini._IniCreate();
        SetPHPHost(&host);
    }
    // The registered pointer outlives the fixture, whose member it points to, so it has to be
    // cleared before the host is destroyed.
    void TearDown() override { SetPHPHost(nullptr); }

    // Reads the lines back from the settings and not from the table, so it shows what was really
    // saved.
    QStringList stored()
    {
        QStringList rows;
        return ini.ReadStrings(QStringLiteral("PHP"), rows);
    }
    // Builds a fresh table the way the program would: the settings must be attached before
    // LoadUserPHP, which reads from them. The user's types then start at index 18, and a second
    // call gives an independent table over the same settings.
    std::unique_ptr<tTabulkaPHP> table()
    {
        auto t = builtIn();
        t->SetSettings(&ini);
        t->LoadUserPHP();
        return t;
    }

    // Members are built in this order and destroyed in reverse, so the hive exists before ini and
    // outlives it.
    SettingsHive hive;
    T_IniMain ini;
    FakeHost host;
};

TEST_F(UserPHP, TypesRoundTripThroughTheSettings)
{
    ini.WriteStrings(QStringLiteral("PHP"), {QStringLiteral("Můj 1\t3\t0\t13A"), QStringLiteral("P6\t0\t7\t113B"),
                                             QStringLiteral("Druhý\t6\t6\t21A,113B")});
    auto t = table();
    // The stored "P6" collides with the built-in one and is renamed on loading, while "P6" itself
    // stays a built-in type.
    EXPECT_EQ(names(*t, 18), (QStringList{"Můj 1", "P6 2", "Druhý"}));
    EXPECT_TRUE(t->IsUserPHP(QStringLiteral("můj 1")));
    EXPECT_TRUE(t->IsUserPHP(QStringLiteral("P6 2")));
    EXPECT_FALSE(t->IsUserPHP(QStringLiteral("P6")));
    EXPECT_FALSE(t->IsUserPHP(QStringLiteral("nikdo")));
    EXPECT_EQ(t->UserLines().size(), 3);

    // Loading again replaces the user's types.
    t->LoadUserPHP();
    // 18 built-in and 3 user types: a second load that only appended would give 24.
    EXPECT_EQ(t->Count(), 21);

    t->SaveUserPHP();
    // The name made unique on loading is what gets saved, so the next load finds "P6 2" free and
    // adds no further counter.
    EXPECT_EQ(stored(), (QStringList{"Můj 1\t3\t0\t13A", "P6 2\t0\t7\t113B", "Druhý\t6\t6\t21A,113B"}));
    EXPECT_EQ(t->UserLines(), stored());
    const auto again = table();
    EXPECT_EQ(names(*again, 18), names(*t, 18));
}

TEST_F(UserPHP, NoStoredTypesAddNothing)
{
    auto t = table();
    EXPECT_EQ(t->Count(), 18);
    EXPECT_TRUE(t->UserLines().isEmpty());
    // Saving an empty user part is allowed and leaves the stored list empty.
    t->SaveUserPHP();
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(UserPHP, AddingAppendsAndSaves)
{
    auto t = table();
    ASSERT_TRUE(t->AddUserPHP());
    EXPECT_EQ(names(*t, 18), QStringList{QStringLiteral("Můj")});
    // The new type reaches the settings inside AddUserPHP; no separate SaveUserPHP call is needed.
    EXPECT_EQ(stored(), QStringList{QStringLiteral("Můj\t3\t0\t13A")});
    EXPECT_EQ(t->FindPHP(QStringLiteral("Můj"))->hsA, 13);

    // A cancelled dialog must not leave a half-made type behind, so the count stays at 18 + 1.
    host.answer = false;
    EXPECT_FALSE(t->AddUserPHP());
    EXPECT_EQ(t->Count(), 19);
}

TEST_F(UserPHP, RenamingATypeMakesItKnownUnderTheNewNameAtOnce)
{
    ini.WriteStrings(QStringLiteral("PHP"), {QStringLiteral("Starý\t3\t0\t13A")});
    auto t = table();
    host.nazev = QStringLiteral("Nový");
    host.b = 2;
    host.haSchop = QStringLiteral("13A,34B");
    ASSERT_TRUE(t->EditUserPHP(QStringLiteral("Starý")));
    // The old name must stop working as soon as the new one starts, both in FindPHP and in
    // IsUserPHP. The stored line shows that the edit was saved in the same call.
    EXPECT_EQ(t->FindPHP(QStringLiteral("Starý")), nullptr);
    ASSERT_NE(t->FindPHP(QStringLiteral("Nový")), nullptr);
    EXPECT_TRUE(t->IsUserPHP(QStringLiteral("Nový")));
    EXPECT_EQ(stored(), QStringList{QStringLiteral("Nový\t3\t2\t13A,34B")});
}

TEST_F(UserPHP, OnlyUserTypesCanBeEditedOrDeleted)
{
    ini.WriteStrings(QStringLiteral("PHP"), {QStringLiteral("Můj\t3\t0\t13A")});
    auto t = table();
    // Two built-in names and one unknown name are refused in the same way, by returning false.
    for (const char *nazev : {"H1", "PG6", "nikdo"}) {
        SCOPED_TRACE(nazev);
        EXPECT_FALSE(t->EditUserPHP(QString::fromUtf8(nazev)));
        EXPECT_FALSE(t->DelUserPHP(QString::fromUtf8(nazev)));
    }
    // The refusal comes before any dialog: neither an edit nor a question was counted.
    EXPECT_EQ(host.edits, 0);
    EXPECT_TRUE(host.questions.isEmpty());
    EXPECT_EQ(t->Count(), 19);

    host.answer = false;
    EXPECT_FALSE(t->EditUserPHP(QStringLiteral("Můj")));
    // The cancelled edit leaves each field of the type as it was loaded.
    EXPECT_EQ(t->FindPHP(QStringLiteral("Můj"))->AsString(), QStringLiteral("Můj\t3\t0\t13A"));
}

TEST_F(UserPHP, DeletingAsksFirst)
{
    ini.WriteStrings(QStringLiteral("PHP"), {QStringLiteral("Můj\t3\t0\t13A"), QStringLiteral("Jiný\t0\t1\t21B")});
    auto t = table();
    host.answer = false;
    EXPECT_FALSE(t->DelUserPHP(QStringLiteral("Můj")));
    // The question quotes the name of the type, and asking alone removes nothing: the count is
    // still 18 + 2.
    EXPECT_EQ(host.questions, QStringList{QStringLiteral("Opravdu chcete vymazat \"Můj\" z tabulky?")});
    EXPECT_EQ(t->Count(), 20);

    host.answer = true;
    EXPECT_TRUE(t->DelUserPHP(QStringLiteral("Můj")));
    EXPECT_EQ(names(*t, 18), QStringList{QStringLiteral("Jiný")});
    // A confirmed deletion is saved at once, and the other user type moves up to index 18.
    EXPECT_EQ(stored(), QStringList{QStringLiteral("Jiný\t0\t1\t21B")});
}

TEST_F(UserPHP, WithoutDialogsNothingChanges)
{
    ini.WriteStrings(QStringLiteral("PHP"), {QStringLiteral("Můj\t3\t0\t13A")});
    auto t = table();
    // The host is taken away after the table was loaded. From then on each change is refused,
    // including the deletion, which cannot be confirmed.
    SetPHPHost(nullptr);
    EXPECT_FALSE(t->AddUserPHP());
    EXPECT_FALSE(t->EditUserPHP(QStringLiteral("Můj")));
    EXPECT_FALSE(t->DelUserPHP(QStringLiteral("Můj")));
    EXPECT_EQ(t->Count(), 19);
}

TEST_F(UserPHP, UniqueNames)
{
    auto t = table();
    const tPHP *h1 = t->FindPHP(QStringLiteral("H1"));
    tPHP fresh;
    struct Case { const char *nazev; const tPHP *php; bool unique; };
    // The second argument is the type that will bear the name. Its own name does not count as
    // taken, but only when written exactly: "h1" is refused even for the type "H1". With a null or
    // a new type, every name in the table is taken, whatever its case.
    const Case cases[] = {
        {"H1", h1, true},
        {"Nový", &fresh, true},
        {"H1", &fresh, false},
        {"h1", &fresh, false},
        {"h1", h1, false},
        {"Nový", nullptr, true},
        {"PG6", nullptr, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nazev);
        EXPECT_EQ(t->IsUnique(QString::fromUtf8(c.nazev), c.php), c.unique);
    }
}

TEST_F(UserPHP, TheProgramsTableLoadsTheUserTypesWhenTheSettingsAreCreated)
{
    ini.WriteStrings(QStringLiteral("PHP"), {QStringLiteral("Můj\t3\t0\t13A")});
    // No T_Ini exists yet, so the table starts without the user's types. Creating program in the
    // block below is what brings them in.
    VytvorTabulkuPHP();
    ASSERT_NE(gTabulkaPHP, nullptr);
    {
        T_Ini program;
        EXPECT_TRUE(gTabulkaPHP->IsUserPHP(QStringLiteral("Můj")));
        EXPECT_EQ(gTabulkaPHP->Count(), 19);
    }
    // The table is freed and its pointer reset to null, so the second half starts from nothing.
    FreeTabulkaPHP();
    EXPECT_EQ(gTabulkaPHP, nullptr);

    // Settings that exist already are read as soon as the table is made.
    T_Ini program;
    // Now the settings are in place before the table is made, which is the opposite order, and it
    // must give the same 19 types.
    _Ini = &program;
    VytvorTabulkuPHP();
    EXPECT_EQ(gTabulkaPHP->Count(), 19);
    FreeTabulkaPHP();
    // program is about to leave its scope, so the global pointer must not keep its address.
    _Ini = nullptr;
}

// --- The tally ------------------------------------------------------------

QStringList tallyLines()
{
    // Each line gives number, type name, units and capability. A capability with a comma in it
    // stands in quotes.
    return {QStringLiteral("2,P6,6,113B"), QStringLiteral("3,PG6,6,\"21A,113B\"")};
}

TEST(PHPTally, CountsByCapability)
{
    const tPHPtab tab(tallyLines());
    struct Case { const char *haSch; int pocet; bool je; };
    // Pieces are matched by whole items between commas, so "13B" and "1" do not match "113B". A
    // list adds up its items: "21A,113B" gives 3 + 5 = 8, which counts the 3 mixed pieces twice.
    const Case cases[] = {
        {"113B", 5, true},
        {"21A", 3, true},
        {"21A,113B", 8, true},
        {"13A,21A", 3, true},
        {" 21A , 55B ", 3, true},
        {"55B", 0, false},
        {"13B", 0, false},
        {"1", 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.haSch);
        EXPECT_EQ(tab.PocetPHP(QString::fromUtf8(c.haSch)), c.pocet);
        // JePHP is asked about single capabilities; for the lists only the count is checked.
        if (!QString::fromUtf8(c.haSch).contains(u',')) {
            EXPECT_EQ(tab.JePHP(QString::fromUtf8(c.haSch)), c.je);
        }
    }
}

TEST(PHPTally, TakingEmptiesTheExactKeyFirst)
{
    tPHPtab tab(tallyLines());
    // Of the 4 pieces, 2 come from the key that is exactly "113B" and the other 2 from the mixed
    // one, where 3 - 2 = 1 is left. Taking the plain pieces first spares those that can also serve
    // "21A".
    EXPECT_TRUE(tab.VemPHP(QStringLiteral("113B"), 4));
    EXPECT_EQ(tab.ValueOf(QStringLiteral(",113B,")), 0);
    EXPECT_EQ(tab.ValueOf(QStringLiteral(",21A,113B,")), 1);
    EXPECT_EQ(tab.PocetPHP(QStringLiteral("113B")), 1);
    EXPECT_EQ(tab.PocetPHP(QStringLiteral("21A")), 1);
    EXPECT_TRUE(tab.JePHP(QStringLiteral("21A")));
}

TEST(PHPTally, TakingMoreThanThereIsFailsAndKeepsWhatWasTaken)
{
    tPHPtab tab(tallyLines());
    // Only 3 pieces can serve "21A". They are taken although the call fails, and nothing is put
    // back. A caller that needs all or nothing has to compare with PocetPHP first.
    EXPECT_FALSE(tab.VemPHP(QStringLiteral("21A"), 4));
    EXPECT_EQ(tab.PocetPHP(QStringLiteral("21A")), 0);
    EXPECT_EQ(tab.PocetPHP(QStringLiteral("113B")), 2);
    EXPECT_FALSE(tab.JePHP(QStringLiteral("21A")));
    EXPECT_FALSE(tab.VemPHP(QStringLiteral("21A"), 1));
    // Asking for 0 pieces of a capability that is not there still fails.
    EXPECT_FALSE(tab.VemPHP(QStringLiteral("55B"), 0));
}

TEST(PHPTally, TakingFromAListSharesOneDemand)
{
    struct Case { const char *haSch; int kolik; bool ok; int left113B, leftMixed; };
    // The items are served from left to right until the demand is met. For "21A,113B" and 4, "21A"
    // uses up the 3 mixed pieces and "113B" gives 1 of its 2. With 6 the tally runs empty and the
    // call fails, while items with no pieces, such as "55B", are passed over.
    const Case cases[] = {
        {"13A,113B", 4, true, 0, 1},
        {"21A,113B", 4, true, 1, 0},
        {"21A,113B", 5, true, 0, 0},
        {"21A,113B", 6, false, 0, 0},
        {"55B,21A", 3, true, 2, 0},
        {"55B,13A", 1, false, 2, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 × %2").arg(QString::fromUtf8(c.haSch)).arg(c.kolik).toStdString());
        // VemPHP changes the tally, so each case needs a fresh one.
        tPHPtab tab(tallyLines());
        EXPECT_EQ(tab.VemPHP(QString::fromUtf8(c.haSch), c.kolik), c.ok);
        EXPECT_EQ(tab.ValueOf(QStringLiteral(",113B,")), c.left113B);
        EXPECT_EQ(tab.ValueOf(QStringLiteral(",21A,113B,")), c.leftMixed);
    }
}

TEST(PHPTally, LinesBuildSortedKeys)
{
    // Lines whose number is zero, negative, empty or no number add nothing, and blanks around it
    // are ignored. Lines with the same capability are summed regardless of case: 1 + 3 = 4 for
    // "13A".
    const QStringList lines = {
        QStringLiteral("1,V10,4,13A"),
        QStringLiteral("2,PG2,2,\"8A,34B\""),
        QStringLiteral("3,v10,4,13a"),
        QStringLiteral("0,H1,1,21B"),
        QStringLiteral("-2,H1,1,21B"),
        QStringLiteral("x,H1,1,21B"),
        QStringLiteral(",H1,1,21B"),
        QStringLiteral("4,bez schopnosti"),
        QStringLiteral("1,jen,typ,"),
        QStringLiteral("5"),
        QStringLiteral(" 2 ,H2,2,34B"),
    };
    const tPHPtab tab(lines);
    QStringList keys;
    for (int i = 0; i < tab.Count(); ++i)
        keys << QStringLiteral("%1=%2").arg(tab.Key(i)).arg(tab.Value(i));
    // Lines without a capability share the key ",,": 4 + 1 + 5 = 10. The keys are in text order,
    // not by number, so ",34B," comes before ",8A,34B,".
    EXPECT_EQ(keys, (QStringList{",,=10", ",13A,=4", ",34B,=2", ",8A,34B,=2"}));
    // Buff keeps the source lines unchanged, the ignored ones included, and ends each with a line
    // break.
    EXPECT_EQ(tab.Buff, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    EXPECT_EQ(tab.PocetPHP(QStringLiteral("34B")), 4);
    EXPECT_EQ(tab.PocetPHP(QStringLiteral("13a")), 4);

    const tPHPtab empty(QStringList{});
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_EQ(empty.PocetPHP(QStringLiteral("13A")), 0);
    EXPECT_TRUE(empty.Buff.isEmpty());
}

TEST(PHPTally, CapabilityIsWhatFollowsTheThirdComma)
{
    // A type name with a comma shifts the fields: the rest still holds the
    // capability between commas, so containment finds it.
    tPHPtab tab(QStringList{QStringLiteral("2,S1,5,1,21B")});
    EXPECT_EQ(tab.Key(0), QStringLiteral(",1,21B,"));
    EXPECT_EQ(tab.PocetPHP(QStringLiteral("21B")), 2);
    EXPECT_TRUE(tab.VemPHP(QStringLiteral("21B"), 2));
    // An emptied key stays in the tally with the value 0 and is not removed.
    EXPECT_EQ(tab.Value(0), 0);
}

} // namespace
