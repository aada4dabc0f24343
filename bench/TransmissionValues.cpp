// The transmission values of a spectrum of 10^6 points against a plain loop of the same formula with
// the mode fixed, and the channel line fit of a 128-channel detector against the regression on
// vectors prepared beforehand. Counters: "vsFloor" is the time against the floor of the same run
// (BM_*Ratio, both measured in turn).
#include "PlugIns/Utilities/Transmission/TransmissionValues.h"
#include "Base/ESpectroscopy/Regression.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

namespace {

// Stays within int range, because kineticLayout casts it to int for the axis length.
const size_t pointCount = 1000000;

// Library and plain loop both take their numbers from here, so they work on the same energies: 200
// up to 200 + 999999 * 0.001 = 1199.999.
Base::ESpESCAScanParameters scanParameters()
{
    Base::ESpESCAScanParameters parameters;
    parameters._caeCrrMode = 0;
    parameters._caeCrrValue = 20.0;
    parameters._startEnergy = 200.0;
    parameters._stepEnergy = 0.001;
    parameters._intensityCoefficientA = 10.0;
    parameters._intensityCoefficientB = 0.7;
    return parameters;
}

PlugIn::AxisInfo kineticLayout()
{
    PlugIn::AxisInfo layout;
    Kestrelle::Session::AxisDescriptor descriptor;
    descriptor.valueCount = static_cast<int>(pointCount);
    layout.addAxis(PlugIn::AxisEntry(L"Kinetic Energy", descriptor, {}));
    return layout;
}

// The formula for constant analyser energy, nothing checked.
std::vector<double> plainTransmission(size_t count, const Base::ESpESCAScanParameters& parameters)
{
    std::vector<double> result(count);
    const double pass = parameters._caeCrrValue;
    // Squared once, outside the loop. For i = 0, a2 is 100 and r is 200 / 20 = 10, so the result
    // is 20 * (100 / 200)^0.7, about 12.31.
    const double a2 = parameters._intensityCoefficientA * parameters._intensityCoefficientA;
    for (size_t i = 0; i < count; ++i) {
        // Each energy comes from the index and not from adding the step repeatedly, so rounding
        // errors do not build up over a million points.
        const double energy = parameters._startEnergy + static_cast<double>(i) * parameters._stepEnergy;
        const double r = energy / pass;
        result[i] = pass * std::pow(a2 / (a2 + r * r), parameters._intensityCoefficientB);
    }
    return result;
}

std::vector<double> channelValues()
{
    std::vector<double> values;
    for (int i = 0; i < 128; ++i) {
        // A line of slope 0.3 with a ripple between -1 and 1 on it, so the points do not lie
        // exactly on the fitted line.
        values.push_back(0.3 * i + std::sin(i));
    }
    return values;
}

double threadSeconds()
{
    timespec now{};
    // Counts only the calling thread: work handed to other threads would be missing from the
    // measured time.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The fastest of the rounds in processor time of this thread, which a loaded machine disturbs less
// than the wall clock.
template <class Work> double bestSeconds(Work work, int rounds)
{
    // Larger than any real time, so the first round replaces it; with zero rounds it would be
    // returned as it is.
    double best = 1e30;
    for (int round = 0; round < rounds; ++round) {
        const double start = threadSeconds();
        work();
        best = std::min(best, threadSeconds() - start);
    }
    return best;
}

void BM_TransmissionValues(benchmark::State& state)
{
    // Zeros, allocated once before the loop so that making the input is not timed.
    const std::vector<double> values(pointCount);
    const Base::ESpESCAScanParameters parameters = scanParameters();
    const PlugIn::AxisInfo layout = kineticLayout();
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlugIn::createTransmissionValues(values, parameters, layout).data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pointCount));
}

void BM_TransmissionFloor(benchmark::State& state)
{
    const Base::ESpESCAScanParameters parameters = scanParameters();
    for (auto _ : state) {
        // The temporary vector lives until the end of the statement, so the pointer is valid
        // inside the call; its allocation and release are timed too.
        benchmark::DoNotOptimize(plainTransmission(pointCount, parameters).data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pointCount));
}

void BM_TransmissionRatio(benchmark::State& state)
{
    const std::vector<double> values(pointCount);
    const Base::ESpESCAScanParameters parameters = scanParameters();
    const PlugIn::AxisInfo layout = kineticLayout();
    double ratio = 0;
    for (auto _ : state) {
        const double library = bestSeconds(
            [&] { benchmark::DoNotOptimize(PlugIn::createTransmissionValues(values, parameters, layout).data()); }, 3);
        const double floor =
            bestSeconds([&] { benchmark::DoNotOptimize(plainTransmission(pointCount, parameters).data()); }, 3);
        // A quotient of two best-of-three times: 12 ms against 8 ms gives 1.5. Each iteration
        // overwrites it, and the registration asks for one.
        ratio = library / floor;
    }
    state.counters["vsFloor"] = ratio;
}

// Argument 0: no enable flags; 1: one flag per detector channel, all set.
void BM_ChannelLineRatio(benchmark::State& state)
{
    const std::vector<double> values = channelValues();
    // An argument of 0 gives an empty vector, not 128 cleared flags.
    const std::vector<bool> flags(state.range(0) == 0 ? 0 : 128, true);
    std::vector<double> x, y;
    // Channels count from 1, so channel 21 reads values[20]. The floor regresses 108 - 21 + 1 = 88
    // points.
    for (size_t channel = 21; channel <= 108; ++channel) {
        x.push_back(static_cast<double>(channel));
        y.push_back(values[channel - 1]);
    }
    // Many calls per round make the time long against the clock's resolution. Both loops use the
    // same number, so it cancels out of the ratio.
    const int calls = 100000;
    double ratio = 0;
    for (auto _ : state) {
        const double library = bestSeconds(
            [&] {
                for (int i = 0; i < calls; ++i) {
                    benchmark::DoNotOptimize(PlugIn::fitChannelLine(flags, values));
                }
            },
            3);
        const double floor = bestSeconds(
            [&] {
                for (int i = 0; i < calls; ++i) {
                    benchmark::DoNotOptimize(Base::Regression::linearRegression(x, y));
                }
            },
            3);
        ratio = library / floor;
    }
    state.counters["vsFloor"] = ratio;
}

BENCHMARK(BM_TransmissionValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransmissionFloor)->Unit(benchmark::kMillisecond);
// One iteration is enough, since the body already repeats each side three times.
BENCHMARK(BM_TransmissionRatio)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ChannelLineRatio)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
