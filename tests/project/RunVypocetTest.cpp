// The calculation of the selected compartment on a worker thread.

#include "DocumentFixtures.h"

#include "CalcRun.h"
#include "KonstrukceProjektu.h"
#include "items/ModelStartup.h"
#include "items/Budova.h"
#include "items/Seznam.h"
#include "usek/Usek.h"
#include "tables/TableTexts.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

// The fixtures know their compartments by these GUIDs. They also form the section names of the
// data file, as in \Úsek\{GUID}\.
const QString kU1 = QStringLiteral("{B0000000-0000-4000-8000-000000000001}");
const QString kU2 = QStringLiteral("{B0000000-0000-4000-8000-000000000002}");

// Opens a copied project in a real ProjectDocument and drives calculations through it. The tables
// are shared by the whole suite, while the folder, the prompt and the document are new for each
// test. A test usually opens a file, which already runs one calculation, then calls RunVypocet()
// and waits for VysledekZobrazen while the event loop runs.
struct CalculationThread : ::testing::Test
{
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<QTemporaryDir>();
        // The data folder is set before the tables are constructed, and the tables exist before
        // LoadModelData() runs.
        SetTablesDataFolder(s_folder->path());
        s_02 = std::make_unique<T_Tabulky02>();
        s_04 = std::make_unique<T_Tabulky04>();
        // What a worker reads is loaded before any runs, as at start-up.
        LoadModelData();
    }
    static void TearDownTestSuite()
    {
        // Undoes the set-up in reverse: the tables go first, then the folder setting, and last the
        // directory, which QTemporaryDir removes from the disk.
        s_04.reset();
        s_02.reset();
        SetTablesDataFolder(QString());
        s_folder.reset();
    }

    // Opens a copy of a fixture and waits for the calculation its opening starts.
    void open(const char *fixture, const ProjectDocument::tVypocetUseku &fake = {})
    {
        path = copyFixture(dir, QString::fromLatin1(fixture), QStringLiteral("p.vdn"));
        doc = std::make_unique<ProjectDocument>(&prompt, testSettings());
        // The replacement must be in place before Open(), because opening starts a calculation. It
        // therefore runs during the opening too, and the tests have to let that first run through
        // or reset their counters after it.
        if (fake)
            doc->SetVypocetUseku(fake);
        doc->Open(path);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !doc->Pocita(); }, 30000));
    }
    // Chooses the compartment for RunVypocet(), which takes no argument. The index is set before
    // the click, so what the click triggers finds the new selection.
    void select(const QString &guid)
    {
        tUseky *useky = doc->Useky();
        useky->SetIndex(useky->IndexOfGUID(guid));
        doc->usekBox.Click();
    }
    void TearDown() override
    {
        if (doc) {
            // The answer is queued before Close(), so a question asked while closing finds one. A
            // test that has reset doc skips this step.
            prompt.yesNoCancel << IDocumentPrompt::Answer::No;
            doc->Close();
        }
    }

    static inline std::unique_ptr<QTemporaryDir> s_folder;
    static inline std::unique_ptr<T_Tabulky02> s_02;
    static inline std::unique_ptr<T_Tabulky04> s_04;

    QTemporaryDir dir;
    QString path;
    FakeDocumentPrompt prompt;
    // Declared last and so destroyed first, while the prompt whose address it was given and the
    // folder with its file still exist.
    std::unique_ptr<ProjectDocument> doc;
};

// A compartment that computes until it is told to stop, then one that ends
// at once; what ran is kept.
struct SlowThenQuick
{
    void operator()(tRunVypocet &r)
    {
        // The number is taken on entry, so a stopped run uses one up as well: after a stopped
        // first run the next one reports "běh 2".
        const int n = ++started;
        if (slow) {
            // The loop ends on a stop request and not when slow is cleared. The exception then
            // leaves before the result is filled in, so a stopped run has nothing to show.
            while (!CalcStopRequested())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++stopped;
            throw EVypocetZastaven();
        }
        r.Vysledek().spocitano = true;
        r.Vysledek().ok = true;
        r.Vysledek().result = QStringLiteral("běh %1").arg(n);
    }
    // Atomic because the worker changes the counters while the test thread reads them, and slow
    // goes the other way.
    std::atomic<int> started{0};
    std::atomic<int> stopped{0};
    std::atomic<bool> slow{false};
};

} // namespace

TEST_F(CalculationThread, TheResultOfTheWorkerReachesTheProjectAndTheResultList)
{
    open("vdcalc/02/kancelar.vdn");
    const QString section = QStringLiteral("\\Úsek\\%1\\").arg(kU1);
    // Results the GUI has not got yet.
    doc->Data()->FindSection(section).removeIf([](const QString &l) { return l.startsWith(u'<'); });
    // The spy is attached before the start so that it cannot miss the signal. qWaitFor processes
    // events while it waits, which lets work queued for this thread be carried out.
    QSignalSpy shown(doc.get(), &ProjectDocument::VysledekZobrazen);
    doc->RunVypocet();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.count() == 1; }, 30000));
    EXPECT_TRUE(doc->VysledkyOk);
    // The compartment's short result of the golden file, line by line.
    EXPECT_EQ(doc->VysledkyPR.first(), QStringLiteral("p=40,00"));
    EXPECT_EQ(doc->VysledkyPR.last(), QStringLiteral("p*S=800,00"));
    EXPECT_TRUE(doc->VysledkyPR.contains(QStringLiteral("SPB=II")));
    // Keys beginning with '<' were stripped from the section above, so these values show that the
    // run has written them back.
    EXPECT_EQ(doc->Data()->ReadString(section, QStringLiteral("<PocetOsobPU>")), QStringLiteral("2"));
    EXPECT_EQ(doc->Data()->ReadString(section, QStringLiteral("<OkVypocet>")), QStringLiteral("1"));
    EXPECT_FALSE(doc->Pocita());
}

TEST_F(CalculationThread, TheValuesTheCalculationWritesBesideItsResultsReachTheProject)
{
    // The fire load the distances and the templates read ("PVyp") is written
    // by the calculation under a plain name; a worker's run hands it back
    // with the results, while an input edited meanwhile stays the window's.
    std::atomic<bool> release{true};
    open("vdcalc/02/kancelar.vdn", [&](tRunVypocet &r) {
        while (!release && !CalcStopRequested())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Past the gate the real calculation runs, so the values checked below are computed and
        // not faked.
        tRunVypocet::VypocetModelem(r);
    });
    const QString section = QStringLiteral("\\Úsek\\%1\\").arg(kU1);
    tDataFile &data = *doc->Data();
    // Removed so that a leftover value of the file cannot pass for one handed back by the run.
    data.DeleteValue(section, QStringLiteral("PVyp"), true);
    QSignalSpy shown(doc.get(), &ProjectDocument::VysledekZobrazen);
    release = false;
    doc->RunVypocet();
    // Written between the start and the release, while the worker is held back with the inputs it
    // took over.
    data.WriteString(section, QStringLiteral("Name"), QStringLiteral("Z okna"));
    release = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.count() == 1; }, 30000));
    // The defaults differ on purpose: a missing <pvyp> reads as 0 and fails the first check, and a
    // missing PVyp reads as -1, which cannot equal a positive number.
    const double pvyp = data.ReadFloat(section, QStringLiteral("<pvyp>"), 0);
    EXPECT_GT(pvyp, 0);
    EXPECT_DOUBLE_EQ(data.ReadFloat(section, QStringLiteral("PVyp"), -1), pvyp);
    EXPECT_EQ(data.ReadString(section, QStringLiteral("Name")), QStringLiteral("Z okna"));
    // One line per value: the value written is replaced, not added again.
    EXPECT_EQ(data.FindSection(section).filter(QRegularExpression(QStringLiteral("^PVyp="),
                                                                   QRegularExpression::CaseInsensitiveOption))
                  .size(),
              1);
}

TEST_F(CalculationThread, OpeningRecalculatesEveryCompartmentAndTheStatusFollowsTheRun)
{
    // A file whose results were never computed.
    path = copyFixture(dir, QStringLiteral("vdcalc/02/chyby.vdn"), QStringLiteral("p.vdn"));
    // Lines starting with '<' are removed from every section of the copy before the document sees
    // it, so any result found later was computed and not read from the file.
    tDataFile bare = tDataFile::CreateFromFile(path);
    for (qsizetype i = 0; i < bare.Count(); ++i)
        bare.SectionLines(i).removeIf([](const QString &l) { return l.startsWith(u'<'); });
    bare.SaveToFile(path);
    DocumentSettings settings = testSettings();
    settings.RecalcOnRead = true;
    // The document is made here and not by open(), because the spies must be attached between its
    // construction and Open() to catch what the opening emits.
    doc = std::make_unique<ProjectDocument>(&prompt, settings);
    QSignalSpy info(doc.get(), &ProjectDocument::Info);
    QSignalSpy hint(doc.get(), &ProjectDocument::Hint);
    doc->Open(path);
    // Checked straight after Open() and before the wait for the worker: both compartments must
    // already have been recalculated. The "0" is a written result, as the key was stripped from
    // the file.
    for (const QString &u : {kU1, kU2})
        EXPECT_EQ(doc->Data()->ReadString(QStringLiteral("\\Úsek\\%1\\").arg(u), QStringLiteral("<OkVypocet>")),
                  QStringLiteral("0"))
            << u.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !doc->Pocita(); }, 30000));
    QStringList hints, texts;
    for (const QList<QVariant> &args : hint)
        hints << args.first().toString();
    EXPECT_TRUE(hints.contains(QStringLiteral("Přepočítávám výsledky...")));
    for (const QList<QVariant> &args : info)
        texts << args.first().toString();
    // The worker's run: started, then the status cleared when it ended.
    const qsizetype computing = texts.lastIndexOf(QStringLiteral("Počítám..."));
    // lastIndexOf gives -1 if the text was never shown. If it was last shown at index 3, the list
    // must go on to index 4 at least and end with an empty text.
    ASSERT_GE(computing, 0);
    EXPECT_EQ(texts.last(), QString());
    EXPECT_GT(texts.size(), computing + 1);
}

TEST_F(CalculationThread, TheWorkerSeesTheBuildingsTheWindowSees)
{
    // An old family-house file: its building is made and typed on opening.
    tDataFile old = tDataFile::CreateFromFile(testDataPath(QStringLiteral("vdcalc/02/kancelar.vdn")));
    // Without this key the file is treated as an old one. Opening it makes the building and
    // carries TypObjektu=2 over to the building's TypObjektuStavby, the value the worker reads
    // below.
    old.DeleteValue(kDesktopSekce, QStringLiteral("verze"), false);
    old.WriteInteger(kObjektSekce, QStringLiteral("TypObjektu"), 2);
    path = dir.filePath(QStringLiteral("rd.vdn"));
    old.SaveToFile(path);
    std::atomic<int> typ{-1};
    QString guid;
    std::mutex m;
    doc = std::make_unique<ProjectDocument>(&prompt, testSettings());
    doc->SetVypocetUseku([&](tRunVypocet &r) {
        // Builds a project of its own over the worker's data and reads the lists from there, so
        // the building it finds comes from what the worker was given and not from the window's
        // items.
        tProjekt worker(&r.Data());
        worker.ReadSeznamy();
        // The lock guards guid, a QString written on the worker and read by the test thread; the
        // test takes the same lock before it compares.
        const std::lock_guard lock(m);
        typ = worker.Budovy().first()->ReadInteger(QStringLiteral("TypObjektuStavby"));
        guid = worker.Budovy().first()->GUID();
    });
    doc->Open(path);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !doc->Pocita(); }, 30000));
    const std::lock_guard lock(m);
    EXPECT_EQ(typ, 2);
    // Equal GUIDs show that the worker got the very building made on opening, not a second one
    // made from the old data.
    EXPECT_EQ(guid, doc->Budovy().first()->GUID());
}

TEST_F(CalculationThread, AnErrorIsWrappedAtThirtyCharacters)
{
    open("vdcalc/02/chyby.vdn");
    select(kU2);
    QSignalSpy shown(doc.get(), &ProjectDocument::VysledekZobrazen);
    doc->RunVypocet();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.count() == 1; }, 30000));
    EXPECT_FALSE(doc->VysledkyOk);
    // "Plocha úseku je větší než vypočtená maximální plocha úseku 700,00>600,00()!" broken at blanks.
    EXPECT_EQ(doc->VysledkyPR, QStringList({QStringLiteral("Plocha úseku je větší než"),
                                            QStringLiteral("vypočtená maximální plocha"),
                                            QStringLiteral("úseku 700,00>600,00()!")}));
}

TEST_F(CalculationThread, TheCoefficientHookReachesTheGuiThread)
{
    open("vdcalc/02/kancelar.vdn");
    QList<QThread *> threads;
    QList<double> values;
    // With doc as the context object the lambda runs in doc's thread, so the two lists need no
    // lock. It is connected after open() has waited for the opening's calculation.
    QObject::connect(doc.get(), &ProjectDocument::CoefficientC, doc.get(), [&](double c) {
        threads << QThread::currentThread();
        values << c;
    });
    // c from the coefficient table's choices ("Cx" 4 without fire detection
    // gives 1), not the typed 0,6.
    const QString section = QStringLiteral("\\Úsek\\%1\\").arg(kU1);
    doc->Data()->WriteBool(section, QStringLiteral("CzTab"), true);
    doc->Data()->WriteInteger(section, QStringLiteral("Cx"), 4);
    doc->Data()->WriteFloat(section, QStringLiteral("Cu"), 0.6);
    QSignalSpy shown(doc.get(), &ProjectDocument::VysledekZobrazen);
    doc->RunVypocet();
    // Waits for both signals, so the test does not depend on which of them arrives first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.count() == 1 && !values.isEmpty(); }, 30000));
    EXPECT_EQ(values, QList<double>({1.0}));
    EXPECT_EQ(threads, QList<QThread *>({QThread::currentThread()}));
}

TEST_F(CalculationThread, ARestartStopsTheRunningCalculationAndShowsTheNewOne)
{
    // The atomics make SlowThenQuick non-copyable, so a lambda holding a shared pointer is passed
    // instead. The test and the document then see the same counters, which live as long as either
    // needs them.
    auto fake = std::make_shared<SlowThenQuick>();
    open("vdcalc/02/chyby.vdn", [fake](tRunVypocet &r) { (*fake)(r); });
    // The calculation of the opening has been counted already; from zero, the run below is number
    // 1 and the restart number 2.
    fake->started = 0;
    fake->slow = true;
    QSignalSpy shown(doc.get(), &ProjectDocument::VysledekZobrazen);
    doc->RunVypocet();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake->started == 1; }, 10000));

    // The restart waits without processing events: nothing queued runs meanwhile.
    bool eventRan = false;
    // A zero timer fires as soon as events are processed, so it would reveal a RunVypocet() that
    // ran the event loop while waiting for the old worker.
    QTimer::singleShot(0, doc.get(), [&] { eventRan = true; });
    // Meant for the second run. The waiting loop of the first looks at the stop request alone, so
    // the restart has to stop it.
    fake->slow = false;
    select(kU2);
    doc->RunVypocet();
    EXPECT_FALSE(eventRan);
    // Checked without any wait: the old worker has ended by the time RunVypocet() returns.
    EXPECT_EQ(fake->stopped, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.count() == 1; }, 10000));
    // Processes events a little longer, so that a late result of the stopped run would have the
    // chance to show and raise the count.
    QTest::qWait(50);
    // Only the second run shows; the stopped one hands nothing back.
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(doc->VysledkyPR, QStringList({QStringLiteral("běh 2")}));
}

TEST_F(CalculationThread, DeletingACompartmentStopsOnlyItsOwnCalculation)
{
    auto fake = std::make_shared<SlowThenQuick>();
    open("vdcalc/02/chyby.vdn", [fake](tRunVypocet &r) { (*fake)(r); });
    fake->started = 0;
    fake->slow = true;
    select(kU1);
    doc->RunVypocet();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake->started == 1; }, 10000));
    EXPECT_TRUE(doc->Pocita());
    // kU1 is the one being computed, so stopping kU2 must leave the run going.
    doc->ZastavVypocet(doc->Useky()->UsekByGUID(kU2));
    EXPECT_TRUE(doc->Pocita());
    // No events are processed between here and the last check, so ZastavVypocet() has to wait for
    // the worker itself: the count has risen by one when it returns.
    const int stoppedBefore = fake->stopped;
    doc->ZastavVypocet(doc->Useky()->UsekByGUID(kU1));
    EXPECT_FALSE(doc->Pocita());
    EXPECT_EQ(fake->stopped, stoppedBefore + 1);
}

TEST_F(CalculationThread, EditsMadeDuringTheRunAreKeptAndOnlyResultsMerged)
{
    std::atomic<bool> release{true};
    open("vdcalc/02/kancelar.vdn", [&](tRunVypocet &r) {
        const QString section = QStringLiteral("\\Úsek\\%1\\").arg(r.UsekGUID());
        // The worker's copy: its inputs are the ones taken at the start.
        while (!release && !CalcStopRequested())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // This name goes into the worker's copy. The filter below hands back just the lines
        // containing '<', so "Name=Z kopie" stays behind and <Vysledek> is merged.
        r.Data().WriteString(section, QStringLiteral("Name"), QStringLiteral("Z kopie"));
        r.Data().WriteString(section, QStringLiteral("<Vysledek>"), QStringLiteral("42"));
        r.Vysledek().spocitano = true;
        r.Vysledek().ok = true;
        r.Vysledek().sekce.append({section, r.Data().FindSection(section).filter(QStringLiteral("<"))});
    });
    const QString section = QStringLiteral("\\Úsek\\%1\\").arg(kU1);
    QSignalSpy shown(doc.get(), &ProjectDocument::VysledekZobrazen);
    release = false;
    doc->RunVypocet();
    // The run is still held here, so the window's edit falls between the worker's copy and the
    // merge.
    doc->Data()->WriteString(section, QStringLiteral("Name"), QStringLiteral("Z okna"));
    release = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.count() == 1; }, 10000));
    EXPECT_EQ(doc->Data()->ReadString(section, QStringLiteral("Name")), QStringLiteral("Z okna"));
    EXPECT_EQ(doc->Data()->ReadString(section, QStringLiteral("<Vysledek>")), QStringLiteral("42"));
}

TEST_F(CalculationThread, AResultForACompartmentDeletedMeanwhileIsDropped)
{
    std::atomic<bool> release{true};
    open("vdcalc/02/kancelar.vdn", [&](tRunVypocet &r) {
        // A stop request is not looked at here, unlike in the other gates. The run must reach its
        // end and deliver a result for a section that no longer exists.
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        r.Vysledek().spocitano = true;
        r.Vysledek().sekce.append({QStringLiteral("\\Úsek\\%1\\").arg(r.UsekGUID()), {QStringLiteral("<X>=1")}});
    });
    QSignalSpy shown(doc.get(), &ProjectDocument::VysledekZobrazen);
    release = false;
    doc->RunVypocet();
    doc->Data()->DeleteSection(QStringLiteral("\\Úsek\\%1\\").arg(kU1));
    release = true;
    // The end of the run is still announced. What must not happen is that merging "<X>=1" brings
    // the deleted section back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.count() == 1; }, 10000));
    EXPECT_FALSE(doc->Data()->SectionExists(QStringLiteral("\\Úsek\\%1\\").arg(kU1)));
}

TEST_F(CalculationThread, AutosaveWaitsWhileTheCalculationRuns)
{
    std::atomic<bool> release{true};
    open("vdcalc/02/kancelar.vdn", [&](tRunVypocet &) {
        while (!release && !CalcStopRequested())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    release = false;
    doc->RunVypocet();
    // While a run is going AutoSave() returns false and writes no file; the same call succeeds
    // once Pocita() is false.
    EXPECT_FALSE(doc->AutoSave());
    EXPECT_FALSE(QFileInfo::exists(doc->AutoSaveFileName()));
    release = true;
    ASSERT_TRUE(QTest::qWaitFor([this] { return !doc->Pocita(); }, 10000));
    EXPECT_TRUE(doc->AutoSave());
    EXPECT_TRUE(QFileInfo::exists(doc->AutoSaveFileName()));
}

TEST_F(CalculationThread, ClosingStopsTheCalculationFirst)
{
    auto fake = std::make_shared<SlowThenQuick>();
    open("vdcalc/02/kancelar.vdn", [fake](tRunVypocet &r) { (*fake)(r); });
    fake->started = 0;
    fake->slow = true;
    doc->RunVypocet();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake->started == 1; }, 10000));
    // The worker loops until it is asked to stop, so Close() can leave Pocita() false only by
    // stopping it.
    EXPECT_TRUE(doc->Close());
    EXPECT_FALSE(doc->Pocita());
    // With doc empty, TearDown() does not close the document a second time.
    doc.reset();
}

namespace {

// Gives the three columns an evaluation fills, in the order degree, required resistance, verdict,
// for example {"II", "30+", "vyhovuje"}.
QStringList stavRadku(const tKonstrukceTable &t, int r)
{
    return {t.Value(r, QStringLiteral("TabSPB")).toString(), t.Value(r, QStringLiteral("TabOdolnost")).toString(),
            t.Value(r, QStringLiteral("Vyhodnoceni")).toString()};
}

// Adds a row and posts it, then returns its index for later reading. A construction passes an
// empty pu2, while a closure names the compartment it leads into there. The resistance is always
// REI 30 DP1, so the verdict depends on what the degree demands.
int pridejRadekUseku(tKonstrukceTable &t, const QString &pu, const QString &pu2, const char *id)
{
    const int r = t.Append();
    t.SetValue(r, QStringLiteral("FullNazev"), pu + pu2);
    t.SetValue(r, QStringLiteral("PU"), pu);
    t.SetValue(r, QStringLiteral("PU2"), pu2);
    t.SetValue(r, QStringLiteral("TabID"), QLatin1String(id));
    t.SetValue(r, QStringLiteral("TabNorma"), 2);
    t.SetValue(r, QStringLiteral("FullOdolnost"), QStringLiteral("REI 30 DP1"));
    t.Post();
    return r;
}

} // namespace

// The document's items are never computed themselves: the degree of fire
// safety a run gives the compartment comes back with it, and its rows follow
// it: its own constructions and closures and the closures of another
// compartment that lead into it. A computation of the inputs as they stand
// gives the same degree without a run and without touching the project.
TEST_F(CalculationThread, TheRowsOfACompartmentFollowTheDegreeItsInputsGive)
{
    open("report/smisene.vdn");
    const QString kU3 = QStringLiteral("{B0000000-0000-4000-8000-000000000003}");
    select(kU1);
    tKonstrukceProjektu k(doc.get());
    // One row belongs to kU1 and the closure of kU2 leads into it; these two must follow its
    // degree. The rows of kU3 and kVzor are there to prove that others are left alone.
    const int stena = pridejRadekUseku(k.tbKonstrukce, kU1, QString(), "02.1.b");
    const int jina = pridejRadekUseku(k.tbKonstrukce, kU3, QString(), "02.1.b");
    const int vzor = pridejRadekUseku(k.tbKonstrukce, kVzor, QString(), "02.1.b");
    const int dvere = pridejRadekUseku(k.tbUzavery, kU2, kU1, "02.2.b");
    const QStringList jinaPred = stavRadku(k.tbKonstrukce, jina), vzorPred = stavRadku(k.tbKonstrukce, vzor);
    QSignalSpy shown(doc.get(), &ProjectDocument::VysledekZobrazen);
    doc->RunVypocet();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.count() == 1; }, 30000));
    tUsek *u = doc->Useky()->UsekByGUID(kU1);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->StupenPozBezpecnostiProKonstrukce(), 2);
    // Called after the result has been shown, because the rows take the degree that the run
    // brought back to the compartment.
    k.VyhodnotUsek(kU1);
    // At degree II the 30 minutes of the row meet both the 30+ of the construction and the 15DP3
    // of the closure.
    EXPECT_EQ(stavRadku(k.tbKonstrukce, stena), (QStringList{"II", "30+", "vyhovuje"}));
    EXPECT_EQ(stavRadku(k.tbUzavery, dvere), (QStringList{"II", "15DP3", "vyhovuje"}));

    // The offices 9,5 m high are of degree III.
    doc->Data()->WriteFloat(QStringLiteral("\\Úsek\\%1\\").arg(kU1), QStringLiteral("Hu"), 9.5);
    // The whole project is saved as text before and after StupneUseku(), so any line it changed
    // would show up as a difference.
    QStringList pred, po;
    doc->Data()->SaveTo(pred);
    const QString zadny = QStringLiteral("{B0000000-0000-4000-8000-0000000000FF}");
    // The new height already counts for kU1, which gives 3, while kU3 stays at 2. A GUID without a
    // compartment gives 0 and still gets its entry.
    EXPECT_EQ(StupneUseku(*doc->Data(), {kU1, kU3, zadny}), (QHash<QString, int>{{kU1, 3}, {kU3, 2}, {zadny, 0}}));
    doc->Data()->SaveTo(po);
    EXPECT_EQ(po, pred);
    EXPECT_EQ(u->StupenPozBezpecnostiProKonstrukce(), 2) << "the window's item is the window's";

    doc->RunVypocet();
    // The spy is the one from the first run, so the second result brings the count to 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.count() == 2; }, 30000));
    EXPECT_EQ(u->StupenPozBezpecnostiProKonstrukce(), 3);
    k.VyhodnotUsek(kU1);
    // Degree III asks 45+ of the construction, which 30 minutes do not reach. The closure needs
    // 30DP3 and still passes.
    EXPECT_EQ(stavRadku(k.tbKonstrukce, stena), (QStringList{"III", "45+", "NELZE POUŽÍT!!!"}));
    EXPECT_EQ(stavRadku(k.tbUzavery, dvere), (QStringList{"III", "30DP3", "vyhovuje"}));
    EXPECT_EQ(stavRadku(k.tbKonstrukce, jina), jinaPred);
    EXPECT_EQ(stavRadku(k.tbKonstrukce, vzor), vzorPred);
}
