/*
 * Exercises the fire compartment calculation of tUsek02 from stored inputs to printed results. The
 * fixture writes a small valid project into a tDataFile, a test adds inputs or rooms, and load()
 * then builds a fake project over that file and leaves the compartment under test in u. From there
 * a test rewrites inputs through u or f, runs Vypocet() again and checks fields, error texts,
 * stored result keys or the printed result. Inputs are read from the file on each run, so one
 * loaded compartment serves a whole table of cases. A value written for one case therefore stays
 * in force until it is overwritten.
 */
#include "FiniteValues.h"
#include "ModelFakes.h"
#include "QtPrinters.h"
#include "TablesFixture.h"

#include "usek/Cesta.h"
#include "CalcRun.h"
#include "Common.h"
#include "Ini.h"
#include "csn0802/Objekty02.h"
#include "PrintOptions.h"
#include "RichDocument.h"
#include "SettingsHive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// load() builds section names from compartment names, and for the name "Hala" it arrives at this
// same text. The name stored by SetUp() and the one looked up at the end of load() have to agree
// with it.
const QString kHala = QStringLiteral("\\Úsek\\Hala\\");

// Filled by position, so the order of the fields matters: {"A", 100, 30, 1.0, 0, 3, 301} is a room
// of 301 persons, and one more number after that is Sop. The defaults describe a room 3 m high
// with no permanent load, persons or openings.
struct Room
{
    const char *name;
    double S;
    double pn;
    double an = 1.0;
    double ps = 0;
    double hs = 3;
    int osob = 0;
    double Sop = 0;
};

// A project window whose buildings the test chooses.
class Projekt02 : public FakeProject
{
public:
    using FakeProject::FakeProject;
    // The list holds plain pointers that the tests create and delete. A test takes its building
    // off the list before deleting it, so the project does not keep a dangling pointer.
    QList<tBudova *> Budovy() override { return budovy; }
    QList<tBudova *> budovy;
};

// The main window's print options for the life of one test.
struct Volby
{
    Volby(bool mezivysledky, bool tiskPnAn)
    {
        // The global pointer refers to a member of this object, so it is valid just as long as the
        // object lives. The destructor has to set it back to null.
        _Ini = &program;
        PrintOptions().SetMezivysledky(mezivysledky);
        PrintOptions().SetTiskPnAn(tiskPnAn);
    }
    ~Volby()
    {
        // Both options go back to false, not to the values they had before. Two of these objects
        // alive at once would therefore disturb each other: the inner one switches the options off
        // for the outer one too.
        PrintOptions().SetMezivysledky(false);
        PrintOptions().SetTiskPnAn(false);
        _Ini = nullptr;
    }
    // Declared before the settings object below, so it is constructed first and destroyed last.
    SettingsHive hive;
    T_Ini program;
};

// A project of version 1 with the compartment "Hala" after ČSN 73 0802 and
// its rooms; tests set the compartment's inputs before load().
class Usek02 : public ShippedTables
{
public:
    // Writes the file only; no project exists yet. Tests that replace the file inside a loop call
    // this again by hand to get the same starting point.
    void SetUp() override
    {
        // In version 1 the sections carry the names of records, which is why kHala can be spelled
        // out. A file of version 5 uses identities instead, as the route type test near the end
        // shows.
        f.WriteInteger(QStringLiteral("\\Desktop\\"), QStringLiteral("verze"), 1);
        f.WriteString(kHala, QStringLiteral("Name"), QStringLiteral("Hala"));
        // Code 2 selects the plain ČSN 73 0802 calculation. Tests of a change of building
        // overwrite it with 342 before load().
        setI(QStringLiteral("Norma"), 2);
        setF(QStringLiteral("UzPodlU"), 1);
        setI(QStringLiteral("PocPodl"), 1);
        setI(QStringLiteral("NadPodlU"), 1);
        setI(QStringLiteral("MaterialU"), 0);
        setF(QStringLiteral("Cu"), 1);
        setF(QStringLiteral("Hu"), 3);
        setF(QStringLiteral("Hpu"), 3);
        setB(QStringLiteral("Nevyrobni"), true);
        setB(QStringLiteral("zSMU"), true);
    }

    void setF(const QString &k, double v, const QString &sec = kHala) { f.WriteFloat(sec, k, v); }
    void setI(const QString &k, int v, const QString &sec = kHala) { f.WriteInteger(sec, k, v); }
    void setB(const QString &k, bool v, const QString &sec = kHala) { f.WriteBool(sec, k, v); }
    // A family house computed in the simplified way.
    void zjednodusene()
    {
        // Both writes are needed. With the box ticked but a building type of 0 or 1 the
        // compartment still goes through the full calculation from its rooms.
        f.WriteInteger(kObjekt, QStringLiteral("TypObjektuStavby"), 2);
        setB(QStringLiteral("ZjednodusenyVypocet"), true);
    }

    // p, a and b entered by hand.
    void rucne(double p, double a, double b)
    {
        // Each value has its own switch, and a value counts as entered by hand when its switch is
        // on. The calculated load is then p × a × b: 100 × 1,1 × 1 gives 110, and with a and b of
        // 1 it is p itself.
        setB(QStringLiteral("zPu"), true);
        setF(QStringLiteral("Pu"), p);
        setB(QStringLiteral("zAu"), true);
        setF(QStringLiteral("Au"), a);
        setB(QStringLiteral("zBu"), true);
        setF(QStringLiteral("Bu"), b);
    }

    // The same path is used when a room is first written and when a test changes one of its inputs
    // after load().
    QString roomSection(const char *name) { return QStringLiteral("\\Místnost\\%1\\").arg(QString::fromUtf8(name)); }

    // Has to run before load(): the name is collected in two lists here, one for the whole
    // building and one per compartment, and load() is what writes those lists to the file.
    void addRoom(const Room &r, const QString &usek = QStringLiteral("Hala"))
    {
        const QString sec = roomSection(r.name);
        f.WriteString(sec, QStringLiteral("Name"), QString::fromUtf8(r.name));
        f.WriteFloat(sec, QStringLiteral("PlochaM"), r.S);
        f.WriteFloat(sec, QStringLiteral("PNM"), r.pn);
        f.WriteFloat(sec, QStringLiteral("ANM"), r.an);
        f.WriteFloat(sec, QStringLiteral("StalePsM"), r.ps);
        f.WriteFloat(sec, QStringLiteral("DodatkoveAsM"), 0.9);
        f.WriteFloat(sec, QStringLiteral("VyskaM"), r.hs);
        f.WriteFloat(sec, QStringLiteral("OtvorM"), r.Sop);
        f.WriteInteger(sec, QStringLiteral("PodlUsekM"), 1);
        f.WriteInteger(sec, QStringLiteral("PocetOsob"), r.osob);
        allRooms << QString::fromUtf8(r.name);
        roomsOf[usek] << QString::fromUtf8(r.name);
    }

    void load(const QList<Room> &rooms = {{"A", 100, 30}})
    {
        // Rooms given here are added to those a test has already added itself, so such a test
        // passes an empty list to avoid a second room "A".
        for (const Room &r : rooms)
            addRoom(r);
        f.WriteString(QStringLiteral("\\Objekt\\"), QStringLiteral("Místnosti"), allRooms.join(u','));
        // "Hala" is put in by hand so that it is listed first and exists even without rooms. With
        // load({}) and no earlier addRoom() the loop below has nothing to visit.
        QStringList useky{QStringLiteral("Hala")};
        for (auto it = roomsOf.begin(); it != roomsOf.end(); ++it) {
            const QString sec = QStringLiteral("\\Úsek\\%1\\").arg(it.key());
            f.WriteString(sec, QStringLiteral("Místnosti"), it.value().join(u','));
            // Already on the list; adding it again would name the compartment twice.
            if (it.key() != QLatin1String("Hala"))
                useky << it.key();
        }
        f.WriteString(QStringLiteral("\\Objekt\\"), QStringLiteral("Úseky"), useky.join(u','));
        project = std::make_unique<Projekt02>(&f);
        // The two factories decide which classes the project creates, so they are set before
        // Read(). They build the ČSN 73 0802 variants of a room and of a compartment.
        project->Mistnosti()->NewPol = [this](const QString &n) -> tPol * {
            return NewPol<tMistnost02>(n, project.get());
        };
        project->Useky()->NewPol = [this](const QString &n) -> tPol * {
            auto *u = NewPol<tUsek02>(n, project.get());
            // The standard is held twice, as a stored key and as this field. A test that switches
            // a loaded compartment from 342 to 2 and computes it again sets both.
            u->Norma = u->ReadInteger(QStringLiteral("Norma"));
            return u;
        };
        // Rooms are read first, then the compartments whose sections list them by name.
        project->Mistnosti()->Read();
        project->Useky()->Read();
        u = usek(QStringLiteral("Hala"));
        ASSERT_NE(u, nullptr);
    }

    // The unchecked cast relies on the factory set in load(), which creates every compartment of
    // this project as a tUsek02.
    tUsek02 *usek(const QString &name) { return static_cast<tUsek02 *>(project->Useky()->UsekByName(name)); }

    // Computes the compartment; an error the test does not expect fails it.
    void vypocet(bool bezChyby = true)
    {
        // An input error does not come out as an exception; it is left as text in ErrorStr().
        // Tests that expect an error pass false and compare the text themselves. A failed
        // assertion in this helper ends the helper, not the test that called it.
        u->Vypocet();
        if (bezChyby) {
            ASSERT_EQ(u->ErrorStr(), QString());
        }
    }

    // The empty format returns the stored text as it is, so the expected strings are compared
    // exactly as written to the file.
    QString result(const QString &key) { return u->ReadStr(ResultKey(key), QString()); }
    // Asks for the presence of the key, not its content: a stored zero, false or empty text still
    // counts. The key is taken literally, so callers wrap it in ResultKey() when they mean a
    // result.
    bool hasValue(const QString &key) { return f.DataType(kHala, key) != dtNone; }

    // Stands before the project because members are destroyed in reverse order and the project
    // keeps a pointer to this file.
    tDataFile f;
    QStringList allRooms;
    QMap<QString, QStringList> roomsOf;
    std::unique_ptr<Projekt02> project;
    // Not owned by the fixture. It has to be looked up again whenever the project is rebuilt,
    // which load() does as its last step.
    tUsek02 *u = nullptr;
};

} // namespace

// --- Coefficient c -----------------------------------------------------------------------------

TEST_F(Usek02, CoefficientCFollowsTheEquipmentOfTheCompartment)
{
    // Makes c come from the tables and the equipment. Without this switch the hand-entered Cu is
    // returned.
    setB(QStringLiteral("CzTab"), true);
    setF(QStringLiteral("HPu"), 10);
    load();
    // S 2000, hp 10 and one storey: c1 0,85, c2 0,65, c3 0,6, c4 0,65.
    u->CelyUsek.S = 2000;
    const double c1 = cell(0.85), c2 = cell(0.65), c3 = cell(0.6), c4 = cell(0.65);
    const struct
    {
        // The first four columns are inputs stored in the file, php is the argument of VypocetC().
        // The row {5, 1, 0, true} expects 0,65: the product 0,75 × 0,6 = 0,45 is raised to 0,5,
        // and 0,15 is added, the same 0,15 that the next row for Cx 5 adds to c3.
        int Cx, c2t, CSHZ;
        bool eps, php;
        double expected;
    } cases[] = {
        {0, 0, 0, false, false, c1},
        {1, 0, 0, false, false, c2},
        {6, 1, 0, true, false, c3},
        {2, 1, 0, true, false, 0.75 * c3},
        {2, 3, 0, true, false, 0.85 * c3},
        {2, 1, 0, false, false, c3},
        {3, 0, 0, false, false, 0.5 * c3},
        {4, 1, 0, false, false, 1},
        {4, 0, 0, true, false, 1},
        {4, 1, 0, true, false, c3 + 0.2},
        {4, 2, 0, true, false, c3 + 0.25},
        {4, 3, 0, true, false, c3},
        {5, 2, 0, false, false, 1},
        {5, 1, 0, true, false, 0.65}, // 0,75 × 0,6 lies below 0,5
        {5, 2, 0, true, false, c3 + 0.15},
        {7, 1, 0, false, false, 0.7 * c4},
        {7, 2, 0, false, false, 0.8 * c4},
        {7, 3, 0, false, false, c4},
        {7, 1, 1, true, true, 0.75 * c3},
        {7, 1, 1, false, false, 0.5 * c4},
        {7, 2, 1, false, false, 0.6 * c4},
        {7, 3, 1, false, false, 0.7 * c4},
        {7, 0, 1, false, false, c4},
        {7, 1, 2, false, true, 0.5 * c3},
        {7, 1, 2, false, false, 0.25 * c4},
        {7, 2, 2, false, false, 0.3 * c4},
        {7, 3, 2, false, false, 0.4 * c4},
        {7, 1, 3, false, false, 0.575 * c4},
        {7, 2, 3, false, true, 0.66 * c4},
        {7, 3, 3, false, false, 0.745 * c4},
        {7, 0, 3, false, false, c4},
        {7, 1, 4, false, false, c4},
        {8, 1, 0, true, false, 1},
    };
    for (const auto &t : cases) {
        // All four inputs are written for each row, since the compartment is shared and a value
        // left from the previous row would change the result.
        u->WriteInteger(QStringLiteral("Cx"), t.Cx);
        u->WriteInteger(QStringLiteral("c2t"), t.c2t);
        u->WriteInteger(QStringLiteral("CSHZ"), t.CSHZ);
        u->WriteBool(QStringLiteral("cEps"), t.eps);
        EXPECT_NEAR(u->VypocetC(t.php), t.expected, 1e-9)
            << "Cx=" << t.Cx << " c2t=" << t.c2t << " CSHZ=" << t.CSHZ << " eps=" << t.eps << " php=" << t.php;
    }
}

// With Podzemi at 0 the height of 50 m falls in the last class and gives 0,75. Classes 1, 2 and 3
// pick the row directly, whatever the height: 0,65, 0,7 and 0,75. Two storeys move to the second
// column, so class 1 gives 0,7 there.
TEST_F(Usek02, CoefficientCTakesTheHeightOfAnUndergroundClass)
{
    setB(QStringLiteral("CzTab"), true);
    setI(QStringLiteral("Cx"), 1);
    setF(QStringLiteral("HPu"), 50);
    load();
    // The area is set directly because VypocetC() is called on its own here, without the full run
    // that would work it out from the rooms.
    u->CelyUsek.S = 2000;
    // Table c2 for S above 1000: 0,65 0,7 | 0,7 0,8 | 0,75 0,85 by hp class and storeys.
    const struct
    {
        int podzemi, storeys;
        double expected;
    } cases[] = {
        {0, 1, cell(0.75)}, {1, 1, cell(0.65)}, {2, 1, cell(0.7)}, {3, 1, cell(0.75)}, {1, 2, cell(0.7)},
    };
    for (const auto &t : cases) {
        u->WriteInteger(QStringLiteral("Podzemi"), t.podzemi);
        u->WriteInteger(QStringLiteral("PocPodl"), t.storeys);
        EXPECT_NEAR(u->VypocetC(false), t.expected, 1e-9) << t.podzemi << " " << t.storeys;
    }
}

TEST_F(Usek02, CoefficientCIsShownOnlyWhenComputedForTheCompartment)
{
    setF(QStringLiteral("Cu"), 0.8);
    load();
    QList<double> shown;
    // Records each value the calculation hands to the window, so both the number of calls and the
    // value can be checked.
    u->OnSetC = [&shown](double v) { shown << v; };

    EXPECT_DOUBLE_EQ(u->VypocetC(false), 0.8);
    EXPECT_TRUE(shown.isEmpty()) << "a c entered by hand is not written back";

    u->WriteBool(QStringLiteral("CzTab"), true);
    u->CelyUsek.S = 2000;
    const double c = u->VypocetC(false);
    // One call and one value: the earlier call with the entered 0,8 left nothing in the list.
    EXPECT_EQ(shown, QList<double>{c});
    u->VypocetC(true);
    EXPECT_EQ(shown.size(), 1) << "the extinguisher count does not show its c";
}

TEST_F(Usek02, CoefficientCOfTheCalculationIsLimitedToOne)
{
    rucne(20, 1, 1);
    // Above the limit on purpose. The first run has to use 1,0, so pvyp stays 20 × 1 = 20 even
    // though CRiziko asks for the multiplication by c.
    setF(QStringLiteral("Cu"), 1.5);
    setB(QStringLiteral("CRiziko"), true);
    load();
    vypocet();
    EXPECT_DOUBLE_EQ(double(u->c), 1.0);
    EXPECT_DOUBLE_EQ(double(u->pvyp), 20.0);

    u->WriteFloat(QStringLiteral("Cu"), 0.8);
    vypocet();
    // 20 × 0,8 = 16. A c below 1 passes the limit unchanged and lowers the load.
    EXPECT_DOUBLE_EQ(double(u->pvyp), 16.0) << "pvyp multiplied by c";
}

// --- The calculated fire load and its consequences ------------------------------------------------

TEST_F(Usek02, ZeroFireLoadGivesDegreeOneAndFailsTheCheckOfP)
{
    rucne(0, 1, 1);
    // Three storeys bring the storey check into play. Had it refused the compartment, its message
    // would stand in the error instead of the one about p.
    setI(QStringLiteral("PocPodl"), 3);
    load();
    vypocet(false);
    EXPECT_EQ(double(u->pvyp), 0.0);
    EXPECT_EQ(u->Z, 0.0);
    EXPECT_EQ(u->SPB, QStringLiteral("I"));
    EXPECT_EQ(u->iSPB, 0);
    // The storey check passed: the error is the zero value of p.
    EXPECT_EQ(u->ErrorStr(), QStringLiteral("\"p\" je rovno 0,00"));
}

TEST_F(Usek02, ZeroStoreysAreNamedAsTheWholeCountTheyAre)
{
    // A count reads "0" in every standard (the rooms, the storeys of ČSN
    // 73 0804); a measure keeps its decimals.
    rucne(50, 1, 1);
    // Stored as a decimal number, yet the message has to say "0" and not "0,00" as it does for p.
    setF(QStringLiteral("UzPodlU"), 0);
    load();
    vypocet(false);
    EXPECT_EQ(u->ErrorStr(), QStringLiteral("\"Počet užitných podlaží\" je rovno 0"));
}

TEST_F(Usek02, SmallFireLoadWithSmallALeavesTheDimensionsUnlimited)
{
    const struct
    {
        double p, a;
        bool unlimited;
    } cases[] = {
        {7.5, 1.0, true},
        {7.51, 1.0, false},
        {5.0, 1.09, true},
        // a entered as 1,1 lies above the limit of the dimensions.
        {5.0, 1.1, false},
    };
    // Loaded once; each case then replaces the three values by hand. Since b and c are 1, the load
    // under test is simply p × a.
    load();
    for (const auto &t : cases) {
        u->WriteBool(QStringLiteral("zPu"), true);
        u->WriteFloat(QStringLiteral("Pu"), t.p);
        u->WriteBool(QStringLiteral("zAu"), true);
        u->WriteFloat(QStringLiteral("Au"), t.a);
        u->WriteBool(QStringLiteral("zBu"), true);
        u->WriteFloat(QStringLiteral("Bu"), 1);
        vypocet();
        // A negative MaxDelka is the mark for unlimited dimensions. MaxSirka stays positive in
        // both situations, so only the length tells them apart.
        EXPECT_EQ(u->MaxDelka < 0, t.unlimited) << t.p << " " << t.a;
        EXPECT_GT(u->MaxSirka, 0);
    }
}

// Two limits meet here, both compared after rounding to two decimals. With a up to 1,10 the load
// may reach 7,50, so 7,504 and 1,104 still pass and 7,51 and 1,11 do not. With a larger a the load
// may reach 3,50: 3,5 with 1,11 passes, 3,51 with 1,2 fails.
TEST_F(Usek02, ACompartmentWithoutFireRiskComparesAAsDisplayed)
{
    load();
    const struct
    {
        double zatizeni, a;
        bool bezRizika;
    } cases[] = {
        {7.5, 1.0, true},   {7.504, 1.0, true}, {7.51, 1.0, false}, {5.0, 1.1, true},
        {5.0, 1.104, true}, {5.0, 1.11, false}, {3.5, 1.11, true},  {3.51, 1.2, false},
    };
    for (const auto &t : cases) {
        // JeBezRizika() is called by itself, so a is put straight into the totals of the
        // compartment instead of being computed.
        u->CelyUsek.a = t.a;
        EXPECT_EQ(u->JeBezRizika(t.zatizeni), t.bezRizika) << t.zatizeni << " " << t.a;
    }
}

TEST_F(Usek02, AEnteredAsOnePointOneLiesAboveTheLimitOfTheDegreeTable)
{
    // pvyp 110 on the ground (h = 0) meets the "0a" cell of degree II.
    setF(QStringLiteral("Hu"), 0);
    load();
    for (const auto &[a, spb] : {std::pair{1.0, "II"}, std::pair{1.1, "III"}}) {
        u->WriteBool(QStringLiteral("zPu"), true);
        // Dividing by a keeps pvyp at 110 in both passes, for example 100 × 1,1. The degree can
        // then differ only because of a itself.
        u->WriteFloat(QStringLiteral("Pu"), 110 / a);
        u->WriteBool(QStringLiteral("zAu"), true);
        u->WriteFloat(QStringLiteral("Au"), a);
        u->WriteBool(QStringLiteral("zBu"), true);
        u->WriteFloat(QStringLiteral("Bu"), 1);
        vypocet();
        EXPECT_EQ(u->SPB, QString::fromUtf8(spb)) << a;
    }
}

// The limits are 0,5 and 1,7 and hold for a value entered by hand too. An entered 0 is raised to
// 0,5 and is no error, unlike a p of 0.
TEST_F(Usek02, CoefficientBIsKeptWithinItsLimits)
{
    load();
    for (const auto &[entered, used] : {std::pair{0.0, 0.5}, {0.3, 0.5}, {1.0, 1.0}, {2.0, 1.7}}) {
        u->WriteBool(QStringLiteral("zBu"), true);
        u->WriteFloat(QStringLiteral("Bu"), entered);
        vypocet();
        EXPECT_DOUBLE_EQ(double(u->b), used) << entered;
    }
}

TEST_F(Usek02, SmallOpeningFactorIsRaisedBeforeKIsLookedUp)
{
    // n = (ho / hs)^0,5 × So / S = 0,2 / 100.
    load({{"A", 100, 30}});
    const QString sec = roomSection("A");
    // Written to the file after load(): the room's inputs are read when the compartment is
    // computed. With ho and hs both 3 the root is 1, so n would be 0,002 and is raised to 0,003.
    f.WriteBool(sec, QStringLiteral("SOtvory"), true);
    f.WriteFloat(sec, QStringLiteral("So"), 0.2);
    f.WriteFloat(sec, QStringLiteral("Ho"), 3);
    vypocet();
    // The float literal is intended. The field holds the float nearest to 0,003, which differs
    // from the double of the same text, and EXPECT_EQ allows no tolerance.
    EXPECT_EQ(u->N, 0.003f);
    // n = 0.003 lies below the first row of table E (0.005): k of Sm = 100 there.
    EXPECT_NEAR(double(u->k), 0.015, 1e-7);
    EXPECT_GE(double(u->b), 0.5);
    EXPECT_LE(double(u->b), 1.7);
}

TEST_F(Usek02, SmokeExhaustReducesBBeforeTheFinalLimit)
{
    // With Sm up to 500 k does not depend on hs: k = 0.015 (n below the first
    // row), so hs = 25 gives b = 0.015 / (0.005 · √25) = 0,6 before the factor
    // of the smoke exhaust.
    load({{"A", 100, 30, 1.0, 0, 25}});
    vypocet();
    EXPECT_NEAR(double(u->b), 0.6, 1e-7);

    // The factor is 0,75, so 0,6 becomes 0,45 and then rises to the lower limit. Cx takes effect
    // on b here although c is not taken from the tables.
    u->WriteInteger(QStringLiteral("Cx"), 7);
    vypocet();
    EXPECT_DOUBLE_EQ(double(u->b), 0.5) << "0,45 after the factor, 0,5 after the limit";
}

// Z is rounded to a whole number before it is compared with the storeys, and a half goes to the
// even neighbour. 1,5 becomes 2 and allows two storeys; 2,5 also becomes 2 and refuses three; 3,5
// becomes 4 and allows them. A single storey passes even with 0,4, which rounds to 0.
TEST_F(Usek02, StoreysRoundZHalfToEven)
{
    load();
    const struct
    {
        int storeys;
        double Z;
        bool ok;
    } cases[] = {
        {2, 1.5, true}, {2, 1.4, false}, {3, 2.5, false}, {3, 3.5, true}, {1, 0.4, true}, {2, 2.0, true},
    };
    for (const auto &t : cases) {
        u->WriteInteger(QStringLiteral("PocPodl"), t.storeys);
        // Non-combustible structures: Z = 180 / pvyp.
        u->WriteBool(QStringLiteral("zPu"), true);
        // Turns the wanted Z back into a load: for 1,5 it is 180 / 1,5 = 120, and the calculation
        // gets 180 / 120 = 1,5 again.
        u->WriteFloat(QStringLiteral("Pu"), 180 / t.Z);
        u->WriteBool(QStringLiteral("zAu"), true);
        u->WriteFloat(QStringLiteral("Au"), 1);
        u->WriteBool(QStringLiteral("zBu"), true);
        u->WriteFloat(QStringLiteral("Bu"), 1);
        // Run without the check for errors, because a large load may break some other rule. Only
        // the message about storeys decides this test.
        u->Vypocet();
        EXPECT_NEAR(u->Z, t.Z, 1e-9);
        EXPECT_EQ(u->ErrorStr() != QStringLiteral("Není možné použít vícepodlažní požární úsek"), t.ok)
            << t.storeys << " " << t.Z << ": " << u->ErrorStr().toStdString();
    }
}

TEST_F(Usek02, HistoricBuildingOfAChangeMayKeepSeveralStoreys)
{
    // Gives Z = 1,4, which rounds to 1 and is too little for the two storeys set below.
    rucne(180 / 1.4, 1, 1);
    setI(QStringLiteral("PocPodl"), 2);
    setI(QStringLiteral("Norma"), 342);
    load();
    vypocet(false);
    EXPECT_EQ(u->ErrorStr(), QStringLiteral("Není možné použít vícepodlažní požární úsek"));

    // Created without a parent, so the test owns the building and deletes it after emptying the
    // project's list.
    tBudova *budova = NewPol<tBudova>(QStringLiteral("Dům"), QStringLiteral("\\Budova"), &f, nullptr,
                                      QList<QObject *>{});
    budova->WriteBool(QStringLiteral("Historicky"), true);
    project->budovy << budova;
    // Nothing but the historic building has changed since the failed run, and this call insists
    // that no error is left.
    vypocet();
    project->budovy.clear();
    delete budova;
}

// A height of 3 m gives III in the open and in class 1 but IV in class 2. At 7 m the open case
// would be IV by the ranges given here, while class 1 already yields V.
TEST_F(Usek02, UndergroundClassesRaiseTheHeightOfTheDegree)
{
    // pvyp 80 with a = 1: degree III up to 6 m, IV up to 12 m, V up to 30 m.
    rucne(80, 1, 1);
    load();
    const struct
    {
        int podzemi;
        double hu;
        const char *spb;
    } cases[] = {
        {0, 3, "III"}, {1, 3, "III"}, {2, 3, "IV"}, {1, 7, "V"}, {3, 7, "V"}, {2, 10, "V"},
    };
    for (const auto &t : cases) {
        u->WriteInteger(QStringLiteral("Podzemi"), t.podzemi);
        u->WriteFloat(QStringLiteral("Hu"), t.hu);
        vypocet();
        EXPECT_EQ(u->SPB, QString::fromUtf8(t.spb)) << t.podzemi << " " << t.hu;
        EXPECT_EQ(u->StupenPozBezpecnosti, u->iSPB + 1);
    }
}

// An average an up to 1,10 takes off two degrees, V to III or VI to IV; a higher one takes off a
// single degree, VI to V. IV goes down to III in both cases. The limit is compared at two
// decimals, so 1,104 counts as 1,10 and 1,11 does not.
TEST_F(Usek02, ChangeOfGroupTwoLowersTheDegree)
{
    // pvyp 80, a = 1: h 10 gives IV, 20 gives V, 40 gives VI.
    rucne(80, 1, 1);
    setI(QStringLiteral("Norma"), 342);
    setI(QStringLiteral("Skupina34"), 2);
    load({{"A", 100, 30, 1.0}});
    const struct
    {
        double hu, an;
        const char *before, *after;
    } cases[] = {
        {10, 1.0, "IV", "III"},  {10, 1.2, "IV", "III"}, {20, 1.0, "V", "III"},
        {20, 1.2, "V", "IV"},    {40, 1.0, "VI", "IV"},  {40, 1.11, "VI", "V"},
        {40, 1.104, "VI", "IV"},
    };
    for (const auto &t : cases) {
        u->WriteFloat(QStringLiteral("Hu"), t.hu);
        // Goes to the room, since the rule looks at the random load of the rooms. The a of the
        // compartment is entered by hand and stays 1, so the degree before the change depends on
        // the height alone.
        f.WriteFloat(roomSection("A"), QStringLiteral("ANM"), t.an);
        vypocet();
        EXPECT_EQ(u->SPBold, QString::fromUtf8(t.before)) << t.hu << " " << t.an;
        EXPECT_EQ(u->SPB, QString::fromUtf8(t.after)) << t.hu << " " << t.an;
        // The original degree is shown in brackets beside the lowered one. Outside a change of
        // building the text is empty, as the last check confirms.
        EXPECT_EQ(u->SPBExt(), QStringLiteral(" (%1)").arg(QString::fromUtf8(t.before)));
        EXPECT_EQ(u->StupenPozBezpecnosti, u->iSPB + 1);
    }
    // Without the change the degree stays.
    u->WriteInteger(QStringLiteral("Norma"), 2);
    // The stored key and the field are changed together, so both copies of the standard agree for
    // the next run. The height is still 40 from the last case, hence VI.
    u->Norma = 2;
    vypocet();
    EXPECT_EQ(u->SPB, QStringLiteral("VI"));
    EXPECT_EQ(u->SPBExt(), QString());
}

TEST_F(Usek02, AreaAboveTheMaximumIsAnError)
{
    rucne(150, 1.3, 1.2);
    load({{"A", 20000, 30}});
    vypocet(false);
    // A negative length would mean unlimited dimensions and make the product in the expected
    // message negative, so the test stops here in that case.
    ASSERT_GE(u->MaxDelka, 0);
    EXPECT_EQ(u->ErrorStr(),
              Format(QStringLiteral("Plocha úseku je větší než vypočtená maximální plocha úseku %n>%n()!"),
                     {20000.0, u->MaxDelka * u->MaxSirka}));
}

TEST_F(Usek02, RepresentativeRoomStandsForTheCompartment)
{
    // Averaged over the area the load is (100 × 20 + 30 × 200) / 130, about 61,5 kg/m2. Room B
    // alone has 200, which makes it the single candidate.
    load({{"A", 100, 20}, {"B", 30, 200}});
    vypocet();
    EXPECT_EQ(u->PocetKandidatu, 1);
    // A compartment can be free of errors and still not finished: ErrorStr() is empty here while
    // OkVypocet() waits for the choice.
    EXPECT_FALSE(u->OkVypocet()) << "a candidate must be chosen as representative";

    // Rooms are counted from zero in the order they were added, so 1 is room B. After the choice
    // its 200 replaces the average.
    project->Mistnosti()->rMistnost(1)->SetZastupce(true);
    vypocet();
    EXPECT_TRUE(u->OkVypocet());
    EXPECT_DOUBLE_EQ(u->CelyUsek.p, 200.0);
    EXPECT_TRUE(u->GetLongResult().contains(
        QStringLiteral("Zastupce|Soustředěné požární zatížení pro místnost \"B\"")));
    EXPECT_EQ(result(QStringLiteral("Zastupce")), QStringLiteral("B"));
}

// --- Needs of equipment ---------------------------------------------------------------------------

TEST_F(Usek02, DetectionByPersonsAndHeight)
{
    // 301 persons in one room. With them in place either height alone triggers the need as soon as
    // it passes 22,5 m; exactly 22,5 does not.
    load({{"A", 100, 30, 1.0, 0, 3, 301}});
    const struct
    {
        double hu, hp;
        bool needed;
    } cases[] = {{22.5, 22.5, false}, {22.51, 3, true}, {3, 22.51, true}, {3, 3, false}};
    for (const auto &t : cases) {
        u->WriteFloat(QStringLiteral("Hu"), t.hu);
        u->WriteFloat(QStringLiteral("Hpu"), t.hp);
        // Called directly since half of the cases end with an error and the expected text is
        // compared below.
        u->Vypocet();
        EXPECT_EQ(u->NutnoEPSa(), t.needed) << t.hu << " " << t.hp;
        EXPECT_EQ(u->ErrorStr(), t.needed ? QStringLiteral("Dle normy ČSN 730802 bodu 6.6.9 a) musí být použita EPS!")
                                          : QString());
    }
    // Installed detection satisfies the need.
    u->WriteFloat(QStringLiteral("Hu"), 22.51);
    u->WriteBool(QStringLiteral("CzTab"), true);
    u->WriteInteger(QStringLiteral("Cx"), 0);
    vypocet();
    // The need itself remains true after detection is installed; what disappears is the error. The
    // stored text still says that detection is required.
    EXPECT_TRUE(u->NutnoEPS());
    EXPECT_EQ(result(QStringLiteral("NutnoEPSstr")), QStringLiteral("vyžadováno"));
}

TEST_F(Usek02, DetectionAboveFortyFiveMetresNamesRuleB)
{
    load();
    // The room has no persons, so the rule about persons and height cannot be what asks for
    // detection.
    u->WriteFloat(QStringLiteral("Hu"), 46);
    vypocet(false);
    EXPECT_TRUE(u->NutnoEPSb());
    EXPECT_EQ(u->ErrorStr(), QStringLiteral("Dle normy ČSN 730802 bodu 6.6.9 b) musí být použita EPS!"));
}

TEST_F(Usek02, HighRandomLoadOfALargeCompartmentNeedsExtinguishing)
{
    // pn × an of 61 over 5000 m2; the small pvyp keeps the dimensions unlimited.
    rucne(5, 1, 1);
    // The hand-entered p of 5 governs the calculated load, while the need for extinguishing is
    // judged from the room's own pn and an. That is why the room can carry 61 without running into
    // the area limit.
    load({{"A", 5000, 61}});
    vypocet(false);
    EXPECT_TRUE(u->NutnoSHZ());
    EXPECT_EQ(u->EPSinfo, QStringLiteral("b"));
    EXPECT_EQ(u->ErrorStr(), QStringLiteral("Dle normy ČSN 730875 bodu 4.2.2 b) musí být použita EPS!"));

    // Sprinklers with detection: no warning, no error.
    u->WriteBool(QStringLiteral("CzTab"), true);
    // The need and its rule letter are still stored afterwards. Only the messages go away once the
    // equipment is there.
    u->WriteInteger(QStringLiteral("Cx"), 2);
    u->WriteBool(QStringLiteral("cEps"), true);
    vypocet();
    EXPECT_EQ(u->ErrorStrEx, QString());
    EXPECT_EQ(result(QStringLiteral("NutnoSHZstr")), QStringLiteral("vyžadováno"));
    EXPECT_EQ(result(QStringLiteral("EPSinfo")), QStringLiteral("b"));
}

TEST_F(Usek02, ManyPersonsWithoutVentingLeaveAWarning)
{
    load({{"A", 100, 30, 1.0, 0, 3, 151}});
    // This call passes because the missing venting is a warning kept in ErrorStrEx, apart from
    // ErrorStr(). The warning alone is enough to make OkVypocet() false.
    vypocet();
    EXPECT_TRUE(u->NutnoSOZ());
    EXPECT_EQ(u->ErrorStrEx,
              QStringLiteral("Nutno vyhodnotit samočinné odvětrávací zařízeni! Viz. článek 6.6.11 bod a)."));
    EXPECT_FALSE(u->OkVypocet());
    EXPECT_TRUE(u->GetResult().contains(u->ErrorStrEx));
    EXPECT_EQ(result(QStringLiteral("NutnoSOZstr")), QStringLiteral("vyžadováno"));

    // Venting installed: no warning.
    u->WriteInteger(QStringLiteral("Cx"), 7);
    vypocet();
    EXPECT_TRUE(u->NutnoSOZ());
    EXPECT_EQ(u->ErrorStrEx, QString());
}

// Whether the smoke comes before the persons are out is the compartment's
// own verdict over its routes (ProjektTest), not a flag an earlier route
// result left in the file.
TEST_F(Usek02, AVentingFlagLeftInTheFileDecidesNothing)
{
    // Planted before the calculation so that the run has to overwrite it.
    f.WriteBool(kHala, ResultKey(QStringLiteral("NutnoSOZb")), true);
    setB(QStringLiteral("PocitatTu"), true);
    load();
    vypocet();
    // The default of true matters: if the calculation wrote no key at all, the read would give
    // true and the check would fail.
    EXPECT_FALSE(f.ReadBool(kHala, ResultKey(QStringLiteral("NutnoSOZb")), true));
}

// Cx 4 and Cx 5 are both refused without detection. With detection and c2t 1 the height decides:
// for Cx 4, 45 m passes and 46 m does not. With c2t 2 the same equipment is refused at 23 m
// already.
TEST_F(Usek02, EquipmentThatCannotBeUsedIsRefused)
{
    setB(QStringLiteral("CzTab"), true);
    load();
    const QString phz = QStringLiteral("Zadané hodnoty pro PHZ nelze použít! (viz. bod 11.6 b)");
    const QString dhz = QStringLiteral("Zadané hodnoty pro DHZ nelze použít! (viz. ČSN 730810 čl. 11.6 a)");
    const struct
    {
        int Cx, c2t;
        bool eps;
        double hp;
        QString error;
    } cases[] = {
        {4, 1, false, 3, phz}, {4, 1, true, 46, phz}, {4, 1, true, 45, QString()}, {4, 2, true, 23, phz},
        {4, 2, true, 3, QString()}, {5, 1, false, 3, dhz}, {5, 1, true, 46, dhz}, {5, 1, true, 3, QString()},
    };
    for (const auto &t : cases) {
        u->WriteInteger(QStringLiteral("Cx"), t.Cx);
        u->WriteInteger(QStringLiteral("c2t"), t.c2t);
        u->WriteBool(QStringLiteral("cEps"), t.eps);
        u->WriteFloat(QStringLiteral("Hpu"), t.hp);
        // Each row writes all four inputs first, so the result does not depend on the order of the
        // rows.
        u->Vypocet();
        EXPECT_EQ(u->ErrorStr(), t.error) << t.Cx << " " << t.c2t << " " << t.eps << " " << t.hp;
    }
}

// --- Faults that must not reach the results ----------------------------------------------------------

TEST_F(Usek02, NoInfiniteOrInvalidNumberReachesTheResults)
{
    const struct
    {
        const char *what;
        // Runs after SetUp() and before load(), so it may still add rooms and change inputs of the
        // compartment.
        std::function<void(Usek02 *)> setup;
        QString error;
    } cases[] = {
        {"c of 0 with enlarged dimensions",
         [](Usek02 *t) {
             t->setF(QStringLiteral("Cu"), 0);
             t->setB(QStringLiteral("CRozmery"), true);
             t->rucne(50, 1, 1);
             t->addRoom({"A", 100, 30});
         },
         QStringLiteral("\"c\" je rovno 0,00")},
        {"negative permanent load",
         [](Usek02 *t) { t->addRoom({"A", 100, 10, 1.0, -30}); },
         QStringLiteral("Neplatná operace s čísly při výpočtu normové teploty")},
        {"openings larger than the floor",
         [](Usek02 *t) { t->addRoom({"A", 100, 30, 1.0, 0, 3, 0, 150}); },
         QStringLiteral("Plocha požárního úseku nesmí být záporná (-50,00 m2)")},
        {"negative clear height",
         [](Usek02 *t) { t->addRoom({"A", 100, 30, 1.0, 0, -3}); },
         QStringLiteral("Výšky otvorů a světlá výška požárního úseku nesmí být záporné")},
    };
    for (const auto &c : cases) {
        // The project goes first because it points to the file replaced on the next line. The
        // lists of names live in the fixture, not in the file, and without clearing them the rooms
        // of the previous case would come back.
        project.reset();
        f = tDataFile();
        allRooms.clear();
        roomsOf.clear();
        SetUp();
        c.setup(this);
        // The setups have added their rooms themselves. In the openings case the floor is 100 −
        // 150 = −50 m2, the number quoted in the message.
        load({});
        u->Vypocet();
        EXPECT_EQ(u->ErrorStr(), c.error) << c.what;
        // Scans the stored values after the failed run, since an error text alone would not show
        // that an infinity had been written along the way.
        EXPECT_TRUE(allValuesFinite(f)) << c.what;
    }
}

TEST_F(Usek02, StoppedCalculationLeavesNoErrorText)
{
    // Needed for the callback to fire: a c entered by hand is not shown to the window.
    setB(QStringLiteral("CzTab"), true);
    load();
    // The window restarts the calculation while c is being shown.
    {
        std::stop_source stop;
        const CalcRun run(stop.get_token());
        const CalcRunScope scope(run);
        // The stop is requested from inside the running calculation. Vypocet() notices it later
        // and leaves by an exception, which must not be recorded as an error of the compartment.
        u->OnSetC = [&stop](double) { stop.request_stop(); };
        EXPECT_THROW(u->Vypocet(), EVypocetZastaven);
        EXPECT_EQ(u->ErrorStr(), QString());
    }
    // The callback refers to the stop source that was destroyed with the block above, so it is
    // removed before the next run would call it.
    u->OnSetC = nullptr;
    vypocet();
}

// --- Simplified calculation ----------------------------------------------------------------------------

TEST_F(Usek02, SimplifiedCalculationNeedsNoRooms)
{
    zjednodusene();
    setF(QStringLiteral("Prd"), 45);
    setF(QStringLiteral("Srd"), 250);
    // No rooms at all: the load comes from Prd and the area from Srd, both stored in the
    // compartment.
    load({});
    const struct
    {
        int nadPodl, material;
        const char *spb;
    } cases[] = {{1, 0, "I"}, {2, 2, "II"}, {3, 2, "III"}, {3, 1, "II"}};
    // The degree follows from the storeys above ground and the material. Three storeys with
    // material 2 give III, with material 1 only II.
    for (const auto &t : cases) {
        u->WriteInteger(QStringLiteral("NadPodlU"), t.nadPodl);
        u->WriteInteger(QStringLiteral("MaterialU"), t.material);
        vypocet();
        EXPECT_EQ(u->SPB, QString::fromUtf8(t.spb)) << t.nadPodl << " " << t.material;
        EXPECT_EQ(u->StupenPozBezpecnosti, u->iSPB + 1);
    }
    EXPECT_DOUBLE_EQ(double(u->pvyp), 45.0);
    // This calculation leaves the text INF under the plain keys a and c. Code reading those keys
    // must be ready for something that is not an ordinary number.
    EXPECT_EQ(u->ReadStr(QStringLiteral("a"), QString()), QStringLiteral("INF"));
    EXPECT_EQ(u->ReadStr(QStringLiteral("c"), QString()), QStringLiteral("INF"));
    EXPECT_TRUE(u->ReadBool(ResultKey(QStringLiteral("ZjednodusenyVypocet"))));
    EXPECT_TRUE(u->ReadBool(ResultKey(QStringLiteral("RodDumVoda"))));
    EXPECT_TRUE(u->OkVypocet());
}

TEST_F(Usek02, SimplifiedCalculationRefusesALoadThatIsNoNumberInItsRange)
{
    // The texts fail in different ways. 1e309 is beyond the range of a double and becomes
    // infinite; 1e308 still fits a double but exceeds the allowed maximum of 10^15; -1 is an
    // ordinary number refused for its sign.
    const struct
    {
        const char *prd;
        const char *error;
    } cases[] = {
        {"NaN", "Hodnota \"NaN\" v poli \"Prd\" není konečné číslo"},
        {"INF", "Hodnota \"INF\" v poli \"Prd\" není konečné číslo"},
        {"-INF", "Hodnota \"-INF\" v poli \"Prd\" není konečné číslo"},
        {"1e309", "Hodnota \"1e309\" v poli \"Prd\" není konečné číslo"},
        {"1e308", "Hodnota \"1e308\" v poli \"Prd\" je mimo rozsah (nejvýše 1\u00A0000\u00A0000\u00A0000\u00A0000\u00A0000,00)"},
        {"-1", "\"Požární zatížení p\" = -1,00: hodnota musí být větší nebo rovna 0"},
    };
    for (const auto &c : cases) {
        project.reset();
        f = tDataFile();
        allRooms.clear();
        roomsOf.clear();
        SetUp();
        zjednodusene();
        setF(QStringLiteral("Srd"), 250);
        // Written as text, so that the reading of the file meets exactly these characters.
        f.WriteString(kHala, QStringLiteral("Prd"), QString::fromUtf8(c.prd));
        load({});
        u->Vypocet();
        EXPECT_EQ(u->ErrorStr().toStdString(), c.error) << c.prd;
        EXPECT_FALSE(u->OkVypocet()) << c.prd;
        // A refused input must leave no calculated load behind, not even a zero.
        EXPECT_TRUE(u->ReadStr(ResultKey(QStringLiteral("pvyp")), QString()).isEmpty()) << c.prd;
        // The bad text itself stays in the file as the user's input, so that one key with that one
        // value is exempt from the scan.
        EXPECT_TRUE(allValuesFinite(f, QStringLiteral("Prd"), QString::fromUtf8(c.prd))) << c.prd;
    }
}

TEST_F(Usek02, SimplifiedCalculationIsLimitedToSmallBuildings)
{
    zjednodusene();
    setF(QStringLiteral("Prd"), 45);
    load({});
    // Both limits are inclusive: 3 storeys with 600 m2 pass together. The other rows exceed one
    // limit each, so the message shows which one was hit.
    const struct
    {
        double storeys, area;
        QString error;
    } cases[] = {
        {3, 600, QString()},
        {3.5, 100, QStringLiteral("Zjednodušený výpočet lze použít pouze do 3 podlaží!")},
        {1, 600.5, QStringLiteral("Zjednodušený výpočet lze použít pouze do 600 m2 zastavěné plochy!")},
    };
    for (const auto &t : cases) {
        u->WriteFloat(QStringLiteral("UzPodlU"), t.storeys);
        u->WriteFloat(QStringLiteral("Srd"), t.area);
        u->Vypocet();
        EXPECT_EQ(u->ErrorStr(), t.error);
    }
}

// --- Results --------------------------------------------------------------------------------------------

TEST_F(Usek02, UnlimitedDimensionsInBothResults)
{
    // A load of 6 with a = 1 lies below 7,5, the limit for unlimited dimensions.
    rucne(6, 1, 1);
    load();
    vypocet();
    ASSERT_LT(u->MaxDelka, 0);
    EXPECT_TRUE(u->GetResult().split(QStringLiteral("\r\n")).contains(QStringLiteral("Max bez omezení")));
    EXPECT_TRUE(u->GetLongResult().split(QStringLiteral("\r\n")).contains(
        QStringLiteral("Maximální rozměry pož.úseku=bez omezení")));
    // The length is stored negative as a mark, so the sign is turned to get the calculated area.
    // The text result shows it in brackets, and MaxPlochaInfo holds the same number.
    const double plocha = -u->MaxDelka * u->MaxSirka;
    EXPECT_EQ(result(QStringLiteral("MaxPlocha")), Format(QStringLiteral("bez omezení (vyp. %n m2)"), {plocha}));
    EXPECT_DOUBLE_EQ(u->ReadFloat(ResultKey(QStringLiteral("MaxPlochaInfo"))), plocha);
    EXPECT_EQ(result(QStringLiteral("MaxSirka")), QStringLiteral("bez omezení"));
    EXPECT_EQ(result(QStringLiteral("MaxVyska")), QStringLiteral("bez omezení"));
    EXPECT_FALSE(u->OmezeniVelPU());
}

TEST_F(Usek02, LimitedDimensionsInBothResults)
{
    rucne(50, 1, 1);
    load();
    vypocet();
    ASSERT_GT(u->MaxDelka, 0);
    // The short result prints the width first and the length second.
    EXPECT_TRUE(u->GetResult().contains(Format(QStringLiteral("max=%nx%n"), {u->MaxSirka, u->MaxDelka})));
    const QString dlouhy = u->GetLongResult();
    EXPECT_TRUE(dlouhy.contains(Format(QStringLiteral("MaxPlocha|Maximální plocha pož.úseku =%n [m2]"),
                                       {u->MaxSirka * u->MaxDelka})));
    EXPECT_TRUE(u->OmezeniVelPU());
    EXPECT_DOUBLE_EQ(u->ReadFloat(ResultKey(QStringLiteral("MaxDelka"))), u->MaxDelka);
}

TEST_F(Usek02, ZeroCalculatedLoadWithoutErrorIsPointedOut)
{
    zjednodusene();
    // A load of zero is accepted here and leads to a warning. In the full calculation a p of zero
    // is an error.
    setF(QStringLiteral("Prd"), 0);
    setF(QStringLiteral("Srd"), 100);
    load({});
    vypocet();
    EXPECT_EQ(u->GetResult(), QStringLiteral("POZOR nulové Pvyp!"));
    // The warning comes first; the figures follow and stay stored for the
    // report, which prints 0,00 where a blank would hide the load.
    const QStringList dlouhy = u->GetLongResult().split(QStringLiteral("\r\n"));
    // The leading ^E is part of the text and marks the line in the long result; the short result
    // carries the same warning without it.
    EXPECT_EQ(dlouhy.value(0), QStringLiteral("^EPOZOR nulové Pvyp!"));
    EXPECT_EQ(u->ReadStr(ResultKey(QStringLiteral("pvyp")), QStringLiteral("%.2n")), QStringLiteral("0,00"));
    EXPECT_EQ(u->ReadStr(ResultKey(QStringLiteral("S")), QStringLiteral("%.2n")), QStringLiteral("100,00"));
    EXPECT_FALSE(u->ReadStr(ResultKey(QStringLiteral("SPB")), QString()).isEmpty());
}

TEST_F(Usek02, AnErrorIsTheWholeResult)
{
    rucne(0, 1, 1);
    load();
    vypocet(false);
    EXPECT_EQ(u->GetResult(), u->ErrorStr());
    // With an error the long result is this single line. None of the figures computed before the
    // error appear in it.
    EXPECT_EQ(u->GetLongResult(), QStringLiteral("^E! ! ! ! !  \"p\" je rovno 0,00"));
    EXPECT_FALSE(u->ReadBool(ResultKey(QStringLiteral("OkVypocet"))));
    EXPECT_EQ(result(QStringLiteral("Error")), u->ErrorStr());
}

TEST_F(Usek02, FamilyHouseWithoutWaterPrintsNoExtinguishersAndNoWater)
{
    zjednodusene();
    setB(QStringLiteral("RodDum"), true);
    setF(QStringLiteral("Prd"), 30);
    load({});
    // Switched on for both areas, so the missing lines at 150 m2 come from the house needing no
    // water and not from this option.
    u->SetPisPHJ(true);
    for (const auto &[area, lines] : {std::pair{150.0, false}, std::pair{250.0, true}}) {
        u->WriteFloat(QStringLiteral("Srd"), area);
        vypocet();
        const QString r = u->GetResult();
        EXPECT_EQ(r.contains(QStringLiteral("Dodávka pož.vody min. 30 min,")), lines) << area;
        EXPECT_EQ(r.contains(QStringLiteral("hasicí přístroje=")), lines) << area;
    }
}

TEST_F(Usek02, ChangeOfBuildingShowsItsGroupInTheShortResult)
{
    // The previous state "Puvodni" and the new state "Hala" after ČSN 73 0834.
    const QString puvodni = QStringLiteral("\\Úsek\\Puvodni\\");
    // Both states get the same inputs. They have to differ only in their group and in their rooms.
    for (const QString &sec : {kHala, puvodni}) {
        setI(QStringLiteral("Norma"), 342, sec);
        setF(QStringLiteral("UzPodlU"), 1, sec);
        setI(QStringLiteral("PocPodl"), 1, sec);
        setI(QStringLiteral("NadPodlU"), 1, sec);
        setF(QStringLiteral("Cu"), 1, sec);
        setF(QStringLiteral("Hu"), 3, sec);
        setB(QStringLiteral("Nevyrobni"), true, sec);
        setB(QStringLiteral("zSMU"), true, sec);
    }
    f.WriteString(puvodni, QStringLiteral("Name"), QStringLiteral("Puvodni"));
    setI(QStringLiteral("Skupina34"), 0, puvodni);
    // The link to the previous state is made by name, as other references are in a file of version
    // 1.
    f.WriteString(kHala, QStringLiteral("PredchoziStav"), QStringLiteral("Puvodni"));
    // Registers the room under the second compartment, which also makes load() add that
    // compartment to the building's list.
    addRoom({"P", 100, 30}, QStringLiteral("Puvodni"));
    Volby volby(true, false);
    load();

    const struct
    {
        int stored;
        bool groupLine;
    } cases[] = {{1, true}, {2, false}};
    for (const auto &t : cases) {
        u->WriteInteger(QStringLiteral("Skupina34"), t.stored);
        vypocet();
        const QStringList lines = u->GetResult().split(QStringLiteral("\r\n"));
        EXPECT_EQ(lines.contains(QStringLiteral("Změna staveb skupiny I")), t.groupLine) << t.stored;
        EXPECT_EQ(lines.contains(Format(QStringLiteral("  pn*an*c=%n"), {u->Zatizeni34()})), t.groupLine)
            << t.stored;
    }
    EXPECT_EQ(usek(QStringLiteral("Puvodni"))->ErrorStr(), QString());
    // The room has pn 30 and an 1, and c is 1, so 30 × 1 × 1 = 30.
    EXPECT_DOUBLE_EQ(u->Zatizeni34(), 30.0);
}

TEST_F(Usek02, IntermediateValuesFollowThePrintOption)
{
    load();
    vypocet();
    EXPECT_FALSE(u->GetResult().contains(QStringLiteral("  F0=")));
    {
        // The texts are put together when they are asked for, so the options take effect without a
        // new calculation. Leaving the block switches them off, and the last check finds the line
        // gone.
        Volby volby(true, true);
        const QString r = u->GetResult();
        EXPECT_TRUE(r.contains(QStringLiteral("  F0=0,000")));
        EXPECT_TRUE(r.contains(Format(QStringLiteral("  k=%6.5n"), {double(u->k)})));
        const QString dlouhy = u->GetLongResult();
        EXPECT_TRUE(dlouhy.contains(QStringLiteral("pn|Nahodilé požární zatížení pn=30,00 [kg/m2]")));
        EXPECT_TRUE(u->TiskPnAn());
    }
    EXPECT_FALSE(u->GetLongResult().contains(QStringLiteral("pn|")));
}

TEST_F(Usek02, EveryResultOfTheCompartmentIsWritten)
{
    const QStringList always = {
        // the calculation
        "Norma02", "Norma04", "Norma45", "ZjednodusenyVypocet", "PocetHJx", "NutnoEPS", "NutnoEPSstr",
        "EPSinfo", "NutnoZDP", "NutnoSHZ", "NutnoSHZstr", "NutnoSOZ", "NutnoSOZstr",
        // the long result
        "Error", "OkVypocet", "OkPodlazi", "pvyp", "SPB", "SPBext", "S", "n", "k", "So", "Ho", "F0", "Hs", "p",
        "pn", "an", "a", "b", "c", "Tn", "Te", "Zmax", "OMEZENI", "MaxPlocha",
        // water and extinguishers
        "vodaPxS", "vodaHydrant", "VnitrniVoda", "ZdolavaniPozaru", "VnitrniVodaStr"};
    // These keys are stored under their plain names, next to the inputs, and are looked up without
    // ResultKey().
    const QStringList values = {"PVyp", "a", "b", "c", "*TeUsek*", "*Tn*", "TiskEx", "NutnoEPSa", "NutnoEPSb",
                                "NutnoSHZ", "NutnoSHZb", "NutnoSOZ", "NutnoSOZp", "TiskPnAn", "OmezeniVelPU",
                                "Omezeni_34_5_4", "NutnoEPS", "NutnoZDP", "Skupina34", "Norma34", "PisPHJ"};

    // Limited dimensions of a change of building with mixed structures under ground.
    rucne(50, 1, 1);
    setI(QStringLiteral("Norma"), 342);
    setI(QStringLiteral("Skupina34"), 3);
    setI(QStringLiteral("MaterialU"), 1);
    setI(QStringLiteral("Podzemi"), 2);
    load();
    vypocet();
    for (const QString &k : always + QStringList{"MaxDelka", "MaxSirka", "Skupina34", "MaxPlochaBezOmezeni"})
        EXPECT_TRUE(hasValue(ResultKey(k))) << k.toStdString();
    for (const QString &k : values)
        EXPECT_TRUE(hasValue(k)) << k.toStdString();
    // This limitation reduces the permitted area to 0,7 of the calculated one. The result prints
    // the reduced area first and the full one in brackets.
    EXPECT_TRUE(u->Omezeni_34_5_4());
    EXPECT_TRUE(u->GetResult().contains(Format(QStringLiteral("MaxS =%n (%n) m2"),
                                               {0.7 * u->MaxDelka * u->MaxSirka, u->MaxDelka * u->MaxSirka})));

    // Unlimited dimensions.
    u->WriteFloat(QStringLiteral("Pu"), 5);
    u->WriteInteger(QStringLiteral("Norma"), 2);
    u->Norma = 2;
    vypocet();
    for (const QString &k : always + QStringList{"MaxSirka", "MaxVyska", "MaxPlochaInfo"})
        EXPECT_TRUE(hasValue(ResultKey(k))) << k.toStdString();
}

TEST_F(Usek02, RemoteTransmissionIsTheOnlyLimitation)
{
    // Detection of rule b with a brigade arriving after 15 minutes above 45 m.
    load();
    u->WriteFloat(QStringLiteral("Hu"), 46);
    u->WriteFloat(QStringLiteral("Hpu"), 46);
    u->WriteBool(QStringLiteral("CzTab"), true);
    u->WriteInteger(QStringLiteral("Cx"), 0);
    // Together with Cx 0 from the tables this counts as installed detection, so the need at 46 m
    // raises no error and only the remote transmission remains to be reported.
    u->WriteInteger(QStringLiteral("c2t"), 3);
    vypocet();
    EXPECT_TRUE(u->NutnoZDP());
    EXPECT_TRUE(u->GetResult().startsWith(QStringLiteral("Nutno použít zařízení dálkového přenosu EPS!\r\n")));
    const QStringList dlouhy = u->GetLongResult().split(QStringLiteral("\r\n"));
    const qsizetype i = dlouhy.indexOf(QStringLiteral("/\\/^1^KOmezení:"));
    // indexOf() gives -1 for a missing heading, so the test stops before it reads the lines after
    // it. The closing mark two lines below the heading proves that one limitation stands between
    // them.
    ASSERT_GE(i, 0);
    EXPECT_EQ(dlouhy.at(i + 1), QStringLiteral("Nutno použít zařízení dálkového přenosu EPS!"));
    EXPECT_EQ(dlouhy.at(i + 2), QStringLiteral("/\\/"));
    EXPECT_EQ(result(QStringLiteral("OMEZENI")), QStringLiteral("\"Nutno použít zařízení dálkového přenosu EPS!\""));
}

// --- Printed inputs ---------------------------------------------------------------------------------------

TEST_F(Usek02, PrintedInputsOfTheSimplifiedCalculationDropTheFullInputsForCode33)
{
    zjednodusene();
    load({});
    const tNormy vsechny = Normy({2, 33, 35, 342});
    // A reference to the project's own list. PrintInput() changes the standards of the controls in
    // it, and the test watches those changes.
    tPrintObjects &po = project->printUsek;
    AddPrintCtrl(po, QStringLiteral("KoeficientC"), QStringLiteral("c"), QString(), QString(), 0, nullptr, pcNone,
                 {}, vsechny);
    AddPrintCtrl(po, QStringLiteral("sm"), QStringLiteral("Sm"), QString(), QString(), 0, nullptr, pcNone, {},
                 vsechny);
    // An input of the full calculation only.
    AddPrintCtrl(po, QStringLiteral("Skryty"), QStringLiteral("x"), QString(), QString(), 0, nullptr, pcEdit, {},
                 vsechny)
        ->JenPlnyVypocet = true;
    AddPrintCtrl(po, QStringLiteral("Videt"), QStringLiteral("y"), QString(), QString(), 0, nullptr, pcEdit, {},
                 vsechny);
    AddPrintCtrl(po, QStringLiteral("Bez"), QStringLiteral("z"), QString(), QString(), 0, nullptr, pcNone, {},
                 vsechny);
    RichDocument doc;
    tTisk tisk(&doc);

    u->PrintInput(&tisk);
    // In the order the controls were added. The first two are dropped because of their names, the
    // third because of its flag; the last two stay for code 33.
    const bool kept[] = {false, false, false, true, true};
    for (int i = 0; i < po.Count(); ++i) {
        EXPECT_EQ(JeVNormach(po.Items(i)->ProNormy, 33), kept[i]) << i;
        EXPECT_TRUE(JeVNormach(po.Items(i)->ProNormy, 2)) << i;
    }

    u->WriteBool(QStringLiteral("ZjednodusenyVypocet"), false);
    // The list belongs to the project and outlives this print, so printing with the full
    // calculation has to give code 33 back to the controls that lost it.
    u->PrintInput(&tisk);
    for (int i = 0; i < po.Count(); ++i)
        EXPECT_TRUE(JeVNormach(po.Items(i)->ProNormy, 33)) << i;
}

// --- Route and distance variants ------------------------------------------------------------------------

TEST_F(Usek02, PartlyProtectedRoutesOfAChangeTakeTheColumnsOfTheOtherFamily)
{
    setI(QStringLiteral("Norma"), 342);
    load();
    FakeProject soused(&f);
    // A plain pointer to a local object. It is taken back at the end of the test because the
    // project in the fixture lives longer.
    project->soused = &soused;
    const QString varianta = QStringLiteral("\\Varianta cesty\\Hala\\V1\\");
    const struct
    {
        // -1 means that the key is missing. The type stored with the route wins, so {0, 2} ignores
        // the building's 2; the building's type counts when the route has none.
        int stored, objekt, norma;
        bool sousedni;
    } cases[] = {
        {2, -1, 342, true}, {0, 2, 342, false}, {-1, 2, 342, true}, {-1, 0, 342, false}, {2, -1, 2, false},
    };
    for (const auto &t : cases) {
        // Both keys are deleted first, otherwise the type stored by an earlier row would answer
        // for a row that wants it missing.
        f.DeleteValue(varianta, QStringLiteral("TypCesty"), false);
        f.DeleteValue(QStringLiteral("\\Objekt\\"), QStringLiteral("TypCesty"), false);
        if (t.stored >= 0)
            f.WriteInteger(varianta, QStringLiteral("TypCesty"), t.stored);
        if (t.objekt >= 0)
            f.WriteInteger(QStringLiteral("\\Objekt\\"), QStringLiteral("TypCesty"), t.objekt);
        // Only the key is changed, not the field of the compartment. The last row relies on that:
        // the standard 2 in the file is enough to keep the project's own columns.
        u->WriteInteger(QStringLiteral("Norma"), t.norma);
        std::unique_ptr<tPol> v(u->CreateVarCesty(QStringLiteral("V1")));
        // Addresses are compared, so the route must use the very list of the neighbouring project
        // and not an equal one.
        EXPECT_EQ(v->PrintObjects, t.sousedni ? &soused.printVarCesty : &project->printVarCesty)
            << t.stored << " " << t.objekt << " " << t.norma;
        EXPECT_EQ(v->Section(), varianta);
    }
    project->soused = nullptr;
}

TEST(Usek02Soubor, RouteTypeIsReadUnderTheIdentitiesOfACurrentFile)
{
    const QString guid = QStringLiteral("{6A1D2C9E-52B4-4F0B-9E51-0D7C3F8A1B20}");
    const QString var = QStringLiteral("{0F3E5A71-8C22-4D19-A6B4-7E90C1D2E3F4}");
    tDataFile f;
    f.WriteInteger(QStringLiteral("\\Desktop\\"), QStringLiteral("verze"), 5);
    const QString sec = QStringLiteral("\\Úsek\\%1\\").arg(guid);
    f.WriteString(sec, QStringLiteral("Name"), QStringLiteral("Hala"));
    f.WriteString(sec, QStringLiteral("GUID"), guid);
    f.WriteInteger(sec, QStringLiteral("Norma"), 342);
    f.WriteInteger(QStringLiteral("\\Varianta cesty\\%1\\%2\\").arg(guid, var), QStringLiteral("TypCesty"), 2);
    FakePrompt prompt;
    // Declared before the compartment and the route, so both projects are destroyed after the
    // objects that refer to them.
    FakeProject project(&f), soused(&f);
    project.soused = &soused;
    // In a current file the record is opened by its identity, and its section is built from that
    // identity instead of the name "Hala".
    std::unique_ptr<tUsek02> u(NewPol<tUsek02>(guid, &project));
    ASSERT_EQ(u->Section(), sec);
    std::unique_ptr<tPol> v(u->CreateVarCesty(var));
    EXPECT_EQ(v->PrintObjects, &soused.printVarCesty);
    EXPECT_EQ(v->Section(), QStringLiteral("\\Varianta cesty\\%1\\%2\\").arg(guid, var));
}

// The simplified calculation is a family house's; a box left checked in a
// compartment of another kind of building (the window hides and clears it
// there) leaves the compartment to the full calculation from its rooms.
TEST_F(Usek02, TheSimplifiedCalculationIsAFamilyHousesOnly)
{
    setB(QStringLiteral("ZjednodusenyVypocet"), true);
    setF(QStringLiteral("Prd"), 45);
    setF(QStringLiteral("Srd"), 250);
    load({});
    for (const int typ : {0, 1, 2}) {
        f.WriteInteger(kObjekt, QStringLiteral("TypObjektuStavby"), typ);
        // For types 0 and 1 the full calculation finds no rooms and cannot succeed, so errors are
        // allowed here. The last pass is a family house, and the final check shows that no earlier
        // error is left over.
        u->Vypocet();
        EXPECT_EQ(u->ZjednodusenyVypocet(), typ == 2) << typ;
        EXPECT_EQ(u->ReadBool(ResultKey(QStringLiteral("ZjednodusenyVypocet"))), typ == 2) << typ;
        EXPECT_EQ(u->OkVypocet(), typ == 2) << typ;
    }
    EXPECT_EQ(u->ErrorStr(), QString());
}

// --- Values the building fixes ------------------------------------------------------------------

// A ticked box of the building gives the compartment the building's value
// when it is computed (the window only shows it); an unticked one leaves the
// compartment's own. With a building the building's section counts, not
// "\Objekt\".
TEST_F(Usek02, TheBuildingsTickedValuesAreTheCompartmentsWhenComputed)
{
    load();
    // Gathers the five inputs as numbers, so that one comparison covers them all and a failure
    // prints the whole set.
    const auto vstupy = [this] {
        return std::vector<double>{u->ReadFloat(QStringLiteral("UzPodlU")), double(u->ReadInteger(QStringLiteral("NadPodlU"))),
                                   double(u->ReadInteger(QStringLiteral("MaterialU"))), u->ReadFloat(QStringLiteral("Hu")),
                                   double(u->ReadBool(QStringLiteral("PocitatPHP")))};
    };
    const auto budova = [this](const QString &sekce, bool zaskrtnuto, int podlazi, double h) {
        // The building keeps a switch under the compartment's own key name and the value under a
        // name without the U. PocitatPHP has no separate value; its switch is the value.
        for (const char *box : {"UzPodlU", "NadPodlU", "MaterialU", "Hu", "PocitatPHP"})
            f.WriteBool(sekce, QLatin1String(box), zaskrtnuto);
        f.WriteInteger(sekce, QStringLiteral("UzPodl"), podlazi);
        f.WriteInteger(sekce, QStringLiteral("NadPodl"), podlazi - 1);
        f.WriteInteger(sekce, QStringLiteral("Material"), 2);
        f.WriteFloat(sekce, QStringLiteral("H"), h);
    };
    // The values from SetUp(), with PocitatPHP never set and so read as 0.
    const std::vector<double> vlastni{1, 1, 0, 3, 0};

    budova(kObjekt, false, 4, 12.5);
    vypocet();
    EXPECT_EQ(vstupy(), vlastni) << "unticked boxes leave the compartment's values";

    // Counted extinguishers the compartment has none of are its error;
    // the values are taken all the same.
    budova(kObjekt, true, 4, 12.5);
    vypocet(false);
    // Taking over the values overwrites the compartment's stored inputs: 4 storeys, 4 − 1 = 3
    // above ground, and so on.
    EXPECT_EQ(vstupy(), (std::vector<double>{4, 3, 2, 12.5, 1}));

    tBudova *b = NewPol<tBudova>(QStringLiteral("Dům"), QStringLiteral("\\Budova"), &f, nullptr, QList<QObject *>{});
    project->budovy << b;
    // The general section is still ticked with 4 storeys. Getting 6 and 5 therefore shows that the
    // building's own section has precedence.
    budova(b->Section(), true, 6, 30);
    vypocet(false);
    EXPECT_EQ(vstupy(), (std::vector<double>{6, 5, 2, 30, 1}));
    project->budovy.clear();
    delete b;
}

TEST_F(Usek02, ABuildingValueThatIsNoNumberIsTheCompartmentsError)
{
    load();
    f.WriteBool(kObjekt, QStringLiteral("UzPodlU"), true);
    // A text where a whole number belongs. The switch must be ticked as well, since an unticked
    // value of the building is not taken over.
    f.WriteString(kObjekt, QStringLiteral("UzPodl"), QStringLiteral("tři"));
    vypocet(false);
    // The message quotes the text and says which value of the building it was meant for, as the
    // fault lies outside the compartment's own inputs.
    EXPECT_EQ(u->ErrorStr(), QStringLiteral("\"tři\" není platné celé číslo (počet podlaží budovy)"));
}
