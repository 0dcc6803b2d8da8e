// A calculation on a worker thread while the interface thread goes on working:
// the worker computes its own copy of a project for a run that carries the
// settings of its start, the interface thread changes the result and distance
// formats meanwhile, and a stop of the run ends the worker mid-way. The tsan
// preset runs this under ThreadSanitizer, which reports any data race between
// the two threads.

#include "TablesFixture.h"
#include "TestMain.h"

#include "CalcRun.h"
#include "Common.h"
#include "DataFile.h"
#include "items/Projekt.h"
#include "markup/Tisk.h"
#include "usek/Cesta.h"
#include "usek/Odstup.h"
#include "usek/Usek.h"
#include "usek/Vetrani.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <atomic>
#include <thread>

namespace {

// Everything a calculation leaves behind that a format can change: each
// item's stored results and its short result text, sorted, since a second
// pass over the same items stores some values in another order.
QStringList fingerprint(tProjekt &p)
{
    QStringList out;
    for (tPol *pol : p.PolozkyVypoctu()) {
        for (const auto &[key, value] : tProjekt::Vysledky(pol))
            out << pol->Section() + u'\t' + key + u'\t' + value;
        const bool jenSeznam = qobject_cast<tVarCesty *>(pol) || qobject_cast<tVarOdstupu *>(pol)
                               || qobject_cast<tVarVetrani *>(pol);
        if (!jenSeznam)
            out << pol->Section() + QStringLiteral("\tGetResult\t") + pol->GetResult();
    }
    out.sort();
    return out;
}

// The results of a second pass over the project, as the worker below
// computes it again and again.
QStringList computeOnThisThread(const tDataFile &original, const CalcRun &run)
{
    tDataFile copy(original);
    tProjekt p(&copy);
    p.ReadData();
    const CalcRunScope scope(run);
    p.VypoctiVse();
    fingerprint(p);
    p.VypoctiVse();
    return fingerprint(p);
}

CalcSettings formats(const char *result, const char *distance)
{
    CalcSettings s;
    s.resultFormat = QString::fromLatin1(result);
    s.distanceFormat = QString::fromLatin1(distance);
    return s;
}

class CalcThread : public ShippedTables
{
protected:
    void TearDown() override { SetGlobalCalcSettings(CalcSettings()); }
};

} // namespace

TEST_F(CalcThread, AWorkerStoppedMidWayComputedWithTheFormatsOfItsStart)
{
    const tDataFile original =
        tDataFile::CreateFromFile(testDataPath(QStringLiteral("vdcalc/02/cesty_odstupy.vdn")));
    const CalcSettings atStart = formats("%n", "%n");
    const CalcSettings changed = formats("%.0f", "%.3f");
    const QStringList expected = computeOnThisThread(original, CalcRun({}, atStart));
    ASSERT_FALSE(expected.isEmpty());
    // Otherwise the test could not tell which formats the worker used.
    ASSERT_NE(computeOnThisThread(original, CalcRun({}, changed)), expected);

    SetGlobalCalcSettings(atStart);
    std::stop_source stop;
    const CalcRun run(stop.get_token());
    std::atomic<int> passes{0};
    std::atomic<bool> stopped{false};
    QStringList differing;
    std::thread worker([&] {
        // The worker builds its own copy of the project and computes it again
        // and again until its run is stopped.
        tDataFile copy(original);
        tProjekt p(&copy);
        p.ReadData();
        const CalcRunScope scope(run);
        try {
            for (;;) {
                p.VypoctiVse();
                const QStringList got = fingerprint(p);
                if (passes > 0 && got != expected && differing.isEmpty())
                    differing = got;
                ++passes;
            }
        } catch (const EVypocetZastaven &) {
            stopped = true;
        }
    });

    // The interface thread changes the settings, and uses them itself, while
    // the worker computes.
    while (passes < 2)
        std::this_thread::yield();
    for (int i = 0; passes < 5; ++i) {
        const CalcSettings &now = i % 2 ? atStart : changed;
        SetResultFormat(now.resultFormat);
        SetDistanceFormat(now.distanceFormat);
        (void)RoundByFormat(2.345);
        (void)ApplyPrintSubst(QStringLiteral("S = 5 m2"));
    }
    stop.request_stop();
    worker.join();

    EXPECT_TRUE(stopped) << "the stop ends the worker";
    EXPECT_GE(passes.load(), 5);
    EXPECT_TRUE(differing.isEmpty()) << "a pass read a format the interface thread set";
}

TEST_F(CalcThread, AStopRaisedBeforeTheWorkerStartsIsNotLost)
{
    // The worker computes the compartment the window shows, as the project
    // window's calculation thread does.
    for (const char *project : {"vdcalc/02/kancelar.vdn", "vdcalc/04/vyroba.vdn"}) {
        const tDataFile original = tDataFile::CreateFromFile(testDataPath(QString::fromLatin1(project)));
        std::stop_source stop;
        const CalcRun run(stop.get_token());
        stop.request_stop();
        bool stopped = false;
        QStringList read, afterStop;
        std::thread worker([&] {
            tDataFile copy(original);
            tProjekt p(&copy);
            p.ReadData();
            copy.SaveTo(read);
            const CalcRunScope scope(run);
            try {
                p.Useky()->GetUsek(0)->Vypocet();
            } catch (const EVypocetZastaven &) {
                stopped = true;
            }
            copy.SaveTo(afterStop);
        });
        worker.join();
        EXPECT_TRUE(stopped) << project;
        EXPECT_TRUE(afterStop == read) << project << ": no value was touched";
    }
}
