// The record editor's rules and stores that need no window: the save rule,
// the input masks, empty texts stored as NULL, the pick lists, the use
// presets and the field layout.

#include "DbFixture.h"
#include "CommaText.h"
#include "DBIniFiles.h"
#include "Packing.h"
#include "RecordEditorRules.h"
#include "RecordEditorStore.h"

#include <QSqlField>

using namespace RecordRules;
using tMS = RecordRules::tMaskState;

namespace {

// Builds an in-memory record holding just the four fields these save-rule tests vary. No database
// is involved, so a case can combine any values, including an invalid QVariant standing for NULL.
QSqlRecord record(const QVariant &nazev, const QVariant &odolnost, const QVariant &lze, const QVariant &kp)
{
    QSqlRecord r;
    // Each pair deduces to a const char pointer and a QVariant, which gives the initializer list
    // the single element type it needs.
    for (auto [name, value] : {std::pair{"Nazev", nazev}, std::pair{"Odolnost", odolnost},
                               std::pair{"LzePouzitPro", lze}, std::pair{"KratkyPopis", kp}}) {
        QSqlField f{QString::fromLatin1(name)};
        f.setValue(value);
        r.append(f);
    }
    return r;
}

} // namespace

// Each row changes one thing about a complete record, so a failure points to a single condition.
// Two boundaries matter most: uses of 0 count as given while NULL does not, and type 1 counts as
// empty while 2 and -1 are real types, so a check for "greater than 1" would be wrong.
TEST(RecordRulesTest, SaveNeedsEditingNameResistanceUsesAndAType)
{
    const QVariant none;
    struct Case
    {
        const char *what;
        bool editing;
        QVariant nazev, odolnost, lze, kp;
        bool expected;
    } cases[] = {
        {"complete record", true, "Deska", 60, 3, 4, true},
        {"not being edited", false, "Deska", 60, 3, 4, false},
        {"no name", true, none, 60, 3, 4, false},
        {"name as null text", true, QVariant(QString()), 60, 3, 4, false},
        {"no resistance", true, "Deska", none, 3, 4, false},
        {"no uses", true, "Deska", 60, none, 4, false},
        {"uses 0 are given", true, "Deska", 60, 0, 4, true},
        {"empty type row 1", true, "Deska", 60, 3, 1, false},
        {"no type", true, "Deska", 60, 3, none, false},
        {"type 2", true, "Deska", 60, 3, 2, true},
        {"a type made here, numbered below zero", true, "Deska", 60, 3, -1, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CanSave(c.editing, record(c.nazev, c.odolnost, c.lze, c.kp)), c.expected) << c.what;
}

// Labels come back in a fixed order and leave out what is present: a record without name and uses
// but with resistance 60 gives "název" and then "použití". Type 1 is reported as a missing type,
// in step with the save rule.
TEST(RecordRulesTest, WhatIsMissingIsNamedAsTheEditorShowsIt)
{
    const QVariant none;
    EXPECT_EQ(MissingForSave(record("Deska", 60, 3, 1)), QStringList{QStringLiteral("typ konstrukce")});
    EXPECT_EQ(MissingForSave(record(none, 60, none, 4)), (QStringList{QStringLiteral("název"), QStringLiteral("použití")}));
    EXPECT_TRUE(MissingForSave(record("Deska", 60, 3, 4)).isEmpty());
    EXPECT_EQ(MissingText({QStringLiteral("odolnost"), QStringLiteral("typ konstrukce")}),
              QStringLiteral("Pro uložení chybí: odolnost, typ konstrukce"));
    // With nothing missing the text is empty rather than the bare prefix, so emptiness alone tells
    // that there is nothing to report.
    EXPECT_TRUE(MissingText({}).isEmpty());
}

// Intermediate means that more typing can still make the text valid: "DP" waits for its digit,
// "DP3" is complete and "DP4" can no longer become valid. A bare "B" is complete without a digit,
// whereas a bare "s" is not.
TEST(RecordRulesTest, MasksAcceptWhatTheBoxesLetThrough)
{
    struct Case
    {
        const char *field;
        // Selects the mask for closures. Of the fields tested here it is varied for MezniStavy
        // only: "EW SC" is invalid with false and acceptable with true.
        bool uzaver;
        const char *text;
        tMS expected;
    } cases[] = {
        {"ReakceNaPozar", false, "A3", tMS::Acceptable},
        {"ReakceNaPozar", false, "A1", tMS::Acceptable},
        {"ReakceNaPozar", false, "B", tMS::Acceptable},
        {"ReakceNaPozar", false, "G", tMS::Invalid},
        {"ReakceNaPozar", false, "A10", tMS::Invalid},
        {"DruhKonstrukce", false, "DP", tMS::Intermediate},
        {"DruhKonstrukce", false, "DP3", tMS::Acceptable},
        {"DruhKonstrukce", false, "DP4", tMS::Invalid},
        {"HoriciKapky", false, "d2", tMS::Acceptable},
        {"HoriciKapky", false, "d3", tMS::Invalid},
        {"VyvinKoure", false, "s0", tMS::Invalid},
        {"VyvinKoure", false, "s", tMS::Intermediate},
        {"Odolnost", false, "120", tMS::Acceptable},
        {"Odolnost", false, "12a", tMS::Invalid},
        {"MezniStavy", false, "REI", tMS::Acceptable},
        {"MezniStavy", false, "EI/EW", tMS::Acceptable},
        {"MezniStavy", false, "REW", tMS::Acceptable},
        {"MezniStavy", false, "IRI", tMS::Acceptable},
        {"MezniStavy", false, "RIRIR", tMS::Invalid},
        {"MezniStavy", false, "EW SC", tMS::Invalid},
        {"MezniStavy", false, "EW S", tMS::Invalid},
        {"MezniStavy", true, "EW SC", tMS::Acceptable},
        {"MezniStavy", true, "EI SC", tMS::Acceptable},
        {"MezniStavy", true, "EW C", tMS::Acceptable},
        {"MezniStavy", true, "EW SX", tMS::Invalid},
        {"Nazev", false, "cokoli 123", tMS::Acceptable},
        {"ReakceNaPozar", false, "", tMS::Acceptable},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CheckMask(MaskOf(QLatin1String(c.field), c.uzaver), QLatin1String(c.text)), c.expected)
            << c.field << (c.uzaver ? " (closure) " : " ") << c.text;
}

// NULL and empty text are different results here. The classification boxes, Nazev and Odolnost
// turn an empty text into NULL, while Typ and Poznamka keep it as an empty string.
// IndexSireniPlamene also treats "0" as NULL, but "12" is stored as a value.
TEST(RecordRulesTest, EmptyTextsOfTheClassificationBoxesAreStoredAsNull)
{
    struct Case
    {
        const char *field;
        const char *text;
        QVariant expected;
    } cases[] = {
        {"DruhKonstrukce", "", QVariant()}, {"HoriciKapky", "", QVariant()}, {"MezniStavy", "", QVariant()},
        {"ReakceNaPozar", "", QVariant()},  {"VyvinKoure", "", QVariant()},  {"Kabely", "", QVariant()},
        {"StresniPlast", "", QVariant()},   {"Podlaha", "", QVariant()},     {"IndexSireniPlamene", "0", QVariant()},
        {"IndexSireniPlamene", "", QVariant()}, {"IndexSireniPlamene", "12", 12}, {"Nazev", "", QVariant()},
        {"Odolnost", "", QVariant()},       {"Typ", "", QString("")},       {"Poznamka", "", QString("")},
        {"ReakceNaPozar", "B", QString("B")},
    };
    for (const Case &c : cases) {
        const QVariant v = StoredValue(QLatin1String(c.field), QLatin1String(c.text));
        // Nullness is compared first because a NULL variant and an empty string both convert to
        // "", so comparing the texts alone could not tell them apart.
        EXPECT_EQ(v.isNull(), c.expected.isNull()) << c.field << " '" << c.text << "'";
        if (!c.expected.isNull()) {
            // Both sides are compared as text, so the 12 expected for IndexSireniPlamene matches
            // whether the stored value is a number or a string.
            EXPECT_EQ(v.toString(), c.expected.toString()) << c.field;
        }
    }
}

// Sorting as text would put "120" before "15" and "5" after "30". By number the order is 5, 15,
// 25, 30, 120, and the entry that is not a number goes to the front.
TEST(RecordRulesTest, ResistanceSortsByNumber)
{
    QStringList items{"15", "30", "120", "abc", "25", "5"};
    SortNumerically(items);
    EXPECT_EQ(items, (QStringList{"abc", "5", "15", "25", "30", "120"}));
}

// Gives every test a newly created and opened database, reached through the global gDBIni. The
// stores under test read and write their settings there.
class RecordStoreTest : public DbFixture
{
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        createAndOpen();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use gDBIni
        // without checking it again.
        ASSERT_NE(gDBIni, nullptr);
    }
};

// Covers the whole round trip: load the seeded lists, change them in memory, save, then read them
// with a second object. Add and Remove report whether the list changed, hence false for a
// duplicate, an empty text or an item that is not there.
TEST_F(RecordStoreTest, PickListsComeFromTheDatabaseAndGoBack)
{
    tPickLists lists;
    lists.Load(gDBIni);
    EXPECT_EQ(lists.Items("edVyvinKoure"), (QStringList{"", "s1", "s2", "s3"}));
    EXPECT_EQ(lists.Items("edOdolnost").first(), "15");
    // Adding 25 puts it between 15 and 30; a second add or an empty text changes nothing.
    EXPECT_TRUE(lists.Add("edOdolnost", "25"));
    EXPECT_FALSE(lists.Add("edOdolnost", "25"));
    EXPECT_FALSE(lists.Add("edOdolnost", ""));
    const QStringList odolnost = lists.Items("edOdolnost");
    EXPECT_EQ(odolnost.mid(0, 4), (QStringList{"15", "20", "25", "30"}));
    EXPECT_TRUE(lists.Add("edNazev", "Sádrokartonová deska"));
    EXPECT_TRUE(lists.Remove("edVyvinKoure", "s2"));
    EXPECT_FALSE(lists.Remove("edVyvinKoure", "s9"));
    lists.Save(gDBIni);

    // A separate object proves that the values came back from the database and not from what the
    // first one still held in memory.
    tPickLists again;
    again.Load(gDBIni);
    EXPECT_EQ(again.Items("edOdolnost"), odolnost);
    EXPECT_EQ(again.Items("edNazev"), QStringList{"Sádrokartonová deska"});
    EXPECT_EQ(again.Items("edVyvinKoure"), (QStringList{"", "s1", "s3"}));
    // The lists that are not stored stay out of the database.
    EXPECT_FALSE(gDBIni->ValueExists("EditDB", "edKabely"));
}

// The stored order Beta, alfa, Gama becomes Gama, Beta, alfa, which is descending alphabetical
// order without regard to case. A plain reversal would give Gama, alfa, Beta, and a case-sensitive
// descending sort would put alfa first.
TEST_F(RecordStoreTest, PresetsLoadInReverseOrderAndAreRemovedWithTheirKeys)
{
    // A preset is spread over three places: its caption in the comma text under EditDB, its IDs
    // under Definice and its kind under DefiniceU. The kind is 2 for a closure preset such as
    // Beta.
    gDBIni->WriteString("EditDB", "Definice", "Beta,alfa,Gama");
    gDBIni->WriteString("Definice", "alfa", "02.1.a");
    gDBIni->WriteString("Definice", "Beta", "02.1.b");
    gDBIni->WriteString("Definice", "Gama", "02.1.a,02.1.b");
    gDBIni->WriteInteger("DefiniceU", "alfa", 1);
    gDBIni->WriteInteger("DefiniceU", "Beta", 2);
    gDBIni->WriteInteger("DefiniceU", "Gama", 1);
    tUsePresets presets(gDBIni);
    presets.Load();
    QStringList captions;
    for (const auto &e : presets.Entries())
        captions << e.Caption;
    EXPECT_EQ(captions, (QStringList{"Gama", "Beta", "alfa"}));
    EXPECT_EQ(presets.Ids("Gama"), "02.1.a,02.1.b");

    // A closure preset is offered for closures only.
    const auto &beta = presets.Entries()[1];
    EXPECT_TRUE(tUsePresets::EnabledFor(beta, true));
    EXPECT_FALSE(tUsePresets::EnabledFor(beta, false));

    // Removing matches in any letter case and leaves no key of the name.
    EXPECT_TRUE(presets.Remove("BETA"));
    EXPECT_FALSE(gDBIni->ValueExists("Definice", "Beta"));
    EXPECT_FALSE(gDBIni->ValueExists("DefiniceU", "Beta"));
    // Remove also rewrites the stored list of captions by itself, since SaveNames is not called
    // here. The remaining names are written in their loaded order, Gama before alfa.
    EXPECT_EQ(ParseCommaText(gDBIni->ReadString("EditDB", "Definice", "")), (QStringList{"Gama", "alfa"}));
    EXPECT_FALSE(presets.Remove("Delta"));
}

// Dveře is added three times. The first call fixes its spelling and its closure kind; the later
// ones pass false for closure, yet only the IDs change, ending as "02.1.a,02.1.b". An existing
// caption still returns true, unlike empty IDs.
TEST_F(RecordStoreTest, AddingAPresetStoresItAndAnExistingCaptionOnlyGetsNewIds)
{
    tUsePresets presets(gDBIni);
    presets.Load();
    EXPECT_FALSE(presets.Add("Prázdná", "", false)); // empty IDs add nothing
    EXPECT_TRUE(presets.Add("Dveře", "02.1.b", true));
    EXPECT_TRUE(presets.Add("Dveře", "02.1.a", false));
    // The store's keys ignore letter case, so this is the same preset.
    EXPECT_TRUE(presets.Add("DVEŘE", "02.1.a,02.1.b", false));
    EXPECT_TRUE(presets.Add("Okna", "02.1.a", false));
    presets.SaveNames();
    // The size is asserted because the next lines index entry 1. Added presets keep the descending
    // order too, so Okna comes first and Dveře second.
    ASSERT_EQ(presets.Entries().size(), 2);
    EXPECT_EQ(presets.Entries()[1].Caption, "Dveře");
    EXPECT_EQ(presets.Entries()[1].Kind, tUsePresets::kClosure);
    EXPECT_EQ(gDBIni->ReadString("Definice", "Dveře", ""), "02.1.a,02.1.b");
    EXPECT_EQ(gDBIni->ReadInteger("DefiniceU", "Dveře", 0), 2);
    EXPECT_FALSE(gDBIni->ValueExists("Definice", "Prázdná"));
}

TEST_F(RecordStoreTest, FieldLayoutKeepsOrderAndVisibilityPerDialogKey)
{
    const QStringList fields{"Nazev", "Typ", "Odolnost", "Poznamka"};
    tFieldLayout layout(fields);
    layout.SetVisible("Typ", false);
    layout.Move("Poznamka", -1);
    // The dialog key becomes part of the section name: "mini" is stored under EditDBmini, which
    // keeps each dialog's default apart.
    layout.SaveDefault(gDBIni, "mini");
    EXPECT_FALSE(gDBIni->ReadString("EditDBmini", "DefaultLayout", "").isEmpty());

    tFieldLayout full(fields);
    EXPECT_FALSE(full.LoadDefault(gDBIni, "")); // the full editor has no default of its own
    // A load that finds nothing leaves the designed layout as it was, with Typ still visible.
    EXPECT_TRUE(full.IsVisible("Typ"));
    tFieldLayout mini(fields);
    ASSERT_TRUE(mini.LoadDefault(gDBIni, "mini"));
    EXPECT_EQ(mini.Items(), layout.Items());

    // An older stored form lacking a field shows it after its designed predecessor;
    // unknown fields are dropped.
    tFieldLayout older(fields);
    // Each line is a field and its visibility, 1 shown and 0 hidden, in display order. Typ is
    // absent; the field designed before it is Nazev, so it is inserted right after Nazev and
    // shown. Cizi is not among the designed fields and disappears.
    ASSERT_TRUE(older.Load("Odolnost=1\r\nNazev=0\r\nCizi=1\r\nPoznamka=1"));
    QStringList order;
    for (const auto &i : older.Items())
        order << i.Field;
    EXPECT_EQ(order, (QStringList{"Odolnost", "Nazev", "Typ", "Poznamka"}));
    EXPECT_FALSE(older.IsVisible("Nazev"));
    EXPECT_FALSE(older.Load("nesmysl"));

    // The user's own layout lives in the registry under the dialog's key.
    mini.SaveToRegistry("mini");
    tFieldLayout fromRegistry(fields);
    EXPECT_TRUE(fromRegistry.LoadFromRegistry("mini"));
    // Typ was hidden in the layout loaded from the database default, so finding it hidden here
    // shows that the state passed through the registry.
    EXPECT_FALSE(fromRegistry.IsVisible("Typ"));
    EXPECT_FALSE(tFieldLayout(fields).LoadFromRegistry("jiny"));
}

// An unreadable stored value behaves like a missing one: the load returns false and the designed
// fields stay visible.
TEST_F(RecordStoreTest, ADefaultLayoutThatCannotBeReadIsIgnored)
{
    gDBIni->WriteString("EditDBmini", "DefaultLayout", "ZZ");
    tFieldLayout layout({"Nazev"});
    EXPECT_FALSE(layout.LoadDefault(gDBIni, "mini"));
    EXPECT_TRUE(layout.IsVisible("Nazev"));
}
