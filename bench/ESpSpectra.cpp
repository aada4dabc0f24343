// The spectra processors of the plug-in library over the tests' table session, measured against
// the algorithms they wrap on prepared buffers in the same run: 100 sweeps of 128 channels x 1,000
// readouts through the sweep facade against the processor base's dispersion correction and
// merging of the same sweeps (goal floorRatio 1.3); a stepped snapshot bricklet of 128 channels, 5
// steps and 1,000 snapshots through the snapshot facade against the stitch merger alone on the
// prepared blocks (goal 1.3); and the region multipoint facade over 1,000 points of 3 sweeps against
// 100 points (time per point, goal perPointRatio 1.2).
#include "Base/ESpectroscopy/StitchDataMerger.h"
#include "PlugIns/Utilities/ESpProcessing/ESpRegionMPProcessor.h"
#include "PlugIns/Utilities/ESpProcessing/ESpSpectraFacades.h"
#include "PlugIns/Utilities/Manager/BrickletGroups.h"
#include "Support/BenchFolders.h"
#include "Support/FakeSession.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Parameter = Kestrelle::Session::Parameter;

double fastestSeconds(const std::function<void()>& body, int passes = 5)
{
    double best = 1e30;
    for (int pass = 0; pass < passes; ++pass) {
        const auto start = std::chrono::steady_clock::now();
        body();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
    }
    return best;
}

// A processor whose dispersion correction runs on buffers prepared outside it.
class FloorProcessor : public PlugIn::ESpDataProcessor {
public:
    // Takes the corrections a facade has read from the session, so that the floor works with the
    // same dispersion factors. maxFactor is given separately and has to be kept in step with them.
    FloorProcessor(const PlugIn::ChannelCorrections& corrections, double maxFactor) : PlugIn::ESpDataProcessor(nullptr)
    {
        setDataCapacity(int64_t(1) << 30);
        _channelCorrections = corrections;
        _maxDispersionFactor = maxFactor;
    }
    void* getBricklet() override { return nullptr; }
};

// Describes a bricklet for the fake session: axis names with their lengths, and parameter texts by
// axis and parameter name. The first axis becomes the trigger axis, so axes must not be empty.
// Callers supply as many contents as the product of the lengths, such as 128 x 1000 = 128,000.
struct Shape {
    std::vector<std::pair<std::wstring, int>> axes;
    std::map<std::wstring, std::map<std::wstring, std::wstring>> parameters;
};

// contents is taken by value and moved on, so a temporary from counts is not copied here.
FakeSession::Bricklet brickletOf(const Shape& shape, Kestrelle::Session::BrickletTypeCode type,
                                 std::vector<int> contents)
{
    FakeSession::Bricklet bricklet;
    bricklet.type = type;
    bricklet.triggerAxis = shape.axes.front().first;
    bricklet.axes = FakeSession::axisChain(shape.axes);
    for (const auto& axis : shape.parameters) {
        for (const auto& parameter : axis.second) {
            bricklet.axisParameters[axis.first][parameter.first] = Parameter{2, L"", parameter.second};
        }
    }
    bricklet.instances[L"Spectroscopy"].push_back(L"Spectro");
    for (const wchar_t* name :
         {L"Intensity_Calculation_Coefficient_A", L"Intensity_Calculation_Coefficient_B", L"Work_Function"}) {
        bricklet.parameters[{L"Spectro", name}] = Parameter{5, L"", L"1"};
    }
    bricklet.contents = std::move(contents);
    return bricklet;
}

// Gives whole numbers from 0 to 996 that depend on nothing but index and seed: index 200 with seed
// 3 gives 1403 % 997 = 406. A benchmark can therefore rebuild a bricklet's contents for its floor
// by passing the same count and seed.
std::vector<int> counts(size_t count, int seed)
{
    std::vector<int> values(count);
    for (size_t i = 0; i < count; ++i) {
        values[i] = static_cast<int>((i * 7 + static_cast<size_t>(seed)) % 997);
    }
    return values;
}

// The bricklets of one or several spectra, linked within each, one run cycle per spectrum.
struct Selection {
    // The returned pointer refers into records, so the Selection must outlive whatever uses it.
    // Sweeps of one spectrum are added with the same run.
    PlugIn::BrickletInfo* add(void* handle, Kestrelle::Session::BrickletTypeCode type, int run)
    {
        records.emplace_back();
        PlugIn::BrickletInfo& info = records.back();
        info.setBricklet(handle);
        info.setType(type);
        info.setTechnique(L"xps");
        info.setRunCycleCount(run);
        info.setParentResultFileSpec(L"/data/Bench_0001.zelb");
        info.getSupplementaryData().parse(PlugIn::SupplementaryData::markerPrefix + std::wstring(L"mcycle1|s(2;3)"));
        return &info;
    }
    // Gives each member the handles before and after it, both nearest first. Of A, B, C, D the
    // third gets predecessors B, A and successor D. Call it once the list is complete, since a
    // member appended later would be missing from the chains already set.
    static void chain(const std::vector<PlugIn::BrickletInfo*>& members)
    {
        for (size_t i = 0; i < members.size(); ++i) {
            PlugIn::BrickletInfo::Chain predecessors;
            PlugIn::BrickletInfo::Chain successors;
            // The test comes before the decrement, so the unsigned index counts down to 0 without
            // wrapping inside the loop, and the first member gets no predecessors.
            for (size_t p = i; p-- > 0;) {
                predecessors.push_back(members[p]->getBricklet());
            }
            for (size_t s = i + 1; s < members.size(); ++s) {
                successors.push_back(members[s]->getBricklet());
            }
            members[i]->setChainsInSelection(predecessors, successors);
        }
    }
    // A deque because emplace_back leaves existing elements at their addresses; a growing vector
    // would invalidate the pointers add has returned.
    std::deque<PlugIn::BrickletInfo> records;
};

// For 128 channels the factors run from -0.1 at channel 0 through 0 at channel 64 to 0.0984375 at
// channel 127, as the division is by channels and not channels - 1. endEnergy is not derived from
// readouts: 10 to 25 in steps of 1 is 16 points, used with 20 readouts.
Shape sweepShape(int channels, int readouts, const wchar_t* endEnergy)
{
    Shape shape;
    shape.axes = {{L"Channel number", channels}, {L"Kinetic Energy", readouts}};
    for (int c = 0; c < channels; ++c) {
        shape.parameters[L"Channel number"][L"Dispersion_Factor." + std::to_wstring(c)] =
            std::to_wstring(-0.1 + 0.2 * c / channels);
    }
    shape.parameters[L"Kinetic Energy"] = {{L"Work_Function", L"0"},     {L"Start_Energy", L"10"},
                                           {L"End_Energy", endEnergy},   {L"Step_Energy", L"1"},
                                           {L"Transmission_Mode", L"0"}, {L"Transmission_Value", L"20"}};
    return shape;
}

void BM_SweepFacade(benchmark::State& state)
{
    FakeSession session;
    session.setRecording(false);
    Selection selection;
    std::vector<PlugIn::BrickletInfo*> members;
    const Shape shape = sweepShape(128, 1000, L"900");
    for (int s = 0; s < 100; ++s) {
        void* handle = session.add(brickletOf(shape, Kestrelle::Session::BTC_ESpRegion, counts(128000, s)));
        members.push_back(selection.add(handle, Kestrelle::Session::BTC_ESpRegion, 1));
    }
    Selection::chain(members);
    PlugIn::Spectra spectra(members.front());
    // Starts at 1 because the constructor has already taken the first member.
    for (size_t i = 1; i < members.size(); ++i) {
        spectra.addBrickletInfo(members[i]);
    }

    // The probe supplies corrections and scan parameters outside the timing, so the floor uses
    // what the facade itself derives from this session.
    PlugIn::ESpSweepSpectraProcessor probe(&session, &spectra);
    const PlugIn::ChannelCorrections corrections = probe.getChannelCorrections();
    const Base::ESpESCAScanParameters record = probe.getScanParameters();
    // 0.1 is the largest magnitude among the factors of sweepShape, reached at channel 0.
    FloorProcessor floorProcessor(corrections, 0.1);
    std::vector<std::vector<double>> prepared;
    for (int s = 0; s < 100; ++s) {
        // The same seed as for the bricklet of sweep s, so both sides process equal counts. The
        // conversion to double happens here and is left out of the floor.
        const std::vector<int> raw = counts(128000, s);
        prepared.emplace_back(raw.begin(), raw.end());
    }
    std::vector<double> merged;
    const double floor = fastestSeconds([&] {
        for (const std::vector<double>& sweep : prepared) {
            floorProcessor.correctDispersionAndMerge(record, sweep, merged);
            benchmark::DoNotOptimize(merged.data());
        }
    });
    double best = 1e30;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Built anew in each iteration, so the timed span covers construction as well as the
        // processing of all 100 sweeps.
        PlugIn::ESpSweepSpectraProcessor facade(&session, &spectra);
        facade.process();
        benchmark::DoNotOptimize(facade.getResult().values.data());
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
    }
    state.counters["floorRatio"] = best / floor;
}
// One run each in a quick run, which only sees that the benchmark still runs.
BENCHMARK(BM_SweepFacade)->Unit(benchmark::kMillisecond)->Iterations(Bench::isQuick() ? 1 : 5);

void BM_SteppedSnapshotFacade(benchmark::State& state)
{
    const int channels = 128;
    const int steps = 5;
    const int snapshots = 1000;
    Shape shape;
    shape.axes = {{L"Channel number", channels}, {L"Energy_Index", steps}, {L"Snapshot", snapshots}};
    std::vector<bool> enables(channels, true);
    std::vector<double> normalisation(channels, 1.0);
    std::vector<double> dispersion;
    for (int c = 0; c < channels; ++c) {
        // Runs from -0.64 to 0.63. Each factor goes to the floor as a number and to the facade as
        // text; to_wstring writes six decimals, enough for steps of 0.01.
        dispersion.push_back(-0.64 + 0.01 * c);
        shape.parameters[L"Channel number"][L"Dispersion_Factor." + std::to_wstring(c)] =
            std::to_wstring(dispersion.back());
        shape.parameters[L"Channel number"][L"Enable_Channel." + std::to_wstring(c)] = L"1";
        shape.parameters[L"Channel number"][L"Normalisation_Factor." + std::to_wstring(c)] = L"1";
    }
    // 100 to 120 in steps of 5 gives the 5 energy steps of the axis. The floor repeats several of
    // these texts as plain numbers, so both places must change together.
    shape.parameters[L"Energy_Index"] = {{L"Start_Energy", L"100"},
                                         {L"End_Energy", L"120"},
                                         {L"Step_Energy", L"5"},
                                         {L"Transmission_Value", L"20"},
                                         {L"Detector_Energy_Range", L"25.6"}};
    FakeSession session;
    session.setRecording(false);
    Selection selection;
    // One snapshot is 128 x 5 = 640 values, and 1,000 of them make 640,000.
    const size_t block = static_cast<size_t>(channels * steps);
    void* handle =
        session.add(brickletOf(shape, Kestrelle::Session::BTC_ESpSnapshotSequence, counts(block * snapshots, 3)));
    PlugIn::Spectra spectra(selection.add(handle, Kestrelle::Session::BTC_ESpSnapshotSequence, 1));

    const double window = (dispersion.back() - dispersion.front()) * 20 * 0.5;
    const uint32_t length =
        Base::StitchDataMerger::getOutputBufferSize(20, 100, 120, dispersion.front(), dispersion.back(), channels);
    const std::vector<int> raw = counts(block * snapshots, 3);
    std::vector<std::vector<double>> blocks;
    // Snapshot is the last axis, so one snapshot is a run of neighbouring values: block 1 holds
    // values 640 to 1279. Cutting the blocks here keeps the copying out of the floor.
    for (int s = 0; s < snapshots; ++s) {
        blocks.emplace_back(raw.begin() + static_cast<std::ptrdiff_t>(s * block),
                            raw.begin() + static_cast<std::ptrdiff_t>((s + 1) * block));
    }
    std::vector<double> spectrum;
    const double floor = fastestSeconds([&] {
        for (const std::vector<double>& input : blocks) {
            Base::StitchDataMerger merger(enables, 25.6, 100, 100, window, 20, normalisation, dispersion);
            // Sets the size and zeroes the values, so no snapshot starts from the spectrum of the
            // one before.
            spectrum.assign(length, 0.0);
            merger.process(&input, &spectrum, true);
            benchmark::DoNotOptimize(spectrum.data());
        }
    });
    double best = 1e30;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        PlugIn::ESpSnapshotSpectraProcessor facade(&session, &spectra);
        facade.process();
        benchmark::DoNotOptimize(facade.getResult().values.data());
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
    }
    state.counters["floorRatio"] = best / floor;
}
BENCHMARK(BM_SteppedSnapshotFacade)->Unit(benchmark::kMillisecond)->Iterations(Bench::isQuick() ? 1 : 5);

// Seconds per point of a set of the given points of three sweeps (128 channels x 20 readouts).
double secondsPerPoint(int points)
{
    // session and selection are declared before the set and the facade and so are destroyed after
    // them, which matters because those are given raw pointers to them.
    FakeSession session;
    session.setRecording(false);
    Selection selection;
    const Shape shape = sweepShape(128, 20, L"25");
    std::unique_ptr<PlugIn::RegionMultiPointSet> set;
    const std::vector<int> contents = counts(128 * 20, 1);
    for (int p = 0; p < points; ++p) {
        std::vector<PlugIn::BrickletInfo*> members;
        for (int s = 0; s < 3; ++s) {
            void* handle = session.add(brickletOf(shape, Kestrelle::Session::BTC_ESpRegion, contents));
            // p + 1 gives each point its own run cycle, shared by its three sweeps. The chains
            // below also stay within one point.
            members.push_back(selection.add(handle, Kestrelle::Session::BTC_ESpRegion, p + 1));
        }
        Selection::chain(members);
        for (PlugIn::BrickletInfo* member : members) {
            // The constructor needs a first member, so the set is created when that member exists;
            // the others go through add.
            if (!set) {
                set = std::make_unique<PlugIn::RegionMultiPointSet>(member);
            } else {
                set->add(member);
            }
        }
    }
    PlugIn::ESpRegionMPProcessor facade(&session, set.get());
    // Times process alone, without the building of the session. Dividing by points makes sets of
    // different sizes comparable.
    return fastestSeconds([&] { facade.process(false); }, 3) / points;
}

void BM_RegionMultiPointFacade(benchmark::State& state)
{
    const double small = secondsPerPoint(100);
    double large = 0;
    for (auto _ : state) {
        large = secondsPerPoint(1000);
    }
    // Near 1 if the time grows in proportion to the points. If the cost of a point itself grew
    // with the size of the set, ten times the points would bring the ratio towards 10.
    state.counters["perPointRatio"] = large / small;
    state.counters["usPerPoint"] = large * 1e6;
}
// One iteration, as each builds 3,000 sweeps. The time the library prints includes that building,
// so the counters are the figures to read.
BENCHMARK(BM_RegionMultiPointFacade)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
