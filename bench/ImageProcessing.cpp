// Time per image of the image processor's steps over a plain image (the MainImaging routines, as the
// image processor runs them for one direction): each background method, then the colour-index
// conversion with the percentile range. Each reports "floorRatio": its time against one pass that
// copies the values and finds their minimum and maximum, measured in the same run.
#include "Main/Imaging/ColorMaps/ImageRange.h"
#include "Main/Imaging/Levelling/BackgroundLevelling.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace {

// A tilted, slightly bowed surface with noise and a few spikes, as a topography scan looks.
std::vector<int32_t> makeImage(int size)
{
    std::vector<int32_t> image(static_cast<size_t>(size) * size);
    uint32_t noise = 12345;
    for (int i = 0; i < size; ++i) {
        for (int j = 0; j < size; ++j) {
            noise = noise * 1664525u + 1013904223u;
            const double bow = 0.01 * (j - size / 2) * (j - size / 2);
            int32_t value = static_cast<int32_t>(40 * j + 25 * i + bow) + static_cast<int32_t>(noise >> 24);
            if (noise % 997 == 0) {
                value += 100000;
            }
            image[static_cast<size_t>(i) * size + j] = value;
        }
    }
    return image;
}

// Seconds of the fastest of several floor passes: copy the values, find minimum and maximum.
double floorSeconds(const std::vector<int32_t>& source)
{
    std::vector<int32_t> copy(source.size());
    double best = 1e30;
    for (int pass = 0; pass < 20; ++pass) {
        const auto start = std::chrono::steady_clock::now();
        std::copy(source.begin(), source.end(), copy.begin());
        const auto range = std::minmax_element(copy.begin(), copy.end());
        benchmark::DoNotOptimize(*range.first + *range.second);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
    }
    return best;
}

// method: 0 none, 1 Simple, 2 Advanced, 3 Linewise; then the conversion into colour indices.
void imageProcessing(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    const int method = static_cast<int>(state.range(1));
    const std::vector<int32_t> source = makeImage(size);
    const std::map<int, int> complete;
    std::vector<int32_t> work(source.size());
    std::vector<unsigned char> image;
    const double floor = floorSeconds(source);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::copy(source.begin(), source.end(), work.begin());
        const Main::LevellingImage levelling{work, size, size, complete, false};
        switch (method) {
        case 1: Main::levelSimple(levelling); break;
        case 2: Main::levelLeastSquares(levelling); break;
        case 3: Main::levelLinewise(levelling); break;
        default: break;
        }
        Main::convertToColorIndices(size, size, work, image, false, true, 0.5);
        benchmark::DoNotOptimize(image.data());
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(source.size()));
    state.counters["floorRatio"] = elapsed.count() / static_cast<double>(state.iterations()) / floor;
}
BENCHMARK(imageProcessing)
    ->ArgNames({"size", "method"})
    ->ArgsProduct({{256, 1024}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
