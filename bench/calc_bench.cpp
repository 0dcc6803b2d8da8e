// Recalculation of fire compartments without windows: one compartment of 100
// rooms, and a project of 2 000 compartments of 5 rooms each, half of them
// under each standard family. The items come from the classes of their
// standard codes, so the figures follow the families' calculations.

#include "DataFile.h"
#include "RunVypocet.h"
#include "items/ModelStartup.h"
#include "items/Projekt.h"
#include "tables/TableTexts.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"
#include "usek/Usek.h"

#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

QString guid(uint kind, int i)
{
    return QUuid(kind, ushort(i >> 16), 0x4000, 0x80, 0, 0, 0, 0, 0, uchar(i >> 8), uchar(i))
        .toString(QUuid::WithBraces)
        .toUpper();
}

// A project file in memory with Useky compartments of Rooms rooms each,
// all of one standard code, or alternating 2 and 4 when none is given.
tDataFile makeProject(int useky, int rooms, int jenNorma = 0)
{
    tDataFile f;
    const QString objekt = QStringLiteral("\\Objekt\\");
    f.WriteInteger(QStringLiteral("\\Desktop\\"), QStringLiteral("verze"), 5);
    QStringList allRooms, allUseky;
    for (int u = 0; u < useky; ++u) {
        const int norma = jenNorma ? jenNorma : (u % 2 ? 4 : 2);
        const QString ug = guid(0xB0000000, u);
        QStringList own;
        for (int r = 0; r < rooms; ++r) {
            const int i = u * rooms + r;
            const QString rg = guid(0xA0000000, i);
            const QString s = QStringLiteral("\\Místnost\\") + rg + u'\\';
            f.WriteString(s, QStringLiteral("Name"), QStringLiteral("Místnost %1").arg(i));
            f.WriteString(s, QStringLiteral("GUID"), rg);
            f.WriteInteger(s, QStringLiteral("Norma"), norma);
            f.WriteFloat(s, QStringLiteral("PlochaM"), 10 + i % 37);
            f.WriteFloat(s, QStringLiteral("VyskaM"), 2.6 + (i % 5) * 0.2);
            f.WriteFloat(s, QStringLiteral("PNM"), 15 + i % 60);
            f.WriteFloat(s, QStringLiteral("ANM"), 0.8 + (i % 4) * 0.1);
            f.WriteFloat(s, QStringLiteral("StalePsM"), 2);
            f.WriteFloat(s, QStringLiteral("DodatkoveAsM"), 0.9);
            f.WriteFloat(s, QStringLiteral("P1M"), 1 + (i % 3) * 0.1);
            f.WriteFloat(s, QStringLiteral("P2M"), 1);
            f.WriteFloat(s, QStringLiteral("Obvod"), 4 * std::sqrt(10.0 + i % 37));
            f.WriteFloat(s, QStringLiteral("KP1M"), 0.9);
            f.WriteFloat(s, QStringLiteral("KP2M"), 1);
            f.WriteFloat(s, QStringLiteral("Vp"), 0.8);
            f.WriteInteger(s, QStringLiteral("PodlUsekM"), 1 + r % 3);
            f.WriteInteger(s, QStringLiteral("PocetOsob"), i % 6);
            own << rg;
        }
        const QString s = QStringLiteral("\\Úsek\\") + ug + u'\\';
        f.WriteString(s, QStringLiteral("Name"), QStringLiteral("Úsek %1").arg(u));
        f.WriteString(s, QStringLiteral("GUID"), ug);
        f.WriteInteger(s, QStringLiteral("Norma"), norma);
        f.WriteString(s, QStringLiteral("Místnosti"), own.join(u','));
        f.WriteInteger(s, QStringLiteral("PocetMistnosti"), int(own.size()));
        f.WriteInteger(s, QStringLiteral("UzPodlU"), 3);
        f.WriteFloat(s, QStringLiteral("Hu"), 9);
        f.WriteInteger(s, QStringLiteral("Nevyrobni"), 1);
        f.WriteFloat(s, QStringLiteral("Cu"), 1);
        f.WriteInteger(s, QStringLiteral("NadPodlU"), 3);
        f.WriteFloat(s, QStringLiteral("K4"), 1);
        f.WriteFloat(s, QStringLiteral("K7"), 1);
        allRooms << own;
        allUseky << ug;
    }
    f.WriteString(objekt, QStringLiteral("Místnosti"), allRooms.join(u','));
    f.WriteString(objekt, QStringLiteral("Úseky"), allUseky.join(u','));
    return f;
}

// The project of makeProject, all of ČSN 73 0802, each compartment with one
// variant of Cesty unprotected escape routes of two sections each and the
// escape time computed, so that a compartment judges its smoke against them.
tDataFile makeProjectWithRoutes(int useky, int rooms, int cesty)
{
    tDataFile f = makeProject(useky, rooms, 2);
    int n = 0;
    for (int u = 0; u < useky; ++u) {
        const QString ug = guid(0xB0000000, u);
        const QString var = guid(0xC0000000, n++);
        f.WriteBool(QStringLiteral("\\Úsek\\") + ug + u'\\', QStringLiteral("PocitatTu"), true);
        f.WriteString(QStringLiteral("\\Úsek\\") + ug + u'\\', QStringLiteral("Cesty"), var);
        const QString vs = QStringLiteral("\\Varianta cesty\\%1\\%2\\").arg(ug, var);
        f.WriteString(vs, QStringLiteral("Name"), QStringLiteral("Varianta"));
        f.WriteString(vs, QStringLiteral("GUID"), var);
        f.WriteInteger(vs, QStringLiteral("TypCesty"), 0);
        QStringList routes;
        for (int c = 0; c < cesty; ++c) {
            const QString cg = guid(0xC0000000, n++);
            routes << cg;
            const QString cs = QStringLiteral("\\Cesta\\%1\\%2\\%3\\").arg(ug, var, cg);
            f.WriteString(cs, QStringLiteral("Name"), QStringLiteral("Cesta %1").arg(c + 1));
            f.WriteString(cs, QStringLiteral("GUID"), cg);
            f.WriteInteger(cs, QStringLiteral("PocOsobSamPoh"), 20 + 10 * c);
            QStringList parts;
            for (int s = 0; s < 2; ++s) {
                const QString sg = guid(0xC0000000, n++);
                parts << sg;
                const QString ss = QStringLiteral("\\Úsek cesty\\%1\\%2\\%3\\%4\\").arg(ug, var, cg, sg);
                f.WriteString(ss, QStringLiteral("Name"), s ? QStringLiteral("Schodiště") : QStringLiteral("Chodba"));
                f.WriteString(ss, QStringLiteral("GUID"), sg);
                f.WriteFloat(ss, QStringLiteral("SirkaCesty"), 1.1 + 0.55 * s);
                f.WriteFloat(ss, QStringLiteral("DelkaCesty"), 8 + 4 * c + 3 * s);
                f.WriteInteger(ss, QStringLiteral("UnikPo"), s);
            }
            f.WriteString(cs, QStringLiteral("Cesty"), parts.join(u','));
        }
        f.WriteString(vs, QStringLiteral("Cesty"), routes.join(u','));
    }
    return f;
}

// The coefficient tables, built once from the shipped texts as at start-up.
void ensureTables()
{
    static QTemporaryDir folder;
    static std::unique_ptr<T_Tabulky02> t02;
    static std::unique_ptr<T_Tabulky04> t04;
    if (t02)
        return;
    SetTablesDataFolder(folder.path());
    t02 = std::make_unique<T_Tabulky02>();
    t04 = std::make_unique<T_Tabulky04>();
}

void BM_UsekSeSto(benchmark::State &state)
{
    ensureTables();
    tDataFile f = makeProject(1, 100, int(state.range(0)));
    tProjekt p(&f);
    p.ReadData();
    tUsek *u = p.Useky()->GetUsek(0);
    for (auto _ : state)
        tProjekt::Vypocti(u);
    state.SetItemsProcessed(state.iterations() * 100);
    state.counters["chyba"] = u->ErrorStr().isEmpty() ? 0 : 1;
    if (!u->ErrorStr().isEmpty())
        state.SetLabel(u->ErrorStr().toStdString());
}
BENCHMARK(BM_UsekSeSto)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_ProjektVypocet(benchmark::State &state)
{
    ensureTables();
    tDataFile f = makeProject(2000, 5);
    tProjekt p(&f);
    p.ReadData();
    for (auto _ : state)
        p.VypoctiVse();
    state.SetItemsProcessed(state.iterations() * 2000);
    int chyby = 0;
    for (int i = 0; i < p.Useky()->Count(); ++i)
        chyby += p.Useky()->GetUsek(i)->ErrorStr().isEmpty() ? 0 : 1;
    state.counters["chyby"] = chyby;
}
BENCHMARK(BM_ProjektVypocet)->Unit(benchmark::kMillisecond);

// A whole pass over 200 compartments of 5 rooms, each with 4 escape routes
// (items per second: compartments).
void BM_ProjektSCestami(benchmark::State &state)
{
    ensureTables();
    tDataFile f = makeProjectWithRoutes(200, 5, 4);
    tProjekt p(&f);
    p.ReadData();
    for (auto _ : state)
        p.VypoctiVse();
    state.SetItemsProcessed(state.iterations() * 200);
    int chyby = 0;
    for (const tPol *pol : p.PolozkyVypoctu())
        chyby += pol->ErrorStr().isEmpty() ? 0 : 1;
    state.counters["chyby"] = chyby;
}
BENCHMARK(BM_ProjektSCestami)->Unit(benchmark::kMillisecond);

// Creating the 2 000 compartments and their rooms from the file, as a
// project is opened.
void BM_ProjektNacteni(benchmark::State &state)
{
    ensureTables();
    const tDataFile f = makeProject(2000, 5);
    for (auto _ : state) {
        state.PauseTiming();
        tDataFile copy = f;
        state.ResumeTiming();
        tProjekt p(&copy);
        p.ReadData();
        benchmark::DoNotOptimize(p.Useky()->Count());
    }
}
BENCHMARK(BM_ProjektNacteni)->Unit(benchmark::kMillisecond);

// One calculation of the first compartment on a worker thread as the project
// window runs it: its own copy of the project, every list read from that
// copy, the compartment computed, its results collected. Against
// BM_UsekSeSto and BM_ProjektNacteni it shows what the copy costs a project
// of one compartment and one of 2 000.
void BM_VypocetVeVlakne(benchmark::State &state)
{
    ensureTables();
    static bool loaded = false;
    if (!loaded) {
        LoadModelData();
        loaded = true;
    }
    const tDataFile f = state.range(0) == 1 ? makeProject(1, 100, 2) : makeProject(2000, 5);
    const QString first = QUuid(0xB0000000, 0, 0x4000, 0x80, 0, 0, 0, 0, 0, 0, 0).toString(QUuid::WithBraces).toUpper();
    for (auto _ : state) {
        tRunVypocet run(f, first, 1, &tRunVypocet::VypocetModelem);
        run.Start();
        run.Wait();
        benchmark::DoNotOptimize(run.Vysledek().spocitano);
    }
}
BENCHMARK(BM_VypocetVeVlakne)->Arg(1)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
