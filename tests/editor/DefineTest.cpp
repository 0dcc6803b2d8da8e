/*
 * Covers the text form of a definition, the sorted list that holds definitions, and the variables
 * a template gets without defining them. A definition is a name, a TAB and lines of key=value;
 * tDefine splits that text, and its typed getters and setters work on the lines. tDefineList finds
 * definitions by name. The last tests pass in a fixed time, so dates and times come out the same
 * on each run.
 */
#include "Define.h"
#include "EditInterfaces.h"
#include "Errors.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

// CR LF, a lone CR and a lone LF each end one line, but LF CR counts as two breaks and leaves an
// empty line between. A break at the very end adds no line, and a second TAB stays part of its
// line.
TEST(Define, TextIsNameTabAndLines)
{
    struct Case { const char *text; const char *name; QStringList lines; };
    const Case cases[] = {
        {"Plocha", "Plocha", {}},
        {"", "", {}},
        {"Plocha\tTypeV=1\r\nSirka=6\r\n", "Plocha", {"TypeV=1", "Sirka=6"}},
        {"A\tx=1\ry=2\nz=3", "A", {"x=1", "y=2", "z=3"}},
        {"A\tx=1\r\n\r\ny=2", "A", {"x=1", "", "y=2"}},
        {"A\tx=1\n\ry=2", "A", {"x=1", "", "y=2"}},
        {"A\tx=1\r\r\n", "A", {"x=1", ""}},
        {"A\t\r\nx=1", "A", {"", "x=1"}},
        {"A\t", "A", {}},
        {"A\tB\tC=1", "A", {"B\tC=1"}},
    };
    for (const Case &c : cases) {
        const tDefine d(QString::fromUtf8(c.text));
        EXPECT_EQ(d.Name, QString::fromUtf8(c.name)) << c.text;
        EXPECT_EQ(d.Lines, c.lines) << c.text;
    }
    tDefine d("Plocha\tTypeV=1");
    EXPECT_EQ(d.AsText(), "Plocha\tTypeV=1\r\n");
    // The TAB is written even when there are no lines, so text made by AsText() always has its
    // separator.
    EXPECT_EQ(tDefine("Holé").AsText(), "Holé\t");
}

TEST(Define, KeysAndTypedValues)
{
    tDefine d("S\ttypes=2\r\nHlav=x\r\nNewP=5\r\nPopis=a=b\r\n");
    EXPECT_EQ(d.TypeSection(), tsTable) << "keys are found without regard to case";
    EXPECT_EQ(d.VyskaHlaviky(), 0) << "not a number gives the default";
    // -1 is returned both for a value that is not a number and for a missing key, so the two
    // cannot be told apart by it.
    EXPECT_EQ(d.GetValueI("Hlav"), -1);
    EXPECT_EQ(d.GetValueI("Chybí"), -1);
    EXPECT_TRUE(d.NewPageBefore()) << "any non-zero integer is true";
    EXPECT_EQ(d.Popis(), "a=b") << "the value is everything after the first '='";
    d.SetString("Popis", "");
    EXPECT_EQ(d.Popis(), "");
    EXPECT_FALSE(d.AsText().contains("Popis")) << "an empty value removes its line";
    d.SetValueI("Hlav", 3);
    EXPECT_EQ(d.VyskaHlaviky(), 3);
    EXPECT_EQ(d.Lines.at(1), "Hlav=3") << "a key keeps its place";

    struct Case { const char *text; tTypeSection kind; };
    // A missing, unreadable or out-of-range TypeS falls back to tsFile, so 9 gives the same kind
    // as no key at all.
    const Case kinds[] = {{"S", tsFile}, {"S\tTypeS=x", tsFile}, {"S\tTypeS=0", tsStatic},
                          {"S\tTypeS=4", tsText}, {"S\tTypeS=9", tsFile}};
    for (const Case &c : kinds)
        EXPECT_EQ(tDefine(c.text).TypeSection(), c.kind) << c.text;
}

// With two arguments the name is put in front, unless the text already has a TAB anywhere; even
// one at its end makes it count as complete.
TEST(Define, NamesAndDefinitionsWithoutAnObject)
{
    EXPECT_EQ(tDefine::GetName("A\tx=1"), "A");
    EXPECT_EQ(tDefine::GetName("A"), "A");
    EXPECT_EQ(tDefine::GetDefine("A\tx=1\r\n"), "x=1\r\n");
    EXPECT_EQ(tDefine::GetDefine("A"), "");
    EXPECT_EQ(tDefine::GetDefine("A", "x=1"), "A\tx=1");
    EXPECT_EQ(tDefine::GetDefine("A", "B\tx=1"), "B\tx=1") << "a text with a TAB is kept whole";
    EXPECT_EQ(tDefine::GetDefine("A", "x=1\t"), "x=1\t");
}

// The width includes both brackets, and 0 means no limit. "Abcde" needs 7; at 6 the brackets and
// two dots leave room for two letters, giving "‹Ab..›". At 3 the result is still four characters,
// the shortest form there is.
TEST(Define, VariableCaptionFitsItsWidth)
{
    struct Case { const char *name; int sirka; const char *caption; };
    const Case cases[] = {
        {"Abcde", 0, "‹Abcde›"}, {"Abcde", 7, "‹Abcde›"}, {"Abcde", 6, "‹Ab..›"},
        {"Abcde", 5, "‹A..›"}, {"Abcde", 3, "‹..›"}, {"DlouheJmeno", 8, "‹Dlou..›"},
    };
    for (const Case &c : cases) {
        tDefine d;
        d.Name = QString::fromUtf8(c.name);
        d.SetSirka(c.sirka);
        EXPECT_EQ(d.VarName(), QString::fromUtf8(c.caption)) << c.name << " " << c.sirka;
    }
}

// Names are sorted and compared without regard to case, so "PLOCHA" clashes with "plocha". Budova
// was added second but sorts first, which is why index 1 below means plocha.
TEST(DefineList, SortedByNameAndRefusesDuplicates)
{
    tDefineList list;
    list.Add("plocha\tTypeV=1");
    list.Add("Budova\tTypeS=1");
    EXPECT_EQ(list.DefName(0), "Budova");
    EXPECT_THROW(list.Add("PLOCHA\tTypeV=3"), Exception);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.DefineByName("Plocha"), "TypeV=1\r\n") << "the list is unchanged";
    EXPECT_EQ(list.DefineByName("Chybí"), "");
    EXPECT_EQ(list.StringListByName("chybí"), nullptr);
    // Replaces the definition only; the entry is still found under its old name.
    list.SetDefine(1, "TypeV=2\r\nSirka=4");
    EXPECT_EQ(list.StringListByName("PLOCHA")->Sirka(), 4);
    list.Delete(0);
    EXPECT_EQ(list.Count(), 1);
}

TEST(BuiltInVariables, DateAndTimeFormatsOfATemplateInCzech)
{
    const QDateTime morning(QDate(2024, 3, 7), QTime(9, 5, 2, 40));
    const QDateTime evening(QDate(2024, 12, 1), QTime(21, 30, 0));
    // The member is a reference, and one row binds it to a temporary. Brace initialisation of the
    // array extends that temporary's life to the array's own.
    struct Case { const char *format; const QDateTime &when; const char *text; };
    // The month's form depends on the day: "7. března" with it, "březen" without. After hours mm
    // means minutes, "/" prints as the Czech dot, and "c" leaves out the time at exactly midnight.
    const Case cases[] = {
        {"d. mmmm yyyy", morning, "7. března 2024"},
        {"mmmm yyyy", morning, "březen 2024"},
        {"dddd d.m.", morning, "čtvrtek 7.3."},
        {"ddddd", evening, "1.12.2024"},
        {"dddddd", evening, "1. prosince 2024"},
        {"dd/mm/yy", morning, "07.03.24"},
        {"hh:mm", morning, "09:05"},
        {"t", morning, "9:05"},
        {"tt", evening, "21:30:00"},
        {"c", morning, "7.3.2024 9:05:02"},
        {"c", QDateTime(QDate(2024, 3, 7), QTime(0, 0)), "7.3.2024"},
        {"h:nn am/pm", evening, "9:30 pm"},
        {"hh:nn A/P", morning, "09:05 A"},
        {"ss.zzz", morning, "02.040"},
        {"\"dne\" d. m.", morning, "dne 7. 3."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatDateTimeText(QString::fromUtf8(c.format), c.when), QString::fromUtf8(c.text)) << c.format;
}

// Czech and English names lead to the same variable, again without regard to case. FormV replaces
// the default format, as a date pattern for times and with %d for the page number.
TEST(BuiltInVariables, DatePageAndCount)
{
    const QDateTime now(QDate(2024, 3, 7), QTime(9, 5, 2));
    struct Case { const char *name; const char *define; const char *text; bool toText; };
    const Case cases[] = {
        {"Datum", "", "7.3.2024", true},
        {"DATE", "", "7.3.2024", true},
        {"Datum", "FormV=dd.mm.yyyy", "07.03.2024", true},
        {"Datum", "FormV=d. mmmm yyyy", "7. března 2024", true},
        {"Čas", "", "9:05", true},
        {"time", "FormV=hh:nn:ss", "09:05:02", true},
        {"Page", "", "6", true},
        {"str", "FormV=- %d -", "- 6 -", true},
        {"pagecount", "", "5", false},
        {"PocStr", "", "5", false},
    };
    for (const Case &c : cases) {
        // The three numbers differ from each other, so arguments passed in the wrong order would
        // change the printed page or count.
        const tVarRecord v = BuiltInVariable(c.name, c.define, 4, 3, 2, now);
        EXPECT_EQ(v.TypVal, tvString) << c.name;
        EXPECT_EQ(v.asString, QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(v.ToText, c.toText) << c.name;
    }
    // A name that is not built in gives tvNone and an empty text, which lets the caller tell it
    // from a variable with a value.
    const tVarRecord other = BuiltInVariable("Plocha", "", 1, 1, 0, now);
    EXPECT_EQ(other.TypVal, tvNone);
    EXPECT_TRUE(other.asString.isEmpty());
}
