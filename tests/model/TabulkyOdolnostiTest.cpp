/*
 * Checks the table of fire resistance rows, in which every row has a text ID and one bit of a
 * 64-bit mask. A tab-separated file of printed rows is the reference for the cells, and the
 * remaining tests cover conversion between IDs and masks, lookups, groups, closures and the
 * pairing of IDs between the two standards. Most tests read one shared constant table through
 * tables(). The GatedRoutines tests call the free functions instead, which ask a host object
 * whether the database is open and let it run the selection dialog.
 */
#include "odolnosti/TabulkyOdolnosti.h"

#include "TestMain.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The table is built on the first call and shared by the tests after that. It is const, so no test
// can change what another one sees.
const T_TabulkyOdolnosti &tables()
{
    static const T_TabulkyOdolnosti t;
    return t;
}

// Takes the exact ID of a row, including any trailing dot. A group ID such as 02.1 has no index.
// The reference points into the shared table and stays valid for the whole run.
const tRadekOdolnosti &row(const char *id)
{
    const int index = tables().IndexOfID(QString::fromUtf8(id));
    EXPECT_GE(index, 0) << id;
    return tables().Radky().at(index);
}

// Builds a mask from bit numbers 0 to 63, for example bits({1, 4}) = 2 + 16 = 18. A repeated
// number changes nothing.
quint64 bits(std::initializer_list<int> list)
{
    quint64 m = 0;
    // The 1 is widened before the shift, because the bit numbers here go past 31, where shifting
    // an int would be undefined.
    for (int b : list)
        m |= quint64(1) << b;
    return m;
}

// The printed rows: bit, ID, |placement|, seven cells, k9.
struct PrintedRow
{
    int bit;
    // The order of the members matters: printedRows fills the struct by position, with k9 ahead of
    // the cells although it is the last column of the file.
    QString id, placement, k9;
    QStringList cells;
};

// Reads the reference rows, passing over blank lines and lines that start with '#'. A line has 11
// fields: bit, ID, placement, seven cells and k9.
std::vector<PrintedRow> printedRows()
{
    std::vector<PrintedRow> rows;
    const QString text = QString::fromUtf8(readFileBytes(testDataPath("model/odolnosti-rows.tsv")));
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1Char('#')))
            continue;
        // Empty fields are kept here, unlike the empty lines above, so a row with an empty cell or
        // an empty k9 still counts 11 fields.
        const QStringList f = line.split(QLatin1Char('\t'));
        EXPECT_EQ(f.size(), 11) << line.toStdString();
        // EXPECT_EQ only records the failure and execution goes on, so the malformed line has to
        // be skipped before at(10) is reached.
        if (f.size() != 11)
            continue;
        QString placement = f.at(2);
        // Drops the bar at each end. The bars keep leading and trailing blanks visible in the
        // file, and those blanks are part of the expected text.
        placement = placement.mid(1, placement.size() - 2);
        rows.push_back({f.at(0).toInt(), f.at(1), placement, f.at(10), f.mid(3, 7)});
    }
    return rows;
}

// Fake host: the database state and the answer of the dialog.
struct FakeHost : tOdolnostiHost
{
    bool enabled = true;
    bool confirm = true;
    // Counts the dialogs, so that a test can tell a cancelled dialog from one that never opened.
    int runs = 0;
    bool DatabaseEnabled() const override { return enabled; }
    // Leaves the selection as it was passed in, so a changed result after a confirmed dialog comes
    // from the calling routine, not from the host.
    bool RunSelection(tVyberOdolnosti &) override
    {
        ++runs;
        return confirm;
    }
};

// Registers a fake host around each test. GoogleTest creates a new fixture object per test, so the
// host's settings and counter start from their defaults every time.
class GatedRoutines : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Called before and after each test, so that global tables do not carry over from one test
        // to the next.
        FreeTabulkyOdolnosti();
        SetOdolnostiHost(&host);
    }
    void TearDown() override
    {
        // The registered pointer must be cleared here, because the host is a member of the fixture
        // and is destroyed with it.
        SetOdolnostiHost(nullptr);
        FreeTabulkyOdolnosti();
    }
    FakeHost host;
};

} // namespace

// Ties the position of a row to its bit: the row at index n must carry the mask 1 << n. Reordering
// the rows would therefore change the meaning of existing masks.
TEST(ResistanceRows, EveryRowHoldsItsPrintedIdBitAndCells)
{
    const auto printed = printedRows();
    // Equal counts ensure that no row goes without a printed counterpart; the loop alone would not
    // notice an extra one.
    ASSERT_EQ(tables().Radky().size(), printed.size());
    for (const PrintedRow &p : printed) {
        SCOPED_TRACE(p.id.toStdString());
        const tRadekOdolnosti &r = tables().Radky().at(p.bit);
        EXPECT_EQ(r.ID, p.id);
        EXPECT_EQ(r.Maska, quint64(1) << p.bit);
        // The file holds the full placement, while the row keeps only its first 100 characters.
        EXPECT_EQ(r.Umisteni, p.placement.left(100));
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(r.SPB[i], p.cells.at(i)) << "SPB" << i + 1;
        EXPECT_EQ(r.k9, p.k9);
        EXPECT_EQ(r.Norma, p.id.startsWith("02") ? 2 : 4);
    }
}

TEST(ResistanceRows, EveryIdAndBitConvertBothWays)
{
    for (const PrintedRow &p : printedRows()) {
        const quint64 bit = quint64(1) << p.bit;
        EXPECT_EQ(IDNaMasku(p.id), bit) << p.id.toStdString();
        EXPECT_EQ(MaskaNaID(bit), p.id) << p.bit;
    }
}

// Each row also carries the ID and mask of its group, the mask being the bits of all the group's
// rows. For 02.3.a these are the bits 7, 8 and 9, so 128 + 256 + 512 = 896.
TEST(ResistanceRows, GroupsKeepTheirOwnIdAndMask)
{
    // A null popis means that the description is not compared for that case.
    struct Case { const char *id; int polozka; const char *polId; quint64 polMaska; const char *popis; };
    const Case cases[] = {
        {"02.1.c", 1, "02.1", bits({0, 1, 2, 3}), "Požární stěny a požární stropy, viz 8.2 a 8.3,"},
        {"02.3.a.2", 3, "02.3.a", bits({7, 8, 9}),
         "Obvodové stěny, viz 8.4.1 a 8.4.10, a) zajišťující stabilitu objektu nebo jeho části"},
        // Same item number and the same first five characters as the group above.
        {"02.3.b.", 3, "02.3.b", bits({10}),
         "Obvodové stěny, viz 8.4.1 a 8.4.10, b) nezajišťující stabilitu objektu nebo jeho části"},
        {"02.10.a.2.viz.2c", 10, "02.10.a", bits({19, 20, 21, 22, 23, 24}), nullptr},
        {"02.10.b.1", 10, "02.10.b", bits({25, 26}), nullptr},
        {"02.12.b", 12, "02.12", bits({28, 29, 30}),
         "Jednopodlažní objekty, viz 8.1.1 statický nezávislé"},
        {"04.3.a.1", 3, "04.3.a", bits({38, 39, 40}), nullptr},
        {"04.3.b.", 3, "04.3.b", bits({41}), nullptr},
        {"04.11.a.2", 11, "04.11.a", bits({51, 52, 53, 54}), nullptr},
        {"04.11.b.1.viz.2a", 11, "04.11.b", bits({55, 56, 57, 58}), nullptr},
        {"04.13.c", 13, "04.13", bits({60, 61, 62}),
         "Jednopodlažní objekty podle 9.1.4  staticky nezávislé."},
    };
    for (const Case &c : cases) {
        const tRadekOdolnosti &r = row(c.id);
        EXPECT_EQ(r.Polozka, c.polozka) << c.id;
        EXPECT_EQ(r.PolID, QString::fromUtf8(c.polId)) << c.id;
        EXPECT_EQ(r.PolMaska, c.polMaska) << c.id;
        if (c.popis) {
            EXPECT_EQ(r.Popis, QString::fromUtf8(c.popis)) << c.id;
        }
    }
}

TEST(ResistanceRows, OnlyTheListedRowsAreClosures)
{
    // Collecting the whole set catches a row wrongly marked as a closure as well as one that lost
    // its mark.
    quint64 closures = 0;
    for (const tRadekOdolnosti &r : tables().Radky()) {
        if (r.Uzaver)
            closures |= r.Maska;
    }
    EXPECT_EQ(closures, bits({4, 5, 6, 22, 23, 24, 26, 29, 35, 36, 37, 55, 56, 57, 58, 61}));
    // This check accepts the capital B, whereas IDNaMasku yields 0 for 02.1.A.
    EXPECT_TRUE(T_TabulkyOdolnosti::JeUzaver("04.13.B"));
    EXPECT_FALSE(T_TabulkyOdolnosti::JeUzaver("02.10.a.2"));   // part of a closure ID, not one
    EXPECT_FALSE(T_TabulkyOdolnosti::JeUzaver(""));
}

// The text that comes back is a normalised list: rows in bit order, without duplicates, unknown
// names or empty items. The first mask is 2^62 + 1, the bits of 04.13.c and 02.1.a.
TEST(ResistanceMasks, IdsToMaskAndBack)
{
    struct Case { const char *ids; quint64 mask; const char *back; };
    const Case cases[] = {
        {"02.1.a,04.13.c", 4611686018427387905ULL, "02.1.a,04.13.c"},
        {"04.13.c,02.1.a", 4611686018427387905ULL, "02.1.a,04.13.c"},   // back in bit order
        {"02.1", 0, ""},                       // a group has no row of its own
        {"02.1.A", 0, ""},                     // IDs match exactly
        {"nic,02.1.b,,04.4.", bits({1, 42}), "02.1.b,04.4."},
        {"02.1.b,02.1.b", bits({1}), "02.1.b"},
        {"", 0, ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(IDNaMasku(QString::fromUtf8(c.ids)), c.mask) << c.ids;
        EXPECT_EQ(MaskaNaID(c.mask), QString::fromUtf8(c.back)) << c.ids;
    }
}

TEST(ResistanceMasks, BitWithoutRowIsIgnored)
{
    // The rows occupy bits 0 to 62, which leaves bit 63 as the only one without a row.
    const quint64 bit63 = quint64(1) << 63;
    EXPECT_EQ(MaskaNaID(bit63), QString());
    EXPECT_EQ(MaskaNaID(bit63 | 1), QStringLiteral("02.1.a"));
    // Every assigned bit, and only those, comes back from the full mask.
    EXPECT_EQ(IDNaMasku(MaskaNaID(~quint64(0))), ~quint64(0) >> 1);
}

// A true result means that an answer was written, not that the row exists: a degree of 0 gives "?"
// even for an unknown ID. With a degree from 1 to 7 the ID must match a row exactly, including
// case, otherwise the result is false.
TEST(ResistanceLookup, RequiredResistanceByDegree)
{
    struct Case { const char *id; int spb; bool found; const char *value; };
    const Case cases[] = {
        {"04.1.b", 3, true, "45+"},
        {"02.3.a.3", 1, true, "15+ viz. pozn.1"},
        {"02.8.", 4, true, "*/DP3"},
        {"04.9.", 5, true, "*/DP2"},
        {"02.12.a", 5, true, "-"},
        {"04.13.c", 7, true, "-"},
        {"04.1.b", 0, true, "?"},
        {"neznámé", 0, true, "?"},      // degree 0 answers without a row
        {"04.1.b", 8, true, "?"},       // no column beyond the seventh degree
        {"04.1.b", -1, true, "?"},
        {"04.1.B", 3, false, "nezměněno"},
        {"04.1", 3, false, "nezměněno"},
    };
    for (const Case &c : cases) {
        // Set again for each case, so a failed lookup that still wrote to the output would show.
        QString value = QStringLiteral("nezměněno");
        EXPECT_EQ(tables().DejOdolnost(QString::fromUtf8(c.id), c.spb, value), c.found)
            << c.id << " " << c.spb;
        EXPECT_EQ(value, QString::fromUtf8(c.value)) << c.id << " " << c.spb;
    }
}

// Field names ignore case (k9 and K9, spb7, polid), while row IDs do not. Numbers come back as
// decimal text and flags as "True" or "False". An unknown field still succeeds with an empty
// value, so true only confirms that the row was found.
TEST(ResistanceLookup, RowDataAndNamedFields)
{
    // A null umisteni leaves the placement unchecked. The PolMaska expected for 04.13.c is 2^60 +
    // 2^61 + 2^62, the three rows of group 04.13.
    struct Case { const char *id; const char *field; const char *umisteni; const char *value; };
    const Case cases[] = {
        {"02.3.b.", "", " bez ohledu na podlaží", ""},
        {"02.4.", "Umisteni", "Nosné konstrukce střech ", "Nosné konstrukce střech "},
        {"04.1.a", "k9", "a) v podzemních podlažích", "1,3"},
        {"04.1.a", "spb7", "a) v podzemních podlažích", "180/DP1"},
        {"04.11.a.2", "K9", "  2) ostatních šachet instalačních,výtahových ap.", ""},
        {"02.2.a", "Uzaver", "a) v podzemních podlažích", "True"},
        {"02.1.a", "Uzaver", "a) v podzemních podlažích", "False"},
        {"04.13.c", "Maska", nullptr, "4611686018427387904"},
        {"04.13.c", "polid", nullptr, "04.13"},
        {"04.13.c", "Norma", nullptr, "4"},
        {"04.13.c", "Polozka", nullptr, "13"},
        {"04.13.c", "PolMaska", nullptr, "8070450532247928832"},
        {"02.1.a", "Neexistuje", "a) v podzemních podlažích", ""},
    };
    for (const Case &c : cases) {
        QString popis, umisteni, value;
        ASSERT_TRUE(tables().DejData(QString::fromUtf8(c.id), QString::fromUtf8(c.field), popis,
                                     umisteni, value)) << c.id;
        if (c.umisteni) {
            EXPECT_EQ(umisteni, QString::fromUtf8(c.umisteni)) << c.id;
        }
        EXPECT_EQ(value, QString::fromUtf8(c.value)) << c.id << " " << c.field;
    }
}

TEST(ResistanceLookup, LongPlacementIsCutToTheFieldWidth)
{
    QString popis, umisteni, value;
    ASSERT_TRUE(tables().DejData("02.12.c", "", popis, umisteni, value));
    EXPECT_EQ(umisteni.size(), 100);
    EXPECT_TRUE(umisteni.startsWith("c) svislé požární pásy v obvodových stěnách"));
}

// A group ID, a wrong case, an empty ID and an unknown one all fail alike.
TEST(ResistanceLookup, UnknownIdLeavesOutputsAlone)
{
    for (const char *id : {"02.1", "02.1.A", "", "99.1.a"}) {
        QString popis = "p", umisteni = "u", value = "v";
        EXPECT_FALSE(tables().DejData(QString::fromUtf8(id), "ID", popis, umisteni, value)) << id;
        // Joining the three markers checks all the outputs at once; a write to any of them would
        // break "puv".
        EXPECT_EQ(popis + umisteni + value, QStringLiteral("puv")) << id;
    }
}

// The whole ID must match one side of a pair, and the other side is returned in its stored
// spelling: 02.3.B. gives 04.3.b. with a small letter. An ID without a pair gives an empty string.
TEST(ResistancePairs, CompatibleIdsBothWays)
{
    struct Case { const char *id; const char *other; };
    const Case cases[] = {
        {"02.8.", "04.9."},
        {"04.9.", "02.8."},
        {"02.9", "04.10"},
        {"02.1", "04.1"},
        {"02.3.B.", "04.3.b."},         // lookups ignore case
        {"02.10.a.2.viz.2a", "04.11.b.1.viz.2a"},
        {"04.11.b.1.viz.2c", "02.10.a.2.viz.2c"},
        {"02.12.c", "04.13.c"},
        {"04.8.", ""},                  // no counterpart in table 12
        {"02.10.b.1", ""},
        {"02.10.a", ""},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tables().ConvertID(QString::fromUtf8(c.id)), QString::fromUtf8(c.other)) << c.id;
}

TEST(ResistancePairs, EveryPairNamesRowsOrGroupsOfBothTables)
{
    // Holds row and group IDs together. They can differ by just a trailing dot, as the row 02.4.
    // does from a group-style 02.4, so the pairs must be spelled exactly.
    std::set<QString> known;
    for (const tRadekOdolnosti &r : tables().Radky())
        known.insert(r.ID);
    for (const tSkupinaOdolnosti &s : tables().Skupiny())
        known.insert(s.ID);
    for (const QString &pair : tables().Shody()) {
        const QStringList sides = pair.split('=');
        // Both sides must be present before at(1) is read below.
        ASSERT_EQ(sides.size(), 2) << pair.toStdString();
        EXPECT_TRUE(known.count(sides.at(0))) << pair.toStdString();
        EXPECT_TRUE(known.count(sides.at(1))) << pair.toStdString();
        // A pair has to cross from one standard to the other, never stay within the same one.
        EXPECT_NE(NormaZID(sides.at(0)), NormaZID(sides.at(1))) << pair.toStdString();
        // A row pairs with a row, a group with a group.
        EXPECT_EQ(tables().IndexOfID(sides.at(0)) >= 0, tables().IndexOfID(sides.at(1)) >= 0)
            << pair.toStdString();
    }
}

// The first part must be exactly 02 or 04, otherwise both numbers are 0: 4.1 gives item 0 although
// a 1 follows the dot. With a valid prefix, a missing or non-numeric item gives 0 and the standard
// is still returned.
TEST(ResistanceIds, StandardAndItemFromId)
{
    struct Case { const char *id; int norma; int polozka; };
    const Case cases[] = {
        {"02.10.a.1", 2, 10},
        {"02.4.", 2, 4},
        {"02.4", 2, 4},
        {"04.11.b.1.viz.2a", 4, 11},
        {"04.13", 4, 13},
        {"11.a", 0, 0},
        {"4.1", 0, 0},
        {"02", 2, 0},
        {"02.x.a", 2, 0},
        {"", 0, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(NormaZID(QString::fromUtf8(c.id)), c.norma) << c.id;
        EXPECT_EQ(PolozkaZID(QString::fromUtf8(c.id)), c.polozka) << c.id;
    }
}

TEST(ResistanceTree, NodeTexts)
{
    const auto &groups = tables().Skupiny();
    // The explicit return type makes this return a reference into the table instead of a copy. An
    // unknown ID is reported and the first group stands in, since a reference must refer to
    // something.
    auto group = [&groups](const char *id) -> const tSkupinaOdolnosti & {
        for (const tSkupinaOdolnosti &s : groups) {
            if (s.ID == QString::fromUtf8(id))
                return s;
        }
        ADD_FAILURE() << id;
        return groups.front();
    };
    // The node text is the item number followed by the description, but not always word for word:
    // in 04.13 the two blanks inside the row's Popis appear as " - bod " in the node.
    EXPECT_EQ(group("02.1").Text, QStringLiteral("1  Požární stěny a požární stropy, viz 8.2 a 8.3,"));
    EXPECT_EQ(group("02.3.a").Text,
              QStringLiteral("3 \ta) Obvodové stěny, viz 8.4.1 a 8.4.10, - bod "
                             "a) zajišťující stabilitu objektu nebo jeho části"));
    EXPECT_EQ(group("04.13").Text,
              QStringLiteral("13  Jednopodlažní objekty podle 9.1.4 - bod staticky nezávislé."));
    // Tree rows show the whole placement, trimmed.
    EXPECT_EQ(group("02.3.b").Texty, QStringList{"bez ohledu na podlaží"});
    // The tree text is not cut at 100 characters, unlike the placement stored in a row.
    EXPECT_EQ(group("04.13").Texty.at(2).size(), 118);
}

// With the database closed, each routine must return false and leave its arguments untouched; with
// it open, the same calls succeed.
TEST_F(GatedRoutines, AnswerOnlyWhileTheDatabaseIsOpen)
{
    for (bool enabled : {false, true}) {
        host.enabled = enabled;
        QString popis = "p", umisteni = "u", value = "v";
        EXPECT_EQ(DejDataOdolnosti("02.1.a", "SPB1", popis, umisteni, value), enabled);
        EXPECT_EQ(value, enabled ? QStringLiteral("30DP1") : QStringLiteral("v"));

        QString odolnost = "v";
        EXPECT_EQ(DejPozadovanouOdolnost("04.1.b", 3, odolnost), enabled);
        EXPECT_EQ(odolnost, enabled ? QStringLiteral("45+") : QStringLiteral("v"));

        QString ids = "02.1.a";
        EXPECT_EQ(VyberPouzitiOdolnosti(ids, tzNormaAll, true, false), enabled);
        // 02.2.a is a closure row, hidden when constructions are edited.
        quint64 mask = bits({1, 4});
        EXPECT_EQ(EditUseMask(mask, tzNormaAll, true, false), enabled);
        EXPECT_EQ(mask, enabled ? bits({1}) : bits({1, 4}));
    }
    // Masks and IDs need no database.
    host.enabled = false;
    EXPECT_EQ(IDNaMasku("02.1.b"), quint64(2));
}

// The inputs hold parts that a conversion would lose, namely the unknown name "nic" and bit 63
// without a row. Writing back a converted value after a cancel would therefore be noticed.
TEST_F(GatedRoutines, CancelledDialogKeepsTheCallersData)
{
    host.confirm = false;
    QString ids = "02.1.a,nic";
    EXPECT_FALSE(VyberPouzitiOdolnosti(ids, tzNormaAll, true, false));
    EXPECT_EQ(ids, QStringLiteral("02.1.a,nic"));
    quint64 mask = bits({0, 5, 63});
    EXPECT_FALSE(EditUseMask(mask, tzPouziti, true, false));
    EXPECT_EQ(mask, bits({0, 5, 63}));
    // Both calls did open the dialog, so the two false results come from the cancel and not from
    // an earlier refusal.
    EXPECT_EQ(host.runs, 2);
}

TEST_F(GatedRoutines, NoDialogWithoutAHost)
{
    // Removes the host that SetUp registered. Without one the routine returns false and keeps the
    // caller's IDs, instead of calling through a null pointer.
    SetOdolnostiHost(nullptr);
    QString ids = "02.1.a";
    EXPECT_FALSE(VyberPouzitiOdolnosti(ids, tzNormaAll, true, false));
    EXPECT_EQ(ids, QStringLiteral("02.1.a"));
}
