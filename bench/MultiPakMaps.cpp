// The MultiPak map and peak/background exporters laying out prepared processor results and writing
// them, against a floor measured in the same run.
//
// Rows: "RawMap", a raw image map of 256 x 256 points x 32 channels (2 x 10^6 doubles, 16 MB) reordered
// into its block and written, against the floor of a memcpy and one fwrite of the same bytes (goal:
// within 2x; "RawMapRatio" gives "vsFloor"); "RawMapMemory" gives the resident memory that one export
// adds beyond the prepared values, as a multiple of the data ("peakVsData", goal: at most 2).
// "PathPasses", a path spectroscopy of 10,000 points written in all five passes (distance axis,
// values and the run of ones per pass), against fwrite of the same doubles into five files (goal:
// within 2x; "PathPassesRatio"). The ratio rows measure exporter and floor in turn (thread CPU time,
// best of three). KESTRELLE_BENCH_QUICK shrinks the image and the path.
#include "PlugIns/MultiPakOut/Maps/MapsExporter.h"
#include "PlugIns/MultiPakOut/PeakBackground/PBMultiPointExporter.h"
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/Utilities/ESpProcessing/ChannelCorrections.h"
#include "PlugIns/Utilities/Manager/BrickletGroups.h"
#include "Support/BenchFolders.h"
#include "Support/BenchTiming.h"
#include "Support/BenchVersionRecord.h"
#include "Support/FakeSession.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

KESTRELLE_BENCH_VERSION_RECORD(BenchMultiPakMaps);

namespace {

// Logs and configuration in a folder of the benchmark's own, without a heartbeat thread.
Bench::Sandbox sandbox("BenchMultiPakMaps");

int imageSide()
{
    return Bench::isQuick() ? 64 : 256;
}
const int channelCount = 32;
int pathPoints()
{
    return Bench::isQuick() ? 1000 : 10000;
}

const std::string& outputFolder()
{
    static const Bench::TemporaryFolder folder;
    return folder.root;
}

void clearOutput()
{
    for (const auto& entry : std::filesystem::directory_iterator(outputFolder())) {
        std::filesystem::remove(entry.path());
    }
}

// The session, the image and path records, and the prepared values of both.
struct Prepared {
    Prepared()
    {
        Bench::setUpLogging();
        FakeSession::Bricklet bricklet;
        bricklet.type = Kestrelle::Session::BTC_ESpImageMap;
        bricklet.channelGroup = L"ESp.Counts";
        bricklet.metaData = {L"Quorvex", L"4.2.1", L"Jane Doe", L"jdoe"};
        image.setBricklet(session.add(bricklet));
        image.setType(Kestrelle::Session::BTC_ESpImageMap);
        image.setTechnique(L"ixps");
        bricklet.type = Kestrelle::Session::BTC_PathSpectroscopy;
        path.setBricklet(session.add(bricklet));
        path.setType(Kestrelle::Session::BTC_PathSpectroscopy);
        path.setTechnique(L"ixps");
        imageItem = std::make_unique<PlugIn::BrickletItem>(&image);
        pathItem = std::make_unique<PlugIn::PBMultiPointItem>(&path);

        const size_t pixels = static_cast<size_t>(imageSide()) * static_cast<size_t>(imageSide());
        rawValues.resize(pixels * channelCount);
        for (size_t i = 0; i < rawValues.size(); ++i) {
            rawValues[i] = static_cast<double>(i % 1013);
        }
        parameters._setIds = {1};
        parameters._setEnabled = {true};
        parameters._background1Enabled = {true};
        parameters._background2Enabled = {false};
        parameters._peakEnergies = {400};
        parameters._background1Energies = {395};
        parameters._background2Energies = {405};
        parameters._peakLabels = {L"O KLL"};
        parameters._peakLabelSuffixes = {L""};
        parameters._caeCrrModes = {0};
        parameters._caeCrrValues = {20};
        parameters._dwellTimes = {0.1};
        parameters._axisLength1 = imageSide();
        parameters._axisLength2 = imageSide();
        parameters._axisIncrement1 = 1e-7;
        parameters._axisIncrement2 = 1e-7;
        parameters._rawCount = channelCount;
        parameters._scanGeometry = 1;
        parameters._minimumValue = 0.001;
        pathValues.resize(static_cast<size_t>(pathPoints()));
        for (size_t i = 0; i < pathValues.size(); ++i) {
            pathValues[i] = 1000.0 + static_cast<double>(i % 97);
        }
    }

    FakeSession session;
    PlugIn::BrickletInfo image;
    PlugIn::BrickletInfo path;
    std::unique_ptr<PlugIn::BrickletItem> imageItem;
    std::unique_ptr<PlugIn::PBMultiPointItem> pathItem;
    std::vector<double> rawValues;
    std::vector<double> pathValues;
    Base::ESpDEMScanParameters parameters;
};

Prepared& prepared()
{
    static Prepared made;
    return made;
}

// What RawMapsExporter::exportKind does after the processor: the zero block, the channels reordered
// into the data block, the header, the binary header and descriptors; then the file written.
void exportRawMap()
{
    Prepared& p = prepared();
    PlugIn::RawMapsExporter exporter(p.imageItem.get(), &p.session, nullptr);
    PlugIn::MultiPakFile file;
    const size_t pixels = p.rawValues.size() / channelCount;
    file.dataBlocks.resize(2);
    file.dataBlocks[0].assign(pixels * 8, 0);
    file.dataBlocks[1].resize(p.rawValues.size() * 8);
    PlugIn::MapsExporter::reorder(p.rawValues.data(), file.dataBlocks[1].data(), imageSide(), imageSide(),
                                  channelCount);
    exporter.fillRawHeader(file, p.parameters, 0, PlugIn::ChannelCorrections());
    PlugIn::RawMapsExporter::setRawBinaryHeader(file);
    PlugIn::RawMapsExporter::setRawRegionDescriptors(file, p.parameters);
    exporter.writeFile(Base::String(outputFolder() + "/raw.map", false), true, file);
}

void floorRawMap()
{
    Prepared& p = prepared();
    const size_t bytes = p.rawValues.size() * 8;
    std::vector<char> copy(bytes);
    std::memcpy(copy.data(), p.rawValues.data(), bytes);
    std::FILE* file = std::fopen((outputFolder() + "/floor-raw.bin").c_str(), "wb");
    if (file == nullptr || std::fwrite(copy.data(), 1, bytes, file) != bytes || std::fclose(file) != 0) {
        std::abort();
    }
}

// The five passes of PBMultiPointExporter::exportData after the processor, each a file of its own.
void exportPathPasses()
{
    Prepared& p = prepared();
    for (const int kind : {0, 1, 4, 5, 6}) {
        PlugIn::PBMultiPointExporter exporter(p.pathItem.get(), &p.session, nullptr);
        exporter.setScanParameters(p.parameters);
        PlugIn::MultiPakFile file;
        const int points = static_cast<int>(p.pathValues.size());
        file.header.getList(L"SpectralRegDef").values.push_back(exporter.makeSpectralRegDef(1, 0));
        exporter.setHeaderFields(file, points, kind, 0);
        PlugIn::PBMultiPointExporter::setDataBlocks(file, exporter.makeDistanceAxis(points), p.pathValues);
        PlugIn::PBMultiPointExporter::setBinaryHeader(file, 3);
        exporter.setRegionDescriptors(file, points);
        exporter.writeFile(Base::String(outputFolder() + "/path-" + std::to_string(kind) + ".lin", false), true, file);
    }
}

void floorPathPasses()
{
    Prepared& p = prepared();
    for (int pass = 0; pass < 5; ++pass) {
        std::FILE* file = std::fopen((outputFolder() + "/floor-path-" + std::to_string(pass) + ".bin").c_str(), "wb");
        if (file == nullptr) {
            std::abort();
        }
        for (int block = 0; block < 3; ++block) {
            std::fwrite(p.pathValues.data(), sizeof(double), p.pathValues.size(), file);
        }
        if (std::fclose(file) != 0) {
            std::abort();
        }
    }
}

long residentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The first export of the process: the high-water mark of resident memory rises by what it adds.
void BM_RawMapMemory(benchmark::State& state)
{
    prepared();
    double ratio = 0;
    for (auto _ : state) {
        clearOutput();
        const long before = residentKiB();
        exportRawMap();
        const long after = residentKiB();
        ratio = static_cast<double>(after - before) * 1024.0 / static_cast<double>(prepared().rawValues.size() * 8);
    }
    state.counters["peakVsData"] = ratio;
}

template <void (*Work)()> void BM_Run(benchmark::State& state)
{
    prepared();
    for (auto _ : state) {
        state.PauseTiming();
        clearOutput();
        state.ResumeTiming();
        Work();
    }
}

template <void (*Work)(), void (*Floor)()> void BM_Ratio(benchmark::State& state)
{
    prepared();
    double ratio = 0;
    for (auto _ : state) {
        const double exporter = Bench::bestSeconds(Work, 3, clearOutput);
        const double floor = Bench::bestSeconds(Floor, 3, clearOutput);
        ratio = exporter / floor;
    }
    state.counters["vsFloor"] = ratio;
}

BENCHMARK(BM_RawMapMemory)->Name("RawMapMemory")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_TEMPLATE(BM_Run, exportRawMap)
    ->Name("RawMap")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(Bench::getMinTime(1.0));
BENCHMARK_TEMPLATE(BM_Run, floorRawMap)
    ->Name("RawMapFloor")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(Bench::getMinTime(1.0));
BENCHMARK_TEMPLATE(BM_Ratio, exportRawMap, floorRawMap)
    ->Name("RawMapRatio")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_TEMPLATE(BM_Run, exportPathPasses)
    ->Name("PathPasses")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(Bench::getMinTime(1.0));
BENCHMARK_TEMPLATE(BM_Run, floorPathPasses)
    ->Name("PathPassesFloor")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(Bench::getMinTime(1.0));
BENCHMARK_TEMPLATE(BM_Ratio, exportPathPasses, floorPathPasses)
    ->Name("PathPassesRatio")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
