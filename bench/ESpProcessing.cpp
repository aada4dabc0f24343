// The electron-spectroscopy processor base of the plug-in library against plain code of the same
// arithmetic, measured in the same run: the corrections and the result kinds 4 to 6 over 10^6
// values each against a loop of the formula ("floorRatio", goal 1.5, 2 for the kinds), and the
// dispersion correction with merging of 128 channels x 1,000 readouts against the corrector and
// merger run directly on prepared buffers (goal 1.2).
#include "Base/ESpectroscopy/CurveMerger.h"
#include "Base/ESpectroscopy/DispersionCorrector.h"
#include "PlugIns/Utilities/ESpData/ESpDataException.h"
#include "PlugIns/Utilities/ESpProcessing/ESpDataProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

// 1,000,000 is 7812 x 128 + 64, so the plain loop of BM_Normalisation ends halfway through the 128
// factors.
const size_t VALUE_COUNT = 1000000;

// The values depend on nothing but the arguments and lie between base - 100 and base + 112: the
// sine gives up to 100 either way and i % 13 adds 0 to 12. The benchmarks rely on this range, both
// to keep the dead-time input below q and to keep the background above zero.
std::vector<double> makeValues(size_t count, double base)
{
    std::vector<double> values(count);
    for (size_t i = 0; i < count; ++i) {
        values[i] = base + 100.0 * std::sin(static_cast<double>(i) * 0.001) + static_cast<double>(i % 13);
    }
    return values;
}

// Opens up protected state of the processor base so that a benchmark can set it directly. The base
// gets nullptr and getBricklet returns nullptr, so the data come from records or from the
// arguments of a call.
class BenchProcessor : public PlugIn::ESpDataProcessor {
public:
    BenchProcessor() : PlugIn::ESpDataProcessor(nullptr)
    {
        setDataCapacity(int64_t(1) << 30);
        // One scan set; the lists run in parallel with one element per set.
        _demScanParameters._setIds = {1};
        _demScanParameters._setEnabled = {true};
        _demScanParameters._background1Enabled = {true};
        _demScanParameters._background2Enabled = {false};
    }
    void* getBricklet() override { return nullptr; }
    // Uses find because operator[] would insert an empty record for an unknown pair instead of
    // reporting it.
    PlugIn::CountedValues& getEnergyTypeData(int set, int energyType) override
    {
        const auto record = records.find({set, energyType});
        if (record == records.end()) {
            throw PlugIn::ESpDataException(L"No data of specified type available.");
        }
        return record->second;
    }
    std::vector<double>& factors() { return _channelCorrections._dispersionFactors; }
    void setMaximum(double maximum) { _maxDispersionFactor = maximum; }

    // Keyed by set and energy type. A std::map leaves its elements in place, so resultKind can
    // hold a reference to the peak record while it inserts the background record.
    std::map<std::pair<int, int>, PlugIn::CountedValues> records;
};

// Seconds of the fastest of several passes.
double fastestSeconds(const std::function<void()>& body)
{
    double best = 1e30;
    for (int pass = 0; pass < 15; ++pass) {
        const auto start = std::chrono::steady_clock::now();
        body();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
    }
    return best;
}

// Both sides by their fastest pass, so that a busy machine's interruptions weigh on neither.
void runAgainst(benchmark::State& state, const std::function<void()>& floorBody, const std::function<void()>& body,
                size_t items)
{
    // The floor is taken before the state loop, so its 15 passes are not part of the time the
    // library reports.
    const double floor = fastestSeconds(floorBody);
    double best = 1e30;
    // Each iteration is timed by hand because the library's own figure covers all iterations,
    // while the ratio needs the fastest one to match the floor. With a best of 3 ms and a floor of
    // 2 ms, floorRatio is 1.5.
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        body();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(items));
    state.counters["floorRatio"] = best / floor;
}

// A factor the compiler cannot fold into the loop.
double opaque(double value)
{
    benchmark::DoNotOptimize(value);
    return value;
}

void BM_DeadTimeCorrection(benchmark::State& state)
{
    // Values below q = 2000 and dwell/dead time chosen so that a pass keeps them below it.
    const std::vector<double> source = makeValues(VALUE_COUNT, 300.0);
    std::vector<double> plain = source;
    std::vector<double> values = source;
    runAgainst(
        state,
        [&] {
            // The correction overwrites its input, so each pass starts again from source: 300
            // becomes 353, and a second pass over that would give 429. Both sides make this copy,
            // so it weighs on both times.
            std::copy(source.begin(), source.end(), plain.begin());
            // q = 2.0 / 0.001 = 2000, from the same two numbers the processor gets. A value of 300
            // becomes floor(300 x 2000 / 1700 + 0.5) = 353. The test v < q keeps the divisor above
            // zero; other values stay as they are.
            const double q = opaque(2.0) / opaque(0.001);
            for (double& v : plain) {
                if (v < q) {
                    v = std::floor(v * q / (q - v) + 0.5);
                }
            }
            benchmark::DoNotOptimize(plain.data());
        },
        [&] {
            std::copy(source.begin(), source.end(), values.begin());
            PlugIn::ESpDataProcessor::applyDeadTimeCorrection(0.001, 2.0, values);
            benchmark::DoNotOptimize(values.data());
        },
        VALUE_COUNT);
}
BENCHMARK(BM_DeadTimeCorrection)->Unit(benchmark::kMillisecond);

void BM_EventSizeCorrection(benchmark::State& state)
{
    std::vector<double> plain = makeValues(VALUE_COUNT, 300.0);
    std::vector<double> values = plain;
    runAgainst(
        state,
        [&] {
            // A scale of 1 leaves the values unchanged, so passes can run in place without a fresh
            // copy. opaque hides the 1.0, since the compiler could drop a multiplication by a
            // known 1.
            const double scale = 1.0 / opaque(1.0);
            for (double& v : plain) {
                v *= scale;
            }
            benchmark::DoNotOptimize(plain.data());
        },
        [&] {
            PlugIn::ESpDataProcessor::applyEventSizeCorrection(1.0, values);
            benchmark::DoNotOptimize(values.data());
        },
        VALUE_COUNT);
}
BENCHMARK(BM_EventSizeCorrection)->Unit(benchmark::kMillisecond);

void BM_Normalisation(benchmark::State& state)
{
    std::vector<double> plain = makeValues(VALUE_COUNT, 300.0);
    std::vector<double> values = plain;
    // Factors of 1 again allow repeated passes in place. The index wraps after 128 values, so
    // value 130 takes factor 2.
    const std::vector<double> factors(128, opaque(1.0));
    runAgainst(
        state,
        [&] {
            for (size_t i = 0; i < plain.size(); ++i) {
                plain[i] *= factors[i % 128];
            }
            benchmark::DoNotOptimize(plain.data());
        },
        [&] {
            PlugIn::ESpDataProcessor::applyNormalisationFactors(factors, 128, values);
            benchmark::DoNotOptimize(values.data());
        },
        VALUE_COUNT);
}
BENCHMARK(BM_Normalisation)->Unit(benchmark::kMillisecond);

// Sets up peak (energy type 1) and background (energy type 2) for set 0. The plain loop tests for
// 4 and 5 and treats any other kind as the contrast, so callers must pass 4, 5 or 6.
void resultKind(benchmark::State& state, unsigned kind)
{
    BenchProcessor processor;
    PlugIn::CountedValues& peak = processor.records[{0, 1}];
    peak.values = makeValues(VALUE_COUNT, 500.0);
    peak.count = static_cast<int>(VALUE_COUNT);
    PlugIn::CountedValues& background = processor.records[{0, 2}];
    background.values = makeValues(VALUE_COUNT, 200.0);
    background.count = static_cast<int>(VALUE_COUNT);
    std::vector<double> plain(VALUE_COUNT);
    runAgainst(
        state,
        [&] {
            const double* p = peak.values.data();
            const double* b = background.values.data();
            for (size_t i = 0; i < VALUE_COUNT; ++i) {
                // At i = 0 the peak is 500 and the background 200, which gives 300 for kind 4, 1.5
                // for kind 5 and 300 / 700, about 0.43, for kind 6.
                plain[i] = kind == 4 ? p[i] - b[i] : kind == 5 ? (p[i] - b[i]) / b[i] : (p[i] - b[i]) / (p[i] + b[i]);
            }
            benchmark::DoNotOptimize(plain.data());
        },
        [&] { benchmark::DoNotOptimize(processor.calculateResult(0, kind)); }, VALUE_COUNT);
}

void BM_PeakMinusBackground(benchmark::State& state)
{
    resultKind(state, 4);
}
BENCHMARK(BM_PeakMinusBackground)->Unit(benchmark::kMillisecond);

void BM_RelativePeak(benchmark::State& state)
{
    resultKind(state, 5);
}
BENCHMARK(BM_RelativePeak)->Unit(benchmark::kMillisecond);

void BM_PeakContrast(benchmark::State& state)
{
    resultKind(state, 6);
}
BENCHMARK(BM_PeakContrast)->Unit(benchmark::kMillisecond);

void BM_CorrectDispersionAndMerge(benchmark::State& state)
{
    const int channels = 128;
    const int readouts = 1000;
    // The output runs from 399.0 to 450.95 and the scan from 400.0 to 449.95, so the 40 extra
    // points are 20 on each side.
    const int points = readouts + 40;
    const double step = 0.05;
    BenchProcessor processor;
    for (int q = 0; q < channels; ++q) {
        // Runs evenly from -0.04 at channel 0 to 0.04 at channel 127. setMaximum and both
        // readyMarginFactor values repeat this 0.04 and must change with it, or the two sides
        // would no longer be set up alike.
        processor.factors().push_back(-0.04 + 0.08 * q / (channels - 1));
    }
    processor.setMaximum(0.04);
    Base::ESpESCAScanParameters record;
    record._numChannels = channels;
    record._sumScanPts = readouts;
    record._numOutputPts = points;
    record._startEnergy = 399.0;
    record._scanStartEnergy = 400.0;
    record._stepEnergy = step;
    record._caeCrrValue = 20.0;
    const std::vector<double> input = makeValues(static_cast<size_t>(channels) * readouts, 1000.0);
    std::vector<double> merged;

    std::vector<double> prepared(input.size());
    std::vector<double> corrected(static_cast<size_t>(points) * channels);
    std::vector<double> spectrum(static_cast<size_t>(points));
    Base::DispersionCorrector::InputData correction;
    // The structs hold pointers, so these vectors must outlive the timed bodies. corrected is the
    // output of the corrector and the input of the merger, which fixes the order of the two steps.
    correction.inputData = &prepared;
    correction.outputData = &corrected;
    correction.channelCount = channels;
    correction.dispersionFactors = &processor.factors();
    correction.outputStartEnergy = record._startEnergy;
    correction.scanStartEnergy = record._scanStartEnergy;
    correction.energyStep = step;
    correction.pointCount = points;
    correction.readoutCount = readouts;
    correction.caeCrrValue = record._caeCrrValue;
    correction.readyMarginFactor = 0.04;
    Base::CurveMerger::InputData merging;
    merging.inputData = &corrected;
    merging.outputData = &spectrum;
    merging.channelCount = channels;
    merging.outputStartEnergy = record._startEnergy;
    merging.scanStartEnergy = record._scanStartEnergy;
    merging.energyStep = step;
    merging.caeCrrValue = record._caeCrrValue;
    merging.readyMarginFactor = 0.04;
    merging.pointCount = points;
    runAgainst(
        state,
        [&] {
            // The landed algorithms on buffers that are ready: only their own work is timed.
            std::copy(input.begin(), input.end(), prepared.begin());
            // Clears what the previous pass left, so that each pass starts from the same buffers.
            std::fill(corrected.begin(), corrected.end(), 0.0);
            Base::DispersionCorrector corrector(correction);
            corrector.process(-1);
            Base::CurveMerger(merging).process(-1);
            benchmark::DoNotOptimize(spectrum.data());
        },
        [&] {
            processor.correctDispersionAndMerge(record, input, merged);
            benchmark::DoNotOptimize(merged.data());
        },
        input.size());
}
BENCHMARK(BM_CorrectDispersionAndMerge)->Unit(benchmark::kMillisecond);

}  // namespace
