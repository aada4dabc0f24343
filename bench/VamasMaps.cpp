// The VAMAS map and peak/background exporters laying out processor results and writing them, against
// a floor measured in the same run: the same numbers written with snprintf("%.6g") and "\r\n" into a
// buffered FILE.
//
// Rows: "RawMap", a raw image map of 64 x 64 points and 128 detector channels of one set (a peak and
// a background image per channel: 1,048,576 values) in one file; "PathSpectroscopy", a path of
// 10,000 points and two sets (five blocks per set: 100,000 values) in one file. The "Ratio" rows
// measure exporter and floor in turn and give "vsFloor" (goal: at most 2); "RawMapMemory" gives the
// peak of the bytes held while the map is laid out and written, over the bytes of its values
// ("vsValues", goal: at most 2: the images are moved into the blocks, not copied).
#include "PlugInUtilities/ESpProcessing/DEMFixture.h"
#include "PlugIns/VamasOut/Maps/RawMapsExporter.h"
#include "PlugIns/VamasOut/PeakBackground/PBMultiPointExport.h"
#include "Support/BenchFolders.h"
#include "Support/BenchVersionRecord.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

KESTRELLE_BENCH_VERSION_RECORD(BenchVamasMaps);

namespace {

// The bytes the program holds on the heap now and at most since the last reset.
std::atomic<int64_t> heldBytes{0};
std::atomic<int64_t> peakBytes{0};

void noteAllocation(int64_t size)
{
    const int64_t now = heldBytes.fetch_add(size, std::memory_order_relaxed) + size;
    int64_t peak = peakBytes.load(std::memory_order_relaxed);
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

}  // namespace

// Every allocation carries its size in front, so that the release can count it back.
void* operator new(std::size_t size)
{
    void* block = std::malloc(size + 16);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    *static_cast<std::size_t*>(block) = size;
    noteAllocation(static_cast<int64_t>(size));
    return static_cast<char*>(block) + 16;
}

void operator delete(void* pointer) noexcept
{
    if (pointer == nullptr) {
        return;
    }
    void* block = static_cast<char*>(pointer) - 16;
    heldBytes.fetch_sub(static_cast<int64_t>(*static_cast<std::size_t*>(block)), std::memory_order_relaxed);
    std::free(block);
}

void operator delete(void* pointer, std::size_t) noexcept
{
    operator delete(pointer);
}

namespace {

// Logs and configuration in a folder of the benchmark's own, without a heartbeat thread.
Bench::Sandbox sandbox("BenchVamasMaps");

const std::string& outputFolder()
{
    static const Bench::TemporaryFolder folder;
    return folder.root;
}

int mapSide()
{
    return Bench::isQuick() ? 16 : 64;
}
const int mapChannels = 128;
int pathPoints()
{
    return Bench::isQuick() ? 1000 : 10000;
}

std::vector<double> randomValues(size_t count, uint64_t seed)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> level(1.0, 6.0);
    std::vector<double> values(count);
    for (double& value : values) {
        value = std::floor(std::pow(10.0, level(random)));
    }
    return values;
}

// A record of sets at 500 eV and up, pass energy 50.
Base::ESpDEMScanParameters recordOf(int sets, int side, int channels)
{
    Base::ESpDEMScanParameters record;
    for (int i = 0; i < sets; ++i) {
        record._setIds.push_back(i + 1);
        record._peakEnergies.push_back(500.0 + 100 * i);
        record._background1Energies.push_back(490.0 + 100 * i);
        record._background2Energies.push_back(510.0 + 100 * i);
        record._peakLabels.emplace_back(L"C1s");
        record._caeCrrModes.push_back(0);
        record._caeCrrValues.push_back(50.0);
        record._dwellTimes.push_back(0.1);
    }
    record._entranceSlit = L"1";
    record._exitSlit = L"2";
    record._axisLength1 = side;
    record._axisLength2 = side;
    record._axisIncrement1 = 1e-6;
    record._axisIncrement2 = 1e-6;
    record._rawCount = channels;
    return record;
}

PlugIn::ChannelCorrections setupOf(int channels)
{
    PlugIn::ChannelCorrections setup;
    for (int k = 0; k < channels; ++k) {
        setup._dispersionFactors.push_back(-0.1 + 0.2 * k / (channels - 1));
        setup._channelEnabled.push_back(true);
    }
    return setup;
}

// The bricklet whose record the exporters name their headers and blocks from.
struct Bricklets {
    Bricklets()
    {
        Bench::setUpLogging();
        DEMFixture::Shape image;
        image.type = Kestrelle::Session::BTC_ESpImageMap;
        image.spectroscopy = DEMFixture::setParameters(0, true, false);
        scenario = std::make_unique<DEMFixture::Scenario>(image);
        DEMFixture::Shape path = image;
        path.type = Kestrelle::Session::BTC_PathSpectroscopy;
        path.x = 3;
        pathRecord = &scenario->add(path);
    }
    std::unique_ptr<DEMFixture::Scenario> scenario;
    DEMFixture::Record* pathRecord = nullptr;
};

Bricklets& bricklets()
{
    static Bricklets made;
    return made;
}

// The images of the map, channel by channel a peak and a background image; made anew for each
// export, which takes them over.
std::vector<PlugIn::CountedValues> mapImages()
{
    const size_t points = static_cast<size_t>(mapSide() * mapSide());
    std::vector<PlugIn::CountedValues> images;
    for (int image = 0; image < 2 * mapChannels; ++image) {
        PlugIn::CountedValues values;
        values.values = randomValues(points, static_cast<uint64_t>(image));
        values.count = static_cast<int>(points);
        images.push_back(std::move(values));
    }
    return images;
}

const std::vector<PlugIn::CountedValues>& preparedImages()
{
    static const std::vector<PlugIn::CountedValues> images = mapImages();
    return images;
}

void exportRawMap(std::vector<PlugIn::CountedValues> images)
{
    Bricklets& b = bricklets();
    const Base::ESpDEMScanParameters record = recordOf(1, mapSide(), mapChannels);
    const PlugIn::ChannelCorrections setup = setupOf(mapChannels);
    PlugIn::RawMapsExporter exporter(b.scenario->item, &b.scenario->session, nullptr);
    exporter.writeExperimentHeader(record);
    size_t next = 0;
    for (int channel = mapChannels - 1; channel >= 0; --channel) {
        exporter.writeBlock(0, channel, std::move(images[next++]), record, setup, true, 1);
        exporter.writeBlock(0, channel, std::move(images[next++]), record, setup, false, 1);
    }
    exporter.getExperiment().checkBlockTechniques();
    exporter.saveExperiment(Base::String(outputFolder() + "/map.vms", false), true);
}

const std::vector<std::vector<double>>& pathResults()
{
    static const std::vector<std::vector<double>> results = [] {
        std::vector<std::vector<double>> made;
        for (int block = 0; block < 10; ++block) {
            made.push_back(randomValues(static_cast<size_t>(pathPoints()), 1000u + static_cast<uint64_t>(block)));
        }
        return made;
    }();
    return results;
}

void exportPath()
{
    Bricklets& b = bricklets();
    const Base::ESpDEMScanParameters record = recordOf(2, 0, 1);
    PlugIn::PBMultiPointExport exporter(b.pathRecord->multiPointItem.get(), &b.scenario->session, nullptr);
    exporter.writeExperimentHeader(record);
    const unsigned kinds[] = {0, 1, 4, 5, 6};
    size_t next = 0;
    for (int set = 0; set < 2; ++set) {
        for (const unsigned kind : kinds) {
            exporter.writeBlock(set, record, pathResults()[next++], kind, 1);
        }
    }
    exporter.getExperiment().checkBlockTechniques();
    exporter.saveExperiment(Base::String(outputFolder() + "/path.vms", false), true);
}

template <class Values> void writeFloorFile(const std::string& path, const std::vector<Values>& blocks)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::abort();
    }
    char text[32];
    for (const Values& block : blocks) {
        for (const double value : block) {
            const int length = std::snprintf(text, sizeof text, "%.6g\r\n", value);
            std::fwrite(text, 1, static_cast<size_t>(length), file);
        }
    }
    if (std::fclose(file) != 0) {
        std::abort();
    }
}

struct ImageValues {
    const std::vector<double>* values;
    std::vector<double>::const_iterator begin() const { return values->begin(); }
    std::vector<double>::const_iterator end() const { return values->end(); }
};

void floorRawMap()
{
    std::vector<ImageValues> blocks;
    for (const PlugIn::CountedValues& image : preparedImages()) {
        blocks.push_back(ImageValues{&image.values});
    }
    writeFloorFile(outputFolder() + "/floor-map.txt", blocks);
}

void floorPath()
{
    writeFloorFile(outputFolder() + "/floor-path.txt", pathResults());
}

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <class Prepare, class Work> double bestSeconds(Prepare prepare, Work work, int rounds)
{
    double best = 1e30;
    for (int round = 0; round < rounds; ++round) {
        auto input = prepare();
        const double start = threadSeconds();
        work(std::move(input));
        best = std::min(best, threadSeconds() - start);
    }
    return best;
}

int64_t mapValueCount()
{
    return static_cast<int64_t>(2) * mapChannels * mapSide() * mapSide();
}

void BM_RawMap(benchmark::State& state)
{
    preparedImages();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<PlugIn::CountedValues> images = preparedImages();
        state.ResumeTiming();
        exportRawMap(std::move(images));
    }
    state.SetItemsProcessed(state.iterations() * mapValueCount());
}

void BM_RawMapFloor(benchmark::State& state)
{
    preparedImages();
    for (auto _ : state) {
        floorRawMap();
    }
    state.SetItemsProcessed(state.iterations() * mapValueCount());
}

void BM_RawMapRatio(benchmark::State& state)
{
    preparedImages();
    bricklets();
    double ratio = 0;
    for (auto _ : state) {
        const double exporter =
            bestSeconds([] { return preparedImages(); },
                        [](std::vector<PlugIn::CountedValues> images) { exportRawMap(std::move(images)); }, 3);
        const double floor = bestSeconds([] { return 0; }, [](int) { floorRawMap(); }, 3);
        ratio = exporter / floor;
    }
    state.counters["vsFloor"] = ratio;
}

void BM_RawMapMemory(benchmark::State& state)
{
    bricklets();
    double ratio = 0;
    for (auto _ : state) {
        std::vector<PlugIn::CountedValues> images = mapImages();
        const int64_t before = heldBytes.load();
        peakBytes.store(before);
        const int64_t valueBytes = mapValueCount() * static_cast<int64_t>(sizeof(double));
        // What the export holds beside the images it was given, and the images themselves.
        exportRawMap(std::move(images));
        ratio = static_cast<double>(peakBytes.load() - before + valueBytes) / static_cast<double>(valueBytes);
    }
    state.counters["vsValues"] = ratio;
}

void BM_PathSpectroscopy(benchmark::State& state)
{
    pathResults();
    bricklets();
    for (auto _ : state) {
        exportPath();
    }
    state.SetItemsProcessed(state.iterations() * 10 * pathPoints());
}

void BM_PathSpectroscopyFloor(benchmark::State& state)
{
    pathResults();
    for (auto _ : state) {
        floorPath();
    }
    state.SetItemsProcessed(state.iterations() * 10 * pathPoints());
}

void BM_PathSpectroscopyRatio(benchmark::State& state)
{
    pathResults();
    bricklets();
    double ratio = 0;
    for (auto _ : state) {
        const double exporter = bestSeconds([] { return 0; }, [](int) { exportPath(); }, 3);
        const double floor = bestSeconds([] { return 0; }, [](int) { floorPath(); }, 3);
        ratio = exporter / floor;
    }
    state.counters["vsFloor"] = ratio;
}

BENCHMARK(BM_RawMap)->Unit(benchmark::kMillisecond)->MinTime(Bench::getMinTime(1.0));
BENCHMARK(BM_RawMapFloor)->Unit(benchmark::kMillisecond)->MinTime(Bench::getMinTime(1.0));
BENCHMARK(BM_RawMapRatio)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RawMapMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PathSpectroscopy)->Unit(benchmark::kMillisecond)->MinTime(Bench::getMinTime(1.0));
BENCHMARK(BM_PathSpectroscopyFloor)->Unit(benchmark::kMillisecond)->MinTime(Bench::getMinTime(1.0));
BENCHMARK(BM_PathSpectroscopyRatio)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
