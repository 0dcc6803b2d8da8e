// Reading, writing and looking up values in a large project file: 20 000
// compartments of about 25 typed values each, roughly 20 MB on disk.

#include "DataFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Times loading, saving and reading a tDataFile against one generated file. The first call of
// project() writes that file outside the timed loops; the four benchmarks then share its path,
// size and section names, and each loads its own tDataFile from it. The section count also bounds
// the random picks and enters the item count of the by-section reads.
constexpr int kSections = 20000;

// The index goes into the first, second and last fields of the GUID: 1 gives
// \Usek\{6F1A0001-0001-4000-8000-000000000001}\. The first field alone still tells the indices
// apart where the 16-bit parts wrap.
QString sectionName(int i)
{
    const QUuid id(uint(0x6F1A0000 + i), ushort(i % 65536), 0x4000, 0x80, 0, 0, 0, 0, 0, uchar(i >> 8), uchar(i));
    return QStringLiteral("\\Usek\\") + id.toString(QUuid::WithBraces).toUpper() + u'\\';
}

QString floatName(int k)
{
    return QStringLiteral("Hodnota%1").arg(k);
}

struct Project
{
    QTemporaryDir dir;
    QString path;
    qint64 size = 0;
    QStringList sections;

    Project()
    {
        path = dir.filePath(QStringLiteral("velky.vdn"));
        tDataFile f;
        QByteArray picture;
        for (int b = 0; b < 3000; ++b)
            picture += char((b * 7919) % 251);
        for (int i = 0; i < kSections; ++i) {
            const QString s = sectionName(i);
            sections << s;
            for (int k = 0; k < 14; ++k)
                f.WriteFloat(s, floatName(k), (i + 1) * 0.37 + k * 1234.5678);
            f.WriteInteger(s, QStringLiteral("SPB"), i % 7 + 1);
            f.WriteInteger(s, QStringLiteral("Norma"), i % 2 ? 2 : 4);
            f.WriteBool(s, QStringLiteral("Sprinklery"), i % 3 == 0);
            f.WriteBool(s, QStringLiteral("Otevreny"), i % 5 == 0);
            f.WriteString(s, QStringLiteral("Nazev"), QStringLiteral("Požární úsek N1.%1/N2 – chodba a schodiště").arg(i));
            f.WriteString(s, QStringLiteral("Popis"),
                          QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy; hořlavost stavebních hmot %1").arg(i % 97));
            f.WriteString(s, QStringLiteral("Konstrukce"), QStringLiteral("železobetonový strop tl. 200 mm"));
            f.WriteString(s, QStringLiteral("Poznamka"), QStringLiteral("Úsek č. %1").arg(i));
            f.WriteString(s, QStringLiteral("Mistnosti"),
                          sectionName(i + 100000).mid(6, 38) + u',' + sectionName(i + 200000).mid(6, 38), wsCommaSep);
            f.WriteString(s, QStringLiteral("Typ"), QStringLiteral("tUsek02"));
            if (i % 100 == 0) {
                picture[0] = char(i);
                f.WriteStream(s, QStringLiteral("Obrazek"), picture);
            }
        }
        f.SaveToFile(path);
        size = QFileInfo(path).size();
    }
};

Project &project()
{
    // Built once and kept until the process ends, so the temporary folder outlives the benchmarks.
    static Project p;
    return p;
}

void BM_CreateFromFile(benchmark::State &state)
{
    Project &p = project();
    for (auto _ : state) {
        // f is destroyed inside the loop, so freeing its values is timed too.
        tDataFile f = tDataFile::CreateFromFile(p.path);
        benchmark::DoNotOptimize(f.Count());
    }
    state.SetBytesProcessed(state.iterations() * p.size);
    state.counters["MB"] = double(p.size) / 1e6;
}
BENCHMARK(BM_CreateFromFile)->Unit(benchmark::kMillisecond);

void BM_SaveToFile(benchmark::State &state)
{
    Project &p = project();
    const tDataFile f = tDataFile::CreateFromFile(p.path);
    // A second file name leaves the input at p.path unchanged for later benchmarks.
    const QString out = p.dir.filePath(QStringLiteral("ulozeny.vdn"));
    for (auto _ : state)
        f.SaveToFile(out);
    state.SetBytesProcessed(state.iterations() * p.size);
}
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMillisecond);

// Lookups scattered over the whole project, as a recalculation of every
// compartment does.
void BM_ReadFloatScattered(benchmark::State &state)
{
    Project &p = project();
    tDataFile f = tDataFile::CreateFromFile(p.path);
    // The fixed seed draws the same keys in each run. They are formatted before the loop, so the
    // loop times lookups alone.
    std::mt19937 random(42);
    std::vector<std::pair<QString, QString>> keys;
    for (int n = 0; n < 100000; ++n)
        keys.emplace_back(p.sections[int(random() % kSections)], floatName(int(random() % 14)));
    for (auto _ : state) {
        double sum = 0;
        for (const auto &[section, name] : keys)
            sum += f.ReadFloat(section, name, 0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * qint64(keys.size()));
}
BENCHMARK(BM_ReadFloatScattered)->Unit(benchmark::kMillisecond);

// All values of one compartment after another, as reading one item does.
void BM_ReadFloatBySection(benchmark::State &state)
{
    Project &p = project();
    tDataFile f = tDataFile::CreateFromFile(p.path);
    for (auto _ : state) {
        double sum = 0;
        // Every fourth section gives 5000 × 14 = 70000 reads a pass; the item count below repeats
        // this arithmetic and must follow the step. Here floatName is timed as well.
        for (int i = 0; i < kSections; i += 4)
            for (int k = 0; k < 14; ++k)
                sum += f.ReadFloat(p.sections[i], floatName(k), 0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * (kSections / 4) * 14);
}
BENCHMARK(BM_ReadFloatBySection)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
