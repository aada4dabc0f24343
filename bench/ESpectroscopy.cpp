// Time per spectrum of the multi-channel-detector paths: dispersion correction plus curve
// merging of 128 channels x 2000 readouts, and stitching of 100 snapshots of 128 channels.
// Each reports "floorRatio": its time against a plain loop that reads every input sample once,
// the memory-bound floor of any algorithm over the same data.
#include "Base/ESpectroscopy/CurveMerger.h"
#include "Base/ESpectroscopy/DispersionCorrector.h"
#include "Base/ESpectroscopy/StitchDataMerger.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

const int CHANNELS = 128;
const double PASS_ENERGY = 20.0;

// Values lie between 500 and 1516, so the input holds no zero or negative counts.
std::vector<double> makeCounts(std::size_t count)
{
    std::vector<double> counts(count);
    for (std::size_t i = 0; i < count; ++i) {
        counts[i] = 1000.0 + 500.0 * std::sin(static_cast<double>(i) * 0.01) + static_cast<double>(i % 17);
    }
    return counts;
}

// Runs evenly from -0.04 at channel 0 to 0.04 at channel 127. The merger's readyMarginFactor, the
// limits given to getOutputBufferSize and the 0.08 in the snapshot width repeat this range and
// must change with it.
std::vector<double> makeDispersion()
{
    std::vector<double> factors(CHANNELS);
    for (int q = 0; q < CHANNELS; ++q) {
        factors[q] = -0.04 + 0.08 * q / (CHANNELS - 1);
    }
    return factors;
}

// The sum is returned so that floorSeconds can hand it to DoNotOptimize; without a use of the
// result the compiler could remove the loop.
double touchEverySample(const std::vector<double>& input)
{
    double sum = 0.0;
    for (double v : input) {
        sum += v;
    }
    return sum;
}

// Seconds of the fastest of several passes of the floor loop.
double floorSeconds(const std::vector<double>& input)
{
    double best = 1e30;
    for (int pass = 0; pass < 50; ++pass) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(touchEverySample(input));
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
    }
    return best;
}

// Divides the mean time of an iteration by the fastest floor pass. Ten iterations in 50 ms against
// a floor of 0.25 ms give 5 / 0.25 = 20. The clock runs around the whole loop, so body must hold
// nothing that should stay untimed.
template <class Body> void runAgainstFloor(benchmark::State& state, const std::vector<double>& input, Body body)
{
    const double floor = floorSeconds(input);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        body();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(input.size()));
    state.counters["floorRatio"] = elapsed.count() / static_cast<double>(state.iterations()) / floor;
}

void BM_DispersionCorrectAndMerge(benchmark::State& state)
{
    const int readouts = 2000;
    const double step = 0.05;
    const std::vector<double> input = makeCounts(static_cast<std::size_t>(readouts) * CHANNELS);
    const std::vector<double> dispersion = makeDispersion();
    // The output starts 1.0 before the scan, which is 20 steps of 0.05, and ends 20 points after
    // it: 500.95 against 499.95.
    const int points = readouts + 40;
    std::vector<double> corrected(static_cast<std::size_t>(points) * CHANNELS, 0.0);
    std::vector<double> spectrum(points, 0.0);

    Base::DispersionCorrector::InputData correction;
    // The structs keep pointers to the vectors, which therefore have to live until the timed loop
    // ends.
    correction.inputData = &input;
    correction.outputData = &corrected;
    correction.channelCount = CHANNELS;
    correction.dispersionFactors = &dispersion;
    correction.outputStartEnergy = 399.0;
    correction.scanStartEnergy = 400.0;
    correction.energyStep = step;
    correction.pointCount = points;
    correction.readoutCount = readouts;
    correction.caeCrrValue = PASS_ENERGY;

    Base::CurveMerger::InputData merging;
    merging.inputData = &corrected;
    merging.outputData = &spectrum;
    merging.channelCount = CHANNELS;
    merging.outputStartEnergy = 399.0;
    merging.scanStartEnergy = 400.0;
    merging.energyStep = step;
    merging.caeCrrValue = PASS_ENERGY;
    merging.readyMarginFactor = 0.04;
    merging.pointCount = points;

    runAgainstFloor(state, input, [&] {
        Base::DispersionCorrector corrector(correction);
        // Must run before the merger, which reads the corrected buffer written here.
        corrector.process(-1);
        Base::CurveMerger(merging).process(-1);
        benchmark::DoNotOptimize(spectrum.data());
    });
}
BENCHMARK(BM_DispersionCorrectAndMerge)->Unit(benchmark::kMillisecond);

void BM_StitchSnapshots(benchmark::State& state)
{
    const int snapshots = 100;
    // The span of the dispersion factors times the pass energy: 0.08 x 20 = 1.6, so the step below
    // is 0.4.
    const double width = 0.08 * PASS_ENERGY;
    const double step = width / 4.0;  // successive snapshots overlap by three quarters
    const std::vector<double> input = makeCounts(static_cast<std::size_t>(snapshots) * CHANNELS);
    const std::vector<double> dispersion = makeDispersion();
    // The end is 400 + 100 x 0.4 + 1 = 441. The last snapshot is at 439.6, and half a width of 0.8
    // beyond it is 440.4, so it fits.
    const uint32_t size = Base::StitchDataMerger::getOutputBufferSize(
        PASS_ENERGY, 399.0, 400.0 + snapshots * step + 1.0, -0.04, 0.04, CHANNELS);
    std::vector<double> spectrum(size, 0.0);

    runAgainstFloor(state, input, [&] {
        // spectrum outlives the iteration, so it is cleared for each one to start from zeros.
        std::fill(spectrum.begin(), spectrum.end(), 0.0);
        // Built inside the timed body, so the cost of its vectors and of its construction counts
        // towards the ratio.
        Base::StitchDataMerger merger(std::vector<bool>(CHANNELS, true), width, 399.0, 400.0, step, PASS_ENERGY,
                                      std::vector<double>(CHANNELS, 1.0), dispersion);
        merger.process(&input, &spectrum, true);
        benchmark::DoNotOptimize(spectrum.data());
    });
}
BENCHMARK(BM_StitchSnapshots)->Unit(benchmark::kMillisecond);

}  // namespace
