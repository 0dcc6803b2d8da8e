/*
 * Checks the report writer tTisk and the replacement of tokens such as m2 by print markup. The
 * writer tests feed lines to a tTisk and compare its Markup with golden files. The substitution
 * tests run ApplyPrintSubst on the built-in list or on one loaded from a file beside the program.
 * That list is shared by the whole process, so a test that loads its own file removes it and calls
 * LoadPrintSubst again to bring the built-in list back.
 */
#include "QtPrinters.h"
#include "RichDocument.h"
#include "TestMain.h"
#include "items/ModelStartup.h"
#include "markup/Tisk.h"
#include "odolnosti/TabulkyOdolnosti.h"
#include "tables/TabulkaPHP.h"

#include <QFile>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// The golden files hold one markup line per line, tabs as they are.
void expectGolden(const QStringList &lines, const QString &name)
{
    const QString path = testDataPath(QStringLiteral("model/") + name);
    // With this variable set the golden file is rewritten from the current output first, so the
    // comparison below says nothing about correctness. Inspect the changed file after such a run.
    if (qEnvironmentVariableIsSet("VELODAN_UPDATE_FIXTURES")) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write((lines.join(u'\n') + u'\n').toUtf8());
    }
    QStringList golden = QString::fromUtf8(readFileBytes(path)).split(u'\n');
    ASSERT_FALSE(golden.isEmpty()) << "missing golden file " << name.toStdString();
    // The line feed after the last line makes split return one extra empty item: "a\nb\n" gives
    // "a", "b" and "".
    golden.removeLast();
    EXPECT_EQ(lines, golden) << name.toStdString();
}

} // namespace

TEST(Markup, ProtocolLinesAreCleaned)
{
    RichDocument doc;
    tTisk tisk(&doc);
    tisk.Clear();
    tisk.BeginDoc();
    tisk.AddLine("^9^CPožární bezpečnost staveb");
    tisk.AddLine("^L");
    tisk.AddLine("/\\/^7Informace o objektu:^N");
    tisk.AddLine("^NNázev objektu:\t^BSklad^B");
    tisk.AddLine("skrytý \\/\\/ řádek");
    tisk.AddLine("/\\předsazený /\\ jen první");
    // U+0088 takes the place of the caret before the command B here, so the golden file also fixes
    // how that form comes out.
    tisk.AddLine(QStringLiteral("Cena ") + QChar(0x88) + "Bvysoká" + QChar(0x88) + "B");
    tisk.NewLine();
    tisk.AddStrings({"^1Výsledky výpočtu:", "pvyp|Požární zatížení\t45,3\tkg/m2"});
    tisk.EndDoc();
    expectGolden(tisk.Markup(), "protocol-lines.golden");
}

TEST(Markup, TableCommandsAndHeads)
{
    RichDocument doc;
    tTisk tisk(&doc);
    tisk.Clear();
    tisk.CloseTable(); // no head open: writes nothing
    tisk.OpenHead({MakeTab(40), MakeTab(0), MakeTab(20, tbaCenter), MakeTab(20, tbaRight, tblDotted)}, 2);
    tisk.AddHeadLine("^BMístnost^B\tPlocha m2\tpvyp [kg/m2]");
    tisk.AddHeadLine("\tTau e\tGama");
    tisk.CloseHead();
    // CloseHead ends only the head. The table stays open for rows until CloseTable.
    EXPECT_TRUE(tisk.IsInTable());
    tisk.AddLine("^3Kancelář\t12,5\t25,0");
    tisk.AddLine("———————");
    tisk.CloseTable();
    EXPECT_FALSE(tisk.IsInTable());
    tisk.CloseTable();
    tisk.OpenHead({MakeTab(1), MakeTab(1)}, -1);
    tisk.CloseHead();
    tisk.CloseTable();
    expectGolden(tisk.Markup(), "table-lines.golden");
}

TEST(Markup, MeasuresNoText)
{
    RichDocument doc;
    tTisk tisk(&doc);
    // A text width of 0 against columns of 65535 means that a comparison of the two finds room for
    // the text.
    EXPECT_EQ(tisk.TextWidth("velmi dlouhý text"), 0);
    EXPECT_EQ(tisk.TabWidth(3), 65535);
    EXPECT_EQ(tisk.TabLen(0), 65535);
}

TEST(Markup, EndDocReportsTheElapsedTime)
{
    RichDocument doc;
    tTisk tisk(&doc);
    QString hint;
    tisk.onHint = [&](const QString &h) { hint = h; };
    tisk.BeginDoc();
    tisk.AddLine("x");
    tisk.EndDoc();
    // The elapsed time varies, so only the start is compared, leaving the last digit free. The
    // length check below then allows exactly one more character, which covers 0 to 9 seconds.
    EXPECT_TRUE(hint.startsWith("Výstup vytvořen za 0:00:0")) << hint.toStdString();
    EXPECT_EQ(hint.size(), QStringLiteral("Výstup vytvořen za 0:00:00").size());
}

TEST(PrintSubst, TokensAreReplacedOnlyWhereTheyStandAlone)
{
    struct Case { const char *in; const char *out; };
    // A letter on either side blocks a replacement, but a digit after the token does not: "m2a"
    // stays while "pvyp1" changes. If m2 were replaced before kg/m2, "[kg/m2]" would come out as
    // "[kg/m^+2^#]".
    const Case cases[] = {
        {"Plocha m2", "Plocha m^+2^#"},            // after a blank at the end
        {"m2 podlahy", "m^+2^# podlahy"},
        {"am2", "am2"},                            // a letter before
        {"m2a", "m2a"},                            // a letter after
        {"pvyp1", "p^-vyp^#1"},                    // a digit after
        {"pvyp=%n", "p^-vyp^#=%n"},
        {"pvypx", "pvypx"},
        {"[kg/m2]", "[kg.m^+-2^#]"},               // the longer token wins
        {"Tau em", "^5t^0^-em^#"},
        {"Tau", "^5t^0"},
        {"(Tau e)", "(^5t^0^-e^#)"},
        {"Gama.", "^5g^0."},
        {"m2 m2", "m^+2^# m^+2^#"},
        {"kg/min/m2", "kg.min^+-1^#.m^+-2^#"},
        {"S So", "S S^-o^#"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ApplyPrintSubst(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(PrintSubst, BuiltInListHoldsFortyLinesInOrder)
{
    LoadPrintSubst();
    const QStringList subst = PrintSubst();
    ASSERT_EQ(subst.size(), 40);
    // "Tau em" has to come before the plain "Tau", which would otherwise turn "Tau em" into "^5t^0
    // em".
    EXPECT_EQ(subst.first(), "Tau em=^5t^0^-em^#");
    EXPECT_EQ(subst[8], "m2=m^+2^#");
    EXPECT_EQ(subst.last(), "P_2=p^-2^#");
}

TEST(PrintSubst, FileBesideTheProgramReplacesTheList)
{
    const QString path = PrintSubstFileName();
    ASSERT_FALSE(path.isEmpty());
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Windows-1250 as the old program wrote it.
        f.write("Tau=\xE8" "as\r\nkPa=k^BPa^B\r\n");
    }
    LoadPrintSubst();
    // The file is needed only while loading. Removing it before the checks keeps it from reaching
    // other tests.
    QFile::remove(path);
    EXPECT_EQ(PrintSubst(), QStringList({QStringLiteral("Tau=čas"), "kPa=k^BPa^B"}));
    // A loaded file replaces the built-in list and does not extend it, so m2 stays as typed.
    EXPECT_EQ(ApplyPrintSubst("10 kPa, 5 m2, Tau"), QStringLiteral("10 k^BPa^B, 5 m2, čas"));
    LoadPrintSubst();
    EXPECT_EQ(PrintSubst().size(), 40) << "without the file the built-in list is back";
}

TEST(PrintSubst, LaterLinesApplyToWhatEarlierLinesPutIn)
{
    // A user's list: a line may bring in the token of a line below it, a
    // token may have Czech letters, and a line without a token is skipped.
    const QString path = PrintSubstFileName();
    ASSERT_FALSE(path.isEmpty());
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Lines apply in order: "5 m2" becomes "5 qz2" and then "5 hotovo". "plocha=plocha" puts
        // its own token back and must not loop. These bytes are UTF-8 without a byte order mark,
        // so the loader must tell them from Windows-1250. The literal is split after \x8D because
        // the "a" would be read as another hex digit.
        f.write("m2=qz2\r\n=nic\r\nqz2=hotovo\r\nplocha=plocha\r\n\xC4\x8D" "as=doba\r\n");
    }
    LoadPrintSubst();
    QFile::remove(path);
    const QString out = ApplyPrintSubst(QStringLiteral("5 m2, čas, plocha, qz"));
    LoadPrintSubst();
    EXPECT_EQ(out, QStringLiteral("5 hotovo, doba, plocha, qz"));
}

TEST(PrintSubst, LoadingAtStartUpLeavesNothingForAWorkerToCreate)
{
    // Both tables are freed first, so the non-null checks prove that LoadModelData created them.
    FreeTabulkyOdolnosti();
    FreeTabulkaPHP();
    LoadModelData();
    EXPECT_NE(gTabulkyOdolnosti, nullptr);
    EXPECT_NE(gTabulkaPHP, nullptr);
    EXPECT_EQ(PrintSubst().size(), 40);

    // Workers printing while the list is loaded again all read a whole list
    // (the tsan preset watches this test for a race).
    QList<QString> seen(4);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&seen, i] { seen[i] = ApplyPrintSubst(QStringLiteral("5 m2")); });
    // Old and new list are both the built-in one, so a worker gets the same text whichever it
    // reads.
    LoadPrintSubst();
    // The results may be read only after the joins, since each worker writes its own slot of seen.
    for (std::thread &t : threads)
        t.join();
    for (const QString &s : std::as_const(seen))
        EXPECT_EQ(s, QStringLiteral("5 m^+2^#"));
    FreeTabulkyOdolnosti();
    FreeTabulkaPHP();
}
