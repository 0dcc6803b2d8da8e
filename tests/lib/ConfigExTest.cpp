/*
 * Exercises a list of declared settings that sits on top of an INI-like store kept under a
 * registry key. The usual path is to open a group, declare items with their defaults and take the
 * value that the declaration returns, then read or write through the item's recorded kind. What
 * the store holds outlives the list: several tests write a value, call Reset and declare the same
 * items again to see it come back. Reset has to come before the repeated declaration, because a
 * name that is already declared raises an exception. Choice lists, kind families and password
 * encoding are also checked directly, without a declared item.
 */
#include "ConfigEx.h"
#include "IniFiles.h"

#include "SettingsHive.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

const QString kKey = QStringLiteral("Software\\Tarmek Software\\Velodan 2020");

// The member order matters: hive is built before the store is opened and config takes a pointer to
// store, so store must be built before config and outlive it. Destruction runs the other way
// round, config first and hive last.
class TypedSettings : public ::testing::Test
{
protected:
    SettingsHive hive;
    TRegistryIniFile store{kKey};
    TKorConfig config{&store};
};

TEST_F(TypedSettings, GroupAndItemMakeTwoEntriesAndTheItemReturnsItsValue)
{
    // A group is an entry of its own with an empty ident, hence the bare "Program." at index 0 and
    // the kind varNull when it is looked up with an empty ident.
    config.AddGroup(QStringLiteral("Program"), QStringLiteral("Program"));
    EXPECT_TRUE(config.AddItem(QStringLiteral("DotazKonec"), true, QStringLiteral("Dotaz na konec")).toBool());
    ASSERT_EQ(config.Count(), 2);
    EXPECT_EQ(config.Strings(0), QStringLiteral("Program."));
    EXPECT_EQ(config.Strings(1), QStringLiteral("Program.DotazKonec"));
    EXPECT_EQ(config.Section(1), QStringLiteral("Program"));
    EXPECT_EQ(config.Ident(1), QStringLiteral("DotazKonec"));
    EXPECT_EQ(config.ReadItemType(QStringLiteral("Program"), QString()), varNull);

    // The value goes straight into the store, behind the list's back. Reset drops the declarations
    // but not the stored data, so the repeated AddItem returns the stored false and not its
    // default true.
    store.WriteBool(QStringLiteral("Program"), QStringLiteral("DotazKonec"), false);
    config.Reset();
    config.AddGroup(QStringLiteral("Program"), QStringLiteral("Program"));
    EXPECT_FALSE(config.AddItem(QStringLiteral("DotazKonec"), true, QStringLiteral("Dotaz na konec")).toBool());
}

// One row per value kind: the label doubles as the ident, def decides the kind that typ expects,
// and written is a different value to store and read back.
struct KindCase
{
    const char *label;
    QVariant def;
    quint16 typ;
    QVariant written;
};

TEST_F(TypedSettings, EveryKindRoundTripsThroughTheStore)
{
    // The written values probe each kind's limits: 60000 does not fit a signed 16-bit number, and
    // 0x7000000000000001 would lose its last bit if it passed through a double. The fractions 0.25
    // and -1234.0625 are exact in binary, so their text can be compared without a tolerance. The
    // unsigned 64-bit kind is given -2 and must return it as signed text.
    const KindCase cases[] = {
        {"short", QVariant::fromValue(short(3)), varSmallint, 30000},
        {"int", 7, varInteger, -2000000000},
        {"single", QVariant::fromValue(1.5f), varSingle, 0.25},
        {"double", 2.5, varDouble, -1234.0625},
        {"unicode string", QStringLiteral("ahoj"), varUString, QStringLiteral("Žluťoučký kůň")},
        {"ansi string", QByteArray("abc"), varString, QStringLiteral("xyz")},
        {"boolean", false, varBoolean, true},
        {"signed byte", QVariant::fromValue<signed char>(1), varShortInt, -100},
        {"byte", QVariant::fromValue<uchar>(1), varByte, 200},
        {"word", QVariant::fromValue<ushort>(1), varWord, 60000},
        {"long word", QVariant::fromValue<uint>(1), varLongWord, 123456},
        {"int64", QVariant::fromValue<qint64>(1), varInt64, QVariant::fromValue<qint64>(0x7000000000000001LL)},
        {"uint64", QVariant::fromValue<quint64>(1), varUInt64, QVariant::fromValue<qint64>(-2)},
    };
    config.AddGroup(QStringLiteral("Kinds"), QString());
    for (const KindCase &c : cases) {
        const QString ident = QString::fromUtf8(c.label);
        const QVariant first = config.AddItem(ident, c.def, ident);
        // The kind comes from the type held by the default's QVariant, which is why the table
        // builds its narrow types with fromValue; a plain 1 would be declared as varInteger.
        EXPECT_EQ(config.ReadItemType(QStringLiteral("Kinds"), ident), c.typ) << c.label;
        // Nothing stored yet: the default comes back.
        if (c.typ == varUString || c.typ == varString)
            EXPECT_EQ(first.toString(), c.def.toString()) << c.label;
        else
            EXPECT_EQ(first.toDouble(), c.def.toDouble()) << c.label;
        config.WriteItemValue(QStringLiteral("Kinds"), ident, c.written);
        // Both sides are compared as text because the value read back may have another QVariant
        // type than the one written, as with the ansi string, whose default is a QByteArray while
        // the written value is a QString.
        EXPECT_EQ(config.ReadItemValue(QStringLiteral("Kinds"), ident).toString(), c.written.toString()) << c.label;
    }
}

// The store and the settings dialog pick how to read, write and edit a value
// by these families; a kind in the wrong one is stored or edited wrongly.
TEST(SettingKinds, EachKindBelongsToItsFamily)
{
    // The families overlap in one place: the two 64-bit kinds are wide and integer as well, so
    // code that must tell them apart has to test for wide first. Boolean, date, null and empty
    // belong to none of the four.
    const struct {
        quint16 kind;
        bool integer, wide, floating, text;
    } cases[] = {
        {varSmallint, true, false, false, false},
        {varInteger, true, false, false, false},
        {varShortInt, true, false, false, false},
        {varByte, true, false, false, false},
        {varWord, true, false, false, false},
        {varLongWord, true, false, false, false},
        {varInt64, true, true, false, false},
        {varUInt64, true, true, false, false},
        {varSingle, false, false, true, false},
        {varDouble, false, false, true, false},
        {varCurrency, false, false, true, false},
        {varOleStr, false, false, false, true},
        {varString, false, false, false, true},
        {varUString, false, false, false, true},
        {varBoolean, false, false, false, false},
        {varDate, false, false, false, false},
        {varNull, false, false, false, false},
        {varEmpty, false, false, false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(IsIntegerVarType(c.kind), c.integer) << c.kind;
        EXPECT_EQ(Is64BitVarType(c.kind), c.wide) << c.kind;
        EXPECT_EQ(IsFloatVarType(c.kind), c.floating) << c.kind;
        EXPECT_EQ(IsTextVarType(c.kind), c.text) << c.kind;
    }
}

TEST_F(TypedSettings, UnsupportedKindsAreRefused)
{
    config.AddGroup(QStringLiteral("Kinds"), QString());
    // A date default is declared and read as text, but the item cannot be read
    // or written through its kind.
    const QVariant value = config.AddItem(QStringLiteral("Datum"), QDate(2020, 1, 2), QStringLiteral("Datum"));
    EXPECT_EQ(value.toString(), QDate(2020, 1, 2).toString(Qt::ISODate));
    // The read error names the item and its kind number; varDate is 7, which gives
    // "Kinds.Datum=7". FAIL leaves the test at once, so the write below is tried only after the
    // read has thrown.
    try {
        config.ReadItemValue(QStringLiteral("Kinds"), QStringLiteral("Datum"));
        FAIL() << "read of a date item";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Chyba v typu proměnné (Kinds.Datum=7)!"));
    }
    // The refused write carries a shorter message, without the item or its kind number.
    try {
        config.WriteItemValue(QStringLiteral("Kinds"), QStringLiteral("Datum"), QDate(2021, 1, 1));
        FAIL() << "write of a date item";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Chyba v typu proměnné!"));
    }
}

TEST_F(TypedSettings, StoredIntegerThatIsNoNumberGivesTheDefault)
{
    // The text is stored before the declaration, so AddItem already meets a value that cannot be
    // converted. It must fall back to 42 and neither throw nor return 0.
    store.WriteString(QStringLiteral("Kinds"), QStringLiteral("N"), QStringLiteral("abc"));
    config.AddGroup(QStringLiteral("Kinds"), QString());
    EXPECT_EQ(config.AddItem(QStringLiteral("N"), 42, QStringLiteral("N")).toInt(), 42);
}

TEST_F(TypedSettings, DeclaringTwiceFails)
{
    config.AddGroup(QStringLiteral("Program"), QStringLiteral("Program"));
    config.AddItem(QStringLiteral("Flat"), false, QStringLiteral("Flat"));
    // Names are compared without regard to letter case, so "FLAT" collides with "Flat". The
    // message shows the ident as the caller spelled it in the second call.
    try {
        config.AddItem(QStringLiteral("FLAT"), true, QStringLiteral("Flat"));
        FAIL() << "second declaration";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Položka již existuje (Program, FLAT)"));
    }
    EXPECT_THROW(config.AddGroup(QStringLiteral("program"), QString()), Exception);
    // The two refused declarations must leave nothing behind: the group and its one item are still
    // the whole list.
    EXPECT_EQ(config.Count(), 2);
}

TEST_F(TypedSettings, ItemsGoToTheEndOfTheirGroup)
{
    config.AddGroup(QStringLiteral("A"), QString());
    config.AddItem(QStringLiteral("a1"), 1, QString());
    config.AddGroup(QStringLiteral("B"), QString());
    config.AddItem(QStringLiteral("b1"), 1, QString());
    // LastGroup is the section that the next AddItem uses. It is matched without regard to letter
    // case but copied as spelled, so the new entry is "a.a2". It goes in behind "A.a1", which
    // moves group B from index 2 to 3.
    config.LastGroup = QStringLiteral("a"); // back to the first group
    config.AddItem(QStringLiteral("a2"), 1, QString());
    // No group entry is made for a section set this way; its first item simply goes to the end of
    // the list, at index 5.
    config.LastGroup = QStringLiteral("C"); // a section without a group
    config.AddItem(QStringLiteral("c1"), 1, QString());

    QStringList order;
    for (int i = 0; i < config.Count(); ++i)
        order << config.Strings(i);
    EXPECT_EQ(order, (QStringList{QStringLiteral("A."), QStringLiteral("A.a1"), QStringLiteral("a.a2"),
                                  QStringLiteral("B."), QStringLiteral("B.b1"), QStringLiteral("C.c1")}));
    EXPECT_EQ(config.IndexOfGroup(QStringLiteral("b")), 3);
    EXPECT_EQ(config.IndexOfItem(QStringLiteral("c"), QStringLiteral("C1")), 5);
    EXPECT_EQ(config.IndexOfItem(QStringLiteral("c"), QStringLiteral("none")), -1);
    // A lookup for an unknown item gives -1 or a null pointer, so callers of these two have to
    // check the result. ReadItemText throws for the same names.
    EXPECT_EQ(config.GetItems(QStringLiteral("c"), QStringLiteral("none")), nullptr);
    EXPECT_THROW(config.ReadItemText(QStringLiteral("c"), QStringLiteral("none")), Exception);
}

TEST_F(TypedSettings, ChoiceListsArePlainOrValueTextPairs)
{
    // One choice text with what must come of it: whether it is split into values and texts, the
    // texts shown, and the index found for a value, -1 when there is none.
    struct Case { const char *label; const char *items; bool konverze; QStringList texts; const char *value; int index; };
    // A single "0=vypnuto" is not taken as a pair, so the whole text remains the choice. When the
    // choices stand on separate lines, a comma is part of the text, and the line break at the end
    // adds no empty choice. Values match in any letter case: "DVA" finds "dva" at index 1.
    const Case cases[] = {
        {"three plain words", "jedna,dva,tři", false,
         {QStringLiteral("jedna"), QStringLiteral("dva"), QStringLiteral("tři")}, "DVA", 1},
        {"two pairs", "0=vypnuto,1=zapnuto", true, {QStringLiteral("vypnuto"), QStringLiteral("zapnuto")}, "1", 1},
        {"one pair stays plain", "0=vypnuto", false, {QStringLiteral("0=vypnuto")}, "0=VYPNUTO", 0},
        {"lines with blanks", "a=první volba\r\nb=druhá, s čárkou\r\n", true,
         {QStringLiteral("první volba"), QStringLiteral("druhá, s čárkou")}, "b", 1},
        {"unknown value", "x,y", false, {QStringLiteral("x"), QStringLiteral("y")}, "z", -1},
    };
    for (const Case &c : cases) {
        const TKorItem item(QString(), QString(), {}, QString(), QString::fromUtf8(c.items), false);
        EXPECT_EQ(item.JeKonverze(), c.konverze) << c.label;
        EXPECT_EQ(item.Choices(), c.texts) << c.label;
        EXPECT_EQ(item.ValueToIndex(QString::fromUtf8(c.value)), c.index) << c.label;
    }

    // After the split Items keeps the texts alone, while the values are reached by index or by
    // text: index 0 gives "0" and "zapnuto" gives "1". The item counts as an integer because of
    // its default 1, although its values come from text.
    const TKorItem pairs(1, QString(), {}, QString(), QStringLiteral("0=vypnuto,1=zapnuto"), false);
    EXPECT_EQ(pairs.Items, QStringLiteral("vypnuto,zapnuto"));
    EXPECT_EQ(pairs.IndexToValue(0).toString(), QStringLiteral("0"));
    EXPECT_EQ(pairs.TextToValue(QStringLiteral("zapnuto")).toString(), QStringLiteral("1"));
    EXPECT_TRUE(pairs.IsInteger());
}

TEST_F(TypedSettings, ComboBoxesNameTheirEditor)
{
    config.AddGroup(QStringLiteral("Program"), QString());
    config.AddComboBox(QStringLiteral("Styl"), 0, QStringLiteral("Styl"), QStringLiteral("a,b"));
    EXPECT_EQ(config.GetItems(QStringLiteral("Program"), QStringLiteral("Styl"))->Editor,
              QStringLiteral("TcxComboBoxProperties"));
}

TEST_F(TypedSettings, CheckComboKeepsTheChosenItemsAsAMask)
{
    config.AddGroup(QStringLiteral("Program"), QString());
    // The default is given as text but kept as a bit mask, with bit i for choice i: "b,c" sets
    // bits 1 and 2, so Default is 2 + 4 = 6. The call still returns text.
    const QVariant chosen = config.AddCheckComboBox(QStringLiteral("Normy"), QStringLiteral("b,c"),
                                                    QStringLiteral("Normy"), QStringLiteral("a,b,c"));
    EXPECT_EQ(chosen.toString(), QStringLiteral("b,c"));
    const TKorItem *item = config.GetItems(QStringLiteral("Program"), QStringLiteral("Normy"));
    EXPECT_EQ(item->Default.toLongLong(), 6);
    EXPECT_EQ(item->Editor, QStringLiteral("TcxCheckComboBoxProperties"));

    // Writing takes the mask and not the text: 5 = 1 + 4 sets bits 0 and 2, which the next
    // declaration returns as "a,c".
    config.WriteItemValue(QStringLiteral("Program"), QStringLiteral("Normy"), 5);
    config.Reset();
    config.AddGroup(QStringLiteral("Program"), QString());
    EXPECT_EQ(config.AddCheckComboBox(QStringLiteral("Normy"), QStringLiteral("b,c"), QStringLiteral("Normy"),
                                      QStringLiteral("a,b,c")).toString(),
              QStringLiteral("a,c"));

    // A default that is not text is passed through unchanged.
    EXPECT_EQ(config.AddCheckComboBox(QStringLiteral("Maska"), 3, QStringLiteral("Maska"), QStringLiteral("a,b")).toInt(), 3);
}

TEST_F(TypedSettings, CheckComboKeepsChoicesBeyondTheThirtySecond)
{
    // With 64 choices the mask fills a whole 64-bit integer. The default picks the bits around the
    // 32-bit border, 31 and 32, and the top two, where bit 63 makes the signed value negative.
    QStringList choices;
    for (int i = 0; i < 64; ++i)
        choices << QStringLiteral("r%1").arg(i);
    const QString items = choices.join(u',');
    const QString def = QStringLiteral("r0,r31,r32,r62,r63");

    config.AddGroup(QStringLiteral("TabulkyOdolnosti"), QString());
    EXPECT_EQ(config.AddCheckComboBox(QStringLiteral("Maska"), def, QString(), items).toString(), def);
    // The ULL suffix is needed because shifting a plain int by 40 or 63 is undefined. Bits 0, 40
    // and 63 must come back as "r0,r40,r63", so the negative number has to survive the store.
    config.WriteItemValue(QStringLiteral("TabulkyOdolnosti"), QStringLiteral("Maska"),
                          QVariant::fromValue<qint64>(qint64((1ULL << 40) | (1ULL << 63) | 1ULL)));
    config.Reset();
    config.AddGroup(QStringLiteral("TabulkyOdolnosti"), QString());
    EXPECT_EQ(config.AddCheckComboBox(QStringLiteral("Maska"), def, QString(), items).toString(),
              QStringLiteral("r0,r40,r63"));
}

TEST_F(TypedSettings, ChangeProcedureRunsOnceBeforeARealChange)
{
    QStringList calls;
    // The lambda captures calls by reference, so the list is declared before the object that keeps
    // the procedure.
    TKorConfig watched(&store, [&](const QString &section, const QString &ident, const QVariant &value) {
        // Still the old value in the store while the procedure runs.
        calls << QStringLiteral("%1.%2=%3 (was %4)")
                     .arg(section, ident, value.toString())
                     .arg(store.ReadInteger(section, ident, -1));
    });
    watched.AddGroup(QStringLiteral("Program"), QString());
    watched.AddItem(QStringLiteral("Interval"), 60, QString());
    // Writing the value the item already has is no change, so the procedure stays silent.
    watched.WriteItemValue(QStringLiteral("Program"), QStringLiteral("Interval"), 60);
    EXPECT_TRUE(calls.isEmpty());
    // The text "30" differs from 60 and triggers one call. "was 60" also shows that the store
    // already held 60, since a missing entry would have read as -1.
    watched.WriteItemValue(QStringLiteral("Program"), QStringLiteral("Interval"), QStringLiteral("30"));
    EXPECT_EQ(calls, QStringList{QStringLiteral("Program.Interval=30 (was 60)")});
    // The comparison is by value and not by QVariant type: the integer 30 equals what was written
    // as the text "30", so the count stays at 1.
    watched.WriteItemValue(QStringLiteral("Program"), QStringLiteral("Interval"), 30);
    EXPECT_EQ(calls.size(), 1);
}

TEST_F(TypedSettings, PasswordsAreStoredAsHexadecimalText)
{
    // The last sample holds an unpaired surrogate, which has no valid UTF-8 form. Encoding by way
    // of UTF-8 would replace it and break the round trip, so the UTF-16 units have to survive as
    // they are.
    const QString passwords[] = {QString(), QStringLiteral("a"), QStringLiteral("Heslo123"),
                                 QStringLiteral("Příliš žluťoučký kůň \"'\\"), QString(40, u'x'),
                                 QStringLiteral("\xFFFF\xD800")};
    for (const QString &p : passwords) {
        const QString encoded = TKorConfig::EncodePassword(p);
        EXPECT_EQ(TKorConfig::DecodePassword(encoded), p);
        for (const QChar c : encoded)
            EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')) << encoded.toStdString();
        if (!p.isEmpty()) {
            // The result must also differ from the plain hexadecimal dump of the password's UTF-8
            // bytes.
            EXPECT_NE(encoded, QString::fromLatin1(p.toUtf8().toHex().toUpper()));
        }
    }

    config.AddGroup(QStringLiteral("Server"), QString());
    // The last argument marks the item as a password. With nothing stored, the default comes back
    // as readable text.
    EXPECT_EQ(config.AddItem(QStringLiteral("Heslo"), QStringLiteral("výchozí"), QStringLiteral("Heslo"), {},
                             QString(), QString(), true).toString(),
              QStringLiteral("výchozí"));
    config.WriteItemValue(QStringLiteral("Server"), QStringLiteral("Heslo"), QStringLiteral("tajné"));
    // Reading through the store shows the encoded form, while ReadItemValue decodes it, so code
    // that bypasses the list has to call DecodePassword itself.
    const QString stored = store.ReadString(QStringLiteral("Server"), QStringLiteral("Heslo"), QString());
    EXPECT_FALSE(stored.contains(QStringLiteral("tajn")));
    EXPECT_EQ(TKorConfig::DecodePassword(stored), QStringLiteral("tajné"));
    EXPECT_EQ(config.ReadItemValue(QStringLiteral("Server"), QStringLiteral("Heslo")).toString(), QStringLiteral("tajné"));
}

} // namespace
