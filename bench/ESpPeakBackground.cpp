// The image and peak/background multipoint facades of the plug-in library over the tests' table
// session. An iXPS SEM/SAM image of 256 x 256 pixels, 8 channels and 3 sets of 3 energies: the
// facade's construction plus calculateSelected for every set and the five exported kinds, against one
// pass summing the raw values' channels in the same run (goal floorRatio at most 6; apart, the
// calculations alone, and the whole against taking the raw values over as doubles into fresh
// memory, plainly and as the processors do, and against that take-over and the summing pass
// together, the least the work needs), and the heap's
// peak during it against twice the raw values as doubles plus one result (goal memoryRatio at most 1).
// Raw Path Spectroscopy of 3 sets through calculate for every point and the kinds 0, 2 and 3: the
// time per call at 1,000 points against 100 (goal perCallRatio at most 1.2).
#include "PlugInUtilities/ESpProcessing/DEMFixture.h"
#include "PlugIns/Utilities/ESpProcessing/ESpImageProcessor.h"
#include "PlugIns/Utilities/ESpProcessing/ESpPBMPProcessor.h"
#include "Support/BenchFolders.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

namespace {

std::atomic<size_t> heapInUse{0};
std::atomic<size_t> heapPeak{0};

void noteAllocation(void* pointer)
{
    const size_t now = heapInUse.fetch_add(malloc_usable_size(pointer)) + malloc_usable_size(pointer);
    size_t peak = heapPeak.load();
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
    }
}

}  // namespace

// The heap's use and peak, counted for the memory goal.
void* operator new(size_t size)
{
    void* pointer = std::malloc(size == 0 ? 1 : size);
    if (pointer == nullptr) {
        throw std::bad_alloc();
    }
    noteAllocation(pointer);
    return pointer;
}

void operator delete(void* pointer) noexcept
{
    if (pointer != nullptr) {
        heapInUse.fetch_sub(malloc_usable_size(pointer));
        std::free(pointer);
    }
}

void operator delete(void* pointer, size_t) noexcept
{
    operator delete(pointer);
}

namespace {

double bestSeconds(const std::function<void()>& body, int passes)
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

DEMFixture::Shape setsShape(Kestrelle::Session::BrickletTypeCode type)
{
    DEMFixture::Shape shape;
    shape.type = type;
    shape.channels = 8;
    shape.energies = 9;
    shape.spectroscopy =
        DEMFixture::joined({DEMFixture::setParameters(0, true, true),
                            DEMFixture::setParameters(1, true, true),
                            DEMFixture::setParameters(2, true, true),
                            {{L"Counter_Dead_Time_Sec", L"1e-8"}, {L"Event_Size_Correction_Factor", L"1"}}});
    shape.value = [](int sample, int energy, int channel) { return (sample * 7 + energy * 3 + channel) % 97; };
    return shape;
}

void BM_ImageFacade(benchmark::State& state)
{
    DEMFixture::Shape shape = setsShape(Kestrelle::Session::BTC_ESpSEMSAM);
    shape.x = 256;
    shape.y = 256;
    DEMFixture::Scenario scenario(shape);
    scenario.session.setRecording(false);
    const std::vector<int>& raw = scenario.session.at(scenario.handle).contents;
    std::vector<double> values(raw.begin(), raw.end());
    std::vector<double> sums(values.size() / 8);
    const std::function<void()> summingPass = [&] {
        for (size_t sample = 0; sample < sums.size(); ++sample) {
            double sum = 0.0;
            for (size_t channel = 0; channel < 8; ++channel) {
                sum += values[sample * 8 + channel];
            }
            sums[sample] = sum;
        }
        benchmark::DoNotOptimize(sums.data());
    };
    summingPass();  // brings the values into memory, as the facade meets the raw counts
    // What any processor of the raw values does first: take them over as doubles into fresh memory.
    const double conversion = bestSeconds(
        [&] {
            std::vector<double> converted(raw.begin(), raw.end());
            benchmark::DoNotOptimize(converted.data());
        },
        5);
    // The same as the processors take them over, into fresh storage offered for huge pages: the
    // floor of the work, whose first touch of fresh memory (the kernel clears every page it hands
    // out) no pass over values already in memory pays.
    const double takeOver = bestSeconds(
        [&] {
            std::vector<double> converted;
            PlugIn::ESpDataProcessor::assignRawValues(raw.data(), static_cast<int>(raw.size()), converted);
            benchmark::DoNotOptimize(converted.data());
        },
        5);
    const size_t rawBytes = values.size() * sizeof(double);
    const size_t resultBytes = size_t(256) * 256 * sizeof(double);

    // A summing pass right before each run of the facade, both sides by their fastest: a busy
    // machine's interruptions weigh on both alike, not on the side that was measured later.
    double floor = 1e30;
    double best = 1e30;
    double bestCalculations = 1e30;
    double memoryRatio = 0.0;
    for (auto _ : state) {
        floor = std::min(floor, bestSeconds(summingPass, 1));
        const size_t before = heapInUse.load();
        heapPeak.store(before);
        const auto start = std::chrono::steady_clock::now();
        {
            PlugIn::ESpImageProcessor facade(&scenario.session, scenario.item);
            const auto constructed = std::chrono::steady_clock::now();
            for (int set = 0; set < facade.getDetectorChannelCount(); ++set) {
                for (const unsigned kind : {0u, 1u, 4u, 5u, 6u}) {
                    facade.calculateSelected(set, kind, {});
                    benchmark::DoNotOptimize(facade.getResult().values.data());
                }
            }
            const std::chrono::duration<double> calculations = std::chrono::steady_clock::now() - constructed;
            bestCalculations = std::min(bestCalculations, calculations.count());
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
        memoryRatio = double(heapPeak.load() - before) / double(2 * rawBytes + resultBytes);
    }
    state.counters["floorRatio"] = best / floor;
    // Apart: the fifteen calculations against the floor, and everything against the conversion.
    state.counters["calculationRatio"] = bestCalculations / floor;
    state.counters["conversionRatio"] = best / conversion;
    state.counters["takeOverRatio"] = best / takeOver;
    // Against the least the work needs: the take-over and one pass over the values taken over.
    state.counters["workRatio"] = best / (takeOver + floor);
    state.counters["memoryRatio"] = memoryRatio;
}
// The fastest of five runs, each after a summing pass; one run in a quick run, which only sees that
// the benchmark still runs.
BENCHMARK(BM_ImageFacade)->Unit(benchmark::kMillisecond)->Iterations(Bench::isQuick() ? 1 : 5);

// Seconds per calculate call over every point of a Raw Path bricklet of that many points.
double secondsPerCall(int points)
{
    DEMFixture::Shape shape = setsShape(Kestrelle::Session::BTC_RawPathSpectroscopy);
    shape.x = points;
    shape.marker = DEMFixture::pointMarker(points);
    DEMFixture::Scenario scenario(shape);
    scenario.session.setRecording(false);
    PlugIn::ESpPBMPProcessor facade(&scenario.session, scenario.multiPointItem);
    const double seconds = bestSeconds(
        [&] {
            for (int point = 0; point < points; ++point) {
                for (int set = 0; set < 3; ++set) {
                    for (const unsigned kind : {0u, 2u, 3u}) {
                        facade.calculate(set, point, kind);
                        benchmark::DoNotOptimize(facade.getResult().values.data());
                    }
                }
            }
        },
        Bench::isQuick() ? 1 : 5);
    return seconds / (points * 9.0);
}

void BM_RawPathPerCall(benchmark::State& state)
{
    for (auto _ : state) {
        // Alternately, each by its fastest: a busy machine's interruptions weigh on both alike.
        double small = 1e30;
        double large = 1e30;
        for (int round = 0; round < (Bench::isQuick() ? 1 : 3); ++round) {
            small = std::min(small, secondsPerCall(100));
            large = std::min(large, secondsPerCall(1000));
        }
        state.counters["perCallRatio"] = large / small;
        state.counters["microsecondsPerCall"] = large * 1e6;
    }
}
BENCHMARK(BM_RawPathPerCall)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
