// Change tracking, the stale results and the debounce timers of a project.

#include "DocumentFixtures.h"
#include "IniFiles.h"

#include <QSignalSpy>
#include <QThread>

#include <atomic>

namespace {

// Opens a private copy of a fixture project for each test, with a counting stub in place of the
// real calculation. The members are destroyed in reverse order, so doc goes while the prompt it
// points to and the directory of its file still exist.
struct ChangeTracking : ::testing::Test
{
    void SetUp() override
    {
        path = copyFixture(dir, QStringLiteral("vdcalc/02/chyby.vdn"), QStringLiteral("p.vdn"));
        DocumentSettings s = testSettings();
        // Short enough for a quick test, yet well above the 50 ms mark the burst test waits for.
        s.VypDelay = 200;
        doc = std::make_unique<ProjectDocument>(&prompt, s);
        // A calculation that only counts and answers at once.
        doc->SetVypocetUseku([this](tRunVypocet &r) {
            // Atomic, so the count holds whichever thread the calculation runs on.
            ++runs;
            r.Vysledek().spocitano = true;
            r.Vysledek().ok = true;
            r.Vysledek().result = r.UsekGUID();
        });
        doc->Open(path);
        // The calculation the opening starts.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !doc->Pocita(); }, 10000));
        // Reset after the opening's own calculation has ended; otherwise that run would be counted
        // in the tests.
        runs = 0;
        // With an active page of 0 or 3 the dispatch tested below answers Nic; with 1 the inner
        // page decides.
        doc->ActivePage = 1;
    }
    void TearDown() override
    {
        // An empty queue answers Cancel, so closing a changed project needs this No.
        prompt.yesNoCancel << IDocumentPrompt::Answer::No;
        doc->Close();
    }

    QTemporaryDir dir;
    QString path;
    FakeDocumentPrompt prompt;
    std::unique_ptr<ProjectDocument> doc;
    std::atomic<int> runs{0};
};

// Stands in for the form: the two fields set the visible page, and calls keeps what the timer
// asked for, in order, with the number of the kind.
struct RecordingView : ICalculationView
{
    int ActivePage() override { return 1; }
    int PcUsekyPage() override { return page; }
    bool JdouZobrazitMistnosti() override { return false; }
    bool CestaMeniUsek() override { return cestaMeniUsek; }
    void ZapisVstupy(VypocetStranky co) override { calls << QStringLiteral("zapis %1").arg(int(co)); }
    void VypocetNaMiste(VypocetStranky co) override { calls << QStringLiteral("na miste %1").arg(int(co)); }
    void SetC(double) override {}

    int page = 0;
    bool cestaMeniUsek = false;
    QStringList calls;
};

} // namespace

// EditOff and EditOn are counted: after two EditOff the first EditOn still leaves tracking
// suspended. Changes made meanwhile are dropped, not held back until tracking resumes.
TEST_F(ChangeTracking, SuspensionsNestAndAChangeMeanwhileMarksNothing)
{
    ASSERT_TRUE(doc->inEdit());
    // Cleared first, so that a flag found set later can come from nothing but the calls below.
    doc->zmVypoctu = doc->zmVypoctuRpt = doc->zmVypoctuAll = false;
    doc->EditOff();
    doc->EditOff();
    doc->EditOn();
    EXPECT_FALSE(doc->inEdit());
    doc->SetZmena(true);
    doc->ZmenaTxt(true);
    doc->ObjChange();
    EXPECT_FALSE(doc->Zmena);
    EXPECT_FALSE(doc->zmVypoctu);
    EXPECT_FALSE(doc->zmObjektu);
    EXPECT_FALSE(doc->TimerVypoctu.isActive());
    EXPECT_TRUE(doc->VarovaniVysledku.isEmpty());
    doc->EditOn();
    EXPECT_TRUE(doc->inEdit());
    // One EditOn too many does not switch tracking off for the next EditOff.
    doc->EditOn();
    // If the surplus EditOn had taken the count below zero, this EditOff would just bring it back
    // to zero and inEdit would stay true.
    doc->EditOff();
    EXPECT_FALSE(doc->inEdit());
    doc->EditOn();
    EXPECT_TRUE(doc->inEdit());
}

// SetZmena marks three kinds of results stale with either argument, but starts the delay only for
// true.
TEST_F(ChangeTracking, AChangeMarksTheProjectAndItsResultsStale)
{
    QSignalSpy zmena(doc.get(), &ProjectDocument::ZmenaChanged);
    doc->SetZmena(true);
    EXPECT_TRUE(doc->Zmena);
    EXPECT_TRUE(doc->zmVypoctu && doc->zmVypoctuRpt && doc->zmVypoctuAll);
    EXPECT_EQ(doc->VarovaniVysledku, QStringLiteral("POZOR! Neaktuální výpis! Vstupy byly změněny!"));
    EXPECT_TRUE(doc->TimerVypoctu.isActive());
    EXPECT_EQ(doc->TimerVypoctu.interval(), 200);
    EXPECT_EQ(zmena.count(), 1);

    // Cleared after a save: the results stay stale and the warning stays.
    doc->zmVypoctu = doc->zmVypoctuRpt = doc->zmVypoctuAll = false;
    // Stopped by hand, so that the last check shows that SetZmena(false) starts no delay of its
    // own.
    doc->TimerVypoctu.stop();
    doc->SetZmena(false);
    EXPECT_FALSE(doc->Zmena);
    EXPECT_TRUE(doc->zmVypoctu && doc->zmVypoctuRpt && doc->zmVypoctuAll);
    EXPECT_FALSE(doc->VarovaniVysledku.isEmpty());
    EXPECT_FALSE(doc->TimerVypoctu.isActive());
}

// Three weaker changes: a text change marks the project alone, a change during a report leaves the
// results current, and ObjChange marks the object as well as the results.
TEST_F(ChangeTracking, TextChangesAndReportsMarkLess)
{
    doc->zmVypoctu = false;
    doc->ZmenaTxt(true);
    EXPECT_TRUE(doc->Zmena);
    EXPECT_FALSE(doc->zmVypoctu);
    EXPECT_FALSE(doc->TimerVypoctu.isActive());
    EXPECT_TRUE(doc->VarovaniVysledku.isEmpty());

    // While a report is generated its own writes do not make it stale.
    doc->inReport = true;
    doc->SetZmena(true);
    EXPECT_FALSE(doc->zmVypoctu);
    // Must be off again before ObjChange, whose marking of the results is expected below.
    doc->inReport = false;

    doc->ObjChange();
    EXPECT_TRUE(doc->zmObjektu);
    EXPECT_TRUE(doc->zmVypoctu);
}

// Each change of a burst starts the delay anew, so the calculation comes
// once, after the last; once nothing waits any more, nothing further can come.
// Time passes here without the event loop, so that the delay cannot end
// between the changes however slowly the machine runs.
TEST_F(ChangeTracking, ABurstOfChangesStartsOneCalculationAfterTheLast)
{
    QSignalSpy spusten(doc.get(), &ProjectDocument::VypocetSpusten);
    EXPECT_FALSE(doc->VypocetCeka());
    doc->SetZmena(true);
    for (int i = 1; i < 5; ++i) {
        // Waits until about 150 of the 200 ms have passed, then changes again. Four such rounds
        // take some 600 ms, three times a single delay, so a delay that was not renewed would show
        // as 50 ms or less.
        while (doc->TimerVypoctu.remainingTime() > 50)
            QThread::msleep(5);
        doc->SetZmena(true);
        EXPECT_GT(doc->TimerVypoctu.remainingTime(), 50) << "change " << i << " did not start the delay anew";
    }
    EXPECT_TRUE(doc->VypocetCeka());
    EXPECT_EQ(spusten.count(), 0);
    // This wait runs the event loop, so the timer can fire here for the first time.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !doc->VypocetCeka(); }, 30000));
    EXPECT_FALSE(doc->TimerVypoctu.isActive());
    EXPECT_FALSE(doc->TimerZmenyUseku.isActive());
    EXPECT_EQ(spusten.count(), 1);
    EXPECT_EQ(runs, 1);
}

// A selection has a timer of its own with a longer pause, 500 ms. The second selection comes with
// at most 250 ms left and must lift the rest above that again.
TEST_F(ChangeTracking, SelectingACompartmentCalculatesItAfterAPause)
{
    QSignalSpy spusten(doc.get(), &ProjectDocument::VypocetSpusten);
    doc->UsekVybran();
    while (doc->TimerZmenyUseku.remainingTime() > 250)
        QThread::msleep(5);
    doc->UsekVybran();
    EXPECT_GT(doc->TimerZmenyUseku.remainingTime(), 250) << "the second selection did not start the pause anew";
    EXPECT_EQ(doc->TimerZmenyUseku.interval(), 500);
    EXPECT_TRUE(doc->VypocetCeka());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !doc->VypocetCeka(); }, 30000));
    EXPECT_EQ(spusten.count(), 1);
}

TEST(DocumentDelays, ThePausesBeforeACalculationComeFromTheSettings)
{
    QTemporaryDir dir;
    DoneConfig();
    // A settings file in a fresh directory holds no values yet, so the first reading gives the
    // defaults, 600 and 500.
    InitConfig(dir.filePath(QStringLiteral("settings.ini")));
    const DocumentSettings plain = DocumentSettings::FromSettings();
    EXPECT_EQ(plain.VypDelay, 600);
    EXPECT_EQ(plain.VyberDelay, 500);
    gSettingsIni->WriteInteger(QStringLiteral("Program"), QStringLiteral("VypDelay"), 30);
    gSettingsIni->WriteInteger(QStringLiteral("Program"), QStringLiteral("VyberDelay"), 40);
    const DocumentSettings set = DocumentSettings::FromSettings();
    DoneConfig();
    EXPECT_EQ(set.VypDelay, 30);
    EXPECT_EQ(set.VyberDelay, 40);
    FakeDocumentPrompt prompt;
    ProjectDocument doc(&prompt, set);
    // The selection pause is on its timer from construction; the calculation delay is checked
    // after StartVypocet has started that timer.
    EXPECT_EQ(doc.TimerZmenyUseku.interval(), 40);
    doc.StartVypocet();
    EXPECT_EQ(doc.TimerVypoctu.interval(), 30);
    // Nothing may be left waiting when doc is destroyed.
    doc.TimerVypoctu.stop();
}

// With active page 1 the inner page chooses, and the two flags refine it: page 0 gives Mistnost,
// or Usek with jdou; page 2 gives Cesta, or CestaAUsek with cesta. Active page 2 ignores the inner
// page: page 3 gives Mistnost there, not Odstup.
TEST(DebounceDispatch, ThePageDecidesWhatRuns)
{
    using V = VypocetStranky;
    struct Case { int active; int page; bool jdou; bool cesta; V expected; };
    const Case cases[] = {
        {1, 0, false, false, V::Mistnost}, {1, 4, false, false, V::Mistnost}, {1, 0, true, false, V::Usek},
        {1, 1, false, false, V::Nic},      {1, 2, false, false, V::Cesta},     {1, 2, false, true, V::CestaAUsek},
        {1, 3, false, false, V::Odstup},   {1, 5, false, false, V::Vetrani},   {2, 3, false, false, V::Mistnost},
        {0, 0, false, false, V::Nic},      {3, 0, false, false, V::Nic},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VypocetPoZmene(c.active, c.page, c.jdou, c.cesta), c.expected)
            << c.active << " " << c.page << " " << c.jdou << " " << c.cesta;
}

// A kind can be worked out in place, need the calculation, or both: Odstup gives one call and no
// calculation, Mistnost writes the inputs and starts one, and page 2 with cesta does Cesta in
// place and then also starts one.
TEST_F(ChangeTracking, TheTimerRunsWhatTheVisiblePageAsks)
{
    RecordingView view;
    doc->SetCalculationView(&view);
    QSignalSpy spusten(doc.get(), &ProjectDocument::VypocetSpusten);
    struct Case { int page; bool cesta; QStringList calls; int calculations; };
    const Case cases[] = {
        {1, false, {}, 0},
        {3, false, {QStringLiteral("na miste %1").arg(int(VypocetStranky::Odstup))}, 0},
        {0, false, {QStringLiteral("zapis %1").arg(int(VypocetStranky::Mistnost))}, 1},
        {2, true, {QStringLiteral("na miste %1").arg(int(VypocetStranky::Cesta))}, 1},
    };
    for (const Case &c : cases) {
        view.page = c.page;
        view.cestaMeniUsek = c.cesta;
        view.calls.clear();
        spusten.clear();
        doc->SetZmena(true);
        // The delay is awaited first: while it still runs, Pocita may be false already and the
        // second wait would end too early.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !doc->TimerVypoctu.isActive(); }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !doc->Pocita(); }, 10000));
        EXPECT_EQ(view.calls, c.calls) << c.page;
        EXPECT_EQ(spusten.count(), c.calculations) << c.page;
    }
    // The view is a local of this test while doc lives on into TearDown, so it is detached before
    // it goes.
    doc->SetCalculationView(nullptr);
}
