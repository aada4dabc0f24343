// The VAMAS spectra exporters laying out processor results and writing them, against a floor measured
// in the same run: the same numbers written with snprintf("%.6g") and "\r\n" into buffered FILEs, one
// file per unit as the exporters write them.
//
// Rows: "SweepGroups", 1,000 sweep groups of 1,000 points, each its own file; "LineScan", one line
// scan of 1,000 points x 1,000 values in one file. Both from processor results prepared in memory;
// the "Ratio" rows measure exporter and floor in turn and give "vsFloor". The "WithProcessing" rows
// run whole exports, the processors over the fake session included (sweeps of four channels).
#include "PlugIns/Utilities/ESpProcessing/ESpRegionMPProcessor.h"
#include "PlugIns/Utilities/ESpProcessing/ESpSpectraFacades.h"
#include "PlugIns/VamasOut/MultiPoint/SweepMultiPointExporter.h"
#include "PlugIns/VamasOut/Spectra/SweepExporter.h"
#include "Support/BenchFolders.h"
#include "Support/BenchVersionRecord.h"
#include "Support/ESpExportFixtures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

KESTRELLE_BENCH_VERSION_RECORD(BenchVamasSpectra);

namespace {

// Logs and configuration in a folder of the benchmark's own, without a heartbeat thread.
Bench::Sandbox sandbox("BenchVamasSpectra");

size_t unitCount()
{
    return Bench::isQuick() ? 20 : 1000;
}
const size_t pointCount = 1000;

std::vector<double> spectrumValues(size_t unit)
{
    std::mt19937_64 random(unit);
    std::uniform_real_distribution<double> level(1.0, 6.0);
    std::vector<double> values(pointCount);
    for (double& value : values) {
        value = std::floor(std::pow(10.0, level(random)));
    }
    return values;
}

const std::vector<std::vector<double>>& results()
{
    static const std::vector<std::vector<double>> prepared = [] {
        std::vector<std::vector<double>> made;
        for (size_t unit = 0; unit < unitCount(); ++unit) {
            made.push_back(spectrumValues(unit));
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

// A sweep shape of 1,000 readouts of four channels: 998 merged points.
FakeSession::Bricklet longSweepShape(bool lineScan)
{
    using ESpExport::Axis;
    const ESpExport::Texts kinetic = {{L"Work_Function", L"4.25"},  {L"Start_Energy", L"3"},
                                      {L"End_Energy", L"1000"},     {L"Step_Energy", L"1"},
                                      {L"Transmission_Mode", L"0"}, {L"Transmission_Value", L"10"}};
    const std::vector<Axis> axes = {Axis{L"Channel number",
                                         4,
                                         0.0,
                                         1.0,
                                         {{L"Dispersion_Factor.0", L"0"},
                                          {L"Dispersion_Factor.1", L"0.05"},
                                          {L"Dispersion_Factor.2", L"0.1"},
                                          {L"Dispersion_Factor.3", L"0.15"}}},
                                    Axis{L"Kinetic Energy", 1000, -4.25, 1.0, kinetic}};
    ESpExport::Texts spectroscopy =
        ESpExport::joined(ESpExport::configuration(false), {{L"Dwell_Time", L"0.2"}, {L"Transition_Label", L"C 1s"}});
    if (lineScan) {
        spectroscopy.emplace_back(L"Line_Scan_Length", L"0.001");
    }
    return ESpExport::shapeOf(axes, spectroscopy, Kestrelle::Session::BTC_ESpRegion);
}

ESpExport::Contents longSweepCounts(int factor)
{
    ESpExport::Contents values;
    for (int readout = 0; readout < 1000; ++readout) {
        for (int channel = 0; channel < 4; ++channel) {
            values.push_back(factor * (readout + channel + 1));
        }
    }
    return values;
}

// The session and records the exporters name their files and headers from; one session at a time.
struct Units {
    Units()
    {
        Bench::setUpLogging();
        sweeps = std::make_unique<ESpExport::SpectraUnit>(
            longSweepShape(false),
            std::vector<ESpExport::Contents>{longSweepCounts(1), longSweepCounts(2), longSweepCounts(3)});
        PlugIn::ESpSweepSpectraProcessor processor(&sweeps->session, sweeps->spectra.get());
        sweepParameters = processor.getScanParameters();
        sweepLayout = processor.getAxisInfo();
    }
    std::unique_ptr<ESpExport::SpectraUnit> sweeps;
    Base::ESpESCAScanParameters sweepParameters;
    PlugIn::AxisInfo sweepLayout;
};

Units& units()
{
    static Units made;
    return made;
}

std::string sweepFile(size_t unit)
{
    return outputFolder() + "/sweeps-" + std::to_string(unit) + ".vms";
}

// 1,000 sweep groups laid out and each written into a file of its own.
void exportSweepGroups()
{
    Units& u = units();
    bool running = true;
    for (size_t unit = 0; unit < results().size(); ++unit) {
        PlugIn::SweepExporter exporter(u.sweeps->spectra.get(), &u.sweeps->session, &running);
        exporter.writeBlocks(results()[unit], u.sweepParameters, u.sweepLayout);
        exporter.getExperiment().checkBlockTechniques();
        exporter.saveExperiment(Base::String(sweepFile(unit), false), true);
    }
}

// One line scan of 1,000 points of 1,000 values, from prepared records and values.
void exportLineScan(const ESpExport::MultiPointUnit& unit, const std::vector<PlugIn::ESpRegionParameters>& records,
                    const PlugIn::AxisInfo& layout)
{
    PlugIn::SweepMultiPointExporter exporter(unit.set.get(), const_cast<FakeSession*>(&unit.session), nullptr);
    exporter.writeExperimentHeader(records.front());
    for (size_t point = 0; point < results().size(); ++point) {
        exporter.writeBlock(records[point % records.size()], results()[point], static_cast<int>(point), layout);
    }
    exporter.getExperiment().checkBlockTechniques();
    exporter.saveExperiment(Base::String(outputFolder() + "/line.vms", false), true);
}

void writeFloorFile(const std::string& path, size_t first, size_t count)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::abort();
    }
    char text[32];
    for (size_t unit = first; unit < first + count; ++unit) {
        for (const double value : results()[unit]) {
            const int length = std::snprintf(text, sizeof text, "%.6g\r\n", value);
            std::fwrite(text, 1, static_cast<size_t>(length), file);
        }
    }
    if (std::fclose(file) != 0) {
        std::abort();
    }
}

void floorSweepGroups()
{
    for (size_t unit = 0; unit < results().size(); ++unit) {
        writeFloorFile(outputFolder() + "/floor-" + std::to_string(unit) + ".txt", unit, 1);
    }
}

void floorLineScan()
{
    writeFloorFile(outputFolder() + "/floor-line.txt", 0, results().size());
}

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <class Work> double bestSeconds(Work work, int rounds)
{
    double best = 1e30;
    for (int round = 0; round < rounds; ++round) {
        const double start = threadSeconds();
        work();
        best = std::min(best, threadSeconds() - start);
    }
    return best;
}

// The line scan's set: two points of the long sweeps, records for every block taken from them.
struct LineScanUnit {
    LineScanUnit()
    {
        units().sweeps.reset();  // one session at a time
        unit = std::make_unique<ESpExport::MultiPointUnit>(
            longSweepShape(true),
            std::vector<std::vector<ESpExport::Contents>>{{longSweepCounts(1)}, {longSweepCounts(2)}},
            ESpExport::multiPointMarker(L"linescan", 2, static_cast<int>(unitCount())));
        PlugIn::ESpRegionMPProcessor processor(&unit->session, unit->set.get());
        if (!processor.process(false)) {
            std::abort();
        }
        records = processor.getRegionParameters();
        layout = processor.getAxisInfo();
    }
    std::unique_ptr<ESpExport::MultiPointUnit> unit;
    std::vector<PlugIn::ESpRegionParameters> records;
    PlugIn::AxisInfo layout;
};

void BM_SweepGroups(benchmark::State& state)
{
    results();
    units();
    for (auto _ : state) {
        exportSweepGroups();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(results().size() * pointCount));
}

void BM_SweepGroupsFloor(benchmark::State& state)
{
    results();
    for (auto _ : state) {
        floorSweepGroups();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(results().size() * pointCount));
}

void BM_SweepGroupsRatio(benchmark::State& state)
{
    results();
    units();
    double ratio = 0;
    for (auto _ : state) {
        const double exporter = bestSeconds(exportSweepGroups, 3);
        const double floor = bestSeconds(floorSweepGroups, 3);
        ratio = exporter / floor;
    }
    state.counters["vsFloor"] = ratio;
}

// A whole export of one sweep group of three sweeps of 1,000 readouts: processing, layout, file.
void BM_SweepGroupWithProcessing(benchmark::State& state)
{
    Units& u = units();
    bool running = true;
    for (auto _ : state) {
        PlugIn::SweepExporter exporter(u.sweeps->spectra.get(), &u.sweeps->session, &running);
        if (!exporter.exportData()) {
            std::abort();
        }
        exporter.writeOutputFile(u.sweeps->firstRecord(), Base::String(outputFolder(), false), Base::String(), true);
    }
    state.SetItemsProcessed(state.iterations() * 3 * 4000);
}

void BM_LineScan(benchmark::State& state)
{
    results();
    static LineScanUnit line;
    for (auto _ : state) {
        exportLineScan(*line.unit, line.records, line.layout);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(results().size() * pointCount));
}

void BM_LineScanFloor(benchmark::State& state)
{
    results();
    for (auto _ : state) {
        floorLineScan();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(results().size() * pointCount));
}

void BM_LineScanRatio(benchmark::State& state)
{
    results();
    static LineScanUnit line;
    double ratio = 0;
    for (auto _ : state) {
        const double exporter = bestSeconds([&] { exportLineScan(*line.unit, line.records, line.layout); }, 3);
        const double floor = bestSeconds(floorLineScan, 3);
        ratio = exporter / floor;
    }
    state.counters["vsFloor"] = ratio;
}

// A whole export of a line scan of 1,000 points of one sweep of 1,000 readouts each.
void BM_LineScanWithProcessing(benchmark::State& state)
{
    static LineScanUnit reset;  // releases the sweeps' session first
    reset.unit.reset();
    std::vector<std::vector<ESpExport::Contents>> points;
    for (size_t p = 0; p < unitCount(); ++p) {
        points.push_back({longSweepCounts(static_cast<int>(p % 7) + 1)});
    }
    ESpExport::MultiPointUnit unit(
        longSweepShape(true), points,
        ESpExport::multiPointMarker(L"linescan", static_cast<int>(unitCount()), static_cast<int>(unitCount())));
    for (auto _ : state) {
        PlugIn::SweepMultiPointExporter exporter(unit.set.get(), &unit.session, nullptr);
        if (!exporter.exportData()) {
            std::abort();
        }
        exporter.writeOutputFile(unit.firstRecord(), Base::String(outputFolder(), false), Base::String(), true);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(unitCount() * 4000));
}

BENCHMARK(BM_SweepGroups)->Unit(benchmark::kMillisecond)->MinTime(Bench::getMinTime(1.0));
BENCHMARK(BM_SweepGroupsFloor)->Unit(benchmark::kMillisecond)->MinTime(Bench::getMinTime(1.0));
BENCHMARK(BM_SweepGroupsRatio)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SweepGroupWithProcessing)->Unit(benchmark::kMillisecond)->MinTime(Bench::getMinTime(1.0));
BENCHMARK(BM_LineScan)->Unit(benchmark::kMillisecond)->MinTime(Bench::getMinTime(1.0));
BENCHMARK(BM_LineScanFloor)->Unit(benchmark::kMillisecond)->MinTime(Bench::getMinTime(1.0));
BENCHMARK(BM_LineScanRatio)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LineScanWithProcessing)->Unit(benchmark::kMillisecond)->MinTime(Bench::getMinTime(1.0));

}  // namespace
