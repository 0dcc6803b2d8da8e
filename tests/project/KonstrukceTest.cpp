/*
 * Checks the construction and closure tables of a project without opening one: a fake host answers
 * what the project would. A row gets its values between Append and Post; posting asks the host
 * when a compartment has changed and fills in the building, the degree and the required
 * resistance. UpdateSPB and UpdateSPBu later judge the declared resistance against the required
 * one and write the verdict. The remaining tests cover copying, deleting, the pick window, the
 * stored stream and the grid, each starting from rows posted in this way.
 */
#include "DataFile.h"
#include "KonstrukceProjektu.h"
#include "KonstrukceTable.h"
#include "KonstrukceVyhodnoceni.h"
#include "Errors.h"
#include "Packing.h"
#include "odolnosti/TabulkyOdolnosti.h"

#include <QDate>
#include <QDateTime>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// A belongs to BudA and B to BudB; other identifiers are unknown to the fake host.
const QString A = QStringLiteral("{AAAAAAAA-0000-0000-0000-000000000001}");
const QString B = QStringLiteral("{BBBBBBBB-0000-0000-0000-000000000002}");
const QString BudA = QStringLiteral("{B0000000-0000-0000-0000-00000000000A}");
const QString BudB = QStringLiteral("{B0000000-0000-0000-0000-00000000000B}");

// Compartments A (degree II, building BudA) and B (degree IV, BudB); the
// requirement rows "02.1.a" and "02.3.b" with a text per degree.
class FakeHost : public IKonstrukceHost
{
public:
    // With false, posting leaves building, degree and requirement as they were entered. The
    // evaluation tests use this to see the work of the evaluation alone.
    bool tracking = true;
    // Counts the notices after posting; a test compares it to see whether anything was posted at
    // all.
    int posted = 0;
    bool SledovaniZmen() const override { return tracking; }
    // For an unknown compartment it returns false and leaves budova untouched, so the row keeps
    // the building it had.
    bool BudovaUseku(const QString &pu, QString &budova) const override
    {
        if (pu == A)
            budova = BudA;
        else if (pu == B)
            budova = BudB;
        else
            return false;
        return true;
    }
    int MaxSPB(const QString &pu, const QString &pu2) const override
    {
        // A compartment the host does not know has degree 0, so the known one of a pair wins: an
        // empty PU with B gives 4, and two unknown ones give 0.
        auto spb = [](const QString &g) { return g == A ? 2 : g == B ? 4 : 0; };
        return std::max(spb(pu), spb(pu2));
    }
    bool PozadovanaOdolnost(const QString &tabID, int spb, QString &odolnost) const override
    {
        // Checked before the row's identifier, so outside the degrees 1 to 7 even an unknown row
        // is answered with "?".
        if (spb < 1 || spb > 7) {
            odolnost = QStringLiteral("?");
            return true;
        }
        if (tabID == QLatin1String("02.1.a")) {
            // Fifteen minutes per degree, so that a test can tell the degree from the text: degree
            // 2 gives "30DP1" and degree 4 gives "60DP1".
            odolnost = QStringLiteral("%1DP1").arg(spb * 15);
            return true;
        }
        if (tabID == QLatin1String("02.3.b")) {
            odolnost = QStringLiteral("EW %1 DP3").arg(spb * 15);
            return true;
        }
        // The row is unknown: odolnost is not written and the caller keeps the text it has.
        return false;
    }
    void PoZapisu(tKonstrukceTable &) override { ++posted; }
};

// Sets the values in one edit and posts once, so the posting event sees them together in whatever
// order the map yields them. The returned index is the row's position in the whole table, not in a
// filtered view.
int addRow(tKonstrukceTable &t, const QVariantMap &values)
{
    const int row = t.Append();
    for (auto it = values.begin(); it != values.end(); ++it)
        t.SetValue(row, it.key(), it.value());
    t.Post();
    return row;
}

// A value that was never set reads as an empty string here, so a test that must tell the two apart
// asks Value directly.
QString s(const tKonstrukceTable &t, int row, const char *field)
{
    return t.Value(row, QLatin1String(field)).toString();
}

// --- the verdict -------------------------------------------------------------------

struct VerdictCase
{
    // Becomes part of the test's name, where googletest allows letters, digits and underscores.
    const char *name;
    const char *required;
    const char *declared;
    const char *verdict;
};

class Verdict : public ::testing::TestWithParam<VerdictCase> {};

// Two things are compared. The declared minutes must reach the required ones, and where a DP class
// is required, the declared class must have the same number or a lower one: DP3 is met by DP1, DP2
// by DP1 but not by DP3. A required class with none declared is not met.
TEST_P(Verdict, RequiredAgainstDeclaredResistance)
{
    const VerdictCase c = GetParam();
    EXPECT_EQ(VyhodnotOdolnost(QString::fromUtf8(c.required), QString::fromUtf8(c.declared)),
              QString::fromUtf8(c.verdict));
}

// The special signs: "*" asks for no minutes but still needs a number to be declared, and the 1 of
// "EI DP1" does not count as one. "-" is refused whatever is declared, even nothing. "15+" looks
// at minutes alone, and a required "?" counts as zero, so "EI 5" passes. Otherwise a declaration
// without minutes gives "?".
INSTANTIATE_TEST_SUITE_P(EdgeCases, Verdict, ::testing::Values(
    VerdictCase{"dp1_met", "30DP1", "REI 45 DP1", "vyhovuje"},
    VerdictCase{"dp1_wrong_class", "30DP1", "REI 45 DP2", "NELZE POUŽÍT!!!"},
    VerdictCase{"dp1_too_short", "30DP1", "REI 15 DP1", "NELZE POUŽÍT!!!"},
    VerdictCase{"dp3_by_dp1", "15DP3", "EI 15 DP1", "vyhovuje"},
    VerdictCase{"dp3_by_dp2", "15DP3", "EI 15 DP2", "vyhovuje"},
    VerdictCase{"dp3_by_dp3", "15DP3", "EI 20 DP3", "vyhovuje"},
    VerdictCase{"dp3_without_class", "15DP3", "EI 30", "NELZE POUŽÍT!!!"},
    VerdictCase{"dp2_by_dp3", "15DP2", "EI 30 DP3", "NELZE POUŽÍT!!!"},
    VerdictCase{"dp2_by_dp1", "15DP2", "EI 30 DP1", "vyhovuje"},
    VerdictCase{"plus_means_minutes_only", "15+", "EI 15", "vyhovuje"},
    VerdictCase{"plus_too_short", "15+", "EI 10", "NELZE POUŽÍT!!!"},
    VerdictCase{"note_after_blank", "15 pouze v 1.NP", "EI 15", "vyhovuje"},
    VerdictCase{"note_after_blank_short", "45 pouze v 1.NP", "EI 30", "NELZE POUŽÍT!!!"},
    VerdictCase{"star_slash_dp3", "*/DP3", "EI 5 DP3", "vyhovuje"},
    VerdictCase{"star_slash_dp3_no_class", "*/DP3", "EI 60", "NELZE POUŽÍT!!!"},
    VerdictCase{"star_alone", "*", "EI 1", "vyhovuje"},
    VerdictCase{"star_no_number", "*", "EI DP1", "?"},
    VerdictCase{"dash_whatever", "-", "REI 180 DP1", "NELZE POUŽÍT!!!"},
    VerdictCase{"dash_no_number", "-", "", "NELZE POUŽÍT!!!"},
    VerdictCase{"declared_letters_only", "30", "REW", "?"},
    VerdictCase{"declared_empty", "30", "", "?"},
    VerdictCase{"required_unknown_is_zero", "?", "EI 5", "vyhovuje"},
    // Letters and blanks around the minutes: cut after trimming, so the
    // requirement stays 30 minutes.
    VerdictCase{"letters_before_minutes", "REI 30 DP1", "REI 15 DP1", "NELZE POUŽÍT!!!"},
    VerdictCase{"letters_before_minutes_met", "REI 30 DP1", "REI 30 DP1", "vyhovuje"},
    VerdictCase{"letters_blank_minutes_class", "EW 45 DP3", "EW 30 DP3", "NELZE POUŽÍT!!!"}),
    [](const auto &info) { return std::string(info.param.name); });

// The comparison is exact, including case. A text that is not one of the three belongs to the
// user, and the evaluation below leaves it in place.
TEST(Verdict, OnlyTheThreeVerdictsAreOurs)
{
    EXPECT_TRUE(JeVerdikt(QStringLiteral("vyhovuje")));
    EXPECT_TRUE(JeVerdikt(QStringLiteral("NELZE POUŽÍT!!!")));
    EXPECT_TRUE(JeVerdikt(QStringLiteral("?")));
    EXPECT_FALSE(JeVerdikt(QStringLiteral("Vyhovuje")));
    EXPECT_FALSE(JeVerdikt(QStringLiteral("posoudí statik")));
}

// --- names and derived fields ------------------------------------------------------

TEST(KonstrukceNames, DegreeNamesBothWays)
{
    // The index is the degree. Names are read back whatever their case, while a degree out of
    // range gives "-" and an unknown name gives 0, so neither direction reports an error.
    const QStringList names{"-", "I", "II", "III", "IV", "V", "VI", "VII"};
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(NazevSPB(i), names[i]);
        EXPECT_EQ(SPBzNazvu(names[i].toLower()), i);
    }
    EXPECT_EQ(NazevSPB(8), "-");
    EXPECT_EQ(NazevSPB(-1), "-");
    EXPECT_EQ(SPBzNazvu("VIII"), 0);
    EXPECT_EQ(SPBzNazvu(""), 0);
}

// Posting derives both fields even without a host. TabCSN joins the norm to the identifier,
// "02.1.a" with norm 2 becoming "02/12/1.a"; an identifier of another shape, such as "bez", is
// passed on unchanged. TabNazev is the description and the place with a blank between them.
TEST(KonstrukceNames, DerivedFieldsOfARow)
{
    struct Case { const char *id; int norma; const char *csn; };
    const Case cases[] = {{"02.1.a", 2, "02/12/1.a"}, {"04.3.a.1", 4, "04/10/3.a.1"}, {"bez", 2, "bez"}, {"", 4, ""}};
    tKonstrukceTable t(false);
    for (const Case &c : cases) {
        const int r = addRow(t, {{"TabID", c.id}, {"TabNorma", c.norma}, {"TabPopis", "Stěny"}, {"TabUmisteni", "v 1.NP"}});
        EXPECT_EQ(s(t, r, "TabCSN"), QLatin1String(c.csn)) << c.id;
        EXPECT_EQ(s(t, r, "TabNazev"), "Stěny v 1.NP");
    }
}

// --- local IDs ---------------------------------------------------------------------

TEST(KonstrukceIds, AppendedInALoopAreStrictlyIncreasing)
{
    tKonstrukceTable t(false);
    // Starting at 0 also demands that the first ID be positive. So many rows in a tight loop can
    // fall into one tick of a clock, and their IDs must differ all the same.
    qint64 last = 0;
    for (int i = 0; i < 2000; ++i) {
        const int r = t.Append();
        t.Post();
        EXPECT_GT(t.UqID(r), last);
        last = t.UqID(r);
    }
}

TEST(KonstrukceIds, NewIdIsAboveEveryIdOfTheTable)
{
    // A table from a machine whose clock ran ahead.
    tKonstrukceTable t(false);
    const int r = t.Append();
    // Far above any ID of the present time, so the next one can pass the comparison only if it is
    // taken from the largest ID in the table.
    t.SetValue(r, "uqID", Q_INT64_C(0x7000000000000000));
    t.Post();
    const int n = t.Append();
    EXPECT_GT(t.UqID(n), Q_INT64_C(0x7000000000000000));
}

// --- the posting event -------------------------------------------------------------

struct PostCase
{
    const char *name;
    QString pu, pu2;
    bool tracking;
    // What the three derived fields must hold after posting. "puvodni", "x" and "y" are the texts
    // the test put in first, so they show a field that was left alone.
    const char *objekt, *spb, *odolnost;
};

class Posting : public ::testing::TestWithParam<PostCase> {};

// The row enters with marker texts in the derived fields, which makes visible what posting
// overwrites and what it keeps.
TEST_P(Posting, CompartmentChangeFillsBuildingDegreeAndRequirement)
{
    const PostCase c = GetParam();
    FakeHost host;
    tKonstrukceTable t(true);
    t.SetHost(&host);
    host.tracking = c.tracking;
    const int r = addRow(t, {{"TabID", "02.1.a"}, {"Objekt", "puvodni"}, {"TabSPB", "x"}, {"TabOdolnost", "y"},
                             {"PU", c.pu}, {"PU2", c.pu2}});
    EXPECT_EQ(s(t, r, "Objekt"), QLatin1String(c.objekt));
    EXPECT_EQ(s(t, r, "TabSPB"), QLatin1String(c.spb));
    EXPECT_EQ(s(t, r, "TabOdolnost"), QString::fromUtf8(c.odolnost));
    // The notice after posting comes even when tracking is off; only the derived fields depend on
    // tracking.
    EXPECT_EQ(host.posted, 1);
}

// Building and degree come from different places. The building follows PU alone, so with just the
// second compartment set it stays "puvodni" while the degree is already IV from B. An unknown
// compartment and a sample row have degree 0, which gives "-" and "?".
INSTANTIATE_TEST_SUITE_P(Cases, Posting, ::testing::Values(
    PostCase{"compartment_a", A, "", true, "{B0000000-0000-0000-0000-00000000000A}", "II", "30DP1"},
    PostCase{"higher_of_two", A, B, true, "{B0000000-0000-0000-0000-00000000000A}", "IV", "60DP1"},
    PostCase{"second_only", "", B, true, "puvodni", "IV", "60DP1"},
    PostCase{"unknown_compartment_keeps_building", "{NEZNAMY}", "", true, "puvodni", "-", "?"},
    PostCase{"sample_row", "- vzor -", "", true, "puvodni", "-", "?"},
    PostCase{"tracking_off", A, B, false, "puvodni", "x", "y"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Posting, OnlyAChangedCompartmentRecomputes)
{
    FakeHost host;
    tKonstrukceTable t(true);
    t.SetHost(&host);
    const int r = addRow(t, {{"TabID", "02.1.a"}, {"PU", A}});
    // Neither compartment changes in this posting, so a requirement typed by hand is not
    // overwritten.
    t.SetAndPost(r, "TabOdolnost", "vlastní");
    EXPECT_EQ(s(t, r, "TabOdolnost"), "vlastní");
    // Changing PU2 of a closure recomputes from the higher degree.
    t.SetAndPost(r, "PU2", B);
    EXPECT_EQ(s(t, r, "TabSPB"), "IV");
    EXPECT_EQ(s(t, r, "TabOdolnost"), "60DP1");
    // A requirement row unknown to the tables keeps the required text.
    t.SetAndPost(r, "TabID", "99.x");
    t.SetAndPost(r, "PU2", QString());
    // With A alone the degree drops from 4 to 2. The degree is written even though the host knows
    // no requirement for "99.x", so the text of the earlier degree remains beside it.
    EXPECT_EQ(s(t, r, "TabSPB"), "II");
    EXPECT_EQ(s(t, r, "TabOdolnost"), "60DP1");
}

TEST(Posting, CancelledInsertLeavesNoRow)
{
    tKonstrukceTable t(false);
    t.Append();
    t.Cancel();
    EXPECT_EQ(t.Count(), 0);
}

// --- copying and deleting ------------------------------------------------------------

class KonstrukceOps : public ::testing::Test
{
protected:
    // Leaves three constructions, samples at 0 and 1 and the wall of A at 2, and two closures
    // between A and B, one from each side. Only the first sample has an identifier the host knows.
    void SetUp() override
    {
        p.tbKonstrukce.SetHost(&host);
        p.tbUzavery.SetHost(&host);
        vzor1 = addRow(p.tbKonstrukce, {{"FullNazev", "Příčka"}, {"PU", kVzor}, {"Objekt", kVzor}, {"TabID", "02.1.a"}});
        vzor2 = addRow(p.tbKonstrukce, {{"FullNazev", "Strop"}, {"PU", kVzor}, {"Objekt", kVzor}});
        addRow(p.tbKonstrukce, {{"FullNazev", "Stěna A"}, {"PU", A}});
        addRow(p.tbUzavery, {{"FullNazev", "Dveře A-B"}, {"PU", A}, {"PU2", B}});
        addRow(p.tbUzavery, {{"FullNazev", "Dveře B-A"}, {"PU", B}, {"PU2", A}});
    }
    // Count and Value go over the whole table whatever its filter, so rows that the grid hides are
    // found too.
    QStringList names(const tKonstrukceTable &t, const QString &pu)
    {
        QStringList n;
        for (int r = 0; r < t.Count(); ++r)
            if (s(t, r, "PU") == pu)
                n << s(t, r, "FullNazev");
        return n;
    }
    // Declared before p, so the host outlives the tables that were given its address.
    FakeHost host;
    tKonstrukceProjektu p;
    int vzor1 = -1, vzor2 = -1;
};

TEST_F(KonstrukceOps, CopyOfTheSampleRowsGetsNewIdsAndTheCompartment)
{
    const QSet<qint64> before{p.tbKonstrukce.UqID(0), p.tbKonstrukce.UqID(1), p.tbKonstrukce.UqID(2)};
    // The second and third lists belong together by position: PU gets B, TabSPB "-" and
    // TabOdolnost "?". The empty last argument stands for all rows of the source, which is written
    // out here instead of using kVzor. The result holds the IDs of the new rows.
    const QList<qint64> ids = p.tbKonstrukce.CopyData(QStringLiteral("- VZOR -"), {B, "-", "?"},
                                                      {"PU", "TabSPB", "TabOdolnost"}, QString());
    ASSERT_EQ(ids.size(), 2);
    EXPECT_EQ(names(p.tbKonstrukce, B), (QStringList{"Příčka", "Strop"}));
    EXPECT_EQ(names(p.tbKonstrukce, kVzor), (QStringList{"Příčka", "Strop"}));
    for (qint64 id : ids) {
        EXPECT_FALSE(before.contains(id));
        const int r = p.tbKonstrukce.RowOfUqID(id);
        EXPECT_EQ(s(p.tbKonstrukce, r, "PU"), B);
        // The compartment changed while posting: its degree and requirement follow.
        EXPECT_EQ(s(p.tbKonstrukce, r, "TabSPB"), "IV");
    }
    // The first copy has the identifier "02.1.a", which for the degree 4 of B gives 60 minutes.
    // The "-" and "?" handed to the copy are thus just starting values that posting replaces where
    // the host has an answer.
    EXPECT_EQ(s(p.tbKonstrukce, p.tbKonstrukce.RowOfUqID(ids[0]), "TabOdolnost"), "60DP1");
}

// When IDs are listed they choose the rows and the source is left empty: a sample and a row of A
// are copied together. Blanks around the commas do no harm, and an ID without a row is passed
// over, so the result can be shorter than the list.
TEST_F(KonstrukceOps, CopyOfListedIdsSkipsTheMissingOnes)
{
    const QString list = QStringLiteral("%1, 12345,%2").arg(p.tbKonstrukce.UqID(vzor2)).arg(p.tbKonstrukce.UqID(2));
    const QList<qint64> ids = p.tbKonstrukce.CopyData(QString(), {B}, {"PU"}, list);
    EXPECT_EQ(ids.size(), 2);
    EXPECT_EQ(names(p.tbKonstrukce, B), (QStringList{"Strop", "Stěna A"}));
}

TEST_F(KonstrukceOps, PastedClosuresLoseTheSecondCompartment)
{
    // The rows of A are those with A in PU, so the closure from B to A is not copied. Without
    // clearing PU2 the copy would name B on both of its sides.
    p.CopyUzavery(A, B, QString());
    ASSERT_EQ(names(p.tbUzavery, B), (QStringList{"Dveře B-A", "Dveře A-B"}));
    // Copies go to the end of the table, so the last row is the pasted one.
    EXPECT_EQ(s(p.tbUzavery, p.tbUzavery.Count() - 1, "PU2"), "");
}

// The filter on A hides both samples, yet the copy finds them. The view then shows three rows: the
// wall that was there and the two copies.
TEST_F(KonstrukceOps, CopyKeepsTheFilterAndSeesHiddenRows)
{
    p.FiltrujUsek(A);
    ASSERT_EQ(p.tbKonstrukce.rowCount(), 1);
    p.CopyMaterial(kVzor, A, QString());
    EXPECT_EQ(p.tbKonstrukce.Filter().value, A);
    EXPECT_EQ(p.tbKonstrukce.rowCount(), 3);
}

// Rows are chosen by their first compartment. After both deletions the closure from B to A is
// still there, which is why the project still has constructions while its samples are gone.
TEST_F(KonstrukceOps, DeleteDataRemovesTheCompartmentsRowsOfBothTables)
{
    ASSERT_TRUE(p.JeVzor());
    p.DeleteData(A);
    EXPECT_TRUE(names(p.tbKonstrukce, A).isEmpty());
    EXPECT_TRUE(names(p.tbUzavery, A).isEmpty());
    // The closure of B that names A as its second compartment stays.
    EXPECT_EQ(names(p.tbUzavery, B), (QStringList{"Dveře B-A"}));
    EXPECT_EQ(names(p.tbKonstrukce, kVzor).size(), 2);
    p.DeleteData(kVzor);
    EXPECT_FALSE(p.JeVzor());
    EXPECT_TRUE(p.HasKonstrukce());
}

// The index is the position in the list given, so A in second place gets 1. A row whose
// compartment is not listed gets -1, as the sample does.
TEST_F(KonstrukceOps, IndexOfTheCompartmentForReports)
{
    p.tbKonstrukce.UpdateIndexPU({B, A});
    EXPECT_EQ(p.tbKonstrukce.Value(vzor1, "IndexPU").toInt(), -1);
    EXPECT_EQ(p.tbKonstrukce.Value(2, "IndexPU").toInt(), 1);
}

// --- the database window's rows ------------------------------------------------------

class KonstrukcePick : public KonstrukceOps
{
protected:
    // The procedure is static and so shared by all projects. Leaving it set would hand the next
    // test a lambda whose captured locals no longer exist.
    void TearDown() override { tKonstrukceProjektu::SetPickProc({}); }
};

// The window gets a table in memory and reports by its return value whether the user accepted. The
// fields it leaves out are completed by NewMaterial and by posting: a sample has no compartment
// and therefore no degree.
TEST_F(KonstrukcePick, NewRowFromTheProjectPageIsASampleRow)
{
    tKonstrukceProjektu::SetPickProc([](tMemTable &vt, tZadani, bool, bool, bool) {
        const int r = vt.Append();
        vt.SetValue(r, "FullNazev", "Sádrokarton");
        vt.SetValue(r, "TabID", "02.1.a");
        return true;
    });
    const int before = p.tbKonstrukce.Count();
    ASSERT_TRUE(p.NewMaterial(false, tzNormaAll, true, 0, kVzor, false, true));
    ASSERT_EQ(p.tbKonstrukce.Count(), before + 1);
    // New rows are appended, so the old count is the index of the new one.
    const int r = before;
    EXPECT_EQ(s(p.tbKonstrukce, r, "FullNazev"), "Sádrokarton");
    EXPECT_EQ(s(p.tbKonstrukce, r, "PU"), kVzor);
    EXPECT_EQ(s(p.tbKonstrukce, r, "Objekt"), kVzor);
    EXPECT_EQ(s(p.tbKonstrukce, r, "TabSPB"), "-");
    EXPECT_EQ(s(p.tbKonstrukce, r, "TabOdolnost"), "?");
}

// The last argument names the row to edit. The window sees a copy of it as row 0, and on
// acceptance the values go back into that row, which keeps its ID and its place.
TEST_F(KonstrukcePick, EditingASampleRowRewritesTheSameRow)
{
    QString seen;
    tKonstrukceProjektu::SetPickProc([&seen](tMemTable &vt, tZadani, bool, bool, bool) {
        seen = vt.Value(0, "FullNazev").toString();
        vt.SetValue(0, "FullNazev", "Příčka nová");
        return true;
    });
    const int before = p.tbKonstrukce.Count();
    const qint64 id = p.tbKonstrukce.UqID(vzor1);
    ASSERT_TRUE(p.NewMaterial(true, tzNormaAll, false, 0, kVzor, false, false, vzor1));
    EXPECT_EQ(seen, "Příčka");
    EXPECT_EQ(p.tbKonstrukce.Count(), before);
    EXPECT_EQ(s(p.tbKonstrukce, vzor1, "FullNazev"), "Příčka nová");
    EXPECT_EQ(p.tbKonstrukce.UqID(vzor1), id);
}

// The window has already appended a row when it is cancelled, so the test shows that its table is
// separate. Comparing the saved bytes also catches a change in a field nobody thought of checking.
TEST_F(KonstrukcePick, CancelledWindowChangesNothing)
{
    tKonstrukceProjektu::SetPickProc([](tMemTable &vt, tZadani, bool, bool, bool) {
        vt.Append();
        return false;
    });
    const QByteArray before = p.tbKonstrukce.SaveToBytes();
    EXPECT_FALSE(p.NewMaterial(false, tzNormaAll, false, 2, A, false, true));
    EXPECT_EQ(p.tbKonstrukce.SaveToBytes(), before);
}

// --- evaluation of the rows -------------------------------------------------------

TEST(Evaluation, ConstructionRowsForTheCompartmentsDegree)
{
    FakeHost host;
    tKonstrukceTable t(false);
    t.SetHost(&host);
    // Tracking is off, so the degree and the requirement can come from UpdateSPB alone.
    host.tracking = false;
    const int ok = addRow(t, {{"TabID", "02.1.a"}, {"FullOdolnost", "REI 45 DP1"}});
    const int kratka = addRow(t, {{"TabID", "02.1.a"}, {"FullOdolnost", "REI 15 DP1"}});
    const int vlastni = addRow(t, {{"TabID", "02.1.a"}, {"FullOdolnost", "REI 15 DP1"}, {"Vyhodnoceni", "posoudí statik"}});
    const int neznama = addRow(t, {{"TabID", "99.z"}, {"FullOdolnost", "REI 15"}, {"TabOdolnost", "puvodni"}});
    // Degree 0 means that no degree is known yet, and no verdict is given.
    UpdateSPB(t, 0);
    EXPECT_EQ(s(t, ok, "Vyhodnoceni"), "");
    // Degree 2 requires "30DP1": 45 minutes pass, 15 do not. The user's own text stays. The row
    // unknown to the host keeps its requirement "puvodni" and gets no verdict, since there is
    // nothing to compare it with.
    UpdateSPB(t, 2);
    EXPECT_EQ(s(t, ok, "TabSPB"), "II");
    EXPECT_EQ(s(t, ok, "TabOdolnost"), "30DP1");
    EXPECT_EQ(s(t, ok, "Vyhodnoceni"), "vyhovuje");
    EXPECT_EQ(s(t, kratka, "Vyhodnoceni"), "NELZE POUŽÍT!!!");
    EXPECT_EQ(s(t, vlastni, "Vyhodnoceni"), "posoudí statik");
    EXPECT_EQ(s(t, neznama, "TabOdolnost"), "puvodni");
    EXPECT_EQ(s(t, neznama, "Vyhodnoceni"), "");
    // A verdict follows the degree; the user's text survives until cleared.
    UpdateSPB(t, 1);
    // Degree 1 requires 15 minutes, which the short row just meets.
    EXPECT_EQ(s(t, kratka, "Vyhodnoceni"), "vyhovuje");
    EXPECT_EQ(s(t, vlastni, "Vyhodnoceni"), "posoudí statik");
    t.SetAndPost(vlastni, "Vyhodnoceni", QString());
    // An emptied verdict is the program's to fill again: degree 3 requires 45 minutes against the
    // declared 15.
    UpdateSPB(t, 3);
    EXPECT_EQ(s(t, vlastni, "Vyhodnoceni"), "NELZE POUŽÍT!!!");
}

// UpdateSPBu takes no degree but asks the host for each row's pair of compartments. A with B gives
// 4, so 60 minutes are required against 45. Two unknown compartments give degree 0, and unlike
// UpdateSPB with 0 above the row is still judged: "?" counts as no minutes, so 15 pass.
TEST(Evaluation, ClosureRowsForTheHigherDegreeOfTheirCompartments)
{
    FakeHost host;
    tKonstrukceTable t(true);
    t.SetHost(&host);
    host.tracking = false;
    const int ab = addRow(t, {{"TabID", "02.3.b"}, {"PU", A}, {"PU2", B}, {"FullOdolnost", "EW 45 DP3"}});
    const int nic = addRow(t, {{"TabID", "02.3.b"}, {"PU", "{X}"}, {"PU2", "{Y}"}, {"FullOdolnost", "EW 15 DP3"}});
    UpdateSPBu(t);
    EXPECT_EQ(s(t, ab, "TabSPB"), "IV");
    EXPECT_EQ(s(t, ab, "TabOdolnost"), "EW 60 DP3");
    EXPECT_EQ(s(t, ab, "Vyhodnoceni"), "NELZE POUŽÍT!!!");
    EXPECT_EQ(s(t, nic, "TabSPB"), "-");
    EXPECT_EQ(s(t, nic, "TabOdolnost"), "?");
    EXPECT_EQ(s(t, nic, "Vyhodnoceni"), "vyhovuje");
}

// The filter limits the evaluation. The row of B would pass just as well, but keeps an empty
// verdict because it is hidden.
TEST(Evaluation, OnlyTheFilteredRowsAreWalked)
{
    FakeHost host;
    tKonstrukceTable t(false);
    t.SetHost(&host);
    host.tracking = false;
    const int a = addRow(t, {{"TabID", "02.1.a"}, {"PU", A}, {"FullOdolnost", "EI 60 DP1"}});
    const int b = addRow(t, {{"TabID", "02.1.a"}, {"PU", B}, {"FullOdolnost", "EI 60 DP1"}});
    t.SetFilterPU(A);
    UpdateSPB(t, 2);
    EXPECT_EQ(s(t, a, "Vyhodnoceni"), "vyhovuje");
    EXPECT_EQ(s(t, b, "Vyhodnoceni"), "");
}

TEST(Evaluation, ARowThatReadsSoAlreadyIsNoChange)
{
    // Every calculation judges the rows again: one that changes nothing
    // posts nothing, so that no change of the project is announced.
    FakeHost host;
    tKonstrukceTable t(false);
    t.SetHost(&host);
    host.tracking = false;
    const int r = addRow(t, {{"TabID", "02.1.a"}, {"FullOdolnost", "REI 45 DP1"}});
    UpdateSPB(t, 2);
    // Remembered after the first evaluation, which has filled the empty fields and so did post.
    const int posted = host.posted;
    UpdateSPB(t, 2);
    EXPECT_EQ(host.posted, posted);
    // The verdict stays "vyhovuje", since 45 minutes meet 45, but the degree and the requirement
    // change. The fields of a row are posted together, which adds exactly one notice.
    UpdateSPB(t, 3);
    EXPECT_EQ(host.posted, posted + 1);
    EXPECT_EQ(s(t, r, "TabOdolnost"), "45DP1");
}

// The host that asks the requirement tables themselves, as the project does.
class TableHost : public IKonstrukceHost
{
public:
    // The three answers a host must give, here all negative. The requirement is not overridden, so
    // the base class answers it from the tables.
    bool SledovaniZmen() const override { return false; }
    bool BudovaUseku(const QString &, QString &) const override { return false; }
    int MaxSPB(const QString &, const QString &) const override { return 0; }
};

TEST(Evaluation, TheRequirementTablesAnswerWithoutTheConstructionDatabase)
{
    // Nothing tells the tables a database is open (vdreport, a project
    // opened while the database is away): a row is still judged, so that
    // every report of one file prints one requirement.
    SetOdolnostiHost(nullptr);
    TableHost host;
    tKonstrukceTable t(false);
    t.SetHost(&host);
    const int r = addRow(t, {{"TabID", "02.1.b"}, {"FullOdolnost", "REI 30 DP1"}, {"TabOdolnost", "30+"}});
    // Judges one row for degree 3 and returns whether that was possible. The requirement "30+"
    // entered with the row is replaced by "45+", which looks at minutes alone, and the declared 30
    // are too few.
    ASSERT_TRUE(VyhodnotRadek(t, r, 3));
    EXPECT_EQ(s(t, r, "TabSPB"), "III");
    EXPECT_EQ(s(t, r, "TabOdolnost"), "45+");
    EXPECT_EQ(s(t, r, "Vyhodnoceni"), "NELZE POUŽÍT!!!");
}

// --- storage in the project --------------------------------------------------------

TEST(KonstrukceStorage, SaveAndReopenBothTables)
{
    // The values are chosen to show losses: quotes, a comma and accents in the text, milliseconds
    // in the time, and an integer whose low bits would be lost if it passed through a double.
    tKonstrukceProjektu p;
    const QDateTime dt(QDate(2024, 2, 29), QTime(13, 45, 7, 250));
    const int r = addRow(p.tbKonstrukce, {{"FullNazev", "Žb. stěna \"tl. 200\", ďábelská"}, {"JeUzaver", false},
                                          {"Odolnost", 90}, {"LzePouzitPro", Q_INT64_C(0x4000000000000003)},
                                          {"DatumVytvoreni", dt}, {"PlatnostCertifikatu", QDate(2030, 1, 31)},
                                          {"R", true}, {"TabNorma", 2}, {"PU", A}, {"Poznamka", ""}});
    addRow(p.tbUzavery, {{"FullNazev", "Dveře EW 30 DP3"}, {"JeUzaver", true}, {"PU", A}, {"PU2", B}});
    const qint64 id = p.tbKonstrukce.UqID(r);
    tDataFile data;
    p.Write(data);
    EXPECT_EQ(data.DataType(kObjekt, "tbKonstrukce"), dtStream);

    tKonstrukceProjektu q;
    QStringList errors;
    q.Read(data, &errors);
    EXPECT_TRUE(errors.isEmpty());
    ASSERT_EQ(q.tbKonstrukce.Count(), 1);
    ASSERT_EQ(q.tbUzavery.Count(), 1);
    const tKonstrukceTable &t = q.tbKonstrukce;
    EXPECT_EQ(s(t, 0, "FullNazev"), "Žb. stěna \"tl. 200\", ďábelská");
    EXPECT_EQ(t.Value(0, "JeUzaver").toBool(), false);
    EXPECT_EQ(t.Value(0, "Odolnost").toInt(), 90);
    EXPECT_EQ(t.Value(0, "LzePouzitPro").toLongLong(), Q_INT64_C(0x4000000000000003));
    EXPECT_EQ(t.Value(0, "DatumVytvoreni").toDateTime(), dt);
    EXPECT_EQ(t.Value(0, "PlatnostCertifikatu").toDate(), QDate(2030, 1, 31));
    EXPECT_TRUE(t.Value(0, "R").toBool());
    // A flag that was never set comes back without a value, which is not the same as false.
    EXPECT_FALSE(t.Value(0, "E").isValid());
    // The ID is stored with the row, so it names the same row after reopening.
    EXPECT_EQ(t.UqID(0), id);
    EXPECT_EQ(s(q.tbUzavery, 0, "PU2"), B);
    // Writing again gives the same stream.
    tDataFile again;
    q.Write(again);
    EXPECT_EQ(again.ReadString(kObjekt, "tbKonstrukce"), data.ReadString(kObjekt, "tbKonstrukce"));
}

TEST(KonstrukceStorage, AbsentOrEmptyStreamGivesEmptyTables)
{
    tDataFile data;
    // One stream is empty and the other is absent; both are read as an empty table and neither is
    // an error.
    data.WriteString(kObjekt, "tbUzavery", "", wsStream);
    tKonstrukceProjektu p;
    // A row from before the reading, which must not survive it.
    addRow(p.tbKonstrukce, {{"PU", A}});
    QStringList errors;
    p.Read(data, &errors);
    EXPECT_EQ(p.tbKonstrukce.Count(), 0);
    EXPECT_EQ(p.tbUzavery.Count(), 0);
    EXPECT_TRUE(errors.isEmpty());
}

struct ForeignCase
{
    const char *name;
    // Bytes and not text, since they need not be valid in any encoding and may contain zeros.
    QByteArray bytes;
};

class ForeignStream : public ::testing::TestWithParam<ForeignCase> {};

// A stream that cannot be read is held as it came and written back the same. Its table refuses new
// rows, because the stored bytes and the new rows could not both be saved. The closures of the
// same project are not affected.
TEST_P(ForeignStream, IsKeptByteForByteReportedAndReadOnly)
{
    tDataFile data;
    data.WriteStream(kObjekt, "tbKonstrukce", GetParam().bytes);
    // Compared again after writing, because the encoded text in the file must match as well as the
    // decoded bytes.
    const QString stored = data.ReadString(kObjekt, "tbKonstrukce");
    tKonstrukceProjektu p;
    addRow(p.tbUzavery, {{"PU", A}});
    QStringList errors;
    p.Read(data, &errors);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("beze změny")));
    EXPECT_TRUE(p.Cizi(false));
    EXPECT_FALSE(p.Cizi(true));
    EXPECT_THROW(p.tbKonstrukce.Append(), Exception);
    EXPECT_FALSE(p.JeVzor());

    tDataFile out;
    p.Write(out);
    EXPECT_EQ(out.ReadString(kObjekt, "tbKonstrukce"), stored);
    QByteArray back;
    out.ReadStream(kObjekt, "tbKonstrukce", back);
    EXPECT_EQ(back, GetParam().bytes);
}

// The first case holds single-byte accented letters, which a detour through UTF-8 would alter. The
// other two begin like a valid stream and fail after the first four letters. Their lengths are
// given explicitly, since a zero byte would otherwise end the array early.
INSTANTIATE_TEST_SUITE_P(Cases, ForeignStream, ::testing::Values(
    ForeignCase{"old_program_xml", QByteArray("<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\">"
                                              "<METADATA><FIELDS><FIELD attrname=\"Nazev\" fieldtype=\"string\" WIDTH=\"100\"/>"
                                              "</FIELDS></METADATA><ROWDATA><ROW Nazev=\"P\xf8\xed\xe8ka\"/></ROWDATA></DATAPACKET>")},
    ForeignCase{"future_version", QByteArray("VDKT\x07\xa0", 6)},
    ForeignCase{"damaged", QByteArray("VDKT\x01\xff\x00\x13", 8)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(KonstrukceStorage, StreamStartsWithMagicAndVersion)
{
    tKonstrukceTable t(false);
    const QByteArray b = t.SaveToBytes();
    EXPECT_TRUE(b.startsWith("VDKT"));
    // The version is the byte right after the four letters. A stream with the right letters and
    // version 7 is treated as foreign in the cases above.
    EXPECT_EQ(quint8(b[4]), 1);
}

// --- the item model ----------------------------------------------------------------

TEST(KonstrukceModel, GridShowsTheFilteredRowsAndPostsItsEdits)
{
    FakeHost host;
    tKonstrukceTable t(false);
    t.SetHost(&host);
    addRow(t, {{"FullNazev", "a"}, {"PU", A}});
    addRow(t, {{"FullNazev", "b"}, {"PU", B}});
    // The grid counts the filtered rows and Value counts the whole table, so row 0 of the grid is
    // row 1 of the table from here on.
    t.SetFilterPU(B);
    ASSERT_EQ(t.rowCount(), 1);
    const int col = tKonstrukceTable::ColumnOf("FullNazev");
    EXPECT_EQ(t.headerData(col, Qt::Horizontal).toString(), "Název materiálu");
    EXPECT_EQ(t.data(t.index(0, col)).toString(), "b");
    // Filling the table has already raised the count, so it starts again before the edit.
    host.posted = 0;
    // An edit in the grid is posted at once, with no separate Post by the caller.
    EXPECT_TRUE(t.setData(t.index(0, col), "c"));
    EXPECT_EQ(host.posted, 1);
    EXPECT_EQ(s(t, 1, "FullNazev"), "c");
    // The ID identifies the row and TabCSN is derived when posting, so neither may be typed over.
    EXPECT_FALSE(t.flags(t.index(0, tKonstrukceTable::ColumnOf("uqID"))) & Qt::ItemIsEditable);
    EXPECT_FALSE(t.flags(t.index(0, tKonstrukceTable::ColumnOf("TabCSN"))) & Qt::ItemIsEditable);
}

} // namespace
