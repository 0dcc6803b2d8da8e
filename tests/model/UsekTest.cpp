/*
 * Checks the generic compartment from loading to deletion: which rooms it accepts, how it sums
 * persons and area, how it searches for candidate rooms, how it reports errors and how a stop ends
 * it. Most tests describe rooms as short rows, let buildProject write them as data, and read these
 * back through UsekProject, so loading is exercised each time. They then run Vypocet and compare
 * fields, stored results and prompts. Tests that need a second project, a fixture or a thread
 * build their own instead of using the Compartment fixture.
 */
#include "FiniteValues.h"
#include "UsekFixture.h"

#include "usek/Cesta.h"
#include "CalcRun.h"
#include "Common.h"
#include "usek/Odstup.h"
#include "usek/Vetrani.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

// The defaults let a row stop early: {"A", 10, 20} is a 10 m² room with pn 20, no opening, on
// floor 1.
struct Room
{
    const char *name;
    double S;
    double pn;
    double Sop = 0;
    int floor = 1;
};

// A project of version 1 (sections named after the items) with one
// compartment "Hala" holding the rooms in order.
void buildProject(tDataFile &f, const QList<Room> &rooms, int norma = 2)
{
    f.WriteInteger(QStringLiteral("\\Desktop\\"), QStringLiteral("verze"), 1);
    QStringList names;
    for (const Room &r : rooms) {
        const QString sec = QStringLiteral("\\Místnost\\%1\\").arg(QString::fromUtf8(r.name));
        names << QString::fromUtf8(r.name);
        f.WriteString(sec, QStringLiteral("Name"), QString::fromUtf8(r.name));
        f.WriteFloat(sec, QStringLiteral("PlochaM"), r.S);
        f.WriteFloat(sec, QStringLiteral("PNM"), r.pn);
        f.WriteFloat(sec, QStringLiteral("OtvorM"), r.Sop);
        f.WriteFloat(sec, QStringLiteral("VyskaM"), 3);
        f.WriteInteger(sec, QStringLiteral("PodlUsekM"), r.floor);
    }
    // The project and the compartment get the same list. Names are joined by commas, so a name
    // must not contain one.
    f.WriteString(QStringLiteral("\\Objekt\\"), QStringLiteral("Místnosti"), names.join(u','));
    f.WriteString(QStringLiteral("\\Objekt\\"), QStringLiteral("Úseky"), QStringLiteral("Hala"));
    f.WriteString(QStringLiteral("\\Úsek\\Hala\\"), QStringLiteral("Name"), QStringLiteral("Hala"));
    f.WriteInteger(QStringLiteral("\\Úsek\\Hala\\"), QStringLiteral("Norma"), norma);
    f.WriteString(QStringLiteral("\\Úsek\\Hala\\"), QStringLiteral("Místnosti"), names.join(u','));
}

// load() has to come first in a test, since p and u are empty until then.
struct Compartment : ::testing::Test
{
    void load(const QList<Room> &rooms, const std::function<void()> &more = {})
    {
        buildProject(f, rooms);
        // Extra data go in after the standard ones and before reading, so they can add to or
        // overwrite what buildProject wrote.
        if (more)
            more();
        p = std::make_unique<UsekProject>(f);
        p->read();
        u = p->usek(QStringLiteral("Hala"));
        ASSERT_NE(u, nullptr);
    }

    // A result that was not written comes back as an empty string, which the tests use to tell it
    // from a stored "0".
    QString result(const QString &name) { return u->ReadStr(ResultKey(name), QString()); }

    // Declared before p because the project keeps a reference to it; members are destroyed in
    // reverse order, so the project goes first.
    tDataFile f;
    std::unique_ptr<UsekProject> p;
    TestUsek *u = nullptr;
};

} // namespace

// --- the error rule -------------------------------------------------------------------------

TEST_F(Compartment, ErrorsOfLowerCaseTextsArePrefixed)
{
    load({{"A", 10, 20}});
    // The first character decides: a lower-case letter gets the prefix, while a capital, a digit
    // or a quotation mark leaves the text alone. An empty text has no such character and is
    // prefixed too.
    const struct
    {
        QString msg;
        QString raised;
    } cases[] = {
        {QStringLiteral("chybí údaj"), QStringLiteral("Pozor chybí údaj")},
        {QStringLiteral("Chybí údaj"), QStringLiteral("Chybí údaj")},
        {QStringLiteral("1. podlaží"), QStringLiteral("1. podlaží")},
        {QStringLiteral("\"x\" je rovno 0"), QStringLiteral("\"x\" je rovno 0")},
        {QString(), QStringLiteral("Pozor ")},
    };
    for (const auto &c : cases) {
        try {
            u->Error(c.msg);
            FAIL() << "no exception";
        } catch (const EAbort &e) {
            EXPECT_EQ(e.message(), c.raised) << c.msg.toStdString();
        }
    }
    try {
        // EPSinfo supplies the letter of the clause, so "b" ends up as "4.2.2 b)" in the message.
        u->EPSinfo = QStringLiteral("b");
        u->ErrorEPS();
        FAIL() << "no exception";
    } catch (const EAbort &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Dle normy ČSN 730875 bodu 4.2.2 b) musí být použita EPS!"));
    }
}

// --- rooms of the compartment ---------------------------------------------------------------------

TEST_F(Compartment, WithoutRoomsFailsOnlyWhenRoomsAreRequired)
{
    load({});
    u->Vypocet();
    EXPECT_EQ(u->ErrorStr(), QStringLiteral("\"Počet místností\" je rovno 0"));
    EXPECT_FALSE(u->OkVypocet());
    // The same object is calculated again, so this also shows that the error of the first run does
    // not stick.
    u->KontrolaMistnosti = false;
    u->Vypocet();
    EXPECT_EQ(u->ErrorStr(), QString());
    EXPECT_TRUE(u->OkVypocet());
}

TEST_F(Compartment, RoomsAreResolvedAndWrittenAsGuids)
{
    load({{"A", 10, 20}, {"B", 20, 30}});
    ASSERT_EQ(u->PocMistnosti(), 2);
    EXPECT_EQ(u->rMistnostI(1), p->room(1));
    EXPECT_EQ(u->rMistnost(QStringLiteral("A")), p->room(0));
    EXPECT_EQ(u->rMistnost(QStringLiteral("C")), nullptr);
    // The nearest indexes outside the valid 0 and 1. An unknown name gives null, but a bad index
    // throws.
    for (int bad : {-1, 2})
        EXPECT_THROW(u->rMistnostI(bad), Exception) << bad;
    // The data named the rooms; writing replaces the names with GUIDs in the same order.
    u->Write();
    EXPECT_EQ(f.ReadString(u->Section(), QStringLiteral("Místnosti")),
              p->room(0)->GUID() + u',' + p->room(1)->GUID());
    EXPECT_EQ(f.ReadInteger(u->Section(), QStringLiteral("PocetMistnosti"), -1), 2);

    u->Show();
    u->ReleaseMistnost(p->room(0));
    EXPECT_EQ(u->PocMistnosti(), 1);
    EXPECT_EQ(p->room(0)->Usek(), nullptr);
    // The room is appended, so the order is now B, A and the last line of the box is A.
    u->ApendMistnost(p->room(0));
    EXPECT_EQ(p->room(0)->Usek(), u);
    EXPECT_EQ(p->project.roomsOfUsek.texts().last(), QStringLiteral("A"));
}

TEST(CompartmentLoading, AMissingRoomIsReportedOnceAndDropped)
{
    tDataFile f = fixture(QStringLiteral("chybi-mistnost.vdn"));
    UsekProject p(f);
    p.read();
    TestUsek *u = p.usek(QStringLiteral("Hala"));
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(p.prompt.errors,
              QStringList({QStringLiteral("Úsek: Hala\r\rMístnost \"Zbořená\" nenalezena!|Pozor")}));
    EXPECT_EQ(u->PocMistnosti(), 1);
    // Dropping the room counts as a change of the project, although the user has edited nothing.
    EXPECT_EQ(p.project.changes, 1);
    u->Write();
    EXPECT_EQ(f.ReadString(u->Section(), QStringLiteral("Místnosti")), p.room(0)->GUID());
}

// The data hold the mended list from the drop on: another reading of them
// (the window's items after the document's) has nothing more to say.
TEST(CompartmentLoading, ADroppedRoomIsGoneFromTheDataForTheNextReading)
{
    tDataFile f = fixture(QStringLiteral("chybi-mistnost.vdn"));
    {
        // Write is not called in this block, so the mended list must have reached the data during
        // reading itself.
        UsekProject first(f);
        first.read();
        ASSERT_EQ(first.prompt.errors.size(), 1);
    }
    UsekProject again(f);
    again.read();
    EXPECT_EQ(again.prompt.errors, QStringList());
    EXPECT_EQ(again.project.changes, 0);
    ASSERT_NE(again.usek(QStringLiteral("Hala")), nullptr);
    EXPECT_EQ(again.usek(QStringLiteral("Hala"))->PocMistnosti(), 1);
}

// A room belongs to one compartment. A file listing it again, in the same
// compartment or a later one, has each room computed and printed once, in
// the compartment that lists it first; what is dropped is said, the first
// few by name and the rest counted, so a list of thousands of rooms that do
// not exist is not thousands of boxes to close.
TEST(CompartmentLoading, RoomsListedAgainOrMissingAreDroppedAndSaid)
{
    tDataFile f;
    buildProject(f, {{"A", 10, 20}, {"B", 20, 30}, {"C", 30, 40}});
    QStringList ghosts;
    for (int i = 0; i < 3000; ++i)
        ghosts << QStringLiteral("Duch%1").arg(i);
    // Two more compartments join the project. The lambda below also overwrites the list
    // buildProject gave to Hala.
    f.WriteString(QStringLiteral("\\Objekt\\"), QStringLiteral("Úseky"), QStringLiteral("Hala,Sklad,Dílna"));
    const auto compartment = [&f](const QString &name, const QStringList &rooms) {
        const QString sec = QStringLiteral("\\Úsek\\%1\\").arg(name);
        f.WriteString(sec, QStringLiteral("Name"), name);
        f.WriteInteger(sec, QStringLiteral("Norma"), 2);
        f.WriteString(sec, QStringLiteral("Místnosti"), rooms.join(u','));
    };
    // Hala repeats A and names a room that does not exist. Sklad asks for B and A, already taken
    // by Hala, and keeps only C. Dílna lists nothing but missing rooms.
    compartment(QStringLiteral("Hala"), {QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("B"),
                                         QStringLiteral("Zbořená")});
    compartment(QStringLiteral("Sklad"), {QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("A")});
    compartment(QStringLiteral("Dílna"), ghosts);
    UsekProject p(f);
    p.read();
    TestUsek *hala = p.usek(QStringLiteral("Hala"));
    TestUsek *sklad = p.usek(QStringLiteral("Sklad"));
    TestUsek *dilna = p.usek(QStringLiteral("Dílna"));
    ASSERT_TRUE(hala && sklad && dilna);
    const auto rooms = [](tUsek *u) {
        QList<tPol *> out;
        for (const tLine &l : u->MojeMistnosti())
            out << l.obj;
        return out;
    };
    EXPECT_EQ(rooms(hala), QList<tPol *>({p.room(0), p.room(1)}));
    EXPECT_EQ(rooms(sklad), QList<tPol *>({p.room(2)}));
    EXPECT_EQ(rooms(dilna), QList<tPol *>());
    EXPECT_EQ(p.room(1)->Usek(), hala);
    EXPECT_EQ(p.room(2)->Usek(), sklad);

    // Messages come in reading order: compartment by compartment, and within one in the order of
    // its list.
    QStringList expected = {
        QStringLiteral("Úsek: Hala\r\rMístnost \"A\" je v seznamu úseku víckrát!|Pozor"),
        QStringLiteral("Úsek: Hala\r\rMístnost \"Zbořená\" nenalezena!|Pozor"),
        QStringLiteral("Úsek: Sklad\r\rMístnost \"B\" už patří do úseku \"Hala\"!|Pozor"),
        QStringLiteral("Úsek: Sklad\r\rMístnost \"A\" už patří do úseku \"Hala\"!|Pozor"),
    };
    // Of the 3000 missing rooms five are named and the other 2995 share one message, so the user
    // closes ten boxes in all.
    for (int i = 0; i < 5; ++i)
        expected << QStringLiteral("Úsek: Dílna\r\rMístnost \"Duch%1\" nenalezena!|Pozor").arg(i);
    expected << QStringLiteral("Úsek: Dílna\r\rDalších 2995 místností ze seznamu nebylo nalezeno nebo patří jinému "
                               "úseku; ze seznamu byly vypuštěny.|Pozor");
    EXPECT_EQ(p.prompt.errors, expected);
    // Only a lower bound: how many changes are counted for several drops is left open.
    EXPECT_GE(p.project.changes, 1);

    // Saved, each room is listed once, where it stayed.
    for (tUsek *u : {static_cast<tUsek *>(hala), static_cast<tUsek *>(sklad), static_cast<tUsek *>(dilna)})
        u->Write();
    EXPECT_EQ(f.ReadString(hala->Section(), QStringLiteral("Místnosti")), p.room(0)->GUID() + u',' + p.room(1)->GUID());
    EXPECT_EQ(f.ReadString(sklad->Section(), QStringLiteral("Místnosti")), p.room(2)->GUID());
    // A compartment that lost all its rooms stores an empty list, not the missing names.
    EXPECT_EQ(f.ReadString(dilna->Section(), QStringLiteral("Místnosti")), QString());
}

TEST_F(Compartment, PersonsAreSummedByMobility)
{
    load({{"A", 10, 20}, {"B", 20, 30}});
    const struct
    {
        int room, all, limited, unable;
    } persons[] = {{0, 10, 2, 1}, {1, 5, 0, 3}};
    // Persons without limits are what remains: 10 - 2 - 1 = 7 in A and 5 - 0 - 3 = 2 in B, 9
    // together. Limited are 2 + 0 and unable 1 + 3, so the total is 15 again.
    for (const auto &c : persons) {
        p->room(c.room)->WriteInteger(QStringLiteral("PocetOsob"), c.all);
        p->room(c.room)->WriteInteger(QStringLiteral("PocetOsobO"), c.limited);
        p->room(c.room)->WriteInteger(QStringLiteral("PocetOsobN"), c.unable);
    }
    u->Vypocet();
    EXPECT_EQ(u->OsobyPP, 9);
    EXPECT_EQ(u->OsobyOP, 2);
    EXPECT_EQ(u->OsobyNP, 4);
    EXPECT_EQ(result(QStringLiteral("PocetOsobPU")), QStringLiteral("15"));
    EXPECT_EQ(u->PocetOsobUseku(), 15);
}

// --- floor area ------------------------------------------------------------------------------------

TEST_F(Compartment, FloorAreaFollowsTheFloorCheck)
{
    // If the check passes, the area is the sum of all rooms less their openings: 50 + 50 + 200 -
    // 10 = 290. If it fails, only floor 1 counts and its openings are not deducted, so 50 + 50
    // stays 100 even with an opening of 11 m². The limits are tight: 10 m² is too much for a floor
    // of 80 but fits one of 200. The 36 m² opening fails although it is under a tenth of its 400
    // m² floor.
    const struct
    {
        const char *what;
        QList<Room> rooms;
        bool vicePodlazi;
        bool okPodlazi;
        double area;
    } cases[] = {
        {"all on floor 1", {{"A", 40, 20, 2}, {"B", 60, 20, 3}}, false, true, 95},
        {"opening of 36 m2 on floor 1", {{"A", 400, 20, 36}, {"B", 600, 20, 0, 2}}, true, false, 400},
        {"small openings", {{"A", 50, 20}, {"B", 50, 20}, {"C", 200, 20, 10, 2}}, true, true, 290},
        {"an opening over a tenth of the upper floor", {{"A", 50, 20}, {"B", 50, 20}, {"C", 80, 20, 10, 2}}, true, false, 100},
        {"openings above exceed a fifth", {{"A", 50, 20}, {"B", 50, 20}, {"C", 80, 20, 21, 2}}, true, false, 100},
        {"one opening over a tenth of its floor", {{"A", 50, 20, 11}, {"B", 50, 20}, {"C", 80, 20, 0, 2}}, true, false, 100},
        {"floors outside 0..255 are summed, not recorded", {{"A", 30, 20, 1, -1}, {"B", 20, 20, 0, 300}}, false, true, 49},
    };
    for (const auto &c : cases) {
        // Fresh data for each case, or sections of rooms from the previous case would remain.
        f = tDataFile();
        load(c.rooms);
        u->Vypocet();
        EXPECT_EQ(u->ErrorStr(), QString()) << c.what;
        EXPECT_EQ(u->VicePodlazi, c.vicePodlazi) << c.what;
        EXPECT_EQ(u->OkPodlazi, c.okPodlazi) << c.what;
        EXPECT_DOUBLE_EQ(u->CelyUsek.S, c.area) << c.what;
        EXPECT_DOUBLE_EQ(u->ReadFloat(ResultKey(QStringLiteral("Plocha"))), c.area) << c.what;
        // The project refers to f, so it has to go before the next case replaces the data.
        p.reset();
    }
}

TEST_F(Compartment, StaircaseDecidesByTheShareOfOpenings)
{
    load({{"A", 100, 20, 40}, {"B", 100, 20, 0, 2}});
    // Calls the base version and then the steps by hand, because TestUsek::Vypocet would run the
    // area step with 50 and leave no place to set the staircase flag.
    u->tUsek::Vypocet();
    u->NajdiKandidaty();
    u->CelyUsek.JeSchodiste = true;
    // The argument is a percentage. An opening of 40 m² is far over a tenth of its 100 m² floor,
    // but for a staircase the share of the whole area counts, so it passes and the area is 200 -
    // 40 = 160.
    u->VypoctiPlochuUseku(20);
    EXPECT_TRUE(u->OkPodlazi); // 40 <= 20 % of 200
    EXPECT_DOUBLE_EQ(u->CelyUsek.S, 160);
}

// --- candidates for the representative room ----------------------------------------------------

TEST_F(Compartment, TopCandidateTieBreaks)
{
    // Room A, with a load of 10, is never a candidate. Between B and C the higher p wins, then the
    // larger area, then the place in the list.
    const struct
    {
        const char *what;
        QList<Room> rooms;
        int top;
    } cases[] = {
        {"highest p", {{"A", 100, 10}, {"B", 10, 300}, {"C", 10, 400}}, 2},
        {"same p, larger area", {{"A", 100, 10}, {"B", 10, 300}, {"C", 20, 300}}, 2},
        {"full tie, first in the list", {{"A", 100, 10}, {"B", 10, 300}, {"C", 10, 300}}, 1},
    };
    for (const auto &c : cases) {
        f = tDataFile();
        load(c.rooms);
        u->Vypocet();
        EXPECT_EQ(u->PocetKandidatu, 2) << c.what;
        for (int i = 0; i < u->PocMistnosti(); ++i)
            EXPECT_EQ(u->rMistnostI(i)->TopKandidat(), i == c.top) << c.what << " room " << i;
        // Lists both candidates in room order, whichever of them is on top.
        EXPECT_EQ(u->MistnostiMimo(), QStringList({QStringLiteral("• B"), QStringLiteral("• C")})) << c.what;
        // Having a top candidate is not enough: none of the rooms carries the user's mark, so the
        // calculation is not accepted.
        EXPECT_FALSE(u->OkVypocet()) << c.what;
        p.reset();
    }
}

TEST_F(Compartment, ASoleCandidateNeedsTheUsersMark)
{
    load({{"A", 100, 10}, {"B", 10, 300}});
    u->Vypocet();
    EXPECT_EQ(u->PocetKandidatu, 1);
    // With one candidate there is nothing to rank, so it is not made the top one.
    EXPECT_FALSE(p->room(1)->TopKandidat());
    EXPECT_FALSE(u->OkVypocet());
    p->room(1)->SetZastupce(true);
    // The mark takes effect only when the compartment is calculated again.
    u->Vypocet();
    EXPECT_EQ(u->PocetZastupcu, 1);
    EXPECT_EQ(u->ZaCelyUsek, 1);
    EXPECT_TRUE(u->OkVypocet());
    // The rooms that count lose a mark they no longer need.
    p->room(0)->SetZastupce(true);
    u->Vypocet();
    EXPECT_FALSE(p->room(0)->JeZastupce());
    EXPECT_TRUE(p->room(1)->JeZastupce());
}

TEST_F(Compartment, SearchEndsWhenTheCountStaysEvenIfTheSetChanged)
{
    load({{"A", 100, 10}, {"B", 10, 300}, {"C", 10, 20}});
    int pass = 0;
    // One candidate before the search (B), then B and C, then A and B.
    p->room(0)->kandidat = [&pass](TestMistnost *) { return ++pass >= 2; };
    p->room(1)->kandidat = [](TestMistnost *) { return true; };
    // A is asked before C and moves the counter, so both answer for the same pass. C is in during
    // the first pass and out from the second.
    p->room(2)->kandidat = [&pass](TestMistnost *) { return pass < 2; };
    u->Vypocet();
    EXPECT_EQ(u->ErrorStr(), QString());
    // The counts run 1, 2, 2. The second pass repeats the count, so the search ends there although
    // A has replaced C.
    EXPECT_EQ(pass, 2);
    EXPECT_EQ(u->MistnostiMimo(), QStringList({QStringLiteral("• A"), QStringLiteral("• B")}));
}

TEST_F(Compartment, ACandidateSetThatNeverSettlesEndsWithAnError)
{
    load({{"A", 100, 10}, {"B", 10, 300}, {"C", 10, 20}});
    int pass = 0;
    p->room(0)->kandidat = [&pass](TestMistnost *) {
        ++pass;
        return true;
    };
    // B is in on odd passes and out on even ones while A stays in, so the count alternates between
    // 2 and 1 and never repeats from one pass to the next.
    p->room(1)->kandidat = [&pass](TestMistnost *) { return pass % 2 == 1; };
    p->room(2)->kandidat = [](TestMistnost *) { return false; };
    u->Vypocet();
    EXPECT_TRUE(u->ErrorStr().contains(QStringLiteral("neustálil"))) << u->ErrorStr().toStdString();
    // The counter moves once a pass, so the search used up exactly its limit before giving up.
    EXPECT_EQ(pass, u->MaxPruchodu());
}

TEST_F(Compartment, Metoda2JudgesEachRoomAgainstTheOthers)
{
    load({{"A", 100, 10}, {"B", 10, 300}, {"C", 50, 30}});
    u->SetMetoda2(true);
    EXPECT_TRUE(u->Metoda2());
    // The two methods exclude each other: choosing the third switches off the second, which is why
    // it is set again before the calculation.
    u->SetMetoda3(true);
    EXPECT_FALSE(u->Metoda2());
    EXPECT_TRUE(u->Metoda3());
    u->SetMetoda2(true);
    // C is judged last, against A and B, so the sum left behind is 100 + 10 = 110 without the 50
    // m² of C.
    u->Vypocet();
    EXPECT_EQ(u->ErrorStr(), QString());
    // Without a further pass the sums are those of every room but the last.
    EXPECT_DOUBLE_EQ(u->Riziko.S, 110);
}

TEST_F(Compartment, ZeroFireLoadBecomesAnErrorText)
{
    // Equal areas with opposite loads cancel out: 10 * 20 - 10 * 20 = 0. The division by zero that
    // follows must end as a message.
    load({{"A", 10, 20}, {"B", 10, -20}});
    u->Vypocet();
    EXPECT_TRUE(u->ErrorStr().startsWith(QStringLiteral("Dělení nulou"))) << u->ErrorStr().toStdString();
    // The same text is also stored among the results, not just kept in the object.
    EXPECT_EQ(u->ReadStr(ResultKey(QStringLiteral("Error")), QString()), u->ErrorStr());
    // The failed division must not leave an infinity or NaN in the data.
    EXPECT_TRUE(allValuesFinite(f));
}

// --- stopping -------------------------------------------------------------------------------------

TEST_F(Compartment, StopOfTheRunEndsTheCalculationWithoutResults)
{
    enum When { beforeStart, beforeNextRoom, inSearch };
    const struct
    {
        const char *what;
        When when;
        // How many rooms were entered at least once. The search starts after all three have been
        // calculated, hence 3 for a stop inside it.
        int roomsComputed;
    } cases[] = {
        // A stop raised before the worker reaches the compartment is not lost.
        {"before the calculation starts", beforeStart, 0},
        {"before the next room", beforeNextRoom, 1},
        {"inside the candidate search", inSearch, 3},
    };
    for (const auto &c : cases) {
        f = tDataFile();
        load({{"A", 100, 10}, {"B", 10, 300}, {"C", 10, 20}});
        std::stop_source stop;
        const CalcRun run(stop.get_token());
        // Makes this run the current one until the end of the loop body, so the next case starts
        // with its own unstopped run.
        const CalcRunScope scope(run);
        if (c.when == beforeStart)
            stop.request_stop();
        else if (c.when == inSearch)
            p->room(1)->kandidat = [&stop](TestMistnost *) {
                stop.request_stop();
                return true;
            };
        else
            p->room(0)->onVypocet = [&stop](TestMistnost *) { stop.request_stop(); };
        // The stop comes out as its own exception type, which TestUsek::Vypocet does not catch;
        // that is why no error text is left behind.
        EXPECT_THROW(u->Vypocet(), EVypocetZastaven) << c.what;
        int computed = 0;
        // Counts rooms, not calls, so a room calculated repeatedly still adds only one.
        for (int i = 0; i < 3; ++i)
            computed += p->room(i)->vypocty > 0 ? 1 : 0;
        EXPECT_EQ(computed, c.roomsComputed) << c.what;
        EXPECT_TRUE(u->ReadStr(ResultKey(QStringLiteral("Plocha")), QString()).isEmpty()) << c.what;
        EXPECT_EQ(u->ErrorStr(), QString()) << c.what;
        p.reset();
    }
}

TEST_F(Compartment, AStopReachesARoomComputedOnItsOwn)
{
    load({{"A", 100, 10}});
    std::stop_source stop;
    const CalcRun run(stop.get_token());
    const CalcRunScope scope(run);
    stop.request_stop();
    // The room checks the current run itself, without a compartment's calculation around it.
    EXPECT_THROW(p->room(0)->Vypocet(), EVypocetZastaven);
}

TEST_F(Compartment, OutsideARunNothingStopsAndTheNextRunStartsUnstopped)
{
    load({{"A", 100, 10}});
    {
        // The run and its scope live only in this block. After it no run is current, so the
        // request no longer matters.
        std::stop_source stop;
        stop.request_stop();
        const CalcRun run(stop.get_token());
        const CalcRunScope scope(run);
        EXPECT_TRUE(u->StopVypocet());
    }
    EXPECT_FALSE(u->StopVypocet());
    u->Vypocet();
    EXPECT_EQ(u->ErrorStr(), QString());
    // The source is a temporary and is gone after this line. Nobody can request a stop through the
    // token any more, so this run stays unstopped.
    const CalcRun next{std::stop_source().get_token()};
    const CalcRunScope scope(next);
    EXPECT_FALSE(u->StopVypocet());
}

TEST(CompartmentThread, RaisedStopEndsTheWorkerAndLeavesTheProjectUntouched)
{
    tDataFile original;
    buildProject(original, {{"A", 100, 10}, {"B", 10, 300}, {"C", 10, 20}});
    QStringList before;
    // The project as text, taken before the worker starts, to compare with the same text at the
    // end.
    original.SaveTo(before);

    // The worker computes on its own copy of the project.
    tDataFile copy(original);
    UsekProject p(copy);
    p.read();
    TestUsek *u = p.usek(QStringLiteral("Hala"));
    ASSERT_NE(u, nullptr);
    // The first promise tells the main thread that room A has been entered; the second holds the
    // worker there until the stop has been requested. The stop thus falls at the same point on
    // each run.
    std::promise<void> started, raised;
    std::future<void> raisedFuture = raised.get_future();
    p.room(0)->onVypocet = [&](TestMistnost *) {
        // A promise can be set only once, so this hook must run only once. The stop ends the
        // calculation before A could be calculated again.
        started.set_value();
        raisedFuture.wait();
    };
    std::stop_source stop;
    const CalcRun run(stop.get_token());
    bool stopped = false;
    std::thread worker([&] {
        // The scope is opened inside the worker, the thread that calculates. The exception has to
        // be caught here too, since one leaving a thread function ends the program.
        const CalcRunScope scope(run);
        try {
            u->Vypocet();
        } catch (const EVypocetZastaven &) {
            stopped = true;
        }
    });
    started.get_future().wait();
    // Requested before the worker is released; in the other order it could go on to room B before
    // seeing the stop.
    stop.request_stop();
    raised.set_value();
    // Joining first makes it sound to read the plain bool and the room counters that the worker
    // wrote.
    worker.join();

    EXPECT_TRUE(stopped);
    EXPECT_EQ(p.room(1)->vypocty, 0);
    EXPECT_TRUE(u->ReadStr(ResultKey(QStringLiteral("Plocha")), QString()).isEmpty());
    QStringList after;
    original.SaveTo(after);
    EXPECT_EQ(after, before);
}

// --- values ------------------------------------------------------------------------------------------

TEST(CompartmentValues, NahoruRoundsUpOnlyFractions)
{
    // Whole numbers stay and a fraction goes up, so 1.05 gives 2. A negative value gives 0, where
    // an ordinary ceiling of -1.5 would be -1.
    const struct
    {
        double u;
        int r;
    } cases[] = {{0, 0}, {1, 1}, {1.05, 2}, {21.0 / 20, 2}, {2.999, 3}, {-1.5, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(tUsek::Nahoru(c.u), c.r) << c.u;
}

TEST_F(Compartment, BuildingValuesReplaceTheCompartmentsWhenChosen)
{
    load({{"A", 10, 20}});
    // The compartment's own values, used as long as the building's flags are not set.
    u->WriteInteger(QStringLiteral("NadPodlU"), 3);
    u->WriteInteger(QStringLiteral("UzPodlU"), 2);
    u->WriteFloat(QStringLiteral("Hu"), 7.5);
    EXPECT_EQ(u->NadPodl(), 3);
    EXPECT_EQ(u->PocPodl(), 2);
    EXPECT_EQ(u->PocetPodlazi(), 2);
    EXPECT_DOUBLE_EQ(u->GetHu(), 7.5);
    const QString objekt = QStringLiteral("\\Objekt\\");
    // Each flag switches one quantity to the building's value. The height has its flag under "Hu"
    // but its value under "H".
    f.WriteBool(objekt, QStringLiteral("NadPodlU"), true);
    f.WriteBool(objekt, QStringLiteral("PocPodlU"), true);
    f.WriteBool(objekt, QStringLiteral("Hu"), true);
    f.WriteString(objekt, QStringLiteral("NadPodl"), QStringLiteral("5"));
    f.WriteString(objekt, QStringLiteral("PocPodl"), QStringLiteral("6"));
    // Building values are stored as text, and the height is read with a decimal comma.
    f.WriteString(objekt, QStringLiteral("H"), QStringLiteral("12,5"));
    EXPECT_EQ(u->NadPodl(), 5);
    EXPECT_EQ(u->PocPodl(), 6);
    EXPECT_DOUBLE_EQ(u->GetHu(), 12.5);
    // Text that is not a number raises an error instead of counting as 0.
    f.WriteString(objekt, QStringLiteral("NadPodl"), QStringLiteral("pět"));
    f.WriteString(objekt, QStringLiteral("H"), QStringLiteral("vysoko"));
    EXPECT_THROW(u->NadPodl(), EAbort);
    EXPECT_THROW(u->GetHu(), EAbort);
}

TEST_F(Compartment, ResultsOfEveryCalculationStartAnew)
{
    load({{"A", 10, 20}});
    u->Norma = 342;
    u->Vypocet();
    EXPECT_EQ(result(QStringLiteral("Norma34")), QStringLiteral("1"));
    EXPECT_EQ(result(QStringLiteral("Norma33")), QStringLiteral("0"));
    // An empty string means the result was not written at all, unlike the "0" of the neighbouring
    // flags.
    EXPECT_EQ(result(QStringLiteral("Zastupce")), QString());
    EXPECT_EQ(result(QStringLiteral("ZjednodusenyVypocet")), QStringLiteral("0"));
    EXPECT_FALSE(u->Tisknout()); // previous state of a change of building
    // For this standard, printing depends on the stored group: without one the compartment is left
    // out, with 1 it is printed.
    u->WriteInteger(QStringLiteral("Skupina34"), 1);
    EXPECT_TRUE(u->Tisknout());
    u->SetNutnoEPS(true);
    EXPECT_EQ(result(QStringLiteral("NutnoEPS")), QStringLiteral("1"));
}

TEST_F(Compartment, VariantListsFollowTheCompartment)
{
    load({{"A", 10, 20}}, [this] {
        f.WriteString(QStringLiteral("\\Úsek\\Hala\\"), QStringLiteral("Cesty"), QStringLiteral("VarA"));
        f.WriteString(QStringLiteral("\\Varianta cesty\\Hala\\VarA\\"), QStringLiteral("Name"), QStringLiteral("VarA"));
    });
    // Taken after loading, which may already have cleared the box, so that only the effect of the
    // next Read is measured.
    const int cleared = p->project.clearedOdstupy;
    u->Read();
    EXPECT_EQ(p->project.clearedOdstupy, cleared + 1);
    // Reading clears the list of distances but leaves the list of routes alone.
    EXPECT_EQ(p->project.clearedCesty, 0);
    ASSERT_EQ(u->VCesty->Count(), 1);
    EXPECT_EQ(u->rVarCesty(0)->Name, QStringLiteral("VarA"));
    u->Write();
    QStringList copy;
    u->CopyTo(copy);
    // The copy carries the sections of what belongs to the compartment: one route variant and,
    // while copyMistnosti is on, its one room.
    EXPECT_TRUE(copy.filter(QStringLiteral("[\\Varianta cesty\\")).size() == 1) << copy.join(u'\n').toStdString();
    EXPECT_TRUE(copy.filter(QStringLiteral("[\\Místnost\\")).size() == 1);
    p->project.copyMistnosti = false;
    copy.clear();
    u->CopyTo(copy);
    EXPECT_TRUE(copy.filter(QStringLiteral("[\\Místnost\\")).isEmpty());
    // Deleting removes the section from the data and releases the room, which remains in the
    // project without a compartment.
    u->Delete();
    EXPECT_EQ(p->room(0)->Usek(), nullptr);
    EXPECT_TRUE(f.FindSection(u->Section()).isEmpty());
}

TEST(CompartmentVariants, GenericFactoriesMakeTheGenericVariantClasses)
{
    tDataFile f;
    f.WriteInteger(QStringLiteral("\\Desktop\\"), QStringLiteral("verze"), 1);
    f.WriteString(QStringLiteral("\\Úsek\\Hala\\"), QStringLiteral("Name"), QStringLiteral("Hala"));
    f.WriteString(QStringLiteral("\\Úsek\\Hala\\"), QStringLiteral("Větrání"), QStringLiteral("V1"));
    f.WriteString(QStringLiteral("\\Úsek\\Hala\\"), QStringLiteral("Odstupy"), QStringLiteral("O1"));
    FakePrompt prompt;
    // Uses FakeProject directly, without the factories of UsekProject, so the variants come from
    // tUsek itself.
    FakeProject project(&f);
    std::unique_ptr<tUsek> u(NewPol<tUsek>(QStringLiteral("Hala"), &project));
    ASSERT_NE(u->rVarVetrani(0), nullptr);
    EXPECT_NE(qobject_cast<tVarVetrani *>(u->rVarVetrani(0)), nullptr);
    // In data of version 1 the path is built from names: the kind of variant, then the
    // compartment, then the variant.
    EXPECT_EQ(u->rVarVetrani(0)->Section(), QStringLiteral("\\Varianty větrani\\Hala\\V1\\"));
    EXPECT_NE(qobject_cast<tVarOdstupu *>(u->rVarOdstupu(0)), nullptr);
    // Called by hand, so the new variant joins no list and the test has to own it.
    std::unique_ptr<tPol> cesta(u->tUsek::CreateVarCesty(QStringLiteral("C1")));
    EXPECT_NE(qobject_cast<tVarCesty *>(cesta.get()), nullptr);
}
