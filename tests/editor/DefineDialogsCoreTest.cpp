/*
 * Checks the rules behind the section and variable dialogs without opening any window. The rules
 * are plain functions that take the dialog's current values and return which controls are enabled,
 * which names are valid and which iteration kinds are offered. The field structures form the other
 * half: Load fills them from a definition and Store writes them back as keys. Expected results
 * stand in tables, one row for each combination.
 */
#include "DefineDialogsCore.h"

#include "Functions.h"

#include <gtest/gtest.h>

namespace {

// Builds the text of an enclosing section as the rules receive it, a repeated section of the given
// kind.
QString owner(tOpakovani kind)
{
    tDefineVD d;
    d.Name = QStringLiteral("Vnejsi");
    d.SetTypeSection(tsRepeat);
    d.SetOpakovani(kind);
    return d.AsText();
}

QStringList captionsOf(const QList<tOpakovani> &kinds)
{
    QStringList out;
    for (tOpakovani k : kinds)
        out << OpakovaniCaption(k);
    return out;
}

} // namespace

// The kind toMistnost is passed as the current one in each row. It makes a difference for an
// existing section without an owner, which is offered its own kind, while a new one there gets
// only "budovy". Lists are compared with their order, and an empty list means that nothing may be
// nested in that owner.
TEST(DefineDialogRules, IterationKindsByEnclosingSection)
{
    struct Case { QString owner; bool newSection; QStringList allowed; };
    const Case cases[] = {
        {QString(), true, {"budovy"}},
        {QString(), false, {"místnosti"}},          // its own current kind only
        {owner(toObjekt), true, {}},
        {owner(toBudova), true, {"místnosti", "požární úseky", "únikové cesty", "odstupy", "obsahy místností",
                                 "otvory v místnostech", "hasicí přístroje", "konstrukce", "uzávěry"}},
        {owner(toMistnost), true, {"obsahy místností", "otvory v místnostech"}},
        {owner(toUsek), false, {"místnosti", "únikové cesty", "odstupy", "odvětrávání", "obsahy místností",
                                "otvory v místnostech", "hasicí přístroje", "konstrukce", "uzávěry"}},
        {owner(toCesty), true, {}},
        {owner(toUzavery), true, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(captionsOf(AllowedOpakovani(c.owner, c.newSection, toMistnost)), c.allowed)
            << c.owner.toStdString();
}

// The type is the index in the dialog, with -1 for none chosen. Iteration needs index 2 or 3,
// header and footer only 3. Index 0 turns underscores in the name into spaces and the others do
// the reverse, so both spellings must give the same result.
TEST(DefineDialogRules, TypeEnablesAndNames)
{
    struct Case { int type; tSectionEnables e; QString name; };
    const Case cases[] = {
        {-1, {false, false, false, false, false}, "Popis_stavby"},
        {0, {false, false, false, false, false}, "Popis stavby"},
        {1, {false, false, false, true, true}, "Popis_stavby"},
        {2, {true, false, true, true, true}, "Popis_stavby"},
        {3, {true, true, true, true, true}, "Popis_stavby"},
    };
    for (const Case &c : cases) {
        const tSectionEnables e = SectionTypeEnables(c.type);
        EXPECT_EQ(e.iteration, c.e.iteration) << c.type;
        EXPECT_EQ(e.headerFooter, c.e.headerFooter) << c.type;
        EXPECT_EQ(e.recordCondition, c.e.recordCondition) << c.type;
        EXPECT_EQ(e.condition, c.e.condition) << c.type;
        EXPECT_EQ(e.newPage, c.e.newPage) << c.type;
        EXPECT_EQ(SectionNameForType("Popis_stavby", c.type), c.name) << c.type;
        EXPECT_EQ(SectionNameForType("Popis stavby", c.type), c.name) << c.type;
    }
    // The same rule applied to single keys: outside index 0 a space becomes an underscore and
    // round brackets become square ones, while index 0 leaves them as typed.
    EXPECT_EQ(SectionNameKey(' ', 1), QChar('_'));
    EXPECT_EQ(SectionNameKey('(', 2), QChar('['));
    EXPECT_EQ(SectionNameKey(')', 3), QChar(']'));
    EXPECT_EQ(SectionNameKey(' ', 0), QChar(' '));
    EXPECT_EQ(SectionNameKey('(', 0), QChar('('));
}

// A TAB, a line break and "=" are refused because the stored text uses them to separate the name,
// the lines and the values.
TEST(DefineDialogRules, OkNeedsAValidNameAndAType)
{
    struct Case { QString name; int type; QString popis, podminka; bool ok; };
    const Case cases[] = {
        {"Uvod", 0, "", "", true},
        {"Uvod", -1, "", "", false},             // no type chosen yet
        {"", 0, "", "", false},
        {"Uvod", 1, "", "", false},              // optional text needs a description or a condition
        {"Uvod", 1, "popis", "", true},
        {"Uvod", 1, "", "A>1", true},
        {"Uvod", 2, "", "", true},
        {"Ú\tvod", 0, "", "", false},
        {"Úvod\r\n", 0, "", "", false},
        {"A=B", 3, "", "", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SectionOkEnabled(c.name, c.type, c.popis, c.podminka), c.ok) << c.name.toStdString() << c.type;
}

TEST(DefineDialogRules, SectionFieldsRoundTripAndNoIterationClearsItsCaption)
{
    // The dialog's index is not the stored number: TypeS=1 loads as index 2, and index 3 is stored
    // as tsTable.
    tDefineVD d("Budovy\tTypeS=1\r\nTypeVD=1\r\nTypeVDs=budovy\r\nHlav=2\r\nPata=1\r\nNewP=1\r\nPopis=p\r\n");
    tSectionFields f = tSectionFields::Load(d);
    EXPECT_EQ(f.typeIndex, 2);
    EXPECT_EQ(f.opakovani, int(toBudova));
    EXPECT_EQ(f.hlav, 2);
    EXPECT_TRUE(f.newPage);
    // -1 means no iteration. It is stored as TypeVD=0, and the caption in TypeVDs has to go with
    // it, or the section would still be labelled "budovy".
    f.opakovani = -1;
    f.typeIndex = 3;
    f.Store(d);
    EXPECT_EQ(d.AsInteger("TypeVD", -1), 0);
    EXPECT_EQ(d.AsString("TypeVDs"), "");
    EXPECT_EQ(d.TypeSection(), tsTable);
    EXPECT_EQ(d.AsString("TextS"), "tabulka");
    // A new section's empty definition opens with no type and one header row.
    const tSectionFields fresh = tSectionFields::Load(tDefineVD());
    EXPECT_EQ(fresh.typeIndex, -1);
    EXPECT_EQ(fresh.hlav, 1);
    EXPECT_EQ(fresh.opakovani, -1);
}

TEST(DefineDialogRules, VariableEnablesByOwnerTypeAndSummation)
{
    // The owner text lists the enclosing sections one after another. Each definition contains line
    // breaks of its own, so it is escaped before being joined to the next by a line break. With
    // the table in the list the result is table mode; the repeat alone or an empty owner is not.
    tDefine table("T\tTypeS=2\r\n");
    tDefine repeat("R\tTypeS=1\r\n");
    const QString inTable = EscapeText(table.AsText()) + "\r\n" + EscapeText(repeat.AsText());
    const QString inRepeat = EscapeText(repeat.AsText());
    EXPECT_TRUE(IsTableMode(inTable));
    EXPECT_FALSE(IsTableMode(inRepeat));
    EXPECT_FALSE(IsTableMode(QString()));

    // Merging needs a table, summing also a type that can be summed. The summation text opens only
    // for the value 5, which is tsuText, as the test below shows by its stored key.
    struct Case { bool owner; bool table; int type; int sum; bool merge, canSum, sumText; };
    const Case cases[] = {
        {true, true, tvFloat, 0, true, true, false},
        {true, true, tvInteger, 5, true, true, true},
        {true, true, tvString, 1, true, true, false},
        {true, true, tvFormText, 0, true, false, false},     // formatted text cannot be summed
        {true, true, tvNone, 0, true, false, false},
        {true, false, tvFloat, 0, false, false, false},
        {false, false, tvFormText, 0, true, true, false},    // no owner: both keep their initial state
    };
    for (const Case &c : cases) {
        const tVariableEnables e = VariableEnables(c.owner, c.table, c.type, c.sum);
        EXPECT_EQ(e.merge, c.merge) << c.type;
        EXPECT_EQ(e.sum, c.canSum) << c.type;
        EXPECT_EQ(e.sumText, c.sumText) << c.type;
    }
}

// The keys are checked one by one before loading back, since a round trip alone would pass even if
// Store and Load agreed on a wrong key. Storing tvFloat also writes its Czech caption "číslo" to
// TextV.
TEST(DefineDialogRules, VariableFieldsStoreTheirKeys)
{
    tVariableFields f;
    f.name = "Plocha";
    f.valueType = tvFloat;
    f.format = "%.2f";
    f.sumace = tsuText;
    f.textSum = "Celkem";
    f.merge = 2;
    f.sirka = 12;
    f.formEx = true;
    tDefineVD d;
    f.Store(d);
    EXPECT_EQ(d.Name, "Plocha");
    EXPECT_EQ(d.TypeValue(), tvFloat);
    EXPECT_EQ(d.AsString("TextV"), "číslo");
    EXPECT_EQ(d.AsString("TypeSum"), "5");
    EXPECT_EQ(d.TextSumace(), "Celkem");
    EXPECT_EQ(d.RunCMerge(), 2);
    EXPECT_EQ(d.Sirka(), 12);
    EXPECT_TRUE(d.FormatEx());
    const tVariableFields back = tVariableFields::Load(d);
    EXPECT_EQ(back.format, "%.2f");
    EXPECT_EQ(back.sumace, int(tsuText));
}
