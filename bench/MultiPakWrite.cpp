// The MultiPak exporters laying out prepared processor results and writing them, against a floor
// measured in the same run: the same doubles written with fwrite into files of their own.
//
// Rows: "LinePro", one line profile of 1,000 points x 1,000 channels (10^6 doubles, 8 MB) against one
// fwrite of the same 8 MB (goal: within 1.5x); "SpectrumFiles", 1,000 SPECTRUM files of 1,000 points
// against 1,000 files of the same doubles (goal: within 2x). The "Ratio" rows measure exporter and
// floor in turn, round by round (thread CPU time, best of five each), and give "vsFloor". Each round starts in an empty
// folder.
#include "PlugIns/MultiPakOut/MultiPoint/SweepMultiPointExporter.h"
#include "PlugIns/MultiPakOut/Spectra/SweepExporter.h"
#include "PlugIns/Utilities/ESpProcessing/ChannelCorrections.h"
#include "PlugIns/Utilities/ESpProcessing/ESpRegionMPProcessor.h"
#include "PlugIns/Utilities/ESpProcessing/ESpSpectraFacades.h"
#include "Support/BenchFolders.h"
#include "Support/BenchTiming.h"
#include "Support/BenchVersionRecord.h"
#include "Support/ESpExportFixtures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

KESTRELLE_BENCH_VERSION_RECORD(BenchMultiPakWrite);

namespace {

// Logs and configuration in a folder of the benchmark's own, without a heartbeat thread.
Bench::Sandbox sandbox("BenchMultiPakWrite");

size_t unitCount()
{
    return Bench::isQuick() ? 20 : 1000;
}
const size_t pointCount = 1000;

const std::vector<std::vector<double>>& results()
{
    static const std::vector<std::vector<double>> prepared = [] {
        std::vector<std::vector<double>> made;
        for (size_t unit = 0; unit < unitCount(); ++unit) {
            std::mt19937_64 random(unit);
            std::uniform_real_distribution<double> level(1.0, 6.0);
            std::vector<double> values(pointCount);
            for (double& value : values) {
                value = std::floor(std::pow(10.0, level(random)));
            }
            made.push_back(std::move(values));
        }
        return made;
    }();
    return prepared;
}

const std::string& outputFolder()
{
    static const Bench::TemporaryFolder folder;
    return folder.root;
}

// Every round writes into an empty folder, as an export into a new target folder does: replacing the
// files of the round before would add the file system's truncation of their data to both sides.
void clearOutput()
{
    for (const auto& entry : std::filesystem::directory_iterator(outputFolder())) {
        std::filesystem::remove(entry.path());
    }
}

// The line scan whose records and first bricklet name the file and fill its header; every point's
// record counts one bricklet and a dwell time of 1 s, so that scaling leaves the prepared values.
struct LineUnit {
    LineUnit()
    {
        Bench::setUpLogging();
        unit = ESpExport::lineScan(2, L"0.001", 2);
        // The fake session's log of call names would grow by every file and be timed with the exporter.
        unit->session.setRecording(false);
        PlugIn::ESpRegionMPProcessor processor(&unit->session, unit->set.get());
        if (!processor.process(true)) {
            std::abort();
        }
        PlugIn::ESpRegionParameters record = processor.getRegionParameters().front();
        record._brickletCount = 1;
        record._dwellTime = 1.0;
        record._positions.clear();
        for (size_t p = 0; p < unitCount(); ++p) {
            record._positions.emplace_back(static_cast<double>(p) * 1e-6, 0.0);
        }
        records.assign(unitCount(), record);
        for (const std::vector<double>& values : results()) {
            spectra.emplace_back();
            spectra.back().values = values;
        }
        scan = record;
        scan._sweepCount = 1;
    }
    std::unique_ptr<ESpExport::MultiPointUnit> unit;
    std::vector<PlugIn::ESpRegionParameters> records;
    std::vector<PlugIn::CountedValues> spectra;
    Base::ESpESCAScanParameters scan;
};

LineUnit& line()
{
    static LineUnit made;
    return made;
}

void exportLinePro()
{
    LineUnit& u = line();
    PlugIn::SweepMultiPointExporter exporter(u.unit->set.get(), &u.unit->session, nullptr);
    exporter.fillFile(u.records, u.spectra, PlugIn::ChannelCorrections(), PlugIn::AxisInfo());
    exporter.writeFile(Base::String(outputFolder() + "/line.lin", false), true, exporter.getFile());
}

// One SPECTRUM file per prepared spectrum; the line unit's first bricklet names the headers.
void exportSpectrumFiles()
{
    LineUnit& u = line();
    bool running = true;
    const PlugIn::Spectra* spectra = u.unit->set->getSpectra(0);
    for (size_t unit = 0; unit < results().size(); ++unit) {
        PlugIn::SweepExporter exporter(spectra, &u.unit->session, &running);
        exporter.fillFile(results()[unit], u.scan);
        exporter.writeFile(Base::String(outputFolder() + "/spectrum-" + std::to_string(unit) + ".spe", false), true,
                           exporter.getFile());
    }
}

void writeFloorFile(const std::string& path, size_t first, size_t count)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::abort();
    }
    for (size_t unit = first; unit < first + count; ++unit) {
        std::fwrite(results()[unit].data(), sizeof(double), results()[unit].size(), file);
    }
    if (std::fclose(file) != 0) {
        std::abort();
    }
}

void floorLinePro()
{
    writeFloorFile(outputFolder() + "/floor-line.bin", 0, results().size());
}

void floorSpectrumFiles()
{
    for (size_t unit = 0; unit < results().size(); ++unit) {
        writeFloorFile(outputFolder() + "/floor-" + std::to_string(unit) + ".bin", unit, 1);
    }
}

template <void (*Work)()> void BM_Run(benchmark::State& state)
{
    line();
    for (auto _ : state) {
        state.PauseTiming();
        clearOutput();
        state.ResumeTiming();
        Work();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(results().size() * pointCount));
}

template <void (*Work)(), void (*Floor)()> void BM_Ratio(benchmark::State& state)
{
    line();
    double ratio = 0;
    for (auto _ : state) {
        // Rounds of both sides in turn: creating a file costs this file system more while many files
        // were deleted shortly before, which would otherwise tip the ratio towards whichever side ran
        // later.
        const auto [exporter, floor] = Bench::bestSecondsInTurn(Work, Floor, 5, clearOutput);
        ratio = exporter / floor;
    }
    state.counters["vsFloor"] = ratio;
}

BENCHMARK_TEMPLATE(BM_Run, exportLinePro)
    ->Name("LinePro")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(Bench::getMinTime(1.0));
BENCHMARK_TEMPLATE(BM_Run, floorLinePro)
    ->Name("LineProFloor")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(Bench::getMinTime(1.0));
BENCHMARK_TEMPLATE(BM_Ratio, exportLinePro, floorLinePro)
    ->Name("LineProRatio")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_TEMPLATE(BM_Run, exportSpectrumFiles)
    ->Name("SpectrumFiles")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(Bench::getMinTime(1.0));
BENCHMARK_TEMPLATE(BM_Run, floorSpectrumFiles)
    ->Name("SpectrumFilesFloor")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(Bench::getMinTime(1.0));
BENCHMARK_TEMPLATE(BM_Ratio, exportSpectrumFiles, floorSpectrumFiles)
    ->Name("SpectrumFilesRatio")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
