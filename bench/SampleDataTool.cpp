// The sample-data tool writing 1,000,000 bricklets of 16 points into result files (no data files,
// no markers). Goal: well under a minute. A quick run writes 50,000. The tool is found next to this
// program.

#include "Support/BenchFolders.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

void MillionBrickletsOf16Points(benchmark::State& state)
{
    const std::string pattern = Bench::makeTemporaryFolder();
    const std::vector<std::string> arguments{"--bricklets",       Bench::isQuick() ? "50000" : "1000000",
                                             "--points",          "16",
                                             "--data-files",      "off",
                                             "--markers",         "off",
                                             "--max-file-length", "536870912",
                                             "--manifest",        pattern + "/manifest.txt",
                                             pattern + "/out"};
    for (auto _ : state) {
        if (!Bench::runSiblingProgram("sampledata", arguments)) {
            state.SkipWithError("sampledata failed");
            break;
        }
        std::filesystem::remove_all(pattern + "/out");
    }
    std::filesystem::remove_all(pattern);
}

}  // namespace

BENCHMARK(MillionBrickletsOf16Points)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
