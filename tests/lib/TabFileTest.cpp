/*
 * Checks how TTabFile turns the text of a table definition into a title, flags, rows, notes and
 * jump targets, and where it keeps column widths and height. Most tests parse one sample file; the
 * others build a few lines by hand to reach defaults and odd spellings. The definition supplies
 * the starting layout, and what the user changes goes to the settings object given to the
 * constructor, so a later table of the same definition finds it there.
 */
#include "Common.h"
#include "Ini.h"
#include "SettingsHive.h"
#include "TabFile.h"
#include "TestMain.h"

#include <gtest/gtest.h>

namespace {

QStringList fixture()
{
    return tDataFile::LinesOfFile(testDataPath(QStringLiteral("tabfile/horlaviny.txt")));
}

TEST(TableDefinition, ReadsDefinitionValues)
{
    TTabFile t(fixture());
    EXPECT_EQ(t.SectionName(0), QStringLiteral("Definice"));
    EXPECT_EQ(t.SectionName(1), QStringLiteral("Tabulka"));
    EXPECT_EQ(t.SectionName(2), QStringLiteral("Poznámky"));
    EXPECT_EQ(t.TypTab(), 2);
    EXPECT_EQ(t.PocSloup(), 3);
    EXPECT_EQ(t.Nadpis(), QStringLiteral("Nahodilé požární zatížení"));
    EXPECT_TRUE(t.Multiselect());
    EXPECT_FALSE(t.PovinneZadani());
    // Columns are counted from 0 here, while the definition text counts them from 1.
    EXPECT_EQ(t.Hodnoty, QSet<int>({1, 2}));
    EXPECT_EQ(t.rPopisSloupce(1), QStringLiteral("pn [kg/m²]"));
    // An index past the three columns gives a question mark instead of failing.
    EXPECT_EQ(t.rPopisSloupce(5), QStringLiteral("?"));
}

TEST(TableDefinition, DefaultsOfAMinimalDefinition)
{
    // Name alone does not supply a title, hence the dots. The lists for rows and notes exist even
    // though their sections are absent, so callers may use them without a null check.
    TTabFile t({QStringLiteral("[Definice]"), QStringLiteral("Name=X")});
    EXPECT_EQ(t.TypTab(), 0);
    EXPECT_EQ(t.PocSloup(), 0);
    EXPECT_EQ(t.Nadpis(), QStringLiteral("..."));
    EXPECT_FALSE(t.Multiselect());
    EXPECT_TRUE(t.Tabulka->isEmpty());
    EXPECT_TRUE(t.Poznamky->isEmpty());
    EXPECT_TRUE(t.Odkazy.isEmpty());
    EXPECT_TRUE(t.Hodnoty.isEmpty());
    EXPECT_EQ(t.PocPoznamek(), 0);
    EXPECT_EQ(t.rPoznamka(0), QString());
}

// "Povinný" is read in either spelling; the accented key wins where a table
// holds both.
TEST(TableDefinition, CompulsoryInEitherSpelling)
{
    struct Case {
        QStringList lines;
        bool povinna;
    };
    const Case cases[] = {
        {{QStringLiteral("Povinný=1")}, true},
        {{QStringLiteral("Povinny=1")}, true},
        {{QStringLiteral("Povinny=0")}, false},
        {{QStringLiteral("Povinný=0"), QStringLiteral("Povinny=1")}, false},
        {{}, false},
    };
    for (const Case &c : cases) {
        TTabFile t(QStringList{QStringLiteral("[Definice]"), QStringLiteral("Name=X")} + c.lines);
        EXPECT_EQ(t.PovinneZadani(), c.povinna) << c.lines.join(u' ').toStdString();
    }
}

TEST(TableDefinition, ValueColumnsFromDigits)
{
    // The text is read digit by digit, and 1 to 6 stand for columns 0 to 5. So "12" means columns
    // 0 and 1, not column 11, and 7 and 8 are dropped.
    struct Case {
        const char *hodnoty;
        QSet<int> columns;
    } cases[] = {
        {"2,3", {1, 2}},
        {"12", {0, 1}},
        {"6 5 4 3 2 1", {0, 1, 2, 3, 4, 5}},
        {"7,8", {}},
        {"", {}},
    };
    for (const Case &c : cases) {
        TTabFile t({QStringLiteral("[Definice]"), QStringLiteral("Hodnoty=") + QString::fromLatin1(c.hodnoty)});
        EXPECT_EQ(t.Hodnoty, c.columns) << c.hodnoty;
    }
}

TEST(TableDefinition, RowsGetColumnMarksAndJumpTargets)
{
    TTabFile t(fixture());
    // The text of column n is closed by the character with code n + 1, so column 3 of the second
    // row is what lies between codes 3 and 4: "1,1". The literals are split after an escape
    // because a following digit or letter from A to F would be read as part of the hexadecimal
    // code.
    const QStringList expected = {
        QStringLiteral("KAPALINY\x01"),
        QStringLiteral("1.1\x01" "Benzín  \x02" "40\x03" "1,1\x04"),
        QStringLiteral("2\x01Pevné látky\x02"),
        QStringLiteral("2.1\x01" "Dřevo\x02" "15\x03" "0,9\x04"),
    };
    EXPECT_EQ(*t.Tabulka, expected);
    // Trailing blanks belong to the cell and are kept.
    EXPECT_EQ(RowColumnText(1, t.Tabulka->at(1)), QStringLiteral("Benzín  "));
    EXPECT_EQ(RowColumnText(3, t.Tabulka->at(1)), QStringLiteral("1,1"));
    EXPECT_EQ(RowColumnText(0, t.Tabulka->at(0)), QStringLiteral("KAPALINY"));

    // A jump pairs the heading in lower case with its row index. Rows 0 and 2, which hold no
    // values, give jumps; rows 1 and 3 do not.
    const QList<QPair<QString, int>> jumps = {{QStringLiteral("kapaliny"), 0},
                                              {QStringLiteral("pevné látky"), 2}};
    EXPECT_EQ(t.Odkazy, jumps);
}

TEST(TableDefinition, NotesWithIdsCodesAndWrapping)
{
    TTabFile t(fixture());
    ASSERT_EQ(t.Poznamky->size(), 3);
    EXPECT_EQ(t.rPoznamka(0), QStringLiteral("Platí pro sklady."));
    EXPECT_EQ(t.IDPoznamky(0), QStringLiteral("1"));
    EXPECT_EQ(t.IDPoznamky(1), QStringLiteral("10"));
    EXPECT_EQ(t.KodyPoznamek[1], TTabFile::CisloPoznamky(QStringLiteral("10")));
    // Longer than a line: wrapped at blanks with carriage returns.
    EXPECT_TRUE(t.rPoznamka(1).contains(u'\r'));
    // Wrapping swaps a blank for a carriage return one for one, so swapping back restores the
    // sentence exactly.
    EXPECT_EQ(QString(t.rPoznamka(1)).replace(u'\r', u' '),
              QStringLiteral("Hodnota zahrnuje obaly a palety, a proto se při výpočtu nezapočítává zvlášť "
                             "žádné další zatížení od obalů."));
    // A line without a tab keeps its text; its index is its code.
    EXPECT_EQ(t.rPoznamka(2), QStringLiteral("Bez čísla"));
    EXPECT_EQ(t.KodyPoznamek[2], 2);
    // This is not the number of notes: there are three, yet the result is the code of "10", 49 +
    // 65536 * 48 = 3145777, the greatest code among them.
    EXPECT_EQ(t.PocPoznamek(), TTabFile::CisloPoznamky(QStringLiteral("10")));
    EXPECT_EQ(t.rPoznamka(-1), QString());
    EXPECT_EQ(t.IDPoznamky(-1), QString());
}

TEST(TableDefinition, NoteCodes)
{
    // The first character gives the low part and the second is multiplied by 65536. A third is
    // ignored: "123" gives 49 + 65536 * 50, where 50 is the character "2".
    struct Case {
        const char *id;
        int code;
    } cases[] = {{"", 0}, {"1", 49}, {"10", 49 + 65536 * 48}, {"a", 97}, {"123", 49 + 65536 * 50}};
    for (const Case &c : cases)
        EXPECT_EQ(TTabFile::CisloPoznamky(QString::fromLatin1(c.id)), c.code) << c.id;
}

TEST(TableDefinition, ColumnWidthsAndHeightLiveInTheSettings)
{
    // Declared first, so it is destroyed last and outlives the settings and tables that use it.
    SettingsHive hive;
    T_IniMain settings;
    settings.AppName = QStringLiteral("Velodan 2020");
    settings._IniCreate();
    TTabFile t(fixture(), &settings);
    EXPECT_EQ(t.rSirkaSloupce(0), -200); // "w1" in any letter case
    EXPECT_EQ(t.rSirkaSloupce(1), 60);
    EXPECT_EQ(t.rSirkaSloupce(2), 10);   // no "W3"
    EXPECT_EQ(t.VyskaTabulky(), 100);

    t.wSirkaSloupce(2, 33);
    t.setVyskaTabulky(250);
    EXPECT_EQ(t.rSirkaSloupce(2), 33);
    EXPECT_EQ(t.VyskaTabulky(), 250);
    // Column index 2 is stored under the number 3, as the keys count from 1.
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("TabulkaHorlavin"), QStringLiteral("Sloupec 3"), 0), 33);
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("TabulkaHorlavin"), QStringLiteral("Výška"), 0), 250);
    // Another table object of the same definition sees what the user chose.
    TTabFile again(fixture(), &settings);
    EXPECT_EQ(again.rSirkaSloupce(2), 33);
    // Never into the definition text.
    EXPECT_EQ(t.ReadString(QStringLiteral("Definice"), QStringLiteral("W3"), QStringLiteral("-")),
              QStringLiteral("-"));

    // The rest needs a table with no settings at all, so the global object must be absent too.
    ASSERT_EQ(_Ini, nullptr);
    TTabFile withoutSettings(fixture());
    withoutSettings.wSirkaSloupce(0, 5);
    // With nowhere to store it, the width 5 is dropped and the definition's value still holds.
    EXPECT_EQ(withoutSettings.rSirkaSloupce(0), -200);
    EXPECT_EQ(withoutSettings.VyskaTabulky(), 100);
}

} // namespace
