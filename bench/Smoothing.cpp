/*
 * Times three numerical routines on synthetic peaks: Savitzky-Golay smoothing, detector
 * calibration and the adaptive differentiator. One generator supplies the input for all three,
 * without random numbers, so repeated runs work on equal data. Input and output vectors are made
 * before the timed loop, and each iteration constructs a fresh processing object that writes to
 * the same outputs. Rates are given per point, or per channel for the calibration.
 */
#include "Base/Smoothing/MCDCalibrator.h"
#include "Base/Smoothing/SavitzkyGolay.h"
#include "Base/Smoothing/URDiffSmoother.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// A Gaussian of height 100 on a base of 10, with a sine ripple of amplitude 1 as noise. At the
// centre the value is 110 and one width away about 70.7, each give or take the ripple. The width
// must not be zero.
std::vector<double> noisyPeak(std::size_t n, double centre, double width)
{
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double d = (static_cast<double>(i) - centre) / width;
        v[i] = 10.0 + 100.0 * std::exp(-0.5 * d * d) + std::sin(static_cast<double>(i) * 7.3);
    }
    return v;
}

void savitzkyGolaySmoothing(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<double> series = noisyPeak(n, n / 2.0, n / 20.0);
    std::vector<double> smoothed;
    std::vector<double> derivative;
    for (auto _ : state) {
        // Filled inside the loop, so this set-up is part of the measured time; the other two
        // benchmarks fill theirs once beforehand.
        Base::SavitzkyGolay::InputData in;
        in.data = series;
        in.smoothedData = &smoothed;
        in.derivativeData = &derivative;
        Base::SavitzkyGolay(in).process();
        benchmark::DoNotOptimize(smoothed.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(savitzkyGolaySmoothing)->Arg(1024)->Arg(16384);

// One calibration of a 128-channel detector, `method` 0 (correlation) or 1 (merit fit).
void calibration(benchmark::State& state)
{
    const int channels = 128;
    const std::size_t points = 200;
    std::vector<double> input;
    std::vector<std::vector<double>> rows;
    for (int c = 0; c < channels; ++c) {
        // Neighbouring channels are shifted by 0.2 points: channel 0 peaks at 87.4, channel 63 at
        // 100 and channel 127 at 112.8. Channel 63 is also the nullChannelIndex below.
        rows.push_back(noisyPeak(points, 100.0 + (c - 63) * 0.2, 25.0));
    }
    // Turns the rows into point order: channel c at point p lands at index p * 128 + c, 25,600
    // values in total.
    for (std::size_t p = 0; p < points; ++p) {
        for (const auto& row : rows) {
            input.push_back(row[p]);
        }
    }
    std::vector<double> output(channels);
    Base::MCDCalibrator::InputData in;
    in.method = static_cast<int>(state.range(0));
    in.inputData = &input;
    in.outputData = &output;
    in.stepSize = 0.001;
    in.scale = 1.0;
    in.nullChannelIndex = 63;
    in.smoothHalfWidth = 3;
    in.smoothOrder = 2;
    in.minPointCount = 256;
    in.startFactor = 0.5;
    for (auto _ : state) {
        Base::MCDCalibrator(in).process();
        benchmark::DoNotOptimize(output.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * channels));
}
BENCHMARK(calibration)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void adaptiveDifferentiator(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<double> series = noisyPeak(n, n / 2.0, n / 20.0);
    std::vector<double> smoothed(n);
    std::vector<double> derivative(n);
    Base::URDiffSmoother::InputData in;
    in.data = &series;
    in.smoothedData = &smoothed;
    in.derivativeData = &derivative;
    for (auto _ : state) {
        Base::URDiffSmoother smoother(in);
        // preProcess() runs before process() on each new smoother.
        smoother.preProcess();
        benchmark::DoNotOptimize(smoother.process());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(adaptiveDifferentiator)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
